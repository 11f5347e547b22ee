// A small text file that several copies of a program change at once. Each
// change reads the file afresh under a lock and writes it whole to a new file
// that then takes the old one's name, so a crash or a full disk leaves the
// old text or the new, never a part, and no copy writes over another's
// change. Only a small regular file is read: whatever else lies under the
// name (a device, a named pipe, a folder, a file too large) is put aside
// unread. A link to a file is the user's choice: the file it leads to is read
// and replaced. What goes wrong is reported as facts (TFileProblem), which
// the program puts in its own words.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The user's configuration folder: XDG_CONFIG_HOME where it is a full path,
// else .config in the home folder (HOME, or the user database's where HOME is
// unset); empty where there is no home folder to be found.
QString ConfigFolder();

// What lies under a name where a file or a folder was expected.
enum class TFileKind { File, Folder, Pipe, Socket, Device, Link, Other };

// What went wrong with a file, and the facts that say why: Error is the
// system's error number where the system said why, Name the file or folder
// the problem lies with, Kind what lies there instead of a file, Size the
// size of a file too large (-1 where it grew while it was read).
struct TFileProblem {
    enum TWhat {
        None,
        NoPath,             // the file was given no name
        FolderInTheWay,     // its folder cannot be made: Name is a Kind, not a folder
        NoFolder,           // its folder cannot be made (Error, or 0 where the system said nothing)
        LockTooLarge,       // the lock file, Name, is too large for one
        LockNotAFile,       // the lock file, Name, is a Kind
        LockHeld,           // another program holds the lock
        LockDenied,         // no lock may be made in the folder Name
        NoLock,             // no lock can be made
        Failed,             // a call on the file failed (Error)
        LinkDenied,         // the file a link leads to may not be read
        NotAFile,           // the name is a Kind
        TooLarge,           // the file is too large (Size)
        ReadDenied,         // the file may not be read
        ReadOnlyFile,       // the file's permissions forbid writing it
        WriteDenied,        // the file may not be written
        FolderWriteDenied,  // no file may be made in the folder Name
        WriteFailed,        // writing failed (Error)
        CannotSetAside,     // an unreadable file could not be put aside (Error)
    };
    TWhat What = None;
    int Error = 0;
    QString Name;
    TFileKind Kind = TFileKind::Other;
    qint64 Size = -1;

    explicit operator bool() const { return What != None; }
};

class TLockedFile {
public:
    explicit TLockedFile(QString path) : path(std::move(path)) {}
    QString Path() const { return path; }

    struct TResult {
        std::string Text;      // the file's text after the change, or as far as it could be read
        TFileProblem Problem;  // what went wrong; none when nothing did
        QString SetAside;      // where an unreadable file was put aside, if one was
        TFileProblem Damage;   // why it could not be read, where the reading says; none where its text was refused
    };
    // Given the file's text (none when there is no file yet), a change returns
    // the new text, or none when the text is not what the file should hold:
    // the file is then put aside under a name of its own and the change is
    // asked again with no text. The file is written only when its text changes.
    using TChange = std::function<std::optional<std::string>(const std::optional<std::string_view>& text)>;
    TResult Change(const TChange& change) const;

    // How long a change waits for another copy of the program to finish its own.
    static constexpr int LockWaitMs = 500;

private:
    QString path;
};
