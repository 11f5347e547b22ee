#include "cards/Card.h"
#include "cards/FormTrump.h"
#include "platform/Zoom.h"

TCard::TCard(TForm* owner)
{
    SetParent(owner);
    SetWidth(CardWidth);
    SetHeight(CardHeight);
    SetStretch(true);
    SetVisible(true);
    // At another zoom the sheet is drawn again in device pixels first (its
    // window heard of the change before any card was made): the card copies
    // its cell afresh.
    connect(TZoom::Notifier(), &TZoom::Changed, this, [this] {
        if (shownCell >= 0 && FormTrump)
            showCell(shownCell % SheetColumns, shownCell / SheetColumns);
    });
}

void TCard::ShowFace(Model::TIdentity face)
{
    showCell(face.Rank - 1, face.Suit);
}

void TCard::ShowBack()
{
    showCell(BackColumn, BackRow);
}

void TCard::showCell(int column, int row)
{
    TImage* sheet = FormTrump->ImageTrump;
    const int cell = row * SheetColumns + column;
    if (cell == shownCell && PictureVersion() == shownVersion && sheet->PictureVersion() == sheetVersion)
        return;
    TCanvas& c = Canvas();
    const int left = column * CardWidth, top = row * CardHeight;
    c.CopyRect(c.ClipRect(), sheet->Canvas(), Rect(left, top, left + CardWidth, top + CardHeight));
    shownCell = cell;
    shownVersion = PictureVersion();
    sheetVersion = sheet->PictureVersion();
}

void TCard::SetMouseEvents(TMouseEvent down, TMouseEvent up, TMouseMoveEvent move)
{
    OnMouseDown = std::move(down);
    OnMouseUp = std::move(up);
    OnMouseMove = std::move(move);
}
