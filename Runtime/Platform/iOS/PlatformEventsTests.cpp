#include "Runtime/Platform/iOS/PlatformEvents.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/Internal/DisplayList.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PlatformEventsTest {

std::vector<std::string> g_Calls;
bool g_ClickThrows = false;

// The ad classes of a game that shows banners; the interstitial class sits in an assembly the script manager
// does not open, so its method is missing.
struct ADBannerView : Transil::Object {
    TRANSIL_CLASS(ADBannerView);
    static void FireBannerWasClicked()
    {
        g_Calls.push_back("banner clicked");
        if (g_ClickThrows)
            Transil::Raise<Transil::InvalidOperationException>("click handler failed");
    }
    static void FireBannerWasLoaded() { g_Calls.push_back("banner loaded"); }
};

struct ADInterstitialAd : Transil::Object {
    TRANSIL_CLASS(ADInterstitialAd);
    static void FireInterstitialWasLoaded() { g_Calls.push_back("interstitial loaded"); }
};

TRANSIL_DEFINE_CLASS(ADBannerView, "VexilEngine.iOS", "ADBannerView", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(FireBannerWasClicked);
    TRANSIL_METHOD(FireBannerWasLoaded);
}

TRANSIL_DEFINE_CLASS(ADInterstitialAd, "VexilEngine.iOS", "ADInterstitialAd", "NotOpenedByTheManager", Transil::Object)
{
    TRANSIL_METHOD(FireInterstitialWasLoaded);
}

class PlatformEventsTest : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        g_Calls.clear();
        g_ClickThrows = false;
        GetPlatformEventFlags() = PlatformEventFlags{0, 0, 0, 0};
    }
    void TearDown() override
    {
        GetPlatformEventFlags() = PlatformEventFlags{0, 0, 0, 0};
        ResetPlayerHooks();
        ScriptRuntimeTest::TearDown();
    }

    // One frame's delivery; answers what it logged.
    static std::string Frame(bool throughThePlayerHook = false)
    {
        LogCapture log;
        if (throughThePlayerHook)
            GetPlayerPlatformHooks().processPlatformEvents();
        else
            ProcessPlatformEvents();
        return log.Stop();
    }
};

TEST_F(PlatformEventsTest, EachRaisedFlagGivesOneCallInItsFrame)
{
    InstallPlatformPlayerHooks();
    PlatformEventFlags& flags = GetPlatformEventFlags();
    flags.bannerClicked = 1;
    flags.bannerClicked = 1;  // raised twice before the frame
    flags.bannerLoaded = 1;
    flags.displaysUpdated = 1;  // the engine's own Display class: called, nothing to observe but the cleared flag
    Frame(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"banner clicked", "banner loaded"}));
    EXPECT_EQ(flags.displaysUpdated, 0);
    EXPECT_EQ(flags.bannerClicked, 0);
    EXPECT_EQ(flags.bannerLoaded, 0);

    g_Calls.clear();
    EXPECT_EQ(Frame(true), "");
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(PlatformEventsTest, AThrowingHandlerIsLoggedAndTheNextFlagStillRuns)
{
    g_ClickThrows = true;
    GetPlatformEventFlags().bannerClicked = 1;
    GetPlatformEventFlags().bannerLoaded = 1;
    LogCapture log;
    ProcessPlatformEvents();
    const std::string logged = log.Stop();
    EXPECT_NE(logged.find("click handler failed"), std::string::npos) << logged;
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"banner clicked", "banner loaded"}));
    EXPECT_EQ(GetPlatformEventFlags().bannerClicked, 0);
}

TEST_F(PlatformEventsTest, AMissingHandlerMakesNoCallAndIsLoggedOnce)
{
    std::string logged;
    for (int frame = 0; frame < 3; ++frame) {
        GetPlatformEventFlags().interstitialLoaded = 1;
        GetPlatformEventFlags().bannerLoaded = 1;
        logged += Frame();
        EXPECT_EQ(GetPlatformEventFlags().interstitialLoaded, 0);
    }
    EXPECT_EQ(LogCapture::CountOccurrences(logged, "VexilEngine.iOS.ADInterstitialAd.FireInterstitialWasLoaded"), 1)
        << logged;
    EXPECT_EQ(g_Calls, std::vector<std::string>(3, "banner loaded"));
}

TEST(PlatformEvents, WithoutAScriptRuntimeFlagsAreClearedWithoutCalls)
{
    GetPlatformEventFlags() = PlatformEventFlags{1, 1, 1, 1};
    LogCapture log;
    ProcessPlatformEvents();
    EXPECT_EQ(log.Stop(), "");
    const PlatformEventFlags& flags = GetPlatformEventFlags();
    EXPECT_EQ(flags.displaysUpdated + flags.bannerClicked + flags.bannerLoaded + flags.interstitialLoaded, 0);
}

}  // namespace PlatformEventsTest

namespace PlatformEventsTest {

TEST_F(PlatformEventsTest, TheAdForwardsRaiseTheirFlagsOnly)
{
    VexilNotifyBannerClicked(nullptr);
    VexilNotifyBannerLoaded(nullptr);
    VexilNotifyInterstitialLoaded(nullptr);
    const PlatformEventFlags& flags = GetPlatformEventFlags();
    EXPECT_EQ(flags.displaysUpdated, 0);
    EXPECT_EQ(flags.bannerClicked, 1);
    EXPECT_EQ(flags.bannerLoaded, 1);
    EXPECT_EQ(flags.interstitialLoaded, 1);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(PlatformEventsTest, TheDisplayListHoldsTheAvailableScreensInOrder)
{
    // Screens are only passed on as native pointers, so stand-ins for them will do.
    int screens[3] = {};
    iOS::Screen* first = reinterpret_cast<iOS::Screen*>(&screens[0]);
    iOS::Screen* third = reinterpret_cast<iOS::Screen*>(&screens[2]);
    for (const std::vector<iOS::Screen*>& list : {std::vector<iOS::Screen*>{first}, {first, third}, {}}) {
        SCOPED_TRACE(list.size());
        ScriptingArrayPtr array = NewNativeDisplayArray(list);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(ScriptingObjectGetClass(array),
                  ScriptingArrayClassOf(m_Scripts->GetCommonClasses().m_System_IntPtr, 1));
        ASSERT_EQ(ScriptingArrayLength(array), SInt32(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(*static_cast<iOS::Screen**>(ScriptingArrayElementAddress(array, SInt32(i), sizeof(void*))),
                      list[i]);
    }

    // Without a launched application there are no screens: the scripts get an empty list, which their Display
    // class refuses (it has no main display to take) after emptying its own; the flag is set all the same.
    LogCapture log;
    VexilUpdateDisplayList([](iOS::Screen*) { return true; });
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "IndexOutOfRangeException"), 1);
    EXPECT_EQ(GetPlatformEventFlags().displaysUpdated, 1);
}

}  // namespace PlatformEventsTest
