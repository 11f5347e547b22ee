#include "cards/Card.h"
#include "cards/FormTrump.h"

TCard::TCard(TForm* owner)
{
    SetParent(owner);
    SetWidth(CardWidth);
    SetHeight(CardHeight);
    SetStretch(true);
    SetVisible(true);
}

void TCard::ShowFace()
{
    FaceUp = true;
    TCanvas& c = Canvas();
    int left = (Rank - 1) * CardWidth;
    int top = Suit * CardHeight;
    c.CopyRect(c.ClipRect(), FormTrump->ImageTrump->Canvas(), Rect(left, top, left + CardWidth, top + CardHeight));
}

void TCard::ShowBack()
{
    FaceUp = false;
    TCanvas& c = Canvas();
    c.CopyRect(c.ClipRect(), FormTrump->ImageTrump->Canvas(), Rect(0, 384, CardWidth, 480));
}

void TCard::SetMouseEvents(TMouseEvent down, TMouseEvent up, TMouseMoveEvent move)
{
    OnMouseDown = std::move(down);
    OnMouseUp = std::move(up);
    OnMouseMove = std::move(move);
}
