// Small raster helpers: an indexed canvas, one-bit masks rendered from
// vector shapes, and pixel-art pictures written as rows of characters.
#pragma once

#include "Palette.h"

#include <QImage>
#include <QList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QPainter;
class QPainterPath;

namespace cardart {

// A picture whose pixels are palette indices.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::uint8_t at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, std::uint8_t c)
    {
        if (contains(x, y))
            m_pixels[index(x, y)] = c;
    }
    void fillRect(int x, int y, int w, int h, std::uint8_t c);
    void frameRect(int x, int y, int w, int h, std::uint8_t c);

    // Indexed8 image with the given colour table (16 entries for the sheet).
    QImage toImage(const QList<QRgb> &table) const;

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + std::size_t(x); }
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

// A one-bit shape.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height) : m_width(width), m_height(height), m_bits(std::size_t(width * height), 0) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_bits[std::size_t(y * m_width + x)];
    }
    void set(int x, int y, bool on) { m_bits[std::size_t(y * m_width + x)] = on; }
    Mask rotated180() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};

// Renders a vector drawing into a width x height mask. The drawing is done
// antialiased and each pixel is kept when at least half covered, which gives
// smooth outlines without blended colours. With `mirror` the coverage is
// averaged with its left-right mirror so the shape is exactly symmetric.
Mask renderMask(int width, int height, const std::function<void(QPainter &)> &draw, bool mirror);

// How much of each pixel of a width x height picture a set of outlines
// covers, counted at 16 x 16 sample points a pixel: 0 (outside) to 256
// (wholly inside). The outlines are scaled by `scale`; the parts are joined,
// each filled by the even-odd rule. Curves are cut into straight pieces with
// plain arithmetic and everything after that is integer, so the counts are
// the same on every machine (Qt's antialiasing is not: its last bits follow
// the processor). With `mirror` each count is averaged with its left-right
// mirror, so a symmetric shape stays exactly symmetric.
std::vector<int> coverage(int width, int height, const std::vector<QPainterPath> &parts, double scale,
                          bool mirror);

// Builds a mask from rows of text, '#' (or any char in `on`) set.
Mask maskFromRows(std::initializer_list<const char *> rows, const char *on = "#");

// Paints every set pixel of the mask at (x, y) in colour c.
void stamp(Canvas &canvas, const Mask &mask, int x, int y, std::uint8_t c);

// Paints a pixel-art picture: each character is looked up in `legend`;
// characters not in it are left transparent.
void paintArt(Canvas &canvas, const std::vector<const char *> &rows, int x, int y,
              const std::map<char, std::uint8_t> &legend);

} // namespace cardart
