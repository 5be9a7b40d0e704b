#pragma once
// A movie file's demuxer and video decoder over FFmpeg: opens a file (or bytes in memory), lists its tracks and
// decodes the first video track frame by frame into BGRA, rows top first. Movie files come from outside, so
// every failure (not a movie, a damaged header, a truncated or corrupt stream, a size beyond the limits) is a
// returned reason, never a crash. Only the containers and codecs the platform's player plays are opened
// (QuickTime/MPEG-4 and AVI; H.264, HEVC, MPEG-4 part 2, Motion JPEG), and only local files. One decoder belongs
// to one thread at a time; decoding runs on that thread alone unless it is opened threaded.
#include "Platform/iOS/CoreVideo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;  // FFmpeg's
struct SwsContext;

namespace iOS {

struct MovieTrack {
    int32_t trackID = 0;  // 1-based, in the file's stream order
    bool video = false;   // else audio (other kinds are not listed)
    int32_t width = 0;    // video only
    int32_t height = 0;
};

struct DecodedFrame {
    DecodedFrame() = default;
    ~DecodedFrame();  // releases the image it still holds
    DecodedFrame(const DecodedFrame&) = delete;
    DecodedFrame& operator=(const DecodedFrame&) = delete;
    // Hands the image over (the caller releases it); the frame holds none after.
    CVPixelBuffer* Take();
    const uint8_t* Bytes() const;

    CVPixelBuffer* image = nullptr;  // BGRA, rows top first, width * 4 bytes a row; owned
    int32_t width = 0;
    int32_t height = 0;
    int64_t ptsValue = 0;  // presentation time in ptsTimescale units
    int32_t ptsTimescale = 1;
};

// A decoded frame before its conversion to BGRA: FFmpeg's picture, held by reference until converted.
struct DecodedPicture {
    DecodedPicture() = default;
    ~DecodedPicture();
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    AVFrame* source = nullptr;  // owned
};

// Converts decoded pictures to BGRA. The scaler it keeps (made again when the size or pixel format changes)
// serves one thread at a time, so each thread that converts has a converter of its own.
class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;
    // Writes the picture into the frame's pixel buffer, then drops the picture. False, with the reason, when
    // the picture cannot be converted.
    bool Convert(DecodedPicture& picture, DecodedFrame& frame, std::string& why);

private:
    SwsContext* m_Scaler = nullptr;
};

// How a decoder is opened; the defaults keep everything on the caller's thread.
struct MovieDecoderOptions {
    // FFmpeg's frame and slice threads decode on every core the process may run on. Off, a damaged stream ends
    // after the same frames on any machine, as the fuzzer needs.
    bool threaded = false;
    // The most decoded frames the caller holds at once: the decoder keeps one pixel buffer more than that for
    // reuse, so a steady stream allocates none.
    size_t heldFrames = 2;
};

class MovieDecoder {
public:
    // The largest frame side decoded; larger videos are refused when opened.
    static constexpr int32_t kMaxSide = 4096;

    // Null, with the reason in why, when the file cannot be opened as a movie.
    static std::unique_ptr<MovieDecoder> OpenFile(const std::string& path, std::string& why,
                                                  const MovieDecoderOptions& options = {});
    // The bytes must outlive the decoder.
    static std::unique_ptr<MovieDecoder> OpenMemory(const uint8_t* data, size_t size, std::string& why,
                                                    const MovieDecoderOptions& options = {});
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    const std::vector<MovieTrack>& Tracks() const { return m_Tracks; }
    bool HasVideo() const { return m_VideoStream >= 0; }
    // Whether the first video track has a decoder here (false without a video track).
    bool CanDecodeVideo() const;
    // The movie's duration as a value in a time scale; 0 when the file does not say.
    int64_t DurationValue() const { return m_DurationValue; }
    int32_t DurationTimescale() const { return m_DurationTimescale; }

    enum class Result { Frame, End, Error };
    // The next frame of the first video track in presentation order. End after the last one (and for a movie
    // without video); Error, with the reason, for a stream that cannot be decoded, after which every call
    // answers Error again.
    Result NextFrame(DecodedFrame& frame, std::string& why);
    // NextFrame without the conversion, for a caller that converts on other threads: the frame gets its pixel
    // buffer (not yet written), its size and its time, and the picture what FrameConverter writes into it.
    Result NextPicture(DecodedFrame& frame, DecodedPicture& picture, std::string& why);

private:
    struct State;
    explicit MovieDecoder(const MovieDecoderOptions& options);
    static std::unique_ptr<MovieDecoder> Open(std::unique_ptr<MovieDecoder> decoder, const char* path,
                                              std::string& why);
    bool OpenVideoDecoder(std::string& why);
    // The decoded picture into the caller's hands, with a pixel buffer and the time for it.
    bool TakePicture(DecodedFrame& frame, DecodedPicture& picture, std::string& why);
    // A pixel buffer of the size that no one but the decoder holds, or a new one; null when none can be made.
    CVPixelBuffer* RecycledPixelBuffer(int32_t width, int32_t height);

    std::unique_ptr<State> m_State;
    MovieDecoderOptions m_Options;
    std::vector<MovieTrack> m_Tracks;
    int m_VideoStream = -1;
    int64_t m_DurationValue = 0;
    int32_t m_DurationTimescale = 1;
    bool m_Failed = false;
    bool m_Drained = false;  // the demuxer has ended and the decoder was flushed
};

}  // namespace iOS
