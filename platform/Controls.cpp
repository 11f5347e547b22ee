#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Frame.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <memory>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

void TButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: e->ignore(); return;
    default: QPushButton::keyPressEvent(e);
    }
}

static void LeaveFocusWithForm(QWidget* control)
{
    QWidget* focus = control->window()->focusWidget();
    if (!focus || (focus != control && !control->isAncestorOf(focus)))
        return;
    if (auto* form = qobject_cast<TForm*>(control->window()))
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
    KeepFaceColour(this);
    setAutoFillBackground(true);
}

void TPanel::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    AlignControls(this);
}

void AlignControls(QWidget* parent)
{
    QRect client = parent->contentsRect();
    const QObjectList& children = parent->children();
    auto place = [&](const char* align, auto&& geometryFor) {
        for (QObject* o : children) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && w->property("Align").toString() == QLatin1String(align))
                w->setGeometry(geometryFor(w));
        }
    };
    place("alBottom", [&](QWidget* w) {
        QRect r(client.left(), client.bottom() - w->height() + 1, client.width(), w->height());
        client.setBottom(r.top() - 1);
        return r;
    });
    place("alRight", [&](QWidget* w) {
        QRect r(client.right() - w->width() + 1, client.top(), w->width(), client.height());
        client.setRight(r.left() - 1);
        return r;
    });
    place("alClient", [&](QWidget*) { return client; });

    // Where a part is aligned to the right edge, the other controls keep
    // clear of it: in a window narrower than its design (a compositor may
    // force that) a control that would lie beneath that part moves left
    // until it is clear, and goes back to its place as the window widens.
    bool rightPart = false;
    for (QObject* o : children)
        rightPart = rightPart || o->property("Align").toString() == QLatin1String("alRight");
    if (!rightPart)
        return;
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        const QString align = o->property("Align").toString();
        if (!w || w->isWindow() || (!align.isEmpty() && align != QLatin1String("alNone")))
            continue;
        QVariant designed = w->property("DesignedLeft");
        if (!designed.isValid()) {
            designed = w->x();
            w->setProperty("DesignedLeft", designed);
        }
        w->move(qMax(client.left(), qMin(designed.toInt(), client.right() + 1 - w->width())), w->y());
    }
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    KeepFaceColour(this);
    // Like the component library's memo, Tab moves on to the next control
    // instead of typing a tab into the text.
    setTabChangesFocus(true);
    viewport()->installEventFilter(this);
}

int TMemo::LineCount() const
{
    return document()->blockCount();
}

QString TMemo::Line(int index) const
{
    return document()->findBlockByNumber(index).text();
}

void TMemo::SetVisible(bool v)
{
    if (!v)
        LeaveFocusWithForm(this);
    setVisible(v);
}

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
    FrameClock::Leave(this);
}

void TTimer::SetInterval(int ms)
{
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
        FrameClock::Join(this, FrameClock::Stage::Ticks, [this] { deliverDueTicks(); });
    } else {
        ++run;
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
    const std::int64_t due = (FrameClock::Now() - started) / interval;
    const std::int64_t mostOwed = qMax(1, 1000 / interval);
    if (due - delivered > mostOwed)
        delivered = due - mostOwed;
    const unsigned thisRun = run;
    ticking = true;
    while (enabled && run == thisRun && delivered < due) {
        ++delivered;
        Guarded([this] { OnTimer(this); });
    }
    ticking = false;
}
