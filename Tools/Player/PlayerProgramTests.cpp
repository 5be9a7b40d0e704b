// The headless player as a child process: the shell's options with the same meanings, refused command lines
// with the usage and status 2, and start-up failures with status 1 and the reason.
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the player built at VEXIL_PLAYER_PATH as a child with these arguments and waits for its
// result. The checks look in the one output both for engine log lines and for the reasons main
// prints on standard error, so that output has to hold both streams.
ChildProcessResult RunPlayer(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {VEXIL_PLAYER_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunChildProcess(command);
}

TEST(VexilPlayerProgram, BadCommandLinesPrintTheUsageAndExitTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;  // "" for --help
    };
    // A value is missing when the next word is an option: "--bundle --frames 2" is refused for
    // --bundle, while "--frames -1" takes -1 as the value and fails on its range. The screenshot
    // rows parse well and are refused by main itself, which gives one message for both options.
    // The profile row quotes the number of profiles, so it changes when a profile is added or
    // removed.
    const Case kCases[] = {
        {{"--frames", "-1"}, "VexilPlayer: --frames needs a count of 0 or more, not \"-1\""},
        {{"--frames"}, "VexilPlayer: --frames needs a value"},
        {{"--bundle", "--frames", "2"}, "VexilPlayer: --bundle needs a value"},
        {{"--frames", "2", "--bogus"}, "VexilPlayer: unknown option \"--bogus\""},
        {{"--frames", "2", "--screenshot", "shot.png"}, "VexilPlayer: --screenshot needs a graphics device"},
        {{"--frames", "3", "--screenshot-at", "1:shot.png"}, "VexilPlayer: --screenshot needs a graphics device"},
        {{"--seed", "x"}, "VexilPlayer: --seed needs a number of 0 to 4294967295, not \"x\""},
        {{"--now", "tomorrow"}, "VexilPlayer: --now needs an ISO 8601 date and time"},
        {{"--level", "--frames", "2"}, "VexilPlayer: --level needs a value"},
        {{"--profile", "debug_start"},
         "VexilPlayer: --profile needs one of the 22 prepared profiles, not \"debug_start\""},
        {{"-h"}, ""},
    };
    for (const Case& c : kCases) {
        // Names the row by its last argument, so each row needs at least one: with none, size() -
        // 1 would wrap around.
        SCOPED_TRACE(c.arguments[c.arguments.size() - 1]);
        const ChildProcessResult run = RunPlayer(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: VexilPlayer [--bundle <folder>]"), std::string::npos) << run.output;
        // The engine's first log line must be absent: main returns the usage status before it sets
        // up anything of the engine.
        EXPECT_EQ(run.output.find("Initialize engine version"), std::string::npos) << run.output;
    }
}

TEST(VexilPlayerProgram, TheShellsOptionsMeanTheSameHere)
{
    // 0 frames: started up (the first level loaded), no frame run, shut down cleanly.
    const ChildProcessResult none = RunPlayer({"--frames", "0", "--headless", "--virtual-clock", "-batchmode"});
    EXPECT_EQ(none.status, 0) << none.output;
    EXPECT_NE(none.output.find("Initialize engine version"), std::string::npos) << none.output;
    // main steps the virtual clock inside the frame loop, so a run of no loops must report time 0
    // and no fixed steps.
    EXPECT_NE(none.output.find("VexilPlayer: 0 frames, time 0.0000 s, 0 fixed steps"), std::string::npos)
        << none.output;

    // A relative bundle, from the folder above it.
    const std::filesystem::path bundle = std::filesystem::path(VEXIL_PLAYER_PATH).parent_path();
    // The working folder belongs to the whole test process. It is put back right after the child
    // ends and before the checks, so the later tests don't run from the bundle's parent.
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(bundle.parent_path());
    const ChildProcessResult relative = RunPlayer({"--bundle", bundle.filename().string(), "--frames", "2"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(relative.status, 0) << relative.output;
    EXPECT_NE(relative.output.find("VexilPlayer: 2 frames"), std::string::npos) << relative.output;
}

// The first level by name or index, with a seed and a start time; one the build lacks exits 1 naming the levels.
TEST(VexilPlayerProgram, TheLevelOptionStartsThereOrSaysWhyNot)
{
    for (const char* level : {"Level0", "1", "0"}) {
        SCOPED_TRACE(level);
        const ChildProcessResult run =
            RunPlayer({"--frames", "2", "--level", level, "--seed", "7", "--now", "2024-05-01T12:00:00+02:00"});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("VexilPlayer: 2 frames"), std::string::npos) << run.output;
    }
    // An unknown name, an index past the last level and a negative index. All three pass the
    // option parser, "-1" included, and fail only when the level is looked up, hence status 1 and
    // no usage status 2.
    for (const char* level : {"Level9", "5", "-1"}) {
        SCOPED_TRACE(level);
        const ChildProcessResult run = RunPlayer({"--frames", "2", "--level", level});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("The first level can not be loaded: no level \"") + level + "\""),
                  std::string::npos)
            << run.output;
        // The summary line is printed after the frame loop, so its absence shows that the run
        // stopped at start-up and did not fall back to another level.
        EXPECT_EQ(run.output.find("VexilPlayer: 2 frames"), std::string::npos) << run.output;
    }
}

TEST(VexilPlayerProgram, ADamagedMainDataSaysWhyAndExitsOne)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const std::filesystem::path bundle =
        std::filesystem::temp_directory_path() / ("vexil-player-" + std::to_string(getpid()));
    std::filesystem::create_directories(bundle / "Data");
    {
        std::ofstream file(bundle / "Data" / "mainData", std::ios::binary);
        // Eight bytes, fewer than the 20 of the header, so the reader stops at its length check
        // before it looks at any field.
        file << "not data";
    }
    const ChildProcessResult run = RunPlayer({"--bundle", bundle.string(), "--frames", "2"});
    std::error_code ignored;
    std::filesystem::remove_all(bundle, ignored);
    EXPECT_EQ(run.status, 1) << run.output;
    // The reader's reason comes first, then the start-up's own line.
    const size_t reason =
        run.output.find("The serialized file 'mainData' can not be read: it is shorter than the 20-byte header");
    const size_t line = run.output.find("PlayerInitEngineNoGraphics settings: Could..... not preload");
    // Both checks are needed for the order. A missing reason is npos, the largest size_t, and
    // fails the comparison below; a missing line would be npos too and let any reason pass as
    // earlier.
    EXPECT_NE(line, std::string::npos) << run.output;
    EXPECT_LT(reason, line) << run.output;
}

// The level --level asks for is the first level: its file missing or damaged, the start-up says so and exits 1 (the
// main data stays: it holds the project's managers).
TEST(VexilPlayerProgram, AMissingOrDamagedRequestedLevelIsAStartUpFailure)
{
    const std::filesystem::path bundle =
        std::filesystem::temp_directory_path() / ("vexil-player-level-" + std::to_string(getpid()));
    std::filesystem::create_directories(bundle);
    // Only the data is copied, and --bundle points the player at it. The files removed and
    // overwritten below are the copy's, so the other tests still find the built bundle whole.
    std::filesystem::copy(std::filesystem::path(VEXIL_PLAYER_PATH).parent_path() / "Data", bundle / "Data",
                          std::filesystem::copy_options::recursive);
    // Level 1 is read from "level0", the file number being one less than the level's index. The
    // damaged case below asks for the same level by its name.
    std::filesystem::remove(bundle / "Data" / "level0");
    const ChildProcessResult missing = RunPlayer({"--bundle", bundle.string(), "--frames", "2", "--level", "1"});
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("PlayerInitEngineNoGraphics: the first level's 'level0' is missing"),
              std::string::npos)
        << missing.output;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the child starts.
    std::ofstream(bundle / "Data" / "level0", std::ios::binary) << "not data";
    const ChildProcessResult damaged = RunPlayer({"--bundle", bundle.string(), "--frames", "2", "--level", "Level0"});
    EXPECT_EQ(damaged.status, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("PlayerInitEngineNoGraphics: the first level's 'level0' can not be read"),
              std::string::npos)
        << damaged.output;
    // Level 0 starts as ever: the other level's file is not its.
    const ChildProcessResult start = RunPlayer({"--bundle", bundle.string(), "--frames", "2"});
    EXPECT_EQ(start.status, 0) << start.output;
    std::error_code ignored;
    std::filesystem::remove_all(bundle, ignored);
}

TEST(VexilPlayerProgram, ATouchScriptPlaysOrIsRefusedBeforeStartUp)
{
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("vexil-touches-" + std::to_string(getpid()) + ".json");
    std::ofstream(script) << R"([{"frame": 0, "finger": 0, "phase": "began", "x": 10, "y": 20},
                                 {"frame": 2, "finger": 0, "phase": "ended", "x": 10, "y": 20}])";
    // Three loops are frames 0, 1 and 2, just enough to reach the touch's end in frame 2.
    const ChildProcessResult played = RunPlayer({"--frames", "3", "--input", script.string()});
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("VexilPlayer: 3 frames"), std::string::npos) << played.output;

    // Opening the stream again truncates the file, so this script replaces the first: a finger
    // that moves without having begun.
    std::ofstream(script) << R"([{"frame": 0, "finger": 0, "phase": "moved", "x": 10, "y": 20}])";
    const ChildProcessResult refused = RunPlayer({"--frames", "3", "--input", script.string()});
    std::filesystem::remove(script);
    // The command line is well formed and only the file is bad, so the status is 1, not the 2 of a
    // usage error.
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("is no touch script: touch 0: finger 0 is not down (it has not begun)"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(refused.output.find("Initialize engine version"), std::string::npos) << refused.output;
    const ChildProcessResult missing = RunPlayer({"--input", "/nonexistent/touches.json"});
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("VexilPlayer: --input: can not open \"/nonexistent/touches.json\""),
              std::string::npos)
        << missing.output;
}

TEST(VexilPlayerProgram, AudioOutWritesTheMixOfEveryFrameAsFloats)
{
    // mkdtemp writes the unique name over the X's in place, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/vexil-audio-outXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/mix.wav";
    const ChildProcessResult run = RunPlayer({"--frames", "30", "--audio-out", path});
    ASSERT_EQ(run.status, 0) << run.output;

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The header takes 58 bytes and the furthest field read below is the four bytes at 54, so this
    // check keeps those reads inside the buffer. It has to be an ASSERT, which ends the test.
    ASSERT_GE(bytes.size(), 58u);
    // memcpy reads a field at any offset, aligned or not, in the host's byte order; that matches
    // the file's little-endian fields on a little-endian host.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // The RIFF size leaves out its own four bytes and the four of the tag before it.
    EXPECT_EQ(u32(4) + 8, bytes.size());
    EXPECT_EQ(u16(20), 3);  // float samples
    const uint16_t channels = u16(22);
    const uint32_t rate = u32(24);
    EXPECT_EQ(channels, 2);
    // 1/60 s a frame, the fractions carried: 30 frames are half a second of the output's rate.
    EXPECT_EQ(u32(54), uint32_t(bytes.size() - 58));
    // The data size over 4 bytes a sample and the channel count gives sample frames: at a rate of
    // 48000, 192000 bytes / 8 = 24000, half the rate.
    EXPECT_EQ(u32(54) / (4u * channels), rate / 2);
    // The built-in data plays nothing.
    for (size_t at = 58; at + 4 <= bytes.size(); at += 4)
        ASSERT_EQ(u32(at), 0u) << "sample at byte " << at;

    // A file that can not be written fails the run with the reason.
    const ChildProcessResult refused =
        RunPlayer({"--frames", "1", "--audio-out", std::string(folder) + "/no/such.wav"});
    // main writes the file after the loops and the engine's shutdown, so this status comes from a
    // run that otherwise went through.
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("VexilPlayer: can not write"), std::string::npos) << refused.output;
    std::filesystem::remove_all(folder);
}

}  // namespace
