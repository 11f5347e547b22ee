// Pictures of the jack, queen and king.
#pragma once

#include "Raster.h"

namespace cardart {

inline constexpr int kCourtWidth = 45;   // picture width inside its frame
inline constexpr int kCourtHeight = 79;  // picture height inside its frame

// Paints the framed picture's inside (kCourtWidth x kCourtHeight table
// pixels) with its top-left corner at (x, y): a half-length figure in the top
// half, the same turned upside down in the bottom half, parted by a line in
// the middle row. The figures are pixel art: at scale 2 each of their pixels
// becomes four, with the corners of diagonal edges filled in (so slopes stay
// slopes rather than stairs); the suit sign beside the head is drawn from its
// outline.
void drawCourt(Canvas &canvas, int x, int y, Suit suit, int rank, int scale);

} // namespace cardart
