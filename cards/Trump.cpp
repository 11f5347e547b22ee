#include "cards/Trump.h"
#include "cards/Random.h"

void TTrump::Build(TForm* owner)
{
    for (int i = 0; i < CardCount; ++i) {
        if (!Cards[i])
            Cards[i] = new TCard(owner);
        TCard* card = Cards[i];
        card->SetLeft(12 * i);
        card->SetTop(8 * i);
        card->SetTag(i);
        card->Suit = i / 13;
        card->Rank = i % 13 + 1;
        card->ShowFace();
    }
}

void TTrump::SetMouseEvents(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move)
{
    for (TCard* card : Cards)
        card->SetMouseEvents(down, up, move);
}

void TTrump::Shuffle()
{
    for (int n = CardCount - 1; n >= 1; --n) {
        TCardNumber j = RandomBelow(n + 1);
        Swap(n, j);
    }
}

void TTrump::Swap(TCardNumber a, TCardNumber b)
{
    TCard* ca = Cards[a];
    TCard* cb = Cards[b];
    std::uint8_t suit = ca->Suit, rank = ca->Rank;
    ca->Suit = cb->Suit;
    ca->Rank = cb->Rank;
    cb->Suit = suit;
    cb->Rank = rank;
    ca->ShowFace();
    cb->ShowFace();
}

void TTrump::HideAll()
{
    for (TCard* card : Cards)
        card->Hide();
}
