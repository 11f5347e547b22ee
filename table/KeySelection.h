// Where the keyboard's selection lies on the table, and the run a player
// has taken up by key to move it.
#pragma once

#include "model/Table.h"
#include "platform/Checked.h"

struct TKeySelection {
    bool Shown = false;           // a key has asked for the frame since the pointer was last used
    TPileNumber Pile;             // the pile chosen; it starts at the first pile, goal pile 0
    TSlot Slot;                   // the card chosen in it, 0 on an empty pile
    bool Taken = false;           // a run is taken up and waits for its target
    TPileNumber TakenPile;        // where the run taken up lies: it stays there until put down
    TSlot TakenSlot;
    TCardNumber TakenCard;
};
