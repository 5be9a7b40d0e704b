/*
 * Hands out equal-sized blocks from larger chunks and finds a block's chunk again from its address
 * alone. Each pool keeps its chunks sorted by address for that search, and its own mutex guards
 * chunks and counters. A fixed table holds one pool per rounded size: allocation picks the pool by
 * size, while freeing, which knows no size, asks the pools in turn.
 */
#include "Runtime/Objects/Internal/ObjectStoragePool.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {
constexpr size_t kBlockAlignment = 16;
constexpr int kMaxPools = 8;

// Rounds up to a multiple of 16: 40 gives 48, and 48 stays 48.
size_t RoundToBlock(size_t size) { return (size + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment; }
}  // namespace

ObjectStoragePool::ObjectStoragePool(size_t objectSize)
    : m_ObjectSize(RoundToBlock(objectSize)),
      m_BlocksPerChunk(0),
      m_Chunks(kMemBaseObject),
      m_Current(0),
      m_EmptyChunks(0)
{
    // A size of 0 rounds to 0, which could not hold the free list link and would divide by zero
    // below.
    if (m_ObjectSize < sizeof(FreeBlock))
        m_ObjectSize = kBlockAlignment;
    // Blocks of 48 bytes give 65536 / 48 = 1365 per chunk; an object larger than a chunk gets one
    // to itself.
    m_BlocksPerChunk = m_ObjectSize <= kChunkBytes ? kChunkBytes / m_ObjectSize : 1;
}

ObjectStoragePool::~ObjectStoragePool()
{
    for (const Chunk& chunk : m_Chunks)
        FreeWithLabel(chunk.begin, kMemBaseObject);
}

size_t ObjectStoragePool::GetChunkCount() const
{
    AutoLock lock(m_Mutex);
    return m_Chunks.size();
}

size_t ObjectStoragePool::GetLiveCount() const
{
    AutoLock lock(m_Mutex);
    size_t live = 0;
    for (const Chunk& chunk : m_Chunks)
        live += chunk.live;
    return live;
}

// The caller holds the mutex. The halving relies on m_Chunks being in address order.
size_t ObjectStoragePool::FindChunk(const void* address) const
{
    // Addresses, not pointers: the block may belong to no chunk at all.
    const uintptr_t place = reinterpret_cast<uintptr_t>(address);
    size_t low = 0;
    size_t high = m_Chunks.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (place < reinterpret_cast<uintptr_t>(m_Chunks[middle].begin))
            high = middle;
        else
            low = middle + 1;
    }
    // low is the first chunk beginning above the address: the one before may hold it.
    if (low == 0)
        return m_Chunks.size();
    const Chunk& chunk = m_Chunks[low - 1];
    const size_t offset = size_t(place - reinterpret_cast<uintptr_t>(chunk.begin));
    // Rejects addresses past the chunk's last block or inside a block: with 48-byte blocks, offset
    // 96 is block 2, offset 100 is none.
    if (offset >= m_BlocksPerChunk * m_ObjectSize || offset % m_ObjectSize != 0)
        return m_Chunks.size();
    return low - 1;
}

bool ObjectStoragePool::AddChunk()
{
    const size_t bytes = m_BlocksPerChunk * m_ObjectSize;
    char* begin = static_cast<char*>(MallocWithLabel(bytes, kBlockAlignment, kMemBaseObject,
                                                     kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    // Room for the entry is secured before the insert, so either failure leaves the chunk table as
    // it was.
    if (begin == nullptr || !m_Chunks.reserve(m_Chunks.size() + 1)) {
        FreeWithLabel(begin, kMemBaseObject);
        VEXIL_ERROR("Out of memory for object storage");
        return false;
    }
    // Inserted at its place by address, as FindChunk needs.
    size_t index = 0;
    while (index < m_Chunks.size() &&
           reinterpret_cast<uintptr_t>(m_Chunks[index].begin) < reinterpret_cast<uintptr_t>(begin))
        ++index;
    const Chunk chunk{begin, 0, 0, nullptr};
    m_Chunks.insert(m_Chunks.begin() + index, &chunk, &chunk + 1);
    m_Current = index;
    // Counts as empty until Allocate takes its first block.
    ++m_EmptyChunks;
    return true;
}

void* ObjectStoragePool::Allocate()
{
    AutoLock lock(m_Mutex);
    const auto hasRoom = [this](const Chunk& chunk) {
        return chunk.freeList != nullptr || chunk.bumped < m_BlocksPerChunk;
    };
    // m_Current may equal the chunk count after a release, so the range test has to come first.
    if (m_Current >= m_Chunks.size() || !hasRoom(m_Chunks[m_Current])) {
        m_Current = 0;
        while (m_Current < m_Chunks.size() && !hasRoom(m_Chunks[m_Current]))
            ++m_Current;
        if (m_Current == m_Chunks.size() && !AddChunk())
            return nullptr;
    }
    Chunk& chunk = m_Chunks[m_Current];
    void* block;
    // Freed blocks are reused, last freed first, before untouched ones.
    if (chunk.freeList != nullptr) {
        block = chunk.freeList;
        chunk.freeList = chunk.freeList->next;
    } else {
        block = chunk.begin + chunk.bumped * m_ObjectSize;
        ++chunk.bumped;
    }
    if (chunk.live++ == 0)
        --m_EmptyChunks;
    return block;
}

bool ObjectStoragePool::Free(void* block)
{
    if (block == nullptr)
        return false;
    AutoLock lock(m_Mutex);
    const size_t index = FindChunk(block);
    if (index == m_Chunks.size())
        return false;
    Chunk& chunk = m_Chunks[index];
    // The link is written into the block itself, so the object must already be destroyed.
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = chunk.freeList;
    chunk.freeList = freed;
    if (--chunk.live == 0) {
        // An empty chunk starts over in address order: the objects made next lie side by side again instead
        // of in the order their predecessors were freed.
        chunk.freeList = nullptr;
        chunk.bumped = 0;
        // A count of 2 means a spare exists already, so this chunk goes back.
        if (++m_EmptyChunks > 1)
            ReleaseChunk(index);
    }
    return true;
}

// The caller holds the mutex, and the chunk has no live blocks.
void ObjectStoragePool::ReleaseChunk(size_t index)
{
    FreeWithLabel(m_Chunks[index].begin, kMemBaseObject);
    Chunk* chunks = m_Chunks.data();
    std::memmove(chunks + index, chunks + index + 1, (m_Chunks.size() - index - 1) * sizeof(Chunk));
    m_Chunks.pop_back();
    --m_EmptyChunks;
    // Indices above the gap move down by one: current 3 becomes 2 when chunk 1 goes. If the
    // current chunk itself went, the chunk count makes the next Allocate search from the lowest.
    if (m_Current > index)
        --m_Current;
    else if (m_Current == index)
        m_Current = m_Chunks.size();
}

namespace {
// The pools live as long as the process; a pool's slot is published once it is made, so frees read the
// table without the lock.
std::atomic<ObjectStoragePool*> s_Pools[kMaxPools];
Mutex s_PoolsMutex;

ObjectStoragePool* PoolForSize(size_t size)
{
    for (const std::atomic<ObjectStoragePool*>& slot : s_Pools) {
        ObjectStoragePool* pool = slot.load(std::memory_order_acquire);
        // Slots are filled front to back and not cleared, so the first empty one ends the search.
        if (pool == nullptr)
            break;
        if (pool->GetObjectSize() == RoundToBlock(size))
            return pool;
    }
    AutoLock lock(s_PoolsMutex);
    // Searched again under the lock, since another thread may have added this size since the first
    // pass.
    for (std::atomic<ObjectStoragePool*>& slot : s_Pools) {
        ObjectStoragePool* pool = slot.load(std::memory_order_relaxed);
        if (pool == nullptr) {
            pool = VexilNew<ObjectStoragePool>(kMemBaseObject, size);
            // Pairs with the acquire loads: whoever sees the pointer sees a fully constructed
            // pool.
            slot.store(pool, std::memory_order_release);
            return pool;
        }
        if (pool->GetObjectSize() == RoundToBlock(size))
            return pool;
    }
    VEXIL_ERROR("Too many pooled object sizes");
    return nullptr;
}
}  // namespace

void* AllocatePooledObjectMemory(size_t size)
{
    ObjectStoragePool* pool = PoolForSize(size);
    return pool != nullptr ? pool->Allocate() : nullptr;
}

// A pool that does not own the block leaves it alone and answers false, so asking each in turn is
// enough to find the owner.
bool FreePooledObjectMemory(void* memory)
{
    for (const std::atomic<ObjectStoragePool*>& slot : s_Pools) {
        ObjectStoragePool* pool = slot.load(std::memory_order_acquire);
        if (pool == nullptr)
            return false;
        if (pool->Free(memory))
            return true;
    }
    return false;
}
