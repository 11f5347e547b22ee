// What the solver was asked about the table, and what it last answered.
#pragma once

#include "model/Solver.h"

#include <optional>

struct THints {
    enum TQuestion { None, Hint, Winnable };
    TQuestion Pending = None;             // asked, waiting for the solver
    Model::TPosition PendingFor;          // the position it was asked about
    std::optional<Model::TPosition> SolvedFor;  // the position of the last answer
    Model::TSolution Answer;
};

// The move a simple rule suggests when no winning line is known: a card to
// its goal pile; else a move that turns up a face-down card, onto a card
// rather than onto an empty pile; else a card
// from the hand or the discard pile built onto a tableau card; else the hand
// click; else any other move onto a card, then onto an empty pile, a whole
// pile moved to an empty one last of all. None when no move is possible.
std::optional<Model::TMove> SimpleMove(const Model::TPosition& position);
