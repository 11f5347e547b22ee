#include "cards/Random.h"

std::uint32_t RandomSeed = 0;

std::uint32_t RandomBelow(std::uint32_t n)
{
    RandomSeed = RandomSeed * 134775813u + 1u;  // wraps modulo 2^32
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomSeed) * n) >> 32);
}
