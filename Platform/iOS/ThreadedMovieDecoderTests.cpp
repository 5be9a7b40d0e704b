// The decoder that decodes ahead on a thread of its own and converts on helper threads: the order and times of
// its results whatever the caller's pace and whichever helper finishes first, the pixel buffers it reuses while
// the caller holds others, its stop while it decodes or waits on a full ring, and a damaged frame's error
// behind the good frames. Run under both sanitizers.
#include "Platform/iOS/Internal/ThreadedMovieDecoder.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace iOS {
namespace ThreadedMovieDecoderTestsFile {
namespace {

namespace fs = std::filesystem;
using Testing::MovieCodec;
using Testing::TestMovie;
using Result = MovieDecoder::Result;

constexpr int kCodecTolerance = 6;

std::array<uint8_t, 3> FrameColour(size_t i) { return {uint8_t(20 + 12 * i), uint8_t(230 - 9 * i), 90}; }

void ExpectFrame(const DecodedFrame& frame, size_t index)
{
    SCOPED_TRACE(testing::Message() << "frame " << index);
    ASSERT_NE(frame.image, nullptr);
    EXPECT_NEAR(double(frame.ptsValue) / frame.ptsTimescale, 0.1 * double(index), 1e-6);
    const std::array<uint8_t, 3> rgb = FrameColour(index);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{frame.width / 2, frame.height / 2},
                        std::pair{frame.width - 1, frame.height - 1}}) {
        const uint8_t* pixel = &frame.Bytes()[(size_t(y) * frame.width + x) * 4];
        EXPECT_NEAR(pixel[2], rgb[0], kCodecTolerance);
        EXPECT_NEAR(pixel[1], rgb[1], kCodecTolerance);
        EXPECT_NEAR(pixel[0], rgb[2], kCodecTolerance);
    }
}

class ThreadedMovieDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("vexil-threaded-decoder-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    // A movie of frames as differences from a key frame every five, as real movies are.
    TestMovie Movie(size_t frames, int width = 64, int height = 48)
    {
        TestMovie movie;
        movie.width = width;
        movie.height = height;
        for (size_t i = 0; i < frames; ++i)
            movie.frames.push_back(FrameColour(i));
        movie.keyFrameInterval = 5;
        return movie;
    }
    std::unique_ptr<ThreadedMovieDecoder> Open(const TestMovie& movie, const char* name = "movie.mp4")
    {
        std::string path = (m_Folder / name).string(), why;
        EXPECT_TRUE(Testing::WriteTestMovie(path, movie, why)) << why;
        std::unique_ptr<MovieDecoder> decoder =
            MovieDecoder::OpenFile(path, why, ThreadedMovieDecoder::DecoderOptions());
        EXPECT_NE(decoder, nullptr) << why;
        return decoder != nullptr ? std::make_unique<ThreadedMovieDecoder>(std::move(decoder)) : nullptr;
    }

    fs::path m_Folder;
};

TEST_F(ThreadedMovieDecoderTest, GivesEveryFrameInOrderWithItsTimeThenTheEndAtAnyPace)
{
    // A caller that takes each frame as soon as it is ready meets an empty ring; one that lets the ring fill
    // before each take goes round it many times. The larger frames keep both helpers converting at once.
    struct Case {
        const char* name;
        int width, height;
        bool letTheRingFill;
    };
    const Case cases[] = {{"eager", 64, 48, false},
                          {"ring full before each take", 64, 48, true},
                          {"large frames, eager", 640, 360, false},
                          {"large frames, ring full before each take", 640, 360, true}};
    constexpr size_t kFrames = 5 * ThreadedMovieDecoder::kDepth + 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ThreadedMovieDecoder> decoder = Open(Movie(kFrames, c.width, c.height));
        ASSERT_NE(decoder, nullptr);
        DecodedFrame frame;
        std::string why;
        for (size_t i = 0; i < kFrames; ++i) {
            if (c.letTheRingFill)
                decoder->WaitUntilAhead();
            ASSERT_EQ(decoder->NextFrame(frame, why), Result::Frame) << i << ": " << why;
            EXPECT_EQ(frame.width, c.width);
            EXPECT_EQ(frame.height, c.height);
            ExpectFrame(frame, i);
        }
        EXPECT_EQ(decoder->NextFrame(frame, why), Result::End);
        EXPECT_EQ(decoder->NextFrame(frame, why), Result::End) << "the end is answered again";
    }
}

TEST_F(ThreadedMovieDecoderTest, FramesTheCallerHoldsAreNeverOverwrittenAndReleasedOnesAreReused)
{
    constexpr size_t kFrames = 4 * ThreadedMovieDecoder::kDepth;
    const TestMovie movie = Movie(kFrames);

    // Every frame held while the decoding thread fills the ring behind them: none shares or loses its buffer.
    std::unique_ptr<ThreadedMovieDecoder> decoder = Open(movie);
    ASSERT_NE(decoder, nullptr);
    std::vector<std::unique_ptr<DecodedFrame>> held;
    std::string why;
    for (size_t i = 0; i < kFrames; ++i) {
        decoder->WaitUntilAhead();
        held.push_back(std::make_unique<DecodedFrame>());
        ASSERT_EQ(decoder->NextFrame(*held.back(), why), Result::Frame) << why;
    }
    decoder.reset();  // the held frames outlive the decoder and its pool
    for (size_t i = 0; i < kFrames; ++i) {
        ExpectFrame(*held[i], i);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(held[i]->image, held[j]->image);
    }
    held.clear();

    // The frame on screen and the one taken before it is shown: the pool serves the whole movie.
    decoder = Open(movie, "again.mp4");
    ASSERT_NE(decoder, nullptr);
    std::vector<const CVPixelBuffer*> seen;
    DecodedFrame shown, taken;
    for (size_t i = 0; i < kFrames; ++i) {
        decoder->WaitUntilAhead();
        ASSERT_EQ(decoder->NextFrame(taken, why), Result::Frame) << why;
        ExpectFrame(taken, i);
        if (std::find(seen.begin(), seen.end(), taken.image) == seen.end())
            seen.push_back(taken.image);
        CFRelease(shown.Take());
        shown.image = taken.Take();
    }
    EXPECT_LE(seen.size(), ThreadedMovieDecoder::kDepth + 3) << "the ring, the decoder's frame and the caller's two";
}

TEST_F(ThreadedMovieDecoderTest, StopsWhileDecodingOrWaitingOnAFullRingAndLeavesNoThreadBehind)
{
    // Large frames, so the decoding thread (and FFmpeg's under it) and the helpers are mid-frame when stopped
    // early.
    struct Case {
        const char* name;
        size_t taken;   // frames taken before the stop
        bool waitFull;  // the decoding thread waits on a full ring at the stop
    };
    const Case cases[] = {{"at once, decoding its first frames", 0, false},
                          {"after a frame, decoding", 1, false},
                          {"waiting on a full ring", 0, true},
                          {"waiting on a full ring after frames were taken", 2, true},
                          {"after the end", 9, true}};
    const TestMovie movie = Movie(8, 640, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int threadsBefore = Testing::ThreadCount();
        std::unique_ptr<ThreadedMovieDecoder> decoder = Open(movie);
        ASSERT_NE(decoder, nullptr);
        std::vector<std::unique_ptr<DecodedFrame>> held;
        std::string why;
        for (size_t i = 0; i < c.taken; ++i) {
            held.push_back(std::make_unique<DecodedFrame>());
            decoder->NextFrame(*held.back(), why);
        }
        if (c.waitFull)
            decoder->WaitUntilAhead();
        decoder.reset();
        EXPECT_LE(Testing::ThreadCountOnceAtMost(threadsBefore), threadsBefore)
            << "the decoding thread and FFmpeg's are gone";
        for (size_t i = 0; i < held.size() && i < movie.frames.size(); ++i)
            ExpectFrame(*held[i], i);
    }
}

TEST_F(ThreadedMovieDecoderTest, ADamagedFrameEndsInTheErrorAfterEveryGoodFrameBeforeIt)
{
    // Damaged early, the error waits in the ring behind the good frames before the caller takes any; damaged
    // late, the decoding thread meets it while the caller is taking frames.
    for (int damaged : {2, 7}) {
        SCOPED_TRACE(testing::Message() << "damaged frame " << damaged);
        TestMovie movie = Movie(10);
        movie.codec = MovieCodec::MJPEG;
        movie.damagedFrame = damaged;
        std::unique_ptr<ThreadedMovieDecoder> decoder = Open(movie, "damaged.avi");
        ASSERT_NE(decoder, nullptr);
        decoder->WaitUntilAhead();
        DecodedFrame frame;
        std::string why;
        for (int i = 0; i < damaged; ++i) {
            ASSERT_EQ(decoder->NextFrame(frame, why), Result::Frame) << i << ": " << why;
            ExpectFrame(frame, size_t(i));
        }
        ASSERT_EQ(decoder->NextFrame(frame, why), Result::Error);
        EXPECT_NE(why.find("damaged"), std::string::npos) << why;
        std::string again;
        EXPECT_EQ(decoder->NextFrame(frame, again), Result::Error);
        EXPECT_EQ(again, why);
    }
}

}  // namespace
}  // namespace ThreadedMovieDecoderTestsFile
}  // namespace iOS
