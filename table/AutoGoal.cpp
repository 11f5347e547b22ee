// Automatic goal-in: every card that fits its goal pile flies there by itself.
#include "table/Game.h"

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

void TGame::AutoGoal()
{
    // Passes over the hand, the discard pile and the tableau piles, in the
    // order of their numbers, until one moves nothing. A pile is worked down
    // as far as its top cards fit.
    static_assert(DiscardPile == HandPile + 1 && FirstTableauPile == DiscardPile + 1);
    int moves;
    do {
        moves = 0;
        for (int p = HandPile; p <= LastTableauPile; ++p) {
            while (play.FitsHome(p)) {
                SendTopHome(p);
                ++moves;
            }
        }
    } while (moves != 0);
    CheckWin();
}
