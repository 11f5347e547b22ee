#include "app/FormMain.h"

#include "model/Spoken.h"

#include "ui_FormMain.h"

#include "platform/Accessible.h"
#include "platform/Application.h"

#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <functional>

TFormMain* FormMain = nullptr;

namespace {

// Calls a handler a moment after the last of a run of resizes or changes
// of a window's state: a drag of the window's edge is one change.
class SettledSize : public QObject {
public:
    SettledSize(QWidget* window, std::function<void()> settled) : QObject(window), settled(std::move(settled))
    {
        timer.setSingleShot(true);
        timer.setInterval(1000);
        connect(&timer, &QTimer::timeout, this, [this] { this->settled(); });
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange)
            timer.start();
        return false;
    }

private:
    std::function<void()> settled;
    QTimer timer;
};

}  // namespace

static void LoadIconResource()
{
    Q_INIT_RESOURCE(lantern);
}

TFormMain::TFormMain()
{
    LoadIconResource();
    Ui::TFormMain layout;
    layout.setupUi(this);
    PanelMain = layout.PanelMain;
    ButtonStart = layout.ButtonStart;
    PanelClose = layout.PanelClose;
    ButtonClose = layout.ButtonClose;
    ImageTable = layout.ImageTable;
    ButtonNewGame = layout.ButtonNewGame;
    ButtonGiveUp = layout.ButtonGiveUp;
    ButtonAuto = layout.ButtonAuto;
    MemoRule = layout.MemoRule;
    ButtonRule = layout.ButtonRule;
    // The 32 x 32 icon at the design scale, the others where the window
    // system asks for another size (title bars, task switchers, dense
    // screens). Every size given here is decoded and sent to the X server at
    // start-up; docks take the larger ones from the installed icon theme.
    QIcon icon(QStringLiteral(":/lantern.png"));
    for (int size : {16, 22, 24, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size));
    setWindowIcon(icon);
    Timer = new TTimer(this);
    Timer->SetInterval(1);
    Timer->SetEnabled(true);
    Loaded();
    // What a screen reader calls the button bar and the rules text.
    PanelMain->setAccessibleName(QStringLiteral("ボタンバー"));
    PanelClose->setAccessibleName(QStringLiteral("終了ボタン欄"));
    MemoRule->setAccessibleName(QStringLiteral("ルール"));
    NameTextBoxParts(MemoRule, QStringLiteral("ルールのスクロールバー"));

    ButtonClose->OnClick = std::bind_front(&TFormMain::ButtonCloseClick, this);
    ButtonStart->OnClick = std::bind_front(&TFormMain::ButtonStartClick, this);
    ButtonNewGame->OnClick = std::bind_front(&TFormMain::ButtonNewGameClick, this);
    ButtonGiveUp->OnClick = std::bind_front(&TFormMain::ButtonGiveUpClick, this);
    ButtonAuto->OnClick = std::bind_front(&TFormMain::ButtonAutoClick, this);
    ButtonRule->OnClick = std::bind_front(&TFormMain::ButtonRuleClick, this);
    MemoRule->OnClick = std::bind_front(&TFormMain::MemoRuleClick, this);
    MemoRule->OnKeyDown = std::bind_front(&TFormMain::MemoRuleKeyDown, this);
    OnKeyDown = std::bind_front(&TFormMain::FormKeyDown, this);
    Timer->OnTimer = std::bind_front(&TFormMain::TimerTimer, this);
    Timer->OnCatchUp = std::bind_front(&TFormMain::TimerCatchUp, this);
    Timer->SetRestsUnseen(this);
    // A fitted window's size is kept once the player has settled on it, and
    // again at close: a session's end may give no close.
    new SettledSize(this, [this] { Guarded([this] { KeepWindow(); }); });
    OnClose = [this](TObject* Sender) {
        KeepWindow();
        Game.FormClose(Sender);
    };
    // Tab from the table enters the buttons at the one that changes nothing
    // of the game: ルール, or the rules text while it is shown.
    TabEntry = [this]() -> QWidget* { return MemoRule->Visible() ? static_cast<QWidget*>(MemoRule) : ButtonRule; };
    Game.Attach({this, ImageTable}, *this);
    // The caption shows the mode in its own way; a screen reader is told a
    // toggle, 自動, checked while automatic goal-in is on.
    MakeToggle(ButtonAuto, QStringLiteral("自動"), [this] { return AutoMode(); });
    AddTableKeys();

    Guarded([this] { FormCreate(this); });
}

TFormMain::~TFormMain() = default;

// The game's deck comes with the game; its cards are made on the first
// tick, once the card sheet exists.
void TFormMain::FormCreate(TObject*)
{
}

// The table's handlers belong to the game.
void TFormMain::ButtonStartClick(TObject*)
{
    StartGame(false);
}

void TFormMain::ButtonNewGameClick(TObject*)
{
    StartGame(true);
}

void TFormMain::ButtonGiveUpClick(TObject*)
{
    EndGame(false);
}

void TFormMain::ButtonAutoClick(TObject*)
{
    Game.SwitchAutoMode();
}

void TFormMain::CardMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Game.CardMouseDown(Sender, Button, Shift, X, Y);
}

void TFormMain::CardMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Game.CardMouseUp(Sender, Button, Shift, X, Y);
}

void TFormMain::CardMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    Game.CardMouseMove(Sender, Shift, X, Y);
}

void TFormMain::ButtonCloseClick(TObject*)
{
    Close();
}

void TFormMain::ButtonRuleClick(TObject*)
{
    if (MemoRule->Visible()) {
        HideRules();
        return;
    }
    MemoRule->Show();
    // Shown, the rules take the keyboard, to be scrolled and read; their
    // own button, tabbed to, keeps it, so that Space puts them away again.
    if (ActiveControl() != ButtonRule)
        SetActiveControl(MemoRule);
    Game.ShowSelection();
}

void TFormMain::MemoRuleClick(TObject*)
{
    HideRules();
}

void TFormMain::MemoRuleKeyDown(TObject*, unsigned short& Key, TShiftState)
{
    if (Key == VK_ESCAPE) {
        HideRules();
        Key = 0;
    }
}

// While the rules are shown the keys are theirs, wherever the keyboard is:
// Escape puts them away, and no key plays on the table beneath them.
void TFormMain::FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift)
{
    if (!MemoRule->Visible())
        Game.TableKeyDown(Sender, Key, Shift);
    else if (Key == VK_ESCAPE) {
        HideRules();
        Key = 0;
    }
}

// Put away, the rules give the keyboard back to the table during a game.
// Between games, put away by their own button, they take the keyboard from
// it too: another Space must not bring them back.
void TFormMain::HideRules()
{
    const bool fromRules = ActiveControl() == ButtonRule;
    MemoRule->Hide();
    if (Game.Play().Playing() || fromRules)
        SetActiveControl(nullptr);
    Game.ShowSelection();
}

// In a game its buttons take clicks and the attract mode rests; between
// games the buttons that deal take them, and the table is stamped again.
void TFormMain::GameStarted()
{
    Timer->SetEnabled(false);
    ButtonStart->SetEnabled(false);
    ButtonNewGame->SetEnabled(false);
    ButtonGiveUp->SetEnabled(true);
    ButtonAuto->SetEnabled(true);
}

void TFormMain::GameEnded()
{
    Timer->SetEnabled(true);
    ButtonGiveUp->SetEnabled(false);
    ButtonAuto->SetEnabled(false);
    ButtonStart->SetEnabled(true);
    ButtonNewGame->SetEnabled(true);
}

// The caption's arrow points from the mode in force to the one the next
// click selects. A screen reader says the state of the button that has the
// focus; switched from elsewhere, the new mode is told.
void TFormMain::AutoModeSwitched()
{
    const bool on = AutoMode();
    ToggleSwitched(ButtonAuto);
    if (!ButtonAuto->hasFocus())
        Game.Tell(Model::Spoken::AutoMode(on));
    ButtonAuto->SetCaption(on ? QStringLiteral("手動 ← 自動") : QStringLiteral("手動⇒ 自動"));
}

// The rules, shown, cover the table and have the keys.
bool TFormMain::TableCovered() const
{
    return MemoRule->Visible();
}
