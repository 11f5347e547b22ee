#include "platform/Changes.h"

#include <algorithm>
#include <utility>

namespace {

// The columns [left, right) a band covers.
using Span = std::pair<int, int>;

}  // namespace

// A sweep from top to bottom: between two consecutive top or bottom edges
// the set of covering rectangles does not change, so each such band is the
// union of their column spans. Qt accepts a region in this form as it is.
QRegion UnionOf(const std::vector<QRect>& rects)
{
    std::vector<QRect> parts;
    std::vector<int> edges;
    for (const QRect& r : rects)
        if (!r.isEmpty()) {
            parts.push_back(r);
            edges.push_back(r.top());
            edges.push_back(r.bottom() + 1);
        }
    if (parts.size() <= 1)
        return parts.empty() ? QRegion() : QRegion(parts.front());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> bands;
    std::vector<Span> spans, above;  // this band's spans, and those of the band just above it
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];  // rows [top, bottom)
        spans.clear();
        for (const QRect& r : parts)
            if (r.top() <= top && r.bottom() >= top)
                spans.push_back({r.left(), r.right() + 1});
        std::sort(spans.begin(), spans.end());
        std::size_t merged = 0;
        for (const Span& s : spans) {
            if (merged > 0 && s.first <= spans[merged - 1].second)
                spans[merged - 1].second = std::max(spans[merged - 1].second, s.second);
            else
                spans[merged++] = s;
        }
        spans.resize(merged);
        if (!spans.empty() && spans == above) {
            // The same columns as the band just above: that band grows down.
            for (std::size_t i = bands.size() - spans.size(); i < bands.size(); ++i)
                bands[i].setBottom(bottom - 1);
            continue;
        }
        for (const Span& s : spans)
            bands.push_back(QRect(s.first, top, s.second - s.first, bottom - top));
        above = spans;
    }
    QRegion region;
    region.setRects(bands.data(), int(bands.size()));
    return region;
}

void TChanges::Add(const QRect& r)
{
    // A frame that comes late (a loaded machine) may gather hundreds of
    // changes; the sweep's work grows with the square of the list.
    constexpr std::size_t longList = 128;
    if (r.isEmpty())
        return;
    if (list.size() >= longList) {
        folded += UnionOf(list);
        list.clear();
    }
    list.push_back(r);
}

QRegion TChanges::Take()
{
    QRegion region = folded.isEmpty() ? UnionOf(list) : folded + UnionOf(list);
    list.clear();
    folded = QRegion();
    return region;
}
