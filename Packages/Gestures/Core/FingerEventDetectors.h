/*
 * Layers the detectors: event records at the bottom, a base with picking and delivery, a template
 * that owns the records for one event type, and four concrete detectors. On Start the template
 * subscribes to provider changes and builds one record per finger; each detector then fetches a
 * record by finger index and refills it for every event. A handler that needs values later must
 * copy them, since the next event of that finger overwrites the record.
 */
#pragma once
// Finger event detectors: per-frame finger states become discrete events (down, up, hover, motion), each one
// record per finger reused for every event, delivered to the detector's handlers, the manager's global event and
// as a scene message to a target and to the object under the finger.
#include "Packages/Gestures/Core/Internal/GenericRecord.h"
#include "Packages/Gestures/Core/TouchGestures.h"

namespace Packages {

enum class FingerHoverPhase : int32_t { None = 0, Enter = 1, Exit = 2 };
enum class FingerMotionPhase : int32_t { None = 0, Started = 1, Updated = 2, Ended = 3 };
// Chooses the handler list and the message name; the event record itself does not store it.
enum class FingerMotionEventType : int32_t { Move = 0, Stationary = 1 };

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::FingerHoverPhase);
TRANSIL_DECLARE_ENUM(Packages::FingerMotionPhase);
TRANSIL_DECLARE_ENUM(Packages::FingerMotionEventType);

namespace Packages {

struct FingerEventDetectorBase;

// Detectors write the fields directly, while handlers read them through the getters.
struct FingerEvent : Transil::Object {
    TRANSIL_CLASS(FingerEvent);
    TRANSIL_DECLARE_FIELD(FingerEventDetectorBase*, detector, .Flags(Transil::kFieldPrivate));
    // Assigned once, when the record is built; the record belongs to this finger for its whole
    // life.
    TRANSIL_DECLARE_FIELD(Finger*, finger, .Flags(Transil::kFieldPrivate));
    // Also the name of the method that scene messages call.
    TRANSIL_DECLARE_FIELD(Transil::String*, name, .Flags(Transil::kFieldPrivate));
    // The object under the finger, or null when the pick found none.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, selection, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(ScreenRaycastData, raycast, .Flags(Transil::kFieldPrivate));

    void Ctor();
    Transil::String* get_Name() { return name; }
    FingerEventDetectorBase* get_Detector() { return detector; }
    Finger* get_Finger() { return finger; }
    VexilEngine::GameObject* get_Selection() { return selection; }
    ScreenRaycastData get_Raycast() { return raycast; }
    // Not virtual itself; it dispatches to the slot, so a call through the base type reaches a
    // derived event's position.
    Vector2 get_Position() { return Transil::CallVirtual<&FingerEvent::get_PositionSlot>(this); }
    void set_Position(Vector2 value) { Transil::CallVirtual<&FingerEvent::set_PositionSlot>(this, value); }
    // Live: read after the event, it gives where the finger is then, not where it was.
    Vector2 get_PositionSlot() { return finger->get_Position(); }
    // "Setting position is not supported on " and the type's name.
    void set_PositionSlot(Vector2 value);
};

struct FingerDownEvent : FingerEvent {
    TRANSIL_CLASS(FingerDownEvent);
};
struct FingerUpEvent : FingerEvent {
    TRANSIL_CLASS(FingerUpEvent);
    // Measured once, in the frame of the release.
    TRANSIL_DECLARE_FIELD(float, timeHeldDown, .Flags(Transil::kFieldPrivate));
    float get_TimeHeldDown() { return timeHeldDown; }
};
struct FingerHoverEvent : FingerEvent {
    TRANSIL_CLASS(FingerHoverEvent);
    TRANSIL_DECLARE_FIELD(FingerHoverPhase, phase, .Flags(Transil::kFieldPrivate));
    // The detector's memory of what this finger was over when last processed, kept here because
    // there is one record per finger.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, PreviousSelection, .Flags(Transil::kFieldPublic));
    FingerHoverPhase get_Phase() { return phase; }
};
// Stores its own position because Started, and the end of a rest, are reported at the finger's
// previous position rather than the current one.
struct FingerMotionEvent : FingerEvent {
    TRANSIL_CLASS(FingerMotionEvent);
    TRANSIL_DECLARE_FIELD(FingerMotionPhase, phase, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, position, .Flags(Transil::kFieldPrivate));
    // Set on Started only.
    TRANSIL_DECLARE_FIELD(float, StartTime, .Flags(Transil::kFieldPublic));
    FingerMotionPhase get_Phase() { return phase; }
    Vector2 get_PositionSlot() { return position; }
    void set_PositionSlot(Vector2 value) { position = value; }
    float get_ElapsedTime();
};

// Works without knowing the event type: it walks the fingers, picks objects and delivers events.
// The records are left to the template below.
struct FingerEventDetectorBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FingerEventDetectorBase);
    // Limits the detector to one finger when it lies between 0 and the finger count; with other
    // values all fingers are processed.
    TRANSIL_DECLARE_FIELD(int32_t, FingerIndexFilter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScreenRaycaster*, Raycaster, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, UseSendMessage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, SendMessageToSelection, .Flags(Transil::kFieldPublic));
    // Receives each scene message; the detector's own object unless another was assigned before
    // Awake.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, MessageTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Finger*, activeFinger, .Flags(Transil::kFieldPrivate));
    // One buffer shared by all fingers. The next pick may overwrite it, so it is copied into the
    // event right after its own pick.
    TRANSIL_DECLARE_FIELD(ScreenRaycastData, lastRaycast, .Flags(Transil::kFieldPrivate));

    void CtorBase();
    void ProcessFinger(Finger* finger)
    {
        Transil::CallVirtual<&FingerEventDetectorBase::ProcessFingerSlot>(this, finger);
    }
    // Does nothing in the base; each concrete detector replaces it.
    void ProcessFingerSlot(Finger*) {}
    void Awake() { Transil::CallVirtual<&FingerEventDetectorBase::AwakeSlot>(this); }
    void AwakeSlot();
    void Start() { Transil::CallVirtual<&FingerEventDetectorBase::StartSlot>(this); }
    void StartSlot() {}
    void Update();
    void ProcessFingers();
    ScreenRaycastData get_Raycast() { return lastRaycast; }
    VexilEngine::GameObject* PickObject(Vector2 screenPos);
    void UpdateSelection(FingerEvent* e);
    void TrySendMessage(FingerEvent* e);
};

struct FingerEventsChanged;

// The records, one per finger index, rebuilt whenever the manager installs another provider.
template <class T>
struct FingerEventDetector : FingerEventDetectorBase {
    // T has to derive from FingerEvent, because InitCount sets its detector and finger.
    TRANSIL_CLASS(FingerEventDetector);
    TRANSIL_DECLARE_FIELD(Transil::List<T*>*, fingerEventsList, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TouchGesturesEventHandler*, providerChanged, .Flags(Transil::kFieldPrivate));

    // Shared by the records of all four closed forms. Both overloads of Init are registered under
    // the same name.
    static void DescribeShared(::Transil::ClassBuilder<FingerEventDetector>& b)
    {
        b.template Method<&FingerEventDetector::StartSlot>("StartSlot");
        b.template Method<&FingerEventDetector::OnDestroy>("OnDestroy");
        b.template Method<&FingerEventDetector::Init>("Init");
        b.template Method<&FingerEventDetector::InitCount>("Init");
        b.template Method<&FingerEventDetector::GetEvent>("GetEvent");
    }
    // An override has to call this one, or the detector will not follow provider changes.
    void StartSlot()
    {
        // The null check on providerChanged prevents a second subscription if this runs again.
        // Without a manager nothing is subscribed and Init builds an empty list.
        if (TouchGestures::get_Instance() != nullptr && providerChanged == nullptr) {
            providerChanged = Transil::NewDelegate<TouchGesturesEventHandler, &FingerEventDetector::Init>(this);
            TouchGestures::OnInputProviderChanged += providerChanged;
        }
        Init();
    }
    // The event is static and outlives the detector, so the delegate has to be taken off. It is
    // kept in a field for this purpose.
    void OnDestroy()
    {
        if (providerChanged != nullptr)
            TouchGestures::OnInputProviderChanged -= providerChanged;
        providerChanged = nullptr;
    }
    void Init()
    {
        TouchGestures* manager = TouchGestures::get_Instance();
        InitCount(manager != nullptr ? manager->get_MaxFingers() : 0);
    }
    // Builds a fresh list instead of resizing the old one. Records from before are no longer
    // updated, even if a handler still holds them.
    void InitCount(int32_t count)
    {
        fingerEventsList = Transil::New<Transil::List<T*>>();
        for (int32_t i = 0; i < count; ++i) {
            T* e = Transil::New<T>();
            e->detector = this;
            // Record i belongs to finger i; GetEvent relies on this order.
            e->finger = TouchGestures::GetFinger(i);
            fingerEventsList->Add(e);
        }
    }
    T* GetEvent(int32_t fingerIndex)
    {
        // Covers a finger processed before Start has run. The index must be below the finger count
        // of the last Init.
        if (fingerEventsList == nullptr)
            Init();
        return fingerEventsList->get_Item(fingerIndex);
    }
};

struct FingerDownEventHandler : Transil::Delegate<void(FingerDownEvent*)> {
    TRANSIL_CLASS(FingerDownEventHandler);
};
struct FingerUpEventHandler : Transil::Delegate<void(FingerUpEvent*)> {
    TRANSIL_CLASS(FingerUpEventHandler);
};
struct FingerHoverEventHandler : Transil::Delegate<void(FingerHoverEvent*)> {
    TRANSIL_CLASS(FingerHoverEventHandler);
};
struct FingerMotionEventHandler : Transil::Delegate<void(FingerMotionEvent*)> {
    TRANSIL_CLASS(FingerMotionEventHandler);
};

GESTURES_DECLARE_GENERIC_RECORD(FingerEventDetector<FingerDownEvent>);
GESTURES_DECLARE_GENERIC_RECORD(FingerEventDetector<FingerUpEvent>);
GESTURES_DECLARE_GENERIC_RECORD(FingerEventDetector<FingerHoverEvent>);
GESTURES_DECLARE_GENERIC_RECORD(FingerEventDetector<FingerMotionEvent>);

struct FingerDownDetector : FingerEventDetector<FingerDownEvent> {
    TRANSIL_CLASS(FingerDownDetector);
    TRANSIL_DECLARE_FIELD(Transil::Event<FingerDownEventHandler>, OnFingerDown);
    // Read anew for each event, so a changed name applies from the next one on.
    TRANSIL_DECLARE_FIELD(Transil::String*, MessageName, .Flags(Transil::kFieldPublic));
    void Ctor();
    void ProcessFingerSlot(Finger* finger);
};

struct FingerUpDetector : FingerEventDetector<FingerUpEvent> {
    TRANSIL_CLASS(FingerUpDetector);
    TRANSIL_DECLARE_FIELD(Transil::Event<FingerUpEventHandler>, OnFingerUp);
    TRANSIL_DECLARE_FIELD(Transil::String*, MessageName, .Flags(Transil::kFieldPublic));
    void Ctor();
    void ProcessFingerSlot(Finger* finger);
};

struct FingerHoverDetector : FingerEventDetector<FingerHoverEvent> {
    TRANSIL_CLASS(FingerHoverDetector);
    TRANSIL_DECLARE_FIELD(Transil::Event<FingerHoverEventHandler>, OnFingerHover);
    TRANSIL_DECLARE_FIELD(Transil::String*, MessageName, .Flags(Transil::kFieldPublic));
    void Ctor();
    void StartSlot();
    void ProcessFingerSlot(Finger* finger);
    // Expects the record's selection to be set already, and is not registered with the script
    // runtime.
    void FireHover(FingerHoverEvent* e, FingerHoverPhase phase);
};

// Both kinds of motion share the finger's one record, so the old motion has to be ended before the
// new one overwrites phase, position and start time.
struct FingerMotionDetector : FingerEventDetector<FingerMotionEvent> {
    TRANSIL_CLASS(FingerMotionDetector);
    TRANSIL_DECLARE_FIELD(Transil::Event<FingerMotionEventHandler>, OnFingerMove);
    TRANSIL_DECLARE_FIELD(Transil::Event<FingerMotionEventHandler>, OnFingerStationary);
    TRANSIL_DECLARE_FIELD(Transil::String*, MoveMessageName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, StationaryMessageName, .Flags(Transil::kFieldPublic));
    // When false, moves reach neither handlers, nor the global event, nor scene messages.
    // TrackStationary does the same for rests.
    TRANSIL_DECLARE_FIELD(bool, TrackMove, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, TrackStationary, .Flags(Transil::kFieldPublic));
    void Ctor();
    void ProcessFingerSlot(Finger* finger);
    // Pass true for updateSelection to cast a new ray; false keeps the selection already in the
    // record.
    bool FireEvent(FingerMotionEvent* e, FingerMotionEventType eventType, FingerMotionPhase phase, Vector2 position,
                   bool updateSelection);
};

}  // namespace Packages
