/*
 * Implements the script vector structs and Mathf, and records their members under their script
 * names. The three vectors share one indexer helper, and their equality and hashing go through
 * common helpers over the components. Mathf steps up to double for some functions, and its int
 * conversions clamp instead of overflowing. The angle methods first reduce a difference to the
 * shorter way round, and angle smoothing then hands over to the plain version. Mathf's Epsilon is
 * derived from MathfInternal, so that class must be initialised first.
 */
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/Internal/BoxedValues.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <bit>
#include <climits>
#include <cstddef>

namespace VexilEngine {

using Transil::String;

// Reinterprets the bits without converting the number: 1.0f gives 0x3F800000, which is 1065353216.
int32_t FloatHash(float value) noexcept { return std::bit_cast<int32_t>(value); }

namespace {

// A vector's component by index, for its indexer; an index past its components raises with the message.
template <class V, size_t N>
float& ComponentAt(V& vector, float V::*const (&components)[N], int32_t index, const char* message)
{
    // Must come before the lookup, since the table holds only N entries. Index 2 raises for
    // Vector2 but selects z for Vector3.
    if (index < 0 || index >= int32_t(N))
        Transil::Raise<Transil::IndexOutOfRangeException>(message);
    return vector.*components[index];
}
// Table order defines the script index. N is deduced from the table, so the range check follows
// its length.
constexpr float Vector2::*kVector2Components[] = {&Vector2::x, &Vector2::y};
constexpr float Vector3::*kVector3Components[] = {&Vector3::x, &Vector3::y, &Vector3::z};
constexpr float Vector4::*kVector4Components[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};

// Clamps because casting a float outside the int range is undefined in C++. The callers round
// first, so the final cast drops no fraction.
int32_t SaturatingInt(float f)
{
    if (f != f)
        return 0;
    // INT_MAX has no exact float; 2147483648 is the nearest, and the next float below it,
    // 2147483520, still fits.
    if (f >= 2147483648.0f)
        return INT_MAX;
    if (f <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int32_t>(f);
}

}  // namespace

// ---- Vector2 ----

float Vector2::get_Item(int32_t index)
{
    return ComponentAt(*this, kVector2Components, index, "Invalid Vector2 index!");
}

void Vector2::set_Item(int32_t index, float value)
{
    ComponentAt(*this, kVector2Components, index, "Invalid Vector2 index!") = value;
}

Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t)
{
    // Keeps the result between the end points: t = 1.5 gives to, not a point beyond it.
    t = Mathf::Clamp01(t);
    return Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

Vector2 Vector2::get_normalized()
{
    float magnitude = get_magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). Very short vectors become zero rather than being
    // divided by a tiny length; a NaN length fails the test and also gives zero.
    if (magnitude > 1e-5f)
        return Vector2{x / magnitude, y / magnitude};
    return Vector2{0.0f, 0.0f};
}

// Drops z, so a Vector3 converted to Vector2 and back comes out with z = 0.
Vector2 Vector2::op_ImplicitFromVector3(Vector3 v) { return Vector2{v.x, v.y}; }
Vector3 Vector2::op_ImplicitToVector3(Vector2 v) { return Vector3{v.x, v.y, 0.0f}; }

bool Vector2::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Vector2::x, &Vector2::y);
}

int32_t Vector2::GetHashCodeImpl() { return MixFloatHashes(x, y); }
String* Vector2::ToStringImpl() { return String::Format("({0:F1}, {1:F1})", x, y); }

TRANSIL_DEFINE_STRUCT(Vector2, "VexilEngine", "Vector2", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(Set);
    TRANSIL_METHOD(get_zero);
    TRANSIL_METHOD(get_one);
    TRANSIL_METHOD(get_up);
    TRANSIL_METHOD(Lerp);
    TRANSIL_METHOD(Scale);
    TRANSIL_METHOD(Dot);
    TRANSIL_METHOD(get_magnitude);
    TRANSIL_METHOD(get_sqrMagnitude);
    TRANSIL_METHOD_AS(SqrMagnitudeOf, "SqrMagnitude");
    TRANSIL_METHOD(SqrMagnitude);
    TRANSIL_METHOD(Distance);
    TRANSIL_METHOD(Normalize);
    TRANSIL_METHOD(get_normalized);
    TRANSIL_METHOD(op_Addition);
    TRANSIL_METHOD(op_Subtraction);
    TRANSIL_METHOD(op_UnaryNegation);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyScalarFirst, "op_Multiply");
    TRANSIL_METHOD(op_Division);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(op_ImplicitFromVector3, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitToVector3, "op_Implicit");
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

// ---- Vector3 ----

float Vector3::get_Item(int32_t index)
{
    return ComponentAt(*this, kVector3Components, index, "Invalid Vector3 index!");
}

void Vector3::set_Item(int32_t index, float value)
{
    ComponentAt(*this, kVector3Components, index, "Invalid Vector3 index!") = value;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    Vector3 toTarget = target - current;
    float magnitude = Magnitude(toTarget);
    // Returning the target itself avoids overshooting and rounding drift. The zero test matters
    // for a negative step, where the first test fails and the division below would be 0 / 0.
    if (magnitude <= maxDistanceDelta || magnitude == 0.0f)
        return target;
    return current + toTarget / magnitude * maxDistanceDelta;
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal)
{
    // Direction (1, -1, 0) on normal (0, 1, 0) has dot -1, so twice the normal is added: (1, 1,
    // 0). The result is a true mirror image only for a normal of unit length.
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    float cosine = Dot(NormalizeValue(from), NormalizeValue(to));
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
    // the clamp. The factor is 180 / pi, radians to degrees.
    return std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
    Vector3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength)
{
    // Comparing squares spares a square root when no clamping is needed. (3, 4, 0) with a limit of
    // 2 compares 25 > 4 and becomes (1.2, 1.6, 0).
    if (SqrMagnitude(vector) > maxLength * maxLength)
        return NormalizeValue(vector) * maxLength;
    return vector;
}

Vector3 Vector3::Min(Vector3 lhs, Vector3 rhs)
{
    return Vector3{Mathf::Min(lhs.x, rhs.x), Mathf::Min(lhs.y, rhs.y), Mathf::Min(lhs.z, rhs.z)};
}

Vector3 Vector3::Max(Vector3 lhs, Vector3 rhs)
{
    return Vector3{Mathf::Max(lhs.x, rhs.x), Mathf::Max(lhs.y, rhs.y), Mathf::Max(lhs.z, rhs.z)};
}

bool Vector3::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Vector3::x, &Vector3::y, &Vector3::z);
}

int32_t Vector3::GetHashCodeImpl() { return MixFloatHashes(x, y, z); }
String* Vector3::ToStringImpl() { return String::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z); }

String* Vector3::ToStringFormat(String* format)
{
    return String::Format("({0}, {1}, {2})", Transil::NumberToString(x, format), Transil::NumberToString(y, format),
                          Transil::NumberToString(z, format));
}

TRANSIL_DEFINE_STRUCT(Vector3, "VexilEngine", "Vector3", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(Ctor2);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(Set);
    TRANSIL_METHOD(get_zero);
    TRANSIL_METHOD(get_one);
    TRANSIL_METHOD(get_forward);
    TRANSIL_METHOD(get_back);
    TRANSIL_METHOD(get_up);
    TRANSIL_METHOD(get_down);
    TRANSIL_METHOD(get_left);
    TRANSIL_METHOD(get_right);
    TRANSIL_METHOD(Lerp);
    VEXIL_RECORD_BOUND_MEMBERS(Vector3);
    TRANSIL_METHOD(MoveTowards);
    TRANSIL_METHOD(Scale);
    TRANSIL_METHOD(Cross);
    TRANSIL_METHOD(Reflect);
    TRANSIL_METHOD(Dot);
    TRANSIL_METHOD(Angle);
    TRANSIL_METHOD(Distance);
    TRANSIL_METHOD(ClampMagnitude);
    TRANSIL_METHOD(Magnitude);
    TRANSIL_METHOD(SqrMagnitude);
    TRANSIL_METHOD(get_magnitude);
    TRANSIL_METHOD(get_sqrMagnitude);
    TRANSIL_METHOD(Min);
    TRANSIL_METHOD(Max);
    // The static form, which returns its result, shares the script name Normalize with the method
    // recorded on the next line.
    TRANSIL_METHOD_AS(NormalizeValue, "Normalize");
    TRANSIL_METHOD(Normalize);
    TRANSIL_METHOD(get_normalized);
    TRANSIL_METHOD(op_Addition);
    TRANSIL_METHOD(op_Subtraction);
    TRANSIL_METHOD(op_UnaryNegation);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyScalarFirst, "op_Multiply");
    TRANSIL_METHOD(op_Division);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringFormat, "ToString");
}

VEXIL_DEFINE_BOUND_MEMBERS(Vector3)

// ---- Vector4 ----

float Vector4::get_Item(int32_t index)
{
    return ComponentAt(*this, kVector4Components, index, "Invalid Vector4 index!");
}

void Vector4::set_Item(int32_t index, float value)
{
    ComponentAt(*this, kVector4Components, index, "Invalid Vector4 index!") = value;
}

bool Vector4::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w);
}

int32_t Vector4::GetHashCodeImpl() { return MixFloatHashes(x, y, z, w); }

String* Vector4::ToStringImpl() { return String::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

TRANSIL_DEFINE_STRUCT(Vector4, "VexilEngine", "Vector4", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(Ctor2);
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD(get_zero);
    TRANSIL_METHOD(get_one);
    TRANSIL_METHOD(Dot);
    TRANSIL_METHOD(SqrMagnitude);
    TRANSIL_METHOD(get_sqrMagnitude);
    TRANSIL_METHOD(op_Addition);
    TRANSIL_METHOD(op_Subtraction);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyScalarFirst, "op_Multiply");
    TRANSIL_METHOD(op_Division);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(op_ImplicitFromVector3, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitToVector3, "op_Implicit");
    TRANSIL_METHOD_AS(op_ImplicitFromVector2, "op_Implicit");
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

// ---- Mathf ----

float MathfInternal::FloatMinNormal;
float MathfInternal::FloatMinDenormal;
bool MathfInternal::IsFlushToZeroEnabled;

// Until this runs the three fields hold zero and false, so readers must trigger it first.
void MathfInternal::StaticInit()
{
    FloatMinNormal = 1.17549435e-38f;
    FloatMinDenormal = 1.40129846e-45f;
    IsFlushToZeroEnabled = false;
}

// Sealed together with abstract marks a static class: no instances and no subclasses.
TRANSIL_DEFINE_RECORD(MathfInternal, "VexilEngineInternal", "MathfInternal", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassSealed | Transil::kClassAbstract)
{
    b.Field<&MathfInternal::FloatMinNormal>("FloatMinNormal", Transil::kFieldPublic | Transil::kFieldInitOnly);
    b.Field<&MathfInternal::FloatMinDenormal>("FloatMinDenormal", Transil::kFieldPublic | Transil::kFieldInitOnly);
    b.Field<&MathfInternal::IsFlushToZeroEnabled>("IsFlushToZeroEnabled",
                                                  Transil::kFieldPublic | Transil::kFieldInitOnly);
    b.StaticConstructor(&MathfInternal::StaticInit);
}

float Mathf::Epsilon;

void Mathf::StaticInit()
{
    // Without this the fields read next could still be zero, leaving Epsilon at 0.
    MathfInternal::StaticClass()->EnsureStaticInitialized();
    // With the flag false, Epsilon is the smallest denormal, about 1.4e-45; where denormals are
    // flushed to zero, that value would itself act as 0.
    Epsilon = MathfInternal::IsFlushToZeroEnabled ? MathfInternal::FloatMinNormal : MathfInternal::FloatMinDenormal;
}

float Mathf::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }

// The class library's rule: base 1 (or a base of 0 or infinity for any value but 1) has no logarithm.
float Mathf::LogBase(float f, float p)
{
    double value = f, base = p;
    if (value != value || base != base)
        return static_cast<float>(value + base);
    // log(1) is 0 and would become the divisor below.
    if (base == 1.0 || (value != 1.0 && (base == 0.0 || std::isinf(base))))
        return NAN;
    // 8 with base 2 gives 3. A value of 1 with base 0 or infinity also lands here and gives zero.
    return static_cast<float>(std::log(value) / std::log(base));
}

float Mathf::MinOf(Transil::Array<float>* values)
{
    int32_t count = Transil::CheckNull(values)->Length();
    // An empty array gives 0 rather than raising.
    if (count == 0)
        return 0.0f;
    float result = values->Get(0);
    for (int32_t i = 1; i < count; ++i)
        if (values->Get(i) < result)
            result = values->Get(i);
    return result;
}

int32_t Mathf::CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }
int32_t Mathf::FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Mathf::RoundToInt(float f) { return SaturatingInt(std::round(f)); }

float Mathf::LerpAngle(float a, float b, float t)
{
    // From 350 to 10 the raw difference is -340, which Repeat turns into 20. Halfway the result is
    // 360: it is not wrapped back into one turn.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b)
{
    // Epsilon is zero until the static initialiser has run; comparing 0 with 0 would then test 0 <
    // 0 and fail.
    StaticClass()->EnsureStaticInitialized();
    // The tolerance grows with the larger magnitude: near 1000000 it is about 1, so 1000000 and
    // 1000000.5 count as equal. Close to zero the Epsilon term takes over.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The floor keeps omega finite and stops an infinite maxSpeed from being multiplied by zero,
    // which would make maxChange NaN.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e to the power -x without calling exp. With smoothTime 0.5 and deltaTime 0.1,
    // omega is 4 and x is 0.4, giving 0.6703.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the remaining distance to what maxSpeed allows; the next line moves the aim point to
    // match. The real target is kept for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    float adjustedTarget = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    // Going from 0 to 10 at rest with those numbers, change is -10 and temp is -4, so output is 10
    // - 14 * 0.6703, about 0.62, and the velocity becomes about 10.7.
    float output = adjustedTarget + (change + temp) * exp;
    // True when the output has passed the target in the direction of travel; on the way down,
    // reaching it exactly also counts. The output then snaps to the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    } else {
        currentVelocity = (currentVelocity - omega * temp) * exp;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime)
{
    // Restates the target as the nearest equivalent angle: 350 towards 10 becomes 350 towards 370,
    // so the result may go past 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
{
    return SmoothDamp(current, target, currentVelocity, smoothTime, INFINITY, Time::get_deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime)
{
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, INFINITY, Time::get_deltaTime());
}

float Mathf::InverseLerp(float from, float to, float value)
{
    if (from < to) {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    // A reversed range still measures from the from end: from 10 to 0, the value 7.5 gives 1 - 7.5
    // / 10 = 0.25.
    if (from > to) {
        if (value < to)
            return 1.0f;
        if (value > from)
            return 0.0f;
        return 1.0f - (value - to) / (from - to);
    }
    // Equal ends leave no range to divide by.
    return 0.0f;
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // Results lie above -180 and up to 180: 10 to 350 gives 340, then -20, while a half turn stays
    // +180.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

TRANSIL_DEFINE_RECORD(Mathf, "VexilEngine", "Mathf", "VexilEngine", &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSealed | Transil::kClassAbstract)
{
    b.Field<&Mathf::Epsilon>("Epsilon", Transil::kFieldPublic | Transil::kFieldInitOnly);
    b.StaticConstructor(&Mathf::StaticInit);
    TRANSIL_METHOD(Sin);
    TRANSIL_METHOD(Cos);
    TRANSIL_METHOD(Tan);
    TRANSIL_METHOD(Asin);
    TRANSIL_METHOD(Acos);
    TRANSIL_METHOD(Atan2);
    TRANSIL_METHOD(Sqrt);
    TRANSIL_METHOD(Pow);
    TRANSIL_METHOD(Log);
    TRANSIL_METHOD_AS(LogBase, "Log");
    TRANSIL_METHOD(Abs);
    TRANSIL_METHOD_AS(AbsInt, "Abs");
    TRANSIL_METHOD(Min);
    TRANSIL_METHOD(Max);
    TRANSIL_METHOD_AS(MinInt, "Min");
    TRANSIL_METHOD_AS(MaxInt, "Max");
    TRANSIL_METHOD_AS(MinOf, "Min");
    TRANSIL_METHOD(Ceil);
    TRANSIL_METHOD(Floor);
    TRANSIL_METHOD(Round);
    TRANSIL_METHOD(CeilToInt);
    TRANSIL_METHOD(FloorToInt);
    TRANSIL_METHOD(RoundToInt);
    TRANSIL_METHOD(Sign);
    TRANSIL_METHOD(Clamp);
    TRANSIL_METHOD_AS(ClampInt, "Clamp");
    TRANSIL_METHOD(Clamp01);
    TRANSIL_METHOD(Lerp);
    TRANSIL_METHOD(LerpAngle);
    TRANSIL_METHOD(MoveTowards);
    TRANSIL_METHOD(Approximately);
    // The function pointer type picks the overload, as the bare name would be ambiguous.
    TRANSIL_OVERLOAD(SmoothDamp, float (*)(float, float, float&, float, float, float));
    TRANSIL_OVERLOAD(SmoothDamp, float (*)(float, float, float&, float));
    TRANSIL_OVERLOAD(SmoothDampAngle, float (*)(float, float, float&, float, float, float));
    TRANSIL_OVERLOAD(SmoothDampAngle, float (*)(float, float, float&, float));
    TRANSIL_METHOD(Repeat);
    TRANSIL_METHOD(InverseLerp);
    TRANSIL_METHOD(DeltaAngle);
    VEXIL_RECORD_BOUND_MEMBERS(Mathf);
}

VEXIL_DEFINE_BOUND_MEMBERS(Mathf)

}  // namespace VexilEngine
