/*
 * Builds the masks for rank characters and suit signs. At scale 1 the functions return bitmaps
 * typed in as rows of text; at larger scales they fill vector outlines through renderMask, with
 * the exception of the corner suit at scale 2, which has its own finer bitmap. The bitmap is
 * fetched at larger scales too, because its width and height set the size of the result. Ranks are
 * centre lines that a stroker thickens, while suits are closed outlines in a unit square that
 * fillSuitShape stretches into a box. Bitmap and outline of one sign must therefore be changed
 * together, or the scales drift apart.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <array>

namespace cardart {

namespace {

// All the glyphs are 9 rows tall and 7 columns wide, but the ten has 10 columns. rankGlyph takes
// its canvas size from here, so a changed width also changes the room the strokes get at larger
// scales.
Mask pixelRankGlyph(int rank)
{
    switch (rank) {
    case 1:
        return maskFromRows({
            "..###..",
            ".##.##.",
            "##...##",
            "##...##",
            "##...##",
            "#######",
            "##...##",
            "##...##",
            "##...##",
        });
    case 2:
        return maskFromRows({
            ".#####.",
            "##...##",
            ".....##",
            "....##.",
            "..###..",
            ".##....",
            "##.....",
            "##.....",
            "#######",
        });
    case 3:
        return maskFromRows({
            ".#####.",
            "##...##",
            ".....##",
            ".....##",
            "..####.",
            ".....##",
            ".....##",
            "##...##",
            ".#####.",
        });
    case 4:
        return maskFromRows({
            "....##.",
            "...###.",
            "..####.",
            ".##.##.",
            "##..##.",
            "#######",
            "....##.",
            "....##.",
            "....##.",
        });
    case 5:
        return maskFromRows({
            "#######",
            "##.....",
            "##.....",
            "######.",
            ".....##",
            ".....##",
            ".....##",
            "##...##",
            ".#####.",
        });
    case 6:
        return maskFromRows({
            "..####.",
            ".##....",
            "##.....",
            "######.",
            "##...##",
            "##...##",
            "##...##",
            "##...##",
            ".#####.",
        });
    case 7:
        return maskFromRows({
            "#######",
            ".....##",
            "....##.",
            "....##.",
            "...##..",
            "...##..",
            "..##...",
            "..##...",
            "..##...",
        });
    case 8:
        return maskFromRows({
            ".#####.",
            "##...##",
            "##...##",
            "##...##",
            ".#####.",
            "##...##",
            "##...##",
            "##...##",
            ".#####.",
        });
    case 9:
        return maskFromRows({
            ".#####.",
            "##...##",
            "##...##",
            "##...##",
            ".######",
            ".....##",
            ".....##",
            "....##.",
            ".####..",
        });
    case 10:
        return maskFromRows({
            ".##..####.",
            "###.##..##",
            ".##.##..##",
            ".##.##..##",
            ".##.##..##",
            ".##.##..##",
            ".##.##..##",
            ".##.##..##",
            ".##..####.",
        });
    case 11:
        return maskFromRows({
            "..#####",
            ".....##",
            ".....##",
            ".....##",
            ".....##",
            ".....##",
            "##...##",
            "##...##",
            ".#####.",
        });
    case 12:
        return maskFromRows({
            ".#####.",
            "##...##",
            "##...##",
            "##...##",
            "##...##",
            "##.#.##",
            "##..##.",
            ".####.#",
            ".....##",
        });
    // The king's glyph also serves any rank outside 1 to 12; glyphStrokes has the same fallback,
    // so both scales agree.
    default:
        return maskFromRows({
            "##...##",
            "##..##.",
            "##.##..",
            "####...",
            "###....",
            "####...",
            "##.##..",
            "##..##.",
            "##...##",
        });
    }
}

// The corner's suit sign stands beside the rank, small enough that both show
// in the strip a covered card leaves free in a tableau fan and that it keeps
// clear of a court picture's frame. Spades come to a point and clubs are
// round on top; hearts are cleft and diamonds pointed at both ends.
Mask pixelCornerSuit(Suit suit)
{
    switch (suit) {
    case Suit::Clubs:
        return maskFromRows({
            ".###.",
            "#####",
            "#####",
            "..#..",
        });
    case Suit::Diamonds:
        return maskFromRows({
            "..#..",
            ".###.",
            ".###.",
            "..#..",
        });
    case Suit::Hearts:
        return maskFromRows({
            "##.##",
            "#####",
            ".###.",
            "..#..",
        });
    case Suit::Spades:
        return maskFromRows({
            "..#..",
            ".###.",
            "#####",
            "..#..",
        });
    }
    // Reached only with a value that is none of the four enumerators, since each of them returns
    // above.
    return {};
}

// The corner's suit sign on the twice-as-fine sheet. Its outline would blur
// into a cross at ten pixels, so it is drawn pixel by pixel too.
Mask fineCornerSuit(Suit suit)
{
    // Each bitmap is 10 x 8, exactly twice the 5 x 4 of pixelCornerSuit, so the sign takes up the
    // same table pixels at either scale.
    switch (suit) {
    case Suit::Clubs:
        return maskFromRows({
            "....##....",
            "...####...",
            ".##.##.##.",
            "##########",
            "##########",
            ".##.##.##.",
            "....##....",
            "...####...",
        });
    case Suit::Diamonds:
        return maskFromRows({
            "....##....",
            "...####...",
            "..######..",
            ".########.",
            ".########.",
            "..######..",
            "...####...",
            "....##....",
        });
    case Suit::Hearts:
        return maskFromRows({
            ".###..###.",
            "##########",
            "##########",
            "##########",
            ".########.",
            "..######..",
            "...####...",
            "....##....",
        });
    case Suit::Spades:
        return maskFromRows({
            "....##....",
            "...####...",
            "..######..",
            ".########.",
            "##########",
            ".##.##.##.",
            "....##....",
            "...####...",
        });
    }
    return {};
}

// Each bitmap is 13 x 15, but the ink differs: the diamond leaves columns 0 and 12 empty and the
// heart rows 0 and 14. The ink boxes in smallPip repeat these margins and must follow any change
// here.
Mask pixelSmallPip(Suit suit)
{
    switch (suit) {
    case Suit::Clubs:
        return maskFromRows({
            "....#####....",
            "...#######...",
            "...#######...",
            "...#######...",
            "...#######...",
            ".##.#####.##.",
            "#############",
            "#############",
            "#############",
            "#############",
            ".#####.#####.",
            "..###.#.###..",
            "......#......",
            ".....###.....",
            "...#######...",
        });
    case Suit::Diamonds:
        return maskFromRows({
            "......#......",
            ".....###.....",
            ".....###.....",
            "....#####....",
            "....#####....",
            "...#######...",
            "..#########..",
            ".###########.",
            "..#########..",
            "...#######...",
            "....#####....",
            "....#####....",
            ".....###.....",
            ".....###.....",
            "......#......",
        });
    case Suit::Hearts:
        return maskFromRows({
            ".............",
            "..###...###..",
            ".#####.#####.",
            "#############",
            "#############",
            "#############",
            "#############",
            ".###########.",
            ".###########.",
            "..#########..",
            "...#######...",
            "....#####....",
            ".....###.....",
            "......#......",
            ".............",
        });
    case Suit::Spades:
        return maskFromRows({
            "......#......",
            ".....###.....",
            "....#####....",
            "...#######...",
            "..#########..",
            ".###########.",
            "#############",
            "#############",
            "#############",
            "#############",
            ".#####.#####.",
            "..###.#.###..",
            "......#......",
            ".....###.....",
            "...#######...",
        });
    }
    return {};
}

// The rank glyphs as strokes on their 7 x 9 (10 x 9) pixel grid, along the
// middle of the two-pixel strokes of the pixel-drawn glyphs.
QPainterPath glyphStrokes(int rank)
{
    // These lines lie half a pen width (0.9 of 1.8) inside the 7 x 9 grid, so that strokes along
    // them end flush with its edge. At scale 2 the left stroke runs from 0 to 3.6 device pixels;
    // the fourth pixel is covered by 0.6, passes renderMask's half-coverage test, and the stroke
    // comes out four pixels wide, the same as two table pixels.
    constexpr double L = 0.9, R = 6.1, T = 0.9, B = 8.1;  // the outer stroke lines
    QPainterPath p;
    switch (rank) {
    case 1:
        p.moveTo(L, B);
        p.lineTo(L, 3.5);
        // Qt measures arc angles anticlockwise from three o'clock, so a negative sweep runs
        // clockwise. This one goes from the left over the top to the right. The square is 5.2
        // high, which puts its middle at 0.9 + 2.6 = 3.5, just where the left leg ends, so the arc
        // joins without a kink.
        p.arcTo(QRectF(L, T, R - L, R - L), 180, -180);
        p.lineTo(R, B);
        p.moveTo(L, 5.5);
        p.lineTo(R, 5.5);
        break;
    case 2:
        p.moveTo(L, 2.6);
        // The arc ends at 165 - 195 = -30 degrees, on the lower right of the bowl, from where the
        // cubic sweeps down to the left end of the base.
        p.arcTo(QRectF(L, T, R - L, 4.0), 165, -195);
        p.cubicTo(5.0, 5.0, L, 6.4, L, B);
        p.lineTo(R + 0.2, B);
        break;
    case 3:
        p.moveTo(L, 2.2);
        // Sweeping 160 - 250 = -90 degrees ends this bowl at its lowest point, y = 4.6. The lower
        // bowl starts at its own top, y = 4.55, so the two meet at the waist.
        p.arcTo(QRectF(L, T, R - L, 3.7), 160, -250);
        p.arcTo(QRectF(L, 4.6 - 0.05, R - L, B - 4.55), 90, -250);
        break;
    case 4:
        p.moveTo(5.0, B);
        p.lineTo(5.0, T);
        p.lineTo(L, 5.5);
        p.lineTo(R + 0.2, 5.5);
        break;
    case 5:
        p.moveTo(R, T);
        p.lineTo(L, T);
        p.lineTo(L, 3.7);
        p.lineTo(3.5, 3.7);
        // Starts at the top middle of the bowl, (3.5, 3.7), where the short bar has just ended,
        // and runs clockwise to the lower left.
        p.arcTo(QRectF(L, 3.7, R - L, B - 3.7), 90, -250);
        break;
    case 6:
    case 9: {
        p.moveTo(5.6, T);
        p.quadTo(L, T, L, 5.0);
        p.addEllipse(QRectF(L, 3.8, R - L, B - 3.8));
        // The nine is the six turned by half a turn within the 7 x 9 box: (x, y) goes to (7 - x, 9
        // - y), so the tip at (5.6, 0.9) lands at (1.4, 8.1).
        if (rank == 9)
            p = QTransform(-1, 0, 0, -1, 7, 9).map(p);
        break;
    }
    case 7:
        p.moveTo(L - 0.2, T);
        p.lineTo(R, T);
        p.quadTo(3.2, 4.0, 3.0, B + 0.2);
        break;
    case 8:
        // The upper ring ends at y = 0.9 + 3.7 = 4.6, where the lower one begins, so their strokes
        // share the waist. It is 0.7 narrower than the lower ring.
        p.addEllipse(QRectF(L + 0.35, T, R - L - 0.7, 3.7));
        p.addEllipse(QRectF(L, 4.6, R - L, B - 4.6));
        break;
    case 10:
        p.moveTo(0.4, 2.0);
        p.lineTo(2.0, T - 0.2);
        p.lineTo(2.0, B + 0.2);
        // With half the pen added on each side, the zero spans x = 4 to 10, the last six columns
        // of the ten's wider grid.
        p.addEllipse(QRectF(4.9, T, 4.2, B - T));
        break;
    case 11:
        p.moveTo(2.0, T);
        p.lineTo(R, T);
        p.lineTo(R, 6.0);
        // The ellipse's middle is at 3.9 + 2.1 = 6.0, the height at which the stem ends, so the
        // hook continues straight out of it.
        p.arcTo(QRectF(L, 3.9, R - L, B - 3.9), 0, -180);
        break;
    case 12:
        p.addEllipse(QRectF(L, T, R - L, 6.8));
        p.moveTo(3.9, 5.6);
        p.lineTo(R + 0.2, B + 0.2);
        break;
    default:
        // Flat caps stop a stroke exactly at its end point, so the ends are pushed out by 0.2. At
        // scale 2 the top is then at 1.4 instead of 1.8, which covers the second pixel row by 0.6
        // instead of 0.2 and so inks it.
        p.moveTo(L, T - 0.2);
        p.lineTo(L, B + 0.2);
        p.moveTo(R, T - 0.2);
        p.lineTo(L + 0.2, 5.2);
        p.moveTo(2.6, 3.9);
        p.lineTo(R, B + 0.2);
        break;
    }
    return p;
}

// Heart with its point down, in the unit square.
QPainterPath unitHeart()
{
    QPainterPath p;
    p.moveTo(0.5, 1.0);
    p.cubicTo(0.40, 0.84, 0.0, 0.60, 0.0, 0.28);
    // The lobes are circles of radius 0.26 about (0.26, 0.28) and (0.74, 0.28). Stopping at 22.6
    // degrees above the horizontal brings the left one to x = 0.26 + 0.24 = 0.5, the cleft at
    // about y = 0.18, where the right one starts. Changing a circle means working out the angle
    // anew.
    p.arcTo(QRectF(0.0, 0.02, 0.52, 0.52), 180.0, -157.4);
    p.arcTo(QRectF(0.48, 0.02, 0.52, 0.52), 157.4, -157.4);
    p.cubicTo(1.0, 0.60, 0.60, 0.84, 0.5, 1.0);
    p.closeSubpath();
    return p;
}

// Flared stem shared by clubs and spades, from y = top to the bottom edge.
QPainterPath unitStem(double top)
{
    // The tip has no width, so top must lie inside the body above it for the stem to look
    // attached.
    QPainterPath p;
    p.moveTo(0.5, top);
    p.quadTo(0.53, 0.88, 0.70, 1.0);
    p.lineTo(0.30, 1.0);
    p.quadTo(0.47, 0.88, 0.5, top);
    p.closeSubpath();
    return p;
}

// The control points lie inside the straight lines between the corners, which gives the sides a
// slight inward curve. The shape uses the full height but leaves 0.08 of the width free on either
// side.
QPainterPath unitDiamond()
{
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.quadTo(0.66, 0.30, 0.92, 0.5);
    p.quadTo(0.66, 0.70, 0.5, 1.0);
    p.quadTo(0.34, 0.70, 0.08, 0.5);
    p.quadTo(0.34, 0.30, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

} // namespace

// Sets neither pen nor brush: the caller needs to have switched the pen off, as renderMask does,
// or the parts get outlined as well.
void fillSuitShape(QPainter &painter, Suit suit, const QRectF &box)
{
    // Qt applies the later call first, so a unit point is scaled and then moved: (0.5, 1) becomes
    // the middle of the box's bottom edge.
    QTransform toBox;
    toBox.translate(box.x(), box.y());
    toBox.scale(box.width(), box.height());
    // Every part is painted by its own call. Gathered in one path, overlapping parts would cancel
    // out under the path's default odd-even rule.
    auto fill = [&](const QPainterPath &unitPath) { painter.drawPath(toBox.map(unitPath)); };

    switch (suit) {
    case Suit::Hearts:
        fill(unitHeart());
        break;
    case Suit::Diamonds:
        fill(unitDiamond());
        break;
    case Suit::Spades: {
        // An upturned heart squeezed into the top four fifths, on a stem.
        QTransform flip(1, 0, 0, -0.80, 0, 0.80);
        // y becomes 0.8 - 0.8y: the heart's point moves to the top edge and its cleft from 0.18 to
        // about 0.66. The stem starts at 0.55, above that cleft, so no gap shows between the two.
        fill(flip.map(unitHeart()));
        fill(unitStem(0.55));
        break;
    }
    case Suit::Clubs: {
        // Three round leaves just touching, joined in the middle.
        const double r = 0.225;
        for (const QPointF &centre : {QPointF(0.5, 0.235), QPointF(0.235, 0.585), QPointF(0.765, 0.585)}) {
            QPainterPath leaf;
            leaf.addEllipse(centre, r, r);
            fill(leaf);
        }
        // The lower leaves leave a gap from x = 0.46 to 0.54 at their middles; the triangle closes
        // it and also covers the stem's tip at y = 0.5.
        QPainterPath middle;
        middle.addPolygon(QPolygonF({QPointF(0.5, 0.32), QPointF(0.36, 0.6), QPointF(0.64, 0.6)}));
        fill(middle);
        fill(unitStem(0.5));
        break;
    }
    }
}

// Here width and height are pixels of the mask itself, with no scale, and the outline is used at
// every size. The shape's box is the whole mask.
Mask pipMask(Suit suit, int width, int height)
{
    return renderMask(
        width, height, [&](QPainter &p) { fillSuitShape(p, suit, QRectF(0, 0, width, height)); }, true);
}

Mask rankGlyph(int rank, int scale)
{
    const Mask pixels = pixelRankGlyph(rank);
    if (scale == 1)
        return pixels;
    // renderMask paints without a pen, so the centre lines are first turned into an outline that
    // can be filled. This happens in grid units; the painter's scaling enlarges the stroke's
    // thickness along with its shape.
    QPainterPathStroker pen;
    pen.setWidth(1.8);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QPainterPath outline = pen.createStroke(glyphStrokes(rank));
    return renderMask(
        scale * pixels.width(), scale * pixels.height(),
        [&](QPainter &p) {
            p.scale(scale, scale);
            p.drawPath(outline);
        },
        false);
}

// Mirroring averages each pixel with its partner across the mask's middle, so ink has to be
// centred horizontally; an off-centre box would be blurred with its own reflection. The diamond's
// box, from 1 to 12 in a width of 13, meets this.
Mask suitSign(Suit suit, const Mask &pixels, const QRectF &ink, int scale)
{
    if (scale == 1)
        return pixels;
    return renderMask(
        scale * pixels.width(), scale * pixels.height(),
        [&](QPainter &p) {
            p.scale(scale, scale);
            fillSuitShape(p, suit, ink);
        },
        true);
}

Mask cornerSuit(Suit suit, int scale)
{
    if (scale == 2)
        return fineCornerSuit(suit);
    // Here the outline fills the whole 5 x 4 box, since every corner bitmap reaches all four
    // edges.
    return suitSign(suit, pixelCornerSuit(suit), QRectF(0, 0, 5, 4), scale);
}

Mask smallPip(Suit suit, int scale)
{
    // Indexed by the numeric value of Suit, so the order must stay clubs, diamonds, hearts,
    // spades.
    static const std::array<QRectF, 4> ink = {{{0, 0, 13, 15}, {1, 0, 11, 15}, {0, 1, 13, 13}, {0, 0, 13, 15}}};
    return suitSign(suit, pixelSmallPip(suit), ink[std::size_t(suit)], scale);
}

} // namespace cardart
