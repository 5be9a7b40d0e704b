/*
 * Converts floats to half precision by looking up a base and a shift under the float's 8-bit
 * exponent. The tables are computed at compile time; callers may pass their own copy, and one not
 * yet built is replaced by kHalfFloatTables for that call.
 */
#include "Runtime/Foundation/HalfFloat.h"

#include <cstring>

namespace {
constexpr HalfFloatTables MakeHalfFloatTables()
{
    HalfFloatTables tables{};
    for (int e = 0; e < 256; ++e) {
        int u = e - 127;
        if (u < -24) {  // below the smallest half denormal: signed zero
            tables.base[e] = 0;
            // A shift of 24 clears the whole 23-bit mantissa.
            tables.shift[e] = 24;
        } else if (u < -14) {  // half denormal
            // The base holds the implicit leading 1, moved down: 2^-15 has u = -15, so the base is
            // 0x0200 and the mantissa shifts by 14.
            tables.base[e] = static_cast<uint16_t>(0x0400 >> (-u - 14));
            tables.shift[e] = static_cast<uint8_t>(-u - 1);
        } else if (u <= 15) {  // normal half
            tables.base[e] = static_cast<uint16_t>((u + 15) << 10);
            tables.shift[e] = 13;
        } else if (u <= 127) {  // overflow: infinity
            tables.base[e] = 0x7C00;
            tables.shift[e] = 24;
        } else {  // float infinity or NaN: keep the top mantissa bits
            tables.base[e] = 0x7C00;
            tables.shift[e] = 13;
        }
    }
    tables.built = 1;
    return tables;
}

constexpr HalfFloatTables kHalfFloatTables = MakeHalfFloatTables();

inline uint16_t Convert(const HalfFloatTables& t, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    uint32_t e = (bits >> 23) & 0xFF;
    // The sign moves from bit 31 to bit 15. 1.0 has exponent 127 and gives 0x3C00.
    return static_cast<uint16_t>(t.base[e] | ((bits >> 16) & 0x8000) | ((bits & 0x7FFFFF) >> t.shift[e]));
}
}  // namespace

void BuildHalfFloatTables(HalfFloatTables& tables) { tables = kHalfFloatTables; }

const HalfFloatTables& GetHalfFloatTables() { return kHalfFloatTables; }

void FloatToHalf(const HalfFloatTables& tables, const float* in, uint16_t* out)
{
    *out = Convert(tables.built ? tables : kHalfFloatTables, *in);
}

void FloatsToHalf(const HalfFloatTables& tables, size_t count, const float* in, uint16_t* out)
{
    const HalfFloatTables& t = tables.built ? tables : kHalfFloatTables;
    for (size_t i = 0; i < count; ++i)
        out[i] = Convert(t, in[i]);
}
