#pragma once
// The game's stand-in sounds, made from nothing but their names and a small table of music descriptions.
//
// Effects: every clip name of a list becomes a short mono 16-bit WAV file (written by the tone files' writer,
// Platform/AudioKit/TestSupport/ToneFiles.h) whose shape follows the event its name tells of (EffectKindOfName: a
// hit's thump and crack, a coin's two bright bell notes, a chest's rising arpeggio, a tap's tick, a whoosh of
// swept noise, ...), its pitch and length varied by a hash of the name's bytes.
//
// Music: a track the music list describes (a seed, a key, a mode, a tempo, a length in bars and a drum level)
// becomes a looping piece of bass, chords, a melody and light percussion, encoded as Ogg Vorbis with libvorbisenc.
// Notes that ring past the loop's end are folded onto its start, so the last sample leads into the first as any
// sample leads into the next.
//
// The same name (and description) gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace PlaceholderSounds {

constexpr int kSampleRate = 22050;

// What an effect sounds like, from the words of its name.
enum class EffectKind {
    Tone,    // none of the words below: two notes with an envelope
    Hit,     // "Hit", "Impact", "Smash", "Break", "Crack", "chomp", ...: a thump under a burst of noise
    Coin,    // "Coin", "Money", "Register", "Loot", "Get", "Drop": two bright bell notes
    Chest,   // "Chest", "Open", "Key", "Reveal", "Artifact": a rising arpeggio
    Click,   // "Tap", "click", "Nav", "Turn": a tick of a few milliseconds
    Whoosh,  // "Woosh", "Swish", "Whoosh", "poof", "Dodge", "Throw", "Arrow", "Blow": swept noise that swells and fades
    Fanfare,  // "Complete", "Choir", "Upgrade", "Recruit", "Offering", "Win", "Added", "Modifier": a major chord rising
    Fail,     // "Fail", "Denied", "WasHit", "Alarm", "Sleep": a falling minor pair
    Ice,      // "Freeze", "Ice": a shimmer of high partials
    Zap,      // "Fire", "Shock", "Magic", "Shield", "Spell", "Drink", "Use": a pitch sweep with a buzz
    Step,     // "Step", "Jump", "Bump", "Anchor", "Speech", "Row": a short low blip
    Waves,    // "Waves": a slow swell of low noise
};
EffectKind EffectKindOfName(const std::string& name);

// The name's variation of its kind: a base pitch and a length.
struct Voice {
    EffectKind kind = EffectKind::Tone;
    float frequency = 0;  // the kind's base pitch, Hz: a semitone from A3 (220 Hz) to A5 (880 Hz)
    float interval = 0;   // a second note's ratio to the first (a fourth, a fifth, an octave, ...)
    int frames = 0;       // the clip's length, 0.05 s (a tick) to 3 s (the waves)
};
Voice VoiceOfName(const std::string& name);
// The clip's samples (mono, kSampleRate), peaking at half of full scale at most, silent at both ends.
std::vector<int16_t> SynthesiseClip(const std::string& name);
// The clip as the bytes of a WAV file.
std::vector<uint8_t> ClipWavFile(const std::string& name);

// The list file's form: one clip name a line; blank lines and lines starting with '#' are skipped, a trailing
// '\r' and the white space around a name are dropped. A name becomes a file name ("<name>.wav"): false, with
// error naming the line, for one holding '/', '\' or a control character, "." or "..", one listed twice, or a
// list of none.
bool ReadClipList(const std::string& text, std::vector<std::string>& names, std::string& error);

// A piece of music: its clip name and how it is made.
struct Track {
    std::string name;
    uint32_t seed = 0;  // the generator's seed: the progressions, the melody, the bass figure
    int key = 0;        // the tonic, semitones above A (0..11)
    int mode = 0;       // 0 major, 1 natural minor, 2 dorian
    int tempo = 0;      // beats a minute, 60..200
    int bars = 0;       // bars of four beats; the piece lasts 30 to 90 s
    float drums = 0;    // the percussion's level, 0..1
};
// The loop's length in frames: bars x 4 beats at the tempo.
int TrackFrames(const Track& track);
// The piece's samples (mono, kSampleRate, floats within +-0.5), seamless from the last to the first.
std::vector<float> SynthesiseTrack(const Track& track);
// The piece as an Ogg Vorbis file (libvorbisenc, quality 0.3, the stream's serial from the name); empty when the
// encoder refuses.
std::vector<uint8_t> TrackOggFile(const Track& track);

// The music list's form: one track a line, "<name> <seed> <key> <mode> <tempo> <bars> <drums>" with the key a
// note name (C, C#, Db, ... B), the mode "major", "minor" or "dorian" and the drum level from 0 to 1; blank lines
// and lines starting with '#' are skipped. False, with error naming the line, for a line of other fields, a
// value out of its range, a length outside 30 to 90 s, a name that is no file name or is listed twice.
bool ReadTrackList(const std::string& text, std::vector<Track>& tracks, std::string& error);

}  // namespace PlaceholderSounds
