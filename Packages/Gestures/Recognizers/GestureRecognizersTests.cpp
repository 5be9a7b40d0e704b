// The recognizers on fingers fed through the touch table: a tap and the tolerance, a double tap and a far
// second press, a drag whose deltas sum to the travel, a swipe at 45 degrees, a pinch's threshold, a long press.
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;

namespace GesturesTest {
namespace {

class RecognizersTest : public GesturesEngineTest {
protected:
    template <class R>
    R* Add()
    {
        if (m_Object == nullptr) {
            MakeManager();
            m_Object = MakeObject("Recognizers");
            m_Object->AddComponent<Receiver>();
        }
        return m_Object->AddComponent<R>();
    }
    VexilEngine::GameObject* m_Object = nullptr;
};

TEST_F(RecognizersTest, TapAndItsTolerance)
{
    TapRecognizer* tap = Add<TapRecognizer>();
    tap->distanceUnit = DistanceUnit::Pixels;
    tap->MoveTolerance = 50;
    Frame();
    Down(0, 500, 500);
    Frame();
    Up(0);
    Frame();
    Frame();
    Down(0, 500, 500);
    Frame();
    Move(0, 550, 500);  // exactly the tolerance: fails
    Frame();
    Up(0);
    Frame();
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnTap Ended (500, 500)"}));
}

TEST_F(RecognizersTest, DoubleTapAndAFarSecondPressRestartsTheCount)
{
    TouchGestures::set_ScreenDPI(254);
    TapRecognizer* tap = Add<TapRecognizer>();
    tap->RequiredTaps = 2;
    Frame();
    Down(0, 100, 100);
    Frame(0.1);
    Up(0);
    Frame(0.1);
    Down(0, 400, 400);  // far from the first: the count restarts here, and this press is its first
    Frame(0.1);
    Frame(0.1);
    Up(0);
    Frame(0.1);
    EXPECT_TRUE(g_Messages.empty());
    Down(0, 400, 400);
    Frame(0.1);
    Up(0);
    Frame(0.1);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnTap Ended (400, 400)"}));
}

TEST_F(RecognizersTest, DragDeltasSumToTheTravelAndTheEndKeepsTheLast)
{
    TouchGestures::set_ScreenDPI(254);  // tolerance 0.25 cm: 25 pixels
    DragRecognizer* drag = Add<DragRecognizer>();
    float sumX = 0;
    drag->OnGesture += Transil::NewDelegateFromLambda<GestureEventHandlerOf<DragGesture>>([&sumX](DragGesture* g) {
        if (g->get_State() != GestureRecognitionState::Ended)
            sumX += g->get_DeltaMove().x;
    });
    Frame();
    Down(0, 100, 100);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Move(0, 100 + 20.0f * i, 100);
        Frame();
    }
    Up(0);
    Frame();
    EXPECT_FLOAT_EQ(sumX, 100.0f);
    ASSERT_FALSE(g_Messages.empty());
    EXPECT_EQ(g_Messages.front(), "OnDrag Started (140, 100) delta (40, 0)");
    EXPECT_EQ(g_Messages.back(), "OnDrag Ended (200, 100) delta (20, 0)");
}

TEST_F(RecognizersTest, SwipeAtFortyFiveDegrees)
{
    TouchGestures::set_ScreenDPI(254);
    Add<SwipeRecognizer>();
    Frame();
    Down(0, 100, 100);
    Frame(0.02);
    for (int i = 1; i <= 5; ++i) {
        Move(0, 100 + 30.0f * i, 100 + 30.0f * i);
        Frame(0.02);
    }
    Up(0);
    Frame(0.02);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnSwipe Ended (250, 250) dir 32"}));
}

TEST_F(RecognizersTest, PinchBeginsAtTheSquaredThresholdAndRefusesOtherCounts)
{
    TouchGestures::set_ScreenDPI(254);  // 0.25 cm is 25 pixels: 625 square pixels
    PinchRecognizer* pinch = Add<PinchRecognizer>();
    {
        ConsoleCapture log;
        pinch->set_RequiredFingerCount(3);
        EXPECT_EQ(pinch->get_RequiredFingerCount(), 2);
    }
    Frame();
    Down(0, 350, 500);
    Down(1, 650, 500);
    Frame();
    Move(0, 349, 500);  // gap 300 -> 302: 1204 square pixels
    Move(1, 651, 500);
    Frame();
    Move(0, 340, 500);
    Move(1, 660, 500);
    Frame();
    Up(0);
    Up(1);
    Frame();
    EXPECT_EQ(g_Messages,
              (std::vector<std::string>{"OnPinch Started (500, 500) delta 2", "OnPinch InProgress (500, 500) delta 18",
                                        "OnPinch Ended (500, 500) delta 0"}));
}

TEST_F(RecognizersTest, LongPressTestsTheDurationBeforeTheDrift)
{
    TouchGestures::set_ScreenDPI(254);
    Add<LongPressRecognizer>();
    Frame();
    Down(0, 100, 100);
    Frames(10, 0.1);    // begun in the first: 0.9 s
    Move(0, 300, 100);  // far beyond the tolerance, in the update the second is reached
    Frame(0.15);
    Up(0);
    Frame();
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnLongPress Ended (100, 100)"}));
}

}  // namespace
}  // namespace GesturesTest
