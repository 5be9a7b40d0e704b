// The Meadow's enumerations, the vector curve, the gradient wrapper, the axis flags and the curve resets.
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/CoreClasses.h"

#include <cmath>

using VexilEngine::AnimationCurve;
using VexilEngine::Keyframe;
using VexilEngine::Vector3;

// Registers the Meadow's enumerations and value classes with the script runtime and implements the
// classes' methods. The names and numbers given here repeat those of the C++ enumerations by hand,
// so a change to one side has to be made on the other, and renumbering changes what stored
// settings mean. The curve resets, for one curve or for three axes, all end in SetFlatKeys, while
// evaluation passes through Sample for each axis. Copies are made by handing the keys to a
// separate engine object, so that source and copy do not share a curve or gradient.
TRANSIL_DEFINE_ENUM(Meadow::ThreadMethod, "Meadow", "ThreadMethod", "Packages")
{
    b.Value("NoThreads", 0);
    b.Value("OnePerSystem", 1);
    b.Value("OneForAll", 2);
    b.Value("Automatic", 3);
}
TRANSIL_DEFINE_ENUM(Meadow::ThreadMethodComponent, "Meadow", "ThreadMethodComponent", "Packages")
{
    b.Value("InsideParticleCalculation", 0);
    b.Value("OnePerSystem", 1);
    b.Value("OneForAll", 2);
}
// Inherit takes 0 here and shifts the rest: 2 is OnePerSystem, but OneForAll in ThreadMethod.
// Convert between the two by name, not by a cast.
TRANSIL_DEFINE_ENUM(Meadow::ThreadMethodLocal, "Meadow", "ThreadMethodLocal", "Packages")
{
    b.Value("Inherit", 0);
    b.Value("NoThreads", 1);
    b.Value("OnePerSystem", 2);
    b.Value("OneForAll", 3);
}
TRANSIL_DEFINE_ENUM(Meadow::PIXELMODEC, "Meadow", "PIXELMODEC", "Packages")
{
    b.Value("Bilinear", 0);
    b.Value("Pixel32", 1);
}
TRANSIL_DEFINE_ENUM(Meadow::MEADOWORIGINC, "Meadow", "MEADOWORIGINC", "Packages")
{
    b.Value("TopLeft", 0);
    b.Value("TopCenter", 1);
    b.Value("TopRight", 2);
    b.Value("MiddleLeft", 3);
    b.Value("MiddleCenter", 4);
    b.Value("MiddleRight", 5);
    b.Value("BottomLeft", 6);
    b.Value("BottomCenter", 7);
    b.Value("BottomRight", 8);
}
TRANSIL_DEFINE_ENUM(Meadow::SOURCEC, "Meadow", "SOURCEC", "Packages")
{
    b.Value("State", 0);
    b.Value("Transform", 1);
    b.Value("WorldObject", 2);
    b.Value("SkinnedWorldObject", 3);
    b.Value("Script", 4);
    b.Value("Paint", 5);
    b.Value("Projection", 6);
}
TRANSIL_DEFINE_ENUM(Meadow::SORTINGC, "Meadow", "SORTINGC", "Packages")
{
    b.Value("Scrambled", 0);
    b.Value("ScrambledLinear", 1);
    b.Value("Burst", 2);
    b.Value("Linear", 3);
    b.Value("Reversed", 4);
    b.Value("NearestNeighbor", 5);
    b.Value("NearestNeighborReversed", 6);
    b.Value("Custom", 7);
}
TRANSIL_DEFINE_ENUM(Meadow::OVERFLOWMODEC, "Meadow", "OVERFLOWMODEC", "Packages")
{
    b.Value("SourceTransform", 0);
    b.Value("World", 1);
    b.Value("SourcePoint", 2);
}
TRANSIL_DEFINE_ENUM(Meadow::VALUEMETHOD, "Meadow", "VALUEMETHOD", "Packages")
{
    b.Value("Constant", 0);
    b.Value("RandomBetweenTwoValues", 1);
}
TRANSIL_DEFINE_ENUM(Meadow::VELOCITYBENDINGTYPEC, "Meadow", "VELOCITYBENDINGTYPEC", "Packages")
{
    b.Value("SourcePosition", 0);
    b.Value("ParticleDeltaPosition", 1);
}
TRANSIL_DEFINE_ENUM(Meadow::COLORSOURCEC, "Meadow", "COLORSOURCEC", "Packages")
{
    b.Value("Source", 0);
    b.Value("LifetimeColor", 1);
    b.Value("LifetimeColors", 2);
}
TRANSIL_DEFINE_ENUM(Meadow::ONDONE, "Meadow", "ONDONE", "Packages")
{
    b.Value("Inactivate", 0);
    b.Value("Destroy", 1);
}
TRANSIL_DEFINE_ENUM(Meadow::COLLISIONTYPEC, "Meadow", "COLLISIONTYPEC", "Packages")
{
    b.Value("Physics3D", 0);
    b.Value("Physics2D", 1);
}
TRANSIL_DEFINE_ENUM(Meadow::TRANSITIONTYPEC, "Meadow", "TRANSITIONTYPEC", "Packages")
{
    b.Value("Linear", 0);
    b.Value("EaseIn", 1);
    b.Value("EaseOut", 2);
}
TRANSIL_DEFINE_ENUM(Meadow::TURBULENCETYPE, "Meadow", "TURBULENCETYPE", "Packages")
{
    b.Value("None", 0);
    b.Value("Simplex", 1);
    b.Value("Perlin", 2);
}

namespace Meadow {

// Serializable classes: a field of one is stored with the component that holds it.
#define MEADOW_SERIALIZABLE(T, NAME)                                                                          \
    TRANSIL_DEFINE_RECORD(T, "Meadow", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

MEADOW_SERIALIZABLE(Vector3AnimationCurveC, "Vector3AnimationCurveC")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Evaluate);
    // Registered under the same name as the method above, so scripts see two overloads told apart
    // by their parameters; SetKeyValues below does the same.
    TRANSIL_METHOD_AS(EvaluateScaled, "Evaluate");
    TRANSIL_METHOD(HasKeys);
    TRANSIL_METHOD(SetKeyValues);
    TRANSIL_METHOD_AS(SetKeyValuesVector, "SetKeyValues");
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Reset1);
    TRANSIL_METHOD(ResetWithMidKey);
    TRANSIL_METHOD(Clone);
}

MEADOW_SERIALIZABLE(MeadowGradientC, "MeadowGradientC")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyTo);
}

MEADOW_SERIALIZABLE(MeadowAxisConstraintsC, "MeadowAxisConstraintsC") {}

TRANSIL_DEFINE_CLASS(AnimationCurveExtensions, "Meadow", "AnimationCurveExtensions", "Packages", Transil::Object)
{
    // Abstract and sealed together describe a class of static methods: no instances and no
    // subclasses.
    b.Flags(Transil::kClassAbstract | Transil::kClassSealed);
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Reset1);
}

// Replaces all keys of the curve in place. Both arrays must hold at least `count` entries, with
// times in rising order.
void SetFlatKeys(AnimationCurve* curve, const float* times, const float* values, int32_t count)
{
    if (curve == nullptr)
        return;
    auto* keys = Transil::Array<Keyframe>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        // Value initialisation zeroes the tangents, which keeps the curve level between two keys
        // of equal value.
        Keyframe key{};
        key.m_Time = times[i];
        key.m_Value = values[i];
        keys->Set(i, key);
    }
    curve->SetKeys(keys);
}

namespace {

// Only the fractional part of repeat * time is used: repeat 3 at time 0.5 gives 1.5 and samples at
// 0.5. A whole product wraps to 0, so repeat 1 at time 1 reads the start of the curve.
float Sample(AnimationCurve* curve, float repeat, float time)
{
    return curve != nullptr ? curve->Evaluate(std::fmod(repeat * time, 1.0f)) : 0.0f;
}

// Existing curves are refilled in place, so anyone else holding one sees the new keys.
void ResetAll(Vector3AnimationCurveC* curves, const float* times, const float* values, int32_t count)
{
    // Goes over the addresses of the fields, so that a curve made here is stored in the object
    // itself.
    for (AnimationCurve** axis : {&curves->x, &curves->y, &curves->z}) {
        if (*axis == nullptr)
            *axis = Transil::New<AnimationCurve>();
        SetFlatKeys(*axis, times, values, count);
    }
    curves->xRepeat = curves->yRepeat = curves->zRepeat = 1.0f;
}

}  // namespace

// The curves are not made here; until a reset or an assignment supplies them, each axis evaluates
// to 0. A repeat of 0 would pin sampling to time 0, hence the 1.
void Vector3AnimationCurveC::Ctor() { xRepeat = yRepeat = zRepeat = 1.0f; }

// The scale multiplies the sampled values, not the time: an axis reading 0.5 with scale 4 gives 2.
Vector3 Vector3AnimationCurveC::EvaluateScaled(float time, float scale)
{
    return Vector3{Sample(x, xRepeat, time), Sample(y, yRepeat, time), Sample(z, zRepeat, time)} * scale;
}

// One axis with a key is enough; missing and empty curves count alike.
bool Vector3AnimationCurveC::HasKeys()
{
    for (AnimationCurve* axis : {x, y, z}) {
        if (axis != nullptr && axis->get_length() > 0)
            return true;
    }
    return false;
}

// Changes value and tangents of one existing key on each axis and leaves its time alone, so the
// key order holds. No key is ever added.
void Vector3AnimationCurveC::SetKeyValuesVector(int32_t key, Vector3 value, float inTangent, float outTangent)
{
    const float components[3] = {value.x, value.y, value.z};
    int32_t axisIndex = 0;
    for (AnimationCurve* axis : {x, y, z}) {
        // The index advances before the null check, so with x missing, y still receives value.y.
        const float component = components[axisIndex++];
        if (axis == nullptr)
            continue;
        auto* keys = static_cast<Transil::Array<Keyframe>*>(axis->GetKeys());
        // An index outside the curve changes nothing on that axis; the axes may have different key
        // counts.
        if (key >= 0 && keys->Length() > key) {
            Keyframe& changed = (*keys)[key];
            changed.m_Value = component;
            changed.m_InTangent = inTangent;
            changed.m_OutTangent = outTangent;
        }
        // The edit was made in the key array, and this call hands it to the curve.
        axis->SetKeys(keys);
    }
}

void Vector3AnimationCurveC::Reset()
{
    const float times[2] = {0.0f, 1.0f}, values[2] = {0.0f, 0.0f};
    ResetAll(this, times, values, 2);
}

// Evaluates to (1, 1, 1) throughout, which makes it neutral as a multiplier.
void Vector3AnimationCurveC::Reset1()
{
    const float times[2] = {0.0f, 1.0f}, values[2] = {1.0f, 1.0f};
    ResetAll(this, times, values, 2);
}

// The middle key has index 1, so SetKeyValues(1, v) afterwards gives a curve that goes from 0 to v
// at half time and back to 0.
void Vector3AnimationCurveC::ResetWithMidKey()
{
    const float times[3] = {0.0f, 0.5f, 1.0f}, values[3] = {0.0f, 0.0f, 0.0f};
    ResetAll(this, times, values, 3);
}

// The copy gets a curve on each axis even where this one has none; such a curve stays without
// assigned keys.
Vector3AnimationCurveC* Vector3AnimationCurveC::Clone()
{
    auto* copy = Transil::New<Vector3AnimationCurveC>();
    AnimationCurve* const mine[3] = {x, y, z};
    AnimationCurve** theirs[3] = {&copy->x, &copy->y, &copy->z};
    for (int32_t i = 0; i < 3; ++i) {
        *theirs[i] = Transil::New<AnimationCurve>();
        if (mine[i] != nullptr)
            (*theirs[i])->SetKeys(mine[i]->GetKeys());
    }
    copy->xRepeat = xRepeat;
    copy->yRepeat = yRepeat;
    copy->zRepeat = zRepeat;
    return copy;
}

void MeadowGradientC::Ctor() { gradient = Transil::New<VexilEngine::Gradient>(); }

// Overwrites the keys of the target's own gradient, making one if needed. With no source gradient
// the target keeps what it had.
void MeadowGradientC::CopyTo(MeadowGradientC* copy)
{
    if (copy == nullptr || gradient == nullptr)
        return;
    if (copy->gradient == nullptr)
        copy->gradient = Transil::New<VexilEngine::Gradient>();
    copy->gradient->SetKeys(gradient->get_colorKeys(), gradient->get_alphaKeys());
}

// Null stays null here, unlike in Clone, so a caller can still tell that no curve was set.
AnimationCurve* CopyCurve(AnimationCurve* curve)
{
    if (curve == nullptr)
        return nullptr;
    auto* copy = Transil::New<AnimationCurve>();
    copy->SetKeys(curve->GetKeys());
    return copy;
}

// Unlike the reset of the vector curve, this cannot supply a missing curve, because it receives
// only the pointer's value.
void AnimationCurveExtensions::Reset(AnimationCurve* animationCurve)
{
    const float times[2] = {0.0f, 1.0f}, values[2] = {0.0f, 0.0f};
    SetFlatKeys(animationCurve, times, values, 2);
}

void AnimationCurveExtensions::Reset1(AnimationCurve* animationCurve)
{
    const float times[2] = {0.0f, 1.0f}, values[2] = {1.0f, 1.0f};
    SetFlatKeys(animationCurve, times, values, 2);
}

}  // namespace Meadow
