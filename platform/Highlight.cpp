#include "platform/Highlight.h"
#include "platform/Form.h"
#include "platform/Zoom.h"

#include <QPainter>
#include <QLineF>

#include <algorithm>
#include <utility>
#include <QTimer>

THighlight::THighlight(TForm* form) : QWidget(form->GraphicLayer()), timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &THighlight::step);
    hide();
}

void THighlight::Flash(std::vector<TRect> a, int times, int lit, int dark)
{
    Stop();
    areas = std::move(a);
    timesLeft = times;
    litMs = lit;
    darkMs = dark;
    flashMs = times * lit + (times - 1) * dark;
    light();
}

void THighlight::ShowMove(const TRect& from, const TRect& to, int ms)
{
    Flash({from, to}, 1, ms, 0);
    arrow = true;
    update();
}

void THighlight::Note(const QString& text, int X, int Y, int ms)
{
    Stop();
    note = text;
    noteCentre = QPoint(X, Y);
    light();
    if (ms > 0)
        timer->start(ms);
}

void THighlight::Stop()
{
    timer->stop();
    areas.clear();
    note.clear();
    timesLeft = 0;
    timesLit = 0;
    arrow = false;
    hide();
}

// Shows the marks over the whole surface, above every card.
void THighlight::light()
{
    setGeometry(parentWidget()->rect());
    raise();
    show();
    if (!areas.empty()) {
        --timesLeft;
        ++timesLit;
        timer->start(litMs);
    }
}

void THighlight::step()
{
    if (!note.isEmpty()) {
        Stop();
        return;
    }
    if (Lit()) {
        hide();
        if (timesLeft > 0)
            timer->start(darkMs);
        else {
            areas.clear();
            arrow = false;
        }
        return;
    }
    light();
}

namespace {

QRectF Box(const TRect& r)
{
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

// How far along the line from a (inside the box) the line leaves the box,
// as a share of the line's length.
double Leaving(const QRectF& box, QPointF a, QPointF b)
{
    double t = 1;
    const QPointF d = b - a;
    if (d.x() > 0)
        t = std::min(t, (box.right() - a.x()) / d.x());
    if (d.x() < 0)
        t = std::min(t, (box.left() - a.x()) / d.x());
    if (d.y() > 0)
        t = std::min(t, (box.bottom() - a.y()) / d.y());
    if (d.y() < 0)
        t = std::min(t, (box.top() - a.y()) / d.y());
    return t;
}

}  // namespace

// An arrow from the one area to the other, drawn between their outlines so
// that it covers no card it points at; none where the areas touch.
void THighlight::drawArrow(QPainter& p, const TRect& from, const TRect& to)
{
    const QRectF a = Box(from).adjusted(-8, -8, 8, 8), b = Box(to).adjusted(-8, -8, 8, 8);
    const QPointF ca = a.center(), cb = b.center();
    const double start = Leaving(a, ca, cb), end = 1 - Leaving(b, cb, ca);
    if (end - start <= 0)
        return;
    const QLineF line(ca + (cb - ca) * start, ca + (cb - ca) * end);
    if (line.length() < 16)
        return;
    // The head: two strokes back from the tip, 30 degrees either side.
    QLineF left = QLineF(line.p2(), line.p1()), right = left;
    left.setLength(16);
    right.setLength(16);
    left.setAngle(left.angle() + 30);
    right.setAngle(right.angle() - 30);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::black), 8.0}, std::pair{MarkColour, 4.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(line);
        p.drawLine(left);
        p.drawLine(right);
    }
}

void THighlight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The marks are drawn in the layout's pixels, zoomed with it.
    if (auto* form = qobject_cast<TForm*>(window())) {
        p.translate(form->Origin());
        p.scale(TZoom::Scale(), TZoom::Scale());
    }
    p.setBrush(Qt::NoBrush);
    for (const TRect& r : areas) {
        QRectF box(r.Left, r.Top, r.Width(), r.Height());
        p.fillRect(box, MarkTint);
        // A bright line between dark edges, so that it shows on the teal
        // table and on a card's white alike.
        const QRectF line = box.adjusted(-4, -4, 4, 4);
        p.setPen(QPen(Qt::black, 8));
        p.drawRoundedRect(line, 6, 6);
        p.setPen(QPen(MarkColour, 4));
        p.drawRoundedRect(line, 6, 6);
    }
    if (arrow && areas.size() == 2)
        drawArrow(p, areas.front(), areas.back());
    if (!note.isEmpty()) {
        QFont f = font();
        f.setPixelSize(18);
        p.setFont(f);
        QRect text = p.fontMetrics().boundingRect(QRect(), Qt::AlignCenter, note).adjusted(-18, -12, 18, 12);
        text.moveCenter(noteCentre);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawRoundedRect(text, 6, 6);
        p.drawText(text, Qt::AlignCenter, note);
    }
}
