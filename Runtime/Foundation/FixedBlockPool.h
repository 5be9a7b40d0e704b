#pragma once
// Pool of equal-size blocks carved from large chunks ("bubbles"), for objects made and dropped in great numbers.
// Blocks go back to the pool's free list, never to the memory system; bubbles live until the pool is destroyed.
// Not locked: each pool belongs to one owner that serialises its use.
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstdint>

class FixedBlockPool {
public:
    // Neither the flag nor the name is kept. Blocks are at least 8 bytes (they hold the free-list link);
    // the bubble size is rounded up to a multiple of 4,096 bytes.
    FixedBlockPool(bool flag, const char* name, uint32_t blockSize, uint32_t bubbleSize, MemoryLabel label,
                   int32_t alignment = 16);
    ~FixedBlockPool();
    FixedBlockPool(const FixedBlockPool&) = delete;
    FixedBlockPool& operator=(const FixedBlockPool&) = delete;

    void* Allocate(uint32_t size);  // null (and a logged error) when size exceeds the block size
    void* AllocateBlock() { return Allocate(m_BlockSize); }
    void Free(void* block);  // null is ignored

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetBubbleSize() const { return m_BubbleSize; }
    uint32_t GetBubbleCount() const { return m_BubbleCount; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    bool AddBubble();

    uint32_t m_BlockSize;
    uint32_t m_BubbleSize;
    int32_t m_BlocksPerBubble;
    void** m_Bubbles;  // bubble pointers, under the pool's label
    uint32_t m_BubbleCount;
    uint32_t m_BubbleCapacity;
    FreeBlock* m_FreeHead;
    bool m_MayGrow;
    int32_t m_Alignment;
    MemoryLabel m_Label;
};

// The process-wide list of pools that live as long as the process; clean-up destroys each one and frees it
// with label PoolAlloc, so registered pools must be made with VexilNew(kMemPoolAlloc, ...).
void RegisterFixedBlockPool(FixedBlockPool* pool);
// The hook pair that creates and destroys the list; the argument is unused. Until the pair is registered,
// the first RegisterFixedBlockPool creates the list.
void InitializeFixedBlockPoolRegistry(void* unused = nullptr);
void CleanupFixedBlockPoolRegistry(void* unused = nullptr);
