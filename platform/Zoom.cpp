/*
 * Keeps one scale for the whole process and announces changes of it, or of screen density, through
 * one shared notifier; the free functions map layout rectangles to screen pixels.
 */
#include "platform/Zoom.h"

namespace {
qreal current = 1;
}

TZoom* TZoom::Notifier()
{
    static TZoom notifier;
    return &notifier;
}

qreal TZoom::Scale()
{
    return current;
}

void TZoom::SetScale(qreal scale)
{
    if (qFuzzyCompare(scale, current))
        return;
    // Stored before the signal, so slots calling Scale() read the new value.
    current = scale;
    emit Notifier()->Changed();
}

void TZoom::DensityChanged()
{
    emit Notifier()->Changed();
}

QRect ScaledArea(const QRect& l, qreal s)
{
    // At 1.5, left 1 and width 1 give edges 2 and 3, so width 1; ScaledPlace gives 2.
    const int left = ScaledEdge(l.left(), s), top = ScaledEdge(l.top(), s);
    return QRect(left, top, ScaledEdge(l.left() + l.width(), s) - left, ScaledEdge(l.top() + l.height(), s) - top);
}

QRect ScaledPlace(const QRect& l, qreal s)
{
    return QRect(ScaledEdge(l.left(), s), ScaledEdge(l.top(), s), ScaledEdge(l.width(), s), ScaledEdge(l.height(), s));
}

QRect ScreenCover(const QRect& l, qreal s)
{
    if (s == 1)
        return l;
    // Adds a spare pixel on each side: at 1.5, left 1 and width 1 cover pixels 0 to 3.
    const int left = qFloor(l.left() * s) - 1, top = qFloor(l.top() * s) - 1;
    return QRect(left, top, qCeil((l.left() + l.width()) * s) + 1 - left, qCeil((l.top() + l.height()) * s) + 1 - top);
}
