#pragma once
// The game's fixture: the engine with the script runtime, the engine's internal calls and the player's managers
// (a script manager that opened "VexilEngine.dll", "Packages.dll" and "Game.dll"), a frame loop on a virtual clock
// in the player's order, and fingers fed through the platform layer's touch table before each frame, as the
// device's touches are. The screen is 1000 by 1000 pixels (origin bottom left); the test sets the keys it presses.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

class TimeManager;
class TransilManager;
class DelayedCallManager;
class TagManager;
class InputManager;
class Object;
class PlatformTouch;

namespace Packages {
struct TouchGestures;
}

namespace GameTest {

class GameEngineTest : public ::testing::Test {
public:
    // The virtual real-time clock, in seconds.
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame dt seconds of real time after the last: the touch table closes its input frame, then the scripts
    // run.
    void Frame(double dt = 0.05);
    void Frames(int count, double dt = 0.05);

    // Touch events for the next frame, by a test finger number (0, 1 ...).
    void Down(int finger, float x, float y);
    void Move(int finger, float x, float y);
    void Up(int finger);
    // A key goes down before the next frame (down in that frame only), or up.
    void PressKey(int keyCode);
    void ReleaseKey(int keyCode);
    // The mouse wheel turns before the next frame.
    void Scroll(float wheel);
    int FingersDown() const { return int(m_Fingers.size()); }

    // The gesture package's finger tracking, fed by the touch table.
    Packages::TouchGestures* MakeGestures();
    // A live game object made through the scripting API.
    VexilEngine::GameObject* MakeObject(const char* name);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    TagManager* m_Tags = nullptr;
    InputManager* m_Input = nullptr;
    std::vector<::Object*> m_Made;
    std::map<int, std::shared_ptr<PlatformTouch>> m_Fingers;
};

// A behaviour without messages of its own: it runs the coroutines a test starts.
struct Runner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Runner);
};

// The parameter name of the ArgumentOutOfRangeException the action raises, "another exception" or "nothing raised".
std::string ParamOfRaise(const std::function<void()>& action);

}  // namespace GameTest
