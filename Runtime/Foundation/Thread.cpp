#include "Runtime/Foundation/Thread.h"

#include "Runtime/Foundation/Internal/ThreadScheduling.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemorySystem.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sched.h>

// Recorded while the program image initialises, before the static initialisers of engine code (which may
// already ask whether they run on the main thread), and again by the engine's pre-initialisation.
std::atomic<ThreadID> g_RecordedMainThreadID{};

namespace {

__attribute__((constructor(101))) void RecordMainThreadAtImageInitialisation() { SetMainThreadID(CurrentThreadID()); }

typedef int (*SetThreadNameFunction)(pthread_t thread, const char* name);

// Looked up by name, so that a C library without it leaves threads unnamed instead of failing to load.
SetThreadNameFunction GetSetThreadNameFunction()
{
    static SetThreadNameFunction function =
        reinterpret_cast<SetThreadNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    return function;
}

}  // namespace

Thread::Thread() = default;
Thread::~Thread() = default;

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processorMask)
{
    m_QuitRequested.store(false, std::memory_order_seq_cst);
    m_Entry = entry;
    m_UserData = userData;
    m_ProcessorMask = processorMask;  // recorded; affinity is not applied
    m_Running.store(true, std::memory_order_seq_cst);

    pthread_attr_t attributes;
    pthread_attr_t* attributesInUse = nullptr;
    if (stackSize != 0 && pthread_attr_init(&attributes) == 0) {
        pthread_attr_setstacksize(&attributes, stackSize);
        attributesInUse = &attributes;
    }
    int error = pthread_create(&m_Handle, attributesInUse, &Thread::ThreadEntry, this);
    if (attributesInUse != nullptr)
        pthread_attr_destroy(attributesInUse);
    if (error != 0) {
        // No thread: nothing must be joined later, and owners polling the running flag must not wait for it.
        m_Handle = pthread_t{};
        m_HasHandle = false;
        m_Running.store(false, std::memory_order_seq_cst);
        VEXIL_ERROR(FormatString("Failed to create thread '%s': error %d (%s)", m_Name != nullptr ? m_Name : "", error,
                                 strerror(error))
                        .c_str());
        return false;
    }
    m_HasHandle = true;

    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Handle, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;
    if (m_Priority != 2)
        ApplyPriority();
    m_StartGate.Signal();
    return true;
}

void* Thread::ThreadEntry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    thread->m_StartGate.WaitForSignal();
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    if (thread->m_Name != nullptr) {
        if (SetThreadNameFunction setName = GetSetThreadNameFunction()) {
            char systemName[16];
            MakeSystemThreadName(thread->m_Name, systemName);
            setName(pthread_self(), systemName);
        }
    }
    void* result = thread->m_Entry(thread->m_UserData);
    // The owner may tear the Thread down once it sees this, so the object is not touched afterwards.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    MemorySystem::Get().ReleaseThreadTempAllocator();
    return result;
}

void Thread::SignalQuit() { m_QuitRequested.store(true, std::memory_order_seq_cst); }

void Thread::WaitForExit(int signalFlags)
{
    if (IsRunning() && (signalFlags & 1) != 0)
        m_QuitRequested.store(true, std::memory_order_seq_cst);
    if (m_HasHandle) {
        if (pthread_equal(m_Handle, pthread_self()))
            VEXIL_ERROR(
                FormatString("***Thread '%s' tried to join itself!***", m_Name != nullptr ? m_Name : "").c_str());
        int error = pthread_join(m_Handle, nullptr);
        if (error != 0)
            VEXIL_ERROR(FormatString("Error joining threads: %d", error).c_str());
        m_Handle = pthread_t{};
        m_HasHandle = false;
    }
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::SetPriority(int priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    if (m_HasHandle && IsRunning())
        ApplyPriority();
}

void Thread::ApplyPriority()
{
    int policy;
    sched_param parameters;
    if (pthread_getschedparam(m_Handle, &policy, &parameters) != 0)
        return;
    parameters.sched_priority = SystemPriorityForThreadPriority(m_Priority, sched_get_priority_min(policy),
                                                                sched_get_priority_max(policy), m_DefaultPriority);
    pthread_setschedparam(m_Handle, policy, &parameters);
}

bool Thread::IsMainThread() { return CurrentThreadIsMainThread(); }

int SystemPriorityForThreadPriority(int priority, int minimum, int maximum, int defaultPriority)
{
    switch (priority) {
    case 4:
        return maximum;
    case 2:
        return defaultPriority;
    case 1:
        return minimum + (defaultPriority - minimum) / 2;
    default:
        return minimum;
    }
}

ThreadID CurrentThreadID() { return pthread_self(); }

void SetMainThreadID(ThreadID id) { g_RecordedMainThreadID.store(id, std::memory_order_release); }

bool CurrentThreadIsMainThread() { return pthread_equal(CurrentThreadID(), GetMainThreadID()) != 0; }

timespec SleepDurationForSeconds(double seconds)
{
    timespec duration{0, 0};
    if (!(seconds > 0.0))
        return duration;
    // Beyond what time_t holds the conversion is undefined; a sleep that long is forever anyway.
    constexpr double kLongest = 9.0e15;
    if (seconds > kLongest)
        seconds = kLongest;
    time_t whole = static_cast<time_t>(seconds);
    long microseconds = static_cast<long>((seconds - static_cast<double>(whole)) * 1000000.0);
    duration.tv_sec = whole;
    duration.tv_nsec = microseconds * 1000;
    return duration;
}

void SleepSeconds(double seconds)
{
    timespec remaining = SleepDurationForSeconds(seconds);
    // A signal handler interrupts the sleep; the rest is slept out.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {}
}

void MakeSystemThreadName(const char* name, char out[16])
{
    size_t length = 0;
    if (name != nullptr) {
        while (length < 15 && name[length] != '\0')
            ++length;
        memcpy(out, name, length);
    }
    out[length] = '\0';
}
