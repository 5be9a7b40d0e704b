/*
 * Exercises the memory front end through the one process-wide MemorySystem: label routing,
 * ownership lookup, reallocation, per-thread temp stacks, out-of-memory reports and shutdown. Two
 * blocks are taken while statics initialise; the fixture then brings up the allocators and the
 * main thread's stack before each of its cases. Because the fixture's cases share that instance,
 * they free what they take and mostly compare against figures read beforehand. Start-up order and
 * shutdown would disturb the shared state, so those two run in death-test children that report
 * through their exit code.
 */
#include "Runtime/Foundation/AllocatorCounts.h"
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/Internal/StackAllocator.h"
#include "Runtime/Foundation/Internal/TLSAllocator.h"
#include "Runtime/Foundation/MemorySystem.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// The out-of-memory tests ask for impossible sizes; under the sanitizers those must come back as null too.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
#if __has_feature(thread_sanitizer)
// The sanitizer runtime looks this hook up by its unmangled name while it starts, hence the C
// linkage and the place outside the anonymous namespace.
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
#endif
#endif

namespace {
// Taken during static initialisation, before the engine's allocators exist.
void* s_StaticInitBlocks[2] = {MemorySystem::Get().Allocate(40, 16, kMemString, 0, "", 0),
                               MemorySystem::Get().Allocate(40, 16, kMemNewDelete, 0, "", 0)};

// 2^62 bytes is more than a 64-bit process can map, yet far enough below SIZE_MAX that adding a
// header or rounding up for alignment does not wrap round to a small request.
constexpr size_t kImpossibleSize = size_t(1) << 62;

#if VEXIL_MALLOC_PASSTHROUGH
// In passthrough builds, checks that operator new or the labelled calls land in a particular
// engine allocator are skipped. Direct calls on MemorySystem are checked in both kinds of build.
constexpr bool kPassthrough = true;
#else
constexpr bool kPassthrough = false;
#endif

// The engine's start-up: the main allocators and the main thread's stack.
class Memory : public ::testing::Test {
protected:
    // GoogleTest runs this before every case of the fixture, so the call must tolerate repeats:
    // the cases still expect exactly six allocators, and a stack that has grown keeps its size.
    void SetUp() override { m_Memory.InitializeThreadTempAllocator(0); }
    // Searches only the indexed allocators, so ALLOC_FALLBACK and ALLOC_TEMP_THREAD give null here
    // and have to be reached through their own getters. Callers use the result unchecked, so the
    // name must match exactly.
    BaseAllocator* Named(const char* name)
    {
        for (int i = 0; i < m_Memory.GetAllocatorCount(); ++i) {
            if (strcmp(m_Memory.GetAllocator(i)->GetName(), name) == 0)
                return m_Memory.GetAllocator(i);
        }
        return nullptr;
    }
    MemorySystem& m_Memory = MemorySystem::Get();
};
}  // namespace

// Blocks handed out before the allocators existed must still be freeable afterwards, even under
// labels that now route elsewhere. Neither free below uses the label its block was allocated with.
TEST_F(Memory, StaticInitialisationBlocksAreFreedByTheFallbackUnderAnyLabel)
{
    BaseAllocator* fallback = m_Memory.GetFallbackAllocator();
    EXPECT_STREQ(fallback->GetName(), "ALLOC_FALLBACK");
    ASSERT_TRUE(fallback->Contains(s_StaticInitBlocks[0]));
    ASSERT_TRUE(fallback->Contains(s_StaticInitBlocks[1]));
    EXPECT_EQ(m_Memory.FindOwningAllocator(s_StaticInitBlocks[0]), fallback);
    // Other static initialisers may have left blocks in the fallback too, so only the drop of two
    // is checked, not an absolute count.
    const int live = fallback->GetNumberOfAllocations();
    m_Memory.Deallocate(s_StaticInitBlocks[0], kMemDefault);
    m_Memory.Deallocate(s_StaticInitBlocks[1], kMemTempAlloc);  // not on this thread's stack: found elsewhere
    EXPECT_EQ(fallback->GetNumberOfAllocations(), live - 2);
}

TEST_F(Memory, CreatesTheAllocatorsInOrder)
{
    // The position is the index used by GetAllocator and also the line order of the overview,
    // where ALLOC_PROFILER is expected at index 5.
    const char* const kNames[] = {"ALLOC_DEFAULT",    "ALLOC_TEMP_JOB", "IOS new_delete",
                                  "ALLOC_GAMEOBJECT", "ALLOC_GFX",      "ALLOC_PROFILER"};
    ASSERT_EQ(m_Memory.GetAllocatorCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(m_Memory.GetAllocator(i)->GetName(), kNames[i]);
    EXPECT_TRUE(m_Memory.IsInitialized());
    EXPECT_GE(TLSAllocator::GetCurrentThreadStack()->GetBlockSize(), 1024u * 1024);  // 1 MiB, or grown since
}

// The heap is reached through these objects, so none of them may live on it: they share one static area.
TEST_F(Memory, TheSystemAndItsAllocatorsLiveInOneStaticArea)
{
    const char* system = reinterpret_cast<const char*>(&m_Memory);
    // The fallback and the temp allocator are not in the indexed list, so they are added by hand.
    std::vector<const void*> objects = {m_Memory.GetFallbackAllocator(), m_Memory.GetAllocatorForLabel(kMemTempAlloc)};
    for (int i = 0; i < m_Memory.GetAllocatorCount(); ++i)
        objects.push_back(m_Memory.GetAllocator(i));
    for (const void* object : objects) {
        // Lying above the system's own address and less than 16 KiB from it places the object in
        // the same static area. The null owner confirms that no allocator handed the object out.
        const char* p = static_cast<const char*>(object);
        EXPECT_GT(p, system);
        EXPECT_LT(p, system + 16 * 1024);
        EXPECT_EQ(m_Memory.FindOwningAllocator(object), nullptr);
    }
}

TEST_F(Memory, EveryLabelIsServedByItsAllocator)
{
    struct Case {
        MemoryLabel label;
        const char* allocator;
    };
    // Several labels share one allocator, as the three geometry and texture labels do with
    // ALLOC_GFX. 200 is beyond the labels with a name of their own and must fall back to
    // ALLOC_DEFAULT.
    const Case kCases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},       {kMemString, "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},  {kMemNewDelete, "IOS new_delete"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"}, {kMemTexture, "ALLOC_GFX"},
        {kMemDynamicGeometry, "ALLOC_GFX"},   {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemProfiler, "ALLOC_PROFILER"},     {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemTempJobAlloc, "ALLOC_TEMP_JOB"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
        {MemoryLabel(200), "ALLOC_DEFAULT"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        BaseAllocator* allocator = m_Memory.GetAllocatorForLabel(c.label);
        EXPECT_STREQ(allocator->GetName(), c.allocator);
        void* p = m_Memory.Allocate(48, 16, c.label, 0, "", 0);
        ASSERT_NE(p, nullptr);
        // Ownership lookup has to agree with label routing, because a free under a wrong label
        // depends on it.
        EXPECT_EQ(m_Memory.FindOwningAllocator(p), allocator);
        m_Memory.Deallocate(p, c.label);
        // Stack and linear blocks are owned by address range, so only the heap allocators forget them.
        if (c.label != kMemTempAlloc && c.label != kMemTempJobAlloc) {
            // The freed address is only looked up here, never read through.
            EXPECT_EQ(m_Memory.FindOwningAllocator(p), nullptr);
        }
    }
}

TEST_F(Memory, HeapBlocksAreCountedPerThreadAndTempStacksAreNot)
{
    const uint64_t before = GetThreadHeapBlocksMade();
    void* heap = m_Memory.Allocate(48, 16, kMemDefault, 0, "", 0);
    void* object = m_Memory.Allocate(48, 16, kMemNewDelete, 0, "", 0);
    heap = m_Memory.Reallocate(heap, 4096, 16, kMemDefault, 0, "", 0);
    // Three blocks: the two allocations and the reallocation, since growing from 48 to 4096 bytes
    // counts as making one more block.
    EXPECT_EQ(GetThreadHeapBlocksMade() - before, 3u);
    void* temp = m_Memory.Allocate(48, 16, kMemTempAlloc, 0, "", 0);
    m_Memory.Deallocate(temp, kMemTempAlloc);
    m_Memory.Deallocate(heap, kMemDefault);
    m_Memory.Deallocate(object, kMemNewDelete);
    EXPECT_EQ(GetThreadHeapBlocksMade() - before, 3u);  // frees do not count down

    // Another thread's blocks count on that thread only (starting the thread takes a block or so here).
    uint64_t otherThread = 0;
    // Read again just before the thread starts, so that the bound below covers only what this
    // thread allocates from here on.
    const uint64_t beforeThread = GetThreadHeapBlocksMade();
    std::thread([&] {
        const uint64_t start = GetThreadHeapBlocksMade();
        for (int i = 0; i < 8; ++i)
            m_Memory.Deallocate(m_Memory.Allocate(48, 16, kMemDefault, 0, "", 0), kMemDefault);
        otherThread = GetThreadHeapBlocksMade() - start;
    }).join();
    EXPECT_EQ(otherThread, 8u);
    // Had the worker's eight blocks been charged to this thread, the difference would be at least
    // 8. A smaller figure still leaves room for what std::thread itself allocates.
    EXPECT_LT(GetThreadHeapBlocksMade() - beforeThread, 8u);
}

TEST_F(Memory, SizesAndAlignmentsAreNormalised)
{
    // A request for zero bytes yields a real block: two of them differ in address, and each has a
    // usable size of at least 1.
    void* a = m_Memory.Allocate(0, 16, kMemDefault, 0, "", 0);
    void* b = m_Memory.Allocate(0, 16, kMemDefault, 0, "", 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_GE(m_Memory.FindOwningAllocator(a)->GetPtrSize(a), 1u);
    for (size_t alignment : {0, 1, 4, 8, 16, 32, 64}) {
        SCOPED_TRACE(alignment);
        for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemNewDelete, kMemTempJobAlloc}) {
            void* p = m_Memory.Allocate(24, alignment, label, 0, "", 0);
            // Alignments below 16 are raised to 16 and larger ones are kept: 0 and 4 both give a
            // multiple of 16, while 64 gives a multiple of 64.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (alignment < 16 ? 16 : alignment), 0u);
            m_Memory.Deallocate(p, label);
        }
    }
    m_Memory.Deallocate(b, kMemDefault);
    m_Memory.Deallocate(a, kMemDefault);
}

TEST_F(Memory, ReallocateOfNullAllocatesAndToZeroFrees)
{
    // Freeing null must do nothing, whatever the label.
    m_Memory.Deallocate(nullptr, kMemDefault);
    for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemNewDelete}) {
        SCOPED_TRACE(label);
        // With a null pointer there is nothing to copy, so Reallocate behaves as Allocate.
        auto* p = static_cast<unsigned char*>(m_Memory.Reallocate(nullptr, 32, 16, label, 0, "", 0));
        ASSERT_NE(p, nullptr);
        memset(p, 0x42, 32);
        // Only the first 32 bytes were written, so byte 31 is the last one whose value has to
        // survive the growth to 5000.
        p = static_cast<unsigned char*>(m_Memory.Reallocate(p, 5000, 16, label, 0, "", 0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[31], 0x42);
        // A new size of zero frees the block and returns null, so p must not be used as memory
        // afterwards; the heap labels then check that it has no owner.
        EXPECT_EQ(m_Memory.Reallocate(p, 0, 16, label, 0, "", 0), nullptr);
        if (label != kMemTempAlloc) {
            EXPECT_EQ(m_Memory.FindOwningAllocator(p), nullptr);
        }
    }
}

TEST_F(Memory, BlocksFreedUnderAnotherLabelReachTheirOwner)
{
    BaseAllocator* gameObjects = Named("ALLOC_GAMEOBJECT");
    void* freed = m_Memory.Allocate(64, 16, kMemBaseObject, 0, "", 0);
    // kMemTexture routes to ALLOC_GFX, which does not own this block, so the free has to find
    // ALLOC_GAMEOBJECT by ownership.
    m_Memory.Deallocate(freed, kMemTexture);
    EXPECT_FALSE(gameObjects->Contains(freed));

    auto* moved = static_cast<unsigned char*>(m_Memory.Allocate(64, 16, kMemBaseObject, 0, "", 0));
    memset(moved, 0x19, 64);
    // Reallocating under another label moves the block: the new one comes from the new label's
    // allocator, the 64 old bytes are copied, and the old block goes back to its owner. Byte 63 is
    // the last of those copied.
    auto* again = static_cast<unsigned char*>(m_Memory.Reallocate(moved, 128, 16, kMemDefault, 0, "", 0));
    EXPECT_FALSE(gameObjects->Contains(moved));
    EXPECT_TRUE(Named("ALLOC_DEFAULT")->Contains(again));
    EXPECT_EQ(again[63], 0x19);
    m_Memory.Deallocate(again, kMemDefault);
    // This is an absolute count, so it also requires that other cases leave no kMemBaseObject
    // blocks behind.
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), 0);
}

// A pointer no allocator owns cannot be an engine block; handing it to the system heap could corrupt it.
TEST_F(Memory, PointersNobodyOwnsAreLeftAlone)
{
    int local = 42;
    m_Memory.Deallocate(&local, kMemDefault);
    m_Memory.DeallocateFromOwner(&local);
    // With no owner there is no old block to resize or copy, so the result is null instead of a
    // fresh block, and the variable keeps its 42.
    EXPECT_EQ(m_Memory.Reallocate(&local, 64, 16, kMemString, 0, "", 0), nullptr);
    EXPECT_EQ(local, 42);
}

TEST_F(Memory, TempAllocComesFromTheThreadStackOrElseFromDefault)
{
    void* onStack = m_Memory.Allocate(64, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_TRUE(TLSAllocator::GetCurrentThreadStack()->InBlock(onStack));
    m_Memory.Deallocate(onStack, kMemTempAlloc);

    BaseAllocator* defaultAllocator = Named("ALLOC_DEFAULT");
    // A TempAlloc block that did not come from the stack is reallocated and freed by its real owner.
    void* fromDefault = m_Memory.Allocate(64, 16, kMemDefault, 0, "", 0);
    // The block stays in ALLOC_DEFAULT although the label is kMemTempAlloc: the owner decides
    // where it grows, not the thread's stack.
    void* moved = m_Memory.Reallocate(fromDefault, 256, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_TRUE(defaultAllocator->Contains(moved));
    EXPECT_EQ(defaultAllocator->GetPtrSize(moved), 256u);
    m_Memory.Deallocate(moved, kMemTempAlloc);
    EXPECT_FALSE(defaultAllocator->Contains(moved));

    // This thread never calls InitializeThreadTempAllocator and so has no stack. Its TempAlloc
    // requests go to ALLOC_DEFAULT, and reallocating and freeing them must work there as well.
    std::thread([&] {
        void* p = m_Memory.Allocate(64, 16, kMemTempAlloc, 0, "", 0);
        EXPECT_TRUE(defaultAllocator->Contains(p));
        p = m_Memory.Reallocate(p, 128, 16, kMemTempAlloc, 0, "", 0);
        EXPECT_TRUE(defaultAllocator->Contains(p));
        m_Memory.Deallocate(p, kMemTempAlloc);
        EXPECT_FALSE(defaultAllocator->Contains(p));
    }).join();
}

// The main stack overflows into TempJobAlloc; the end of the frame grows it to hold what overflowed.
TEST_F(Memory, EndOfFrameGrowsTheMainStack)
{
    StackAllocator* stack = TLSAllocator::GetCurrentThreadStack();
    const size_t blockSize = stack->GetBlockSize();
    // The request is larger than the whole stack block, so it overflows however empty the stack
    // is.
    void* big = m_Memory.Allocate(blockSize + 1000, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_FALSE(stack->InBlock(big));
    // An overflowed block still counts as the temp allocator's own, although it lies outside the
    // stack's address range.
    EXPECT_TRUE(m_Memory.GetAllocatorForLabel(kMemTempAlloc)->Contains(big));
    // Freed before the frame ends, so no temp block is live when the stack is resized.
    m_Memory.Deallocate(big, kMemTempAlloc);
    m_Memory.EndOfFrame(0);
    // The growth outlasts this case, which is why the start-up case accepts any size from 1 MiB
    // upwards.
    EXPECT_GT(stack->GetBlockSize(), blockSize);
    void* fits = m_Memory.Allocate(blockSize + 1000, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_TRUE(stack->InBlock(fits));
    m_Memory.Deallocate(fits, kMemTempAlloc);
}

TEST_F(Memory, SilentFailuresReportNothing)
{
    LogCapture output;
    // The option turns a failure into a plain null without any report; the empty capture below
    // depends on it for both calls.
    EXPECT_EQ(m_Memory.Allocate(kImpossibleSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0),
              nullptr);
    void* p = m_Memory.Allocate(16, 16, kMemDefault, 0, "", 0);
    // After a failed reallocation the old block still belongs to the caller, as with the C
    // realloc, so p is freed at the end.
    EXPECT_EQ(m_Memory.Reallocate(p, kImpossibleSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0),
              nullptr);
    EXPECT_EQ(output.Stop(), "");
    m_Memory.Deallocate(p, kMemDefault);
}

TEST_F(Memory, OutOfMemoryIsReportedWithTheOverview)
{
    struct Case {
        MemoryLabel label;
        const char* name;
    };
    // The cases cover a label with a name of its own, a number that prints as Custom, and the job
    // allocator, whose failure must end in the same report.
    const Case kCases[] = {{kMemTexture, "Texture"}, {MemoryLabel(150), "Custom"}, {kMemTempJobAlloc, "TempJobAlloc"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_EQ(m_Memory.Allocate(kImpossibleSize, 8, c.label, 0, "", 0), nullptr);
        const std::string output = capture.Stop();
        // The request asks for alignment 8 but the report says 16, since it shows the normalised
        // value. For the first case the line reads "Trying to allocate: 4611686018427387904B with
        // 16 alignment. MemoryLabel: Texture".
        const std::string trying = "Trying to allocate: " + std::to_string(kImpossibleSize) +
                                   "B with 16 alignment. MemoryLabel: " + c.name + "\n";
        const std::string expected = "Could not allocate memory: System out of memory!\n" + trying +
                                     "Allocation happend at: Line:0 in \nMemory overview\n\n[ ALLOC_DEFAULT ] used: ";
        // A search rather than an equality test, because the usage figures that follow the
        // expected text vary from run to run.
        EXPECT_NE(output.find(expected), std::string::npos) << output;
    }
}

TEST_F(Memory, OverviewListsTheCreatedAllocators)
{
    std::string text;
    m_Memory.PrintOverview(text);
    // Finding the text at position 0 with rfind limited to 0 is a starts-with test.
    ASSERT_EQ(text.rfind("Memory overview\n\n", 0), 0u);
    std::vector<std::string> lines;
    // 17 is the length of the heading: 15 characters and two newlines. Each line keeps its own
    // newline, so it can be compared with the complete expected line.
    for (size_t start = 17, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start + 1));
    ASSERT_EQ(lines.size(), 6u);
    BaseAllocator* profiler = Named("ALLOC_PROFILER");
    char expected[256];
    // The figures can be read after the text was printed because building the strings and the
    // vector in between does not allocate from ALLOC_PROFILER.
    snprintf(expected, sizeof expected, "[ ALLOC_PROFILER ] used: %zuB | peak: %zuB | reserved: %zuB \n",
             profiler->GetAllocatedMemorySize(), profiler->GetPeakAllocatedMemorySize(),
             profiler->GetReservedMemorySize());
    EXPECT_EQ(lines[5], expected);
    EXPECT_EQ(text.find("ALLOC_FALLBACK"), std::string::npos);
    EXPECT_EQ(text.find("ALLOC_TEMP_THREAD"), std::string::npos);
}

// Uses no fixture, since the name lookup needs no allocators.
TEST(MemoryLabel, NamesByNumber)
{
    struct Case {
        int label;
        const char* name;
    };
    // 102 is the last number with its own name; 103 and everything tried above it give "Custom".
    const Case kCases[] = {{0, "Default"},       {2, "NewDelete"},      {43, "BaseObject"}, {90, "TempAlloc"},
                           {92, "TempOverflow"}, {102, "InvalidAlloc"}, {103, "Custom"},    {100000, "Custom"}};
    for (const Case& c : kCases)
        EXPECT_STREQ(GetMemoryLabelName(MemoryLabel(c.label)), c.name);
}

TEST_F(Memory, LabelledApiRoundTrips)
{
    // Ten elements of ten bytes give the 100 bytes checked below. The last of them, byte 99, must
    // still be zero after the block grows to 1000.
    auto* zeroed = static_cast<unsigned char*>(CallocWithLabel(10, 10, 16, kMemUtility));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(zeroed[i], 0);
    zeroed = static_cast<unsigned char*>(ReallocWithLabel(zeroed, 1000, 16, kMemUtility));
    EXPECT_EQ(zeroed[99], 0);
    FreeWithLabel(zeroed, kMemUtility);
    LogCapture output;
    // The product is 2^65 - 4, which does not fit in 64 bits and would wrap to 2^64 - 4. The call
    // must return null, and silently because of the option.
    EXPECT_EQ(CallocWithLabel(SIZE_MAX / 2, 4, 16, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    EXPECT_EQ(output.Stop(), "");

    struct Counted {
        explicit Counted(int v) : value(v) {}
        int value;
    };
    // The 7 is passed on to the explicit constructor. The delete below names the same label as the
    // allocation.
    Counted* object = VexilNew<Counted>(kMemBaseObject, 7);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->value, 7);
    if (!kPassthrough) {
        EXPECT_TRUE(Named("ALLOC_GAMEOBJECT")->Contains(object));
    }
    VexilDelete(object, kMemBaseObject);
}

TEST_F(Memory, OperatorNewUsesTheNewDeleteLabel)
{
    if (kPassthrough)
        GTEST_SKIP() << "operator new goes straight to malloc in this build";
    BaseAllocator* newDelete = Named("IOS new_delete");
    int* single = new int(3);
    EXPECT_TRUE(newDelete->Contains(single));
    delete single;
    // Contains gets the address only as a value to look up; the freed int is not read.
    EXPECT_FALSE(newDelete->Contains(single));

    struct alignas(64) Wide {
        char bytes[64];
    };
    // An alignment of 64 exceeds what plain operator new promises, so the compiler picks the
    // overloads that take std::align_val_t for both the new and the delete.
    Wide* wide = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    delete[] wide;

    // C++ requires a non-null pointer even for zero bytes, and this block is expected to hold at
    // least 4.
    void* empty = ::operator new(0);
    EXPECT_TRUE(newDelete->Contains(empty));
    EXPECT_GE(newDelete->GetPtrSize(empty), 4u);
    ::operator delete(empty);
}

// A throwing operator new that returned null would break every caller; it reports and throws instead.
TEST_F(Memory, ThrowingNewThrowsAndNothrowNewReturnsNull)
{
    if (kPassthrough)
        GTEST_SKIP() << "operator new is the C++ (or sanitizer) runtime's in this build";
    LogCapture capture;
    // The volatile pointer keeps the compiler from removing the new and delete as an unused pair,
    // which would remove the throw as well.
    EXPECT_THROW(
        {
            void* volatile p = ::operator new(kImpossibleSize);
            ::operator delete(p);
        },
        std::bad_alloc);
    // The aligned array form takes a separate overload and must report and throw in the same way.
    EXPECT_THROW(
        {
            void* volatile p = ::operator new[](kImpossibleSize, std::align_val_t(64));
            ::operator delete[](p, std::align_val_t(64));
        },
        std::bad_alloc);
    void* volatile quiet = ::operator new(kImpossibleSize, std::nothrow);
    EXPECT_EQ(quiet, nullptr);
    const std::string output = capture.Stop();
    EXPECT_NE(output.find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"),
              std::string::npos);
    EXPECT_NE(output.find("in Overloaded New[]\n"), std::string::npos);
}

TEST_F(Memory, WorkerThreadsGetAndReleaseTheirStacks)
{
    std::thread([this] {
        // Both this call and the release below act on the calling thread's stack, so they have to
        // run inside the worker.
        m_Memory.InitializeThreadTempAllocator(0);
        StackAllocator* stack = TLSAllocator::GetCurrentThreadStack();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetBlockSize(), 64u * 1024);
        void* p = m_Memory.Allocate(100 * 1024, 16, kMemTempAlloc, 0, "", 0);  // overflows into TempJobAlloc
        EXPECT_FALSE(stack->InBlock(p));
        m_Memory.Deallocate(p, kMemTempAlloc);
        m_Memory.ThreadEndOfFrame();
        // The overflow makes the stack grow at the thread's own end of frame. 256 KiB has room for
        // the old 64 KiB plus the 100 KiB that did not fit.
        EXPECT_EQ(stack->GetBlockSize(), 256u * 1024);
        m_Memory.ReleaseThreadTempAllocator();
        EXPECT_EQ(TLSAllocator::GetCurrentThreadStack(), nullptr);
        EXPECT_TRUE(m_Memory.IsInitialized());  // only the main thread tears the system down
    }).join();
}

// Only the main thread creates the allocators; a thread that asks first simply gets no stack.
TEST(MemoryStartup, OnlyTheMainThreadCreatesTheAllocators)
{
    // The threadsafe style runs the program again for the child, so the child starts with no
    // allocators created, whatever earlier cases did in the parent. A plain TEST is needed because
    // the fixture's SetUp would create them first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MemorySystem& memory = MemorySystem::Get();
            bool ok = !memory.AllocatorsCreated();
            std::thread([&] {
                // The worker asks before the main thread has, and is joined before the main
                // thread's own call, so the two results cannot mix.
                memory.InitializeThreadTempAllocator(0);
                ok = ok && !memory.AllocatorsCreated() && TLSAllocator::GetCurrentThreadStack() == nullptr;
            }).join();
            memory.InitializeThreadTempAllocator(0);
            ok = ok && memory.IsInitialized() && TLSAllocator::GetCurrentThreadStack() != nullptr;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Shutdown hands everything back to the fallback allocator; frees of blocks whose allocator is gone are
// ignored. Run in a child process, since the rest of the tests need the engine's allocators.
TEST(MemoryShutdown, ReturnsToTheFallbackAllocator)
{
    // A fresh child again. In it, EndOfFrame(1) followed by ReleaseThreadTempAllocator on the main
    // thread tears the system down. After that every label tried resolves to the fallback, which
    // serves and takes back a late block (live + 1, then live). The child leaves through _Exit, so
    // no static destructors run after the teardown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MemorySystem& memory = MemorySystem::Get();
            memory.InitializeThreadTempAllocator(0);
            void* survivor = memory.Allocate(64, 16, kMemDefault, 0, "", 0);
            memory.EndOfFrame(1);
            memory.ReleaseThreadTempAllocator();
            bool ok = !memory.IsInitialized() && memory.GetAllocatorCount() == 0 &&
                      memory.GetAllocatorForLabel(kMemDefault) == memory.GetFallbackAllocator() &&
                      memory.GetAllocatorForLabel(kMemTempAlloc) == memory.GetFallbackAllocator() &&
                      TLSAllocator::GetCurrentThreadStack() == nullptr;
            BaseAllocator* fallback = memory.GetFallbackAllocator();
            const int live = fallback->GetNumberOfAllocations();
            void* late = memory.Allocate(64, 16, kMemTempAlloc, 0, "", 0);
            ok = ok && fallback->Contains(late) && fallback->GetNumberOfAllocations() == live + 1;
            memory.Deallocate(late, kMemTempAlloc);
            ok = ok && fallback->GetNumberOfAllocations() == live;
            memory.Deallocate(survivor, kMemDefault);  // its allocator is gone: ignored
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
