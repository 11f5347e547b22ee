// Attract mode: between games the table is stamped with card faces, one a
// tick, each centred on a random point of the whole client area.
#include "app/FormMain.h"
#include "cards/Random.h"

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
