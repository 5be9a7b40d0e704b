#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"

#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Runtime/ScriptingAPI/UIAPI.h"

namespace UIControlsTest {

void ControlsTest::SetUp()
{
    VexilEngine::UI::Selectable::ResetForTests();
    UIGraphicsTest::SetUp();
    if (HasFatalFailure())
        return;
    m_Canvas = MakeCanvas("Canvas");
    if (m_Events == WithEventSystem::Yes)
        MakeEventSystem();
}

void ControlsTest::TearDown()
{
    UIGraphicsTest::TearDown();
    VexilEngine::UI::Selectable::ResetForTests();
}

}  // namespace UIControlsTest
