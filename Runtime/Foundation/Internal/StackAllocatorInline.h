#pragma once
// The TempAlloc hot path: the calling thread's stack and its bump and pop, inlined into the memory front end.
#include "Runtime/Foundation/Internal/StackAllocator.h"

#include <cstdint>

// The calling thread's stack allocator; set and cleared together with TempAllocFastPath::t_Stack (its state).
// Constant-initialised, so usable from the first allocation of the process.
inline constinit thread_local StackAllocator* t_ThreadTempStack = nullptr;

namespace StackAllocatorDetail {
constexpr size_t kHeaderSize = sizeof(TempAllocFastPath::Header);
static_assert(kHeaderSize == 16, "the stack header is 16 bytes");

inline size_t AlignUp(size_t size, size_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }
inline char* AlignPtr(char* pointer, size_t alignment)
{
    return reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(pointer), alignment));
}
using TempAllocFastPath::HeaderOf;
}  // namespace StackAllocatorDetail

__attribute__((always_inline)) inline void* StackAllocator::TryAllocate(size_t size, size_t alignment)
{
    using namespace StackAllocatorDetail;
    if (size - 1 >= TempAllocFastPath::kLargestSize)
        return nullptr;  // 0 (the front end makes it 1) or too large for the 31-bit size
    if (alignment <= 16)
        return TempAllocFastPath::Push(m_State, size);
    char* candidate = AlignPtr(FreePosition(), alignment);
    char* end = m_State->block + m_State->blockSize;
    const size_t headerArea = AlignUp(kHeaderSize, alignment);
    if (candidate >= end || size_t(end - candidate) < AlignUp(size + headerArea, alignment))
        return nullptr;
    if (m_State->end == 0)
        return nullptr;  // closed: no pushes at all
    return TempAllocFastPath::PushAt(m_State, uintptr_t(candidate + headerArea), size);
}

inline bool StackAllocator::TryFree(void* pointer)
{
    if (!InBlock(pointer))
        return false;
    TempAllocFastPath::Pop(m_State, pointer);
    return true;
}
