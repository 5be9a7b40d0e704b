// The whole-run harness: one run of the game's run scene, headless on the game's bundle, from its start to its end
// screen, with the run's development log on (Game/Run/Controller/RunEventLog.h).
//   WholeRun --bundle <game bundle> [--dungeon <name>] [--moves <n>] [--hash-every <n>] [--max-frames <n>]
//            [the programs' options: --seed, --now, --workers, --screen]
// The engine is the play-through driver's (Tools/PlayThrough/PlayThroughEngine.h): the virtual clock, the scripts
// seeded, past the lessons. The run scene started alone plays its debug dungeon; the harness then carries the
// dungeon named by --dungeon ("Pyramid") on a token of its own into a fresh load of the scene, as the hub's dungeon
// select does. The bot waits for the party's first engagement with a monster, then plays up to --moves moves (a
// spell tap, else its best line shift, whenever its last gesture is played out) and lets the party be held up, so
// the run ends. Printed: "WholeRun: move <frame> <what>" per gesture, "WholeRun: frame <n> <hash>" every
// --hash-every'th frame (60) and at the end, the hash of what the scene shows (PlayBot::SceneState), and "WholeRun:
// end screen after <n> frames and <m> moves". Exit status 0 when the end screen was reached, 1 when the start, the
// dungeon or the frame cap (20000) failed or the game logged an error, 2 for a refused command line.
#include "Tools/PlayThrough/Bot/PlayBot.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Repository.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/RunEventLog.h"
#include "Game/Run/Foes/Mob.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;

// The errors the engine and the scripts logged (a script exception, a sound or sprite the content lacks): any
// fails the run, the first said at its end. Every line still reaches the console.
int s_WholeRunErrors = 0;
std::string s_WholeRunFirstError;

int WholeRunWatchConsole(int kind, const char* format, va_list arguments)
{
    if ((kind == kConsoleError || kind == kConsoleAssert) && s_WholeRunErrors++ == 0) {
        va_list copy;
        va_copy(copy, arguments);
        char text[512];
        std::vsnprintf(text, sizeof(text), format, copy);
        va_end(copy);
        s_WholeRunFirstError = text;
        while (!s_WholeRunFirstError.empty() &&
               (s_WholeRunFirstError.back() == '\n' || s_WholeRunFirstError.back() == ' '))
            s_WholeRunFirstError.pop_back();
    }
    return 1;
}

struct WholeRunOptions {
    std::string dungeon = "Pyramid";
    long moves = 40;
    long hashEvery = 60;
    long maxFrames = 20000;
};

bool WholeRunNumber(const char* text, long low, long& value)
{
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || read < low || read > 100000000)
        return false;
    value = read;
    return true;
}

// The harness's own options; the rest go to the programs' parser.
bool ParseWholeRunOptions(int argc, char** argv, WholeRunOptions& options, std::vector<const char*>& rest,
                          std::string& error)
{
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool known = name == "--dungeon" || name == "--moves" || name == "--hash-every" || name == "--max-frames";
        if (!known) {
            rest.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        const char* text = argv[++i];
        if (name == "--dungeon") {
            options.dungeon = text;
            continue;
        }
        long& value = name == "--moves"        ? options.moves
                      : name == "--hash-every" ? options.hashEvery
                                               : options.maxFrames;
        if (!WholeRunNumber(text, name == "--moves" ? 0 : 1, value)) {
            error = name + ": \"" + text + "\" is not a whole number in range";
            return false;
        }
    }
    return true;
}

std::string WholeRunHash()
{
    const std::string scene = Game::PlayBot::SceneState();
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx",
                  static_cast<unsigned long long>(MurmurHash64A(scene.data(), scene.size(), 0x5eed)));
    return text;
}

// The dungeon on the harness's token, carried into a new load of the run scene; false (said) when the content has
// no such dungeon or the scene does not come back with it.
bool CarryDungeonIntoTheRun(const std::string& name)
{
    Game::Repository* repository = Game::Repository::Get();
    Game::DungeonTemplate* dungeonTemplate =
        Object::op_Implicit(repository) ? repository->GetDungeonByName(String::New(name.c_str())) : nullptr;
    if (dungeonTemplate == nullptr) {
        std::fprintf(stderr, "WholeRun: the content has no dungeon \"%s\"\n", name.c_str());
        return false;
    }
    Game::Dungeon* dungeon = Game::Dungeon::CreateFromTemplate(dungeonTemplate);
    auto* holder = Transil::New<GameObject>(String::New("HarnessToken"));
    holder->AddComponent<Game::DungeonToken>()->DungeonToPlay = dungeon;
    dungeon->get_transform()->set_parent(holder->get_transform());
    Object::DontDestroyOnLoad(holder);
    Object::DontDestroyOnLoad(dungeon->get_gameObject());
    Game::RunEventLog::SetEnabled(true);
    VexilEngine::Application::LoadLevel(String::New("DungeonRun"));
    for (int i = 0; i < 3; ++i)
        PlayThroughFrame();
    Game::Dungeon* played = Game::Dungeon::GetCurrentDungeon();
    if (!Object::op_Implicit(played) || played->Template == nullptr ||
        String::ToUtf8(played->Template->DungeonName) != name) {
        std::fprintf(stderr, "WholeRun: the run scene did not start \"%s\"\n", name.c_str());
        return false;
    }
    ConsolePrintf("WholeRun: playing %s\n", name.c_str());
    return true;
}

bool EngagedWithAMonster()
{
    Game::InteractionController* run = Game::InteractionController::Get();
    return Object::op_Implicit(run) && Object::op_Implicit(run->EngagedCollidable) &&
           Object::op_Implicit(run->EngagedCollidable->GetComponent<Game::Mob>());
}

int PlayTheRun(const WholeRunOptions& options)
{
    bool engagedOnce = false;
    long moves = 0;
    for (long frame = 0; frame < options.maxFrames; ++frame) {
        engagedOnce = engagedOnce || EngagedWithAMonster();
        std::string what;
        if (engagedOnce && moves < options.moves && PlayThroughQueueBotMove(8, what)) {
            ++moves;
            ConsolePrintf("WholeRun: move %ld %s\n", frame, what.c_str());
        }
        PlayThroughFrame();
        if ((frame + 1) % options.hashEvery == 0)
            ConsolePrintf("WholeRun: frame %ld %s\n", frame + 1, WholeRunHash().c_str());
        if (Game::PlayBot::EndScreenShown()) {
            ConsolePrintf("WholeRun: frame %ld %s\n", frame + 1, WholeRunHash().c_str());
            ConsolePrintf("WholeRun: end screen after %ld frames and %ld moves\n", frame + 1, moves);
            return 0;
        }
    }
    std::fprintf(stderr, "WholeRun: frame cap %ld reached before the end screen (%ld moves)\n", options.maxFrames,
                 moves);
    return kProgramExitRunFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    WholeRunOptions run;
    std::vector<const char*> rest;
    std::string error;
    if (!ParseWholeRunOptions(argc, argv, run, rest, error))
        return ReportProgramUsage("WholeRun", error);
    ProgramOptions options;
    if (!ParseProgramOptions(int(rest.size()), rest.data(), options, error))
        return ReportProgramUsage("WholeRun", error);
    if (options.bundle.empty())
        return ReportProgramUsage("WholeRun", "--bundle names the game's bundle");
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 5;
    }
    if (!options.hasNow)
        options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.virtualClock = true;
    options.headless = true;
    options.level = "DungeonRun";

    // The application folders under a fresh root unless the caller set one.
    std::string root;
    if (std::getenv("VEXIL_ROOT") == nullptr) {
        std::string pattern = (std::filesystem::temp_directory_path() / "WholeRun-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "WholeRun: can not make a temporary folder: %s\n", std::strerror(errno));
            return kProgramExitRunFailed;
        }
        root = pattern;
        setenv("VEXIL_ROOT", root.c_str(), 1);
    }
    SetConsoleOutputHook(&WholeRunWatchConsole);
    int status = kProgramExitRunFailed;
    if (StartPlayThroughEngine(options, rest, true)) {
        PlayThroughFrame();
        if (CarryDungeonIntoTheRun(run.dungeon))
            status = PlayTheRun(run);
        if (status == 0 && s_WholeRunErrors > 0) {
            std::fprintf(stderr, "WholeRun: the game logged %d errors, the first \"%s\"\n", s_WholeRunErrors,
                         s_WholeRunFirstError.c_str());
            status = kProgramExitRunFailed;
        }
        StopPlayThroughEngine();
    }
    if (!root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return status;
}
