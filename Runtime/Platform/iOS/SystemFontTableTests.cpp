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

// The family names and file keys that occur in the variants (one list each, "; " and ", " between names).
const char kFamilies[] =
    ".Al Nile PUA; .Damascus PUA; .Farah PUA; .Geeza Pro Interface; .Geeza PUA; .Heiti GB18030PUA; .Heiti J; "
    ".Heiti K; .HeitiUI GB18030PUA; .HeitiUI J; .HeitiUI K; .HeitiUI SC; .HeitiUI TC; .Helvetica Light; "
    ".Helvetica Neue ATV; .Helvetica Neue Interface; .Helvetica NeueUI; .Hiragino Kaku Gothic Interface; "
    ".HKGPW3UI; .Keycaps; .Keycaps A; .Keycaps B; .Keycaps Pad; .LastResort; .Lock Clock; .PhoneFallback; "
    ".PhoneKeyCaps; .PhoneKeyCapsThree; .PhoneKeyCapsTwo; .PhonepadTwo; .San Francisco Display; "
    ".San Francisco Rounded; .San Francisco Text; .Savoye LET CC.; .Sukhumvit Set UI; Academy Engraved LET; "
    "Al Nile; American Typewriter; Apple Color Emoji; Apple SD Gothic Neo; AppleGothic; Arial; Arial Hebrew; "
    "Arial Rounded MT Bold; Avenir; Avenir Next; Avenir Next Condensed; Bangla Sangam MN; Baskerville; "
    "Bodoni 72; Bodoni 72 Oldstyle; Bodoni 72 Smallcaps; Bodoni Ornaments; Bradley Hand; Chalkboard SE; "
    "Chalkduster; Cochin; Copperplate; Courier; Courier New; Damascus; DB LCD Temp; Devanagari Sangam MN; "
    "Didot; DIN Alternate; DIN Condensed; Euphemia UCAS; Farah; Futura; Geeza Pro; Georgia; Gill Sans; "
    "Gujarati Sangam MN; Gurmukhi MN; Heiti SC; Heiti TC; Helvetica; Helvetica Neue; "
    "Hiragino Kaku Gothic ProN; Hiragino Mincho ProN; Hoefler Text; Iowan Old Style; Kailasa; "
    "Kannada Sangam MN; Khmer Sangam MN; Kohinoor Devanagari; Lao Sangam MN; Malayalam Sangam MN; Marion; "
    "Marker Felt; Menlo; Mishafi; Noteworthy; Optima; Oriya Sangam MN; Palatino; Papyrus; Party LET; "
    "Savoye LET; Sinhala Sangam MN; Snell Roundhand; Superclarendon; Symbol; Tamil Sangam MN; "
    "Telugu Sangam MN; Thonburi; Times New Roman; Trebuchet MS; Verdana; Zapf Dingbats; Zapfino";
const char kFileKeys[] =
    "_H_AmericanTypewriter, _H_Avenir, _H_AvenirNext, _H_AvenirNextCondensed, _H_Baskerville, "
    "_H_Bodoni-Ornaments, _H_Bodoni72, _H_Bodoni72-Book-SmallCaps, _H_Bodoni72-OldStyle, _H_BradleyHand-Bold, "
    "_H_ChalkboardSE, _H_Cochin, _H_Courier, _H_Didot, _H_Futura, _H_GillSans, _H_Helvetica, _H_HelveticaNeue, "
    "_H_HelveticaNeueExtras, _H_HelveticaNeueInterface, _H_HelveticaNeueLights, _H_HoeflerText, _H_Marion, "
    "_H_MarkerFeltThin, _H_MarkerFeltWide, _H_Menlo, _H_Noteworthy, _H_Optima, _H_Palatino, _H_PartyLET, "
    "_H_SnellRoundhand, _H_ZapfDingbats, AcademyEngraved, AlNile, AmericanTypewriter, AppleColorEmoji@2x, "
    "AppleColorEmoji_1x, AppleColorEmoji_2x, AppleGothic, AppleSDGothicNeo-Bold, AppleSDGothicNeo-Light, "
    "AppleSDGothicNeo-Medium, AppleSDGothicNeo-Regular, AppleSDGothicNeo-SemiBold, AppleSDGothicNeo-Thin, "
    "AppleSDGothicNeo-UltraLight, AppleSDGothicNeoBold, AppleSDGothicNeoMedium, Arial, ArialBold, "
    "ArialBoldItalic, ArialHB, ArialHBBold, ArialItalic, ArialRoundedMTBold, Avenir, AvenirNext, "
    "AvenirNextCondensed, BanglaSangamMN, Baskerville, Bodoni-Ornaments, Bodoni72, Bodoni72-Book-SmallCaps, "
    "Bodoni72-OldStyle, BradleyHand-Bold, ChalkboardSE, Chalkduster, Cochin, Copperplate, Courier, CourierNew, "
    "CourierNewBold, CourierNewBoldItalic, CourierNewItalic, Damascus, DB_LCD_Temp-Black, DevanagariSangamMN, "
    "Didot, DINAlternate-bold, DINCondensed-bold, EuphemiaCAS, Fallback, Farah, Futura, GeezaPro, "
    "GeezaProBold, GeezaProLight, Georgia, GeorgiaBold, GeorgiaBoldItalic, GeorgiaItalic, GillSans, "
    "GujaratiSangamMN, GurmukhiMN, Helvetica, HelveticaNeue, HelveticaNeueExtras, HelveticaNeueInterface, "
    "HelveticaNeueLights, HiraginoKakuGothicProNW3, HiraginoKakuGothicProNW6, HiraginoKakuGothicW1, "
    "HiraginoKakuGothicW2, HiraginoKakuGothicW3, HiraginoKakuGothicW6, HiraginoMinchoProNW3, "
    "HiraginoMinchoProNW6, HKGPW3UI, HoeflerText, IowanOldStyle, Kailasa, KannadaSangamMN, Keycaps, "
    "KeycapsPad, KhmerSangamMN, Kohinoor, LaoSangamMN, LastResort, LockClock, MalayalamSangamMN, Marion, "
    "MarkerFeltThin, MarkerFeltWide, Menlo, Mishafi, Noteworthy, Optima, OriyaSangamMN, Palatino, Papyrus, "
    "PartyLET, PhoneKeyCaps, PhoneKeyCapsThree, PhoneKeyCapsTwo, PhonepadTwo, SanFranciscoDisplay-Black, "
    "SanFranciscoDisplay-Bold, SanFranciscoDisplay-Heavy, SanFranciscoDisplay-Light, "
    "SanFranciscoDisplay-Medium, SanFranciscoDisplay-Regular, SanFranciscoDisplay-Semibold, "
    "SanFranciscoDisplay-Thin, SanFranciscoDisplay-Ultralight, SanFranciscoRounded-Black, "
    "SanFranciscoRounded-Bold, SanFranciscoRounded-Heavy, SanFranciscoRounded-Light, "
    "SanFranciscoRounded-Medium, SanFranciscoRounded-Regular, SanFranciscoRounded-Semibold, "
    "SanFranciscoRounded-Thin, SanFranciscoRounded-Ultralight, SanFranciscoText-Bold, SanFranciscoText-BoldG1, "
    "SanFranciscoText-BoldG2, SanFranciscoText-BoldG3, SanFranciscoText-BoldItalic, "
    "SanFranciscoText-BoldItalicG1, SanFranciscoText-BoldItalicG2, SanFranciscoText-BoldItalicG3, "
    "SanFranciscoText-Heavy, SanFranciscoText-HeavyItalic, SanFranciscoText-Light, "
    "SanFranciscoText-LightItalic, SanFranciscoText-Medium, SanFranciscoText-MediumItalic, "
    "SanFranciscoText-Regular, SanFranciscoText-RegularG1, SanFranciscoText-RegularG2, "
    "SanFranciscoText-RegularG3, SanFranciscoText-RegularItalic, SanFranciscoText-RegularItalicG1, "
    "SanFranciscoText-RegularItalicG2, SanFranciscoText-RegularItalicG3, SanFranciscoText-Semibold, "
    "SanFranciscoText-SemiboldItalic, SanFranciscoText-Thin, SanFranciscoText-ThinItalic, Savoye, "
    "SinhalaSangamMN, SnellRoundhand, STHeiti-Light, STHeiti-Medium, STHeiti-Thin, STHeiti-UltraLight, "
    "SukhumvitSetUI, SuperClarendon, Symbol, TamilSangamMN, TeluguSangamMN, Thonburi, ThonburiBold, "
    "TimesNewRoman, TimesNewRomanBold, TimesNewRomanBoldItalic, TimesNewRomanItalic, TrebuchetMS, "
    "TrebuchetMSBold, TrebuchetMSBoldItalic, TrebuchetMSItalic, Verdana, VerdanaBold, VerdanaBoldItalic, "
    "VerdanaItalic, ZapfDingbats, Zapfino";

std::set<std::string> SplitNames(const std::string& text, const std::string& separator)
{
    std::set<std::string> names;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        names.insert(text.substr(start, end - start));
        if (end == std::string::npos)
            return names;
        start = end + separator.size();
    }
}

// Each variant's rows, whatever of them the table holds, stay inside what its system version has: its files,
// faces and families at most as many as that version's, every file key and family one of the names that occur,
// every face's flags a value the rasteriser gives those files and style flags of italic and bold only.
TEST_F(SystemFontTableTest, EveryVariantHoldsOnlyNamesAndFlagsOfItsVersionsFiles)
{
    const std::set<std::string> families = SplitNames(kFamilies, "; ");
    const std::set<std::string> keys = SplitNames(kFileKeys, ", ");
    ASSERT_EQ(families.size(), 111u);
    ASSERT_EQ(keys.size(), 207u);
    const std::set<SInt32> faceFlags = {57, 537, 601, 2073, 2075, 2077, 2079, 2105, 2107, 2137, 2139};
    struct Counts {
        size_t faces, files, families;
    };
    const Counts kCounts[5] = {{221, 96, 76}, {301, 119, 98}, {297, 123, 101}, {314, 121, 108}, {358, 165, 111}};
    for (int variant = 0; variant < 5; ++variant) {
        SCOPED_TRACE(variant);
        SystemFontTable table;
        FillSystemFontTableVariant(table, variant);
        ASSERT_FALSE(table.empty());
        size_t faces = 0;
        std::set<std::string> seenFamilies;
        for (const auto& [key, byIndex] : table) {
            EXPECT_EQ(keys.count(key), 1u) << key;
            for (const auto& [index, face] : byIndex) {
                ++faces;
                EXPECT_GE(index, 0) << key;
                EXPECT_EQ(families.count(face.familyName), 1u) << key << " " << index << " " << face.familyName;
                seenFamilies.insert(face.familyName);
                EXPECT_EQ(faceFlags.count(face.faceFlags), 1u) << key << " " << index << " " << face.faceFlags;
                EXPECT_EQ(face.styleFlags & ~3, 0) << key << " " << index;
                EXPECT_STRNE(face.styleName, "") << key << " " << index;
            }
        }
        EXPECT_LE(faces, kCounts[variant].faces);
        EXPECT_LE(table.size(), kCounts[variant].files);
        EXPECT_LE(seenFamilies.size(), kCounts[variant].families);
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
