// The one path every move of the table takes: the pointer's drags, hand
// clicks and double-clicks, automatic goal-in, and any other input that plays
// (a key, a hint replayed). Each move is the model's Apply on the position;
// each begins and ends a recorded action, so that undo takes a player's
// action back whole.
#include "table/Game.h"

#include "model/Move.h"

// Lifts the card at a slot and every card above it, unless the single-card
// rule holds it. A card taken from the hand counts as coming from the
// discard pile, where it goes wherever it is refused.
bool TGame::LiftRunFrom(TPileNumber pile, TSlot slot)
{
    if (play.IsLocked(pile, slot))
        return false;
    BeginAction();
    play.Lift(pile, slot);
    drag.SourcePile = pile == HandPile ? DiscardPile : int(pile);
    // The run comes to the front; the hand's next card shows at once.
    Place();
    return true;
}

// Puts the lifted run on the pile if the rules let it go there, turning up
// the card it uncovered; else back where it came from.
void TGame::PutCarried(TPileNumber pile)
{
    TellMove(play.PutLifted(pile));
    Place();
}

// The double-click and the G key: the lifted card flies to the goal pile of
// its suit if it fits there, else goes back. No automatic goal-in follows,
// but the win check does: the release after a double-click cannot be relied
// on for it. Qt sends a release only to the control whose press it still
// tracks, and forgets that press when a box blocks the window, a menu
// closes or the pressed control hides, and another client may take the
// pointer before the release comes; a release lost so reaches no card, and
// with every card home no card is left to press and release again.
void TGame::SendCarriedHome()
{
    const TPile run = Carried();
    const TPileNumber goal = GoalPileOf(play.Position().Identity(run.Items[1]).Suit);
    if (play.CanDrop(run.Items[1], run.Count, goal))
        FlyCard(trump.Cards[run.Items[1]], PlaceOf(goal));
    PutCarried(goal);
    CheckWin();
    EndAction();
}

// After a run is put down: automatic goal-in when it is on, else the win
// check; then the action is complete.
void TGame::SettleAfterDrop()
{
    if (play.AutoMode())
        AutoGoal();
    else
        CheckWin();
    EndAction();
}

// Automatic goal-in's move: the top card of a pile flies to its goal pile.
// The card it uncovers turns up as the card leaves.
void TGame::SendTopHome(TPileNumber pile)
{
    const int card = play.Position().Piles[pile].Top();
    flying = card;
    const Model::TApplied sent = play.SendTopHome(pile);
    TellMove(sent);
    Place();
    FlyCard(trump.Cards[card], PlaceOf(sent.Move.To));
    flying = -1;
    Place();
}

// A whole move as one action, without the pointer: the run from the slot put
// on the target, as a drag and a release there would, automatic goal-in and
// the win check included. The hand click is the move from the hand's top
// card onto the discard pile. False if the run may not be lifted.
bool TGame::PlayMove(TPileNumber pile, TSlot slot, TPileNumber target)
{
    if (!Settled() || slot < 1 || slot > play.Position().Piles[pile].Count)
        return false;
    // Only what the pointer could press: face-down cards and goal piles take no press.
    if (!play.Pressable(pile, slot))
        return false;
    if (!LiftRunFrom(pile, slot))
        return false;
    PutCarried(target);
    SettleAfterDrop();
    return true;
}
