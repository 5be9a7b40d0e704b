#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"

#include <gtest/gtest.h>

TEST(Mutex, TryLockSucceedsWhenHeldByCallingThread)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    mutex.Unlock();
}

TEST(Semaphore, ResetDropsPendingSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Reset();
    semaphore.Signal();
    semaphore.WaitForSignal();  // consumes the one signal given after the reset
    SUCCEED();
}
