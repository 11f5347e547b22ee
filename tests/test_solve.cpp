// lantern-solve on standard input, the first deal it solves against the one
// the game deals, the solver's known verdicts, and a winning line of the
// solver played through the real window with the pointer and with keys, the
// window's table matching the model move by move.
#include "support/CodeSpellings.h"
#include "support/ModelSupport.h"
#include "support/TestSupport.h"

#include "model/AutoGoal.h"
#include "model/DealCode.h"
#include "model/Deck.h"
#include "model/Solver.h"
#include "model/Text.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

struct TRun {
    int Status = -1;
    QStringList Out, Err;
};

TRun RunSolve(const QStringList& args, const QString& input = QString())
{
    QProcess p;
    p.start(QStringLiteral(LANTERN_SOLVE_EXE), args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        qFatal("lantern-solve did not finish");
    TRun run;
    run.Status = p.exitCode();
    run.Out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.Err = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

struct TRawRun {
    int Status = -1;
    QByteArray Out, Err;
};

TRawRun RunSolveRaw(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(LANTERN_SOLVE_EXE), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        qFatal("lantern-solve did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Model::TDeck DeckOfCode(const char* code)
{
    Model::TDeck deck{};
    if (Model::ParseDealCode(code, deck) != Model::TCodeFault::None)
        qFatal("not a deal code: %s", code);
    return deck;
}

QString DeckLine(const Model::TDeck& deck)
{
    QStringList names;
    for (Model::TIdentity id : deck)
        names << QString::fromStdString(Model::CardName(id));
    return names.join(QLatin1Char(' '));
}

// A result without its time, which differs from run to run.
QString WithoutTime(QString json)
{
    return json.remove(QRegularExpression(QStringLiteral(", \"ms\": [0-9.]+")));
}

const QRegularExpression ResultLine(QString::fromLatin1(
    R"re(^\{"verdict": "(won|lost|unknown)", "moves": \[(\[\d+, \d+, \d+\](, \[\d+, \d+, \d+\])*)?\], )re"
    R"re("states": \d+, "ms": \d+\.\d+\}$)re"));

}  // namespace

class TestSolve : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TGameTuning::FlightStepFloor = std::chrono::microseconds{0}; }

    void theFirstDealIsTheGamesFirstDeal()
    {
        MainWindowFixture fixture(false);  // the timer runs: its first tick builds and shuffles the deck
        TFormMain& f = fixture.Form();
        QTRY_VERIFY(f.Game.Deck().Ready());
        f.Timer->SetEnabled(false);
        f.ButtonStart->click();
        QVERIFY(f.Game.Play().Position() == Model::Deal(Model::FirstDeck()));
    }

    void firstSolvesTheFirstDeal()
    {
        TRun first = RunSolve({QStringLiteral("--first")});
        TRun piped = RunSolve({}, DeckLine(Model::FirstDeck()) + QLatin1Char('\n'));
        QCOMPARE(first.Status, 0);
        QCOMPARE(first.Out.size(), 1);
        QVERIFY2(ResultLine.match(first.Out[0]).hasMatch(), qPrintable(first.Out[0]));
        QVERIFY(first.Out[0].startsWith(QStringLiteral("{\"verdict\": \"won\"")));
        QCOMPARE(WithoutTime(first.Out[0]), WithoutTime(piped.Out.value(0)));
        QVERIFY(first.Err.isEmpty());
    }

    void malformedLinesAreNamedAndTheOthersSolved()
    {
        Model::TDeck deck = Model::FirstDeck();
        QString good = DeckLine(deck);
        QStringList cards = good.split(QLatin1Char(' '));
        QString input = QStringList{
            good,
            QStringList(cards.mid(0, 51)).join(QLatin1Char(' ')),                   // 51 cards
            QStringList(cards.mid(0, 51)).join(QLatin1Char(' ')) + " X5",          // unknown card
            QStringList(cards.mid(0, 51)).join(QLatin1Char(' ')) + " " + cards[0],  // repeated card
            good + " " + cards[0],                                                  // 53 cards
            "",                                                                     // no cards
            good,
        }.join(QLatin1Char('\n')) + QLatin1Char('\n');
        TRun run = RunSolve({QStringLiteral("--budget"), QStringLiteral("1000")}, input);
        QCOMPARE(run.Status, 2);
        QCOMPARE(run.Out.size(), 2);
        for (const QString& line : run.Out)
            QVERIFY2(ResultLine.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(run.Err, (QStringList{
                              "lantern-solve: line 2: 51 cards, 52 needed",
                              "lantern-solve: line 3: unknown card \"X5\"",
                              QStringLiteral("lantern-solve: line 4: card %1 repeated").arg(cards[0]),
                              QStringLiteral("lantern-solve: line 5: card %1 repeated").arg(cards[0]),
                              "lantern-solve: line 6: 0 cards, 52 needed",
                          }));
    }

    void theBudgetBoundsTheSearch()
    {
        TRun run = RunSolve({QStringLiteral("--budget"), QStringLiteral("3"), QStringLiteral("--first")});
        QCOMPARE(run.Status, 0);
        QVERIFY2(run.Out.value(0).startsWith(QStringLiteral("{\"verdict\": \"unknown\", \"moves\": [], ")),
                 qPrintable(run.Out.value(0)));
    }

    void aDealComesAsItsCodeToo()
    {
        // The same deal by card names and by its code, in either case and
        // without hyphens, gives the same answer; a malformed code is a
        // malformed line. With --code each answer carries the deal's code.
        const Model::TDeck deck = Model::FirstDeck();
        const QString code = QString::fromStdString(Model::DealCode(deck));
        QString typo = code;
        typo[3] = typo[3] == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
        const QString input = QStringList{
            DeckLine(deck),
            code,
            code.toLower().remove(QLatin1Char('-')),
            typo,                       // check fails
            code.left(20),              // too short
            code + code,                // too long
        }.join(QLatin1Char('\n')) + QLatin1Char('\n');
        TRun run = RunSolve({QStringLiteral("--code")}, input);
        QCOMPARE(run.Status, 2);
        QCOMPARE(run.Out.size(), 3);
        for (const QString& line : run.Out)
            QCOMPARE(WithoutTime(line), WithoutTime(run.Out[0]));
        QVERIFY2(run.Out[0].endsWith(QStringLiteral(", \"code\": \"%1\"}").arg(code)), qPrintable(run.Out[0]));
        QCOMPARE(run.Err, (QStringList{
                              "lantern-solve: line 4: malformed code: the check character does not match",
                              "lantern-solve: line 5: malformed code: 17 characters besides separators, a code has 47",
                              "lantern-solve: line 6: malformed code: 94 characters besides separators, a code has 47",
                          }));
    }

    void linesWithAutomaticGoalInReplay()
    {
        // With --auto the line holds the player's moves; played in the model
        // with the goal-in after each, it wins. The second deal is the one
        // where the plain solver's hint lost a game to the goal-in.
        const std::vector<Model::TDeck> decks = {Model::FirstDeck(), DeckOfCode(AutoGoalTrap.Code)};
        QString input;
        for (const Model::TDeck& deck : decks)
            input += DeckLine(deck) + QLatin1Char('\n');
        TRun run = RunSolve({QStringLiteral("--auto")}, input);
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out.size(), int(decks.size()));
        for (std::size_t i = 0; i < decks.size(); ++i) {
            const QString& answer = run.Out[int(i)];
            QVERIFY2(answer.startsWith(QStringLiteral("{\"verdict\": \"won\"")), qPrintable(answer));
            Model::TPosition p = Model::Deal(decks[i]);
            const QRegularExpression move(QStringLiteral("\\[(\\d+), (\\d+), (\\d+)\\]"));
            for (const QRegularExpressionMatch& m : move.globalMatch(answer)) {
                const Model::TMove played{std::uint8_t(m.captured(1).toInt()), std::uint8_t(m.captured(2).toInt()),
                                          std::uint8_t(m.captured(3).toInt())};
                QVERIFY(Model::Apply(p, played).Changed());
                Model::AutoGoal(p);
            }
            QVERIFY2(Model::IsWon(p), qPrintable(answer));
        }
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"--fast"};
        QTest::newRow("budget without a number") << QStringList{"--budget"};
        QTest::newRow("budget not a number") << QStringList{"--budget", "lots"};
        QTest::newRow("budget zero") << QStringList{"--budget", "0"};
        QTest::newRow("budget past a 64-bit number") << QStringList{"--budget", "99999999999999999999999"};
        QTest::newRow("budget past a thousand million") << QStringList{"--budget", "1000000001"};
        QTest::newRow("budget negative") << QStringList{"--budget", "-5"};
        QTest::newRow("budget with a sign") << QStringList{"--budget", "+5"};
        QTest::newRow("budget with a space") << QStringList{"--budget", " 5"};
        QTest::newRow("budget empty") << QStringList{"--budget", ""};
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        TRun run = RunSolve(args, QString());
        QCOMPARE(run.Status, 2);
        QVERIFY(run.Out.isEmpty());
        QVERIFY(run.Err.value(0).startsWith(QStringLiteral("usage: lantern-solve")));
    }

    // The same table of code spellings as the window's entry reads: each
    // right one solved as the first deal, each wrong one named in its terms.
    void aCodeIsReadHoweverItIsSpelled()
    {
        const std::vector<TCodeSpelling> rows = CodeSpellings();
        QByteArray input;
        for (const TCodeSpelling& row : rows)
            input += QByteArray::fromStdString(row.Text).chopped(row.Text.ends_with('\n') ? 1 : 0) + '\n';
        const TRawRun run = RunSolveRaw({}, input);
        QCOMPARE(run.Status, 2);
        const QList<QByteArray> out = run.Out.split('\n');
        const QList<QByteArray> err = run.Err.split('\n');
        int answers = 0, faults = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TCodeSpelling& row = rows[i];
            if (row.Fault == Model::TCodeFault::None) {
                QVERIFY2(out.value(answers++).startsWith("{\"verdict\": \"won\""), row.Name.c_str());
                continue;
            }
            const QByteArray said = err.value(faults++);
            QVERIFY2(said.startsWith(QStringLiteral("lantern-solve: line %1: malformed code: ").arg(i + 1).toUtf8()),
                     said.constData());
            QByteArray detail;
            if (row.Fault == Model::TCodeFault::Length)
                detail = QByteArray::number(qulonglong(row.Count)) + " characters";
            else if (row.Fault == Model::TCodeFault::Check)
                detail = "check character";
            else
                detail = "\"" + QByteArray::fromStdString(Model::Quoted(row.Character)) + "\" at character " +
                         QByteArray::number(qulonglong(row.Place));
            QVERIFY2(said.contains(detail), said.constData());
        }
        QCOMPARE(run.Out.count('\n'), answers);
        QCOMPARE(run.Err.count('\n'), faults);
        QCOMPARE(out.value(0).left(60), out.value(1).left(60));  // the same deal each time
    }

    // Bad input is quoted escaped and shortened: nothing a terminal would
    // act on reaches it, and a long word does not flood it.
    void badInputIsQuotedEscapedAndShort()
    {
        const QByteArray input = QByteArray("SA \x1b[2J\n") + QByteArray("SA X\0Y\n", 7) + "SA " +
                                 QByteArray(4096, 'A') + "\n\x1b]0;title\x07\n" + QByteArray(70000, 'S') + "\n";
        const TRawRun run = RunSolveRaw({}, input);
        QCOMPARE(run.Status, 2);
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err.split('\n'),
                 (QList<QByteArray>{
                     "lantern-solve: line 1: unknown card \"\\x1b[2J\"",
                     "lantern-solve: line 2: unknown card \"X\\x00Y\"",
                     "lantern-solve: line 3: unknown card \"" + QByteArray(32, 'A') + "...\"",
                     "lantern-solve: line 4: malformed code: \"\\x1b\" at character 1 is not in a code",
                     "lantern-solve: line 5: longer than 65536 bytes: \"" + QByteArray(32, 'S') + "...\"",
                     "",
                 }));
    }

    // An answer that cannot be written, or input that cannot be read, is
    // said in one line, and the status is 1: nothing is lost without a word.
    void failedInputAndOutputAreSaid_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error");
        QTest::newRow("answers to a full disk") << "\"$0\" --first > /dev/full" << "No space left on device";
        QTest::newRow("standard output closed") << "\"$0\" --first >&-" << "Bad file descriptor";
        QTest::newRow("deals read, output closed") << "echo \"$1\" | \"$0\" >&-" << "Bad file descriptor";
        QTest::newRow("standard input a folder") << "\"$0\" < /" << "Is a directory";
        QTest::newRow("standard input closed") << "\"$0\" <&-" << "Bad file descriptor";
    }
    void failedInputAndOutputAreSaid()
    {
        QFETCH(QString, script);
        QFETCH(QString, error);
        QProcess p;
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral(LANTERN_SOLVE_EXE),
                                       QString::fromStdString(Model::DealCode(Model::FirstDeck()))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.startsWith(QStringLiteral("lantern-solve: cannot ")) && err.contains(error), qPrintable(err));
    }

    // The solver's known verdicts, kept as deal lines beside the tests: the
    // deals of the solver's benchmark sample proven lost, and the slowest deal
    // it wins. lantern-solve gives each its verdict, and the won deal's line
    // wins it in the model.
    void knownVerdicts_data()
    {
        QTest::addColumn<QString>("deal");
        QTest::addColumn<QString>("verdict");
        QFile file(QStringLiteral(LANTERN_FIXTURES "/verdicts.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("no fixture %s", qPrintable(file.fileName()));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QString deal = line.section(QLatin1Char('#'), 0, 0).trimmed();
            const QString name = line.section(QLatin1Char('#'), 1).trimmed();
            QTest::newRow(qPrintable(name)) << deal.section(QLatin1Char(' '), 1) << deal.section(QLatin1Char(' '), 0, 0);
        }
    }
    void knownVerdicts()
    {
        QFETCH(QString, deal);
        QFETCH(QString, verdict);
        TRun run = RunSolve({}, deal + QLatin1Char('\n'));
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out.size(), 1);
        QVERIFY2(run.Out[0].startsWith(QStringLiteral("{\"verdict\": \"%1\"").arg(verdict)), qPrintable(run.Out[0]));
        if (verdict != QStringLiteral("won"))
            return;
        Model::TDeck deck{};
        const QStringList names = deal.split(QLatin1Char(' '));
        for (int n = 0; n < CardCount; ++n)
            QVERIFY(Model::ParseCardName(names.value(n).toStdString(), deck[n]));
        Model::TPosition position = Model::Deal(deck);
        const QRegularExpression move(QStringLiteral("\\[(\\d+), (\\d+), (\\d+)\\]"));
        for (const QRegularExpressionMatch& m : move.globalMatch(run.Out[0])) {
            const Model::TMove played{std::uint8_t(m.captured(1).toInt()), std::uint8_t(m.captured(2).toInt()),
                                      std::uint8_t(m.captured(3).toInt())};
            QVERIFY(Model::Apply(position, played).Target == played.To);
        }
        QVERIFY(Model::IsWon(position));
    }

    // The solver's line for the first deal, played through the real window:
    // with the pointer (drags, drops on goal piles, clicks on the hand), and
    // with keys (arrows to the card, Space, arrows to the target, Enter; Enter
    // on the hand for its clicks). After every move the window's table is the
    // model's, and the last move wins the game.
    void aWinningLinePlaysThroughTheWindow_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("pointer") << "pointer";
        QTest::newRow("keys") << "keys";
    }
    void aWinningLinePlaysThroughTheWindow()
    {
        QFETCH(QString, input);
        const bool keys = input == QStringLiteral("keys");
        MainWindowFixture fixture;
        TFormMain& f = fixture.Form();
        fixture.BuildDeck(true);
        Pointer::ClickOn(f.ButtonStart);
        QVERIFY(f.Game.Play().Playing());
        QCOMPARE(f.ActiveControl(), nullptr);
        Model::TPosition model = f.Game.Play().Position();
        QVERIFY(model == Model::Deal(Model::FirstDeck()));
        Model::TSolution s = Model::Solve(model);
        QCOMPARE(int(s.Verdict), int(Model::TVerdict::Won));
        BoxCloser closer;
        if (keys) {
            KeyClick(Qt::Key_Right);  // the first key only shows the selection
            QCOMPARE(int(f.Game.Play().Keys().Pile), HandPile);
            QVERIFY(f.Game.Marks().SelectionFrame->Shown());
        }
        for (std::size_t i = 0; i < s.Moves.size(); ++i) {
            const Model::TMove m = s.Moves[i];
            const bool handClick = m.From == HandPile && m.To == DiscardPile;
            if (keys && handClick) {
                ChooseByKeys(HandPile);
                KeyClick(Qt::Key_Return);
            } else if (keys) {
                ChooseByKeys(m.From, m.Slot);
                KeyClick(Qt::Key_Space);
                QVERIFY(f.Game.Play().Keys().Taken);
                ChooseByKeys(m.To);
                KeyClick(Qt::Key_Return);
            } else {
                const int card = f.Game.Piles()[m.From].Items[m.Slot];
                if (handClick)
                    Pointer::Click(Pointer::On(card));
                else
                    Pointer::Drag(Pointer::On(card), Pointer::DropAt(NextPlace(m.To)));
            }
            Model::Apply(model, m);
            QVERIFY2(f.Game.Play().Position() == model, qPrintable(QStringLiteral("after move %1").arg(i + 1)));
        }
        QVERIFY(Model::IsWon(model));
        QTRY_COMPARE(closer.Texts, QStringList({WinMessage}));
        QVERIFY(!f.Game.Marks().SelectionFrame->Shown());
        QVERIFY(!f.Game.Play().Playing());
    }
};

QTEST_MAIN(TestSolve)
#include "test_solve.moc"
