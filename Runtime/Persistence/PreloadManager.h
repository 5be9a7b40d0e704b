#pragma once
// The preload manager: every queued asynchronous load runs through it. One background thread,
// "VexilPreload", does the slow part of each operation (reading files, creating objects); the main thread,
// once a frame, integrates what was loaded within a time budget and then finishes the operation. Operations
// are taken highest priority first; the main thread works on the oldest taken one and finishes at most one
// per step, so a level that may not activate yet holds back every later operation.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Foundation/Thread.h"

#include <atomic>
#include <cstdint>

class PreloadManagerOperation;

namespace RuntimeApi {
struct Domain;
}

class PreloadManager {
public:
    // Main-thread budget per step, by the loading thread's priority 0 to 4 (other priorities: 4 ms).
    static constexpr int kBudgetMilliseconds[5] = {2, 4, 10, 4, 50};
    static constexpr int kLoadingThreadPriority = 1;

    // The one manager, made on first use; its thread starts with the first step that finds work.
    static PreloadManager& Instance();
    // Stop when the manager exists, else nothing.
    static void StopInstance();
    // Stops and frees the manager when it exists.
    static void DestroyInstance();

    PreloadManager();
    ~PreloadManager();  // Stop first
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference owned by the manager until the operation is finished (or discarded at stop).
    void AddToQueue(PreloadManagerOperation* operation);
    // The per-frame entry: blocks until everything is complete when any operation must finish now.
    void Update();
    // One main-thread step; with stopping the thread is not restarted and scene activation is ignored.
    void UpdateStep(bool stopping);
    // Blocks until both queues are empty, integrating with the largest budget meanwhile.
    void CompleteAll();
    // The loads as a run on a virtual clock sees them, whatever the loading thread's speed and the integration's
    // time budget. Before a frame (finish false): waits until every queued load has had its loading part done
    // (a held-back scene has reached its 0.9). After it (finish true): the same, then, unless a scene is held
    // back, every load is finished. Two runs of the same input then load in the same frames.
    void SettleForFrame(bool finish);
    // With frame-locked loading each Update settles before and after its step, as above (a headless run on the
    // virtual clock).
    static void SetFrameLockedLoading(bool locked);
    static bool IsFrameLockedLoading();
    bool IsLoadingOrQueued();
    // Finishes what the thread took, joins it, and discards the rest (only their clean-up callbacks run).
    void Stop();

    static int GetBudgetForPriority(int priority);
    Thread& GetLoadingThread() { return m_Thread; }
    size_t GetLoadQueueSize();
    size_t GetInProgressQueueSize();
    // The queued operation at the index, in queueing order (null past the end).
    PreloadManagerOperation* GetQueuedOperation(size_t index);
    // The operation the loading thread took at the index, in the order taken (null past the end).
    PreloadManagerOperation* GetInProgressOperation(size_t index);

    // How CompleteAll and Stop have waited so far: woken by the loading thread, or by sleeping a fixed time
    // (only while nothing the loading thread does can end the wait, e.g. a level that may not activate yet).
    struct WaitCounts {
        uint64_t signalled = 0;
        uint64_t slept = 0;
    };
    WaitCounts GetWaitCounts() const;

private:
    // What a step leaves for the main thread to do next.
    enum StepResult {
        kStepMoreWork,            // an operation was finished or its integration ran out of budget: step again
        kStepNeedsLoadingThread,  // nothing to do until the loading thread finishes an operation or leaves
        kStepBlocked,             // waiting on something else (scene activation, the procedural materials)
    };
    static void* Run(void* userData);
    StepResult Step(bool stopping);
    // Waits for the loading thread's next progress signal, or sleeps the poll interval when it cannot come.
    void WaitAfterStep(StepResult result, double pollSeconds);
    void ProcessSingleOperation();
    PreloadManagerOperation* TakeNextOperation();
    void StartThreadIfNeeded(bool stopping);

    Thread m_Thread;
    Semaphore m_WorkSemaphore;    // once per queued operation and once when stopping
    Semaphore m_FinishSemaphore;  // an operation that may not continue before its finish was finished
    // Signalled by the loading thread when an operation's loading part is done, when it finds nothing queued
    // and when it leaves; the main thread sleeps on it in CompleteAll and Stop.
    Semaphore m_ProgressSemaphore;
    std::atomic<bool> m_ThreadLooping{false};  // started and not yet past its last progress signal
    std::atomic<uint64_t> m_SignalledWaits{0};
    std::atomic<uint64_t> m_SleptWaits{0};
    Mutex m_QueueMutex;                                         // both queues
    dynamic_array<PreloadManagerOperation*> m_LoadQueue;        // not taken yet, in queueing order
    dynamic_array<PreloadManagerOperation*> m_InProgressQueue;  // taken, in the order taken
    std::atomic<RuntimeApi::Domain*> m_ScriptDomain;            // for the thread to attach to
};
