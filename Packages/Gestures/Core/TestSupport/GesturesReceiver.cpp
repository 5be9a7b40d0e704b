/*
 * Turns the gesture and finger messages a test object receives into lines of text appended to
 * g_Messages, so a test can compare what arrived and in what order. A handler passes its own name
 * and its argument to one of two recorders, one for gestures and one for finger events, which cast
 * the argument, format it and push a single line. The class record at the end lists the handlers
 * by name.
 */
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "Packages/Gestures/Core/FingerEventDetectors.h"
#include "Packages/Gestures/Core/GestureRecognizer.h"
#include "Packages/Gestures/Recognizers/GestureRecognizers.h"

#include "Platform/Transil/CoreClasses.h"

#include <cmath>
#include <cstdio>

namespace GesturesTest {

namespace {
// %g drops trailing zeros and keeps six significant digits, so whole coordinates come out as
// "(100, 100)" and 0.1f as 0.1.
std::string GesturesVec(VexilEngine::Vector2 v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%g, %g)", double(v.x), double(v.y));
    return text;
}
const char* GesturesStateName(Packages::GestureRecognitionState state)
{
    // The state's number is the index and isn't checked, so the order here must match the enum's
    // values.
    static const char* names[] = {"Ready", "Started", "InProgress", "Failed", "Ended", "FailAndRetry"};
    return names[int(state)];
}
void RecordGesture(const char* message, Transil::Object* value)
{
    auto* gesture = Transil::Cast<Packages::Gesture>(value);
    std::string line = std::string(message) + " " + GesturesStateName(gesture->get_State()) + " " +
                       GesturesVec(gesture->get_Position());
    // The suffix depends on the gesture's own type: a tap's line stops after the position, while a
    // drag gives "OnDrag Started (125, 140) delta (0, 40)".
    if (auto* drag = Transil::As<Packages::DragGesture>(value))
        line += " delta " + GesturesVec(drag->get_DeltaMove());
    if (auto* swipe = Transil::As<Packages::SwipeGesture>(value))
        line += " dir " + std::to_string(int(swipe->get_Direction()));
    // Rounded to a whole number, halves away from zero: 2.5 prints as 3 and -0.4 as 0.
    if (auto* pinch = Transil::As<Packages::PinchGesture>(value))
        line += " delta " + std::to_string(int(std::lround(pinch->get_Delta())));
    g_Messages.push_back(line);
}
// The finger's index stands between name and position, as in "OnFingerDown 0 (100, 100)".
void RecordFingerEvent(const char* message, Transil::Object* value)
{
    auto* e = Transil::Cast<Packages::FingerEvent>(value);
    g_Messages.push_back(std::string(message) + " " + std::to_string(e->get_Finger()->get_Index()) + " " +
                         GesturesVec(e->get_Position()));
}
}  // namespace

void Receiver::OnTap(Transil::Object* g) { RecordGesture("OnTap", g); }
void Receiver::OnDoubleTap(Transil::Object* g) { RecordGesture("OnDoubleTap", g); }
void Receiver::OnDrag(Transil::Object* g) { RecordGesture("OnDrag", g); }
void Receiver::OnSwipe(Transil::Object* g) { RecordGesture("OnSwipe", g); }
void Receiver::OnPinch(Transil::Object* g) { RecordGesture("OnPinch", g); }
void Receiver::OnTwist(Transil::Object* g) { RecordGesture("OnTwist", g); }
void Receiver::OnLongPress(Transil::Object* g) { RecordGesture("OnLongPress", g); }
void Receiver::OnFingerDown(Transil::Object* e) { RecordFingerEvent("OnFingerDown", e); }
void Receiver::OnFingerUp(Transil::Object* e) { RecordFingerEvent("OnFingerUp", e); }
void Receiver::OnFingerMove(Transil::Object* e) { RecordFingerEvent("OnFingerMove", e); }
void Receiver::OnFingerStationary(Transil::Object* e) { RecordFingerEvent("OnFingerStationary", e); }

TRANSIL_DEFINE_CLASS(Receiver, "Game", "GesturesReceiver", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTap);
    TRANSIL_METHOD(OnDoubleTap);
    TRANSIL_METHOD(OnDrag);
    TRANSIL_METHOD(OnSwipe);
    TRANSIL_METHOD(OnPinch);
    TRANSIL_METHOD(OnTwist);
    TRANSIL_METHOD(OnLongPress);
    TRANSIL_METHOD(OnFingerDown);
    TRANSIL_METHOD(OnFingerUp);
    TRANSIL_METHOD(OnFingerMove);
    TRANSIL_METHOD(OnFingerStationary);
}

}  // namespace GesturesTest
