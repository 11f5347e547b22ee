// A small text file of the player's, in the user's configuration folder,
// that several copies of the game change at once. Each change reads the file
// afresh under a lock and writes it whole to a new file that then takes the
// old one's name, so a crash or a full disk leaves the old text or the new,
// never a part, and no copy writes over another's change. Only a small
// regular file is read: whatever else lies under the name (a device, a named
// pipe, a folder, a file too large) is put aside unread. A link to a file is
// the player's choice: the file it leads to is read and replaced.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TRecordFile {
public:
    // The user's configuration folder: XDG_CONFIG_HOME where it is a full
    // path, else .config in the home folder (HOME, or the user database's
    // where HOME is unset); empty where there is no home folder to be found.
    static QString ConfigFolder();
    // A file of the game's own folder in the user's configuration folder,
    // e.g. ~/.config/lantern/record; empty where that folder is unknown.
    static QString InConfigFolder(const QString& name);

    explicit TRecordFile(QString path) : path(std::move(path)) {}
    QString Path() const { return path; }

    struct TResult {
        std::string Text;  // the file's text after the change, or as far as it could be read
        QString Problem;   // what went wrong, for the player; empty when nothing did
        QString SetAside;  // where an unreadable file was put aside, if one was
        QString Damage;    // why it could not be read, where the reading says; empty where its text was refused
    };
    // Given the file's text (none when there is no file yet), a change returns
    // the new text, or none when the text is not what the file should hold:
    // the file is then put aside under a name of its own and the change is
    // asked again with no text. The file is written only when its text changes.
    using TChange = std::function<std::optional<std::string>(const std::optional<std::string_view>& text)>;
    TResult Change(const TChange& change) const;

    // How long a change waits for another copy of the game to finish its own.
    static constexpr int LockWaitMs = 500;

private:
    QString path;
};
