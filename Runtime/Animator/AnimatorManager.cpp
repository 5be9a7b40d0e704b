#include "Runtime/Animator/AnimatorManager.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

AnimatorManager* s_AnimatorManager = nullptr;

// The animators go to the workers in runs of neighbours, each thread claiming the next run when it is done with
// one: a job per animator spends more on handing the jobs out than a small animator takes, and fixed shares
// leave the others idle behind a thread that was held up (by other work on its core); a claimed run is all a
// held-up thread can keep the rest waiting for.
constexpr size_t kAnimatorsPerClaim = 8;

// The passes walk the animators through memory the other steps pushed out of the caches, a pointer chase each:
// the animator some places ahead is fetched while this one is handled, and what it points to once its object is
// at hand (hints only: nothing is read or written).
void PrefetchAnimatorsAhead(Animator* const* animators, size_t count, size_t i)
{
    constexpr size_t kObjectAhead = 8, kStateAhead = 4, kLine = 64;
    if (i + kObjectAhead < count) {
        const char* object = reinterpret_cast<const char*>(animators[i + kObjectAhead]);
        for (size_t offset = 0; offset < sizeof(Animator); offset += kLine)
            __builtin_prefetch(object + offset);
    }
    if (i + kStateAhead < count)
        animators[i + kStateAhead]->PrefetchPassState();
}

void EvaluationJob(void* animator) { static_cast<Animator*>(animator)->EvaluateJob(); }
void WriteBackJobCallback(void* animator) { static_cast<Animator*>(animator)->WriteBackJob(); }
void HumanPrepareJobCallback(void* animator) { static_cast<Animator*>(animator)->HumanPrepareJob(); }
void IKJobCallback(void* animator) { static_cast<Animator*>(animator)->IKJob(); }

struct AnimatorJobRuns {
    Animator* const* animators;
    size_t count;
    JobFunc* function;
    // The first animator no thread has claimed; on a line of its own (the struct's size rounds up to whole
    // lines), as every thread writes it.
    alignas(64) std::atomic<size_t> next{0};
};

void RunAnimatorJobRun(void* data, unsigned)
{
    auto& runs = *static_cast<AnimatorJobRuns*>(data);
    for (;;) {
        const size_t begin = runs.next.fetch_add(kAnimatorsPerClaim, std::memory_order_relaxed);
        if (begin >= runs.count)
            return;
        const size_t end = std::min(begin + kAnimatorsPerClaim, runs.count);
        for (size_t i = begin; i < end; ++i) {
            PrefetchAnimatorsAhead(runs.animators, end, i);
            if (runs.animators[i]->IsBound())
                runs.function(runs.animators[i]);
        }
    }
}

// Runs function over every animator of the list that is still initialized, on the workers, and waits.
void RunAnimatorJobs(const dynamic_array<Animator*>& animators, JobFunc* function)
{
    if (animators.empty())
        return;
    // Without workers the waiter would run every job itself: they run here, in order, without a group.
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler == nullptr || scheduler->GetWorkerCount() == 0) {
        for (size_t i = 0; i < animators.size(); ++i) {
            PrefetchAnimatorsAhead(animators.data(), animators.size(), i);
            if (animators[i]->IsBound())
                function(animators[i]);
        }
        return;
    }
    // One claiming loop per thread, the waiter's included; a loop that starts late finds the runs taken.
    const size_t threads = size_t(scheduler->GetWorkerCount()) + 1;
    const size_t runs = (animators.size() + kAnimatorsPerClaim - 1) / kAnimatorsPerClaim;
    AnimatorJobRuns claims{animators.data(), animators.size(), function};
    JobGroupRef group;
    ScheduleJobForEach(group, &RunAnimatorJobRun, &claims, int32_t(std::min(threads, runs)), nullptr, kJobFlagKick);
    WaitForJobGroup(group);
}

class ImmediateDestroyForbiddenScope {
public:
    ImmediateDestroyForbiddenScope() : m_Previous(IsImmediateDestroyForbidden()) { SetImmediateDestroyForbidden(true); }
    ~ImmediateDestroyForbiddenScope() { SetImmediateDestroyForbidden(m_Previous); }
    ImmediateDestroyForbiddenScope(const ImmediateDestroyForbiddenScope&) = delete;
    ImmediateDestroyForbiddenScope& operator=(const ImmediateDestroyForbiddenScope&) = delete;

private:
    bool m_Previous;
};

float EffectiveDelta(const Animator& animator, float delta, float unscaledDelta)
{
    return animator.m_UpdateMode == kUpdateUnscaledDelta ? unscaledDelta : delta;
}

void FirstPass(Animator* const* animators, size_t count, float delta, float unscaledDelta)
{
    dynamic_array<Animator*> selected(kMemTempAlloc);
    selected.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        PrefetchAnimatorsAhead(animators, count, i);
        Animator* animator = animators[i];
        if (!animator->EnsureBound())
            continue;
        if (animator->m_CullingMode != kSkipAllWhenHidden || animator->FirstEvaluationPending() ||
            animator->IsVisible())
            selected.push_back(animator);
    }
    for (size_t i = 0; i < selected.size(); ++i) {
        PrefetchAnimatorsAhead(selected.data(), selected.size(), i);
        selected[i]->PrepareInput(EffectiveDelta(*selected[i], delta, unscaledDelta));
        selected[i]->ClearSkeletonPoseReady();
    }
    for (Animator* animator : selected) {
        if (!animator->StateMachineOnJobs() && animator->IsBound())
            animator->EvaluateStateMachinesOnMainThread();
    }
    RunAnimatorJobs(selected, &EvaluationJob);
    {
        ImmediateDestroyForbiddenScope forbid;
        for (size_t i = 0; i < selected.size(); ++i) {
            PrefetchAnimatorsAhead(selected.data(), selected.size(), i);
            Animator* animator = selected[i];
            if (animator->IsBound())
                animator->FireAnimationEvents();
            if (animator->IsBound() && !animator->IsInPlayback())
                animator->SendStateMessages(kinetra::kOnStateEnter | kinetra::kOnStateExit | kinetra::kOnStateUpdate);
        }
    }
    for (size_t i = 0; i < selected.size(); ++i) {
        PrefetchAnimatorsAhead(selected.data(), selected.size(), i);
        if (selected[i]->IsBound())
            selected[i]->ApplyRootMotionToTransform();
    }
}

// The human animators' steps of the second pass: preparation, a first IK and write-back, then per IK layer the
// OnAnimatorIK callbacks on the main thread followed by IK and write-back on the workers.
void HumanSecondPass(const dynamic_array<Animator*>& human, UInt32 ikLayers)
{
    if (human.empty())
        return;
    RunAnimatorJobs(human, &HumanPrepareJobCallback);
    RunAnimatorJobs(human, &IKJobCallback);
    RunAnimatorJobs(human, &WriteBackJobCallback);
    for (UInt32 layer = 0; layer < ikLayers; ++layer) {
        for (Animator* animator : human) {
            if (animator->IsBound())
                animator->PrepareIKLayer(int(layer));
        }
        RunAnimatorJobs(human, &IKJobCallback);
        RunAnimatorJobs(human, &WriteBackJobCallback);
    }
}

void SecondPass(Animator* const* animators, size_t count, float delta, float unscaledDelta)
{
    dynamic_array<Animator*> selected(kMemTempAlloc);
    dynamic_array<Animator*> human(kMemTempAlloc);
    selected.reserve(count);
    UInt32 ikLayers = 0;
    for (size_t i = 0; i < count; ++i) {
        PrefetchAnimatorsAhead(animators, count, i);
        Animator* animator = animators[i];
        if (animator->EnsureBound() && animator->IsVisible()) {
            animator->RequestWriteBack();
            selected.push_back(animator);
            if (animator->IsHumanAvatar()) {
                animator->RequestHumanPass();
                human.push_back(animator);
                ikLayers = std::max(ikLayers, UInt32(animator->GetLayerCount()));
            }
        }
    }
    HumanSecondPass(human, ikLayers);
    RunAnimatorJobs(selected, &WriteBackJobCallback);
    ImmediateDestroyForbiddenScope forbid;
    for (size_t i = 0; i < selected.size(); ++i) {
        PrefetchAnimatorsAhead(selected.data(), selected.size(), i);
        Animator* animator = selected[i];
        if (animator->IsBound())
            animator->WriteBackOnMainThread(EffectiveDelta(*animator, delta, unscaledDelta));
        if (animator->IsBound())
            animator->RecordPlaybackFrame(EffectiveDelta(*animator, delta, unscaledDelta));
    }
}

bool NormalPassesRun(const TimeManager& time)
{
    return time.GetDeltaTime() > 0 || (std::fabs(time.GetTimeScale()) <= 1e-6f && time.GetUnscaledDeltaTime() > 0);
}

void RunList(const dynamic_array<Animator*>& list, bool first, bool second, float delta, float unscaledDelta)
{
    if (list.empty())
        return;
    // A pass may change the list (a script disables an animator): it runs over a copy.
    dynamic_array<Animator*> copy(kMemTempAlloc);
    copy.assign(list.begin(), list.end());
    UpdateAnimators(copy.data(), copy.size(), first, second, delta, unscaledDelta);
}

void RunPhysicsPass(bool first)
{
    TimeManager* time = GetTimeManagerPtr();
    if (s_AnimatorManager == nullptr || time == nullptr || time->GetFixedDeltaTime() == 0)
        return;
    RunList(s_AnimatorManager->GetPhysicsList(), first, !first, time->GetFixedDeltaTime(), 0);
}

void RunNormalPass(bool first)
{
    TimeManager* time = GetTimeManagerPtr();
    if (s_AnimatorManager == nullptr || time == nullptr || !NormalPassesRun(*time))
        return;
    RunList(s_AnimatorManager->GetNormalList(), first, !first, time->GetDeltaTime(),
            float(time->GetUnscaledDeltaTime()));
}

}  // namespace

AnimatorManager::AnimatorManager() : m_Normal(kMemDynamicArray), m_Physics(kMemDynamicArray) {}

void AnimatorManager::Add(Animator& animator)
{
    Vexil::GameObject* gameObject = animator.GetGameObjectPtr();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActiveInHierarchy() ||
        animator.m_Controller.IsNull())
        return;
    if (animator.m_NormalListIndex != -1 || animator.m_PhysicsListIndex != -1)
        return;
    if (animator.m_UpdateMode == kUpdateFixedDelta) {
        animator.m_PhysicsListIndex = SInt32(m_Physics.size());
        m_Physics.push_back(&animator);
    } else {
        animator.m_NormalListIndex = SInt32(m_Normal.size());
        m_Normal.push_back(&animator);
    }
}

void AnimatorManager::Remove(Animator& animator)
{
    auto take = [](dynamic_array<Animator*>& list, SInt32& index, bool physics) {
        if (index < 0 || size_t(index) >= list.size())
            return;
        Animator* last = list.back();
        list[size_t(index)] = last;
        (physics ? last->m_PhysicsListIndex : last->m_NormalListIndex) = index;
        list.pop_back();
        index = -1;
    };
    take(m_Normal, animator.m_NormalListIndex, false);
    take(m_Physics, animator.m_PhysicsListIndex, true);
}

void CreateAnimatorManager()
{
    DestroyAnimatorManager();
    s_AnimatorManager = new AnimatorManager();
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackPhysicsAnimatorsPass2] = &AnimatorPhysicsPass2;
    table.slots[kFrameCallbackAnimatorsPass2] = &AnimatorUpdatePass2;
    table.slots[kFrameCallbackAnimatorsPass1] = &AnimatorUpdatePass1;
    table.slots[kFrameCallbackPhysicsAnimatorsPass1] = &AnimatorPhysicsPass1;
}

void DestroyAnimatorManager()
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    for (PlayerFrameCallbackSlot slot : {kFrameCallbackPhysicsAnimatorsPass2, kFrameCallbackAnimatorsPass2,
                                         kFrameCallbackAnimatorsPass1, kFrameCallbackPhysicsAnimatorsPass1})
        table.slots[slot] = nullptr;
    if (s_AnimatorManager == nullptr)
        return;
    for (Animator* animator : s_AnimatorManager->GetNormalList())
        animator->m_NormalListIndex = -1;
    for (Animator* animator : s_AnimatorManager->GetPhysicsList())
        animator->m_PhysicsListIndex = -1;
    delete s_AnimatorManager;
    s_AnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManager() { return s_AnimatorManager; }

void UpdateAnimators(Animator* const* animators, size_t count, bool firstPass, bool secondPass, float delta,
                     float unscaledDelta)
{
    if (firstPass)
        FirstPass(animators, count, delta, unscaledDelta);
    if (secondPass)
        SecondPass(animators, count, delta, unscaledDelta);
}

void AnimatorPhysicsPass1() { RunPhysicsPass(true); }
void AnimatorPhysicsPass2() { RunPhysicsPass(false); }
void AnimatorUpdatePass1() { RunNormalPass(true); }
void AnimatorUpdatePass2() { RunNormalPass(false); }

void EvaluateAnimatorOnBecomingVisible(Animator& animator)
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || time->GetDeltaTime() == 0)
        return;
    Animator* one = &animator;
    const bool first = animator.m_CullingMode == kSkipAllWhenHidden || animator.FirstEvaluationPending();
    animator.MarkFirstEvaluation();
    UpdateAnimators(&one, 1, first, true, time->GetDeltaTime(), 0);
}
