// The run scene's frames against an empty scene's, each one frame of the real player loop as the play-through
// driver runs it (Tools/PlayThrough/PlayThroughEngine.h): the game's bundle, headless and without a graphics
// device, the virtual clock, seed 5, past the lessons.
// - BM_RunSceneFrame/Logic: one frame of "DungeonRun" mid-run (600 frames in), the bot playing its moves as the
//   driver does (a spell tap, else the best line shift, whenever its last gesture is played out).
// - BM_EmptySceneFrame/Logic: one frame of the same loop over a scene with one camera and nothing else (the
//   restart's empty hop scene, its marker object and a camera added).
// Goal: at most 20x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Game/Run/Bot/PlayBot.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The game's lines are not part of what is timed.
int RunBenchSwallow(int kind, const char*, va_list) { return kind == kConsoleError || kind == kConsoleAssert; }

// The engine on the run scene, once per process; false (and said) when it could not start.
bool StartRunBenchEngineOnce()
{
    static int started = 0;
    if (started != 0)
        return started > 0;
    started = -1;
    char pattern[] = "/tmp/GameRunBenchXXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    const std::string root = pattern;
    setenv("VEXIL_ROOT", root.c_str(), 1);
    static std::string s_Root = root;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_Root, ignored);
    });
    ProgramOptions options;
    options.bundle = VEXIL_GAME_BUNDLE;
    options.headless = true;
    options.virtualClock = true;
    options.hasSeed = true;
    options.seed = 5;
    options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    options.level = "DungeonRun";
    const std::vector<const char*> commandLine = {"GameRunBenchmarks"};
    SetConsoleOutputHook(&RunBenchSwallow);
    if (!StartPlayThroughEngine(options, commandLine, true))
        return false;
    started = 1;
    return true;
}

// The bot's gestures so far.
int64_t s_RunBenchMoves = 0;

// One frame as the driver plays it: the bot's next gesture when the last is played out, then the frame.
void RunBenchFrame()
{
    std::string what;
    s_RunBenchMoves += PlayThroughQueueBotMove(8, what) ? 1 : 0;
    PlayThroughFrame();
}

// The scene's active objects (those the previous scene kept count too), for the report.
double RunBenchActiveObjects()
{
    const std::string scene = Game::PlayBot::SceneState();
    return double(std::count(scene.begin(), scene.end(), '\n'));
}

// Loads a level as the game does and plays the frames until it is the loaded one (at most 60).
void RunBenchLoadLevel(const char* name)
{
    VexilEngine::Application::LoadLevel(Transil::String::New(name));
    for (int i = 0; i < 60 && Game::PlayBot::SceneName() != name; ++i)
        PlayThroughFrame();
    PlayThroughFrame();
}

void BM_RunSceneFrame(benchmark::State& state)
{
    if (!StartRunBenchEngineOnce()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    // The repetitions interleave with the baseline's: each comes back to the run scene, 600 frames into a run.
    static bool s_MidRun = false;
    if (Game::PlayBot::SceneName() != "DungeonRun" || Game::PlayBot::EndScreenShown() || !s_MidRun) {
        if (Game::PlayBot::SceneName() != "DungeonRun" || Game::PlayBot::EndScreenShown())
            RunBenchLoadLevel("DungeonRun");
        s_MidRun = true;
        for (int i = 0; i < 600; ++i)
            RunBenchFrame();
    }
    if (Game::PlayBot::SceneName() != "DungeonRun") {
        state.SkipWithError(("the run scene did not load: scene \"" + Game::PlayBot::SceneName() + "\"").c_str());
        return;
    }
    const int64_t movesBefore = s_RunBenchMoves;
    for (auto _ : state)
        RunBenchFrame();
    state.counters["moves"] = double(s_RunBenchMoves - movesBefore);
    if (Game::PlayBot::EndScreenShown())
        state.SkipWithError("the run ended while it was timed");
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = RunBenchActiveObjects();
}
BENCHMARK(BM_RunSceneFrame)->Name("BM_RunSceneFrame/Logic")->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state)
{
    if (!StartRunBenchEngineOnce()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    if (Game::PlayBot::SceneName() != "ForceReloadScene") {
        RunBenchLoadLevel("ForceReloadScene");
        auto* cameraObject = Transil::New<VexilEngine::GameObject>(Transil::String::New("Camera"));
        cameraObject->AddComponent<VexilEngine::Camera>();
        for (int i = 0; i < 5; ++i)
            PlayThroughFrame();
    }
    if (Game::PlayBot::SceneName() != "ForceReloadScene") {
        state.SkipWithError("the empty scene did not load");
        return;
    }
    for (auto _ : state)
        PlayThroughFrame();
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = RunBenchActiveObjects();
}
BENCHMARK(BM_EmptySceneFrame)->Name("BM_EmptySceneFrame/Logic")->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_RunSceneFrame/Logic/iterations:1200", "BM_EmptySceneFrame/Logic", 20.0);

}  // namespace
