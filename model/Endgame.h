// An optimistic look at the rest of a game, to cut off lines that cannot win.
//
// Each tableau pile holds its face-down cards and on them one run built down
// (every face-up card arrived by a drop, or was turned up as the pile's top),
// so the face-up cards must always fit in seven such runs, a card resting on
// face-down cards starting one of its own. The look lets the face-up cards be
// rearranged at will, keeping only that bound; a card goes home once the one
// below it of its suit is home; the top card of the hand or the discard pile
// goes onto the tableau when a card it may lie on is face up there, or an
// empty pile could be made, and the cards still fit; the hand's top card
// goes onto the discard pile; a face-down card turns up when the card
// resting on it could go onto another or into an empty pile, or home. Only
// when the face-up cards need all seven piles is it stricter, since then no
// card can start a pile or stop starting one, however they are rearranged:
// a card can come onto the tableau, or be turned up, only where it can lie
// on a card of the rank above without any card of its rank leaving one; a
// card leaves only when the cards of the rank below can do without it. If
// even so the hand and the discard pile cannot both be emptied, no line of
// the real game empties them either: the position is lost.
#pragma once

#include "model/HashSet.h"
#include "model/Position.h"

#include <cstdint>

namespace Model {

// True only when the position is lost by the look above; false when it does
// not apply (the hand and the discard pile empty, tableau piles not as play
// leaves them), when the look finds a way, or when it would take more than
// `budget` of its own states.
bool DiscardPileStuck(const TPosition& position, int budget = 4096);

// The same look at many positions of one search: what it finds about the
// states of its own game is kept for the looks that follow.
class TEndgame {
public:
    // Each look may take `budget` new states of its own game, all looks
    // together `allowance`; then the looks stop and say nothing.
    explicit TEndgame(int budget = 4096, std::int64_t allowance = INT64_MAX) : budget(budget), allowance(allowance) {}
    bool Stuck(const TPosition& position);

    // The states of its own game found to empty the hand and the discard
    // pile or not, the answer in each key's second bit. A hard deal makes millions: past
    // MemoSlots / 2 the set forgets them all and starts again.
    struct TMemo {
        THashSet Found{MemoSlots};
    };
    static constexpr std::size_t MemoSlots = std::size_t(1) << 24;

private:
    int budget;
    std::int64_t allowance;
    TMemo memo;
};

// The fewest runs built down (each card one rank below the card beneath it,
// of another suit) that hold the cards of each rank: bit s of byRank[r] is
// the card of suit s and rank r, r = 1..13.
int FewestRuns(const std::uint8_t (&byRank)[RankCount + 2]);

}  // namespace Model
