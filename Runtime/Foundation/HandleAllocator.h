#pragma once
// 32-bit handles: a 24-bit slot index and an 8-bit generation, so that a stale handle can be told from a live one.
// Entry 0 is never handed out, so a handle is never 0. Not locked: one owner serialises its use.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstdint>

class HandleAllocator {
public:
    explicit HandleAllocator(MemoryLabel label);
    ~HandleAllocator();
    HandleAllocator(const HandleAllocator&) = delete;
    HandleAllocator& operator=(const HandleAllocator&) = delete;

    uint32_t Allocate();  // index | generation << 24; a freed index comes back one generation higher
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }
    void Free(uint32_t handle) { FreeIndex(handle & kIndexMask); }
    void FreeIndex(uint32_t index);
    bool IsValid(uint32_t handle) const;  // true only for the entry's current handle
    void FreeAll();

    static const uint32_t kIndexMask = 0xFFFFFF;

private:
    // An entry holds, in bits 0-23, its own index while live or the next free index while free;
    // bits 24-31 are its generation, which survives freeing.
    uint32_t* m_Entries;
    uint32_t m_EntryCount;
    uint32_t m_EntryCapacity;
    MemoryLabel m_Label;
    uint32_t m_FreeHead;  // equals the entry count when no entry is free
};
