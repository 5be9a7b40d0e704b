// Mouse emulation over the real touch table and input manager: one finger pressed, dragged and lifted; four
// fingers on three buttons; the GUI events with their fields; the simulate switch; no input manager yet.
#include "Runtime/Platform/iOS/Internal/TouchToMouse.h"

#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/TestSupport/FakeTouches.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/TestSupport/InputTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace TouchToMouseTestsFile {

namespace {

using TouchTest::FakeView;
// A finger on the main view; locations in points, origin top left.
using Finger = TouchTest::FakeTouch;

// A 640 x 960 pixel screen under a 320 x 480 point view: one point is two pixels.
int ScreenWidth() { return 640; }
int ScreenHeight() { return 960; }

std::shared_ptr<FakeView> s_MainView;
TouchView* GetMainView() { return s_MainView.get(); }

std::vector<GUIEventRecord> s_Events;
void RecordEvent(const GUIEventRecord& event) { s_Events.push_back(event); }

const float kFar = std::numeric_limits<float>::max();

class TouchToMouseTest : public InputManagerTestBase {
protected:
    void SetUp() override
    {
        InputManagerTestBase::SetUp();
        SetPlayerScreenHooks({.screenWidth = &ScreenWidth, .screenHeight = &ScreenHeight});
        s_MainView = std::make_shared<FakeView>(320.0f, 480.0f);
        SetPlatformMainViewHooks({.getMainView = GetMainView});
        SetPlatformGUIInputHooks({.pushGUIInputEvent = RecordEvent});
        ResetTouchToMouseEmulation();
        InstallTouchToMouseEmulation();
        InitializeInput();
        s_Events.clear();
    }
    void TearDown() override
    {
        ShutdownInput();
        ResetTouchToMouseEmulation();
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
        s_MainView.reset();
        s_Events.clear();
        InputManagerTestBase::TearDown();
    }

    std::shared_ptr<Finger> NewFinger()
    {
        auto finger = std::make_shared<Finger>(s_MainView.get());
        m_Down.push_back(finger);
        return finger;
    }
    // One touch event of the given fingers, then the frame closes (which runs the emulation) and the input
    // manager's frame ends as the player loop's would have before the next one.
    void Frame(std::initializer_list<std::shared_ptr<Finger>> fingers)
    {
        m_Input->NewFrame();
        s_Events.clear();
        if (fingers.size() != 0) {
            std::vector<PlatformTouchRef> touches(fingers.begin(), fingers.end());
            std::vector<PlatformTouchRef> all(m_Down.begin(), m_Down.end());
            ProcessTouchEvent(touches, all);
            for (const auto& finger : fingers) {
                if (finger->m_Phase == TouchPhase::Ended)
                    std::erase(m_Down, finger);
            }
        }
        AdvanceTouchFrame();
    }
    std::vector<bool> Buttons() const
    {
        return {m_Input->GetMouseButton(0), m_Input->GetMouseButton(1), m_Input->GetMouseButton(2),
                m_Input->GetMouseButton(3)};
    }

    std::vector<std::shared_ptr<Finger>> m_Down;
};

void ExpectEvent(const GUIEventRecord& event, SInt32 type, SInt32 button, Vector2f position, Vector2f delta,
                 SInt32 clickCount = 1)
{
    EXPECT_EQ(event.m_Type, type);
    EXPECT_EQ(event.m_Button, button);
    EXPECT_EQ(event.m_MousePosition, position);
    EXPECT_EQ(event.m_Delta, delta);
    EXPECT_EQ(event.m_Pressure, 1.0f);
    EXPECT_EQ(event.m_ClickCount, clickCount);
}

// The second record of every release: off every control, with Init's values otherwise.
void ExpectFarRelease(const GUIEventRecord& event)
{
    EXPECT_EQ(event.m_Type, kGUIEventMouseUp);
    EXPECT_EQ(event.m_Button, 0);
    EXPECT_EQ(event.m_MousePosition, Vector2f(kFar, kFar));
    EXPECT_EQ(event.m_Delta, Vector2f(0, 0));
    EXPECT_EQ(event.m_Pressure, 0.0f);
    EXPECT_EQ(event.m_ClickCount, 0);
}

}  // namespace

TEST(GUIEventRecord, InitIgnoresTheRecordAndZeroesEveryField)
{
    GUIEventRecord event;
    event.m_Type = 3;
    event.m_MousePosition = Vector2f(1, 2);
    event.m_Delta = Vector2f(3, 4);
    event.m_Button = 1;
    event.m_Pressure = 1.0f;
    event.m_ClickCount = 2;
    event.Init();
    EXPECT_EQ(event.m_Type, kGUIEventIgnore);
    EXPECT_EQ(event.m_MousePosition, Vector2f(0, 0));
    EXPECT_EQ(event.m_Delta, Vector2f(0, 0));
    EXPECT_EQ(event.m_Button, 0);
    EXPECT_EQ(event.m_Pressure, 0.0f);
    EXPECT_EQ(event.m_ClickCount, 0);
}

TEST_F(TouchToMouseTest, OneFingerPressesDragsAndReleasesButtonZero)
{
    auto finger = NewFinger();
    finger->m_TapCount = 2;
    finger->Set(TouchPhase::Began, 10, 20);  // pixels (20, 920), bottom left; (20, 40) from the top
    Frame({finger});
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(m_Input->GetMouseButtonDown(0));
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(20, 920));
    EXPECT_EQ(m_Input->GetMouseDelta(), Vector2f(20, 920));  // from the origin: nothing was seen before
    ASSERT_EQ(s_Events.size(), 2u);
    ExpectEvent(s_Events[0], kGUIEventMouseMove, 0, Vector2f(20, 40), Vector2f(20, 920), 2);
    ExpectEvent(s_Events[1], kGUIEventMouseDown, 0, Vector2f(20, 40), Vector2f(20, 920), 2);

    finger->Set(TouchPhase::Moved, 15, 25);  // pixels (30, 910)
    Frame({finger});
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(m_Input->GetMouseButtonDown(0));
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(30, 910));
    EXPECT_EQ(m_Input->GetMouseDelta(), Vector2f(10, -10));
    ASSERT_EQ(s_Events.size(), 1u);
    ExpectEvent(s_Events[0], kGUIEventMouseDrag, 0, Vector2f(30, 50), Vector2f(10, -10), 2);

    // A resting finger: still held, no movement, no event.
    Frame({});
    EXPECT_TRUE(m_Input->GetMouseButton(0));
    EXPECT_EQ(m_Input->GetMouseDelta(), Vector2f(0, 0));
    EXPECT_TRUE(s_Events.empty());

    // Released in the frame scripts see Ended; the release is posted where the finger was, then far away.
    finger->Set(TouchPhase::Ended, 15, 25);
    Frame({finger});
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(m_Input->GetMouseButtonUp(0));
    ASSERT_EQ(s_Events.size(), 2u);
    // Click count 1: only the tap counts of active touches count, and the lifted finger is not active.
    ExpectEvent(s_Events[0], kGUIEventMouseUp, 0, Vector2f(30, 50), Vector2f(0, 0));
    ExpectFarRelease(s_Events[1]);

    // No touch visible: the position stays, nothing is posted, no key changes.
    Frame({});
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(30, 910));
    EXPECT_FALSE(m_Input->GetMouseButtonUp(0));
    EXPECT_TRUE(s_Events.empty());
}

TEST_F(TouchToMouseTest, ThreeButtonsFollowTheActiveCountAndAFourthFingerOnlyMovesTheAverage)
{
    std::vector<std::shared_ptr<Finger>> fingers;
    for (int i = 0; i < 4; ++i)
        fingers.push_back(NewFinger());
    fingers[0]->Set(TouchPhase::Began, 10, 10);
    fingers[1]->Set(TouchPhase::Began, 20, 10);
    fingers[2]->Set(TouchPhase::Began, 30, 10);
    fingers[3]->Set(TouchPhase::Began, 60, 30);
    Frame({fingers[0], fingers[1], fingers[2], fingers[3]});
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, false}));
    // Pixels x 20, 40, 60, 120 and y 940, 940, 940, 900.
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(60, 930));
    // A move, then presses of buttons 0 and 1; button 2 is a key state only.
    ASSERT_EQ(s_Events.size(), 3u);
    EXPECT_EQ(s_Events[0].m_Type, kGUIEventMouseMove);
    ExpectEvent(s_Events[1], kGUIEventMouseDown, 0, Vector2f(60, 30), Vector2f(60, 930));
    ExpectEvent(s_Events[2], kGUIEventMouseDown, 1, Vector2f(60, 30), Vector2f(60, 930));

    // Lifting one of four leaves three active: every button stays down.
    fingers[3]->Set(TouchPhase::Ended, 60, 30);
    Frame({fingers[3]});
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(m_Input->GetMouseButtonUp(2));

    // Down to two: button 2 goes up, no event for it.
    fingers[2]->Set(TouchPhase::Ended, 30, 10);
    Frame({fingers[2]});
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(m_Input->GetMouseButtonUp(2));
    for (const GUIEventRecord& event : s_Events)
        EXPECT_NE(event.m_Type, kGUIEventMouseUp);

    // Two fingers moving drag with button 1; the position is their average.
    fingers[0]->Set(TouchPhase::Moved, 15, 10);
    fingers[1]->Set(TouchPhase::Moved, 35, 10);
    Frame({fingers[0], fingers[1]});
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(50, 940));
    ASSERT_EQ(s_Events.size(), 1u);
    EXPECT_EQ(s_Events[0].m_Type, kGUIEventMouseDrag);
    EXPECT_EQ(s_Events[0].m_Button, 1);

    // Both lifted: releases of button 0 and then 1, each followed by the far release.
    fingers[0]->Set(TouchPhase::Ended, 15, 10);
    fingers[1]->Set(TouchPhase::Ended, 35, 10);
    Frame({fingers[0], fingers[1]});
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false}));
    ASSERT_EQ(s_Events.size(), 4u);
    EXPECT_EQ(s_Events[0].m_Type, kGUIEventMouseUp);
    EXPECT_EQ(s_Events[0].m_Button, 0);
    ExpectFarRelease(s_Events[1]);
    EXPECT_EQ(s_Events[2].m_Type, kGUIEventMouseUp);
    EXPECT_EQ(s_Events[2].m_Button, 1);
    ExpectFarRelease(s_Events[3]);
}

TEST_F(TouchToMouseTest, WithSimulationOffKeysAreLeftAloneButEventsStillPost)
{
    m_Input->SetSimulateMouseWithTouches(false);
    auto finger = NewFinger();
    finger->Set(TouchPhase::Began, 10, 20);
    Frame({finger});
    EXPECT_FALSE(m_Input->GetMouseButton(0));
    EXPECT_EQ(m_Input->GetMousePosition(), Vector2f(20, 920));
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[1].m_Type, kGUIEventMouseDown);

    // A key the game set itself is not released by the emulation either.
    m_Input->SetKeyState(kFirstMouseButtonKeyCode, true);
    finger->Set(TouchPhase::Ended, 10, 20);
    Frame({finger});
    EXPECT_TRUE(m_Input->GetMouseButton(0));
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[0].m_Type, kGUIEventMouseUp);
}

TEST_F(TouchToMouseTest, WithoutAnInputManagerNothingHappens)
{
    GetManagerContext().SetManager(ManagerContext::kInputManager, nullptr);
    auto finger = NewFinger();
    finger->Set(TouchPhase::Began, 10, 20);
    Frame({finger});
    EXPECT_TRUE(s_Events.empty());
    EXPECT_FALSE(m_Input->GetMouseButton(0));
}

TEST_F(TouchToMouseTest, OnlyAnInstalledEmulationRunsWhenTheFrameCloses)
{
    ResetTouchToMouseEmulation();
    auto finger = NewFinger();
    finger->Set(TouchPhase::Began, 10, 20);
    Frame({finger});
    EXPECT_TRUE(s_Events.empty());
    EXPECT_FALSE(m_Input->GetMouseButton(0));

    InstallTouchToMouseEmulation();
    finger->Set(TouchPhase::Stationary, 10, 20);
    Frame({finger});
    EXPECT_TRUE(m_Input->GetMouseButton(0));
    EXPECT_FALSE(s_Events.empty());
}

}  // namespace TouchToMouseTestsFile
