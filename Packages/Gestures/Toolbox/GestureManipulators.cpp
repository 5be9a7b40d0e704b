/*
 * Turns drag, tap, pinch, twist and hover gestures into rotation, movement, zoom, scale or
 * material changes of the object that carries the component. The drag view, pan, zoom and scale
 * components keep a target or the running gesture from their handler, and their Update eases
 * towards it by frame time. Tap, twist and hover are applied in the handler itself, though a tap
 * can hand its target to a drag view. Dragging an object moves it at once, or collects the
 * movement for the physics step when it has a rigid body. Start records the starting pose or finds
 * the camera that later steps rely on, so it has to run before the gestures arrive.
 */
#include "Packages/Gestures/Toolbox/GestureManipulators.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(Packages::ZoomMethod, "Packages", "TBPinchZoom/ZoomMethod", "Packages")
{
    b.Value("Position", 0);
    b.Value("FOV", 1);
}
TRANSIL_DEFINE_ENUM(Packages::RotationAxis, "Packages", "TBTwistToRotate/RotationAxis", "Packages")
{
    b.Value("WorldX", 0);
    b.Value("WorldY", 1);
    b.Value("WorldZ", 2);
    b.Value("ObjectX", 3);
    b.Value("ObjectY", 4);
    b.Value("ObjectZ", 5);
    b.Value("CameraX", 6);
    b.Value("CameraY", 7);
    b.Value("CameraZ", 8);
}

namespace Packages {

namespace {
// Pinches and view drags go through this, so their sensitivities are per centimetre of finger
// travel and not tied to the pixel density of a screen.
float ManipulatorCentimeters(float pixels)
{
    return TouchGestures::Convert(pixels, DistanceUnit::Pixels, DistanceUnit::Centimeters);
}

// The warning of a component that needs a recognizer on its object, and the component off; true when it is there.
template <class R>
bool RequireRecognizer(VexilEngine::TransilBehaviour* component, const char* kind, const char* componentName)
{
    // Looks on the component's own object, and only when Start calls it: a recognizer added later
    // does not turn the component on again.
    if (Object::op_Implicit(component->GetComponent<R>()))
        return true;
    Debug::LogWarning(Transil::String::Concat(
        Transil::String::Concat(Transil::String::New(std::string("No ") + kind + " recognizer found on "),
                                component->get_name()),
        Transil::String::New(std::string(". Disabling ") + componentName + ".")));
    component->set_enabled(false);
    return false;
}

// Failed counts as over just like Ended; otherwise a cancelled drag would stay stored and Update
// would go on reading it. Every other state keeps the gesture.
bool DragIsOver(DragGesture* gesture)
{
    const GestureRecognitionState state = gesture->get_State();
    return state == GestureRecognitionState::Failed || state == GestureRecognitionState::Ended;
}
}  // namespace

// ---- Drag view ----

TRANSIL_DEFINE_CLASS(TBDragView, "Packages", "TBDragView", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LookAt);
    TRANSIL_METHOD(get_Dragging);
    TRANSIL_METHOD(get_IdealRotation);
    TRANSIL_METHOD(set_IdealRotation);
    TRANSIL_METHOD(NormalizePitch);
}

// Sensitivity turns centimetres moved in a frame into a wanted turning speed, and the two drag
// rates say how fast the real speed follows it. The pitch limits are in degrees.
void TBDragView::Ctor()
{
    allowUserInput = true;
    sensitivity = 360;
    dragAcceleration = 40;
    dragDeceleration = 15;
    minPitchAngle = -60;
    maxPitchAngle = 60;
    idealRotationSmoothingSpeed = 7;
    idealRotation = Quaternion::get_identity();
}

void TBDragView::Start()
{
    // Awake is called again so that cachedTransform is set before the next line reads it. Taking
    // the current rotation as the ideal keeps the view still until there is input.
    Awake();
    set_IdealRotation(cachedTransform->get_rotation());
    RequireRecognizer<DragRecognizer>(this, "drag", "TBDragView");
}

// Giving a target also ends the turning left over from a drag, since Update follows idealRotation
// only while useAngularVelocity is false. The next permitted drag sets the flag again.
void TBDragView::set_IdealRotation(Quaternion value)
{
    idealRotation = value;
    useAngularVelocity = false;
}

// Only the reference is kept here; Update reads the movement from it each frame until the drag
// ends or fails.
void TBDragView::OnDrag(DragGesture* gesture) { dragGesture = DragIsOver(gesture) ? nullptr : gesture; }

void TBDragView::LookAt(Vector3 pos)
{
    // A caller such as TBLookAtTap may come before this component has woken, so the transform is
    // fetched on demand. The turn itself is left to Update.
    if (!Object::op_Implicit(cachedTransform))
        Awake();
    set_IdealRotation(Quaternion::LookRotation(pos - cachedTransform->get_position()));
}

// Runs in one of two modes: turning by a speed that follows the drag, or easing to idealRotation.
// The flag stays set after the finger lifts, so the view coasts to a stop and does not swing back
// to the old ideal rotation.
void TBDragView::Update()
{
    if (!Object::op_Implicit(cachedTransform))
        return;
    const float dt = Time::get_deltaTime();
    if (get_Dragging() && allowUserInput)
        useAngularVelocity = true;
    if (useAngularVelocity) {
        // Without a drag the wanted speed is zero, so the same Lerp that speeds the view up also
        // slows it down, at the deceleration rate.
        Vector2 wanted{0, 0};
        float rate = dragDeceleration;
        if (get_Dragging()) {
            const Vector2 move = dragGesture->get_DeltaMove();
            // With sensitivity 360, a move of 0.1 cm in this frame asks for a speed of 36. Once
            // that speed is reached, a frame of 0.02 s turns the view by 0.72 degrees.
            wanted = sensitivity * Vector2{ManipulatorCentimeters(move.x), ManipulatorCentimeters(move.y)};
            rate = dragAcceleration;
        }
        angularVelocity = Vector2::Lerp(angularVelocity, wanted, dt * rate);
        Vector2 step = dt * angularVelocity;
        if (reverseControls)
            step = -step;
        const Vector3 angles = cachedTransform->get_localEulerAngles();
        // The angle must be signed before it is clamped: a reading of 350, which means -10, would
        // otherwise be cut to the upper limit of 60.
        const float pitch = std::clamp(NormalizePitch(angles.x + step.y), minPitchAngle, maxPitchAngle);
        // The horizontal step is subtracted while the vertical one is added, and the roll is
        // written back unchanged. Yaw has no limit.
        cachedTransform->set_localEulerAngles(Vector3{pitch, angles.y - step.x, angles.z});
    } else if (idealRotationSmoothingSpeed > 0) {
        // At speed 7 and a frame of 0.02 s the view covers 0.14 of the remaining turn. A speed of
        // zero or less takes the branch below and snaps.
        cachedTransform->set_rotation(
            Quaternion::Slerp(cachedTransform->get_rotation(), idealRotation, dt * idealRotationSmoothingSpeed));
    } else {
        cachedTransform->set_rotation(idealRotation);
    }
}

// ---- Look at tap ----

TRANSIL_DEFINE_CLASS(TBLookAtTap, "Packages", "TBLookAtTap", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnTap);
}

void TBLookAtTap::Start() { RequireRecognizer<TapRecognizer>(this, "tap", "TBLookAtTap"); }

// Casts a ray from the main camera through the tapped point. Without a main camera or a hit
// collider the object keeps its direction.
void TBLookAtTap::OnTap(TapGesture* gesture)
{
    Camera* camera = Camera::get_main();
    if (!Object::op_Implicit(camera))
        return;
    const Vector2 p = gesture->get_Position();
    RaycastHit hit{};
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3{p.x, p.y, 0}), hit))
        return;
    // With a drag view the target has to go through it, because its Update writes the rotation
    // itself and would overwrite a direct turn. Without one the object turns at once.
    if (Object::op_Implicit(dragView))
        dragView->LookAt(hit.get_point());
    else
        get_transform()->LookAt(hit.get_point(), Vector3::get_up());
}

// ---- Pan ----

TRANSIL_DEFINE_CLASS(PanEventHandler, "Packages", "TBPan/PanEventHandler", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(TBPan, "Packages", "TBPan", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(TeleportTo);
    TRANSIL_METHOD(FlyTo);
    TRANSIL_METHOD(ConstrainToMoveArea);
    TRANSIL_METHOD(ConstrainToPanningPlane);
}

void TBPan::Ctor()
{
    sensitivity = 1;
    smoothSpeed = 10;
}

void TBPan::Start()
{
    Awake();
    // The target starts at the current position; otherwise the first Update would pull the object
    // towards whatever idealPos held before.
    idealPos = cachedTransform->get_position();
    RequireRecognizer<DragRecognizer>(this, "drag", "TBPan");
}

void TBPan::OnDrag(DragGesture* gesture) { dragGesture = DragIsOver(gesture) ? nullptr : gesture; }

void TBPan::Update()
{
    if (!Object::op_Implicit(cachedTransform))
        return;
    // A finger that rests without moving is filtered out, so OnPan is raised only for real
    // movement.
    if (dragGesture != nullptr && dragGesture->get_DeltaMove().get_sqrMagnitude() > 0) {
        // The move is used as the gesture reports it, without the centimetre conversion. It runs
        // along the object's own right and up axes, so panning stays in its view plane.
        const Vector2 m = sensitivity * dragGesture->get_DeltaMove();
        const Vector3 move = cachedTransform->get_right() * m.x + cachedTransform->get_up() * m.y;
        // The target moves against the finger, which makes the scene appear to follow it.
        // Listeners receive the move before this change of sign and before the area limits it.
        idealPos = idealPos - move;
        OnPan.Raise(this, move);
    }
    // The target is limited, not only the position. Otherwise it could run far outside the area
    // during a long drag, and a drag back would first have to undo that distance.
    idealPos = ConstrainToMoveArea(idealPos);
    if (smoothSpeed > 0)
        cachedTransform->set_position(
            Vector3::Lerp(cachedTransform->get_position(), idealPos, Time::get_deltaTime() * smoothSpeed));
    else
        cachedTransform->set_position(idealPos);
}

// Clamps each axis to the bounding box of moveArea. Without an area the point passes unchanged.
Vector3 TBPan::ConstrainToMoveArea(Vector3 p)
{
    if (!Object::op_Implicit(moveArea))
        return p;
    Bounds bounds = moveArea->get_bounds();
    const Vector3 min = bounds.get_min();
    const Vector3 max = bounds.get_max();
    return Vector3{std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

// Drops the depth of the point in the object's local space, so the result lies in the plane
// through the object across its forward axis. For an unrotated, unscaled object at the origin, (3,
// 4, 20) becomes (3, 4, 0).
Vector3 TBPan::ConstrainToPanningPlane(Vector3 p)
{
    if (!Object::op_Implicit(cachedTransform))
        Awake();
    Vector3 local = cachedTransform->InverseTransformPoint(p);
    local.z = 0;
    return cachedTransform->TransformPoint(local);
}

void TBPan::TeleportTo(Vector3 worldPos)
{
    // This call comes first because it also fetches cachedTransform if needed. Target and position
    // are both set, or Update would ease the object back to the old target. The move area is
    // applied by the next Update.
    idealPos = ConstrainToPanningPlane(worldPos);
    cachedTransform->set_position(idealPos);
}

// ---- Pinch zoom ----

TRANSIL_DEFINE_CLASS(TBPinchZoom, "Packages", "TBPinchZoom", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(SetDefaults);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(get_IdealZoomAmount);
    TRANSIL_METHOD(set_IdealZoomAmount);
    TRANSIL_METHOD(get_ZoomAmount);
    TRANSIL_METHOD(set_ZoomAmount);
    TRANSIL_METHOD(get_ZoomPercent);
    TRANSIL_METHOD(get_DefaultPos);
    TRANSIL_METHOD(set_DefaultPos);
    TRANSIL_METHOD(get_DefaultFov);
    TRANSIL_METHOD(set_DefaultFov);
    TRANSIL_METHOD(get_DefaultOrthoSize);
    TRANSIL_METHOD(set_DefaultOrthoSize);
    TRANSIL_METHOD(get_CameraFov);
    TRANSIL_METHOD(set_CameraFov);
}

void TBPinchZoom::Ctor()
{
    zoomSpeed = 5;
    maxZoomAmount = 50;
    SmoothSpeed = 4;
}

// The defaults are taken even when the recognizer is missing, so zoom amounts set from code still
// have a base to start from.
void TBPinchZoom::Start()
{
    RequireRecognizer<PinchRecognizer>(this, "pinch", "TBPinchZoom");
    SetDefaults();
}

// Records the view that zoom amount zero stands for. Call it unzoomed: with zoomAmount at 10 it
// would store the moved position as the base, and the next Update would add the 10 again.
void TBPinchZoom::SetDefaults()
{
    defaultPos = get_transform()->get_position();
    if (Camera* camera = GetComponent<Camera>(); Object::op_Implicit(camera)) {
        defaultFov = camera->get_fieldOfView();
        defaultOrthoSize = camera->get_orthographicSize();
    }
}

// Limiting the target means that pinching past the end stores nothing extra, and the opposite
// pinch takes effect at once.
void TBPinchZoom::set_IdealZoomAmount(float value)
{
    idealZoomAmount = std::clamp(value, minZoomAmount, maxZoomAmount);
}

void TBPinchZoom::OnPinch(PinchGesture* gesture)
{
    // With zoomSpeed 5, spreading the fingers by 2 cm adds 10 to the target. The camera itself is
    // changed only by Update.
    set_IdealZoomAmount(idealZoomAmount + zoomSpeed * ManipulatorCentimeters(gesture->get_Delta()));
}

void TBPinchZoom::Update()
{
    set_ZoomAmount(Mathf::Lerp(zoomAmount, idealZoomAmount, Time::get_deltaTime() * SmoothSpeed));
}

// Works from the stored defaults and not from the current view, so calling it every frame does not
// add up. In position mode this also means that Update overwrites whatever else moves the same
// transform.
void TBPinchZoom::set_ZoomAmount(float value)
{
    zoomAmount = std::clamp(value, minZoomAmount, maxZoomAmount);
    if (zoomMethod == ZoomMethod::Position) {
        get_transform()->set_position(defaultPos + zoomAmount * get_transform()->get_forward());
        return;
    }
    Camera* camera = GetComponent<Camera>();
    if (!Object::op_Implicit(camera))
        return;
    // The amount is subtracted, so a larger zoom shows a smaller part of the scene. A default
    // field of view of 60 with amount 50 gives 10; an orthographic size of 5 would go negative and
    // is held at 0.1.
    if (camera->get_orthographic())
        camera->set_orthographicSize(std::max(defaultOrthoSize - zoomAmount, 0.1f));
    else
        camera->set_fieldOfView(std::max(defaultFov - zoomAmount, 0.1f));
}

float TBPinchZoom::get_CameraFov()
{
    Camera* camera = GetComponent<Camera>();
    return Object::op_Implicit(camera) ? camera->get_fieldOfView() : 0.0f;
}

// Lasts only until the next Update when the zoom works by field of view on a perspective camera,
// because Update then writes the value derived from defaultFov.
void TBPinchZoom::set_CameraFov(float value)
{
    if (Camera* camera = GetComponent<Camera>(); Object::op_Implicit(camera))
        camera->set_fieldOfView(value);
}

// ---- Drag to move ----

TRANSIL_DEFINE_CLASS(TBDragToMove, "Packages", "TBDragToMove", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(get_Dragging);
    TRANSIL_METHOD(set_Dragging);
    TRANSIL_METHOD(ProjectScreenPointOnDragPlane);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(HandleDrag);
    TRANSIL_METHOD(FixedUpdate);
    TRANSIL_METHOD(OnDisable);
}

void TBDragToMove::Start()
{
    if (!Object::op_Implicit(RaycastCamera))
        RaycastCamera = Camera::get_main();
}

// Lends the rigid body to the drag and gives it back: gravity and the kinematic flag are saved at
// the start and restored at the end.
void TBDragToMove::set_Dragging(bool value)
{
    // Needed for the saved values: a second start would store the already changed settings as the
    // old ones, and the body would stay kinematic without gravity after release.
    if (dragging == value)
        return;
    dragging = value;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!Object::op_Implicit(body))
        return;
    if (dragging) {
        oldUseGravity = body->get_useGravity();
        oldIsKinematic = body->get_isKinematic();
        body->set_useGravity(false);
        body->set_isKinematic(true);
    } else {
        body->set_useGravity(oldUseGravity);
        body->set_isKinematic(oldIsKinematic);
        // The body is released at rest, so it does not carry on with a speed from the drag.
        body->set_velocity(Vector3::get_zero());
    }
}

// Finds the world point under a screen point, on the given collider or else on a plane through
// refPos. On failure worldPos still holds refPos, and the caller must test the result.
bool TBDragToMove::ProjectScreenPointOnDragPlane(Vector3 refPos, Vector2 screenPos, Vector3& worldPos)
{
    worldPos = refPos;
    if (!Object::op_Implicit(RaycastCamera))
        return false;
    Ray ray = RaycastCamera->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0});
    if (Object::op_Implicit(DragPlaneCollider)) {
        RaycastHit hit{};
        if (!DragPlaneCollider->Raycast(ray, hit, std::numeric_limits<float>::max()))
            return false;
        // The offset lifts the point off the surface along its normal, so an object can be dragged
        // over the collider without sinking into it.
        worldPos = hit.get_point() + DragPlaneOffset * hit.get_normal();
        return true;
    }
    Plane plane{};
    // The plane faces the camera and passes through refPos, so the dragged object keeps its depth
    // from the camera.
    plane.Ctor(-RaycastCamera->get_transform()->get_forward(), refPos);
    float enter = 0;
    if (!plane.Raycast(ray, enter))
        return false;
    worldPos = ray.GetPoint(enter);
    return true;
}

void TBDragToMove::HandleDrag(DragGesture* gesture)
{
    if (!get_enabled())
        return;
    FingerList* fingers = gesture->get_Fingers();
    Finger* first = fingers->get_Count() > 0 ? fingers->get_Item(0) : nullptr;
    if (gesture->get_State() == GestureRecognitionState::Started) {
        set_Dragging(true);
        // The finger that starts the drag owns it. Later events whose first finger is another one
        // are ignored, including the one that would end the drag.
        draggingFinger = first;
        return;
    }
    if (!dragging || first != draggingFinger)
        return;
    if (gesture->get_State() != GestureRecognitionState::InProgress) {
        set_Dragging(false);
        return;
    }
    Vector3 move = Vector3::get_zero();
    Transform* self = get_transform();
    const Vector3 at = self->get_position();
    // From the centre, the object is brought under the finger itself. Otherwise it moves by the
    // difference between two finger points projected on the same plane, so it stays where it was
    // grabbed. A failed projection leaves the move at zero.
    if (DragFromObjectCenter) {
        Vector3 point;
        if (ProjectScreenPointOnDragPlane(at, first->get_Position(), point))
            move = point - at;
    } else {
        Vector3 previous, current;
        if (ProjectScreenPointOnDragPlane(at, first->get_PreviousPosition(), previous) &&
            ProjectScreenPointOnDragPlane(at, first->get_Position(), current))
            move = current - previous;
    }
    // A body may only be moved in the physics step, so the moves are summed until FixedUpdate
    // takes them: two moves of 0.1 between steps become one of 0.2.
    if (Rigidbody* body = GetComponent<Rigidbody>(); Object::op_Implicit(body))
        physicsKitDragMove = physicsKitDragMove + move;
    else
        self->set_position(at + move);
}

void TBDragToMove::FixedUpdate()
{
    if (!dragging)
        return;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!Object::op_Implicit(body))
        return;
    body->MovePosition(body->get_position() + physicsKitDragMove);
    // The sum must be cleared once it is used, or every later physics step would apply the same
    // move again.
    physicsKitDragMove = Vector3::get_zero();
}

// HandleDrag ignores events while the component is disabled, so the end of a running drag would be
// missed and the body would keep its drag settings.
void TBDragToMove::OnDisable()
{
    if (dragging)
        set_Dragging(false);
}

// ---- Pinch to scale ----

TRANSIL_DEFINE_CLASS(TBPinchToScale, "Packages", "TBPinchToScale", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(get_ScaleAmount);
    TRANSIL_METHOD(set_ScaleAmount);
    TRANSIL_METHOD(get_IdealScaleAmount);
    TRANSIL_METHOD(set_IdealScaleAmount);
}

void TBPinchToScale::Ctor()
{
    scaleWeights = Vector3::get_one();
    minScaleAmount = 0.5f;
    maxScaleAmount = 2;
    sensitivity = 1;
    smoothingSpeed = 12;
    idealScaleAmount = 1;
    scaleAmount = 1;
    baseScale = Vector3::get_one();
}

void TBPinchToScale::Start()
{
    // Amounts are factors of the scale the object has at this moment. The target is then set
    // through the clamp, so a starting amount outside the limits eases into them.
    baseScale = get_transform()->get_localScale();
    set_IdealScaleAmount(scaleAmount);
}

void TBPinchToScale::set_IdealScaleAmount(float value)
{
    idealScaleAmount = std::clamp(value, minScaleAmount, maxScaleAmount);
}

void TBPinchToScale::set_ScaleAmount(float value)
{
    value = std::clamp(value, minScaleAmount, maxScaleAmount);
    // An unchanged amount writes nothing, so at rest the component leaves the transform alone. A
    // change to scaleWeights alone therefore shows only at the next change of amount.
    if (value == scaleAmount)
        return;
    scaleAmount = value;
    // The weights multiply the finished scale per axis: base (2, 2, 2), amount 1.5 and weights (1,
    // 1, 0.5) give (3, 3, 1.5).
    get_transform()->set_localScale(Vector3::Scale(baseScale * scaleAmount, scaleWeights));
}

void TBPinchToScale::OnPinch(PinchGesture* gesture)
{
    // The pinch is added, not multiplied: with sensitivity 1, spreading by 1 cm takes the target
    // from 1 to 2, the default maximum.
    set_IdealScaleAmount(idealScaleAmount + sensitivity * ManipulatorCentimeters(gesture->get_Delta()));
}

void TBPinchToScale::Update()
{
    if (smoothingSpeed > 0)
        set_ScaleAmount(Mathf::Lerp(scaleAmount, idealScaleAmount, Time::get_deltaTime() * smoothingSpeed));
    else
        set_ScaleAmount(idealScaleAmount);
}

// ---- Twist to rotate ----

TRANSIL_DEFINE_CLASS(TBTwistToRotate, "Packages", "TBTwistToRotate", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(GetRotationAxis);
    TRANSIL_METHOD(OnTwist);
}

void TBTwistToRotate::Ctor()
{
    Sensitivity = 1;
    Axis = RotationAxis::WorldY;
}

void TBTwistToRotate::Start()
{
    if (!Object::op_Implicit(ReferenceCamera))
        ReferenceCamera = Camera::get_main();
}

// Returns the axis in world space for all nine choices, which OnTwist relies on. Without a camera
// the camera axes fall back to the world axes.
Vector3 TBTwistToRotate::GetRotationAxis()
{
    Transform* self = get_transform();
    Transform* camera = Object::op_Implicit(ReferenceCamera) ? ReferenceCamera->get_transform() : nullptr;
    switch (Axis) {
    case RotationAxis::WorldX:
        return Vector3::get_right();
    case RotationAxis::WorldY:
        return Vector3::get_up();
    case RotationAxis::WorldZ:
        return Vector3::get_forward();
    case RotationAxis::ObjectX:
        return self->get_right();
    case RotationAxis::ObjectY:
        return self->get_up();
    case RotationAxis::ObjectZ:
        return self->get_forward();
    case RotationAxis::CameraX:
        return camera != nullptr ? camera->get_right() : Vector3::get_right();
    case RotationAxis::CameraY:
        return camera != nullptr ? camera->get_up() : Vector3::get_up();
    case RotationAxis::CameraZ:
        return camera != nullptr ? camera->get_forward() : Vector3::get_forward();
    }
    // Reached only when Axis holds a number outside the enum. The twist still gets a usable axis.
    Debug::LogWarning(Transil::String::New("Unhandled rotation axis: " + std::to_string(int32_t(Axis))));
    return Vector3::get_forward();
}

void TBTwistToRotate::OnTwist(TwistGesture* gesture)
{
    Transform* self = get_transform();
    const Quaternion turn = Quaternion::AngleAxis(Sensitivity * gesture->DeltaRotation, GetRotationAxis());
    // The turn stands on the left because its axis is given in world space; on the right it would
    // be read in the object's own space.
    self->set_rotation(turn * self->get_rotation());
}

// ---- Hover feedback ----

TRANSIL_DEFINE_CLASS(TBHoverChangeMaterial, "Packages", "TBHoverChangeMaterial", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnFingerHover);
}

void TBHoverChangeMaterial::Start()
{
    // The material is remembered before the first hover, since it is what the object gets back
    // when the hover ends.
    if (Renderer* renderer = GetComponent<Renderer>(); Object::op_Implicit(renderer))
        normalMaterial = renderer->get_sharedMaterial();
}

void TBHoverChangeMaterial::OnFingerHover(FingerHoverEvent* e)
{
    Renderer* renderer = GetComponent<Renderer>();
    if (!Object::op_Implicit(renderer))
        return;
    // Every phase other than Enter restores the normal material.
    renderer->set_sharedMaterial(e->get_Phase() == FingerHoverPhase::Enter ? hoverMaterial : normalMaterial);
}

TRANSIL_DEFINE_CLASS(TBHoverChangeScale, "Packages", "TBHoverChangeScale", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnFingerHover);
}

void TBHoverChangeScale::OnFingerHover(FingerHoverEvent* e)
{
    // Both results come from originalScale and not from the current scale, so repeated Enter
    // events do not add up: factor 1.5 on a scale of 2 gives 3 each time.
    get_transform()->set_localScale(e->get_Phase() == FingerHoverPhase::Enter ? hoverScaleFactor * originalScale
                                                                              : originalScale);
}

}  // namespace Packages
