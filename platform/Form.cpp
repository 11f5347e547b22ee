#include "platform/Form.h"
#include "platform/Accessible.h"
#include "platform/Answer.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Image.h"
#include "platform/Zoom.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TForm::TForm(QWidget* parent) : TCustomForm(parent)
{
    InstallAccessibleFactory();
}

TForm::~TForm()
{
    ForgetHeldWork();
    // The zoom goes with the form that chose it.
    disconnect(TZoom::Notifier(), nullptr, this, nullptr);
    if (zooms)
        TZoom::SetScale(1);
}

void TForm::Loaded()
{
    // Pictures of the layout lie at the bottom, then the surface of run-time
    // pictures, then every other control in its layout order.
    QList<QWidget*> pictures, windowed;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == layer || w->isWindow())
            continue;
        (qobject_cast<TImage*>(w) ? pictures : windowed).append(w);
    }
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it)
        (*it)->lower();
    layer->raise();
    for (QWidget* w : windowed)
        w->raise();
    design = size();
    designMinimum = minimumSize();
    connect(TZoom::Notifier(), &TZoom::Changed, this, &TForm::layOut);
    layOut();
}

QSize TForm::zoomedSize(qreal scale) const
{
    return QSize(ScaledEdge(design.width(), scale), ScaledEdge(design.height(), scale));
}

void TForm::SetZoom(int percent)
{
    zoom = percent;
    zooms = true;
    if (percent == ZoomToFit) {
        if (PlatformPlacesWindows())
            setMinimumSize(designMinimum.isEmpty() ? QSize(0, 0) : zoomedSize(0.5));
        fitScale();
    } else {
        const qreal scale = percent / 100.0;
        origin = QPoint();
        if (PlatformPlacesWindows())
            setMinimumSize(QSize(ScaledEdge(designMinimum.width(), scale), ScaledEdge(designMinimum.height(), scale)));
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            resize(zoomedSize(scale));
        TZoom::SetScale(scale);
    }
    layOut();
}

// Fitted: the layout as large as the client area allows with its shape
// kept, centred across the window and along its bottom edge, where the
// button bar lies. The window may not be made smaller than half the layout
// where the game places windows; a compositor may still force a smaller
// one, and the layout follows it down.
void TForm::fitScale()
{
    if (design.isEmpty())
        return;
    const qreal scale = qMax(0.1, qMin(width() / qreal(design.width()), height() / qreal(design.height())));
    const QSize shown = zoomedSize(scale);
    origin = QPoint(qMax(0, (width() - shown.width()) / 2), qMax(0, height() - shown.height()));
    TZoom::SetScale(scale);
}

// A rectangle moved as little as it takes to lie inside an area, its top-left
// corner first where it is the larger.
static QRect Inside(QRect r, const QRect& area)
{
    r.moveLeft(qMax(area.left(), qMin(r.left(), area.right() + 1 - r.width())));
    r.moveTop(qMax(area.top(), qMin(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

// The screen's available area and the room in it for the client area: the
// window's frame as the window system tells it once the window is shown;
// until then, where the game places the window, a title bar and thin edges
// of a usual size are assumed. False where there is no screen.
bool TForm::screenRoom(bool assumeFrame, QRect& area, QMargins& frame) const
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || design.isEmpty())
        return false;
    area = screen->availableGeometry();
    const QRect outer = frameGeometry(), inner = geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    if (frame.isNull() && assumeFrame)
        frame = QMargins(4, 32, 4, 4);
    return true;
}

// Where the client area is larger than the room, the form is fitted, as
// large as fits: a zoom the player chose stays kept for a larger screen.
void TForm::fitInto(const QSize& room)
{
    if (size().width() <= room.width() && size().height() <= room.height())
        return;
    if (zoom == ZoomToFit) {
        resize(size().boundedTo(room).expandedTo(minimumSize()));
        return;
    }
    SetZoom(ZoomToFit);
    resize(zoomedSize(mostScale(room)));
}

// The largest scale at which the layout fits a room, at least a half.
qreal TForm::mostScale(const QSize& room) const
{
    return qMax(0.5, qMin(room.width() / qreal(design.width()), room.height() / qreal(design.height())));
}

void TForm::SetFittedWindow(const QSize& size, bool maximized)
{
    fittedSize = size;
    fittedMaximized = maximized;
}

void TForm::OpenOnScreen(bool placeIt)
{
    QRect area;
    QMargins frame;
    if (!screenRoom(placeIt, area, frame))
        return;
    // Fitted, the form opens at the size it was left at, else at 100 % where
    // that fits, else as large as fits.
    const QSize room = area.size().shrunkBy(frame);
    if (zoom == ZoomToFit)
        resize(fittedSize.isEmpty() ? zoomedSize(qMin(1.0, mostScale(room)))
                                    : fittedSize.expandedTo(zoomedSize(0.5)));
    fitInto(room);
    if (zoom == ZoomToFit) {
        fitScale();
        layOut();
        // Maximized last, so that the size it goes back to is the kept one.
        if (fittedMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    // The window's density is watched from its first exposure on.
    if (QWindow* w = windowHandle())
        w->installEventFilter(this);
    if (!placeIt)
        return;
    QRect whole(QPoint(), size().grownBy(frame));
    whole.moveCenter(area.center());
    move(Inside(whole, area).topLeft());
    // Where the window system puts the window by its client area, not its
    // frame, the title bar may still lie off the screen: once the window is
    // shown and its frame known, it is put wholly inside once more.
    wholeOnShow = windowHandle() != nullptr;
}

void TForm::ChooseZoom(int percent)
{
    SetZoom(percent);
    QRect area;
    QMargins frame;
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
        !screenRoom(PlatformPlacesWindows(), area, frame))
        return;
    fitInto(area.size().shrunkBy(frame));
    if (zoom == ZoomToFit) {
        fitScale();
        layOut();
    }
    if (!PlatformPlacesWindows())
        return;
    // Moved as little as it takes to lie wholly on the screen, frame included.
    const QRect whole(frameGeometry().topLeft(), size().grownBy(frame));
    const QRect inside = Inside(whole, area);
    if (inside != whole)
        move(inside.topLeft());
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool exposed = watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed();
    if (wholeOnShow && exposed) {
        wholeOnShow = false;
        putWhole(20);
    }
    if (watched == windowHandle() && (exposed || event->type() == QEvent::Resize))
        watchDensity();
    return QWidget::eventFilter(watched, event);
}

// A compositor may change the density of its output under a shown window
// (Wayland's output scale), and Qt tells the widgets nothing of it: the
// window is exposed or resized at the new density. Then the layout is laid
// out again at the zoom, the window asks for the zoom's size again (the
// compositor may have put back a size from before), every picture is drawn
// for the new density, and the memory of the old one's pictures goes back
// to the system.
void TForm::watchDensity()
{
    const qreal ratio = devicePixelRatioF();
    if (shownRatio == 0 || qFuzzyCompare(ratio, shownRatio)) {
        shownRatio = ratio;
        return;
    }
    shownRatio = ratio;
    QTimer::singleShot(0, this, [this] {
        TZoom::DensityChanged();
        if (zooms)
            SetZoom(zoom);
        // The old pictures go as the new ones are painted.
        QTimer::singleShot(1000, this, [] { ReturnFreedMemory(); });
    });
}

// The window manager tells the frame's size a little after the window first
// shows (openbox: after its first expose): look again every tenth of a
// second, for two seconds at most, then move the frame wholly inside the
// screen once. Without a window manager there is no frame to wait for.
void TForm::putWhole(int looksLeft)
{
    QScreen* screen = this->screen();
    if (!screen || !isVisible())
        return;
    const QRect whole = frameGeometry();
    if (whole == geometry()) {
        if (looksLeft > 0)
            QTimer::singleShot(100, this, [this, looksLeft] { putWhole(looksLeft - 1); });
        return;
    }
    const QRect inside = Inside(whole, screen->availableGeometry());
    if (inside != whole)
        move(inside.topLeft());
}

// Lays the layout out at the zoom now: the surface of run-time pictures over
// the whole client area, the controls in their places with their fonts
// and frames scaled, the pictures on the surface in theirs.
void TForm::layOut()
{
    const bool unzoomed = TZoom::Scale() == 1 && origin.isNull();
    if (!unzoomed && !kept) {
        KeepLayout(this);
        kept = true;
    }
    layer->setGeometry(rect());
    // Fitted, the form is the game's whole window: a bar along the layout's
    // bottom edge spans the window's width, its controls where the layout
    // has them.
    QList<QWidget*> bars;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->property("Align").toString() == QLatin1String("alBottom"))
            bars.append(w);
    const bool widened = zoom == ZoomToFit && !unzoomed;
    for (QWidget* bar : bars)
        bar->setProperty("LayoutShift", widened ? QVariant(QPoint(origin.x(), 0)) : QVariant());
    ZoomControls(this);
    if (widened)
        for (QWidget* bar : bars) {
            bar->setGeometry(0, bar->y(), width(), bar->height());
            ZoomControls(bar);
        }
    for (QObject* o : layer->children()) {
        if (auto* image = qobject_cast<TImage*>(o)) {
            image->Place();
        } else if (auto* mark = qobject_cast<QWidget*>(o)) {
            mark->setGeometry(layer->rect());
            mark->update();
        }
    }
    if (unzoomed && kept) {
        ForgetLayout(this);
        kept = false;
    }
}

bool TForm::focusNextPrevChild(bool next)
{
    if (TabEntry && !ActiveControl()) {
        QWidget* entry = TabEntry();
        if (entry && entry->isVisible() && entry->isEnabled() && (entry->focusPolicy() & Qt::TabFocus)) {
            entry->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (zoom == ZoomToFit)
        fitScale();
    layOut();
}

void TForm::contextMenuEvent(QContextMenuEvent* e)
{
    // The surface of run-time pictures lies over the layout's pictures: a
    // request on its bare part belongs to the picture beneath.
    e->ignore();
    if (childAt(e->pos()) != layer)
        return;
    for (QObject* o : children()) {
        auto* image = qobject_cast<TImage*>(o);
        if (!image || image->isHidden() || !image->geometry().contains(e->pos()))
            continue;
        QContextMenuEvent there(e->reason(), image->mapFrom(this, e->pos()), e->globalPos(), e->modifiers());
        QCoreApplication::sendEvent(image, &there);
        e->accept();
        return;
    }
}

// The component library's code of a key, or 0 for keys the game never reads.
static unsigned short VirtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<unsigned short>('A' + (k - Qt::Key_A));
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    if (KeyDownTaken(this, OnKeyDown, VirtualKey(e), e))
        return;
    QWidget::keyPressEvent(e);
}

void TForm::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (OnEnter)
        Guarded([this] { OnEnter(this); });
}

void TForm::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (OnExit)
        Guarded([this] { OnExit(this); });
}

void TForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (OnClose)
        Guarded([this] { OnClose(this); });
}
