// Buttons, panels, the memo and the timer of the main window's layout.
#pragma once

#include "platform/Events.h"

#include <QColor>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdint>
#include <functional>

class QKeyEvent;
// Hands a key to a control's key handler with its component-library code and
// shift state; true when the handler cleared the key to keep it from the
// control's own handling.
bool KeyDownTaken(TObject* sender, const TKeyEvent& handler, unsigned short key, const QKeyEvent* e);

// A button disabled or a control hidden while it has the keyboard focus
// leaves the focus with its form (see TForm::ActiveControl), instead of
// handing it on along the tab order to a control the player never chose.

// The colour of the ring a button with the keyboard focus shows: a deep
// blue, unlike the table's yellow, magenta and orange marks.
inline const QColor FocusRingColour{0, 70, 200};

// A push button. It takes the keyboard focus by Tab only: a click of the
// pointer leaves the keyboard where it was; focused, it shows a ring. The
// arrow keys do not walk the focus from button to button; they go on to the
// form.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // With the keyboard focus, a ring of its own that shows plainly in any
    // desktop style: the style's own dotted line is easy to miss.
    void paintEvent(QPaintEvent* e) override;
};

// A panel; children that carry the layout property Align ("alBottom",
// "alRight", "alClient") follow its size.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// Lays out the children of parent that carry an Align property inside its
// contents rectangle: bottom-aligned first, then right-aligned, then the rest.
// It works in the layout's own pixels and puts each control where that
// place lies on the screen at the zoom now.
void AlignControls(QWidget* parent);

// While a form is zoomed, its controls' places, fonts and frames in the
// layout's own pixels are kept apart from their places on the screen (at
// 100 % the screen's are the layout's). KeepLayout remembers them as they
// are, ZoomControls puts the controls of a form or panel (and of the panels
// on it) where they lie at the zoom now, and ForgetLayout drops what was
// kept once the form shows its layout pixel for pixel again.
void KeepLayout(QWidget* parent);
void ZoomControls(QWidget* parent);
void ForgetLayout(QWidget* parent);

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v);
    void Hide() { SetVisible(false); }
    void Show() { SetVisible(true); }
    int LineCount() const;
    QString Line(int index) const;

    // A click of the left button in the text area: pressed and released in
    // one place. The scroll bar is not part of it, nor is a press that drags
    // out a selection.
    TNotifyEvent OnClick;
    // A key pressed while the memo has the focus, for the keys with a code
    // above; setting Key to 0 takes it from the memo.
    TKeyEvent OnKeyDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPoint pressedAt;
    bool pressed = false;
};

// A timer with an interval in milliseconds. Its ticks fall due every
// Interval ms of steady time from the moment it is enabled, and it delivers
// them at the frames of the frame clock (platform/Frame.h): at each frame,
// every tick that fell due since the last one, one after another, in order,
// before the frame's pictures are shown. The first frame comes when the
// event loop runs. A 1 ms timer thus ticks a thousand
// times a second but wakes the process about thirty times. A tick that turns
// the timer off ends the frame's ticks; ticks owed for more than a second
// (the process was stopped) are not made up beyond one second's worth.
//
// A timer told to rest while nobody sees a window (SetRestsUnseen) leaves
// the frame clock while the window is minimized, unmapped or wholly covered:
// no frames and no ticks. Its ticks go on falling due meanwhile, and the
// first frame after the window shows again hands all of them to OnCatchUp at
// once, with their count, for the owner to make up as it sees fit.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner);
    ~TTimer() override;

    int Interval() const { return interval; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool v);

    TNotifyEvent OnTimer;

    void SetRestsUnseen(QWidget* window);
    std::function<void(TObject* Sender, std::int64_t Ticks)> OnCatchUp;

private:
    void restart();
    void followSight();
    void deliverDueTicks();

    int interval = 1000;
    bool enabled = false;
    bool ticking = false;
    std::int64_t started = 0;    // on the frame clock, when it was enabled
    std::int64_t delivered = 0;  // ticks delivered since then
    unsigned run = 0;            // counts restarts, so that a tick's restart ends its frame
    QWidget* watched = nullptr;  // the window whose player the timer runs for
    bool rested = false;         // ticks fell due while nobody saw the window
};
