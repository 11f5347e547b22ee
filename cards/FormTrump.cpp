#include "cards/FormTrump.h"

#include <QImage>

TFormTrump* FormTrump = nullptr;

static void LoadSheetResource()
{
    // The sheet is compiled into a static library: register it explicitly.
    Q_INIT_RESOURCE(cards);
}

TFormTrump::TFormTrump() : ImageTrump(new TImage(this))
{
    LoadSheetResource();
    setObjectName(QStringLiteral("FormTrump"));
    SetCaption(QStringLiteral("FormTrump"));
    setGeometry(11, 610, 123, 150);
    ImageTrump->setObjectName(QStringLiteral("ImageTrump"));
    ImageTrump->setGeometry(0, 0, 936, 480);
    // The sheet is a 16-colour bitmap; cards copy from it as plain RGB.
    ImageTrump->Picture() = QImage(QStringLiteral(":/cards.bmp")).convertToFormat(QImage::Format_RGB32);
    Loaded();
}
