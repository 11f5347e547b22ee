// Automatic goal-in on a position: what the game does after every release
// while the mode is on.
#pragma once

#include "model/Move.h"

#include <vector>

namespace Model {

// Sends home every card that fits, in the game's own order: passes over the
// hand, the discard pile and the tableau piles from left to right, each pile
// worked down as far as its top cards fit, until a pass sends nothing. A
// locked card stays. Gives the moves made, in order, for Revert (last first)
// or for showing them.
std::vector<TApplied> AutoGoal(TPosition& position);

}  // namespace Model
