#include "Runtime/Foundation/DynamicHeapAllocator.h"

#include "Runtime/Foundation/AllocatorCounts.h"

#include "Runtime/Foundation/Internal/AlignedBlockHeader.h"
#include "Runtime/Foundation/Internal/LowLevelAllocator.h"
#include "Runtime/Foundation/Internal/StaticMutexLock.h"
#include "Runtime/Foundation/Internal/tlsf.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"

#include <atomic>
#include <cstring>
#include <pthread.h>

struct DynamicHeapAllocator::PoolRecord {
    PoolRecord* previous;
    PoolRecord* next;
    tlsf_t control;
    char* memory;
    size_t size;
    int32_t liveBlocks;   // written under the heap's lock with atomic stores; thread caches read it
    uint64_t generation;  // raised when the pool is returned, so that thread caches drop it
};

struct DynamicHeapAllocator::LargeBlockRecord {
    LargeBlockRecord* next;
    void* raw;
    void* user;
    size_t rawSize;
    size_t requestedSize;
};

namespace {
class ConditionalLock {
public:
    ConditionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex)
            m_Mutex->Lock();
    }
    ~ConditionalLock()
    {
        if (m_Mutex)
            m_Mutex->Unlock();
    }
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

// Larger requests can never come from a pool; rounding them would only overflow.
constexpr size_t kLargestRoundedRequest = size_t(1) << 62;

size_t AlignUp(size_t size, size_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }

// Rounds to 1/32 of the request's power of two, so that a freed block fits the next request of its class.
size_t RoundRequest(size_t size, size_t alignment)
{
    size_t rounded = AlignUp(size, alignment);
    if (rounded > 32) {
        const int shift = 63 - __builtin_clzll(rounded / 32);
        rounded = AlignUp(rounded, size_t(1) << shift);
    }
    return rounded;
}
}  // namespace

namespace {
// Class k (1 to 16) holds blocks of 16k to 16k + 15 usable bytes and serves requests of up to 16k bytes.
constexpr int kCacheClasses = 17;
constexpr size_t kLargestCachedBlock = kCacheClasses * 16 - 1;
constexpr uint8_t kCachePerClass = 8;
constexpr int64_t kCacheBytes = 8 * 1024;
constexpr int kCachesPerThread = 4;
}  // namespace

// One thread's cache for one heap; written by its thread alone (the byte and block counts are atomics so
// that the heap's figures can read them from other threads).
struct DynamicHeapAllocator::ThreadCache {
    std::atomic<DynamicHeapAllocator*> heap;  // null: a free slot, or its heap is gone
    int32_t heapIdentity;
    ThreadCache* previous;  // in the heap's list, under the registry's lock
    ThreadCache* next;
    // Only blocks of this one pool are cached, so that the pool's live count less the cached blocks tells
    // whether the pool would be empty without them.
    PoolRecord* hotPool;
    uint64_t hotGeneration;
    uintptr_t hotMemory;
    size_t hotSize;
    bool hotInSmallList;
    void* lists[kCacheClasses];  // linked through each block's first word
    uint8_t counts[kCacheClasses];
    std::atomic<int64_t> bytes;  // usable bytes of the cached blocks
    std::atomic<int64_t> blocks;
};

namespace {
struct ThreadCaches {
    DynamicHeapAllocator::ThreadCache slots[kCachesPerThread];
    bool exited;  // past the thread's exit clean-up: nothing more is cached
};
constinit thread_local ThreadCaches t_Caches{};

// Guards every heap's list of thread caches and the caches' heap fields against a heap's destruction; a
// plain mutex with a static initialiser, never taken while a heap's own lock is held.
pthread_mutex_t s_CacheRegistryMutex = PTHREAD_MUTEX_INITIALIZER;

using CacheRegistryLock = StaticMutexLock<s_CacheRegistryMutex>;

void AddTo(std::atomic<int64_t>& counter, int64_t delta)
{
    counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

int32_t LiveBlocks(const DynamicHeapAllocator::PoolRecord* pool)
{
    return __atomic_load_n(&pool->liveBlocks, __ATOMIC_RELAXED);
}
void SetLiveBlocks(DynamicHeapAllocator::PoolRecord* pool, int32_t count)
{
    __atomic_store_n(&pool->liveBlocks, count, __ATOMIC_RELAXED);
}

// Gives the thread's caches back at its exit; armed by the first cache the thread takes.
struct CacheCloser {
    ~CacheCloser();
};
}  // namespace

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, void* spare,
                                           const char* name)
    : BaseAllocator(name), m_Spare(spare), m_SplitSize(splitSize), m_UseLocking(useLocking), m_PoolSize(poolSize)
{
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    {
        // Threads' caches of this heap are dropped with the pools; their slots are free again.
        CacheRegistryLock registry;
        for (ThreadCache* cache = m_ThreadCaches; cache != nullptr; cache = cache->next)
            cache->heap.store(nullptr, std::memory_order_relaxed);
        m_ThreadCaches = nullptr;
    }
    AutoLock lock(m_Mutex);
    ReleaseAllPools(m_SmallPools);  // the reserve with the others: it stays linked in its list
    ReleaseAllPools(m_LargePools);
    m_EmptyPool = nullptr;
    while (m_SpareRecords != nullptr) {
        PoolRecord* record = m_SpareRecords;
        m_SpareRecords = record->next;
        LowLevelAllocator::Free(record, sizeof(PoolRecord));
    }
    while (m_LargeBlocks != nullptr) {
        LargeBlockRecord* record = m_LargeBlocks;
        m_LargeBlocks = record->next;
        LowLevelAllocator::Free(record->raw, record->rawSize);
        LowLevelAllocator::Free(record, sizeof(LargeBlockRecord));
    }
}

void DynamicHeapAllocator::ReleaseAllPools(PoolRecord*& list)
{
    while (list != nullptr) {
        PoolRecord* pool = list;
        Unlink(list, pool);
        LowLevelAllocator::Free(pool->memory, pool->size);
        LowLevelAllocator::Free(pool, sizeof(PoolRecord));
    }
}

void DynamicHeapAllocator::LinkFront(PoolRecord*& list, PoolRecord* pool)
{
    AutoLock lock(m_Mutex);
    if (list == nullptr) {
        pool->previous = pool->next = pool;
    } else {
        pool->next = list;
        pool->previous = list->previous;
        list->previous->next = pool;
        list->previous = pool;
    }
    list = pool;
}

void DynamicHeapAllocator::Unlink(PoolRecord*& list, PoolRecord* pool)
{
    AutoLock lock(m_Mutex);
    if (pool->next == pool) {
        list = nullptr;
    } else {
        pool->previous->next = pool->next;
        pool->next->previous = pool->previous;
        if (list == pool)
            list = pool->next;
    }
    pool->previous = pool->next = nullptr;
}

bool DynamicHeapAllocator::LocksQueries() const { return m_UseLocking || !CurrentThreadIsMainThread(); }

namespace {
// The pool of a circular list whose memory holds the pointer; the most recently successful pool comes first.
DynamicHeapAllocator::PoolRecord* FindPoolIn(DynamicHeapAllocator::PoolRecord* list, const char* p)
{
    if (list == nullptr)
        return nullptr;
    DynamicHeapAllocator::PoolRecord* pool = list;
    do {
        if (uintptr_t(p) - uintptr_t(pool->memory) < pool->size)
            return pool;
        pool = pool->next;
    } while (pool != list);
    return nullptr;
}
}  // namespace

DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::FindPool(const void* pointer, bool* inSmallList) const
{
    const char* p = static_cast<const char*>(pointer);
    if (PoolRecord* pool = FindPoolIn(m_LargePools, p)) {
        if (inSmallList)
            *inSmallList = false;
        return pool;
    }
    PoolRecord* pool = FindPoolIn(m_SmallPools, p);
    if (pool != nullptr && inSmallList)
        *inSmallList = true;
    return pool;
}

DynamicHeapAllocator::LargeBlockRecord* DynamicHeapAllocator::FindLargeBlock(const void* pointer) const
{
    for (LargeBlockRecord* record = m_LargeBlocks; record != nullptr; record = record->next) {
        if (record->user == pointer)
            return record;
    }
    return nullptr;
}

DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::CreatePool(PoolRecord*& list, size_t minimumSize)
{
    size_t poolSize = m_PoolSize;
    void* memory = LowLevelAllocator::Malloc(poolSize);
    while (memory == nullptr) {
        poolSize /= 2;
        if (poolSize <= 2 * minimumSize)
            return nullptr;
        memory = LowLevelAllocator::Malloc(poolSize);
    }
    PoolRecord* pool = m_SpareRecords;
    uint64_t generation = 0;
    if (pool != nullptr) {
        m_SpareRecords = pool->next;
        generation = pool->generation;
    } else {
        pool = static_cast<PoolRecord*>(LowLevelAllocator::Malloc(sizeof(PoolRecord)));
    }
    tlsf_t control = pool ? tlsf_create(memory, poolSize) : nullptr;
    if (control == nullptr) {
        if (pool != nullptr) {
            pool->next = m_SpareRecords;
            m_SpareRecords = pool;
        }
        LowLevelAllocator::Free(memory, poolSize);
        return nullptr;
    }
    __atomic_store_n(&pool->generation, generation, __ATOMIC_RELAXED);
    m_TotalReservedBytes += poolSize;
    pool->control = control;
    pool->memory = static_cast<char*>(memory);
    pool->size = poolSize;
    SetLiveBlocks(pool, 0);
    LinkFront(list, pool);
    return pool;
}

void* DynamicHeapAllocator::AllocateFromPools(PoolRecord*& list, size_t size, size_t roundedSize, size_t alignment,
                                              PoolRecord** usedPool)
{
    PoolRecord* pool = nullptr;
    void* pointer = nullptr;
    if (size < m_PoolSize && list != nullptr) {
        pool = list;
        pointer = tlsf_memalign(pool->control, alignment, roundedSize);
    }
    if (pointer == nullptr && size < m_PoolSize / 4) {
        if (list != nullptr) {
            for (pool = list->previous; pool != list; pool = pool->previous) {
                pointer = tlsf_memalign(pool->control, alignment, roundedSize);
                if (pointer != nullptr) {
                    Unlink(list, pool);
                    LinkFront(list, pool);
                    break;
                }
            }
        }
        if (pointer == nullptr && m_PoolSize > 2 * size) {
            pool = CreatePool(list, size);
            if (pool != nullptr)
                pointer = tlsf_memalign(pool->control, alignment, roundedSize);
        }
    }
    if (pointer == nullptr)
        return nullptr;
    if (pool == m_EmptyPool)
        m_EmptyPool = nullptr;  // the reserve is in use again
    SetLiveBlocks(pool, pool->liveBlocks + 1);
    m_TotalAllocatedBytes += tlsf_block_size(pointer);
    *usedPool = pool;
    return pointer;
}

void* DynamicHeapAllocator::AllocateLargeBlock(size_t size, size_t alignment)
{
    const size_t rawSize = AlignedBlockRawSize(size, alignment);
    LargeBlockRecord* record = static_cast<LargeBlockRecord*>(LowLevelAllocator::Malloc(sizeof(LargeBlockRecord)));
    void* raw = (record != nullptr && rawSize != 0) ? LowLevelAllocator::Malloc(rawSize) : nullptr;
    if (raw == nullptr) {
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        LowLevelAllocator::Free(record, sizeof(LargeBlockRecord));
        return nullptr;
    }
    record->raw = raw;
    record->rawSize = rawSize;
    record->requestedSize = size;
    record->user = AlignAndWriteHeader(raw, size, alignment);
    {
        AutoLock lock(m_Mutex);
        record->next = m_LargeBlocks;
        m_LargeBlocks = record;
    }
    m_TotalReservedBytes += size;
    m_TotalAllocatedBytes += size;
    m_BookKeepingMemoryUsage += rawSize - size;
    return record->user;
}

void* DynamicHeapAllocator::Allocate(size_t size, size_t alignment)
{
    ++AllocatorCounts::t_BlocksMade;
    const bool cacheable = alignment <= 16 && size - 1 < kLargestCachedBlock / 16 * 16;
    ThreadCache* cache = nullptr;
    if (cacheable && (cache = FindThreadCache()) != nullptr) {
        const size_t index = (size + 15) >> 4;
        if (void* block = cache->lists[index]) {
            cache->lists[index] = *static_cast<void**>(block);
            --cache->counts[index];
            AddTo(cache->bytes, -int64_t(tlsf_block_size(block)));
            AddTo(cache->blocks, -1);
            return block;
        }
    }
    if (cacheable && cache == nullptr)
        cache = AttachThreadCache();
    ConditionalLock lock(m_Mutex, m_UseLocking);
    void* pointer = nullptr;
    if (size < kLargestRoundedRequest) {
        const size_t roundedSize = RoundRequest(size, alignment);
        const bool inSmallList = roundedSize < m_SplitSize;
        PoolRecord* pool = nullptr;
        pointer = AllocateFromPools(inSmallList ? m_SmallPools : m_LargePools, size, roundedSize, alignment, &pool);
        if (pointer != nullptr && cache != nullptr)
            SetHotPool(*cache, pool, inSmallList);
    }
    if (pointer == nullptr)
        pointer = AllocateLargeBlock(size, alignment);
    if (pointer == nullptr)
        return nullptr;
    if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_TotalAllocatedBytes;
    ++m_NumAllocations;
    return pointer;
}

void DynamicHeapAllocator::Deallocate(void* pointer) { DeallocateIfOwned(pointer); }

// The first pool to empty is kept as the heap's reserve, so that the next allocations after a wave of frees
// do not take fresh memory from the system (and fault its pages in again). A pool that empties while the
// reserve is held is returned, and the true result says so; the record is kept for reuse with a new
// generation.
bool DynamicHeapAllocator::FreeInPool(PoolRecord* pool, bool inSmallList, void* pointer)
{
    m_TotalAllocatedBytes -= tlsf_block_size(pointer);
    --m_NumAllocations;
    tlsf_free(pool->control, pointer);
    SetLiveBlocks(pool, pool->liveBlocks - 1);
    if (pool->liveBlocks != 0)
        return false;
    if (m_EmptyPool == nullptr) {
        m_EmptyPool = pool;
        return false;
    }
    Unlink(inSmallList ? m_SmallPools : m_LargePools, pool);
    tlsf_destroy(pool->control);
    __atomic_store_n(&pool->generation, pool->generation + 1, __ATOMIC_RELEASE);
    LowLevelAllocator::Free(pool->memory, pool->size);
    m_TotalReservedBytes -= pool->size;
    pool->next = m_SpareRecords;
    m_SpareRecords = pool;
    return true;
}

bool DynamicHeapAllocator::DeallocateIfOwned(void* pointer)
{
    if (pointer == nullptr)
        return true;
    ThreadCache* cache = FindThreadCache();
    if (cache != nullptr && uintptr_t(pointer) - cache->hotMemory < cache->hotSize && (uintptr_t(pointer) & 15) == 0 &&
        __atomic_load_n(&cache->hotPool->generation, __ATOMIC_ACQUIRE) == cache->hotGeneration) {
        // Inside the cache's live pool, so a block of this heap; the pool cannot go while this block lives.
        const size_t blockSize = tlsf_block_size(pointer);
        const size_t index = blockSize >> 4;
        const int64_t cachedBlocks = cache->blocks.load(std::memory_order_relaxed);
        if (index >= 1 && index < size_t(kCacheClasses) && cache->counts[index] < kCachePerClass &&
            cache->bytes.load(std::memory_order_relaxed) + int64_t(blockSize) <= kCacheBytes &&
            LiveBlocks(cache->hotPool) - cachedBlocks > 1) {
            *static_cast<void**>(pointer) = cache->lists[index];
            cache->lists[index] = pointer;
            ++cache->counts[index];
            AddTo(cache->bytes, int64_t(blockSize));
            AddTo(cache->blocks, 1);
            return true;
        }
    }
    if (cache == nullptr)
        cache = AttachThreadCache();
    ConditionalLock lock(m_Mutex, m_UseLocking);
    bool inSmallList = false;
    if (PoolRecord* pool = FindPool(pointer, &inSmallList)) {
        const bool small = tlsf_block_size(pointer) <= kLargestCachedBlock;
        const bool released = FreeInPool(pool, inSmallList, pointer);
        if (cache != nullptr && cache->hotPool == pool && !released) {
            // Only this thread's cached blocks keep the pool: they go back so that it can be returned.
            if (LiveBlocks(pool) <= cache->blocks.load(std::memory_order_relaxed))
                FlushThreadCache(*cache);
        } else if (cache != nullptr && small && !released) {
            SetHotPool(*cache, pool, inSmallList);
        }
        return true;
    }
    LargeBlockRecord* previous = nullptr;
    LargeBlockRecord* record = m_LargeBlocks;
    while (record != nullptr && record->user != pointer) {
        previous = record;
        record = record->next;
    }
    if (record == nullptr)
        return false;
    m_TotalAllocatedBytes -= record->requestedSize;
    m_BookKeepingMemoryUsage -= record->rawSize - record->requestedSize;
    --m_NumAllocations;
    {
        AutoLock listLock(m_Mutex);
        (previous ? previous->next : m_LargeBlocks) = record->next;
    }
    m_TotalReservedBytes -= record->requestedSize;
    LowLevelAllocator::Free(record->raw, record->rawSize);
    LowLevelAllocator::Free(record, sizeof(LargeBlockRecord));
    return true;
}

void* DynamicHeapAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    ++AllocatorCounts::t_BlocksMade;
    if (size == 0) {
        Deallocate(pointer);
        return nullptr;
    }
    ConditionalLock lock(m_Mutex, m_UseLocking);
    size_t oldSize;
    if (PoolRecord* pool = FindPool(pointer, nullptr)) {
        oldSize = tlsf_block_size(pointer);
        if (size < kLargestRoundedRequest) {
            void* moved = tlsf_realloc(pool->control, pointer, alignment, AlignUp(size, alignment));
            if (moved != nullptr) {
                m_TotalAllocatedBytes += tlsf_block_size(moved);
                m_TotalAllocatedBytes -= oldSize;
                if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
                    m_PeakAllocatedBytes = m_TotalAllocatedBytes;
                return moved;
            }
        }
    } else if (LargeBlockRecord* record = FindLargeBlock(pointer)) {
        oldSize = record->requestedSize;
    } else {
        return nullptr;  // not a block of this heap: nothing here knows its size
    }
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    DeallocateIfOwned(pointer);
    return moved;
}

bool DynamicHeapAllocator::Contains(const void* pointer)
{
    ConditionalLock lock(m_Mutex, LocksQueries());
    return FindPool(pointer, nullptr) != nullptr || FindLargeBlock(pointer) != nullptr;
}

size_t DynamicHeapAllocator::GetPtrSize(const void* pointer)
{
    ConditionalLock lock(m_Mutex, LocksQueries());
    if (FindPool(pointer, nullptr) != nullptr)
        return tlsf_block_size(pointer);
    LargeBlockRecord* record = FindLargeBlock(pointer);
    return record ? AlignedBlockSize(pointer) : 0;
}

namespace {
void VisitBlock(void*, size_t, int, void*) {}
}  // namespace

bool DynamicHeapAllocator::CheckIntegrity()
{
    AutoLock lock(m_Mutex);
    for (PoolRecord* list : {m_SmallPools, m_LargePools}) {
        if (list == nullptr)
            continue;
        PoolRecord* pool = list;
        do {
            tlsf_check(pool->control);
            tlsf_walk_pool(pool->control, &VisitBlock, nullptr);
            pool = pool->next;
        } while (pool != list);
    }
    return true;
}

DynamicHeapAllocator::ThreadCache* DynamicHeapAllocator::FindThreadCache()
{
    for (ThreadCache& cache : t_Caches.slots) {
        if (cache.heapIdentity == m_AllocatorIdentifier && cache.heap.load(std::memory_order_relaxed) == this)
            return &cache;
    }
    return nullptr;
}

// A free slot of the calling thread becomes this heap's cache; none is taken after the thread's exit
// clean-up, or when the thread already caches for as many heaps as it has slots.
DynamicHeapAllocator::ThreadCache* DynamicHeapAllocator::AttachThreadCache()
{
    if (t_Caches.exited)
        return nullptr;
    for (ThreadCache& cache : t_Caches.slots) {
        if (cache.heap.load(std::memory_order_relaxed) != nullptr)
            continue;
        static thread_local CacheCloser closer;
        (void)closer;
        // A slot whose heap is gone still holds that heap's blocks, which went with its pools.
        for (int i = 0; i < kCacheClasses; ++i) {
            cache.lists[i] = nullptr;
            cache.counts[i] = 0;
        }
        cache.hotPool = nullptr;
        cache.hotMemory = 0;
        cache.hotSize = 0;
        cache.bytes.store(0, std::memory_order_relaxed);
        cache.blocks.store(0, std::memory_order_relaxed);
        cache.heapIdentity = m_AllocatorIdentifier;
        // Only tried: a reallocation reaches here holding the heap's lock, and a thread's exit takes the
        // registry's lock before the heap's. Without it the request is served uncached this once.
        if (pthread_mutex_trylock(&s_CacheRegistryMutex) != 0)
            return nullptr;
        cache.previous = nullptr;
        cache.next = m_ThreadCaches;
        if (m_ThreadCaches != nullptr)
            m_ThreadCaches->previous = &cache;
        m_ThreadCaches = &cache;
        cache.heap.store(this, std::memory_order_relaxed);
        pthread_mutex_unlock(&s_CacheRegistryMutex);
        return &cache;
    }
    return nullptr;
}

// Under the heap's lock when locking is on. The cache moves to the pool its thread works in now.
void DynamicHeapAllocator::SetHotPool(ThreadCache& cache, PoolRecord* pool, bool inSmallList)
{
    if (cache.hotPool == pool && cache.hotGeneration == pool->generation)
        return;
    FlushThreadCache(cache);
    cache.hotPool = pool;
    cache.hotGeneration = pool->generation;
    cache.hotMemory = uintptr_t(pool->memory);
    cache.hotSize = pool->size;
    cache.hotInSmallList = inSmallList;
}

void DynamicHeapAllocator::FlushThreadCache(ThreadCache& cache)
{
    if (cache.blocks.load(std::memory_order_relaxed) == 0)
        return;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    for (int i = 0; i < kCacheClasses; ++i) {
        void* block = cache.lists[i];
        while (block != nullptr) {
            void* next = *static_cast<void**>(block);
            FreeInPool(cache.hotPool, cache.hotInSmallList, block);
            block = next;
        }
        cache.lists[i] = nullptr;
        cache.counts[i] = 0;
    }
    cache.bytes.store(0, std::memory_order_relaxed);
    cache.blocks.store(0, std::memory_order_relaxed);
}

// Under the registry's lock: the cache's blocks go back and its slot is free again.
void DynamicHeapAllocator::DetachThreadCache(ThreadCache& cache)
{
    DynamicHeapAllocator* heap = cache.heap.load(std::memory_order_relaxed);
    if (heap == nullptr)
        return;
    heap->FlushThreadCache(cache);
    (cache.previous ? cache.previous->next : heap->m_ThreadCaches) = cache.next;
    if (cache.next != nullptr)
        cache.next->previous = cache.previous;
    cache.heap.store(nullptr, std::memory_order_relaxed);
}

void DynamicHeapAllocator::ReleaseCallingThreadCaches()
{
    CacheRegistryLock registry;
    for (ThreadCache& cache : t_Caches.slots)
        DetachThreadCache(cache);
}

namespace {
CacheCloser::~CacheCloser()
{
    t_Caches.exited = true;
    DynamicHeapAllocator::ReleaseCallingThreadCaches();
}
}  // namespace

void DynamicHeapAllocator::ThreadCleanup()
{
    if (ThreadCache* cache = FindThreadCache()) {
        CacheRegistryLock registry;
        DetachThreadCache(*cache);
    }
}

// Cached blocks are free: they are taken off the pools' figures. Read under the registry's lock and then the
// heap's, so that no flush moves blocks between the caches and the pools while both are read.
DynamicHeapAllocator::LiveFigures DynamicHeapAllocator::GetLiveFigures()
{
    CacheRegistryLock registry;
    ConditionalLock lock(m_Mutex, LocksQueries());
    int64_t bytes = 0, blocks = 0;
    for (ThreadCache* cache = m_ThreadCaches; cache != nullptr; cache = cache->next) {
        bytes += cache->bytes.load(std::memory_order_relaxed);
        blocks += cache->blocks.load(std::memory_order_relaxed);
    }
    return {m_TotalAllocatedBytes - size_t(bytes), m_NumAllocations - int(blocks)};
}

size_t DynamicHeapAllocator::GetAllocatedMemorySize() { return GetLiveFigures().allocatedBytes; }

int DynamicHeapAllocator::GetNumberOfAllocations() { return GetLiveFigures().allocations; }

size_t DynamicHeapAllocator::GetReservedMemorySize()
{
    ConditionalLock lock(m_Mutex, LocksQueries());
    return m_TotalReservedBytes;
}

// Counted at the pools, so a block that waited in a cache when the peak was reached is counted in it.
size_t DynamicHeapAllocator::GetPeakAllocatedMemorySize()
{
    ConditionalLock lock(m_Mutex, LocksQueries());
    return m_PeakAllocatedBytes;
}

size_t DynamicHeapAllocator::GetBookkeepingMemorySize()
{
    ConditionalLock lock(m_Mutex, LocksQueries());
    return m_BookKeepingMemoryUsage;
}
