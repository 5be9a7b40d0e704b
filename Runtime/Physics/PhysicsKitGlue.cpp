/*
 * Connects the kit's allocation, error, task and completion interfaces to the engine's memory, log
 * and job scheduler. A step goes through CompletionTask: Prepare resets it, the kit submits its
 * tasks to the dispatcher, and Simulate helps to run jobs until the done flag is set. The main and
 * cloth scenes have separate completion tasks, so their states do not mix.
 */
#include "Runtime/Physics/Internal/PhysicsKitGlue.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <thread>

using namespace physicskit;

namespace {
PhysicsKitAllocator s_Allocator;
ErrorStream s_Errors;
PhysicsKitJobDispatcher s_Dispatcher;
CompletionTask s_MainCompletion;
CompletionTask s_ClothCompletion;

// The release comes after the run because it tells the kit that the task has finished.
void RunKitTask(void* data)
{
    PkBaseTask& task = *static_cast<PkBaseTask*>(data);
    task.run();
    task.release();
}
}  // namespace

void* PhysicsKitAllocator::allocate(size_t size, const char* typeName, const char* fileName, int line)
{
    if (replacement != nullptr)
        return replacement->allocate(size, typeName, fileName, line);
    return MallocWithLabel(size, 16, kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::deallocate(void* pointer)
{
    if (replacement != nullptr)
        replacement->deallocate(pointer);
    else
        FreeWithLabel(pointer, kMemPhysics);
}

void ErrorStream::reportError(PkErrorCode code, const char* message, const char* file, int line)
{
    if (code == eDEBUG_WARNING || code == ePERF_WARNING)
        return;
    if (code == eDEBUG_INFO)
        LogMessage(message, 0, "", __LINE__, kLogModeLog);
    else
        LogMessage(message, 0, file, line, kLogModeError);
}

void PhysicsKitJobDispatcher::submitTask(PkBaseTask& task)
{
    // Without a scheduler the task runs inline, so it is finished when submitTask returns.
    if (GetJobScheduler() == nullptr) {
        RunKitTask(&task);
        return;
    }
    JobGroupRef ref;
    ScheduleJob(ref, &RunKitTask, &task, kJobFlagKick);
    // Nothing waits on the job group; the kit follows completion through its own task references.
    ref.Clear();
}

uint32_t PhysicsKitJobDispatcher::getWorkerCount() const
{
    return GetJobScheduler() != nullptr ? uint32_t(GetJobScheduler()->GetWorkerCount()) : 0;
}

void CompletionTask::Prepare(PkScene& owner)
{
    m_TaskManager = owner.getTaskManager();
    m_Continuation = nullptr;
    // This one reference belongs to Simulate, which gives it up after the kit has accepted the
    // step.
    m_RefCount = 1;
    done.store(false, std::memory_order_relaxed);
    scene = &owner;
}

bool CompletionTask::Simulate(PkScene& owner, float dt)
{
    Prepare(owner);
    if (!owner.simulate(dt, this))
        return false;
    removeReference();
    JobScheduler* scheduler = GetJobScheduler();
    // The waiting thread runs queued jobs itself and yields when it finds none.
    while (!done.load(std::memory_order_acquire)) {
        if (scheduler == nullptr || !scheduler->HelpRunJobs())
            std::this_thread::yield();
    }
    return true;
}

PhysicsKitAllocator& GetPhysicsKitAllocator() { return s_Allocator; }
ErrorStream& GetPhysicsErrorStream() { return s_Errors; }
PhysicsKitJobDispatcher& GetPhysicsJobDispatcher() { return s_Dispatcher; }
CompletionTask& GetMainCompletionTask() { return s_MainCompletion; }
CompletionTask& GetClothCompletionTask() { return s_ClothCompletion; }
