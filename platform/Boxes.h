// Modal boxes that offer the player a choice, in the plain style of the
// message box (platform/Application.h): a text, the application's title, and
// buttons with the game's own captions.
#pragma once

#include <QString>

#include <optional>

// The text with OK and one more button; OK is the default, and Escape or the
// window's close box mean OK too. True when the player chose the other button.
bool ShowMessageOr(const QString& text, const QString& other);

// A question answered by "はい" or "いいえ"; "いいえ" is the default, and Escape
// or the window's close box mean "いいえ" too. True for "はい".
bool AskYesNo(const QString& text);

// How the entry of AskText opens: wide enough to show Fits whole, holding
// Given, with Length characters from From selected (none: the cursor at
// the end).
struct TTextEntry {
    QString Given;
    int From = -1;
    int Length = 0;
    QString Fits;
};

// Asks for one line of text, at most maxLength characters, under the
// question; "OK" takes it, "キャンセル", Escape or the close box give none.
std::optional<QString> AskText(const QString& text, int maxLength, const TTextEntry& entry = {});

// Puts the text on the clipboard, for the player to paste elsewhere.
void CopyText(const QString& text);
