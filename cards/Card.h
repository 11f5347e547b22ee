// A playing card on the table: a picture control that shows one cell of the
// card sheet, a face or the card back. It holds no identity of its own: the
// game tells it which face to show (the deck's order and each card's side
// are the model's).
#pragma once

#include "cards/SheetLayout.h"
#include "model/Position.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <cstdint>

class TCard : public TImage {
    Q_OBJECT
public:
    // Becomes a visible child of the owner, 72 by 96, at (0, 0).
    explicit TCard(TForm* owner);

    // The face of an identity: the sheet's row is its suit (0 clubs,
    // 1 diamonds, 2 hearts, 3 spades), its column the rank - 1 (ace to king).
    void ShowFace(Model::TIdentity face);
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
