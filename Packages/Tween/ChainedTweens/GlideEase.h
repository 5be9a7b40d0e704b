#pragma once
// The ease functions of the chained tweens: one signature (t, b, c, d) -> value, t the time in the iteration
// (0..d), b the start, c the change and d the duration, in single precision (a few steps in double, as marked
// in GlideEase.cpp). GlideTweenUtils::easeFunctionForType turns a GlideEaseType into one.
#include "Platform/Transil/Object.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace Packages {

enum class GlideEaseType : int32_t {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    Punch,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut
};

// An ease function: (elapsed time, start value, change, duration) -> value.
using GlideEaseFunction = float (*)(float t, float b, float c, float d);

struct GlideEaseLinear : Transil::Object {
    TRANSIL_CLASS(GlideEaseLinear);
    static float EaseNone(float t, float b, float c, float d);
};

#define VEXIL_GLIDE_EASE_HOLDER(Name)                               \
    struct Name : Transil::Object {                                 \
        TRANSIL_CLASS(Name);                                        \
        static float EaseIn(float t, float b, float c, float d);    \
        static float EaseOut(float t, float b, float c, float d);   \
        static float EaseInOut(float t, float b, float c, float d); \
    }

VEXIL_GLIDE_EASE_HOLDER(GlideEaseSinusoidal);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseQuadratic);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseCubic);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseQuartic);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseQuintic);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseExponential);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseCircular);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseBack);
VEXIL_GLIDE_EASE_HOLDER(GlideEaseBounce);

#undef VEXIL_GLIDE_EASE_HOLDER

struct GlideEaseElastic : Transil::Object {
    TRANSIL_CLASS(GlideEaseElastic);
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
    // A decaying swing of amplitude c around 0: 0 at both ends, b ignored.
    static float Punch(float t, float b, float c, float d);
};

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::GlideEaseType);
