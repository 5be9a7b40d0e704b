/*
 * Exercises Thread on real system threads, plus the helpers that shorten names, map priorities,
 * identify the main thread and compute sleep durations. A test that runs a Thread passes a struct
 * from its own stack as userData; the entry function writes what it observes there, and the test
 * reads it after a semaphore signal or the join. The struct must therefore outlive the thread,
 * which is why the tests join before leaving the scope. Semaphores also hold a thread at a known
 * point while the test inspects or changes its Thread. The recorded main thread ID is shared by
 * the whole process, so the test that replaces it also restores it.
 */
#include "Runtime/Foundation/Thread.h"

#include "Runtime/Foundation/Internal/AtomicPair.h"  // VEXIL_TSAN
#include "Runtime/Foundation/Internal/ThreadScheduling.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Semaphore.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace ThreadTestsFile {

namespace {

class ThreadTest : public ::testing::Test {
protected:
    std::vector<std::string> Logged() const { return m_Console.Texts(); }
    bool AnyLoggedStartsWith(const std::string& start) const { return m_Console.AnyStartsWith(start); }

    // GoogleTest builds a new fixture for each test, so each test gets its own capture.
    ConsoleCapture m_Console;
};

// Polls until the condition holds; false after a generous deadline, so a broken thread fails the test.
template <class Condition>
bool Eventually(Condition condition)
{
    // The steady clock does not jump when the wall clock is adjusted, so the 20 seconds are real
    // elapsed time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the deadline, so one that already holds succeeds at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Two-way meeting point between a test and its thread: the thread signals started once its
// observations are written, then blocks on proceed, so the test can examine a thread that is
// certainly still inside its entry function.
struct Handshake {
    Semaphore started;
    Semaphore proceed;
    void* userDataSeen = nullptr;
    // Starts as the wrong answer, so the check for false passes only if the entry function really
    // stored its result.
    bool wasMainThread = true;
};

void* WaitForProceed(void* userData)
{
    Handshake* handshake = static_cast<Handshake*>(userData);
    handshake->userDataSeen = userData;
    handshake->wasMainThread = CurrentThreadIsMainThread();
    // Signalled after both writes above, so the test may read them as soon as its wait on started
    // returns.
    handshake->started.Signal();
    handshake->proceed.WaitForSignal();
    return nullptr;
}

}  // namespace

// Separates two events that are easily confused: the running flag drops when the entry function
// returns, while the handle stays until WaitForExit joins the thread.
TEST_F(ThreadTest, RunsEntryThenClearsRunningAndKeepsHandleUntilJoined)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), 2);
    for (int round = 0; round < 2; ++round) {  // a Thread may run again after WaitForExit
        // Both rounds fail on the same source lines; the trace adds the round number to the
        // message.
        SCOPED_TRACE(round);
        Handshake handshake;
        // A fatal assertion is needed here: if no thread started, nothing would signal started and
        // the next wait would block forever.
        ASSERT_TRUE(thread.Run(&WaitForProceed, &handshake, 256 * 1024));
        handshake.started.WaitForSignal();
        EXPECT_TRUE(thread.IsRunning());
        EXPECT_TRUE(thread.HasHandle());
        EXPECT_EQ(handshake.userDataSeen, &handshake);
        EXPECT_FALSE(handshake.wasMainThread);

        handshake.proceed.Signal();
        // The flag is cleared by the ending thread itself, some time after proceed is signalled
        // and without a join, so the test has to poll for it.
        EXPECT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
        EXPECT_TRUE(thread.HasHandle());
        thread.WaitForExit();
        EXPECT_FALSE(thread.HasHandle());
        EXPECT_FALSE(thread.IsRunning());
    }
    EXPECT_TRUE(Logged().empty());
}

namespace {
struct QuitPoll {
    Thread* thread = nullptr;
    // True loops until the flag appears; false looks once after a bounded delay, for the case in
    // which nobody raises the flag and an endless loop would hang the join.
    bool pollUntilQuit = false;
    bool sawQuit = false;
};

void* PollQuit(void* userData)
{
    QuitPoll* poll = static_cast<QuitPoll*>(userData);
    if (poll->pollUntilQuit) {
        while (!poll->thread->IsQuitSignaled())
            std::this_thread::yield();
    } else {
        // Gives a wrongly raised flag some time to show up; the loop is bounded, so WaitForExit(0)
        // can still return.
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
    }
    poll->sawQuit = poll->thread->IsQuitSignaled();
    return nullptr;
}
}  // namespace

// One Thread serves all three cases in order. The second leaves the quit flag set, so the third,
// which expects false, also depends on Run resetting it.
TEST_F(ThreadTest, QuitFlagComesFromSignalQuitOrWaitForExitBitZero)
{
    struct Case {
        const char* name;
        bool signalQuitFirst;
        int waitFlags;
        bool pollUntilQuit;
        bool quitSeen;
    };
    const Case kCases[] = {
        {"WaitForExit(1) asks the loop to end", false, 1, true, true},
        {"SignalQuit then WaitForExit(0)", true, 0, true, true},
        {"WaitForExit(0) leaves the flag alone", false, 0, false, false},
    };
    Thread thread;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QuitPoll poll;
        poll.thread = &thread;
        poll.pollUntilQuit = c.pollUntilQuit;
        ASSERT_TRUE(thread.Run(&PollQuit, &poll));
        EXPECT_FALSE(thread.IsQuitSignaled());  // Run clears what the previous round left
        if (c.signalQuitFirst)
            thread.SignalQuit();
        thread.WaitForExit(c.waitFlags);
        // WaitForExit has joined the thread, so its plain bool can be read without further
        // synchronisation.
        EXPECT_EQ(poll.sawQuit, c.quitSeen);
        EXPECT_EQ(thread.IsQuitSignaled(), c.quitSeen);
        EXPECT_FALSE(thread.IsRunning());
    }
}

namespace {
struct NameProbe {
    char name[64] = {};
};
void* ReadOwnName(void* userData)
{
    NameProbe* probe = static_cast<NameProbe*>(userData);
    // The thread asks the system for its own name, so the test sees what the OS holds and not the
    // pointer stored by SetName.
    pthread_getname_np(pthread_self(), probe->name, sizeof probe->name);
    return nullptr;
}
}  // namespace

// Linux rejects names above 15 characters instead of cutting them, so the shortening must happen
// before the name is handed over. "AsyncReadManager" has 16 characters and loses its final r.
TEST_F(ThreadTest, SystemThreadGetsTheNameShortenedTo15Characters)
{
    char creatorName[64] = {};
    pthread_getname_np(pthread_self(), creatorName, sizeof creatorName);
    struct Case {
        const char* name;
        // A std::string makes the later EXPECT_EQ compare characters; two C strings would be
        // compared by address.
        std::string expected;
    };
    const Case kCases[] = {
        {"VexilWorker", "VexilWorker"},
        {"WebStreamDecompression", "WebStreamDecomp"},
        {"AsyncReadManager", "AsyncReadManage"},
        {nullptr, creatorName},  // unnamed: the system's default, inherited from the creating thread
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(unnamed)");
        Thread thread;
        thread.SetName(c.name);
        NameProbe probe;
        ASSERT_TRUE(thread.Run(&ReadOwnName, &probe));
        thread.WaitForExit();
        EXPECT_EQ(probe.name, c.expected);
    }
}

TEST(MakeSystemThreadName, KeepsTheFirst15Characters)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case kCases[] = {
        {"", ""},
        {"VexilPreload", "VexilPreload"},
        {"ReadCacheIndex1", "ReadCacheIndex1"},  // exactly 15
        {"BatchDeleteObjects", "BatchDeleteObje"},
        {nullptr, ""},
    };
    for (const Case& c : kCases) {
        char out[16];
        // With every byte preset to x, the empty results for "" and null appear only if the
        // function writes the terminator itself.
        memset(out, 'x', sizeof out);
        MakeSystemThreadName(c.name, out);
        EXPECT_STREQ(out, c.expected);
    }
}

// Priority 4 gives the policy's maximum, 2 the priority the thread was created with, and 1 the
// midpoint between minimum and creation priority: 1 + (50 - 1) / 2 = 25. The other values tested,
// including the out-of-range 7 and -1, give the minimum.
TEST(ThreadPriority, MapsEnginePrioritiesIntoThePolicyRange)
{
    struct Case {
        int priority;
        int expected;
    };
    // A policy range of 1..99 with the thread created at 50.
    const Case kCases[] = {{4, 99}, {2, 50}, {1, 25}, {0, 1}, {3, 1}, {7, 1}, {-1, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(SystemPriorityForThreadPriority(c.priority, 1, 99, 50), c.expected);
    }
    EXPECT_EQ(SystemPriorityForThreadPriority(1, 10, 99, 15), 12);  // (15 - 10) / 2 truncates
}

namespace {
struct PriorityProbe {
    Semaphore proceed;
    // Not a valid policy, so a probe that was never filled in is caught before the value is used
    // to look up a range.
    int policy = -1;
    int priority = -1000;
};
// Reads its own scheduling parameters once the owner, having applied the priority, lets it go on.
void* ReadOwnPriority(void* userData)
{
    PriorityProbe* probe = static_cast<PriorityProbe*>(userData);
    probe->proceed.WaitForSignal();
    sched_param parameters;
    pthread_getschedparam(pthread_self(), &probe->policy, &parameters);
    probe->priority = parameters.sched_priority;
    return nullptr;
}
}  // namespace

// Covers both routes by which a priority reaches the system: stored before Run and applied at the
// start, or changed while the thread is held on proceed.
TEST_F(ThreadTest, PriorityIsAppliedAtRunOrWhenChangedWhileRunning)
{
    struct Case {
        int priorityBeforeRun;
        int priorityWhileRunning;  // -1: unchanged
        bool maximum;
    };
    // The third case starts at 2 and is raised to 4, so it must read the maximum; the fourth
    // starts at 4 and is lowered to 0, so it must read the minimum.
    const Case kCases[] = {{4, -1, true}, {3, -1, false}, {2, 4, true}, {4, 0, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.priorityBeforeRun << " then " << c.priorityWhileRunning);
        Thread thread;
        thread.SetPriority(c.priorityBeforeRun);  // only stored: there is no thread yet
        EXPECT_EQ(thread.GetPriority(), c.priorityBeforeRun);
        EXPECT_FALSE(thread.HasHandle());
        PriorityProbe probe;
        ASSERT_TRUE(thread.Run(&ReadOwnPriority, &probe));
        if (c.priorityWhileRunning >= 0)
            thread.SetPriority(c.priorityWhileRunning);
        // Released only after any change of priority, so the thread reads the final value and not
        // the one it started with.
        probe.proceed.Signal();
        thread.WaitForExit();
        ASSERT_GE(probe.policy, 0);
        // The bounds come from the policy the thread reported, since each policy has its own
        // range; under Linux's default policy both ends are 0.
        int expected = c.maximum ? sched_get_priority_max(probe.policy) : sched_get_priority_min(probe.policy);
        EXPECT_EQ(probe.priority, expected);
    }
    EXPECT_TRUE(Logged().empty());
}

TEST_F(ThreadTest, FailedStartIsReportedAndLeavesNothingToJoin)
{
    Thread thread;
    thread.SetName("Huge");
    // No system can map a stack of 2^50 bytes.
    EXPECT_FALSE(thread.Run(&WaitForProceed, nullptr, size_t(1) << 50));
    EXPECT_FALSE(thread.HasHandle());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(AnyLoggedStartsWith("Failed to create thread 'Huge'"));

    // The failed start has already logged a message, so the later check compares counts instead of
    // expecting an empty log.
    size_t loggedBefore = Logged().size();
    thread.WaitForExit(1);  // joins nothing, logs nothing
    Thread neverRun;
    neverRun.WaitForExit();
    EXPECT_EQ(Logged().size(), loggedBefore);
}

namespace {
struct SelfJoin {
    Thread thread;
    Semaphore done;
    // A second copy of the handle, kept outside Thread because WaitForExit drops Thread's own even
    // when the join fails.
    pthread_t systemThread{};
};
void* JoinMyself(void* userData)
{
    SelfJoin* selfJoin = static_cast<SelfJoin*>(userData);
    selfJoin->systemThread = pthread_self();
    // pthread_join on the calling thread fails with EDEADLK instead of blocking, so control comes
    // back here and done can be signalled.
    selfJoin->thread.WaitForExit();
    selfJoin->done.Signal();
    return nullptr;
}
}  // namespace

TEST_F(ThreadTest, JoiningItselfIsLoggedAndTheJoinErrorToo)
{
#if defined(VEXIL_TSAN)
    // ThreadSanitizer's join takes the thread off its books even when the join fails, so the thread can be
    // neither joined afterwards nor left alone without a leak report.
    GTEST_SKIP() << "a thread joining itself cannot be followed under ThreadSanitizer";
#endif
    SelfJoin selfJoin;
    selfJoin.thread.SetName("Selfish");
    ASSERT_TRUE(selfJoin.thread.Run(&JoinMyself, &selfJoin));
    // Once this returns, systemThread has been written and the failed self-join is over.
    selfJoin.done.WaitForSignal();
    // The Thread gave up its handle; the system thread is still joinable and is joined here.
    pthread_join(selfJoin.systemThread, nullptr);
    EXPECT_FALSE(selfJoin.thread.HasHandle());
    EXPECT_FALSE(selfJoin.thread.IsRunning());
    EXPECT_TRUE(AnyLoggedStartsWith("***Thread 'Selfish' tried to join itself!***\n \n"));
    EXPECT_TRUE(AnyLoggedStartsWith(FormatString("Error joining threads: %d\n \n", EDEADLK)));
}

TEST_F(ThreadTest, MainThreadIsTheImageInitialisingThreadUntilSetAgain)
{
    // Saved so that the recorded ID can be put back; later code in the same process relies on it.
    ThreadID original = GetMainThreadID();
    EXPECT_TRUE(CurrentThreadIsMainThread());  // the tests run on the thread that started the program
    EXPECT_TRUE(Thread::IsMainThread());

    Thread thread;
    Handshake handshake;
    ASSERT_TRUE(thread.Run(&WaitForProceed, &handshake));
    handshake.started.WaitForSignal();
    EXPECT_FALSE(handshake.wasMainThread);
    handshake.proceed.Signal();
    thread.WaitForExit();

    bool otherThreadIsMain = false;
    // Starts true so that only a real change of the recorded ID can turn it false;
    // otherThreadIsMain starts false for the same reason.
    bool thisThreadIsMain = true;
    std::thread other([&] {
        SetMainThreadID(CurrentThreadID());
        otherThreadIsMain = CurrentThreadIsMainThread();
    });
    other.join();
    thisThreadIsMain = CurrentThreadIsMainThread();
    // Restored before the results are checked; the last expectation then confirms that this thread
    // counts as the main one again.
    SetMainThreadID(original);
    EXPECT_TRUE(otherThreadIsMain);
    EXPECT_FALSE(thisThreadIsMain);
    EXPECT_TRUE(CurrentThreadIsMainThread());
}

TEST(SleepSeconds, WholeSecondsPlusMicrosecondsTruncated)
{
    struct Case {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    };
    const Case kCases[] = {
        {0.0000015, 0, 1000},  // the sub-microsecond part is dropped
        {2.5, 2, 500000000},  {3.25, 3, 250000000}, {0.0000009, 0, 0}, {0.0, 0, 0}, {-1.0, 0, 0}, {std::nan(""), 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.seconds);
        timespec duration = SleepDurationForSeconds(c.seconds);
        EXPECT_EQ(duration.tv_sec, c.wholeSeconds);
        EXPECT_EQ(duration.tv_nsec, c.nanoseconds);
    }

    auto start = std::chrono::steady_clock::now();
    SleepSeconds(0.002);
    // Only a lower bound is checked, because the scheduler may wake the thread arbitrarily late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
}

}  // namespace ThreadTestsFile
