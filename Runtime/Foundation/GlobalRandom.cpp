#include "Runtime/Foundation/GlobalRandom.h"

#include <bit>
#include <ctime>

namespace {
// Constant-initialised to the seed-0 state, so a draw made by another file's static initialiser before the
// time seed below runs still gets a working (non-zero) generator rather than xorshift's all-zero fixed point.
constinit GlobalRandom s_GlobalRandom = {0u, 1u, 1812433254u, 1900727103u};

const bool s_Seeded = (SeedGlobalRandom(), true);
}  // namespace

void GlobalRandom::Seed(uint32_t seed)
{
    x = seed;
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

uint32_t GlobalRandom::Next()
{
    uint32_t s = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ s ^ (s >> 8);
    return w;
}

float GlobalRandom::NextFloat01()
{
    // 0x34000001 is just above 2^-23, so 0x7FFFFF maps to 1.
    return static_cast<float>(Next() & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u);
}

GlobalRandom* GetGlobalRandom() { return &s_GlobalRandom; }

void SeedGlobalRandom() { s_GlobalRandom.Seed(static_cast<uint32_t>(std::time(nullptr))); }

float RandomRange(GlobalRandom& random, float min, float max)
{
    float f = random.NextFloat01();
    return f * min + (1.0f - f) * max;
}

int RandomRange(GlobalRandom& random, int min, int max)
{
    if (min == max)
        return min;
    uint32_t r = random.Next();
    if (min < max)
        return static_cast<int>(static_cast<uint32_t>(min) +
                                r % (static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    return static_cast<int>(static_cast<uint32_t>(min) - r % (static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
}
