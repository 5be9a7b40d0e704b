// The recognizer framework on touches through the touch table: per-finger records, exclusivity, the reset modes,
// cluster mode with two separate pairs, a recognizer without a manager, the hover detector without a raycaster,
// and a twist about a pivot finger.
#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Packages;

namespace GesturesTest {

// A finger collection of the test's own, not a FingerList: a recognizer reaches it through its class's record only.
// It answers from the FingerList it holds and counts the questions.
struct FingerView : Transil::Object {
    TRANSIL_CLASS(FingerView);
    TRANSIL_DECLARE_FIELD(FingerList*, inner);
    TRANSIL_DECLARE_FIELD(int32_t, asked);

    Finger* get_Item(int32_t index) { return ++asked, inner->get_Item(index); }
    int32_t get_Count() { return ++asked, inner->get_Count(); }
    VexilEngine::Vector2 GetAverageStartPosition() { return ++asked, inner->GetAverageStartPosition(); }
    VexilEngine::Vector2 GetAveragePosition() { return ++asked, inner->GetAveragePosition(); }
    VexilEngine::Vector2 GetAveragePreviousPosition() { return ++asked, inner->GetAveragePreviousPosition(); }
    float GetAverageDistanceFromStart() { return ++asked, inner->GetAverageDistanceFromStart(); }
    Finger* GetOldest() { return ++asked, inner->GetOldest(); }
    bool AllMoving() { return ++asked, inner->AllMoving(); }
    bool MovingInSameDirection(float tolerance) { return ++asked, inner->MovingInSameDirection(tolerance); }
    Transil::CollectionEnumerator* GetEnumerator() { return inner->GetEnumerator(); }
};

TRANSIL_DEFINE_CLASS(FingerView, "GesturesTest", "FingerView", "TestScripts", Transil::Object)
{
    b.Interface<IFingerList>();
    TRANSIL_METHOD(get_Item);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(GetAverageStartPosition);
    TRANSIL_METHOD(GetAveragePosition);
    TRANSIL_METHOD(GetAveragePreviousPosition);
    TRANSIL_METHOD(GetAverageDistanceFromStart);
    TRANSIL_METHOD(GetOldest);
    TRANSIL_METHOD(AllMoving);
    TRANSIL_METHOD(MovingInSameDirection);
    TRANSIL_METHOD(GetEnumerator);
}

namespace {

class FrameworkTest : public GesturesEngineTest {
protected:
    template <class R>
    R* Add(const char* name = "Recognizers")
    {
        if (m_Object == nullptr) {
            MakeManager();
            m_Object = MakeObject(name);
            m_Object->AddComponent<Receiver>();
        }
        return m_Object->AddComponent<R>();
    }
    void Tap(int finger, float x, float y)
    {
        Down(finger, x, y);
        Frame();
        Up(finger);
        Frame();
    }
    VexilEngine::GameObject* m_Object = nullptr;
};

TEST_F(FrameworkTest, OneRecordFollowsFingerZeroOnlyAndFiveFollowEachFinger)
{
    TapRecognizer* tap = Add<TapRecognizer>();
    tap->IsExclusive = false;
    Frame();
    Down(0, 100, 100);
    Down(1, 600, 600);
    Frame();
    Up(0);
    Up(1);
    Frame();
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnTap Ended (100, 100)"}));
    g_Messages.clear();
    tap->MaxSimultaneousGestures = 5;
    tap->get_Gestures()->Clear();
    tap->gestures = nullptr;
    tap->InitGestures();
    Down(0, 100, 100);
    Down(1, 600, 600);
    Frame();
    Up(0);
    Up(1);
    Frame();
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnTap Ended (100, 100)", "OnTap Ended (600, 600)"}));
}

TEST_F(FrameworkTest, AnExclusiveTapWaitsForTheScreenToHoldOnlyItsFinger)
{
    TapRecognizer* tap = Add<TapRecognizer>();
    tap->IsExclusive = true;
    Frame();
    Down(1, 600, 600);
    Frame();
    Tap(0, 100, 100);  // a second finger is on the screen: no tap
    Up(1);
    Frame();
    EXPECT_TRUE(g_Messages.empty());
    Tap(0, 100, 100);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnTap Ended (100, 100)"}));
}

TEST_F(FrameworkTest, EndOfTouchSequenceWaitsForTheLiftAndNextFrameDoesNot)
{
    TouchGestures::set_ScreenDPI(254);
    LongPressRecognizer* press = Add<LongPressRecognizer>();
    press->Duration = 0.1f;
    Frame();
    Down(0, 100, 100);
    Frames(6);  // recognized once, then held: the record waits for the lift
    EXPECT_EQ(g_Messages.size(), 1u);
    EXPECT_EQ(press->get_Gestures()->get_Item(0)->get_State(), GestureRecognitionState::Recognized);
    Up(0);
    Frame();
    EXPECT_EQ(press->get_Gestures()->get_Item(0)->get_State(), GestureRecognitionState::Ready);

    g_Messages.clear();
    press->ResetMode = GestureResetMode::NextFrame;
    Down(0, 100, 100);
    Frames(12);  // ready again one update after each recognition, and begun again from the held finger
    EXPECT_GE(g_Messages.size(), 2u);
    Up(0);
    Frame();
}

TEST_F(FrameworkTest, ClusterModeFollowsTwoSeparatePairs)
{
    TouchGestures::set_ScreenDPI(254);
    DragRecognizer* drag = Add<DragRecognizer>();
    drag->set_RequiredFingerCount(2);
    drag->MaxSimultaneousGestures = 2;
    Frame();
    Down(0, 100, 100);
    Down(1, 150, 100);
    Down(2, 700, 100);
    Down(3, 750, 100);
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Move(0, 100, 100 + 20.0f * i);
        Move(1, 150, 100 + 20.0f * i);
        Move(2, 700, 100 - 20.0f * i);
        Move(3, 750, 100 - 20.0f * i);
        Frame();
    }
    ASSERT_GE(g_Messages.size(), 2u);
    EXPECT_EQ(g_Messages[0], "OnDrag Started (125, 140) delta (0, 40)");
    EXPECT_EQ(g_Messages[1], "OnDrag Started (725, 60) delta (0, -40)");
    for (int f = 0; f < 4; ++f)
        Up(f);
    Frame();
    EXPECT_EQ(g_Messages.back(), "OnDrag Ended (725, 40) delta (0, -20)");
}

// Made before the manager, the recognizer updates first in each frame: its cluster manager brings the fingers up to
// this frame for it.
TEST_F(FrameworkTest, AClusterRecognizerThatRunsBeforeTheManagerSeesThisFramesFingers)
{
    TouchGestures::set_ScreenDPI(254);
    m_Object = MakeObject("Recognizers");
    m_Object->AddComponent<Receiver>();
    DragRecognizer* drag = m_Object->AddComponent<DragRecognizer>();
    drag->set_RequiredFingerCount(2);
    MakeManager();
    Frame();
    Down(0, 100, 100);
    Down(1, 150, 100);
    Frame();
    for (int i = 1; i <= 2; ++i) {
        Move(0, 100, 100 + 20.0f * i);
        Move(1, 150, 100 + 20.0f * i);
        Frame();
    }
    Up(0);
    Up(1);
    Frame();
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"OnDrag Started (125, 140) delta (0, 40)",
                                                    "OnDrag InProgress (125, 140) delta (0, 0)",
                                                    "OnDrag Ended (125, 140) delta (0, 0)"}));
}

TEST_F(FrameworkTest, ARecognizerWithoutAManagerWarnsAndStops)
{
    VexilEngine::GameObject* object = MakeObject("Alone");
    ConsoleCapture log;
    TapRecognizer* tap = object->AddComponent<TapRecognizer>();
    Frame();
    EXPECT_TRUE(log.Contains("Failed to register gesture recognizer ")) << log.Text();
    EXPECT_TRUE(log.Contains("TouchGestures instance not found in current scene. Disabling recognizer: "))
        << log.Text();
    EXPECT_FALSE(tap->get_enabled());
    EXPECT_EQ(TouchGestures::get_RegisteredGestureRecognizers()->get_Count(), 0);
}

TEST_F(FrameworkTest, AHoverDetectorWithoutARaycasterWarnsAndNeverFires)
{
    MakeManager();
    VexilEngine::GameObject* object = MakeObject("Hover");
    object->AddComponent<Receiver>();
    ConsoleCapture log;
    object->AddComponent<FingerHoverDetector>();
    Frame();
    EXPECT_TRUE(log.Contains("FingerHoverDetector component on Hover has no Raycaster set.")) << log.Text();
    Down(0, 100, 100);
    Frame();
    Up(0);
    Frame();
    EXPECT_TRUE(g_Messages.empty());
}

TEST_F(FrameworkTest, SettingAnEventsPositionIsRefusedButAMotionEventTakesIt)
{
    auto* down = Transil::New<FingerDownEvent>();
    try {
        down->set_Position({1, 2});
        ADD_FAILURE() << "no exception";
    } catch (const Transil::ScriptException& e) {
        const std::string text = Transil::String::ToUtf8(Transil::ObjectToString(e.Get()));
        EXPECT_NE(text.find("Setting position is not supported on Packages.FingerDownEvent"), std::string::npos)
            << text;
    }
    auto* motion = Transil::New<FingerMotionEvent>();
    motion->set_Position({1, 2});
    EXPECT_EQ(motion->get_Position(), (VexilEngine::Vector2{1, 2}));
}

TEST_F(FrameworkTest, APivotTwistBeginsAtOneDegreeAroundTheStillFinger)
{
    TouchGestures::set_ScreenDPI(254);
    TwistRecognizer* twist = Add<TwistRecognizer>();
    twist->Method = TwistMethod::Pivot;
    Frame();
    Down(0, 500, 500);  // the pivot
    Down(1, 700, 500);
    Frame();
    Frame();
    for (int i = 1; i <= 3; ++i) {
        const float a = 0.05f * float(i);  // about 2.9 degrees a step
        Move(1, 500 + 200 * std::cos(a), 500 + 200 * std::sin(a));
        Frame(0.02);
    }
    Up(1);
    Up(0);
    Frame();
    ASSERT_GE(g_Messages.size(), 3u);
    EXPECT_EQ(g_Messages.front(), "OnTwist Started (500, 500)");
    EXPECT_EQ(g_Messages.back(), "OnTwist Ended (500, 500)");
    // The update that begins it measures its own step too: three steps in all.
    EXPECT_NEAR(twist->get_Gestures()->get_Item(0)->TotalRotation, 0.15f * 57.29578f, 0.01f);
}

TEST_F(FrameworkTest, ARecognizerFollowsTheFingersItIsHandedNotTheScreens)
{
    TouchGestures::set_ScreenDPI(254);  // 100 pixels a centimetre: a drag begins past 25 pixels
    DragRecognizer* drag = Add<DragRecognizer>();
    drag->set_RequiredFingerCount(2);
    Frame();
    drag->set_enabled(false);  // driven by hand below
    Down(0, 100, 100);
    Down(1, 300, 100);
    Down(2, 700, 700);
    Frame();
    // Fingers 0 and 1 of the three on the screen, through a list wrapped twice: a FingerList over a plain list,
    // and the test's own collection over that.
    auto* plain = Transil::New<Transil::List<Finger*>>();
    plain->Add(TouchGestures::GetFinger(0));
    plain->Add(TouchGestures::GetFinger(1));
    FingerView* view = Transil::New<FingerView>();
    view->inner = Transil::New<FingerList>(plain);
    IFingerList* touches = Transil::Cast<IFingerList>(view);
    DragGesture* gesture = drag->get_Gestures()->get_Item(0);
    EXPECT_FALSE(drag->CanBegin(gesture, touches));  // not moved yet
    Move(0, 100, 140);
    Move(1, 300, 140);
    Frame();
    EXPECT_FALSE(drag->CanBegin(gesture, TouchGestures::get_Touches()));  // three fingers
    ASSERT_TRUE(drag->CanBegin(gesture, touches));
    drag->Begin(gesture, 0, touches);
    drag->UpdateGesture(gesture, touches);
    Move(0, 100, 160);
    Move(1, 300, 160);
    Frame();
    drag->UpdateGesture(gesture, touches);
    EXPECT_EQ(gesture->get_Fingers()->get_Count(), 2);
    plain->Remove(TouchGestures::GetFinger(1));  // seen through both wrappers: one finger left, the drag ends
    Frame();
    drag->UpdateGesture(gesture, touches);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{
                              "OnDrag Started (200, 140) delta (0, 40)", "OnDrag InProgress (200, 140) delta (0, 0)",
                              "OnDrag InProgress (200, 160) delta (0, 20)", "OnDrag Ended (200, 160) delta (0, 20)"}));
    EXPECT_GT(view->asked, 10);
    for (int f = 0; f < 3; ++f)
        Up(f);
    Frame();
}

}  // namespace
}  // namespace GesturesTest
