// Automatic goal-in: every card that fits its goal pile flies there by itself.
#include "table/Game.h"

#include "model/AutoGoal.h"

void TGame::SwitchAutoMode()
{
    play.SetAutoMode(!play.AutoMode());
    // The window shows the mode, and tells it, before any card flies.
    window->AutoModeSwitched();
    // Switched on from the keyboard while a run is carried, the piles are
    // not settled: the card the run uncovered still lies face down. The
    // release that ends the drag runs the goal-in.
    if (play.AutoMode() && !drag.Dragging) {
        BeginAction();
        AutoGoal();
        EndAction();
        // A key pressed while the pointer held the button down shows the
        // keyboard's frame; the cards it framed may just have gone home.
        ShowSelection();
    }
    Foresee();
}

// The cards go home one flight each, in the model's own order (passes over
// the hand, the discard pile and the tableau piles, each worked down as far
// as its top cards fit): the order the solver and the hints count on. The
// player's input waits for the flights, so the table they start from is the
// table they end on.
void TGame::AutoGoal()
{
    Model::TPosition after = play.Position();
    for (const Model::TApplied& sent : Model::AutoGoal(after))
        SendTopHome(sent.Move.From);
    CheckWin();
}
