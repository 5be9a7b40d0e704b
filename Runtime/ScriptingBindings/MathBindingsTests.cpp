// Rotations, matrices and boxes: the script side and the engine math behind its internal calls, and the
// transform members built on them (Euler angles, directions, Rotate).
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Foundation/PerlinNoise.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace VexilEngine {
namespace {

// These tests call the script value types and compare the results with values worked out by hand,
// through ExpectNear where rounding matters and exactly where it does not. Expected exceptions are
// read as text through RaisedText, and expected log lines through a console capture. The fixture
// adds a way to reach the script wrapper of a game object's transform, which the last test uses to
// check the same rotations through a parent and child.
class MathBindingsTest : public BindingsTest {
protected:
    void SetUp() override { BindingsTest::SetUp(); }
    // The cast is unchecked; it holds because the object wrapped is the game object's own
    // transform.
    Transform* WrapTransform(Vexil::GameObject& gameObject)
    {
        return static_cast<Transform*>(GetOrCreateScriptingObject(gameObject.GetTransformPtr()));
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Components are compared as they are, so a quaternion and its negation differ here although they
// turn a vector the same way. Tests that care only about orientation rotate a vector instead.
void ExpectNear(Quaternion actual, Quaternion expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace

TEST_F(MathBindingsTest, EulerAnglesRotateZThenXThenYAndReadBackWrapped)
{
    // A positive quarter turn about y takes +z to +x, which fixes the handedness that the other
    // expectations build on.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, Vector3{1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, Vector3{0, 0, 1});
    // z first, then x: (1, 0, 0) turned 90 about z is (0, 1, 0), then 90 about x is (0, 0, 1).
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, Vector3{0, 0, 1});

    struct Case {
        Vector3 in, out;
    };
    // Negative angles read back in the range from 0 up to 360, so -10 returns as 350 and -90 as
    // 270.
    const Case kCases[] = {
        {{-10, 0, 0}, {350, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, 0}, {0, 270, 0}},
    };
    for (const Case& c : kCases) {
        // The sums -10, 30 and -90 differ, so the trace tells which case failed.
        SCOPED_TRACE(c.in.x + c.in.y);
        // The tolerance is wider because these are degrees: floats near 350 are about 3e-5 apart,
        // so the default 1e-5 would ask for an exact match.
        ExpectNear(Quaternion::EulerVector(c.in).get_eulerAngles(), c.out, 1e-3f);
    }
    // The same orientation twice over, yet negated quaternions: == says no.
    Quaternion minus10 = Quaternion::Euler(-10, 0, 0), plus350 = Quaternion::Euler(350, 0, 0);
    ExpectNear(minus10 * Vector3{0, 1, 0}, plus350 * Vector3{0, 1, 0});
    // The half angles are -5 and 175 degrees, whose sines and cosines are equal in size and
    // opposite in sign.
    EXPECT_FALSE(minus10 == plus350);
    EXPECT_TRUE(minus10 == minus10);
    // A rotation too short to normalise reads as the identity.
    ExpectNear(Quaternion{0, 0, 0, 1e-6f}.get_eulerAngles(), Vector3{0, 0, 0});
}

TEST_F(MathBindingsTest, RotationConstructionAndInterpolation)
{
    // A zero axis gives the identity whatever the angle.
    ExpectNear(Quaternion::AngleAxis(123, Vector3{0, 0, 0}), Quaternion{0, 0, 0, 1});
    // The axis is normalised by its length.
    ExpectNear(Quaternion::AngleAxis(90, Vector3{0, 5, 0}) * Vector3{0, 0, 1}, Vector3{1, 0, 0});

    // Declared ahead of the zero-direction call so that its message is captured.
    ConsoleCapture console;
    ExpectNear(Quaternion::LookRotation(Vector3{0, 0, 0}), Quaternion{0, 0, 0, 1});
    EXPECT_EQ(console.Count("Look rotation viewing vector is zero"), 1);
    // An ordinary look rotation carries +z onto the requested direction.
    ExpectNear(Quaternion::LookRotation(Vector3{1, 0, 0}) * Vector3{0, 0, 1}, Vector3{1, 0, 0});
    // Parallel to the up vector: the shortest arc instead of a look rotation.
    ExpectNear(Quaternion::LookRotation(Vector3{0, 2, 0}) * Vector3{0, 0, 1}, Vector3{0, 1, 0});

    // Lerp flips the second rotation into the first one's hemisphere and normalises.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    // The target is the negation of q, so the flip makes both ends equal; without it the midpoint
    // would be zero and have no direction.
    ExpectNear(Quaternion::Lerp(q, negated, 0.5f), q);
    // The weight 7 is clamped to 1, so the result stops at the target instead of running past it.
    ExpectNear(Quaternion::Lerp(q, Quaternion::get_identity(), 7), Quaternion::get_identity());
    ExpectNear(Quaternion::Slerp(Quaternion::get_identity(), Quaternion::Euler(0, 90, 0), 0.5f),
               Quaternion::Euler(0, 45, 0));
    // The weight -1 is clamped to 0 and gives the start.
    ExpectNear(Quaternion::Slerp(Quaternion::get_identity(), q, -1), Quaternion::get_identity());

    // The inverse is the conjugate, not the reciprocal.
    Quaternion long4 = Quaternion::Inverse(Quaternion{1, 2, 3, 4});
    // A true reciprocal would also divide each component by the squared length, 30.
    ExpectNear(long4, Quaternion{-1, -2, -3, 4});

    // The length is interpolated along with the direction: halfway from 2 to 4 is 3, and at 45
    // degrees each component is 3 / sqrt(2), which is sqrt(4.5).
    ExpectNear(Vector3::Slerp(Vector3{2, 0, 0}, Vector3{0, 4, 0}, 0.5f), Vector3{std::sqrt(4.5f), std::sqrt(4.5f), 0},
               1e-4f);
    ExpectNear(Vector3::Slerp(Vector3{1, 0, 0}, Vector3{0, 1, 0}, 3), Vector3{0, 1, 0});
}

TEST_F(MathBindingsTest, MatrixIndexingAndProducts)
{
    Matrix4x4 m{};
    // Each element holds its own linear index, so a value read back tells where it was stored.
    for (int i = 0; i < 16; ++i)
        m.set_Item(i, static_cast<float>(i));
    EXPECT_EQ(m.get_ItemRowColumn(1, 2), m.m12);
    // Row 1 of column 2 is element 2 * 4 + 1.
    EXPECT_EQ(m.m12, 9);
    Vector4 row = m.GetRow(1);
    EXPECT_EQ(row.x, m.m10);
    EXPECT_EQ(row.w, m.m13);
    // Row 4 of column 0 is linear element 4, which is row 0 of column 1. Only the linear index is
    // tested, so (0, 4) below fails because it comes to 16.
    EXPECT_EQ(m.get_ItemRowColumn(4, 0), m.m01);  // row and column are not checked apart
    EXPECT_EQ(RaisedText([&] { m.get_Item(16); }), "System.IndexOutOfRangeException: Invalid matrix index!");
    EXPECT_EQ(RaisedText([&] { m.get_ItemRowColumn(0, 4); }), "System.IndexOutOfRangeException: Invalid matrix index!");
    // SetRow writes the elements before the bad one.
    EXPECT_EQ(RaisedText([&] {
                  // Row 13 of column 0 is element 13 and still in range; column 1 would be element
                  // 17 and raises. The first value has been stored by then.
                  m.SetRow(13, Vector4{-1, -2, -3, -4});
              }),
              "System.IndexOutOfRangeException: Invalid matrix index!");
    EXPECT_EQ(m.m13, -1);  // linear 13

    Matrix4x4 perspective = Matrix4x4::Perspective(90, 1, 1, 10);
    // With a 90 degree view and aspect 1, x and y keep their size, and m32 = -1 makes w the
    // negated z, here 2.
    Vector3 point{1, 1, -2};
    Vector3 divided = perspective.MultiplyPoint(point), undivided = perspective.MultiplyPoint3x4(point);
    // MultiplyPoint3x4 leaves the last row out, so no division by w takes place.
    EXPECT_FLOAT_EQ(undivided.x, 1);
    EXPECT_FLOAT_EQ(divided.x, 0.5f);  // w = 2
    EXPECT_FLOAT_EQ(perspective.m32, -1);
    EXPECT_FLOAT_EQ(perspective.m00, 1);

    Matrix4x4 trs = Matrix4x4::TRS(Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3{2, 2, 2});
    // Scale comes first, then rotation, then translation: (0, 0, 1) grows to (0, 0, 2), turns to
    // (2, 0, 0) and moves to (3, 2, 3).
    ExpectNear(trs.MultiplyPoint3x4(Vector3{0, 0, 1}), Vector3{3, 2, 3});
    // A vector is scaled and rotated but not moved.
    ExpectNear(trs.MultiplyVector(Vector3{0, 0, 1}), Vector3{2, 0, 0});
    Matrix4x4 product = trs * trs.get_inverse();
    EXPECT_TRUE(product.get_isIdentity());
    EXPECT_TRUE(product == Matrix4x4::get_identity());
    EXPECT_EQ(trs.get_transpose().m01, trs.m10);

    // A zero scale on y makes the determinant zero, so no inverse exists.
    Matrix4x4 singular = Matrix4x4::Scale(Vector3{1, 0, 1});
    // Starting from the identity shows that a failed Invert overwrites dest with zeros and does
    // not leave it alone.
    Matrix4x4 dest = Matrix4x4::get_identity();
    EXPECT_FALSE(Matrix4x4::Invert(singular, dest));
    EXPECT_TRUE(dest == Matrix4x4::get_zero());
    Matrix4x4 nan = Matrix4x4::get_identity();
    nan.m23 = NAN;
    EXPECT_FALSE(nan.get_isIdentity());

    Matrix4x4 ortho = Matrix4x4::Ortho(0, 4, 0, 2, -1, 1);
    // The right and top edges land on 1, and z = 0, midway between -1 and 1, lands on 0.
    ExpectNear(ortho.MultiplyPoint(Vector3{4, 2, 0}), Vector3{1, 1, 0});
    EXPECT_EQ(Transil::String::ToUtf8(Matrix4x4::get_identity().ToStringImpl()),
              "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n");
}

TEST_F(MathBindingsTest, BoxesRaysPlanesAndRectangles)
{
    Bounds box{};
    // The second argument is the full size, so this box reaches from -1 to 1 on each axis.
    box.Ctor(Vector3{0, 0, 0}, Vector3{2, 2, 2});
    EXPECT_TRUE(box.Contains(Vector3{1, 1, 1}));  // faces included
    EXPECT_FALSE(box.Contains(Vector3{1.01f, 0, 0}));
    // x is 2 outside and z is 1 outside: 4 + 1.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3{3, 0, -2}), 5);
    EXPECT_EQ(box.SqrDistance(Vector3{0.5f, 0, 0}), 0);
    ExpectNear(box.ClosestPoint(Vector3{5, 0.5f, -5}), Vector3{1, 0.5f, -1});

    Ray inside{}, outside{}, away{};
    inside.Ctor(Vector3{0, 0, 0}, Vector3{0, 0, 1});
    // The direction has length 3, yet the distance expected below is 4, from z = -5 to the face at
    // z = -1. So the ray keeps it normalised; unscaled it would give 4 / 3.
    outside.Ctor(Vector3{0, 0, -5}, Vector3{0, 0, 3});
    away.Ctor(Vector3{0, 0, -5}, Vector3{0, 0, -1});
    float distance = 0;
    EXPECT_TRUE(box.IntersectRayDistance(inside, distance));
    // From the center, the entry face lies one unit behind the origin.
    EXPECT_FLOAT_EQ(distance, -1);
    EXPECT_TRUE(box.IntersectRayDistance(outside, distance));
    EXPECT_FLOAT_EQ(distance, 4);
    // Both z faces are met at negative distances, -6 and -4, so the box is behind the ray.
    EXPECT_FALSE(box.IntersectRay(away));

    // Touching faces intersect; a negative size is kept as it is.
    Bounds touching{};
    // This box spans 1 to 3 on x and shares the face x = 1; moving its center to 2.01 opens a gap.
    touching.Ctor(Vector3{2, 0, 0}, Vector3{2, 2, 2});
    EXPECT_TRUE(box.Intersects(touching));
    touching.set_center(Vector3{2.01f, 0, 0});
    EXPECT_FALSE(box.Intersects(touching));
    Bounds negative{};
    negative.Ctor(Vector3{0, 0, 0}, Vector3{-2, 2, 2});
    EXPECT_EQ(negative.get_extents().x, -1);
    box.Expand(2);
    // Expand adds its amount to the full size, 2 + 2, and not to each side.
    EXPECT_EQ(box.get_size().y, 4);

    Plane plane{};
    plane.Ctor(Vector3{0, 2, 0}, Vector3{0, 1, 0});
    EXPECT_EQ(plane.get_normal().y, 1);
    // The stored distance is the negated dot product of the normal and the point, so a plane at y
    // = 2 facing up holds -2.
    EXPECT_EQ(plane.get_distance(), -2);
    Ray down{};
    down.Ctor(Vector3{0, 5, 0}, Vector3{0, -1, 0});
    float enter = -1;
    EXPECT_TRUE(plane.Raycast(down, enter));
    EXPECT_FLOAT_EQ(enter, 3);  // from y 5 down to the plane y = 2
    Ray along{};
    along.Ctor(Vector3{0, 5, 0}, Vector3{1, 0, 0});
    EXPECT_FALSE(plane.Raycast(along, enter));
    // A ray parallel to the plane sets enter to zero and does not leave the 3 from the cast before
    // it.
    EXPECT_EQ(enter, 0);

    Rect rect{0, 0, 10, 10};
    EXPECT_TRUE(rect.Contains(Vector2{0, 0}));
    // The minimum edges belong to the rectangle and the maximum edges do not, so x = 9.99 is
    // inside and x = 10 is outside.
    EXPECT_TRUE(rect.Contains(Vector2{9.99f, 5}));
    EXPECT_FALSE(rect.Contains(Vector2{10, 5}));
    // A negative size runs from 10 back to 0. It holds points only when the last argument allows
    // inverse rectangles, and then the starting corner (10, 10) counts as inside while the far
    // corner (0, 0) does not.
    Rect inverted{10, 10, -10, -10};
    EXPECT_FALSE(inverted.ContainsInverse(Vector3{5, 5, 0}, false));
    EXPECT_TRUE(inverted.ContainsInverse(Vector3{5, 5, 0}, true));
    EXPECT_TRUE(inverted.ContainsInverse(Vector3{10, 10, 0}, true));
    EXPECT_FALSE(inverted.ContainsInverse(Vector3{0, 0, 0}, true));
    // One representable step apart is already unequal, so the comparison has no tolerance.
    EXPECT_FALSE(Rect::op_Equality(rect, Rect{0, 0, std::nextafter(10.0f, 11.0f), 10}));
}

TEST_F(MathBindingsTest, NextPowerOfTwoAndTheNoiseMapping)
{
    struct Case {
        int32_t value, result;
    };
    // The cases cover zero, exact powers, the value just past a power and a negative input. For
    // 0x80000001, taking off one leaves the top bit, the fill gives all ones and the final add
    // wraps to 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 8}, Case{1024, 1024}, Case{1025, 2048},
                   Case{static_cast<int32_t>(0x80000001u), 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.result);
    }
    // Integer coordinates: noise 0, mapped to 0.69 / 1.483; mirrored in both signs.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.69f / 1.483f);
    EXPECT_EQ(Mathf::PerlinNoise(3.7f, -2.2f), Mathf::PerlinNoise(3.7f, 2.2f));
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.7f, 2.2f), (PerlinNoise2D(3.7f, 2.2f) + 0.69f) / 1.483f);
}

TEST_F(MathBindingsTest, TheValueTypesMathRunsOnAnyAttachedThread)
{
    Quaternion rotation{};
    std::string raised;
    // The thread is attached for the whole call, and an exception is turned into text there so
    // that the main thread can check it.
    std::thread other([&] {
        Transil::ThreadScope attached;
        raised = RaisedText([&] { rotation = Quaternion::Euler(0, 90, 0); });
    });
    // raised and rotation are written by the other thread without a lock, so they may be read only
    // after the join.
    other.join();
    EXPECT_EQ(raised, "");
    ExpectNear(rotation, Quaternion::Euler(0, 90, 0));
}

TEST_F(MathBindingsTest, TransformEulerAnglesDirectionsAndRotate)
{
    Transform* parent = WrapTransform(MakeObject("Parent"));
    Transform* child = WrapTransform(MakeObject("Child"));
    child->SetParent(parent, false);

    parent->set_eulerAngles(Vector3{0, 90, 0});
    ExpectNear(parent->get_eulerAngles(), Vector3{0, 90, 0}, 1e-3f);
    ExpectNear(parent->get_forward(), Vector3{1, 0, 0});
    // The same quarter turn about y that takes +z to +x takes +x to -z.
    ExpectNear(parent->get_right(), Vector3{0, 0, -1});
    ExpectNear(parent->get_up(), Vector3{0, 1, 0});

    // Self post-multiplies the local rotation, World pre-multiplies the world rotation.
    child->set_localRotation(Quaternion::get_identity());
    child->Rotate(Vector3{90, 0, 0});
    ExpectNear(child->get_localRotation(), Quaternion::Euler(90, 0, 0));
    // Read before the world-space turn, because the expected result multiplies that turn in front
    // of this rotation.
    Quaternion before = child->get_rotation();
    child->Rotate(0, 0, 90, Space::World);
    ExpectNear(child->get_rotation(), Quaternion::Euler(0, 0, 90) * before);
    child->Translate(0, 0, 1, Space::World);
    // The move follows the world z axis although both parent and child are rotated by now.
    ExpectNear(child->get_position(), Vector3{0, 0, 1});
}

}  // namespace VexilEngine
