#include "Runtime/Foundation/DynamicHeapAllocator.h"

#include "Runtime/Foundation/Internal/AlignedBlockHeader.h"
#include "Runtime/Foundation/Internal/tlsf.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/LowLevelAllocator.h"
#include "Runtime/Foundation/Thread.h"

#include <cstring>

struct DynamicHeapAllocator::PoolRecord {
    PoolRecord* previous;
    PoolRecord* next;
    tlsf_t control;
    char* memory;
    size_t size;
    int32_t liveBlocks;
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

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, void* spare, const char* name)
    : BaseAllocator(name), m_Spare(spare), m_SplitSize(splitSize), m_UseLocking(useLocking), m_PoolSize(poolSize)
{
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    AutoLock lock(m_Mutex);
    ReleaseAllPools(m_SmallPools);
    ReleaseAllPools(m_LargePools);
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
    PoolRecord* pool = static_cast<PoolRecord*>(LowLevelAllocator::Malloc(sizeof(PoolRecord)));
    tlsf_t control = pool ? tlsf_create(memory, poolSize) : nullptr;
    if (control == nullptr) {
        LowLevelAllocator::Free(pool, sizeof(PoolRecord));
        LowLevelAllocator::Free(memory, poolSize);
        return nullptr;
    }
    m_TotalReservedBytes += poolSize;
    pool->control = control;
    pool->memory = static_cast<char*>(memory);
    pool->size = poolSize;
    pool->liveBlocks = 0;
    LinkFront(list, pool);
    return pool;
}

void* DynamicHeapAllocator::AllocateFromPools(PoolRecord*& list, size_t size, size_t roundedSize, size_t alignment)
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
    ++pool->liveBlocks;
    m_TotalAllocatedBytes += tlsf_block_size(pointer);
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
    ConditionalLock lock(m_Mutex, m_UseLocking);
    void* pointer = nullptr;
    if (size < kLargestRoundedRequest) {
        const size_t roundedSize = RoundRequest(size, alignment);
        pointer = AllocateFromPools(roundedSize < m_SplitSize ? m_SmallPools : m_LargePools, size, roundedSize, alignment);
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

bool DynamicHeapAllocator::DeallocateIfOwned(void* pointer)
{
    if (pointer == nullptr)
        return true;
    ConditionalLock lock(m_Mutex, m_UseLocking);
    bool inSmallList = false;
    if (PoolRecord* pool = FindPool(pointer, &inSmallList)) {
        m_TotalAllocatedBytes -= tlsf_block_size(pointer);
        --m_NumAllocations;
        tlsf_free(pool->control, pointer);
        if (--pool->liveBlocks == 0) {
            Unlink(inSmallList ? m_SmallPools : m_LargePools, pool);
            tlsf_destroy(pool->control);
            LowLevelAllocator::Free(pool->memory, pool->size);
            m_TotalReservedBytes -= pool->size;
            LowLevelAllocator::Free(pool, sizeof(PoolRecord));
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
}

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
