/*
 * Encodes a small movie from a description: solid or split-colour frames, an optional silent sound
 * track, or just one of the two. Tracks are opened before the container header is written, then
 * frames are encoded, each encoder is flushed, and the trailer closes the file. One Writer carries
 * the shared FFmpeg state through these steps, and its frame and packet are reused by both tracks.
 * Drain moves finished packets from an encoder to the container after each frame sent.
 */
#include "Platform/iOS/TestSupport/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace iOS::Testing {

namespace {

// Owns the FFmpeg objects except the streams, which belong to the format context. The free calls
// accept null, so WriteTestMovie can return at any step with only part of it built.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    ~Writer()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The output file must be closed first, because freeing the format context does not close
        // it.
        if (format != nullptr && format->pb != nullptr)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

bool Drain(Writer& writer, AVCodecContext* codec, AVStream* stream, int damagedFrame = -1)
{
    for (;;) {
        int result = avcodec_receive_packet(codec, writer.packet);
        // EAGAIN means that the encoder wants another frame, EOF that it is fully flushed; both
        // end the draining successfully.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // A sample without a duration would end the track's edit list before it, dropping the last frame.
        if (writer.packet->duration == 0 && codec == writer.video)
            writer.packet->duration = 1;
        // Packet times are still the frame indices here.
        if (codec == writer.video && writer.packet->pts == damagedFrame) {
            // The encoder may share the packet's buffer, so it is made private before being
            // overwritten. The size and timing stay, so the container holds a sample of zeros in
            // that frame's place.
            if (av_packet_make_writable(writer.packet) < 0)
                return false;
            std::fill(writer.packet->data, writer.packet->data + writer.packet->size, uint8_t(0));
        }
        // Converts from the encoder's units to the stream's, which writing the header may have
        // changed. With 1/25 and 1/12800, frame 3 becomes 1536.
        av_packet_rescale_ts(writer.packet, codec->time_base, stream->time_base);
        writer.packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // receive.
        if (av_interleaved_write_frame(writer.format, writer.packet) < 0)
            return false;
    }
}

bool OpenVideo(Writer& writer, const TestMovie& movie, std::string& why)
{
    bool mjpeg = movie.codec == MovieCodec::MJPEG;
    const AVCodec* codec = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    if (codec == nullptr) {
        why = "no encoder";
        return false;
    }
    writer.videoStream = avformat_new_stream(writer.format, nullptr);
    writer.video = avcodec_alloc_context3(codec);
    writer.video->width = movie.width;
    writer.video->height = movie.height;
    // One tick is one frame, so a frame's index serves directly as its timestamp.
    writer.video->time_base = AVRational{1, movie.framesPerSecond};
    writer.video->framerate = AVRational{movie.framesPerSecond, 1};
    writer.video->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    writer.video->gop_size = mjpeg ? 1 : std::max(1, movie.keyFrameInterval);
    int quantiser = std::clamp(movie.quantiser, 1, 31);
    writer.video->flags |= AV_CODEC_FLAG_QSCALE;
    writer.video->global_quality = FF_QP2LAMBDA * quantiser;
    // Equal limits pin the quantiser, so every frame is coded at the same setting. The clamp above
    // keeps it within 1 to 31, lower meaning finer.
    writer.video->qmin = writer.video->qmax = quantiser;
    // Must be set before the encoder opens: such containers keep the codec headers in the file
    // header, and they are copied into the stream's parameters after opening.
    if (writer.format->oformat->flags & AVFMT_GLOBALHEADER)
        writer.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(writer.video, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(writer.videoStream->codecpar, writer.video) < 0) {
        why = "the video encoder does not open";
        return false;
    }
    writer.videoStream->time_base = writer.video->time_base;
    return true;
}

bool OpenAudio(Writer& writer, std::string& why)
{
    // MPEG-4 files take no PCM: AAC there.
    bool mp4 = std::string(writer.format->oformat->name) == "mp4";
    const AVCodec* codec = avcodec_find_encoder(mp4 ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr) {
        why = "no audio encoder";
        return false;
    }
    writer.audioStream = avformat_new_stream(writer.format, nullptr);
    writer.audio = avcodec_alloc_context3(codec);
    // Takes the first sample format the encoder lists, since AAC and PCM need different ones;
    // WriteSilence reads it back from the context.
    writer.audio->sample_fmt = codec->sample_fmts[0];
    writer.audio->sample_rate = 8000;
    av_channel_layout_default(&writer.audio->ch_layout, 1);
    writer.audio->time_base = AVRational{1, 8000};
    if (avcodec_open2(writer.audio, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(writer.audioStream->codecpar, writer.audio) < 0) {
        why = "the audio encoder does not open";
        return false;
    }
    writer.audioStream->time_base = writer.audio->time_base;
    return true;
}

bool WriteVideoFrame(Writer& writer, const TestMovie& movie, size_t index)
{
    std::vector<uint8_t> bgra(size_t(movie.width) * movie.height * 4);
    for (int y = 0; y < movie.height; ++y)
        for (int x = 0; x < movie.width; ++x) {
            // The left half ends at width / 2 rounded down: with width 5, columns 0 and 1 take
            // leftColour and 2 to 4 the frame's own colour.
            const std::array<uint8_t, 3>& rgb =
                movie.splitLeftRight && x < movie.width / 2 ? movie.leftColour : movie.frames[index];
            uint8_t* pixel = &bgra[(size_t(y) * movie.width + x) * 4];
            // The colour is stored as red, green, blue, but the scaler's input is BGRA: {255, 0,
            // 0} becomes 0, 0, 255, 255.
            pixel[0] = rgb[2];
            pixel[1] = rgb[1];
            pixel[2] = rgb[0];
            pixel[3] = 255;
        }
    AVFrame* frame = writer.frame;
    // Drops the last buffer and takes a new one below, because the encoder may still hold a
    // reference to the old pixels.
    av_frame_unref(frame);
    frame->format = writer.video->pix_fmt;
    frame->width = movie.width;
    frame->height = movie.height;
    if (av_frame_get_buffer(frame, 0) < 0)
        return false;
    // The sizes are equal, so this only converts the pixel format. The context is made for the
    // first frame and reused while its settings stay the same.
    writer.scaler = sws_getCachedContext(writer.scaler, movie.width, movie.height, AV_PIX_FMT_BGRA, movie.width,
                                         movie.height, writer.video->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* source[1] = {bgra.data()};
    int stride[1] = {movie.width * 4};
    sws_scale(writer.scaler, source, stride, 0, movie.height, frame->data, frame->linesize);
    frame->pts = int64_t(index);
    return avcodec_send_frame(writer.video, frame) >= 0 &&
           Drain(writer, writer.video, writer.videoStream, movie.damagedFrame);
}

bool WriteSilence(Writer& writer, double seconds)
{
    // PCM encoders report a frame size of 0, meaning any size will do; 800 samples are then a
    // tenth of a second at 8000 Hz.
    int frameSize = writer.audio->frame_size > 0 ? writer.audio->frame_size : 800;
    int64_t total = int64_t(seconds * writer.audio->sample_rate);
    for (int64_t written = 0; written < total; written += frameSize) {
        AVFrame* frame = writer.frame;
        av_frame_unref(frame);
        frame->format = writer.audio->sample_fmt;
        frame->nb_samples = frameSize;
        frame->sample_rate = writer.audio->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &writer.audio->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0)
            return false;
        av_samples_set_silence(frame->data, 0, frameSize, 1, writer.audio->sample_fmt);
        // Shortened only after the whole buffer is allocated and silenced. Two seconds are 16000
        // samples: with frames of 1024, fifteen full ones make 15360 and the last carries 640.
        frame->nb_samples = int(std::min<int64_t>(frameSize, total - written));
        frame->pts = written;
        if (avcodec_send_frame(writer.audio, frame) < 0 || !Drain(writer, writer.audio, writer.audioStream))
            return false;
    }
    return true;
}

}  // namespace

bool WriteTestMovie(const std::string& path, const TestMovie& movie, std::string& why)
{
    // The scaler warns about the JPEG pixel formats it is asked for on purpose; the level is the library's, so
    // it comes back afterwards.
    struct QuietScope {
        // Initialised before the constructor body runs, so it holds the caller's level. The
        // minimum keeps a level that is already quieter.
        int previous = av_log_get_level();
        QuietScope() { av_log_set_level(std::min(previous, int(AV_LOG_ERROR))); }
        ~QuietScope() { av_log_set_level(previous); }
    } quiet;
    // Declared after quiet, so it is destroyed first: the file is closed, still at the lowered log
    // level, before the caller gets the answer.
    Writer writer;
    if (avformat_alloc_output_context2(&writer.format, nullptr, nullptr, path.c_str()) < 0) {
        why = "no container for " + path;
        return false;
    }
    writer.frame = av_frame_alloc();
    writer.packet = av_packet_alloc();
    if (!movie.frames.empty() && !OpenVideo(writer, movie, why))
        return false;
    if (movie.silentSoundTrack && !OpenAudio(writer, why))
        return false;
    // The header describes the tracks, so both must exist by now. A failure from here on leaves
    // the partly written file in place.
    if (avio_open(&writer.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(writer.format, nullptr) < 0) {
        why = "cannot write " + path;
        return false;
    }
    for (size_t i = 0; i < movie.frames.size(); ++i)
        if (!WriteVideoFrame(writer, movie, i)) {
            why = "a frame does not encode";
            return false;
        }
    if (writer.video != nullptr) {
        // A null frame tells the encoder that no more input comes, so that it releases the packets
        // it still holds.
        avcodec_send_frame(writer.video, nullptr);
        Drain(writer, writer.video, writer.videoStream, movie.damagedFrame);
    }
    if (writer.audio != nullptr) {
        // The sound lasts as long as the picture: 50 frames at 25 per second give 2 seconds. A
        // movie without frames gets one second.
        double seconds = movie.frames.empty() ? 1.0 : double(movie.frames.size()) / movie.framesPerSecond;
        if (!WriteSilence(writer, seconds)) {
            why = "the sound track does not encode";
            return false;
        }
        avcodec_send_frame(writer.audio, nullptr);
        Drain(writer, writer.audio, writer.audioStream);
    }
    // Comes after both tracks are flushed, since it completes the file from the packets written so
    // far.
    if (av_write_trailer(writer.format) < 0) {
        why = "cannot finish " + path;
        return false;
    }
    return true;
}

}  // namespace iOS::Testing
