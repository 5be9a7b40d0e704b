// Vector, rotation, matrix and box math that the script value types leave to the engine. These compute on their
// arguments alone: they touch no engine state and may run on any attached thread.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/PerlinNoise.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace VexilEngine::Bindings {

// Each script value type is its engine twin byte for byte: internal calls and serialization copy them as they are.
#define VEXIL_SAME_LAYOUT(Script, Engine, firstScript, firstEngine, lastScript, lastEngine) \
    static_assert(sizeof(Script) == sizeof(Engine) && alignof(Script) == alignof(Engine) && \
                  offsetof(Script, firstScript) == offsetof(Engine, firstEngine) &&         \
                  offsetof(Script, lastScript) == offsetof(Engine, lastEngine))
// Script math calls arrive with pointers to script value types, which In turns into engine values
// and Out turns back, while simpler formulas such as the box tests and the orthographic matrix
// work on the floats directly. Slerp and Lerp clamp their weight to 0..1 first. A zero axis, a
// zero look direction and a near-zero quaternion read for Euler angles fall back to the identity
// rotation. The layout checks matter most to the matrices, which cross as raw bytes.
VEXIL_SAME_LAYOUT(Vector2, Vector2f, x, x, y, y);
VEXIL_SAME_LAYOUT(Vector3, Vector3f, x, x, z, z);
VEXIL_SAME_LAYOUT(Vector4, Vector4f, x, x, w, w);
VEXIL_SAME_LAYOUT(Quaternion, Quaternionf, x, x, w, w);
// Only the two ends are pinned here; the order of the elements between them rests on the m12 and
// m30 check below.
VEXIL_SAME_LAYOUT(Matrix4x4, Matrix4x4f, m00, m_Data[0], m33, m_Data[15]);
// Both sides hold a center and a half size, so a box crosses without any factor of two.
VEXIL_SAME_LAYOUT(Bounds, AABB, m_Center, m_Center, m_Extents, m_Extent);
VEXIL_SAME_LAYOUT(Rect, UI::Rectf, m_XMin, x, m_Height, height);
VEXIL_SAME_LAYOUT(Color, ColorRGBAf, r, r, a, a);
VEXIL_SAME_LAYOUT(Color32, ColorRGBA32, r, r, a, a);
#undef VEXIL_SAME_LAYOUT
// Column-major on both sides: m<row><column> at column * 4 + row.
static_assert(offsetof(Matrix4x4, m12) == sizeof(float) * (2 * 4 + 1) && offsetof(Matrix4x4, m30) == sizeof(float) * 3);

namespace {

Vector3f In(const Vector3* value) { return Vector3f(value->x, value->y, value->z); }
Quaternionf In(const Quaternion* value) { return Quaternionf(value->x, value->y, value->z, value->w); }
Vector3 Out(const Vector3f& value) { return Vector3{value.x, value.y, value.z}; }
Quaternion Out(const Quaternionf& value) { return Quaternion{value.x, value.y, value.z, value.w}; }
// The byte copy relies on the size and offset checks above; a change to either matrix type has to
// keep them true.
Matrix4x4f In(const Matrix4x4* value)
{
    Matrix4x4f m;
    std::memcpy(&m, value, sizeof m);
    return m;
}
Matrix4x4 Out(const Matrix4x4f& value)
{
    Matrix4x4 m;
    std::memcpy(&m, &value, sizeof m);
    return m;
}

// A NaN weight fails both comparisons and comes back as NaN.
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
float Length(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

Vector3 Vector3_INTERNAL_CALL_Slerp(Vector3* from, Vector3* to, float t)
{
    return Out(Vector3Slerp(In(from), In(to), Clamp01(t)));
}

int32_t Mathf_NextPowerOfTwo(int32_t value)
{
    // Taking one off first lets an exact power map to itself: 1024 becomes 1023, fills to 1023 and
    // ends at 1024. Zero wraps to all ones and the final add wraps it back to 0, which is defined
    // because the arithmetic is unsigned.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    // The shifts copy the highest set bit into every lower position, so adding one carries to the
    // next power: 5 gives 4 (binary 100), then 7, then 8.
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int32_t>(v + 1u);
}

// Shifts and scales the noise so that -0.69 lands on 0 and 0.793 on 1. Nothing is clamped, so
// noise beyond those values would leave 0..1.
float Mathf_PerlinNoise(float x, float y) { return (PerlinNoise2D(x, y) + 0.69f) / 1.483f; }

Quaternion Quaternion_INTERNAL_CALL_AngleAxis(float angle, Vector3* axis)
{
    Vector3f direction = In(axis);
    float length = Length(direction);
    // Written as a negated greater-than so that a NaN length takes the identity branch too.
    if (!(length > 1e-6f))
        return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    // Degrees become half the angle in radians, as a quaternion needs: 90 gives about 0.785.
    float half = angle / 360.0f * 2.0f * 3.1415927f * 0.5f;
    // Dividing the sine by the length normalises the axis in the same step. For axis (0, 5, 0) and
    // 90 degrees, s is about 0.1414 and y comes out as 0.7071.
    float s = std::sin(half) / length;
    return Quaternion{direction.x * s, direction.y * s, direction.z * s, std::cos(half)};
}

Quaternion Quaternion_INTERNAL_CALL_LookRotation(Vector3* forward, Vector3* upwards)
{
    Vector3f direction = In(forward);
    Quaternionf rotation;
    // This fails when the two vectors give no usable frame, for instance when forward is parallel
    // to upwards. A forward of usable length then gets a rotation without regard to upwards.
    if (LookRotationToQuaternion(direction, In(upwards), rotation))
        return Out(rotation);
    float length = Length(direction);
    // The test also guards the division, since RotationFromForward is handed a unit direction.
    if (length > 1e-5f)
        return Out(RotationFromForward(direction / length));
    LogMessage("Look rotation viewing vector is zero", 0, "", __LINE__, kLogModeLog);
    return Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
}

Quaternion Quaternion_INTERNAL_CALL_Slerp(Quaternion* from, Quaternion* to, float t)
{
    return Out(QuaternionSlerp(In(from), In(to), Clamp01(t)));
}

Quaternion Quaternion_INTERNAL_CALL_Lerp(Quaternion* from, Quaternion* to, float t)
{
    t = Clamp01(t);
    Quaternionf a = In(from), b = In(to);
    // q and -q are the same orientation, so a negative dot product blends towards -b, the nearer
    // of the two. With b equal to -a the unflipped midpoint would be the zero quaternion, which
    // the division below could not normalise.
    Quaternionf q = Dot(a, b) < 0.0f ? a + (-b - a) * t : a + (b - a) * t;
    return Out(q / Magnitude(q));
}

// No division by the squared length takes place, so this is the true inverse for unit quaternions
// only: (1, 2, 3, 4) gives (-1, -2, -3, 4).
Quaternion Quaternion_INTERNAL_CALL_Inverse(Quaternion* rotation) { return Out(Conjugate(In(rotation))); }

Vector3 Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Quaternion* rotation)
{
    Quaternionf q = In(rotation);
    float length = Magnitude(q);
    q = length < 1e-5f ? Quaternionf::identity() : q / length;
    return Out(QuaternionToEuler(q));
}

Quaternion Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Vector3* euler) { return Out(EulerToQuaternion(In(euler))); }

Matrix4x4 Matrix4x4_INTERNAL_CALL_Inverse(Matrix4x4* m)
{
    Matrix4x4f inverse = In(m);
    // The success flag is dropped here; Matrix4x4_INTERNAL_CALL_Invert is the call that reports
    // it.
    Matrix4x4f::Invert(inverse, inverse);
    return Out(inverse);
}

Matrix4x4 Matrix4x4_INTERNAL_CALL_Transpose(Matrix4x4* m)
{
    Matrix4x4f transposed = In(m);
    transposed.Transpose();
    return Out(transposed);
}

int32_t Matrix4x4_INTERNAL_CALL_Invert(Matrix4x4* inMatrix, Matrix4x4* dest)
{
    // Inverting into a local means dest is written only after inMatrix has been read, so both may
    // point at the same matrix. dest is overwritten on failure as well.
    Matrix4x4f inverse;
    bool inverted = Matrix4x4f::Invert(In(inMatrix), inverse);
    *dest = Out(inverse);
    return inverted ? 1 : 0;
}

// A NaN element fails the test (the difference is never at most the tolerance).
int32_t Matrix4x4_get_isIdentity(Matrix4x4* self)
{
    Matrix4x4f m = In(self);
    for (int i = 0; i < 16; ++i) {
        // The diagonal sits at elements 0, 5, 10 and 15, the multiples of five.
        float identity = i % 5 == 0 ? 1.0f : 0.0f;
        if (!(std::fabs(m[i] - identity) <= 1e-5f))
            return 0;
    }
    return 1;
}

Matrix4x4 Matrix4x4_INTERNAL_CALL_TRS(Vector3* pos, Quaternion* q, Vector3* s)
{
    Matrix4x4f m;
    m.SetTRS(In(pos), In(q), In(s));
    return Out(m);
}

Matrix4x4 Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Zeroed first because only the scale, offset and m33 elements are assigned below.
    Matrix4x4 m{};
    // Maps left to -1 and right to 1: for 0 and 4 the scale is 0.5 and the offset -1.
    m.m00 = 2.0f / (right - left);
    m.m03 = -(right + left) / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m13 = -(top + bottom) / (top - bottom);
    // The sign is negative because the view looks down -z: z = -zNear maps to -1 and z = -zFar to
    // 1.
    m.m22 = -2.0f / (zFar - zNear);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetPerspective(fov, aspect, zNear, zFar);
    return Out(m);
}

int32_t Bounds_INTERNAL_CALL_Internal_Contains(Bounds* m, Vector3* point)
{
    // A negative extent puts min above max on its axis, and then no point is inside.
    Vector3f min = In(&m->m_Center) - In(&m->m_Extents), max = In(&m->m_Center) + In(&m->m_Extents);
    return min.x <= point->x && point->x <= max.x && min.y <= point->y && point->y <= max.y && min.z <= point->z &&
                   point->z <= max.z
               ? 1
               : 0;
}

float Bounds_INTERNAL_CALL_Internal_SqrDistance(Bounds* m, Vector3* point)
{
    const float center[3] = {m->m_Center.x, m->m_Center.y, m->m_Center.z};
    const float extent[3] = {m->m_Extents.x, m->m_Extents.y, m->m_Extents.z};
    const float p[3] = {point->x, point->y, point->z};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // How far the point lies outside each pair of faces; an axis on which it lies between them
        // adds nothing. For a box from -1 to 1 and the point (3, 0, -2) the sum is 4 + 0 + 1 = 5.
        float below = center[i] - extent[i] - p[i], above = p[i] - (center[i] + extent[i]);
        if (below > 0.0f)
            sum += below * below;
        else if (above > 0.0f)
            sum += above * above;
    }
    return sum;
}

int32_t Bounds_INTERNAL_CALL_Internal_IntersectRay(Ray* ray, Bounds* bounds, float* distance)
{
    const float o[3] = {ray->m_Origin.x, ray->m_Origin.y, ray->m_Origin.z};
    const float d[3] = {ray->m_Direction.x, ray->m_Direction.y, ray->m_Direction.z};
    const float c[3] = {bounds->m_Center.x, bounds->m_Center.y, bounds->m_Center.z};
    const float e[3] = {bounds->m_Extents.x, bounds->m_Extents.y, bounds->m_Extents.z};
    // The stretch of the ray inside the box starts unbounded and is narrowed by one pair of faces
    // at a time.
    float nearest = -std::numeric_limits<float>::infinity(), farthest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Where the ray meets the two faces of this axis, in multiples of the direction's length.
        // With a zero direction component and an origin between the faces, the results are
        // infinities of opposite sign and leave the stretch as it was.
        float t1 = (c[i] - o[i] + e[i]) / d[i], t2 = (c[i] - o[i] - e[i]) / d[i];
        nearest = std::max(nearest, std::min(t1, t2));
        farthest = std::min(farthest, std::max(t1, t2));
        // An empty stretch is a miss, and one that ends below zero lies wholly behind the origin.
        // Either way distance is left unwritten. On a hit from inside the box, nearest is
        // negative, because the entry face is behind the origin.
        if (farthest < nearest || farthest < 0.0f)
            return 0;
    }
    *distance = nearest;
    return 1;
}

Vector3 Bounds_INTERNAL_CALL_Internal_GetClosestPoint(Bounds* bounds, Vector3* point)
{
    Vector3f min = In(&bounds->m_Center) - In(&bounds->m_Extents);
    Vector3f max = In(&bounds->m_Center) + In(&bounds->m_Extents);
    // A coordinate already between its bounds is kept, so a point inside the box is its own
    // closest point.
    auto clamp = [](float value, float low, float high) { return value < low ? low : (value > high ? high : value); };
    return Vector3{clamp(point->x, min.x, max.x), clamp(point->y, min.y, max.y), clamp(point->z, min.z, max.z)};
}

}  // namespace VexilEngine::Bindings
