#include "Runtime/Platform/iOS/SystemFontTable.h"

#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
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
    // The whole file is listed: every index below the face count is a face.
    for (SInt32 index = 0; index < 13; ++index)
        EXPECT_TRUE(LookupSystemFontFace(table, "HelveticaNeue", index).found) << index;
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

struct VariantSize {
    size_t faces, files, families;
};
VariantSize SizeOf(const SystemFontTable& table)
{
    VariantSize size{0, table.size(), 0};
    std::set<std::string> families;
    for (const auto& [key, faces] : table) {
        size.faces += faces.size();
        for (const auto& [index, face] : faces)
            families.insert(face.familyName);
    }
    size.families = families.size();
    return size;
}

// Every variant is the whole table of its system version: its size, telling rows, the keys it lacks, and faces
// whose flags are the rasteriser's.
TEST(SystemFontTableVariants, EachVariantHoldsItsVersionsWholeTable)
{
    const VariantSize sizes[] = {{221, 96, 76}, {301, 119, 98}, {297, 123, 101}, {314, 121, 108}, {358, 165, 111}};
    struct Row {
        int variant;
        const char* key;
        SInt32 index;
        const char* family;
        const char* style;
        SInt32 styleFlags, faceFlags;
    };
    const Row rows[] = {
        {0, "AcademyEngraved", 0, "Academy Engraved LET", "Regular", 0, 2073},
        {0, "STHeiti-Light", 0, "Heiti SC", "Light", 0, 57},
        {0, "AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {1, "_H_Avenir", 0, "Avenir", "Regular", 0, 2137},
        {1, "Keycaps", 0, ".Keycaps", "Regular", 0, 2073},
        {1, "AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {2, "AppleColorEmoji_1x", 0, "Apple Color Emoji", "Regular", 0, 2107},
        {2, "_H_Avenir", 0, "Avenir", "Regular", 0, 2137},
        {3, "Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 537},
        {3, "AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {4, "HelveticaNeue", 0, "Helvetica Neue", "Regular", 0, 2137},
        {4, "HelveticaNeue", 1, "Helvetica Neue", "Italic", 1, 2137},
        {4, "HelveticaNeue", 12, ".Helvetica Neue Interface", "Bold Italic", 3, 2137},
        {4, "AppleColorEmoji_2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {4, "Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 537},
        {4, "LastResort", 0, ".LastResort", "Regular", 0, 2073},
        {4, "ZapfDingbats", 0, "Zapf Dingbats", "Regular", 0, 2073},
        {4, "SanFranciscoDisplay-Black", 0, ".San Francisco Display", "Black", 2, 2073},
    };
    struct Absent {
        int variant;
        const char* key;
    };
    const Absent absent[] = {{0, "Keycaps"},
                             {0, "_H_Avenir"},
                             {0, "Kohinoor"},
                             {1, "AppleColorEmoji_1x"},
                             {1, "Kohinoor"},
                             {1, "SanFranciscoDisplay-Black"},
                             {2, "Kohinoor"},
                             {3, "_H_Avenir"},
                             {3, "AppleColorEmoji_2x"},
                             {3, "SanFranciscoText-Regular"},
                             {4, "AppleColorEmoji@2x"},
                             {4, "_H_Avenir"}};
    const std::set<SInt32> faceFlags = {57, 537, 601, 2073, 2075, 2077, 2079, 2105, 2107, 2137, 2139};
    for (int variant = 0; variant < 5; ++variant) {
        SCOPED_TRACE(variant);
        SystemFontTable table;
        FillSystemFontTableVariant(table, variant);
        const VariantSize size = SizeOf(table);
        EXPECT_EQ(size.faces, sizes[variant].faces);
        EXPECT_EQ(size.files, sizes[variant].files);
        EXPECT_EQ(size.families, sizes[variant].families);
        for (const auto& [key, faces] : table)
            for (const auto& [index, face] : faces) {
                EXPECT_TRUE(faceFlags.count(face.faceFlags)) << key << " " << index;
                EXPECT_TRUE(face.styleFlags >= 0 && face.styleFlags <= 3) << key << " " << index;
                EXPECT_NE(std::string(face.styleName), "") << key << " " << index;
            }
        for (const char* key : {"HelveticaNeue", "LastResort", "ZapfDingbats"})
            EXPECT_TRUE(table.count(key)) << key;
        for (const Row& row : rows) {
            if (row.variant != variant)
                continue;
            SystemFontLookup lookup = LookupSystemFontFace(table, row.key, row.index);
            ASSERT_TRUE(lookup.found) << row.key << " " << row.index;
            EXPECT_STREQ(lookup.face.familyName, row.family) << row.key;
            EXPECT_STREQ(lookup.face.styleName, row.style) << row.key;
            EXPECT_EQ(lookup.face.styleFlags, row.styleFlags) << row.key;
            EXPECT_EQ(lookup.face.faceFlags, row.faceFlags) << row.key;
        }
        for (const Absent& missing : absent) {
            if (missing.variant == variant) {
                EXPECT_FALSE(table.count(missing.key)) << missing.key;
            }
        }
    }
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
