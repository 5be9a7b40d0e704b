/*
 * Exercises both ad wrappers without an ad network. The Simulate calls on the ad views stand for
 * delegate events, and posted view controller notifications stand for rotation and for views
 * coming and going. Results are read from the view's frame, the platform event flags, the player's
 * pause state and the console. The geometry tests use a parent of 320 x 480 points, so expected
 * centres can be worked out by hand.
 */
#include "Classes/Vexil/VexilAds.h"

#include "Classes/UI/VexilViewControllerBase.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformEvents.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Build settings, so that the player can pause.
class AdsTest : public SettingsTest::SettingsTestBase {
protected:
    void SetUp() override
    {
        SettingsTestBase::SetUp();
        GetManagerContext().SetManager(ManagerContext::kBuildSettings, Make<BuildSettings>());
        // Observers and event flags are process-wide; both are cleared before and after, so that
        // no test sees another's.
        iOS::NotificationCenter::Default().RemoveAllObservers();
        GetPlatformEventFlags() = PlatformEventFlags{};
        m_Parent = std::make_unique<iOS::View>(iOS::MakeRect(0, 0, 320, 480));
    }
    void TearDown() override
    {
        // The pause is lifted while the build settings are still in place; the base class is torn
        // down last.
        SetPlayerPauseState(0);
        ResetInterstitialPresentationForTests();
        GetPlatformEventFlags() = PlatformEventFlags{};
        m_Parent.reset();
        iOS::NotificationCenter::Default().RemoveAllObservers();
        SettingsTestBase::TearDown();
    }
    // The wrapper positions by centre but stores a frame, so the tests compare centres.
    static iOS::Point Center(const iOS::View& view)
    {
        const iOS::Rect f = view.Frame();
        return iOS::Point{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
    }

    std::unique_ptr<iOS::View> m_Parent;
};

TEST_F(AdsTest, ABannerSitsAtItsLayoutPlaceAndBelowTheParentWhileHidden)
{
    // Layout code 1 is the bottom edge.
    VexilADBanner banner(m_Parent.get(), 1);
    iOS::BannerView& view = *banner.View();
    EXPECT_EQ(view.Superview(), m_Parent.get());
    EXPECT_EQ(view.AutoresizingMask(), 18u);
    EXPECT_FALSE(banner.AdVisible());
    // The first layout measured the view at the parent's size: far below.
    EXPECT_EQ(Center(view), (iOS::Point{160, 960}));
    EXPECT_EQ(view.Frame().size, (iOS::Size{320, 50}));
    banner.ShowBanner(true);
    // Bottom edge: x = 320 / 2 = 160 and y = 480 - 50 / 2 = 455.
    EXPECT_EQ(Center(view), (iOS::Point{160, 455}));
    banner.ShowBanner(false);
    // Not shown: y = 480 + 50 = 530, so the top edge is at 505, below the parent.
    EXPECT_EQ(Center(view), (iOS::Point{160, 530}));
    EXPECT_FALSE(view.IsHidden());

    // Manual: a banner stays centred across and takes only y from the user's centre.
    banner.ShowBanner(true);
    banner.LayoutBanner(-1);
    banner.PositionForUserLayout(iOS::Point{40, 100});
    EXPECT_EQ(Center(view), (iOS::Point{160, 100}));
    banner.LayoutBanner(0);
    // Top edge: y = 50 / 2 = 25.
    EXPECT_EQ(Center(view), (iOS::Point{160, 25}));
}

TEST_F(AdsTest, MediumRectanglesTakeBothLayoutParts)
{
    // Code 6 is 1 << 2 | 2: right edge, centred vertically.
    VexilADBanner banner(m_Parent.get(), 6, iOS::kAdTypeMediumRectangle);
    banner.ShowBanner(true);
    banner.ShowBanner(true);  // once more now that the view has its fitted size
    struct Case {
        int32_t code;
        double x, y;
    };
    // code = horizontal << 2 | vertical; the user centre is (50, 60).
    banner.PositionForUserLayout(iOS::Point{50, 60});
    // With a 300 x 250 ad, left is x = 150, right 320 - 150 = 170, top y = 125 and bottom 480 -
    // 125 = 355. Code 9 is 2 << 2 | 1, so centred across at the bottom: (160, 355). Codes 15 and
    // -1 both end at the user centre, 15 because each part is 3.
    for (const Case& c : {Case{6, 170, 240}, Case{0, 150, 125}, Case{1, 150, 355}, Case{9, 160, 355}, Case{5, 170, 355},
                          Case{10, 160, 240}, Case{15, 50, 60}, Case{-1, 50, 60}}) {
        banner.LayoutBanner(c.code);
        EXPECT_EQ(Center(*banner.View()), (iOS::Point{c.x, c.y})) << c.code;
        EXPECT_EQ(banner.View()->Frame().size, (iOS::Size{300, 250})) << c.code;
    }
}

TEST_F(AdsTest, BannerEventsReachTheEngineAndItsActionPausesThePlayer)
{
    VexilADBanner banner(m_Parent.get(), 1);
    banner.ShowBanner(true);
    banner.View()->SimulateAdLoaded();
    EXPECT_EQ(GetPlatformEventFlags().bannerLoaded, 1);
    // The delegate's answer comes back as the result, so this also checks that the action may
    // begin.
    ASSERT_TRUE(banner.View()->SimulateTap(false));
    EXPECT_TRUE(VexilIsPlayerPaused());
    // The tap alone does not count as a click; finishing the action does.
    EXPECT_EQ(GetPlatformEventFlags().bannerClicked, 0);
    banner.View()->SimulateActionFinished();
    EXPECT_FALSE(VexilIsPlayerPaused());
    EXPECT_EQ(GetPlatformEventFlags().bannerClicked, 1);
    // An action that leaves the application does not pause.
    ASSERT_TRUE(banner.View()->SimulateTap(true));
    EXPECT_FALSE(VexilIsPlayerPaused());

    // While the interface turns the banner hides; afterwards it shows again where it belongs.
    PostViewControllerNotification("kVexilInterfaceWillChangeOrientation");
    EXPECT_TRUE(banner.View()->IsHidden());
    PostViewControllerNotification("kVexilInterfaceDidChangeOrientation");
    EXPECT_FALSE(banner.View()->IsHidden());

    ConsoleCapture console;
    banner.View()->SimulateFailure("no ad inventory");
    EXPECT_TRUE(console.Contains("ADBannerView error: no ad inventory\n"));
    EXPECT_FALSE(banner.AdVisible());
    // A failed ad leaves the place it was shown at: 480 + 50 = 530.
    EXPECT_EQ(Center(*banner.View()), (iOS::Point{160, 530}));
}

TEST_F(AdsTest, ReleasingABannerTakesItOutOfItsParent)
{
    {
        // The inner scope ends the banner while the parent lives on to be inspected.
        VexilADBanner banner(m_Parent.get(), 0);
        EXPECT_EQ(m_Parent->Subviews().size(), 1u);
    }
    EXPECT_TRUE(m_Parent->Subviews().empty());
    // No listener is left behind to call a released banner.
    PostViewControllerNotification("kVexilInterfaceWillChangeOrientation");
}

TEST_F(AdsTest, ShowingAnInterstitialPausesOnceAndReturningResumesOnce)
{
    // Declared before the interstitial so that it is destroyed after it: the wrapper keeps only a
    // plain pointer.
    VexilDefaultViewController game;
    VexilInterstitialAd interstitial(&game, true);
    iOS::InterstitialAd* first = interstitial.View();
    first->SimulateLoaded();
    EXPECT_EQ(GetPlatformEventFlags().interstitialLoaded, 1);

    interstitial.Show();
    EXPECT_TRUE(first->IsPresented());
    // Already 2 when Show returns: the disappearance arrives during the presentation and moves the
    // state from 1.
    EXPECT_EQ(GetInterstitialPresentationState(), 2);
    EXPECT_TRUE(VexilIsPlayerPaused());
    // Another disappearance changes nothing.
    PostViewControllerNotification("kVexilViewDidDisappear");
    EXPECT_EQ(GetInterstitialPresentationState(), 2);

    first->SimulateClose();  // the ad is released inside: automatic reload
    EXPECT_FALSE(VexilIsPlayerPaused());
    EXPECT_EQ(GetInterstitialPresentationState(), 0);
    ASSERT_NE(interstitial.View(), nullptr);
    // A fresh ad has taken the place of the first, whose pointer must not be used from here on.
    EXPECT_FALSE(interstitial.View()->IsLoaded());
    EXPECT_EQ(iOS::InterstitialAd::LiveCount(), 1);
    // The game's view appearing again later resumes nothing.
    SetPlayerPauseState(2);
    PostViewControllerNotification("kVexilViewWillAppear");
    // The state is idle, so the notification leaves the pause set by this test in force.
    EXPECT_TRUE(VexilIsPlayerPaused());
}

TEST_F(AdsTest, AnInterstitialReloadsAfterAFailureButWithoutAutoReloadUnloadsAfterUse)
{
    VexilDefaultViewController game;
    // Automatic reload is off.
    VexilInterstitialAd once(&game, false);
    {
        ConsoleCapture console;
        once.View()->SimulateFailure("timed out");
        EXPECT_TRUE(console.Contains("ADInterstitialAd error: timed out\n"));
    }
    ASSERT_NE(once.View(), nullptr);  // a new ad at once, whatever the reload flag says
    once.View()->SimulateLoaded();
    once.View()->SimulateUnload();
    // After use the wrapper stays empty, since nothing reloads it by itself.
    EXPECT_EQ(once.View(), nullptr);
    once.Show();  // nothing to show
    EXPECT_EQ(GetInterstitialPresentationState(), 1);
    // Nothing was presented, so no disappearance came to pause the player.
    EXPECT_FALSE(VexilIsPlayerPaused());
    // Works from the empty state too, as UnloadAD returns early when there is no ad.
    once.ReloadAD();
    EXPECT_EQ(iOS::InterstitialAd::LiveCount(), 1);
}

}  // namespace
