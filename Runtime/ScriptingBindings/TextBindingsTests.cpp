// The text members as scripts call them: a GUI text's material, instantiated for the element once; a font's
// members and its rebuilt event and callback, raised by the engine; the null receivers.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class TextBindings : public LifecycleTest::ScriptBehaviourTest {
protected:
    void RegisterClasses() override
    {
        RegisterRuntimeClassLifecycles();
        RegisterTextClassLifecycles();
    }
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
    // A dynamic DejaVu Sans font at size 16 over a 256 x 256 atlas, loaded.
    TextRenderingPrivate::Font* MakeDejaVuFont()
    {
        auto* font = Make<TextRenderingPrivate::Font>();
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

}  // namespace
