/*
 * Gives the script value types for rotations, matrices, boxes, rays, planes and rectangles their
 * arithmetic, comparison, hashing and text, and records their members under script names. Angles
 * are degrees for callers and radians in the Internal_ calls. Matrices are stored column by
 * column, so an element's index is row + 4 * column, and boxes are kept as a centre and half
 * sizes. Equals takes a boxed object and compares field by field, and the hash of the same type
 * mixes those same fields, so a field added to one belongs in the other.
 */
#include "Runtime/ScriptingAPI/GeometryMath.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/Internal/BoxedValues.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;

namespace {

// Pi / 180, rounded to float: 90 degrees become about 1.5708 radians. The next constant is the
// inverse factor.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Reads the elements without the range check of GetColumn, so i must be 0 to 3; the callers here
// pass only those. It takes a const matrix, which the script accessors do not.
Vector4 Column(const Matrix4x4& m, int i)
{
    return Vector4{m.Element(4 * i), m.Element(4 * i + 1), m.Element(4 * i + 2), m.Element(4 * i + 3)};
}

}  // namespace

// ---- Quaternion ----

Quaternion Quaternion::LookRotation(Vector3 forward) { return LookRotation(forward, Vector3::get_up()); }

Quaternion Quaternion::Euler(float x, float y, float z)
{
    return Internal_FromEulerRad(Vector3{x, y, z} * kDegreesToRadians);
}

Quaternion Quaternion::EulerVector(Vector3 euler) { return Internal_FromEulerRad(euler * kDegreesToRadians); }

Vector3 Quaternion::get_eulerAngles() { return Internal_ToEulerRad(*this) * kRadiansToDegrees; }

// Rotates the point by expanding the quaternion into the nine terms of its rotation matrix. The
// quaternion must have length 1, or the result is distorted. Example: a quarter turn about z, (0,
// 0, 0.7071, 0.7071), makes zz and wz both about 1, so the point (1, 0, 0) goes to (0, 1, 0).
Vector3 Quaternion::op_MultiplyPoint(Quaternion r, Vector3 p)
{
    // The doubled components are shared by all the products below, so each product already holds
    // the factor 2 of the matrix formula.
    float x2 = r.x * 2.0f, y2 = r.y * 2.0f, z2 = r.z * 2.0f;
    float xx = r.x * x2, yy = r.y * y2, zz = r.z * z2;
    float xy = r.x * y2, xz = r.x * z2, yz = r.y * z2;
    float wx = r.w * x2, wy = r.w * y2, wz = r.w * z2;
    return Vector3{(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                   (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                   (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

// The member list decides what counts as equal; it must name the same four components as the hash
// below.
bool Quaternion::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w);
}

int32_t Quaternion::GetHashCodeImpl() { return MixFloatHashes(x, y, z, w); }

String* Quaternion::ToStringImpl() { return String::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

TRANSIL_DEFINE_STRUCT(Quaternion, "VexilEngine", "Quaternion", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_identity);
    TRANSIL_METHOD(Dot);
    VEXIL_RECORD_BOUND_MEMBERS(Quaternion);
    // Chosen by its signature because LookRotation also has a form with an up vector, and the bare
    // name would not say which is meant.
    TRANSIL_OVERLOAD(LookRotation, Quaternion(*)(Vector3));
    TRANSIL_METHOD(Euler);
    // Overloads that scripts see under one name have distinct C++ names here; the string is the
    // name that scripts look up, so it must stay as it is when the C++ method is renamed.
    TRANSIL_METHOD_AS(EulerVector, "Euler");
    TRANSIL_METHOD(get_eulerAngles);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyPoint, "op_Multiply");
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

VEXIL_DEFINE_BOUND_MEMBERS(Quaternion)

// ---- Matrix4x4 ----

float Matrix4x4::get_Item(int32_t index)
{
    // Only the flat index is checked, so the row and column methods below rely on this test for
    // their own argument.
    if (index < 0 || index > 15)
        Transil::Raise<Transil::IndexOutOfRangeException>("Invalid matrix index!");
    return Element(index);
}

void Matrix4x4::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 15)
        Transil::Raise<Transil::IndexOutOfRangeException>("Invalid matrix index!");
    Element(index) = value;
}

Vector4 Matrix4x4::GetColumn(int32_t i)
{
    // Column 2 reads elements 8 to 11. Column 4 asks for element 16 first and column -1 for
    // element -4, so both raise.
    return Vector4{get_Item(4 * i), get_Item(4 * i + 1), get_Item(4 * i + 2), get_Item(4 * i + 3)};
}

Vector4 Matrix4x4::GetRow(int32_t i)
{
    // A row's elements lie 4 apart: row 1 reads 1, 5, 9 and 13. Row 4 raises only at its last
    // element, index 16.
    return Vector4{get_Item(i), get_Item(i + 4), get_Item(i + 8), get_Item(i + 12)};
}

void Matrix4x4::SetColumn(int32_t i, Vector4 v)
{
    set_Item(4 * i, v.x);
    set_Item(4 * i + 1, v.y);
    set_Item(4 * i + 2, v.z);
    set_Item(4 * i + 3, v.w);
}

void Matrix4x4::SetRow(int32_t i, Vector4 v)
{
    set_Item(i, v.x);
    set_Item(i + 4, v.y);
    set_Item(i + 8, v.z);
    set_Item(i + 12, v.w);
}

// Transforms a position by the full matrix, including the perspective divide. With a bottom row of
// (0, 0, 1, 0) and identity elsewhere, (4, 6, 2) gives w = 2 and so (2, 3, 1).
Vector3 Matrix4x4::MultiplyPoint(Vector3 v)
{
    Vector3 result = MultiplyPoint3x4(v);
    float w = m30 * v.x + m31 * v.y + m32 * v.z + m33;
    w = 1.0f / w;
    return Vector3{result.x * w, result.y * w, result.z * w};
}

// Leaves out the bottom row and the divide, so it matches MultiplyPoint only where that row is (0,
// 0, 0, 1), as in matrices made of moves, turns and scales.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 v)
{
    return Vector3{m00 * v.x + m01 * v.y + m02 * v.z + m03, m10 * v.x + m11 * v.y + m12 * v.z + m13,
                   m20 * v.x + m21 * v.y + m22 * v.z + m23};
}

// For directions: the fourth column is left out, so a translation has no effect on the result.
Vector3 Matrix4x4::MultiplyVector(Vector3 v)
{
    return Vector3{m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                   m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::Scale(Vector3 v)
{
    Matrix4x4 m = get_zero();
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    // Needed because the matrix starts as all zeros; without it MultiplyPoint would divide by 0.
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::get_zero() { return Matrix4x4{}; }

Matrix4x4 Matrix4x4::get_identity()
{
    Matrix4x4 m{};
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

// The product applies rhs first and then lhs, so swapping the operands generally changes the
// result.
Matrix4x4 Matrix4x4::op_Multiply(Matrix4x4 lhs, Matrix4x4 rhs)
{
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = lhs.Element(row) * rhs.Element(column * 4);
            // k walks along a row of lhs in steps of 4 and down a column of rhs in steps of 1. For
            // row 1, column 2, lhs elements 1, 5, 9, 13 meet rhs elements 8 to 11, and the sum
            // goes to element 9.
            for (int k = 1; k < 4; ++k)
                sum += lhs.Element(row + k * 4) * rhs.Element(k + column * 4);
            result.Element(row + column * 4) = sum;
        }
    return result;
}

// The caller's w decides whether the fourth column counts: with w = 1 the translation is added in
// full, with w = 0 not at all. No divide by the resulting w takes place.
Vector4 Matrix4x4::op_MultiplyVector(Matrix4x4 lhs, Vector4 v)
{
    return Vector4{lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w,
                   lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w,
                   lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w,
                   lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w};
}

bool Matrix4x4::op_Equality(Matrix4x4 lhs, Matrix4x4 rhs)
{
    // Compares whole columns with Vector4's own operator, whereas Equals below tests single
    // elements with FloatEquals; the two are separate rules and should not be swapped.
    for (int i = 0; i < 4; ++i)
        if (!(Column(lhs, i) == Column(rhs, i)))
            return false;
    return true;
}

bool Matrix4x4::EqualsImpl(Transil::Object* other)
{
    Matrix4x4* value = BoxedAs<Matrix4x4>(other);
    // A null here means there is no matrix to compare with, which counts as unequal and must be
    // settled before the elements are read.
    if (value == nullptr)
        return false;
    for (int i = 0; i < 16; ++i)
        if (!FloatEquals(Element(i), value->Element(i)))
            return false;
    return true;
}

int32_t Matrix4x4::GetHashCodeImpl()
{
    // Hashes by column, not by row; changing the order would change the hash of the same matrix.
    return MixHashes(Column(*this, 0).GetHashCodeImpl(), Column(*this, 1).GetHashCodeImpl(),
                     Column(*this, 2).GetHashCodeImpl(), Column(*this, 3).GetHashCodeImpl());
}

// Writes one row per line, though storage runs by column, so the arguments are named elements and
// not a loop over the indices. The last row ends in a line break too.
String* Matrix4x4::ToStringImpl()
{
    return String::Format(
        "{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
        "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
        m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

String* Matrix4x4::ToStringFormat(String* format)
{
    // The caller's format is applied to each number on its own first; the outer pattern then only
    // places the finished texts, so it carries no number format.
    auto text = [format](float value) { return Transil::NumberToString(value, format); };
    return String::Format("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n",
                          text(m00), text(m01), text(m02), text(m03), text(m10), text(m11), text(m12), text(m13),
                          text(m20), text(m21), text(m22), text(m23), text(m30), text(m31), text(m32), text(m33));
}

TRANSIL_DEFINE_STRUCT(Matrix4x4, "VexilEngine", "Matrix4x4", "VexilEngine")
{
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(set_Item);
    TRANSIL_METHOD_AS(get_ItemRowColumn, "get_Item");
    TRANSIL_METHOD_AS(set_ItemRowColumn, "set_Item");
    TRANSIL_METHOD(GetColumn);
    TRANSIL_METHOD(GetRow);
    TRANSIL_METHOD(SetColumn);
    TRANSIL_METHOD(SetRow);
    TRANSIL_METHOD(MultiplyPoint);
    TRANSIL_METHOD(MultiplyPoint3x4);
    TRANSIL_METHOD(MultiplyVector);
    TRANSIL_METHOD(Scale);
    TRANSIL_METHOD(get_zero);
    TRANSIL_METHOD(get_identity);
    VEXIL_RECORD_BOUND_MEMBERS(Matrix4x4);
    TRANSIL_METHOD(SetTRS);
    TRANSIL_METHOD(get_inverse);
    TRANSIL_METHOD(get_transpose);
    TRANSIL_METHOD(op_Multiply);
    TRANSIL_METHOD_AS(op_MultiplyVector, "op_Multiply");
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringFormat, "ToString");
}

VEXIL_DEFINE_BOUND_MEMBERS(Matrix4x4)

// ---- Bounds ----

void Bounds::SetMinMax(Vector3 min, Vector3 max)
{
    // The half size must be set first, since the centre is measured from min by it. From (0, 0, 0)
    // to (4, 2, 2) gives half size (2, 1, 1) and centre (2, 1, 1).
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

// Both corners are worked out before SetMinMax overwrites the fields they come from. A point
// already inside leaves the corners where they were, apart from rounding.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point)); }

// Taking in two opposite corners is enough, because the box is aligned to the axes and the other
// six corners lie between them.
void Bounds::EncapsulateBounds(Bounds bounds)
{
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount)
{
    // The amount is the growth of the full size, shared by two sides: Expand(2) moves each face
    // out by 1. A negative amount shrinks the box.
    amount *= 0.5f;
    m_Extents = m_Extents + Vector3{amount, amount, amount};
}

void Bounds::ExpandVector(Vector3 amount) { m_Extents = m_Extents + amount * 0.5f; }

bool Bounds::Intersects(Bounds bounds)
{
    Vector3 min = get_min(), max = get_max(), otherMin = bounds.get_min(), otherMax = bounds.get_max();
    // Two boxes meet only if their ranges overlap on all three axes. The comparisons include
    // equality, so boxes that merely share a face, such as one ending at x = 1 and one starting
    // there, do intersect.
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

bool Bounds::IntersectRay(Ray ray)
{
    // The engine call needs somewhere to write the distance; this form drops it and keeps only the
    // hit.
    float distance;
    return Internal_IntersectRay(ray, *this, distance);
}

bool Bounds::IntersectRayDistance(Ray ray, float& distance) { return Internal_IntersectRay(ray, *this, distance); }

bool Bounds::EqualsImpl(Transil::Object* other)
{
    Bounds* value = BoxedAs<Bounds>(other);
    auto same = [](Vector3 a, Vector3 b) {
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z);
    };
    // The null test must stay first, as the comparisons after it read through the pointer.
    return value != nullptr && same(m_Center, value->m_Center) && same(m_Extents, value->m_Extents);
}

int32_t Bounds::GetHashCodeImpl() { return MixHashes(m_Center.GetHashCodeImpl(), m_Extents.GetHashCodeImpl()); }

String* Bounds::ToStringImpl()
{
    return String::Format("Center: {0}, Extents: {1}", m_Center.ToStringImpl(), m_Extents.ToStringImpl());
}

String* Bounds::ToStringFormat(String* format)
{
    return String::Format("Center: {0}, Extents: {1}", m_Center.ToStringFormat(format),
                          m_Extents.ToStringFormat(format));
}

TRANSIL_DEFINE_STRUCT(Bounds, "VexilEngine", "Bounds", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_center);
    TRANSIL_METHOD(set_center);
    TRANSIL_METHOD(get_extents);
    TRANSIL_METHOD(set_extents);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(get_min);
    TRANSIL_METHOD(set_min);
    TRANSIL_METHOD(get_max);
    TRANSIL_METHOD(set_max);
    TRANSIL_METHOD(SetMinMax);
    TRANSIL_METHOD(Encapsulate);
    TRANSIL_METHOD_AS(EncapsulateBounds, "Encapsulate");
    TRANSIL_METHOD(Expand);
    TRANSIL_METHOD_AS(ExpandVector, "Expand");
    TRANSIL_METHOD(Intersects);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(SqrDistance);
    TRANSIL_METHOD(IntersectRay);
    TRANSIL_METHOD_AS(IntersectRayDistance, "IntersectRay");
    TRANSIL_METHOD(ClosestPoint);
    VEXIL_RECORD_BOUND_MEMBERS(Bounds);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringFormat, "ToString");
}

VEXIL_DEFINE_BOUND_MEMBERS(Bounds)

// ---- Ray, Plane ----

String* Ray::ToStringImpl()
{
    return String::Format("Origin: {0}, Dir: {1}", m_Origin.ToStringImpl(), m_Direction.ToStringImpl());
}

TRANSIL_DEFINE_STRUCT(Ray, "VexilEngine", "Ray", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_origin);
    TRANSIL_METHOD(set_origin);
    TRANSIL_METHOD(get_direction);
    TRANSIL_METHOD(set_direction);
    TRANSIL_METHOD(GetPoint);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

// Finds t where origin + t * direction meets the plane, whose points satisfy Dot(normal, point) +
// distance = 0. With normal (0, 1, 0), distance 0 and origin (0, 5, 0), direction (0, -1, 0) gives
// along = -1 and enter = 5, a hit; direction (0, 1, 0) gives enter = -5, a miss.
bool Plane::Raycast(Ray ray, float& enter)
{
    Vector3 direction = ray.m_Direction;
    float along = direction.x * m_Normal.x + direction.y * m_Normal.y + direction.z * m_Normal.z;
    // A ray running along the plane would make the division below blow up, so it counts as a miss
    // with enter 0, even when it lies in the plane.
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = (-Vector3::Dot(ray.m_Origin, m_Normal) - m_Distance) / along;
    // A plane behind the origin still leaves its negative enter for the caller, so false does not
    // mean enter is 0. An origin exactly on the plane gives 0 and is also a miss.
    return enter > 0.0f;
}

TRANSIL_DEFINE_STRUCT(Plane, "VexilEngine", "Plane", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorDistance);
    TRANSIL_METHOD(SetNormalAndPosition);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(set_normal);
    TRANSIL_METHOD(get_distance);
    TRANSIL_METHOD(set_distance);
    TRANSIL_METHOD(GetSide);
    TRANSIL_METHOD(Raycast);
}

// ---- Rect ----

bool Rect::Contains(Vector2 point)
{
    // The low edges belong to the rectangle and the high edges do not, so a point on the border
    // shared by two adjoining rectangles is in just one of them.
    return point.x >= get_xMin() && point.x < get_xMax() && point.y >= get_yMin() && point.y < get_yMax();
}

bool Rect::ContainsInverse(Vector3 point, bool allowInverse)
{
    if (!allowInverse)
        return ContainsVector3(point);
    auto onAxis = [](float value, float start, float size) {
        float end = start + size;
        // A negative size makes the range run downward from start, and start stays the included
        // edge: start 10 and size -4 accept values above 6 up to and including 10. A size of 0
        // accepts nothing.
        return size < 0.0f ? (value <= start && value > end) : (value >= start && value < end);
    };
    return onAxis(point.x, m_XMin, m_Width) && onAxis(point.y, m_YMin, m_Height);
}

bool Rect::EqualsImpl(Transil::Object* other)
{
    return BoxedComponentsEqual(*this, other, &Rect::m_XMin, &Rect::m_YMin, &Rect::m_Width, &Rect::m_Height);
}

// Mixes x, width, y, height, an order unlike that of Equals and the text; reordering it to match
// would change the hash values.
int32_t Rect::GetHashCodeImpl() { return MixFloatHashes(m_XMin, m_Width, m_YMin, m_Height); }

String* Rect::ToStringImpl()
{
    return String::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width, m_Height);
}

TRANSIL_DEFINE_STRUCT(Rect, "VexilEngine", "Rect", "VexilEngine")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Set);
    TRANSIL_METHOD(MinMaxRect);
    TRANSIL_METHOD(get_x);
    TRANSIL_METHOD(set_x);
    TRANSIL_METHOD(get_y);
    TRANSIL_METHOD(set_y);
    TRANSIL_METHOD(get_width);
    TRANSIL_METHOD(set_width);
    TRANSIL_METHOD(get_height);
    TRANSIL_METHOD(set_height);
    TRANSIL_METHOD(get_xMin);
    TRANSIL_METHOD(get_yMin);
    TRANSIL_METHOD(get_xMax);
    TRANSIL_METHOD(get_yMax);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(get_center);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD_AS(ContainsVector3, "Contains");
    TRANSIL_METHOD_AS(ContainsInverse, "Contains");
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

}  // namespace VexilEngine
