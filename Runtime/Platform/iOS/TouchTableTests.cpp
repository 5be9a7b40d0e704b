// The touch table on fake platform touches: the phases over input frames (a tap inside one frame, a finger
// that rests, two moves in one frame), the frame copy's visibility, the 129th finger, a touch the platform
// forgets, the per-view policies, and what closing a frame calls.
#include "Runtime/Platform/iOS/TouchTable.h"

#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/TestSupport/FakeTouches.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace TouchTableTestsFile {

namespace {

using TouchTest::FakeTouch;
using TouchTest::FakeView;

// Together with the 320 x 480 point main view this makes 2 pixels per point, so a main view point
// (x, y) is expected at (2x, 960 - 2y).
int ScreenWidth() { return 640; }
int ScreenHeight() { return 960; }

// The hook reads this on every call, so a test can swap or drop the main view halfway through.
std::shared_ptr<FakeView> s_MainView;
TouchView* MainView() { return s_MainView.get(); }

// Each fake hook appends its name and a space, so one string comparison checks which hooks ran,
// how often and in what order.
std::string s_Calls;
void PollGamepads() { s_Calls += "gamepads "; }
void EndOrientation() { s_Calls += "orientation "; }

// Drives the table the way the shell does: fingers are created, changed and passed through Event,
// then AdvanceTouchFrame closes the frame. The table is global state, so each test starts it with
// InitializeInput and ends it with ShutdownInput.
class TouchTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlayerScreenHooks({.screenWidth = &ScreenWidth, .screenHeight = &ScreenHeight});
        s_MainView = std::make_shared<FakeView>(320.0f, 480.0f);
        SetPlatformMainViewHooks({.getMainView = &MainView});
        SetPlatformGamepadHooks({.pollGamepads = &PollGamepads});
        SetPlatformOrientationHooks({.endOrientationNotifications = &EndOrientation});
        // The TearDown of an earlier test leaves the orientation call in this string.
        s_Calls.clear();
        InitializeInput();
    }
    void TearDown() override
    {
        // Has to run while the fake hooks are still installed, because it calls the orientation
        // hook.
        ShutdownInput();
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
        s_MainView.reset();
    }

    // The finger counts as down at once, even before an event reports it. That is harmless for the
    // stale check, which looks only at touches held in a slot.
    std::shared_ptr<FakeTouch> NewFinger(TouchView* view = nullptr)
    {
        auto touch = std::make_shared<FakeTouch>(view != nullptr ? view : s_MainView.get());
        m_Down.push_back(touch);
        return touch;
    }
    // One event of the given fingers; every finger still down is in allTouches.
    void Event(std::initializer_list<std::shared_ptr<FakeTouch>> fingers)
    {
        std::vector<PlatformTouchRef> touches(fingers.begin(), fingers.end());
        std::vector<PlatformTouchRef> all(m_Down.begin(), m_Down.end());
        ProcessTouchEvent(touches, all);
        // Ended fingers are lifted only after the event, so the event that reports an end still
        // lists the finger among all touches.
        for (const auto& finger : fingers) {
            if (finger->m_Phase == TouchPhase::Ended || finger->m_Phase == TouchPhase::Canceled)
                Lift(finger);
        }
    }
    // Called directly by a test, this makes the platform forget a finger without reporting an end.
    // A finger that is not down is ignored.
    void Lift(const std::shared_ptr<FakeTouch>& finger)
    {
        for (size_t i = 0; i < m_Down.size(); ++i) {
            if (m_Down[i] == finger) {
                m_Down.erase(m_Down.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }
    // Also checks that GetTouch and GetTouchCount agree: every index below the count succeeds and
    // the count itself fails. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    static std::vector<Touch> Visible()
    {
        std::vector<Touch> touches(GetTouchCount());
        for (UInt32 i = 0; i < touches.size(); ++i)
            EXPECT_TRUE(GetTouch(i, touches[i]));
        Touch beyond;
        EXPECT_FALSE(GetTouch(UInt32(touches.size()), beyond));
        return touches;
    }
    static std::vector<TouchPhase> VisiblePhases()
    {
        std::vector<TouchPhase> phases;
        for (const Touch& touch : Visible())
            phases.push_back(touch.m_Phase);
        return phases;
    }

    std::vector<PlatformTouchRef> m_Down;
};

using Phases = std::vector<TouchPhase>;

}  // namespace

// Every part is 4 bytes wide, so one ID, three vectors, a time, a tap count and a phase make 4 +
// 24 + 12 = 40 bytes without padding. The phase numbers are pinned as well because platform phases
// are stored unchanged.
TEST(TouchRecord, LayoutMatchesTheScriptStruct)
{
    EXPECT_EQ(sizeof(Touch), 40u);
    EXPECT_EQ(offsetof(Touch, m_FingerId), 0u);
    EXPECT_EQ(offsetof(Touch, m_Position), 4u);
    EXPECT_EQ(offsetof(Touch, m_RawPosition), 12u);
    EXPECT_EQ(offsetof(Touch, m_PositionDelta), 20u);
    EXPECT_EQ(offsetof(Touch, m_TimeDelta), 28u);
    EXPECT_EQ(offsetof(Touch, m_TapCount), 32u);
    EXPECT_EQ(offsetof(Touch, m_Phase), 36u);
    EXPECT_EQ(sizeof(TouchPhase), 4u);
    EXPECT_EQ(int(TouchPhase::Began), 0);
    EXPECT_EQ(int(TouchPhase::Moved), 1);
    EXPECT_EQ(int(TouchPhase::Stationary), 2);
    EXPECT_EQ(int(TouchPhase::Ended), 3);
    EXPECT_EQ(int(TouchPhase::Canceled), 4);
}

// The times are multiples of a quarter second, which floats hold exactly, so the time deltas can
// be compared with plain equality.
TEST_F(TouchTableTest, AFingerBeginsMovesRestsAndEndsOverFrames)
{
    auto finger = NewFinger();
    finger->m_TapCount = 2;
    finger->Set(TouchPhase::Began, 80, 120, 1.0);
    Event({finger});
    EXPECT_EQ(GetTouchCount(), 0u);  // nothing is visible before the frame closes
    AdvanceTouchFrame();
    std::vector<Touch> seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_FingerId, 0);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Began);
    // 640 * 80/320, 960 * (1 - 120/480): origin bottom left in pixels; raw stays in points, top left.
    EXPECT_EQ(seen[0].m_Position, Vector2f(160, 720));
    EXPECT_EQ(seen[0].m_RawPosition, Vector2f(80, 120));
    EXPECT_EQ(seen[0].m_PositionDelta, Vector2f(0, 0));
    EXPECT_EQ(seen[0].m_TimeDelta, 0.0f);
    EXPECT_EQ(seen[0].m_TapCount, 2);

    // Two moves in one frame: the deltas add up, the time delta spans both.
    finger->Set(TouchPhase::Moved, 90, 120, 1.25);
    Event({finger});
    finger->Set(TouchPhase::Moved, 100, 60, 1.5);
    Event({finger});
    AdvanceTouchFrame();
    seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Moved);
    EXPECT_EQ(seen[0].m_Position, Vector2f(200, 840));
    // The x delta is 2 * 10 + 2 * 10 and the y delta is 2 * 60, positive because moving up the
    // screen lowers the view's y.
    EXPECT_EQ(seen[0].m_PositionDelta, Vector2f(40, 120));
    // The first move resets the delta and adds 1.25 - 1.0, the second adds 1.5 - 1.25.
    EXPECT_EQ(seen[0].m_TimeDelta, 0.5f);

    // A frame without news: stationary, no movement, the time delta of its last update.
    AdvanceTouchFrame();
    seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[0].m_PositionDelta, Vector2f(0, 0));
    EXPECT_EQ(seen[0].m_TimeDelta, 0.5f);
    EXPECT_EQ(seen[0].m_Position, Vector2f(200, 840));

    // A stationary report then a move within one frame reads as moved.
    finger->Set(TouchPhase::Stationary, 100, 60, 1.75);
    Event({finger});
    finger->Set(TouchPhase::Moved, 100, 120, 2.0);
    Event({finger});
    AdvanceTouchFrame();
    EXPECT_EQ(VisiblePhases(), (Phases{TouchPhase::Moved}));

    // The touch began in an earlier frame, so this end is taken directly and shows at the next
    // close without a deferral.
    finger->Set(TouchPhase::Ended, 100, 120, 2.25);
    Event({finger});
    AdvanceTouchFrame();
    seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Ended);
    EXPECT_EQ(seen[0].m_TimeDelta, 0.25f);
    AdvanceTouchFrame();
    // No event has come to free the slot, so it is still held; its stamp from the previous frame
    // is what hides it.
    EXPECT_EQ(GetTouchCount(), 0u);
}

// Runs once for each kind of end. The second round's first event also frees the slot left over
// from the first round.
TEST_F(TouchTableTest, ATapWithinOneFrameIsSeenBeganThenEnded)
{
    for (const TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        SCOPED_TRACE(int(end));
        auto finger = NewFinger();
        finger->Set(TouchPhase::Began, 10, 10, 3.0);
        Event({finger});
        finger->Set(end, 10, 10, 3.01);
        Event({finger});
        AdvanceTouchFrame();
        EXPECT_EQ(VisiblePhases(), (Phases{TouchPhase::Began}));
        EXPECT_EQ(GetActiveTouchCount(), 1u);
        // No platform event arrives here; closing the frame is enough to land the deferred end.
        AdvanceTouchFrame();
        EXPECT_EQ(VisiblePhases(), (Phases{end}));
        EXPECT_EQ(GetActiveTouchCount(), 0u);
        AdvanceTouchFrame();
        EXPECT_EQ(GetTouchCount(), 0u);
    }
}

// Freeing the slot too early would overwrite an end that scripts have not seen yet.
TEST_F(TouchTableTest, AnEndedSlotIsFreedByTheFirstEventAfterScriptsSawTheEnd)
{
    auto first = NewFinger();
    first->Set(TouchPhase::Began, 10, 10, 1.0);
    auto second = NewFinger();
    second->Set(TouchPhase::Began, 20, 20, 1.0);
    Event({first, second});
    AdvanceTouchFrame();
    first->Set(TouchPhase::Ended, 10, 10, 1.1);
    Event({first});
    // A new finger in the frame of the end does not get the ended finger's slot.
    auto third = NewFinger();
    third->Set(TouchPhase::Began, 30, 30, 1.1);
    Event({third});
    // The first finger ended in frame 2 and its slot carries that stamp, so the third finger's
    // event in the same frame leaves it held and takes slot 2.
    AdvanceTouchFrame();
    std::vector<Touch> seen = Visible();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m_FingerId, 0);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Ended);
    EXPECT_EQ(seen[2].m_FingerId, 2);

    auto fourth = NewFinger();
    fourth->Set(TouchPhase::Began, 40, 40, 1.2);
    // Now the counter is 3 and slot 0 is stamped 2, so this event frees it before looking for
    // room.
    Event({fourth});
    AdvanceTouchFrame();
    seen = Visible();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m_FingerId, 0);  // the freed slot, reused
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].m_RawPosition, Vector2f(40, 40));
}

// Every finger gets its own position, so a record that landed in the wrong slot would show up in
// the comparison.
TEST_F(TouchTableTest, The129thFingerIsDropped)
{
    std::vector<std::shared_ptr<FakeTouch>> fingers;
    for (int i = 0; i < kMaxTouchCount + 1; ++i) {
        fingers.push_back(NewFinger());
        fingers.back()->Set(TouchPhase::Began, i, i, 1.0);
    }
    std::vector<PlatformTouchRef> touches(fingers.begin(), fingers.end());
    LogCapture log;
    // Called directly because Event takes a braced list, which cannot be built in a loop.
    ProcessTouchEvent(touches, m_Down);
    const std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Out of free touches!"), 1) << text;
    AdvanceTouchFrame();
    const std::vector<Touch> seen = Visible();
    ASSERT_EQ(seen.size(), size_t(kMaxTouchCount));
    for (int i = 0; i < kMaxTouchCount; ++i) {
        EXPECT_EQ(seen[size_t(i)].m_FingerId, i);
        EXPECT_EQ(seen[size_t(i)].m_RawPosition, Vector2f(float(i), float(i)));
    }

    // Once a finger is gone, a later event of the dropped one finds room.
    fingers[5]->Set(TouchPhase::Ended, 5, 5, 1.1);
    // The dropped finger is still listed as down here, but it holds no slot and so is not reported
    // as stale.
    Event({fingers[5]});
    AdvanceTouchFrame();
    fingers.back()->Set(TouchPhase::Moved, 200, 200, 1.2);
    LogCapture again;
    Event({fingers.back()});
    // Empty output rules out both errors: the finger finds a slot, and the other held touches are
    // all still listed.
    EXPECT_EQ(again.Stop(), "");
    AdvanceTouchFrame();
    Touch found{};
    bool sawDropped = false;
    for (const Touch& touch : Visible()) {
        // The other fingers lie between 0 and 127 on both axes, so 200 picks out the dropped one.
        if (touch.m_RawPosition == Vector2f(200, 200)) {
            found = touch;
            sawDropped = true;
        }
    }
    ASSERT_TRUE(sawDropped);
    EXPECT_EQ(found.m_FingerId, 5);
    // Its start was never recorded, so scripts see the phase of the first report that found a slot
    // and no Began.
    EXPECT_EQ(found.m_Phase, TouchPhase::Moved);
}

// Covers both outcomes of a stale touch, which depend on whether it was updated in the frame that
// finds it missing.
TEST_F(TouchTableTest, ATouchThePlatformForgetsIsCanceled)
{
    auto kept = NewFinger();
    kept->Set(TouchPhase::Began, 10, 10, 1.0);
    auto lost = NewFinger();
    lost->Set(TouchPhase::Began, 20, 20, 1.0);
    auto lostUpdated = NewFinger();
    lostUpdated->Set(TouchPhase::Began, 30, 30, 1.0);
    Event({kept, lost, lostUpdated});
    AdvanceTouchFrame();

    lostUpdated->Set(TouchPhase::Moved, 35, 35, 1.1);
    // The lost finger is still listed in this event, so nothing is canceled yet.
    Event({lostUpdated});
    // The platform no longer lists two of them.
    Lift(lost);
    Lift(lostUpdated);
    kept->Set(TouchPhase::Moved, 12, 12, 1.1);
    LogCapture log;
    Event({kept});
    const std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Stale touch detected!"), 2) << text;
    AdvanceTouchFrame();
    // The one updated in this frame is seen once as canceled; the other drops out at once.
    const std::vector<Touch> seen = Visible();
    // Frame 2 is closed here. The kept and the updated finger are stamped 2 and visible; the lost
    // one is still stamped 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].m_FingerId, 0);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].m_FingerId, 2);
    EXPECT_EQ(seen[1].m_Phase, TouchPhase::Canceled);
    AdvanceTouchFrame();
    EXPECT_EQ(VisiblePhases(), (Phases{TouchPhase::Stationary}));
}

// Leaving out AdvanceTouchFrame stands for the pause.
TEST_F(TouchTableTest, WhileNoFrameClosesTheFrameCopyStays)
{
    auto finger = NewFinger();
    finger->Set(TouchPhase::Began, 10, 10, 1.0);
    Event({finger});
    AdvanceTouchFrame();
    // Paused: events keep arriving, the copy scripts read does not change.
    finger->Set(TouchPhase::Moved, 50, 50, 1.1);
    Event({finger});
    // Began was copied when the previous frame closed, so this end replaces Moved at once and is
    // not deferred.
    finger->Set(TouchPhase::Ended, 50, 50, 1.2);
    Event({finger});
    std::vector<Touch> seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].m_RawPosition, Vector2f(10, 10));
    AdvanceTouchFrame();
    EXPECT_EQ(VisiblePhases(), (Phases{TouchPhase::Ended}));
}

// The two views have different heights, so the expected y values tell which bounds were used for
// the scaling.
TEST_F(TouchTableTest, ViewPoliciesIgnoreOrMeasureInTheMainView)
{
    auto toolbar = std::make_shared<FakeView>(320.0f, 40.0f);
    auto banner = std::make_shared<FakeView>(320.0f, 50.0f);
    SetViewTouchPolicy(toolbar, kViewTouchIgnored);
    SetViewTouchPolicy(banner, kViewTouchInMainView);

    auto onToolbar = NewFinger(toolbar.get());
    onToolbar->Set(TouchPhase::Began, 10, 10, 1.0);
    auto onBanner = NewFinger(banner.get());
    onBanner->Set(TouchPhase::Began, 60, 20, 1.0);
    Event({onToolbar, onBanner});
    AdvanceTouchFrame();
    std::vector<Touch> seen = Visible();
    // The toolbar's finger never got a slot. A raw position of (60, 20) for the other would mean
    // the banner's own measurement was used.
    ASSERT_EQ(seen.size(), 1u);
    // Measured in the main view (320 x 480 points): its location there is (160, 120).
    EXPECT_EQ(seen[0].m_RawPosition, Vector2f(160, 120));
    EXPECT_EQ(seen[0].m_Position, Vector2f(320, 720));

    // Policy 7 only removes; clearing removes too: both views measure in their own bounds again.
    SetViewTouchPolicy(toolbar, 7);
    ClearViewTouchPolicy(banner);
    auto again = NewFinger(toolbar.get());
    again->Set(TouchPhase::Began, 160, 20, 2.0);
    auto bannerAgain = NewFinger(banner.get());
    bannerAgain->Set(TouchPhase::Began, 80, 25, 2.0);
    Event({again, bannerAgain});
    AdvanceTouchFrame();
    seen = Visible();
    // The first banner finger is still down and comes first in slot 0 as stationary, so the new
    // fingers are at 1 and 2.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].m_Position, Vector2f(320, 480));  // 640 * 160/320, 960 * (1 - 20/40)
    EXPECT_EQ(seen[2].m_Position, Vector2f(160, 480));  // 640 * 80/320, 960 * (1 - 25/50)

    // A view in a set stays alive with it.
    auto held = std::make_shared<FakeView>(1.0f, 1.0f);
    std::weak_ptr<FakeView> watch = held;
    SetViewTouchPolicy(held, kViewTouchInMainView);
    held.reset();
    EXPECT_FALSE(watch.expired());
    // The locked pointer is a temporary that lives to the end of this statement. With the set's
    // reference erased it is the last owner, so the view is gone on the next line.
    ClearViewTouchPolicy(watch.lock());
    EXPECT_TRUE(watch.expired());
}

// The switch is read from the current main view on each call, so replacing the view shows at once,
// and having none reads as false.
TEST_F(TouchTableTest, MultiTouchFollowsTheMainView)
{
    EXPECT_TRUE(IsMultiTouchEnabled());
    s_MainView = std::make_shared<FakeView>(320.0f, 480.0f, false);
    EXPECT_FALSE(IsMultiTouchEnabled());
    s_MainView.reset();
    EXPECT_FALSE(IsMultiTouchEnabled());
}

TEST_F(TouchTableTest, InputFramesCountAndClosingPollsTheGamepads)
{
    // InitializeInput restarts the counter, so this holds whatever ran before.
    EXPECT_EQ(GetInputFrame(), 1u);
    AdvanceTouchFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(GetInputFrame(), 3u);
    EXPECT_EQ(s_Calls, "gamepads gamepads ");

    auto finger = NewFinger();
    finger->Set(TouchPhase::Began, 10, 10, 1.0);
    Event({finger});
    AdvanceTouchFrame();
    ASSERT_EQ(GetTouchCount(), 1u);
    s_Calls.clear();
    ShutdownInput();
    // Shutting down closes no frame, so there is no gamepad poll. TearDown shuts down a second
    // time, which has to work on an empty table.
    EXPECT_EQ(s_Calls, "orientation ");
    // The counter goes on from where it was, since only InitializeInput restarts it.
    AdvanceTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0u);
    // A new touch starts over in slot 0 with a fresh record.
    auto next = NewFinger();
    // The earlier finger is still listed as down, but its slot was released, so this one takes
    // slot 0 and, as its first report, keeps the phase Moved.
    next->Set(TouchPhase::Moved, 20, 20, 2.0);
    Event({next});
    AdvanceTouchFrame();
    const std::vector<Touch> seen = Visible();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m_FingerId, 0);
    EXPECT_EQ(seen[0].m_Phase, TouchPhase::Moved);
}

}  // namespace TouchTableTestsFile
