/*
 * Carries procedural materials from a request to uploaded pixels, across the main thread and a
 * worker. A material without linked data goes on the pending list, from which the worker takes it
 * for linking. A linked one is served by a job that moves from waiting to submitted, current and
 * finished, until Update uploads its images and destroys it. Jobs are raw pointers owned by
 * whichever list or slot holds them, while materials are only pointed to and have to be removed
 * before they die. Lists have locks of their own, mostly held one at a time; where two are nested,
 * the order matters.
 */
#include "Runtime/Procedural/ProceduralMaterialQueue.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Procedural/ProceduralMaterial.h"

#include <algorithm>

namespace {

// Not owned: installing another queue or null deletes nothing.
ProceduralMaterialQueue* s_Queue = nullptr;

// The pause between two looks, both when waiting for idle and when a removal waits for the worker.
constexpr double kPollSeconds = 0.001;
// Tested after each job and then lowered, so one more job than this gets through: after the 40th
// the test still sees 1, after the 41st it sees 0 and stops.
constexpr int kIntegrationBudget = 40;

// The caller holds the list's lock and keeps it while using the result, since the job may be taken
// or destroyed once the lock is free.
template <class List>
ProceduralGenerationJob* FindJobOf(List& jobs, const ProceduralMaterial& material)
{
    for (ProceduralGenerationJob* job : jobs)
        if (job->material == &material)
            return job;
    return nullptr;
}

// The size may be out of date as soon as it is returned.
template <class Container>
size_t LockedSize(Mutex& lock, const Container& container)
{
    AutoLock hold(lock);
    return container.size();
}

// Whether an entry of the container, looked at under its lock, answers to the predicate.
template <class Container, class Predicate>
bool AnyLocked(Mutex& lock, const Container& container, Predicate predicate)
{
    AutoLock hold(lock);
    return std::any_of(container.begin(), container.end(), predicate);
}

}  // namespace

ProceduralMaterialQueue* GetProceduralMaterialQueue() { return s_Queue; }
void SetProceduralMaterialQueue(ProceduralMaterialQueue* queue) { s_Queue = queue; }

ProceduralMaterialQueue::ProceduralMaterialQueue() = default;

// Takes no locks, relying on the worker having stopped. Pending and animated materials are not
// freed, as the queue does not own them.
ProceduralMaterialQueue::~ProceduralMaterialQueue()
{
    for (std::list<ProceduralGenerationJob*>* jobs : {&m_WaitingJobs, &m_WorkerJobs, &m_FinishedJobs})
        for (ProceduralGenerationJob* job : *jobs)
            DestroyJob(job);
    DestroyJob(m_CurrentJob);
}

// Accepts null, which lets the destructor pass an empty current slot. The job's material is not
// touched, only the pixels still attached and the job itself.
void ProceduralMaterialQueue::DestroyJob(ProceduralGenerationJob* job)
{
    if (job == nullptr)
        return;
    for (auto& output : job->outputs)
        if (output.second.pixels != nullptr)
            FreeWithLabel(output.second.pixels, kMemTexture);
    delete job;
}

// Finished jobs count as work too, although only the main thread can deal with them. The locks are
// taken one after another, so the answer is a hint for waking and not a snapshot.
bool ProceduralMaterialQueue::HasWork()
{
    if (LockedSize(m_PendingLock, m_Pending) != 0 || LockedSize(m_WaitingLock, m_WaitingJobs) != 0 ||
        LockedSize(m_WorkerLock, m_WorkerJobs) != 0 || LockedSize(m_FinishedLock, m_FinishedJobs) != 0)
        return true;
    AutoLock lock(m_CurrentLock);
    return m_CurrentJob != nullptr;
}

void ProceduralMaterialQueue::WakeWorker()
{
    SInt32 idle = 0;
    // Only the change from 0 to 1 signals. Three calls before the worker next clears the flag
    // raise the semaphore once, not three times.
    if (m_WakeFlag.compare_exchange_strong(idle, 1, std::memory_order_seq_cst))
        m_Wake.Signal();
}

void ProceduralMaterialQueue::Update(bool flush)
{
    if (HasWork())
        WakeWorker();
    {
        // Posted values live only in these jobs, so a change has to be followed by Submit or
        // QueueForLinking before the next Update or it is lost.
        AutoLock lock(m_WaitingLock);
        for (ProceduralGenerationJob* job : m_WaitingJobs)
            DestroyJob(job);
        m_WaitingJobs.clear();
    }
    if (!m_Waiting && !flush) {
        // Held across UpdateAnimation: a call from there to RegisterAnimated or RemoveMaterial
        // would ask for the same lock again.
        AutoLock lock(m_AnimatedLock);
        // Read once, so all animated materials get the same time in a frame.
        const float time = float(GetTimeManagerHooks().activeTime());
        for (size_t i = 0; i < m_Animated.size(); ++i)
            m_Animated[i]->UpdateAnimation(time);
    }
    int budget = kIntegrationBudget;
    do {
        ProceduralGenerationJob* job;
        {
            // Held only to take the job out. The upload runs without it, so the worker can deliver
            // further jobs meanwhile.
            AutoLock lock(m_FinishedLock);
            if (m_FinishedJobs.empty())
                break;
            job = m_FinishedJobs.front();
            m_FinishedJobs.pop_front();
        }
        for (auto& output : job->outputs)
            output.first->UploadGeneratedImage(output.second);
        DestroyJob(job);
    } while (budget-- > 0);
    // The job being generated is left alone; it reaches the finished list and is uploaded by a
    // later Update.
    if (flush) {
        AutoLock lock(m_WorkerLock);
        for (ProceduralGenerationJob* job : m_WorkerJobs)
            DestroyJob(job);
        m_WorkerJobs.clear();
    }
}

bool ProceduralMaterialQueue::IsIdle()
{
    // Read once, so one call compares all materials with the same pass even if the loading thread
    // moves on. With generation 3, leftovers of pass 2 do not keep a load waiting.
    const SInt32 generation = GetGeneration();
    auto current = [generation](const ProceduralMaterial* material) {
        return material != nullptr && material->GetGeneration() == generation;
    };
    auto currentJob = [&current](const ProceduralGenerationJob* job) { return current(job->material); };
    if (AnyLocked(m_PendingLock, m_Pending, current) || AnyLocked(m_WaitingLock, m_WaitingJobs, currentJob) ||
        AnyLocked(m_WorkerLock, m_WorkerJobs, currentJob))
        return false;
    {
        AutoLock lock(m_CurrentLock);
        if (m_CurrentJob != nullptr && current(m_CurrentJob->material))
            return false;
    }
    // Looked at last because jobs travel this way: one that leaves the submitted list or the
    // current slot during the test turns up in a place still to be checked.
    return !AnyLocked(m_FinishedLock, m_FinishedJobs, currentJob);
}

// Off the main thread this only polls. Finished jobs count as not idle, so the main thread must go
// on calling Update for the wait to end.
void ProceduralMaterialQueue::WaitUntilIdle(ProceduralLoadProgress* progress)
{
    // Keeps Update from advancing animations for as long as the wait lasts.
    m_Waiting = true;
    size_t pending = GetPendingCount();
    if (progress != nullptr)
        progress->total += float(pending);
    while (!IsIdle()) {
        if (CurrentThreadIsMainThread())
            Update(false);
        const size_t now = GetPendingCount();
        if (progress != nullptr) {
            // Counts how far the pending list shrank since the last look. With 4 pending at the
            // start and 1 now, done is 3 of 4, and a scale of 0.5 reports 0.375. Materials queued
            // meanwhile lower done again.
            progress->done = std::min(progress->done + float(pending) - float(now), progress->total);
            if (progress->out != nullptr)
                *progress->out = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
        }
        pending = now;
        SleepSeconds(kPollSeconds);
    }
    m_Waiting = false;
}

// Looks for the place where the value still takes effect, the furthest stage first. A job already
// being generated is not considered; its material gets a new waiting job.
void ProceduralMaterialQueue::PostInputValue(ProceduralMaterial& material, const std::string& name,
                                             const TextureKitValue& value)
{
    if (material.IsFlagSet(kProceduralBroken))
        return;
    if (material.GetLinkedData() == nullptr) {
        material.SetInputValue(name, value);
        return;
    }
    {
        // Held while the value is stored, so BeginJob cannot take the job halfway through. A later
        // value of the same name replaces the earlier one.
        AutoLock lock(m_WorkerLock);
        if (ProceduralGenerationJob* job = FindJobOf(m_WorkerJobs, material)) {
            job->inputValues[name] = value;
            return;
        }
    }
    {
        AutoLock lock(m_WaitingLock);
        if (ProceduralGenerationJob* job = FindJobOf(m_WaitingJobs, material)) {
            job->inputValues[name] = value;
            return;
        }
    }
    {
        AutoLock lock(m_PendingLock);
        // A linked material can still be on the pending list; its own inputs then take the value
        // and no job is made.
        if (std::find(m_Pending.begin(), m_Pending.end(), &material) != m_Pending.end()) {
            material.SetInputValue(name, value);
            return;
        }
    }
    ProceduralGenerationJob* job = new ProceduralGenerationJob();
    job->material = &material;
    job->inputValues[name] = value;
    AutoLock lock(m_WaitingLock);
    m_WaitingJobs.push_back(job);
}

void ProceduralMaterialQueue::Submit(ProceduralMaterial& material)
{
    if (material.IsFlagSet(kProceduralBroken))
        return;
    if (material.GetLinkedData() == nullptr) {
        const SInt32 behavior = material.GetLoadingBehavior();
        // The flag is only a mark: the material is queued for linking with or without it.
        if (IsInPlayMode() && (behavior == 0 || behavior == 5))
            material.SetFlag(kProceduralDeferred, true);
        QueueForLinking(material);
        return;
    }
    {
        AutoLock lock(m_WorkerLock);
        // The submitted job has not started, so it already covers this request; a material has at
        // most one on the list.
        if (FindJobOf(m_WorkerJobs, material) != nullptr)
            return;
    }
    ProceduralGenerationJob* job = nullptr;
    {
        AutoLock lock(m_WaitingLock);
        auto found = std::find_if(
            m_WaitingJobs.begin(), m_WaitingJobs.end(),
            [&material](const ProceduralGenerationJob* waiting) { return waiting->material == &material; });
        if (found != m_WaitingJobs.end()) {
            // The job itself changes lists, so its posted values go along without being copied.
            job = *found;
            m_WaitingJobs.erase(found);
        }
    }
    if (job == nullptr) {
        job = new ProceduralGenerationJob();
        job->material = &material;
    }
    AutoLock lock(m_WorkerLock);
    // Goes to the back and wakes nobody; the next Update finds the work and wakes the worker.
    m_WorkerJobs.push_back(job);
}

void ProceduralMaterialQueue::QueueForLinking(ProceduralMaterial& material)
{
    if (material.IsFlagSet(kProceduralBroken) || material.GetLinkedData() != nullptr)
        return;
    {
        AutoLock lock(m_WaitingLock);
        auto found = std::find_if(
            m_WaitingJobs.begin(), m_WaitingJobs.end(),
            [&material](const ProceduralGenerationJob* waiting) { return waiting->material == &material; });
        if (found != m_WaitingJobs.end()) {
            ProceduralGenerationJob* job = *found;
            m_WaitingJobs.erase(found);
            // The values move into the material before the job goes, as the next Update would
            // otherwise discard them with it.
            for (const auto& value : job->inputValues)
                material.SetInputValue(value.first, value.second);
            DestroyJob(job);
        }
    }
    AutoLock lock(m_PendingLock);
    // Keeps a material on the list once however often it is requested, at its first place in line.
    if (std::find(m_Pending.begin(), m_Pending.end(), &material) == m_Pending.end())
        m_Pending.push_back(&material);
}

void ProceduralMaterialQueue::RegisterAnimated(ProceduralMaterial& material)
{
    if (!material.IsFlagSet(kProceduralAnimated))
        return;
    AutoLock lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

void ProceduralMaterialQueue::RemoveMaterial(ProceduralMaterial& material)
{
    if (material.IsFlagSet(kProceduralRemoved))
        return;
    // The flag decides whether the list is searched, so it must still be set here if the material
    // was registered with it.
    if (material.IsFlagSet(kProceduralAnimated)) {
        AutoLock lock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), &material), m_Animated.end());
    }
    {
        AutoLock animated(m_AnimatedLock);
        AutoLock removal(m_RemovalLock);
        AutoLock pending(m_PendingLock);
        m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), &material), m_Pending.end());
    }
    auto destroyJobsOf = [&material](std::list<ProceduralGenerationJob*>& jobs) {
        jobs.remove_if([&material](ProceduralGenerationJob* job) {
            if (job->material != &material)
                return false;
            DestroyJob(job);
            return true;
        });
    };
    {
        // Submitted jobs go before the wait below, so that the worker cannot start another one for
        // this material after it.
        AutoLock lock(m_WorkerLock);
        destroyJobsOf(m_WorkerJobs);
    }
    // The worker may be generating from the same linked data: wait until it has let go of it.
    for (;;) {
        m_CurrentLock.Lock();
        // Compares linked data and not materials, because another material's job may be using the
        // same data.
        const bool sharing =
            m_CurrentJob != nullptr && m_CurrentJob->material->GetLinkedData() == material.GetLinkedData();
        // Released before sleeping: FinishJob needs this lock to let go of the job.
        m_CurrentLock.Unlock();
        if (!sharing)
            break;
        SleepSeconds(kPollSeconds);
    }
    {
        // Comes after the wait because the job just generated may have landed here, holding
        // pointers to this material's textures.
        AutoLock lock(m_FinishedLock);
        destroyJobsOf(m_FinishedJobs);
    }
    {
        // Tells a worker in the middle of linking that its material is gone: GetCurrentMaterial
        // then answers null.
        AutoLock lock(m_CurrentMaterialLock);
        if (m_CurrentMaterial == &material)
            m_CurrentMaterial = nullptr;
    }
    // Set last; a second removal returns at the top.
    material.SetFlag(kProceduralRemoved, true);
}

void ProceduralMaterialQueue::RemoveTexture(ProceduralTexture& texture)
{
    // Losing one texture removes the whole material, so its other outputs are no longer generated
    // either.
    if (ProceduralMaterial* material = texture.GetOwner())
        RemoveMaterial(*material);
}

// ---- The worker's half ----

ProceduralMaterial* ProceduralMaterialQueue::BeginLinking()
{
    // Both locks are held so that the material goes from pending to current in one step.
    // RemoveMaterial clears them in that order and so cannot miss it in between.
    AutoLock current(m_CurrentMaterialLock);
    AutoLock pending(m_PendingLock);
    if (m_Pending.empty())
        return nullptr;
    m_CurrentMaterial = m_Pending.front();
    m_Pending.erase(m_Pending.begin());
    return m_CurrentMaterial;
}

ProceduralMaterial* ProceduralMaterialQueue::GetCurrentMaterial()
{
    AutoLock lock(m_CurrentMaterialLock);
    return m_CurrentMaterial;
}

void ProceduralMaterialQueue::EndLinking()
{
    // Only empties the slot; no generation job is made here.
    AutoLock lock(m_CurrentMaterialLock);
    m_CurrentMaterial = nullptr;
}

ProceduralGenerationJob* ProceduralMaterialQueue::BeginJob()
{
    // The job becomes current before it leaves the list: a removal always finds it in one of the two.
    AutoLock current(m_CurrentLock);
    AutoLock worker(m_WorkerLock);
    if (m_WorkerJobs.empty())
        return nullptr;
    m_CurrentJob = m_WorkerJobs.front();
    m_WorkerJobs.pop_front();
    return m_CurrentJob;
}

void ProceduralMaterialQueue::FinishJob()
{
    AutoLock current(m_CurrentLock);
    if (m_CurrentJob == nullptr)
        return;
    {
        // Taken inside the current lock, so nobody sees the slot empty before the job is on the
        // finished list.
        AutoLock finished(m_FinishedLock);
        m_FinishedJobs.push_back(m_CurrentJob);
    }
    m_CurrentJob = nullptr;
}

void ProceduralMaterialQueue::WaitForWork()
{
    // Cleared before waiting, so a wake-up from here on raises the semaphore and ends the wait.
    // One swallowed just before is repeated by the next Update while work remains. The worker may
    // also wake to empty lists, for which the Begin calls return null.
    m_WakeFlag.store(0, std::memory_order_seq_cst);
    m_Wake.WaitForSignal();
}

// Also drives the progress in WaitUntilIdle, so it has to count materials still to be linked and
// not jobs.
size_t ProceduralMaterialQueue::GetPendingCount() { return LockedSize(m_PendingLock, m_Pending); }
size_t ProceduralMaterialQueue::GetWaitingCount() { return LockedSize(m_WaitingLock, m_WaitingJobs); }
size_t ProceduralMaterialQueue::GetSubmittedCount() { return LockedSize(m_WorkerLock, m_WorkerJobs); }
size_t ProceduralMaterialQueue::GetFinishedCount() { return LockedSize(m_FinishedLock, m_FinishedJobs); }
size_t ProceduralMaterialQueue::GetAnimatedCount() { return LockedSize(m_AnimatedLock, m_Animated); }
