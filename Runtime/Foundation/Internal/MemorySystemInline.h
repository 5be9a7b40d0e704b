#pragma once
// The TempAlloc hot path of the memory front end: the calling thread's stack, bumped and popped in place.
#include "Runtime/Foundation/Internal/StackAllocatorInline.h"
#include "Runtime/Foundation/MemorySystem.h"

// 16 is the alignment nearly every request has; as a constant it keeps the bump to a few registers.
__attribute__((always_inline)) inline void* MemorySystem::TryAllocateTemp(size_t size, size_t alignment, MemoryLabel label)
{
    if (label != kMemTempAlloc || alignment > 16 || !m_Initialized)
        return nullptr;
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->TryAllocate(size ? size : 1, 16) : nullptr;
}

__attribute__((always_inline)) inline bool MemorySystem::TryDeallocateTemp(void* pointer, MemoryLabel label)
{
    if (label != kMemTempAlloc || !m_Initialized)
        return false;
    StackAllocator* stack = t_ThreadTempStack;
    return stack != nullptr && stack->TryFree(pointer);
}
