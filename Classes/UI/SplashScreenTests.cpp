/*
 * Checks the choice of picture names against a table, and then the splash itself in a headless
 * application. Each fixture test launches with its own screen size and Info dictionary, shows the
 * splash and looks at the resulting view, controller and window. Where a real picture is needed, a
 * tiny PNG is written into a temporary bundle folder first, because the picture is loaded as soon
 * as the splash is created. The clean-up undoes the steps in reverse, from indicator and splash to
 * window and application.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Device.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(SplashImageName, FollowsScreenScaleVersionAndOrientation)
{
    struct Case {
        bool phone;
        bool iOS7;
        double scale;
        // In points, as the query expects: a 640 x 1136 pixel screen at scale 2 is entered as 320
        // x 568.
        double width, height;
        const char* orientation;
        const char* name;
    };
    const Case kCases[] = {
        {true, true, 2, 320, 568, "", "LaunchImage-700-568h@2x"},  // 4-inch phone
        {true, true, 2, 568, 320, "", "LaunchImage-700-568h@2x"},  // the same turned
        {true, true, 2, 375, 667, "", "LaunchImage-800-667h@2x"},  // 4.7-inch phone
        {true, true, 3, 375, 667, "", "LaunchImage-800-667h@2x"},  // display zoom keeps @2x
        {true, true, 3, 414, 736, "-Portrait", "LaunchImage-800-Portrait-736h@3x"},
        {true, true, 3, 736, 414, "-Landscape", "LaunchImage-800-Landscape-736h@3x"},
        {true, true, 2, 320, 480, "", "LaunchImage-700@2x"},  // 3.5-inch phone
        {true, false, 1, 320, 480, "", "LaunchImage"},
        {false, true, 2, 1024, 768, "-Landscape", "LaunchImage-700-Landscape@2x~ipad"},
        {false, true, 3, 1024, 768, "-Portrait", "LaunchImage-700-Portrait@2x~ipad"},  // never @3x
        {false, false, 1, 768, 1024, "-Portrait", "LaunchImage-Portrait~ipad"},
    };
    for (const Case& c : kCases) {
        SplashImageQuery query;
        query.phone = c.phone;
        query.iOS7OrLater = c.iOS7;
        query.scale = c.scale;
        query.bounds = iOS::Size{c.width, c.height};
        query.orientation = c.orientation;
        EXPECT_EQ(SplashImageName(query), c.name) << c.name;
    }
}

// Computes the checksum that PNG chunks carry, one bit at a time and without a lookup table. Empty
// input gives 0, the inverse of the starting value.
uint32_t Crc32(const unsigned char* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first, whatever the host's order: 640 is 0x280 and
// becomes 00 00 02 80.
void PutBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG whose header says width x height (its one pixel row is never read).
void WritePng(const std::string& path, uint32_t width, uint32_t height)
{
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The type letters share the buffer with the data because the chunk's checksum covers both.
    std::vector<unsigned char> header = {'I', 'H', 'D', 'R'};
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    // The length counts the data alone: 4 bytes of width, 4 of height and 5 more make 13. The four
    // type letters are left out.
    PutBigEndian(file, 13);
    file.insert(file.end(), header.begin(), header.end());
    // Runs over 17 bytes, type and data, but not over the length written before them.
    PutBigEndian(file, Crc32(header.data(), header.size()));
    // Nothing here depends on the width or height, so the bytes and their checksums can stay fixed
    // for every size.
    const unsigned char rest[] = {0x00, 0x00, 0x00, 0x0A, 'I',  'D',  'A',  'T',  0x78, 0x9C, 0x63, 0x00,
                                  0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00,
                                  0x00, 0x00, 'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    file.insert(file.end(), std::begin(rest), std::end(rest));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A headless application on a phone screen of the given pixels and scale, and a bundle with an Info.json.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the generated letters
        // over the X characters.
        char folderTemplate[] = "/tmp/vexil-splash-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        m_Bundle = folderTemplate;
        iOS::Bundle::Main().SetBundlePath(m_Bundle);
        InstallAppControllerHooks();
        iOS::Device::Current().Reset();
        // The version parts "-700" and "-800" in the expected names, and the use of the transition
        // method on rotation, rest on these two flags.
        isIOS7OrLater = isIOS8OrLater = true;
    }
    void TearDown() override
    {
        // The indicator keeps a plain pointer to the splash, so it goes first. Both calls do
        // nothing when the test has already hidden them.
        HideActivityIndicator();
        HideSplashScreen();
        m_Window.reset();
        iOS::Application::Shutdown();
        ResetPlatformLayerHooks();
        ResetShellState();
        iOS::Device::Current().Reset();
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be removed does not fail the test.
        std::filesystem::remove_all(m_Bundle, ignored);
    }

    // Width and height are pixels; with the scale they give the points the splash works in, such
    // as 640 x 1136 at 2 for 320 x 568.
    void Launch(int width, int height, double scale, const std::string& info)
    {
        std::ofstream(m_Bundle + "/Info.json") << info;
        // SetUp set this path while the folder was still empty; it is set again now that Info.json
        // is there.
        iOS::Bundle::Main().SetBundlePath(m_Bundle);
        iOS::ApplicationConfig config;
        config.display = iOS::DisplayMode::Headless;
        config.screenWidth = width;
        config.screenHeight = height;
        config.screenScale = scale;
        ASSERT_TRUE(iOS::Application::Launch(m_Delegate, config));
        // Needs the main screen, so it can be made only after the launch has succeeded.
        m_Window = std::make_unique<iOS::Window>(iOS::Screen::Main()->Bounds());
        m_Window->MakeKeyAndVisible();
    }

    iOS::ApplicationDelegate m_Delegate;
    std::unique_ptr<iOS::Window> m_Window;
    std::string m_Bundle;
};

TEST_F(SplashScreenTest, APhoneSplashWithPortraitNeverTurnsToLandscape)
{
    Launch(640, 1136, 2,
           R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait",
               "UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"]})");
    // Has to exist before the splash is shown, and under exactly the name the splash will ask for.
    WritePng(m_Bundle + "/LaunchImage-700-568h@2x.png", 640, 1136);
    ShowSplashScreen(m_Window.get());
    ASSERT_NE(SplashScreenController::Instance(), nullptr);
    // All three listed orientations would give 2 + 8 + 16; the two landscapes are dropped because
    // portrait is listed and this phone's splash does not turn.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2u);
    EXPECT_EQ(m_Window->RootViewController(), SplashScreenController::Instance());
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Superview(), m_Window.get());
    // Not orientable: no orientation part.
    EXPECT_EQ(splash->ImageName(), "LaunchImage-700-568h@2x");
    ASSERT_NE(splash->ImageView(), nullptr);
    ASSERT_NE(splash->ImageView()->GetImage(), nullptr);
    // The image reports the numbers from the file's header, not halved for the "@2x" in its name.
    EXPECT_EQ(splash->ImageView()->GetImage()->GetSize().width, 640);
    EXPECT_EQ(splash->ImageView()->GetImage()->GetSize().height, 1136);
    HideSplashScreen();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    // Hiding must leave nothing of the splash behind in the window, neither as root controller nor
    // as subview.
    EXPECT_EQ(m_Window->RootViewController(), nullptr);
    EXPECT_TRUE(m_Window->Subviews().empty());
}

TEST_F(SplashScreenTest, ALargePhoneSplashFollowsTheInterfaceOrientation)
{
    // 1242 x 2208 pixels at scale 3 are 414 x 736 points, the size that makes a phone splash
    // orientable.
    Launch(1242, 2208, 3,
           R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait",
               "UIInterfaceOrientationLandscapeLeft"]})");
    ShowSplashScreen(m_Window.get());
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    // Both listed orientations stay, because the narrowing to portrait applies only to a splash
    // that does not turn.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2u + 16u);
    EXPECT_EQ(splash->ImageName(), "LaunchImage-800-Portrait-736h@3x");
    // A missing picture leaves the view empty.
    ASSERT_NE(splash->ImageView(), nullptr);
    EXPECT_EQ(splash->ImageView()->GetImage(), nullptr);
    EXPECT_EQ(splash->AutoresizingMask(), 18u);
    // Landscape left is listed, so the rotation goes through. The splash's transition function
    // works out the target and asks for the landscape picture without the splash being created
    // again.
    ASSERT_TRUE(iOS::RotateDevice(4));
    EXPECT_EQ(splash->ImageName(), "LaunchImage-800-Landscape-736h@3x");
}

TEST_F(SplashScreenTest, TheLoadingIndicatorSpinsCentredUntilHidden)
{
    Launch(640, 1136, 2, "{}");
    ShowSplashScreen(m_Window.get());
    // A negative style is how a missing setting arrives, and it must create nothing.
    ShowActivityIndicator(SplashScreen::Instance(), -1);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    ShowActivityIndicator(SplashScreen::Instance(), 0);
    ActivityIndicator* indicator = GetActivityIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->Style(), 0);
    EXPECT_TRUE(indicator->IsAnimating());
    EXPECT_EQ(indicator->Superview(), SplashScreen::Instance());
    // Half of the splash's 320 x 568 points.
    EXPECT_DOUBLE_EQ(indicator->Center().x, 160);
    EXPECT_DOUBLE_EQ(indicator->Center().y, 284);
    ShowActivityIndicator(SplashScreen::Instance(), 1);  // one at a time
    EXPECT_EQ(GetActivityIndicator(), indicator);
    HideActivityIndicator();
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    EXPECT_TRUE(SplashScreen::Instance()->Subviews().size() == 1u);  // the picture only
}

// The launch storyboard's name is read once per process: a child of its own.
TEST_F(SplashScreenTest, ALandscapeLaunchScreenAllowsLandscapeRightOnly)
{
    // In this style the child runs the test program anew instead of continuing from a fork, so
    // values read once per process are read again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations failing in the child would not count in the parent, so everything is folded
    // into one exit code. The mask 8 + 16 is narrowed to 8 and the interface is at 3. There is no
    // image view, because a launch screen makes UpdateOrientation return early. The view's angle
    // is 0, since it is aligned to 3 while the controller is already there.
    EXPECT_EXIT(
        {
            Launch(640, 1136, 2,
                   R"({"UILaunchStoryboardName": "LaunchScreen", "UISupportedInterfaceOrientations":
                       ["UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"]})");
            ShowSplashScreen(m_Window.get());
            SplashScreenController* controller = SplashScreenController::Instance();
            const bool ok = controller != nullptr && controller->SupportedInterfaceOrientations() == 8u &&
                            controller->InterfaceOrientation() == 3 &&
                            SplashScreen::Instance()->ImageView() == nullptr &&
                            std::fabs(std::atan2(SplashScreen::Instance()->Transform().b,
                                                 SplashScreen::Instance()->Transform().a)) < 1e-9;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
