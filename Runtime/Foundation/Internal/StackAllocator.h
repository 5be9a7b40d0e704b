#pragma once
// A bump stack for short-lived memory, used by one thread only. Requests that do not fit overflow into the
// TempJobAlloc allocator; the next frame's maintenance then grows the block to hold what overflowed.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/MemoryLabel.h"

class StackAllocator final : public BaseAllocator {
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;
    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    void FrameMaintenance(bool cleanup) override;

    size_t GetAllocatedMemorySize() override;
    size_t GetPeakAllocatedMemorySize() override;
    size_t GetBookkeepingMemorySize() override;  // 16 per live stack block
    int GetNumberOfAllocations() override;

    // Replaces the block of an empty stack; false (and the old block kept) when the stack is in use or
    // the new block cannot be had. Blocks are at most 16 GiB, which keeps the packed usage counter exact.
    bool SetBlockSize(size_t blockSize);

    bool IsEmpty() const { return m_State->top == nullptr; }
    size_t GetBlockSize() const { return m_State->blockSize; }
    size_t GetOverflowBytes() const { return m_OverflowBytes; }
    size_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }
    bool InBlock(const void* pointer) const { return TempAllocFastPath::InBlock(m_State, pointer); }

private:
    friend class MemorySystem;
    friend class TLSAllocator;
    // The bump and pop of the TempAlloc hot path, defined in Internal/StackAllocatorInline.h so that the
    // front end can inline them: null / false when the request is not one for the stack block itself.
    inline void* TryAllocate(size_t size, size_t alignment);
    inline bool TryFree(void* pointer);

    char* FreePosition() const;
    void* AllocateOverflow(size_t size, size_t alignment);
    void SetBlock(char* block, size_t blockSize);
    // Refuses every later push for good (the memory system shut down); frees still work. Called from the
    // thread that shuts the memory system down, when no other thread allocates any more.
    void Close();
    uint64_t Usage() const { return m_State->peakUsage - m_State->headroom; }
    // On the calling thread, which the stack serves: its state moves into the thread's t_Stack, where the
    // inlined TempAlloc paths find it, and back.
    void AttachToThread();
    void DetachFromThread();

    // Block, top and the live-block counters, laid out for the inlined TempAlloc paths of MemoryLabel.h:
    // m_OwnState, or the serving thread's t_Stack while attached to it.
    TempAllocFastPath::Stack* m_State = &m_OwnState;
    TempAllocFastPath::Stack m_OwnState = {};
    size_t m_OverflowBytes = 0;
    size_t m_PeakOverflowBytes = 0;
    int32_t m_OverflowBlocks = 0;  // live overflow blocks (a block of 0 bytes adds no overflow bytes)
    bool m_Closed = false;
};
