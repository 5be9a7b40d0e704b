#pragma once
// The script rotations, matrices and shapes: Quaternion, Matrix4x4, Bounds, Ray, Plane and Rect. The cheap
// arithmetic is here; rotation construction, interpolation and inversion, matrix inversion, transposition and
// projection, and the box queries are internal calls into the engine's math.
//
// Euler angles are degrees, applied z first, then x, then y; eulerAngles reads them back in [0, 360).
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace VexilEngine {

struct Quaternion {
    TRANSIL_CLASS(Quaternion);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
    TRANSIL_DECLARE_FIELD(float, w);
    static constexpr float kEpsilon = 1e-6f;

    void Ctor(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }
    static Quaternion get_identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Degrees about the axis; an axis of length 1e-6 or less gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // A zero forward logs "Look rotation viewing vector is zero" and gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    static Quaternion LookRotation(Vector3 forward);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    // The conjugate, not divided by the squared length.
    static Quaternion Inverse(Quaternion rotation);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion EulerVector(Vector3 euler);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    Vector3 get_eulerAngles();

    // Not normalised.
    static Quaternion op_Multiply(Quaternion lhs, Quaternion rhs)
    {
        return Quaternion{lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                          lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                          lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                          lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    // Through the rotation's matrix, without normalising.
    static Vector3 op_MultiplyPoint(Quaternion rotation, Vector3 point);
    // Same orientation is not enough: a rotation and its negation compare unequal.
    static bool op_Equality(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) > 0.999999f; }
    static bool op_Inequality(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) <= 0.999999f; }

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();

    friend Quaternion operator*(Quaternion a, Quaternion b) { return op_Multiply(a, b); }
    friend Vector3 operator*(Quaternion rotation, Vector3 point) { return op_MultiplyPoint(rotation, point); }
    friend bool operator==(Quaternion a, Quaternion b) { return op_Equality(a, b); }
    friend bool operator!=(Quaternion a, Quaternion b) { return op_Inequality(a, b); }
};

// Column-major: m<row><column>, element (r, c) at index c * 4 + r.
struct Matrix4x4 {
    TRANSIL_CLASS(Matrix4x4);
    TRANSIL_DECLARE_FIELD(float, m00);
    TRANSIL_DECLARE_FIELD(float, m10);
    TRANSIL_DECLARE_FIELD(float, m20);
    TRANSIL_DECLARE_FIELD(float, m30);
    TRANSIL_DECLARE_FIELD(float, m01);
    TRANSIL_DECLARE_FIELD(float, m11);
    TRANSIL_DECLARE_FIELD(float, m21);
    TRANSIL_DECLARE_FIELD(float, m31);
    TRANSIL_DECLARE_FIELD(float, m02);
    TRANSIL_DECLARE_FIELD(float, m12);
    TRANSIL_DECLARE_FIELD(float, m22);
    TRANSIL_DECLARE_FIELD(float, m32);
    TRANSIL_DECLARE_FIELD(float, m03);
    TRANSIL_DECLARE_FIELD(float, m13);
    TRANSIL_DECLARE_FIELD(float, m23);
    TRANSIL_DECLARE_FIELD(float, m33);

    // Linear 0 to 15; anything else raises IndexOutOfRangeException "Invalid matrix index!". Row and column are
    // not checked apart: [4, 0] is linear element 4.
    float get_Item(int32_t index);
    void set_Item(int32_t index, float value);
    float get_ItemRowColumn(int32_t row, int32_t column) { return get_Item(row + column * 4); }
    void set_ItemRowColumn(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    Vector4 GetColumn(int32_t i);
    Vector4 GetRow(int32_t i);
    void SetColumn(int32_t i, Vector4 v);
    void SetRow(int32_t i, Vector4 v);

    // Divided by w (one reciprocal); the 3x4 form skips the division, MultiplyVector the translation too.
    Vector3 MultiplyPoint(Vector3 v);
    Vector3 MultiplyPoint3x4(Vector3 v);
    Vector3 MultiplyVector(Vector3 v);

    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 get_zero();
    static Matrix4x4 get_identity();
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
    static Matrix4x4 Inverse(Matrix4x4 m);
    Matrix4x4 get_inverse() { return Inverse(*this); }
    static Matrix4x4 Transpose(Matrix4x4 m);
    Matrix4x4 get_transpose() { return Transpose(*this); }
    // False, with dest all zero, for a singular matrix.
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    bool get_isIdentity();
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

    static Matrix4x4 op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs);
    static Vector4 op_MultiplyVector(Matrix4x4 lhs, Vector4 v);
    // Column by column with Vector4's approximate ==.
    static bool op_Equality(Matrix4x4 lhs, Matrix4x4 rhs);
    static bool op_Inequality(Matrix4x4 lhs, Matrix4x4 rhs) { return !op_Equality(lhs, rhs); }

    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    // Row by row, tab-separated, one line per row.
    Transil::String* ToStringImpl();
    Transil::String* ToStringFormat(Transil::String* format);

    float Element(int index) const { return (&m00)[index]; }
    float& Element(int index) { return (&m00)[index]; }

    friend Matrix4x4 operator*(Matrix4x4 a, Matrix4x4 b) { return op_Multiply(a, b); }
    friend Vector4 operator*(Matrix4x4 a, Vector4 v) { return op_MultiplyVector(a, v); }
    friend bool operator==(Matrix4x4 a, Matrix4x4 b) { return op_Equality(a, b); }
    friend bool operator!=(Matrix4x4 a, Matrix4x4 b) { return op_Inequality(a, b); }
};

struct Ray;

// Centre and half-size; a negative size is kept as it is.
struct Bounds {
    TRANSIL_CLASS(Bounds);
    TRANSIL_DECLARE_FIELD(Vector3, m_Center, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Extents, .Flags(Transil::kFieldPrivate));

    void Ctor(Vector3 center, Vector3 size)
    {
        m_Center = center;
        m_Extents = size * 0.5f;
    }
    Vector3 get_center() { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() { return m_Extents * 2.0f; }
    void set_size(Vector3 value) { m_Extents = value * 0.5f; }
    Vector3 get_min() { return m_Center - m_Extents; }
    void set_min(Vector3 value) { SetMinMax(value, get_max()); }
    Vector3 get_max() { return m_Center + m_Extents; }
    void set_max(Vector3 value) { SetMinMax(get_min(), value); }
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    void EncapsulateBounds(Bounds bounds);
    // amount is the growth of the full size.
    void Expand(float amount);
    void ExpandVector(Vector3 amount);
    // Touching faces intersect; a NaN anywhere does not.
    bool Intersects(Bounds bounds);
    bool Contains(Vector3 point) { return Internal_Contains(*this, point); }
    float SqrDistance(Vector3 point) { return Internal_SqrDistance(*this, point); }
    bool IntersectRay(Ray ray);
    bool IntersectRayDistance(Ray ray, float& distance);
    Vector3 ClosestPoint(Vector3 point) { return Internal_GetClosestPoint(*this, point); }
    static bool Internal_Contains(Bounds m, Vector3 point);
    static float Internal_SqrDistance(Bounds m, Vector3 point);
    static bool Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static Vector3 Internal_GetClosestPoint(Bounds bounds, Vector3 point);

    static bool op_Equality(Bounds lhs, Bounds rhs)
    {
        return lhs.m_Center == rhs.m_Center && lhs.m_Extents == rhs.m_Extents;
    }
    static bool op_Inequality(Bounds lhs, Bounds rhs) { return !op_Equality(lhs, rhs); }
    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();
    Transil::String* ToStringFormat(Transil::String* format);
};

// The direction is kept normalised (a length of 1e-5 or less becomes zero).
struct Ray {
    TRANSIL_CLASS(Ray);
    TRANSIL_DECLARE_FIELD(Vector3, m_Origin, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, m_Direction, .Flags(Transil::kFieldPrivate));

    void Ctor(Vector3 origin, Vector3 direction)
    {
        m_Origin = origin;
        m_Direction = Vector3::NormalizeValue(direction);
    }
    Vector3 get_origin() { return m_Origin; }
    void set_origin(Vector3 value) { m_Origin = value; }
    Vector3 get_direction() { return m_Direction; }
    void set_direction(Vector3 value) { m_Direction = Vector3::NormalizeValue(value); }
    Vector3 GetPoint(float distance) { return m_Origin + m_Direction * distance; }
    Transil::String* ToStringImpl();
};

// The points p with Dot(normal, p) + distance = 0.
struct Plane {
    TRANSIL_CLASS(Plane);
    TRANSIL_DECLARE_FIELD(Vector3, m_Normal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Distance, .Flags(Transil::kFieldPrivate));

    // The distance is taken with the normal as given, before it is normalised.
    void Ctor(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    void CtorDistance(Vector3 inNormal, float d)
    {
        m_Normal = Vector3::NormalizeValue(inNormal);
        m_Distance = d;
    }
    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint)
    {
        m_Normal = Vector3::NormalizeValue(inNormal);
        m_Distance = -Vector3::Dot(inNormal, inPoint);
    }
    Vector3 get_normal() { return m_Normal; }
    void set_normal(Vector3 value) { m_Normal = value; }
    float get_distance() { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    bool GetSide(Vector3 inPt) { return Vector3::Dot(m_Normal, inPt) + m_Distance > 0.0f; }
    // False, enter 0, for a ray along the plane; false with a negative enter for a plane behind the origin.
    bool Raycast(Ray ray, float& enter);
};

// Position of the lower corner and size; a negative width or height is kept.
struct Rect {
    TRANSIL_CLASS(Rect);
    TRANSIL_DECLARE_FIELD(float, m_XMin, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_YMin, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Width, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Height, .Flags(Transil::kFieldPrivate));

    void Ctor(float left, float top, float width, float height) { Set(left, top, width, height); }
    void Set(float left, float top, float width, float height)
    {
        m_XMin = left;
        m_YMin = top;
        m_Width = width;
        m_Height = height;
    }
    static Rect MinMaxRect(float left, float top, float right, float bottom)
    {
        return Rect{left, top, right - left, bottom - top};
    }
    float get_x() { return m_XMin; }
    void set_x(float value) { m_XMin = value; }
    float get_y() { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float get_width() { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float get_height() { return m_Height; }
    void set_height(float value) { m_Height = value; }
    float get_xMin() { return m_XMin; }
    float get_yMin() { return m_YMin; }
    float get_xMax() { return m_XMin + m_Width; }
    float get_yMax() { return m_YMin + m_Height; }
    Vector2 get_position() { return Vector2{m_XMin, m_YMin}; }
    Vector2 get_size() { return Vector2{m_Width, m_Height}; }
    Vector2 get_center() { return Vector2{m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }
    // The minimum edges belong to the rectangle, the maximum edges do not; z is ignored.
    bool Contains(Vector2 point);
    bool ContainsVector3(Vector3 point) { return Contains(Vector2{point.x, point.y}); }
    // With allowInverse, an axis of negative size is tested from its other end.
    bool ContainsInverse(Vector3 point, bool allowInverse);
    // Exact.
    static bool op_Equality(Rect lhs, Rect rhs)
    {
        return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
               lhs.m_Height == rhs.m_Height;
    }
    static bool op_Inequality(Rect lhs, Rect rhs) { return !op_Equality(lhs, rhs); }
    bool EqualsImpl(Transil::Object* other);
    int32_t GetHashCodeImpl();
    Transil::String* ToStringImpl();
};

}  // namespace VexilEngine
