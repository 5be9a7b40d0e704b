// PlaceholderSounds <clip list file> <output folder>
//
// Writes "<name>.wav" into the output folder for every clip name of the list (Tools/PlaceholderSounds/
// PlaceholderSounds.h: one name a line): a short two-note tone of its own, mono 16-bit at 22050 Hz. The same
// name gives the same bytes. Exit status 0 when every file is written, 1 for a list or folder that fails (said on
// standard error), 2 for a refused command line.
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: PlaceholderSounds <clip list file> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "PlaceholderSounds: cannot read the clip list '%s'\n", argv[1]);
        return 1;
    }
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    std::string error;
    if (!PlaceholderSounds::ReadClipList(list, names, error)) {
        std::fprintf(stderr, "PlaceholderSounds: '%s': %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const std::string& name : names) {
        const std::vector<uint8_t> bytes = PlaceholderSounds::ClipWavFile(name);
        const std::string path = std::string(argv[2]) + "/" + name + ".wav";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if ((file != nullptr && std::fclose(file) != 0) || !written) {
            std::fprintf(stderr, "PlaceholderSounds: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    std::printf("PlaceholderSounds: %zu clips in '%s'\n", names.size(), argv[2]);
    return 0;
}
