#include "Runtime/Foundation/ThreadsafeLinearAllocator.h"

#include "Runtime/Foundation/Internal/AddressMap.h"
#include "Runtime/Foundation/LowLevelAllocator.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstring>
#include <new>

namespace {
// usage word: users in bits 40-63, used bytes in bits 0-39. Adds that overshoot a full block leave the used
// bytes above the block size; 40 bits keep even thousands of such racing adds from reaching the users.
constexpr int kUsersShift = 40;
constexpr uint64_t kOneUser = uint64_t(1) << kUsersShift;
constexpr uint64_t kUsedMask = kOneUser - 1;
uint32_t Users(uint64_t usage) { return uint32_t(usage >> kUsersShift); }

// The header's distance field has 23 bits; it never exceeds the block size.
constexpr int kLargestBlockSize = 1 << 23;
constexpr int kLargestBlockCount = 256;  // the block index has 8 bits

constexpr uint32_t kLiveGuard = 0xCACEF00D;
constexpr uint32_t kFreedGuard = 0xCDCDCDCD;
constexpr uint32_t kOverflowBit = 1;

// The 16 bytes before every user pointer.
struct LinearHeader {
    uint64_t size;
    uint32_t info;  // distance from the slice (or overflow block) start << 9 | block index << 1 | overflow bit
    uint32_t guard;
};

LinearHeader* HeaderOf(const void* pointer)
{
    return reinterpret_cast<LinearHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(LinearHeader));
}

char* PlaceUser(char* start, size_t size, size_t alignment, uint32_t tag)
{
    const uintptr_t raw = reinterpret_cast<uintptr_t>(start) + sizeof(LinearHeader);
    char* user = reinterpret_cast<char*>((raw + alignment - 1) & ~uintptr_t(alignment - 1));
    LinearHeader* header = HeaderOf(user);
    header->size = size;
    header->info = (uint32_t(user - start) << 9) | tag;
    header->guard = kLiveGuard;
    return user;
}
}  // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name),
      m_Blocks(static_cast<Block*>(LowLevelAllocator::Calloc(size_t(maxBlocks > 0 ? maxBlocks : 1), sizeof(Block)))),
      m_CurrentBlock(-1),
      m_BlockSize(blockSize < kLargestBlockSize ? blockSize : kLargestBlockSize),
      m_MaxBlocks(m_Blocks == nullptr ? 0 : maxBlocks < kLargestBlockCount ? maxBlocks : kLargestBlockCount),
      m_OverflowBlocks(nullptr)
{
    if (void* memory = LowLevelAllocator::Malloc(sizeof(AddressMap)))
        m_OverflowBlocks = new (memory) AddressMap();
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{nullptr, {0}};
    AutoLock lock(m_Mutex);
    SelectBlock(-1);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    AutoLock lock(m_Mutex);
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory, size_t(m_BlockSize));
    LowLevelAllocator::Free(m_Blocks);
    if (m_OverflowBlocks != nullptr) {
        m_OverflowBlocks->~AddressMap();
        LowLevelAllocator::Free(m_OverflowBlocks);
    }
}

// Under m_Mutex. Makes current the first block other than `full` that has no users, else a new block.
bool ThreadsafeLinearAllocator::SelectBlock(int full)
{
    const int count = m_NumBlocks.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        if (i == full)
            continue;
        uint64_t usage = m_Blocks[i].usage.load(std::memory_order_acquire);
        // The swap fails when a late allocation took a user since the load: that block is not reset.
        if (Users(usage) == 0 && m_Blocks[i].usage.compare_exchange_strong(usage, 0, std::memory_order_acq_rel)) {
            m_CurrentBlock.store(i, std::memory_order_release);
            return true;
        }
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(size_t(m_BlockSize)));
    if (memory == nullptr)
        return false;
    m_Blocks[count].memory = memory;
    m_Blocks[count].usage.store(0, std::memory_order_relaxed);
    m_NumBlocks.store(count + 1, std::memory_order_release);
    m_CurrentBlock.store(count, std::memory_order_release);
    return true;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t size, size_t alignment, size_t need)
{
    if (need == 0 || alignment >= size_t(kLargestBlockSize))
        return nullptr;
    m_OverflowCount.fetch_add(1, std::memory_order_acq_rel);
    char* start = static_cast<char*>(MallocWithLabel(need, 16, kMemTempOverflow));
    char* user = start ? PlaceUser(start, size, alignment, kOverflowBit) : nullptr;
    bool recorded = false;
    if (user != nullptr) {
        AutoLock lock(m_Mutex);
        recorded = m_OverflowBlocks != nullptr && m_OverflowBlocks->Mark(user);
    }
    if (!recorded) {
        FreeWithLabel(start, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    return user;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    const size_t extra = alignment + 15;
    const size_t need = size > SIZE_MAX - extra ? 0 : size + extra;
    if (need == 0 || need >= size_t(m_BlockSize))
        return AllocateOverflow(size, alignment, need);
    for (;;) {
        const int current = m_CurrentBlock.load(std::memory_order_acquire);
        if (current < 0)
            return AllocateOverflow(size, alignment, need);
        Block& block = m_Blocks[current];
        const uint64_t usage = block.usage.fetch_add(kOneUser + need, std::memory_order_acq_rel) + kOneUser + need;
        const uint64_t used = usage & kUsedMask;
        if (used <= uint64_t(m_BlockSize))
            return PlaceUser(block.memory + (used - need), size, alignment, uint32_t(current) << 1);
        block.usage.fetch_sub(kOneUser, std::memory_order_acq_rel);
        AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load(std::memory_order_acquire) == current && !SelectBlock(current)) {
            int expected = current;
            m_CurrentBlock.compare_exchange_strong(expected, -1, std::memory_order_acq_rel);
        }
    }
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    LinearHeader* header = HeaderOf(pointer);
    header->guard = kFreedGuard;
    const uint32_t info = header->info;
    if (info & kOverflowBit) {
        {
            AutoLock lock(m_Mutex);
            m_OverflowBlocks->Clear(pointer);
        }
        FreeWithLabel(static_cast<char*>(pointer) - (info >> 9), kMemTempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    const int index = int((info >> 1) & 0xFF);
    Block& block = m_Blocks[index];
    const uint64_t usage = block.usage.fetch_sub(kOneUser, std::memory_order_acq_rel) - kOneUser;
    // With every block full, the first one to empty becomes current again.
    if (Users(usage) == 0 && m_CurrentBlock.load(std::memory_order_acquire) == -1) {
        AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load(std::memory_order_acquire) == -1) {
            uint64_t expected = block.usage.load(std::memory_order_acquire);
            if (Users(expected) == 0 && block.usage.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
                m_CurrentBlock.store(index, std::memory_order_release);
        }
    }
}

bool ThreadsafeLinearAllocator::DeallocateIfOwned(void* pointer)
{
    Deallocate(pointer);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t oldSize = size_t(HeaderOf(pointer)->size);
    if (oldSize >= size && (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0)
        return pointer;
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer)
{
    const char* p = static_cast<const char*>(pointer);
    const int count = m_NumBlocks.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        const char* memory = m_Blocks[i].memory;
        if (p >= memory && p < memory + m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load(std::memory_order_acquire) == 0)
        return false;
    AutoLock lock(m_Mutex);
    return m_OverflowBlocks->Test(pointer);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) { return size_t(HeaderOf(pointer)->size); }

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize()
{
    size_t total = 0;
    const int count = m_NumBlocks.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        const uint64_t usage = m_Blocks[i].usage.load(std::memory_order_acquire);
        if (Users(usage) != 0) {
            const uint64_t used = usage & kUsedMask;
            total += size_t(used < uint64_t(m_BlockSize) ? used : uint64_t(m_BlockSize));
        }
    }
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize()
{
    return size_t(m_NumBlocks.load(std::memory_order_acquire)) * size_t(m_BlockSize);
}
