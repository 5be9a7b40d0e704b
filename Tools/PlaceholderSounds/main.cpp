// PlaceholderSounds <clip list file> <output folder> [<music list file>]
// PlaceholderSounds --track <music list file> <track name> <output file>
//
// The first form writes "<name>.wav" into the output folder for every clip name of the list (Tools/
// PlaceholderSounds/PlaceholderSounds.h: one name a line) that the music list, when given, does not describe: a
// short effect of its own, mono 16-bit at 22050 Hz. The second writes the named track of the music list as an Ogg
// Vorbis file, so that the build can make its tracks side by side. Each removes the other form's file of the same
// name ("<name>.ogg" beside a new "<name>.wav", and the reverse), so a clip moved between the lists leaves no
// stale twin. The same name gives the same bytes. Exit status 0 when every file is written, 1 for a list, track
// or file that fails (said on standard error), 2 for a refused command line.
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

bool ReadWholeFile(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return !((file != nullptr && std::fclose(file) != 0) || !written);
}

// The path with its extension (after the last '.' of its last part) replaced.
std::string WithExtension(const std::string& path, const char* extension)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has ? path.substr(0, dot) : path) + extension;
}

bool ReadTracks(const char* path, std::vector<PlaceholderSounds::Track>& tracks)
{
    std::string text, error;
    if (!ReadWholeFile(path, text)) {
        std::fprintf(stderr, "PlaceholderSounds: cannot read the music list '%s'\n", path);
        return false;
    }
    if (!PlaceholderSounds::ReadTrackList(text, tracks, error)) {
        std::fprintf(stderr, "PlaceholderSounds: '%s': %s\n", path, error.c_str());
        return false;
    }
    return true;
}

int WriteTrack(const char* listPath, const std::string& name, const std::string& path)
{
    std::vector<PlaceholderSounds::Track> tracks;
    if (!ReadTracks(listPath, tracks))
        return 1;
    for (const PlaceholderSounds::Track& track : tracks) {
        if (track.name != name)
            continue;
        const std::vector<uint8_t> bytes = PlaceholderSounds::TrackOggFile(track);
        if (bytes.empty()) {
            std::fprintf(stderr, "PlaceholderSounds: the Vorbis encoder refused the track '%s'\n", name.c_str());
            return 1;
        }
        if (!WriteWholeFile(path, bytes)) {
            std::fprintf(stderr, "PlaceholderSounds: cannot write '%s'\n", path.c_str());
            return 1;
        }
        std::remove(WithExtension(path, ".wav").c_str());
        std::printf("PlaceholderSounds: the track '%s' in '%s'\n", name.c_str(), path.c_str());
        return 0;
    }
    std::fprintf(stderr, "PlaceholderSounds: '%s' describes no track '%s'\n", listPath, name.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool track = argc > 1 && std::string(argv[1]) == "--track";
    if (track && argc == 5)
        return WriteTrack(argv[2], argv[3], argv[4]);
    if (track || (argc != 3 && argc != 4)) {
        std::fprintf(stderr,
                     "usage: PlaceholderSounds <clip list file> <output folder> [<music list file>]\n"
                     "       PlaceholderSounds --track <music list file> <track name> <output file>\n");
        return 2;
    }
    std::string list;
    if (!ReadWholeFile(argv[1], list)) {
        std::fprintf(stderr, "PlaceholderSounds: cannot read the clip list '%s'\n", argv[1]);
        return 1;
    }
    std::vector<std::string> names;
    std::string error;
    if (!PlaceholderSounds::ReadClipList(list, names, error)) {
        std::fprintf(stderr, "PlaceholderSounds: '%s': %s\n", argv[1], error.c_str());
        return 1;
    }
    std::set<std::string> music;
    if (argc == 4) {
        std::vector<PlaceholderSounds::Track> tracks;
        if (!ReadTracks(argv[3], tracks))
            return 1;
        for (const PlaceholderSounds::Track& track : tracks)
            music.insert(track.name);
    }
    size_t written = 0;
    for (const std::string& name : names) {
        if (music.count(name) != 0)
            continue;
        const std::string path = std::string(argv[2]) + "/" + name + ".wav";
        if (!WriteWholeFile(path, PlaceholderSounds::ClipWavFile(name))) {
            std::fprintf(stderr, "PlaceholderSounds: cannot write '%s'\n", path.c_str());
            return 1;
        }
        std::remove((std::string(argv[2]) + "/" + name + ".ogg").c_str());
        ++written;
    }
    std::printf("PlaceholderSounds: %zu clips in '%s'\n", written, argv[2]);
    return 0;
}
