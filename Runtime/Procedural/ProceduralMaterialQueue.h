#pragma once
// The one queue that schedules the generation of procedural outputs on a worker thread and hands the finished
// pixels to the output textures on the main thread. The engine creates none: GetProceduralMaterialQueue answers
// null until whoever owns a generation worker installs one with SetProceduralMaterialQueue, and every caller
// skips its step meanwhile. Every operation runs on the main thread except the worker's half at the end, the
// generation counter's increment (the loading thread) and the idle test during loads.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/ProceduralTypes.h"

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <vector>

class ProceduralMaterial;

// One material's generation: the input values to apply first (by name) and, once the worker ran it, the pixels
// of each output. A job made by a posted input change or a submission has no outputs yet.
struct ProceduralGenerationJob {
    ProceduralMaterial* material = nullptr;
    std::map<std::string, TextureKitValue> inputValues;
    std::map<ProceduralTexture*, ProceduralOutputImage> outputs;  // pixels allocated with kMemTexture
};

// Progress of a wait during loading: out (when set) receives done x scale / total, or 1 while total is 0.
struct ProceduralLoadProgress {
    float* out = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

class ProceduralMaterialQueue {
public:
    ProceduralMaterialQueue();
    // Frees every job still held; no worker may run any more.
    ~ProceduralMaterialQueue();
    ProceduralMaterialQueue(const ProceduralMaterialQueue&) = delete;
    ProceduralMaterialQueue& operator=(const ProceduralMaterialQueue&) = delete;

    // The loading pass materials belong to: read at their construction, moved on by the loading thread when a
    // level or asset load starts its work.
    SInt32 GetGeneration() const { return m_Generation.load(std::memory_order_relaxed); }
    void IncrementGeneration() { m_Generation.fetch_add(1, std::memory_order_relaxed); }

    // The per-frame step: wakes the worker when there is work, drops input changes nobody submitted, feeds the
    // animated materials their time (not while waiting or flushing), integrates at most 41 finished jobs and,
    // with flush, drops the submitted jobs not started yet.
    void Update(bool flush);
    // True when no material of the current generation is pending, waiting, submitted, generating or finished.
    bool IsIdle();
    // Polls every millisecond until idle, running Update on the main thread.
    void WaitUntilIdle(ProceduralLoadProgress* progress = nullptr);

    // An input change: applied at once to a material without linked data (or one waiting to be linked), else
    // kept in its submitted or waiting job, else in a new waiting job.
    void PostInputValue(ProceduralMaterial& material, const std::string& name, const TextureKitValue& value);
    // A regeneration request: a linked material gets one submitted job (its waiting job when it has one), an
    // unlinked one is queued for linking.
    void Submit(ProceduralMaterial& material);
    // Applies the material's waiting values (in name order) and puts it on the pending list once.
    void QueueForLinking(ProceduralMaterial& material);
    void RegisterAnimated(ProceduralMaterial& material);
    // Forgets the material everywhere, waiting while the worker generates from its linked data; once only.
    void RemoveMaterial(ProceduralMaterial& material);
    // The same for the texture's material, when it has one.
    void RemoveTexture(ProceduralTexture& texture);

    // ---- The worker's half ----
    // Takes the first material to link and makes it the current material; null when none is pending.
    ProceduralMaterial* BeginLinking();
    // The material being linked; null once it was removed meanwhile.
    ProceduralMaterial* GetCurrentMaterial();
    void EndLinking();
    // Takes the first submitted job and makes it the current job; null when none.
    ProceduralGenerationJob* BeginJob();
    // Moves the current job, its outputs filled, to the finished list.
    void FinishJob();
    // Clears the wake flag and waits for the next wake-up.
    void WaitForWork();
    // Wakes the worker unless a wake-up is outstanding already.
    void WakeWorker();

    // For tests and diagnostics: list lengths.
    size_t GetPendingCount();
    size_t GetWaitingCount();
    size_t GetSubmittedCount();
    size_t GetFinishedCount();
    size_t GetAnimatedCount();

private:
    static void DestroyJob(ProceduralGenerationJob* job);
    bool HasWork();

    std::atomic<SInt32> m_Generation{0};
    std::list<ProceduralGenerationJob*> m_WaitingJobs;
    std::list<ProceduralGenerationJob*> m_WorkerJobs;
    std::list<ProceduralGenerationJob*> m_FinishedJobs;
    std::vector<ProceduralMaterial*> m_Pending;
    ProceduralGenerationJob* m_CurrentJob = nullptr;
    ProceduralMaterial* m_CurrentMaterial = nullptr;
    std::vector<ProceduralMaterial*> m_Animated;
    Mutex m_WaitingLock;
    Mutex m_WorkerLock;
    Mutex m_FinishedLock;
    Mutex m_PendingLock;
    Mutex m_CurrentLock;
    Mutex m_CurrentMaterialLock;
    Mutex m_AnimatedLock;
    Mutex m_RemovalLock;  // taken by removal between the animated and the pending lock
    std::atomic<bool> m_Waiting{false};
    Semaphore m_Wake;
    std::atomic<SInt32> m_WakeFlag{0};
};

ProceduralMaterialQueue* GetProceduralMaterialQueue();
// Installs the queue (null: none again). Main thread, while no material is alive.
void SetProceduralMaterialQueue(ProceduralMaterialQueue* queue);
