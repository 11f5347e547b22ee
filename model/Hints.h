// What the solver was asked about the table, and what it last answered.
#pragma once

#include "model/Position.h"
#include "model/Solver.h"

#include <optional>
#include <utility>
#include <vector>

namespace Model {

// A position as the solver is asked about it: with automatic goal-in on, the
// game sends cards home after every move, so the same table may be won with
// the mode off and lost with it on.
struct TSolverQuestion {
    TPosition Position;
    bool AutoGoal = false;
    bool operator==(const TSolverQuestion&) const = default;
};

struct THints {
    enum TQuestion { None, Hint, Winnable };
    TQuestion Pending = None;             // asked, waiting for the solver
    TSolverQuestion PendingFor;           // the table it was asked about
    // The last answers, newest last: undo and redo come back to tables the
    // solver has seen.
    static constexpr std::size_t KnownAnswers = 16;
    std::vector<std::pair<TSolverQuestion, TSolution>> Known;
    const TSolution* Find(const TSolverQuestion& question) const;
    void Keep(const TSolverQuestion& question, const TSolution& answer);
    // After a hint from a winning line, the table its move leads to and the
    // rest of the line from there: a player who follows the hints follows
    // one line to the win and never comes back to a table.
    std::optional<TSolverQuestion> LineGoesTo;
    std::vector<TMove> LineRest;
};

// The table after a move, and after the goal-in that follows it when on.
TPosition AfterMove(const TPosition& position, const TMove& move, bool autoGoal);

// The move a simple rule suggests when no winning line is known: a card to
// its goal pile; else a move that turns up a face-down card, onto a card
// rather than onto an empty pile; else a card from the hand or the discard
// pile built onto a tableau card; else the hand click; else a run put
// elsewhere that opens one of these moves; else one that leads to a table
// earlier in a fixed order (onto a card, then onto an empty pile, a whole
// pile moved last of all). It depends on the table and the mode alone, and
// its moves, followed, never come back to a table. None when no move fits.
std::optional<TMove> SimpleMove(const TPosition& position, bool autoGoal = false);

}  // namespace Model
