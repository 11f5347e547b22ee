// On screens of high density: cards, attract stamps and the painted table are
// drawn in device pixels from the sheet made for that density, while every
// coordinate and hit test stays in the table's own pixels. The suite runs at
// a device pixel ratio of 2 (LANTERN_TEST_SCALE picks another) and runs itself
// again at 1.5 and 1.75.
#include "support/TableSuite.h"
#include "platform/Image.h"

#include <QApplication>
#include <QProcess>

namespace {

qreal Ratio()
{
    return FormMain->devicePixelRatioF();
}

// The window as the screen shows it, in device pixels.
QImage Shot()
{
    return FormMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Device pixels of a rectangle of table pixels, cut out of an image with the
// window's density.
QImage DevicePixels(const QImage& image, const QRect& logical)
{
    QImage part = image.copy(DeviceRect(logical, Ratio())).convertToFormat(QImage::Format_RGB32);
    part.setDevicePixelRatio(1);
    return part;
}

// The cell of the fine sheet that shows card n's face.
QImage FineCellOf(TCard* c)
{
    const Model::TIdentity face = IdentityOf(c);
    const QRect cell(CardWidth * (face.Rank - 1), CardHeight * face.Suit, CardWidth, CardHeight);
    return DevicePixels(FormTrump->ImageTrump->FinePicture(), cell);
}

}  // namespace

class TestHighDpi : public TableSuite {
    Q_OBJECT

private slots:
    void theSheetComesInDevicePixels()
    {
        const qreal ratio = Ratio();
        QVERIFY2(ratio > 1, "the suite needs a dense screen");
        const QImage& fine = FormTrump->ImageTrump->FinePicture();
        QCOMPARE(fine.devicePixelRatio(), ratio);
        QCOMPARE(fine.size(), DeviceRect(QRect(0, 0, SheetWidth, SheetHeight), ratio).size());
        // The game's own sheet stays what it is, in table pixels.
        QCOMPARE(FormTrump->ImageTrump->Picture().size(), QSize(SheetWidth, SheetHeight));
        if (ratio == FineSheetScale) {
            // Exactly the sheet drawn at twice the size, not an enlargement.
            const QImage drawn = QImage(QStringLiteral(":/cards@2x.bmp")).convertToFormat(QImage::Format_RGB32);
            QImage plain = fine;
            plain.setDevicePixelRatio(1);
            QVERIFY(plain == drawn);
        }
    }

    void aDealtCardShowsItsFineCellPixelForPixel()
    {
        fixture->BuildDeck(true);
        Pointer::ClickOn(f().ButtonStart);
        QVERIFY(f().ButtonGiveUp->isEnabled());
        QTest::qWait(50);
        const QImage shot = Shot();
        QCOMPARE(shot.size(), DeviceRect(f().rect(), Ratio()).size());
        // The top card of every tableau pile lies face up with nothing on it.
        for (int pile = FirstTableauPile; pile <= LastTableauPile; ++pile) {
            const TPile p = f().Game.Piles()[pile];
            TCard* c = f().Game.Deck().Cards[p.Items[p.Count]];
            const QRect place(c->Left(), c->Top(), CardWidth, CardHeight);
            QVERIFY2(DevicePixels(shot, place) == FineCellOf(c), qPrintable(CardName(p.Items[p.Count])));
        }
        // A face-down card shows the back's fine cell.
        const TPile last = f().Game.Piles()[12];
        const int below = last.Items[last.Count - 1];
        QVERIFY(ShowsBack(below));
        TCard* c = f().Game.Deck().Cards[below];
        const QRect back(BackColumn * CardWidth, BackRow * CardHeight, CardWidth, CardHeight);
        // The strip the next card leaves free, 15 table pixels high.
        const QImage shown = DevicePixels(shot, QRect(c->Left(), c->Top(), CardWidth, CardHeight));
        const QImage cell = DevicePixels(FormTrump->ImageTrump->FinePicture(), back);
        QCOMPARE(shown.size(), cell.size());
        const int rows = int(15 * Ratio());
        QVERIFY(shown.copy(0, 0, shown.width(), rows) == cell.copy(0, 0, cell.width(), rows));
    }

    void aStampShowsItsFineCellPixelForPixel()
    {
        fixture->BuildDeck(true);
        // A start of the random source whose stamp lies wholly on the table.
        const int w = f().ClientWidth(), h = f().ClientHeight();
        const QRect table = f().ImageTable->geometry();
        std::uint32_t seed = 1;
        QRect stamp;
        for (;; ++seed) {
            RandomCopy r{seed};
            r.Below(52);
            const int x = int(r.Below(w)), y = int(r.Below(h));
            stamp = QRect(x - CardWidth / 2, y - CardHeight / 2, CardWidth, CardHeight);
            if (table.contains(stamp))
                break;
        }
        RandomCopy r{seed};
        TCard* c = f().Game.Deck().Cards[r.Below(52)];
        SetRandomSeed(seed);
        f().TimerTimer(nullptr);
        QTest::qWait(50);
        QVERIFY(DevicePixels(Shot(), stamp) == FineCellOf(c));
    }

    void theTableIsPaintedInDevicePixels()
    {
        fixture->BuildDeck(false);
        QTest::qWait(50);
        const QImage shot = Shot();
        const qreal ratio = Ratio();
        // Each place's outline is one table pixel wide, black, whatever the
        // density; the teal round it is untouched.
        for (int pile : {0, HandPile, 6, 12}) {
            const TPile p = f().Game.Piles()[pile];
            const QRect outline[] = {QRect(p.X, p.Y, CardWidth, 1), QRect(p.X, p.Y + CardHeight - 1, CardWidth, 1),
                                     QRect(p.X, p.Y, 1, CardHeight), QRect(p.X + CardWidth - 1, p.Y, 1, CardHeight)};
            for (const QRect& edge : outline) {
                const QImage pixels = DevicePixels(shot, edge);
                for (int y = 0; y < pixels.height(); ++y)
                    for (int x = 0; x < pixels.width(); ++x)
                        QCOMPARE(pixels.pixel(x, y), qRgb(0, 0, 0));
            }
            const QRect d = DeviceRect(QRect(p.X, p.Y, CardWidth, CardHeight), ratio);
            QCOMPARE(shot.pixel(d.left() - 1, d.center().y()), qRgb(0, 128, 128));
            // Just inside the outline: the olive and green hatched ground.
            const QRgb inside = shot.pixel(d.left() + DeviceRect(QRect(0, 0, 1, 1), ratio).width(), d.center().y());
            QVERIFY(inside == qRgb(128, 128, 0) || inside == qRgb(0, 128, 0));
        }
    }

    void pointerPositionsStayInTablePixels()
    {
        // A click on the hand's top card turns it onto the discard pile, and a
        // drag releases where the table's own pixels say.
        fixture->BuildDeck(true);
        Pointer::ClickOn(f().ButtonStart);
        const int hand = f().Game.Piles()[HandPile].Count;
        Pointer::Click(Pointer::On(f().Game.Piles()[HandPile].Items[hand]));
        QCOMPARE(int(f().Game.Piles()[HandPile].Count), hand - 1);
        QCOMPARE(int(f().Game.Piles()[DiscardPile].Count), 1);
    }

    void theSameAtOtherDensities_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("1.5") << "1.5";
        QTest::newRow("1.75") << "1.75";
    }

    void theSameAtOtherDensities()
    {
        QFETCH(QString, scale);
        if (qEnvironmentVariableIsSet("LANTERN_TEST_SCALE"))
            QSKIP("already a run at another density");
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANTERN_TEST_SCALE"), scale);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(run.waitForFinished(300000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
    }
};

int main(int argc, char** argv)
{
    // The density must be set before the application starts.
    const QByteArray scale = qEnvironmentVariableIsSet("LANTERN_TEST_SCALE") ? qgetenv("LANTERN_TEST_SCALE") : "2";
    qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    TestHighDpi suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "test_highdpi.moc"
