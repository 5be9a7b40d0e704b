// The scene checker's comparison: what counts as a match at a tolerance, what the difference picture marks and
// what the message names; the command lines it refuses; the record of a logged scene; a picture's regions.
#include "Tools/SceneCheck/AudioSceneCheck.h"
#include "Tools/SceneCheck/LogSceneCheck.h"
#include "Tools/SceneCheck/RegionSceneCheck.h"
#include "Tools/SceneCheck/SceneCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

namespace {

// Builds a picture of a single colour, opaque unless a is given. The buffer ends up with width *
// height * 4 bytes, the layout that At indexes, so a 4 x 3 picture holds 48.
SceneImage Flat(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    SceneImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

// Points at the four bytes of one pixel: (2, 1) in a picture 4 wide starts at byte (1 * 4 + 2) * 4
// = 24. Nothing checks the bounds, and an x past the width lands in the next row. The pointer
// holds only until rgba is resized. The picture must not be const, so tests copy a const one
// before using this.
uint8_t* At(SceneImage& image, int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; }

// The actual picture starts as a copy of the reference, so each pixel changed below is the only
// source of the counts, the worst difference and the marks that are checked.
TEST(SceneCheck, DifferencesWithinTheToleranceMatchAndOthersAreMarkedAndDescribed)
{
    const SceneImage reference = Flat(4, 3, 200, 100, 40);
    SceneImage actual = reference;
    // Red is off by 1, which sits on the limit: a difference equal to the tolerance still matches
    // at 1, and the same picture fails at 0.
    At(actual, 1, 0)[0] = 201;  // within 1
    EXPECT_TRUE(CompareSceneImages(reference, actual, 1).Matches());
    EXPECT_FALSE(CompareSceneImages(reference, actual, 0).Matches());

    // 47 against the reference's 40 is the largest difference in the picture, so this pixel is the
    // one the message has to name.
    At(actual, 2, 1)[2] = 47;   // off by 7 in blue
    // 255 - 250 = 5 is beyond the tolerance of 1 but smaller than the 7 in blue, so it adds to the
    // count without becoming the worst.
    At(actual, 3, 2)[3] = 250;  // alpha alone, off by 5
    const SceneComparison comparison = CompareSceneImages(reference, actual, 1);
    EXPECT_FALSE(comparison.Matches());
    // Three pixels were changed, but the one at (1, 0) is off by only 1 and does not count.
    EXPECT_EQ(comparison.pixelsOff, 2);
    EXPECT_EQ(comparison.worstDifference, 7);
    EXPECT_EQ(comparison.Describe(reference, actual),
              "2 pixels off by up to 7 (first at 2, 1 from the top: expected 200 100 40 255, got 200 100 47 255)");
    ASSERT_EQ(comparison.diff.width, 4);
    // Pixel (0, 0) was left alone, so it shows the dimming: 200, 100 and 40 become 50, 25 and 10.
    // Alpha stays at 255, not a quarter of it, so that the difference picture remains opaque.
    const uint8_t* dimmed = &comparison.diff.rgba[0];
    EXPECT_EQ(std::vector<uint8_t>(dimmed, dimmed + 4), (std::vector<uint8_t>{50, 25, 10, 255}));
    // At needs a picture it may write to, and the comparison is const, hence the copy.
    SceneImage diff = comparison.diff;
    // A colour channel differs here, which gives magenta; the next check has only alpha off, which
    // gives yellow.
    EXPECT_EQ(std::vector<uint8_t>(At(diff, 2, 1), At(diff, 2, 1) + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(At(diff, 3, 2), At(diff, 3, 2) + 4), (std::vector<uint8_t>{255, 255, 0, 255}));
}

TEST(SceneCheck, PicturesOfOtherSizesNeverMatch)
{
    // A tolerance of 255 accepts every possible channel difference, and both pictures are black
    // anyway, so the sizes alone can make this fail.
    const SceneComparison comparison = CompareSceneImages(Flat(4, 4, 0, 0, 0), Flat(4, 3, 0, 0, 0), 255);
    EXPECT_FALSE(comparison.Matches());
    EXPECT_EQ(comparison.Describe(Flat(4, 4, 0, 0, 0), Flat(4, 3, 0, 0, 0)),
              "the sizes differ: reference 4x4, actual 4x3");
}

TEST(SceneCheck, PicturesGoThroughTheirFilesUnchanged)
{
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("scene-check-" + std::to_string(getpid()) + ".png")).string();
    SceneImage image = Flat(3, 2, 10, 20, 30);
    // The last pixel gets a partial alpha. Losing alpha, flipping the rows or scaling the colour
    // by alpha on the way through the file would all show in the byte comparison below.
    At(image, 2, 1)[3] = 128;
    ASSERT_TRUE(WriteSceneImage(path, image));
    SceneImage back;
    std::string why;
    ASSERT_TRUE(ReadSceneImage(path, back, why)) << why;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    // Compares the whole buffer exactly: the scene comparison can run at a tolerance of 0, so a
    // file must not shift any channel even by 1.
    EXPECT_EQ(back.rgba, image.rgba);
    std::filesystem::remove(path);
    // The same path is read again once its file is gone. The reason has to contain the path, since
    // that is what tells someone which picture is missing.
    EXPECT_FALSE(ReadSceneImage(path, back, why));
    EXPECT_NE(why.find(path), std::string::npos);
}

TEST(SceneCheck, RefusesCommandLinesItCannotRun)
{
    // The arguments leave out the program's own name, which the loop puts in front; why is the
    // complete message, compared as a whole.
    struct Case {
        std::vector<const char*> arguments;
        const char* why;
    };
    // The rows that test one bad value also lack --program and the other required options, yet
    // expect the message about that value. The parser therefore has to report a bad value before
    // it looks at whether the command line is complete. Several values sit just past a limit: 256
    // for a tolerance of 0 to 255, 0 for a frame count, and 4294967296, which is 2^32, for a seed
    // of 32 bits.
    const Case kCases[] = {
        {{"--program", "V", "--bundle", "B", "--reference", "R"},
         "--program, --bundle, --output and one of --reference, --audio and --log (with --reference) are needed"},
        {{"--program", "V", "--bundle", "B", "--output", "O", "--log", "Scene.json"},
         "--program, --bundle, --output and one of --reference, --audio and --log (with --reference) are needed"},
        {{"--program", "V", "--bundle", "B", "--output", "O", "--audio", "S.json", "--reference", "R.png"},
         "--program, --bundle, --output and one of --reference, --audio and --log (with --reference) are needed"},
        {{"--program", "V", "--bundle", "B", "--output", "O", "--log", "S.json", "--reference", "R.log", "--touches",
          "S.json"},
         "--touches, --regions and --also go with a picture (--reference) only"},
        {{"--program", "V", "--bundle", "B", "--output", "O", "--audio", "S.json", "--regions", "S.json"},
         "--touches, --regions and --also go with a picture (--reference) only"},
        {{"--also", "14"}, "--also needs <frames>=<reference.png>, not \"14\""},
        {{"--also", "0=R.png"}, "--also needs <frames>=<reference.png>, not \"0=R.png\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames can't be \"0\""},
        {{"--frames", "2x"}, "--frames can't be \"2x\""},
        {{"--tolerance", "256"}, "--tolerance can't be \"256\""},
        {{"--seed", "4294967296"}, "--seed can't be \"4294967296\""},
        {{"--seed", "-1"}, "--seed can't be \"-1\""},
        {{"--colour", "red"}, "unknown option \"--colour\""},
        {{"--picture", "P.png"}, "--picture takes --regions and no program, reference, sound or log"},
        {{"--picture", "P.png", "--regions", "S.json", "--program", "V"},
         "--picture takes --regions and no program, reference, sound or log"},
    };
    for (const Case& c : kCases) {
        std::vector<const char*> arguments = c.arguments;
        // The parser takes arguments as main receives them, with the program's name at index 0, so
        // without this the first option would stand in its place.
        arguments.insert(arguments.begin(), "SceneCheck");
        // Fresh options for each row, so that what one command line set can't complete the next
        // one.
        SceneCheckOptions options;
        std::string why;
        EXPECT_FALSE(ParseSceneCheckOptions(int(arguments.size()), arguments.data(), options, why));
        EXPECT_EQ(why, c.why);
    }
    const char* const kGood[] = {"SceneCheck",
                                 "--program",
                                 "V",
                                 "--bundle",
                                 "/b/Cameras/Bundle",
                                 "--reference",
                                 "R.png",
                                 "--output",
                                 "O",
                                 "--frames",
                                 "3",
                                 "--tolerance",
                                 "1",
                                 "--touches",
                                 "S.json",
                                 "--also",
                                 "14=T.png",
                                 "--profile",
                                 "Rich",
                                 "--seed",
                                 "9"};
    SceneCheckOptions options;
    std::string why;
    // 21 is the number of entries in kGood and has to change with it: a smaller count would cut
    // off the last options, a larger one would read past the array.
    ASSERT_TRUE(ParseSceneCheckOptions(21, kGood, options, why)) << why;
    EXPECT_EQ(options.touches, "S.json");
    EXPECT_EQ(options.profile, "Rich");
    EXPECT_EQ(options.seed, "9");
    ASSERT_EQ(options.also.size(), 1u);
    // "14=T.png" is split at the equals sign into the frame count and the reference of one further
    // run.
    EXPECT_EQ(options.also[0].first, 14);
    EXPECT_EQ(options.also[0].second, "T.png");
    EXPECT_EQ(options.frames, 3);
    EXPECT_EQ(options.tolerance, 1);
    EXPECT_EQ(options.name, "Cameras");  // the folder above the bundle
    // A picture taken already, its regions alone, named by its file.
    const char* const kPicture[] = {"SceneCheck", "--picture", "/o/Bank.png", "--regions", "Letters.json"};
    SceneCheckOptions picture;
    // 5 counts the entries of kPicture. No program, bundle or output is given, which is accepted
    // here because --picture comes with --regions.
    ASSERT_TRUE(ParseSceneCheckOptions(5, kPicture, picture, why)) << why;
    EXPECT_EQ(picture.picture, "/o/Bank.png");
    EXPECT_EQ(picture.regions, "Letters.json");
    // Both the folder and the extension are dropped: "/o/Bank.png" gives "Bank".
    EXPECT_EQ(picture.name, "Bank");
}

// A recording of the tones as they are described, with a change per case: what the check finds.
TEST(AudioSceneCheck, FindsLevelsOnsetsStopsAndSilenceAndNamesWhatIsOff)
{
    // Every position in this test is a sample index at this rate, so 9600 is 0.2 s and 33600 is
    // 0.7 s.
    const int rate = 48000;
    // Makes a stereo recording of total samples per channel that is silent except from from up to,
    // but not including, to. left and right are the peak levels of the sine in each channel.
    auto record = [&](double frequency, double left, double right, long from, long to, long total) {
        SceneSound sound;
        sound.rate = rate;
        sound.channels = 2;
        // Both channels are interleaved in one buffer, hence twice the total; sample n of the left
        // is at 2n and of the right at 2n + 1.
        sound.samples.assign(size_t(total) * 2, 0.0f);
        for (long n = from; n < to; ++n) {
            // The phase counts from the onset, not from the start of the recording, so moving from
            // by one sample moves the whole wave. At 900 Hz one sample is 360 * 900 / 48000 = 6.75
            // degrees, which is how a late start can be told from the wave itself.
            const double value = std::sin(2.0 * std::numbers::pi * frequency * double(n - from) / rate);
            sound.samples[size_t(n) * 2] += float(left * value);
            sound.samples[size_t(n) * 2 + 1] += float(right * value);
        }
        return sound;
    };
    AudioExpectations expectations;
    // One tone of 900 Hz at 0.5 on the left and nothing on the right, from sample 9600 to 33600.
    // Each recording below departs from this in one respect, except the first.
    expectations.tones = {{"cue", 900.0, 0.5, 0.0, 9600, 33600}};
    // failure is a fragment that must occur in one of the failures. The quiet case scales the
    // level by 10^(-0.2 / 20), about 0.977, which gives the -0.200 dB in its message. The last
    // case asks only for a hyphen, so it demands a failure but says little about the wording.
    struct Case {
        const char* what;
        SceneSound sound;
        const char* failure;  // null: passes
    } const cases[] = {
        {"as described", record(900, 0.5, 0, 9600, 33600, 48000), nullptr},
        {"a sample late", record(900, 0.5, 0, 9601, 33600, 48000), "as if it started +1.0 samples from 9600"},
        {"0.2 dB quiet", record(900, 0.5 * std::pow(10.0, -0.2 / 20.0), 0, 9600, 33600, 48000), "-0.200 dB from 0.5"},
        {"on the right too", record(900, 0.5, 0.5, 9600, 33600, 48000), "on the right at samples 9600-14400"},
        {"not stopped", record(900, 0.5, 0, 9600, 48000, 48000), "at samples 33600-38400, where it should be silent"},
        {"another tone only", record(700, 0.5, 0, 9600, 33600, 48000), "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> report;
        const std::vector<std::string> failures = CheckSceneSound(c.sound, expectations, report);
        // The report has one line per expected tone, passed or failed. This asserts, because
        // report[0] is read below.
        ASSERT_EQ(report.size(), 1u);
        if (c.failure == nullptr) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            EXPECT_NE(report[0].find("as expected"), std::string::npos) << report[0];
            continue;
        }
        // Stops the test here when nothing failed, since front() on an empty vector is undefined.
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(report[0].find("NOT as expected"), std::string::npos);
        // One departure can cause several failures, in different stretches of the recording, so
        // any of them may carry the expected text.
        bool named = false;
        for (const std::string& failure : failures)
            named = named || failure.find(c.failure) != std::string::npos;
        EXPECT_TRUE(named) << failures.front();
    }
    // Only the channel count is changed; the buffer still holds two interleaved channels. The
    // check has to refuse on the format before it measures tones, so the format message comes
    // first.
    SceneSound mono = record(900, 0.5, 0, 0, 4800, 4800);
    mono.channels = 1;
    std::vector<std::string> report;
    EXPECT_EQ(CheckSceneSound(mono, expectations, report).front(),
              "the recording is 48000 Hz, 1 channel(s): expected 48000 Hz stereo");
}

// A tone whose level changes while it sounds (a ramp from 0.5 to 0.2 over 800 samples at 24000) and whose phase a
// filter moved by 30 degrees: the change, the settling time and the phase are what the expectations say of it.
TEST(AudioSceneCheck, FollowsLevelChangesAfterTheySettleAndAShiftedPhase)
{
    const int rate = 48000;
    // Makes one second of a 600 Hz tone, the same in both channels, that goes from 0.5 to the
    // level to. Passing 0.5 gives a tone that never changes.
    auto record = [&](double to, double shiftDegrees) {
        SceneSound sound;
        sound.rate = rate;
        sound.channels = 2;
        for (long n = 0; n < 48000; ++n) {
            // The clamp keeps the ramp at 0 up to sample 24000 and at 1 from 24800 on. Halfway, at
            // 24400, it is 0.5, and a fade to 0.2 is then at 0.5 - 0.3 * 0.5 = 0.35.
            const double ramp = std::clamp(double(n - 24000) / 800.0, 0.0, 1.0);
            const double level = 0.5 + (to - 0.5) * ramp;
            // The shift is added to the angle in radians and holds for the whole tone, so it
            // alters neither the level nor the frequency.
            const double value = level * std::sin(2.0 * std::numbers::pi * 600.0 * double(n) / rate +
                                                  shiftDegrees * std::numbers::pi / 180);
            sound.samples.push_back(float(value));
            sound.samples.push_back(float(value));
        }
        return sound;
    };
    // Describes the same tone with the three things the cases vary: the level after the change,
    // how long after it the level may still be moving, and the phase.
    auto expect = [](double changeTo, long settle, double phase) {
        AudioExpectations expectations;
        // The tone starts at 0 and has -1 for its stop; the recordings that go with it sound to
        // their last sample.
        ExpectedTone tone{"faded", 600.0, 0.5, 0.5, 0, -1};
        // The change carries its sample and the new left and right levels, the same for both here.
        tone.changes = {{24000, changeTo, changeTo}};
        tone.settle = settle;
        tone.phaseDegrees = phase;
        expectations.tones = {tone};
        return expectations;
    };
    // With a settling time of 800 the ramp is over before the level is measured; with 0 the first
    // stretch after the change includes it and fails. A tone left at 0.5 where 0.2 is expected is
    // 20 * log10(0.5 / 0.2) = 7.959 dB too loud. Expecting no shift leaves the recorded 30 degrees
    // as the error.
    struct Case {
        const char* what;
        SceneSound sound;
        AudioExpectations expectations;
        const char* failure;  // null: passes
    } const cases[] = {
        {"as described", record(0.2, 30), expect(0.2, 800, 30), nullptr},
        {"the ramp looked at", record(0.2, 30), expect(0.2, 0, 30), "at samples 24000-28800"},
        {"not faded", record(0.5, 30), expect(0.2, 800, 30), "+7.959 dB from 0.2"},
        {"the filter's shift left out", record(0.2, 30), expect(0.2, 800, 0), "the phase is +30.00 degrees off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> report;
        const std::vector<std::string> failures = CheckSceneSound(c.sound, c.expectations, report);
        if (c.failure == nullptr) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        bool named = false;
        for (const std::string& failure : failures)
            named = named || failure.find(c.failure) != std::string::npos;
        // The message guards against an empty list, because this loop, unlike the one in the test
        // above, goes on without asserting that something failed.
        EXPECT_TRUE(named) << (failures.empty() ? "no failure" : failures.front());
    }
}

TEST(AudioSceneCheck, RefusesExpectationsAndRecordingsItCannotRead)
{
    const std::string folder = std::filesystem::temp_directory_path() / ("audioscenecheck-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Each scene breaks one rule, and the fragment beside it shows which rule was reported. 30000
    // Hz lies above 24000, half the rate of 48000, so such a recording can't hold it. The change
    // at 5 comes before the onset at 10. The last text is cut off, so its message comes from
    // parsing the JSON.
    const std::pair<const char*, const char*> scenes[] = {
        {R"({"test": {"frames": 3}})", "no test.audio object"},
        {R"({"test": {"audio": {"tones": []}}})", "'tones' must be an array of tones"},
        {R"({"test": {"audio": {"tones": [{"name": "a", "frequency": 30000}]}}})", "'frequency' must be a number"},
        {R"({"test": {"audio": {"tones": [{"name": "a", "frequency": 400, "from": 10, "to": 5}]}}})",
         "stops before it starts"},
        {R"({"test": {"audio": {"tones": [{"name": "a", "frequency": 400, "from": 10, "changes": [{"at": 5}]}]}}})",
         "each change lies after the one before (and the onset) and before the stop"},
        {R"({"test": {"audio": {"tones": [{"name": "a", "frequency": 400, "changes": [{"left": 1}]}]}}})",
         "each change needs an 'at'"},
        {R"({"test": )", "Invalid value"},
    };
    for (const auto& [text, message] : scenes) {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before it is read. Opening it again replaces the previous scene.
        std::ofstream(folder + "/Scene.json") << text;
        AudioExpectations expectations;
        std::string why;
        EXPECT_FALSE(ReadAudioExpectations(folder + "/Scene.json", expectations, why)) << text;
        EXPECT_NE(why.find(message), std::string::npos) << why;
    }
    // The rows with zero bytes pass their length explicitly: built from the literal alone, the
    // string would end at its first zero. A length has to be corrected whenever its bytes are
    // edited.
    const std::pair<std::string, const char*> sounds[] = {
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no samples"},
        {"not a sound file", "not a WAV file"},
        {std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x80\xbb\0\0\0\0\0\0\x04\0\x10\0", 36),
         "not 32-bit float samples"},
        {std::string("RIFF\0\0\0\0WAVEdata\xff\0\0\0", 20), "runs past the end"},
    };
    for (const auto& [bytes, message] : sounds) {
        // Binary mode keeps the bytes as written on platforms that would otherwise translate line
        // ends.
        std::ofstream(folder + "/a.wav", std::ios::binary) << bytes;
        SceneSound sound;
        std::string why;
        EXPECT_FALSE(ReadSceneSound(folder + "/a.wav", sound, why)) << message;
        EXPECT_NE(why.find(message), std::string::npos) << why;
    }
    SceneSound sound;
    std::string why;
    EXPECT_FALSE(ReadSceneSound(folder + "/missing.wav", sound, why));
    std::filesystem::remove_all(folder);
}

// A logged scene's record is the lines that begin with its prefix, whatever else the program prints around them
// (the log's stack lines, Windows line ends); two records part at their first different line.
TEST(LogSceneCheck, KeepsThePrefixedLinesAndNamesWhereTwoRecordsPart)
{
    // Only two of these lines belong to the record. One of them ends in a carriage return and a
    // line feed, and one line has the prefix after two spaces, which does not count as beginning
    // with it.
    const std::string printed =
        "Initialize engine\n[physics] frame 1: A OnTriggerEnter B\r\nSceneTests.Rec:Update()\n"
        "  [physics] indented is not the record\n[physics] frame 2: pose 0.500\n";
    // The kept lines still carry their prefix but not their line ends, so a record reads the same
    // whichever line ends the program printed.
    const std::vector<std::string> record = SceneLogLines(printed, "[physics] ");
    // Asserts because the rest of the test uses this record as the expected side.
    ASSERT_EQ(record,
              (std::vector<std::string>{"[physics] frame 1: A OnTriggerEnter B", "[physics] frame 2: pose 0.500"}));
    // An empty string means the records are equal; callers get text only when there is a
    // difference.
    EXPECT_EQ(FirstLogDifference(record, record), "");
    struct Case {
        std::vector<std::string> actual;
        const char* difference;
    };
    // The three ways to part: the actual record ends early, runs on, or has another line. Lines
    // count from 1, and where one side has run out the message says so in place of a line. In the
    // last case the second lines agree, but only the first difference is named.
    const Case kCases[] = {
        {{"[physics] frame 1: A OnTriggerEnter B"},
         "line 2: expected \"[physics] frame 2: pose 0.500\", got the end of the record"},
        {{"[physics] frame 1: A OnTriggerEnter B", "[physics] frame 2: pose 0.500", "[physics] extra"},
         "line 3: expected the end of the record, got \"[physics] extra\""},
        {{"[physics] frame 1: A OnTriggerExit B", "[physics] frame 2: pose 0.500"},
         "line 1: expected \"[physics] frame 1: A OnTriggerEnter B\", got \"[physics] frame 1: A OnTriggerExit B\""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FirstLogDifference(record, c.actual), c.difference);
}

TEST(LogSceneCheck, ReadsItsExpectationsAndRefusesWhatItCannotRun)
{
    const std::string folder = std::filesystem::temp_directory_path() / ("logscenecheck-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string scene = folder + "/Scene.json";
    // frames stands beside the log object and is not part of what is read into the expectations
    // checked here.
    std::ofstream(scene) << R"({"test": {"frames": 90, "log": {"prefix": "[p] ", "workers": [0, 4]}}})";
    LogExpectations expectations;
    std::string why;
    ASSERT_TRUE(ReadLogExpectations(scene, expectations, why)) << why;
    EXPECT_EQ(expectations.prefix, "[p] ");
    EXPECT_EQ(expectations.workers, (std::vector<int>{0, 4}));
    // A scene without touches gives an empty string, not an empty array.
    EXPECT_EQ(expectations.touches, "");
    // The touches every run plays, written out as the player reads them.
    std::ofstream(scene) << R"({"test": {"log": {"touches": [{"frame": 0, "finger": 0, "phase": "began",)"
                         << R"( "x": 1, "y": 2.5}]}}})";
    LogExpectations touched;
    ASSERT_TRUE(ReadLogExpectations(scene, touched, why)) << why;
    // The array comes back as compact JSON with its members in the order written: the spaces are
    // gone and 2.5 is still 2.5. This scene names no prefix or workers and is still read, so both
    // may be left out.
    EXPECT_EQ(touched.touches, R"([{"frame":0,"finger":0,"phase":"began","x":1,"y":2.5}])");
    EXPECT_TRUE(touched.arguments.empty());
    // The arguments every run adds.
    std::ofstream(scene) << R"({"test": {"log": {"arguments": ["--seed", "7"]}}})";
    LogExpectations seeded;
    ASSERT_TRUE(ReadLogExpectations(scene, seeded, why)) << why;
    // Each argument is its own string, in order, so an option and its value take two entries.
    EXPECT_EQ(seeded.arguments, (std::vector<std::string>{"--seed", "7"}));
    // Leaving a member out is allowed, but giving it in the wrong form is not. An empty prefix
    // would match every line, and an empty worker list would leave no count to run at. 129 is one
    // past the limit, and 1.5 is refused, not rounded. "--seed 7" as one string is not split into
    // arguments.
    const std::pair<const char*, const char*> scenes[] = {
        {R"({"test": {"log": {"touches": {"frame": 0}}}})", "'touches' must be an array of timed touches"},
        {R"({"test": {"frames": 3}})", "no test.log object"},
        {R"({"test": {"log": {"arguments": ["--seed", 7]}}})", "'arguments' must be an array of strings"},
        {R"({"test": {"log": {"arguments": "--seed 7"}}})", "'arguments' must be an array of strings"},
        {R"({"test": {"log": {"prefix": ""}}})", "'prefix' must be a string that is not empty"},
        {R"({"test": {"log": {"workers": []}}})", "'workers' must be an array of worker counts"},
        {R"({"test": {"log": {"workers": [0, 129]}}})", "from 0 to 128"},
        {R"({"test": {"log": {"workers": [1.5]}}})", "from 0 to 128"},
        {R"({"test": )", "Invalid value"},
    };
    for (const auto& [text, message] : scenes) {
        std::ofstream(scene) << text;
        // A new object for each text, so nothing read from an earlier one is carried over.
        LogExpectations refused;
        EXPECT_FALSE(ReadLogExpectations(scene, refused, why)) << text;
        EXPECT_NE(why.find(message), std::string::npos) << why;
    }
    std::filesystem::remove_all(folder);
}

// The distance is to the nearest edge or corner, positive inside, negative outside and 0 on the
// edge. A region's margin relies on that sign to keep clear of an outline on either side.
TEST(RegionSceneCheck, DistancesToAPolygonAreSignedByTheSide)
{
    const std::vector<ScenePoint> square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // (23, 24) lies past the corner (20, 20) by 3 and 4, so its distance is 5 and not the 4 to the
    // line of an edge. (0, 0) is likewise measured to the corner (10, 10): the root of 10 * 10 +
    // 10 * 10.
    const struct {
        ScenePoint point;
        double distance;
    } cases[] = {
        {{15, 15}, 5.0},  {{11, 15}, 1.0}, {{25, 15}, -5.0},
        {{23, 24}, -5.0}, {{10, 15}, 0.0}, {{0, 0}, -std::sqrt(200.0)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SignedPolygonDistance(square, c.point), c.distance, 1e-9) << c.point.x << ", " << c.point.y;
    // The winding does not matter.
    const std::vector<ScenePoint> reversed(square.rbegin(), square.rend());
    // (12, 15) is 2 from the left edge at x = 10 and stays positive with the corners in the
    // opposite order.
    EXPECT_NEAR(SignedPolygonDistance(reversed, {12, 15}), 2.0, 1e-9);
}

TEST(RegionSceneCheck, AnOutlineHoldsWithinTheMarginAndFailsBeyondIt)
{
    // A dark square [20, 40) x [20, 40) on a light picture, with a 10 x 10 caster over its corner.
    SceneImage image = Flat(64, 64, 148, 136, 124);
    // Fills the same range of columns and rows, with to excluded, and copies three bytes per pixel
    // so that alpha is untouched.
    const auto paint = [&](int from, int to, std::array<uint8_t, 3> colour) {
        for (int y = from; y < to; ++y)
            for (int x = from; x < to; ++x)
                std::copy_n(colour.data(), 3, At(image, x, y));
    };
    paint(20, 40, {31, 31, 31});
    // Painted after the dark square so that it covers the corner they share, from 20 to 25 in both
    // directions; in the other order the caster would lose that corner.
    paint(15, 25, {200, 0, 0});
    const std::vector<ScenePoint> caster = {{15, 15}, {25, 15}, {25, 25}, {15, 25}};
    SceneRegion shadow;
    shadow.name = "shadow";
    shadow.colour = {31, 31, 31};
    // outside lists the outlines to cut out of the region. Without the caster here its red pixels
    // would count as shadow of the wrong colour.
    shadow.outside = {caster};
    SceneRegion lit;
    lit.name = "lit";
    lit.colour = {148, 136, 124};
    // The lit region starts as the whole picture and gets its shape from what is cut out of it
    // below.
    lit.inside = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    // The computed outline 1.5 pixels off the drawn one holds at a margin of 2, not at 1.
    shadow.inside = {{21.5, 18.5}, {41.5, 18.5}, {41.5, 38.5}, {21.5, 38.5}};
    // This copies the shadow's outline as it is now, so it has to come after the outline is set,
    // and the later changes to shadow.inside don't reach the lit region.
    lit.outside = {shadow.inside, caster};
    // An empty string means every region holds. The computed right edge is at 41.5: a margin of 2
    // stops the shadow at 39.5, short of the drawn edge at 40, while a margin of 1 lets it reach
    // 40.5, into the light. The lit region meets the left edge the same way, at 19.5 and then 20.5
    // against a drawn 20.
    EXPECT_EQ(CheckSceneRegions({shadow, lit}, image), "");
    // Makes sure that the match rests on a fair number of pixels and not on a region that the
    // margin has all but emptied.
    EXPECT_GT(CheckSceneRegion(shadow, image).pixelsChecked, 200);
    shadow.margin = lit.margin = 1.0;
    EXPECT_GT(CheckSceneRegion(shadow, image).pixelsOff, 0);
    EXPECT_GT(CheckSceneRegion(lit, image).pixelsOff, 0);
    // A caster left out of the cut-outs shows.
    shadow.margin = 2.0;
    // The outline is now exactly the drawn one, so the caster is the only thing left that can be
    // off.
    shadow.inside = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
    shadow.outside.clear();
    const SceneRegionResult result = CheckSceneRegion(shadow, image);
    // The outline starts at 20 and the margin of 2 moves the first pixel checked to 22. The caster
    // ends at 25, which leaves columns and rows 22 to 24: the 9 pixels in the message below.
    EXPECT_EQ(result.firstX, 22);
    EXPECT_EQ(result.firstY, 22);
    EXPECT_EQ(result.firstColour, (std::array<int, 3>{200, 0, 0}));
    // rfind with position 0 tests only the beginning of the text, so the total after "9 of" is
    // left open.
    EXPECT_EQ(CheckSceneRegions({shadow}, image).rfind("shadow: 9 of ", 0), 0u) << CheckSceneRegions({shadow}, image);
    // A region that only has to differ; a region of no pixels fails.
    SceneRegion differs = lit;
    // Set again because the copied lit region still has the margin of 1 that fails.
    differs.margin = 2.0;
    differs.differs = true;
    differs.colour = {31, 31, 31};
    differs.tolerance = 2;
    EXPECT_EQ(CheckSceneRegions({differs}, image), "");
    // The lit pixels are 148 136 124, off by 2, 1 and 1: all within the tolerance of 2, so they do
    // not differ and the region fails.
    differs.colour = {150, 135, 125};
    EXPECT_NE(CheckSceneRegions({differs}, image), "");
    // A region that has to be brighter: every channel above the colour by more than the tolerance, so one
    // channel level with it, or a darker pixel that differs, fails.
    SceneRegion brighter = differs;
    // The copy brought differs along, and a region is to have one kind of check.
    brighter.differs = false;
    brighter.brighter = true;
    // The pixels are above this by 8, 6 and 4, each more than the tolerance of 2 copied from the
    // region before.
    brighter.colour = {140, 130, 120};
    EXPECT_EQ(CheckSceneRegions({brighter}, image), "");
    // Green is now above by 136 - 134 = 2, which equals the tolerance and is not enough, even
    // though red and blue still pass.
    brighter.colour = {140, 134, 120};
    EXPECT_NE(CheckSceneRegions({brighter}, image).find("above 140 134 120 expected, got 148 136 124"),
              std::string::npos)
        << CheckSceneRegions({brighter}, image);
    // Red is 12 below the colour while green and blue are above it, so every pixel checked has to
    // count as off.
    brighter.colour = {160, 130, 120};
    EXPECT_EQ(CheckSceneRegion(brighter, image).pixelsOff, CheckSceneRegion(brighter, image).pixelsChecked);
    SceneRegion thin = shadow;
    // No point of a square 2 wide is more than 1 from its edge, so a margin of 2 leaves nothing to
    // check. That has to fail, or a misplaced outline would pass without looking at anything. The
    // message says "shadow" because the name was copied too.
    thin.inside = {{30, 30}, {32, 30}, {32, 32}, {30, 32}};
    EXPECT_EQ(CheckSceneRegions({thin}, image), "shadow: no pixel lies inside it by the margin\n");
}

TEST(RegionSceneCheck, AStrokeHoldsWhenEachRowHasOneBrightPixel)
{
    // A stem two pixels wide at x = 10 and 11 across rows 4 to 11 on black: lit in one column or the other, or
    // split between both, as a thin letter falls on the pixel grid; rows 8 and 9 faded.
    SceneImage image = Flat(32, 16, 0, 0, 0);
    // The left and right brightness of each row from 4 to 11. Against 160 the brighter of the two
    // passes in six rows; 60 and 70, in rows 8 and 9, do not.
    const int lit[][2] = {{200, 0}, {0, 200}, {180, 180}, {255, 90}, {60, 60}, {70, 50}, {0, 255}, {255, 255}};
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 2; ++c)
            std::fill_n(At(image, 10 + c, 4 + row), 3, uint8_t(lit[row][c]));
    SceneRegion stem;
    stem.name = "stem";
    // In a stroke region a row holds as soon as one of its pixels is bright enough, so the black
    // pixels on either side of the stem don't fail it.
    stem.stroke = true;
    // The region is only 4 wide, and the usual margin of 2 would use all of it up.
    stem.margin = 0.0;
    stem.colour = {160, 160, 160};
    stem.inside = {{9, 4}, {13, 4}, {13, 12}, {9, 12}};
    const SceneRegionResult result = CheckSceneRegion(stem, image);
    // pixelsChecked and pixelsOff count rows for a stroke, not pixels.
    EXPECT_EQ(result.pixelsChecked, 8);  // rows
    EXPECT_EQ(result.pixelsOff, 2);
    // The pixel reported for a failed row is its brightest, not the black one at 9 where the row
    // begins.
    EXPECT_EQ(result.firstX, 10);  // the first of row 8's two, as bright as each other
    EXPECT_EQ(result.firstY, 8);
    EXPECT_EQ(CheckSceneRegions({stem}, image),
              "stem: 2 of 8 rows off, first at 10, 8 from the top: a pixel above 160 160 160 expected, got 60 60 60\n");
    // 60 and 70 are both above 50, so the faded rows now hold as well.
    stem.colour = {50, 50, 50};
    EXPECT_EQ(CheckSceneRegions({stem}, image), "");
    // A stem that is not there at all.
    stem.inside = {{20, 4}, {24, 4}, {24, 12}, {20, 12}};
    EXPECT_EQ(CheckSceneRegion(stem, image).pixelsOff, 8);
}

TEST(RegionSceneCheck, ReadsTheScenesRegionsAndRefusesMalformedOnes)
{
    const std::string folder =
        std::filesystem::temp_directory_path() / ("regionscenecheck-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string scene = folder + "/Scene.json";
    // One region for each kind of check. The key that holds the colour also picks the kind:
    // colour, differs, brighter or stroke.
    std::ofstream(scene) << R"({"test": {"regions": [{"name": "shadow", "inside": [[0, 0], [4, 0], [4, 4]],)"
                         << R"( "outside": [[[1, 1], [2, 1], [2, 2]]], "margin": 1.5, "colour": [31, 32, 33]},)"
                         << R"( {"name": "lit", "inside": [[0, 0], [4, 0], [4, 4]], "differs": [1, 2, 3],)"
                         << R"( "tolerance": 4}, {"name": "top", "inside": [[0, 0], [4, 0], [4, 4]],)"
                         << R"( "brighter": [4, 5, 6]}, {"name": "stem", "inside": [[0, 0], [4, 0], [4, 4]],)"
                         << R"( "stroke": [7, 8, 9]}]}})";
    std::vector<SceneRegion> regions;
    std::string why;
    ASSERT_TRUE(ReadSceneRegions(scene, regions, why)) << why;
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0].name, "shadow");
    EXPECT_EQ(regions[0].inside.size(), 3u);
    ASSERT_EQ(regions[0].outside.size(), 1u);
    // The indices are cut-out, then corner: the second corner of the first cut-out is [2, 1].
    EXPECT_EQ(regions[0].outside[0][1].x, 2.0);
    EXPECT_EQ(regions[0].margin, 1.5);
    EXPECT_EQ(regions[0].colour, (std::array<int, 3>{31, 32, 33}));
    EXPECT_FALSE(regions[0].differs);
    EXPECT_TRUE(regions[1].differs);
    EXPECT_FALSE(regions[1].brighter);
    EXPECT_TRUE(regions[2].brighter);
    EXPECT_FALSE(regions[2].differs);
    EXPECT_EQ(regions[2].colour, (std::array<int, 3>{4, 5, 6}));
    EXPECT_TRUE(regions[3].stroke);
    EXPECT_FALSE(regions[2].stroke);
    EXPECT_EQ(regions[3].colour, (std::array<int, 3>{7, 8, 9}));
    EXPECT_EQ(regions[1].tolerance, 4);
    // This region gives no margin, so it shows the default of 2; the first one, with 1.5, shows
    // that a given margin replaces it.
    EXPECT_EQ(regions[1].margin, 2.0);
    std::ofstream(scene) << R"({"test": {"frames": 3}})";
    // A scene without regions is not an error. The list still holds the four from the scene
    // before, so reading has to clear it and not add to it.
    ASSERT_TRUE(ReadSceneRegions(scene, regions, why));
    EXPECT_TRUE(regions.empty());
    // An outline needs at least three corners, all of them numbers, whether it is inside or a
    // cut-out. Exactly one of the four colour keys must be there: none is refused, and so is each
    // pair tried here. A colour has three channels, and 256 is one past their range.
    const std::pair<const char*, const char*> scenes[] = {
        {R"({"test": {"regions": {}}})", "test.regions must be a list"},
        {R"({"test": {"regions": [{"inside": [[0, 0], [1, 0], [1, 1]], "colour": [0, 0, 0]}]}})", "'name'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0]], "colour": [0, 0, 0]}]}})", "'inside'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, "x"]], "colour": [0, 0, 0]}]}})",
         "'inside'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "outside": [[[0, 0]]],)"
         R"( "colour": [0, 0, 0]}]}})",
         "'outside'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]]}]}})", "one of 'colour'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "colour": [0, 0, 0],)"
         R"( "differs": [0, 0, 0]}]}})",
         "one of 'colour'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "differs": [0, 0, 0],)"
         R"( "brighter": [0, 0, 0]}]}})",
         "one of 'colour'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "brighter": [0, 0, 0],)"
         R"( "stroke": [0, 0, 0]}]}})",
         "one of 'colour'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "brighter": [0, 0]}]}})",
         "each 0 to 255"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "colour": [0, 0, 256]}]}})",
         "each 0 to 255"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "colour": [0, 0, 0],)"
         R"( "margin": -1}]}})",
         "'margin'"},
        {R"({"test": {"regions": [{"name": "a", "inside": [[0, 0], [1, 0], [1, 1]], "colour": [0, 0, 0],)"
         R"( "tolerance": 300}]}})",
         "'tolerance'"},
        {R"({"test": )", "Invalid value"},
    };
    for (const auto& [text, message] : scenes) {
        std::ofstream(scene) << text;
        std::vector<SceneRegion> refused;
        EXPECT_FALSE(ReadSceneRegions(scene, refused, why)) << text;
        EXPECT_NE(why.find(message), std::string::npos) << why;
        // A refused scene leaves no regions behind, so a caller can't go on to check part of a
        // list.
        EXPECT_TRUE(refused.empty());
    }
    // A missing file gets a message of its own, apart from those for text that is not valid JSON.
    EXPECT_FALSE(ReadSceneRegions(folder + "/Missing.json", regions, why));
    EXPECT_NE(why.find("can't be read"), std::string::npos) << why;
    std::filesystem::remove_all(folder);
}

}  // namespace
