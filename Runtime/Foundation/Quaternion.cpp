/*
 * Converts between quaternions, Euler angles and rotation matrices, and interpolates between
 * rotations. Matrix3x3f is the hub: Euler extraction, 4x4 matrices and look rotations all pass
 * through it, the last two ending in MatrixToQuaternion.
 */
#include "Runtime/Foundation/Quaternion.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"

#include <cmath>

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    Quaternionf qx(std::sin(euler.x * 0.5f), 0.0f, 0.0f, std::cos(euler.x * 0.5f));
    Quaternionf qy(0.0f, std::sin(euler.y * 0.5f), 0.0f, std::cos(euler.y * 0.5f));
    Quaternionf qz(0.0f, 0.0f, std::sin(euler.z * 0.5f), std::cos(euler.z * 0.5f));
    return (qy * qx) * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Vector3f euler;
    QuaternionToMatrix3x3(q).ToEuler(euler);
    return euler;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    float q[4];  // x, y, z, w
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f) {
        // This root is 2w, and s then becomes 1 / (4w). For the identity the trace is 3, the root
        // 2 and w 1.
        float s = std::sqrt(trace + 1.0f);
        q[3] = s * 0.5f;
        s = 0.5f / s;
        q[0] = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q[1] = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q[2] = (m.Get(1, 0) - m.Get(0, 1)) * s;
    } else {
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        // Starting from the largest diagonal element keeps the root, and so the divisor, well away
        // from zero. A half turn about x has the diagonal (1, -1, -1): i is 0, the root is 2 and x
        // is 1.
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i], k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q[3] = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return Normalize(Quaternionf(q[0], q[1], q[2], q[3]));
}

Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m)
{
    Matrix3x3f rotation;
    rotation.FromMatrix4x4(m);
    return MatrixToQuaternion(rotation);
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    if (d < 0.0f) {  // q and -q are the same rotation: take the shorter way
        q2 = -q2;
        d = -d;
    }
    // d is not negative here, so the angle is at most 90 degrees, and below 0.95 its sine stays
    // above 0.31.
    if (d < 0.95f) {
        float angle = std::acos(d);
        float sine = std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / sine;
    }
    // Close rotations: sin(angle) is too small to divide by; the normalized lerp is accurate here.
    return Normalize(q1 + (q2 - q1) * t);
}
