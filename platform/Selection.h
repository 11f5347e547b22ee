// The keyboard's selection on a form's table: a frame around the cards or
// the place chosen, and a second frame, of another colour, around a run the
// player has taken up to move; where the two overlap, the chosen frame goes
// round the other, so both show. The frames lie above the cards and beneath
// the button bar and the rules text, and take no mouse input. Their lines
// are laid on whole device pixels, dark edges around a bright core, so that
// they show on the table's teal and on a card's white at every scale.
#pragma once

#include "platform/Canvas.h"
#include "platform/Controls.h"

#include <QWidget>

#include <vector>

class TForm;

class TSelectionFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSelectionFrame(TForm* form);

    // Frames the chosen area and, unless empty, the run taken up.
    void Frame(const TRect& chosen, const TRect& taken);
    void Hide();
    bool Shown() const { return !isHidden(); }
    const TRect& Chosen() const { return chosen; }
    const TRect& Taken() const { return taken; }

    // A pointer button pressed anywhere in the form: the player has gone
    // over to the mouse.
    TNotifyEvent OnPointer;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm* form;
    TRect chosen, taken;
};
