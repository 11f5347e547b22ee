/*
 * Converts between layout and screen pixels using the shared zoom scale and the form's zoom,
 * origin and design, which the derived form sets together with that scale.
 */
#include "platform/CustomForm.h"
#include "platform/Zoom.h"

#include <QVariant>

TCustomForm::TCustomForm(QWidget* parent) : QWidget(parent), layer(new QWidget(this))
{
    layer->setObjectName(QStringLiteral("GraphicLayer"));
    layer->setAttribute(Qt::WA_NoSystemBackground);
}

int TCustomForm::ClientWidth() const
{
    const qreal scale = TZoom::Scale();
    // Fitted, the window may be wider than the scaled layout, and dividing its width would count
    // the margins too.
    if (zoom == ZoomToFit)
        return design.width();
    // The tiny addend keeps a quotient rounded just below a whole number from losing a pixel: 150
    // at scale 1.5 gives 100.
    return scale == 1 ? width() : qFloor(width() / scale + 1e-9);
}

int TCustomForm::ClientHeight() const
{
    const qreal scale = TZoom::Scale();
    if (zoom == ZoomToFit)
        return design.height();
    return scale == 1 ? height() : qFloor(height() / scale + 1e-9);
}

QPoint TCustomForm::OriginFor(const QWidget* control)
{
    const auto* form = qobject_cast<const TCustomForm*>(control->window());
    const QWidget* parent = control->parentWidget();
    // A bar widened to the window starts at its left edge, so its children carry the shift
    // themselves.
    if (parent && parent->property("LayoutShift").isValid())
        return parent->property("LayoutShift").toPoint();
    return form && parent && (parent == form || parent == form->layer) ? form->origin : QPoint();
}

QRect TCustomForm::ToScreen(const QRect& layout) const
{
    const qreal scale = TZoom::Scale();
    // The origin is in screen pixels, so it is added after scaling.
    return (scale == 1 ? layout : ScaledArea(layout, scale)).translated(origin);
}

QWidget* TCustomForm::ActiveControl() const
{
    QWidget* w = focusWidget();
    return w == this ? nullptr : w;
}

void TCustomForm::SetActiveControl(QWidget* control)
{
    // A window that is not active takes the focus when it next becomes active.
    (control ? control : this)->setFocus(Qt::OtherFocusReason);
}
