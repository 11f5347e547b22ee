#include "platform/RecordFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned long LockPauseMs = 5;

// A file of the game's is a few hundred bytes; anything larger than this is
// not one, and is not read.
constexpr off_t MaxBytes = 64 * 1024;

// Links are followed at most this deep, as the system itself follows them.
constexpr int MaxLinks = 40;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// What lies under a name where a file was expected, in the player's words.
QString Kind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダ");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISLNK(mode))
        return QStringLiteral("リンク");
    return QStringLiteral("特殊なファイル");
}

QString NotAFile(mode_t mode)
{
    return QStringLiteral("ファイルではなく%1です").arg(Kind(mode));
}

// Why a call on the file system failed, in the player's words.
QString Cause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("権限がありません");
    case EROFS:
        return QStringLiteral("読み出し専用のファイルシステムにあります");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("ディスクの空きがないかもしれません");
    case ENOENT:
        return QStringLiteral("その場所のフォルダがありません");
    case ENOTDIR:
        return QStringLiteral("途中にフォルダでないものがあります");
    case ELOOP:
        return QStringLiteral("リンクが循環しているか、深すぎます");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました");
    default:
        return QStringLiteral("システムのエラー %1").arg(error);
    }
}

enum class TRead { Absent, Read, Unreadable };

// Reads the file under the name, or through its links, without ever waiting
// on it or reading more than a file of the game's can hold: a device, a named
// pipe, a socket or a folder in its place is judged by its kind and never
// opened, and a file too large for the game's is judged by its size.
TRead ReadAll(const QString& path, std::string& text, QString& why)
{
    const QByteArray name = Native(path);
    struct stat seen{};
    if (::stat(name.constData(), &seen) != 0) {
        const int error = errno;
        struct stat link{};
        // No file, or a link to a file not made yet (the change makes it).
        if (error == ENOENT)
            return TRead::Absent;
        why = (error == EACCES && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                  ? QStringLiteral("リンクの先を読む権限がありません")
                  : Cause(error);
        return TRead::Unreadable;
    }
    if (!S_ISREG(seen.st_mode)) {
        why = NotAFile(seen.st_mode);
        return TRead::Unreadable;
    }
    if (seen.st_size > MaxBytes) {
        why = QStringLiteral("大きすぎます（%1 バイト）").arg(seen.st_size);
        return TRead::Unreadable;
    }
    const int file = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        why = errno == EACCES ? QStringLiteral("読む権限がありません") : Cause(errno);
        return TRead::Unreadable;
    }
    // The name may have been given to something else since it was looked at.
    struct stat opened{};
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        why = NotAFile(opened.st_mode);
        ::close(file);
        return TRead::Unreadable;
    }
    text.clear();
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(file, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                why = Cause(errno);
            break;
        }
        text.append(block, std::size_t(n));
        if (text.size() > std::size_t(MaxBytes)) {
            why = QStringLiteral("大きすぎます");
            break;
        }
    }
    ::close(file);
    return why.isEmpty() ? TRead::Read : TRead::Unreadable;
}

// The file a name stands for: the name itself, or where its links lead. A
// link the player made stays a link; the file it leads to is replaced.
bool Target(const QString& path, QString& target, QString& why)
{
    target = path;
    for (int links = 0; QFileInfo(target).isSymLink(); ++links) {
        if (links == MaxLinks) {
            why = Cause(ELOOP);
            return false;
        }
        target = QFileInfo(target).symLinkTarget();
    }
    return true;
}

bool WriteFully(int file, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

QString CannotWrite(int error)
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("書き込めません。ディスクの空きがないかもしれません");
    return QStringLiteral("書き込めません（%1）").arg(Cause(error));
}

// The new text is written to a new file beside the one it replaces, reaches
// the disk, and then takes the old file's name, which reaches the disk before
// the change counts as done. The new file keeps the old one's permissions.
bool WriteAll(const QString& path, const std::string& text, QString& why)
{
    QString target;
    if (!Target(path, target, why))
        return false;
    const QByteArray name = Native(target);
    struct stat old{};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        why = NotAFile(old.st_mode);
        return false;
    }
    // A file the player has made read-only is left as it is.
    if (exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        why = errno == EROFS                ? Cause(EROFS)
              : (old.st_mode & 0222) == 0 ? QStringLiteral("ファイルが読み出し専用です")
                                          : QStringLiteral("ファイルに書き込む権限がありません");
        return false;
    }
    static std::atomic<unsigned> made{0};
    QByteArray fresh;
    int file = -1;
    for (int tries = 0; file < 0 && tries < 100; ++tries) {
        fresh = name + ".new-" + QByteArray::number(::getpid()) + "-" + QByteArray::number(made++);
        file = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        why = errno == EACCES ? QStringLiteral("フォルダ %1 に書き込む権限がありません")
                                    .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()))
                              : CannotWrite(errno);
        return false;
    }
    bool written = (!exists || ::fchmod(file, old.st_mode & 07777) == 0) && WriteFully(file, text) &&
                   ::fsync(file) == 0;
    int error = errno;
    if (::close(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(fresh.constData(), name.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        why = CannotWrite(error);
        ::unlink(fresh.constData());
        return false;
    }
    const int folder =
        ::open(Native(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// QLockFile reads a lock file that is already there to see whose it is,
// waiting on it and without a bound; anything but a small file of its own
// kind is not taken for a lock.
bool LockIsAFile(const QString& lock, QString& why)
{
    struct stat seen{};
    if (::lstat(Native(lock).constData(), &seen) != 0 || (S_ISREG(seen.st_mode) && seen.st_size <= MaxBytes))
        return true;
    why = S_ISREG(seen.st_mode)
              ? QStringLiteral("ロックファイル %1 が大きすぎます").arg(QDir::toNativeSeparators(lock))
              : QStringLiteral("ロックファイル %1 が%2").arg(QDir::toNativeSeparators(lock), NotAFile(seen.st_mode));
    return false;
}

// QLockFile's own wait doubles its pauses from 100 ms and so tries only three
// times in half a second; another copy holds the lock for a few milliseconds.
bool TakeLock(QLockFile& lock)
{
    const QDeadlineTimer deadline(TRecordFile::LockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(LockPauseMs);
    }
    return true;
}

QString NoLock(const QLockFile& lock, const QString& path)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("ほかのプログラムが使用中です");
    case QLockFile::PermissionError:
        return QStringLiteral("フォルダ %1 にロックファイルを作る権限がありません")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    default:
        return QStringLiteral("ロックファイルを作れません");
    }
}

QString CannotWrite(const QString& path, const QString& why)
{
    if (path.isEmpty())
        return QStringLiteral("成績を記録できません。\r（%1）").arg(why);
    return QStringLiteral("成績を記録できません。\r%1\r（%2）").arg(QDir::toNativeSeparators(path), why);
}

// Why a folder could not be made: the first name on the way that is in the
// way, or what the system says.
QString NoFolder(const QString& folder)
{
    for (QString on = folder; !on.isEmpty() && on != QStringLiteral("/"); on = QFileInfo(on).path()) {
        struct stat seen{};
        if (::stat(Native(on).constData(), &seen) == 0) {
            if (!S_ISDIR(seen.st_mode))
                return QStringLiteral("フォルダ %1 を作れません。同じ名前の%2があります")
                    .arg(QDir::toNativeSeparators(on),
                         S_ISREG(seen.st_mode) ? QStringLiteral("ファイル") : Kind(seen.st_mode));
            break;
        }
    }
    if (::mkdir(Native(folder).constData(), 0777) != 0 && errno != EEXIST)
        return QStringLiteral("フォルダを作れません（%1）").arg(Cause(errno));
    return QStringLiteral("フォルダを作れません");
}

// The player's home folder: HOME, or where the user database says when HOME
// is unset or not a full path; empty where neither knows.
QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home);
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    const QString database = QFile::decodeName(found->pw_dir);
    return QDir::isAbsolutePath(database) ? QDir::cleanPath(database) : QString();
}

}  // namespace

QString TRecordFile::ConfigFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as the base-directory convention
    // asks: it would put the files wherever the game happened to be started.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(config))
        return QDir::cleanPath(config);
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

QString TRecordFile::InConfigFolder(const QString& name)
{
    const QString config = ConfigFolder();
    return config.isEmpty() ? QString() : config + QStringLiteral("/lantern/") + name;
}

TRecordFile::TResult TRecordFile::Change(const TChange& change) const
{
    TResult result;
    std::string text;
    QString why;
    if (path.isEmpty()) {
        result.Problem = CannotWrite(path, QStringLiteral("ホームフォルダがわかりません。"
                                                          "HOME が設定されておらず、ユーザーの情報にもありません"));
        return result;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        result.Problem = CannotWrite(path, NoFolder(folder));
        return result;
    }
    const QString lockPath = path + QStringLiteral(".lock");
    QString noLock;
    QLockFile lock(lockPath);
    if (!LockIsAFile(lockPath, noLock) || !TakeLock(lock)) {
        // Another copy holds the file too long, or no lock can be made here:
        // what the file says now is still worth showing.
        if (ReadAll(path, text, why) == TRead::Read)
            result.Text = text;
        result.Problem = CannotWrite(path, noLock.isEmpty() ? NoLock(lock, path) : noLock);
        return result;
    }
    const TRead read = ReadAll(path, text, why);
    std::optional<std::string> changed;
    if (read != TRead::Unreadable)
        changed = change(read == TRead::Read ? std::optional<std::string_view>(text) : std::nullopt);
    if (!changed) {
        // What is put aside is the name itself: a link is moved, never what
        // it leads to.
        const QString aside = path + QStringLiteral(".broken-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        if (::rename(Native(path).constData(), Native(aside).constData()) != 0) {
            // The old file stays where it is, untouched, until it can be put aside.
            const QString cannot = QStringLiteral("別の名前に移せません（%1）").arg(Cause(errno));
            result.Problem = CannotWrite(path, why.isEmpty() ? cannot : why + QStringLiteral("。") + cannot);
            return result;
        }
        result.SetAside = aside;
        result.Damage = why;
        text.clear();
        changed = change(std::nullopt);
    }
    if (!changed || (read == TRead::Read && result.SetAside.isEmpty() && *changed == text)) {
        result.Text = text;
        return result;
    }
    if (!WriteAll(path, *changed, why)) {
        result.Text = result.SetAside.isEmpty() ? text : std::string();
        result.Problem = CannotWrite(path, why);
        return result;
    }
    result.Text = *changed;
    return result;
}
