/*
 * Keeps the region still bare and copies only the parts of each rectangle that fall within it.
 */
#include "platform/NewestFirst.h"

static QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TNewestFirst::TNewestFirst(TCanvas& target) : target(target), bare(toQRect(target.ClipRect())) {}

void TNewestFirst::CopyRectBeneath(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    const QRect d = toQRect(dest);
    const QPoint shift = QPoint(sourceRect.Left, sourceRect.Top) - d.topLeft();
    for (const QRect& r : bare.intersected(d)) {
        // QRect's right() is its last column: left 10 and width 5 give 14, so the edge passed on
        // is 15.
        const QRect s = r.translated(shift);
        target.CopyRect(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), source,
                        Rect(s.left(), s.top(), s.right() + 1, s.bottom() + 1));
    }
    bare -= d;
}
