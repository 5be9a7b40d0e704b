#pragma once
// AnimatorOverrideController (221): a controller that plays its base controller (m_Controller) with some clips
// replaced. Constant, behaviours, names and the multi-threaded flag are the base's; the clip list is the base's
// with each clip swapped for the override of the first entry naming it (an override that does not resolve keeps
// the base's clip). Its animation-set bindings are built lazily from the base's constant and that list, and
// dropped, with its users told to rebind, whenever the base or one of its clips changes. Its entries survive a
// base that goes missing and apply again once a base is set.
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Kinetra/Allocator.h"

struct AnimationClipOverride {
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController {
    VEXIL_DECLARE_OBJECT_CLASS(AnimatorOverrideController, RuntimeAnimatorController)
public:
    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    const kinetra::ControllerConstant* GetAsset() const override;
    const kinetra::AnimationSet* GetAnimationSet() const override;
    // Rebuilds the effective list: valid until the next call.
    const std::vector<PPtr<AnimationClip>>& GetAnimationClips() const override;
    std::vector<PPtr<AnimationClip>> CopyAnimationClips() const override;
    std::string StringFromID(UInt32 id) const override;
    bool GetMultiThreadedStateMachine() const override;
    const AnimationSetBindings* GetAnimationSetBindings() const override;
    const std::vector<PPtr<TransilBehaviour>>* GetBehaviours() const override;
    const StateMachineBehaviourVectorDescription* GetBehaviourTable() const override;

    RuntimeAnimatorController* GetBaseController() const { return m_Controller; }
    // Joins the new base's users, drops the bindings and tells this controller's users.
    void SetBaseController(RuntimeAnimatorController* controller);
    const std::vector<AnimationClipOverride>& GetOverrides() const { return m_Clips; }
    void SetOverrides(const std::vector<AnimationClipOverride>& clips);

    // The bindings dropped; with notify the users rebind.
    void ClearAnimationSetBindings(bool notify);

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void BuildAnimationSetBindings() const;

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;
    mutable AnimationSetBindings* m_Bindings = nullptr;
    mutable kinetra::memory::KinetraAllocator m_Allocator;
    UserListNode m_BaseLink;
    mutable std::vector<PPtr<AnimationClip>> m_EffectiveClips;
};
