#pragma once
// The TempAlloc hot path of the memory front end: the calling thread's stack, bumped and popped in place.
#include "Runtime/Foundation/Internal/StackAllocatorInline.h"
#include "Runtime/Foundation/MemorySystem.h"

__attribute__((always_inline)) inline void* MemorySystem::TryAllocateTemp(size_t size, size_t alignment,
                                                                          MemoryLabel label)
{
    if (label != kMemTempAlloc || alignment > 16 || !IsInitialized())
        return nullptr;
    StackAllocator* stack = t_ThreadTempStack;
    return stack ? stack->TryAllocate(size ? size : 1, 16) : nullptr;
}

__attribute__((always_inline)) inline bool MemorySystem::TryDeallocateTemp(void* pointer, MemoryLabel label)
{
    if (label != kMemTempAlloc)
        return false;
    StackAllocator* stack = t_ThreadTempStack;
    return stack != nullptr && stack->TryFree(pointer);
}
