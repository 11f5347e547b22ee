// The game played from the keyboard: the arrows choose, Enter or Space take
// a run up and put it down, Escape puts it back, Enter on the hand turns it
// over, G sends a card home. The keys belong to the table only while it has
// the keyboard in a game; the frame shows only once a key asks for it; a
// screen reader is told the names of the piles and cards chosen.
#include "support/TableSuite.h"

#include <QAccessible>

namespace {

const QRgb FrameBright = qRgb(255, 230, 0);
const QRgb TakenBright = qRgb(255, 64, 255);

QImage Shot()
{
    return FormMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

QRect Area(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The area of the cards of a pile from a slot up, as the table shows them.
QRect CardsFrom(int pile, int slot)
{
    const TPile p = FormMain->Game.Piles()[pile];
    QRect r;
    for (int s = slot; s <= p.Count; ++s)
        r |= FormMain->Game.Deck().Cards[p.Items[s]]->geometry();
    return r;
}

}  // namespace

class TestKeyboard : public TableSuite {
    Q_OBJECT

public:
    TestKeyboard() : TableSuite({.deck = Deck::Shuffled, .instantFlights = true}) {}

private:
    void startGame()
    {
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().Game.Play().Playing());
        QCOMPARE(f().ActiveControl(), nullptr);
    }
    QString accessibleName(QAccessibleInterface* i) { return i ? i->text(QAccessible::Name) : QStringLiteral("(none)"); }

private slots:
    // A game played with the pointer shows no frame at all; the first key
    // shows it around the chosen pile, and the pointer takes it away again,
    // leaving the table exactly as the pointer's game showed it.
    void aMouseGameShowsNoFrame()
    {
        startGame();
        const int card = f().Game.Piles()[12].Items[7];
        Pointer::Click(Pointer::On(f().Game.Piles()[HandPile].Items[f().Game.Piles()[HandPile].Count]));
        Pointer::Drag(Pointer::On(card), Pointer::DropAt(NextPlace(12)));
        const QImage mouse = Shot();
        QCOMPARE(PixelsOf(mouse, FrameBright), 0);
        QCOMPARE(PixelsOf(mouse, TakenBright), 0);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());

        KeyClick(Qt::Key_Left);
        QCOMPARE(int(f().Game.Play().Keys().Pile), HandPile);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), CardsFrom(HandPile, f().Game.Piles()[HandPile].Count));
        QVERIFY(PixelsOf(Shot(), FrameBright) > 0);
        Pointer::Click(QPoint(300, 400));  // the bare table
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        QCOMPARE(Shot(), mouse);
    }

    // The frame lies just outside the chosen cards: dark, bright, dark bands
    // two pixels wide, on the teal table and over the cards beneath alike.
    // A run taken up has a frame of its own colour.
    void theFrameShowsOnTealAndOnCards()
    {
        startGame();
        Arrange("4: #CK H9; 6: S8 H7 S6; 7: D8");
        KeyClick(Qt::Key_Left);
        ChooseByKeys(6, 2);
        const QRect chosen = CardsFrom(6, 2);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), chosen);
        QImage shot = Shot();
        const int y = chosen.top() + 40;
        for (auto [x, colour] : {std::pair{chosen.left() - 6, qRgb(0, 0, 0)}, std::pair{chosen.left() - 3, FrameBright},
                                 std::pair{chosen.left() - 1, qRgb(0, 0, 0)}, std::pair{chosen.right() + 4, FrameBright}})
            QCOMPARE(shot.pixel(x, y), colour);
        // The top edge of the frame crosses the card beneath the chosen one.
        QCOMPARE(shot.pixel(chosen.left() + 36, chosen.top() - 3), FrameBright);

        KeyClick(Qt::Key_Space);
        // Taken up, the cards show the taken frame at once, inside the chosen one.
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), chosen);
        shot = Shot();
        QCOMPARE(shot.pixel(chosen.left() - 3, y), TakenBright);
        QCOMPARE(shot.pixel(chosen.left() - 9, y), FrameBright);
        KeyClick(Qt::Key_Right);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), chosen);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), CardsFrom(7, 1));
        shot = Shot();
        QCOMPARE(shot.pixel(chosen.left() - 3, y), TakenBright);
        QCOMPARE(shot.pixel(CardsFrom(7, 1).left() - 3, y), FrameBright);
    }

    // What may be taken up is what the pointer may lift; the arrows never
    // reach a face-down card.
    void whatCannotBeTakenUp_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("slot");
        QTest::newRow("a card on a goal pile") << "3: SA S2; 4: #CK H9" << 3 << 0;
        QTest::newRow("the single card of a tableau pile while the hand holds cards") << "4: #CK H9; 8: D5" << 8 << 0;
        QTest::newRow("an empty pile") << "4: #CK H9" << 10 << 0;
        QTest::newRow("an empty hand") << "5: H9" << HandPile << 0;
    }
    void whatCannotBeTakenUp()
    {
        QFETCH(QString, position);
        QFETCH(int, pile);
        QFETCH(int, slot);
        startGame();
        Arrange(position);
        KeyClick(Qt::Key_Right);
        ChooseByKeys(pile, slot);
        const QStringList before = TableState();
        KeyClick(Qt::Key_Space);
        QVERIFY(!f().Game.Play().Keys().Taken);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), QRect());
        KeyClick(Qt::Key_Return);
        QCOMPARE(TableState(), before);
    }
    // The arrows go as the piles lie on screen: ← and → along a row, round
    // from one end to the other; ↑ and ↓ along the face-up cards of a fan,
    // never onto a face-down card, and on to the nearest pile of the other
    // row, back to the same pile where the rows do not line up. A run taken
    // up goes between the rows at once. Each step is written pile/slot.
    void theArrowsFollowTheScreen_data()
    {
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("take");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("→ along the top row, round") << HandPile << 0 << false << "→→→→→→"
            << QStringList{"5/0", "0/2", "1/0", "2/0", "3/0", "4/3"};
        QTest::newRow("← from the hand to the last goal pile") << HandPile << 0 << false << "←←"
            << QStringList{"3/0", "2/0"};
        QTest::newRow("→ along the tableau, round") << 6 << 0 << false << "→→→→→→→"
            << QStringList{"7/0", "8/5", "9/1", "10/0", "11/1", "12/0", "6/0"};
        QTest::newRow("↓ from the hand to the pile beneath") << HandPile << 0 << false << "↓↓" << QStringList{"6/0", "6/0"};
        QTest::newRow("↓ from a goal pile to the pile beneath") << 2 << 0 << false << "↓" << QStringList{"11/1"};
        QTest::newRow("↑ along a fan, stopping at the face-down cards, then up") << 8 << 0 << false << "↑↑↑↓↑↑"
            << QStringList{"8/4", "8/3", "5/0", "8/5", "8/4", "8/3"};
        QTest::newRow("↑ on the top row does nothing") << 1 << 0 << false << "↑" << QStringList{"1/0"};
        QTest::newRow("↑ and ↓ lead back where the rows do not line up") << 8 << 3 << false << "↑↓"
            << QStringList{"5/0", "8/5"};
        QTest::newRow("→ then ↓ go down from the new pile") << 8 << 3 << false << "↑→↓"
            << QStringList{"5/0", "0/2", "9/1"};
        QTest::newRow("↑ from an empty pile") << 12 << 0 << false << "↑" << QStringList{"3/0"};
        QTest::newRow("a run taken up goes between the rows at once") << 8 << 4 << true << "↑↓↓"
            << QStringList{"5/0", "8/5", "8/5"};
    }
    void theArrowsFollowTheScreen()
    {
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(bool, take);
        QFETCH(QString, keys);
        QFETCH(QStringList, steps);
        startGame();
        Arrange("0: CA C2; 4: #CK #D9 H9; 8: #S2 #D5 S8 H7 S6; 9: D4; 11: HQ");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(pile, slot);
        if (take) {
            KeyClick(Qt::Key_Space);
            QVERIFY(f().Game.Play().Keys().Taken);
        }
        const QMap<QChar, Qt::Key> arrows{
            {u'←', Qt::Key_Left}, {u'→', Qt::Key_Right}, {u'↑', Qt::Key_Up}, {u'↓', Qt::Key_Down}};
        QStringList went;
        for (QChar k : keys) {
            KeyClick(arrows.value(k));
            const TSlot chosen = f().Game.Play().Keys().Taken ? TSlot(f().Game.Piles()[f().Game.Play().Keys().Pile].Count) : f().Game.Play().Keys().Slot;
            went << QStringLiteral("%1/%2").arg(int(f().Game.Play().Keys().Pile)).arg(int(chosen));
            QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), Area(CardsArea(f().Game.Deck(), f().Game.Play().Shown(), f().Game.Play().Keys().Pile, chosen)));
        }
        QCOMPARE(went, steps);
    }

    // A run put down where the rules refuse it goes back to its pile, a card
    // from the hand onto the discard pile, as after a release of the pointer;
    // Escape puts a run back before it is put down anywhere.
    void putDownAndPutBack_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("after");
        const QString start = "4: #CK #H9 C7; 6: #C4 S9 D8; 7: #C3 D10; 8: #S2 HA";
        QTest::newRow("a run where it fits")
            << 6 << 2 << 7 << false << "4: #CK #H9 C7; 6: C4; 7: #C3 D10 S9 D8; 8: #S2 HA";
        QTest::newRow("a run where it does not fit") << 6 << 3 << 7 << false << start;
        QTest::newRow("a run back on its own pile") << 6 << 2 << 6 << false << start;
        QTest::newRow("the ace to its goal pile")
            << 8 << 2 << 2 << false << "2: HA; 4: #CK #H9 C7; 6: #C4 S9 D8; 7: #C3 D10; 8: S2";
        QTest::newRow("a hand card where it fits")
            << HandPile << 3 << 6 << false << "4: #CK H9; 6: #C4 S9 D8 C7; 7: #C3 D10; 8: #S2 HA";
        QTest::newRow("a hand card refused, onto the discard pile")
            << HandPile << 3 << 7 << false << "4: #CK H9; 5: C7; 6: #C4 S9 D8; 7: #C3 D10; 8: #S2 HA";
        QTest::newRow("a hand card put down on the hand")
            << HandPile << 3 << HandPile << false << "4: #CK H9; 5: C7; 6: #C4 S9 D8; 7: #C3 D10; 8: #S2 HA";
        QTest::newRow("Escape after choosing a target") << 6 << 2 << 7 << true << start;
        QTest::newRow("Escape on a hand card") << HandPile << 3 << 6 << true << start;
    }
    void putDownAndPutBack()
    {
        QFETCH(int, from);
        QFETCH(int, slot);
        QFETCH(int, to);
        QFETCH(bool, escape);
        QFETCH(QString, after);
        startGame();
        Arrange("4: #CK #H9 C7; 6: #C4 S9 D8; 7: #C3 D10; 8: #S2 HA");
        const QStringList before = TableState();
        KeyClick(Qt::Key_Right);
        ChooseByKeys(from, slot);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().Keys().Taken);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), CardsFrom(from, slot));
        ChooseByKeys(to);
        QCOMPARE(TableState(), before);  // a run taken up stays where it lies
        if (escape) {
            KeyClick(Qt::Key_Escape);
            QVERIFY(!f().Game.Play().Keys().Taken);
            QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), QRect());
            QCOMPARE(TableState(), before);
            // Enter now takes up the chosen card; it puts nothing down.
            KeyClick(Qt::Key_Return);
            QCOMPARE(TableState(), before);
            return;
        }
        KeyClick(Qt::Key_Return);
        QVERIFY(!f().Game.Play().Keys().Taken);
        QCOMPARE(CurrentPosition(), after);
        QCOMPARE(int(f().Game.Play().Keys().Pile), to);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), Area(CardsArea(f().Game.Deck(), f().Game.Play().Shown(), to, f().Game.Piles()[to].Count)));
    }

    // Enter on the hand turns its top card onto the discard pile, as a
    // click does; the last card leaves an empty hand, where Enter does nothing.
    void enterOnTheHandTurnsItOver()
    {
        startGame();
        Arrange("4: #CK H9; 6: S9 D8");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(HandPile);
        KeyClick(Qt::Key_Return);
        QCOMPARE(CurrentPosition(), QStringLiteral("4: CK; 5: H9; 6: S9 D8"));
        KeyClick(Qt::Key_Enter);  // the keypad's Enter alike
        QCOMPARE(CurrentPosition(), QStringLiteral("5: H9 CK; 6: S9 D8"));
        KeyClick(Qt::Key_Return);
        QCOMPARE(CurrentPosition(), QStringLiteral("5: H9 CK; 6: S9 D8"));
        QVERIFY(f().Game.Offers(TCommand::Undo));
    }

    // The pointer's press on 自動 takes the frame away; a key pressed before
    // the release shows it again, and the click's goal-in then sends the
    // framed card home: the frame follows to the card now on top.
    void theFrameFollowsTheCardsThatTheAutoButtonSendsHome()
    {
        startGame();
        Arrange("4: #CK H9; 6: #S9 D8 HA");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(6, 3);
        const QPoint button = CentreOf(f().ButtonAuto);
        Pointer::Press(button);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        KeyClick(Qt::Key_Down);
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
        Pointer::Release(button);
        QVERIFY(f().Game.Play().AutoMode());
        QCOMPARE(CurrentPosition(), QStringLiteral("2: HA; 4: #CK H9; 6: #S9 D8"));
        QCOMPARE(int(f().Game.Play().Keys().Slot), 2);
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), Area(CardsArea(f().Game.Deck(), f().Game.Play().Shown(), 6, 2)));
    }

    // G sends the chosen card to its goal pile in a flight, as a double-click
    // does: only a top card that fits there, and no automatic goal-in after it.
    void gSendsTheChosenCardHome_data()
    {
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("after");
        const QString start = "1: DA; 4: #CK #H9 D2; 6: #C4 S9 H2; 7: #C3 HA; 8: S2";
        QTest::newRow("a tableau card that fits") << 7 << 2 << "1: DA; 2: HA; 4: #CK #H9 D2; 6: #C4 S9 H2; 7: C3; 8: S2";
        QTest::newRow("the hand's top card") << HandPile << 3 << "1: DA D2; 4: #CK H9; 6: #C4 S9 H2; 7: #C3 HA; 8: S2";
        QTest::newRow("a card that does not fit") << 6 << 3 << start;
        QTest::newRow("a card with another on it") << 6 << 2 << start;
        QTest::newRow("the locked single card") << 8 << 1 << start;
        QTest::newRow("an empty pile") << 10 << 0 << start;
    }
    void gSendsTheChosenCardHome()
    {
        QFETCH(int, pile);
        QFETCH(int, slot);
        QFETCH(QString, after);
        startGame();
        Pointer::ClickOn(f().ButtonAuto);  // automatic goal-in on: it must not follow
        QVERIFY(f().Game.Play().AutoMode());
        f().SetActiveControl(nullptr);
        Arrange("1: DA; 4: #CK #H9 D2; 6: #C4 S9 H2; 7: #C3 HA; 8: S2");
        const QString start = CurrentPosition();
        FlightRecorder flights;
        KeyClick(Qt::Key_Right);
        ChooseByKeys(pile, slot);
        KeyClick(Qt::Key_G);
        QCOMPARE(CurrentPosition(), after);
        QCOMPARE(flights.Steps.size(), after == start ? 0 : 100);
        if (after != start)
            QVERIFY(f().Game.Offers(TCommand::Undo));
    }

    // A win made by a key is announced once, and the selection goes with the game.
    void aWinByKeyIsAnnouncedOnce()
    {
        startGame();
        Arrange(GoalUpTo(0, 13) + "; " + GoalUpTo(1, 13) + "; " + GoalUpTo(2, 13) + "; " + GoalUpTo(3, 11) +
                "; 6: SK; 7: SQ");
        BoxCloser closer;
        KeyClick(Qt::Key_Right);
        ChooseByKeys(7);
        KeyClick(Qt::Key_G);
        QVERIFY(closer.Texts.isEmpty());
        ChooseByKeys(6);
        KeyClick(Qt::Key_Space);
        ChooseByKeys(3);
        KeyClick(Qt::Key_Space);
        QTRY_COMPARE(closer.Texts, QStringList({WinMessage}));
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        QVERIFY(!f().Game.Play().Keys().Shown);
        // Between games the table's keys do nothing.
        const QStringList before = TableState();
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Space, Qt::Key_G, Qt::Key_Return})
            KeyClick(k);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        QCOMPARE(TableState(), before);
        QCOMPARE(closer.Texts.size(), 1);
    }

    // With a button focused the keys are the button's: Space clicks it and
    // the arrows leave the selection alone. Escape gives the keys back to
    // the table, and the selection shows again where it was.
    void theKeysAreTheTablesOnlyWhileItHasTheKeyboard()
    {
        startGame();
        KeyClick(Qt::Key_Right);
        KeyClick(Qt::Key_Right);
        QCOMPARE(int(f().Game.Play().Keys().Pile), DiscardPile);
        // Tab enters the buttons at ルール, and goes on round from there.
        KeyClick(Qt::Key_Tab);
        QCOMPARE(f().ActiveControl(), f().ButtonRule);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        KeyClick(Qt::Key_Tab);
        QCOMPARE(f().ActiveControl(), f().ButtonGiveUp);
        KeyClick(Qt::Key_Tab);
        QCOMPARE(f().ActiveControl(), f().ButtonAuto);
        KeyClick(Qt::Key_G);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().AutoMode());
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down})
            KeyClick(k);  // they walk neither along the buttons nor on the table
        QCOMPARE(f().ActiveControl(), f().ButtonAuto);
        QCOMPARE(int(f().Game.Play().Keys().Pile), DiscardPile);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        KeyClick(Qt::Key_Escape);
        QCOMPARE(f().ActiveControl(), nullptr);
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Chosen()), Area(CardsArea(f().Game.Deck(), f().Game.Play().Shown(), DiscardPile, 0)));
        QVERIFY(f().Game.Play().Playing());

        // The rules text keeps its own keys; Escape there puts it away.
        KeyClick(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(f().MemoRule->Visible());
        QCOMPARE(f().ActiveControl(), f().MemoRule);
        KeyClick(Qt::Key_Left);
        QCOMPARE(int(f().Game.Play().Keys().Pile), DiscardPile);
        KeyClick(Qt::Key_Escape);
        QVERIFY(!f().MemoRule->Visible());
        QCOMPARE(f().ActiveControl(), nullptr);
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
    }

    // Taking back while a run is taken up puts it back too; the table is
    // the one from before the last action, exactly.
    void undoPutsATakenRunBack()
    {
        startGame();
        Arrange("4: #CK #H9 C7; 6: #C4 S9 D8; 7: #C3 D10");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(HandPile);
        KeyClick(Qt::Key_Return);
        const QStringList before = WholeTable();
        ChooseByKeys(6, 2);
        KeyClick(Qt::Key_Space);
        KeyClick(Qt::Key_Right);
        KeyClick(Qt::Key_Return);
        const QStringList moved = WholeTable();
        QVERIFY(moved != before);
        ChooseByKeys(DiscardPile);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().Keys().Taken);
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f().Game.Play().Keys().Taken);
        QCOMPARE(WholeTable(), before);
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
        QCOMPARE(Area(f().Game.Marks().SelectionFrame->Taken()), QRect());
        KeyClick(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(WholeTable(), moved);
    }

    // The pointer takes over from the keys: a press puts a run taken up by
    // key back where it lay, and the frame goes.
    void thePointerTakesOver()
    {
        startGame();
        Arrange("4: #CK #H9 C7; 6: #C4 S9 D8; 7: #C3 D10");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(6, 2);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().Keys().Taken);
        Pointer::Drag(Pointer::On(CardNumberOf("C7")), Pointer::DropAt(NextPlace(6)));
        QVERIFY(!f().Game.Play().Keys().Taken);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        QCOMPARE(CurrentPosition(), QStringLiteral("4: #CK H9; 6: #C4 S9 D8 C7; 7: #C3 D10"));
        KeyClick(Qt::Key_Return);  // shows the selection again, and only that
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
        QVERIFY(!f().Game.Play().Keys().Taken);
        QCOMPARE(CurrentPosition(), QStringLiteral("4: #CK H9; 6: #C4 S9 D8 C7; 7: #C3 D10"));
    }

    // A key pressed while a card flies waits for the flight to end.
    void aKeyDuringAFlightWaitsForIt()
    {
        TGameTuning::FlightStepFloor = std::chrono::microseconds{2000};
        startGame();
        Arrange("4: #CK #H9 C7; 6: S9 HA");
        KeyClick(Qt::Key_Right);
        ChooseByKeys(6);
        FlightRecorder flights;
        InputLog log;
        flights.OnStep = [](int steps) {
            if (steps == 50)
                Queued::Key(Qt::Key_Right);
        };
        KeyClick(Qt::Key_G);
        QTRY_COMPARE(int(f().Game.Play().Keys().Pile), 7);
        TGameTuning::FlightStepFloor = std::chrono::microseconds{0};
        QCOMPARE(flights.Steps.size(), 100);
        QCOMPARE(CurrentPosition(), QStringLiteral("2: HA; 4: #CK #H9 C7; 6: S9"));
        QCOMPARE(log.What(), QStringList({"key", "key"}));
    }

    // The table's parts by name for a screen reader: the piles by the names
    // of the rules text with their counts, the cards by suit and rank, a
    // face-down card without telling it; the chosen one has the focus.
    void piecesHaveAccessibleNames()
    {
        startGame();
        Arrange("0: CA C2; 4: #CK #H9 C7; 8: #C3 #SA D10 S9; 10: HQ");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&f());
        QVERIFY(table);
        QStringList piles;
        QAccessibleInterface* pile8 = nullptr;
        for (int i = 0; i < table->childCount(); ++i) {
            QAccessibleInterface* c = table->child(i);
            // A pile is a pane of cards named by its count; the bar is a pane too.
            if (c && c->role() == QAccessible::Pane && accessibleName(c).endsWith(QStringLiteral(" 枚"))) {
                piles << accessibleName(c);
                if (accessibleName(c).startsWith(QStringLiteral("山札 3")))
                    pile8 = c;
            }
        }
        QCOMPARE(piles, (QStringList{"クラブのゴール、2 枚", "ダイヤのゴール、0 枚", "ハートのゴール、0 枚",
                                     "スペードのゴール、0 枚", "手札、3 枚", "捨て札、0 枚", "山札 1、0 枚",
                                     "山札 2、0 枚", "山札 3、4 枚", "山札 4、0 枚", "山札 5、1 枚", "山札 6、0 枚",
                                     "山札 7、0 枚"}));
        QVERIFY(pile8);
        QStringList cards;
        for (int i = 0; i < pile8->childCount(); ++i) {
            QCOMPARE(pile8->child(i)->role(), QAccessible::ListItem);
            QCOMPARE(pile8->child(i)->parent(), pile8);
            QCOMPARE(pile8->indexOfChild(pile8->child(i)), i);
            cards << accessibleName(pile8->child(i));
        }
        // A face-up card with cards on it is named as the run it starts.
        QCOMPARE(cards, (QStringList{"裏向きのカード", "裏向きのカード", "ダイヤの10 から 2 枚", "スペードの9"}));
        QCOMPARE(table->indexOfChild(pile8), table->childCount() - PileCount + 8);
        QCOMPARE(pile8->child(3)->rect().topLeft(), f().mapToGlobal(f().Game.Deck().Cards[f().Game.Piles()[8].Items[4]]->pos()));

        // Nothing chosen until a key asks; then the chosen card or pile has the focus.
        QVERIFY(table->focusChild() == nullptr || table->focusChild()->role() != QAccessible::ListItem);
        KeyClick(Qt::Key_Right);
        QCOMPARE(accessibleName(table->focusChild()), QStringLiteral("クラブの7"));
        QVERIFY(table->focusChild()->state().focused);
        ChooseByKeys(FirstGoalPile);
        QCOMPARE(accessibleName(table->focusChild()), QStringLiteral("クラブの2"));
        ChooseByKeys(DiscardPile);
        QCOMPARE(accessibleName(table->focusChild()), QStringLiteral("捨て札、0 枚"));
        ChooseByKeys(8, 3);
        QCOMPARE(accessibleName(table->focusChild()), QStringLiteral("ダイヤの10 から 2 枚"));
        ChooseByKeys(10);
        QCOMPARE(accessibleName(table->focusChild()), QStringLiteral("ハートのQ"));
        KeyClick(Qt::Key_Tab);
        QVERIFY(table->focusChild() == nullptr || table->focusChild()->role() != QAccessible::ListItem);
    }

    // キー操作, from the table's menu or by F1, lists every key of the game
    // in one box, during a game and between games, F1 also over the rules;
    // the table stays as it was.
    void everyKeyIsListedInOneBox_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("how");
        QTest::newRow("F1 during a game") << true << "F1";
        QTest::newRow("F1 between games") << false << "F1";
        QTest::newRow("F1 over the rules") << true << "rules";
        QTest::newRow("the menu during a game") << true << "menu";
        QTest::newRow("the menu between games") << false << "menu";
    }
    void everyKeyIsListedInOneBox()
    {
        QFETCH(bool, playing);
        QFETCH(QString, how);
        if (playing)
            startGame();
        f().Timer->SetEnabled(false);  // the attract mode's stamps would change the table
        if (how == "rules") {
            KeyClick(Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY(f().MemoRule->Visible());
        }
        const QStringList before = WholeTable();
        BoxCloser closer;
        if (how == "menu") {
            MenuChooser menu(QStringLiteral("キー操作\tF1"));
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QCOMPARE(menu.Opened, 1);
        } else
            KeyClick(Qt::Key_F1);
        QTRY_COMPARE(closer.Texts.size(), 1);
        const QString text = closer.Texts.front();
        QVERIFY(text.startsWith(QStringLiteral("キー操作")));
        for (const char* key : {"Alt+S", "Alt+N", "Alt+G", "Alt+R", "Alt+X", "Tab", "Shift+Tab", "Space", "Enter",
                                "Escape", "←", "→", "↑", "↓", "G", "H", "Ctrl+Z", "Backspace", "Ctrl+Y",
                                "Ctrl+Shift+Z", "Menu", "Shift+F10", "F1", "PageUp", "PageDown"})
            QVERIFY2(text.contains(QString::fromUtf8(key)), key);
        // 終了 is named as out of the Tab cycle, with its own key.
        QVERIFY(text.contains(QStringLiteral("終了は Tab では選べません")));
        QCOMPARE(WholeTable(), before);
        QCOMPARE(f().Game.Play().Playing(), playing);
        QCOMPARE(f().MemoRule->Visible(), how == "rules");
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
