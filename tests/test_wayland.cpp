// The game on a Wayland compositor, end to end: the real game as a process on
// a headless sway (scripts/with-sway runs this suite there), seen through
// the compositor's own eyes (swaymsg, grim) and driven by its virtual
// keyboard (wtype) and virtual pointer. What the game should show is made
// here by the same code on Qt's offscreen platform, or by the game on an X
// server.
#include "support/TestSupport.h"

#include "model/Record.h"
#include "platform/Application.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

const QString Game = QStringLiteral(LANTERN_EXE);
const QString VirtualPointer = QStringLiteral(VIRTUAL_POINTER_EXE);
const QString AppId = QStringLiteral(LANTERN_APP_ID);

// How far the game on Wayland may differ from what it should show: pixels
// whose channels differ by more than ChannelSlack count as different, and
// at most PixelShare of them may. Both pictures come from the same code
// and fonts; the slack is for the button that shows the keyboard focus,
// which depends on whether the window system made the window active.
constexpr int ChannelSlack = 8;
constexpr double PixelShare = 0.005;

using Child = ChildProcess;

QByteArray Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

QByteArray Sway(const QStringList& args)
{
    return Run(QStringLiteral("swaymsg"), args);
}

// The node of the compositor's tree that holds the process's window.
QJsonObject FindWindow(const QJsonObject& node, qint64 pid)
{
    if (node.value(QStringLiteral("pid")).toInteger() == pid)
        return node;
    for (const char* list : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(list)).toArray()) {
            QJsonObject found = FindWindow(child.toObject(), pid);
            if (!found.isEmpty())
                return found;
        }
    return {};
}

QJsonObject WindowOf(qint64 pid)
{
    return FindWindow(QJsonDocument::fromJson(Sway({"-t", "get_tree"})).object(), pid);
}

QRect RectOf(const QJsonObject& o)
{
    return QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                 o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt());
}

// The client area on the output, in the compositor's layout coordinates.
QRect ClientArea(const QJsonObject& window)
{
    const QRect outer = RectOf(window.value(QStringLiteral("rect")).toObject());
    const QRect inner = RectOf(window.value(QStringLiteral("window_rect")).toObject());
    return inner.translated(outer.topLeft());
}

// What the output shows of an area, as grim captures it.
QImage Capture(const QRect& area)
{
    const QString geometry =
        QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    return QImage::fromData(Run(QStringLiteral("grim"), {"-g", geometry, "-t", "png", "-"}), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of two pictures of one size differ, and where the first is.
struct Difference {
    qsizetype pixels = 0;
    QPoint first;
};
Difference Compare(const QImage& a, const QImage& b, const QRect& area)
{
    Difference d;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > ChannelSlack || qAbs(qGreen(p) - qGreen(q)) > ChannelSlack ||
                qAbs(qBlue(p) - qBlue(q)) > ChannelSlack) {
                if (d.pixels++ == 0)
                    d.first = QPoint(x, y);
            }
        }
    return d;
}

// Whether the pictures differ by no more than the slack allows.
bool Alike(const QImage& shown, const QImage& expected, const QRect& area)
{
    return shown.size() == expected.size() &&
           Compare(shown, expected, area).pixels <= qsizetype(PixelShare * area.width() * area.height());
}

#define VERIFY_ALIKE(shown, expected, area)                                                                        \
    do {                                                                                                           \
        QCOMPARE((shown).size(), (expected).size());                                                               \
        const Difference d = Compare(shown, expected, area);                                                       \
        if (qEnvironmentVariableIsSet("LANTERN_KEEP_PICTURES")) {                                                  \
            (shown).save(QStringLiteral("shown-%1.png").arg(QLatin1String(QTest::currentTestFunction())));        \
            (expected).save(QStringLiteral("expected-%1.png").arg(QLatin1String(QTest::currentTestFunction())));  \
        }                                                                                                          \
        const qsizetype allowed = qsizetype(PixelShare * (area).width() * (area).height());                       \
        QVERIFY2(d.pixels <= allowed, qPrintable(QStringLiteral("%1 pixels differ (at most %2), the first at %3,%4") \
                                                     .arg(d.pixels)                                                \
                                                     .arg(allowed)                                                 \
                                                     .arg(d.first.x())                                             \
                                                     .arg(d.first.y())));                                          \
    } while (false)

// The game on the compositor of this suite, counting in a record of its own.
class WaylandGame {
public:
    WaylandGame()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        process.setProcessEnvironment(env);
        process.start(Game, {});
    }

    // Waits for the window to be mapped, then for the first painted table.
    bool Shown()
    {
        if (!process.waitForStarted(30000))
            return false;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            // Mapped, given the keyboard, and where the compositor put it.
            const QJsonObject seen = WindowOf(process.processId());
            if (!seen.isEmpty() && seen == window && seen.value(QStringLiteral("visible")).toBool() &&
                seen.value(QStringLiteral("focused")).toBool() && ClientArea(seen).size() == QSize(944, 682)) {
                // The attract mode stamps faces on the teal table: painted.
                QTest::qWait(300);
                return true;
            }
            window = seen;
            QTest::qWait(50);
        }
        return false;
    }

    // Asked afresh each time: the compositor may settle the title bar, and so
    // move the client area, after the window first showed.
    QRect Client() const { return ClientArea(WindowOf(process.processId())); }
    QImage Picture() const { return Capture(Client()); }
    // What the window shows once it looks like `expected` (the game answers
    // input in its own time), or after ten seconds.
    QImage PictureAlike(const QImage& expected, const QRect& area) const
    {
        QImage shown = Picture();
        for (QDeadlineTimer deadline(10000); !Alike(shown, expected, area) && !deadline.hasExpired();) {
            QTest::qWait(100);
            shown = Picture();
        }
        return shown;
    }

    // Alt and a key through the compositor's virtual keyboard, as wtype
    // types them, each step a moment apart. The window has had the keyboard
    // focus since Shown(), and the seat's keyboard since the game started
    // (see TestWayland::initTestCase), so the keys reach it in order.
    void AltKey(const QString& key)
    {
        Run(QStringLiteral("wtype"), {"-M", "alt", "-s", "100", "-k", key, "-s", "100", "-m", "alt"});
        QTest::qWait(400);
    }

    // A drag with the left button between two points of the client area.
    void Drag(QPoint from, QPoint to)
    {
        const QRect output = RectOf(QJsonDocument::fromJson(Sway({"-t", "get_outputs"}))
                                        .array()
                                        .first()
                                        .toObject()
                                        .value(QStringLiteral("rect"))
                                        .toObject());
        const QPoint a = Client().topLeft() + from, b = Client().topLeft() + to;
        QStringList steps{QString::number(output.width()), QString::number(output.height())};
        steps << "move" << QString::number(a.x()) << QString::number(a.y()) << "wait" << "50" << "press" << "wait"
              << "50";
        for (int i = 1; i <= 10; ++i) {
            const QPoint p = a + (b - a) * i / 10;
            steps << "move" << QString::number(p.x()) << QString::number(p.y()) << "wait" << "20";
        }
        steps << "release";
        Run(VirtualPointer, steps);
        QTest::qWait(500);
    }

    std::optional<Model::TRecord> Record() const
    {
        QFile file(config.path() + QStringLiteral("/lantern/record"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return Model::ReadRecord(file.readAll().toStdString());
    }

    Child process;
    QJsonObject window;

private:
    QTemporaryDir config;
};

// The first game, dealt by Alt+S, as the game shows it on an X server of its
// own (no window manager: the client area is the whole window).
QImage FirstGameOnX11()
{
    Child server;
    const QString display = StartXServer(server);
    if (display.isEmpty())
        return {};
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    Child game;
    game.setProcessEnvironment(env);
    game.start(Game, {});
    const QString window = QString::fromLatin1(Run(QStringLiteral("xdotool"),
                                                   {"search", "--sync", "--onlyvisible", "--pid",
                                                    QString::number(game.processId())},
                                                   env))
                               .split(QLatin1Char('\n'))
                               .first();
    if (window.isEmpty())
        return {};
    QTest::qWait(300);
    Run(QStringLiteral("xdotool"), {"windowfocus", "--sync", window}, env);
    Run(QStringLiteral("xdotool"), {"key", "--delay", "30", "alt+s"}, env);
    QTest::qWait(400);
    return QImage::fromData(Run(QStringLiteral("import"), {"-window", window, "png:-"}, env), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

const QRect WholeClientArea(0, 0, 944, 682);
const QRect TableArea(0, 0, 944, 641);

// The kinds of input device the compositor's seat has ("keyboard", "pointer").
QStringList InputKinds()
{
    QStringList kinds;
    for (const QJsonValue& device : QJsonDocument::fromJson(Sway({"-t", "get_inputs"})).array())
        kinds << device.toObject().value(QStringLiteral("type")).toString();
    return kinds;
}

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

    // A keyboard and a pointer plugged into the seat for the whole suite, as
    // a desktop has them. A headless compositor has no input devices of its
    // own: without these the seat would have a keyboard only while a wtype
    // runs, and the game would ask for its keyboard only once wtype's first
    // key was already down, or gone (about half of separate key presses were
    // lost so: the press came only as a key held when the keyboard entered
    // the window). With them the game takes its keyboard and pointer as it
    // starts, and every key and button sent after the window has the focus
    // reaches it, in order.
    Child keyboard, pointer;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("runs on the compositor of scripts/with-sway");
        for (const char* tool : {"swaymsg", "grim", "wtype"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1 (scripts/setup installs it)").arg(QLatin1String(tool))));
        const QString hour = QString::number(3600 * 1000);
        keyboard.start(QStringLiteral("wtype"), {"-s", hour});
        pointer.start(VirtualPointer, {"1", "1", "wait", hour});
        auto plugged = [] {
            const QStringList kinds = InputKinds();
            return kinds.contains(QStringLiteral("keyboard")) && kinds.contains(QStringLiteral("pointer"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(plugged(), 10000);
    }

    // The compositor knows the game by its desktop entry and its caption,
    // and draws its title bar itself (the game asked it to).
    void theCompositorKnowsTheGame()
    {
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        QCOMPARE(game.window.value(QStringLiteral("app_id")).toString(), AppId);
        QCOMPARE(game.window.value(QStringLiteral("name")).toString(), WindowCaption);
        QCOMPARE(game.window.value(QStringLiteral("shell")).toString(), QStringLiteral("xdg_shell"));
        // The compositor settles the title bar with the game after the first frame.
        const qint64 pid = game.process.processId();
        QTRY_COMPARE_WITH_TIMEOUT(WindowOf(pid).value(QStringLiteral("border")).toString(), QStringLiteral("normal"), 10000);
        QVERIFY(RectOf(WindowOf(pid).value(QStringLiteral("deco_rect")).toObject()).height() > 0);
    }

    void altSDealsTheFirstGameAsOnX11()
    {
        const QImage onX11 = FirstGameOnX11();
        QVERIFY2(!onX11.isNull(), "no picture of the game on the X server");
        QCOMPARE(onX11.size(), WholeClientArea.size());

        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        game.AltKey(QStringLiteral("s"));
        const QImage shown = game.PictureAlike(onX11, WholeClientArea);
        VERIFY_ALIKE(shown, onX11, WholeClientArea);
    }

    // The hand's top card dragged onto the discard pile with the compositor's
    // pointer lies there, as the same drag leaves it on Qt's offscreen platform.
    void aDragWithThePointerMovesTheCard()
    {
        QImage expected;
        QPoint from, to;
        {
            MainWindowFixture fixture;
            TFormMain& f = fixture.Form();
            fixture.BuildDeck(true);
            f.ButtonStartClick(&f);
            const Model::TStack& hand = f.Game.Play().Position().Piles[HandPile];
            from = Pointer::On(hand.Top());
            to = Pointer::DropAt(NextPlace(DiscardPile));
            Pointer::Drag(from, to);
            QCOMPARE(int(f.Game.Play().Position().Piles[DiscardPile].Count), 1);
            expected = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        game.AltKey(QStringLiteral("s"));
        game.Drag(from, to);
        VERIFY_ALIKE(game.PictureAlike(expected, TableArea), expected, TableArea);
    }

    // Closing the window during a game is giving it up, as on X11.
    void closingDuringAGameCountsAGiveUp()
    {
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        game.AltKey(QStringLiteral("s"));
        Sway({QStringLiteral("[pid=%1] kill").arg(game.process.processId())});
        QVERIFY2(game.process.waitForFinished(30000), "the game runs on without its window");
        QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.process.exitCode(), 0);
        const std::optional<Model::TRecord> record = game.Record();
        QVERIFY2(record, "no record of games");
        QCOMPARE(record->Started, 1);
        QCOMPARE(record->GivenUp, 1);
    }

    // A compositor may give the window less than its design size (tiling,
    // or the player's rules): the window takes it, and its bar stays whole,
    // as the same size shows on Qt's offscreen platform.
    void aForcedSmallerWindowKeepsItsBar()
    {
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        Sway({QStringLiteral("[pid=%1] resize set 640 400").arg(game.process.processId())});
        QSize given;
        QTRY_VERIFY_WITH_TIMEOUT((given = ClientArea(WindowOf(game.process.processId())).size()).width() < 944, 10000);
        QTest::qWait(500);
        game.window = WindowOf(game.process.processId());
        const QRect bar(0, given.height() - 41, given.width(), 41);

        QImage expected;
        {
            MainWindowFixture fixture;
            fixture.Form().setMinimumSize(0, 0);
            fixture.Form().resize(given);
            QTRY_COMPARE(fixture.Form().size(), given);
            expected = fixture.Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        VERIFY_ALIKE(game.PictureAlike(expected, bar), expected, bar);
    }

    // The output's scale changed under the window and back: the window asks
    // for its zoom's size again and shows the layout whole, its bar to the
    // close button at the right, as at the start.
    void anOutputScaleChangedAndBackLeavesTheWindowAsItWas()
    {
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        const QString output = QJsonDocument::fromJson(Sway({"-t", "get_outputs"}))
                                   .array()
                                   .first()
                                   .toObject()
                                   .value(QStringLiteral("name"))
                                   .toString();
        const qint64 pid = game.process.processId();
        Sway({"output", output, "scale", "2"});
        QTRY_VERIFY_WITH_TIMEOUT(ClientArea(WindowOf(pid)).size() == QSize(944, 682), 10000);
        QTest::qWait(1000);
        Sway({"output", output, "scale", "1"});
        QTest::qWait(1000);
        QTRY_VERIFY_WITH_TIMEOUT(ClientArea(WindowOf(pid)).size() == QSize(944, 682), 10000);
        QTest::qWait(500);
        game.window = WindowOf(pid);
        QImage expected;
        {
            MainWindowFixture fixture;
            expected = fixture.Form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        const QRect bar(0, 641, 944, 41);
        VERIFY_ALIKE(game.Picture(), expected, bar);
    }

    // Last: this ends the compositor.
    void theCompositorDyingEndsTheGame()
    {
        const qint64 compositor = qEnvironmentVariableIntValue("LANTERN_COMPOSITOR_PID");
        if (compositor <= 0)
            QSKIP("the compositor's process is not known");
        WaylandGame game;
        QVERIFY2(game.Shown(), "the game's window did not appear");
        game.AltKey(QStringLiteral("s"));
        QCOMPARE(::kill(pid_t(compositor), SIGKILL), 0);
        QVERIFY2(game.process.waitForFinished(30000), "the game runs on without its compositor");
        QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.process.exitCode(), 1);
    }
};

int main(int argc, char** argv)
{
    // The suite itself draws on Qt's offscreen platform; the games it starts
    // go to the compositor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    Application->Initialize();
    TestWayland test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_wayland.moc"
