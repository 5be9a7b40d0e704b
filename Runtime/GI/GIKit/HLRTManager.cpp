/*
 * Runs the kit's work on a fixed set of threads and builds the update manager that uses them. Each
 * worker sleeps on its start signal, steps through the task in its record, then raises its done
 * signal. Execute hands out one task per running worker and blocks until all have answered, so the
 * records change hands only through the two signals. The worker count is derived from processors
 * and a CPU percentage.
 */
#include "Runtime/GI/GIKit/HLRTManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GI/GIKit/AtlasedSystem.h"
#include "Runtime/Lighting/LightmapSettings.h"

#include <algorithm>

namespace HLRTManagerDetail {

// Between the lowest priority and a thread's default one.
const int kWorkerPriority = 1;

}  // namespace HLRTManagerDetail

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount) : m_ThreadCount(threadCount), m_Workers(kMemGI) {}

HLRTThreadGroup::~HLRTThreadGroup() { StopThreads(); }

void HLRTThreadGroup::Release() { delete this; }

void HLRTThreadGroup::StartThreads()
{
    StopThreads();
    // Logged (not only printed): the application's log callback and the tests see it.
    VEXIL_LOG(FormatString("Setting up %d worker threads for GIKit.\n", m_ThreadCount).c_str());
    for (int32_t i = 0; i < m_ThreadCount; ++i) {
        GIWorkerRecord* record = new GIWorkerRecord();
        record->startSignal.Reset();
        record->thread.SetName("GIKitWorker");
        // A failed start adds no record, so the list stays dense: with one of three failed, tasks
        // 0 and 1 run and task 2 is left.
        if (!record->thread.Run(&HLRTThreadGroup::WorkerProcedure, record)) {
            delete record;
            continue;
        }
        m_Workers.push_back(record);
    }
}

void HLRTThreadGroup::StopThreads()
{
    for (GIWorkerRecord* record : m_Workers) {
        // Quit is set before the wake. In the other order a worker could wake, see no quit, and
        // sleep again while WaitForExit blocks forever.
        record->thread.SignalQuit();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        record->startSignal.Signal();
        record->thread.WaitForExit();
        delete record;
    }
    m_Workers.clear();
}

void HLRTThreadGroup::Execute(gikit::WorkerTask* tasks)
{
    // A worker that could not be started leaves its task undone; the kit finishes what is left itself.
    for (size_t i = 0; i < m_Workers.size(); ++i) {
        m_Workers[i]->task = &tasks[i];
        // The task is stored and the done signal cleared before the wake; clearing it later could
        // erase a fast worker's answer and hang the wait below.
        m_Workers[i]->doneSignal.Reset();
        m_Workers[i]->startSignal.Signal();
    }
    for (GIWorkerRecord* record : m_Workers)
        record->doneSignal.WaitForSignal();
}

void* HLRTThreadGroup::WorkerProcedure(void* data)
{
    GIWorkerRecord& record = *static_cast<GIWorkerRecord*>(data);
    record.thread.SetPriority(HLRTManagerDetail::kWorkerPriority);
    ConsolePrintf("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(CurrentThreadID()),
                  HLRTManagerDetail::kWorkerPriority);
    while (!record.thread.IsQuitSignaled()) {
        record.startSignal.WaitForSignal();
        if (record.thread.IsQuitSignaled())
            break;
        if (gikit::WorkerTask* task = record.task) {
            // Steps repeat while the kit returns 1. The stop flag is read only between steps, so a
            // step under way is finished.
            while (gikit::RunWorkerStep(task->worker, task->threadIndex) == 1) {
                if (task->stop && task->stop->load(std::memory_order_acquire))
                    break;
            }
        }
        record.task = nullptr;
        // Cleared before reporting done, because the caller may signal the next start right after
        // that and a late reset would lose it.
        record.startSignal.Reset();
        record.doneSignal.Signal();
    }
    return nullptr;
}

gikit::CpuSystem* HLRTManager::CreateSystem(const gikit::RadSystemCore& core)
{
    return new AtlasedSystem(core, m_Outputs);
}

int32_t ComputeWorkerThreadCount(int32_t processorCount, int32_t cpuUsage)
{
    const float fraction = std::min(1.0f, std::max(0.0f, float(cpuUsage) / 100.0f));
    // 8 processors at 25 percent give 2 workers; 7 give 1.75, cut to 1.
    int32_t count = std::min(processorCount, int32_t(float(processorCount) * fraction));
    // Two processors at 25 percent truncate to 0, which is raised to 1 here.
    return count < 2 ? 1 : count;
}

int32_t ComputeWorkerThreadCount(int32_t processorCount)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return ComputeWorkerThreadCount(processorCount, settings ? settings->GetRuntimeCPUUsage() : 25);
}

HLRTManager* CreateHLRTManager(int32_t threadCount, gikit::IGpuTextureAllocator* textureAllocator,
                               GIOutputProvider* outputs)
{
    gikit::UpdateManagerProperties properties;
    properties.textureAllocator = textureAllocator;
    properties.threadGroup = new HLRTThreadGroup(threadCount);
    return new HLRTManager(properties, nullptr, outputs);
}
