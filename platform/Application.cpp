#include "platform/Application.h"
#include "platform/Answer.h"
#include "platform/Signals.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <malloc.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

TApplication* Application = nullptr;

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString BoxTitle()
{
    if (QWidget* active = QApplication::activeWindow(); active && !active->windowTitle().isEmpty())
        return active->windowTitle();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->windowTitle().isEmpty())
            return window->windowTitle();
    return ApplicationTitle();
}

void FitTitle(QWidget* box)
{
    // The window manager draws the title bar, in a font of its own: take the
    // platform's title bar font (or the application's), bold as most title
    // bars are, and beside the title room for four square title bar buttons
    // (the icon, minimize, maximize and close) and two more for the spacing
    // around them and the title. (Under openbox's usual theme "Lantern"
    // needs 169 pixels; this gives about 190.)
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int buttons = 6 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    const int needed = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + buttons;
    // A message box sets its own fixed width from its contents each time it
    // is laid out: widen its contents, the row of buttons that spans it.
    auto* row = box->findChild<QDialogButtonBox*>();
    QLayout* layout = box->layout();
    if (!row || !layout) {
        box->setMinimumWidth(needed);
        return;
    }
    const QMargins margins = layout->contentsMargins();
    row->setMinimumWidth(needed - margins.left() - margins.right());
}

static void showBox(QMessageBox::Icon icon, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, BoxTitle(), shown, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitTitle(&box);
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

static bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether the environment names a display or a platform for Qt to open.
static bool DisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (Named(name))
            return true;
    return false;
}

// Qt answers a display it cannot open with a hint about reinstalling and an
// abort; the game says plainly what is missing, in one line, and ends.
[[noreturn]] static void NoDisplay(int argc, char** argv, const char* why)
{
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* name = argc > 0 ? (slash ? slash + 1 : argv[0]) : "lantern";
    std::fprintf(stderr, "%s: no display could be opened: %s\n", name, why);
    std::exit(1);
}

// Whether Qt's Wayland platform plugin (Debian's qt6-wayland) is installed
// where Qt looks for it.
static bool WaylandPluginInstalled()
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// Whether the X server that DISPLAY names takes a connection: Qt's X11
// platform aborts the process when it does not.
static bool XServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
}

// Whether a Wayland compositor listens where WAYLAND_DISPLAY points. A
// socket handed over in WAYLAND_SOCKET is Qt's to take: trying it here
// would use it up.
static bool CompositorAnswers()
{
    if (Named("WAYLAND_SOCKET"))
        return true;
    // The client library's own complaints (no XDG_RUNTIME_DIR) are not
    // the player's: the game says what is missing in its one line.
    wl_log_set_handler_client([](const char*, va_list) {});
    wl_display* display = wl_display_connect(nullptr);
    if (display)
        wl_display_disconnect(display);
    wl_log_set_handler_client([](const char* format, va_list args) { std::vfprintf(stderr, format, args); });
    return display != nullptr;
}

static QByteArray Quoted(const char* variable)
{
    return '"' + qgetenv(variable) + '"';
}

// Chooses the window system before Qt opens one, and ends the game with
// one line where no display named can be opened. Of the platforms named in
// QT_QPA_PLATFORM, Qt opens the first that works: X11 and Wayland are tried
// here first, any other (offscreen, a virtual frame buffer) is Qt's. Without
// it, a Wayland display without Qt's Wayland plugin is left for the X
// server where there is one (Xwayland); where only one of the displays
// named answers, the game opens that one.
static void ChooseWindowSystem(int argc, char** argv)
{
    if (!DisplayNamed())
        NoDisplay(argc, argv,
                  "set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the desktop's display, or QT_QPA_PLATFORM "
                  "to a Qt platform");
    // Each display is tried once, when it is needed.
    std::optional<bool> xAnswers, compositorAnswers;
    const bool wayland = Named("WAYLAND_DISPLAY") || Named("WAYLAND_SOCKET");
    const bool plugin = !wayland || WaylandPluginInstalled();
    auto x = [&] {
        if (!xAnswers)
            xAnswers = Named("DISPLAY") && XServerAnswers();
        return *xAnswers;
    };
    auto compositor = [&] {
        if (!compositorAnswers)
            compositorAnswers = wayland && plugin && CompositorAnswers();
        return *compositorAnswers;
    };
    QByteArray missing;
    auto add = [&](const QByteArray& part) { missing += (missing.isEmpty() ? "" : ", and ") + part; };
    auto noX = [&] {
        add(Named("DISPLAY") ? "the X display " + Quoted("DISPLAY") + " (DISPLAY) cannot be opened"
                             : QByteArray("DISPLAY is not set"));
    };
    auto noWayland = [&] {
        add(!wayland  ? QByteArray("WAYLAND_DISPLAY is not set")
            : !plugin ? QByteArray("WAYLAND_DISPLAY is set, but Qt's Wayland platform plugin (the package "
                                   "qt6-wayland) is not installed")
                      : "no Wayland compositor answers at " + Quoted("WAYLAND_DISPLAY") + " (WAYLAND_DISPLAY)");
    };
    if (Named("QT_QPA_PLATFORM")) {
        for (const QByteArray& entry : qgetenv("QT_QPA_PLATFORM").split(';')) {
            const QByteArray platform = entry.split(':').value(0).trimmed().toLower();
            const bool isX = platform == "xcb", isWayland = platform.startsWith("wayland");
            if ((isX && x()) || (isWayland && compositor()) || (!isX && !isWayland && !platform.isEmpty()))
                return;
            if (isX)
                noX();
            else if (isWayland)
                noWayland();
        }
        if (missing.isEmpty())
            missing = "no platform is named";
        NoDisplay(argc, argv, (missing + " (QT_QPA_PLATFORM is " + Quoted("QT_QPA_PLATFORM") + ")").constData());
    }
    if (x() && compositor())
        return;
    if (x())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (compositor())
        qputenv("QT_QPA_PLATFORM", "wayland");
    if (x() || compositor())
        return;
    noX();
    noWayland();
    NoDisplay(argc, argv, missing.constData());
}

static bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether the Wayland compositor offers to draw the windows' title bars
// itself (xdg-decoration: sway, KDE and the other wlroots compositors).
static bool CompositorDrawsTitleBars()
{
    auto* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display)
        return false;
    // The globals are asked for on a queue of our own, so that Qt's event
    // threads see none of it.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    bool offered = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(ours);
    wl_event_queue_destroy(queue);
    return offered;
}

// Qt's Wayland plugin decides whether it may draw a title bar by loading the
// OpenGL driver (Mesa's EGL, and LLVM with it): twice the start-up time and
// memory of the whole game, which draws in shared memory only. Where the
// compositor draws the title bar, Qt's own is not needed, so it is not asked
// for; elsewhere (weston, GNOME) Qt draws it, at that price.
static void ChooseWaylandSettings()
{
    if (!OnWayland())
        return;
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION") && CompositorDrawsTitleBars())
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}

void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool PlatformPlacesWindows()
{
    // Qt's platforms name no capability for it: on Wayland a window's
    // position is simply not sent.
    return !OnWayland();
}

// X11 names a window's program by its class; desktops find the menu entry by
// it. Qt takes the program's name; the entry's name is the desktop file name.
static void NameWindowClass(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QByteArray entry = QGuiApplication::desktopFileName().toUtf8();
    if (!x11 || !x11->connection() || entry.isEmpty())
        return;
    const QByteArray instance = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const QByteArray wmClass = instance + '\0' + entry + '\0';
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.constData());
    xcb_flush(x11->connection());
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
    ChooseWindowSystem(argc, argv);
    // The game takes no command line: Qt sees only the program's name.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("lantern"), nullptr};
    app = std::make_unique<QApplication>(qtArgc, qtArgv);
    ChooseWaylandSettings();
    Application = this;
}

TApplication::~TApplication()
{
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete it->Form.data();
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

void TApplication::adopt(QWidget* form, std::function<void(bool placeIt)> openOnScreen)
{
    forms.push_back({form, std::move(openOnScreen)});
}

int TApplication::Run()
{
    std::erase_if(forms, [](const TAdopted& adopted) { return adopted.Form.isNull(); });
    if (forms.empty())
        return 0;
    QWidget* main = forms.front().Form;
    // The window system's window exists before it is measured, so that the
    // frame counts where the platform knows it in advance.
    main->winId();
    NameWindowClass(main);
    if (!PlatformPlacesWindows()) {
        // The compositor places the window and may give it any size (a
        // tiling one, or the player's own rules): the window takes the size
        // it is given rather than being cut off at its edges.
        main->setMinimumSize(0, 0);
    }
    // The window opens whole on the screen, at a zoom that fits it.
    forms.front().OpenOnScreen(PlatformPlacesWindows());
    main->show();
    CloseOnSignals(main, Guarded);
    if (mainWindowWatch)
        app->removeNativeEventFilter(mainWindowWatch.get());
    mainWindowWatch = std::make_unique<MainWindowWatch>(main);
    app->installNativeEventFilter(mainWindowWatch.get());
    return QApplication::exec();
}
