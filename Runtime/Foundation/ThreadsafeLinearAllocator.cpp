#include "Runtime/Foundation/Internal/ThreadsafeLinearAllocator.h"

#include "Runtime/Foundation/Internal/AddressMap.h"
#include "Runtime/Foundation/Internal/LowLevelAllocator.h"
#include "Runtime/Foundation/Internal/StaticMutexLock.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstring>
#include <new>
#include <pthread.h>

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

LinearHeader* LinearHeaderOf(const void* pointer)
{
    return reinterpret_cast<LinearHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(LinearHeader));
}

// Guards every allocator's list of open runs and the runs' links and owners. A plain mutex with a static
// initialiser: runs are opened from the first allocations of static initialisation on.
pthread_mutex_t s_RunRegistryMutex = PTHREAD_MUTEX_INITIALIZER;

using RunRegistryLock = StaticMutexLock<s_RunRegistryMutex>;

// Runs are a sixteenth of a block, at most 16 KiB, so that a few threads share a block; requests above a
// quarter of a run take their own slice, which keeps the run tails that a switch wastes small.
constexpr int kLargestRunSize = 16 * 1024;

char* PlaceUser(char* start, size_t size, size_t alignment, uint32_t tag)
{
    const uintptr_t raw = reinterpret_cast<uintptr_t>(start) + sizeof(LinearHeader);
    char* user = reinterpret_cast<char*>((raw + alignment - 1) & ~uintptr_t(alignment - 1));
    LinearHeader* header = LinearHeaderOf(user);
    header->size = size;
    header->info = (uint32_t(user - start) << 9) | tag;
    header->guard = kLiveGuard;
    return user;
}
}  // namespace

// Written by its thread alone; the counters and the cursor are atomics only so that the statistics may read
// them from other threads under the registry's lock (plain loads and stores, never a read-modify-write).
struct ThreadsafeLinearAllocator::ThreadRun {
    std::atomic<ThreadsafeLinearAllocator*> owner;  // null while closed; cleared by a destroyed allocator
    ThreadRun* previous;
    ThreadRun* next;
    int block;
    char* begin;
    std::atomic<char*> cursor;
    char* end;
    std::atomic<int64_t> allocations;  // made in this run
    std::atomic<int64_t> frees;        // of any block of the run's block, made while the run was open
    bool exited;                       // the thread is past its thread-exit clean-up: no more runs
};

namespace {
constinit thread_local ThreadsafeLinearAllocator::ThreadRun t_Run{};

void Bump(std::atomic<int64_t>& counter)
{
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

__attribute__((always_inline)) inline void* PlaceInRun(ThreadsafeLinearAllocator::ThreadRun& run, size_t size,
                                                       size_t alignment)
{
    char* start = run.cursor.load(std::memory_order_relaxed);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(start) + sizeof(LinearHeader);
    char* user = reinterpret_cast<char*>((raw + alignment - 1) & ~uintptr_t(alignment - 1));
    if (user > run.end || size_t(run.end - user) < size)
        return nullptr;
    LinearHeader* header = LinearHeaderOf(user);
    header->size = size;
    header->info = (uint32_t(user - start) << 9) | (uint32_t(run.block) << 1);
    header->guard = kLiveGuard;
    run.cursor.store(user + size, std::memory_order_relaxed);
    Bump(run.allocations);
    return user;
}

// Closes the thread's run at thread exit; armed by the first run the thread opens.
struct RunCloser {
    ~RunCloser();
};
}  // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name),
      m_Blocks(static_cast<Block*>(LowLevelAllocator::Calloc(size_t(maxBlocks > 0 ? maxBlocks : 1), sizeof(Block)))),
      m_CurrentBlock(-1),
      m_BlockSize(blockSize < kLargestBlockSize ? blockSize : kLargestBlockSize),
      m_MaxBlocks(m_Blocks == nullptr              ? 0
                  : maxBlocks < kLargestBlockCount ? maxBlocks
                                                   : kLargestBlockCount),
      m_RunSize((m_BlockSize / 16 < kLargestRunSize ? m_BlockSize / 16 : kLargestRunSize) & ~15),
      m_RunLimit(m_RunSize / 4),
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
    {
        // Threads that still hold runs here forget them: this address may be another allocator's next.
        RunRegistryLock registry;
        for (ThreadRun* run = m_Runs; run != nullptr; run = run->next)
            run->owner.store(nullptr, std::memory_order_relaxed);
        m_Runs = nullptr;
    }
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

char* ThreadsafeLinearAllocator::ReserveSlice(size_t need, int* blockIndex)
{
    for (;;) {
        const int current = m_CurrentBlock.load(std::memory_order_acquire);
        if (current < 0)
            return nullptr;
        Block& block = m_Blocks[current];
        const uint64_t usage = block.usage.fetch_add(kOneUser + need, std::memory_order_acq_rel) + kOneUser + need;
        const uint64_t used = usage & kUsedMask;
        if (used <= uint64_t(m_BlockSize)) {
            *blockIndex = current;
            return block.memory + (used - need);
        }
        block.usage.fetch_sub(kOneUser, std::memory_order_acq_rel);
        AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load(std::memory_order_acquire) == current && !SelectBlock(current)) {
            int expected = current;
            m_CurrentBlock.compare_exchange_strong(expected, -1, std::memory_order_acq_rel);
        }
    }
}

// The run's hit is kept free of calls other than the tail call to the miss, so that it needs no stack frame.
void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    const size_t need = size + alignment + 15;
    if (__builtin_expect(need > size && need <= size_t(m_RunLimit), 1)) {
        ThreadRun& run = t_Run;
        // A run whose block is no longer current is closed at the next request, so that a block that
        // filled up is not kept from reuse by runs of threads that have moved on.
        if (run.owner.load(std::memory_order_relaxed) == this &&
            run.block == m_CurrentBlock.load(std::memory_order_relaxed)) {
            if (void* pointer = PlaceInRun(run, size, alignment))
                return pointer;
        }
    }
    return AllocateMiss(size, alignment);
}

void* ThreadsafeLinearAllocator::AllocateMiss(size_t size, size_t alignment)
{
    const size_t extra = alignment + 15;
    const size_t need = size > SIZE_MAX - extra ? 0 : size + extra;
    if (need == 0 || need >= size_t(m_BlockSize))
        return AllocateOverflow(size, alignment, need);
    if (need <= size_t(m_RunLimit)) {
        if (void* pointer = AllocateInNewRun(size, alignment))
            return pointer;
    }
    int index = -1;
    char* slice = ReserveSlice(need, &index);
    if (slice == nullptr)
        return AllocateOverflow(size, alignment, need);
    return PlaceUser(slice, size, alignment, uint32_t(index) << 1);
}

void* ThreadsafeLinearAllocator::AllocateInNewRun(size_t size, size_t alignment)
{
    ThreadRun& run = t_Run;
    if (run.exited || m_RunSize == 0)
        return nullptr;
    static thread_local RunCloser closer;
    (void)closer;
    CloseRun(run);
    int index = -1;
    char* slice = ReserveSlice(size_t(m_RunSize), &index);
    if (slice == nullptr)
        return nullptr;
    // The run's allocations are counted when it closes, but another thread's free of one of them counts at
    // once: without a reserve of users, those frees could empty the block on paper while the run still
    // places allocations in it, and the block would be handed out again under it. Each such allocation keeps
    // at least one byte of the run, so the run's size in users covers them all.
    m_Blocks[index].usage.fetch_add(uint64_t(m_RunSize) * kOneUser, std::memory_order_acq_rel);
    run.block = index;
    run.begin = slice;
    run.cursor.store(slice, std::memory_order_relaxed);
    run.end = slice + m_RunSize;
    run.allocations.store(0, std::memory_order_relaxed);
    run.frees.store(0, std::memory_order_relaxed);
    {
        RunRegistryLock registry;
        run.previous = nullptr;
        run.next = m_Runs;
        if (m_Runs != nullptr)
            m_Runs->previous = &run;
        m_Runs = &run;
        run.owner.store(this, std::memory_order_relaxed);
    }
    // The fresh run holds any request that is allowed into runs.
    return PlaceInRun(run, size, alignment);
}

// Adds users (negative: removes them) to a block; the first block to empty while none is current becomes
// current again.
void ThreadsafeLinearAllocator::AddUsers(int blockIndex, int64_t users)
{
    Block& block = m_Blocks[blockIndex];
    const uint64_t delta = uint64_t(users) * kOneUser;
    const uint64_t usage = block.usage.fetch_add(delta, std::memory_order_acq_rel) + delta;
    if (Users(usage) == 0 && m_CurrentBlock.load(std::memory_order_acquire) == -1) {
        AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load(std::memory_order_acquire) == -1) {
            uint64_t expected = block.usage.load(std::memory_order_acquire);
            if (Users(expected) == 0 && block.usage.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
                m_CurrentBlock.store(blockIndex, std::memory_order_release);
        }
    }
}

// Publishes the run's count of live allocations to its block and gives up the run's own user and reserve.
void ThreadsafeLinearAllocator::CloseRun(ThreadRun& run)
{
    if (run.owner.load(std::memory_order_relaxed) == nullptr)
        return;
    RunRegistryLock registry;
    ThreadsafeLinearAllocator* owner = run.owner.load(std::memory_order_relaxed);
    if (owner == nullptr)
        return;
    (run.previous ? run.previous->next : owner->m_Runs) = run.next;
    if (run.next != nullptr)
        run.next->previous = run.previous;
    run.owner.store(nullptr, std::memory_order_relaxed);
    const int64_t live = run.allocations.load(std::memory_order_relaxed) - run.frees.load(std::memory_order_relaxed);
    owner->AddUsers(run.block, live - 1 - int64_t(owner->m_RunSize));
}

void ThreadsafeLinearAllocator::ThreadCleanup()
{
    if (t_Run.owner.load(std::memory_order_relaxed) == this)
        CloseRun(t_Run);
}

void ThreadsafeLinearAllocator::CloseCallingThreadRun() { CloseRun(t_Run); }

namespace {
RunCloser::~RunCloser()
{
    t_Run.exited = true;
    ThreadsafeLinearAllocator::CloseCallingThreadRun();
}
}  // namespace

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    LinearHeader* header = LinearHeaderOf(pointer);
    header->guard = kFreedGuard;
    const uint32_t info = header->info;
    // The calling thread's open run keeps its block from reuse, so a free in that block can wait for the
    // run's close to be counted. An overflow block's bit 0 keeps it from matching a run's block.
    ThreadRun& run = t_Run;
    if (run.owner.load(std::memory_order_relaxed) == this && uint32_t(run.block) << 1 == (info & 0x1FF)) {
        // The run's newest allocation gives its bytes back, so that allocate-free pairs do not use up runs.
        char* start = static_cast<char*>(pointer) - (info >> 9);
        if (static_cast<char*>(pointer) + header->size == run.cursor.load(std::memory_order_relaxed) &&
            start >= run.begin)
            run.cursor.store(start, std::memory_order_relaxed);
        Bump(run.frees);
        return;
    }
    DeallocateMiss(pointer, info);
}

void ThreadsafeLinearAllocator::DeallocateMiss(void* pointer, uint32_t info)
{
    if (info & kOverflowBit) {
        {
            AutoLock lock(m_Mutex);
            m_OverflowBlocks->Clear(pointer);
        }
        FreeWithLabel(static_cast<char*>(pointer) - (info >> 9), kMemTempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    AddUsers(int((info >> 1) & 0xFF), -1);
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
    const size_t oldSize = size_t(LinearHeaderOf(pointer)->size);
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

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) { return size_t(LinearHeaderOf(pointer)->size); }

// Used bytes of the blocks with live allocations. The open runs' counts are added to their blocks' users in
// place of the runs' own users and reserves, and their unused tails are not counted as used.
size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize()
{
    RunRegistryLock registry;
    size_t total = 0;
    const int count = m_NumBlocks.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        const uint64_t usage = m_Blocks[i].usage.load(std::memory_order_acquire);
        int64_t live = int64_t(Users(usage));
        size_t tails = 0;
        for (ThreadRun* run = m_Runs; run != nullptr; run = run->next) {
            if (run->block != i)
                continue;
            live += run->allocations.load(std::memory_order_relaxed) - run->frees.load(std::memory_order_relaxed) - 1 -
                    int64_t(m_RunSize);
            tails += size_t(run->end - run->cursor.load(std::memory_order_relaxed));
        }
        if (live > 0) {
            const uint64_t used = usage & kUsedMask;
            const size_t inBlock = size_t(used < uint64_t(m_BlockSize) ? used : uint64_t(m_BlockSize));
            total += inBlock > tails ? inBlock - tails : 0;
        }
    }
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize()
{
    return size_t(m_NumBlocks.load(std::memory_order_acquire)) * size_t(m_BlockSize);
}
