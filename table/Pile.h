// One pile of cards, or a run of cards lifted off a pile.
#pragma once

#include "model/Table.h"
#include "platform/Checked.h"

#include <array>

struct TPile {
    std::array<TCardNumber, 25> Items{};  // Items[1] the bottom card, Items[Count] the top card
    TSlot Count;                          // slot 0 is never used
    TCoord X, Y;                          // the pile's place on the table; no meaning for a run
};
