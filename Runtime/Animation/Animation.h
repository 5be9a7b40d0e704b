#pragma once
// Animation (111): the legacy animation component. One AnimationState per legacy clip of m_Animations; plays,
// cross-fades, queues and stops them; advances them in the frame update, or in every fixed step when it
// animates physics; blends their sampled values into the bound curves (LegacyCurveBinding.h). With culling
// type 1 it animates only while a renderer of its game object or below is visible. Main thread.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinding.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

#include <string>
#include <vector>

class Renderer;
class Transform;

// The networking view of a component's states: per state a 12-byte record {enabled byte, 3 unused bytes, weight,
// unwrapped time as float}, in state order, native byte order. Published through the module interfaces.
class IAnimationStateNetworkProvider {
public:
    virtual ~IAnimationStateNetworkProvider();
    virtual int GetStateCount(class Animation& animation) = 0;
    virtual void WriteStates(class Animation& animation, UInt8* buffer, int count) = 0;
    virtual void ReadStates(class Animation& animation, const UInt8* buffer, int count) = 0;
};

// Play modes; the play-by-name and play-default calls also take kPlayQueued.
enum AnimationPlayMode : int {
    kPlayStopSameLayer = 0,
    kPlayQueued = 1,
    kPlayStopAll = 4,
};

class Animation : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Animation, Behaviour)
public:
    typedef std::vector<AnimationState*> States;
    struct QueuedAnimation {
        int playMode;
        int reserved;
        float fadeLength;
        AnimationState* state;
    };
    enum : unsigned { kDirtyBoundCurves = 1, kDirtySortStates = 2 };
    static constexpr int kMaxActiveStates = 32;

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BuildAnimationStates();
    AnimationClip* CheckLegacyClip(AnimationClip* clip);
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateByClip(AnimationClip* clip);
    void CrossFade(AnimationState* state, float fadeLength, int playMode, bool clearQueue);
    void QueueCrossFade(AnimationState* state, float fadeLength, int playMode);
    bool Play(const std::string& name, int playMode);
    void CrossFadeByName(const std::string& name, float fadeLength, int playMode);
    void QueueCrossFadeByName(const std::string& name, float fadeLength, int playMode);
    void PlayState(AnimationState* state, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void Stop();
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    AnimationClip* GetClip() const { return m_Animation; }
    int GetStateCount();
    AnimationState* GetStateAt(int index);
    void UpdateAnimation(double time);
    void SampleAnimation();

    // List membership (the legacy animation manager) and culling.
    void AddToManagerInternal();
    void RebuildRendererList();
    void RecomputeVisibility();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    bool IsInManagerList() const { return m_ListNode.IsInList(); }
    ListNode<Animation>& GetListNode() { return m_ListNode; }
    const std::vector<Renderer*>& GetRenderers() const { return m_Renderers; }

    const States& GetStates() const { return m_States; }
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const dynamic_array<AnimationBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAnimatedTransformRoots() const { return m_AnimatedTransformRoots; }
    int GetChannelMask() const { return m_ChannelMask; }

    SInt32 m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    SInt32 m_CullingType = 0;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;

private:
    friend void BlendAnimationStates(Animation& animation);
    static void RendererEventCallback(void* userData, Object* sender, int eventType);
    AnimationState* CloneStateForQueue(AnimationState* state);
    void UpdateQueuedAnimations(bool& needsSampling);
    void RebuildBoundCurves();
    void SortStates();
    void DeleteStates();
    void ClearRendererList();
    bool OwnsState(const AnimationState* state) const;
    void ReportNotAttached(const AnimationState* state);

    bool m_Visible = false;
    std::vector<Transform*> m_AnimatedTransformRoots;
    int m_ChannelMask = 0;
    std::vector<Renderer*> m_Renderers;
    dynamic_array<AnimationBoundCurve> m_BoundCurves;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    unsigned m_Dirty = 0;
    ListNode<Animation> m_ListNode;
    std::vector<QueuedAnimation> m_Queue;
};

// Blends the enabled, weighted states of the component into its bound curves.
void BlendAnimationStates(Animation& animation);

// The legacy animation manager's update: every listed component of the frame list, or of the physics list inside
// a fixed step, advanced to the active time.
void LegacyAnimationUpdate();
// The module's class start-up and clean-up (the manager, the frame slots, the clip-changed hook, the network
// provider, the old field names).
void InitializeAnimationClass();
void CleanupAnimationClass();
