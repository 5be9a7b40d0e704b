/*
 * Turns the state of each finger into events. Update brings the manager's frame up to date, then
 * ProcessFingers hands one finger or all of them to the virtual ProcessFingerSlot. The concrete
 * detector compares the finger with its previous state, fills that finger's reused record and
 * raises its own handlers. TrySendMessage then passes the same record to the global event and the
 * scene messages. Name, position and selection must therefore be in the record before it is
 * raised.
 */
#include "Packages/Gestures/Core/FingerEventDetectors.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <algorithm>

using namespace VexilEngine;

// The numbers repeat those of the C++ enum in the header, and the two have to stay equal.
TRANSIL_DEFINE_ENUM(Packages::FingerHoverPhase, "Packages", "FingerHoverPhase", "Packages")
{
    b.Value("None", 0);
    b.Value("Enter", 1);
    b.Value("Exit", 2);
}
TRANSIL_DEFINE_ENUM(Packages::FingerMotionPhase, "Packages", "FingerMotionPhase", "Packages")
{
    b.Value("None", 0);
    b.Value("Started", 1);
    b.Value("Updated", 2);
    b.Value("Ended", 3);
}
// Registered as a type nested in FingerMotionDetector, though the C++ enum stands on its own.
TRANSIL_DEFINE_ENUM(Packages::FingerMotionEventType, "Packages", "FingerMotionDetector/EventType", "Packages")
{
    b.Value("Move", 0);
    b.Value("Stationary", 1);
}

namespace Packages {

// ---- Events ----

TRANSIL_DEFINE_CLASS(FingerEvent, "Packages", "FingerEvent", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_Detector);
    TRANSIL_METHOD(get_Finger);
    TRANSIL_METHOD(get_Selection);
    TRANSIL_METHOD(get_Raycast);
    TRANSIL_METHOD(get_Position);
    TRANSIL_METHOD(set_Position);
    // The overridable half of the Position property; get_Position and set_Position dispatch to
    // these slots.
    TRANSIL_METHOD(get_PositionSlot).Virtual();
    TRANSIL_METHOD(set_PositionSlot).Virtual();
}

void FingerEvent::Ctor() { name = Transil::String::New(""); }

// The position of such an event is read from its finger, so there is no field to store into. Only
// FingerMotionEvent replaces this slot with one that accepts a value.
void FingerEvent::set_PositionSlot(Vector2)
{
    const std::string type = Transil::String::ToUtf8(Transil::ObjectToString(this));
    Transil::ThrowNotSupported(("Setting position is not supported on " + type).c_str());
}

TRANSIL_DEFINE_CLASS(FingerDownEvent, "Packages", "FingerDownEvent", "Packages", FingerEvent)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(FingerUpEvent, "Packages", "FingerUpEvent", "Packages", FingerEvent)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_TimeHeldDown);
}
TRANSIL_DEFINE_CLASS(FingerHoverEvent, "Packages", "FingerHoverEvent", "Packages", FingerEvent)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Phase);
}
TRANSIL_DEFINE_CLASS(FingerMotionEvent, "Packages", "FingerMotionEvent", "Packages", FingerEvent)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Phase);
    // Replaces the base slots, so Position on a motion event is the stored field and can be set.
    TRANSIL_METHOD(get_PositionSlot);
    TRANSIL_METHOD(set_PositionSlot);
    TRANSIL_METHOD(get_ElapsedTime);
}

// Computed when asked, not when the event fired: started at 2.0 and read at 2.5 gives 0.5. The
// clamp keeps a start time ahead of the clock from giving a negative result.
float FingerMotionEvent::get_ElapsedTime() { return std::max(0.0f, Time::get_time() - StartTime); }

// Each closed form of the generic handler is a C++ class of its own, registered under the generic
// name with its argument.
TRANSIL_DEFINE_CLASS(FingerDownEventHandler, "Packages", "FingerEventHandler`1[FingerDownEvent]", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FingerUpEventHandler, "Packages", "FingerEventHandler`1[FingerUpEvent]", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FingerHoverEventHandler, "Packages", "FingerEventHandler`1[FingerHoverEvent]", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FingerMotionEventHandler, "Packages", "FingerEventHandler`1[FingerMotionEvent]", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

// ---- The detector base ----

TRANSIL_DEFINE_RECORD(FingerEventDetectorBase, "Packages", "FingerEventDetector", "Packages",
                      &Transil::ParentClassOf<VexilEngine::TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    // Awake, Start and ProcessFinger are fixed entry points that dispatch to the slots; a detector
    // overrides the slot, not the entry point.
    TRANSIL_METHOD(ProcessFingerSlot).Virtual();
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(AwakeSlot).Virtual();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(StartSlot).Virtual();
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ProcessFingers);
    TRANSIL_METHOD(get_Raycast);
    TRANSIL_METHOD(PickObject);
    TRANSIL_METHOD(UpdateSelection);
    TRANSIL_METHOD(TrySendMessage);
}

// The base is abstract and registers no constructor, so each concrete Ctor calls this before
// setting its own fields.
void FingerEventDetectorBase::CtorBase()
{
    // Negative means no filter: every finger is processed.
    FingerIndexFilter = -1;
    UseSendMessage = true;
    SendMessageToSelection = true;
}

// Fills in only what was not assigned. GetComponent may find no raycaster, in which case
// PickObject finds nothing and events carry no selection.
void FingerEventDetectorBase::AwakeSlot()
{
    if (!Object::op_Implicit(Raycaster))
        Raycaster = GetComponent<ScreenRaycaster>();
    if (!Object::op_Implicit(MessageTarget))
        MessageTarget = get_gameObject();
}

void FingerEventDetectorBase::Update()
{
    // Has to come before ProcessFingers, which compares the finger states this call brings up to
    // date.
    if (TouchGestures* manager = TouchGestures::get_Instance())
        manager->UpdateFrame();
    ProcessFingers();
}

void FingerEventDetectorBase::ProcessFingers()
{
    TouchGestures* manager = TouchGestures::get_Instance();
    if (manager == nullptr)
        return;
    const int32_t count = manager->get_MaxFingers();
    // A filter at or above the finger count acts like no filter: 7 with 5 fingers processes
    // fingers 0 to 4.
    if (FingerIndexFilter >= 0 && FingerIndexFilter < count) {
        ProcessFinger(manager->FingerAt(FingerIndexFilter));
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        ProcessFinger(manager->FingerAt(i));
}

// Null stands for no raycaster, a disabled one, or a ray that hit nothing. A hit leaves its
// details in lastRaycast for the caller to copy.
GameObject* FingerEventDetectorBase::PickObject(Vector2 screenPos)
{
    if (!Object::op_Implicit(Raycaster) || !Raycaster->get_enabled())
        return nullptr;
    if (!Raycaster->Raycast(screenPos, lastRaycast))
        return nullptr;
    return lastRaycast.get_GameObject();
}

void FingerEventDetectorBase::UpdateSelection(FingerEvent* e)
{
    // The event's position must be set by now, as the ray goes through it. The pick comes first
    // because it fills lastRaycast, which the next line copies.
    e->selection = PickObject(e->get_Position());
    e->raycast = lastRaycast;
}

void FingerEventDetectorBase::TrySendMessage(FingerEvent* e)
{
    // The global event fires even when scene messages are switched off.
    TouchGestures::FireFingerEvent(e);
    if (!UseSendMessage)
        return;
    // The event's name is the method called on the receiver. An object without such a method is
    // accepted silently.
    if (Object::op_Implicit(MessageTarget))
        MessageTarget->SendMessage(e->name, e, SendMessageOptions::DontRequireReceiver);
    // The comparison keeps an object that is both target and selection from getting the message
    // twice.
    if (SendMessageToSelection && Object::op_Implicit(e->selection) &&
        !Object::CompareBaseObjects(e->selection, MessageTarget))
        e->selection->SendMessage(e->name, e, SendMessageOptions::DontRequireReceiver);
}

// Each event type needs its own record of the detector template; the method list is shared through
// DescribeShared.
GESTURES_DEFINE_GENERIC_RECORD(FingerEventDetector<FingerDownEvent>, "FingerEventDetector`1[FingerDownEvent]",
                               FingerEventDetectorBase)
{
    DescribeShared(b);
}
GESTURES_DEFINE_GENERIC_RECORD(FingerEventDetector<FingerUpEvent>, "FingerEventDetector`1[FingerUpEvent]",
                               FingerEventDetectorBase)
{
    DescribeShared(b);
}
GESTURES_DEFINE_GENERIC_RECORD(FingerEventDetector<FingerHoverEvent>, "FingerEventDetector`1[FingerHoverEvent]",
                               FingerEventDetectorBase)
{
    DescribeShared(b);
}
GESTURES_DEFINE_GENERIC_RECORD(FingerEventDetector<FingerMotionEvent>, "FingerEventDetector`1[FingerMotionEvent]",
                               FingerEventDetectorBase)
{
    DescribeShared(b);
}

// ---- Down, up ----

TRANSIL_DEFINE_CLASS(FingerDownDetector, "Packages", "FingerDownDetector", "Packages",
                     FingerEventDetector<FingerDownEvent>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ProcessFingerSlot);
}

void FingerDownDetector::Ctor()
{
    CtorBase();
    MessageName = Transil::String::New("OnFingerDown");
}

void FingerDownDetector::ProcessFingerSlot(Finger* finger)
{
    // Passes only on the change from up to down, so a held finger gives one event.
    if (!finger->get_IsDown() || finger->get_WasDown())
        return;
    FingerDownEvent* e = GetEvent(finger->get_Index());
    e->name = MessageName;
    UpdateSelection(e);
    OnFingerDown.Raise(e);
    TrySendMessage(e);
}

TRANSIL_DEFINE_CLASS(FingerUpDetector, "Packages", "FingerUpDetector", "Packages", FingerEventDetector<FingerUpEvent>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ProcessFingerSlot);
}

void FingerUpDetector::Ctor()
{
    CtorBase();
    MessageName = Transil::String::New("OnFingerUp");
}

// The mirror of the down test: the finger was down before and is up now.
void FingerUpDetector::ProcessFingerSlot(Finger* finger)
{
    if (finger->get_IsDown() || !finger->get_WasDown())
        return;
    FingerUpEvent* e = GetEvent(finger->get_Index());
    e->name = MessageName;
    // A touch that began at 1.0 and ends at 1.75 was held for 0.75.
    e->timeHeldDown = std::max(0.0f, Time::get_time() - finger->get_StarTime());
    UpdateSelection(e);
    OnFingerUp.Raise(e);
    TrySendMessage(e);
}

// ---- Hover ----

TRANSIL_DEFINE_CLASS(FingerHoverDetector, "Packages", "FingerHoverDetector", "Packages",
                     FingerEventDetector<FingerHoverEvent>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(StartSlot);
    TRANSIL_METHOD(ProcessFingerSlot);
}

void FingerHoverDetector::Ctor()
{
    CtorBase();
    MessageName = Transil::String::New("OnFingerHover");
}

// The base slot has to run, since it builds the records and follows provider changes. Without a
// raycaster each pick is null, so this detector would never fire; hence the warning.
void FingerHoverDetector::StartSlot()
{
    FingerEventDetector<FingerHoverEvent>::StartSlot();
    if (!Object::op_Implicit(Raycaster))
        Debug::LogWarning(Transil::String::Concat(
            Transil::String::Concat(Transil::String::New("FingerHoverDetector component on "), get_name()),
            Transil::String::New(" has no Raycaster set.")));
}

// The caller puts the right selection into the record first, because the message also goes to that
// object.
void FingerHoverDetector::FireHover(FingerHoverEvent* e, FingerHoverPhase phase)
{
    e->name = MessageName;
    e->phase = phase;
    OnFingerHover.Raise(e);
    TrySendMessage(e);
}

void FingerHoverDetector::ProcessFingerSlot(Finger* finger)
{
    FingerHoverEvent* e = GetEvent(finger->get_Index());
    GameObject* previous = e->PreviousSelection;
    // A lifted finger counts as being over nothing, so lifting it ends the hover.
    GameObject* current = finger->get_IsDown() ? PickObject(finger->get_Position()) : nullptr;
    if (!Object::CompareBaseObjects(previous, current)) {
        // Exit goes out before the selection is replaced, so it still carries the object of the
        // last Enter. Sliding from one object to another gives Exit with the old one, then Enter
        // with the new one.
        if (Object::op_Implicit(previous))
            FireHover(e, FingerHoverPhase::Exit);
        if (Object::op_Implicit(current)) {
            e->selection = current;
            e->raycast = lastRaycast;
            FireHover(e, FingerHoverPhase::Enter);
        }
    }
    // Written last, so handlers of both events still see the old object in PreviousSelection.
    e->PreviousSelection = current;
}

// ---- Motion ----

TRANSIL_DEFINE_CLASS(FingerMotionDetector, "Packages", "FingerMotionDetector", "Packages",
                     FingerEventDetector<FingerMotionEvent>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(ProcessFingerSlot);
    TRANSIL_METHOD(FireEvent);
}

void FingerMotionDetector::Ctor()
{
    CtorBase();
    MoveMessageName = Transil::String::New("OnFingerMove");
    StationaryMessageName = Transil::String::New("OnFingerStationary");
    TrackMove = true;
    TrackStationary = true;
}

// Fills the record and sends it. True means the event went out, which tells the caller that the
// selection has been refreshed.
bool FingerMotionDetector::FireEvent(FingerMotionEvent* e, FingerMotionEventType eventType, FingerMotionPhase phase,
                                     Vector2 position, bool updateSelection)
{
    // A type that is not tracked stops here, before the record is touched or a ray is cast.
    if ((eventType == FingerMotionEventType::Move && !TrackMove) ||
        (eventType == FingerMotionEventType::Stationary && !TrackStationary))
        return false;
    e->phase = phase;
    e->position = position;
    // Kept through Updated and Ended, so that the elapsed time counts from the start of the
    // motion.
    if (phase == FingerMotionPhase::Started)
        e->StartTime = Time::get_time();
    // Must follow the assignment of the position, which the pick reads.
    if (updateSelection)
        UpdateSelection(e);
    if (eventType == FingerMotionEventType::Stationary) {
        e->name = StationaryMessageName;
        OnFingerStationary.Raise(e);
    } else if (eventType == FingerMotionEventType::Move) {
        e->name = MoveMessageName;
        OnFingerMove.Raise(e);
    } else {
        Debug::LogWarning(Transil::String::Concat(Transil::String::New("Unhandled FingerMotionDetector event type: "),
                                                  Transil::String::New(std::to_string(int32_t(eventType)))));
        return false;
    }
    TrySendMessage(e);
    return true;
}

// A phase change first ends the old motion, then starts the new one and updates it at once.
// Example: a resting finger moves from (100, 100) to (112, 100). Stationary ends at (100, 100),
// Move starts at (100, 100), and Move is updated at (112, 100).
void FingerMotionDetector::ProcessFingerSlot(Finger* finger)
{
    FingerMotionEvent* e = GetEvent(finger->get_Index());
    // Casts at most one ray per finger and call: the first event sent picks the object at its own
    // position, and the following ones reuse it. An untracked type returns false and leaves the
    // pick to the next event.
    bool stale = true;
    auto fire = [&](FingerMotionEventType type, FingerMotionPhase phase, Vector2 position) {
        if (FireEvent(e, type, phase, position, stale))
            stale = false;
    };
    const FingerPhase phase = finger->get_Phase();
    const FingerPhase previous = finger->get_PreviousPhase();
    if (phase != previous) {
        // The rest ended where the finger lay before this frame's movement, hence the previous
        // position. A move ends where the finger is now.
        if (previous == FingerPhase::Stationary)
            fire(FingerMotionEventType::Stationary, FingerMotionPhase::Ended, finger->get_PreviousPosition());
        else if (previous == FingerPhase::Moving)
            fire(FingerMotionEventType::Move, FingerMotionPhase::Ended, finger->get_Position());
        if (phase == FingerPhase::Stationary) {
            fire(FingerMotionEventType::Stationary, FingerMotionPhase::Started, finger->get_Position());
            fire(FingerMotionEventType::Stationary, FingerMotionPhase::Updated, finger->get_Position());
        } else if (phase == FingerPhase::Moving) {
            // The move began at the position before this frame, so the first Started and Updated
            // pair spans the first step.
            fire(FingerMotionEventType::Move, FingerMotionPhase::Started, finger->get_PreviousPosition());
            fire(FingerMotionEventType::Move, FingerMotionPhase::Updated, finger->get_Position());
        }
    } else if (phase == FingerPhase::Moving) {
        // Without a phase change there is only an update; phases other than these two send
        // nothing.
        fire(FingerMotionEventType::Move, FingerMotionPhase::Updated, finger->get_Position());
    } else if (phase == FingerPhase::Stationary) {
        fire(FingerMotionEventType::Stationary, FingerMotionPhase::Updated, finger->get_Position());
    }
}

}  // namespace Packages
