#pragma once
// The game's stand-in sounds: every clip name of a list becomes a short tone of its own, two notes with an
// envelope, whose pitch, interval, timbre and length follow from the name alone (a hash of its bytes), written as
// a mono 16-bit WAV file by the tone files' writer (Platform/AudioKit/TestSupport/ToneFiles.h). The same name
// gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace PlaceholderSounds {

constexpr int kSampleRate = 22050;

// The tone of a name.
struct Voice {
    float frequency = 0;  // the first note, Hz: a semitone from A3 (220 Hz) to A5 (880 Hz)
    float interval = 0;   // the second note's ratio to the first (a fourth, a fifth, an octave, ...)
    int timbre = 0;       // 0 sine, 1 sine with odd harmonics, 2 sine with every harmonic, 3 sine with a tremolo
    int frames = 0;       // the clip's length, 0.15 to 0.6 s
};
Voice VoiceOfName(const std::string& name);
// The clip's samples (mono, kSampleRate), peaking at half of full scale, silent at both ends.
std::vector<int16_t> SynthesiseClip(const std::string& name);
// The clip as the bytes of a WAV file.
std::vector<uint8_t> ClipWavFile(const std::string& name);

// The list file's form: one clip name a line; blank lines and lines starting with '#' are skipped, a trailing
// '\r' and the white space around a name are dropped. A name becomes a file name ("<name>.wav"): false, with
// error naming the line, for one holding '/', '\' or a control character, "." or "..", one listed twice, or a
// list of none.
bool ReadClipList(const std::string& text, std::vector<std::string>& names, std::string& error);

}  // namespace PlaceholderSounds
