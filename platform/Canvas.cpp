#include "platform/Canvas.h"
#include "platform/Image.h"

#include <QImage>
#include <QPainter>

static QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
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
