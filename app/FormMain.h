// The main window: the table, the button bar, the rules text, and the game
// played on it. The shell lives in app/, the game's operations in table/.
#pragma once

#include "cards/Trump.h"
#include "model/Position.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"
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

    // The time one step of a flight takes, counted from the flight's start:
    // 100 steps last 0.2 s on any machine. Tests set it to zero.
    static inline std::chrono::microseconds FlightStepFloor{2000};
};

extern TFormMain* FormMain;
