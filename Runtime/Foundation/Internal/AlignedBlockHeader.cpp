/*
 * Places a user block at the requested alignment inside a raw block and records size and padding
 * just before it, so that both can be recovered from the user pointer.
 */
#include "Runtime/Foundation/Internal/AlignedBlockHeader.h"

#include <cstring>

void* AlignAndWriteAnyHeader(void* raw, size_t size, size_t alignment)
{
    char* base = static_cast<char*>(raw);
    // Needs a power-of-two alignment. Example: base 0x1008 with alignment 32 gives pad 16, header
    // at 0x1018, user block at 0x1020. An 8-byte aligned base makes any non-zero pad at least 8,
    // leaving room for the count.
    const size_t pad = (alignment - 1) & (0 - reinterpret_cast<uintptr_t>(base) - kAlignedBlockHeaderSize);
    if (pad != 0) {
        memset(base, 0xAA, pad - sizeof(int32_t));
        const int32_t padValue = int32_t(pad);
        memcpy(base + pad - sizeof(int32_t), &padValue, sizeof padValue);
    }
    const uint64_t header = (uint64_t(size) << 1) | (pad != 0 ? 1u : 0u);
    memcpy(base + pad, &header, sizeof header);
    return base + pad + kAlignedBlockHeaderSize;
}
