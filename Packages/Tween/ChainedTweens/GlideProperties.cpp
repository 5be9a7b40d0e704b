// The tween properties: the contract (init, validation, preparation, ticks, duplicates, clones), the named-value
// properties over accessors bound by name, and the transform and material properties.
#include "Packages/Tween/ChainedTweens/GlideProperties.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Reflection.h"

#include <cmath>
#include <cstring>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector2;
using VexilEngine::Vector3;
using VexilEngine::Vector4;

namespace Packages {

// ---- Records ----

TRANSIL_DEFINE_CLASS(GlideAccessor, "Packages", "GlideAccessor", "Packages", Transil::Object)
{
    b.Native<&GlideAccessor::m_Method>();
}

TRANSIL_DEFINE_CLASS(GlideTweenUtils, "Packages", "GlideTweenUtils", "Packages", Transil::Object)
{
    TRANSIL_METHOD(unclampedColorLerp);
    TRANSIL_METHOD(unclampedVector2Lerp);
    TRANSIL_METHOD(unclampedVector3Lerp);
    TRANSIL_METHOD(unclampedVector4Lerp);
}

TRANSIL_DEFINE_INTERFACE(IGenericProperty, "Packages", "IGenericProperty", "Packages")
{
    b.Declaration("get_propertyName", {}, Transil::TypeOf<String*>(), Transil::kMethodPublic);
}

TRANSIL_DEFINE_RECORD(AbstractTweenProperty, "Packages", "AbstractTweenProperty", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Native<&AbstractTweenProperty::_easeFunction>();
    TRANSIL_CONSTRUCTOR(CtorRelative);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(initImpl, "init").Virtual();
    TRANSIL_METHOD_AS(validateTargetImpl, "validateTarget").Virtual();
    // tick and prepareForUse are abstract, so each concrete property has to register its own
    // override under these exact names. init, validateTarget and genericPropertyName have bodies
    // here and are overridden only where a property needs something else.
    TRANSIL_METHOD_AS(tickImpl, "tick").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(prepareForUseImpl, "prepareForUse").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(genericPropertyNameImpl, "genericPropertyName").Virtual();
    TRANSIL_METHOD(isInitialized);
    TRANSIL_METHOD(setEaseType);
    TRANSIL_METHOD(clone);
}

TRANSIL_DEFINE_RECORD(AbstractVector3TweenProperty, "Packages", "AbstractVector3TweenProperty", "Packages",
                      &Transil::ParentClassOf<AbstractTweenProperty>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(CtorVector3);
    TRANSIL_METHOD(resetWithNewEndValue);
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
}

TRANSIL_DEFINE_RECORD(AbstractColorTweenProperty, "Packages", "AbstractColorTweenProperty", "Packages",
                      &Transil::ParentClassOf<AbstractTweenProperty>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(CtorColor);
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    // Of the typed bases, only this one overrides init, because its target may be an object that
    // merely leads to a Material; the lookup happens once there rather than at each tick.
    TRANSIL_METHOD_AS(initOverride, "init");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
}

TRANSIL_DEFINE_RECORD(AbstractQuaternionTweenProperty, "Packages", "AbstractQuaternionTweenProperty", "Packages",
                      &Transil::ParentClassOf<AbstractTweenProperty>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(CtorQuaternion);
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
}

// The name getter is registered twice on purpose. "get_propertyName" fills the IGenericProperty
// declaration, while "genericPropertyName" overrides the virtual that baseEquals calls; dropping
// either one leaves that route without the property's name.
#define VEXIL_GLIDE_NAMED_RECORD(T, Parent)                                    \
    TRANSIL_DEFINE_CLASS(T, "Packages", #T, "Packages", Parent)                \
    {                                                                          \
        b.Interface<IGenericProperty>();                                       \
        TRANSIL_CONSTRUCTOR(Ctor);                                             \
        TRANSIL_METHOD_AS(genericPropertyNameOverride, "get_propertyName");    \
        TRANSIL_METHOD_AS(genericPropertyNameOverride, "genericPropertyName"); \
        TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");           \
        TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");             \
        TRANSIL_METHOD_AS(tickOverride, "tick");                               \
    }

VEXIL_GLIDE_NAMED_RECORD(FloatTweenProperty, AbstractTweenProperty)
VEXIL_GLIDE_NAMED_RECORD(IntTweenProperty, AbstractTweenProperty)
VEXIL_GLIDE_NAMED_RECORD(Vector2TweenProperty, AbstractTweenProperty)
VEXIL_GLIDE_NAMED_RECORD(Vector4TweenProperty, AbstractTweenProperty)
VEXIL_GLIDE_NAMED_RECORD(Vector3TweenProperty, AbstractVector3TweenProperty)
#undef VEXIL_GLIDE_NAMED_RECORD

TRANSIL_DEFINE_CLASS(Vector3XTweenProperty, "Packages", "Vector3XTweenProperty", "Packages",
                     AbstractVector3TweenProperty)
{
    b.Native<&Vector3XTweenProperty::m_Component>();
    b.Interface<IGenericProperty>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "get_propertyName");
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "genericPropertyName");
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
}

TRANSIL_DEFINE_CLASS(ColorTweenProperty, "Packages", "ColorTweenProperty", "Packages", AbstractColorTweenProperty)
{
    b.Interface<IGenericProperty>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "get_propertyName");
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "genericPropertyName");
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(initOverride, "init");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
}

// The Y and Z variants register only a constructor. They inherit validation, preparation and ticks
// from Vector3XTweenProperty, and differ from it solely in the m_Component value their
// constructors leave behind.
TRANSIL_DEFINE_CLASS(Vector3YTweenProperty, "Packages", "Vector3YTweenProperty", "Packages", Vector3XTweenProperty)
{
    TRANSIL_CONSTRUCTOR(CtorY);
}
TRANSIL_DEFINE_CLASS(Vector3ZTweenProperty, "Packages", "Vector3ZTweenProperty", "Packages", Vector3XTweenProperty)
{
    TRANSIL_CONSTRUCTOR(CtorZ);
}

// validateTarget is not registered here, so these properties keep the check of their typed base: a
// Transform for the vector and quaternion ones, or one of four target kinds for the colour one.
#define VEXIL_GLIDE_TRANSFORM_RECORD(T, Parent)                    \
    TRANSIL_DEFINE_CLASS(T, "Packages", #T, "Packages", Parent)    \
    {                                                              \
        TRANSIL_CONSTRUCTOR(Ctor);                                 \
        TRANSIL_METHOD_AS(EqualsOverride, "Equals");               \
        TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse"); \
        TRANSIL_METHOD_AS(tickOverride, "tick");                   \
    }

VEXIL_GLIDE_TRANSFORM_RECORD(PositionTweenProperty, AbstractVector3TweenProperty)
VEXIL_GLIDE_TRANSFORM_RECORD(ScaleTweenProperty, AbstractVector3TweenProperty)
VEXIL_GLIDE_TRANSFORM_RECORD(EulerAnglesTweenProperty, AbstractVector3TweenProperty)
VEXIL_GLIDE_TRANSFORM_RECORD(RotationTweenProperty, AbstractVector3TweenProperty)
VEXIL_GLIDE_TRANSFORM_RECORD(RotationQuaternionTweenProperty, AbstractQuaternionTweenProperty)
VEXIL_GLIDE_TRANSFORM_RECORD(MaterialColorTweenProperty, AbstractColorTweenProperty)
#undef VEXIL_GLIDE_TRANSFORM_RECORD

// ---- GlideTweenUtils ----

GlideEaseFunction GlideTweenUtils::easeFunctionForType(GlideEaseType easeType)
{
    // The position in this table is the numeric value of the ease type, so the order must stay in
    // step with GlideEaseType: 0 is linear, 4 is quadratic ease-in, 25 is the elastic punch and 31
    // is bounce ease-in-out. A new ease type needs its entry at the matching position.
    static const GlideEaseFunction functions[] = {
        &GlideEaseLinear::EaseNone,       &GlideEaseSinusoidal::EaseIn,  &GlideEaseSinusoidal::EaseOut,
        &GlideEaseSinusoidal::EaseInOut,  &GlideEaseQuadratic::EaseIn,   &GlideEaseQuadratic::EaseOut,
        &GlideEaseQuadratic::EaseInOut,   &GlideEaseCubic::EaseIn,       &GlideEaseCubic::EaseOut,
        &GlideEaseCubic::EaseInOut,       &GlideEaseQuartic::EaseIn,     &GlideEaseQuartic::EaseOut,
        &GlideEaseQuartic::EaseInOut,     &GlideEaseQuintic::EaseIn,     &GlideEaseQuintic::EaseOut,
        &GlideEaseQuintic::EaseInOut,     &GlideEaseExponential::EaseIn, &GlideEaseExponential::EaseOut,
        &GlideEaseExponential::EaseInOut, &GlideEaseCircular::EaseIn,    &GlideEaseCircular::EaseOut,
        &GlideEaseCircular::EaseInOut,    &GlideEaseElastic::EaseIn,     &GlideEaseElastic::EaseOut,
        &GlideEaseElastic::EaseInOut,     &GlideEaseElastic::Punch,      &GlideEaseBack::EaseIn,
        &GlideEaseBack::EaseOut,          &GlideEaseBack::EaseInOut,     &GlideEaseBounce::EaseIn,
        &GlideEaseBounce::EaseOut,        &GlideEaseBounce::EaseInOut};
    int32_t index = static_cast<int32_t>(easeType);
    // An ease type outside the table, negative or too large, falls back to linear instead of
    // reading past the array.
    if (index < 0 || index >= int32_t(sizeof(functions) / sizeof(functions[0])))
        return &GlideEaseLinear::EaseNone;
    return functions[index];
}

// The second argument of these lerps is the change, not the end value, and the factor is not
// clamped. Eases that overshoot therefore carry through: start 2, change 4 and factor 1.25 give 7,
// beyond the end at 6.
Color GlideTweenUtils::unclampedColorLerp(Color start, Color diff, float value)
{
    return Color{start.r + diff.r * value, start.g + diff.g * value, start.b + diff.b * value,
                 start.a + diff.a * value};
}
Vector2 GlideTweenUtils::unclampedVector2Lerp(Vector2 start, Vector2 diff, float value)
{
    return Vector2{start.x + diff.x * value, start.y + diff.y * value};
}
Vector3 GlideTweenUtils::unclampedVector3Lerp(Vector3 start, Vector3 diff, float value)
{
    return Vector3{start.x + diff.x * value, start.y + diff.y * value, start.z + diff.z * value};
}
Vector4 GlideTweenUtils::unclampedVector4Lerp(Vector4 start, Vector4 diff, float value)
{
    return Vector4{start.x + diff.x * value, start.y + diff.y * value, start.z + diff.z * value,
                   start.w + diff.w * value};
}

// Binds one property of one object to a callable accessor by reflection. A null object, a null
// name, an unknown property, a missing getter or setter, or a type mismatch all end in the same
// way: a log line and a null result, which the caller must handle.
GlideAccessor* GlideTweenUtils::accessorFor(Transil::Object* targetObject, String* propertyName,
                                            Transil::Class* valueClass, bool setter)
{
    const Transil::Method* method = nullptr;
    if (targetObject != nullptr && propertyName != nullptr) {
        Transil::PropertyInfo* info = targetObject->GetType()->GetProperty(propertyName);
        // A read-only property has no setter and a write-only one no getter, so the same property
        // can be found for one direction and refused for the other.
        const Transil::Method* declared = info == nullptr ? nullptr : (setter ? info->m_Setter : info->m_Getter);
        // Static accessors are skipped since there is no instance to call them on. Resolving
        // against the object's runtime class makes an override in a derived class the method that
        // gets called, not the base declaration.
        if (declared != nullptr && declared->IsInstance())
            method = targetObject->m_Class->ResolveVirtual(declared);
        // Only an accessor of the asked value type is called: another type would be read or written wrongly.
        if (method != nullptr) {
            // For a setter the value type is its first parameter, for a getter its return type.
            // The class must match exactly, so an int property is refused when a float is asked
            // for; by-reference values and methods without a direct entry are refused too.
            const Transil::Type* type = setter ? method->ParameterType(0) : method->m_ReturnType;
            if (type == nullptr || type->m_Class != valueClass || type->m_ByRef || method->m_Direct == nullptr)
                method = nullptr;
        }
    }
    if (method == nullptr) {
        Glide::log(("could not find property with name: " +
                    (propertyName != nullptr ? String::ToUtf8(propertyName) : std::string()))
                       .c_str());
        return nullptr;
    }
    auto* accessor = Transil::New<GlideAccessor>();
    // The accessor keeps the object it was made for, so it cannot be reused for another target; a
    // property that moves to another target needs a new one.
    accessor->m_Target = targetObject;
    accessor->m_Method = method;
    return accessor;
}

// ---- AbstractTweenProperty ----

void AbstractTweenProperty::initImpl(GlideTween* owner)
{
    _isInitialized = true;
    _ownerTween = owner;
    // An ease set earlier through setEaseType wins; the owner's ease type is used only as the
    // default. The owner is needed for that default, hence the check on this path.
    if (_easeFunction == nullptr)
        _easeFunction = GlideTweenUtils::easeFunctionForType(Transil::CheckNull(owner)->get_easeType());
}

void AbstractTweenProperty::setEaseType(GlideEaseType easeType)
{
    _easeFunction = GlideTweenUtils::easeFunctionForType(easeType);
}

// Makes a shallow copy ready for another tween. The object is created from the runtime class, so
// the fields of derived properties are copied as well, and strings, targets and accessors are
// shared with the original rather than duplicated.
AbstractTweenProperty* AbstractTweenProperty::clone()
{
    auto* copy = static_cast<AbstractTweenProperty*>(Transil::NewObject(m_Class));
    // The object header is left out of the copy because the new object already has its own;
    // overwriting it would replace the identity and bookkeeping that NewObject set up.
    constexpr size_t header = sizeof(Transil::Object);
    std::memcpy(reinterpret_cast<char*>(copy) + header, reinterpret_cast<const char*>(this) + header,
                size_t(m_Class->InstanceSize()) - header);
    // The link to the old tween is cut so that init has to run again. The ease is cleared too, so
    // the copy takes its ease from its new owner even if the original had one set by setEaseType.
    // Other copied fields, such as a bound _setter, still refer to the old target until
    // validateTarget and prepareForUse replace them.
    copy->_isInitialized = false;
    copy->_ownerTween = nullptr;
    copy->_easeFunction = nullptr;
    return copy;
}

// Decides whether two properties count as duplicates. Two named properties are compared by name
// alone, whatever their classes: a float and an int property both called "speed" are equal, even
// with different end values. Otherwise properties of the same class are equal, so two position
// properties match whatever their settings.
bool AbstractTweenProperty::baseEquals(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    Transil::Class* generic = Transil::ClassOf<IGenericProperty>();
    if (m_Class->IsSubclassOf(generic) && obj->m_Class->IsSubclassOf(generic)) {
        String* mine = genericPropertyName();
        String* theirs = static_cast<AbstractTweenProperty*>(obj)->genericPropertyName();
        // With a missing name on either side, the two are equal only if both names are missing.
        if (mine == nullptr || theirs == nullptr)
            return mine == theirs;
        return String::Equals(mine, theirs);
    }
    if (obj->m_Class == m_Class)
        return true;
    return obj == this;
}

bool AbstractTweenProperty::EqualsImpl(Transil::Object* obj) { return baseEquals(obj); }

// A property without an owner counts as an ordinary tween towards its end value, not as a "from"
// tween.
bool AbstractTweenProperty::tweenIsFrom() const { return _ownerTween != nullptr && _ownerTween->isFrom; }
Transil::Object* AbstractTweenProperty::tweenTarget() const
{
    return _ownerTween != nullptr ? _ownerTween->target : nullptr;
}

// Gives the eased progress as a fraction, for values that are blended component by component or by
// Slerp. The result may leave the range 0 to 1 if the ease overshoots.
float AbstractTweenProperty::easedTime(float t)
{
    float d = Transil::CheckNull(_ownerTween)->duration;
    // Written as a negated comparison so that a NaN duration is caught along with zero and
    // negative ones. Such a tween has no progress to compute and jumps straight to its final
    // state: 1 when running forwards, 0 when reversed.
    if (!(d > 0.0f))
        return _ownerTween->isReversed ? 0.0f : 1.0f;
    return _easeFunction(t, 0.0f, 1.0f, d);
}

// Same rule as easedTime, but in the units of the value itself. With start 10, change 5 and a zero
// duration the result is 15 forwards and 10 reversed.
float AbstractTweenProperty::easedValue(float t, float start, float change)
{
    float d = Transil::CheckNull(_ownerTween)->duration;
    if (!(d > 0.0f))
        return _ownerTween->isReversed ? start : start + change;
    return _easeFunction(t, start, change, d);
}

// ---- Typed bases ----

void AbstractVector3TweenProperty::CtorVector3(Vector3 endValue, bool isRelative)
{
    // The requested value is kept apart from _endValue because preparation may swap or overwrite
    // _endValue. Each preparation starts again from this field, so it can be repeated without the
    // results piling up.
    _originalEndValue = endValue;
    _isRelative = isRelative;
}

bool AbstractVector3TweenProperty::validateTargetOverride(Transil::Object* target)
{
    return target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>());
}

// Leaves _target null when there is no owner, no target or a target that is not a Transform. The
// preparing methods pass _target through CheckNull right after this call; the ticks use it without
// a check, so preparation has to come first.
void AbstractVector3TweenProperty::bindTransformTarget()
{
    Transil::Object* target = tweenTarget();
    _target = target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>())
                  ? static_cast<Transform*>(target)
                  : nullptr;
}

// Sets the start and end from the value the target has now. A "from" tween runs backwards: with a
// requested value of 10 and a current value of 3 it starts at 10, ends at 3 and gets a change of
// -7.
void AbstractVector3TweenProperty::captureFrom(Vector3 current)
{
    _endValue = _originalEndValue;
    if (tweenIsFrom()) {
        _startValue = _endValue;
        _endValue = current;
    } else {
        _startValue = current;
    }
    // This must be the base step of this class. The derived overrides call captureFrom themselves,
    // so reaching one of them from here would recurse without end.
    prepareForUseOverride();
}

void AbstractVector3TweenProperty::prepareForUseOverride()
{
    // For a relative tween the end value is already the change. From 2 with an end value of 5, a
    // relative tween changes by 5 and arrives at 7, while an absolute one changes by 3 and arrives
    // at 5. A "from" tween takes the plain difference here whether it is relative or not.
    _diffValue = _isRelative && !tweenIsFrom() ? _endValue : _endValue - _startValue;
}

// Calls prepareForUse, not the base step above, so that the concrete property reads its target
// again. A tween towards a value then carries on from where the target is now instead of jumping
// back to its old start.
void AbstractVector3TweenProperty::resetWithNewEndValue(Vector3 endValue)
{
    _originalEndValue = endValue;
    prepareForUse();
}

void AbstractColorTweenProperty::CtorColor(Color endValue, bool isRelative)
{
    _originalEndValue = endValue;
    _isRelative = isRelative;
}

// A GameObject or Transform is accepted by its type alone; whether it has a Renderer, and so a
// material, is only looked up in init.
bool AbstractColorTweenProperty::validateTargetOverride(Transil::Object* target)
{
    if (target == nullptr)
        return false;
    Transil::Class* klass = target->m_Class;
    return klass->IsSubclassOf(Transil::ClassOf<VexilEngine::Material>()) ||
           klass->IsSubclassOf(Transil::ClassOf<VexilEngine::GameObject>()) ||
           klass->IsSubclassOf(Transil::ClassOf<Transform>()) ||
           klass->IsSubclassOf(Transil::ClassOf<VexilEngine::Renderer>());
}

void AbstractColorTweenProperty::initOverride(GlideTween* owner)
{
    // The owner is needed here even if an ease has been set already, because the material is
    // reached through the owner's target.
    Transil::Object* target = Transil::CheckNull(owner)->target;
    if (target != nullptr) {
        Transil::Class* klass = target->m_Class;
        if (klass->IsSubclassOf(Transil::ClassOf<VexilEngine::Material>())) {
            _target = static_cast<VexilEngine::Material*>(target);
        } else if (klass->IsSubclassOf(Transil::ClassOf<VexilEngine::GameObject>())) {
            // When there is no Renderer, _target is left as it was; a property that works on the
            // material then meets the CheckNull in its preparation.
            if (auto* renderer = static_cast<VexilEngine::GameObject*>(target)->GetComponent<VexilEngine::Renderer>())
                _target = renderer->get_material();
        } else if (klass->IsSubclassOf(Transil::ClassOf<Transform>())) {
            if (auto* renderer = static_cast<Transform*>(target)->GetComponent<VexilEngine::Renderer>())
                _target = renderer->get_material();
        } else if (klass->IsSubclassOf(Transil::ClassOf<VexilEngine::Renderer>())) {
            _target = static_cast<VexilEngine::Renderer*>(target)->get_material();
        }
    }
    AbstractTweenProperty::initImpl(owner);
}

void AbstractColorTweenProperty::captureFrom(Color current)
{
    _endValue = _originalEndValue;
    // Same swap as for the vector properties: a "from" tween starts at the requested colour and
    // ends at the colour read from the target.
    if (tweenIsFrom()) {
        _startValue = _endValue;
        _endValue = current;
    } else {
        _startValue = current;
    }
    prepareForUseOverride();
}

void AbstractColorTweenProperty::prepareForUseOverride()
{
    _diffValue = _isRelative && !tweenIsFrom() ? _endValue : Color::op_Subtraction(_endValue, _startValue);
}

void AbstractQuaternionTweenProperty::CtorQuaternion(Quaternion endValue, bool isRelative)
{
    _originalEndValue = endValue;
    _isRelative = isRelative;
}

bool AbstractQuaternionTweenProperty::validateTargetOverride(Transil::Object* target)
{
    return target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>());
}

// Only the relative case needs work, since rotations are blended between two end points and no
// change is stored. The offset is composed onto the start rotation. The caller must have reset
// _endValue from _originalEndValue first, or a second preparation would apply the offset twice.
void AbstractQuaternionTweenProperty::prepareForUseOverride()
{
    if (_isRelative && !tweenIsFrom())
        _endValue = Quaternion::op_Multiply(_startValue, _endValue);
}

// ---- Named-value properties ----

namespace {

// Returns a reference so the same function serves for reading a component in Prepare and for
// writing it in Tick. An index other than 0 or 1 means z.
float& GlideVectorComponent(Vector3& v, int32_t component)
{
    return component == 0 ? v.x : (component == 1 ? v.y : v.z);
}

// How a named-value property's tick turns the elapsed time into its value.
enum class GlideNamedEase {
    Value,         // value mode: ease(t, start, change, duration)
    RoundedValue,  // value mode, rounded to an int
    EasedTime,     // start + change x ease(t, 0, 1, duration), per component
    Component,     // value mode on one component of the vector the getter reads at each tick
};

// What the nine classes differ in: the value their accessors move (Whole), the value they keep (End) and
// the ease.
template <class P>
struct GlideNamedTraits;
template <>
struct GlideNamedTraits<FloatTweenProperty> {
    using Whole = float;
    static constexpr GlideNamedEase kEase = GlideNamedEase::Value;
};
template <>
struct GlideNamedTraits<IntTweenProperty> {
    using Whole = int32_t;
    static constexpr GlideNamedEase kEase = GlideNamedEase::RoundedValue;
};
template <>
struct GlideNamedTraits<Vector2TweenProperty> {
    using Whole = Vector2;
    static constexpr GlideNamedEase kEase = GlideNamedEase::EasedTime;
};
template <>
struct GlideNamedTraits<Vector3TweenProperty> {
    using Whole = Vector3;
    static constexpr GlideNamedEase kEase = GlideNamedEase::EasedTime;
};
template <>
struct GlideNamedTraits<Vector4TweenProperty> {
    using Whole = Vector4;
    static constexpr GlideNamedEase kEase = GlideNamedEase::EasedTime;
};
template <>
struct GlideNamedTraits<ColorTweenProperty> {
    using Whole = Color;
    static constexpr GlideNamedEase kEase = GlideNamedEase::EasedTime;
};
// Only here do the accessor type and the stored type differ: the accessors move a whole Vector3
// while start, end and change are single floats. The Y and Z properties use this entry as well,
// through the methods they inherit.
template <>
struct GlideNamedTraits<Vector3XTweenProperty> {
    using Whole = Vector3;
    static constexpr GlideNamedEase kEase = GlideNamedEase::Component;
};

// end − start: component-wise, wrapping for ints.
float GlideDifference(float end, float start) { return end - start; }
// The subtraction is done unsigned because signed overflow is undefined in C++. An end of
// 2147483647 and a start of -1 wrap to -2147483648.
int32_t GlideDifference(int32_t end, int32_t start) { return static_cast<int32_t>(uint32_t(end) - uint32_t(start)); }
Vector2 GlideDifference(Vector2 end, Vector2 start) { return end - start; }
Vector3 GlideDifference(Vector3 end, Vector3 start) { return end - start; }
Vector4 GlideDifference(Vector4 end, Vector4 start) { return end - start; }
Color GlideDifference(Color end, Color start) { return Color::op_Subtraction(end, start); }

// start + change x e.
Vector2 GlideLerp(Vector2 start, Vector2 change, float e)
{
    return GlideTweenUtils::unclampedVector2Lerp(start, change, e);
}
Vector3 GlideLerp(Vector3 start, Vector3 change, float e) { return start + change * e; }
Vector4 GlideLerp(Vector4 start, Vector4 change, float e)
{
    return GlideTweenUtils::unclampedVector4Lerp(start, change, e);
}
Color GlideLerp(Color start, Color change, float e) { return GlideTweenUtils::unclampedColorLerp(start, change, e); }

}  // namespace

// Holds the shared bodies of the named-value properties as static functions that take the property
// as self. Validate supplies the setter, Prepare reads the current value and fixes start and
// change, and Tick writes; they have to run in that order.
template <class P>
struct GlideNamedValue {
    using Traits = GlideNamedTraits<P>;
    using Whole = typename Traits::Whole;
    static constexpr GlideNamedEase kEase = Traits::kEase;

    template <class End>
    static void Construct(P* self, String* name, End endValue, bool isRelative)
    {
        self->_isRelative = isRelative;
        self->propertyName = name;
        self->_originalEndValue = endValue;
        // Component 0 is x. The Y and Z constructors go through this code first and then set their
        // own index.
        if constexpr (kEase == GlideNamedEase::Component)
            self->m_Component = 0;
    }

    // Validation also does the binding: the setter found here is the one Tick calls without a null
    // check. A property that failed validation must not be ticked, and a clone needs validating
    // against its own target, as its copied setter still writes to the old one.
    static bool Validate(P* self, Transil::Object* target)
    {
        self->_setter = GlideTweenUtils::setterForProperty<Whole>(target, self->propertyName);
        return self->_setter != nullptr;
    }

    static void Prepare(P* self)
    {
        GlideAccessor* getter = GlideTweenUtils::getterForProperty<Whole>(self->tweenTarget(), self->propertyName);
        // If the property cannot be read, the tween starts from a zero value and can still run,
        // because writing needs only the setter.
        Whole whole = getter != nullptr ? getter->template Get<Whole>() : Whole{};
        // The lambda lets one variable have a type that depends on the mode: a float for a single
        // component, the whole value otherwise. In component mode the getter is also kept, since
        // Tick reads the vector again.
        auto current = [&] {
            if constexpr (kEase == GlideNamedEase::Component) {
                self->_getter = getter;
                return GlideVectorComponent(whole, self->m_Component);
            } else {
                return whole;
            }
        }();
        // Starts again from the requested value, as an earlier preparation of a "from" tween has
        // left the old current value in _endValue.
        self->_endValue = self->_originalEndValue;
        if (self->tweenIsFrom()) {
            self->_startValue = self->_endValue;
            self->_endValue = current;
        } else {
            self->_startValue = current;
        }
        // A relative tween uses the requested value as the change itself. A "from" tween ignores
        // the relative flag and takes the difference: requested 10 and current 4 give a change of
        // -6.
        self->_diffValue = self->_isRelative && !self->tweenIsFrom()
                               ? self->_endValue
                               : GlideDifference(self->_endValue, self->_startValue);
    }

    static void Tick(P* self, float t)
    {
        if constexpr (kEase == GlideNamedEase::Value) {
            self->_setter->template Set<Whole>(self->easedValue(t, self->_startValue, self->_diffValue));
        } else if constexpr (kEase == GlideNamedEase::RoundedValue) {
            // The ease works in floats, so start and change are converted first and only the
            // finished value is rounded. Rounding the parts separately would let the steps drift.
            self->_setter->template Set<Whole>(
                IntTweenProperty::roundEased(self->easedValue(t, float(self->_startValue), float(self->_diffValue))));
        } else if constexpr (kEase == GlideNamedEase::EasedTime) {
            self->_setter->template Set<Whole>(GlideLerp(self->_startValue, self->_diffValue, self->easedTime(t)));
        } else {
            // Without a getter there is nothing to keep of the other components: they are written as zero.
            Vector3 whole = self->_getter != nullptr ? self->_getter->template Get<Vector3>() : Vector3{};
            // Only one component is replaced in a vector read just now, so changes made elsewhere
            // to the other two between ticks are kept rather than overwritten with values from the
            // start of the tween.
            GlideVectorComponent(whole, self->m_Component) = self->easedValue(t, self->_startValue, self->_diffValue);
            self->_setter->template Set<Vector3>(whole);
        }
    }
};

// EndType is the type of the stored start, end and change, which for Vector3XTweenProperty is
// float even though its accessors move a Vector3.
#define VEXIL_GLIDE_NAMED_BODY(T, EndType)                                                                         \
    void T::Ctor(String* name, EndType endValue, bool isRelative)                                                  \
    {                                                                                                              \
        GlideNamedValue<T>::Construct(this, name, endValue, isRelative);                                           \
    }                                                                                                              \
    bool T::validateTargetOverride(Transil::Object* target) { return GlideNamedValue<T>::Validate(this, target); } \
    void T::prepareForUseOverride() { GlideNamedValue<T>::Prepare(this); }                                         \
    void T::tickOverride(float t) { GlideNamedValue<T>::Tick(this, t); }

VEXIL_GLIDE_NAMED_BODY(FloatTweenProperty, float)
VEXIL_GLIDE_NAMED_BODY(IntTweenProperty, int32_t)
VEXIL_GLIDE_NAMED_BODY(Vector2TweenProperty, Vector2)
VEXIL_GLIDE_NAMED_BODY(Vector3TweenProperty, Vector3)
VEXIL_GLIDE_NAMED_BODY(Vector4TweenProperty, Vector4)
VEXIL_GLIDE_NAMED_BODY(ColorTweenProperty, Color)
VEXIL_GLIDE_NAMED_BODY(Vector3XTweenProperty, float)
#undef VEXIL_GLIDE_NAMED_BODY

int32_t IntTweenProperty::roundEased(float value)
{
    // NaN is the only value that differs from itself. It has to be caught first, since it would
    // pass both range checks below and reach the cast.
    if (value != value)
        return 0;
    float rounded = std::round(value);  // halves away from zero
    // The limit is 2 to the power 31 because a float cannot hold 2147483647 exactly. That power is
    // itself too large for an int, so it is included in the test.
    if (rounded >= 2147483648.0f)
        return 2147483647;
    // The lower limit is a valid int and an exact float, so only values below it are clamped. The
    // result is written as a subtraction because the literal 2147483648 does not fit an int.
    if (rounded < -2147483648.0f)
        return int32_t(-2147483647 - 1);
    return static_cast<int32_t>(rounded);
}

void ColorTweenProperty::initOverride(GlideTween* owner) { AbstractColorTweenProperty::initOverride(owner); }

void Vector3YTweenProperty::CtorY(String* name, float endValue, bool isRelative)
{
    Ctor(name, endValue, isRelative);
    // Has to follow the Ctor call, which sets the component to 0; the other way round this would
    // tween x.
    m_Component = 1;
}
void Vector3ZTweenProperty::CtorZ(String* name, float endValue, bool isRelative)
{
    Ctor(name, endValue, isRelative);
    // Set after Ctor for the same reason as in CtorY.
    m_Component = 2;
}

// ---- Transform and material properties ----

void PositionTweenProperty::Ctor(Vector3 endValue, bool isRelative, bool useLocalPosition)
{
    CtorVector3(endValue, isRelative);
    _useLocalPosition = useLocalPosition;
}
void PositionTweenProperty::prepareForUseOverride()
{
    bindTransformTarget();
    Vector3 current = _useLocalPosition ? Transil::CheckNull(_target)->get_localPosition()
                                        : Transil::CheckNull(_target)->get_position();
    // A relative "from" tween starts at an offset from the current position and comes back to it.
    // With a current value of 10 and an offset of 3 it starts at 13, ends at 10 and changes by -3.
    // captureFrom would take the offset as an absolute start, so this case sets both ends itself.
    if (tweenIsFrom() && _isRelative) {
        _endValue = current;
        _startValue = current + _originalEndValue;
        // The qualified call goes to the base step, which takes end minus start for a "from"
        // tween; an unqualified call would be this method again.
        AbstractVector3TweenProperty::prepareForUseOverride();
        return;
    }
    captureFrom(current);
}
void PositionTweenProperty::tickOverride(float t)
{
    Vector3 value = valueAt(t);
    // Must use the same space that preparation read from, or the start value would be applied in
    // the wrong coordinates.
    if (_useLocalPosition)
        _target->set_localPosition(value);
    else
        _target->set_position(value);
}

void ScaleTweenProperty::Ctor(Vector3 endValue, bool isRelative) { CtorVector3(endValue, isRelative); }
void ScaleTweenProperty::prepareForUseOverride()
{
    bindTransformTarget();
    // Unlike the position, a scale has no special case for a relative "from" tween: it starts at
    // the requested scale itself, and the relative flag matters only when tweening towards a
    // value.
    captureFrom(Transil::CheckNull(_target)->get_localScale());
}
void ScaleTweenProperty::tickOverride(float t) { _target->set_localScale(valueAt(t)); }

void EulerAnglesTweenProperty::Ctor(Vector3 endValue, bool isRelative, bool useLocalEulers)
{
    CtorVector3(endValue, isRelative);
    _useLocalEulers = useLocalEulers;
}
void EulerAnglesTweenProperty::prepareForUseOverride()
{
    bindTransformTarget();
    Transform* target = Transil::CheckNull(_target);
    // The change is a plain subtraction per axis with no wrapping. Going from 350 to 10 degrees
    // turns back through 340 degrees; RotationTweenProperty goes the short way instead.
    captureFrom(_useLocalEulers ? target->get_localEulerAngles() : target->get_eulerAngles());
}
void EulerAnglesTweenProperty::tickOverride(float t)
{
    if (_useLocalEulers)
        _target->set_localEulerAngles(valueAt(t));
    else
        _target->set_eulerAngles(valueAt(t));
}

void RotationTweenProperty::Ctor(Vector3 endValue, bool isRelative, bool useLocalRotation)
{
    CtorVector3(endValue, isRelative);
    _useLocalRotation = useLocalRotation;
}
// Does its own capture instead of calling captureFrom, because that would work out the change by
// plain subtraction, while angles have to be compared around the circle.
void RotationTweenProperty::prepareForUseOverride()
{
    bindTransformTarget();
    Transform* target = Transil::CheckNull(_target);
    Quaternion current = _useLocalRotation ? target->get_localRotation() : target->get_rotation();
    _endValue = _originalEndValue;
    Vector3 angles = current.get_eulerAngles();
    if (tweenIsFrom()) {
        _startValue = _endValue;
        _endValue = angles;
    } else {
        _startValue = angles;
    }
    // A relative turn is used as given and not wrapped, so an offset of 720 degrees really makes
    // two full turns.
    if (_isRelative && !tweenIsFrom()) {
        _diffValue = _endValue;
    } else {
        // DeltaAngle gives the shorter way round for each axis: from 350 to 10 degrees is +20, not
        // -340. An absolute rotation therefore never turns more than half a circle per axis, apart
        // from an ease that overshoots.
        _diffValue = Vector3{VexilEngine::Mathf::DeltaAngle(_startValue.x, _endValue.x),
                             VexilEngine::Mathf::DeltaAngle(_startValue.y, _endValue.y),
                             VexilEngine::Mathf::DeltaAngle(_startValue.z, _endValue.z)};
    }
}
void RotationTweenProperty::tickOverride(float t)
{
    // The angles are eased first and made into a rotation at each tick, which is what allows turns
    // of more than half a circle; a blend between two rotations could not tell them apart.
    Quaternion value = Quaternion::EulerVector(valueAt(t));
    if (_useLocalRotation)
        _target->set_localRotation(value);
    else
        _target->set_rotation(value);
}

void RotationQuaternionTweenProperty::Ctor(Quaternion endValue, bool isRelative, bool useLocalRotation)
{
    CtorQuaternion(endValue, isRelative);
    _useLocalRotation = useLocalRotation;
}
void RotationQuaternionTweenProperty::prepareForUseOverride()
{
    Transil::Object* target = tweenTarget();
    // Same binding as bindTransformTarget, repeated here because this class derives from the
    // quaternion base and not from the vector one.
    _target = target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>())
                  ? static_cast<Transform*>(target)
                  : nullptr;
    Quaternion current = _useLocalRotation ? Transil::CheckNull(_target)->get_localRotation()
                                           : Transil::CheckNull(_target)->get_rotation();
    // Resetting _endValue before the base step is essential, as that step multiplies a relative
    // offset into it.
    _endValue = _originalEndValue;
    if (tweenIsFrom()) {
        _startValue = _endValue;
        _endValue = current;
    } else {
        _startValue = current;
    }
    AbstractQuaternionTweenProperty::prepareForUseOverride();
}
void RotationQuaternionTweenProperty::tickOverride(float t)
{
    // Blends between two complete rotations, so a relative offset must already be part of
    // _endValue by now.
    Quaternion value = Quaternion::Slerp(_startValue, _endValue, easedTime(t));
    if (_useLocalRotation)
        _target->set_localRotation(value);
    else
        _target->set_rotation(value);
}

void MaterialColorTweenProperty::Ctor(Color endValue, String* colorName, bool isRelative)
{
    CtorColor(endValue, isRelative);
    _materialColorName = colorName;
}
void MaterialColorTweenProperty::prepareForUseOverride()
{
    // _target is not bound here but in the init of the colour base, so init has to run before
    // preparation. The colour is read from the same named material entry that the tick writes.
    captureFrom(Transil::CheckNull(_target)->GetColor(_materialColorName));
}
void MaterialColorTweenProperty::tickOverride(float t)
{
    // All four channels, alpha included, use the same eased fraction. The blend is not clamped, so
    // an overshooting ease can write channels outside the range between start and end.
    _target->SetColor(_materialColorName, GlideTweenUtils::unclampedColorLerp(_startValue, _diffValue, easedTime(t)));
}

}  // namespace Packages
