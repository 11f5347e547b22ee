#include "model/Deck.h"

#include <utility>

namespace Model {

void TRandom::Skip(std::int64_t draws)
{
    // A draw maps the seed s to a s + c. Composing that map with itself by
    // squaring gives any count of draws in 32 steps; the generator runs
    // through all 2^32 seeds before it repeats, so stepping back n draws is
    // stepping on 2^32 - n, which unsigned arithmetic wraps to by itself.
    std::uint32_t steps = static_cast<std::uint32_t>(draws);
    std::uint32_t a = 134775813u, c = 1u;  // the map of 2^k draws
    std::uint32_t mulTotal = 1u, addTotal = 0u;
    for (; steps; steps >>= 1) {
        if (steps & 1u) {
            mulTotal *= a;
            addTotal = addTotal * a + c;
        }
        c = c * a + c;
        a *= a;
    }
    Seed = Seed * mulTotal + addTotal;
}

void Shuffle(TDeck& deck, TRandom& random)
{
    for (int n = CardCount - 1; n >= 1; --n) {
        int j = int(random.Below(std::uint32_t(n + 1)));
        std::swap(deck[n], deck[j]);
    }
}

TStamp DrawStamp(TRandom& random, std::uint32_t width, std::uint32_t height)
{
    TStamp stamp;
    stamp.Card = int(random.Below(CardCount));
    stamp.X = int(random.Below(width));
    stamp.Y = int(random.Below(height));
    return stamp;
}

TDeck FirstDeck(TRandom* after)
{
    TDealer dealer;
    dealer.Shuffle();
    DrawStamp(dealer.Random, 0, 0);  // the tick's stamp; its bounds do not change the seed
    if (after)
        *after = dealer.Random;
    return dealer.Deck;
}

}  // namespace Model
