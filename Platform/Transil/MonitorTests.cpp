/*
 * Checks the monitor functions with real threads: mutual exclusion and re-entry, misuse errors,
 * wait and pulse, and survival of the lock record across collections. Each test makes its own
 * object to lock, so no monitor state passes between tests. Threads are joined before the locals
 * they capture go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"

namespace MonitorTestsFile {

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

TEST(Monitor, ExcludesOtherThreadsAndIsReentrant)
{
    Base* gate = static_cast<Base*>(NewObject(Base::StaticClass()));
    int64_t counter = 0;  // plain: only the monitor protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            ThreadScope attached;
            for (int i = 0; i < 5000; ++i) {
                Lock outer(gate);
                Lock inner(gate);  // re-entry by the owner
                ++counter;
                // Each thread collects at i = 0, 1000, 2000, 3000 and 4000, while holding the
                // lock.
                if (i % 1000 == 0)
                    Heap::Collect();  // collections while others wait on the lock
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 5000 rounds; a lost update would leave less.
    EXPECT_EQ(20000, counter);
    EXPECT_FALSE(MonitorIsEntered(gate));
}

TEST(Monitor, MisuseRaises)
{
    Base* gate = static_cast<Base*>(NewObject(Base::StaticClass()));
    EXPECT_EQ(SynchronizationLockException::StaticClass(), ThrownClass([&] { MonitorExit(gate); }));
    EXPECT_EQ(SynchronizationLockException::StaticClass(), ThrownClass([&] { MonitorPulse(gate); }));
    // The owner check comes before any waiting, so this raises rather than timing out.
    EXPECT_EQ(SynchronizationLockException::StaticClass(), ThrownClass([&] { MonitorWait(gate, 0); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([] { MonitorEnter(nullptr); }));
    MonitorEnter(gate);
    std::thread other([&] {
        ThreadScope attached;
        // 0 covers the immediate refusal and 20 the timed one; both fail as the outer thread keeps
        // the monitor until after the join.
        EXPECT_FALSE(MonitorTryEnter(gate, 0));
        EXPECT_FALSE(MonitorTryEnter(gate, 20));
        EXPECT_EQ(SynchronizationLockException::StaticClass(), ThrownClass([&] { MonitorExit(gate); }));
    });
    other.join();
    EXPECT_TRUE(MonitorIsEntered(gate));
    MonitorExit(gate);
}

TEST(Monitor, WaitAndPulse)
{
    Base* gate = static_cast<Base*>(NewObject(Base::StaticClass()));
    bool ready = false;
    int32_t seen = 0;
    std::thread consumer([&] {
        ThreadScope attached;
        Lock lock(gate);
        Lock again(gate);  // the recursion count is restored after the wait
        // The loop covers both orders: if the producer ran first, ready is already true and the
        // missed pulse doesn't matter.
        while (!ready)
            MonitorWait(gate);
        seen = gate->m_Health;
        EXPECT_TRUE(MonitorIsEntered(gate));
    });
    while (true) {
        Lock lock(gate);
        gate->m_Health = 5;
        ready = true;
        MonitorPulseAll(gate);
        // Leaving the scope releases the monitor before the join; holding it there would block the
        // consumer for good.
        break;
    }
    consumer.join();
    EXPECT_EQ(5, seen);
    Lock lock(gate);
    EXPECT_FALSE(MonitorWait(gate, 10));  // nobody pulses: times out, still owned
    EXPECT_TRUE(MonitorIsEntered(gate));
}

TEST(Monitor, PointerFreeObjectsKeepTheirRecord)
{
    // Strings are not scanned: their lock record must not be collected while in use.
    String* text = String::New("lock me");
    MonitorEnter(text);
    for (int i = 0; i < 3; ++i)
        Heap::Collect();
    // Fresh allocations may reuse the memory of a wrongly freed record, which would upset the
    // check below.
    for (int i = 0; i < 10000; ++i)
        Heap::AllocateAtomic(64);
    EXPECT_TRUE(MonitorIsEntered(text));
    MonitorExit(text);
    EXPECT_FALSE(MonitorIsEntered(text));
}

}  // namespace MonitorTestsFile
