#pragma once
// The GI kit's update manager as the engine makes it: its worker threads ("GIKitWorker", each woken by a
// semaphore and reporting back on another), its systems (AtlasedSystem, whose outputs are bound and committed on
// the main thread only), and the worker count taken from the lightmap settings' CPU usage.
#include "Platform/GIKit/GIKitUpdateManager.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/Thread.h"

#include <atomic>
#include <cstdint>

struct GIWorkerRecord {
    Thread thread;
    gikit::WorkerTask* task = nullptr;
    Semaphore startSignal;
    Semaphore doneSignal;
};

class HLRTThreadGroup : public gikit::IThreadGroup {
public:
    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;
    HLRTThreadGroup(const HLRTThreadGroup&) = delete;
    HLRTThreadGroup& operator=(const HLRTThreadGroup&) = delete;

    void Release() override;
    // Stops any running threads, then starts threadCount workers ("Setting up %d worker threads for GIKit.").
    void StartThreads() override;
    // Asks every worker to quit, wakes it, joins it and frees it; nothing when none runs.
    void StopThreads() override;
    int32_t GetThreadCount() const override { return m_ThreadCount; }
    // Hands tasks[i] to worker i and waits until every worker is done; at once without workers.
    void Execute(gikit::WorkerTask* tasks) override;

    size_t GetRunningThreadCount() const { return m_Workers.size(); }

private:
    static void* WorkerProcedure(void* record);

    int32_t m_ThreadCount;
    dynamic_array<GIWorkerRecord*> m_Workers;
};

class GIOutputProvider;

class HLRTManager : public gikit::MultithreadCpuUpdateManager {
public:
    HLRTManager(const gikit::UpdateManagerProperties& properties, void* reserved, GIOutputProvider* outputs)
        : gikit::MultithreadCpuUpdateManager(properties, reserved), m_Outputs(outputs)
    {
    }

protected:
    // Every system is an AtlasedSystem writing through outputs.
    gikit::CpuSystem* CreateSystem(const gikit::RadSystemCore& core) override;

private:
    GIOutputProvider* m_Outputs;
};

// cpuUsage percent of the processors (truncated, at most processorCount), at least 1.
int32_t ComputeWorkerThreadCount(int32_t processorCount, int32_t cpuUsage);
// The same with the lightmap settings' m_RuntimeCPUUsage (25 without lightmap settings).
int32_t ComputeWorkerThreadCount(int32_t processorCount);
// A new update manager on a new thread group of threadCount workers, with the texture allocator; its systems write
// through outputs (null: into pixels of their own).
HLRTManager* CreateHLRTManager(int32_t threadCount, gikit::IGpuTextureAllocator* textureAllocator,
                               GIOutputProvider* outputs = nullptr);
