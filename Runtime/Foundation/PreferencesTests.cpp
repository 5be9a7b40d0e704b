/*
 * Exercises the preference functions with the in-process map and with a replacement platform
 * table, then a few small neighbours: the copy buffer, the authorization dialog and the active
 * color space. Hooks and stored values are process-wide, so tests that install hooks remove them
 * before they end, and the preference keys differ from test to test.
 */
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/PreferenceHooks.h"
#include "Runtime/Foundation/Preferences.h"
#include "Runtime/Foundation/SystemCopyBuffer.h"
#include "Runtime/Foundation/UserAuthorizationDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(Preferences, BoolIsStoredAsYesOrNo)
{
    SetPreferenceBool("test.flagOn", true);
    SetPreferenceBool("test.flagOff", false);
    EXPECT_EQ(GetPreferenceString("test.flagOn"), "yes");
    EXPECT_EQ(GetPreferenceString("test.flagOff"), "no");
    EXPECT_TRUE(GetPreferenceBool("test.flagOn", false));
    EXPECT_FALSE(GetPreferenceBool("test.flagOff", true));
}

TEST(Preferences, OtherTextGivesTheDefault)
{
    // Upper case is not the stored form, so the result must follow the default both ways.
    SetPreferenceString("test.odd", "YES");
    EXPECT_TRUE(GetPreferenceBool("test.odd", true));
    EXPECT_FALSE(GetPreferenceBool("test.odd", false));
    EXPECT_TRUE(GetPreferenceBool("test.missing", true));
    EXPECT_EQ(GetPreferenceString("test.missing"), "");
}

namespace {
// Stands in for the platform's store; being separate from the in-process map, it shows which of
// the two a call reached.
std::map<std::string, std::string> s_Platform;
LabeledString PlatformGet(const char* key, const char* defaultValue)
{
    auto found = s_Platform.find(key);
    return LabeledString(found != s_Platform.end() ? found->second.c_str() : defaultValue);
}
void PlatformSet(const char* key, const char* value) { s_Platform[key] = value; }
}  // namespace

TEST(Preferences, PlatformHooksTakeOverAndCanBeRemoved)
{
    SetPreferenceString("test.local", "before");
    SetPreferenceHooks({.getString = &PlatformGet, .setString = &PlatformSet});
    // Goes through SetPreferenceString to PlatformSet, which is why the text "yes" turns up in
    // s_Platform.
    SetPreferenceBool("test.platform", true);
    EXPECT_EQ(s_Platform["test.platform"], "yes");
    EXPECT_TRUE(GetPreferenceBool("test.platform", false));
    EXPECT_EQ(GetPreferenceString("test.local"), "");  // the in-process map is not consulted
    ResetPreferenceHooks();
    EXPECT_EQ(GetPreferenceString("test.local"), "before");
    // This value was written only to s_Platform, so the in-process map does not know it.
    EXPECT_EQ(GetPreferenceString("test.platform"), "");
}

TEST(SystemCopyBuffer, SetterAssignsAndGetterCopies)
{
    SetSystemCopyBuffer("clip");
    LabeledString copy = GetSystemCopyBuffer();
    // Changing the returned text must not reach the buffer, which still reads "clip".
    copy += "!";
    EXPECT_EQ(GetSystemCopyBuffer(), "clip");
    SetSystemCopyBuffer("");
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}

TEST(UserAuthorizationDialog, NoRequestMeansNoDialog) { EXPECT_EQ(UpdateUserAuthorizationDialog(nullptr), nullptr); }

namespace {
int LinearPlayer() { return kLinearColorSpace; }
int PlayerWithoutSettings() { return kUninitializedColorSpace; }
}  // namespace

TEST(ColorSpace, GammaUntilThePlayerAnswers)
{
    // Expects that no hook is installed yet; the null hook at the end restores that state.
    EXPECT_EQ(GetActiveColorSpace(), kGammaColorSpace);
    SetActiveColorSpaceHook(LinearPlayer);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    SetActiveColorSpaceHook(PlayerWithoutSettings);
    // The hook's uninitialized value is passed through as it is, not replaced by gamma.
    EXPECT_EQ(GetActiveColorSpace(), -1);
    SetActiveColorSpaceHook(nullptr);
    EXPECT_EQ(GetActiveColorSpace(), kGammaColorSpace);
}
