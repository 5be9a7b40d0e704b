#pragma once
// The script colours: Color (four float channels, never clamped on storage) and Color32 (four bytes r, g, b, a in
// memory order, so r is the low byte of the packed word). No colour-space conversions here.
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace VexilEngine {

struct Color {
    TRANSIL_CLASS(Color);
    TRANSIL_DECLARE_FIELD(float, r);
    TRANSIL_DECLARE_FIELD(float, g);
    TRANSIL_DECLARE_FIELD(float, b);
    TRANSIL_DECLARE_FIELD(float, a);

    void Ctor(float newR, float newG, float newB, float newA)
    {
        r = newR;
        g = newG;
        b = newB;
        a = newA;
    }
    void CtorOpaque(float newR, float newG, float newB) { Ctor(newR, newG, newB, 1.0f); }

    static Color get_red() { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_green() { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color get_blue() { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_white() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_black() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_grey() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    // Not pure yellow: 235/255 green, 4/255 blue.
    static Color get_yellow() { return Color{1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static Color get_cyan() { return Color{0.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_magenta() { return Color{1.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_clear() { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
    // Every channel, alpha included; t limited to [0, 1].
    static Color Lerp(Color from, Color to, float t);

    static Color op_Addition(Color x, Color y) { return Color{x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    static Color op_Subtraction(Color x, Color y) { return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    static Color op_Multiply(Color x, Color y) { return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    static Color op_MultiplyScalar(Color x, float d) { return Color{x.r * d, x.g * d, x.b * d, x.a * d}; }
    static Color op_MultiplyScalarFirst(float d, Color x) { return op_MultiplyScalar(x, d); }
    // Approximate, as the vectors' ==.
    static bool op_Equality(Color lhs, Color rhs);
    static bool op_Inequality(Color lhs, Color rhs);
    static Vector4 op_Implicit(Color c) { return Vector4{c.r, c.g, c.b, c.a}; }

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();
};

struct Color32 {
    TRANSIL_CLASS(Color32);
    TRANSIL_DECLARE_FIELD(uint8_t, r);
    TRANSIL_DECLARE_FIELD(uint8_t, g);
    TRANSIL_DECLARE_FIELD(uint8_t, b);
    TRANSIL_DECLARE_FIELD(uint8_t, a);

    void Ctor(uint8_t newR, uint8_t newG, uint8_t newB, uint8_t newA)
    {
        r = newR;
        g = newG;
        b = newB;
        a = newA;
    }
    // Each channel below 0 gives 0, above 1 gives 255, else c * 255 truncated (0.5 gives 127, NaN gives 0).
    static Color32 op_ImplicitFromColor(Color c);
    static Color op_ImplicitToColor(Color32 c);
    // Truncated per channel, never rounded up; t limited to [0, 1].
    static Color32 Lerp(Color32 from, Color32 to, float t);
    Transil::String* ToStringImpl();
};

}  // namespace VexilEngine
