/*
 * Checks the stack allocator on its own, as the per-thread allocator behind kMemTempAlloc, and
 * through MallocWithLabel and FreeWithLabel. Tests with a local StackAllocator start from zero
 * counters; those on the thread's own stack inherit what earlier tests left, so they compare with
 * values read beforehand or first assert that it is empty. Where two threads must be alive at the
 * same moment, promises order their steps. Two tests run in a child process, because one shuts the
 * memory system down and the other leaves a stack behind.
 */
#include "Runtime/Foundation/Internal/StackAllocator.h"
#include "Runtime/Foundation/Internal/TLSAllocator.h"
#include "Runtime/Foundation/MemorySystem.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace StackAllocatorTestsFile {

namespace {
#if VEXIL_MALLOC_PASSTHROUGH
// A constant rather than a macro test lets a test skip at run time while its body still compiles
// in both builds.
constexpr bool kPassthrough = true;
#else
constexpr bool kPassthrough = false;
#endif

// Stacks overflow into the engine's TempJobAlloc allocator, so the engine's allocators must exist.
class Stack : public ::testing::Test {
protected:
    // There is no TearDown, so the main thread's stack and its peak live on from test to test. The
    // argument 0 leaves the size to MemorySystem; a worker thread gets 64 KiB, as a test below
    // checks.
    void SetUp() override { MemorySystem::Get().InitializeThreadTempAllocator(0); }
};
}  // namespace

TEST_F(Stack, OutOfOrderFreesAreReclaimedWhenTheBlocksAboveGo)
{
    StackAllocator stack(4096, "test");
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(100, 16));
    char* c = static_cast<char*>(stack.Allocate(100, 16));
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // b is not the top, so it is only flagged as freed: its 100 bytes leave the usage at once, but
    // its space stays taken.
    stack.Deallocate(b);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 200u);
    char* d = static_cast<char*>(stack.Allocate(100, 16));
    EXPECT_GT(d, c);  // b's space is still under c
    stack.Deallocate(d);
    // Popping c uncovers b, whose freed flag sends PopFreedBlocks on to a, so the next push starts
    // right above a.
    stack.Deallocate(c);
    char* e = static_cast<char*>(stack.Allocate(100, 16));
    EXPECT_EQ(e, b);  // the top went below b, right past a
    stack.Deallocate(e);
    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetNumberOfAllocations(), 0);
    EXPECT_EQ(stack.GetBookkeepingMemorySize(), 0u);
}

TEST_F(Stack, BlocksAreAlignedWithTheirHeaderBelow)
{
    StackAllocator stack(8192, "test");
    // A size of 10 leaves the free position unaligned, so the later alignments have to be reached
    // by padding. The blocks stay live here; the stack's destructor returns the memory as a whole.
    for (size_t alignment : {16, 32, 64, 256}) {
        SCOPED_TRACE(alignment);
        void* p = stack.Allocate(10, alignment);
        EXPECT_TRUE(stack.InBlock(p));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_EQ(stack.GetPtrSize(p), 10u);
        EXPECT_TRUE(stack.Contains(p));
    }
}

// The growth sequence doubles up to 1 MiB and then adds 1 MiB a step, until the block holds what overflowed.
TEST_F(Stack, OverflowGrowsTheBlockAtTheNextFrame)
{
    struct Case {
        size_t blockSize, request, grownSize;
    };
    // 64 + 100 = 164 KiB lies between the doublings 128 and 256 KiB, so 256 is taken. 1 + 1.5 =
    // 2.5 MiB goes past the doubling: 1 MiB still doubles to 2, and one step of 1 MiB then gives
    // 3.
    const Case kCases[] = {{64 * 1024, 100 * 1024, 256 * 1024}, {1024 * 1024, 1536 * 1024, 3 * 1024 * 1024}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.blockSize);
        StackAllocator stack(c.blockSize, "test");
        void* p = stack.Allocate(c.request, 16);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(stack.InBlock(p));
        EXPECT_TRUE(stack.Contains(p));
        EXPECT_EQ(stack.GetPtrSize(p), c.request);
        EXPECT_EQ(stack.GetOverflowBytes(), c.request);
        stack.FrameMaintenance(false);  // an overflow block is still live: no growth yet
        EXPECT_EQ(stack.GetBlockSize(), c.blockSize);
        stack.Deallocate(p);
        // The live bytes are back to 0, but the peak still holds the request, and the next
        // maintenance sizes the block by that peak.
        EXPECT_EQ(stack.GetOverflowBytes(), 0u);
        stack.FrameMaintenance(false);
        EXPECT_EQ(stack.GetBlockSize(), c.grownSize);
        EXPECT_EQ(stack.GetReservedMemorySize(), c.grownSize);
        EXPECT_EQ(stack.GetPeakOverflowBytes(), 0u);
        // The same request that overflowed before must now land inside the block: 100 KiB in 256
        // KiB, and 1536 KiB in 3072 KiB.
        void* again = stack.Allocate(c.request, 16);
        EXPECT_TRUE(stack.InBlock(again));
        stack.Deallocate(again);
    }
}

// The new block is taken before the old one goes: a block that cannot be had leaves the old one working.
TEST_F(Stack, AFailedResizeKeepsTheOldBlock)
{
    StackAllocator stack(4096, "test");
    // Whether the size limit or the failed allocation refuses this, both checks come before the
    // old block is freed.
    EXPECT_FALSE(stack.SetBlockSize(SIZE_MAX / 2));
    EXPECT_EQ(stack.GetBlockSize(), 4096u);
    void* p = stack.Allocate(100, 16);
    EXPECT_TRUE(stack.InBlock(p));
    // p lives in the old block, which a resize would free beneath it. Once p is gone, the same
    // call succeeds.
    EXPECT_FALSE(stack.SetBlockSize(8192));  // not empty
    stack.Deallocate(p);
    EXPECT_TRUE(stack.SetBlockSize(8192));
    EXPECT_EQ(stack.GetReservedMemorySize(), 8192u);
}

TEST_F(Stack, ReallocateGrowsTheTopInPlaceAndMovesLowerBlocks)
{
    StackAllocator stack(8192, "test");
    auto* low = static_cast<unsigned char*>(stack.Allocate(64, 16));
    memset(low, 0x11, 64);
    auto* top = static_cast<unsigned char*>(stack.Allocate(64, 16));
    memset(top, 0x22, 64);
    // This is the last block pushed and 1000 bytes fit below the end, so only the size in its
    // header changes and the pointer stays the same.
    EXPECT_EQ(stack.Reallocate(top, 1000, 16), top);
    EXPECT_EQ(stack.GetPtrSize(top), 1000u);
    EXPECT_EQ(stack.Reallocate(low, 32, 16), low);  // shrinking stays
    // low now has a size of 32 and a block above it, so growing to 200 takes a new block, copies
    // 32 bytes and flags low as freed. Byte 31 is therefore the last one carried over.
    auto* moved = static_cast<unsigned char*>(stack.Reallocate(low, 200, 16));
    EXPECT_NE(moved, low);
    EXPECT_GT(moved, top);
    EXPECT_EQ(moved[31], 0x11);
    EXPECT_EQ(top[63], 0x22);
    auto* far = static_cast<unsigned char*>(stack.Reallocate(moved, 20000, 16));  // beyond the block: overflow
    EXPECT_FALSE(stack.InBlock(far));
    EXPECT_EQ(far[31], 0x11);
    stack.Deallocate(far);
    // The move to the overflow allocator popped moved, so top is the highest block again. Popping
    // it also reclaims low, which was only flagged, and the stack ends up empty.
    stack.Deallocate(top);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
}

TEST_F(Stack, ContainsCoversTheLiveStackAndItsOverflow)
{
    StackAllocator stack(4096, "test");
    int local = 0;
    EXPECT_FALSE(stack.Contains(&local));
    char* p = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_TRUE(stack.Contains(p));
    EXPECT_TRUE(stack.Contains(p + 8));
    EXPECT_FALSE(stack.Contains(&local));
    EXPECT_FALSE(stack.DeallocateIfOwned(&local));  // neither on the stack nor an overflow block
    stack.Deallocate(p);
    // The address still lies inside the stack's block, but the null top of an empty stack makes
    // Contains answer no.
    EXPECT_FALSE(stack.Contains(p + 8));
}

TEST(TLSAllocator, AThreadWithoutAStackGetsNothing)
{
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    BaseAllocator* threadTemp = MemorySystem::Get().GetAllocatorForLabel(kMemTempAlloc);
    int local = 0;
    // This thread never registers, so the shared threadTemp object has no stack to use for it.
    // Requests must give null instead of memory from elsewhere, and ownership questions must be
    // answered with no. The join keeps local alive for as long as the thread uses it.
    std::thread([threadTemp, &local] {
        EXPECT_FALSE(threadTemp->IsAvailable());
        EXPECT_EQ(threadTemp->Allocate(16, 16), nullptr);
        EXPECT_EQ(threadTemp->Reallocate(nullptr, 16, 16), nullptr);
        EXPECT_FALSE(threadTemp->DeallocateIfOwned(&local));
        EXPECT_FALSE(threadTemp->Contains(&local));
    }).join();
}

TEST(TLSAllocator, EachThreadHasItsOwnStackWhileRegistered)
{
    MemorySystem& memory = MemorySystem::Get();
    memory.InitializeThreadTempAllocator(0);
    BaseAllocator* threadTemp = memory.GetAllocatorForLabel(kMemTempAlloc);
    // Read before the worker starts, because the reserved size adds up the stacks of the threads:
    // the worker's 64 KiB has to show as a difference from this value.
    const size_t reservedBefore = threadTemp->GetReservedMemorySize();
    const size_t mainBlockSize = TLSAllocator::GetCurrentThreadStack()->GetBlockSize();
    void* mainBlock = threadTemp->Allocate(32, 16);
    std::thread([&] {
        memory.InitializeThreadTempAllocator(0);
        ASSERT_TRUE(threadTemp->IsAvailable());
        EXPECT_EQ(TLSAllocator::GetCurrentThreadStack()->GetBlockSize(), 64u * 1024);
        EXPECT_EQ(threadTemp->GetReservedMemorySize(), reservedBefore + 64 * 1024);
        // Contains answers for the calling thread's stack, so a block that is live on the main
        // thread's stack is not found from here.
        EXPECT_FALSE(threadTemp->Contains(mainBlock));
        // A resize needs an empty stack, so it comes before this thread's first push.
        memory.SetThreadTempAllocatorSize(256 * 1024);
        EXPECT_EQ(TLSAllocator::GetCurrentThreadStack()->GetBlockSize(), 256u * 1024);
        void* p = threadTemp->Allocate(1000, 16);
        EXPECT_TRUE(threadTemp->Contains(p));
        threadTemp->Deallocate(p);
        memory.ReleaseThreadTempAllocator();
        EXPECT_FALSE(threadTemp->IsAvailable());
    }).join();
    // The worker grew its stack before releasing it, so 256 KiB must leave the total here, not the
    // 64 KiB it was registered with.
    EXPECT_EQ(threadTemp->GetReservedMemorySize(), reservedBefore);
    EXPECT_TRUE(threadTemp->Contains(mainBlock));
    EXPECT_EQ(TLSAllocator::GetCurrentThreadStack()->GetBlockSize(), mainBlockSize);
    threadTemp->Deallocate(mainBlock);
}

TEST(TLSAllocator, ASecondInstanceIsReported)
{
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    // The capture has to be running before the second instance is constructed, and the inner scope
    // ends that instance before the output is read.
    LogCapture output;
    {
        TLSAllocator second("second");
    }
    EXPECT_NE(output.Stop().find("Only one instance of the TLS allocator is allowed because of TLS implementation"),
              std::string::npos);
}

// MallocWithLabel and FreeWithLabel bump and pop the thread's stack inline; the stack's own counters and the
// out-of-order rule must come out as they do through the allocator itself.
TEST_F(Stack, LabelledTempAllocKeepsTheStackCounters)
{
#if VEXIL_MALLOC_PASSTHROUGH
    GTEST_SKIP() << "the labelled API goes straight to malloc in this build";
#endif
    StackAllocator* stack = TLSAllocator::GetCurrentThreadStack();
    ASSERT_NE(stack, nullptr);
    // The absolute byte and block counts below hold only if nothing is live on this shared stack
    // at the start.
    ASSERT_TRUE(stack->IsEmpty());
    const size_t peakBefore = stack->GetPeakAllocatedMemorySize();
    char* a = static_cast<char*>(MallocWithLabel(100, 16, kMemTempAlloc));
    char* b = static_cast<char*>(MallocWithLabel(0, 8, kMemTempAlloc));    // 0 bytes: a distinct block of 1
    char* c = static_cast<char*>(MallocWithLabel(30, 64, kMemTempAlloc));  // the routed path, same stack
    ASSERT_TRUE(stack->InBlock(a) && stack->InBlock(b) && stack->InBlock(c));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 64, 0u);
    EXPECT_TRUE(a < b && b < c);
    EXPECT_EQ(stack->GetPtrSize(b), 1u);
    // 100 + 1 + 30 = 131 bytes in three blocks, and three headers of 16 bytes make the 48 of
    // bookkeeping. Padding for the alignment of 64 is counted in neither.
    EXPECT_EQ(stack->GetAllocatedMemorySize(), 131u);
    EXPECT_EQ(stack->GetNumberOfAllocations(), 3);
    EXPECT_EQ(stack->GetBookkeepingMemorySize(), 48u);
    // The thread's stack outlives single tests, so an earlier one may already have set a higher
    // peak than 131.
    EXPECT_EQ(stack->GetPeakAllocatedMemorySize(), peakBefore > 131 ? peakBefore : size_t(131));

    FreeWithLabel(b, kMemTempAlloc);  // below the top: marked, still under c
    EXPECT_EQ(stack->GetAllocatedMemorySize(), 130u);
    char* d = static_cast<char*>(MallocWithLabel(8, 16, kMemTempAlloc));
    EXPECT_GT(d, c);
    FreeWithLabel(d, kMemTempAlloc);
    FreeWithLabel(c, kMemTempAlloc);  // pops c and the freed b
    // a is still live, so the push resumes right above it, at the place b had.
    char* e = static_cast<char*>(MallocWithLabel(8, 16, kMemTempAlloc));
    EXPECT_EQ(e, b);
    FreeWithLabel(e, kMemTempAlloc);
    FreeWithLabel(a, kMemTempAlloc);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(stack->GetNumberOfAllocations(), 0);
}

// The usage is kept as a peak and the headroom below it; every way a block comes and goes must leave the
// counters exact, and only a rise past the old peak may move the peak.
TEST_F(Stack, CountersStayExactThroughPushesPopsAndResizes)
{
    StackAllocator stack(4096, "test");
    // Kept outside the table because the steps capture them by reference: a pointer set by one
    // step is used by later ones, so the rows must run in order.
    char* a = nullptr;
    char* c = nullptr;
    char* d = nullptr;
    struct Step {
        const char* what;
        std::function<void()> run;
        size_t allocated;
        int count;
        size_t peak;
    };
    // Each row's totals build on the rows before it. A resize moves the bytes by the difference: c
    // from 30 to 80 takes 130 to 180, and a from 100 to 40 takes 180 to 120. Freeing a then
    // removes the 40 in its header, 190 to 150, although it stays under c. Popping c later removes
    // only c's 80, as a has already been counted out.
    const Step kSteps[] = {
        {"push a", [&] { a = static_cast<char*>(stack.Allocate(100, 16)); }, 100, 1, 100},
        {"push and pop b", [&] { stack.Deallocate(stack.Allocate(50, 16)); }, 100, 1, 150},
        {"push c below the peak", [&] { c = static_cast<char*>(stack.Allocate(30, 16)); }, 130, 2, 150},
        {"grow the top c in place", [&] { EXPECT_EQ(stack.Reallocate(c, 80, 16), c); }, 180, 2, 180},
        {"shrink a below the top", [&] { EXPECT_EQ(stack.Reallocate(a, 40, 16), a); }, 120, 2, 180},
        {"push d", [&] { d = static_cast<char*>(stack.Allocate(70, 16)); }, 190, 3, 190},
        {"free a out of order", [&] { stack.Deallocate(a); }, 150, 2, 190},
        {"pop d", [&] { stack.Deallocate(d); }, 80, 1, 190},
        {"pop c and the freed a", [&] { stack.Deallocate(c); }, 0, 0, 190},
        {"push past the peak", [&] { stack.Deallocate(stack.Allocate(300, 64)); }, 0, 0, 300},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(stack.GetAllocatedMemorySize(), step.allocated);
        EXPECT_EQ(stack.GetNumberOfAllocations(), step.count);
        EXPECT_EQ(stack.GetBookkeepingMemorySize(), 16u * step.count);
        EXPECT_EQ(stack.GetPeakAllocatedMemorySize(), step.peak);
    }
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Allocate(10, 16), a);  // everything was reclaimed: back at the block's start
    stack.Deallocate(a);
}

// A thread without a stack of its own, and a free of null on an empty stack (whose top is null too), must
// miss the inlined paths and reach the routing.
TEST_F(Stack, LabelledTempAllocWithoutAStackGoesToDefault)
{
    if (kPassthrough)
        GTEST_SKIP() << "the labelled API goes straight to malloc in this build";
    MemorySystem& memory = MemorySystem::Get();
    BaseAllocator* defaultAllocator = memory.GetAllocatorForLabel(kMemDefault);
    StackAllocator* mainStack = TLSAllocator::GetCurrentThreadStack();
    ASSERT_TRUE(mainStack->IsEmpty());
    const size_t peakBefore = mainStack->GetPeakAllocatedMemorySize();
    // Null equals the top of an empty stack, so a bare comparison with the top would take this
    // call for a pop and spoil the counters.
    FreeWithLabel(nullptr, kMemTempAlloc);
    EXPECT_TRUE(mainStack->IsEmpty());
    EXPECT_EQ(mainStack->GetNumberOfAllocations(), 0);
    EXPECT_EQ(mainStack->GetPeakAllocatedMemorySize(), peakBefore);

    std::thread([&] {
        // The case depends on this thread having no stack; thread-local state left over from
        // another thread would show up here.
        ASSERT_EQ(TLSAllocator::GetCurrentThreadStack(), nullptr);
        const int liveBefore = defaultAllocator->GetNumberOfAllocations();
        void* p = MallocWithLabel(64, 16, kMemTempAlloc);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(defaultAllocator->Contains(p));
        EXPECT_FALSE(mainStack->InBlock(p));
        FreeWithLabel(p, kMemTempAlloc);
        FreeWithLabel(nullptr, kMemTempAlloc);
        // Equal counts show that p went back to the default allocator and that freeing null
        // changed nothing.
        EXPECT_EQ(defaultAllocator->GetNumberOfAllocations(), liveBefore);
    }).join();
}

// Shutdown closes the stacks of threads still alive: their pushes go to the fallback allocator from then on,
// while the blocks already on a stack still pop from it. Run in a child process: the shutdown is for good.
TEST(TLSAllocatorShutdown, ClosesTheStacksOfLiveThreads)
{
    if (kPassthrough)
        GTEST_SKIP() << "the labelled API goes straight to malloc in this build";
    // In this style the child starts the test program afresh and runs just this test, rather than
    // carrying on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread waits until the worker has a live block, shuts the memory system down, and
    // only then lets the worker go on. The worker's verdict in ok is read after the join, and the
    // exit code carries it to the parent.
    EXPECT_EXIT(
        {
            MemorySystem& memory = MemorySystem::Get();
            memory.InitializeThreadTempAllocator(0);
            std::promise<void> pushed;
            std::promise<void> shutDown;
            bool ok = false;
            std::thread worker([&] {
                memory.InitializeThreadTempAllocator(0);
                StackAllocator* stack = TLSAllocator::GetCurrentThreadStack();
                // Pushed before the shutdown, so that one block is still on the stack when it
                // closes.
                void* early = MallocWithLabel(64, 16, kMemTempAlloc);
                bool fine = stack != nullptr && stack->InBlock(early);
                pushed.set_value();
                shutDown.get_future().wait();
                BaseAllocator* fallback = memory.GetFallbackAllocator();
                void* late = MallocWithLabel(64, 16, kMemTempAlloc);
                // An alignment of 64 takes the routed path instead of the inlined one, so both
                // paths are checked against the closed stack.
                void* lateAligned = MallocWithLabel(64, 64, kMemTempAlloc);
                // The count of 1 is early alone: neither late block may have reached the stack.
                fine = fine && !stack->InBlock(late) && fallback->Contains(late) && !stack->InBlock(lateAligned) &&
                       stack->GetNumberOfAllocations() == 1;
                FreeWithLabel(late, kMemTempAlloc);
                FreeWithLabel(lateAligned, kMemTempAlloc);
                // Close zeroes end but keeps the top, so this block still pops normally and brings
                // the usage to 0.
                FreeWithLabel(early, kMemTempAlloc);
                ok = fine && stack->IsEmpty() && stack->GetAllocatedMemorySize() == 0;
            });
            pushed.get_future().wait();
            memory.EndOfFrame(1);
            memory.ReleaseThreadTempAllocator();
            shutDown.set_value();
            worker.join();
            std::_Exit(ok && !memory.IsInitialized() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A thread that ends without releasing its stack leaves the stack behind, still counted in the totals: its
// state must not stay in the ended thread's storage, which the next thread is given.
TEST(TLSAllocator, AStackLeftBehindByAnEndedThreadStillCounts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child process is used because the stack left behind would stay in the totals of later
    // tests. With both threads' blocks live the sum is 100 + 7 = 107 bytes in two stacks of 64
    // KiB, 128 KiB together; once the second thread releases its own, the 100 bytes remain.
    EXPECT_EXIT(
        {
            MemorySystem& memory = MemorySystem::Get();
            memory.InitializeThreadTempAllocator(0);
            BaseAllocator* threadTemp = memory.GetAllocatorForLabel(kMemTempAlloc);
            const size_t allocatedBefore = threadTemp->GetAllocatedMemorySize();
            const size_t reservedBefore = threadTemp->GetReservedMemorySize();
            std::thread([&] {
                memory.InitializeThreadTempAllocator(0);
                threadTemp->Allocate(100, 16);
            }).join();
            bool ok = threadTemp->GetAllocatedMemorySize() == allocatedBefore + 100 &&
                      threadTemp->GetReservedMemorySize() == reservedBefore + 64 * 1024;
            std::promise<void> pushed;
            std::promise<void> counted;
            std::thread next([&] {
                // This thread may be given the storage of the ended one. If the first stack's
                // state were still kept there, registering would overwrite it and its 100 bytes
                // would drop out of the total.
                memory.InitializeThreadTempAllocator(0);
                void* p = threadTemp->Allocate(7, 16);
                pushed.set_value();
                // Keeps the 7 bytes and this thread's stack in place while the main thread reads
                // the totals.
                counted.get_future().wait();
                threadTemp->Deallocate(p);
                memory.ReleaseThreadTempAllocator();
            });
            pushed.get_future().wait();
            ok = ok && threadTemp->GetAllocatedMemorySize() == allocatedBefore + 107 &&
                 threadTemp->GetReservedMemorySize() == reservedBefore + 128 * 1024;
            counted.set_value();
            next.join();
            ok = ok && threadTemp->GetAllocatedMemorySize() == allocatedBefore + 100;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace StackAllocatorTestsFile
