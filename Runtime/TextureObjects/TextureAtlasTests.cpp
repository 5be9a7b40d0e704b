#include "Runtime/TextureObjects/TextureAtlas.h"

#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class TextureAtlasTest : public Texture2DTest {
protected:
    void TearDown() override
    {
        DeleteObjectsLeft();
        Texture2DTest::TearDown();
    }
    // A texture whose every byte is `fill`.
    Texture2D* MakeFilled(SInt32 width, SInt32 height, TextureFormat format, uint8_t fill, UInt32 flags = 0)
    {
        Texture2D* texture = Make(width, height, format, flags);
        std::memset(texture->GetTexData()->GetData(), fill, texture->GetTexData()->GetDataSize());
        return texture;
    }
    Texture2D* MakeAtlas() { return Make(4, 4, kTexFormatARGB32); }
    static const uint8_t* AtlasPixel(Texture2D* atlas, SInt32 x, SInt32 y)
    {
        return atlas->GetTexData()->GetImageData(0, 0) + (size_t(y) * size_t(atlas->GetDataWidth()) + size_t(x)) * 4;
    }
    static std::tuple<float, float, float, float> Key(const Rectf& r) { return {r.x, r.y, r.width, r.height}; }
};

TEST_F(TextureAtlasTest, FourEqualTexturesFillTheQuadrants)
{
    Texture2D* atlas = MakeAtlas();
    std::vector<Texture2D*> textures;
    for (uint8_t i = 0; i < 4; ++i)
        textures.push_back(MakeFilled(64, 64, kTexFormatARGB32, uint8_t(40 + 40 * i)));
    Rectf rects[4];
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 4, textures.data(), rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas->GetDataHeight(), 128);
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    const std::set<std::tuple<float, float, float, float>> expected = {
        {0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    std::set<std::tuple<float, float, float, float>> found;
    for (SInt32 i = 0; i < 4; ++i) {
        found.insert(Key(rects[i]));
        // Every pixel of the quadrant is the texture's, corners included.
        const SInt32 x0 = SInt32(rects[i].x * 128), y0 = SInt32(rects[i].y * 128);
        for (SInt32 y : {y0, y0 + 63})
            for (SInt32 x : {x0, x0 + 31, x0 + 63})
                EXPECT_EQ(AtlasPixel(atlas, x, y)[1], 40 + 40 * i) << i << " at " << x << "," << y;
    }
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(m_Device->uploads.empty());  // no upload asked
}

TEST_F(TextureAtlasTest, DuplicatesAndNullEntries)
{
    Texture2D* atlas = MakeAtlas();
    Texture2D* a = MakeFilled(32, 32, kTexFormatARGB32, 10);
    Texture2D* b = MakeFilled(32, 32, kTexFormatARGB32, 20);
    Texture2D* textures[] = {a, nullptr, b, a};
    Rectf rects[4] = {Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9)};
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 4, textures, rects, 0, true, false));
    EXPECT_EQ(rects[0], rects[3]);
    EXPECT_EQ(rects[1], Rectf());
    EXPECT_NE(rects[0], rects[2]);
    // a is placed once: the atlas holds just the two of them.
    EXPECT_EQ(atlas->GetDataWidth() * atlas->GetDataHeight(), 2 * 32 * 32);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].texture, atlas->GetTextureID());

    // Nothing but null: nothing packed, the upload still runs.
    Texture2D* none[] = {nullptr};
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 1, none, rects, 0, true, false));
    EXPECT_EQ(rects[0], Rectf());
    EXPECT_EQ(m_Device->uploads.size(), 2u);
}

TEST_F(TextureAtlasTest, OversizedTexturesAreHalvedAndScaled)
{
    Texture2D* atlas = MakeAtlas();
    Texture2D* wide = Make(4096, 16, kTexFormatARGB32);
    // Columns ramp 0..255 four times over 4096: a halved copy keeps the ramp at half the period.
    PixelImageView view;
    ASSERT_TRUE(wide->GetWritableImage(view, 0, 0));
    for (SInt32 y = 0; y < 16; ++y)
        for (SInt32 x = 0; x < 4096; ++x) {
            uint8_t* p = view.GetRow(y) + x * 4;
            p[0] = 255;
            p[1] = p[2] = p[3] = uint8_t(x / 4);
        }
    Rectf rect;
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 1, &wide, &rect, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 2048);
    EXPECT_EQ(rect.width * float(atlas->GetDataWidth()), 2048.0f);
    EXPECT_EQ(rect.height * float(atlas->GetDataHeight()), 16.0f);
    for (SInt32 x : {0, 100, 513, 1500, 2047})
        EXPECT_NEAR(AtlasPixel(atlas, x, 8)[1], (2 * x / 4) % 256, 1) << x;

    // A DXT1 texture that needs the shrink makes the atlas uncompressed.
    Texture2D* wideDXT = MakeFilled(4096, 16, kTexFormatDXT1, 0);
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 1, &wideDXT, &rect, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
}

TEST_F(TextureAtlasTest, CompressedInputsKeepTheirBlocks)
{
    // Every 8-byte DXT1 block of a texture reads (i, i, ...), so each block's origin is visible in the atlas.
    struct Case {
        const char* name;
        std::vector<TextureFormat> formats;
        std::vector<UInt32> flags;
        TextureFormat atlasFormat;
    };
    const Case cases[] = {
        {"all DXT1", {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT1}, {0, 0, 0}, kTexFormatDXT1},
        {"one DXT5", {kTexFormatDXT1, kTexFormatDXT5, kTexFormatDXT1}, {0, 0, 0}, kTexFormatDXT5},
        {"mixed mipmaps", {kTexFormatDXT1, kTexFormatDXT1}, {0, Texture2D::kMipmapFlag}, kTexFormatARGB32},
        {"one uncompressed", {kTexFormatDXT1, kTexFormatRGBA32}, {0, 0}, kTexFormatARGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* atlas = MakeAtlas();
        std::vector<Texture2D*> textures;
        const SInt32 sizes[] = {16, 12, 8};
        for (size_t i = 0; i < c.formats.size(); ++i)
            textures.push_back(MakeFilled(sizes[i], sizes[i], c.formats[i], uint8_t(0x11 * (i + 1)), c.flags[i]));
        std::vector<Rectf> rects(textures.size());
        ASSERT_TRUE(
            Texture2D::PackAtlas(atlas, 2048, SInt32(textures.size()), textures.data(), rects.data(), 0, false, false));
        EXPECT_EQ(atlas->GetTextureFormat(), c.atlasFormat);
        if (!IsCompressedTextureFormat(c.atlasFormat))
            continue;
        const SInt32 blockBytes = c.atlasFormat == kTexFormatDXT1 ? 8 : 16;
        const SInt32 blocksPerRow = atlas->GetDataWidth() / 4;
        for (size_t i = 0; i < textures.size(); ++i) {
            const SInt32 x = SInt32(rects[i].x * float(atlas->GetDataWidth()));
            const SInt32 y = SInt32(rects[i].y * float(atlas->GetDataHeight()));
            EXPECT_EQ(x % 4, 0);
            EXPECT_EQ(y % 4, 0);
            const uint8_t* block =
                atlas->GetTexData()->GetImageData(0, 0) + ((y / 4) * blocksPerRow + x / 4) * blockBytes;
            const uint8_t fill = uint8_t(0x11 * (i + 1));
            // The colour half sits last in a DXT5 block; a widened DXT1 block gets an opaque alpha half.
            const uint8_t* colour = block + (blockBytes - 8);
            for (SInt32 b = 0; b < 8; ++b)
                EXPECT_EQ(colour[b], fill) << i << " byte " << b;
            if (c.atlasFormat == kTexFormatDXT5 && c.formats[i] == kTexFormatDXT1) {
                EXPECT_EQ(block[0], 0xFF) << i;
            }
        }
    }
}

TEST_F(TextureAtlasTest, SixteenBitInputsMakeASixteenBitAtlasWhereSupported)
{
    struct Case {
        const char* name;
        std::vector<TextureFormat> formats;
        bool argb4444Supported;
        TextureFormat atlasFormat;
    };
    const Case cases[] = {
        {"all ARGB4444", {kTexFormatARGB4444, kTexFormatARGB4444}, true, kTexFormatARGB4444},
        {"mixed 16-bit, ARGB4444 refused", {kTexFormatARGB4444, kTexFormatRGBA4444}, false, kTexFormatRGBA4444},
        {"one RGBA32", {kTexFormatARGB4444, kTexFormatRGBA32}, true, kTexFormatARGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Caps().textureFormatSupport[kTexFormatARGB4444] = c.argb4444Supported;
        Caps().textureFormatSupport[kTexFormatRGBA4444] = true;
        Texture2D* atlas = MakeAtlas();
        std::vector<Texture2D*> textures;
        for (TextureFormat format : c.formats)
            textures.push_back(MakeFilled(8, 8, format, 0xFF));
        std::vector<Rectf> rects(textures.size());
        ASSERT_TRUE(
            Texture2D::PackAtlas(atlas, 2048, SInt32(textures.size()), textures.data(), rects.data(), 0, false, false));
        EXPECT_EQ(atlas->GetTextureFormat(), c.atlasFormat);
    }
}

TEST_F(TextureAtlasTest, TexturesThatDoNotFitShrinkByAQuarter)
{
    // Four 8x8 in an 8x8 maximum: 6x6 still fits once only, 4x4 four times.
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatDXT1}) {
        SCOPED_TRACE(format);
        Texture2D* atlas = MakeAtlas();
        std::vector<Texture2D*> textures;
        for (int i = 0; i < 4; ++i)
            textures.push_back(MakeFilled(8, 8, format, 0x40));
        Rectf rects[4];
        ASSERT_TRUE(Texture2D::PackAtlas(atlas, 8, 4, textures.data(), rects, 0, false, false));
        EXPECT_EQ(atlas->GetDataWidth(), 8);
        EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);  // never block-compressed after a shrink
        for (const Rectf& rect : rects) {
            EXPECT_EQ(rect.width, 0.5f);
            EXPECT_EQ(rect.height, 0.5f);
        }
    }

    // Five cannot fit even at 4x4, and textures under 5 pixels shrink no further: refused, nothing touched.
    Texture2D* atlas = MakeAtlas();
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i)
        textures.push_back(MakeFilled(8, 8, kTexFormatARGB32, 0x40));
    Rectf rects[5];
    rects[0] = Rectf(7, 7, 7, 7);
    LogCapture log;
    EXPECT_FALSE(Texture2D::PackAtlas(atlas, 8, 5, textures.data(), rects, 0, true, false));
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(rects[0], Rectf(7, 7, 7, 7));
    EXPECT_EQ(atlas->GetDataWidth(), 4);
    EXPECT_TRUE(m_Device->uploads.empty());
}

// The atlas grows by doubling; a maximum that is not a power of two still bounds both sides, and what does not fit
// at the maximum shrinks as it would at a power of two.
TEST_F(TextureAtlasTest, AMaximumThatIsNotAPowerOfTwoBoundsTheAtlas)
{
    struct Case {
        const char* name;
        SInt32 maximum;
        std::vector<std::pair<SInt32, SInt32>> sizes;
        SInt32 atlasWidth, atlasHeight;
    };
    const Case cases[] = {
        // Three 40 x 40 start at 100 x 64 and need a second row: 100 x 100, not 100 x 128.
        {"three in 100", 100, {{40, 40}, {40, 40}, {40, 40}}, 100, 100},
        // 40 x 80 halves to 40 x 40 and starts at 60 x 32: 60 x 60, not 60 x 64.
        {"tall in 60", 60, {{40, 80}}, 60, 60},
        // Start at 32 x 32; the height stops at 48, then the width does: 48 x 48, not 32 x 64.
        {"two in 48", 48, {{20, 30}, {20, 20}}, 48, 48},
        // Five 40 x 40 fit 100 x 100 only after a shrink to 30 x 30.
        {"five in 100", 100, {{40, 40}, {40, 40}, {40, 40}, {40, 40}, {40, 40}}, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* atlas = MakeAtlas();
        std::vector<Texture2D*> textures;
        for (const auto& [width, height] : c.sizes)
            textures.push_back(MakeFilled(width, height, kTexFormatARGB32, 0x60));
        std::vector<Rectf> rects(textures.size());
        ASSERT_TRUE(Texture2D::PackAtlas(atlas, c.maximum, SInt32(textures.size()), textures.data(), rects.data(), 0,
                                         false, false));
        EXPECT_EQ(atlas->GetDataWidth(), c.atlasWidth);
        EXPECT_EQ(atlas->GetDataHeight(), c.atlasHeight);
        // Every rectangle lies inside the atlas, and no two overlap.
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].x, 0.0f);
            EXPECT_GE(rects[i].y, 0.0f);
            EXPECT_LE(rects[i].x + rects[i].width, 1.0f + 1e-6f);
            EXPECT_LE(rects[i].y + rects[i].height, 1.0f + 1e-6f);
            for (size_t j = 0; j < i; ++j) {
                const bool apart = rects[i].x + rects[i].width <= rects[j].x + 1e-6f ||
                                   rects[j].x + rects[j].width <= rects[i].x + 1e-6f ||
                                   rects[i].y + rects[i].height <= rects[j].y + 1e-6f ||
                                   rects[j].y + rects[j].height <= rects[i].y + 1e-6f;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
    }
}

TEST_F(TextureAtlasTest, TextureWithoutPixelsLeavesItsAreaBlank)
{
    Texture2D* atlas = MakeAtlas();
    Texture2D* kept = MakeFilled(8, 8, kTexFormatDXT1, 0x22);
    Texture2D* emptied = MakeTextureObject<Texture2D>("gone");
    // No pixels: the survey treats it as 32-bit, so this atlas is uncompressed and the texture simply blank.
    Texture2D* textures[] = {kept, emptied};
    Rectf rects[2];
    ASSERT_TRUE(Texture2D::PackAtlas(atlas, 2048, 2, textures, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(rects[1].width, 0.0f);  // a texture of no size takes no room
}

TEST(AtlasNode, AlignedLeavesStartOnBlocks)
{
    AtlasNode root;
    root.width = 64;
    root.height = 64;
    root.Reset();
    std::set<std::pair<float, float>> origins;
    const float sizes[][2] = {{13, 9}, {6, 6}, {21, 5}, {8, 8}, {3, 3}, {10, 17}};
    for (const auto& size : sizes) {
        AtlasNode* leaf = AtlasNode::Insert(&root, true, size[0], size[1], 0.0f);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(int(leaf->x) % 4, 0);
        EXPECT_EQ(int(leaf->y) % 4, 0);
        EXPECT_GE(leaf->width, size[0]);
        EXPECT_GE(leaf->height, size[1]);
        EXPECT_TRUE(origins.insert({leaf->x, leaf->y}).second);
    }
    EXPECT_EQ(AtlasNode::Insert(&root, true, 65, 1, 0.0f), nullptr);
    root.Reset();
    EXPECT_EQ(root.left, nullptr);
    EXPECT_NE(AtlasNode::Insert(&root, false, 64, 64, 0.0f), nullptr);
}

}  // namespace
