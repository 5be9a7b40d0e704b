#pragma once
// 4x4 float matrix, column-major: row r, column c at index 4c + r; the translation is elements 12 to 14;
// vectors are columns, so A x B applies B first.
#include "Runtime/Foundation/Vector3.h"

#include <cstddef>

class Matrix3x3f;
struct Quaternionf;

class Matrix4x4f {
public:
    float m_Data[16];

    Matrix4x4f() = default;  // uninitialised

    // Stored as "Matrix4x4f": "e00" .. "e33" (row digit, then column digit), row by row, so the stream holds the
    // transpose of the memory order.
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m_Data[row + column * 4], kNames[row * 4 + column]);
    }

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    float Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    // Construction: each writes the whole matrix.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetScale(const Vector3f& scale);
    // Columns 0, 1, 2 = a, b, c; no translation.
    Matrix4x4f& SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Rows 0, 1, 2 = a, b, c: the inverse of SetBasis for an orthonormal basis.
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndAxes(const Vector3f& origin, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR for a unit quaternion.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    // Projections. fovY in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    // Note the order: top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // this = this x b.
    Matrix4x4f& operator*=(const Matrix4x4f& b);
    // this = this x translation(v).
    Matrix4x4f& Translate(const Vector3f& v);
    // this = this x scale(v).
    Matrix4x4f& Scale(const Vector3f& v);
    Matrix4x4f& Transpose();

    // out = a x b over the upper three rows only, last row (0, 0, 0, 1). out may alias a or b.
    static void TransformAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
    // General inverse by Gauss-Jordan elimination with partial pivoting; in and out may be the same.
    // False, with a zero matrix, when singular.
    static bool Invert(const Matrix4x4f& in, Matrix4x4f& out);
    // Inverse of an affine matrix; false, with a zero matrix, when the squared 3x3 determinant is below 1e-25.
    static bool InvertAffine(const Matrix4x4f& in, Matrix4x4f& out);

    // Cofactor expansion in double precision.
    double GetDeterminant() const;
    bool IsIdentity(float epsilon) const;

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
};

// All 16 elements differ by at most epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// How the upper 3x3 block scales: 0 not at all, 1 uniformly, 2 non-uniformly (or degenerately).
enum TransformScaleKind { kNoScaleTransform = 0, kUniformScaleTransform = 1, kNonUniformScaleTransform = 2 };
int ComputeTransformScaleKind(const Matrix4x4f& m, float epsilon);

// The unit-quaternion rotation with zero translation.
Matrix4x4f QuaternionToMatrix4x4(const Quaternionf& q);

// Batch transforms of vector arrays; strides are in bytes between consecutive vectors.
void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count);
void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                size_t count);
void TransformPointsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                            size_t count);

// The 64 bytes of a 4x4 float matrix.
void CopyMatrix4x4(const float* source, float* destination);
void TransposeMatrix4x4(const float* source, float* destination);
// out = a x b for column-major matrices (out column j = a x column j of b), four 4-wide multiply-adds per
// column. out may alias a or b.
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
// out[i] = a[i] x b[i].
void MultiplyMatrixPairs4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = m x a[i] x b[i]; out may be a.
void MultiplyMatrixArrays4x4(const Matrix4x4f& m, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                             size_t count);
