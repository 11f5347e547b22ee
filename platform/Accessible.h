// What a screen reader is told of a form's table: its piles, each a list
// with a name, and their cards, each an item with a name; which of them the
// keyboard has chosen; and what just happened in play. The game gives the
// names, the choice and the sentences; this layer answers the accessibility
// framework's questions with them. The pictures on the form (the table
// picture, the card controls, the marks drawn over them) are left out: the
// piles and cards stand for them.
#pragma once

#include "platform/Canvas.h"

#include <QString>

#include <functional>

class QWidget;
class TCustomForm;

struct TTableReader {
    // Piles, cards and what was said of them exist only during a game.
    std::function<bool()> Playing;
    std::function<int()> PileCount;
    std::function<int(int pile)> CardCount;
    // slot 0 names the pile itself, 1 to CardCount its cards from the bottom up.
    std::function<QString(int pile, int slot)> Name;
    std::function<TRect(int pile, int slot)> Place;
    // The pile and slot chosen, pile -1 when the keyboard has chosen nothing.
    std::function<std::pair<int, int>()> Chosen;
    // What stands between sentences said together: the language's full stop.
    QString Between;
};

// Gives the platform's controls their accessible roles (a panel is a pane,
// not a framed window). Called by the controls themselves when created,
// before anything asks about them.
void InstallAccessibleFactory();

// Gives the form's accessible interface the table's piles and cards as
// children, after its controls. Call before anything asks about the form.
void MakeTableAccessible(TCustomForm* form, TTableReader reader);

// Tells assistive technology that the choice on the table has moved: the
// chosen card or pile has the focus now. Told once the input under way has
// been handled, before what was said of it, and after the window's own
// focus event when the keyboard comes back from a menu or a box.
void TableFocusMoved(TCustomForm* form);

// Tells assistive technology a short sentence about the play, e.g. that a
// card turned face up. The sentences told while one input is handled are
// said together once it has been handled, after the focus it moved and
// after every flight it started: a screen reader speaks the newest news
// over the older. Said as a notification that shows on the table (the
// event a screen reader speaks wherever the focus lies); the newest one
// stays there for the player to read again, until the game ends. Nothing
// is said between games.
void TableAnnounce(TCustomForm* form, const QString& sentence);
// Forgets what was said on the table: a new game starts with nothing said.
void TableForgetNews(TCustomForm* form);

// Makes a button that switches a mode a toggle for assistive technology
// (a check box): checked while on() says so, under a name of its own that
// stays while the caption changes (the caption describes it).
void MakeToggle(QWidget* button, const QString& name, std::function<bool()> on);
// Tells assistive technology that the toggle button's mode has switched.
void ToggleSwitched(QWidget* button);

// Names the parts a text box shows to a screen reader besides its text:
// the text area after the box, its scroll bars as given.
void NameTextBoxParts(QWidget* box, const QString& scrollBar);
