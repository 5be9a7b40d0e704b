// The finger event detectors over a small 2D scene: two boxes under an orthographic camera that a screen raycaster
// casts through. The hover detector's exits and enters as a finger slides from one box to the other and lifts, the
// finger filter, the time a finger was held down, and the motion detector with moves not tracked.
#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "Runtime/Physics2D/TestSupport/Physics2DTestModule.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Packages;

namespace GesturesTest {
namespace {

// What the detectors' handlers saw, in order; the up events' times held down.
std::vector<std::string> g_Events;
std::vector<float> g_Held;

std::string SelectionName(VexilEngine::GameObject* object)
{
    return VexilEngine::Object::op_Implicit(object) ? Transil::String::ToUtf8(object->get_name()) : "none";
}

const char* HoverPhaseName(FingerHoverPhase phase)
{
    return phase == FingerHoverPhase::Enter ? "Enter" : (phase == FingerHoverPhase::Exit ? "Exit" : "None");
}

const char* MotionPhaseName(FingerMotionPhase phase)
{
    static const char* names[] = {"None", "Started", "Updated", "Ended"};
    return names[int(phase)];
}

// The screen is 1000 x 1000 pixels over world x and y from -5 to 5 (100 pixels a unit): box "A" covers pixels 200 to
// 400 across, box "B" 600 to 800, both 400 to 600 up.
class FingerDetectorTest : public GesturesEngineTest {
protected:
    void AddModules(EngineTestScope::Modules& modules) const override { modules.push_back(Module::Physics2D); }
    void SetUp() override
    {
        GesturesEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        g_Events.clear();
        GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
        MakeManager();
        VexilEngine::GameObject* cameraObject = MakeObject("Camera");
        cameraObject->get_transform()->set_position({0, 0, -10});
        m_Camera = cameraObject->AddComponent<VexilEngine::Camera>();
        m_Camera->set_orthographic(true);
        m_Camera->set_orthographicSize(5.0f);
        for (const char* name : {"A", "B"}) {
            VexilEngine::GameObject* box = MakeObject(name);
            box->get_transform()->set_position({name[0] == 'A' ? -2.0f : 2.0f, 0, 0});
            box->AddComponent<VexilEngine::BoxCollider2D>()->set_size({2, 2});
        }
        m_Detectors = MakeObject("Detectors");
    }
    // The detectors' raycaster, casting through the test's camera.
    void AddRaycaster()
    {
        auto* raycaster = m_Detectors->AddComponent<ScreenRaycaster>();
        raycaster->Cameras = Transil::Array<VexilEngine::Camera*>::New(1);
        (*raycaster->Cameras)[0] = m_Camera;
    }

    VexilEngine::Camera* m_Camera = nullptr;
    VexilEngine::GameObject* m_Detectors = nullptr;
};

// A finger put down on A, slid onto B and lifted: an enter on A; in the frame it crosses, the exit from A (the
// record's selection still A) before the enter on B; and an exit from B when it lifts. Nothing while it stays on
// one box, or slides over nothing.
TEST_F(FingerDetectorTest, HoverExitsTheOldObjectBeforeEnteringTheNewAndExitsOnLift)
{
    AddRaycaster();
    auto* hover = m_Detectors->AddComponent<FingerHoverDetector>();
    hover->OnFingerHover.Add(Transil::NewDelegateFromLambda<FingerHoverEventHandler>([](FingerHoverEvent* e) {
        g_Events.push_back(std::string(HoverPhaseName(e->get_Phase())) + " " + SelectionName(e->get_Selection()) +
                           " (previous " + SelectionName(e->PreviousSelection) + ")");
    }));
    Frame();
    Down(0, 300, 500);
    Frame();
    Move(0, 350, 520);  // still on A
    Frames(2);
    Move(0, 700, 500);  // onto B
    Frame();
    Frame();
    Move(0, 700, 900);  // off both
    Frame();
    Move(0, 750, 500);  // back onto B
    Frame();
    Up(0);
    Frames(2);
    const std::vector<std::string> expected = {
        "Enter A (previous none)", "Exit A (previous A)",     "Enter B (previous A)",
        "Exit B (previous B)",     "Enter B (previous none)", "Exit B (previous B)",
    };
    EXPECT_EQ(g_Events, expected);
}

// The filter: an index within the fingers watches that finger alone; one outside them (below 0, or past the last)
// watches every finger.
TEST_F(FingerDetectorTest, TheFingerFilterWatchesOneFingerOrAllOutsideTheFingersIndices)
{
    auto* down = m_Detectors->AddComponent<FingerDownDetector>();
    down->OnFingerDown.Add(Transil::NewDelegateFromLambda<FingerDownEventHandler>(
        [](FingerDownEvent* e) { g_Events.push_back(std::to_string(e->get_Finger()->get_Index())); }));
    Frame();
    struct Case {
        int filter;
        std::vector<std::string> seen;
    };
    const Case cases[] = {{1, {"1"}}, {0, {"0"}}, {-1, {"0", "1"}}, {5, {"0", "1"}}, {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        down->FingerIndexFilter = c.filter;
        g_Events.clear();
        Down(0, 100, 100);
        Frame();
        Down(1, 900, 900);
        Frame();
        Up(0);
        Up(1);
        Frame();
        EXPECT_EQ(g_Events, c.seen);
    }
}

// The up event says how long the finger was down: from the frame it went down to the frame it is seen up.
TEST_F(FingerDetectorTest, AnUpEventHoldsTheTimeTheFingerWasDown)
{
    auto* up = m_Detectors->AddComponent<FingerUpDetector>();
    g_Held.clear();
    up->OnFingerUp.Add(Transil::NewDelegateFromLambda<FingerUpEventHandler>(
        [](FingerUpEvent* e) { g_Held.push_back(e->get_TimeHeldDown()); }));
    Frame();
    // Down, then up in the next frame: the one frame between.
    Down(0, 500, 500);
    Frame(0.05);
    Up(0);
    Frame(0.04);
    // Down for three frames more.
    Down(0, 500, 500);
    Frame(0.05);
    Frame(0.1);
    Frame(0.1);
    Up(0);
    Frame(0.08);
    ASSERT_EQ(g_Held.size(), 2u);
    EXPECT_NEAR(g_Held[0], 0.04f, 1e-4f);
    EXPECT_NEAR(g_Held[1], 0.28f, 1e-4f);
}

// Moves not tracked: a finger that rests on A, slides to B and rests there gives no move event; the stationary end
// on A, and the stationary start and update on B. The start on B, the first event its frame fires (the move's end
// before it fires nothing), picks the object under the finger itself: B, not the A the last event picked.
TEST_F(FingerDetectorTest, WithMovesNotTrackedTheStationaryStartPicksTheObjectItself)
{
    AddRaycaster();
    auto* motion = m_Detectors->AddComponent<FingerMotionDetector>();
    motion->TrackMove = false;
    const auto record = [](FingerMotionEvent* e) {
        g_Events.push_back(std::string(Transil::String::ToUtf8(e->get_Name())) + " " + MotionPhaseName(e->get_Phase()) +
                           " " + SelectionName(e->get_Selection()));
    };
    motion->OnFingerMove.Add(Transil::NewDelegateFromLambda<FingerMotionEventHandler>(record));
    motion->OnFingerStationary.Add(Transil::NewDelegateFromLambda<FingerMotionEventHandler>(record));
    Frame();
    Down(0, 300, 500);
    Frames(3);  // begins, then rests on A
    g_Events.clear();
    Move(0, 700, 500);
    Frame();
    Frames(3);  // rests on B
    Up(0);
    Frame();
    const std::vector<std::string> expected = {
        "OnFingerStationary Ended A",   "OnFingerStationary Started B", "OnFingerStationary Updated B",
        "OnFingerStationary Updated B", "OnFingerStationary Updated B", "OnFingerStationary Ended B",
    };
    EXPECT_EQ(g_Events, expected);
}

}  // namespace
}  // namespace GesturesTest
