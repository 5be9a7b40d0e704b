// One 640 x 360 video frame to an OpenGL ES texture: the asset reader's track output gives the next BGRA frame
// of an MPEG-4 movie (a slow fade, a key frame every 12 frames and the frames between as differences, at an
// everyday quantiser) and the video sampling record uploads it through the texture cache, as the video player's
// texture pull does. The reader decodes ahead of its caller on a decoding thread of its own (FFmpeg's frame
// threads under it, the colour conversion on its helper threads), so a frame's cost to the caller is the wait
// for a ready frame, if any, and the upload: every benchmark here is timed on the wall clock, as the work is not
// all on the calling thread. Baseline: the same BGRA bytes uploaded with one glTexImage2D. Each iteration waits for the
// GPU. Goal: within 4x of the baseline. The upload alone through the sampling record is printed beside it.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Shell/HeadlessDisplay.h"
#include "Classes/Vexil/CVTextureCache.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/AVFoundation.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 24;

// A movie of distinct flat frames, written once per run.
const std::string& MoviePath()
{
    static const std::string path = [] {
        std::string file =
            (std::filesystem::temp_directory_path() / ("vexil-video-benchmark-" + std::to_string(::getpid()) + ".mp4"))
                .string();
        iOS::Testing::TestMovie movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.codec = iOS::Testing::MovieCodec::MPEG4;
        movie.keyFrameInterval = 12;
        movie.quantiser = 4;
        for (int i = 0; i < kFrames; ++i)
            movie.frames.push_back({uint8_t(100 + i), uint8_t(150 - i), 128});
        std::string why;
        return iOS::Testing::WriteTestMovie(file, movie, why) ? file : std::string();
    }();
    static const struct Remover {
        ~Remover() { std::filesystem::remove(path); }
    } remover;
    return path;
}

// The reader's video output, opened again at the movie's end.
class FrameSource {
public:
    bool Open()
    {
        m_Asset = iOS::AVURLAsset::URLAssetWithURL(iOS::URL::FileURLWithPath(MoviePath()), nullptr);
        if (m_Asset == nullptr)
            return false;
        m_Asset->LoadValuesAsynchronouslyForKeys({"tracks"}, nullptr);
        while (m_Asset->StatusOfValueForKey("tracks", nullptr) == iOS::AVKeyValueStatusLoading) {}
        std::vector<iOS::AVAssetTrack> video = m_Asset->TracksWithMediaType(iOS::AVMediaTypeVideo);
        if (video.empty())
            return false;
        m_Reader = iOS::AVAssetReader::AssetReaderWithAsset(m_Asset, nullptr);
        m_Output =
            iOS::AVAssetReaderTrackOutput::AssetReaderTrackOutputWithTrack(video[0], iOS::kCVPixelFormatType_32BGRA);
        if (m_Reader == nullptr || !m_Reader->CanAddOutput(*m_Output))
            return false;
        m_Reader->AddOutput(m_Output);
        return m_Reader->StartReading();
    }
    // Opening the movie again at its end is not part of a frame's cost.
    iOS::CMSampleBuffer* Next(benchmark::State& state)
    {
        iOS::CMSampleBuffer* sample = m_Output->CopyNextSampleBuffer();
        if (sample == nullptr) {
            state.PauseTiming();
            if (Open())
                sample = m_Output->CopyNextSampleBuffer();
            state.ResumeTiming();
        }
        return sample;
    }

private:
    std::shared_ptr<iOS::AVURLAsset> m_Asset;
    std::shared_ptr<iOS::AVAssetReader> m_Reader;
    std::shared_ptr<iOS::AVAssetReaderTrackOutput> m_Output;
};

void BM_VideoFrameToTexture(benchmark::State& state)
{
    HeadlessDisplay display;
    FrameSource source;
    if (MoviePath().empty() || !display.Start(64, 64) || !source.Open()) {
        state.SkipWithError("no headless OpenGL ES 3 display or no movie");
        return;
    }
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    for (auto _ : state) {
        iOS::CMSampleBuffer* sample = source.Next(state);
        int width = 0, height = 0;
        intptr_t texture = VideoSamplingTakeFrame(&sampling, sample, &width, &height);
        iOS::CFRelease(sample);
        glFinish();
        if (texture == 0 || width != kWidth) {
            state.SkipWithError("a frame did not become a texture");
            break;
        }
        benchmark::DoNotOptimize(texture);
    }
    VideoSamplingRelease(&sampling);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoFrameToTexture)->Name("BM_VideoFrameToTexture/640x360")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The upload alone: one decoded frame taken again and again through the sampling record (its texture made,
// the previous one flushed), to tell the decoder's share of the frame's cost from the texture cache's.
void BM_VideoSamplingTakeFrame(benchmark::State& state)
{
    HeadlessDisplay display;
    FrameSource source;
    if (MoviePath().empty() || !display.Start(64, 64) || !source.Open()) {
        state.SkipWithError("no headless OpenGL ES 3 display or no movie");
        return;
    }
    iOS::CMSampleBuffer* sample = source.Next(state);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    for (auto _ : state) {
        int width = 0, height = 0;
        benchmark::DoNotOptimize(VideoSamplingTakeFrame(&sampling, sample, &width, &height));
        glFinish();
    }
    VideoSamplingRelease(&sampling);
    iOS::CFRelease(sample);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoSamplingTakeFrame)
    ->Name("BM_VideoSamplingTakeFrame/640x360")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_TexImage2D(benchmark::State& state)
{
    HeadlessDisplay display;
    if (!display.Start(64, 64)) {
        state.SkipWithError("no headless OpenGL ES 3 display");
        return;
    }
    std::vector<uint8_t> bgra(size_t(kWidth) * kHeight * 4, 0x80);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bgra.data());
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TexImage2D)->Name("BM_TexImage2D/640x360")->Unit(benchmark::kMicrosecond)->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_VideoFrameToTexture/640x360/real_time", "BM_TexImage2D/640x360/real_time", 4.0);
VEXIL_BENCHMARK_RATIO_ONLY("BM_VideoSamplingTakeFrame/640x360/real_time", "BM_TexImage2D/640x360/real_time");

}  // namespace
