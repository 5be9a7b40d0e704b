/*
 * Tests where a text element lands on screen and which font and material it uses. Each test puts a
 * real element on a game object, gives it the fixture's dynamic font and calls the element
 * directly. Expected sizes are read from the text mesh cache rather than written down, so they
 * hold whatever the font's metrics are.
 */
#include "Runtime/Text/GUIText.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TestSupport/TextTestSupport.h"
#include "Runtime/Text/TextMeshCache.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace GUITextTestsFile {

using namespace TextRenderingPrivate;

namespace {

class GUITextTest : public TextFontTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the font is made.
        TextFontTest::SetUp();
        m_Font = MakeDynamicFont(16);
    }
    // The element belongs to the new game object, so the reference is good only while that object
    // lives. The fixture's font is assigned, but no material, which leaves the choice of material
    // to the fallbacks.
    GUIText& MakeText(const char* text, Vector3f position)
    {
        Vexil::GameObject& object = CreateGameObjectWithComponents("Label", "Transform", "GUIText", nullptr);
        static_cast<Transform*>(object.FindComponentByClassID(4))->SetPosition(position);
        GUIText& element = *static_cast<GUIText*>(object.FindComponentByClassID(GUIText::GetClassIDStatic()));
        element.m_Text = text;
        element.m_Font = m_Font;
        return element;
    }
    Vexil::Material* MakeMaterial()
    {
        auto* material = static_cast<Vexil::Material*>(
            CreateObjectFromClassID(Vexil::Material::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault));
        material->Reset();
        return material;
    }
    Font* m_Font = nullptr;
};

TEST_F(GUITextTest, ScreenRectsFollowTheAnchorInRoundedPixelsOrScaledUnits)
{
    const Rectf screen(0.0f, 0.0f, 1024.0f, 768.0f);
    // Without this, and with no built-in font set, GetFontAndMaterial would fail and each
    // rectangle would be zeros.
    m_Font->m_DefaultMaterial = MakeMaterial();
    GUIText& text = MakeText("Hello", Vector3f(0.5f, 0.5f, 0.0f));
    // A fraction that rounding must drop: 0.5 * 1024 + 0.4 = 512.4, which becomes 512.
    text.m_PixelOffset = Vector2f(0.4f, 0.0f);
    // The arguments have to match what GetCacheEntry passes for this element, since the widths
    // compared below come from this entry.
    TextMeshCacheEntry* entry =
        TextMeshCache::Get(u"Hello", m_Font, 0, 0, true, true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 0);
    ASSERT_NE(entry, nullptr);
    const float w = entry->textRect.width, h = entry->textRect.height;
    // Keeps the cases apart: the anchors must move the text by clearly more than the one pixel of
    // tolerance used below.
    ASSERT_GT(w, 20.0f);
    ASSERT_GT(h, 10.0f);

    struct Case {
        int16_t anchor;
        int16_t alignment;
        float x, y;  // expected bottom-left corner
    } const kCases[] = {
        {0, 0, 512.0f, 384.0f - h},  // upper left: the text hangs below and right of the position
        {8, 0, 512.0f - w, 384.0f},  // lower right: its bottom-right corner is the position
        {4, 0, 512.0f - std::floor(w * 0.5f + 0.5f), 384.0f - std::floor(h * 0.5f + 0.5f)},
        {0, 1, 512.0f, 384.0f - h},  // centre alignment keeps an upper-left text's left edge
    };
    // For a width of 41, the middle anchor puts the left edge at 512 - 21 = 491.
    for (const Case& c : kCases) {
        text.m_Anchor = c.anchor;
        text.m_Alignment = c.alignment;
        const Rectf r = text.GetScreenRect(screen);
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " alignment " << c.alignment);
        EXPECT_NEAR(r.x, c.x, 1.0f);
        EXPECT_NEAR(r.y, c.y, 1.0f);
        // Only the corner moves with the anchor. The size is the entry's own and is compared
        // without the pixel of slack.
        EXPECT_FLOAT_EQ(r.width, w);
        EXPECT_FLOAT_EQ(r.height, h);
    }
    // Not pixel correct: viewport units scaled by the transform and the font's pixel scale (0.05 a font pixel).
    text.m_Anchor = 0;
    // Undoes the centre alignment left by the last case, so that the entry fetched below has the
    // element's settings.
    text.m_Alignment = 0;
    text.m_PixelCorrect = false;
    // Pixel correctness is one of the cache's arguments, so the entry is fetched again with it
    // off.
    entry = TextMeshCache::Get(u"Hello", m_Font, 0, 0, true, false, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f,
                               1.0f, 0);
    // The transform's scale is not set here, so the formula counts on it being 1.
    const float m = 0.05f * m_Font->m_PixelScale;
    const Rectf scaled = text.GetScreenRect(screen);
    EXPECT_NEAR(scaled.width, entry->textRect.width * m * 1024.0f, 0.01f);
    EXPECT_NEAR(scaled.height, entry->textRect.height * m * 768.0f, 0.01f) << "made positive";
    // The tolerance of 0.01 also shows that the pixel offset of 0.4 is not applied in this mode.
    EXPECT_NEAR(scaled.x, 512.0f, 0.01f);
    // The y plus the height is the top edge, at 0.5 * 768 = 384.
    EXPECT_NEAR(scaled.y + scaled.height, 384.0f, 0.01f) << "an upper-left text hangs below its position";

    // The font and material are still there, so it is the empty text alone that gives the zeros.
    text.m_Text.clear();
    const Rectf empty = text.GetScreenRect(screen);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.x, 0.0f);
}

// Takes the fallbacks away one after another: the font's own material, then the element's font,
// then the built-in font's material and the built-in font itself. The steps build on each other,
// so their order matters.
TEST_F(GUITextTest, FontAndMaterialFallBackToTheBuiltInFont)
{
    GUIText& text = MakeText("x", Vector3f(0.0f, 0.0f, 0.0f));
    Font* font = nullptr;
    Vexil::Material* material = nullptr;

    // The font's own default material, then the built-in font's when the font has none.
    Vexil::Material* own = MakeMaterial();
    m_Font->m_DefaultMaterial = own;
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(font, m_Font);
    EXPECT_EQ(material, own);

    // The element's font is still set but no longer offers a material, so the two outputs come
    // from different fonts.
    m_Font->m_DefaultMaterial = nullptr;
    Font* builtin = MakeDynamicFont(12);
    Vexil::Material* builtinMaterial = MakeMaterial();
    builtin->m_DefaultMaterial = builtinMaterial;
    SetBuiltinFont(builtin);
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(font, m_Font) << "the given font stays";
    EXPECT_EQ(material, builtinMaterial);

    // With no font on the element, both outputs must come from the built-in one.
    text.m_Font = nullptr;
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(font, builtin);

    // No built-in font, or one without a material: logged, nothing drawn.
    for (bool withFont : {true, false}) {
        builtin->m_DefaultMaterial = nullptr;
        // The element has neither a font nor a material by now, so everything hangs on the
        // built-in font and each round hits one of the two failures.
        SetBuiltinFont(withFont ? builtin : nullptr);
        LogCapture capture;
        EXPECT_FALSE(text.GetFontAndMaterial(font, material));
        // The capture ends before the draw below, which runs into the same failure and logs again.
        const std::string log = capture.Stop();
        EXPECT_NE(log.find(withFont ? "Couldn't load default font material!" : "Couldn't load default font!"),
                  std::string::npos)
            << log;
        text.RenderGUIElement(Rectf(0, 0, 256, 256));  // draws nothing, and lives
    }
}

}  // namespace

}  // namespace GUITextTestsFile
