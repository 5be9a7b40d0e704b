/*
 * Gives the easing curves, a few interpolation and geometry helpers, and a colour type in hue,
 * saturation and brightness. The easing functions take a start, an end and a progress value that
 * runs from 0 to 1, and return the eased position; punch instead takes an amplitude and returns an
 * offset. They keep no state, so a caller can sample them at any progress in any order. HSBColor
 * converts a Color to hue form, blends there and converts back, with hue stored as 0 to 1 and
 * turned into degrees for the arithmetic.
 */
#include "Game/Framework/Curves.h"

#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <cmath>

using VexilEngine::Color;
using VexilEngine::Mathf;
using VexilEngine::Vector3;

TRANSIL_DEFINE_STRUCT(Game::HSBColor, "", "HSBColor", "Game")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorOpaque);
    TRANSIL_CONSTRUCTOR(CtorFromColor);
    TRANSIL_METHOD(FromColor);
    TRANSIL_METHOD(Lerp);
    TRANSIL_METHOD(Slerp);
    TRANSIL_METHOD(ToString);
}

namespace Game {

namespace {

constexpr float kCurvesPi = 3.1415927f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = 2.5949094f;  // 1.70158 x 1.525
// Measured in progress, so a full run from 0 to 1 holds 1 / 0.3, about 3.3 swings.
constexpr float kElasticPeriod = 0.3f;
// The quarter-period shift puts the sine at -1 where the envelope is 1, which makes the elastic
// curves meet start or end exactly at that point.
constexpr float kElasticPhase = 0.075f;  // a quarter period

float CurvesPow2(float exponent) { return std::exp2(exponent); }

float CurvesCube(float v) { return v * v * v; }

}  // namespace

float Curves::linear(float start, float end, float value) { return Mathf::Lerp(start, end, value); }

// Blends angles in degrees along the shorter way round. The result is not wrapped: from 350 to 10
// the difference is -340, so it adds 20 * value and ends at 370; from 10 to 350 it ends at -10. A
// difference of exactly 180 either way takes the plain blend.
float Curves::clerp(float start, float end, float value)
{
    const float d = end - start;
    if (d < -180.0f)
        return start + (360.0f - start + end) * value;
    if (d > 180.0f)
        return start - (360.0f - end + start) * value;
    return start + d * value;
}

float Curves::spring(float start, float end, float value)
{
    // Without the clamp, a value above 1 would give pow a negative base with a fractional
    // exponent, which is NaN.
    float w = Mathf::Clamp01(value);
    // A growing sine, damped by the power of 1 - w, is added to w, and the last factor pushes the
    // sum past the target early on. At 0.5 the weight is already about 1.05; at 1 the damping is 0
    // and the factor 1, so it lands on end.
    w = (std::sin(w * kCurvesPi * (0.2f + 2.5f * CurvesCube(w))) * std::pow(1.0f - w, 2.2f) + w) *
        (1.0f + 1.2f * (1.0f - w));
    return start + (end - start) * w;
}

float Curves::easeInQuad(float start, float end, float value) { return (end - start) * value * value + start; }

float Curves::easeOutQuad(float start, float end, float value)
{
    return -(end - start) * value * (value - 2.0f) + start;
}

// The InOut curves double the progress and play an ease-in over the first half of the distance and
// an ease-out over the second. From 0 to 8, value 0.25 gives 1 and 0.75 gives 7.
float Curves::easeInOutQuad(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * w * w + start;
    const float u = w - 1.0f;
    return -d / 2.0f * (u * (u - 2.0f) - 1.0f) + start;
}

float Curves::easeInCubic(float start, float end, float value) { return (end - start) * CurvesCube(value) + start; }

float Curves::easeOutCubic(float start, float end, float value)
{
    return (end - start) * (CurvesCube(value - 1.0f) + 1.0f) + start;
}

float Curves::easeInOutCubic(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * CurvesCube(w) + start;
    // In the second half w - 2 runs from -1 to 0, so its cube plus 2 runs from 1 to 2, and d / 2
    // times that covers the rest of the distance.
    return d / 2.0f * (CurvesCube(w - 2.0f) + 2.0f) + start;
}

float Curves::easeInQuart(float start, float end, float value)
{
    const float v2 = value * value;
    return (end - start) * v2 * v2 + start;
}

float Curves::easeOutQuart(float start, float end, float value)
{
    const float u = value - 1.0f;
    // The fourth power loses the sign of u, so the curve is turned over by the leading minus and
    // the -1; the odd powers in the cubic and quintic versions just add 1.
    return -(end - start) * (u * u * u * u - 1.0f) + start;
}

float Curves::easeInOutQuart(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * w * w * w * w + start;
    const float u = w - 2.0f;
    return -d / 2.0f * (u * u * u * u - 2.0f) + start;
}

float Curves::easeInQuint(float start, float end, float value)
{
    return (end - start) * value * value * value * value * value + start;
}

float Curves::easeOutQuint(float start, float end, float value)
{
    const float u = value - 1.0f;
    return (end - start) * (u * u * u * u * u + 1.0f) + start;
}

float Curves::easeInOutQuint(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * w * w * w * w * w + start;
    const float u = w - 2.0f;
    return d / 2.0f * (u * u * u * u * u + 2.0f) + start;
}

float Curves::easeInSine(float start, float end, float value)
{
    const float d = end - start;
    return -d * std::cos(value * (kCurvesPi / 2.0f)) + d + start;
}

float Curves::easeOutSine(float start, float end, float value)
{
    return (end - start) * std::sin(value * (kCurvesPi / 2.0f)) + start;
}

float Curves::easeInOutSine(float start, float end, float value)
{
    return -(end - start) / 2.0f * (std::cos(kCurvesPi * value) - 1.0f) + start;
}

// At value 0 the power is 2^-10, not 0, so a range of 1024 begins 1 above start. easeOutExpo
// likewise stops 1 short of end.
float Curves::easeInExpo(float start, float end, float value)
{
    return (end - start) * CurvesPow2(10.0f * (value - 1.0f)) + start;
}

float Curves::easeOutExpo(float start, float end, float value)
{
    return (end - start) * (1.0f - CurvesPow2(-10.0f * value)) + start;
}

float Curves::easeInOutExpo(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * CurvesPow2(10.0f * (w - 1.0f)) + start;
    return d / 2.0f * (2.0f - CurvesPow2(-10.0f * (w - 1.0f))) + start;
}

// Follows a quarter circle. The progress must stay within 0 to 1 for the circular curves, as a
// larger one here makes the root's argument negative and the result NaN.
float Curves::easeInCirc(float start, float end, float value)
{
    return -(end - start) * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}

float Curves::easeOutCirc(float start, float end, float value)
{
    const float u = value - 1.0f;
    return (end - start) * std::sqrt(1.0f - u * u) + start;
}

float Curves::easeInOutCirc(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return -d / 2.0f * (std::sqrt(1.0f - w * w) - 1.0f) + start;
    const float u = w - 2.0f;
    return d / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + start;
}

// Four parabolas joined where they touch end. 7.5625 is 2.75 squared, so the first reaches exactly
// 1 at 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 of the distance at their middles
// and return to 1 at their edges.
float Curves::easeOutBounce(float start, float end, float value)
{
    const float d = end - start;
    if (value < 1.0f / 2.75f)
        return d * (7.5625f * value * value) + start;
    if (value < 2.0f / 2.75f) {
        const float u = value - 1.5f / 2.75f;
        return d * (7.5625f * u * u + 0.75f) + start;
    }
    // This threshold alone is compared in double precision.
    if (static_cast<double>(value) < 2.5 / 2.75) {
        const float u = value - 2.25f / 2.75f;
        return d * (7.5625f * u * u + 0.9375f) + start;
    }
    const float u = value - 2.625f / 2.75f;
    return d * (7.5625f * u * u + 0.984375f) + start;
}

float Curves::easeInBounce(float start, float end, float value)
{
    const float d = end - start;
    // This is the bounce out played backwards and turned over. It is run from 0 to d so that start
    // is added only once.
    return d - easeOutBounce(0.0f, d, 1.0f - value) + start;
}

float Curves::easeInOutBounce(float start, float end, float value)
{
    const float d = end - start;
    if (value < 0.5f)
        return easeInBounce(0.0f, d, value * 2.0f) * 0.5f + start;
    return easeOutBounce(0.0f, d, value * 2.0f - 1.0f) * 0.5f + d * 0.5f + start;
}

float Curves::easeInBack(float start, float end, float value)
{
    // The bracket is negative until value reaches about 0.63, so the curve first backs away from
    // start: at 0.5 it is about 8.8% of the distance behind it. easeOutBack mirrors this and
    // passes end by the same amount.
    return (end - start) * value * value * ((kBackOvershoot + 1.0f) * value - kBackOvershoot) + start;
}

float Curves::easeOutBack(float start, float end, float value)
{
    const float u = value - 1.0f;
    return (end - start) * (u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f) + start;
}

float Curves::easeInOutBack(float start, float end, float value)
{
    const float d = end - start;
    const float w = 2.0f * value;
    if (w < 1.0f)
        return d / 2.0f * (w * w * ((kBackOvershootInOut + 1.0f) * w - kBackOvershootInOut)) + start;
    const float u = w - 2.0f;
    return d / 2.0f * (u * u * ((kBackOvershootInOut + 1.0f) * u + kBackOvershootInOut) + 2.0f) + start;
}

// An offset that swings around 0 and dies away, for adding to a resting value. With amplitude 1,
// value 0.075 gives about 0.59.
float Curves::punch(float amplitude, float value)
{
    // At 1 the formula still leaves a small remainder, so the end is set to 0 by hand to bring the
    // target back to rest.
    if (value == 0.0f || value == 1.0f)
        return 0.0f;
    return amplitude * CurvesPow2(-10.0f * value) * std::sin(value * (2.0f * kCurvesPi) / kElasticPeriod);
}

float Curves::easeInElastic(float start, float end, float value)
{
    // At value 0 the formula is about d / 2048 off start, so that end is returned directly.
    if (value == 0.0f)
        return start;
    if (value == 1.0f)
        return end;
    const float d = end - start;
    const float u = value - 1.0f;
    return -(d * CurvesPow2(10.0f * u) * std::sin((u - kElasticPhase) * (2.0f * kCurvesPi) / kElasticPeriod)) + start;
}

float Curves::easeOutElastic(float start, float end, float value)
{
    if (value == 0.0f)
        return start;
    // The decayed wave has not quite reached 0 at value 1; returning end avoids a last small
    // offset.
    if (value == 1.0f)
        return end;
    const float d = end - start;
    return d * CurvesPow2(-10.0f * value) * std::sin((value - kElasticPhase) * (2.0f * kCurvesPi) / kElasticPeriod) +
           d + start;
}

float Curves::easeInOutElastic(float start, float end, float value)
{
    if (value == 0.0f)
        return start;
    const float twice = value * 2.0f;
    if (twice == 2.0f)
        return end;
    const float d = end - start;
    const float w = twice - 1.0f;
    const float wave = std::sin((w - kElasticPhase) * (2.0f * kCurvesPi) / kElasticPeriod);
    // Both halves give the middle of the range at twice == 1, where w is 0 and the wave is -1, so
    // there is no jump between them.
    if (twice < 1.0f)
        return -0.5f * (d * CurvesPow2(10.0f * w) * wave) + start;
    return d * CurvesPow2(-10.0f * w) * wave * 0.5f + d + start;
}

float Mathfx::Hermite(float start, float end, float value)
{
    return Mathf::Lerp(start, end, value * value * (3.0f - 2.0f * value));
}

float Mathfx::Sinerp(float start, float end, float value)
{
    return Mathf::Lerp(start, end, std::sin(value * kCurvesPi * 0.5f));
}

float Mathfx::Coserp(float start, float end, float value)
{
    return Mathf::Lerp(start, end, 1.0f - std::cos(value * kCurvesPi * 0.5f));
}

float Mathfx::SmoothStep(float x, float min, float max)
{
    x = Mathf::Clamp(x, min, max);
    const float v = (x - min) / (max - min);
    return -2.0f * v * v * v + 3.0f * v * v;
}

// Projects the point onto the endless line through both ends, so the result can lie beyond them.
// For a line from (0,0,0) to (10,0,0) and the point (12,5,0) it is (12,0,0). The ends must differ
// to give a direction.
Vector3 Mathfx::NearestPoint(Vector3 lineStart, Vector3 lineEnd, Vector3 point)
{
    const Vector3 direction = Vector3::NormalizeValue(lineEnd - lineStart);
    const float factor = Vector3::Dot(point - lineStart, direction) / Vector3::Dot(direction, direction);
    return lineStart + direction * factor;
}

Vector3 Mathfx::NearestPointStrict(Vector3 lineStart, Vector3 lineEnd, Vector3 point)
{
    const Vector3 full = lineEnd - lineStart;
    const Vector3 direction = Vector3::NormalizeValue(full);
    const float factor = Vector3::Dot(point - lineStart, direction) / Vector3::Dot(direction, direction);
    // The direction has length 1, so factor is a distance along the line, and clamping it to the
    // full length keeps the result on the segment: (10,0,0) in the example above.
    return lineStart + direction * Mathf::Clamp(factor, 0.0f, Vector3::Magnitude(full));
}

// Between 0 and 1 the sine's angle grows by three turns, which fabs folds into six hops; the
// squared term makes them come faster and 1 - x shrinks them to 0 at the end.
float Mathfx::Bounce(float x) { return std::fabs(std::sin(6.28f * (x + 1.0f) * (x + 1.0f)) * (1.0f - x)); }

bool Mathfx::Approx(float val, float about, float range) { return std::fabs(val - about) < range; }

bool Mathfx::Approx(Vector3 val, Vector3 about, float range)
{
    // Compares squares to spare a root. The comparison is strict, so a range of 0 matches nothing,
    // not even equal points.
    return Vector3::SqrMagnitude(val - about) < range * range;
}

void HSBColor::Ctor(float hue, float saturation, float brightness, float alpha)
{
    h = hue;
    s = saturation;
    b = brightness;
    a = alpha;
}

HSBColor HSBColor::FromColor(Color color)
{
    HSBColor result{0.0f, 0.0f, 0.0f, color.a};
    const float r = color.r;
    const float g = color.g;
    const float bl = color.b;
    const float max = std::fmax(r, std::fmax(g, bl));
    // Black has no hue or saturation; returning here also avoids dividing by max below.
    if (max <= 0.0f)
        return result;
    const float min = std::fmin(r, std::fmin(g, bl));
    const float dif = max - min;
    float hue = 0.0f;
    // A grey keeps hue 0, since dif is 0 and can't be divided by.
    if (max > min) {
        // Green is tested first, so a tie goes to it: yellow (1,1,0) gives -60 + 120 = 60 degrees.
        // A red with more blue than green would come out negative, so it gets 360 added: (1,0,0.5)
        // gives 330.
        if (g == max)
            hue = (bl - r) / dif * 60.0f + 120.0f;
        else if (bl == max)
            hue = (r - g) / dif * 60.0f + 240.0f;
        else if (bl > g)
            hue = (g - bl) / dif * 60.0f + 360.0f;
        else
            hue = (g - bl) / dif * 60.0f;
        if (hue < 0.0f)
            hue += 360.0f;
    }
    result.h = hue * (1.0f / 360.0f);
    result.s = dif / max;
    result.b = max;
    return result;
}

Color HSBColor::ToColor(HSBColor hsbColor)
{
    float r = hsbColor.b;
    float g = hsbColor.b;
    float bl = hsbColor.b;
    // Without saturation the three channels stay equal to the brightness and hue is ignored.
    if (hsbColor.s != 0.0f) {
        const float max = hsbColor.b;
        const float dif = hsbColor.b * hsbColor.s;
        const float min = hsbColor.b - dif;
        const float hue = hsbColor.h * 360.0f;
        // Each 60-degree sector holds one channel at max and one at min and slides the third
        // between them. For h 0.25, s 0.5 and b 0.8, hue is 90, dif and min are 0.4, and the
        // result is (0.6, 0.8, 0.4).
        if (hue < 60.0f) {
            r = max;
            g = hue * dif / 60.0f + min;
            bl = min;
        } else if (hue < 120.0f) {
            r = -(hue - 120.0f) * dif / 60.0f + min;
            g = max;
            bl = min;
        } else if (hue < 180.0f) {
            r = min;
            g = max;
            bl = (hue - 120.0f) * dif / 60.0f + min;
        } else if (hue < 240.0f) {
            r = min;
            g = -(hue - 240.0f) * dif / 60.0f + min;
            bl = max;
        } else if (hue < 300.0f) {
            r = (hue - 240.0f) * dif / 60.0f + min;
            g = min;
            // 360 itself is included, so a hue of 1 is red like a hue of 0; anything above ends as
            // black in the last arm.
            bl = max;
        } else if (hue <= 360.0f) {
            r = max;
            g = min;
            bl = -(hue - 360.0f) * dif / 60.0f + min;
        } else {
            r = 0.0f;
            g = 0.0f;
            bl = 0.0f;
        }
    }
    return Color{Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(bl), hsbColor.a};
}

HSBColor HSBColor::Lerp(HSBColor a, HSBColor b, float t)
{
    float hue;
    float saturation;
    // In this function a.b and b.b are the brightness of the two colours. A black side has no
    // meaningful hue or saturation, so both are taken from the other colour and only brightness
    // and alpha are blended.
    if (a.b == 0.0f) {
        hue = b.h;
        saturation = b.s;
    } else if (b.b == 0.0f) {
        hue = a.h;
        saturation = a.s;
    } else {
        saturation = Mathf::Lerp(a.s, b.s, t);
        // A grey side lacks only a hue, so the other's is used while saturation still blends.
        if (a.s == 0.0f) {
            hue = b.h;
        } else if (b.s == 0.0f) {
            hue = a.h;
        } else {
            // Goes the shorter way round the circle, which can leave the 0 to 360 range. From h
            // 0.9 to 0.1 at t 0.75 the angle is 378, and the loops bring it to 18, so h is 0.05.
            float angle = Mathf::LerpAngle(a.h * 360.0f, b.h * 360.0f, t);
            while (angle < 0.0f)
                angle += 360.0f;
            while (angle > 360.0f)
                angle -= 360.0f;
            hue = angle / 360.0f;
        }
    }
    return HSBColor{hue, saturation, Mathf::Lerp(a.b, b.b, t), Mathf::Lerp(a.a, b.a, t)};
}

// Blending in hue form keeps the middle colours vivid: red to blue at 0.5 is full magenta (1,0,1),
// not the darker (0.5,0,0.5) of a blend by channel.
Color HSBColor::Slerp(Color a, Color b, float t) { return ToColor(Lerp(FromColor(a), FromColor(b), t)); }

// Alpha is not part of the text, so colours that differ only in alpha read the same.
Transil::String* HSBColor::ToString()
{
    std::u16string text = u"H:";
    text += Transil::NumberToString(h)->View();
    text += u" S:";
    text += Transil::NumberToString(s)->View();
    text += u" B:";
    text += Transil::NumberToString(b)->View();
    return Transil::String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace Game
