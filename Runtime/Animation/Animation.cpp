#include "Runtime/Animation/Animation.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Animation/Internal/AnimationShared.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using animation_internal::CurrentActiveTime;
using animation_internal::kRendererClassID;
using animation_internal::kTransformClassID;

// The two lists of the legacy animation manager: components updated in the frame and in the fixed step.
struct LegacyAnimationManager {
    ListNode<Animation> frameList;
    ListNode<Animation> physicsList;
};
LegacyAnimationManager* s_Manager = nullptr;

bool NameEquals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::strncmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Byte-wise on the common prefix, then the longer name is greater.
bool NameGreater(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);
    if (order != 0)
        return order > 0;
    return a.size() > b.size();
}

void RecordRenderers(Transform& transform, std::vector<Renderer*>& renderers)
{
    if (Vexil::GameObject* gameObject = transform.GetGameObjectPtr()) {
        if (auto* renderer = static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(kRendererClassID)))
            renderers.push_back(renderer);
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        RecordRenderers(transform.GetChild(i), renderers);
}

class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider {
public:
    int GetStateCount(Animation& animation) override { return animation.GetStateCount(); }
    void WriteStates(Animation& animation, UInt8* buffer, int count) override
    {
        for (int i = 0; i < count; ++i) {
            AnimationState* state = animation.GetStateAt(i);
            UInt8* record = buffer + 12 * i;
            record[0] = state->IsEnabled() ? 1 : 0;
            const float weight = state->GetWeight();
            const float time = float(state->GetTime());
            std::memcpy(record + 4, &weight, 4);
            std::memcpy(record + 8, &time, 4);
        }
    }
    void ReadStates(Animation& animation, const UInt8* buffer, int count) override
    {
        for (int i = 0; i < count; ++i) {
            AnimationState* state = animation.GetStateAt(i);
            const UInt8* record = buffer + 12 * i;
            float weight;
            float time;
            std::memcpy(&weight, record + 4, 4);
            std::memcpy(&time, record + 8, 4);
            state->SetEnabled(record[0] != 0);
            state->SetWeight(weight);
            state->SetTime(time);
        }
    }
};
AnimationStateNetworkProvider* s_NetworkProvider = nullptr;

}  // namespace

IAnimationStateNetworkProvider::~IAnimationStateNetworkProvider() = default;

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BoundCurves(kMemAnimation), m_ListNode(this)
{
}

Animation::~Animation()
{
    ClearRendererList();
    DeleteStates();
    m_BoundCurves.clear();
    m_Dirty |= kDirtyBoundCurves;
}

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(3);
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionIs(2)) {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? 1 : 0;
        }
    }
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        transfer.AlignTo4();
        transfer.Transfer(m_CullingType, "m_CullingType");
        if constexpr (TransferFunction::kIsReading) {
            if (m_CullingType == 2 || m_CullingType == 3)
                m_CullingType = 1;
        }
    }
}

VEXIL_INSTANTIATE_TRANSFERS(Animation)

void Animation::MainThreadCleanup()
{
    m_ListNode.RemoveFromList();
    // The states leave their clips' lists and the renderers lose their callbacks here, on the main thread: a
    // batched delete runs the destructor on the deleting thread, while the main thread may be walking a clip's
    // list or deleting a renderer (both deleted in the same pass).
    ClearRendererList();
    DeleteStates();
    Super::MainThreadCleanup();
}

void Animation::DeleteStates()
{
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_Queue.clear();
    m_ActiveStateCount = 0;
}

bool Animation::OwnsState(const AnimationState* state) const
{
    return state != nullptr && std::find(m_States.begin(), m_States.end(), state) != m_States.end();
}

void Animation::AddToManager() { AddToManagerInternal(); }
void Animation::RemoveFromManager() { m_ListNode.RemoveFromList(); }

void Animation::AddToManagerInternal()
{
    m_ListNode.RemoveFromList();
    if (s_Manager == nullptr)
        return;
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (IsInPlayMode()) {
        if (!GetEnabled() || !(m_Visible || m_CullingType == 0) || gameObject == nullptr ||
            !gameObject->IsActiveInHierarchy() || m_States.empty())
            return;
        m_ListNode.InsertBefore(m_AnimatePhysics ? s_Manager->physicsList : s_Manager->frameList);
    } else {
        if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
            return;
        m_ListNode.InsertBefore(s_Manager->frameList);
    }
}

void Animation::RendererEventCallback(void* userData, Object* sender, int eventType)
{
    auto* animation = static_cast<Animation*>(userData);
    if (eventType == kObjectBecameVisible) {
        animation->SetVisible(true);
    } else if (eventType == kObjectBecameInvisible) {
        animation->RecomputeVisibility();
    } else if (eventType == kWillDestroyObject) {
        std::vector<Renderer*>& list = animation->m_Renderers;
        for (size_t i = 0; i < list.size(); ++i) {
            if (static_cast<Object*>(list[i]) == sender) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
    }
}

void Animation::ClearRendererList()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEventCallback(&RendererEventCallback, this);
    m_Renderers.clear();
}

void Animation::RebuildRendererList()
{
    ClearRendererList();
    if (Vexil::GameObject* gameObject = GetGameObjectPtr()) {
        if (Transform* transform = gameObject->GetTransformPtr())
            RecordRenderers(*transform, m_Renderers);
    }
    for (Renderer* renderer : m_Renderers)
        renderer->AddEventCallback(&RendererEventCallback, this);
    RecomputeVisibility();
}

void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (Renderer* renderer : m_Renderers)
        visible |= renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsInPlayMode())
        return;
    const bool wasListed = m_ListNode.IsInList();
    AddToManagerInternal();
    if (!wasListed && m_ListNode.IsInList())
        UpdateAnimation(CurrentActiveTime());
}

AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    if (clip->IsLegacy())
        return clip;
    LogMessage(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                            clip->GetName(), GetName())
                   .c_str(),
               0, "", __LINE__, kLogModeWarning, clip->GetInstanceID());
    return nullptr;
}

void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double time = CurrentActiveTime();
    DeleteStates();
    m_States.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations) {
        AnimationClip* clip = CheckLegacyClip(reference);
        if (clip == nullptr)
            continue;
        auto* state = new AnimationState();
        state->SetOwner(this);
        state->Init(clip->GetName(), clip, unsigned(clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode), false,
                    time);
        m_States.push_back(state);
    }
    if (m_CullingType == 1)
        RebuildRendererList();
    m_Dirty |= kDirtyBoundCurves;
    AddToManagerInternal();
}

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States) {
        if (NameEquals(state->GetName(), name))
            return state;
    }
    return nullptr;
}

AnimationState* Animation::GetStateByClip(AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States) {
        if (state->GetClip() == clip)
            return state;
    }
    return nullptr;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAt(int index)
{
    BuildAnimationStates();
    return index >= 0 && size_t(index) < m_States.size() ? m_States[size_t(index)] : nullptr;
}

void Animation::ReportNotAttached(const AnimationState* state)
{
    VEXIL_ERROR_OBJECT(FormatString("The animation state %s could not be played because it is not attached to the "
                                    "animation component!\nYou have to provide an animation state that is attached "
                                    "to the same animation component.",
                                    state != nullptr ? state->GetName().c_str() : "")
                           .c_str(),
                       GetInstanceID());
}

void Animation::CrossFade(AnimationState* target, float fadeLength, int playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kPlayStopAll) != 0;
    const int layer = target != nullptr ? target->GetLayer() : 0;
    bool found = false;
    for (AnimationState* state : m_States) {
        if (!allLayers && state->GetLayer() != layer)
            continue;
        if (state == target) {
            state->SetEnabled(true);
            if (fadeLength > 0.001f)
                state->Fade(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
            found = true;
        } else if (fadeLength > 0.001f) {
            state->Fade(0.0f, fadeLength, true);
        } else {
            state->Stop();
            state->SetWeight(0);
        }
    }
    if (clearQueue) {
        for (size_t i = 0; i < m_Queue.size();) {
            AnimationState* queued = m_Queue[i].state;
            if (allLayers || queued->GetLayer() == layer) {
                queued->Stop();
                queued->SetFlag(AnimationState::kMarkedForDeletion, true);
                queued->SetFlag(AnimationState::kTemporaryCopy, true);
                m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    if (!found)
        ReportNotAttached(target);
}

AnimationState* Animation::CloneStateForQueue(AnimationState* source)
{
    BuildAnimationStates();
    if (!OwnsState(source)) {
        ReportNotAttached(source);
        return nullptr;
    }
    auto* copy = new AnimationState();
    copy->SetOwner(this);
    copy->Init(source->GetName() + " - Queued Clone", source->GetClip(), source->GetWrapMode(), true,
               CurrentActiveTime());
    copy->SetParentName(source->GetName());
    copy->SetLayer(source->GetLayer());
    copy->SetCurves(source->GetCurves(), false);
    copy->SetChangeMask(0);
    m_States.push_back(copy);
    m_Dirty |= kDirtySortStates;
    return copy;
}

void Animation::QueueCrossFade(AnimationState* state, float fadeLength, int playMode)
{
    AnimationState* copy = CloneStateForQueue(state);
    if (copy == nullptr)
        return;
    copy->SetFlag(AnimationState::kTemporaryCopy, true);
    m_Queue.push_back({playMode, 0, fadeLength, copy});
}

namespace {
void ReportNotFound(const std::string& name, SInt32 instanceID)
{
    VEXIL_ERROR_OBJECT(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease "
                                    "attach an animation clip with the name '%s' or call this function only for "
                                    "existing animations.",
                                    name.c_str(), name.c_str())
                           .c_str(),
                       instanceID);
}
}  // namespace

void Animation::CrossFadeByName(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFade(state, fadeLength, playMode, true);
    else
        ReportNotFound(name, GetInstanceID());
}

void Animation::QueueCrossFadeByName(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = GetState(name))
        QueueCrossFade(state, fadeLength, playMode);
    else
        ReportNotFound(name, GetInstanceID());
}

bool Animation::Play(const std::string& name, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFadeByName(name, 0, kPlayStopSameLayer);
    else
        CrossFadeByName(name, 0, playMode);
    return true;
}

void Animation::PlayState(AnimationState* state, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFade(state, 0, kPlayStopSameLayer);
    else
        CrossFade(state, 0, playMode, true);
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    if (AnimationState* state = GetStateByClip(clip)) {
        PlayState(state, playMode);
        return true;
    }
    LogMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__, kLogModeLog,
               GetInstanceID());
    return false;
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
}

void Animation::Deactivate(int operation)
{
    Stop();
    if (!m_BoundCurves.empty()) {
        m_BoundCurves.clear();
        m_Dirty |= kDirtyBoundCurves;
    }
    Super::Deactivate(operation);
}

void Animation::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ClearRendererList();
    if (m_CullingType == 1 && !m_States.empty())
        RebuildRendererList();
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (awakeMode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr &&
        gameObject->IsActiveInHierarchy() && IsInPlayMode())
        PlayDefaultAnimation(kPlayStopAll);
}

void Animation::UpdateQueuedAnimations(bool& needsSampling)
{
    float remainingInLayer = -1;
    float remainingInAll = -1;
    int computedLayer = 0;
    auto compute = [&](int layer) {
        remainingInLayer = 0;
        remainingInAll = 0;
        computedLayer = layer;
        for (AnimationState* state : m_States) {
            if (!state->IsEnabled())
                continue;
            if (state->GetWrapMode() == kWrapModeDefault || state->GetWrapMode() == kWrapModeOnce) {
                const float d = state->GetRangeEnd() - float(state->GetTime());
                remainingInAll = std::max(remainingInAll, d);
                if (state->GetLayer() == layer)
                    remainingInLayer = std::max(remainingInLayer, d);
            } else {
                remainingInAll = std::numeric_limits<float>::infinity();
                if (state->GetLayer() == layer)
                    remainingInLayer = std::numeric_limits<float>::infinity();
            }
        }
    };
    for (size_t i = 0; i < m_Queue.size();) {
        const QueuedAnimation entry = m_Queue[i];
        float remaining;
        if (entry.playMode == kPlayStopAll) {
            if (remainingInAll < 0)
                compute(entry.state->GetLayer());
            remaining = remainingInAll;
        } else {
            if (!(computedLayer == entry.state->GetLayer() && remainingInLayer >= 0))
                compute(entry.state->GetLayer());
            remaining = remainingInLayer;
        }
        if (entry.fadeLength >= remaining) {
            CrossFade(entry.state, entry.fadeLength, entry.playMode, false);
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            needsSampling = true;
            remainingInLayer = -1;
            remainingInAll = -1;
        } else {
            ++i;
        }
    }
}

void Animation::UpdateAnimation(double time)
{
    std::vector<AnimationState*> stopped;
    stopped.reserve(m_States.size());
    bool needsSampling = false;
    for (size_t i = 0; i < m_States.size();) {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && state->Update(time) && !state->HasFlag(AnimationState::kMarkedForDeletion))
            stopped.push_back(state);
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > 0.0001f)
            needsSampling = true;
        m_Dirty |= state->ConsumeChangeMask();
        if (state->HasFlag(AnimationState::kMarkedForDeletion)) {
            for (size_t q = 0; q < m_Queue.size(); ++q) {
                if (m_Queue[q].state == state) {
                    m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(q));
                    break;
                }
            }
            delete state;
            m_Dirty |= kDirtySortStates;
            m_States.erase(m_States.begin() + std::ptrdiff_t(i));
            m_ActiveStateCount = 0;
        } else {
            ++i;
        }
    }
    UpdateQueuedAnimations(needsSampling);
    for (AnimationState* state : stopped) {
        state->HoldLastFrame();
        needsSampling = true;
    }
    if (needsSampling)
        SampleAnimation();
    for (AnimationState* state : stopped)
        state->ReleaseLastFrame();
}

void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return NameGreater(a->GetName(), b->GetName());
    });
}

void Animation::RebuildBoundCurves()
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (root != nullptr) {
        CurveKeyMap map;
        InitializeCurveKeyMap(map);
        auto hashOf = [](UInt32& cached, const std::string& path, const char* attribute) {
            if (cached == 0)
                cached = HashCurveKey(path.c_str(), attribute);
            return cached;
        };
        auto keyOf = [&](UInt32& cached, const std::string& path, int classID, const char* attribute,
                         TransilScript* script) {
            CurveKey key;
            key.path = path.c_str();
            key.classID = classID;
            key.attribute = attribute;
            key.script = script;
            key.hash = hashOf(cached, path, attribute);
            return key;
        };
        // The last argument is the bound kind the curve's record can feed (0: any kind but the transform's).
        auto forEachCurve = [&](AnimationClip& clip, auto&& visit) {
            for (QuaternionCurve& curve : clip.m_RotationCurves)
                visit(keyOf(curve.hash, curve.path, kTransformClassID, "m_LocalRotation", nullptr),
                      static_cast<void*>(&curve), curve.curve.GetKeyCount() > 0, kBoundCurveRotation);
            for (Vector3Curve& curve : clip.m_PositionCurves)
                visit(keyOf(curve.hash, curve.path, kTransformClassID, "m_LocalPosition", nullptr),
                      static_cast<void*>(&curve), curve.curve.GetKeyCount() > 0, kBoundCurvePosition);
            for (Vector3Curve& curve : clip.m_ScaleCurves)
                visit(keyOf(curve.hash, curve.path, kTransformClassID, "m_LocalScale", nullptr),
                      static_cast<void*>(&curve), curve.curve.GetKeyCount() > 0, kBoundCurveScale);
            for (FloatCurve& curve : clip.m_FloatCurves)
                visit(keyOf(curve.hash, curve.path, curve.classID, curve.attribute.c_str(), curve.script),
                      static_cast<void*>(&curve), curve.curve.GetKeyCount() > 0, kBoundCurveUnbound);
        };
        for (AnimationState* state : m_States) {
            if (state->GetClip() != nullptr)
                forEachCurve(*state->GetClip(),
                             [&](const CurveKey& key, void*, bool, UInt32) { AddCurveKey(map, key); });
        }
        BindCurveKeys(map, *root, m_BoundCurves, m_AnimatedTransformRoots, m_ChannelMask);
        const size_t count = map.Size();
        for (AnimationState* state : m_States) {
            void** curves = count != 0 ? static_cast<void**>(MallocWithLabel(count * sizeof(void*), 16, kMemAnimation,
                                                                             kAllocateOptionNone, __FILE__, __LINE__))
                                       : nullptr;
            for (size_t k = 0; k < count; ++k)
                curves[k] = nullptr;
            state->SetCurves(curves, true);
            if (state->GetClip() == nullptr)
                continue;
            forEachCurve(*state->GetClip(), [&](const CurveKey& key, void* curve, bool hasKeys, UInt32 feeds) {
                if (!hasKeys)
                    return;
                const CurveKeyMap::Entry* entry = map.Find(key);
                if (entry == nullptr)
                    return;
                // A float curve naming a transform channel and a channel curve share a key: each record feeds
                // only the kind it can be evaluated as.
                const UInt32 kind = m_BoundCurves[size_t(entry->second)].Kind();
                const bool channel =
                    kind == kBoundCurvePosition || kind == kBoundCurveRotation || kind == kBoundCurveScale;
                if (feeds != kBoundCurveUnbound ? kind == feeds : !channel)
                    curves[size_t(entry->second)] = curve;
            });
        }
    }
    m_ActiveStateCount = 0;
    m_Dirty &= ~unsigned(kDirtyBoundCurves);
}

void Animation::SampleAnimation()
{
    for (const AnimationBoundCurve& bound : m_BoundCurves) {
        Object* found = nullptr;
        if (GetInstanceIDMap() != nullptr)
            GetInstanceIDMap()->Find(bound.targetInstanceID, found);
        if (bound.targetInstanceID == 0)
            found = nullptr;
        if (found != bound.targetObject) {
            m_BoundCurves.clear();
            m_Dirty |= kDirtyBoundCurves;
            break;
        }
    }
    if (m_Dirty & kDirtyBoundCurves)
        RebuildBoundCurves();
    if (m_Dirty & kDirtySortStates) {
        SortStates();
        m_Dirty &= ~unsigned(kDirtySortStates);
        m_ActiveStateCount = 0;
    }
    if (m_BoundCurves.empty())
        return;
    BlendAnimationStates(*this);
    const int mask = m_ChannelMask | (m_AnimatePhysics ? 0x10 : 0);
    for (Transform* transform : m_AnimatedTransformRoots)
        transform->SendTransformChanged(mask);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Animation, 111, false)

void LegacyAnimationUpdate()
{
    if (s_Manager == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    const bool fixed = time != nullptr && time->IsUsingFixedTimeStep();
    ListNode<Animation>& list = fixed ? s_Manager->physicsList : s_Manager->frameList;
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    ListNode<Animation> local;
    local.InitAsListHead();
    while (!list.IsListEmpty())
        list.next->InsertBefore(local);
    while (!local.IsListEmpty()) {
        ListNode<Animation>* node = local.next;
        node->InsertBefore(list);
        node->owner->UpdateAnimation(now);
    }
    local.RemoveFromList();
}

void InitializeAnimationClass()
{
    AnimationClip::SetClipChangedHook(&AnimationState::RefreshStatesOfClip);
    CleanupAnimationClass();  // a start-up without the clean-up of the last one (tests) starts afresh
    AnimationClip::SetClipChangedHook(&AnimationState::RefreshStatesOfClip);
    s_Manager = new LegacyAnimationManager();
    s_Manager->frameList.InitAsListHead();
    s_Manager->physicsList.InitAsListHead();
    GetPlayerFrameCallbacks().slots[kFrameCallbackLegacyAnimationUnused] = &LegacyAnimationUpdate;
    GetPlayerFrameCallbacks().slots[kFrameCallbackLegacyAnimation] = &LegacyAnimationUpdate;
    s_NetworkProvider = new AnimationStateNetworkProvider();
    SetAnimationStateNetworkProvider(s_NetworkProvider);
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void CleanupAnimationClass()
{
    AnimationClip::SetClipChangedHook(nullptr);
    if (s_Manager != nullptr) {
        while (!s_Manager->frameList.IsListEmpty())
            s_Manager->frameList.next->RemoveFromList();
        while (!s_Manager->physicsList.IsListEmpty())
            s_Manager->physicsList.next->RemoveFromList();
        s_Manager->frameList.RemoveFromList();
        s_Manager->physicsList.RemoveFromList();
        delete s_Manager;
        s_Manager = nullptr;
    }
    SetAnimationStateNetworkProvider(nullptr);
    delete s_NetworkProvider;
    s_NetworkProvider = nullptr;
}
