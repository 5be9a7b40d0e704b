// The text field: the length limit, password masks, characters and backspaces of one frame, the display trimmed
// to the field's width, and the focus kept by a tap on the field (also in multi-touch mode) and lost to a tap
// anywhere else.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/UITextInput.h"

namespace UITextInputTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// A glyph with a quad 0.1 wide and 0.2 high; the advance is separate, as it is what moves the next
// character on.
sk2dFontChar* TextInputTestGlyph(float advance)
{
    auto* glyph = Transil::New<sk2dFontChar>();
    glyph->p0 = Vector3{0, 0, 0};
    glyph->p1 = Vector3{0.1f, 0.2f, 0};
    glyph->advance = advance;
    glyph->gradientUv = ArrayOf<Vector2>({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    return glyph;
}

class UITextInputTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Manager = MakeManager();
        MakeUICamera("UICamera");
        // 128 glyphs 0.1 wide with an advance of 0.1.
        m_Font = MakeObject("Font")->AddComponent<sk2dFontData>();
        m_Font->version = sk2dFontData::CURRENT_VERSION;
        m_Font->lineHeight = 0.2f;
        m_Font->texelSize = Vector2{1, 1};
        auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
        material->CtorShader(nullptr);
        m_Font->material = material;
        // The array is indexed by character code, and 128 entries cover ASCII, including the space
        // that SetCursorPosition looks up at 32.
        m_Font->chars = Transil::Array<sk2dFontChar*>::New(128);
        for (int32_t c = 0; c < 128; ++c)
            (*m_Font->chars)[c] = TextInputTestGlyph(0.1f);
    }
    sk2dTextMesh* MakeLabel(const char* name, Transform* parent)
    {
        GameObject* go = MakeObject(name, true);
        go->get_transform()->set_parent(parent);
        auto* mesh = go->AddComponent<sk2dTextMesh>();
        mesh->set_font(m_Font);
        // Room for more than the 30 characters a field keeps by default.
        mesh->set_maxChars(64);
        return mesh;
    }
    sk2dUITextInput* MakeField(float fieldLength = 10.0f)
    {
        GameObject* go = MakeObject("Field");
        // Inactive until everything is assigned, because Awake already needs the cursor and the
        // input label. The default width of 10 is far more than 30 glyphs of 0.1 take, so only
        // tests that pass a smaller width see trimming.
        go->SetActive(false);
        auto* field = go->AddComponent<sk2dUITextInput>();
        field->selectionBtn = MakeItem("FieldButton", 0, 0, 4, 1, 0.0f, go->get_transform());
        field->inputLabel = MakeLabel("Label", go->get_transform());
        field->emptyDisplayLabel = MakeLabel("Placeholder", go->get_transform());
        field->emptyDisplayText = Transil::String::New("Name");
        field->cursor = MakeObject("Cursor");
        field->cursor->get_transform()->set_parent(go->get_transform());
        field->fieldLength = fieldLength;
        go->SetActive(true);
        // Lets the field start, which attaches the handler that takes the focus away on a press
        // elsewhere.
        UIFrame();
        return field;
    }
    // The stored text, not the drawn one; tests of masking and trimming read the label instead.
    static std::string Text(sk2dUITextInput* field) { return Transil::String::ToUtf8(field->get_Text()); }
    // Press and release fall in separate frames, so the manager sees both and can make a click of
    // them.
    void Tap(float x, float y)
    {
        Down(0, x, y);
        UIFrame();
        Up(0);
        UIFrame();
    }

    sk2dUIManager* m_Manager = nullptr;
    sk2dFontData* m_Font = nullptr;
};

TEST_F(UITextInputTest, TheTextKeepsItsFirstThirtyCharactersAndPasswordsMaskWithTheFirstCharacter)
{
    sk2dUITextInput* field = MakeField();
    field->set_Text(Transil::String::New("0123456789012345678901234567890123456789"));
    EXPECT_EQ(Text(field), "012345678901234567890123456789");

    field->isPasswordField = true;
    // An empty mask string falls back to an asterisk, and of a longer one only the first character
    // is used.
    field->passwordChar = Transil::String::New("");
    field->set_Text(Transil::String::New("abc"));
    EXPECT_EQ(Transil::String::ToUtf8(field->inputLabel->get_text()), "***");
    field->passwordChar = Transil::String::New("#!");
    // The text has to differ from "abc": set_Text ignores an equal one, and the label would keep
    // its old mask.
    field->set_Text(Transil::String::New("abcd"));
    EXPECT_EQ(Transil::String::ToUtf8(field->inputLabel->get_text()), "####");
    EXPECT_EQ(Text(field), "abcd");
}

TEST_F(UITextInputTest, ALongTextShowsItsEndInANarrowField)
{
    sk2dUITextInput* field = MakeField(0.5f);
    field->set_Text(Transil::String::New("abcdefghij"));
    EXPECT_EQ(Text(field), "abcdefghij");
    // Ten glyphs are 1.0 wide. Letters fall off the front until five are left, which fill the 0.5
    // exactly.
    EXPECT_EQ(Transil::String::ToUtf8(field->inputLabel->get_text()), "fghij");
}

TEST_F(UITextInputTest, ATapFocusesTypingEditsAndATapElsewhereUnfocuses)
{
    sk2dUITextInput* field = MakeField();
    int changes = 0;
    field->OnTextChange +=
        Transil::NewDelegateFromLambda<Transil::Action<sk2dUITextInput*>>([&changes](sk2dUITextInput*) { ++changes; });
    EXPECT_TRUE(field->emptyDisplayLabel->get_gameObject()->get_activeSelf());
    Tap(500, 500);
    ASSERT_TRUE(field->get_IsFocus());
    EXPECT_TRUE(field->cursor->get_activeSelf());
    EXPECT_FALSE(field->emptyDisplayLabel->get_gameObject()->get_activeSelf());
    Type("a");
    UIFrame();
    EXPECT_EQ(Text(field), "a");
    Type("xy\b\n");
    UIFrame();
    EXPECT_EQ(Text(field), "ax");
    // One event per frame with an edit, however many characters it brought: "a" is the first, and
    // the x, y and backspace together are the second.
    EXPECT_EQ(changes, 2);
    Tap(500, 500);  // the field itself keeps the focus
    EXPECT_TRUE(field->get_IsFocus());
    // 400 pixels from the field's centre are 4 units, while the button reaches only 2 sideways and
    // 0.5 up.
    Tap(900, 900);  // empty space takes it
    EXPECT_FALSE(field->get_IsFocus());
    EXPECT_FALSE(field->cursor->get_activeSelf());
    Type("z");
    UIFrame();
    // Losing the focus detached the input handler, so the typed z reaches nobody.
    EXPECT_EQ(Text(field), "ax");
}

TEST_F(UITextInputTest, InMultiTouchModeATapOnTheFieldKeepsItsFocus)
{
    m_Manager->set_UseMultiTouch(true);
    sk2dUITextInput* field = MakeField();
    Tap(500, 500);
    ASSERT_TRUE(field->get_IsFocus());
    // The second tap is the point of the test: AnyPress must find the field's own button as the
    // pressed item in this mode too.
    Tap(500, 500);
    EXPECT_TRUE(field->get_IsFocus());
    Tap(900, 900);
    EXPECT_FALSE(field->get_IsFocus());
}

TEST_F(UITextInputTest, ClearingTheTextWhileFocusedKeepsThePlaceholderHiddenUntilUnfocused)
{
    sk2dUITextInput* field = MakeField();
    field->SetFocus();
    field->set_Text(Transil::String::New("abc"));
    field->set_Text(Transil::String::New(""));
    // The text is empty again, but the field still listens for typing, which keeps the placeholder
    // away until InputDeselected shows it.
    EXPECT_FALSE(field->emptyDisplayLabel->get_gameObject()->get_activeSelf());
    field->SetFocusTo(false);
    EXPECT_TRUE(field->emptyDisplayLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Transil::String::ToUtf8(field->emptyDisplayLabel->get_text()), "Name");
}

}  // namespace

}  // namespace UITextInputTestsFile
