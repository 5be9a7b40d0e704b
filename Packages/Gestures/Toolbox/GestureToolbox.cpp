/*
 * Provides an orbiting view, a component that builds a full set of recognizers at start, and an
 * on-screen display of the current fingers. In the orbit, gesture handlers change ideal values and
 * Apply blends the current ones towards them before placing the object around its target. Pinching
 * and panning also push back nextDragTime, through which they hold off turning. The quick setup
 * gives its two-finger recognizers message names such as the one the orbit listens for, and the
 * finger display measures in Update what it prints in OnGUI.
 */
#include "Packages/Gestures/Toolbox/GestureToolbox.h"

#include "Runtime/ScriptingAPI/GUILayoutClasses.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <algorithm>
#include <cmath>

using namespace VexilEngine;

namespace Packages {

namespace {
// Lets sensitivities be given per centimetre of finger travel, so a gesture has the same effect on
// screens of different density. At 254 dots per inch, 100 pixels are 1 cm.
float ToolboxCentimeters(float pixels)
{
    return TouchGestures::Convert(pixels, DistanceUnit::Pixels, DistanceUnit::Centimeters);
}
}  // namespace

// ---- Orbit ----

TRANSIL_DEFINE_CLASS(TBOrbit, "Packages", "TBOrbit", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(InstallGestureRecognizers);
    // The three handler names from here on are also the message names that
    // InstallGestureRecognizers searches for, so a rename has to be made in both places.
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(OnTwoFingerDrag);
    TRANSIL_METHOD(Apply);
    TRANSIL_METHOD(ClampAngle);
    TRANSIL_METHOD(get_Distance);
    TRANSIL_METHOD(get_Yaw);
    TRANSIL_METHOD(get_Pitch);
    TRANSIL_METHOD(get_PanOffset);
    TRANSIL_METHOD(get_IdealDistance);
    TRANSIL_METHOD(set_IdealDistance);
    TRANSIL_METHOD(get_IdealYaw);
    TRANSIL_METHOD(set_IdealYaw);
    TRANSIL_METHOD(get_IdealPitch);
    TRANSIL_METHOD(set_IdealPitch);
    TRANSIL_METHOD(get_IdealPanOffset);
    TRANSIL_METHOD(set_IdealPanOffset);
    TRANSIL_METHOD(ResetPanning);
}

void TBOrbit::Ctor()
{
    initialDistance = 10;
    minDistance = 1;
    maxDistance = 30;
    yawSensitivity = 45;
    pitchSensitivity = 45;
    // The yaw limits have no effect until clampYawAngle is set, which this constructor does not
    // do; the pitch limits apply from the start.
    minYaw = -75;
    maxYaw = 75;
    clampPitchAngle = true;
    minPitch = -20;
    maxPitch = 80;
    allowPinchZoom = true;
    // Distance units per centimetre of pinch: spreading the fingers by 1 cm brings the view 5
    // units closer.
    pinchZoomSensitivity = 5;
    smoothMotion = true;
    smoothZoomSpeed = 5;
    smoothOrbitSpeed = 10;
    panningSensitivity = 1;
    smoothPanning = true;
    smoothPanningSpeed = 12;
    distance = 10;
}

// Takes off or adds a single turn when the angle lies beyond 360 either way, then limits it: 370
// becomes 10 before the limits are applied. Angles within one turn are compared as they are, so
// 350 counts as 350 and not as -10. The minimum must not exceed the maximum, as std::clamp
// requires.
float TBOrbit::ClampAngle(float angle, float min, float max)
{
    if (angle < -360)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    return std::clamp(angle, min, max);
}

void TBOrbit::set_IdealDistance(float value) { idealDistance = std::clamp(value, minDistance, maxDistance); }
// Unclamped yaw may grow past 360. Apply blends yaw as a plain number, so a goal of 400 from 0 is
// reached by turning the whole way round.
void TBOrbit::set_IdealYaw(float value) { idealYaw = clampYawAngle ? ClampAngle(value, minYaw, maxYaw) : value; }
void TBOrbit::set_IdealPitch(float value)
{
    idealPitch = clampPitchAngle ? ClampAngle(value, minPitch, maxPitch) : value;
}

// Reuses recognizers already on the object and adds those that are missing, so settings made by
// hand are kept. Start calls it before anything else.
void TBOrbit::InstallGestureRecognizers()
{
    auto* recognizers = Transil::New<Transil::List<GestureRecognizer*>>();
    GetComponents<GestureRecognizer>(recognizers);
    DragRecognizer* drag = nullptr;
    DragRecognizer* twoFingerDrag = nullptr;
    PinchRecognizer* pinch = nullptr;
    // Matches by message name because two of the recognizers share a type and differ in name
    // alone. The null test comes first, as a recognizer may have no name.
    auto named = [](GestureRecognizer* r, const char* name) {
        return r->EventMessageName != nullptr && Transil::String::ToUtf8(r->EventMessageName) == name;
    };
    for (int32_t i = 0; i < recognizers->get_Count(); ++i) {
        GestureRecognizer* r = recognizers->get_Item(i);
        // The first match wins and later ones with the same name are ignored. If the name fits but
        // the type does not, the cast gives null and the search for this slot goes on.
        if (drag == nullptr && named(r, "OnDrag"))
            drag = Transil::As<DragRecognizer>(r);
        else if (twoFingerDrag == nullptr && named(r, "OnTwoFingerDrag"))
            twoFingerDrag = Transil::As<DragRecognizer>(r);
        else if (pinch == nullptr && named(r, "OnPinch"))
            pinch = Transil::As<PinchRecognizer>(r);
    }
    // Added ahead of the drag recognizer so that it is present when that one is created; OnDrag
    // later insists on the recognizer having a raycaster.
    if (OnlyRotateWhenDragStartsOnObject && !Object::op_Implicit(GetComponent<ScreenRaycaster>()))
        get_gameObject()->AddComponent<ScreenRaycaster>();
    // The message name is left at the recognizer's own default here, unlike the two-finger one
    // below.
    if (drag == nullptr) {
        drag = get_gameObject()->AddComponent<DragRecognizer>();
        drag->set_RequiredFingerCount(1);
        drag->IsExclusive = true;
        drag->MaxSimultaneousGestures = 1;
        drag->SendMessageToSelection = SelectionType::None;
    }
    if (pinch == nullptr)
        get_gameObject()->AddComponent<PinchRecognizer>();
    if (twoFingerDrag == nullptr) {
        twoFingerDrag = get_gameObject()->AddComponent<DragRecognizer>();
        twoFingerDrag->set_RequiredFingerCount(2);
        twoFingerDrag->IsExclusive = true;
        twoFingerDrag->MaxSimultaneousGestures = 1;
        twoFingerDrag->ApplySameDirectionConstraint = true;
        // Without its own name this recognizer would share a message with the one-finger drag, and
        // panning would arrive in OnDrag.
        twoFingerDrag->EventMessageName = Transil::String::New("OnTwoFingerDrag");
    }
}

void TBOrbit::Start()
{
    InstallGestureRecognizers();
    // With no plane given, panning follows this object's own right and up axes, that is, the plane
    // of the view.
    if (!Object::op_Implicit(panningPlane))
        panningPlane = get_transform();
    const Vector3 angles = get_transform()->get_eulerAngles();
    // The ideal values pass through the limits but the current ones do not, so a start outside the
    // range glides in: an initial distance of 50 with a maximum of 30 starts at 50 and closes to
    // 30.
    set_IdealDistance(initialDistance);
    distance = initialDistance;
    set_IdealYaw(angles.y);
    yaw = angles.y;
    set_IdealPitch(angles.x);
    pitch = angles.x;
    // Apply writes the rotation itself; physics turning the body as well would work against it.
    if (Rigidbody* body = GetComponent<Rigidbody>(); Object::op_Implicit(body))
        body->set_freezeRotation(true);
    // Places the view at once, without waiting for the first update.
    Apply();
}

// Turns finger movement into ideal yaw and pitch; the view itself moves later, in Apply. With
// OnlyRotateWhenDragStartsOnObject set, drags that began elsewhere than on the target are ignored.
void TBOrbit::OnDrag(DragGesture* gesture)
{
    if (OnlyRotateWhenDragStartsOnObject) {
        // The setup is checked once per drag. If the flag cannot work, it is switched off after
        // one warning, so the remaining events of the same drag already turn the view freely.
        if (gesture->get_State() == GestureRecognitionState::Started) {
            GestureRecognizer* recognizer = gesture->get_Recognizer();
            if (!Object::op_Implicit(recognizer->Raycaster)) {
                Debug::LogWarning(Transil::String::Concat(
                    Transil::String::Concat(Transil::String::New("The drag recognizer on "), recognizer->get_name()),
                    Transil::String::New(" has no ScreenRaycaster component set. This will prevent "
                                         "OnlyRotateWhenDragStartsOnObject flag from working.")));
                OnlyRotateWhenDragStartsOnObject = false;
                return;
            }
            if (Object::op_Implicit(target) && !Object::op_Implicit(target->GetComponent<Collider>())) {
                Debug::LogWarning(Transil::String::New(
                    "The target object has no collider set. OnlyRotateWhenDragStartsOnObject won't work."));
                OnlyRotateWhenDragStartsOnObject = false;
                return;
            }
        }
        if (!Object::op_Implicit(target))
            return;
        // The drag must have begun on the target's own object; a hit on a child object is a
        // different one and does not count.
        if (!Object::CompareBaseObjects(gesture->get_StartSelection(), target->get_gameObject()))
            return;
    }
    // Ignores drags for a quarter of a second after a pinch or pan, so a finger left on the screen
    // does not swing the view. Without a target Apply does nothing, and turning now would pile up
    // and show as a jump once a target is set.
    if (Time::get_time() < nextDragTime || !Object::op_Implicit(target))
        return;
    const Vector2 move = gesture->get_DeltaMove();
    // Dragging right raises the yaw and dragging up lowers the pitch. At 45 degrees per
    // centimetre, 2 cm to the right add 90 degrees.
    set_IdealYaw(idealYaw + ToolboxCentimeters(move.x) * yawSensitivity);
    set_IdealPitch(idealPitch - ToolboxCentimeters(move.y) * pitchSensitivity);
}

void TBOrbit::OnPinch(PinchGesture* gesture)
{
    if (!allowPinchZoom)
        return;
    // A growing spread brings the view closer: from 10, 1 cm at a sensitivity of 5 gives 5.
    // Another 2 cm would give -5, which the setter holds at minDistance.
    set_IdealDistance(idealDistance - ToolboxCentimeters(gesture->get_Delta()) * pinchZoomSensitivity);
    nextDragTime = Time::get_time() + 0.25f;
}

void TBOrbit::OnTwoFingerDrag(DragGesture* gesture)
{
    if (!allowPanning || !Object::op_Implicit(panningPlane))
        return;
    const Vector2 move = gesture->get_DeltaMove();
    // Negative, so the view moves against the fingers and the scene appears to move with them. 1
    // cm to the right at a sensitivity of 1 shifts the offset by 1 unit to the left.
    const Vector3 pan = -panningSensitivity * (panningPlane->get_right() * ToolboxCentimeters(move.x) +
                                               panningPlane->get_up() * ToolboxCentimeters(move.y));
    // The offset has no limits here, so repeated pans can carry the view as far from the target as
    // the user likes.
    idealPanOffset = invertPanningDirections ? idealPanOffset - pan : idealPanOffset + pan;
    nextDragTime = Time::get_time() + 0.25f;
}

// Brings the current values towards the ideal ones, then derives rotation and position from them
// in that order. The object's former position plays no part, so changes made to it elsewhere are
// overwritten.
void TBOrbit::Apply()
{
    if (!Object::op_Implicit(target))
        return;
    const float dt = Time::get_deltaTime();
    if (smoothMotion) {
        // Covers a share of the remaining way per call, fast at first and slower near the goal.
        // With a frame of 0.02 s and a speed of 5 the share is 0.1, so going from 10 to 20 gives
        // 11, then 11.9.
        distance = Mathf::Lerp(distance, idealDistance, dt * smoothZoomSpeed);
        yaw = Mathf::Lerp(yaw, idealYaw, dt * smoothOrbitSpeed);
        // Pitch is blended as an angle, taking the short way round, because Start may have read it
        // as 350 for a view tilted by -10.
        pitch = Mathf::LerpAngle(pitch, idealPitch, dt * smoothOrbitSpeed);
    } else {
        distance = idealDistance;
        yaw = idealYaw;
        pitch = idealPitch;
    }
    panOffset = smoothPanning ? Vector3::Lerp(panOffset, idealPanOffset, dt * smoothPanningSpeed) : idealPanOffset;
    Transform* self = get_transform();
    // Must come before get_forward below, which would otherwise still give the old direction and
    // place the view off the line to the target.
    self->set_rotation(Quaternion::Euler(pitch, yaw, 0));
    const Vector3 lookAt = target->get_position() + panOffset;
    // Steps back from the look-at point along the view: with no rotation and a distance of 10 the
    // view sits at z - 10.
    Vector3 wanted = lookAt - distance * self->get_forward();
    if (collisionLayerMask != 0) {
        Vector3 direction = wanted - lookAt;
        const float length = direction.get_magnitude();
        RaycastHit hit{};
        // The length is tested first because the direction is divided by it, and it is 0 when the
        // view sits on the look-at point. The ray runs from the target outwards, so it finds the
        // obstacle nearest the target.
        if (length > 0 && Physics::Raycast(lookAt, direction / length, hit, length, collisionLayerMask)) {
            // Stays 0.1 on the target's side of the surface, so the view does not sit inside it. A
            // hit 4 units out puts the view at 3.9.
            wanted = hit.get_point() - 0.1f * (direction / length);
            // Shortens the current distance and leaves the ideal one alone, so once the obstacle
            // is gone a smoothed view moves back out from here by itself.
            distance = hit.get_distance();
        }
    }
    self->set_position(wanted);
}

// ---- Quick setup ----

TRANSIL_DEFINE_CLASS(TBQuickSetup, "Packages", "TBQuickSetup", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(CreateChildNode);
    TRANSIL_METHOD(get_FingerDown);
    TRANSIL_METHOD(get_FingerUp);
    TRANSIL_METHOD(get_FingerHover);
    TRANSIL_METHOD(get_FingerMotion);
    TRANSIL_METHOD(get_Drag);
    TRANSIL_METHOD(get_LongPress);
    TRANSIL_METHOD(get_Swipe);
    TRANSIL_METHOD(get_Tap);
    TRANSIL_METHOD(get_DoubleTap);
    TRANSIL_METHOD(get_Pinch);
    TRANSIL_METHOD(get_Twist);
    TRANSIL_METHOD(get_TwoFingerDrag);
    TRANSIL_METHOD(get_TwoFingerTap);
    TRANSIL_METHOD(get_TwoFingerSwipe);
    TRANSIL_METHOD(get_TwoFingerLongPress);
}

// Position and rotation are set after the parent, as local values are relative to it; the node
// then coincides with this object. The scale is left as it is.
GameObject* TBQuickSetup::CreateChildNode(Transil::String* name)
{
    GameObject* node = Transil::New<GameObject>(name);
    Transform* transform = node->get_transform();
    transform->set_parent(get_transform());
    transform->set_localPosition(Vector3{0, 0, 0});
    transform->set_localRotation(Quaternion{0, 0, 0, 1});
    return node;
}

// Builds its recognizers under three child nodes. The message target and the raycaster are settled
// first, so they are in place when detectors and recognizers are created.
void TBQuickSetup::Start()
{
    if (!Object::op_Implicit(MessageTarget))
        MessageTarget = get_gameObject();
    screenRaycaster = GetComponent<ScreenRaycaster>();
    if (!Object::op_Implicit(screenRaycaster))
        screenRaycaster = get_gameObject()->AddComponent<ScreenRaycaster>();
    // An existing manager is shared; one is added here when there is none yet.
    if (TouchGestures::get_Instance() == nullptr)
        get_gameObject()->AddComponent<TouchGestures>();

    GameObject* detectors = CreateChildNode(Transil::String::New("Finger Event Detectors"));
    fingerDown = AddFingerEventDetector<FingerDownDetector>(detectors);
    fingerUp = AddFingerEventDetector<FingerUpDetector>(detectors);
    fingerMotion = AddFingerEventDetector<FingerMotionDetector>(detectors);
    fingerHover = AddFingerEventDetector<FingerHoverDetector>(detectors);

    GameObject* single = CreateChildNode(Transil::String::New("Single Finger Gestures"));
    drag = AddSingleFingerGesture<DragRecognizer>(single);
    tap = AddSingleFingerGesture<TapRecognizer>(single);
    swipe = AddSingleFingerGesture<SwipeRecognizer>(single);
    longPress = AddSingleFingerGesture<LongPressRecognizer>(single);
    // The same type as tap on the same node. The required count and the message name are what set
    // the two apart.
    doubleTap = AddSingleFingerGesture<TapRecognizer>(single);
    doubleTap->RequiredTaps = 2;
    doubleTap->EventMessageName = Transil::String::New("OnDoubleTap");

    GameObject* two = CreateChildNode(Transil::String::New("Two-Finger Gestures"));
    // Pinch and twist have no one-finger counterpart and get no name here. The four below repeat
    // one-finger types, so each is given its own message name to keep handlers from receiving
    // both.
    pinch = AddTwoFingerGesture<PinchRecognizer>(two);
    twist = AddTwoFingerGesture<TwistRecognizer>(two);
    twoFingerDrag = AddTwoFingerGesture<DragRecognizer>(two, "OnTwoFingerDrag");
    twoFingerTap = AddTwoFingerGesture<TapRecognizer>(two, "OnTwoFingerTap");
    twoFingerSwipe = AddTwoFingerGesture<SwipeRecognizer>(two, "OnTwoFingerSwipe");
    twoFingerLongPress = AddTwoFingerGesture<LongPressRecognizer>(two, "OnTwoFingerLongPress");
}

// ---- Finger debug ----

TRANSIL_DEFINE_CLASS(FingerDebug, "Packages", "FingerDebug", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnGUI);
}

void FingerDebug::Ctor()
{
    GuiRect.Ctor(5, 5, 500, 500);
    // -1 stands for no distance. 0 would not do, as two fingers may report the same position.
    distance = -1;
}

// Needs the gesture manager to exist already; otherwise the component disables itself and the icon
// array stays null.
void FingerDebug::Start()
{
    TouchGestures* manager = TouchGestures::get_Instance();
    if (manager == nullptr) {
        Debug::LogError(Transil::String::New("FG instance not present"));
        set_enabled(false);
        return;
    }
    const int32_t count = manager->get_MaxFingers();
    // Made even when there is no icon to copy. Its entries then stay null, and Update still
    // measures the distance.
    icons = Transil::Array<GUITexture*>::New(count);
    if (!Object::op_Implicit(FingerIcon))
        return;
    for (int32_t i = 0; i < count; ++i) {
        GUITexture* icon = Object::Instantiate(FingerIcon);
        icon->get_transform()->set_parent(get_transform());
        // Copies start hidden and are shown by Update when a finger needs them. FingerIcon serves
        // as the pattern and is hidden itself at the end.
        icon->set_enabled(false);
        (*icons)[i] = icon;
    }
    FingerIcon->set_enabled(false);
}

void FingerDebug::Update()
{
    IFingerList* touches = TouchGestures::get_Touches();
    if (touches == nullptr || icons == nullptr)
        return;
    // The distance is taken between the first two touches in the list, in pixels; further fingers
    // do not affect it.
    distance = touches->get_Count() >= 2
                   ? Vector2::Distance(touches->get_Item(0)->get_Position(), touches->get_Item(1)->get_Position())
                   : -1;
    int32_t shown = 0;
    // Bounded by both counts, so touches beyond the number of icons made at start are left without
    // one. A missing icon still uses up its place, which keeps touch and icon index equal.
    for (; shown < touches->get_Count() && shown < icons->Length(); ++shown) {
        GUITexture* icon = (*icons)[shown];
        if (!Object::op_Implicit(icon))
            continue;
        // This is a copy, so the changes take effect when it is set back below.
        Rect inset = icon->get_pixelInset();
        const Vector2 p = touches->get_Item(shown)->get_Position();
        // Half the size is taken off to centre the icon on the finger: at x = 100 a width of 64
        // gives a left edge of 68.
        inset.set_x(p.x - 0.5f * inset.get_width());
        inset.set_y(p.y - 0.5f * inset.get_height());
        icon->set_pixelInset(inset);
        icon->set_enabled(true);
    }
    // Continues where the loop above stopped and hides the icons of lifted fingers: with 5 icons
    // and 2 touches these are 2, 3 and 4.
    for (int32_t i = shown; i < icons->Length(); ++i)
        if (Object::op_Implicit((*icons)[i]))
            (*icons)[i]->set_enabled(false);
}

namespace {

// A number as the "N0" format writes it: rounded to a whole number, thousands grouped with commas.
std::string FingerDebugWholeNumber(float value)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const long long whole = std::llround(double(value));
    // The sign is left out so that the digits alone are counted when grouping; it is put back at
    // the end.
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Works from right to left, so a comma already placed does not shift the positions still to
    // come: 1234567 becomes 1234,567 and then 1,234,567. With three digits the index starts at 0
    // and no leading comma is written.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return (whole < 0 ? "-" : "") + digits;
}

void FingerDebugLabel(const std::string& text) { GUILayout::Label(Transil::String::New(text), nullptr); }

std::string FingerDebugText(Transil::Object* object)
{
    return Transil::String::ToUtf8(Transil::ObjectToString(object));
}

}  // namespace

void FingerDebug::OnGUI()
{
    IFingerList* touches = TouchGestures::get_Touches();
    // The checks come before the area is opened. Once BeginArea and BeginVertical have run, the
    // method must reach both End calls, so no return may be added further down.
    if (!ShowGUI || TouchGestures::get_Instance() == nullptr || touches == nullptr)
        return;
    GUILayout::BeginArea(GuiRect);
    GUILayout::BeginVertical(nullptr);
    // The engine's own touch count, shown beside the gesture manager's so that the two can be
    // compared.
    FingerDebugLabel("Input.Touches: " + std::to_string(Input::get_touchCount()));
    FingerDebugLabel("TouchGestures: " + std::to_string(touches->get_Count()));
    for (int32_t i = 0; i < touches->get_Count(); ++i) {
        Finger* finger = touches->get_Item(i);
        const std::string fingerText = FingerDebugText(finger);
        FingerDebugLabel(fingerText + " moving:" + (finger->get_Phase() == FingerPhase::Moving ? "True" : "False"));
        Finger::Recognizers recognizers = finger->get_GestureRecognizers();
        // The list may be null for a finger, which then shows just its first line.
        for (int32_t r = 0; recognizers != nullptr && r < recognizers->get_Count(); ++r)
            FingerDebugLabel(fingerText + ": " + FingerDebugText(recognizers->get_Item(r)));
    }
    // Skips the -1 that Update stores for fewer than two touches, while a distance of 0 is
    // printed.
    if (distance >= 0)
        FingerDebugLabel("Finger[0->1] Distance: " + FingerDebugWholeNumber(distance));
    GUILayout::Space(5);
    // Without a default cluster manager this section is left out. A null list counts as 0, and the
    // null test in the loop keeps it from being read.
    if (FingerClusterManager* clusters = TouchGestures::get_DefaultClusterManager()) {
        FingerClusterManager::Clusters live = clusters->get_Clusters();
        FingerClusterManager::Clusters pool = clusters->GetClustersPool();
        FingerDebugLabel("Clusters: " + std::to_string(live != nullptr ? live->get_Count() : 0) +
                         " [Pool: " + std::to_string(pool != nullptr ? pool->get_Count() : 0) + "]");
        for (int32_t i = 0; live != nullptr && i < live->get_Count(); ++i) {
            Cluster* cluster = live->get_Item(i);
            FingerDebugLabel("  -> Cluster #" + std::to_string(cluster->Id) + ": " +
                             std::to_string(cluster->Fingers->get_Count()) + " fingers");
        }
    }
    GUILayout::EndVertical();
    GUILayout::EndArea();
}

}  // namespace Packages
