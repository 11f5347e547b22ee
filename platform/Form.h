// A form: a top-level window with a client area, a caption and a surface on
// which picture controls created at run time are drawn.
#pragma once

#include "platform/Controls.h"

#include <QWidget>

#include <functional>

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void Close() { close(); }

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

    // Keys pressed while the form itself has the focus (no active control),
    // for the keys with a code in Controls.h; setting Key to 0 takes it.
    // Keys a focused control leaves alone pass here too: the handler asks
    // ActiveControl() whom they were meant for.
    TKeyEvent OnKeyDown;
    // The form itself takes the keyboard focus, or loses it.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // Called when the form is closed, by its close box, its system menu or
    // Close, before it goes.
    std::function<void(QObject* Sender)> OnClose;

protected:
    // Call once the layout's controls exist: puts the surface in its place in
    // the stacking order and lays the aligned controls out.
    void Loaded();
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* layer;
};
