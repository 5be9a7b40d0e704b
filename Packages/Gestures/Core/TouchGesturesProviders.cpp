// The input providers: the touch screen's touches as fingers, and the mouse's buttons as fingers, its wheel and
// modifier keys emulating a pinch, twist or pivot on fingers 0 and 1.
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <algorithm>
#include <cmath>

using namespace VexilEngine;

namespace Packages {

// Supplies finger states through slots that hide whether they come from a touch screen or a mouse.
// A provider is refreshed with a frame number, does its work once for that number, and is then
// asked finger by finger whether it is down and where. The touch provider's refresh maps finger
// ids to touches, while the mouse provider's refresh computes a pair of emulated positions that
// replace fingers 0 and 1.
TRANSIL_DEFINE_RECORD(FGInputProvider, "Packages", "FGInputProvider", "Packages",
                      &Transil::ParentClassOf<VexilEngine::TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(get_MaxSimultaneousFingers);
    TRANSIL_METHOD(GetInputState);
    TRANSIL_METHOD_AS(MaxFingersSlot, "MaxFingersSlot").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(GetInputStateSlot, "GetInputStateSlot").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(RefreshSlot, "RefreshSlot").Virtual();
    TRANSIL_METHOD(Update);
}

// Two arrays of equal length are indexed by finger: finger2touchMap holds the index of the
// finger's touch, or -1 for none, and fingerTouches holds a copy of that touch, meaningful only
// where the map isn't -1.
TRANSIL_DEFINE_CLASS(FGTouchInputProvider, "Packages", "FGTouchInputProvider", "Packages", FGInputProvider)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(MaxFingersSlot);
    TRANSIL_METHOD(GetInputStateSlot);
    TRANSIL_METHOD(RefreshSlot);
    TRANSIL_METHOD(UpdateFingerTouchMap);
    TRANSIL_METHOD(HasValidTouch);
    TRANSIL_METHOD(GetTouch);
}

// The frame markers start at -1, which matches no real frame count, so nothing is taken as already
// read.
void FGTouchInputProvider::Ctor()
{
    maxTouches = 5;
    fixAndroidTouchIdBug = true;
    lastRefreshFrame = -1;
    fingerTouchesFrame = -1;
}

// Can be called repeatedly. The map is sized once, so changing maxTouches afterwards has no effect
// on it; a negative value gives an empty map.
void FGTouchInputProvider::Start()
{
    if (finger2touchMap == nullptr)
        finger2touchMap = Transil::Array<int32_t>::New(std::max(maxTouches, 0));
    if (fingerTouches == nullptr || fingerTouches->Length() != finger2touchMap->Length())
        fingerTouches = Transil::Array<VexilEngine::Touch>::New(finger2touchMap->Length());
}

void FGTouchInputProvider::RefreshSlot(int32_t frame)
{
    if (frame == lastRefreshFrame && finger2touchMap != nullptr)
        return;
    lastRefreshFrame = frame;
    UpdateFingerTouchMap();
}

// The map is cleared first so that lifted fingers disappear. Indexing by finger id keeps a
// finger's number steady when the order of the touches changes: with an offset of 0, a touch with
// id 2 at index 0 sets entry 2 to 0.
void FGTouchInputProvider::UpdateFingerTouchMap()
{
    Start();
    const int32_t length = finger2touchMap->Length();
    for (int32_t i = 0; i < length; ++i)
        (*finger2touchMap)[i] = -1;
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        VexilEngine::Touch touch = Input::GetTouch(i);
        const int32_t fingerIndex = touch.get_fingerId() - touchIdOffset;
        // Only ids that land inside the map are tracked: below the offset or past maxTouches is ignored.
        if (fingerIndex >= 0 && fingerIndex < length) {
            (*finger2touchMap)[fingerIndex] = i;
            (*fingerTouches)[fingerIndex] = touch;
        }
    }
    fingerTouchesFrame = Time::get_frameCount();
}

// The map may date from an earlier frame, so its index is checked again against the current number
// of touches.
bool FGTouchInputProvider::HasValidTouch(int32_t fingerIndex)
{
    if (finger2touchMap == nullptr || fingerIndex < 0 || fingerIndex >= finger2touchMap->Length())
        return false;
    const int32_t touch = (*finger2touchMap)[fingerIndex];
    return touch >= 0 && touch < Input::get_touchCount();
}

VexilEngine::Touch FGTouchInputProvider::GetTouch(int32_t fingerIndex)
{
    if (!HasValidTouch(fingerIndex))
        return nullTouch;
    return Input::GetTouch((*finger2touchMap)[fingerIndex]);
}

void FGTouchInputProvider::GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position)
{
    *down = false;
    *position = Vector2{0, 0};
    VexilEngine::Touch touch;
    // A stamp equal to the current frame means the map's update has run, so both arrays exist and
    // the copies are current. Otherwise the touch is fetched anew through the map.
    if (fingerTouchesFrame == Time::get_frameCount() && fingerIndex >= 0 && fingerIndex < fingerTouches->Length()) {
        if ((*finger2touchMap)[fingerIndex] < 0)
            return;
        touch = (*fingerTouches)[fingerIndex];  // read this frame by the map's update
    } else {
        if (!HasValidTouch(fingerIndex))
            return;
        touch = Input::GetTouch((*finger2touchMap)[fingerIndex]);  // GetTouch, tested once
    }
    // An ended or cancelled touch is still listed by the input system, but counts as up here.
    if (touch.get_phase() == TouchPhase::Ended || touch.get_phase() == TouchPhase::Canceled)
        return;
    *down = true;
    *position = touch.get_position();
}

// Pinch, twist and pivot share the pos array and the pivot point; whichever writes last in a
// refresh decides where the emulated fingers are.
TRANSIL_DEFINE_CLASS(FGMouseInputProvider, "Packages", "FGMouseInputProvider", "Packages", FGInputProvider)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(MaxFingersSlot);
    TRANSIL_METHOD(GetInputStateSlot);
    TRANSIL_METHOD(RefreshSlot);
    TRANSIL_METHOD(UpdatePinchEmulation);
    TRANSIL_METHOD(UpdateTwistEmulation);
    TRANSIL_METHOD(UpdatePivotEmulation);
    TRANSIL_METHOD(get_Pinching);
    TRANSIL_METHOD(get_Twisting);
    TRANSIL_METHOD(get_Pivoting);
}

namespace {
// The emulated finger pair never closes further than this.
constexpr float kMouseMinPinchDistance = 5.0f;
// The pivot holds once the mouse has left it by more than this.
constexpr float kMousePivotStartDistance = 50.0f;
// Degrees to radians.
constexpr float kMouseDegreesToRadians = 0.017453292f;

Vector2 MouseProviderMousePosition()
{
    const Vector3 mouse = Input::get_mousePosition();
    return Vector2{mouse.x, mouse.y};
}
}  // namespace

// Pinch and twist read the same wheel axis by default, so turning the wheel with twistKey held
// starts both. RefreshSlot then decides whether the pinch shows.
void FGMouseInputProvider::Ctor()
{
    maxButtons = 3;
    pinchAxis = Transil::String::New("Mouse ScrollWheel");
    pinchAxisScale = 100.0f;
    pinchResetTimeDelay = 0.15f;
    initialPinchDistance = 150.0f;
    twistAxis = Transil::String::New("Mouse ScrollWheel");
    twistAxisScale = 100.0f;
    twistKey = KeyCode::LeftControl;
    twistResetTimeDelay = 0.15f;
    pivotKey = KeyCode::LeftAlt;
    twistAndPinchKey = KeyCode::LeftShift;
    pos = Transil::Array<Vector2>::New(2);
    lastRefreshFrame = -1;
}

void FGMouseInputProvider::Start() { pinchDistance = initialPinchDistance; }

void FGMouseInputProvider::RefreshSlot(int32_t frame)
{
    if (frame == lastRefreshFrame)
        return;
    lastRefreshFrame = frame;

    // Read before the updates change the flags, so that the pivot is taken from the mouse only
    // when emulation starts. Taking it each frame would make the pair slide along with the mouse.
    const bool wasEmulating = pinching || twisting;
    UpdatePinchEmulation();
    UpdateTwistEmulation();
    if (pinching || twisting) {
        if (!wasEmulating)
            pivot = MouseProviderMousePosition();
        float angle = 0;
        float gap = pinchDistance;
        // With both active, the gap changes along with the angle only while twistAndPinchKey is
        // held; otherwise a twist keeps the initial gap.
        if (pinching && twisting && Input::GetKey(twistAndPinchKey)) {
            angle = twistAngle;
        } else if (twisting) {
            angle = twistAngle;
            gap = initialPinchDistance;
        }
        // The two fingers sit opposite each other around the pivot. With a pivot of (400, 300) and
        // a gap of 150, angle 0 gives (325, 300) and (475, 300).
        const float radians = angle * kMouseDegreesToRadians;
        const float half = 0.5f * gap;
        const Vector2 offset{half * std::cos(radians), half * std::sin(radians)};
        (*pos)[0] = pivot - offset;
        (*pos)[1] = pivot + offset;
    }
    // Runs last, so an active pivot overwrites the positions set by a pinch or twist.
    UpdatePivotEmulation();
}

// A wheel reading of 0.1 with a scale of 100 widens the gap from 150 to 160. Wheel input comes in
// bursts, so the pinch is held until pinchResetTimeDelay has passed without a change, and the next
// one starts again from the initial gap.
void FGMouseInputProvider::UpdatePinchEmulation()
{
    const float change = pinchAxisScale * Input::GetAxis(pinchAxis);
    if (std::fabs(change) > 0.0001f) {
        if (!pinching) {
            pinching = true;
            pinchDistance = initialPinchDistance;
        }
        pinchResetTime = Time::get_time() + pinchResetTimeDelay;
        pinchDistance = std::max(kMouseMinPinchDistance, pinchDistance + change);
    } else if (Time::get_time() >= pinchResetTime) {
        pinching = false;
        pinchDistance = initialPinchDistance;
    }
}

// Works like the pinch but adds up degrees. Releasing the key doesn't end the twist at once: it
// lasts until the reset time set by the last wheel change.
void FGMouseInputProvider::UpdateTwistEmulation()
{
    if (twistKey != KeyCode::None && Input::GetKey(twistKey)) {
        const float change = twistAxisScale * Input::GetAxis(twistAxis);
        if (std::fabs(change) > 0.0001f) {
            if (!twisting) {
                twisting = true;
                twistAngle = 0;
            }
            twistResetTime = Time::get_time() + twistResetTimeDelay;
            twistAngle += change;
            return;
        }
    }
    if (Time::get_time() >= twistResetTime) {
        twisting = false;
        twistAngle = 0;
    }
}

// Pressing the key marks the pivot, and the pair appears once the mouse is more than 50 away; an
// offset of (30, 40) is exactly 50 and not enough. After that it holds even if the mouse returns,
// until the key is released.
void FGMouseInputProvider::UpdatePivotEmulation()
{
    if (!Input::GetKey(pivotKey)) {
        pivoting = false;
        return;
    }
    const Vector2 mouse = MouseProviderMousePosition();
    if (Input::GetKeyDown(pivotKey))
        pivot = mouse;
    if (!pivoting) {
        if ((mouse - pivot).get_magnitude() <= kMousePivotStartDistance)
            return;
        pivoting = true;
    }
    (*pos)[0] = pivot;
    (*pos)[1] = mouse;
}

// Mouse button numbers serve as finger numbers. During emulation fingers 0 and 1 are down whatever
// the buttons say, while the others still follow theirs.
void FGMouseInputProvider::GetInputStateSlot(int32_t fingerIndex, bool* down, Vector2* position)
{
    *down = fingerIndex >= 0 && fingerIndex < 7 && Input::GetMouseButton(fingerIndex);
    *position = MouseProviderMousePosition();
    if ((pivoting || pinching || twisting) && (fingerIndex == 0 || fingerIndex == 1)) {
        *down = true;
        *position = (*pos)[fingerIndex];
    }
}

}  // namespace Packages
