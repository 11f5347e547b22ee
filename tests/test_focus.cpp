// Where the keyboard focus rests. When a phase change disables the button
// that has the focus, or the rules go away, the focus stays with the main
// window itself, where Space and Enter click no button; a button takes the
// focus by Tab only, never by a click, and keeps it while it stays enabled;
// the arrows never walk along the buttons; Tab and the access keys work from
// anywhere. While the rules are shown the keys are theirs.
#include "support/TableSuite.h"

#include <QScrollBar>

namespace {

// Goal piles full but for the king of spades, which tops tableau pile 12
// over a face-down card: one flight away from a win.
QString OneFlightFromAWin()
{
    return GoalUpTo(0, 13) + "; " + GoalUpTo(1, 13) + "; " + GoalUpTo(2, 13) + "; " + GoalUpTo(3, 12) + "; 12: SK";
}

}  // namespace

class TestFocus : public TableSuite {
    Q_OBJECT

public:
    TestFocus() : TableSuite({.deck = Deck::FirstTick, .instantFlights = true}) {}

private:
    QWidget* form() { return &fixture->Form(); }
    QWindow* window() { return f().windowHandle(); }

    void activate()
    {
        if (!f().isActiveWindow()) {
            f().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f()));
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        activate();
        QTest::keyClick(window(), k, mods);
    }
    // Tab from wherever the focus is until it reaches w.
    void tabTo(QWidget* w)
    {
        for (int i = 0; i < 8 && f().focusWidget() != w; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(f().focusWidget(), w);
    }
    void startGame()
    {
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().ButtonGiveUp->Enabled());
    }
    bool inGame() { return f().ButtonGiveUp->Enabled(); }

    // Everything a stray key could change; during a game the keys are the
    // table's, and may play there.
    QStringList everything()
    {
        QStringList s = inGame() ? QStringList() : TableState();
        for (TButton* b : {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule})
            s << QStringLiteral("%1 %2 %3").arg(b->objectName()).arg(b->Enabled()).arg(b->Caption());
        s << QStringLiteral("rules shown %1 at %2")
                 .arg(f().MemoRule->Visible())
                 .arg(f().MemoRule->verticalScrollBar()->value());
        s << QStringLiteral("seed %1, timer %2, auto %3, dragging %4")
                 .arg(RandomSeed())
                 .arg(f().Timer->Enabled())
                 .arg(f().Game.Play().AutoMode())
                 .arg(f().Game.Drag().Dragging);
        return s;
    }

    // Space, Return and Enter at the window itself click no button and leave
    // the focus where it is.
    void strayKeysDoNothing()
    {
        QCOMPARE(f().focusWidget(), form());
        activate();
        QCOMPARE(QApplication::focusWidget(), form());
        BoxCloser closer;
        const QStringList before = everything();
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            key(k);
            QTest::qWait(150);  // longer than a button's animated click
            QCOMPARE(everything(), before);
            QCOMPARE(QApplication::focusWidget(), form());
        }
        QCOMPARE(closer.Texts, QStringList());
    }

private slots:
    void init()
    {
        TableSuite::init();
        activate();
    }

    void focusRestsOnTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inGameAfter");
        QTest::newRow("start clicked") << "start clicked" << true;
        QTest::newRow("Alt+S on the start button") << "Alt+S" << true;
        QTest::newRow("Space on the start button") << "Space on start" << true;
        QTest::newRow("new game clicked") << "new game clicked" << true;
        QTest::newRow("Alt+N on the new-game button") << "Alt+N" << true;
        QTest::newRow("give-up clicked, box closed") << "give up clicked" << false;
        QTest::newRow("Alt+G on the give-up button, box closed") << "Alt+G" << false;
        QTest::newRow("Space on the give-up button, box closed") << "Space on give up" << false;
        QTest::newRow("won by automatic goal-in, box closed") << "auto win" << false;
        QTest::newRow("won by a double-click, auto button focused") << "double-click win" << false;
        QTest::newRow("rules hidden by a click in their text") << "rules text clicked" << true;
        QTest::newRow("rules hidden by their button") << "rules button clicked" << true;
        QTest::newRow("rules hidden by Space on their button") << "Space on rules" << true;
        QTest::newRow("rules hidden by Alt+R from their text") << "Alt+R in rules" << true;
        QTest::newRow("rules hidden by Escape") << "Escape in rules" << true;
        QTest::newRow("rules hidden by Escape on a button") << "Escape on a button" << true;
        QTest::newRow("rules hidden by Escape on the table") << "Escape on the table" << true;
        QTest::newRow("rules hidden by Alt+R from a button") << "Alt+R on a button" << true;
        QTest::newRow("rules hidden between games") << "rules text clicked, between games" << false;
    }
    void focusRestsOnTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, inGameAfter);
        BoxCloser closer;
        if (how == "start clicked") {
            Pointer::ClickOn(f().ButtonStart);
        } else if (how == "Alt+S") {
            f().ButtonStart->setFocus();
            key(Qt::Key_S, Qt::AltModifier);
        } else if (how == "Space on start") {
            tabTo(f().ButtonStart);
            key(Qt::Key_Space);
        } else if (how == "new game clicked") {
            Pointer::ClickOn(f().ButtonNewGame);
        } else if (how == "Alt+N") {
            f().ButtonNewGame->setFocus();
            key(Qt::Key_N, Qt::AltModifier);
        } else if (how == "give up clicked") {
            startGame();
            Pointer::ClickOn(f().ButtonGiveUp);
        } else if (how == "Alt+G") {
            startGame();
            f().ButtonGiveUp->setFocus();
            key(Qt::Key_G, Qt::AltModifier);
        } else if (how == "Space on give up") {
            startGame();
            tabTo(f().ButtonGiveUp);
            key(Qt::Key_Space);
        } else if (how == "auto win") {
            startGame();
            Arrange(OneFlightFromAWin());
            Pointer::ClickOn(f().ButtonAuto);
        } else if (how == "double-click win") {
            startGame();
            tabTo(f().ButtonAuto);
            Pointer::ClickOn(f().ButtonAuto);
            Pointer::ClickOn(f().ButtonAuto);  // on and off again: the focus stays on the button
            QCOMPARE(f().focusWidget(), f().ButtonAuto);
            Arrange(OneFlightFromAWin());
            Pointer::DoubleClick(Pointer::On(CardNumberOf("SK")));
        } else {
            if (!how.endsWith("between games"))
                startGame();
            Pointer::ClickOn(f().ButtonRule);
            QVERIFY(f().MemoRule->Visible());
            if (how.startsWith("rules text clicked")) {
                Pointer::Click(f().MemoRule->viewport()->mapTo(form(), QPoint(100, 60)));
            } else if (how == "rules button clicked") {
                Pointer::ClickOn(f().ButtonRule);
            } else if (how == "Space on rules") {
                tabTo(f().ButtonRule);
                key(Qt::Key_Space);
            } else if (how == "Alt+R in rules") {
                tabTo(f().MemoRule);
                key(Qt::Key_R, Qt::AltModifier);
            } else if (how == "Escape in rules") {
                tabTo(f().MemoRule);
                key(Qt::Key_Escape);
            } else if (how == "Escape on a button") {
                tabTo(f().ButtonAuto);
                key(Qt::Key_Escape);
            } else if (how == "Escape on the table") {
                f().setFocus();
                key(Qt::Key_Escape);
            } else if (how == "Alt+R on a button") {
                tabTo(f().ButtonAuto);
                key(Qt::Key_R, Qt::AltModifier);
            }
            QTRY_VERIFY(!f().MemoRule->Visible());
        }
        QTRY_COMPARE(inGame(), inGameAfter);
        QCOMPARE(closer.Texts.size(), int(how.contains("give") || how.contains("Alt+G") || how.contains("win")));
        QCOMPARE(f().focusWidget(), form());
        f().Timer->SetEnabled(false);  // the attract mode's stamps would change the table
        strayKeysDoNothing();
    }

    // Tab and Shift+Tab enter the cycle from the window at its least
    // destructive stop: ルール, or the rules text while it is shown; never
    // at ギブアップ, where a Space would end the game. The access keys work
    // from there as before.
    void keysWorkFromTheWindow_data()
    {
        QTest::addColumn<bool>("rules");
        QTest::newRow("rules hidden") << false;
        QTest::newRow("rules shown") << true;
    }
    void keysWorkFromTheWindow()
    {
        QFETCH(bool, rules);
        startGame();
        QCOMPARE(f().focusWidget(), form());
        if (rules) {
            key(Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY(f().MemoRule->Visible());
            QCOMPARE(f().focusWidget(), f().MemoRule);
            f().setFocus();
        }
        QWidget* entry = rules ? static_cast<QWidget*>(f().MemoRule) : f().ButtonRule;
        key(Qt::Key_Tab);
        QCOMPARE(f().focusWidget(), entry);
        f().setFocus();
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f().focusWidget(), entry);

        f().setFocus();
        BoxCloser closer;
        key(Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(!inGame());
        QCOMPARE(closer.Texts.size(), 1);
        QCOMPARE(f().focusWidget(), form());
        key(Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(inGame());
        QCOMPARE(f().focusWidget(), form());
    }

    // From where it enters, the cycle keeps its order, both ways round, over
    // the enabled buttons, the rules text while it is shown; 終了 is never in it.
    void theTabCycleKeepsItsOrder_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QStringList>("cycle");  // from the entry on, Tab after Tab
        QTest::newRow("between games") << false << false
                                       << QStringList{"ButtonRule", "ButtonStart", "ButtonNewGame", "ButtonRule"};
        QTest::newRow("during a game") << true << false
                                       << QStringList{"ButtonRule", "ButtonGiveUp", "ButtonAuto", "ButtonRule"};
        QTest::newRow("during a game, the rules shown")
            << true << true << QStringList{"MemoRule", "ButtonGiveUp", "ButtonAuto", "ButtonRule", "MemoRule"};
    }
    void theTabCycleKeepsItsOrder()
    {
        QFETCH(bool, playing);
        QFETCH(bool, rules);
        QFETCH(QStringList, cycle);
        if (playing)
            startGame();
        if (rules) {
            key(Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY(f().MemoRule->Visible());
        }
        f().setFocus();
        QStringList forth;
        for (int i = 0; i < cycle.size(); ++i) {
            key(Qt::Key_Tab);
            forth << f().focusWidget()->objectName();
        }
        QCOMPARE(forth, cycle);
        QStringList back{f().focusWidget()->objectName()};
        for (int i = 1; i < cycle.size(); ++i) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(f().focusWidget()->objectName());
        }
        QCOMPARE(back, cycle);
        QCOMPARE(f().ButtonClose->focusPolicy(), Qt::NoFocus);  // its access key: test_mainwindow
    }

    // The button with the keyboard focus shows a ring of its own colour,
    // thick enough to see at a glance; the others show none.
    void theFocusRingIsPlain()
    {
        startGame();
        tabTo(f().ButtonAuto);
        auto ringPixels = [](TButton* b) {
            const QImage shot = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    count += shot.pixel(x, y) == FocusRingColour.rgb();
            return count;
        };
        // A ring of at least two pixels all round the focused button.
        const TButton* focused = f().ButtonAuto;
        QVERIFY2(ringPixels(f().ButtonAuto) >= 2 * 2 * (focused->width() + focused->height() - 8),
                 qPrintable(QString::number(ringPixels(f().ButtonAuto))));
        QCOMPARE(ringPixels(f().ButtonRule), 0);
        QCOMPARE(ringPixels(f().ButtonGiveUp), 0);
    }

    // A button the player tabbed to keeps the focus while it stays enabled;
    // hiding the rules during a game gives the keyboard back to the table.
    void chosenButtonKeepsTheFocus()
    {
        // Tabbed to the rules button, the game started by its access key.
        tabTo(f().ButtonRule);
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(inGame());
        QCOMPARE(f().focusWidget(), f().ButtonRule);
        // Showing the rules by their button leaves the focus on it.
        key(Qt::Key_Space);
        QVERIFY(f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), f().ButtonRule);
        Pointer::ClickOn(f().ButtonRule);
        QCOMPARE(f().focusWidget(), form());

        // The automatic goal-in button, tabbed to: Space switches it, and a
        // click on it leaves the focus there.
        tabTo(f().ButtonAuto);
        key(Qt::Key_Space);
        QVERIFY(f().Game.Play().AutoMode());
        Pointer::ClickOn(f().ButtonAuto);
        QVERIFY(!f().Game.Play().AutoMode());
        QCOMPARE(f().focusWidget(), f().ButtonAuto);

        // Shown by their key, the rules take the keyboard from the auto
        // button; put away, they give it to the table.
        key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), f().MemoRule);
        key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), form());
    }

    // A click on a button never takes the keyboard from the table: after a
    // click on 手動 ⇒ 自動, ← and Space play on the table, they do not give
    // the game up.
    void aClickOnAButtonLeavesTheKeysOnTheTable_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("after a click on 手動 ⇒ 自動") << true;
        QTest::newRow("with no click") << false;
    }
    void aClickOnAButtonLeavesTheKeysOnTheTable()
    {
        QFETCH(bool, click);
        startGame();
        const Model::TRecord before = RecordOfGames();
        BoxCloser closer;
        if (click) {
            Pointer::ClickOn(f().ButtonAuto);
            QVERIFY(f().Game.Play().AutoMode());
        }
        QCOMPARE(f().focusWidget(), form());
        key(Qt::Key_Left);
        key(Qt::Key_Space);
        QTest::qWait(150);  // longer than a button's animated click
        QVERIFY(inGame());
        QCOMPARE(closer.Texts, QStringList());
        QCOMPARE(RecordOfGames(), before);
        QCOMPARE(f().focusWidget(), form());
        QVERIFY(f().Game.Play().Keys().Taken);  // the hand's card, taken up
        QCOMPARE(int(f().Game.Play().Keys().TakenPile), HandPile);
    }

    // A click takes no button the focus, between games and during a game,
    // nor takes it from a button the player tabbed to.
    void aClickGivesNoButtonTheFocus_data()
    {
        QTest::addColumn<bool>("game");
        QTest::addColumn<QString>("button");
        QTest::newRow("rules, between games") << false << "ButtonRule";
        QTest::newRow("rules, during a game") << true << "ButtonRule";
        QTest::newRow("automatic goal-in") << true << "ButtonAuto";
        QTest::newRow("new game") << false << "ButtonNewGame";
    }
    void aClickGivesNoButtonTheFocus()
    {
        QFETCH(bool, game);
        QFETCH(QString, button);
        if (game)
            startGame();
        auto* b = f().findChild<TButton*>(button);
        Pointer::Press(CentreOf(b));
        QVERIFY(f().focusWidget() != b);
        Pointer::Release(CentreOf(b));
        QVERIFY(f().focusWidget() != b);
        if (f().MemoRule->Visible()) {
            QCOMPARE(f().focusWidget(), f().MemoRule);  // shown, the rules take the keyboard
            Pointer::ClickOn(f().ButtonRule);
        }
        tabTo(f().ButtonRule);
        if (b != f().ButtonRule && b->Enabled()) {
            Pointer::ClickOn(b);
            QCOMPARE(f().focusWidget(), f().ButtonRule);
        }
    }

    // The arrows never walk the focus along the bar, from any button.
    void theArrowsStayOnTheButton_data()
    {
        QTest::addColumn<bool>("game");
        QTest::newRow("between games") << false;
        QTest::newRow("during a game") << true;
    }
    void theArrowsStayOnTheButton()
    {
        QFETCH(bool, game);
        if (game)
            startGame();
        for (TButton* b : {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule}) {
            if (!b->Enabled())
                continue;
            tabTo(b);
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
                key(k);
                QCOMPARE(f().focusWidget(), b);
            }
        }
        QCOMPARE(inGame(), game);
    }

    // While the rules are shown the keys are theirs: shown, they take the
    // keyboard, to scroll and select; no key plays on the table beneath
    // them, wherever the keyboard is.
    void whileTheRulesShowTheKeysAreTheirs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("shown by a click") << "click";
        QTest::newRow("shown by Alt+R") << "Alt+R";
        QTest::newRow("shown by Alt+R from a button") << "Alt+R on a button";
        QTest::newRow("shown, a button tabbed to") << "tabbed";
        QTest::newRow("shown, the keyboard back on the window") << "window";
    }
    void whileTheRulesShowTheKeysAreTheirs()
    {
        QFETCH(QString, how);
        startGame();
        Pointer::Click(Pointer::On(f().Game.Piles()[HandPile].Items[f().Game.Piles()[HandPile].Count]));  // something to take back
        key(Qt::Key_Right);  // the selection shows, on the hand
        const Model::TKeySelection keys = f().Game.Play().Keys();
        if (how == "click") {
            Pointer::ClickOn(f().ButtonRule);
        } else {
            if (how == "Alt+R on a button")
                tabTo(f().ButtonAuto);
            key(Qt::Key_R, Qt::AltModifier);
        }
        QTRY_VERIFY(f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), f().MemoRule);
        if (how == "window")
            f().setFocus();
        if (how == "tabbed")
            tabTo(f().ButtonAuto);
        QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        const QStringList table = WholeTable();
        for (auto [k, mods] : {std::pair{Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier},
                               {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_G, Qt::NoModifier},
                               {Qt::Key_H, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier},
                               {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}}) {
            key(k, mods);
            QCOMPARE(WholeTable(), table);
            QCOMPARE(int(f().Game.Play().Keys().Pile), int(keys.Pile));
            QVERIFY(!f().Game.Play().Keys().Taken);
            QVERIFY(!f().Game.Marks().Highlight->Lit());
            QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
            QVERIFY(f().MemoRule->Visible());
            QVERIFY(inGame());
        }
        if (f().focusWidget() == f().MemoRule) {
            // The keys that move through the text scroll it.
            QScrollBar* bar = f().MemoRule->verticalScrollBar();
            bar->setValue(0);
            key(Qt::Key_PageDown);
            QVERIFY(bar->value() > 0);
        }
        key(Qt::Key_Escape);
        QVERIFY(!f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), form());
        // The frame shows again, unless the rules were shown by the pointer.
        QCOMPARE(f().Game.Marks().SelectionFrame->Shown(), how != "click");
        key(Qt::Key_Right);
        QVERIFY(f().Game.Marks().SelectionFrame->Shown());
    }
};

QTEST_MAIN(TestFocus)
#include "test_focus.moc"
