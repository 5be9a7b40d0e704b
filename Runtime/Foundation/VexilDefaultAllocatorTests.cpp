/*
 * Exercises the aligned block header and the address map directly, then the two allocators that
 * hand out blocks and answer ownership questions. The allocator tests follow one pattern:
 * allocate, check size, alignment, ownership and counters, then free and expect the counters back
 * at zero. Freed small blocks stay in a cache that belongs to the calling thread, not to the
 * allocator, so state can carry over from one test to the next on the same thread. Tests that
 * count kept blocks therefore call ReleaseCallingThread first. The threaded tests compare exact
 * totals only after joining their workers.
 */
#include "Runtime/Foundation/Internal/IphoneNewLabelAllocator.h"
#include "Runtime/Foundation/Internal/AddressMap.h"
#include "Runtime/Foundation/Internal/AlignedBlockHeader.h"
#include "Runtime/Foundation/Internal/ThreadBlockCache.h"
#include "Runtime/Foundation/Internal/VexilDefaultAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
bool IsAligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }
}  // namespace

TEST(AlignedBlockHeader, PadsWithMarkerBytesAndRecordsThePadCount)
{
    // Aligning the buffer to 64, the largest alignment tried, makes each offset the exact
    // misalignment of the base.
    alignas(64) unsigned char raw[512];
    for (size_t alignment : {16, 32, 64}) {
        for (size_t offset : {0, 8, 16, 24, 40}) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " offset " << offset);
            unsigned char* base = raw + offset;
            // Clearing on every pass keeps marker bytes of an earlier combination from satisfying
            // the checks below.
            memset(raw, 0, sizeof raw);
            void* user = AlignAndWriteHeader(base, 100, alignment);
            EXPECT_TRUE(IsAligned(user, alignment));
            EXPECT_EQ(AlignedBlockSize(user), 100u);
            EXPECT_EQ(AlignedBlockRaw(user), base);
            // Eight bytes directly before the user pointer are the header, and whatever lies
            // between the base and the header is padding. With alignment 16, offset 8 allows a
            // user pointer at base + 8 and no padding, while offset 0 needs at least base + 16 and
            // so 8 bytes of padding.
            const size_t pad = size_t(static_cast<unsigned char*>(user) - base) - 8;
            EXPECT_LE(pad + 8 + 100, AlignedBlockRawSize(100, alignment));
            if (pad != 0) {
                // The last four padding bytes hold the pad count instead of the marker, so the
                // loop stops short of them. Bases are multiples of 8 and user pointers multiples
                // of 16, so a pad that is not zero has at least 8 bytes.
                for (size_t i = 0; i + 4 < pad; ++i)
                    EXPECT_EQ(base[i], 0xAA);
                int32_t stored;
                memcpy(&stored, base + pad - 4, 4);
                EXPECT_EQ(size_t(stored), pad);
            }
        }
    }
    EXPECT_EQ(AlignedBlockRawSize(SIZE_MAX - 10, 16), 0u);  // an overflowing request is refused
}

// A Linux process spreads its heaps over more 4 GiB windows than a fixed handful; none may be lost, and a
// pointer below 4 GiB must not share its window with a higher one.
TEST(AddressMap, KeepsEveryWindowApart)
{
    // The addresses are plain numbers with no memory behind them, so the map has to work from
    // their values without reading through them.
    AddressMap map;
    std::vector<uintptr_t> addresses;
    // All twenty addresses share their low 32 bits and differ only above them: window 0 gives
    // 0x12345670, window 1 gives 0x112345670. A map that ignored the upper part would confuse
    // them.
    for (uintptr_t window = 0; window < 20; ++window)
        addresses.push_back((window << 32) | 0x12345670u);
    for (uintptr_t address : addresses)
        ASSERT_TRUE(map.Mark(reinterpret_cast<void*>(address)));
    for (uintptr_t address : addresses) {
        EXPECT_TRUE(map.Test(reinterpret_cast<void*>(address)));
        // Neighbours of a marked address must stay unmarked: the next multiple of 16, an address 8
        // bytes on that must not be rounded down to the mark, and the same low bits in windows 100
        // to 119, which were never marked.
        EXPECT_FALSE(map.Test(reinterpret_cast<void*>(address + 16)));
        EXPECT_FALSE(map.Test(reinterpret_cast<void*>(address + 8)));
        EXPECT_FALSE(map.Test(reinterpret_cast<void*>(address + (uintptr_t(100) << 32))));
    }
    // The first call reports the mark and removes it, so a second call for the same address gets
    // false; this is how a repeated free can be told from the first. The mark in the next window
    // must survive.
    EXPECT_TRUE(map.TestAndClear(reinterpret_cast<void*>(addresses[0])));
    EXPECT_FALSE(map.TestAndClear(reinterpret_cast<void*>(addresses[0])));
    EXPECT_FALSE(map.Test(reinterpret_cast<void*>(addresses[0])));
    EXPECT_TRUE(map.Test(reinterpret_cast<void*>(addresses[1])));
    // Marking again where a leaf exists takes no new node.
    const size_t bookkeeping = map.GetBookkeepingBytes();
    map.Clear(reinterpret_cast<void*>(addresses[1]));
    ASSERT_TRUE(map.Mark(reinterpret_cast<void*>(addresses[1] + 32)));
    EXPECT_EQ(map.GetBookkeepingBytes(), bookkeeping);
    EXPECT_FALSE(map.Test(reinterpret_cast<void*>(addresses[1])));
}

TEST(VexilDefaultAllocator, AlignedBlocksReportTheirRequestedSize)
{
    VexilDefaultAllocator allocator("test");
    for (size_t alignment : {16, 32, 64, 256}) {
        SCOPED_TRACE(alignment);
        void* p = allocator.Allocate(123, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(IsAligned(p, alignment));
        // The size reported is the 123 bytes asked for, without header, padding or rounding,
        // whatever the alignment.
        EXPECT_EQ(allocator.GetPtrSize(p), 123u);
        EXPECT_TRUE(allocator.Contains(p));
        allocator.Deallocate(p);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(VexilDefaultAllocator, CountersFollowLiveBlocks)
{
    VexilDefaultAllocator allocator("test");
    void* a = allocator.Allocate(100, 16);
    void* b = allocator.Allocate(300, 16);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 400u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 2);
    // Reserved memory counts 23 bytes more than the requested size for each of these blocks: 100 +
    // 23 and 300 + 23 make 446.
    EXPECT_EQ(allocator.GetReservedMemorySize(), 400u + 2 * 23);
    allocator.Deallocate(b);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    // Freeing lowers the current total to 100 but leaves the peak at 400.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 400u);
    // One block is live with 23 bytes of overhead, so the figure has to include more than that
    // block's own overhead.
    EXPECT_GT(allocator.GetBookkeepingMemorySize(), 23u);
    allocator.Deallocate(a);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}

TEST(VexilDefaultAllocator, OwnsOnlyTheStartsOfItsLiveBlocks)
{
    VexilDefaultAllocator allocator("test");
    char* p = static_cast<char*>(allocator.Allocate(64, 16));
    int local = 0;
    void* foreign = malloc(64);
    EXPECT_TRUE(allocator.Contains(p));
    // An address 16 bytes in is aligned like a block start but lies inside the block, so it must
    // be refused just as the misaligned one after it is.
    EXPECT_FALSE(allocator.Contains(p + 16));
    EXPECT_FALSE(allocator.Contains(p + 1));
    EXPECT_FALSE(allocator.Contains(&local));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(nullptr));
    // A refusal must leave the foreign block untouched, since it is still released with free at
    // the end.
    EXPECT_FALSE(allocator.DeallocateIfOwned(foreign));
    EXPECT_TRUE(allocator.DeallocateIfOwned(p));
    EXPECT_FALSE(allocator.Contains(p));
    free(foreign);
}

TEST(VexilDefaultAllocator, ReallocateKeepsContentsAcrossAlignments)
{
    VexilDefaultAllocator allocator("test");
    struct Case {
        size_t fromAlignment, toAlignment, fromSize, toSize;
    };
    // In the last case the contents can start thousands of bytes into the raw block because of the
    // 4096 alignment, while 32 bytes at alignment 16 need only 32 + 23 = 55 raw bytes. Shrinking
    // before moving the contents would cut them off.
    const Case kCases[] = {{16, 64, 100, 100},  {64, 16, 100, 5000}, {16, 256, 3000, 200}, {32, 32, 10, 100000},
                           {256, 16, 100, 100}, {4096, 16, 64, 32}};  // data beyond the new raw size must survive
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.fromAlignment << " -> " << c.toAlignment);
        auto* p = static_cast<unsigned char*>(allocator.Allocate(c.fromSize, c.fromAlignment));
        // Since 7 is odd, the pattern takes 256 different values before it repeats, so a copy
        // shifted by a few bytes shows up.
        for (size_t i = 0; i < c.fromSize; ++i)
            p[i] = static_cast<unsigned char>(i * 7);
        auto* q = static_cast<unsigned char*>(allocator.Reallocate(p, c.toSize, c.toAlignment));
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(IsAligned(q, c.toAlignment));
        EXPECT_EQ(allocator.GetPtrSize(q), c.toSize);
        for (size_t i = 0; i < std::min(c.fromSize, c.toSize); ++i)
            ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7));
        EXPECT_TRUE(allocator.Contains(q));
        // The old address must lose its mark only if the block moved; when q equals p the same
        // mark is rightly still set.
        if (q != p) {
            EXPECT_FALSE(allocator.Contains(p));
        }
        allocator.Deallocate(q);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(VexilDefaultAllocator, ImpossibleRequestsFail)
{
    VexilDefaultAllocator allocator("test");
    // Adding the 23 bytes of overhead to SIZE_MAX - 8 would wrap round to 14, and a tiny block
    // would pass for a huge one, so the request has to fail before any allocation.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    void* p = allocator.Allocate(16, 16);
    // A failed reallocation leaves the old block alive and owned, so the caller still has to free
    // it.
    EXPECT_EQ(allocator.Reallocate(p, SIZE_MAX - 8, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(p));
    allocator.Deallocate(p);
}

TEST(VexilDefaultAllocator, ThreadsShareOneAllocator)
{
    VexilDefaultAllocator allocator("test");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run.
        threads.emplace_back([&allocator, t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i) {
                void* p = allocator.Allocate(size_t(16 + (i % 7) * 24), 16);
                // Sizes run from 16 to 160, so writing 16 bytes fits even the smallest block.
                memset(p, t, 16);
                blocks.push_back(p);
                // One block in three is freed at once, 667 of the 2000, which mixes frees with
                // allocations; the other 1333 live until the loop ends.
                if (i % 3 == 0) {
                    allocator.Deallocate(blocks.back());
                    blocks.pop_back();
                }
            }
            for (void* p : blocks)
                EXPECT_TRUE(allocator.DeallocateIfOwned(p));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

// Counts are kept per thread and summed when read: blocks made on some threads and freed on others, by
// threads that have exited before the read, must still add up to nothing.
TEST(VexilDefaultAllocator, CountsAddUpAcrossThreadsThatFreeEachOthersBlocks)
{
    VexilDefaultAllocator allocator("test");
    constexpr int kThreads = 4;
    constexpr int kBlocks = 3000;
    // The outer vector gets its full size before any thread starts, so each thread grows only its
    // own inner vector and no lock is needed.
    std::vector<std::vector<void*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i)
                made[size_t(t)].push_back(allocator.Allocate(size_t(16 + i % 50), 16));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    size_t expected = 0;
    // Sizes cycle through 16 to 65, which sum to 2025 per cycle of 50. The 3000 blocks make 60
    // cycles, or 121500 bytes per thread and 486000 for all four.
    for (int i = 0; i < kBlocks; ++i)
        expected += size_t(16 + i % 50);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), kThreads * expected);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), kThreads * kBlocks);
    EXPECT_GE(allocator.GetPeakAllocatedMemorySize(), kThreads * expected);
    // Each thread frees another's blocks; ownership marks made on one thread are seen on the other.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Thread 3 wraps round to the blocks of thread 0, so each list is freed by exactly one
            // thread and never by its maker.
            for (void* p : made[size_t((t + 1) % kThreads)]) {
                EXPECT_TRUE(allocator.Contains(p));
                EXPECT_TRUE(allocator.DeallocateIfOwned(p));
                // Nothing allocates during this phase, so a freed address cannot be marked again
                // before this check.
                EXPECT_FALSE(allocator.Contains(p));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}

// The peak is checked only when a thread's own bytes pass the headroom it was granted; a new high on any
// thread, or one reached after frees on another, must still be recorded.
TEST(VexilDefaultAllocator, PeakFollowsNewHighsOnEveryThread)
{
    VexilDefaultAllocator allocator("test");
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(allocator.Allocate(1000, 16));
    for (void* p : blocks)
        allocator.Deallocate(p);
    blocks.clear();
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 10000u);
    // The five new blocks bring the total to 5000, below the old high, so the peak must not move.
    for (int i = 0; i < 5; ++i)
        blocks.push_back(allocator.Allocate(1000, 16));
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 10000u);
    std::thread([&allocator] {
        std::vector<void*> mine;
        // With 5000 bytes still live on the main thread, eight more blocks here raise the total to
        // 13000, although this thread's own count reaches only 8000.
        for (int i = 0; i < 8; ++i)
            mine.push_back(allocator.Allocate(1000, 16));
        for (void* p : mine)
            allocator.Deallocate(p);
    }).join();
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 13000u);
    // Frees on another thread leave this thread's own count above the total: its next high still counts.
    std::thread([&] {
        for (void* p : blocks)
            allocator.Deallocate(p);
    }).join();
    blocks.clear();
    // The total is back at zero, so fourteen blocks reach 14000, just 1000 above the last peak.
    // This thread's own count goes from 5000 to 19000 on the way, because the other thread took
    // the frees.
    for (int i = 0; i < 14; ++i)
        blocks.push_back(allocator.Allocate(1000, 16));
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 14000u);
    for (void* p : blocks)
        allocator.Deallocate(p);
}

// Readers sum other threads' counts while those threads count: no torn or negative totals, and no race.
TEST(VexilDefaultAllocator, CountsCanBeReadWhileOtherThreadsAllocate)
{
    VexilDefaultAllocator allocator("test");
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&allocator] {
            for (int i = 0; i < 20000; ++i)
                allocator.Deallocate(allocator.Allocate(64, 16));
        });
    }
    std::thread reader([&] {
        while (!done.load()) {
            // Each worker holds at most one 64-byte block, so no sum may exceed 192. The byte
            // total is unsigned, so a negative sum would appear as a huge value and fail here too.
            EXPECT_LE(allocator.GetAllocatedMemorySize(), 3u * 64);
            EXPECT_LE(allocator.GetNumberOfAllocations(), 3);
            EXPECT_GE(allocator.GetNumberOfAllocations(), 0);
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    // The flag is set only after the workers are joined, so the reader keeps sampling for as long
    // as they run.
    done = true;
    reader.join();
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_LE(allocator.GetPeakAllocatedMemorySize(), 3u * 64);
}

// The system heap cannot say whether a pointer is its own without reading foreign memory, so ownership
// must come from the allocator's own record.
// A freed small block stays with the thread and serves its next request of the class, whatever alignment or
// size it was made with: every such block must have room for the largest request of its class.
TEST(VexilDefaultAllocator, FreedSmallBlocksServeTheThreadsNextRequestsOfTheirClass)
{
    VexilDefaultAllocator allocator("test");
    // Earlier tests on this thread may have left blocks in its cache, and the counts below need it
    // empty.
    ThreadBlockCache::ReleaseCallingThread();
    struct Case {
        size_t size;
        size_t alignment;
        size_t reallocatedTo;  // 0: not reallocated
    };
    // The reallocated cases end in another class than they began in: 1000 bytes shrink to 40, 8
    // grow to 250, and 33 shrink to 17. The block must then suit the class of its final size.
    const Case cases[] = {{1, 16, 0},   {64, 16, 0},    {100, 32, 0}, {200, 64, 0},
                          {256, 16, 0}, {1000, 16, 40}, {8, 64, 250}, {33, 16, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment << " to "
                                        << c.reallocatedTo);
        void* made = allocator.Allocate(c.size, c.alignment);
        ASSERT_NE(made, nullptr);
        if (c.reallocatedTo != 0) {
            made = allocator.Reallocate(made, c.reallocatedTo, c.alignment);
            ASSERT_NE(made, nullptr);
        }
        const size_t size = c.reallocatedTo != 0 ? c.reallocatedTo : c.size;
        allocator.Deallocate(made);
        EXPECT_FALSE(allocator.Contains(made));
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        // The freed block is neither owned nor counted any more, yet the thread still holds it.
        EXPECT_EQ(ThreadBlockCache::CallingThreadBlocks(), 1);

        // Classes are 16 bytes wide, so this rounds up to the top of the class: 17 gives 32, 100
        // gives 112, and 256 stays 256.
        const size_t largestOfClass = (size + 15) / 16 * 16;
        void* again = allocator.Allocate(largestOfClass, 16);
        ASSERT_NE(again, nullptr);
        // An empty cache proves that the kept block served this request and no new one was made.
        EXPECT_EQ(ThreadBlockCache::CallingThreadBlocks(), 0);
        EXPECT_TRUE(allocator.Contains(again));
        EXPECT_EQ(allocator.GetPtrSize(again), largestOfClass);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), largestOfClass);
        EXPECT_TRUE(IsAligned(again, 16));
        memset(again, 0x5C, largestOfClass);  // the sanitizer build catches a block short of its class
        allocator.Deallocate(again);
        ThreadBlockCache::ReleaseCallingThread();
    }
}

TEST(VexilDefaultAllocator, ThreadKeepsABoundedNumberOfBlocksUntilItsCleanUp)
{
    VexilDefaultAllocator allocator("test");
    ThreadBlockCache::ReleaseCallingThread();
    std::vector<void*> blocks;
    // Three times as many blocks as one class may keep are freed, so two thirds of them have to go
    // back to the system heap.
    for (int i = 0; i < 3 * ThreadBlockCache::kBlocksPerClass; ++i)
        blocks.push_back(allocator.Allocate(48, 16));
    void* large = allocator.Allocate(4096, 16);
    blocks.push_back(large);
    for (void* p : blocks)
        allocator.Deallocate(p);
    EXPECT_EQ(ThreadBlockCache::CallingThreadBlocks(), ThreadBlockCache::kBlocksPerClass);  // the large block went back
    // Blocks kept by the thread count neither as live allocations nor as reserved memory.
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);

    allocator.ThreadCleanup();
    EXPECT_EQ(ThreadBlockCache::CallingThreadBlocks(), 0);
    allocator.Deallocate(allocator.Allocate(48, 16));
    EXPECT_EQ(ThreadBlockCache::CallingThreadBlocks(), 1);  // kept again after the clean-up
    ThreadBlockCache::ReleaseCallingThread();
}

// Kept blocks belong to the thread, not to the allocator that freed them: another allocator reuses them after
// the first is gone, and a thread's exit gives them back (the leak checker of the sanitizer build sees it).
TEST(VexilDefaultAllocator, KeptBlocksOutliveTheirAllocatorAndGoBackAtThreadExit)
{
    ThreadBlockCache::ReleaseCallingThread();
    void* freedByFirst = nullptr;
    {
        VexilDefaultAllocator first("first");
        freedByFirst = first.Allocate(64, 16);
        first.Deallocate(freedByFirst);
    }
    VexilDefaultAllocator second("second");
    void* reused = second.Allocate(64, 16);
    // Getting the same address back shows that the block outlived the first allocator and crossed
    // over to the second, which now records it as its own.
    EXPECT_EQ(reused, freedByFirst);
    EXPECT_TRUE(second.Contains(reused));
    EXPECT_EQ(second.GetNumberOfAllocations(), 1);
    second.Deallocate(reused);
    ThreadBlockCache::ReleaseCallingThread();

    int keptAtExit = 0;
    std::thread worker([&] {
        std::vector<void*> blocks;
        // Steps of 5 from 1 to 256 give 52 blocks and touch every one of the sixteen 16-byte
        // classes.
        for (size_t size = 1; size <= 256; size += 5)
            blocks.push_back(second.Allocate(size, 16));
        for (void* p : blocks)
            second.Deallocate(p);
        // The count is per thread, so it has to be read inside the worker. The worker does not
        // release its blocks itself, which leaves that to its exit.
        keptAtExit = ThreadBlockCache::CallingThreadBlocks();
    });
    worker.join();
    EXPECT_GT(keptAtExit, 0);
    EXPECT_EQ(second.GetAllocatedMemorySize(), 0u);
}

TEST(IphoneNewLabelAllocator, OwnershipComesFromItsOwnRecord)
{
    IphoneNewLabelAllocator allocator("test");
    void* own = allocator.Allocate(40, 16);
    void* aligned = allocator.Allocate(40, 128);
    void* foreign = malloc(40);
    int local = 0;
    EXPECT_TRUE(allocator.Contains(own));
    EXPECT_TRUE(allocator.Contains(aligned));
    EXPECT_TRUE(IsAligned(aligned, 128));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(&local));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.DeallocateIfOwned(foreign));
    memset(foreign, 1, 40);  // still ours to use
    free(foreign);
    EXPECT_TRUE(allocator.DeallocateIfOwned(own));
    EXPECT_FALSE(allocator.Contains(own));
    allocator.Deallocate(aligned);
}

TEST(IphoneNewLabelAllocator, ReallocateKeepsContentsAndOwnership)
{
    IphoneNewLabelAllocator allocator("test");
    auto* p = static_cast<unsigned char*>(allocator.Allocate(64, 16));
    for (int i = 0; i < 64; ++i)
        p[i] = static_cast<unsigned char>(i);
    // The first pass grows the block; the second keeps the size and only tightens the alignment,
    // so both kinds of move must carry the first 64 bytes along.
    for (size_t alignment : {16, 64}) {
        auto* q = static_cast<unsigned char*>(allocator.Reallocate(p, 4096, alignment));
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(IsAligned(q, alignment));
        // The reported size may exceed the request here, unlike the exact sizes expected of
        // VexilDefaultAllocator.
        EXPECT_GE(allocator.GetPtrSize(q), 4096u);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(q[i], i);
        EXPECT_TRUE(allocator.Contains(q));
        p = q;
    }
    // Reallocating to zero bytes frees the block and returns null, so null here is not a failure
    // and p must not be freed again.
    EXPECT_EQ(allocator.Reallocate(p, 0, 16), nullptr);
    EXPECT_FALSE(allocator.Contains(p));
}
