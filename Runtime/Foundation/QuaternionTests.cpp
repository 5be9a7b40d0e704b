/*
 * Checks rotation math against known answers and by round trips between matrices, quaternions and
 * Euler angles, along with the vector helpers beside them. Matrices built by AxisAngle and Product
 * are the reference for the Euler conversions, so the handedness test gives those comparisons
 * their footing. Quaternions are mostly compared up to sign, matrices element by element. The
 * tests share only constants and helpers, so they can run in any order. Angles are in radians.
 */
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/TestSupport/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QuaternionTestsFile {

namespace {
const float kPi = 3.1415927f;

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b, float eps = 1e-5f)
{
    // For unit quaternions the dot is the cosine of half the angle between the rotations, and fabs
    // folds the two signs together. Near 1 the cosine is flat: an eps of 1e-5 lets through about
    // 0.009 radians. Both inputs must have unit length for this to mean anything.
    EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, eps) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

void ExpectMatrixNear(const Matrix3x3f& a, const Matrix3x3f& b, float eps = 1e-5f)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

// The callers pass a unit axis, which is why (1, 2, 3) is normalized before it gets here.
Matrix3x3f AxisAngle(const Vector3f& axis, float angle)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, angle);
    return m;
}

// Taking a by value keeps the caller's matrix out of MultiplyInto's reach. The right factor acts
// on a vector first.
Matrix3x3f Product(Matrix3x3f a, const Matrix3x3f& b) { return a.MultiplyInto(b); }

const Vector3f kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
}  // namespace

TEST(Matrix3x3f, AxisAngleIsRightHanded)
{
    // A quarter turn takes each axis to the next in the cycle x, y, z; a left-handed matrix would
    // give -y here.
    ExpectVector3Near(AxisAngle(kZ, kPi / 2).MultiplyVector3(kX), kY);
    ExpectVector3Near(AxisAngle(kX, kPi / 2).MultiplyVector3(kY), kZ);
    ExpectVector3Near(AxisAngle(kY, kPi / 2).MultiplyVector3(kZ), kX);
}

TEST(Matrix3x3f, InverseAndNormalMatrix)
{
    // A rotation times an uneven scale: the inverse is then not the transpose, so a shortcut that
    // only suits pure rotations would fail. The determinant is 2 * 3 * 0.5 = 3.
    Matrix3x3f m = Product(AxisAngle(Normalize(Vector3f(1, 2, 3)), 0.7f), Matrix3x3f().SetScale(Vector3f(2, 3, 0.5f)));
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f identity;
    identity.SetIdentity();
    ExpectMatrixNear(Product(m, inverse), identity);

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    // Normals stay perpendicular to transformed tangents.
    Vector3f tangent(1, -1, 0.5f), n = Normalize(Cross(tangent, Vector3f(0.3f, 1, 2)));
    // The inverse transpose cancels m in the dot product, leaving dot(tangent, n), which is 0
    // because n comes from a cross product with tangent.
    EXPECT_NEAR(Dot(m.MultiplyVector3(tangent), normal.MultiplyVector3(n)), 0.0f, 1e-5f);

    Matrix3x3f singular;
    // Flattening y makes the determinant 0, so there is no inverse to find.
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
}

TEST(Quaternion, EulerOrderIsZThenXThenY)
{
    // A quaternion holds the half angle: for 90 degrees about y, y = sin(45°) and w = cos(45°),
    // both 0.7071068.
    EXPECT_NEAR(EulerToQuaternion(Vector3f(0, kPi / 2, 0)).y, 0.7071068f, 1e-6f);
    EXPECT_NEAR(EulerToQuaternion(Vector3f(0, kPi / 2, 0)).w, 0.7071068f, 1e-6f);
    Vector3f euler(0.3f, -1.1f, 2.0f);
    // Read from the right: z turns first, then x, then y. Three unequal angles make any other
    // order give a different matrix.
    Matrix3x3f expected = Product(Product(AxisAngle(kY, euler.y), AxisAngle(kX, euler.x)), AxisAngle(kZ, euler.z));
    ExpectMatrixNear(QuaternionToMatrix3x3(EulerToQuaternion(euler)), expected);
}

TEST(Quaternion, EulerRoundTripWrapsAngles)
{
    // Negative angles must come back wrapped, -0.5 as about 5.783 and -2.0 as about 4.283. An x of
    // 1.4 comes close to the pole at 1.5708, and all zeros sits on the lower bound.
    const Vector3f kCases[] = {Vector3f(0.3f, 1.0f, 2.0f), Vector3f(-0.5f, -2.0f, -0.1f), Vector3f(1.4f, 3.0f, 6.0f),
                               Vector3f(0, 0, 0)};
    for (const Vector3f& euler : kCases) {
        SCOPED_TRACE(euler.x);
        Quaternionf q = EulerToQuaternion(euler);
        Vector3f back = QuaternionToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], -0.0001f);
            // The bound is 2 pi - 0.0001. The range is shifted down by that much at both ends, so
            // rounding just below 0 may stay there instead of jumping to nearly a full turn.
            EXPECT_LE(back[i], 6.2830853f);
        }
        // The angles may differ from the input by full turns, so the rotations are compared
        // instead.
        ExpectSameRotation(EulerToQuaternion(back), q);
    }
}

TEST(Quaternion, ToEulerAtThePoles)
{
    Vector3f euler;
    // -90 degrees about x: m12 = 1.
    EXPECT_FALSE(AxisAngle(kX, -kPi / 2).ToEuler(euler));
    // ToEuler fills the angles even when it returns false. Here x is -pi/2 wrapped by a full turn,
    // 3 pi / 2.
    EXPECT_NEAR(euler.x, 4.712389f, 1e-6f);
    EXPECT_EQ(euler.z, 0.0f);

    // Looking straight down with a turn about y: y and z merge, and the angles found rebuild the rotation.
    Matrix3x3f pole = Product(AxisAngle(kY, 0.6f), AxisAngle(kX, kPi / 2));
    // With x at 90 degrees the z axis is carried onto -y, so this turn of 0.4 undoes part of the
    // 0.6 about y: the whole equals 0.2 about y after the quarter turn about x.
    pole = Product(pole, AxisAngle(kZ, 0.4f));
    EXPECT_FALSE(pole.ToEuler(euler));
    EXPECT_NEAR(euler.x, 1.5707964f, 1e-6f);
    ExpectMatrixNear(QuaternionToMatrix3x3(EulerToQuaternion(euler)), pole, 1e-3f);
}

TEST(Quaternion, MatrixToQuaternionOnEveryBranch)
{
    // Half turns have trace -1, exercising the largest-diagonal branches for x, y and z.
    const Quaternionf kCases[] = {
        Quaternionf(1, 0, 0, 0),
        Quaternionf(0, 1, 0, 0),
        Quaternionf(0, 0, 1, 0),
        Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)),
        Normalize(Quaternionf(0.7f, -0.6f, 0.1f, 0.05f)),
        Normalize(Quaternionf(-0.1f, 0.2f, 0.9f, -0.1f)),
    };
    // The trace is 4w² - 1 for a unit quaternion. The fourth case has w² of about 0.85 and a trace
    // of about 2.4; the last two have a small w, a negative trace, and x or z as the largest part.
    for (const Quaternionf& q : kCases) {
        SCOPED_TRACE(q.x);
        Quaternionf back = MatrixToQuaternion(QuaternionToMatrix3x3(q));
        // Checked by itself because ExpectSameRotation relies on unit length.
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
        ExpectSameRotation(back, q);
        ExpectSameRotation(Matrix4x4ToQuaternion(QuaternionToMatrix4x4(q)), q);
    }
}

TEST(Quaternion, LookRotation)
{
    Matrix3x3f m;
    // A forward of length 5 must give the same matrix as a unit one.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), kY, m));
    Matrix3x3f identity;
    identity.SetIdentity();
    ExpectMatrixNear(m, identity);

    Vector3f forward = Normalize(Vector3f(1, 0.5f, -2));
    ASSERT_TRUE(LookRotationToMatrix(forward, kY, m));
    ExpectVector3Near(m.MultiplyVector3(kZ), forward);
    EXPECT_NEAR(Dot(m.MultiplyVector3(kX), kY), 0.0f, 1e-6f);  // no roll: the side axis stays level

    struct Case {
        Vector3f forward;
        Vector3f up;
    };
    // No forward direction at all, then a forward parallel to up, which leaves the side axis
    // undefined.
    const Case kFailures[] = {{Vector3f(0, 0, 0), kY}, {Vector3f(0, 3, 0), kY}};
    for (const Case& c : kFailures) {
        // Filled with sevens so that the identity found afterwards must have been written by the
        // failing call. The quaternion form differs: it leaves its output as it was.
        m.SetScale(Vector3f(7, 7, 7));
        EXPECT_FALSE(LookRotationToMatrix(c.forward, c.up, m));
        ExpectMatrixNear(m, identity);
        Quaternionf untouched(1, 2, 3, 4);
        EXPECT_FALSE(LookRotationToQuaternion(c.forward, c.up, untouched));
        EXPECT_EQ(untouched, Quaternionf(1, 2, 3, 4));
    }
    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(kX, kY, q));
    // Turning z onto x is a quarter turn about y.
    ExpectSameRotation(q, Quaternionf(0, 0.7071068f, 0, 0.7071068f));
}

TEST(Quaternion, FromToRotation)
{
    Matrix3x3f m;
    FromToRotation(kX, -kX, m);
    Matrix3x3f expected;
    // Opposite vectors have a zero cross product and so no axis of their own. For x the expected
    // answer is the half turn about y, which negates x and z.
    expected.SetScale(Vector3f(-1, 1, -1));
    ExpectMatrixNear(m, expected);

    FromToRotation(kY, -kY, m);  // from x (1, 0, 0) works here
    ExpectVector3Near(m.MultiplyVector3(kY), -kY);

    FromToRotation(kZ, kZ, m);
    expected.SetIdentity();
    ExpectMatrixNear(m, expected);

    Vector3f from = Normalize(Vector3f(1, 2, 3)), to = Normalize(Vector3f(-2, 0.5f, 1));
    FromToRotation(from, to, m);
    ExpectVector3Near(m.MultiplyVector3(from), to);
    // Taking from to the right place still allows an extra turn about to; a fixed axis rules that
    // out.
    Vector3f axis = Normalize(Cross(from, to));
    ExpectVector3Near(m.MultiplyVector3(axis), axis);  // the axis is fixed: a pure rotation about it
}

TEST(Quaternion, SlerpTakesTheShortWay)
{
    Quaternionf q = Normalize(Quaternionf(0.2f, 0.3f, -0.1f, 0.9f));
    for (float t : {0.0f, 0.3f, 1.0f}) {
        // Components are compared rather than rotations: the result must keep the sign of q even
        // at t = 1.
        Quaternionf r = QuaternionSlerp(q, -q, t);
        EXPECT_NEAR(r.x, q.x, 1e-6f);
        EXPECT_NEAR(r.w, q.w, 1e-6f);
    }
    Quaternionf a = Quaternionf::identity(), b = EulerToQuaternion(Vector3f(0, kPi / 2, 0));
    ExpectSameRotation(QuaternionSlerp(a, b, 0.5f), EulerToQuaternion(Vector3f(0, kPi / 4, 0)));
    ExpectSameRotation(QuaternionSlerp(a, b, 1.0f), b);
    // Nearby rotations take the normalized-lerp branch and stay unit length.
    Quaternionf near = EulerToQuaternion(Vector3f(0.1f, 0, 0));
    Quaternionf mid = QuaternionSlerp(a, near, 0.5f);
    // A plain average of these two would have length cos(0.025), about 0.9997, so this tolerance
    // notices a missing normalization.
    EXPECT_NEAR(Magnitude(mid), 1.0f, 1e-6f);
    ExpectSameRotation(mid, EulerToQuaternion(Vector3f(0.05f, 0, 0)));
    // The opposite-hemisphere input -b still gives the short arc towards b.
    ExpectSameRotation(QuaternionSlerp(a, -b, 0.5f), EulerToQuaternion(Vector3f(0, kPi / 4, 0)));
}

TEST(Vector3f, Slerp)
{
    ExpectVector3Near(Vector3Slerp(kX, kY, 0.5f), Vector3f(0.7071068f, 0.7071068f, 0));
    // Lengths interpolate linearly along the arc.
    EXPECT_NEAR(Magnitude(Vector3Slerp(kX * 2, kY * 4, 0.5f)), 3.0f, 1e-5f);
    // Opposite vectors turn about a perpendicular axis.
    Vector3f half = Vector3Slerp(kZ, -kZ, 0.5f);
    // Many perpendicular axes would do, so only the right angle and the length are pinned down.
    EXPECT_NEAR(Dot(half, kZ), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(half), 1.0f, 1e-5f);
    // Too short, or parallel: linear.
    ExpectVector3Near(Vector3Slerp(Vector3f(0, 0, 0), kX, 0.25f), Vector3f(0.25f, 0, 0));
    ExpectVector3Near(Vector3Slerp(kX, kX * 3, 0.5f), kX * 2);
}

TEST(Vector3f, OrthoNormalize)
{
    Vector3f a(3, 0, 0), b(1, 1, 0);
    OrthoNormalize(a, b);
    // a is only normalized; b loses its part along a, (1, 1, 0) becoming (0, 1, 0).
    ExpectVector3Near(a, kX);
    ExpectVector3Near(b, kY);

    a = Vector3f(0, 0, 0);
    b = Vector3f(5, 0, 0);  // a falls back to x, leaving nothing of b
    OrthoNormalize(a, b);
    ExpectVector3Near(a, kX);
    EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(b), 1.0f, 1e-6f);

    // The bare axes matter because a cross product with one fixed axis would vanish for one of
    // them.
    for (const Vector3f& n : {kX, kY, kZ, Normalize(Vector3f(0.1f, 0.2f, 0.97f)), Normalize(Vector3f(-1, 1, 0.5f))}) {
        Vector3f p = OrthoNormalVectorFast(n);
        EXPECT_NEAR(Dot(p, n), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
    }
}

TEST(Vector3f, NormalizeRobust)
{
    struct Case {
        Vector3f in;
        Vector3f out;
        float inverseLength;
    };
    const Case kCases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(3, 0, 4), Vector3f(0.6f, 0, 0.8f), 0.2f},
        {Vector3f(1e-6f, -1e-6f, 0), Vector3f(0, 1, 0), 0.0f},                    // all below the threshold
        {Vector3f(-2, 2, 0), Vector3f(-0.7071068f, 0.7071068f, 0), 0.35355339f},  // tie: x wins, sign kept
        {Vector3f(0, -5, 1e-6f), Vector3f(0, -1, 0), 0.2f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in.x);
        // Starts at -1 so that an expected 0 must have been written by the call.
        float inverse = -1;
        ExpectVector3Near(NormalizeRobust(c.in, inverse), c.out, 1e-6f);
        EXPECT_NEAR(inverse, c.inverseLength, 1e-6f);
    }
    // Squaring these would overflow a float.
    float inverse;
    ExpectVector3Near(NormalizeRobust(Vector3f(3e30f, 0, -4e30f), inverse), Vector3f(0.6f, 0, -0.8f), 1e-6f);
    // The inverse is about 2e-31, far below any useful absolute tolerance, so it is scaled back by
    // the length, 5e30, and compared with 1.
    EXPECT_NEAR(inverse * 5e30f, 1.0f, 1e-5f);
}

}  // namespace QuaternionTestsFile
