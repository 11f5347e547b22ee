// The thirteen piles on the table: what the table shows of the position, the
// one operation that puts the card controls where it says, the painted table
// and the deal.
#include "table/Game.h"

#include "model/Move.h"

namespace {

// The piles in the order their cards lie on one another, the pile dealt
// first backmost: as the deal stacks them.
constexpr int StackingOrder[PileCount] = {6, 7, 8, 9, 10, 11, 12, HandPile, DiscardPile, 0, 1, 2, 3};

}  // namespace

std::array<TPile, PileCount> TGame::Piles() const
{
    const Model::TPosition shown = play.Shown();
    std::array<TPile, PileCount> piles{};
    for (int p = 0; p < PileCount; ++p)
        piles[p] = {shown.Piles[p], PlaceOf(p).X, PlaceOf(p).Y};
    return piles;
}

TPile TGame::Carried() const
{
    TPile run{};
    if (!play.Lifted())
        return run;
    const Model::TStack& from = play.Position().Piles[play.LiftedFrom()];
    for (int s = play.LiftedSlot(); s <= from.Count; ++s)
        run.Push(from.Items[s]);
    return run;
}

void TGame::Place()
{
    if (!trump.Ready())
        return;  // the deck is built on the first tick
    const Model::TPosition shown = play.Shown();
    const TPile carried = Carried();
    // Card numbers from the backmost to the frontmost: cards in no pile, the
    // piles bottom card first, the carried run, the card in flight.
    std::array<int, CardCount> order{};
    std::array<bool, CardCount> placed{};
    int front = CardCount;
    auto toFront = [&](int n) {
        if (!placed[n])
            order[--front] = n;
        placed[n] = true;
    };
    if (flying >= 0)
        toFront(flying);
    for (int i = carried.Count; i >= 1; --i)
        toFront(carried.Items[i]);
    for (int k = PileCount - 1; k >= 0; --k) {
        const int p = StackingOrder[k];
        const Model::TStack& pile = shown.Piles[p];
        for (int s = pile.Count; s >= 1; --s) {
            const int n = pile.Items[s];
            if (placed[n])
                continue;
            toFront(n);
            TCard* c = trump.Cards[n];
            const TPlace place = CardPlace(p, s);
            // The picture first: a card shown now shows it in its first frame.
            if (shown.FaceUp[n])
                c->ShowFace(shown.Identity(n));
            else
                c->ShowBack();
            c->SetLeft(place.X);
            c->SetTop(place.Y);
            c->SetVisible(true);
            c->SetEnabled(shown.FaceUp[n] && !IsGoalPile(p));  // as Pressable says
        }
    }
    for (int n = CardCount - 1; n >= 0; --n)
        if (!placed[n]) {
            toFront(n);
            trump.Cards[n]->SetVisible(false);
        }
    // The carried run and the flying card keep the place the pointer or the
    // flight gave them, face up and taking input.
    for (int i = 1; i <= carried.Count; ++i) {
        TCard* c = trump.Cards[carried.Items[i]];
        c->SetVisible(true);
        c->SetEnabled(true);
    }
    // Restacks from the first card out of order on, so that a table already
    // in order is left alone.
    int below = -1;
    bool restack = false;
    for (int n : order) {
        TCard* c = trump.Cards[n];
        restack = restack || c->ZOrder() < below;
        if (restack)
            c->BringToFront();
        below = c->ZOrder();
    }
}

void TGame::DrawTable()
{
    TCanvas& c = ImageTable->Canvas();
    c.Brush.Color = clTeal;
    c.Brush.Style = bsSolid;
    c.FillRect(c.ClipRect());
    for (int n = 0; n < PileCount; ++n) {
        const TPlace p = PlaceOf(n);
        c.Pen.Color = clBlack;
        c.Brush.Color = clOlive;
        c.Brush.Style = bsSolid;
        c.Rectangle(p.X, p.Y, p.X + CardWidth, p.Y + CardHeight);
        c.Brush.Color = clGreen;
        c.Brush.Style = bsDiagCross;
        c.Rectangle(p.X, p.Y, p.X + CardWidth, p.Y + CardHeight);
    }
}

void TGame::Deal()
{
    play.Deal(dealer.Deck);
    Place();
}
