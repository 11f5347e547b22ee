// Attract mode: between games the table is stamped with card faces, one a
// tick, each centred on a random point of the whole client area.
#include "app/FormMain.h"
#include "model/Deck.h"
#include "platform/NewestFirst.h"

#include <bitset>
#include <functional>

namespace {

// Where a stamp lies: the card's place centred on the point drawn.
TRect StampPlace(const Model::TStamp& stamp)
{
    return Rect(stamp.X - CardWidth / 2, stamp.Y - CardHeight / 2, stamp.X + CardWidth / 2, stamp.Y + CardHeight / 2);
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
    TTrump& deck = Trump();
    const Model::TStamp stamp = deck.DrawStamp(ClientWidth(), ClientHeight());
    deck.ShowFace(stamp.Card);
    TCard* card = deck.Cards[stamp.Card];
    ImageTable->Canvas().CopyRect(StampPlace(stamp), card->Canvas(), card->Canvas().ClipRect());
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
    TTrump& deck = Trump();
    Model::TRandom draws = deck.SkipStamps(Ticks);
    const auto width = std::uint32_t(ClientWidth()), height = std::uint32_t(ClientHeight());
    TNewestFirst table(ImageTable->Canvas());
    std::bitset<CardCount> faceShown;
    for (std::int64_t tick = 0; tick < Ticks && !(table.Covered() && faceShown.all()); ++tick) {
        draws.Skip(-Model::DrawsPerAttractTick);
        Model::TRandom drawn = draws;
        const Model::TStamp stamp = Model::DrawStamp(drawn, width, height);
        if (!faceShown[stamp.Card]) {
            deck.ShowFace(stamp.Card);
            faceShown[stamp.Card] = true;
        }
        TCard* card = deck.Cards[stamp.Card];
        if (!table.Covered())
            table.CopyRectBeneath(StampPlace(stamp), card->Canvas(), card->Canvas().ClipRect());
    }
}
