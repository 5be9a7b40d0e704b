// The play-through driver: the game played by its bot (Tools/PlayThrough/Bot/PlayBot.h), headless, start to end,
// with no hand in the loop, and a record that replays to the byte.
//   PlayThrough --bundle <game bundle> [--journey run] [--moves <n>] [--until-scene <name>] [--until-end-screen]
//               [--drag-frames <n>]
//               [--max-frames <n>] [--wall-seconds <s>] [--hash-every <n>] [--record <file>] [--root <folder>]
//               [--kill-at-save <n>] [--object-margin <percent>]
//               [the programs' options: --seed, --now, --workers, --level, --screen]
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
// 120 frames after each return to it, the engine's live objects and the script heap's bytes in use (after a full
// collection) are logged ("PlayThrough: objects <n>, script heap <bytes> bytes at frame <f>"). A return with more
// objects than the first scene had by more than the margin fails the run, and so does a script heap above the
// second return's by more than the margin: the scripts' singletons keep the last scene's graph until the next one
// replaces it, and what the game makes once (its pools, its caches, the profile's records) is made during the
// first two round trips, so the heap's level is the one after a second round trip (journey "hub-returns": 4.2 to
// 4.4 MB from the second return on, 3.7 MB after the first).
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

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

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
        if (name == "--skip-lessons") {
            options.skipLessons = true;
        } else if (name == "--until-end-screen") {
            options.untilEndScreen = true;
        } else if (name == "--journey") {
            const char* text = value();
            if (text == nullptr)
                return false;
            options.journey = text;
            if (FindPlayThroughJourney(options.journey) == nullptr) {
                error = "--journey: \"" + options.journey + "\" is no journey (" + PlayThroughJourneyNames() + ")";
                return false;
            }
        } else if (name == "--until-scene" || name == "--record" || name == "--root") {
            const char* text = value();
            if (text == nullptr)
                return false;
            (name == "--until-scene" ? options.untilScene : name == "--record" ? options.record : options.root) = text;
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
    PlayThroughOptions journey;
    std::vector<const char*> rest;
    std::string error;
    if (!ParsePlayThroughOptions(argc, argv, journey, rest, error))
        return ReportProgramUsage("PlayThrough", error);
    ProgramOptions options;
    if (!ParseProgramOptions(int(rest.size()), rest.data(), options, error))
        return ReportProgramUsage("PlayThrough", error);
    if (options.bundle.empty())
        return ReportProgramUsage("PlayThrough", "--bundle names the game's bundle");
    if (!options.screenshot.empty() || !options.input.empty() || !options.audioOut.empty())
        return ReportProgramUsage("PlayThrough", "--screenshot, --input and --audio-out are not the driver's");
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 1;
    }
    if (!options.hasNow)
        options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.virtualClock = true;
    options.headless = true;

    // The application folders: a fresh root, or the one given (kept).
    std::string root = journey.root;
    const bool ownRoot = root.empty();
    if (ownRoot) {
        std::string pattern = (std::filesystem::temp_directory_path() / "PlayThrough-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "PlayThrough: can not make a temporary folder: %s\n", std::strerror(errno));
            return kProgramExitRunFailed;
        }
        root = pattern;
    } else {
        std::error_code failure;
        std::filesystem::create_directories(root, failure);
        root = std::filesystem::absolute(root).string();
    }
    setenv("VEXIL_ROOT", root.c_str(), 1);

    SetConsoleOutputHook(&PlayThroughWatchConsole);
    const auto removeRoot = [&] {
        if (ownRoot) {
            std::error_code failure;
            std::filesystem::remove_all(root, failure);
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
