// The one path every move of the table takes: the pointer's drags, hand
// clicks and double-clicks, automatic goal-in, and any other input that plays
// (a key, a hint replayed). Each begins and ends a recorded action, so that
// undo takes a player's action back whole.
#include "app/FormMain.h"

// Lifts the card at a slot and every card above it into the carried run,
// unless the single-card rule holds it. A card taken from the hand counts
// as coming from the discard pile, where it goes wherever it is refused.
bool TFormMain::LiftRunFrom(TPileNumber pile, TSlot slot)
{
    if (IsLocked(pile, slot))
        return false;
    BeginAction();
    LiftedFrom = pile;
    LiftedSlot = slot;
    Carried = LiftRun(pile, slot);
    SourcePile = pile;
    if (pile == HandPile) {
        // The hand's next card shows at once.
        TurnUpTop(HandPile);
        SourcePile = DiscardPile;
    }
    return true;
}

// Puts the carried run on the pile if the rules let it go there, turning up
// the card it uncovered; else back where it came from.
void TFormMain::PutCarried(TPileNumber pile)
{
    TargetPile = pile;
    if (CanDrop(Carried, pile)) {
        PutRun(Carried, pile);
        TurnUpTop(SourcePile);
        Moved(LiftedFrom, LiftedSlot, pile);
    } else {
        PutRun(Carried, SourcePile);
        Moved(LiftedFrom, LiftedSlot, SourcePile);
    }
}

// The double-click: the lifted card flies to the goal pile of its suit if it
// fits there, else goes back. No automatic goal-in follows.
void TFormMain::SendCarriedHome()
{
    TCard* card = Trump->Cards[Carried.Items[1]];
    TPileNumber goal = card->Suit;
    if (CanDrop(Carried, goal))
        FlyCard(card, Piles[goal]);
    PutCarried(goal);
    EndAction();
}

// After a run is put down: automatic goal-in when it is on, else the win
// check; then the action is complete.
void TFormMain::SettleAfterDrop()
{
    if (AutoMode)
        AutoGoal();
    else
        CheckWin();
    EndAction();
}

// Automatic goal-in's move: the top card of a pile flies to its goal pile.
void TFormMain::SendTopHome(TPileNumber pile, TPileNumber goal)
{
    TSlot slot = Piles[pile].Count;
    TCardNumber c = TakeTop(pile);
    FlyCard(Trump->Cards[c], Piles[goal]);
    PutCard(c, goal);
    Moved(pile, slot, goal);
}

// A whole move as one action, without the pointer: the run from the slot put
// on the target, as a drag and a release there would, automatic goal-in and
// the win check included. The hand click is the move from the hand's top
// card onto the discard pile. False if the run may not be lifted.
bool TFormMain::PlayMove(TPileNumber pile, TSlot slot, TPileNumber target)
{
    if (Dragging || History.Open || !Playing || slot < 1 || slot > Piles[pile].Count)
        return false;
    // Only what the pointer could press: face-down cards and goal piles take no press.
    if (!Trump->Cards[Piles[pile].Items[slot]]->Enabled())
        return false;
    if (!LiftRunFrom(pile, slot))
        return false;
    PutCarried(target);
    SettleAfterDrop();
    return true;
}

// Notes a move of the action under way; a run put back where it lay is none.
void TFormMain::Moved(TPileNumber pile, TSlot slot, TPileNumber target)
{
    if (pile != target && History.Open)
        History.Moves.push_back({pile, slot, target});
}
