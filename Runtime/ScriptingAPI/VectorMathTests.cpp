// The script vectors, colours and shapes computed in the script layer: normalisation thresholds, approximate ==
// against exact Equals, hashes and text, the indexers' refusals, Mathf's rounding, clamping and angle rules.
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/TestSupport/RaisedText.h"
#include "Runtime/ScriptingAPI/TestSupport/ScriptClassesTest.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace VexilEngine {
namespace {

using TestSupport::RaisedText;

using ScriptMathTest = TestSupport::ScriptClassesTest;

// Goes through UTF-8 so that the expectations compare characters with a literal; comparing the
// Transil::String pointers would only compare identity.
std::string Text(Transil::String* text) { return Transil::String::ToUtf8(text); }

// Boxes a copy of the value under its own script class, as EqualsImpl takes an object. V is
// deduced from the argument and must have a StaticClass.
template <class V>
Transil::Object* Boxed(V value)
{
    return Transil::Box(V::StaticClass(), &value);
}

constexpr float kNaN = NAN;

}  // namespace

// The inputs lie on both sides of the 1e-5 magnitude limit: 1e-6 collapses to zero, 2e-5 becomes a
// full unit vector. A NaN magnitude fails the > test and so takes the zero branch too.
TEST_F(ScriptMathTest, NormalisingBelowTheThresholdGivesZero)
{
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case kCases[] = {
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
        {{kNaN, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in.x);
        // Normalize overwrites the object it is called on, so it gets a copy and c.in stays intact
        // for the static form.
        Vector3 value = c.in;
        value.Normalize();
        for (Vector3 result : {Vector3::NormalizeValue(c.in), value}) {
            EXPECT_FLOAT_EQ(result.x, c.out.x);
            EXPECT_FLOAT_EQ(result.y, c.out.y);
            EXPECT_FLOAT_EQ(result.z, c.out.z);
        }
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_FLOAT_EQ((Vector2{1e-6f, 0}.get_normalized().x), 0);
    EXPECT_FLOAT_EQ((Vector2{0, 2}.get_normalized().y), 1);
}

// The operators compare squared lengths: 9e-6 squared is about 8.1e-11, below the limit, while
// 1.1e-5 squared is about 1.2e-10, above it. Both differences survive the addition to 1, where
// floats are about 1.2e-7 apart, so exact Equals refuses both.
TEST_F(ScriptMathTest, ApproximateEqualityAgainstExactEquals)
{
    Vector3 a{1, 2, 3};
    struct Case {
        float difference;
        bool approximatelyEqual;
    };
    for (Case c : {Case{9e-6f, true}, Case{1.1e-5f, false}}) {
        SCOPED_TRACE(c.difference);
        Vector3 b{1 + c.difference, 2, 3};
        EXPECT_EQ(a == b, c.approximatelyEqual);
        EXPECT_EQ(a != b, !c.approximatelyEqual);
        EXPECT_FALSE(a.EqualsImpl(Boxed(b)));
    }
    // A NaN makes both operators false; Equals holds NaN equal to NaN.
    Vector3 nan{kNaN, 0, 0};
    // The squared length is NaN, and both < and >= are false for it. Writing != as the negation of
    // == would change the second result.
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan != nan);
    EXPECT_TRUE(nan.EqualsImpl(Boxed(nan)));
    // Only a boxed value of the same type is equal.
    EXPECT_FALSE(a.EqualsImpl(nullptr));
    EXPECT_FALSE(a.EqualsImpl(Boxed(Vector4{1, 2, 3, 0})));
    EXPECT_TRUE((Vector2{0, 0} == Vector2{9e-6f, 0}));
    EXPECT_FALSE((Vector4{0, 0, 0, 0} == Vector4{0, 0, 0, 1.1e-5f}));
    // Near 0.5 floats are about 6e-8 apart, so the 5e-6 is kept: close enough for the operator,
    // different for Equals.
    Color c1{0.5f, 0.5f, 0.5f, 1}, c2{0.5f + 5e-6f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(Color::op_Equality(c1, c2));
    EXPECT_FALSE(Color::op_Inequality(c1, c2));
    EXPECT_FALSE(c1.EqualsImpl(Boxed(c2)));
}

TEST_F(ScriptMathTest, HashesMixTheFloatBitsWithShifts)
{
    auto h = [](float f) { return FloatHash(f); };
    EXPECT_EQ(h(1.0f), 0x3F800000);
    // -2 has the bits 0xC0000000; shifted left by 2, both set bits leave the word and the expected
    // hash is 0x3F800000. The shift is done on uint32_t because left-shifting a negative int32_t
    // was undefined before C++20.
    EXPECT_EQ((Vector2{1, -2}.GetHashCodeImpl()), h(1) ^ static_cast<int32_t>(static_cast<uint32_t>(h(-2)) << 2));
    // The right shifts keep the sign of a negative component's bits.
    EXPECT_EQ((Vector3{0, 0, -1}.GetHashCodeImpl()), h(-1) >> 2);
    // -1 is 0xBF800000. An arithmetic shift by 2 gives 0xEFE00000, still negative; a logical one
    // would give 0x2FE00000.
    EXPECT_LT((Vector3{0, 0, -1}.GetHashCodeImpl()), 0);
    EXPECT_EQ((Vector4{0, 0, 0, -1}.GetHashCodeImpl()), h(-1) >> 1);
    EXPECT_EQ((Color{0, 0, 0, -1}.GetHashCodeImpl()), (Vector4{0, 0, 0, -1}.GetHashCodeImpl()));
}

TEST_F(ScriptMathTest, TextUsesFixedDecimals)
{
    // -2.25 is exact in binary, so this is a true tie: it goes away from zero to -2.3, where
    // rounding to even would give -2.2.
    EXPECT_EQ(Text(Vector2{1, -2.25f}.ToStringImpl()), "(1.0, -2.3)");
    EXPECT_EQ(Text(Vector3{0.04f, 1, 2}.ToStringImpl()), "(0.0, 1.0, 2.0)");
    EXPECT_EQ(Text(Vector3{0.125f, 1, 2}.ToStringFormat(Transil::String::New("F3"))), "(0.125, 1.000, 2.000)");
    EXPECT_EQ(Text(Vector4{1, 2, 3, 4}.ToStringImpl()), "(1.0, 2.0, 3.0, 4.0)");
    EXPECT_EQ(Text(Color{1, 0.5f, 0, 1}.ToStringImpl()), "RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ(Text(Color32{255, 0, 127, 1}.ToStringImpl()), "RGBA(255, 0, 127, 1)");
    EXPECT_EQ(Text(Rect{1, 2, 3.125f, 4}.ToStringImpl()), "(x:1.00, y:2.00, width:3.13, height:4.00)");
}

TEST_F(ScriptMathTest, IndexersRefuseOutOfRangeAndWriteNothing)
{
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v.get_Item(2), 3);
    v.set_Item(1, 5);
    EXPECT_EQ(v.y, 5);
    EXPECT_EQ(RaisedText([&] { v.get_Item(3); }), "System.IndexOutOfRangeException: Invalid Vector3 index!");
    // The checks of x and z after this call show that the refused write did not land in a
    // neighbouring component.
    EXPECT_EQ(RaisedText([&] { v.set_Item(-1, 9); }), "System.IndexOutOfRangeException: Invalid Vector3 index!");
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
    Vector2 v2{};
    Vector4 v4{};
    EXPECT_EQ(RaisedText([&] { v2.get_Item(2); }), "System.IndexOutOfRangeException: Invalid Vector2 index!");
    EXPECT_EQ(RaisedText([&] { v4.set_Item(4, 1); }), "System.IndexOutOfRangeException: Invalid Vector4 index!");
    // Index 3 is w here, though the same index is refused for Vector3; the empty text stands for
    // nothing raised.
    EXPECT_EQ(RaisedText([&] { v4.get_Item(3); }), "");
}

TEST_F(ScriptMathTest, VectorOperationsFollowTheirFormulas)
{
    // Angle: a vector with itself is 0 even when the dot product rounds above 1; against zero it is 90.
    Vector3 odd{0.3f, 0.7f, 0.9f};
    EXPECT_EQ(Vector3::Angle(odd, odd), 0);
    EXPECT_FLOAT_EQ(Vector3::Angle(odd, Vector3::get_zero()), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::get_right(), Vector3::get_up()), 90);

    // MoveTowards: past the target gives exactly the target; a negative step moves away.
    Vector3 target{1.1f, 2.3f, -0.7f};
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ: the result must be the target to the last bit, with
    // no rounding left from a computed step.
    Vector3 reached = Vector3::MoveTowards(Vector3::get_zero(), target, 100);
    EXPECT_EQ(reached.x, target.x);
    EXPECT_EQ(reached.z, target.z);
    EXPECT_FLOAT_EQ(Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{1, 0, 0}, -2).x, -2);

    Vector3 cross = Vector3::Cross(Vector3::get_right(), Vector3::get_up());
    EXPECT_EQ(cross.z, 1);
    Vector3 reflected = Vector3::Reflect(Vector3{1, -1, 0}, Vector3::get_up());
    EXPECT_EQ(reflected.x, 1);
    EXPECT_EQ(reflected.y, 1);
    // The length is 5, so a limit of 1 scales z from 4 to 0.8, while the limit of 6 on the next
    // line leaves the vector as it is.
    EXPECT_FLOAT_EQ(Vector3::ClampMagnitude(Vector3{0, 3, 4}, 1).z, 0.8f);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 3, 4}, 6).y, 3);
    EXPECT_EQ(Vector3::Lerp(Vector3{0, 0, 0}, Vector3{2, 2, 2}, 5).x, 2);  // t clamped
    EXPECT_EQ(Vector3::Min(Vector3{kNaN, 1, 2}, Vector3{0, 0, 3}).x, 0);   // NaN is not less: rhs
    EXPECT_EQ(Vector3::Distance(Vector3{0, 0, 0}, Vector3{0, 3, 4}), 5);

    Vector4 fromXY = Vector4::op_ImplicitFromVector2(Vector2{1, 2});
    EXPECT_EQ(fromXY.z, 0);
    EXPECT_EQ(fromXY.w, 0);
    EXPECT_EQ(Vector4::op_ImplicitFromVector3(Vector3{1, 2, 3}).w, 0);
    EXPECT_EQ(Vector2::op_ImplicitToVector3(Vector2{1, 2}).z, 0);
}

TEST_F(ScriptMathTest, MathfRoundingAndSigns)
{
    // The floor and ceil columns also serve, cast to int32, as the expected FloorToInt and
    // CeilToInt.
    struct Case {
        float value;
        float round, floor, ceil;
        int32_t roundToInt;
    };
    const Case kCases[] = {
        {2.5f, 3, 2, 3, 3},
        {-2.5f, -3, -3, -2, -3},
        {0.5f, 1, 0, 1, 1},
        {-0.4f, -0.0f, -1, -0.0f, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        // EXPECT_EQ uses ==, which holds -0.0f equal to 0.0f, so the sign of a zero result does
        // not matter here.
        EXPECT_EQ(Mathf::Round(c.value), c.round);
        EXPECT_EQ(Mathf::Floor(c.value), c.floor);
        EXPECT_EQ(Mathf::Ceil(c.value), c.ceil);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.roundToInt);
        EXPECT_EQ(Mathf::FloorToInt(c.value), static_cast<int32_t>(c.floor));
        EXPECT_EQ(Mathf::CeilToInt(c.value), static_cast<int32_t>(c.ceil));
    }
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    // 1e20 does not fit in int32, and a plain cast of it would be undefined behaviour; the
    // conversion has to saturate first.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(kNaN), -1);
    EXPECT_EQ(Mathf::AbsInt(INT_MIN), INT_MIN);
    // NaN is unequal to itself, so the result needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Mathf::Clamp(kNaN, 0, 1)));
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    EXPECT_EQ(Mathf::ClampInt(7, 0, 5), 5);
}

TEST_F(ScriptMathTest, MathfComparisonsAndAngles)
{
    EXPECT_TRUE(Mathf::Approximately(0, 1e-45f));
    // The tolerance grows with the operands: a gap of about 0.001 passes at 1000, while the far
    // smaller 0.00001 on the next line fails at 1.
    EXPECT_TRUE(Mathf::Approximately(1000, 1000.001f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.00001f));
    EXPECT_EQ(Mathf::Epsilon, 1.40129846e-45f);

    struct Case {
        float from, to, value, result;
    };
    // Equal ends give 0 instead of a division by zero. Reversed ends work: (2.5 - 10) / (0 - 10)
    // is 0.75. Values outside the range clamp to 0 or 1.
    for (Case c :
         {Case{5, 5, 3, 0}, Case{5, 5, 7, 0}, Case{10, 0, 2.5f, 0.75f}, Case{0, 10, 12, 1}, Case{0, 10, -1, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.from, c.to, c.value), c.result);
    }
    EXPECT_EQ(Mathf::DeltaAngle(0, 540), 180);
    // The range is open at -180, so a half turn comes out as +180 from either side.
    EXPECT_EQ(Mathf::DeltaAngle(0, -180), 180);
    // The short way from 350 to 10 is +20, and half of it gives 360; the result is not wrapped
    // back to 0.
    EXPECT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2);

    auto* empty = Transil::Array<float>::New(0);
    auto* values = Transil::Array<float>::New(4);
    values->Set(0, 3);
    values->Set(1, kNaN);
    // The NaN sits between 3 and 1, so the minimum has to pass over it and still find the 1 behind
    // it.
    values->Set(2, 1);
    values->Set(3, 2);
    EXPECT_EQ(Mathf::MinOf(empty), 0);
    EXPECT_EQ(Mathf::MinOf(values), 1);
    EXPECT_EQ(RaisedText([] { Mathf::MinOf(nullptr); }), "System.NullReferenceException: ");
}

TEST_F(ScriptMathTest, SmoothDampSettlesOnTheTargetWithoutOvershoot)
{
    // SmoothDamp updates this through the reference, so each scenario below sets it again before
    // its call.
    float velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, INFINITY, 0.02f), 5);
    EXPECT_EQ(velocity, 0);
    // A step long enough to pass the target stops on it, velocity zero.
    velocity = 100;
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.1f, INFINITY, 1.0f), 1);
    EXPECT_EQ(velocity, 0);
    // A short step moves part of the way and keeps moving towards it.
    velocity = 0;
    float next = Mathf::SmoothDamp(0, 10, velocity, 1.0f, INFINITY, 0.1f);
    EXPECT_GT(next, 0);
    EXPECT_LT(next, 10);
    EXPECT_GT(velocity, 0);
    // The maximum speed limits the change taken into account.
    velocity = 0;
    // Only maxSpeed differs from the call that gave next, so a smaller result can come only from
    // the limit.
    float limited = Mathf::SmoothDamp(0, 10, velocity, 1.0f, 1.0f, 0.1f);
    EXPECT_LT(limited, next);
    // Angles go the short way round: from 350 towards 10 increases.
    velocity = 0;
    EXPECT_GT(Mathf::SmoothDampAngle(350, 10, velocity, 1.0f, INFINITY, 0.1f), 350);
}

TEST_F(ScriptMathTest, ColoursConvertByTruncation)
{
    // 1.2 and -0.1 are clamped to 1 and 0 before scaling; 0.5 * 255 is 127.5, which truncates to
    // 127.
    Color32 packed = Color32::op_ImplicitFromColor(Color{1.2f, -0.1f, 0.5f, 1});
    EXPECT_EQ(packed.r, 255);
    EXPECT_EQ(packed.g, 0);
    EXPECT_EQ(packed.b, 127);
    EXPECT_EQ(packed.a, 255);
    // 0.999 * 255 is about 254.7, where rounding would give 255. The NaN channel becomes 0.
    EXPECT_EQ(Color32::op_ImplicitFromColor(Color{0.999f, kNaN, 0, 0}).r, 254);
    EXPECT_EQ(Color32::op_ImplicitFromColor(Color{0.999f, kNaN, 0, 0}).g, 0);
    EXPECT_EQ(Color32::op_ImplicitToColor(packed).r, 1.0f);

    Color32 black{0, 0, 0, 0}, white{255, 255, 255, 255};
    EXPECT_EQ(Color32::Lerp(black, white, 0.5f).g, 127);
    EXPECT_EQ(Color32::Lerp(black, white, 2).a, 255);
    // Truncation gives 127 in this direction as well, since the midpoint is 127.5 both ways.
    EXPECT_EQ(Color32::Lerp(white, black, 0.5f).r, 127);

    Color opaque{};
    opaque.CtorOpaque(1, 1, 1);
    EXPECT_EQ(opaque.a, 1);
    // The scalar multiplies alpha along with the colour channels.
    EXPECT_EQ(Color::op_MultiplyScalar(opaque, 0.5f).a, 0.5f);
    EXPECT_EQ(Color::get_yellow().g, 235.0f / 255.0f);
    EXPECT_EQ(Color::get_yellow().b, 4.0f / 255.0f);
    // A NaN t is not caught by the clamp and carries through to the channels.
    EXPECT_TRUE(std::isnan(Color::Lerp(Color::get_clear(), opaque, kNaN).r));
}

}  // namespace VexilEngine
