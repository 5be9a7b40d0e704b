#pragma once
// How the animation system reaches properties owned by other modules: each module registers an
// IAnimationBinding for a class and a custom binding type through the animation interface (IAnimation), which
// is installed by the animation module and null until it exists.
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class Object;
class IAnimationBinding;

// A curve's binding before it meets an object: the attribute is what a binding makes of the attribute name.
struct GenericBinding {
    UInt32 path = 0;  // hash of the transform path
    UInt32 attribute = 0;
    SInt32 script = 0;  // instance ID of the script of a script curve
    UInt16 classID = 0;
    UInt8 customType = 0;
    UInt8 isPPtrCurve = 0;
};

// A curve bound to one object: the value slot is the binding's own (an index, for instance).
struct BoundCurve {
    Object* targetObject = nullptr;
    SInt32 valueIndex = 0;
    UInt8 customType = 0;
    const IAnimationBinding* binding = nullptr;
};

// One operation per access, in this order.
class IAnimationBinding {
public:
    virtual ~IAnimationBinding();
    virtual float GetFloatValue(const BoundCurve& bind) const = 0;
    virtual void SetFloatValue(const BoundCurve& bind, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bind, SInt32 instanceID) const = 0;
    virtual SInt32 GetPPtrValue(const BoundCurve& bind) const = 0;
    virtual bool GenerateBinding(const std::string& attribute, bool pptrCurve, GenericBinding& outputBinding) const = 0;
    // Binds the curve to target: a type code of the engine (100001 bool, 100002 float) or a ClassID; -1 when the
    // target has nothing to bind.
    virtual SInt32 BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const = 0;
    // The two text queries; both answer "" unless a binding has a text of its own.
    virtual std::string SerializedPropertyPathToCurveAttribute(Object* target, const std::string& path) const;
    virtual std::string CurveAttributeToSerializedPath(const BoundCurve& bound) const;
};

// The animation module's services that other modules call.
class IAnimation {
public:
    virtual ~IAnimation();
    // The avatar skeleton node of each bone path hash of an animator without a transform hierarchy, in order;
    // false (with an error naming the avatar when a bone is missing) for an animator that keeps its hierarchy or
    // whose avatar lacks a bone: the mesh then skins from its bone transforms.
    virtual bool GetSkeletonIndices(Object& animator, const UInt32* hashes, size_t count, UInt16* indices);
    // Registers binding for the curves of classID marked with customBindingType.
    virtual void RegisterCustomBinding(int classID, int customBindingType, IAnimationBinding* binding) = 0;
    // The animator's pending skin jobs (its job fence); null for an object that is no animator.
    virtual JobGroupRef* GetJobFence(Object& animator);
};
