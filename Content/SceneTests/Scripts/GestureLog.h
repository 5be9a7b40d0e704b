#pragma once
// The gesture scene's receiver (Content/SceneTests/Gestures): the quick-setup rig's message target, logging each
// finger event and gesture message it gets, one line each ("GestureLog: <frame> <message> ..."), so that the
// scene's check can compare the run's messages, in order, with the list the scene expects.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct GestureLog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GestureLog);

    void OnFingerDown(Transil::Object* e);
    void OnFingerUp(Transil::Object* e);
    void OnFingerHover(Transil::Object* e);
    void OnFingerMove(Transil::Object* e);
    void OnFingerStationary(Transil::Object* e);
    void OnTap(Transil::Object* gesture);
    void OnDoubleTap(Transil::Object* gesture);
    void OnDrag(Transil::Object* gesture);
    void OnSwipe(Transil::Object* gesture);
    void OnPinch(Transil::Object* gesture);
    void OnTwist(Transil::Object* gesture);
    void OnLongPress(Transil::Object* gesture);
    void OnTwoFingerTap(Transil::Object* gesture);
    void OnTwoFingerDrag(Transil::Object* gesture);
    void OnTwoFingerSwipe(Transil::Object* gesture);
    void OnTwoFingerLongPress(Transil::Object* gesture);
    void OnCustomGesture(Transil::Object* gesture);
};

}  // namespace SceneTests
