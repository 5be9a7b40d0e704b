#pragma once
// The enable-state binding of script behaviours for animation curves: a curve bound to the attribute
// "m_Enabled" of a TransilBehaviour switches the behaviour on and off. The animation system reaches
// properties owned by other modules only through IAnimationBinding.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class Object;

// What the animation system hands a binding for one bound curve: the object the curve animates.
struct BoundCurve {
    Object* targetObject = nullptr;
};
// The record a successful attribute bind may fill (the custom bindings of this module leave it alone).
struct GenericBinding {
    UInt32 attribute = 0;
    SInt32 customType = 0;
};

// The animation system's interface to properties of other modules; one operation per access, in this order.
class IAnimationBinding {
public:
    virtual ~IAnimationBinding();
    virtual float GetFloatValue(const BoundCurve& bind) const = 0;
    virtual void SetFloatValue(const BoundCurve& bind, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bind, SInt32 instanceID) const = 0;
    virtual SInt32 GetPPtrValue(const BoundCurve& bind) const = 0;
    virtual bool GenerateBinding(const std::string& attribute, bool pptrCurve, GenericBinding& outputBinding) const = 0;
    // A type code of the engine (100001 for bool) or a ClassID.
    virtual SInt32 BindValueToType(const GenericBinding& binding) const = 0;
    // The two text queries; both answer "" unless a binding has a text of its own.
    virtual std::string SerializedPropertyPathToCurveAttribute(const std::string& path) const;
    virtual std::string CurveAttributeToSerializedPath(const GenericBinding& binding) const;
};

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
    SInt32 BindValueToType(const GenericBinding& binding) const override;
};

// The ClassID and custom binding type the binding is registered for with the animator runtime.
constexpr int kTransilBehaviourBindingClassID = 114;
constexpr int kTransilBehaviourCustomBindingType = 24;

// The one instance, made by the behaviour class's start-up (label Animation) and freed by its clean-up; null
// outside that span.
void CreateTransilBehaviourPropertyBinding();
void DestroyTransilBehaviourPropertyBinding();
TransilBehaviourPropertyBinding* GetTransilBehaviourPropertyBinding();
