// WAV and Ogg Vorbis decoding into floats, and raw PCM conversion. Every size read from a file is checked against
// the bytes that are there before it is used.
#include "Platform/AudioKit/Internal/AudioKitInternal.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit::Internal {
namespace {

// A decoded clip larger than this is refused (a damaged header claiming gigabytes never allocates them).
constexpr size_t kMaxDecodedSamples = size_t(1) << 28;
// Shared ceiling for raw PCM, WAV and Vorbis. Zero channels is refused beside it everywhere, so
// frame sizes are never zero and can be divided by.
constexpr int kMaxChannels = 8;

// Builds the value byte by byte, so it works at unaligned offsets and on any host byte order. The
// caller must have checked that four bytes are there.
uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

// Answers 0 for a format without a known sample size, which ConvertRawPCM takes as its signal to
// refuse.
int BytesPerSample(SOUND_FORMAT format)
{
    switch (format) {
    case AUDIOKIT_SOUND_FORMAT_PCM8:
        return 1;
    case AUDIOKIT_SOUND_FORMAT_PCM16:
        return 2;
    case AUDIOKIT_SOUND_FORMAT_PCM24:
        return 3;
    case AUDIOKIT_SOUND_FORMAT_PCM32:
    case AUDIOKIT_SOUND_FORMAT_PCMFLOAT:
        return 4;
    default:
        return 0;
    }
}

// Keeps whole frames only: 10 bytes of 16-bit stereo have 4-byte frames, so 2 frames or 4 samples
// come out and the last 2 bytes are dropped. The samples stay interleaved.
RESULT ConvertRawPCM(const uint8_t* data, size_t size, SOUND_FORMAT format, int channels, std::vector<float>& out)
{
    const int bytes = BytesPerSample(format);
    if (bytes == 0 || channels <= 0 || channels > kMaxChannels)
        return AUDIOKIT_ERR_FORMAT;
    const size_t frameBytes = size_t(bytes) * size_t(channels);
    const size_t samples = (size / frameBytes) * size_t(channels);
    // Tested before the resize, so an oversized input is refused without allocating.
    if (samples > kMaxDecodedSamples)
        return AUDIOKIT_ERR_MEMORY;
    out.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        const uint8_t* p = data + i * size_t(bytes);
        switch (format) {
        case AUDIOKIT_SOUND_FORMAT_PCM8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            out[i] = (float(p[0]) - 128.0f) / 128.0f;
            break;
        case AUDIOKIT_SOUND_FORMAT_PCM16:
            out[i] = float(int16_t(ReadLE16(p))) / 32768.0f;
            break;
        case AUDIOKIT_SOUND_FORMAT_PCM24: {
            // The three bytes go to the top of the word so that the shift back down carries the
            // sign: bytes 00 00 80 become 0x80000000, then -8388608, which scales to -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            out[i] = float(v) / 8388608.0f;
            break;
        }
        case AUDIOKIT_SOUND_FORMAT_PCM32:
            out[i] = float(double(int32_t(ReadLE32(p))) / 2147483648.0);
            break;
        case AUDIOKIT_SOUND_FORMAT_PCMFLOAT: {
            uint32_t bits = ReadLE32(p);
            float v;
            std::memcpy(&v, &bits, 4);
            // A NaN or infinity becomes silence, as it would spread through every sum it enters.
            // Finite values beyond -1..1 pass unclamped.
            out[i] = std::isfinite(v) ? v : 0.0f;
            break;
        }
        default:
            return AUDIOKIT_ERR_FORMAT;
        }
    }
    return AUDIOKIT_OK;
}

// Walks the chunks until the first "data" chunk, whose conversion is the answer. The "fmt " chunk
// must come before it, other chunks are skipped, and running out of chunks is a format error.
RESULT DecodeWAV(const uint8_t* data, size_t size, PCMData& out)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return AUDIOKIT_ERR_FORMAT;
    size_t offset = 12;
    int channels = 0, rate = 0, bitsPerSample = 0, formatTag = 0;
    bool haveFormat = false;
    // A whole 8-byte chunk header must fit, which also keeps the subtraction for the available
    // bytes from wrapping below zero.
    while (offset + 8 <= size) {
        const uint8_t* chunk = data + offset;
        const uint32_t chunkSize = ReadLE32(chunk + 4);
        const size_t bodyStart = offset + 8;
        const size_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available)
                return AUDIOKIT_ERR_FORMAT;
            const uint8_t* f = data + bodyStart;
            formatTag = ReadLE16(f);
            channels = ReadLE16(f + 2);
            // A rate above the int range turns negative here and is refused by the rate check
            // before conversion.
            rate = int(ReadLE32(f + 4));
            bitsPerSample = ReadLE16(f + 14);
            if (formatTag == 0xFFFE && chunkSize >= 40)
                formatTag = ReadLE16(f + 24);  // the sub-format's first two bytes
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return AUDIOKIT_ERR_FORMAT;
            // A data size past the end (streams written before their length was known) reads what is there.
            const size_t dataBytes = chunkSize > available ? available : chunkSize;
            SOUND_FORMAT format = AUDIOKIT_SOUND_FORMAT_NONE;
            if (formatTag == 1) {
                format = bitsPerSample == 8    ? AUDIOKIT_SOUND_FORMAT_PCM8
                         : bitsPerSample == 16 ? AUDIOKIT_SOUND_FORMAT_PCM16
                         : bitsPerSample == 24 ? AUDIOKIT_SOUND_FORMAT_PCM24
                         : bitsPerSample == 32 ? AUDIOKIT_SOUND_FORMAT_PCM32
                                               : AUDIOKIT_SOUND_FORMAT_NONE;
            } else if (formatTag == 3 && bitsPerSample == 32) {
                format = AUDIOKIT_SOUND_FORMAT_PCMFLOAT;
            }
            if (format == AUDIOKIT_SOUND_FORMAT_NONE || channels <= 0 || channels > kMaxChannels || rate <= 0 ||
                rate > 384000)
                return AUDIOKIT_ERR_FORMAT;
            out.channels = channels;
            out.frequency = rate;
            return ConvertRawPCM(data + bodyStart, dataBytes, format, channels, out.samples);
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t(bodyStart) + chunkSize + (chunkSize & 1u);
        // The sum is 64-bit so that a chunk size near 4 GB cannot wrap and send the walk
        // backwards. A body at 20 with 5 bytes and 1 of padding puts the next chunk at 26.
        if (next > size)
            break;
        offset = size_t(next);
    }
    return AUDIOKIT_ERR_FORMAT;
}

namespace {

// A read cursor over bytes it doesn't own. Position never passes size, which OggRead's subtraction
// relies on.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Follows fread: answers whole items read, fewer near the end and 0 at the end.
size_t OggRead(void* buffer, size_t size, size_t count, void* source)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    const size_t wanted = size * count;
    const size_t left = reader.size - reader.position;
    const size_t taken = wanted < left ? wanted : left;
    std::memcpy(buffer, reader.data + reader.position, taken);
    reader.position += taken;
    return taken / size;
}

// A target outside the data answers -1 and leaves the position alone. Seeking exactly to the end
// is allowed.
int OggSeek(void* source, ogg_int64_t offset, int whence)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(reader.position)
                                            : ogg_int64_t(reader.size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(reader.size))
        return -1;
    reader.position = size_t(target);
    return 0;
}

long OggTell(void* source) { return long(static_cast<MemoryReader*>(source)->position); }

}  // namespace

RESULT DecodeOggVorbis(const uint8_t* data, size_t size, PCMData& out)
{
    MemoryReader reader{data, size, 0};
    OggVorbis_File file;
    // No close callback: the bytes stay the caller's, and ov_clear frees only the decoder's own
    // state.
    const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return AUDIOKIT_ERR_FORMAT;
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || info->channels <= 0 || info->channels > kMaxChannels || info->rate <= 0) {
        ov_clear(&file);
        return AUDIOKIT_ERR_FORMAT;
    }
    out.channels = info->channels;
    out.frequency = int(info->rate);
    out.samples.clear();
    // A seekable stream says its length: the samples are sized once.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0 && uint64_t(total) * uint64_t(out.channels) <= kMaxDecodedSamples)
        out.samples.reserve(size_t(total) * size_t(out.channels));
    int section = 0;
    for (;;) {
        float** planes = nullptr;
        const long frames = ov_read_float(&file, &planes, 4096, &section);
        if (frames == OV_HOLE)
            continue;  // a gap in the stream: decoding goes on after it
        // Must follow the OV_HOLE test, since that code is negative too.
        if (frames < 0) {
            ov_clear(&file);
            return AUDIOKIT_ERR_FORMAT;
        }
        if (frames == 0)
            break;
        // A chained stream may change its channel count: only the first layout is kept.
        const vorbis_info* now = ov_info(&file, section);
        if (now == nullptr || now->channels != out.channels)
            break;
        // Guards the running total, because the stream's stated length only steers the reserve.
        // 4096 stereo frames would add 8192 samples.
        if (out.samples.size() + size_t(frames) * size_t(out.channels) > kMaxDecodedSamples) {
            ov_clear(&file);
            return AUDIOKIT_ERR_MEMORY;
        }
        // Appended as they come (within the reserved length no sample is written twice).
        if (out.channels == 1) {
            out.samples.insert(out.samples.end(), planes[0], planes[0] + frames);
        } else {
            // The decoder hands out one plane per channel; this interleaves them frame by frame.
            for (long i = 0; i < frames; ++i)
                for (int c = 0; c < out.channels; ++c)
                    out.samples.push_back(planes[c][i]);
        }
    }
    ov_clear(&file);
    return AUDIOKIT_OK;
}

}  // namespace AudioKit::Internal
