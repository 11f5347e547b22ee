// The game played on the table: its state, held once as the model's
// position, and every operation of play. The main window owns the controls
// and hands over the table's; the game shows its position on them (Place),
// takes the player's input from the handlers the window forwards to it, and
// tells the window what changed (TGameWindow), which shows it on its own
// buttons, timer and captions.
#pragma once

#include "cards/Trump.h"
#include "model/Deck.h"
#include "model/Move.h"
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
#include "table/Hints.h"
#include "table/History.h"
#include "table/KeySelection.h"
#include "table/GameWindow.h"
#include "table/Pile.h"

#include <array>
#include <chrono>
#include <memory>

// The window's controls the game plays on; the window owns them. The cards
// are the form's children, the table picture is painted by the game.
struct TGameControls {
    TForm* Form = nullptr;
    TImage* ImageTable = nullptr;
};

class TGame : public TGameControls {
public:
    TGame() = default;
    ~TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // Takes the window's controls and the window to tell, and adds the
    // game's own marks, keys and accessible table to the window.
    void Attach(const TGameControls& controls, TGameWindow& window);

    // The game's state. The position is the table: every card's pile, slot
    // and face. The card controls only show it.
    Model::TPosition Position;
    // Automatic goal-in, as the player last set it.
    bool AutoMode() const { return autoMode; }
    // From the deal to the end of the game.
    bool Playing() const { return playing; }
    // The deck is built (on the first tick).
    bool DeckReady() const { return deckReady; }
    // The deck: the 52 card controls, by card number, and the names of the
    // game's deck and random source over them.
    TTrump& Trump() const { return *trump; }
    // Sets automatic goal-in without switching it: no caption, no goal-in.
    // Tests arrange a table in either mode so.
    void SetAutoMode(bool on) { autoMode = on; }

    // A run lifted by the pointer, a key or a move under way: the cards of
    // pile LiftedFrom from LiftedSlot up. They stay in the position, held
    // apart from it in what the table shows, until they are put down.
    bool Lifted = false;
    TPileNumber LiftedFrom;
    TSlot LiftedSlot;
    // The drag of the pointer: where the pressed card was grabbed, the pile
    // the run goes back to when refused (the discard pile for a card taken
    // from the hand), the card pressed.
    bool Dragging = false;
    int GrabX = 0, GrabY = 0;
    TPileNumber SourcePile;
    TCardNumber PickedCard;
    // A card flying home: it keeps its place on the table until it lands.
    int Flying = -1;

    // A game in play with nothing under way: no run carried, no action
    // (a drop, its flights, its automatic goal-in) still running.
    bool Busy() const { return Dragging || History.Open.has_value(); }
    bool Settled() const { return playing && !Busy(); }

    // What the table shows: the position with a lifted run held apart, the
    // hand's next card turned up when the run came from the hand.
    Model::TPosition Shown() const;
    std::array<TPile, PileCount> Piles() const;
    TPile Carried() const;
    // The deck's order now: the identity each card number takes at the next deal.
    const Model::TDeck& Deck() const { return dealer.Deck; }

    // The deck object, still without cards (the window's creation).
    void CreateTrump();
    // The first tick's work, once the card sheet exists: the 52 cards made
    // on the window with the window's handlers of the pointer, the deck in a
    // new deck's order shuffled (tests keep the new deck's order), the cards
    // hidden, and the empty table painted.
    void BuildDeck(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move, bool shuffle = true);
    // The attract mode's draws, from the game's random source: the stamp of
    // one tick; and the draws of that many ticks passed over at once, which
    // gives back the source as it is then, to replay their stamps from.
    Model::TStamp DrawStamp(int width, int height);
    Model::TRandom SkipStamps(std::int64_t ticks);

    // Puts the 52 card controls where the table shows them: place, face,
    // visibility, enabled state and stacking order.
    void Place();
    // Paints the empty table: teal, and the thirteen places of the piles.
    void DrawTable();
    void Deal();
    // Whether the card in the slot takes the pointer's press: a face-up card
    // on any pile but a goal pile. The table enables its control so.
    bool Pressable(TPileNumber pile, TSlot slot) const;
    TSlot FindInPile(TCardNumber card, TPileNumber pile) const;
    TPileNumber NearestPile(TCoord x, TCoord y) const;

    // Game lifecycle.
    void StartGame(bool shuffle);
    void EndGame(bool won);
    void CheckWin();
    void DropPendingDrag();
    // Automatic goal-in switched by the player: on, every card that fits
    // goes home at once.
    void SwitchAutoMode();

    // Move rules, asked of the table as it shows itself.
    bool CanDrop(const TPile& run, TPileNumber p) const;
    bool IsLocked(TPileNumber p, TSlot slot) const;

    // The pointer, the flight and automatic goal-in.
    void CardMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FlyCard(TCard* card, TPlace to);
    void AutoGoal();

    // The one path every move takes, whatever input asks for it; see table/Moves.cpp.
    bool LiftRunFrom(TPileNumber pile, TSlot slot);
    void PutCarried(TPileNumber pile);
    void SendCarriedHome();
    void SettleAfterDrop();
    void SendTopHome(TPileNumber pile);
    bool PlayMove(TPileNumber pile, TSlot slot, TPileNumber target);

    // Taking actions back and making them again; see table/Undo.cpp.
    THistory History;
    void BeginAction();
    void EndAction();
    void ForgetHistory();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Restore(const Model::TPosition& position);

    // Hints and the solver; see table/Hint.cpp.
    void ShowHint();
    void ShowHintByKey();
    void AskWinnable();
    void Ask(THints::TQuestion question);
    void StartSolver();
    void Foresee();
    void TakeLine();
    void Solved(const TSolverQuestion& question, const Model::TSolution& solution);
    void Answer(THints::TQuestion question);
    void ShowNote(const QString& text);
    // Whether the solver has found a winning line from the table as it is.
    bool ProvenWon() const;
    std::vector<TRect> HintAreas(const Model::TMove& move) const;
    THints Hints;
    TWorker* Solver = nullptr;
    // The solver's budget of positions; tests hold it before it starts and
    // see how it ended, also when the window closed before the answer came.
    static inline std::int64_t SolverBudget = Model::DefaultBudget;
    static inline std::function<void()> BeforeSolving;
    static inline std::function<void(const Model::TSolution&)> AfterSolving;

    // The solver's winning line played on the table for the player to
    // watch, move by move; any key or click stops it. See table/Demonstration.cpp.
    void Demonstrate();
    bool DemonstrationStep();
    bool PlayNextOfLine();
    void StopDemonstration();
    TPlayback* Demonstration = nullptr;
    // What the table says while it plays: that it does, how to stop it, and
    // that the game will not count as won.
    THighlight* DemonstrationNote = nullptr;
    // The demonstration was started in this game (its first move comes at
    // once): the game counts as given up, also when the player finishes it.
    bool Demonstrated = false;
    std::vector<Model::TMove> DemonstrationLine;
    // The pause between two of its moves; tests shorten or lengthen it.
    static inline int DemonstrationPauseMs = 600;

    // The deal's code: the deck as it was dealt, shown and copied, or typed
    // in to deal that deck; see table/DealCode.cpp.
    Model::TDeck DealtDeck{};
    void ShowDealCode();
    void DealFromCode();
    // Deals the deck written in the code, or says what is wrong with it.
    bool DealCode(const QString& code);
    void DealDeck(const Model::TDeck& deck);

    // Playing by keyboard: a selection moved by the arrow keys, a run taken
    // up and put down by Enter or Space; see table/Keyboard.cpp. The window
    // hands the keys pressed on the table to TableKeyDown.
    TKeySelection Keys;
    TSelectionFrame* SelectionFrame = nullptr;
    void TableKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void ShowSelection();
    void DropKeySelection();
    TSlot FirstFaceUp(TPileNumber pile) const;
    TRect CardsArea(TPileNumber pile, TSlot slot) const;
    void ChoosePile(TPileNumber pile, int column);
    void ChooseBeside(int step);
    void ChooseAlong(int step);
    void TakeOrPut(unsigned short key);
    void SendChosenHome();
    QString AccessibleName(TPileNumber pile, TSlot slot) const;
    QString CardName(TCardNumber card) const;
    // A pile by the name the rules text gives it: "手札", "山札 3", "クラブのゴール".
    static QString PileName(TPileNumber pile);

    // What a screen reader is told of the play; see table/Announce.cpp.
    // Tell is the one way to say a sentence: said once the input under way
    // has been handled, the sentences of one input together, each once.
    void Tell(const QString& sentence);
    QString RunName(TPileNumber pile, TSlot slot) const;
    void TellTaken(TPileNumber pile, TSlot slot);
    void TellPutBack(TPileNumber pile, TSlot slot);
    void TellMove(const Model::TApplied& applied);
    void TellHint(const Model::TMove& move);
    bool ChosenOnTop(TCardNumber card) const;
    void TellDealt();
    QString ActionName(const Model::TPosition& before, const Model::TPosition& after) const;
    void TellActionAgain(const Model::TPosition& from, const Model::TPosition& to, bool undone);

    // The player's record of games; see table/Record.cpp.
    void CountGame(Model::TOutcome outcome);
    void ShowRecord();
    void FormClose(TObject* Sender);
    void TellRecordTrouble();
    QString RecordTrouble;  // not yet told the player
    bool RecordTroubleTold = false;  // once a run is enough

    // Marks on the table: a hint's flashes, a short note.
    THighlight* Highlight = nullptr;

    // The time one step of a flight takes, counted from the flight's start:
    // 100 steps last 0.2 s on any machine. Tests set it to zero.
    static inline std::chrono::microseconds FlightStepFloor{2000};

private:
    void AddKeyboardPlay();

    TGameWindow* window = nullptr;
    // The game's deck between deals and its random source; the card
    // controls (trump) show it.
    Model::TDealer dealer;
    std::unique_ptr<TTrump> trump;
    bool autoMode = false;
    bool playing = false;
    bool deckReady = false;
};
