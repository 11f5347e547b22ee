// The main window: the table, the button bar, the rules text, and the game
// played on it. The shell lives in app/, the game's operations in table/.
#pragma once

#include "cards/Trump.h"
#include "model/Position.h"
#include "model/Record.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Highlight.h"
#include "platform/Image.h"
#include "platform/Selection.h"
#include "platform/Worker.h"
#include "table/Hints.h"
#include "table/History.h"
#include "table/KeySelection.h"
#include "table/Pile.h"

#include <array>
#include <chrono>
#include <memory>

class TFormMain : public TForm {
    Q_OBJECT
public:
    TFormMain();
    ~TFormMain() override;

    // Published controls, in declaration order; all but the timer are built
    // from the window's layout (FormMain.ui).
    TPanel* PanelMain;
    TButton* ButtonStart;
    TPanel* PanelClose;
    TButton* ButtonClose;
    TTimer* Timer;
    TImage* ImageTable;
    TButton* ButtonNewGame;
    TButton* ButtonGiveUp;
    TButton* ButtonAuto;
    TMemo* MemoRule;
    TButton* ButtonRule;

    // Event handlers; each takes the control that raised the event.
    void ButtonCloseClick(TObject* Sender);
    void ButtonStartClick(TObject* Sender);
    void CardMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CardMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TimerTimer(TObject* Sender);
    void ButtonNewGameClick(TObject* Sender);
    void ButtonGiveUpClick(TObject* Sender);
    void ButtonAutoClick(TObject* Sender);
    void ButtonRuleClick(TObject* Sender);
    void MemoRuleClick(TObject* Sender);
    void MemoRuleKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void FormCreate(TObject* Sender);
    void ImageTableContextPopup(TObject* Sender, int X, int Y);

    // The game's state and operations. Only the handlers above use them in
    // play; they stay reachable so that tests can set up and inspect a game.
    std::array<TPile, 13> Piles{};
    std::unique_ptr<TTrump> Trump;

    bool Dragging = false;
    int GrabX = 0, GrabY = 0;
    TPile Carried{};
    TPileNumber SourcePile;
    TPileNumber TargetPile;
    TCardNumber PickedCard;

    bool AutoMode = false;
    bool DeckReady = false;

    // Piles, table and deal.
    void DrawTable();
    void PutCard(TCardNumber card, TPileNumber pile);
    TCardNumber TakeTop(TPileNumber pile);
    void TurnUpTop(TPileNumber pile);
    TPile LiftRun(TPileNumber pile, TSlot slot);
    void PutRun(TPile run, TPileNumber pile);
    TSlot FindInPile(TCardNumber card, TPileNumber pile);
    TPileNumber NearestPile(TCoord x, TCoord y);
    void Deal();

    // Game lifecycle.
    void StartGame(bool shuffle);
    void EndGame(bool won);
    void CheckWin();
    void DropPendingDrag();

    // Move rules.
    bool CanDrop(TPile run, TPileNumber p);
    bool IsLocked(TPileNumber p, TSlot slot);
    // The table as the model sees it: the piles' cards, identities and faces.
    // A carried run lies apart from every pile.
    Model::TPosition ModelPosition() const;

    // Flight and automatic goal-in.
    void FlyCard(TCard* card, TPile pile);
    void AutoGoal();

    // The one path every move takes, whatever input asks for it; see table/Moves.cpp.
    bool LiftRunFrom(TPileNumber pile, TSlot slot);
    void PutCarried(TPileNumber pile);
    void SendCarriedHome();
    void SettleAfterDrop();
    void SendTopHome(TPileNumber pile, TPileNumber goal);
    bool PlayMove(TPileNumber pile, TSlot slot, TPileNumber target);
    void Moved(TPileNumber pile, TSlot slot, TPileNumber target);
    TPileNumber LiftedFrom;  // where the carried run lay, the hand included
    TSlot LiftedSlot;

    // Taking actions back and making them again; see table/Undo.cpp.
    bool Playing = false;  // from the deal to the end of the game
    THistory History;
    TTableSnapshot TakeSnapshot() const;
    void RestoreSnapshot(const TTableSnapshot& s);
    void BeginAction();
    void EndAction();
    void ForgetHistory();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    // The table's keys and menu (the right button on the bare table, the Menu
    // key, Shift+F10); see app/TableMenu.cpp.
    void AddTableKeys();
    void PopupTableMenu(int X, int Y);

    // Hints and the solver; see table/Hint.cpp.
    void ShowHint();
    void AskWinnable();
    void Ask(THints::TQuestion question);
    void StartSolver();
    void Solved(const Model::TPosition& position, const Model::TSolution& solution);
    void Answer(THints::TQuestion question);
    std::vector<TRect> HintAreas(const Model::TMove& move) const;
    THints Hints;
    TWorker* Solver;
    // The solver's budget of positions; tests hold it before it starts and
    // see how it ended, also when the window closed before the answer came.
    static inline std::int64_t SolverBudget = Model::DefaultBudget;
    static inline std::function<void()> BeforeSolving;
    static inline std::function<void(const Model::TSolution&)> AfterSolving;

    // Playing by keyboard: a selection moved by the arrow keys, a run taken
    // up and put down by Enter or Space; see table/Keyboard.cpp.
    TKeySelection Keys;
    TSelectionFrame* SelectionFrame;
    void AddKeyboardPlay();
    void TableKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void ShowSelection();
    void DropKeySelection();
    TSlot FirstFaceUp(TPileNumber pile) const;
    TRect CardsArea(TPileNumber pile, TSlot slot) const;
    void ChooseAlong(int step);
    void ChooseNextPile(int step);
    void TakeOrPut(unsigned short key);
    void SendChosenHome();
    QString AccessibleName(TPileNumber pile, TSlot slot) const;

    // The player's record of games; see table/Record.cpp.
    void CountGame(Model::TOutcome outcome);
    void ShowRecord();
    void FormClose(TObject* Sender);
    void TellRecordTrouble();
    QString RecordTrouble;  // not yet told the player
    bool RecordTroubleTold = false;  // once a run is enough

    // Marks on the table: a hint's flashes, a short note.
    THighlight* Highlight;

    // The time one step of a flight takes, counted from the flight's start:
    // 100 steps last 0.2 s on any machine. Tests set it to zero.
    static inline std::chrono::microseconds FlightStepFloor{2000};
};

extern TFormMain* FormMain;
