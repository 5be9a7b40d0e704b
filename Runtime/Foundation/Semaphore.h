#pragma once
// Counting semaphore starting at 0; waits never time out.
#include <semaphore.h>

class Semaphore {
public:
    Semaphore();  // calls Create
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Create();
    void Destroy();        // no waiter may remain; Signal and WaitForSignal do nothing until Create
    void Reset();          // drops pending signals; safe while threads wait (the semaphore stays)
    void Signal();         // count + 1, waking one waiter
    void WaitForSignal();  // waits until the count is positive, then count - 1

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
