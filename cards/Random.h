// The game's own random source. It starts from the same state at every start
// of the game and is never seeded from the clock, so the same games come up
// in the same order every time.
#pragma once

#include <cstdint>

extern std::uint32_t RandomSeed;

// Advances the seed and returns a number from 0 to n - 1 (0 when n is 0).
std::uint32_t RandomBelow(std::uint32_t n);
