#pragma once
// The tweens' fixture: the engine brought up with the script runtime, the engine's internal calls and the
// player's managers, a script manager that opened "VexilEngine.dll" and "Packages.dll", and the player's own
// frames on a virtual clock (TestSupport/TestFrameLoop.h). Script objects are made through the scripting API, as
// the game makes them.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "TestSupport/EngineTestScope.h"
#include "TestSupport/TestFrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TimeManager;
class TransilManager;
class DelayedCallManager;
class Object;

namespace TweenTest {

class TweenEngineTest : public ::testing::Test {
public:
    // The virtual real-time clock, in seconds.
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;

    // One frame dt seconds of real time after the last (the first after SetUp advances nothing).
    void Frame(double dt = 0.05);
    void Frames(int count, double dt = 0.05);

    // A live game object made through the scripting API.
    VexilEngine::GameObject* MakeObject(const char* name);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<::Object*> m_Made;
    TestFrameLoop m_Loop{s_Now};
};

// Calls received by a Listener, in order: "OnStart", "OnValue 0.5", ...
extern std::vector<std::string> g_Calls;

// The receiver of message callbacks: each records its name, and the argument's text for those taking one.
struct Listener : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Listener);
    void OnStart();
    void OnStep();
    void OnDone();
    void OnValue(Transil::Object* value);
    void OnNote(Transil::Object* value);
};

// A board tile's glide as the game writes its receiver: each call is recorded as "<object> <call> <value>".
// StepAsDouble takes the step as a double, a conversion only the engine's send by name makes.
struct Glider : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Glider);
    void StepTowardsTarget(float t);
    void PositionAcquired();
    void StepAsDouble(double t);
};
// A second behaviour with the glider's step, to show every receiver of a message is reached in component order.
struct GliderEcho : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GliderEcho);
    void StepTowardsTarget(float t);
};
// A receiver of the glider's step that records "<object> Fault <value>", then fails as g_Fault says.
enum class Fault { Throw, DestroyObject };
extern Fault g_Fault;
struct GliderFault : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GliderFault);
    void StepTowardsTarget(float t);
};

std::string Text(Transil::Object* value);

}  // namespace TweenTest
