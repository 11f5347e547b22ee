// One pile of cards as the table shows it, or a run of cards lifted off a
// pile: a view of the position, by the names the game was designed with.
#pragma once

#include "model/Checked.h"
#include "model/Table.h"

#include <array>

struct TPile {
    std::array<TCardNumber, MaxPileCount + 1> Items{};  // Items[1] the bottom card, Items[Count] the top card
    TSlot Count;                                         // slot 0 is never used
    TCoord X, Y;                                         // the pile's place on the table; no meaning for a run
};
