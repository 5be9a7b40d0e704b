// The 32 ease functions. Arguments and results are floats; where a step is in double (the trigonometric and
// power terms) it is computed in double and narrowed once.
#include "Packages/Tween/ChainedTweens/GlideEase.h"

#include <cmath>
#include <numbers>

// Computes easing curves. Apart from Punch, a function takes the elapsed time t, start value b,
// change c and duration d, and returns b plus the eased share of c, going from b at t = 0 to b + c
// at t = d. In, Out and InOut forms put the slow part at the start, the end or both. The functions
// keep no state and do not clamp t, and they divide by d, so d must not be zero.
TRANSIL_DEFINE_ENUM(Packages::GlideEaseType, "Packages", "GlideEaseType", "Packages")
{
    // A name's position is its enum value, from 0 for Linear to 31 for BounceInOut, so the order
    // here has to match the enum. A name inserted in the middle would shift all those after it.
    static const char* const names[] = {
        "Linear",       "SineIn",     "SineOut",   "SineInOut", "QuadIn",     "QuadOut",   "QuadInOut", "CubicIn",
        "CubicOut",     "CubicInOut", "QuartIn",   "QuartOut",  "QuartInOut", "QuintIn",   "QuintOut",  "QuintInOut",
        "ExpoIn",       "ExpoOut",    "ExpoInOut", "CircIn",    "CircOut",    "CircInOut", "ElasticIn", "ElasticOut",
        "ElasticInOut", "Punch",      "BackIn",    "BackOut",   "BackInOut",  "BounceIn",  "BounceOut", "BounceInOut"};
    for (int32_t i = 0; i < int32_t(sizeof(names) / sizeof(names[0])); ++i)
        b.Value(names[i], i);
}

namespace Packages {

namespace {
constexpr double kGlideEasePi = std::numbers::pi;
// The second constant of each pair is the first plus 1. That difference makes the Back curves land
// exactly: at u = 1 the bracket is 2.70158 - 1.70158 = 1.
constexpr float kGlideBackS = 1.70158f;
constexpr float kGlideBackS1 = 2.70158f;
constexpr float kGlideBackInOutS = 2.5949094f;
constexpr float kGlideBackInOutS1 = 3.5949094f;
}  // namespace

// Covers the families with exactly these three forms; Linear and Elastic are registered by hand
// because their methods differ.
#define VEXIL_GLIDE_EASE_RECORD(Name)                                          \
    TRANSIL_DEFINE_CLASS(Name, "Packages", #Name, "Packages", Transil::Object) \
    {                                                                          \
        TRANSIL_METHOD(EaseIn);                                                \
        TRANSIL_METHOD(EaseOut);                                               \
        TRANSIL_METHOD(EaseInOut);                                             \
    }

TRANSIL_DEFINE_CLASS(GlideEaseLinear, "Packages", "GlideEaseLinear", "Packages", Transil::Object)
{
    TRANSIL_METHOD(EaseNone);
}
VEXIL_GLIDE_EASE_RECORD(GlideEaseSinusoidal)
VEXIL_GLIDE_EASE_RECORD(GlideEaseQuadratic)
VEXIL_GLIDE_EASE_RECORD(GlideEaseCubic)
VEXIL_GLIDE_EASE_RECORD(GlideEaseQuartic)
VEXIL_GLIDE_EASE_RECORD(GlideEaseQuintic)
VEXIL_GLIDE_EASE_RECORD(GlideEaseExponential)
VEXIL_GLIDE_EASE_RECORD(GlideEaseCircular)
VEXIL_GLIDE_EASE_RECORD(GlideEaseBack)
VEXIL_GLIDE_EASE_RECORD(GlideEaseBounce)
TRANSIL_DEFINE_CLASS(GlideEaseElastic, "Packages", "GlideEaseElastic", "Packages", Transil::Object)
{
    TRANSIL_METHOD(EaseIn);
    TRANSIL_METHOD(EaseOut);
    TRANSIL_METHOD(EaseInOut);
    TRANSIL_METHOD(Punch);
}
#undef VEXIL_GLIDE_EASE_RECORD

// With b = 10, c = 4, d = 2 and t = 1 the result is 4 * 1 / 2 + 10 = 12.
float GlideEaseLinear::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

float GlideEaseSinusoidal::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    float cosine = static_cast<float>(std::cos(double(u) * (kGlideEasePi / 2.0)));
    return c - c * cosine + b;
}
float GlideEaseSinusoidal::EaseOut(float t, float b, float c, float d)
{
    float u = t / d;
    return c * static_cast<float>(std::sin(double(u) * (kGlideEasePi / 2.0))) + b;
}
// The cosine falls from 1 to -1, so the factor goes from 0 through c / 2 at half time to c.
float GlideEaseSinusoidal::EaseInOut(float t, float b, float c, float d)
{
    float cosine = static_cast<float>(std::cos(kGlideEasePi * double(t) / double(d)));
    return -c / 2.0f * (cosine - 1.0f) + b;
}

float GlideEaseQuadratic::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return c * u * u + b;
}
// The share is u * (2 - u): at half time 0.5 * 1.5 = 0.75.
float GlideEaseQuadratic::EaseOut(float t, float b, float c, float d)
{
    float u = t / d;
    return -c * u * (u - 2.0f) + b;
}
float GlideEaseQuadratic::EaseInOut(float t, float b, float c, float d)
{
    // v runs from 0 to 2, and v = 1 is half time. Both formulas give c / 2 there, so the halves
    // join without a jump; the other InOut forms are split the same way.
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * v * v + b;
    return -c / 2.0f * ((v - 1.0f) * (v - 3.0f) - 1.0f) + b;
}

float GlideEaseCubic::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return c * u * u * u + b;
}
float GlideEaseCubic::EaseOut(float t, float b, float c, float d)
{
    // w runs from -1 to 0, so w cubed plus 1 goes from 0 to 1. At half time it is 1 - 0.125 =
    // 0.875.
    float w = t / d - 1.0f;
    return c * (w * w * w + 1.0f) + b;
}
float GlideEaseCubic::EaseInOut(float t, float b, float c, float d)
{
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * v * v * v + b;
    float w = v - 2.0f;
    return c / 2.0f * (w * w * w + 2.0f) + b;
}

float GlideEaseQuartic::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return c * u * u * u * u + b;
}
float GlideEaseQuartic::EaseOut(float t, float b, float c, float d)
{
    float w = t / d - 1.0f;
    // An even power loses the sign of w, hence the negated form, where cubic and quintic add 1
    // instead. Half time gives 1 - 0.0625 = 0.9375.
    return -c * (w * w * w * w - 1.0f) + b;
}
float GlideEaseQuartic::EaseInOut(float t, float b, float c, float d)
{
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * v * v * v * v + b;
    float w = v - 2.0f;
    return -c / 2.0f * (w * w * w * w - 2.0f) + b;
}

float GlideEaseQuintic::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return c * u * u * u * u * u + b;
}
float GlideEaseQuintic::EaseOut(float t, float b, float c, float d)
{
    float w = t / d - 1.0f;
    return c * (w * w * w * w * w + 1.0f) + b;
}
float GlideEaseQuintic::EaseInOut(float t, float b, float c, float d)
{
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * v * v * v * v * v + b;
    float w = v - 2.0f;
    return c / 2.0f * (w * w * w * w * w + 2.0f) + b;
}

float GlideEaseExponential::EaseIn(float t, float b, float c, float d)
{
    // The power is 2^-10 at t = 0, not 0, so without this case the curve would start c / 1024 away
    // from b.
    if (t == 0.0f)
        return b;
    return c * static_cast<float>(std::pow(2.0, double(10.0f * (t / d - 1.0f)))) + b;
}
float GlideEaseExponential::EaseOut(float t, float b, float c, float d)
{
    // The same gap at the other end: the formula would stop at 1023 / 1024 of c.
    if (t == d)
        return b + c;
    return c * static_cast<float>(1.0 - std::pow(2.0, double(-10.0f * t / d))) + b;
}
float GlideEaseExponential::EaseInOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    if (t == d)
        return b + c;
    float v = t / (d / 2.0f);
    // At v = 1 the exponent is 0 on either side, and both branches give c / 2.
    if (v < 1.0f)
        return c / 2.0f * static_cast<float>(std::pow(2.0, double(10.0f * (v - 1.0f)))) + b;
    return c / 2.0f * static_cast<float>(2.0 - std::pow(2.0, double(-10.0f * (v - 1.0f)))) + b;
}

// Needs t between 0 and d: past the end the root's argument turns negative and the result is NaN.
// At u = 0.6 the root is 0.8 and the share 0.2.
float GlideEaseCircular::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
}
float GlideEaseCircular::EaseOut(float t, float b, float c, float d)
{
    float w = t / d - 1.0f;
    return c * std::sqrt(1.0f - w * w) + b;
}
float GlideEaseCircular::EaseInOut(float t, float b, float c, float d)
{
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return -c / 2.0f * (std::sqrt(1.0f - v * v) - 1.0f) + b;
    float w = v - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - w * w) + 1.0f) + b;
}

float GlideEaseElastic::EaseIn(float t, float b, float c, float d)
{
    // The ends are returned exactly, as the decaying power does not reach 0 at the start.
    if (t == 0.0f)
        return b;
    float u = t / d;
    if (u == 1.0f)
        return b + c;
    float p = 0.3f * d;
    // A quarter of the period p. The shift makes the sine -1 at u = 1, where the power is 1, so
    // the swing is -c and the curve arrives at b + c.
    float s = p / 4.0f;
    float w = u - 1.0f;
    double swing =
        double(c) * std::pow(2.0, double(10.0f * w)) * std::sin(double(w * d - s) * (2.0 * kGlideEasePi) / double(p));
    return static_cast<float>(double(b) - swing);
}
float GlideEaseElastic::EaseOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    float u = t / d;
    if (u == 1.0f)
        return b + c;
    float p = 0.3f * d;
    float s = p / 4.0f;
    // Here the quarter shift works at the start: the sine is -1 at u = 0, which cancels c and
    // leaves b.
    double swing =
        double(c) * std::pow(2.0, double(-10.0f * u)) * std::sin(double(u * d - s) * (2.0 * kGlideEasePi) / double(p));
    return static_cast<float>(swing + double(c) + double(b));
}
float GlideEaseElastic::EaseInOut(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    float v = t / (d / 2.0f);
    if (v == 2.0f)
        return b + c;
    float p = 0.45f * d;
    float s = p / 4.0f;
    // w is 0 at half time, where the sine is -1, so the first branch gives 0.5 c and the second
    // -0.5 c + c, the same value.
    float w = v - 1.0f;
    double angle = double(w * d - s) * (2.0 * kGlideEasePi) / double(p);
    if (v < 1.0f)
        return static_cast<float>(-0.5 * double(c) * std::pow(2.0, double(10.0f * w)) * std::sin(angle) + double(b));
    return static_cast<float>(0.5 * double(c) * std::pow(2.0, double(-10.0f * w)) * std::sin(angle) + double(c) +
                              double(b));
}
// Unlike the other curves this is an offset around zero: it ignores the start value and begins and
// ends at 0. The swing repeats every 0.3 of the duration and fades, down to 1/32 of c at half
// time.
float GlideEaseElastic::Punch(float t, float, float c, float d)
{
    if (t == 0.0f)
        return 0.0f;
    float u = t / d;
    if (u == 1.0f)
        return 0.0f;
    constexpr float twoPi = 6.2831855f;
    return c * std::pow(2.0f, -10.0f * u) * std::sin(u * twoPi / 0.3f);
}

// Dips to the far side of b first: at u = 0.5 the share is 0.25 * (1.35079 - 1.70158), about
// -0.088. Callers must accept values outside the range from b to b + c.
float GlideEaseBack::EaseIn(float t, float b, float c, float d)
{
    float u = t / d;
    return c * u * u * (kGlideBackS1 * u - kGlideBackS) + b;
}
// The mirror image: it overshoots to about 1.088 of c at half time, then settles back.
float GlideEaseBack::EaseOut(float t, float b, float c, float d)
{
    float w = t / d - 1.0f;
    return c * (w * w * (kGlideBackS1 * w + kGlideBackS) + 1.0f) + b;
}
float GlideEaseBack::EaseInOut(float t, float b, float c, float d)
{
    float v = t / (d / 2.0f);
    if (v < 1.0f)
        return c / 2.0f * (v * v * (kGlideBackInOutS1 * v - kGlideBackInOutS)) + b;
    float w = v - 2.0f;
    return c / 2.0f * (w * w * (kGlideBackInOutS1 * w + kGlideBackInOutS) + 2.0f) + b;
}

// Four parabolas of equal steepness, since 7.5625 is 2.75 squared. The first reaches c at u = 1 /
// 2.75; each later one is centred in its own stretch and raised so that it meets c at both edges.
// In the second, the edge lies 0.5 / 2.75 from the centre, which gives 0.25 + 0.75 = 1.
float GlideEaseBounce::EaseOut(float t, float b, float c, float d)
{
    float u = t / d;
    if (double(u) < 1.0 / 2.75)
        return c * (7.5625f * u * u) + b;
    if (double(u) < 2.0 / 2.75) {
        float w = u - 0.54545456f;
        return c * (7.5625f * w * w + 0.75f) + b;
    }
    if (double(u) < 2.5 / 2.75) {
        float w = u - 0.8181818f;
        return c * (7.5625f * w * w + 0.9375f) + b;
    }
    float w = u - 0.95454544f;
    return c * (7.5625f * w * w + 0.984375f) + b;
}
// EaseOut played backward and upside down. It is called with a start of 0 so that b is added just
// once.
float GlideEaseBounce::EaseIn(float t, float b, float c, float d) { return c - EaseOut(d - t, 0.0f, c, d) + b; }
float GlideEaseBounce::EaseInOut(float t, float b, float c, float d)
{
    // Each half runs a whole bounce at double speed and half height. At t = d / 2 the second
    // branch calls EaseOut at time 0, which gives 0, so the value is c / 2 + b.
    if (t < d / 2.0f)
        return (c - EaseOut(d - t * 2.0f, 0.0f, c, d)) * 0.5f + b;
    return EaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

}  // namespace Packages
