#pragma once
// Layout of a raw system block that carries an aligned user block:
//   [padding: pad bytes of 0xAA, the last 4 holding pad as int32 when pad != 0]
//   [header: uint64 = requested size << 1 | (pad != 0)]
//   [user block, aligned]
// with pad = (alignment - 1) & (-raw - 8). The raw block holds size + alignment - 1 + 8 bytes.
#include <cstddef>
#include <cstdint>

constexpr size_t kAlignedBlockHeaderSize = 8;

// Raw bytes needed for `size` user bytes at `alignment`; 0 when that does not fit in a size_t.
inline size_t AlignedBlockRawSize(size_t size, size_t alignment)
{
    const size_t extra = alignment - 1 + kAlignedBlockHeaderSize;
    return size > SIZE_MAX - extra ? 0 : size + extra;
}

// Writes padding and header into `raw` (at least 8-byte aligned) and returns the aligned user pointer.
void* AlignAndWriteHeader(void* raw, size_t size, size_t alignment);

inline size_t AlignedBlockSize(const void* user)
{
    return size_t(static_cast<const uint64_t*>(user)[-1] >> 1);
}

inline void* AlignedBlockRaw(void* user)
{
    const uint64_t header = static_cast<const uint64_t*>(user)[-1];
    char* base = static_cast<char*>(user) - kAlignedBlockHeaderSize;
    if (header & 1)
        base -= reinterpret_cast<const int32_t*>(base)[-1];
    return base;
}
