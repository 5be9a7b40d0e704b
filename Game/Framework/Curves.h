#pragma once
// The easing functions of the game's own hand-written animations (Curves), further interpolations and line
// helpers (Mathfx), and a hue-saturation-brightness colour that interpolates along the hue circle (HSBColor).
// Callers drive them frame by frame from coroutines. Every function takes (start, end, value) unless it says
// otherwise; only linear and spring limit the value, all arithmetic is single precision.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace Transil {
struct String;
}

namespace Game {

struct Curves {
    static float linear(float start, float end, float value);
    // An angle in degrees the shorter way across 0/360: clerp(350, 10, 0.5) is 360.
    static float clerp(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeInOutBounce(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    // 0 at exactly 0 and 1.
    static float punch(float amplitude, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);
};

struct Mathfx {
    static float Hermite(float start, float end, float value);
    static float Sinerp(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    static float Berp(float start, float end, float value) { return Curves::spring(start, end, value); }
    static float SmoothStep(float x, float min, float max);
    // Not clamped.
    static float Lerp(float start, float end, float value) { return (1.0f - value) * start + value * end; }
    // The nearest point of the infinite line through both points, and of the segment between them.
    static VexilEngine::Vector3 NearestPoint(VexilEngine::Vector3 lineStart, VexilEngine::Vector3 lineEnd,
                                             VexilEngine::Vector3 point);
    static VexilEngine::Vector3 NearestPointStrict(VexilEngine::Vector3 lineStart, VexilEngine::Vector3 lineEnd,
                                                   VexilEngine::Vector3 point);
    static float Bounce(float x);
    static bool Approx(float val, float about, float range);
    static bool Approx(VexilEngine::Vector3 val, VexilEngine::Vector3 about, float range);
    static float Clerp(float start, float end, float value) { return Curves::clerp(start, end, value); }
};

// Hue as a fraction of the full circle, saturation, brightness and alpha, each 0 to 1.
struct HSBColor {
    TRANSIL_CLASS(HSBColor);
    TRANSIL_DECLARE_FIELD(float, h);
    TRANSIL_DECLARE_FIELD(float, s);
    TRANSIL_DECLARE_FIELD(float, b);
    TRANSIL_DECLARE_FIELD(float, a);

    void Ctor(float hue, float saturation, float brightness, float alpha);
    void CtorOpaque(float hue, float saturation, float brightness) { Ctor(hue, saturation, brightness, 1.0f); }
    void CtorFromColor(VexilEngine::Color color) { *this = FromColor(color); }

    static HSBColor FromColor(VexilEngine::Color color);
    static VexilEngine::Color ToColor(HSBColor hsbColor);
    VexilEngine::Color ToColor() { return ToColor(*this); }
    // Hue the shorter way round the circle; a black end takes the other end's hue and saturation, a grey one
    // the other's hue.
    static HSBColor Lerp(HSBColor a, HSBColor b, float t);
    static VexilEngine::Color Slerp(VexilEngine::Color a, VexilEngine::Color b, float t);
    // "H:" h " S:" s " B:" b; alpha is not shown.
    Transil::String* ToString();
};

}  // namespace Game
