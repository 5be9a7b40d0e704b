#pragma once
// The controls' fixture: the graphics fixture with the selectables' list cleared before and after each test (a
// selectable left in it from an earlier test would answer navigation and hover), an overlay canvas "Canvas" filling
// the screen, and an event system for the controls that read the current one. A test's own SetUp calls this one,
// returns on a fatal failure, then builds its control under m_Canvas.
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

namespace UIControlsTest {

class ControlsTest : public UIGraphicsTest::UIGraphicsTest {
public:
    enum class WithEventSystem : bool { No, Yes };

protected:
    // WithEventSystem::No leaves the event system to the tests that make one themselves (a button clicked with no
    // current system must still answer).
    explicit ControlsTest(WithEventSystem events = WithEventSystem::Yes) : m_Events(events) {}
    void SetUp() override;
    void TearDown() override;

    VexilEngine::Canvas* m_Canvas = nullptr;

private:
    WithEventSystem m_Events;
};

}  // namespace UIControlsTest
