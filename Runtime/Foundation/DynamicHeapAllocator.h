#pragma once
// A heap of TLSF pools taken from the system, with oversized requests served as separate system blocks.
// It serves every allocation of the process until the main allocators exist.
// Each thread keeps a few freed small blocks of one pool per size class in front of the pools, so that an
// allocate-free pair takes no lock; a cached block counts as free in every figure, and the cache goes back to
// the pools when it is full, when the thread moves to another pool, at thread exit and on ThreadCleanup.
// One emptied pool is kept as a reserve, so that allocating after freeing does not take fresh system memory;
// further emptied pools go back to the system, and the reserve goes with the heap.
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Mutex.h"

class DynamicHeapAllocator final : public BaseAllocator {
public:
    // Requests below splitSize use the small-pool list, the others the large-pool list. With useLocking off,
    // only list edits lock, and ownership and size queries lock when called off the main thread.
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, void* spare, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    size_t GetPtrSize(const void* pointer) override;
    bool CheckIntegrity() override;

    // The figures are read under the heap's lock (when it takes one): other threads change them under it.
    size_t GetAllocatedMemorySize() override;
    size_t GetReservedMemorySize() override;
    size_t GetPeakAllocatedMemorySize() override;
    size_t GetBookkeepingMemorySize() override;
    int GetNumberOfAllocations() override;
    // Gives the calling thread's cached blocks back to the pools.
    void ThreadCleanup() override;

    struct PoolRecord;
    struct LargeBlockRecord;
    struct ThreadCache;

private:
    PoolRecord* FindPool(const void* pointer, bool* inSmallList) const;
    LargeBlockRecord* FindLargeBlock(const void* pointer) const;
    void* AllocateFromPools(PoolRecord*& list, size_t size, size_t roundedSize, size_t alignment,
                            PoolRecord** usedPool);
    void* AllocateLargeBlock(size_t size, size_t alignment);
    PoolRecord* CreatePool(PoolRecord*& list, size_t minimumSize);
    void LinkFront(PoolRecord*& list, PoolRecord* pool);
    void Unlink(PoolRecord*& list, PoolRecord* pool);
    void ReleaseAllPools(PoolRecord*& list);
    bool LocksQueries() const;
    ThreadCache* FindThreadCache();
    ThreadCache* AttachThreadCache();
    void SetHotPool(ThreadCache& cache, PoolRecord* pool, bool inSmallList);
    void FlushThreadCache(ThreadCache& cache);
    bool FreeInPool(PoolRecord* pool, bool inSmallList, void* pointer);
    struct LiveFigures {
        size_t allocatedBytes;
        int allocations;
    };
    LiveFigures GetLiveFigures();  // the pools' figures less what waits in the thread caches
    static void DetachThreadCache(ThreadCache& cache);

public:
    // Gives back every cache of the calling thread (thread exit).
    static void ReleaseCallingThreadCaches();

    void* m_Spare;
    size_t m_SplitSize;
    PoolRecord* m_SmallPools = nullptr;  // circular, most recently successful first
    PoolRecord* m_LargePools = nullptr;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeBlocks = nullptr;  // newest first
    // Records of returned pools, kept for reuse until the heap goes: a thread cache may still read a
    // record's generation to learn that its pool is gone.
    PoolRecord* m_SpareRecords = nullptr;
    // The one pool kept, empty and still in its list, when its last block went; null when none is.
    PoolRecord* m_EmptyPool = nullptr;
    ThreadCache* m_ThreadCaches = nullptr;  // under the thread-cache registry's lock
};
