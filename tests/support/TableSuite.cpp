/*
 * Sets up a window for each test function in the order the steps depend on: the form, its deck,
 * its activation, and last the click that deals. The flight speed is set once and stays for the
 * program's run.
 */
#include "support/TableSuite.h"

void TableSuite::initTestCase()
{
    if (opening.instantFlights)
        TGameTuning::FlightStepFloor = std::chrono::microseconds{0};
}

void TableSuite::init()
{
    fixture = std::make_unique<MainWindowFixture>();
    switch (opening.deck) {
    case Deck::None:
        break;
    case Deck::InOrder:
        fixture->BuildDeck(false);
        break;
    case Deck::Shuffled:
        fixture->BuildDeck(true);
        break;
    case Deck::FirstTick:
        f().TimerTimer(nullptr);
        break;
    }
    if (opening.active) {
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
    }
    if (opening.dealt)
        f().ButtonStart->click();
}

void TableSuite::cleanup()
{
    fixture.reset();
}
