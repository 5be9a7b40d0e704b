/*
 * Holds the parts of the recognizer framework that do not depend on the gesture's type: the
 * registration of the enums and classes, a record's state changes and object picking, and a
 * recognizer's setup. Awake fills in settings left unset, enabling registers the recognizer with
 * the TouchGestures manager, and Start looks for a cluster manager and then has the gesture
 * records made. A record announces each change of state through its event, and the typed
 * recognizers in the header act on that. Acquire and Release keep, on each finger, the list of
 * recognizers that hold it.
 */
#include "Packages/Gestures/Core/GestureRecognizer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"

using namespace VexilEngine;
using EngineObject = VexilEngine::Object;

TRANSIL_DEFINE_ENUM(Packages::GestureRecognitionState, "Packages", "GestureRecognitionState", "Packages")
{
    b.Value("Ready", 0);
    b.Value("Started", 1);
    b.Value("InProgress", 2);
    b.Value("Failed", 3);
    b.Value("Ended", 4);
    // Shares 4 with Ended: one state under two names, so code that handles Ended also handles a
    // recognized discrete gesture. The numbers repeat those of the header's enum and have to
    // change with them.
    b.Value("Recognized", 4);
    b.Value("FailAndRetry", 5);
}
TRANSIL_DEFINE_ENUM(Packages::GestureResetMode, "Packages", "GestureResetMode", "Packages")
{
    b.Value("Default", 0);
    b.Value("NextFrame", 1);
    b.Value("EndOfTouchSequence", 2);
}
TRANSIL_DEFINE_ENUM(Packages::SelectionType, "Packages", "GestureRecognizer/SelectionType", "Packages")
{
    b.Value("Default", 0);
    b.Value("StartSelection", 1);
    b.Value("CurrentSelection", 2);
    b.Value("None", 3);
}
TRANSIL_DEFINE_ENUM(Packages::ContinuousGesturePhase, "Packages", "ContinuousGesturePhase", "Packages")
{
    b.Value("None", 0);
    b.Value("Started", 1);
    b.Value("Updated", 2);
    b.Value("Ended", 3);
}

namespace Packages {

TRANSIL_DEFINE_CLASS(Gesture, "Packages", "Gesture", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Recognizer);
    TRANSIL_METHOD(get_StartTime);
    TRANSIL_METHOD(get_StartPosition);
    TRANSIL_METHOD(get_Position);
    TRANSIL_METHOD(get_Fingers);
    TRANSIL_METHOD(get_State);
    TRANSIL_METHOD(set_State);
    TRANSIL_METHOD(get_PreviousState);
    TRANSIL_METHOD(get_ElapsedTime);
    TRANSIL_METHOD(get_StartSelection);
    TRANSIL_METHOD(get_Selection);
    TRANSIL_METHOD(get_Raycast);
    TRANSIL_METHOD(op_Implicit);
    TRANSIL_METHOD(PickObject);
    TRANSIL_METHOD(PickStartSelection);
    TRANSIL_METHOD(PickSelection);
}

// Both fields are written before the event is raised, so a handler can compare the old state with
// the new. Setting the current state again raises nothing and keeps prevState: after Started to
// InProgress, a second InProgress leaves prevState at Started.
void Gesture::set_State(GestureRecognitionState value)
{
    if (value == state)
        return;
    prevState = state;
    state = value;
    OnStateChanged.Raise(this);
}

float Gesture::get_ElapsedTime() { return Time::get_time() - startTime; }

// With no usable raycaster (null, destroyed or disabled) this returns before the cast, and
// lastRaycast keeps what an earlier pick left in it. A null selection therefore does not mean that
// get_Raycast is empty.
GameObject* Gesture::PickObject(ScreenRaycaster* raycaster, Vector2 screenPos)
{
    if (!EngineObject::op_Implicit(raycaster) || !raycaster->get_enabled())
        return nullptr;
    if (!raycaster->Raycast(screenPos, lastRaycast))
        return nullptr;
    return lastRaycast.get_GameObject();
}

// Casts from startPosition, which has to be set by then. The current selection starts out as the
// same object, so a handler of the Started state finds both filled in.
void Gesture::PickStartSelection(ScreenRaycaster* raycaster)
{
    startSelection = PickObject(raycaster, startPosition);
    selection = startSelection;
}

void Gesture::PickSelection(ScreenRaycaster* raycaster) { selection = PickObject(raycaster, position); }

TRANSIL_DEFINE_CLASS(ContinuousGesture, "Packages", "ContinuousGesture", "Packages", Gesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Phase);
}

// Failed and Ended both read as the phase Ended, because the gesture is over either way; get_State
// tells them apart. Ready reads as None.
ContinuousGesturePhase ContinuousGesture::get_Phase()
{
    switch (state) {
    case GestureRecognitionState::Started:
        return ContinuousGesturePhase::Started;
    case GestureRecognitionState::InProgress:
        return ContinuousGesturePhase::Updated;
    case GestureRecognitionState::Failed:
    case GestureRecognitionState::Ended:
        return ContinuousGesturePhase::Ended;
    default:
        return ContinuousGesturePhase::None;
    }
}

TRANSIL_DEFINE_CLASS(DiscreteGesture, "Packages", "DiscreteGesture", "Packages", Gesture) { TRANSIL_CONSTRUCTOR(Ctor); }

TRANSIL_DEFINE_CLASS(GestureRecognizerDelegate, "Packages", "GestureRecognizerDelegate", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(CanBegin);
    TRANSIL_METHOD(CanBeginSlot).Virtual();
}

FingerList* GestureRecognizer::EmptyFingerList = nullptr;

TRANSIL_DEFINE_RECORD(GestureRecognizer, "Packages", "GestureRecognizer", "Packages",
                      &Transil::ParentClassOf<VexilEngine::TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(get_RequiredFingerCount);
    TRANSIL_METHOD(set_RequiredFingerCount);
    TRANSIL_METHOD(get_SupportFingerClustering);
    TRANSIL_METHOD(GetDefaultResetMode);
    TRANSIL_METHOD(GetDefaultEventMessageName);
    TRANSIL_METHOD(get_RequiredFingerCountSlot).Virtual();
    TRANSIL_METHOD(set_RequiredFingerCountSlot).Virtual();
    TRANSIL_METHOD(get_SupportFingerClusteringSlot).Virtual();
    TRANSIL_METHOD(GetDefaultResetModeSlot).Virtual();
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot).Virtual();
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(AwakeSlot).Virtual();
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(StartSlot).Virtual();
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(UpdateSlot).Virtual();
    TRANSIL_METHOD(InitGesturesSlot).Virtual();
    TRANSIL_METHOD(OnStateChanged);
    TRANSIL_METHOD(OnStateChangedSlot).Virtual();
    TRANSIL_METHOD(ToPixels);
    TRANSIL_METHOD(ToSqrPixels);
    TRANSIL_METHOD(Young);
    TRANSIL_METHOD(Acquire);
    TRANSIL_METHOD(Release);
}

// With one required finger and no exclusivity the recognizer runs in per-finger mode, and one
// simultaneous gesture then means that it follows only the finger at index 0. Following more
// fingers takes a higher MaxSimultaneousGestures before Start.
void GestureRecognizer::CtorRecognizer()
{
    requiredFingerCount = 1;
    distanceUnit = DistanceUnit::Centimeters;
    MaxSimultaneousGestures = 1;
    UseSendMessage = true;
}

// Values already set are kept; only gaps are filled. The name may still be null afterwards, as the
// base's default is null, and RaiseEvent then sends no message. The raycaster may stay null too,
// and picks then give no object.
void GestureRecognizer::AwakeSlot()
{
    if (EventMessageName == nullptr || EventMessageName->Length() == 0)
        EventMessageName = GetDefaultEventMessageName();
    // Default has to be replaced here: UpdateGesture resets a finished record only for NextFrame
    // or EndOfTouchSequence, so one left on Default would never become Ready again.
    if (ResetMode == GestureResetMode::Default)
        ResetMode = GetDefaultResetMode();
    if (!Object::op_Implicit(EventMessageTarget))
        EventMessageTarget = get_gameObject();
    if (!Object::op_Implicit(Raycaster))
        Raycaster = GetComponent<ScreenRaycaster>();
}

void GestureRecognizer::OnEnable()
{
    if (TouchGestures::get_Instance() != nullptr)
        TouchGestures::Register(this);
    else
        Debug::LogError(Transil::String::Concat(
            Transil::String::Concat(Transil::String::New("Failed to register gesture recognizer "), ToStringImpl()),
            Transil::String::New(" - TouchGestures instance is not available.")));
}

void GestureRecognizer::OnDisable()
{
    if (TouchGestures::get_Instance() != nullptr)
        TouchGestures::Unregister(this);
}

// A cluster manager is taken in this order: the one already assigned, one on the same game object,
// the TouchGestures default. Without a TouchGestures instance the recognizer disables itself, but
// its records are still made.
void GestureRecognizer::StartSlot()
{
    if (EmptyFingerList == nullptr)
        EmptyFingerList = Transil::New<FingerList>();
    if (TouchGestures::get_Instance() == nullptr) {
        Debug::LogWarning(Transil::String::Concat(
            Transil::String::New("TouchGestures instance not found in current scene. Disabling recognizer: "),
            ToStringImpl()));
        set_enabled(false);
    } else if (!Object::op_Implicit(ClusterManager) && get_SupportFingerClustering()) {
        ClusterManager = GetComponent<FingerClusterManager>();
        if (!Object::op_Implicit(ClusterManager))
            ClusterManager = TouchGestures::get_DefaultClusterManager();
    }
    InitGestures();
}

float GestureRecognizer::ToPixels(float distance)
{
    return TouchGestures::Convert(distance, distanceUnit, DistanceUnit::Pixels);
}

// Converts before squaring, so the result compares directly with a squared pixel distance: a
// distance of 20 pixels gives 400.
float GestureRecognizer::ToSqrPixels(float distance)
{
    const float pixels = ToPixels(distance);
    return pixels * pixels;
}

// True while the finger that has been down longest went down less than a quarter of a second ago:
// 0.2 seconds passes, 0.25 does not. An empty list, with no oldest finger, is not young.
bool GestureRecognizer::Young(IFingerList* touches)
{
    Finger* oldest = touches->GetOldest();
    if (oldest == nullptr)
        return false;
    return Time::get_time() - oldest->get_StarTime() < 0.25f;
}

namespace {

// The place of the recognizer in a finger's list, by identity: every recognizer updates every finger each frame,
// and the list's own search asks each entry's Equals (a destroyed entry would also equal a destroyed recognizer).
int32_t GestureRecognizerIndexIn(Transil::List<VexilEngine::Component*>* list, GestureRecognizer* recognizer)
{
    const int32_t count = list->get_Count();
    for (int32_t i = 0; i < count; ++i) {
        if (list->get_Item(i) == recognizer)
            return i;
    }
    return -1;
}

}  // namespace

// Adds the recognizer at most once, so the single removal in Release is enough to let the finger
// go.
void GestureRecognizer::Acquire(Finger* finger)
{
    if (GestureRecognizerIndexIn(finger->gestureRecognizers, this) < 0)
        finger->gestureRecognizers->Add(this);
}

// Returns false when the finger was not held. ReleaseFingers relies on that, since it runs again
// on each update while a finished record waits for its reset.
bool GestureRecognizer::Release(Finger* finger)
{
    const int32_t index = GestureRecognizerIndexIn(finger->gestureRecognizers, this);
    if (index < 0)
        return false;
    finger->gestureRecognizers->RemoveAt(index);
    return true;
}

}  // namespace Packages
