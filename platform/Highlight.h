// Marks on a form's table that come and go by themselves: outlined areas
// that blink a few times, or a short note. They lie above the cards and
// beneath the button bar and the rules text, and take no mouse input.
#pragma once

#include "platform/Canvas.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;
class QTimer;
class TForm;

// The colour of the marks: an orange of their own, unlike the keyboard's
// frames (platform/Selection.h), so that a hint is never taken for the
// selection; and the tint laid over the cards marked.
inline const QColor MarkColour{255, 128, 0};
inline const QColor MarkTint{255, 128, 0, 70};

class THighlight : public QWidget {
    Q_OBJECT
public:
    explicit THighlight(TForm* form);

    // Outlines the areas Times times: each time lit for LitMs, then dark for DarkMs.
    void Flash(std::vector<TRect> areas, int times, int litMs, int darkMs);
    // Marks a move for that long: the area of what moves and the area it
    // goes to, outlined and joined by an arrow from the one to the other.
    void ShowMove(const TRect& from, const TRect& to, int ms);
    // Shows a short note centred on (X, Y) for that long, or until Stop
    // with ms 0; a line break in the text begins a new line.
    void Note(const QString& text, int X, int Y, int ms);
    // Takes every mark away at once.
    void Stop();

    bool Lit() const { return !isHidden(); }
    const std::vector<TRect>& Areas() const { return areas; }
    bool Arrow() const { return arrow; }
    const QString& NoteText() const { return note; }
    // How many times the areas have been lit since the last Flash.
    int TimesLit() const { return timesLit; }
    // How long the last Flash shows, from its first lighting to its last going dark.
    int FlashMs() const { return flashMs; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void step();
    void light();
    void drawArrow(QPainter& p, const TRect& from, const TRect& to);

    QTimer* timer;
    std::vector<TRect> areas;
    QString note;
    QPoint noteCentre;
    bool arrow = false;
    int timesLeft = 0, timesLit = 0, litMs = 0, darkMs = 0, flashMs = 0;
};
