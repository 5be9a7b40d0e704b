#pragma once
// The engine's side of the kit's host callbacks: kit memory on the physics memory label, kit messages to the
// log, kit tasks as engine jobs, and the completion task the main thread waits on while it helps run jobs.
// Process-wide objects; allocate, deallocate, reportError and submitTask may be called from any thread.
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <atomic>

class PhysicsKitAllocator : public physicskit::PkAllocatorCallback {
public:
    void* allocate(size_t size, const char* typeName, const char* fileName, int line) override;
    void deallocate(void* pointer) override;

    // Tests: every block comes from and goes back to this one instead of the engine's heap (null: the heap).
    // Set it only while the kit holds no block: before the physics module starts, cleared after it stops.
    physicskit::PkAllocatorCallback* replacement = nullptr;
};

class ErrorStream : public physicskit::PkErrorCallback {
public:
    // Debug and performance warnings are dropped; debug info is a plain log line; the rest are errors with
    // the kit's file and line.
    void reportError(physicskit::PkErrorCode code, const char* message, const char* file, int line) override;
};

class PhysicsKitJobDispatcher : public physicskit::PkCpuDispatcher {
public:
    // One engine job that runs the task, then releases it; nothing waits on the job's group.
    void submitTask(physicskit::PkBaseTask& task) override;
    uint32_t getWorkerCount() const override;
};

class CompletionTask : public physicskit::PkLightCpuTask {
public:
    void run() override {}
    // Done is published last, once the base release has cleared the continuation: the main thread prepares the
    // task for its next step as soon as it sees it done, and must find the worker finished with it.
    void release() override
    {
        physicskit::PkLightCpuTask::release();
        done.store(true, std::memory_order_release);
    }
    const char* getName() const override { return "Completion Task"; }
    // For the next use: the scene's task manager, no continuation, one reference, not done.
    void Prepare(physicskit::PkScene& owner);
    // One step of the scene by dt with this task as its completion; the main thread helps the job scheduler (or
    // yields) until the step is done. False when the scene refused the step.
    bool Simulate(physicskit::PkScene& owner, float dt);

    std::atomic<bool> done{false};
    physicskit::PkScene* scene = nullptr;
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
ErrorStream& GetPhysicsErrorStream();
PhysicsKitJobDispatcher& GetPhysicsJobDispatcher();
CompletionTask& GetMainCompletionTask();
// The cloth scene's, at the end of the frame.
CompletionTask& GetClothCompletionTask();
