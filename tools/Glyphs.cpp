#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace cardart {

Mask rankGlyph(int rank)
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

Mask cornerSuit(Suit suit)
{
    switch (suit) {
    case Suit::Clubs:
        return maskFromRows({
            "..###..",
            ".#####.",
            "..###..",
            "##.#.##",
            "#######",
            "##.#.##",
            "...#...",
            "..###..",
        });
    case Suit::Diamonds:
        return maskFromRows({
            "...#...",
            "..###..",
            ".#####.",
            "#######",
            ".#####.",
            "..###..",
            "...#...",
            ".......",
        });
    case Suit::Hearts:
        return maskFromRows({
            ".##.##.",
            "#######",
            "#######",
            "#######",
            ".#####.",
            "..###..",
            "...#...",
            ".......",
        });
    case Suit::Spades:
        return maskFromRows({
            "...#...",
            "..###..",
            ".#####.",
            "#######",
            "#######",
            ".#.#.#.",
            "...#...",
            "..###..",
        });
    }
    return {};
}

Mask smallPip(Suit suit)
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

namespace {

// Heart with its point down, in the unit square.
QPainterPath unitHeart()
{
    QPainterPath p;
    p.moveTo(0.5, 1.0);
    p.cubicTo(0.40, 0.84, 0.0, 0.60, 0.0, 0.28);
    p.arcTo(QRectF(0.0, 0.02, 0.52, 0.52), 180.0, -157.4);
    p.arcTo(QRectF(0.48, 0.02, 0.52, 0.52), 157.4, -157.4);
    p.cubicTo(1.0, 0.60, 0.60, 0.84, 0.5, 1.0);
    p.closeSubpath();
    return p;
}

// Flared stem shared by clubs and spades, from y = top to the bottom edge.
QPainterPath unitStem(double top)
{
    QPainterPath p;
    p.moveTo(0.5, top);
    p.quadTo(0.53, 0.88, 0.70, 1.0);
    p.lineTo(0.30, 1.0);
    p.quadTo(0.47, 0.88, 0.5, top);
    p.closeSubpath();
    return p;
}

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

void fillSuitShape(QPainter &painter, Suit suit, const QRectF &box)
{
    QTransform toBox;
    toBox.translate(box.x(), box.y());
    toBox.scale(box.width(), box.height());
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
        QPainterPath middle;
        middle.addPolygon(QPolygonF({QPointF(0.5, 0.32), QPointF(0.36, 0.6), QPointF(0.64, 0.6)}));
        fill(middle);
        fill(unitStem(0.5));
        break;
    }
    }
}

Mask pipMask(Suit suit, int width, int height)
{
    return renderMask(
        width, height, [&](QPainter &p) { fillSuitShape(p, suit, QRectF(0, 0, width, height)); }, true);
}

} // namespace cardart
