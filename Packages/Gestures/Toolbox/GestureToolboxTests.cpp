// The toolbox: the orbit's degrees per centimetre and its pitch limit, ClampAngle's one wrap, an orbit without a
// target; the quick-setup rig (its objects, components and the two finger-count warnings); the debug overlay
// without a manager, and its panel laid out by the immediate-mode GUI.
#include "Packages/Gestures/Toolbox/GestureToolbox.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;

namespace GesturesTest {
namespace {

using ToolboxTest = GesturesEngineTest;

TEST_F(ToolboxTest, OrbitTurnsFortyFiveDegreesPerCentimetreAndStopsAtThePitchLimit)
{
    TouchGestures::set_ScreenDPI(254);  // 100 pixels a centimetre
    MakeManager();
    VexilEngine::GameObject* pivot = MakeObject("Pivot");
    VexilEngine::GameObject* camera = MakeObject("Orbiter");
    TBOrbit* orbit = camera->AddComponent<TBOrbit>();
    orbit->target = pivot->get_transform();
    // Start runs in this frame. The target is set beforehand, so the orbit starts with something
    // to circle.
    Frame();
    EXPECT_NE(camera->GetComponent<PinchRecognizer>(), nullptr);
    EXPECT_FLOAT_EQ(orbit->get_IdealYaw(), 0.0f);
    auto* drag = Transil::New<DragGesture>();
    drag->set_DeltaMove({100, 0});
    orbit->OnDrag(drag);
    // 100 pixels at 100 pixels a centimetre is 1 cm, which gives 45 degrees.
    EXPECT_FLOAT_EQ(orbit->get_IdealYaw(), 45.0f);
    drag->set_DeltaMove({0, 100});
    orbit->OnDrag(drag);
    // The upward drag takes the pitch below zero, and the lower limit holds it at -20.
    EXPECT_FLOAT_EQ(orbit->get_IdealPitch(), -20.0f);
    // A pinch holds the orbit off for 0.25 s.
    auto* pinch = Transil::New<PinchGesture>();
    orbit->OnPinch(pinch);
    drag->set_DeltaMove({100, 0});
    orbit->OnDrag(drag);
    // Still 45, not 90. No frame has run since the pinch, so the clock is inside the hold-off.
    EXPECT_FLOAT_EQ(orbit->get_IdealYaw(), 45.0f);

    // -400 + 360 = -40, inside the limits. Below, 800 - 360 = 440, which the upper limit cuts to
    // 75.
    EXPECT_FLOAT_EQ(TBOrbit::ClampAngle(-400, -75, 75), -40.0f);
    EXPECT_FLOAT_EQ(TBOrbit::ClampAngle(800, -75, 75), 75.0f);

    // Without a target nothing moves and nothing fails.
    orbit->target = nullptr;
    // A position away from the origin, so that a move by Apply would show. The direct call and the
    // LateUpdate within Frame both meet the null target.
    camera->get_transform()->set_position({1, 2, 3});
    orbit->Apply();
    Frame();
    EXPECT_EQ(camera->get_transform()->get_position(), (VexilEngine::Vector3{1, 2, 3}));
}

TEST_F(ToolboxTest, QuickSetupBuildsTheWholeRigAndWarnsOnceForEachTwoFingerCount)
{
    VexilEngine::GameObject* rig = MakeObject("Rig");
    // The component is added while the object is inactive, so its callbacks wait until the object
    // is switched on again.
    rig->SetActive(false);
    TBQuickSetup* setup = rig->AddComponent<TBQuickSetup>();
    rig->SetActive(true);
    // Capturing can begin this late because the rig is built in Start, which the next Frame runs;
    // the warnings fall inside the capture.
    ConsoleCapture log;
    Frame();
    const std::string text = log.Text();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Pinch only supports 2 fingers"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Twist only supports 2 fingers"), 1) << text;
    // The test made no manager, so the one found here was added by the setup.
    EXPECT_EQ(rig->GetComponents<TouchGestures>()->Length(), 1);
    EXPECT_EQ(rig->GetComponents<ScreenRaycaster>()->Length(), 1);
    EXPECT_EQ(rig->get_transform()->get_childCount(), 3);
    // Counts script components, so the children's transforms are left out. The expected 15 are 4
    // finger detectors, 5 one-finger recognizers (drag, long press, swipe, tap, double tap), pinch
    // and twist, and 4 two-finger recognizers.
    int32_t components = 0;
    for (int32_t i = 0; i < rig->get_transform()->get_childCount(); ++i)
        components += rig->get_transform()
                          ->GetChild(i)
                          ->get_gameObject()
                          ->GetComponents<VexilEngine::TransilBehaviour>()
                          ->Length();
    EXPECT_EQ(components, 15);
    EXPECT_EQ(setup->get_DoubleTap()->RequiredTaps, 2);
    EXPECT_EQ(setup->get_DoubleTap()->MaxSimultaneousGestures, 2);
    // The setup's limit of 2 isn't passed on to the pinch, unlike the double tap above.
    EXPECT_EQ(setup->get_Pinch()->MaxSimultaneousGestures, 1);
    EXPECT_EQ(Transil::String::ToUtf8(setup->get_TwoFingerDrag()->EventMessageName), "OnTwoFingerDrag");
    // MessageTarget was left unset, so the rig itself has to be the receiver, for recognizers and
    // detectors alike.
    EXPECT_TRUE(VexilEngine::Object::CompareBaseObjects(setup->get_Swipe()->EventMessageTarget, rig));
    EXPECT_TRUE(VexilEngine::Object::CompareBaseObjects(setup->get_FingerUp()->MessageTarget, rig));
}

TEST_F(ToolboxTest, TheDebugOverlayWithoutAManagerSaysSoAndStops)
{
    // MakeManager is left out on purpose; it is the condition under test.
    VexilEngine::GameObject* object = MakeObject("Debug");
    ConsoleCapture log;
    FingerDebug* overlay = object->AddComponent<FingerDebug>();
    Frame();
    EXPECT_TRUE(log.Contains("FG instance not present")) << log.Text();
    EXPECT_FALSE(overlay->get_enabled());
}

TEST_F(ToolboxTest, TheDebugPanelListsTheFingersInItsArea)
{
    RegisterImmediateGUIModule();
    GetPlayerGUIHooks().createGUIManager();
    MakeManager();
    VexilEngine::GameObject* object = MakeObject("Debug");
    FingerDebug* overlay = object->AddComponent<FingerDebug>();
    // Set before the frame and the repaint, since the panel is drawn for the overlay only with
    // this flag on.
    overlay->ShowGUI = true;
    Down(0, 100, 100);
    Frame();
    GetPlayerGUIHooks().repaintGUI();

    // The layout tree is still reachable through this static after the repaint, so the test can
    // read the rectangles without drawing anything itself.
    VexilEngine::GUILayoutGroup* windows = VexilEngine::GUILayoutUtility::current->windows;
    ASSERT_EQ(windows->entries->get_Count(), 1);
    auto* area = static_cast<VexilEngine::GUILayoutGroup*>(windows->entries->get_Item(0));
    // The default GuiRect, which the test didn't change.
    EXPECT_EQ(area->rect.m_XMin, 5.0f);
    EXPECT_EQ(area->rect.m_YMin, 5.0f);
    EXPECT_EQ(area->rect.m_Width, 500.0f);
    EXPECT_EQ(area->rect.m_Height, 500.0f);
    ASSERT_EQ(area->entries->get_Count(), 1);
    auto* panel = static_cast<VexilEngine::GUILayoutGroup*>(area->entries->get_Item(0));
    // The two counts, the finger, its recognizers (none here), the space, the clusters' line and one cluster.
    ASSERT_GE(panel->entries->get_Count(), 5);
    // Positions inside an area count from the area's corner, so the first entry is at (0, 0)
    // although the area begins at (5, 5).
    EXPECT_EQ(panel->entries->get_Item(0)->rect.m_XMin, 0.0f);
    EXPECT_EQ(panel->entries->get_Item(0)->rect.m_YMin, 0.0f);
    GetPlayerGUIHooks().destroyGUIManager();
}

}  // namespace
}  // namespace GesturesTest
