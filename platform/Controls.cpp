#include "platform/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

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

TTimer::TTimer(QObject* owner) : QObject(owner), timer(new QTimer(this))
{
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] {
        // A tick that opens a message box must not be entered again by the
        // ticks that the box's own loop delivers.
        if (!OnTimer || ticking)
            return;
        ticking = true;
        Guarded([this] { OnTimer(this); });
        ticking = false;
    });
}

int TTimer::Interval() const
{
    return timer->interval();
}

void TTimer::SetInterval(int ms)
{
    timer->setInterval(ms);
}

void TTimer::SetEnabled(bool v)
{
    enabled = v;
    if (v)
        timer->start();
    else
        timer->stop();
}
