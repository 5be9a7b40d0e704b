/*
 * Drives the on-screen keyboard as the engine does, through the installed hooks and the plain
 * functions, and checks the state, text and frames that come back. The fixture launches a headless
 * application, points the keyboard at a host view in a window, and offers Open, which shows a
 * keyboard and runs the run loop once before the checks. Tests then type, tap toolbar items or
 * call the script hooks, and look at the delegate's views for the result. The delegate, hooks,
 * version flags and assertion list outlive a single test, so setup and teardown put them back.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/VexilAppController.h"
#include "Platform/iOS/AssertionHandler.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/TextInput.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KeyboardTestsFile {

namespace {

// Texts of the assertions raised during a test. It stands outside the fixture because the handler
// that fills it is a lambda without captures, which could not reach a member.
std::vector<std::string> s_Assertions;

// A headless application (568 x 320 points) whose game view stands in a window over the whole screen.
class KeyboardTest : public iOS::Testing::HeadlessAppTest {
protected:
    void SetUp() override
    {
        HeadlessAppTest::SetUp();
        Launch(iOS::ApplicationConfig());
        iOS::Application::Shared()->SetStatusBarHidden(true);
        m_Window = std::make_unique<iOS::Window>(iOS::Screen::Main()->Bounds());
        m_Host = std::make_unique<iOS::View>(iOS::Screen::Main()->Bounds());
        m_Window->AddSubview(m_Host.get());
        // Has to precede the first Open, because the keyboard's views go into the host set here.
        SetKeyboardHostViewForTests(m_Host.get());
        InstallKeyboardHooks();
        s_Assertions.clear();
        iOS::SetAssertionHandler([](const char* text) { s_Assertions.push_back(text); });
    }
    void TearDown() override
    {
        // The keyboard goes first, while the host its views may still sit in exists. The host
        // pointer is then cleared before the view behind it is destroyed.
        ResetKeyboardForTests();
        SetKeyboardHostViewForTests(nullptr);
        ResetPlatformLayerHooks();
        iOS::SetAssertionHandler(nullptr);
        // A test may have raised these process-wide flags; left set, they would make the next test
        // run as a later system.
        isIOS7OrLater = isIOS8OrLater = false;
        m_Host.reset();
        m_Window.reset();
        HeadlessAppTest::TearDown();
    }
    // Opens the keyboard as the engine does and lets the run loop show its views.
    void Open(int32_t type, const char* text, bool multiline = false)
    {
        GetPlatformKeyboardHooks().keyboardShow(type, false, multiline, false, false, text, "name");
        iOS::RunLoop::Main().RunOnePass();
    }
    // Dereferences without a check, so it may be used only once Open or Initialize has made the
    // instance.
    KeyboardDelegate& Keyboard() { return *KeyboardDelegate::Existing(); }

    // Both are owned here; the window is handed the host as a raw pointer.
    std::unique_ptr<iOS::Window> m_Window;
    std::unique_ptr<iOS::View> m_Host;
};

TEST_F(KeyboardTest, TypingThenDoneFinishesWithTheTypedText)
{
    // A null opening text has to read back as an empty string, not as a null pointer.
    Open(0, nullptr);
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_STREQ(GetPlatformKeyboardHooks().keyboardGetText(), "");
    EXPECT_TRUE(Keyboard().GetTextField().IsFirstResponder());
    EXPECT_EQ(Keyboard().GetToolbar().Superview(), m_Host.get());
    EXPECT_EQ(Keyboard().GetTextField().Placeholder(), "name");
    // The toolbar sits on the keyboard (its top at 192), the field leaves room for the two buttons.
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
    // The keyboard's top at 192 less the toolbar's height of 48 gives 144.
    EXPECT_EQ(Keyboard().GetToolbar().Frame(), iOS::MakeRect(0, 144, 568, 48));
    EXPECT_EQ(Keyboard().GetTextField().Frame().size.width, 568 - 154);
    // The area is the keyboard's and the toolbar's together.
    EXPECT_EQ(Keyboard().QueryArea(), iOS::MakeRect(0, 144, 568, 176));

    iOS::DeliverTypedText("Ada");
    EXPECT_STREQ(GetPlatformKeyboardHooks().keyboardGetText(), "Ada");
    Keyboard().GetToolbar().ItemOfKind(iOS::kBarButtonSystemItemDone)->Tap();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_FALSE(KeyboardIsActive());
    // The text must stay readable after the keyboard has closed, since the engine polls it once it
    // sees done.
    EXPECT_EQ(KeyboardGetText(), "Ada");
    EXPECT_EQ(Keyboard().GetToolbar().Superview(), nullptr);
    EXPECT_EQ(Keyboard().QueryArea(), iOS::Rect());
    EXPECT_FALSE(iOS::SoftwareKeyboard::IsVisible());
}

TEST_F(KeyboardTest, CancelAnswersTheOpeningTextAndReturnFinishesLikeDone)
{
    Open(0, "before");
    // Typed text joins the opening text at its end, unlike the script hook, which replaces it.
    iOS::DeliverTypedText(" and after");
    EXPECT_EQ(KeyboardGetText(), "before and after");
    Keyboard().GetToolbar().ItemOfKind(iOS::kBarButtonSystemItemCancel)->Tap();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_EQ(KeyboardGetText(), "before");

    Open(0, "x");
    // Opening again must clear the canceled flag left by the Cancel above.
    EXPECT_FALSE(KeyboardWasCanceled());
    iOS::TextInputView::FirstResponder()->PressReturn();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
}

// The touch script's keyboard entries: typing replaces the shown keyboard's text, done and cancel finish it as
// its buttons do, and with no keyboard shown (none yet, or finished) each changes nothing and says so.
TEST_F(KeyboardTest, ScriptedEntriesPlayOnlyOnTheShownKeyboard)
{
    const PlatformKeyboardHooks& hooks = GetPlatformKeyboardHooks();
    EXPECT_FALSE(hooks.keyboardScriptType("x"));
    EXPECT_FALSE(hooks.keyboardScriptDone());
    EXPECT_FALSE(hooks.keyboardScriptCancel());
    // Asking the hooks must not make the instance as a side effect.
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);

    Open(0, "before");
    EXPECT_TRUE(hooks.keyboardScriptType("Hello world"));
    EXPECT_STREQ(hooks.keyboardGetText(), "Hello world");
    EXPECT_TRUE(hooks.keyboardScriptCancel());
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_EQ(KeyboardGetText(), "before");
    // The instance still exists here but its keyboard has finished, so the refusal depends on the
    // keyboard being shown and not on the instance.
    EXPECT_FALSE(hooks.keyboardScriptType("late"));
    EXPECT_FALSE(hooks.keyboardScriptDone());
    EXPECT_EQ(KeyboardGetText(), "before");

    Open(0, "");
    EXPECT_TRUE(hooks.keyboardScriptType("Ada"));
    EXPECT_TRUE(hooks.keyboardScriptDone());
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ(KeyboardGetText(), "Ada");
    EXPECT_FALSE(hooks.keyboardScriptCancel());
}

// Leaving by the hide key clears active without setting done, so a caller waiting for done alone
// would not notice it.
TEST_F(KeyboardTest, AKeyboardThatLeavesByItselfIsNotDone)
{
    Open(0, "x");
    iOS::DeliverKeyToFirstResponder(27, true);  // the hide key
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_TRUE(Keyboard().GetToolbar().IsHidden());
}

TEST_F(KeyboardTest, TheShowParametersBecomeThePlatformsInputSettings)
{
    // Called without Open because secure and alert must be true here; no run loop pass follows, so
    // the settings have to be in place when the call returns.
    GetPlatformKeyboardHooks().keyboardShow(8, true, false, true, true, "p", "");
    iOS::TextField& field = Keyboard().GetTextField();
    EXPECT_EQ(field.KeyboardType(), 0);  // 8 is the default keyboard
    EXPECT_EQ(field.AutocorrectionType(), 1);
    EXPECT_TRUE(field.IsSecureTextEntry());
    EXPECT_EQ(field.KeyboardAppearance(), 1);
    // The same field is used again, so each setting from the first call must be overwritten, not
    // merely added to.
    KeyboardShow(4, 0, false, false, 0, "p", "");
    EXPECT_EQ(field.KeyboardType(), 4);
    EXPECT_EQ(field.AutocorrectionType(), 0);
    EXPECT_EQ(field.KeyboardAppearance(), 0);
}

TEST_F(KeyboardTest, HidingTheInputDependsOnTheKeyboardType)
{
    struct Case {
        int32_t type;
        bool hidden;
    };
    // Types 4, 5 and 6 keep their input visible even when hiding was requested; the others obey
    // the request.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false},
                          Case{6, false}, Case{7, true}}) {
        KeyboardSetInputHidden(true);
        Open(c.type, "");
        EXPECT_EQ(Keyboard().InputHidden(), c.hidden) << c.type;
        EXPECT_EQ(Keyboard().GetToolbar().IsHidden(), c.hidden) << c.type;
        // The return key reads Done exactly when the toolbar, with its own Done button, is hidden.
        EXPECT_EQ(Keyboard().GetTextField().ReturnKeyType(), c.hidden ? iOS::kReturnKeyDone : iOS::kReturnKeyDefault)
            << c.type;
        KeyboardHide();
        // The request is separate from the open keyboard and survives KeyboardHide, so it is
        // withdrawn before the next case.
        KeyboardSetInputHidden(false);
    }
    // A request made while the keyboard is open applies at once.
    Open(0, "");
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
    KeyboardSetInputHidden(true);
    EXPECT_TRUE(Keyboard().GetToolbar().IsHidden());
    EXPECT_TRUE(Keyboard().GetTextField().IsHidden());
}

TEST_F(KeyboardTest, OpeningOverAnOpenKeyboardHidesTheOldInputFirst)
{
    Open(0, "one");
    // No hide comes between the two calls: the second swaps the single-line field for the text
    // view, and the swap must not be reported as done.
    Open(0, "two", true);
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    iOS::TextView& view = Keyboard().GetTextView();
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_EQ(view.Superview(), m_Host.get());
    EXPECT_EQ(KeyboardGetText(), "two");
    // Several lines: the toolbar on the keyboard, the text view above it (100 points on a low-density screen).
    EXPECT_EQ(Keyboard().GetToolbar().Frame(), iOS::MakeRect(0, 144, 568, 48));
    // The toolbar's top at 144 less the view's height of 100 gives 44.
    EXPECT_EQ(view.Frame(), iOS::MakeRect(0, 44, 568, 100));

    // While the interface turns the input and toolbar hide; afterwards they are back, still editing.
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(view.IsHidden());
    EXPECT_TRUE(Keyboard().GetToolbar().IsHidden());
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(view.IsHidden());
    EXPECT_FALSE(Keyboard().GetToolbar().IsHidden());
    EXPECT_TRUE(view.IsFirstResponder());
    EXPECT_TRUE(KeyboardIsActive());

    KeyboardHide();
    EXPECT_EQ(view.Superview(), nullptr);
}

TEST_F(KeyboardTest, SetTextGoesThroughTheTextSystemOnlyOnThatOneVersion)
{
    Open(0, "");
    // The edit count tells the two routes apart: it stays 0 when the text is set directly and
    // rises to 1 when it goes through the text system. Clearing only the later flag below leaves
    // the one version that takes the second route.
    isIOS8OrLater = true;
    isIOS7OrLater = true;
    KeyboardSetText("eight");
    EXPECT_EQ(KeyboardGetText(), "eight");
    EXPECT_EQ(Keyboard().GetTextField().EditCount(), 0);
    isIOS8OrLater = false;
    KeyboardSetText("seven");
    EXPECT_EQ(KeyboardGetText(), "seven");
    EXPECT_EQ(Keyboard().GetTextField().EditCount(), 1);
}

TEST_F(KeyboardTest, WithoutAKeyboardNothingIsActiveAndOnlyOneInstanceMayExist)
{
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    // Hiding with no keyboard must do nothing, and in particular must not make an instance.
    KeyboardHide();
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);

    KeyboardDelegate::Initialize();
    KeyboardDelegate* first = KeyboardDelegate::Existing();
    KeyboardDelegate::Initialize();
    EXPECT_EQ(KeyboardDelegate::Existing(), first);
    {
        // The inner scope destroys the extra instance before the list is compared, so an assertion
        // from its destructor would fail the test too.
        KeyboardDelegate second;
    }
    EXPECT_EQ(s_Assertions, (std::vector<std::string>{"[KeyboardDelegate Initialize] called after creating keyboard",
                                                      "You can have only one instance of KeyboardDelegate"}));
}

}  // namespace

}  // namespace KeyboardTestsFile
