// The solver: whether a position can still be won, knowing every card, face
// down or not, and the winning line when it can. It searches depth first
// through the positions reachable by the player's moves, never visiting one
// twice, within a budget of positions; with automatic goal-in on, every move
// is followed by the goal-in the game makes after it.
#pragma once

#include "model/Move.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Model {

enum class TVerdict { Won, Lost, Unknown };

struct TSolution {
    TVerdict Verdict = TVerdict::Unknown;
    std::vector<TMove> Moves;  // for Won: every move from the position to the win, hand clicks included
    std::int64_t States = 0;   // positions visited
};

constexpr std::int64_t DefaultBudget = 100'000;

// Decides the position: Won with a winning line, Lost when no line wins, or
// Unknown when the budget ran out first or another thread set `stop` (looked
// at every StopCheckStates positions). Safe to run on several threads at
// once, each on its own position. With `autoGoal` the mode counts as on
// since before the position: its first goal-in follows the line's first
// move, and the line holds the player's moves only.
constexpr std::int64_t StopCheckStates = 1024;
TSolution Solve(const TPosition& position, std::int64_t budget = DefaultBudget,
                const std::atomic<bool>* stop = nullptr, bool autoGoal = false);

}  // namespace Model
