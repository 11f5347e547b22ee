#include "platform/Selection.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Zoom.h"
#include "platform/Image.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Each band of a frame is this many logical pixels wide: dark, bright, dark.
constexpr int Band = 2;
const QColor Dark(0, 0, 0);
const QColor ChosenColour(255, 230, 0);
const QColor TakenColour(255, 64, 255);

bool IsEmpty(const TRect& r)
{
    return r.Width() <= 0 || r.Height() <= 0;
}

// An outline drawn inside a rectangle of device pixels, width pixels wide.
void Outline(QPainter& p, const QRect& r, int width, const QColor& colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.bottom() + 1 - width, r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    p.fillRect(QRect(r.right() + 1 - width, r.top(), width, r.height()), colour);
}

// Three bands around the area, the middle one bright; the frame lies just
// outside the cards so that it hides none of a card's face, or as many
// frames further out (ring 1) around another frame in the same place.
void DrawFrame(QPainter& p, const TRect& area, qreal ratio, const QColor& bright, int ring = 0)
{
    const int outside = 3 * Band * (ring + 1);
    QRect logical(area.Left - outside, area.Top - outside, area.Width() + 2 * outside, area.Height() + 2 * outside);
    QRect d = DeviceRect(logical, ratio);
    const int band = qMax(1, qRound(Band * ratio));
    Outline(p, d, band, Dark);
    d.adjust(band, band, -band, -band);
    Outline(p, d, band, bright);
    d.adjust(band, band, -band, -band);
    Outline(p, d, band, Dark);
}

}  // namespace

TSelectionFrame::TSelectionFrame(TForm* f) : QWidget(f->GraphicLayer()), form(f)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    qApp->installEventFilter(this);
}

void TSelectionFrame::Frame(const TRect& c, const TRect& t)
{
    chosen = c;
    taken = t;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void TSelectionFrame::Hide()
{
    chosen = taken = TRect{};
    hide();
}

void TSelectionFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn in device pixels, so that every band is whole pixels wide; the
    // frames' areas are in the layout's pixels, zoomed with it.
    const qreal screen = devicePixelRatioF();
    const qreal ratio = screen * TZoom::Scale();
    p.scale(1 / screen, 1 / screen);
    p.translate(form->Origin() * screen);
    if (!IsEmpty(taken))
        DrawFrame(p, taken, ratio, TakenColour);
    // Where the chosen cards overlap the run taken up (a card just taken up
    // is both), the chosen frame goes round the taken one, which stays in sight.
    const bool overlap = !IsEmpty(taken) && chosen.Left < taken.Right && taken.Left < chosen.Right &&
                         chosen.Top < taken.Bottom && taken.Top < chosen.Bottom;
    if (!IsEmpty(chosen))
        DrawFrame(p, chosen, ratio, ChosenColour, overlap ? 1 : 0);
}

bool TSelectionFrame::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == form && OnPointer)
        Guarded([this] { OnPointer(this); });
    return false;
}
