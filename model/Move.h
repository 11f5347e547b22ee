// A move and what it does to a position: the player lifts the cards of pile
// From from Slot up and lets them go over pile To. Every move of the game is
// one of these: a drag, a double-click (To is the goal pile of the card's
// suit), a card sent home by automatic goal-in, and the hand click, which is
// the move of the hand's top card to the discard pile.
#pragma once

#include "model/Position.h"

#include <vector>

namespace Model {

struct TMove {
    std::uint8_t From = 0;
    std::uint8_t Slot = 0;  // 1-based
    std::uint8_t To = 0;
    bool operator==(const TMove&) const = default;
};

// The hand click in a position whose hand holds cards.
TMove HandClick(const TPosition& position);

// What applying a move did, enough to take it back.
struct TApplied {
    TMove Move;                 // as asked
    bool Lifted = false;        // false: the card could not be taken, nothing changed
    std::uint8_t Count = 0;     // cards moved
    std::uint8_t Source = 0;    // the pile a refused run went back to: the discard pile for a hand card
    std::uint8_t Target = 0;    // where the run ended: To, or Source when refused
    int HandTurned = -1;        // the hand card turned up when the top card was taken, or -1
    int SourceTurned = -1;      // the card turned up that the run uncovered, or -1

    bool Changed() const { return Lifted && !(Target == Move.From && HandTurned < 0); }
};

// Plays the move as every input of the game does: nothing when the card
// cannot be lifted; else lifts the run (a card taken from the hand turns up
// the hand's next card and counts as coming from the discard pile), puts it
// on To if the rules allow and turns up the card it uncovered, or else puts
// it back on its source.
TApplied Apply(TPosition& position, TMove move);

// The position while the run from the slot up is carried, before it is put
// anywhere: the run held apart from every pile, and the hand's next card
// turned up when the run came from the hand.
TPosition Lifted(TPosition position, int from, int slot);

// Restores the position as it was before Apply.
void Revert(TPosition& position, const TApplied& applied);

// Every move that the rules allow and that changes the position: runs to
// the goal and tableau piles that take them, and the hand click.
std::vector<TMove> PossibleMoves(const TPosition& position);

}  // namespace Model
