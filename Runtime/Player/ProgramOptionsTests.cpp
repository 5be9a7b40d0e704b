// The command line both programs share: what is read, what is refused and why, and the relative bundle taken
// against the working directory once.
#include "Runtime/Player/ProgramOptions.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/Random.h"
#include "Platform/Transil/Threading.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/ScriptingAPI/LaunchProfiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Takes the list by value, so putting the program name in front leaves the caller's list, such as
// a row of a const table, unchanged. No null pointer follows the last argument, so the parser has
// to stop at the count it is given.
bool Parse(std::vector<const char*> arguments, ProgramOptions& options, std::string& error)
{
    arguments.insert(arguments.begin(), "Vexil");
    return ParseProgramOptions(int(arguments.size()), arguments.data(), options, error);
}

// Options are mixed with engine switches and one is repeated, so the parser has to keep its place
// across arguments it merely lets pass.
TEST(ProgramOptions, ReadsEveryOptionAndLetsTheEngineSwitchesThrough)
{
    ProgramOptions options;
    std::string error;
    // The bundle and the touch script are given as absolute paths, which keeps the expected values
    // independent of the folder the tests run in. "-BatchMode" checks that engine switches match
    // in any case.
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

    // With no arguments the struct's own initial values must survive: -1 for frames and workers
    // means not given, which has to stay distinct from a given 0.
    ProgramOptions defaults;
    ASSERT_TRUE(Parse({}, defaults, error));
    EXPECT_EQ(defaults.bundle, "");
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.virtualClock);
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_EQ(defaults.screenWidth, 0);
    EXPECT_EQ(defaults.screenHeight, 0);
    EXPECT_EQ(defaults.workers, -1);
    // Both ends of the accepted range, 0 and 128; the refusal table below holds their neighbours
    // -1 and 129. The same struct is parsed into again, and each check looks just at the field
    // that its own command line sets.
    ASSERT_TRUE(Parse({"--workers", "0"}, defaults, error));
    EXPECT_EQ(defaults.workers, 0);
    ASSERT_TRUE(Parse({"--workers", "128"}, defaults, error));
    EXPECT_EQ(defaults.workers, 128);
    ASSERT_TRUE(Parse({"--frames", "0"}, defaults, error));
    EXPECT_EQ(defaults.frames, 0);
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
TEST(ProgramOptions, RefusesWhatItCannotReadAndSaysWhy)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* error;  // "" for --help
    };
    // A value that starts with two dashes counts as missing: "--screenshot --frames 3" stops at
    // --screenshot. A single dash does not, so "--frames -3" reaches the number check and is
    // quoted back. An empty path is reported as a missing value, while an empty count is reported
    // as a bad count. For --screenshot-at the frame must be below --frames: with 9 frames, 8 is
    // the highest accepted, and asking for 9 needs 10.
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
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a number of 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed needs a number of 0 to 4294967295, not \"4294967296\""},
        {{"--seed", "seven"}, "--seed needs a number of 0 to 4294967295, not \"seven\""},
        {{"--level"}, "--level needs a value"},
        {{"--level", ""}, "--level needs a value"},
        {{"--now"}, "--now needs a value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames 1 or more: the screenshot is of the last frame"},
        {{"--frames", "0", "--screenshot", "a.png"},
         "--screenshot needs --frames 1 or more: the screenshot is of the last frame"},
        {{"--frames", "9", "--screenshot-at"}, "--screenshot-at needs a value"},
        {{"--frames", "9", "--screenshot-at", "a.png"},
         "--screenshot-at needs <frame>:<file.png>, the frame 1 or more, not \"a.png\""},
        {{"--frames", "9", "--screenshot-at", "4:"},
         "--screenshot-at needs <frame>:<file.png>, the frame 1 or more, not \"4:\""},
        {{"--frames", "9", "--screenshot-at", "0:a.png"},
         "--screenshot-at needs <frame>:<file.png>, the frame 1 or more, not \"0:a.png\""},
        {{"--frames", "9", "--screenshot-at", "-2:a.png"},
         "--screenshot-at needs <frame>:<file.png>, the frame 1 or more, not \"-2:a.png\""},
        {{"--screenshot-at", "4:a.png"},
         "--screenshot-at 4 needs --frames 5 or more: the last frame is --screenshot's"},
        {{"--frames", "9", "--screenshot-at", "9:a.png"},
         "--screenshot-at 9 needs --frames 10 or more: the last frame is --screenshot's"},
        {{"--frames", "9", "--screenshot-at", "4:a.png", "--screenshot-at", "4:b.png"},
         "--screenshot-at 4 is given twice"},
    };
    // The joined arguments become the trace, which names the failing row; without it a failure
    // would show just this shared line.
    for (const Case& c : kCases) {
        std::string trace;
        for (const char* argument : c.arguments)
            trace += std::string(argument) + " ";
        SCOPED_TRACE(trace);
        // Fresh options for each row, so that a frame count read in one row can not satisfy the
        // --screenshot check of a later one.
        ProgramOptions options;
        // Starts non-empty so that the two help rows prove something: the parser must clear the
        // text itself, since a refusal that left it alone would still read "stale".
        std::string error = "stale";
        EXPECT_FALSE(Parse(c.arguments, options, error));
        EXPECT_EQ(error, c.error);
    }
}

// Earlier frames' pictures, in any order on the command line, come out by frame; a file name may hold a colon.
TEST(ProgramOptions, ReadsTheEarlierFramesPicturesInTheOrderOfTheFrames)
{
    ProgramOptions options;
    std::string error;
    // The number ends at the first colon, so "1:/x/a:1.png" is frame 1 and the path "/x/a:1.png".
    // Frame 60 comes before --frames 120 here, so the limit can be checked only once the whole
    // line is read. 119 is the highest frame that 120 allows.
    ASSERT_TRUE(Parse({"--screenshot-at", "60:b.png", "--frames", "120", "--screenshot-at", "1:/x/a:1.png",
                       "--screenshot", "c.png", "--screenshot-at", "119:d.png"},
                      options, error))
        << error;
    // Stops the test on a wrong count, because the lines below index the list without a check.
    ASSERT_EQ(options.frameShots.size(), 3u);
    EXPECT_EQ(options.frameShots[0].frame, 1);
    EXPECT_EQ(options.frameShots[0].path, "/x/a:1.png");
    EXPECT_EQ(options.frameShots[1].frame, 60);
    EXPECT_EQ(options.frameShots[1].path, "b.png");
    EXPECT_EQ(options.frameShots[2].frame, 119);
    EXPECT_EQ(options.screenshot, "c.png");
}

TEST(ProgramOptions, ReadsTheSeedTheStartTimeAndTheFirstLevel)
{
    ProgramOptions options;
    std::string error;
    // The seed is the largest 32-bit value, which a signed 32-bit conversion would not hold. The
    // zone is ahead of UTC, so it is subtracted: 12:30:15.25 at +02:00 is 10:30:15.25 UTC.
    ASSERT_TRUE(Parse({"--seed", "4294967295", "--now", "2024-05-01T12:30:15.25+02:00", "--level", "DungeonRun"},
                      options, error))
        << error;
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_TRUE(options.hasNow);
    // 2024-05-01 is day 739,006 after 0001-01-01; 10:30:15.25 UTC.
    constexpr int64_t kTicksPerSecond = 10000000;
    // The LL suffix makes the sum 64-bit from the start: 739,006 days are about 63.9 billion
    // seconds, too many for an int. The quarter second adds 2,500,000 ticks.
    EXPECT_EQ(options.nowUtcTicks, (739006LL * 86400 + 10 * 3600 + 30 * 60 + 15) * kTicksPerSecond + 2500000);
    EXPECT_EQ(options.nowOffsetTicks, 2 * 3600 * kTicksPerSecond);
    EXPECT_EQ(options.level, "DungeonRun");
    ProgramOptions defaults;
    ASSERT_TRUE(Parse({}, defaults, error));
    EXPECT_FALSE(defaults.hasSeed);
    EXPECT_FALSE(defaults.hasNow);
    EXPECT_EQ(defaults.level, "");
}

// The --now forms: what each reads, and the dates and forms refused (no such day, out of DateTime's range).
TEST(ProgramOptions, ReadsTheIsoDateFormsAndRefusesOthers)
{
    // One day in ticks, 864,000,000,000.
    constexpr int64_t kDay = 86400LL * 10000000;
    struct Good {
        const char* text;
        int64_t utcTicks, offsetTicks;
    };
    // A missing time reads as midnight and a missing zone as UTC. A zone behind UTC moves the
    // instant forward: midnight at -01:30 is 01:30 UTC, hence the added 5400 seconds beside an
    // offset of -5400 seconds. The first and last rows are the ends of DateTime's range, and the
    // last needs all seven fraction digits, one tick being 100 ns.
    const Good kGood[] = {
        {"0001-01-01", 0, 0},
        {"1970-01-01T00:00:00Z", 719162 * kDay, 0},
        {"2000-02-29T00:00", 730178 * kDay, 0},
        {"1970-01-02T00:00:00-01:30", 719163 * kDay + 5400LL * 10000000, -5400LL * 10000000},
        {"9999-12-31T23:59:59.9999999Z", 3155378975999999999, 0},
    };
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.text);
        // Starts at -1 because several rows expect 0, which an output that was not written could
        // otherwise match.
        int64_t utc = -1, offset = -1;
        ASSERT_TRUE(ParseIsoDateTime(g.text, utc, offset));
        EXPECT_EQ(utc, g.utcTicks);
        EXPECT_EQ(offset, g.offsetTicks);
    }
    // "0001-01-01T00:00+01:00" is a proper date in its zone but falls one hour before tick 0 in
    // UTC, so the range has to be checked after the offset is applied. 2023 is no leap year,
    // unlike 2000 in the accepted forms.
    const char* const kBad[] = {"",
                                "2024",
                                "2024-13-01",
                                "2023-02-29",
                                "2024-04-31",
                                "2024-05-01T24:00",
                                "2024-05-01T12:00:60",
                                "2024-05-01T12:00Z junk",
                                "0001-01-01T00:00+01:00",
                                "2024-05-01T12:00+15:00",
                                "2024-05-01T12:00:00.",
                                "24-05-01"};
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        int64_t utc = 0, offset = 0;
        EXPECT_FALSE(ParseIsoDateTime(text, utc, offset));
        ProgramOptions options;
        std::string error;
        // The same text goes through the command line as well, to show that the option refuses
        // what the reader refuses and quotes it in the message.
        EXPECT_FALSE(Parse({"--now", text}, options, error));
        // For the empty text just the refusal is checked, not the wording.
        if (text[0] != '\0') {
            EXPECT_EQ(error, std::string("--now needs an ISO 8601 date and time such as 2024-05-01T12:00:00Z, not \"") +
                                 text + "\"");
        }
    }
}

// The player clock's reading in seconds, which the test moves by hand. It lives outside the test
// because the hook is a lambda without captures and could not read a local variable.
double s_ProgramOptionsTestClock = 0.0;

// --seed seeds the engine's generator and the script runtime's source; --now fixes the calendar time at the
// clock's start and the zone, and the calendar runs on with the player's clock (virtual or not). --workers sets
// the script runtime's pool, which learns of the virtual clock too.
TEST(ProgramOptions, TheRunOptionsSeedTheGeneratorsAndSetTheCalendarClock)
{
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--seed", "7", "--now", "2024-05-01T12:00:00+02:00", "--virtual-clock", "--workers", "3"},
                      options, error));
    // The clock is in place and at zero before the options are applied, since the calendar counts
    // from the clock's reading at that moment.
    SetPlayerClockHooks({.getTimeSinceStartup = [] { return s_ProgramOptionsTestClock; }});
    s_ProgramOptionsTestClock = 0.0;
    ApplyProgramRunOptions(options);
    EXPECT_EQ(Transil::ThreadPool::WorkerCount(), 3);
    EXPECT_TRUE(Transil::IsVirtualClockRun());
    // A second generator with the same seed predicts the first draw. Nothing may draw from the
    // global one between applying the options and this comparison, or the two would be out of
    // step.
    GlobalRandom expected;
    expected.Seed(7);
    EXPECT_EQ(GetGlobalRandom()->Next(), expected.Next());
    EXPECT_TRUE(Transil::IsScriptRandomSourceSeeded());
    const Transil::DateTimeClockHooks& clock = Transil::GetDateTimeClockHooks();
    // At clock 0 the calendar shows the start time exactly, 10:00 UTC for 12:00 at +02:00.
    EXPECT_EQ(clock.utcNowTicks(), options.nowUtcTicks);
    EXPECT_EQ(clock.localOffsetTicks(options.nowUtcTicks), 2LL * 3600 * 10000000);
    s_ProgramOptionsTestClock = 2.5;  // 150 frames of the virtual clock
    EXPECT_EQ(clock.utcNowTicks(), options.nowUtcTicks + 25000000);

    // Without --now the virtual clock still moves the calendar: from the system's time at start-up.
    ProgramOptions virtualOnly;
    ASSERT_TRUE(Parse({"--virtual-clock"}, virtualOnly, error));
    // Back to zero before the second call, so that the new start belongs to clock 0 and not to the
    // 2.5 seconds left from above.
    s_ProgramOptionsTestClock = 0.0;
    // Read before the options are applied, which makes it a lower bound for the start time; the
    // exact value depends on when the test runs.
    const int64_t before = Transil::SystemUtcNowTicks();
    ApplyProgramRunOptions(virtualOnly);
    const int64_t start = Transil::GetDateTimeClockHooks().utcNowTicks();
    EXPECT_GE(start, before);
    s_ProgramOptionsTestClock = 3600.0;
    // Equality holds because the calendar moves with the test's clock alone: 3600 seconds give
    // 36,000,000,000 ticks however little real time has passed.
    EXPECT_EQ(Transil::GetDateTimeClockHooks().utcNowTicks(), start + 3600LL * 10000000);

    // All of this state belongs to the process, so it is put back for the tests that follow. The
    // player hooks go too, since they still read this test's clock.
    Transil::SetDateTimeClockHooks({});
    Transil::UnseedScriptRandomSource();
    Transil::ThreadPool::SetWorkerCount(-1);
    Transil::SetVirtualClockRun(false);
    SeedGlobalRandom();
    ResetPlayerHooks();
}

// --profile takes only a name the scripts offer: before any is offered every name is refused, after the offer
// an unknown one is refused with the offered names listed in their order, and the picked one reaches the scripts.
TEST(ProgramOptions, TheProfileIsOneTheScriptsOffer)
{
    ProgramOptions options;
    std::string error;
    // Offers add up within the process, so this test has to run before anything else offers a
    // profile.
    ASSERT_TRUE(VexilEngine::GetOfferedLaunchProfiles().empty()) << "this test program's scripts offer none";
    EXPECT_FALSE(Parse({"--profile", "Stage_One"}, options, error));
    EXPECT_EQ(error, "--profile: this program offers no prepared profiles, so not \"Stage_One\"");

    // The two offers overlap in "Stage_Two", which is kept once and in its first place: four names
    // given, three listed.
    VexilEngine::OfferLaunchProfiles({"Stage_One", "Stage_Two"});
    VexilEngine::OfferLaunchProfiles({"Stage_Two", "Stage_Three"});
    // Differs from an offered name in case alone, so the match is exact, unlike that of the engine
    // switches.
    EXPECT_FALSE(Parse({"--profile", "stage_one"}, options, error));
    EXPECT_EQ(error,
              "--profile needs one of the 3 prepared profiles, not \"stage_one\":\n  Stage_One\n  Stage_Two\n"
              "  Stage_Three");
    // A refused name is not stored, although the same struct went through both refusals.
    EXPECT_EQ(options.profile, "");
    EXPECT_FALSE(Parse({"--profile"}, options, error));
    EXPECT_EQ(error, "--profile needs a value");
    EXPECT_FALSE(Parse({"--profile", ""}, options, error));
    EXPECT_EQ(error, "--profile needs a value");

    ASSERT_TRUE(Parse({"--profile", "Stage_Two"}, options, error)) << error;
    EXPECT_EQ(options.profile, "Stage_Two");
    // Parsing just records the name; the scripts see it once the options are applied.
    EXPECT_EQ(VexilEngine::GetLaunchProfile(), "");
    ApplyProgramRunOptions(options);
    EXPECT_EQ(VexilEngine::GetLaunchProfile(), "Stage_Two");
    // The picked profile is process-wide, so it is cleared for later tests.
    VexilEngine::SetLaunchProfile("");
}

TEST(ProgramOptions, ARelativeBundleIsTakenAgainstTheWorkingDirectory)
{
    char working[PATH_MAX];
    // Stops here on failure, as the buffer would then hold no usable path.
    ASSERT_NE(getcwd(working, sizeof(working)), nullptr);
    const std::string here = working;
    // The root already ends in a slash, and adding another would make the expected path
    // "//Vexil.app".
    const std::string prefix = here == "/" ? "/" : here + "/";
    struct Case {
        const char* given;
        std::string expected;
    };
    // The path is joined as given, so a trailing slash stays. "." is the exception and gives the
    // working directory itself, without "/." at the end.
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
