#include "Runtime/Foundation/Internal/ThreadsafeLinearAllocator.h"
#include "Runtime/Foundation/MemorySystem.h"

#include "Runtime/Foundation/TestSupport/AllocatorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {
uint32_t Guard(const void* pointer)
{
    uint32_t guard;
    memcpy(&guard, static_cast<const char*>(pointer) - 4, 4);
    return guard;
}

// Overflow blocks come from TempOverflow, so the engine's allocators must exist.
class LinearAllocator : public ::testing::Test {
protected:
    void SetUp() override { MemorySystem::Get().InitializeThreadTempAllocator(0); }
};
}  // namespace

TEST_F(LinearAllocator, FreeingOverwritesTheGuard)
{
    ThreadsafeLinearAllocator allocator(4096, 4, "test");
    void* p = allocator.Allocate(100, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Guard(p), 0xCACEF00Du);
    EXPECT_EQ(allocator.GetPtrSize(p), 100u);
    EXPECT_TRUE(allocator.Contains(p));
    allocator.Deallocate(p);
    EXPECT_EQ(Guard(p), 0xCDCDCDCDu);
}

TEST_F(LinearAllocator, RequestsThatCannotFitABlockOverflow)
{
    const int kBlockSize = 4096;
    ThreadsafeLinearAllocator allocator(kBlockSize, 4, "test");
    for (size_t alignment : {16, 64}) {
        SCOPED_TRACE(alignment);
        void* fits = allocator.Allocate(kBlockSize - alignment - 16, alignment);
        EXPECT_EQ(allocator.GetOverflowCount(), 0);
        void* overflow = allocator.Allocate(kBlockSize - alignment - 15, alignment);
        EXPECT_EQ(allocator.GetOverflowCount(), 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(overflow) % alignment, 0u);
        EXPECT_TRUE(allocator.Contains(overflow));
        EXPECT_EQ(allocator.GetPtrSize(overflow), kBlockSize - alignment - 15);
        allocator.Deallocate(overflow);
        allocator.Deallocate(fits);
        EXPECT_EQ(allocator.GetOverflowCount(), 0);
        EXPECT_FALSE(allocator.Contains(overflow));
    }
}

// Ownership is answered for this allocator's blocks only, even while overflow blocks are live: a
// TempOverflow block that did not come from here is not claimed.
TEST_F(LinearAllocator, OwnsItsOverflowBlocksButNoOtherTempOverflowBlock)
{
    ThreadsafeLinearAllocator allocator(4096, 4, "test");
    void* overflow = allocator.Allocate(10000, 16);
    void* other = MemorySystem::Get().Allocate(64, 16, kMemTempOverflow, 0, "", 0);
    EXPECT_TRUE(allocator.Contains(overflow));
    EXPECT_FALSE(allocator.Contains(other));
    MemorySystem::Get().Deallocate(other, kMemTempOverflow);
    allocator.Deallocate(overflow);
}

TEST_F(LinearAllocator, FullBlocksOverflowUntilOneEmpties)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    std::vector<void*> blocks[2];
    for (;;) {
        void* p = allocator.Allocate(500, 16);
        ASSERT_NE(p, nullptr);
        if (allocator.GetOverflowCount() != 0) {
            allocator.Deallocate(p);
            break;
        }
        blocks[allocator.GetCurrentBlockIndex()].push_back(p);  // a slice comes from the block current after it
    }
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), -1);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 2u * 4096);
    void* overflow = allocator.Allocate(100, 16);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    for (void* p : blocks[1])
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 1);  // emptied, reset, current again
    void* revived = allocator.Allocate(100, 16);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_TRUE(allocator.Contains(revived));
    for (void* p : blocks[0])
        allocator.Deallocate(p);
    allocator.Deallocate(revived);
    allocator.Deallocate(overflow);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST_F(LinearAllocator, ReallocateStaysWhenItCanAndCopiesOtherwise)
{
    ThreadsafeLinearAllocator allocator(4096, 4, "test");
    auto* p = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    memset(p, 0x7E, 100);
    EXPECT_EQ(allocator.Reallocate(p, 50, 16), p);
    auto* grown = static_cast<unsigned char*>(allocator.Reallocate(p, 300, 16));
    EXPECT_NE(grown, p);
    EXPECT_EQ(grown[99], 0x7E);
    EXPECT_EQ(Guard(p), 0xCDCDCDCDu);
    auto* huge = static_cast<unsigned char*>(allocator.Reallocate(grown, 100000, 16));
    EXPECT_EQ(huge[99], 0x7E);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    allocator.Deallocate(huge);
}

// Many threads allocate, fill, check and free with blocks small enough to be switched and reset constantly;
// a slice handed out twice shows as a changed fill.
TEST_F(LinearAllocator, ThreadsNeverShareASlice)
{
    ThreadsafeLinearAllocator allocator(8192, 4, "test");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&allocator, &failures, t] {
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int i = 0; i < 4000; ++i) {
                const size_t size = size_t(16 + (i * 37 + t * 11) % 700);
                auto* p = static_cast<unsigned char*>(allocator.Allocate(size, 16));
                if (p == nullptr) {
                    ++failures;
                    continue;
                }
                memset(p, t + 1, size);
                live.emplace_back(p, size);
                if (live.size() > 4 || i % 5 == 0) {
                    auto [q, n] = live.front();
                    live.erase(live.begin());
                    for (size_t k = 0; k < n; ++k) {
                        if (q[k] != t + 1) {
                            ++failures;
                            break;
                        }
                    }
                    allocator.Deallocate(q);
                }
            }
            for (auto [q, n] : live)
                allocator.Deallocate(q);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

// The engine's TempJobAlloc allocator: blocks taken on worker threads and freed on others.
TEST_F(LinearAllocator, TempJobAllocIsFreedOnOtherThreads)
{
    MemorySystem& memory = MemorySystem::Get();
    constexpr int kThreads = 4;
    constexpr int kBlocks = 500;
    std::vector<void*> blocks(kThreads * kBlocks);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i) {
                void* p = memory.Allocate(size_t(32 + i % 64), 16, kMemTempJobAlloc, 0, "", 0);
                memset(p, t, 32);
                blocks[size_t(t * kBlocks + i)] = p;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int owner = (t + 1) % kThreads;
            for (int i = 0; i < kBlocks; ++i)
                memory.Deallocate(blocks[size_t(owner * kBlocks + i)], kMemTempJobAlloc);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(memory.GetAllocatorForLabel(kMemTempJobAlloc)->GetAllocatedMemorySize(), 0u);
}

// Small requests come from the thread's run and are counted by the thread until the run closes; the counts
// must still reach the block, or it is never reused.
TEST_F(LinearAllocator, RunAllocationsCountWhileTheRunIsOpen)
{
    ThreadsafeLinearAllocator allocator(64 * 1024, 4, "test");
    std::vector<void*> live;
    for (int i = 0; i < 20; ++i)
        live.push_back(allocator.Allocate(64, 16));
    EXPECT_GE(allocator.GetAllocatedMemorySize(), 20u * 64);
    EXPECT_LT(allocator.GetAllocatedMemorySize(), 20u * 128);  // the run's unused tail is not in use
    // A free out of order leaves its bytes in the run; the newest block's bytes come back at once.
    for (void* p : live)
        allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    // Pairs reuse the run's newest bytes, so they never fill a block.
    for (int i = 0; i < 100000; ++i)
        allocator.Deallocate(allocator.Allocate(64, 16));
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

// Another thread's frees of allocations an open run made count at once, before the run counts them: they must
// not empty the block while the run still places allocations in it, or the block is handed out again under
// the run and two threads get the same bytes.
TEST_F(LinearAllocator, FreesOnOtherThreadsNeverEmptyTheBlockOfAnOpenRun)
{
    ThreadsafeLinearAllocator allocator(16 * 1024, 1, "test");
    void* first = allocator.Allocate(64, 16);  // this thread's run, in the only block
    ASSERT_NE(first, nullptr);
    // Another thread fills the block and exits, closing its run; a third frees all it made, then the first.
    std::vector<void*> filler;
    std::thread([&] {
        for (;;) {
            void* p = allocator.Allocate(64, 16);
            if (p == nullptr || allocator.GetOverflowCount() > 0) {
                if (p != nullptr)
                    allocator.Deallocate(p);
                break;
            }
            filler.push_back(p);
        }
    }).join();
    std::thread([&] {
        for (void* p : filler)
            allocator.Deallocate(p);
        allocator.Deallocate(first);
    }).join();
    // This thread's run goes on placing allocations; what another thread gets now must not overlap them.
    std::vector<unsigned char*> mine;
    for (int i = 0; i < 8; ++i)
        mine.push_back(static_cast<unsigned char*>(allocator.Allocate(64, 16)));
    std::vector<unsigned char*> others;
    std::thread([&] {
        for (int i = 0; i < 8; ++i)
            others.push_back(static_cast<unsigned char*>(allocator.Allocate(64, 16)));
    }).join();
    for (unsigned char* p : mine) {
        ASSERT_NE(p, nullptr);
        for (unsigned char* other : others) {
            if (other != nullptr) {
                EXPECT_TRUE(other + 64 <= p || p + 64 <= other) << "the same bytes went to two threads";
            }
        }
    }
    for (unsigned char* p : mine)
        allocator.Deallocate(p);
    for (unsigned char* p : others)
        allocator.Deallocate(p);
}

// A thread that fills every block and exits leaves its run's counts behind; the blocks must still empty and
// come back when another thread frees the allocations.
TEST_F(LinearAllocator, AnExitedThreadsRunsAreCountedAndTheirBlocksReused)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    std::vector<void*> blocks;
    std::thread([&] {
        for (;;) {
            void* p = allocator.Allocate(48, 16);
            if (allocator.GetOverflowCount() != 0) {
                allocator.Deallocate(p);
                break;
            }
            blocks.push_back(p);
        }
    }).join();
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), -1);
    EXPECT_GT(allocator.GetAllocatedMemorySize(), 0u);
    for (void* p : blocks)
        allocator.Deallocate(p);
    EXPECT_NE(allocator.GetCurrentBlockIndex(), -1);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    void* p = allocator.Allocate(48, 16);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    allocator.Deallocate(p);
}

// A run of a destroyed allocator must be forgotten: a new allocator may take the same address, and the old
// run's block and cursor are not its memory.
TEST_F(LinearAllocator, ARunDoesNotOutliveItsAllocator)
{
    auto* first = new ThreadsafeLinearAllocator(64 * 1024, 2, "first");
    void* p = first->Allocate(32, 16);
    first->Deallocate(p);
    first->~ThreadsafeLinearAllocator();
    auto* second = new (first) ThreadsafeLinearAllocator(64 * 1024, 2, "second");
    void* q = second->Allocate(32, 16);
    EXPECT_TRUE(second->Contains(q));
    EXPECT_GT(second->GetAllocatedMemorySize(), 0u);
    second->Deallocate(q);
    EXPECT_EQ(second->GetAllocatedMemorySize(), 0u);
    second->ThreadCleanup();
    delete second;
}

// Producers hand small blocks to consumers through a queue while a reader sums the statistics; every block
// is freed on a thread other than its maker's, and runs close as the threads exit.
TEST_F(LinearAllocator, BlocksMadeInRunsAreFreedOnOtherThreadsWhileStatisticsAreRead)
{
    ThreadsafeLinearAllocator allocator(16 * 1024, 4, "test");
    CrossThreadFrees run;
    run.pairs = 2;
    run.blocksPerProducer = 20000;
    // The four 16 KiB blocks hold the live set only while the consumers keep up: bound the backlog (at most
    // 64 blocks of at most 115 bytes wait), so that a starved consumer cannot push the allocator into overflow.
    run.maxQueued = 64;
    run.make = [&allocator](int producer, int i) {
        auto* p = static_cast<unsigned char*>(allocator.Allocate(size_t(16 + i % 100), 16));
        p[0] = static_cast<unsigned char>(producer);
        return p;
    };
    run.free = [&allocator](void* p) { allocator.Deallocate(p); };
    run.readFigures = [&allocator] {
        const size_t allocated = allocator.GetAllocatedMemorySize();  // first: blocks are only added
        EXPECT_LE(allocated, allocator.GetReservedMemorySize());
    };
    RunCrossThreadFrees(run);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}
