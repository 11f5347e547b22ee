// The deck on the table: 52 card controls that never change places, and the
// names the deck was designed with over the game's own deck (Model::TDealer):
// its order, its shuffle and its random source. Card number i always names
// the same control; the identity it shows is the deck's, which a shuffle
// exchanges between the card numbers.
#pragma once

#include "cards/Card.h"
#include "model/Checked.h"
#include "model/Deck.h"
#include "model/Table.h"

#include <array>
#include <cstdint>

class TTrump {
public:
    // A view of the game's deck, still without cards.
    explicit TTrump(Model::TDealer& deck) : deck(deck) {}

    std::array<TCard*, CardCount> Cards{};  // indexed by card number; empty until Build

    // The cards are built (on the first tick).
    bool Ready() const { return Cards[0] != nullptr; }
    // The deck's order now: the identity each card number takes at the next deal.
    const Model::TDeck& Order() const { return deck.Deck; }

    // Creates the missing cards on the owner, lays all of them out in a fan,
    // puts the deck in a new deck's order (clubs, diamonds, hearts, spades)
    // and shows each card's face.
    void Build(TForm* owner);
    void SetMouseEvents(const TMouseEvent& down, const TMouseEvent& up, const TMouseMoveEvent& move);
    // Shuffles the deck (Model::Shuffle: 51 draws with the bounds 52, 51,
    // ..., 2) and shows every card's new face.
    void Shuffle();
    // Exchanges the identities of two card numbers and shows both faces.
    void Swap(TCardNumber a, TCardNumber b);
    void HideAll();
    // Card n shows the face its number has in the deck now.
    void ShowFace(TCardNumber n);

    // The game's random source: one draw (0 to n - 1, 0 when n is 0; the
    // state moves on either way), and its state.
    std::uint32_t RandomBelow(std::uint32_t n) { return deck.Random.Below(n); }
    std::uint32_t RandomSeed() const { return deck.Random.Seed; }
    // Starts the source from another state (tests replay a draw so).
    void SetRandomSeed(std::uint32_t seed) { deck.Random.Seed = seed; }
    // The attract mode's draws: the stamp of one tick; and the draws of that
    // many ticks passed over at once, which gives back the source as it is
    // then, to replay their stamps from.
    Model::TStamp DrawStamp(int width, int height)
    {
        return Model::DrawStamp(deck.Random, std::uint32_t(width), std::uint32_t(height));
    }
    Model::TRandom SkipStamps(std::int64_t ticks)
    {
        deck.Random.Skip(ticks * Model::DrawsPerAttractTick);
        return deck.Random;
    }

private:
    Model::TDealer& deck;
};
