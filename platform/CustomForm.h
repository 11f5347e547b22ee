// What the controls on a form know of it: its client area in the layout's
// pixels, where the layout lies in it at the zoom, the control that has the
// keyboard focus, and the surface for pictures created at run time. The
// form itself (Form.h) builds on this; the controls, the picture control and
// the accessible table need no more of it, so they lie beneath the form.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class TCustomForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustomForm(QWidget* parent = nullptr);

    // The client area in the layout's own pixels, whatever the zoom.
    int ClientWidth() const;
    int ClientHeight() const;

    // The zoom in percent, or ZoomToFit: the layout as large as the window
    // allows with its shape kept, centred across the window and along its
    // bottom edge, the form's colour around it; a bar along the bottom spans
    // the whole width.
    static constexpr int ZoomToFit = 0;
    int Zoom() const { return zoom; }
    // Where the layout's corner lies in the client area: off the origin
    // only while fitted.
    QPoint Origin() const { return origin; }
    // The offset from the layout to the screen of a control's parent: the
    // layout's corner for controls on the form or on its surface.
    static QPoint OriginFor(const QWidget* control);
    // An area of the layout, in the form's client coordinates on the screen.
    QRect ToScreen(const QRect& layout) const;

    // The control that has the keyboard focus in the form, or none while the
    // form itself has it. None is the neutral place for the keyboard: keys
    // reach no control there, so Space and Enter do nothing, while Tab and
    // Shift+Tab enter the tab order and access keys work as anywhere.
    QWidget* ActiveControl() const;
    void SetActiveControl(QWidget* control);

    // The surface for picture controls created at run time: it covers the
    // whole client area, lies above the layout's own pictures and beneath
    // its panels and text boxes, whatever is brought to the front on it.
    QWidget* GraphicLayer() const { return layer; }

protected:
    QWidget* layer;
    int zoom = 100;
    QPoint origin;
    QSize design;  // the client area the layout was drawn for
};
