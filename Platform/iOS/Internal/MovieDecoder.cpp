#include "Platform/iOS/Internal/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace iOS {

namespace {

// What the platform's player opens; anything else is refused before a demuxer or decoder looks at it.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,avi";
constexpr AVCodecID kVideoCodecs[] = {AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_MPEG4, AV_CODEC_ID_MJPEG};
constexpr const char* kCodecNames = "h264,hevc,mpeg4,mjpeg";
constexpr int kIOBufferSize = 1 << 15;

std::string AVErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

void QuietLibraries()
{
    // FFmpeg would print its own view of every damaged file on stderr; the callers log one clear reason.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct MemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto* reader = static_cast<MemoryReader*>(opaque);
    size_t count = std::min(size_t(size), reader->size - reader->position);
    if (count == 0)
        return AVERROR_EOF;
    std::memcpy(buffer, reader->data + reader->position, count);
    reader->position += count;
    return int(count);
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(opaque);
    if ((whence & AVSEEK_SIZE) != 0)
        return int64_t(reader->size);
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = int64_t(reader->position);
        break;
    case SEEK_END:
        base = int64_t(reader->size);
        break;
    default:
        return -1;
    }
    if (offset > int64_t(reader->size) - base || offset < -base)
        return -1;
    reader->position = size_t(base + offset);
    return int64_t(reader->position);
}

// A time in the stream's time base as a (value, time scale) pair with a 32-bit time scale.
void ToMediaTime(int64_t value, AVRational base, int64_t& outValue, int32_t& outTimescale)
{
    if (base.num == 1 && base.den > 0) {
        outValue = value;
        outTimescale = base.den;
    } else {
        outValue = av_rescale_q(value, base, AVRational{1, 90000});
        outTimescale = 90000;
    }
}

}  // namespace

DecodedFrame::~DecodedFrame() { CFRelease(image); }

CVPixelBuffer* DecodedFrame::Take()
{
    CVPixelBuffer* taken = image;
    image = nullptr;
    return taken;
}

const uint8_t* DecodedFrame::Bytes() const { return image != nullptr ? image->Bytes() : nullptr; }

DecodedPicture::~DecodedPicture() { av_frame_free(&source); }

FrameConverter::~FrameConverter() { sws_freeContext(m_Scaler); }

bool FrameConverter::Convert(DecodedPicture& picture, DecodedFrame& frame, std::string& why)
{
    const AVFrame* source = picture.source;
    int width = source->width, height = source->height;
    // The size does not change, so no filter is wanted: the fast flag keeps full-range (JPEG) video on the
    // library's SIMD path, which the exact filters leave for a generic one.
    m_Scaler = sws_getCachedContext(m_Scaler, width, height, AVPixelFormat(source->format), width, height,
                                    AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    bool converted = false;
    if (m_Scaler == nullptr) {
        why = "a video frame's pixel format cannot be converted";
    } else {
        // Straight into the pixel buffer that becomes the sample: no copy, and no clearing of bytes the
        // conversion writes anyway. The decoder's buffers are made for overwriting, with the slack past their
        // last row that the conversion's last block of pixels may write into.
        uint8_t* planes[4] = {frame.image->Bytes(), nullptr, nullptr, nullptr};
        int strides[4] = {width * 4, 0, 0, 0};
        converted = sws_scale(m_Scaler, source->data, source->linesize, 0, height, planes, strides) == height;
        if (!converted)
            why = "a video frame could not be converted to BGRA";
    }
    av_frame_unref(picture.source);
    return converted;
}

struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;  // memory input only
    MemoryReader memory;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int64_t startTime = 0;  // of the video stream, in its time base
    int64_t nextPts = 0;    // for frames without a time stamp
    int64_t frameDuration = 1;
    // The pixel buffers of the latest frames, retained once more here: a buffer whose only holder is this list
    // again takes the next frame, so a stream reuses a few buffers instead of allocating one for every frame.
    std::vector<CVPixelBuffer*> recycled;
    // NextFrame's conversion, on the decoder's own thread.
    DecodedPicture picture;
    FrameConverter converter;

    ~State()
    {
        for (CVPixelBuffer* buffer : recycled)
            CFRelease(buffer);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

MovieDecoder::MovieDecoder(const MovieDecoderOptions& options) : m_State(std::make_unique<State>()), m_Options(options)
{
}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::OpenFile(const std::string& path, std::string& why,
                                                     const MovieDecoderOptions& options)
{
    if (path.empty()) {
        why = "no file path";
        return nullptr;
    }
    return Open(std::unique_ptr<MovieDecoder>(new MovieDecoder(options)), path.c_str(), why);
}

std::unique_ptr<MovieDecoder> MovieDecoder::OpenMemory(const uint8_t* data, size_t size, std::string& why,
                                                       const MovieDecoderOptions& options)
{
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder(options));
    State& state = *decoder->m_State;
    state.memory = MemoryReader{data, data == nullptr ? 0 : size, 0};
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
    state.io = buffer ? avio_alloc_context(buffer, kIOBufferSize, 0, &state.memory, &ReadMemory, nullptr, &SeekMemory)
                      : nullptr;
    if (state.io == nullptr) {
        av_free(buffer);
        why = "out of memory";
        return nullptr;
    }
    return Open(std::move(decoder), nullptr, why);
}

std::unique_ptr<MovieDecoder> MovieDecoder::Open(std::unique_ptr<MovieDecoder> decoder, const char* path,
                                                 std::string& why)
{
    QuietLibraries();
    State& state = *decoder->m_State;
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
        why = "out of memory";
        return nullptr;
    }
    format->format_whitelist = av_strdup(kContainers);
    format->codec_whitelist = av_strdup(kCodecNames);
    format->protocol_whitelist = av_strdup("file");
    if (state.io != nullptr) {
        format->pb = state.io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // On failure the call frees the context (not a custom input, which the state frees).
    if (int result = avformat_open_input(&format, path, nullptr, nullptr); result < 0) {
        why = "not a movie file this player opens (" + AVErrorText(result) + ")";
        return nullptr;
    }
    state.format = format;
    if (int result = avformat_find_stream_info(format, nullptr); result < 0) {
        why = "the movie's tracks cannot be read (" + AVErrorText(result) + ")";
        return nullptr;
    }

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        bool video =
            parameters->codec_type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
        if (!video && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        MovieTrack track;
        track.trackID = int32_t(i) + 1;
        track.video = video;
        if (video) {
            track.width = parameters->width;
            track.height = parameters->height;
            if (decoder->m_VideoStream < 0)
                decoder->m_VideoStream = int(i);
        }
        decoder->m_Tracks.push_back(track);
    }

    if (decoder->m_VideoStream >= 0) {
        const AVStream* stream = format->streams[decoder->m_VideoStream];
        int width = stream->codecpar->width, height = stream->codecpar->height;
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            why = "the video's size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
                  std::to_string(kMaxSide) + " a side";
            return nullptr;
        }
        if (stream->duration > 0)
            ToMediaTime(stream->duration, stream->time_base, decoder->m_DurationValue, decoder->m_DurationTimescale);
        if (!decoder->OpenVideoDecoder(why))
            return nullptr;
    }
    if (decoder->m_DurationValue == 0 && format->duration > 0)
        ToMediaTime(format->duration, AVRational{1, AV_TIME_BASE}, decoder->m_DurationValue,
                    decoder->m_DurationTimescale);
    return decoder;
}

bool MovieDecoder::CanDecodeVideo() const { return m_State->codec != nullptr; }

bool MovieDecoder::OpenVideoDecoder(std::string& why)
{
    State& state = *m_State;
    const AVStream* stream = state.format->streams[m_VideoStream];
    // A video the player has no decoder for still lists its track; it just decodes nothing.
    if (std::find(std::begin(kVideoCodecs), std::end(kVideoCodecs), stream->codecpar->codec_id) ==
        std::end(kVideoCodecs))
        return true;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        return true;
    state.codec = avcodec_alloc_context3(codec);
    state.packet = av_packet_alloc();
    state.frame = av_frame_alloc();
    if (state.codec == nullptr || state.packet == nullptr || state.frame == nullptr) {
        why = "out of memory";
        return false;
    }
    if (int result = avcodec_parameters_to_context(state.codec, stream->codecpar); result < 0) {
        why = "the video track's parameters are damaged (" + AVErrorText(result) + ")";
        return false;
    }
    // Unthreaded, decoding stays on the caller's thread and its results do not depend on the machine. Threaded,
    // 0 lets FFmpeg count the cores the process may run on (its affinity), as a decoder of frames ahead of
    // their use wants; frame threads hold back a frame per thread, which such a caller does not see.
    state.codec->thread_count = m_Options.threaded ? 0 : 1;
    state.codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    state.codec->pkt_timebase = stream->time_base;
    if (int result = avcodec_open2(state.codec, codec, nullptr); result < 0) {
        why = "the video track cannot be decoded (" + AVErrorText(result) + ")";
        return false;
    }
    state.startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        state.frameDuration = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), stream->time_base));
    return true;
}

MovieDecoder::Result MovieDecoder::NextFrame(DecodedFrame& frame, std::string& why)
{
    Result result = NextPicture(frame, m_State->picture, why);
    if (result == Result::Frame && !m_State->converter.Convert(m_State->picture, frame, why)) {
        m_Failed = true;
        return Result::Error;
    }
    return result;
}

MovieDecoder::Result MovieDecoder::NextPicture(DecodedFrame& frame, DecodedPicture& picture, std::string& why)
{
    State& state = *m_State;
    auto fail = [&](std::string reason) {
        m_Failed = true;
        why = std::move(reason);
        return Result::Error;
    };
    if (m_Failed)
        return fail("the video could not be decoded before");
    if (state.codec == nullptr)
        return Result::End;

    for (;;) {
        int result = avcodec_receive_frame(state.codec, state.frame);
        if (result == 0) {
            bool taken = TakePicture(frame, picture, why);
            av_frame_unref(state.frame);
            return taken ? Result::Frame : fail(why);
        }
        if (result == AVERROR_EOF)
            return Result::End;
        if (result != AVERROR(EAGAIN))
            return fail("the video stream is damaged (" + AVErrorText(result) + ")");
        if (m_Drained)
            return Result::End;

        result = av_read_frame(state.format, state.packet);
        if (result == AVERROR_EOF) {
            // Flushing gives the frames the decoder still holds, then its end.
            avcodec_send_packet(state.codec, nullptr);
            m_Drained = true;
            continue;
        }
        if (result < 0)
            return fail("the movie file is damaged or cut short (" + AVErrorText(result) + ")");
        if (state.packet->stream_index == m_VideoStream)
            result = avcodec_send_packet(state.codec, state.packet);
        av_packet_unref(state.packet);
        if (result < 0 && result != AVERROR(EAGAIN))
            return fail("the video stream is damaged (" + AVErrorText(result) + ")");
    }
}

CVPixelBuffer* MovieDecoder::RecycledPixelBuffer(int32_t width, int32_t height)
{
    // Enough for the frame being decoded and those the caller holds (by default the one on screen and the one
    // it holds between the two).
    const size_t kept = m_Options.heldFrames + 1;
    std::vector<CVPixelBuffer*>& recycled = m_State->recycled;
    for (CVPixelBuffer* buffer : recycled)
        if (CFGetRetainCount(buffer) == 1 && buffer->Width() == size_t(width) && buffer->Height() == size_t(height))
            return static_cast<CVPixelBuffer*>(CFRetain(buffer));
    CVPixelBuffer* buffer = nullptr;
    if (CVPixelBufferCreateForOverwrite(size_t(width), size_t(height), &buffer) != kCVReturnSuccess)
        return nullptr;
    // A full list gives up its oldest buffer (its other holders keep it alive).
    if (recycled.size() == kept) {
        CFRelease(recycled.front());
        recycled.erase(recycled.begin());
    }
    recycled.push_back(static_cast<CVPixelBuffer*>(CFRetain(buffer)));
    return buffer;
}

bool MovieDecoder::TakePicture(DecodedFrame& frame, DecodedPicture& picture, std::string& why)
{
    State& state = *m_State;
    const AVFrame* source = state.frame;
    int width = source->width, height = source->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        why = "a video frame's size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
        return false;
    }
    if (picture.source == nullptr && (picture.source = av_frame_alloc()) == nullptr) {
        why = "out of memory";
        return false;
    }
    CFRelease(frame.Take());
    frame.image = RecycledPixelBuffer(width, height);
    if (frame.image == nullptr) {
        why = "a video frame has no pixel buffer";
        return false;
    }
    frame.width = width;
    frame.height = height;

    const AVStream* stream = state.format->streams[m_VideoStream];
    int64_t pts = source->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        pts = state.nextPts;
    else
        pts -= state.startTime;
    state.nextPts = pts + state.frameDuration;
    ToMediaTime(pts, stream->time_base, frame.ptsValue, frame.ptsTimescale);
    av_frame_unref(picture.source);
    av_frame_move_ref(picture.source, state.frame);
    return true;
}

}  // namespace iOS
