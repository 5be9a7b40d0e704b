/*
 * Keeps a file-wide list of particle systems and drives their update in two halves. The begin step
 * drops inactive systems, pre-updates the rest, shares out the world-collision budget and hands
 * one job per system to the scheduler. It waits for the colliding systems before returning, while
 * the others may run on until a sync. The end step syncs, sends collision messages, then retires
 * systems that have run dry. The list, job groups and pending flag are shared by the free
 * functions and the module object, so begin must come before the sync that collects its work.
 */
#include "Runtime/Particles/ParticlesModule.h"

#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/StoreIfChanged.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerParticleHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

namespace {

// Unordered. Each entry's m_ActiveListIndex holds its position here, and -1 means not listed;
// adding and removing must keep the two in step.
dynamic_array<ParticleSystem*> s_ActiveList(kMemDynamicArray);
JobGroupRef s_CollisionGroup;
JobGroupRef s_MainGroup;
bool s_JobsPending = false;
ParticlesModule* s_Module = nullptr;

// Up to this many jobs of a group live on the stack (under 2000 bytes).
constexpr int kStackJobs = 124;

// With no time manager the result is 0, which falls below the 0.0001 threshold, so the begin step
// treats the frame as a paused one.
float FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

bool IsActiveSystem(ParticleSystem& system)
{
    // A system without a game object counts as inactive, so the begin step drops it from the list
    // too.
    Vexil::GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Active, colliding with the world, and on its frame.
bool UsesWorldCollisionNow(ParticleSystem& system)
{
    const CollisionModule& collision = system.GetCollisionModule();
    return IsActiveSystem(system) && collision.GetEnabled() && collision.UsesWorld() &&
           system.m_CollisionFrameSkipCountdown == 0;
}

// The budget and delta time are read from the system itself, so the begin step must have stored
// both before the job is scheduled.
void UpdateSystemJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    system.UpdateJob(false, false, system.m_CollisionBudget, system.m_JobDeltaTime);
}

void ScheduleJobs(JobGroupRef& ref, dynamic_array<JobFunctionAndData>& heap, JobFunctionAndData* stack, int count,
                  int32_t flags)
{
    if (count == 0)
        return;
    JobFunctionAndData* jobs = count <= kStackJobs ? stack : heap.data();
    // Without a scheduler (a program or test that made none) the jobs run here, in list order.
    if (GetJobScheduler() == nullptr) {
        for (int i = 0; i < count; ++i)
            jobs[i].function(jobs[i].userData);
        return;
    }
    ScheduleJobGroup(ref, jobs, count, flags);
}

class ParticlesModuleImplementation final : public ParticlesModule {};

void NoRegistration() {}

void FinishPendingUpdates() { SyncParticleJobs(); }

}  // namespace

void ParticlesModule::SyncJobs()
{
    // Makes repeated syncs cheap: once one has finished the frame's work, the sync in the end step
    // returns here.
    if (!s_JobsPending)
        return;
    // Only the main group is waited for, because the begin step has already waited for the
    // collision group.
    WaitForJobGroup(s_MainGroup);
    if (FrameDeltaTime() < 0.0001f)
        return;
    // A finish step may remove systems from the list (a cleared, stopped one): walk by index.
    for (size_t i = 0; i < s_ActiveList.size(); ++i)
        s_ActiveList[i]->FinishUpdate();
    s_JobsPending = false;
}

void SyncParticleJobs()
{
    if (s_Module != nullptr) {
        s_Module->SyncJobs();
        return;
    }
    // The state is at file scope rather than in the object, so a temporary one reaches the same
    // list and groups.
    ParticlesModuleImplementation direct;
    direct.SyncJobs();
}

void AddToActiveList(ParticleSystem& system)
{
    // Adding a listed system again does nothing; a second entry would give it two jobs in one
    // frame.
    if (system.m_ActiveListIndex >= 0)
        return;
    if (s_ActiveList.capacity() == 0)
        s_ActiveList.reserve(32);
    system.m_ActiveListIndex = static_cast<int32_t>(s_ActiveList.size());
    s_ActiveList.push_back(&system);
}

// Constant time, at the price of order: removing A from A, B, C moves C to index 0 and leaves C,
// B. Code that removes while walking must therefore look at the same index again.
void RemoveFromActiveList(ParticleSystem& system)
{
    const int32_t index = system.m_ActiveListIndex;
    if (index < 0)
        return;
    system.m_ActiveListIndex = -1;
    ParticleSystem* last = s_ActiveList[s_ActiveList.size() - 1];
    s_ActiveList.pop_back();
    // When the removed system is itself the last entry, the pop is enough; going on would write
    // its old index over the -1 just stored.
    if (last != &system) {
        s_ActiveList[size_t(index)] = last;
        last->m_ActiveListIndex = index;
    }
}

size_t GetActiveParticleSystemCount() { return s_ActiveList.size(); }
// The index is not checked and must be below the count. It stays valid only until the next
// removal.
ParticleSystem* GetActiveParticleSystem(size_t index) { return s_ActiveList[index]; }

void ParticlesBeginUpdate()
{
    const float dt = FrameDeltaTime();
    if (dt < 0.0001f) {
        // Nothing moves on, but a local-space system is drawn through the matrix it last took: one moved while
        // the time stands nearly still must still draw where its object now is.
        for (ParticleSystem* system : s_ActiveList)
            if (IsActiveSystem(*system))
                system->RefreshTransform();
        return;
    }
    for (size_t i = 0; i < s_ActiveList.size();) {
        ParticleSystem& system = *s_ActiveList[i];
        if (IsActiveSystem(system)) {
            StoreIfChanged(system.GetState().updatingThisFrame, true);
            system.PreUpdate(false, dt);
            ++i;
        } else {
            RemoveFromActiveList(system);  // the last entry moved here is visited next
        }
    }
    s_JobsPending = true;
    // Without quality settings the pool is 0, so systems that share it get no collision budget;
    // those of collision quality 0 don't draw on it and are unaffected.
    QualitySettings* quality = GetQualitySettingsPtr();
    const int64_t pool = quality != nullptr && !quality->GetQualitySettings().empty()
                             ? int64_t(quality->GetCurrent().particleRaycastBudget)
                             : 0;
    // Must follow the dropping of inactive systems and precede scheduling, since the jobs read the
    // budgets written here.
    DistributeCollisionBudget(s_ActiveList.data(), s_ActiveList.size(), pool);

    const size_t count = s_ActiveList.size();
    JobFunctionAndData collisionStack[kStackJobs];
    JobFunctionAndData mainStack[kStackJobs];
    dynamic_array<JobFunctionAndData> collisionHeap(kMemTempAlloc);
    dynamic_array<JobFunctionAndData> mainHeap(kMemTempAlloc);
    if (count > size_t(kStackJobs)) {
        collisionHeap.reserve(count);
        mainHeap.reserve(count);
    }
    int collisionCount = 0, mainCount = 0;
    for (ParticleSystem* system : s_ActiveList) {
        StoreIfChanged(system->m_JobDeltaTime, dt);
        const JobFunctionAndData job{&UpdateSystemJob, system};
        // Grouping goes by the enabled flag alone, so a system whose budget is 0 on a skipped
        // frame still lands in the collision group.
        if (system->GetCollisionModule().GetEnabled()) {
            if (count > size_t(kStackJobs))
                collisionHeap.push_back(job);
            else
                collisionStack[collisionCount] = job;
            ++collisionCount;
        } else {
            if (count > size_t(kStackJobs))
                mainHeap.push_back(job);
            else
                mainStack[mainCount] = job;
            ++mainCount;
        }
    }
    ScheduleJobs(s_CollisionGroup, collisionHeap, collisionStack, collisionCount, kJobFlagKick);
    ScheduleJobs(s_MainGroup, mainHeap, mainStack, mainCount, 0);
    // From here on only systems with collision disabled can still have jobs running.
    if (!s_CollisionGroup.IsEmpty())
        WaitForJobGroup(s_CollisionGroup);
}

void ParticlesEndUpdate()
{
    // Particle counts and collision events are read below, so the jobs that write them must be
    // finished first.
    SyncParticleJobs();
    for (size_t i = 0; i < s_ActiveList.size(); ++i) {
        ParticleSystem& system = *s_ActiveList[i];
        if (!IsActiveSystem(system) || !system.GetCollisionModule().collisionMessages)
            continue;
        system.GetMainParticles().collisionEvents.Swap();
        // A handler may change the list: each system is looked at by its index once.
        DispatchParticleCollisionEvents(system);
    }
    // Runs after the messages, so a system's last collisions are still delivered before it leaves.
    // A system with no particles stays listed as long as it may still emit. After a removal the
    // index stands still, because another entry may have moved into the gap.
    for (size_t i = 0; i < s_ActiveList.size();) {
        ParticleSystem& system = *s_ActiveList[i];
        ParticlePlaybackState& state = system.GetState();
        if (system.GetParticleCount() == 0 && state.playing && state.stopEmitting) {
            state.playing = false;
            RemoveFromActiveList(system);
        } else {
            ++i;
        }
    }
}

// Runs both halves back to back, so no particle jobs are left running from it when it returns.
void ParticlesLevelChangeUpdate()
{
    ParticlesBeginUpdate();
    ParticlesEndUpdate();
}

void ParticlesModuleInitialize()
{
    if (s_Module == nullptr)
        s_Module = VexilNew<ParticlesModuleImplementation>(kMemParticles);
    SetParticlesModule(s_Module);
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackParticlesBegin] = &ParticlesBeginUpdate;
    table.slots[kFrameCallbackParticlesFinish] = &ParticlesEndUpdate;
    GetGlobalCallbacks().levelLoadingCompleted.Register(&ParticlesLevelChangeUpdate);
    SetPlayerParticleHooks({.finishPendingParticleUpdates = &FinishPendingUpdates});
}

void ParticlesModuleCleanup()
{
    // Comes first, while the module is still installed, so that no job is running when the
    // callbacks and the object go.
    SyncParticleJobs();
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackParticlesBegin] = nullptr;
    table.slots[kFrameCallbackParticlesFinish] = nullptr;
    GetGlobalCallbacks().levelLoadingCompleted.Unregister(&ParticlesLevelChangeUpdate);
    SetParticlesModule(nullptr);
    if (s_Module != nullptr)
        VexilDelete(s_Module, kMemParticles);
    // Sends later SyncParticleJobs calls down the direct path instead of through a deleted object,
    // and lets a new initialise create a fresh one.
    s_Module = nullptr;
}

// Gives each system that collides with the world this frame a budget of at most its particle
// count. Quality 0 gets its full count outside the pool. The rest take an even share first, then
// leftovers go in list order: a pool of 100 over 10, 80 and 50 particles gives a share of 33, so
// 10, 33 and 33, and the remaining 24 go to the second, ending at 10, 57 and 33.
void DistributeCollisionBudget(ParticleSystem* const* systems, size_t count, int64_t pool)
{
    size_t sharers = 0;
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem& system = *systems[i];
        const CollisionModule& collision = system.GetCollisionModule();
        if (collision.quality != system.m_LastCollisionQuality) {
            system.m_LastCollisionQuality = collision.quality;
            // At quality 2 the countdown starts at 4 and drops once per call, so the system
            // collides on the fifth frame and every fifth after it. Other qualities have an
            // interval of 0 and collide every frame.
            system.m_CollisionFrameSkipInterval = system.m_CollisionFrameSkipCountdown = collision.quality == 2 ? 4 : 0;
        }
        // Clears last frame's budget, so a system that skips this frame keeps 0.
        StoreIfChanged(system.m_CollisionBudget, 0);
        if (!UsesWorldCollisionNow(system))
            continue;
        if (collision.quality == 0)
            system.m_CollisionBudget = int32_t(std::min<size_t>(system.GetParticleCount(), INT32_MAX));
        else
            ++sharers;
    }
    // Also guards the division below against zero sharers.
    if (sharers > 0) {
        const int64_t share = std::max<int64_t>(pool / int64_t(sharers), 0);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < count; ++i) {
                ParticleSystem& system = *systems[i];
                if (!UsesWorldCollisionNow(system) || system.GetCollisionModule().quality == 0)
                    continue;
                const int64_t particles = int64_t(system.GetParticleCount());
                const int64_t take =
                    pass == 0 ? std::min(share, particles) : std::min(particles - system.m_CollisionBudget, pool);
                system.m_CollisionBudget += int32_t(std::max<int64_t>(take, 0));
                pool = std::max<int64_t>(pool - take, 0);
            }
        }
    }
    // Kept apart from the loops above because they test the countdown through
    // UsesWorldCollisionNow; changing it earlier would alter which systems take part between
    // passes.
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem& system = *systems[i];
        if (system.m_CollisionFrameSkipCountdown > 0)
            --system.m_CollisionFrameSkipCountdown;
        else
            StoreIfChanged(system.m_CollisionFrameSkipCountdown, system.m_CollisionFrameSkipInterval);
    }
}

void RegisterParticleClassLifecycles()
{
    SetClassLifecycleCallbacks(ParticleSystem::GetClassIDStatic(), &ParticleSystem::RegisterClass,
                               &ParticleSystem::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(ParticleSystemRenderer::GetClassIDStatic(), &ParticleSystemRenderer::RegisterClass,
                               nullptr, nullptr, nullptr);
    RegisterLegacyParticleClassLifecycles();
}

void RegisterParticlesModule()
{
    RegisterParticleClassLifecycles();
    // Both modules pass an empty first callback, as their classes are registered directly by the
    // call above.
    RegisterModule(&NoRegistration, &ParticlesModuleInitialize, &ParticlesModuleCleanup);
    RegisterModule(&NoRegistration, &LegacyParticlesModuleInitialize, &LegacyParticlesModuleCleanup);
}
