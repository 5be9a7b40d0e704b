/*
 * Builds a re-entrant monitor for an object out of a record hung on its m_Monitor header.
 * Ownership is the m_Owner and m_Count pair, not the mutex: m_Mutex guards the record during a
 * call and is given up while a thread sleeps on one of the two condition variables. Entering
 * threads wait on m_Released until the owner is cleared; threads in MonitorWait sleep on m_Pulsed
 * first and then compete on m_Released like the rest.
 */
#include "Platform/Transil/Monitor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Internal/Gc.h"
#include "Platform/Transil/Log.h"

namespace Transil {
namespace {

struct MonitorRecord {
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    std::condition_variable m_Pulsed;
    // A default-constructed id means nobody holds the monitor.
    std::thread::id m_Owner;
    uint32_t m_Count = 0;
    uint32_t m_Waiters = 0;
    // Pulses granted but not yet taken. Never more than m_Waiters, so a pulse with nobody waiting
    // isn't saved for later.
    uint32_t m_Pulses = 0;
    GC_finalization_proc m_PreviousFinalizer = nullptr;
    void* m_PreviousData = nullptr;
};

// The object of a pointer-free class is not scanned, so its header cannot keep a collected record
// alive: such records are uncollectable, freed by a finalizer that chains to any earlier one.
void FreeNativeRecord(void* object, void* data)
{
    MonitorRecord* record = static_cast<MonitorRecord*>(data);
    // Read out before the record that stores them is destroyed.
    GC_finalization_proc previous = record->m_PreviousFinalizer;
    void* previousData = record->m_PreviousData;
    record->~MonitorRecord();
    Heap::FreeUncollectable(record);
    if (previous)
        previous(object, previousData);
}

MonitorRecord* RecordOf(Object* object)
{
    if (object == nullptr)
        ThrowArgumentNull("obj");
    void* existing = __atomic_load_n(&object->m_Monitor, __ATOMIC_ACQUIRE);
    if (existing)
        return static_cast<MonitorRecord*>(existing);
    bool scanned = object->m_Class->HasReferences();
    void* memory =
        scanned ? Heap::AllocateAtomic(sizeof(MonitorRecord)) : Heap::AllocateUncollectable(sizeof(MonitorRecord));
    if (memory == nullptr)
        ThrowOutOfMemory();
    MonitorRecord* record = new (memory) MonitorRecord();
    // Two threads may both build a record. The exchange lets one publish; the loser frees its own
    // and returns the winner's, which the failed exchange has written to existing.
    if (!__atomic_compare_exchange_n(&object->m_Monitor, &existing, record, false, __ATOMIC_ACQ_REL,
                                     __ATOMIC_ACQUIRE)) {
        record->~MonitorRecord();
        if (scanned)
            Heap::FreeEarly(memory);
        else
            Heap::FreeUncollectable(memory);
        return static_cast<MonitorRecord*>(existing);
    }
    if (!scanned)
        GC_REGISTER_FINALIZER_NO_ORDER(object, &FreeNativeRecord, record, &record->m_PreviousFinalizer,
                                       &record->m_PreviousData);
    return record;
}

[[noreturn]] void ThrowNotOwner()
{
    Raise<SynchronizationLockException>(
        "Object synchronization method was called from an unsynchronized block of code.");
}

// Call with guard holding m_Mutex. A timeout of 0 still tests the owner once, and a failed try
// changes nothing in the record.
bool Acquire(MonitorRecord* record, std::unique_lock<std::mutex>& guard, int32_t timeoutMs)
{
    std::thread::id self = std::this_thread::get_id();
    if (record->m_Owner == self) {
        ++record->m_Count;
        return true;
    }
    auto free = [&] { return record->m_Owner == std::thread::id(); };
    if (timeoutMs < 0)
        record->m_Released.wait(guard, free);
    else if (!record->m_Released.wait_for(guard, std::chrono::milliseconds(timeoutMs), free))
        return false;
    record->m_Owner = self;
    record->m_Count = 1;
    return true;
}

}  // namespace

void MonitorEnter(Object* object)
{
    MonitorRecord* record = RecordOf(object);
    std::unique_lock<std::mutex> guard(record->m_Mutex);
    Acquire(record, guard, -1);
}

bool MonitorTryEnter(Object* object, int32_t timeoutMs)
{
    MonitorRecord* record = RecordOf(object);
    std::unique_lock<std::mutex> guard(record->m_Mutex);
    return Acquire(record, guard, timeoutMs);
}

void MonitorExit(Object* object)
{
    MonitorRecord* record = RecordOf(object);
    std::unique_lock<std::mutex> guard(record->m_Mutex);
    if (record->m_Owner != std::this_thread::get_id())
        ThrowNotOwner();
    // The owner check guarantees a count of at least 1 here; only the outermost exit clears the
    // owner.
    if (--record->m_Count == 0) {
        record->m_Owner = std::thread::id();
        record->m_Released.notify_one();
    }
}

// Creates the record when the object has none yet, just as entering does.
bool MonitorIsEntered(Object* object)
{
    MonitorRecord* record = RecordOf(object);
    std::lock_guard<std::mutex> guard(record->m_Mutex);
    return record->m_Owner == std::this_thread::get_id();
}

bool MonitorWait(Object* object, int32_t timeoutMs)
{
    MonitorRecord* record = RecordOf(object);
    std::unique_lock<std::mutex> guard(record->m_Mutex);
    if (record->m_Owner != std::this_thread::get_id())
        ThrowNotOwner();
    // A thread that entered twice saves 2 here, gives the monitor up in one go and gets 2 back at
    // the end.
    uint32_t count = record->m_Count;
    record->m_Owner = std::thread::id();
    record->m_Count = 0;
    record->m_Released.notify_one();
    // m_Mutex stays held from the release to the sleep, so no pulse can slip in between.
    ++record->m_Waiters;
    auto pulsed = [&] { return record->m_Pulses > 0; };
    bool signalled = true;
    if (timeoutMs < 0)
        record->m_Pulsed.wait(guard, pulsed);
    else
        signalled = record->m_Pulsed.wait_for(guard, std::chrono::milliseconds(timeoutMs), pulsed);
    if (signalled)
        --record->m_Pulses;
    --record->m_Waiters;
    // Even after a timeout the monitor is retaken without a time limit, so the call may outlast
    // timeoutMs.
    record->m_Released.wait(guard, [&] { return record->m_Owner == std::thread::id(); });
    record->m_Owner = std::this_thread::get_id();
    record->m_Count = count;
    return signalled;
}

void MonitorPulse(Object* object)
{
    MonitorRecord* record = RecordOf(object);
    std::lock_guard<std::mutex> guard(record->m_Mutex);
    if (record->m_Owner != std::this_thread::get_id())
        ThrowNotOwner();
    // With 2 waiters, a third pulse before either has woken is dropped.
    if (record->m_Pulses < record->m_Waiters) {
        ++record->m_Pulses;
        record->m_Pulsed.notify_one();
    }
}

void MonitorPulseAll(Object* object)
{
    MonitorRecord* record = RecordOf(object);
    std::lock_guard<std::mutex> guard(record->m_Mutex);
    if (record->m_Owner != std::this_thread::get_id())
        ThrowNotOwner();
    record->m_Pulses = record->m_Waiters;
    record->m_Pulsed.notify_all();
}

// An exception leaving a destructor would end the process, so a failed exit is logged instead.
Lock::~Lock()
{
    try {
        MonitorExit(m_Object);
    } catch (...) {
        LogError("Leaving a lock failed");
    }
}

}  // namespace Transil
