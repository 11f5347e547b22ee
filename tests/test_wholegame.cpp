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
    "KC  KD AS  6H 6D 3D  7H 7D 4C 2H  8D 3H 2S 2C 4H  8H 4D 3S AD AC 3C  JC TC 9C 8C 7C 6C 5S "
    "AH 4S 5C 5D 5H 6S 7S 8S 9D 9H 9S TD TH TS JD JH JS QC QD QH QS KH KS 2D")
    .split(QLatin1Char(' '), Qt::SkipEmptyParts);

const QPoint Hand(150 + CardWidth / 2, 30 + 7);

}  // namespace

class TestWholeGame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TGame::FlightStepFloor = std::chrono::microseconds{0}; }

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
                 QStringLiteral("4: #AH #4S #5C #5D #5H #6S #7S #8S #9D #9H #9S #TD #TH #TS #JD #JH #JS #QC #QD #QH "
                                "#QS #KH #KS 2D; 6: KC; 7: #KD AS; 8: #6H #6D 3D; 9: #7H #7D #4C 2H; "
                                "10: #8D #3H #2S #2C 4H; 11: #8H #4D #3S #AD #AC 3C; 12: #JC #TC #9C #8C #7C #6C 5S"));

        Pointer::DoubleClick(Pointer::On(2));  // the ace of spades
        Pointer::Drag(Pointer::On(20), Pointer::DropAt(NextPlace(10)));  // the three of clubs
        Pointer::Drag(Pointer::On(14), Pointer::DropAt(NextPlace(12)));  // the four of hearts and the three
        Pointer::Click(Hand);
        Pointer::Drag(Pointer::On(51), Pointer::DropAt(NextPlace(12)));  // the two of diamonds
        QCOMPARE(flights.Cards(), QStringList({"AS"}));
        QCOMPARE(CurrentPosition(),
                 QStringLiteral("3: AS; 4: #AH #4S #5C #5D #5H #6S #7S #8S #9D #9H #9S #TD #TH #TS #JD #JH #JS #QC "
                                "#QD #QH #QS #KH KS; 6: KC; 7: KD; 8: #6H #6D 3D; 9: #7H #7D #4C 2H; "
                                "10: #8D #3H #2S 2C; 11: #8H #4D #3S #AD AC; "
                                "12: #JC #TC #9C #8C #7C #6C 5S 4H 3C 2D"));

        flights.Steps.clear();
        Pointer::ClickOn(f.ButtonAuto);
        QCOMPARE(flights.Cards(), QStringList({"AC", "AD", "2D", "3D", "2C", "2S", "3S", "4D", "3C"}));

        // Twenty clicks turn the hand over; the last one lets automatic goal-in
        // take the hand's last two cards and clear the table.
        for (int click = 1; click <= 20; ++click) {
            QVERIFY(closer.Texts.isEmpty());
            Pointer::Click(Hand);
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
        for (int g = 0; g <= 3; ++g)
            QCOMPARE(int(f.Piles()[g].Count), 13);
        for (TCard* c : f.Trump->Cards)
            QVERIFY(!c->Visible());
        QVERIFY(f.ButtonStart->Enabled());
        QCOMPARE(flights.Cards().size(), 9 + 2 + 40);
    }
};

QTEST_MAIN(TestWholeGame)
#include "test_wholegame.moc"
