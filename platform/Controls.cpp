/*
 * Implements the game's button, panel, memo and timer on top of Qt, and the layout code that
 * aligns and zooms the controls of a form or panel. KeepLayout stores each control's unzoomed
 * place, font and frame as widget properties; ZoomControls and AlignControls compute in those
 * layout pixels, and PlaceControl turns the result into screen geometry. KeepLayout must therefore
 * run while the controls still stand at their unzoomed size. Handlers of the game are called
 * through Guarded, so their errors stay out of Qt's frames. The timer has no clock of its own: it
 * joins the frame clock and works out at each frame how many ticks are due.
 */
#include "platform/Controls.h"
#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/CustomForm.h"
#include "platform/Frame.h"
#include "platform/Image.h"
#include "platform/Visibility.h"
#include "platform/Zoom.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Only Tab gives a button the focus, so a mouse click leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

void TButton::keyPressEvent(QKeyEvent* e)
{
    // Qt's button would use the arrows to move the focus to a neighbouring button. Ignored here,
    // the event goes on to the parent widget.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: e->ignore(); return;
    default: QPushButton::keyPressEvent(e);
    }
}

void TButton::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inside the button's edge, as thick at every zoom as the layout is.
    const qreal w = std::max<qreal>(1.5, 1.5 * TZoom::Scale());
    // The pen is centred on this rectangle, so insetting by half its width keeps the whole ring
    // inside the button: at scale 1, w is 1.5 and the 3 pixel stroke covers 0 to 3 from the edge.
    const QRectF ring = QRectF(rect()).adjusted(w, w, -w, -w);
    p.setPen(QPen(FocusRingColour, 2 * w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ring, 2 * w, 2 * w);
}

// Takes the focus from the control, or from a child of it, before it is disabled or hidden.
// Otherwise Qt would pass the focus to the next control in the tab order by itself. If the focus
// is elsewhere in the window, nothing changes.
static void LeaveFocusWithForm(QWidget* control)
{
    QWidget* focus = control->window()->focusWidget();
    if (!focus || (focus != control && !control->isAncestorOf(focus)))
        return;
    if (auto* form = qobject_cast<TCustomForm*>(control->window()))
        form->SetActiveControl(nullptr);
    else
        control->window()->setFocus(Qt::OtherFocusReason);
}

void TButton::SetEnabled(bool v)
{
    if (!v)
        LeaveFocusWithForm(this);
    setEnabled(v);
}

// Controls on a coloured form keep the desktop's own face colour: the form's
// colour is its background, not theirs.
static void KeepFaceColour(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    w->setPalette(p);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    InstallAccessibleFactory();
    KeepFaceColour(this);
    setAutoFillBackground(true);
}

void TPanel::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    AlignControls(this);
}

namespace {

// The controls of a form or panel that follow the zoom: not windows, not
// the surface of run-time pictures (each picture there places itself).
std::vector<QWidget*> LaidOutChildren(const QWidget* parent)
{
    std::vector<QWidget*> list;
    const auto* form = qobject_cast<const TCustomForm*>(parent);
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && (!form || w != form->GraphicLayer()))
            list.push_back(w);
    }
    return list;
}

bool HoldsControls(const QWidget* w)
{
    return qobject_cast<const TPanel*>(w) || qobject_cast<const TCustomForm*>(w);
}

// The control's place in unzoomed pixels. An image keeps its own bounds; any other control has the
// property once KeepLayout has run, and before that its geometry is the layout.
QRect LayoutRect(const QWidget* w)
{
    if (auto* image = qobject_cast<const TImage*>(w))
        return image->Bounds();
    const QVariant kept = w->property("LayoutRect");
    return kept.isValid() ? kept.toRect() : w->geometry();
}

void PlaceControl(QWidget* w, const QRect& layout)
{
    if (auto* image = qobject_cast<TImage*>(w)) {
        image->SetBounds(layout);
        return;
    }
    // The property is updated only where KeepLayout made it. Creating it here would make
    // LayoutRect ignore later changes of the geometry.
    if (w->property("LayoutRect").isValid())
        w->setProperty("LayoutRect", layout);
    const qreal scale = TZoom::Scale();
    w->setGeometry((scale == 1 ? layout : ScaledArea(layout, scale)).translated(TCustomForm::OriginFor(w)));
}

int LayoutFrameWidth(const QWidget* w)
{
    // The kept width comes first because ZoomLook changes the real line width, and the layout must
    // not shift with the zoom.
    const QVariant kept = w->property("LayoutFrameWidth");
    if (kept.isValid())
        return kept.toInt();
    const auto* frame = qobject_cast<const QFrame*>(w);
    return frame ? frame->frameWidth() : 0;
}

QRect LayoutClient(const QWidget* parent)
{
    if (auto* form = qobject_cast<const TCustomForm*>(parent))
        return QRect(0, 0, form->ClientWidth(), form->ClientHeight());
    const int frame = LayoutFrameWidth(parent);
    // A panel of 200 by 100 with a frame of 2 leaves 196 by 96, starting at (2, 2).
    return QRect(QPoint(), LayoutRect(parent).size()).adjusted(frame, frame, -frame, -frame);
}

}  // namespace

// Each aligned part cuts its strip off the client area, so the order decides who gets the corners:
// bottom first, then right, and alClient takes the rest. In a client of 640 by 480, a bottom bar
// 20 high starts at y 460, a right part 100 wide starts at x 540 and is 460 high, and 540 by 460
// remain.
void AlignControls(QWidget* parent)
{
    QRect client = LayoutClient(parent);
    const std::vector<QWidget*> children = LaidOutChildren(parent);
    auto place = [&](const char* align, auto&& geometryFor) {
        for (QWidget* w : children)
            if (w->property("Align").toString() == QLatin1String(align))
                PlaceControl(w, geometryFor(LayoutRect(w)));
    };
    place("alBottom", [&](const QRect& now) {
        QRect r(client.left(), client.bottom() - now.height() + 1, client.width(), now.height());
        client.setBottom(r.top() - 1);
        return r;
    });
    place("alRight", [&](const QRect& now) {
        QRect r(client.right() - now.width() + 1, client.top(), now.width(), client.height());
        client.setRight(r.left() - 1);
        return r;
    });
    place("alClient", [&](const QRect&) { return client; });

    // Where a part is aligned to the right edge, the other controls keep
    // clear of it: in a window narrower than its design (a compositor may
    // force that) a control that would lie beneath that part moves left
    // until it is clear, and goes back to its place as the window widens.
    bool rightPart = false;
    for (QWidget* w : children)
        rightPart = rightPart || w->property("Align").toString() == QLatin1String("alRight");
    if (!rightPart)
        return;
    for (QWidget* w : children) {
        const QString align = w->property("Align").toString();
        if (!align.isEmpty() && align != QLatin1String("alNone"))
            continue;
        const QRect now = LayoutRect(w);
        // The first pass records the designed left edge. Later passes can't take it from
        // LayoutRect, which PlaceControl may already have moved.
        QVariant designed = w->property("DesignedLeft");
        if (!designed.isValid()) {
            designed = now.x();
            w->setProperty("DesignedLeft", designed);
        }
        // With 540 columns left, a control designed at x 500 and 60 wide moves to 480; with 640
        // left it returns to 500. One wider than the area starts at its left edge.
        const int left = qMax(client.left(), qMin(designed.toInt(), client.right() + 1 - now.width()));
        PlaceControl(w, QRect(QPoint(left, now.y()), now.size()));
    }
}

void KeepLayout(QWidget* parent)
{
    for (QWidget* w : LaidOutChildren(parent)) {
        if (!qobject_cast<TImage*>(w))
            w->setProperty("LayoutRect", w->geometry());
        // Only a font set on the control itself is kept. An inherited one follows the parent's
        // font when that is zoomed.
        if (w->testAttribute(Qt::WA_SetFont))
            w->setProperty("LayoutFont", w->font().pointSizeF());
        if (auto* frame = qobject_cast<QFrame*>(w)) {
            w->setProperty("LayoutFrameWidth", frame->frameWidth());
            w->setProperty("LayoutLineWidth", frame->lineWidth());
        }
        if (HoldsControls(w))
            KeepLayout(w);
    }
    // The loop covers children only, so the form's own font is kept here.
    if (qobject_cast<TCustomForm*>(parent) && parent->testAttribute(Qt::WA_SetFont))
        parent->setProperty("LayoutFont", parent->font().pointSizeF());
}

// The fonts and frame lines of a control as the zoom draws them.
static void ZoomLook(QWidget* w, qreal scale)
{
    // The size is computed from the kept one, not the current one, so repeated zooms don't add up.
    // A font sized in pixels reports a point size of -1 and is left alone.
    if (const QVariant size = w->property("LayoutFont"); size.isValid() && size.toReal() > 0) {
        QFont f = w->font();
        f.setPointSizeF(size.toReal() * scale);
        w->setFont(f);
    }
    // A line that exists never shrinks below one pixel, and a line of 0 stays 0: 2 at scale 1.5
    // gives 3, 1 at scale 0.4 gives 1.
    if (const QVariant line = w->property("LayoutLineWidth"); line.isValid())
        if (auto* frame = qobject_cast<QFrame*>(w))
            frame->setLineWidth(qMax(line.toInt() > 0 ? 1 : 0, qRound(line.toInt() * scale)));
}

// Works from the outside in. The parent's controls are placed and aligned before any panel among
// them is entered, because a panel's children are aligned within the layout size that this step
// gives it.
void ZoomControls(QWidget* parent)
{
    const qreal scale = TZoom::Scale();
    if (qobject_cast<TCustomForm*>(parent))
        ZoomLook(parent, scale);
    for (QWidget* w : LaidOutChildren(parent)) {
        ZoomLook(w, scale);
        PlaceControl(w, LayoutRect(w));
    }
    AlignControls(parent);
    for (QWidget* w : LaidOutChildren(parent))
        if (HoldsControls(w))
            ZoomControls(w);
}

// An invalid QVariant removes a dynamic property, so LayoutRect reads the plain geometry again
// until the next KeepLayout.
void ForgetLayout(QWidget* parent)
{
    for (QWidget* w : LaidOutChildren(parent)) {
        for (const char* name : {"LayoutRect", "LayoutFont", "LayoutFrameWidth", "LayoutLineWidth"})
            w->setProperty(name, QVariant());
        if (HoldsControls(w))
            ForgetLayout(w);
    }
    parent->setProperty("LayoutFont", QVariant());
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    KeepFaceColour(this);
    // Like the component library's memo, Tab moves on to the next control
    // instead of typing a tab into the text.
    setTabChangesFocus(true);
    // Mouse events of a scrolling text widget arrive at its viewport, so clicks are watched there.
    viewport()->installEventFilter(this);
}

int TMemo::LineCount() const
{
    // Counts paragraphs, not wrapped rows; an empty document still has one.
    return document()->blockCount();
}

QString TMemo::Line(int index) const
{
    // An index outside the document finds an invalid block, whose text is empty.
    return document()->findBlockByNumber(index).text();
}

void TMemo::SetVisible(bool v)
{
    if (!v)
        LeaveFocusWithForm(this);
    setVisible(v);
}

// Makes a click out of a left press and a release close to it, so dragging to select text doesn't
// count. The second press of a double click arrives as its own event type and is treated as a
// press too, so a double click calls OnClick twice. The events still go on to the text widget.
bool TMemo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport())
        return QPlainTextEdit::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
        type == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        if (me->button() == Qt::LeftButton && type != QEvent::MouseButtonRelease) {
            pressed = true;
            pressedAt = at;
        } else if (me->button() == Qt::LeftButton && pressed) {
            pressed = false;
            const bool inPlace = (at - pressedAt).manhattanLength() < QApplication::startDragDistance();
            if (inPlace && viewport()->rect().contains(at) && OnClick)
                Guarded([this] { OnClick(this); });
        }
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

// Offers a key to the handler and tells whether the handler took it by setting it to 0. If Guarded
// has not yet run the handler on return, the key is still set and the answer is false.
bool KeyDownTaken(TObject* sender, const TKeyEvent& handler, unsigned short key, const QKeyEvent* e)
{
    if (!key || !handler)
        return false;
    TShiftState shift = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (e->modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    if (e->modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    // Held handlers run after the event is gone: the key lives with them.
    auto asked = std::make_shared<unsigned short>(key);
    Guarded([sender, handler, asked, shift] { handler(sender, *asked, shift); });
    return !*asked;
}

// Only Escape is offered to OnKeyDown; other keys go straight to the text.
void TMemo::keyPressEvent(QKeyEvent* e)
{
    // The handler may clear the key to keep it from the text.
    if (e->key() == Qt::Key_Escape && KeyDownTaken(this, OnKeyDown, VK_ESCAPE, e))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

TTimer::TTimer(QObject* owner) : QObject(owner) {}

TTimer::~TTimer()
{
    // The clock's callback captures this timer, so it must be gone before the timer is.
    FrameClock::Leave(this);
}

void TTimer::SetInterval(int ms)
{
    // The interval is a divisor in deliverDueTicks and must not be 0. A change while enabled
    // starts the count afresh.
    interval = qMax(1, ms);
    if (enabled)
        restart();
}

void TTimer::SetEnabled(bool v)
{
    if (v == enabled)
        return;
    enabled = v;
    if (v) {
        restart();
        followSight();
    } else {
        // A new run number ends a delivery loop in progress, even if the handler disables and
        // enables the timer within one tick.
        ++run;
        rested = false;
        FrameClock::Leave(this);
    }
}

// With a null window the timer counts as seen and never rests.
void TTimer::SetRestsUnseen(QWidget* window)
{
    watched = window;
    WatchSight(window, this, [this] { followSight(); });
    followSight();
}

// Joins the frame clock while the player can see the window (or is about to
// see it for the first time: the first ticks are made before the first
// paint), leaves it while not.
void TTimer::followSight()
{
    if (!enabled)
        return;
    const bool seen = !watched || SeenByPlayer(watched) || ComingIntoSight(watched);
    if (seen && !FrameClock::Joined(this)) {
        FrameClock::Join(this, FrameClock::Stage::Ticks, [this] { deliverDueTicks(); });
    } else if (!seen) {
        // Remembered so that the first delivery after the rest can hand over the missed ticks in
        // one call.
        rested = true;
        FrameClock::Leave(this);
    }
}

void TTimer::restart()
{
    started = FrameClock::Now();
    delivered = 0;
    ++run;
}

void TTimer::deliverDueTicks()
{
    // A tick that opens a message box must not be entered again by the
    // frames that the box's own loop runs.
    if (!OnTimer || ticking)
        return;
    if (watched && !SeenByPlayer(watched) && !ComingIntoSight(watched)) {
        followSight();
        return;
    }
    // Ticks are counted from the start of the run, so a late frame doesn't shift the rhythm: at an
    // interval of 40, 130 ms after the start, 3 are due, and if 1 was delivered, 2 follow now.
    const std::int64_t due = (FrameClock::Now() - started) / interval;
    const unsigned thisRun = run;
    ticking = true;
    if (std::exchange(rested, false) && OnCatchUp && due > delivered) {
        const std::int64_t owed = due - delivered;
        // Set before the call, so that a restart inside the handler keeps its own count of 0.
        delivered = due;
        Guarded([this, owed] { OnCatchUp(this, owed); });
        ticking = false;
        return;
    }
    // At most about one second of ticks is made up, the rest is dropped: at an interval of 50 that
    // is 20, so with 60 owed the first 40 are skipped. Intervals above a second still get one.
    const std::int64_t mostOwed = qMax(1, 1000 / interval);
    if (due - delivered > mostOwed)
        delivered = due - mostOwed;
    // The handler may stop or restart the timer, and due belongs to the old run, so both are
    // checked before each tick. Counting before the call leaves a restarted run at 0.
    while (enabled && run == thisRun && delivered < due) {
        ++delivered;
        Guarded([this] { OnTimer(this); });
    }
    // This line is reached even when a handler fails, since Guarded lets no exception out; a flag
    // left set would silence the timer.
    ticking = false;
}
