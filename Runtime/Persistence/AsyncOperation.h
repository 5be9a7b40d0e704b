#pragma once
// AsyncOperation: the engine's reference-counted handle on work that finishes later (a level or a set of
// objects loaded in the background, the unloading of unused assets). The script layer and coroutines see
// its progress, scene activation and completion callback; whoever holds a reference releases it once.
//
// PreloadManagerOperation: an operation the preload manager queues and runs: its loading-thread part, then
// budgeted integration and the finish on the main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>

class Object;

class AsyncOperation {
public:
    // The waiting behaviour is handed to the completion function only while it still exists; the clean-up
    // function releases the user data either way.
    typedef void (*CompletionFunction)(Object* owner, void* userData);
    typedef void (*CleanupFunction)(void* userData);

    AsyncOperation();  // one reference: the creator's
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;             // 0.0 to 1.0
    virtual int GetPriority() const;                   // 0
    virtual void SetPriority(int priority);            // ignored
    virtual bool GetAllowSceneActivation() const;      // true
    virtual void SetAllowSceneActivation(bool allow);  // ignored

    void Retain();
    // The last reference deletes the operation.
    void Release();
    SInt32 GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    // All four null clears the callback.
    void SetCompletionCallback(CompletionFunction completion, Object* owner, void* userData, CleanupFunction cleanup);
    bool HasCompletionCallback() const { return m_CompletionFunction != nullptr; }
    // Once: the completion function when the owner still exists, then the clean-up function.
    void InvokeCompletionCallback();
    // The clean-up function alone, for operations discarded before they were done.
    void CleanupCompletionCallback();

private:
    std::atomic<SInt32> m_ReferenceCount;
    CompletionFunction m_CompletionFunction;
    CleanupFunction m_CleanupFunction;
    void* m_UserData;
    SInt32 m_OwnerInstanceID;  // 0: none
};

class PreloadManagerOperation : public AsyncOperation {
public:
    enum Status : SInt32 {
        kStatusQueued = 0,
        kStatusLoaded = 1,  // the loading-thread part has finished
        kStatusDone = 2,
    };

    PreloadManagerOperation();
    ~PreloadManagerOperation() override;

    bool IsDone() const override;
    float GetProgress() const override;
    int GetPriority() const override;
    void SetPriority(int priority) override;

    // Loading thread, once, after the manager took the operation from its queue.
    virtual void RunOnLoadingThread() = 0;
    // Main thread, every update while this is the front operation in progress; true: integration complete.
    virtual bool IntegrateWithBudget(int budgetMilliseconds);
    // Main thread, once, after integration completed and the loading-thread part finished.
    virtual void FinishOnMainThread();
    // Main thread, every update; true: the manager completes all work before the frame goes on.
    virtual bool MustFinishNow();
    // Loading thread, right after RunOnLoadingThread; false: the loading thread waits until the main thread
    // has finished this operation.
    virtual bool CanContinueBeforeFinish();

    // Written by the loading thread (loaded) and the main thread (done), read without a lock by both.
    SInt32 GetStatus() const { return m_Status.load(std::memory_order_seq_cst); }
    void SetStatus(SInt32 status) { m_Status.store(status, std::memory_order_seq_cst); }
    // Processor ticks spent in IntegrateWithBudget, summed over frames (main thread).
    UInt64 GetIntegrationTicks() const { return m_IntegrationTicks; }
    void AddIntegrationTicks(UInt64 ticks) { m_IntegrationTicks += ticks; }

private:
    std::atomic<SInt32> m_Status;
    UInt64 m_IntegrationTicks;
    std::atomic<SInt32> m_Priority;  // set on the main thread, read when the loading thread picks

protected:
    // Written by the loading thread while it loads (through the persistent manager's progress record, which
    // takes a plain float); the main thread reads it for display only and decides nothing on it.
    float m_Progress;
};
