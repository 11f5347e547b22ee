// Layout of the card sheet: 13 columns by 5 rows of 72 x 96 cells. Rows 0..3
// hold clubs, diamonds, hearts and spades from ace to king; row 4 holds the
// card back, a plain green cell and plain white cells.
#pragma once

#include "Raster.h"

#include <QImage>

namespace cardart {

inline constexpr int kCellWidth = 72;
inline constexpr int kCellHeight = 96;
inline constexpr int kColumns = 13;
inline constexpr int kRows = 5;
// The card itself is the top-left 71 x 95 pixels of a cell.
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 95;

// Draws one face card with its top-left corner at (x, y).
void drawFace(Canvas &canvas, int x, int y, Suit suit, int rank);

// Draws the card back with its top-left corner at (x, y).
void drawBack(Canvas &canvas, int x, int y);

// The whole sheet as a 16-colour indexed image.
QImage renderSheet();

} // namespace cardart
