// The player's record of games: what counts, through the real buttons, menu
// and close box; the record box and its reset; a record file that is broken,
// locked or cannot be written; several copies of the game counting at once.
#include "support/TableSuite.h"

#include "table/GameFiles.h"

#include <QDirIterator>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>

#include <csignal>

#include <unistd.h>

Q_DECLARE_METATYPE(Model::TRecord)

namespace {

const QString Phrase = QStringLiteral("成績");
const QString MenuEntry = QStringLiteral("成績");
const QString Reset = QStringLiteral("リセット");
const QString Yes = QStringLiteral("はい");
const QString No = QStringLiteral("いいえ");

// The record as the figures a player reads, in the order the box shows them.
QString Figures(const Model::TRecord& r)
{
    const std::optional<int> share = Model::SharePercent(r);
    return QStringLiteral("started %1, won %2, given up %3, streak %4, longest %5, share %6")
        .arg(r.Started)
        .arg(r.Won)
        .arg(r.GivenUp)
        .arg(r.Streak)
        .arg(r.LongestStreak)
        .arg(share ? QString::number(*share) + "%" : QStringLiteral("none"));
}

QString RecordPath()
{
    return GameFile(QStringLiteral("record"));
}

QByteArray FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(text), text.size());
}

// What the file holds now, as figures; "no record" when it holds none.
QString Recorded()
{
    const QByteArray text = FileText(RecordPath());
    const std::optional<Model::TRecord> r = Model::ReadRecord(std::string_view(text.constData(), text.size()));
    return r ? Figures(*r) : QStringLiteral("no record");
}

Model::TRecord Make(std::int64_t started, std::int64_t won, std::int64_t givenUp, std::int64_t streak,
                    std::int64_t longest)
{
    return {started, won, givenUp, streak, longest};
}

// The files the record's folder holds besides the record, its lock and the
// folder itself: what was put aside.
QStringList SetAside()
{
    QStringList names;
    const QDir folder(QFileInfo(RecordPath()).absolutePath());
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (name.startsWith(QStringLiteral("record.broken-")))
            names << name;
    return names;
}

}  // namespace

class TestRecord : public TableSuite {
    Q_OBJECT

public:
    TestRecord() : TableSuite({.deck = Deck::FirstTick, .instantFlights = true}) {}

private:
    std::unique_ptr<QTemporaryDir> config;

    void deal()
    {
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().Game.Play().Playing());
    }
    // Fills the goal piles to the brim, as a won game leaves them; the next
    // release on a card finds the win.
    void win()
    {
        CountGoalsAs({RankCount, RankCount, RankCount, RankCount});
        Pointer::Click(Pointer::On(9));
        QVERIFY(!f().Game.Play().Playing());
    }
    void giveUp()
    {
        Pointer::ClickOn(f().ButtonGiveUp);
        QVERIFY(!f().Game.Play().Playing());
    }
    // Opens the table's menu with the right button on the bare table and
    // chooses the entry; returns what the menu offered.
    QStringList choose(const QString& entry)
    {
        MenuChooser menu(entry);
        Pointer::Click(QPoint(600, 500), Qt::RightButton);
        if (!QTest::qWaitFor([&] { return menu.Opened > 0 && !QApplication::activePopupWidget(); }))
            return {QStringLiteral("no menu")};
        return menu.Items;
    }
    // Runs this test program again as a copy of the game that counts games
    // in the record, and returns what it reported.
    QString countInAnotherCopy(int games, bool asAnotherUser = false)
    {
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{QStringLiteral("--count-games"), QString::number(games), config->path()};
        if (asAnotherUser) {
            const QStringList command = AsNobody(arguments);
            if (command.isEmpty())
                return QStringLiteral("no copy of the program for nobody");
            copy.start(command.first(), command.mid(1));
        } else {
            copy.start(QCoreApplication::applicationFilePath(), arguments);
        }
        if (!copy.waitForFinished(120000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
            return QStringLiteral("the copy failed");
        return QString::fromUtf8(copy.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        TableSuite::initTestCase();
        TGameTuning::SolverBudget = 20000;  // an answer soon, whatever it is
    }
    void init()
    {
        // Every test starts with no record, in a configuration folder of its own.
        config = std::make_unique<QTemporaryDir>(ScratchConfigHome() + QStringLiteral("/test-XXXXXX"));
        QVERIFY(config->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
        TableSuite::init();
        f().Timer->SetEnabled(false);
    }
    void cleanup()
    {
        TableSuite::cleanup();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ScratchConfigHome()));
        // A test that made files read-only leaves nothing that cannot be removed.
        QDirIterator all(config->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
        QFile::setPermissions(config->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        while (all.hasNext())
            QFile::setPermissions(all.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        config.reset();
    }

    // The counts, game by game: S a deal, W a win, G a give-up.
    void countsFollowTheGames_data()
    {
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("figures");
        QTest::newRow("nothing yet") << "" << Figures({});
        QTest::newRow("a game in play is started, not ended") << "S" << Figures(Make(1, 0, 0, 0, 0));
        QTest::newRow("one won") << "S W" << Figures(Make(1, 1, 0, 1, 1));
        QTest::newRow("one given up") << "S G" << Figures(Make(1, 0, 1, 0, 0));
        QTest::newRow("a give-up breaks the streak, the longest stays")
            << "S W S W S G S W" << Figures(Make(4, 3, 1, 1, 2));
        QTest::newRow("a later streak outlasts the first") << "S W S G S W S W S W" << Figures(Make(5, 4, 1, 3, 3));
        QTest::newRow("the share counts ended games, not the one in play")
            << "S W S G S G S" << Figures(Make(4, 1, 2, 0, 1));
        QTest::newRow("two of three: 66%, rounded down") << "S W S W S G" << Figures(Make(3, 2, 1, 0, 2));
    }
    void countsFollowTheGames()
    {
        QFETCH(QString, games);
        QFETCH(QString, figures);
        Model::TRecord r;
        for (const QString& g : games.split(' ', Qt::SkipEmptyParts))
            Model::Count(r, g == "S"   ? Model::TOutcome::Started
                            : g == "W" ? Model::TOutcome::Won
                                       : Model::TOutcome::GivenUp);
        QCOMPARE(Figures(r), figures);
        // What is written reads back the same.
        QVERIFY(Model::ReadRecord(Model::WriteRecord(r)) == r);
    }

    // The counts never disagree, even at the largest a record holds: a start
    // past it is not counted, nor the end of a game whose start was not (or
    // that began before the record was wiped).
    void countsStayConsistentAtTheirLimits_data()
    {
        QTest::addColumn<Model::TRecord>("record");
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("counted");  // what Count said of each
        QTest::addColumn<Model::TRecord>("after");
        constexpr std::int64_t Max = Model::LargestCount;
        QTest::newRow("the last start, its end, a start too many and its end")
            << Make(Max - 1, 5, Max - 6, 0, 5) << "S G S G" << "yes yes no no" << Make(Max, 5, Max - 5, 0, 5);
        QTest::newRow("a win after a start too many")
            << Make(Max, 5, Max - 5, 0, 5) << "S W" << "no no" << Make(Max, 5, Max - 5, 0, 5);
        QTest::newRow("a game in play when the largest is reached still ends")
            << Make(Max - 1, 5, Max - 7, 0, 5) << "S W S W" << "yes yes no yes" << Make(Max, 7, Max - 7, 2, 5);
        QTest::newRow("a game ended that the record never saw start")
            << Make(0, 0, 0, 0, 0) << "G W" << "no no" << Make(0, 0, 0, 0, 0);
    }
    void countsStayConsistentAtTheirLimits()
    {
        QFETCH(Model::TRecord, record);
        QFETCH(QString, games);
        QFETCH(QString, counted);
        QFETCH(Model::TRecord, after);
        QStringList said;
        for (const QString& g : games.split(' '))
            said << (Model::Count(record, g == "S"   ? Model::TOutcome::Started
                                          : g == "W" ? Model::TOutcome::Won
                                                     : Model::TOutcome::GivenUp)
                         ? "yes"
                         : "no");
        QCOMPARE(said.join(' '), counted);
        QCOMPARE(Figures(record), Figures(after));
        QCOMPARE(record.Streak, after.Streak);
        QVERIFY(Model::ReadRecord(Model::WriteRecord(record)) == record);
    }

    // Through the window: the player is told once that the record is full
    // and how to start it again; the record stays as it was, and readable.
    void aFullRecordIsToldAndKept()
    {
        const Model::TRecord full = Make(Model::LargestCount, 2, Model::LargestCount - 2, 0, 2);
        WriteFile(RecordPath(), QByteArray::fromStdString(Model::WriteRecord(full)));
        BoxCloser closer;
        deal();
        giveUp();
        deal();
        giveUp();
        QCOMPARE(closer.Texts, QStringList({QStringLiteral("成績の数が数えられる上限に達したので、このゲームは数えません。\n"
                                                           "成績の「リセット」で０から数え直せます。"),
                                            GiveUpMessage, GiveUpMessage}));
        QCOMPARE(Recorded(), Figures(full));
        QCOMPARE(SetAside(), QStringList());
    }

    void recordTextIsReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("figures");
        const QByteArray plain = "started=5\nwon=2\ngiven-up=2\nstreak=1\nlongest-streak=2\n";
        const QString none = QStringLiteral("no record");
        QTest::newRow("as written") << plain << Figures(Make(5, 2, 2, 1, 2));
        QTest::newRow("comments, blank lines, spaces, CRLF, keys of a later version")
            << QByteArray("# mine\r\n\r\n  won = 2 \r\ncolour=blue\r\nstarted=5\r\ngiven-up=2\r\nstreak=1\r\nlongest-streak=2")
            << Figures(Make(5, 2, 2, 1, 2));
        QTest::newRow("empty") << QByteArray() << none;
        QTest::newRow("only a comment") << QByteArray("# nothing\n") << none;
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << none;
        QTest::newRow("a line without =") << plain + "streak\n" << none;
        QTest::newRow("a count missing") << QByteArray("started=5\nwon=2\ngiven-up=2\nstreak=1\n") << none;
        QTest::newRow("a count twice") << plain + "won=2\n" << none;
        QTest::newRow("a negative count") << QByteArray(plain).replace("won=2", "won=-2") << none;
        QTest::newRow("not a number") << QByteArray(plain).replace("won=2", "won=two") << none;
        QTest::newRow("a number and more") << QByteArray(plain).replace("won=2", "won=2x") << none;
        QTest::newRow("too large a number") << QByteArray(plain).replace("won=2", "won=99999999999999999999") << none;
        QTest::newRow("more ended than started") << QByteArray(plain).replace("started=5", "started=3") << none;
        QTest::newRow("a streak longer than the longest") << QByteArray(plain).replace("streak=1", "streak=3") << none;
        QTest::newRow("a longest streak beyond the wins")
            << QByteArray(plain).replace("longest-streak=2", "longest-streak=3") << none;
    }
    void recordTextIsReadStrictly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, figures);
        const std::optional<Model::TRecord> r = Model::ReadRecord(std::string_view(text.constData(), text.size()));
        QCOMPARE(r ? Figures(*r) : QStringLiteral("no record"), figures);
    }

    // Through the real window: a deal starts a game, the win or the give-up
    // button or closing the window ends it; taking moves back and hints
    // count nothing.
    void aGameCountsFromItsDealToItsEnd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("figures");
        QTest::newRow("won") << "win" << Figures(Make(1, 1, 0, 1, 1));
        QTest::newRow("won after an undo, a redo and hints") << "undo, hint, win" << Figures(Make(1, 1, 0, 1, 1));
        QTest::newRow("given up") << "give up" << Figures(Make(1, 0, 1, 0, 0));
        QTest::newRow("abandoned: the close box") << "close box" << Figures(Make(1, 0, 1, 0, 0));
        QTest::newRow("abandoned: the close button") << "close button" << Figures(Make(1, 0, 1, 0, 0));
    }
    void aGameCountsFromItsDealToItsEnd()
    {
        QFETCH(QString, end);
        QFETCH(QString, figures);
        BoxCloser closer;
        deal();
        QCOMPARE(Recorded(), Figures(Make(1, 0, 0, 0, 0)));
        if (end.startsWith("undo")) {
            Pointer::Click(QPoint(150 + CardWidth / 2, 30 + 7));  // turns the hand
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
            KeyClick(Qt::Key_Y, Qt::ControlModifier);
            KeyClick(Qt::Key_Z, Qt::ControlModifier);
            KeyClick(Qt::Key_H);
            QVERIFY(QTest::qWaitFor([&] { return !f().Game.Marks().Solver->Busy(); }));
            QCOMPARE(choose(QStringLiteral("ヒント")).size(), 10);
            QCOMPARE(choose(QStringLiteral("この局面は勝てるか")).size(), 10);
            // Its answer, in a passing note.
            QVERIFY(QTest::qWaitFor([&] { return f().Game.Marks().Highlight->Lit() && !f().Game.Marks().Highlight->NoteText().isEmpty(); }));
            QCOMPARE(Recorded(), Figures(Make(1, 0, 0, 0, 0)));
            closer.Texts.clear();
        }
        if (end.endsWith("win"))
            win();
        else if (end == "give up")
            giveUp();
        else if (end == "close box")
            Queued::CloseRequest();
        else
            Pointer::ClickOn(f().ButtonClose);
        QVERIFY(QTest::qWaitFor([&] { return !f().Game.Play().Playing() && !f().isVisible() == end.startsWith("close"); }));
        QCOMPARE(Recorded(), figures);
        // Only the game's own message: nothing went wrong with the record.
        const QStringList told = {end.endsWith("win") ? WinMessage : GiveUpMessage};
        QCOMPARE(closer.Texts, end.startsWith("close") ? QStringList() : told);
    }

    // The new-game buttons are offered only between games; a deal asked for
    // otherwise during a game (by the game's own code) gives that game up first.
    void aDealDuringAGameGivesItUp()
    {
        BoxCloser closer;
        deal();
        f().Game.StartGame(true);
        QVERIFY(f().Game.Play().Playing());
        QCOMPARE(Recorded(), Figures(Make(2, 0, 1, 0, 0)));
        QCOMPARE(closer.Texts, QStringList());
    }

    void closingBetweenGamesCountsNothing()
    {
        BoxCloser closer;
        deal();
        giveUp();
        Pointer::ClickOn(f().ButtonClose);
        QVERIFY(QTest::qWaitFor([&] { return !f().isVisible(); }));
        QCOMPARE(Recorded(), Figures(Make(1, 0, 1, 0, 0)));
    }

    void gamesInARowMakeAStreak()
    {
        BoxCloser closer;
        for (const char* end : {"win", "win", "give up", "win"}) {
            deal();
            if (QByteArray(end) == "win")
                win();
            else
                giveUp();
        }
        deal();
        QCOMPARE(Recorded(), Figures(Make(5, 3, 1, 1, 2)));
        Pointer::ClickOn(f().ButtonNewGame);  // disabled during a game: nothing happens
        QCOMPARE(Recorded(), Figures(Make(5, 3, 1, 1, 2)));
        QCOMPARE(closer.Texts, QStringList({WinMessage, WinMessage, GiveUpMessage, WinMessage}));
    }

    // The box shows what the file holds now, whichever copy counted it.
    void theRecordIsShownFromTheTablesMenu_data()
    {
        QTest::addColumn<bool>("inPlay");
        QTest::newRow("between games") << false;
        QTest::newRow("during a game") << true;
    }
    void theRecordIsShownFromTheTablesMenu()
    {
        QFETCH(bool, inPlay);
        WriteFile(RecordPath(), QByteArray::fromStdString(Model::WriteRecord(Make(9, 4, 3, 2, 3))));
        if (inPlay)
            deal();
        const QStringList before = TableState();
        BoxCloser closer;
        const QStringList offered = choose(MenuEntry);
        QVERIFY(QTest::qWaitFor([&] { return closer.Texts.size() == 1; }));
        const QString games = inPlay ? "10" : "9";
        QCOMPARE(closer.Texts.first(), QStringLiteral("成績\n\n"
                                                     "始めたゲーム：%1\n"
                                                     "勝ち：4\n"
                                                     "ギブアップ：3\n"
                                                     "勝率：57%\n"
                                                     "いまの連勝：2\n"
                                                     "最長の連勝：3\n\n"
                                                     "勝率は、勝ちとギブアップを合わせた数のうちの勝ちの割合です。\n"
                                                     "元に戻すやヒントを使っても、勝てば勝ちに数えます。\n"
                                                     "解いてみせるを使ったゲームは、ギブアップに数えます。\n"
                                                     "ゲームの途中でウィンドウを閉じるとギブアップに数えます。")
                                           .arg(games));
        // Titled as the window, in its language.
        QCOMPARE(closer.Titles.first(), WindowCaption);
        const QString off = QStringLiteral(" (off)");
        QStringList entries{QStringLiteral("元に戻す\tCtrl+Z") + off, QStringLiteral("やり直し\tCtrl+Y") + off,
                            QStringLiteral("ヒント\tH"), QStringLiteral("この局面は勝てるか"), MenuEntry};
        if (!inPlay) {
            entries[2] += off;
            entries[3] += off;
        }
        // "解いてみせる" is offered once the solver beside the window has found
        // the winning line, which it may not have yet.
        if (inPlay)
            entries << QStringLiteral("このゲームのコード") << QStringLiteral("コードで配る…") + off;
        else
            entries << QStringLiteral("解いてみせる（勝ちに数えません）") + off << QStringLiteral("このゲームのコード") + off
                    << QStringLiteral("コードで配る…");
        entries << QStringLiteral("キー操作\tF1") << QStringLiteral("表示倍率");
        QStringList shown = offered;
        if (inPlay)
            shown.removeIf([](const QString& e) { return e.startsWith(QStringLiteral("解いてみせる")); });
        QCOMPARE(shown, entries);
        QCOMPARE(TableState(), before);
        QCOMPARE(f().Game.Play().Playing(), inPlay);
    }

    void aRecordNotYetMadeShowsNothingCounted()
    {
        BoxCloser closer;
        choose(MenuEntry);
        QVERIFY(QTest::qWaitFor([&] { return closer.Texts.size() == 1; }));
        QVERIFY2(closer.Texts.first().contains(QStringLiteral("始めたゲーム：0\n")), qPrintable(closer.Texts.first()));
        QVERIFY(closer.Texts.first().contains(QStringLiteral("勝率：―\n")));
        QCOMPARE(Recorded(), Figures({}));
    }

    // The reset is asked once more; only "はい" wipes the record.
    void theResetAsksFirst_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<int>("boxes");
        const QString kept = Figures(Make(9, 4, 3, 2, 3));
        QTest::newRow("OK in the record box") << QStringList{} << kept << 1;
        QTest::newRow("Escape in the record box") << QStringList{"Escape"} << kept << 1;
        QTest::newRow("reset, then いいえ") << QStringList{Reset, No} << kept << 2;
        QTest::newRow("reset, then Escape") << QStringList{Reset, "Escape"} << kept << 2;
        QTest::newRow("reset, then はい: the record again, wiped") << QStringList{Reset, Yes} << Figures({}) << 3;
    }
    void theResetAsksFirst()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, figures);
        QFETCH(int, boxes);
        WriteFile(RecordPath(), QByteArray::fromStdString(Model::WriteRecord(Make(9, 4, 3, 2, 3))));
        BoxCloser closer;
        closer.Choices = answers;
        closer.OnBox = [&](QMessageBox* box) {
            if (!closer.Choices.isEmpty() && closer.Choices.first() == "Escape") {
                closer.Choices.clear();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        };
        choose(MenuEntry);
        QVERIFY(QTest::qWaitFor([&] { return closer.Texts.size() == boxes && !QApplication::activeModalWidget(); }));
        QTest::qWait(30);
        QCOMPARE(closer.Texts.size(), boxes);
        QCOMPARE(Recorded(), figures);
        if (boxes >= 2)
            QCOMPARE(closer.Texts[1], QStringLiteral("成績をすべて消して、０から数え直しますか？"));
        if (boxes == 3)
            QVERIFY(closer.Texts[2].contains(QStringLiteral("始めたゲーム：0\n")));
    }

    // A record that cannot be read is put aside and a new one begun; one that
    // cannot be written stays as it is. Either is told once, and play goes on.
    void aBadRecordIsToldOnceAndPlayGoesOn_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("figures");  // after a game dealt and given up, and another dealt
        QTest::newRow("garbage") << "garbage" << "読めなかった" << Figures(Make(2, 0, 1, 0, 0));
        QTest::newRow("an empty file") << "empty" << "読めなかった" << Figures(Make(2, 0, 1, 0, 0));
        QTest::newRow("a folder in its place") << "folder" << "読めなかった" << Figures(Make(2, 0, 1, 0, 0));
        QTest::newRow("its folder's name taken by a file") << "file for folder" << "同じ名前のファイルがあります" << "no record";
        QTest::newRow("held by another copy too long") << "locked" << "ほかのプログラムが使用中" << Figures(Make(1, 1, 0, 1, 1));
    }
    void aBadRecordIsToldOnceAndPlayGoesOn()
    {
        QFETCH(QString, bad);
        QFETCH(QString, told);
        QFETCH(QString, figures);
        const QString path = RecordPath();
        const QByteArray garbage("\x01\x02 not a record \xff\n", 19);
        QLockFile other(path + ".lock");
        if (bad == "garbage")
            WriteFile(path, garbage);
        else if (bad == "empty")
            WriteFile(path, {});
        else if (bad == "folder")
            QVERIFY(QDir().mkpath(path + "/inside"));
        else if (bad == "file for folder")
            WriteFile(QFileInfo(path).absolutePath(), "a file");
        else {
            WriteFile(path, QByteArray::fromStdString(Model::WriteRecord(Make(1, 1, 0, 1, 1))));
            QVERIFY(other.tryLock(0));
        }

        BoxCloser closer;
        deal();
        QCOMPARE(closer.Texts.size(), 1);
        QVERIFY2(closer.Texts.first().contains(told), qPrintable(closer.Texts.first()));
        QVERIFY2(closer.Texts.first().contains(path), qPrintable(closer.Texts.first()));
        QVERIFY2(InJapanese(closer.Texts.first()), qPrintable(closer.Texts.first()));
        // Play goes on: the game was dealt, and ends and starts again as ever,
        // with nothing more told.
        QVERIFY(f().ButtonGiveUp->Enabled());
        giveUp();
        deal();
        QCOMPARE(closer.Texts.mid(1), QStringList{GiveUpMessage});
        QCOMPARE(Recorded(), figures);
        // The old file is kept aside, as it was.
        const QStringList aside = SetAside();
        if (bad == "garbage" || bad == "empty") {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(FileText(QFileInfo(path).absolutePath() + "/" + aside.first()),
                     bad == "garbage" ? garbage : QByteArray());
            QVERIFY(closer.Texts.first().contains(aside.first()));
        } else if (bad == "folder") {
            QCOMPARE(aside.size(), 1);
            QVERIFY(QFileInfo(QFileInfo(path).absolutePath() + "/" + aside.first() + "/inside").isDir());
        } else {
            QCOMPARE(aside, QStringList());
        }
        if (bad == "file for folder")
            QCOMPARE(FileText(QFileInfo(path).absolutePath()), QByteArray("a file"));
        // And the box still opens, showing what could be read.
        closer.Texts.clear();
        choose(MenuEntry);
        QVERIFY(QTest::qWaitFor([&] { return closer.Texts.size() == 1; }));
        QVERIFY(closer.Texts.first().startsWith(Phrase));
    }

    // A lock file left by a copy that ended without removing it (a crash)
    // does not keep the record locked.
    void aLockLeftByACrashedCopyIsTakenOver()
    {
        WriteFile(RecordPath(), QByteArray::fromStdString(Model::WriteRecord(Make(1, 1, 0, 1, 1))));
        QProcess gone;  // a process that has ended: its number is free
        gone.start(QStringLiteral("true"), {});
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        WriteFile(RecordPath() + ".lock", QByteArray::number(pid) + "\n" +
                                              QCoreApplication::applicationName().toUtf8() + "\n" +
                                              QSysInfo::machineHostName().toUtf8() + "\n");
        BoxCloser closer;
        deal();
        QCOMPARE(closer.Texts, QStringList());
        QCOMPARE(Recorded(), Figures(Make(2, 1, 0, 1, 1)));
    }

    // Files the player may not change: the game as a user without the right
    // (a copy of it run as "nobody" when the tests run as root, who may
    // write anything).
    void aRecordTheGameMayNotChange_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("told");
        QTest::newRow("a read-only file") << "read-only file" << "ファイルが読み出し専用です";
        QTest::newRow("a read-only folder") << "read-only folder" << "ロックファイルを作る権限がありません";
        QTest::newRow("a file that may not be read") << "unreadable file" << "読む権限がありません";
    }
    void aRecordTheGameMayNotChange()
    {
        QFETCH(QString, bad);
        QFETCH(QString, told);
        const bool root = ::geteuid() == 0;
        const QString path = RecordPath();
        const QString folder = QFileInfo(path).absolutePath();
        const QByteArray text = QByteArray::fromStdString(Model::WriteRecord(Make(3, 1, 1, 1, 1)));
        WriteFile(path, text);
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        if (root)  // the way in for "nobody"
            QVERIFY(QFile::setPermissions(ScratchConfigHome(), all & ~(QFile::WriteGroup | QFile::WriteOther)));
        QVERIFY(QFile::setPermissions(config->path(), all));
        const auto enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(folder, bad == "read-only folder" ? readOnly | enter : all));
        QVERIFY(QFile::setPermissions(path, bad == "read-only file"    ? readOnly
                                            : bad == "unreadable file" ? QFile::Permissions()
                                                                       : all & ~enter));
        // A copy deals a game and wins it: what it tells, and what it counted.
        const QString reported = countInAnotherCopy(1, root);
        QVERIFY2(reported.contains(told), qPrintable(reported));
        QVERIFY2(InJapanese(reported), qPrintable(reported));
        if (bad == "unreadable file") {
            QCOMPARE(SetAside().size(), 1);
            QCOMPARE(FileText(folder + "/" + SetAside().first()), text);
            QCOMPARE(Recorded(), Figures(Make(1, 1, 0, 1, 1)));
            return;
        }
        QCOMPARE(FileText(path), text);
        QCOMPARE(SetAside(), QStringList());
    }

    // A disk that takes no more bytes (a limit on the size of files stands
    // in for it) leaves the record as it was, and no half-written file.
    void aFullDiskLeavesTheRecordWhole()
    {
        // Long counts make a record longer than the lock file, which must fit.
        constexpr std::int64_t E18 = 1000000000000000000;
        const QByteArray text = QByteArray::fromStdString(Model::WriteRecord(Make(9 * E18, 4 * E18, 4 * E18, E18, 2 * E18)));
        WriteFile(RecordPath(), text);
        const QString limit = QStringLiteral("--fsize=%1").arg(text.size() - 1);  // the new record is as long
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QStringLiteral("prlimit"), {limit, "--", QCoreApplication::applicationFilePath(), "--count-games",
                                               "1", config->path()});
        QVERIFY(copy.waitForFinished(120000));
        QCOMPARE(copy.exitCode(), 0);
        const QString reported = QString::fromUtf8(copy.readAllStandardOutput()).trimmed();
        if (reported.contains(QStringLiteral("ロックファイル")))
            QSKIP("the lock file is longer than the record on this machine");
        QVERIFY2(reported.contains(QStringLiteral("ディスクの空き")), qPrintable(reported));
        QCOMPARE(FileText(RecordPath()), text);
        QCOMPARE(QDir(QFileInfo(RecordPath()).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"record"});
    }

    // Copies of the game counting at the same time lose no game: each change
    // is made on the file as it is then, under its lock.
    void copiesCountingAtOnceLoseNothing()
    {
        constexpr int Copies = 3, Games = 20;
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < Copies; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            copies.back()->start(QCoreApplication::applicationFilePath(),
                                 {"--count-games", QString::number(Games), config->path()});
        }
        // Meanwhile this copy counts too.
        BoxCloser closer;
        for (int g = 0; g < Games; ++g) {
            deal();
            giveUp();
        }
        for (auto& c : copies) {
            QVERIFY(c->state() == QProcess::NotRunning || c->waitForFinished(120000));
            QCOMPARE(c->exitStatus(), QProcess::NormalExit);
            QCOMPARE(c->exitCode(), 0);
            QCOMPARE(QString::fromUtf8(c->readAllStandardOutput()).trimmed(), QString());
        }
        const QByteArray text = FileText(RecordPath());
        const std::optional<Model::TRecord> r = Model::ReadRecord(std::string_view(text.constData(), text.size()));
        QVERIFY(r);
        QCOMPARE(r->Started, (Copies + 1) * Games);
        QCOMPARE(r->Won, Copies * Games);
        QCOMPARE(r->GivenUp, Games);
    }
};

// Run with "--count-games N FOLDER", this program is a copy of the game that
// deals N games and wins each, counting them in the record in the
// configuration folder given, and prints what went wrong with the record, if
// anything did.
int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--count-games") {
        // Under a limit on the size of files, a write beyond it fails, as on
        // a full disk, rather than ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        qputenv("XDG_CONFIG_HOME", argv[3]);
        QApplication app(argc, argv);
        TGameRecord record;
        for (int g = QByteArray(argv[2]).toInt(); g > 0; --g) {
            record.Count(Model::TOutcome::Started);
            record.Count(Model::TOutcome::Won);
        }
        std::printf("%s\n", record.Trouble().toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    TestRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_record.moc"
