#pragma once
// The memory front end: maps labels to allocators, owns the engine's allocators and the per-thread stacks.
#include "Runtime/Foundation/MemoryLabel.h"

#include <string>

class BaseAllocator;

class MemorySystem {
public:
    static MemorySystem& Get();

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);
    void Deallocate(void* pointer, MemoryLabel label);
    void* Reallocate(void* pointer, size_t size, size_t alignment, MemoryLabel label, int32_t options, const char* file, int line);
    void DeallocateFromOwner(void* pointer);
    BaseAllocator* FindOwningAllocator(const void* pointer);
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label);

    void CreateAllocators();
    void InitializeThreadTempAllocator(size_t size);  // 0: 1 MiB on the main thread, 64 KiB elsewhere
    void ReleaseThreadTempAllocator();
    void SetThreadTempAllocatorSize(size_t size);
    void EndOfFrame(int flag);
    void ThreadEndOfFrame();

    // Appends "Memory overview" and one line per created allocator.
    void PrintOverview(std::string& text);
};
