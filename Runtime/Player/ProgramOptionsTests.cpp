// The command line both programs share: what is read, what is refused and why, and the relative bundle taken
// against the working directory once.
#include "Runtime/Player/ProgramOptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool Parse(std::vector<const char*> arguments, ProgramOptions& options, std::string& error)
{
    arguments.insert(arguments.begin(), "Vexil");
    return ParseProgramOptions(int(arguments.size()), arguments.data(), options, error);
}

TEST(ProgramOptions, ReadsEveryOptionAndLetsTheEngineSwitchesThrough)
{
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(Parse(
        {"--bundle",    "/data/game", "--headless", "-BatchMode",         "--frames",  "0",        "--virtual-clock",
         "-automated",  "--frames",   "12",         "--screenshot",       "out.png",   "--screen", "256x128",
         "--audio-out", "mix.wav",    "--input",    "/scripts/taps.json", "--workers", "7"},
        options, error))
        << error;
    EXPECT_EQ(options.bundle, "/data/game");
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.virtualClock);
    EXPECT_EQ(options.frames, 12);  // the last one given
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_EQ(options.audioOut, "mix.wav");
    EXPECT_EQ(options.input, "/scripts/taps.json");
    EXPECT_EQ(options.screenWidth, 256);
    EXPECT_EQ(options.screenHeight, 128);
    EXPECT_EQ(options.workers, 7);

    ProgramOptions defaults;
    ASSERT_TRUE(Parse({}, defaults, error));
    EXPECT_EQ(defaults.bundle, "");
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.virtualClock);
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_EQ(defaults.screenWidth, 0);
    EXPECT_EQ(defaults.screenHeight, 0);
    EXPECT_EQ(defaults.workers, -1);
    ASSERT_TRUE(Parse({"--workers", "0"}, defaults, error));
    EXPECT_EQ(defaults.workers, 0);
    ASSERT_TRUE(Parse({"--workers", "128"}, defaults, error));
    EXPECT_EQ(defaults.workers, 128);
    ASSERT_TRUE(Parse({"--frames", "0"}, defaults, error));
    EXPECT_EQ(defaults.frames, 0);
}

TEST(ProgramOptions, RefusesWhatItCannotReadAndSaysWhy)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* error;  // "" for --help
    };
    const Case kCases[] = {
        {{"--help"}, ""},
        {{"--headless", "-h"}, ""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-frames", "3"}, "unknown option \"-frames\""},
        {{"stray"}, "unknown option \"stray\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--bundle"}, "--bundle needs a value"},
        {{"--screenshot", "--frames", "3"}, "--screenshot needs a value"},
        {{"--headless", "--audio-out"}, "--audio-out needs a value"},
        {{"--input"}, "--input needs a value"},
        {{"--input", ""}, "--input needs a value"},
        {{"--bundle", ""}, "--bundle needs a value"},
        {{"--frames", "-3"}, "--frames needs a count of 0 or more, not \"-3\""},
        {{"--frames", "many"}, "--frames needs a count of 0 or more, not \"many\""},
        {{"--frames", "5x"}, "--frames needs a count of 0 or more, not \"5x\""},
        {{"--frames", "+5"}, "--frames needs a count of 0 or more, not \"+5\""},
        {{"--frames", ""}, "--frames needs a count of 0 or more, not \"\""},
        {{"--frames", "99999999999999999999999"},
         "--frames needs a count of 0 or more, not \"99999999999999999999999\""},
        {{"--screen"}, "--screen needs a value"},
        {{"--screen", "256"}, "--screen needs <width>x<height>, each 1 to 8192, not \"256\""},
        {{"--screen", "0x64"}, "--screen needs <width>x<height>, each 1 to 8192, not \"0x64\""},
        {{"--screen", "64x8193"}, "--screen needs <width>x<height>, each 1 to 8192, not \"64x8193\""},
        {{"--screen", "64x-1"}, "--screen needs <width>x<height>, each 1 to 8192, not \"64x-1\""},
        {{"--screen", "x64"}, "--screen needs <width>x<height>, each 1 to 8192, not \"x64\""},
        {{"--screen", "64x64x2"}, "--screen needs <width>x<height>, each 1 to 8192, not \"64x64x2\""},
        {{"--workers", "129"}, "--workers needs a count of 0 to 128, not \"129\""},
        {{"--workers", "-1"}, "--workers needs a count of 0 to 128, not \"-1\""},
        {{"--workers"}, "--workers needs a value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames 1 or more: the screenshot is of the last frame"},
        {{"--frames", "0", "--screenshot", "a.png"},
         "--screenshot needs --frames 1 or more: the screenshot is of the last frame"},
    };
    for (const Case& c : kCases) {
        std::string trace;
        for (const char* argument : c.arguments)
            trace += std::string(argument) + " ";
        SCOPED_TRACE(trace);
        ProgramOptions options;
        std::string error = "stale";
        EXPECT_FALSE(Parse(c.arguments, options, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ProgramOptions, ARelativeBundleIsTakenAgainstTheWorkingDirectory)
{
    char working[PATH_MAX];
    ASSERT_NE(getcwd(working, sizeof(working)), nullptr);
    const std::string here = working;
    const std::string prefix = here == "/" ? "/" : here + "/";
    struct Case {
        const char* given;
        std::string expected;
    };
    const Case kCases[] = {
        {"Vexil.app", prefix + "Vexil.app"},
        {"some/where/", prefix + "some/where/"},
        {".", here},
        {"/absolute/bundle", "/absolute/bundle"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.given);
        ProgramOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"--bundle", c.given}, options, error)) << error;
        EXPECT_EQ(options.bundle, c.expected);
    }
}

}  // namespace
