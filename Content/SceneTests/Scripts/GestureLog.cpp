/*
 * Turns each finger event or gesture message sent to the component into one line of the log. The
 * handlers keep no state: each passes its own name and its untyped argument to one of two
 * formatters, one for finger events and one for gestures. The formatter finds the argument's real
 * type with Transil::As, builds text from the values that type offers, and hands it to
 * GestureLogLine, which adds the prefix and the frame number. An argument of the wrong type still
 * produces a line, so the logged sequence has no gap where a message arrived.
 */
#include "Content/SceneTests/Scripts/GestureLog.h"

#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"
#include "Packages/Gestures/Recognizers/PointCloudRecognizer.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <cstdio>
#include <string>

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

TRANSIL_DEFINE_CLASS(GestureLog, "SceneTests", "GestureLog", "SceneTests", VexilEngine::TransilBehaviour)
{
    // Each handler defined at the end of the file is listed here under its own name; a new one
    // needs its declaration, its entry here and its body.
    TRANSIL_METHOD(OnFingerDown);
    TRANSIL_METHOD(OnFingerUp);
    TRANSIL_METHOD(OnFingerHover);
    TRANSIL_METHOD(OnFingerMove);
    TRANSIL_METHOD(OnFingerStationary);
    TRANSIL_METHOD(OnTap);
    TRANSIL_METHOD(OnDoubleTap);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnSwipe);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(OnTwist);
    TRANSIL_METHOD(OnLongPress);
    TRANSIL_METHOD(OnTwoFingerTap);
    TRANSIL_METHOD(OnTwoFingerDrag);
    TRANSIL_METHOD(OnTwoFingerSwipe);
    TRANSIL_METHOD(OnTwoFingerLongPress);
    TRANSIL_METHOD(OnCustomGesture);
}

namespace {

// Two decimals: the touches are whole pixels, so the positions are exact and the deltas of float sums stable.
std::string GestureLogNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    std::string result = text;
    // A small negative value such as -0.001 rounds to "-0.00"; dropping the sign keeps rounding
    // noise around zero from changing the logged text.
    return result == "-0.00" ? "0.00" : result;
}

std::string GestureLogVector(VexilEngine::Vector2 v)
{
    return "(" + GestureLogNumber(v.x) + ", " + GestureLogNumber(v.y) + ")";
}

const char* GestureLogStateName(Packages::GestureRecognitionState state)
{
    switch (state) {
    case Packages::GestureRecognitionState::Ready:
        return "Ready";
    case Packages::GestureRecognitionState::Started:
        return "Started";
    case Packages::GestureRecognitionState::InProgress:
        return "InProgress";
    case Packages::GestureRecognitionState::Failed:
        return "Failed";
    case Packages::GestureRecognitionState::Ended:
        return "Ended";
    case Packages::GestureRecognitionState::FailAndRetry:
        return "FailAndRetry";
    }
    // Reached by a value outside the enumerators above. The switch has no default, so a compiler
    // can still warn when a new state is added without a name.
    return "?";
}

// Returns a string rather than a literal, unlike the state's name, because the default case builds
// its text from the number.
std::string GestureLogDirection(Packages::SwipeDirection direction)
{
    switch (direction) {
    case Packages::SwipeDirection::None:
        return "None";
    case Packages::SwipeDirection::Right:
        return "Right";
    case Packages::SwipeDirection::Left:
        return "Left";
    case Packages::SwipeDirection::Up:
        return "Up";
    case Packages::SwipeDirection::Down:
        return "Down";
    case Packages::SwipeDirection::UpperLeftDiagonal:
        return "UpperLeftDiagonal";
    case Packages::SwipeDirection::UpperRightDiagonal:
        return "UpperRightDiagonal";
    case Packages::SwipeDirection::LowerRightDiagonal:
        return "LowerRightDiagonal";
    case Packages::SwipeDirection::LowerLeftDiagonal:
        return "LowerLeftDiagonal";
    default:
        // A value that matches no single direction, such as a combination of several, is logged as
        // its number, so the line still tells which value arrived.
        return std::to_string(int(direction));
    }
}

void GestureLogLine(const char* message, const std::string& rest)
{
    // The frame number comes before the message name, so two equal messages from different frames
    // give different lines.
    const std::string line =
        "GestureLog: " + std::to_string(VexilEngine::Time::get_frameCount()) + " " + message + " " + rest;
    Debug::Log(String::New(line.c_str()));
}

// "<state> at (x, y)", then what the kind of gesture adds: a swipe's direction, a drag's, pinch's or twist's delta.
void GestureLogGesture(const char* message, Transil::Object* value)
{
    auto* gesture = Transil::As<Packages::Gesture>(value);
    // The message is logged even when its argument is not a gesture; leaving it out would shift
    // the later lines against an expected list.
    if (gesture == nullptr) {
        GestureLogLine(message, "without a gesture");
        return;
    }
    std::string rest =
        std::string(GestureLogStateName(gesture->get_State())) + " at " + GestureLogVector(gesture->get_Position());
    // These tests are independent rather than an else chain: each matching type appends its own
    // part, in this fixed order. A swipe that ended gives, for example, "Ended at (100.00, 200.00)
    // direction Right move (50.00, 0.00)", while a gesture of none of these types keeps just its
    // state and position.
    if (auto* swipe = Transil::As<Packages::SwipeGesture>(value))
        rest += " direction " + GestureLogDirection(swipe->get_Direction()) + " move " +
                GestureLogVector(swipe->get_Move());
    if (auto* drag = Transil::As<Packages::DragGesture>(value))
        rest += " delta " + GestureLogVector(drag->get_DeltaMove());
    if (auto* pinch = Transil::As<Packages::PinchGesture>(value))
        rest += " delta " + GestureLogNumber(pinch->get_Delta()) + " gap " + GestureLogNumber(pinch->get_Gap());
    if (auto* twist = Transil::As<Packages::TwistGesture>(value))
        rest += " delta " + GestureLogNumber(twist->DeltaRotation) + " total " + GestureLogNumber(twist->TotalRotation);
    if (auto* tap = Transil::As<Packages::TapGesture>(value))
        rest += " taps " + std::to_string(tap->get_Taps());
    if (auto* shape = Transil::As<Packages::PointCloudGesture>(value)) {
        // The template can be null, in which case "none" is written and the score still follows,
        // so the line keeps the same shape.
        rest += " template " +
                (shape->RecognizedTemplate != nullptr ? Transil::String::ToUtf8(shape->RecognizedTemplate->get_name())
                                                      : std::string("none")) +
                " score " + GestureLogNumber(shape->MatchScore);
    }
    GestureLogLine(message, rest);
}

// "finger <index> at (x, y)", with a motion event's phase.
void GestureLogFinger(const char* message, Transil::Object* value)
{
    auto* e = Transil::As<Packages::FingerEvent>(value);
    // The event is tested before its finger, because get_Finger is called through it; the index
    // read below needs both.
    if (e == nullptr || e->get_Finger() == nullptr) {
        GestureLogLine(message, "without a finger");
        return;
    }
    std::string rest =
        "finger " + std::to_string(e->get_Finger()->get_Index()) + " at " + GestureLogVector(e->get_Position());
    if (auto* motion = Transil::As<Packages::FingerMotionEvent>(value)) {
        // The phase's numeric value is the index, so the names must stay in the order of the
        // enum's values.
        static const char* phases[] = {"None", "Started", "Updated", "Ended"};
        const int phase = int(motion->get_Phase());
        // The range is checked before the table is read: phase 2 gives " Updated", while 4 or a
        // negative value gives " ?".
        rest += std::string(" ") + (phase >= 0 && phase < 4 ? phases[phase] : "?");
    }
    // A hover has two outcomes in the log: Enter, and Exit for whatever else the phase holds.
    if (auto* hover = Transil::As<Packages::FingerHoverEvent>(value))
        rest += hover->get_Phase() == Packages::FingerHoverPhase::Enter ? " Enter" : " Exit";
    GestureLogLine(message, rest);
}

}  // namespace

// The name is passed as a literal, so it has to be kept equal to the method's own name by hand;
// the log's reader sees nothing else that tells the finger messages apart.
void GestureLog::OnFingerDown(Transil::Object* e) { GestureLogFinger("OnFingerDown", e); }
void GestureLog::OnFingerUp(Transil::Object* e) { GestureLogFinger("OnFingerUp", e); }
void GestureLog::OnFingerHover(Transil::Object* e) { GestureLogFinger("OnFingerHover", e); }
void GestureLog::OnFingerMove(Transil::Object* e) { GestureLogFinger("OnFingerMove", e); }
void GestureLog::OnFingerStationary(Transil::Object* e) { GestureLogFinger("OnFingerStationary", e); }
// Single and double taps share one formatter, as do the one-finger and two-finger variants: the
// message name separates them, while the details after it depend on the gesture's type alone.
void GestureLog::OnTap(Transil::Object* g) { GestureLogGesture("OnTap", g); }
void GestureLog::OnDoubleTap(Transil::Object* g) { GestureLogGesture("OnDoubleTap", g); }
void GestureLog::OnDrag(Transil::Object* g) { GestureLogGesture("OnDrag", g); }
void GestureLog::OnSwipe(Transil::Object* g) { GestureLogGesture("OnSwipe", g); }
void GestureLog::OnPinch(Transil::Object* g) { GestureLogGesture("OnPinch", g); }
void GestureLog::OnTwist(Transil::Object* g) { GestureLogGesture("OnTwist", g); }
void GestureLog::OnLongPress(Transil::Object* g) { GestureLogGesture("OnLongPress", g); }
void GestureLog::OnTwoFingerTap(Transil::Object* g) { GestureLogGesture("OnTwoFingerTap", g); }
void GestureLog::OnTwoFingerDrag(Transil::Object* g) { GestureLogGesture("OnTwoFingerDrag", g); }
void GestureLog::OnTwoFingerSwipe(Transil::Object* g) { GestureLogGesture("OnTwoFingerSwipe", g); }
void GestureLog::OnTwoFingerLongPress(Transil::Object* g) { GestureLogGesture("OnTwoFingerLongPress", g); }
void GestureLog::OnCustomGesture(Transil::Object* g) { GestureLogGesture("OnCustomGesture", g); }

}  // namespace SceneTests
