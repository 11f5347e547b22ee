/*
 * Draws the jack, queen and king pictures of the card sheet from character art of the upper half
 * alone. drawCourt picks the art by rank, turns its characters into colours with a legend made for
 * the suit, doubles the pixels for the fine sheet, adds the suit sign and writes the result to the
 * caller's canvas twice, the second time under a half turn. The order matters: the sign is added
 * after the doubling, since it comes at its final size, and before the copying, so that both
 * halves carry it. The art and colour tables are constant, so a picture depends on suit, rank and
 * scale alone.
 */
#include "CourtArt.h"

#include "Glyphs.h"

#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cardart {

namespace {

// Top halves of the court pictures, one character per pixel:
//   . w white   k black   y yellow   o olive   r red   s silver
//   G green     b blue    1 the suit's main colour   2 its second colour
// The figures face the viewer; the sign of the suit goes in the empty
// top-left corner.

const std::vector<const char *> kKing = {
    ".............................................",
    "..................y.....y.....y........kkk...",
    ".................kyk...kyk...kyk......kyyyk..",
    ".................kyyk.kyyyk.kyyk......kyryk..",
    ".................kyyykyyyyykyyyk......kyyyk..",
    ".................kyyyyyyyyyyyyyk.......kkk...",
    ".................kkkkkkkkkkkkkkk.......kyk...",
    ".................kyyryyybyyyryyk.......kyk...",
    ".................kkkkkkkkkkkkkkk.......kyk...",
    "..................kykwwwwwwwkyk........kyk...",
    "..................kykwwwwwwwkyk........kyk...",
    "..................kykwkkwkkwkyk........kyk...",
    "..................kykwwwwwwwkyk........kyk...",
    "..................kykwkwwwkwkyk........kyk...",
    "..................kykwwwkwwwkyk........kyk...",
    "...............kkkkykwwkkkwwkykkkk.....kyk...",
    ".............kkwwkkykwkkkkkwkykkwwkk...kyk...",
    "...........kkwwwwwkyyyyyryyyyykwwwwwkk.kyk...",
    "..........kwwkwwwkkyyyyyyyyyyykkwwwkwwkkyk...",
    ".........kwwwwwwwwwkyyyyyyyyykwwwwwwwwwkyk...",
    "........kkkkkkkkkkkkkyyyyyyykkkkkkkkkkkkyk...",
    "........k2222k111111kkyyyyykk111111k222kyk...",
    ".......k22222k111111kykyyykyk111111k222kyk...",
    ".......k2y2y2k111111kyykykyyk111111k2y2kyk...",
    ".......k22222k1k1111kyyykyyyk1111k1k222kyk...",
    "......k22222k111k111kyyyyyyyk111k111k22kykk..",
    "......k2y2y2k1111k11kyryyyryk11k1111k2ykykk..",
    "......k22222k11111k1kyyyyyyyk1k11111k22kykk..",
    "......kkkkkkk111111kkyyyryyykk111111kkkkykk..",
    "......kyyyyyk1k1111kkyyyyyyykk1111k1kyykykk..",
    "......kkkkkkk11k111kkyryyyrykk111k11kkkkykk..",
    "......kwwwwwk1111k1kkyyyyyyykk1k1111kwwkykw..",
    "......kwwwwwk11111kkkyyyryyykkk11111kwwkykw..",
    "......kkkkkkk1k1111kkyyyyyyykk1111k1kkkkykk..",
    "............k11k111kkyryyyrykk111k11k..kyk...",
    "............k1111k1kkyyyyyyykk1k1111k..kyk...",
    "............k11111kkkyyyryyykkk11111k..kyk...",
    "............k1k1111kkyyyyyyykk1111k1k..kyk...",
    "............k11k111kkyryyyrykk111k11k..kyk...",
};

// As in the other two pictures, 39 rows of 45 characters make exactly the half that drawCourt
// paints, and the last row meets the black middle line. For a queen, dressOf has exchanged the
// colours behind 1 and 2: on the queen of clubs 1 is red and 2 is blue, the reverse of the king
// and jack of clubs.
const std::vector<const char *> kQueen = {
    ".............................................",
    ".............................................",
    "....................y...y...y................",
    "...................kyk.kyk.kyk...............",
    "...................kyykyyykyyk...............",
    "..................kkyyyyyyyyykk..............",
    ".................kyykkkkkkkkkyyk.............",
    "................kyyykyrybyrykyyyk............",
    "...............kyyyykkkkkkkkkyyyyk...........",
    "...............kyyyykwwwwwwwkyyyyk...........",
    "...............kyyyykwwwwwwwkyyyyk...........",
    "...............kyyyykwkkwkkwkyyyyk...........",
    "...............kyyyykwwwwwwwkyyyyk.kkk.......",
    "...............kyyyykwkwwwkwkyyyykkrrrk......",
    "...............kyyyykwwwkwwwkyyyykkryrk......",
    "...............kyyyykwwwwwwwkyyyykkrrrk......",
    "...............kyyyykwwrrrwwkyyyyk.kkk.......",
    "...............kyyyyykwwwwwkyyyyyk..G........",
    "...............kyyyyyykkkkkyyyyyyk..G........",
    "..............kkyyyyykkkkkkkyyyyykk.G........",
    "............kk2kyyyyykwwwwwkyyyyyk2kG........",
    "...........k222kyyyykkwwwwwkkyyyyk22Gk.......",
    "..........k2y2y2kyyykkyyyyykkyyyk2y2GGG......",
    ".........k222222kyyk11kyryk11kyyk222G22k.....",
    ".........k2y2y2y2kk111kkkkk111kk2y2yGy2k.....",
    "........k22222222k11kyyyyyyyk11k22GGG222k....",
    "........k2222222k111kyryryryk111k222G222k....",
    "........k222222k11111kyyyyyk11111k22G222k....",
    "........kkkkkkkk11111kryryrk11111kkkGkkkk....",
    "........kyyyyyyk111111kyyyk111111kyyGyyyk....",
    "........kkkkkkkk111111kryrk111111kkkGkkkk....",
    "..........kwwwk11111111kyk11111111kwwwk......",
    "..........kwwwk11111111kyk11111111kwwwk......",
    "...........kkkk111111111k111111111kkkk.......",
    "............k111k1111k11111k1111k111k........",
    "............k111k1111k11111k1111k111k........",
    "...........k1111k1111k11111k1111k1111k.......",
    "...........k111k11111k11111k11111k111k.......",
    "..........k1111k11111k11111k11111k1111k......",
};

// The hat comes closest of the three pictures to the suit sign: its ink reaches column 11 in rows
// 1 and 2, while the sign takes columns 1 to 9 and rows 1 to 10. Changes to the art have to keep
// that block empty.
const std::vector<const char *> kJack = {
    "............kkk........................k.....",
    "...........k111kk.....................ksk....",
    "...........k11111kk................kk.ksk....",
    "............kk111111kkkkkkkkk......ksskssk...",
    "..............kkkkkk222222222kk....ksssssk...",
    "................kk2222222222222kk..ksskssk...",
    "...............k22222222222222222k.kk.kokkk..",
    "...............kyyryyyryyyryyyryyk....kok....",
    "...............kkkkkkkkkkkkkkkkkkk....kok....",
    "..................kykwwwwwwwkyk.......kok....",
    "..................kykwwwwwwwkyk.......kok....",
    "..................kykwkkwkkwkyk.......kok....",
    "..................kykwwwwwwwkyk.......kok....",
    "..................kykwkwwwkwkyk.......kok....",
    "..................kykwwwkwwwkyk.......kok....",
    "..................kykwwwwwwwkyk.......kok....",
    "..................kykwwrrrwwkyk.......kok....",
    "..................kyykwwwwwkyyk.......kok....",
    "....................kkkkkkkkk.........kok....",
    ".............kkkkkkkkkkkkkkkkkkkkkkk..kok....",
    "...........kk2222kwwwwwwwwwwwwwk2222kkkok....",
    "..........k222222kkwwwwwwwwwwwkk222222kok....",
    ".........k2222222k1kkwwwwwwwkk1k222222kok....",
    ".........k2y22y22k11kkwwwwwkk11k22y22ykok....",
    "........k2222222k1111kkkkkkk1111k22222kok....",
    "........k22y22y2k111111yky111111k2y22ykok....",
    "........k2222222k111111yyy111111k22222kok....",
    "........k22y22y2k111111yky111111k2y22ykok....",
    "........kkkkkkkkk111111yyy111111kkkkkkkok....",
    "........kyyyyyyyk111111yky111111kyyyyykok....",
    "........kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkok....",
    "..........kwwwkkyyyyyykykykyyyyyykkwwwkokw...",
    "..........kwwwkkkkkkkkkkkkkkkkkkkkkwwwkokw...",
    "...........kkkk1111111111111111111kkkkkok....",
    "............k111k11111k111k11111k111k.kok....",
    "............k11k111111k111k111111k11k.kok....",
    "...........k111k111111k111k111111k111kkok....",
    "...........k11k1111111k111k1111111k11kkok....",
    "..........k111k1111111k111k1111111k111kok....",
};
// The suit sign beside the figure's head.
Mask courtSign(Suit suit)
{
    // All four signs use a grid of 9 x 10 with their top in the first row; the shorter ones are
    // filled up with blank rows at the bottom. A change to the inked height of a sign also needs a
    // change to its box in the two-argument courtSign.
    switch (suit) {
    case Suit::Clubs:
        return maskFromRows({
            "...###...",
            "..#####..",
            "..#####..",
            "..#####..",
            ".#######.",
            "#########",
            "#########",
            ".###.###.",
            "....#....",
            "...###...",
        });
    case Suit::Diamonds:
        return maskFromRows({
            "....#....",
            "...###...",
            "...###...",
            "..#####..",
            ".#######.",
            "..#####..",
            "...###...",
            "...###...",
            "....#....",
            ".........",
        });
    case Suit::Hearts:
        return maskFromRows({
            ".##...##.",
            "####.####",
            "#########",
            "#########",
            ".#######.",
            "..#####..",
            "...###...",
            "....#....",
            ".........",
            ".........",
        });
    case Suit::Spades:
        return maskFromRows({
            "....#....",
            "...###...",
            "..#####..",
            ".#######.",
            "#########",
            "#########",
            ".##.#.##.",
            "....#....",
            "...###...",
            ".........",
        });
    }
    // Reached only for a value that is none of the four suits; it gives every path a return value.
    return {};
}

// Main and second colour of the clothes, by suit.
struct Dress {
    // Painted wherever the art has a 1.
    Colour main;
    // Painted wherever the art has a 2.
    Colour second;
};

Dress dressOf(Suit suit, int rank)
{
    // Indexed by the numeric value of the suit, so the rows must stay in the order of the
    // enumeration.
    static const std::array<Dress, 4> dresses = {{
        {Blue, Red},   // clubs
        {Red, Teal},   // diamonds
        {Red, Blue},   // hearts
        {Teal, Red},   // spades
    }};
    // A copy, so that the exchange for a queen leaves the shared table as it is for later cards.
    Dress d = dresses[std::size_t(suit)];
    // The queens wear the two the other way round, for variety.
    if (rank == 12)
        std::swap(d.main, d.second);
    return d;
}

// The suit sign at `scale`, from the pixel-drawn sign's inked box.
Mask courtSign(Suit suit, int scale)
{
    // Left, top, width and height of each box within the 9 x 10 grid, again in suit order. The
    // heights leave out the blank rows at the bottom: the heart has two of them, so its box is 10
    // - 2 = 8 high.
    static const std::array<QRectF, 4> ink = {{{0, 0, 9, 10}, {0, 0, 9, 9}, {0, 0, 9, 8}, {0, 0, 9, 9}}};
    return suitSign(suit, courtSign(suit), ink[std::size_t(suit)], scale);
}

// Each pixel becomes a 2 x 2 block; where two neighbours on one side and the
// same colour meet at a corner, and the opposite neighbours differ, that
// corner takes their colour.
Canvas doubled(const Canvas &art)
{
    Canvas out(2 * art.width(), 2 * art.height(), White);
    // Beyond the edge a neighbour counts as having the pixel's own colour. A corner that touches
    // the edge of the art therefore keeps its colour, and nothing is read outside the canvas.
    auto at = [&](int x, int y, std::uint8_t self) { return art.contains(x, y) ? art.at(x, y) : self; };
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const std::uint8_t p = art.at(x, y);
            const std::uint8_t up = at(x, y - 1, p), down = at(x, y + 1, p);
            const std::uint8_t left = at(x - 1, y, p), right = at(x + 1, y, p);
            // A white pixel with black above and to the left, and white below and to the right,
            // gets a black top-left corner and stays white in the other three, which smooths a
            // diagonal step. In a straight line one pixel wide no two adjoining sides agree, so it
            // keeps its shape. The tests read the source art and never the output, so the order of
            // the pixels does not matter.
            out.set(2 * x, 2 * y, left == up && left != down && up != right ? up : p);
            out.set(2 * x + 1, 2 * y, up == right && up != left && right != down ? right : p);
            out.set(2 * x, 2 * y + 1, down == left && down != right && left != up ? left : p);
            out.set(2 * x + 1, 2 * y + 1, right == down && right != up && down != left ? down : p);
        }
    }
    return out;
}

} // namespace

// The point (x, y) is the top-left of the picture inside its frame, in device pixels. The whole
// area of kCourtWidth by kCourtHeight table pixels is overwritten. Ranks 11 and 12 select jack and
// queen, and any other rank gives the king, so callers must keep number cards away.
void drawCourt(Canvas &canvas, int x, int y, Suit suit, int rank, int scale)
{
    const Dress dress = dressOf(suit, rank);
    // Built anew for each picture because 1 and 2 depend on suit and rank. The dot is painted
    // white like w, not left transparent.
    const std::map<char, std::uint8_t> legend = {
        {'.', White}, {'w', White}, {'k', Black}, {'y', Yellow}, {'o', Olive}, {'r', Red},
        {'s', Silver}, {'G', Green}, {'b', Blue}, {'1', dress.main}, {'2', dress.second},
    };
    const auto &art = rank == 11 ? kJack : rank == 12 ? kQueen : kKing;

    // Paint the top half on its own canvas, then copy it upright above the
    // middle row and turned upside down below it.
    const int half = kCourtHeight / 2;
    // The height has to be odd for the halves to fit: 79 rows give 39 above, one middle row and 39
    // below. With an even height the middle line would cover a row of the turned half.
    Canvas top(kCourtWidth, half, White);
    paintArt(top, art, 0, 0, legend);
    // The scale is checked before anything is written to the caller's canvas here, so the
    // exception leaves the picture area untouched.
    if (scale == 2)
        top = doubled(top);
    else if (scale != 1)
        throw std::invalid_argument("court pictures are drawn at scale 1 or 2");
    const int s = top.width() / kCourtWidth;
    // The sign sits one table pixel in from the top and left. Its colour follows the suit and not
    // the clothes: the king of spades wears teal, but his sign is black.
    stamp(top, courtSign(suit, s), s, s, isRed(suit) ? Red : Black);
    const int width = s * kCourtWidth, height = s * kCourtHeight;
    for (int row = 0; row < s * half; ++row) {
        for (int col = 0; col < width; ++col) {
            canvas.set(x + col, y + row, top.at(col, row));
            // The same pixel under a half turn: at scale 1, column 0 of row 0 also lands in column
            // 44 of row 78.
            canvas.set(x + width - 1 - col, y + height - 1 - row, top.at(col, row));
        }
    }
    // The loop leaves these rows unwritten: row 39 at scale 1, rows 78 and 79 at scale 2.
    canvas.fillRect(x, y + s * half, width, s, Black);
}

} // namespace cardart
