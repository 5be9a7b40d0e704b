// The tone files of the audio scenes and examples, made rather than recorded:
//   ToneFile wav <frequency> <amplitude> <frames> <rate> <file.wav>   a mono 16-bit sine from phase 0
//   ToneFile ogg <frequency> <frames> <rate> <file.ogg>               a mono Ogg Vorbis sine at half of full scale
// A clip whose frames hold whole periods loops without a seam. Exit status 0 when written, 1 when the file could
// not be written, 2 for a refused command line.
#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
int Usage()
{
    std::fprintf(stderr,
                 "usage: ToneFile wav <frequency> <amplitude> <frames> <rate> <file.wav>\n"
                 "       ToneFile ogg <frequency> <frames> <rate> <file.ogg>\n");
    return 2;
}

bool ReadNumber(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const bool wav = std::strcmp(argv[1], "wav") == 0;
    if (!wav && std::strcmp(argv[1], "ogg") != 0)
        return Usage();
    if (argc != (wav ? 7 : 6))
        return Usage();
    double frequency = 0, amplitude = 0.5, frames = 0, rate = 0;
    int next = 2;
    if (!ReadNumber(argv[next++], 1, 20000, frequency) || (wav && !ReadNumber(argv[next++], 0, 1, amplitude)) ||
        !ReadNumber(argv[next++], 1, 48000 * 60, frames) || !ReadNumber(argv[next++], 8000, 96000, rate))
        return Usage();
    const char* path = argv[next];
    const std::vector<uint8_t> bytes =
        wav ? AudioKitTest::MakeWAVFile(
                  AudioKitTest::SineSamples(float(frequency), float(amplitude), int(frames), int(rate)), 1, int(rate))
            : AudioKitTest::MakeOggFile(float(frequency), int(frames), int(rate));
    std::FILE* file = bytes.empty() ? nullptr : std::fopen(path, "wb");
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr && std::fclose(file) != 0)
        return 1;
    if (!written) {
        std::fprintf(stderr, "ToneFile: could not write %s\n", path);
        return 1;
    }
    return 0;
}
