// The journeys: the play-through driver (PlayThrough) as a child process on the game's bundle, its records of
// frame and save hashes compared between runs, worker counts and the reference kept beside this file
// (Journey2.record; VEXIL_PLAYTHROUGH_REFERENCES=write rewrites it from the first run, to be read before it is
// committed). A run that logs a script exception or an error line fails, naming it.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

std::string PlayThroughTestFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("PlayThroughTests-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string PlayThroughReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

PlayThroughRun RunPlayThrough(const std::vector<std::string>& arguments, const std::string& folder,
                              const std::string& name)
{
    const std::string record = folder + "/" + name + ".record";
    std::vector<std::string> command = {VEXIL_PLAYTHROUGH_PATH, "--bundle", VEXIL_GAME_BUNDLE, "--record", record};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ChildProcessResult result = RunChildProcess(command, {}, 600);
    std::ofstream(folder + "/" + name + ".output") << result.output;
    return {result.status, result.output, PlayThroughReadFile(record)};
}

std::string PlayThroughFirstError(const std::string& output)
{
    static const std::regex kError(
        "[A-Za-z]*Exception[^\n]*|[A-Za-z]+ Error: [^\n]*|Invalid [^\n]*\\(null\\)[^\n]*|[^\n]*Font Asset[^\n]*|"
        "The referenced script on this Behaviour is missing!");
    std::smatch match;
    return std::regex_search(output, match, kError) ? match.str() : std::string();
}

namespace {

// Journey 2 as the game allows it today: the run scene's dungeon played by the bot, a profile past the lessons,
// 24 moves (line shifts and spell taps).
const std::vector<std::string> kJourney2 = {"--level",      "DungeonRun", "--skip-lessons", "--moves", "24",
                                            "--max-frames", "6000",       "--hash-every",   "30"};

TEST(PlayThroughJourneys, Journey2ReplaysToTheFrameAtOneAndEightWorkersAndMatchesItsReference)
{
    const std::string folder = PlayThroughTestFolder("Journey2");
    std::vector<std::string> oneWorker = kJourney2;
    oneWorker.insert(oneWorker.end(), {"--workers", "1"});
    std::vector<std::string> eightWorkers = kJourney2;
    eightWorkers.insert(eightWorkers.end(), {"--workers", "8"});
    const PlayThroughRun first = RunPlayThrough(oneWorker, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_NE(first.output.find("PlayThrough: journey run ended in scene DungeonRun"), std::string::npos);
    // Every move the bot played, and at least one frame hash every 30 frames.
    std::istringstream lines(first.record);
    int moves = 0;
    int frames = 0;
    for (std::string line; std::getline(lines, line);) {
        moves += line.rfind("move ", 0) == 0;
        frames += line.rfind("frame ", 0) == 0;
    }
    EXPECT_EQ(moves, 24);
    EXPECT_GT(frames, 10);

    const PlayThroughRun second = RunPlayThrough(oneWorker, folder, "second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs on one worker differ (records in " << folder << ")";
    const PlayThroughRun eight = RunPlayThrough(eightWorkers, folder, "eight");
    ASSERT_EQ(eight.status, 0) << eight.output;
    EXPECT_EQ(eight.record, first.record) << "one and eight workers differ (records in " << folder << ")";

    const std::string reference = std::string(VEXIL_PLAYTHROUGH_SOURCE_DIR) + "/Journey2.record";
    const char* write = std::getenv("VEXIL_PLAYTHROUGH_REFERENCES");
    if (write != nullptr && std::string(write) == "write" && std::getenv("CI") == nullptr)
        std::ofstream(reference, std::ios::binary) << first.record;
    EXPECT_EQ(first.record, PlayThroughReadFile(reference))
        << "journey 2's record is not Journey2.record: a change that alters what the game shows or saves says so "
           "and rewrites it (VEXIL_PLAYTHROUGH_REFERENCES=write), records in "
        << folder;
}

// Journey 3, a whole run: the bot plays 40 moves of the run scene's dungeon on seed 5 and then lets the party be
// held up, so the run ends; the journey ends on the end screen once its tally is shown. The end settles the run
// into the profile (the save), and a second run of the seed gives the same frames, moves and saves.
TEST(PlayThroughJourneys, Journey3PlaysAWholeRunToItsEndScreenAndReplaysToTheFrame)
{
    const std::string folder = PlayThroughTestFolder("Journey3");
    const std::vector<std::string> journey = {
        "--level",      "DungeonRun", "--skip-lessons", "--seed", "5", "--moves", "40", "--until-end-screen",
        "--max-frames", "20000",      "--hash-every",   "60"};
    const PlayThroughRun first = RunPlayThrough(journey, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_TRUE(std::regex_search(first.output,
                                  std::regex("PlayThrough: journey run ended in scene DungeonRun after [0-9]+ frames "
                                             "and 40 moves\n")))
        << first.output;
    std::istringstream lines(first.record);
    int moves = 0;
    int saves = 0;
    for (std::string line; std::getline(lines, line);) {
        moves += line.rfind("move ", 0) == 0;
        saves += line.rfind("save ", 0) == 0;
    }
    EXPECT_EQ(moves, 40);
    EXPECT_GE(saves, 1) << "the run's end saved nothing: " << first.record;

    const PlayThroughRun second = RunPlayThrough(journey, folder, "second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs of seed 5 differ (records in " << folder << ")";
}

// No journey hangs: the frame cap and the wall-clock cap each end the run with status 1 and its last state.
TEST(PlayThroughJourneys, TheFrameAndWallClockCapsFailTheRunWithItsLastState)
{
    const std::string folder = PlayThroughTestFolder("Caps");
    const PlayThroughRun frames = RunPlayThrough(
        {"--level", "DungeonRun", "--skip-lessons", "--moves", "1000", "--max-frames", "200"}, folder, "frames");
    EXPECT_EQ(frames.status, 1) << frames.output;
    EXPECT_TRUE(std::regex_search(
        frames.output, std::regex("PlayThrough: frame cap 200 reached: scene DungeonRun, step [a-z ]+[0-9]*, last "
                                  "move (row|column) [0-9]+ by -?[0-9]+ \\([0-9]+ tiles\\)\n")))
        << frames.output;
    // Moves without end: the wall clock ends it.
    const PlayThroughRun wall = RunPlayThrough({"--level", "DungeonRun", "--skip-lessons", "--moves", "100000000",
                                                "--max-frames", "100000000", "--wall-seconds", "2"},
                                               folder, "wall");
    EXPECT_EQ(wall.status, 1) << wall.output;
    EXPECT_TRUE(std::regex_search(wall.output, std::regex("PlayThrough: wall-clock cap 2 s reached at frame [0-9]+: "
                                                          "scene DungeonRun, step [a-z ]+[0-9]*, last move ")))
        << wall.output;
    // A game that takes no input (a fresh profile before its lessons: the board's input stays off) ends the run
    // at the third gesture that leaves the board as it was, rather than at a cap.
    const PlayThroughRun dead = RunPlayThrough({"--level", "DungeonRun", "--moves", "5"}, folder, "dead");
    EXPECT_EQ(dead.status, 1) << dead.output;
    EXPECT_TRUE(std::regex_search(
        dead.output, std::regex("PlayThrough: the board took none of the last 3 moves: scene DungeonRun, step "
                                "playing move 3, last move ")))
        << dead.output;
}

TEST(PlayThroughJourneys, RefusesACommandLineItCannotPlay)
{
    const std::string folder = PlayThroughTestFolder("Usage");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--journey", "sideways"},
                                                      {"--moves", "-3"},
                                                      {"--max-frames"},
                                                      {"--input", "/tmp/touches.json"}}) {
        const PlayThroughRun run = RunPlayThrough(arguments, folder, "usage");
        EXPECT_EQ(run.status, 2) << arguments[0] << ": " << run.output;
    }
}

}  // namespace
