// Dragging runs of cards, clicking the hand, double-clicking cards home and
// the flight, all through pointer events that the window system delivers.
#include "support/TableSuite.h"

// Where Pointer::On presses a card: the pressed card keeps this point under the pointer.
const QPoint Grab(CardWidth / 2, 7);

// Each test sets up a position, sends presses, moves and releases, and compares places, piles or a
// snapshot of the whole table with what the rules give. Positions are written as pile number and
// cards, bottom card first, with # before a card lying face down. Piles 0 to 3 are the goals, 4 is
// the hand, 5 the discard pile and 6 to 12 the tableau. A press takes a run out of its pile at
// once, moves carry it, and a release lays it down. Box closers and flight recorders are made
// before the input, since a box or flight can be over when the input call returns.
class TestDrag : public TableSuite {
    Q_OBJECT

public:
    // The unshuffled deck makes the deal known, which the tests that don't arrange their own
    // position rely on. Instant flights still go through their 100 steps, so a recorder sees each
    // of them.
    TestDrag() : TableSuite({.deck = Deck::InOrder, .dealt = true, .instantFlights = true}) {}

private:
    TCard* card(const QString& name) { return f().Game.Deck().Cards[CardNumberOf(name)]; }
    QPoint place(const QString& name) { return card(name)->pos(); }
    // Lists the pile from its bottom card to its top, so last() is the card that can be reached.
    // An empty pile gives an empty list, on which last() must not be called.
    QStringList pile(int p)
    {
        QStringList names;
        // Items counts from 1, and Items[Count] is the top card.
        for (int s = 1; s <= f().Game.Piles()[p].Count; ++s)
            names << CardName(f().Game.Piles()[p].Items[s]);
        return names;
    }
    // Both halves matter: a card sent to its goal, for one, is disabled though it has been turned
    // up, so the face alone doesn't tell whether a card can be taken.
    bool faceUpAndEnabled(const QString& name)
    {
        return ShowsFace(CardNumberOf(name)) && card(name)->Enabled();
    }
    bool faceDownAndDisabled(const QString& name)
    {
        return ShowsBack(CardNumberOf(name)) && !card(name)->Enabled();
    }

private slots:
    void clickOnHandTopTurnsItOntoTheDiscardPile()
    {
        // The deal of an unshuffled deck: the king of spades on top of the hand, the queen beneath.
        QCOMPARE(CardName(51), QStringLiteral("SK"));
        Pointer::Click(on("SK"));
        QCOMPARE(pile(5), QStringList({"SK"}));
        // A click is a press and a release without a move, and a card let go over the hand goes on
        // to the discard pile at (250, 30).
        QCOMPARE(place("SK"), QPoint(250, 30));
        QVERIFY(faceUpAndEnabled("SK"));
        // The deal puts 28 of the 52 cards on the tableau and leaves 24 in the hand, so 23 remain
        // after this click.
        QCOMPARE(int(f().Game.Piles()[4].Count), 23);
        QVERIFY(faceUpAndEnabled("SQ"));
        // Just one card of the hand is turned up at a time: the jack stays face down until the
        // queen has gone too.
        QVERIFY(faceDownAndDisabled("SJ"));
        QVERIFY(!f().Game.Drag().Dragging);

        // The queen can be taken at once.
        Pointer::Click(on("SQ"));
        QCOMPARE(pile(5), QStringList({"SK", "SQ"}));
        // The discard pile isn't fanned out: the second card lies at the same place as the first.
        QCOMPARE(place("SQ"), QPoint(250, 30));
        QVERIFY(faceUpAndEnabled("SJ"));
    }

    // The only card of a tableau pile is locked while the hand still holds cards. The seven of
    // diamonds would fit on the eight of spades from the start, so only the lock can be what holds
    // it back.
    void loneCardIsFrozenUntilTheHandIsEmpty()
    {
        Arrange("4: C9; 6: D7; 8: #C2 S8");
        QStringList before = TableState();
        Pointer::Press(on("D7"));
        QVERIFY(!f().Game.Drag().Dragging);
        // With nothing lifted, a move and a release over a pile that would take the card must both
        // leave the table as it was.
        Pointer::Move(Pointer::DropAt(NextPlace(8)));
        QCOMPARE(TableState(), before);
        Pointer::Release(Pointer::DropAt(NextPlace(8)));
        QCOMPARE(TableState(), before);

        Pointer::Click(on("C9"));  // the hand's last card
        QCOMPARE(int(f().Game.Piles()[4].Count), 0);
        QCOMPARE(pile(5), QStringList({"C9"}));
        // Taking the last card of the hand is what frees the lone card; nothing has touched pile 6
        // itself.
        QVERIFY(!f().Game.Play().IsLocked(6, 1));
        Pointer::Drag(on("D7"), Pointer::DropAt(NextPlace(8)));
        QCOMPARE(pile(8), QStringList({"C2", "S8", "D7"}));
        // Tableau cards lie 15 pixels apart from y = 140 down: the two at 140, the eight at 155,
        // the seven at 170.
        QCOMPARE(place("D7"), QPoint(350, 170));
        QCOMPARE(int(f().Game.Piles()[6].Count), 0);
    }

    void runFollowsThePointerAndReturnsWhenRefused()
    {
        Arrange("4: CK; 9: #C2 #C3 S9 H8 S7 H6 S5; 11: #C4 D3");
        QStringList before = TableState();
        Pointer::Press(on("S7"));  // the third of five face-up cards
        QVERIFY(f().Game.Drag().Dragging);
        // The press alone moves the seven and the two cards on it from the pile to the carried
        // run, though on the screen they haven't moved yet.
        QCOMPARE(pile(9), QStringList({"C2", "C3", "S9", "H8"}));
        QCOMPARE(place("S7"), QPoint(450, 200));  // nothing moves before the pointer does

        // For the pointer at (300, 400) the grab corner is (264, 393), so the seven comes to (264,
        // 403), the six to (264, 413) and the five to (264, 423). Carried cards are 10 pixels
        // apart, not 15 as on the pile. The last point, (451, 201), is close to where the pile
        // lies.
        for (QPoint pointer : {QPoint(300, 400), QPoint(700, 300), QPoint(451, 201)}) {
            Pointer::Move(pointer);
            QPoint grabbed = pointer - Grab;
            QCOMPARE(place("S7"), grabbed + QPoint(0, 10));
            QCOMPARE(place("H6"), grabbed + QPoint(0, 20));
            QCOMPARE(place("S5"), grabbed + QPoint(0, 30));
            // The card under the run stays where it is, at 140 + 3 * 15 = 185.
            QCOMPARE(place("H8"), QPoint(450, 185));
        }

        // Over tableau pile 11, whose three of diamonds doesn't take a seven.
        Pointer::Move(Pointer::DropAt(NextPlace(11)));
        Pointer::Release(Pointer::DropAt(NextPlace(11)));
        QVERIFY(!f().Game.Drag().Dragging);
        // The snapshot shows that the whole run is back in its old order and at its old places,
        // with the 15-pixel spacing restored.
        QCOMPARE(TableState(), before);
    }

    // The table is 944 by 641 and a card 72 by 96, so the grab corner is held between (0, 0) and
    // (872, 545). At the far right, 940 - 36 = 904 is held to 872; at the far left, 3 - 36 = -33
    // becomes 0; over the button bar, 670 - 7 = 663 becomes 545.
    void carriedRunStaysOnTheTable_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("grabbed");  // where the grab point puts the pressed card
        QTest::newRow("far right") << QPoint(940, 300) << QPoint(944 - 72, 300 - 7);
        QTest::newRow("far left") << QPoint(3, 300) << QPoint(0, 300 - 7);
        QTest::newRow("above the table") << QPoint(300, 2) << QPoint(300 - 36, 0);
        QTest::newRow("over the button bar") << QPoint(300, 670) << QPoint(300 - 36, 641 - 96);
        QTest::newRow("top right corner") << QPoint(943, 1) << QPoint(944 - 72, 0);
    }
    void carriedRunStaysOnTheTable()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, grabbed);
        // The numbers in the rows hold for this table size alone, so it is checked before they are
        // used.
        QCOMPARE(f().ImageTable->size(), QSize(944, 641));
        Arrange("4: CK; 9: #C2 #C3 S9 H8 S7 H6 S5");
        Pointer::Press(on("S9"));
        Pointer::Move(pointer);
        const QStringList run = {"S9", "H8", "S7", "H6", "S5"};
        // The limit is put on the grab corner, and the steps of 10 pixels are added after it: over
        // the button bar the corner is at y = 545 and the nine at 555.
        for (int i = 0; i < run.size(); ++i)
            QCOMPARE(place(run[i]), grabbed + QPoint(0, 10 * (i + 1)));
        Pointer::Release(pointer);
    }

    // The card under a lifted run is turned up when the run lands on another pile, not when it is
    // lifted. In the second row the nine of spades would fit the red ten beneath it, but laying it
    // back there must still leave the ten face down.
    void uncoveredCardTurnsUpOnlyOnAnotherPile_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("landsOn");
        QTest::addColumn<bool>("turnedUp");
        QTest::newRow("back on its own pile, refused there")
            << "4: CK; 9: #C4 #C3 S9; 10: #C2 D10" << 9 << 9 << false;
        QTest::newRow("back on its own pile, taken by the face-down ten")
            << "4: CK; 9: #C4 #D10 S9; 10: #C2 H10" << 9 << 9 << false;
        QTest::newRow("refused by another pile") << "4: CK; 9: #C4 #C3 S9; 10: #C2 DJ" << 10 << 9 << false;
        QTest::newRow("taken by another pile") << "4: CK; 9: #C4 #C3 S9; 10: #C2 D10" << 10 << 10 << true;
    }
    void uncoveredCardTurnsUpOnlyOnAnotherPile()
    {
        QFETCH(QString, position);
        QFETCH(int, target);
        QFETCH(int, landsOn);
        QFETCH(bool, turnedUp);
        Arrange(position);
        // Items[2] is the card right under the nine in a pile of three. Its name is taken before
        // the drag, while the pile is known to be whole.
        QString uncovered = CardName(f().Game.Piles()[9].Items[2]);
        QPoint homePlace = place("S9");
        QPoint destination = target == 9 ? homePlace : NextPlace(target);
        // The landing place is worked out before the drag, because a pile's next place moves down
        // once the nine has joined it. For its own pile the nine's present place is used, as the
        // next place there would be one card too low.
        QPoint landing = landsOn == 9 ? homePlace : NextPlace(landsOn);
        Pointer::Drag(on("S9"), Pointer::DropAt(destination));
        QCOMPARE(pile(landsOn).last(), QStringLiteral("S9"));
        QCOMPARE(place("S9"), landing);
        QCOMPARE(int(f().Game.Piles()[9].Count), landsOn == 9 ? 3 : 2);
        if (turnedUp)
            QVERIFY(faceUpAndEnabled(uncovered));
        else
            QVERIFY(faceDownAndDisabled(uncovered));
    }

    // A card that leaves the hand doesn't go back to it: where no pile takes it, it ends on the
    // discard pile, even when let go over the hand itself.
    void cardFromTheHand_data()
    {
        QTest::addColumn<QPoint>("destination");
        QTest::addColumn<int>("landsOn");
        // The hand holds C2 C3 H9; tableau pile 8 ends in D9, 10 in S10; goal 3 holds the ace of spades.
        QTest::newRow("refused by a tableau pile") << QPoint(350, 155) << 5;
        QTest::newRow("refused by a goal pile") << QPoint(750, 30) << 5;
        QTest::newRow("back on the hand") << QPoint(150, 30) << 5;
        QTest::newRow("on the discard pile") << QPoint(250, 30) << 5;
        QTest::newRow("taken by a tableau pile") << QPoint(550, 155) << 10;
    }
    void cardFromTheHand()
    {
        QFETCH(QPoint, destination);
        QFETCH(int, landsOn);
        Arrange("4: #C2 #C3 H9; 5: S4; 8: #C5 D9; 10: #D5 S10; 3: SA");
        QPoint landing = NextPlace(landsOn);
        Pointer::Drag(on("H9"), Pointer::DropAt(destination));
        QCOMPARE(pile(landsOn).last(), QStringLiteral("H9"));
        QCOMPARE(place("H9"), landing);
        QVERIFY(faceUpAndEnabled("H9"));
        QCOMPARE(pile(4), QStringList({"C2", "C3"}));
        // The next card of the hand is turned up wherever the nine went, on the discard pile or on
        // the tableau.
        QVERIFY(faceUpAndEnabled("C3"));
        QCOMPARE(pile(5).size(), landsOn == 5 ? 2 : 1);
    }

    // The goal goes by suit: hearts belong on pile 2, at (650, 30). The second row leaves that
    // goal empty, which an ace may start.
    void doubleClickSendsCardToItsGoal_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("beneath");  // the card turned up, face up after the flight
        QTest::newRow("from a tableau pile") << "4: CK; 2: HA; 9: #CJ #CQ H2" << "H2" << 9 << "CQ";
        QTest::newRow("ace from a tableau pile") << "4: CK; 9: #CJ #CQ HA" << "HA" << 9 << "CQ";
        QTest::newRow("from the discard pile") << "4: CK; 2: HA; 5: S9 H2" << "H2" << 5 << "S9";
    }
    void doubleClickSendsCardToItsGoal()
    {
        QFETCH(QString, position);
        QFETCH(QString, name);
        QFETCH(int, from);
        QFETCH(QString, beneath);
        Arrange(position);
        int fromCount = f().Game.Piles()[from].Count;
        FlightRecorder flights;
        Pointer::DoubleClick(on(name));
        QCOMPARE(flights.Cards(), QStringList({name}));
        QCOMPARE(flights.Steps.size(), 100);
        QCOMPARE(flights.Steps.last().place, QPoint(650, 30));
        QCOMPARE(pile(2).last(), name);
        QCOMPARE(place(name), QPoint(650, 30));
        // A card on its goal can't be pressed any more, and the see-through drawing used during
        // the flight has been switched off again.
        QVERIFY(!card(name)->Enabled());
        QVERIFY(!card(name)->Transparent());
        QCOMPARE(int(f().Game.Piles()[from].Count), fromCount - 1);
        QCOMPARE(pile(from).last(), beneath);
        QVERIFY(faceUpAndEnabled(beneath));
        QVERIFY(!f().Game.Drag().Dragging);
    }

    // Each row breaks a different condition. The ace in the second and third rows would fit its
    // empty goal, so there the lock and the queen lying on it are the sole reasons to refuse.
    void refusedDoubleClickChangesNothing_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("name");
        QTest::newRow("does not fit its goal") << "4: CK; 2: HA; 9: #CJ H3" << "H3";
        QTest::newRow("locked lone card") << "4: CK; 6: HA" << "HA";
        QTest::newRow("cards lie on it") << "4: CK; 9: #CJ HA SQ" << "HA";
        QTest::newRow("discard top that does not fit") << "4: CK; 5: DA D3" << "D3";
    }
    void refusedDoubleClickChangesNothing()
    {
        QFETCH(QString, position);
        QFETCH(QString, name);
        Arrange(position);
        QStringList before = TableState();
        FlightRecorder flights;
        Pointer::DoubleClick(on(name));
        QVERIFY(flights.Steps.isEmpty());
        // The presses may lift a card for a moment; what counts is that the releases put
        // everything back exactly.
        QCOMPARE(TableState(), before);
        QVERIFY(!f().Game.Drag().Dragging);
    }

    // The ace of hearts could go to its empty goal in both rows, yet it must not fly: after the
    // first click the card under the pointer is the three of diamonds. That one flies if goal 1
    // ends in the two, and otherwise follows the ace to the discard pile.
    void doubleClickOnTheHand_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QStringList>("discard");
        QTest::addColumn<QStringList>("flights");
        QTest::newRow("next card fits its goal") << "1: DA D2" << QStringList({"HA"}) << QStringList({"D3"});
        QTest::newRow("next card does not fit") << "" << QStringList({"HA", "D3"}) << QStringList();
    }
    void doubleClickOnTheHand()
    {
        QFETCH(QString, goal);
        QFETCH(QStringList, discard);
        QFETCH(QStringList, flights);
        Arrange("4: #C5 #D3 HA; " + goal);
        FlightRecorder recorder;
        Pointer::DoubleClick(on("HA"));
        // The first click puts the ace on the discard pile; the second press meets the three.
        QCOMPARE(recorder.Cards(), flights);
        QCOMPARE(pile(5), discard);
        QCOMPARE(place(discard.last()), QPoint(250, 30));
        QCOMPARE(pile(4), QStringList({"C5"}));
        QVERIFY(faceUpAndEnabled("C5"));
        if (!flights.isEmpty()) {
            QCOMPARE(pile(1).last(), QStringLiteral("D3"));
            QCOMPARE(place("D3"), QPoint(550, 30));
        }
        QVERIFY(!f().Game.Drag().Dragging);
    }

    // A release of either button lays the run down, while a press of the second button during a
    // drag changes nothing.
    void secondButtonPutsTheRunDown()
    {
        Arrange("4: CK; 8: #C4 S9; 10: #C3 D10");
        QPoint over10 = Pointer::DropAt(NextPlace(10));
        Pointer::Press(on("S9"));
        Pointer::Move(over10);
        QStringList carried = TableState();
        Pointer::Press(over10, Qt::RightButton);
        QCOMPARE(TableState(), carried);
        QVERIFY(f().Game.Drag().Dragging);

        Pointer::Release(over10, Qt::RightButton);
        QVERIFY(!f().Game.Drag().Dragging);
        QCOMPARE(pile(10), QStringList({"C3", "D10", "S9"}));
        // The nine is the third card of the pile: 140 + 2 * 15 = 170.
        QCOMPARE(place("S9"), QPoint(550, 170));
        QVERIFY(faceUpAndEnabled("C4"));
        QStringList putDown = TableState();
        // The left button is still held here, but without a run in the air the move has nothing to
        // carry.
        Pointer::Move(QPoint(300, 400));
        QCOMPARE(TableState(), putDown);

        // The left button's release only checks for a win; the win check reads
        // the goal piles' counts, so count them full to see it happen.
        CountGoalsAs({13, 13, 13, 13});
        BoxCloser closer;
        Pointer::Release(QPoint(300, 400));
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        QCOMPARE(pile(10), QStringList({"C3", "D10", "S9"}));
        QCOMPARE(place("S9"), QPoint(550, 170));
        QCOMPARE(pile(8), QStringList({"C4"}));
    }

    void winIsAnnouncedOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("drag") << "drag";
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("right button during a left drag") << "right button";
    }
    void winIsAnnouncedOnce()
    {
        QFETCH(QString, how);
        // The hand is left empty on purpose: the king of spades is alone on its pile and would
        // otherwise be locked. It is also the one card missing from the goals.
        Arrange(QStringList({GoalUpTo(0, 13), GoalUpTo(1, 13), GoalUpTo(2, 13), GoalUpTo(3, 12), "9: SK"}).join(QLatin1Char(';')));
        BoxCloser closer;
        QPoint goal = Pointer::DropAt(QPoint(750, 30));
        if (how == "drag") {
            Pointer::Drag(on("SK"), goal);
        } else if (how == "double-click") {
            Pointer::DoubleClick(on("SK"));
        } else {
            // The right button's release brings the king home and wins; the left button's release
            // afterwards must not announce the win again.
            Pointer::Press(on("SK"));
            Pointer::Move(goal);
            Pointer::Press(goal, Qt::RightButton);
            Pointer::Release(goal, Qt::RightButton);
            Pointer::Release(goal);
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        QCOMPARE(int(f().Game.Piles()[3].Count), 13);
        for (TCard* c : f().Game.Deck().Cards)
            QVERIFY(!c->Visible());
        // Winning ends the game as well: the cards are hidden, a new game can be started, giving
        // up is not possible and the timer runs.
        QVERIFY(f().ButtonStart->Enabled());
        QVERIFY(!f().ButtonGiveUp->Enabled());
        QVERIFY(f().Timer->Enabled());
    }

    void rangeErrorLeavesTheRunCarried()
    {
        Arrange("4: CK; 9: #C4 S9; 10: #C3 D10");
        Pointer::Press(on("S9"));
        // A table smaller than a card: the clamp leaves the run at a negative place.
        // The window keeps its design size against the window manager; only
        // the program can take that limit away.
        f().setMinimumSize(0, 0);
        f().resize(60, 120);
        // The bar below the table keeps its 41 pixels: 120 - 41 = 79.
        QCOMPARE(f().ImageTable->size(), QSize(60, 79));
        Pointer::Move(QPoint(30, 60));
        // The far limit wins over zero when the table is smaller than a card: 60 - 72 = -12 across
        // and 79 - 96 = -17 down, then 10 for the first carried card, which gives (-12, -7).
        QCOMPARE(place("S9"), QPoint(60 - 72, 79 - 96 + 10));
        QStringList carried = TableState();
        BoxCloser closer;
        Pointer::Release(QPoint(30, 60));
        QCOMPARE(closer.Texts, QStringList({"Range check error"}));
        // The error stops the release before anything is put down, so the run must still be
        // carried and complete.
        QVERIFY(f().Game.Drag().Dragging);
        QCOMPARE(TableState(), carried);
        QCOMPARE(int(f().Game.Carried().Count), 1);

        // The game goes on. A press on another card is ignored while the run
        // is carried, the run follows the pointer whichever card reports the
        // moves, and the release goes to the pile nearest the reporting card.
        f().resize(944, 682);
        Pointer::Press(on("D10"));
        Pointer::Move(QPoint(300, 400));
        QCOMPARE(place("S9"), QPoint(300, 400) - Grab + QPoint(0, 10));
        QCOMPARE(place("D10"), QPoint(550, 155));
        // The release is reported by the ten, which was pressed last, so the run goes to pile 10
        // though the pointer is far from it.
        Pointer::Release(QPoint(300, 400));
        QVERIFY(!f().Game.Drag().Dragging);
        QCOMPARE(pile(10), QStringList({"C3", "D10", "S9"}));
        QCOMPARE(place("S9"), QPoint(550, 170));
        QVERIFY(faceUpAndEnabled("C4"));
        QCOMPARE(closer.Texts.size(), 1);
    }

    void flightSteps_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<QPoint>>("first");  // the first steps of the flight
        QList<QPoint> threeAStep;
        for (int d = 1; d <= 100; ++d)
            threeAStep << QPoint(150 + 3 * d, 30);
        QTest::newRow("150 to 450") << QPoint(150, 30) << QPoint(450, 30) << threeAStep;
        // Halves round to the even neighbour: 1.5 to 2, 4.5 to 4, 7.5 to 8.
        QTest::newRow("150 to 300") << QPoint(150, 30) << QPoint(300, 30)
                                    << QList<QPoint>({{152, 30}, {153, 30}, {154, 30}, {156, 30}, {158, 30}, {159, 30}});
        QTest::newRow("up by 150") << QPoint(750, 290) << QPoint(750, 140)
                                   << QList<QPoint>({{750, 288}, {750, 287}, {750, 286}, {750, 284}, {750, 282}, {750, 281}});
        // Across it is 1 pixel a step and down -1.55: 183.45, 181.9, 180.35 and so on. Each place
        // must come from the unrounded path; stepping on from the rounded 183 would give 181.45,
        // thus 181 and not 182.
        QTest::newRow("both ways") << QPoint(350, 185) << QPoint(450, 30)
                                   << QList<QPoint>({{351, 183}, {352, 182}, {353, 180}, {354, 179}, {355, 177}});
    }
    void flightSteps()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<QPoint>, first);
        TCard* c = f().Game.Deck().Cards[51];
        c->move(from);
        // The flight needs no real pile, just a place to end at.
        TPile target{};
        target.X = to.x();
        target.Y = to.y();
        FlightRecorder flights;
        f().Game.FlyCard(c, {target.X, target.Y});
        // Every step is painted at once, and drawn transparent.
        QCOMPARE(flights.Steps.size(), 100);
        QList<QPoint> places;
        for (const FlightRecorder::Step& s : flights.Steps) {
            QCOMPARE(s.card, 51);
            places << s.place;
        }
        // Rows may give the start of the flight only, so as many places are compared as the row
        // lists; the last place is checked for each row.
        QCOMPARE(places.mid(0, first.size()), first);
        QCOMPARE(places.last(), to);
        QCOMPARE(c->pos(), to);
        QVERIFY(!c->Transparent());
    }

    void windowAnswersDuringAFlight()
    {
        // The ace of hearts flies from the discard pile to goal pile 2. Half
        // way, the player clicks "ルール" and presses Tab, and part of the
        // bar needs painting.
        Arrange("4: CK; 5: S9 HA");
        const QPoint rule = CentreOf(f().ButtonRule);
        int paintsDuringFlight = 0;
        struct PaintCount : QObject {
            int* count;
            TCard* flying;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // The card is see-through only while it flies, so this counts the paints that fall
                // within the flight.
                if (e->type() == QEvent::Paint && flying->Transparent())
                    ++*count;
                // False lets the event go on to the button, which still has to paint itself.
                return false;
            }
        } paints;
        paints.count = &paintsDuringFlight;
        paints.flying = card("HA");
        f().ButtonNewGame->installEventFilter(&paints);
        FlightRecorder flights;
        flights.OnStep = [&](int step) {
            if (step != 50)
                return;
            Queued::Press(rule);
            Queued::Release(rule);
            Queued::Key(Qt::Key_Tab);
            f().ButtonNewGame->update();
        };
        QList<int> stepsAtClick;
        // Noting the number of steps at the click shows when it was served: 100 means that the
        // flight was complete.
        connect(f().ButtonRule, &QAbstractButton::clicked, this, [&] { stepsAtClick << int(flights.Steps.size()); });
        InputLog log;
        Pointer::DoubleClick(on("HA"));

        // The whole flight, undisturbed, with the paint request served during it.
        QCOMPARE(flights.Steps.size(), 100);
        QCOMPARE(pile(2), QStringList({"HA"}));
        QVERIFY(paintsDuringFlight > 0);
        // Then the input, in the order it came.
        QTRY_VERIFY(f().MemoRule->Visible());
        QCOMPARE(stepsAtClick, QList<int>({100}));
        // The lambda refers to variables of this function, while the connection is tied to the
        // test object, which lives on.
        f().ButtonRule->disconnect(this);
        // The first four entries are the double-click itself; the press, release and key sent at
        // step 50 follow.
        QTRY_COMPARE(log.What(), QStringList({"press", "release", "press", "release", "press", "release", "key"}));
        for (int i = 0; i < log.Entries.size(); ++i)
            QVERIFY2(!log.Entries[i].duringFlight, qPrintable(QString::number(i)));
        QVERIFY(!f().Game.Drag().Dragging);
    }

    // A close request that comes at step 30 must neither hide the window nor cut the flight short;
    // the card reaches its goal first.
    void closeRequestIsTakenWhenTheFlightEnds()
    {
        Arrange("4: CK; 5: S9 HA");
        bool shownAtEveryStep = true;
        FlightRecorder flights;
        flights.OnStep = [&](int step) {
            if (step == 30)
                Queued::CloseRequest();
            shownAtEveryStep = shownAtEveryStep && f().isVisible();
        };
        Pointer::DoubleClick(on("HA"));
        QCOMPARE(flights.Steps.size(), 100);
        QVERIFY(shownAtEveryStep);
        QCOMPARE(pile(2), QStringList({"HA"}));
        QTRY_VERIFY(!f().isVisible());
    }

    void dragNeverOutlivesItsGame_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("Alt+G, then the same game") << true << false;
        QTest::newRow("give-up button, then a new game") << false << true;
    }
    void dragNeverOutlivesItsGame()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, shuffle);
        f().activateWindow();
        // The window has to be active before Alt+G is sent, as access keys work in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        Pointer::Press(Pointer::On(20));  // the top card of tableau pile 11
        Pointer::Move(QPoint(400, 450));
        QVERIFY(f().Game.Drag().Dragging);
        {
            BoxCloser closer;
            // An access key clicks its button a moment later, as a pressed-in button is shown first.
            if (byKey)
                QTest::keyClick(f().windowHandle(), Qt::Key_G, Qt::AltModifier);
            else
                f().ButtonGiveUp->click();
            QTRY_COMPARE(closer.Texts, QStringList({GiveUpMessage}));
        }
        (shuffle ? f().ButtonNewGame : f().ButtonStart)->click();
        QStringList dealt = TableState();
        // The button is still held: moved and released over a card of the new deal.
        QPoint over = Pointer::On(27);
        Pointer::Move(over);
        QCOMPARE(TableState(), dealt);
        Pointer::Release(over);
        QCOMPARE(TableState(), dealt);
        QVERIFY(!f().Game.Drag().Dragging);
        // The first click of the new game turns the hand over, and the run of
        // the old game stays where the deal put its cards.
        Pointer::Click(Pointer::On(51));
        // Card 51 tops the hand in both rows, so this click must put it, and nothing of the old
        // run, on the discard pile.
        QCOMPARE(int(f().Game.Piles()[5].Count), 1);
        QCOMPARE(int(f().Game.Piles()[5].Items[1]), 51);
        // The snapshot has 13 entries for the piles and then one for each card, so entries 6 to 12
        // are the tableau piles and 13 to 40 the 28 cards dealt to them. Hand and discard pile are
        // left out because the click has just changed them.
        QCOMPARE(TableState().mid(6, 7), dealt.mid(6, 7));  // the tableau piles
        QCOMPARE(TableState().mid(13, 28), dealt.mid(13, 28));  // the cards dealt to them
    }
};

QTEST_MAIN(TestDrag)
#include "test_drag.moc"
