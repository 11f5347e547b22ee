// A small text file of the player's, in the user's configuration folder,
// that several copies of the game change at once. Each change reads the file
// afresh under a lock and writes it whole to a new file that then takes the
// old one's name, so a crash or a full disk leaves the old text or the new,
// never a part, and no copy writes over another's change.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TRecordFile {
public:
    // A file of the game's own folder in the user's configuration folder
    // (XDG_CONFIG_HOME, by default ~/.config), e.g. ~/.config/lantern/record.
    static QString InConfigFolder(const QString& name);

    explicit TRecordFile(QString path) : path(std::move(path)) {}
    QString Path() const { return path; }

    struct TResult {
        std::string Text;  // the file's text after the change, or as far as it could be read
        QString Problem;   // what went wrong, for the player; empty when nothing did
        QString SetAside;  // where an unreadable file was put aside, if one was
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
