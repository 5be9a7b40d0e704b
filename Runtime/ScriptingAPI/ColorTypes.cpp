/*
 * Implements the out-of-line part of the two script colour structs and records their members under
 * the names scripts use. Float colours are blended, compared and formatted on their raw channels,
 * with no clamping of the channels themselves. Conversion to bytes and byte blending go through
 * two file-local helpers that work on one channel at a time and truncate. The blends limit t
 * before any channel is computed, and the byte helper relies on that.
 */
#include "Runtime/ScriptingAPI/ColorTypes.h"

#include "Runtime/ScriptingAPI/Internal/BoxedValues.h"

#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;

Color Color::Lerp(Color from, Color to, float t)
{
    t = Mathf::Clamp01(t);
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

namespace {
// Sums the squared channel gaps without a square root, so the threshold that both operators use
// applies to the squared distance. Alpha counts as much as the others.
float SquaredDifference(Color lhs, Color rhs)
{
    float r = lhs.r - rhs.r, g = lhs.g - rhs.g, b = lhs.b - rhs.b, a = lhs.a - rhs.a;
    return r * r + g * g + b * b + a * a;
}

uint8_t ChannelByte(float c)
{
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    // NaN fails both range tests above and must be caught here, because converting it to an
    // integer is undefined. What passes lies in 0 to 1, so 0.999 becomes 254.745 and then 254.
    if (c != c)
        return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(c * 255.0f) & 0xFF);
}

// Needs t within 0 to 1: from 0 to 200 with t = 2 would give 400, which the mask wraps to 144. The
// signed difference lets a channel fall, so 20 to 10 at 0.25 gives 17.5, stored as 17.
uint8_t LerpByte(uint8_t from, uint8_t to, float t)
{
    float value = static_cast<float>(from) + static_cast<float>(static_cast<int32_t>(to) - from) * t;
    return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF);
}
}  // namespace

bool Color::op_Equality(Color lhs, Color rhs) { return SquaredDifference(lhs, rhs) < kVectorEqualityThreshold; }
bool Color::op_Inequality(Color lhs, Color rhs) { return SquaredDifference(lhs, rhs) >= kVectorEqualityThreshold; }

bool Color::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Color::r, &Color::g, &Color::b, &Color::a);
}

// Hashes as the Vector4 holding r, g, b, a in that order.
int32_t Color::GetHashCodeImpl() { return op_Implicit(*this).GetHashCodeImpl(); }

String* Color::ToStringImpl() { return String::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

TRANSIL_DEFINE_STRUCT(Color, "VexilEngine", "Color", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorOpaque);
    TRANSIL_METHOD(get_red);
    TRANSIL_METHOD(get_green);
    TRANSIL_METHOD(get_blue);
    TRANSIL_METHOD(get_white);
    TRANSIL_METHOD(get_black);
    TRANSIL_METHOD(get_grey);
    TRANSIL_METHOD(get_yellow);
    TRANSIL_METHOD(get_cyan);
    TRANSIL_METHOD(get_magenta);
    TRANSIL_METHOD(get_clear);
    TRANSIL_METHOD(Lerp);
    TRANSIL_METHOD(op_Addition);
    TRANSIL_METHOD(op_Subtraction);
    TRANSIL_METHOD(op_Multiply);
    // Shares its script name with the colour-by-colour product; the parameter types tell the three
    // apart.
    TRANSIL_METHOD_AS(op_MultiplyScalar, "op_Multiply");
    TRANSIL_METHOD_AS(op_MultiplyScalarFirst, "op_Multiply");
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

Color32 Color32::op_ImplicitFromColor(Color c)
{
    return Color32{ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
}

Color Color32::op_ImplicitToColor(Color32 c) { return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Color32 Color32::Lerp(Color32 from, Color32 to, float t)
{
    t = Mathf::Clamp01(t);
    return Color32{LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
                   LerpByte(from.a, to.a, t)};
}

String* Color32::ToStringImpl()
{
    return String::Format("RGBA({0}, {1}, {2}, {3})", static_cast<int32_t>(r), static_cast<int32_t>(g),
                          static_cast<int32_t>(b), static_cast<int32_t>(a));
}

TRANSIL_DEFINE_STRUCT(Color32, "VexilEngine", "Color32", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(op_ImplicitFromColor, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitToColor, "op_Implicit");
    TRANSIL_METHOD(Lerp);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

}  // namespace VexilEngine
