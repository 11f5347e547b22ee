// The game played on the table: the view of a game in play (Model::TPlay,
// which holds and decides its state) on the window's controls. The main window owns the controls
// and hands over the table's; the game shows its position on them (Place),
// takes the player's input from the handlers the window forwards to it, and
// tells the window what changed (TGameWindow), which shows it on its own
// buttons, timer and captions.
#pragma once

#include "cards/Trump.h"
#include "model/Deck.h"
#include "model/Move.h"
#include "model/Play.h"
#include "model/Position.h"
#include "model/Record.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Highlight.h"
#include "platform/Image.h"
#include "platform/Playback.h"
#include "platform/Selection.h"
#include "platform/Worker.h"
#include "table/Geometry.h"
#include "table/GameWindow.h"
#include "table/Pile.h"
#include "table/Record.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>

// The window's controls the game plays on; the window owns them. The cards
// are the form's children, the table picture is painted by the game.
struct TGameControls {
    TForm* Form = nullptr;
    TImage* ImageTable = nullptr;
};

// The pointer's drag: where the pressed card was grabbed, the pile the run
// goes back to when refused (the discard pile for a card taken from the
// hand), the card pressed.
struct TPointerDrag {
    bool Dragging = false;
    int GrabX = 0, GrabY = 0;
    TPileNumber SourcePile;
    TCardNumber PickedCard;
};

// The game's own controls on the window: a hint's flashes and short notes,
// the keyboard's selection frame, the solver's thread, the demonstration's
// steps and the note on the table while it plays.
struct TTableMarks {
    THighlight* Highlight = nullptr;
    TSelectionFrame* SelectionFrame = nullptr;
    TWorker* Solver = nullptr;
    TPlayback* Demonstration = nullptr;
    THighlight* DemonstrationNote = nullptr;
};

// What tests and benchmarks set before they play: the solver's budget of
// positions and what runs before and after each of its jobs (on its
// thread), the pause between two moves of the demonstration, and the time
// one step of a flight takes, counted from the flight's start (100 steps
// last 0.2 s on any machine; tests set it to zero).
struct TGameTuning {
    static inline std::int64_t SolverBudget = Model::DefaultBudget;
    static inline std::function<void()> BeforeSolving;
    static inline std::function<void(const Model::TSolution&)> AfterSolving;
    static inline int DemonstrationPauseMs = 600;
    static inline std::chrono::microseconds FlightStepFloor{2000};
};

// Where a move's cards lie on the table, from the slot up, and where they
// would land: the two areas a hint marks.
std::vector<TRect> HintAreas(const Model::TPosition& position, const Model::TMove& move);

// The cards of a pile from a slot up as the deck's controls show the table;
// the pile's own place for slot 0: what the keyboard's frame goes round.
TRect CardsArea(const TTrump& deck, const Model::TPosition& shown, TPileNumber pile, TSlot slot);

// The commands of the table's menu and keys. H is a hint asked by key,
// which also brings the keyboard's frame back.
enum class TCommand { Undo, Redo, Hint, HintByKey, AskWinnable, Demonstrate, ShowDealCode, DealFromCode, ShowRecord };

class TGame : private TGameControls {
public:
    TGame() = default;
    ~TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // Takes the window's controls and the window to tell, and adds the
    // game's own marks, keys and accessible table to the window.
    void Attach(const TGameControls& controls, TGameWindow& window);

    // The game in play: the position, undo, the lifted run, the keyboard's
    // choice, the solver's answers. The card controls only show it.
    const Model::TPlay& Play() const { return play; }
    // A game in this state, as tests and benchmarks lay it out from a copy
    // of Play(): nothing moves on screen until Place shows it.
    void Arrange(const Model::TPlay& arranged) { play = arranged; }
    // A game with these piles, everything else as it is.
    void Arrange(const Model::TPosition& laidOut) { play.Arrange(laidOut); }
    // What the window's handlers and the tests read of the view.
    const TPointerDrag& Drag() const { return drag; }
    const TTableMarks& Marks() const { return marks; }

    // The deck on the table: the 52 card controls by card number, over the
    // game's own deck between deals and its random source (the attract
    // mode's draws come from it too). Its cards exist from the first tick.
    TTrump& Deck() { return trump; }
    const TTrump& Deck() const { return trump; }
    // Something is under way: a run carried by the pointer, an action (a
    // drop, its flights, its automatic goal-in) still running. A game in
    // play with nothing under way is settled.
    bool Busy() const { return drag.Dragging || play.ActionOpen(); }

    // What the table shows, by the names the game was designed with: the
    // piles, and the run the pointer carries.
    std::array<TPile, PileCount> Piles() const;
    TPile Carried() const;
    // The first tick's work, once the card sheet exists: the 52 cards made
    // on the window with the window's handlers of the pointer, the deck in a
    // new deck's order shuffled (tests keep the new deck's order), the cards
    // hidden, and the empty table painted.
    void BuildDeck(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move, bool shuffle = true);

    // Puts the 52 card controls where the table shows them: place, face,
    // visibility, enabled state and stacking order.
    void Place();
    // Paints the empty table: teal, and the thirteen places of the piles.
    void DrawTable();
    // Deals the deck as it is; or the deck written in the code, which says
    // what is wrong with a code that writes none (false).
    void Deal();
    bool Deal(const QString& code);

    // Game lifecycle.
    void StartGame(bool shuffle);
    void EndGame(bool won);
    void CheckWin();
    // Automatic goal-in switched by the player: on, every card that fits
    // goes home at once.
    void SwitchAutoMode();

    // The pointer, the flight and automatic goal-in.
    void CardMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FlyCard(TCard* card, TPlace to);
    void AutoGoal();

    // A whole move as one action, as the pointer would make it: the one
    // path every move takes; see table/Moves.cpp.
    bool PlayMove(TPileNumber pile, TSlot slot, TPileNumber target);

    // What the player asks of the table by its menu and keys: whether it is
    // offered now (undo and redo on a settled table with actions to take
    // back or make again, the demonstration once the solver has found the
    // winning line, dealing from a code between games), and the command
    // carried out; a command that cannot be carried out now does nothing.
    bool Offers(TCommand command) const;
    void Do(TCommand command);
    // Has the solver look at the table, as after every settled action.
    void Foresee();

    // Playing by keyboard: a selection moved by the arrow keys, a run taken
    // up and put down by Enter or Space; see table/Keyboard.cpp. The window
    // hands the keys pressed on the table to TableKeyDown.
    void TableKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void ShowSelection();

    // What a screen reader is told of the play; see table/Announce.cpp.
    // Tell is the one way to say a sentence: said once the input under way
    // has been handled, the sentences of one input together, each once; an
    // empty sentence says nothing.
    void Tell(const QString& sentence);
    void Tell(const std::string& sentence);

    // The window's close, which gives a game in play up.
    void FormClose(TObject* Sender);

private:
    bool Settled() const { return play.Playing() && !Busy(); }

    // Taking actions back and making them again; see table/Undo.cpp.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // Hints and the solver; see table/Hint.cpp.
    void ShowHint();
    void ShowHintByKey();
    void AskWinnable();
    // Whether the solver has found a winning line from the table as it is.
    bool ProvenWon() const;
    // The solver's winning line played on the table for the player to
    // watch, move by move; any key or click stops it. See table/Demonstration.cpp.
    void Demonstrate();
    // The deal's code; see table/DealCode.cpp.
    void ShowDealCode();
    void DealFromCode();
    // The player's record of games; see table/Record.cpp.
    void ShowRecord();

    void DropPendingDrag();
    void DealDeck(const Model::TDeck& deck);

    bool LiftRunFrom(TPileNumber pile, TSlot slot);
    void PutCarried(TPileNumber pile);
    void SendCarriedHome();
    void SettleAfterDrop();
    void SendTopHome(TPileNumber pile);
    void BeginAction();
    void EndAction();
    void ForgetHistory();
    void Restored();

    void Ask(Model::THints::TQuestion question);
    void StartSolver();
    void Solved(const Model::TSolverQuestion& question, const Model::TSolution& solution);
    void Answer(Model::THints::TQuestion question);
    void ShowNote(const QString& text);

    bool DemonstrationStep();
    bool PlayNextOfLine();
    void StopDemonstration();

    void AddKeyboardPlay();
    void DropKeySelection();
    void ChooseBeside(int step);
    void ChooseAlong(int step);
    void TakeOrPut(unsigned short key);
    void SendChosenHome();
    void TellMove(const Model::TApplied& applied);
    bool ChosenOnTop(TCardNumber card) const;

    Model::TPlay play;
    TGameWindow* window = nullptr;
    // The game's deck between deals and its random source; the card
    // controls (trump) show it.
    Model::TDealer dealer;
    TTrump trump{dealer};
    TPointerDrag drag;
    // A card flying home: it keeps its place on the table until it lands.
    int flying = -1;
    TTableMarks marks;
    TGameRecord record;
};
