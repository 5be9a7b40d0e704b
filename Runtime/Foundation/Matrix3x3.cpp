/*
 * Builds, multiplies, transposes and inverts 3x3 float matrices, and converts them to and from
 * other rotation forms. The setters overwrite all nine elements, so they work on an uninitialised
 * matrix, and return it so that calls can be chained. Inversion is handed to Matrix4x4f: the block
 * is embedded in a 4x4 matrix, inverted there and copied back. The free functions at the end build
 * rotations; the look rotation can return false with its output untouched, so its result has to be
 * checked before the matrix is used.
 */
#include "Runtime/Foundation/Matrix3x3.h"

#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"

#include <cmath>

Matrix3x3f& Matrix3x3f::SetIdentity() { return SetScale(Vector3f(1.0f, 1.0f, 1.0f)); }

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    for (float& e : m_Data)
        e = 0.0f;
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// Rodrigues' formula with t = 1 - cos(angle). The axis is used as given and must already have
// length 1. For axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1, so column 0 becomes (0,
// 1, 0): x turns onto y.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 0) = t * x * y + s * z;
    Get(1, 1) = c + t * y * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(2, 2) = c + t * z * z;
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::MultiplyInto(const Matrix3x3f& b)
{
    Matrix3x3f a = *this;  // b may be this matrix
    Matrix3x3f bb = b;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = a.Get(row, 0) * bb.Get(0, column) + a.Get(row, 1) * bb.Get(1, column) +
                               a.Get(row, 2) * bb.Get(2, column);
    return *this;
}

// Swaps the index pairs that mirror across the diagonal (1 and 3, 2 and 6, 5 and 7); elements 0, 4
// and 8 stay put.
Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = m_Data[1];
    m_Data[1] = m_Data[3];
    m_Data[3] = t;
    t = m_Data[2];
    m_Data[2] = m_Data[6];
    m_Data[6] = t;
    t = m_Data[5];
    m_Data[5] = m_Data[7];
    m_Data[7] = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f m;
    // The embedding puts 1 in the corner and 0 around the block, so the upper-left block of the
    // 4x4 inverse is exactly the 3x3 inverse.
    m.FromMatrix3x3(*this);
    bool ok = Matrix4x4f::Invert(m, m);
    // Copied back on failure too, which is how this matrix becomes zero; a caller that still needs
    // the original must keep a copy.
    FromMatrix4x4(m);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

namespace {
// Shifts by a single turn, which is enough for ToEuler, whose angles start between -pi and 3 pi /
// 2. For example -1.5708 becomes about 4.7124. The small margin below 0 keeps rounding noise such
// as -0.00001 from jumping to almost a full turn.
float WrapAngle(float angle)
{
    const float kTwoPi = 6.2831855f;
    if (angle < -0.0001f)
        return angle + kTwoPi;
    if (angle > 6.2830853f)
        return angle - kTwoPi;
    return angle;
}
}  // namespace

bool Matrix3x3f::ToEuler(Vector3f& euler) const
{
    float m12 = Get(1, 2);
    bool regular = true;
    // Element (1, 2) is -sin(x). Away from the poles cos(x) is positive and cancels out of both
    // atan2 ratios, so y and z can be read independently.
    if (m12 > -0.999f && m12 < 0.999f) {
        euler.x = std::asin(-m12);
        euler.y = std::atan2(Get(0, 2), Get(2, 2));
        euler.z = std::atan2(Get(1, 0), Get(1, 1));
    } else if (m12 <= -0.999f) {
        // Looking straight up or down: y and z turn about the same axis, so z is taken as 0.
        euler.x = 1.5707964f;
        euler.y = std::atan2(Get(0, 1), Get(0, 0));
        euler.z = 0.0f;
        regular = false;
    } else {
        euler.x = 4.712389f;
        euler.y = std::atan2(-Get(0, 1), Get(0, 0));
        euler.z = 0.0f;
        regular = false;
    }
    euler.x = WrapAngle(euler.x);
    euler.y = WrapAngle(euler.y);
    euler.z = WrapAngle(euler.z);
    return regular;
}

Matrix3x3f QuaternionToMatrix3x3(const Quaternionf& q)
{
    // Doubling the components once gives the products 2xy, 2wz and so on without further
    // multiplications. For a quarter turn about z, z = w = 0.7071, so zz = wz = 1 and column 0 is
    // (0, 1, 0).
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix3x3f m;
    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(0, 1) = xy - wz;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 0) = xy + wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(1, 2) = yz - wx;
    m.Get(2, 0) = xz - wy;
    m.Get(2, 1) = yz + wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
    return m;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    float forwardLength = Magnitude(forward);
    if (forwardLength < 0.00001f) {
        out.SetIdentity();
        return false;
    }
    Vector3f z = forward / forwardLength;
    // The side axis is perpendicular to both inputs, so up only has to lean away from forward; y
    // is rebuilt below and replaces it.
    Vector3f x = Cross(up, z);
    float length = Magnitude(x);
    if (length < 0.00001f) {  // up parallel to forward: no side axis
        out.SetIdentity();
        return false;
    }
    x /= length;
    Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) > 0.000001f)
        return false;
    for (int row = 0; row < 3; ++row) {
        out.Get(row, 0) = x[row];
        out.Get(row, 1) = y[row];
        out.Get(row, 2) = z[row];
    }
    return true;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    float e = Dot(from, to);
    // Nearly equal vectors give a cross product close to zero, and h below would become 0 / 0.
    if (static_cast<double>(e) > 0.999999) {
        out.SetIdentity();
        return;
    }
    if (static_cast<double>(e) < -0.999999) {
        // Opposite vectors: a half turn about any axis perpendicular to from.
        Vector3f u = Cross(from, Vector3f(1.0f, 0.0f, 0.0f));
        // When from lies along x the first cross product vanishes, so y is tried instead. For from
        // = (1, 0, 0) this gives u = (0, 0, 1), a = (0, 1, 0) and the matrix diag(-1, 1, -1).
        if (SqrMagnitude(u) < 0.000001f)
            u = Cross(from, Vector3f(0.0f, 1.0f, 0.0f));
        u = Normalize(u);
        Vector3f a = Cross(u, from);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                out.Get(row, column) = 2.0f * a[row] * a[column] - (row == column ? 1.0f : 0.0f);
        return;
    }
    Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e * e, so h equals 1 / (1 + e), and no angle or square
    // root is needed. From x to y: e = 0, v = (0, 0, 1), h = 1.
    float h = (1.0f - e) / Dot(v, v);
    out.Get(0, 0) = e + h * v.x * v.x;
    out.Get(0, 1) = h * v.x * v.y - v.z;
    out.Get(0, 2) = h * v.x * v.z + v.y;
    out.Get(1, 0) = h * v.x * v.y + v.z;
    out.Get(1, 1) = e + h * v.y * v.y;
    out.Get(1, 2) = h * v.y * v.z - v.x;
    out.Get(2, 0) = h * v.x * v.z - v.y;
    out.Get(2, 1) = h * v.y * v.z + v.x;
    out.Get(2, 2) = e + h * v.z * v.z;
}
