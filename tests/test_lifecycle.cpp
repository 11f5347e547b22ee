// The life of a game: starting with or without a shuffle, giving up, the win,
// and the buttons and the attract timer of each phase, all through the real
// buttons and cards.
#include "support/TableSuite.h"

#include "model/Move.h"

#include <QMessageBox>

namespace {

// The buttons, the timer and the cards as the player finds them in each phase.
const QString InPlay = QStringLiteral("start off, new game off, give up on, auto on, rules on, close on, timer off, 52 cards shown");
const QString BetweenGames = QStringLiteral("start on, new game on, give up off, auto off, rules on, close on, timer on, 0 cards shown");

// The box of a game the solver's line finished.
const QString DemonstratedMessage = QStringLiteral("解いてみせました。\nこの勝負はギブアップとして記録します。");

// Every card home but the spades from rank+1 up, and the other piles named.
QString AllHomeBut(int spadesHome, const QString& rest)
{
    return QStringList({GoalUpTo(0, 13), GoalUpTo(1, 13), GoalUpTo(2, 13), GoalUpTo(3, spadesHome), rest})
        .join(QStringLiteral("; "));
}

}  // namespace

class TestLifecycle : public TableSuite {
    Q_OBJECT

public:
    TestLifecycle() : TableSuite({.instantFlights = true}) {}

private:
    QString onOff(bool v) { return v ? QStringLiteral("on") : QStringLiteral("off"); }
    QString phase()
    {
        int shown = 0;
        for (TCard* c : f().Game.Deck().Cards)
            shown += c && c->Visible();
        return QStringLiteral("start %1, new game %2, give up %3, auto %4, rules %5, close %6, timer %7, %8 cards shown")
            .arg(onOff(f().ButtonStart->Enabled()), onOff(f().ButtonNewGame->Enabled()),
                 onOff(f().ButtonGiveUp->Enabled()), onOff(f().ButtonAuto->Enabled()),
                 onOff(f().ButtonRule->Enabled()), onOff(f().ButtonClose->Enabled()))
            .arg(onOff(f().Timer->Enabled()))
            .arg(shown);
    }
    TButton* button(const QString& name) { return f().findChild<TButton*>(name); }

    QStringList identities()
    {
        QStringList l;
        for (int n = 0; n < CardCount; ++n)
            l << CardName(n);
        return l;
    }
    // The shuffle of the game applied to a list of identities, drawing from a copy.
    static QStringList shuffled(QStringList ids, RandomCopy& r)
    {
        for (int n = 51; n >= 1; --n)
            ids.swapItemsAt(n, int(r.Below(n + 1)));
        return ids;
    }
    void firstTick() { f().TimerTimer(nullptr); }
    // Keeps the attract timer from drawing while a test takes its next step.
    void holdTimer() { f().Timer->SetEnabled(false); }

private slots:
    void startBeforeTheFirstTickDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ゲーム開始") << "ButtonStart";
        QTest::newRow("新しいゲーム") << "ButtonNewGame";
    }
    void startBeforeTheFirstTickDoesNothing()
    {
        QFETCH(QString, name);
        // The timer runs, as at start-up, but its first tick is far away.
        f().Timer->SetInterval(1000000);
        f().Timer->SetEnabled(true);
        // Before the first game the buttons and the timer stand as between games.
        QCOMPARE(phase(), BetweenGames);
        QSignalSpy clicks(button(name), &QAbstractButton::clicked);
        Pointer::ClickOn(button(name));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(phase(), BetweenGames);
        QVERIFY(!f().Game.Deck().Ready());
        for (TCard* c : f().Game.Deck().Cards)
            QVERIFY(!c);
        QCOMPARE(RandomSeed(), 0u);
        QVERIFY(!f().ImageTable->HasPicture());
    }

    void startDealsTheDeck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("ゲーム開始 after the first tick") << "ButtonStart" << 1 << false;
        QTest::newRow("ゲーム開始 after ten ticks") << "ButtonStart" << 10 << false;
        QTest::newRow("新しいゲーム after the first tick") << "ButtonNewGame" << 1 << true;
        QTest::newRow("新しいゲーム after ten ticks") << "ButtonNewGame" << 10 << true;
    }
    void startDealsTheDeck()
    {
        QFETCH(QString, name);
        QFETCH(int, ticks);
        QFETCH(bool, shuffle);
        for (int i = 0; i < ticks; ++i)
            f().TimerTimer(nullptr);
        QCOMPARE(identities(), FirstShuffledDeck());
        // Ticks decide the new game: each drew three numbers before the shuffle.
        RandomCopy r{RandomSeed()};
        QStringList expected = shuffle ? shuffled(FirstShuffledDeck(), r) : FirstShuffledDeck();
        Pointer::ClickOn(button(name));
        QCOMPARE(phase(), InPlay);
        QCOMPARE(identities(), expected);
        QCOMPARE(RandomSeed(), r.Seed);
        QCOMPARE(int(f().Game.Piles()[HandPile].Count), 24);
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p)
            QCOMPARE(int(f().Game.Piles()[p].Count), p - 5);
        // The table was repainted: the stamps are gone, the empty places show.
        QImage table = f().ImageTable->Picture();
        f().Game.DrawTable();
        QCOMPARE(table, f().ImageTable->Picture());
    }

    void givingUpEndsTheGame()
    {
        firstTick();
        Pointer::ClickOn(f().ButtonStart);
        Pointer::Click(Pointer::On(51));  // the hand's top card goes to the discard pile
        QCOMPARE(int(f().Game.Piles()[DiscardPile].Count), 1);
        const QStringList piles = TableState().mid(0, 13);
        const QStringList cards = TableState().mid(13);
        const std::uint32_t seed = RandomSeed();

        BoxCloser closer;
        QString phaseInBox;
        QStringList cardsInBox;
        std::uint32_t seedInBox = 0;
        bool plainModal = false;
        closer.OnBox = [&](QMessageBox* box) {
            phaseInBox = phase();
            cardsInBox = TableState().mid(13);
            seedInBox = RandomSeed();
            plainModal = box->isModal() && box->buttons().size() == 1 && box->icon() == QMessageBox::NoIcon;
        };
        Pointer::ClickOn(f().ButtonGiveUp);
        QCOMPARE(closer.Texts, QStringList{GiveUpMessage});
        // Titled as the window, in its language.
        QCOMPARE(closer.Titles, QStringList{WindowCaption});
        QCOMPARE(FormMain->Caption(), WindowCaption);
        // A plain modal box with one button; while it is open the game shows
        // as it was left, and no tick runs.
        QVERIFY(plainModal);
        QCOMPARE(phaseInBox, InPlay);
        QCOMPARE(cardsInBox, cards);
        QCOMPARE(seedInBox, seed);

        QCOMPARE(phase(), BetweenGames);
        QCOMPARE(TableState().mid(0, 13), piles);  // the piles keep the game until the next deal
        // The real timer stamps again.
        QTRY_VERIFY(RandomSeed() != seed);
    }

    void startAgainAfterGivingUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shuffle");
        QTest::newRow("ゲーム開始 replays the game") << "ButtonStart" << false;
        QTest::newRow("新しいゲーム shuffles first") << "ButtonNewGame" << true;
    }
    void startAgainAfterGivingUp()
    {
        QFETCH(QString, name);
        QFETCH(bool, shuffle);
        firstTick();
        Pointer::ClickOn(f().ButtonNewGame);
        const QStringList dealt = TableState(false);
        const QStringList ids = identities();
        // Play a little, so that the table no longer shows the deal.
        Pointer::Click(Pointer::On(51));
        Pointer::Click(Pointer::On(50));
        BoxCloser closer;
        Pointer::ClickOn(f().ButtonGiveUp);
        QCOMPARE(closer.Texts.size(), 1);
        holdTimer();
        f().TimerTimer(nullptr);  // a stamp between the games

        RandomCopy r{RandomSeed()};
        QStringList expected = shuffle ? shuffled(ids, r) : ids;
        Pointer::ClickOn(button(name));
        QCOMPARE(phase(), InPlay);
        QCOMPARE(identities(), expected);
        QCOMPARE(RandomSeed(), r.Seed);
        QCOMPARE(TableState(false), dealt);
        if (!shuffle)
            QVERIFY(identities() != FirstShuffledDeck());  // the game replayed is the last one, not the first
    }

    void winCheck_data()
    {
        QTest::addColumn<QList<int>>("goals");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("won");
        const QList<int> full{13, 13, 13, 13};
        QTest::newRow("three full, the fourth 12: asked directly") << QList<int>{13, 13, 13, 12} << "direct" << false;
        QTest::newRow("the first 12: release on a card") << QList<int>{12, 13, 13, 13} << "release" << false;
        QTest::newRow("the third 12: release, automatic") << QList<int>{13, 13, 12, 13} << "automatic" << false;
        QTest::newRow("all full: asked directly") << full << "direct" << true;
        QTest::newRow("all full: release on a card") << full << "release" << true;
        QTest::newRow("all full: release on a refused card") << full << "locked" << true;
        QTest::newRow("all full: release, automatic") << full << "automatic" << true;
    }
    void winCheck()
    {
        QFETCH(QList<int>, goals);
        QFETCH(QString, how);
        QFETCH(bool, won);
        firstTick();
        Pointer::ClickOn(f().ButtonStart);
        CountGoalsAs(goals);
        SetAutoModeAs(how == "automatic");
        const std::uint32_t seed = RandomSeed();
        BoxCloser closer;
        QString phaseInBox;
        closer.OnBox = [&](QMessageBox*) { phaseInBox = phase() + (RandomSeed() == seed ? "" : ", ticked"); };
        if (how == "direct")
            f().Game.CheckWin();
        else if (how == "locked")
            Pointer::Click(Pointer::On(0));  // a single card while the hand holds cards: the press is refused
        else
            Pointer::Click(Pointer::On(9));  // lifted and put back
        QCOMPARE(f().Game.Drag().Dragging, false);
        if (!won) {
            QCOMPARE(closer.Texts, QStringList());
            QCOMPARE(phase(), InPlay);
            return;
        }
        QCOMPARE(closer.Texts, QStringList{WinMessage});  // exactly once
        QCOMPARE(closer.Titles, QStringList{WindowCaption});
        QCOMPARE(phaseInBox, InPlay);
        QCOMPARE(phase(), BetweenGames);
        for (int g = 0; g < 4; ++g)
            QCOMPARE(int(f().Game.Piles()[g].Count), 13);
    }

    void automaticModeOutlivesTheGame_data()
    {
        QTest::addColumn<int>("switches");
        QTest::addColumn<QString>("restart");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("switched on, replayed") << 1 << "ButtonStart" << true << AutoCaptionOn;
        QTest::newRow("switched on, new game") << 1 << "ButtonNewGame" << true << AutoCaptionOn;
        QTest::newRow("on and off again, new game") << 2 << "ButtonNewGame" << false << AutoCaptionOff;
    }
    void automaticModeOutlivesTheGame()
    {
        QFETCH(int, switches);
        QFETCH(QString, restart);
        QFETCH(bool, mode);
        QFETCH(QString, caption);
        firstTick();
        Pointer::ClickOn(f().ButtonStart);
        for (int i = 0; i < switches; ++i)
            Pointer::ClickOn(f().ButtonAuto);
        QCOMPARE(f().Game.Play().AutoMode(), mode);
        QCOMPARE(f().ButtonAuto->Caption(), caption);
        BoxCloser closer;
        Pointer::ClickOn(f().ButtonGiveUp);
        QCOMPARE(closer.Texts.size(), 1);
        QCOMPARE(f().Game.Play().AutoMode(), mode);
        QCOMPARE(f().ButtonAuto->Caption(), caption);
        holdTimer();
        Pointer::ClickOn(button(restart));
        QCOMPARE(phase(), InPlay);
        QCOMPARE(f().Game.Play().AutoMode(), mode);
        QCOMPARE(f().ButtonAuto->Caption(), caption);
        // The deal itself sends nothing home, even in automatic mode.
        for (int g = 0; g < 4; ++g)
            QCOMPARE(int(f().Game.Piles()[g].Count), 0);
    }

    void dragPendingAtTheEndStaysInItsGame()
    {
        firstTick();
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        Pointer::Press(Pointer::On(9));
        QVERIFY(f().Game.Drag().Dragging);
        // Giving up by its access key while the card is still held; the
        // button is let go while the box is open, so the card never hears of it.
        BoxCloser closer;
        closer.OnBox = [](QMessageBox*) { Pointer::Release(Pointer::On(9)); };
        QTest::keyClick(f().windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(closer.Texts, QStringList{GiveUpMessage});
        holdTimer();
        Pointer::ClickOn(f().ButtonStart);
        const QStringList dealt = TableState();
        // The first click of the new game turns the hand; nothing of the old run comes back.
        Pointer::Click(Pointer::On(51));
        QCOMPARE(int(f().Game.Piles()[DiscardPile].Count), 1);
        QCOMPARE(int(f().Game.Piles()[DiscardPile].Items[1]), 51);
        QCOMPARE(int(f().Game.Piles()[9].Count), 4);
        QCOMPARE(TableState().mid(6, 7), dealt.mid(6, 7));  // the tableau piles as dealt
    }

    // However the last card goes home, the game ends at once as won, with
    // one box, and the record counts one win (a game the solver's line
    // finished counts as given up, and its box says so).
    void theLastCardHomeEndsTheGameOnce_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        const QString alone = AllHomeBut(12, QStringLiteral("9: SK"));
        QTest::newRow("dropped on its goal pile") << alone << false << "drag" << WinMessage;
        QTest::newRow("double-clicked, leaving its pile empty") << alone << false << "double-click" << WinMessage;
        // Another client may take the pointer meanwhile (a screen locker, the
        // window manager's switcher): the release never comes to the game.
        QTest::newRow("double-clicked, the release never coming") << alone << false << "double-click, no release"
                                                                  << WinMessage;
        QTest::newRow("double-clicked from the discard pile")
            << AllHomeBut(12, QStringLiteral("5: SK")) << false << "double-click" << WinMessage;
        QTest::newRow("the G key") << alone << false << "G" << WinMessage;
        QTest::newRow("taken up by key, put down on its goal pile") << alone << false << "Space Enter" << WinMessage;
        QTest::newRow("automatic goal-in switched on") << alone << false << "auto" << WinMessage;
        QTest::newRow("automatic goal-in after the hand's last click")
            << AllHomeBut(11, QStringLiteral("4: SQ; 9: SK")) << true << "click" << WinMessage;
        QTest::newRow("the solver's line played (解いてみせる)") << alone << false << "demonstration" << DemonstratedMessage;
        QTest::newRow("made again (redo)") << alone << false << "redo" << WinMessage;
    }
    void theLastCardHomeEndsTheGameOnce()
    {
        QFETCH(QString, position);
        QFETCH(bool, autoMode);
        QFETCH(QString, how);
        QFETCH(QString, message);
        fixture->BuildDeck(false);
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        Pointer::ClickOn(f().ButtonStart);
        Arrange(position);
        SetAutoModeAs(autoMode);
        const QPoint last = Pointer::On(CardNumberOf(how == "click" ? QStringLiteral("SQ") : QStringLiteral("SK")));
        const Model::TRecord before = RecordOfGames();
        const int demonstrationPause = TGameTuning::DemonstrationPauseMs;
        TGameTuning::DemonstrationPauseMs = 0;
        BoxCloser closer;
        if (how == "drag") {
            Pointer::Drag(last, Pointer::DropAt(NextPlace(3)));
        } else if (how == "double-click") {
            Pointer::DoubleClick(last);
        } else if (how == "double-click, no release") {
            Queued::Press(last);
            Queued::Release(last);
            Queued::Press(last);
            QTRY_VERIFY(!f().Game.Play().Playing());
            Queued::Release(last);
            QCoreApplication::processEvents();
        } else if (how == "click") {
            Pointer::Click(last);
        } else if (how == "G") {
            ChooseByKeys(9);
            KeyClick(Qt::Key_G);
        } else if (how == "Space Enter") {
            ChooseByKeys(9);
            KeyClick(Qt::Key_Space);
            ChooseByKeys(3);
            KeyClick(Qt::Key_Return);
        } else if (how == "auto") {
            Pointer::ClickOn(f().ButtonAuto);
        } else if (how == "demonstration") {
            f().Game.Foresee();
            QTRY_VERIFY(f().Game.Offers(TCommand::Demonstrate));
            MenuChooser menu(QStringLiteral("解いてみせる"));
            Pointer::Click(QPoint(600, 500), Qt::RightButton);
            QTRY_VERIFY(!f().Game.Play().Playing());
        } else if (how == "redo") {
            // The table after the move that sends the king home, as taking that
            // move back would have kept it.
            Model::TPlay play = f().Game.Play();
            Model::THistory history = play.History();
            Model::TPosition home = play.Position();
            Model::Apply(home, {9, 1, 3});
            history.Redo.push_back(home);
            play.Arrange(play.Position(), history);
            f().Game.Arrange(play);
            KeyClick(Qt::Key_Y, Qt::ControlModifier);
        }
        TGameTuning::DemonstrationPauseMs = demonstrationPause;
        QCOMPARE(closer.Texts, QStringList{message});
        QCOMPARE(phase(), BetweenGames);
        for (int g = 0; g < 4; ++g)
            QCOMPARE(int(f().Game.Play().Position().Piles[g].Count), 13);
        const Model::TRecord after = RecordOfGames();
        const bool won = message == WinMessage;
        QCOMPARE(after.Won, before.Won + (won ? 1 : 0));
        QCOMPARE(after.GivenUp, before.GivenUp + (won ? 0 : 1));
        QCOMPARE(after.Started, before.Started);
    }

    // The random run's last three events before it found every card home
    // and the game going on: G sends a card home, a double-click on the
    // discard pile sends its card home, and a double-click sends the last
    // card home from a tableau pile it leaves empty. The game ends there, once.
    void theRandomRunsLastCardsEndTheGameOnce()
    {
        fixture->BuildDeck(false);
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        Pointer::ClickOn(f().ButtonStart);
        Arrange(AllHomeBut(10, QStringLiteral("5: SQ; 8: SJ; 11: SK")));
        BoxCloser closer;
        ChooseByKeys(8);
        KeyClick(Qt::Key_G);
        QCOMPARE(int(f().Game.Play().Position().Piles[3].Count), 11);
        Pointer::DoubleClick(Pointer::On(CardNumberOf(QStringLiteral("SQ"))));
        QCOMPARE(int(f().Game.Play().Position().Piles[3].Count), 12);
        QCOMPARE(phase(), InPlay);
        const QPoint king = Pointer::On(CardNumberOf(QStringLiteral("SK")));
        Pointer::DoubleClick(king);
        QCOMPARE(closer.Texts, QStringList{WinMessage});
        QCOMPARE(phase(), BetweenGames);
        Pointer::Click(king);  // bare table now, as between games
        QCOMPARE(closer.Texts, QStringList{WinMessage});
    }

    void disabledButtonsDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inGame");
        QTest::newRow("ゲーム開始 during a game") << "ButtonStart" << true;
        QTest::newRow("新しいゲーム during a game") << "ButtonNewGame" << true;
        QTest::newRow("ギブアップ between games") << "ButtonGiveUp" << false;
        QTest::newRow("auto between games") << "ButtonAuto" << false;
    }
    void disabledButtonsDoNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, inGame);
        firstTick();
        Pointer::ClickOn(f().ButtonStart);
        Pointer::Click(Pointer::On(51));
        BoxCloser closer;
        if (!inGame) {
            Pointer::ClickOn(f().ButtonGiveUp);
            holdTimer();
            closer.Texts.clear();
        }
        const QString before = phase();
        const QStringList table = TableState();
        const std::uint32_t seed = RandomSeed();
        QSignalSpy clicks(button(name), &QAbstractButton::clicked);
        Pointer::ClickOn(button(name));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(closer.Texts, QStringList());
        QCOMPARE(phase(), before);
        QCOMPARE(TableState(), table);
        QCOMPARE(RandomSeed(), seed);
        QCOMPARE(f().Game.Play().AutoMode(), false);
    }
};

QTEST_MAIN(TestLifecycle)
#include "test_lifecycle.moc"
