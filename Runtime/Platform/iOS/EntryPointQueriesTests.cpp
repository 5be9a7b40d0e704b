#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryPointQueryTest, TheDisplayLinkRateIsTheTargetRateWithinOneToSixty)
{
    struct Case {
        SInt32 target;
        SInt32 rate;
    };
    const Case kCases[] = {{-1, 30}, {0, 30}, {-100, 30}, {1, 1}, {45, 45}, {60, 60}, {61, 60}, {120, 60}};
    for (const Case& c : kCases) {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(VexilGetDisplayLinkFrameRate(), c.rate) << c.target;
    }
    SetTargetFrameRate(-1);
}

TEST(EntryPointQueryTest, OnlyDisplayZeroIsActiveAndTheRelativeMouseIsAlwaysOnItAtTheOrigin)
{
    EXPECT_TRUE(VexilIsDisplayActive(0));
    EXPECT_FALSE(VexilIsDisplayActive(1));
    EXPECT_FALSE(VexilIsDisplayActive(-1));
    float x = 7.0f;
    float y = 7.0f;
    EXPECT_EQ(VexilRelativeMouseAt(Vector2f(300.0f, -20.0f), &x, &y), 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_TRUE(VexilPlatformInit());
}

TEST(EntryPointQueryTest, TheRenderingAPIIsTheShellsChoice)
{
    EXPECT_EQ(VexilGetRenderingAPI(), 0);
    PlatformLayerHooks hooks = GetPlatformLayerHooks();
    hooks.getSelectedRenderingAPI = [] { return SInt32(3); };
    SetPlatformLayerHooks(hooks);
    EXPECT_EQ(VexilGetRenderingAPI(), 3);
    ResetPlatformLayerHooks();
}

TEST(EntryPointQueryTest, SettingsQueriesAnswerTheDefaultsBeforeTheSettingsAreLoaded)
{
    EXPECT_FALSE(VexilDepthAndStencilDisabled());
    EXPECT_TRUE(VexilUseOSAutorotation());
    EXPECT_EQ(VexilGetTargetResolution(), 0);
    EXPECT_EQ(VexilGetAccelerometerFrequency(), 60);
    EXPECT_EQ(VexilGetAppInBackgroundBehavior(), 0);
}

}  // namespace
