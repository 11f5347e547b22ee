// The game's two files, the settings and the record, against whatever the
// system hands over under their names: a link to a file or to a device, a
// named pipe, a folder, a file far too large, one that may not be read, a
// lock that is not a lock file; and where the files go when HOME or
// XDG_CONFIG_HOME say little. Each case says what the game read and what it
// left on disk.
#include "support/TestSupport.h"

#include "app/Settings.h"
#include "table/GameFiles.h"

#include <QProcess>
#include <QRegularExpression>

#include <cstring>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray SettingsText = "zoom=150\n";
const QByteArray RecordText = QByteArray::fromStdString(Model::WriteRecord({3, 1, 1, 0, 1}));

QString Folder()
{
    return GameFile(QStringLiteral("x")).chopped(2);
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(text), text.size());
}

// A file's text in a few words: a large file by its size, a record as its
// counts, a short text as it is (lines joined by "|").
QString TextOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    const QByteArray text = f.readAll();
    if (text.size() > 1024)
        return QStringLiteral("%1 bytes").arg(text.size());
    if (const auto r = Model::ReadRecord(std::string_view(text.constData(), std::size_t(text.size()))))
        return QStringLiteral("started %1, won %2, given up %3").arg(r->Started).arg(r->Won).arg(r->GivenUp);
    if (text.size() > 40)
        return QStringLiteral("%1 bytes").arg(text.size());
    return QString::fromUtf8(text).trimmed().replace('\n', '|');
}

// What lies under a name, in a few words; a link by where it leads.
QString Describe(const QString& path)
{
    struct stat seen{};
    if (::lstat(QFile::encodeName(path).constData(), &seen) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(seen.st_mode)) {
        QString target = QFileInfo(path).symLinkTarget();
        if (target.startsWith(QFileInfo(Folder()).absolutePath() + "/"))
            target = target.mid(QFileInfo(Folder()).absolutePath().size() + 1);
        const bool file = QFileInfo(path).isFile();
        return QStringLiteral("link to %1").arg(target) + (file ? " holding " + TextOf(path) : QString());
    }
    if (S_ISFIFO(seen.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISSOCK(seen.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(seen.st_mode))
        return QStringLiteral("folder");
    return TextOf(path);
}

// The game's folder as "name: what; ...", files put aside by the name they
// were given without its time, the lock files left out.
QString Left()
{
    QStringList entries;
    const QDir folder(Folder());
    static const QRegularExpression time(QStringLiteral("broken-\\d{8}-\\d{6}-\\d{3}$"));
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                QDir::Name)) {
        if (!name.endsWith(QStringLiteral(".lock")))
            entries << QString(name).replace(time, QStringLiteral("broken")) + ": " + Describe(folder.filePath(name));
    }
    return entries.join(QStringLiteral("; "));
}

// What the game told of the record: the reason it gave in brackets, or the
// whole text where it gave none.
QString Reason(const QString& told)
{
    if (told.isEmpty())
        return QStringLiteral("nothing told");
    static const QRegularExpression reason(QStringLiteral("（(.*)）"));
    const QRegularExpressionMatch m = reason.match(told);
    return m.hasMatch() ? m.captured(1) : told;
}

// The game uses one of its files as it does at start-up and in play, and
// says what it read: the zoom kept, then a new zoom kept; or a game dealt and
// given up, and what it told of the record.
QString Use(const QString& file)
{
    if (file == "settings") {
        const QString zoom = Settings::Read(QStringLiteral("zoom"));
        const bool kept = Settings::Write(QStringLiteral("zoom"), QStringLiteral("200"));
        return QStringLiteral("zoom %1, %2").arg(zoom.isEmpty() ? "none" : zoom, kept ? "kept" : "not kept");
    }
    TGameRecord record;
    record.Count(Model::TOutcome::Started);
    record.Count(Model::TOutcome::GivenUp);
    return Reason(record.Trouble());
}

void MakeFifo(const QString& path)
{
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
}

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        config = std::make_unique<QTemporaryDir>(ScratchConfigHome() + QStringLiteral("/test-XXXXXX"));
        QVERIFY(config->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        QVERIFY(QDir().mkpath(Folder()));
    }
    void cleanup()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ScratchConfigHome()));
        config.reset();
    }

    // Whatever lies under the file's name, the game neither hangs nor reads
    // without bound: a regular file, or a link to one, is read and written
    // (through the link); anything else is moved aside by its own name
    // (a link is moved, never what it leads to) and a new file begun.
    void whatLiesUnderTheName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("left");
        const QString fresh = QStringLiteral("started 1, won 0, given up 1");
        const QString counted = QStringLiteral("started 4, won 1, given up 2");
        QTest::newRow("settings: a file") << "file" << "settings" << "zoom 150, kept" << "settings: zoom=200";
        QTest::newRow("record: a file") << "file" << "record" << "nothing told" << "record: " + counted;
        QTest::newRow("settings: a link to a file")
            << "link to a file" << "settings" << "zoom 150, kept" << "settings: link to dotfiles/settings holding zoom=200";
        QTest::newRow("record: a link to a file")
            << "link to a file" << "record" << "nothing told" << "record: link to dotfiles/record holding " + counted;
        QTest::newRow("settings: a link to a file not made yet")
            << "link to nothing" << "settings" << "zoom none, kept" << "settings: link to dotfiles/settings holding zoom=200";
        QTest::newRow("record: a link to a file not made yet")
            << "link to nothing" << "record" << "nothing told" << "record: link to dotfiles/record holding " + fresh;
        QTest::newRow("settings: a link to a device")
            << "link to a device" << "settings" << "zoom none, kept"
            << "settings: zoom=200; settings.broken: link to /dev/zero";
        QTest::newRow("record: a link to a device") << "link to a device" << "record" << "ファイルではなくデバイスです"
                                                    << "record: " + fresh + "; record.broken: link to /dev/zero";
        QTest::newRow("settings: a named pipe")
            << "named pipe" << "settings" << "zoom none, kept" << "settings: zoom=200; settings.broken: named pipe";
        QTest::newRow("record: a named pipe") << "named pipe" << "record" << "ファイルではなく名前付きパイプです"
                                              << "record: " + fresh + "; record.broken: named pipe";
        QTest::newRow("settings: a socket")
            << "socket" << "settings" << "zoom none, kept" << "settings: zoom=200; settings.broken: socket";
        QTest::newRow("record: a socket") << "socket" << "record" << "ファイルではなくソケットです"
                                          << "record: " + fresh + "; record.broken: socket";
        QTest::newRow("settings: a folder")
            << "folder" << "settings" << "zoom none, kept" << "settings: zoom=200; settings.broken: folder";
        QTest::newRow("record: a folder") << "folder" << "record" << "ファイルではなくフォルダです"
                                          << "record: " + fresh + "; record.broken: folder";
        QTest::newRow("settings: far too large")
            << "too large" << "settings" << "zoom none, kept" << "settings: zoom=200; settings.broken: 72000 bytes";
        const QString large = QString::number(RecordText.size() + 72000);
        QTest::newRow("record: far too large") << "too large" << "record" << "大きすぎます（" + large + " バイト）"
                                               << "record: " + fresh + "; record.broken: " + large + " bytes";
        QTest::newRow("settings: not to be read")
            << "unreadable" << "settings" << "zoom none, kept" << "settings: zoom=200; settings.broken: zoom=150";
        QTest::newRow("record: not to be read") << "unreadable" << "record" << "読む権限がありません"
                                                << "record: " + fresh + "; record.broken: started 3, won 1, given up 1";
    }
    void whatLiesUnderTheName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, read);
        QFETCH(QString, left);
        const QString path = Folder() + "/" + file;
        const QByteArray text = file == "settings" ? SettingsText : RecordText;
        const QString dotfiles = QFileInfo(Folder()).absolutePath() + "/dotfiles";
        if (kind == "file") {
            WriteFile(path, text);
        } else if (kind == "link to a file" || kind == "link to nothing") {
            QVERIFY(QDir().mkpath(dotfiles));
            if (kind == "link to a file")
                WriteFile(dotfiles + "/" + file, text);
            QVERIFY(QFile::link("../dotfiles/" + file, path));
        } else if (kind == "link to a device") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "named pipe") {
            MakeFifo(path);
        } else if (kind == "socket") {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            if (std::size_t(name.size()) >= sizeof address.sun_path)
                QSKIP("the scratch folder's name is too long for a socket");
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
            ::close(s);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path + "/inside"));
        } else if (kind == "too large") {
            // Lines the game would take, past any size a file of its own has.
            WriteFile(path, file == "settings" ? SettingsText.repeated(8000)
                                               : RecordText + QByteArray("#").repeated(71999) + "\n");
        } else if (kind == "unreadable") {
            WriteFile(path, text);
            QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
        }

        QString used;
        if (kind == "unreadable" && ::geteuid() == 0) {
            // Root reads every file: the game runs as nobody, with the way in open.
            const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                             QFile::ExeOther;
            QVERIFY(QFile::setPermissions(ScratchConfigHome(), all & ~(QFile::WriteGroup | QFile::WriteOther)));
            QVERIFY(QFile::setPermissions(config->path(), all));
            QVERIFY(QFile::setPermissions(Folder(), all));
            const QStringList command = AsNobody({"--use", file, config->path()});
            if (command.isEmpty())
                QSKIP("no copy of this program that nobody may run");
            QProcess game;
            game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            game.start(command.first(), command.mid(1));
            QVERIFY(game.waitForFinished(120000));
            QCOMPARE(game.exitCode(), 0);
            used = QString::fromUtf8(game.readAllStandardOutput()).trimmed();
        } else {
            used = Use(file);
        }
        QCOMPARE(used, read);
        QCOMPARE(Left(), left);
        if (kind == "link to a device")
            QVERIFY(QFileInfo(QStringLiteral("/dev/zero")).exists());
        if (kind.startsWith("link to a") || kind == "link to nothing")
            QCOMPARE(QDir(dotfiles).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                     kind == "link to a device" ? 0 : 1);
    }

    // A settings file of many megabytes of good lines is put aside after a
    // look at its size, not read: the game starts as at once as ever.
    void aHugeSettingsFileIsNotRead()
    {
        const QString path = Settings::Path();
        WriteFile(path, SettingsText.repeated(50 * 1024 * 1024 / SettingsText.size()));
        const qint64 size = QFileInfo(path).size();
        const auto bytesRead = [] {
            QFile io(QStringLiteral("/proc/self/io"));
            if (!io.open(QIODevice::ReadOnly))
                return qint64(-1);
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("rchar: (\\d+)")).match(QString::fromLatin1(io.readAll()));
            return m.captured(1).toLongLong();
        };
        const qint64 before = bytesRead();
        if (before < 0)
            QSKIP("no /proc/self/io to count the bytes read");
        QCOMPARE(Settings::Read(QStringLiteral("zoom")), QString());
        QVERIFY2(bytesRead() - before < 1024 * 1024, qPrintable(QString::number(bytesRead() - before)));
        QCOMPARE(Left().replace(QString::number(size), "N"), QStringLiteral("settings.broken: N bytes"));
    }

    // The lock beside the record is the game's own small file; anything else
    // there is told as what it is, and the record is left alone: never read
    // past a bound, never waited on, never taken for another copy's lock.
    void aLockThatIsNotALockFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("a folder") << "folder" << "ロックファイル %1 がファイルではなくフォルダです";
        QTest::newRow("a named pipe") << "named pipe" << "ロックファイル %1 がファイルではなく名前付きパイプです";
        QTest::newRow("a link to a device") << "link to a device" << "ロックファイル %1 がファイルではなくリンクです";
        QTest::newRow("far too large") << "too large" << "ロックファイル %1 が大きすぎます";
    }
    void aLockThatIsNotALockFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        const QString path = Folder() + "/record";
        const QString lock = path + ".lock";
        WriteFile(path, RecordText);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(lock));
        else if (kind == "named pipe")
            MakeFifo(lock);
        else if (kind == "link to a device")
            QVERIFY(QFile::link("/dev/zero", lock));
        else
            WriteFile(lock, QByteArray(70000, '\n'));
        TGameRecord record;
        record.Count(Model::TOutcome::Started);
        const QString message = record.Trouble();
        QVERIFY2(message.contains(told.arg(lock)), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("ほかのプログラム")));
        QVERIFY2(InJapanese(message), qPrintable(message));
        QCOMPARE(Left(), QStringLiteral("record: started 3, won 1, given up 1"));
    }

    // Where the files are kept: XDG_CONFIG_HOME where it is a full path,
    // else .config in the home folder, which the user database names when
    // HOME is unset.
    void whereTheFilesAreKept_data()
    {
        QTest::addColumn<QByteArray>("xdg");  // "-" unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder");  // "database" the user database's home
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/x/conf/") << QByteArray("/h") << "/x/conf";
        QTest::newRow("HOME") << QByteArray("-") << QByteArray("/h") << "/h/.config";
        QTest::newRow("XDG_CONFIG_HOME empty") << QByteArray("") << QByteArray("/h") << "/h/.config";
        QTest::newRow("XDG_CONFIG_HOME relative, ignored") << QByteArray("conf") << QByteArray("/h") << "/h/.config";
        QTest::newRow("HOME unset") << QByteArray("-") << QByteArray("-") << "database";
        QTest::newRow("HOME empty") << QByteArray("-") << QByteArray("") << "database";
        QTest::newRow("HOME relative") << QByteArray("conf") << QByteArray("h") << "database";
    }
    void whereTheFilesAreKept()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        const QByteArray oldHome = qgetenv("HOME");
        const auto set = [](const char* name, const QByteArray& value) {
            if (value == "-")
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("XDG_CONFIG_HOME", xdg);
        set("HOME", home);
        const QString found = ConfigFolder();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        if (folder == "database") {
            const passwd* user = ::getpwuid(::getuid());
            if (!user)
                QSKIP("this user is not in the user database");
            folder = QDir::cleanPath(QFile::decodeName(user->pw_dir)) + "/.config";
        }
        QCOMPARE(found, folder);
    }

    // A relative XDG_CONFIG_HOME writes nothing where the game was started.
    void aRelativeConfigFolderWritesNothingHere()
    {
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldWorking = QDir::currentPath();
        QTemporaryDir working(ScratchConfigHome() + QStringLiteral("/working-XXXXXX"));
        QVERIFY(QDir::setCurrent(working.path()));
        qputenv("HOME", QFile::encodeName(config->path()));
        qputenv("XDG_CONFIG_HOME", "conf");
        const QString used = Use(QStringLiteral("record"));
        const bool kept = Settings::Write(QStringLiteral("zoom"), QStringLiteral("150"));
        QDir::setCurrent(oldWorking);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        QCOMPARE(used, QStringLiteral("nothing told"));
        QVERIFY(kept);
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(TextOf(config->path() + "/.config/lantern/record"), QStringLiteral("started 1, won 0, given up 1"));
        QCOMPARE(TextOf(config->path() + "/.config/lantern/settings"), QStringLiteral("zoom=150"));
    }
};

// Run with "--use FILE FOLDER", this program uses the game's file named
// ("settings" or "record") in the configuration folder given, as Use does,
// and prints what it read.
int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--use") {
        qputenv("XDG_CONFIG_HOME", argv[3]);
        QApplication app(argc, argv);
        std::printf("%s\n", Use(QString::fromUtf8(argv[2])).toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    TestFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_files.moc"
