// The view and object components: pinch to scale with its limits and weights, hover scale, the drag view's
// pitch limits and aimed speed, the pinch zoom's field-of-view floor, and components without the recognizer,
// camera or renderer they work on.
#include "Packages/Gestures/Toolbox/GestureManipulators.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;

namespace GesturesTest {
namespace {

using ManipulatorsTest = GesturesEngineTest;

// Builds a pinch with a spread in pixels and nothing else, so a handler can be called directly
// without fingers or a recognizer.
PinchGesture* PinchOf(float delta)
{
    auto* pinch = Transil::New<PinchGesture>();
    pinch->delta = delta;
    return pinch;
}

TEST_F(ManipulatorsTest, PinchToScaleFollowsTheSpreadWithinItsLimitsAndWeights)
{
    TouchGestures::set_ScreenDPI(254);  // 100 pixels a centimetre
    VexilEngine::GameObject* object = MakeObject("Scaled");
    TBPinchToScale* scale = object->AddComponent<TBPinchToScale>();
    // No smoothing, so the transform reaches the ideal amount in a single frame and can be
    // compared exactly.
    scale->smoothingSpeed = 0;
    scale->scaleWeights = {1, 1, 0};
    Frame();
    scale->OnPinch(PinchOf(100));
    EXPECT_FLOAT_EQ(scale->get_IdealScaleAmount(), 2.0f);
    // The same centimetre of spread again changes nothing, which shows that 2 is the upper limit
    // and not just the sum so far.
    scale->OnPinch(PinchOf(100));
    EXPECT_FLOAT_EQ(scale->get_IdealScaleAmount(), 2.0f);
    Frame();
    // The z axis is 0 because its weight is 0.
    EXPECT_EQ(object->get_transform()->get_localScale(), (VexilEngine::Vector3{2, 2, 0}));
    // 500 pixels closer is 5 cm, far more than the range allows, so the amount stops at the lower
    // limit of 0.5.
    scale->OnPinch(PinchOf(-500));
    EXPECT_FLOAT_EQ(scale->get_IdealScaleAmount(), 0.5f);
}

TEST_F(ManipulatorsTest, HoverScaleGrowsOnEnterAndRestoresOnExit)
{
    VexilEngine::GameObject* object = MakeObject("Hovered");
    // Has to be set before the first frame, as Start records the scale that the hover works from.
    object->get_transform()->set_localScale({2, 2, 2});
    TBHoverChangeScale* hover = object->AddComponent<TBHoverChangeScale>();
    TBHoverChangeMaterial* material = object->AddComponent<TBHoverChangeMaterial>();  // no renderer: no change
    Frame();
    auto* e = Transil::New<FingerHoverEvent>();
    e->phase = FingerHoverPhase::Enter;
    hover->OnFingerHover(e);
    material->OnFingerHover(e);
    // 2 * 1.5 = 3 on each axis.
    EXPECT_EQ(object->get_transform()->get_localScale(), (VexilEngine::Vector3{3, 3, 3}));
    e->phase = FingerHoverPhase::Exit;
    hover->OnFingerHover(e);
    EXPECT_EQ(object->get_transform()->get_localScale(), (VexilEngine::Vector3{2, 2, 2}));
}

TEST_F(ManipulatorsTest, DragViewAimsItsSpeedAndKeepsThePitchInItsLimits)
{
    TouchGestures::set_ScreenDPI(254);
    // 350 - 360 = -10.
    EXPECT_FLOAT_EQ(TBDragView::NormalizePitch(350), -10.0f);
    MakeManager();
    VexilEngine::GameObject* object = MakeObject("View");
    object->AddComponent<DragRecognizer>();
    TBDragView* view = object->AddComponent<TBDragView>();
    Frame();
    auto* drag = Transil::New<DragGesture>();
    drag->set_State(GestureRecognitionState::InProgress);
    // This gesture is never updated again, so the same movement keeps driving the view in each
    // later frame.
    drag->set_DeltaMove({0, 100});  // 1 cm up in one update
    view->OnDrag(drag);
    view->dragAcceleration = 1000;  // reach the aimed speed within the frame
    Frame(0.001);
    EXPECT_NEAR(view->get_AngularVelocity().y, 360.0f, 1.0f);
    // 20 frames of 0.05 s make one second, enough for a full turn at this speed, so a pitch that
    // rests at 60 must have been held by the limit.
    for (int i = 0; i < 20; ++i)
        Frame(0.05);
    // Euler angles are read back as 0 to 360, so the pitch is made signed before the comparison.
    const float pitch = TBDragView::NormalizePitch(object->get_transform()->get_localEulerAngles().x);
    EXPECT_NEAR(pitch, 60.0f, 0.01f);
}

TEST_F(ManipulatorsTest, PinchZoomChangesTheFieldOfViewFromItsDefaultDownToItsFloor)
{
    MakeManager();
    VexilEngine::GameObject* object = MakeObject("Zoomed");
    // Start looks for a recognizer on the object; without one the zoom would warn and disable
    // itself, as the last test shows.
    object->AddComponent<PinchRecognizer>();
    VexilEngine::Camera* camera = object->AddComponent<VexilEngine::Camera>();
    camera->set_fieldOfView(60);
    TBPinchZoom* zoom = object->AddComponent<TBPinchZoom>();
    zoom->zoomMethod = ZoomMethod::FOV;
    // Leaves room for the amount of 90 below, so that the floor of the field of view decides the
    // result and not the zoom limit.
    zoom->maxZoomAmount = 100;
    Frame();
    EXPECT_FLOAT_EQ(zoom->get_DefaultFov(), 60.0f);
    EXPECT_FLOAT_EQ(zoom->get_CameraFov(), 60.0f);
    zoom->set_ZoomAmount(15);
    EXPECT_FLOAT_EQ(zoom->get_CameraFov(), 45.0f);
    // A new default is where the next zoom starts from; past it the field of view stops at 0.1.
    zoom->set_DefaultFov(40);
    // Counts from the new default, 40 - 15 = 25, and not from the 45 reached before.
    zoom->set_ZoomAmount(15);
    EXPECT_FLOAT_EQ(camera->get_fieldOfView(), 25.0f);
    // 40 - 90 would be -50, so the floor of 0.1 takes over.
    zoom->set_ZoomAmount(90);
    EXPECT_FLOAT_EQ(zoom->get_CameraFov(), 0.1f);
    zoom->set_CameraFov(70);
    EXPECT_FLOAT_EQ(camera->get_fieldOfView(), 70.0f);
    // The position method moves along the forward axis from the default position.
    zoom->zoomMethod = ZoomMethod::Position;
    zoom->set_DefaultPos({1, 2, 3});
    zoom->set_ZoomAmount(4);
    // The object is not turned, so forward is +z: 3 + 4 = 7, and x and y stay.
    EXPECT_EQ(object->get_transform()->get_position(), (VexilEngine::Vector3{1, 2, 7}));
}

TEST_F(ManipulatorsTest, ComponentsWithoutWhatTheyNeedWarnOrDoNothing)
{
    VexilEngine::GameObject* object = MakeObject("Bare");
    // Capturing starts before the frame, since the warnings are written while the components
    // start.
    ConsoleCapture log;
    TBPan* pan = object->AddComponent<TBPan>();
    TBPinchZoom* zoom = object->AddComponent<TBPinchZoom>();
    zoom->zoomMethod = ZoomMethod::FOV;
    TBTwistToRotate* twist = object->AddComponent<TBTwistToRotate>();
    twist->Axis = RotationAxis::CameraZ;
    TBDragToMove* mover = object->AddComponent<TBDragToMove>();
    Frame();
    EXPECT_TRUE(log.Contains("No drag recognizer found on Bare. Disabling TBPan.")) << log.Text();
    EXPECT_TRUE(log.Contains("No pinch recognizer found on Bare. Disabling TBPinchZoom.")) << log.Text();
    EXPECT_FALSE(pan->get_enabled());
    zoom->set_ZoomAmount(10);  // no camera: nothing to zoom
    // The amount is stored even though no camera could show it.
    EXPECT_FLOAT_EQ(zoom->get_ZoomAmount(), 10.0f);
    zoom->set_CameraFov(30);
    EXPECT_EQ(zoom->get_CameraFov(), 0.0f);
    EXPECT_EQ(twist->GetRotationAxis(), (VexilEngine::Vector3{0, 0, 1}));
    VexilEngine::Vector3 point;
    EXPECT_FALSE(mover->ProjectScreenPointOnDragPlane({1, 2, 3}, {10, 10}, point));
    // On failure the point is the reference point, not the untouched initial value.
    EXPECT_EQ(point, (VexilEngine::Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace GesturesTest
