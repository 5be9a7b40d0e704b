// Journey 6: a profile that has everything (Content/Game/FinaleFlight-Profile.json, laid into the application
// root as the game's save by Content/Game/SaveFixture.cmake) flown from the title menu through the pre-flight, the
// wind and the credits to the end card by the bot, on one worker twice and on eight, each from a fresh root.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fresh application root under the folder holding the fixture's save.
std::string FinaleRoot(const std::string& folder, const std::string& name)
{
    const std::string root = folder + "/" + name + "-root";
    const ChildProcessResult laid = RunChildProcess(
        {VEXIL_CMAKE_COMMAND, "-DPROFILE=" + std::string(VEXIL_GAME_CONTENT_DIR) + "/FinaleFlight-Profile.json",
         "-DROOT=" + root, "-P", std::string(VEXIL_GAME_CONTENT_DIR) + "/SaveFixture.cmake"},
        {}, 60);
    EXPECT_EQ(laid.status, 0) << laid.output;
    return root;
}

PlayThroughRun RunFinale(const std::string& folder, const std::string& name, const char* workers)
{
    return RunPlayThrough({"--journey", "finale", "--root", FinaleRoot(folder, name), "--screen", "1120x700",
                           "--workers", workers, "--max-frames", "14000", "--hash-every", "60"},
                          folder, name);
}

int CountLines(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(start, 0) == 0;
    return count;
}

TEST(PlayThroughJourneys, Journey6FliesAProfileThatHasEverythingToTheEndCardAndReplaysToTheFrame)
{
    const std::string folder = PlayThroughTestFolder("Journey6");
    const PlayThroughRun first = RunFinale(folder, "first", "1");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_TRUE(std::regex_search(
        first.output, std::regex("PlayThrough: journey finale ended in scene Overworld after [0-9]+ frames")))
        << first.output;
    // The bot's steps in order, each tap named with its pixel, and the wind tapped a while.
    std::string steps;
    std::istringstream lines(first.record);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("step ", 0) == 0)
            steps += line.substr(line.find(' ', 5) + 1) + "|";
    EXPECT_EQ(steps,
              "waiting for the title menu's Continue|waiting for the helm|waiting for the dungeon select's next "
              "button|waiting for the flight confirmation's Go|waiting for the wind button|waiting for the end "
              "card|");
    EXPECT_GT(CountLines(first.record, "move "), 40);
    EXPECT_TRUE(std::regex_search(first.record,
                                  std::regex("move [0-9]+ tap on FinalePreflight\\(Clone\\)/Wind/WindButton/Tap at "
                                             "[0-9]+,[0-9]+\n")));
    // The take-off's save is the journey's one save; the credits, the rank and the end card were shown.
    EXPECT_EQ(CountLines(first.record, "save "), 1) << first.record;
    for (int balloon = 1; balloon <= 13; ++balloon)
        EXPECT_NE(first.output.find("Credit balloon popped, " + std::to_string(balloon) + " of 13"), std::string::npos)
            << balloon;
    EXPECT_NE(first.output.find("Credit balloon 11, Your Rank: ????\n"), std::string::npos);
    EXPECT_NE(first.output.find("End card: You recruited every monster"), std::string::npos);

    const PlayThroughRun second = RunFinale(folder, "second", "1");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs on one worker differ (records in " << folder << ")";
    const PlayThroughRun eight = RunFinale(folder, "eight", "8");
    ASSERT_EQ(eight.status, 0) << eight.output;
    EXPECT_EQ(eight.record, first.record) << "one and eight workers differ (records in " << folder << ")";
}

}  // namespace
