// Cards, deck and the random source.
#include "support/TableSuite.h"

static QString Name(const TCard* c)
{
    static const char* suits = "CDHS";
    static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const Model::TIdentity id = IdentityOf(c);
    return QString(QChar(suits[id.Suit])) + ranks[id.Rank];
}

class TestCards : public TableSuite {
    Q_OBJECT

    // The card number of the identity a card shows in a new deck's order.
    static int number(const TCard* c) { return IdentityOf(c).Suit * 13 + IdentityOf(c).Rank - 1; }

    // Whether the card's picture equals a 72 by 96 cell of the card sheet.
    bool ShowsCell(TCard* c, int left, int top)
    {
        QImage cell = FormTrump->ImageTrump->Picture().copy(left, top, 72, 96).convertToFormat(QImage::Format_RGB32);
        return c->Picture().convertToFormat(QImage::Format_RGB32) == cell;
    }

private slots:
    void cardSheetIsBuiltIn()
    {
        const QImage& sheet = FormTrump->ImageTrump->Picture();
        QCOMPARE(sheet.size(), QSize(936, 480));
        QVERIFY(sheet.copy(0, 0, 72, 96) != sheet.copy(0, 384, 72, 96));  // a face is not the back
    }

    void randomSourceWorkedValues()
    {
        // The game's own source, through its deck, from its start value.
        TTrump& t = f().Game.Deck();
        QCOMPARE(t.RandomSeed(), 0u);
        QList<quint32> seeds;
        for (int i = 0; i < 3; ++i) {
            t.RandomBelow(7);
            seeds << t.RandomSeed();
        }
        QCOMPARE(seeds, QList<quint32>({1u, 134775814u, 3698175007u}));

        t.SetRandomSeed(0);
        QCOMPARE(QList<quint32>({t.RandomBelow(52), t.RandomBelow(51), t.RandomBelow(50)}), QList<quint32>({0, 1, 43}));
        t.SetRandomSeed(0);
        QCOMPARE(QList<quint32>({t.RandomBelow(52), t.RandomBelow(52), t.RandomBelow(52)}), QList<quint32>({0, 1, 44}));

        // Every call advances the seed, whatever the bound.
        t.SetRandomSeed(5);
        QCOMPARE(t.RandomBelow(0), 0u);
        QCOMPARE(t.RandomSeed(), 5u * 134775813u + 1u);
        QCOMPARE(t.RandomBelow(1), 0u);
        QCOMPARE(t.RandomSeed(), (5u * 134775813u + 1u) * 134775813u + 1u);
    }

    void buildLaysOutANewDeckInAFan()
    {
        f().Game.Deck().Build(&f());
        struct { int n; const char* name; int x, y; } rows[] = {
            {0, "CA", 0, 0}, {12, "CK", 144, 96}, {13, "DA", 156, 104}, {51, "SK", 612, 408}};
        for (auto r : rows) {
            TCard* c = f().Game.Deck().Cards[r.n];
            QCOMPARE(Name(c), QString(r.name));
            QCOMPARE(QPoint(c->Left(), c->Top()), QPoint(r.x, r.y));
            QCOMPARE(c->Tag(), r.n);
            QVERIFY(c->Visible());
            QVERIFY(ShowsCell(c, 72 * (IdentityOf(c).Rank - 1), 96 * IdentityOf(c).Suit));
        }
        for (int i = 0; i < CardCount; ++i)
            QCOMPARE(number(f().Game.Deck().Cards[i]), i);
    }

    void buildOnAnExistingDeckResetsItWithoutNewCards()
    {
        TTrump& t = f().Game.Deck();
        t.Build(&f());
        auto first = t.Cards;
        int children = f().GraphicLayer()->children().size();
        t.Shuffle();
        t.Cards[7]->SetLeft(500);
        t.Cards[7]->Hide();
        t.Cards[8]->SetEnabled(false);
        t.Build(&f());
        QCOMPARE(t.Cards, first);
        QCOMPARE(f().GraphicLayer()->children().size(), children);
        QCOMPARE(QPoint(t.Cards[7]->Left(), t.Cards[7]->Top()), QPoint(84, 56));
        QVERIFY(!t.Cards[7]->Visible());       // keeps its visibility
        QVERIFY(!t.Cards[8]->Enabled());       // and its enabled state
        for (int i = 0; i < CardCount; ++i)
            QCOMPARE(number(t.Cards[i]), i);
    }

    void firstShuffleDealsTheSameDeckEveryTime()
    {
        TTrump& t = f().Game.Deck();
        t.Build(&f());
        t.SetRandomSeed(0);
        t.Shuffle();
        QStringList names;
        for (TCard* c : t.Cards)
            names << Name(c);
        QCOMPARE(names.join(' '),
                 QString("S8 H4 HQ S10 D8 D3 H5 H2 DK S4 S7 SQ SK "
                         "CQ DJ S6 SJ S9 C6 D5 S3 HK DQ S2 C7 H9 "
                         "H3 C5 C9 D9 H10 D10 HJ HA CK H8 CJ SA H7 "
                         "C3 D7 C4 D6 D4 C8 D2 H6 DA C10 S5 C2 CA"));
        QCOMPARE(t.RandomSeed(), 2394477743u);
        for (int i = 0; i < CardCount; ++i) {
            QCOMPARE(t.Cards[i]->Tag(), i);
            QVERIFY(ShowsCell(t.Cards[i], 72 * (IdentityOf(t.Cards[i]).Rank - 1), 96 * IdentityOf(t.Cards[i]).Suit));
        }
    }

    // The deck's order and the random source belong to a game, not to the
    // program: another game starts from a new deck and the start value,
    // whatever this one has drawn.
    void eachGameOwnsItsDeckAndRandomSource()
    {
        TTrump& t = f().Game.Deck();
        t.Build(&f());
        t.Shuffle();
        QVERIFY(t.RandomSeed() != 0u);
        QVERIFY(f().Game.Deck().Order() != Model::NewDeck());
        TGame other;
        QCOMPARE(other.Deck().RandomSeed(), 0u);
        QVERIFY(other.Deck().Order() == Model::NewDeck());
    }

    void shuffleDrawsWithTheBounds52DownTo2()
    {
        // Replays the shuffle with its own copy of the generator: any other
        // bound, order or count of draws gives another deck or another seed.
        TTrump& t = f().Game.Deck();
        t.Build(&f());
        t.SetRandomSeed(123456789);
        RandomCopy r{t.RandomSeed()};
        int order[52];
        for (int i = 0; i < CardCount; ++i)
            order[i] = i;
        for (int n = 51; n >= 1; --n)
            std::swap(order[n], order[r.Below(std::uint32_t(n + 1))]);
        t.Shuffle();
        QCOMPARE(t.RandomSeed(), r.Seed);
        for (int i = 0; i < CardCount; ++i)
            QCOMPARE(number(t.Cards[i]), order[i]);
    }

    void swapExchangesIdentitiesOnly()
    {
        TTrump& t = f().Game.Deck();
        t.Build(&f());
        t.Cards[3]->Hide();
        t.Swap(3, 40);
        QCOMPARE(Name(t.Cards[3]), QString("S2"));
        QCOMPARE(Name(t.Cards[40]), QString("C4"));
        QCOMPARE(QPoint(t.Cards[3]->Left(), t.Cards[3]->Top()), QPoint(36, 24));
        QVERIFY(!t.Cards[3]->Visible());
        QVERIFY(ShowsCell(t.Cards[3], 72, 288));  // hidden, yet its face is redrawn
        t.Swap(5, 5);
        QCOMPARE(Name(t.Cards[5]), QString("C6"));
    }

    void showFaceAndBackCopyTheirCells_data()
    {
        QTest::addColumn<int>("suit");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("ace of clubs") << 0 << 1 << QPoint(0, 0);
        QTest::newRow("10 of diamonds") << 1 << 10 << QPoint(648, 96);
        QTest::newRow("queen of hearts") << 2 << 12 << QPoint(792, 192);
        QTest::newRow("king of spades") << 3 << 13 << QPoint(864, 288);
    }
    void showFaceAndBackCopyTheirCells()
    {
        QFETCH(int, suit);
        QFETCH(int, rank);
        QFETCH(QPoint, cell);
        TCard card(&f());
        card.Hide();
        card.ShowFace({std::uint8_t(suit), std::uint8_t(rank)});
        QVERIFY(ShowsCell(&card, cell.x(), cell.y()));
        card.ShowBack();
        QVERIFY(ShowsCell(&card, 0, 384));
        QCOMPARE(card.Canvas().ClipRect(), Rect(0, 0, 72, 96));
    }

    // A card's picture is copied from the sheet only when it does not show
    // that cell already: the attract mode shows a face every tick.
    void showFaceCopiesOnlyWhatThePictureLacks()
    {
        TCard card(&f());
        card.Hide();
        const Model::TIdentity queenOfHearts{2, 12};
        card.ShowFace(queenOfHearts);
        const std::uint64_t shown = card.PictureVersion();
        card.ShowFace(queenOfHearts);
        QCOMPARE(card.PictureVersion(), shown);  // already its face: no copy
        QVERIFY(ShowsCell(&card, 792, 192));

        card.Canvas().Brush.Color = clSilver;  // drawn over: the face comes back
        card.Canvas().FillRect(Rect(10, 10, 30, 30));
        card.ShowFace(queenOfHearts);
        QVERIFY(ShowsCell(&card, 792, 192));

        const Model::TIdentity aceOfClubs{0, 1};  // another identity, as a shuffle gives it
        card.ShowFace(aceOfClubs);
        QVERIFY(ShowsCell(&card, 0, 0));
        card.ShowBack();
        card.ShowFace(aceOfClubs);
        QVERIFY(ShowsCell(&card, 0, 0));
    }

    void hideAllHidesEveryCard()
    {
        f().Game.Deck().Build(&f());
        f().Game.Deck().HideAll();
        for (TCard* c : f().Game.Deck().Cards)
            QVERIFY(!c->Visible());
    }

    void mouseEventsReachTheBoundHandlers()
    {
        TCard card(&f());
        card.SetLeft(100);
        card.SetTop(100);
        QStringList log;
        card.SetMouseEvents([&](TObject* s, TMouseButton, TShiftState, int x, int y) { log << QString("a %1 %2").arg(s == &card).arg(x + y); },
                            [&](TObject*, TMouseButton, TShiftState, int, int) { log << "b"; },
                            [&](TObject*, TShiftState, int, int) { log << "c"; });
        Pointer::Press({110, 120});
        Pointer::Move({130, 130});
        Pointer::Release({130, 130});
        QCOMPARE(log, QStringList({"a 1 30", "c", "b"}));
    }
};

QTEST_MAIN(TestCards)
#include "test_cards.moc"
