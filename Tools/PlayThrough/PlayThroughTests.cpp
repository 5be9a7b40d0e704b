// The journeys: the play-through driver (PlayThrough) as a child process on the game's bundle, its records of
// frame and save hashes compared between runs, worker counts and the reference kept beside this file
// (Journey2.record, journey 2's: a run from the hub; VEXIL_PLAYTHROUGH_REFERENCES=write rewrites it from the
// first run, to be read before it is committed). A run that logs a script exception, an error line or a request
// by name for what does not exist fails, naming it.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

struct PlayThroughMissingForm {
    std::string kind;
    std::regex pattern;
};

// The forms of the log lines that say a script asked by name for what does not exist (the game's one list of
// them, Content/Game/MissingByName.txt: "<kind>: <pattern>", the pattern's group the name).
const std::vector<PlayThroughMissingForm>& PlayThroughMissingForms()
{
    static const std::vector<PlayThroughMissingForm> forms = [] {
        std::vector<PlayThroughMissingForm> read;
        std::ifstream file(VEXIL_GAME_CONTENT_DIR "/MissingByName.txt");
        for (std::string line; std::getline(file, line);) {
            const size_t colon = line.find(": ");
            if (line.empty() || line[0] == '#' || colon == std::string::npos)
                continue;
            read.push_back({line.substr(0, colon), std::regex(line.substr(colon + 2))});
        }
        return read;
    }();
    return forms;
}

}  // namespace

std::string PlayThroughFirstError(const std::string& output)
{
    static const std::regex kError(
        "[A-Za-z]*Exception[^\n]*|[A-Za-z]+ Error: [^\n]*|Invalid [^\n]*\\(null\\)[^\n]*|[^\n]*Font Asset[^\n]*|"
        "The referenced script on this Behaviour is missing!");
    std::smatch match;
    if (PlayThroughMissingForms().empty())
        return "no forms of missing-by-name lines read from " VEXIL_GAME_CONTENT_DIR "/MissingByName.txt";
    // The earliest line of the output that is an error, of either kind.
    std::string first;
    size_t at = std::string::npos;
    if (std::regex_search(output, match, kError)) {
        first = match.str();
        at = size_t(match.position());
    }
    for (const PlayThroughMissingForm& form : PlayThroughMissingForms())
        if (std::regex_search(output, match, form.pattern) && size_t(match.position()) < at) {
            first = "missing " + form.kind + " \"" + match.str(1) + "\" (" + match.str() + ")";
            at = size_t(match.position());
        }
    return first;
}

namespace {

// The record's lines that begin with the prefix.
int PlayThroughCountLines(const std::string& record, const std::string& prefix)
{
    int count = 0;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

// The JSON of the one profile saved under the root ("" when there is none or more than one): the save-file record's
// bytes from the first "{" to the last "}".
std::string PlayThroughProfileJson(const std::string& root)
{
    std::string json;
    int profiles = 0;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Documents/save", failure)) {
        if (entry.path().extension() != ".sav")
            continue;
        ++profiles;
        const std::string bytes = PlayThroughReadFile(entry.path().string());
        const size_t open = bytes.find('{');
        const size_t close = bytes.rfind('}');
        if (open != std::string::npos && close != std::string::npos && close > open)
            json = bytes.substr(open, close - open + 1);
    }
    return profiles == 1 ? json : std::string();
}

// The error watch itself: the earliest error line of an output, a request by name for a sprite, a prefab or a
// sound that does not exist among them, named.
TEST(PlayThroughErrorWatch, FindsTheFirstErrorAndNamesAMissingObject)
{
    const struct {
        const char* output;
        const char* first;
    } cases[] = {
        {"Start\nframe 1\n", ""},
        {"Start\nSetSprite - Sprite not found in collection: Tile_Staff4\nlater\n",
         "missing sprite \"Tile_Staff4\" (SetSprite - Sprite not found in collection: Tile_Staff4)"},
        {"Unable to find sprite named Trapbat/9 in sprite collection Shops Collection\n",
         "missing sprite \"Trapbat/9\" (Unable to find sprite named Trapbat/9 in sprite collection Shops Collection)"},
        {"NullReferenceException: x\nSetSprite - Sprite not found in collection: A\n", "NullReferenceException: x"},
        {"SetSprite - Sprite not found in collection: A\nNullReferenceException: x\n",
         "missing sprite \"A\" (SetSprite - Sprite not found in collection: A)"},
        {"frame 9\nJukebox has no clip named FireballHit2\n",
         "missing sound \"FireballHit2\" (Jukebox has no clip named FireballHit2)"},
        {"The trap has no prefab named KeyTrapEffect: it leaves no effect\nJukebox has no clip named A\n",
         "missing prefab \"KeyTrapEffect\" (no prefab named KeyTrapEffect)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayThroughFirstError(c.output), c.first) << c.output;
}

// The run scene alone, as a run started from the editor plays: the bot's 24 moves (line shifts and spell taps) on a
// profile past the lessons replay to the frame on one worker and on eight. Seed 6: on many seeds a match made
// while the party still stands before a foe it has just beaten logs the run controller's "I'm engaged but dont
// have a collidable", which the error watch fails.
const std::vector<std::string> kRunScene = {"--level", "DungeonRun",   "--skip-lessons", "--seed",       "6", "--moves",
                                            "24",      "--max-frames", "6000",           "--hash-every", "30"};

TEST(PlayThroughJourneys, TheRunSceneReplaysToTheFrameAtOneAndEightWorkers)
{
    const std::string folder = PlayThroughTestFolder("RunScene");
    std::vector<std::string> oneWorker = kRunScene;
    oneWorker.insert(oneWorker.end(), {"--workers", "1"});
    std::vector<std::string> eightWorkers = kRunScene;
    eightWorkers.insert(eightWorkers.end(), {"--workers", "8"});
    const PlayThroughRun first = RunPlayThrough(oneWorker, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_NE(first.output.find("PlayThrough: journey run ended in scene DungeonRun"), std::string::npos);
    // Every move the bot played, and at least one frame hash every 30 frames.
    EXPECT_EQ(PlayThroughCountLines(first.record, "move "), 24);
    EXPECT_GT(PlayThroughCountLines(first.record, "frame "), 10);

    const PlayThroughRun second = RunPlayThrough(oneWorker, folder, "second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs on one worker differ (records in " << folder << ")";
    const PlayThroughRun eight = RunPlayThrough(eightWorkers, folder, "eight");
    ASSERT_EQ(eight.status, 0) << eight.output;
    EXPECT_EQ(eight.record, first.record) << "one and eight workers differ (records in " << folder << ")";
}

// A whole run of the run scene alone: the bot plays 40 moves of its dungeon on seed 6 (see above) and then lets the
// party be held up, so the run ends; it ends on the end screen once its tally is shown. The end settles the run into the
// profile (the save), and a second run of the seed gives the same frames, moves and saves.
TEST(PlayThroughJourneys, TheRunScenePlaysAWholeRunToItsEndScreenAndReplaysToTheFrame)
{
    const std::string folder = PlayThroughTestFolder("RunSceneEnd");
    const std::vector<std::string> journey = {
        "--level",      "DungeonRun", "--skip-lessons", "--seed", "6", "--moves", "40", "--until-end-screen",
        "--max-frames", "20000",      "--hash-every",   "60"};
    const PlayThroughRun first = RunPlayThrough(journey, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_TRUE(std::regex_search(first.output,
                                  std::regex("PlayThrough: journey run ended in scene DungeonRun after [0-9]+ frames "
                                             "and 40 moves\n")))
        << first.output;
    EXPECT_EQ(PlayThroughCountLines(first.record, "move "), 40);
    EXPECT_GE(PlayThroughCountLines(first.record, "save "), 1) << "the run's end saved nothing: " << first.record;

    const PlayThroughRun second = RunPlayThrough(journey, folder, "second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two runs of seed 6 differ (records in " << folder << ")";
}

// Journey 2, a run from the hub to its end and back: "Debug_StartOfJail" (docked at the Jail, past the lessons'
// prompts) leaves the title menu, taps the helm, adds two objectives and starts the run; 30 moves, the party held
// up until the run ends, the end screen's way home, the hub again. The record replays at one and eight workers
// and is the reference kept beside this file. Back in the hub the engine has its first objects again, within 5%.
const std::vector<std::string> kHubRun = {"--journey",
                                          "hub-run",
                                          "--profile",
                                          "Debug_StartOfJail",
                                          "--skip-lessons",
                                          "--moves",
                                          "30",
                                          "--max-frames",
                                          "12000",
                                          "--hash-every",
                                          "30",
                                          "--object-margin",
                                          "5"};

TEST(PlayThroughJourneys, Journey2RunsFromTheHubToItsEndAndBackReplaysAndMatchesItsReference)
{
    const std::string folder = PlayThroughTestFolder("Journey2");
    std::vector<std::string> oneWorker = kHubRun;
    oneWorker.insert(oneWorker.end(), {"--workers", "1", "--root", folder + "/root"});
    std::vector<std::string> eightWorkers = kHubRun;
    eightWorkers.insert(eightWorkers.end(), {"--workers", "8"});
    const PlayThroughRun first = RunPlayThrough(oneWorker, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_TRUE(std::regex_search(first.output, std::regex("PlayThrough: journey hub-run ended in scene Overworld "
                                                           "after [0-9]+ frames and 30 moves\n")))
        << first.output;
    // The hub's taps in order: the way in, the helm, two objectives, the start; then the run, the end screen's
    // way on, the artifact's crate on the reward screen until it breaks and its way home.
    std::vector<std::string> taps;
    std::istringstream lines(first.record);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_match(line, m, std::regex("move [0-9]+ tap on (.*)")))
            if (taps.empty() || taps.back() != m.str(1))
                taps.push_back(m.str(1));
    EXPECT_EQ(PlayThroughCountLines(first.output, "PlayThrough: objects "), 2) << first.output;
    EXPECT_EQ(taps, (std::vector<std::string>{"StartButton", "Helm/Sign", "DungeonSelect/Search", "DungeonSelect/Start",
                                              "HomeButton", "the reward's prize",
                                              "RewardAnimationScreen(Clone)/ReturnHome"}));
    // The start, the run's end and the way home each saved the profile; the way home added the run's time to the
    // Jail (dungeon 3).
    EXPECT_GE(PlayThroughCountLines(first.record, "save "), 3) << first.record;
    const std::string json = PlayThroughProfileJson(folder + "/root");
    EXPECT_TRUE(std::regex_search(json, std::regex("\"SceneTimes\":\\{\"3\":[0-9.]+\\}"))) << json;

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

// Journey 3, a save killed mid-write: journey 2 ended at its fourth save (the run's end), its new bytes in the
// temporary file and the old file untouched. The next start on the same root takes the profile as the third save
// left it, to the byte of its JSON, and the temporary file is no profile to it.
TEST(PlayThroughJourneys, Journey3ASaveKilledMidWriteLosesNothingOfTheSaveBefore)
{
    const std::string folder = PlayThroughTestFolder("Journey3");
    const std::string root = folder + "/root";
    std::vector<std::string> killed = kHubRun;
    killed.insert(killed.end(), {"--root", root, "--kill-at-save", "4"});
    const PlayThroughRun first = RunPlayThrough(killed, folder, "killed");
    ASSERT_EQ(first.status, 9) << first.output;
    EXPECT_TRUE(std::regex_search(first.output, std::regex("PlayThrough: killed before renaming \"[^\"]+\\.savtmp\" "
                                                           "over \"[^\"]+\\.sav\"")))
        << first.output;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Documents/save"))
        files.push_back(entry.path().extension().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".bak", ".sav", ".savtmp"}));  // the backup is the second save
    const std::string saved = PlayThroughProfileJson(root);
    ASSERT_NE(saved, "");

    const PlayThroughRun reload = RunPlayThrough({"--journey", "reload", "--root", root}, folder, "reload");
    ASSERT_EQ(reload.status, 0) << reload.output;
    EXPECT_EQ(PlayThroughFirstError(reload.output), "");
    std::smatch loaded;
    ASSERT_TRUE(std::regex_search(reload.output, loaded, std::regex("PlayThrough: profile ([^\n]*)\n")))
        << reload.output;
    EXPECT_EQ(loaded.str(1), saved);
    EXPECT_EQ(PlayThroughCountLines(reload.record, "save "), 0) << "loading wrote: " << reload.record;
}

// Journey 4, the import from the earlier game: its hand-over file (the twelve tokens scrambled with the key) in
// the earlier game's folder beside this game's ("vexil" in the root's path becomes "quillmark"); the garden
// opened as a player opens it imports it and saves the record into the profile.
TEST(PlayThroughJourneys, Journey4TheGardenImportsTheEarlierGamesResultsIntoTheSave)
{
    const std::string folder = PlayThroughTestFolder("Journey4");
    const std::string key = "Old sails remember every wind";
    const std::string plain = "123]4]600]AR]xx]DP]50]70]EX]]NP]VV";
    std::string scrambled;
    for (size_t i = 0; i < plain.size(); ++i)
        scrambled += char(plain[i] ^ key[i % key.size()]);
    std::filesystem::create_directories(folder + "/quillmark/Documents");
    std::ofstream(folder + "/quillmark/Documents/imp.dat", std::ios::binary) << scrambled;
    const std::string root = folder + "/vexil";
    const std::vector<std::string> journey = {"--journey",    "import", "--profile", "Debug_MidJail",
                                              "--max-frames", "3000",   "--root",    root};
    const PlayThroughRun first = RunPlayThrough(journey, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_NE(first.output.find("Successfuly imported data"), std::string::npos) << first.output;
    EXPECT_GE(PlayThroughCountLines(first.record, "save "), 1);
    EXPECT_NE(PlayThroughProfileJson(root).find(
                  "\"BestImportData\":{\"Initialised\":true,\"Failed\":false,\"BestAllTimeScore\":123,"
                  "\"BestAceLevel\":4,\"BestTime\":\"00:10:00\",\"DidFarstrider\":true,\"DidTheMarlo\":false,"
                  "\"DidTavernbound\":true,\"EndGold\":50,\"EndExperience\":70,\"DidKingsblade\":true,"
                  "\"DidBrightmail\":false,\"DidHoldfast\":true,\"DidStarmetal\":true}"),
              std::string::npos)
        << PlayThroughProfileJson(root);
}

// The import journey with a --root of any name: the game finds the earlier game's folder by its own folder's name,
// so the driver keeps the game's folders in "<root>/vexil" and the hand-over beside them.
TEST(PlayThroughJourneys, TheImportJourneyPlaysWithARootOfAnyName)
{
    const std::string folder = PlayThroughTestFolder("ImportAnyRoot");
    const std::string root = folder + "/any-root";
    const PlayThroughRun run = RunPlayThrough({"--journey", "import", "--root", root}, folder, "import");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PlayThroughFirstError(run.output), "");
    EXPECT_NE(run.output.find("Successfuly imported data"), std::string::npos) << run.output;
    EXPECT_NE(PlayThroughProfileJson(root + "/vexil").find("\"BestImportData\":{\"Initialised\":true"),
              std::string::npos)
        << PlayThroughProfileJson(root + "/vexil");
}

// Journey 5, the endless screen's reset: "Debug_EndGallery" (the flight taken) opens the endless station, taps
// its restart and confirms it; the game starts over on a fresh profile one ace level higher under the same id,
// saved, the only profile in the store; the next start takes it.
TEST(PlayThroughJourneys, Journey5TheEndlessResetStartsOverOneAceLevelHigherAndSavesIt)
{
    const std::string folder = PlayThroughTestFolder("Journey5");
    const std::string root = folder + "/root";
    const PlayThroughRun first = RunPlayThrough(
        {"--journey", "endless", "--profile", "Debug_EndGallery", "--max-frames", "4000", "--root", root}, folder,
        "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_NE(first.output.find("did fresh player"), std::string::npos) << first.output;
    int profiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Documents/save"))
        profiles += entry.path().extension() == ".sav";
    EXPECT_EQ(profiles, 1);
    const std::string json = PlayThroughProfileJson(root);
    EXPECT_NE(json.find("\"CurrentAceLevel\":2,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"CurrentGold\":50,"), std::string::npos) << json;
    // The next start takes it (and, the lessons not done, starts them over).
    const PlayThroughRun reload = RunPlayThrough({"--journey", "reload", "--root", root}, folder, "reload");
    ASSERT_EQ(reload.status, 0) << reload.output;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(json, id, std::regex("\"id\":\"[^\"]+\"")));
    EXPECT_TRUE(std::regex_search(reload.output,
                                  std::regex("PlayThrough: profile \\{" + id.str() + ",[^\n]*\"CurrentAceLevel\":2,")))
        << reload.output;
}

// A damaged profile through the whole program: a run to its end screen on a fresh profile saves it twice, the
// second save keeping the first as its backup. The save cut to 480 bytes, the next start goes on from the backup
// (one line says so), plays the run to its end and saves over the cut file, which is kept aside (one line); the
// new save reads back: the start after it takes it, with no fallback.
TEST(PlayThroughJourneys, ACutProfileGivesWayToItsBackupAndTheNextSaveKeepsItAside)
{
    const std::string folder = PlayThroughTestFolder("CutProfile");
    const std::string root = folder + "/root";
    const std::vector<std::string> journey = {"--level",      "DungeonRun", "--skip-lessons",     "--seed", "6",
                                              "--moves",      "40",         "--until-end-screen", "--root", root,
                                              "--max-frames", "20000"};
    const PlayThroughRun first = RunPlayThrough(journey, folder, "first");
    ASSERT_EQ(first.status, 0) << first.output;
    std::string save;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Documents/save"))
        if (entry.path().extension() == ".sav")
            save = entry.path().string();
    ASSERT_NE(save, "");
    ASSERT_TRUE(std::filesystem::exists(save + ".bak")) << first.record;
    const std::string cut = PlayThroughReadFile(save).substr(0, 480);
    ASSERT_EQ(cut.size(), 480u);
    std::ofstream(save, std::ios::binary | std::ios::trunc) << cut;

    const PlayThroughRun second = RunPlayThrough(journey, folder, "second");
    ASSERT_EQ(second.status, 0) << second.output;
    std::string others;
    int fallbacks = 0;
    int keptAside = 0;
    std::istringstream lines(second.output);
    for (std::string line; std::getline(lines, line);) {
        fallbacks += line.find("does not read (") != std::string::npos &&
                     line.find("; the game goes on from its backup ") != std::string::npos;
        keptAside += line.find(".sav does not read; it is kept aside as ") != std::string::npos;
        if (line.find(" does not read") == std::string::npos)
            others += line + "\n";
    }
    EXPECT_EQ(fallbacks, 1) << second.output;
    EXPECT_EQ(keptAside, 1) << second.output;
    EXPECT_EQ(PlayThroughFirstError(others), "");
    EXPECT_EQ(second.output.find("did fresh player"), std::string::npos) << "a fresh profile in place of the backup";
    EXPECT_EQ(PlayThroughReadFile(save + ".damaged"), cut);
    EXPECT_GE(PlayThroughCountLines(second.record, "save "), 1) << second.record;

    const PlayThroughRun reload = RunPlayThrough({"--journey", "reload", "--root", root}, folder, "reload");
    ASSERT_EQ(reload.status, 0) << reload.output;
    EXPECT_EQ(reload.output.find("does not read"), std::string::npos) << reload.output;
    std::smatch loaded;
    ASSERT_TRUE(std::regex_search(reload.output, loaded, std::regex("PlayThrough: profile ([^\n]*)\n")))
        << reload.output;
    EXPECT_EQ(loaded.str(1), PlayThroughProfileJson(root));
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

// --help lists what the driver takes, its journeys and their defaults, and none of the engine's options it refuses.
TEST(PlayThroughJourneys, HelpListsOnlyWhatTheDriverTakes)
{
    const PlayThroughRun help = RunPlayThrough({"--help"}, PlayThroughTestFolder("Help"), "help");
    EXPECT_EQ(help.status, 2) << help.output;
    for (const char* taken : {"--journey", "--root", "--fixture", "--seed", "--now", "--workers", "--level",
                              "--profile", "--screen", "hub-run", "its test's arguments: --profile Debug_StartOfJail"})
        EXPECT_NE(help.output.find(taken), std::string::npos) << taken << " is not listed: " << help.output;
    for (const char* refused : {"--input", "--audio-out", "--screenshot", "--frames", "--headless", "--virtual-clock"})
        EXPECT_EQ(help.output.find(refused), std::string::npos) << refused << " is listed: " << help.output;
}

// A journey's test arguments are its defaults: given --root and --moves besides, "run" still starts in the run
// scene past the lessons on seed 6 (on the given arguments alone it would wait at the title until its frame cap)
// and plays the moves given.
TEST(PlayThroughJourneys, AJourneysArgumentsAreItsDefaultsEachReplacedOnlyByTheSameOptionGiven)
{
    const std::string folder = PlayThroughTestFolder("JourneyDefaults");
    const std::string root = folder + "/root";
    const PlayThroughRun run = RunPlayThrough({"--journey", "run", "--root", root, "--moves", "3"}, folder, "run");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex("PlayThrough: journey run ended in scene DungeonRun after [0-9]+ frames and 3 moves\n")))
        << run.output;
    EXPECT_EQ(PlayThroughCountLines(run.record, "move "), 3);
}

// Journey 1, the first start: a fresh profile, the tutorial on, from the title to the first run's end and back on
// the boat. The lessons are recorded in their order (7 and 1 on the boat, 2 to 6 in the first run) in the profile
// the journey saved, the slide lesson's row was dragged on its tile, and the record replays at one and eight workers.
TEST(PlayThroughJourneys, Journey1PlaysTheFirstStartThroughTheLessonsAndBackToTheBoat)
{
    const std::string folder = PlayThroughTestFolder("Journey1");
    auto run = [&](const std::string& name, const char* workers) {
        return RunPlayThrough({"--journey", "first-start", "--max-frames", "20000", "--hash-every", "60", "--workers",
                               workers, "--root", folder + "/" + name + "-root"},
                              folder, name);
    };
    const PlayThroughRun first = run("first", "1");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(PlayThroughFirstError(first.output), "");
    EXPECT_TRUE(std::regex_search(
        first.output, std::regex("PlayThrough: journey first-start ended in scene Overworld after [0-9]+ frames")))
        << first.output;
    // The lessons started in their order.
    size_t from = 0;
    for (const char* lesson :
         {"Tutorial07CantCross:Start()", "Tutorial01EnterDungeon:Start()", "Tutorial02Encounters:Start()",
          "Tutorial04Treasure:Start()", "Tutorial05HowLong:Start()", "Tutorial06FirstLoss:Start()"}) {
        const size_t at = first.output.find(lesson, from);
        ASSERT_NE(at, std::string::npos) << lesson << " missing after the lessons before it";
        from = at;
    }
    EXPECT_TRUE(std::regex_search(first.record, std::regex("move [0-9]+ row [0-9] of Tile_9 by ")));
    EXPECT_NE(first.record.find("tap on the title's start"), std::string::npos);
    EXPECT_NE(first.record.find("tap on the station Helm"), std::string::npos);
    EXPECT_NE(first.record.find("tap on the end screen's return"), std::string::npos);
    // The profile on disk: the seven lessons, recorded in that order.
    std::string viewed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "/first-root"))
        if (entry.path().extension() == ".sav") {
            std::smatch match;
            const std::string bytes = PlayThroughReadFile(entry.path().string());
            if (std::regex_search(bytes, match, std::regex("\"tutorialsViewed\":\\{[^}]*\\}")))
                viewed = match.str();
        }
    EXPECT_EQ(viewed,
              "\"tutorialsViewed\":{\"7\":true,\"1\":true,\"2\":true,\"3\":true,\"4\":true,\"5\":true,"
              "\"6\":true}");

    const PlayThroughRun second = run("second", "1");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.record, first.record) << "two first starts differ (records in " << folder << ")";
    const PlayThroughRun eight = run("eight", "8");
    ASSERT_EQ(eight.status, 0) << eight.output;
    EXPECT_EQ(eight.record, first.record) << "one and eight workers differ (records in " << folder << ")";
}

}  // namespace
