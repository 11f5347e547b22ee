#include "platform/Image.h"
#include "platform/Form.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

// Pictures change far more often than a screen can show (the attract mode
// stamps a card every millisecond): changes are collected and painted at
// most once per frame.
static constexpr int FrameMilliseconds = 16;

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

TImage::~TImage() = default;

void TImage::SetParent(TForm* form)
{
    bool shown = !isHidden();
    setParent(form->GraphicLayer());
    setVisible(shown);
}

void TImage::SetEnabled(bool v)
{
    enabled = v;
    setAttribute(Qt::WA_TransparentForMouseEvents, !v);
}

int TImage::ZOrder() const
{
    return parentWidget() ? int(parentWidget()->children().indexOf(const_cast<TImage*>(this))) : 0;
}

void TImage::SetStretch(bool v)
{
    stretch = v;
    update();
}

void TImage::SetTransparent(bool v)
{
    if (transparent == v)
        return;
    transparent = v;
    keyed = QImage();
    update();
}

QImage& TImage::Picture()
{
    if (picture.isNull()) {
        picture = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    return picture;
}

void TImage::PictureChanged(const QRect& area)
{
    keyed = QImage();
    if (isHidden())
        return;
    dirty += area;
    if (!frameTimer) {
        frameTimer = new QTimer(this);
        frameTimer->setSingleShot(true);
        frameTimer->setInterval(FrameMilliseconds);
        connect(frameTimer, &QTimer::timeout, this, [this] {
            if (!dirty.isEmpty())
                flushChanges();
        });
    }
    // The first change after a quiet frame shows at once; the changes that
    // follow it within the frame are shown together when the frame ends.
    if (!frameTimer->isActive())
        flushChanges();
}

void TImage::flushChanges()
{
    if (stretch && picture.size() != size())
        update();
    else
        update(dirty);
    dirty = QRegion();
    frameTimer->start();
}

void TImage::paintEvent(QPaintEvent* e)
{
    if (picture.isNull())
        return;
    const QImage* shown = &picture;
    if (transparent) {
        if (keyed.isNull()) {
            keyed = picture.convertToFormat(QImage::Format_ARGB32);
            QRgb key = picture.pixel(0, picture.height() - 1);
            for (int y = 0; y < keyed.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
                for (int x = 0; x < keyed.width(); ++x)
                    if ((line[x] | 0xff000000) == (key | 0xff000000))
                        line[x] = 0;
            }
        }
        shown = &keyed;
    }
    QPainter p(this);
    if (stretch && shown->size() != size()) {
        p.drawImage(rect(), *shown);
        return;
    }
    // Only the changed rectangles: attract stamps land all over the table.
    for (const QRect& r : e->region())
        p.drawImage(r.topLeft(), *shown, r);
}

static TMouseButton buttonOf(const QMouseEvent* e)
{
    switch (e->button()) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

static TShiftState shiftOf(const QMouseEvent* e)
{
    TShiftState s = 0;
    Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

void TImage::press(QMouseEvent* e, TShiftState extra)
{
    e->accept();
    // While another button is held, Qt hands every press to the control
    // that took the first one, even if it has since been disabled (a card
    // dropped on a goal pile). A disabled control takes no presses.
    if (!OnMouseDown || !enabled || isHidden())
        return;
    QPoint pos = e->position().toPoint();
    Guarded([&] { OnMouseDown(this, buttonOf(e), shiftOf(e) | extra, pos.x(), pos.y()); });
}

void TImage::mousePressEvent(QMouseEvent* e)
{
    press(e, 0);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* e)
{
    press(e, ssDouble);
}

void TImage::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (!OnMouseMove)
        return;
    QPoint pos = e->position().toPoint();
    Guarded([&] { OnMouseMove(this, shiftOf(e), pos.x(), pos.y()); });
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (!OnMouseUp)
        return;
    QPoint pos = e->position().toPoint();
    Guarded([&] { OnMouseUp(this, buttonOf(e), shiftOf(e), pos.x(), pos.y()); });
}

void TImage::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepted either way: a card's right press must not open its form's menu.
    e->accept();
    if (!OnContextPopup || !enabled || isHidden())
        return;
    QPoint pos = e->pos();
    Guarded([&] { OnContextPopup(this, pos.x(), pos.y()); });
}
