#include "model/Deck.h"

#include <utility>

namespace Model {

void Shuffle(TDeck& deck, TRandom& random)
{
    for (int n = CardCount - 1; n >= 1; --n) {
        int j = int(random.Below(std::uint32_t(n + 1)));
        std::swap(deck[n], deck[j]);
    }
}

TDeck FirstDeck(TRandom* after)
{
    TRandom random;
    TDeck deck = NewDeck();
    Shuffle(deck, random);
    for (int k = 0; k < DrawsPerAttractTick; ++k)
        random.Below(0);  // the stamp's draws; their bounds do not change the seed
    if (after)
        *after = random;
    return deck;
}

}  // namespace Model
