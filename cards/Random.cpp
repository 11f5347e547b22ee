#include "cards/Random.h"
#include "model/Deck.h"

std::uint32_t RandomSeed = 0;

std::uint32_t RandomBelow(std::uint32_t n)
{
    // The generator itself is the model's, so that lantern-solve draws alike.
    Model::TRandom random{RandomSeed};
    std::uint32_t value = random.Below(n);
    RandomSeed = random.Seed;
    return value;
}
