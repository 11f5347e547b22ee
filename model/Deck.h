// The game's deck between deals, its random source and its shuffle, as
// values: the game owns one of each, lantern-solve and the benchmark draw
// from copies, and all of them deal the same games.
#pragma once

#include "model/Position.h"

#include <cstdint>

namespace Model {

// A linear congruential generator that starts from 0 and is never seeded
// from the clock.
struct TRandom {
    std::uint32_t Seed = 0;

    // Advances the seed and returns a number from 0 to n - 1 (0 when n is 0).
    std::uint32_t Below(std::uint32_t n)
    {
        Seed = Seed * 134775813u + 1u;  // wraps modulo 2^32
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
    }

    // Moves the seed on by that many draws at once, as if each had been made;
    // a negative count moves it back, to the state before those draws.
    void Skip(std::int64_t draws);
};

// Fisher-Yates from the top down: 51 draws with the bounds 52, 51, ..., 2,
// each exchanging the identities of two card numbers.
void Shuffle(TDeck& deck, TRandom& random);

// The deck as the game keeps it between deals: the identity each card number
// takes at the next deal, and the random source that its shuffles and the
// attract mode's stamps draw from in turn. A new game shuffles it; the game's
// first deck is a new deck's order shuffled once, from the start value.
struct TDealer {
    TDeck Deck = NewDeck();
    TRandom Random;

    void Shuffle() { Model::Shuffle(Deck, Random); }
};

// One tick of the attract mode: a card number drawn, then the point of the
// window's client area its face is centred on, x then y. Three draws,
// whatever the size (a width or height of 0 gives 0 and still draws).
struct TStamp {
    int Card = 0;
    int X = 0, Y = 0;
};
TStamp DrawStamp(TRandom& random, std::uint32_t width, std::uint32_t height);

// Draws that one tick of the attract mode makes: a card and a point.
constexpr int DrawsPerAttractTick = 3;

// The deck after the game's first tick from the start value: built, shuffled
// once, then the tick's stamp drawn. "ゲーム開始 (&S)" deals it first.
TDeck FirstDeck(TRandom* after = nullptr);

}  // namespace Model
