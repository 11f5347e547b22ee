#include "platform/Controls.h"
#include "platform/Frame.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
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

bool TMemo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease && OnClick) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (viewport()->rect().contains(me->position().toPoint()))
            Guarded([this] { OnClick(this); });
    }
    return QPlainTextEdit::eventFilter(watched, event);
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
