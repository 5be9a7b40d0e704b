/*
 * Turns lists of touching fingers into tap, drag, swipe, pinch, twist and long-press gestures. The
 * recognizers share a set of hooks: CanBeginSlot decides whether the touches may start a gesture,
 * OnBeginSlot stores the starting values, and OnRecognizeSlot updates the gesture and returns its
 * next state. The gesture object carries what one step leaves for the next, such as the last
 * position or gap, while the recognizer holds the settings. Drag, pinch and twist also raise
 * events while they are in progress; tap, swipe and long press report through the returned state
 * alone. Distance settings are converted to pixels before they are compared with finger positions.
 */
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <cmath>
#include <limits>

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(Packages::TwistMethod, "Packages", "TwistMethod", "Packages")
{
    b.Value("Standard", 0);
    b.Value("Pivot", 1);
}

// Defines the records of the generic types under one recognizer: the event delegate for G,
// GestureRecognizerTS<G>, and KIND<G>, which names the second as its parent. The gesture's name
// goes into the record's name, so TapGesture gives GestureRecognizerTS`1[TapGesture]. KIND has to
// be the template the recognizer of G derives from: TapRecognizer derives from
// DiscreteGestureRecognizer<TapGesture>, so the tap line passes DiscreteGestureRecognizer.
#define GESTURES_DEFINE_RECOGNIZER_BASES(G, KIND)                                                                     \
    GESTURES_DEFINE_GENERIC_RECORD(::Packages::GestureEventHandlerOf<::Packages::G>,                                  \
                                   "GestureRecognizerTS`1/GestureEventHandler[" #G "]", ::Transil::MulticastDelegate) \
    {                                                                                                                 \
        b.Method<&::Packages::GestureEventHandlerOf<::Packages::G>::Invoke>("Invoke");                                \
    }                                                                                                                 \
    GESTURES_DEFINE_GENERIC_RECORD(::Packages::GestureRecognizerTS<::Packages::G>, "GestureRecognizerTS`1[" #G "]",   \
                                   ::Packages::GestureRecognizer)                                                     \
    {                                                                                                                 \
        DescribeShared(b);                                                                                            \
    }                                                                                                                 \
    GESTURES_DEFINE_GENERIC_RECORD(::Packages::KIND<::Packages::G>, #KIND "`1[" #G "]",                               \
                                   ::Packages::GestureRecognizerTS<::Packages::G>)                                    \
    {                                                                                                                 \
        DescribeShared(b);                                                                                            \
    }

GESTURES_DEFINE_RECOGNIZER_BASES(TapGesture, DiscreteGestureRecognizer)
GESTURES_DEFINE_RECOGNIZER_BASES(DragGesture, ContinuousGestureRecognizer)
GESTURES_DEFINE_RECOGNIZER_BASES(SwipeGesture, DiscreteGestureRecognizer)
GESTURES_DEFINE_RECOGNIZER_BASES(PinchGesture, ContinuousGestureRecognizer)
GESTURES_DEFINE_RECOGNIZER_BASES(TwistGesture, ContinuousGestureRecognizer)
GESTURES_DEFINE_RECOGNIZER_BASES(LongPressGesture, DiscreteGestureRecognizer)

namespace Packages {

TRANSIL_DEFINE_CLASS(TapGesture, "Packages", "TapGesture", "Packages", DiscreteGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Taps);
    TRANSIL_METHOD(set_Taps);
}
TRANSIL_DEFINE_CLASS(DragGesture, "Packages", "DragGesture", "Packages", ContinuousGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_DeltaMove);
    TRANSIL_METHOD(set_DeltaMove);
    TRANSIL_METHOD(get_TotalMove);
}
TRANSIL_DEFINE_CLASS(SwipeGesture, "Packages", "SwipeGesture", "Packages", DiscreteGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Move);
    TRANSIL_METHOD(get_Velocity);
    TRANSIL_METHOD(get_Direction);
}
TRANSIL_DEFINE_CLASS(PinchGesture, "Packages", "PinchGesture", "Packages", ContinuousGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Delta);
    TRANSIL_METHOD(get_Gap);
}
TRANSIL_DEFINE_CLASS(TwistGesture, "Packages", "TwistGesture", "Packages", ContinuousGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(LongPressGesture, "Packages", "LongPressGesture", "Packages", DiscreteGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// ---- Tap ----

TRANSIL_DEFINE_CLASS(TapRecognizer, "Packages", "TapRecognizer", "Packages", DiscreteGestureRecognizer<TapGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_IsMultiTap);
    TRANSIL_METHOD(get_SupportFingerClusteringSlot);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
    TRANSIL_METHOD(ResetSlot);
    TRANSIL_METHOD(HasTimedOut);
    TRANSIL_METHOD(RecognizeSingleTap);
    TRANSIL_METHOD(RecognizeMultiTap);
}

// The shared constructor runs first so that the tap's own values, set after it, are the ones that
// stay. MaxDelayBetweenTaps is in seconds; MoveTolerance is a distance that is converted to pixels
// where it is used.
void TapRecognizer::Ctor()
{
    CtorRecognizer();
    RequiredTaps = 1;
    MoveTolerance = 0.5f;
    MaxDelayBetweenTaps = 0.5f;
}

// The start is where the fingers are now, and later movement is measured from there. LastTapTime
// begins at the current time, so the delay limit of a multi-tap already runs before the first tap
// is complete.
void TapRecognizer::OnBeginSlot(TapGesture* gesture, IFingerList* touches)
{
    gesture->position = gesture->startPosition = touches->GetAveragePosition();
    gesture->LastTapTime = Time::get_time();
}

// A count left in taps would add to the next sequence, and Down left true would be copied to
// WasDown and could count a release that never happened.
void TapRecognizer::ResetSlot(TapGesture* gesture)
{
    gesture->taps = 0;
    gesture->Down = false;
    DiscreteGestureRecognizer<TapGesture>::ResetSlot(gesture);
}

// Two limits apply: MaxDuration for the whole gesture, counted from startTime, and for multi-taps
// MaxDelayBetweenTaps, counted from the last tap. Zero or less switches a limit off. With a delay
// of 0.5, a first tap released at 0.3 s means the second must be released, not just pressed, by
// 0.8 s, because LastTapTime moves on only at a release.
bool TapRecognizer::HasTimedOut(TapGesture* gesture)
{
    const float now = Time::get_time();
    if (MaxDuration > 0 && now - gesture->startTime > MaxDuration)
        return true;
    if (RequiredTaps > 1 && MaxDelayBetweenTaps > 0)
        return now - gesture->LastTapTime > MaxDelayBetweenTaps;
    return false;
}

GestureRecognitionState TapRecognizer::OnRecognizeSlot(TapGesture* gesture, IFingerList* touches)
{
    return RequiredTaps < 2 ? RecognizeSingleTap(gesture, touches) : RecognizeMultiTap(gesture, touches);
}

GestureRecognitionState TapRecognizer::RecognizeSingleTap(TapGesture* gesture, IFingerList* touches)
{
    // Success is a step with no finger left. A two-finger tap therefore needs both fingers gone by
    // the same step: if one step sees a single finger, the tap fails. This comes before the time
    // check, so the step that sees the release does not test the duration any more.
    if (touches->get_Count() != get_RequiredFingerCount())
        return touches->get_Count() == 0 ? GestureRecognitionState::Recognized : GestureRecognitionState::Failed;
    if (HasTimedOut(gesture))
        return GestureRecognitionState::Failed;
    // Squared lengths are compared, which saves a square root. Movement of exactly the tolerance
    // already fails.
    if ((gesture->startPosition - touches->GetAveragePosition()).get_sqrMagnitude() >= ToSqrPixels(MoveTolerance))
        return GestureRecognitionState::Failed;
    return GestureRecognitionState::InProgress;
}

// Counts taps by watching Down fall from one step to the next. Down is true only while exactly the
// required number of fingers touches. With RequiredTaps 2, the steps down, up, down, up take taps
// to 1 and then 2, and the last step returns Recognized.
GestureRecognitionState TapRecognizer::RecognizeMultiTap(TapGesture* gesture, IFingerList* touches)
{
    // The previous step's state has to be saved before Down is worked out anew, since the release
    // test below compares the two.
    gesture->WasDown = gesture->Down;
    gesture->Down = false;
    const int32_t count = touches->get_Count();
    const int32_t required = get_RequiredFingerCount();
    const float now = Time::get_time();
    if (count == required) {
        gesture->Down = true;
        gesture->LastDownTime = now;
    } else if (count > 0 && count < required) {
        // Fingers rarely land or lift together, so a partial set is accepted for up to 0.25 s
        // after the last step with the full set.
        if (now - gesture->LastDownTime > 0.25f)
            return GestureRecognitionState::Failed;
    } else if (count > required) {
        // Too many fingers are tolerated only as long as Young accepts the touches.
        if (!Young(touches))
            return GestureRecognitionState::Failed;
    }
    if (HasTimedOut(gesture))
        return GestureRecognitionState::Failed;
    // Only a full set of fingers is measured against the start, since the average of a partial set
    // would shift without any finger moving. Too much movement asks for a retry here, where a
    // single tap fails outright.
    if (gesture->Down &&
        (gesture->startPosition - touches->GetAveragePosition()).get_sqrMagnitude() >= ToSqrPixels(MoveTolerance))
        return GestureRecognitionState::FailAndRetry;
    // True only on the step where Down fell, so a tap counts on release and once. When two fingers
    // lift one after the other, going from 2 to 1 counts the tap; at 1 to 0 WasDown is already
    // false and nothing is added.
    if (gesture->Down != gesture->WasDown && !gesture->Down) {
        ++gesture->taps;
        gesture->LastTapTime = now;
        if (gesture->taps >= RequiredTaps)
            return GestureRecognitionState::Recognized;
    }
    return GestureRecognitionState::InProgress;
}

// ---- Drag ----

TRANSIL_DEFINE_CLASS(DragRecognizer, "Packages", "DragRecognizer", "Packages", ContinuousGestureRecognizer<DragGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(GetDefaultSelectionForSendMessageSlot);
    TRANSIL_METHOD(CanBeginSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
}

void DragRecognizer::Ctor()
{
    CtorRecognizer();
    MoveTolerance = 0.25f;
}

bool DragRecognizer::CanBeginSlot(DragGesture* gesture, IFingerList* touches)
{
    if (!ContinuousGestureRecognizer<DragGesture>::CanBeginSlot(gesture, touches))
        return false;
    // This is an average over the fingers: one that moved 40 pixels beside one that stayed put
    // gives 20.
    if (touches->GetAverageDistanceFromStart() < ToPixels(MoveTolerance))
        return false;
    if (!touches->AllMoving())
        return false;
    // The direction test compares fingers with each other, so it is left out for a one-finger
    // drag.
    if (get_RequiredFingerCount() > 1 && ApplySameDirectionConstraint && !touches->MovingInSameDirection(0.35f))
        return false;
    return true;
}

// The start is where the fingers came down, not where the drag was accepted, so the first
// deltaMove holds the movement made before acceptance. Fingers down at (100, 100) and accepted at
// (120, 100) give (20, 0). LastPos is the current position, so the next step does not count that
// stretch again.
void DragRecognizer::OnBeginSlot(DragGesture* gesture, IFingerList* touches)
{
    gesture->position = touches->GetAveragePosition();
    gesture->startPosition = touches->GetAverageStartPosition();
    gesture->deltaMove = gesture->position - gesture->startPosition;
    gesture->LastDelta = Vector2{0, 0};
    gesture->LastPos = gesture->position;
}

GestureRecognitionState DragRecognizer::OnRecognizeSlot(DragGesture* gesture, IFingerList* touches)
{
    const int32_t required = get_RequiredFingerCount();
    // Lifting a finger is the normal end of a drag; an added finger makes it fail.
    if (touches->get_Count() != required)
        return touches->get_Count() < required ? GestureRecognitionState::Recognized : GestureRecognitionState::Failed;
    // Direction is judged only while all fingers move, so a finger that pauses does not end the
    // drag.
    if (required > 1 && ApplySameDirectionConstraint && touches->AllMoving() && !touches->MovingInSameDirection(0.35f))
        return GestureRecognitionState::Failed;
    gesture->position = touches->GetAveragePosition();
    // The order matters: LastDelta takes the old deltaMove before it is replaced, and LastPos is
    // read before it moves on. With LastPos at x 120 and the fingers now at 126, deltaMove.x is 6.
    gesture->LastDelta = gesture->deltaMove;
    gesture->deltaMove = gesture->position - gesture->LastPos;
    gesture->LastPos = gesture->position;
    // Raised on each step with the right fingers, also when they rest and deltaMove is zero.
    RaiseEvent(gesture);
    return GestureRecognitionState::InProgress;
}

// ---- Swipe ----

TRANSIL_DEFINE_CLASS(SwipeRecognizer, "Packages", "SwipeRecognizer", "Packages",
                     DiscreteGestureRecognizer<SwipeGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(IsValidDirection);
    TRANSIL_METHOD(CanBeginSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
}

// MinVelocity is a distance per second in the same unit as MinDistance, and MaxDeviation is in
// degrees.
void SwipeRecognizer::Ctor()
{
    CtorRecognizer();
    ValidDirections = SwipeDirection::All;
    MinDistance = 0.5f;
    MinVelocity = 5;
    MaxDeviation = 25;
}

bool SwipeRecognizer::IsValidDirection(SwipeDirection dir)
{
    if (dir == SwipeDirection::None)
        return false;
    // All bits of dir must be in ValidDirections, so a value made of several bits does not pass on
    // one of them: 3 against a mask of 1 leaves 1, which is not 3.
    return (int32_t(dir) & int32_t(ValidDirections)) == int32_t(dir);
}

bool SwipeRecognizer::CanBeginSlot(SwipeGesture* gesture, IFingerList* touches)
{
    if (!DiscreteGestureRecognizer<SwipeGesture>::CanBeginSlot(gesture, touches))
        return false;
    // This limit is a plain 0.5 and not MinDistance, which is tested only when the fingers lift,
    // in OnRecognizeSlot.
    if (touches->GetAverageDistanceFromStart() < 0.5f)
        return false;
    return touches->AllMoving() && touches->MovingInSameDirection(0.35f);
}

void SwipeRecognizer::OnBeginSlot(SwipeGesture* gesture, IFingerList* touches)
{
    gesture->startPosition = touches->GetAverageStartPosition();
    gesture->position = touches->GetAveragePosition();
    gesture->move = Vector2{0, 0};
    gesture->direction = SwipeDirection::None;
    gesture->MoveCounter = 0;
    gesture->Deviation = 0;
}

// A swipe is decided when a finger lifts. Until then each step refreshes the move and fails the
// gesture if it gets too long, too slow or too crooked.
GestureRecognitionState SwipeRecognizer::OnRecognizeSlot(SwipeGesture* gesture, IFingerList* touches)
{
    const float minDist = ToPixels(MinDistance);
    const float maxDist = ToPixels(MaxDistance);
    const int32_t required = get_RequiredFingerCount();
    if (touches->get_Count() != required) {
        if (touches->get_Count() > required)
            return GestureRecognitionState::Failed;
        // The move tested is the one from the last step with all fingers, because the average of
        // those left would be another point. Even with MinDistance at 0 at least one pixel is
        // needed, so the direction is never taken from a zero move.
        if (gesture->move.get_magnitude() < std::max(1.0f, minDist))
            return GestureRecognitionState::Failed;
        gesture->direction = TouchGestures::GetSwipeDirection(gesture->move);
        return GestureRecognitionState::Recognized;
    }
    const Vector2 previousMove = gesture->move;
    gesture->position = touches->GetAveragePosition();
    gesture->move = gesture->position - gesture->startPosition;
    const float mag = gesture->move.get_magnitude();
    // The upper limit counts only when it is larger than the lower one, so a MaxDistance of 0
    // means no limit.
    if (maxDist > minDist && mag > maxDist)
        return GestureRecognitionState::Failed;
    // This is the average speed since the gesture's start, not the speed of the last step: 300
    // pixels after 0.2 s give 1500. On a step with no time passed the speed is set to 0 instead of
    // dividing by zero.
    const float elapsed = Time::get_time() - gesture->startTime;
    gesture->velocity = elapsed > 0 ? mag / elapsed : 0;
    // MoveCounter goes up at the end of a step, so the first three steps see 0, 1 and 2 and are
    // let through. The fourth is the first that can fail for speed.
    if (gesture->MoveCounter >= 3 && gesture->velocity < ToPixels(MinVelocity))
        return GestureRecognitionState::Failed;
    // Adds the signed angle between the previous and the current line from the start point. Going
    // from (100, 0) to (100, 10) adds atan2(1000, 10000), about 5.7 degrees. Bends to opposite
    // sides cancel out, while a steady curve adds up until it passes MaxDeviation. Moves of 50
    // pixels or less are left out, as a small shift of a finger turns a short line by a large
    // angle.
    if (mag > 50 && gesture->MoveCounter >= 3) {
        const Vector2 a = previousMove;
        const Vector2 b = gesture->move;
        gesture->Deviation += std::atan2(a.x * b.y - a.y * b.x, Vector2::Dot(a, b)) * 57.29578f;
        if (std::fabs(gesture->Deviation) > MaxDeviation)
            return GestureRecognitionState::Failed;
    }
    ++gesture->MoveCounter;
    return GestureRecognitionState::InProgress;
}

// ---- Pinch ----

TRANSIL_DEFINE_CLASS(PinchRecognizer, "Packages", "PinchRecognizer", "Packages",
                     ContinuousGestureRecognizer<PinchGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_RequiredFingerCountSlot);
    TRANSIL_METHOD(set_RequiredFingerCountSlot);
    TRANSIL_METHOD(get_SupportFingerClusteringSlot);
    TRANSIL_METHOD(GetDefaultResetModeSlot);
    TRANSIL_METHOD(GetDefaultSelectionForSendMessageSlot);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(FingersMovedInOppositeDirections);
    TRANSIL_METHOD(CanBeginSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
}

void PinchRecognizer::Ctor()
{
    CtorRecognizer();
    // Set after the shared constructor so that 2 is the value that stays; the code below reads
    // fingers 0 and 1 directly.
    requiredFingerCount = 2;
    MinDOT = -0.7f;
    MinDistance = 0.25f;
}

// The value passed in is dropped and the count stays as it is. The warning appears only while the
// application is playing.
void PinchRecognizer::set_RequiredFingerCountSlot(int32_t)
{
    if (Application::get_isPlaying())
        Debug::LogWarning(Transil::String::New("Pinch only supports 2 fingers"));
}

bool PinchRecognizer::FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1)
{
    return TouchGestures::FingersMovedInOppositeDirections(finger0, finger1, MinDOT);
}

bool PinchRecognizer::CanBeginSlot(PinchGesture* gesture, IFingerList* touches)
{
    if (!ContinuousGestureRecognizer<PinchGesture>::CanBeginSlot(gesture, touches))
        return false;
    // Both items are read from here on, so the list must hold two fingers by this point; the
    // shared check therefore comes first.
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    if (!TouchGestures::AllFingersMoving(finger0, finger1) || !FingersMovedInOppositeDirections(finger0, finger1))
        return false;
    const float startGapSqr = (finger0->get_StartPosition() - finger1->get_StartPosition()).get_sqrMagnitude();
    const float curGapSqr = (finger0->get_Position() - finger1->get_Position()).get_sqrMagnitude();
    // The absolute value lets fingers moving apart and fingers closing in both start a pinch.
    return std::fabs(startGapSqr - curGapSqr) >= ToSqrPixels(MinDistance);
}

void PinchRecognizer::OnBeginSlot(PinchGesture* gesture, IFingerList* touches)
{
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    gesture->startPosition = 0.5f * (finger0->get_StartPosition() + finger1->get_StartPosition());
    gesture->position = 0.5f * (finger0->get_Position() + finger1->get_Position());
    // The first delta covers only the last frame, unlike a drag's first deltaMove, which reaches
    // back to the start. A previous gap of 100 and a current one of 108 give a delta of 8. The gap
    // is stored as the base for the next step.
    const float prevGap = Vector2::Distance(finger0->get_PreviousPosition(), finger1->get_PreviousPosition());
    gesture->gap = Vector2::Distance(finger0->get_Position(), finger1->get_Position());
    gesture->delta = gesture->gap - prevGap;
}

GestureRecognitionState PinchRecognizer::OnRecognizeSlot(PinchGesture* gesture, IFingerList* touches)
{
    if (touches->get_Count() != 2) {
        // The gesture ends on this step, so the last change is cleared and is not reported a
        // second time with the final state.
        gesture->delta = 0;
        return touches->get_Count() < 2 ? GestureRecognitionState::Recognized : GestureRecognitionState::Failed;
    }
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    gesture->position = 0.5f * (finger0->get_Position() + finger1->get_Position());
    // While only one finger moves the stored gap stays as it is, so that change shows up in the
    // next step where both move. If both move but not in opposite directions, the gap is updated
    // without an event and that change is not reported later.
    if (TouchGestures::AllFingersMoving(finger0, finger1)) {
        const float newGap = Vector2::Distance(finger0->get_Position(), finger1->get_Position());
        const float change = newGap - gesture->gap;
        gesture->gap = newGap;
        // Changes of 0.001 pixels or less count as rounding noise and raise nothing.
        if (std::fabs(change) > 0.001f && FingersMovedInOppositeDirections(finger0, finger1)) {
            gesture->delta = change;
            RaiseEvent(gesture);
        }
    }
    return GestureRecognitionState::InProgress;
}

// ---- Twist ----

TRANSIL_DEFINE_CLASS(TwistRecognizer, "Packages", "TwistRecognizer", "Packages",
                     ContinuousGestureRecognizer<TwistGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_RequiredFingerCountSlot);
    TRANSIL_METHOD(set_RequiredFingerCountSlot);
    TRANSIL_METHOD(get_SupportFingerClusteringSlot);
    TRANSIL_METHOD(GetDefaultResetModeSlot);
    TRANSIL_METHOD(GetDefaultSelectionForSendMessageSlot);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(FingersMovedInOppositeDirections);
    TRANSIL_METHOD(GetTwistPivot);
    TRANSIL_METHOD(SignedAngularGap);
    TRANSIL_METHOD(CanBeginSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
    TRANSIL_METHOD(ResetSlot);
}

// MinRotation is in degrees and is compared with the result of SignedAngularGap;
// PivotMoveTolerance is a distance.
void TwistRecognizer::Ctor()
{
    CtorRecognizer();
    requiredFingerCount = 2;
    MinDOT = -0.7f;
    MinRotation = 1;
    PivotMoveTolerance = 0.5f;
}

// As with the pinch, the value is dropped: a twist is computed from exactly two fingers.
void TwistRecognizer::set_RequiredFingerCountSlot(int32_t)
{
    if (Application::get_isPlaying())
        Debug::LogWarning(Transil::String::New("Twist only supports 2 fingers"));
}

bool TwistRecognizer::FingersMovedInOppositeDirections(Finger* finger0, Finger* finger1)
{
    return TouchGestures::FingersMovedInOppositeDirections(finger0, finger1, MinDOT);
}

// The pivot is the resting finger while the other one moves. With both moving or both at rest
// there is none, and a resting finger that has strayed from its start by more than
// PivotMoveTolerance does not qualify. Callers must expect null.
Finger* TwistRecognizer::GetTwistPivot(Finger* finger0, Finger* finger1)
{
    const bool moving0 = finger0->get_IsMoving();
    const bool moving1 = finger1->get_IsMoving();
    if (moving0 == moving1)
        return nullptr;
    Finger* candidate = moving0 ? finger1 : finger0;
    if (candidate->get_DistanceFromStart() > ToPixels(PivotMoveTolerance))
        return nullptr;
    return candidate;
}

// Gives the angle in degrees, from -180 to 180, by which the line between the fingers has turned
// since the reference positions. The cross product gives the sign and the dot product tells small
// angles from large ones. A line from (1, 0) to (0, 1) has cross 1 and dot 0, which makes 90; the
// factor turns radians into degrees. The caller picks the span by its reference points: start
// positions for the whole turn, previous positions for one frame.
float TwistRecognizer::SignedAngularGap(Finger* finger0, Finger* finger1, Vector2 refPos0, Vector2 refPos1)
{
    const Vector2 a = (refPos0 - refPos1).get_normalized();
    const Vector2 b = (finger0->get_Position() - finger1->get_Position()).get_normalized();
    return std::atan2(a.x * b.y - a.y * b.x, Vector2::Dot(a, b)) * 57.29578f;
}

bool TwistRecognizer::CanBeginSlot(TwistGesture* gesture, IFingerList* touches)
{
    if (!ContinuousGestureRecognizer<TwistGesture>::CanBeginSlot(gesture, touches))
        return false;
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    // The two methods want opposite things: Pivot needs one finger at rest, the other method needs
    // both moving against each other.
    if (Method == TwistMethod::Pivot) {
        if (GetTwistPivot(finger0, finger1) == nullptr)
            return false;
    } else if (!TouchGestures::AllFingersMoving(finger0, finger1) ||
               !FingersMovedInOppositeDirections(finger0, finger1)) {
        return false;
    }
    // Measured from where the fingers came down, so a slow twist can build up to MinRotation over
    // many frames, in either direction.
    const float gap = SignedAngularGap(finger0, finger1, finger0->get_StartPosition(), finger1->get_StartPosition());
    return std::fabs(gap) >= MinRotation;
}

// Expects touches that have just passed CanBeginSlot: in Pivot mode the pivot is looked up again
// and used at once, so there must be one.
void TwistRecognizer::OnBeginSlot(TwistGesture* gesture, IFingerList* touches)
{
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    if (Method == TwistMethod::Pivot) {
        gesture->Pivot = GetTwistPivot(finger0, finger1);
        gesture->startPosition = gesture->position = gesture->Pivot->get_StartPosition();
    } else {
        gesture->Pivot = nullptr;
        gesture->startPosition = gesture->position = 0.5f * (finger0->get_Position() + finger1->get_Position());
    }
    // The total starts at zero here, so the turn that was needed to begin the twist is not part of
    // TotalRotation.
    gesture->DeltaRotation = 0;
    gesture->TotalRotation = 0;
}

GestureRecognitionState TwistRecognizer::OnRecognizeSlot(TwistGesture* gesture, IFingerList* touches)
{
    if (touches->get_Count() != 2) {
        gesture->DeltaRotation = 0;
        return touches->get_Count() < 2 ? GestureRecognitionState::Recognized : GestureRecognitionState::Failed;
    }
    Finger* finger0 = touches->get_Item(0);
    Finger* finger1 = touches->get_Item(1);
    if (Method == TwistMethod::Pivot) {
        // The rotation is not touched before both pivot checks have passed, so a twist that lost
        // its pivot fails without raising an event.
        if (gesture->Pivot == nullptr) {
            Debug::LogWarning(Transil::String::New("Twist - pivot finger is null!"), this);
            return GestureRecognitionState::Failed;
        }
        // The count can still be 2 after one finger was replaced by another, so the stored pivot
        // is compared with both current fingers.
        if (gesture->Pivot != finger0 && gesture->Pivot != finger1) {
            Debug::LogWarning(Transil::String::New("Twist - lost track of pivot finger!"), this);
            return GestureRecognitionState::Failed;
        }
        gesture->position = gesture->Pivot->get_Position();
    } else {
        gesture->position = 0.5f * (finger0->get_Position() + finger1->get_Position());
    }
    // Only the turn since the previous frame, which is why it can be summed: three frames of 2
    // degrees leave TotalRotation at 6.
    gesture->DeltaRotation =
        SignedAngularGap(finger0, finger1, finger0->get_PreviousPosition(), finger1->get_PreviousPosition());
    // denorm_min is the smallest positive float, so in practice any turn other than zero raises
    // the event, and fingers at rest raise none.
    if (std::fabs(gesture->DeltaRotation) > std::numeric_limits<float>::denorm_min()) {
        gesture->TotalRotation += gesture->DeltaRotation;
        RaiseEvent(gesture);
    }
    return GestureRecognitionState::InProgress;
}

void TwistRecognizer::ResetSlot(TwistGesture* gesture)
{
    ContinuousGestureRecognizer<TwistGesture>::ResetSlot(gesture);
    // The pivot belongs to one run of the gesture; without this the object would go on pointing at
    // a finger of a finished twist.
    gesture->Pivot = nullptr;
}

// ---- Long press ----

TRANSIL_DEFINE_CLASS(LongPressRecognizer, "Packages", "LongPressRecognizer", "Packages",
                     DiscreteGestureRecognizer<LongPressGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
}

// Duration is in seconds, as it is compared with the gesture's elapsed time.
void LongPressRecognizer::Ctor()
{
    CtorRecognizer();
    Duration = 1;
    MoveTolerance = 0.5f;
}

// The position is set once, as OnRecognizeSlot does not update it; small shifts during the press
// do not change what is reported.
void LongPressRecognizer::OnBeginSlot(LongPressGesture* gesture, IFingerList* touches)
{
    gesture->startPosition = gesture->position = touches->GetAveragePosition();
}

GestureRecognitionState LongPressRecognizer::OnRecognizeSlot(LongPressGesture* gesture, IFingerList* touches)
{
    // Any change in the number of fingers fails the press, so lifting before Duration is over ends
    // it without success.
    if (touches->get_Count() != get_RequiredFingerCount())
        return GestureRecognitionState::Failed;
    // Time is tested before movement, so on the step that reaches Duration the distance no longer
    // matters. With a Duration of 1, a step at 0.98 s stays in progress and one at 1.02 s is
    // recognized while the finger is still down.
    if (gesture->get_ElapsedTime() >= Duration)
        return GestureRecognitionState::Recognized;
    // Measured from where each finger came down, not from the stored startPosition. A distance of
    // exactly the tolerance still passes, while in a tap it fails.
    if (touches->GetAverageDistanceFromStart() > ToPixels(MoveTolerance))
        return GestureRecognitionState::Failed;
    return GestureRecognitionState::InProgress;
}

}  // namespace Packages
