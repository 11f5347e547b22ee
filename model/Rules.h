// The rules of play as pure checks on a position: what may be put where, and
// which card may not be lifted. The window asks the same checks.
#pragma once

#include "model/Position.h"

namespace Model {

// Whether a run of runCount cards headed by the card bottom may be put on
// pile p. The run lies apart from every pile of the position.
bool CanDrop(const TPosition& position, int bottom, int runCount, int p);
bool CanDrop(const TPosition& position, const TStack& run, int p);

// Whether the card in the slot of pile p may not be lifted: while the hand
// holds cards, no tableau pile may be emptied.
bool IsLocked(const TPosition& position, int p, int slot);

// Whether a player can take the card in the slot of pile p at all: a face-up
// card that is not locked, on a tableau pile, or the top of the hand or of
// the discard pile. Goal piles keep their cards.
bool CanLift(const TPosition& position, int p, int slot);

}  // namespace Model
