#pragma once
// 3x3 float matrix, column-major: row r, column c at index 3c + r; vectors are columns.
#include "Runtime/Foundation/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

class Matrix3x3f {
public:
    float m_Data[9];

    Matrix3x3f() = default;  // uninitialised

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Rotation by angle (radians) about the unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The upper-left block of m.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);

    // this = this x b.
    Matrix3x3f& MultiplyInto(const Matrix3x3f& b);
    Matrix3x3f& Transpose();
    // Through the 4x4 inverse of the embedded matrix; false (and a zero matrix) when singular.
    bool Invert();
    // Invert, then transpose: the matrix that transforms normals.
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    // Euler angles (radians, applied z, x, y) of a rotation matrix, each wrapped into about
    // [-0.0001, 2 pi - 0.0001]. False at the poles (|m12| >= 0.999), where z is set to 0.
    bool ToEuler(Vector3f& euler) const;
};

// The rotation matrix of a unit quaternion (q is not normalized first).
Matrix3x3f QuaternionToMatrix3x3(const Quaternionf& q);
// Columns x, y, z of the look rotation with z = forward. False with the identity when forward or up x forward
// is nearly zero; false with out unwritten when the basis comes out not orthonormal.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
// The rotation taking the unit vector from onto the unit vector to.
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);
