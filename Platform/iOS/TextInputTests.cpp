/*
 * Tests text input end to end: events are injected into a headless application and the effects
 * read from the input, the keyboard state and the posted notifications. The fixture logs keyboard
 * notifications and the keys that reach the game, so a test can tell who received a key. Two
 * further tests need no launched application: one translates SDL events directly, the other
 * exercises a toolbar.
 */
#include "Platform/iOS/TextInput.h"

#include "Platform/iOS/Events.h"
#include "Platform/iOS/Internal/Video.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iOS {
namespace {

// Launches the application for each test and listens to the three keyboard notifications.
class TextInputTest : public Testing::HeadlessAppTest {
protected:
    void SetUp() override
    {
        // Must come first, because the base SetUp removes all observers, including any added here
        // earlier. The launch then has to precede the use of Application::Shared().
        HeadlessAppTest::SetUp();
        Launch(ApplicationConfig());
        // Records the code for presses and releases alike; the tests here send presses only.
        Application::Shared()->SetKeyHandler([this](int code, bool down) { m_GameKeys.push_back(code); });
        for (const char* name :
             {kKeyboardDidShowNotification, kKeyboardWillHideNotification, kKeyboardDidChangeFrameNotification}) {
            NotificationCenter::Default().AddObserver(this, name, [this](const Notification& n) {
                // Each entry is the name and the frame's top edge as a whole number, so one
                // comparison covers order and position.
                m_Heard.push_back(n.name + " " +
                                  std::to_string(int(static_cast<const KeyboardInfo*>(n.userInfo)->frameEnd.origin.y)));
            });
        }
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, so they go before the base class shuts the
        // application down.
        NotificationCenter::Default().RemoveObserver(this);
        HeadlessAppTest::TearDown();
    }
    void Send(EventType type, int keyCode = 0, const std::string& text = std::string())
    {
        PlatformEvent event;
        event.type = type;
        event.keyCode = keyCode;
        event.text = text;
        InjectEvent(event);
        // One pass of the run loop handles the injected event, so callers can check its effect as
        // soon as Send returns.
        RunLoop::Main().RunOnePass();
    }

    std::vector<std::string> m_Heard;
    std::vector<int> m_GameKeys;
};

// Counts how often a text field asks its delegate about Return.
struct ReturnRecorder : TextInputDelegate {
    int returns = 0;
    bool TextFieldShouldReturn(TextInputView&) override
    {
        ++returns;
        return true;
    }
};

TEST_F(TextInputTest, TheKeyboardShowsWhileAnInputIsFirstResponderAndTakesTheKeys)
{
    // The headless screen is 568 x 320 points: the keyboard covers its bottom 40 %.
    TextField field(MakeRect(0, 0, 100, 30));
    ReturnRecorder recorder;
    field.SetDelegate(&recorder);
    EXPECT_FALSE(SoftwareKeyboard::IsVisible());
    field.BecomeFirstResponder();
    EXPECT_TRUE(SoftwareKeyboard::IsVisible());
    EXPECT_EQ(SoftwareKeyboard::Frame().origin.y, 192);
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"UIKeyboardDidChangeFrameNotification 192",
                                                 "UIKeyboardDidShowNotification 192"}));

    // Three bytes but two characters, which lets the deletions below tell bytes from characters.
    Send(EventType::TextInput, 0, "h\xC3\xA9");
    Send(EventType::TextEditing, 0, "ll");
    EXPECT_EQ(field.MarkedText(), "ll");
    // Typed text is appended and the composition is dropped, leaving "h\xC3\xA9llo", not a text
    // with "ll" twice.
    Send(EventType::TextInput, 0, "llo");
    Send(EventType::KeyDown, 'x');  // letters come as text: the key itself changes nothing
    Send(EventType::KeyDown, 8);    // backspace removes the whole last character
    Send(EventType::KeyDown, 8);
    // Three presses have removed "o", "l" and "l". The next one must take both bytes of the last
    // character, leaving "h".
    Send(EventType::KeyDown, 8);
    EXPECT_EQ(field.Text(), "h\xC3\xA9");
    Send(EventType::KeyDown, 8);
    EXPECT_EQ(field.Text(), "h");
    Send(EventType::KeyDown, 13);
    EXPECT_EQ(recorder.returns, 1);
    // Neither the letter, the Backspaces nor Return leaked to the game's key handler while the
    // field was editing.
    EXPECT_TRUE(m_GameKeys.empty());

    // Escape is the keyboard's hide key: the input stops editing and the keyboard leaves below the screen.
    m_Heard.clear();
    Send(EventType::KeyDown, 27);
    EXPECT_FALSE(field.IsFirstResponder());
    EXPECT_FALSE(SoftwareKeyboard::IsVisible());
    // 320 is the screen's height, so the hidden keyboard starts right at its bottom edge.
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"UIKeyboardWillHideNotification 320",
                                                 "UIKeyboardDidChangeFrameNotification 320"}));
    // With no input editing, the keys are the game's again.
    Send(EventType::KeyDown, 'x');
    EXPECT_EQ(m_GameKeys, std::vector<int>{'x'});
    // Typed text without a first responder is dropped, so the field keeps what it had.
    Send(EventType::TextInput, 0, "lost");
    EXPECT_EQ(field.Text(), "h");
}

TEST_F(TextInputTest, ReturnStartsALineInATextViewAndSelectAllReplacesTheDocument)
{
    TextView view(MakeRect(0, 0, 100, 60));
    view.SetText("one");
    view.BecomeFirstResponder();
    Send(EventType::KeyDown, 13);
    Send(EventType::TextInput, 0, "two");
    EXPECT_EQ(view.Text(), "one\ntwo");
    view.SelectAll();
    // Called directly rather than through an event, yet it is the same method that typed text ends
    // up in.
    view.InsertText("all");
    EXPECT_EQ(view.Text(), "all");
    // Return, "two" and "all" make three; the SetText at the start is not counted.
    EXPECT_EQ(view.EditCount(), 3);

    // Moving to another input keeps the keyboard up; the destroyed first responder takes it down.
    m_Heard.clear();
    {
        TextField field(MakeRect(0, 0, 100, 30));
        field.BecomeFirstResponder();
        EXPECT_FALSE(view.IsFirstResponder());
        // One entry only: the keyboard neither hid nor showed again while the first responder
        // changed.
        EXPECT_EQ(m_Heard, std::vector<std::string>{"UIKeyboardDidChangeFrameNotification 192"});
    }
    // The field resigned in its destructor, and the text view that was editing before does not get
    // the role back.
    EXPECT_EQ(TextInputView::FirstResponder(), nullptr);
    EXPECT_FALSE(SoftwareKeyboard::IsVisible());
}

TEST(TextInputEvents, SDLTextAndCompositionBecomeTextEvents)
{
    SDL_Event sdl{};
    sdl.type = SDL_TEXTINPUT;
    // One character of three bytes, which must come through the translation unchanged.
    std::snprintf(sdl.text.text, sizeof(sdl.text.text), "%s", "\xE2\x82\xAC");
    PlatformEvent event;
    ASSERT_TRUE(TranslateSDLEvent(sdl, Size{100, 100}, 1, event));
    EXPECT_EQ(event.type, EventType::TextInput);
    EXPECT_EQ(event.text, "\xE2\x82\xAC");
    // Resets the whole event, so nothing of the text event is left in the storage its variants
    // share.
    sdl = SDL_Event{};
    sdl.type = SDL_TEXTEDITING;
    std::snprintf(sdl.edit.text, sizeof(sdl.edit.text), "%s", "ka");
    ASSERT_TRUE(TranslateSDLEvent(sdl, Size{100, 100}, 1, event));
    EXPECT_EQ(event.type, EventType::TextEditing);
    EXPECT_EQ(event.text, "ka");
}

TEST(Toolbar, CustomItemsBecomeSubviewsAndTapsRunTheActions)
{
    Toolbar toolbar(MakeRect(0, 0, 320, 44));
    View custom(MakeRect(0, 0, 50, 30));
    int done = 0;
    BarButtonItem field(&custom), doneItem(kBarButtonSystemItemDone, [&] { ++done; });
    // The custom item comes first, so finding Done below also shows that the search passes over
    // items of another kind.
    toolbar.SetItems({&field, &doneItem});
    EXPECT_EQ(custom.Superview(), &toolbar);
    toolbar.ItemOfKind(kBarButtonSystemItemDone)->Tap();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(toolbar.ItemOfKind(kBarButtonSystemItemCancel), nullptr);
    // Leaving the custom item out of the new list must detach its view from the toolbar.
    toolbar.SetItems({&doneItem});
    EXPECT_EQ(custom.Superview(), nullptr);
}

}  // namespace
}  // namespace iOS
