// The game takes the window's controls and adds its own to the window: the
// marks of hints, the solver's thread, the keyboard's selection.
#include "table/Game.h"

#include "platform/Accessible.h"

void TGame::Attach(const TGameControls& controls)
{
    static_cast<TGameControls&>(*this) = controls;
    Highlight = new THighlight(Form);
    Solver = new TWorker(Form);
    Demonstration = new TPlayback(Form);
    DemonstrationNote = new THighlight(Form);
    AddKeyboardPlay();
    // The caption shows the mode in its own way; a screen reader is told a
    // toggle, 自動, checked while automatic goal-in is on.
    MakeToggle(ButtonAuto, QStringLiteral("自動"), [this] { return AutoMode; });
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
