// Where the keyboard's selection lies on the table, and the run a player
// has taken up by key to move it.
#pragma once

#include "model/Checked.h"
#include "model/Table.h"

struct TKeySelection {
    bool Shown = false;           // a key has asked for the frame since the pointer was last used
    TPileNumber Pile = HandPile;  // the pile chosen; it starts at the hand, the first pile on screen
    TSlot Slot;                   // the card chosen in it, 0 on an empty pile
    // The left edge of the column the player follows up and down: it stays
    // while ↑ and ↓ go between the rows, so that they lead back to the
    // pile they came from where the rows do not line up.
    int Column = -1;              // -1: the chosen pile's own
    bool Taken = false;           // a run is taken up and waits for its target
    TPileNumber TakenPile;        // where the run taken up lies: it stays there until put down
    TSlot TakenSlot;
    TCardNumber TakenCard;
};
