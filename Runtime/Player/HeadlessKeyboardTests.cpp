#include "Runtime/Player/HeadlessKeyboard.h"

#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"

#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HeadlessKeyboardTest = PlayerScriptTest::ScriptRuntimeTest;
using VexilEngine::TouchScreenKeyboard;

// Every keyboard call site resolves, and a keyboard opened through the script class answers as one that is
// not there, whatever is asked of it.
TEST_F(HeadlessKeyboardTest, EveryCallResolvesAndAnswersAsOnADeviceWithoutAKeyboard)
{
    RegisterHeadlessKeyboardInternalCalls();
    for (const std::string& name : Transil::UnresolvedInternalCalls())
        EXPECT_EQ(name.find("VexilEngine.TouchScreenKeyboard::"), std::string::npos) << name;

    TouchScreenKeyboard* keyboard = Transil::New<TouchScreenKeyboard>(
        Transil::String::New("typed"), 0, true, false, false, false, Transil::String::New("placeholder"));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_Ptr, nullptr);  // nothing opened, nothing to free
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "after set_active(true)" : "after set_active(false)");
        keyboard->set_active(active);
        keyboard->set_text(Transil::String::New("more"));
        TouchScreenKeyboard::set_hideInput(active);
        EXPECT_EQ(Transil::String::ToUtf8(keyboard->get_text()), "");
        EXPECT_FALSE(keyboard->get_active());
        EXPECT_FALSE(keyboard->get_done());
        EXPECT_FALSE(keyboard->get_wasCanceled());
    }
    keyboard->Destroy();
    EXPECT_EQ(keyboard->m_Ptr, nullptr);
}

}  // namespace
