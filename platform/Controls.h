// Buttons, panels, the memo and the timer of the main window's layout.
#pragma once

#include "platform/Application.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

class QTimer;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v) { setEnabled(v); }

    TNotifyEvent OnClick;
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
void AlignControls(QWidget* parent);

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }
    void Hide() { hide(); }
    void Show() { show(); }
    int LineCount() const;
    QString Line(int index) const;

    // A click in the text area; the scroll bar is not part of it.
    TNotifyEvent OnClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner);

    int Interval() const;
    void SetInterval(int ms);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool v);

    TNotifyEvent OnTimer;

private:
    QTimer* timer;
    bool enabled = false;
    bool ticking = false;
};
