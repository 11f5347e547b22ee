#include "CardSheet.h"

#include "CourtArt.h"
#include "Glyphs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace cardart {

namespace {

// The card is symmetric under a half turn about its centre: at scale 1 the
// pixel (35, 47), so that (x, y) on the card maps to (70 - x, 94 - y).
int turnX(int scale) { return kCardWidth * scale - 1; }
int turnY(int scale) { return kCardHeight * scale - 1; }

// A frame `thickness` pixels wide just inside the rectangle.
void frame(Canvas &canvas, int x, int y, int w, int h, int thickness, std::uint8_t c)
{
    for (int i = 0; i < thickness; ++i)
        canvas.frameRect(x + i, y + i, w - 2 * i, h - 2 * i, c);
}

// Stamps `mask` with its top-left at (mx, my) on the card and again turned
// upside down in the opposite corner.
void stampTwice(Canvas &canvas, int x, int y, int scale, const Mask &mask, int mx, int my, std::uint8_t c)
{
    stamp(canvas, mask, x + mx, y + my, c);
    stamp(canvas, mask.rotated180(), x + turnX(scale) - mx - mask.width() + 1,
          y + turnY(scale) - my - mask.height() + 1, c);
}

// Every element keeps its place and size in table pixels at every scale;
// only its pixels are drawn finer.
void drawIndex(Canvas &canvas, int x, int y, Suit suit, int rank, int scale, std::uint8_t ink)
{
    // Rank and suit sign side by side from card pixel (2, 2), the sign's top
    // level with the rank's: both lie in the top 15 rows, the strip a covered
    // card shows in a tableau fan, and clear of the court picture's frame
    // (row 7 on) and the top pips (row 9 on).
    const Mask glyph = rankGlyph(rank, scale);
    stampTwice(canvas, x, y, scale, glyph, scale * 2, scale * 2, ink);
    const Mask sign = cornerSuit(suit, scale);
    stampTwice(canvas, x, y, scale, sign, scale * 2 + glyph.width() + scale, scale * 2, ink);
}

// A pip position: column (0 left, 1 middle, 2 right) and height in twelfths
// of the way from the top pip row (0) to the bottom one (12).
struct Pip {
    int column;
    int twelfths;
};

// The usual arrangements for two to ten (the ace gets one large pip instead).
const std::vector<Pip> &pipLayout(int rank)
{
    static const std::array<std::vector<Pip>, 11> layouts = {{
        {},
        {{1, 6}},
        {{1, 0}, {1, 12}},
        {{1, 0}, {1, 6}, {1, 12}},
        {{0, 0}, {2, 0}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {1, 6}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {0, 6}, {2, 6}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}, {1, 9}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {0, 4}, {2, 4}, {1, 6}, {0, 8}, {2, 8}, {0, 12}, {2, 12}},
        {{0, 0}, {2, 0}, {1, 2}, {0, 4}, {2, 4}, {0, 8}, {2, 8}, {1, 10}, {0, 12}, {2, 12}},
    }};
    return layouts[std::size_t(rank)];
}

constexpr int kPipWidth = 13;
constexpr int kPipHeight = 15;
constexpr std::array<int, 3> kPipColumns = {21, 35, 49};
constexpr int kPipTop = 16;     // centre row of the top pips
constexpr int kPipBottom = 78;  // centre row of the bottom pips

void drawPips(Canvas &canvas, int x, int y, Suit suit, int rank, int scale, std::uint8_t ink)
{
    const Mask upright = smallPip(suit, scale);
    const Mask turned = upright.rotated180();
    for (const Pip &pip : pipLayout(rank)) {
        const int cx = kPipColumns[std::size_t(pip.column)];
        // Rounded the same way above and below the middle, so the layout
        // stays symmetric about row 47.
        const int span = kPipBottom - kPipTop;
        const int t = pip.twelfths;
        const int offset = t <= 6 ? (span * t + 6) / 12 : span - (span * (12 - t) + 6) / 12;
        const int cy = kPipTop + offset;
        // Pips below the middle are turned upside down, as on printed cards.
        const Mask &mask = t > 6 ? turned : upright;
        stamp(canvas, mask, x + scale * (cx - kPipWidth / 2), y + scale * (cy - kPipHeight / 2), ink);
    }
}

void drawAce(Canvas &canvas, int x, int y, Suit suit, int scale, std::uint8_t ink)
{
    // One large pip in the middle; odd sizes keep it centred on (35, 47).
    struct Size {
        int w, h;
    };
    static const std::array<Size, 4> sizes = {{{35, 39}, {33, 41}, {35, 35}, {37, 43}}};
    const Size size = sizes[std::size_t(suit)];
    const Mask big = pipMask(suit, scale * size.w, scale * size.h);
    stamp(canvas, big, x + scale * (35 - size.w / 2), y + scale * (47 - size.h / 2), ink);
}

} // namespace

void drawFace(Canvas &canvas, int x, int y, Suit suit, int rank, int scale)
{
    const int s = scale;
    canvas.fillRect(x, y, s * kCellWidth, s * kCellHeight, White);
    frame(canvas, x, y, s * kCardWidth, s * kCardHeight, s, Black);
    const std::uint8_t ink = isRed(suit) ? Red : Black;
    drawIndex(canvas, x, y, suit, rank, s, ink);
    if (rank == 1) {
        drawAce(canvas, x, y, suit, s, ink);
    } else if (rank <= 10) {
        drawPips(canvas, x, y, suit, rank, s, ink);
    } else {
        // Framed picture from column 12 to 58 and row 7 to 87.
        frame(canvas, x + s * 12, y + s * 7, s * (kCourtWidth + 2), s * (kCourtHeight + 2), s, Black);
        drawCourt(canvas, x + s * 13, y + s * 8, suit, rank, s);
    }
}

void drawBack(Canvas &canvas, int x, int y, int scale)
{
    const int s = scale;
    canvas.fillRect(x, y, s * kCellWidth, s * kCellHeight, White);
    frame(canvas, x, y, s * kCardWidth, s * kCardHeight, s, Black);
    // Inside a white margin: a navy line, a blue band, a white line, and a
    // field of navy and blue diamonds in an aqua lattice with a white dot
    // in every blue diamond. Everything is measured from the card's centre,
    // so the back looks the same either way up.
    const int period = 10 * s;
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    frame(canvas, x + s * 4, y + s * 4, s * (kCardWidth - 8), s * (kCardHeight - 8), s, Navy);
    canvas.fillRect(x + s * 5, y + s * 5, s * (kCardWidth - 10), s * (kCardHeight - 10), Blue);
    frame(canvas, x + s * 6, y + s * 6, s * (kCardWidth - 12), s * (kCardHeight - 12), s, White);
    // Sum and difference of the centre's coordinates (half-pixels at even
    // scales, where the centre falls between pixels).
    const int centreSum = (turnX(s) + turnY(s)) / 2;
    const int centreDifference = (turnX(s) - turnY(s)) / 2;
    for (int py = s * 7; py < s * (kCardHeight - 7); ++py) {
        for (int px = s * 7; px < s * (kCardWidth - 7); ++px) {
            const int u = px + py - centreSum + period / 2;
            const int v = px - py - centreDifference + period / 2;
            const int a = mod(u, period), b = mod(v, period);
            const int fromLine = std::min(std::min(a, period - a), std::min(b, period - b));
            std::uint8_t c;
            if (fromLine <= (s - 1) / 2)
                c = Aqua;
            else if (mod(floorDiv(u, period) + floorDiv(v, period), 2) != 0)
                c = Navy;
            else if (std::abs(a - period / 2) + std::abs(b - period / 2) <= s - 1)
                c = White;
            else
                c = Blue;
            canvas.set(x + px, y + py, c);
        }
    }
}

QImage renderSheet(int scale)
{
    const int w = scale * kCellWidth, h = scale * kCellHeight;
    Canvas canvas(kColumns * w, kRows * h, White);
    const std::array<Suit, 4> suits = {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
    for (int row = 0; row < 4; ++row)
        for (int rank = 1; rank <= 13; ++rank)
            drawFace(canvas, (rank - 1) * w, row * h, suits[std::size_t(row)], rank, scale);
    drawBack(canvas, BackColumn * w, BackRow * h, scale);
    canvas.fillRect((BackColumn + 1) * w, BackRow * h, w, h, Green);
    // The rest of the last row stays plain white.

    QList<QRgb> table(kPalette.begin(), kPalette.end());
    return canvas.toImage(table);
}

} // namespace cardart
