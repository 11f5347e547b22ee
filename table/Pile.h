// One pile of cards as the table shows it, or a run of cards lifted off a
// pile, by the names the game was designed with: the model's pile (its card
// numbers, Items[1] the bottom card, Items[Count] the top card) with the
// pile's place on the table, which means nothing for a run.
#pragma once

#include "model/Checked.h"
#include "model/Position.h"

struct TPile : Model::TStack {
    TCoord X, Y;
};
