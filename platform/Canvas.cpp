#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cstring>
#include <functional>

static QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

static void copyPixels(QImage& target, QPoint to, const QImage& from, QRect s)
{
    QRect fromRect = s.intersected(from.rect());
    QRect toRect = fromRect.translated(to - s.topLeft()).intersected(target.rect());
    if (toRect.isEmpty())
        return;
    const QPoint shift = s.topLeft() - to;  // from target coordinates to source coordinates
    const int bytes = toRect.width() * 4;
    // The rows' addresses from the pictures' first rows and strides: Qt's
    // writable row of a picture checks for sharing at every call.
    const qsizetype toStride = target.bytesPerLine(), fromStride = from.bytesPerLine();
    uchar* dst = target.bits() + toRect.top() * toStride + toRect.left() * 4;
    const uchar* src = from.constBits() + (toRect.top() + shift.y()) * fromStride + (toRect.left() + shift.x()) * 4;
    for (int rows = toRect.height(); rows > 0; --rows, dst += toStride, src += fromStride)
        std::memcpy(dst, src, bytes);
}

// Paints on a fine picture in its own device pixels, placed by DeviceRect:
// Qt's painter takes a picture's ratio below 1 (the layout fitted into a
// window smaller than itself) for 1, and would draw at the layout's size.
static void PaintDevicePixels(QImage& fine, const std::function<void(QPainter&, qreal ratio)>& paint)
{
    const qreal ratio = fine.devicePixelRatio();
    fine.setDevicePixelRatio(1);
    {
        QPainter p(&fine);
        paint(p, ratio);
    }
    fine.setDevicePixelRatio(ratio);
}

static QBrush toQBrush(const TBrush& b)
{
    return QBrush(QColor::fromRgb(b.Color), b.Style == bsDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern);
}

QRect DeviceRect(const QRect& logical, qreal ratio)
{
    auto device = [ratio](int v) { return qFloor(v * ratio + 0.5); };
    const int left = device(logical.left()), top = device(logical.top());
    return QRect(left, top, device(logical.left() + logical.width()) - left,
                 device(logical.top() + logical.height()) - top);
}

QImage& TCanvas::Picture()
{
    return owner.Picture();
}

TRect TCanvas::ClipRect()
{
    const QImage& img = Picture();
    return Rect(0, 0, img.width(), img.height());
}

// On a dense screen, or zoomed, every drawing is done twice: in the
// picture's layout pixels, and in device pixels on the fine picture (whose
// painter takes layout coordinates, scaled by its device pixel ratio).
void TCanvas::FillRect(const TRect& r)
{
    const QRect q = toQRect(r);
    const QBrush brush = toQBrush(Brush);
    {
        QPainter p(&Picture());
        p.fillRect(q, brush);
    }
    owner.DrawFine(
        [q, brush](QImage& fine) {
            PaintDevicePixels(fine, [&](QPainter& p, qreal ratio) { p.fillRect(DeviceRect(q, ratio), brush); });
        },
        brush.style() == Qt::SolidPattern && q.contains(Picture().rect()));
    owner.PictureChanged(q);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    const QBrush brush = toQBrush(Brush);
    const QColor pen = QColor::fromRgb(Pen.Color);
    {
        QPainter p(&Picture());
        if (x2 - x1 > 2 && y2 - y1 > 2)
            p.fillRect(QRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2), brush);
        p.setPen(QPen(pen, 0));
        p.setBrush(Qt::NoBrush);
        // A cosmetic pen on a rect w-1 wide covers exactly x1 .. x2-1.
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    owner.DrawFine(
        [=](QImage& fine) {
            // The outline one layout pixel wide, as four bars of device pixels
            // whose edges lie where a card's on that place lie (at least one
            // device pixel wide where the layout is shown smaller).
            PaintDevicePixels(fine, [&](QPainter& p, qreal ratio) {
                const int w = x2 - x1, h = y2 - y1;
                if (w > 2 && h > 2)
                    p.fillRect(DeviceRect(QRect(x1 + 1, y1 + 1, w - 2, h - 2), ratio), brush);
                const QRect bars[] = {QRect(x1, y1, w, 1), QRect(x1, y2 - 1, w, 1), QRect(x1, y1, 1, h),
                                      QRect(x2 - 1, y1, 1, h)};
                for (const QRect& bar : bars) {
                    QRect d = DeviceRect(bar, ratio);
                    d.setWidth(qMax(1, d.width()));
                    d.setHeight(qMax(1, d.height()));
                    p.fillRect(d, pen);
                }
            });
        },
        false);
    owner.PictureChanged(QRect(x1, y1, x2 - x1, y2 - y1));
}

// The fine picture's share of CopyRect: device pixels from the source's fine
// picture where it has one at the same ratio, else its logical pixels scaled.
static void copyFine(QImage& target, QRect d, TPictureSurface& source, QRect s)
{
    const qreal ratio = target.devicePixelRatio();
    const QRect to = DeviceRect(d, ratio);
    const QImage& fine = source.FinePicture();
    const bool sameRatio = !fine.isNull() && qFuzzyCompare(fine.devicePixelRatio(), ratio);
    const QRect from = sameRatio ? DeviceRect(s, ratio) : s;
    const QImage& pixels = sameRatio ? fine : source.Picture();
    if (to.size() == from.size() && pixels.format() == QImage::Format_RGB32) {
        copyPixels(target, to.topLeft(), pixels, from);
        return;
    }
    PaintDevicePixels(target, [&](QPainter& p, qreal) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform, !sameRatio || to.size() != from.size());
        p.drawImage(to, pixels, from);
    });
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    QRect d = toQRect(dest);
    QRect s = toQRect(sourceRect);
    QImage& target = Picture();
    const QImage& from = source.Picture();
    if (QImage& fine = owner.FinePicture(); !fine.isNull())
        copyFine(fine, d, source.owner, s);
    // Copied pixels may change at their source: they are not drawn again.
    owner.LoseDrawings();
    if (d.size() == s.size() && target.format() == QImage::Format_RGB32 && from.format() == QImage::Format_RGB32) {
        // A one-to-one copy, as every card face and every attract stamp is:
        // plain rows of pixels, clipped to both pictures.
        copyPixels(target, d.topLeft(), from, s);
        owner.PictureChanged(d);
        return;
    }
    {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (d.size() == s.size())
            p.drawImage(d.topLeft(), from, s);
        else
            p.drawImage(d, from, s);
    }
    owner.PictureChanged(d);
}
