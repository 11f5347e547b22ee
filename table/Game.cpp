// The game takes the window's controls and adds its own to the window: the
// marks of hints, the solver's thread, the keyboard's selection; and it makes
// its deck.
#include "table/Game.h"

void TGame::Attach(const TGameControls& controls, TGameWindow& window)
{
    static_cast<TGameControls&>(*this) = controls;
    this->window = &window;
    marks.Highlight = new THighlight(Form);
    marks.Solver = new TWorker(Form);
    marks.Demonstration = new TPlayback(Form);
    marks.DemonstrationNote = new THighlight(Form);
    AddKeyboardPlay();
}

void TGame::BuildDeck(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move, bool shuffle)
{
    trump.Build(Form);
    trump.SetMouseEvents(down, up, move);
    if (shuffle)
        trump.Shuffle();
    trump.HideAll();
    DrawTable();
}

bool TGame::Offers(TCommand command) const
{
    switch (command) {
    case TCommand::Undo:
        return CanUndo();
    case TCommand::Redo:
        return CanRedo();
    case TCommand::Hint:
    case TCommand::HintByKey:
    case TCommand::AskWinnable:
    case TCommand::ShowDealCode:
        return play.Playing();
    case TCommand::Demonstrate:
        return ProvenWon();
    case TCommand::DealFromCode:
        return !play.Playing() && trump.Ready();
    case TCommand::ShowRecord:
        return true;
    }
    return false;
}

void TGame::Do(TCommand command)
{
    switch (command) {
    case TCommand::Undo:
        return Undo();
    case TCommand::Redo:
        return Redo();
    case TCommand::Hint:
        return ShowHint();
    case TCommand::HintByKey:
        return ShowHintByKey();
    case TCommand::AskWinnable:
        return AskWinnable();
    case TCommand::Demonstrate:
        return Demonstrate();
    case TCommand::ShowDealCode:
        return ShowDealCode();
    case TCommand::DealFromCode:
        return DealFromCode();
    case TCommand::ShowRecord:
        return ShowRecord();
    }
}

TGame::~TGame()
{
    // The window outlives the game by its own destructor: no key or focus
    // change may reach the game then.
    if (marks.Demonstration)
        marks.Demonstration->Stop();
    if (Form) {
        Form->OnKeyDown = nullptr;
        Form->OnEnter = nullptr;
        Form->OnExit = nullptr;
    }
}
