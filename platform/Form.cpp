#include "platform/Form.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Image.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QResizeEvent>

TForm::TForm(QWidget* parent) : QWidget(parent), layer(new QWidget(this))
{
    layer->setObjectName(QStringLiteral("GraphicLayer"));
    layer->setAttribute(Qt::WA_NoSystemBackground);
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
    layer->setGeometry(rect());
    AlignControls(this);
}

QWidget* TForm::ActiveControl() const
{
    QWidget* w = focusWidget();
    return w == this ? nullptr : w;
}

void TForm::SetActiveControl(QWidget* control)
{
    // A window that is not active takes the focus when it next becomes active.
    (control ? control : this)->setFocus(Qt::OtherFocusReason);
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layer->setGeometry(rect());
    AlignControls(this);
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

void TForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (OnClose)
        Guarded([this] { OnClose(this); });
}
