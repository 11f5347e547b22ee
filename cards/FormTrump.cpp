#include "cards/FormTrump.h"
#include "cards/CardBack.h"
#include "cards/SheetLayout.h"
#include "platform/Zoom.h"

#include <QImage>
#include <QtMath>

TFormTrump* FormTrump = nullptr;

static void LoadSheetResource()
{
    // The sheets are compiled into a static library: register them explicitly.
    Q_INIT_RESOURCE(cards);
}

// The sheet in device pixels for a screen of the given density at the zoom
// now: the sheet drawn at twice the size where the ratio is 2, else the
// nearer of the two sheets, scaled smoothly once here rather than at every
// paint.
static QImage FineSheet(qreal ratio, const QImage& plain)
{
    const bool fromFine = ratio >= 1.5;
    QImage sheet(fromFine ? QStringLiteral(":/cards@2x.bmp") : QStringLiteral(":/cards.bmp"));
    sheet = sheet.convertToFormat(QImage::Format_RGB32);
    const QSize size = DeviceRect(QRect(0, 0, SheetWidth, SheetHeight), ratio).size();
    if (sheet.size() != size)
        sheet = sheet.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sheet.setDevicePixelRatio(ratio);
    // Scaled to a density above 1 that no sheet was drawn for, the back's
    // fine lattice is drawn again in device pixels: faces and pictures
    // scale well, a lattice of single pixels does not.
    if (ratio > 1 && !qFuzzyCompare(ratio, FineSheetScale))
        DrawBackCell(sheet, plain);
    return sheet;
}

TFormTrump::TFormTrump() : ImageTrump(new TImage(this))
{
    LoadSheetResource();
    setObjectName(QStringLiteral("FormTrump"));
    SetCaption(QStringLiteral("FormTrump"));
    setGeometry(11, 610, 123, 150);
    ImageTrump->setObjectName(QStringLiteral("ImageTrump"));
    ImageTrump->setGeometry(0, 0, SheetWidth, SheetHeight);
    ShowSheet();
    Loaded();
    connect(TZoom::Notifier(), &TZoom::Changed, this, &TFormTrump::ShowSheet);
}

// The cards outlive the sheet at the end: the main window goes after it,
// and a zoom that changes as it goes must not send them to a sheet that is gone.
TFormTrump::~TFormTrump()
{
    if (FormTrump == this)
        FormTrump = nullptr;
}

void TFormTrump::ShowSheet()
{
    // The sheet is a 16-colour bitmap; cards copy from it as plain RGB.
    const QImage sheet = QImage(QStringLiteral(":/cards.bmp")).convertToFormat(QImage::Format_RGB32);
    const qreal ratio = ImageTrump->FineRatio();
    ImageTrump->SetPicture(sheet, qFuzzyCompare(ratio, 1) ? QImage() : FineSheet(ratio, sheet));
}
