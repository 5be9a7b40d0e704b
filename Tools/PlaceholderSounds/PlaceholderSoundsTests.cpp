// The stand-in sounds: the same name gives the same bytes, other names other sounds, an effect's envelope fits its
// event, every file is a WAV the audio engine kit opens with the length its name gives, each track decodes to a
// seamless loop of its length, and lists and command lines that are wrong are refused.
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include "Platform/AudioKit/AudioKit.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace PlaceholderSounds;

namespace {

// Drives the generator at three levels: the clip and track functions called directly, the two list
// parsers, and the program run as a child process. The clip tests measure the samples for peak,
// length, loudness over time and distinctness, while the track test also decodes the encoded file
// and holds it to the same loop checks as the raw samples. In-process results serve as the
// reference for what the child process writes, so a change of synthesis moves both sides together.
// The tests share no state but this constant table and the helpers, and can run in any order.
const char* const kClips[] = {"Tap",    "CoinPickup", "ChestOpen", "LevelUp", "Swipe", "Fireball",
                              "Freeze", "Shock",      "Hit",       "Death",   "Click", "MenuOpen"};

// The file's bytes, empty when it cannot be read.
std::vector<uint8_t> ReadSoundFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PlaceholderSounds, TheSameNameGivesTheSameBytesAndOtherNamesOtherSounds)
{
    // Whole files are the set's elements, so two names that give identical bytes collapse into one
    // and the count after the loop falls short of the 12 names.
    std::set<std::vector<uint8_t>> files;
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ClipWavFile(name);
        // The second call makes the clip anew, so state carried over from one call to the next
        // would show here.
        EXPECT_EQ(wav, ClipWavFile(name));
        files.insert(wav);
        const Voice voice = VoiceOfName(name);
        // The range is 220 to 880 Hz; the 0.1 Hz on either side allows for float rounding at the
        // two end notes.
        EXPECT_GE(voice.frequency, 219.9f);
        EXPECT_LE(voice.frequency, 880.1f);

        // The samples: half of full scale at most, silent at both ends.
        const std::vector<int16_t> samples = SynthesiseClip(name);
        // An ASSERT, since the checks below describe a clip of the right length and front() and
        // back() need samples to read.
        ASSERT_EQ(int(samples.size()), voice.frames);
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, 16384);
        // With the limit above, the peak must lie in 16001..16384, so a clip that is silent or
        // left far under the allowed level fails too.
        EXPECT_GT(peak, 16000);
        EXPECT_EQ(samples.front(), 0);
        // The last sample may be off zero by 64 of 32768, about 0.2% of full scale, while the
        // first must be exactly 0.
        EXPECT_LE(std::abs(int(samples.back())), 64);
    }
    EXPECT_EQ(files.size(), std::size(kClips));
}

// An effect's kind follows its name's words, and its envelope the event: a hit or a tick peaks within its first
// milliseconds and has faded by its end, a whoosh or the waves swell to their middle, a fanfare rings longest.
TEST(PlaceholderSounds, AnEffectsEnvelopeFitsItsEvent)
{
    struct Case {
        const char* name;
        EffectKind kind;
        double peakFrom, peakTo;  // where the loudest 10 ms lie, in fractions of the clip
        double minSeconds, maxSeconds;
    };
    // Several names hold words of two kinds and so pin which one wins: "PlayerWasHit" is a Fail
    // and "FireballHit" a Zap though both contain "Hit", "IceCrack1" is Ice despite "Crack", and
    // "ChestLoot" is a Chest despite "Loot". Reordering the word tests in EffectKindOfName can
    // break these rows.
    const Case kCases[] = {
        {"TileHit1", EffectKind::Hit, 0.0, 0.15, 0.2, 0.35},
        {"BigCrateSmash", EffectKind::Hit, 0.0, 0.15, 0.2, 0.35},
        {"GoodTap", EffectKind::Click, 0.0, 0.3, 0.05, 0.08},
        {"SecondCoinDrop", EffectKind::Coin, 0.0, 0.4, 0.35, 0.55},
        {"ChestLoot", EffectKind::Chest, 0.0, 0.7, 0.5, 0.8},
        {"SwishIn", EffectKind::Whoosh, 0.25, 0.75, 0.35, 0.55},
        {"QuestComplete", EffectKind::Fanfare, 0.0, 0.5, 0.9, 1.3},
        {"PlayerWasHit", EffectKind::Fail, 0.0, 0.7, 0.5, 0.8},
        {"IceCrack1", EffectKind::Ice, 0.0, 0.5, 0.5, 0.8},
        {"FireballHit", EffectKind::Zap, 0.0, 0.3, 0.35, 0.55},
        {"Footstep", EffectKind::Step, 0.0, 0.2, 0.2, 0.35},
        {"InitialWaves", EffectKind::Waves, 0.1, 0.9, 2.5, 3.0},
        {"Register", EffectKind::Coin, 0.0, 0.4, 0.35, 0.55},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EffectKindOfName(c.name), c.kind);
        const std::vector<int16_t> samples = SynthesiseClip(c.name);
        const double seconds = double(samples.size()) / kSampleRate;
        // Lengths are whole frames of about 0.045 ms, so 1 ms of slack covers rounding at a
        // range's ends.
        EXPECT_GE(seconds, c.minSeconds - 1e-3);
        EXPECT_LE(seconds, c.maxSeconds + 1e-3);
        // The RMS of 10 ms windows: where the loudest lies, and the last one against it.
        const size_t window = kSampleRate / 100;
        std::vector<double> levels;
        // The windows are 220 frames long (22050 / 100, rounded down) and do not overlap; a tail
        // shorter than one is left out. A clip of 1102 frames gives 5 windows and leaves 2 frames
        // unmeasured.
        for (size_t at = 0; at + window <= samples.size(); at += window) {
            // The sum is a double because squares of samples near 16384 are about 2.7e8 each, and
            // 220 of them pass the range of a 32-bit int.
            double sum = 0;
            for (size_t i = at; i < at + window; ++i)
                sum += double(samples[i]) * samples[i];
            levels.push_back(std::sqrt(sum / double(window)));
        }
        // Stops before max_element's result and back() are used on an empty or nearly empty list.
        ASSERT_GE(levels.size(), 4u);
        const size_t loudest = size_t(std::max_element(levels.begin(), levels.end()) - levels.begin());
        // The place is the window's start, not its middle: window 5 of an 11025-frame clip gives
        // 1100 / 11025, about 0.10.
        const double where = double(loudest * window) / double(samples.size());
        // A window can start up to 10 ms before the peak it holds, so the lower limit alone gets
        // 0.02 of slack.
        EXPECT_GE(where, c.peakFrom - 0.02);
        EXPECT_LE(where, c.peakTo);
        // The last full window must be below 35% of the loudest, which a clip cut off while still
        // sounding would fail.
        EXPECT_LT(levels.back(), 0.35 * levels[loudest]);
    }
}

// A decoded Ogg Vorbis file: its channels, rate and samples (the first channel), or channels 0.
struct DecodedTrack {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;
};

// Decodes from memory through libvorbisfile. Only the read callback is set, so the library treats
// the source as a stream it cannot seek in and reads it once from front to back; with no close
// callback the bytes stay the caller's. They must outlive the call, as the reader only points at
// them.
DecodedTrack DecodeOgg(const std::vector<uint8_t>& bytes)
{
    struct Reader {
        const std::vector<uint8_t>* bytes;
        size_t at;
    } reader{&bytes, 0};
    ov_callbacks callbacks{};
    // Follows fread's contract: it copies what is left, up to size * count bytes, and returns the
    // number of whole items, so 0 tells the library that the data has ended.
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* r = static_cast<Reader*>(source);
        const size_t n = std::min(size * count, r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return size == 0 ? 0 : n / size;
    };
    DecodedTrack track;
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return track;
    // -1 asks for the stream section being decoded at the moment.
    const vorbis_info* info = ov_info(&file, -1);
    track.channels = info->channels;
    track.rate = info->rate;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        // 0 is the end and a negative value an error. Both end the loop, so a damaged file comes
        // out with too few samples, which the callers' length checks catch.
        if (got <= 0)
            break;
        // The decoder owns the buffers behind pcm and reuses them at the next read, so the samples
        // are copied out here.
        track.samples.insert(track.samples.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&file);
    return track;
}

// Each track of the game's music list: 30 to 90 s, as long decoded as the tempo and bars say, never quiet for a
// quarter of a second, and without a click where it loops: the step from its last sample to its first within the
// largest step inside the piece, in the samples made and in the file's decoded ones. The tracks differ (the same
// description's same bytes: the program's test).
TEST(PlaceholderSounds, EachTrackIsASeamlessLoopOfItsLength)
{
    std::string text;
    {
        // A list that cannot be opened leaves the text empty, and the checks on parsing and on the
        // names below then fail.
        std::ifstream in(VEXIL_PLACEHOLDER_MUSIC_LIST, std::ios::binary);
        text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<Track> tracks;
    std::string error;
    ASSERT_TRUE(ReadTrackList(text, tracks, error)) << error;
    std::set<std::string> names;
    for (const Track& t : tracks)
        names.insert(t.name);
    // The set is exact: a track added to, dropped from or renamed in the music list needs the same
    // change here.
    EXPECT_EQ(names, (std::set<std::string>{"OverworldMusic1", "QarrRun", "FleaHackedLoop", "SewerRun", "WinLoop"}));
    std::set<std::vector<uint8_t>> files;
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.name);
        const std::vector<uint8_t> ogg = TrackOggFile(track);
        ASSERT_FALSE(ogg.empty());
        files.insert(ogg);
        const int frames = TrackFrames(track);
        EXPECT_GE(frames, 30 * kSampleRate);
        EXPECT_LE(frames, 90 * kSampleRate);
        const DecodedTrack decoded = DecodeOgg(ogg);
        EXPECT_EQ(decoded.channels, 1);
        EXPECT_EQ(decoded.rate, kSampleRate);
        // Vorbis codes in blocks, so the decoded count matches only if the stream's end is trimmed
        // to the track's length. Extra samples would be heard as a gap at every loop.
        ASSERT_EQ(int(decoded.samples.size()), frames);
        const std::vector<float> made = SynthesiseTrack(track);
        ASSERT_EQ(int(made.size()), frames);
        for (const std::vector<float>* samples : {&made, &decoded.samples}) {
            const std::vector<float>& s = *samples;
            float largest = 0;
            for (size_t i = 1; i < s.size(); ++i)
                largest = std::max(largest, std::abs(s[i] - s[i - 1]));
            // A silent or constant piece has no steps at all and would pass the seam check below
            // with 0 <= 0; this floor rules that out.
            EXPECT_GT(largest, 0.01f);
            EXPECT_LE(std::abs(s.front() - s.back()), largest);
            const size_t window = kSampleRate / 4;
            double quietest = 1;
            // Windows of 5512 frames, a quarter of a second each, laid end to end; a shorter
            // remainder is not measured.
            for (size_t at = 0; at + window <= s.size(); at += window) {
                double sum = 0;
                for (size_t i = at; i < at + window; ++i)
                    sum += double(s[i]) * s[i];
                quietest = std::min(quietest, std::sqrt(sum / double(window)));
            }
            EXPECT_GT(quietest, 0.01);
        }
        // The seam in the made samples is as smooth as the music around it: within its neighbourhood's steps.
        float nearby = 0;
        // Covers the 2204 steps after the start and as many before the end, about 0.1 s on each
        // side. For i = 1 these are the first two samples and the last two. A loud drum stroke
        // elsewhere raises the whole piece's largest step but not this one, so the limit is
        // tighter than the one above.
        for (int i = 1; i < kSampleRate / 10; ++i)
            nearby = std::max({nearby, std::abs(made[size_t(i)] - made[size_t(i - 1)]),
                               std::abs(made[made.size() - size_t(i)] - made[made.size() - size_t(i) - 1])});
        EXPECT_LE(std::abs(made.front() - made.back()), nearby);
    }
    EXPECT_EQ(files.size(), tracks.size());
}

// The audio engine kit opens each file as the data builder does: a WAV of one channel at the rate, as long as
// the name's voice.
TEST(PlaceholderSounds, EveryFileIsAWavTheAudioEngineOpens)
{
    using namespace AudioKit;
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
    // The output type is chosen before init, which starts the engine with it. One channel is
    // enough, as the test opens sounds but plays none.
    system->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND);
    ASSERT_EQ(system->init(1, 0, nullptr), AUDIOKIT_OK);
    for (const char* name : {"Tap", "LevelUp", "Death"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ClipWavFile(name);
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        // The sound is opened from a block of memory that has no terminator or file size of its
        // own, so its length travels in this structure.
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        // With the OPENMEMORY flag the first argument is the data itself, not a path. The block
        // lives until the end of the iteration, past the sound's release.
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()),
                                      AUDIOKIT_OPENMEMORY | AUDIOKIT_CREATESAMPLE | AUDIOKIT_SOFTWARE, &info, &sound),
                  AUDIOKIT_OK);
        SOUND_TYPE type = AUDIOKIT_SOUND_TYPE_UNKNOWN;
        SOUND_FORMAT format{};
        // The zeros match none of the expected values, so a query that fills nothing in cannot
        // pass by chance.
        int channels = 0, bits = 0;
        float frequency = 0;
        unsigned frames = 0;
        EXPECT_EQ(sound->getFormat(&type, &format, &channels, &bits), AUDIOKIT_OK);
        EXPECT_EQ(sound->getDefaults(&frequency, nullptr, nullptr, nullptr), AUDIOKIT_OK);
        EXPECT_EQ(sound->getLength(&frames, AUDIOKIT_TIMEUNIT_PCM), AUDIOKIT_OK);
        EXPECT_EQ(type, AUDIOKIT_SOUND_TYPE_WAV);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(int(frequency), kSampleRate);
        EXPECT_EQ(int(frames), VoiceOfName(name).frames);
        // Each sound is released before the system that made it.
        sound->release();
    }
    system->release();
}

TEST(PlaceholderSounds, WrongListsAreRefusedWithAReason)
{
    struct Case {
        const char* list;
        const char* error;
    };
    const Case kCases[] = {
        {"", "the list names no clip"},
        {"# none\n\n  \n", "the list names no clip"},
        {"Tap\nHit\nTap\n", "line 3: the name 'Tap' is listed twice"},
        {"Tap\n../Hit\n", "line 2: the name '../Hit' holds a character no file name may"},
        {"a\\b\n", "line 1: the name 'a\\b' holds a character no file name may"},
        {"Bell\x07\n", "line 1: the name 'Bell\x07' holds a character no file name may"},
        {"..\n", "line 1: '..' is no file name"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.list);
        std::vector<std::string> names;
        std::string error;
        EXPECT_FALSE(ReadClipList(c.list, names, error));
        // The whole message is compared, so rewording an error in ReadClipList means changing this
        // table as well.
        EXPECT_EQ(error, c.error);
    }
    std::vector<std::string> names;
    std::string error;
    // The accepted list mixes both line endings, pads one name, keeps a space inside another and
    // ends without a newline.
    ASSERT_TRUE(ReadClipList("# clips\r\n  Tap  \r\nCoin Pickup\n\nHit", names, error)) << error;
    EXPECT_EQ(names, (std::vector<std::string>{"Tap", "Coin Pickup", "Hit"}));
}

TEST(PlaceholderSounds, WrongMusicListsAreRefusedWithAReason)
{
    struct Case {
        const char* list;
        const char* error;
    };
    const Case kCases[] = {
        {"# none\n", "the list describes no track"},
        {"Song 1 C major 120\n", "line 1: expects '<name> <seed> <key> <mode> <tempo> <bars> <drums>'"},
        {"Song 1 C major 120 24 0.5 extra\n", "line 1: expects '<name> <seed> <key> <mode> <tempo> <bars> <drums>'"},
        {"Song x C major 120 24 0.5\n", "line 1: expects '<name> <seed> <key> <mode> <tempo> <bars> <drums>'"},
        {"Song -1 C major 120 24 0.5\n", "line 1: the seed is not a number from 0 to 4294967295"},
        {"Song 1 H major 120 24 0.5\n", "line 1: the key 'H' is no note name"},
        {"Song 1 C lydian 120 24 0.5\n", "line 1: the mode 'lydian' is not major, minor or dorian"},
        {"Song 1 C major 300 24 0.5\n",
         "line 1: the tempo (60 to 200), the bars (1 or more) or the drums (0 to 1) are out of range"},
        {"Song 1 C major 120 24 1.5\n",
         "line 1: the tempo (60 to 200), the bars (1 or more) or the drums (0 to 1) are out of range"},
        {"Song 1 C major 120 4 0.5\n", "line 1: the piece lasts 8 s, not 30 to 90"},
        {"Song 1 C major 60 24 0.5\n", "line 1: the piece lasts 96 s, not 30 to 90"},
        {"a/b 1 C major 120 24 0.5\n", "line 1: the name 'a/b' is no file name"},
        {"Song 1 C major 120 24 0.5\n\nSong 2 D minor 100 20 0\n", "line 3: the track 'Song' is listed twice"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.list);
        std::vector<Track> tracks;
        std::string error;
        EXPECT_FALSE(ReadTrackList(c.list, tracks, error));
        EXPECT_EQ(error, c.error);
    }
    std::vector<Track> tracks;
    std::string error;
    ASSERT_TRUE(ReadTrackList("# music\r\nSong 7 Eb dorian 96 20 0.25\r\n", tracks, error)) << error;
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].name, "Song");
    EXPECT_EQ(tracks[0].seed, 7u);
    EXPECT_EQ(tracks[0].key, 6);  // six semitones above A
    EXPECT_EQ(tracks[0].mode, 2);
    EXPECT_EQ(tracks[0].tempo, 96);
    EXPECT_EQ(tracks[0].bars, 20);
    EXPECT_FLOAT_EQ(tracks[0].drums, 0.25f);
    // 20 bars are 80 beats, and 80 * 60 / 96 is exactly 50 s, or 1102500 frames.
    EXPECT_EQ(TrackFrames(tracks[0]), 50 * kSampleRate);
}

TEST(PlaceholderSounds, TheProgramWritesAFilePerClip)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexil-placeholder-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "out");
    {
        // The inner scope closes the stream, so the list is on disk before the child process reads
        // it.
        std::ofstream list(folder / "clips.txt", std::ios::binary);
        list << "Tap\nCoin Pickup\n";
    }
    const ChildProcessResult run =
        RunChildProcess({VEXIL_PLACEHOLDER_SOUNDS_PROGRAM, (folder / "clips.txt").string(), (folder / "out").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"Tap", "Coin Pickup"}) {
        std::ifstream in(folder / "out" / (std::string(name) + ".wav"), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The reference is made in this process, so the bytes may not depend on anything
        // particular to one run of the program.
        EXPECT_EQ(bytes, ClipWavFile(name)) << name;
    }
    // With the music list a track is left to its own command, which writes its Ogg file and removes a stale WAV
    // twin; a build's second run writes the same bytes.
    {
        // Opening the file again empties it first. "Song" is now in both lists, which is the case
        // where the effects command must skip a name.
        std::ofstream list(folder / "clips.txt", std::ios::binary);
        list << "Tap\nSong\n";
        std::ofstream music(folder / "music.txt", std::ios::binary);
        music << "Song 5 F minor 150 20 0.8\n";
    }
    std::vector<uint8_t> first;
    for (const char* out : {"first", "second"}) {
        std::filesystem::create_directories(folder / out);
        // The temporary stream is destroyed at the end of the statement, so the stale file is
        // complete before either command starts.
        std::ofstream(folder / out / "Song.wav") << "stale";
        const ChildProcessResult effects =
            RunChildProcess({VEXIL_PLACEHOLDER_SOUNDS_PROGRAM, (folder / "clips.txt").string(), (folder / out).string(),
                             (folder / "music.txt").string()});
        EXPECT_EQ(effects.status, 0) << effects.output;
        const ChildProcessResult song =
            RunChildProcess({VEXIL_PLACEHOLDER_SOUNDS_PROGRAM, "--track", (folder / "music.txt").string(), "Song",
                             (folder / out / "Song.ogg").string()});
        EXPECT_EQ(song.status, 0) << song.output;
        EXPECT_EQ(ReadSoundFile(folder / out / "Tap.wav"), ClipWavFile("Tap"));
        // The effects command skips "Song" and leaves the old WAV alone; it is the track command
        // that removes it, once the Ogg file is written.
        EXPECT_FALSE(std::filesystem::exists(folder / out / "Song.wav"));
        const std::vector<uint8_t> ogg = ReadSoundFile(folder / out / "Song.ogg");
        // These are the fields of the list's line: F is 8 semitones above A and minor is mode 1.
        // 80 beats at 150 last 32 s, or 705600 frames.
        EXPECT_EQ(DecodeOgg(ogg).samples.size(), size_t(TrackFrames({"Song", 5, 8, 1, 150, 20, 0.8f})));
        // The first pass keeps its file and the second, in another folder, is compared with it.
        if (first.empty())
            first = ogg;
        else
            EXPECT_EQ(ogg, first);
    }
    struct Refusal {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Refusal kRefusals[] = {
        {{(folder / "clips.txt").string()}, 2, "usage: PlaceholderSounds"},
        {{(folder / "missing.txt").string(), folder.string()}, 1, "cannot read the clip list"},
        {{(folder / "clips.txt").string(), (folder / "no" / "such").string()}, 1, "cannot write"},
        {{"--track", (folder / "music.txt").string(), "Other", (folder / "Other.ogg").string()},
         1,
         "describes no track 'Other'"},
        {{"--track", (folder / "clips.txt").string(), "Song", (folder / "Song.ogg").string()}, 1, "line 1: expects"},
        {{"--track", (folder / "music.txt").string(), "Song"}, 2, "usage: PlaceholderSounds"},
        {{(folder / "clips.txt").string(), folder.string(), (folder / "missing.txt").string()},
         1,
         "cannot read the music list"},
    };
    for (const Refusal& r : kRefusals) {
        std::vector<std::string> command = {VEXIL_PLACEHOLDER_SOUNDS_PROGRAM};
        command.insert(command.end(), r.arguments.begin(), r.arguments.end());
        const ChildProcessResult refused = RunChildProcess(command);
        EXPECT_EQ(refused.status, r.status) << refused.output;
        // Only a part of the message is looked for, as the full text can hold the temporary
        // folder's path.
        EXPECT_NE(refused.output.find(r.says), std::string::npos) << refused.output;
    }
    std::error_code ignored;
    // The error_code form does not throw, so a failed clean-up does not fail the test. The checks
    // above are all EXPECTs, which lets a failing run reach this line too.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
