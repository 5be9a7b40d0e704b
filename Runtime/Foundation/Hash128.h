#pragma once
// A 128-bit hash value: 16 bytes, compared and stored as bytes.
#include "Runtime/Foundation/LabeledString.h"

#include <cstdint>

struct Hash128 {
    uint8_t bytes[16];
};

inline bool operator==(const Hash128& a, const Hash128& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.bytes[i] != b.bytes[i])
            return false;
    return true;
}

// 32 lower-case hex digits, the bytes in order.
LabeledString Hash128ToString(const Hash128& hash);
// 16 zero bytes.
void ClearHash128(Hash128& hash);
