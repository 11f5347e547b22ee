// Where the keyboard focus rests. When a phase change disables the button
// that has the focus, or the rules go away, the focus stays with the main
// window itself, where Space and Enter do nothing; a button the player chose
// keeps the focus while it stays enabled, and Tab and the access keys work
// from anywhere.
#include "support/TestSupport.h"

#include <QScrollBar>

namespace {

// Goal piles full but for the king of spades, which tops tableau pile 12
// over a face-down card: one flight away from a win.
QString OneFlightFromAWin()
{
    return GoalUpTo(0, 13) + "; " + GoalUpTo(1, 13) + "; " + GoalUpTo(2, 13) + "; " + GoalUpTo(3, 12) + "; 12: SK";
}

}  // namespace

class TestFocus : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }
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

    // Everything a stray key could change.
    QStringList everything()
    {
        QStringList s = TableState();
        for (TButton* b : {f().ButtonStart, f().ButtonNewGame, f().ButtonGiveUp, f().ButtonAuto, f().ButtonRule})
            s << QStringLiteral("%1 %2 %3").arg(b->objectName()).arg(b->Enabled()).arg(b->Caption());
        s << QStringLiteral("rules shown %1 at %2")
                 .arg(f().MemoRule->Visible())
                 .arg(f().MemoRule->verticalScrollBar()->value());
        s << QStringLiteral("seed %1, timer %2, auto %3, dragging %4")
                 .arg(RandomSeed)
                 .arg(f().Timer->Enabled())
                 .arg(f().AutoMode)
                 .arg(f().Dragging);
        return s;
    }

    // Space, Return and Enter at the window itself change nothing and leave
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
    void initTestCase() { TGame::FlightStepFloor = std::chrono::microseconds{0}; }
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        f().TimerTimer(nullptr);  // the first tick builds the deck
        activate();
    }
    void cleanup() { fixture.reset(); }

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
                QCOMPARE(f().focusWidget(), f().ButtonRule);
                key(Qt::Key_Space);
            } else if (how == "Alt+R in rules") {
                tabTo(f().MemoRule);
                key(Qt::Key_R, Qt::AltModifier);
            } else if (how == "Escape in rules") {
                tabTo(f().MemoRule);
                key(Qt::Key_Escape);
            }
            QTRY_VERIFY(!f().MemoRule->Visible());
        }
        QTRY_COMPARE(inGame(), inGameAfter);
        QCOMPARE(closer.Texts.size(), int(how.contains("give") || how.contains("Alt+G") || how.contains("win")));
        QCOMPARE(f().focusWidget(), form());
        f().Timer->SetEnabled(false);  // the attract mode's stamps would change the table
        strayKeysDoNothing();
    }

    // Tab and Shift+Tab enter the cycle from the window, at its first and
    // at its last control; the access keys work from there as before.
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
            QCOMPARE(f().focusWidget(), form());
        }
        key(Qt::Key_Tab);
        QCOMPARE(f().focusWidget(), f().ButtonGiveUp);
        f().setFocus();
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f().focusWidget(), rules ? static_cast<QWidget*>(f().MemoRule) : f().ButtonRule);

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

    // A button the player tabbed to or clicked keeps the focus while it stays enabled.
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

        // The automatic goal-in button, clicked: Space switches it back.
        Pointer::ClickOn(f().ButtonAuto);
        QVERIFY(f().AutoMode);
        QCOMPARE(f().focusWidget(), f().ButtonAuto);
        key(Qt::Key_Space);
        QVERIFY(!f().AutoMode);
        QCOMPARE(f().focusWidget(), f().ButtonAuto);

        // With the focus on the auto button, the rules shown and hidden by their key.
        key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(f().MemoRule->Visible());
        key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), f().ButtonAuto);
    }

    // Escape puts the rules away only while they have the focus; on a button
    // of the bar during a game it gives the keyboard back to the table.
    void escapeHidesTheRulesFromTheirText()
    {
        startGame();
        Pointer::ClickOn(f().ButtonRule);
        f().setFocus();
        key(Qt::Key_Escape);
        QVERIFY(f().MemoRule->Visible());
        Pointer::ClickOn(f().ButtonRule);
        Pointer::ClickOn(f().ButtonRule);
        QCOMPARE(f().focusWidget(), f().ButtonRule);
        key(Qt::Key_Escape);
        QVERIFY(f().MemoRule->Visible());
        QCOMPARE(f().focusWidget(), form());
        tabTo(f().MemoRule);
        key(Qt::Key_Escape);
        QVERIFY(!f().MemoRule->Visible());
        QVERIFY(inGame());
    }
};

QTEST_MAIN(TestFocus)
#include "test_focus.moc"
