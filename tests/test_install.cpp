// What an installation puts on the system: the game in the games directory,
// its menu entry pointing there, AppStream metadata, the icon at every size,
// the manual page and the Debian documents; the entry and the metadata pass
// the freedesktop and AppStream validators.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// LANTERN_APP_ID must come from the build as a string literal, because QStringLiteral takes
// nothing else.
const QString AppId = QStringLiteral(LANTERN_APP_ID);

// A code of -1 covers a program that did not start, ran out of time or crashed, so a code of 0
// always means a normal exit.
struct Run {
    int code = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {})
{
    QProcess p;
    // A default-constructed environment set on the process would strip the inherited variables;
    // leaving it unset lets the child inherit them.
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    // Error messages go to stderr, so both streams are merged to reach the failure text and the
    // check for empty output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A missing file yields an empty array, which the callers' startsWith checks then reject.
QByteArray gunzip(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

}  // namespace

// The installation happens once, in initTestCase; the tests after it only read the resulting tree,
// so their order does not matter. The temporary directory goes away with the object.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString usr;
    QString at(const QString& path) const { return usr + QLatin1Char('/') + path; }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        // DESTDIR is added to a copy of the system's variables, so that cmake still has its PATH
        // and the rest.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), root.path());
        const Run install = run(QStringLiteral(CMAKE_EXE),
                                {QStringLiteral("--install"), QStringLiteral(LANTERN_BINARY_DIR),
                                 QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                env);
        QVERIFY2(install.code == 0, qPrintable(install.output));
        // DESTDIR is put in front of the prefix: /usr/games/lantern lands in
        // <root>/usr/games/lantern, while paths written inside the installed files still begin
        // with /usr.
        usr = root.filePath(QStringLiteral("usr"));
    }

    // The game and the solver beside it.
    static void addProgramRows()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("game") << QStringLiteral("lantern");
        QTest::newRow("solver") << QStringLiteral("lantern-solve");
    }

    void theProgramsGoToTheGamesDirectory_data() { addProgramRows(); }

    void theProgramsGoToTheGamesDirectory()
    {
        QFETCH(QString, program);
        const QFileInfo installed(at(QStringLiteral("games/") + program));
        QVERIFY(installed.isFile());
        QVERIFY(installed.isExecutable());
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("bin/") + program)));
    }

    void theMenuEntryStartsTheInstalledGame()
    {
        const QString path = at(QStringLiteral("share/applications/%1.desktop").arg(AppId));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // Comparing whole lines makes each match exact: an Exec line with further arguments would
        // not pass.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("Exec=/usr/games/lantern")));
        QVERIFY(lines.contains(QStringLiteral("Icon=") + AppId));
        // The game's windows carry the same name (Wayland app id, X11 class).
        QVERIFY(lines.contains(QStringLiteral("StartupWMClass=") + AppId));
        QVERIFY(lines.contains(QStringLiteral("Name[ja]=トランプソリテア　ランタン")));
        const Run check = run(QStringLiteral("desktop-file-validate"), {path});
        // The validator can print warnings and still exit with 0, so the output has to be empty as
        // well.
        QVERIFY2(check.code == 0 && check.output.isEmpty(), qPrintable(check.output));
    }

    void theMetadataIsValid()
    {
        const QString path = at(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId));
        QVERIFY(QFileInfo::exists(path));
        // Without colour codes a line begins with its severity letter, which the loop below relies
        // on; --no-net keeps the result independent of the network.
        const Run check = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                               QStringLiteral("--no-color"), path});
        QVERIFY2(check.code == 0, qPrintable(check.output));
        // Nothing beyond the pedantic: no errors, warnings or remarks.
        for (const QString& line : check.output.split(QLatin1Char('\n')))
            QVERIFY2(!line.startsWith(QLatin1String("E:")) && !line.startsWith(QLatin1String("W:")) &&
                         !line.startsWith(QLatin1String("I:")),
                     qPrintable(check.output));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        QVERIFY(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(AppId)));
        QVERIFY(xml.contains(QStringLiteral("<name xml:lang=\"ja\">トランプソリテア　ランタン</name>")));
    }

    void theIconComesInEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void theIconComesInEverySize()
    {
        QFETCH(int, size);
        // arg replaces both %1 markers at once, so size 16 gives hicolor/16x16/apps.
        const QString path = at(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId));
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        // The size is that of the decoded picture, so an image filed under the wrong directory
        // fails here.
        QCOMPARE(icon.size(), QSize(size, size));
    }

    void theIconScales()
    {
        QVERIFY(QFileInfo::exists(at(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId))));
    }

    void theManualPageIsCompressed_data() { addProgramRows(); }

    void theManualPageIsCompressed()
    {
        QFETCH(QString, program);
        const QString path = at(QStringLiteral("share/man/man6/%1.6.gz").arg(program));
        const QByteArray page = gunzip(path);
        // The title is the program name in capitals: lantern-solve needs ".TH LANTERN-SOLVE 6".
        QVERIFY(page.startsWith(".TH " + program.toUpper().toUtf8() + " 6"));
        // -l formats the file at this path instead of looking up a page by name.
        const Run check = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), path});
        QVERIFY2(check.code == 0, qPrintable(check.output));
    }

    void theDebianDocumentsAreThere()
    {
        QFile copyright(at(QStringLiteral("share/doc/lantern/copyright")));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        QVERIFY(copyright.readLine().startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
        const QByteArray changelog = gunzip(at(QStringLiteral("share/doc/lantern/changelog.gz")));
        // The literals join at compile time; with version 1.2 the text is "lantern (1.2) ", and
        // the closing bracket rules out 1.2-1.
        QVERIFY(changelog.startsWith("lantern (" LANTERN_VERSION ") "));
    }
};

// Without a GUI application the test needs no display; QImage loads files without one.
QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
