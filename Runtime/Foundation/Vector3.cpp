/*
 * Holds the vector operations that must branch on degenerate lengths or angles. Vector3Slerp turns
 * the unit start direction with a Matrix3x3f and then rescales it, while OrthoNormalize subtracts
 * a projection. Both turn to OrthoNormalVectorFast when their inputs define no perpendicular.
 * NormalizeRobust stands alone and does its arithmetic in double.
 */
#include "Runtime/Foundation/Vector3.h"

#include "Runtime/Foundation/Matrix3x3.h"

#include <cmath>

Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float lengthA = Magnitude(a);
    float lengthB = Magnitude(b);
    if (lengthA < 0.00001f || lengthB < 0.00001f)
        return a * (1.0f - t) + b * t;
    float cosine = Dot(a, b) / (lengthA * lengthB);
    // With the -0.99999 test below, this keeps acos within its domain and the cross product away
    // from zero length.
    if (cosine > 0.99999f)
        return a * (1.0f - t) + b * t;

    Vector3f n = a / lengthA;
    Matrix3x3f rotation;
    if (cosine < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVectorFast(n), t * 3.1415927f);  // opposite: any perpendicular axis
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), std::acos(cosine) * t);
    // Lengths 2 and 4 at t = 0.5 give length 3.
    return rotation.MultiplyVector3(n) * ((1.0f - t) * lengthA + t * lengthB);
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    float lengthA = Magnitude(a);
    if (lengthA > 0.00001f)
        a /= lengthA;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    // Since a is already unit length, the projection needs no division: a = (1, 0, 0), b = (3, 4,
    // 0) leaves (0, 4, 0).
    b -= a * Dot(a, b);
    float lengthB = Magnitude(b);
    if (lengthB < 0.00001f)
        b = OrthoNormalVectorFast(a);
    else
        b /= lengthB;
}

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    // Built from the two largest components so that the square root never sees a tiny value.
    if (std::fabs(n.z) > 0.70710677f) {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    // For unit n, x² + y² is at least about 0.5 here.
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& inverseLength)
{
    const float kTiny = 0.00001f;
    float c[3] = {v.x, v.y, v.z};
    float magnitude[3];
    for (int i = 0; i < 3; ++i) {
        magnitude[i] = std::fabs(c[i]);
        if (magnitude[i] <= kTiny) {
            c[i] = 0.0f;
            magnitude[i] = 0.0f;
        }
    }
    // The largest magnitude; on a tie the earlier component wins.
    int largest = 0;
    if (magnitude[1] > magnitude[largest])
        largest = 1;
    if (magnitude[2] > magnitude[largest])
        largest = 2;
    if (magnitude[largest] == 0.0f) {
        inverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    int first = (largest + 1) % 3, second = (largest + 2) % 3;
    double m = magnitude[largest];
    double a = c[first] / m, b = c[second] / m;
    // The largest component became ±1, so the root's argument lies between 1 and 3.
    double k = 1.0 / std::sqrt(a * a + b * b + 1.0);
    float out[3];
    out[largest] = static_cast<float>(c[largest] < 0.0f ? -k : k);
    out[first] = static_cast<float>(a * k);
    out[second] = static_cast<float>(b * k);
    // (3, 0, 4) has m = 4 and k = 0.8, giving (0.6, 0, 0.8) and inverse length 0.2.
    inverseLength = static_cast<float>(k / m);
    return Vector3f(out[0], out[1], out[2]);
}
