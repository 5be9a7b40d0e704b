#include "Runtime/Foundation/DynamicHeapAllocator.h"

#include "Runtime/Foundation/TestSupport/AllocatorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace {
constexpr size_t kPoolSize = 1024 * 1024;

// Below a quarter of the pool size, so pool blocks; five fill a pool and a sixth needs another.
constexpr size_t kFifthOfAPool = 200 * 1024;

// Every block is free and the heap holds exactly one pool, empty: made to fill it and one more pool, then
// freed again, the heap keeps one pool. A pool still held by some block (a cached one) would stay beside
// the reserve.
void ExpectOnlyTheReservePool(DynamicHeapAllocator& heap)
{
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolSize);
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i)
        blocks.push_back(heap.Allocate(kFifthOfAPool, 16));
    EXPECT_EQ(heap.GetReservedMemorySize(), 2 * kPoolSize);
    for (void* p : blocks)
        EXPECT_TRUE(heap.DeallocateIfOwned(p));
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolSize);
}

// Shaped like the fallback allocator: 1 MiB pools, every request on the large-pool list, locking on.
class DynamicHeap : public ::testing::Test {
protected:
    DynamicHeapAllocator m_Heap{kPoolSize, 0, true, nullptr, "test"};
};
}  // namespace

TEST_F(DynamicHeap, RequestsAboveThePoolSizeAreLargeBlocks)
{
    const size_t size = 2 * kPoolSize;
    void* p = m_Heap.Allocate(size, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    EXPECT_TRUE(m_Heap.Contains(p));
    EXPECT_EQ(m_Heap.GetPtrSize(p), size);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), size);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), size);
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetBookkeepingMemorySize(), 0u);
}

TEST_F(DynamicHeap, ARequestAboveAQuarterPoolThatMissesTheFirstPoolIsALargeBlock)
{
    void* small = m_Heap.Allocate(64, 16);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    void* first = m_Heap.Allocate(600 * 1024, 16);  // fits the first pool
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    void* second = m_Heap.Allocate(600 * 1024, 16);  // does not, and is too big to try other pools
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize + 600 * 1024);
    EXPECT_EQ(m_Heap.GetPtrSize(second), 600u * 1024);
    for (void* p : {small, first, second})
        EXPECT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
}

// The first pool to empty stays as the reserve and serves the next requests; a second pool that empties
// while the reserve is held goes back to the system, whichever of the two empties first. The heap's
// destruction returns the reserve (the sanitizer's leak check sees it otherwise).
TEST_F(DynamicHeap, OneEmptiedPoolIsKeptAndFurtherOnesAreReturned)
{
    void* p = m_Heap.Allocate(100, 16);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    m_Heap.Deallocate(p);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_TRUE(m_Heap.Contains(p));  // still the reserve's memory
    void* q = m_Heap.Allocate(100, 16);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(q, p);  // from the reserve, not a new pool
    m_Heap.Deallocate(q);

    for (bool firstPoolEmptiesFirst : {true, false}) {
        SCOPED_TRACE(firstPoolEmptiesFirst);
        std::vector<void*> blocks;
        for (int i = 0; i < 6; ++i)
            blocks.push_back(m_Heap.Allocate(kFifthOfAPool, 16));
        EXPECT_EQ(m_Heap.GetReservedMemorySize(), 2 * kPoolSize);
        if (!firstPoolEmptiesFirst)
            std::swap(blocks.front(), blocks.back());
        for (size_t i = 0; i < blocks.size(); ++i) {
            m_Heap.Deallocate(blocks[i]);
            // Emptying either pool keeps it; emptying the other returns that one.
            EXPECT_EQ(m_Heap.GetReservedMemorySize(), i + 1 < blocks.size() ? 2 * kPoolSize : kPoolSize) << i;
        }
        EXPECT_TRUE(m_Heap.CheckIntegrity());
    }
    ExpectOnlyTheReservePool(m_Heap);
}

TEST_F(DynamicHeap, SmallRequestsFillPoolsAndNewPoolsAreMade)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i)
        blocks.push_back(m_Heap.Allocate(10000, 16));  // about 3 MiB in 1 MiB pools
    EXPECT_GE(m_Heap.GetReservedMemorySize(), 3 * kPoolSize);
    EXPECT_LE(m_Heap.GetReservedMemorySize(), 4 * kPoolSize);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    for (void* p : blocks)
        EXPECT_TRUE(m_Heap.DeallocateIfOwned(p));
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0);
}

// Sizes are rounded to 1/32 of their power of two, so that freed blocks serve the next request of the class.
TEST_F(DynamicHeap, PoolRequestsAreRoundedToTheirSizeClass)
{
    struct Case {
        size_t request, blockSize;
    };
    // After rounding to 16, and 8 more for blocks that keep their successor 16-aligned.
    const Case kCases[] = {{1, 24}, {100, 120}, {1000, 1016}, {5000, 5128}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.request);
        void* anchor = m_Heap.Allocate(16, 16);
        void* p = m_Heap.Allocate(c.request, 16);
        EXPECT_EQ(m_Heap.GetPtrSize(p), c.blockSize);
        m_Heap.Deallocate(p);
        m_Heap.Deallocate(anchor);
    }
}

TEST_F(DynamicHeap, ForeignPointersAreNotFreed)
{
    void* p = m_Heap.Allocate(64, 16);
    int local = 0;
    const size_t allocated = m_Heap.GetAllocatedMemorySize();
    EXPECT_FALSE(m_Heap.Contains(&local));
    EXPECT_FALSE(m_Heap.DeallocateIfOwned(&local));
    EXPECT_EQ(m_Heap.Reallocate(&local, 100, 16), nullptr);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated);
    EXPECT_TRUE(m_Heap.DeallocateIfOwned(nullptr));
    m_Heap.Deallocate(p);
}

TEST_F(DynamicHeap, ReallocateMovesBetweenPoolsAndLargeBlocks)
{
    auto* p = static_cast<unsigned char*>(m_Heap.Allocate(100, 16));
    for (int i = 0; i < 100; ++i)
        p[i] = static_cast<unsigned char>(i);
    auto* large = static_cast<unsigned char*>(m_Heap.Reallocate(p, 3 * kPoolSize, 32));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 32, 0u);
    EXPECT_EQ(m_Heap.GetPtrSize(large), 3 * kPoolSize);
    auto* back = static_cast<unsigned char*>(m_Heap.Reallocate(large, 50, 16));
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(back[i], i);
    EXPECT_EQ(m_Heap.Reallocate(back, 0, 16), nullptr);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
}

TEST_F(DynamicHeap, ThreadsShareTheLockedHeap)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            std::vector<unsigned char*> blocks;
            for (int i = 0; i < 3000; ++i) {
                auto* p = static_cast<unsigned char*>(m_Heap.Allocate(size_t(8 + (i * 13) % 500), 16));
                ASSERT_NE(p, nullptr);
                p[0] = static_cast<unsigned char>(t);
                blocks.push_back(p);
                if (i % 2 == 0) {
                    EXPECT_TRUE(m_Heap.Contains(blocks.front()));
                    EXPECT_EQ(blocks.front()[0], t);
                    m_Heap.Deallocate(blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (unsigned char* p : blocks)
                m_Heap.Deallocate(p);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ExpectOnlyTheReservePool(m_Heap);
}

// Freed small blocks wait in the freeing thread's cache; they count as free, and a pool that only cached
// blocks keep is still returned when its last block goes, in whatever order the blocks are freed.
TEST_F(DynamicHeap, CachedBlocksCountAsFreeAndDoNotKeepAPool)
{
    const std::vector<std::vector<int>> kOrders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};
    for (const std::vector<int>& order : kOrders) {
        SCOPED_TRACE(testing::PrintToString(order));
        void* blocks[3] = {m_Heap.Allocate(64, 16), m_Heap.Allocate(100, 16), m_Heap.Allocate(64, 8)};
        const size_t allocated = m_Heap.GetAllocatedMemorySize();
        m_Heap.Deallocate(blocks[order[0]]);
        EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 2);
        EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated - m_Heap.GetPtrSize(blocks[order[0]]));
        EXPECT_TRUE(m_Heap.Contains(blocks[order[0]]));  // still pool memory, as any freed pool block
        m_Heap.Deallocate(blocks[order[1]]);
        m_Heap.Deallocate(blocks[order[2]]);
        ExpectOnlyTheReservePool(m_Heap);
    }
}

// A cached block serves the next request of its class on the same thread, whatever size within the class.
TEST_F(DynamicHeap, ACachedBlockServesItsSizeClass)
{
    void* anchor = m_Heap.Allocate(16, 16);
    void* p = m_Heap.Allocate(100, 16);
    const size_t blockSize = m_Heap.GetPtrSize(p);
    m_Heap.Deallocate(p);
    void* q = m_Heap.Allocate(blockSize / 16 * 16, 16);
    EXPECT_EQ(q, p);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 2);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(q);
    m_Heap.Deallocate(anchor);
    ExpectOnlyTheReservePool(m_Heap);
}

// Blocks cached by a thread go back to the pool when the thread exits or cleans up, so that the pool can be
// returned when the last block another thread holds is freed.
TEST_F(DynamicHeap, AThreadsCachedBlocksGoBackAtItsExitAndCleanUp)
{
    for (bool cleanUp : {false, true}) {
        SCOPED_TRACE(cleanUp);
        void* held = m_Heap.Allocate(64, 16);
        std::atomic<bool> cached{false}, release{false};
        std::thread thread([&] {
            void* a = m_Heap.Allocate(64, 16);
            void* b = m_Heap.Allocate(32, 16);
            m_Heap.Deallocate(a);
            m_Heap.Deallocate(b);
            if (cleanUp)
                m_Heap.ThreadCleanup();
            cached = true;
            while (!release)
                std::this_thread::yield();
        });
        while (!cached)
            std::this_thread::yield();
        if (!cleanUp) {
            release = true;
            thread.join();
        }
        EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1);
        m_Heap.Deallocate(held);
        ExpectOnlyTheReservePool(m_Heap);
        if (cleanUp) {
            release = true;
            thread.join();
        }
    }
}

// A heap's blocks in a thread's cache go with the heap; a later heap, even at the same address, must not be
// handed them.
TEST(DynamicHeapCache, ACacheDoesNotOutliveItsHeap)
{
    alignas(DynamicHeapAllocator) unsigned char storage[sizeof(DynamicHeapAllocator)];
    auto* first = new (storage) DynamicHeapAllocator(kPoolSize, 0, true, nullptr, "first");
    void* anchor = first->Allocate(64, 16);
    first->Deallocate(first->Allocate(64, 16));  // cached
    (void)anchor;
    first->~DynamicHeapAllocator();
    auto* second = new (storage) DynamicHeapAllocator(kPoolSize, 0, true, nullptr, "second");
    void* p = second->Allocate(64, 16);
    EXPECT_TRUE(second->Contains(p));
    EXPECT_EQ(second->GetNumberOfAllocations(), 1);
    second->Deallocate(p);
    ExpectOnlyTheReservePool(*second);
    second->~DynamicHeapAllocator();
}

// Blocks made on some threads are freed into other threads' caches while figures are read; when the
// threads are gone every block is back and every pool returned.
TEST_F(DynamicHeap, BlocksFreedIntoOtherThreadsCachesAllComeBack)
{
    CrossThreadFrees run;
    run.pairs = 2;
    run.blocksPerProducer = 4000;
    run.make = [this](int producer, int i) {
        auto* p = static_cast<unsigned char*>(m_Heap.Allocate(size_t(8 + (i * 7 + producer) % 250), 16));
        p[0] = 1;
        return p;
    };
    run.free = [this](void* p) { m_Heap.Deallocate(p); };
    // Each consumer also allocates, so that it takes from its own cache.
    run.afterEachTake = [this] { m_Heap.Deallocate(m_Heap.Allocate(48, 16)); };
    run.readFigures = [this] {
        EXPECT_GE(m_Heap.GetNumberOfAllocations(), 0);
        EXPECT_LE(m_Heap.GetAllocatedMemorySize(), m_Heap.GetReservedMemorySize() + 4u * kPoolSize);
    };
    RunCrossThreadFrees(run);
    ExpectOnlyTheReservePool(m_Heap);
}
