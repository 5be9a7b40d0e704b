#pragma once
// The gestures' fixture: the engine with the script runtime, the engine's internal calls and the player's managers
// (a script manager that opened "VexilEngine.dll" and "Packages.dll"), a frame loop on a virtual clock, and
// fingers fed through the platform layer's touch table before each frame, as the device's touches are. Positions
// are screen pixels (origin bottom left) of a 1000 by 1000 screen; the screen's dots per inch are fixed by the test.
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TimeManager;
class TransilManager;
class DelayedCallManager;
class Object;
class PlatformTouch;

namespace GesturesTest {

class GesturesEngineTest : public ::testing::Test {
public:
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame dt seconds after the last: the touch table closes its input frame, then the scripts run.
    void Frame(double dt = 0.05);
    void Frames(int count, double dt = 0.05);

    // Touch events for the next frame, by a test finger number (0, 1 ...).
    void Down(int finger, float x, float y);
    void Move(int finger, float x, float y);
    void Up(int finger);

    // A game object holding TouchGestures with a touch provider prefab (inactive template object).
    Packages::TouchGestures* MakeManager(int maxTouches = 5);
    VexilEngine::GameObject* MakeObject(const char* name);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<::Object*> m_Made;
    std::map<int, std::shared_ptr<PlatformTouch>> m_Fingers;
};

// Messages received by a Receiver, in order: "OnTap Recognized (500, 500)", ...
extern std::vector<std::string> g_Messages;

struct Receiver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Receiver);
    void OnTap(Transil::Object* gesture);
    void OnDoubleTap(Transil::Object* gesture);
    void OnDrag(Transil::Object* gesture);
    void OnSwipe(Transil::Object* gesture);
    void OnPinch(Transil::Object* gesture);
    void OnTwist(Transil::Object* gesture);
    void OnLongPress(Transil::Object* gesture);
    void OnFingerDown(Transil::Object* e);
    void OnFingerUp(Transil::Object* e);
    void OnFingerMove(Transil::Object* e);
    void OnFingerStationary(Transil::Object* e);
};

}  // namespace GesturesTest
