/*
 * Checks the text mesh cache and the TextMesh component that draws through it. The cache tests ask
 * for entries by text and settings and look at sharing, mesh contents, purging and cursor lookup.
 * The component tests build a game object with a renderer, attach a TextMesh and awaken it, then
 * read the mesh it produced. Vertex counts include one quad for the end of the text, while index
 * counts cover drawn glyphs only.
 */
#include "Runtime/Text/TextMesh.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TestSupport/TextTestSupport.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace TextMeshTestsFile {

using namespace TextRenderingPrivate;

namespace {

class TextMeshCacheTest : public TextFontTest {
protected:
    void SetUp() override
    {
        TextFontTest::SetUp();
        m_Font = MakeDynamicFont(16);
        // Get passes a null font unless told otherwise, so a built-in font is set before each
        // test.
        SetBuiltinFont(m_Font);
    }
    // Fixes the settings these tests do not vary, so two calls differ only in the arguments
    // written at the call.
    TextMeshCacheEntry* Get(const char16_t* text, ColorRGBA32 colour = ColorRGBA32(255, 255, 255, 255),
                            int32_t anchor = 0, int32_t alignment = 0, Font* font = nullptr, int32_t size = 0)
    {
        return TextMeshCache::Get(text, font, anchor, alignment, true, false, colour, size, 0.0f, 4.0f, 1.0f, 0);
    }
    Font* m_Font = nullptr;
};

TEST_F(TextMeshCacheTest, SameTextAndSettingsShareAnEntryThatFillsItsMesh)
{
    TextMeshCacheEntry* first = Get(u"Hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get(u"Hello"), first);
    EXPECT_NE(Get(u"Hello", ColorRGBA32(255, 0, 0, 255)), first) << "another colour, another entry";
    EXPECT_EQ(TextMeshCache::Count(), 2u);
    Mesh* mesh = first->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Five letters and the end make 6 x 4 = 24 vertices; the five drawn glyphs make 5 x 6 = 30
    // indices.
    EXPECT_EQ(mesh->GetVertexCount(), 24u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 30u);
    EXPECT_GT(first->textRect.width, 20.0f);
    EXPECT_EQ(first->cursorPositions.size(), 6u);

    // Alignment 3 takes the anchor's column.
    TextMeshCacheEntry* right = Get(u"Hello", ColorRGBA32(255, 255, 255, 255), kMiddleRight, 3);
    // kMiddleRight is 5, and 5 mod 3 = 2, the value of kAlignRight.
    EXPECT_EQ(right->alignment, 2);
}

TEST_F(TextMeshCacheTest, PurgeDropsEntriesUnusedForMoreThanFiveFrames)
{
    // The frame count stays 0 here without a time manager: stamping by hand.
    Get(u"old")->lastUsed = -6;
    // Measured from frame 0, a stamp of -6 is six frames old and is dropped, while -5 is exactly
    // five and stays.
    Get(u"recent")->lastUsed = -5;
    InitializeTextRenderingModule();
    // The purge is reached through the frame slot that the module start filled, so this checks the
    // hook-up as well as the purge.
    CallPlayerFrameCallback(kFrameCallbackTextRendering);
    EXPECT_EQ(TextMeshCache::Count(), 1u);
    EXPECT_EQ(Get(u"recent")->text, u"recent");
    CleanupTextRenderingModule();
    EXPECT_EQ(TextMeshCache::Count(), 0u);
    EXPECT_EQ(GetPlayerFrameCallbacks().slots[kFrameCallbackTextRendering], nullptr);
}

TEST_F(TextMeshCacheTest, BitmapFontsWarnOnceAndCursorsClamp)
{
    // A hand-made font with one glyph, 'a', 6 units wide. Its fields are filled between Reset and
    // AwakeFromLoad, so the font awakens with the glyph in place.
    Font* bitmap = static_cast<Font*>(CreateObjectFromClassID(128, 0, kMemFont, kCreateObjectDefault));
    bitmap->Reset();
    bitmap->m_FontSize = 10;
    bitmap->m_LineSpacing = 10.0f;
    CharacterInfo glyph;
    glyph.index = 'a';
    glyph.width = 6.0f;
    glyph.vert = Rectf(0, 0, 6, -8);
    bitmap->m_CharacterRects.push_back(glyph);
    bitmap->AwakeFromLoad(0);
    ConsoleCapture console;
    TextMeshCacheEntry* entry = Get(u"aaa", ColorRGBA32(255, 255, 255, 255), 0, 0, bitmap, 12);
    // The override of 12 is dropped and the entry stores size 0, yet a second request with 12 must
    // find the same entry and not warn again.
    EXPECT_EQ(Get(u"aaa", ColorRGBA32(255, 255, 255, 255), 0, 0, bitmap, 12), entry);
    EXPECT_EQ(console.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
    EXPECT_EQ(entry->fontSize, 0);

    const Rectf box(0, 0, 100, 100);
    // The cursor stops of "aaa" lie at 0, 6, 12 and 18. Indices outside 0 to 3 clamp to the
    // nearest end, so -3 reads as 0 and 99 as 18.
    EXPECT_EQ(entry->GetCursorPosition(box, -3).x, entry->GetCursorPosition(box, 0).x);
    EXPECT_FLOAT_EQ(entry->GetCursorPosition(box, 2).x, 12.0f);
    EXPECT_FLOAT_EQ(entry->GetCursorPosition(box, 99).x, 18.0f);
    EXPECT_EQ(entry->GetCursorIndex(box, Vector2f(7.0f, 1.0f)), 1);
    // The nearest stop wins: 7 is closer to 6 (index 1), 10 is past the midpoint 9 and goes to 12
    // (index 2), and a point far to the right gives the last index.
    EXPECT_EQ(entry->GetCursorIndex(box, Vector2f(10.0f, 1.0f)), 2);
    EXPECT_EQ(entry->GetCursorIndex(box, Vector2f(500.0f, 1.0f)), 3);
}

TEST_F(TextMeshCacheTest, TextMeshGivesItsMeshToTheRendererAndFillsAnEmptyMaterialSlot)
{
    Vexil::GameObject& go = CreateGameObjectWithComponents("Label", "Transform", "MeshRenderer", nullptr);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(go.FindComponentByClassID(23));
    ASSERT_NE(renderer, nullptr);
    renderer->SetMaterialCount(1);
    TextMesh* text = static_cast<TextMesh*>(CreateObjectFromClassID(102, 0, kMemDefault, kCreateObjectDefault));
    text->Reset();
    text->m_Text = "<color=#ff0000>red</color> plain";
    text->m_CharacterSize = 0.5f;
    // The component is attached before it awakens, so the renderer on the same object can be
    // reached when the mesh is handed over.
    go.AddComponentInternal(text);
    text->AwakeFromLoad(0);
    Mesh* mesh = text->GetMesh();
    EXPECT_EQ(renderer->GetSharedMesh(), mesh->GetInstanceID());
    // The text has 32 characters including its tags, plus the end. This is an ASSERT because the
    // lookups below index as far as quad 30.
    ASSERT_EQ(mesh->GetVertexCount(), 4u * 33u);
    std::vector<ColorRGBA32> colours(mesh->GetVertexCount());
    mesh->GetColors32(colours.data());
    // The opening tag is 15 characters long, so 'r' is quad 15. Green tells the runs apart: 0 in
    // red, 255 in the default white.
    EXPECT_EQ(colours[4 * 15].g, 0) << "the 'r' of the red run";
    EXPECT_EQ(colours[4 * 30].g, 255) << "the plain run";
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->GetVertices(positions.data());
    // Scaled by character size x pixel scale (0.05) and flipped: glyph tops above their bottoms.
    EXPECT_GT(positions[4 * 15].y, positions[4 * 15 + 2].y);
    // Layout units must not reach the mesh unscaled: a glyph 8 units wide becomes 0.4.
    EXPECT_LT(std::fabs(positions[4 * 15 + 1].x - positions[4 * 15].x), 1.0f);

    // A font atlas rebuild flushes the cache and applies every text again.
    const size_t before = TextMeshCache::Count();
    EXPECT_EQ(before, 1u);
    RebuildAllFontTextures();
    EXPECT_EQ(TextMeshCache::Count(), 1u) << "flushed, then the TextMesh asked again";
    // The mesh pointer was taken before the rebuild, so the component must have refilled the same
    // mesh.
    EXPECT_EQ(mesh->GetVertexCount(), 4u * 33u);
}

TEST_F(TextMeshCacheTest, ANegativeMaterialTagOnATextMeshWarnsAndDrawsWithMaterialZero)
{
    Vexil::GameObject& go = CreateGameObjectWithComponents("Tagged", "Transform", "MeshRenderer", nullptr);
    TextMesh* text = static_cast<TextMesh*>(CreateObjectFromClassID(102, 0, kMemDefault, kCreateObjectDefault));
    text->Reset();
    text->m_Text = "a<material=-1>b</material>";
    // Capturing starts before the component is attached, so a warning from either of the next two
    // calls is counted.
    ConsoleCapture console;
    go.AddComponentInternal(text);
    text->AwakeFromLoad(0);
    EXPECT_EQ(console.Count("Only 8 materials are allowed per TextMesh."), 1);
    Mesh* mesh = text->GetMesh();
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12u) << "both glyphs in material 0";
}

}  // namespace

}  // namespace TextMeshTestsFile
