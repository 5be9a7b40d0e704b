#pragma once
// Rotation quaternion (x, y, z, w), w the scalar part; products are Hamilton products. The small operators
// are inline for the transform hierarchy's inner loops.
#include "Runtime/Foundation/Vector3.h"

#include <cmath>

class Matrix3x3f;
class Matrix4x4f;

struct Quaternionf {
    float x, y, z, w;

    Quaternionf() = default;  // uninitialised
    constexpr Quaternionf(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    // Stored as "Quaternionf" {x, y, z, w}.
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator-(const Quaternionf& a) { return Quaternionf(-a.x, -a.y, -a.z, -a.w); }
inline Quaternionf operator*(const Quaternionf& a, float s) { return Quaternionf(a.x * s, a.y * s, a.z * s, a.w * s); }
inline Quaternionf operator/(const Quaternionf& a, float s) { return Quaternionf(a.x / s, a.y / s, a.z / s, a.w / s); }
// Hamilton product: rotating by a * b rotates by b first.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline bool operator==(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }

// Euler angles (x, y, z) in radians, applied z first, then x, then y: qY * qX * qZ.
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Through the rotation matrix and Matrix3x3f::ToEuler; angles in about [-0.0001, 2 pi - 0.0001].
Vector3f QuaternionToEuler(const Quaternionf& q);
// Shoemake's method; the result is normalized.
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
// Of the upper-left 3x3 block.
Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m);
// LookRotationToMatrix, then MatrixToQuaternion; out is left untouched on failure.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
// Along the shorter arc; nearly equal rotations (cosine >= 0.95) are interpolated linearly and normalized.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
