#include "platform/Form.h"
#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Image.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>

TForm::TForm(QWidget* parent) : QWidget(parent), layer(new QWidget(this))
{
    InstallAccessibleFactory();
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
