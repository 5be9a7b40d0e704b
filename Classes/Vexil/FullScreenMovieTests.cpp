/*
 * Runs movie playback against a headless platform application and a started engine, with small
 * movies written into a temporary bundle. The tests start movies through the registered interface
 * and then step the main run loop by hand, because the start, the failure report and the release
 * of finished objects each wait for a later pass. They check the playback's own state, what the
 * platform says is presented, and whether the player is paused. Set-up and tear-down install and
 * remove the process-wide state that the tests share.
 */
#include "Classes/Vexil/FullScreenMovie.h"

#include "Classes/VexilAppController.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Events.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Runtime/Player/TestSupport/PlayerStartupTestSupport.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/VexilMovieInterface.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The game's root view controller, as the movie copies its answers from it.
class GameRootController : public iOS::ViewController {
public:
    // These three fixed answers are what the last test expects to get back from the movie's
    // controller.
    unsigned SupportedInterfaceOrientations() override { return 8; }
    bool PrefersStatusBarHidden() override { return true; }
    int PreferredStatusBarStyle() override { return 1; }
};

// An application controller that launches nothing of the engine: only a root controller whose view is in a
// window, which the movie is presented over.
class MovieAppController : public VexilAppController {
public:
    // Replaces the normal launch: it builds the window and view and makes root the current root
    // controller, which the movie code needs for presenting.
    bool DidFinishLaunching(iOS::Application&) override
    {
        window = std::make_unique<iOS::Window>(iOS::Screen::Main()->Bounds());
        view = std::make_unique<iOS::View>(window->Bounds());
        window->AddSubview(view.get());
        window->MakeKeyAndVisible();
        root.SetView(view.get());
        TransitionToViewController(&root);
        return true;
    }
    // Empty, like the override below, so that activation and the controller change run none of the
    // base class's work.
    void DidBecomeActive(iOS::Application&) override {}
    void WillTransitionToViewController(iOS::ViewController*, iOS::ViewController*) override {}

    // Members are destroyed in reverse order: the root controller first, then the view it was
    // given, then the window that holds the view.
    std::unique_ptr<iOS::Window> window;
    std::unique_ptr<iOS::View> view;
    GameRootController root;
};

// The engine runs (without graphics): pausing the player needs it.
class FullScreenMovieTest : public PlayerStartupTest::PlayerEngineTest {
protected:
    void SetUp() override
    {
        PlayerEngineTest::SetUp();
        WriteMainData(PlayerStartupTest::MainDataContents{});
        ASSERT_TRUE(StartEngine(false));
        iOS::SetExitHook([](int) {});
        // Clears observers left by earlier tests. It comes before the launch, so those the launch
        // adds stay.
        iOS::NotificationCenter::Default().RemoveAllObservers();
        fs::create_directories(fs::path(m_Data) / "Raw");
        // Relative movie paths are resolved against this path, so it has to be set before anything
        // is played.
        iOS::Bundle::Main().SetBundlePath(m_Bundle);
        iOS::ApplicationConfig config;
        config.display = iOS::DisplayMode::Headless;
        config.screenWidth = 64;
        config.screenHeight = 48;
        ASSERT_TRUE(iOS::Application::Launch(m_Controller, config));
        // In the program ShellEarlyInit does this; the fixture has to do it, or the interface
        // would hold no operations.
        RegisterMovieInterfaceAtLoad();
        // Each test starts with a running player, so a later paused state can only come from the
        // movie.
        VexilSetPaused(false);
    }
    void TearDown() override
    {
        // Finishes first, while the application and its root controller still exist to dismiss the
        // movie. The two passes then run the posted releases before the run loop is reset.
        FinishFullScreenMovie();
        Passes(2);
        iOS::Application::Shutdown();
        iOS::RunLoop::Main().Reset();
        iOS::NotificationCenter::Default().RemoveAllObservers();
        // Leaves no operations registered for the tests that follow.
        VexilRegisterMovieInterface(VexilMovieInterface{nullptr, nullptr});
        VexilSetPaused(false);
        iOS::SetExitHook(nullptr);
        PlayerEngineTest::TearDown();
    }
    // A movie of frames at 10 per second, written inside the bundle.
    std::string WriteMovie(const std::string& relative, size_t frames)
    {
        iOS::Testing::TestMovie movie;
        movie.codec = iOS::Testing::MovieCodec::MJPEG;
        // The red value tells the frames apart: 0, 30, 60, 90 and so on. It wraps from the tenth
        // frame (270 becomes 14), so a colour check only makes sense for the first nine.
        for (size_t i = 0; i < frames; ++i)
            movie.frames.push_back({uint8_t(30 * i), 90, 160});
        std::string path = m_Bundle + "/" + relative, why;
        EXPECT_TRUE(iOS::Testing::WriteTestMovie(path, movie, why)) << why;
        return path;
    }
    void Passes(int count)
    {
        for (int i = 0; i < count; ++i)
            iOS::RunLoop::Main().RunOnePass();
    }
    void RunFor(double seconds)
    {
        // Measured on the run loop's own clock, the time passes go by.
        double end = iOS::RunLoop::Main().Now() + seconds;
        while (iOS::RunLoop::Main().Now() < end)
            iOS::RunLoop::Main().RunOnePass();
    }
    // Asks the platform, not the playback, so a movie that was created but never presented would
    // show up.
    iOS::MPMoviePlayerViewController* Presented() { return iOS::PresentedMoviePlayerViewController(m_Controller.root); }
    void Play(const char* path, int32_t control, int32_t scaling = 1)
    {
        // Goes through the interface's function pointer as the engine does, so the registration is
        // tested too. The default scaling mode, 1, is aspect fit.
        GetVexilMovieInterface().play(path, 0.1f, 0.2f, 0.3f, 1.0f, control, scaling);
    }

    MovieAppController m_Controller;
};

TEST_F(FullScreenMovieTest, PathsResolveInTheBundleAndTheMoviePlaysOverTheGameWhileThePlayerIsPaused)
{
    ASSERT_NE(GetVexilMovieInterface().play, nullptr);
    WriteMovie("Data/Raw/intro.mov", 3);
    struct Case {
        const char* text;
        std::string url;
    };
    // A bare name, a path from the bundle's top and a URL. The first two must give the same file;
    // for the third only the URL handed to the player matters, not whether it plays.
    const Case cases[] = {
        {"intro.mov", "file://" + m_Bundle + "/Data/Raw/intro.mov"},
        {"/Data/Raw/intro.mov", "file://" + m_Bundle + "/Data/Raw/intro.mov"},
        {"http://127.0.0.1:9/a.mp4", "http://127.0.0.1:9/a.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Play(c.text, 0, 2);
        EXPECT_TRUE(VexilIsPlayerPaused());
        EXPECT_EQ(Presented(), nullptr) << "the start waits for the next pass";
        // One pass runs the posted start, which creates the controller and presents it.
        Passes(1);
        MPVideoContext* playback = CurrentMoviePlayback();
        ASSERT_NE(playback, nullptr);
        ASSERT_NE(playback->MoviePlayer(), nullptr);
        EXPECT_EQ(playback->MoviePlayer()->ContentURL().AbsoluteString(), c.url);
        EXPECT_EQ(playback->MoviePlayer()->ControlStyle(), iOS::MPMovieControlStyleFullscreen);
        EXPECT_EQ(playback->MoviePlayer()->ScalingMode(), iOS::MPMovieScalingModeAspectFill);
        EXPECT_EQ(playback->MoviePlayer()->BackgroundView().backgroundColor, (iOS::Color{0.1f, 0.2f, 0.3f, 1.0f}));
        EXPECT_EQ(Presented(), playback->MovieController());
        EXPECT_EQ(playback->OverlayView(), nullptr);
        // No pass is run before the next checks: the playback, the presentation and the pause must
        // all have ended when the call returns.
        FinishFullScreenMovie();
        EXPECT_EQ(CurrentMoviePlayback(), nullptr);
        EXPECT_EQ(Presented(), nullptr);
        EXPECT_FALSE(VexilIsPlayerPaused()) << "the movie's view disappeared";
    }
}

TEST_F(FullScreenMovieTest, AMovieShowsItsFramesAndItsEndFinishesThePlaybackAndResumesThePlayer)
{
    WriteMovie("Data/Raw/clip.avi", 4);
    Play("clip.avi", 3);
    Passes(1);
    MPVideoContext* playback = CurrentMoviePlayback();
    ASSERT_NE(playback, nullptr);
    iOS::MPMoviePlayerController* player = playback->MoviePlayer();
    EXPECT_EQ(player->ControlStyle(), iOS::MPMovieControlStyleNone);
    EXPECT_EQ(playback->OverlayView(), nullptr) << "control mode 3 has no cancel view";
    // At 10 frames per second the second frame shows from 0.1 s to 0.2 s, so 0.15 s lands in its
    // middle.
    RunFor(0.15);
    ASSERT_NE(player->CurrentFrame(), nullptr);
    // The tolerance of 6 allows for the lossy MJPEG coding.
    EXPECT_NEAR(player->CurrentFrame()->Bytes()[2], 30, 6);  // the second frame's red
    EXPECT_TRUE(VexilIsPlayerPaused());

    // An audio route change keeps it playing.
    player->Pause();
    // The explicit pause above plays the part of the platform's; without the route observer the
    // movie would stay paused.
    iOS::NotificationCenter::Default().Post(iOS::AVAudioSessionRouteChangeNotification);
    EXPECT_EQ(player->PlaybackState(), iOS::MPMoviePlaybackStatePlaying);

    // Four frames last 0.4 s, and 0.15 s has gone, so another 0.5 s is past the end. The player
    // pointer belongs to the finished playback and must not be used after this.
    RunFor(0.5);
    EXPECT_EQ(CurrentMoviePlayback(), nullptr);
    EXPECT_EQ(Presented(), nullptr);
    EXPECT_FALSE(VexilIsPlayerPaused());
}

TEST_F(FullScreenMovieTest, ControlModeTwoCoversTheWindowAndATouchThatEndsOnItStopsTheMovie)
{
    // Thirty frames last 3 s, so the movie can't reach its end during the test and only the touch
    // can stop it.
    WriteMovie("Data/Raw/clip.mov", 30);
    Play("clip.mov", 2);
    Passes(1);
    MPVideoContext* playback = CurrentMoviePlayback();
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(playback->MoviePlayer()->ControlStyle(), iOS::MPMovieControlStyleNone);
    CancelMovieView* overlay = playback->OverlayView();
    ASSERT_NE(overlay, nullptr);
    // Called directly on the view, which finishes the playback that owns it. The view has to
    // survive until this call returns.
    overlay->TouchesEnded({}, iOS::TouchEvent());
    EXPECT_EQ(CurrentMoviePlayback(), nullptr);
    EXPECT_EQ(Presented(), nullptr);
    EXPECT_FALSE(VexilIsPlayerPaused());
    // Lets the delayed releases of the view and the controller run within the test.
    Passes(2);
}

TEST_F(FullScreenMovieTest, ASecondMovieFinishesTheFirstAndAMovieThatCannotOpenFinishesItself)
{
    WriteMovie("Data/Raw/first.mov", 30);
    Play("first.mov", 1);
    Passes(1);
    MPVideoContext* first = CurrentMoviePlayback();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MoviePlayer()->ControlStyle(), iOS::MPMovieControlStyleEmbedded);
    iOS::MPMoviePlayerViewController* firstController = Presented();

    // Recording starts before the second movie, so that its failure message is caught.
    iOS::Testing::LogRecorder log;
    // This file is never written. The path still makes a valid URL, so the failure comes from the
    // player after it has been presented.
    Play("missing.mov", 0);
    EXPECT_EQ(Presented(), nullptr) << "the first was dismissed before the second starts";
    // The first movie's dismissal resumed the player; the second's start must have paused it again
    // within the same call.
    EXPECT_TRUE(VexilIsPlayerPaused());
    Passes(1);
    EXPECT_NE(Presented(), nullptr);
    EXPECT_NE(Presented(), firstController);
    EXPECT_TRUE(log.Contains("missing.mov")) << "the player logs why it cannot play";
    // The player reports the failure in a later pass, which ends the playback.
    Passes(1);
    EXPECT_EQ(CurrentMoviePlayback(), nullptr);
    EXPECT_EQ(Presented(), nullptr);
    EXPECT_FALSE(VexilIsPlayerPaused());
}

TEST_F(FullScreenMovieTest, ModesOutsideTheTablesAreTakenAsTheFirstAndTheMovieFollowsTheGamesRotation)
{
    WriteMovie("Data/Raw/clip.mov", 30);
    ConsoleCapture console;
    // Both indexes are out of range, one above and one below, and both become 0: full-screen
    // controls and no scaling.
    Play("clip.mov", 7, -1);
    Passes(1);
    MPVideoContext* playback = CurrentMoviePlayback();
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(playback->MoviePlayer()->ControlStyle(), iOS::MPMovieControlStyleFullscreen);
    EXPECT_EQ(playback->MoviePlayer()->ScalingMode(), iOS::MPMovieScalingModeNone);
    EXPECT_TRUE(console.Contains("control mode 7 is not 0 to 3"));

    VexilVideoViewController* controller = playback->MovieController();
    // The values of GameRootController, reached through the movie controller's overrides.
    EXPECT_EQ(controller->SupportedInterfaceOrientations(), 8u);
    EXPECT_TRUE(controller->PrefersStatusBarHidden());
    EXPECT_EQ(controller->PreferredStatusBarStyle(), 1);

    // A touch on the movie disables its pinch zoom, nothing else.
    iOS::MoviePlayerView& view = playback->MoviePlayer()->BackgroundView();
    // The checks below expect the pinch recognizer first and another kind second.
    ASSERT_EQ(view.gestureRecognizers.size(), 2u);
    iOS::PlatformEvent down;
    down.type = iOS::EventType::FingerDown;
    down.finger = 1;
    down.location = iOS::Point{10, 10};
    // Sent through the platform's event input, so the touch has to find its own way to the movie.
    // The point is inside the 64 by 48 screen, and control mode 0 puts no cancel view in front.
    iOS::InjectEvent(down);
    Passes(1);
    EXPECT_FALSE(view.gestureRecognizers[0]->enabled);
    EXPECT_TRUE(view.gestureRecognizers[1]->enabled);
}

}  // namespace
