#pragma once
// The enable-state binding of script behaviours for animation curves: a curve bound to the attribute
// "m_Enabled" of a TransilBehaviour switches the behaviour on and off. The animation system reaches
// properties owned by other modules only through IAnimationBinding.
#include "Runtime/Objects/AnimationBinding.h"

class TransilBehaviourPropertyBinding : public IAnimationBinding {
public:
    // 1 when the behaviour is enabled, else 0.
    float GetFloatValue(const BoundCurve& bind) const override;
    // Enabled for |value| > 0.001, disabled otherwise, through the behaviour's enable operation.
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve& bind, SInt32 instanceID) const override;
    SInt32 GetPPtrValue(const BoundCurve& bind) const override;
    // Only "m_Enabled", and only on a curve of values; the output is not written.
    bool GenerateBinding(const std::string& attribute, bool pptrCurve, GenericBinding& outputBinding) const override;
    // The enabled flag, a bool.
    SInt32 BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const override;
};

// The ClassID and custom binding type the binding is registered for with the animator runtime.
constexpr int kTransilBehaviourBindingClassID = 114;
constexpr int kTransilBehaviourCustomBindingType = 24;

// The one instance, made by the behaviour class's start-up (label Animation) and freed by its clean-up; null
// outside that span.
void CreateTransilBehaviourPropertyBinding();
void DestroyTransilBehaviourPropertyBinding();
TransilBehaviourPropertyBinding* GetTransilBehaviourPropertyBinding();
