/*
 * Runs the movie decoder against small movies written on the spot, so the expected colours, sizes
 * and times are known beforehand. A test describes a movie, has the fixture encode it into a
 * temporary folder, opens the file and pulls frames until the decoder reports an end or an error.
 * Pixels are compared within a tolerance, because the codecs lose a little. Other tests look at
 * which buffers the frames occupy, how far the colour conversion writes, and how damaged or
 * unsuitable input is turned down. The decoder and the movie writer give the reason for a failure
 * through a string, which the assertions print.
 */
#include "Platform/iOS/Internal/MovieDecoder.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace iOS {
namespace {

namespace fs = std::filesystem;
using Testing::MovieCodec;
using Testing::TestMovie;

// Flat colours through a 4:2:0 codec at its finest quantiser come back within a few levels.
constexpr int kCodecTolerance = 6;

// GoogleTest builds a new fixture for each test, so every test starts with a folder made by SetUp
// and leaves none behind after TearDown.
class MovieDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_Folder = fs::temp_directory_path() / ("vexil-movie-decoder-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Write(const std::string& name, const TestMovie& movie)
    {
        std::string path = (m_Folder / name).string(), why;
        // EXPECT rather than ASSERT: a fatal assertion returns from its function without a value,
        // which doesn't compile in one that returns a string. After a failed write the path still
        // comes back, and the caller's own check on the opened decoder stops the test.
        EXPECT_TRUE(Testing::WriteTestMovie(path, movie, why)) << why;
        return path;
    }
    std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make a default stream iterator, which marks the end of the stream. A
        // file that can't be opened gives an empty vector, so callers check the size before
        // cutting it up.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = (m_Folder / name).string();
        // The stream is a temporary destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    fs::path m_Folder;
};

// Samples two opposite corners and one inner pixel rather than the whole image. The inner one is
// at x 20, y 30, so the frame must be more than 20 pixels wide and 30 high.
void ExpectFlatColour(const DecodedFrame& frame, std::array<uint8_t, 3> rgb)
{
    for (auto [x, y] : {std::pair{0, 0}, std::pair{frame.width - 1, frame.height - 1}, std::pair{20, 30}}) {
        // Rows follow each other without padding, four bytes to a pixel: in a frame 64 wide, x 20,
        // y 30 starts at byte (30 * 64 + 20) * 4 = 7760.
        const uint8_t* pixel = &frame.Bytes()[(size_t(y) * frame.width + x) * 4];
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        // The expected colour is in RGB order and the pixel in BGRA, so red is compared with byte
        // 2 and blue with byte 0.
        EXPECT_NEAR(pixel[2], rgb[0], kCodecTolerance);
        EXPECT_NEAR(pixel[1], rgb[1], kCodecTolerance);
        EXPECT_NEAR(pixel[0], rgb[2], kCodecTolerance);
        EXPECT_EQ(pixel[3], 255);
    }
}

TEST_F(MovieDecoderTest, DecodesEveryFrameOfEachCodecAndContainerAsBGRAInPresentationOrder)
{
    // Neighbouring colours are far more than the tolerance apart, so a frame that is skipped,
    // repeated or out of order fails the comparison.
    const std::vector<std::array<uint8_t, 3>> colours = {{200, 30, 40}, {20, 180, 60}, {40, 50, 210}, {250, 250, 250}};
    struct Case {
        const char* name;
        MovieCodec codec;
    };
    for (const Case& c : {Case{"movie.mp4", MovieCodec::MPEG4}, Case{"movie.mov", MovieCodec::MJPEG},
                          Case{"movie.avi", MovieCodec::MPEG4}, Case{"movie2.avi", MovieCodec::MJPEG}}) {
        SCOPED_TRACE(c.name);
        TestMovie movie;
        movie.frames = colours;
        movie.codec = c.codec;
        movie.silentSoundTrack = true;
        std::string why;
        std::unique_ptr<MovieDecoder> decoder = MovieDecoder::OpenFile(Write(c.name, movie), why);
        ASSERT_NE(decoder, nullptr) << why;
        ASSERT_TRUE(decoder->HasVideo());
        EXPECT_TRUE(decoder->CanDecodeVideo());
        // Fatal, because the checks below index both tracks.
        ASSERT_EQ(decoder->Tracks().size(), 2u);
        EXPECT_TRUE(decoder->Tracks()[0].video);
        EXPECT_EQ(decoder->Tracks()[0].width, 64);
        EXPECT_EQ(decoder->Tracks()[0].height, 48);
        EXPECT_FALSE(decoder->Tracks()[1].video);
        // Four frames of 0.1 s each make 0.4 s.
        EXPECT_NEAR(double(decoder->DurationValue()) / decoder->DurationTimescale(), 0.4, 0.01);

        DecodedFrame frame;
        for (size_t i = 0; i < colours.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::Frame) << why;
            EXPECT_EQ(frame.width, 64);
            EXPECT_EQ(frame.height, 48);
            // Time is a value over a timescale. Frames are 0.1 s apart from zero, so the last one,
            // i = 3, must be at 0.3 s.
            EXPECT_NEAR(double(frame.ptsValue) / frame.ptsTimescale, 0.1 * double(i), 1e-6);
            ExpectFlatColour(frame, colours[i]);
        }
        // Asked twice, because the end has to be lasting: a further call must neither fail nor
        // start over.
        EXPECT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::End);
        EXPECT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::End);
    }
}

TEST_F(MovieDecoderTest, AFrameStillHeldIsNeverOverwrittenAndReleasedOnesAreReused)
{
    TestMovie movie;
    // Red climbs and green falls by 30 per frame, from (0, 240, 100) to (210, 30, 100). That is
    // five times the tolerance, so a buffer overwritten by even the next frame is noticed.
    for (int i = 0; i < 8; ++i)
        movie.frames.push_back({uint8_t(30 * i), uint8_t(240 - 30 * i), 100});
    movie.keyFrameInterval = 4;  // later frames as differences from earlier ones
    std::string path = Write("held.mp4", movie), why;

    // Every frame held: each has its own buffer, and none changes while the later ones decode.
    auto decoder = MovieDecoder::OpenFile(path, why);
    ASSERT_NE(decoder, nullptr) << why;
    std::vector<std::unique_ptr<DecodedFrame>> held;
    for (size_t i = 0; i < movie.frames.size(); ++i) {
        held.push_back(std::make_unique<DecodedFrame>());
        ASSERT_EQ(decoder->NextFrame(*held.back(), why), MovieDecoder::Result::Frame) << why;
    }
    // Colours are compared only after the last frame is decoded; checking inside the loop above
    // would miss a later frame written into an earlier buffer.
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(held[i]->image, held[j]->image);
        ExpectFlatColour(*held[i], movie.frames[i]);
    }
    held.clear();
    decoder.reset();  // its buffers go with it (ASan sees a leak or a use after free here)

    // Each frame let go of before the next: a few buffers serve the whole movie.
    decoder = MovieDecoder::OpenFile(path, why);
    ASSERT_NE(decoder, nullptr) << why;
    // Collects the distinct buffer addresses. They are only compared, never followed, since a
    // buffer may be in use for another frame by then.
    std::vector<const CVPixelBuffer*> seen;
    DecodedFrame frame;
    for (size_t i = 0; i < movie.frames.size(); ++i) {
        ASSERT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::Frame) << why;
        ExpectFlatColour(frame, movie.frames[i]);
        if (std::find(seen.begin(), seen.end(), frame.image) == seen.end())
            seen.push_back(frame.image);
    }
    EXPECT_LE(seen.size(), 2u);
}

TEST_F(MovieDecoderTest, RowsComeTopFirst)
{
    TestMovie movie;
    movie.frames = {{255, 255, 255}};
    movie.splitLeftRight = true;
    movie.leftColour = {0, 0, 0};
    std::string why;
    auto decoder = MovieDecoder::OpenFile(Write("split.mp4", movie), why);
    ASSERT_NE(decoder, nullptr) << why;
    DecodedFrame frame;
    ASSERT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::Frame) << why;
    // Both samples are in row 10 of a 64 pixel wide frame: x 4 is in the black left part, x 60 in
    // the white right part. One channel is enough to tell black from white.
    EXPECT_NEAR(frame.Bytes()[(10 * 64 + 4) * 4], 0, kCodecTolerance);
    EXPECT_NEAR(frame.Bytes()[(10 * 64 + 60) * 4], 255, kCodecTolerance);
}

// The colour conversion writes whole blocks of pixels: a frame whose rows do not end on one is converted in
// full, and what the last block writes past the last row stays in the buffer's slack, well short of its end.
TEST_F(MovieDecoderTest, FramesWhoseRowsEndInsideAConversionBlockStayWithinTheirBuffers)
{
    struct Case {
        MovieCodec codec;
        int width;
        int height;
    };
    // Rows that end 8, 24, 40 and 56 bytes into a block of 16 pixels, whose last block writes up to 56 bytes on.
    for (const Case& c : {Case{MovieCodec::MPEG4, 2, 2}, Case{MovieCodec::MPEG4, 6, 4}, Case{MovieCodec::MPEG4, 202, 8},
                          Case{MovieCodec::MJPEG, 6, 8}, Case{MovieCodec::MJPEG, 62, 8}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height
                                        << (c.codec == MovieCodec::MJPEG ? " Motion JPEG" : " MPEG-4"));
        TestMovie movie;
        movie.width = c.width;
        movie.height = c.height;
        movie.codec = c.codec;
        movie.frames = {{200, 100, 50}};
        std::string why;
        auto decoder = MovieDecoder::OpenFile(Write(c.codec == MovieCodec::MJPEG ? "odd.mov" : "odd.mp4", movie), why);
        ASSERT_NE(decoder, nullptr) << why;
        DecodedFrame frame;
        DecodedPicture picture;
        // Decoding and conversion are separate steps here, so that the slack can be marked in
        // between. The frame must already have its buffer after this call, as the slack pointer is
        // taken from it.
        ASSERT_EQ(decoder->NextPicture(frame, picture, why), MovieDecoder::Result::Frame) << why;
        const size_t imageBytes = size_t(c.width) * c.height * 4;
        uint8_t* slack = frame.image->Bytes() + imageBytes;
        // The marker 0xA5 is 165, well away from the 50, 100, 200 and 255 of a converted pixel, so
        // pixels spilled into the slack stand out.
        std::fill(slack, slack + kPixelBufferOverwriteSlack, uint8_t(0xA5));

        FrameConverter converter;
        ASSERT_TRUE(converter.Convert(picture, frame, why)) << why;
        // Ends up as the offset just past the last changed slack byte, or 0 if none changed.
        // Unchanged bytes before it count as written too, so it measures reach, not amount.
        size_t written = 0;
        for (size_t i = 0; i < kPixelBufferOverwriteSlack; ++i)
            if (slack[i] != 0xA5)
                written = i + 1;
        EXPECT_LE(written, kPixelBufferOverwriteSlack / 2);
        // Bad pixels are counted and reported once, so a broken conversion doesn't print a failure
        // for each pixel.
        int wrong = 0;
        for (size_t i = 0; i < imageBytes; i += 4) {
            const uint8_t* pixel = frame.Bytes() + i;
            wrong += std::abs(pixel[2] - 200) > kCodecTolerance || std::abs(pixel[1] - 100) > kCodecTolerance ||
                     std::abs(pixel[0] - 50) > kCodecTolerance || pixel[3] != 255;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(MovieDecoderTest, AMovieWithoutVideoListsItsSoundTrackAndDecodesNothing)
{
    // No frames are added, which leaves the movie with nothing but its sound track.
    TestMovie movie;
    movie.silentSoundTrack = true;
    std::string why;
    auto decoder = MovieDecoder::OpenFile(Write("sound.mov", movie), why);
    ASSERT_NE(decoder, nullptr) << why;
    EXPECT_FALSE(decoder->HasVideo());
    EXPECT_FALSE(decoder->CanDecodeVideo());
    ASSERT_EQ(decoder->Tracks().size(), 1u);
    EXPECT_FALSE(decoder->Tracks()[0].video);
    DecodedFrame frame;
    // Having no video is an ordinary end, not an error.
    EXPECT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::End);
}

TEST_F(MovieDecoderTest, DamagedFilesAreRefusedOrEndInAnErrorWithAReason)
{
    TestMovie movie;
    movie.frames.assign(6, {120, 60, 30});
    const std::vector<uint8_t> good = Bytes(Write("good.avi", movie));
    // Makes sure that the cut at 300 bytes below really shortens the file and that the iterator
    // arithmetic stays in range.
    ASSERT_GT(good.size(), 1000u);
    movie.codec = MovieCodec::MJPEG;
    const std::vector<uint8_t> goodMp4 = Bytes(Write("good.mp4", movie));

    std::vector<uint8_t> noise(4096);
    // A fixed seed gives the same noise in every run, so a failure can be repeated. The unsigned
    // multiplication wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat soonest.
    uint32_t seed = 12345;
    for (uint8_t& byte : noise)
        byte = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    // The first third stays intact and then every seventh byte is altered. XOR with a nonzero
    // value changes each byte it touches.
    std::vector<uint8_t> scrambled = good;
    for (size_t i = good.size() / 3; i < good.size(); i += 7)
        scrambled[i] ^= 0x5A;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"avi cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"avi cut after its header", std::vector<uint8_t>(good.begin(), good.begin() + 300)},
        {"avi with scrambled frames", scrambled},
        {"mp4 cut before its index", std::vector<uint8_t>(goodMp4.begin(), goodMp4.begin() + goodMp4.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of opening get the same bytes. For the empty case data() may be null, with a
        // size of 0.
        for (bool inMemory : {false, true}) {
            std::string why;
            std::unique_ptr<MovieDecoder> decoder =
                inMemory ? MovieDecoder::OpenMemory(c.bytes.data(), c.bytes.size(), why)
                         : MovieDecoder::OpenFile(WriteBytes("damaged.avi", c.bytes), why);
            // Refusing the file outright is a valid outcome, provided a reason is given. The
            // string is new in each round, so the text can't be left over from an earlier case.
            if (decoder == nullptr) {
                EXPECT_FALSE(why.empty());
                continue;
            }
            DecodedFrame frame;
            int frames = 0;
            MovieDecoder::Result result;
            while ((result = decoder->NextFrame(frame, why)) == MovieDecoder::Result::Frame)
                ++frames;
            // The undamaged movies have six frames, so damage may lose some but must not produce
            // more.
            EXPECT_LE(frames, 6);
            if (result == MovieDecoder::Result::Error) {
                EXPECT_FALSE(why.empty());
                // An error is lasting, like the end: the decoder must not resume after it.
                EXPECT_EQ(decoder->NextFrame(frame, why), MovieDecoder::Result::Error);
            }
        }
    }
}

TEST_F(MovieDecoderTest, RefusesWhatIsNotAMovieAndPathsThatAreNotFiles)
{
    std::string why;
    EXPECT_EQ(MovieDecoder::OpenFile((m_Folder / "missing.mp4").string(), why), nullptr);
    // Checked straight after the first call, because the later ones share the same string.
    EXPECT_NE(why.find("not a movie file"), std::string::npos) << why;
    EXPECT_EQ(MovieDecoder::OpenFile("", why), nullptr);
    // A PNG is an image, not a movie, though FFmpeg has a demuxer for it.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The bytes stop inside the first chunk, which is enough for the PNG signature to be
    // recognised.
    EXPECT_EQ(MovieDecoder::OpenFile(WriteBytes("image.png", png), why), nullptr);
    EXPECT_EQ(MovieDecoder::OpenFile("http://127.0.0.1:9/movie.mp4", why), nullptr);
}

}  // namespace
}  // namespace iOS
