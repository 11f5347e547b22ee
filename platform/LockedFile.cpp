#include "platform/LockedFile.h"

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

// A file kept so is a few hundred bytes; anything larger than this is not
// one, and is not read.
constexpr off_t MaxBytes = 64 * 1024;

// Links are followed at most this deep, as the system itself follows them.
constexpr int MaxLinks = 40;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

TFileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TFileKind::File;
    if (S_ISDIR(mode))
        return TFileKind::Folder;
    if (S_ISFIFO(mode))
        return TFileKind::Pipe;
    if (S_ISSOCK(mode))
        return TFileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return TFileKind::Device;
    if (S_ISLNK(mode))
        return TFileKind::Link;
    return TFileKind::Other;
}

TFileProblem Problem(TFileProblem::TWhat what, int error = 0)
{
    TFileProblem problem;
    problem.What = what;
    problem.Error = error;
    return problem;
}

TFileProblem Named(TFileProblem::TWhat what, const QString& name)
{
    TFileProblem problem = Problem(what);
    problem.Name = name;
    return problem;
}

TFileProblem NotAFile(mode_t mode, TFileProblem::TWhat what = TFileProblem::NotAFile, const QString& name = {})
{
    TFileProblem problem = Named(what, name);
    problem.Kind = KindOf(mode);
    return problem;
}

TFileProblem TooLarge(qint64 size)
{
    TFileProblem problem = Problem(TFileProblem::TooLarge);
    problem.Size = size;
    return problem;
}

enum class TRead { Absent, Read, Unreadable };

// Reads the file under the name, or through its links, without ever waiting
// on it or reading more than a file kept so can hold: a device, a named
// pipe, a socket or a folder in its place is judged by its kind and never
// opened, and a file too large for one is judged by its size.
TRead ReadAll(const QString& path, std::string& text, TFileProblem& why)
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
                  ? Problem(TFileProblem::LinkDenied)
                  : Problem(TFileProblem::Failed, error);
        return TRead::Unreadable;
    }
    if (!S_ISREG(seen.st_mode)) {
        why = NotAFile(seen.st_mode);
        return TRead::Unreadable;
    }
    if (seen.st_size > MaxBytes) {
        why = TooLarge(seen.st_size);
        return TRead::Unreadable;
    }
    const int file = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        why = errno == EACCES ? Problem(TFileProblem::ReadDenied) : Problem(TFileProblem::Failed, errno);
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
                why = Problem(TFileProblem::Failed, errno);
            break;
        }
        text.append(block, std::size_t(n));
        if (text.size() > std::size_t(MaxBytes)) {
            why = TooLarge(-1);
            break;
        }
    }
    ::close(file);
    return why ? TRead::Unreadable : TRead::Read;
}

// The file a name stands for: the name itself, or where its links lead. A
// link the user made stays a link; the file it leads to is replaced.
bool Target(const QString& path, QString& target, TFileProblem& why)
{
    target = path;
    for (int links = 0; QFileInfo(target).isSymLink(); ++links) {
        if (links == MaxLinks) {
            why = Problem(TFileProblem::Failed, ELOOP);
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

// The new text is written to a new file beside the one it replaces, reaches
// the disk, and then takes the old file's name, which reaches the disk before
// the change counts as done. The new file keeps the old one's permissions.
bool WriteAll(const QString& path, const std::string& text, TFileProblem& why)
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
    // A file the user has made read-only is left as it is.
    if (exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) {
        why = errno == EROFS                ? Problem(TFileProblem::Failed, EROFS)
              : (old.st_mode & 0222) == 0 ? Problem(TFileProblem::ReadOnlyFile)
                                          : Problem(TFileProblem::WriteDenied);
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
        why = errno == EACCES ? Named(TFileProblem::FolderWriteDenied, QFileInfo(target).absolutePath())
                              : Problem(TFileProblem::WriteFailed, errno);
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
        why = Problem(TFileProblem::WriteFailed, error);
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
bool LockIsAFile(const QString& lock, TFileProblem& why)
{
    struct stat seen{};
    if (::lstat(Native(lock).constData(), &seen) != 0 || (S_ISREG(seen.st_mode) && seen.st_size <= MaxBytes))
        return true;
    why = S_ISREG(seen.st_mode) ? Named(TFileProblem::LockTooLarge, lock)
                                : NotAFile(seen.st_mode, TFileProblem::LockNotAFile, lock);
    return false;
}

// QLockFile's own wait doubles its pauses from 100 ms and so tries only three
// times in half a second; another copy holds the lock for a few milliseconds.
bool TakeLock(QLockFile& lock)
{
    const QDeadlineTimer deadline(TLockedFile::LockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(LockPauseMs);
    }
    return true;
}

TFileProblem NoLock(const QLockFile& lock, const QString& path)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return Problem(TFileProblem::LockHeld);
    case QLockFile::PermissionError:
        return Named(TFileProblem::LockDenied, QFileInfo(path).absolutePath());
    default:
        return Problem(TFileProblem::NoLock);
    }
}

// Why a folder could not be made: the first name on the way that is in the
// way, or what the system says.
TFileProblem NoFolder(const QString& folder)
{
    for (QString on = folder; !on.isEmpty() && on != QStringLiteral("/"); on = QFileInfo(on).path()) {
        struct stat seen{};
        if (::stat(Native(on).constData(), &seen) == 0) {
            if (!S_ISDIR(seen.st_mode))
                return NotAFile(seen.st_mode, TFileProblem::FolderInTheWay, on);
            break;
        }
    }
    if (::mkdir(Native(folder).constData(), 0777) != 0 && errno != EEXIST)
        return Problem(TFileProblem::NoFolder, errno);
    return Problem(TFileProblem::NoFolder);
}

// The user's home folder: HOME, or where the user database says when HOME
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

QString ConfigFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as the base-directory convention
    // asks: it would put the files wherever the program happened to be started.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(config))
        return QDir::cleanPath(config);
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

TLockedFile::TResult TLockedFile::Change(const TChange& change) const
{
    TResult result;
    std::string text;
    TFileProblem why;
    if (path.isEmpty()) {
        result.Problem = Problem(TFileProblem::NoPath);
        return result;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        result.Problem = NoFolder(folder);
        return result;
    }
    const QString lockPath = path + QStringLiteral(".lock");
    TFileProblem noLock;
    QLockFile lock(lockPath);
    if (!LockIsAFile(lockPath, noLock) || !TakeLock(lock)) {
        // Another copy holds the file too long, or no lock can be made here:
        // what the file says now is still worth showing.
        if (ReadAll(path, text, why) == TRead::Read)
            result.Text = text;
        result.Problem = noLock ? noLock : NoLock(lock, path);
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
            result.Problem = Problem(TFileProblem::CannotSetAside, errno);
            result.Damage = why;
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
        result.Problem = why;
        return result;
    }
    result.Text = *changed;
    return result;
}
