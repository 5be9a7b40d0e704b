// The shortcuts, the shake property and the dummy path.
#include "Packages/Tween/ChainedTweens/GlideShortcuts.h"

#include "Packages/Tween/ChainedTweens/GlideSpline.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Exception.h"

using Transil::String;
using VexilEngine::Transform;
using VexilEngine::Vector3;

// The values are separate bits, so kinds can be combined in one shake: Position and Eulers
// together are 1 | 4 = 5. A further kind needs the next free bit, 8.
TRANSIL_DEFINE_ENUM(Packages::GlideShakeType, "Packages", "GlideShakeType", "Packages")
{
    b.Attribute<Transil::FlagsAttribute>();
    b.Value("Position", 1);
    b.Value("Scale", 2);
    b.Value("Eulers", 4);
}

namespace Packages {

// The overrides are recorded under the names of the base operations they replace, since callers go
// through base wrappers such as tick and prepareForUse that dispatch virtually.
TRANSIL_DEFINE_CLASS(ShakeTweenProperty, "Packages", "ShakeTweenProperty", "Packages", AbstractTweenProperty)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_useLocalProperties);
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(EqualsOverride, "Equals");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
    TRANSIL_METHOD(randomDiminishingTarget);
}

TRANSIL_DEFINE_CLASS(GlideKitTweenExtensions, "Packages", "GlideKitTweenExtensions", "Packages", Transil::Object)
{
    TRANSIL_METHOD(positionTo);
    TRANSIL_METHOD(localPositionTo);
    TRANSIL_METHOD(rotationTo);
    TRANSIL_METHOD(localRotationTo);
    TRANSIL_METHOD(eulerAnglesTo);
    TRANSIL_METHOD(localEulerAnglesTo);
    // Two C++ functions share the recorded name scaleTo and are told apart by their end value, a
    // float here and a Vector3 in the next entry.
    TRANSIL_METHOD_AS(scaleToUniform, "scaleTo");
    TRANSIL_METHOD(scaleTo);
    TRANSIL_METHOD(shake);
    TRANSIL_METHOD(positionFrom);
    TRANSIL_METHOD(localPositionFrom);
    TRANSIL_METHOD(rotationFrom);
    TRANSIL_METHOD(localRotationFrom);
    TRANSIL_METHOD(eulerAnglesFrom);
    TRANSIL_METHOD(localEulerAnglesFrom);
    TRANSIL_METHOD(scaleFrom);
    TRANSIL_METHOD(colorTo);
    TRANSIL_METHOD(colorFrom);
}

TRANSIL_DEFINE_CLASS(GlideDummyPath, "Packages", "GlideDummyPath", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(OnDrawGizmos);
}

// ---- Shake ----

void ShakeTweenProperty::Ctor(Vector3 shakeMagnitude, GlideShakeType shakeType, int32_t frameMod,
                              bool useLocalProperties)
{
    // The offsets are added to the captured start on each acting tick; nothing in this class reads
    // the flag to decide that.
    _isRelative = true;
    _shakeMagnitude = shakeMagnitude;
    _shakeType = shakeType;
    _frameMod = frameMod;
    _useLocalProperties = useLocalProperties;
}

// Null and anything that is not a Transform are turned down when the property is added, before a
// start value is read.
bool ShakeTweenProperty::validateTargetOverride(Transil::Object* target)
{
    return target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>());
}

bool ShakeTweenProperty::EqualsOverride(Transil::Object* obj)
{
    // The order matters: the null test guards baseEquals, and baseEquals establishes the class
    // that the cast relies on. The whole mask is compared, so Position (1) and Position with Scale
    // (3) are not duplicates, while magnitude and frame interval are ignored.
    return obj != nullptr && baseEquals(obj) && static_cast<ShakeTweenProperty*>(obj)->_shakeType == _shakeType;
}

// Captures the resting values that every later tick offsets. Reading them again in the ticks would
// add each offset to the last one and let the object wander away.
void ShakeTweenProperty::prepareForUseOverride()
{
    Transil::Object* target = tweenTarget();
    _target = target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>())
                  ? static_cast<Transform*>(target)
                  : nullptr;
    Transform* shaken = Transil::CheckNull(_target);
    // The count starts over with each preparation, so with an interval of 3 the first movement
    // comes on the third tick after it.
    _frameCount = 0;
    // Only the chosen kinds are read. The tick tests the same bits and the same local flag, so it
    // never uses a start that was not captured, nor one from the other space.
    if (shakes(GlideShakeType::Position))
        _startPosition = _useLocalProperties ? shaken->get_localPosition() : shaken->get_position();
    if (shakes(GlideShakeType::Eulers))
        _startEulers = _useLocalProperties ? shaken->get_localEulerAngles() : shaken->get_eulerAngles();
    // Scale is read and written as local scale whatever _useLocalProperties says.
    if (shakes(GlideShakeType::Scale))
        _startScale = shaken->get_localScale();
}

// Draws each axis on its own between minus and plus its magnitude, then shrinks it: magnitude 2
// with a falloff of 0.25 lands within 0.5 either way. Each call draws again, so position, angles
// and scale in one tick do not move in step.
Vector3 ShakeTweenProperty::randomDiminishingTarget(float falloffValue)
{
    float x = VexilEngine::Random::Range(-_shakeMagnitude.x, _shakeMagnitude.x) * falloffValue;
    float y = VexilEngine::Random::Range(-_shakeMagnitude.y, _shakeMagnitude.y) * falloffValue;
    float z = VexilEngine::Random::Range(-_shakeMagnitude.z, _shakeMagnitude.z) * falloffValue;
    return Vector3{x, y, z};
}

void ShakeTweenProperty::tickOverride(float t)
{
    // An interval of 1, 0 or less skips the counting and acts on every tick.
    if (_frameMod > 1) {
        ++_frameCount;
        // With an interval of 3, counts 1 and 2 return here and count 3 writes. A skipped tick
        // writes nothing, so the object holds its last offset.
        if (_frameCount % _frameMod != 0)
            return;
    }
    // Falls from 1 to 0 as the eased fraction rises from 0 to 1; a tick acting at fraction 1
    // therefore writes the plain start values. With a linear ease at 0.3 of the way, the offsets
    // keep 0.7 of the magnitude.
    float falloff = 1.0f - easedTime(t);
    if (shakes(GlideShakeType::Position)) {
        Vector3 p = _startPosition + randomDiminishingTarget(falloff);
        if (_useLocalProperties)
            _target->set_localPosition(p);
        else
            _target->set_position(p);
    }
    if (shakes(GlideShakeType::Eulers)) {
        // The offset is added to the Euler angles as plain degrees per axis.
        Vector3 e = _startEulers + randomDiminishingTarget(falloff);
        if (_useLocalProperties)
            _target->set_localEulerAngles(e);
        else
            _target->set_eulerAngles(e);
    }
    if (shakes(GlideShakeType::Scale))
        _target->set_localScale(_startScale + randomDiminishingTarget(falloff));
}

GlideTweenConfig* GlideTweenConfig::shake(Vector3 shakeMagnitude, GlideShakeType shakeType, int32_t frameMod,
                                          bool useLocalProperties)
{
    // Hands back what addTweenProperty returns, so a shake chains with the other property calls.
    return addTweenProperty(Transil::New<ShakeTweenProperty>(shakeMagnitude, shakeType, frameMod, useLocalProperties));
}

// ---- Shortcuts ----

namespace {
// Every shortcut gets a config of its own; a shared one would gather the properties of earlier
// calls and hand them to the next tween.
GlideTweenConfig* GlideShortcutConfig() { return Transil::New<GlideTweenConfig>(); }
}  // namespace

// The pattern of all the To shortcuts: a config with a single property, passed to Glide::to. The
// end value is absolute, or an offset from the current value when isRelative is set.
GlideTween* GlideKitTweenExtensions::positionTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->position(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localPositionTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->localPosition(endValue, isRelative));
}
// Rotation turns the shorter way, so from 350 to 10 degrees it moves by +20.
GlideTween* GlideKitTweenExtensions::rotationTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->rotation(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localRotationTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->localRotation(endValue, isRelative));
}
// Euler angles follow the plain difference, so from 350 to 10 degrees this turns back through
// -340. It is the choice when the direction or several full turns matter.
GlideTween* GlideKitTweenExtensions::eulerAnglesTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->eulerAngles(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localEulerAnglesTo(Transform* self, float duration, Vector3 endValue,
                                                        bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->localEulerAngles(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::scaleToUniform(Transform* self, float duration, float endValue, bool isRelative)
{
    // One number serves all three axes: 2 becomes (2, 2, 2).
    return Glide::to(self, duration, GlideShortcutConfig()->scale(Vector3{endValue, endValue, endValue}, isRelative));
}
GlideTween* GlideKitTweenExtensions::scaleTo(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::to(self, duration, GlideShortcutConfig()->scale(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::shake(Transform* self, float duration, Vector3 shakeMagnitude,
                                           GlideShakeType shakeType, int32_t frameMod, bool useLocalProperties)
{
    return Glide::to(self, duration,
                     GlideShortcutConfig()->shake(shakeMagnitude, shakeType, frameMod, useLocalProperties));
}
// For the From shortcuts endValue is where the object starts: it is placed there at once and
// travels back to where it stood.
GlideTween* GlideKitTweenExtensions::positionFrom(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->position(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localPositionFrom(Transform* self, float duration, Vector3 endValue,
                                                       bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->localPosition(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::rotationFrom(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->rotation(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localRotationFrom(Transform* self, float duration, Vector3 endValue,
                                                       bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->localRotation(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::eulerAnglesFrom(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->eulerAngles(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::localEulerAnglesFrom(Transform* self, float duration, Vector3 endValue,
                                                          bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->localEulerAngles(endValue, isRelative));
}
GlideTween* GlideKitTweenExtensions::scaleFrom(Transform* self, float duration, Vector3 endValue, bool isRelative)
{
    return Glide::from(self, duration, GlideShortcutConfig()->scale(endValue, isRelative));
}
// Colour shortcuts take no relative flag and pass false, so endValue is the colour itself, not an
// amount to add.
GlideTween* GlideKitTweenExtensions::colorTo(VexilEngine::Material* self, float duration, VexilEngine::Color endValue,
                                             String* colorName)
{
    return Glide::to(self, duration, GlideShortcutConfig()->materialColor(endValue, colorName, false));
}
GlideTween* GlideKitTweenExtensions::colorFrom(VexilEngine::Material* self, float duration, VexilEngine::Color endValue,
                                               String* colorName)
{
    return Glide::from(self, duration, GlideShortcutConfig()->materialColor(endValue, colorName, false));
}

// ---- Dummy path ----

void GlideDummyPath::Ctor()
{
    pathName = String::New("");
    pathColor = VexilEngine::Color{1.0f, 0.0f, 1.0f, 1.0f};
    nodes = Transil::New<Transil::List<Vector3>>();
    // Two nodes at the origin give a new path a list that can be edited and drawn from straight
    // away.
    nodes->Add(Vector3{});
    nodes->Add(Vector3{});
    pathResolution = 50;
}

void GlideDummyPath::OnDrawGizmos()
{
    // Straight-line paths and a missing node list draw nothing, and no spline is built for them.
    if (forceStraightLinePath || nodes == nullptr)
        return;
    // The spline is rebuilt from the nodes on every draw, so a moved node shows the next time
    // without any cache to refresh.
    GlideSpline* spline = Transil::New<GlideSpline>(nodes, false);
    // The gizmo colour is global drawing state, so it has to be set before the spline draws.
    VexilEngine::Gizmos::set_color(pathColor);
    spline->drawGizmos(float(pathResolution));
}

}  // namespace Packages
