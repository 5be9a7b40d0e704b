#include "Runtime/Foundation/Semaphore.h"

#include <cerrno>

Semaphore::Semaphore() { Create(); }

Semaphore::~Semaphore() { Destroy(); }

void Semaphore::Destroy()
{
    if (m_Created)
        sem_destroy(&m_Semaphore);
    m_Created = false;
}

void Semaphore::Create()
{
    if (m_Created)
        sem_destroy(&m_Semaphore);
    m_Created = sem_init(&m_Semaphore, 0, 0) == 0;
}

void Semaphore::Reset()
{
    if (!m_Created) {
        Create();
        return;
    }
    // Taking the pending signals gives the same fresh count of 0 as destroying and re-creating the semaphore,
    // without destroying it under a thread that may be waiting on it.
    while (sem_trywait(&m_Semaphore) == 0 || errno == EINTR) {}
}

void Semaphore::Signal()
{
    if (m_Created)
        sem_post(&m_Semaphore);
}

void Semaphore::WaitForSignal()
{
    if (!m_Created)
        return;
    // A signal delivered to the thread interrupts the wait; it is not a timeout, so wait again.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR) {}
}
