// Attract mode: between games the table is stamped with card faces, one a
// tick, each centred on a random point of the whole client area.
#include "app/FormMain.h"
#include "cards/Random.h"
#include "model/Deck.h"
#include "platform/NewestFirst.h"

#include <bitset>
#include <functional>

void TFormMain::TimerTimer(TObject*)
{
    if (!DeckReady) {
        // The first tick: the card sheet exists now, so the deck can be built.
        Trump->Build(this);
        Trump->SetMouseEvents(std::bind_front(&TFormMain::CardMouseDown, this),
                              std::bind_front(&TFormMain::CardMouseUp, this),
                              std::bind_front(&TFormMain::CardMouseMove, this));
        Trump->Shuffle();
        Trump->HideAll();
        DeckReady = true;
        DrawTable();
    }
    TCard* card = Trump->Cards[RandomBelow(CardCount)];
    card->ShowFace();
    int x = RandomBelow(ClientWidth());
    int y = RandomBelow(ClientHeight());
    TCanvas& table = ImageTable->Canvas();
    table.CopyRect(Rect(x - CardWidth / 2, y - CardHeight / 2, x + CardWidth / 2, y + CardHeight / 2), card->Canvas(),
                   card->Canvas().ClipRect());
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
    if (Ticks > 0 && !DeckReady) {
        TimerTimer(Sender);
        --Ticks;
    }
    const auto w = std::uint32_t(ClientWidth()), h = std::uint32_t(ClientHeight());
    Model::TRandom draws{RandomSeed};
    draws.Skip(Ticks * Model::DrawsPerAttractTick);
    RandomSeed = draws.Seed;
    TNewestFirst table(ImageTable->Canvas());
    std::bitset<CardCount> faceShown;
    for (std::int64_t tick = 0; tick < Ticks && !(table.Covered() && faceShown.all()); ++tick) {
        draws.Skip(-Model::DrawsPerAttractTick);
        Model::TRandom drawn = draws;
        const int n = int(drawn.Below(CardCount));
        const int x = int(drawn.Below(w));
        const int y = int(drawn.Below(h));
        TCard* card = Trump->Cards[n];
        if (!faceShown[n]) {
            card->ShowFace();
            faceShown[n] = true;
        }
        if (!table.Covered())
            table.CopyRectBeneath(Rect(x - CardWidth / 2, y - CardHeight / 2, x + CardWidth / 2, y + CardHeight / 2),
                                  card->Canvas(), card->Canvas().ClipRect());
    }
}
