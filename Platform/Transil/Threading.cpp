#include "Platform/Transil/Threading.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/Monitor.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(Interlocked, "System.Threading", "Interlocked", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD_AS(IncrementInt32, "Increment");
    TRANSIL_METHOD_AS(DecrementInt32, "Decrement");
    TRANSIL_METHOD_AS(AddInt32, "Add");
    TRANSIL_METHOD_AS(ExchangeInt32, "Exchange");
    TRANSIL_METHOD_AS(ExchangeObject, "Exchange");
    TRANSIL_METHOD_AS(CompareExchangeInt32, "CompareExchange");
    TRANSIL_METHOD_AS(CompareExchangeObject, "CompareExchange");
}

TRANSIL_DEFINE_CLASS(MonitorClass, "System.Threading", "Monitor", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(Enter);
    TRANSIL_OVERLOAD(TryEnter, bool (*)(Object*));
    TRANSIL_OVERLOAD(TryEnter, bool (*)(Object*, int32_t));
    TRANSIL_METHOD(Exit);
    TRANSIL_METHOD(IsEntered);
    TRANSIL_OVERLOAD(Wait, bool (*)(Object*));
    TRANSIL_OVERLOAD(Wait, bool (*)(Object*, int32_t));
    TRANSIL_METHOD(Pulse);
    TRANSIL_METHOD(PulseAll);
}

void MonitorClass::Enter(Object* obj) { MonitorEnter(obj); }
bool MonitorClass::TryEnter(Object* obj, int32_t millisecondsTimeout)
{
    return MonitorTryEnter(obj, millisecondsTimeout);
}
void MonitorClass::Exit(Object* obj) { MonitorExit(obj); }
bool MonitorClass::IsEntered(Object* obj) { return MonitorIsEntered(obj); }
bool MonitorClass::Wait(Object* obj, int32_t millisecondsTimeout) { return MonitorWait(obj, millisecondsTimeout); }
void MonitorClass::Pulse(Object* obj) { MonitorPulse(obj); }
void MonitorClass::PulseAll(Object* obj) { MonitorPulseAll(obj); }

TRANSIL_DEFINE_CLASS(WaitCallback, "System.Threading", "WaitCallback", "mscorlib", MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(ThreadPool, "System.Threading", "ThreadPool", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_OVERLOAD(QueueUserWorkItem, bool (*)(WaitCallback*, Object*));
    TRANSIL_OVERLOAD(QueueUserWorkItem, bool (*)(WaitCallback*));
}

namespace {

// The queue lives in native memory: each item holds its callback and state through one GC handle on a
// two-element array.
struct Pool {
    std::mutex m_Mutex;
    std::condition_variable m_Work;  // an item was queued, or the workers are to stop
    std::condition_variable m_Idle;  // the queue ran dry and no item runs
    std::deque<uint32_t> m_Items;
    std::vector<std::thread> m_Workers;
    int32_t m_Running = 0;
    bool m_Stopping = false;
};

Pool& GetPool()
{
    static Pool* pool = new Pool();  // never destroyed: workers may outlive static destruction
    return *pool;
}

std::atomic<int32_t> s_WorkerCount{-1};  // -1: the default
std::atomic<bool> s_VirtualClockRun{false};

int32_t PoolSize() noexcept
{
    const int32_t chosen = s_WorkerCount.load(std::memory_order_relaxed);
    if (chosen >= 0)
        return chosen;
    // The cores this process may run on: a process held to four cores gets four workers, not one per core of the
    // machine.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof(mask), &mask) == 0 && CPU_COUNT(&mask) > 0)
        cores = std::min(cores == 0 ? ~0u : cores, static_cast<unsigned>(CPU_COUNT(&mask)));
    return static_cast<int32_t>(std::clamp(cores == 0 ? 2u : cores, 2u, 8u));
}

void WorkerLoop();

// Under the pool's mutex.
void StartWorkers(Pool& pool)
{
    for (int32_t i = 0; i < PoolSize(); ++i)
        pool.m_Workers.emplace_back(&WorkerLoop);
}

void RunItem(uint32_t handle)
{
    auto* pair = static_cast<Array<Object*>*>(GCHandleTarget(handle));
    GCHandleFree(handle);
    if (pair == nullptr)
        return;
    try {
        static_cast<WaitCallback*>(pair->Get(0))->Invoke(pair->Get(1));
    } catch (ScriptException& e) {
        LogError("A thread-pool work item raised: %s", DescribeException(e.Get()).c_str());
    } catch (...) {
        LogError("A thread-pool work item raised a native exception");
    }
}

void WorkerLoop()
{
    ThreadScope attached;
    Pool& pool = GetPool();
    std::unique_lock<std::mutex> lock(pool.m_Mutex);
    for (;;) {
        pool.m_Work.wait(lock, [&] { return pool.m_Stopping || !pool.m_Items.empty(); });
        if (pool.m_Items.empty())
            return;  // stopping, and nothing left
        uint32_t handle = pool.m_Items.front();
        pool.m_Items.pop_front();
        ++pool.m_Running;
        lock.unlock();
        RunItem(handle);
        lock.lock();
        if (--pool.m_Running == 0 && pool.m_Items.empty())
            pool.m_Idle.notify_all();
    }
}

}  // namespace

bool ThreadPool::QueueUserWorkItem(WaitCallback* callBack, Object* state)
{
    if (callBack == nullptr)
        ThrowArgumentNull("callBack");
    if (PoolSize() == 0) {
        // No workers: the item runs here and now, its raise logged as a worker's would be.
        auto* pair = Array<Object*>::New(2);
        pair->Set(0, callBack);
        pair->Set(1, state);
        RunItem(GCHandleNew(pair));
        return true;
    }
    auto* pair = Array<Object*>::New(2);
    pair->Set(0, callBack);
    pair->Set(1, state);
    uint32_t handle = GCHandleNew(pair);
    Pool& pool = GetPool();
    std::lock_guard<std::mutex> lock(pool.m_Mutex);
    pool.m_Items.push_back(handle);
    if (pool.m_Workers.empty() && !pool.m_Stopping)
        StartWorkers(pool);
    // While the pool stops, its last workers still run what is queued; anything left goes to new ones.
    pool.m_Work.notify_one();
    return true;
}

void ThreadPool::WaitForIdle() noexcept
{
    Pool& pool = GetPool();
    std::unique_lock<std::mutex> lock(pool.m_Mutex);
    pool.m_Idle.wait(lock, [&] { return pool.m_Items.empty() && pool.m_Running == 0; });
}

void ThreadPool::Shutdown() noexcept
{
    Pool& pool = GetPool();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(pool.m_Mutex);
        pool.m_Stopping = true;
        workers.swap(pool.m_Workers);
    }
    pool.m_Work.notify_all();
    for (std::thread& worker : workers)
        worker.join();  // each runs the queue dry first
    std::lock_guard<std::mutex> lock(pool.m_Mutex);
    pool.m_Stopping = false;
    if (!pool.m_Items.empty())
        StartWorkers(pool);
}

int32_t ThreadPool::WorkerCount() noexcept { return PoolSize(); }

void ThreadPool::SetWorkerCount(int32_t count) noexcept
{
    // The workers of the old count run the queue dry and stop; the next item starts the new count.
    Shutdown();
    s_WorkerCount.store(count < 0 ? -1 : std::min(count, 128), std::memory_order_relaxed);
}

void SetVirtualClockRun(bool virtualClock) noexcept { s_VirtualClockRun.store(virtualClock); }

bool IsVirtualClockRun() noexcept { return s_VirtualClockRun.load(); }

}  // namespace Transil
