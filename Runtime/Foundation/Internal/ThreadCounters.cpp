#include "Runtime/Foundation/Internal/ThreadCounters.h"

#include "Runtime/Foundation/Internal/LowLevelAllocator.h"
#include "Runtime/Foundation/Internal/StaticMutexLock.h"

#include <pthread.h>

namespace {
// Guards the list of threads' cells, the slot table and every set's shared cell and peak. A plain mutex with
// a static initialiser: counting starts with the first allocations of static initialisation.
pthread_mutex_t s_RegistryMutex = PTHREAD_MUTEX_INITIALIZER;

using RegistryLock = StaticMutexLock<s_RegistryMutex>;

ThreadCounters::Cells* s_Threads = nullptr;
ThreadCounters* s_SlotOwners[ThreadCounters::kSlots] = {};

// Set while a thread's cells are being folded in at its exit, so that counts made after it (by later
// thread-exit clean-ups) go to the shared cells instead of making the thread new cells.
constinit thread_local bool t_Exited = false;

void AddTo(ThreadCounters::Cell& cell, int64_t bytes, int64_t blocks)
{
    cell.bytes.store(cell.bytes.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
    cell.blocks.store(cell.blocks.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
}
}  // namespace

// Folds a thread's cells into the sets' shared cells when the thread exits.
struct ThreadCellsRelease {
    ThreadCounters::Cells* cells = nullptr;
    ~ThreadCellsRelease()
    {
        t_Exited = true;
        ThreadCounters::t_Cells = nullptr;
        if (cells == nullptr)
            return;
        RegistryLock lock;
        for (int slot = 0; slot < ThreadCounters::kSlots; ++slot) {
            if (ThreadCounters* owner = s_SlotOwners[slot]) {
                ThreadCounters::Cell& cell = cells->slots[slot];
                owner->FoldExited(cell.bytes.load(std::memory_order_relaxed),
                                  cell.blocks.load(std::memory_order_relaxed));
            }
        }
        (cells->previous ? cells->previous->next : s_Threads) = cells->next;
        if (cells->next != nullptr)
            cells->next->previous = cells->previous;
        LowLevelAllocator::Free(cells);
    }
};

ThreadCounters::ThreadCounters() : m_Slot(-1), m_Shared{}
{
    RegistryLock lock;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (s_SlotOwners[slot] == nullptr) {
            s_SlotOwners[slot] = this;
            m_Slot = slot;
            break;
        }
    }
    // A slot of a destroyed set comes back cleared; clear it again in case a thread counted into it
    // after that set was gone.
    if (m_Slot >= 0) {
        for (Cells* cells = s_Threads; cells != nullptr; cells = cells->next) {
            Cell& cell = cells->slots[m_Slot];
            cell.bytes.store(0, std::memory_order_relaxed);
            cell.blocks.store(0, std::memory_order_relaxed);
            cell.limit.store(0, std::memory_order_relaxed);
        }
    }
}

ThreadCounters::~ThreadCounters()
{
    RegistryLock lock;
    if (m_Slot >= 0)
        s_SlotOwners[m_Slot] = nullptr;
}

void ThreadCounters::FoldExited(int64_t bytes, int64_t blocks) { AddTo(m_Shared, bytes, blocks); }

void ThreadCounters::AddSlow(int64_t bytes, int64_t blocks)
{
    if (m_Slot >= 0 && !t_Exited) {
        // The thread's first count: it gets its cells, zeroed, and a clean-up that folds them in at exit.
        Cells* cells = static_cast<Cells*>(LowLevelAllocator::Calloc(1, sizeof(Cells)));
        if (cells != nullptr) {
            static thread_local ThreadCellsRelease release;
            release.cells = cells;
            {
                RegistryLock lock;
                cells->next = s_Threads;
                if (s_Threads != nullptr)
                    s_Threads->previous = cells;
                s_Threads = cells;
            }
            t_Cells = cells;
            Add(bytes, blocks);
            return;
        }
    }
    RegistryLock lock;
    AddTo(m_Shared, bytes, blocks);
    int64_t total = 0, count = 0;
    Sum(&total, &count);
    if (total > m_Peak)
        m_Peak = total;
}

// The thread's bytes passed its limit: the total is summed, the peak raised to it, and the thread granted
// its share of the headroom left below the peak (a share, so that threads growing together cannot all spend
// the same headroom).
void ThreadCounters::CheckPeak(Cell& cell)
{
    RegistryLock lock;
    int64_t total = 0, count = 0;
    Sum(&total, &count);
    if (total > m_Peak)
        m_Peak = total;
    int threads = 0;
    for (Cells* cells = s_Threads; cells != nullptr; cells = cells->next)
        ++threads;
    cell.limit.store(cell.bytes.load(std::memory_order_relaxed) + (m_Peak - total) / (threads > 0 ? threads : 1),
                     std::memory_order_relaxed);
}

void ThreadCounters::Sum(int64_t* bytes, int64_t* blocks) const
{
    int64_t totalBytes = m_Shared.bytes.load(std::memory_order_relaxed);
    int64_t totalBlocks = m_Shared.blocks.load(std::memory_order_relaxed);
    if (m_Slot >= 0) {
        for (Cells* cells = s_Threads; cells != nullptr; cells = cells->next) {
            totalBytes += cells->slots[m_Slot].bytes.load(std::memory_order_relaxed);
            totalBlocks += cells->slots[m_Slot].blocks.load(std::memory_order_relaxed);
        }
    }
    *bytes = totalBytes;
    *blocks = totalBlocks;
}

int64_t ThreadCounters::GetBytes() const
{
    RegistryLock lock;
    int64_t bytes = 0, blocks = 0;
    Sum(&bytes, &blocks);
    return bytes;
}

int64_t ThreadCounters::GetBlocks() const
{
    RegistryLock lock;
    int64_t bytes = 0, blocks = 0;
    Sum(&bytes, &blocks);
    return blocks;
}

// Never below what is allocated now, though a transient high that fell between two checks may be missed.
int64_t ThreadCounters::GetPeakBytes() const
{
    RegistryLock lock;
    int64_t bytes = 0, blocks = 0;
    Sum(&bytes, &blocks);
    return bytes > m_Peak ? bytes : m_Peak;
}
