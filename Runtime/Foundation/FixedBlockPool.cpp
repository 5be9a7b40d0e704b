/*
 * Serves equal-size blocks by popping an intrusive free list and takes them back by pushing onto
 * it, so both are constant-time unless the list is empty. An empty list makes Allocate add a
 * bubble, which is cut into blocks and threaded onto the list. The second half keeps a
 * mutex-guarded array of registered pools. The registry owns what it is given: clean-up destroys
 * the pools, then the array, then the registry itself, after which a new one can be started.
 */
#include "Runtime/Foundation/FixedBlockPool.h"

#include "Runtime/Foundation/InitCleanupHooks.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"

#include <algorithm>

namespace {
const uint32_t kMinimumBlockSize = 8;
const uint32_t kBubbleGranularity = 4096;

uint32_t RoundUpToBubbleGranularity(uint32_t size)
{
    // 5000 becomes (5000 + 4095) / 4096 = 2 granules, so 8192; an exact multiple is unchanged and
    // 0 stays 0.
    return (size + kBubbleGranularity - 1) / kBubbleGranularity * kBubbleGranularity;
}
}  // namespace

FixedBlockPool::FixedBlockPool(bool, const char*, uint32_t blockSize, uint32_t bubbleSize, MemoryLabel label,
                               int32_t alignment)
    : m_BlockSize(std::max(blockSize, kMinimumBlockSize)),
      m_BubbleSize(RoundUpToBubbleGranularity(bubbleSize)),
      m_BlocksPerBubble(0),
      m_Bubbles(nullptr),
      m_BubbleCount(0),
      m_BubbleCapacity(0),
      m_FreeHead(nullptr),
      m_MayGrow(true),
      m_Alignment(alignment),
      m_Label(label)
{
    // Below 2^31 the rounding of the block size cannot wrap, and the size fits the int cast in
    // Allocate's message.
    VEXIL_ASSERT(m_BlockSize < 0x80000000u);
    // A bubble smaller than one block would hand out memory past its end.
    if (m_BubbleSize < m_BlockSize)
        m_BubbleSize = RoundUpToBubbleGranularity(m_BlockSize);
    // The division drops any tail: 4096 / 24 gives 170 blocks and leaves the last 16 bytes unused.
    m_BlocksPerBubble = static_cast<int32_t>(m_BubbleSize / m_BlockSize);
}

FixedBlockPool::~FixedBlockPool()
{
    // Bubbles are freed whole, so blocks still held by callers dangle afterwards, and no
    // destructor runs for objects built in them.
    for (uint32_t i = 0; i < m_BubbleCount; ++i)
        FreeWithLabel(m_Bubbles[i], m_Label);
    if (m_Bubbles != nullptr)
        FreeWithLabel(m_Bubbles, m_Label);
    m_Bubbles = nullptr;
    m_BubbleCount = 0;
    m_BubbleCapacity = 0;
    m_FreeHead = nullptr;
}

void* FixedBlockPool::Allocate(uint32_t size)
{
    if (size > m_BlockSize) {
        std::string message = FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                           static_cast<int>(size), static_cast<int>(m_BlockSize));
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return nullptr;
    }
    // AddBubble's result is not needed: the list is still empty if it failed, and the next test
    // covers that case together with a pool that may not grow.
    if (m_FreeHead == nullptr && m_MayGrow)
        AddBubble();
    if (m_FreeHead == nullptr)
        return nullptr;
    // The link lives in the block's own first bytes, so it must be read before the caller can
    // overwrite it. The block is not cleared.
    FreeBlock* block = m_FreeHead;
    m_FreeHead = block->next;
    return block;
}

void FixedBlockPool::Free(void* block)
{
    if (block == nullptr)
        return;
    // The link overwrites the start of the block. The block must come from this pool and not be
    // free already, or the list would loop and hand it out twice.
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = m_FreeHead;
    m_FreeHead = freed;
}

bool FixedBlockPool::AddBubble()
{
    if (m_BubbleCount == m_BubbleCapacity) {
        uint32_t capacity = std::max<uint32_t>(m_BubbleCapacity * 2, 1);
        // The result goes to a local first, so a failed growth leaves the old array and its
        // bubbles owned by the pool.
        void* grown = ReallocWithLabel(m_Bubbles, capacity * sizeof(void*), alignof(void*), m_Label,
                                       kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        if (grown == nullptr) {
            LogMessage("out of memory!", 0, __FILE__, __LINE__, kLogModeError);
            return false;
        }
        m_Bubbles = static_cast<void**>(grown);
        m_BubbleCapacity = capacity;
    }
    // If this fails, the count is unchanged and a grown pointer array simply keeps its spare slot
    // for the next attempt.
    uint8_t* bubble =
        static_cast<uint8_t*>(MallocWithLabel(m_BubbleSize, static_cast<size_t>(m_Alignment), m_Label,
                                              kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (bubble == nullptr) {
        LogMessage("out of memory!", 0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    m_Bubbles[m_BubbleCount++] = bubble;

    // Chain the blocks in address order in front of whatever was free before.
    FreeBlock* next = m_FreeHead;
    // Only the bubble's start is sure to have m_Alignment: with 24-byte blocks and alignment 16,
    // block 1 is aligned to 8.
    for (int32_t i = m_BlocksPerBubble - 1; i >= 0; --i) {
        FreeBlock* block = reinterpret_cast<FreeBlock*>(bubble + static_cast<size_t>(i) * m_BlockSize);
        block->next = next;
        next = block;
    }
    m_FreeHead = next;
    return true;
}

// Registry of the process-lifetime pools, made by its initialisation hook. A pool registered before the hooks
// ran (static initialisation) creates the list itself; the lock makes that safe from any thread.
namespace {
struct PoolRegistry {
    FixedBlockPool** pools;
    uint32_t count;
    uint32_t capacity;
};
PoolRegistry* s_PoolRegistry = nullptr;

Mutex& PoolRegistryMutex()
{
    // Built on first use, so a registration from another file's static initialiser finds a
    // constructed mutex.
    static Mutex mutex;
    return mutex;
}

// The caller must hold the registry mutex. Calling it again keeps the existing list.
void CreatePoolRegistryLocked()
{
    if (s_PoolRegistry == nullptr)
        s_PoolRegistry = VexilNew<PoolRegistry>(kMemPoolAlloc, PoolRegistry{nullptr, 0, 0});
}
}  // namespace

void InitializeFixedBlockPoolRegistry(void*)
{
    AutoLock lock(PoolRegistryMutex());
    CreatePoolRegistryLocked();
}

void RegisterFixedBlockPool(FixedBlockPool* pool)
{
    AutoLock lock(PoolRegistryMutex());
    CreatePoolRegistryLocked();
    PoolRegistry& registry = *s_PoolRegistry;
    if (registry.count == registry.capacity) {
        uint32_t capacity = std::max<uint32_t>(registry.capacity * 2, 8);
        registry.pools = static_cast<FixedBlockPool**>(ReallocWithLabel(
            registry.pools, capacity * sizeof(FixedBlockPool*), alignof(void*), kMemPoolAlloc, 0, __FILE__, __LINE__));
        registry.capacity = capacity;
    }
    registry.pools[registry.count++] = pool;
}

namespace {
// The constant exists for its initialiser, which registers the hook pair during static
// initialisation.
const bool s_PoolRegistryHookRegistered =
    RegisterInitCleanupHook(nullptr, &InitializeFixedBlockPoolRegistry, &CleanupFixedBlockPoolRegistry, 0);
}  // namespace

void CleanupFixedBlockPoolRegistry(void*)
{
    AutoLock lock(PoolRegistryMutex());
    if (s_PoolRegistry == nullptr)
        return;
    for (uint32_t i = 0; i < s_PoolRegistry->count; ++i)
        VexilDelete(s_PoolRegistry->pools[i], kMemPoolAlloc);
    if (s_PoolRegistry->pools != nullptr)
        FreeWithLabel(s_PoolRegistry->pools, kMemPoolAlloc);
    VexilDelete(s_PoolRegistry, kMemPoolAlloc);
    // The null lets a repeated clean-up return early and a later registration start afresh.
    s_PoolRegistry = nullptr;
}
