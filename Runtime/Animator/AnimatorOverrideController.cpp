/*
 * Answers each controller query by resolving m_Controller at call time and forwarding to it, so a
 * base that vanishes or returns takes effect without extra state. Clips are the exception: they
 * pass through m_Clips first, and the result feeds the cached m_Bindings. Changes travel the other
 * way: a message from the base or a clip reaches a handler here, which calls
 * ClearAnimationSetBindings to notify users and empty the cache. The next GetAnimationSetBindings
 * call rebuilds it. Setters follow the same path, storing the new value before they notify.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

namespace {

void OverrideOnBaseModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->ClearAnimationSetBindings(true);
}

// A clip changed: the bindings built on it go, and the animators holding them rebind.
void OverrideOnMotionModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->ClearAnimationSetBindings(true);
}

// A function-local static gives callers a list that outlives the call, so both arms of their
// conditional have the same reference type when no base is set.
const std::vector<PPtr<AnimationClip>>& EmptyClipList()
{
    static const std::vector<PPtr<AnimationClip>> empty;
    return empty;
}

}  // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Allocator(label), m_BaseLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController() { ClearAnimationSetBindings(false); }

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyAnimatorController, &OverrideOnBaseModified,
                           kMessageParameterNone);
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMotion, &OverrideOnMotionModified, kMessageParameterNone);
}

// Loading fills m_Controller without joining the base's user list, so that happens here. The link
// is cleared first because awaking may follow an earlier SetBaseController or load.
void AnimatorOverrideController::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_BaseLink.Clear();
    if (RuntimeAnimatorController* base = m_Controller)
        base->GetUserList().AddUser(m_BaseLink);
    ClearAnimationSetBindings(true);
}

// Leaves the base's user list before dropping the bindings, so a change to the base no longer
// reaches this object during teardown. Users are not notified.
void AnimatorOverrideController::MainThreadCleanup()
{
    m_BaseLink.Clear();
    ClearAnimationSetBindings(false);
    Super::MainThreadCleanup();
}

void AnimatorOverrideController::SetBaseController(RuntimeAnimatorController* controller)
{
    m_Controller = controller;
    m_BaseLink.Clear();
    if (controller != nullptr)
        controller->GetUserList().AddUser(m_BaseLink);
    ClearAnimationSetBindings(true);
}

// Replaces the whole list. Duplicate originals are kept as given; the lookups settle them by
// taking the first.
void AnimatorOverrideController::SetOverrides(const std::vector<AnimationClipOverride>& clips)
{
    m_Clips = clips;
    ClearAnimationSetBindings(true);
}

// Pointers obtained from GetAnimationSetBindings or GetAnimationSet die here. During the
// notification m_Bindings still holds the old object, so a receiver should let go of it and fetch
// the new one later.
void AnimatorOverrideController::ClearAnimationSetBindings(bool notify)
{
    // The users may hold the bindings: they hear of it before the bindings go.
    if (notify)
        NotifyUsers();
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
}

const kinetra::ControllerConstant* AnimatorOverrideController::GetAsset() const
{
    const RuntimeAnimatorController* base = m_Controller;
    return base != nullptr ? base->GetAsset() : nullptr;
}

const kinetra::AnimationSet* AnimatorOverrideController::GetAnimationSet() const
{
    const AnimationSetBindings* bindings = GetAnimationSetBindings();
    return bindings != nullptr ? bindings->animationSet : nullptr;
}

// Yields one entry per base entry, in the same order and with duplicates kept, because the
// constant refers to clips by index. With base {a, b, a} and overrides {a to x, a to y} the result
// is {x, b, x}.
const std::vector<PPtr<AnimationClip>>& AnimatorOverrideController::GetAnimationClips() const
{
    const RuntimeAnimatorController* base = m_Controller;
    const std::vector<PPtr<AnimationClip>> baseClips = base != nullptr ? base->GetAnimationClips() : EmptyClipList();
    m_EffectiveClips.clear();
    m_EffectiveClips.reserve(baseClips.size());
    for (const PPtr<AnimationClip>& clip : baseClips) {
        const AnimationClipOverride* entry = nullptr;
        for (const AnimationClipOverride& candidate : m_Clips) {
            if (candidate.m_OriginalClip == clip) {
                entry = &candidate;
                // The first match ends the search even if its override does not resolve; a later
                // entry for the same clip is not tried.
                break;
            }
        }
        if (entry == nullptr) {
            m_EffectiveClips.push_back(clip);
            continue;
        }
        // Converting to a raw pointer tests whether the override resolves; the list itself stores
        // the PPtr.
        AnimationClip* replacement = entry->m_OverrideClip;
        m_EffectiveClips.push_back(replacement != nullptr ? entry->m_OverrideClip : entry->m_OriginalClip);
    }
    return m_EffectiveClips;
}

// Unlike GetAnimationClips, keeps an override that does not resolve: base {a, b} with a overridden
// by nothing gives {null, b}. A nested base still contributes its effective clips.
std::vector<PPtr<AnimationClip>> AnimatorOverrideController::CopyAnimationClips() const
{
    const RuntimeAnimatorController* base = m_Controller;
    const std::vector<PPtr<AnimationClip>> baseClips = base != nullptr ? base->GetAnimationClips() : EmptyClipList();
    std::vector<PPtr<AnimationClip>> copy;
    copy.reserve(baseClips.size());
    for (const PPtr<AnimationClip>& clip : baseClips) {
        PPtr<AnimationClip> chosen = clip;
        for (const AnimationClipOverride& candidate : m_Clips) {
            if (candidate.m_OriginalClip == clip) {
                chosen = candidate.m_OverrideClip;
                break;
            }
        }
        copy.push_back(chosen);
    }
    return copy;
}

std::string AnimatorOverrideController::StringFromID(UInt32 id) const
{
    const RuntimeAnimatorController* base = m_Controller;
    return base != nullptr ? base->StringFromID(id) : std::string();
}

// Without a base the answer is true.
bool AnimatorOverrideController::GetMultiThreadedStateMachine() const
{
    const RuntimeAnimatorController* base = m_Controller;
    return base == nullptr || base->GetMultiThreadedStateMachine();
}

const std::vector<PPtr<TransilBehaviour>>* AnimatorOverrideController::GetBehaviours() const
{
    const RuntimeAnimatorController* base = m_Controller;
    return base != nullptr ? base->GetBehaviours() : nullptr;
}

const StateMachineBehaviourVectorDescription* AnimatorOverrideController::GetBehaviourTable() const
{
    const RuntimeAnimatorController* base = m_Controller;
    return base != nullptr ? base->GetBehaviourTable() : nullptr;
}

void AnimatorOverrideController::BuildAnimationSetBindings() const
{
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    m_Bindings = nullptr;
    // Without a base (or its constant) nothing is built; the entries stay for the next base.
    const kinetra::ControllerConstant* constant = GetAsset();
    if (constant == nullptr)
        return;
    // The build is reached from const getters, while UpdateClipLinks needs a non-const object.
    const_cast<AnimatorOverrideController*>(this)->UpdateClipLinks();
    m_Bindings = CreateAnimationSetBindings(*constant, GetAnimationClips(), m_Allocator);
}

const AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings() const
{
    if (m_Bindings == nullptr)
        BuildAnimationSetBindings();
    return m_Bindings;
}

// Only the base and the entries are stored; the bindings and the effective list are derived again
// after loading.
template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AnimatorOverrideController, 221, false)
VEXIL_INSTANTIATE_TRANSFERS(AnimatorOverrideController)
