#pragma once
// The process-wide random generator (xorshift128) that the script layer's random functions draw from.
#include <cstdint>

// Not locked: whoever draws reads and writes the state.
struct GlobalRandom {
    uint32_t x, y, z, w;

    // The state for a 32-bit seed: x = seed, then each word = previous x 1812433253 + 1 (mod 2^32).
    void Seed(uint32_t seed);
    // One xorshift128 step; the result is the new w.
    uint32_t Next();
    // Uniform in [0, 1], both ends reachable.
    float NextFloat01();
};

// The process-wide state; seeded from the calendar time while the program image initialises.
GlobalRandom* GetGlobalRandom();
// Seeds the process-wide state from the current time in seconds (C time, truncated to 32 bits).
void SeedGlobalRandom();

// f min + (1 - f) max with f = NextFloat01.
float RandomRange(GlobalRandom& random, float min, float max);
// min + r mod (max - min) for min < max, min - r mod (min - max) for max < min (unsigned arithmetic),
// min without drawing when they are equal.
int RandomRange(GlobalRandom& random, int min, int max);
