#include "Icon.h"

#include "Palette.h"
#include "Raster.h"

#include <QPainterPath>
#include <QRegularExpression>

#include <array>
#include <vector>

namespace cardart {

namespace {

constexpr std::uint8_t kClear = 16;  // canvas value for a transparent pixel
constexpr double kCentre = kIconSize / 2.0;  // the picture is symmetric about x = 16
constexpr double kRim = 1.2;                 // width of the olive rim

QPainterPath disc(double radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(kCentre, kCentre), radius, radius);
    return path;
}

// The face's parts on the 32 x 32 grid, each a closed outline.
std::vector<QPainterPath> faceParts()
{
    const double c = kCentre;
    std::vector<QPainterPath> parts;
    for (double side : {-1.0, 1.0}) {
        // Brows: short arched bars above each eye.
        QPainterPath brow;
        const double x0 = c + side * 2.5, x1 = c + side * 9.5;
        brow.moveTo(x0, 8.6);
        brow.quadTo((x0 + x1) / 2, 4.0, x1, 8.6);
        brow.lineTo(x1, 10.6);
        brow.quadTo((x0 + x1) / 2, 6.6, x0, 10.6);
        brow.closeSubpath();
        parts.push_back(brow);
        // Oval eyes.
        QPainterPath eye;
        eye.addEllipse(QPointF(c + side * 5.5, 14.2), 2.0, 3.0);
        parts.push_back(eye);
    }
    // Nose: a small rounded wedge.
    QPainterPath nose;
    nose.moveTo(c - 0.9, 17.0);
    nose.lineTo(c + 0.9, 17.0);
    nose.lineTo(c + 2.0, 20.0);
    nose.quadTo(c, 20.8, c - 2.0, 20.0);
    nose.closeSubpath();
    parts.push_back(nose);
    // Open mouth: flat on top, round below.
    QPainterPath mouth;
    mouth.moveTo(c - 6.5, 22.4);
    mouth.lineTo(c + 6.5, 22.4);
    mouth.cubicTo(c + 6.5, 28.4, c - 6.5, 28.4, c - 6.5, 22.4);
    mouth.closeSubpath();
    parts.push_back(mouth);
    return parts;
}

// The whole picture, back to front: rim, disc, face.
struct Layer {
    std::vector<QPainterPath> parts;
    Colour colour;
};

std::vector<Layer> layers()
{
    return {{{disc(kCentre)}, Olive}, {{disc(kCentre - kRim)}, Yellow}, {faceParts(), Navy}};
}

QString svgNumber(double v)
{
    return QString::number(v, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString svgPath(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
        if (e.isMoveTo())
            d += (d.isEmpty() ? QStringLiteral("M") : QStringLiteral("Z M")) + point;
        else if (e.isLineTo())
            d += QStringLiteral(" L") + point;
        else if (e.isCurveTo())
            d += QStringLiteral(" C") + point;
        else
            d += QLatin1Char(' ') + point;  // the curve's further points
    }
    return d + QStringLiteral(" Z");
}

} // namespace

QImage renderIcon()
{
    const int n = kIconSize;
    Canvas canvas(n, n, kClear);
    // Each layer is kept where at least half of a pixel is covered, averaged
    // with its mirror image so the face stays exactly symmetric.
    for (const Layer &layer : layers()) {
        const std::vector<int> cover = coverage(n, n, layer.parts, 1.0, true);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (cover[std::size_t(y * n + x)] >= 128)
                    canvas.set(x, y, layer.colour);
    }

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

QImage renderSmoothIcon(int size)
{
    // Each layer's coverage (0..256) is laid over the layers beneath with
    // exact integer arithmetic: after the three layers every value is a
    // whole number of 1/2^24 steps, premultiplied by the alpha.
    constexpr std::int64_t kOne = std::int64_t(1) << 24;
    const std::size_t pixels = std::size_t(size) * std::size_t(size);
    std::vector<std::int64_t> alpha(pixels, 0);
    std::vector<std::array<std::int64_t, 3>> colour(pixels, {0, 0, 0});
    for (const Layer &layer : layers()) {
        const std::vector<int> cover = coverage(size, size, layer.parts, size / double(kIconSize), true);
        const QRgb rgb = rgbOf(layer.colour);
        const std::array<std::int64_t, 3> ink = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::int64_t c = cover[i], rest = 256 - c;
            alpha[i] = (alpha[i] * rest + kOne * c) / 256;
            for (std::size_t k = 0; k < 3; ++k)
                colour[i][k] = (colour[i][k] * rest + ink[k] * kOne * c) / 256;
        }
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < size; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
            const std::int64_t a = alpha[i];
            // Back from premultiplied, rounded to the nearest level.
            auto level = [&](std::size_t k) { return a ? int((colour[i][k] + a / 2) / a) : 0; };
            line[x] = qRgba(level(0), level(1), level(2), int((a * 255 + kOne / 2) / kOne));
        }
    }
    return image;
}

QByteArray iconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kIconSize);
    for (const Layer &layer : layers()) {
        const QString colour = QStringLiteral("#%1").arg(rgbOf(layer.colour) & 0xffffff, 6, 16, QLatin1Char('0'));
        for (const QPainterPath &part : layer.parts)
            svg += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n").arg(colour, svgPath(part));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace cardart
