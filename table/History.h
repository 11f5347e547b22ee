// What the table shows at a settled moment, and the actions a player can
// take back and make again.
#pragma once

#include "table/Pile.h"

#include <array>
#include <optional>
#include <vector>

// One card as the table shows it.
struct TCardLook {
    int Left = 0, Top = 0;
    bool Visible = false, Enabled = false, FaceUp = false;
    bool operator==(const TCardLook&) const = default;
};

// The whole table: the piles, every card's look, and the stacking order.
struct TTableSnapshot {
    std::array<TPile, PileCount> Piles{};
    std::array<TCardLook, CardCount> Cards{};
    std::array<int, CardCount> Stacking{};  // card numbers from the backmost to the frontmost

    // The same cards in the same piles, each face up or down as here: the
    // same position of the game, however the cards came to lie on each other.
    bool SamePosition(const TTableSnapshot& other) const;
};

// A move as the player made it: the cards from a slot of a pile up put on
// another pile. A card from the hand refused everywhere lands on the discard pile.
struct TMoveMade {
    TPileNumber Pile;
    TSlot Slot;
    TPileNumber Target;
    bool operator==(const TMoveMade&) const = default;
};

struct THistory {
    std::vector<TTableSnapshot> Undo;  // the table before each action, the last action last
    std::vector<TTableSnapshot> Redo;  // the table after each action taken back, the last taken back last
    std::optional<TTableSnapshot> Open;  // the table when the action under way began
    std::vector<TMoveMade> Moves;        // the moves of the action under way, or of the last one
};
