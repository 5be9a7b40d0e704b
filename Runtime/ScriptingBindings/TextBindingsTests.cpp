// The text members as scripts call them: a GUI text's material, instantiated for the element once; a font's
// members and its rebuilt event and callback, raised by the engine; the text generator's cached population, its
// counts and list copies and its settings checks; the null receivers.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GUISkinClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/TextAPI.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class TextBindings : public BindingsTest {
protected:
    void RegisterClasses() override
    {
        RegisterRuntimeClassLifecycles();
        RegisterTextClassLifecycles();
    }
    void SetUp() override { BindingsTest::SetUp(); }
    // A dynamic DejaVu Sans font at size 16 over a 256 x 256 atlas, loaded.
    TextRenderingPrivate::Font* MakeDejaVuFont()
    {
        auto* font = Make<TextRenderingPrivate::Font>();
        font->Reset();
        font->m_ConvertCase = TextRenderingPrivate::Font::kDynamicFont;
        font->m_FontSize = 16;
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        font->m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        font->m_FontNames = {"Arial"};
        auto* atlas = Make<Texture2D>();
        atlas->InitTexture(256, 256, kTexFormatAlpha8, 0);
        font->m_Texture = atlas;
        font->AwakeFromLoad(0);
        return font;
    }
};

int s_TextBindingsRebuilt = 0;
int s_TextBindingsOwnCallback = 0;
VexilEngine::Font* s_TextBindingsRebuiltFont = nullptr;

TEST_F(TextBindings, GUITextMaterialIsTheElementsOwnInstanceOfItsMaterial)
{
    Vexil::GameObject& gameObject = MakeObject("Label");
    auto* native = Make<TextRenderingPrivate::GUIText>();
    gameObject.AddComponentInternal(native);
    auto* shared = Make<Vexil::Material>();
    shared->SetName("Label Material");
    native->m_Material = shared;
    auto* text = static_cast<VexilEngine::GUIText*>(GetOrCreateScriptingObject(native));

    VexilEngine::Material* first = text->get_material();
    ASSERT_NE(first, nullptr);
    Vexil::Material* instance = native->m_Material;
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared) << "an instance of the element's own";
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(GetOrCreateScriptingObject(instance)));
    EXPECT_STREQ(instance->GetName(), "Label Material (Instance)");
    EXPECT_EQ(text->get_material(), first) << "instantiated once";

    DestroyObjectImmediate(native);
    EXPECT_EQ(RaisedText([&] { text->get_material(); }).rfind("System.NullReferenceException", 0), 0u);
    DeleteObject(instance);
    DeleteObject(shared);
}

TEST_F(TextBindings, FontMembersAndTheRebuiltEventAndCallback)
{
    TextRenderingPrivate::Font* native = MakeDejaVuFont();
    auto* font = static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(native));
    EXPECT_TRUE(font->get_dynamic());
    EXPECT_EQ(font->get_fontSize(), 16);
    EXPECT_TRUE(font->HasCharacter(u'A'));
    EXPECT_FALSE(font->HasCharacter(u'\t')) << "a dynamic font has every character from the space on";
    EXPECT_EQ(font->get_material(), nullptr);
    auto* material = Make<Vexil::Material>();
    native->m_DefaultMaterial = material;
    EXPECT_EQ(static_cast<void*>(font->get_material()), static_cast<void*>(GetOrCreateScriptingObject(material)));

    // A rebuild the engine announces reaches the static event with the font, then the font's own callback.
    s_TextBindingsRebuilt = s_TextBindingsOwnCallback = 0;
    s_TextBindingsRebuiltFont = nullptr;
    auto* handler = Transil::NewDelegateFromLambda<Transil::Action<VexilEngine::Font*>>([](VexilEngine::Font* f) {
        ++s_TextBindingsRebuilt;
        s_TextBindingsRebuiltFont = f;
    });
    VexilEngine::Font::add_textureRebuilt(handler);
    font->m_FontTextureRebuildCallback =
        Transil::NewDelegateFromLambda<VexilEngine::FontTextureRebuildCallback>([] { ++s_TextBindingsOwnCallback; });
    native->AwakeFromLoad(1);  // a load that rebuilds the atlas announces it
    EXPECT_EQ(s_TextBindingsRebuilt, 1);
    EXPECT_EQ(s_TextBindingsRebuiltFont, font);
    EXPECT_EQ(s_TextBindingsOwnCallback, 1);

    // A null font: the event runs, then the null reference is raised.
    EXPECT_EQ(RaisedText([] {
                  VexilEngine::Font::InvokeTextureRebuilt_Internal(nullptr);
              }).rfind("System.NullReferenceException", 0),
              0u);
    EXPECT_EQ(s_TextBindingsRebuilt, 2);
    VexilEngine::Font::remove_textureRebuilt(handler);
    native->AwakeFromLoad(1);  // a load that rebuilds the atlas announces it
    EXPECT_EQ(s_TextBindingsRebuilt, 2);
    EXPECT_EQ(s_TextBindingsOwnCallback, 2);

    DestroyObjectImmediate(native);
    EXPECT_EQ(RaisedText([&] { font->get_fontSize(); }).rfind("System.NullReferenceException", 0), 0u);
}

VexilEngine::TextGenerationSettings TextBindingsSettings(VexilEngine::Font* font)
{
    VexilEngine::TextGenerationSettings settings{};
    settings.font = font;
    settings.color = VexilEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    settings.lineSpacing = 1.0f;
    settings.richText = true;
    settings.resizeTextMinSize = 10;
    settings.resizeTextMaxSize = 40;
    settings.horizontalOverflow = VexilEngine::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VexilEngine::VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    settings.generationExtents = VexilEngine::Vector2{200.0f, 50.0f};
    settings.pivot = VexilEngine::Vector2{0.5f, 0.5f};
    return settings;
}

TEST_F(TextBindings, TextGeneratorPopulatesOnceCountsAndCopiesIntoLists)
{
    auto* font = static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(MakeDejaVuFont()));
    auto* generator = Transil::New<VexilEngine::TextGenerator>();
    ASSERT_NE(generator->m_Ptr, nullptr);
    EXPECT_EQ(generator->get_vertexCount(), 0) << "not populated yet";
    auto* early = Transil::New<Transil::List<VexilEngine::UICharInfo>>();
    generator->GetCharacters(early);
    EXPECT_EQ(early->Count(), 0);

    Transil::String* abc = Transil::String::New("abc");
    VexilEngine::TextGenerationSettings settings = TextBindingsSettings(font);
    ASSERT_TRUE(generator->Populate(abc, settings));
    EXPECT_EQ(generator->get_vertexCount(), 16) << "three characters and the end of the text";
    EXPECT_EQ(generator->get_characterCount(), 4);
    EXPECT_EQ(generator->get_lineCount(), 1);
    EXPECT_EQ(generator->get_characterCountVisible(), 3);
    EXPECT_GT(generator->get_rectExtents().m_Width, 20.0f) << "overflow with bounds: the text's width";
    ASSERT_EQ(generator->get_verts()->Count(), 16);
    EXPECT_EQ(generator->get_verts()->get_Item(0).color.r, 255);

    // A list with room keeps its array; a short one gets one of exactly the count; null raises.
    auto* roomy = Transil::New<Transil::List<VexilEngine::UIVertex>>();
    roomy->m_Items = Transil::Array<VexilEngine::UIVertex>::New(100);
    Transil::Array<VexilEngine::UIVertex>* kept = roomy->m_Items;
    const int32_t version = roomy->m_Version;
    generator->GetVertices(roomy);
    EXPECT_EQ(roomy->m_Items, kept);
    EXPECT_EQ(roomy->Count(), 16);
    EXPECT_EQ(roomy->m_Version, version + 1);
    EXPECT_EQ(generator->GetVerticesArray()->Length(), 16);
    EXPECT_EQ(generator->GetCharactersArray()->Length(), 4);
    EXPECT_EQ(generator->GetLinesArray()->Length(), 1);
    auto* lines = Transil::New<Transil::List<VexilEngine::UILineInfo>>();
    generator->GetLines(lines);
    EXPECT_EQ(lines->m_Items->Length(), 1);
    EXPECT_EQ(RaisedText([&] { generator->GetVertices(nullptr); }),
              "System.ArgumentException: The results list cannot be null");

    // Only generateOutOfBounds, or a colour within one 8-bit step, changed: the cached result stands (the lists
    // stay cached); a size change generates again.
    settings.generateOutOfBounds = true;
    settings.color.g = 0.5f;  // 127.5: byte 127
    ASSERT_TRUE(generator->PopulateAlways(abc, settings));
    generator->get_verts();
    settings.color.g = 0.5f + 0.3f / 255.0f;  // 127.8: the same byte
    EXPECT_TRUE(generator->Populate(abc, settings));
    EXPECT_TRUE(generator->m_CachedVerts);
    settings.fontSize = 20;
    EXPECT_TRUE(generator->Populate(abc, settings));
    EXPECT_FALSE(generator->m_CachedVerts);

    generator->Dispose();
    EXPECT_EQ(generator->m_Ptr, nullptr);
    EXPECT_EQ(RaisedText([&] { generator->get_vertexCount(); }), "System.NullReferenceException: GetRef");
    generator->Dispose();  // a second call does nothing
}

TEST_F(TextBindings, TextGeneratorRefusesOverridesWithoutADynamicFont)
{
    auto* generator = Transil::New<VexilEngine::TextGenerator>();
    VexilEngine::TextGenerationSettings settings = TextBindingsSettings(nullptr);
    settings.fontSize = 20;
    settings.resizeTextForBestFit = true;
    ObjectTest::LogCapture log;
    EXPECT_FALSE(generator->Populate(Transil::String::New("abc"), settings)) << "no font: nothing populated";
    const std::string text = log.Stop();
    EXPECT_NE(text.find("Font size and style overrides are only supported for dynamic fonts."), std::string::npos)
        << text;
    EXPECT_NE(text.find("BestFit is only suppoerted for dynamic fonts."), std::string::npos) << text;
    EXPECT_EQ(generator->get_vertexCount(), 0);
    EXPECT_EQ(generator->GetVerticesArray()->Length(), 0);
    generator->Dispose();
}

// A skin's font becomes the default GUI font when the skin is made current, and at once when it is assigned on
// the current skin; assigned on another skin it changes nothing.
TEST_F(TextBindings, ASkinsFontIsTheDefaultGUIFontOnlyWhileTheSkinIsCurrent)
{
    TextRenderingPrivate::Font* firstNative = MakeDejaVuFont();
    TextRenderingPrivate::Font* secondNative = MakeDejaVuFont();
    auto* first = static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(firstNative));
    auto* second = static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(secondNative));
    const ::GUIStyle plain;
    VexilEngine::GUISkin* current = VexilEngine::ScriptableObject::CreateInstance<VexilEngine::GUISkin>();
    VexilEngine::GUISkin* other = VexilEngine::ScriptableObject::CreateInstance<VexilEngine::GUISkin>();
    current->set_font(first);
    current->MakeCurrent();
    EXPECT_EQ(GetGUIStyleFont(plain), firstNative);
    other->set_font(second);
    EXPECT_EQ(GetGUIStyleFont(plain), firstNative);
    current->set_font(second);
    EXPECT_EQ(GetGUIStyleFont(plain), secondNative);
    ResetGUIStyleFonts();
    VexilEngine::GUISkin::current = nullptr;
}

// A style's line height is its font's line spacing rounded to the nearest pixel, halves away from zero.
TEST_F(TextBindings, AStylesLineHeightIsItsFontsSpacingRounded)
{
    auto* font = Make<TextRenderingPrivate::Font>();
    font->Reset();
    VexilEngine::GUIStyle* style = Transil::New<VexilEngine::GUIStyle>();
    style->Native().m_Font = font->GetInstanceID();
    font->m_LineSpacing = 12.5f;
    EXPECT_EQ(style->get_lineHeight(), 13.0f);
    font->m_LineSpacing = 12.49f;
    EXPECT_EQ(style->get_lineHeight(), 12.0f);
}

// The editor scrolls only as far as keeps its cursor inside the field, and back to zero when the content fits.
TEST_F(TextBindings, TheTextEditorScrollsToKeepItsCursorInsideTheField)
{
    TextRenderingPrivate::Font* font = MakeDejaVuFont();
    VexilEngine::GUIStyle* style = Transil::New<VexilEngine::GUIStyle>();
    style->Native().m_Font = font->GetInstanceID();
    auto* editor = Transil::New<VexilEngine::TextEditor>();
    editor->style = style;
    editor->position.Set(0, 0, 40, 100);
    editor->content->set_text(Transil::String::New("abcdefghijklmnopqrstuvwxyz"));

    // Single line, cursor at the end: the text's right end is the field's.
    editor->pos = editor->selectPos = 26;
    editor->UpdateScrollOffset();
    const float endX = editor->graphicalCursorPos.x;
    EXPECT_GT(endX, 40.0f);
    EXPECT_FLOAT_EQ(editor->scrollOffset.x, endX - 40.0f);
    EXPECT_EQ(editor->scrollOffset.y, 0.0f);
    // Back to the start: scrolled back to its left edge.
    editor->pos = editor->selectPos = 0;
    editor->UpdateScrollOffset();
    EXPECT_EQ(editor->scrollOffset.x, 0.0f);
    // A text that fits never scrolls, wherever the cursor is.
    editor->content->set_text(Transil::String::New("ab"));
    editor->scrollOffset.x = 7;
    editor->pos = editor->selectPos = 2;
    editor->UpdateScrollOffset();
    EXPECT_EQ(editor->scrollOffset.x, 0.0f);

    // Many lines in a field two lines high: the cursor's line ends at the field's bottom edge.
    const float line = style->get_lineHeight();
    ASSERT_GT(line, 0.0f);
    editor->multiline = true;
    editor->position.Set(0, 0, 200, 2 * line);
    editor->content->set_text(Transil::String::New("1\n2\n3\n4\n5\n6"));
    editor->pos = editor->selectPos = 4;  // the start of the third line
    editor->UpdateScrollOffset();
    const float thirdY = editor->graphicalCursorPos.y;
    EXPECT_GT(thirdY, line);
    EXPECT_FLOAT_EQ(editor->scrollOffset.y, thirdY - 2 * line + line);
    EXPECT_LE(editor->scrollOffset.y, thirdY);
    // Up to the first line: scrolled back to the top.
    editor->pos = editor->selectPos = 0;
    editor->UpdateScrollOffset();
    EXPECT_EQ(editor->scrollOffset.y, 0.0f);
    // Fewer lines than the field holds: no vertical scroll.
    editor->content->set_text(Transil::String::New("1"));
    editor->scrollOffset.y = 5;
    editor->pos = editor->selectPos = 1;
    editor->UpdateScrollOffset();
    EXPECT_EQ(editor->scrollOffset.y, 0.0f);
}

}  // namespace
