/*
 * Exposes the m_Enabled flag of script behaviours to animation curves as a float. GenerateBinding
 * accepts the attribute, BindValue reports its type, and GetFloatValue and SetFloatValue find the
 * behaviour through TargetBehaviour; for any other target they read 0 or do nothing. One shared
 * instance exists between the create and destroy calls, and outside that span the getter returns
 * null.
 */
#include "Runtime/Transil/Internal/TransilBehaviourPropertyBinding.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Transil/TransilBehaviour.h"

namespace {

constexpr float kEnableThreshold = 0.001f;

TransilBehaviourPropertyBinding* s_Binding = nullptr;

TransilBehaviour* TargetBehaviour(const BoundCurve& bind)
{
    Object* target = bind.targetObject;
    if (target == nullptr || !IsDerivedFromClassID(target->GetClassID(), kTransilBehaviourBindingClassID))
        return nullptr;
    return static_cast<TransilBehaviour*>(target);
}

}  // namespace

float TransilBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bind) const
{
    TransilBehaviour* behaviour = TargetBehaviour(bind);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void TransilBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    // Both comparisons are strict: 0.001 disables, 0.0011 and -1 enable, and NaN disables because
    // it fails both.
    if (TransilBehaviour* behaviour = TargetBehaviour(bind))
        behaviour->SetEnabled(value > kEnableThreshold || value < -kEnableThreshold);
}

void TransilBehaviourPropertyBinding::SetPPtrValue(const BoundCurve&, SInt32) const {}

SInt32 TransilBehaviourPropertyBinding::GetPPtrValue(const BoundCurve&) const { return 0; }

bool TransilBehaviourPropertyBinding::GenerateBinding(const std::string& attribute, bool pptrCurve,
                                                      GenericBinding&) const
{
    return attribute == "m_Enabled" && !pptrCurve;
}

SInt32 TransilBehaviourPropertyBinding::BindValue(Object&, const GenericBinding&, BoundCurve&) const
{
    // The property is announced as a bool although its values travel as floats.
    return kMessageParameterBool;
}

void CreateTransilBehaviourPropertyBinding()
{
    // A repeated call keeps the existing instance, so pointers already handed out stay valid.
    if (s_Binding == nullptr)
        s_Binding = VexilNew<TransilBehaviourPropertyBinding>(kMemAnimation);
}

void DestroyTransilBehaviourPropertyBinding()
{
    if (s_Binding != nullptr)
        VexilDelete(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

TransilBehaviourPropertyBinding* GetTransilBehaviourPropertyBinding() { return s_Binding; }
