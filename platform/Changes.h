// The areas of a picture changed since the screen last showed it. The attract
// mode changes some thirty small rectangles a frame: they are kept in a list
// and merged into one region once, when the frame shows them, instead of one
// union of regions for every change.
#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

// The union of the rectangles as Qt's own region arithmetic gives it: bands of
// rows, each band's rectangles sorted left to right, neither overlapping nor
// touching, and a band joined to the one above it where both cover the same
// columns. Empty rectangles add nothing.
QRegion UnionOf(const std::vector<QRect>& rects);

class TChanges {
public:
    void Add(const QRect& r);
    bool IsEmpty() const { return list.empty() && folded.isEmpty(); }
    // The union of everything added since the last call, which empties it.
    QRegion Take();
    void Clear()
    {
        list.clear();
        folded = QRegion();
    }

private:
    std::vector<QRect> list;
    QRegion folded;  // the merged rectangles of a list that grew long
};
