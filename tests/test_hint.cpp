// Hints and the question whether the game can still be won: the solver's
// answer shown on the table without making the move, a simple rule when no
// winning line is known, the solver off the window's thread.
#include "support/ModelSupport.h"
#include "support/TestSupport.h"

#include "model/Solver.h"


#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// Holds the solver on its thread until let go.
class SolverHold {
public:
    SolverHold()
    {
        TGame::BeforeSolving = [this] {
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return free; });
        };
    }
    ~SolverHold()
    {
        LetGo();
        // Wait for any job held here to leave before the hook goes.
        QTRY_VERIFY(!FormMain || !FormMain->Game.Solver->Busy());
        TGame::BeforeSolving = nullptr;
    }
    bool Waiting()
    {
        std::lock_guard lock(mutex);
        return waiting > 0;
    }
    void LetGo()
    {
        std::lock_guard lock(mutex);
        free = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool free = false;
};

QString AreasText(const std::vector<TRect>& areas)
{
    QStringList parts;
    for (const TRect& r : areas)
        parts << QStringLiteral("%1,%2 %3x%4").arg(r.Left).arg(r.Top).arg(r.Width()).arg(r.Height());
    return parts.join(QStringLiteral("; "));
}

// A position no line can win: with cards missing the goal piles never fill.
// The ace of hearts lies face up; the five of diamonds fits the six of clubs.
const QString LostWithMoves = QStringLiteral("4: #CK D5; 9: S2 C6; 5: HA");

// Every tableau pile holds a card, the hand is empty, and nothing fits anywhere.
const QString NoMoveAtAll = QStringLiteral("5: D9; 6: C3; 7: H8; 8: H5; 9: DJ; 10: C2; 11: H7; 12: CK");

}  // namespace

class TestHint : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> fixture;
    TFormMain& f() { return fixture->Form(); }
    THighlight* marks() { return f().Game.Highlight; }

    // Waits for the hint to have flashed and gone by itself. The wait is
    // generous: a loaded machine or the sanitizers may run the timers late.
    bool waitForFlashes()
    {
        return QTest::qWaitFor([&] { return marks()->TimesLit() == 2 && !marks()->Lit(); }, 15000);
    }

private slots:
    void initTestCase() { TGame::FlightStepFloor = std::chrono::microseconds{0}; }

    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        fixture->BuildDeck(true);  // the first deal after start-up, which can be won
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        f().ButtonStart->click();
        TGame::SolverBudget = Model::DefaultBudget;
    }
    void cleanup() { fixture.reset(); }

    void hintFlashesTheNextMoveOfAWinningLine()
    {
        Model::TSolution line = Model::Solve(f().Game.Position);
        QCOMPARE(int(line.Verdict), int(Model::TVerdict::Won));
        const QString expected = AreasText(f().Game.HintAreas(line.Moves.front()));
        const QStringList before = WholeTable();
        const std::uint32_t seed = RandomSeed;

        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(AreasText(marks()->Areas()), expected);
        // A brief flash, as the timers are set; how long it really took
        // depends on the machine's load.
        QVERIFY2(marks()->FlashMs() < 1200, qPrintable(QString::number(marks()->FlashMs())));
        QVERIFY(waitForFlashes());
        QCOMPARE(marks()->TimesLit(), 2);

        // Shown, not made.
        QCOMPARE(WholeTable(), before);
        QCOMPARE(RandomSeed, seed);
        QVERIFY(!f().Game.CanUndo());
    }

    void hintMarksTheCardsAndWhereTheyWouldLand()
    {
        Arrange("4: CK; 9: #C2 S9 H8 S7; 11: #C4 D10");
        QCOMPARE(AreasText(f().Game.HintAreas({9, 2, 11})), QStringLiteral("450,155 72x126; 650,170 72x96"));
        QCOMPARE(AreasText(f().Game.HintAreas({4, 1, 5})), QStringLiteral("150,30 72x96; 250,30 72x96"));
        QCOMPARE(AreasText(f().Game.HintAreas({11, 2, 1})), QStringLiteral("650,155 72x96; 550,30 72x96"));
    }

    void withoutAWinningLineASimpleRuleHints()
    {
        Arrange(LostWithMoves);
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        // The ace goes home before anything else.
        QCOMPARE(AreasText(marks()->Areas()), QStringLiteral("250,30 72x96; 650,30 72x96"));
        QVERIFY(waitForFlashes());

        Pointer::DoubleClick(Pointer::On(CardNumberOf("HA")));
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        // Then a card from the hand into play: the five of diamonds on the six of clubs.
        QCOMPARE(AreasText(marks()->Areas()), QStringLiteral("150,30 72x96; 450,170 72x96"));
    }

    void simpleRule_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("move");  // from, slot, to; empty when none
        QTest::newRow("a card to its goal first") << LostWithMoves << "5 1 2";
        QTest::newRow("then one that turns a card up") << "4: #CK D5; 9: S2 C6; 10: #DJ S4; 11: #DQ H5" << "10 2 11";
        QTest::newRow("then a card into play") << "4: #CK D5; 9: S2 C6" << "4 2 9";
        QTest::newRow("then the hand click") << "4: #CK D5" << "4 2 5";
        QTest::newRow("a run onto another before a whole pile moved")
            << "8: S9; 9: S2 C6 D5; 10: D10" << "8 1 10";
        QTest::newRow("a whole pile moved, last of all") << "8: S9" << "8 1 6";
        QTest::newRow("nothing at all") << NoMoveAtAll << "";
    }
    void simpleRule()
    {
        QFETCH(QString, position);
        QFETCH(QString, move);
        Arrange(position);
        std::optional<Model::TMove> m = SimpleMove(f().Game.Position);
        QString got = m ? QStringLiteral("%1 %2 %3").arg(m->From).arg(m->Slot).arg(m->To) : QString();
        QCOMPARE(got, move);
    }

    void noMoveAtAllIsSaidBriefly()
    {
        Arrange(NoMoveAtAll);
        const QStringList before = WholeTable();
        BoxCloser closer;
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(marks()->NoteText(), QStringLiteral("もう動かせるカードはありません"));
        QVERIFY(marks()->Areas().empty());
        QTRY_VERIFY_WITH_TIMEOUT(!marks()->Lit(), 15000);
        QVERIFY(closer.Texts.isEmpty());
        QCOMPARE(WholeTable(), before);
    }

    void aPendingHintShowsWhenTheSolverIsReady()
    {
        SolverHold hold;
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(hold.Waiting());
        // The window goes on while the solver works.
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());
        {
            MenuChooser menu;  // the menu opens and closes meanwhile
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QCOMPARE(menu.Opened, 1);
        }
        hold.LetGo();
        QTRY_VERIFY(marks()->Lit());
    }

    void aPendingHintIsDroppedWhenThePlayerMoves()
    {
        {
            SolverHold hold;
            KeyClick(Qt::Key_H);
            QTRY_VERIFY(hold.Waiting());
            Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));  // the hand click
            hold.LetGo();
        }
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());
        QCOMPARE(marks()->TimesLit(), 0);

        // Taken back, the table is the one asked about, but the question is gone.
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());

        // Asked again, the answer is ready at once.
        KeyClick(Qt::Key_H);
        QVERIFY(marks()->Lit());
    }

    void anActionEndsTheFlashes()
    {
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));
        QVERIFY(!marks()->Lit());
        QTest::qWait(300);
        QVERIFY(!marks()->Lit());
    }

    void canTheGameBeWon_data()
    {
        QTest::addColumn<QString>("position");  // empty: the deal
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("answer");
        QTest::newRow("the first deal") << "" << int(Model::DefaultBudget) << "勝てます";
        QTest::newRow("cards missing") << LostWithMoves << int(Model::DefaultBudget) << "勝てません";
        QTest::newRow("budget spent") << "" << 1 << "わかりません";
    }
    void canTheGameBeWon()
    {
        QFETCH(QString, position);
        QFETCH(int, budget);
        QFETCH(QString, answer);
        if (!position.isEmpty())
            Arrange(position);
        TGame::SolverBudget = budget;
        const QStringList before = WholeTable();
        BoxCloser closer;
        {
            MenuChooser menu(QStringLiteral("この局面は勝てるか"));
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QCOMPARE(menu.Opened, 1);
        }
        QTRY_COMPARE(closer.Texts, QStringList({answer}));
        QCOMPARE(closer.Titles, QStringList({ApplicationTitle()}));
        QCOMPARE(WholeTable(), before);
        QVERIFY(!marks()->Lit());
    }

    // Closing the window while the solver works on a position it would take
    // minutes over stops it: the window's worker joins its thread at once
    // rather than waiting for the budget to run out.
    void closingTheWindowStopsTheSolver()
    {
        std::mutex mutex;
        bool started = false;
        std::optional<Model::TSolution> ended;
        struct Hooks {
            ~Hooks()
            {
                TGame::BeforeSolving = nullptr;
                TGame::AfterSolving = nullptr;
            }
        } hooks;
        TGame::BeforeSolving = [&] {
            std::lock_guard lock(mutex);
            started = true;
        };
        TGame::AfterSolving = [&](const Model::TSolution& s) {
            std::lock_guard lock(mutex);
            ended = s;
        };
        const std::int64_t budget = std::int64_t{1} << 50;
        TGame::SolverBudget = budget;
        Arrange(EndlessRearranging);
        KeyClick(Qt::Key_H);
        QTRY_VERIFY([&] {
            std::lock_guard lock(mutex);
            return started;
        }());
        QTest::qWait(100);
        f().close();
        fixture.reset();  // the window goes, and its worker with it

        std::lock_guard lock(mutex);
        QVERIFY(ended.has_value());  // the solver's thread ran to its end and was joined
        QCOMPARE(int(ended->Verdict), int(Model::TVerdict::Unknown));
        QVERIFY(ended->States < budget);
    }

    void nothingIsShownOutsideAGameOrDuringADrag()
    {
        Pointer::Press(Pointer::On(51));  // the hand's top card, carried
        Pointer::Move(QPoint(500, 400));
        KeyClick(Qt::Key_H);
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());
        QVERIFY(!f().Game.Solver->Busy());
        Pointer::Release(QPoint(500, 400));

        BoxCloser closer;
        Pointer::ClickOn(f().ButtonGiveUp);
        QTRY_COMPARE(closer.Texts.size(), 1);
        f().Timer->SetEnabled(false);
        KeyClick(Qt::Key_H);
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());
        QVERIFY(!f().Game.Solver->Busy());
        QCOMPARE(closer.Texts.size(), 1);
    }
};

QTEST_MAIN(TestHint)
#include "test_hint.moc"
