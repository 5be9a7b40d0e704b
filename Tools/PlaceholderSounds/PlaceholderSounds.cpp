#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace PlaceholderSounds {

namespace {

constexpr double kPi = 3.14159265358979323846;

uint32_t HashClipName(const std::string& name)
{
    uint32_t hash = 2166136261u;  // FNV-1a, then mixed: neighbouring names spread over every field
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
}

double Wave(int timbre, double phase, double time)
{
    const double s = std::sin(phase);
    switch (timbre) {
    case 1:
        return 0.7 * s + 0.2 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase);
    case 2:
        return 0.6 * s + 0.25 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    case 3:
        return s * (0.75 + 0.25 * std::sin(2 * kPi * 12.0 * time));
    default:
        return s;
    }
}

}  // namespace

Voice VoiceOfName(const std::string& name)
{
    const uint32_t hash = HashClipName(name);
    static const float kIntervals[] = {1.0f, 1.25f, 1.3333333f, 1.5f, 2.0f, 0.75f, 0.6666667f, 1.1224620f};
    Voice voice;
    voice.frequency = float(220.0 * std::pow(2.0, double(hash % 25) / 12.0));
    voice.interval = kIntervals[(hash >> 5) % 8];
    voice.timbre = int((hash >> 8) % 4);
    voice.frames = int(kSampleRate * (0.15 + 0.05 * double((hash >> 10) % 10)));
    return voice;
}

std::vector<int16_t> SynthesiseClip(const std::string& name)
{
    const Voice voice = VoiceOfName(name);
    std::vector<int16_t> samples(size_t(voice.frames));
    const int half = voice.frames / 2;
    const int attack = kSampleRate / 200;  // 5 ms
    double phase = 0;
    for (int i = 0; i < voice.frames; ++i) {
        const bool second = i >= half;
        const double frequency = voice.frequency * (second ? voice.interval : 1.0f);
        // Each note rises over 5 ms and decays to nothing at its end.
        const int start = second ? half : 0;
        const int length = second ? voice.frames - half : half;
        const int at = i - start;
        const double envelope = std::min(1.0, double(at) / attack) * (1.0 - double(at) / double(length));
        const double time = double(i) / kSampleRate;
        samples[size_t(i)] = int16_t(std::lround(32767.0 * 0.5 * envelope * Wave(voice.timbre, phase, time)));
        phase += 2 * kPi * frequency / kSampleRate;
        if (phase > 2 * kPi)
            phase -= 2 * kPi;
    }
    return samples;
}

std::vector<uint8_t> ClipWavFile(const std::string& name)
{
    return AudioKitTest::MakeWAVFile(SynthesiseClip(name), 1, kSampleRate);
}

bool ReadClipList(const std::string& text, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    std::set<std::string> seen;
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        const size_t first = entry.find_first_not_of(" \t");
        if (first == std::string::npos || entry[first] == '#')
            continue;
        entry = entry.substr(first, entry.find_last_not_of(" \t") + 1 - first);
        const std::string where = "line " + std::to_string(line) + ": ";
        if (entry == "." || entry == "..") {
            error = where + "'" + entry + "' is no file name";
            return false;
        }
        for (unsigned char c : entry) {
            if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
                error = where + "the name '" + entry + "' holds a character no file name may";
                return false;
            }
        }
        if (!seen.insert(entry).second) {
            error = where + "the name '" + entry + "' is listed twice";
            return false;
        }
        names.push_back(entry);
    }
    if (names.empty()) {
        error = "the list names no clip";
        return false;
    }
    return true;
}

}  // namespace PlaceholderSounds
