// The stand-in sounds: the same name gives the same bytes, other names other sounds, every file is a WAV the
// audio engine kit opens with the length its name gives, and lists and command lines that are wrong are refused.
#include "Tools/PlaceholderSounds/PlaceholderSounds.h"

#include "Platform/AudioKit/AudioKit.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace PlaceholderSounds;

namespace {

const char* const kClips[] = {"Tap",    "CoinPickup", "ChestOpen", "LevelUp", "Swipe", "Fireball",
                              "Freeze", "Shock",      "Hit",       "Death",   "Click", "MenuOpen"};

// The fundamental of a stretch of samples, from its rising zero crossings.
double ZeroCrossingFrequency(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return double(crossings) * kSampleRate / double(to - from);
}

TEST(PlaceholderSounds, TheSameNameGivesTheSameBytesAndOtherNamesOtherSounds)
{
    std::set<std::vector<uint8_t>> files;
    std::set<std::vector<float>> voices;
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ClipWavFile(name);
        EXPECT_EQ(wav, ClipWavFile(name));
        files.insert(wav);
        const Voice voice = VoiceOfName(name);
        voices.insert({voice.frequency, voice.interval, float(voice.timbre), float(voice.frames)});
        EXPECT_GE(voice.frequency, 219.9f);
        EXPECT_LE(voice.frequency, 880.1f);
        EXPECT_GE(voice.frames, int(kSampleRate * 0.15) - 1);
        EXPECT_LE(voice.frames, int(kSampleRate * 0.6) + 1);

        // The samples: half of full scale at most, silent at both ends, and the first note at its pitch.
        const std::vector<int16_t> samples = SynthesiseClip(name);
        ASSERT_EQ(int(samples.size()), voice.frames);
        int peak = 0;
        for (int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, 16384);
        EXPECT_GT(peak, 4000);
        EXPECT_EQ(samples.front(), 0);
        EXPECT_LE(std::abs(int(samples.back())), 64);
        if (voice.timbre == 0) {
            const double measured = ZeroCrossingFrequency(samples, 0, samples.size() / 2);
            EXPECT_NEAR(measured, voice.frequency, voice.frequency * 0.1 + 10);
        }
    }
    EXPECT_EQ(files.size(), std::size(kClips));
    EXPECT_EQ(voices.size(), std::size(kClips));
}

// The audio engine kit opens each file as the data builder does: a WAV of one channel at the rate, as long as
// the name's voice.
TEST(PlaceholderSounds, EveryFileIsAWavTheAudioEngineOpens)
{
    using namespace AudioKit;
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), AUDIOKIT_OK);
    system->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND);
    ASSERT_EQ(system->init(1, 0, nullptr), AUDIOKIT_OK);
    for (const char* name : {"Tap", "LevelUp", "Death"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> wav = ClipWavFile(name);
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()),
                                      AUDIOKIT_OPENMEMORY | AUDIOKIT_CREATESAMPLE | AUDIOKIT_SOFTWARE, &info, &sound),
                  AUDIOKIT_OK);
        SOUND_TYPE type = AUDIOKIT_SOUND_TYPE_UNKNOWN;
        SOUND_FORMAT format{};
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
        EXPECT_EQ(error, c.error);
    }
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(ReadClipList("# clips\r\n  Tap  \r\nCoin Pickup\n\nHit", names, error)) << error;
    EXPECT_EQ(names, (std::vector<std::string>{"Tap", "Coin Pickup", "Hit"}));
}

TEST(PlaceholderSounds, TheProgramWritesAFilePerClip)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexil-placeholder-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "out");
    {
        std::ofstream list(folder / "clips.txt", std::ios::binary);
        list << "Tap\nCoin Pickup\n";
    }
    const ChildProcessResult run =
        RunChildProcess({VEXIL_PLACEHOLDER_SOUNDS_PROGRAM, (folder / "clips.txt").string(), (folder / "out").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"Tap", "Coin Pickup"}) {
        std::ifstream in(folder / "out" / (std::string(name) + ".wav"), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, ClipWavFile(name)) << name;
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
    };
    for (const Refusal& r : kRefusals) {
        std::vector<std::string> command = {VEXIL_PLACEHOLDER_SOUNDS_PROGRAM};
        command.insert(command.end(), r.arguments.begin(), r.arguments.end());
        const ChildProcessResult refused = RunChildProcess(command);
        EXPECT_EQ(refused.status, r.status) << refused.output;
        EXPECT_NE(refused.output.find(r.says), std::string::npos) << refused.output;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
