#pragma once
// Lock-free block allocator for TempJobAlloc: any thread allocates by bumping the current block, any thread
// frees; a block is reused once all its allocations are gone. Overflows into TempOverflow when full.
// Small requests come from a run of the current block that the calling thread reserves with one atomic add
// and then bumps alone; the run holds one user of its block, and the allocations and frees the thread makes in
// it are counted by that thread and added to the block's users in one go when the run closes.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Mutex.h"

#include <atomic>

class AddressMap;

class ThreadsafeLinearAllocator final : public BaseAllocator {
public:
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;

    size_t GetAllocatedMemorySize() override;
    size_t GetReservedMemorySize() override;
    // Closes the calling thread's run, so that its block can be reused once its allocations are gone.
    void ThreadCleanup() override;
    // Closes the calling thread's run, whichever allocator it belongs to (thread exit).
    static void CloseCallingThreadRun();

    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(std::memory_order_acquire); }
    int GetBlockCount() const { return m_NumBlocks.load(std::memory_order_acquire); }
    int GetOverflowCount() const { return m_OverflowCount.load(std::memory_order_acquire); }

    // One entry per block. Used bytes and users share one atomic word (users in the upper 32 bits), so that
    // taking a slice is one atomic add, and a block is reset only by a swap that sees it without users.
    struct Block {
        char* memory;
        std::atomic<uint64_t> usage;
    };
    // A thread's run; lives in the thread's own storage and is linked into its allocator while open.
    struct ThreadRun;

private:
    bool SelectBlock(int full);
    void* AllocateOverflow(size_t size, size_t alignment, size_t need);
    // A slice of `need` bytes of the current block with one user taken; null when no block is current.
    char* ReserveSlice(size_t need, int* blockIndex);
    void* AllocateMiss(size_t size, size_t alignment);
    void DeallocateMiss(void* pointer, uint32_t info);
    void* AllocateInNewRun(size_t size, size_t alignment);
    void AddUsers(int blockIndex, int64_t users);
    static void CloseRun(ThreadRun& run);

    Block* m_Blocks;                  // room for m_MaxBlocks entries
    std::atomic<int> m_CurrentBlock;  // -1: every block full and no more may be made
    std::atomic<int> m_NumBlocks{0};
    std::atomic<int> m_OverflowCount{0};  // live overflow allocations
    int m_BlockSize;
    int m_MaxBlocks;
    int m_RunSize;                // bytes a thread reserves at a time
    int m_RunLimit;               // larger requests take a slice of their own
    ThreadRun* m_Runs = nullptr;  // the open runs, under the run registry's lock
    Mutex m_Mutex;                // block switches and the overflow record only
    // The overflow blocks, so that ownership is answered for them alone and not for every TempOverflow block.
    AddressMap* m_OverflowBlocks;
};
