#pragma once
// The script vectors (Vector2, Vector3, Vector4) and the scalar functions of Mathf. Plain values: an instance
// method works on the caller's copy. The small members are inline: they sit on every per-frame path of the game
// and allocate nothing (only ToString and the boxed Equals touch the heap).
//
// == is approximate (the squared length of the difference below 9.99999944e-11, the float one step below 1e-10);
// Equals is exact, with NaN equal to NaN.
#include "Platform/Transil/ClassRecord.h"

#include <cmath>
#include <cstdint>

namespace Transil {
struct String;
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

// The float one step below the float nearest 1e-10 (bits 0x2EDBE6FE).
inline constexpr float kVectorEqualityThreshold = 9.99999944e-11f;

// The runtime's float hash (the bit pattern as int32) and its float equality (exact, NaN equal to NaN).
int32_t FloatHash(float value) noexcept;
inline bool FloatEquals(float a, float b) noexcept { return a == b || (a != a && b != b); }

struct Vector3;

struct Vector2 {
    TRANSIL_CLASS(Vector2);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    static constexpr float kEpsilon = 1e-5f;

    void Ctor(float newX, float newY)
    {
        x = newX;
        y = newY;
    }
    // 0 is x, 1 is y; anything else raises IndexOutOfRangeException "Invalid Vector2 index!".
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    void Set(float newX, float newY) { Ctor(newX, newY); }

    static Vector2 get_zero() { return Vector2{0.0f, 0.0f}; }
    static Vector2 get_one() { return Vector2{1.0f, 1.0f}; }
    static Vector2 get_up() { return Vector2{0.0f, 1.0f}; }

    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2{a.x * b.x, a.y * b.y}; }
    static float Dot(Vector2 lhs, Vector2 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y; }
    float get_magnitude() { return std::sqrt(x * x + y * y); }
    float get_sqrMagnitude() { return x * x + y * y; }
    static float SqrMagnitudeOf(Vector2 a) { return a.x * a.x + a.y * a.y; }
    float SqrMagnitude() { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).get_magnitude(); }
    void Normalize() { *this = get_normalized(); }
    Vector2 get_normalized();

    static Vector2 op_Addition(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
    static Vector2 op_Subtraction(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}; }
    static Vector2 op_UnaryNegation(Vector2 a) { return Vector2{-a.x, -a.y}; }
    static Vector2 op_Multiply(Vector2 a, float d) { return Vector2{a.x * d, a.y * d}; }
    static Vector2 op_MultiplyScalarFirst(float d, Vector2 a) { return Vector2{a.x * d, a.y * d}; }
    static Vector2 op_Division(Vector2 a, float d) { return Vector2{a.x / d, a.y / d}; }
    static bool op_Equality(Vector2 lhs, Vector2 rhs) { return SqrMagnitudeOf(lhs - rhs) < kVectorEqualityThreshold; }
    static bool op_Inequality(Vector2 lhs, Vector2 rhs)
    {
        return SqrMagnitudeOf(lhs - rhs) >= kVectorEqualityThreshold;
    }
    static Vector2 op_ImplicitFromVector3(Vector3 v);
    static Vector3 op_ImplicitToVector3(Vector2 v);

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();

    friend Vector2 operator+(Vector2 a, Vector2 b) { return op_Addition(a, b); }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return op_Subtraction(a, b); }
    friend Vector2 operator-(Vector2 a) { return op_UnaryNegation(a); }
    friend Vector2 operator*(Vector2 a, float d) { return op_Multiply(a, d); }
    friend Vector2 operator*(float d, Vector2 a) { return op_Multiply(a, d); }
    friend Vector2 operator/(Vector2 a, float d) { return op_Division(a, d); }
    friend bool operator==(Vector2 a, Vector2 b) { return op_Equality(a, b); }
    friend bool operator!=(Vector2 a, Vector2 b) { return op_Inequality(a, b); }
};

struct Vector3 {
    TRANSIL_CLASS(Vector3);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
    static constexpr float kEpsilon = 1e-5f;

    void Ctor(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }
    void Ctor2(float newX, float newY) { Ctor(newX, newY, 0.0f); }
    // 0 is x, 1 is y, 2 is z; anything else raises IndexOutOfRangeException "Invalid Vector3 index!".
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    void Set(float newX, float newY, float newZ) { Ctor(newX, newY, newZ); }

    static Vector3 get_zero() { return Vector3{0.0f, 0.0f, 0.0f}; }
    static Vector3 get_one() { return Vector3{1.0f, 1.0f, 1.0f}; }
    static Vector3 get_forward() { return Vector3{0.0f, 0.0f, 1.0f}; }
    static Vector3 get_back() { return Vector3{0.0f, 0.0f, -1.0f}; }
    static Vector3 get_up() { return Vector3{0.0f, 1.0f, 0.0f}; }
    static Vector3 get_down() { return Vector3{0.0f, -1.0f, 0.0f}; }
    static Vector3 get_left() { return Vector3{-1.0f, 0.0f, 0.0f}; }
    static Vector3 get_right() { return Vector3{1.0f, 0.0f, 0.0f}; }

    // t limited to [0, 1] as Mathf.Clamp01 does.
    static Vector3 Lerp(Vector3 from, Vector3 to, float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return Vector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
    }
    // Spherical, in the engine; t clamped to [0, 1] there.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Cross(Vector3 lhs, Vector3 rhs)
    {
        return Vector3{lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
    }
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    static float Dot(Vector3 lhs, Vector3 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y + lhs.z * rhs.z; }
    // Degrees between the two directions, 90 against a zero vector.
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static float Magnitude(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    static float SqrMagnitude(Vector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    float get_magnitude() { return Magnitude(*this); }
    float get_sqrMagnitude() { return SqrMagnitude(*this); }
    static Vector3 Min(Vector3 lhs, Vector3 rhs);
    static Vector3 Max(Vector3 lhs, Vector3 rhs);
    // Divided by the magnitude when that is above 1e-5; otherwise (and for a NaN magnitude) the zero vector.
    static Vector3 NormalizeValue(Vector3 value)
    {
        float magnitude = Magnitude(value);
        if (magnitude > 1e-5f)
            return Vector3{value.x / magnitude, value.y / magnitude, value.z / magnitude};
        return Vector3{0.0f, 0.0f, 0.0f};
    }
    void Normalize() { *this = NormalizeValue(*this); }
    Vector3 get_normalized() { return NormalizeValue(*this); }

    static Vector3 op_Addition(Vector3 a, Vector3 b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
    static Vector3 op_Subtraction(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
    static Vector3 op_UnaryNegation(Vector3 a) { return Vector3{-a.x, -a.y, -a.z}; }
    static Vector3 op_Multiply(Vector3 a, float d) { return Vector3{a.x * d, a.y * d, a.z * d}; }
    static Vector3 op_MultiplyScalarFirst(float d, Vector3 a) { return Vector3{a.x * d, a.y * d, a.z * d}; }
    static Vector3 op_Division(Vector3 a, float d) { return Vector3{a.x / d, a.y / d, a.z / d}; }
    static bool op_Equality(Vector3 lhs, Vector3 rhs) { return SqrMagnitude(lhs - rhs) < kVectorEqualityThreshold; }
    static bool op_Inequality(Vector3 lhs, Vector3 rhs) { return SqrMagnitude(lhs - rhs) >= kVectorEqualityThreshold; }

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();
    Transil::String* ToStringFormat(Transil::String* format);

    friend Vector3 operator+(Vector3 a, Vector3 b) { return op_Addition(a, b); }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return op_Subtraction(a, b); }
    friend Vector3 operator-(Vector3 a) { return op_UnaryNegation(a); }
    friend Vector3 operator*(Vector3 a, float d) { return op_Multiply(a, d); }
    friend Vector3 operator*(float d, Vector3 a) { return op_Multiply(a, d); }
    friend Vector3 operator/(Vector3 a, float d) { return op_Division(a, d); }
    friend bool operator==(Vector3 a, Vector3 b) { return op_Equality(a, b); }
    friend bool operator!=(Vector3 a, Vector3 b) { return op_Inequality(a, b); }
};

struct Vector4 {
    TRANSIL_CLASS(Vector4);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
    TRANSIL_DECLARE_FIELD(float, w);
    static constexpr float kEpsilon = 1e-5f;

    void Ctor(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }
    void Ctor2(float newX, float newY) { Ctor(newX, newY, 0.0f, 0.0f); }
    // 0 to 3 are x, y, z, w; anything else raises IndexOutOfRangeException "Invalid Vector4 index!".
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);

    static Vector4 get_zero() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 get_one() { return Vector4{1.0f, 1.0f, 1.0f, 1.0f}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SqrMagnitude(Vector4 a) { return Dot(a, a); }
    float get_sqrMagnitude() { return Dot(*this, *this); }

    static Vector4 op_Addition(Vector4 a, Vector4 b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    static Vector4 op_Subtraction(Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    static Vector4 op_Multiply(Vector4 a, float d) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
    static Vector4 op_MultiplyScalarFirst(float d, Vector4 a) { return op_Multiply(a, d); }
    static Vector4 op_Division(Vector4 a, float d) { return Vector4{a.x / d, a.y / d, a.z / d, a.w / d}; }
    static bool op_Equality(Vector4 lhs, Vector4 rhs) { return SqrMagnitude(lhs - rhs) < kVectorEqualityThreshold; }
    static bool op_Inequality(Vector4 lhs, Vector4 rhs) { return SqrMagnitude(lhs - rhs) >= kVectorEqualityThreshold; }
    static Vector4 op_ImplicitFromVector3(Vector3 v) { return Vector4{v.x, v.y, v.z, 0.0f}; }
    static Vector3 op_ImplicitToVector3(Vector4 v) { return Vector3{v.x, v.y, v.z}; }
    static Vector4 op_ImplicitFromVector2(Vector2 v) { return Vector4{v.x, v.y, 0.0f, 0.0f}; }

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();

    friend Vector4 operator+(Vector4 a, Vector4 b) { return op_Addition(a, b); }
    friend Vector4 operator-(Vector4 a, Vector4 b) { return op_Subtraction(a, b); }
    friend Vector4 operator*(Vector4 a, float d) { return op_Multiply(a, d); }
    friend Vector4 operator*(float d, Vector4 a) { return op_Multiply(a, d); }
    friend Vector4 operator/(Vector4 a, float d) { return op_Division(a, d); }
    friend bool operator==(Vector4 a, Vector4 b) { return op_Equality(a, b); }
    friend bool operator!=(Vector4 a, Vector4 b) { return op_Inequality(a, b); }
};

// VexilEngineInternal.MathfInternal: the float limits Mathf.Epsilon is chosen from.
struct MathfInternal : Transil::Object {
    TRANSIL_CLASS(MathfInternal);
    static float FloatMinNormal;
    static float FloatMinDenormal;
    static bool IsFlushToZeroEnabled;
    static void StaticInit();
};

// VexilEngine.Mathf. Trigonometry, powers and logarithms go through double precision and back.
struct Mathf : Transil::Object {
    TRANSIL_CLASS(Mathf);
    // The smallest denormal float unless flush-to-zero is on; set by the class initialiser.
    static float Epsilon;
    static void StaticInit();

    static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
    static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
    static float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
    static float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
    static float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
    static float Atan2(float y, float x);
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p);
    static float Log(float f);
    static float LogBase(float f, float p);
    static float Abs(float f) { return std::fabs(f); }
    // Two's complement: the smallest int32 is its own absolute value.
    static int32_t AbsInt(int32_t value)
    {
        return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
    }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
    // 0 for an empty array; NaN elements never replace the running minimum. Null raises NullReferenceException.
    static float MinOf(Transil::Array<float>* values);
    static float Ceil(float f) { return std::ceil(f); }
    static float Floor(float f) { return std::floor(f); }
    // Halves away from zero: -2.5 gives -3.
    static float Round(float f) { return std::round(f); }
    // Saturating at the int32 bounds; NaN gives 0.
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    // 1 for zero and negative zero, -1 for NaN.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // A NaN value comes back unchanged.
    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int32_t ClampInt(int32_t value, int32_t min, int32_t max)
    {
        return value < min ? min : (value > max ? max : value);
    }
    static float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    static float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static bool Approximately(float a, float b);
    // A critically damped spring towards target; currentVelocity is read and written.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    // The short forms: no speed limit, over this frame's Time.deltaTime.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);
    static float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    static float InverseLerp(float from, float to, float value);
    // In (-180, 180].
    static float DeltaAngle(float current, float target);
    // In the engine: the smallest power of two not below value; 0 gives 0.
    static int32_t NextPowerOfTwo(int32_t value);
    // In the engine: 2D gradient noise mapped as (noise + 0.69) / 1.483.
    static float PerlinNoise(float x, float y);
};

}  // namespace VexilEngine
