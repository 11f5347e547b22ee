#include "platform/Application.h"
#include "platform/Answer.h"
#include "platform/Checked.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

TApplication* Application = nullptr;

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

static void showBox(QMessageBox::Icon icon, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, ApplicationTitle(), shown, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, text);
}

static void runGuarded(const std::function<void()>& handler)
{
    QString report;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        report = QString::fromUtf8(e.what());
    } catch (...) {
        report = QStringLiteral("Unknown error");
    }
    // The report runs its own modal loop, outside the catch handler.
    showBox(QMessageBox::Critical, report);
}

// Whether the environment names a display or a platform for Qt to open.
static bool DisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// Without a window manager, any X client can destroy the main window. Qt
// would run on with no window at all; the game ends instead, as its close
// button ends it.
class MainWindowWatch : public QAbstractNativeEventFilter {
public:
    explicit MainWindowWatch(QWidget* main) : main(main) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !main)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (main->internalWinId() != 0 && destroyed->window == main->internalWinId())
            QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> main;
};

void Guarded(const std::function<void()>& handler)
{
    // No handler starts while a long action keeps the window answering.
    if (Answering()) {
        HoldUntilHandled([handler] { Guarded(handler); });
        return;
    }
    static int depth = 0;
    ++depth;
    runGuarded(handler);
    if (--depth == 0)
        RunHeldWork();
}

TApplication::TApplication(int& argc, char** argv)
{
    // Qt answers a missing display with a hint about reinstalling and an
    // abort; say plainly what is missing and end.
    if (!DisplayNamed()) {
        const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
        const char* name = argc > 0 ? (slash ? slash + 1 : argv[0]) : "lantern";
        std::fprintf(stderr,
                     "%s: no display could be opened: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the "
                     "desktop's display, or QT_QPA_PLATFORM to a Qt platform\n",
                     name);
        std::exit(1);
    }
    // The game takes no command line: Qt sees only the program's name.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("lantern"), nullptr};
    app = std::make_unique<QApplication>(qtArgc, qtArgv);
    Application = this;
}

TApplication::~TApplication()
{
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
    forms.clear();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // The layout names the Japanese faces it was designed with; these are the
    // nearest proportional Gothic and Mincho faces on a Debian desktop.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    // Those faces hold every character the game's own windows show, so their
    // fonts need no fallback faces, and fontconfig works out no list of them
    // at start-up (a tenth of the start's CPU). Message boxes and menus keep
    // the desktop's font, with its fallbacks.
    QFont forms = QApplication::font();
    forms.setStyleStrategy(QFont::NoFontMerging);
    QApplication::setFont(forms, "TForm");
    QApplication::setQuitOnLastWindowClosed(true);
}

void TApplication::adopt(QWidget* form)
{
    forms.push_back(form);
}

int TApplication::Run()
{
    if (forms.empty())
        return 0;
    QWidget* main = forms.front();
    // The window system's window exists before it is measured, so that the
    // frame counts where the platform knows it in advance.
    main->winId();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = main->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        main->move(frame.topLeft());
    }
    main->show();
    if (!mainWindowWatch) {
        mainWindowWatch = std::make_unique<MainWindowWatch>(main);
        app->installNativeEventFilter(mainWindowWatch.get());
    }
    return QApplication::exec();
}
