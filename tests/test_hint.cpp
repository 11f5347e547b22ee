// Hints and the question whether the game can still be won: the solver's
// answer shown on the table and told as a move without making it, a simple
// rule when no winning line is known, the same hint for the same table, the
// solver off the window's thread, and the solver's line played to watch.
#include "support/ModelSupport.h"
#include "support/TableSuite.h"

#include "model/AutoGoal.h"
#include "model/DealCode.h"
#include "model/Solver.h"

#include <QAccessible>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// Holds the solver on its thread until let go.
class SolverHold {
public:
    SolverHold()
    {
        TGameTuning::BeforeSolving = [this] {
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
        QTRY_VERIFY(!FormMain || !FormMain->Game.Marks().Solver->Busy());
        TGameTuning::BeforeSolving = nullptr;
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

// The sentences told on the table, as a screen reader hears them.
QStringList Said;

void Listen(QAccessibleEvent* event)
{
    if (const QString told = ToldSentence(event); !told.isEmpty())
        Said << told;
}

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

const QString DemonstratedMessage = QStringLiteral("解いてみせました。\nこの勝負はギブアップとして記録します。");
const QString FinishedAfterDemonstration =
    QStringLiteral("ゴールがそろいました。\n解いてみせるを使ったので、この勝負はギブアップとして記録します。");
const QString Demonstrate = QStringLiteral("解いてみせる（勝ちに数えません）");

}  // namespace

class TestHint : public TableSuite {
    Q_OBJECT

public:
    // Each test begins on the first deal after start-up, which can be won.
    TestHint() : TableSuite({.deck = Deck::Shuffled, .active = true, .instantFlights = true}) {}

private:
    THighlight* marks() { return f().Game.Marks().Highlight; }

    // Waits for the hint's marks to have gone by themselves. The wait is
    // generous: a loaded machine or the sanitizers may run the timers late.
    bool waitForMarksToGo()
    {
        return QTest::qWaitFor([&] { return marks()->TimesLit() == 1 && !marks()->Lit(); }, 20000);
    }

    // Asks for a hint by key and gives the move it marks.
    std::optional<Model::TMove> hintByKey()
    {
        marks()->Stop();
        KeyClick(Qt::Key_H);
        if (!QTest::qWaitFor([&] { return marks()->Lit(); }, 30000))
            return std::nullopt;
        return hintedMove();
    }

    // The move whose cards and landing the hint marks now, if any.
    std::optional<Model::TMove> hintedMove()
    {
        const QString marked = AreasText(marks()->Areas());
        for (const Model::TMove& m : Model::PossibleMoves(f().Game.Play().Position()))
            if (AreasText(HintAreas(Position(), m)) == marked)
                return m;
        return std::nullopt;
    }

    // Opens the table's menu on the bare table and chooses the entry.
    void choose(const QString& entry)
    {
        MenuChooser menu(entry);
        Pointer::Click(QPoint(600, 500), Qt::RightButton);
        QCOMPARE(menu.Opened, 1);
    }

private slots:
    void initTestCase()
    {
        TableSuite::initTestCase();
        HearAccessibility(Listen);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void init()
    {
        TableSuite::init();
        // The solver looks at every deal at once, with the budget of then.
        TGameTuning::SolverBudget = Model::DefaultBudget;
        TGameTuning::DemonstrationPauseMs = 0;
        f().ButtonStart->click();
    }

    // The hint marks the next move of a winning line, its cards and where
    // they go joined by an arrow, until the next action or for a few seconds.
    void hintMarksTheNextMoveOfAWinningLine()
    {
        Model::TSolution line = Model::Solve(f().Game.Play().Position());
        QCOMPARE(int(line.Verdict), int(Model::TVerdict::Won));
        const QString expected = AreasText(HintAreas(Position(), line.Moves.front()));
        const QStringList before = WholeTable();
        const std::uint32_t seed = RandomSeed();

        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(AreasText(marks()->Areas()), expected);
        QVERIFY(marks()->Arrow());
        // Steady for a few seconds, as the timer is set: a glance away does not miss it.
        QVERIFY2(marks()->FlashMs() >= 3000, qPrintable(QString::number(marks()->FlashMs())));
        QTest::qWait(1000);
        QVERIFY(marks()->Lit());
        QCOMPARE(marks()->TimesLit(), 1);
        QVERIFY(waitForMarksToGo());

        // Shown, not made.
        QCOMPARE(WholeTable(), before);
        QCOMPARE(RandomSeed(), seed);
        QVERIFY(!f().Game.Offers(TCommand::Undo));
    }

    void hintMarksTheCardsAndWhereTheyWouldLand()
    {
        Arrange("4: CK; 9: #C2 S9 H8 S7; 11: #C4 D10");
        QCOMPARE(AreasText(HintAreas(Position(), {9, 2, 11})), QStringLiteral("450,155 72x126; 650,170 72x96"));
        QCOMPARE(AreasText(HintAreas(Position(), {4, 1, 5})), QStringLiteral("150,30 72x96; 250,30 72x96"));
        QCOMPARE(AreasText(HintAreas(Position(), {11, 2, 1})), QStringLiteral("650,155 72x96; 550,30 72x96"));
    }

    void withoutAWinningLineASimpleRuleHints()
    {
        TGameTuning::SolverBudget = 1;  // the solver gives up before it decides
        Arrange(LostWithMoves);
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        // The ace goes home before anything else.
        QCOMPARE(AreasText(marks()->Areas()), QStringLiteral("250,30 72x96; 650,30 72x96"));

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
        // Of the empty piles, one whose table comes earlier in the fixed
        // order, so that moves like it, followed, never go round in a circle.
        QTest::newRow("a whole pile moved, last of all") << "8: S9" << "8 1 9";
        QTest::newRow("a run put elsewhere to open a move first")
            << "5: D5; 8: C6 S5; 9: D6; 10: S9; 11: D10" << "8 2 9";
        QTest::newRow("nothing at all") << NoMoveAtAll << "";
    }
    void simpleRule()
    {
        QFETCH(QString, position);
        QFETCH(QString, move);
        Arrange(position);
        std::optional<Model::TMove> m = SimpleMove(f().Game.Play().Position());
        QString got = m ? QStringLiteral("%1 %2 %3").arg(m->From).arg(m->Slot).arg(m->To) : QString();
        QCOMPARE(got, move);
    }

    // The hint is told as the move it is: the cards, a run by its lowest
    // card and its count, and the card or the pile they go to.
    void hintIsToldAsAMove_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("said");
        QTest::newRow("onto a card") << "4: #CK D5; 9: S2 C6" << "ダイヤの5 を クラブの6 へ";
        QTest::newRow("a run") << "9: #C2 S9 H8; 11: #C4 D10" << "スペードの9 から 2 枚 を ダイヤの10 へ";
        QTest::newRow("home") << LostWithMoves << "ハートのA を ハートのゴール へ";
        QTest::newRow("the hand click") << "4: #CK D5" << "ダイヤの5 を 捨て札 へ";
        QTest::newRow("onto an empty pile") << "9: #C2 S9" << "スペードの9 を 空いた山札 1 へ";
    }
    void hintIsToldAsAMove()
    {
        QFETCH(QString, position);
        QFETCH(QString, said);
        TGameTuning::SolverBudget = 1;  // the simple rule, whose moves the rows know
        Arrange(position);
        const std::optional<Model::TMove> expected = SimpleMove(f().Game.Play().Position());
        QVERIFY(expected);
        Said.clear();
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(AreasText(marks()->Areas()), AreasText(HintAreas(Position(), *expected)));
        QVERIFY(marks()->Arrow());
        QTRY_VERIFY(Said.contains(said));
    }

    // The same table with the same mode gets the same hint, however the
    // player came to it: by following hints, by taking them back, by making
    // them again; with a winning line known and with the simple rule.
    void theSameTableGetsTheSameHint_data()
    {
        QTest::addColumn<bool>("autoGoal");
        QTest::addColumn<QString>("position");  // empty: the deal, whose line the solver finds
        QTest::newRow("winning line, automatic goal-in off") << false << "";
        QTest::newRow("winning line, automatic goal-in on") << true << "";
        // Without a line, the simple rule: the spade nine back and forth
        // between the two tens would lead round in a circle.
        QTest::newRow("simple rule") << false << "8: S9; 9: D10; 10: H10; 11: #C2 C3";
    }
    void theSameTableGetsTheSameHint()
    {
        QFETCH(bool, autoGoal);
        QFETCH(QString, position);
        if (autoGoal)
            Pointer::ClickOn(f().ButtonAuto);
        if (!position.isEmpty()) {
            TGameTuning::SolverBudget = 1;
            Arrange(position);
        }
        std::vector<Model::TPosition> tables{f().Game.Play().Position()};
        std::vector<Model::TMove> hints;
        for (int i = 0; i < 4; ++i) {
            const std::optional<Model::TMove> m = hintByKey();
            QVERIFY2(m, qPrintable(marks()->NoteText()));
            hints.push_back(*m);
            QVERIFY(f().Game.PlayMove(m->From, m->Slot, m->To));
            QVERIFY2(std::find(tables.begin(), tables.end(), f().Game.Play().Position()) == tables.end(),
                     qPrintable(QStringLiteral("hint %1 came back to a table").arg(i + 1)));
            tables.push_back(f().Game.Play().Position());
        }
        // Back through the tables and forward again: each gets its hint of before.
        for (int i = 3; i >= 0; --i) {
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(f().Game.Play().Position() == tables[i]);
            const std::optional<Model::TMove> m = hintByKey();
            QVERIFY(m);
            QCOMPARE(MoveText(*m), MoveText(hints[i]));
        }
        for (int i = 1; i < 4; ++i) {
            KeyClick(Qt::Key_Y, Qt::ControlModifier);
            QVERIFY(f().Game.Play().Position() == tables[i]);
            const std::optional<Model::TMove> m = hintByKey();
            QVERIFY(m);
            QCOMPARE(MoveText(*m), MoveText(hints[i]));
        }
    }

    void noMoveOrNoWinIsSaidBriefly_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("note");
        const QString noMove = QStringLiteral("もう動かせるカードはありません");
        QTest::newRow("no move at all") << NoMoveAtAll << int(Model::DefaultBudget) << noMove;
        QTest::newRow("no move, undecided") << NoMoveAtAll << 1 << noMove;
        QTest::newRow("moves, but no win") << LostWithMoves << int(Model::DefaultBudget)
                                          << QStringLiteral("この局面からは勝てません");
    }
    void noMoveOrNoWinIsSaidBriefly()
    {
        QFETCH(QString, position);
        QFETCH(int, budget);
        QFETCH(QString, note);
        TGameTuning::SolverBudget = budget;
        Arrange(position);
        const QStringList before = WholeTable();
        BoxCloser closer;
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(marks()->NoteText(), note);
        QVERIFY(marks()->Areas().empty());
        QTRY_VERIFY_WITH_TIMEOUT(!marks()->Lit(), 15000);
        QVERIFY(closer.Texts.isEmpty());
        QCOMPARE(WholeTable(), before);
    }

    // With automatic goal-in on, the solver plays as the game does: in the
    // fixture deal the plain solver's next move sends a card home that the
    // win needs on the table. The hint leads elsewhere, and the game stays won.
    void withAutomaticGoalInTheHintKeepsTheGameWon()
    {
        Pointer::ClickOn(f().ButtonAuto);  // on, and on for the next deal
        QVERIFY(f().Game.Deal(QString::fromLatin1(AutoGoalTrap.Code)));
        Model::TDeck deck;
        QCOMPARE(int(Model::ParseDealCode(AutoGoalTrap.Code, deck)), int(Model::TCodeFault::None));
        Model::TPosition expected = Model::Deal(deck);
        for (const QString& text : QString::fromLatin1(AutoGoalTrap.Moves).split(QLatin1Char(' '))) {
            const Model::TMove m = MoveOf(text);
            QVERIFY2(f().Game.PlayMove(m.From, m.Slot, m.To), qPrintable(text));
            Model::Apply(expected, m);
            Model::AutoGoal(expected);
        }
        QVERIFY(f().Game.Play().Position() == expected);
        const Model::TSolution plain = Model::Solve(expected);
        QCOMPARE(int(plain.Verdict), int(Model::TVerdict::Won));

        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        const std::optional<Model::TMove> hinted = hintedMove();
        QVERIFY(hinted.has_value());
        QVERIFY2(*hinted != plain.Moves.front(), qPrintable(MoveText(*hinted)));
        QVERIFY(f().Game.PlayMove(hinted->From, hinted->Slot, hinted->To));
        const Model::TSolution after = Model::Solve(f().Game.Play().Position(), Model::DefaultBudget, nullptr, true);
        QCOMPARE(int(after.Verdict), int(Model::TVerdict::Won));
    }

    // Hints followed one after another win the first deal and never come
    // back to a table already seen, with the mode off and on.
    void hintsFollowedToTheEndNeverRepeatATable_data()
    {
        QTest::addColumn<bool>("autoGoal");
        QTest::newRow("automatic goal-in off") << false;
        QTest::newRow("automatic goal-in on") << true;
    }
    void hintsFollowedToTheEndNeverRepeatATable()
    {
        QFETCH(bool, autoGoal);
        BoxCloser closer;
        if (autoGoal)
            Pointer::ClickOn(f().ButtonAuto);
        std::vector<Model::TPosition> seen{f().Game.Play().Position()};
        for (int hints = 0; f().Game.Play().Playing() && hints < 1000; ++hints) {
            KeyClick(Qt::Key_H);
            QTRY_VERIFY(marks()->Lit());
            QVERIFY2(marks()->NoteText().isEmpty(), qPrintable(marks()->NoteText()));
            const std::optional<Model::TMove> m = hintedMove();
            QVERIFY(m.has_value());
            QVERIFY(f().Game.PlayMove(m->From, m->Slot, m->To));
            if (!f().Game.Play().Playing())
                break;
            QVERIFY2(std::find(seen.begin(), seen.end(), f().Game.Play().Position()) == seen.end(),
                     qPrintable(QStringLiteral("after %1 hints").arg(hints + 1)));
            seen.push_back(f().Game.Play().Position());
        }
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
    }

    // The demonstration says before its first move, on the table for as
    // long as it plays, that the game will not count as won, and how to
    // stop it. A game it has played in counts as given up however it ends:
    // played to the win by it, or stopped and finished by the player; the
    // box at the end says so, and the record agrees.
    void aDemonstratedGameIsNotCountedAsWon_data()
    {
        QTest::addColumn<bool>("playerFinishes");
        QTest::newRow("the demonstration finishes it") << false;
        QTest::newRow("stopped, the player finishes it") << true;
    }
    void aDemonstratedGameIsNotCountedAsWon()
    {
        QFETCH(bool, playerFinishes);
        const Model::TRecord before = RecordOfGames();
        {
            MenuChooser menu;  // not offered before the solver has found the line
            Model::TPlay play = f().Game.Play();
            play.ForgetAnswers();
            f().Game.Arrange(play);
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QVERIFY(menu.Items.contains(Demonstrate + QStringLiteral(" (off)")));
        }
        f().Game.Foresee();
        QTRY_VERIFY(f().Game.Offers(TCommand::Demonstrate));
        if (playerFinishes)
            TGameTuning::DemonstrationPauseMs = 3'600'000;  // one move, then a pause past the test
        BoxCloser closer;
        choose(Demonstrate);
        THighlight* note = f().Game.Marks().DemonstrationNote;
        if (playerFinishes) {
            QTRY_VERIFY(f().Game.Offers(TCommand::Undo));
            QVERIFY(note->Lit());
            QVERIFY2(note->NoteText().contains(QStringLiteral("勝ちに数えません")), qPrintable(note->NoteText()));
            QVERIFY2(note->NoteText().contains(QStringLiteral("止めるには")), qPrintable(note->NoteText()));
            KeyClick(Qt::Key_Escape);
            QVERIFY(!f().Game.Marks().Demonstration->Running());
            QVERIFY(!note->Lit());
            // Even with the demonstration's move taken back.
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(!f().Game.Offers(TCommand::Undo));
            const Model::TSolution line = Model::Solve(f().Game.Play().Position());
            QCOMPARE(int(line.Verdict), int(Model::TVerdict::Won));
            for (const Model::TMove& m : line.Moves)
                if (f().Game.Play().Playing())
                    QVERIFY(f().Game.PlayMove(m.From, m.Slot, m.To));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f().Game.Play().Playing(), 60000);
        QVERIFY(Model::IsWon(f().Game.Play().Position()));
        QVERIFY(!note->Lit());
        QCOMPARE(closer.Texts, QStringList({playerFinishes ? FinishedAfterDemonstration : DemonstratedMessage}));
        const Model::TRecord after = RecordOfGames();
        QCOMPARE(after.Won, before.Won);
        QCOMPARE(after.GivenUp, before.GivenUp + 1);
        QCOMPARE(after.Started, before.Started);
        QCOMPARE(after.Streak, 0);

        // The next game is the player's own again.
        f().Timer->SetEnabled(false);
        f().ButtonStart->click();
        QVERIFY(!f().Game.Play().Demonstrated());
    }

    // A key or a click stops the demonstration and does nothing else; the
    // game goes on from there, and undo takes back its move.
    void anyInputStopsTheDemonstration_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("a key") << true;
        QTest::newRow("a click") << false;
    }
    void anyInputStopsTheDemonstration()
    {
        QFETCH(bool, key);
        TGameTuning::DemonstrationPauseMs = 3'600'000;  // one move, then a pause past the test
        const Model::TPosition dealt = f().Game.Play().Position();
        QTRY_VERIFY(f().Game.Offers(TCommand::Demonstrate));
        choose(Demonstrate);
        QTRY_VERIFY(f().Game.Offers(TCommand::Undo));
        QVERIFY(f().Game.Marks().Demonstration->Running());
        const Model::TPosition played = f().Game.Play().Position();
        QVERIFY(played != dealt);
        const QStringList during = WholeTable();

        // H would show a hint, the click on the hand would turn a card.
        const QPoint hand(150 + CardWidth / 2, 30 + 7);
        auto input = [&] {
            if (key)
                KeyClick(Qt::Key_H);
            else
                Pointer::Click(hand);
        };
        input();
        QVERIFY(!f().Game.Marks().Demonstration->Running());
        QTest::qWait(100);
        QCOMPARE(WholeTable(), during);
        QVERIFY(!marks()->Lit());
        QVERIFY(!f().Game.Offers(TCommand::Redo));

        // The same input now plays as ever.
        input();
        if (key)
            QTRY_VERIFY(marks()->Lit());
        else
            QVERIFY(f().Game.Play().Position() != played);
        QTest::qWait(100);
        QVERIFY(f().Game.Play().Playing());

        // Undo takes back the player's action, then the demonstration's move.
        if (!key) {
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(f().Game.Play().Position() == played);
        }
        KeyClick(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f().Game.Play().Position() == dealt);
        QVERIFY(!f().Game.Offers(TCommand::Undo));
    }

    void aPendingHintShowsWhenTheSolverIsReady()
    {
        SolverHold hold;
        // The solver looks at every deal at once: a hand click brings a table it has not seen.
        Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));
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
            Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));  // a table the solver has not seen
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

    // A player at the keys finds the hinted cards chosen: Space takes them
    // up. H pressed after the mouse brings the frame back onto them; the
    // menu's ヒント, chosen with the mouse, shows no frame.
    void theHintChoosesItsCardsForThePlayerAtTheKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("frame");
        QTest::newRow("keys in use") << "keys" << true;
        QTest::newRow("H after the mouse") << "H" << true;
        QTest::newRow("the menu after the mouse") << "menu" << false;
    }
    void theHintChoosesItsCardsForThePlayerAtTheKeys()
    {
        QFETCH(QString, how);
        QFETCH(bool, frame);
        TGameTuning::SolverBudget = 1;  // the simple rule: the five of diamonds onto the six of clubs
        Arrange("4: #CK D5; 9: S2 C6");
        if (how == "keys")
            KeyClick(Qt::Key_Down);
        else {
            KeyClick(Qt::Key_Down);
            Pointer::Click(QPoint(600, 500));  // the mouse takes over: the frame goes
            QVERIFY(!f().Game.Marks().SelectionFrame->Shown());
        }
        if (how == "menu")
            choose(QStringLiteral("ヒント\tH"));
        else
            KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(AreasText(marks()->Areas()), QStringLiteral("150,30 72x96; 450,170 72x96"));
        QCOMPARE(f().Game.Marks().SelectionFrame->Shown(), frame);
        if (!frame)
            return;
        QCOMPARE(int(f().Game.Play().Keys().Pile), HandPile);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().Keys().Taken);
        QCOMPARE(int(f().Game.Play().Keys().TakenPile), HandPile);

        // With a run taken up elsewhere, the hint puts it back and chooses its own.
        marks()->Stop();
        Arrange("4: #CK D5; 9: S2 C6; 10: #S9 H9 S8");
        KeyClick(Qt::Key_Escape);
        ChooseByKeys(10, 3);
        KeyClick(Qt::Key_Space);
        QVERIFY(f().Game.Play().Keys().Taken);
        KeyClick(Qt::Key_H);
        QTRY_VERIFY(marks()->Lit());
        QVERIFY(!f().Game.Play().Keys().Taken);
        // The hint turns the face-down card up: the nine of hearts with the eight on it.
        const std::optional<Model::TMove> hinted = hintedMove();
        QVERIFY(hinted);
        QCOMPARE(int(hinted->From), 10);
        QCOMPARE(int(f().Game.Play().Keys().Pile), 10);
        QCOMPARE(int(f().Game.Play().Keys().Slot), 2);
    }

    // The flash has a colour of its own, not the keyboard frame's yellow
    // nor the taken run's magenta: an orange line between dark edges, so
    // that it shows on the teal table and across a card alike.
    void theFlashHasAColourOfItsOwn()
    {
        Arrange("4: CK; 9: #C2 S9 H8 S7; 11: #C4 D10");
        const std::vector<TRect> areas = HintAreas(Position(), {9, 3, 11});
        marks()->Flash(areas, 1, 60000, 0);  // lit long enough to look at
        const QImage shot = f().grab().toImage().convertToFormat(QImage::Format_RGB32);
        marks()->Stop();
        const TRect run = areas.front();
        const QRgb orange = MarkColour.rgb();
        QVERIFY(orange != qRgb(255, 230, 0) && orange != qRgb(255, 64, 255));
        const int midY = (run.Top + run.Bottom) / 2, midX = (run.Left + run.Right) / 2;
        struct Probe {
            const char* where;
            QPoint dark, bright;
        };
        for (const Probe& p : {Probe{"on the teal table", QPoint(run.Left - 8, midY), QPoint(run.Left - 5, midY)},
                               Probe{"across the card beneath", QPoint(midX, run.Top - 1), QPoint(midX, run.Top - 5)}}) {
            QCOMPARE(shot.pixel(p.bright), orange);
            QVERIFY2(qGray(shot.pixel(p.dark)) < 40, p.where);
        }
        // The card beneath the run shows its white face where the line crosses it.
        QCOMPARE(shot.pixel(midX + 10, run.Top - 10), qRgb(255, 255, 255));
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
        QTest::newRow("budget spent") << EndlessRearranging << 1 << "わかりません";
    }
    void canTheGameBeWon()
    {
        QFETCH(QString, position);
        QFETCH(int, budget);
        QFETCH(QString, answer);
        if (!position.isEmpty())
            Arrange(position);
        TGameTuning::SolverBudget = budget;
        const QStringList before = WholeTable();
        BoxCloser closer;
        {
            MenuChooser menu(QStringLiteral("この局面は勝てるか"));
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QCOMPARE(menu.Opened, 1);
        }
        // A passing note, as the hint's notes are: no box to click away.
        QTRY_VERIFY(marks()->Lit());
        QCOMPARE(marks()->NoteText(), answer);
        QVERIFY(marks()->Areas().empty());
        QTRY_VERIFY_WITH_TIMEOUT(!marks()->Lit(), 15000);
        QVERIFY(closer.Texts.isEmpty());
        QCOMPARE(WholeTable(), before);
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
                TGameTuning::BeforeSolving = nullptr;
                TGameTuning::AfterSolving = nullptr;
            }
        } hooks;
        TGameTuning::BeforeSolving = [&] {
            std::lock_guard lock(mutex);
            started = true;
        };
        TGameTuning::AfterSolving = [&](const Model::TSolution& s) {
            std::lock_guard lock(mutex);
            ended = s;
        };
        const std::int64_t budget = std::int64_t{1} << 50;
        TGameTuning::SolverBudget = budget;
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
        QVERIFY(!f().Game.Marks().Solver->Busy());
        Pointer::Release(QPoint(500, 400));

        BoxCloser closer;
        Pointer::ClickOn(f().ButtonGiveUp);
        QTRY_COMPARE(closer.Texts.size(), 1);
        f().Timer->SetEnabled(false);
        KeyClick(Qt::Key_H);
        QTest::qWait(50);
        QVERIFY(!marks()->Lit());
        QVERIFY(!f().Game.Marks().Solver->Busy());
        QCOMPARE(closer.Texts.size(), 1);
    }
};

QTEST_MAIN(TestHint)
#include "test_hint.moc"
