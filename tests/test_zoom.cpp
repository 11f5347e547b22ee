// The zoom: the whole window drawn larger or smaller as one picture, chosen
// from the table's menu and kept in the settings file, while the game sees
// the layout's own pixels at every zoom; and the window opening whole on a
// small screen.
#include "support/TableSuite.h"
#include "app/Settings.h"
#include "cards/CardBack.h"
#include "cards/SheetLayout.h"
#include "platform/Application.h"
#include "platform/Zoom.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A point of the layout, where it lies in the window's client area.
QPoint OnScreen(QPoint layout)
{
    return FormMain->ToScreen(QRect(layout, QSize(1, 1))).topLeft();
}

QImage Shot()
{
    return FormMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A zoom by its percent, or fitted to a window of the size given.
struct ZoomCase {
    int percent;
    QSize window;  // fitted only
};

void ApplyZoom(const ZoomCase& z)
{
    FormMain->SetZoom(z.percent);
    if (z.percent == TForm::ZoomToFit)
        FormMain->resize(z.window);
    QCoreApplication::processEvents();
}

// What the card handlers are told of the pointer, in the order told.
struct PointerSpy {
    QStringList Seen;
    explicit PointerSpy(TCard* c)
    {
        auto down = c->OnMouseDown, up = c->OnMouseUp;
        auto move = c->OnMouseMove;
        c->OnMouseDown = [this, down](TObject* s, TMouseButton b, TShiftState sh, int X, int Y) {
            Seen << QStringLiteral("down %1,%2").arg(X).arg(Y);
            down(s, b, sh, X, Y);
        };
        c->OnMouseMove = [this, move](TObject* s, TShiftState sh, int X, int Y) {
            Seen << QStringLiteral("move %1,%2").arg(X).arg(Y);
            move(s, sh, X, Y);
        };
        c->OnMouseUp = [this, up](TObject* s, TMouseButton b, TShiftState sh, int X, int Y) {
            Seen << QStringLiteral("up %1,%2").arg(X).arg(Y);
            up(s, b, sh, X, Y);
        };
    }
};

// Opens the table's menu, goes into "表示倍率" and chooses the entry given,
// noting the entries it offered and which was checked.
class ZoomMenuDriver : public QObject {
public:
    explicit ZoomMenuDriver(QString choose) : choose(std::move(choose))
    {
        connect(&timer, &QTimer::timeout, this, &ZoomMenuDriver::poll);
        timer.start(5);
    }
    QStringList Offered;
    QString Checked;
    bool Chosen = false;

private:
    void poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            if (a->text() == QStringLiteral("表示倍率") && a->menu() && !a->menu()->isVisible()) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Right);
                return;
            }
        }
        if (menu->actions().size() != 5) {
            return;
        }
        Offered.clear();
        QAction* pick = nullptr;
        for (QAction* a : menu->actions()) {
            Offered << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (a->isChecked())
                Checked = a->text();
            if (a->text() == choose)
                pick = a;
        }
        if (pick) {
            menu->setActiveAction(pick);
            QTest::keyClick(menu, Qt::Key_Return);
            Chosen = true;
        }
        timer.stop();
    }
    QString choose;
    QTimer timer;
};

QByteArray FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the game printed of its window: the screen's available area, the
// window's frame, whether it is fitted, its client size, whether maximized.
struct SeenWindow {
    QString Line;
    QRect Available, Frame;
    bool Fitted = false;
    QSize Client;
    bool Maximized = false;
};

struct GameRun {
    QList<SeenWindow> Seen;
    QString SettingsAfter;
};

// Starts the game on an offscreen screen of the size given, at a desktop
// scale, with the settings given; it chooses the zooms from the menu in
// turn, then closes. Offscreen windows have no frame: the frame is the room
// the game leaves for one.
GameRun RunGame(QSize screenSize, qreal desktopScale, const QString& settingsText, const QList<int>& zooms)
{
    GameRun run;
    QTemporaryDir dir;
    QFile screens(dir.filePath(QStringLiteral("screens.json")));
    if (!screens.open(QIODevice::WriteOnly))
        return run;
    screens.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(screenSize.width())
                      .arg(screenSize.height())
                      .toUtf8());
    screens.close();
    QDir().mkpath(dir.filePath(QStringLiteral("lantern")));
    QFile settings(dir.filePath(QStringLiteral("lantern/settings")));
    if (!settings.open(QIODevice::WriteOnly))
        return run;
    settings.write(settingsText.toUtf8());
    settings.close();
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(desktopScale));
    game.setProcessEnvironment(env);
    QStringList arguments{QStringLiteral("--open"), dir.path()};
    for (int z : zooms)
        arguments << QString::number(z);
    game.start(QCoreApplication::applicationFilePath(), arguments);
    if (!game.waitForFinished(30000) || game.exitCode() != 0)
        return run;
    for (const QString& line : QString::fromUtf8(game.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList v = line.split(QLatin1Char(' '));
        if (v.size() != 12)
            continue;
        SeenWindow seen;
        seen.Line = line;
        seen.Available = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        seen.Frame = QRect(v[4].toInt(), v[5].toInt(), v[6].toInt(), v[7].toInt());
        seen.Fitted = v[8] == QStringLiteral("fit");
        seen.Client = QSize(v[9].toInt(), v[10].toInt());
        seen.Maximized = v[11] == QStringLiteral("maximized");
        run.Seen << seen;
    }
    run.SettingsAfter = QString::fromUtf8(FileText(settings.fileName()));
    return run;
}

}  // namespace

class TestZoom : public TableSuite {
    Q_OBJECT

    void dealt()
    {
        fixture->BuildDeck(false);
        f().Game.StartGame(false);
    }

private slots:
    void init()
    {
        QFile::remove(Settings::Path());
        TableSuite::init();
    }
    void cleanup()
    {
        TableSuite::cleanup();
        QCOMPARE(TZoom::Scale(), 1.0);  // the main window takes its zoom with it
    }

    void oneHundredPercentAfterAnotherZoomIsTheSamePicture()
    {
        dealt();
        const QImage before = Shot();
        const QStringList table = TableState();
        f().SetZoom(150);
        QCOMPARE(f().size(), QSize(1416, 1023));
        f().SetZoom(100);
        QCOMPARE(f().size(), QSize(944, 682));
        QCOMPARE(TableState(), table);
        QCOMPARE(Shot(), before);
        QCOMPARE(f().ButtonStart->geometry(), QRect(18, 9, 100, 25));
        QCOMPARE(f().font().pointSizeF(), 9.0);
        QCOMPARE(f().MemoRule->font().pointSizeF(), 12.0);
    }

    void theWholeLayoutScalesAsOnePicture_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("125 %") << 125;
        QTest::newRow("150 %") << 150;
        QTest::newRow("200 %") << 200;
    }
    void theWholeLayoutScalesAsOnePicture()
    {
        QFETCH(int, percent);
        const qreal s = percent / 100.0;
        dealt();
        const QStringList table = TableState();
        f().SetZoom(percent);
        QCoreApplication::processEvents();
        QCOMPARE(f().size(), QSize(ScaledEdge(944, s), ScaledEdge(682, s)));
        QCOMPARE(f().minimumSize(), f().size());
        // The game sees its own pixels.
        QCOMPARE(f().ClientWidth(), 944);
        QCOMPARE(f().ClientHeight(), 682);
        QCOMPARE(f().ImageTable->Width(), 944);
        QCOMPARE(f().ImageTable->Height(), 641);
        QCOMPARE(TableState(), table);
        // The screen sees them scaled.
        QCOMPARE(f().ImageTable->geometry(), ScaledArea(QRect(0, 0, 944, 641), s));
        QCOMPARE(f().PanelMain->geometry(), ScaledArea(QRect(0, 641, 944, 41), s));
        QCOMPARE(f().ButtonStart->geometry(), ScaledArea(QRect(18, 9, 100, 25), s));
        QCOMPARE(f().ButtonRule->geometry(), ScaledArea(QRect(690, 9, 100, 25), s));
        QCOMPARE(f().PanelClose->geometry(), ScaledArea(QRect(837, 1, 106, 39), s));
        QCOMPARE(f().MemoRule->geometry(), ScaledArea(QRect(192, 52, 663, 465), s));
        QCOMPARE(f().font().pointSizeF(), 9 * s);
        QCOMPARE(f().ButtonStart->font().pointSizeF(), 9 * s);
        QCOMPARE(f().MemoRule->font().pointSizeF(), 12 * s);
        for (TCard* c : f().Game.Deck().Cards)
            QCOMPARE(c->geometry(), QRect(ScaledEdge(c->Left(), s), ScaledEdge(c->Top(), s), ScaledEdge(72, s),
                                          ScaledEdge(96, s)));
    }

    // Cards come from the sheet drawn for the scale: the fine sheet from
    // 150 % on, the plain one below, scaled smoothly once; each card's
    // screen pixels are its sheet cell's, one to one.
    void cardsAreDrawnFromTheSheetMadeForTheZoom_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("125 %") << 125 << ":/cards.bmp";
        QTest::newRow("150 %") << 150 << ":/cards@2x.bmp";
        QTest::newRow("200 %") << 200 << ":/cards@2x.bmp";
    }
    void cardsAreDrawnFromTheSheetMadeForTheZoom()
    {
        QFETCH(int, percent);
        QFETCH(QString, sheet);
        const qreal s = percent / 100.0;
        dealt();
        f().SetZoom(percent);
        QCoreApplication::processEvents();
        const QImage& fine = FormTrump->ImageTrump->FinePicture();
        QCOMPARE(fine.devicePixelRatio(), s);
        QImage expected = QImage(sheet).convertToFormat(QImage::Format_RGB32);
        expected = expected.scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        expected.setDevicePixelRatio(fine.devicePixelRatio());
        // The back is drawn again where no sheet was drawn for the density.
        QImage sheetFaces = fine.convertToFormat(QImage::Format_RGB32).copy();
        const QRect back = DeviceRect(QRect(72 * BackColumn, 96 * BackRow, 72, 96), s);
        for (QImage* sheetNow : {&sheetFaces, &expected})
            for (int y = back.top(); y <= back.bottom(); ++y)
                for (int x = back.left(); x <= back.right(); ++x)
                    sheetNow->setPixel(x, y, qRgb(0, 0, 0));
        QCOMPARE(sheetFaces, expected.copy());
        const QImage shot = Shot();
        int faces = 0;
        auto covered = [&](const TCard* c) {
            for (const TCard* d : f().Game.Deck().Cards)
                if (d->Visible() && d->ZOrder() > c->ZOrder() && d->geometry().intersects(c->geometry()))
                    return true;
            return false;
        };
        for (TCard* c : f().Game.Deck().Cards) {
            if (!c->Visible() || !ShowsFace(c->Tag()) || covered(c))
                continue;
            const Model::TIdentity face = IdentityOf(c);
            const QRect cell = DeviceRect(QRect(72 * (face.Rank - 1), 96 * face.Suit, 72, 96), s);
            const QRect onScreen = c->geometry();
            QCOMPARE(onScreen.size(), cell.size());
            QImage cellPixels = fine.copy(cell).convertToFormat(QImage::Format_RGB32);
            cellPixels.setDevicePixelRatio(1);
            // The bottom-left colour is see-through only in flight: a lying
            // card shows every pixel.
            QCOMPARE(shot.copy(onScreen), cellPixels);
            ++faces;
        }
        QVERIFY(faces > 0);
    }

    // The card back's lattice is even at every density: drawn at 100 %, it
    // is the sheet's back to the pixel; at 125 % and 150 % it holds only the
    // back's own colours, and repeats itself exactly every twenty layout
    // pixels across and down (every line as wide as the others); at 200 % it
    // is the sheet drawn for that density.
    void theCardBackIsEvenAtEveryDensity()
    {
        const QImage plain = QImage(QStringLiteral(":/cards.bmp")).convertToFormat(QImage::Format_RGB32);
        const QRect back(72 * BackColumn, 96 * BackRow, 72, 96);
        QImage drawn = plain.copy();
        DrawBackCell(drawn, plain);
        QCOMPARE(drawn.copy(back), plain.copy(back));
        QSet<QRgb> colours;
        for (int y = back.top(); y <= back.bottom(); ++y)
            for (int x = back.left(); x <= back.right(); ++x)
                colours.insert(plain.pixel(x, y));
        for (int percent : {125, 150}) {
            const qreal s = percent / 100.0;
            f().SetZoom(percent);
            const QImage fine = FormTrump->ImageTrump->FinePicture().convertToFormat(QImage::Format_RGB32);
            const QRect cell = DeviceRect(back, s);
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    QVERIFY2(colours.contains(fine.pixel(x, y)),
                             qPrintable(QStringLiteral("%1 %: a blend at %2,%3").arg(percent).arg(x).arg(y)));
            const int repeat = qRound(20 * s);
            const QRect field = DeviceRect(back.adjusted(7, 7, -8, -8), s);
            for (int y = field.top(); y <= field.bottom(); ++y)
                for (int x = field.left(); x <= field.right(); ++x) {
                    if (x + repeat <= field.right())
                        QVERIFY2(fine.pixel(x, y) == fine.pixel(x + repeat, y),
                                 qPrintable(QStringLiteral("%1 %: %2,%3 across").arg(percent).arg(x).arg(y)));
                    if (y + repeat <= field.bottom())
                        QVERIFY2(fine.pixel(x, y) == fine.pixel(x, y + repeat),
                                 qPrintable(QStringLiteral("%1 %: %2,%3 down").arg(percent).arg(x).arg(y)));
                }
        }
        f().SetZoom(200);
        const QImage fine = FormTrump->ImageTrump->FinePicture().convertToFormat(QImage::Format_RGB32);
        const QImage drawnFine = QImage(QStringLiteral(":/cards@2x.bmp")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(fine.copy(DeviceRect(back, 2)), drawnFine.copy(DeviceRect(back, 2)));
        f().SetZoom(100);
    }

    // The table's outlines are drawn again in device pixels, not scaled:
    // every pixel of the empty table at 200 % is teal or the outline's
    // colours, never a blend of them.
    void theTableIsDrawnAgainAtTheNewZoom()
    {
        dealt();
        f().SetZoom(200);
        QCoreApplication::processEvents();
        for (TCard* c : f().Game.Deck().Cards)
            c->Hide();
        QCoreApplication::processEvents();
        const QImage shot = Shot().copy(f().ImageTable->geometry());
        const QImage once = f().ImageTable->Picture().copy();
        QSet<QRgb> colours, expected;
        for (int y = 0; y < once.height(); ++y)
            for (int x = 0; x < once.width(); ++x)
                expected.insert(once.pixel(x, y));
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(expected.contains(colours), "a colour the table never has: scaled, not drawn again");
        QCOMPARE(shot.pixel(0, 0), qRgb(0, 128, 128));
    }

    // A drag lands as it does at 100 %: the card handlers are told the same
    // positions, and the same move is made.
    void aDragLandsAsAtOneHundredPercent()
    {
        const QList<ZoomCase> cases = {{100, {}}, {150, {}}, {200, {}}, {TForm::ZoomToFit, QSize(1500, 1000)}};
        QStringList seenAt100, positionAt100;
        for (const ZoomCase& z : cases) {
            fixture.reset();
            fixture = std::make_unique<MainWindowFixture>();
            dealt();
            ApplyZoom(z);
            if (z.percent == TForm::ZoomToFit) {
                QVERIFY(TZoom::Scale() > 1.4 && TZoom::Scale() < 1.5);
                QVERIFY(f().Origin().x() > 0);
            }
            Arrange(QStringLiteral("7: #C2 H9; 8: #D3 S10"));
            TCard* nine = f().Game.Deck().Cards[CardNumberOf(QStringLiteral("H9"))];
            PointerSpy spy(nine);
            const QPoint grab(nine->Left() + 7, nine->Top() + 11);
            const QPoint place = NextPlace(8);
            Pointer::Press(OnScreen(grab));
            Pointer::Move(OnScreen(grab + QPoint(13, 29)));
            Pointer::Move(OnScreen(place + QPoint(7, 11 - 10)));
            const QPoint carried(nine->Left(), nine->Top());
            Pointer::Release(OnScreen(place + QPoint(7, 11 - 10)));
            const QString label = QStringLiteral("zoom %1").arg(z.percent);
            spy.Seen << QStringLiteral("carried to %1,%2").arg(carried.x()).arg(carried.y());
            if (z.percent == 100) {
                seenAt100 = spy.Seen;
                positionAt100 = QStringList{CurrentPosition()};
                QVERIFY2(CurrentPosition().contains(QStringLiteral("S10 H9")), qPrintable(CurrentPosition()));
                continue;
            }
            QVERIFY2(spy.Seen == seenAt100, qPrintable(label + ": " + spy.Seen.join(QStringLiteral("; "))));
            QCOMPARE(QStringList{CurrentPosition()}, positionAt100);
        }
    }

    // Fitted, the layout is as large as the window allows with its shape
    // kept, centred on the teal; the window may not be made smaller than
    // half the layout.
    void fittedTheLayoutFillsTheWindowAlongOneSide_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1600, 900);
        QTest::newRow("tall") << QSize(1000, 1000);
    }
    void fittedTheLayoutFillsTheWindowAlongOneSide()
    {
        QFETCH(QSize, window);
        dealt();
        f().SetZoom(TForm::ZoomToFit);
        QCOMPARE(f().minimumSize(), QSize(472, 341));
        f().resize(window);
        QCoreApplication::processEvents();
        const qreal s = qMin(window.width() / 944.0, window.height() / 682.0);
        QCOMPARE(TZoom::Scale(), s);
        const QSize shown(ScaledEdge(944, s), ScaledEdge(682, s));
        QVERIFY(shown.width() == window.width() || shown.height() == window.height());
        // Centred across, along the bottom edge, where the button bar lies.
        const QPoint origin((window.width() - shown.width()) / 2, window.height() - shown.height());
        QCOMPARE(f().Origin(), origin);
        QCOMPARE(f().ClientWidth(), 944);
        QCOMPARE(f().ClientHeight(), 682);
        QCOMPARE(f().ImageTable->geometry().topLeft(), origin);
        QCOMPARE(f().PanelMain->geometry().bottom(), origin.y() + shown.height() - 1);
        const QImage shot = Shot();
        if (origin.x() > 0) {
            QCOMPARE(shot.pixel(origin.x() - 1, 10), qRgb(0, 128, 128));
            QCOMPARE(shot.pixel(origin.x() + shown.width(), 10), qRgb(0, 128, 128));
        } else {
            QCOMPARE(shot.pixel(10, origin.y() - 1), qRgb(0, 128, 128));
        }
        // The game still lays its cards in its own pixels.
        for (TCard* c : f().Game.Deck().Cards)
            if (c->Visible())
                QCOMPARE(c->geometry().topLeft(),
                         origin + QPoint(ScaledEdge(c->Left(), s), ScaledEdge(c->Top(), s)));
    }

    // Fitted to a window smaller than the layout, the table is the 100 %
    // picture made smaller: its empty piles' placeholders, their outlines and
    // hatching, and the cards, each where it lies at 100 %, scaled. Compared
    // with the 100 % grab scaled down smoothly, in blocks of 8 x 8 screen
    // pixels: a block may differ by at most 40 of 255 in any colour (a hatch
    // or an edge a pixel off moves a block by less than 20; a placeholder or
    // a card out of place or garbled, by 60 or more).
    void fittedBelowTheLayoutTheTableIsTheOneHundredPercentPictureScaledDown_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("600 x 400") << QSize(600, 400);
        QTest::newRow("the least, half the layout") << QSize(472, 341);
    }
    void fittedBelowTheLayoutTheTableIsTheOneHundredPercentPictureScaledDown()
    {
        QFETCH(QSize, window);
        dealt();
        // Empty goal piles, the discard pile and most tableau piles, and face
        // cards of every kind.
        Arrange(QStringLiteral("4: #CK #D5 HQ; 7: #C2 H9; 8: #D3 S10 HJ; 12: SK"));
        QCoreApplication::processEvents();
        const QRect table(0, 0, f().ImageTable->Width(), f().ImageTable->Height());
        const QImage atOneHundred = Shot().copy(table);
        f().SetZoom(TForm::ZoomToFit);
        f().resize(window);
        QCoreApplication::processEvents();
        // A repaint shows the same.
        f().ImageTable->update();
        QCoreApplication::processEvents();
        const qreal s = TZoom::Scale();
        QVERIFY(s < 1);
        const QRect shown = f().ToScreen(table);
        const QImage fitted = Shot().copy(shown);
        const QImage expected =
            atOneHundred.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        constexpr int block = 8, most = 40;
        for (int y = 0; y + block <= fitted.height(); y += block)
            for (int x = 0; x + block <= fitted.width(); x += block) {
                int sums[2][3] = {};
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx)
                        for (int i = 0; i < 2; ++i) {
                            const QRgb c = (i == 0 ? fitted : expected).pixel(x + dx, y + dy);
                            sums[i][0] += qRed(c);
                            sums[i][1] += qGreen(c);
                            sums[i][2] += qBlue(c);
                        }
                for (int k = 0; k < 3; ++k) {
                    const int difference = qAbs(sums[0][k] - sums[1][k]) / (block * block);
                    QVERIFY2(difference <= most, qPrintable(QStringLiteral("block at %1,%2 of the table (screen), "
                                                                          "colour %3 differs by %4")
                                                                .arg(x)
                                                                .arg(y)
                                                                .arg(k)
                                                                .arg(difference)));
                }
            }
    }

    void theMenuOffersTheZoomsInAndBetweenGames()
    {
        for (bool playing : {false, true}) {
            if (playing)
                dealt();
            ZoomMenuDriver driver(QStringLiteral("150 %"));
            f().ImageTableContextPopup(nullptr, 100, 100);
            QVERIFY(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
            QCOMPARE(driver.Offered, (QStringList{QStringLiteral("100 %"), QStringLiteral("125 %"),
                                                  QStringLiteral("150 %"), QStringLiteral("200 %"),
                                                  QStringLiteral("ウィンドウに合わせる")}));
            QCOMPARE(driver.Checked, QStringLiteral("100 %"));
            QVERIFY(driver.Chosen);
            // The offscreen platform's screen, 800 x 600, is too small for
            // 150 %: the window is fitted, the choice kept for a larger one.
            QCOMPARE(f().Zoom(), int(TForm::ZoomToFit));
            QVERIFY(TZoom::Scale() < 1);
            QCOMPARE(FileText(Settings::Path()), QByteArray("zoom=150\n"));
            QCOMPARE(TFormMain::KeptZoom(), 150);
            f().SetZoom(100);
        }
    }

    // The settings file keeps the choice; a file that is not settings is
    // put aside and the game starts at 100 %.
    void aDamagedSettingsFileIsPutAsideAndTheZoomIsOneHundred_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("putAside");
        QTest::newRow("kept") << QByteArray("zoom=200\n") << 200 << false;
        QTest::newRow("fitted") << QByteArray("zoom=fit\n") << int(TForm::ZoomToFit) << false;
        QTest::newRow("a zoom not offered") << QByteArray("zoom=137\n") << 100 << false;
        QTest::newRow("not settings") << QByteArray("\x89PNG\r\n\x1a\n\0\0") << 100 << true;
        QTest::newRow("a line cut short") << QByteArray("zoom=150\nzo") << 100 << true;
        QTest::newRow("empty") << QByteArray() << 100 << false;
    }
    void aDamagedSettingsFileIsPutAsideAndTheZoomIsOneHundred()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, zoom);
        QFETCH(bool, putAside);
        const QString path = Settings::Path();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir folder(QFileInfo(path).absolutePath());
        for (const QString& old : folder.entryList({QStringLiteral("settings.broken-*")}))
            folder.remove(old);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QCOMPARE(TFormMain::KeptZoom(), zoom);
        const QStringList aside = folder.entryList({QStringLiteral("settings.broken-*")});
        QCOMPARE(aside.size(), putAside ? 1 : 0);
        if (putAside) {
            QCOMPARE(FileText(folder.filePath(aside.front())), text);
            QVERIFY(!QFile::exists(path));
            // Choosing a zoom writes a new file, the old one left aside.
            f().ChooseZoom(125);
            QCOMPARE(FileText(path), QByteArray("zoom=125\n"));
            f().SetZoom(100);
        } else {
            QCOMPARE(FileText(path), text);  // reading writes nothing
        }
    }

    // Other settings a later version may keep stay as they are.
    void choosingAZoomKeepsTheOtherSettings()
    {
        QDir().mkpath(QFileInfo(Settings::Path()).absolutePath());
        {
            QFile file(Settings::Path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("sound=off\nzoom=125\n");
        }
        f().ChooseZoom(TForm::ZoomToFit);
        QCOMPARE(FileText(Settings::Path()), QByteArray("sound=off\nzoom=fit\n"));
        QCOMPARE(Settings::Read(QStringLiteral("sound")), QStringLiteral("off"));
        f().SetZoom(100);
    }

    // On a 1366 x 768 screen at a desktop scale of 1.25, the game opens
    // whole, title bar included, as large as fits, fitted.
    void theWindowOpensWholeOnASmallScreen_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("100 %") << "zoom=100\n" << true;
        QTest::newRow("200 %") << "zoom=200\n" << true;
        QTest::newRow("fitted") << "zoom=fit\n" << true;
    }
    void theWindowOpensWholeOnASmallScreen()
    {
        QFETCH(QString, kept);
        QFETCH(bool, fitted);
        const GameRun run = RunGame(QSize(1366, 768), 1.25, kept, {});
        QCOMPARE(run.Seen.size(), 1);
        const SeenWindow& seen = run.Seen.front();
        QCOMPARE(seen.Available.size(), QSize(1093, 614));
        QVERIFY2(seen.Available.contains(seen.Frame), qPrintable(seen.Line));
        // The client area lies below a title bar's room.
        QVERIFY2(seen.Frame.top() + 30 <= seen.Available.bottom(), qPrintable(seen.Line));
        QCOMPARE(seen.Fitted, fitted);
        // The kept choice is not overwritten by what the small screen forced;
        // a fitted window the player chose keeps its size beside it.
        if (kept == QStringLiteral("zoom=fit\n"))
            QVERIFY2(run.SettingsAfter.endsWith(kept) && run.SettingsAfter.contains(QStringLiteral("width=")),
                     qPrintable(run.SettingsAfter));
        else
            QCOMPARE(run.SettingsAfter, kept);
    }

    // Every zoom chosen from the menu keeps the window's frame wholly on the
    // screen's available area: moved where it fits, fitted as large as fits
    // where it does not; the player's choice is kept for a larger screen.
    void everyZoomFromTheMenuKeepsTheWindowWholeOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("desktopScale");
        QTest::addColumn<QString>("kept");
        QTest::newRow("1600 x 1000") << QSize(1600, 1000) << 1.0 << "zoom=100\n";
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << 1.0 << "zoom=125\n";
        QTest::newRow("1366 x 768 at 1.25, opened fitted") << QSize(1366, 768) << 1.25 << "zoom=fit\n";
    }
    void everyZoomFromTheMenuKeepsTheWindowWholeOnTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, desktopScale);
        QFETCH(QString, kept);
        const QList<int> zooms = {100, 150, 125, 200, TForm::ZoomToFit, 100, 200};
        const GameRun run = RunGame(screen, desktopScale, kept, zooms);
        QCOMPARE(run.Seen.size(), zooms.size() + 1);
        const QSize room = run.Seen.front().Available.size().shrunkBy(QMargins(4, 32, 4, 4));
        for (int i = 1; i < run.Seen.size(); ++i) {
            const SeenWindow& seen = run.Seen[i];
            const int chosen = zooms[i - 1];
            const QString label = QStringLiteral("zoom %1: %2").arg(chosen).arg(seen.Line);
            QVERIFY2(seen.Available.contains(seen.Frame), qPrintable(label));
            const qreal s = chosen / 100.0;
            const bool fits = chosen != TForm::ZoomToFit && ScaledEdge(944, s) <= room.width() &&
                              ScaledEdge(682, s) <= room.height();
            // A zoom that fits is shown as chosen, at its size; one that does
            // not is fitted.
            QCOMPARE(seen.Fitted, !fits);
            if (fits)
                QCOMPARE(seen.Client, QSize(ScaledEdge(944, s), ScaledEdge(682, s)));
        }
        QCOMPARE(run.SettingsAfter, QStringLiteral("zoom=200\n"));
    }

    // Fitted, the window opens at the size it was left at, maximized where
    // it was; a kept size larger than the screen is made to fit.
    void aFittedWindowOpensAsItWasLeft_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("1200 x 900") << "height=900\nmaximized=no\nwidth=1200\nzoom=fit\n" << QSize(1200, 900) << false;
        QTest::newRow("maximized") << "height=700\nmaximized=yes\nwidth=1000\nzoom=fit\n" << QSize() << true;
        QTest::newRow("no size kept") << "zoom=fit\n" << QSize(944, 682) << false;
        QTest::newRow("larger than the screen")
            << "height=3000\nmaximized=no\nwidth=4000\nzoom=fit\n" << QSize() << false;
        QTest::newRow("a size that is none") << "height=0\nmaximized=no\nwidth=-5\nzoom=fit\n" << QSize(944, 682)
                                             << false;
    }
    void aFittedWindowOpensAsItWasLeft()
    {
        QFETCH(QString, kept);
        QFETCH(QSize, client);
        QFETCH(bool, maximized);
        const GameRun run = RunGame(QSize(1920, 1080), 1, kept, {});
        QCOMPARE(run.Seen.size(), 1);
        const SeenWindow& seen = run.Seen.front();
        QVERIFY(seen.Fitted);
        QCOMPARE(seen.Maximized, maximized);
        QVERIFY2(seen.Available.contains(seen.Frame), qPrintable(seen.Line));
        if (client.isValid())
            QCOMPARE(seen.Client, client);
        else  // as large as the screen allows, frame included
            QVERIFY2(seen.Frame.width() >= seen.Available.width() - 8 && seen.Frame.height() >= seen.Available.height() - 36,
                     qPrintable(seen.Line));
        // Closed, the window's size and state are kept as it was left.
        if (client == QSize(1200, 900) || maximized)
            QCOMPARE(run.SettingsAfter, kept);
    }

    // Fitted, the window's size and whether it is maximized are kept beside
    // the zoom; a zoom of its own size keeps none.
    void closingAFittedWindowKeepsItsSize()
    {
        f().ChooseZoom(TForm::ZoomToFit);
        f().resize(700, 500);
        f().KeepWindow();
        QCOMPARE(FileText(Settings::Path()), QByteArray("height=500\nmaximized=no\nwidth=700\nzoom=fit\n"));
        f().ChooseZoom(100);
        QFile::remove(Settings::Path());
        f().ChooseZoom(150);
        f().KeepWindow();
        QCOMPARE(FileText(Settings::Path()), QByteArray("zoom=150\n"));
        f().SetZoom(100);
    }

    // Maximized, fitted, the button bar spans the whole window's width; the
    // layout lies along the window's bottom edge, centred across.
    void fittedTheButtonBarSpansTheWindow()
    {
        dealt();
        f().SetZoom(TForm::ZoomToFit);
        f().resize(1600, 900);
        QCoreApplication::processEvents();
        QVERIFY(f().Origin().x() > 0);
        QCOMPARE(f().PanelMain->geometry().left(), 0);
        QCOMPARE(f().PanelMain->geometry().right(), 1599);
        QCOMPARE(f().PanelMain->geometry().bottom(), 899);
        // The buttons stay where the layout has them.
        const qreal s = TZoom::Scale();
        QCOMPARE(f().ButtonStart->mapTo(&f(), QPoint()), f().ToScreen(QRect(18, 641 + 9, 1, 1)).topLeft());
        QCOMPARE(f().PanelClose->mapTo(&f(), QPoint()).x(), f().Origin().x() + ScaledEdge(837, s));
        const QImage shot = Shot();
        QCOMPARE(shot.pixel(3, 900 - 20), shot.pixel(f().Origin().x() + 3, 900 - 20));
        QCOMPARE(shot.pixel(1596, 900 - 20), shot.pixel(3, 900 - 20));
        // Back at a zoom, the bar is the layout's.
        f().SetZoom(125);
        QCoreApplication::processEvents();
        QCOMPARE(f().PanelMain->geometry(), ScaledArea(QRect(0, 641, 944, 41), 1.25));
        QCOMPARE(f().ButtonStart->geometry(), ScaledArea(QRect(18, 9, 100, 25), 1.25));
    }
};

// Run with "--open FOLDER [ZOOM...]", this program starts the game as its
// main program does and prints, once the window is shown and again after
// each zoom chosen from the menu: the screen's available area, the window's
// place with its frame, whether it is fitted, its client size and whether
// it is maximized. Then it closes the window.
static void PrintWindow()
{
    const QRect a = FormMain->screen()->availableGeometry();
    // Offscreen windows have no frame: the game places the client area where
    // it would put the frame, and leaves the room it assumed for one.
    QRect f = FormMain->frameGeometry();
    if (f == FormMain->geometry() && !FormMain->isMaximized())
        f = QRect(f.topLeft(), f.size().grownBy(QMargins(4, 32, 4, 4)));
    std::printf("%d %d %d %d %d %d %d %d %s %d %d %s\n", a.x(), a.y(), a.width(), a.height(), f.x(), f.y(), f.width(),
                f.height(), FormMain->Zoom() == TForm::ZoomToFit ? "fit" : "fixed", FormMain->width(),
                FormMain->height(), FormMain->isMaximized() ? "maximized" : "normal");
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--open") {
        qputenv("XDG_CONFIG_HOME", argv[2]);
        QList<int> zooms;
        for (int i = 3; i < argc; ++i)
            zooms << QByteArray(argv[i]).toInt();
        TApplication app(argc, argv);
        Application->Initialize();
        Application->CreateForm(FormMain);
        Application->CreateForm(FormTrump);
        FormMain->OpenAsKept();
        QTimer::singleShot(300, [zooms] {
            PrintWindow();
            for (int z : zooms) {
                FormMain->ChooseZoom(z);
                QCoreApplication::processEvents();
                PrintWindow();
            }
            FormMain->Close();
        });
        return Application->Run();
    }
    QApplication app(argc, argv);
    TestZoom test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_zoom.moc"
