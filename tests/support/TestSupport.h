// Shared set-up for the suites: the two forms as start-up makes them, a closer
// for modal message boxes, and real pointer input through the window system.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "cards/Random.h"

#include <memory>

// Creates the card-sheet form once for the whole test program.
void EnsureFormTrump();

// A fresh main window, shown and exposed, with its timer stopped so that a
// test decides every step itself. RandomSeed is reset to its start value.
class MainWindowFixture {
public:
    explicit MainWindowFixture(bool stopTimer = true);
    ~MainWindowFixture();

    TFormMain& Form() { return *FormMain; }
    // Builds the deck the way the first tick does, without the attract stamp.
    void BuildDeck(bool shuffle);
};

// Closes every modal box that opens while it lives, recording what it showed.
class BoxCloser : public QObject {
public:
    BoxCloser();
    ~BoxCloser() override;
    QStringList Texts;
    QStringList Titles;

private:
    void poll();
    QTimer timer;
};

// Pointer input at a point of the main window's client area, through the
// window system: hit-testing, grabs and double-clicks happen as for a player.
namespace Pointer {
void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton);
void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton);
void Move(QPoint p);
void DoubleClick(QPoint p);  // press, release, press with the double-click flag, release
void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton);
}

// The colour of one pixel of the main window as the player sees it.
QRgb ScreenPixel(int x, int y);
