#pragma once
// The records of a node file: 12 bytes a node, three little-endian IEEE-754 floats (x, y, z), no header. Only
// whole records count: a short tail is dropped.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Packages::GlideNodeRecords {

inline size_t Count(size_t byteCount) { return byteCount / 12; }

// The three floats of record `index` (below Count(byteCount)).
inline void Read(const uint8_t* bytes, size_t index, float out[3])
{
    for (size_t k = 0; k < 3; ++k) {
        const uint8_t* at = bytes + index * 12 + k * 4;
        uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        std::memcpy(&out[k], &bits, 4);
    }
}

}  // namespace Packages::GlideNodeRecords
