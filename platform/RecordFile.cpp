#include "platform/RecordFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned long LockPauseMs = 5;

enum class TRead { Absent, Read, Unreadable };

TRead ReadAll(const QString& path, std::string& text, QString& why)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return TRead::Absent;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        why = info.isDir() ? QStringLiteral("フォルダになっています") : file.errorString();
        return TRead::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return TRead::Unreadable;
    }
    text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return TRead::Read;
}

// The new text reaches the disk before it takes the file's name, and the
// new name reaches the disk before the change counts as done.
bool WriteAll(const QString& path, const std::string& text, QString& why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size || !file.flush() || ::fsync(file.handle()) != 0) {
        why = QStringLiteral("書き込めません。ディスクの空きがないかもしれません：%1").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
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

QString CannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("成績を記録できません。\r%1\r（%2）").arg(QDir::toNativeSeparators(path), why);
}

}  // namespace

QString TRecordFile::InConfigFolder(const QString& name)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/lantern/") + name;
}

TRecordFile::TResult TRecordFile::Change(const TChange& change) const
{
    TResult result;
    std::string text;
    QString why;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.Problem = CannotWrite(path, QStringLiteral("フォルダを作れません"));
        return result;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!TakeLock(lock)) {
        // Another copy holds the file too long, or no lock can be made here:
        // what the file says now is still worth showing.
        if (ReadAll(path, text, why) == TRead::Read)
            result.Text = text;
        result.Problem = CannotWrite(path, lock.error() == QLockFile::LockFailedError
                                               ? QStringLiteral("ほかのプログラムが使用中です")
                                               : QStringLiteral("ロックファイルを作れません"));
        return result;
    }
    const TRead read = ReadAll(path, text, why);
    std::optional<std::string> changed;
    if (read != TRead::Unreadable)
        changed = change(read == TRead::Read ? std::optional<std::string_view>(text) : std::nullopt);
    if (!changed) {
        const QString aside = path + QStringLiteral(".broken-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        if (!QDir().rename(path, aside)) {
            // The old file stays where it is, untouched, until it can be put aside.
            result.Problem = CannotWrite(path, why.isEmpty() ? QStringLiteral("読めないファイルを移せません") : why);
            return result;
        }
        result.SetAside = aside;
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
