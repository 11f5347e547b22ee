#include "Raster.h"

#include <QPainter>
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

void Canvas::frameRect(int x, int y, int w, int h, std::uint8_t c)
{
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

QImage Canvas::toImage(const QList<QRgb> &table) const
{
    QImage image(m_width, m_height, QImage::Format_Indexed8);
    image.setColorTable(table);
    // Fixed resolution so the saved file never depends on the screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int y = 0; y < m_height; ++y) {
        uchar *line = image.scanLine(y);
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
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        draw(p);
    }
    Mask mask(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int a = qAlpha(cover.pixel(x, y));
            if (mirror)
                a = (a + qAlpha(cover.pixel(width - 1 - x, y)) + 1) / 2;
            mask.set(x, y, a >= 128);
        }
    }
    return mask;
}

Mask maskFromRows(std::initializer_list<const char *> rows, const char *on)
{
    const int height = int(rows.size());
    const int width = height ? int(std::strlen(*rows.begin())) : 0;
    Mask mask(width, height);
    int y = 0;
    for (const char *row : rows) {
        if (int(std::strlen(row)) != width)
            throw std::logic_error("ragged mask row: " + std::string(row));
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

} // namespace cardart
