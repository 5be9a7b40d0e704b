/*
 * Drives a real input field through two routes and checks its text, caret, label and event log.
 * InputFieldTest leaves keyboard support alone, so focusing opens the fake g_Keyboard, the test
 * changes that state, and LateUpdate carries it into the field. InputFieldKeysTest turns support
 * off, so keys are queued and OnUpdateSelected applies them. Caret meshes are read back from the
 * canvas renderer after a rebuild. The log is shared by every field a test makes, so tests clear
 * it before the steps they want to check.
 */
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/InputField/TestSupport/InputFieldTestSupport.h"

#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <gtest/gtest.h>

#include "Platform/Transil/Heap.h"

#include <cmath>

namespace InputFieldTest {
using VexilEngine::Canvas;
using VexilEngine::TouchScreenKeyboardType;
using VexilEngine::Vector2;
using VexilEngine::UI::InputField;
using ContentType = InputField::ContentType;
using LineType = InputField::LineType;
using InputType = InputField::InputType;
using Validation = InputField::CharacterValidation;
using Verts = std::vector<VexilEngine::UIVertex>;

namespace {

constexpr int32_t kBackspace = 8, kReturn = 13, kEscape = 27, kDelete = 127, kUp = 273, kDown = 274, kRight = 275,
                  kLeft = 276, kHome = 278, kEnd = 279;
// KeyPressed reads Control as its ctrl except on the platforms where it reads Command, so presses
// with kCtrl count on running on one of the former.
constexpr int32_t kShift = 1, kCtrl = 2;

// Joins the log into one string, so a single comparison checks the events, their order and that
// there are no extra ones: "change a" and "end a" become "change a | end a".
std::string LogText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

class InputFieldTest : public InputFieldTestBase {};

// The field that takes keys in place: keyboard support off.
class InputFieldKeysTest : public InputFieldTestBase {
protected:
    // Support has to be switched off after the base SetUp, which resets it, and before Focus,
    // which would otherwise open the fake keyboard.
    void SetUp() override
    {
        InputFieldTestBase::SetUp();
        // A fatal assertion in the base only leaves the base's own function, so it is checked here
        // before the fixture's objects are used.
        if (HasFatalFailure())
            return;
        SetSupported(false);
        m_Field = MakeField();
        Focus(m_Field);
        ASSERT_TRUE(m_Field->get_isFocused());
        m_Log.clear();
    }
    // Queues one key and applies it at once. To have several keys handled in a single
    // OnUpdateSelected call, queue them with Key or Type and call ApplyKeys once.
    void Press(int32_t key, int32_t modifiers = 0, char16_t character = 0)
    {
        Key(key, character, modifiers);
        ApplyKeys(m_Field);
    }
    // Puts both ends of the selection at the caret, so nothing is selected. The log is cleared
    // last to keep whatever these setters raise out of the test's expectations.
    void Start(const char* text, int32_t caret)
    {
        m_Field->set_text(Transil::String::New(text));
        m_Field->set_caretPosition(caret);
        m_Field->set_caretSelectPos(caret);
        m_Log.clear();
    }
    InputField* m_Field = nullptr;
};

// Checks which settings each content type imposes. Standard and Autocorrected keep the line type
// they find, while the rest force SingleLine. Pin, for example, gives Password input, a NumberPad
// keyboard and Integer validation.
TEST_F(InputFieldTest, ContentTypesSetTheirSettingsAndALaterSettingMakesTheFieldCustom)
{
    InputField* field = MakeField();
    struct Case {
        ContentType type;
        LineType line;
        InputType input;
        TouchScreenKeyboardType keyboard;
        Validation validation;
    };
    using K = TouchScreenKeyboardType;
    field->set_lineType(LineType::MultiLineNewline);
    for (const Case& c : {
             Case{ContentType::Standard, LineType::MultiLineNewline, InputType::Standard, K::Default, Validation::None},
             Case{ContentType::Autocorrected, LineType::MultiLineNewline, InputType::AutoCorrect, K::Default,
                  Validation::None},
             Case{ContentType::IntegerNumber, LineType::SingleLine, InputType::Standard, K::NumberPad,
                  Validation::Integer},
             Case{ContentType::DecimalNumber, LineType::SingleLine, InputType::Standard, K::NumbersAndPunctuation,
                  Validation::Decimal},
             Case{ContentType::Alphanumeric, LineType::SingleLine, InputType::Standard, K::ASCIICapable,
                  Validation::Alphanumeric},
             Case{ContentType::Name, LineType::SingleLine, InputType::Standard, K::Default, Validation::Name},
             Case{ContentType::EmailAddress, LineType::SingleLine, InputType::Standard, K::EmailAddress,
                  Validation::EmailAddress},
             Case{ContentType::Password, LineType::SingleLine, InputType::Password, K::Default, Validation::None},
             Case{ContentType::Pin, LineType::SingleLine, InputType::Password, K::NumberPad, Validation::Integer},
         }) {
        // Each case starts from Custom with a multi-line type, so a SingleLine result comes from
        // the content type under test and not from the case before it.
        field->set_contentType(ContentType::Custom);
        field->set_lineType(LineType::MultiLineNewline);
        field->set_contentType(c.type);
        EXPECT_EQ(field->get_contentType(), c.type) << "enforcing never makes it custom";
        EXPECT_EQ(field->get_lineType(), c.line) << int(c.type);
        EXPECT_EQ(field->get_inputType(), c.input) << int(c.type);
        EXPECT_EQ(field->get_keyboardType(), c.keyboard) << int(c.type);
        EXPECT_EQ(field->get_characterValidation(), c.validation) << int(c.type);
    }
    // The loop leaves the field as a Pin, whose keyboard is NumberPad. Choosing URL contradicts
    // that, so the type falls back to Custom.
    field->set_keyboardType(K::URL);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);

    field->set_contentType(ContentType::Standard);
    field->set_lineType(LineType::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), ContentType::Standard) << "a line type fits a standard field";
    // Name requires SingleLine, so the same line type that a Standard field accepted now makes the
    // field Custom.
    field->set_contentType(ContentType::Name);
    field->set_lineType(LineType::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);
}

// Follows one keyboard edit from opening to done. The 11 characters of "Hello world" exceed the
// limit of 8, so the field keeps "Hello wo", writes it back to the keyboard and puts the caret at
// 8.
TEST_F(InputFieldTest, TheKeyboardPathMirrorsTheKeyboardsTextUnderTheLimitAndEndsOnDone)
{
    InputField* field = MakeField();
    field->set_text(Transil::String::New("Hi"));
    field->set_inputType(InputType::Password);
    field->set_characterLimit(8);
    m_Log.clear();
    Focus(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(g_Keyboard.opens, 1);
    EXPECT_TRUE(g_Keyboard.secure);
    EXPECT_EQ(std::string(g_Keyboard.text.begin(), g_Keyboard.text.end()), "Hi");

    KeyboardTypes("Hello world");
    field->LateUpdate();
    EXPECT_EQ(Utf8(field->m_Text), "Hello wo") << "cut to the limit";
    EXPECT_EQ(std::string(g_Keyboard.text.begin(), g_Keyboard.text.end()), "Hello wo") << "and given back";
    EXPECT_EQ(field->m_CaretPosition, 8);
    // A second LateUpdate with the same keyboard text must not raise another change. Comparing the
    // whole log shows that there is still just one.
    field->LateUpdate();
    EXPECT_EQ(LogText(m_Log), "change Hello wo") << "an unchanged keyboard text changes nothing";

    g_Keyboard.done = true;
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(LogText(m_Log), "change Hello wo | end Hello wo");
    EXPECT_FALSE(g_Keyboard.active) << "the keyboard is put away";
}

// The cancelled edit first took "abcdef", so going back to "abc" raises a second change before the
// single end event.
TEST_F(InputFieldTest, ACancelledKeyboardRestoresTheTextWithOneEndEdit)
{
    InputField* field = MakeField();
    field->set_text(Transil::String::New("abc"));
    m_Log.clear();
    Focus(field);
    KeyboardTypes("abcdef");
    field->LateUpdate();
    // A cancelled keyboard reports two things at once: it is no longer active and it was
    // cancelled. Both are set before the LateUpdate that reads them.
    g_Keyboard.active = false;
    g_Keyboard.canceled = true;
    field->LateUpdate();
    EXPECT_EQ(Text(field), "abc");
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(LogText(m_Log), "change abcdef | change abc | end abc");
}

TEST_F(InputFieldTest, ANewlineEndsAMultiLineSubmitEditAndValidationFiltersTheKeyboardsText)
{
    InputField* field = MakeField(200, 100);
    field->set_lineType(LineType::MultiLineSubmit);
    Focus(field);
    // The return ends the edit at "one" and "two" is dropped. The expected log holds just the end
    // event, with no change before it.
    KeyboardTypes("one\rtwo");
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Text(field), "one");
    EXPECT_EQ(LogText(m_Log), "end one");

    InputField* number = MakeField();
    number->set_contentType(ContentType::IntegerNumber);
    Focus(number);
    // Filtered character by character: the first minus is accepted, "a" is refused, the second
    // minus is refused because it is not first, and the digits pass, which leaves "-123".
    KeyboardTypes("-12a-3");
    number->LateUpdate();
    EXPECT_EQ(Text(number), "-123");
}

// Both 13 and 3 from the keyboard become newlines. Text that needs no conversion comes through
// unchanged, and an empty text clears the field.
TEST_F(InputFieldTest, TheKeyboardsReturnsBecomeNewlinesAndAPlainTextIsTakenAsTyped)
{
    InputField* field = MakeField(200, 100);
    field->set_lineType(LineType::MultiLineNewline);
    Focus(field);
    struct Case {
        const char* typed;
        const char* text;
    };
    // The hex escape ends at the "t" because that is no hex digit. A letter from a to f straight
    // after it would be read as part of the escape.
    const Case cases[] = {{"plain words", "plain words"}, {"one\rtwo\x03three", "one\ntwo\nthree"}, {"", ""}};
    for (const Case& c : cases) {
        KeyboardTypes(c.typed);
        field->LateUpdate();
        EXPECT_EQ(Text(field), c.text) << c.typed;
        EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), c.text) << "the label shows it";
        EXPECT_EQ(std::string(g_Keyboard.text.begin(), g_Keyboard.text.end()), c.text) << "given back when changed";
        // The byte length equals the caret position only because the cases are plain ASCII.
        EXPECT_EQ(field->m_CaretPosition, int32_t(std::string(c.text).size()));
    }
}

// The in-place field draws its caret through one object of its own beside the text, made once: no other object is
// left in the scene.
TEST_F(InputFieldKeysTest, TheCaretIsOneObjectBesideTheTextAndNoneIsLeftInTheScene)
{
    VexilEngine::Transform* parent = m_Field->m_TextComponent->get_transform()->get_parent();
    const int32_t children = parent->get_childCount();
    // Checked before drawing as well, so a hit at the end can only come from an object that
    // UpdateGeometry made.
    ASSERT_EQ(VexilEngine::GameObject::Find(Transil::String::New("New Game Object")), nullptr);
    // Called twice because the caret object is made on the first call and has to be reused by the
    // next, which leaves exactly one child more.
    m_Field->UpdateGeometry();
    m_Field->UpdateGeometry();
    EXPECT_EQ(parent->get_childCount(), children + 1);
    EXPECT_EQ(VexilEngine::GameObject::Find(Transil::String::New("New Game Object")), nullptr);
}

// Validate gets the text, the position and the typed character, and returns the character to
// insert or 0 to refuse it. Name may change the case: "j" at the start becomes "J", and "H" after
// "Jo" becomes "h", while "B" after "O'" stays a capital.
TEST_F(InputFieldKeysTest, ValidationByCharacterValidation)
{
    struct Case {
        Validation validation;
        const char* text;
        int32_t pos;
        char16_t typed;
        char16_t expected;
    };
    for (const Case& c : {
             Case{Validation::Integer, "", 0, u'-', u'-'},       Case{Validation::Integer, "12", 2, u'-', 0},
             Case{Validation::Integer, "-12", 0, u'5', 0},       Case{Validation::Integer, "12", 1, u'7', u'7'},
             Case{Validation::Integer, "12", 2, u'.', 0},        Case{Validation::Decimal, "1", 1, u'.', u'.'},
             Case{Validation::Decimal, "1.5", 3, u'.', 0},       Case{Validation::Decimal, "1.5", 3, u'x', 0},
             Case{Validation::Alphanumeric, "a", 1, u'Z', u'Z'}, Case{Validation::Alphanumeric, "a", 1, u'_', 0},
             Case{Validation::Name, "", 0, u'j', u'J'},          Case{Validation::Name, "John ", 5, u's', u'S'},
             Case{Validation::Name, "Jo", 2, u'H', u'h'},        Case{Validation::Name, "O'", 2, u'B', u'B'},
             Case{Validation::Name, "O'Br", 4, u'\'', 0},        Case{Validation::Name, "Ann", 3, u' ', u' '},
             Case{Validation::Name, "Ann ", 4, u' ', 0},         Case{Validation::Name, "Ann", 3, u'1', 0},
             Case{Validation::EmailAddress, "a", 1, u'@', u'@'}, Case{Validation::EmailAddress, "a@b", 3, u'@', 0},
             Case{Validation::EmailAddress, "a.", 2, u'.', 0},   Case{Validation::EmailAddress, "a", 1, u'.', u'.'},
             Case{Validation::EmailAddress, "a", 1, u'~', u'~'}, Case{Validation::EmailAddress, "a", 1, u' ', 0},
             Case{Validation::None, "a", 1, u'\x01', u'\x01'},
         }) {
        m_Field->set_characterValidation(c.validation);
        // Compared as numbers, so a failure shows the character codes and a refusal reads as 0.
        EXPECT_EQ(int(m_Field->Validate(Transil::String::New(c.text), c.pos, c.typed)), int(c.expected))
            << int(c.validation) << " '" << c.text << "' at " << c.pos << " + " << char(c.typed);
    }

    // Typed: nothing goes in front of a leading minus, a minus only first.
    m_Field->set_characterValidation(Validation::Integer);
    // Of "1-2" the minus is refused at position 1, leaving "12". After Home a minus goes in front
    // to give "-12", and a second Home puts the caret before it, where the "9" is refused.
    Start("", 0);
    Type("1-2");
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "12");
    Press(kHome);
    Type("-");
    Key(kHome);
    Type("9");
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "-12");
}

// With a limit of 5 the "f" is refused. Two shifted lefts select "de", and "x" is accepted
// although the text is full, because it replaces them: "abcx" with the caret at 4.
TEST_F(InputFieldKeysTest, TheLimitRefusesMoreAndATypedCharacterReplacesTheSelection)
{
    m_Field->set_characterLimit(5);
    Type("abcdef");
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "abcde");
    Press(kLeft, kShift);
    Press(kLeft, kShift);
    Type("x");
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "abcx");
    EXPECT_EQ(m_Field->get_caretPosition(), 4);
    EXPECT_FALSE(m_Field->get_hasSelection());
}

// Backspace at the start and Delete at the end have nothing to remove, so they must leave both the
// text and the log alone. The next Backspace, at position 2, removes "b" and logs "change a".
TEST_F(InputFieldKeysTest, DeletingAtTheEdgesRaisesNothingAndAPasteTurnsLineBreaksIntoBlanks)
{
    Start("ab", 0);
    Press(kBackspace);
    Press(kEnd);
    Press(kDelete);
    EXPECT_EQ(Text(m_Field), "ab");
    EXPECT_TRUE(m_Log.empty()) << LogText(m_Log);
    Press(kBackspace);
    EXPECT_EQ(LogText(m_Log), "change a");

    InputField::set_clipboard(Transil::String::New("x\ny\tz\x01w"));
    Start("", 0);
    // The event carries the letter along with ctrl, as a real key press would. KeyPressed returns
    // from the paste before it reads the character, so no extra "v" is typed.
    Press(118, kCtrl, u'v');
    EXPECT_EQ(Text(m_Field), "x yzw") << "the break a blank, the other control characters gone";
    m_Field->set_lineType(LineType::MultiLineNewline);
    Start("", 0);
    Press(118, kCtrl, u'v');
    EXPECT_EQ(Text(m_Field), "x yzw") << "also in a multi-line field";

    // Copy and cut go through the engine's buffer.
    Start("hello", 0);
    // Shift with End selects from 0 to 5, so the copy takes the whole word. Later Home drops the
    // selection and a shifted right selects only "h", which the cut moves to the clipboard.
    Press(kEnd, kShift);
    Press(99, kCtrl, u'c');
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "hello");
    Press(kHome);
    Press(kRight, kShift);
    Press(120, kCtrl, u'x');
    EXPECT_EQ(Text(m_Field), "ello");
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "h");
}

TEST_F(InputFieldKeysTest, WordAndLineMovesAndLettersWithoutCtrl)
{
    // "one two three": the separators at 3 and 7.
    Start("one two three", 10);
    // From 10, inside "three", the caret goes to that word's start at 8, then to 4, the start of
    // "two". Going right it takes the next word's start at 8, then the end at 13 because no word
    // follows.
    Press(kLeft, kCtrl);
    EXPECT_EQ(m_Field->get_caretPosition(), 8) << "mid-word: the word's start";
    Press(kLeft, kCtrl);
    EXPECT_EQ(m_Field->get_caretPosition(), 4) << "after a separator: the previous word's start";
    Press(kRight, kCtrl);
    EXPECT_EQ(m_Field->get_caretPosition(), 8);
    Press(kRight, kCtrl);
    EXPECT_EQ(m_Field->get_caretPosition(), 13);

    // In a single line Up means the start and Down the end. Without shift both ends of the
    // selection move; with shift only the selection end does, so from 0 a shifted Down selects 0
    // to 13.
    Start("one two three", 5);
    Press(kUp);
    EXPECT_EQ(m_Field->get_caretPosition(), 0);
    Press(kDown, kShift);
    EXPECT_EQ(m_Field->get_caretPosition(), 0);
    EXPECT_EQ(m_Field->get_caretSelectPos(), 13);
    Press(kDown);
    EXPECT_EQ(m_Field->get_caretPosition(), 13);
    Press(kUp, kShift);
    EXPECT_EQ(m_Field->get_caretSelectPos(), 0);
    EXPECT_EQ(m_Field->get_caretPosition(), 13);

    Start("", 0);
    // These letters share their key codes with the shortcuts for select all, copy, paste and cut.
    // Without the modifier each must be typed, and with it the same "a" key selects everything.
    for (auto [key, letter] : {std::pair{97, u'a'}, {99, u'c'}, {118, u'v'}, {120, u'x'}})
        Key(key, letter);
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "acvx");
    Press(97, kCtrl, u'a');
    EXPECT_EQ(Utf8(m_Field->GetSelectedString()), "acvx");
}

TEST_F(InputFieldKeysTest, EscapeRestoresTheTextAndReturnFinishesTheEditLeavingLaterKeysQueued)
{
    Start("abc", 3);
    // The edit begun in SetUp started on an empty field. Ending it and focusing again starts a new
    // one on "abc", which makes that the text Escape restores.
    m_Field->DeactivateInputField();
    Focus(m_Field);
    m_Log.clear();
    Type("de");
    Key(kEscape);
    // Queued behind Escape to show that the key loop stops there: this event is still in the queue
    // afterwards.
    Type("f");
    ApplyKeys(m_Field);
    EXPECT_EQ(Text(m_Field), "abc");
    EXPECT_EQ(LogText(m_Log), "change d | change de | change abc | end abc")
        << "selected all on focus: the first letter replaced it";
    EXPECT_FALSE(m_Field->get_isFocused());
    EXPECT_EQ(GetInputEventQueue()->Count(), 1) << "the key behind stays queued";

    Focus(m_Field);
    m_Log.clear();
    // Removes the "f" left over from the first half, which would otherwise be typed into the new
    // edit.
    GetInputEventQueue()->Clear();
    // Focusing selects the whole text, so End is needed to drop the selection. Without it the "!"
    // would replace "abc" instead of following it.
    Key(kEnd);
    Type("!");
    Key(kReturn);
    ApplyKeys(m_Field);
    EXPECT_EQ(LogText(m_Log), "change abc! | end abc!");
}

// Each round starts again with the selection from 1 to 5, then shortens the text to one character,
// so both positions have to come down to at most 1. The four steps then use those positions for
// deleting, a word move and a drag.
TEST_F(InputFieldKeysTest, AShortenedTextNeverLeavesACaretPastItsEnd)
{
    // The caret and the selection at the end of "Hello", then a script shortens the text.
    for (int32_t step = 0; step < 4; ++step) {
        Start("Hello", 5);
        m_Field->set_caretPosition(1);
        m_Field->set_caretSelectPos(5);
        m_Field->set_text(Transil::String::New("H"));
        EXPECT_LE(m_Field->m_CaretPosition, 1);
        EXPECT_LE(m_Field->m_CaretSelectPosition, 1);
        switch (step) {
        case 0:
            Press(kBackspace);
            EXPECT_EQ(Text(m_Field), "");
            break;
        case 1:
            // The caret sits at the end of "H", so there is nothing in front of it to delete.
            Press(kDelete);
            EXPECT_EQ(Text(m_Field), "H");
            break;
        case 2:
            Press(kRight, kCtrl);
            EXPECT_EQ(m_Field->get_caretPosition(), 1);
            break;
        case 3: {
            auto* data = Transil::New<VexilEngine::EventSystems::PointerEventData>();
            data->Ctor(m_System);
            // Far to the right of the field, so the drag asks for the last position, which may not
            // exceed the new length of 1.
            data->position = Vector2{1000, 115};
            m_Field->OnBeginDrag(data);
            m_Field->OnDrag(data);
            EXPECT_LE(m_Field->get_caretSelectPos(), 1);
            m_Field->OnEndDrag(data);
            break;
        }
        }
        // Rebuilding the label and the caret mesh also uses the positions, so each step ends with
        // a redraw.
        Canvas::SendWillRenderCanvases();
    }
}

// The placeholder has to come back when Backspace empties the field, not just vanish at the first
// letter. The password half checks that masking changes only the label: six asterisks are shown
// while the text stays "secret".
TEST_F(InputFieldKeysTest, ThePlaceholderShowsOnlyWhileEmptyAndAPasswordShowsAsterisks)
{
    InputField* field = MakeField(200, 30, true);
    Focus(field);
    EXPECT_TRUE(field->get_placeholder()->get_enabled());
    Key(0, u'a');
    ApplyKeys(field);
    EXPECT_FALSE(field->get_placeholder()->get_enabled());
    Key(kBackspace);
    ApplyKeys(field);
    EXPECT_TRUE(field->get_placeholder()->get_enabled());

    Focus(m_Field);
    m_Field->set_inputType(InputType::Password);
    Type("secret");
    ApplyKeys(m_Field);
    EXPECT_EQ(Label(m_Field), "******");
    EXPECT_EQ(Text(m_Field), "secret");
}

// A field 60 wide cannot show 26 letters, so the label holds just the part that ends at the caret.
// If 8 letters fitted, it would read "stuvwxyz". Home moves the window back to the first letter.
TEST_F(InputFieldKeysTest, TheWindowOfALongLineFollowsTheCaret)
{
    InputField* field = MakeField(60, 30);
    Focus(field);
    Type("abcdefghijklmnopqrstuvwxyz");
    ApplyKeys(field);
    const std::string shown = Label(field);
    ASSERT_LT(shown.size(), 26u) << "only what fits";
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown, std::string("abcdefghijklmnopqrstuvwxyz").substr(26 - shown.size())) << "the caret's end";
    Key(kHome);
    ApplyKeys(field);
    EXPECT_EQ(Label(field).substr(0, 3), "abc");
    EXPECT_EQ(field->DrawStart(), 0);
}

TEST_F(InputFieldKeysTest, TheCaretSitsAtTheEndOfEmptyShortAndTruncatedTexts)
{
    // The caret's mesh is built during this call, so it has to run before CaretVertices reads the
    // vertices.
    Canvas::SendWillRenderCanvases();
    Verts empty = CaretVertices(m_Field);
    ASSERT_EQ(empty.size(), 4u);
    EXPECT_NEAR(empty[0].position.x, -100.0f, 1.0f) << "the rect's left";

    Type("W");
    ApplyKeys(m_Field);
    Canvas::SendWillRenderCanvases();
    Verts one = CaretVertices(m_Field);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_GT(one[0].position.x, empty[0].position.x + 8.0f) << "after the W";

    // A text cut by the rectangle's height: the caret reads past the records the generator holds.
    InputField* tall = MakeField(40, 10);
    tall->set_lineType(LineType::MultiLineNewline);
    Focus(tall);
    Type("word word word word word");
    ApplyKeys(tall);
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(CaretVertices(tall).size(), 4u);
}

TEST_F(InputFieldKeysTest, TheCaretBlinksOnUnscaledTimeAndARateOfZeroHoldsIt)
{
    // With the time scale at 0 scaled time stands still, so a caret that blinks here can only be
    // following unscaled time.
    VexilEngine::Time::set_timeScale(0.0f);
    // Steps frames of 0.1 s and records one digit for each, 1 while the caret is visible, so the
    // whole rhythm is compared as one string.
    auto visibleFrames = [&](int frames) {
        std::string pattern;
        for (int i = 0; i < frames; ++i) {
            Frame(0.1);
            pattern += m_Field->m_CaretVisible ? '1' : '0';
        }
        return pattern;
    };
    m_Field->SetCaretVisible();
    // 1 / 1.7 = 0.588 s a phase: the first change in the sixth frame of 0.1 s, the next six frames later.
    EXPECT_EQ(visibleFrames(13), "1111100000011");
    m_Field->set_caretBlinkRate(0.0f);
    m_Field->SetCaretVisible();
    EXPECT_EQ(visibleFrames(8), "11111111");
    // The time scale is global and has to be put back for later tests. The checks above do not
    // return on failure, so this line is still reached.
    VexilEngine::Time::set_timeScale(1.0f);
}

// Holding the pointer outside the rectangle keeps scrolling without further drag events. The test
// measures the speed of that scroll and that it stops when the drag ends.
TEST_F(InputFieldKeysTest, DraggingLeftOfTheRectMovesTheSelectionACharacterEveryStep)
{
    InputField* field = MakeField(60, 30);
    Focus(field);
    Type("abcdefghijklmnopqrstuvwxyz");
    ApplyKeys(field);
    ASSERT_EQ(field->get_caretSelectPos(), 26);
    // Only the field's own coroutine steps the frames: no input module processes them.
    VexilEngine::EventSystems::EventSystem::s_Current = nullptr;
    auto* data = Transil::New<VexilEngine::EventSystems::PointerEventData>();
    data->Ctor(m_System);
    data->position = Vector2{50, 115};  // left of the field's x 100
    field->OnBeginDrag(data);
    field->OnDrag(data);
    const int32_t first = field->get_caretSelectPos();
    // Three to five characters in 0.2 s mean a step of about 0.04 to 0.067 s. One character per
    // frame would give 20, so the fine frames show that the scroll goes by elapsed time.
    Frames(20, 0.01);  // 0.2 s in steps finer than the scroll's
    const int32_t later = field->get_caretSelectPos();
    EXPECT_GE(first - later, 3);
    EXPECT_LE(first - later, 5);
    field->OnEndDrag(data);
    // Another 0.15 s would be enough for about three more steps if the scroll went on. One is
    // tolerated.
    Frames(3, 0.05);
    // The current event system is global, so it is restored before the test ends.
    VexilEngine::EventSystems::EventSystem::s_Current = m_System;
    EXPECT_GE(field->get_caretSelectPos(), later - 1) << "the scroll ends with the drag";
}

TEST_F(InputFieldKeysTest, ASelectionDrawsAQuadPerLineAndNothingForALineItEndsAt)
{
    InputField* field = MakeField(60, 200);
    field->set_lineType(LineType::MultiLineNewline);
    Focus(field);
    Type("aaa");
    // In a MultiLineNewline field Return does not finish the edit, and the character sent with it
    // is inserted as the line break.
    Key(kReturn, u'\n');
    Type("bbb");
    Key(kReturn, u'\n');
    Type("ccc");
    ApplyKeys(field);
    ASSERT_EQ(Text(field), "aaa\nbbb\nccc");
    // The lines start at 0, 4 and 8. The selection from 1 to 10 touches all three, so it needs
    // three quads of four vertices, 12 in all.
    field->set_caretPosition(1);
    field->set_caretSelectPos(10);
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(CaretVertices(field).size(), 12u) << "three lines";

    // Position 8 is where "ccc" starts, so the selection covers the first two lines and their
    // breaks but no character of the third: two quads, 8 vertices.
    field->set_caretPosition(0);
    field->set_caretSelectPos(8);  // the start of the third line
    field->UpdateGeometry();
    EXPECT_EQ(CaretVertices(field).size(), 8u) << "only the lines before";
}

TEST_F(InputFieldKeysTest, AFocusedFieldsUnchangedFrameAllocatesNothing)
{
    // A frame as the player runs it: the keys, the late update, the registry's rebuild (label and caret mesh).
    auto frame = [&] {
        ApplyKeys(m_Field);
        m_Field->LateUpdate();
        m_Field->UpdateGeometry();
        Canvas::SendWillRenderCanvases();
    };
    // A blinking caret would change its mesh in the middle of the measurement, so it is held
    // steady.
    m_Field->set_caretBlinkRate(0.0f);
    Type("steady");
    // Starting at 6 gives a plain caret at the end of "steady", and starting at 2 selects the last
    // four letters, so both kinds of mesh are measured.
    for (const int32_t selectFrom : {6, 2}) {
        m_Field->set_caretPosition(selectFrom);
        m_Field->set_caretSelectPos(6);
        // The first frames after a change may still allocate while they rebuild. Counting starts
        // only after three of them.
        for (int i = 0; i < 3; ++i)
            frame();
        ASSERT_EQ(CaretVertices(m_Field).size(), 4u) << "a caret or a one-line selection";
        const uint64_t before = Transil::Heap::TotalBytesAllocated();
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(Transil::Heap::TotalBytesAllocated() - before, 0u) << "selection from " << selectFrom;
    }
}

// While the keyboard shows its own input line, UpdateGeometry makes no caret renderer at all.
// Hiding that line on the focused field makes the next call create one with a single quad.
TEST_F(InputFieldTest, WithTheKeyboardsOwnInputLineShownNoCaretIsDrawn)
{
    InputField* field = MakeField();
    field->set_shouldHideMobileInput(false);
    Focus(field);
    field->UpdateGeometry();
    EXPECT_EQ(field->CaretRenderer(), nullptr);
    field->set_shouldHideMobileInput(true);
    field->UpdateGeometry();
    ASSERT_NE(field->CaretRenderer(), nullptr);
    EXPECT_EQ(CaretVertices(field).size(), 4u);
}

}  // namespace
}  // namespace InputFieldTest
