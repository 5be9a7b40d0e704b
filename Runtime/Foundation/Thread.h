#pragma once
// Named engine threads with priorities, each with its own temporary allocator.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

#include "Runtime/Foundation/Semaphore.h"

typedef pthread_t ThreadID;

class Thread {
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    ~Thread();  // neither joins nor detaches: owners call WaitForExit first
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. Returns false (and logs) when the system refuses to create it;
    // the Thread then holds no handle and is not running.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processorMask = -1);
    void SignalQuit();
    // Bit 0 of signalFlags asks the thread to quit before joining.
    void WaitForExit(int signalFlags = 0);
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    // Names longer than the system's 15 characters are shortened when given to the OS thread.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }
    bool HasHandle() const { return m_HasHandle; }

    static bool IsMainThread();

private:
    static void* ThreadEntry(void* thread);
    void ApplyPriority();

    pthread_t m_Handle{};
    bool m_HasHandle = false;
    int m_DefaultPriority = 0;
    int m_ProcessorMask = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = 2;
    const char* m_Name = nullptr;
    // The new thread waits here until Run has stored its handle and applied its priority, so that nothing the
    // thread does (even WaitForExit on itself) sees the Thread half set up.
    Semaphore m_StartGate;
};

ThreadID CurrentThreadID();
// Records the calling thread as the main thread (engine pre-initialisation does this again).
void SetMainThreadID(ThreadID id);
// What SetMainThreadID recorded; read in line, since the gate of every script binding asks it.
extern std::atomic<ThreadID> g_RecordedMainThreadID;
inline ThreadID GetMainThreadID() { return g_RecordedMainThreadID.load(std::memory_order_acquire); }
bool CurrentThreadIsMainThread();
void SleepSeconds(double seconds);
// The name given to the OS: at most 15 characters, shortened rather than dropped.
void MakeSystemThreadName(const char* name, char out[16]);
