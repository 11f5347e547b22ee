#include "platform/Image.h"
#include "platform/Application.h"
#include "platform/CustomForm.h"
#include "platform/Frame.h"
#include "platform/Visibility.h"
#include "platform/Zoom.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QtMath>
#include <QPainter>

// Pictures change far more often than a screen can show (the attract mode
// stamps a card every millisecond): changes are collected and painted at
// most once per frame of the frame clock, and not at all while the player
// cannot see the window.
TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

TImage::~TImage()
{
    FrameClock::Leave(this);
}

void TImage::SetParent(TCustomForm* form)
{
    bool shown = !isHidden();
    setParent(form->GraphicLayer());
    onSurface = true;
    Place();
    updateOpaque();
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
    updateOpaque();
    update();
}

void TImage::SetTransparent(bool v)
{
    if (transparent == v)
        return;
    transparent = v;
    keyed = QImage();
    updateOpaque();
    update();
}

void TImage::SetBounds(const QRect& layout)
{
    bounds = layout;
    place(true);
}

void TImage::Place()
{
    place(false);
}

void TImage::place(bool boundsSet)
{
    const qreal scale = TZoom::Scale();
    const QPoint origin = TCustomForm::OriginFor(this);
    if (scale == 1 && origin.isNull()) {
        // Unzoomed: the screen's place is the layout's.
        if (zoomed || boundsSet)
            setGeometry(bounds);
        zoomed = false;
        return;
    }
    if (!zoomed && !boundsSet)
        bounds = geometry();  // the layout's place, as it stood unzoomed
    zoomed = true;
    const QRect screen = ScaledPlace(bounds, scale).translated(origin);
    if (geometry() != screen)
        setGeometry(screen);
}

QPoint TImage::LayoutPoint(const QPointF& local) const
{
    const qreal scale = TZoom::Scale();
    const QPointF inParent = local + QPointF(pos() - TCustomForm::OriginFor(this));
    if (scale == 1)
        return inParent.toPoint() - Bounds().topLeft();
    return QPoint(LayoutPixel(inParent.x(), scale), LayoutPixel(inParent.y(), scale)) - Bounds().topLeft();
}

QPoint TImage::ScreenPoint(int X, int Y) const
{
    const qreal scale = TZoom::Scale();
    const QPoint inParent(ScaledEdge(Left() + X, scale), ScaledEdge(Top() + Y, scale));
    return inParent + TCustomForm::OriginFor(this) - pos();
}

qreal TImage::FineRatio() const
{
    return devicePixelRatioF() * TZoom::Scale();
}

QImage& TImage::Picture()
{
    if (picture.isNull()) {
        picture = QImage(qMax(1, Width()), qMax(1, Height()), QImage::Format_RGB32);
        picture.fill(Qt::white);
        ++version;
        fine = QImage();
        drawings.clear();
        redrawable = true;
        updateOpaque();
    }
    return picture;
}

QImage& TImage::FinePicture()
{
    Picture();
    const qreal ratio = FineRatio();
    const bool wanted = !qFuzzyCompare(ratio, 1);
    if (wanted ? fine.isNull() || !qFuzzyCompare(fine.devicePixelRatio(), ratio) : !fine.isNull())
        redrawFine(ratio);
    return fine;
}

void TImage::redrawFine(qreal ratio)
{
    keyed = QImage();
    if (qFuzzyCompare(ratio, 1)) {
        fine = QImage();
        return;
    }
    const QSize size = DeviceRect(picture.rect(), ratio).size();
    QImage next;
    if (redrawable) {
        next = QImage(size, QImage::Format_RGB32);
        next.setDevicePixelRatio(ratio);
        next.fill(Qt::white);
        for (const auto& drawing : drawings)
            drawing(next);
    } else {
        const QImage& from = fine.isNull() ? picture : fine;
        next = from.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        next.setDevicePixelRatio(ratio);
    }
    fine = next;
}

void TImage::DrawFine(const std::function<void(QImage&)>& drawing, bool wholePicture)
{
    // Enough for the empty table's fills and outlines; the attract mode's
    // stamps make a picture that is not drawn again but scaled.
    constexpr std::size_t mostDrawings = 64;
    QImage& f = FinePicture();
    if (wholePicture) {
        drawings.clear();
        redrawable = true;
    }
    if (redrawable && drawings.size() < mostDrawings)
        drawings.push_back(drawing);
    else
        LoseDrawings();
    if (!f.isNull())
        drawing(f);
}

void TImage::LoseDrawings()
{
    drawings.clear();
    redrawable = false;
}

void TImage::SetPicture(const QImage& logical, const QImage& finer)
{
    picture = logical;
    fine = finer;
    LoseDrawings();
    keyed = QImage();
    ++version;
    updateOpaque();
    update();
}

void TImage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    updateOpaque();
}

// Where a picture of the layout covers its whole control and has no
// transparent colour, what lies beneath the control need not be painted
// first. Not so for the pictures on the form's surface, the cards: Qt would
// leave out a card wholly covered by another, and a flight shows every step.
void TImage::updateOpaque()
{
    const bool covers = stretch || (picture.width() >= Width() && picture.height() >= Height());
    setAttribute(Qt::WA_OpaquePaintEvent, !onSurface && !picture.isNull() && !transparent && covers);
}

void TImage::PictureChanged(const QRect& area)
{
    keyed = QImage();
    ++version;
    if (isHidden())
        return;
    dirty.Add(area);
    if (FrameClock::Joined(this))
        return;
    // The first change after a quiet frame shows at once; the changes that
    // follow it are shown together at the next frame.
    if (flushChanges())
        FrameClock::Join(this, FrameClock::Stage::Pictures, [this] { frameEnds(); });
}

void TImage::frameEnds()
{
    if ((dirty.IsEmpty() && !unseenChanges) || !flushChanges())
        FrameClock::Leave(this);  // a quiet frame, or nobody to see the next
}

bool TImage::flushChanges()
{
    if (!window()->isVisible()) {
        dirty.Clear();  // a window is painted whole when it is shown
        return false;
    }
    if (!SeenByPlayer(this)) {
        // Nothing is painted, and no frame comes for this picture; the whole
        // picture shows once the window does.
        unseenChanges = unseenChanges || !dirty.IsEmpty();
        dirty.Clear();
        if (unseenChanges)
            WatchSight(this, this, [this] {
                if (unseenChanges && SeenByPlayer(this))
                    flushChanges();
            });
        return false;
    }
    const qreal scale = TZoom::Scale();
    if (unseenChanges || (stretch && picture.size() != Bounds().size())) {
        dirty.Clear();
        update();
    } else if (scale == 1) {
        update(dirty.Take());
    } else {
        QRegion screen;
        for (const QRect& r : dirty.Take())
            screen += ScreenCover(r, scale);
        update(screen);
    }
    unseenChanges = false;
    return true;
}

void TImage::paintEvent(QPaintEvent* e)
{
    if (picture.isNull())
        return;
    // On a dense screen, or zoomed, the device pixels come from the fine
    // picture, drawn one to one.
    const qreal ratio = devicePixelRatioF();
    const qreal scale = TZoom::Scale();
    FinePicture();
    const bool useFine = !fine.isNull() && qFuzzyCompare(fine.devicePixelRatio(), ratio * scale);
    const QImage& source = useFine ? fine : picture;
    const QImage* shown = &source;
    if (transparent) {
        if (keyed.size() != source.size()) {
            keyed = source.convertToFormat(QImage::Format_ARGB32);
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
    if ((stretch && picture.size() != Bounds().size()) || (!useFine && scale != 1)) {
        p.drawImage(rect(), *shown);
        return;
    }
    // Only the changed rectangles (attract stamps land all over the table),
    // in bands of fewer than 96 device rows: Qt hands taller drawings to
    // helper threads, which costs more than it saves on pieces this small.
    const int bandRows = qMax(1, int(64 / ratio));
    for (const QRect& changed : e->region())
        for (int top = changed.top(); top <= changed.bottom(); top += bandRows) {
            const QRect r(changed.left(), top, changed.width(), qMin(bandRows, changed.bottom() + 1 - top));
            if (!useFine) {
                p.drawImage(r.topLeft(), *shown, r);
                continue;
            }
            const QRect d = DeviceRect(r, ratio).intersected(shown->rect());
            p.drawImage(QRectF(QPointF(d.topLeft()) / ratio, QSizeF(d.size()) / ratio), *shown, d);
        }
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
    const QPoint pos = LayoutPoint(e->position());
    const TMouseButton button = buttonOf(e);
    const TShiftState shift = shiftOf(e) | extra;
    Guarded([this, button, shift, pos] { OnMouseDown(this, button, shift, pos.x(), pos.y()); });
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
    const QPoint pos = LayoutPoint(e->position());
    const TShiftState shift = shiftOf(e);
    Guarded([this, shift, pos] { OnMouseMove(this, shift, pos.x(), pos.y()); });
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (!OnMouseUp)
        return;
    const QPoint pos = LayoutPoint(e->position());
    const TMouseButton button = buttonOf(e);
    const TShiftState shift = shiftOf(e);
    Guarded([this, button, shift, pos] { OnMouseUp(this, button, shift, pos.x(), pos.y()); });
}

void TImage::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepted either way: a card's right press must not open its form's menu.
    e->accept();
    if (!OnContextPopup || !enabled || isHidden())
        return;
    const QPoint pos = LayoutPoint(e->pos());
    Guarded([this, pos] { OnContextPopup(this, pos.x(), pos.y()); });
}
