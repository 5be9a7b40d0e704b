// The Meadow manager: the singleton, the package clock, the frame loop over the systems, the dispatch of their
// calculations, the jobs, the counted queue of the script runtime's pool, the helpers and the static facade.
#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace Meadow {

TRANSIL_DEFINE_CLASS(MeadowC, "Meadow", "MeadowC", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(InitializeMeadow);
    TRANSIL_METHOD(IsReady);
    TRANSIL_METHOD(GetParticles);
    TRANSIL_METHOD(InstantiatePreset);
    // Emit has several overloads; the signature here picks the one with position, velocity and
    // colour as the one scripts can call.
    TRANSIL_OVERLOAD(Emit, int32_t(*)(MeadowParticlesC*, Vector3, Vector3, VexilEngine::Color));
}

int32_t MeadowC::meshQuantity = 0;
int32_t MeadowC::particlesQuantity = 0;
const char* const MeadowC::version = "2.14";
float MeadowC::globalTime = 0.0f;
// The value of globalTime at the last SetTime or TimeReset, from which globalDeltaTime is
// measured.
float MeadowC::lastTimeUpdated = 0.0f;
float MeadowC::globalDeltaTime = 0.0f;
float MeadowC::globalTimescale = 1.0f;
Vector3 MeadowC::initialTargetPosition{0.0f, -10000.0f, 0.0f};
int32_t MeadowC::skinnedUpdateRate = 1;
float MeadowC::collisionSleepVelocity = 0.01f;
// Both the frame count and the dispatch count must reach this number before Automatic starts to
// spread systems over several jobs.
int32_t MeadowC::unsafeAutomaticThreadFrames = 20;
MeadowC* MeadowC::reference = nullptr;
int32_t MeadowC::processorCount = 0;
// Counts the jobs queued since the last Update cleared it. It does not go down when a job ends, so
// it is no measure of the threads running now.
int32_t MeadowC::activeThreads = 0;
Transil::Random* MeadowC::random = nullptr;
bool MeadowC::waitForJobs = false;
ParticleCallbacks MeadowC::particleEventBirth{};
ParticleCallbacks MeadowC::particleEventDeath{};
ParticleCallbacks MeadowC::particleEventCollision{};
ParticleCallbacks MeadowC::particleEventTime{};
// These four flags mirror whether the matching callback has a subscriber. CheckEvents refreshes
// them once per Update, so a subscription made in mid-frame shows in them at the next refresh.
bool MeadowC::particleEventBirthInitialized = false;
bool MeadowC::particleEventDeathInitialized = false;
bool MeadowC::particleEventCollisionInitialized = false;
bool MeadowC::particleEventTimeInitialized = false;

namespace {

// The package's queued jobs, counted until each ends.
std::mutex s_JobsMutex;
// Signalled both when a job ends and when a new one is queued, since a waiting thread has
// something to do in either case.
std::condition_variable s_JobsEnded;
// Goes up before a job can start and down when it has ended, however it ended. WaitForJobs returns
// once this is zero.
int32_t s_Outstanding = 0;
int32_t s_Queued = 0;  // every job queued since the statics' reset
bool s_LoggedMissingManager = false;

void JobEnded()
{
    // WaitForJobs tests the count under this same mutex, so the change cannot slip in between its
    // test and its wait and leave it asleep.
    std::lock_guard<std::mutex> lock(s_JobsMutex);
    --s_Outstanding;
    s_JobsEnded.notify_all();  // a waiting main thread looks for work again, or ends its wait
}

// Decides whether a system takes part in this frame. One that is being resized, refreshed, loaded
// or moved through a transition is left out, so no calculation is prepared on data that is
// changing. An updateRate of 3 admits engine frames 0, 3, 6 and so on.
bool Processed(MeadowParticlesC* s, int32_t engineFrame)
{
    const int32_t rate = std::max(s->updateRate, 1);  // below 1 counts as every frame
    return Load(s->calculate) && !s->isSnapshot && s->quorvaneParticleSystem != nullptr &&
           s->get_gameObject()->get_activeInHierarchy() && Load(s->initialized) && !Load(s->isSettingParticleCount) &&
           !Load(s->isSettingLifetime) && !Load(s->isYieldRefreshing) && !Load(s->inTransition) &&
           !Load(s->isLoading) && engineFrame % rate == 0;
}

// The passes of systems a dispatch step claimed; a raise in one leaves the rest free to calculate next frame.
void CalculateClaimed(Transil::Array<MeadowParticlesC*>* systems, int32_t count)
{
    struct ReleaseRest {
        Transil::Array<MeadowParticlesC*>* systems;
        int32_t count;
        int32_t next = 0;
        ~ReleaseRest()
        {
            for (int32_t i = next; i < count; ++i)
                Store((*systems)[i]->isDoneThread, true);
        }
    } rest{systems, count};
    // The index moves past a system before its calculation starts, so the destructor frees just
    // those that were not started. With five claimed and a raise in the one at index 2, it frees
    // indexes 3 and 4; after a full run it frees none.
    while (rest.next < count)
        MeadowParticlesC::ThreadedCalculations((*systems)[rest.next++]);
}

// Calculates on the calling thread, and does nothing when the claim fails, for example because
// another dispatch step of this frame already holds the system.
void CalculateIfClaimed(MeadowParticlesC* s)
{
    if (ClaimForFrame(s))
        MeadowParticlesC::ThreadedCalculations(s);
}

// A null system stands for a job that belongs to the manager as a whole.
void LogJobRaise(MeadowParticlesC* system, Transil::ScriptException& e)
{
    const std::string what = Transil::DescribeException(e.Get());
    const std::string who =
        system != nullptr ? "the particle system '" + system->Describe() + "'" : std::string("the Meadow Manager");
    Transil::LogError("A Meadow job of %s raised: %s", who.c_str(), what.c_str());
}

// The calculations of one Automatic dispatch, shared by its group jobs and by the main thread while it waits for
// the jobs: the claimed systems group after group, a flag per system (taken once, by compare and swap) and each
// group's first index. A group's job calculates its own systems in order, then the systems the other groups have
// not reached yet, from their ends: no thread idles while systems wait behind a slower one. Which thread
// calculates a system changes nothing in its results (each pass reads and writes its own system only).
struct CalculationBoard {
    // Sized for the whole list but filled only up to the last entry of starts; the slots after
    // that stay null. Copies of the board share these three arrays, so a system taken through one
    // copy is taken for all.
    SystemArray systems = nullptr;
    Transil::Array<int32_t>* taken = nullptr;
    Transil::Array<int32_t>* starts = nullptr;  // a group's first index, and the end after the last group

    // One less than the length, because of the closing end entry. An empty board has no groups, so
    // Next returns null on it.
    int32_t Groups() const { return starts != nullptr ? starts->Length() - 1 : 0; }
    bool Take(int32_t i) const
    {
        int32_t& flag = (*taken)[i];
        int32_t expected = 0;
        // The plain read skips the costlier exchange for systems already taken. Of several threads
        // that pass it together, the exchange lets exactly one win.
        return __atomic_load_n(&flag, __ATOMIC_RELAXED) == 0 &&
               __atomic_compare_exchange_n(&flag, &expected, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED);
    }
    // The next system for the job of `group` (-1: a helper of no group); none when every one is taken.
    MeadowParticlesC* Next(int32_t group) const
    {
        // The owner walks its group forwards and the others walk it backwards, so they meet late
        // and seldom compete for the same flag.
        const int32_t groups = Groups();
        if (group >= 0 && group < groups) {
            for (int32_t i = (*starts)[group]; i < (*starts)[group + 1]; ++i) {
                if (Take(i))
                    return (*systems)[i];
            }
        }
        for (int32_t k = 1; k <= groups; ++k) {
            // With three groups, the job of group 1 looks at group 2, then 0, then once more at
            // its own, where nothing is left. A helper passes -1 and looks at 0, 1, 2.
            const int32_t other = group >= 0 ? (group + k) % groups : k - 1;
            for (int32_t i = (*starts)[other + 1] - 1; i >= (*starts)[other]; --i) {
                if (Take(i))
                    return (*systems)[i];
            }
        }
        return nullptr;
    }
    // Whatever ends a group's job: its systems nobody took are free to calculate next frame.
    void ReleaseUntaken(int32_t group) const
    {
        for (int32_t i = (*starts)[group]; i < (*starts)[group + 1]; ++i) {
            // Taking the system first makes sure that it is either released here or calculated by
            // another thread, and not both.
            if (Take(i))
                Store((*systems)[i]->isDoneThread, true);
        }
    }
};

// Jobs waiting for a runner: a pool worker's, or the main thread's while it waits for the jobs (GC handles of the
// counted jobs, oldest first, under s_JobsMutex). Every job queued on the pool brings one runner, which runs the
// oldest job still waiting, or nothing when the main thread took it.
std::deque<uint32_t> s_Pending;
// The board of the last Automatic dispatch, which the main thread helps with while it waits (under s_JobsMutex).
CalculationBoard s_Board;

// Runs the oldest waiting job; false when none waits. Called and left with the lock held, released while the job
// runs.
bool RunPendingJob(std::unique_lock<std::mutex>& lock)
{
    if (s_Pending.empty())
        return false;
    const uint32_t handle = s_Pending.front();
    // Removed while the lock is held, so two runners cannot get the same job.
    s_Pending.pop_front();
    lock.unlock();
    // Takes the lock again after the job and its logging, on any way out. The job must run without
    // it: JobEnded locks the same mutex, which is not recursive, and the thread would block on
    // itself.
    struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
    } relock{lock};
    // The target must be read before the handle is freed, since a freed handle no longer leads to
    // the job.
    auto* job = static_cast<Transil::WaitCallback*>(Transil::GCHandleTarget(handle));
    Transil::GCHandleFree(handle);
    // The counted job logs a script raise and counts its end itself; anything else is logged as the pool logs it.
    try {
        if (job != nullptr)
            job->Invoke(nullptr);
    } catch (...) {
        Transil::LogError("A thread-pool work item raised a native exception");
    }
    return true;
}

// The main thread's share while it waits: a system of the board, its raise logged as its job's would be.
void CalculateOnBoard(MeadowParticlesC* s)
{
    // Nothing may escape from here: an exception would leave WaitForJobs early, while jobs are
    // still outstanding.
    try {
        MeadowParticlesC::ThreadedCalculations(s);
    } catch (Transil::ScriptException& e) {
        LogJobRaise(s, e);
    } catch (...) {
        Transil::LogError("A thread-pool work item raised a native exception");
    }
}

// The Automatic dispatch's groups: every system of every group claimed here, on the main thread, then a job per
// group that has any.
void QueueGroupCalculations(SystemList list, const std::vector<int32_t>& sizes)
{
    const int32_t count = list->get_Count();
    CalculationBoard board;
    board.systems = Transil::Array<MeadowParticlesC*>::New(count);
    board.taken = Transil::Array<int32_t>::New(count);
    board.starts = Transil::Array<int32_t>::New(int32_t(sizes.size()) + 1);
    int32_t at = 0, claimed = 0;
    // The start of a group is its position among the claimed systems, not in the list, so refused
    // systems leave no gaps. With sizes 3, 4, 3 and one refusal in the first group, starts becomes
    // 0, 2, 6, 9.
    for (size_t g = 0; g < sizes.size(); ++g) {
        (*board.starts)[int32_t(g)] = claimed;
        // The bounds hold even if the sizes do not add up to the list's length: a negative size
        // counts as zero and the end stops at count.
        const int32_t end = std::min(at + std::max(sizes[g], 0), count);
        for (; at < end; ++at) {
            MeadowParticlesC* system = list->get_Item(at);
            if (system != nullptr && !Load(system->isYieldRefreshing) &&
                system->threadMethod == ThreadMethodLocal::Inherit && ClaimForFrame(system))
                (*board.systems)[claimed++] = system;
        }
    }
    (*board.starts)[int32_t(sizes.size())] = claimed;
    {
        // Published before the jobs are queued, so a thread that waits for them can already help.
        // The arrays must be complete by now, because the jobs read them without a lock.
        std::lock_guard<std::mutex> lock(s_JobsMutex);
        s_Board = board;
    }
    for (int32_t g = 0; g < board.Groups(); ++g) {
        // A group whose systems were all refused has nothing to run or release, so it gets no job.
        if ((*board.starts)[g] == (*board.starts)[g + 1])
            continue;
        MeadowC::RunAsync(nullptr, [board, g] {
            // After a normal end every system is taken and this does nothing. After a raise it
            // frees the rest of this group, which would otherwise stay claimed; other groups see
            // to their own.
            struct Release {
                const CalculationBoard& board;
                int32_t group;
                ~Release() { board.ReleaseUntaken(group); }
            } release{board, g};
            // The loop goes on into other groups once its own is empty, so a job may calculate far
            // more systems than its group holds.
            while (MeadowParticlesC* system = board.Next(g))
                MeadowParticlesC::ThreadedCalculations(system);
        });
    }
}

}  // namespace

void MeadowC::Ctor()
{
    particleSystems = Transil::New<Transil::List<MeadowParticlesC*>>();
    manipulators = Transil::New<Transil::List<ManipulatorObjectC*>>();
    paintMaxPositions = 10000;
    calculate = true;
    pixelFilterMode = PIXELMODEC::Pixel32;
    autoGroup = true;
    drawGizmos = true;
    paintToolbox = true;
    collisionPlaneScale = 0.1f;
    threadMethod = ThreadMethod::Automatic;
    maxThreads = 128;
    specialVersion = String::New("");
    triggerSceneRepaint = true;
    // True means that no such job is pending. Claim needs that state, so starting with false would
    // keep these jobs from ever being queued.
    isDoneThread = isDoneThreadLocal = isDoneThreadSkinned = isDoneThreadTurbulence = isDoneThreadGlobalManipulators =
        true;
    locker = Transil::New<Transil::Object>();
    lockerLocal = Transil::New<Transil::Object>();
    isFirstUnsafeAutomaticFrames = true;
}

void MeadowC::ResetStatics()
{
    // Comes first because running jobs still read the statics cleared below. It must also stay
    // ahead of the lock at the end, as it takes the same mutex itself.
    WaitForJobs();
    Store(reference, static_cast<MeadowC*>(nullptr));
    particlesQuantity = meshQuantity = 0;
    Store(globalTime, 0.0f);
    lastTimeUpdated = globalDeltaTime = 0.0f;
    globalTimescale = 1.0f;
    processorCount = 0;
    Store(activeThreads, 0);
    random = nullptr;
    waitForJobs = false;
    particleEventBirth.m_Delegate = particleEventDeath.m_Delegate = nullptr;
    particleEventCollision.m_Delegate = particleEventTime.m_Delegate = nullptr;
    // Brings the four subscriber flags in line with the callbacks just cleared.
    CheckEvents();
    s_LoggedMissingManager = false;
    std::lock_guard<std::mutex> lock(s_JobsMutex);
    // The outstanding count needs no reset, since the wait above returned only when it was zero.
    s_Queued = 0;
}

void MeadowC::OnEnable()
{
    referenceTransform = get_transform();
    referenceGameObject = get_gameObject();
    // The set-up runs as a coroutine because a surplus manager has to let a frame pass before it
    // removes itself.
    StartCoroutine(InitializeMeadow());
}

void MeadowC::Start() { SetTime(); }

void MeadowC::OnDestroy()
{
    // A surplus manager that destroys itself is not the reference and must leave it alone. The
    // real one waits first, because its jobs hold a pointer to it and set its flags when they end.
    if (Load(reference) == this) {
        WaitForJobs();
        Store(reference, static_cast<MeadowC*>(nullptr));
    }
}

// Makes this object the manager, or removes it when another live one exists. Only the first path
// reaches isReady. It also renumbers the systems and restarts the clock and the counters, so
// enabling the manager again brings back the start-up dispatch.
Transil::Enumerator MeadowC::InitializeMeadow()
{
    MeadowC* current = Load(reference);
    if (current != nullptr && current != this && IsLive(current)) {
        co_yield nullptr;
        Debug::Log(String::New("There can only be one instance of the Meadow Manager in the scene."));
        VexilEngine::Transform* own = get_transform();
        // Children are moved out first, as destroying the object would destroy them too. Moving
        // one shortens the child list, so the first child is taken until none is left.
        while (own->get_childCount() > 0)
            own->GetChild(0)->set_parent(nullptr);
        VexilEngine::Object::DestroyImmediate(get_gameObject());
        co_return;
    }
    // A reference to a destroyed manager is replaced as well, not only an empty one.
    if (current == nullptr || !IsLive(current))
        Store(reference, this);
    CheckEvents();
    random = Transil::New<Transil::Random>();
    TimeReset();
    // The index stays put after a removal, because the next entry has moved into its place. The
    // ids therefore equal list positions without gaps: from A, a destroyed one and C, the ids are
    // A 0 and C 1.
    for (int32_t i = 0; i < particleSystems->get_Count();) {
        MeadowParticlesC* system = particleSystems->get_Item(i);
        if (system == nullptr || !IsLive(system)) {
            particleSystems->RemoveAt(i);
            continue;
        }
        system->particleSystemId = i;
        ++i;
    }
    particlesQuantity = particleSystems->get_Count();
    frameCount = 0;
    threadAggregatorRuns = 0;
    isReady = true;
    Store(isDoneThread, true);
    Store(isDoneThreadLocal, true);
    Store(isDoneThreadSkinned, true);
    Store(isDoneThreadTurbulence, true);
    Store(isDoneThreadGlobalManipulators, true);
    // Clamped before its use as the upper bound two lines below, since std::clamp is undefined
    // when the upper bound is under the lower one.
    maxThreads = std::clamp(maxThreads, 1, 128);
    processorCount = VexilEngine::SystemInfo::get_processorCount();
    // One processor is left for the main thread: 8 processors give 7 threads, and a single one
    // still gives 1.
    threads = std::clamp(processorCount > 1 ? processorCount - 1 : 1, 1, maxThreads);
}

bool MeadowC::IsReady()
{
    MeadowC* manager = Load(reference);
    // False as well while a manager exists whose InitializeMeadow has not finished.
    return manager != nullptr && manager->isReady;
}

void MeadowC::CheckEvents()
{
    Store(particleEventBirthInitialized, particleEventBirth.Get() != nullptr);
    Store(particleEventDeathInitialized, particleEventDeath.Get() != nullptr);
    Store(particleEventCollisionInitialized, particleEventCollision.Get() != nullptr);
    Store(particleEventTimeInitialized, particleEventTime.Get() != nullptr);
}

void MeadowC::TimeReset()
{
    // Both time marks get the same value, so the next SetTime measures its own step and not the
    // whole time since the level was loaded.
    globalDeltaTime = 0.0f;
    const float now = VexilEngine::Time::get_timeSinceLevelLoad();
    Store(globalTime, now);
    lastTimeUpdated = now;
}

void MeadowC::SetTime()
{
    // The package clock adds scaled steps to itself instead of reading the engine's time, so a
    // change of scale affects only what follows. A frame of 0.02 s at scale 0.5 adds 0.01.
    const float now = Load(globalTime) + VexilEngine::Time::get_deltaTime() * globalTimescale;
    Store(globalTime, now);
    globalDeltaTime = now - lastTimeUpdated;
    lastTimeUpdated = now;
}

void MeadowC::Update()
{
    // On the virtual clock each frame starts from what the previous frame's jobs produced.
    Settle();
    // Cleared after Settle, so the value counts the jobs of the new frame.
    Store(activeThreads, 0);
    ++frameCount;
    // frameCount rises with each Update, but threadAggregatorRuns only when there were active
    // particles to dispatch. A scene that is idle at first therefore still gets its full start-up
    // phase later.
    isFirstUnsafeAutomaticFrames =
        frameCount < unsafeAutomaticThreadFrames || threadAggregatorRuns < unsafeAutomaticThreadFrames;
    // A manager that is not the reference must not advance the shared clock or dispatch systems.
    if (Load(reference) != this)
        return;
    SetTime();
    CheckEvents();
    // Manipulators are updated before the systems, so the calculations prepared below see this
    // frame's state of them.
    for (int32_t i = 0; manipulators != nullptr && i < manipulators->get_Count(); ++i) {
        if (ManipulatorObjectC* m = manipulators->get_Item(i))
            m->Update();
    }
    if (particleSystems->get_Count() == 0)
        return;
    // Collected afresh by the loop below; ThreadAggregator reads these flags to decide which steps
    // have any work.
    hasActiveParticleSystems = hasLocalNoThreads = hasLocalOnePerSystem = hasLocalOneForAll = false;
    hasActiveSkinnedMeshes = hasActiveTurbulence = false;
    if (threadMethod != previousThreadMethod) {
        Store(isDoneThread, true);
        previousThreadMethod = threadMethod;
    }
    // Only OneForAll claims this flag. Keeping it set under the other methods lets a later switch
    // to OneForAll start at once.
    if (threadMethod != ThreadMethod::OneForAll)
        Store(isDoneThread, true);
    if (skinnedMeshThreadMethod != previousSkinnedMeshThreadMethod) {
        Store(isDoneThreadSkinned, true);
        previousSkinnedMeshThreadMethod = skinnedMeshThreadMethod;
    }
    if (turbulenceThreadMethod != previousTurbulenceThreadMethod) {
        Store(isDoneThreadTurbulence, true);
        previousTurbulenceThreadMethod = turbulenceThreadMethod;
    }
    const int32_t engineFrame = VexilEngine::Time::get_frameCount();
    int32_t n = particleSystems->get_Count();
    for (int32_t i = 0; i < particleSystems->get_Count(); ++i) {
        MeadowParticlesC* s = particleSystems->get_Item(i);
        if (s == nullptr || !IsLive(s) || !Processed(s, engineFrame)) {
            // Clears the mark left by an earlier frame, so that a system which is passed over now
            // does not look prepared.
            if (s != nullptr)
                Store(s->isReadyForThreadedCalculations, false);
            continue;
        }
        const int32_t count = particleSystems->get_Count();
        if (n > count) {
            if (--i < 0)
                return;
            n = count;
        } else if (n < count) {
            n = count;
        }
        if (count == 0 || i >= count)
            return;
        // Emissions that events of other systems raised last frame, before this system hands its records over.
        if (Load(s->isDoneThread))
            s->ApplyPendingEmissions();
        // UpdateSystem may change the list, so the calculations are prepared only if this place
        // still holds the same system.
        if (s->UpdateSystem() && i < particleSystems->get_Count() && particleSystems->get_Item(i) == s) {
            Store(s->isReadyForThreadedCalculations, s->PrepareThreadedCalculations());
            if (Load(s->hasActiveParticles)) {
                hasActiveParticleSystems = true;
                if (s->HasTurbulence())
                    hasActiveTurbulence = true;
                if (s->IsSkinnedWorldObjectReady())
                    hasActiveSkinnedMeshes = true;
                // Inherit needs no flag: ThreadAggregator handles such systems through the
                // manager's own threadMethod.
                switch (s->threadMethod) {
                case ThreadMethodLocal::NoThreads:
                    hasLocalNoThreads = true;
                    break;
                case ThreadMethodLocal::OnePerSystem:
                    hasLocalOnePerSystem = true;
                    break;
                case ThreadMethodLocal::OneForAll:
                    hasLocalOneForAll = true;
                    break;
                default:
                    break;
                }
            } else {
                // Prepared but without active particles, so there is nothing to calculate and the
                // mark is taken back.
                Store(s->isReadyForThreadedCalculations, false);
            }
        } else {
            Store(s->isReadyForThreadedCalculations, false);
        }
    }
    // Dispatched after the loop, when every system has been updated, so no job of this dispatch
    // runs while the loop is still changing systems.
    if (hasActiveParticleSystems)
        ThreadAggregator();
}

// Splits count into one size per thread by rounding the running total, not each share, so the
// rounding errors do not add up. For 10 systems and 3 threads the totals 3.33, 6.67 and 10 give
// sizes 3, 4 and 3. Fewer systems than threads gives some groups of zero, and no threads gives no
// groups.
std::vector<int32_t> MeadowC::GroupSizes(int32_t count, int32_t threads)
{
    std::vector<int32_t> sizes;
    if (threads < 1)
        return sizes;
    const float share = float(count) / float(threads);
    float accumulated = 0.0f;
    int32_t taken = 0;
    for (int32_t g = 0; g < threads; ++g) {
        accumulated += share;
        const int32_t size = VexilEngine::Mathf::RoundToInt(accumulated - float(taken));
        sizes.push_back(size);
        taken += size;
    }
    return sizes;
}

bool MeadowC::HasEnabledGlobalManipulators()
{
    for (int32_t i = 0; manipulators != nullptr && i < manipulators->get_Count(); ++i) {
        ManipulatorObjectC* m = manipulators->get_Item(i);
        if (m != nullptr && m->enabled && m->transform != nullptr && m->transform->available)
            return true;
    }
    return false;
}

namespace {

// Jobs over every system that follow the systems' calculations of the frame: each system's ticket is taken here,
// on the main thread, so a job's turn on a system comes after the calculation claimed before it and after the jobs
// queued before it, on any number of workers. One job walks every system, or (split) one job per system runs on
// as many workers; the flag is set again when the last ends, and whatever ends a job, the tickets it holds are
// served.
template <class Work>
void QueueFollowingJob(MeadowC* manager, bool& doneFlag, Work work, bool split = false)
{
    SystemList list = manager->particleSystems;
    const int32_t count = list->get_Count();
    auto* systems = Transil::Array<MeadowParticlesC*>::New(count);
    auto* tickets = Transil::Array<int32_t>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        // A null entry gets a dummy ticket of 0, which is not used: both the job and its
        // destructor skip null systems.
        MeadowParticlesC* s = list->get_Item(i);
        (*systems)[i] = s;
        (*tickets)[i] = s != nullptr ? s->TakeJobTicket() : 0;
    }
    bool* flag = &doneFlag;
    const int32_t jobs = split ? count : 1;
    // With split and an empty list no job would run to set the flag, and it would stay claimed for
    // good. Without split a single job runs even on an empty list and sets it.
    if (jobs == 0) {
        Store(*flag, true);
        return;
    }
    // Shared by all jobs of this call; the one that brings it to zero sets the flag.
    auto* remaining = Transil::Array<int32_t>::New(1);
    (*remaining)[0] = jobs;
    for (int32_t job = 0; job < jobs; ++job) {
        // With split, job 2 covers just index 2; otherwise the single job covers 0 up to count.
        const int32_t first = split ? job : 0, last = split ? job + 1 : count;
        MeadowC::RunAsync(nullptr, [manager, systems, tickets, flag, work, first, last, remaining] {
            struct Done {
                Transil::Array<MeadowParticlesC*>* systems;
                Transil::Array<int32_t>* tickets;
                bool* flag;
                Transil::Array<int32_t>* remaining;
                int32_t next, last;
                ~Done()
                {
                    // Gives up the tickets of systems that a raise kept from being reached. A
                    // ticket left unserved would hold back every later job on that system.
                    for (int32_t i = next; i < last; ++i) {
                        if (MeadowParticlesC* s = (*systems)[i])
                            s->SkipJobTicket((*tickets)[i]);
                    }
                    if (__atomic_sub_fetch(&(*remaining)[0], 1, __ATOMIC_ACQ_REL) == 0)
                        Store(*flag, true);
                }
            } done{systems, tickets, flag, remaining, first, last};
            for (; done.next < last;) {
                // Advanced before the turn begins, so a ticket is served either by JobTurn or by
                // the destructor, and not by both.
                const int32_t i = done.next++;
                MeadowParticlesC* s = (*systems)[i];
                if (s == nullptr)
                    continue;
                MeadowParticlesC::JobTurn turn(s, (*tickets)[i]);
                // Tested again here because time has passed since the job was queued, and the
                // system may have begun a refresh or run out of particles. The turn is used up
                // even when the work is skipped.
                if (Load(s->initialized) && !Load(s->isYieldRefreshing) && Load(s->hasActiveParticles))
                    work(manager, s);
            }
        });
    }
}

}  // namespace

// Hands this frame's calculations out, first to systems with a method of their own, then to those
// that inherit the manager's, and last to the jobs that follow the calculations. A system must be
// claimed before it is calculated, so two steps cannot both take it in one frame.
void MeadowC::ThreadAggregator()
{
    SystemList list = particleSystems;
    const int32_t count = list->get_Count();
    // These run on the main thread before any job of this dispatch is queued.
    if (hasLocalNoThreads) {
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            if (s != nullptr && s->threadMethod == ThreadMethodLocal::NoThreads)
                CalculateIfClaimed(s);
        }
    }
    if (hasLocalOnePerSystem) {
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            if (s != nullptr && s->threadMethod == ThreadMethodLocal::OnePerSystem)
                MeadowParticlesC::NewCalculatedThread(s);
        }
    }
    // In the first frames Automatic puts everything into one job, and the switch below then leaves
    // the inheriting systems alone.
    const bool startUp = isFirstUnsafeAutomaticFrames && threadMethod == ThreadMethod::Automatic;
    // If the previous job is still running the claim fails and no system is claimed here, so they
    // remain free for a later frame.
    if ((hasLocalOneForAll || startUp) && Claim(isDoneThreadLocal)) {
        // The local all-in-one job: the systems claimed here, on the main thread, in list order.
        auto* systems = Transil::Array<MeadowParticlesC*>::New(count);
        int32_t claimed = 0;
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            // During start-up a system's own method does not matter; those already claimed by the
            // steps above are refused by ClaimForFrame.
            if (s != nullptr && (s->threadMethod == ThreadMethodLocal::OneForAll || startUp) && ClaimForFrame(s))
                (*systems)[claimed++] = s;
        }
        MeadowC* manager = this;
        RunAsync(nullptr, [manager, systems, claimed] {
            // Declared before the lock and so destroyed after it: the flag is set once the lock is
            // free again, and also after a raise.
            struct Done {
                MeadowC* manager;
                ~Done() { Store(manager->isDoneThreadLocal, true); }
            } done{manager};
            Transil::Lock lock(manager->lockerLocal);
            CalculateClaimed(systems, claimed);
        });
    }
    switch (threadMethod) {
    case ThreadMethod::NoThreads:
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            if (s != nullptr && s->threadMethod == ThreadMethodLocal::Inherit)
                CalculateIfClaimed(s);
        }
        break;
    case ThreadMethod::OnePerSystem:
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            if (s != nullptr && s->threadMethod == ThreadMethodLocal::Inherit)
                MeadowParticlesC::NewCalculatedThread(s);
        }
        break;
    case ThreadMethod::OneForAll:
        // As in the local step, the claim comes before the array is filled, so a job still running
        // means that nothing is claimed for this one.
        if (Claim(isDoneThread)) {
            auto* systems = Transil::Array<MeadowParticlesC*>::New(count);
            int32_t claimed = 0;
            for (int32_t i = 0; i < count; ++i) {
                MeadowParticlesC* s = list->get_Item(i);
                if (s != nullptr && s->threadMethod == ThreadMethodLocal::Inherit && ClaimForFrame(s))
                    (*systems)[claimed++] = s;
            }
            MeadowC* manager = this;
            RunAsync(nullptr, [manager, systems, claimed] {
                struct Done {
                    MeadowC* manager;
                    ~Done() { Store(manager->isDoneThread, true); }
                } done{manager};
                Transil::Lock lock(manager->locker);
                CalculateClaimed(systems, claimed);
            });
        }
        break;
    case ThreadMethod::Automatic:
        // During start-up the local job above has already taken these systems.
        if (!isFirstUnsafeAutomaticFrames) {
            // Repeated at each dispatch because maxThreads can be changed while running, and it
            // has to be at least 1 to serve as a bound below.
            maxThreads = std::clamp(maxThreads, 1, 128);
            threads = std::clamp(processorCount > 1 ? processorCount - 1 : 1, 1, maxThreads);
            // Up to one system per thread, each gets its own job. With 7 threads, 7 systems make
            // seven jobs, while 8 systems make seven groups, one of them with two.
            if (count <= threads) {
                for (int32_t i = 0; i < count; ++i) {
                    MeadowParticlesC* s = list->get_Item(i);
                    if (s != nullptr && s->threadMethod == ThreadMethodLocal::Inherit)
                        MeadowParticlesC::NewCalculatedThread(s);
                }
            } else {
                QueueGroupCalculations(list, GroupSizes(count, threads));
            }
        }
        break;
    }
    // The claim stands last on purpose here and in the conditions below: a flag claimed without a
    // job to follow would not be set again.
    if (HasEnabledGlobalManipulators() && Claim(isDoneThreadGlobalManipulators))
        QueueFollowingJob(
            this, isDoneThreadGlobalManipulators,
            [](MeadowC* manager, MeadowParticlesC* s) {
                MeadowParticlesC::GlobalManipulatorsOfSystem(s, manager->manipulators);
            },
            true);
    // The skinning of the skinned sources outside the calculations follows them (its vertices serve the next
    // frame's): one job for every skinned source, or a job per source, each queued by its own object (none while
    // the object's previous one is pending).
    if (hasActiveSkinnedMeshes && skinnedMeshThreadMethod == ThreadMethodComponent::OneForAll &&
        Claim(isDoneThreadSkinned))
        QueueFollowingJob(this, isDoneThreadSkinned, [](MeadowC*, MeadowParticlesC* s) {
            if (s->IsSkinnedWorldObjectReady() && s->skinnedWorldObject != nullptr)
                s->skinnedWorldObject->Update();
        });
    if (hasActiveSkinnedMeshes && skinnedMeshThreadMethod == ThreadMethodComponent::OnePerSystem) {
        for (int32_t i = 0; i < count; ++i) {
            MeadowParticlesC* s = list->get_Item(i);
            if (s != nullptr && s->IsSkinnedWorldObjectReady() && s->skinnedWorldObject != nullptr)
                s->skinnedWorldObject->UpdateOnNewThread(s);
        }
    }
    // Queued after the manipulators and the skinning, so its tickets come later: on each system
    // the order is calculation, manipulators, skinning, turbulence.
    if (hasActiveTurbulence && turbulenceThreadMethod == ThreadMethodComponent::OneForAll &&
        Claim(isDoneThreadTurbulence))
        QueueFollowingJob(this, isDoneThreadTurbulence,
                          [](MeadowC*, MeadowParticlesC* s) { MeadowParticlesC::TurbulenceOfSystem(s); });
    // With a threaded method the count reads at least 1 after a dispatch, even when every claim
    // failed and no job was queued.
    if (threadMethod != ThreadMethod::NoThreads && Load(activeThreads) == 0)
        Store(activeThreads, 1);
    ++threadAggregatorRuns;
}

bool MeadowC::WaitsForJobs() { return Transil::IsVirtualClockRun() || waitForJobs; }

// Waits only on the virtual clock or when waitForJobs is set; otherwise jobs may run on across
// frames, which is why the done flags are needed.
void MeadowC::Settle()
{
    if (WaitsForJobs())
        WaitForJobs();
}

// Wraps the job so that its end is counted whatever happens, then runs it here or leaves it to the
// pool. The system is used just to name the source of a raise and may be null.
void MeadowC::QueueJob(Transil::WaitCallback* job, MeadowParticlesC* system, bool runHere)
{
    {
        std::lock_guard<std::mutex> lock(s_JobsMutex);
        // Counted before anyone can run the job. If a quick job ended first, the count would drop
        // too early and a waiter could return with work still pending.
        ++s_Outstanding;
        ++s_Queued;
    }
    __atomic_add_fetch(&activeThreads, 1, __ATOMIC_RELAXED);
    auto* counted = Transil::NewDelegateFromLambda<Transil::WaitCallback>([job, system](Transil::Object*) {
        struct Ended {
            ~Ended() { JobEnded(); }
        } ended;
        try {
            job->Invoke(nullptr);
        } catch (Transil::ScriptException& e) {
            LogJobRaise(system, e);
        }
    });
    // Skips both the queue and the pool, so the job has ended when this returns.
    if (runHere) {
        counted->Invoke(nullptr);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_JobsMutex);
        // The deque lies outside the script heap, so a GC handle keeps the job alive until a
        // runner takes it.
        s_Pending.push_back(Transil::GCHandleNew(counted));
    }
    s_JobsEnded.notify_all();  // a main thread waiting for the jobs may run it
    // The runner is not tied to this job. If a waiting thread has already run it, the runner takes
    // an older or newer one, or finds the queue empty.
    Transil::ThreadPool::QueueUserWorkItem(Transil::NewDelegateFromLambda<Transil::WaitCallback>([](Transil::Object*) {
        std::unique_lock<std::mutex> lock(s_JobsMutex);
        RunPendingJob(lock);
    }));
}

// Calculates at most one system per call and tells whether it found one, so a caller can repeat it
// while it has time. The board is copied under the lock and the calculation runs without it.
bool MeadowC::HelpWithCalculations()
{
    CalculationBoard board;
    {
        std::lock_guard<std::mutex> lock(s_JobsMutex);
        board = s_Board;
    }
    MeadowParticlesC* system = board.systems != nullptr ? board.Next(-1) : nullptr;
    if (system != nullptr)
        CalculateOnBoard(system);
    return system != nullptr;
}

// Must not be called from inside a counted job: that job's own count would stay above zero, and
// the wait would not end.
void MeadowC::WaitForJobs()
{
    // The waiting thread takes work rather than idle: the jobs no worker has started yet, then the systems of the
    // last Automatic dispatch that no group's job has reached (as with 0 workers, where every job runs on the
    // thread that queues it).
    std::unique_lock<std::mutex> lock(s_JobsMutex);
    while (s_Outstanding > 0) {
        // Whole jobs come first. The count is tested again after each one, as others may have
        // ended while the lock was free.
        if (RunPendingJob(lock))
            continue;
        if (s_Board.systems != nullptr) {
            const CalculationBoard board = s_Board;
            lock.unlock();
            MeadowParticlesC* system = board.Next(-1);
            if (system != nullptr)
                CalculateOnBoard(system);
            lock.lock();
            if (system != nullptr)
                continue;
            // Nothing is left to take from this board. Dropping it lets the loop reach the wait
            // below instead of spinning, but a newer board published while the lock was free has
            // to stay.
            if (s_Board.systems == board.systems)
                s_Board = CalculationBoard{};
            // Goes back to test the count: jobs may have ended while the lock was free, and their
            // signals are past.
            continue;
        }
        // Wakes for an ended job or a newly queued one. The loop tests everything again, so a
        // wake-up without cause does no harm.
        s_JobsEnded.wait(lock);
    }
    // Lets go of the arrays of the finished dispatch.
    s_Board = CalculationBoard{};
}

int32_t MeadowC::QueuedJobs()
{
    std::lock_guard<std::mutex> lock(s_JobsMutex);
    return s_Queued;
}

int32_t MeadowC::OutstandingJobs()
{
    std::lock_guard<std::mutex> lock(s_JobsMutex);
    return s_Outstanding;
}

// Reads the origin as a cell of a 3 x 3 grid, numbered row by row, and returns the shift that puts
// this point of the image at zero. A 100 x 50 image at scale 0.1 is 10 x 5: cell 0 gives (0, -5),
// cell 4 gives (-5, -2.5) and cell 8 gives (-10, 0).
Vector3 MeadowC::Offset(MEADOWORIGINC origin, int32_t imageWidth, int32_t imageHeight, float meshScale)
{
    const float w = float(imageWidth) * meshScale;
    const float h = float(imageHeight) * meshScale;
    const int32_t index = static_cast<int32_t>(origin);
    const int32_t column = index % 3, row = index / 3;
    const float x = column == 0 ? 0.0f : (column == 1 ? -w / 2.0f : -w);
    const float y = row == 0 ? -h : (row == 1 ? -h / 2.0f : 0.0f);
    return Vector3{x, y, 0.0f};
}

Vectors MeadowC::RandomVector3(int32_t length, Vector3 min, Vector3 max)
{
    // A negative length gives an empty array instead of failing.
    Vectors values = Transil::Array<Vector3>::New(std::max(length, 0));
    // The shared generator is made on first use, as these helpers may be called before any manager
    // has set itself up.
    if (random == nullptr)
        random = Transil::New<Transil::Random>();
    for (Vector3& value : *values)
        value = MeadowParticlesC::RandomRange(random, min, max);
    return values;
}

Floats MeadowC::RandomFloat(int32_t length, float min, float max)
{
    if (random == nullptr)
        random = Transil::New<Transil::Random>();
    return MeadowParticlesC::RandomFloat(length, min, max, random);
}

void MeadowC::ShuffleArray(Floats array)
{
    if (array == nullptr)
        return;
    if (random == nullptr)
        random = Transil::New<Transil::Random>();
    // Walks from the end down to index 1 and swaps in place; arrays of one or no element are left
    // as they are.
    for (int32_t k = array->Length() - 1; k >= 1; --k)
        std::swap((*array)[k], (*array)[random->NextRange(0, k)]);
}

void MeadowC::ShuffleArray(Ints array)
{
    if (array == nullptr)
        return;
    if (random == nullptr)
        random = Transil::New<Transil::Random>();
    for (int32_t k = array->Length() - 1; k >= 1; --k)
        std::swap((*array)[k], (*array)[random->NextRange(0, k)]);
}

// Returns the index of the largest value, not the value. Among equals the first wins, so 3, 7, 7
// gives 1. Null and empty arrays also give 0, so a caller must check for them before using the
// result as an index.
int32_t MeadowC::Largest(Ints compare)
{
    int32_t best = 0;
    if (compare == nullptr)
        return 0;
    for (int32_t i = 1; i < compare->Length(); ++i) {
        if ((*compare)[i] > (*compare)[best])
            best = i;
    }
    return best;
}

// Returns null when the resource is missing or is not a GameObject. The instance is named with the
// full resource name, path included.
GameObject* MeadowC::ResourceInstantiate(String* n)
{
    VexilEngine::Object* resource = VexilEngine::Resources::Load(n);
    auto* prefab = Transil::As<GameObject>(resource);
    if (prefab == nullptr)
        return nullptr;
    auto* made = Transil::As<GameObject>(VexilEngine::Object::Instantiate(prefab));
    if (made != nullptr)
        made->set_name(n);
    return made;
}

// Finds or makes a manager but does not store it in reference; InitializeMeadow does that once the
// manager is enabled. The result can be null when the prefab is missing.
MeadowC* MeadowC::EnsureReference()
{
    MeadowC* current = Load(reference);
    if (current != nullptr)
        return current;
    MeadowC* found = VexilEngine::Object::FindObjectOfType<MeadowC>();
    if (found != nullptr)
        return found;
    GameObject* made = ResourceInstantiate(String::New("Meadow Manager"));
    MeadowC* manager = made != nullptr ? made->GetComponent<MeadowC>() : nullptr;
    // Logged once until ResetStatics, since callers may ask again and again.
    if (manager == nullptr && !s_LoggedMissingManager) {
        s_LoggedMissingManager = true;
        Debug::LogError(
            String::New("The Meadow particle systems need the resource \"Meadow Manager\" (a prefab with a "
                        "MeadowC), which this build does not hold: every system stays inert"));
    }
    return manager;
}

MeadowParticlesC* MeadowC::Particle()
{
    GameObject* made = ResourceInstantiate(String::New("Particle Meadow System"));
    return made != nullptr ? made->GetComponent<MeadowParticlesC>() : nullptr;
}

MeadowParticlesC* MeadowC::InstantiatePreset(String* presetName)
{
    // The preset name is relative to this folder; the instance first carries the whole path as its
    // name and gets the short one at the end.
    String* path = String::Concat(String::New("Presets/"), presetName);
    GameObject* made = ResourceInstantiate(path);
    if (made == nullptr)
        return nullptr;
    MeadowParticlesC* system = made->GetComponent<MeadowParticlesC>();
    // The instance made above stays in the scene in this case, although null is returned.
    if (system == nullptr)
        return nullptr;
    MeadowC* manager = EnsureReference();
    if (manager != nullptr) {
        VexilEngine::Transform* own = made->get_transform();
        // A preset that already has a parent keeps it, even with autoGroup on.
        if (manager->autoGroup && own->get_parent() == nullptr)
            own->set_parent(manager->get_transform());
        system->particleSystemId = ++particlesQuantity;
    }
    made->set_name(presetName);
    return system;
}

// Emits with the position, velocity and colour stored on the system itself. As in the overload
// below, -1 means that there was no system.
int32_t MeadowC::Emit(MeadowParticlesC* system)
{
    if (system == nullptr)
        return -1;
    return system->Emit(system->scriptedEmissionPosition, system->scriptedEmissionVelocity,
                        VexilEngine::Color32::op_ImplicitFromColor(system->scriptedEmissionColor));
}

int32_t MeadowC::Emit(MeadowParticlesC* system, Vector3 position, Vector3 normal, VexilEngine::Color color)
{
    if (system == nullptr)
        return -1;
    return system->Emit(position, normal, VexilEngine::Color32::op_ImplicitFromColor(color));
}

void MeadowC::Emit(MeadowParticlesC* system, bool setEmission)
{
    if (system != nullptr)
        system->Emit(setEmission);
}

// Passes null on unchecked, as do the other one-line forwards to static methods. The check stands
// here only where a member of the system is used directly.
void MeadowC::SetParticleCount(MeadowParticlesC* system, int32_t amount)
{
    MeadowParticlesC::SetParticleCount(system, amount);
}

void MeadowC::SetLifetime(MeadowParticlesC* system, float time)
{
    if (system != nullptr)
        MeadowParticlesC::SetLifetime(system, system->sorting, time);
}

void MeadowC::Emission(MeadowParticlesC* system, bool emit, bool restEmission)
{
    MeadowParticlesC::Emission(system, emit, restEmission);
}

void MeadowC::RefreshScatter(MeadowParticlesC* system)
{
    if (system != nullptr) {
        // Holds the system's own lock during the refresh, so code that takes the same lock cannot
        // run in the middle of it.
        Transil::Lock lock(system);
        system->RefreshScatter();
    }
}

void MeadowC::SetColor(MeadowParticlesC* system, VexilEngine::Color color)
{
    MeadowParticlesC::SetColor(system, color);
}
void MeadowC::SetAlpha(MeadowParticlesC* system, float alpha) { MeadowParticlesC::SetAlpha(system, alpha); }
void MeadowC::SetSize(MeadowParticlesC* system, float size) { MeadowParticlesC::SetSize(system, size); }
void MeadowC::Translate(MeadowParticlesC* system, Vector3 direction) { MeadowParticlesC::Translate(system, direction); }
void MeadowC::SetMaterial(MeadowParticlesC* system, VexilEngine::Material* material)
{
    MeadowParticlesC::SetMaterial(system, material);
}
void MeadowC::Clear(MeadowParticlesC* system) { MeadowParticlesC::Clear(system); }
void MeadowC::Destroy(MeadowParticlesC* system) { MeadowParticlesC::Destroy(system); }
void MeadowC::SetInitialTargetPosition(MeadowParticlesC* system, Vector3 position)
{
    MeadowParticlesC::SetInitialTargetPosition(system, position, true);
}

// Indexes past the end wrap round, so 7 with three systems gives the one at 1. Negative ones are
// refused, as % would keep the minus sign, and an empty list is caught before the division.
MeadowParticlesC* MeadowC::GetParticles(int32_t i)
{
    MeadowC* manager = Load(reference);
    if (manager == nullptr || i < 0)
        return nullptr;
    const int32_t count = manager->particleSystems->get_Count();
    return count == 0 ? nullptr : manager->particleSystems->get_Item(i % count);
}

ManipulatorObjectC* MeadowC::GetManipulator(int32_t i)
{
    MeadowC* manager = Load(reference);
    if (manager == nullptr || i < 0 || manager->manipulators == nullptr)
        return nullptr;
    const int32_t count = manager->manipulators->get_Count();
    return count == 0 ? nullptr : manager->manipulators->get_Item(i % count);
}

// Wraps in the same way over the events of the given system, and needs no manager.
MeadowEventC* MeadowC::GetEvent(int32_t i, MeadowParticlesC* system)
{
    if (system == nullptr || i < 0 || system->events == nullptr)
        return nullptr;
    const int32_t count = system->events->get_Count();
    return count == 0 ? nullptr : system->events->get_Item(i % count);
}

}  // namespace Meadow
