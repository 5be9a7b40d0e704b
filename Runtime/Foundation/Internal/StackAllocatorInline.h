#pragma once
// The TempAlloc hot path: the calling thread's stack and its bump and pop, inlined into the memory front end.
#include "Runtime/Foundation/StackAllocator.h"

#include <cstdint>

// The calling thread's stack; constant-initialised, so usable from the first allocation of the process.
inline constinit thread_local StackAllocator* t_ThreadTempStack = nullptr;

namespace StackAllocatorDetail {
constexpr size_t kHeaderSize = 16;
constexpr size_t kLargestStackBlock = size_t(1) << 31;  // the size is kept in 31 bits

inline size_t AlignUp(size_t size, size_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }
inline char* AlignPtr(char* pointer, size_t alignment)
{
    return reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(pointer), alignment));
}
}  // namespace StackAllocatorDetail

// The last 16 bytes before every user pointer.
struct StackAllocator::Header {
    char* previousTop;
    uint32_t word;  // requested size << 1, bit 0 set once freed while blocks above it still live
    uint32_t unused;
};

__attribute__((always_inline)) inline void* StackAllocator::TryAllocate(size_t size, size_t alignment)
{
    using namespace StackAllocatorDetail;
    char* freePosition = m_Block;
    if (m_Top != nullptr)
        freePosition = m_Top + (reinterpret_cast<Header*>(m_Top - kHeaderSize)->word >> 1);
    char* candidate = AlignPtr(freePosition, alignment);
    char* end = m_Block + m_BlockSize;
    const size_t headerArea = AlignUp(kHeaderSize, alignment);
    if (size >= kLargestStackBlock || candidate >= end || size_t(end - candidate) < AlignUp(size + headerArea, alignment))
        return nullptr;
    char* user = candidate + headerArea;
    Header* header = reinterpret_cast<Header*>(user - kHeaderSize);
    header->previousTop = m_Top;
    header->word = uint32_t(size) << 1;
    m_Top = user;
    RegisterAllocationData(size, kHeaderSize);
    return user;
}

inline bool StackAllocator::TryFree(void* pointer)
{
    using namespace StackAllocatorDetail;
    if (!InBlock(pointer))
        return false;
    char* user = static_cast<char*>(pointer);
    Header* header = reinterpret_cast<Header*>(user - kHeaderSize);
    RegisterDeallocationData(header->word >> 1, kHeaderSize);
    if (user != m_Top) {
        header->word |= 1;  // reclaimed once the blocks above it are gone
        return true;
    }
    char* top = header->previousTop;
    while (top != nullptr) {
        Header* below = reinterpret_cast<Header*>(top - kHeaderSize);
        if ((below->word & 1) == 0)
            break;
        top = below->previousTop;
    }
    m_Top = top;
    return true;
}
