/*
 * Plays the moves on the position itself through Apply, collecting each result in playing order.
 */
#include "model/AutoGoal.h"
#include "model/Rules.h"

namespace Model {

std::vector<TApplied> AutoGoal(TPosition& position)
{
    std::vector<TApplied> sent;
    // Works pile p down as far as its top cards go home; true if any did.
    auto workDown = [&](int p) {
        bool any = false;
        for (;;) {
            const TStack& pile = position.Piles[p];
            if (pile.Count == 0 || !CanLift(position, p, pile.Count))
                return any;
            const TIdentity top = position.Identity(pile.Top());
            const int goal = GoalPileOf(top.Suit);
            // An ace needs an empty goal pile, a 5 one holding 4 cards.
            if (position.Piles[goal].Count != top.Rank - 1)
                return any;
            sent.push_back(Apply(position, {std::uint8_t(p), pile.Count, std::uint8_t(goal)}));
            any = true;
        }
    };
    // A tableau ace sent home in one pass lets the hand's 2 follow in the next.
    for (bool moved = true; moved;) {
        moved = workDown(HandPile);
        // The call comes first so that || cannot skip it.
        moved = workDown(DiscardPile) || moved;
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p)
            moved = workDown(p) || moved;
    }
    return sent;
}

}  // namespace Model
