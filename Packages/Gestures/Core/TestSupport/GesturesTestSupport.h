#pragma once
// The gestures' fixture: the engine with the script runtime, the engine's internal calls and the player's managers
// (a script manager that opened "VexilEngine.dll" and "Packages.dll"), the player's own frames on a virtual clock
// (TestSupport/TestFrameLoop.h), and fingers fed through the platform layer's touch table before each frame, as the
// device's touches are. Positions are screen pixels (origin bottom left) of a 1000 by 1000 screen; the screen's
// dots per inch are fixed by the test. A fixture of code built on the package (the game's) derives from it, adding
// its modules, script images and managers through the hooks below.
#include "Packages/Gestures/Core/TouchGestures.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "TestSupport/EngineTestScope.h"
#include "TestSupport/TestFrameLoop.h"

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
    // The virtual real-time clock, in seconds.
    static double s_Now;

protected:
    void SetUp() override;
    void TearDown() override;

    // A derived fixture's share of the set-up: further engine modules, script images opened after "Packages.dll",
    // and managers made once the script and time managers exist (before the first frame).
    virtual void AddModules(EngineTestScope::Modules&) const {}
    virtual std::vector<std::string> MoreAssemblies() const { return {}; }
    virtual void AddManagers() {}
    // One frame dt seconds of real time after the last: the touch table closes its input frame, then the scripts
    // run.
    void Frame(double dt = 0.05);
    void Frames(int count, double dt = 0.05);

    // Touch events for the next frame, by a test finger number (0, 1 ...).
    void Down(int finger, float x, float y);
    void Move(int finger, float x, float y);
    void Up(int finger);
    int FingersDown() const { return int(m_Fingers.size()); }

    // A game object holding TouchGestures with a touch provider prefab (inactive template object).
    Packages::TouchGestures* MakeManager(int maxTouches = 5);
    // A live game object made through the scripting API.
    VexilEngine::GameObject* MakeObject(const char* name);
    // A default-made engine object, deleted at tear-down.
    template <class T>
    T* MakeEngineObject()
    {
        return static_cast<T*>(MakeEngineObjectOfClass(T::GetClassIDStatic()));
    }
    ::Object* MakeEngineObjectOfClass(int classID);

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    TransilManager* m_Scripts = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<::Object*> m_Made;
    std::map<int, std::shared_ptr<PlatformTouch>> m_Fingers;
    TestFrameLoop m_Loop{s_Now};
};

// Messages received by a Receiver (GesturesReceiver.cpp), in order: "OnTap Recognized (500, 500)", ...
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
