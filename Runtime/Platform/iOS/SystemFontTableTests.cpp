#include "Runtime/Platform/iOS/SystemFontTable.h"

#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SystemFontTableTest : public ::testing::Test {
protected:
    void TearDown() override { ResetPlatformLayerHooks(); }
    static void OnVersion(const char* version)
    {
        s_Version = version;
        SetPlatformDeviceInfoHooks({.getSystemVersion = [] { return s_Version; }});
    }
    static inline const char* s_Version = "";
};

TEST_F(SystemFontTableTest, TheFirstQueryFillsTheTableOfTheRunningVersion)
{
    OnVersion("8.2");
    SystemFontTable table;
    SystemFontLookup neue = LookupSystemFontFace(table, "HelveticaNeue", 12);
    EXPECT_TRUE(neue.handled);
    EXPECT_TRUE(neue.found);
    EXPECT_EQ(neue.faceCount, 13);
    EXPECT_STREQ(neue.face.familyName, ".Helvetica Neue Interface");
    EXPECT_STREQ(neue.face.styleName, "Bold Italic");
    EXPECT_EQ(neue.face.styleFlags, 3);
    EXPECT_EQ(neue.face.faceFlags, 2137);
    const size_t files = table.size();
    // A second query adds nothing.
    LookupSystemFontFace(table, "Kohinoor", 0);
    EXPECT_EQ(table.size(), files);

    // A listed key with an index beyond its faces is handled, not found; unlisted keys are not handled.
    SystemFontLookup beyond = LookupSystemFontFace(table, "HelveticaNeue", 13);
    EXPECT_TRUE(beyond.handled);
    EXPECT_FALSE(beyond.found);
    EXPECT_FALSE(LookupSystemFontFace(table, "HelveticaNeue", 5).found);
    EXPECT_FALSE(LookupSystemFontFace(table, "AppleColorEmoji@2x", 0).handled);
    EXPECT_FALSE(LookupSystemFontFace(table, "DejaVuSans", 0).handled);
    EXPECT_FALSE(LookupSystemFontFace(table, nullptr, 0).handled);

    // Filling a table that holds entries does nothing; adding overwrites.
    FillSystemFontTableVariant(table, 0);
    EXPECT_FALSE(LookupSystemFontFace(table, "AppleColorEmoji@2x", 0).handled);
    AddSystemFontFace(table, "LastResort", 0, "Other", "Bold", 2, 57);
    EXPECT_STREQ(LookupSystemFontFace(table, "LastResort", 0).face.familyName, "Other");
}

TEST_F(SystemFontTableTest, TheVariantFollowsTheVersionNumerically)
{
    struct Case {
        const char* version;
        int variant;
    };
    for (const Case& c : {Case{"6.1.3", 0}, Case{"7.0", 1}, Case{"7.1.2", 1}, Case{"8.0", 2}, Case{"8.0.2", 2},
                          Case{"8.1", 3}, Case{"8.2", 4}, Case{"8.10", 4}, Case{"10.0", 4}, Case{"", 4}})
        EXPECT_EQ(SystemFontVariantForVersion(c.version), c.variant) << c.version;
    OnVersion("7.1");
    SystemFontTable table;
    EXPECT_TRUE(LookupSystemFontFace(table, "AppleColorEmoji@2x", 0).found);
    EXPECT_FALSE(LookupSystemFontFace(table, "AppleColorEmoji_2x", 0).handled);
}

TEST(SystemFontFiles, UnlistedFilesAreReadThroughTheRasteriser)
{
    const std::vector<std::string> files = ListSystemFontFiles();
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    ASSERT_NE(std::find(files.begin(), files.end(), bold), files.end());
    std::vector<FontFileFace> faces;
    ASSERT_TRUE(ReadFontFileFaces(bold.c_str(), faces));
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].familyName, "DejaVu Sans");
    EXPECT_EQ(faces[0].styleName, "Bold");
    EXPECT_EQ(faces[0].styleFlags, 2);
    EXPECT_EQ(faces[0].faceFlags & 0x19, 0x19);  // scalable, SFNT, horizontal

    // Not a font, a cut-off font, a missing file: refused, nothing answered.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexil-font-tests";
    std::filesystem::create_directories(folder);
    const std::string junk = (folder / "junk.ttf").string(), cut = (folder / "cut.ttf").string();
    std::ofstream(junk) << "not a font at all";
    {
        std::ifstream in(bold, std::ios::binary);
        std::string head(2048, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(cut, std::ios::binary) << head;
    }
    for (const std::string& path : {junk, cut, (folder / "absent.ttf").string()}) {
        faces.push_back(FontFileFace{});
        EXPECT_FALSE(ReadFontFileFaces(path.c_str(), faces)) << path;
        EXPECT_TRUE(faces.empty());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
