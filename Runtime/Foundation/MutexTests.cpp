/*
 * Checks Mutex and Semaphore across real threads. Helper threads are joined before a case ends,
 * and waits for progress are polled against a deadline, so a lost wake-up becomes a failure
 * instead of a hang.
 */
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Polls until the condition holds; false after the deadline.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it runs at least once even with a limit of
    // zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A recursive mutex always lets its holder in again, so only another thread can tell whether it is
// held. The join makes the plain bool readable here.
bool TryLockFromAnotherThread(Mutex& mutex)
{
    bool acquired = false;
    std::thread other([&] {
        acquired = mutex.TryLock();
        if (acquired)
            mutex.Unlock();
    });
    other.join();
    return acquired;
}

}  // namespace

TEST(Mutex, IsRecursiveAndHeldUntilEveryLevelIsUnlocked)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());  // the holder may lock again
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));  // one level is still held
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, AutoLockSerialisesWriters)
{
    Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                AutoLock lock(mutex);
                // Locking twice per round also shows that the inner release does not let another
                // thread in early; otherwise the unprotected counter could miss some of the 4 *
                // 10000 increments.
                AutoLock again(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Semaphore, EverySignalReleasesExactlyOneWait)
{
    constexpr int kPairs = 4;
    constexpr int kSignalsEach = 500;
    Semaphore semaphore;
    std::atomic<int> waitsDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kPairs; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kSignalsEach; ++i) {
                semaphore.WaitForSignal();
                waitsDone.fetch_add(1);
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < kSignalsEach; ++i)
                semaphore.Signal();
        });
    }
    // 4 * 500 = 2000 signals must end 2000 waits, whichever thread gets which signal.
    bool allWoken = Eventually([&] { return waitsDone.load() == kPairs * kSignalsEach; });
    if (!allWoken) {
        for (int i = 0; i < kPairs * kSignalsEach; ++i)  // let the stuck waiters go so the test can end
            semaphore.Signal();
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(allWoken) << waitsDone.load() << " waits returned";
}

TEST(Semaphore, ResetDropsPendingSignals)
{
    Semaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    semaphore.Reset();
    semaphore.Signal();

    std::atomic<int> waitsDone{0};
    // The waiter wants two signals but only the one sent after Reset is pending, so it must block
    // on its second wait.
    std::thread waiter([&] {
        for (int i = 0; i < 2; ++i) {
            semaphore.WaitForSignal();
            waitsDone.fetch_add(1);
        }
    });
    EXPECT_TRUE(Eventually([&] { return waitsDone.load() == 1; }));
    // Were the three earlier signals still pending, the second wait would return at once.
    Eventually([&] { return waitsDone.load() > 1; }, std::chrono::milliseconds(50));
    EXPECT_EQ(waitsDone.load(), 1);
    // Releases the second wait; without it the join would never return.
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(waitsDone.load(), 2);
}
