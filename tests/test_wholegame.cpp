// A whole game, from the start button to the win, played with the pointer
// alone: a double-click, single-card and run drags, hand clicks, a play from
// the discard pile, and automatic goal-in to finish it.
#include "support/TestSupport.h"

namespace {

// The deal, by card number: tableau pile 6 gets 0, pile 7 gets 1 and 2, ...,
// pile 12 gets 21 to 27, the hand 28 to 51 with 51 on top. Only the top card
// of each pile lies face up.
//
// The plan. The ace of spades on pile 7 goes home by a double-click. The
// three of clubs (pile 11) goes onto the four of hearts (pile 10), and that
// run onto the five of spades (pile 12), uncovering the ace and the two of
// clubs beneath them. The two of diamonds, clicked from the hand, is played
// from the discard pile onto the three of clubs. Automatic goal-in then sends
// the clubs and diamonds it can reach. The hand lies in the reverse of the
// order in which the goal piles take its cards, so the player turns it over
// onto the discard pile; then every pile, read from the top down, is in that
// order, and automatic goal-in clears the table.
const QStringList Deal = QStringLiteral(
    "CK  DK SA  H6 D6 D3  H7 D7 C4 H2  D8 H3 S2 C2 H4  H8 D4 S3 DA CA C3  CJ C10 C9 C8 C7 C6 S5 "
    "HA S4 C5 D5 H5 S6 S7 S8 D9 H9 S9 D10 H10 S10 DJ HJ SJ CQ DQ HQ SQ HK SK D2")
    .split(QLatin1Char(' '), Qt::SkipEmptyParts);

const QPoint Hand(150 + CardWidth / 2, 30 + 7);

}  // namespace

class TestWholeGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TGameTuning::FlightStepFloor = std::chrono::microseconds{0}; }

    void winsAWholeGameWithThePointer()
    {
        MainWindowFixture fixture;
        TFormMain& f = fixture.Form();
        fixture.BuildDeck(false);
        GiveIdentities(Deal);
        BoxCloser closer;
        FlightRecorder flights;

        Pointer::ClickOn(f.ButtonStart);
        QCOMPARE(CurrentPosition(),
                 QStringLiteral("4: #HA #S4 #C5 #D5 #H5 #S6 #S7 #S8 #D9 #H9 #S9 #D10 #H10 #S10 #DJ #HJ #SJ #CQ #DQ #HQ "
                                "#SQ #HK #SK D2; 6: CK; 7: #DK SA; 8: #H6 #D6 D3; 9: #H7 #D7 #C4 H2; "
                                "10: #D8 #H3 #S2 #C2 H4; 11: #H8 #D4 #S3 #DA #CA C3; 12: #CJ #C10 #C9 #C8 #C7 #C6 S5"));

        Pointer::DoubleClick(Pointer::On(2));  // the ace of spades
        Pointer::Drag(Pointer::On(20), Pointer::DropAt(NextPlace(10)));  // the three of clubs
        Pointer::Drag(Pointer::On(14), Pointer::DropAt(NextPlace(12)));  // the four of hearts and the three
        Pointer::Click(Hand);
        Pointer::Drag(Pointer::On(51), Pointer::DropAt(NextPlace(12)));  // the two of diamonds
        QCOMPARE(flights.Cards(), QStringList({"SA"}));
        QCOMPARE(CurrentPosition(),
                 QStringLiteral("3: SA; 4: #HA #S4 #C5 #D5 #H5 #S6 #S7 #S8 #D9 #H9 #S9 #D10 #H10 #S10 #DJ #HJ #SJ #CQ "
                                "#DQ #HQ #SQ #HK SK; 6: CK; 7: DK; 8: #H6 #D6 D3; 9: #H7 #D7 #C4 H2; "
                                "10: #D8 #H3 #S2 C2; 11: #H8 #D4 #S3 #DA CA; "
                                "12: #CJ #C10 #C9 #C8 #C7 #C6 S5 H4 C3 D2"));

        flights.Steps.clear();
        Pointer::ClickOn(f.ButtonAuto);
        QCOMPARE(flights.Cards(), QStringList({"CA", "DA", "D2", "D3", "C2", "S2", "S3", "D4", "C3"}));

        // Twenty clicks turn the hand over; the last one lets automatic goal-in
        // take the hand's last two cards and clear the table.
        for (int click = 1; click <= 20; ++click) {
            QVERIFY(closer.Texts.isEmpty());
            Pointer::Click(Hand);
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f.Game.Piles()[g].Count), 13);
        for (TCard* c : f.Game.Deck().Cards)
            QVERIFY(!c->Visible());
        QVERIFY(f.ButtonStart->Enabled());
        QCOMPARE(flights.Cards().size(), 9 + 2 + 40);
    }
};

QTEST_MAIN(TestWholeGame)
#include "test_wholegame.moc"
