// A playing card on the table: a picture control that shows one cell of the
// card sheet, its face or the card back.
#pragma once

#include "platform/Form.h"
#include "cards/SheetLayout.h"
#include "platform/Image.h"

#include <cstdint>

class TCard : public TImage {
    Q_OBJECT
public:
    // Becomes a visible child of the owner, 72 by 96, at (0, 0).
    explicit TCard(TForm* owner);

    std::uint8_t Suit = 0;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades: the sheet's row
    std::uint8_t Rank = 0;  // 1 ace .. 13 king: the sheet's column + 1
    bool FaceUp = false;    // what the card shows: its face (ShowFace) or the back (ShowBack)

    void ShowFace();
    void ShowBack();
    void SetMouseEvents(TMouseEvent down, TMouseEvent up, TMouseMoveEvent move);

private:
    void showCell(int column, int row);

    // The sheet cell the picture was last copied from, and the versions of
    // both pictures then: while all three hold, the picture shows that cell
    // and needs no copy (the attract mode shows a face every tick).
    int shownCell = -1;
    std::uint64_t shownVersion = 0, sheetVersion = 0;
};
