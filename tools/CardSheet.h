// Drawing the card sheet: 13 columns by 5 rows of cells (cards/SheetLayout.h).
// Rows 0..3 hold clubs, diamonds, hearts and spades from ace to king; row 4
// holds the card back, a plain green cell and plain white cells. The sheet is
// drawn at a scale of 1 (the game's own sheet) or FineSheetScale (the same
// cards for screens of twice the density), from the same shapes each time.
#pragma once

#include "Raster.h"
#include "cards/SheetLayout.h"

#include <QImage>

namespace cardart {

inline constexpr int kCellWidth = CardWidth;
inline constexpr int kCellHeight = CardHeight;
inline constexpr int kColumns = SheetColumns;
inline constexpr int kRows = SheetRows;
// The card itself is the top-left 71 x 95 table pixels of a cell.
inline constexpr int kCardWidth = kCellWidth - 1;
inline constexpr int kCardHeight = kCellHeight - 1;

// Draws one face card at `scale` device pixels a table pixel, with its
// top-left corner at (x, y).
void drawFace(Canvas &canvas, int x, int y, Suit suit, int rank, int scale);

// Draws the card back with its top-left corner at (x, y).
void drawBack(Canvas &canvas, int x, int y, int scale);

// The whole sheet as a 16-colour indexed image.
QImage renderSheet(int scale);

} // namespace cardart
