#pragma once
// Float to IEEE 754 binary16 by two table look-ups and a shift (mantissas truncated, not rounded).
#include <cstddef>
#include <cstdint>

struct HalfFloatTables {
    uint16_t base[256];  // half bits for the biased float exponent, sign excluded
    uint8_t shift[256];  // right shift of the 23-bit float mantissa for that exponent
    uint8_t built;       // 1 once base and shift are filled
};

// Fills base and shift and sets built.
void BuildHalfFloatTables(HalfFloatTables& tables);
// The process-wide tables, built by the compiler (nothing is filled lazily, so threads cannot race on them).
const HalfFloatTables& GetHalfFloatTables();

// Converts one value or an array. Tables whose built flag is 0 are not written to: the conversion then uses
// the process-wide tables, which hold the same values.
void FloatToHalf(const HalfFloatTables& tables, const float* in, uint16_t* out);
void FloatsToHalf(const HalfFloatTables& tables, size_t count, const float* in, uint16_t* out);
