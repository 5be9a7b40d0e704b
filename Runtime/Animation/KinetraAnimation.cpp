#include "Runtime/Animation/KinetraAnimation.h"

#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animation/Internal/AnimationShared.h"
#include "Runtime/Animation/Internal/RendererBindingBridge.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Rendering/RendererAnimationBindingHooks.h"
#include "Runtime/Renderers/Renderer.h"

#include <vector>

using namespace animation_internal;

namespace {

AnimatorSkeletonHooks s_AnimatorSkeletonHooks;

// A renderer binding seen through IAnimationBinding: the bound word travels in the value index.
class RendererBindingAdapter final : public IAnimationBinding {
public:
    explicit RendererBindingAdapter(const GenericAnimationBinding& binding) : m_Binding(binding) {}
    const GenericAnimationBinding& Adapted() const { return m_Binding; }

    float GetFloatValue(const BoundCurve& bind) const override
    {
        Renderer* renderer = TargetRenderer(bind);
        return renderer != nullptr ? RendererBindingGetFloat(m_Binding, Word(bind), *renderer) : 0.0f;
    }
    void SetFloatValue(const BoundCurve& bind, float value) const override
    {
        if (Renderer* renderer = TargetRenderer(bind))
            RendererBindingSetFloat(m_Binding, Word(bind), *renderer, value);
    }
    void SetPPtrValue(const BoundCurve& bind, SInt32 instanceID) const override
    {
        if (Renderer* renderer = TargetRenderer(bind))
            RendererBindingSetPPtr(m_Binding, Word(bind), *renderer, instanceID);
    }
    SInt32 GetPPtrValue(const BoundCurve& bind) const override
    {
        Renderer* renderer = TargetRenderer(bind);
        return renderer != nullptr ? RendererBindingGetPPtr(m_Binding, Word(bind), *renderer) : 0;
    }
    bool GenerateBinding(const std::string& attribute, bool pptrCurve, GenericBinding& outputBinding) const override
    {
        UInt32 word = 0;
        if (!RendererBindingGenerate(m_Binding, attribute.c_str(), pptrCurve, word))
            return false;
        outputBinding.attribute = word;
        return true;
    }
    SInt32 BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override
    {
        if (!IsDerivedFromClassID(target.GetClassID(), kRendererClassID))
            return -1;
        UInt32 word = binding.attribute;
        const SInt32 type = RendererBindingValueType(m_Binding, word);
        bound.valueIndex = SInt32(word);
        return type;
    }

private:
    static UInt32 Word(const BoundCurve& bind) { return UInt32(bind.valueIndex); }
    static Renderer* TargetRenderer(const BoundCurve& bind)
    {
        Object* target = bind.targetObject;
        if (target == nullptr || !IsDerivedFromClassID(target->GetClassID(), kRendererClassID))
            return nullptr;
        return static_cast<Renderer*>(target);
    }

    const GenericAnimationBinding& m_Binding;
};

KinetraAnimation* s_Animation = nullptr;
std::vector<RendererBindingAdapter*>* s_RendererAdapters = nullptr;

void RegisterRendererBinding(int classID, int customType, const GenericAnimationBinding* binding)
{
    IAnimation* animation = GetKinetraAnimationInterface();
    if (animation == nullptr || binding == nullptr)
        return;
    if (s_RendererAdapters == nullptr)
        s_RendererAdapters = new std::vector<RendererBindingAdapter*>();
    RendererBindingAdapter* adapter = nullptr;
    for (RendererBindingAdapter* existing : *s_RendererAdapters) {
        if (&existing->Adapted() == binding)
            adapter = existing;
    }
    if (adapter == nullptr) {
        adapter = VexilNew<RendererBindingAdapter>(kMemAnimation, *binding);
        s_RendererAdapters->push_back(adapter);
    }
    animation->RegisterCustomBinding(classID, customType, adapter);
}

void FreeRendererAdapters()
{
    if (s_RendererAdapters == nullptr)
        return;
    for (RendererBindingAdapter* adapter : *s_RendererAdapters)
        VexilDelete(adapter, kMemAnimation);
    delete s_RendererAdapters;
    s_RendererAdapters = nullptr;
}

}  // namespace

void SetAnimatorSkeletonHooks(const AnimatorSkeletonHooks& hooks) { s_AnimatorSkeletonHooks = hooks; }

bool KinetraAnimation::GetSkeletonIndices(Object& animator, const UInt32* hashes, size_t count, UInt16* indices)
{
    return s_AnimatorSkeletonHooks.getSkeletonIndices != nullptr &&
           s_AnimatorSkeletonHooks.getSkeletonIndices(animator, hashes, count, indices);
}

JobGroupRef* KinetraAnimation::GetJobFence(Object& animator)
{
    return s_AnimatorSkeletonHooks.getJobFence != nullptr ? s_AnimatorSkeletonHooks.getJobFence(animator) : nullptr;
}

KinetraAnimation::~KinetraAnimation() = default;

void KinetraAnimation::RegisterCustomBinding(int classID, int customBindingType, IAnimationBinding* binding)
{
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        RegisterAnimationBinding(*cache, classID, customBindingType, binding);
}

void InitializeAnimationModule()
{
    if (s_Animation != nullptr)
        return;
    CreateGenericAnimationBindingCache();
    s_Animation = VexilNew<KinetraAnimation>(kMemAnimation);
    SetKinetraAnimationInterface(s_Animation);
}

void CleanupAnimationModule()
{
    if (GetKinetraAnimationInterface() == s_Animation)
        SetKinetraAnimationInterface(nullptr);
    if (s_Animation != nullptr)
        VexilDelete(s_Animation, kMemAnimation);
    s_Animation = nullptr;
    FreeRendererAdapters();
    DestroyGenericAnimationBindingCache();
}

void InstallRendererAnimationBindingHooks(EmissionColorChangedFunction emissionColorChanged)
{
    RendererAnimationBindingHooks hooks;
    hooks.registerCustomBinding = &RegisterRendererBinding;
    if (emissionColorChanged != nullptr)
        hooks.emissionColorChanged = emissionColorChanged;
    SetRendererAnimationBindingHooks(hooks);
}
