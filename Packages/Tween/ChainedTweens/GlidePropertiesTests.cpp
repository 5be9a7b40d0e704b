// Tween properties: named values reached by name (and the line for a missing one), relative and from modes,
// integer rounding, duplicates by name and by kind, rotation's shorter way, clones, material colours, and a new
// end value for a running tween.
#include "Packages/Tween/ChainedTweens/GlideShortcuts.h"
#include "Packages/Tween/ChainedTweens/GlideSpline.h"
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;
using GlideTest::GlideProbe;
using Transil::String;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace {

class GlideProperties : public GlideTest::GlideEngineTest {
protected:
    static GlideTweenConfig* Config() { return Transil::New<GlideTweenConfig>(); }
    static String* S(const char* text) { return String::New(text); }
    // A tween not in the manager's list, driven by the test.
    static GlideTween* Loose(Transil::Object* target, float duration, GlideTweenConfig* config)
    {
        // The cast gives the null a handler pointer type, where a bare nullptr would reach New as
        // std::nullptr_t.
        return Transil::New<GlideTween>(target, duration, config, static_cast<GlideTweenHandler*>(nullptr));
    }
};

}  // namespace

// Level stands at 10 and the property's value is 5. Forward and relative ends on 10 + 5 = 15. In
// from mode the named float starts on 5 whether or not the relative flag is set, not on 15, and
// returns to 10. The position property treats the same pair of flags differently; its own test
// below shows it.
TEST_F(GlideProperties, RelativeAndFromModesOfANamedFloat)
{
    struct Case {
        bool relative;
        bool from;
        float start;
        float end;
    } cases[] = {{true, false, 10.0f, 15.0f},
                 {true, true, 5.0f, 10.0f},
                 {false, false, 10.0f, 5.0f},
                 {false, true, 5.0f, 10.0f}};
    for (const Case& c : cases) {
        auto* probe = Transil::New<GlideProbe>();
        probe->m_Level = 10.0f;
        GlideTweenConfig* config = Config()->floatProp(S("level"), 5.0f, c.relative);
        if (c.from)
            config->setIsFrom();
        GlideTween* tween = Loose(probe, 1.0f, config);
        // A step of no length prepares the tween and writes the start value, so the from cases
        // jump to 5 here.
        tween->update(0.0f);
        EXPECT_EQ(probe->m_Level, c.start) << c.relative << c.from;
        tween->update(1.0f);
        EXPECT_EQ(probe->m_Level, c.end) << c.relative << c.from;
    }
}

// Every value type of the named properties: the start and end a tween writes to the named value, forward and
// in from mode (from the end back to the value as it stood); one component of a vector leaves the others as
// they are at each tick.
TEST_F(GlideProperties, EveryNamedValueTypeStartsAndEndsWhereItsModeSays)
{
    using VexilEngine::Color;
    using VexilEngine::Vector2;
    // Each case lists the end of all three probe values, not just the one it tweens, so a property
    // that writes to the wrong member fails as well.
    struct Case {
        const char* name;
        GlideTweenConfig* (*add)(GlideTweenConfig*);
        Vector2 sizeAtEnd;
        Vector3 offsetAtEnd;
        Color tintAtEnd;
    };
    const Vector2 size0{1, 2};
    const Vector3 offset0{3, 4, 5};
    const Color tint0{0.5f, 0.25f, 0.125f, 1.0f};
    const Case cases[] = {
        {"vector2",
         [](GlideTweenConfig* c) {
             return c->vector2Prop(S("size"), Vector2{7, 8}, false);
         },
         {7, 8},
         offset0,
         tint0},
        {"vector3",
         [](GlideTweenConfig* c) {
             return c->vector3Prop(S("offset"), Vector3{7, 8, 9}, false);
         },
         size0,
         {7, 8, 9},
         tint0},
        {"color",
         [](GlideTweenConfig* c) {
             return c->colorProp(S("tint"), Color{1, 0, 0, 0}, false);
         },
         size0,
         offset0,
         {1, 0, 0, 0}},
        {"x", [](GlideTweenConfig* c) { return c->vector3XProp(S("offset"), 9.0f, false); }, size0, {9, 4, 5}, tint0},
        {"y", [](GlideTweenConfig* c) { return c->vector3YProp(S("offset"), 9.0f, false); }, size0, {3, 9, 5}, tint0},
        {"z", [](GlideTweenConfig* c) { return c->vector3ZProp(S("offset"), 9.0f, false); }, size0, {3, 4, 9}, tint0},
    };
    for (const Case& c : cases) {
        // Both modes run for each case, and the same table serves both: from mode swaps the roles
        // of the initial and the end values.
        for (bool from : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (from ? " from" : ""));
            auto* probe = Transil::New<GlideProbe>();
            probe->m_Size = size0;
            probe->m_Offset = offset0;
            probe->m_Tint = tint0;
            // The add function runs anew on every pass, so the forward and the from run never
            // share a property object or a config.
            GlideTweenConfig* config = c.add(Config());
            if (from)
                config->setIsFrom();
            GlideTween* tween = Loose(probe, 1.0f, config);
            // A refused property would leave the tween empty and the later failures hard to read,
            // so the test stops here instead.
            ASSERT_EQ(tween->allTweenProperties()->get_Count(), 1);
            tween->update(0.0f);
            // In from mode the first write is already the case's end value; size, offset and tint
            // that the case does not tween are equal in both tables and so stay put.
            const Vector2 sizeAtStart = from ? c.sizeAtEnd : size0;
            const Vector3 offsetAtStart = from ? c.offsetAtEnd : offset0;
            const Color tintAtStart = from ? c.tintAtEnd : tint0;
            EXPECT_EQ(probe->m_Size, sizeAtStart);
            EXPECT_EQ(probe->m_Offset, offsetAtStart);
            EXPECT_TRUE(Color::op_Equality(probe->m_Tint, tintAtStart));
            if (std::string(c.name) == "y") {
                // Another hand moves x while the tween runs: the component tween keeps it.
                probe->m_Offset.x = -1.0f;
            }
            tween->update(1.0f);
            // After the full second a from tween is back at the values the probe was given, a
            // forward one at the case's end.
            const Vector3 offsetExpected = from ? offset0 : c.offsetAtEnd;
            EXPECT_EQ(probe->m_Size, from ? size0 : c.sizeAtEnd);
            // In the y case x must still be -1 in both modes. Had the tween stored the whole
            // vector at preparation, this tick would put x back to 3.
            EXPECT_EQ(probe->m_Offset.x, std::string(c.name) == "y" ? -1.0f : offsetExpected.x);
            EXPECT_EQ(probe->m_Offset.y, offsetExpected.y);
            EXPECT_EQ(probe->m_Offset.z, offsetExpected.z);
            EXPECT_TRUE(Color::op_Equality(probe->m_Tint, from ? tint0 : c.tintAtEnd));
        }
    }
}

TEST_F(GlideProperties, AMissingNameLogsAndIsRefused)
{
    auto* probe = Transil::New<GlideProbe>();
    // The capture has to exist before the tween does, since the names are looked up while the
    // tween takes its properties, ahead of any update.
    ConsoleCapture capture;
    GlideTween* tween =
        Loose(probe, 1.0f, Config()->floatProp(S("nothing"), 1.0f, false)->intProp(S("level"), 1, false));
    EXPECT_TRUE(capture.Contains("could not find property with name: nothing"));
    // "level" is a float: an int accessor of it is refused too, rather than called with the wrong type.
    EXPECT_TRUE(capture.Contains("could not find property with name: level"));
    // Both refusals leave the tween itself usable but with nothing to drive.
    EXPECT_EQ(tween->allTweenProperties()->get_Count(), 0);
}

TEST_F(GlideProperties, IntValuesRoundHalvesAwayFromZero)
{
    // The halves tell this rule from its neighbours: rounding to even would give 2 for 2.5, and
    // floor(x + 0.5) would give -2 for -2.5.
    EXPECT_EQ(IntTweenProperty::roundEased(2.5f), 3);
    EXPECT_EQ(IntTweenProperty::roundEased(-2.5f), -3);
    EXPECT_EQ(IntTweenProperty::roundEased(2.49f), 2);
    // NaN and 1e20 have no int value, and a plain cast of either is undefined in C++, so the
    // function must settle them before converting.
    EXPECT_EQ(IntTweenProperty::roundEased(std::nanf("")), 0);
    EXPECT_EQ(IntTweenProperty::roundEased(1e20f), 2147483647);
    auto* probe = Transil::New<GlideProbe>();
    GlideTween* tween = Loose(probe, 1.0f, Config()->intProp(S("count"), 5, false));
    // Halfway from 0 to 5 is 2.5, which the setter receives as 3.
    tween->update(0.5f);
    EXPECT_EQ(probe->m_Count, 3);  // 2.5
}

// The first property added wins and later equal ones are dropped with a log line, so the order of
// the calls decides which survives.
TEST_F(GlideProperties, DuplicatesByNameAndByKind)
{
    auto* probe = Transil::New<GlideProbe>();
    ConsoleCapture capture;
    // All three offset properties count as one, although they drive x, y and the whole vector: the
    // name alone decides. The x component and level remain, and the other two are logged.
    GlideTween* named = Loose(probe, 1.0f,
                              Config()
                                  ->vector3XProp(S("offset"), 1.0f, false)
                                  ->vector3YProp(S("offset"), 2.0f, false)
                                  ->floatProp(S("level"), 1.0f, false)
                                  ->vector3Prop(S("offset"), Vector3{}, false));
    EXPECT_EQ(named->allTweenProperties()->get_Count(), 2);
    EXPECT_EQ(capture.Count("not adding tween property because one already exists: "), 2);

    Transform* mover = MakeTransform("Mover");
    auto* nodes = Transil::New<Transil::List<Vector3>>();
    nodes->Add(Vector3{1, 1, 1});
    nodes->Add(Vector3{2, 2, 2});
    // The spline only has to exist for scalePath to accept it; this tween is never updated, so no
    // point on it is evaluated.
    GlideSpline* path = Transil::New<GlideSpline>(nodes, false);
    // Eight properties go in and three are refused: the second localPosition despite its other end
    // value, scalePath because a scale is already there, and eulerAngles because rotation is.
    // Local and world position count as different, and so do Euler and quaternion rotation.
    GlideTween* kinds = Loose(mover, 1.0f,
                              Config()
                                  ->localPosition(Vector3{1, 0, 0}, false)
                                  ->position(Vector3{1, 0, 0}, false)
                                  ->localPosition(Vector3{2, 0, 0}, false)
                                  ->scaleUniform(2.0f, false)
                                  ->scalePath(path, false)
                                  ->rotation(Vector3{}, false)
                                  ->eulerAngles(Vector3{}, false)
                                  ->localRotationQuaternion(VexilEngine::Quaternion::get_identity(), false));
    // Kept: local position, world position, scale, rotation, quaternion rotation.
    EXPECT_EQ(kinds->allTweenProperties()->get_Count(), 5);
}

// From 350 to 10 degrees the plain difference is 10 - 350 = -340, while the shorter way is +20
// through 360.
TEST_F(GlideProperties, RotationTakesTheShorterWayAndEulerAnglesThePlainDifference)
{
    Transform* turned = MakeTransform("Turned");
    Transform* eulers = MakeTransform("Eulers");
    turned->set_eulerAngles(Vector3{0, 350, 0});
    eulers->set_eulerAngles(Vector3{0, 350, 0});
    GlideTween* rotation = Loose(turned, 1.0f, Config()->rotation(Vector3{0, 10, 0}, false));
    GlideTween* angles = Loose(eulers, 1.0f, Config()->eulerAngles(Vector3{0, 10, 0}, false));
    // The differences are computed at preparation, so both tweens need this update before
    // _diffValue is read.
    rotation->update(0.0f);
    angles->update(0.0f);
    // The static casts rest on each config holding exactly one property of a known class.
    auto* rp = static_cast<RotationTweenProperty*>(rotation->allTweenProperties()->get_Item(0));
    auto* ep = static_cast<EulerAnglesTweenProperty*>(angles->allTweenProperties()->get_Item(0));
    EXPECT_NEAR(rp->_diffValue.y, 20.0f, 1e-3f);
    EXPECT_NEAR(ep->_diffValue.y, -340.0f, 1e-3f);
    // 350 + 20 * 0.5 = 360, which is expected back as 0.
    rotation->update(0.5f);
    EXPECT_NEAR(turned->get_eulerAngles().y, 0.0f, 1e-2f);
}

// A property carries one owner and one ease, so two tweens cannot share it. The second tween built
// from the same config therefore works on a copy.
TEST_F(GlideProperties, AConfigPropertyThatServedATweenIsClonedForTheNext)
{
    auto* first = Transil::New<GlideProbe>();
    auto* second = Transil::New<GlideProbe>();
    GlideTweenConfig* config = Config()->floatProp(S("level"), 4.0f, false);
    GlideTween* a = Loose(first, 1.0f, config);
    // The ease changes after the first tween was built, and that tween keeps its linear one.
    GlideTween* b = Loose(second, 1.0f, config->setEaseType(GlideEaseType::QuadIn));
    EXPECT_NE(a->allTweenProperties()->get_Item(0), b->allTweenProperties()->get_Item(0));
    // Halfway to 4 is 2 with the linear ease; QuadIn squares the fraction, so the second stands at
    // 0.25 * 4 = 1.
    a->update(0.5f);
    b->update(0.5f);
    EXPECT_EQ(first->m_Level, 2.0f);
    EXPECT_EQ(second->m_Level, 1.0f);  // its own ease, taken at init
}

// Here the relative flag does count in from mode: the start is (1, 1, 1) + (0, 2, 0) = (1, 3, 1),
// and the end is where the object stood.
TEST_F(GlideProperties, PositionFromModeWithTheRelativeFlagReturnsToWhereItStood)
{
    Transform* mover = MakeTransform("Mover");
    mover->set_position(Vector3{1, 1, 1});
    GlideTween* tween = Loose(mover, 1.0f, Config()->position(Vector3{0, 2, 0}, true)->setIsFrom());
    tween->update(0.0f);
    EXPECT_EQ(mover->get_position(), (Vector3{1, 3, 1}));
    tween->update(1.0f);
    EXPECT_EQ(mover->get_position(), (Vector3{1, 1, 1}));
}

TEST_F(GlideProperties, UnclampedLerpsCarryPastTheEnd)
{
    // The second argument is the difference, not the end: 0 + 10 * 1.1 = 11. A clamped lerp would
    // stop at 10 and flatten every ease that overshoots.
    Vector3 beyond = GlideTweenUtils::unclampedVector3Lerp(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 1.1f);
    EXPECT_FLOAT_EQ(beyond.x, 11.0f);
}

TEST_F(GlideProperties, AShakeFallsOffToItsStartAndActsOnEveryFrameModthTick)
{
    Transform* shaken = MakeTransform("Shaken");
    shaken->set_position(Vector3{1, 2, 3});
    // The two shakes differ only in their frame interval, which plays no part in equality; the
    // first, with interval 3, is kept.
    GlideTween* tween = Loose(shaken, 1.0f,
                              Config()
                                  ->shake(Vector3{1, 1, 1}, GlideShakeType::Position, 3, false)
                                  ->shake(Vector3{1, 1, 1}, GlideShakeType::Position, 1, false));
    EXPECT_EQ(tween->allTweenProperties()->get_Count(), 1);  // the same kind twice is a duplicate
    std::vector<bool> moved;
    Vector3 last = shaken->get_position();
    // Six steps of 0.1 stay inside the one-second tween, so the falloff is above zero on both
    // ticks that act, the third and the sixth.
    for (int i = 0; i < 6; ++i) {
        tween->update(0.1f);
        Vector3 now = shaken->get_position();
        moved.push_back(!(now.x == last.x && now.y == last.y && now.z == last.z));
        last = now;
        // Each offset is a draw within the magnitude of 1 times a falloff of at most 1, and a
        // skipped tick leaves the last offset in place.
        for (float c : {now.x - 1.0f, now.y - 2.0f, now.z - 3.0f})
            EXPECT_LE(std::fabs(c), 1.0f);
    }
    EXPECT_EQ(moved, (std::vector<bool>{false, false, true, false, false, true}));
    // An interval of 0 acts on every tick, so this single update both prepares the shake and
    // writes at fraction 1.
    GlideTween* every = Loose(shaken, 1.0f, Config()->shake(Vector3{1, 1, 1}, GlideShakeType::Scale, 0, true));
    every->update(1.0f);
    EXPECT_EQ(shaken->get_localScale(), (Vector3{1, 1, 1}));  // the end: no falloff left
}

TEST_F(GlideProperties, ShortcutsBuildTheirOneProperty)
{
    Transform* scaled = MakeTransform("Scaled");
    GlideTween* tween = GlideKitTweenExtensions::scaleToUniform(scaled, 0.1f, 2.0f, false);
    EXPECT_EQ(tween->target, scaled);
    ASSERT_EQ(tween->allTweenProperties()->get_Count(), 1);
    // Comparing the class record demands exactly this class; a subclass would not pass.
    EXPECT_EQ(tween->allTweenProperties()->get_Item(0)->m_Class, Transil::ClassOf<ScaleTweenProperty>());
    // Four frames of 0.05 make 0.2 seconds, beyond the tween's 0.1, so it has reached its end.
    Frames(4, 0.05);
    EXPECT_EQ(scaled->get_localScale(), (Vector3{2, 2, 2}));
    GlideTween* from = GlideKitTweenExtensions::positionFrom(scaled, 0.1f, Vector3{0, 5, 0}, false);
    EXPECT_TRUE(from->isFrom);
    // No frame has run since the call: a from tween puts its target on the start value at once, so
    // the object is not seen at its old place first.
    EXPECT_EQ(scaled->get_position(), (Vector3{0, 5, 0}));
}

TEST_F(GlideProperties, ANewEndValueOnARunningPositionTweenStartsFromWhereTheObjectStands)
{
    Transform* mover = MakeTransform("Redirected");
    GlideTween* tween = Loose(mover, 1.0f, Config()->position(Vector3{10, 0, 0}, false));
    tween->update(0.5f);
    EXPECT_EQ(mover->get_position(), (Vector3{5, 0, 0}));
    // The reset belongs to the Vector3 base class, so the property is reached through that type
    // and the cast is checked before use.
    auto* position = Transil::Cast<AbstractVector3TweenProperty>(tween->allTweenProperties()->get_Item(0));
    ASSERT_NE(position, nullptr);
    // Only the start, end and difference change; the tween's clock runs on from 0.5.
    position->resetWithNewEndValue(Vector3{0, 10, 0});
    // At 0.75 of the way from (5, 0, 0), where it stood, to the new end.
    tween->update(0.25f);
    // x is 5 - 5 * 0.75 = 1.25 and y is 10 * 0.75 = 7.5. A restarted clock would give 3.75 and
    // 2.5.
    EXPECT_FLOAT_EQ(mover->get_position().x, 1.25f);
    EXPECT_FLOAT_EQ(mover->get_position().y, 7.5f);
}
