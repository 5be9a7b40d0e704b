// Interim thread until the thread module lands.
#include "Runtime/Foundation/Thread.h"

#include <ctime>

Thread::Thread() = default;
Thread::~Thread() = default;
bool Thread::Run(EntryFunction entry, void* userData, size_t, int)
{
    m_Entry = entry;
    m_UserData = userData;
    m_Running = true;
    m_HasHandle = pthread_create(&m_Handle, nullptr, &Thread::ThreadEntry, this) == 0;
    if (!m_HasHandle)
        m_Running = false;
    return m_HasHandle;
}
void* Thread::ThreadEntry(void* p)
{
    Thread* t = static_cast<Thread*>(p);
    void* r = t->m_Entry(t->m_UserData);
    t->m_Running = false;
    return r;
}
void Thread::SignalQuit() { m_QuitRequested = true; }
void Thread::WaitForExit(int flags)
{
    if (flags & 1)
        m_QuitRequested = true;
    if (m_HasHandle)
        pthread_join(m_Handle, nullptr);
    m_HasHandle = false;
    m_Running = false;
}
void Thread::SetPriority(int priority) { m_Priority = priority; }
ThreadID CurrentThreadID() { return pthread_self(); }
void SleepSeconds(double seconds)
{
    timespec t{(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
    nanosleep(&t, nullptr);
}

namespace {
// The thread that runs static initialisation is the main thread until pre-initialisation says otherwise.
ThreadID s_MainThreadID = pthread_self();
}
void SetMainThreadID(ThreadID id) { s_MainThreadID = id; }
ThreadID GetMainThreadID() { return s_MainThreadID; }
bool CurrentThreadIsMainThread() { return pthread_equal(pthread_self(), s_MainThreadID) != 0; }
