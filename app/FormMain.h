// The main window: the table, the button bar and the rules text. It owns the
// controls and hands the game (table/) the ones it plays on; its handlers of
// the table forward to the game.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "table/Game.h"

#include <array>
#include <memory>

class TFormMain : public TForm, private TGameWindow {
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

    // Published event handlers, in declaration order; each takes the
    // control that raised the event.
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
    void FormCreate(TObject* Sender);
    // The handlers of what the game offers beyond the buttons: the ticks
    // that fell due while nobody could see the window, the keys, the
    // table's menu (the right button on the bare table).
    void TimerCatchUp(TObject* Sender, std::int64_t Ticks);
    void MemoRuleKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void ImageTableContextPopup(TObject* Sender, int X, int Y);

    // The zoom the player chose last time (100 % where none was kept), and
    // a zoom chosen from the menu: shown at once and kept for next time.
    static int KeptZoom();
    void ChooseZoom(int percent);
    // At start-up: the kept zoom, and, fitted, the window's kept size and
    // whether it was maximized. At close, fitted, both are kept for the
    // next start.
    void OpenAsKept();
    void KeepWindow();

    // The game played on the table, which owns its state and operations;
    // the window's handlers of the table forward to it.
    TGame Game;

private:
    // What the game tells the window: the buttons, the timer and the
    // caption of automatic goal-in follow the game.
    void GameStarted() override;
    void GameEnded() override;
    void AutoModeSwitched() override;
    bool TableCovered() const override;

    // The game's operations by the names the game was designed with,
    // forwarded to the game.
    bool AutoMode() const { return Game.Play().AutoMode(); }
    bool DeckReady() const { return Game.Deck().Ready(); }
    TTrump& Trump() { return Game.Deck(); }
    std::array<TPile, PileCount> Piles() const { return Game.Piles(); }
    TPile Carried() const { return Game.Carried(); }
    bool CanDrop(TPile run, TPileNumber p) const { return Game.Play().CanDrop(run.Items[1], run.Count, p); }
    bool IsLocked(TPileNumber p, TSlot slot) const { return Game.Play().IsLocked(p, slot); }
    void DrawTable() { Game.DrawTable(); }
    void Deal() { Game.Deal(); }
    TSlot FindInPile(TCardNumber card, TPileNumber pile) const { return Game.Play().FindInPile(card, pile); }
    TPileNumber NearestPile(TCoord x, TCoord y) const { return ::NearestPile(x, y); }
    void StartGame(bool shuffle) { Game.StartGame(shuffle); }
    void EndGame(bool won) { Game.EndGame(won); }
    void CheckWin() { Game.CheckWin(); }
    void FlyCard(TCard* card, TPile pile) { Game.FlyCard(card, {pile.X, pile.Y}); }
    void AutoGoal() { Game.AutoGoal(); }

    // The table's keys and menu (the right button on the bare table, the Menu
    // key, Shift+F10); see app/TableMenu.cpp.
    void AddTableKeys();
    void PopupTableMenu(int X, int Y);
    // Every key of the game in a box (キー操作, F1); see app/KeyHelp.cpp.
    void ShowKeys();
    void HideRules();
};

extern TFormMain* FormMain;
