// Attract mode: between games the table is stamped with card faces, one a
// tick, each centred on a random point of the whole client area.
#include "app/FormMain.h"
#include "cards/Random.h"
#include "model/Deck.h"
#include "platform/NewestFirst.h"

#include <bitset>
#include <functional>

namespace {

// One tick's stamp: a card, and the place centred on a point of the client
// area. The tick and the catch-up after a hidden period draw it alike.
struct TStamp {
    int Card;
    TRect Place;
};

TStamp DrawStamp(Model::TRandom& random, int width, int height)
{
    const int card = int(random.Below(CardCount));
    const int x = int(random.Below(std::uint32_t(width)));
    const int y = int(random.Below(std::uint32_t(height)));
    return {card, Rect(x - CardWidth / 2, y - CardHeight / 2, x + CardWidth / 2, y + CardHeight / 2)};
}

}  // namespace

void TFormMain::TimerTimer(TObject*)
{
    if (!DeckReady()) {
        // The first tick: the card sheet exists now, so the deck can be
        // built, its cards told to the window's handlers of the pointer.
        Game.BuildDeck(std::bind_front(&TFormMain::CardMouseDown, this),
                       std::bind_front(&TFormMain::CardMouseUp, this),
                       std::bind_front(&TFormMain::CardMouseMove, this));
    }
    Model::TRandom random{RandomSeed};
    const TStamp stamp = DrawStamp(random, ClientWidth(), ClientHeight());
    RandomSeed = random.Seed;
    TCard* card = Trump().Cards[stamp.Card];
    card->ShowFace();
    ImageTable->Canvas().CopyRect(stamp.Place, card->Canvas(), card->Canvas().ClipRect());
}

// While nobody can see the window the timer rests, and the ticks that fell
// due meanwhile come here at once when it shows again. The table must look
// as if they had been stamped one by one, and the random source must move on
// by exactly their draws, for the deals that follow. Only the newest stamps
// can still show: walking back from the newest tick, each stamp is laid
// beneath the newer ones, and the walk ends once they cover the table
// (about a second's worth of ticks) and every card drawn shows its face.
void TFormMain::TimerCatchUp(TObject* Sender, std::int64_t Ticks)
{
    if (Ticks > 0 && !DeckReady()) {
        TimerTimer(Sender);
        --Ticks;
    }
    Model::TRandom draws{RandomSeed};
    draws.Skip(Ticks * Model::DrawsPerAttractTick);
    RandomSeed = draws.Seed;
    const int width = ClientWidth(), height = ClientHeight();
    TNewestFirst table(ImageTable->Canvas());
    std::bitset<CardCount> faceShown;
    for (std::int64_t tick = 0; tick < Ticks && !(table.Covered() && faceShown.all()); ++tick) {
        draws.Skip(-Model::DrawsPerAttractTick);
        Model::TRandom drawn = draws;
        const TStamp stamp = DrawStamp(drawn, width, height);
        TCard* card = Trump().Cards[stamp.Card];
        if (!faceShown[stamp.Card]) {
            card->ShowFace();
            faceShown[stamp.Card] = true;
        }
        if (!table.Covered())
            table.CopyRectBeneath(stamp.Place, card->Canvas(), card->Canvas().ClipRect());
    }
}
