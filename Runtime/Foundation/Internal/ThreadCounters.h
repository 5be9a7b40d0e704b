#pragma once
// Byte and block counters of an allocator, kept per thread so that counting costs no atomic read-modify-write:
// each thread adds to its own cells with plain stores, and a read sums every thread's cells (and those of the
// threads that have exited). The peak is checked on the slow path only, when a thread's own bytes pass a
// limit it was granted from the headroom below the peak.
#include <atomic>
#include <cstddef>
#include <cstdint>

class ThreadCounters {
public:
    ThreadCounters();
    ~ThreadCounters();
    ThreadCounters(const ThreadCounters&) = delete;
    ThreadCounters& operator=(const ThreadCounters&) = delete;

    // Counts one block of `bytes` in (+1) or out (-1).
    void Add(int64_t bytes, int64_t blocks)
    {
        Cells* cells = t_Cells;
        if (__builtin_expect(cells != nullptr && m_Slot >= 0, 1)) {
            Cell& cell = cells->slots[m_Slot];
            const int64_t total = cell.bytes.load(std::memory_order_relaxed) + bytes;
            cell.bytes.store(total, std::memory_order_relaxed);
            cell.blocks.store(cell.blocks.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
            if (__builtin_expect(total <= cell.limit.load(std::memory_order_relaxed), 1))
                return;
            CheckPeak(cell);
            return;
        }
        AddSlow(bytes, blocks);
    }

    int64_t GetBytes() const;
    int64_t GetBlocks() const;
    int64_t GetPeakBytes() const;

    static constexpr int kSlots = 64;
    struct Cell {
        std::atomic<int64_t> bytes;
        std::atomic<int64_t> blocks;
        std::atomic<int64_t> limit;  // this thread's bytes may grow to here before the peak is checked again
    };
    struct Cells {
        Cell slots[kSlots];
        Cells* previous;
        Cells* next;
    };

private:
    friend struct ThreadCellsRelease;
    void FoldExited(int64_t bytes, int64_t blocks);
    void AddSlow(int64_t bytes, int64_t blocks);
    void CheckPeak(Cell& cell);
    void Sum(int64_t* bytes, int64_t* blocks) const;  // under the registry lock

    static inline constinit thread_local Cells* t_Cells = nullptr;

    int m_Slot;     // -1: no slot was free, so this set counts in m_Shared under the registry lock
    Cell m_Shared;  // the exited threads' counts, and every count of a set without a slot
    int64_t m_Peak = 0;
};
