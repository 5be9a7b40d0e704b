/*
 * Exercises the orientation helpers by feeding them small tables of inputs and comparing the
 * answers, the console text and the recorded assertions. The fixture swaps in a handler that
 * stores assertion texts, so a test can provoke a programming error and go on to read what was
 * reported. The transform tests lean on each other: the first fixes what OrientationAfterTransform
 * answers, and the second uses it to check the transforms built between orientations. The method
 * table tests work with local tables and set the system version flag themselves before each step
 * that depends on it.
 */
#include "Classes/UI/Internal/OrientationSupport.h"

#include "Classes/VexilAppController.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"
#include "Runtime/Foundation/LogAssert.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

namespace OrientationSupportTestsFile {

namespace {

// At namespace scope because the handler is a plain function pointer and cannot carry a fixture
// object with it.
std::vector<std::string> s_Assertions;
void RecordAssertion(const char* text) { s_Assertions.push_back(text); }

class OrientationSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_Assertions.clear();
        iOS::SetAssertionHandler(RecordAssertion);
    }
    void TearDown() override
    {
        // Takes the recorder out again, so assertions raised after this test are no longer
        // collected here.
        iOS::SetAssertionHandler(nullptr);
        ResetShellState();
    }
    ConsoleCapture m_Console;
};

TEST_F(OrientationSupportTest, ConversionsKeepZeroToFourAndMakeEverythingElsePortrait)
{
    for (int32_t value : {0, 1, 2, 3, 4})
        EXPECT_EQ(InterfaceOrientationFromScreenOrientation(value), value);
    // Values on both sides of the range fall back to portrait, 1, and are not clamped to the
    // nearest end: 5 gives 1, not 4.
    for (int32_t value : {5, -1, 1000})
        EXPECT_EQ(InterfaceOrientationFromScreenOrientation(value), 1) << value;
    EXPECT_EQ(ScreenOrientationFromInterfaceOrientation(4), 4);
    EXPECT_EQ(ScreenOrientationFromInterfaceOrientation(5), 1);
    // The largest unsigned value. It must be judged out of range as it stands and come out as 1,
    // just as -1 does in the other direction.
    EXPECT_EQ(ScreenOrientationFromInterfaceOrientation(uint64_t(-1)), 1);
}

TEST_F(OrientationSupportTest, TransformsLeadToTheOrientationOfTheirAngle)
{
    // The fields run a, b, c, d, tx, ty, and the angle is atan2(b, a): here atan2(1, 0), which is
    // 90 degrees.
    const iOS::AffineTransform quarterCCW{0, 1, -1, 0, 0, 0};
    const iOS::AffineTransform quarterCW{0, -1, 1, 0, 0, 0};
    const iOS::AffineTransform halfAsMinus180{-1, -1e-9, 1e-9, -1, 0, 0};  // atan2 of a tiny negative b
    const iOS::AffineTransform half = iOS::AffineTransformMakeRotation(M_PI);
    const iOS::AffineTransform identity = iOS::AffineTransformIdentity();
    struct Case {
        const iOS::AffineTransform* transform;
        // Indexed by the starting orientation. Entry 0 only pads the array, since the loop below
        // starts at 1.
        int32_t after[5];  // from 0 to 4
    };
    // A quarter turn one way walks 1 -> 3 -> 2 -> 4 -> 1 and the other way walks the same ring
    // backwards. Half a turn swaps 1 with 2 and 3 with 4, whether its angle comes out as 180 or as
    // -180.
    const Case kCases[] = {
        {&quarterCCW, {0, 3, 4, 2, 1}}, {&quarterCW, {0, 4, 3, 1, 2}},
        {&half, {0, 2, 1, 4, 3}},       {&halfAsMinus180, {0, 2, 1, 4, 3}},
        {&identity, {0, 1, 2, 3, 4}},   {nullptr, {0, 1, 2, 3, 4}},  // no transform: zero, no turn
    };
    for (const Case& c : kCases) {
        for (int32_t from = 1; from <= 4; ++from)
            EXPECT_EQ(OrientationAfterTransform(from, c.transform), c.after[from]) << from;
    }
    // None of the 24 valid combinations may print anything, so the text checked below comes from
    // the calls on orientation 0 alone.
    EXPECT_EQ(m_Console.Text(), "");
    // Orientation 0 turned a quarter: reported, unchanged.
    EXPECT_EQ(OrientationAfterTransform(0, &quarterCCW), 0);
    EXPECT_EQ(m_Console.Text(), "rotation unhandled: 90\n");
    // Without a turn, orientation 0 is no problem: the console still holds the single line from
    // the quarter turn.
    EXPECT_EQ(OrientationAfterTransform(0, &identity), 0);
    EXPECT_EQ(m_Console.Text(), "rotation unhandled: 90\n");
    // Angles the platform never produces are programming errors.
    const iOS::AffineTransform eighth = iOS::AffineTransformMakeRotation(M_PI / 4);
    // 45 degrees raises the assertion, and as the recording handler returns, the call still
    // answers with the orientation it was given.
    EXPECT_EQ(OrientationAfterTransform(1, &eighth), 1);
    // Comparing the whole list also proves that the earlier calls in this test raised no
    // assertion.
    EXPECT_EQ(s_Assertions, std::vector<std::string>{
                                "rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180"});
}

TEST_F(OrientationSupportTest, TransformsBetweenOrientationsUndoTheFirstThenApplyTheSecond)
{
    EXPECT_TRUE(
        iOS::AffineTransformEqualToTransform(TransformBetweenOrientations(1, 1), iOS::AffineTransformIdentity()));
    // From 1 to 3 is +90 degrees, in line with the quarter turn in the test above that leads from
    // 1 to 3.
    const iOS::AffineTransform toRight = TransformBetweenOrientations(1, 3);
    EXPECT_NEAR(std::atan2(toRight.b, toRight.a), M_PI / 2, 1e-12);
    // Every pair leads from the first orientation to the second.
    for (int32_t from = 1; from <= 4; ++from) {
        for (int32_t to = 1; to <= 4; ++to) {
            const iOS::AffineTransform t = TransformBetweenOrientations(from, to);
            // A round trip over all 16 pairs: the transform made for from and to, applied to from,
            // has to answer to. A wrong sign or a swapped order would show up in the pairs that
            // differ by a quarter turn.
            EXPECT_EQ(OrientationAfterTransform(from, &t), to) << from << " -> " << to;
        }
    }
    // Orientations outside 1 to 4 have no turn of their own and yield the identity.
    EXPECT_TRUE(iOS::AffineTransformEqualToTransform(TransformForOrientation(0), iOS::AffineTransformIdentity()));
    EXPECT_TRUE(iOS::AffineTransformEqualToTransform(TransformForOrientation(5), iOS::AffineTransformIdentity()));
}

void WillRotate(iOS::ViewController&, int64_t, double) {}
void DidRotate(iOS::ViewController&, int64_t) {}
void WillTransition(iOS::ViewController&, iOS::Size, iOS::TransitionCoordinator*) {}

TEST_F(OrientationSupportTest, RotationMethodsFollowTheSystemVersion)
{
    struct Case {
        bool iOS8;
        bool withTransition;
        bool older;  // the two older methods are installed
    };
    // The transition method is installed only when the system is iOS 8 or later and the caller
    // supplies one. In the other three combinations the two older methods go in instead, so the
    // two kinds are never installed together.
    const Case kCases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.iOS8 << c.withTransition);
        isIOS8OrLater = c.iOS8;
        RotationMethodTable parent;
        RotationMethodTable table;
        table.parent = &parent;
        InstallRotationMethods(table, WillRotate, DidRotate, c.withTransition ? WillTransition : nullptr);
        EXPECT_EQ(table.FindWillRotate() != nullptr, c.older);
        EXPECT_EQ(table.FindDidRotate() != nullptr, c.older);
        EXPECT_EQ(table.FindWillTransition() != nullptr, !c.older);
        // A method the class lacks comes from its parent.
        parent.didRotate = DidRotate;
        // In the first case the table has no entry of its own, so this finds the one just given to
        // the parent.
        EXPECT_NE(table.FindDidRotate(), nullptr);
    }
}

TEST_F(OrientationSupportTest, KnownMethodsAreSetOrReplacedAndUnknownOnesAreRefused)
{
    void (*otherWillRotate)(iOS::ViewController&, int64_t, double) = [](iOS::ViewController&, int64_t, double) {};
    RotationMethodTable parent;
    RotationMethodTable table;
    table.parent = &parent;
    // The platform answers the older methods on every system: added, then replaced.
    isIOS8OrLater = false;
    // No selector is passed: the signature of the function decides which entry of the table is
    // set.
    ObjCSetKnownInstanceMethod(table, WillRotate);
    EXPECT_EQ(table.willRotate, WillRotate);
    ObjCSetKnownInstanceMethod(table, otherWillRotate);
    EXPECT_EQ(table.willRotate, otherWillRotate);
    EXPECT_EQ(parent.willRotate, nullptr) << "the class's own table only";
    // Before iOS 8 nothing answers the transition method, unless a parent has one.
    ObjCSetKnownInstanceMethod(table, WillTransition);
    EXPECT_EQ(table.willTransition, nullptr);
    EXPECT_EQ(s_Assertions, std::vector<std::string>{"m"});
    parent.willTransition = WillTransition;
    // The same call that was refused above now succeeds because the parent answers the method. The
    // entry still lands in the class's own table, and the assertion count stays at one.
    ObjCSetKnownInstanceMethod(table, WillTransition);
    EXPECT_EQ(table.willTransition, WillTransition);
    EXPECT_EQ(s_Assertions.size(), 1u);

    // A copy takes the source's method, its own or inherited, and replaces the target's.
    RotationMethodTable target;
    target.didRotate = DidRotate;
    RotationMethodTable source;
    source.parent = &table;
    // The source has no entry of its own, so the lookup climbs to table and finds the replacement
    // set there.
    ObjCCopyInstanceMethod(target, source, RotationSelector::WillRotate);
    EXPECT_EQ(target.willRotate, otherWillRotate);
    // No table in the source's chain has this method, so the copy overwrites the target's entry
    // with null and does not keep the old one.
    ObjCCopyInstanceMethod(target, source, RotationSelector::DidRotate);
    EXPECT_EQ(target.didRotate, nullptr);
}

TEST_F(OrientationSupportTest, AligningAViewGivesItTheTransformAndTheTurnedBounds)
{
    iOS::View view(iOS::MakeRect(0, 0, 320, 568));
    iOS::ViewController controller;  // portrait
    isIOS8OrLater = true;
    // The controller is at 1 and the target is 3, so the view turns by 90 degrees and its 320 x
    // 568 bounds become 568 x 320.
    AlignViewToOrientation(&controller, &view, 3);
    EXPECT_NEAR(std::atan2(view.Transform().b, view.Transform().a), M_PI / 2, 1e-12);
    EXPECT_NEAR(view.Bounds().size.width, 568, 1e-9);
    EXPECT_NEAR(view.Bounds().size.height, 320, 1e-9);
    // Aligned again for the same orientation: nothing turns further.
    AlignViewToOrientation(&controller, &view, 3);
    EXPECT_NEAR(view.Bounds().size.width, 568, 1e-9);
    // Back at the controller's own orientation, the sides swap back and the transform is the
    // identity again, with nothing left over from the earlier calls.
    AlignViewToOrientation(&controller, &view, 1);
    EXPECT_NEAR(view.Bounds().size.width, 320, 1e-9);
    EXPECT_TRUE(iOS::AffineTransformEqualToTransform(view.Transform(), TransformBetweenOrientations(1, 1)));
    AlignViewToOrientation(&controller, nullptr, 3);  // no view: nothing to do
}

}  // namespace

}  // namespace OrientationSupportTestsFile
