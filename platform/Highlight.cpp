#include "platform/Highlight.h"
#include "platform/Form.h"
#include "platform/Zoom.h"

#include <QPainter>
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

void THighlight::Note(const QString& text, int X, int Y, int ms)
{
    Stop();
    note = text;
    noteCentre = QPoint(X, Y);
    light();
    timer->start(ms);
}

void THighlight::Stop()
{
    timer->stop();
    areas.clear();
    note.clear();
    timesLeft = 0;
    timesLit = 0;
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
        else
            areas.clear();
        return;
    }
    light();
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
    if (!note.isEmpty()) {
        QFont f = font();
        f.setPixelSize(18);
        p.setFont(f);
        QRect text = p.fontMetrics().boundingRect(note).adjusted(-18, -12, 18, 12);
        text.moveCenter(noteCentre);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawRoundedRect(text, 6, 6);
        p.drawText(text, Qt::AlignCenter, note);
    }
}
