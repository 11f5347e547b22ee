// The rules of play: what may be put where, and what may not be lifted. The
// rules themselves live in the model; the window asks them about its table.
#include "app/FormMain.h"
#include "model/Rules.h"

bool TFormMain::CanDrop(TPile run, TPileNumber p)
{
    return Model::CanDrop(ModelPosition(), run.Items[1], run.Count, p);
}

bool TFormMain::IsLocked(TPileNumber p, TSlot slot)
{
    return Model::IsLocked(ModelPosition(), p, slot);
}

Model::TPosition TFormMain::ModelPosition() const
{
    Model::TPosition position;
    for (int n = 0; n < CardCount; ++n) {
        const TCard* card = Trump->Cards[n];
        if (!card)
            continue;  // the deck is built on the first tick
        position.Cards[n] = {card->Suit, card->Rank};
        position.FaceUp[n] = card->FaceUp;
    }
    for (int p = 0; p < PileCount; ++p) {
        const TPile& pile = Piles[p];
        for (int s = 1; s <= pile.Count; ++s)
            position.Piles[p].Push(pile.Items[s]);
    }
    return position;
}
