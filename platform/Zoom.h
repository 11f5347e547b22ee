// The zoom of the game's windows: the layout, its fonts, the cards and the
// table drawn larger or smaller as one picture. The game never sees it:
// every place, size and pointer position it reads or writes stays in the
// layout's own pixels, and the platform maps them to the screen and back.
#pragma once

#include <QObject>
#include <QRect>
#include <QtMath>

class TZoom : public QObject {
    Q_OBJECT
public:
    // The scale of every form: 1 at 100 %, 1.5 at 150 %.
    static qreal Scale();
    // Every form lays itself out again and every picture is drawn again in
    // device pixels when the scale changes.
    static void SetScale(qreal scale);
    // The screen's density changed under the windows (a compositor's output
    // scale): every form and picture is laid out and drawn again as for a
    // new zoom, and what was drawn for the old density goes.
    static void DensityChanged();
    static TZoom* Notifier();

signals:
    void Changed();
};

// The screen pixel at which a layout pixel's edge lies.
inline int ScaledEdge(int v, qreal scale)
{
    return qFloor(v * scale + 0.5);
}

// The layout pixel that holds a point of the screen: the one whose area
// takes in the middle of the screen pixel there, so that the screen pixel at
// a layout pixel's edge maps back to that layout pixel at every scale of 1
// or more.
inline int LayoutPixel(qreal screen, qreal scale)
{
    return qFloor((screen + 0.5) / scale);
}

// Where an area of the layout lies on the screen: each edge scaled, so that
// areas that meet in the layout meet on the screen.
QRect ScaledArea(const QRect& layout, qreal scale);
// Where a control lies on the screen: its corner and its size each scaled,
// so that a control keeps one size wherever it moves.
QRect ScaledPlace(const QRect& layout, qreal scale);
// The screen pixels that an area of the layout touches, at least.
QRect ScreenCover(const QRect& layout, qreal scale);
