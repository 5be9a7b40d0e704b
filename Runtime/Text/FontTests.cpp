/*
 * Checks fonts against real DejaVu files: how installed files become a map of faces, how a
 * character finds its face, and how glyphs are measured, packed and kept in the atlas texture.
 * Most tests make a font, request characters at a size and style, then ask the same font what it
 * recorded. The surroundings are swapped through hooks: the installed file list, the device that
 * receives uploads, its size limit and FreeType's allocations. These have to be set before the
 * font or map that depends on them is used. Errors are counted in captured console output, because
 * the rule is often one message per request rather than one per character.
 */
#include "Runtime/Text/Font.h"

#include "Runtime/Text/Internal/FontFaces.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TestSupport/TextTestSupport.h"
#include "Runtime/Text/TextTypes.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace FontTestsFile {

using namespace TextRenderingPrivate;

namespace {

// Matched against console output, so the wording has to agree with what the font logs, or the
// limit test counts 0.
const char* const kAtlasFullMessage =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture.";

// A folder of font files as the installed list: the regular face as an upper-case .TTF, the bold face twice
// (once as a .fon the scan skips), a damaged .ttf and the oblique face under a second name of its family.
class FontFolderTest : public TextFontTest {
protected:
    void SetUp() override
    {
        TextFontTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_Folder = std::filesystem::temp_directory_path() / ("vexil-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        Copy(kDejaVuSansPath, "DejaVuSans.TTF");
        Copy(kDejaVuSansBoldPath, "DejaVuSans-Bold.fon");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything scans the file.
        std::ofstream(m_Folder / "Damaged.ttf", std::ios::binary) << "not a font at all";
        // The scan gets this explicit list. Copying a file into the folder does not list it; a
        // test that adds one has to rebuild m_Files and hand it over again.
        m_Files = {(m_Folder / "Damaged.ttf").string(), (m_Folder / "DejaVuSans-Bold.fon").string(),
                   (m_Folder / "DejaVuSans.TTF").string()};
        SetOSFontFilesForTests(&m_Files);
    }
    void TearDown() override
    {
        // Removes whatever a test copied in as well, so tests need no cleanup of their own.
        std::filesystem::remove_all(m_Folder);
        TextFontTest::TearDown();
    }
    // copy_file without options throws when the target exists, so a name can be copied into the
    // folder only once.
    void Copy(const char* from, const char* to) { std::filesystem::copy_file(from, m_Folder / to); }

    std::filesystem::path m_Folder;
    std::vector<std::string> m_Files;
};

TEST_F(FontFolderTest, InstalledFontsMapKeepsScalableFacesOfKnownExtensions)
{
    const auto& map = GetOSFontMap();
    // A key is a family name plus style bits: 0 is plain, 1 bold, and 3 bold italic.
    auto regular = map.find(FontFaceKey{"DejaVu Sans", 0});
    ASSERT_NE(regular, map.end());
    EXPECT_EQ(regular->second.path, (m_Folder / "DejaVuSans.TTF").string());
    EXPECT_EQ(map.count(FontFaceKey{"DejaVu Sans", 1}), 0u) << ".fon files are not fonts to the scan";
    EXPECT_EQ(map.size(), 1u) << "the damaged file contributes nothing";

    // The extension is compared without regard to case and only at the end of the path: "/a.ttf/b"
    // has .ttf in a folder name and is refused.
    EXPECT_TRUE(IsOSFontFileName("/a/b.ttf"));
    EXPECT_TRUE(IsOSFontFileName("/a/b.OtF"));
    EXPECT_TRUE(IsOSFontFileName("/a/b.ttc"));
    EXPECT_FALSE(IsOSFontFileName("/a/b.fon"));
    EXPECT_FALSE(IsOSFontFileName("/a/b.pfb"));
    EXPECT_FALSE(IsOSFontFileName("/a.ttf/b"));
}

TEST_F(FontFolderTest, LookupGoesOwnThenFallbackThenInstalledAndRetriesPlainStyles)
{
    FontFaceCache cache;
    // " Bold" in a name becomes style bit 0, and a bold request on a regular-only family answers the regular.
    FT_Face face = FindFaceForCharacter(cache, {"DejaVu Sans Bold"}, {}, 0, 'A');
    // The name asks for {"DejaVu Sans", 1}, which the map lacks because the bold file is a skipped
    // .fon. The retry with style 0 opens DejaVuSans.TTF, whose style name is "Book".
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->style_name, "Book");
    EXPECT_EQ(cache.faces.count(FontFaceKey{"DejaVu Sans", 0}), 1u) << "the opened face is kept by the font";
    EXPECT_EQ(cache.faces.count(FontFaceKey{"DejaVu Sans", 1}), 0u) << "a key the map lacks opens nothing";
    EXPECT_EQ(FindFaceForCharacter(cache, {"No Such Family"}, {}, 0, 'A'), nullptr);

    // A fallback font's own faces are found, one level deep.
    Font* fallback = MakeDynamicFont(16, kDejaVuSansBoldPath);
    FontFaceCache other;
    // Neither this empty cache nor the installed map has a bold face, so only the fallback font
    // can supply it.
    FT_Face bold = GetFaceForKey(other, FontFaceKey{"DejaVu Sans", 1}, {fallback});
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(bold->style_name, "Bold");
    EXPECT_EQ(other.faces.size(), 0u) << "a fallback's face stays in its own cache";
}

TEST_F(FontFolderTest, InstalledMapPrefersTheCanonicalStyleNameForARepeatedKey)
{
    // The same family and style in two files: the first stays unless the later one's style is named "Regular".
    Copy(kDejaVuSansPath, "Second.ttf");
    Copy("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "Mono.ttf");
    m_Files = {(m_Folder / "DejaVuSans.TTF").string(), (m_Folder / "Second.ttf").string()};
    SetOSFontFilesForTests(&m_Files);
    EXPECT_EQ(GetOSFontMap().at(FontFaceKey{"DejaVu Sans", 0}).path, (m_Folder / "DejaVuSans.TTF").string())
        << "DejaVu names its regular style \"Book\": the first file keeps the key";
    EXPECT_STREQ(CanonicalStyleName(3), "Bold Italic");
}

TEST_F(TextFontTest, DynamicFontLoadsItsBytesAndMetrics)
{
    Font* font = MakeDynamicFont(16);
    // Asserted because front() and back() on an empty list are undefined.
    ASSERT_FALSE(font->m_FontNames.empty());
    EXPECT_EQ(font->m_FontNames.front(), "DejaVu Sans");
    EXPECT_EQ(font->m_FontNames.back(), "Arial");
    EXPECT_GT(font->m_Ascent, 10.0f);
    EXPECT_LT(font->m_Ascent, 17.0f);
    EXPECT_GT(font->m_LineSpacing, 16.0f);
    EXPECT_EQ(font->GetBlockSize(), 128) << "the first rebuild sets the block from the size: pow2(16 x 8)";
    EXPECT_TRUE(font->HasCharacter('A', 0, 0));
    EXPECT_FALSE(font->HasCharacter(9, 0, 0)) << "control characters are never glyphs of a dynamic font";

    const char16_t text[] = u"AV-";
    ASSERT_TRUE(font->RequestCharactersInTexture(text, 3, 16, 0));
    // Glyphs requested at 16 are queried below at size 0. Both have to lead to the same record, or
    // the queries that follow would miss.
    EXPECT_TRUE(font->HasCharacterInTexture('A', 16, 0)) << "the font's own size counts as size 0";
    EXPECT_GT(font->GetCharacterAdvance('A', 0, 0), 5.0f);
    Rectf vert, uv;
    bool flipped = false;
    font->GetCharacterRenderInfo('-', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped) << "a dash is wider than tall: stored rotated";
    // Vertical extents are negative here, so -vert.height is the glyph's height in pixels.
    EXPECT_GT(vert.width, -vert.height);
    font->GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    // For an upright glyph uv.y is the high edge in v and uv.y + uv.height the low one. The
    // padding test depends on this to find its first row.
    EXPECT_LT(uv.height, 0.0f);

    // Bold on a regular-only face is synthesised wider.
    ASSERT_TRUE(font->RequestCharactersInTexture(text, 1, 16, kFontStyleBold));
    // Style is part of what identifies a glyph: the plain 'A' is still there to compare with after
    // the bold request.
    EXPECT_GT(font->GetCharacterAdvance('A', 0, kFontStyleBold), font->GetCharacterAdvance('A', 0, 0));
}

TEST_F(TextFontTest, FontDataThatIsNoFontIsReportedAndNamesStillWork)
{
    using TextRenderingPrivate::Font;
    Font* font =
        static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 12;
    font->m_FontData = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    font->m_Texture = Make(256, 256, kTexFormatAlpha8);
    // Capture starts just before AwakeFromLoad, the call that parses m_FontData, so both messages
    // counted below come from it.
    ConsoleCapture console;
    font->AwakeFromLoad(0);
    EXPECT_EQ(console.Count("Failed to load font from memory"), 1);
    EXPECT_EQ(console.Count("Font does not contain font names!"), 1);
    ASSERT_EQ(font->m_FontNames.size(), 1u);
    EXPECT_EQ(font->m_FontNames[0], "Arial");
    const char16_t text[] = u"x";
    // A missing face is not a failed request: the answer is true with an advance of 0, unlike a
    // full atlas, which answers false.
    EXPECT_TRUE(font->RequestCharactersInTexture(text, 1, 12, 0)) << "no face: the glyph is recorded empty";
    EXPECT_EQ(font->GetCharacterAdvance('x', 0, 0), 0.0f);
}

TEST_F(TextFontTest, BitmapFontQueriesReportOverridesOncePerQuery)
{
    using TextRenderingPrivate::Font;
    Font* font =
        static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = 1;
    font->m_AsciiStartOffset = 32;
    CharacterInfo upper;
    // Glyph indices count from the start offset: 'A' is 65 - 32 = 33. A query for 'a' (97) is
    // first converted to 65 and reaches the same record.
    upper.index = 'A' - 32;
    upper.width = 7.0f;
    upper.vert = Rectf(0, 0, 7, -9);
    font->m_CharacterRects.push_back(upper);
    font->AwakeFromLoad(0);
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 7.0f) << "case conversion 1 draws 'a' as 'A'";
    // 31 - 32 gives -1, which no glyph can have.
    EXPECT_EQ(font->GetCharacterAdvance(' ' - 1, 0, 0), 0.0f) << "below the start offset: nothing";
    ConsoleCapture console;
    // The bold override is reported and then ignored, so the plain advance comes back.
    EXPECT_EQ(font->GetCharacterAdvance('A', 0, kFontStyleBold), 7.0f);
    EXPECT_EQ(console.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}

// A device that keeps the atlas texels it is sent, so the two write paths can be compared.
class AtlasUploadDevice : public RenderSurfaceRecordingDevice {
public:
    // Rows are packed with no gap, one byte per texel, so texel (x, y) is at y * width + x.
    std::map<TextureID, std::vector<uint8_t>> texels;
    std::map<TextureID, SInt32> widths;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                         SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                         TextureUsageMode usage, TextureColorSpace colorSpace) override
    {
        RenderSurfaceRecordingDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format,
                                                      mipCount, uploadFlags, usage, colorSpace);
        // The copy below takes width x height bytes, which is the size of the base level only at
        // one byte per texel.
        if (format != kTexFormatAlpha8)
            return;
        widths[texture] = width;
        texels[texture].assign(data, data + size_t(width) * size_t(height));
    }
    void UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32, SInt32, SInt32 x, SInt32 y, SInt32 width,
                                SInt32 height, TextureFormat, TextureColorSpace) override
    {
        // Needs an earlier full upload of the same texture: operator[] would otherwise create an
        // empty image with width 0 and the copy would write out of bounds.
        std::vector<uint8_t>& image = texels[texture];
        const SInt32 w = widths[texture];
        // Source rows are width bytes apart, target rows w bytes. With w = 256, x = 10 and y = 3,
        // row 1 lands at 4 * 256 + 10 = 1034.
        for (SInt32 r = 0; r < height; ++r)
            std::copy(data + size_t(r) * size_t(width), data + size_t(r + 1) * size_t(width),
                      image.begin() + (size_t(y + r) * size_t(w) + size_t(x)));
    }
};

class FontAtlasPathTest : public TextFontTest {
protected:
    std::unique_ptr<RenderSurfaceRecordingDevice> MakeDevice() override
    {
        return std::make_unique<AtlasUploadDevice>();
    }
    // The cast holds because MakeDevice creates this type.
    AtlasUploadDevice& Upload() { return static_cast<AtlasUploadDevice&>(*m_Device); }
};

TEST_F(FontAtlasPathTest, BothWritePathsLeaveTheSameTexelsWithPaddingInside)
{
    const char16_t text[] = u"Hello, Wg!";
    std::vector<uint8_t> results[2];
    for (int path = 0; path < 2; ++path) {
        // Chosen before the font exists, so its first atlas write already takes the path under
        // test.
        Font::SetAtlasWritesThroughImage(path == 1);
        Font* font = MakeDynamicFont(20, kDejaVuSansPath, 2);
        ASSERT_TRUE(font->RequestCharactersInTexture(text, 10, 20, 0));
        Texture2D* atlas = static_cast<Texture2D*>(static_cast<Texture*>(font->m_Texture));
        if (path == 0) {
            // Path 0 is judged by what reached the device, path 1 by the texture's own image.
            results[0] = Upload().texels[atlas->GetTextureID()];
            // The texture's own image holds the glyphs too: uploading it again (a loaded atlas texture wakes
            // after its font) keeps them.
            const uint8_t* own = atlas->GetTexData()->GetImageData(0, 0);
            EXPECT_TRUE(std::equal(results[0].begin(), results[0].end(), own));
            // Waking the texture uploads its image again; had the glyphs gone to the device alone,
            // this would wipe them.
            atlas->AwakeFromLoad(0);
            EXPECT_EQ(Upload().texels[atlas->GetTextureID()], results[0]);
        } else {
            const uint8_t* data = atlas->GetTexData()->GetImageData(0, 0);
            results[1].assign(data, data + 256 * 256);
        }
        // The padded rectangle of 'H': its border of 2 pixels is empty, its inside is not.
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterRenderInfo('H', 0, 0, vert, uv, flipped);
        // Adding 0.5 rounds to the nearest texel. The height is negative, so the first row is uv.y
        // + uv.height: uv.y = 0.25 and height -0.0625 give y0 = 48 and h = 16, rows 48 to 63.
        const int x0 = int(uv.x * 256 + 0.5f), y0 = int((uv.y + uv.height) * 256 + 0.5f);
        const int w = int(uv.width * 256 + 0.5f), h = int(-uv.height * 256 + 0.5f);
        const std::vector<uint8_t>& image = results[path];
        ASSERT_EQ(image.size(), 256u * 256u);
        int border = 0, inside = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // With w = 14, columns 0, 1, 12 and 13 of the rectangle are border.
                const bool edge = x < x0 + 2 || y < y0 + 2 || x >= x0 + w - 2 || y >= y0 + h - 2;
                (edge ? border : inside) += image[size_t(y) * 256 + size_t(x)] != 0;
            }
        EXPECT_EQ(border, 0) << "path " << path;
        EXPECT_GT(inside, 20) << "path " << path;
        // vert includes the padding, so adding 2 gives the glyph's own left edge, which has to
        // fall on a whole pixel.
        EXPECT_FLOAT_EQ(vert.x + 2.0f, std::floor(vert.x + 2.0f));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(TextFontTest, AtlasGrowsToTheDeviceLimitThenReportsOnce)
{
    Caps().maxTextureSize = 512;
    Font* font = MakeDynamicFont(300);
    // The block stops at the atlas's starting width of 256, not at the device limit of 512.
    EXPECT_EQ(font->GetBlockSize(), 256) << "pow2(2400) capped by the width";
    const char16_t text[] = u"ABCDEFGH";
    ConsoleCapture console;
    // Eight capitals of this size cannot share 512 x 512, so the atlas grows to the limit in both
    // directions before the request fails.
    EXPECT_FALSE(font->RequestCharactersInTexture(text, 8, 300, 0));
    EXPECT_EQ(console.Count(kAtlasFullMessage), 1);
    EXPECT_EQ(font->GetAtlasWidth(), 512u);
    EXPECT_EQ(font->GetAtlasHeight(), 512u);
    // Smaller text still fits afterwards, at the limit.
    EXPECT_TRUE(font->RequestCharactersInTexture(text, 8, 40, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('H', 40, 0));
}

TEST_F(TextFontTest, GlyphsOfThisFrameSurviveARebuildAndItIsAnnouncedOnce)
{
    Font* font = MakeDynamicFont(64);
    const std::u16string first = u"ABCDEFGHIJ";
    ASSERT_TRUE(font->RequestCharactersInTexture(first.data(), int32_t(first.size()), 64, 0));
    // Read after the first request, so a rebuild during that one is not counted.
    const int32_t before = FontTextureRebuiltCount();
    const int32_t eventsBefore = FontTextureRebuiltEventCount();
    const std::u16string second = u"KLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    ASSERT_TRUE(font->RequestCharactersInTexture(second.data(), int32_t(second.size()), 64, 0));
    // However many steps the atlas needs to hold these 52 further glyphs, listeners hear of one
    // rebuild.
    EXPECT_EQ(FontTextureRebuiltCount(), before + 1);
    EXPECT_EQ(FontTextureRebuiltEventCount(), eventsBefore + 1);
    EXPECT_GT(font->GetAtlasWidth() * font->GetAtlasHeight(), 256u * 256u);
    // These were requested only by the earlier call, with no frame step between, so the rebuild
    // itself has to carry them over.
    for (char16_t c : first)
        EXPECT_TRUE(font->HasCharacterInTexture(c, 64, 0)) << char(c);
    for (char16_t c : second)
        EXPECT_TRUE(font->HasCharacterInTexture(c, 64, 0)) << char(c);
}

TEST_F(TextFontTest, HugeSizesAreRefusedOnceAndFreeTypeMayRunOutOfMemory)
{
    Font* font = MakeDynamicFont(16);
    const char16_t text[] = u"abc";
    ConsoleCapture console;
    // A refused size still answers true, logs once for three characters and records no glyph.
    EXPECT_TRUE(font->RequestCharactersInTexture(text, 3, 100000000, 0));
    EXPECT_EQ(console.Count("beyond what a glyph atlas can hold"), 1);
    EXPECT_FALSE(font->HasCharacterInTexture('a', 100000000, 0));

    // FreeType's allocations answered null: glyphs are recorded empty, nothing ends the process.
    Font* other = MakeDynamicFont(18);
    // Set after the font is made, so its face opens normally and the failure meets the glyph work.
    SetFreeTypeAllocationFailureAfter(1);
    EXPECT_TRUE(other->RequestCharactersInTexture(u"xyz", 3, 18, kFontStyleItalic));
    // The setting belongs to no single font, so it is put back before other tests use FreeType.
    SetFreeTypeAllocationFailureAfter(0);
}

TEST_F(TextFontTest, CharacterIndexAtWidth)
{
    Font* font = MakeDynamicFont(16);
    const char16_t text[] = u"abcd";
    // The result is how many leading characters fit the width, from 0 up to the length given.
    EXPECT_EQ(font->GetCharacterIndexAtWidth(text, 4, 0, 0, 0.0f), 0);
    EXPECT_EQ(font->GetCharacterIndexAtWidth(text, 4, 0, 0, 1000.0f), 4);
    const float a = font->GetCharacterAdvance('a', 0, 0);
    // Half a pixel past 'a' is too little for 'b', so the count stays at 1.
    EXPECT_EQ(font->GetCharacterIndexAtWidth(text, 4, 0, 0, a + 0.5f), 1);
}

}  // namespace

}  // namespace FontTestsFile
