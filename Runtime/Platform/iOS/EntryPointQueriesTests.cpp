/*
 * Checks the queries' answers with and without something behind them: no hooks, no loaded settings
 * and no quality level first, then hooks that answer with chosen values. Hook tables, the target
 * frame rate and the application root path are process-wide, so each test that sets one puts it
 * back at its end; the checks of default answers depend on that.
 */
#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerQualityHooks.h"

#include "TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace {

TEST(EntryPointQueryTest, TheDisplayLinkRateIsTheTargetRateWithinOneToSixty)
{
    struct Case {
        SInt32 target;
        SInt32 rate;
    };
    // The table takes both sides of each edge: 0 and 1 around the fallback to 30, 60 and 61 around
    // the upper limit.
    const Case kCases[] = {{-1, 30}, {0, 30}, {-100, 30}, {1, 1}, {45, 45}, {60, 60}, {61, 60}, {120, 60}};
    for (const Case& c : kCases) {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(VexilGetDisplayLinkFrameRate(), c.rate) << c.target;
    }
    // The target rate outlives this test, so it is left at -1, for which the query falls back to
    // 30.
    SetTargetFrameRate(-1);
}

TEST(EntryPointQueryTest, OnlyDisplayZeroIsActiveAndTheRelativeMouseIsAlwaysOnItAtTheOrigin)
{
    EXPECT_TRUE(VexilIsDisplayActive(0));
    EXPECT_FALSE(VexilIsDisplayActive(1));
    EXPECT_FALSE(VexilIsDisplayActive(-1));
    // Both start at 7, so the zeros expected below can only come from the call.
    float x = 7.0f;
    float y = 7.0f;
    EXPECT_EQ(VexilRelativeMouseAt(Vector2f(300.0f, -20.0f), &x, &y), 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(VexilPlatformInit());
}

TEST(EntryPointQueryTest, TheRenderingAPIIsTheShellsChoice)
{
    // Holds just while no rendering hook is installed, which is why the test resets the hooks when
    // it is done.
    EXPECT_EQ(VexilGetRenderingAPI(), 0);
    SetPlatformRenderingHooks({.getSelectedRenderingAPI = [] { return SInt32(3); }});
    EXPECT_EQ(VexilGetRenderingAPI(), 3);
    ResetPlatformLayerHooks();
}

// No engine is started here, so these values are the fallbacks passed to SettingOr, not values
// read from data.
TEST(EntryPointQueryTest, SettingsQueriesAnswerTheDefaultsBeforeTheSettingsAreLoaded)
{
    EXPECT_FALSE(VexilDepthAndStencilDisabled());
    EXPECT_TRUE(VexilUseOSAutorotation());
    EXPECT_EQ(VexilGetTargetResolution(), 0);
    EXPECT_EQ(VexilGetAccelerometerFrequency(), 60);
    EXPECT_EQ(VexilGetAppInBackgroundBehavior(), 0);
}

}  // namespace

namespace {

SInt32 s_QualitySamples = 0;
bool s_HasQuality = false;
// Writes the samples even when it answers false. In the case {false, 8, 2, 2} the 8 is therefore
// delivered and has to be ignored in favour of the requested 2.
bool QualityAntiAliasing(SInt32& antiAliasing)
{
    antiAliasing = s_QualitySamples;
    return s_HasQuality;
}

TEST(EntryPointQueryTest, AntiAliasingTakesTheQualityLevelsValueWithinZeroToFour)
{
    SetPlayerQualityHooks({.currentQualityAntiAliasing = &QualityAntiAliasing});
    struct Case {
        bool hasQuality;
        SInt32 quality;
        SInt32 requested;
        SInt32 samples;
    };
    // The limits apply to whichever value wins: quality 8 is cut to 4, and quality -3 becomes 0
    // instead of falling back to the requested 2. Without a quality level the request is limited
    // the same way, -1 to 0 and 16 to 4.
    const Case kCases[] = {{true, 8, 2, 4},   {true, 2, 4, 2},  {true, 0, 4, 0},  {true, -3, 2, 0},
                           {false, 8, -1, 0}, {false, 8, 2, 2}, {false, 0, 16, 4}};
    for (const Case& c : kCases) {
        s_HasQuality = c.hasQuality;
        s_QualitySamples = c.quality;
        EXPECT_EQ(VexilGetAntiAliasingSamples(c.requested), c.samples)
            << c.hasQuality << " " << c.quality << " " << c.requested;
    }
    ResetPlayerHooks();
}

TEST(EntryPointQueryTest, DeviceTextsAndFoldersComeFromTheShellWithDefaultsWithoutIt)
{
    // Gives the default folder answers a known root, so that the two folder queries can be
    // compared with the engine's own paths.
    SetApplicationRootPath("/tmp/vexil-entry-root");
    EXPECT_STREQ(VexilGetDeviceModel(), "");
    EXPECT_STREQ(VexilGetSystemVersion(), "");
    EXPECT_EQ(VexilGetDocumentsDirectory(), GetDocumentsDirectoryPath());
    EXPECT_EQ(VexilGetCachesDirectory(), GetCachesDirectoryPath());
    EXPECT_EQ(VexilGetTargetDisplaySurface(), nullptr);

    // The system name hook is present but answers null, which is a different route to "" than
    // having no hook at all.
    SetPlatformDeviceInfoHooks({
        .getDeviceModel = [] { return "iPhone7,2"; },
        .getSystemName = [] { return static_cast<const char*>(nullptr); },
        .getDocumentsDirectory = [] { return "/shell/Documents"; },
    });
    EXPECT_STREQ(VexilGetDeviceModel(), "iPhone7,2");
    EXPECT_STREQ(VexilGetSystemName(), "");
    EXPECT_EQ(VexilGetDocumentsDirectory(), "/shell/Documents");
    ResetPlatformLayerHooks();
    SetApplicationRootPath(nullptr);
}

}  // namespace

namespace {

TEST(EntryPointQueryTest, APlatformStringBecomesItsUTF8Text)
{
    // C3 A9 is one two-byte character in UTF-8. The lone C3 further down is a lead byte without
    // its continuation byte, so that string is malformed.
    EXPECT_EQ(VexilStringFromNSString("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(VexilStringFromNSString(""), "");
    // Not UTF-8: the platform string has no UTF-8 form.
    EXPECT_EQ(VexilStringFromNSString("\xC3"), "");
}

TEST(EntryPointQueryTest, HeadersBecomeADictionaryWithoutTheEntriesThatAreNoText)
{
    // Of five entries three survive: FF can never occur in UTF-8, and the key ending in C3 breaks
    // off inside a character. The entry with empty key and value is valid text and has to stay.
    const std::map<std::string, std::string> headers = {
        {"Accept", "*/*"}, {"X-Name", "Zo\xC3\xAB"}, {"X-Bad-Value", "\xFF"}, {"X-\xC3", "bad key"}, {"", ""}};
    LogCapture log;
    const PlatformStringDictionary dictionary = VexilDictionaryFromHeaders(headers);
    // Two skipped entries give two warnings, one for the bad value and one for the bad key.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "not valid UTF-8"), 2);
    EXPECT_EQ(dictionary, (PlatformStringDictionary{{"Accept", "*/*"}, {"X-Name", "Zo\xC3\xAB"}, {"", ""}}));
    EXPECT_TRUE(VexilDictionaryFromHeaders({}).empty());
}

}  // namespace
