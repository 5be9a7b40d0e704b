/*
 * Gesture messages write a wanted value and the per-frame update brings the object towards it: in
 * the tests a pinch changes the ideal scale at once, while the transform follows on the next
 * frame. The scale, zoom and pan components hold such a pair of ideal and current state, so a
 * caller can glide by writing the ideal or, as with the zoom amount, jump by writing the current
 * value. Start has to run before gestures arrive, because it records what later calls work from,
 * such as the hover component's original scale.
 */
#pragma once
// The toolbox's view and object components, each driven by the messages of a recognizer or detector: TBDragView
// (turn by dragging, with inertia), TBLookAtTap (turn towards the tapped point), TBPan (slide in its own plane),
// TBPinchZoom (zoom by moving or by the field of view), TBDragToMove (drag along a plane or collider),
// TBPinchToScale, TBTwistToRotate, and the hover feedback TBHoverChangeMaterial and TBHoverChangeScale.
// A component without the target, camera or renderer it works on does nothing.
#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace Packages {

// Position moves the object along its forward axis, which needs no camera; FOV narrows the
// camera's field of view and leaves the position alone.
enum class ZoomMethod : int32_t { Position = 0, FOV = 1 };
// The values run in groups of three, world, object and camera, with X, Y, Z in the same order in
// each group. CameraY is 7, so 7 / 3 = 2 gives the camera group and 7 % 3 = 1 gives Y. A new value
// placed in the middle would break that pattern.
enum class RotationAxis : int32_t {
    WorldX = 0,
    WorldY = 1,
    WorldZ = 2,
    ObjectX = 3,
    ObjectY = 4,
    ObjectZ = 5,
    CameraX = 6,
    CameraY = 7,
    CameraZ = 8
};

}  // namespace Packages

// These two stand at global scope with qualified names, which is why the namespace is closed above
// and reopened below.
TRANSIL_DECLARE_ENUM(Packages::ZoomMethod);
TRANSIL_DECLARE_ENUM(Packages::RotationAxis);

namespace Packages {

using VexilEngine::Vector3;

// A drag sets a turning speed rather than an angle: OnDrag takes the gesture and Update brings
// angularVelocity up to the aimed speed and turns the view. In the tests a drag of 1 cm per update
// aims at about 360 degrees a second, and the pitch then stops at its limit however long the drag
// lasts.
struct TBDragView : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBDragView);
    TRANSIL_DECLARE_FIELD(bool, allowUserInput, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, dragAcceleration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, dragDeceleration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, reverseControls, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minPitchAngle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxPitchAngle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, idealRotationSmoothingSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, cachedTransform, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, angularVelocity, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, idealRotation, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, useAngularVelocity, .Flags(Transil::kFieldPrivate));
    // Doubles as the dragging flag: get_Dragging tests this pointer alone, so it has to be null
    // again once a drag is over, or the view keeps counting as dragged.
    TRANSIL_DECLARE_FIELD(DragGesture*, dragGesture, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Awake() { cachedTransform = get_transform(); }
    void Start();
    void OnDrag(DragGesture* gesture);
    void Update();
    void LookAt(Vector3 pos);
    bool get_Dragging() { return dragGesture != nullptr; }
    VexilEngine::Quaternion get_IdealRotation() { return idealRotation; }
    void set_IdealRotation(VexilEngine::Quaternion value);
    Vector2 get_AngularVelocity() { return angularVelocity; }
    // Turns an Euler angle read as 0 to 360 into a signed one, so it can be compared with pitch
    // limits on both sides of zero: 350 becomes -10, while 60 and 180 stay as they are. It
    // subtracts one turn at most, so 730 would give 370; callers must pass an angle below 360 or
    // so.
    static float NormalizePitch(float angle) { return angle > 180 ? angle - 360 : angle; }
};

struct TBLookAtTap : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBLookAtTap);
    TRANSIL_DECLARE_FIELD(TBDragView*, dragView, .Flags(Transil::kFieldPrivate));
    // The lookup covers this component's own object, so dragView stays null here unless a
    // TBDragView sits beside it by the time Awake runs.
    void Awake() { dragView = GetComponent<TBDragView>(); }
    void Start();
    void OnTap(TapGesture* gesture);
};

// Declared ahead because the two types need each other: the handler's signature names TBPan, and
// TBPan holds an event of that handler type.
struct TBPan;
struct PanEventHandler : Transil::Delegate<void(TBPan*, Vector3)> {
    TRANSIL_CLASS(PanEventHandler);
};

struct TBPan : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBPan);
    TRANSIL_DECLARE_FIELD(float, sensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::BoxCollider*, moveArea, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, cachedTransform, .Flags(Transil::kFieldPrivate));
    // Where the pan is heading. It is kept apart from the transform's position so that movement
    // can be smoothed towards it.
    TRANSIL_DECLARE_FIELD(Vector3, idealPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(DragGesture*, dragGesture, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Event<PanEventHandler>, OnPan);

    void Ctor();
    void Awake() { cachedTransform = get_transform(); }
    void Start();
    void OnDrag(DragGesture* gesture);
    void Update();
    void TeleportTo(Vector3 worldPos);
    // Changes the goal and leaves the transform alone, so the object travels there over later
    // updates. The point is stored as given: neither ConstrainToMoveArea nor
    // ConstrainToPanningPlane is applied at this step.
    void FlyTo(Vector3 worldPos) { idealPos = worldPos; }
    Vector3 ConstrainToMoveArea(Vector3 p);
    Vector3 ConstrainToPanningPlane(Vector3 p);
};

struct TBPinchZoom : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBPinchZoom);
    TRANSIL_DECLARE_FIELD(ZoomMethod, zoomMethod, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, zoomSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minZoomAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxZoomAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, SmoothSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vector3, defaultPos, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, defaultFov, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, defaultOrthoSize, .Flags(Transil::kFieldPrivate));
    // The zoom that is aimed at, in the same unit as zoomAmount; the two differ while a smoothed
    // zoom is under way.
    TRANSIL_DECLARE_FIELD(float, idealZoomAmount, .Flags(Transil::kFieldPrivate));
    // Counted from the defaults, not from the previous zoom, so setting 15 twice gives the same
    // view as setting it once. With FOV a default of 60 and an amount of 15 give 45; with Position
    // a default of (1, 2, 3), facing along z, and an amount of 4 give (1, 2, 7).
    TRANSIL_DECLARE_FIELD(float, zoomAmount, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    void SetDefaults();
    void OnPinch(PinchGesture* gesture);
    void Update();
    float get_IdealZoomAmount() { return idealZoomAmount; }
    void set_IdealZoomAmount(float value);
    float get_ZoomAmount() { return zoomAmount; }
    // Without a camera the FOV method changes nothing.
    void set_ZoomAmount(float value);
    // A fraction, not a number out of a hundred: with limits 0 and 100 an amount of 15 gives 0.15.
    // The two limits must differ, as their difference is the divisor.
    float get_ZoomPercent() { return (zoomAmount - minZoomAmount) / (maxZoomAmount - minZoomAmount); }
    // What the zoom starts from; SetDefaults reads them at Start.
    Vector3 get_DefaultPos() { return defaultPos; }
    void set_DefaultPos(Vector3 value) { defaultPos = value; }
    float get_DefaultFov() { return defaultFov; }
    void set_DefaultFov(float value) { defaultFov = value; }
    float get_DefaultOrthoSize() { return defaultOrthoSize; }
    void set_DefaultOrthoSize(float value) { defaultOrthoSize = value; }
    // The field of view of the camera on this object: 0 without one, and setting it then changes nothing.
    float get_CameraFov();
    void set_CameraFov(float value);
};

// ProjectScreenPointOnDragPlane reports success by its result and the point through worldPos. When
// it fails for want of a camera, worldPos holds the reference point passed in, so the result must
// be checked to tell a real hit from that fallback.
struct TBDragToMove : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBDragToMove);
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, DragPlaneCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, DragPlaneOffset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, RaycastCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DragFromObjectCenter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dragging, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Finger*, draggingFinger, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, oldUseGravity, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, oldIsKinematic, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, physicsKitDragMove, .Flags(Transil::kFieldPrivate));

    void Start();
    bool get_Dragging() { return dragging; }
    void set_Dragging(bool value);
    // False without a camera.
    bool ProjectScreenPointOnDragPlane(Vector3 refPos, Vector2 screenPos, Vector3& worldPos);
    // The entry point for the recognizer's message. It adds nothing of its own, so code calling
    // HandleDrag directly gets the same behaviour.
    void OnDrag(DragGesture* gesture) { HandleDrag(gesture); }
    void HandleDrag(DragGesture* gesture);
    void FixedUpdate();
    void OnDisable();
};

struct TBPinchToScale : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBPinchToScale);
    // Multiplies the scale per axis, so a weight of 0 does not leave an axis unchanged but
    // flattens it: weights (1, 1, 0) at an amount of 2 turn a unit scale into (2, 2, 0).
    TRANSIL_DECLARE_FIELD(Vector3, scaleWeights, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minScaleAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxScaleAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothingSpeed, .Flags(Transil::kFieldPublic));
    // Moved by pinches and held between minScaleAmount and maxScaleAmount; scaleAmount is the
    // value that follows it.
    TRANSIL_DECLARE_FIELD(float, idealScaleAmount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, scaleAmount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3, baseScale, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    void OnPinch(PinchGesture* gesture);
    void Update();
    float get_ScaleAmount() { return scaleAmount; }
    void set_ScaleAmount(float value);
    float get_IdealScaleAmount() { return idealScaleAmount; }
    void set_IdealScaleAmount(float value);
};

struct TBTwistToRotate : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBTwistToRotate);
    TRANSIL_DECLARE_FIELD(float, Sensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RotationAxis, Axis, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, ReferenceCamera, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    // A camera axis without a camera gives the world axis of the same letter.
    Vector3 GetRotationAxis();
    void OnTwist(TwistGesture* gesture);
};

struct TBHoverChangeMaterial : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBHoverChangeMaterial);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, hoverMaterial, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, normalMaterial, .Flags(Transil::kFieldPrivate));
    void Start();
    // Without a renderer nothing changes.
    void OnFingerHover(FingerHoverEvent* e);
};

// Enter multiplies the recorded scale by the factor and Exit puts the recorded scale back, so
// repeated hovers do not add up: 2 grows to 2 * 1.5 = 3 and returns to exactly 2.
struct TBHoverChangeScale : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBHoverChangeScale);
    TRANSIL_DECLARE_FIELD(float, hoverScaleFactor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vector3, originalScale, .Flags(Transil::kFieldPrivate));
    void Ctor() { hoverScaleFactor = 1.5f; }
    // Recorded once. A scale that other code sets later is not picked up, and the next Exit
    // replaces it with this one.
    void Start() { originalScale = get_transform()->get_localScale(); }
    void OnFingerHover(FingerHoverEvent* e);
};

}  // namespace Packages
