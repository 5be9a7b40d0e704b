/*
 * Builds the fonts and labels the text tests work with, and keeps the static state of the text
 * code from leaking between tests. Both font makers create a native font, fill in its fields, wake
 * it and hand back its scripting wrapper. MakeText goes through the public setters, so a label
 * made here has taken the same path as one set up by a script.
 */
#include "Packages/UI/Text/TestSupport/UITextTestSupport.h"

#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TestSupport/TextTestModule.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <fstream>
#include <iterator>

namespace UITextTest {
using VexilEngine::Font;
using VexilEngine::GameObject;
namespace UI = VexilEngine::UI;

// The tracker's map and the rebuild event's delegate are dropped together: a subscription left
// from one test would otherwise still run in the next.
void ForgetTextStatics()
{
    UI::FontUpdateTracker::ResetForTests();
    UI::Text::ResetForTests();
    VexilEngine::Font::textureRebuilt.m_Delegate = nullptr;
}

void UITextTest::SetUp()
{
    ForgetTextStatics();
    UIGraphicsTest::SetUp();
}

// The statics go after the base teardown, so entries that are still touched while it runs are
// dropped as well.
void UITextTest::TearDown()
{
    UIGraphicsTest::TearDown();
    ForgetTextStatics();
}

void UITextTest::AddModules(EngineTestScope::Modules& modules) const
{
    UIGraphicsTest::AddModules(modules);
    modules.push_back(Module::Text);
}

// The cast is unchecked, and the font must not be null.
TextRenderingPrivate::Font* UITextTest::NativeOf(Font* font)
{
    return reinterpret_cast<TextRenderingPrivate::Font*>(font->GetCachedPtr());
}

Font* UITextTest::MakeDynamicFont()
{
    using NativeFont = TextRenderingPrivate::Font;
    auto* font = static_cast<NativeFont*>(
        CreateObjectFromClassID(NativeFont::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = NativeFont::kDynamicFont;
    font->m_FontSize = 16;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    font->m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A missing font file fails the test here instead of showing up later as text without glyphs.
    EXPECT_FALSE(font->m_FontData.empty());
    font->m_FontNames = {"Arial"};
    auto* atlas = static_cast<::Texture2D*>(
        CreateObjectFromClassID(::Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    atlas->Reset();
    atlas->InitTexture(256, 256, kTexFormatAlpha8, 0);
    font->m_Texture = atlas;
    // Waking comes last, once the mode, size, font bytes and atlas are in place.
    font->AwakeFromLoad(0);
    return static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(font));
}

Font* UITextTest::MakeBitmapFont(int32_t size)
{
    using NativeFont = TextRenderingPrivate::Font;
    auto* font = static_cast<NativeFont*>(
        CreateObjectFromClassID(NativeFont::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = 0;
    font->m_FontSize = size;
    font->m_AsciiStartOffset = 32;
    for (char c = 'A'; c <= 'Z'; ++c) {
        TextRenderingPrivate::CharacterInfo info;
        // Indices count from the start offset of 32: 'A' is 65, so its index is 33.
        info.index = c - 32;
        info.width = float(size) * 0.5f;
        // The height is negative, so the quad runs down from 0: size 32 gives 16 wide and 24 down.
        info.vert = Rectf(0, 0, float(size) * 0.5f, -float(size) * 0.75f);
        font->m_CharacterRects.push_back(info);
    }
    font->AwakeFromLoad(0);
    return static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(font));
}

UI::Text* UITextTest::MakeText(GameObject* parent, float x, float y, float w, float h, Font* font, const char* text,
                               int32_t size)
{
    auto* label = MakeGraphic<UI::Text>("Text", parent, x, y, w, h);
    // A null font equals the one a new text starts with, so the setter returns early and the label
    // stays untracked.
    label->set_font(font);
    label->set_fontSize(size);
    label->set_text(Transil::String::New(text));
    return label;
}

void UITextTest::AnnounceRebuild(Font* font) { VexilEngine::Font::InvokeTextureRebuilt_Internal(font); }

}  // namespace UITextTest
