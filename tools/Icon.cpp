#include "Icon.h"

#include "Palette.h"
#include "Raster.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace cardart {

namespace {

constexpr std::uint8_t kClear = 16;  // canvas value for a transparent pixel

} // namespace

QImage renderIcon()
{
    const int n = kIconSize;
    const double c = n / 2.0;  // the picture is symmetric about x = 16
    Canvas canvas(n, n, kClear);

    auto disc = [&](double radius) {
        return renderMask(n, n, [&](QPainter &p) { p.drawEllipse(QPointF(c, c), radius, radius); }, true);
    };
    stamp(canvas, disc(c), 0, 0, Olive);
    stamp(canvas, disc(c - 1.2), 0, 0, Yellow);

    const Mask face = renderMask(
        n, n,
        [&](QPainter &p) {
            // Brows: short arched bars above each eye.
            for (double side : {-1.0, 1.0}) {
                QPainterPath brow;
                const double x0 = c + side * 2.5, x1 = c + side * 9.5;
                brow.moveTo(x0, 8.6);
                brow.quadTo((x0 + x1) / 2, 4.0, x1, 8.6);
                brow.lineTo(x1, 10.6);
                brow.quadTo((x0 + x1) / 2, 6.6, x0, 10.6);
                brow.closeSubpath();
                p.drawPath(brow);
                // Oval eyes.
                p.drawEllipse(QPointF(c + side * 5.5, 14.2), 2.0, 3.0);
            }
            // Nose: a small rounded wedge.
            QPainterPath nose;
            nose.moveTo(c - 0.9, 17.0);
            nose.lineTo(c + 0.9, 17.0);
            nose.lineTo(c + 2.0, 20.0);
            nose.quadTo(c, 20.8, c - 2.0, 20.0);
            nose.closeSubpath();
            p.drawPath(nose);
            // Open mouth: flat on top, round below.
            QPainterPath mouth;
            mouth.moveTo(c - 6.5, 22.4);
            mouth.lineTo(c + 6.5, 22.4);
            mouth.cubicTo(c + 6.5, 28.4, c - 6.5, 28.4, c - 6.5, 22.4);
            mouth.closeSubpath();
            p.drawPath(mouth);
        },
        true);
    stamp(canvas, face, 0, 0, Navy);

    // Colour table: transparent first, then the palette colours used, in
    // palette order, so the file is the same on every run.
    std::array<int, 17> remap;
    remap.fill(-1);
    QList<QRgb> table = {qRgba(0, 0, 0, 0)};
    remap[kClear] = 0;
    for (int entry = 0; entry < 16; ++entry) {
        bool used = false;
        for (int y = 0; y < n && !used; ++y)
            for (int x = 0; x < n && !used; ++x)
                used = canvas.at(x, y) == entry;
        if (used) {
            remap[std::size_t(entry)] = int(table.size());
            table.append(kPalette[std::size_t(entry)]);
        }
    }
    Canvas packed(n, n, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            packed.set(x, y, std::uint8_t(remap[canvas.at(x, y)]));
    return packed.toImage(table);
}

} // namespace cardart
