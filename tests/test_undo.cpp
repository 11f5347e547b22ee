// Taking actions back and making them again, by key and by the table's menu:
// the whole table comes back exactly, at once, without a flight or a draw
// from the random source.
#include "support/TableSuite.h"

namespace {

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    KeyClick(key, mods);
}

void UndoKey() { Key(Qt::Key_Z, Qt::ControlModifier); }
void RedoKey() { Key(Qt::Key_Y, Qt::ControlModifier); }

const QStringList MenuCaptions = {QStringLiteral("元に戻す\tCtrl+Z"), QStringLiteral("やり直し\tCtrl+Y"),
                                  QStringLiteral("ヒント\tH"), QStringLiteral("この局面は勝てるか"),
                                  QStringLiteral("成績")};
// The menu's entries for the deal's code, during a game and between games.
const QStringList CodeCaptionsPlaying = {QStringLiteral("このゲームのコード"), QStringLiteral("コードで配る… (off)"),
                                         QStringLiteral("キー操作\tF1"), QStringLiteral("表示倍率")};
const QStringList CodeCaptionsBetween = {QStringLiteral("このゲームのコード (off)"), QStringLiteral("コードで配る…"),
                                         QStringLiteral("キー操作\tF1"), QStringLiteral("表示倍率")};

// The entries of the table's menu without "解いてみせる", which is offered
// once the solver, working beside the window, has found the winning line.
QStringList WithoutDemonstration(QStringList items)
{
    items.removeIf([](const QString& item) { return item.startsWith(QStringLiteral("解いてみせる")); });
    return items;
}

}  // namespace

class TestUndo : public TableSuite {
    Q_OBJECT

public:
    TestUndo() : TableSuite({.deck = Deck::InOrder, .active = true, .dealt = true, .instantFlights = true}) {}

private slots:
    void undoBringsBackTheWholeTableAndRedoReplays_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<QString>("action");  // "drag CARD PILE", "click CARD", "double-click CARD", "auto"
        QTest::addColumn<int>("flights");     // how many cards the action flies
        QTest::newRow("run dragged, face-down card turned up")
            << "4: CK; 9: #C2 S9 H8 S7; 11: #C4 D10" << false << "drag S9 11" << 0;
        QTest::newRow("card dragged from the hand") << "4: #CK H8; 11: #C4 S9" << false << "drag H8 11" << 0;
        QTest::newRow("hand click") << "4: #CK #D5 H8" << false << "click H8" << 0;
        QTest::newRow("the hand's last card") << "4: C9; 5: D3; 6: D7" << false << "click C9" << 0;
        QTest::newRow("card played from the discard pile")
            << "4: #CK SQ; 5: D9 H6; 8: #C2 C7" << false << "drag H6 8" << 0;
        QTest::newRow("double-click home") << "4: CK; 9: #DQ #C2 SA" << false << "double-click SA" << 1;
        QTest::newRow("double-click from the discard pile")
            << "2: HA; 4: CK; 5: S9 H2" << false << "double-click H2" << 1;
        QTest::newRow("drag and a goal-in cascade")
            << "0: CA; 4: #SK SQ; 9: #DK #C3 #C2 H5; 10: #D9 S6" << true << "drag H5 10" << 2;
        QTest::newRow("goal-in when switched on") << "4: #SK D2 DA; 5: CA; 9: #D7 C2" << false << "auto" << 4;
        QTest::newRow("the hand's last card with goal-in")
            << "1: DA D2; 4: D3; 6: D4; 7: #S8 D5" << true << "drag D3 1" << 2;
    }
    void undoBringsBackTheWholeTableAndRedoReplays()
    {
        QFETCH(QString, position);
        QFETCH(bool, autoMode);
        QFETCH(QString, action);
        QFETCH(int, flights);
        Arrange(position);
        SetAutoModeAs(autoMode);
        const QStringList before = WholeTable();
        const QStringList words = action.split(QLatin1Char(' '));
        // The player's action with the pointer; "auto" switches goal-in on.
        auto play = [&] {
            if (words[0] == "drag")
                Pointer::Drag(on(words[1]), Pointer::DropAt(NextPlace(words[2].toInt())));
            else if (words[0] == "click")
                Pointer::Click(on(words[1]));
            else if (words[0] == "double-click")
                Pointer::DoubleClick(on(words[1]));
            else
                Pointer::ClickOn(f().ButtonAuto);
        };
        FlightRecorder recorder;
        play();
        QCOMPARE(recorder.Cards().size(), flights);
        const QStringList after = WholeTable();
        QVERIFY(after != before);
        const QString caption = f().ButtonAuto->Caption();
        const bool mode = f().Game.Play().AutoMode();

        BoxCloser closer;
        recorder.Steps.clear();
        const std::uint32_t seed = RandomSeed();
        UndoKey();
        QCOMPARE(WholeTable(), before);
        RedoKey();
        QCOMPARE(WholeTable(), after);
        // The other keys do the same.
        Key(Qt::Key_Backspace);
        QCOMPARE(WholeTable(), before);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(WholeTable(), after);
        UndoKey();
        QCOMPARE(WholeTable(), before);

        // Nothing flew, nothing was drawn, nothing was said; the mode stays.
        QVERIFY(recorder.Steps.isEmpty());
        QCOMPARE(RandomSeed(), seed);
        QVERIFY(closer.Texts.isEmpty());
        QCOMPARE(f().Game.Play().AutoMode(), mode);
        QCOMPARE(f().ButtonAuto->Caption(), caption);
        QVERIFY(f().ButtonGiveUp->Enabled());

        // The table taken back plays on as any other: the action once more
        // (goal-in, still on, is not switched again).
        if (words[0] != "auto") {
            play();
            QCOMPARE(WholeTable(), after);
        }
    }

    void actionsAreTakenBackInTurnAndMadeAgainInOrder()
    {
        // From the deal: three hand clicks and a drag between them.
        QList<QStringList> tables{WholeTable()};
        const QPoint hand(150 + CardWidth / 2, 30 + 7);
        Pointer::Click(hand);
        tables << WholeTable();
        Pointer::Click(hand);
        tables << WholeTable();
        Pointer::Click(hand);
        tables << WholeTable();
        for (int i = 3; i > 0; --i) {
            QCOMPARE(WholeTable(), tables[i]);
            UndoKey();
            QCOMPARE(WholeTable(), tables[i - 1]);
        }
        UndoKey();  // nothing left to take back
        QCOMPARE(WholeTable(), tables[0]);
        for (int i = 1; i <= 3; ++i) {
            RedoKey();
            QCOMPARE(WholeTable(), tables[i]);
        }
        RedoKey();  // nothing left to make again
        QCOMPARE(WholeTable(), tables[3]);

        // A new action after taking one back ends the way forward.
        UndoKey();
        UndoKey();
        Pointer::Click(hand);
        const QStringList branch = WholeTable();
        RedoKey();
        QCOMPARE(WholeTable(), branch);
        UndoKey();
        QCOMPARE(WholeTable(), tables[1]);
    }

    void movesThatChangeNothingAreNoActions()
    {
        Arrange("4: CK; 9: #C2 S9 H8; 11: #C4 D3; 6: S5");
        const QStringList start = WholeTable();
        Pointer::Click(on("CK"));  // an action
        const QStringList clicked = WholeTable();
        Pointer::Drag(on("S9"), Pointer::DropAt(NextPlace(11)));  // refused: back on its pile
        Pointer::Click(on("H8"));                                 // lifted and put back
        Pointer::Click(on("S5"));                                 // the hand is empty: lifted, put back
        Pointer::DoubleClick(on("D3"));                           // does not fit its goal
        QCOMPARE(CurrentPosition(), QStringLiteral("5: CK; 6: S5; 9: #C2 S9 H8; 11: #C4 D3"));
        UndoKey();
        QCOMPARE(WholeTable(), start);
        RedoKey();
        QCOMPARE(CurrentPosition(), QStringLiteral("5: CK; 6: S5; 9: #C2 S9 H8; 11: #C4 D3"));
        QCOMPARE(TableState(), clicked.mid(0, clicked.size() - 1));
    }

    void nothingHappensWhileARunIsCarried()
    {
        Arrange("4: CK; 9: #C2 S9; 11: #C4 D10");
        Pointer::Click(on("CK"));
        Pointer::Press(on("S9"));
        Pointer::Move(QPoint(400, 400));
        const QStringList carried = WholeTable();
        MenuChooser menus;
        UndoKey();
        Key(Qt::Key_Backspace);
        RedoKey();
        Key(Qt::Key_Menu);
        Key(Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(30);
        QCOMPARE(WholeTable(), carried);
        QVERIFY(f().Game.Drag().Dragging);
        QCOMPARE(menus.Opened, 0);
        Pointer::Move(Pointer::DropAt(NextPlace(9)));
        Pointer::Release(Pointer::DropAt(NextPlace(9)));
        QVERIFY(!f().Game.Drag().Dragging);
        UndoKey();  // the refused drag was no action: the hand click goes back
        QCOMPARE(CurrentPosition(), QStringLiteral("4: CK; 9: #C2 S9; 11: #C4 D10"));
    }

    void historyIsForgottenWhenAGameEndsOrStarts()
    {
        BoxCloser closer;
        const QPoint hand(150 + CardWidth / 2, 30 + 7);
        Pointer::Click(hand);
        Pointer::ClickOn(f().ButtonGiveUp);
        QCOMPARE(closer.Texts.size(), 1);
        // The attract mode's ticks are held, so that every draw of the random source shows.
        f().Timer->SetEnabled(false);
        const QStringList after = TableState();
        const std::uint32_t seed = RandomSeed();
        MenuChooser menus;
        UndoKey();
        Key(Qt::Key_Backspace);
        Pointer::Click(QPoint(600, 500), Qt::RightButton);
        Key(Qt::Key_Menu);
        QTest::qWait(30);
        QCOMPARE(TableState(), after);
        // Between games the menu offers only the record of games and a deal from a code.
        QCOMPARE(menus.Opened, 2);
        QCOMPARE(menus.Items, QStringList({MenuCaptions[0] + " (off)", MenuCaptions[1] + " (off)",
                                           MenuCaptions[2] + " (off)", MenuCaptions[3] + " (off)", MenuCaptions[4],
                                           QStringLiteral("解いてみせる（勝ちに数えません） (off)")}) +
                                  CodeCaptionsBetween);
        QCOMPARE(closer.Texts.size(), 1);

        // The same deal again: nothing of the last game can be taken back,
        // and the games dealt later follow the random source as before.
        Pointer::ClickOn(f().ButtonStart);
        const QStringList dealt = WholeTable();
        UndoKey();
        QCOMPARE(WholeTable(), dealt);
        QCOMPARE(RandomSeed(), seed);
        Pointer::Click(hand);
        UndoKey();
        RedoKey();
        UndoKey();
        QCOMPARE(WholeTable(), dealt);
        QCOMPARE(RandomSeed(), seed);
        QCOMPARE(closer.Texts.size(), 1);
    }

    void tableMenuOffersItsEntries_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("right button on the bare table") << "right button";
        QTest::newRow("Menu key") << "menu key";
        QTest::newRow("Shift+F10") << "shift f10";
    }
    void tableMenuOffersItsEntries()
    {
        QFETCH(QString, how);
        auto open = [&](const QString& choose) -> QStringList {
            MenuChooser driver(choose);
            if (how == "right button")
                Pointer::Click(QPoint(600, 500), Qt::RightButton);
            else if (how == "menu key")
                Key(Qt::Key_Menu);
            else
                Key(Qt::Key_F10, Qt::ShiftModifier);
            if (!QTest::qWaitFor([&] { return driver.Opened > 0 && !QApplication::activePopupWidget(); }))
                return {QStringLiteral("no menu")};
            return WithoutDemonstration(driver.Items);
        };
        const QStringList dealt = WholeTable();
        QCOMPARE(open({}), QStringList({MenuCaptions[0] + " (off)", MenuCaptions[1] + " (off)", MenuCaptions[2],
                                        MenuCaptions[3], MenuCaptions[4]}) +
                               CodeCaptionsPlaying);
        Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));
        const QStringList clicked = WholeTable();
        QCOMPARE(open(QStringLiteral("元に戻す")),
                 QStringList({MenuCaptions[0], MenuCaptions[1] + " (off)", MenuCaptions[2], MenuCaptions[3],
                              MenuCaptions[4]}) +
                     CodeCaptionsPlaying);
        QCOMPARE(WholeTable(), dealt);
        QCOMPARE(open(QStringLiteral("やり直し")),
                 QStringList({MenuCaptions[0] + " (off)", MenuCaptions[1], MenuCaptions[2], MenuCaptions[3],
                              MenuCaptions[4]}) +
                     CodeCaptionsPlaying);
        QCOMPARE(WholeTable(), clicked);
    }

    void rightPressOnACardStaysADrag()
    {
        Arrange("4: CK; 8: #C4 S9; 10: #C3 D10");
        MenuChooser menus;
        QPoint over10 = Pointer::DropAt(NextPlace(10));
        Pointer::Press(on("S9"), Qt::RightButton);
        QVERIFY(f().Game.Drag().Dragging);
        Pointer::Move(over10);
        Pointer::Release(over10, Qt::RightButton);
        QCOMPARE(CurrentPosition(), QStringLiteral("4: CK; 8: C4; 10: #C3 D10 S9"));
        // A right click on a card that cannot be lifted opens no menu either.
        Pointer::Click(on("C4"), Qt::RightButton);
        QTest::qWait(30);
        QCOMPARE(menus.Opened, 0);
        UndoKey();
        QCOMPARE(CurrentPosition(), QStringLiteral("4: CK; 8: #C4 S9; 10: #C3 D10"));
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
