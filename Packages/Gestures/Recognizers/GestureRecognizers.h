/*
 * Pairs a data type with a recognizer type for each kind of touch input. A gesture object holds
 * the data of one attempt, while its recognizer holds the settings and the steps, which take that
 * gesture together with the list of fingers. In the tests, a discrete kind such as tap or swipe
 * sends a single Ended message, while drag and pinch send Started, then go on until Ended.
 * Listeners read the result from the gesture they are handed, and each recognizer names its
 * default message, such as OnTap or OnPinch.
 */
#pragma once
// The concrete recognizers: tap (and multi-tap), drag, swipe, pinch, twist and long press. Each supplies its
// begin test, its start and its per-update step; the framework (Core/GestureRecognizer.h) does the rest.
#include "Packages/Gestures/Core/GestureRecognizer.h"

namespace Packages {

enum class TwistMethod : int32_t { Standard = 0, Pivot = 1 };

}  // namespace Packages

// Written at global scope with the qualified name, which is why the namespace closes and reopens
// around it. TwistRecognizer further down has a field of this enum.
TRANSIL_DECLARE_ENUM(Packages::TwistMethod);

namespace Packages {

// The press state and times live on the gesture because a multi-tap spans several presses, with
// updates in between where no finger is down.
struct TapGesture : DiscreteGesture {
    TRANSIL_CLASS(TapGesture);
    TRANSIL_DECLARE_FIELD(int32_t, taps, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, Down, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, WasDown, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, LastDownTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, LastTapTime, .Flags(Transil::kFieldPublic));
    int32_t get_Taps() { return taps; }
    void set_Taps(int32_t value) { taps = value; }
};

struct DragGesture : ContinuousGesture {
    TRANSIL_CLASS(DragGesture);
    // The travel reported with an event. The first event carries everything since the press: with
    // a tolerance of 25 pixels, moves from 100 to 120 to 140 start the drag with a delta of 40.
    // The Ended event repeats the last delta, so a listener that sums deltas has to skip it.
    TRANSIL_DECLARE_FIELD(Vector2, deltaMove, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2, LastPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vector2, LastDelta, .Flags(Transil::kFieldPublic));
    Vector2 get_DeltaMove() { return deltaMove; }
    void set_DeltaMove(Vector2 value) { deltaMove = value; }
    // Worked out on request from the two positions, so the delta repeated at the end does not
    // distort it. From (100, 100) to (200, 100) it is (100, 0).
    Vector2 get_TotalMove() { return position - startPosition; }
};

// The results have getters but no setters, since listeners are meant to read them once the swipe
// is recognized.
struct SwipeGesture : DiscreteGesture {
    TRANSIL_CLASS(SwipeGesture);
    TRANSIL_DECLARE_FIELD(Vector2, move, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, velocity, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(SwipeDirection, direction, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, MoveCounter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, Deviation, .Flags(Transil::kFieldPublic));
    Vector2 get_Move() { return move; }
    float get_Velocity() { return velocity; }
    SwipeDirection get_Direction() { return direction; }
};

struct PinchGesture : ContinuousGesture {
    TRANSIL_CLASS(PinchGesture);
    // Change of the gap since the previous event: gaps of 300, 302 and 320 give 2, then 18. The
    // Ended event reports 0 when the fingers lift, so summing over all events still gives the
    // total of 20.
    TRANSIL_DECLARE_FIELD(float, delta, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, gap, .Flags(Transil::kFieldPrivate));
    float get_Delta() { return delta; }
    float get_Gap() { return gap; }
};

struct TwistGesture : ContinuousGesture {
    TRANSIL_CLASS(TwistGesture);
    TRANSIL_DECLARE_FIELD(float, DeltaRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TotalRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Finger*, Pivot, .Flags(Transil::kFieldPublic));
};

// The inherited gesture data is enough here. The type still has to exist, as the argument that
// sets this recognizer's template base apart from the others.
struct LongPressGesture : DiscreteGesture {
    TRANSIL_CLASS(LongPressGesture);
};

}  // namespace Packages

// These stand at global scope, after the gesture types and before the recognizers that derive from
// the named bases. The base given here must match the one in the recognizer's declaration:
// discrete for tap, swipe and long press, continuous for drag, pinch and twist.
GESTURES_DECLARE_RECOGNIZER_BASES(TapGesture, DiscreteGestureRecognizer);
GESTURES_DECLARE_RECOGNIZER_BASES(DragGesture, ContinuousGestureRecognizer);
GESTURES_DECLARE_RECOGNIZER_BASES(SwipeGesture, DiscreteGestureRecognizer);
GESTURES_DECLARE_RECOGNIZER_BASES(PinchGesture, ContinuousGestureRecognizer);
GESTURES_DECLARE_RECOGNIZER_BASES(TwistGesture, ContinuousGestureRecognizer);
GESTURES_DECLARE_RECOGNIZER_BASES(LongPressGesture, DiscreteGestureRecognizer);

namespace Packages {

struct TapRecognizer : DiscreteGestureRecognizer<TapGesture> {
    TRANSIL_CLASS(TapRecognizer);
    TRANSIL_DECLARE_FIELD(int32_t, RequiredTaps, .Flags(Transil::kFieldPublic));
    // Drift that equals the tolerance already fails the tap: with 50 pixels, a press at x 500 that
    // moves to 550 sends nothing.
    TRANSIL_DECLARE_FIELD(float, MoveTolerance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxDelayBetweenTaps, .Flags(Transil::kFieldPublic));
    void Ctor();
    bool get_IsMultiTap() { return RequiredTaps > 1; }
    // The exact opposite of get_IsMultiTap: clustering is offered for single taps and withdrawn
    // from 2 required taps up. A RequiredTaps of 0 or less counts as a single tap in both.
    bool get_SupportFingerClusteringSlot() { return RequiredTaps < 2; }
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnTap"); }
    void OnBeginSlot(TapGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(TapGesture* gesture, IFingerList* touches);
    void ResetSlot(TapGesture* gesture);
    bool HasTimedOut(TapGesture* gesture);
    GestureRecognitionState RecognizeSingleTap(TapGesture* gesture, IFingerList* touches);
    // A press too far from the earlier one restarts the count with itself as the first tap. With
    // two taps required, presses at (100, 100), (400, 400) and (400, 400) give one event, at the
    // third.
    GestureRecognitionState RecognizeMultiTap(TapGesture* gesture, IFingerList* touches);
};

struct DragRecognizer : ContinuousGestureRecognizer<DragGesture> {
    TRANSIL_CLASS(DragRecognizer);
    // Travel needed before the drag starts. At 254 DPI a centimetre is 100 pixels, so 0.25 cm is
    // 25 pixels.
    TRANSIL_DECLARE_FIELD(float, MoveTolerance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ApplySameDirectionConstraint, .Flags(Transil::kFieldPublic));
    void Ctor();
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnDrag"); }
    VexilEngine::GameObject* GetDefaultSelectionForSendMessageSlot(DragGesture* gesture)
    {
        // Uses the selection made at the start, so the receiver stays the same when the finger
        // moves over other objects.
        return gesture->startSelection;
    }
    bool CanBeginSlot(DragGesture* gesture, IFingerList* touches);
    void OnBeginSlot(DragGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(DragGesture* gesture, IFingerList* touches);
};

struct SwipeRecognizer : DiscreteGestureRecognizer<SwipeGesture> {
    TRANSIL_CLASS(SwipeRecognizer);
    TRANSIL_DECLARE_FIELD(SwipeDirection, ValidDirections, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxDeviation, .Flags(Transil::kFieldPublic));
    void Ctor();
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnSwipe"); }
    bool IsValidDirection(SwipeDirection dir);
    bool CanBeginSlot(SwipeGesture* gesture, IFingerList* touches);
    void OnBeginSlot(SwipeGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(SwipeGesture* gesture, IFingerList* touches);
};

struct PinchRecognizer : ContinuousGestureRecognizer<PinchGesture> {
    TRANSIL_CLASS(PinchRecognizer);
    TRANSIL_DECLARE_FIELD(float, MinDOT, .Flags(Transil::kFieldPublic));
    // The start is tested on squared distances. At 254 DPI, 0.25 cm gives 25 * 25 = 625; a gap
    // growing from 300 to 302 changes its square by 91204 - 90000 = 1204, which is enough to
    // begin.
    TRANSIL_DECLARE_FIELD(float, MinDistance, .Flags(Transil::kFieldPublic));
    void Ctor();
    int32_t get_RequiredFingerCountSlot() { return 2; }
    // The count stays at 2 whatever is passed: after a call with 3, the getter still returns 2.
    void set_RequiredFingerCountSlot(int32_t value);
    bool get_SupportFingerClusteringSlot() { return false; }
    GestureResetMode GetDefaultResetModeSlot() { return GestureResetMode::NextFrame; }
    VexilEngine::GameObject* GetDefaultSelectionForSendMessageSlot(PinchGesture* gesture)
    {
        return gesture->startSelection;
    }
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnPinch"); }
    bool FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1);
    bool CanBeginSlot(PinchGesture* gesture, IFingerList* touches);
    void OnBeginSlot(PinchGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(PinchGesture* gesture, IFingerList* touches);
};

struct TwistRecognizer : ContinuousGestureRecognizer<TwistGesture> {
    TRANSIL_CLASS(TwistRecognizer);
    TRANSIL_DECLARE_FIELD(TwistMethod, Method, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinDOT, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, PivotMoveTolerance, .Flags(Transil::kFieldPublic));
    void Ctor();
    // Fixed at two because the steps below, such as the pivot choice and the angular gap, work on
    // exactly one pair of fingers.
    int32_t get_RequiredFingerCountSlot() { return 2; }
    void set_RequiredFingerCountSlot(int32_t value);
    bool get_SupportFingerClusteringSlot() { return false; }
    GestureResetMode GetDefaultResetModeSlot() { return GestureResetMode::NextFrame; }
    VexilEngine::GameObject* GetDefaultSelectionForSendMessageSlot(TwistGesture* gesture)
    {
        return gesture->startSelection;
    }
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnTwist"); }
    bool FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1);
    Finger* GetTwistPivot(Finger* finger0, Finger* finger1);
    // Static, with the reference positions passed in, so the caller decides what the rotation is
    // measured from.
    static float SignedAngularGap(Finger* finger0, Finger* finger1, Vector2 refPos0, Vector2 refPos1);
    bool CanBeginSlot(TwistGesture* gesture, IFingerList* touches);
    void OnBeginSlot(TwistGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(TwistGesture* gesture, IFingerList* touches);
    void ResetSlot(TwistGesture* gesture);
};

struct LongPressRecognizer : DiscreteGestureRecognizer<LongPressGesture> {
    TRANSIL_CLASS(LongPressRecognizer);
    // Tested before the drift. A finger that jumps far beyond MoveTolerance in the same update
    // that reaches the duration still gives a long press, reported at the position of the press
    // and not at the new one.
    TRANSIL_DECLARE_FIELD(float, Duration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MoveTolerance, .Flags(Transil::kFieldPublic));
    void Ctor();
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnLongPress"); }
    void OnBeginSlot(LongPressGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(LongPressGesture* gesture, IFingerList* touches);
};

}  // namespace Packages
