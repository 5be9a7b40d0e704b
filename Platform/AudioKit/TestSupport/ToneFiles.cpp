/*
 * Builds sound files wholly in memory. SineSamples makes 16-bit samples that can be handed to
 * MakeWAVFile, which writes a fixed 44-byte header and then the samples. MakeOggFile computes its
 * own float sine and pushes it through the encoder packet by packet, copying each finished Ogg
 * page to the result.
 */
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace AudioKitTest {

namespace {
// Low byte first, as WAV wants it whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

}  // namespace

// A 16-bit PCM WAV file of the given samples (interleaved).
std::vector<uint8_t> MakeWAVFile(const std::vector<int16_t>& samples, int channels, int rate)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // head of the data chunk, then the samples. Four mono samples give 36 + 8 = 44 in a file of 52
    // bytes.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, uint16_t(s));
    return out;
}

// A negative frame count gives no samples. At amplitude 1 and a frequency of a quarter of the rate
// the samples run 0, 32767, 0, -32767.
std::vector<int16_t> SineSamples(float frequency, float amplitude, int frames, int rate)
{
    std::vector<int16_t> samples(size_t(std::max(frames, 0)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(
            32767.0 * amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * double(i) / double(rate))));
    return samples;
}

// An Ogg Vorbis file of a mono sine, encoded with libvorbisenc.
std::vector<uint8_t> MakeOggFile(float frequency, int frames, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    std::vector<uint8_t> out;
    ogg_page page;
    auto emit = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // Flush, unlike pageout, also closes a page that is not full. Vorbis audio has to begin on a
    // fresh page after the three headers.
    while (ogg_stream_flush(&stream, &page) != 0)
        emit();
    // The bound is <= so that one more pass follows the last frame: 1500 frames go in as 1024, 476
    // and then 0. Writing 0 tells the encoder that the stream has ended, and done then steps by 1
    // to leave the loop.
    for (int done = 0; done <= frames;) {
        const int now = std::min(1024, frames - done);
        if (now > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, now);
            for (int i = 0; i < now; ++i)
                buffer[0][i] = 0.5f * std::sin(2.0f * 3.14159265f * frequency * float(done + i) / float(rate));
        }
        vorbis_analysis_wrote(&dsp, now);
        done += now > 0 ? now : 1;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    emit();
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        emit();
    // The block and the dsp state were set up from info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace AudioKitTest
