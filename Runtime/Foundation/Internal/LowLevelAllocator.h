#pragma once
// The thin layer over the system heap that the heap allocators take their raw blocks from.
#include <cstddef>
#include <cstdlib>
#include <cstring>

class LowLevelAllocator {
public:
    static void* Malloc(size_t size) { return std::malloc(size); }
    static void* Realloc(void* pointer, size_t newSize, size_t /*oldSize*/) { return std::realloc(pointer, newSize); }
    static void Free(void* pointer, size_t /*size*/ = 0) { std::free(pointer); }
    // count x size zero-filled bytes; null on overflow or exhaustion.
    static void* Calloc(size_t count, size_t size) { return std::calloc(count, size); }
};
