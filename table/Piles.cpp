// The thirteen piles: their places on the table, the moves every play is made
// of, and the deal. The piles hold card numbers; these operations keep the
// card controls on the table in step with them.
#include "app/FormMain.h"

#include <cstdlib>

namespace {

// Top-left corner of each pile's place on the table.
struct TPlace { int X, Y; };

TPlace PlaceOf(int pile)
{
    if (IsGoalPile(pile))
        return {450 + 100 * pile, 30};
    if (pile == HandPile)
        return {150, 30};
    if (pile == DiscardPile)
        return {250, 30};
    return {100 * pile - 450, 140};
}

// Tableau piles fan downwards by 15 pixels a card; all others stack exactly.
constexpr int FanStep = 15;

}  // namespace

void TFormMain::DrawTable()
{
    TCanvas& c = ImageTable->Canvas();
    c.Brush.Color = clTeal;
    c.Brush.Style = bsSolid;
    c.FillRect(c.ClipRect());
    for (int n = 0; n < PileCount; ++n) {
        TPile& p = Piles[n];
        p.Count = 0;
        TPlace place = PlaceOf(n);
        p.X = place.X;
        p.Y = place.Y;
        c.Pen.Color = clBlack;
        c.Brush.Color = clOlive;
        c.Brush.Style = bsSolid;
        c.Rectangle(p.X, p.Y, p.X + CardWidth, p.Y + CardHeight);
        c.Brush.Color = clGreen;
        c.Brush.Style = bsDiagCross;
        c.Rectangle(p.X, p.Y, p.X + CardWidth, p.Y + CardHeight);
    }
}

void TFormMain::PutCard(TCardNumber card, TPileNumber pile)
{
    TPile& p = Piles[pile];
    TSlot count = p.Count + 1;  // a full pile stops here, unchanged
    p.Items[count] = card;
    p.Count = count;
    TCard* c = Trump->Cards[card];
    c->SetVisible(true);
    c->SetEnabled(true);
    c->BringToFront();
    c->SetLeft(p.X);
    c->SetTop(IsTableauPile(pile) ? p.Y + FanStep * (count - 1) : int(p.Y));
    if (IsGoalPile(pile))
        c->SetEnabled(false);
}

TCardNumber TFormMain::TakeTop(TPileNumber pile)
{
    TPile& p = Piles[pile];
    TSlot count = p.Count - 1;  // an empty pile stops here, unchanged
    TCardNumber top = p.Items[p.Count];
    p.Count = count;
    if (count > 0) {
        TCard* c = Trump->Cards[p.Items[count]];
        c->SetEnabled(true);
        c->ShowFace();
    }
    return top;
}

void TFormMain::TurnUpTop(TPileNumber pile)
{
    const TPile& p = Piles[pile];
    if (p.Count == 0)
        return;
    TCard* c = Trump->Cards[p.Items[p.Count]];
    c->ShowFace();
    c->SetEnabled(true);
}

TPile TFormMain::LiftRun(TPileNumber pile, TSlot slot)
{
    TPile& p = Piles[pile];
    if (slot < 1 || slot > p.Count + 1)
        throw ERangeError();
    TPile run{};
    for (int s = slot; s <= p.Count; ++s) {
        run.Count = run.Count + 1;
        run.Items[run.Count] = p.Items[s];
        Trump->Cards[p.Items[s]]->BringToFront();
    }
    p.Count = slot - 1;
    return run;
}

void TFormMain::PutRun(TPile run, TPileNumber pile)
{
    for (int i = 1; i <= run.Count; ++i)
        PutCard(run.Items[i], pile);
}

TSlot TFormMain::FindInPile(TCardNumber card, TPileNumber pile)
{
    const TPile& p = Piles[pile];
    for (int i = 1;; ++i) {
        TSlot s = i;  // a full pile without the card runs out of slots here
        if (s > p.Count || p.Items[s] == card)
            return s;
    }
}

TPileNumber TFormMain::NearestPile(TCoord x, TCoord y)
{
    double best = 10000000;
    TPileNumber result = 0;
    for (int n = 0; n < PileCount; ++n) {
        int distance = std::abs(Piles[n].X - x) + std::abs(Piles[n].Y - y);
        if (double(distance) < best) {
            best = distance;
            result = n;
        }
    }
    return result;
}

void TFormMain::Deal()
{
    int n = 0;
    auto faceDown = [&](int pile) {
        PutCard(n, pile);
        Trump->Cards[n]->ShowBack();
        Trump->Cards[n]->SetEnabled(false);
        ++n;
    };
    for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
        for (int k = 0; k < FaceDownDealt(p); ++k)
            faceDown(p);
        PutCard(n, p);
        ++n;
    }
    for (int k = 1; k < HandDealt; ++k)
        faceDown(HandPile);
    PutCard(CardCount - 1, HandPile);
}
