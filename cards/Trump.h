// The deck: 52 card controls that never change places. Card number i always
// names the same control; shuffling exchanges identities between them.
#pragma once

#include "cards/Card.h"
#include "model/Checked.h"
#include "model/Table.h"

#include <array>

class TTrump {
public:
    std::array<TCard*, CardCount> Cards{};  // indexed by card number; empty until Build

    // Creates the missing cards on the owner, lays all of them out in a fan and
    // gives them the identities of a new deck: clubs, diamonds, hearts, spades.
    void Build(TForm* owner);
    void SetMouseEvents(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move);
    // Fisher-Yates from the top down: 51 draws with the bounds 52, 51, ..., 2.
    void Shuffle();
    void Swap(TCardNumber a, TCardNumber b);
    void HideAll();
};
