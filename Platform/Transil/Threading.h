#pragma once
// System.Threading for script code: Interlocked (atomic updates of shared fields), Monitor (the lock every
// object carries, Monitor.h, as script code names it) and ThreadPool (work items run on worker threads that
// the collector knows of). A work item that throws is logged and the worker carries on; RuntimeApi::Shutdown
// runs the queue dry and stops the workers.
#include <bit>
#include <cstdint>

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Delegate.h"

namespace Transil {

// System.Threading.Interlocked: each operation is one atomic read-modify-write, sequentially consistent.
// Increment, Decrement and Add give the new value; Exchange and CompareExchange the old one.
struct Interlocked : Object {
    TRANSIL_CLASS(Interlocked);
    static int32_t Increment(int32_t& location) { return __atomic_add_fetch(&location, 1, __ATOMIC_SEQ_CST); }
    static int64_t Increment(int64_t& location) { return __atomic_add_fetch(&location, 1, __ATOMIC_SEQ_CST); }
    static int32_t Decrement(int32_t& location) { return __atomic_sub_fetch(&location, 1, __ATOMIC_SEQ_CST); }
    static int64_t Decrement(int64_t& location) { return __atomic_sub_fetch(&location, 1, __ATOMIC_SEQ_CST); }
    static int32_t Add(int32_t& location, int32_t value)
    {
        return __atomic_add_fetch(&location, value, __ATOMIC_SEQ_CST);
    }
    static int64_t Add(int64_t& location, int64_t value)
    {
        return __atomic_add_fetch(&location, value, __ATOMIC_SEQ_CST);
    }
    template <class T>
    static T Exchange(T& location, T value)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8, "words and references");
        return __atomic_exchange_n(&location, value, __ATOMIC_SEQ_CST);
    }
    static float Exchange(float& location, float value)
    {
        uint32_t old = __atomic_exchange_n(reinterpret_cast<uint32_t*>(&location), std::bit_cast<uint32_t>(value),
                                           __ATOMIC_SEQ_CST);
        return std::bit_cast<float>(old);
    }
    // Stores value when location holds comparand.
    template <class T>
    static T CompareExchange(T& location, T value, T comparand)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8, "words and references");
        __atomic_compare_exchange_n(&location, &comparand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return comparand;
    }
    static int64_t Read(int64_t& location) { return __atomic_load_n(&location, __ATOMIC_SEQ_CST); }

    // The recorded forms (by-reference parameters).
    static int32_t IncrementInt32(int32_t& location) { return Increment(location); }
    static int32_t DecrementInt32(int32_t& location) { return Decrement(location); }
    static int32_t AddInt32(int32_t& location, int32_t value) { return Add(location, value); }
    static int32_t ExchangeInt32(int32_t& location, int32_t value) { return Exchange(location, value); }
    static Object* ExchangeObject(Object*& location, Object* value) { return Exchange(location, value); }
    static int32_t CompareExchangeInt32(int32_t& location, int32_t value, int32_t comparand)
    {
        return CompareExchange(location, value, comparand);
    }
    static Object* CompareExchangeObject(Object*& location, Object* value, Object* comparand)
    {
        return CompareExchange(location, value, comparand);
    }
};

// System.Threading.Monitor: the static face of Monitor.h.
struct MonitorClass : Object {
    TRANSIL_CLASS(MonitorClass);
    static void Enter(Object* obj);
    static bool TryEnter(Object* obj, int32_t millisecondsTimeout);
    static bool TryEnter(Object* obj) { return TryEnter(obj, 0); }
    static void Exit(Object* obj);
    static bool IsEntered(Object* obj);
    static bool Wait(Object* obj, int32_t millisecondsTimeout);
    static bool Wait(Object* obj) { return Wait(obj, -1); }
    static void Pulse(Object* obj);
    static void PulseAll(Object* obj);
};

// System.Threading.WaitCallback: a work item's method, with the state it was queued with.
struct WaitCallback : Delegate<void(Object*)> {
    TRANSIL_CLASS(WaitCallback);
};

// System.Threading.ThreadPool. Work items run in queue order on up to WorkerCount() workers, which start
// on the first item; the callback and state are kept alive until the item has run. With 0 workers an item runs
// on the queuing thread before QueueUserWorkItem returns.
struct ThreadPool : Object {
    TRANSIL_CLASS(ThreadPool);
    // ArgumentNullException for a null callback; true once queued.
    static bool QueueUserWorkItem(WaitCallback* callBack, Object* state);
    static bool QueueUserWorkItem(WaitCallback* callBack) { return QueueUserWorkItem(callBack, nullptr); }

    // For the runtime and tests (C++ only): blocks until the queue is empty and no item runs.
    static void WaitForIdle() noexcept;
    // WaitForIdle, then stops the workers; a later item starts them again.
    static void Shutdown() noexcept;
    static int32_t WorkerCount() noexcept;
    // For the programs (--workers) and tests (C++ only): the number of workers, clamped to 0..128; a negative
    // count restores the default, the core count clamped to 2..8. The running workers finish the queue first.
    static void SetWorkerCount(int32_t count) noexcept;
};

// What the run asks of script code that hands work to the pool (C++ only; any thread): on the virtual clock
// (the programs' --virtual-clock, every headless test and scene) a frame waits for the work its scripts queued,
// so that each frame sees what the previous one computed whatever the workers' timing. Off by default.
void SetVirtualClockRun(bool virtualClock) noexcept;
bool IsVirtualClockRun() noexcept;

}  // namespace Transil
