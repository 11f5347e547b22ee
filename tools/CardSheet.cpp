#include "CardSheet.h"

#include "CourtArt.h"
#include "Glyphs.h"

#include <array>
#include <vector>

namespace cardart {

namespace {

// The card is symmetric under a half turn about its centre pixel (35, 47):
// (x, y) on the card maps to (70 - x, 94 - y).
constexpr int kTurnX = kCardWidth - 1;
constexpr int kTurnY = kCardHeight - 1;

// Stamps `mask` with its top-left at (mx, my) on the card and again turned
// upside down in the opposite corner.
void stampTwice(Canvas &canvas, int x, int y, const Mask &mask, int mx, int my, std::uint8_t c)
{
    stamp(canvas, mask, x + mx, y + my, c);
    stamp(canvas, mask.rotated180(), x + kTurnX - mx - mask.width() + 1, y + kTurnY - my - mask.height() + 1, c);
}

void drawIndex(Canvas &canvas, int x, int y, Suit suit, int rank, std::uint8_t ink)
{
    // Rank and suit sign are centred on card column 6.
    const Mask glyph = rankGlyph(rank);
    stampTwice(canvas, x, y, glyph, 6 - (glyph.width() - 1) / 2, 3, ink);
    const Mask sign = cornerSuit(suit);
    stampTwice(canvas, x, y, sign, 6 - (sign.width() - 1) / 2, 14, ink);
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

void drawPips(Canvas &canvas, int x, int y, Suit suit, int rank, std::uint8_t ink)
{
    const Mask upright = smallPip(suit);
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
        stamp(canvas, mask, x + cx - kPipWidth / 2, y + cy - kPipHeight / 2, ink);
    }
}

void drawAce(Canvas &canvas, int x, int y, Suit suit, std::uint8_t ink)
{
    // One large pip in the middle; odd sizes keep it centred on (35, 47).
    struct Size {
        int w, h;
    };
    static const std::array<Size, 4> sizes = {{{35, 39}, {33, 41}, {35, 35}, {37, 43}}};
    const Size size = sizes[std::size_t(suit)];
    const Mask big = pipMask(suit, size.w, size.h);
    stamp(canvas, big, x + 35 - size.w / 2, y + 47 - size.h / 2, ink);
}

} // namespace

void drawFace(Canvas &canvas, int x, int y, Suit suit, int rank)
{
    canvas.fillRect(x, y, kCellWidth, kCellHeight, White);
    canvas.frameRect(x, y, kCardWidth, kCardHeight, Black);
    const std::uint8_t ink = isRed(suit) ? Red : Black;
    drawIndex(canvas, x, y, suit, rank, ink);
    if (rank == 1) {
        drawAce(canvas, x, y, suit, ink);
    } else if (rank <= 10) {
        drawPips(canvas, x, y, suit, rank, ink);
    } else {
        // Framed picture from column 12 to 58 and row 7 to 87.
        canvas.frameRect(x + 12, y + 7, kCourtWidth + 2, kCourtHeight + 2, Black);
        drawCourt(canvas, x + 13, y + 8, suit, rank);
    }
}

void drawBack(Canvas &canvas, int x, int y)
{
    canvas.fillRect(x, y, kCellWidth, kCellHeight, White);
    canvas.frameRect(x, y, kCardWidth, kCardHeight, Black);
    // Inside a white margin: a navy line, a blue band, a white line, and a
    // field of navy and blue diamonds in an aqua lattice with a white dot
    // in every blue diamond. Everything is measured from the centre pixel
    // (35, 47), so the back looks the same either way up.
    constexpr int period = 10;
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    canvas.frameRect(x + 4, y + 4, kCardWidth - 8, kCardHeight - 8, Navy);
    canvas.fillRect(x + 5, y + 5, kCardWidth - 10, kCardHeight - 10, Blue);
    canvas.frameRect(x + 6, y + 6, kCardWidth - 12, kCardHeight - 12, White);
    for (int py = 7; py <= kTurnY - 7; ++py) {
        for (int px = 7; px <= kTurnX - 7; ++px) {
            const int u = px - 35 + py - 47 + period / 2;
            const int v = px - 35 - (py - 47) + period / 2;
            const int a = mod(u, period), b = mod(v, period);
            std::uint8_t c;
            if (a == 0 || b == 0)
                c = Aqua;
            else if (mod(floorDiv(u, period) + floorDiv(v, period), 2) != 0)
                c = Navy;
            else if (a == period / 2 && b == period / 2)
                c = White;
            else
                c = Blue;
            canvas.set(x + px, y + py, c);
        }
    }
}

QImage renderSheet()
{
    Canvas canvas(kColumns * kCellWidth, kRows * kCellHeight, White);
    const std::array<Suit, 4> suits = {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
    for (int row = 0; row < 4; ++row)
        for (int rank = 1; rank <= 13; ++rank)
            drawFace(canvas, (rank - 1) * kCellWidth, row * kCellHeight, suits[std::size_t(row)], rank);
    drawBack(canvas, 0, 4 * kCellHeight);
    canvas.fillRect(kCellWidth, 4 * kCellHeight, kCellWidth, kCellHeight, Green);
    // Columns 2..12 of the last row stay plain white.

    QList<QRgb> table(kPalette.begin(), kPalette.end());
    return canvas.toImage(table);
}

} // namespace cardart
