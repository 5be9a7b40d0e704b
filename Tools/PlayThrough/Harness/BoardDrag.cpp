// The board's harness: the run scene started alone, headless on the game's bundle, on the virtual clock, past the
// lessons (the tutorial's switch), its touches from a touch script, the run's development log on
// (Game/Run/Controller/RunEventLog.h), for a number of frames.
//   BoardDrag --bundle <game bundle> --frames <n> [--input <touch script>]
//             [the programs' options: --seed, --now, --workers, --screen]
// The engine is the play-through driver's (Tools/PlayThrough/PlayThroughEngine.h); the touch script's frame 0 is
// the harness's first frame. Printed after every frame: "BoardDrag: frame <n> <hash>", the hash of what the scene
// shows (PlayBot::SceneState), so that a logged line's frame is the number of frame lines before it; and once the
// board is dealt and at rest, "BoardDrag: board at frame <n>" with its tile letters (PlayBot::BoardLetters), again
// each time it comes to rest changed. A board that rests with a match on it for more than the one frame the
// matcher takes to see it is said ("BoardDrag: a match at rest at frame <n>") and fails the run. Exit status 0
// when the frames were played, 1 when the start failed, the game logged an error or a match rested, 2 for a
// refused command line.
#include "Tools/PlayThrough/Bot/PlayBot.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Game/Run/Controller/RunEventLog.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Platform/iOS/TouchScript.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The errors the engine and the scripts logged: any fails the run. Every line still reaches the console.
int s_BoardDragErrors = 0;

int BoardDragWatchConsole(int kind, const char*, va_list)
{
    if (kind == kConsoleError || kind == kConsoleAssert)
        ++s_BoardDragErrors;
    return 1;
}

std::string BoardDragHash()
{
    const std::string scene = Game::PlayBot::SceneState();
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx",
                  static_cast<unsigned long long>(MurmurHash64A(scene.data(), scene.size(), 0x5eed)));
    return text;
}

int PlayTheBoard(long frames)
{
    std::string shown;
    long restingMatch = 0;
    int status = 0;
    for (long frame = 0; frame < frames; ++frame) {
        PlayThroughFrame();
        ConsolePrintf("BoardDrag: frame %ld %s\n", frame, BoardDragHash().c_str());
        if (!Game::PlayBot::BoardAtRest()) {
            restingMatch = 0;
            continue;
        }
        const std::string letters = Game::PlayBot::BoardLetters();
        if (letters != shown) {
            ConsolePrintf("BoardDrag: board at frame %ld\n%s", frame, letters.c_str());
            shown = letters;
        }
        // The matcher sees a board that came free in its next frame's update: a match may rest one frame.
        restingMatch = Game::PlayBot::BoardHoldsMatch() ? restingMatch + 1 : 0;
        if (restingMatch == 2) {
            std::fprintf(stderr, "BoardDrag: a match at rest at frame %ld\n", frame);
            status = kProgramExitRunFailed;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(argc, argv, options, error))
        return ReportProgramUsage("BoardDrag", error);
    if (options.bundle.empty())
        return ReportProgramUsage("BoardDrag", "--bundle names the game's bundle");
    if (options.frames < 1)
        return ReportProgramUsage("BoardDrag", "--frames names the frames to play, 1 or more");
    if (!options.input.empty() && !LoadTouchScript(options.input, error)) {
        std::fprintf(stderr, "BoardDrag: --input: %s\n", error.c_str());
        return kProgramExitRunFailed;
    }
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = 11;
    }
    if (!options.hasNow)
        options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.virtualClock = true;
    options.headless = true;
    options.level = "DungeonRun";

    // The profile and the saves go under the caller's root, never the user's folders.
    if (std::getenv("VEXIL_ROOT") == nullptr)
        return ReportProgramUsage("BoardDrag", "VEXIL_ROOT names the application folders' root");
    SetConsoleOutputHook(&BoardDragWatchConsole);
    Game::RunEventLog::SetEnabled(true);
    std::vector<const char*> commandLine = {argv[0]};
    int status = kProgramExitRunFailed;
    if (StartPlayThroughEngine(options, commandLine, true)) {
        status = PlayTheBoard(options.frames);
        if (s_BoardDragErrors > 0) {
            std::fprintf(stderr, "BoardDrag: the game logged %d errors\n", s_BoardDragErrors);
            status = kProgramExitRunFailed;
        }
        StopPlayThroughEngine();
    }
    return status;
}
