#include "platform/Canvas.h"
#include "platform/Image.h"

#include <QImage>
#include <QPainter>

#include <cstring>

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
    QPoint shift = s.topLeft() - to;  // from target coordinates to source coordinates
    const int bytes = toRect.width() * 4;
    for (int y = toRect.top(); y <= toRect.bottom(); ++y) {
        const uchar* src = from.constScanLine(y + shift.y()) + (toRect.left() + shift.x()) * 4;
        std::memcpy(target.scanLine(y) + toRect.left() * 4, src, bytes);
    }
}

static QBrush toQBrush(const TBrush& b)
{
    return QBrush(QColor::fromRgb(b.Color), b.Style == bsDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern);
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

void TCanvas::FillRect(const TRect& r)
{
    QRect q = toQRect(r);
    {
        QPainter p(&Picture());
        p.fillRect(q, toQBrush(Brush));
    }
    owner.PictureChanged(q);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    {
        QPainter p(&Picture());
        if (x2 - x1 > 2 && y2 - y1 > 2)
            p.fillRect(QRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2), toQBrush(Brush));
        p.setPen(QPen(QColor::fromRgb(Pen.Color), 0));
        p.setBrush(Qt::NoBrush);
        // A cosmetic pen on a rect w-1 wide covers exactly x1 .. x2-1.
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    owner.PictureChanged(QRect(x1, y1, x2 - x1, y2 - y1));
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    QRect d = toQRect(dest);
    QRect s = toQRect(sourceRect);
    QImage& target = Picture();
    const QImage& from = source.Picture();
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
