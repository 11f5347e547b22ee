/*
 * Turns shapes and text art into pixels. Canvas holds one palette index per pixel and can become
 * an indexed image; masks hold on or off and are stamped onto a canvas in one colour. Vector
 * shapes take one of two routes: renderMask lets QPainter antialias them and keeps pixels at least
 * half covered, while coverage does its own scan conversion and returns counts from 0 to 256. For
 * the latter, outlines are flattened into fixed-point polygons, cut into spans on each sample row,
 * and the spans are merged and counted.
 */
#include "Raster.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace cardart {

Canvas::Canvas(int width, int height, std::uint8_t fill)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), fill)
{
}

void Canvas::fillRect(int x, int y, int w, int h, std::uint8_t c)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy, c);
}

// The line is one pixel thick and lies inside the rectangle. Both w and h should be at least 1,
// because the edges are drawn whatever the other dimension is.
void Canvas::frameRect(int x, int y, int w, int h, std::uint8_t c)
{
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

// Canvas values are copied unchanged as colour numbers, so table needs an entry for each value in
// use.
QImage Canvas::toImage(const QList<QRgb> &table) const
{
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    image.setColorTable(table);
    // Fixed resolution so the saved file never depends on the screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < m_height; ++y) {
        uchar *line = image.scanLine(y);
        // Copied row by row because QImage pads its rows to a multiple of four bytes, while the
        // canvas rows follow each other directly.
        std::memcpy(line, &m_pixels[index(0, y)], std::size_t(m_width));
    }
    return image;
}

Mask Mask::rotated180() const
{
    Mask out(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            out.set(m_width - 1 - x, m_height - 1 - y, at(x, y));
    return out;
}

Mask renderMask(int width, int height, const std::function<void(QPainter &)> &draw, bool mirror)
{
    QImage cover(width, height, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        draw(p);
    }
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only alpha counts, so the brush colour has no effect. With mirror, both pixels of a
            // pair get the same rounded-up average: 100 and 155 give 128, and both are set.
            int a = qAlpha(cover.pixel(x, y));
            if (mirror)
                a = (a + qAlpha(cover.pixel(width - 1 - x, y)) + 1) / 2;
            mask.set(x, y, a >= 128);
        }
    }
    return mask;
}

// The first row fixes the width; a row of another length throws, and an empty list gives a 0 x 0
// mask.
Mask maskFromRows(std::initializer_list<const char *> rows, const char *on)
{
    const int height = int(rows.size());
    const int width = height ? int(std::strlen(*rows.begin())) : 0;
    Mask mask(width, height);
    int y = 0;
    for (const char *row : rows) {
        if (int(std::strlen(row)) != width)
            throw std::logic_error("ragged mask row: " + std::string(row));
        // strchr also finds the terminating zero, but the length check ensures that row[x] is
        // never that.
        for (int x = 0; x < width; ++x)
            mask.set(x, y, std::strchr(on, row[x]) != nullptr);
        ++y;
    }
    return mask;
}

void stamp(Canvas &canvas, const Mask &mask, int x, int y, std::uint8_t c)
{
    for (int yy = 0; yy < mask.height(); ++yy)
        for (int xx = 0; xx < mask.width(); ++xx)
            if (mask.at(xx, yy))
                canvas.set(x + xx, y + yy, c);
}

// Characters missing from the legend leave the canvas as it was. Rows are checked as they are
// reached, so those before a ragged row are already painted when it throws.
void paintArt(Canvas &canvas, const std::vector<const char *> &rows, int x, int y,
              const std::map<char, std::uint8_t> &legend)
{
    const std::size_t width = rows.empty() ? 0 : std::strlen(rows.front());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (std::strlen(rows[r]) != width)
            throw std::logic_error("ragged art row " + std::to_string(r) + ": " + rows[r]);
        for (std::size_t col = 0; col < width; ++col) {
            const auto it = legend.find(rows[r][col]);
            if (it != legend.end())
                canvas.set(x + int(col), y + int(r), it->second);
        }
    }
}

namespace {

// 16 x 16 samples make 256 a pixel, the full count that coverage returns; renderSmoothIcon divides
// by 256 and renderIcon compares with 128, so they depend on this value.
constexpr int kSamples = 16;           // sample points a pixel, each way
constexpr std::int64_t kFixed = 256;   // fixed-point steps between two sample points

struct Point {
    std::int64_t x, y;  // in 1/kFixed of the sample spacing
};

using Polygon = std::vector<Point>;

// One pixel is 16 * 256 = 4096 units, so 0.5 at scale 1 becomes 2048. From here on the work is in
// integers.
Point fixedPoint(double x, double y, double scale)
{
    const double unit = scale * kSamples * kFixed;
    return {std::llround(x * unit), std::llround(y * unit)};
}

// The outline's closed polygons. Each cubic curve is cut into 32 straight
// pieces, evaluated with additions and multiplications only.
std::vector<Polygon> flatten(const QPainterPath &path, double scale)
{
    constexpr int kPieces = 32;
    std::vector<Polygon> polygons;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            polygons.emplace_back();
            polygons.back().push_back(fixedPoint(e.x, e.y, scale));
        } else if (e.isLineTo()) {
            polygons.back().push_back(fixedPoint(e.x, e.y, scale));
        } else if (e.isCurveTo()) {
            // QPainterPath stores a cubic as three elements, two control points and the end; its
            // start is the element before. Arcs and quadratic curves are stored as cubics too.
            const QPainterPath::Element p0 = path.elementAt(i - 1), p3 = path.elementAt(i + 2);
            const QPainterPath::Element p1 = e, p2 = path.elementAt(i + 1);
            for (int k = 1; k <= kPieces; ++k) {
                const double t = double(k) / kPieces, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                polygons.back().push_back(fixedPoint(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                                                     a * p0.y + b * p1.y + c * p2.y + d * p3.y, scale));
            }
            i += 2;
        }
    }
    return polygons;
}

// Plain division rounds towards zero, which would shift results left of the origin: -1 / 256 is 0,
// but the floor is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The first sample column whose centre lies at or right of x.
std::int64_t firstSampleFrom(std::int64_t x)
{
    // Column s has its centre at 256s + 128, so x = 128 gives column 0 and x = 129 gives column 1.
    return -floorDiv(kFixed / 2 - x, kFixed);
}

// The spans of sample columns inside one polygon on the sample row whose
// centre lies at y (even-odd rule), appended to `spans` as [from, to).
void addSpans(const Polygon &polygon, std::int64_t y, std::vector<std::pair<std::int64_t, std::int64_t>> &spans)
{
    std::vector<std::int64_t> crossings;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo closes the polygon, so the first point need not be repeated.
        Point a = polygon[i], b = polygon[(i + 1) % n];
        if (a.y == b.y)
            continue;
        if (a.y > b.y)
            std::swap(a, b);
        // The lower end is excluded, so an outline passing through a corner on this row crosses
        // once, not twice, and the crossings stay paired.
        if (y < a.y || y >= b.y)
            continue;
        crossings.push_back(a.x + floorDiv((y - a.y) * (b.x - a.x), b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        spans.emplace_back(firstSampleFrom(crossings[i]), firstSampleFrom(crossings[i + 1]));
}

} // namespace

// Each subpath counts as a polygon of its own and is joined with the rest, so one lying inside
// another cuts no hole.
std::vector<int> coverage(int width, int height, const std::vector<QPainterPath> &parts, double scale,
                          bool mirror)
{
    std::vector<Polygon> polygons;
    for (const QPainterPath &part : parts) {
        const std::vector<Polygon> more = flatten(part, scale);
        polygons.insert(polygons.end(), more.begin(), more.end());
    }
    std::vector<int> counts(std::size_t(width) * std::size_t(height), 0);
    const std::int64_t columns = std::int64_t(width) * kSamples;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::int64_t row = 0; row < std::int64_t(height) * kSamples; ++row) {
        spans.clear();
        for (const Polygon &polygon : polygons)
            addSpans(polygon, row * kFixed + kFixed / 2, spans);
        // Join the parts: overlapping spans count once.
        std::sort(spans.begin(), spans.end());
        std::int64_t done = 0;
        int *line = &counts[std::size_t(row / kSamples) * std::size_t(width)];
        for (auto [from, to] : spans) {
            // done is the end of what has been counted on this row: after [2, 6), a span [4, 9)
            // adds only columns 6 to 8.
            from = std::max({from, done, std::int64_t(0)});
            to = std::min(to, columns);
            for (std::int64_t s = from; s < to; ++s)
                ++line[s / kSamples];
            done = std::max(done, to);
        }
    }
    if (mirror) {
        for (int y = 0; y < height; ++y) {
            int *line = &counts[std::size_t(y) * std::size_t(width)];
            // With an odd width the middle column is its own partner and keeps its count.
            for (int x = 0; x < width / 2; ++x) {
                const int both = line[x] + line[width - 1 - x];
                line[x] = line[width - 1 - x] = (both + 1) / 2;
            }
        }
    }
    return counts;
}

} // namespace cardart
