// The rules of play: what may be put where, and what may not be lifted.
#include "app/FormMain.h"

bool TFormMain::CanDrop(TPile run, TPileNumber p)
{
    const TCard* bottom = Trump->Cards[run.Items[1]];
    const TPile& pile = Piles[p];
    if (IsGoalPile(p))
        // One card at a time, of the pile's own suit, next in rank.
        return run.Count == 1 && bottom->Suit == p && pile.Count == bottom->Rank - 1;
    if (!IsTableauPile(p))
        return false;  // the hand and the discard pile take nothing
    if (pile.Count == 0)
        return true;   // an empty tableau pile takes any run
    if (pile.Count == 1 && Piles[HandPile].Count != 0)
        return false;  // a lone card is frozen while the hand holds cards
    // Building down: another suit (colour plays no part), one rank lower.
    const TCard* top = Trump->Cards[pile.Items[pile.Count]];
    return top->Suit != bottom->Suit && top->Rank == bottom->Rank + 1;
}

bool TFormMain::IsLocked(TPileNumber p, TSlot slot)
{
    // While the hand holds cards, no tableau pile may be emptied.
    return IsTableauPile(p) && slot == 1 && Piles[HandPile].Count != 0;
}
