/*
 * On each update a typed recognizer chooses one of three ways to hand out fingers, lets Ready
 * records begin through CanBegin and Begin, and passes every record to UpdateGesture with its
 * touches. UpdateGesture asks OnRecognize for the next state and stores it with set_State, whose
 * event comes back to the recognizer's OnStateChangedSlot; there the continuous or discrete kind
 * decides whether to call RaiseEvent. Events are thus sent from inside a state change, before the
 * update has finished. Awake and Start have to run before the first update, as they settle the
 * reset mode and create the records.
 */
#pragma once
// The gesture recognizer framework: a recognizer drives its gesture records through one state machine (Ready,
// Started, InProgress, then Ended or Failed, reset by its reset mode), decides which fingers each record gets
// (one finger per record, one cluster per record, or all fingers on the screen), picks the object under the
// gesture and delivers its events: the recognizer's own, the manager's global one and a scene message to a
// target and to the picked object. The concrete recognizers supply CanBegin, OnBegin and OnRecognize.
#include "Packages/Gestures/Core/Internal/GenericRecord.h"
#include "Packages/Gestures/Core/TouchGestures.h"

namespace Packages {

enum class GestureRecognitionState : int32_t {
    Ready = 0,
    Started = 1,
    InProgress = 2,
    Failed = 3,
    Ended = 4,
    // The same value as Ended, so a switch can list only one of the two.
    Recognized = 4,
    // An answer for OnRecognize to give, not a state to rest in: UpdateGesture turns it into
    // Failed, a reset and, if CanBegin agrees, a new beginning. A record that did hold it would be
    // logged as unhandled and failed.
    FailAndRetry = 5
};
// Default stands for the recognizer's own choice and is replaced in AwakeSlot. NextFrame frees a
// finished record on its next update; EndOfTouchSequence waits until its touches are gone.
enum class GestureResetMode : int32_t { Default = 0, NextFrame = 1, EndOfTouchSequence = 2 };
enum class SelectionType : int32_t { Default = 0, StartSelection = 1, CurrentSelection = 2, None = 3 };
enum class ContinuousGesturePhase : int32_t { None = 0, Started = 1, Updated = 2, Ended = 3 };

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::GestureRecognitionState);
TRANSIL_DECLARE_ENUM(Packages::GestureResetMode);
TRANSIL_DECLARE_ENUM(Packages::SelectionType);
TRANSIL_DECLARE_ENUM(Packages::ContinuousGesturePhase);

namespace Packages {

// One gesture being followed. A recognizer makes its records once and reuses them, so a handler
// that keeps the pointer will later see another gesture's data in it.
struct Gesture : Transil::Object {
    TRANSIL_CLASS(Gesture);
    // The id of the cluster the record follows, or 0 in the modes without clusters and after a
    // reset. A finished record keeps its id until then, which stops its cluster from beginning a
    // second gesture.
    TRANSIL_DECLARE_FIELD(int32_t, ClusterId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GestureRecognizer*, recognizer, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, startTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, startPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, position, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GestureRecognitionState, state, .Flags(Transil::kFieldPrivate));
    // The state before the latest change. The continuous recognizer reads it to tell a failure
    // after the start from one straight out of Ready.
    TRANSIL_DECLARE_FIELD(GestureRecognitionState, prevState, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(FingerList*, fingers, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, startSelection, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, selection, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(ScreenRaycastData, lastRaycast, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Event<GestureEventHandler>, OnStateChanged);

    // The list is created once; Begin fills it and Reset clears it, so it is never null after
    // construction.
    void Ctor() { fingers = Transil::New<FingerList>(); }
    GestureRecognizer* get_Recognizer() { return recognizer; }
    float get_StartTime() { return startTime; }
    Vector2 get_StartPosition() { return startPosition; }
    Vector2 get_Position() { return position; }
    FingerList* get_Fingers() { return fingers; }
    GestureRecognitionState get_State() { return state; }
    void set_State(GestureRecognitionState value);
    GestureRecognitionState get_PreviousState() { return prevState; }
    float get_ElapsedTime();
    VexilEngine::GameObject* get_StartSelection() { return startSelection; }
    VexilEngine::GameObject* get_Selection() { return selection; }
    ScreenRaycastData get_Raycast() { return lastRaycast; }
    static bool op_Implicit(Gesture* gesture) { return gesture != nullptr; }
    VexilEngine::GameObject* PickObject(ScreenRaycaster* raycaster, Vector2 screenPos);
    void PickStartSelection(ScreenRaycaster* raycaster);
    void PickSelection(ScreenRaycaster* raycaster);
};

// Adds only the phase, which is worked out from the state on each call and not stored.
struct ContinuousGesture : Gesture {
    TRANSIL_CLASS(ContinuousGesture);
    ContinuousGesturePhase get_Phase();
};
struct DiscreteGesture : Gesture {
    TRANSIL_CLASS(DiscreteGesture);
};

// May refuse the beginning of a gesture.
struct GestureRecognizerDelegate : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GestureRecognizerDelegate);
    // CanBeginSlot asks this last, after the finger counts have matched, and only if the component
    // is enabled. The default slot agrees to everything.
    bool CanBegin(Gesture* gesture, IFingerList* touches)
    {
        return Transil::CallVirtual<&GestureRecognizerDelegate::CanBeginSlot>(this, gesture, touches);
    }
    bool CanBeginSlot(Gesture*, IFingerList*) { return true; }
};

// The base without a gesture type. The plain methods call their Slot counterparts through
// CallVirtual, so a subclass changes behavior by replacing the slot, and callers should use the
// plain name: calling a slot directly bypasses the override.
struct GestureRecognizer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GestureRecognizer);
    TRANSIL_DECLARE_FIELD(int32_t, requiredFingerCount, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(DistanceUnit, distanceUnit, .Flags(Transil::kFieldPublic));
    // Read when the records are created; a later change adds or removes none.
    TRANSIL_DECLARE_FIELD(int32_t, MaxSimultaneousGestures, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GestureResetMode, ResetMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScreenRaycaster*, Raycaster, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerClusterManager*, ClusterManager, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GestureRecognizerDelegate*, Delegate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, UseSendMessage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, EventMessageName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, EventMessageTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SelectionType, SendMessageToSelection, .Flags(Transil::kFieldPublic));
    // Makes the recognizer look at all the fingers on the screen as one group, even when it needs
    // just one.
    TRANSIL_DECLARE_FIELD(bool, IsExclusive, .Flags(Transil::kFieldPublic));

    // Shared by all recognizers and handed out as the touches of a cluster that has gone, so
    // nothing may add to it. StartSlot creates it.
    static FingerList* EmptyFingerList;

    void CtorRecognizer();
    int32_t get_RequiredFingerCount()
    {
        return Transil::CallVirtual<&GestureRecognizer::get_RequiredFingerCountSlot>(this);
    }
    void set_RequiredFingerCount(int32_t value)
    {
        Transil::CallVirtual<&GestureRecognizer::set_RequiredFingerCountSlot>(this, value);
    }
    bool get_SupportFingerClustering()
    {
        return Transil::CallVirtual<&GestureRecognizer::get_SupportFingerClusteringSlot>(this);
    }
    GestureResetMode GetDefaultResetMode()
    {
        return Transil::CallVirtual<&GestureRecognizer::GetDefaultResetModeSlot>(this);
    }
    Transil::String* GetDefaultEventMessageName()
    {
        return Transil::CallVirtual<&GestureRecognizer::GetDefaultEventMessageNameSlot>(this);
    }
    int32_t get_RequiredFingerCountSlot() { return requiredFingerCount; }
    void set_RequiredFingerCountSlot(int32_t value) { requiredFingerCount = value; }
    bool get_SupportFingerClusteringSlot() { return true; }
    // After a gesture ends, its fingers have to lift before the record can begin another, unless a
    // subclass or the ResetMode setting says otherwise.
    GestureResetMode GetDefaultResetModeSlot() { return GestureResetMode::EndOfTouchSequence; }
    Transil::String* GetDefaultEventMessageNameSlot() { return nullptr; }

    void Awake() { Transil::CallVirtual<&GestureRecognizer::AwakeSlot>(this); }
    void AwakeSlot();
    void OnEnable();
    void OnDisable();
    void Start() { Transil::CallVirtual<&GestureRecognizer::StartSlot>(this); }
    void StartSlot();
    void Update() { Transil::CallVirtual<&GestureRecognizer::UpdateSlot>(this); }
    void UpdateSlot() {}
    void InitGestures() { Transil::CallVirtual<&GestureRecognizer::InitGesturesSlot>(this); }
    void InitGesturesSlot() {}
    // The gesture record's OnStateChanged lands here.
    void OnStateChanged(Gesture* gesture)
    {
        Transil::CallVirtual<&GestureRecognizer::OnStateChangedSlot>(this, gesture);
    }
    void OnStateChangedSlot(Gesture*) {}

    float ToPixels(float distance);
    float ToSqrPixels(float distance);
    bool Young(IFingerList* touches);
    void Acquire(Finger* finger);
    bool Release(Finger* finger);
};

// Typed by gesture, so handlers of OnGesture receive the concrete record, while the record's own
// OnStateChanged passes a plain Gesture.
template <class T>
struct GestureEventHandlerOf : Transil::Delegate<void(T*)> {
    TRANSIL_CLASS(GestureEventHandlerOf);
};

// The typed half of a recognizer: it owns the records and runs the state machine over them. A
// concrete recognizer replaces OnRecognizeSlot and usually OnBeginSlot; the rest works through
// those two and CanBegin.
template <class T>
struct GestureRecognizerTS : GestureRecognizer {
    TRANSIL_CLASS(GestureRecognizerTS);
    TRANSIL_DECLARE_FIELD(Transil::List<T*>*, gestures, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Event<GestureEventHandlerOf<T>>, OnGesture);

    // One per gesture type, shared by all recognizers of it, reused for each finger in per-finger mode.
    static FingerList* tempTouchList;

    static void DescribeShared(::Transil::ClassBuilder<GestureRecognizerTS>& b)
    {
        using S = GestureRecognizerTS;
        b.template Method<&S::CanBeginSlot>("CanBeginSlot").Virtual();
        b.template Method<&S::OnBeginSlot>("OnBeginSlot").Virtual();
        b.template Method<&S::OnRecognizeSlot>("OnRecognizeSlot").Virtual();
        b.template Method<&S::GetDefaultSelectionForSendMessageSlot>("GetDefaultSelectionForSendMessageSlot").Virtual();
        b.template Method<&S::ResetSlot>("ResetSlot").Virtual();
        // The base already declares these three slots virtual, so they are listed as replacements
        // without Virtual(), unlike the five new slots above.
        b.template Method<&S::StartSlot>("StartSlot");
        b.template Method<&S::UpdateSlot>("UpdateSlot");
        b.template Method<&S::InitGesturesSlot>("InitGesturesSlot");
        b.template Method<&S::get_Gestures>("get_Gestures");
    }

    Transil::List<T*>* get_Gestures() { return gestures; }
    bool CanBegin(T* gesture, IFingerList* touches)
    {
        return Transil::CallVirtual<&GestureRecognizerTS::CanBeginSlot>(this, gesture, touches);
    }
    void OnBegin(T* gesture, IFingerList* touches)
    {
        Transil::CallVirtual<&GestureRecognizerTS::OnBeginSlot>(this, gesture, touches);
    }
    GestureRecognitionState OnRecognize(T* gesture, IFingerList* touches)
    {
        return Transil::CallVirtual<&GestureRecognizerTS::OnRecognizeSlot>(this, gesture, touches);
    }
    VexilEngine::GameObject* GetDefaultSelectionForSendMessage(T* gesture)
    {
        return Transil::CallVirtual<&GestureRecognizerTS::GetDefaultSelectionForSendMessageSlot>(this, gesture);
    }
    void Reset(T* gesture) { Transil::CallVirtual<&GestureRecognizerTS::ResetSlot>(this, gesture); }

    bool CanBeginSlot(T* gesture, IFingerList* touches);
    void OnBeginSlot(T*, IFingerList*) {}
    // A recognizer that does not replace this fails each gesture in the same update that began it.
    GestureRecognitionState OnRecognizeSlot(T*, IFingerList*) { return GestureRecognitionState::Failed; }
    VexilEngine::GameObject* GetDefaultSelectionForSendMessageSlot(T* gesture) { return gesture->selection; }
    void ResetSlot(T* gesture);

    void StartSlot();
    void InitGesturesSlot();
    void AddGesture();
    void UpdateSlot();
    void UpdateExclusive();
    void UpdatePerFinger();
    void UpdateUsingClusters();
    void ProcessCluster(Cluster* cluster);
    T* FindGestureByCluster(Cluster* cluster);
    T* FindFreeGesture();
    IFingerList* GetTouches(T* gesture);
    void ReleaseFingers(T* gesture);
    void Begin(T* gesture, int32_t clusterId, IFingerList* touches);
    void UpdateGesture(T* gesture, IFingerList* touches);
    void RaiseEvent(T* gesture);
};

template <class T>
FingerList* GestureRecognizerTS<T>::tempTouchList = nullptr;

// Raises the event on Started, Ended and Failed (unless it failed from Ready); the concrete recognizer raises it
// while in progress.
template <class T>
struct ContinuousGestureRecognizer : GestureRecognizerTS<T> {
    TRANSIL_CLASS(ContinuousGestureRecognizer);
    static void DescribeShared(::Transil::ClassBuilder<ContinuousGestureRecognizer>& b)
    {
        b.template Method<&ContinuousGestureRecognizer::OnStateChangedSlot>("OnStateChangedSlot");
    }
    // Entering InProgress raises nothing here. A failure straight from Ready is left out because
    // no Started event went before it, so listeners do not get an end without a beginning.
    void OnStateChangedSlot(Gesture* gesture)
    {
        T* g = Transil::Cast<T>(gesture);
        const GestureRecognitionState state = g->state;
        if (state == GestureRecognitionState::Started || state == GestureRecognitionState::Ended ||
            (state == GestureRecognitionState::Failed && g->prevState != GestureRecognitionState::Ready))
            this->RaiseEvent(g);
    }
};

// Raises the event once, on Recognized.
template <class T>
struct DiscreteGestureRecognizer : GestureRecognizerTS<T> {
    TRANSIL_CLASS(DiscreteGestureRecognizer);
    static void DescribeShared(::Transil::ClassBuilder<DiscreteGestureRecognizer>& b)
    {
        b.template Method<&DiscreteGestureRecognizer::OnStateChangedSlot>("OnStateChangedSlot");
    }
    // set_State ignores a repeated state, so a record that stays Recognized while waiting for its
    // reset does not raise the event again.
    void OnStateChangedSlot(Gesture* gesture)
    {
        T* g = Transil::Cast<T>(gesture);
        if (g->state == GestureRecognitionState::Recognized)
            this->RaiseEvent(g);
    }
};

// ---- The generic algorithm ----

template <class T>
bool GestureRecognizerTS<T>::CanBeginSlot(T* gesture, IFingerList* touches)
{
    // The count must match exactly: a recognizer that needs 2 fingers refuses 3 as well as 1. An
    // exclusive one also compares the number of fingers on the whole screen.
    const int32_t required = get_RequiredFingerCount();
    if (touches->get_Count() != required)
        return false;
    if (IsExclusive && TouchGestures::get_Touches()->get_Count() != required)
        return false;
    // A missing or disabled delegate has no say, and the gesture may begin.
    if (VexilEngine::Object::op_Implicit(Delegate) && Delegate->get_enabled())
        return Delegate->CanBegin(gesture, touches);
    return true;
}

// The fingers are released before the list is cleared, because ReleaseFingers walks that list.
// Ready is set last, so its handlers see an emptied record. Positions, selections and the last
// raycast stay as they were until the next gesture overwrites them.
template <class T>
void GestureRecognizerTS<T>::ResetSlot(T* gesture)
{
    ReleaseFingers(gesture);
    gesture->ClusterId = 0;
    gesture->fingers->Clear();
    gesture->set_State(GestureRecognitionState::Ready);
}

template <class T>
void GestureRecognizerTS<T>::StartSlot()
{
    GestureRecognizer::StartSlot();
}

// Runs from the base's StartSlot. The null test keeps existing records, and their subscribers, if
// it is called again.
template <class T>
void GestureRecognizerTS<T>::InitGesturesSlot()
{
    if (gestures != nullptr)
        return;
    gestures = Transil::New<Transil::List<T*>>();
    for (int32_t i = 0; i < MaxSimultaneousGestures; ++i)
        AddGesture();
}

template <class T>
void GestureRecognizerTS<T>::AddGesture()
{
    T* gesture = Transil::New<T>();
    gesture->recognizer = this;
    // The delegate points at the plain OnStateChanged, which dispatches to the slot, so the
    // continuous or discrete version receives the record's state changes.
    gesture->OnStateChanged += Transil::NewDelegate<GestureEventHandler, &GestureRecognizer::OnStateChanged>(this);
    gestures->Add(gesture);
}

// Chooses the mode. Exclusive recognizers see all fingers; otherwise one required finger means
// per-finger mode, and more means clusters if there is a cluster manager. A recognizer needing 2
// fingers without one falls back to UpdateExclusive and begins only when exactly 2 are on the
// screen.
template <class T>
void GestureRecognizerTS<T>::UpdateSlot()
{
    TouchGestures* manager = TouchGestures::get_Instance();
    // Without a manager, or before it has fingers (no provider installed), there is nothing to follow.
    if (manager == nullptr || gestures == nullptr || TouchGestures::get_Touches() == nullptr)
        return;
    if (tempTouchList == nullptr)
        tempTouchList = Transil::New<FingerList>();
    const bool perFinger = !IsExclusive && get_RequiredFingerCount() == 1;
    if (!IsExclusive && !perFinger && get_SupportFingerClustering() &&
        VexilEngine::Object::op_Implicit(ClusterManager)) {
        UpdateUsingClusters();  // the cluster manager brings the fingers up to this frame
        return;
    }
    // The fingers must be brought up to this frame before they are read, or the record would be
    // judged on the touches of the frame before.
    manager->UpdateFrame();
    if (perFinger)
        UpdatePerFinger();
    else
        UpdateExclusive();
}

// Uses only the first record, so at least one must exist. Begin and UpdateGesture run in the same
// pass: a gesture that begins now also gets its first OnRecognize now.
template <class T>
void GestureRecognizerTS<T>::UpdateExclusive()
{
    T* gesture = gestures->get_Item(0);
    IFingerList* touches = TouchGestures::get_Touches();
    if (gesture->state == GestureRecognitionState::Ready && CanBegin(gesture, touches))
        Begin(gesture, 0, touches);
    UpdateGesture(gesture, touches);
}

// Ties record i to finger i for good, so the smaller of the two counts is the limit: with 5
// fingers and 2 records, fingers 2 to 4 are not followed.
template <class T>
void GestureRecognizerTS<T>::UpdatePerFinger()
{
    TouchGestures* manager = TouchGestures::get_Instance();
    for (int32_t i = 0; i < manager->get_MaxFingers() && i < gestures->get_Count(); ++i) {
        Finger* finger = manager->FingerAt(i);
        T* gesture = gestures->get_Item(i);
        FingerList* touches = tempTouchList;
        // The list stays empty when the finger is up. CanBegin then finds 0 fingers where it needs
        // 1, and a finished record sees its touch sequence end. The list is refilled for the next
        // finger, so OnBegin and OnRecognize must not keep it.
        touches->Clear();
        if (finger->get_IsDown())
            touches->Add(finger);
        if (gesture->state == GestureRecognitionState::Ready && CanBegin(gesture, touches))
            Begin(gesture, 0, touches);
        UpdateGesture(gesture, touches);
    }
}

// The first pass lets clusters claim free records; the second updates all records, new ones
// included. A record whose cluster has gone gets the empty list, so OnRecognize can end the
// gesture and a finished one can reset.
template <class T>
void GestureRecognizerTS<T>::UpdateUsingClusters()
{
    ClusterManager->Update();
    Transil::List<Cluster*>* clusters = ClusterManager->get_Clusters();
    for (int32_t i = 0; i < clusters->get_Count(); ++i)
        ProcessCluster(clusters->get_Item(i));
    for (int32_t i = 0; i < gestures->get_Count(); ++i) {
        T* gesture = gestures->get_Item(i);
        Cluster* cluster = ClusterManager->FindClusterById(gesture->ClusterId);
        UpdateGesture(gesture, cluster != nullptr ? cluster->Fingers : EmptyFingerList);
    }
}

// A cluster that already has a record is passed over, even if that gesture is finished and only
// waits for its reset. If every record is busy, the cluster is tried again on the next update.
template <class T>
void GestureRecognizerTS<T>::ProcessCluster(Cluster* cluster)
{
    if (FindGestureByCluster(cluster) != nullptr)
        return;
    if (cluster->Fingers->get_Count() != get_RequiredFingerCount())
        return;
    T* gesture = FindFreeGesture();
    if (gesture == nullptr)
        return;
    if (!CanBegin(gesture, cluster->Fingers))
        return;
    Begin(gesture, cluster->Id, cluster->Fingers);
}

template <class T>
T* GestureRecognizerTS<T>::FindGestureByCluster(Cluster* cluster)
{
    for (int32_t i = 0; i < gestures->get_Count(); ++i)
        if (gestures->get_Item(i)->ClusterId == cluster->Id)
            return gestures->get_Item(i);
    return nullptr;
}

// Failed and Ended records are not free: their fingers and cluster id are cleared only by Reset.
template <class T>
T* GestureRecognizerTS<T>::FindFreeGesture()
{
    for (int32_t i = 0; i < gestures->get_Count(); ++i)
        if (gestures->get_Item(i)->state == GestureRecognitionState::Ready)
            return gestures->get_Item(i);
    return nullptr;
}

// Gives an empty list, not null, when the record's cluster has gone.
template <class T>
IFingerList* GestureRecognizerTS<T>::GetTouches(T* gesture)
{
    if (get_SupportFingerClustering() && VexilEngine::Object::op_Implicit(ClusterManager)) {
        Cluster* cluster = ClusterManager->FindClusterById(gesture->ClusterId);
        return cluster != nullptr ? cluster->Fingers : EmptyFingerList;
    }
    return TouchGestures::get_Touches();
}

// Leaves the record's own list alone, so get_Fingers still names the fingers of a finished gesture
// until Reset.
template <class T>
void GestureRecognizerTS<T>::ReleaseFingers(T* gesture)
{
    for (int32_t i = 0; i < gesture->fingers->get_Count(); ++i)
        Release(gesture->fingers->get_Item(i));
}

// Takes a Ready record whose finger list is empty. The fingers are copied out of touches, which
// may be the shared temporary list.
template <class T>
void GestureRecognizerTS<T>::Begin(T* gesture, int32_t clusterId, IFingerList* touches)
{
    gesture->ClusterId = clusterId;
    gesture->startTime = VexilEngine::Time::get_time();
    for (int32_t i = 0; i < touches->get_Count(); ++i) {
        Finger* finger = touches->get_Item(i);
        gesture->fingers->Add(finger);
        Acquire(finger);
    }
    // OnBegin comes before the pick, so a start position it sets is the one the ray is cast from.
    // Started is set last: its handlers may raise the gesture's event and need the selection in
    // place.
    OnBegin(gesture, touches);
    gesture->PickStartSelection(Raycaster);
    gesture->set_State(GestureRecognitionState::Started);
}

// Moves one record a step on. A record that finishes in this call is released and reset at the
// earliest in the next one, so its final state can be read in between.
template <class T>
void GestureRecognizerTS<T>::UpdateGesture(T* gesture, IFingerList* touches)
{
    switch (gesture->state) {
    case GestureRecognitionState::Ready:
        return;
    case GestureRecognitionState::Failed:
    case GestureRecognitionState::Ended:
        ReleaseFingers(gesture);
        // With EndOfTouchSequence, touches is what the mode handed over: in per-finger mode the
        // record's own finger, in cluster mode its cluster, otherwise the whole screen.
        if (ResetMode == GestureResetMode::NextFrame ||
            (ResetMode == GestureResetMode::EndOfTouchSequence && touches->get_Count() == 0))
            Reset(gesture);
        return;
    case GestureRecognitionState::Started:
        // Started lasts only until the record's next update, which is the same pass when Begin was
        // called just before.
        gesture->set_State(GestureRecognitionState::InProgress);
        [[fallthrough]];
    case GestureRecognitionState::InProgress: {
        const GestureRecognitionState next = OnRecognize(gesture, touches);
        if (next == GestureRecognitionState::InProgress) {
            // The selection follows the finger only while the gesture goes on. When OnRecognize
            // ends it, the selection stays as last picked, unless OnRecognize picks again itself.
            gesture->PickSelection(Raycaster);
        } else if (next == GestureRecognitionState::FailAndRetry) {
            // Failed is set first so that listeners hear the old gesture end before a new one
            // starts. The cluster id is saved because Reset sets it to 0, and the retry has to
            // stay with the same cluster.
            gesture->set_State(GestureRecognitionState::Failed);
            const int32_t clusterId = gesture->ClusterId;
            Reset(gesture);
            if (CanBegin(gesture, touches))
                Begin(gesture, clusterId, touches);
        } else {
            gesture->set_State(next);
        }
        return;
    }
    default: {
        const std::string text = Transil::String::ToUtf8(ToStringImpl()) +
                                 " - Unhandled state: " + std::to_string(int32_t(gesture->state)) +
                                 ". Failing gesture.";
        VexilEngine::Debug::LogError(Transil::String::New(text));
        gesture->set_State(GestureRecognitionState::Failed);
        return;
    }
    }
}

// Handlers run in a fixed order: the recognizer's own event, the manager's global one, then the
// scene messages. The messages need UseSendMessage and a name that is not empty; the two events do
// not.
template <class T>
void GestureRecognizerTS<T>::RaiseEvent(T* gesture)
{
    OnGesture.Raise(gesture);
    TouchGestures::FireGestureEvent(gesture);
    if (!UseSendMessage || EventMessageName == nullptr || EventMessageName->Length() == 0)
        return;
    const bool hasTarget = VexilEngine::Object::op_Implicit(EventMessageTarget);
    if (hasTarget)
        EventMessageTarget->SendMessage(EventMessageName, gesture,
                                        VexilEngine::SendMessageOptions::DontRequireReceiver);
    VexilEngine::GameObject* chosen = nullptr;
    switch (SendMessageToSelection) {
    case SelectionType::Default:
        chosen = GetDefaultSelectionForSendMessage(gesture);
        break;
    case SelectionType::StartSelection:
        chosen = gesture->startSelection;
        break;
    case SelectionType::CurrentSelection:
        chosen = gesture->selection;
        break;
    // Ends after the target has had its message; only the selected object goes without.
    case SelectionType::None:
        return;
    }
    // The selection is skipped when it is also the target, which would otherwise get the same
    // message twice.
    if (VexilEngine::Object::op_Implicit(chosen) &&
        !VexilEngine::Object::CompareBaseObjects(chosen, EventMessageTarget))
        chosen->SendMessage(EventMessageName, gesture, VexilEngine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace Packages

// The records of one gesture type's generic bases (the recognizer's, the event handler's and the continuous or
// discrete one's).
#define GESTURES_DECLARE_RECOGNIZER_BASES(G, KIND)                                     \
    GESTURES_DECLARE_GENERIC_RECORD(::Packages::GestureEventHandlerOf<::Packages::G>); \
    GESTURES_DECLARE_GENERIC_RECORD(::Packages::GestureRecognizerTS<::Packages::G>);   \
    GESTURES_DECLARE_GENERIC_RECORD(::Packages::KIND<::Packages::G>)
