// The game as a process: what it does with no display to open, and that it
// ends when its main window is gone, whoever destroyed it.
#include "support/TestSupport.h"

#include "platform/Application.h"

#include <QAbstractEventDispatcher>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
        RandomSeed = 0;
        Application->CreateForm(FormMain);
        Application->CreateForm(FormTrump);
        TFormMain* form = FormMain;
        auto stopTicks = qScopeGuard([form] { form->Timer->SetEnabled(false); });

        struct {
            bool sent = false, otherWindowIgnored = false, passedOn = false;
        } inLoop;
        QTimer watch;
        watch.callOnTimeout([&] {
            if (inLoop.sent || !form->DeckReady || !form->isVisible())
                return;
            inLoop.sent = true;
            const auto id = quint32(form->internalWinId());
            // Another window of the display going away changes nothing.
            const bool otherTaken = SendDestroyNotify(id + 1);
            QCoreApplication::processEvents();
            inLoop.otherWindowIgnored = form->isVisible();
            // The game only watches: Qt still sees the event.
            inLoop.passedOn = !otherTaken && !SendDestroyNotify(id);
        });
        watch.start(5);
        QTimer giveUp;  // ends a loop that would not end
        giveUp.setSingleShot(true);
        giveUp.callOnTimeout([] { QCoreApplication::exit(2); });
        giveUp.start(30000);

        const int result = Application->Run();
        watch.stop();
        giveUp.stop();
        QVERIFY(inLoop.sent);
        QVERIFY(inLoop.otherWindowIgnored);
        QVERIFY(inLoop.passedOn);
        QCOMPARE(result, 0);
        QVERIFY(!form->isVisible());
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
