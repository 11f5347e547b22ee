// The piles, the painted table and the deal.
#include "support/TableSuite.h"

// Checks the painted table, the laying out of cards, the lifting and dropping of runs, the pile
// lookups and the deal against exact pixels, coordinates and stacking order. A typical test builds
// a position, lets Place or the pointer act on it, and reads the outcome back through small
// helpers that lead from a card number to its control on the form. Model and controls are separate
// states here: lay changes the position, and Place has to follow before coordinates, faces and
// stacking order can be compared.
class TestPiles : public TableSuite {
    Q_OBJECT

public:
    TestPiles() : TableSuite({.deck = Deck::Shuffled}) {}

private:
    TCard* card(int n) { return f().Game.Deck().Cards[n]; }
    QPoint pos(int n) { return QPoint(card(n)->Left(), card(n)->Top()); }
    // Slots count from 1, so the loop runs up to and including Count. After lay(8, {7, 9}) the
    // list is 7, 9, bottom card first.
    QList<int> items(int pile)
    {
        QList<int> l;
        for (int s = 1; s <= f().Game.Piles()[pile].Count; ++s)
            l << f().Game.Piles()[pile].Items[s];
        return l;
    }
    // Index of a card in the stacking order of the card surface.
    int zOrder(int n) { return f().GraphicLayer()->children().indexOf(card(n)); }
    bool faceUp(int n)
    {
        const Model::TIdentity face = IdentityOf(card(n));
        // The sheet holds faces in cells of 72 by 96, one column per rank from 1 and one row per
        // suit from 0: rank 3 of suit 2 starts at 144, 192. The cell is converted because QImage
        // treats pictures of different formats as unequal, whatever their pixels.
        QImage cell = FormTrump->ImageTrump->Picture().copy(72 * (face.Rank - 1), 96 * face.Suit, 72, 96);
        return card(n)->Picture() == cell.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void drawTablePaintsTealWithThirteenHatchedPlaces()
    {
        // A copy, so it keeps the old pixels while DrawTable paints; t below refers to the live
        // picture.
        QImage before = f().ImageTable->Picture();
        f().Game.DrawTable();
        const QImage& t = f().ImageTable->Picture();
        QCOMPARE(t, before);  // painting twice gives the same picture
        QCOMPARE(t.size(), QSize(944, 641));
        // pixel() returns alpha in the top byte; the mask drops it so that the value can be
        // compared with plain colour constants.
        auto rgb = [&](int x, int y) { return t.pixel(x, y) & 0xFFFFFF; };
        struct { int pile, x, y; } places[] = {{0, 450, 30}, {3, 750, 30}, {4, 150, 30}, {5, 250, 30},
                                               {6, 150, 140}, {9, 450, 140}, {12, 750, 140}};
        for (auto p : places) {
            QCOMPARE(int(f().Game.Piles()[p.pile].X), p.x);
            QCOMPARE(int(f().Game.Piles()[p.pile].Y), p.y);
            QCOMPARE(rgb(p.x, p.y), clBlack);
            // A place is 72 by 96 with its corner included, so the last black pixel lies at +71,
            // +95: for pile 0 that is 521, 125.
            QCOMPARE(rgb(p.x + 71, p.y + 95), clBlack);
            QCOMPARE(rgb(p.x + 72, p.y + 40), clTeal);  // right edge exclusive
            QCOMPARE(rgb(p.x + 30, p.y + 96), clTeal);  // bottom edge exclusive
            QCOMPARE(rgb(p.x - 1, p.y), clTeal);
            // Collecting the colours inside the one-pixel border demands that olive and green both
            // occur and that nothing else does.
            QSet<QRgb> inside;
            for (int y = p.y + 1; y < p.y + 95; ++y)
                for (int x = p.x + 1; x < p.x + 71; ++x)
                    inside << rgb(x, y);
            QCOMPARE(inside, QSet<QRgb>({clOlive, clGreen}));
        }
        QCOMPARE(rgb(350, 60), clTeal);  // the gap between discard pile and goals
        QCOMPARE(rgb(900, 600), clTeal);
    }

    // Painting is only painting: the position is the deal's to replace.
    void drawTableLeavesCardsAndPilesAlone()
    {
        Model::TPosition marked = Position();
        marked.Piles[6].Push(17);
        f().Game.Arrange(marked);
        card(10)->Show();
        // No pile tested here stands at 333, so a DrawTable that also laid cards out would be
        // caught moving this one.
        card(10)->SetLeft(333);
        const Model::TPosition before = Position();
        f().Game.DrawTable();
        QVERIFY(card(10)->Visible());
        QCOMPARE(card(10)->Left(), 333);
        QVERIFY(Position() == before);
        QCOMPARE(int(Position().Piles[6].Items[1]), 17);
    }

    // Lays card numbers on a pile of the position, face up unless listed down.
    void lay(int pile, QList<int> cards, QList<int> down = {})
    {
        // Starting from the current position lets calls add up: a second lay keeps what the first
        // put on other piles, and cards laid on the same pile go on top of those already there.
        Model::TPosition position = f().Game.Play().Position();
        position.Cards = f().Game.Deck().Order();
        for (int n : cards) {
            position.Piles[pile].Push(n);
            // FaceUp is indexed by card number, not by slot. A number given in down but not in
            // cards has no effect.
            position.FaceUp[n] = !down.contains(n);
        }
        f().Game.Arrange(position);
    }

    void placePutsAndEnablesCardsByPile()
    {
        lay(6, {0, 1, 2});
        lay(4, {3, 4}, {3});
        lay(2, {5});
        lay(5, {6});
        f().Game.Place();
        QCOMPARE(pos(0), QPoint(150, 140));
        // Card 2 has two cards beneath it, so k is 2 and its top is 140 + 30 = 170.
        QCOMPARE(pos(2), QPoint(150, 170));  // a tableau pile of k cards puts the next at Y + 15k
        QCOMPARE(pos(4), QPoint(150, 30));   // the hand stacks exactly
        QCOMPARE(pos(5), QPoint(650, 30));
        QCOMPARE(pos(6), QPoint(250, 30));
        QVERIFY(card(5)->Visible());
        QVERIFY(!card(5)->Enabled());  // goal piles take no input
        QVERIFY(card(3)->Visible() && !card(3)->Enabled() && !faceUp(3));  // nor face-down cards
        // Cards 0 and 1 are covered yet enabled: in the tableau it is the face that decides, not
        // being on top, since a run can be lifted from its middle.
        for (int n : {0, 1, 2, 4, 6})
            QVERIFY(card(n)->Visible() && card(n)->Enabled() && faceUp(n));
        QVERIFY(!card(7)->Visible());  // a card in no pile
        QVERIFY(zOrder(2) > zOrder(1) && zOrder(1) > zOrder(0));
        QCOMPARE(items(6), QList<int>({0, 1, 2}));
    }

    void aMoveTurnsUpWhatItUncovers()
    {
        lay(8, {7, 9}, {7});
        f().Game.Place();
        QVERIFY(!card(7)->Enabled());
        Pointer::Drag(Pointer::On(9), Pointer::DropAt(NextPlace(12)));  // an empty tableau pile takes any run
        QVERIFY(card(9)->Visible());
        QCOMPARE(items(12), QList<int>({9}));
        QVERIFY(card(7)->Enabled());
        QVERIFY(faceUp(7));
        const Model::TPosition before = f().Game.Play().Position();
        // Card 7 can be dragged because the move before turned it up and enabled it. It is the
        // last of pile 8, so nothing is left to uncover, and the flags of the whole deck must stay
        // as they were.
        Pointer::Drag(Pointer::On(7), Pointer::DropAt(NextPlace(11)));
        QCOMPARE(int(f().Game.Piles()[8].Count), 0);
        QCOMPARE(f().Game.Play().Position().FaceUp, before.FaceUp);  // emptying a pile turns nothing up
    }

    void aLiftedRunLiesOverEveryCardAndGoesBackWhereItLay()
    {
        lay(10, {20, 21, 22, 23, 24});
        lay(12, {10});
        f().Game.Place();
        QList<QPoint> places;
        for (int n : {20, 21, 22, 23, 24})
            places << pos(n);
        // Pile 12 is stacked above pile 10 at first. Without this the check after the press could
        // pass though nothing was raised.
        QVERIFY(zOrder(10) > zOrder(24));
        Pointer::Press(Pointer::On(22));
        const TPile run = f().Game.Carried();
        // Card 22 lies in slot 3 of 5, so pressing it lifts slots 3 to 5, which become slots 1 to
        // 3 of the carried pile.
        QCOMPARE(int(run.Count), 3);
        QCOMPARE(QList<int>({run.Items[1], run.Items[2], run.Items[3]}), QList<int>({22, 23, 24}));
        QCOMPARE(items(10), QList<int>({20, 21}));
        QVERIFY(zOrder(22) > zOrder(10));  // lifted cards lie over every other card
        QVERIFY(zOrder(24) > zOrder(23) && zOrder(23) > zOrder(22));
        Pointer::Release(Pointer::On(22));  // let go where it was pressed: back where it lay
        QCOMPARE(items(10), QList<int>({20, 21, 22, 23, 24}));
        QList<QPoint> after;
        for (int n : {20, 21, 22, 23, 24})
            after << pos(n);
        QCOMPARE(after, places);
        QCOMPARE(int(f().Game.Carried().Count), 0);

        Pointer::Press(Pointer::On(20));
        QCOMPARE(int(f().Game.Carried().Count), 5);
        QCOMPARE(int(f().Game.Piles()[10].Count), 0);
    }

    void findInPileReturnsSlotOrCountPlusOne()
    {
        lay(11, {30, 31, 32, 33});
        QCOMPARE(int(f().Game.Play().FindInPile(30, 11)), 1);
        QCOMPARE(int(f().Game.Play().FindInPile(33, 11)), 4);
        // A result above Count means the card isn't there: 4 cards give 5, and the empty pile 12
        // gives 1.
        QCOMPARE(int(f().Game.Play().FindInPile(40, 11)), 5);
        QCOMPARE(int(f().Game.Play().FindInPile(40, 12)), 1);
    }

    void nearestPileExamples_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("pile");
        // The point is 50 across and 55 down or up from the corners of piles 4, 5, 6 and 7 alike.
        QTest::newRow("tie of four: lowest number") << 200 << 85 << 4;
        QTest::newRow("origin") << 0 << 0 << 4;
        QTest::newRow("far corner") << 1000 << 500 << 12;
        QTest::newRow("goal 2") << 655 << 35 << 2;
        QTest::newRow("fanned card of pile 9") << 450 << 230 << 9;
    }
    void nearestPileExamples()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, pile);
        QCOMPARE(int(NearestPile(x, y)), pile);
    }

    void dealLaysOutTheGame()
    {
        f().Game.Deal();
        int n = 0;
        for (int p = 6; p < PileCount; ++p) {
            QCOMPARE(int(f().Game.Piles()[p].Count), p - 5);
            // n runs on across piles, as cards are dealt pile by pile. Pile 8 gets cards 3, 4 and
            // 5 at heights 140, 155 and 170, with 5 alone face up.
            for (int s = 1; s <= p - 5; ++s, ++n) {
                QCOMPARE(int(f().Game.Piles()[p].Items[s]), n);
                QCOMPARE(pos(n), QPoint(100 * p - 450, 140 + 15 * (s - 1)));
                bool top = s == p - 5;
                QCOMPARE(card(n)->Enabled(), top);
                QCOMPARE(faceUp(n), top);
            }
        }
        QCOMPARE(items(4).size(), 24);
        // The seven tableau piles took 28 cards, so the hand holds 28 to 51 and its top card is
        // 51.
        for (int s = 1; s <= 24; ++s, ++n) {
            QCOMPARE(int(f().Game.Piles()[4].Items[s]), n);
            QCOMPARE(pos(n), QPoint(150, 30));
            QCOMPARE(card(n)->Enabled(), n == 51);
            QCOMPARE(faceUp(n), n == 51);
        }
        for (int p : {0, 1, 2, 3, 5})
            QCOMPARE(int(f().Game.Piles()[p].Count), 0);
        for (int i = 0; i < CardCount; ++i) {
            QVERIFY(card(i)->Visible());
            if (i > 0)
                QVERIFY(zOrder(i) > zOrder(i - 1));  // each lies over every card dealt before it
        }
    }

    void findingACardOutsideAFullPileRaises()
    {
        // A hand of 24 cards that doesn't hold the card: slot 25 is out of range.
        QList<int> hand;
        for (int n = 0; n < 24; ++n)
            hand << n;
        lay(4, hand);
        QVERIFY_THROWS_EXCEPTION(ERangeError, f().Game.Play().FindInPile(30, 4));
        // The failed search must leave the pile as it was.
        QCOMPARE(int(f().Game.Piles()[4].Count), 24);
    }
};

QTEST_MAIN(TestPiles)
#include "test_piles.moc"
