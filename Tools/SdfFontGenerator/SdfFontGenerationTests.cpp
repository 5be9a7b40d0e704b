// The font asset's making on DejaVu Sans (fonts-dejavu-core) and on bytes that are no font.
#include "Tools/SdfFontGenerator/SdfFontGeneration.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

using namespace SdfFontGeneration;

namespace {

std::string GenerationReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string GenerationReadFont() { return GenerationReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

}  // namespace

TEST(SdfFontGeneration, BytesThatAreNoScalableFontAreRefusedWithTheReason)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"text", "this is not a font at all"},
        {"a cut TrueType header", std::string("\x00\x01\x00\x00\x00\x10", 6)},
        {"half of DejaVu Sans", GenerationReadFont().substr(0, 20000)},
    };
    for (const Case& c : cases) {
        Result result;
        std::string error;
        EXPECT_FALSE(Generate(c.bytes, "", "Font", result, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(result.source.empty()) << c.what;
    }
}

// The source is JSON the data builder reads, whatever the name; each glyph's field lies inside the atlas and
// no two overlap; the list adds its characters and nothing outside the 16-bit range.
TEST(SdfFontGeneration, TheSourceIsSoundJsonAndEveryFieldLiesInsideTheAtlas)
{
    const std::string font = GenerationReadFont();
    ASSERT_FALSE(font.empty()) << "DejaVu Sans (fonts-dejavu-core) is not installed";
    Result result;
    std::string error;
    ASSERT_TRUE(Generate(font, "\xCE\xA9 \xF0\x9F\x98\x80\xFF", "Odd \"name\" \\ here", result, error)) << error;
    EXPECT_TRUE(result.warnings.empty());

    rapidjson::Document document;
    document.Parse(result.source.c_str());
    ASSERT_FALSE(document.HasParseError()) << result.source.substr(0, 400);
    EXPECT_STREQ(document["name"].GetString(), "Odd \"name\" \\ here");
    const rapidjson::Value& fields = document["fields"];
    EXPECT_STREQ(fields["m_fontInfo"]["Name"].GetString(), "DejaVu Sans");
    EXPECT_EQ(fields["m_fontInfo"]["AtlasHeight"].GetInt(), result.atlasHeight);
    ASSERT_EQ(result.atlas.size(), size_t(kAtlasWidth) * size_t(result.atlasHeight));

    std::set<int> codes;
    std::set<std::pair<int, int>> covered;
    bool overlap = false;
    for (const rapidjson::Value& glyph : fields["m_glyphInfoList"].GetArray()) {
        codes.insert(glyph["id"].GetInt());
        const int x = glyph["x"].GetInt(), y = glyph["y"].GetInt();
        const int width = glyph["width"].GetInt(), height = glyph["height"].GetInt();
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= kAtlasWidth && y + height <= result.atlasHeight)
            << "glyph " << glyph["id"].GetInt();
        for (int row = y; row < y + height; row += 4)
            for (int column = x; column < x + width; column += 4)
                overlap |= !covered.insert({column, row}).second;
    }
    EXPECT_FALSE(overlap);
    EXPECT_EQ(codes.size(), result.glyphCount);
    EXPECT_EQ(codes.count(0x3A9), 1u) << "the list's omega";
    EXPECT_EQ(codes.count(0x1F600), 0u) << "beyond 16 bits";
    EXPECT_EQ(codes.count('A'), 1u);
    EXPECT_EQ(codes.count(8230), 1u);
    EXPECT_GT(result.kerningCount, 0u);
}

// A damaged font whose glyph renders to a field with rows but no width (found by the fuzz target): no field,
// and nothing copied from or into an empty buffer.
TEST(SdfFontGeneration, AFieldWithoutPixelsIsNoField)
{
    const std::string font = GenerationReadFile(VEXIL_SDF_GENERATOR_TEST_DATA "/field-without-pixels.ttf");
    ASSERT_FALSE(font.empty());
    Result result;
    std::string error;
    if (!Generate(font, "", "Damaged", result, error)) {
        EXPECT_FALSE(error.empty());
        return;
    }
    rapidjson::Document document;
    document.Parse(result.source.c_str());
    ASSERT_FALSE(document.HasParseError());
    for (const rapidjson::Value& glyph : document["fields"]["m_glyphInfoList"].GetArray())
        EXPECT_EQ(glyph["width"].GetInt() == 0, glyph["height"].GetInt() == 0) << "glyph " << glyph["id"].GetInt();
}
