// The game takes the window's controls and adds its own to the window: the
// marks of hints, the solver's thread, the keyboard's selection.
#include "table/Game.h"

void TGame::Attach(const TGameControls& controls)
{
    static_cast<TGameControls&>(*this) = controls;
    Highlight = new THighlight(Form);
    Solver = new TWorker(Form);
    Demonstration = new TPlayback(Form);
    DemonstrationNote = new THighlight(Form);
    AddKeyboardPlay();
}

TGame::~TGame()
{
    // The window outlives the game by its own destructor: no key or focus
    // change may reach the game then.
    if (Demonstration)
        Demonstration->Stop();
    if (Form) {
        Form->OnKeyDown = nullptr;
        Form->OnEnter = nullptr;
        Form->OnExit = nullptr;
    }
}
