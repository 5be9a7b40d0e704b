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
void* AlignAndWriteAnyHeader(void* raw, size_t size, size_t alignment);

// The common block, 16-byte aligned from a 16-byte aligned system block, has 8 bytes of padding (four of
// 0xAA, then the pad count) written as one word.
inline void* AlignAndWriteHeader(void* raw, size_t size, size_t alignment)
{
    if (alignment == 16 && (reinterpret_cast<uintptr_t>(raw) & 15) == 0) {
        uint64_t* words = static_cast<uint64_t*>(raw);
        words[0] = 0xAAAAAAAAull | (uint64_t(8) << 32);
        words[1] = (uint64_t(size) << 1) | 1u;
        return words + 2;
    }
    return AlignAndWriteAnyHeader(raw, size, alignment);
}

inline size_t AlignedBlockSize(const void* user) { return size_t(static_cast<const uint64_t*>(user)[-1] >> 1); }

inline void* AlignedBlockRaw(void* user)
{
    const uint64_t header = static_cast<const uint64_t*>(user)[-1];
    char* base = static_cast<char*>(user) - kAlignedBlockHeaderSize;
    if (header & 1)
        base -= reinterpret_cast<const int32_t*>(base)[-1];
    return base;
}
