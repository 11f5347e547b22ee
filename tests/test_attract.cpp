// Attract mode: the first tick builds the deck, and every tick stamps one card
// face, centred on a point drawn at random over the whole client area.
#include "support/TableSuite.h"

#include "platform/Frame.h"
#include "platform/Visibility.h"

#include <QMessageBox>
#include <QPainter>
#include <QScreen>

namespace {

// The state of the random source after the first tick's shuffle from the start value.
constexpr std::uint32_t SeedAfterFirstShuffle = 2394477743u;

// The clock that timers count, moved only by the test.
class TestClock {
public:
    TestClock() : saved(FrameClock::Now) { FrameClock::Now = [this] { return Ms; }; }
    ~TestClock() { FrameClock::Now = saved; }
    std::int64_t Ms = 1000;

private:
    std::function<std::int64_t()> saved;
};

}  // namespace

class TestAttract : public TableSuite {
    Q_OBJECT

    TCard* card(int n) { return f().Game.Deck().Cards[n]; }

    QImage faceOf(int n)
    {
        const Model::TIdentity face = IdentityOf(card(n));
        return FormTrump->ImageTrump->Picture()
            .copy(CardWidth * (face.Rank - 1), CardHeight * face.Suit, CardWidth, CardHeight)
            .convertToFormat(QImage::Format_RGB32);
    }
    // The table picture with the face of card n centred on (x, y), cut off at its edges.
    QImage stamped(QImage table, int n, int x, int y)
    {
        QPainter p(&table);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(x - CardWidth / 2, y - CardHeight / 2), faceOf(n));
        return table;
    }
    struct Stamp {
        int n, x, y;
    };
    // The three draws of a tick, from a copy of the random source.
    static Stamp drawsFrom(std::uint32_t seed, int w, int h)
    {
        RandomCopy r{seed};
        Stamp s;
        s.n = int(r.Below(52));
        s.x = int(r.Below(w));
        s.y = int(r.Below(h));
        return s;
    }

    // Long enough for whole frames of either pace.
    static constexpr int AttractMs = FrameClock::FrameMilliseconds * FrameClock::RestingFrameMilliseconds;

    // The table after AttractMs of attract mode (as many ticks), in frames of
    // `frameMs`, while the game's window is the active one or while another
    // window is: the picture, what the screen shows of it, and the random
    // source after the ticks.
    struct Attracted {
        QImage Picture, Screen;
        std::uint32_t Seed = 0;
        int Pace = 0;  // the frame clock's, as it ran
    };
    Attracted attractFor(bool active, int frameMs)
    {
        QWidget elsewhere;  // the window the player works in, beside the game's
        elsewhere.setGeometry(1000, 0, 200, 200);
        QWidget* working = &f();
        if (!active) {
            elsewhere.show();
            working = &elsewhere;
        }
        working->activateWindow();
        if (!QTest::qWaitForWindowActive(working))
            return {};
        TestClock clock;
        f().Timer->SetEnabled(true);
        Attracted a;
        for (const std::int64_t end = clock.Ms + AttractMs; clock.Ms < end;) {
            clock.Ms += frameMs;
            FrameClock::RunFrame();
            a.Pace = FrameClock::Pace();
            QCoreApplication::processEvents();
        }
        f().Timer->SetEnabled(false);
        QTest::qWait(2 * FrameClock::RestingFrameMilliseconds);  // the last frame's changes reach the screen
        a.Picture = f().ImageTable->Picture();
        // The table's share of the screen: the button bar shows the keyboard
        // focus only in the active window.
        a.Screen = f().screen()->grabWindow(f().winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 944, 641);
        a.Seed = RandomSeed();
        return a;
    }

private slots:
    void firstTickBuildsTheDeckOnce()
    {
        QVERIFY(!f().Game.Deck().Ready());
        f().TimerTimer(nullptr);
        QVERIFY(f().Game.Deck().Ready());
        QStringList ids;
        for (int n = 0; n < CardCount; ++n) {
            ids << CardName(n);
            QVERIFY(card(n));
            QCOMPARE(card(n)->Tag(), n);
            QCOMPARE(card(n)->window(), &f());
            QVERIFY(!card(n)->Visible());
            QVERIFY(card(n)->OnMouseDown && card(n)->OnMouseMove && card(n)->OnMouseUp);
        }
        QCOMPARE(ids, FirstShuffledDeck());
        // The shuffle drew first, then the stamp its three numbers.
        QCOMPARE(RandomSeed(), SeedAfter(SeedAfterFirstShuffle, 3));

        // The same tick painted the empty table and stamped one face on it.
        const QImage picture = f().ImageTable->Picture();
        QCOMPARE(picture.size(), QSize(944, 641));
        const Stamp s = drawsFrom(SeedAfterFirstShuffle, 944, 682);
        f().Game.DrawTable();
        QCOMPARE(picture, stamped(f().ImageTable->Picture(), s.n, s.x, s.y));

        // Later ticks build nothing: the same cards keep their identities.
        const auto cards = f().Game.Deck().Cards;
        const std::uint32_t seed = RandomSeed();
        f().TimerTimer(nullptr);
        QCOMPARE(f().Game.Deck().Cards, cards);
        QStringList after;
        for (int n = 0; n < CardCount; ++n)
            after << CardName(n);
        QCOMPARE(after, FirstShuffledDeck());
        QCOMPARE(RandomSeed(), SeedAfter(seed, 3));
        QCOMPARE(f().GraphicLayer()->findChildren<TCard*>().size(), 52);
    }

    void stampLandsWhereTheDrawsPutIt_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("where");
        const QSize design(944, 682);
        QTest::newRow("wholly on the table") << design << "inside";
        QTest::newRow("cut at the left edge") << design << "left";
        QTest::newRow("cut at the top edge") << design << "top";
        QTest::newRow("cut at the right edge") << design << "right";
        QTest::newRow("centred in the bar's strip") << design << "bar";
        QTest::newRow("enlarged window, beyond the picture") << QSize(1400, 1000) << "beyond";
        QTest::newRow("enlarged window, on the picture") << QSize(1400, 1000) << "inside";
        QTest::newRow("no client width") << QSize(0, 682) << "any";
        QTest::newRow("no client height") << QSize(944, 0) << "any";
    }
    void stampLandsWhereTheDrawsPutIt()
    {
        QFETCH(QSize, client);
        QFETCH(QString, where);
        f().TimerTimer(nullptr);  // the first tick, at the design size: the picture is 944 x 641
        if (client.width() < 944 || client.height() < 682)
            f().setMinimumSize(0, 0);  // a window this small is made only by the program
        f().resize(client);
        QTRY_COMPARE(QSize(f().ClientWidth(), f().ClientHeight()), client);

        const int w = client.width(), h = client.height();
        auto fits = [&](const Stamp& s) {
            const int left = s.x - 36, top = s.y - 48;
            if (where == "inside")
                return left >= 0 && left + 72 <= 944 && top >= 0 && top + 96 <= 641;
            if (where == "left")
                return left < 0 && top >= 0 && top + 96 <= 641;
            if (where == "top")
                return top < 0 && left >= 0 && left + 72 <= 944;
            if (where == "right")
                return left + 72 > 944 && top >= 0 && top + 96 <= 641;
            if (where == "bar")
                return s.y >= 641;
            if (where == "beyond")
                return left >= 944 || top >= 641;
            return true;
        };
        std::uint32_t seed = 1;
        while (!fits(drawsFrom(seed, w, h)) && seed < 100000)
            ++seed;
        const Stamp s = drawsFrom(seed, w, h);
        QVERIFY2(fits(s), "no seed found");
        if (w == 0)
            QCOMPARE(s.x, 0);
        if (h == 0)
            QCOMPARE(s.y, 0);

        // The card drawn shows its back: the stamp must still be its face.
        card(s.n)->ShowBack();
        const QImage before = f().ImageTable->Picture();
        SetRandomSeed(seed);
        f().TimerTimer(nullptr);
        QCOMPARE(RandomSeed(), SeedAfter(seed, 3));  // three draws, whatever the size
        const QImage after = f().ImageTable->Picture();
        QCOMPARE(after.size(), QSize(944, 641));  // the picture keeps the size it was made with
        QCOMPARE(after, stamped(before, s.n, s.x, s.y));
        QVERIFY(ShowsFace(s.n));
        QVERIFY(!card(s.n)->Visible());
        if (where == "beyond")
            QCOMPARE(after, before);
        else
            QVERIFY(after != before);
        if (where == "bar") {
            // Only the face's top rows show on the table, at least 8 of them.
            const int rows = 641 - (s.y - 48);
            QVERIFY(rows >= 8 && rows <= 48);
            const int left = qMax(0, s.x - 36), width = qMin(944, s.x + 36) - left;
            QCOMPARE(after.copy(left, 641 - rows, width, rows), faceOf(s.n).copy(left - (s.x - 36), 0, width, rows));
        }
    }

    // Stamps between frames are gathered and painted together: after each
    // frame the window system's copy of the window (the offscreen platform
    // keeps it) holds every stamp, as a full repaint of the window shows it.
    void theScreenShowsEveryStampAfterItsFrame()
    {
        f().TimerTimer(nullptr);
        auto screenShot = [this] {
            return f().screen()->grabWindow(f().winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        auto repainted = [this] { return f().grab().toImage().convertToFormat(QImage::Format_RGB32); };
        for (int frame = 0; frame < 8; ++frame) {
            const QImage before = screenShot();
            // Up to a thousand stamps a frame, as a late frame on a loaded machine gathers.
            const int stamps = frame == 5 ? 1000 : 1 + frame * 15;
            for (int i = 0; i < stamps; ++i)
                f().TimerTimer(nullptr);
            FrameClock::RunFrame();
            QTRY_VERIFY(screenShot() != before);
            QCOMPARE(screenShot(), repainted());
        }
    }

    // While the player works in another window, the table is painted at
    // five frames a second instead of thirty, each frame showing every
    // stamp since the last: the ticks fall due as before, so the table, the
    // screen and the random source end as they do when every frame is painted.
    void inAnInactiveWindowFewerFramesShowTheSameStamps()
    {
        const Attracted active = attractFor(true, FrameClock::FrameMilliseconds);
        QVERIFY2(!active.Picture.isNull(), "the game's window did not become active");
        QCOMPARE(active.Pace, FrameClock::FrameMilliseconds);

        fixture.reset();  // one main window at a time
        fixture = std::make_unique<MainWindowFixture>();
        const Attracted resting = attractFor(false, FrameClock::RestingFrameMilliseconds);
        QVERIFY2(!resting.Picture.isNull(), "the other window did not become active");
        QCOMPARE(resting.Pace, FrameClock::RestingFrameMilliseconds);

        QCOMPARE(resting.Seed, SeedAfter(SeedAfterFirstShuffle, AttractMs * 3));
        QCOMPARE(resting.Seed, active.Seed);
        QCOMPARE(resting.Picture, active.Picture);
        QCOMPARE(resting.Screen, active.Screen);
        QCOMPARE(resting.Screen, f().grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 944, 641));
    }

    // Back in the game's window, frames come at the full pace at once.
    void theFullPaceReturnsWithTheActiveWindow()
    {
        QWidget elsewhere;
        elsewhere.setGeometry(1000, 0, 200, 200);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        f().Timer->SetEnabled(true);
        QTRY_COMPARE(FrameClock::Pace(), FrameClock::RestingFrameMilliseconds);
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        QTRY_COMPARE(FrameClock::Pace(), FrameClock::FrameMilliseconds);
        elsewhere.activateWindow();
        QTRY_COMPARE(FrameClock::Pace(), FrameClock::RestingFrameMilliseconds);
        // Minimized, nothing paints: the clock stops.
        f().showMinimized();
        QTRY_VERIFY(!FrameClock::Running());
    }

    // Minimized, the window rests: no timer and no frames. Shown again, every
    // tick that fell due meanwhile is made up: the random source as after
    // the same ticks seen one by one, the table and the screen as if each had
    // been stamped, though only the stamps that can still show are painted.
    void hiddenTicksAreMadeUpWhenTheWindowShowsAgain_data()
    {
        QTest::addColumn<int>("hiddenMs");
        QTest::newRow("a moment") << 40;
        QTest::newRow("three seconds") << 3000;
        QTest::newRow("an hour") << 3600 * 1000;
    }
    void hiddenTicksAreMadeUpWhenTheWindowShowsAgain()
    {
        QFETCH(int, hiddenMs);
        auto screenShot = [this] {
            return f().screen()->grabWindow(f().winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        auto repainted = [this] { return f().grab().toImage().convertToFormat(QImage::Format_RGB32); };
        TestClock clock;
        f().Timer->SetEnabled(true);
        clock.Ms += 25;
        FrameClock::RunFrame();  // the first tick builds the deck, 24 more stamp
        QVERIFY(f().Game.Deck().Ready());
        QCOMPARE(RandomSeed(), SeedAfter(SeedAfterFirstShuffle, 25 * 3));

        f().showMinimized();
        QTRY_VERIFY(!FrameClock::Running());
        QVERIFY(!FrameClock::Joined(f().Timer));
        QVERIFY(f().Timer->Enabled());
        const std::uint32_t seed = RandomSeed();
        const QImage before = f().ImageTable->Picture();
        const std::uint64_t version = f().ImageTable->PictureVersion();
        clock.Ms += hiddenMs;
        QTest::qWait(50);
        QCOMPARE(RandomSeed(), seed);
        QVERIFY(!FrameClock::Running());

        f().showNormal();
        QTRY_COMPARE(RandomSeed(), SeedAfter(seed, hiddenMs * 3));
        QTRY_COMPARE(screenShot(), repainted());
        const QImage after = f().ImageTable->Picture();
        // Only the stamps that still show are painted, a few hundred pieces of
        // them (an hour's full replay would change the picture 3.6 million times).
        QVERIFY2(f().ImageTable->PictureVersion() - version < 5000,
                 qPrintable(QString::number(f().ImageTable->PictureVersion() - version)));

        // The full repaint: every tick stamped in turn on the table as the
        // window left it. (Of an hour, the last 20000 ticks: they cover the
        // table many times over, so the older ones cannot show.)
        f().Timer->SetEnabled(false);
        const int replayed = qMin(hiddenMs, 20000);
        f().ImageTable->Picture() = before;
        SetRandomSeed(SeedAfter(seed, (hiddenMs - replayed) * 3));
        for (int i = 0; i < replayed; ++i)
            f().TimerTimer(nullptr);
        QCOMPARE(RandomSeed(), SeedAfter(seed, hiddenMs * 3));
        QCOMPARE(after, f().ImageTable->Picture());
        if (hiddenMs > 1000)
            QVERIFY(after != before);
        for (int n = 0; n < CardCount; ++n)
            QVERIFY(!card(n)->Visible());
    }

    // A window that is first seen only after a while still has its deck
    // built by the first tick, before the ticks that followed it.
    void firstTickComesWhenTheWindowIsFirstSeen()
    {
        TestClock clock;
        f().showMinimized();
        QTRY_VERIFY(!SeenByPlayer(&f()));
        f().Timer->SetEnabled(true);
        clock.Ms += 500;
        QTest::qWait(50);
        QVERIFY(!f().Game.Deck().Ready());
        f().showNormal();
        QTRY_VERIFY(f().Game.Deck().Ready());
        QCOMPARE(RandomSeed(), SeedAfter(SeedAfterFirstShuffle, 500 * 3));
        QStringList ids;
        for (int n = 0; n < CardCount; ++n)
            ids << CardName(n);
        QCOMPARE(ids, FirstShuffledDeck());
    }

    void timerStampsBeneathTheMemo()
    {
        f().TimerTimer(nullptr);
        Pointer::ClickOn(f().ButtonRule);
        QVERIFY(f().MemoRule->Visible());
        const QImage before = f().ImageTable->Picture();
        const std::uint32_t seed = RandomSeed();
        f().Timer->SetEnabled(true);
        QTRY_VERIFY(RandomSeed() != seed && f().ImageTable->Picture() != before);
        f().Timer->SetEnabled(false);
        // Every real tick drew exactly three numbers.
        RandomCopy r{seed};
        int draws = 0;
        do {
            r.Below(0);
            ++draws;
        } while (r.Seed != RandomSeed() && draws < 30000000);
        QCOMPARE(r.Seed, RandomSeed());
        QCOMPARE(draws % 3, 0);
        QVERIFY(f().MemoRule->Visible());
        for (int n = 0; n < CardCount; ++n)
            QVERIFY(!card(n)->Visible());
    }

    void tableTakesNoInputBetweenGames_data()
    {
        QTest::addColumn<bool>("afterAGame");
        QTest::newRow("before the first game") << false;
        QTest::newRow("after a game") << true;
    }
    void tableTakesNoInputBetweenGames()
    {
        QFETCH(bool, afterAGame);
        f().TimerTimer(nullptr);
        if (afterAGame) {
            Pointer::ClickOn(f().ButtonStart);
            BoxCloser closer;
            Pointer::ClickOn(f().ButtonGiveUp);
            QCOMPARE(closer.Texts.size(), 1);
            f().Timer->SetEnabled(false);
        }
        for (int i = 0; i < 20; ++i)
            f().TimerTimer(nullptr);
        const QStringList table = TableState();
        const QImage picture = f().ImageTable->Picture();
        // Presses and drags where hidden cards lie and where faces are stamped.
        for (int n : {0, 9, 27, 51}) {
            const QPoint at(card(n)->Left() + 36, card(n)->Top() + 7);
            Pointer::Drag(at, at + QPoint(100, 120));
            Pointer::DoubleClick(at);
            QVERIFY(!f().Game.Drag().Dragging);
        }
        QCOMPARE(TableState(), table);
        QCOMPARE(f().ImageTable->Picture(), picture);
    }
};

QTEST_MAIN(TestAttract)
#include "test_attract.moc"
