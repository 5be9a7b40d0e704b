/*
 * Drives touches through a launched headless application and checks what the views receive. Events
 * enter either as SDL events, which are translated first, or as platform events built directly;
 * both are injected and handled by one run-loop pass. Recording views copy each touch's state
 * during the callback, and the tests compare these copies afterwards. They cover locations,
 * phases, mouse input, cancellation, tap counts and views that are hidden or destroyed. Explicit
 * timestamps make the tap timing independent of the machine's speed.
 */
#include "Platform/iOS/Events.h"
#include "Platform/iOS/Internal/TouchTracker.h"
#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/Touch.h"
#include "Platform/iOS/View.h"

#include <gtest/gtest.h>

namespace iOS {
namespace {

// A snapshot of one touch at the moment of the call. The Touch object is shared and keeps changing
// until its finger ends, so reading phase or location through the pointer later would give the
// last state, not the one delivered.
struct Delivery {
    std::string call;
    std::shared_ptr<Touch> touch;  // keeps it alive past its end for the checks
    TouchPhase phase;
    Point location;  // in the receiving view
    Point previous;
    int tapCount;
    double timestamp;
    std::vector<TouchPhase> allPhases;  // the event's touches, in the order they began
};

class RecordingView : public View {
public:
    using View::View;
    std::vector<Delivery> deliveries;
    void TouchesBegan(const TouchSet& t, const TouchEvent& e) override { Record("began", t, e); }
    void TouchesMoved(const TouchSet& t, const TouchEvent& e) override { Record("moved", t, e); }
    void TouchesEnded(const TouchSet& t, const TouchEvent& e) override { Record("ended", t, e); }
    void TouchesCancelled(const TouchSet& t, const TouchEvent& e) override { Record("cancelled", t, e); }

private:
    // Adds one entry per touch, not per call: a single cancel call with two touches leaves two
    // deliveries, both with the same allPhases.
    void Record(const char* call, const TouchSet& touches, const TouchEvent& event)
    {
        for (const auto& touch : touches) {
            Delivery d{call,
                       touch,
                       touch->Phase(),
                       touch->LocationInView(this),
                       touch->PreviousLocationInView(this),
                       touch->TapCount(),
                       touch->Timestamp(),
                       {}};
            for (const auto& any : event.AllTouches())
                d.allPhases.push_back(any->Phase());
            deliveries.push_back(d);
        }
    }
};

// A 568x320-point main screen (1136x640 pixels at scale 2) with a full-screen game view and a 40-point button.
class TouchTest : public Testing::HeadlessAppTest {
protected:
    // The application is launched before the screen's bounds are read. The window must be key and
    // visible, because the tracker ignores a finger down without such a window. The button is a
    // child of the game view, which fills the window, so its frame reads the same in window
    // points.
    void SetUp() override
    {
        HeadlessAppTest::SetUp();
        Launch(ApplicationConfig());
        m_Window = std::make_unique<Window>(Screen::Main()->Bounds());
        m_Game = std::make_unique<RecordingView>(Screen::Main()->Bounds());
        m_Button = std::make_unique<RecordingView>(MakeRect(100, 50, 40, 40));
        m_Window->AddSubview(m_Game.get());
        m_Game->AddSubview(m_Button.get());
        m_Window->MakeKeyAndVisible();
    }
    // Views go from the innermost outwards, and before the application is torn down. A test may
    // have destroyed the button already; resetting an empty pointer does nothing.
    void TearDown() override
    {
        m_Button.reset();
        m_Game.reset();
        m_Window.reset();
        HeadlessAppTest::TearDown();
    }
    // Takes x and y in screen points and time in seconds. The run-loop pass is what gets the event
    // handled, so deliveries can be checked as soon as this returns.
    void Finger(EventType type, int64_t finger, double x, double y, double time)
    {
        PlatformEvent event;
        event.type = type;
        event.finger = finger;
        event.location = Point{x, y};
        event.timestamp = time;
        InjectEvent(event);
        RunLoop::Main().RunOnePass();
    }
    // Feeds an SDL event through the translation, as the pump does.
    bool Sdl(const SDL_Event& sdl)
    {
        // False means the SDL event translates to no platform event; nothing is injected then.
        PlatformEvent event;
        if (!TranslateSDLEvent(sdl, Screen::Main()->Bounds().size, Screen::Main()->Scale(), event))
            return false;
        InjectEvent(event);
        RunLoop::Main().RunOnePass();
        return true;
    }

    std::unique_ptr<Window> m_Window;
    std::unique_ptr<RecordingView> m_Game;
    std::unique_ptr<RecordingView> m_Button;
};

// SDL gives finger positions as fractions of the window, so on 568x320 points (0.5, 0.75) becomes
// (284, 240), x = 0.25 becomes 142 and x = 0.875 becomes 497.
TEST_F(TouchTest, SDLFingersGiveBeganMovedStationaryAndEndedWithLocationsInViewPoints)
{
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 7;
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.75f;
    ASSERT_TRUE(Sdl(down));
    SDL_Event move = down;
    move.type = SDL_FINGERMOTION;
    move.tfinger.x = 0.25f;
    ASSERT_TRUE(Sdl(move));
    SDL_Event second = down;
    second.tfinger.fingerId = 8;
    second.tfinger.x = 0.875f;
    ASSERT_TRUE(Sdl(second));
    // Copied from the move, so x stays at 0.25 and only y changes: 0.5 of 320 is 160. The previous
    // location must then be the move's, (142, 240).
    SDL_Event up = move;
    up.type = SDL_FINGERUP;
    up.tfinger.y = 0.5f;
    ASSERT_TRUE(Sdl(up));

    const auto& d = m_Game->deliveries;
    ASSERT_EQ(d.size(), 4u);
    using P = TouchPhase;
    EXPECT_EQ(d[0].call, "began");
    EXPECT_EQ(d[0].location, (Point{284, 240}));
    EXPECT_EQ(d[0].previous, (Point{284, 240}));
    EXPECT_EQ(d[0].allPhases, (std::vector<P>{P::Began}));
    EXPECT_EQ(d[1].call, "moved");
    EXPECT_EQ(d[1].location, (Point{142, 240}));
    EXPECT_EQ(d[1].previous, (Point{284, 240}));
    EXPECT_EQ(d[2].call, "began");
    EXPECT_EQ(d[2].location, (Point{497, 240}));
    EXPECT_EQ(d[2].allPhases, (std::vector<P>{P::Stationary, P::Began}))
        << "the finger that did not move is stationary";
    EXPECT_EQ(d[3].call, "ended");
    EXPECT_EQ(d[3].touch, d[0].touch) << "one touch object follows the finger from beginning to end";
    EXPECT_EQ(d[3].location, (Point{142, 160}));
    EXPECT_EQ(d[3].previous, (Point{142, 240}));
    EXPECT_EQ(d[3].allPhases, (std::vector<P>{P::Ended, P::Stationary}));
    // Finger 8 is still down; only the ended touch was removed.
    EXPECT_EQ(Application::Shared()->Touches().ActiveCount(), 1u);
}

// Mouse positions arrive in pixels and are halved: the press at (400, 200) is (200, 100) in points
// and the drag to (420, 220) is (210, 110).
TEST_F(TouchTest, TheLeftMouseButtonIsOneTouchAndOtherMouseEventsAreNot)
{
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 400;  // window pixels: points times the scale of 2
    press.button.y = 200;
    SDL_Event right = press;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event mirrored = press;
    mirrored.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 10;
    hover.motion.y = 10;
    // These three must be refused by the translation itself, before the press, so the count of
    // three deliveries below comes from the press, drag and release alone.
    EXPECT_FALSE(Sdl(right));
    EXPECT_FALSE(Sdl(mirrored)) << "SDL's mouse events made from fingers are not touches again";
    EXPECT_FALSE(Sdl(hover)) << "motion without the button is no touch";
    ASSERT_TRUE(Sdl(press));
    SDL_Event drag = hover;
    drag.motion.state = SDL_BUTTON_LMASK;
    drag.motion.x = 420;
    drag.motion.y = 220;
    ASSERT_TRUE(Sdl(drag));
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.x = 420;
    release.button.y = 220;
    ASSERT_TRUE(Sdl(release));

    const auto& d = m_Game->deliveries;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].call, "began");
    EXPECT_EQ(d[0].location, (Point{200, 100}));
    EXPECT_EQ(d[0].touch->FingerId(), kMouseFingerId);
    EXPECT_EQ(d[1].call, "moved");
    EXPECT_EQ(d[1].location, (Point{210, 110}));
    EXPECT_EQ(d[2].call, "ended");
    // The release is where the drag ended, so the previous location equals the current one.
    EXPECT_EQ(d[2].previous, (Point{210, 110}));
}

// The button's origin is (100, 50), so the down at (110, 60) is (10, 10) inside it and the move to
// (300, 200) is (200, 150), well past its 40-point size. The move still goes to the button, and
// the game view beneath gets nothing.
TEST_F(TouchTest, ATouchStaysWithTheViewItBeganOnAndIsMeasuredInAnyView)
{
    Finger(EventType::FingerDown, 1, 110, 60, 1.0);   // inside the button at (100, 50)
    Finger(EventType::FingerMove, 1, 300, 200, 1.1);  // far outside it
    ASSERT_TRUE(m_Game->deliveries.empty());
    const auto& d = m_Button->deliveries;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].location, (Point{10, 10}));
    EXPECT_EQ(d[1].call, "moved");
    EXPECT_EQ(d[1].location, (Point{200, 150}));
    EXPECT_EQ(d[1].touch->LocationInView(m_Game.get()), (Point{300, 200}));
    EXPECT_EQ(d[1].touch->LocationInView(nullptr), (Point{300, 200})) << "null: the window's points";
    EXPECT_DOUBLE_EQ(d[1].timestamp, 1.1);
    m_Button->SetHidden(true);
    // The same point as the first down, which now falls through to the game view. Finger 1 is
    // still held, so a different finger id is needed for a new touch.
    Finger(EventType::FingerDown, 2, 110, 60, 1.2);
    EXPECT_EQ(m_Game->deliveries.size(), 1u) << "a hidden view is not hit";
}

// Fingers 1 and 3 are on the game view and finger 2 on the button. The game's deliveries are
// therefore two begans, then two cancelled entries at indices 2 and 3, while each event lists all
// three touches.
TEST_F(TouchTest, LosingTheFocusOrTheFingerCancelsTouches)
{
    Finger(EventType::FingerDown, 1, 10, 10, 0);
    Finger(EventType::FingerDown, 2, 110, 60, 0);
    Finger(EventType::FingerDown, 3, 20, 20, 0);
    PlatformEvent focusLost;
    focusLost.type = EventType::FocusLost;
    InjectEvent(focusLost);
    RunLoop::Main().RunOnePass();
    ASSERT_EQ(m_Game->deliveries.size(), 4u);
    EXPECT_EQ(m_Game->deliveries[2].call, "cancelled");
    EXPECT_EQ(m_Game->deliveries[3].call, "cancelled");
    EXPECT_EQ(m_Game->deliveries[3].allPhases.size(), 3u);
    ASSERT_EQ(m_Button->deliveries.size(), 2u);
    EXPECT_EQ(m_Button->deliveries[1].phase, TouchPhase::Cancelled);
    EXPECT_EQ(Application::Shared()->Touches().ActiveCount(), 0u);
    Finger(EventType::FingerUp, 1, 10, 10, 0.1);
    EXPECT_EQ(m_Game->deliveries.size(), 4u) << "an up for a cancelled finger is dropped";

    Finger(EventType::FingerDown, 4, 10, 10, 0.2);
    // The event's own location of (0, 0) must not reach the touch.
    Finger(EventType::FingerCancel, 4, 0, 0, 0.3);
    ASSERT_EQ(m_Game->deliveries.size(), 6u);
    EXPECT_EQ(m_Game->deliveries[5].call, "cancelled");
    EXPECT_EQ(m_Game->deliveries[5].location, (Point{10, 10})) << "a cancel keeps the last location";
}

// Gaps count from the previous up. The second tap comes 0.25 s after the up at 0.05 and 2 points
// away, so it chains. The one at x = 80 is 66 points from the last and starts again at 1. The next
// is in the same place but 1.05 s after the up at 0.95, so it restarts too. The last is 0.25 s and
// 5 points away and counts 2.
TEST_F(TouchTest, TapsChainIntoATapCountWhenQuickAndNear)
{
    struct Step {
        double x, time;
        int tapCount;
    };
    // Each tap is a down at (x, 10) and an up 0.05 s later.
    const Step kSteps[] = {
        {10, 0.0, 1}, {12, 0.3, 2}, {14, 0.6, 3},  // quick and near: 1, 2, 3
        {80, 0.9, 1},                              // too far from the last
        {80, 2.0, 1},                              // too late
        {85, 2.3, 2},
    };
    for (const Step& s : kSteps) {
        Finger(EventType::FingerDown, 1, s.x, 10, s.time);
        Finger(EventType::FingerUp, 1, s.x, 10, s.time + 0.05);
        SCOPED_TRACE(s.time);
        // The last delivery is the up, which carries the count fixed at its down.
        EXPECT_EQ(m_Game->deliveries.back().tapCount, s.tapCount);
    }
}

// The button is destroyed while its touch is active, so the tracker must have dropped its pointer
// before the move arrives. The up still has to remove the touch, hence the active count of 0. The
// game view stays empty throughout: it neither inherits the orphaned touch nor gets the down that
// follows the minimize.
TEST_F(TouchTest, ABackgroundedApplicationOrADestroyedViewGetsNoTouches)
{
    Finger(EventType::FingerDown, 1, 110, 60, 0);
    m_Button.reset();
    Finger(EventType::FingerMove, 1, 120, 60, 0.1);  // its view is gone: tracked, delivered nowhere
    Finger(EventType::FingerUp, 1, 120, 60, 0.2);
    EXPECT_EQ(Application::Shared()->Touches().ActiveCount(), 0u);
    PlatformEvent minimized;
    minimized.type = EventType::Minimized;
    InjectEvent(minimized);
    RunLoop::Main().RunOnePass();
    Finger(EventType::FingerDown, 2, 10, 10, 0.3);
    EXPECT_TRUE(m_Game->deliveries.empty());
}

}  // namespace
}  // namespace iOS
