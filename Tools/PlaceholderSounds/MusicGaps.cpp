// MusicGaps <mix.wav> <from seconds> <window seconds> <least RMS>
//
// Reads a recording of the player's offline mix (--audio-out: a WAV file of 32-bit floats) and cuts it, from the
// given time on, into windows of the given length; a window whose RMS over every channel is below the least is
// quiet. Any quiet stretch longer than twice the window holds a whole window, so with a quarter of a second this
// finds every silence longer than half of one. Prints each quiet window (its start and RMS) and the quietest.
// Exit status 0 when none is quiet, 1 when one is or the file is no such recording (said on standard error), 2
// for a refused command line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t GapsWord(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | uint32_t(b[at + 3]) << 24;
}
uint16_t GapsHalf(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: MusicGaps <mix.wav> <from seconds> <window seconds> <least RMS>\n");
        return 2;
    }
    char* end = nullptr;
    const double from = std::strtod(argv[2], &end);
    const bool fromRead = *end == 0 && from >= 0;
    const double window = std::strtod(argv[3], &end);
    const bool windowRead = *end == 0 && window > 0;
    const double least = std::strtod(argv[4], &end);
    if (!fromRead || !windowRead || *end != 0 || !(least > 0)) {
        std::fprintf(stderr, "usage: MusicGaps <mix.wav> <from seconds> <window seconds> <least RMS>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        std::fprintf(stderr, "MusicGaps: '%s' is no WAV file\n", argv[1]);
        return 1;
    }
    int channels = 0, format = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = GapsWord(bytes, at + 4);
        if (size > bytes.size() - at - 8)
            break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = GapsHalf(bytes, at + 8);
            channels = GapsHalf(bytes, at + 10);
            rate = GapsWord(bytes, at + 12);
            bits = GapsHalf(bytes, at + 22);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            dataAt = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    if (format != 3 || bits != 32 || channels < 1 || rate == 0 || dataAt == 0) {
        std::fprintf(stderr, "MusicGaps: '%s' is no recording of 32-bit floats\n", argv[1]);
        return 1;
    }
    const size_t frames = dataSize / (4 * size_t(channels));
    const size_t length = size_t(window * rate);
    if (length == 0) {
        std::fprintf(stderr, "MusicGaps: the window holds no sample\n");
        return 1;
    }
    int quiet = 0, windows = 0;
    double quietest = 1e9, quietestAt = 0;
    for (size_t start = size_t(from * rate); start + length <= frames; start += length) {
        double sum = 0;
        for (size_t i = start * size_t(channels); i < (start + length) * size_t(channels); ++i) {
            float v;
            std::memcpy(&v, bytes.data() + dataAt + 4 * i, 4);
            sum += double(v) * v;
        }
        const double rms = std::sqrt(sum / double(length * size_t(channels)));
        ++windows;
        if (rms < quietest) {
            quietest = rms;
            quietestAt = double(start) / rate;
        }
        if (rms < least) {
            std::printf("quiet at %.3f s: RMS %.6f\n", double(start) / rate, rms);
            ++quiet;
        }
    }
    if (windows == 0) {
        std::fprintf(stderr, "MusicGaps: '%s' ends before %.3f s and a window\n", argv[1], from);
        return 1;
    }
    std::printf("MusicGaps: %d windows of %.3f s from %.3f s, %d quiet; the quietest at %.3f s: RMS %.6f\n", windows,
                window, from, quiet, quietestAt, quietest);
    return quiet == 0 ? 0 : 1;
}
