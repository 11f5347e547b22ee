/*
 * Keeps the card controls in step with the deck: each change to the order is made in the deck
 * first, then ShowFace passes the identities to the controls, which Build must have created.
 */
#include "cards/Trump.h"

#include <utility>

void TTrump::Build(TForm* owner)
{
    // Set before the loop, since ShowFace reads the identities from here.
    deck.Deck = Model::NewDeck();
    for (int i = 0; i < CardCount; ++i) {
        if (!Cards[i])
            Cards[i] = new TCard(owner);
        TCard* card = Cards[i];
        card->SetLeft(12 * i);
        card->SetTop(8 * i);
        card->SetTag(i);
        ShowFace(i);
    }
}

void TTrump::SetMouseEvents(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move)
{
    for (TCard* card : Cards)
        card->SetMouseEvents(down, up, move);
}

void TTrump::Shuffle()
{
    deck.Shuffle();
    for (int n = 0; n < CardCount; ++n)
        ShowFace(n);
}

void TTrump::Swap(TCardNumber a, TCardNumber b)
{
    std::swap(deck.Deck[a], deck.Deck[b]);
    ShowFace(a);
    ShowFace(b);
}

void TTrump::HideAll()
{
    for (TCard* card : Cards)
        card->Hide();
}

void TTrump::ShowFace(TCardNumber n)
{
    Cards[n]->ShowFace(deck.Deck[n]);
}
