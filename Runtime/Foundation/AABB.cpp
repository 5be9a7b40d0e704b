/*
 * Grows, tests, transforms and merges axis-aligned boxes held either as centre and extent or as
 * min and max. The transforms turn the extent through the absolute values of the rotation terms,
 * while the corner variant collects eight transformed points in a MinMaxAABB and converts the
 * result back. Min and Max work per component and carry the growing and merging of both forms.
 */
#include "Runtime/Foundation/AABB.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// extent_i = sum over j of |R_ij e_j|.
Vector3f RotateExtent(const Matrix3x3f& r, const Vector3f& e)
{
    Vector3f out;
    // The absolute value is taken per term because a plain sum could cancel and shrink the box. A
    // quarter turn about z takes extent (1, 2, 3) to (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(r.Get(i, 0) * e.x) + std::fabs(r.Get(i, 1) * e.y) + std::fabs(r.Get(i, 2) * e.z);
    return out;
}

}  // namespace

void AABB::Encapsulate(const Vector3f& point)
{
    // Both ends are taken before either member is written, since each depends on centre and extent
    // together. On one axis, centre 0 and extent 1 with a point at 3 give -1 and 3, so centre 1
    // and extent 2.
    const Vector3f lo = Min(GetMin(), point);
    const Vector3f hi = Max(GetMax(), point);
    m_Center = (hi + lo) * 0.5f;
    m_Extent = (hi - lo) * 0.5f;
}

bool AABB::Contains(const Vector3f& point) const
{
    for (int i = 0; i < 3; ++i)
        if (point[i] < m_Center[i] - m_Extent[i] || point[i] > m_Center[i] + m_Extent[i])
            return false;
    return true;
}

bool AABB::ContainsBox(const AABB& inner, const AABB& outer)
{
    for (int i = 0; i < 3; ++i) {
        if (inner.m_Center[i] + inner.m_Extent[i] > outer.m_Center[i] + outer.m_Extent[i])
            return false;
        if (inner.m_Center[i] - inner.m_Extent[i] < outer.m_Center[i] - outer.m_Extent[i])
            return false;
    }
    return true;
}

void AABB::GetCorners(Vector3f corners[8]) const
{
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives (+, -, +).
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
                              m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
                              m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
}

void AABB::TransformByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                       AABB& out)
{
    const Matrix3x3f r = QuaternionToMatrix3x3(rotation);
    out.m_Center = r.MultiplyVector3(box.m_Center) + position;
    out.m_Extent = RotateExtent(r, box.m_Extent);
}

void AABB::InverseTransformByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                              AABB& out)
{
    // The conjugate undoes the rotation only for a unit quaternion. The position comes off before
    // rotating, the reverse of the forward order.
    const Matrix3x3f r = QuaternionToMatrix3x3(Quaternionf(-rotation.x, -rotation.y, -rotation.z, rotation.w));
    out.m_Center = r.MultiplyVector3(box.m_Center - position);
    out.m_Extent = RotateExtent(r, box.m_Extent);
}

void AABB::TransformByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Matrix3x3f r;
    r.FromMatrix4x4(matrix);
    const Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Extent = RotateExtent(r, box.m_Extent);
    out.m_Center = center;
}

void AABB::TransformByMatrixCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out.m_Center = (bounds.m_Max + bounds.m_Min) * 0.5f;
    out.m_Extent = (bounds.m_Max - bounds.m_Min) * 0.5f;
}

MinMaxAABB::MinMaxAABB()
{
    // Inverted infinities let the first encapsulated point replace both ends.
    const float inf = std::numeric_limits<float>::infinity();
    m_Min = Vector3f(inf, inf, inf);
    m_Max = Vector3f(-inf, -inf, -inf);
}

bool MinMaxAABB::IsEmpty() const
{
    const float inf = std::numeric_limits<float>::infinity();
    return m_Min == Vector3f(inf, inf, inf) || m_Max == Vector3f(-inf, -inf, -inf);
}

void MinMaxAABB::Encapsulate(const Vector3f& point)
{
    m_Min = Min(m_Min, point);
    m_Max = Max(m_Max, point);
}

void MinMaxAABB::GetCorners(Vector3f corners[8]) const
{
    const Vector3f& a = m_Min;
    const Vector3f& b = m_Max;
    // The corners run round each z face, unlike AABB::GetCorners: index 2 is (max, max, min) here
    // but (-, +, -) there.
    corners[0] = Vector3f(a.x, a.y, a.z);
    corners[1] = Vector3f(b.x, a.y, a.z);
    corners[2] = Vector3f(b.x, b.y, a.z);
    corners[3] = Vector3f(a.x, b.y, a.z);
    corners[4] = Vector3f(a.x, a.y, b.z);
    corners[5] = Vector3f(b.x, a.y, b.z);
    corners[6] = Vector3f(b.x, b.y, b.z);
    corners[7] = Vector3f(a.x, b.y, b.z);
}

MinMaxAABB MinMaxAABB::Merge(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!a.IsEmpty())
        result = a;
    // An empty b must be skipped: taking the min over both its ends would pull in -infinity and
    // make the result unbounded. For a swapped b with min 5 and max 2, the nested calls still add
    // 2 to 5.
    if (!b.IsEmpty()) {
        result.m_Min = Min(result.m_Min, Min(b.m_Min, b.m_Max));
        result.m_Max = Max(result.m_Max, Max(b.m_Max, b.m_Min));
    }
    return result;
}
