#include "Runtime/Platform/iOS/WebViewController.h"

#include "Platform/iOS/Application.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/View.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Build settings, so that the player's pause state can change, and a headless application with a key window.
class WebViewControllerTest : public SettingsTest::SettingsTestBase {
protected:
    void SetUp() override
    {
        SettingsTestBase::SetUp();
        GetManagerContext().SetManager(ManagerContext::kBuildSettings, Make<BuildSettings>());
        iOS::SetExitHook(&iOS::Testing::RecordExit);
        iOS::ApplicationConfig config;
        config.display = iOS::DisplayMode::Headless;
        ASSERT_TRUE(iOS::Application::Launch(m_Delegate, config));
        m_Window = std::make_unique<iOS::Window>(iOS::Screen::Main()->Bounds());
        m_Window->MakeKeyAndVisible();
        iOS::Application::Shared()->SetStatusBarHidden(true);
        SetPlayerPauseState(2);  // the opener pauses the player
        ASSERT_EQ(GetPlayerPauseState(), 2);
    }
    void TearDown() override
    {
        SetPlayerPauseState(0);
        m_Window.reset();
        iOS::Application::Shutdown();
        iOS::RunLoop::Main().Reset();
        iOS::SetExitHook(nullptr);
        SettingsTestBase::TearDown();
    }
    iOS::Testing::RecordingDelegate m_Delegate;
    std::unique_ptr<iOS::Window> m_Window;
};

TEST_F(WebViewControllerTest, LoadingShowsThePageAndCloseRemovesItAndResumesThePlayer)
{
    WebViewController controller;
    EXPECT_EQ(controller.GetWebView().Frame(), iOS::MakeRect(0, 16, 320, 432));
    EXPECT_EQ(controller.GetCloseButton().Frame(), iOS::MakeRect(0, 448, 320, 32));
    EXPECT_EQ(controller.GetCloseButton().Title(), "Close");
    EXPECT_EQ(controller.GetCloseButton().ButtonType(), iOS::kButtonTypeRoundedRect);
    EXPECT_TRUE(controller.GetWebView().ScalesPageToFit());
    EXPECT_EQ(controller.GetWebView().BackgroundColor(), iOS::kWhiteColor);

    controller.Load("https://example.com/news");
    EXPECT_EQ(controller.GetWebView().Superview(), m_Window.get());
    EXPECT_EQ(controller.GetCloseButton().Superview(), m_Window.get());
    // The web view first, the button above it.
    EXPECT_EQ(m_Window->Subviews().back(), &controller.GetCloseButton());
    EXPECT_FALSE(iOS::Application::Shared()->IsStatusBarHidden());
    EXPECT_EQ(controller.GetWebView().RequestedURL(), "https://example.com/news");
    // The geometry does not follow the screen (568 x 320 points here).
    EXPECT_EQ(controller.GetWebView().Frame(), iOS::MakeRect(0, 16, 320, 432));

    // Closed while the page still loads: gone at once, the player runs.
    EXPECT_TRUE(controller.GetWebView().IsLoading());
    controller.GetCloseButton().SendActions(iOS::kControlEventTouchUpInside);
    EXPECT_EQ(controller.GetWebView().Superview(), nullptr);
    EXPECT_EQ(controller.GetCloseButton().Superview(), nullptr);
    EXPECT_TRUE(iOS::Application::Shared()->IsStatusBarHidden());
    EXPECT_EQ(GetPlayerPauseState(), 0);
    EXPECT_FALSE(controller.GetWebView().IsLoading());
}

TEST_F(WebViewControllerTest, AFailedLoadShowsTheErrorPageAndStaysOpen)
{
    WebViewController controller;
    controller.Load("https://unreachable.invalid/");
    controller.GetWebView().FailLoad("A server with the specified hostname could not be found.");
    EXPECT_EQ(controller.GetWebView().HTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>A server with the specified hostname "
              "could not be found.</font></center></html>");
    EXPECT_EQ(controller.GetWebView().Superview(), m_Window.get());
    EXPECT_EQ(GetPlayerPauseState(), 2);

    // A description quoting markup stays text.
    EXPECT_EQ(WebViewErrorPage("<script>alert('x')</script> & \"more\""),
              "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;alert(&#39;x&#39;)&lt;/"
              "script&gt; &amp; &quot;more&quot;</font></center></html>");
}

TEST_F(WebViewControllerTest, ReleasingTheControllerRemovesItsViews)
{
    {
        WebViewController controller;
        controller.Load("https://example.com/");
        EXPECT_EQ(m_Window->Subviews().size(), 2u);
    }
    EXPECT_TRUE(m_Window->Subviews().empty());
}

}  // namespace
