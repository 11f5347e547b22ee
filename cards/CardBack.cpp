#include "cards/CardBack.h"
#include "cards/SheetLayout.h"
#include "platform/Image.h"

#include <QtMath>

#include <algorithm>

namespace {

// The back's parts in the cell's layout pixels, as the sheets draw them: the
// card's outline, a white margin, a navy line, a blue band, a white line,
// and the field of diamonds in a lattice of lines ten pixels apart, placed
// from the card's centre so that the back looks the same either way up.
constexpr int CardRight = CardWidth - 1, CardBottom = CardHeight - 1;  // the card, without the cell's last line
constexpr int FieldEdge = 7;
constexpr int Period = 10;
// The lattice's lines, in pixel centres: x + y = 8 and x - y = 3, modulo
// the period; a diamond's index counts from x + y = 78 and x - y = -17.
constexpr int SumLine = 8, DifferenceLine = 3, SumBase = 78, DifferenceBase = -17;

int FloorDiv(qreal v, int by)
{
    return qFloor(v / by);
}

}  // namespace

void DrawBackCell(QImage& fine, const QImage& plain)
{
    const qreal r = fine.devicePixelRatio();
    const QPoint cell(BackColumn * CardWidth, BackRow * CardHeight);
    auto colour = [&](int x, int y) { return plain.pixel(cell.x() + x, cell.y() + y); };
    const QRgb black = colour(0, 0), navy = colour(4, 4), blue = colour(5, 5), white = colour(6, 6),
               aqua = colour(FieldEdge, SumLine - 1 - FieldEdge + 2 * Period);  // on a line: x + y + 1 = 28
    auto fill = [&](const QRect& layout, QRgb c) {
        const QRect d = DeviceRect(layout.translated(cell), r).intersected(fine.rect());
        for (int y = d.top(); y <= d.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(fine.scanLine(y)) + d.left(), d.width(), c);
    };
    // A line one layout pixel wide around a rectangle, each side at least
    // one device pixel.
    auto frame = [&](const QRect& outer, QRgb c) {
        fill(outer, c);
        fill(outer.adjusted(1, 1, -1, -1), white);
    };
    fill(QRect(0, 0, CardWidth, CardHeight), white);
    frame(QRect(0, 0, CardRight, CardBottom), black);
    frame(QRect(4, 4, CardRight - 8, CardBottom - 8), navy);
    fill(QRect(5, 5, CardRight - 10, CardBottom - 10), blue);
    frame(QRect(6, 6, CardRight - 12, CardBottom - 12), white);

    // The field, pixel by pixel in device pixels: a lattice line is the one
    // staircase of device pixels nearest to it, so every line is one pixel
    // wide (wider only from three device pixels a layout pixel on), and each
    // blue diamond's dot is the one device pixel at its centre.
    const QRect field = DeviceRect(QRect(cell + QPoint(FieldEdge, FieldEdge),
                                         QSize(CardRight - 2 * FieldEdge, CardBottom - 2 * FieldEdge)),
                                   r);
    const int sumOffset = cell.x() + cell.y(), differenceOffset = cell.x() - cell.y();
    const int halfWidth = qFloor((r - 1) / 2);
    // Whether a sum (or difference) of a device pixel's centre lies on the
    // lattice line nearest to it.
    auto onLine = [&](int device, int line, int offset) {
        const int k = qRound((device / r - offset - line) / Period);
        return qAbs(device - qFloor(r * (offset + line + Period * k) + 0.5)) <= halfWidth;
    };
    for (int y = field.top(); y <= field.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(fine.scanLine(y));
        for (int x = field.left(); x <= field.right(); ++x) {
            // Sum and difference of the device pixel's centre, in device pixels.
            const int sum = x + y + 1, difference = x - y;
            if (onLine(sum, SumLine, sumOffset) || onLine(difference, DifferenceLine, differenceOffset)) {
                row[x] = aqua;
                continue;
            }
            const int i = FloorDiv(sum / r - sumOffset - SumBase, Period);
            const int j = FloorDiv(difference / r - differenceOffset - DifferenceBase, Period);
            if ((i + j) % 2 != 0) {
                row[x] = navy;
                continue;
            }
            // The diamond's centre pixel, in the cell's layout pixels.
            const qreal cx = cell.x() + 35.5 + Period / 2 * (i + j), cy = cell.y() + 47.5 + Period / 2 * (i - j);
            const bool dot = r < 2 ? x == qFloor(cx * r) && y == qFloor(cy * r)
                                   : qAbs(x + 0.5 - cx * r) + qAbs(y + 0.5 - cy * r) <= r - 1;
            row[x] = dot ? white : blue;
        }
    }
}
