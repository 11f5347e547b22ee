// A game in play without any window: the lifted run held apart from the
// table, actions taken back and made again, the keyboard's choice, the
// solver's answers and the hint they give, the demonstration's line, and
// what a screen reader is told of it.
#include "support/ModelSupport.h"

#include "model/Play.h"
#include "model/Rules.h"
#include "model/Spoken.h"

#include <QtTest>

using namespace Model;

namespace {

// A game in play with these piles, automatic goal-in as given.
TPlay GameWith(const QString& piles, bool autoMode = false)
{
    // The piles are laid out after the game has begun, so they are the table the test starts from.
    // This setup must leave nothing to take back: the undo test expects HasUndo to be false after
    // a single Undo.
    TPlay play;
    play.Begin();
    play.SetAutoMode(autoMode);
    play.Arrange(ModelPosition(piles));
    return play;
}

// A game two queens and two kings from the win: every line wins it.
const QString NearlyWon = QStringLiteral(
    "0: CA C2 C3 C4 C5 C6 C7 C8 C9 C10 CJ CQ CK; 1: DA D2 D3 D4 D5 D6 D7 D8 D9 D10 DJ DQ DK; "
    "2: HA H2 H3 H4 H5 H6 H7 H8 H9 H10 HJ; 3: SA S2 S3 S4 S5 S6 S7 S8 S9 S10 SJ; 6: #HK HQ; 7: SQ; 8: SK");

}  // namespace

// Tables are written pile by pile, bottom card first, with # for face down, and slots count from
// 1: in "6: #C2 H5 S4" slot 2 of pile 6 is the H5. Piles 0 to 3 are the goals for clubs, diamonds,
// hearts and spades, 4 is the hand, 5 the discard pile, and the tableau starts at 6. The tests
// build their own games, so their order does not matter.
class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void aLiftedRunIsHeldApartUntilPutDown()
    {
        TPlay play = GameWith("6: #C2 H5 S4; 7: D6");
        play.Lift(6, 2);
        QCOMPARE(PositionText(play.Position()), QStringLiteral("6: #C2 H5 S4; 7: D6"));
        // Position still counts the lifted H5 S4 as lying on pile 6, while Shown leaves them out.
        // Code that asks what may be dropped has to go by the second.
        QCOMPARE(PositionText(play.Shown()), QStringLiteral("6: #C2; 7: D6"));
        // Asked of the table as shown: the face-down card is the top of its pile now.
        QCOMPARE(int(play.FirstFaceUp(6)), 1);
        QVERIFY(!play.CanDrop(ModelCard("H5"), 2, 6));
        // A different suit one rank higher is enough, so a red five goes on a red six. The D6 is
        // alone in its pile, which would bar it as a target if the hand still held cards; here the
        // hand is empty.
        QVERIFY(play.CanDrop(ModelCard("H5"), 2, 7));
        const TApplied applied = play.PutLifted(7);
        QVERIFY(!play.Lifted());
        QCOMPARE(int(applied.Target), 7);
        // Putting the run down also turned up the C2 it had covered, so the # is gone from pile 6.
        QCOMPARE(PositionText(play.Position()), QStringLiteral("6: C2; 7: D6 H5 S4"));
    }

    void aRefusedRunGoesBackWhereItCameFrom()
    {
        TPlay play = GameWith("6: #C2 H5; 7: D9");
        play.Lift(6, 2);
        const TApplied applied = play.PutLifted(7);
        // H5 needs a six and finds the D9, so the target reported is the source pile. A caller can
        // tell a refusal by that, and the C2 must stay face down because nothing left its pile.
        QCOMPARE(int(applied.Target), 6);
        QCOMPARE(PositionText(play.Position()), QStringLiteral("6: #C2 H5; 7: D9"));
    }

    void anActionIsTakenBackAndMadeAgainWhole()
    {
        TPlay play = GameWith("4: #C3 CA; 6: #D9 C2", true);
        const TPosition before = play.Position();
        play.BeginAction();
        QVERIFY(play.ActionOpen());
        play.Lift(4, 2);
        play.PutLifted(0);
        play.SendTopHome(6);
        play.EndAction();
        QVERIFY(!play.ActionOpen());
        const TPosition after = play.Position();
        // The C3 would fit on the C2 and automatic goal-in is on, yet it stays in the hand: with
        // these calls nothing goes home beyond the two cards the test sends.
        QCOMPARE(PositionText(after), QStringLiteral("0: CA C2; 4: C3; 6: D9"));
        QVERIFY(play.HasUndo() && !play.HasRedo());
        play.Undo();
        QVERIFY(play.Position() == before);
        // One Undo emptied the history although two cards had moved, which shows that everything
        // between BeginAction and EndAction is kept as a single step, the cards turned up
        // included.
        QVERIFY(!play.HasUndo() && play.HasRedo());
        play.Redo();
        QVERIFY(play.Position() == after);
        // An action that changed nothing is not kept; a new one forgets what was taken back.
        play.Undo();
        play.BeginAction();
        play.EndAction();
        QVERIFY(play.HasRedo());
        play.BeginAction();
        // The second Undo brought the ace back to slot 2 of the hand, so the same lift is valid
        // again.
        play.Lift(4, 2);
        play.PutLifted(0);
        play.EndAction();
        QVERIFY(!play.HasRedo());
    }

    void theKeyboardTakesUpWhatThePointerCouldLift_data()
    {
        // QtTest runs the slot of the same name without _data once for each row. The names and
        // types given here must match the QFETCH lines there.
        QTest::addColumn<int>("pile");
        QTest::addColumn<int>("down");  // keys pressed down the fan from the top card
        QTest::addColumn<bool>("taken");
        QTest::newRow("a face-up run") << 6 << 1 << true;
        QTest::newRow("a face-down card") << 10 << 0 << false;
        QTest::newRow("a goal pile's card") << 0 << 0 << false;
        // The D6 is face up but alone in its tableau pile, and such a card may not leave while the
        // hand has cards; the table below keeps two in pile 4 for this.
        QTest::newRow("the single card the rules hold") << 8 << 0 << false;
        QTest::newRow("an empty pile") << 9 << 0 << false;
    }
    void theKeyboardTakesUpWhatThePointerCouldLift()
    {
        QFETCH(int, pile);
        QFETCH(int, down);
        QFETCH(bool, taken);
        TPlay play = GameWith("0: CA; 4: #S9 H2; 6: #C2 H5 S4; 8: D6; 10: #D3 #D2");
        // With -1 the choice lands on the top card. In pile 6 that is the S4, and one step down
        // the fan reaches the H5, which takes the S4 along when taken up.
        play.ChoosePile(pile, -1);
        for (int i = 0; i < down; ++i)
            QVERIFY(play.ChooseAlong(-1));
        QCOMPARE(play.TakeChosen(), taken);
        QCOMPARE(play.Keys().Taken, taken);
        if (taken) {
            QCOMPARE(int(play.Keys().TakenCard), ModelCard("H5"));
            QVERIFY(play.LetGoTaken());
            // The result tells whether there was a run to let go, so a second call answers false.
            QVERIFY(!play.LetGoTaken());
        }
    }

    void theChoiceStaysOnCardsThatCanBeChosen()
    {
        TPlay play = GameWith("6: #C2 H5 S4; 7: D6");
        play.ShowKeys();
        play.ChoosePile(6, -1);
        QVERIFY(play.ChooseAlong(-1));   // onto the five of hearts
        QVERIFY(!play.ChooseAlong(-1));  // not onto the face-down card
        QVERIFY(play.TakeChosen());
        QVERIFY(!play.ChooseAlong(1));   // a run taken up goes between the rows only
        // The run is moved by other means: the choice falls back to the pile's top, the taken run is let go.
        play.Lift(6, 2);
        play.PutLifted(7);
        // The choice stood at slot 2, but pile 6 now holds just the C2, so it has to come back to
        // slot 1. The H5 that was taken up lies in pile 7 and can no longer be held from here.
        play.KeepChoiceOnTable();
        QCOMPARE(int(play.Keys().Slot), 1);
        QVERIFY(!play.Keys().Taken);
        QVERIFY(play.ChosenOnTop(ModelCard("C2")));
        // The C2 is still on top of pile 6, so it is the pointer taking over that turns the next
        // answer to false.
        play.PointerTakesOver();
        QVERIFY(!play.Keys().Shown);
        QVERIFY(!play.ChosenOnTop(ModelCard("C2")));
    }

    void undoLetsGoARunTakenUpByKey()
    {
        TPlay play = GameWith("6: #C2 H5; 7: S6");
        play.BeginAction();
        play.Lift(6, 2);
        play.PutLifted(7);
        play.EndAction();
        play.ChoosePile(7, -1);
        QVERIFY(play.TakeChosen());
        // The H5 taken up on pile 7 goes back to pile 6, so a run still marked as taken would
        // point at a card that is no longer there.
        play.Undo();
        QVERIFY(!play.Keys().Taken);
    }

    void aQuestionWaitsForTheSolverAndIsVoidOnceThePlayerMoves()
    {
        TPlay play = GameWith(NearlyWon);
        // False means that no answer is known yet; the question is then kept and handed out by
        // Asked.
        QVERIFY(!play.Ask(THints::Winnable));
        const TSolverQuestion asked = play.Asked();
        QVERIFY(asked == play.Now());
        // Starts as true so that the check below proves Solved wrote false. The second half relies
        // on the reverse: it enters with false and expects true.
        bool lookAgain = true;
        QCOMPARE(play.Solved(asked, Solve(asked.Position), true, lookAgain), THints::Winnable);
        QVERIFY(!lookAgain);
        QVERIFY(play.Ask(THints::Winnable));  // known now
        QCOMPARE(play.Answer(THints::Winnable).Note, std::string("勝てます"));

        // Asked, then moved on before the answer came: nothing to answer; the new table is to be looked at.
        TPlay moved = GameWith(NearlyWon);
        QVERIFY(!moved.Ask(THints::Hint));
        const TSolverQuestion before = moved.Asked();
        moved.Lift(6, 2);
        // The HQ fits goal pile 2, which holds ace to jack. The table now differs from the one in
        // the question, so the solver's answer to it must not be reported.
        moved.PutLifted(2);
        QCOMPARE(moved.Solved(before, Solve(before.Position), true, lookAgain), THints::None);
        QVERIFY(lookAgain);
        // The question has moved on to the table as it is now, and Foresee answers true because
        // that table is still unsolved.
        QVERIFY(moved.Asked() == moved.Now());
        QVERIFY(moved.Foresee());
    }

    void aHintFollowsTheWinningLineAndChoosesItsCards()
    {
        TPlay play = GameWith(NearlyWon);
        play.ShowKeys();
        // Solved here by the test itself, so that the moves handed to the game can be compared
        // with the hints it gives back.
        const TSolution line = Solve(play.Position());
        QCOMPARE(int(line.Verdict), int(TVerdict::Won));
        bool lookAgain = false;
        play.Ask(THints::Hint);
        play.Solved(play.Asked(), line, true, lookAgain);
        const TAnswer hint = play.Answer(THints::Hint);
        QVERIFY(hint.Move);
        QVERIFY(hint.Note.empty());
        QCOMPARE(MoveText(*hint.Move), MoveText(line.Moves.front()));
        // Giving the hint also moves the keyboard's choice to the first card of the run to be
        // moved.
        QCOMPARE(int(play.Keys().Pile), int(hint.Move->From));
        QCOMPARE(int(play.Keys().Slot), int(hint.Move->Slot));
        // The move followed: the rest of the line is the answer, without the solver.
        play.Lift(hint.Move->From, hint.Move->Slot);
        play.PutLifted(hint.Move->To);
        QVERIFY(!play.Foresee());
        QVERIFY(play.KnowsWin());
        // Needs a line of at least two moves; NearlyWon leaves four cards off the goal piles.
        QCOMPARE(MoveText(*play.Answer(THints::Hint).Move), MoveText(line.Moves[1]));
    }

    void answersWithoutAMoveAreNotes()
    {
        // The verdicts are made up, so no solver runs. The same Lost reads differently for the two
        // questions, and in the last case the one card lies face down with an empty hand, so the
        // hint says nothing can move even though the verdict is Unknown.
        struct {
            const char* piles;
            TVerdict verdict;
            THints::TQuestion question;
            const char* note;
        } cases[] = {
            {"6: HA", TVerdict::Unknown, THints::Winnable, "わかりません"},
            {"6: HA", TVerdict::Lost, THints::Winnable, "勝てません"},
            {"6: HA", TVerdict::Lost, THints::Hint, "この局面からは勝てません"},
            {"6: #H2", TVerdict::Unknown, THints::Hint, "もう動かせるカードはありません"},
        };
        for (const auto& c : cases) {
            TPlay play = GameWith(QString::fromUtf8(c.piles));
            bool lookAgain = false;
            play.Ask(c.question);
            play.Solved(play.Asked(), {c.verdict, {}, 0}, true, lookAgain);
            const TAnswer answer = play.Answer(c.question);
            QVERIFY(!answer.Move);
            QCOMPARE(answer.Note, std::string(c.note));
        }
    }

    void theDemonstrationPlaysTheKnownLineAndMarksTheGame()
    {
        TPlay play = GameWith(NearlyWon);
        QVERIFY(!play.KnowsWin());
        bool lookAgain = false;
        // The question is raised by Foresee here, without the player asking anything, and its
        // answer alone must be enough for KnowsWin.
        play.Foresee();
        const TSolution line = Solve(play.Position());
        play.Solved(play.Asked(), line, true, lookAgain);
        QVERIFY(play.KnowsWin());
        play.StartLine();
        QVERIFY(play.Demonstrated());
        QStringList played;
        // NextOfLine hands out one move and steps on, which is what ends this loop. The moves must
        // come in the solver's order.
        while (play.LineLeft())
            played << MoveText(play.NextOfLine());
        QCOMPARE(played, MovesText(line.Moves));
        // A new deal is the player's own again.
        play.Begin();
        QVERIFY(!play.Demonstrated());
        // True the first time and false after that, so a caller can tell whether this call was the
        // one that ended the game.
        QVERIFY(play.End());
        QVERIFY(!play.End());
    }

    // Every sentence the screen reader is told, word for word, on one table
    // and on the tables its moves leave.
    void theTableIsSpokenAsThePlayerWouldSayIt()
    {
        const TPosition table = ModelPosition("0: CA C2; 4: #D4 S10; 5: C3; 6: #C9 H7 S6 D5; 7: SJ; 9: #D10 C8");
        auto card = [&](const char* name) { return Spoken::Card(table.Identity(ModelCard(QString::fromLatin1(name)))); };
        // Works on a copy, so the table stays as dealt for the other cases.
        auto after = [&](std::initializer_list<TMove> moves) {
            TPosition position = table;
            for (const TMove& move : moves)
                Apply(position, move);
            return position;
        };
        // The run of three goes onto the club 8 and turns the club 9 up;
        // the club 3 goes home; the hand turns its top card over.
        const TMove run{6, 2, 9}, home{5, 1, 0}, hand = HandClick(table);
        TPosition moved = table;
        const TApplied applied = Apply(moved, run);
        TPosition refused = table;
        // The D5 needs a six and pile 7 shows the SJ, so this move is refused; what Apply returns
        // is all that Put needs to say so.
        const TApplied refusal = Apply(refused, TMove{6, 4, 7});
        TPosition wentHome = table;
        const TApplied goal = Apply(wentHome, home);

        // In Place, slot 0 means the pile itself, and false for a game in play makes piles count 0
        // cards and cards say nothing. Action compares two tables rather than a list of moves:
        // with the C3 sent home first and the run moved second, the run is still named first.
        // ActionAgain names the forward move both when taking back and when making again.
        const struct {
            const char* what;
            std::string said;
            const char* expected;
        } cases[] = {
            {"a card", card("H7"), "ハートの7"},
            {"a ten", card("S10"), "スペードの10"},
            {"a goal pile", Spoken::Pile(0), "クラブのゴール"},
            {"the hand", Spoken::Pile(HandPile), "手札"},
            {"the discard pile", Spoken::Pile(DiscardPile), "捨て札"},
            {"a tableau pile", Spoken::Pile(8), "山札 3"},
            {"a run", Spoken::Run(table, 6, 2), "ハートの7 から 3 枚"},
            {"a run of one", Spoken::Run(table, 6, 4), "ダイヤの5"},
            {"a pile walked to", Spoken::Place(table, true, 6, 0), "山札 1、4 枚"},
            {"a pile between games", Spoken::Place(table, false, 6, 0), "山札 1、0 枚"},
            {"a card face down", Spoken::Place(table, true, 6, 1), "裏向きのカード"},
            {"a card with cards on it", Spoken::Place(table, true, 6, 2), "ハートの7 から 3 枚"},
            {"a top card", Spoken::Place(table, true, 6, 4), "ダイヤの5"},
            {"beyond the top", Spoken::Place(table, true, 6, 5), ""},
            {"a goal's card under another", Spoken::Place(table, true, 0, 1), "クラブのA"},
            {"a card between games", Spoken::Place(table, false, 6, 2), ""},
            {"a run taken up", Spoken::Taken(table, 6, 2), "ハートの7 から 3 枚を取りました"},
            {"a card taken up", Spoken::Taken(table, 7, 1), "スペードのJ を取りました"},
            {"a card put back", Spoken::PutBack(table, 6, 4), "ダイヤの5 を戻しました"},
            {"a hint onto a card", Spoken::Hint(table, run), "ハートの7 から 3 枚 を クラブの8 へ"},
            {"a hint home", Spoken::Hint(table, home), "クラブの3 を クラブのゴール へ"},
            {"a hint to an empty pile", Spoken::Hint(table, {7, 1, 8}), "スペードのJ を 空いた山札 3 へ"},
            {"a run put down", Spoken::Put(moved, applied), ""},
            {"a run refused", Spoken::Put(refused, refusal), "置けません"},
            {"a card gone home", Spoken::Put(wentHome, goal), "クラブの3 をゴールへ"},
            {"a card turned up", Spoken::TurnedUp(moved, applied.SourceTurned), "クラブの9 が表になりました"},
            {"the deal", Spoken::Dealt(table), "配りました：手札 2 枚"},
            {"a move", Spoken::Action(table, moved), "ハートの7 から 3 枚 を 山札 4 へ"},
            {"a card home", Spoken::Action(table, wentHome), "クラブの3 をゴールへ"},
            {"the hand's card", Spoken::Action(table, after({hand})), "スペードの10 を 捨て札 へ"},
            {"a move and a card home with it", Spoken::Action(table, after({home, run})),
             "ハートの7 から 3 枚 を 山札 4 へ、ほか 1 枚をゴールへ"},
            {"nothing moved", Spoken::Action(table, table), ""},
            {"an action taken back", Spoken::ActionAgain(moved, table, true), "「ハートの7 から 3 枚 を 山札 4 へ」を元に戻しました"},
            {"an action made again", Spoken::ActionAgain(table, moved, false), "「ハートの7 から 3 枚 を 山札 4 へ」をやり直しました"},
            {"nothing taken back", Spoken::ActionAgain(table, table, true), ""},
            {"automatic goal-in on", Spoken::AutoMode(true), "自動にしました"},
            {"automatic goal-in off", Spoken::AutoMode(false), "手動にしました"},
        };
        // The first wrong sentence ends the test, so the message carries the case's name and what
        // was said.
        for (const auto& c : cases)
            QVERIFY2(c.said == c.expected, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.what), QString::fromStdString(c.said))));
    }
};

// No application object is created, so nothing tested here may need an event loop or a window.
QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
