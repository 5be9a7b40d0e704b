/*
 * Runs assets, players and asset readers against small movies that each test writes into a
 * temporary folder. Keys load on a background thread, and the tests pump the main run loop by hand
 * so that item status, the player's clock and notifications advance. Frames lie 0.1 s apart and
 * their red rises by a fixed step, so a decoded sample shows by time stamp and colour which frame
 * it is. Reader tests take samples until null, release each one, and then check the reader's final
 * status.
 */
#include "Platform/iOS/AVFoundation.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace iOS {
namespace {

namespace fs = std::filesystem;

class MovieAssetTest : public Testing::HeadlessAppTest {
protected:
    void SetUp() override
    {
        HeadlessAppTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_Folder = fs::temp_directory_path() / ("vexil-movie-asset-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override
    {
        // Observers are registered under the fixture's address, so they must be gone before the
        // fixture is.
        NotificationCenter::Default().RemoveAllObservers();
        fs::remove_all(m_Folder);
        HeadlessAppTest::TearDown();
    }
    // A failed write is reported but does not stop the test; the URL is returned either way.
    URL Write(const std::string& name, const Testing::TestMovie& movie)
    {
        std::string path = (m_Folder / name).string(), why;
        EXPECT_TRUE(Testing::WriteTestMovie(path, movie, why)) << why;
        return URL::FileURLWithPath(path);
    }
    Testing::TestMovie Colours(size_t frames)
    {
        Testing::TestMovie movie;
        // Red is 0, 40, 80 and so on. It fits a byte up to frame 6 (240); frame 7 would be 280 and
        // wraps to 24, so tests that check colours stay below that.
        for (size_t i = 0; i < frames; ++i)
            movie.frames.push_back({uint8_t(40 * i), 100, 200});
        movie.silentSoundTrack = true;
        return movie;
    }
    // Loads the asset's keys and waits on the main run loop for the completion's hand-over.
    void Load(const std::shared_ptr<AVURLAsset>& asset)
    {
        // Atomic because the completion writes it on the loading thread. handedOver needs no such
        // care: it is set by a posted block, which runs in the main run loop's passes below.
        std::atomic<bool> offMainThread{false};
        bool handedOver = false;
        std::thread::id main = std::this_thread::get_id();
        asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable"}, [&] {
            offMainThread = std::this_thread::get_id() != main;
            RunLoop::Main().Post([&] { handedOver = true; });
        });
        // Gives up after 1000 passes, at least a second of sleeping, so a completion that never
        // comes fails the test instead of hanging it.
        for (int i = 0; i < 1000 && !handedOver; ++i) {
            RunLoop::Main().RunOnePass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(handedOver);
        EXPECT_TRUE(offMainThread);
    }
    // Measures time by the run loop's own clock, the one the player follows, and keeps making
    // passes without sleeping.
    void RunFor(double seconds)
    {
        double end = RunLoop::Main().Now() + seconds;
        while (RunLoop::Main().Now() < end)
            RunLoop::Main().RunOnePass();
    }

    fs::path m_Folder;
};

// Notes each change as a key path and a number: the new value for "status", and for other keys 1
// when the new object is set or 0 when it is null.
class StatusRecorder : public KeyValueObserver {
public:
    std::vector<std::pair<std::string, int64_t>> seen;
    void ObserveValueForKeyPath(const std::string& keyPath, void*, const KeyValueChange& change, void*) override
    {
        seen.emplace_back(keyPath, keyPath == "status" ? change.newValue : change.newObject != nullptr);
    }
};

TEST_F(MovieAssetTest, KeysLoadOnTheLoadingThreadAndTheItemBecomesReadyWithItsTracksAndDuration)
{
    auto asset = AVURLAsset::URLAssetWithURL(Write("clip.mov", Colours(5)), nullptr);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->StatusOfValueForKey("tracks", nullptr), AVKeyValueStatusUnknown);
    Load(asset);
    EXPECT_EQ(asset->StatusOfValueForKey("tracks", nullptr), AVKeyValueStatusLoaded);
    EXPECT_EQ(asset->StatusOfValueForKey("playable", nullptr), AVKeyValueStatusLoaded);
    EXPECT_TRUE(asset->Playable());
    ASSERT_EQ(asset->TracksWithMediaType(AVMediaTypeVideo).size(), 1u);
    EXPECT_EQ(asset->TracksWithMediaType(AVMediaTypeVideo)[0].naturalSize, (Size{64, 48}));
    EXPECT_EQ(asset->TracksWithMediaType(AVMediaTypeAudio).size(), 1u);

    auto item = AVPlayerItem::PlayerItemWithAsset(asset);
    StatusRecorder recorder;
    // The Initial option reports the current value during the call itself, which gives the first
    // expected entry, {"status", 0}.
    item->AddObserver(&recorder, "status", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial, nullptr);
    auto player = AVPlayer::PlayerWithPlayerItem(item);
    player->AddObserver(&recorder, "currentItem", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                        nullptr);
    // The asset has already loaded, yet the item only turns ready in a pass of the main run loop,
    // so observers added before that pass see the change.
    EXPECT_EQ(item->Status(), AVPlayerItemStatusUnknown);
    RunLoop::Main().RunOnePass();
    EXPECT_EQ(item->Status(), AVPlayerItemStatusReadyToPlay);
    // Five frames of 0.1 s each.
    EXPECT_NEAR(CMTimeGetSeconds(item->Duration()), 0.5, 0.01);
    // The two initial reports in the order the observers were added, then the change to ready from
    // the run loop's pass.
    const std::vector<std::pair<std::string, int64_t>> expected = {{"status", 0}, {"currentItem", 1}, {"status", 1}};
    EXPECT_EQ(recorder.seen, expected);
    // The recorder is destroyed before the item, which was declared earlier, so it has to be
    // detached first.
    item->RemoveObserver(&recorder, "status");
    player->RemoveObserver(&recorder, "currentItem");
}

TEST_F(MovieAssetTest, ThePlayersClockFollowsTheRunLoopAndStopsAtTheEndWithTheItemsNotification)
{
    auto asset = AVURLAsset::URLAssetWithURL(Write("clip.mp4", Colours(6)), nullptr);
    Load(asset);
    auto item = AVPlayerItem::PlayerItemWithAsset(asset);
    auto player = AVPlayer::PlayerWithPlayerItem(item);
    RunLoop::Main().RunOnePass();
    int ends = 0;
    // Passing the item as the object limits the count to this item's own notifications.
    NotificationCenter::Default().AddObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification, [&](const Notification&) { ++ends; }, item.get());

    player->Play();
    RunFor(0.25);
    // The tolerance covers the last pass, which can run a little past the requested time.
    EXPECT_NEAR(CMTimeGetSeconds(player->CurrentTime()), 0.25, 0.02);
    player->Pause();
    double paused = CMTimeGetSeconds(player->CurrentTime());
    RunFor(0.5);
    // Compared exactly: a paused clock must not creep while the run loop's time goes on.
    EXPECT_EQ(CMTimeGetSeconds(player->CurrentTime()), paused);
    EXPECT_EQ(ends, 0);

    player->SeekToTime(CMTimeMake(1, 2));
    EXPECT_EQ(CMTimeGetSeconds(player->CurrentTime()), 0.5);
    player->Play();
    // From 0.5 s, another 0.2 s would reach 0.7 s, but six frames end at 0.6 s. The player must
    // stop there, set its rate to 0 and notify once.
    RunFor(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->Rate(), 0);
    EXPECT_NEAR(CMTimeGetSeconds(player->CurrentTime()), 0.6, 0.001);
    // Running on after the end must not send the notification again.
    RunFor(0.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(MovieAssetTest, TheReaderDecodesTheVideoTrackIntoBGRASamplesInPresentationOrder)
{
    auto asset = AVURLAsset::URLAssetWithURL(Write("clip.avi", Colours(4)), nullptr);
    Load(asset);
    NSError error;
    auto reader = AVAssetReader::AssetReaderWithAsset(asset, &error);
    ASSERT_NE(reader, nullptr) << error.localizedFailureReason;
    AVAssetTrack video = asset->TracksWithMediaType(AVMediaTypeVideo)[0];
    auto refused = AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(video, 0x32767579);  // '2vuy'
    EXPECT_FALSE(reader->CanAddOutput(*refused));
    // A sound track cannot give BGRA pixels, so the reader refuses this output although the format
    // itself is accepted for video.
    auto sound = AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(
        asset->TracksWithMediaType(AVMediaTypeAudio)[0], kCVPixelFormatType_32BGRA);
    EXPECT_FALSE(reader->CanAddOutput(*sound));

    auto output = AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(video, kCVPixelFormatType_32BGRA);
    EXPECT_EQ(output->CopyNextSampleBuffer(), nullptr) << "not added to a reader";
    ASSERT_TRUE(reader->CanAddOutput(*output));
    reader->AddOutput(output);
    // The range runs from 0 to 0.3 s with its end excluded: frames at 0, 0.1 and 0.2 s are inside,
    // and the fourth, at 0.3 s, is not.
    reader->SetTimeRange(kCMTimeZero, CMTimeMake(3, 10));
    ASSERT_TRUE(reader->StartReading());
    EXPECT_EQ(reader->Status(), AVAssetReaderStatusReading);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CMSampleBuffer* sample = output->CopyNextSampleBuffer();
        ASSERT_NE(sample, nullptr);
        EXPECT_NEAR(CMTimeGetSeconds(CMSampleBufferGetPresentationTimeStamp(sample)), 0.1 * i, 1e-6);
        CVPixelBuffer* image = CMSampleBufferGetImageBuffer(sample);
        ASSERT_EQ(CVPixelBufferGetWidth(image), 64u);
        // Bytes are in B, G, R, A order, so index 2 is red and index 0 blue. For frame 2 red
        // should be 80, and 74 to 86 passes, since encoding shifts colours slightly.
        EXPECT_NEAR(image->Bytes()[2], 40 * i, 6);  // red of the first texel
        EXPECT_NEAR(image->Bytes()[0], 200, 6);
        // A copied sample belongs to the caller. The image was only borrowed from it, so it gets
        // no release of its own and is not used after this.
        CFRelease(sample);
    }
    // The time range ends before the fourth frame.
    EXPECT_EQ(output->CopyNextSampleBuffer(), nullptr);
    EXPECT_EQ(reader->Status(), AVAssetReaderStatusCompleted);
    // Cancelling a reader that has completed must not turn its status into cancelled.
    reader->CancelReading();
    EXPECT_EQ(reader->Status(), AVAssetReaderStatusCompleted);
}

TEST_F(MovieAssetTest, DamagedMoviesFailTheirKeysTheItemAndTheReaderWithAReason)
{
    Testing::LogRecorder log;
    // Not a movie at all: the keys fail to load and the item fails.
    std::string junk = (m_Folder / "junk.mp4").string();
    std::ofstream(junk) << "this is not a movie";
    auto asset = AVURLAsset::URLAssetWithURL(URL::FileURLWithPath(junk), nullptr);
    Load(asset);
    NSError error;
    EXPECT_EQ(asset->StatusOfValueForKey("tracks", &error), AVKeyValueStatusFailed);
    // The reason has to name the file, so that a log line is enough to find the bad movie.
    EXPECT_NE(error.localizedFailureReason.find("junk.mp4"), std::string::npos) << error.localizedFailureReason;
    EXPECT_FALSE(asset->Playable());
    EXPECT_EQ(AVAssetReader::AssetReaderWithAsset(asset, &error), nullptr);
    auto item = AVPlayerItem::PlayerItemWithAsset(asset);
    auto player = AVPlayer::PlayerWithPlayerItem(item);
    RunLoop::Main().RunOnePass();
    // As with success, the item learns of the failure in a run loop pass, not when it is created.
    EXPECT_EQ(item->Status(), AVPlayerItemStatusFailed);
    ASSERT_NE(item->Error(), nullptr);

    // A movie whose frames are scrambled after its header: the reader fails part way, logging why.
    URL good = Write("scrambled.avi", Colours(8));
    std::fstream file(good.FileSystemPath(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    std::vector<char> bytes(static_cast<size_t>(size), 0);
    file.seekg(0);
    file.read(bytes.data(), size);
    // Starts a third of the way in to leave the header alone, then changes every fifth byte: in a
    // 3000-byte file, bytes 1000, 1005, 1010 and on. XOR with a non-zero value changes each byte
    // it touches, and the file keeps its size.
    for (size_t i = size_t(size) / 3; i < bytes.size(); i += 5)
        bytes[i] = char(bytes[i] ^ 0x77);
    file.seekp(0);
    file.write(bytes.data(), size);
    file.close();
    auto scrambled = AVURLAsset::URLAssetWithURL(good, nullptr);
    Load(scrambled);
    auto reader = AVAssetReader::AssetReaderWithAsset(scrambled, &error);
    // How much of the scrambled movie still opens or decodes is up to the decoder, so each step is
    // taken only if the one before worked. What must hold is that the loop ends, and that a failed
    // reader has an error and a log line.
    if (reader != nullptr && !scrambled->TracksWithMediaType(AVMediaTypeVideo).empty()) {
        auto output = AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(
            scrambled->TracksWithMediaType(AVMediaTypeVideo)[0], kCVPixelFormatType_32BGRA);
        if (reader->CanAddOutput(*output)) {
            reader->AddOutput(output);
            reader->StartReading();
            int samples = 0;
            while (CMSampleBuffer* sample = output->CopyNextSampleBuffer()) {
                CFRelease(sample);
                ++samples;
            }
            // Damage may lose frames but must not yield more than the eight that were written.
            EXPECT_LE(samples, 8);
            if (reader->Status() == AVAssetReaderStatusFailed) {
                ASSERT_NE(reader->Error(), nullptr);
                EXPECT_TRUE(log.Contains("cannot be decoded"));
            }
        }
    }

    // Only local files play here.
    auto remote = AVURLAsset::URLAssetWithURL(URL::WithString("http://127.0.0.1:9/clip.mp4"), nullptr);
    // The completion still runs for a remote URL; the refusal shows up as a failed key.
    Load(remote);
    EXPECT_EQ(remote->StatusOfValueForKey("playable", &error), AVKeyValueStatusFailed);
    EXPECT_EQ(AVURLAsset::URLAssetWithURL(URL(), nullptr), nullptr);
}

// The reader decodes ahead of its caller; what the caller sees is as if it decoded on the caller's thread.
class MovieReaderTest : public MovieAssetTest {
protected:
    // A movie of frames as differences from a key frame every six, red rising by ten a frame.
    URL Long(const std::string& name, size_t frames, int damagedFrame = -1)
    {
        Testing::TestMovie movie;
        // Red reaches 190 at frame 19, so the 20-frame movies stay within a byte; from frame 26 on
        // it would wrap.
        for (size_t i = 0; i < frames; ++i)
            movie.frames.push_back({uint8_t(10 * i), 100, 200});
        movie.keyFrameInterval = 6;
        // Motion JPEG codes each frame by itself, so a damaged frame leaves the ones before and
        // after it decodable. With difference frames the damage would spread to later ones.
        if (damagedFrame >= 0) {
            movie.codec = Testing::MovieCodec::MJPEG;
            movie.damagedFrame = damagedFrame;
        }
        return Write(name, movie);
    }
    // A reading reader of the movie's video track.
    void StartReading(const URL& url, CMTime start = kCMTimeZero, CMTime duration = kCMTimeInvalid)
    {
        // Asset, reader and output are kept as members so that a test can let go of each one
        // separately while holding the others.
        m_Asset = AVURLAsset::URLAssetWithURL(url, nullptr);
        Load(m_Asset);
        NSError error;
        m_Reader = AVAssetReader::AssetReaderWithAsset(m_Asset, &error);
        ASSERT_NE(m_Reader, nullptr) << error.localizedFailureReason;
        m_Output = AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(
            m_Asset->TracksWithMediaType(AVMediaTypeVideo)[0], kCVPixelFormatType_32BGRA);
        ASSERT_TRUE(m_Reader->CanAddOutput(*m_Output));
        m_Reader->AddOutput(m_Output);
        m_Reader->SetTimeRange(start, duration);
        ASSERT_TRUE(m_Reader->StartReading());
    }
    // For frame 12 this expects a time of 1.2 s, red near 120 and blue near 200.
    static void ExpectSample(CMSampleBuffer* sample, size_t frame)
    {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_NE(sample, nullptr);
        EXPECT_NEAR(CMTimeGetSeconds(CMSampleBufferGetPresentationTimeStamp(sample)), 0.1 * double(frame), 1e-6);
        const uint8_t* texel = CMSampleBufferGetImageBuffer(sample)->Bytes();
        EXPECT_NEAR(texel[2], 10 * frame, 6);
        EXPECT_NEAR(texel[0], 200, 6);
    }

    std::shared_ptr<AVURLAsset> m_Asset;
    std::shared_ptr<AVAssetReader> m_Reader;
    std::shared_ptr<AVAssetReaderTrackOutput> m_Output;
};

TEST_F(MovieReaderTest, EveryFrameOfTheTimeRangeComesInOrderWithItsTimeThenTheReaderCompletes)
{
    struct Case {
        const char* name;
        CMTime start, duration;
        size_t first, end;  // the frames expected: first to end - 1
    };
    // In the second case 0.5 s is frame 5, and the range ends at 0.5 + 0.8 = 1.3 s, which excludes
    // frame 13. Frame 5 is not a key frame (those are 0, 6, 12 and 18), so the reader has to
    // decode from frame 0 and hold back frames 0 to 4.
    const Case cases[] = {{"the whole movie", kCMTimeZero, kCMTimeInvalid, 0, 20},
                          {"from 0.5 s for 0.8 s", CMTimeMake(1, 2), CMTimeMake(8, 10), 5, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartReading(Long("long.mp4", 20), c.start, c.duration);
        for (size_t i = c.first; i < c.end; ++i) {
            CMSampleBuffer* sample = m_Output->CopyNextSampleBuffer();
            ExpectSample(sample, i);
            CFRelease(sample);
            // Still reading even after the last expected frame: the end shows only once a copy has
            // returned null.
            EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusReading);
        }
        EXPECT_EQ(m_Output->CopyNextSampleBuffer(), nullptr);
        EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusCompleted);
        // Asking again after the end keeps giving null.
        EXPECT_EQ(m_Output->CopyNextSampleBuffer(), nullptr);
    }
}

TEST_F(MovieReaderTest, ACancelOrTheReadersEndMidStreamStopsItsDecodingAndKeepsTheSamplesTaken)
{
    struct Case {
        const char* name;
        size_t taken;
        bool dropReader;  // else cancelled
    };
    const Case cases[] = {{"cancelled at once", 0, false},
                          {"cancelled part way", 3, false},
                          {"dropped at once", 0, true},
                          {"dropped part way", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the asset exists, so a loading thread left behind would show up as well
        // as a decoding one.
        const int threadsBefore = Testing::ThreadCount();
        StartReading(Long("long.mp4", 20));
        std::vector<CMSampleBuffer*> taken;
        for (size_t i = 0; i < c.taken; ++i)
            taken.push_back(m_Output->CopyNextSampleBuffer());
        if (c.dropReader) {
            // The output is still held here, and the copy below must return null although its
            // reader has gone.
            m_Reader = nullptr;
        } else {
            m_Reader->CancelReading();
            EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusCancelled);
            // A second cancel has nothing left to stop and must leave the status as it is.
            m_Reader->CancelReading();
            EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusCancelled);
        }
        EXPECT_EQ(m_Output->CopyNextSampleBuffer(), nullptr);
        m_Asset = nullptr;
        // In the cancelled cases the reader is still held at this point, so the cancel alone must
        // have ended its thread.
        EXPECT_LE(Testing::ThreadCountOnceAtMost(threadsBefore), threadsBefore) << "no decoding thread is left";
        // The samples taken earlier must keep their time and pixels after the decoding has ended
        // and, in the dropped cases, after the reader itself is gone.
        for (size_t i = 0; i < taken.size(); ++i) {
            ExpectSample(taken[i], i);
            CFRelease(taken[i]);
        }
        // Released before the next case, whose thread count must start without anything from this
        // one.
        m_Reader = nullptr;
        m_Output = nullptr;
    }
}

// Frame 4 of 10 is damaged. The reader works ahead and may meet it while the caller is still
// taking frames 0 to 3, so it has to hold the failure and its log line back until the caller gets
// there.
TEST_F(MovieReaderTest, AMovieDamagedPartWayFailsWithAReasonOnlyAfterItsGoodFrames)
{
    Testing::LogRecorder log;
    StartReading(Long("damaged.avi", 10, 4));
    for (size_t i = 0; i < 4; ++i) {
        CMSampleBuffer* sample = m_Output->CopyNextSampleBuffer();
        ExpectSample(sample, i);
        CFRelease(sample);
        EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusReading);
        EXPECT_FALSE(log.Contains("cannot be decoded")) << "not before the damaged frame is reached";
    }
    EXPECT_EQ(m_Output->CopyNextSampleBuffer(), nullptr);
    EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusFailed);
    ASSERT_NE(m_Reader->Error(), nullptr);
    EXPECT_NE(m_Reader->Error()->localizedFailureReason.find("damaged.avi\" cannot be decoded"), std::string::npos)
        << m_Reader->Error()->localizedFailureReason;
    EXPECT_TRUE(log.Contains("cannot be decoded"));
    EXPECT_EQ(m_Output->CopyNextSampleBuffer(), nullptr);
    // As with completion, a cancel must not replace a failure that has already been reported.
    m_Reader->CancelReading();
    EXPECT_EQ(m_Reader->Status(), AVAssetReaderStatusFailed);
}

TEST_F(MovieAssetTest, AnAssetDroppedWhileLoadingWaitsForItsThread)
{
    // Atomic because the completions run on the assets' loading threads.
    std::atomic<int> completions{0};
    {
        auto asset = AVURLAsset::URLAssetWithURL(Write("clip.mov", Colours(2)), nullptr);
        asset->LoadValuesAsynchronouslyForKeys({"tracks"}, [&] { ++completions; });
    }
    // The block's end dropped the only reference held here. The asset's end has to wait for its
    // loading thread, so the completion has already been counted, with no waiting in the test.
    EXPECT_EQ(completions, 1);
    // The completion may hold the last reference: the asset then ends on its own loading thread.
    {
        auto asset = AVURLAsset::URLAssetWithURL(Write("clip2.mov", Colours(2)), nullptr);
        std::weak_ptr<AVURLAsset> weak = asset;
        // The last reference moves into the completion, so the call goes through a plain pointer.
        // That pointer is not used afterwards, as the asset may end at any moment once the load
        // has started.
        AVURLAsset* raw = asset.get();
        raw->LoadValuesAsynchronouslyForKeys({"tracks"}, [held = std::move(asset), &completions] { ++completions; });
        // Allows about two seconds for the completion to run and be destroyed, which releases the
        // asset on its own thread; there it cannot wait for itself.
        for (int i = 0; i < 2000 && !weak.expired(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(weak.expired());
    }
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace iOS
