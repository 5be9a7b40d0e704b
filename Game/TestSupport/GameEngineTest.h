#pragma once
// The game's fixture: the gestures' engine fixture (Packages/Gestures/Core/TestSupport/GesturesTestSupport.h: the
// script runtime, the player's managers, the frame loop on a virtual clock, the fingers on a 1000 by 1000 screen)
// with "Game.dll" opened, the 2D physics, the input and tag managers, cameras that cull but draw nothing, the
// save-file library started, and the application's folders under a fresh temporary root. The test sets the keys
// it presses.
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include <functional>
#include <string>
#include <vector>

class TagManager;
class InputManager;

namespace GameTest {

class GameEngineTest : public GesturesTest::GesturesEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddModules(EngineTestScope::Modules& modules) const override;
    std::vector<std::string> MoreAssemblies() const override;
    void AddManagers() override;

    // A key goes down before the next frame (down in that frame only), or up.
    void PressKey(int keyCode);
    void ReleaseKey(int keyCode);
    // The mouse wheel turns before the next frame.
    void Scroll(float wheel);

    // The gesture package's finger tracking, fed by the touch table.
    Packages::TouchGestures* MakeGestures() { return MakeManager(); }

    TagManager* m_Tags = nullptr;
    InputManager* m_Input = nullptr;
};

// A behaviour without messages of its own: it runs the coroutines a test starts.
struct Runner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Runner);
};

// The parameter name of the ArgumentOutOfRangeException the action raises, "another exception" or "nothing raised".
std::string ParamOfRaise(const std::function<void()>& action);

}  // namespace GameTest
