// Automatic goal-in: the button that switches it, and the passes that send
// every fitting card to its goal pile, one flight after another.
#include "support/TableSuite.h"

class TestAutoGoal : public TableSuite {
    Q_OBJECT

public:
    TestAutoGoal() : TableSuite({.deck = Deck::InOrder, .dealt = true, .instantFlights = true}) {}

private:
    void switchMode() { Pointer::ClickOn(f().ButtonAuto); }

private slots:
    void buttonSwitchesTheMode()
    {
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionAtStart);
        BoxCloser closer;
        FlightRecorder flights;

        // Switched on while nothing fits: only the caption changes.
        Arrange("1: DA D2 D3; 4: #C2 H9; 9: #C3 D5");
        QStringList before = TableState();
        switchMode();
        QVERIFY(f().Game.Play().AutoMode());
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QCOMPARE(TableState(), before);

        // Switched off while cards fit: nothing moves.
        Arrange("1: DA D2 D3; 4: #C2 HA; 9: #C3 D4");
        before = TableState();
        switchMode();
        QVERIFY(!f().Game.Play().AutoMode());
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOff);
        QCOMPARE(TableState(), before);
        QVERIFY(flights.Steps.isEmpty());

        // Switched on again: they go.
        switchMode();
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QCOMPARE(flights.Cards(), QStringList({"HA", "D4"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("1: DA D2 D3 D4; 2: HA; 4: C2; 9: C3"));
        QVERIFY(closer.Texts.isEmpty());
    }

    void switchingOnSendsEveryCardThatFits_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("flights");
        QTest::addColumn<QString>("after");
        QTest::newRow("hand ace, then the two beneath")
            << "4: #S9 #H2 HA" << QStringList({"HA", "H2"}) << "2: HA H2; 4: S9";
        QTest::newRow("three hand cards in a row, then the discard pile")
            << "4: #S9 #H3 #H2 HA; 5: CA" << QStringList({"HA", "H2", "H3", "CA"}) << "0: CA; 2: HA H2 H3; 4: S9";
        QTest::newRow("discard two over three")
            << "0: CA; 4: #DK DQ; 5: C3 C2" << QStringList({"C2", "C3"}) << "0: CA C2 C3; 4: #DK DQ";
        QTest::newRow("a tableau pile worked down before the next")
            << "3: SA; 4: #DK DQ; 8: #H9 S3 S2; 9: #DQ HA" << QStringList({"S2", "S3", "HA"})
            << "2: HA; 3: SA S2 S3; 4: #DK DQ; 8: H9; 9: DQ";
        QTest::newRow("lone ace stays while the hand holds cards")
            << "4: #DK DQ; 6: SA" << QStringList() << "4: #DK DQ; 6: SA";
        QTest::newRow("hand's last card ends the lock in the same pass")
            << "4: HA; 6: SA" << QStringList({"HA", "SA"}) << "2: HA; 3: SA";
        // Pass one sends S2, D6 and H5; the seven on pile 6, scanned before
        // the six went up, follows in pass two.
        QTest::newRow("seven after the six from a later pile")
            << "1: DA D2 D3 D4 D5; 2: HA H2 H3 H4; 3: SA; 4: #CK CQ; 6: #HK D7; 7: #CJ S2; 9: #HQ D6; 10: #SJ H5"
            << QStringList({"S2", "D6", "H5", "D7"})
            << "1: DA D2 D3 D4 D5 D6 D7; 2: HA H2 H3 H4 H5; 3: SA S2; 4: #CK CQ; 6: HK; 7: CJ; 9: HQ; 10: SJ";
    }
    void switchingOnSendsEveryCardThatFits()
    {
        QFETCH(QString, position);
        QFETCH(QStringList, flights);
        QFETCH(QString, after);
        Arrange(position);
        BoxCloser closer;
        FlightRecorder recorder;
        switchMode();
        QCOMPARE(recorder.Cards(), flights);
        QCOMPARE(recorder.Steps.size(), 100 * flights.size());  // each a whole flight
        QCOMPARE(CurrentPosition(), after);
        for (const QString& name : flights) {
            TCard* c = f().Game.Deck().Cards[CardNumberOf(name)];
            QCOMPARE(c->pos(), QPoint(450 + 100 * IdentityOf(c).Suit, 30));
            QVERIFY(!c->Enabled());
            QVERIFY(!c->Transparent());
        }
        QVERIFY(closer.Texts.isEmpty());
    }

    void loneAceGoesOnceTheHandIsEmpty()
    {
        Arrange("4: C9; 6: SA; 8: #C2 D8");
        FlightRecorder flights;
        switchMode();
        QVERIFY(flights.Steps.isEmpty());
        Pointer::Click(on("C9"));  // the hand's last card, onto the discard pile
        QCOMPARE(flights.Cards(), QStringList({"SA"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("3: SA; 5: C9; 8: #C2 D8"));
    }

    void everyDragEndsWithAutomaticGoalIn()
    {
        Arrange("2: HA; 4: #DK DQ; 8: #C4 H2 S9; 10: #C3 D10");
        switchMode();
        FlightRecorder flights;
        Pointer::Drag(on("S9"), Pointer::DropAt(NextPlace(10)));
        QCOMPARE(flights.Cards(), QStringList({"H2"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("2: HA H2; 4: #DK DQ; 8: C4; 10: #C3 D10 S9"));

        // A press that lifts nothing ends no drag: no goal-in follows its
        // release. Set out with the mode on, the ace fits and stays.
        Arrange("4: #DK DQ; 6: C7; 9: #C4 HA");
        QStringList before = TableState();
        Pointer::Click(on("C7"));
        QCOMPARE(flights.Cards(), QStringList({"H2"}));
        QCOMPARE(TableState(), before);
    }

    void switchedOnDuringADragWaitsForTheDrop()
    {
        // With the run lifted, the ace it uncovered still lies face down:
        // the goal-in comes with the drop, once the ace has been turned up.
        Arrange("4: #DK DQ; 9: #C3 #DA C5");
        FlightRecorder flights;
        Pointer::Press(on("C5"));
        Pointer::Move(Pointer::DropAt(NextPlace(7)));
        f().ButtonAuto->click();  // as Space on the focused button does
        QVERIFY(f().Game.Play().AutoMode());
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QVERIFY(flights.Steps.isEmpty());
        QVERIFY(f().Game.Drag().Dragging);
        Pointer::Release(Pointer::DropAt(NextPlace(7)));
        QCOMPARE(flights.Cards(), QStringList({"DA"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("1: DA; 4: #DK DQ; 7: C5; 9: C3"));
    }

    void firstReleaseOfADoubleClickMaySendTheCard()
    {
        // The first release puts the two back on its pile, and the goal-in
        // after it sends the two and then the three it uncovered. The second
        // press meets the jack beneath, which doesn't fit, and leaves it.
        switchMode();
        Arrange("2: HA; 3: SA S2; 4: #DK DQ; 9: #CJ #S3 H2");  // set out with the mode on
        FlightRecorder flights;
        Pointer::DoubleClick(on("H2"));
        QCOMPARE(flights.Cards(), QStringList({"H2", "S3"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("2: HA H2; 3: SA S2 S3; 4: #DK DQ; 9: CJ"));
        QCOMPARE(f().Game.Deck().Cards[CardNumberOf("CJ")]->pos(), QPoint(450, 140));
        QVERIFY(!f().Game.Drag().Dragging);
    }

    void winIsAnnouncedOnce_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("byDrag");
        const QString suits = QStringList({GoalUpTo(0, 13), GoalUpTo(1, 13), GoalUpTo(3, 13)}).join(QLatin1Char(';'));
        QTest::newRow("by switching on")
            << QStringList({GoalUpTo(0, 12), GoalUpTo(1, 12), GoalUpTo(2, 12), GoalUpTo(3, 12),
                            "4: CK; 5: DK; 9: HK; 12: SK"}).join(QLatin1Char(';'))
            << false;
        QTest::newRow("after a drag") << suits + ";" + GoalUpTo(2, 11) + "; 9: HQ HK" << true;
    }
    void winIsAnnouncedOnce()
    {
        QFETCH(QString, position);
        QFETCH(bool, byDrag);
        Arrange(position);
        BoxCloser closer;
        switchMode();
        if (byDrag) {
            QVERIFY(closer.Texts.isEmpty());
            Pointer::Drag(on("HK"), Pointer::DropAt(NextPlace(10)));
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f().Game.Piles()[g].Count), 13);
        for (TCard* c : f().Game.Deck().Cards)
            QVERIFY(!c->Visible());
        QVERIFY(!f().ButtonAuto->Enabled());
        QVERIFY(f().Timer->Enabled());
    }

    void inputDuringACascadeWaitsForItsEnd()
    {
        // Switched on, three hearts fly one after another. During the first
        // flight the player clicks the button again to switch the mode off:
        // the click is taken only once the whole cascade has ended.
        Arrange("4: CK H3 H2 HA");
        const QPoint button = CentreOf(f().ButtonAuto);
        FlightRecorder flights;
        flights.OnStep = [&](int step) {
            if (step == 50) {
                Queued::Press(button);
                Queued::Release(button);
            }
        };
        QList<int> stepsAtClicks;
        connect(f().ButtonAuto, &QAbstractButton::clicked, this, [&] { stepsAtClicks << int(flights.Steps.size()); });
        InputLog log;
        switchMode();
        QTRY_VERIFY(!f().Game.Play().AutoMode());
        QCOMPARE(flights.Cards(), QStringList({"HA", "H2", "H3"}));
        QCOMPARE(flights.Steps.size(), 300);
        // Each click is seen once its handler has run: the first after the
        // cascade it started, the second after the whole cascade too.
        QCOMPARE(stepsAtClicks, QList<int>({300, 300}));
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOff);
        f().ButtonAuto->disconnect(this);
        QTRY_COMPARE(log.Entries.size(), 4);  // the click that switched on, then the one that waited
        for (const InputLog::Entry& e : log.Entries)
            QVERIFY(!e.duringFlight);
    }

    void newGameKeepsTheMode()
    {
        switchMode();  // the deal of an unshuffled deck: nothing fits
        QCOMPARE(CurrentPosition().count(QLatin1Char(';')), 7);
        {
            BoxCloser closer;
            Pointer::ClickOn(f().ButtonGiveUp);
            QCOMPARE(closer.Texts.size(), 1);
        }
        // Aces on top of the hand and of tableau pile 12.
        GiveIdentities({"SA"}, 27);
        GiveIdentities({"HA"}, 51);
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().Game.Play().AutoMode());
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QVERIFY(f().ButtonAuto->Enabled());
        // The deal sends nothing home; the first release that ends a drag does.
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f().Game.Piles()[g].Count), 0);
        FlightRecorder flights;
        Pointer::Click(on("HA"));
        QCOMPARE(flights.Cards(), QStringList({"HA", "SA"}));
        QCOMPARE(int(f().Game.Piles()[2].Count), 1);
        QCOMPARE(int(f().Game.Piles()[3].Count), 1);
        QCOMPARE(int(f().Game.Piles()[5].Count), 0);
    }
};

QTEST_MAIN(TestAutoGoal)
#include "test_autogoal.moc"
