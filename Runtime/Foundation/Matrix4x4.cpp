/*
 * Implements the 4x4 float matrix: construction from translation, rotation, scale and projections,
 * products, inverses, comparisons and batch transforms. Rotations come from the quaternion
 * conversion of the 3x3 matrix and are embedded with FromMatrix3x3. Matrix products end in
 * MultiplyMatrices4x4, which has an SSE2 and a scalar form that add the same terms in the same
 * order, while TransformAffine does its own shorter sum. Functions whose output may be one of
 * their inputs finish reading, or work in a local copy, before they write. The two inverses report
 * failure by returning false and zeroing the output.
 */
#include "Runtime/Foundation/Matrix4x4.h"

#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Simd.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {
void SetZero(Matrix4x4f& m)
{
    for (float& e : m.m_Data)
        e = 0.0f;
}

void SetColumn(Matrix4x4f& m, int column, const Vector3f& v, float w)
{
    m.Get(0, column) = v.x;
    m.Get(1, column) = v.y;
    m.Get(2, column) = v.z;
    m.Get(3, column) = w;
}

// Writes the rotation of q into the upper 3x3 block and clears the rest to the identity's.
void SetRotation(Matrix4x4f& m, const Quaternionf& q)
{
    Matrix3x3f r = QuaternionToMatrix3x3(q);
    m.FromMatrix3x3(r);
}
}  // namespace

Matrix4x4f& Matrix4x4f::SetIdentity() { return SetScale(Vector3f(1.0f, 1.0f, 1.0f)); }

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    // Has to come first: it writes the whole matrix, including the translation elements set next.
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetZero(*this);
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetColumn(*this, 0, a, 0.0f);
    SetColumn(*this, 1, b, 0.0f);
    SetColumn(*this, 2, c, 0.0f);
    SetColumn(*this, 3, Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    return *this;
}

// Transposing puts the vectors in the rows. If they are orthonormal, row i times column j of
// SetBasis is 1 for i = j and 0 otherwise, which makes the two matrices inverses.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetBasis(a, b, c);
    return Transpose();
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& origin, const Vector3f& x, const Vector3f& y,
                                           const Vector3f& z)
{
    SetColumn(*this, 0, x, 0.0f);
    SetColumn(*this, 1, y, 0.0f);
    SetColumn(*this, 2, z, 0.0f);
    SetColumn(*this, 3, origin, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
        Get(3, column) = 0.0f;
    }
    SetColumn(*this, 3, Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // Writes all 16 elements and zeroes column 3, so the position must be stored afterwards.
    SetRotation(*this, rotation);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Scaling the columns of the rotation multiplies by the scale on the right, so a point is
    // scaled first, then rotated, then moved. The position in column 3 is left unscaled.
    for (int row = 0; row < 3; ++row) {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The conjugate of a unit quaternion is its inverse rotation. Translate then multiplies on the
    // right, so the result first subtracts the position and then undoes the rotation, the reverse
    // of SetTR.
    SetRotation(*this, Conjugate(rotation));
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    // Half the field of view in radians: 60 degrees gives 0.5236, whose cotangent is 1.732. With
    // an aspect of 1.5 element (0, 0) is then 1.1547.
    float theta = fovY * 0.5f / 360.0f * 2.0f * 3.1415927f;
    float cotangent = std::cos(theta) / std::sin(theta);
    // Clears and fills the whole matrix, so the aspect correction of element (0, 0) has to follow
    // it.
    SetPerspectiveCotan(cotangent, zNear, zFar);
    Get(0, 0) = cotangent / aspect;
    return *this;
}

// The view looks down -z, and the -1 in the last row makes w = -z for the later divide. Depth maps
// near to -1 and far to 1: with zNear = 1 and zFar = 10 the terms are -11/9 and -20/9, so z = -1
// gives 11/9 - 20/9 = -1 with w = 1. Equal planes would divide by zero.
Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero(*this);
    float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero(*this);
    Get(0, 0) = 2.0f * zNear / (right - left);
    // The off-centre terms sit in column 2 because they are multiplied by z and then divided by w
    // = -z, which leaves a constant shift on screen. They are 0 for a symmetric frustum.
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

// Each axis is scaled to length 2 and shifted to centre on 0; w stays 1, so no divide is needed.
// For left = -2 and right = 6, x is scaled by 0.25 and moved by -0.5, so -2 lands on -1 and 6 on
// 1. The z scale is negative because zNear and zFar are distances along -z.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero(*this);
    Get(0, 0) = 2.0f / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& b)
{
    Matrix4x4f a = *this;
    Matrix4x4f bb = b;  // b may be this matrix
    MultiplyMatrices4x4(a.m_Data, bb.m_Data, m_Data);
    return *this;
}

// A right-hand translation changes nothing but column 3, which gains v.x, v.y and v.z times the
// first three columns. Row 3 is included, so the result also holds for projection matrices.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += v.x * Get(row, 0) + v.y * Get(row, 1) + v.z * Get(row, 2);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row) {
        Get(row, 0) *= v.x;
        Get(row, 1) *= v.y;
        Get(row, 2) *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Visits the elements above the diagonal alone; going over the full square would swap each
    // pair twice and restore the original.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

void Matrix4x4f::TransformAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            float sum =
                a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
            // The last row of b is taken as (0, 0, 0, 1), so the translation of a contributes to
            // column 3 and nowhere else.
            if (column == 3)
                sum += a.Get(row, 3);
            result.Get(row, column) = sum;
        }
        result.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    // Stored after the loops, since out may be a or b, which the sums still read.
    out = result;
}

bool Matrix4x4f::Invert(const Matrix4x4f& in, Matrix4x4f& out)
{
    // The augmented matrix [in | I], one row per pointer so that pivoting swaps pointers, not rows.
    float storage[4][8];
    // Rows are reached through r from here on: after a swap, storage no longer holds them in their
    // logical order.
    float* r[4];
    for (int row = 0; row < 4; ++row) {
        r[row] = storage[row];
        for (int column = 0; column < 4; ++column) {
            r[row][column] = in.Get(row, column);
            r[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    }

    // Forward elimination with partial pivoting.
    for (int column = 0; column < 4; ++column) {
        // Taking the entry with the largest magnitude keeps every factor at or below 1 in size,
        // which limits the growth of rounding errors, and avoids a zero pivot when another row can
        // supply one.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(r[row][column]) > std::fabs(r[pivot][column]))
                pivot = row;
        std::swap(r[column], r[pivot]);
        // The largest candidate is zero, so the column depends on the earlier ones. The test is
        // exact: a nearly singular matrix passes and yields very large elements. With out the same
        // as in, zeroing loses the input.
        if (r[column][column] == 0.0f) {
            SetZero(out);
            return false;
        }
        for (int row = column + 1; row < 4; ++row) {
            float factor = r[row][column] / r[column][column];
            if (factor == 0.0f)
                continue;
            // Starts at the pivot column, because everything to the left of it is already zero in
            // both rows.
            for (int k = column; k < 8; ++k)
                r[row][k] -= factor * r[column][k];
        }
    }

    // Back substitution: scale each pivot row to 1 and clear the rows above it.
    for (int column = 3; column >= 0; --column) {
        float scale = 1.0f / r[column][column];
        for (int k = column; k < 8; ++k)
            r[column][k] *= scale;
        for (int row = 0; row < column; ++row) {
            float factor = r[row][column];
            if (factor == 0.0f)
                continue;
            for (int k = column; k < 8; ++k)
                r[row][k] -= factor * r[column][k];
        }
    }

    // The left half is now the identity and the right half the inverse. This is the first write to
    // out on the success path, which is why in and out may be the same.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.Get(row, column) = r[row][column + 4];
    return true;
}

// Inverts the 3x3 block by cofactors over the determinant, then derives the translation from it.
// The last row of in is not read but taken as (0, 0, 0, 1), so a projection matrix needs Invert
// instead. The input is in locals before out is written, so both may be the same matrix.
bool Matrix4x4f::InvertAffine(const Matrix4x4f& in, Matrix4x4f& out)
{
    float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2);
    float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2);
    float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2);
    Vector3f t(in.Get(0, 3), in.Get(1, 3), in.Get(2, 3));

    // Positive and negative terms are summed apart, which loses less to cancellation.
    const float terms[6] = {m00 * m11 * m22,  m01 * m12 * m20,  m02 * m10 * m21,
                            -m02 * m11 * m20, -m01 * m10 * m22, -m00 * m12 * m21};
    float positive = 0.0f, negative = 0.0f;
    for (float term : terms) {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    }
    float det = positive + negative;
    float detSquared = det * det;
    // Squaring drops the sign, so mirrored matrices are accepted too. The limit corresponds to a
    // determinant of about 3.2e-13 in size: 1e-7 passes and 1e-13 does not.
    if (static_cast<double>(detSquared) < 1e-25) {
        SetZero(out);
        return false;
    }
    float inv = 1.0f / det;
    Matrix4x4f result;
    // Cofactors with row and column exchanged: element (0, 1) of the inverse uses the minor
    // without row 1 and column 0, with a negative sign.
    result.Get(0, 0) = (m11 * m22 - m12 * m21) * inv;
    result.Get(0, 1) = -(m01 * m22 - m02 * m21) * inv;
    result.Get(0, 2) = (m01 * m12 - m02 * m11) * inv;
    result.Get(1, 0) = -(m10 * m22 - m12 * m20) * inv;
    result.Get(1, 1) = (m00 * m22 - m02 * m20) * inv;
    result.Get(1, 2) = -(m00 * m12 - m02 * m10) * inv;
    result.Get(2, 0) = (m10 * m21 - m11 * m20) * inv;
    result.Get(2, 1) = -(m00 * m21 - m01 * m20) * inv;
    result.Get(2, 2) = (m00 * m11 - m01 * m10) * inv;
    for (int row = 0; row < 3; ++row) {
        // Undoing x' = A x + t gives x = inverse(A) x' - inverse(A) t, so the new translation
        // needs the finished row of the inverse block.
        result.Get(row, 3) = -(result.Get(row, 0) * t.x + result.Get(row, 1) * t.y + result.Get(row, 2) * t.z);
        result.Get(3, row) = 0.0f;
    }
    result.Get(3, 3) = 1.0f;
    out = result;
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[row][column] = Get(row, column);
    // 2x2 minors of the lower two rows, then expansion along the upper two.
    double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    // The signs are the parities of the column orders, for example minus for 02 with 13.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool Matrix4x4f::IsIdentity(float epsilon) const
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (std::fabs(Get(row, column) - (row == column ? 1.0f : 0.0f)) > epsilon)
                return false;
    return true;
}

// The tolerance is absolute, not relative to the size of the elements, and a difference of exactly
// epsilon still counts as equal.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > epsilon)
            return false;
    return true;
}

int ComputeTransformScaleKind(const Matrix4x4f& m, float epsilon)
{
    float lengths[3];
    // The columns are the images of the unit axes, so their lengths are the scale factors along
    // them. Lengths carry no sign, so a mirror is not noticed, and neither is shear between
    // columns of equal length.
    for (int column = 0; column < 3; ++column)
        lengths[column] = Magnitude(Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column)));
    float minLength = std::fmin(lengths[0], std::fmin(lengths[1], lengths[2]));
    float maxLength = std::fmax(lengths[0], std::fmax(lengths[1], lengths[2]));
    double e = epsilon;
    // Tested before the uniform case, because a matrix without scale has a length ratio of 1 as
    // well.
    if (minLength >= 1.0 - e && maxLength <= 1.0 + e)
        return kNoScaleTransform;
    // The zero test guards the division and sends a collapsed axis to the non-uniform kind. Scale
    // (2, 2, 2) has ratio 1 and is uniform, (1, 2, 1) has ratio 2 and is not.
    if (minLength != 0.0f && static_cast<double>(maxLength / minLength) < 1.0 + e)
        return kUniformScaleTransform;
    return kNonUniformScaleTransform;
}

Matrix4x4f QuaternionToMatrix4x4(const Quaternionf& q)
{
    Matrix4x4f m;
    SetRotation(m, q);
    return m;
}

void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, size_t count)
{
    // MultiplyVector3 leaves the translation out, and its result is complete before it is stored,
    // so in and out may be the same array.
    for (size_t i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

namespace {
// Strided vectors are copied in and out, so any alignment of the caller's vertex data is fine.
template <class Transform>
void TransformStrided(const void* in, size_t inStride, void* out, size_t outStride, size_t count, Transform transform)
{
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    // Strides advance the two sides separately, so interleaved input can be written to a packed
    // output. Just the bytes of the vector are written; whatever lies between two vectors in the
    // destination is kept.
    for (size_t i = 0; i < count; ++i, source += inStride, destination += outStride) {
        Vector3f v;
        std::memcpy(&v, source, sizeof v);
        v = transform(v);
        std::memcpy(destination, &v, sizeof v);
    }
}
}  // namespace

void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                size_t count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyVector3(v); });
}

void TransformPointsStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                            size_t count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyPoint3(v); });
}

void CopyMatrix4x4(const float* source, float* destination) { std::memcpy(destination, source, 16 * sizeof(float)); }

#if VEXIL_SIMD_SSE2
namespace {
// Column j of a x b: the columns of a weighted by column j of b, summed in order.
inline __m128 ProductColumn(__m128 a0, __m128 a1, __m128 a2, __m128 a3, const float* bColumn)
{
    // Each lane is one row of the result. Multiplying and adding stay separate steps in this order
    // so that every lane rounds exactly like the scalar form.
    __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(bColumn[0]));
    sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(bColumn[1])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(bColumn[2])));
    return _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(bColumn[3])));
}

// The columns of the left matrix arrive by value, already loaded, so out may also overlie that
// matrix, and a caller can reuse them for many products.
inline void MultiplyInto(__m128 a0, __m128 a1, __m128 a2, __m128 a3, const float* b, float* out)
{
    // All four columns are computed before any is stored, so out may be b.
    const __m128 c0 = ProductColumn(a0, a1, a2, a3, b);
    const __m128 c1 = ProductColumn(a0, a1, a2, a3, b + 4);
    const __m128 c2 = ProductColumn(a0, a1, a2, a3, b + 8);
    const __m128 c3 = ProductColumn(a0, a1, a2, a3, b + 12);
    _mm_storeu_ps(out, c0);
    _mm_storeu_ps(out + 4, c1);
    _mm_storeu_ps(out + 8, c2);
    _mm_storeu_ps(out + 12, c3);
}
}  // namespace

void TransposeMatrix4x4(const float* source, float* destination)
{
    // Unaligned loads and stores, as plain float pointers promise no 16-byte alignment. The four
    // loads precede the first store, so source and destination may be the same.
    __m128 c0 = _mm_loadu_ps(source);
    __m128 c1 = _mm_loadu_ps(source + 4);
    __m128 c2 = _mm_loadu_ps(source + 8);
    __m128 c3 = _mm_loadu_ps(source + 12);
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    _mm_storeu_ps(destination, c0);
    _mm_storeu_ps(destination + 4, c1);
    _mm_storeu_ps(destination + 8, c2);
    _mm_storeu_ps(destination + 12, c3);
}

void MultiplyMatrices4x4(const float* a, const float* b, float* out)
{
    MultiplyInto(_mm_loadu_ps(a), _mm_loadu_ps(a + 4), _mm_loadu_ps(a + 8), _mm_loadu_ps(a + 12), b, out);
}
#else
// The scalar twins: the same sums in the same order, into a copy first so that out may be a or b.
void TransposeMatrix4x4(const float* source, float* destination)
{
    float t[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            t[row * 4 + column] = source[column * 4 + row];
    std::memcpy(destination, t, sizeof t);
}

void MultiplyMatrices4x4(const float* a, const float* b, float* out)
{
    float t[16];
    for (int j = 0; j < 4; ++j)
        for (int row = 0; row < 4; ++row) {
            // Begins with the first product rather than 0, as the vector form does: adding -0 to 0
            // would give +0 and change the bits.
            float sum = a[row] * b[j * 4];
            sum += a[4 + row] * b[j * 4 + 1];
            sum += a[8 + row] * b[j * 4 + 2];
            sum += a[12 + row] * b[j * 4 + 3];
            t[j * 4 + row] = sum;
        }
    std::memcpy(out, t, sizeof t);
}
#endif

// The pairs are handled in ascending order. out may be a or b itself, but an overlap shifted by
// some elements would overwrite inputs before they are read.
void MultiplyMatrixPairs4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        MultiplyMatrices4x4(a[i].m_Data, b[i].m_Data, out[i].m_Data);
}

// Groups the product as (m x a[i]) x b[i]; the other grouping would round differently. The scalar
// branch reads m again for each i, so m must not be an element of out.
void MultiplyMatrixArrays4x4(const Matrix4x4f& m, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                             size_t count)
{
#if VEXIL_SIMD_SSE2
    const __m128 m0 = _mm_loadu_ps(m.m_Data);
    const __m128 m1 = _mm_loadu_ps(m.m_Data + 4);
    const __m128 m2 = _mm_loadu_ps(m.m_Data + 8);
    const __m128 m3 = _mm_loadu_ps(m.m_Data + 12);
    // Aligned because _mm_load_ps below requires a 16-byte boundary.
    alignas(16) float t[16];
    for (size_t i = 0; i < count; ++i) {
        // t = m x a[i] is complete before out[i] (which may be a[i]) is written.
        MultiplyInto(m0, m1, m2, m3, a[i].m_Data, t);
        MultiplyInto(_mm_load_ps(t), _mm_load_ps(t + 4), _mm_load_ps(t + 8), _mm_load_ps(t + 12), b[i].m_Data,
                     out[i].m_Data);
    }
#else
    float t[16];
    for (size_t i = 0; i < count; ++i) {
        MultiplyMatrices4x4(m.m_Data, a[i].m_Data, t);
        MultiplyMatrices4x4(t, b[i].m_Data, out[i].m_Data);
    }
#endif
}
