/*
 * Tests the script keyboard from the script class down to the platform hooks, which are replaced
 * by recording fakes. The fixture registers the internal calls, starts a script runtime and
 * installs hooks that append to s_Calls or answer from s_Text and s_Answer. Each test drives a
 * TouchScreenKeyboard object, then compares the recorded calls with the expected list. The three
 * variables are shared by the tests, so SetUp resets them before each one.
 */
#include "Runtime/Platform/iOS/Internal/TouchScreenKeyboardState.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VexilEngine::TouchScreenKeyboard;

// One entry for each show, hide, set text or input visibility hook; the reading hooks leave no
// trace here.
std::vector<std::string> s_Calls;
// What the shell's keyboard claims to contain. The hook hands out its buffer, so assigning a new
// value changes the next read.
std::string s_Text;
// One answer for the active, done and cancelled queries alike.
bool s_Answer = false;

class TouchScreenKeyboardTest : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        RegisterTouchScreenKeyboardInternalCalls();
        ScriptRuntimeTest::SetUp();
        s_Calls.clear();
        s_Text = "typed";
        s_Answer = true;
        // The lambdas capture nothing and work on the file's variables instead. Hooks not named
        // here keep the struct's defaults.
        SetPlatformKeyboardHooks({
            .keyboardShow =
                [](SInt32 type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                   const char* placeholder) {
                    // The four digits are autocorrection, multiline, secure and alert in that
                    // order: type 4 with autocorrection and secure reads "show 4 1010". A null
                    // text is written as (no text), to tell it from an empty one, which reads ''.
                    s_Calls.push_back("show " + std::to_string(type) + " " + (autocorrection ? "1" : "0") +
                                      (multiline ? "1" : "0") + (secure ? "1" : "0") + (alert ? "1" : "0") + " " +
                                      (text != nullptr ? "'" + std::string(text) + "'" : "(no text)") + " '" +
                                      placeholder + "'");
                },
            .keyboardHide = [] { s_Calls.push_back("hide"); },
            .keyboardGetText = [] { return s_Text.c_str(); },
            .keyboardSetText = [](const char* text) { s_Calls.push_back("set text '" + std::string(text) + "'"); },
            .keyboardSetInputHidden = [](bool hidden) { s_Calls.push_back(hidden ? "input hidden" : "input shown"); },
            .keyboardIsActive = [] { return s_Answer; },
            .keyboardIsDone = [] { return s_Answer; },
            .keyboardWasCanceled = [] { return s_Answer; },
        });
    }
    void TearDown() override
    {
        ResetPlatformLayerHooks();
        ScriptRuntimeTest::TearDown();
    }

    // Runs the script constructor, so the show hook has already been called when this returns.
    static TouchScreenKeyboard* Open(const char* text, int32_t type, bool autocorrection, bool multiline, bool secure,
                                     bool alert, const char* placeholder)
    {
        return Transil::New<TouchScreenKeyboard>(ScriptingStringNew(text), type, autocorrection, multiline, secure,
                                                 alert, ScriptingStringNew(placeholder));
    }
};

TEST_F(TouchScreenKeyboardTest, AKeyboardOpensReadsAndReopensWithItsSettings)
{
    TouchScreenKeyboard* keyboard = Open("Zoë", 4, true, false, true, false, "Your name");
    ASSERT_NE(keyboard, nullptr);
    const TouchScreenKeyboardState* state = GetTouchScreenKeyboardState(keyboard);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->keyboardType, 4);
    EXPECT_EQ(state->placeholder, "Your name");
    // Exactly one call: opening a keyboard shows it and sends the initial text along, with no
    // separate set text.
    EXPECT_EQ(s_Calls, std::vector<std::string>{"show 4 1010 'Zoë' 'Your name'"});

    s_Text = "Zoë B.";
    Transil::String* read = keyboard->get_text();
    EXPECT_EQ(ScriptingStringToUtf8(read), "Zoë B.");
    // Unchanged text reads as the same string (a field reads it every frame); changed text as a new one.
    EXPECT_EQ(keyboard->get_text(), read);
    s_Text = "Zoë Bo";
    EXPECT_EQ(ScriptingStringToUtf8(keyboard->get_text()), "Zoë Bo");
    // Drops the opening call, so that the list below holds only what the next four statements
    // cause.
    s_Calls.clear();
    keyboard->set_text(ScriptingStringNew("Ann"));
    TouchScreenKeyboard::set_hideInput(true);
    keyboard->set_active(false);
    keyboard->set_active(true);  // reopened without text, with the kept settings
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"set text 'Ann'", "input hidden", "hide",
                                                 "show 4 1010 (no text) 'Your name'"}));
    // Both values are tried, so a getter that ignored the hook and returned a constant would fail
    // on one of them.
    for (bool answer : {true, false}) {
        s_Answer = answer;
        EXPECT_EQ(keyboard->get_active(), answer);
        EXPECT_EQ(keyboard->get_done(), answer);
        EXPECT_EQ(keyboard->get_wasCanceled(), answer);
    }
    // Text that is not valid UTF-8 from the shell reads as "".
    s_Text = "bad \xFF";
    EXPECT_EQ(ScriptingStringToUtf8(keyboard->get_text()), "");

    keyboard->Destroy();
    // The cleared pointer is what makes the second Destroy harmless.
    EXPECT_EQ(keyboard->m_Ptr, nullptr);
    keyboard->Destroy();  // twice: nothing left to free
}

TEST_F(TouchScreenKeyboardTest, AKeyboardWithoutStateAnswersFalseOrEmptyAndDoesNothing)
{
    // Never constructed, and constructed then destroyed.
    TouchScreenKeyboard* bare =
        static_cast<TouchScreenKeyboard*>(Transil::NewObject(Transil::ClassOf<TouchScreenKeyboard>()));
    // Opening this one records a show call, hence the clearing of s_Calls below.
    TouchScreenKeyboard* destroyed = Open("", 0, false, false, false, false, "");
    destroyed->Destroy();
    s_Calls.clear();
    // With the hooks answering true, a false from a getter can only come from the missing state.
    s_Answer = true;
    for (TouchScreenKeyboard* keyboard : {bare, destroyed}) {
        // A fresh capture for each object; together with the empty log expected at the end it
        // shows that a call without state is silent as well as without effect.
        LogCapture log;
        EXPECT_EQ(ScriptingStringToUtf8(keyboard->get_text()), "");
        keyboard->set_text(ScriptingStringNew("ignored"));
        keyboard->set_active(true);
        keyboard->set_active(false);
        EXPECT_FALSE(keyboard->get_active());
        EXPECT_FALSE(keyboard->get_done());
        EXPECT_FALSE(keyboard->get_wasCanceled());
        // The finalizer must cope with an object that has nothing to free, whether it was never
        // built or already destroyed.
        keyboard->Finalize();
        EXPECT_EQ(log.Stop(), "");
    }
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(TouchScreenKeyboardTest, NullTextsOpenWithEmptyOnesAndTheFinalizerFreesTheState)
{
    TouchScreenKeyboard* keyboard = Transil::New<TouchScreenKeyboard>(nullptr, 1, false, true, false, true, nullptr);
    // Null texts reach the hook as empty strings, not as null. The digits 0101 are multiline and
    // alert.
    EXPECT_EQ(s_Calls, std::vector<std::string>{"show 1 0101 '' ''"});
    ASSERT_NE(GetTouchScreenKeyboardState(keyboard), nullptr);
    // Called directly, so the test does not depend on when a collection would run it.
    keyboard->Finalize();
    EXPECT_EQ(GetTouchScreenKeyboardState(keyboard), nullptr);
}

}  // namespace
