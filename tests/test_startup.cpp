// The game as a process: what it does with no display or a display that is
// not there, that it ends when its main window is gone, whoever destroyed
// it, and that a signal or the session's end closes it as its close box
// does.
#include "support/TestSupport.h"

#include "platform/Answer.h"
#include "platform/Application.h"

#include <QAbstractEventDispatcher>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#include <signal.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

const QString Game = QStringLiteral(LANTERN_EXE);

// The X server's notice that a window has been destroyed, as Qt's X11
// platform hands it to native event filters.
bool SendDestroyNotify(quint32 window)
{
    xcb_destroy_notify_event_t event{};
    event.response_type = XCB_DESTROY_NOTIFY;
    event.event = window;
    event.window = window;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}

using Child = ChildProcess;

// An X display that no server serves.
QString NoXServer()
{
    for (int n = 77;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
}


// How the game's own loop ended in this program.
struct TLoopEnd {
    int Result = -1;
    bool Visible = true, Playing = true;
};

// The game's own start-up and loop, run in this program: `once` runs in the
// loop, once the deck is built and the window shown. A loop that would not
// end is ended after 30 s, with 2. The forms go when it is done, so that the
// next run's main form is the next one created.
TLoopEnd RunTheGame(const std::function<void(TFormMain*)>& once)
{
    Application->CreateForm(FormMain);
    Application->CreateForm(FormTrump);
    TFormMain* form = FormMain;
    bool ran = false;
    QTimer watch;
    watch.callOnTimeout([&] {
        if (ran || !form->Game.Deck().Ready() || !form->isVisible())
            return;
        ran = true;
        once(form);
    });
    watch.start(5);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.callOnTimeout([] { QCoreApplication::exit(2); });
    giveUp.start(30000);
    TLoopEnd end;
    end.Result = Application->Run();
    end.Visible = form->isVisible();
    end.Playing = form->Game.Play().Playing();
    form->Timer->SetEnabled(false);
    delete form;
    delete FormTrump;
    FormMain = nullptr;
    FormTrump = nullptr;
    return ran ? end : TLoopEnd{};
}

// The game as a process on an X server of its own, with a configuration
// folder of its own, a game started from the keyboard.
struct GameUnderX {
    Child Server, Game;
    QTemporaryDir Config;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    bool Skipped = false;

    Model::TRecord Record() const
    {
        QFile file(Config.filePath(QStringLiteral("lantern/record")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const std::string text = file.readAll().toStdString();
        return Model::ReadRecord(text).value_or(Model::TRecord{});
    }

    QString Tool(const QStringList& args)
    {
        Child tool;
        tool.setProcessEnvironment(Env);
        tool.start(QStringLiteral("xdotool"), args);
        tool.waitForFinished(60000);
        return QString::fromLatin1(tool.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    }

    void Start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            Skipped = true;
            QSKIP("needs Xvfb and xdotool");
        }
        const QString display = StartXServer(Server);
        QVERIFY2(!display.isEmpty(), "Xvfb gave no display number");
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Env.insert(QStringLiteral("DISPLAY"), display);
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config.path());
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Config.path());  // private, as a session's is
        Game.setProcessEnvironment(Env);
        // Signals the test runner ignores are not the game's to inherit.
        Game.setChildProcessModifier([] {
            for (int s : {SIGTERM, SIGHUP, SIGINT})
                std::signal(s, SIG_DFL);
        });
        Game.start(::Game, {});
        QVERIFY(Game.waitForStarted(30000));
        const QString window =
            Tool({"search", "--sync", "--onlyvisible", "--pid", QString::number(Game.processId())});
        QVERIFY2(!window.isEmpty(), "the game's window did not appear");
        Tool({"windowfocus", "--sync", window});
        // Alt+S deals once the deck is built, on the first tick.
        QDeadlineTimer deadline(60000);
        while (Record().Started == 0 && !deadline.hasExpired()) {
            Tool({"key", "alt+s"});
            QThread::msleep(100);
        }
        QCOMPARE(Record().Started, 1);
        QCOMPARE(Record().GivenUp, 0);
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void noDisplayEndsWithAPlainMessage_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("empty environment") << QStringList();
        QTest::newRow("display variables set empty")
            << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "HOME=/nonexistent"};
    }
    void noDisplayEndsWithAPlainMessage()
    {
        QFETCH(QStringList, environment);
        QProcessEnvironment env;  // empty: nothing of this process's own
        for (const QString& v : environment)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        Child game;
        game.setProcessEnvironment(env);
        game.start(Game, {});
        QVERIFY(game.waitForFinished(60000));
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(game.exitCode(), 1);
        QCOMPARE(game.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.endsWith(QLatin1Char('\n')), qPrintable(err));
        for (const char* says : {"lantern: no display could be opened", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            QVERIFY2(err.contains(QLatin1String(says)), qPrintable(err));

        // The environment the game saw was the one given, and nothing more.
        Child printer;
        printer.setProcessEnvironment(env);
        printer.start(QStringLiteral("/usr/bin/env"), {});
        QVERIFY(printer.waitForFinished(30000));
        QStringList seen = QString::fromLocal8Bit(printer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        seen.sort();
        QStringList given = environment;
        given.sort();
        QCOMPARE(seen, given);
    }

    // A platform named in the environment is Qt's to open: the game runs.
    void namedPlatformStartsTheGame()
    {
        Child game;
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        game.setProcessEnvironment(env);
        game.start(Game, {});
        QVERIFY(game.waitForStarted(60000));
        QVERIFY(!game.waitForFinished(3000));
        QVERIFY(!game.readAllStandardError().contains("no display"));
    }

    // A display named that nobody answers at: the game says which, in one
    // line, and ends with status 1 before Qt can abort. Where another named
    // display answers, the game opens that one.
    void aDisplayThatIsNotThereIsNamed_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("says");  // empty: the game runs
        const QString x = QStringLiteral("DISPLAY=") + NoXServer();
        const QString wayland = QStringLiteral("WAYLAND_DISPLAY=lantern-no-compositor");
        QTest::newRow("an X display with no server") << QStringList{x} << QStringList{NoXServer(), "DISPLAY"};
        QTest::newRow("only a Wayland display, no compositor")
            << QStringList{wayland} << QStringList{"lantern-no-compositor", "WAYLAND_DISPLAY", "DISPLAY is not set"};
        QTest::newRow("neither answers") << QStringList{x, wayland}
                                         << QStringList{NoXServer(), "lantern-no-compositor"};
        QTest::newRow("xcb asked for, no server")
            << QStringList{x, "QT_QPA_PLATFORM=xcb"} << QStringList{NoXServer(), "QT_QPA_PLATFORM"};
        QTest::newRow("wayland asked for, no compositor")
            << QStringList{wayland, "QT_QPA_PLATFORM=wayland"}
            << QStringList{"lantern-no-compositor", "QT_QPA_PLATFORM"};
        QTest::newRow("wayland then xcb asked for, neither there")
            << QStringList{x, wayland, "QT_QPA_PLATFORM=wayland;xcb"}
            << QStringList{NoXServer(), "lantern-no-compositor", "wayland;xcb"};
        QTest::newRow("no compositor, but offscreen asked for after it")
            << QStringList{wayland, "QT_QPA_PLATFORM=wayland;offscreen"} << QStringList();
        QTest::newRow("no compositor, but an X server") << QStringList{wayland, "DISPLAY=xvfb"} << QStringList();
    }
    void aDisplayThatIsNotThereIsNamed()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, says);
        QTemporaryDir runtime;
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("HOME"), runtime.path());
        Child server;
        for (const QString& v : environment) {
            QString value = v.section(QLatin1Char('='), 1);
            if (value == QLatin1String("xvfb")) {
                if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
                    QSKIP("needs Xvfb");
                value = StartXServer(server);
                QVERIFY2(!value.isEmpty(), "Xvfb gave no display");
            }
            env.insert(v.section(QLatin1Char('='), 0, 0), value);
        }
        Child game;
        game.setProcessEnvironment(env);
        game.start(Game, {});
        QVERIFY(game.waitForStarted(30000));
        if (says.isEmpty()) {
            // It opens the display that answers, and keeps running.
            QVERIFY2(!game.waitForFinished(3000), game.readAllStandardError().constData());
            return;
        }
        QVERIFY(game.waitForFinished(60000));
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
        QCOMPARE(game.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.startsWith(QLatin1String("lantern: no display could be opened: ")), qPrintable(err));
        for (const QString& word : says)
            QVERIFY2(err.contains(word), qPrintable(err));
    }

    // A Wayland display named, but Qt's Wayland plugin not installed: the
    // game runs on the X server where there is one, else it ends with the
    // reason in one line. The plugin is taken away in a mount namespace of
    // the game's own, which needs root.
    void noWaylandPluginFallsBackToX11_data()
    {
        QTest::addColumn<bool>("xServer");
        QTest::newRow("only WAYLAND_DISPLAY") << false;
        QTest::newRow("WAYLAND_DISPLAY and DISPLAY") << true;
    }
    void noWaylandPluginFallsBackToX11()
    {
        QFETCH(bool, xServer);
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (::geteuid() != 0 || unshare.isEmpty())
            QSKIP("taking the plugin away needs root and unshare");
        const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        QTemporaryDir without;
        for (const QFileInfo& plugin : QDir(platforms).entryInfoList(QDir::Files))
            if (!plugin.fileName().startsWith(QLatin1String("libqwayland")))
                QVERIFY(QFile::copy(plugin.absoluteFilePath(), without.filePath(plugin.fileName())));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-lantern-test"));
        Child server;
        if (xServer) {
            const QString display = StartXServer(server);
            QVERIFY2(!display.isEmpty(), "Xvfb gave no display");
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        Child game;
        game.setProcessEnvironment(env);
        game.start(unshare, {"--mount", "--propagation", "private", "sh", "-c",
                             "mount --bind \"$0\" \"$1\" && exec \"$2\"", without.path(), platforms, Game});
        QVERIFY(game.waitForStarted(30000));
        if (!xServer) {
            QVERIFY(game.waitForFinished(60000));
            QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // no abort
            QCOMPARE(game.exitCode(), 1);
            const QString err = QString::fromLocal8Bit(game.readAllStandardError());
            QCOMPARE(err.count(QLatin1Char('\n')), 1);
            for (const char* says : {"lantern: no display could be opened", "qt6-wayland", "DISPLAY"})
                QVERIFY2(err.contains(QLatin1String(says)), qPrintable(err));
            return;
        }
        // On the X server its window comes up, and it keeps running.
        Child search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", WindowCaption});
        QVERIFY(search.waitForFinished(60000));
        QVERIFY2(!search.readAllStandardOutput().trimmed().isEmpty(), game.readAllStandardError().constData());
        QCOMPARE(game.state(), QProcess::Running);
    }

    // The game's own start-up and loop, its window destroyed behind Qt's back.
    void destroyedWindowEndsTheLoop()
    {
        struct {
            bool otherWindowIgnored = false, passedOn = false;
        } inLoop;
        const TLoopEnd end = RunTheGame([&](TFormMain* form) {
            const auto id = quint32(form->internalWinId());
            // Another window of the display going away changes nothing.
            const bool otherTaken = SendDestroyNotify(id + 1);
            QCoreApplication::processEvents();
            inLoop.otherWindowIgnored = form->isVisible();
            // The game only watches: Qt still sees the event.
            inLoop.passedOn = !otherTaken && !SendDestroyNotify(id);
        });
        QVERIFY(inLoop.otherWindowIgnored);
        QVERIFY(inLoop.passedOn);
        QCOMPARE(end.Result, 0);
        QVERIFY(!end.Visible);
    }

    // A signal closes the window from the event loop as its close box does,
    // whatever is open at the time: the loop ends, and a game in progress is
    // counted as given up.
    void aSignalClosesTheWindowAsItsCloseBoxDoes_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("givenUp");  // games counted given up by the end
        QTest::newRow("a game, SIGTERM") << "a game" << SIGTERM << 1;
        QTest::newRow("a game, SIGHUP") << "a game" << SIGHUP << 1;
        QTest::newRow("a game, SIGINT") << "a game" << SIGINT << 1;
        QTest::newRow("the attract mode") << "attract" << SIGTERM << 0;
        QTest::newRow("the record's box in a game") << "record" << SIGTERM << 1;
        QTest::newRow("the give-up message") << "give-up" << SIGTERM << 1;
        QTest::newRow("the code entry") << "code" << SIGTERM << 0;
        QTest::newRow("a flight") << "flight" << SIGTERM << 1;
    }
    void aSignalClosesTheWindowAsItsCloseBoxDoes()
    {
        QFETCH(QString, during);
        QFETCH(int, signal);
        QFETCH(int, givenUp);
        const Model::TRecord before = RecordOfGames();
        bool closedInFlight = false;
        const TLoopEnd end = RunTheGame([&](TFormMain* form) {
            if (during == QLatin1String("attract")) {
                std::raise(signal);
                return;
            }
            if (during == QLatin1String("code")) {
                QTimer::singleShot(0, [signal] { std::raise(signal); });
                form->Game.Do(TCommand::DealFromCode);  // the entry's own loop
                return;
            }
            form->ButtonStart->click();
            if (during == QLatin1String("a game")) {
                std::raise(signal);
            } else if (during == QLatin1String("flight")) {
                // Within one handler, as a card's flight keeps the window
                // answering: the close waits until the handler is done.
                Guarded([&] {
                    std::raise(signal);
                    KeepAnswering(std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
                    closedInFlight = !form->isVisible();
                });
            } else {
                QTimer::singleShot(0, [signal] { std::raise(signal); });
                if (during == QLatin1String("record"))
                    form->Game.Do(TCommand::ShowRecord);  // the box's own loop
                else
                    form->ButtonGiveUp->click();
            }
        });
        QCOMPARE(end.Result, 0);
        QVERIFY(!end.Visible);
        QVERIFY(!end.Playing);
        QVERIFY(!closedInFlight);
        const Model::TRecord after = RecordOfGames();
        QCOMPARE(after.GivenUp, before.GivenUp + givenUp);
        const bool dealt = during != QLatin1String("attract") && during != QLatin1String("code");
        QCOMPARE(after.Started, before.Started + (dealt ? 1 : 0));
    }

    // The session's quit (a logout through the session manager) ends the
    // loop without a signal; the game in progress is given up all the same.
    void theSessionsQuitGivesTheGameUp()
    {
        const Model::TRecord before = RecordOfGames();
        const TLoopEnd end = RunTheGame([](TFormMain* form) {
            form->ButtonStart->click();
            QCoreApplication::quit();
        });
        QCOMPARE(end.Result, 0);
        QVERIFY(!end.Playing);
        QCOMPARE(RecordOfGames().GivenUp, before.GivenUp + 1);
    }

    // The game as a process under X, a game started with Alt+S, then ended
    // by a signal as a logout, kill or Ctrl+C ends it: counted as given up,
    // and the process ends by that signal, as its sender expects.
    void aSignalEndsTheGameAsClosingDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void aSignalEndsTheGameAsClosingDoes()
    {
        QFETCH(int, signal);
        GameUnderX run;
        run.Start();
        if (QTest::currentTestFailed() || run.Skipped)
            return;
        QCOMPARE(::kill(pid_t(run.Game.processId()), signal), 0);
        QVERIFY(run.Game.waitForFinished(60000));
        QCOMPARE(run.Game.exitStatus(), QProcess::CrashExit);  // ended by the signal
        QCOMPARE(run.Game.exitCode(), signal);
        const Model::TRecord record = run.Record();
        QCOMPARE(record.Started, 1);
        QCOMPARE(record.GivenUp, 1);
        QCOMPARE(run.Game.readAllStandardError(), QByteArray());
    }

    // A second signal while the first is still being dealt with ends the
    // process at once: both arrive while it is stopped; one is taken, the
    // other ends it before the loop runs again, so nothing of the close is
    // done.
    void aSecondSignalEndsTheGameAtOnce()
    {
        GameUnderX run;
        run.Start();
        if (QTest::currentTestFailed() || run.Skipped)
            return;
        const auto pid = pid_t(run.Game.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        QCOMPARE(::kill(pid, SIGHUP), 0);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QCOMPARE(::kill(pid, SIGCONT), 0);
        QVERIFY(run.Game.waitForFinished(60000));
        // Which of the two is taken first is the kernel's choice (another
        // of the game's threads may take the other at the same moment); the
        // other ends the process.
        QCOMPARE(run.Game.exitStatus(), QProcess::CrashExit);
        QVERIFY2(run.Game.exitCode() == SIGTERM || run.Game.exitCode() == SIGHUP,
                 qPrintable(QString::number(run.Game.exitCode())));
        const Model::TRecord record = run.Record();
        QCOMPARE(record.Started, 1);
        QCOMPARE(record.GivenUp, 0);  // the close never ran
    }

    // The same under a real X server with no window manager: another X
    // client destroys the window, and the process ends.
    void destroyedWindowEndsTheGameUnderX()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("needs Xvfb and xdotool");
        Child server;
        const QString display = StartXServer(server);
        QVERIFY2(!display.isEmpty(), "Xvfb gave no display number");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), display);
        Child game;
        game.setProcessEnvironment(env);
        game.start(Game, {});
        QVERIFY(game.waitForStarted(30000));

        Child search;
        search.setProcessEnvironment(env);
        search.start(xdotool, {"search", "--sync", "--onlyvisible", "--pid", QString::number(game.processId())});
        QVERIFY(search.waitForFinished(60000));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).first();
        QVERIFY2(!window.isEmpty(), "the game's window did not appear");
        QCOMPARE(game.state(), QProcess::Running);

        Child close;
        close.setProcessEnvironment(env);
        close.start(xdotool, {"windowclose", window});
        QVERIFY(close.waitForFinished(30000));
        QCOMPARE(close.exitCode(), 0);
        QVERIFY2(game.waitForFinished(30000), "the game runs on without its window");
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    // The game's application object, initialised as at start-up.
    TApplication app(argc, argv);
    Application->Initialize();
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
