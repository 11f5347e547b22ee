// Automatic goal-in: the button that switches it, and the passes that send
// every fitting card to its goal pile, one flight after another.
#include "support/TestSupport.h"

class TestAutoGoal : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }
    QPoint on(const QString& name) { return Pointer::On(CardNumberOf(name)); }
    void switchMode() { Pointer::ClickOn(f().ButtonAuto); }

private slots:
    void initTestCase() { TGame::FlightStepFloor = std::chrono::microseconds{0}; }

    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        fixture->BuildDeck(false);
        f().ButtonStart->click();
    }
    void cleanup() { fixture.reset(); }

    void buttonSwitchesTheMode()
    {
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionAtStart);
        BoxCloser closer;
        FlightRecorder flights;

        // Switched on while nothing fits: only the caption changes.
        Arrange("1: AD 2D 3D; 4: #2C 9H; 9: #3C 5D");
        QStringList before = TableState();
        switchMode();
        QVERIFY(f().AutoMode);
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QCOMPARE(TableState(), before);

        // Switched off while cards fit: nothing moves.
        Arrange("1: AD 2D 3D; 4: #2C AH; 9: #3C 4D");
        before = TableState();
        switchMode();
        QVERIFY(!f().AutoMode);
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOff);
        QCOMPARE(TableState(), before);
        QVERIFY(flights.Steps.isEmpty());

        // Switched on again: they go.
        switchMode();
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QCOMPARE(flights.Cards(), QStringList({"AH", "4D"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("1: AD 2D 3D 4D; 2: AH; 4: 2C; 9: 3C"));
        QVERIFY(closer.Texts.isEmpty());
    }

    void switchingOnSendsEveryCardThatFits_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("flights");
        QTest::addColumn<QString>("after");
        QTest::newRow("hand ace, then the two beneath")
            << "4: #9S #2H AH" << QStringList({"AH", "2H"}) << "2: AH 2H; 4: 9S";
        QTest::newRow("three hand cards in a row, then the discard pile")
            << "4: #9S #3H #2H AH; 5: AC" << QStringList({"AH", "2H", "3H", "AC"}) << "0: AC; 2: AH 2H 3H; 4: 9S";
        QTest::newRow("discard two over three")
            << "0: AC; 4: #KD QD; 5: 3C 2C" << QStringList({"2C", "3C"}) << "0: AC 2C 3C; 4: #KD QD";
        QTest::newRow("a tableau pile worked down before the next")
            << "3: AS; 4: #KD QD; 8: #9H 3S 2S; 9: #QD AH" << QStringList({"2S", "3S", "AH"})
            << "2: AH; 3: AS 2S 3S; 4: #KD QD; 8: 9H; 9: QD";
        QTest::newRow("lone ace stays while the hand holds cards")
            << "4: #KD QD; 6: AS" << QStringList() << "4: #KD QD; 6: AS";
        QTest::newRow("hand's last card ends the lock in the same pass")
            << "4: AH; 6: AS" << QStringList({"AH", "AS"}) << "2: AH; 3: AS";
        // Pass one sends 2S, 6D and 5H; the seven on pile 6, scanned before
        // the six went up, follows in pass two.
        QTest::newRow("seven after the six from a later pile")
            << "1: AD 2D 3D 4D 5D; 2: AH 2H 3H 4H; 3: AS; 4: #KC QC; 6: #KH 7D; 7: #JC 2S; 9: #QH 6D; 10: #JS 5H"
            << QStringList({"2S", "6D", "5H", "7D"})
            << "1: AD 2D 3D 4D 5D 6D 7D; 2: AH 2H 3H 4H 5H; 3: AS 2S; 4: #KC QC; 6: KH; 7: JC; 9: QH; 10: JS";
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
            TCard* c = f().Trump->Cards[CardNumberOf(name)];
            QCOMPARE(c->pos(), QPoint(450 + 100 * c->Suit, 30));
            QVERIFY(!c->Enabled());
            QVERIFY(!c->Transparent());
        }
        QVERIFY(closer.Texts.isEmpty());
    }

    void loneAceGoesOnceTheHandIsEmpty()
    {
        Arrange("4: 9C; 6: AS; 8: #2C 8D");
        FlightRecorder flights;
        switchMode();
        QVERIFY(flights.Steps.isEmpty());
        Pointer::Click(on("9C"));  // the hand's last card, onto the discard pile
        QCOMPARE(flights.Cards(), QStringList({"AS"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("3: AS; 5: 9C; 8: #2C 8D"));
    }

    void everyDragEndsWithAutomaticGoalIn()
    {
        Arrange("2: AH; 4: #KD QD; 8: #4C 2H 9S; 10: #3C TD");
        switchMode();
        FlightRecorder flights;
        Pointer::Drag(on("9S"), Pointer::DropAt(NextPlace(10)));
        QCOMPARE(flights.Cards(), QStringList({"2H"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("2: AH 2H; 4: #KD QD; 8: 4C; 10: #3C TD 9S"));

        // A press that lifts nothing ends no drag: no goal-in follows its
        // release. Set out with the mode on, the ace fits and stays.
        Arrange("4: #KD QD; 6: 7C; 9: #4C AH");
        QStringList before = TableState();
        Pointer::Click(on("7C"));
        QCOMPARE(flights.Cards(), QStringList({"2H"}));
        QCOMPARE(TableState(), before);
    }

    void switchedOnDuringADragWaitsForTheDrop()
    {
        // With the run lifted, the ace it uncovered still lies face down:
        // the goal-in comes with the drop, once the ace has been turned up.
        Arrange("4: #KD QD; 9: #3C #AD 5C");
        FlightRecorder flights;
        Pointer::Press(on("5C"));
        Pointer::Move(Pointer::DropAt(NextPlace(7)));
        f().ButtonAuto->click();  // as Space on the focused button does
        QVERIFY(f().AutoMode);
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QVERIFY(flights.Steps.isEmpty());
        QVERIFY(f().Dragging);
        Pointer::Release(Pointer::DropAt(NextPlace(7)));
        QCOMPARE(flights.Cards(), QStringList({"AD"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("1: AD; 4: #KD QD; 7: 5C; 9: 3C"));
    }

    void firstReleaseOfADoubleClickMaySendTheCard()
    {
        // The first release puts the two back on its pile, and the goal-in
        // after it sends the two and then the three it uncovered. The second
        // press meets the jack beneath, which doesn't fit, and leaves it.
        switchMode();
        Arrange("2: AH; 3: AS 2S; 4: #KD QD; 9: #JC #3S 2H");  // set out with the mode on
        FlightRecorder flights;
        Pointer::DoubleClick(on("2H"));
        QCOMPARE(flights.Cards(), QStringList({"2H", "3S"}));
        QCOMPARE(CurrentPosition(), QStringLiteral("2: AH 2H; 3: AS 2S 3S; 4: #KD QD; 9: JC"));
        QCOMPARE(f().Trump->Cards[CardNumberOf("JC")]->pos(), QPoint(450, 140));
        QVERIFY(!f().Dragging);
    }

    void winIsAnnouncedOnce_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("byDrag");
        const QString suits = QStringList({GoalUpTo(0, 13), GoalUpTo(1, 13), GoalUpTo(3, 13)}).join(QLatin1Char(';'));
        QTest::newRow("by switching on")
            << QStringList({GoalUpTo(0, 12), GoalUpTo(1, 12), GoalUpTo(2, 12), GoalUpTo(3, 12),
                            "4: KC; 5: KD; 9: KH; 12: KS"}).join(QLatin1Char(';'))
            << false;
        QTest::newRow("after a drag") << suits + ";" + GoalUpTo(2, 11) + "; 9: QH KH" << true;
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
            Pointer::Drag(on("KH"), Pointer::DropAt(NextPlace(10)));
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f().Piles()[g].Count), 13);
        for (TCard* c : f().Trump->Cards)
            QVERIFY(!c->Visible());
        QVERIFY(!f().ButtonAuto->Enabled());
        QVERIFY(f().Timer->Enabled());
    }

    void inputDuringACascadeWaitsForItsEnd()
    {
        // Switched on, three hearts fly one after another. During the first
        // flight the player clicks the button again to switch the mode off:
        // the click is taken only once the whole cascade has ended.
        Arrange("4: KC 3H 2H AH");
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
        QTRY_VERIFY(!f().AutoMode);
        QCOMPARE(flights.Cards(), QStringList({"AH", "2H", "3H"}));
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
        GiveIdentities({"AS"}, 27);
        GiveIdentities({"AH"}, 51);
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().AutoMode);
        QCOMPARE(f().ButtonAuto->Caption(), AutoCaptionOn);
        QVERIFY(f().ButtonAuto->Enabled());
        // The deal sends nothing home; the first release that ends a drag does.
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f().Piles()[g].Count), 0);
        FlightRecorder flights;
        Pointer::Click(on("AH"));
        QCOMPARE(flights.Cards(), QStringList({"AH", "AS"}));
        QCOMPARE(int(f().Piles()[2].Count), 1);
        QCOMPARE(int(f().Piles()[3].Count), 1);
        QCOMPARE(int(f().Piles()[5].Count), 0);
    }
};

QTEST_MAIN(TestAutoGoal)
#include "test_autogoal.moc"
