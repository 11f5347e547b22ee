// The base of the suites that play on the main window: before each test
// function a fresh window (MainWindowFixture: shown, its attract timer held,
// the random source at its start value), set up as the suite asks; after it,
// the window is gone.
//
// A suite derives from TableSuite and says in its constructor how each test
// function finds the table (nothing said: the window as start-up shows it):
//
//     class TestUndo : public TableSuite {
//         Q_OBJECT
//     public:
//         TestUndo() : TableSuite({.deck = Deck::InOrder, .active = true, .dealt = true}) {}
//     private slots:
//         void someTest() { ... f().ButtonStart ... on("SA") ... }
//
// QtTest calls initTestCase, init and cleanup by name, and only the most
// derived class's. A suite that needs more declares the slot itself and
// calls the base's in it:
//
//     void init()
//     {
//         TableSuite::init();
//         Said.clear();
//     }
#pragma once

#include "support/TestSupport.h"

#include <memory>

class TableSuite : public QObject {
    Q_OBJECT

public:
    // The deck as a test function finds it.
    enum class Deck {
        None,       // not built: the window before the attract timer's first tick
        InOrder,    // built in new-deck order and hidden (MainWindowFixture::BuildDeck(false))
        Shuffled,   // built and shuffled as the first tick does, without its stamp (BuildDeck(true))
        FirstTick,  // the attract timer's first tick has run: the deck shuffled and one card stamped
    };
    struct Opening {
        Deck deck = Deck::None;
        bool active = false;          // the window made the active one (waited for)
        bool dealt = false;           // ゲーム開始 clicked: a game is under way
        bool instantFlights = false;  // for the whole suite, a flight's steps take no set time
    };

protected:
    TableSuite() : TableSuite(Opening{}) {}
    explicit TableSuite(Opening opening) : opening(opening) {}

    // The window of the test function running now. A test may replace it
    // (reset it and make another); cleanup ends whichever is there.
    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }
    // A point on the visible part of the card with this identity ("SA", "D10").
    QPoint on(const QString& name) { return Pointer::On(CardNumberOf(name)); }

protected slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    const Opening opening;
};
