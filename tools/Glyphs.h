// Rank characters, suit signs and pips.
#pragma once

#include "Raster.h"

#include <QRectF>

class QPainter;

namespace cardart {

// Each mask below is drawn at `scale` device pixels a table pixel: at scale 1
// pixel by pixel, at higher scales from outlines, at the same size in table
// pixels.

// Rank glyph for the corner index, 7 x 9 (the ten 10 x 9); rank 1 is the
// ace, 11..13 jack, queen, king.
Mask rankGlyph(int rank, int scale);

// The small 5 x 4 suit sign beside the rank in the corner index.
Mask cornerSuit(Suit suit, int scale);

// The 13 x 15 pip of the number cards.
Mask smallPip(Suit suit, int scale);

// A suit sign of width x height table pixels at `scale`: the pixel-drawn
// sign at scale 1, else the suit's outline filled within `ink` (the part of
// the box that the pixel-drawn sign inks).
Mask suitSign(Suit suit, const Mask &pixels, const QRectF &ink, int scale);

// Fills the suit's outline scaled into `box`, in the painter's current brush.
void fillSuitShape(QPainter &painter, Suit suit, const QRectF &box);

// A symmetric pip of the given size (odd widths centre exactly).
Mask pipMask(Suit suit, int width, int height);

} // namespace cardart
