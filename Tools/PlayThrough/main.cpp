// The play-through driver: the game played by its bot (Tools/PlayThrough/Bot/PlayBot.h), headless, start to end,
// with no hand in the loop, and a record that replays to the byte.
//   PlayThrough [--bundle <game bundle>] [--journey run] [--moves <n>] [--until-scene <name>] [--until-end-screen]
//               [--drag-frames <n>] [--skip-lessons]
//               [--max-frames <n>] [--wall-seconds <s>] [--hash-every <n>] [--record <file>] [--root <folder>]
//               [--fixture <profile.json>] [--hand-over <file>] [--kill-at-save <n>] [--object-margin <percent>]
//               [--layout-check]
//               [the programs' options: --seed, --now, --workers, --level, --screen, --profile]
// --help lists the options the driver takes and the journeys. The bundle defaults to the build's game bundle. A
// journey named with --journey plays with the arguments its test gives it (PlayThroughJourneys.cpp, listed by
// --help) as its defaults, each replaced by the same option given, so that `PlayThrough --journey <name>` plays
// every journey to its end, with --root or any other option added too; a command line of nothing but --bundle
// and --record plays "run" so. --fixture lays a
// profile fixture (a file of Content/Game when the path is relative) into the root as the game's save, as
// Content/Game/SaveFixture.cmake frames it. --hand-over lays the earlier game's hand-over file (its plain text, of
// Content/Game when relative) scrambled with the build's key into the earlier game's folder beside the root, as
// the earlier game leaves it: the root is then "<temporary folder>/vexil" (or the --root folder when its last folder
// is "vexil", else "<--root>/vexil"), the file "<its parent>/<the earlier game's token>/Documents/imp.dat".
// The engine runs in this process on the virtual clock (1/60 s a player loop, the fixed step as the project sets
// it), its scripts seeded (--seed, default 1: Random, System.Random, Guid.NewGuid) and its calendar fixed (--now,
// default 2024-05-01T12:00:00Z), its application folders under a fresh temporary root (removed at the end unless
// --root names one, which is kept: a later run finds its saves). Each frame the bot looks at the scene and, when
// its last gesture is played out, plans the next; the gesture's touches go through the platform layer's touch
// entry points into the touch table (TouchScript.h's queue), as a device's do, and the back key through the key
// table. The journey "run" (the default) plays the board: a spell tile is tapped when there is one, else the
// best line shift is dragged; it ends when --moves moves were played and the board is at rest, or when the scene
// --until-scene is loaded (the run's end back in the hub), or, with --until-end-screen, when the run's end screen
// has tallied the run (the bot stops playing after --moves moves, so the party is held up until its run ends).
//
// The record (--record, else none): "frame <n> <hash>" for every --hash-every'th frame (30) and the last, the hash
// of what the scene shows (PlayBot::SceneState); "save <frame> <file> <hash>" whenever a save file under the root
// changed (its bytes: the profile's JSON in its save-file record); "move <frame> <what>" for each gesture. Two runs
// with one seed give the same record, at any worker count.
//
// The caps: --max-frames (20000) and --wall-seconds (600) each end the run with status 1 and its last state
// ("PlayThrough: frame cap ...: scene DungeonRun, step <what the bot waited for>, last move <move>").
// --kill-at-save <n> ends the process (status 9, no shutdown) when the n'th save file is about to be renamed into
// place: its new bytes are in the temporary file, the old file untouched, as when the device dies mid-write.
// --object-margin <percent> (0: off) checks for leaks across scene loads: 120 frames into the first scene, and again
// 120 frames after each return to it, the engine's live objects and the bytes of the script objects still reachable
// (after a full collection) are logged ("PlayThrough: objects <n>, script heap <bytes> bytes at frame <f>"). A return
// with more objects than the first scene had by more than the margin fails the run, and so does a script heap above
// the second return's by more than the margin: the scripts' singletons keep the last scene's graph until the next
// one replaces it, and what the game makes once (its pools, its caches, the sprite definitions of what the runs
// showed, the profile's records) is made during the first two round trips, so the heap's level is the one after a
// second round trip (journey "hub-returns" played for ten round trips: 2.2 MB in the first hub, 3.38 MB after the
// first return, 3.71 to 3.79 MB from the second on, with no growth). The heap's blocks in use are not judged: how
// the survivors spread over the blocks moves them by a tenth from one return to the next (4.6 to 5.1 MB over the
// same ten returns).
// Exit status 0 when the journey ended, 1 when it failed or a cap was reached, 2 for a refused command line.
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Canvas/UIModule.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/TouchScript.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ProgramOptions.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Text/TextRenderingModule.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"
#include "Tools/PlayThrough/PlayThroughJourney.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// --kill-at-save: the save renames counted so far and the one that ends the process (0: none).
int s_PlayThroughSaveRenames = 0;
int s_PlayThroughKillAtSave = 0;
// --object-margin, in percent (0: no check).
long s_PlayThroughObjectMargin = 0;
// Frames into a scene before its objects are counted: its start has run and settled.
constexpr long kPlayThroughCountAfterFrames = 120;
// The return to the first scene whose script heap sets the level the later returns are held to.
constexpr int kPlayThroughHeapLevelReturn = 2;

// --layout-check: the screen's layout judged as the journey plays (PlayBot::FindLayoutFaults), every few frames. A
// fault is one when it has stood still for a while (the same text, the same problem, its letters in the same place
// to the pixel): a text that flies in, scrolls past with the lane or fades out crosses an edge for a moment and is
// not one. Each is said once ("PlayThrough: layout at frame <n>: ..."), and any fails the run.
bool s_PlayThroughLayoutCheck = false;
constexpr long kPlayThroughLayoutEvery = 5;
constexpr int kPlayThroughLayoutSteadyChecks = 9;
constexpr float kPlayThroughLayoutSlack = 2.0f;
struct PlayThroughLayoutWatch {
    Game::PlayBot::LayoutRect rect;
    int checks = 0;
};
std::map<std::string, PlayThroughLayoutWatch> s_PlayThroughLayoutWatches;
std::vector<std::string> s_PlayThroughLayoutFaults;
std::set<std::string> s_PlayThroughLayoutSaid;

bool PlayThroughSameRect(const Game::PlayBot::LayoutRect& a, const Game::PlayBot::LayoutRect& b)
{
    return std::abs(a.left - b.left) < 1 && std::abs(a.right - b.right) < 1 && std::abs(a.bottom - b.bottom) < 1 &&
           std::abs(a.top - b.top) < 1;
}

void PlayThroughCheckLayout(long frame)
{
    std::map<std::string, PlayThroughLayoutWatch> watches;
    for (const Game::PlayBot::LayoutFault& fault : Game::PlayBot::FindLayoutFaults(kPlayThroughLayoutSlack)) {
        const std::string key = fault.screen + "|" + fault.object + "|" + fault.problem;
        PlayThroughLayoutWatch watch{fault.rect, 1};
        if (auto before = s_PlayThroughLayoutWatches.find(key);
            before != s_PlayThroughLayoutWatches.end() && PlayThroughSameRect(before->second.rect, fault.rect))
            watch.checks = before->second.checks + 1;
        watches[key] = watch;
        if (watch.checks < kPlayThroughLayoutSteadyChecks || !s_PlayThroughLayoutSaid.insert(key).second)
            continue;
        char where[160];
        std::snprintf(where, sizeof(where), " (its letters %.0f %.0f %.0f %.0f, against %.0f %.0f %.0f %.0f)",
                      double(fault.rect.left), double(fault.rect.bottom), double(fault.rect.right),
                      double(fault.rect.top), double(fault.frame.left), double(fault.frame.bottom),
                      double(fault.frame.right), double(fault.frame.top));
        const std::string line =
            "screen " + fault.screen + ": " + fault.object + " \"" + fault.text + "\" " + fault.problem + where;
        s_PlayThroughLayoutFaults.push_back(line);
        ConsolePrintf("PlayThrough: layout at frame %ld: %s\n", frame, line.c_str());
    }
    s_PlayThroughLayoutWatches = std::move(watches);
}

// The errors the engine and the scripts logged (a script exception, a missing content name): each fails the run,
// the first said at its end. Every line still reaches the console.
std::atomic<int> s_PlayThroughErrors{0};
std::string s_PlayThroughFirstError;
std::mutex s_PlayThroughErrorLock;

int PlayThroughWatchConsole(int kind, const char* format, va_list arguments)
{
    if (kind == kConsoleError || kind == kConsoleAssert) {
        if (s_PlayThroughErrors.fetch_add(1) == 0) {
            va_list copy;
            va_copy(copy, arguments);
            char text[512];
            std::vsnprintf(text, sizeof(text), format, copy);
            va_end(copy);
            std::lock_guard<std::mutex> hold(s_PlayThroughErrorLock);
            s_PlayThroughFirstError = text;
            while (!s_PlayThroughFirstError.empty() &&
                   (s_PlayThroughFirstError.back() == '\n' || s_PlayThroughFirstError.back() == ' '))
                s_PlayThroughFirstError.pop_back();
        }
    }
    return 1;
}

bool PlayThroughNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || read < low || read > high)
        return false;
    value = read;
    return true;
}

// The usage: the driver's own options, its journeys, then the programs' options. Status kProgramExitUsage.
int ReportPlayThroughUsage(const std::string& error)
{
    if (!error.empty())
        std::fprintf(stderr, "PlayThrough: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: PlayThrough [--journey <name>] [the driver's options] [the programs' options]\n"
                 "The game played headless by its bot, start to end; exit status 0 when the journey ended, 1 when it\n"
                 "failed or a cap was reached, 2 for a refused command line. The driver's options:\n"
                 "  --journey <name>       the journey to play (default: run), its test's arguments (below) its\n"
                 "                         defaults: an option given replaces the same option of them\n"
                 "  --moves <n>            the board moves to play (default 12)\n"
                 "  --until-scene <name>   \"run\" ends when this scene is loaded\n"
                 "  --until-end-screen     \"run\" ends when the run's end screen has tallied the run\n"
                 "  --skip-lessons         start past the lessons\n"
                 "  --drag-frames <n>      the frames of a drag (default 8)\n"
                 "  --max-frames <n>       fail the run after n frames (default 20000)\n"
                 "  --wall-seconds <s>     fail the run after s seconds of wall-clock time (default 600)\n"
                 "  --hash-every <n>       a frame hash in the record every n frames (default 30)\n"
                 "  --record <file>        write the record of frame hashes, saves and moves\n"
                 "  --root <folder>        the application folders (kept; default: a fresh temporary folder; with\n"
                 "                         --hand-over, <folder>/vexil unless its name is vexil)\n"
                 "  --fixture <file.json>  lay a profile fixture (of Content/Game if relative) as the game's save\n"
                 "  --hand-over <file>     lay the earlier game's hand-over (its text, of Content/Game if relative)\n"
                 "  --kill-at-save <n>     end the process as the n'th save file is about to be renamed (status 9)\n"
                 "  --object-margin <pct>  fail the run when scene loads leak objects or script heap beyond it\n"
                 "  --layout-check         fail the run when a shown text stands cut by the screen, outside its\n"
                 "                         button or panel, or over another text\n"
                 "  --bundle <folder>      the game's bundle (default: the build's, %s)\n"
                 "The journeys:\n%s"
                 "The engine's options it takes (always headless, on the virtual clock):\n"
                 "  --seed <n>             seed the scripts' random numbers and GUIDs (default 1)\n"
                 "  --now <date>           the calendar time at start-up, ISO 8601 (default 2024-05-01T12:00:00Z)\n"
                 "  --workers <n>          the job and script pool worker threads, 0 to 128\n"
                 "  --level <level>        start at this level (scene name or index) instead of level 0\n"
                 "  --profile <name>       start from the prepared profile of that name instead of the saves\n"
                 "  --screen <w>x<h>       the main screen's size in pixels (default 1136x640)\n"
                 "  --help                 this text\n",
                 VEXIL_PLAYTHROUGH_BUNDLE, PlayThroughJourneyList().c_str());
    return kProgramExitUsage;
}

// An option and the words after it up to the next option: "--seed 6" is {"--seed", "6"}, "--skip-lessons" itself.
std::vector<std::vector<std::string>> PlayThroughOptionWords(const std::vector<std::string>& words)
{
    std::vector<std::vector<std::string>> options;
    for (const std::string& word : words) {
        if (options.empty() || word.rfind("--", 0) == 0)
            options.push_back({});
        options.back().push_back(word);
    }
    return options;
}

// The command line a journey plays with. A journey named with --journey takes its test's arguments as defaults:
// each stands unless the command line gives the same option (a profile given, prepared or as a fixture, stands for
// the other), so --root or --workers added still play it to its end. With no --journey, a command line of nothing
// but --bundle and --record plays "run" on its defaults, and any other is played as it is given.
std::vector<std::string> PlayThroughCommandLine(int argc, char** argv)
{
    const std::vector<std::string> given(argv, argv + argc);
    const std::vector<std::vector<std::string>> options =
        PlayThroughOptionWords(std::vector<std::string>(given.begin() + 1, given.end()));
    const PlayThroughJourney* named = nullptr;
    bool onlyOutputs = true;
    std::vector<std::string> names;
    for (const std::vector<std::string>& option : options) {
        names.push_back(option[0]);
        if (option[0] == "--journey" && option.size() == 2)
            named = FindPlayThroughJourney(option[1]);
        else if (option[0] != "--bundle" && option[0] != "--record")
            onlyOutputs = false;
        if (option[0] == "--profile" || option[0] == "--fixture")
            names.insert(names.end(), {"--profile", "--fixture"});
    }
    if (named == nullptr && onlyOutputs)
        named = FindPlayThroughJourney("run");
    if (named == nullptr)
        return given;
    std::vector<std::string> defaults;
    std::istringstream words(named->defaults);
    for (std::string word; words >> word;)
        defaults.push_back(word);
    std::vector<std::string> line = {given[0]};
    for (const std::vector<std::string>& option : PlayThroughOptionWords(defaults)) {
        if (std::find(names.begin(), names.end(), option[0]) == names.end())
            line.insert(line.end(), option.begin(), option.end());
    }
    line.insert(line.end(), given.begin() + 1, given.end());
    return line;
}

// A fixture's path: as given when it is a file, else in the game's content folder.
std::filesystem::path PlayThroughFixturePath(const std::string& fixture)
{
    std::filesystem::path path(fixture);
    if (path.is_relative() && !std::filesystem::exists(path))
        path = std::filesystem::path(VEXIL_GAME_CONTENT_DIR) / path;
    return path;
}

// Lays the earlier game's hand-over file beside the root (named "vexil"): the text scrambled with the build's key.
bool PlayThroughLayHandOver(const std::string& file, const std::filesystem::path& root)
{
    if (root.filename() != "vexil") {
        std::fprintf(stderr, "PlayThrough: --hand-over: the root \"%s\" is not a folder \"vexil\"\n", root.c_str());
        return false;
    }
    std::ifstream in(PlayThroughFixturePath(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "PlayThrough: --hand-over: no hand-over text \"%s\"\n", file.c_str());
        return false;
    }
    std::string token = VEXIL_IMPORT_PRODUCT_TOKEN;
    for (char& c : token)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string key = VEXIL_IMPORT_KEY;
    std::string scrambled = text.str();
    while (!scrambled.empty() && (scrambled.back() == '\n' || scrambled.back() == '\r'))
        scrambled.pop_back();
    for (size_t i = 0; i < scrambled.size(); ++i)
        scrambled[i] = char(scrambled[i] ^ key[i % key.size()]);
    const std::filesystem::path folder = root.parent_path() / token / "Documents";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    std::ofstream out(folder / "imp.dat", std::ios::binary | std::ios::trunc);
    out << scrambled;
    out.close();
    if (failure || !out) {
        std::fprintf(stderr, "PlayThrough: --hand-over: can not write \"%s\"\n", (folder / "imp.dat").c_str());
        return false;
    }
    return true;
}

// Lays the profile fixture into the root as the game's save (Content/Game/SaveFixture.cmake, run by CMake).
bool PlayThroughLayFixture(const std::string& fixture, const std::string& root)
{
    const std::filesystem::path profile = PlayThroughFixturePath(fixture);
    if (!std::filesystem::is_regular_file(profile)) {
        std::fprintf(stderr, "PlayThrough: --fixture: no profile fixture \"%s\"\n", fixture.c_str());
        return false;
    }
    std::vector<std::string> words = {VEXIL_CMAKE_COMMAND, "-DPROFILE=" + profile.string(), "-DROOT=" + root, "-P",
                                      std::string(VEXIL_GAME_CONTENT_DIR) + "/SaveFixture.cmake"};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "PlayThrough: --fixture: \"%s\" could not be laid into \"%s\"\n", fixture.c_str(),
                     root.c_str());
        return false;
    }
    return true;
}

// Splits the command line: the driver's own options, the rest for the programs' parser.
bool ParsePlayThroughOptions(int argc, char** argv, PlayThroughOptions& options, std::vector<const char*>& rest,
                             std::string& error)
{
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long number = 0;
        if (name == "--help" || name == "-h") {
            error.clear();
            return false;
        } else if (name == "--skip-lessons") {
            options.skipLessons = true;
        } else if (name == "--until-end-screen") {
            options.untilEndScreen = true;
        } else if (name == "--layout-check") {
            s_PlayThroughLayoutCheck = true;
        } else if (name == "--journey") {
            const char* text = value();
            if (text == nullptr)
                return false;
            options.journey = text;
            if (FindPlayThroughJourney(options.journey) == nullptr) {
                error = "--journey: \"" + options.journey + "\" is no journey (" + PlayThroughJourneyNames() + ")";
                return false;
            }
        } else if (name == "--until-scene" || name == "--record" || name == "--root" || name == "--fixture" ||
                   name == "--hand-over") {
            const char* text = value();
            if (text == nullptr)
                return false;
            (name == "--until-scene" ? options.untilScene
             : name == "--record"    ? options.record
             : name == "--root"      ? options.root
             : name == "--fixture"   ? options.fixture
                                     : options.handOver) = text;
        } else if (name == "--moves" || name == "--drag-frames" || name == "--max-frames" || name == "--wall-seconds" ||
                   name == "--hash-every" || name == "--kill-at-save" || name == "--object-margin") {
            const char* text = value();
            if (text == nullptr)
                return false;
            const bool zeroAllowed = name == "--moves" || name == "--kill-at-save" || name == "--object-margin";
            if (!PlayThroughNumber(text, zeroAllowed ? 0 : 1, 100000000, number)) {
                error = name + ": \"" + text + "\" is not a whole number in range";
                return false;
            }
            if (name == "--moves")
                options.moves = number;
            else if (name == "--drag-frames")
                options.dragFrames = int(std::min(number, 600L));
            else if (name == "--max-frames")
                options.maxFrames = number;
            else if (name == "--wall-seconds")
                options.wallSeconds = double(number);
            else if (name == "--hash-every")
                options.hashEvery = number;
            else if (name == "--object-margin")
                s_PlayThroughObjectMargin = number;
            else
                s_PlayThroughKillAtSave = int(number);
        } else {
            rest.push_back(argv[i]);
        }
    }
    return true;
}

std::string PlayThroughHex(uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

uint64_t PlayThroughHash(const std::string& bytes) { return MurmurHash64A(bytes.data(), bytes.size(), 0x5eed); }

bool PlayThroughIsSaveFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    return path.extension() == ".sav" || name == "settings.dat";
}

// The save files under the root and their bytes' hashes.
std::map<std::string, uint64_t> PlayThroughSaves(const std::string& root)
{
    std::map<std::string, uint64_t> saves;
    std::error_code failure;
    for (auto it = std::filesystem::recursive_directory_iterator(root, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        if (!it->is_regular_file(failure) || !PlayThroughIsSaveFile(it->path()))
            continue;
        std::ifstream file(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        saves[std::filesystem::relative(it->path(), root, failure).string()] = PlayThroughHash(bytes.str());
    }
    return saves;
}

bool PlayThroughWriteRecord(const std::string& path, const std::vector<std::string>& record)
{
    if (path.empty())
        return true;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : record)
        file << line << '\n';
    file.close();
    if (!file) {
        std::fprintf(stderr, "PlayThrough: can not write the record \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// --kill-at-save: every rename of the process comes here first (the program's own definition is the one the
// dynamic linker binds), so the n'th rename onto a save file ends the process before it happens.
extern "C" int rename(const char* from, const char* to)
{
    using RenameFunction = int (*)(const char*, const char*);
    static RenameFunction real = reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"));
    if (s_PlayThroughKillAtSave > 0 && to != nullptr && PlayThroughIsSaveFile(std::filesystem::path(to)) &&
        ++s_PlayThroughSaveRenames == s_PlayThroughKillAtSave) {
        std::fprintf(stderr, "PlayThrough: killed before renaming \"%s\" over \"%s\"\n", from, to);
        std::fflush(stderr);
        _exit(9);
    }
    return real(from, to);
}

int main(int argc, char** argv)
{
    std::vector<std::string> line = PlayThroughCommandLine(argc, argv);
    std::vector<char*> words;
    for (std::string& word : line)
        words.push_back(word.data());
    PlayThroughOptions journey;
    std::vector<const char*> rest;
    std::string error;
    if (!ParsePlayThroughOptions(int(words.size()), words.data(), journey, rest, error))
        return ReportPlayThroughUsage(error);
    ProgramOptions options;
    if (!ParseProgramOptions(int(rest.size()), rest.data(), options, error))
        return ReportPlayThroughUsage(error);
    if (options.bundle.empty())
        options.bundle = VEXIL_PLAYTHROUGH_BUNDLE;
    if (!options.screenshot.empty() || !options.frameShots.empty() || !options.input.empty() ||
        !options.audioOut.empty())
        return ReportPlayThroughUsage("--screenshot, --screenshot-at, --input and --audio-out are not the driver's");
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 1;
    }
    if (!options.hasNow)
        options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.virtualClock = true;
    options.headless = true;

    // The application folders: a fresh root (in a folder of its own beside the earlier game's with --hand-over), or
    // the one given (kept).
    std::string root = journey.root;
    std::string made;
    const bool ownRoot = root.empty();
    if (ownRoot) {
        std::string pattern = (std::filesystem::temp_directory_path() / "PlayThrough-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "PlayThrough: can not make a temporary folder: %s\n", std::strerror(errno));
            return kProgramExitRunFailed;
        }
        made = pattern;
        root = journey.handOver.empty() ? made : made + "/vexil";
        std::error_code failure;
        std::filesystem::create_directories(root, failure);
    } else {
        // The game finds the earlier game's folder by its own folder's name, so a hand-over needs a root named
        // "vexil": a --root of another name holds one.
        std::filesystem::path given = std::filesystem::absolute(root).lexically_normal();
        if (given.filename().empty())
            given = given.parent_path();
        if (!journey.handOver.empty() && given.filename() != "vexil")
            given /= "vexil";
        std::error_code failure;
        std::filesystem::create_directories(given, failure);
        root = given.string();
    }
    setenv("VEXIL_ROOT", root.c_str(), 1);
    if ((!journey.fixture.empty() && !PlayThroughLayFixture(journey.fixture, root)) ||
        (!journey.handOver.empty() && !PlayThroughLayHandOver(journey.handOver, root))) {
        if (ownRoot) {
            std::error_code failure;
            std::filesystem::remove_all(made, failure);
        }
        return kProgramExitRunFailed;
    }

    SetConsoleOutputHook(&PlayThroughWatchConsole);
    const auto removeRoot = [&] {
        if (ownRoot) {
            std::error_code failure;
            std::filesystem::remove_all(made, failure);
        }
    };
    if (!StartPlayThroughEngine(options, rest, journey.skipLessons)) {
        removeRoot();
        return kProgramExitRunFailed;
    }

    const PlayThroughJourney& played = *FindPlayThroughJourney(journey.journey);
    PlayThroughState state;
    state.saves = PlayThroughSaves(root);
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    std::string failure;
    long sceneSince = 0;
    size_t firstObjects = 0;
    size_t heapLevel = 0;
    int returns = 0;
    for (;; ++state.frame) {
        const std::string scene = Game::PlayBot::SceneName();
        if (scene != state.scene)
            sceneSince = state.frame;
        state.scene = scene;
        if (state.firstScene.empty())
            state.firstScene = state.scene;
        if (s_PlayThroughObjectMargin > 0 && state.scene == state.firstScene &&
            state.frame - sceneSince == kPlayThroughCountAfterFrames) {
            size_t objects = 0;
            size_t heap = 0;
            PlayThroughObjectCounts(objects, heap);
            ConsolePrintf("PlayThrough: objects %zu, script heap %zu bytes at frame %ld\n", objects, heap, state.frame);
            const size_t allowed = size_t(100 + s_PlayThroughObjectMargin);
            if (firstObjects == 0) {
                firstObjects = objects;
            } else if (objects * 100 > firstObjects * allowed) {
                failure = "objects leaked across scene loads: " + std::to_string(objects) + " against " +
                          std::to_string(firstObjects) + " at the first " + state.firstScene + " (margin " +
                          std::to_string(s_PlayThroughObjectMargin) + "%)";
                break;
            } else if (++returns == kPlayThroughHeapLevelReturn) {
                heapLevel = heap;
            } else if (returns > kPlayThroughHeapLevelReturn && heap * 100 > heapLevel * allowed) {
                failure = "the script heap grew across scene loads: " + std::to_string(heap) + " bytes against " +
                          std::to_string(heapLevel) + " at return " + std::to_string(kPlayThroughHeapLevelReturn) +
                          " (margin " + std::to_string(s_PlayThroughObjectMargin) + "%)";
                break;
            }
        }
        if (played.done(journey, state))
            break;
        if (state.frame >= journey.maxFrames) {
            failure = "frame cap " + std::to_string(journey.maxFrames) + " reached";
            break;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (wall > journey.wallSeconds) {
            failure = "wall-clock cap " + std::to_string(long(journey.wallSeconds)) + " s reached at frame " +
                      std::to_string(state.frame);
            break;
        }
        played.turn(journey, state);
        if (!state.failure.empty()) {
            failure = state.failure;
            break;
        }
        PlayThroughFrame();
        if (s_PlayThroughLayoutCheck && (state.frame + 1) % kPlayThroughLayoutEvery == 0)
            PlayThroughCheckLayout(state.frame + 1);
        if (journey.hashEvery > 0 && (state.frame + 1) % journey.hashEvery == 0)
            state.record.push_back("frame " + std::to_string(state.frame + 1) + " " +
                                   PlayThroughHex(PlayThroughHash(Game::PlayBot::SceneState())));
        const std::map<std::string, uint64_t> saves = PlayThroughSaves(root);
        for (const auto& [name, hash] : saves) {
            auto before = state.saves.find(name);
            if (before == state.saves.end() || before->second != hash)
                state.record.push_back("save " + std::to_string(state.frame + 1) + " " + name + " " +
                                       PlayThroughHex(hash));
        }
        state.saves = saves;
    }
    state.record.push_back("frame " + std::to_string(state.frame) + " " +
                           PlayThroughHex(PlayThroughHash(Game::PlayBot::SceneState())));
    if (failure.empty() && !s_PlayThroughLayoutFaults.empty())
        failure = std::to_string(s_PlayThroughLayoutFaults.size()) +
                  " layout faults, the first: " + s_PlayThroughLayoutFaults.front();
    if (failure.empty() && s_PlayThroughErrors.load() > 0) {
        std::lock_guard<std::mutex> hold(s_PlayThroughErrorLock);
        failure = "the game logged " + std::to_string(s_PlayThroughErrors.load()) + " errors, the first \"" +
                  s_PlayThroughFirstError + "\"";
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "PlayThrough: %s: scene %s, step %s, last move %s\n", failure.c_str(),
                     state.scene.empty() ? "(none)" : state.scene.c_str(), state.step.c_str(), state.lastMove.c_str());
        status = kProgramExitRunFailed;
    } else {
        ConsolePrintf("PlayThrough: journey %s ended in scene %s after %ld frames and %ld moves\n",
                      journey.journey.c_str(), state.scene.c_str(), state.frame, state.taken);
    }
    if (!PlayThroughWriteRecord(journey.record, state.record))
        status = kProgramExitRunFailed;

    StopPlayThroughEngine();
    removeRoot();
    return status;
}
