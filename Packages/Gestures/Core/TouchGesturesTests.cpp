// Finger tracking through the touch table: phases over frames, the touch provider's id mapping (an id past
// maxTouches, ids below the offset) and its answers in and after the frame of its map, the swipe direction
// table, unit conversion, clusters, the mouse provider's buttons and wheel emulation, and the detectors' message
// order.
#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/InputManager.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Packages;

namespace GesturesTest {
namespace {

using TouchGesturesTest = GesturesEngineTest;

// The mouse provider over an input manager of the test's own: buttons, the mouse and the wheel set by hand; each
// Frame the player's frame reads the wheel into the scroll axis and starts the next input frame (pressed keys
// cleared).
class MouseProviderTest : public GesturesEngineTest {
protected:
    void SetUp() override
    {
        GesturesEngineTest::SetUp();
        m_Input = static_cast<InputManager*>(
            CreateObjectFromClassID(InputManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(m_Input);
        m_Input->SetSimulateMouseWithTouches(false);
        InputAxis scroll("Mouse ScrollWheel");
        scroll.type = MouseMovement;
        scroll.axis = 2;  // the wheel's turn, as it is
        scroll.sensitivity = 1.0f;
        m_Input->GetAxes().push_back(scroll);
        GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
        VexilEngine::GameObject* object = MakeObject("Mouse");
        m_Provider = object->AddComponent<FGMouseInputProvider>();
        Step();  // Start
    }
    void Step(float scroll = 0)
    {
        m_Input->SetMouseScrollDelta(Vector2f(0.0f, scroll));
        Frame();
    }
    void Mouse(float x, float y) { m_Input->SetMousePosition(Vector2f(x, y)); }
    std::string State(int finger)
    {
        bool down = false;
        VexilEngine::Vector2 position{0, 0};
        m_Provider->GetInputState(finger, down, position);
        char text[64];
        std::snprintf(text, sizeof(text), "%s (%g, %g)", down ? "down" : "up", double(position.x), double(position.y));
        return text;
    }

    InputManager* m_Input = nullptr;
    FGMouseInputProvider* m_Provider = nullptr;
};

TEST_F(MouseProviderTest, ButtonsAreFingersAndTheWheelPinchesTwistsAndPivots)
{
    EXPECT_EQ(m_Provider->get_MaxSimultaneousFingers(), 3);
    Mouse(200, 300);
    m_Input->SetKeyState(KeyCode(323), true);  // the left button
    Step();
    EXPECT_EQ(State(0), "down (200, 300)");
    EXPECT_EQ(State(1), "up (200, 300)");
    m_Input->SetKeyState(KeyCode(323), false);
    m_Input->SetKeyState(KeyCode(324), true);  // the right button
    Step();
    EXPECT_EQ(State(0), "up (200, 300)");
    EXPECT_EQ(State(1), "down (200, 300)");
    m_Input->SetKeyState(KeyCode(324), false);

    // A wheel step of 0.1: two fingers 160 pixels apart on a level line through the mouse.
    Mouse(500, 500);
    Step(0.1f);
    EXPECT_TRUE(m_Provider->get_Pinching());
    EXPECT_EQ(State(0), "down (420, 500)");
    EXPECT_EQ(State(1), "down (580, 500)");
    // However far the wheel closes them, 5 pixels stay between them.
    Step(-10.0f);
    EXPECT_EQ(State(0), "down (497.5, 500)");
    EXPECT_EQ(State(1), "down (502.5, 500)");
    // 0.15 s after the last wheel input both lift.
    Step();
    EXPECT_TRUE(m_Provider->get_Pinching());
    Frames(3);
    EXPECT_FALSE(m_Provider->get_Pinching());
    EXPECT_EQ(State(0), "up (500, 500)");

    // With the twist key held the wheel turns the pair at the starting gap: 0.9 gives 90 degrees.
    m_Input->SetKeyState(KeyCode(306), true);  // left control
    Step(0.9f);
    EXPECT_TRUE(m_Provider->get_Twisting());
    EXPECT_EQ(State(0), "down (500, 425)");
    EXPECT_EQ(State(1), "down (500, 575)");
    m_Input->SetKeyState(KeyCode(306), false);
    Step();
    Frames(3);
    EXPECT_FALSE(m_Provider->get_Twisting());

    // The pivot key: nothing until the mouse is 50 pixels away, then finger 0 holds where the key went down.
    Mouse(100, 100);
    m_Input->SetKeyState(KeyCode(308), true);  // left alt
    Step();
    Mouse(140, 100);
    Step();
    EXPECT_FALSE(m_Provider->get_Pivoting());
    EXPECT_EQ(State(0), "up (140, 100)");
    Mouse(200, 100);
    Step();
    EXPECT_TRUE(m_Provider->get_Pivoting());
    EXPECT_EQ(State(0), "down (100, 100)");
    EXPECT_EQ(State(1), "down (200, 100)");
    m_Input->SetKeyState(KeyCode(308), false);
    Step();
    EXPECT_FALSE(m_Provider->get_Pivoting());
    EXPECT_EQ(State(1), "up (200, 100)");
}

TEST_F(TouchGesturesTest, FingerPhasesOverAContactThatMovesThenHolds)
{
    MakeManager();
    Down(0, 100, 100);
    Frame(0.02);
    Finger* finger = TouchGestures::GetFinger(0);
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Begin);
    Move(0, 110, 100);
    Frame(0.02);
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Moving);
    EXPECT_EQ(finger->get_DeltaPosition(), (VexilEngine::Vector2{10, 0}));
    Frame(0.02);  // 0.02 s still: moving
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Moving);
    Frame(0.02);  // 0.04 s
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Moving);
    Frame(0.02);  // 0.06 s: stationary, no time yet
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Stationary);
    EXPECT_FLOAT_EQ(finger->get_TimeStationary(), 0.0f);
    Frame(0.02);
    EXPECT_NEAR(finger->get_TimeStationary(), 0.02f, 1e-4f);
    Up(0);
    Frame(0.02);
    EXPECT_EQ(finger->get_Phase(), FingerPhase::None);
    EXPECT_TRUE(finger->get_WasDown());
}

TEST_F(TouchGesturesTest, TouchesInIndexOrderAndIdsOutsideTheMapIgnored)
{
    TouchGestures* manager = MakeManager(2);
    EXPECT_EQ(manager->get_MaxFingers(), 2);
    Down(0, 10, 10);
    Down(1, 20, 20);
    Down(2, 30, 30);  // slot id 2: past maxTouches 2
    Frame();
    IFingerList* touches = TouchGestures::get_Touches();
    ASSERT_EQ(touches->get_Count(), 2);
    EXPECT_EQ(touches->get_Item(0)->get_Index(), 0);
    EXPECT_EQ(touches->get_Item(1)->get_Index(), 1);
    // An offset larger than an id gives a negative index: ignored, never indexed.
    auto* provider = Transil::Cast<FGTouchInputProvider>(manager->get_InputProvider());
    provider->touchIdOffset = 1;
    Frame();
    EXPECT_FALSE(TouchGestures::GetFinger(1)->get_IsDown() && TouchGestures::GetFinger(0)->get_IsDown() &&
                 TouchGestures::get_Touches()->get_Count() > 2);
    EXPECT_EQ(TouchGestures::get_Touches()->get_Count(), 2);
}

TEST_F(TouchGesturesTest, TheTouchProviderAnswersWithTheTouchesOfTheCurrentFrame)
{
    VexilEngine::GameObject* object = MakeObject("Touches");
    auto* provider = object->AddComponent<FGTouchInputProvider>();
    auto text = [](bool down, VexilEngine::Vector2 position) {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%s (%g, %g)", down ? "down" : "up", double(position.x),
                      double(position.y));
        return std::string(buffer);
    };
    auto state = [&](int finger) {
        bool down = false;
        VexilEngine::Vector2 position{0, 0};
        provider->GetInputState(finger, down, position);
        return text(down, position);
    };
    // What the input itself says of the finger this frame.
    auto live = [&](int finger) {
        for (int32_t i = 0; i < VexilEngine::Input::get_touchCount(); ++i) {
            VexilEngine::Touch touch = VexilEngine::Input::GetTouch(i);
            if (touch.get_fingerId() != finger)
                continue;
            const bool down = touch.get_phase() != VexilEngine::TouchPhase::Ended &&
                              touch.get_phase() != VexilEngine::TouchPhase::Canceled;
            return text(down, down ? touch.get_position() : VexilEngine::Vector2{0, 0});
        }
        return text(false, VexilEngine::Vector2{0, 0});
    };
    auto expectLive = [&] {
        for (int finger = 0; finger < 3; ++finger)
            EXPECT_EQ(state(finger), live(finger)) << "finger " << finger;
    };
    Down(0, 100, 100);
    Down(1, 300, 200);
    Frame();  // the provider's own update maps this frame's touches
    expectLive();
    const std::string first = state(0);
    // Disabled, it maps no more: a later frame's answers still follow the input, through the last map.
    provider->set_enabled(false);
    Move(0, 150, 120);
    Up(1);
    Frame();
    expectLive();
    EXPECT_NE(state(0), first);
    EXPECT_EQ(state(1), "up (0, 0)");
}

TEST_F(TouchGesturesTest, AMissingProviderIsLoggedAndTheFilterHoldsTheContact)
{
    {
        ConsoleCapture log;
        VexilEngine::GameObject* object = MakeObject("Bare");
        TouchGestures* manager = object->AddComponent<TouchGestures>();
        EXPECT_TRUE(log.Contains("Invalid InputProvider (null)"));
        TouchGestures::instance = nullptr;
        VexilEngine::Object::DestroyImmediate(manager);
    }
    MakeManager();
    TouchGestures::set_GlobalTouchFilter(Transil::NewDelegateFromLambda<GlobalTouchFilterDelegate>(
        [](int32_t, VexilEngine::Vector2 p) { return p.x > 50; }));
    Down(0, 10, 10);
    Frame();
    Finger* finger = TouchGestures::GetFinger(0);
    EXPECT_EQ(finger->get_Phase(), FingerPhase::None);
    EXPECT_TRUE(finger->get_IsFiltered());
    Move(0, 60, 10);
    Frame();
    EXPECT_EQ(finger->get_Phase(), FingerPhase::Begin);
    EXPECT_EQ(finger->get_StartPosition(), (VexilEngine::Vector2{60, 10}));
    EXPECT_TRUE(finger->get_IsFiltered());
    Up(0);
    Frame();
    EXPECT_FALSE(finger->get_IsFiltered());
}

TEST_F(TouchGesturesTest, SwipeDirectionsAndUnits)
{
    struct Case {
        VexilEngine::Vector2 dir;
        float tolerance;
        SwipeDirection expected;
    };
    const Case cases[] = {{{1, 0}, 1, SwipeDirection::Right},
                          {{0, 1}, 1, SwipeDirection::Up},
                          {{-1, -1}, 1, SwipeDirection::LowerLeftDiagonal},
                          {{1, 1}, 1, SwipeDirection::UpperRightDiagonal},
                          {{1, -0.1f}, 1, SwipeDirection::Right},
                          {{1, 0.3f}, 0.5f, SwipeDirection::None}};
    for (const Case& c : cases)
        EXPECT_EQ(TouchGestures::GetSwipeDirection(c.dir, c.tolerance), c.expected) << c.dir.x << "," << c.dir.y;
    TouchGestures::set_ScreenDPI(96);
    EXPECT_FLOAT_EQ(TouchGestures::Convert(1, DistanceUnit::Inches, DistanceUnit::Pixels), 96.0f);
    EXPECT_FLOAT_EQ(TouchGestures::Convert(96, DistanceUnit::Pixels, DistanceUnit::Centimeters), 2.54f);
    auto* empty = Transil::New<FingerList>();
    EXPECT_EQ(empty->GetOldest(), nullptr);
    EXPECT_FALSE(empty->AllMoving());
    EXPECT_TRUE(empty->MovingInSameDirection(0.5f));
}

TEST_F(TouchGesturesTest, AWrappingFingerListSharesItsListAndEnumeratesIt)
{
    Finger* first = Transil::New<Finger>(3);
    Finger* second = Transil::New<Finger>(4);
    auto* plain = Transil::New<Transil::List<Finger*>>();
    plain->Add(first);
    auto* wrapped = Transil::New<FingerList>(plain);
    plain->Add(second);  // changes of either side show in the other
    EXPECT_EQ(wrapped->get_Count(), 2);
    EXPECT_TRUE(wrapped->Remove(first));
    EXPECT_FALSE(wrapped->Remove(first));
    ASSERT_EQ(plain->get_Count(), 1);
    EXPECT_EQ(plain->get_Item(0), second);
    // Enumerated as any enumerable is, through the record.
    IFingerList* touches = wrapped;
    Transil::IEnumerator* items = static_cast<Transil::IEnumerable*>(touches)->GetEnumerator();
    std::vector<Transil::Object*> seen;
    while (items->MoveNext())
        seen.push_back(items->get_Current());
    EXPECT_EQ(seen, (std::vector<Transil::Object*>{second}));
    // Lists made empty own a list each.
    auto* a = Transil::New<FingerList>();
    auto* b = Transil::New<FingerList>();
    a->Add(first);
    EXPECT_EQ(b->get_Count(), 0);
}

TEST_F(TouchGesturesTest, TheFingerListsGettersAreBoundWhenTheClassIsFirstUsed)
{
    Transil::New<FingerList>();
    ASSERT_NE(FingerList::delGetFingerStartPosition, nullptr);
    ASSERT_NE(FingerList::delGetFingerPosition, nullptr);
    ASSERT_NE(FingerList::delGetFingerPreviousPosition, nullptr);
    ASSERT_NE(FingerList::delGetFingerDistanceFromStart, nullptr);
    Finger* finger = Transil::New<Finger>(0);
    finger->startPos = Vector2{1, 2};
    finger->pos = Vector2{3, 4};
    finger->prevPos = Vector2{5, 6};
    finger->distFromStart = 7;
    EXPECT_EQ(FingerList::delGetFingerStartPosition->Invoke(finger), (Vector2{1, 2}));
    EXPECT_EQ(FingerList::delGetFingerPosition->Invoke(finger), (Vector2{3, 4}));
    EXPECT_EQ(FingerList::delGetFingerPreviousPosition->Invoke(finger), (Vector2{5, 6}));
    EXPECT_EQ(FingerList::delGetFingerDistanceFromStart->Invoke(finger), 7.0f);
    // The two getter types are instances of one generic delegate, as scripts see them.
    Transil::Class* vector2Getter = FingerList::Vector2Getter::StaticClass();
    Transil::Class* floatGetter = FingerList::FloatGetter::StaticClass();
    EXPECT_NE(vector2Getter, floatGetter);
    EXPECT_EQ(FingerList::delGetFingerPosition->m_Class, vector2Getter);
    EXPECT_EQ(FingerList::delGetFingerDistanceFromStart->m_Class, floatGetter);
}

TEST_F(TouchGesturesTest, ClustersByPlaceAndTimeWithIdsNeverRepeated)
{
    MakeManager();
    FingerClusterManager* clusters = TouchGestures::get_DefaultClusterManager();
    Down(0, 100, 100);
    Down(1, 200, 100);  // 100 pixels apart: one cluster
    Down(2, 600, 100);  // 400 pixels from the first: another
    Frame();
    clusters->Update();
    ASSERT_EQ(clusters->get_Clusters()->get_Count(), 2);
    EXPECT_EQ(clusters->get_Clusters()->get_Item(0)->Fingers->get_Count(), 2);
    const int32_t secondId = clusters->get_Clusters()->get_Item(1)->Id;
    Up(2);
    Frames(3, 0.2);     // 0.6 s
    Down(3, 150, 100);  // beside the first, but 0.6 s later: a cluster of its own, a new id
    Frame();
    clusters->Update();
    ASSERT_EQ(clusters->get_Clusters()->get_Count(), 2);
    EXPECT_GT(clusters->get_Clusters()->get_Item(1)->Id, secondId);
}

TEST_F(TouchGesturesTest, DetectorsSendDownMoveAndUpToTheTargetOnce)
{
    MakeManager();
    VexilEngine::GameObject* object = MakeObject("Detectors");
    object->AddComponent<Receiver>();
    object->AddComponent<FingerDownDetector>();
    object->AddComponent<FingerMotionDetector>()->TrackStationary = false;
    object->AddComponent<FingerUpDetector>();
    Frame();
    Down(0, 100, 100);
    Frame();
    Move(0, 120, 100);
    Frame();
    Up(0);
    Frame();
    const std::vector<std::string> expected = {"OnFingerDown 0 (100, 100)", "OnFingerMove 0 (100, 100)",
                                               "OnFingerMove 0 (120, 100)", "OnFingerMove 0 (120, 100)",
                                               "OnFingerUp 0 (120, 100)"};
    EXPECT_EQ(g_Messages, expected);
}

}  // namespace
}  // namespace GesturesTest
