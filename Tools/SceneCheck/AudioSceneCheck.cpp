/*
 * Decides whether a recorded scene sounds the way its JSON says. RunAudioSceneCheck reads the
 * expectations first, has the scene program record twice, parses both WAV files, compares them and
 * hands the first to CheckSceneSound, which measures every tone through ToneAt. The two readers
 * return false with a reason in why, and the printing is left to RunAudioSceneCheck.
 * CheckSceneSound leans on what ReadAudioExpectations enforces: a window of at least 64 samples,
 * frequencies of at least 1 Hz, and changes in rising order.
 */
#include "Tools/SceneCheck/AudioSceneCheck.h"

#include "Tools/SceneCheck/SceneCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

namespace {

// The attribute lets the compiler check the arguments against the format string. The text is held
// to 511 characters and a terminator, so a very long tone name shortens the message instead of
// overrunning the buffer.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Joins the bytes lowest first, the order RIFF uses, so neither the pointer's alignment nor the
// host's byte order matters. Each byte is widened before its shift, because a byte shifted by 24
// could overflow a signed int. The bytes 80 BB 00 00 give 48000. The caller makes sure that four
// bytes are there.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The tone's complex amplitude (2/N of the DFT term) on one channel over [start, start + length).
std::complex<double> ToneAt(const SceneSound& sound, int channel, double frequency, long start, long length)
{
    // Radians the tone advances per sample: 480 Hz at 48000 Hz gives 2 pi / 100, or 3.6 degrees.
    const double step = 2.0 * std::numbers::pi * frequency / double(sound.rate);
    double re = 0.0, im = 0.0;
    for (long n = 0; n < length; ++n) {
        // Samples are interleaved, so the frame number is multiplied by the channel count before
        // the channel is added. The caller keeps start + length within the recording. The angle
        // below uses n rather than start + n, which makes the phase relative to the window's first
        // sample.
        const double value = sound.samples[size_t(start + n) * size_t(sound.channels) + size_t(channel)];
        re += value * std::cos(step * double(n));
        im -= value * std::sin(step * double(n));
    }
    // Over whole cycles a sine of amplitude A sums to A * N / 2, so the factor gives A back: 0.5
    // over 4800 samples sums to 1200, and 1200 * 2 / 4800 is 0.5.
    return std::complex<double>(re, im) * (2.0 / double(length));
}

// For amplitudes, not powers: a ratio of 0.5 is about -6.02 dB. A ratio of 0 gives minus infinity,
// which the level test in CheckSceneSound counts as a failure.
double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace

// Keys that are absent keep the values expectations came in with, so its defaults matter. Tones
// are appended to the list, and a false return can leave some fields already changed: callers
// should pass a fresh object and drop it on failure.
bool ReadAudioExpectations(const std::string& sceneFile, AudioExpectations& expectations, std::string& why)
{
    std::ifstream in(sceneFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // The stream buffer iterators don't touch the stream's state, so a bad stream here means that
    // the file didn't open. That case is told apart first, since the empty text also yields a
    // parse error.
    if (!in || document.HasParseError()) {
        why = sceneFile + ": " +
              (in ? std::string(rapidjson::GetParseError_En(document.GetParseError())) : "can't be read");
        return false;
    }
    // Each level is tested for being an object before it is searched, because RapidJSON asserts
    // when a member is looked up on another type or is missing.
    if (!document.IsObject() || !document.HasMember("test") || !document["test"].IsObject() ||
        !document["test"].HasMember("audio") || !document["test"]["audio"].IsObject()) {
        why = sceneFile + ": no test.audio object";
        return false;
    }
    const rapidjson::Value& audio = document["test"]["audio"];
    // Reads an optional number: an absent key returns true and leaves value alone, so the caller's
    // initial value is the default. The limits are inclusive. On a false return why is already
    // filled, so callers just pass the failure on.
    auto number = [&](const rapidjson::Value& object, const char* key, double low, double high, double& value) {
        if (!object.HasMember(key))
            return true;
        if (!object[key].IsNumber() || object[key].GetDouble() < low || object[key].GetDouble() > high) {
            why = sceneFile + ": test.audio: '" + key + "' must be a number from " + Format("%g to %g", low, high);
            return false;
        }
        value = object[key].GetDouble();
        return true;
    };
    // The rate and window are read as doubles because number() writes doubles; the casts below
    // drop any fraction. The rate has to be read before the tones, whose highest frequency is half
    // of it: 24000 Hz for a rate of 48000.
    double rate = expectations.rate, window = double(expectations.window);
    if (!number(audio, "rate", 8000, 192000, rate) || !number(audio, "window", 64, 1 << 20, window) ||
        !number(audio, "toleranceDb", 0, 20, expectations.toleranceDb) ||
        !number(audio, "silence", 0, 1, expectations.silence))
        return false;
    expectations.rate = int(rate);
    expectations.window = long(window);
    if (!audio.HasMember("tones") || !audio["tones"].IsArray() || audio["tones"].Empty()) {
        why = sceneFile + ": test.audio: 'tones' must be an array of tones";
        return false;
    }
    for (const rapidjson::Value& entry : audio["tones"].GetArray()) {
        ExpectedTone tone;
        if (!entry.IsObject() || !entry.HasMember("frequency") || !entry.HasMember("name") ||
            !entry["name"].IsString()) {
            why = sceneFile + ": test.audio: each tone needs a 'name' and a 'frequency'";
            return false;
        }
        tone.name = entry["name"].GetString();
        // Since number() refuses a negative 'to', -1 can only mean that the key was absent and the
        // tone lasts to the end of the recording.
        double from = 0, to = -1;
        if (!number(entry, "frequency", 1, rate / 2, tone.frequency) || !number(entry, "left", 0, 16, tone.left) ||
            !number(entry, "right", 0, 16, tone.right) || !number(entry, "from", 0, 1e9, from) ||
            !number(entry, "to", 0, 1e9, to))
            return false;
        double settle = 0;
        if (!number(entry, "settle", 0, 1e9, settle) || !number(entry, "phase", -360, 360, tone.phaseDegrees))
            return false;
        tone.from = long(from);
        tone.to = long(to);
        tone.settle = long(settle);
        // The stop is exclusive, so a tone from 4800 to 4800 would hold no sample and is refused
        // as well.
        if (tone.to >= 0 && tone.to <= tone.from) {
            why = sceneFile + ": test.audio: the tone '" + tone.name + "' stops before it starts";
            return false;
        }
        if (entry.HasMember("changes")) {
            if (!entry["changes"].IsArray()) {
                why = sceneFile + ": test.audio: the tone '" + tone.name + "': 'changes' must be an array";
                return false;
            }
            for (const rapidjson::Value& change : entry["changes"].GetArray()) {
                // Levels start at 0 for each change and aren't carried over from the one before: a
                // change that gives only 'left' expects silence on the right from there on.
                ExpectedTone::Change next;
                double at = -1;
                if (!change.IsObject() || !change.HasMember("at")) {
                    why = sceneFile + ": test.audio: the tone '" + tone.name + "': each change needs an 'at'";
                    return false;
                }
                if (!number(change, "at", 0, 1e9, at) || !number(change, "left", 0, 16, next.left) ||
                    !number(change, "right", 0, 16, next.right))
                    return false;
                next.at = long(at);
                // The changes must rise strictly, starting after the onset. CheckSceneSound walks
                // them in order and lets the last one that applies win, so an unordered list would
                // give it the wrong levels.
                const long after = tone.changes.empty() ? tone.from : tone.changes.back().at;
                if (next.at <= after || (tone.to >= 0 && next.at >= tone.to)) {
                    why = sceneFile + ": test.audio: the tone '" + tone.name +
                          "': each change lies after the one before (and the onset) and before the stop";
                    return false;
                }
                tone.changes.push_back(next);
            }
        }
        expectations.tones.push_back(tone);
    }
    return true;
}

// Walks the RIFF chunks until the samples are found. On success the channel count and rate are
// above zero and samples holds whole frames only, though it may be empty; CheckSceneSound reports
// a recording that is too short.
bool ReadSceneSound(const std::string& path, SceneSound& sound, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && bytes.empty()) {
        why = path + ": can't be read";
        return false;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = path + ": not a WAV file";
        return false;
    }
    bool haveFormat = false;
    // The first chunk follows the 12 bytes of the RIFF header. A chunk needs 8 bytes for its id
    // and size, so fewer than that at the end are ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(&bytes[at + 4]);
        // Subtracting from the file's size can't wrap, as the loop's condition holds at + 8 within
        // it, whereas adding a size near the 32-bit limit to at could wrap where size_t is 32
        // bits.
        if (size > bytes.size() - at - 8) {
            why = path + ": a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            // In a WAV format chunk the tag 3 stands for IEEE float, and offset 14 holds the bits
            // per sample. Both are needed, as 64-bit floats carry the same tag.
            if (Read16(body) != 3 || Read16(body + 14) != 32) {
                why = path + ": not 32-bit float samples";
                return false;
            }
            sound.channels = Read16(body + 2);
            sound.rate = int(Read32(body + 4));
            // A rate too large for an int turns negative in the cast and is refused here along
            // with zero. The channel count is a divisor further down, so it must not be zero.
            haveFormat = sound.channels > 0 && sound.rate > 0;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!haveFormat) {
                why = path + ": the samples come before their format";
                return false;
            }
            // Bytes beyond the last whole float are dropped first, then floats beyond the last
            // whole frame: 7 floats in stereo become 6. The samples are copied as they lie, so the
            // host must store floats in the file's byte order.
            sound.samples.resize(size / 4);
            std::memcpy(sound.samples.data(), body, sound.samples.size() * 4);
            sound.samples.resize(sound.samples.size() - sound.samples.size() % size_t(sound.channels));
            return true;
        }
        // RIFF pads a chunk of odd size with one byte that its size leaves out: a chunk of 5 bytes
        // moves on by 8 + 5 + 1 = 14. Without the padding the next id would be read one byte
        // early.
        at += 8 + size + (size & 1);
    }
    why = path + ": no samples";
    return false;
}

std::vector<std::string> CheckSceneSound(const SceneSound& sound, const AudioExpectations& expectations,
                                         std::vector<std::string>& report)
{
    std::vector<std::string> failures;
    // Nothing can be measured at another rate or layout: the expected positions are in samples,
    // and the code below divides by two channels and reads channels 0 and 1.
    if (sound.rate != expectations.rate || sound.channels != 2) {
        failures.push_back(Format("the recording is %d Hz, %d channel(s): expected %d Hz stereo", sound.rate,
                                  sound.channels, expectations.rate));
        return failures;
    }
    const long total = long(sound.samples.size() / 2);
    const long length = expectations.window;
    // The windows: every whole window from the start, and those that end or begin at a tone's onset or stop.
    // A tone's own edges: its onset, its stop and its changes; with a settling time, where each settles too.
    auto toneEdges = [](const ExpectedTone& tone) {
        std::vector<long> own{tone.from};
        if (tone.to >= 0)
            own.push_back(tone.to);
        for (const ExpectedTone::Change& change : tone.changes)
            own.push_back(change.at);
        return own;
    };
    std::vector<long> edges;
    for (const ExpectedTone& tone : expectations.tones) {
        for (long edge : toneEdges(tone)) {
            edges.push_back(edge);
            if (tone.settle > 0)
                edges.push_back(edge + tone.settle);
        }
    }
    std::vector<long> starts;
    for (long start = 0; start + length <= total; start += length)
        starts.push_back(start);
    for (long edge : edges) {
        // Windows on the plain grid may straddle an edge, so one is added on each side of it. With
        // a window of 4800 and an onset at 7200, the grid's 4800-9600 is cut, while 2400-7200 and
        // 7200-12000 lie cleanly before and after.
        for (long start : {edge - length, edge})
            if (start >= 0 && start + length <= total)
                starts.push_back(start);
    }
    std::sort(starts.begin(), starts.end());
    // An edge that falls on the grid brings in starts that are already there. Without this step
    // such windows would be measured, counted and reported twice; unique only finds neighbours,
    // hence the sort.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (starts.empty()) {
        failures.push_back(Format("the recording holds %ld samples, less than one window", total));
        return failures;
    }

    for (const ExpectedTone& tone : expectations.tones) {
        const long to = tone.to >= 0 ? tone.to : total;
        const double step = 2.0 * std::numbers::pi * tone.frequency / double(sound.rate);
        const std::vector<long> own = toneEdges(tone);
        double worstDb = 0.0, worstPhase = 0.0, loudestSilence = 0.0;
        int sounding = 0, silent = 0;
        // Remembers how many failures earlier tones left, so that this tone's report line judges
        // only its own.
        const size_t before = failures.size();
        for (long start : starts) {
            const long end = start + length;
            // A tone cut off inside the window spreads over every frequency: the window says nothing clean.
            bool cut = false;
            // The edges of all the tones count here, not just this one's. An edge exactly at the
            // window's start or end doesn't cut it, which is what keeps the windows added beside
            // the edges usable.
            for (long edge : edges)
                cut = cut || (edge > start && edge < end);
            // Skips a window that overlaps the stretch from one of this tone's own edges to the
            // end of its settling. With an edge at 9600 and a settle of 2400, the window
            // 9600-14400 is passed over and 12000-16800 is the first one judged.
            bool settling = false;
            for (long edge : own)
                settling = settling || (tone.settle > 0 && start < edge + tone.settle && end > edge);
            if (cut || settling)
                continue;
            // Windows cut by an onset or a stop are gone by now, so one that isn't inside lies
            // wholly before the tone or wholly after it, and silence is expected there.
            const bool inside = start >= tone.from && end <= to;
            double expected[2] = {tone.left, tone.right};
            for (const ExpectedTone::Change& change : tone.changes) {
                if (change.at <= start) {
                    expected[0] = change.left;
                    expected[1] = change.right;
                }
            }
            for (int channel = 0; channel < 2; ++channel) {
                const std::complex<double> found = ToneAt(sound, channel, tone.frequency, start, length);
                const char* side = channel == 0 ? "left" : "right";
                // A side expected at 0 is tested as silence even while the tone sounds, which also
                // keeps the division below away from zero.
                if (!inside || expected[channel] == 0.0) {
                    ++silent;
                    loudestSilence = std::max(loudestSilence, std::abs(found));
                    if (std::abs(found) >= expectations.silence)
                        failures.push_back(
                            Format("%s (%g Hz): %.5f on the %s at samples %ld-%ld, where it should be "
                                   "silent (below %g)",
                                   tone.name.c_str(), tone.frequency, std::abs(found), side, start, end,
                                   expectations.silence));
                    continue;
                }
                ++sounding;
                const double db = Decibels(std::abs(found) / expected[channel]);
                if (std::abs(db) > std::abs(worstDb))
                    worstDb = db;
                // Written as a negated "within" so that a NaN level fails too: any comparison with
                // NaN is false. A level of exactly 0 is infinitely far off and fails as well.
                if (!(std::abs(db) <= expectations.toleranceDb))
                    failures.push_back(Format("%s (%g Hz): %.5f on the %s at samples %ld-%ld, %+.3f dB from %g",
                                              tone.name.c_str(), tone.frequency, std::abs(found), side, start, end, db,
                                              expected[channel]));
                // A sine from phase 0 at `from` has the phase -pi/2 + step * (start - from) at the window's start.
                const double want = -std::numbers::pi / 2.0 + step * double(start - tone.from) +
                                    tone.phaseDegrees * std::numbers::pi / 180.0;
                // Brings the difference into -pi to pi, since the wanted phase grows with the
                // distance from the onset while arg() stays within one turn. A difference of 359
                // degrees becomes -1.
                const double off = std::remainder(std::arg(found) - want, 2.0 * std::numbers::pi);
                if (std::abs(off) > std::abs(worstPhase))
                    worstPhase = off;
                // The limit is half a sample's advance: at 480 Hz and 48000 Hz a sample is 3.6
                // degrees, so 1.8 pass and an onset one sample off fails. The limit grows with the
                // frequency.
                if (std::abs(off) > step / 2.0)
                    failures.push_back(
                        Format("%s (%g Hz): on the %s at samples %ld-%ld the phase is %+.2f degrees "
                               "off, as if it started %+.1f samples from %ld",
                               tone.name.c_str(), tone.frequency, side, start, end, off * 180.0 / std::numbers::pi,
                               -off / step, tone.from));
            }
        }
        // If every window was cut, settling or outside, the tone was never measured, and without
        // this it would pass unheard. It comes before the report line so that the line says so
        // too.
        if (sounding == 0 && (tone.left > 0.0 || tone.right > 0.0))
            failures.push_back(tone.name + ": no window lies wholly where it sounds");
        report.push_back(
            Format("%s, %g Hz, samples %ld-%ld: %s; levels within %+.3f dB and phase within %+.2f "
                   "degrees in %d window-sides, silent (at most %.5f) in %d",
                   tone.name.c_str(), tone.frequency, tone.from, to,
                   failures.size() == before ? "as expected" : "NOT as expected", worstDb,
                   worstPhase * 180.0 / std::numbers::pi, sounding, loudestSilence, silent));
    }
    return failures;
}

int RunAudioSceneCheck(const SceneCheckOptions& options)
{
    AudioExpectations expectations;
    std::string why;
    if (!ReadAudioExpectations(options.audio, expectations, why)) {
        std::printf("%s: %s\n", options.name.c_str(), why.c_str());
        return kSceneCheckFailed;
    }
    // The error_code overload doesn't throw on a filesystem error. The code isn't examined, so a
    // folder that can't be made only shows up in the steps that use it.
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    const std::filesystem::path output(options.output);
    // Two runs: the recording is the same to the bit each time (fixed step, virtual clock, offline mix).
    SceneSound runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string path = (output / (run == 0 ? "Actual.wav" : "Actual-2.wav")).string();
        if (!RunSceneProgram(options, options.frames, "--audio-out", path, 120))
            return kSceneCheckFailed;
        if (!ReadSceneSound(path, runs[run], why)) {
            std::printf("%s: the recording can't be read: %s\n", options.name.c_str(), why.c_str());
            return kSceneCheckFailed;
        }
    }
    bool failed = false;
    // The vectors compare by float equality, and NaN is unequal to itself, so a recording with a
    // NaN sample fails here even when both runs agree. A difference doesn't end the check: the
    // tones of the first run are still measured and printed.
    if (runs[0].samples != runs[1].samples || runs[0].rate != runs[1].rate) {
        std::printf("%s: two runs recorded different sounds (Actual.wav, Actual-2.wav)\n", options.name.c_str());
        failed = true;
    }
    std::vector<std::string> report;
    const std::vector<std::string> failures = CheckSceneSound(runs[0], expectations, report);
    for (const std::string& line : report)
        std::printf("%s: %s\n", options.name.c_str(), line.c_str());
    for (const std::string& line : failures)
        std::printf("%s: %s\n", options.name.c_str(), line.c_str());
    failed = failed || !failures.empty();
    std::printf("%s: %s (%zu samples of %d Hz stereo, twice)\n", options.name.c_str(),
                failed ? "the recording is not what the scene expects" : "the recording holds every tone as expected",
                runs[0].samples.size() / 2, runs[0].rate);
    return failed ? kSceneCheckFailed : kSceneCheckPassed;
}
