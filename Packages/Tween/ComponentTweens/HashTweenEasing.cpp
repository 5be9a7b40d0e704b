// The easing curves, in single precision with pi as the float 3.1415927, and the punch and shortest-angle
// curves of the punch and rotate kinds.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include <cmath>

namespace Packages {

namespace {
// The float nearest to pi, slightly above it, so Sin(kPi) is a tiny negative number and not
// exactly 0.
constexpr float kPi = 3.14159274f;
// As the engine's Mathf: through double precision and back.
float Pow2(float exponent) { return float(std::pow(2.0, double(exponent))); }
// Rounding to float happens once, on the result. A float overload of the library function could
// differ in the last bit.
float Sin(float value) { return float(std::sin(double(value))); }
float Cos(float value) { return float(std::cos(double(value))); }
float Pow(float base, float exponent) { return float(std::pow(double(base), double(exponent))); }
// A NaN fails both comparisons and is returned as it came.
float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
}  // namespace

float Easing::easeInQuad(float s, float e, float v) { return (e - s) * v * v + s; }
// The mirror image of easeInQuad: from 10 to 20 at v = 0.5 it gives -10 * 0.5 * -1.5 + 10 = 17.5.
float Easing::easeOutQuad(float s, float e, float v) { return -(e - s) * v * (v - 2.0f) + s; }
// w runs from 0 to 2, one unit for each half, and both halves meet at s + d / 2. From 10 to 20, v
// = 0.25 gives 11.25 in the first half and v = 0.75 gives 18.75 in the second.
float Easing::easeInOutQuad(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * w * w + s;
    float u = w - 1.0f;
    return -d / 2.0f * (u * (u - 2.0f) - 1.0f) + s;
}
float Easing::easeInCubic(float s, float e, float v) { return (e - s) * v * v * v + s; }
// u runs from -1 to 0, so u cubed plus 1 runs from 0 to 1; at v = 0.5 it is 1 - 0.125 = 0.875 of
// the way.
float Easing::easeOutCubic(float s, float e, float v)
{
    float u = v - 1.0f;
    return (e - s) * (u * u * u + 1.0f) + s;
}
// In the second half u runs from -1 to 0, so u cubed plus 2 runs from 1 to 2. Times d / 2 that
// covers the middle to the end and joins the first half at w = 1.
float Easing::easeInOutCubic(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * w * w * w + s;
    float u = w - 2.0f;
    return d / 2.0f * (u * u * u + 2.0f) + s;
}
float Easing::easeInQuart(float s, float e, float v) { return (e - s) * v * v * v * v + s; }
// An even power loses the sign of u, so the form differs from the cubic one: the minus in front
// turns u^4 - 1 into 1 - u^4. At v = 0.5 that is 0.9375.
float Easing::easeOutQuart(float s, float e, float v)
{
    float u = v - 1.0f;
    return -(e - s) * (u * u * u * u - 1.0f) + s;
}
// The second half is d / 2 times 2 - u^4, which runs from 1 to 2. The sign is turned here too
// because the power is even.
float Easing::easeInOutQuart(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * w * w * w * w + s;
    float u = w - 2.0f;
    return -d / 2.0f * (u * u * u * u - 2.0f) + s;
}
float Easing::easeInQuint(float s, float e, float v) { return (e - s) * v * v * v * v * v + s; }
float Easing::easeOutQuint(float s, float e, float v)
{
    float u = v - 1.0f;
    return (e - s) * (u * u * u * u * u + 1.0f) + s;
}
float Easing::easeInOutQuint(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * w * w * w * w * w + s;
    float u = w - 2.0f;
    return d / 2.0f * (u * u * u * u * u + 2.0f) + s;
}
// Written as -d * cos + d + s and not as d * (1 - cos): EaseInSine3 repeats these operations in
// this order, and a rearranged form could round differently.
float Easing::easeInSine(float s, float e, float v)
{
    float d = e - s;
    return -d * Cos(v * (kPi / 2.0f)) + d + s;
}
float Easing::easeOutSine(float s, float e, float v) { return (e - s) * Sin(v * (kPi / 2.0f)) + s; }
float Easing::easeInOutSine(float s, float e, float v) { return -(e - s) / 2.0f * (Cos(kPi * v) - 1.0f) + s; }
// At v = 0 the factor is 2^-10, not 0, so the curve begins about a thousandth of the distance past
// s: from 0 to 1024 it starts at 1. At v = 1 it is exactly the full distance.
float Easing::easeInExpo(float s, float e, float v) { return (e - s) * Pow2(10.0f * (v - 1.0f)) + s; }
// Here the gap lies at the other end: v = 0 gives exactly s, while v = 1 gives 1 - 2^-10 of the
// distance, so 0 to 1024 stops at 1023.
float Easing::easeOutExpo(float s, float e, float v) { return (e - s) * (1.0f - Pow2(-10.0f * v)) + s; }
// At v = 0.5 the second half's factor is 2 - 1 = 1, the middle of the range. The ends are off by
// half of 2^-10 of the distance each.
float Easing::easeInOutExpo(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * Pow2(10.0f * (w - 1.0f)) + s;
    return d / 2.0f * (2.0f - Pow2(-10.0f * (w - 1.0f))) + s;
}
// v has to stay within -1 to 1, as the square root of a negative number is NaN.
float Easing::easeInCirc(float s, float e, float v) { return -(e - s) * (std::sqrt(1.0f - v * v) - 1.0f) + s; }
float Easing::easeOutCirc(float s, float e, float v)
{
    float u = v - 1.0f;
    return (e - s) * std::sqrt(1.0f - u * u) + s;
}
float Easing::easeInOutCirc(float s, float e, float v)
{
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return -d / 2.0f * (std::sqrt(1.0f - w * w) - 1.0f) + s;
    float u = w - 2.0f;
    return d / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + s;
}
float Easing::linear(float s, float e, float v) { return s + (e - s) * Clamp01(v); }
float Easing::spring(float s, float e, float v)
{
    float c = Clamp01(v);
    // At c = 1 the power term is 0 and the last factor is 1, so the spring ends on e exactly. The
    // clamp above matters here: with c above 1 the base 1 - c would be negative, and a negative
    // base with exponent 2.2 gives NaN.
    c = (Sin(c * kPi * (0.2f + 2.5f * c * c * c)) * Pow(1.0f - c, 2.2f) + c) * (1.0f + 1.2f * (1.0f - c));
    return s + (e - s) * c;
}
// easeOutBounce played backwards: it runs from 0 to d at 1 - v, and the result is taken away from
// d.
float Easing::easeInBounce(float s, float e, float v)
{
    float d = e - s;
    return d - easeOutBounce(0.0f, d, 1.0f - v) + s;
}
float Easing::easeOutBounce(float s, float e, float v)
{
    float d = e - s;
    // Four parabolas of the same steepness, each reaching 1 where it hands over to the next:
    // 7.5625 is 2.75 squared, so the first one ends at 1. The following ones dip to 0.75, 0.9375
    // and 0.984375, the constants added to them, and the last ends at 1 for v = 1.
    if (v < 1.0f / 2.75f)
        return d * (7.5625f * v * v) + s;
    if (v < 2.0f / 2.75f) {
        float u = v - 1.5f / 2.75f;
        return d * (7.5625f * u * u + 0.75f) + s;
    }
    if (v < 2.5f / 2.75f) {
        float u = v - 2.25f / 2.75f;
        return d * (7.5625f * u * u + 0.9375f) + s;
    }
    float u = v - 2.625f / 2.75f;
    return d * (7.5625f * u * u + 0.984375f) + s;
}
// Each half plays a full bounce over 0 to d at double speed and is halved; the second half adds d
// * 0.5 so that it starts where the first ended.
float Easing::easeInOutBounce(float s, float e, float v)
{
    float d = e - s;
    if (v < 0.5f)
        return easeInBounce(0.0f, d, v * 2.0f) * 0.5f + s;
    return easeOutBounce(0.0f, d, v * 2.0f - 1.0f) * 0.5f + d * 0.5f + s;
}
// The factor is negative until v reaches k / (k + 1), about 0.63, so the value first backs away
// from the goal. From 0 to 100 at v = 0.5 it is about -8.8.
float Easing::easeInBack(float s, float e, float v)
{
    constexpr float k = 1.70158f;
    return (e - s) * v * v * ((k + 1.0f) * v - k) + s;
}
// Passes the end and comes back: from 0 to 100 it is already at about 108.8 for v = 0.5, and at
// 100 for v = 1.
float Easing::easeOutBack(float s, float e, float v)
{
    constexpr float k = 1.70158f;
    float u = v - 1.0f;
    return (e - s) * (u * u * ((k + 1.0f) * u + k) + 1.0f) + s;
}
float Easing::easeOutSuperBack(float s, float e, float v)
{
    // The same formula as easeOutBack with a far larger k: from 0 to 100 it stands at about 721
    // for v = 0.5 before it returns to 100.
    constexpr float k = 50.70158f;
    float u = v - 1.0f;
    return (e - s) * (u * u * ((k + 1.0f) * u + k) + 1.0f) + s;
}
float Easing::easeInOutBack(float s, float e, float v)
{
    // The larger k applies to each half, which covers only half the distance. The first half dips
    // below s and the second passes e.
    constexpr float k = 1.70158f * 1.525f;
    float d = e - s;
    float w = v * 2.0f;
    if (w < 1.0f)
        return d / 2.0f * (w * w * ((k + 1.0f) * w - k)) + s;
    float u = w - 2.0f;
    return d / 2.0f * (u * u * ((k + 1.0f) * u + k) + 2.0f) + s;
}
float Easing::easeInElastic(float s, float e, float v)
{
    constexpr float p = 0.3f;
    // A quarter of the period. It puts the sine at -1 where u is 0, so with the leading minus the
    // swing peaks exactly on the goal at v = 1.
    constexpr float q = p / 4.0f;
    float d = e - s;
    // The ends are returned directly. At v = 0 the formula would still leave a swing of about
    // 0.0005 of the distance, so the tween would not start on s.
    if (v == 0.0f)
        return s;
    if (v == 1.0f)
        return s + d;
    float u = v - 1.0f;
    return -(d * Pow2(10.0f * u) * Sin((u - q) * (2.0f * kPi) / p)) + s;
}
float Easing::easeOutElastic(float s, float e, float v)
{
    constexpr float p = 0.3f;
    constexpr float q = p / 4.0f;
    float d = e - s;
    if (v == 0.0f)
        return s;
    // Needed for an exact finish: at v = 1 the decayed swing is still about 0.0005 of the distance
    // away from the goal.
    if (v == 1.0f)
        return s + d;
    return d * Pow2(-10.0f * v) * Sin((v - q) * (2.0f * kPi) / p) + d + s;
}
float Easing::easeInOutElastic(float s, float e, float v)
{
    constexpr float p = 0.3f;
    constexpr float q = p / 4.0f;
    float d = e - s;
    if (v == 0.0f)
        return s;
    float w = v * 2.0f;
    // Doubling a float is exact, so w equals 2 just when v equals 1. At w = 1 the second formula
    // gives -d * 0.5 + d + s, the middle of the range.
    if (w == 2.0f)
        return s + d;
    float u = w - 1.0f;
    if (w < 1.0f)
        return -0.5f * (d * Pow2(10.0f * u) * Sin((u - q) * (2.0f * kPi) / p)) + s;
    return d * Pow2(-10.0f * u) * Sin((u - q) * (2.0f * kPi) / p) * 0.5f + d + s;
}

float Easing::punch(float amplitude, float value)
{
    if (value == 0.0f || value == 1.0f)
        return 0.0f;
    constexpr float period = 0.3f;
    return Pow2(-10.0f * value) * amplitude * Sin(value * (2.0f * kPi) / period);
}

// Adjusts by a single full turn, and the result is not brought back into 0 to 360. From 350 to 10
// it ends at 370, and from 10 to 350 it ends at -10. A difference of exactly 180 either way takes
// the plain path.
float Easing::clerp(float start, float end, float value)
{
    float difference = end - start;
    if (difference < -180.0f)
        return ((360.0f - start) + end) * value + start;
    if (difference > 180.0f)
        return start - ((360.0f - end) + start) * value;
    return (end - start) * value + start;
}

namespace {

// The three-component forms: each is its scalar curve's expression with the value's part named, the same
// operations in the same order, so the same floats.
VexilEngine::Vector3 EaseOutExpo3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    // The power depends on value alone, so it is worked out once for all three components. The
    // unnamed curve parameter is unused; it keeps the signature equal to that of EaseEach3, so
    // that Vector3FormOf can return either.
    const float factor = 1.0f - Pow2(-10.0f * value);
    auto one = [factor](float s, float e) { return (e - s) * factor + s; };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
VexilEngine::Vector3 EaseInExpo3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    const float factor = Pow2(10.0f * (value - 1.0f));
    auto one = [factor](float s, float e) { return (e - s) * factor + s; };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
VexilEngine::Vector3 EaseInOutExpo3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    const float w = value * 2.0f;
    const bool first = w < 1.0f;
    // Both halves of easeInOutExpo multiply half the distance by a factor and add s, so the half
    // in use changes nothing but the factor.
    const float factor = first ? Pow2(10.0f * (w - 1.0f)) : 2.0f - Pow2(-10.0f * (w - 1.0f));
    auto one = [factor](float s, float e) { return (e - s) / 2.0f * factor + s; };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
VexilEngine::Vector3 EaseInSine3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    const float factor = Cos(value * (kPi / 2.0f));
    auto one = [factor](float s, float e) {
        float d = e - s;
        // d * (1 - factor) would be equal on paper, but could give another last bit than
        // easeInSine.
        return -d * factor + d + s;
    };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
VexilEngine::Vector3 EaseOutSine3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    const float factor = Sin(value * (kPi / 2.0f));
    auto one = [factor](float s, float e) { return (e - s) * factor + s; };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
VexilEngine::Vector3 EaseInOutSine3(EasingFunction, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    const float factor = Cos(kPi * value) - 1.0f;
    auto one = [factor](float s, float e) { return -(e - s) / 2.0f * factor + s; };
    return VexilEngine::Vector3{one(start.x, end.x), one(start.y, end.y), one(start.z, end.z)};
}
// Any other curve, once per component.
VexilEngine::Vector3 EaseEach3(EasingFunction curve, VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value)
{
    return VexilEngine::Vector3{curve(start.x, end.x, value), curve(start.y, end.y, value),
                                curve(start.z, end.z, value)};
}

}  // namespace

// Picks by comparing function addresses. A curve without its own form falls through to EaseEach3,
// so a newly added curve works here without a change. The curve must not be null: null would also
// get EaseEach3, which calls it.
Easing3Function Easing::Vector3FormOf(EasingFunction curve)
{
    if (curve == &easeOutExpo)
        return &EaseOutExpo3;
    if (curve == &easeInExpo)
        return &EaseInExpo3;
    if (curve == &easeInOutExpo)
        return &EaseInOutExpo3;
    if (curve == &easeInSine)
        return &EaseInSine3;
    if (curve == &easeOutSine)
        return &EaseOutSine3;
    if (curve == &easeInOutSine)
        return &EaseInOutSine3;
    return &EaseEach3;
}

VexilEngine::Vector3 Easing::EaseVector3(EasingFunction curve, VexilEngine::Vector3 start, VexilEngine::Vector3 end,
                                         float value)
{
    // The curve goes in twice, first to choose the form, then as an argument that EaseEach3 alone
    // uses.
    return Vector3FormOf(curve)(curve, start, end, value);
}

EasingFunction Easing::ForType(EaseType type)
{
    // The position in this list is the numeric value of the EaseType, so a type added or moved in
    // the enum needs the same change at the same place here.
    static const EasingFunction curves[] = {
        &easeInQuad,    &easeOutQuad,     &easeInOutQuad,   &easeInCubic, &easeOutCubic,     &easeInOutCubic,
        &easeInQuart,   &easeOutQuart,    &easeInOutQuart,  &easeInQuint, &easeOutQuint,     &easeInOutQuint,
        &easeInSine,    &easeOutSine,     &easeInOutSine,   &easeInExpo,  &easeOutExpo,      &easeInOutExpo,
        &easeInCirc,    &easeOutCirc,     &easeInOutCirc,   &linear,      &spring,           &easeInBounce,
        &easeOutBounce, &easeInOutBounce, &easeInBack,      &easeOutBack, &easeOutSuperBack, &easeInOutBack,
        &easeInElastic, &easeOutElastic,  &easeInOutElastic};
    int32_t index = int32_t(type);
    // A type outside the list yields null, so the result has to be checked before it is called or
    // passed to EaseVector3.
    if (index < 0 || index >= int32_t(sizeof(curves) / sizeof(curves[0])))
        return nullptr;
    return curves[index];
}

}  // namespace Packages
