// The component layer the game stands on: checked numbers, the drawing
// surface, picture controls and how the pointer reaches them.
#include "support/TestSupport.h"

#include "model/Checked.h"
#include "platform/Answer.h"
#include "platform/Application.h"
#include "platform/Boxes.h"
#include "platform/Changes.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <QDialog>
#include <QStyle>

#include <random>
#include <stdexcept>

// A form with two overlapping pictures on its surface and a bar along the bottom.
class TestForm : public TForm {
public:
    TestForm()
    {
        Bar = new TPanel(this);
        // The bar is held to the lower edge at its height of 40, so on the form of 300 by 300 it
        // covers rows 260 to 299.
        Bar->setProperty("Align", QStringLiteral("alBottom"));
        Bar->resize(300, 40);
        BarButton = new TButton(Bar);
        BarButton->setGeometry(0, 0, 300, 40);
        Loaded();
        resize(300, 300);
        Lower = picture(Qt::red, 20, 20);
        // Made second, so it lies in front. Lower covers 20 to 91 across and Upper 40 to 111, so
        // the point 50, 50 is in both, at 30, 30 of Lower and 10, 10 of Upper, while 25, 25 is in
        // Lower alone.
        Upper = picture(Qt::blue, 40, 40);
    }

    TImage* picture(QColor colour, int x, int y)
    {
        auto* img = new TImage();
        img->SetParent(this);
        // The size has to be set before Picture() is first used, because a picture keeps the size
        // it had at its first drawing.
        img->setGeometry(x, y, 72, 96);
        img->Picture().fill(colour);
        img->Show();
        img->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int px, int py) {
            // Coordinates are relative to the picture. The fourth field is empty for a single
            // press, which leaves two spaces in a row in the expected texts, as in "down upper 0
            // 10 10".
            Log << QString("down %1 %2 %3 %4 %5").arg(name(s)).arg(int(b)).arg(sh & ssDouble ? "dbl" : "").arg(px).arg(py);
        };
        img->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState, int px, int py) {
            Log << QString("up %1 %2 %3 %4").arg(name(s)).arg(int(b)).arg(px).arg(py);
        };
        img->OnMouseMove = [this](TObject* s, TShiftState, int px, int py) {
            Log << QString("move %1 %2 %3").arg(name(s)).arg(px).arg(py);
        };
        return img;
    }

    // The handlers call this when an event arrives, not when they are set, so it doesn't matter
    // that Lower and Upper are assigned after picture() returns.
    QString name(TObject* s) const { return s == Lower ? "lower" : s == Upper ? "upper" : "?"; }

    TPanel* Bar;
    TButton* BarButton;
    TImage* Lower;
    TImage* Upper;
    // Events in the order the handlers got them. A test that gives a picture a handler of its own
    // loses the matching lines here.
    QStringList Log;
};

// Runs each test on a fresh form. Pointer events go to the window instead of to a control, so that
// finding the picture under the pointer, and keeping hold of it while a button is down, are part
// of what is tested.
class TestPlatform : public QObject {
    Q_OBJECT

    std::unique_ptr<TestForm> form;
    // Null until the form has a native window, so it can be used after init has shown the form,
    // but not on a form that was merely constructed.
    QWindow* win() { return form->windowHandle(); }

private slots:
    // Qt Test calls this before each test function, and before each row of one that has data.
    // Waiting for exposure makes sure that the window is on screen before pointer events are sent
    // or pixels are read.
    void init()
    {
        form = std::make_unique<TestForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void checkedNumbers_data()
    {
        QTest::addColumn<int>("kind");
        // Qt Test wants a streamed value to have exactly the type of its column, hence the LL on
        // the numbers below.
        QTest::addColumn<long long>("value");
        QTest::addColumn<bool>("fits");
        // kinds: 0 card number, 1 pile number, 2 slot, 3 coordinate
        QTest::newRow("card 0") << 0 << 0LL << true;
        // The rows go in pairs around each upper limit, the last number that fits and the first
        // that doesn't: 51 and 52 for cards, 12 and 13 for piles, 24 and 25 for slots, 65535 and
        // 65536 for coordinates.
        QTest::newRow("card 51") << 0 << 51LL << true;
        QTest::newRow("card 52") << 0 << 52LL << false;
        QTest::newRow("card -1") << 0 << -1LL << false;
        QTest::newRow("pile 12") << 1 << 12LL << true;
        QTest::newRow("pile 13") << 1 << 13LL << false;
        QTest::newRow("slot 24") << 2 << 24LL << true;
        QTest::newRow("slot 25") << 2 << 25LL << false;
        QTest::newRow("coord 65535") << 3 << 65535LL << true;
        QTest::newRow("coord 65536") << 3 << 65536LL << false;
        QTest::newRow("coord -1") << 3 << -1LL << false;
    }
    void checkedNumbers()
    {
        QFETCH(int, kind);
        QFETCH(long long, value);
        QFETCH(bool, fits);
        // The number is built inside the lambda so that its exception is raised within the macro
        // that expects it. It is handed over as long long, so the check sees the value before any
        // narrowing.
        auto make = [&] {
            switch (kind) {
            case 0: return int(TCardNumber(value));
            case 1: return int(TPileNumber(value));
            case 2: return int(TSlot(value));
            default: return int(TCoord(value));
            }
        };
        if (fits)
            QCOMPARE(make(), int(value));
        else
            QVERIFY_THROWS_EXCEPTION(ERangeError, make());
    }

    void checkedIncrementAndOverflow()
    {
        TSlot s = 24;
        QVERIFY_THROWS_EXCEPTION(ERangeError, ++s);
        // The failed step must leave the old value: the range is checked before anything is
        // stored.
        QCOMPARE(int(s), 24);
        TSlot zero = 0;
        QVERIFY_THROWS_EXCEPTION(ERangeError, --zero);
        QCOMPARE(int(zero), 0);
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, CheckedAdd(INT_MAX, 1));
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, CheckedSub(INT_MIN, 1));
        // The product is 2 to the power of 32, whose lower 32 bits are all zero. A check that
        // looked for a change of sign would miss it.
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, CheckedMul(65536, 65536));
        QCOMPARE(CheckedAdd(-5, 3), -2);
    }

    void rectangleEdgesAreExclusiveAndHatchKeepsBackground()
    {
        TImage img;
        img.resize(40, 40);
        TCanvas& c = img.Canvas();
        c.Brush.Color = clTeal;
        c.Brush.Style = bsSolid;
        c.FillRect(c.ClipRect());
        c.Pen.Color = clBlack;
        // The solid olive has to come first: the hatch draws green lines and leaves what is
        // between them, so olive must already be there to show through. The black pen stays set
        // for both rectangles.
        c.Brush.Color = clOlive;
        c.Rectangle(10, 10, 30, 30);
        c.Brush.Color = clGreen;
        c.Brush.Style = bsDiagCross;
        c.Rectangle(10, 10, 30, 30);
        const QImage& p = img.Picture();
        auto rgb = [&](int x, int y) { return p.pixel(x, y) & 0xFFFFFF; };
        QCOMPARE(rgb(10, 10), clBlack);
        QCOMPARE(rgb(29, 29), clBlack);
        QCOMPARE(rgb(29, 15), clBlack);
        QCOMPARE(rgb(30, 15), clTeal);  // right edge exclusive
        QCOMPARE(rgb(15, 30), clTeal);  // bottom edge exclusive
        QCOMPARE(rgb(9, 9), clTeal);
        // Counts the inside, 11 to 28 both ways, without the black border. A blended pixel or a
        // patch of teal would land in other.
        int olive = 0, green = 0, other = 0;
        for (int y = 11; y < 29; ++y)
            for (int x = 11; x < 29; ++x) {
                QRgb v = rgb(x, y);
                (v == clOlive ? olive : v == clGreen ? green : other)++;
            }
        QVERIFY(olive > 0);
        QVERIFY(green > 0);
        QCOMPARE(other, 0);
    }

    void copyRectStretchesPlainPixels()
    {
        TImage src, dst;
        src.resize(2, 2);
        dst.resize(4, 4);
        QImage& s = src.Picture();
        s.setPixel(0, 0, qRgb(255, 0, 0));
        s.setPixel(1, 0, qRgb(0, 255, 0));
        s.setPixel(0, 1, qRgb(0, 0, 255));
        s.setPixel(1, 1, qRgb(9, 9, 9));
        // Each source pixel becomes a block of 2 by 2. The points read below include neighbours
        // across a block edge, such as 1, 1 and 2, 1, where smoothing would mix the colours.
        dst.Canvas().CopyRect(Rect(0, 0, 4, 4), src.Canvas(), Rect(0, 0, 2, 2));
        const QImage& d = dst.Picture();
        QCOMPARE(d.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(d.pixel(2, 1) & 0xFFFFFF, 0x00FF00u);
        QCOMPARE(d.pixel(1, 3) & 0xFFFFFF, 0x0000FFu);
        QCOMPARE(d.pixel(3, 3) & 0xFFFFFF, 0x090909u);
    }

    // The changed areas of a picture are merged once a frame by a sweep of
    // their own; Qt's region arithmetic is the reference, rectangle for
    // rectangle (the screen is sent these rectangles).
    void changedAreasUniteAsQtRegionsDo_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::newRow("none") << QList<QRect>{};
        QTest::newRow("one") << QList<QRect>{{10, 20, 72, 96}};
        QTest::newRow("empty ones add nothing") << QList<QRect>{{5, 5, 0, 9}, {10, 20, 72, 96}, {50, 50, 9, 0}};
        QTest::newRow("only empty ones") << QList<QRect>{{5, 5, 0, 9}, {50, 50, 9, 0}};
        QTest::newRow("the same twice") << QList<QRect>{{10, 20, 72, 96}, {10, 20, 72, 96}};
        QTest::newRow("one inside another") << QList<QRect>{{0, 0, 100, 100}, {10, 10, 5, 5}};
        QTest::newRow("overlapping") << QList<QRect>{{0, 0, 72, 96}, {30, 40, 72, 96}};
        QTest::newRow("touching side by side") << QList<QRect>{{0, 0, 72, 96}, {72, 0, 72, 96}};
        // The offset cuts the union into three bands: rows 0 to 9 with the left rectangle, 10 to
        // 95 with both as one of width 144, and 96 to 105 with the right one. Without the offset,
        // in the row before, a single rectangle is left.
        QTest::newRow("touching side by side, offset") << QList<QRect>{{0, 0, 72, 96}, {72, 10, 72, 96}};
        QTest::newRow("one above the other") << QList<QRect>{{0, 0, 72, 96}, {0, 96, 72, 96}};
        QTest::newRow("same columns with a gap") << QList<QRect>{{0, 0, 72, 96}, {0, 100, 72, 96}};
        QTest::newRow("apart") << QList<QRect>{{0, 0, 10, 10}, {50, 50, 10, 10}, {20, 5, 3, 3}};
        // Gives three bands again: the upright above, the full width in rows 40 to 59, and the
        // upright below.
        QTest::newRow("a cross") << QList<QRect>{{40, 0, 20, 100}, {0, 40, 100, 20}};
        QTest::newRow("beyond the picture's corner") << QList<QRect>{{-36, -48, 72, 96}, {-10, 600, 72, 96}};
        // The hole must stay open: rows 10 to 79 hold two separate rectangles, between one
        // full-width band above and one below, four in all.
        QTest::newRow("a ring of four") << QList<QRect>{{0, 0, 90, 10}, {80, 0, 10, 90}, {0, 80, 90, 10}, {0, 0, 10, 90}};
        // Attract stamps: card-sized rectangles at random over the client area.
        std::mt19937 random(11);
        // The seed is fixed, so a set that fails comes back under the same name on the next run.
        for (int set = 0; set < 40; ++set) {
            QList<QRect> rects;
            const int count = 1 + int(random() % 70);
            for (int i = 0; i < count; ++i) {
                // Every fourth set, 3, 7, 11 and so on, mixes sizes from 1 to 120, which gives
                // many more partial overlaps and thin bands than equal cards do.
                const int w = set % 4 == 3 ? 1 + int(random() % 120) : 72;
                const int h = set % 4 == 3 ? 1 + int(random() % 120) : 96;
                // Left runs from -36 to 907 and top from -48 to 633, so that a card can hang over
                // an edge by up to half its size.
                rects << QRect(int(random() % 944) - 36, int(random() % 682) - 48, w, h);
            }
            QTest::addRow("random set %d of %d", set, count) << rects;
        }
    }

    void changedAreasUniteAsQtRegionsDo()
    {
        QFETCH(QList<QRect>, rects);
        QRegion expected;
        for (const QRect& r : rects)
            expected += r;
        const QRegion sweep = UnionOf(std::vector<QRect>(rects.begin(), rects.end()));
        QCOMPARE(sweep, expected);
        QCOMPARE(sweep.rectCount(), expected.rectCount());
        // The same area can be cut into rectangles in several ways, so the lists are compared too,
        // in order.
        QCOMPARE(QList<QRect>(sweep.begin(), sweep.end()), QList<QRect>(expected.begin(), expected.end()));
        QCOMPARE(sweep.boundingRect(), expected.boundingRect());

        // Gathered a change at a time, however long the list grows.
        TChanges changes;
        QVERIFY(changes.IsEmpty());
        for (int round = 0; round < 5; ++round)
            for (const QRect& r : rects)
                changes.Add(r.translated(round, 0));
        QRegion rounds;
        // Shifting a union gives the same area as uniting the shifted rectangles, so the region
        // from above can be used again.
        for (int round = 0; round < 5; ++round)
            rounds += expected.translated(round, 0);
        // In the row with nothing but empty rectangles, five rounds of Add must still leave the
        // list empty.
        QCOMPARE(changes.IsEmpty(), rounds.isEmpty());
        QCOMPARE(changes.Take(), rounds);
        // Take hands over the gathered region and starts afresh, so a second call gets an empty
        // one.
        QVERIFY(changes.IsEmpty());
        QCOMPARE(changes.Take(), QRegion());
    }

    void pictureKeepsTheSizeOfItsFirstDrawing()
    {
        TImage img;
        img.resize(50, 60);
        // This first drawing fixes the picture at 50 by 60; the later resize changes the control
        // alone.
        img.Canvas().FillRect(img.Canvas().ClipRect());
        img.resize(500, 600);
        QCOMPARE(img.Canvas().ClipRect(), Rect(0, 0, 50, 60));
    }

    // Beyond a picture of the layout smaller than its control, the form
    // shows through; where the picture covers the control (the table's
    // picture does), the picture alone is painted.
    void beyondItsPictureAControlShowsWhatLiesBeneath()
    {
        const QRgb ground = form->palette().window().color().rgb() & 0xFFFFFF;
        auto* table = new TImage(form.get());
        table->setGeometry(150, 20, 72, 96);
        table->Picture().fill(Qt::green);
        // Behind the other pictures, and its place from column 150 on is clear of them, so the
        // grabbed pixels show either this picture or the form.
        table->lower();
        table->Show();
        table->resize(120, 150);  // its picture stays 72 by 96
        QImage shot = form->grab().toImage();
        // The control now covers 150 to 269 across and 20 to 169 down. This point is 50, 80 within
        // it, inside the picture; the next is 90, 120, beyond the picture but still in the
        // control.
        QCOMPARE(shot.pixel(200, 100) & 0xFFFFFF, 0x00FF00u);
        QCOMPARE(shot.pixel(240, 140) & 0xFFFFFF, ground);
        table->SetStretch(true);  // stretched, it covers its control
        shot = form->grab().toImage();
        QCOMPARE(shot.pixel(240, 140) & 0xFFFFFF, 0x00FF00u);
        // The last pixel of the control: the stretched picture must reach right into the corner.
        QCOMPARE(shot.pixel(269, 169) & 0xFFFFFF, 0x00FF00u);
        QCOMPARE(shot.pixel(275, 175) & 0xFFFFFF, ground);
    }

    void pressGoesToFrontmostVisibleEnabledPicture()
    {
        QPoint overlap(50, 50);
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, overlap);
        // A click logs a press and a release; the first line tells who got the press.
        QCOMPARE(form->Log.first(), QString("down upper 0  10 10"));

        form->Log.clear();
        form->Upper->SetEnabled(false);
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, overlap);
        QCOMPARE(form->Log.first(), QString("down lower 0  30 30"));

        form->Log.clear();
        // Enabled again before it is hidden, so that being hidden is the one reason left for
        // passing it over.
        form->Upper->SetEnabled(true);
        form->Upper->Hide();
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, overlap);
        QCOMPARE(form->Log.first(), QString("down lower 0  30 30"));

        form->Log.clear();
        form->Lower->BringToFront();
        // Upper is visible and enabled once more, so the stacking order alone sends this press to
        // Lower.
        form->Upper->Show();
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, overlap);
        QCOMPARE(form->Log.first(), QString("down lower 0  30 30"));
    }

    void broughtToFrontStaysBeneathTheBar()
    {
        // The card spans rows 230 to 325. The click at row 280 falls on card and bar alike, and
        // must reach the button and leave the card's log empty.
        form->Upper->setGeometry(10, 230, 72, 96);  // reaches into the bar at 260..299
        form->Upper->BringToFront();
        bool clicked = false;
        form->BarButton->OnClick = [&](TObject*) { clicked = true; };
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 280));
        QVERIFY(clicked);
        QVERIFY(form->Log.isEmpty());
        QImage shot = form->grab().toImage();
        QCOMPARE(shot.pixel(20, 250) & 0xFFFFFF, 0x0000FFu);   // the card above the bar
        QVERIFY((shot.pixel(20, 280) & 0xFFFFFF) != 0x0000FFu);  // hidden behind the bar
    }

    void movesAndReleaseFollowThePressedPicture()
    {
        QTest::mousePress(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseMove(win(), QPoint(200, 20));
        QTest::mouseRelease(win(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        // The release point lies outside the picture, 200 - 40 = 160 across and 20 - 40 = -20
        // down. Coordinates are neither clipped to the picture nor taken from whatever is under
        // the pointer.
        QCOMPARE(form->Log, QStringList({"down upper 0  10 10", "move upper 160 -20", "up upper 0 160 -20"}));
    }

    void releaseReachesAPictureDisabledDuringItsPress()
    {
        // This replaces the logging handler, so the log starts with the release. A picture that
        // disables itself while pressed must still hear the button go up, or whatever its press
        // began would never end.
        form->Upper->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { form->Upper->SetEnabled(false); };
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(form->Log, QStringList({"up upper 0 10 10"}));
    }

    void secondButtonGoesToThePressedPicture()
    {
        QTest::mousePress(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mousePress(win(), Qt::RightButton, Qt::NoModifier, QPoint(250, 250));
        QTest::mouseRelease(win(), Qt::RightButton, Qt::NoModifier, QPoint(250, 250));
        QTest::mouseRelease(win(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
        // The right press happens over bare form but goes to Upper, which the left button holds.
        // The pointer jumped there from 50, 50, so a move is reported first although the test
        // sends none. Buttons are logged as 0 for left and 1 for right.
        QCOMPARE(form->Log, QStringList({"down upper 0  10 10", "move upper 210 210", "down upper 1  210 210", "up upper 1 210 210",
                                         "up upper 0 210 210"}));
    }

    void pressWhileAnotherButtonIsHeldSkipsADisabledPicture()
    {
        // The right button keeps Qt's grab on the upper picture, which the
        // left release disables: the next left press must not reach it.
        int releases = 0;
        form->Upper->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int) {
            ++releases;
            if (b == mbLeft)
                form->Upper->SetEnabled(false);
        };
        QTest::mousePress(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mousePress(win(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mousePress(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(win(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        // The third press is missing altogether: it neither reaches the disabled Upper nor falls
        // through to Lower, which is enabled and lies beneath the same point.
        QCOMPARE(form->Log, QStringList({"down upper 0  10 10", "down upper 1  10 10"}));
        QCOMPARE(releases, 3);  // releases still reach it
    }

    void doubleClickFlagGoesToThePictureUnderThePointer()
    {
        // The first click hides the upper picture: the second press meets the lower one.
        form->Upper->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { form->Upper->Hide(); };
        QTest::mouseDClick(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // A double click is two presses and two releases. The first release hides Upper, so the
        // second press, with its flag, lands on Lower at 30, 30. That first release isn't logged,
        // as its handler was replaced.
        QCOMPARE(form->Log, QStringList({"down upper 0  10 10", "down lower 0 dbl 30 30", "up lower 0 30 30"}));
    }

    void transparentLeavesOutTheBottomLeftColour()
    {
        form->Upper->Picture().fill(Qt::white);
        // The bottom left pixel stays white, which makes white the colour left out. This pixel, at
        // 45, 45 on the form, has another colour and must still be painted.
        form->Upper->Picture().setPixel(5, 5, qRgb(0, 0, 128));
        form->Upper->SetTransparent(true);
        QImage shot = form->grab().toImage();
        QCOMPARE(shot.pixel(50, 50) & 0xFFFFFF, 0xFF0000u);  // the lower picture shows through
        QCOMPARE(shot.pixel(45, 45) & 0xFFFFFF, 0x000080u);
        form->Upper->SetTransparent(false);
        shot = form->grab().toImage();
        QCOMPARE(shot.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
    }

    void errorsInHandlersAreReportedAndTheLoopGoesOn()
    {
        // An error report is a modal box, which would hold up the test until somebody closed it,
        // so the closer has to exist before the first click.
        BoxCloser closer;
        int calls = 0;
        form->Upper->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
            ++calls;
            // Raises the range error at once, after the call was counted, so calls shows that the
            // handler was entered.
            TSlot s = 25;
            Q_UNUSED(s);
        };
        form->Lower->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
            ++calls;
            CheckedAdd(INT_MAX, 1);
        };
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // This point is in Lower alone. That its handler runs at all shows that events are still
        // delivered after the first error.
        QTest::mouseClick(win(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
        QCOMPARE(calls, 2);
        QCOMPARE(closer.Texts, QStringList({"Range check error", "Integer overflow"}));
        QCOMPARE(closer.Titles.first(), ApplicationTitle());
        QCOMPARE(ApplicationTitle(), QString("Test_platform"));
    }

    void messageBoxBreaksLinesAtCarriageReturns()
    {
        // Must be in place first, because ShowMessage doesn't return until its box is closed.
        BoxCloser closer;
        ShowMessage(QString::fromUtf8("\r\r　　おめでとう　　\r\r"));
        QCOMPARE(closer.Texts, QStringList({WinMessage}));
    }

    // Every box of the game is at least as wide as its whole title needs in
    // the title bar: the title in the title bar's font, bold as window
    // managers draw it, four title bar buttons (icon, minimize, maximize,
    // close) beside it and at least one more button's width of spacing. The
    // texts are short, so that the title decides.
    void boxesShowTheirWholeTitle_data()
    {
        QTest::addColumn<QString>("box");
        // The names serve both as row names and as the choice of box below, where "text" is the
        // case left for the final else. A new name needs its own branch before that.
        for (const char* box : {"message", "error report", "message or", "yes or no", "text"})
            QTest::newRow(box) << box;
    }
    void boxesShowTheirWholeTitle()
    {
        QFETCH(QString, box);
        int width = 0;
        QString title;
        // The calls below return only when their box is gone, so it has to be measured from within
        // its own event loop. The timer looks every 10 ms, waits until a box is visible, notes its
        // width and title, and then rejects it so that the test can go on.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            width = dialog->width();
            title = dialog->windowTitle();
            dialog->reject();
        });
        poll.start();
        if (box == "message")
            ShowMessage("x");
        else if (box == "error report")
            Guarded([] { throw std::range_error("x"); });
        else if (box == "message or")
            ShowMessageOr("x", "y");
        else if (box == "yes or no")
            AskYesNo("x");
        else
            AskText("x", 4);
        // Also fails if the timer never met a box, since title would then still be empty.
        QCOMPARE(title, ApplicationTitle());
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int buttons = 5 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int needed = QFontMetrics(font).horizontalAdvance(title) + buttons;
        QVERIFY2(width >= needed, qPrintable(QString("%1 wide, %2 needed").arg(width).arg(needed)));
    }

    // A handler that comes while an action keeps the window answering waits
    // for the action's end; if its form goes first, it never runs.
    void heldWorkGoesWithItsForm()
    {
        QStringList ran;
        Guarded([&] {
            // Due at once, so it fires while KeepAnswering lets events through, in the middle of
            // the outer Guarded. The inner Guarded then finds an action under way and puts its
            // work off.
            QTimer::singleShot(0, [&] { Guarded([&] { ran << "held"; }); });
            KeepAnswering(std::chrono::steady_clock::now());
            ran << "action";
        });
        form.reset();
        // Gives the held handler its chance to run; with the form gone, nothing may be added.
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList({"action"}));

        // While the form lives, the held handler runs after the action.
        form = std::make_unique<TestForm>();
        ran.clear();
        Guarded([&] {
            QTimer::singleShot(0, [&] { Guarded([&] { ran << "held"; }); });
            KeepAnswering(std::chrono::steady_clock::now());
            ran << "action";
        });
        // The held handler writes to ran, a local, so it has to run here, before the test returns.
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList({"action", "held"}));
    }

    void alignedControlsFollowTheFormSize()
    {
        form->resize(500, 400);
        QCOMPARE(form->Bar->geometry(), QRect(0, 360, 500, 40));
        // The drawing surface takes the whole client area and isn't shortened by the bar, which
        // lies over its lowest 40 rows.
        QCOMPARE(form->GraphicLayer()->geometry(), QRect(0, 0, 500, 400));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
