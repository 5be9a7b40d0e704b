// The kinds of tween on a transform and the value kinds: where each ends and how it gets there.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace HashTweenKindsTestsFile {

using namespace Packages;
using namespace VexilEngine;
using Transil::String;
using TweenTest::g_Calls;
using TweenTest::Listener;
using TweenTest::TweenEngineTest;

namespace {

// The argument is boxed as a float whatever literal is written, so F(0) is a float zero and not an
// int. That matters to ValueTo, which chooses how to interpolate by the boxed type of "from".
Transil::Object* F(float value) { return Transil::BoxValue(value); }
Transil::Object* V(float x, float y, float z) { return Transil::BoxValue(Vector3{x, y, z}); }
String* S(const char* text) { return String::New(text); }

// Tweens started by these tests move only when Frame advances the engine. At 0.05 seconds a frame,
// a 0.2 second tween needs several frames after the one that applies its start value.
class HashTweenKinds : public TweenEngineTest {
protected:
    // Frames until the object has no running tween (at most 200).
    void RunOut(GameObject* object)
    {
        // The cap of 200 frames, 10 seconds at this step, keeps a tween that never ends from
        // hanging the run. Reaching it reports nothing here; the caller's own check of the end
        // value has to show it.
        for (int i = 0; i < 200 && HashTween::Count(object) > 0; ++i)
            Frame(0.05);
        // The count drops to zero in the frame where the tween ends. One more frame lets the ended
        // component leave the object before a test starts another tween on it, as the scale and
        // punch tests do.
        Frame(0.05);
    }
    // The tolerance applies to each axis on its own, not to the distance between the points.
    // Angles are compared as plain numbers, so 359.999 is not near 0 here.
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

}  // namespace

TEST_F(HashTweenKinds, MovesByInTheirOwnSpaceFromTheStartRotationAndToATransformAsItWasAtTheCall)
{
    GameObject* turned = MakeObject("Turned");
    // Turned 90 degrees about z, the local amount (0, 2, 0) becomes (-2, 0, 0) in the world. A
    // move along the world's axes would end at (0, 2, 0) instead.
    turned->get_transform()->set_eulerAngles(Vector3{0, 0, 90});
    // Relative kinds add increments and have no final snap: linear ends exactly on the amount.
    HashTween::MoveBy(turned,
                      HashTween::HashOf(S("amount"), V(0, 2, 0), S("time"), F(0.2f), S("easetype"), S("linear")));
    RunOut(turned);
    // Its own up is the world's -x.
    ExpectNear(turned->get_transform()->get_position(), Vector3{-2, 0, 0}, 1e-4f);

    GameObject* marker = MakeObject("Marker");
    marker->get_transform()->set_position(Vector3{3, 1, 0});
    GameObject* chaser = MakeObject("Chaser");
    HashTween::MoveTo(chaser, HashTween::HashOf(S("position"), marker->get_transform(), S("time"), F(0.2f)));
    // The marker moves after the call but before any frame has run. Ending at (3, 1, 0) rather
    // than (9, 9, 9) shows that the goal was read during MoveTo itself, not when the tween
    // started.
    marker->get_transform()->set_position(Vector3{9, 9, 9});
    RunOut(chaser);
    // Exact equality holds because a move to a goal snaps onto it when it completes, unlike the
    // relative move above, which needs a tolerance.
    EXPECT_EQ(chaser->get_transform()->get_position(), (Vector3{3, 1, 0}));
}

TEST_F(HashTweenKinds, RotatesScalesAndLooksEndWhereTheirAmountsSay)
{
    GameObject* spinner = MakeObject("Spinner");
    // RotateBy counts in full turns, so 0.5 is 0.5 * 360 = 180 degrees. RotateAdd below takes the
    // same 0.5 as plain degrees.
    HashTween::RotateBy(spinner, HashTween::HashOf(S("y"), F(0.5f), S("time"), F(0.2f), S("easetype"), S("linear")));
    RunOut(spinner);
    EXPECT_NEAR(spinner->get_transform()->get_eulerAngles().y, 180.0f, 1e-3f);

    GameObject* added = MakeObject("Added");
    HashTween::RotateAdd(added, HashTween::HashOf(S("y"), F(0.5f), S("time"), F(0.2f), S("easetype"), S("linear")));
    RunOut(added);
    EXPECT_NEAR(added->get_transform()->get_eulerAngles().y, 0.5f, 1e-4f);

    // From 350 to 10 the short way, through 360.
    GameObject* turner = MakeObject("Turner");
    turner->get_transform()->set_eulerAngles(Vector3{0, 350, 0});
    HashTween::RotateTo(turner, HashTween::HashOf(S("y"), F(10.0f), S("time"), F(0.2f), S("easetype"), S("linear")));
    // The first frame only applies the start value, so a second is needed to catch the turn under
    // way. At a quarter of the way the short route reads 350 + 5 = 355, while the long one would
    // read 350 - 85 = 265.
    Frame(0.05);
    Frame(0.05);
    float y = turner->get_transform()->get_eulerAngles().y;
    EXPECT_TRUE(y > 350.0f || y < 10.0f) << y;
    RunOut(turner);
    EXPECT_NEAR(turner->get_transform()->get_eulerAngles().y, 10.0f, 1e-3f);

    GameObject* grower = MakeObject("Grower");
    grower->get_transform()->set_localScale(Vector3{1, 3, 1});
    // ScaleBy multiplies each axis: (1, 3, 1) by 2 gives (2, 6, 2). ScaleAdd then starts from that
    // result and adds 1 to each axis, giving (3, 7, 3), so the order of the two tweens matters.
    HashTween::ScaleBy(grower, Vector3{2, 2, 2}, 0.2f);
    RunOut(grower);
    EXPECT_EQ(grower->get_transform()->get_localScale(), (Vector3{2, 6, 2}));
    HashTween::ScaleAdd(grower, Vector3{1, 1, 1}, 0.2f);
    RunOut(grower);
    EXPECT_EQ(grower->get_transform()->get_localScale(), (Vector3{3, 7, 3}));

    // Looking at (-1, 0, 0) from the origin turns -90 degrees about y (270 read back), not +270.
    GameObject* looker = MakeObject("Looker");
    HashTween::LookTo(looker,
                      HashTween::HashOf(S("looktarget"), V(-1, 0, 0), S("time"), F(0.2f), S("easetype"), S("linear")));
    Frame(0.05);
    Frame(0.05);
    // Read after the second frame because the start rotation of 0 would fail the check. Going the
    // long way, the angle would climb from 0 and still be well below 270 here.
    float mid = looker->get_transform()->get_eulerAngles().y;
    EXPECT_GT(mid, 270.0f);  // on its way down from 360
    RunOut(looker);
    EXPECT_NEAR(looker->get_transform()->get_eulerAngles().y, 270.0f, 1e-2f);
}

TEST_F(HashTweenKinds, ShakesEndOnTheirStartAndPunchesSwingBackToIt)
{
    GameObject* shaken = MakeObject("Shaken");
    shaken->get_transform()->set_position(Vector3{1, 1, 1});
    HashTween::ShakePosition(shaken, HashTween::HashOf(S("amount"), V(1, 0, 0), S("time"), F(0.3f)));
    bool moved = false;
    // Five frames make 0.25 seconds, less than the shake's 0.3, so the samples are taken while it
    // still runs. The amount is on x alone: x may stray at most 1 from its start, between 0 and 2,
    // and y must not change at all.
    for (int i = 0; i < 5; ++i) {
        Frame(0.05);
        Vector3 at = shaken->get_transform()->get_position();
        // Gathered over all the samples, since a single frame, such as the one that applies the
        // start value, may leave x where it began.
        moved = moved || at.x != 1.0f;
        EXPECT_EQ(at.y, 1.0f);
        EXPECT_LE(std::fabs(at.x - 1.0f), 1.0f);
    }
    EXPECT_TRUE(moved);
    RunOut(shaken);
    EXPECT_EQ(shaken->get_transform()->get_position(), (Vector3{1, 1, 1}));

    GameObject* rattled = MakeObject("Rattled");
    HashTween::ShakeRotation(rattled, HashTween::HashOf(S("z"), F(30.0f), S("time"), F(0.3f)));
    RunOut(rattled);
    ExpectNear(rattled->get_transform()->get_eulerAngles(), Vector3{0, 0, 0}, 1e-3f);

    // A punch down moves down first and ends where it began; the punch scale likewise.
    GameObject* punched = MakeObject("Punched");
    HashTween::PunchPosition(punched,
                             HashTween::HashOf(S("y"), F(-1.0f), S("time"), F(1.0f), S("easetype"), S("linear")));
    Frame(0.05);
    Frame(0.05);
    // Two frames are only about a tenth of the one second punch, early enough to see its first
    // swing, which must go the way of the amount's sign.
    EXPECT_LT(punched->get_transform()->get_position().y, 0.0f);
    EXPECT_EQ(punched->get_transform()->get_position().x, 0.0f);
    RunOut(punched);
    ExpectNear(punched->get_transform()->get_position(), Vector3{0, 0, 0}, 1e-5f);
    // The position punch has run out by now, so this starts from the untouched scale of (1, 1, 1)
    // and must return to it exactly.
    HashTween::PunchScale(punched, Vector3{1, 1, 1}, 0.5f);
    RunOut(punched);
    EXPECT_EQ(punched->get_transform()->get_localScale(), (Vector3{1, 1, 1}));
}

TEST_F(HashTweenKinds, ValueToTakesItsTypeFromTheFromValueAndRefusesWhatItCannotInterpolate)
{
    GameObject* listener = MakeObject("Listener");
    listener->AddComponent<Listener>();
    LogCapture capture;
    // The first call fails on its type, Vector4, and the second on its missing "to". The capture
    // stops before any frame runs, so both errors must be logged by the calls themselves.
    HashTween::ValueTo(listener,
                       HashTween::HashOf(S("from"), Transil::BoxValue(Vector4{0, 0, 0, 0}), S("to"),
                                         Transil::BoxValue(Vector4{1, 1, 1, 1}), S("onupdate"), S("OnValue")));
    HashTween::ValueTo(listener, HashTween::HashOf(S("from"), F(0), S("onupdate"), S("OnValue")));
    std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log,
                                           "HashTween Error: ValueTo() only works with interpolating Vector3s, "
                                           "Vector2s, floats, ints, Rects and Colors!"),
              1);
    EXPECT_EQ(LogCapture::CountOccurrences(log,
                                           "HashTween Error: ValueTo() requires an 'onupdate' callback function "
                                           "and a 'from' and 'to' property.  The supplied 'onupdate' callback "
                                           "must accept a single argument that is the same type as the supplied "
                                           "'from' and 'to' properties!"),
              1);
    // This count covers every object, so zero means that neither refused call left a tween behind.
    EXPECT_EQ(HashTween::Count(), 0);

    // A Vector2 from (0, 0) to (3, 4) at speed 5 takes one second; a rect eases each of its four values.
    HashTween::ValueTo(listener, HashTween::HashOf(S("from"), Transil::BoxValue(Vector2{0, 0}), S("to"),
                                                   Transil::BoxValue(Vector2{3, 4}), S("speed"), F(5.0f), S("onupdate"),
                                                   S("OnValue")));
    // The tween has to start before its time is read. The distance is sqrt(3 * 3 + 4 * 4) = 5, and
    // 5 / 5 gives 1 second.
    Frame(0.05);
    EXPECT_EQ(listener->GetComponents<HashTween>()->Get(0)->time, 1.0f);
    // Stopping the Vector2 tween and clearing the record leaves only the rect's reports, so the
    // last entry checked below belongs to the rect.
    HashTween::Stop(listener);
    g_Calls.clear();
    HashTween::ValueTo(listener, HashTween::HashOf(S("from"), Transil::BoxValue(Rect{0, 0, 10, 10}), S("to"),
                                                   Transil::BoxValue(Rect{10, 10, 20, 20}), S("time"), F(0.1f),
                                                   S("onupdate"), S("OnValue")));
    RunOut(listener);
    ASSERT_FALSE(g_Calls.empty());
    // The start rect holds only 0 and 10, so a 20 in the last report comes from the goal's width
    // and height.
    EXPECT_NE(g_Calls.back().find("20"), std::string::npos) << g_Calls.back();
}

TEST_F(HashTweenKinds, ATransformGoalIsCopiedAtTheCallAndOneOfADerivedClassIsNot)
{
    GameObject* mover = MakeObject("Mover");
    HashTween::MoveTo(mover, HashTween::HashOf(S("position"), mover->get_transform(), S("time"), F(1.0f)));
    // The table is read before any frame, so what it holds was put there by the MoveTo call.
    Transil::Hashtable* table = mover->GetComponents<HashTween>()->Get(0)->tweenArguments;
    // A Transform goal is copied: "position", "rotation" and "scale" are Vector3 values now.
    EXPECT_EQ(table->get_Item(S("position"))->m_Class, Transil::ClassOf<Vector3>());
    EXPECT_EQ(table->get_Item(S("rotation"))->m_Class, Transil::ClassOf<Vector3>());
    EXPECT_EQ(table->get_Item(S("scale"))->m_Class, Transil::ClassOf<Vector3>());

    GameObject* panel = MakeObject("Panel");
    // RectTransform derives from Transform but is not that exact class. Its goal therefore stays
    // in the table as the same object, and no "scale" entry is added.
    RectTransform* rect = panel->AddComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    GameObject* follower = MakeObject("Follower");
    HashTween::MoveTo(follower, HashTween::HashOf(S("position"), rect, S("time"), F(1.0f)));
    table = follower->GetComponents<HashTween>()->Get(0)->tweenArguments;
    EXPECT_EQ(table->get_Item(S("position")), static_cast<Transil::Object*>(rect));
    EXPECT_FALSE(table->ContainsKey(S("scale")));
}

TEST_F(HashTweenKinds, TheOneShotUpdatesStepTowardTheirGoals)
{
    Frame(0.05);  // the first frame after the clock's start moves by the nominal step
    Frame(0.05);
    // The expected values below depend on this delta: 10 * 2 * 0.05 = 1 and 20 * 2 * 0.05 = 2.
    ASSERT_FLOAT_EQ(Time::get_deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(HashTween::FloatUpdate(0, 10, 2), 1.0f);
    Vector3 v = HashTween::Vector3Update(Vector3{0, 0, 0}, Vector3{10, 20, 0}, 2);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);

    // A move update each frame nears its goal by a constant fraction and never overshoots.
    GameObject* mover = MakeObject("Mover");
    float previous = 10.0f;
    float ratio = 0.0f;
    for (int i = 0; i < 10; ++i) {
        HashTween::MoveUpdate(mover, Vector3{10, 0, 0}, 1.0f);
        float remaining = 10.0f - mover->get_transform()->get_position().x;
        // The mover starts at x = 0 and heads for 10, so a negative remainder would mean it had
        // passed its goal.
        EXPECT_GE(remaining, 0.0f);
        // The first pass has no earlier ratio to compare with; it only records one, measured
        // against the full distance of 10.
        if (i > 0) {
            EXPECT_NEAR(remaining / previous, ratio, 1e-3f);
        }
        ratio = remaining / previous;
        previous = remaining;
        Frame(0.05);
    }
    // A rotation update without "rotation" turns toward (0, 0, 0); a look update without a target is an error.
    GameObject* turner = MakeObject("Turner");
    turner->get_transform()->set_eulerAngles(Vector3{0, 40, 0});
    HashTween::RotateUpdate(turner, Transil::Hashtable::New());
    // No frame runs between the call and this check, so a single update has to turn the object at
    // once.
    EXPECT_LT(turner->get_transform()->get_eulerAngles().y, 40.0f);
    LogCapture capture;
    HashTween::LookUpdate(turner, Transil::Hashtable::New());
    EXPECT_EQ(
        LogCapture::CountOccurrences(capture.Stop(), "HashTween Error: LookUpdate needs a 'looktarget' property!"), 1);
}

TEST_F(HashTweenKinds, PathsPassTheirPointsAndAPathMoveEndsOnTheLastOne)
{
    auto* two = Transil::Array<Vector3>::New(2);
    two->Set(0, Vector3{0, 0, 0});
    two->Set(1, Vector3{3, 4, 0});
    // The two points are the ends of a 3-4-5 triangle's long side, so the length is 5.
    EXPECT_NEAR(HashTween::PathLength(two), 5.0f, 1e-4f);
    auto* three = Transil::Array<Vector3>::New(3);
    three->Set(0, Vector3{0, 0, 0});
    three->Set(1, Vector3{1, 1, 0});
    three->Set(2, Vector3{2, 0, 0});
    EXPECT_EQ(HashTween::PointOnPath(three, 0.0f), (Vector3{0, 0, 0}));
    // Halfway along three points is the middle one. The curve must pass through (1, 1, 0) itself,
    // where a straight line between the ends would give (1, 0, 0).
    ExpectNear(HashTween::PointOnPath(three, 0.5f), Vector3{1, 1, 0}, 1e-5f);
    ExpectNear(HashTween::PointOnPath(three, 1.0f), Vector3{2, 0, 0}, 1e-5f);
    // Below 0 the section is outside the points: the runtime's index error, nothing placed.
    EXPECT_THROW(HashTween::PointOnPath(three, -0.5f), Transil::ScriptException);

    GameObject* traveller = MakeObject("Traveller");
    // No "position" is given, so the end point comes from the path alone.
    HashTween::MoveTo(traveller, HashTween::HashOf(S("path"), three, S("time"), F(0.3f), S("easetype"), S("linear")));
    RunOut(traveller);
    ExpectNear(traveller->get_transform()->get_position(), Vector3{2, 0, 0}, 1e-5f);
}

}  // namespace HashTweenKindsTestsFile
