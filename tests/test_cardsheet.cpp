// Checks the committed card sheets (resources/cards.bmp and, drawn at twice
// the size for dense screens, resources/cards@2x.bmp) and icons (the window's
// resources/lantern.png and resources/icons/): the exact file format the game
// loads, the cell layout, the colours of the suits, the pip counts, and that
// the cardart tool reproduces every file byte for byte.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Sizes in the pixels of the 1x sheet; the 2x sheet has twice as many.
constexpr int kCellW = 72;
constexpr int kCellH = 96;
constexpr int kCardW = 71;  // the card is the top-left 71 x 95 of a cell
constexpr int kCardH = 95;

const char *sheetFile(int scale) { return scale == 1 ? "cards.bmp" : "cards@2x.bmp"; }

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

// True when the area looks the same after a half turn of the card (of
// width x height pixels) about its centre.
bool halfTurnSymmetric(const QImage &img, int ox, int oy, const QRect &area, int width, int height)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(ox + x, oy + y) != img.pixel(ox + width - 1 - x, oy + height - 1 - y))
                return false;
    return true;
}

QRect scaled(const QRect &r, int scale) { return QRect(r.topLeft() * scale, r.size() * scale); }

// The top-left corner index, rank and suit sign side by side, lies in the
// strip of 15 rows that a covered card shows in a tableau fan: left of a
// court picture's frame (column 12 on, row 7 on) and above it. The same
// corner, upside down, lies in the bottom-right.
const QRect kIndexLeft(1, 1, 11, 14);
const QRect kIndexTop(12, 1, 8, 6);
const QRect kIndexArea = kIndexLeft.united(kIndexTop);
constexpr int kFanStrip = 15;  // rows of a covered card that show in a fan

bool inIndex(const QPoint &p, int scale)
{
    return scaled(kIndexLeft, scale).contains(p) || scaled(kIndexTop, scale).contains(p);
}

// The 8-connected groups of non-white pixels inside a card's frame that lie
// wholly in its corner index.
std::vector<std::vector<QPoint>> indexShapes(const QImage &img, int ox, int oy, int scale)
{
    const QRect inside = scaled(QRect(1, 1, kCardW - 2, kCardH - 2), scale);
    std::vector<char> seen(std::size_t(inside.right() + 1) * std::size_t(inside.bottom() + 1), 0);
    auto idx = [&](const QPoint &p) { return std::size_t(p.y()) * std::size_t(inside.right() + 1) + std::size_t(p.x()); };
    auto ink = [&](const QPoint &p) { return inside.contains(p) && img.pixel(ox + p.x(), oy + p.y()) != kWhite; };
    std::vector<std::vector<QPoint>> shapes;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!ink({x, y}) || seen[idx({x, y})])
                continue;
            std::vector<QPoint> shape, stack{{x, y}};
            seen[idx({x, y})] = 1;
            bool within = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                shape.push_back(p);
                within = within && inIndex(p, scale);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (ink(q) && !seen[idx(q)]) {
                            seen[idx(q)] = 1;
                            stack.push_back(q);
                        }
                    }
                }
            }
            if (within)
                shapes.push_back(shape);
        }
    }
    return shapes;
}

// Adds the column "scale" with a row for each sheet.
void addScales()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

} // namespace

class TestCardSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bmpHeader_data() { addScales(); }
    void bmpHeader();
    void cellFrames_data() { addScales(); }
    void cellFrames();
    void plainCells_data() { addScales(); }
    void plainCells();
    void suitInk_data();
    void suitInk();
    void pipCounts_data();
    void pipCounts();
    void cornerIndexShowsInAFan_data();
    void cornerIndexShowsInAFan();
    void symmetry_data();
    void symmetry();
    void facesDistinct_data() { addScales(); }
    void facesDistinct();
    void fineSheetIsDrawnNotEnlarged();
    void icon();
    void smoothIcons_data();
    void smoothIcons();
    void scalableIcon();
    void regenerate_data();
    void regenerate();
    void regenerateOnAnOlderProcessor_data() { regenerate_data(); }
    void regenerateOnAnOlderProcessor();

private:
    QByteArray m_bytes[3];
    QImage m_sheet[3];
};

void TestCardSheet::initTestCase()
{
    for (int scale : {1, 2}) {
        m_bytes[scale] = readAll(resource(sheetFile(scale)));
        QVERIFY2(!m_bytes[scale].isEmpty(), qPrintable(resource(sheetFile(scale))));
        m_sheet[scale] = QImage(resource(sheetFile(scale)));
        QVERIFY(!m_sheet[scale].isNull());
        QCOMPARE(m_sheet[scale].size(), QSize(936, 480) * scale);
    }
}

void TestCardSheet::bmpHeader()
{
    QFETCH(int, scale);
    const QByteArray &b = m_bytes[scale];
    QVERIFY(b.size() >= 118);
    QCOMPARE(b.left(2), QByteArray("BM"));
    QCOMPARE(le32(b, 2), quint32(b.size()));  // file size
    QCOMPARE(le32(b, 14), 40u);               // BITMAPINFOHEADER
    QCOMPARE(qint32(le32(b, 18)), 936 * scale);  // width
    QCOMPARE(qint32(le32(b, 22)), 480 * scale);  // height, bottom-up
    QCOMPARE(le16(b, 26), quint16(1));        // planes
    QCOMPARE(le16(b, 28), quint16(4));        // bits per pixel
    QCOMPARE(le32(b, 30), 0u);                // BI_RGB, uncompressed
    const quint32 used = le32(b, 46);
    QVERIFY(used == 16 || used == 0);         // 0 also means all 16
    QCOMPARE(le32(b, 10), 54u + 16 * 4);      // pixels follow the palette
    // Rows of four-bit pixels padded to 4 bytes.
    QCOMPARE(quint32(b.size()), 54u + 64u + 468u * 480u * quint32(scale * scale));
    for (int i = 0; i < 16; ++i) {
        const int at = 54 + 4 * i;  // blue, green, red, reserved
        const QRgb rgb = qRgb(uchar(b[at + 2]), uchar(b[at + 1]), uchar(b[at]));
        QCOMPARE(rgb, kPalette[std::size_t(i)]);
    }
}

void TestCardSheet::cellFrames()
{
    // Every face and the back: a black frame one table pixel wide round the
    // 71 x 95 card, and white in the cell's last column and last row.
    QFETCH(int, scale);
    const QImage &sheet = m_sheet[scale];
    const int cellW = kCellW * scale, cellH = kCellH * scale, cardW = kCardW * scale, cardH = kCardH * scale;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 13; ++col) {
            if (row == 4 && col > 0)
                continue;
            const int ox = col * cellW, oy = row * cellH;
            const QString where = QStringLiteral("cell %1,%2").arg(col).arg(row);
            for (int i = 0; i < scale; ++i) {
                for (int x = i; x < cardW - i; ++x) {
                    QVERIFY2(sheet.pixel(ox + x, oy + i) == kBlack, qPrintable(where + " top"));
                    QVERIFY2(sheet.pixel(ox + x, oy + cardH - 1 - i) == kBlack, qPrintable(where + " bottom"));
                }
                for (int y = i; y < cardH - i; ++y) {
                    QVERIFY2(sheet.pixel(ox + i, oy + y) == kBlack, qPrintable(where + " left"));
                    QVERIFY2(sheet.pixel(ox + cardW - 1 - i, oy + y) == kBlack, qPrintable(where + " right"));
                }
            }
            for (int y = 0; y < cellH; ++y)
                for (int x = cardW; x < cellW; ++x)
                    QVERIFY2(sheet.pixel(ox + x, oy + y) == kWhite, qPrintable(where + " white column"));
            for (int x = 0; x < cellW; ++x)
                for (int y = cardH; y < cellH; ++y)
                    QVERIFY2(sheet.pixel(ox + x, oy + y) == kWhite, qPrintable(where + " white row"));
            // Nothing but the frame touches the frame's inner edge at the
            // corners, so the card reads as framed.
            QCOMPARE(sheet.pixel(ox + scale, oy + scale), kWhite);
        }
    }
}

void TestCardSheet::plainCells()
{
    QFETCH(int, scale);
    const QImage &sheet = m_sheet[scale];
    const int oy = 4 * kCellH * scale;
    const QRect cell(0, 0, kCellW * scale, kCellH * scale);
    QCOMPARE(coloursIn(sheet, kCellW * scale, oy, cell), QSet<QRgb>{kGreen});
    for (int col = 2; col < 13; ++col)
        QCOMPARE(coloursIn(sheet, col * kCellW * scale, oy, cell), QSet<QRgb>{kWhite});
    // The back is a pattern, not a plain fill.
    QVERIFY(coloursIn(sheet, 0, oy, scaled(QRect(7, 7, 57, 81), scale)).size() >= 2);
}

void TestCardSheet::suitInk_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("ink");
    for (int scale : {1, 2}) {
        QTest::addRow("clubs %dx", scale) << scale << 0 << kBlack;
        QTest::addRow("diamonds %dx", scale) << scale << 1 << kRed;
        QTest::addRow("hearts %dx", scale) << scale << 2 << kRed;
        QTest::addRow("spades %dx", scale) << scale << 3 << kBlack;
    }
}

void TestCardSheet::suitInk()
{
    // Ace to ten are printed in the suit's ink on white only; the court
    // cards' corner indexes too (their pictures are in many colours).
    QFETCH(int, scale);
    QFETCH(int, row);
    QFETCH(QRgb, ink);
    const QImage &sheet = m_sheet[scale];
    const QSet<QRgb> expected{ink, kWhite};
    for (int rank = 1; rank <= 13; ++rank) {
        const int ox = (rank - 1) * kCellW * scale, oy = row * kCellH * scale;
        const QString where = QStringLiteral("%1 of %2").arg(rank).arg(kSuitNames[row]);
        QSet<QRgb> colours;
        if (rank <= 10)
            colours = coloursIn(sheet, ox, oy, scaled(QRect(1, 1, kCardW - 2, kCardH - 2), scale));
        else
            colours = coloursIn(sheet, ox, oy, scaled(kIndexLeft, scale)) + coloursIn(sheet, ox, oy, scaled(kIndexTop, scale));
        QVERIFY2(colours == expected, qPrintable(where));
        if (rank > 10) {
            // The framed picture: black frame at columns 12 and 58, and many colours.
            QCOMPARE(sheet.pixel(ox + 12 * scale, oy + 47 * scale), kBlack);
            QCOMPARE(sheet.pixel(ox + 58 * scale, oy + 47 * scale), kBlack);
            QVERIFY2(coloursIn(sheet, ox, oy, scaled(QRect(13, 8, 45, 79), scale)).size() >= 5, qPrintable(where));
        }
    }
}

void TestCardSheet::pipCounts_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rank");
    for (int scale : {1, 2})
        for (int row = 0; row < 4; ++row)
            for (int rank = 1; rank <= 10; ++rank)
                QTest::addRow("%d of %s %dx", rank, kSuitNames[row], scale) << scale << row << rank;
}

void TestCardSheet::pipCounts()
{
    // Between the two corner indexes, a number card shows exactly as many
    // separate pips as its rank (the ace one large pip).
    QFETCH(int, scale);
    QFETCH(int, row);
    QFETCH(int, rank);
    const QImage &sheet = m_sheet[scale];
    const int ox = (rank - 1) * kCellW * scale, oy = row * kCellH * scale;
    QCOMPARE(countShapes(sheet, ox, oy, scaled(QRect(13, 7, 45, 81), scale)), rank);
}

void TestCardSheet::cornerIndexShowsInAFan_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("rank");
    for (int scale : {1, 2})
        for (int rank = 1; rank <= 13; ++rank)
            QTest::addRow("rank %d %dx", rank, scale) << scale << rank;
}

void TestCardSheet::cornerIndexShowsInAFan()
{
    // In a tableau fan a covered card shows only its top 15 rows: the rank
    // glyph and the whole suit sign must both lie there, each a shape of its
    // own, and the four suits of a rank must differ there in shape, not only
    // in ink, since the suit decides every move.
    QFETCH(int, scale);
    QFETCH(int, rank);
    const QImage &sheet = m_sheet[scale];
    const int glyphParts = rank == 10 ? 2 : 1;
    std::vector<QImage> shapesOfSuits;
    for (int row = 0; row < 4; ++row) {
        const int ox = (rank - 1) * kCellW * scale, oy = row * kCellH * scale;
        const auto shapes = indexShapes(sheet, ox, oy, scale);
        QVERIFY2(int(shapes.size()) == glyphParts + 1,
                 qPrintable(QStringLiteral("%1 shapes wholly in the corner of %2").arg(shapes.size()).arg(kSuitNames[row])));
        QImage ink(scaled(kIndexArea, scale).size(), QImage::Format_Mono);
        ink.fill(0);
        for (const auto &shape : shapes) {
            for (const QPoint &p : shape) {
                QVERIFY(p.y() < kFanStrip * scale);
                ink.setPixel(p - scaled(kIndexArea, scale).topLeft(), 1);
            }
        }
        shapesOfSuits.push_back(ink);
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            QVERIFY2(shapesOfSuits[std::size_t(a)] != shapesOfSuits[std::size_t(b)],
                     qPrintable(QStringLiteral("%1 and %2 look alike").arg(kSuitNames[a], kSuitNames[b])));
}

void TestCardSheet::symmetry_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("whole");
    for (int scale : {1, 2}) {
        for (int row = 0; row < 4; ++row) {
            for (int rank = 1; rank <= 13; ++rank) {
                // These layouts turn into themselves; the others have upright
                // pips in the middle row, so only their corners are compared.
                const bool whole = rank == 2 || rank == 4 || rank == 10 || rank >= 11;
                QTest::addRow("%d of %s %dx", rank, kSuitNames[row], scale) << scale << rank - 1 << row << whole;
            }
        }
        QTest::addRow("back %dx", scale) << scale << 0 << 4 << true;
    }
}

void TestCardSheet::symmetry()
{
    QFETCH(int, scale);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, whole);
    const QRect area = scaled(whole ? QRect(0, 0, kCardW, kCardH) : kIndexArea, scale);
    QVERIFY(halfTurnSymmetric(m_sheet[scale], col * kCellW * scale, row * kCellH * scale, area, kCardW * scale,
                              kCardH * scale));
}

void TestCardSheet::facesDistinct()
{
    QFETCH(int, scale);
    QSet<QByteArray> seen;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 13; ++col) {
            const QImage cell = m_sheet[scale]
                                    .copy(col * kCellW * scale, row * kCellH * scale, kCellW * scale, kCellH * scale)
                                    .convertToFormat(QImage::Format_RGB32);
            const QByteArray bytes(reinterpret_cast<const char *>(cell.constBits()), cell.sizeInBytes());
            QVERIFY2(!seen.contains(bytes), qPrintable(QStringLiteral("cell %1,%2 repeats").arg(col).arg(row)));
            seen.insert(bytes);
        }
    }
}

void TestCardSheet::fineSheetIsDrawnNotEnlarged()
{
    // Every face and the back of the 2x sheet differ from the 1x cell with
    // each pixel doubled, yet keep its layout: where the 1x cell has a
    // wide patch of ink, so has the 2x cell.
    const QImage doubled = m_sheet[1].scaled(m_sheet[2].size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    const QImage fine = m_sheet[2].convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < (row == 4 ? 1 : 13); ++col) {
            const QRect cell(col * kCellW * 2, row * kCellH * 2, kCellW * 2, kCellH * 2);
            const QString where = QStringLiteral("cell %1,%2").arg(col).arg(row);
            QVERIFY2(doubled.copy(cell) != fine.copy(cell), qPrintable(where + " is an enlargement"));
            int same = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    same += doubled.pixel(x, y) == fine.pixel(x, y);
            QVERIFY2(same >= cell.width() * cell.height() * 85 / 100, qPrintable(where + " left its layout"));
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

void TestCardSheet::smoothIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestCardSheet::smoothIcons()
{
    // The same face at every size menus and docks ask for: transparent
    // corners, a yellow disc, navy features, smooth edges and mirror
    // symmetry.
    QFETCH(int, size);
    const QString file = QStringLiteral("icons/%1x%1.png").arg(size);
    const QImage icon = QImage(resource(file.toLatin1().constData())).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), QSize(size, size));
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    const QRgb brow = icon.pixel(size / 2, size * 3 / 8);  // between the eyes
    QCOMPARE(qAlpha(brow), 255);
    QVERIFY(qRed(brow) > 200 && qGreen(brow) > 200 && qBlue(brow) < 80);
    int partial = 0, navy = 0, asymmetry = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = icon.pixel(x, y);
            partial += qAlpha(c) > 0 && qAlpha(c) < 255;
            navy += qAlpha(c) == 255 && qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) > 100;
            // Compared premultiplied: a clear pixel's colour does not count.
            const QRgb mine = qPremultiply(c), mirror = qPremultiply(icon.pixel(size - 1 - x, y));
            asymmetry = std::max({asymmetry, std::abs(qAlpha(mine) - qAlpha(mirror)), std::abs(qRed(mine) - qRed(mirror)),
                                  std::abs(qBlue(mine) - qBlue(mirror))});
        }
    }
    // Each pixel's coverage is averaged with its mirror's, so the halves
    // are the same to the last level.
    QVERIFY2(asymmetry == 0, qPrintable(QStringLiteral("halves differ by %1").arg(asymmetry)));
    QVERIFY2(partial >= size, "the disc's edge is smooth");
    QVERIFY2(navy >= size * size / 40, "the face is drawn in navy");
}

void TestCardSheet::scalableIcon()
{
    QFile file(resource("icons/scalable.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    QStringList fills;
    bool square = false;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == QLatin1String("svg"))
            square = svg.attributes().value(QLatin1String("viewBox")) == QLatin1String("0 0 32 32");
        if (svg.name() == QLatin1String("path")) {
            fills << svg.attributes().value(QLatin1String("fill")).toString();
            QVERIFY(svg.attributes().value(QLatin1String("d")).startsWith(QLatin1Char('M')));
        }
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QVERIFY(square);
    // Rim, disc, then the face's six parts: brows, eyes, nose and mouth.
    QCOMPARE(fills.size(), 8);
    QCOMPARE(fills.mid(0, 3), (QStringList{"#808000", "#ffff00", "#000080"}));
    QCOMPARE(fills.count(QStringLiteral("#000080")), 6);
}

void TestCardSheet::regenerate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("sheet") << QStringList{"sheet"} << "cards.bmp";
    QTest::newRow("sheet at 2x") << QStringList{"sheet", "2"} << "cards@2x.bmp";
    QTest::newRow("window icon") << QStringList{"icon"} << "lantern.png";
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        QTest::addRow("icon %d", size) << QStringList{"icon", QString::number(size)}
                                       << QStringLiteral("icons/%1x%1.png").arg(size);
    QTest::newRow("scalable icon") << QStringList{"icon", "svg"} << "icons/scalable.svg";
}

namespace {

// Runs cardart (through `runner` when given) and returns what it wrote.
QByteArray runCardArt(const QStringList &runner, const QStringList &arguments)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString out = dir.filePath(QStringLiteral("out"));
    QStringList command = runner + QStringList{QStringLiteral(CARDART_EXE)} + arguments + QStringList{out};
    QProcess tool;
    tool.start(command.takeFirst(), command);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(command.join(QLatin1Char(' '))), tool.readAllStandardError().constData());
        return {};
    }
    return readAll(out);
}

} // namespace

void TestCardSheet::regenerate()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QByteArray made = runCardArt({}, arguments);
    QVERIFY(!made.isEmpty());
    QVERIFY2(made == readAll(resource(file.toLatin1().constData())),
             "cardart output differs from the committed file; regenerate resources/");
}

void TestCardSheet::regenerateOnAnOlderProcessor()
{
    // The committed files must come out the same on every x86-64 machine,
    // not only on the one that drew them: the same cardart, run on an
    // emulated processor without AVX, takes other code paths in the
    // libraries beneath it and must still write the same bytes.
#ifdef LANTERN_SANITIZED
    QSKIP("the sanitizers' shadow memory does not map under user-mode emulation");
#endif
    const QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-x86_64"));
    if (qemu.isEmpty())
        QSKIP("qemu-x86_64 is not installed (Debian's qemu-user)");
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QByteArray made = runCardArt({qemu, QStringLiteral("-cpu"), QStringLiteral("Nehalem")}, arguments);
    QVERIFY(!made.isEmpty());
    QVERIFY2(made == readAll(resource(file.toLatin1().constData())),
             "cardart writes other bytes on an older processor");
}

QTEST_GUILESS_MAIN(TestCardSheet)
#include "test_cardsheet.moc"
