// Rank characters, suit signs and pips.
#pragma once

#include "Raster.h"

#include <QRectF>

class QPainter;

namespace cardart {

// Rank glyph for the corner index; rank 1 is the ace, 11..13 jack, queen, king.
Mask rankGlyph(int rank);

// The small suit sign under the rank in the corner index.
Mask cornerSuit(Suit suit);

// The 13 x 15 pip of the number cards, drawn pixel by pixel.
Mask smallPip(Suit suit);

// Fills the suit's outline scaled into `box`, in the painter's current brush.
void fillSuitShape(QPainter &painter, Suit suit, const QRectF &box);

// A symmetric pip of the given size (odd widths centre exactly).
Mask pipMask(Suit suit, int width, int height);

} // namespace cardart
