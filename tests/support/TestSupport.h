// Shared set-up for the suites: the two forms as start-up makes them, a closer
// for modal message boxes, and real pointer input through the window system.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QAccessible>
#include <QtTest>

#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "model/Record.h"

#include <cstdint>
#include <functional>
#include <memory>

class QMessageBox;

// The texts the game shows, as the player reads them: the window's caption,
// the buttons' captions (automatic goal-in has three) and the end-of-game
// messages, whose carriage returns the box shows as line breaks.
inline const QString WindowCaption = QStringLiteral("トランプソリテア　ランタン");
inline const QString StartCaption = QStringLiteral("ゲーム開始 (&S)");
inline const QString NewGameCaption = QStringLiteral("新しいゲーム (&N)");
inline const QString GiveUpCaption = QStringLiteral("ギブアップ (&G)");
inline const QString AutoCaptionAtStart = QStringLiteral("手動 ⇒ 自動");
inline const QString AutoCaptionOn = QStringLiteral("手動 ← 自動");
inline const QString AutoCaptionOff = QStringLiteral("手動⇒ 自動");
inline const QString RuleCaption = QStringLiteral("ルール (&R)");
inline const QString CloseCaption = QStringLiteral("終了 (&X)");
inline const QString WinMessage = QStringLiteral("\n\n　　おめでとう　　\n\n");
inline const QString GiveUpMessage = QStringLiteral("\n\n　　残念でした　　\n\n");

// The configuration folder (XDG_CONFIG_HOME) that this test program and the
// games it starts use in place of the player's: a scratch folder, removed at exit.
QString ScratchConfigHome();

// The command that runs this test program, with the arguments, as the user
// "nobody" (root may read and write anything, so a file's permissions are
// tried as nobody): setpriv, and the program itself or, where nobody cannot
// reach it (a build in root's home), a copy of it in the scratch folder.
// Empty where no such copy can be made.
QStringList AsNobody(const QStringList& arguments);

// Whether a text shown to the player is in Japanese: no word in Latin
// letters but in the paths it names.
bool InJapanese(QString told);

// Creates the card-sheet form once for the whole test program.
void EnsureFormTrump();

// A fresh main window, shown and exposed, with its timer stopped so that a
// test decides every step itself. Its game's random source starts from its
// start value.
class MainWindowFixture {
public:
    explicit MainWindowFixture(bool stopTimer = true);
    ~MainWindowFixture();

    TFormMain& Form() { return *FormMain; }
    // Builds the deck the way the first tick does, without the attract stamp.
    void BuildDeck(bool shuffle);
};

// Closes every modal box that opens while it lives, recording what it showed.
class BoxCloser : public QObject {
public:
    BoxCloser();
    ~BoxCloser() override;
    QStringList Texts;
    QStringList Titles;
    // The caption of the button to press in each box, in turn; once none is
    // left, OK where the box has it, else the box is dismissed (Escape).
    QStringList Choices;
    // Runs inside the box's modal loop, just before the box is closed.
    std::function<void(QMessageBox*)> OnBox;

private:
    void poll();
    QTimer timer;
};

// Pointer input at a point of the main window's client area, through the
// window system: hit-testing, grabs and double-clicks happen as for a player.
namespace Pointer {
void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton);
void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton);
void Move(QPoint p);
void DoubleClick(QPoint p);  // press, release, press with the double-click flag, release
void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton);
}

// The record of games in this test program's scratch configuration folder.
Model::TRecord RecordOfGames();

// The colour of one pixel of the main window as the player sees it.
QRgb ScreenPixel(int x, int y);

// Cards of a test position, written as the model and lantern-solve write
// them, suit then rank: "SA" the ace of spades, "D10" the ten of diamonds, "H6" the six of hearts, "CK" the king of clubs.
QString CardName(int cardNumber);        // the identity card number n has in the game's deck now
Model::TIdentity IdentityOf(const TCard* card);  // the identity its number has in the game's deck now
int CardNumberOf(const QString& name);   // the card number that shows this identity now

// Gives the card numbers first, first + 1, ... the named identities, by
// exchanges between cards, as a shuffle would; "ゲーム開始 (&S)" then deals them.
void GiveIdentities(const QStringList& names, int first = 0);

// Lays out a position on the table of a running game: the piles named are
// emptied and filled from the bottom up, every other card is hidden. Written
// as "pile: cards; pile: cards", e.g. "4: #CK H9; 9: #S2 D5 C4"; a card with a
// leading '#' lies face down.
void Arrange(const QString& position);

// The game's position: what every pile holds, and which cards lie face up.
const Model::TPosition& Position();

// Counts the goal piles as holding this many cards each (goal pile 0 first)
// without laying a card on them or moving one: the win check reads only
// their counts. The table is shown as it was.
void CountGoalsAs(const QList<int>& counts);

// Sets automatic goal-in without switching it: no caption, no goal-in.
// Tests arrange a table in either mode so.
void SetAutoModeAs(bool on);

// A goal pile in the notation of Arrange: the ace to the given rank of its suit.
QString GoalUpTo(int suit, int rank);

// The position on the table in the notation of Arrange: the piles that hold
// cards, in order, e.g. "2: HA H2; 4: #CK S9".
QString CurrentPosition();

// The top-left corner where the next card put on a pile lies.
QPoint NextPlace(int pile);

// Whether card n shows its face, or the card back.
bool ShowsFace(int cardNumber);
bool ShowsBack(int cardNumber);

// What the player sees of the table, and what the piles hold: one line per
// pile with its cards from the bottom up, then one per card with its place,
// visibility, enabled state and picture. Equal lists: nothing has changed.
// With identities false, cards are named by card number only: what a deal
// fixes whatever the identities.
QStringList TableState(bool identities = true);

// Watches the 52 cards and records every step of a flight: each repaint of a
// card that is drawn transparent, at a new place.
class FlightRecorder : public QObject {
public:
    FlightRecorder();
    ~FlightRecorder() override;
    struct Step {
        int card;
        QPoint place;
    };
    QList<Step> Steps;
    // Runs after each step is recorded, with the count of steps so far.
    std::function<void(int steps)> OnStep;
    // The cards that flew, by name, in the order their flights began.
    QStringList Cards() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace Pointer {
// Press at one point, move to another and release there.
void Drag(QPoint from, QPoint to);
// A point on the visible part of card n: its top strip, which shows even in a fan.
QPoint On(int cardNumber);
// Where to release a card pressed at On so that its top-left corner lies on a
// place: a carried card lies 10 pixels below where its grab point puts it.
QPoint DropAt(QPoint place);
}  // namespace Pointer

// The state of the main window's game's random source (its deck's
// RandomSeed), and a state to start it from.
std::uint32_t RandomSeed();
void SetRandomSeed(std::uint32_t seed);

// The game's random source run on a copy of its state: what the game will
// draw next, without touching the game's.
struct RandomCopy {
    std::uint32_t Seed;
    std::uint32_t Below(std::uint32_t n);
    void Skip(int draws);
};
// The generator's state after that many more draws from seed.
std::uint32_t SeedAfter(std::uint32_t seed, int draws);

// Card numbers 0 to 51 after the first tick from the start value: the deck
// built and shuffled once (written as CardName writes them).
QStringList FirstShuffledDeck();

// Input queued in the window system as a player's would be: the event loop
// takes it when it next takes input, in the order it was queued.
namespace Queued {
void Press(QPoint p);
void Release(QPoint p);
void Key(Qt::Key key);
// The window manager's request to close the main window (its close box).
void CloseRequest();
}  // namespace Queued

// Records, in order, the pointer presses and releases and the key presses
// that reach the main window, and whether a card was flying then.
class InputLog : public QObject {
public:
    InputLog();
    ~InputLog() override;
    struct Entry {
        QString what;  // "press", "release" or "key"
        bool duringFlight;
    };
    QList<Entry> Entries;
    QStringList What() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The centre of a control, in the main window's client coordinates.
QPoint CentreOf(const QWidget* w);

namespace Pointer {
// A click on the middle of a control of the main window.
void ClickOn(const QWidget* w);
}  // namespace Pointer

// Watches for a popup menu while it lives: notes what the menu offered, then
// chooses the entry whose caption starts with the text given, or closes the
// menu when there is none.
class MenuChooser : public QObject {
public:
    explicit MenuChooser(QString choose = {});
    ~MenuChooser() override;
    QStringList Items;  // the captions, each followed by " (off)" when disabled
    int Opened = 0;

private:
    void poll();
    QString choose;
    QTimer timer;
};

// The table as a whole: what TableState shows, and the stacking order of the
// cards from the backmost to the frontmost.
QStringList WholeTable();

// A key pressed and released on the main window, which is made active first:
// on the offscreen platform a popup menu that closed leaves no window active.
void KeyClick(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Arrows until the keyboard's selection lies on the pile: up or down to its
// row, along the row towards it, then up or down to the slot (0: leave it
// at the top).
void ChooseByKeys(int pile, int slot = 0);

// A process of a test's own, ended however the test ends.
struct ChildProcess : QProcess {
    ~ChildProcess() override;
};

// Switches the platform's accessibility on, as a screen reader does (only
// then do its events reach an update handler), and hands every accessible
// event to the handler.
void HearAccessibility(void (*handler)(QAccessibleEvent* event));
// The sentence an event tells, as a screen reader hears it: a notification
// shows; empty for any other event.
QString ToldSentence(QAccessibleEvent* event);

// Starts an X server of the test's own (Xvfb, 1280 x 1024) on a free display
// and returns its name (":N"); empty where it did not start.
QString StartXServer(QProcess& server);
