/*
 * Checks the matrix code against slow reference products, hand-worked values and identities such
 * as a matrix times its inverse. Helpers build the inputs and the references; the tests then cover
 * layout, construction, inverses, projections, strided transforms and the raw array kernels.
 * Algebraic results are compared within a tolerance, while the kernels are also compared bit for
 * bit with a scalar loop that adds in the same order. In-place calls are tested beside the
 * ordinary ones, because callers are allowed to overwrite an operand.
 */
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
// Copies the left operand, so the tests can use operator*= without changing their inputs.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

// Reference product, written the slow obvious way.
Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Summing in double and rounding once at the end makes the reference more accurate
            // than the float product under test, which is why it is compared with a tolerance.
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.Get(r, k)) * b.Get(k, c);
            out.Get(r, c) = float(sum);
        }
    return out;
}

// Lets the literals be written row by row, as on paper, although the matrix stores columns:
// rows[1] goes to element (0, 1), which is m_Data[4].
Matrix4x4f FromRows(const float rows[16])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r * 4 + c];
    return m;
}

// A general affine matrix with rotation, translation and unequal scales, so that a mixed-up row,
// column or order shows. Its determinant is the product of the scales, 2 * 0.5 * 3 = 3, which the
// determinant test relies on.
Matrix4x4f SomeTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)), Vector3f(2, 0.5f, 3));
    return m;
}

}  // namespace

TEST(Matrix4x4f, LayoutIsColumnMajorWithTranslationAt12)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5, 6, 7));
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m[13], 6.0f);
    EXPECT_EQ(m[14], 7.0f);
    // Row 1, column 3 is index 1 + 3 * 4 = 13.
    EXPECT_EQ(&m.Get(1, 3), &m.m_Data[13]);
    // A point picks up the translation, while a direction, on the next line, does not.
    ExpectVector3Near(m.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(6, 7, 8));
    ExpectVector3Near(m.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
}

TEST(Matrix4x4f, ProductAppliesTheRightOperandFirst)
{
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(10, 0, 0));
    scale.SetScale(Vector3f(2, 2, 2));
    // T x S scales first, then translates.
    ExpectVector3Near(Multiply(translate, scale).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(12, 0, 0));
    // Here the point moves to 11 first and is then doubled to 22; in the other order it is doubled
    // to 2 and moved to 12.
    ExpectVector3Near(Multiply(scale, translate).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(22, 0, 0));

    Matrix4x4f a = SomeTRS(), b;
    // A projection has a last row other than (0, 0, 0, 1), so the product is checked in all four
    // rows.
    b.SetPerspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(CompareApproximately(Multiply(a, b), NaiveProduct(a, b), 1e-4f));
    Matrix4x4f self = a;
    self *= self;  // both operands are this matrix
    EXPECT_TRUE(CompareApproximately(self, NaiveProduct(a, a), 1e-4f));
}

TEST(Matrix4x4f, TranslateAndScaleMultiplyOnTheRight)
{
    Matrix4x4f m = SomeTRS(), expected, t;
    t.SetTranslate(Vector3f(1, 2, 3));
    expected = Multiply(m, t);
    m.Translate(Vector3f(1, 2, 3));
    EXPECT_TRUE(CompareApproximately(m, expected, 1e-5f));

    Matrix4x4f s;
    s.SetScale(Vector3f(2, -1, 0.5f));
    // m already holds the translation from above, so the expected value is taken from the current
    // m before Scale changes it.
    expected = Multiply(m, s);
    m.Scale(Vector3f(2, -1, 0.5f));
    EXPECT_TRUE(CompareApproximately(m, expected, 1e-5f));
}

TEST(Matrix4x4f, ConstructionFromRotationAndBasis)
{
    Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f));
    Vector3f p(4, 5, 6), s(1, 2, 3);
    Matrix4x4f tr, trs, t, r, sc;
    t.SetTranslate(p);
    // r is also the source of the basis vectors below: its columns are orthonormal, as the
    // transposed basis needs in order to be the inverse.
    r = QuaternionToMatrix4x4(q);
    sc.SetScale(s);
    EXPECT_TRUE(CompareApproximately(tr.SetTR(p, q), Multiply(t, r), 1e-5f));
    EXPECT_TRUE(CompareApproximately(trs.SetTRS(p, q, s), Multiply(Multiply(t, r), sc), 1e-5f));

    Matrix4x4f inverse;
    inverse.SetTRInverse(p, q);
    // The inverse is applied after tr, so the rotation and the translation both have to cancel.
    EXPECT_TRUE(Multiply(inverse, tr).IsIdentity(1e-5f));

    Vector3f a(r[0], r[1], r[2]), b(r[4], r[5], r[6]), c(r[8], r[9], r[10]);
    Matrix4x4f basis, transposed, axes;
    basis.SetBasis(a, b, c);
    transposed.SetBasisTransposed(a, b, c);
    EXPECT_TRUE(Multiply(transposed, basis).IsIdentity(1e-5f));
    axes.SetPositionAndAxes(p, a, b, c);
    // The axes are the columns of the same rotation and p is the same position, so this has to
    // reproduce SetTR.
    EXPECT_TRUE(CompareApproximately(axes, tr, 1e-6f));

    Matrix3x3f block;
    // Taken from trs, so the block holds scale as well as rotation. Embedding it again must drop
    // the translation and restore the last row and column of the identity.
    block.FromMatrix4x4(trs);
    Matrix4x4f embedded;
    embedded.FromMatrix3x3(block);
    EXPECT_EQ(embedded[12], 0.0f);
    EXPECT_EQ(embedded[15], 1.0f);
    EXPECT_EQ(embedded[3], 0.0f);
    EXPECT_EQ(embedded.Get(2, 1), trs.Get(2, 1));
}

TEST(Matrix4x4f, InvertNeedsPivotingAndMayWorkInPlace)
{
    // A zero in the first pivot position: elimination without row exchanges would divide by zero.
    const float rows[16] = {0, 2, 0, 1, 1, 0, 0, 0, 0, 0, 3, 0, 0, 1, 0, 4};
    // Column 0 has its one non-zero entry in row 1, so rows 0 and 1 change places first. The 2
    // then in row 1 clears the 1 in row 3 with factor 0.5, leaving 4 - 0.5 = 3.5 as the last
    // pivot.
    Matrix4x4f m = FromRows(rows), inverse;
    ASSERT_TRUE(Matrix4x4f::Invert(m, inverse));
    EXPECT_TRUE(Multiply(m, inverse).IsIdentity(1e-5f));

    Matrix4x4f general = SomeTRS();
    // With a last row other than (0, 0, 0, 1), this inverse is beyond InvertAffine.
    general.Get(3, 0) = 0.25f;  // not affine
    Matrix4x4f copy = general;
    ASSERT_TRUE(Matrix4x4f::Invert(copy, copy));
    // Uses the untouched general, as copy now holds its own inverse.
    EXPECT_TRUE(Multiply(general, copy).IsIdentity(1e-4f));
}

TEST(Matrix4x4f, SingularInverseIsFalseAndZero)
{
    Matrix4x4f m = SomeTRS();
    for (int r = 0; r < 4; ++r)
        m.Get(r, 1) = 0.0f;  // a zero column
    Matrix4x4f out;
    // Starting from the identity shows that the failing call itself writes the zeros.
    out.SetIdentity();
    EXPECT_FALSE(Matrix4x4f::Invert(m, out));
    for (float e : out.m_Data)
        EXPECT_EQ(e, 0.0f);
}

TEST(Matrix4x4f, InvertAffineThreshold)
{
    struct Case {
        float scale;
        bool ok;
    };
    // The determinant equals the scale. Squared, 1e-7 gives 1e-14, above the limit of 1e-25, and
    // 1e-13 gives 1e-26, below it.
    const Case kCases[] = {{1e-7f, true}, {1e-13f, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scale);
        Matrix4x4f m, out;
        m.SetScale(Vector3f(c.scale, 1, 1));
        // Translate multiplies on the right, so the matrix moves first and scales second. Its
        // inverse therefore ends with the plain opposite translation, -2 in y, whatever the scale.
        m.Translate(Vector3f(1, 2, 3));
        out.SetIdentity();
        EXPECT_EQ(Matrix4x4f::InvertAffine(m, out), c.ok);
        if (c.ok) {
            // The tolerance grows with the expected value, since 1 / 1e-7 is about ten million and
            // an absolute one would be finer than a float can resolve.
            EXPECT_NEAR(out.Get(0, 0), 1.0f / c.scale, 1.0f / c.scale * 1e-6f);
            EXPECT_NEAR(out.Get(1, 3), -2.0f, 1e-6f);
        } else {
            for (float e : out.m_Data)
                EXPECT_EQ(e, 0.0f);
        }
    }
    Matrix4x4f trs = SomeTRS(), affine, general;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(trs, affine));
    ASSERT_TRUE(Matrix4x4f::Invert(trs, general));
    // Two independent methods, cofactors and elimination, have to agree on an affine matrix.
    EXPECT_TRUE(CompareApproximately(affine, general, 1e-5f));
    Matrix4x4f self = trs;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(self, self));
    EXPECT_TRUE(CompareApproximately(self, general, 1e-5f));
}

TEST(Matrix4x4f, TransformAffineIgnoresTheBottomRows)
{
    Matrix4x4f a = SomeTRS(), b;
    b.SetTRS(Vector3f(-1, 0, 2), Normalize(Quaternionf(0, 1, 0, 1)), Vector3f(1, 1, 2));
    // Computed before a is damaged, while its last row is still (0, 0, 0, 1) and the full product
    // equals the affine one.
    Matrix4x4f expected = NaiveProduct(a, b);
    a.Get(3, 1) = 9.0f;  // garbage in the last row must not matter
    Matrix4x4f out;
    Matrix4x4f::TransformAffine(a, b, out);
    EXPECT_TRUE(CompareApproximately(out, expected, 1e-5f));
    Matrix4x4f::TransformAffine(a, b, a);  // out aliasing a
    EXPECT_TRUE(CompareApproximately(a, expected, 1e-5f));
}

TEST(Matrix4x4f, DeterminantInDoublePrecision)
{
    const float rows[16] = {2, 0, 1, 3, 1, 1, 0, 2, 0, 4, 1, 1, 3, 0, 2, 1};
    // By hand: the paired minors add up to -2 + 4 + 8 + 3 - 9 - 24 = -20. The elements are small
    // integers, so double arithmetic is exact here.
    EXPECT_DOUBLE_EQ(FromRows(rows).GetDeterminant(), -20.0);
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_DOUBLE_EQ(m.GetDeterminant(), 24.0);
    // A rotation has determinant 1 and a translation does not contribute, which leaves the product
    // of the scales.
    EXPECT_NEAR(SomeTRS().GetDeterminant(), 3.0, 1e-5);
}

TEST(Matrix4x4f, ScaleKind)
{
    struct Case {
        Vector3f scale;
        int kind;
    };
    const Case kCases[] = {
        {Vector3f(1, 1, 1.000005f), kNoScaleTransform}, {Vector3f(2, 2, 2), kUniformScaleTransform},
        {Vector3f(1, 2, 1), kNonUniformScaleTransform}, {Vector3f(1, 0, 1), kNonUniformScaleTransform},
        {Vector3f(-1, -1, -1), kNoScaleTransform},  // lengths only: a mirror is not a scale
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        Matrix4x4f m;
        // Rotating the scaled axes makes the check depend on column lengths instead of on the
        // diagonal elements.
        m.SetTRS(Vector3f(3, 3, 3), Normalize(Quaternionf(1, 2, 3, 4)), c.scale);
        EXPECT_EQ(ComputeTransformScaleKind(m, 0.00001f), c.kind);
    }
}

TEST(Matrix4x4f, Projections)
{
    Matrix4x4f frustum;
    // The third argument is top and the fourth bottom; exchanging them would turn the 1 expected
    // in element (1, 1) into -1.
    frustum.SetFrustum(-1, 1, 1, -1, 1, 10);
    EXPECT_FLOAT_EQ(frustum.Get(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(frustum.Get(1, 2), 0.0f);

    // A symmetric frustum is the perspective of the same field of view.
    float fov = 60.0f, aspect = 1.5f, zNear = 0.5f, zFar = 50.0f;
    // The height of the near plane above its centre: 0.5 * tan(30 degrees) = 0.2887. The frustum
    // then gets 2 * 0.5 / 0.5774 = 1.732 in element (1, 1), the same cotangent that SetPerspective
    // computes.
    float top = zNear * std::tan(fov * 0.5f * 3.1415927f / 180.0f);
    Matrix4x4f perspective, symmetric;
    perspective.SetPerspective(fov, aspect, zNear, zFar);
    symmetric.SetFrustum(-top * aspect, top * aspect, top, -top, zNear, zFar);
    EXPECT_TRUE(CompareApproximately(perspective, symmetric, 1e-5f));
    EXPECT_EQ(perspective.Get(3, 2), -1.0f);
    EXPECT_EQ(perspective.Get(3, 3), 0.0f);

    Matrix4x4f cotan;
    cotan.SetPerspectiveCotan(2.0f, zNear, zFar);
    EXPECT_EQ(cotan.Get(0, 0), 2.0f);
    // The depth terms depend on the two planes alone, so a different cotangent must leave them
    // unchanged.
    EXPECT_EQ(cotan.Get(2, 2), perspective.Get(2, 2));

    // The ortho box maps onto the cube [-1, 1].
    Matrix4x4f ortho;
    ortho.SetOrtho(-2, 6, 1, 3, 1, 5);
    // zNear and zFar are distances along -z, so the near corner has z = -1 and the far one z = -5.
    ExpectVector3Near(ortho.MultiplyPoint3(Vector3f(-2, 1, -1)), Vector3f(-1, -1, -1));
    ExpectVector3Near(ortho.MultiplyPoint3(Vector3f(6, 3, -5)), Vector3f(1, 1, 1));
}

TEST(Matrix4x4f, IdentityAndApproximateComparison)
{
    Matrix4x4f m;
    m.SetIdentity();
    EXPECT_TRUE(m.IsIdentity(0.0f));
    // Index 7 is row 3, column 1, an element that would be missed by a check confined to the upper
    // rows.
    m[7] = 0.001f;
    EXPECT_FALSE(m.IsIdentity(0.0005f));
    // The limit is inclusive: a difference equal to epsilon is accepted.
    EXPECT_TRUE(m.IsIdentity(0.001f));
    Matrix4x4f n;
    n.SetIdentity();
    EXPECT_TRUE(CompareApproximately(m, n, 0.001f));
    EXPECT_FALSE(CompareApproximately(m, n, 0.0009f));
    Matrix4x4f t = SomeTRS(), tt = t;
    tt.Transpose();
    EXPECT_EQ(tt.Get(1, 3), t.Get(3, 1));
    // The translation and the last row exchange places above; this one covers a pair within the
    // rotation block.
    EXPECT_EQ(tt.Get(2, 0), t.Get(0, 2));
}

TEST(Matrix4x4f, StridedTransformsTouchOnlyTheirVectors)
{
    // Interleaved vertices: a position then a colour word, 16 bytes apart.
    struct Vertex {
        Vector3f position;
        uint32_t colour;
    };
    Vertex in[3] = {
        {Vector3f(1, 0, 0), 0xAAAAAAAAu}, {Vector3f(0, 1, 0), 0xBBBBBBBBu}, {Vector3f(0, 0, 1), 0xCCCCCCCCu}};
    Vertex out[3];
    // Fills the colour words as well, so a write past the 12 bytes of a position would change the
    // 0xEE pattern.
    std::memset(out, 0xEE, sizeof out);
    Matrix4x4f m = SomeTRS();
    TransformPointsStrided(m, in, sizeof(Vertex), out, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i) {
        ExpectVector3Near(out[i].position, m.MultiplyPoint3(in[i].position));
        EXPECT_EQ(out[i].colour, 0xEEEEEEEEu);
    }
    Vector3f packed[3];
    // Input and output strides differ here, 16 bytes against the size of a bare vector, which
    // catches a loop that advances both by the same amount.
    TransformDirectionsStrided(m, in, sizeof(Vertex), packed, sizeof(Vector3f), 3);
    Vector3f directions[3] = {in[0].position, in[1].position, in[2].position}, transformed[3];
    TransformDirections(m, directions, transformed, 3);
    for (int i = 0; i < 3; ++i) {
        ExpectVector3Near(packed[i], m.MultiplyVector3(in[i].position));
        ExpectVector3Near(transformed[i], packed[i]);
    }
}

TEST(Matrix4x4f, RawArrayHelpers)
{
    Matrix4x4f a = SomeTRS(), b, out, copy;
    b.SetPerspective(45, 1, 1, 10);
    MultiplyMatrices4x4(a.m_Data, b.m_Data, out.m_Data);
    EXPECT_TRUE(CompareApproximately(out, NaiveProduct(a, b), 1e-4f));
    CopyMatrix4x4(a.m_Data, copy.m_Data);
    EXPECT_EQ(std::memcmp(&copy, &a, sizeof a), 0);

    // The product may be written over either operand.
    Matrix4x4f overA = a, overB = b;
    MultiplyMatrices4x4(overA.m_Data, b.m_Data, overA.m_Data);
    MultiplyMatrices4x4(a.m_Data, overB.m_Data, overB.m_Data);
    // Exact comparison is possible because the same kernel runs on the same operands; aliasing may
    // not change a single bit.
    EXPECT_EQ(std::memcmp(&overA, &out, sizeof out), 0);
    EXPECT_EQ(std::memcmp(&overB, &out, sizeof out), 0);

    Matrix4x4f transposed;
    TransposeMatrix4x4(a.m_Data, transposed.m_Data);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(transposed.Get(r, c), a.Get(c, r));
}

TEST(Matrix4x4f, ArrayProductsMatchSingleProductsAlsoInPlace)
{
    Matrix4x4f root = SomeTRS(), a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        // Each index gets its own translation, rotation and scale, so using a neighbour's matrix
        // would show.
        a[i].SetTRS(Vector3f(float(i), 2, -1), Normalize(Quaternionf(0.1f * float(i), 0.7f, 0, 0.7f)),
                    Vector3f(1, 2 + float(i), 0.5f));
        b[i].SetPerspective(30 + 10 * float(i), 1.5f, 0.5f, 20);
    }
    Matrix4x4f pairs[3], arrays[3], inPlace[3] = {a[0], a[1], a[2]};
    MultiplyMatrixPairs4x4(a, b, pairs, 3);
    MultiplyMatrixArrays4x4(root, a, b, arrays, 3);
    // Writes over its own first operand; each product must be finished before its element is
    // replaced.
    MultiplyMatrixArrays4x4(root, inPlace, b, inPlace, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CompareApproximately(pairs[i], NaiveProduct(a[i], b[i]), 1e-4f)) << i;
        // A wider tolerance than for the pairs, since two products follow each other and their
        // rounding errors add up.
        EXPECT_TRUE(CompareApproximately(arrays[i], NaiveProduct(NaiveProduct(root, a[i]), b[i]), 1e-3f)) << i;
        // Bitwise, as in-place and separate output run the same arithmetic.
        EXPECT_EQ(std::memcmp(&inPlace[i], &arrays[i], sizeof(Matrix4x4f)), 0) << i;
    }
}

namespace {
// Column j of a x b summed in the kernels' order, one float at a time: what each lane of the vector product and
// the scalar twin both compute.
void LaneProduct(const float* a, const float* b, float* out)
{
    for (int j = 0; j < 4; ++j)
        for (int row = 0; row < 4; ++row) {
            // Starts from the first product instead of 0 so that a sum of negative zeros stays -0.
            float sum = a[row] * b[j * 4];
            sum += a[4 + row] * b[j * 4 + 1];
            sum += a[8 + row] * b[j * 4 + 2];
            sum += a[12 + row] * b[j * 4 + 3];
            out[j * 4 + row] = sum;
        }
}

// Compares bytes because == would call 0 and -0 equal and a NaN different from itself.
bool SameBits(const float* x, const float* y, int count)
{
    return std::memcmp(x, y, size_t(count) * sizeof(float)) == 0;
}
}  // namespace

// The product kernels, lane by lane, bit for bit: signed zeros, infinities (inf x 0 gives a NaN), NaNs and
// denormals in every element position, out aliasing either operand, and arrays of lengths off the vector width.
TEST(Matrix4x4f, ProductKernelsMatchTheLaneSumsBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    // The last value is close to the largest float, so multiplying it by an element such as 6
    // overflows to infinity.
    const float kOdd[] = {0.0f, -0.0f, inf, -inf, nan, denormal, -1.0f, 3.0e38f};
    float base[16], other[16];
    for (int i = 0; i < 16; ++i) {
        // Small fractions that floats hold exactly, with mixed signs, so each special value meets
        // both positive and negative partners.
        base[i] = float(i % 5) - 1.5f + 0.25f * float(i);
        other[i] = 0.5f - float(i % 3) * 0.75f;
    }
    for (float odd : kOdd)
        for (int position = 0; position < 16; ++position)
            for (bool left : {true, false}) {
                SCOPED_TRACE(testing::Message() << odd << " at " << position << (left ? " of a" : " of b"));
                float a[16], b[16], expected[16], out[16];
                std::memcpy(a, base, sizeof a);
                std::memcpy(b, other, sizeof b);
                (left ? a : b)[position] = odd;
                // Taken from a and b before the kernel runs; the in-place calls below work on
                // copies, so one expected result serves all three.
                LaneProduct(a, b, expected);
                MultiplyMatrices4x4(a, b, out);
                EXPECT_TRUE(SameBits(out, expected, 16));
                float inA[16], inB[16];
                std::memcpy(inA, a, sizeof inA);
                std::memcpy(inB, b, sizeof inB);
                MultiplyMatrices4x4(inA, b, inA);
                MultiplyMatrices4x4(a, inB, inB);
                EXPECT_TRUE(SameBits(inA, expected, 16));
                EXPECT_TRUE(SameBits(inB, expected, 16));
                float transposed[16];
                TransposeMatrix4x4(a, transposed);
                // Transposing only moves elements, so even the special values must arrive with
                // their bits intact; index r * 4 + c receives c * 4 + r.
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        EXPECT_TRUE(SameBits(&transposed[r * 4 + c], &a[c * 4 + r], 1));
            }

    // m x a[i] x b[i], for counts that end off a multiple of four; out over a.
    Matrix4x4f m;
    std::memcpy(m.m_Data, base, sizeof base);
    // A negative zero in the shared left matrix takes part in each product of the array.
    m.m_Data[5] = -0.0f;
    for (size_t count : {0u, 1u, 3u, 5u, 7u}) {
        SCOPED_TRACE(testing::Message() << count << " pairs");
        std::vector<Matrix4x4f> a(count), b(count), out(count);
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 16; ++k) {
                a[i].m_Data[k] = other[k] + float(i);
                // The base pattern shifted by i places, so every b[i] differs from its neighbours.
                b[i].m_Data[k] = base[(k + int(i)) % 16];
            }
        // An empty vector has no element to change. For a count of 3 this puts the NaN into
        // element 3 of a[1], and for 1 the infinity into element 1 of a[0].
        if (count != 0)
            a[count / 2].m_Data[count % 16] = kOdd[(count + 1) % 8];
        MultiplyMatrixArrays4x4(m, a.data(), b.data(), out.data(), count);
        std::vector<Matrix4x4f> inPlace = a;
        MultiplyMatrixArrays4x4(m, inPlace.data(), b.data(), inPlace.data(), count);
        std::vector<Matrix4x4f> pairs(count);
        MultiplyMatrixPairs4x4(a.data(), b.data(), pairs.data(), count);
        for (size_t i = 0; i < count; ++i) {
            float t[16], expected[16], pair[16];
            // Two steps grouped as in the kernel, (m x a[i]) x b[i]; the other grouping could
            // differ in the last bits and fail the exact comparison.
            LaneProduct(m.m_Data, a[i].m_Data, t);
            LaneProduct(t, b[i].m_Data, expected);
            LaneProduct(a[i].m_Data, b[i].m_Data, pair);
            EXPECT_TRUE(SameBits(out[i].m_Data, expected, 16)) << i;
            EXPECT_TRUE(SameBits(inPlace[i].m_Data, expected, 16)) << i;
            EXPECT_TRUE(SameBits(pairs[i].m_Data, pair, 16)) << i;
        }
    }
}
