/*
 * Gesture handlers on the orbit change its ideal yaw and pitch, and the object is moved in Apply,
 * which LateUpdate runs. The rig builder hands one raycaster and one message target to the
 * detectors and recognizers made through its add templates. Those templates read both from the
 * component's fields, so the fields have to be filled before the first add. The finger-count
 * templates call AddGesture and then set what differs for their gesture.
 */
#pragma once
// The gesture toolbox: TBOrbit (drag to orbit a target, pinch to zoom, two-finger drag to pan), TBQuickSetup (one
// component that builds a whole rig of detectors and recognizers) and FingerDebug (icons on the down fingers, and
// a GUI panel of the touches, fingers and clusters).
#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"

namespace Packages {

struct TBOrbit : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBOrbit);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, target, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, initialDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxDistance, .Flags(Transil::kFieldPublic));
    // Degrees for a centimetre of drag, not for a pixel, so the feel doesn't depend on the screen.
    // At 254 DPI, 100 pixels are one centimetre, and with the default value that drag turns the
    // ideal yaw by 45 degrees.
    TRANSIL_DECLARE_FIELD(float, yawSensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pitchSensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, clampYawAngle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minYaw, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxYaw, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, clampPitchAngle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minPitch, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxPitch, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, allowPinchZoom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pinchZoomSensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, smoothMotion, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothZoomSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothOrbitSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, allowPanning, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, invertPanningDirections, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, panningSensitivity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, panningPlane, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, smoothPanning, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, smoothPanningSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, collisionLayerMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, OnlyRotateWhenDragStartsOnObject, .Flags(Transil::kFieldPublic));
    // The values in use, read by get_Distance, get_Yaw and get_Pitch. They are kept apart from the
    // ideal ones, so the two sets can differ for a while.
    TRANSIL_DECLARE_FIELD(float, distance, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, yaw, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, pitch, .Flags(Transil::kFieldPrivate));
    // The values the orbit is heading for. OnDrag writes idealYaw and idealPitch at once: a
    // 100-pixel drag at 254 DPI takes idealYaw from 0 to 45 before another frame has run.
    TRANSIL_DECLARE_FIELD(float, idealDistance, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, idealYaw, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, idealPitch, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, idealPanOffset, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, panOffset, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, nextDragTime, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    // LateUpdate comes after the frame's Update calls, so a target moved in Update is already in
    // its new place when the orbit follows it.
    void LateUpdate() { Apply(); }
    // The recognizers sit on the orbit's own object: a PinchRecognizer is found there after the
    // first frame, although the caller added nothing but TBOrbit.
    void InstallGestureRecognizers();
    // Changes the ideal angles, not the transform. Dragging up lowers the pitch, which stops at
    // its limit: -20 with the defaults. A drag that comes within 0.25 s of a pinch is ignored.
    void OnDrag(DragGesture* gesture);
    void OnPinch(PinchGesture* gesture);
    void OnTwoFingerDrag(DragGesture* gesture);
    // Without a target nothing moves.
    void Apply();
    // Shifts the angle by one full turn at most, then clamps it. With limits -75 and 75, -400
    // becomes -40 and is kept, while 800 becomes 440, still out of range, and ends at 75.
    static float ClampAngle(float angle, float min, float max);
    float get_Distance() { return distance; }
    float get_Yaw() { return yaw; }
    float get_Pitch() { return pitch; }
    VexilEngine::Vector3 get_PanOffset() { return panOffset; }
    float get_IdealDistance() { return idealDistance; }
    void set_IdealDistance(float value);
    float get_IdealYaw() { return idealYaw; }
    void set_IdealYaw(float value);
    float get_IdealPitch() { return idealPitch; }
    void set_IdealPitch(float value);
    VexilEngine::Vector3 get_IdealPanOffset() { return idealPanOffset; }
    // Stored as given, with no limit applied. panOffset isn't touched, so get_PanOffset can still
    // return the old offset after this call.
    void set_IdealPanOffset(VexilEngine::Vector3 value) { idealPanOffset = value; }
    // Clears the ideal offset and leaves panOffset alone, so the offset in use isn't reset by the
    // call itself.
    void ResetPanning() { idealPanOffset = VexilEngine::Vector3{0, 0, 0}; }
};

// The raycaster and the gesture manager end up on the rig's own object, and the 15 detectors and
// recognizers, one for each pointer field from fingerDown to twoFingerLongPress, on three child
// objects.
struct TBQuickSetup : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TBQuickSetup);
    // If it is left unset, the rig's own game object becomes the target of the detectors and
    // recognizers.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, MessageTarget, .Flags(Transil::kFieldPublic));
    // Reaches just the recognizers that support finger clustering: with 2 here, the double tap
    // gets 2 while the pinch stays at 1.
    TRANSIL_DECLARE_FIELD(int32_t, MaxSimultaneousGestures, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScreenRaycaster*, screenRaycaster, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerDownDetector*, fingerDown, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerUpDetector*, fingerUp, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerHoverDetector*, fingerHover, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerMotionDetector*, fingerMotion, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(DragRecognizer*, drag, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(LongPressRecognizer*, longPress, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(SwipeRecognizer*, swipe, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TapRecognizer*, tap, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TapRecognizer*, doubleTap, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(PinchRecognizer*, pinch, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TwistRecognizer*, twist, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(DragRecognizer*, twoFingerDrag, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TapRecognizer*, twoFingerTap, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(SwipeRecognizer*, twoFingerSwipe, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(LongPressRecognizer*, twoFingerLongPress, .Flags(Transil::kFieldPrivate));

    void Ctor() { MaxSimultaneousGestures = 2; }
    void Start();
    VexilEngine::GameObject* CreateChildNode(Transil::String* name);
    template <class T>
    T* AddFingerEventDetector(VexilEngine::GameObject* node)
    {
        T* detector = node->AddComponent<T>();
        // The pointers are copied at this moment, so a later change to screenRaycaster or
        // MessageTarget doesn't reach detectors that already exist.
        detector->Raycaster = screenRaycaster;
        detector->MessageTarget = MessageTarget;
        return detector;
    }
    template <class T>
    T* AddGesture(VexilEngine::GameObject* node)
    {
        // A new component is added on each call, even if the node has one of the same type. Tap
        // and double tap are both TapRecognizers, so keep the returned pointer: a lookup by type
        // can't tell them apart.
        T* recognizer = node->AddComponent<T>();
        recognizer->Raycaster = screenRaycaster;
        // Recognizers call this field EventMessageTarget, where the detectors above have
        // MessageTarget.
        recognizer->EventMessageTarget = MessageTarget;
        // A recognizer without clustering keeps its own limit.
        if (recognizer->get_SupportFingerClustering())
            recognizer->MaxSimultaneousGestures = MaxSimultaneousGestures;
        return recognizer;
    }
    template <class T>
    T* AddSingleFingerGesture(VexilEngine::GameObject* node)
    {
        T* recognizer = AddGesture<T>(node);
        recognizer->set_RequiredFingerCount(1);
        return recognizer;
    }
    template <class T>
    T* AddTwoFingerGesture(VexilEngine::GameObject* node, const char* eventName = nullptr)
    {
        T* recognizer = AddGesture<T>(node);
        recognizer->set_RequiredFingerCount(2);
        // A null name keeps the recognizer's own message name. A given one lets a target that gets
        // both kinds tell them apart: the two-finger drag is sent as OnTwoFingerDrag, not under
        // the name the one-finger drag uses.
        if (eventName != nullptr)
            recognizer->EventMessageName = Transil::String::New(eventName);
        return recognizer;
    }
    FingerDownDetector* get_FingerDown() { return fingerDown; }
    FingerUpDetector* get_FingerUp() { return fingerUp; }
    FingerHoverDetector* get_FingerHover() { return fingerHover; }
    FingerMotionDetector* get_FingerMotion() { return fingerMotion; }
    DragRecognizer* get_Drag() { return drag; }
    LongPressRecognizer* get_LongPress() { return longPress; }
    SwipeRecognizer* get_Swipe() { return swipe; }
    TapRecognizer* get_Tap() { return tap; }
    TapRecognizer* get_DoubleTap() { return doubleTap; }
    PinchRecognizer* get_Pinch() { return pinch; }
    TwistRecognizer* get_Twist() { return twist; }
    DragRecognizer* get_TwoFingerDrag() { return twoFingerDrag; }
    TapRecognizer* get_TwoFingerTap() { return twoFingerTap; }
    SwipeRecognizer* get_TwoFingerSwipe() { return twoFingerSwipe; }
    LongPressRecognizer* get_TwoFingerLongPress() { return twoFingerLongPress; }
};

// Marks each down finger with a copy of an icon; with ShowGUI, lists the fingers, their recognizers and the
// clusters in an immediate-mode GUI panel at GuiRect.
struct FingerDebug : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FingerDebug);
    TRANSIL_DECLARE_FIELD(VexilEngine::GUITexture*, FingerIcon, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ShowGUI, .Flags(Transil::kFieldPublic));
    // Panel area in GUI coordinates; the default is 500 by 500 with its corner at (5, 5).
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, GuiRect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::GUITexture*>*, icons, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, distance, .Flags(Transil::kFieldPrivate));

    void Ctor();
    // Needs a gesture manager in the scene. Without one it logs a message and disables the
    // component, which also stops Update and OnGUI.
    void Start();
    void Update();
    void OnGUI();
};

}  // namespace Packages
