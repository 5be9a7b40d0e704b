#pragma once
// The Meadow's small value types: the enumerations of its settings (stored as 32-bit integers), a vector curve of
// three engine curves with a repeat factor per axis, a wrapper of an engine gradient, three axis flags, and the
// resets of an engine curve to a flat shape. Script-layer code: it reaches the engine through the scripting API.
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

namespace Meadow {

enum class ThreadMethod : int32_t { NoThreads = 0, OnePerSystem = 1, OneForAll = 2, Automatic = 3 };
enum class ThreadMethodComponent : int32_t { InsideParticleCalculation = 0, OnePerSystem = 1, OneForAll = 2 };
enum class ThreadMethodLocal : int32_t { Inherit = 0, NoThreads = 1, OnePerSystem = 2, OneForAll = 3 };
enum class PIXELMODEC : int32_t { Bilinear = 0, Pixel32 = 1 };
enum class MEADOWORIGINC : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
enum class SOURCEC : int32_t {
    State = 0,
    Transform = 1,
    WorldObject = 2,
    SkinnedWorldObject = 3,
    Script = 4,
    Paint = 5,
    Projection = 6,
};
enum class SORTINGC : int32_t {
    Scrambled = 0,
    ScrambledLinear = 1,
    Burst = 2,
    Linear = 3,
    Reversed = 4,
    NearestNeighbor = 5,
    NearestNeighborReversed = 6,
    Custom = 7,
};
enum class OVERFLOWMODEC : int32_t { SourceTransform = 0, World = 1, SourcePoint = 2 };
enum class VALUEMETHOD : int32_t { Constant = 0, RandomBetweenTwoValues = 1 };
enum class VELOCITYBENDINGTYPEC : int32_t { SourcePosition = 0, ParticleDeltaPosition = 1 };
enum class COLORSOURCEC : int32_t { Source = 0, LifetimeColor = 1, LifetimeColors = 2 };
enum class ONDONE : int32_t { Inactivate = 0, Destroy = 1 };
enum class COLLISIONTYPEC : int32_t { Physics3D = 0, Physics2D = 1 };
enum class TRANSITIONTYPEC : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2 };
enum class TURBULENCETYPE : int32_t { None = 0, Simplex = 1, Perlin = 2 };

// Three engine curves, one per axis; each axis is sampled at the fractional part of its repeat times the time,
// so over a normalised lifetime the curve runs that many times. Safe to evaluate from any attached thread.
struct Vector3AnimationCurveC : Transil::Object {
    TRANSIL_CLASS(Vector3AnimationCurveC);
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, x, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, y, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, z, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, xRepeat, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, yRepeat, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, zRepeat, .Flags(Transil::kFieldPublic));

    void Ctor();
    VexilEngine::Vector3 Evaluate(float time) { return EvaluateScaled(time, 1.0f); }
    // A missing curve reads 0 on its axis.
    VexilEngine::Vector3 EvaluateScaled(float time, float scale);
    bool HasKeys();
    void SetKeyValues(int32_t key, float value) { SetKeyValuesVector(key, {value, value, value}, 0.0f, 0.0f); }
    void SetKeyValuesVector(int32_t key, VexilEngine::Vector3 value, float inTangent, float outTangent);
    void Reset();
    void Reset1();
    void ResetWithMidKey();
    Vector3AnimationCurveC* Clone();
};

// One engine gradient, made by the constructor.
struct MeadowGradientC : Transil::Object {
    TRANSIL_CLASS(MeadowGradientC);
    TRANSIL_DECLARE_FIELD(VexilEngine::Gradient*, gradient, .Flags(Transil::kFieldPublic));

    void Ctor();
    void CopyTo(MeadowGradientC* copy);
};

// Axes on which the calculation freezes every particle's velocity.
struct MeadowAxisConstraintsC : Transil::Object {
    TRANSIL_CLASS(MeadowAxisConstraintsC);
    TRANSIL_DECLARE_FIELD(bool, x, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, y, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, z, .Flags(Transil::kFieldPublic));
};

// Resets of an engine curve: two keys at times 0 and 1, both 0 (Reset) or both 1 (Reset1). No curve: nothing.
struct AnimationCurveExtensions : Transil::Object {
    TRANSIL_CLASS(AnimationCurveExtensions);
    static void Reset(VexilEngine::AnimationCurve* animationCurve);
    static void Reset1(VexilEngine::AnimationCurve* animationCurve);
};

// A new curve with the keys of `curve` (null for null). Main thread: the engine fills curves there only.
VexilEngine::AnimationCurve* CopyCurve(VexilEngine::AnimationCurve* curve);

// A curve with keys of the given times and values, zero tangents.
void SetFlatKeys(VexilEngine::AnimationCurve* curve, const float* times, const float* values, int32_t count);

}  // namespace Meadow

TRANSIL_DECLARE_ENUM(Meadow::ThreadMethod);
TRANSIL_DECLARE_ENUM(Meadow::ThreadMethodComponent);
TRANSIL_DECLARE_ENUM(Meadow::ThreadMethodLocal);
TRANSIL_DECLARE_ENUM(Meadow::PIXELMODEC);
TRANSIL_DECLARE_ENUM(Meadow::MEADOWORIGINC);
TRANSIL_DECLARE_ENUM(Meadow::SOURCEC);
TRANSIL_DECLARE_ENUM(Meadow::SORTINGC);
TRANSIL_DECLARE_ENUM(Meadow::OVERFLOWMODEC);
TRANSIL_DECLARE_ENUM(Meadow::VALUEMETHOD);
TRANSIL_DECLARE_ENUM(Meadow::VELOCITYBENDINGTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::COLORSOURCEC);
TRANSIL_DECLARE_ENUM(Meadow::ONDONE);
TRANSIL_DECLARE_ENUM(Meadow::COLLISIONTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::TRANSITIONTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::TURBULENCETYPE);
