/*
 * Drives a VideoPlayer through small movies written on the fly and checks its textures, clock,
 * delegate calls and printed errors. A test hands a movie's URL to LoadVideo and then spins the
 * main run loop, since readiness arrives there and not from LoadVideo itself. Frames carry their
 * index as a colour, so a pixel read back from a drawn texture tells which frame was decoded. The
 * fixture keeps the main display's context current, which CurFrameTexture needs.
 */
#include "Classes/Vexil/VideoPlayer.h"

#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Classes/Vexil/TestSupport/TextureDraw.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace DisplayTest {
namespace {

namespace fs = std::filesystem;
using Pixel = std::array<uint8_t, 4>;
// MJPEG is lossy, so colours are compared within this margin. It stays well under the steps
// between neighbouring frames, 20 in red and 15 in green, so frame 2 at (60, 170, 90) cannot pass
// for frame 3 at (80, 155, 90).
constexpr int kCodecTolerance = 6;

struct RecordingDelegate : VideoPlayerDelegate {
    int ready = 0;
    int finished = 0;
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
};

// The colour of frame i of the test movies.
std::array<uint8_t, 3> FrameColour(size_t i) { return {uint8_t(20 + 20 * i), uint8_t(200 - 15 * i), 90}; }

class VideoPlayerTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // The base set-up runs first; the main display's context must be current before the GL
        // error callback is installed and before a texture is pulled.
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        InstallGLErrorCallback();
        m_Folder = fs::temp_directory_path() / ("vexil-video-player-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
        m_Player.SetDelegate(m_Delegate);
    }
    void TearDown() override
    {
        // Unloading comes first, before the base fixture is torn down; m_Player itself is
        // destroyed only after this method, when the display is already gone.
        m_Player.UnloadPlayer();
        iOS::NotificationCenter::Default().RemoveAllObservers();
        fs::remove_all(m_Folder);
        UninstallGLErrorCallback();
        DisplayFixture::TearDown();
    }
    iOS::URL Movie(const std::string& name, size_t frames, bool sound = true)
    {
        iOS::Testing::TestMovie movie;
        // Five frames make a movie of about 0.5 s, so frame i starts at i times 0.1 s. With zero
        // frames the movie has no video track, only the sound.
        for (size_t i = 0; i < frames; ++i)
            movie.frames.push_back(FrameColour(i));
        movie.codec = iOS::Testing::MovieCodec::MJPEG;
        movie.silentSoundTrack = sound;
        std::string path = (m_Folder / name).string(), why;
        EXPECT_TRUE(iOS::Testing::WriteTestMovie(path, movie, why)) << why;
        return iOS::URL::FileURLWithPath(path);
    }
    // Runs main run-loop passes until the asset's keys are handed over and the item has settled.
    void Settle()
    {
        int before = m_Delegate->ready;
        // Waiting for the count to change, not for a fixed value, lets a test settle a second
        // movie. The loop gives up without a failure after 2000 passes, so the caller checks the
        // outcome itself; the sleep leaves time to the thread that loads the keys.
        for (int i = 0; i < 2000 && m_Delegate->ready == before; ++i) {
            iOS::RunLoop::Main().RunOnePass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void RunFor(double seconds)
    {
        double end = iOS::RunLoop::Main().Now() + seconds;
        while (iOS::RunLoop::Main().Now() < end)
            iOS::RunLoop::Main().RunOnePass();
    }
    void ExpectShows(intptr_t texture, size_t frame)
    {
        ASSERT_NE(texture, 0);
        std::array<uint8_t, 3> colour = FrameColour(frame);
        // The centre pixel: 48 * 32 + 32 = 1568, which is row 24, column 32 of a picture 64 wide
        // (24 * 64 + 32).
        Pixel pixel = TextureDraw::DrawTexture(GLuint(texture), 64, 48)[48 * 32 + 32];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], colour[c], kCodecTolerance) << "channel " << c << " of frame " << frame;
    }

    fs::path m_Folder;
    std::shared_ptr<RecordingDelegate> m_Delegate = std::make_shared<RecordingDelegate>();
    VideoPlayer m_Player;
};

TEST_F(VideoPlayerTest, TexturesShowTheFirstFrameLaterThanThePlayersClockAndTheEndIsReported)
{
    ASSERT_TRUE(m_Player.LoadVideo(Movie("clip.mov", 5)));
    EXPECT_FALSE(m_Player.PlayToTexture()) << "not ready yet";
    EXPECT_EQ(m_Player.GetReader(), nullptr);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    Settle();
    ASSERT_EQ(m_Delegate->ready, 1);
    EXPECT_TRUE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.VideoSize(), (iOS::Size{64, 48}));
    EXPECT_NEAR(m_Player.DurationSeconds(), 0.5f, 0.01f);

    ASSERT_TRUE(m_Player.PlayToTexture());
    EXPECT_TRUE(m_Player.IsPlaying());
    // At zero time nothing has been pulled yet.
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    // At about 0.01 s frame 0 is already past, so the pull answers frame 1, due at 0.1 s.
    RunFor(0.01);
    intptr_t texture = m_Player.CurFrameTexture();
    ExpectShows(texture, 1);
    // A second pull at the same player time decodes nothing and answers the same texture.
    EXPECT_EQ(m_Player.CurFrameTexture(), texture);
    ExpectShows(m_Player.CurFrameTexture(), 1);

    // The clock is now near 0.25 s: frame 2 at 0.2 s is passed over and frame 3 at 0.3 s is the
    // first one later.
    RunFor(0.24);
    ExpectShows(m_Player.CurFrameTexture(), 3);
    EXPECT_EQ(m_Player.VideoSize(), (iOS::Size{64, 48}));

    RunFor(0.4);
    EXPECT_EQ(m_Delegate->finished, 1);
    EXPECT_FALSE(m_Player.IsPlaying());
    // At the end the reader runs out of samples: no texture, the sampling record released.
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
}

TEST_F(VideoPlayerTest, AnAudioRouteChangeRestartsAStoppedPlayerOnceAndALaterPauseHolds)
{
    // Twenty frames last about two seconds, so the player does not stop by reaching the end while
    // the test checks what stops and starts it.
    ASSERT_TRUE(m_Player.LoadVideo(Movie("clip.mov", 20)));
    Settle();
    ASSERT_TRUE(m_Player.PlayToTexture());
    RunFor(0.05);
    m_Player.CurFrameTexture();

    // Unplugging headphones stops the platform's player and posts the route change.
    iOS::NotificationCenter::Default().Post(iOS::AVAudioSessionRouteChangeNotification);
    // Stops the AVPlayer directly, not through VideoPlayer::Pause, so only the pending route
    // change can bring it back.
    m_Player.GetPlayer()->Pause();
    EXPECT_TRUE(VideoPlayerAudioRouteChanged());
    m_Player.CurFrameTexture();
    EXPECT_TRUE(m_Player.IsPlaying()) << "the pull after a route change plays on";
    EXPECT_FALSE(VideoPlayerAudioRouteChanged());

    m_Player.Pause();
    RunFor(0.1);
    m_Player.CurFrameTexture();
    EXPECT_FALSE(m_Player.IsPlaying()) << "the caller's pause survives later pulls";
    m_Player.Resume();
    EXPECT_TRUE(m_Player.IsPlaying());
}

TEST_F(VideoPlayerTest, SeeksGoByWholeSecondsAndAVolumeMixesEverySoundTrack)
{
    ASSERT_TRUE(m_Player.LoadVideo(Movie("long.avi", 30)));
    EXPECT_FALSE(m_Player.SetAudioVolume(0.5f)) << "not ready yet";
    Settle();
    // At a time scale of 1 the seconds round to the nearest whole second.
    m_Player.SeekTo(2.7f);
    // 2.7 tells rounding from cutting off, which would give 2; 1.2 below tells it from rounding
    // up, which would also give 2.
    EXPECT_EQ(iOS::CMTimeGetSeconds(m_Player.GetPlayer()->CurrentTime()), 3.0);
    m_Player.SeekTo(1.2f);
    EXPECT_EQ(iOS::CMTimeGetSeconds(m_Player.GetPlayer()->CurrentTime()), 1.0);

    ASSERT_TRUE(m_Player.SetAudioVolume(0.25f));
    const iOS::AVAudioMix& mix = m_Player.GetPlayer()->CurrentItem()->AudioMix();
    ASSERT_EQ(mix.inputParameters.size(), 1u);
    EXPECT_EQ(mix.inputParameters[0].trackID, 2);
    EXPECT_EQ(mix.inputParameters[0].volume, 0.25f);
}

TEST_F(VideoPlayerTest, PlayingToAViewGivesItThePlayerAndALaterMovieReusesThePlayer)
{
    ASSERT_TRUE(m_Player.LoadVideo(Movie("first.mov", 4)));
    Settle();
    VideoPlayerView view(iOS::MakeRect(0, 0, 32, 24));
    ASSERT_TRUE(m_Player.PlayToView(&view));
    EXPECT_EQ(view.Player(), m_Player.GetPlayer());
    EXPECT_EQ(m_Player.GetReader(), nullptr);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
    EXPECT_TRUE(m_Player.IsPlaying());
    m_Player.Pause();
    EXPECT_FALSE(m_Player.IsPlaying());

    std::shared_ptr<iOS::AVPlayer> player = m_Player.GetPlayer();
    // Held here so that the old item outlives its replacement: its observer count can still be
    // read, and the new item cannot get the same address.
    std::shared_ptr<iOS::AVPlayerItem> firstItem = player->CurrentItem();
    ASSERT_TRUE(m_Player.LoadVideo(Movie("second.mov", 2)));
    Settle();
    EXPECT_EQ(m_Delegate->ready, 2);
    EXPECT_EQ(m_Player.GetPlayer(), player);
    EXPECT_NE(player->CurrentItem(), firstItem);
    EXPECT_EQ(firstItem->ObserverCount(), 0u);

    m_Player.UnloadPlayer();
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.GetPlayer(), nullptr);
    EXPECT_EQ(m_Player.VideoSize(), (iOS::Size{0, 0}));
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0f);
    // Unloading drops the movie's state but keeps the delegate.
    EXPECT_EQ(m_Player.Delegate(), m_Delegate);
}

TEST_F(VideoPlayerTest, FailuresArePrintedUnderTheirCategoryAndLeaveNoPlayerOrTexture)
{
    ConsoleCapture console;
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(iOS::URL::FileURLWithPath("/a.mov")));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(iOS::URL::WithString("http://127.0.0.1:9/a.mov")));
    EXPECT_FALSE(m_Player.LoadVideo(iOS::URL()));

    // A damaged file: its keys fail to load.
    std::string damaged = (m_Folder / "damaged.mov").string();
    std::ofstream(damaged) << "moov? no.";
    // True only says that loading began; the damage shows when the keys are loaded. OnPlayerReady
    // does not come for this file, so Settle would run through all its passes; the loop below
    // waits for the printed line instead.
    ASSERT_TRUE(m_Player.LoadVideo(iOS::URL::FileURLWithPath(damaged)));
    for (int i = 0; i < 2000 && !console.Contains("[prepareAsset]Error: "); ++i) {
        iOS::RunLoop::Main().RunOnePass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(console.Contains("[prepareAsset]Error: Cannot Open\n")) << console.Text();
    EXPECT_TRUE(console.Contains("damaged.mov")) << "the failure reason follows on its own line";
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.GetPlayer(), nullptr);

    // A movie without video becomes ready with no size, and plays to no texture.
    console.Clear();
    ASSERT_TRUE(m_Player.LoadVideo(Movie("sound.mov", 0)));
    Settle();
    EXPECT_TRUE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.VideoSize(), (iOS::Size{0, 0}));
    // True although the reader got no video output: the missing picture shows only in the printed
    // error and in a texture of 0.
    EXPECT_TRUE(m_Player.PlayToTexture());
    EXPECT_TRUE(console.Contains("[prepareReader]Error: canAddOutput returned false\n")) << console.Text();
    RunFor(0.1);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0);
}

}  // namespace
}  // namespace DisplayTest
