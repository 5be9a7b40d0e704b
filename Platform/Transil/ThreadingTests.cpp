/*
 * Checks atomic updates, the thread pool, the script-facing monitor and byte conversion, both by
 * direct C++ calls and through the class records that script code uses. The pool tests queue
 * delegates bound to small counting objects, which lock themselves while workers update them, and
 * wait for the pool to go idle or stop before reading the totals. The pool and its worker count
 * are shared by the whole process, so the test that changes the count finishes on the default. A
 * plain std::thread that touches script objects must first attach itself with a ThreadScope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Convert.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/LogRecorder.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/Threading.h"

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

namespace {

// A work item's target: counts under its own lock, and raises when given a string.
struct Tally : Object {
    TRANSIL_CLASS(Tally);
    // Changed only under this object's lock. Tests read it after WaitForIdle or Shutdown, which
    // order the read after the workers' writes.
    TRANSIL_DECLARE_FIELD(int32_t, m_Count);
    TRANSIL_DECLARE_FIELD(int32_t, m_Sum);
    void Add(Object* state)
    {
        // The raise comes before any counting, so a refused item leaves both fields as they were.
        if (state != nullptr && state->m_Class->IsString())
            ThrowInvalidOperation("refused");
        // A null state still counts as an item but adds nothing to the sum.
        int32_t value = state != nullptr ? UnboxValue<int32_t>(state) : 0;
        // This object is used again after the collection, so it has to survive it, as must the
        // callbacks and states of items still queued, which are held through GC handles.
        Heap::Collect();  // a collection while other workers run items
        Lock lock(this);
        ++m_Count;
        m_Sum += value;
    }
};
TRANSIL_DEFINE_CLASS(Tally, "TestScripts", "Tally", "TestScripts", Object) { TRANSIL_METHOD(Add); }

}  // namespace

TEST(Interlocked, UpdatesAreAtomicAcrossThreads)
{
    int32_t counter = 0;
    int64_t wide = 0;
    int32_t claims = 0;  // CompareExchange lets exactly one thread in per round
    int32_t winners = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each pass nets +1 on counter and +3 on wide, so four threads of 20000 passes give
            // 80000 and 240000. A single lost update would change a total.
            for (int i = 0; i < 20000; ++i) {
                Interlocked::Increment(counter);
                Interlocked::Add(wide, int64_t(3));
                Interlocked::Decrement(counter);
                Interlocked::Increment(counter);
            }
            // The old value comes back, so 0 tells a thread that its own store went in; the other
            // three see 1.
            if (Interlocked::CompareExchange(claims, 1, 0) == 0)
                Interlocked::Increment(winners);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(80000, counter);
    EXPECT_EQ(240000, Interlocked::Read(wide));
    EXPECT_EQ(1, winners);
    EXPECT_EQ(1, Interlocked::Exchange(claims, 7));
    float f = 1.5f;
    EXPECT_EQ(1.5f, Interlocked::Exchange(f, 2.5f));
    EXPECT_EQ(2.5f, f);

    // Script code calls through the records, by reference.
    Class* klass = FindClass("System.Threading", "Interlocked");
    ASSERT_NE(nullptr, klass);
    // Only the int32_t form is recorded under this name, so the name and parameter count are
    // enough to pick it.
    const Method* increment = klass->FindMethod("Increment", 1);
    ASSERT_NE(nullptr, increment);
    EXPECT_TRUE(increment->ParameterType(0)->m_ByRef);
    int32_t value = 41;
    // For a by-reference parameter the slot holds the variable's address, which is how the call
    // can change value itself.
    void* args[] = {&value};
    int32_t result = 0;
    InvokeOrThrow(increment, nullptr, args, kInvokePointers, &result);
    EXPECT_EQ(42, value);
    EXPECT_EQ(42, result);
    Object* slot = nullptr;
    Object* first = NewObject(Base::StaticClass());
    // The cast is needed because all three arguments must deduce the same T, and a bare nullptr
    // has a type of its own.
    EXPECT_EQ(nullptr, Interlocked::CompareExchange(slot, first, static_cast<Object*>(nullptr)));
    // The slot is no longer null, so nothing is stored and the current occupant is returned.
    EXPECT_EQ(first, Interlocked::CompareExchange(slot, NewObject(Base::StaticClass()), static_cast<Object*>(nullptr)));
    EXPECT_EQ(first, slot);
}

TEST(ThreadPool, RunsEveryItemWithItsStateAndOutlivesAThrowingOne)
{
    Tally* tally = New<Tally>();
    WaitCallback* add = NewDelegate<WaitCallback, &Tally::Add>(tally);
    // Recording starts before anything is queued, since a worker may log the raise at once.
    TestSupport::LogRecorder log;
    for (int32_t i = 1; i <= 100; ++i)
        EXPECT_TRUE(ThreadPool::QueueUserWorkItem(add, BoxValue(i)));
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem(add, String::New("no number")));
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem(add));  // a null state
    // Queueing returns before the items have run, so the totals mean nothing until the pool is
    // idle.
    ThreadPool::WaitForIdle();
    {
        Lock lock(tally);
        // 100 numbers plus the null state make 101; the string item raised before it was counted.
        // The sum is 1 + 2 + ... + 100 = 5050.
        EXPECT_EQ(101, tally->m_Count);
        EXPECT_EQ(5050, tally->m_Sum);
    }
    std::vector<std::string> messages = log.Stop();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("refused")) << messages[0];
    // The null callback is refused on the calling thread, before anything enters the queue.
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([] { ThreadPool::QueueUserWorkItem(nullptr); }));

    // Stopping runs what is queued first; the next item starts the workers again.
    for (int32_t i = 0; i < 50; ++i)
        ThreadPool::QueueUserWorkItem(add, BoxValue(int32_t(1)));
    // The workers empty the queue before they are joined, so all 50 items are in the count: 101 +
    // 50 = 151.
    ThreadPool::Shutdown();
    EXPECT_EQ(151, tally->m_Count);
    ThreadPool::QueueUserWorkItem(add, BoxValue(int32_t(1)));
    ThreadPool::WaitForIdle();
    EXPECT_EQ(152, tally->m_Count);
}

namespace {
// Records the thread each item ran on.
struct ThreadRecorder : Object {
    TRANSIL_CLASS(ThreadRecorder);
    TRANSIL_DECLARE_FIELD(int32_t, m_Count);
    std::thread::id m_Last;
    void Note(Object*)
    {
        Lock lock(this);
        ++m_Count;
        m_Last = std::this_thread::get_id();
    }
};
TRANSIL_DEFINE_CLASS(ThreadRecorder, "TestScripts", "ThreadRecorder", "TestScripts", Object)
{
    // m_Last is a plain C++ member rather than a declared script field, so it is registered
    // separately here.
    b.Native<&ThreadRecorder::m_Last>();
    TRANSIL_METHOD(Note);
}
}  // namespace

// The worker count follows the program's choice: 0 runs an item on the queuing thread before the call returns
// (a raise logged as a worker's), a count is clamped to 128, and a negative one restores the default.
TEST(ThreadPool, TheWorkerCountIsSetAndZeroRunsItemsInline)
{
    ThreadRecorder* recorder = New<ThreadRecorder>();
    WaitCallback* note = NewDelegate<WaitCallback, &ThreadRecorder::Note>(recorder);
    // The old workers are stopped before the new count is stored, so none is left to take the next
    // item.
    ThreadPool::SetWorkerCount(0);
    EXPECT_EQ(0, ThreadPool::WorkerCount());
    ThreadPool::QueueUserWorkItem(note);
    // No wait or lock is needed: the item ran on this thread inside the call above.
    EXPECT_EQ(1, recorder->m_Count);
    EXPECT_EQ(std::this_thread::get_id(), recorder->m_Last);
    Tally* tally = New<Tally>();
    TestSupport::LogRecorder log;
    // The call still returns true, because the raise is caught and logged around the item and does
    // not reach the caller.
    EXPECT_TRUE(ThreadPool::QueueUserWorkItem(NewDelegate<WaitCallback, &Tally::Add>(tally), String::New("no")));
    std::vector<std::string> messages = log.Stop();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("refused")) << messages[0];

    ThreadPool::SetWorkerCount(3);
    EXPECT_EQ(3, ThreadPool::WorkerCount());
    ThreadPool::QueueUserWorkItem(note);
    ThreadPool::WaitForIdle();
    {
        Lock lock(recorder);
        EXPECT_EQ(2, recorder->m_Count);
        EXPECT_NE(std::this_thread::get_id(), recorder->m_Last);
    }
    // Nothing is queued while this count holds, so no worker threads are started for it.
    ThreadPool::SetWorkerCount(500);
    EXPECT_EQ(128, ThreadPool::WorkerCount());
    ThreadPool::SetWorkerCount(-1);
    cpu_set_t mask;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(mask), &mask));
    const unsigned usable = static_cast<unsigned>(CPU_COUNT(&mask));
    // The clamp works both ways: one usable core still gives two workers, and sixteen give eight.
    EXPECT_EQ(int32_t(std::clamp(usable, 2u, 8u)), ThreadPool::WorkerCount());
    // Held to three cores, the default is three workers, whatever the machine has.
    if (usable >= 3) {
        cpu_set_t three;
        CPU_ZERO(&three);
        // The usable cores need not start at 0 or be adjacent, so the first three set bits are
        // taken: from 2, 5, 6 and 9 it picks 2, 5 and 6.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 3; ++cpu) {
            if (CPU_ISSET(cpu, &mask))
                CPU_SET(cpu, &three), ++taken;
        }
        // A pid of 0 means the calling thread. The default count is worked out afresh on each
        // call, so the narrower mask shows at once.
        ASSERT_EQ(0, sched_setaffinity(0, sizeof(three), &three));
        EXPECT_EQ(3, ThreadPool::WorkerCount());
        // Without this, later tests and the threads they start would stay on three cores. The
        // check above is an EXPECT, so a failure there still reaches the restore.
        ASSERT_EQ(0, sched_setaffinity(0, sizeof(mask), &mask));
    }
}

TEST(Monitor, ScriptCodeLocksThroughTheMonitorClass)
{
    Class* klass = FindClass("System.Threading", "Monitor");
    ASSERT_NE(nullptr, klass);
    Object* gate = NewObject(Base::StaticClass());
    void* args[] = {gate};
    InvokeOrThrow(klass->FindMethod("Enter", 1), nullptr, args);
    EXPECT_TRUE(MonitorIsEntered(gate));
    bool entered = false;
    InvokeOrThrow(klass->FindMethod("IsEntered", 1), nullptr, args, kInvokePointers, &entered);
    EXPECT_TRUE(entered);
    std::thread other([&] {
        ThreadScope attached;
        // Without a timeout TryEnter passes 0 and returns at once, so the join below cannot hang
        // on the held gate.
        EXPECT_FALSE(MonitorClass::TryEnter(gate));  // held by the test's thread
    });
    other.join();
    InvokeOrThrow(klass->FindMethod("Exit", 1), nullptr, args);
    EXPECT_FALSE(MonitorIsEntered(gate));
    // The gate has already been released, and an Exit without ownership raises instead of being
    // ignored.
    EXPECT_EQ(SynchronizationLockException::StaticClass(), ThrownClass([&] { MonitorClass::Exit(gate); }));
}

TEST(BitConverter, NumbersRoundTripThroughLittleEndianBytes)
{
    Array<uint8_t>* bytes = BitConverter::GetBytes(int32_t(0x0A0B0C0D));
    ASSERT_EQ(4, bytes->Length());
    EXPECT_EQ(0x0D, bytes->Data()[0]);
    EXPECT_EQ("0D-0C-0B-0A", String::ToUtf8(BitConverter::ToString(bytes)));
    EXPECT_EQ(0x0A0B0C0D, BitConverter::ToInt32(bytes, 0));
    // 1.0f has the bits 0x3F800000, written lowest byte first.
    EXPECT_EQ("00-00-80-3F", String::ToUtf8(BitConverter::ToString(BitConverter::GetBytes(1.0f))));
    EXPECT_EQ(-2.5, BitConverter::ToDouble(BitConverter::GetBytes(-2.5), 0));
    EXPECT_EQ(int64_t(-3), BitConverter::ToInt64(BitConverter::GetBytes(int64_t(-3)), 0));
    EXPECT_EQ(uint16_t(0xBEEF), BitConverter::ToUInt16(BitConverter::GetBytes(uint16_t(0xBEEF)), 0));
    EXPECT_TRUE(BitConverter::ToBoolean(BitConverter::GetBytes(true), 0));

    Array<uint8_t>* five = Array<uint8_t>::New(5);
    // Start 1 is the last one that fits, as 1 + 4 = 5.
    EXPECT_EQ(0, BitConverter::ToInt32(five, 1));  // the last four bytes
    EXPECT_EQ("00-00", String::ToUtf8(BitConverter::ToString(five, 3, 2)));
    EXPECT_EQ("", String::ToUtf8(BitConverter::ToString(Array<uint8_t>::New(0))));
    struct Case {
        const char* name;
        std::function<void()> call;
        Class* raised;
    };
    // A start outside 0..4 is out of range. A valid start with too few bytes after it (2 + 4 = 6
    // of 5) is a plain argument error for the numeric reads, while ToString calls its overrun (4 +
    // 2 = 6) out of range.
    const Case kCases[] = {
        {"null", [] { BitConverter::ToInt32(nullptr, 0); }, ArgumentNullException::StaticClass()},
        {"negative start", [&] { BitConverter::ToInt32(five, -1); }, ArgumentOutOfRangeException::StaticClass()},
        {"start past the end", [&] { BitConverter::ToInt16(five, 5); }, ArgumentOutOfRangeException::StaticClass()},
        {"too few bytes left", [&] { BitConverter::ToInt32(five, 2); }, ArgumentException::StaticClass()},
        {"text past the end", [&] { BitConverter::ToString(five, 4, 2); }, ArgumentOutOfRangeException::StaticClass()},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.raised, ThrownClass(c.call)) << c.name;
    EXPECT_TRUE(BitConverter::get_IsLittleEndian());
}
