// Checks the committed card sheet (resources/cards.bmp) and window icon
// (resources/lantern.png): the exact file format the game loads, the cell
// layout, the colours of the suits, the pip counts, and that the cardart
// tool reproduces both files byte for byte.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kCellW = 72;
constexpr int kCellH = 96;
constexpr int kCardW = 71;  // the card is the top-left 71 x 95 of a cell
constexpr int kCardH = 95;

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kGreen = 0xff008000;
constexpr QRgb kRed = 0xffff0000;

// The sixteen colours, in the order they must appear in the BMP palette.
constexpr std::array<QRgb, 16> kPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

const char *const kSuitNames[] = {"clubs", "diamonds", "hearts", "spades"};

QString resource(const char *name)
{
    return QStringLiteral(LANTERN_SOURCE_DIR "/resources/") + QLatin1String(name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

quint32 le32(const QByteArray &b, int at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}

quint16 le16(const QByteArray &b, int at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// Number of 8-connected groups of non-white pixels in a rectangle of a cell.
int countShapes(const QImage &img, int ox, int oy, const QRect &area)
{
    std::vector<char> seen(std::size_t(area.width() * area.height()), 0);
    auto idx = [&](int x, int y) { return std::size_t((y - area.top()) * area.width() + (x - area.left())); };
    int shapes = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[idx(x, y)] || img.pixel(ox + x, oy + y) == kWhite)
                continue;
            ++shapes;
            std::vector<QPoint> stack{{x, y}};
            seen[idx(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!area.contains(q) || seen[idx(q.x(), q.y())] || img.pixel(ox + q.x(), oy + q.y()) == kWhite)
                            continue;
                        seen[idx(q.x(), q.y())] = 1;
                        stack.push_back(q);
                    }
                }
            }
        }
    }
    return shapes;
}

QSet<QRgb> coloursIn(const QImage &img, int ox, int oy, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(img.pixel(ox + x, oy + y));
    return colours;
}

// True when the area looks the same after a half turn of the card about its
// centre pixel (35, 47).
bool halfTurnSymmetric(const QImage &img, int ox, int oy, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(ox + x, oy + y) != img.pixel(ox + kCardW - 1 - x, oy + kCardH - 1 - y))
                return false;
    return true;
}

const QRect kIndexArea(1, 1, 11, 22);  // rank and suit sign in the top-left corner

} // namespace

class TestCardSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bmpHeader();
    void cellFrames();
    void plainCells();
    void suitInk_data();
    void suitInk();
    void pipCounts_data();
    void pipCounts();
    void symmetry_data();
    void symmetry();
    void facesDistinct();
    void icon();
    void regenerate_data();
    void regenerate();

private:
    QByteArray m_bytes;
    QImage m_sheet;
};

void TestCardSheet::initTestCase()
{
    m_bytes = readAll(resource("cards.bmp"));
    QVERIFY2(!m_bytes.isEmpty(), qPrintable(resource("cards.bmp")));
    m_sheet = QImage(resource("cards.bmp"));
    QVERIFY(!m_sheet.isNull());
    QCOMPARE(m_sheet.size(), QSize(936, 480));
}

void TestCardSheet::bmpHeader()
{
    const QByteArray &b = m_bytes;
    QVERIFY(b.size() >= 118);
    QCOMPARE(b.left(2), QByteArray("BM"));
    QCOMPARE(le32(b, 2), quint32(b.size()));  // file size
    QCOMPARE(le32(b, 14), 40u);               // BITMAPINFOHEADER
    QCOMPARE(qint32(le32(b, 18)), 936);       // width
    QCOMPARE(qint32(le32(b, 22)), 480);       // height, bottom-up
    QCOMPARE(le16(b, 26), quint16(1));        // planes
    QCOMPARE(le16(b, 28), quint16(4));        // bits per pixel
    QCOMPARE(le32(b, 30), 0u);                // BI_RGB, uncompressed
    const quint32 used = le32(b, 46);
    QVERIFY(used == 16 || used == 0);         // 0 also means all 16
    QCOMPARE(le32(b, 10), 54u + 16 * 4);      // pixels follow the palette
    // Rows of 936 four-bit pixels padded to 4 bytes.
    QCOMPARE(quint32(b.size()), 54u + 64u + 468u * 480u);
    for (int i = 0; i < 16; ++i) {
        const int at = 54 + 4 * i;  // blue, green, red, reserved
        const QRgb rgb = qRgb(uchar(b[at + 2]), uchar(b[at + 1]), uchar(b[at]));
        QCOMPARE(rgb, kPalette[std::size_t(i)]);
    }
}

void TestCardSheet::cellFrames()
{
    // Every face and the back: a one-pixel black frame round the 71 x 95
    // card, and white in the cell's last column and last row.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 13; ++col) {
            if (row == 4 && col > 0)
                continue;
            const int ox = col * kCellW, oy = row * kCellH;
            const QString where = QStringLiteral("cell %1,%2").arg(col).arg(row);
            for (int x = 0; x < kCardW; ++x) {
                QVERIFY2(m_sheet.pixel(ox + x, oy) == kBlack, qPrintable(where + " top"));
                QVERIFY2(m_sheet.pixel(ox + x, oy + kCardH - 1) == kBlack, qPrintable(where + " bottom"));
            }
            for (int y = 0; y < kCardH; ++y) {
                QVERIFY2(m_sheet.pixel(ox, oy + y) == kBlack, qPrintable(where + " left"));
                QVERIFY2(m_sheet.pixel(ox + kCardW - 1, oy + y) == kBlack, qPrintable(where + " right"));
            }
            for (int y = 0; y < kCellH; ++y)
                QVERIFY2(m_sheet.pixel(ox + kCellW - 1, oy + y) == kWhite, qPrintable(where + " white column"));
            for (int x = 0; x < kCellW; ++x)
                QVERIFY2(m_sheet.pixel(ox + x, oy + kCellH - 1) == kWhite, qPrintable(where + " white row"));
            // Nothing but the frame touches the frame's inner edge at the
            // corners, so the card reads as framed.
            QCOMPARE(m_sheet.pixel(ox + 1, oy + 1), kWhite);
        }
    }
}

void TestCardSheet::plainCells()
{
    const int oy = 4 * kCellH;
    QCOMPARE(coloursIn(m_sheet, kCellW, oy, QRect(0, 0, kCellW, kCellH)), QSet<QRgb>{kGreen});
    for (int col = 2; col < 13; ++col)
        QCOMPARE(coloursIn(m_sheet, col * kCellW, oy, QRect(0, 0, kCellW, kCellH)), QSet<QRgb>{kWhite});
    // The back is a pattern, not a plain fill.
    QVERIFY(coloursIn(m_sheet, 0, oy, QRect(7, 7, 57, 81)).size() >= 2);
}

void TestCardSheet::suitInk_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("ink");
    QTest::newRow("clubs") << 0 << kBlack;
    QTest::newRow("diamonds") << 1 << kRed;
    QTest::newRow("hearts") << 2 << kRed;
    QTest::newRow("spades") << 3 << kBlack;
}

void TestCardSheet::suitInk()
{
    // Ace to ten are printed in the suit's ink on white only; the court
    // cards' corner indexes too (their pictures are in many colours).
    QFETCH(int, row);
    QFETCH(QRgb, ink);
    const QSet<QRgb> expected{ink, kWhite};
    for (int rank = 1; rank <= 13; ++rank) {
        const int ox = (rank - 1) * kCellW, oy = row * kCellH;
        const QString where = QStringLiteral("%1 of %2").arg(rank).arg(kSuitNames[row]);
        const QRect inside = rank <= 10 ? QRect(1, 1, kCardW - 2, kCardH - 2) : kIndexArea;
        QVERIFY2(coloursIn(m_sheet, ox, oy, inside) == expected, qPrintable(where));
        if (rank > 10) {
            // The framed picture: black frame at columns 12 and 58, and many colours.
            QCOMPARE(m_sheet.pixel(ox + 12, oy + 47), kBlack);
            QCOMPARE(m_sheet.pixel(ox + 58, oy + 47), kBlack);
            QVERIFY2(coloursIn(m_sheet, ox, oy, QRect(13, 8, 45, 79)).size() >= 5, qPrintable(where));
        }
    }
}

void TestCardSheet::pipCounts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rank");
    for (int row = 0; row < 4; ++row)
        for (int rank = 1; rank <= 10; ++rank)
            QTest::addRow("%d of %s", rank, kSuitNames[row]) << row << rank;
}

void TestCardSheet::pipCounts()
{
    // Between the two corner indexes, a number card shows exactly as many
    // separate pips as its rank (the ace one large pip); the indexes hold
    // a rank glyph and a suit sign each.
    QFETCH(int, row);
    QFETCH(int, rank);
    const int ox = (rank - 1) * kCellW, oy = row * kCellH;
    QCOMPARE(countShapes(m_sheet, ox, oy, QRect(13, 1, 45, 93)), rank);
    const int glyphParts = rank == 10 ? 2 : 1;
    QCOMPARE(countShapes(m_sheet, ox, oy, kIndexArea), glyphParts + 1);
}

void TestCardSheet::symmetry_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("whole");
    for (int row = 0; row < 4; ++row) {
        for (int rank = 1; rank <= 13; ++rank) {
            // These layouts turn into themselves; the others have upright
            // pips in the middle row, so only their corners are compared.
            const bool whole = rank == 2 || rank == 4 || rank == 10 || rank >= 11;
            QTest::addRow("%d of %s", rank, kSuitNames[row]) << rank - 1 << row << whole;
        }
    }
    QTest::newRow("back") << 0 << 4 << true;
}

void TestCardSheet::symmetry()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, whole);
    const QRect area = whole ? QRect(0, 0, kCardW, kCardH) : kIndexArea;
    QVERIFY(halfTurnSymmetric(m_sheet, col * kCellW, row * kCellH, area));
}

void TestCardSheet::facesDistinct()
{
    QSet<QByteArray> seen;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 13; ++col) {
            const QImage cell = m_sheet.copy(col * kCellW, row * kCellH, kCellW, kCellH)
                                    .convertToFormat(QImage::Format_RGB32);
            const QByteArray bytes(reinterpret_cast<const char *>(cell.constBits()), cell.sizeInBytes());
            QVERIFY2(!seen.contains(bytes), qPrintable(QStringLiteral("cell %1,%2 repeats").arg(col).arg(row)));
            seen.insert(bytes);
        }
    }
}

void TestCardSheet::icon()
{
    const QImage icon(resource("lantern.png"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 17);
    QSet<QRgb> opaque;
    int navy = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = icon.pixel(x, y);
            const int alpha = qAlpha(c);
            QVERIFY(alpha == 0 || alpha == 255);
            if (alpha == 255) {
                opaque.insert(c);
                navy += c == 0xff000080;
            }
        }
    }
    QVERIFY(opaque.size() <= 16);
    for (QRgb c : opaque)
        QVERIFY(std::find(kPalette.begin(), kPalette.end(), c) != kPalette.end());
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    const QRgb centre = icon.pixel(16, 16);
    QCOMPARE(qAlpha(centre), 255);
    QVERIFY(qRed(centre) > 200 && qGreen(centre) > 200 && qBlue(centre) < 80);
    QVERIFY2(navy >= 40, "the face is drawn in navy");
}

void TestCardSheet::regenerate_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("file");
    QTest::newRow("sheet") << "sheet" << "cards.bmp";
    QTest::newRow("icon") << "icon" << "lantern.png";
}

void TestCardSheet::regenerate()
{
    QFETCH(QString, mode);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(file);
    QProcess tool;
    tool.start(QStringLiteral(CARDART_EXE), {mode, out});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray made = readAll(out);
    QVERIFY(!made.isEmpty());
    QVERIFY2(made == readAll(resource(file.toLatin1().constData())),
             "cardart output differs from the committed file; regenerate resources/");
}

QTEST_GUILESS_MAIN(TestCardSheet)
#include "test_cardsheet.moc"
