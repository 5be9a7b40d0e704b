#pragma once
// Globally unique identifiers: four 32-bit words.
#include "Runtime/Foundation/LabeledString.h"

#include <cstdint>

struct GUID {
    uint32_t data[4];
};

inline bool operator==(const GUID& a, const GUID& b)
{
    return a.data[0] == b.data[0] && a.data[1] == b.data[1] && a.data[2] == b.data[2] && a.data[3] == b.data[3];
}

// A new random system UUID.
void GenerateGUID(GUID& out);
// 32 lower-case hex digits: the four words in order, each written least significant digit first
// (0x01234567 gives "76543210").
LabeledString GUIDToString(const GUID& guid);
