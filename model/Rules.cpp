#include "model/Rules.h"

namespace Model {

bool CanDrop(const TPosition& position, int bottom, int runCount, int p)
{
    const TIdentity& card = position.Identity(bottom);
    const TStack& pile = position.Piles[p];
    if (IsGoalPile(p))
        // One card at a time, of the pile's own suit, next in rank.
        return runCount == 1 && GoalPileOf(card.Suit) == p && pile.Count == card.Rank - 1;
    if (!IsTableauPile(p))
        return false;  // the hand and the discard pile take nothing
    if (pile.Count == 0)
        return true;   // an empty tableau pile takes any run
    if (pile.Count == 1 && position.HandCount() != 0)
        return false;  // a lone card is frozen while the hand holds cards
    // Building down: another suit (colour plays no part), one rank lower.
    const TIdentity& top = position.Identity(pile.Top());
    return top.Suit != card.Suit && top.Rank == card.Rank + 1;
}

bool CanDrop(const TPosition& position, const TStack& run, int p)
{
    return CanDrop(position, run.Items[1], run.Count, p);
}

bool IsLocked(const TPosition& position, int p, int slot)
{
    return IsTableauPile(p) && slot == 1 && position.HandCount() != 0;
}

bool CanLift(const TPosition& position, int p, int slot)
{
    const TStack& pile = position.Piles[p];
    if (slot < 1 || slot > pile.Count || !position.FaceUp[pile.Items[slot]])
        return false;
    if (IsTableauPile(p))
        return !IsLocked(position, p, slot);
    // The hand and the discard pile stack exactly: only the top card shows.
    return (p == HandPile || p == DiscardPile) && slot == pile.Count;
}

}  // namespace Model
