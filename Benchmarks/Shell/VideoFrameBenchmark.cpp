// One 640 x 360 video frame to an OpenGL ES texture: the asset reader's track output gives the next BGRA frame
// of an MPEG-4 movie (a slow fade, a key frame every 12 frames and the frames between as differences, at an
// everyday quantiser) and the video sampling record uploads it through the texture cache, as the video player's
// texture pull does. The reader decodes ahead of its caller on a decoding thread of its own (FFmpeg's frame
// threads under it, the colour conversion on its helper threads), so a frame's cost to the caller is the wait
// for a ready frame, if any, and the upload: every benchmark here is timed on the wall clock, as the work is not
// all on the calling thread. Each iteration waits for the GPU.
// Baseline: a bare decode-and-upload loop over the same movie, without the engine: FFmpeg's demuxer and decoder
// (the same threading the reader asks for), its scaler to BGRA, and one glTexImage2D per frame. Goal: within
// 1.3x of it. Printed beside them: the upload alone through the sampling record, and one glTexImage2D of a frame
// already in memory.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Shell/HeadlessDisplay.h"
#include "Classes/Vexil/CVTextureCache.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/iOS/AVFoundation.h"
#include "Platform/iOS/TestSupport/MovieWriter.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
#include <libavutil/imgutils.h>
}

#include <filesystem>
#include <unistd.h>

namespace VideoFrameBenchmarkFile {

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

// The movie decoded with FFmpeg's calls alone, each frame converted to BGRA with its scaler; rewound at the end.
class BareDecoder {
public:
    ~BareDecoder()
    {
        sws_freeContext(m_Scaler);
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        avcodec_free_context(&m_Codec);
        avformat_close_input(&m_Format);
    }
    bool Open(const std::string& path)
    {
        if (avformat_open_input(&m_Format, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(m_Format, nullptr) < 0)
            return false;
        m_Stream = av_find_best_stream(m_Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_Stream < 0)
            return false;
        const AVCodecParameters* parameters = m_Format->streams[m_Stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        m_Codec = avcodec_alloc_context3(codec);
        m_Packet = av_packet_alloc();
        m_Frame = av_frame_alloc();
        if (codec == nullptr || m_Codec == nullptr || m_Packet == nullptr || m_Frame == nullptr ||
            avcodec_parameters_to_context(m_Codec, parameters) < 0)
            return false;
        m_Codec->thread_count = 0;
        m_Codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_open2(m_Codec, codec, nullptr) < 0)
            return false;
        m_Bgra.resize(size_t(parameters->width) * size_t(parameters->height) * 4 + 256);
        return true;
    }
    // The next frame's BGRA bytes, or null at the movie's end.
    const uint8_t* Next(int& width, int& height)
    {
        for (;;) {
            const int received = avcodec_receive_frame(m_Codec, m_Frame);
            if (received == 0)
                break;
            if (received != AVERROR(EAGAIN))
                return nullptr;
            if (av_read_frame(m_Format, m_Packet) < 0) {
                avcodec_send_packet(m_Codec, nullptr);  // drain the frames held back
                continue;
            }
            if (m_Packet->stream_index == m_Stream)
                avcodec_send_packet(m_Codec, m_Packet);
            av_packet_unref(m_Packet);
        }
        width = m_Frame->width;
        height = m_Frame->height;
        m_Scaler = sws_getCachedContext(m_Scaler, width, height, AVPixelFormat(m_Frame->format), width, height,
                                        AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        uint8_t* planes[4] = {m_Bgra.data(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        const bool converted = m_Scaler != nullptr && sws_scale(m_Scaler, m_Frame->data, m_Frame->linesize, 0, height,
                                                                planes, strides) == height;
        av_frame_unref(m_Frame);
        return converted ? m_Bgra.data() : nullptr;
    }
    bool Rewind()
    {
        avcodec_flush_buffers(m_Codec);
        return av_seek_frame(m_Format, m_Stream, 0, AVSEEK_FLAG_BACKWARD) >= 0;
    }

private:
    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    SwsContext* m_Scaler = nullptr;
    int m_Stream = -1;
    std::vector<uint8_t> m_Bgra;
};

void BM_BareDecodeAndUpload(benchmark::State& state)
{
    HeadlessDisplay display;
    BareDecoder decoder;
    if (MoviePath().empty() || !display.Start(64, 64) || !decoder.Open(MoviePath())) {
        state.SkipWithError("no headless OpenGL ES 3 display or no movie");
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state) {
        int width = 0, height = 0;
        const uint8_t* bgra = decoder.Next(width, height);
        if (bgra == nullptr) {
            // Rewinding at the movie's end is not part of a frame's cost.
            state.PauseTiming();
            if (decoder.Rewind())
                bgra = decoder.Next(width, height);
            state.ResumeTiming();
        }
        if (bgra == nullptr || width != kWidth) {
            state.SkipWithError("a frame could not be decoded");
            break;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bgra);
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareDecodeAndUpload)->Name("BM_BareDecodeAndUpload/640x360")->Unit(benchmark::kMicrosecond)->UseRealTime();

VEXIL_BENCHMARK_RATIO("BM_VideoFrameToTexture/640x360/real_time", "BM_BareDecodeAndUpload/640x360/real_time", 1.3);
VEXIL_BENCHMARK_RATIO_ONLY("BM_VideoSamplingTakeFrame/640x360/real_time", "BM_TexImage2D/640x360/real_time");
VEXIL_BENCHMARK_RATIO_ONLY("BM_VideoFrameToTexture/640x360/real_time", "BM_TexImage2D/640x360/real_time");

}  // namespace

}  // namespace VideoFrameBenchmarkFile
