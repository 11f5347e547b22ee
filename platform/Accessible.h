// What a screen reader is told of a form's table: its piles, each a list
// with a name, and their cards, each an item with a name; and which of them
// the keyboard has chosen. The game gives the names and the choice; this
// layer answers the accessibility framework's questions with them.
#pragma once

#include "platform/Canvas.h"

#include <QString>

#include <functional>

class TForm;

struct TTableReader {
    std::function<int()> PileCount;
    std::function<int(int pile)> CardCount;
    // slot 0 names the pile itself, 1 to CardCount its cards from the bottom up.
    std::function<QString(int pile, int slot)> Name;
    std::function<TRect(int pile, int slot)> Place;
    // The pile and slot chosen, pile -1 when the keyboard has chosen nothing.
    std::function<std::pair<int, int>()> Chosen;
};

// Gives the form's accessible interface the table's piles and cards as
// children, after its controls. Call before anything asks about the form.
void MakeTableAccessible(TForm* form, TTableReader reader);

// Tells assistive technology that the choice on the table has moved: the
// chosen card or pile has the focus now.
void TableFocusMoved(TForm* form);
