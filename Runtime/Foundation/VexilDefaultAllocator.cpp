#include "Runtime/Foundation/Internal/VexilDefaultAllocator.h"

#include "Runtime/Foundation/AllocatorCounts.h"

#include "Runtime/Foundation/Internal/ConcurrentAddressMap.h"
#include "Runtime/Foundation/Internal/AlignedBlockHeader.h"
#include "Runtime/Foundation/Internal/ThreadBlockCache.h"
#include "Runtime/Foundation/Internal/ThreadCounters.h"
#include "Runtime/Foundation/Internal/LowLevelAllocator.h"

#include <new>

namespace {
// Header and alignment slack charged per block to the bookkeeping and reserved counters.
constexpr size_t kBlockOverhead = 23;

// The address map has one bit per 16-byte granule, so every block starts on a 16-byte boundary.
size_t MapAlignment(size_t alignment) { return alignment < 16 ? 16 : alignment; }

// A small block gets the room of its whole size class (a larger alignment gives it that room anyway), so
// that once freed it can serve any request of its class from the thread's cache.
size_t RawSizeFor(size_t size, size_t alignment)
{
    const int c = ThreadBlockCache::ClassOf(size);
    return c != 0 && alignment == 16 ? ThreadBlockCache::ClassRawSize(c) : AlignedBlockRawSize(size, alignment);
}

void ReleaseRaw(void* raw, size_t size)
{
    const int c = ThreadBlockCache::ClassOf(size);
    if (c == 0 || !ThreadBlockCache::Keep(raw, c))
        LowLevelAllocator::Free(raw, size);
}
}  // namespace

VexilDefaultAllocator::VexilDefaultAllocator(const char* name)
    : BaseAllocator(name), m_AddressMap(nullptr), m_Counters(nullptr)
{
    void* map = LowLevelAllocator::Malloc(sizeof(ConcurrentAddressMap));
    void* counters = LowLevelAllocator::Malloc(sizeof(ThreadCounters));
    if (map != nullptr && counters != nullptr) {
        m_AddressMap = new (map) ConcurrentAddressMap();
        m_Counters = new (counters) ThreadCounters();
    } else {
        LowLevelAllocator::Free(map);
        LowLevelAllocator::Free(counters);
    }
}

VexilDefaultAllocator::~VexilDefaultAllocator()
{
    if (m_AddressMap != nullptr) {
        m_AddressMap->~ConcurrentAddressMap();
        LowLevelAllocator::Free(m_AddressMap);
        m_Counters->~ThreadCounters();
        LowLevelAllocator::Free(m_Counters);
    }
}

__attribute__((always_inline)) inline bool VexilDefaultAllocator::Register(void* user, size_t size)
{
    if (m_AddressMap == nullptr || !m_AddressMap->Mark(user))
        return false;
    m_Counters->Add(int64_t(size), 1);
    return true;
}

__attribute__((always_inline)) inline void VexilDefaultAllocator::Unregister(void* user, size_t size)
{
    m_AddressMap->Clear(user);
    m_Counters->Add(-int64_t(size), -1);
}

void* VexilDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    ++AllocatorCounts::t_BlocksMade;
    alignment = MapAlignment(alignment);
    const int c = ThreadBlockCache::ClassOf(size);
    void* raw = c != 0 && alignment == 16 ? ThreadBlockCache::Take(c) : nullptr;
    if (raw == nullptr) {
        const size_t rawSize = RawSizeFor(size, alignment);
        raw = rawSize ? LowLevelAllocator::Malloc(rawSize) : nullptr;
        if (raw == nullptr)
            return nullptr;
    }
    void* user = AlignAndWriteHeader(raw, size, alignment);
    // A block the map cannot record could never be freed soundly: give it back instead.
    if (!Register(user, size)) {
        ReleaseRaw(raw, size);
        return nullptr;
    }
    return user;
}

void* VexilDefaultAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    ++AllocatorCounts::t_BlocksMade;
    alignment = MapAlignment(alignment);
    const size_t rawSize = RawSizeFor(size, alignment);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = AlignedBlockSize(pointer);
    void* oldRaw = AlignedBlockRaw(pointer);
    const size_t oldOffset = size_t(static_cast<char*>(pointer) - static_cast<char*>(oldRaw));
    const size_t keptBytes = oldSize < size ? oldSize : size;
    // The user bytes sit at the old offset until they are moved, which can lie beyond the new raw size
    // (a block going from a large alignment to a small one): the raw block must hold them there first.
    const size_t reallocSize = rawSize > oldOffset + keptBytes ? rawSize : oldOffset + keptBytes;
    Unregister(pointer, oldSize);
    void* raw = LowLevelAllocator::Realloc(oldRaw, reallocSize, oldSize);
    if (raw == nullptr) {
        Register(pointer, oldSize);  // the old block stays; its map nodes remain, so this cannot fail
        return nullptr;
    }
    // The padding depends on where the raw block landed; move the user bytes when it changed.
    char* base = static_cast<char*>(raw);
    const size_t newPad = (alignment - 1) & (0 - reinterpret_cast<uintptr_t>(base) - kAlignedBlockHeaderSize);
    const size_t newOffset = newPad + kAlignedBlockHeaderSize;
    if (newOffset != oldOffset)
        memmove(base + newOffset, base + oldOffset, keptBytes);
    void* user = AlignAndWriteHeader(raw, size, alignment);
    // The old block is gone at this point, so the caller gets the data even when the map has no room;
    // such a block is then leaked at its free instead of being freed without being known.
    Register(user, size);
    return user;
}

void VexilDefaultAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    const size_t size = AlignedBlockSize(pointer);
    Unregister(pointer, size);
    ReleaseRaw(AlignedBlockRaw(pointer), size);
}

bool VexilDefaultAllocator::DeallocateIfOwned(void* pointer)
{
    if (m_AddressMap == nullptr || !m_AddressMap->TestAndClear(pointer))
        return false;
    const size_t size = AlignedBlockSize(pointer);
    m_Counters->Add(-int64_t(size), -1);
    ReleaseRaw(AlignedBlockRaw(pointer), size);
    return true;
}

// The kept blocks are the thread's, not this allocator's: every default allocator's clean-up releases them.
void VexilDefaultAllocator::ThreadCleanup() { ThreadBlockCache::ReleaseCallingThread(); }

bool VexilDefaultAllocator::Contains(const void* pointer)
{
    return m_AddressMap != nullptr && m_AddressMap->Test(pointer);
}

size_t VexilDefaultAllocator::GetPtrSize(const void* pointer) { return AlignedBlockSize(pointer); }

// Reserved bytes and bookkeeping follow from the live bytes and blocks: every block costs its header and
// alignment slack on top of its size.
size_t VexilDefaultAllocator::GetAllocatedMemorySize() { return m_Counters ? size_t(m_Counters->GetBytes()) : 0; }

size_t VexilDefaultAllocator::GetReservedMemorySize()
{
    return m_Counters ? size_t(m_Counters->GetBytes() + m_Counters->GetBlocks() * int64_t(kBlockOverhead)) : 0;
}

size_t VexilDefaultAllocator::GetPeakAllocatedMemorySize()
{
    return m_Counters ? size_t(m_Counters->GetPeakBytes()) : 0;
}

size_t VexilDefaultAllocator::GetBookkeepingMemorySize()
{
    return m_Counters ? size_t(m_Counters->GetBlocks()) * kBlockOverhead + m_AddressMap->GetBookkeepingBytes() : 0;
}

int VexilDefaultAllocator::GetNumberOfAllocations() { return m_Counters ? int(m_Counters->GetBlocks()) : 0; }
