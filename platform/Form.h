// A form: a top-level window with a client area, a caption and a surface on
// which picture controls created at run time are drawn.
#pragma once

#include "platform/Controls.h"
#include "platform/CustomForm.h"

#include <QWidget>

#include <functional>

class TForm : public TCustomForm {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& c) { setWindowTitle(c); }
    void Close() { close(); }

    // The form takes the size of its layout at that zoom (unless maximized),
    // and may not be made smaller (fitted: not below half the layout's size).
    void SetZoom(int percent);
    // Before the form is first shown: where the layout at its zoom would not
    // fit the screen's available area, title bar included, the form opens
    // fitted, as large as fits; then, where the platform lets the game place
    // windows, it is centred on that area and kept wholly inside it.
    void OpenOnScreen(bool placeIt);
    // The size a fitted form opens at (none: the layout's at 100 %), and
    // whether it opens maximized.
    void SetFittedWindow(const QSize& size, bool maximized);
    // A zoom the player chooses on the shown form: as SetZoom, and then the
    // form is kept wholly on the screen as at start-up, moved as little as
    // it takes, fitted as large as fits where the zoom cannot fit.
    void ChooseZoom(int percent);

    // Where Tab and Shift+Tab lead from the form itself: a control of the tab
    // order, which the cycle goes on from in its own order. Without one, or
    // while it cannot take the focus, the first or the last of the order.
    std::function<QWidget*()> TabEntry;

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
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void putWhole(int looksLeft);
    bool screenRoom(bool assumeFrame, QRect& area, QMargins& frame) const;
    void fitInto(const QSize& room);
    qreal mostScale(const QSize& room) const;
    void watchDensity();
    void fitScale();
    void layOut();
    QSize zoomedSize(qreal scale) const;

    QSize designMinimum;  // the least client area the layout may have at 100 %
    QSize fittedSize;     // the size a fitted form opens at
    bool fittedMaximized = false;  // and whether it opens maximized
    qreal shownRatio = 0;  // the density the window was last exposed at
    bool zooms = false;   // this form chose the zoom that every form shows
    bool wholeOnShow = false;  // to be put wholly on the screen once shown
    bool kept = false;    // the controls' layout places are kept apart from their screen places
};
