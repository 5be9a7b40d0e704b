/*
 * Turns a text list of tracks into short looping pieces of music, encoded as mono Ogg Vorbis.
 * ReadTrackList parses and checks the list; TrackOggFile takes one track, has SynthesiseTrack
 * compose and render it, and feeds the samples to the encoder. The composing runs on a generator
 * seeded from the track, so the same track gives the same samples again, and the order of the
 * draws is part of the result. Notes are summed into a canvas whose length TrackFrames fixes
 * beforehand, and the finished mix is scaled to one peak level.
 */
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace PlaceholderSounds {

namespace {

constexpr double kMusicPi = 3.14159265358979323846;

// The piece's generator: a xorshift of the track's seed.
struct MusicRandom {
    // Zero is a fixed point of the shifts and xors below: a zero state would yield zeros forever.
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // The remainder gives 0 to n - 1, so n must be at least 1.
    int Below(int n) { return int(Next() % uint32_t(n)); }
    double Unit() { return double(Next()) / 4294967296.0; }  // [0, 1)
    double Signed() { return 2 * Unit() - 1; }
};

// Semitones above the tonic for the seven steps of a scale. ReadTrackList numbers major 0, minor 1
// and dorian 2, so the rows must stay in that order.
const int kMusicModes[3][7] = {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 9, 10}};

// Four chords a phrase, as scale degrees (0 the tonic).
const int kMusicProgressions[][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 4, 5, 3}, {5, 3, 0, 4},
                                     {0, 2, 3, 4}, {0, 3, 5, 4}, {0, 6, 5, 4}, {3, 4, 0, 0}};

// Note 69 is 440 Hz and twelve notes double the frequency, so note 45 gives 110 Hz.
double MidiFrequency(int note) { return 440.0 * std::pow(2.0, double(note - 69) / 12.0); }

// The semitone of scale step s (any integer: steps past the seventh go up an octave) above the tonic.
int ScaleSemitone(int mode, int s)
{
    // Division in C++ rounds towards zero, so negative steps need this form to round down and keep
    // the table index within 0 to 6. Step -1 gives octave -1 and index 6, in major -12 + 11 = -1
    // semitone; step -7 gives octave -1 and index 0, exactly -12.
    const int octave = s >= 0 ? s / 7 : -((6 - s) / 7);
    return 12 * octave + kMusicModes[mode][s - 7 * octave];
}

enum class MusicVoice { Bass, Pad, Lead, Kick, Snare, Hat };

// The piece as it is drawn: a float buffer whose end folds onto its start.
struct MusicCanvas {
    // Must be given its full length before the first note, because Add takes the position modulo
    // the size.
    std::vector<double> samples;
    // Snare and hat notes draw from this one sequence, so successive hits continue the noise
    // instead of repeating it.
    MusicRandom noise{0x9E3779B9u};

    // A note that rings past the last frame goes on at the first one, so the tail of the last bar
    // is already sounding when the piece loops.
    void Add(size_t at, double value) { samples[at % samples.size()] += value; }

    // A note of the voice from frame start, held for seconds (its release rings after), at the level.
    void Note(MusicVoice voice, size_t start, double frequency, double held, double level)
    {
        // Attack, decay and release are in seconds; sustain is the fraction of the full level that
        // the decay settles at.
        double attack = 0.005, decay = 0.3, sustain = 0.5, release = 0.08;
        switch (voice) {
        case MusicVoice::Bass:
            attack = 0.006, decay = 0.25, sustain = 0.55, release = 0.06;
            break;
        case MusicVoice::Pad:
            attack = 0.09, decay = 0.8, sustain = 0.7, release = 0.25;
            break;
        case MusicVoice::Lead:
            attack = 0.012, decay = 0.35, sustain = 0.45, release = 0.1;
            break;
        case MusicVoice::Kick:
            // Percussion ignores the caller's held time: its whole length is the release, and the
            // envelope below derives its decay from that.
            held = 0.0, release = 0.3;
            break;
        case MusicVoice::Snare:
            held = 0.0, release = 0.18;
            break;
        case MusicVoice::Hat:
            held = 0.0, release = 0.05;
            break;
        }
        const int frames = int((held + release) * kSampleRate);
        double phase = 0, lastNoise = 0;
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / kSampleRate;
            double envelope;
            if (voice == MusicVoice::Kick || voice == MusicVoice::Snare || voice == MusicVoice::Hat) {
                // A rise of one millisecond avoids a click, then the level falls with a time
                // constant of a fifth of the release. At the last frame it is down to about e^-5,
                // under one percent, so cutting the note there is hardly heard.
                envelope = std::min(1.0, t / 0.001) * std::exp(-t / (release / 5));
            } else {
                // The max keeps the exponential at 1 during the attack, so the decay starts from
                // full level. For the bass, 0.25 s after the attack, this gives 0.55 + 0.45 / e,
                // about 0.72.
                const double sustained = std::min(1.0, t / attack) *
                                         (sustain + (1 - sustain) * std::exp(-std::max(0.0, t - attack) / decay));
                // Past the held time the level falls to nothing along a cosine.
                const double after = t - held;
                envelope = after <= 0 ? sustained
                                      : sustained * 0.5 * (1 + std::cos(kMusicPi * std::min(1.0, after / release)));
            }
            double s = 0;
            // The pitch this sample advances the phase by. Voices that bend their pitch change it
            // here; adding up the phase, rather than computing it from t, keeps the wave unbroken
            // while the frequency moves.
            double step = frequency;
            switch (voice) {
            case MusicVoice::Bass:
                s = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
                break;
            case MusicVoice::Pad: {
                // Two detuned sets of soft harmonics.
                const double p2 = phase * 1.003;
                // Harmonic k is weighted by 1 / k², halved because two sets are summed. The second
                // set runs 0.3 percent sharp, so a fundamental of 220 Hz beats slowly, about 0.66
                // times a second.
                for (int k = 1; k <= 4; ++k)
                    s += (std::sin(k * phase) + std::sin(k * p2)) / (2.0 * k * k);
                break;
            }
            case MusicVoice::Lead: {
                // Vibrato of 0.4 percent either way at 5.5 Hz sets in only after 0.15 s, which
                // leaves very short notes plain.
                const double vibrato = t > 0.15 ? 0.004 * std::sin(2 * kMusicPi * 5.5 * t) : 0;
                step = frequency * (1 + vibrato);
                s = std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(2 * phase) / 4;
                break;
            }
            case MusicVoice::Kick:
                // The pitch drops from 135 Hz towards 45 Hz with a time constant of 1/35 s. The
                // frequency passed in is not used, which is why the callers give 0.
                step = 45 + 90 * std::exp(-t * 35);
                s = std::sin(phase);
                break;
            case MusicVoice::Snare: {
                // Noise carries the snare, while a 190 Hz body under it dies away with a time
                // constant of 25 ms.
                const double white = noise.Signed();
                s = 0.7 * white + 0.5 * std::exp(-t * 40) * std::sin(phase);
                step = 190;
                break;
            }
            case MusicVoice::Hat: {
                const double white = noise.Signed();
                s = white - lastNoise;  // the noise's difference: its highs
                lastNoise = white;
                break;
            }
            }
            Add(start + size_t(i), level * envelope * s);
            phase += 2 * kMusicPi * step / kSampleRate;
            // The wrap takes off 1000 whole turns, not one, for the sake of the pad: its second
            // set runs at 1.003 times the phase and so moves by exactly 1003 whole turns. Wrapping
            // after a single turn would make that set jump.
            if (phase > 2 * kMusicPi * 1000)
                phase -= 2 * kMusicPi * 1000;
        }
    }
};

bool MusicNameIsFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The unsigned type matters: as a signed char, a byte above 0x7F would be negative and be
    // refused as a control character.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// Returns the semitones above A, 0 to 11, or -1 for an unknown name. Sharps and flats share an
// entry, so "C#" and "Db" both give 4; the comparison is case-sensitive.
int NoteNameSemitone(const std::string& note)
{
    static const char* const kNames[][2] = {{"A", ""},    {"A#", "Bb"}, {"B", ""},    {"C", ""},
                                            {"C#", "Db"}, {"D", ""},    {"D#", "Eb"}, {"E", ""},
                                            {"F", ""},    {"F#", "Gb"}, {"G", ""},    {"G#", "Ab"}};
    for (int i = 0; i < 12; ++i) {
        // Natural notes have an empty second spelling, which is skipped so that an empty string
        // does not match them.
        if (note == kNames[i][0] || (kNames[i][1][0] != 0 && note == kNames[i][1]))
            return i;
    }
    return -1;
}

}  // namespace

int TrackFrames(const Track& track)
{
    // Four beats a bar: 16 bars at tempo 120 make 64 beats of half a second, 32 s. The tempo must
    // not be zero.
    return int(std::lround(double(track.bars) * 4 * 60 / double(track.tempo) * kSampleRate));
}

// Makes all its composing draws first, then renders bar by bar, then normalises. It relies on the
// ranges ReadTrackList enforces: at least one bar and a positive tempo, or the canvas would have
// no usable length.
std::vector<float> SynthesiseTrack(const Track& track)
{
    MusicRandom random{track.seed * 2654435761u + 1u};
    // The first outputs after a small state are small too: state 1 yields 270369, about 0.00006 as
    // a Unit. Discarding eight lets the bits spread before anything is chosen.
    for (int i = 0; i < 8; ++i)
        random.Next();
    MusicCanvas canvas;
    canvas.samples.assign(size_t(TrackFrames(track)), 0.0);
    canvas.noise.state ^= track.seed | 1u;
    const double beat = 60.0 / track.tempo;
    const double framesPerBeat = beat * kSampleRate;
    // Rounds the absolute position of a note rather than adding up rounded beats, so the error
    // stays within half a frame however long the piece is.
    auto frameOf = [&](double beats) { return size_t(std::lround(beats * framesPerBeat)); };
    const int tonic = 45 + track.key;  // A2 and up: the bass's octave
    const int mode = track.mode;

    // Two phrases of four bars, A and B, in the form A A B A.
    const int progressionCount = int(std::size(kMusicProgressions));
    const int progressionA = random.Below(progressionCount);
    // The offset of 1 to progressionCount - 1 keeps B different from A. With eight progressions, A
    // = 6 and a draw of 3 give (6 + 1 + 3) % 8 = 2.
    const int progressionB = (progressionA + 1 + random.Below(progressionCount - 1)) % progressionCount;
    // The bass figure: eighths of a bar where the bass plays (always the first), and which plays the fifth.
    const int bassFigures[][8] = {{1, 0, 0, 0, 1, 0, 0, 0},
                                  {1, 0, 0, 1, 1, 0, 0, 0},
                                  {1, 0, 1, 0, 1, 0, 1, 0},
                                  {1, 0, 0, 0, 1, 0, 2, 0},
                                  {1, 0, 0, 2, 0, 0, 1, 0}};
    const int bassFigure = random.Below(int(std::size(bassFigures)));
    // A melody per phrase: per eighth, a scale step or -1 for none, drawn once and repeated where the phrase is.
    std::vector<int> melodies[2];
    // How many draws this loop takes depends on what it draws, since rests skip the later ones and
    // the conditions short-circuit. Adding, removing or reordering a draw changes the melodies of
    // existing seeds.
    for (int p = 0; p < 2; ++p) {
        const int* chords = kMusicProgressions[p == 0 ? progressionA : progressionB];
        // Starts on step 7, the tonic an octave up, or one or two steps above it.
        int stepAt = 7 + random.Below(3);
        for (int e = 0; e < 32; ++e) {
            const bool strong = e % 4 == 0;
            // The first eighth of a bar plays without a draw, the fifth with a chance of 0.8 and
            // the rest with 0.45. The last eighth must also survive the coin toss below, so it
            // plays in about 22 percent of bars.
            const bool plays = e % 8 == 0 || random.Unit() < (strong ? 0.8 : 0.45);
            if (!plays || (e % 8 == 7 && random.Unit() < 0.5)) {
                melodies[p].push_back(-1);
                continue;
            }
            // Moves by -2 to 2 steps from the last note, so the line wanders instead of leaping.
            stepAt += random.Below(5) - 2;
            if (strong) {
                // On the beat: the nearest tone of the bar's chord.
                const int root = chords[e / 8];
                int best = stepAt, bestDistance = 99;
                for (int c = -14; c <= 21; ++c) {
                    const int candidate = root + c;
                    // Keeps root, third and fifth in any octave, the offsets whose remainder by 7
                    // is 0, 2 or 4; adding 7 first makes the remainder of negative offsets
                    // positive.
                    if (((c % 7) + 7) % 7 % 2 != 0 || ((c % 7) + 7) % 7 > 4)
                        continue;
                    // A tie keeps the lower tone, as the search goes upwards. With root 0 and
                    // stepAt 8, tones 7 and 9 are equally near and 7 wins.
                    if (std::abs(candidate - stepAt) < bestDistance) {
                        bestDistance = std::abs(candidate - stepAt);
                        best = candidate;
                    }
                }
                stepAt = best;
            }
            // Holds the tune between the fifth below the upper tonic and the octave above it. The
            // lower bound also keeps steps clear of -1, the mark for a rest.
            stepAt = std::clamp(stepAt, 4, 14);
            melodies[p].push_back(stepAt);
        }
        // Each phrase ends on the tonic, held.
        melodies[p][24] = 7;
        // Overwriting the rest of the last bar with rests lets the length count in the rendering
        // run from entry 24 to the phrase's end, a full eight eighths.
        for (int e = 25; e < 32; ++e)
            melodies[p][size_t(e)] = -1;
    }

    for (int bar = 0; bar < track.bars; ++bar) {
        const int phraseIndex = bar / 4;
        // Every third phrase of four is B: bars 8 to 11 of each 16. A piece whose bars do not fill
        // the form simply stops within it.
        const int phrase = phraseIndex % 4 == 2 ? 1 : 0;
        const int degree = kMusicProgressions[phrase == 0 ? progressionA : progressionB][bar % 4];
        const double barBeat = bar * 4.0;
        // Chords: the triad held for the bar, a little quieter on the repeat.
        for (int n = 0; n < 3; ++n) {
            // Stacking every other scale step gives the triad that belongs to the mode. In major,
            // degree 5 takes steps 5, 7 and 9, which are semitones 9, 12 and 16: a minor chord.
            const int note = tonic + 12 + ScaleSemitone(mode, degree + 2 * n);
            canvas.Note(MusicVoice::Pad, frameOf(barBeat), MidiFrequency(note), beat * 3.8, 0.07);
        }
        // Bass: the figure's eighths, the root (1) or the fifth (2).
        for (int e = 0; e < 8; ++e) {
            const int what = bassFigures[bassFigure][e];
            if (what == 0)
                continue;
            // The fifth lies four scale steps above the root. Roots above degree 3 drop an octave
            // to keep the bass low: in major, degree 5 goes from 9 to -3 semitones.
            const int note = tonic + ScaleSemitone(mode, degree + (what == 2 ? 4 : 0)) - (degree > 3 ? 12 : 0);
            canvas.Note(MusicVoice::Bass, frameOf(barBeat + e * 0.5), MidiFrequency(note), beat * 0.45, 0.22);
        }
        // Melody: an eighth's step held to the next note (a bar at most), quieter in the first phrase's opening.
        const std::vector<int>& melody = melodies[phrase];
        // A piece of more than 16 bars leaves the lead out of its first four bars; a shorter one
        // has it from the start.
        const bool lead = phraseIndex > 0 || track.bars <= 16;
        for (int e = 0; e < 8 && lead; ++e) {
            const int step = melody[size_t((bar % 4) * 8 + e)];
            if (step < 0)
                continue;
            // Counts the rests that follow, stopping at the phrase's end. A note followed by two
            // rests gets length 3 and is held for 0.5 * 3 * 0.85 = 1.275 of its 1.5 beats.
            int length = 1;
            while (length < 8 && (bar % 4) * 8 + e + length < 32 && melody[size_t((bar % 4) * 8 + e + length)] < 0)
                ++length;
            const int note = tonic + 12 + ScaleSemitone(mode, step);
            canvas.Note(MusicVoice::Lead, frameOf(barBeat + e * 0.5), MidiFrequency(note), beat * 0.5 * length * 0.85,
                        0.13);
        }
        // Percussion: the kick on one and three, the snare on two and four, the hat on the eighths.
        if (track.drums > 0) {
            const double d = track.drums;
            for (int b = 0; b < 4; ++b) {
                if (b % 2 == 0)
                    canvas.Note(MusicVoice::Kick, frameOf(barBeat + b), 0, 0, 0.35 * d);
                else
                    canvas.Note(MusicVoice::Snare, frameOf(barBeat + b), 0, 0, 0.12 * d);
            }
            for (int e = 0; e < 8; ++e)
                canvas.Note(MusicVoice::Hat, frameOf(barBeat + e * 0.5), 0, 0, (e % 2 == 0 ? 0.05 : 0.03) * d);
            // An extra kick on the last eighth of a phrase leads into the next one.
            if (bar % 4 == 3)
                canvas.Note(MusicVoice::Kick, frameOf(barBeat + 3.5), 0, 0, 0.25 * d);
        }
    }

    double peak = 0;
    for (double s : canvas.samples)
        peak = std::max(peak, std::abs(s));
    // Overlapping notes can sum past full scale, so the loudest sample is brought to 0.45. A
    // silent canvas gets gain 0 instead of a division by zero.
    const double gain = peak > 0 ? 0.45 / peak : 0;
    std::vector<float> samples(canvas.samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(canvas.samples[i] * gain);
    return samples;
}

// Returns the whole file in memory, or an empty vector when the encoder refuses the settings.
std::vector<uint8_t> TrackOggFile(const Track& track)
{
    const std::vector<float> samples = SynthesiseTrack(track);
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at variable bit rate, quality 0.3. On failure only info has been set up, so only
    // info is cleared.
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, 0.3f) != 0) {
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
    // The stream's serial number is a hash of the track's name instead of a random number, so
    // encoding the same track again gives the same serial. The mask below keeps it from going
    // negative as an int.
    uint32_t serial = 2166136261u;
    for (unsigned char c : track.name)
        serial = (serial ^ c) * 16777619u;
    ogg_stream_init(&stream, int(serial & 0x7FFFFFFF));
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    std::vector<uint8_t> out;
    ogg_page page;
    // A page points into the stream's own buffers, which later calls reuse, so its bytes are
    // copied out at once.
    auto emit = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // Flushing forces the three headers out before any audio is added, because Vorbis in Ogg
    // requires audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        emit();
    const size_t frames = samples.size();
    // Feeds blocks of up to 4096 frames, then one empty block that ends the stream: 10000 frames
    // go in as 4096, 4096, 1808 and 0.
    for (size_t done = 0;;) {
        const int now = int(std::min<size_t>(4096, frames - done));
        if (now > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, now);
            std::copy(samples.begin() + long(done), samples.begin() + long(done) + now, buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, now);  // 0: the end of the stream
        done += size_t(now);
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
        // Tested only after the loop above has drained the encoder, since the end mark releases
        // the last blocks.
        if (now == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        emit();
    // Torn down in reverse order of setup: the block and the encoder state refer to info, so info
    // goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Stops at the first bad line and returns false with the reason in error; tracks then still holds
// the entries read before it.
bool ReadTrackList(const std::string& text, std::vector<Track>& tracks, std::string& error)
{
    tracks.clear();
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string entry;
    for (int line = 1; std::getline(lines, entry); ++line) {
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        const size_t first = entry.find_first_not_of(" \t");
        if (first == std::string::npos || entry[first] == '#')
            continue;
        const std::string where = "line " + std::to_string(line) + ": ";
        std::istringstream fields(entry);
        Track track;
        std::string key, mode, rest;
        // Read as a wide signed number so that a negative or too large seed can be refused below
        // instead of wrapping into a valid one.
        long long seed = -1;
        // All seven fields must be there, and a successful read of an eighth means trailing text,
        // which is refused too.
        if (!(fields >> track.name >> seed >> key >> mode >> track.tempo >> track.bars >> track.drums) ||
            (fields >> rest)) {
            error = where + "expects '<name> <seed> <key> <mode> <tempo> <bars> <drums>'";
            return false;
        }
        if (!MusicNameIsFileName(track.name)) {
            error = where + "the name '" + track.name + "' is no file name";
            return false;
        }
        if (!seen.insert(track.name).second) {
            error = where + "the track '" + track.name + "' is listed twice";
            return false;
        }
        if (seed < 0 || seed > 0xFFFFFFFFll) {
            error = where + "the seed is not a number from 0 to 4294967295";
            return false;
        }
        track.seed = uint32_t(seed);
        track.key = NoteNameSemitone(key);
        if (track.key < 0) {
            error = where + "the key '" + key + "' is no note name";
            return false;
        }
        track.mode = mode == "major" ? 0 : mode == "minor" ? 1 : mode == "dorian" ? 2 : -1;
        if (track.mode < 0) {
            error = where + "the mode '" + mode + "' is not major, minor or dorian";
            return false;
        }
        if (track.tempo < 60 || track.tempo > 200 || track.bars < 1 || !(track.drums >= 0 && track.drums <= 1)) {
            error = where + "the tempo (60 to 200), the bars (1 or more) or the drums (0 to 1) are out of range";
            return false;
        }
        // The tempo's range has been checked by now, so the division is sound. At tempo 120, 16
        // bars last 32 s and pass, while 12 bars last 24 s and are refused.
        const double seconds = double(track.bars) * 4 * 60 / track.tempo;
        if (seconds < 30 || seconds > 90) {
            error = where + "the piece lasts " + std::to_string(int(seconds)) + " s, not 30 to 90";
            return false;
        }
        tracks.push_back(track);
    }
    // A list of nothing but blank lines and remarks counts as an error.
    if (tracks.empty()) {
        error = "the list describes no track";
        return false;
    }
    return true;
}

}  // namespace PlaceholderSounds
