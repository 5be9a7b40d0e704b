// The argument tables (Hash, CleanArgs, the enumeration arguments) and the easing curves against their float32
// values.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Platform/Transil/Exception.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace HashTweenTablesTestsFile {

using namespace Packages;
using namespace VexilEngine;
using Transil::String;
using TweenTest::TweenEngineTest;

namespace {

// These helpers box their argument, since HashOf takes keys and values as objects. The parameter
// type fixes the boxed class: F(3.0f) holds a float and I(3) an int32, and the tests below depend
// on that difference.
Transil::Object* F(float value) { return Transil::BoxValue(value); }
Transil::Object* I(int32_t value) { return Transil::BoxValue(value); }
Transil::Object* D(double value) { return Transil::BoxValue(value); }
String* S(const char* text) { return String::New(text); }

// Adds no state of its own. The derived name gives these tests their own suite on top of the
// TweenEngineTest set-up; the curve tests further down are plain TESTs because they call only
// static functions.
class HashTweenTables : public TweenEngineTest {};

}  // namespace

TEST_F(HashTweenTables, HashPairsItsArgumentsAndRefusesAnOddCount)
{
    Transil::Hashtable* table = HashTween::HashOf(S("time"), F(2.0f), S("delay"), F(1.0f));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 2);
    EXPECT_EQ(Transil::UnboxValue<float>(table->get_Item(S("time"))), 2.0f);

    // The capture starts after the valid call, so the count covers only the three-argument call,
    // whose last key has no value.
    LogCapture capture;
    EXPECT_EQ(HashTween::HashOf(S("time"), F(2.0f), S("delay")), nullptr);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Tween Error: Hash requires an even number of arguments!"),
              1);
    // A key given twice is the table's duplicate-key error.
    EXPECT_THROW(HashTween::HashOf(S("time"), F(1.0f), S("time"), F(2.0f)), Transil::ScriptException);
}

TEST_F(HashTweenTables, CleanArgsLowersKeysTurnsNumbersIntoFloatsAndRefusesKeysThatDifferInCase)
{
    // One entry of each sort: a boxed int 3 becomes 3.0f, a boxed double 0.5 becomes 0.5f, and a
    // string value passes through as it is.
    Transil::Hashtable* given = HashTween::HashOf(S("Time"), I(3), S("DELAY"), D(0.5), S("name"), S("Walk"));
    Transil::Hashtable* cleaned = HashTween::CleanArgs(given);
    EXPECT_EQ(cleaned->Count(), 3);
    Transil::Object* time = cleaned->get_Item(S("time"));
    ASSERT_NE(time, nullptr);
    // The class is checked apart from the value because unboxing is exact: reading a float out of
    // a boxed int raises InvalidCastException.
    EXPECT_EQ(time->m_Class, Transil::ClassOf<float>());
    EXPECT_EQ(Transil::UnboxValue<float>(time), 3.0f);
    EXPECT_EQ(Transil::UnboxValue<float>(cleaned->get_Item(S("delay"))), 0.5f);
    EXPECT_EQ(Transil::ObjectToString(cleaned->get_Item(S("name")))->ToUtf8(), "Walk");
    // The given table is converted in place and keeps its keys.
    EXPECT_EQ(given->get_Item(S("Time"))->m_Class, Transil::ClassOf<float>());
    // Keys are case-sensitive and get_Item gives null for an absent one, so this shows that no
    // lower-case key was added to the caller's table.
    EXPECT_EQ(given->get_Item(S("time")), nullptr);

    // "Time" beside "time": the duplicate-key error, and nothing is launched.
    GameObject* mover = MakeObject("Mover");
    // HashOf accepts this pair as two distinct keys; they collide only once MoveTo lowers them.
    EXPECT_THROW(HashTween::MoveTo(mover, HashTween::HashOf(S("Time"), F(1.0f), S("time"), F(2.0f))),
                 Transil::ScriptException);
    EXPECT_EQ(HashTween::Count(), 0);
    EXPECT_EQ(HashTween::Count(mover), 0);
}

TEST_F(HashTweenTables, EnumerationArgumentsAreTakenByValueOrByNameInAnyCaseElseWarnedAboutAndDefaulted)
{
    GameObject* mover = MakeObject("Mover");
    struct Case {
        Transil::Object* easetype;
        Transil::Object* looptype;
        EaseType ease;
        LoopType loop;
        int warnings;
    };
    // A boxed member of the right enumeration and a name in any case are accepted. An unknown name
    // falls back to the default with one warning, and so does a boxed number, even an int. The
    // last two rows get both arguments wrong, hence 2.
    const Case cases[] = {
        {Transil::BoxValue(EaseType::linear), Transil::BoxValue(LoopType::loop), EaseType::linear, LoopType::loop, 0},
        {S("EASEINQUAD"), S("PINGPONG"), EaseType::easeInQuad, LoopType::pingPong, 0},
        {S("sideways"), S("twice"), EaseType::easeOutExpo, LoopType::none, 2},
        {F(3.0f), I(1), EaseType::easeOutExpo, LoopType::none, 2},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        HashTween::MoveBy(mover, HashTween::HashOf(S("amount"), Transil::BoxValue(Vector3{1, 0, 0}), S("easetype"),
                                                   c.easetype, S("looptype"), c.looptype));
        std::string log = capture.Stop();
        Transil::Array<HashTween*>* tweens = mover->GetComponents<HashTween>();
        // More than one component is allowed for here, and the last is read as the one this pass
        // launched.
        ASSERT_GE(tweens->Length(), 1);
        HashTween* tween = tweens->Get(tweens->Length() - 1);
        EXPECT_EQ(tween->easeType, c.ease);
        EXPECT_EQ(tween->loopType, c.loop);
        EXPECT_EQ(
            LogCapture::CountOccurrences(log, "HashTween: Unsupported easeType supplied! Default will be used.") +
                LogCapture::CountOccurrences(log, "HashTween: Unsupported loopType supplied! Default will be used."),
            c.warnings);
        // Ends this case's tween so that it does not run on beside the next one on the same
        // object.
        HashTween::Stop(mover);
    }
}

TEST(HashTweenEasing, TheCurvesGiveTheirFloat32Values)
{
    struct Case {
        EasingFunction curve;
        float start, end, value, expected;
        float tolerance;
    };
    // The end is an absolute value, not a change: easeInQuad from 2 to 4 at 0.5 gives 2 + 2 * 0.25
    // = 2.5. The exponential curves miss their ends by 2^-10, which is 0.0009765625, and linear
    // clamps its value to 0..1.
    const Case cases[] = {
        {&Easing::easeInExpo, 0, 1, 0, 0.0009765625f, 0},
        {&Easing::easeOutExpo, 0, 1, 1, 0.9990234375f, 0},
        {&Easing::linear, 0, 10, 1.5f, 10.0f, 0},
        {&Easing::linear, 0, 10, -1, 0.0f, 0},
        {&Easing::easeInQuad, 2, 4, 0.5f, 2.5f, 0},
        {&Easing::easeOutQuad, 0, 1, 0.5f, 0.75f, 0},
        {&Easing::easeInOutCubic, 0, 1, 0.5f, 0.5f, 0},
        {&Easing::easeInElastic, 3, 5, 0, 3.0f, 0},
        {&Easing::easeInElastic, 3, 5, 1, 5.0f, 0},
        {&Easing::easeOutElastic, 3, 5, 0, 3.0f, 0},
        {&Easing::easeOutElastic, 3, 5, 1, 5.0f, 0},
        {&Easing::easeOutBounce, 0, 1, 1, 1.0f, 1e-6f},
        {&Easing::easeOutSuperBack, 0, 1, 0.35f, 8.22f, 0.05f},
        {&Easing::easeOutBack, 0, 1, 0.58f, 1.10f, 0.01f},
        {&Easing::spring, 0, 1, 2, 1.0f, 1e-6f},
    };
    for (const Case& c : cases) {
        // A tolerance of 0 asks for exact float equality.
        if (c.tolerance == 0)
            EXPECT_EQ(c.curve(c.start, c.end, c.value), c.expected) << c.value;
        else
            EXPECT_NEAR(c.curve(c.start, c.end, c.value), c.expected, c.tolerance) << c.value;
    }
    // The figures fit amplitude * 2^(-10 * value) * sin(2π * value / 0.3). At 0.075 the sine is 1,
    // leaving 2^-0.75 = 0.5946; at 0.15 it crosses zero.
    EXPECT_EQ(Easing::punch(1, 0), 0.0f);
    EXPECT_EQ(Easing::punch(1, 1), 0.0f);
    EXPECT_NEAR(Easing::punch(1, 0.075f), 0.5946f, 1e-4f);
    EXPECT_NEAR(Easing::punch(1, 0.15f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::punch(2, 0.05f), 1.2247f, 1e-4f);
    // clerp takes the shorter way round the circle and does not wrap its result: 350 to 10 is +20,
    // so it ends at 370, and 10 to 350 ends at -10. A gap of exactly 180 is taken directly.
    EXPECT_EQ(Easing::clerp(350, 10, 1), 370.0f);
    EXPECT_EQ(Easing::clerp(10, 350, 1), -10.0f);
    EXPECT_EQ(Easing::clerp(0, 180, 1), 180.0f);
    EXPECT_EQ(Easing::clerp(180, 0, 1), 0.0f);
    EXPECT_EQ(Easing::clerp(350, 10, 0.5f), 360.0f);
    // Every member but punch has its curve, and the curves meet their ends.
    for (int32_t type = 0; type <= 32; ++type) {
        EasingFunction curve = Easing::ForType(EaseType(type));
        ASSERT_NE(curve, nullptr) << type;
        // The tolerance leaves room for easeInExpo, which starts at 2 + 4 / 1024, about 2.0039.
        EXPECT_NEAR(curve(2, 6, 0), 2.0f, 0.01f) << type;
    }
    // ForType gives null for punch and for a number outside the enumeration, so its result needs a
    // check before it is called.
    EXPECT_EQ(Easing::ForType(EaseType::punch), nullptr);
    EXPECT_EQ(Easing::ForType(EaseType(40)), nullptr);
}

// The three-component ease gives each component the very float (bit for bit, NaN included) its curve gives
// alone, for every curve and for values on both sides of the halves and the ends.
TEST(HashTweenEasing, TheVectorEaseGivesEachComponentTheCurvesOwnFloat)
{
    // The axes differ in sign, direction and size. Near 10000 neighbouring floats are about 0.001
    // apart, so a change in the order of arithmetic can show up in z.
    const Vector3 start{-3.7f, 0.1f, 1.0e4f};
    const Vector3 end{12.25f, -0.3f, 1.0e4f + 7.0f};
    const float values[] = {-0.25f, 0.0f, 0.1f, 0.37f, 0.4999999f, 0.5f, 0.5000001f, 0.83f, 1.0f, 1.3f};
    for (int32_t type = 0; type <= 32; ++type) {
        EasingFunction curve = Easing::ForType(EaseType(type));
        ASSERT_NE(curve, nullptr) << type;
        for (float value : values) {
            const Vector3 eased = Easing::EaseVector3(curve, start, end, value);
            const float got[] = {eased.x, eased.y, eased.z};
            const float want[] = {curve(start.x, end.x, value), curve(start.y, end.y, value),
                                  curve(start.z, end.z, value)};
            // Comparing the bits as integers lets identical NaNs match and tells 0.0 from -0.0,
            // neither of which a float comparison does.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(std::bit_cast<uint32_t>(got[axis]), std::bit_cast<uint32_t>(want[axis]))
                    << "type " << type << ", value " << value << ", axis " << axis;
        }
    }
}

}  // namespace HashTweenTablesTestsFile
