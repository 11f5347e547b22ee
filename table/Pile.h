// One pile of cards, or a run of cards lifted off a pile.
#pragma once

#include "platform/Checked.h"

#include <array>

struct TPile {
    std::array<TCardNumber, 25> Items{};  // Items[1] the bottom card, Items[Count] the top card
    TSlot Count;                          // slot 0 is never used
    TCoord X, Y;                          // the pile's place on the table; no meaning for a run
};

// Pile numbers: four goal piles (goal pile n takes suit n), the hand, the
// discard pile and seven tableau piles from left to right.
constexpr int HandPile = 4;
constexpr int DiscardPile = 5;
constexpr int FirstTableauPile = 6;
constexpr int LastTableauPile = 12;

inline bool IsGoalPile(int p) { return p >= 0 && p <= 3; }
inline bool IsTableauPile(int p) { return p >= FirstTableauPile && p <= LastTableauPile; }
