/*
 * Makes a short sound effect out of nothing but a clip's name. Words in the name choose the kind
 * of sound, and a hash of the name sets its pitch, interval, length and noise, so a name gives the
 * same samples each time. ClipWavFile leads the way through: SynthesiseClip asks VoiceOfName for
 * the parameters, computes the clip sample by sample, scales it to a fixed peak, and the result is
 * wrapped as a WAV file. ReadClipList separately turns a text list into checked, distinct names.
 */
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include "Platform/AudioKit/TestSupport/ToneFiles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

namespace PlaceholderSounds {

namespace {

constexpr double kEffectPi = 3.14159265358979323846;

uint32_t HashClipName(const std::string& name)
{
    uint32_t hash = 2166136261u;  // FNV-1a, then mixed: neighbouring names spread over every field
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Folds the high bits down, because VoiceOfName takes its fields from the low end of the hash.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
}

// The effects' noise: a xorshift generator seeded by the name, values in [-1, 1).
struct EffectNoise {
    // Must not be zero, which the shifts and xors would leave at zero; SynthesiseClip sets the
    // lowest bit for that reason.
    uint32_t state;
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// Finds a word anywhere in the name, with case respected: "Ice" is in "IceBreak" but not in
// "Voice".
bool NameHolds(const std::string& name, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (name.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// A rise over attack seconds, then an exponential fall with the time constant decay, reaching silence at the end.
double EffectEnvelope(double t, double length, double attack, double decay)
{
    // Callers pass no t below zero, as the rise would turn negative there and flip the wave. An
    // attack of zero starts at full level without dividing by it.
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - attack) / decay);
    const double tail = std::clamp((length - t) / 0.01, 0.0, 1.0);  // the last 10 ms close to zero
    return rise * fall * tail;
}

// A bell: a sine with two inharmonic partials that die sooner.
double EffectBell(double phase, double t)
{
    return std::sin(phase) + 0.4 * std::exp(-t * 12) * std::sin(2.76 * phase) +
           0.2 * std::exp(-t * 20) * std::sin(5.4 * phase);
}

}  // namespace

// The first group with a matching word wins, and a name that matches none becomes a Tone. A new
// word can therefore take names away from the groups below it.
EffectKind EffectKindOfName(const std::string& name)
{
    // The order matters where words meet: "PlayerWasHit" fails before it hits, "ChestLoot" opens before it pays.
    if (NameHolds(name, {"Waves"}))
        return EffectKind::Waves;
    if (NameHolds(name, {"Fail", "Denied", "WasHit", "Alarm", "Sleep"}))
        return EffectKind::Fail;
    if (NameHolds(name, {"Freeze", "Ice"}))
        return EffectKind::Ice;
    // Stands before the coins, so "KeyDrop" opens rather than pays.
    if (NameHolds(name, {"Chest", "Open", "Key", "Reveal", "Artifact"}))
        return EffectKind::Chest;
    if (NameHolds(name, {"Coin", "Money", "Register", "Loot", "Get", "Drop"}))
        return EffectKind::Coin;
    if (NameHolds(name, {"Complete", "Choir", "Upgrade", "Recruit", "Offering", "Win", "Added", "Modifier"}))
        return EffectKind::Fanfare;
    if (NameHolds(name, {"Fire", "Shock", "Magic", "Shield", "Spell", "Drink", "Use", "Charge"}))
        return EffectKind::Zap;
    if (NameHolds(name, {"Hit", "Impact", "Smash", "Break", "Crack", "chomp", "Cork", "Crate"}))
        return EffectKind::Hit;
    if (NameHolds(name, {"Woosh", "Swish", "Whoosh", "poof", "Dodge", "Throw", "Arrow", "Blow", "Transition"}))
        return EffectKind::Whoosh;
    if (NameHolds(name, {"Tap", "click", "Click", "Nav", "Turn"}))
        return EffectKind::Click;
    if (NameHolds(name, {"Step", "step", "Jump", "Bump", "Anchor", "Speech", "Row"}))
        return EffectKind::Step;
    return EffectKind::Tone;
}

Voice VoiceOfName(const std::string& name)
{
    const uint32_t hash = HashClipName(name);
    // Frequency ratios, from a fifth below (0.667) to an octave above (2.0). SynthesiseClip
    // applies the chosen one to the second note of a Tone.
    static const float kIntervals[] = {1.0f, 1.25f, 1.3333333f, 1.5f, 2.0f, 0.75f, 0.6666667f, 1.1224620f};
    Voice voice;
    voice.kind = EffectKindOfName(name);
    // One of 25 semitones from 220 Hz to 880 Hz; a remainder of 12 gives 440 Hz.
    voice.frequency = float(220.0 * std::pow(2.0, double(hash % 25) / 12.0));
    voice.interval = kIntervals[(hash >> 5) % 8];
    // Ten even steps including both ends. A remainder of 3 gives a third, which makes a Click last
    // 0.05 + 0.03 / 3 = 0.06 s.
    const double spread = double((hash >> 10) % 10) / 9.0;  // 0..1
    double seconds = 0;
    switch (voice.kind) {
    case EffectKind::Click:
        seconds = 0.05 + 0.03 * spread;
        break;
    case EffectKind::Hit:
    case EffectKind::Step:
        seconds = 0.2 + 0.15 * spread;
        break;
    case EffectKind::Coin:
    case EffectKind::Whoosh:
    case EffectKind::Zap:
        seconds = 0.35 + 0.2 * spread;
        break;
    case EffectKind::Chest:
    case EffectKind::Fail:
    case EffectKind::Ice:
        seconds = 0.5 + 0.3 * spread;
        break;
    case EffectKind::Fanfare:
        seconds = 0.9 + 0.4 * spread;
        break;
    case EffectKind::Waves:
        seconds = 2.5 + 0.5 * spread;
        break;
    case EffectKind::Tone:
        seconds = 0.15 + 0.45 * spread;
        break;
    }
    voice.frames = int(kSampleRate * seconds);
    return voice;
}

std::vector<int16_t> SynthesiseClip(const std::string& name)
{
    const Voice voice = VoiceOfName(name);
    EffectNoise noise{HashClipName(name) | 1u};
    std::vector<double> out(size_t(voice.frames), 0.0);
    // Taken from the whole number of frames, not from the seconds asked for, so the envelopes
    // close where the buffer ends.
    const double length = double(voice.frames) / kSampleRate;
    const double f = voice.frequency;
    // State carried from sample to sample: two running phases and two filter memories, whose
    // meaning depends on the kind.
    double phase = 0, phase2 = 0, low = 0, band = 0;
    for (int i = 0; i < voice.frames; ++i) {
        const double t = double(i) / kSampleRate;
        // Drawn for every sample, whether or not the kind uses noise.
        const double white = noise.Next();
        double s = 0;
        double step = f;  // the frequency the main phase advances by this sample
        switch (voice.kind) {
        case EffectKind::Tone: {
            // Each half of the clip is a note with its own envelope, restarted through at. The
            // phase runs on across the change, and the envelope is at zero there.
            const bool second = t >= length / 2;
            const double at = second ? t - length / 2 : t;
            step = f * (second ? voice.interval : 1.0);
            s = EffectEnvelope(at, length / 2, 0.005, length / 6) * std::sin(phase);
            break;
        }
        // With f = 440 the thump starts at 440 * 0.25 * 2 = 220 Hz and sinks towards 55 Hz. Here
        // low follows the noise slowly, so white - low leaves its bright part for the crack.
        case EffectKind::Hit: {
            // A thump falling from twice to half the base pitch's octave below, under a crack of noise.
            step = f * 0.25 * (0.5 + 1.5 * std::exp(-t * 30));
            low += 0.3 * (white - low);
            s = 0.8 * EffectEnvelope(t, length, 0.002, 0.06) * std::sin(phase) +
                0.6 * EffectEnvelope(t, length, 0.001, 0.025) * (white - low);
            break;
        }
        case EffectKind::Coin: {
            // Two bell notes a fourth apart, the second after 70 ms.
            const double high = f * 2;
            step = high;
            const double second = t - 0.07;
            s = 0.5 * EffectEnvelope(t, length, 0.002, 0.08) * EffectBell(phase, t);
            if (second >= 0)
                s += 0.6 * EffectEnvelope(second, length - 0.07, 0.002, 0.12) * EffectBell(phase2, second);
            // The second note's phase runs from the start of the clip, so the note enters at an
            // arbitrary point of its wave; its envelope starting from zero hides that.
            phase2 += 2 * kEffectPi * high * 1.3348 / kSampleRate;
            break;
        }
        case EffectKind::Chest: {
            // A major arpeggio, a note every 90 ms, each ringing on.
            static const double kSteps[] = {1.0, 1.2599, 1.4983, 2.0};
            // The pitches are fixed, so the sines are computed from the time since each note's
            // start and begin at zero. Shortening the envelope by the same delay makes all four
            // end together. The last starts at 0.27 s, well inside the shortest Chest of 0.5 s.
            for (int n = 0; n < 4; ++n) {
                const double at = t - 0.09 * n;
                if (at >= 0)
                    s += 0.3 * EffectEnvelope(at, length - 0.09 * n, 0.004, 0.18) *
                         std::sin(2 * kEffectPi * f * kSteps[n] * at);
            }
            break;
        }
        case EffectKind::Click: {
            // Two octaves above the base pitch, 880 to 3520 Hz. With a decay of 6 ms the sound is
            // practically over long before the 50 ms minimum length.
            step = f * 4;
            s = EffectEnvelope(t, length, 0.0005, 0.006) * (0.7 * std::sin(phase) + 0.3 * white);
            break;
        }
        case EffectKind::Whoosh: {
            // Noise through a resonator whose centre sweeps up and back, swelling to the middle and fading.
            const double centre = 300 + 2500 * std::sin(kEffectPi * t / length);
            // A state-variable filter: g sets the centre, 300 Hz at the ends and 2800 Hz in the
            // middle, and 0.6 is the damping, where less would ring more. The updates depend on
            // their order: high uses the old low and band, band uses the new high, and low uses
            // the new band.
            const double g = 2 * std::sin(kEffectPi * centre / kSampleRate);
            const double high = white - low - 0.6 * band;
            band += g * high;
            low += g * band;
            const double swell = std::sin(kEffectPi * t / length);
            s = 0.9 * swell * swell * band;
            break;
        }
        case EffectKind::Fanfare: {
            // The triad's notes one after another, then held together, under a slow fade.
            static const double kSteps[] = {1.0, 1.2599, 1.4983, 2.0};
            // Notes enter 80 ms apart, and their slow decay, scaled to the clip's length, lets
            // them overlap into a chord.
            for (int n = 0; n < 4; ++n) {
                const double at = t - 0.08 * n;
                if (at < 0)
                    continue;
                const double p = 2 * kEffectPi * f * kSteps[n] * at;
                s += 0.22 * EffectEnvelope(at, length - 0.08 * n, 0.02, length / 2.5) *
                     (std::sin(p) + 0.3 * std::sin(2 * p) + 0.15 * std::sin(3 * p));
            }
            break;
        }
        case EffectKind::Fail: {
            // Two falling notes a minor third apart with a little growl.
            const bool second = t >= length * 0.4;
            const double at = second ? t - length * 0.4 : t;
            // 0.8409 is three semitones down, so f = 440 gives 220 Hz and then about 185 Hz. The
            // last factor makes both notes sag slightly as they sound.
            step = f * 0.5 * (second ? 0.8409 : 1.0) * (1.0 - 0.05 * at);
            s = EffectEnvelope(at, second ? length * 0.6 : length * 0.4, 0.01, length / 4) *
                (0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
            break;
        }
        case EffectKind::Ice: {
            // High inharmonic partials shimmering, each with its own tremolo.
            static const double kPartials[] = {3.0, 4.17, 5.43, 7.1};
            for (int n = 0; n < 4; ++n) {
                // Swings between 0.2 and 1.0 at 7, 10, 13 and 16 Hz for the four partials, so they
                // do not pulse together.
                const double tremolo = 0.6 + 0.4 * std::sin(2 * kEffectPi * (7 + 3 * n) * t);
                s += 0.2 * tremolo * std::sin(2 * kEffectPi * f * kPartials[n] * t);
            }
            s *= EffectEnvelope(t, length, 0.01, length / 3);
            break;
        }
        case EffectKind::Zap: {
            // A sweep down two octaves with a buzz of odd harmonics and some noise.
            step = f * 2 * std::exp(-t * 4);
            s = EffectEnvelope(t, length, 0.003, length / 3) *
                (0.5 * std::sin(phase) + 0.2 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase) + 0.15 * white);
            break;
        }
        case EffectKind::Step: {
            // The pitch climbs for 50 ms and then stays: f = 440 goes from 220 Hz to 330 Hz.
            step = f * 0.5 * (1 + 0.5 * std::min(1.0, t / 0.05));
            s = EffectEnvelope(t, length, 0.003, 0.05) * (0.8 * std::sin(phase) + 0.2 * std::sin(2 * phase));
            break;
        }
        case EffectKind::Waves: {
            // Low-passed noise rising and falling twice, like two waves on a hull.
            low += 0.02 * (white - low);
            band += 0.2 * (white - band);
            // The squared sine is zero at the start, the middle and the end, which makes two
            // swells.
            const double swell = std::pow(std::sin(kEffectPi * 2 * t / length), 2);
            s = swell * (3.0 * low + 0.15 * band);
            break;
        }
        }
        out[size_t(i)] = s;
        // The step chosen above takes effect from the next sample on.
        phase += 2 * kEffectPi * step / kSampleRate;
        if (phase > 2 * kEffectPi)
            phase -= 2 * kEffectPi;
        if (phase2 > 2 * kEffectPi)
            phase2 -= 2 * kEffectPi;
    }
    // Peak at half of full scale, the first sample zero.
    double peak = 0;
    for (double s : out)
        peak = std::max(peak, std::abs(s));
    // Kinds differ widely in raw level, so scaling by the measured peak evens them out. The
    // largest sample becomes about 16384, well within 16 bits, and a silent clip gets gain 0
    // instead of a division by zero.
    const double gain = peak > 0 ? 0.5 / peak : 0;
    std::vector<int16_t> samples(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        samples[i] = i == 0 ? int16_t(0) : int16_t(std::lround(32767.0 * gain * out[i]));
    return samples;
}

std::vector<uint8_t> ClipWavFile(const std::string& name)
{
    return AudioKitTest::MakeWAVFile(SynthesiseClip(name), 1, kSampleRate);
}

// Takes one name per line; spaces inside a name are kept. It stops at the first bad line with the
// reason in error, leaving the names read before it in names.
bool ReadClipList(const std::string& text, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    std::set<std::string> seen;
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends with the text; start then passes the end and the loop
        // stops.
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        const size_t first = entry.find_first_not_of(" \t");
        if (first == std::string::npos || entry[first] == '#')
            continue;
        // Trims both ends: in two spaces, "Coin Drop" and a tab, first is 2 and the last kept
        // index 10, so 9 characters remain. The blank check above ensures there is one to find.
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
        // Compared after trimming, so the same name with different spacing around it is still a
        // duplicate.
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
