#pragma once
// Tween properties: each drives one quantity of a GlideTween's target from a start to an end value. The tween
// validates a property against its target when it is added (init follows), prepares it when the tween
// initialises (start, end and difference read from the target) and ticks it with the time inside the iteration.
// Named-value properties reach any public property of any object by its name: the setter is bound at
// validation, the getter at preparation, and a tick looks nothing up.
#include "Packages/Tween/ChainedTweens/GlideTween.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace Packages {

// A property's accessor bound to one object: the record of the property's get or set method, resolved for the
// object's class once, then called directly.
struct GlideAccessor : Transil::Object {
    TRANSIL_CLASS(GlideAccessor);
    TRANSIL_DECLARE_FIELD(Transil::Object*, m_Target, .Flags(Transil::kFieldPrivate));
    const Transil::Method* m_Method;  // C++ only

    template <class V>
    void Set(V value)
    {
        reinterpret_cast<void (*)(Transil::Object*, V)>(m_Method->m_Direct)(m_Target, value);
    }
    template <class V>
    V Get()
    {
        return reinterpret_cast<V (*)(Transil::Object*)>(m_Method->m_Direct)(m_Target);
    }
};

struct GlideTweenUtils : Transil::Object {
    TRANSIL_CLASS(GlideTweenUtils);
    // The function of that ease type; Linear for a value outside the enumeration.
    static GlideEaseFunction easeFunctionForType(GlideEaseType easeType);
    static VexilEngine::Color unclampedColorLerp(VexilEngine::Color start, VexilEngine::Color diff, float value);
    static VexilEngine::Vector2 unclampedVector2Lerp(VexilEngine::Vector2 start, VexilEngine::Vector2 diff,
                                                     float value);
    static VexilEngine::Vector3 unclampedVector3Lerp(VexilEngine::Vector3 start, VexilEngine::Vector3 diff,
                                                     float value);
    static VexilEngine::Vector4 unclampedVector4Lerp(VexilEngine::Vector4 start, VexilEngine::Vector4 diff,
                                                     float value);
    // The public property of that name on the object's class, as a setter taking (or a getter giving) V; none,
    // after the information line "could not find property with name: <name>", when the class has no such
    // accessor of that value type.
    template <class V>
    static GlideAccessor* setterForProperty(Transil::Object* targetObject, Transil::String* propertyName)
    {
        return accessorFor(targetObject, propertyName, Transil::ClassOf<V>(), true);
    }
    template <class V>
    static GlideAccessor* getterForProperty(Transil::Object* targetObject, Transil::String* propertyName)
    {
        return accessorFor(targetObject, propertyName, Transil::ClassOf<V>(), false);
    }
    static GlideAccessor* accessorFor(Transil::Object* targetObject, Transil::String* propertyName,
                                      Transil::Class* valueClass, bool setter);
};

// Marks the properties addressed by name: two of them are duplicates exactly when their names are equal.
struct IGenericProperty : Transil::Object {
    TRANSIL_CLASS(IGenericProperty);
};

template <class P>
struct GlideNamedValue;

struct AbstractTweenProperty : Transil::Object {
    TRANSIL_CLASS(AbstractTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _isInitialized, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, _isRelative, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTween*, _ownerTween, .Flags(Transil::kFieldFamily));
    GlideEaseFunction _easeFunction;  // C++ only: none until init or setEaseType

    void CtorRelative(bool isRelative) { _isRelative = isRelative; }

    bool Equals(Transil::Object* obj) { return Transil::CallVirtual<&Transil::Object::EqualsImpl>(this, obj); }
    void init(GlideTween* owner) { Transil::CallVirtual<&AbstractTweenProperty::initImpl>(this, owner); }
    bool validateTarget(Transil::Object* target)
    {
        return Transil::CallVirtual<&AbstractTweenProperty::validateTargetImpl>(this, target);
    }
    void tick(float totalElapsedTime)
    {
        Transil::CallVirtual<&AbstractTweenProperty::tickImpl>(this, totalElapsedTime);
    }
    void prepareForUse() { Transil::CallVirtual<&AbstractTweenProperty::prepareForUseImpl>(this); }
    // The name of a property addressed by name, else none.
    Transil::String* genericPropertyName()
    {
        return Transil::CallVirtual<&AbstractTweenProperty::genericPropertyNameImpl>(this);
    }

    bool isInitialized() const { return _isInitialized; }
    void setEaseType(GlideEaseType easeType);
    // A member-wise copy, not initialised, without owner or ease.
    AbstractTweenProperty* clone();

    bool EqualsImpl(Transil::Object* obj);
    void initImpl(GlideTween* owner);
    bool validateTargetImpl(Transil::Object*) { return true; }
    void tickImpl(float) {}
    void prepareForUseImpl() {}
    Transil::String* genericPropertyNameImpl() { return nullptr; }

protected:
    // The one body of the named-value properties (GlideProperties.cpp) reads the owner tween as they would.
    template <class P>
    friend struct GlideNamedValue;

    // The duplicate rule of the base: by name for named properties, else the same class, else the same object.
    bool baseEquals(Transil::Object* obj);
    // The eased fraction of the iteration (eased-time mode); the end (1) for an iteration of no length.
    float easedTime(float t);
    // The eased value (value mode); the end for an iteration of no length.
    float easedValue(float t, float start, float change);
    bool tweenIsFrom() const;
    Transil::Object* tweenTarget() const;
};

struct AbstractVector3TweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(AbstractVector3TweenProperty);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _target, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _originalEndValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _endValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _diffValue, .Flags(Transil::kFieldFamily));

    void CtorVector3(VexilEngine::Vector3 endValue, bool isRelative);
    void resetWithNewEndValue(VexilEngine::Vector3 endValue);

    bool validateTargetOverride(Transil::Object* target);
    void prepareForUseOverride();

protected:
    // The transform the tween targets (none when it is not one).
    void bindTransformTarget();
    // _endValue, then start and end for the mode, from the current value; the difference rule.
    void captureFrom(VexilEngine::Vector3 current);
    VexilEngine::Vector3 valueAt(float t) { return _startValue + _diffValue * easedTime(t); }
};

struct AbstractColorTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(AbstractColorTweenProperty);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, _target, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, _originalEndValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, _startValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, _endValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, _diffValue, .Flags(Transil::kFieldFamily));

    void CtorColor(VexilEngine::Color endValue, bool isRelative);
    bool validateTargetOverride(Transil::Object* target);
    void initOverride(GlideTween* owner);
    void prepareForUseOverride();

protected:
    void captureFrom(VexilEngine::Color current);
};

struct AbstractQuaternionTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(AbstractQuaternionTweenProperty);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _target, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _originalEndValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _startValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _endValue, .Flags(Transil::kFieldFamily));

    void CtorQuaternion(VexilEngine::Quaternion endValue, bool isRelative);
    bool validateTargetOverride(Transil::Object* target);
    void prepareForUseOverride();
};

// ---- Named-value properties ----
// Nine classes, one body (GlideNamedValue in GlideProperties.cpp): each class holds its fields and names its
// record; validation, preparation and ticks are the body's, for the class's value type.

#define VEXIL_GLIDE_NAMED_MEMBERS(EndType)                               \
    void Ctor(Transil::String* name, EndType endValue, bool isRelative); \
    bool validateTargetOverride(Transil::Object* target);                \
    void prepareForUseOverride();                                        \
    void tickOverride(float totalElapsedTime);                           \
    Transil::String* genericPropertyNameOverride() { return propertyName; }

struct FloatTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(FloatTweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _originalEndValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _endValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _diffValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(float)
};

struct IntTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(IntTweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _originalEndValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _endValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _diffValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(int32_t)
    // An eased value rounded to the nearest whole number, halves away from zero; NaN and values beyond the
    // range of int end on the nearest bound (NaN on 0).
    static int32_t roundEased(float value);
};

struct Vector2TweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(Vector2TweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, _originalEndValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, _endValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, _diffValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(VexilEngine::Vector2)
};

struct Vector4TweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(Vector4TweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector4, _originalEndValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector4, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector4, _endValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector4, _diffValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(VexilEngine::Vector4)
};

struct Vector3TweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(Vector3TweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(VexilEngine::Vector3)
};

struct ColorTweenProperty : AbstractColorTweenProperty {
    TRANSIL_CLASS(ColorTweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    VEXIL_GLIDE_NAMED_MEMBERS(VexilEngine::Color)
    void initOverride(GlideTween* owner);
};

// One component (x; y and z in the subclasses) of a Vector3 property, the others read afresh at every tick.
struct Vector3XTweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(Vector3XTweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _getter, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(float, _originalEndValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(float, _startValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(float, _endValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(float, _diffValue, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));
    int32_t m_Component;  // C++ only: 0, 1 or 2 (x, y, z)

    VEXIL_GLIDE_NAMED_MEMBERS(float)
};
struct Vector3YTweenProperty : Vector3XTweenProperty {
    TRANSIL_CLASS(Vector3YTweenProperty);
    void CtorY(Transil::String* name, float endValue, bool isRelative);
};
struct Vector3ZTweenProperty : Vector3XTweenProperty {
    TRANSIL_CLASS(Vector3ZTweenProperty);
    void CtorZ(Transil::String* name, float endValue, bool isRelative);
};

#undef VEXIL_GLIDE_NAMED_MEMBERS

// ---- Transform and material properties ----

struct PositionTweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(PositionTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _useLocalPosition, .Flags(Transil::kFieldPrivate));
    void Ctor(VexilEngine::Vector3 endValue, bool isRelative, bool useLocalPosition);
    bool get_useLocalPosition() const { return _useLocalPosition; }
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct ScaleTweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(ScaleTweenProperty);
    void Ctor(VexilEngine::Vector3 endValue, bool isRelative);
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct EulerAnglesTweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(EulerAnglesTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _useLocalEulers, .Flags(Transil::kFieldPrivate));
    void Ctor(VexilEngine::Vector3 endValue, bool isRelative, bool useLocalEulers);
    bool get_useLocalEulers() const { return _useLocalEulers; }
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct RotationTweenProperty : AbstractVector3TweenProperty {
    TRANSIL_CLASS(RotationTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _useLocalRotation, .Flags(Transil::kFieldPrivate));
    void Ctor(VexilEngine::Vector3 endValue, bool isRelative, bool useLocalRotation);
    bool get_useLocalRotation() const { return _useLocalRotation; }
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct RotationQuaternionTweenProperty : AbstractQuaternionTweenProperty {
    TRANSIL_CLASS(RotationQuaternionTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _useLocalRotation, .Flags(Transil::kFieldPrivate));
    void Ctor(VexilEngine::Quaternion endValue, bool isRelative, bool useLocalRotation);
    bool get_useLocalRotation() const { return _useLocalRotation; }
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct MaterialColorTweenProperty : AbstractColorTweenProperty {
    TRANSIL_CLASS(MaterialColorTweenProperty);
    TRANSIL_DECLARE_FIELD(Transil::String*, _materialColorName, .Flags(Transil::kFieldPrivate));
    void Ctor(VexilEngine::Color endValue, Transil::String* colorName, bool isRelative);
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

}  // namespace Packages
