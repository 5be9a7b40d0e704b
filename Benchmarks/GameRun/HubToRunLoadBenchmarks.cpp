// BM_HubToRunLoad: the scene change from the hub to the run as the dungeon select makes it: "Overworld" loaded and
// settled (untimed), then, timed, the run scene's asynchronous load asked for with its activation held back, the
// logic frames played while it loads until its progress holds at 0.9 (the hub still the scene), the activation
// let in, and the frames played until "DungeonRun" is the loaded scene. The counters: the frames to the held 0.9
// ("held") and in all ("frames"), of the last load. Against BM_LoadSceneFile/10000 (the engine's load of a scene file
// of 10,000 game objects, linked from Benchmarks/Serialization): the ratio is reported.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The load runs on the loading thread while the frames spin on the virtual clock: the frames it takes vary with
// the threads' pace, so the cap is of wall time.
constexpr double kLoadSecondsCap = 20.0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HubToRunLoad(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state))
        return;
    int64_t frames = 0, heldFrames = 0;
    for (auto _ : state) {
        if (!GameRunLoadLevel("Overworld")) {
            state.SkipWithError("the hub did not load");
            break;
        }
        for (int i = 0; i < 120; ++i)
            GameRunFrame(false);
        const auto start = std::chrono::steady_clock::now();
        VexilEngine::AsyncOperation* load =
            VexilEngine::Application::LoadLevelAsync(Transil::String::New("DungeonRun"));
        if (load == nullptr) {
            state.SkipWithError("the run scene's load was refused");
            break;
        }
        load->set_allowSceneActivation(false);
        frames = 0;
        while (load->get_progress() < 0.9f && SecondsSince(start) < kLoadSecondsCap) {
            GameRunFrame(false);
            ++frames;
        }
        const bool held = Game::PlayBot::SceneName() == "Overworld";
        heldFrames = frames;
        load->set_allowSceneActivation(true);
        while (Game::PlayBot::SceneName() != "DungeonRun" && SecondsSince(start) < kLoadSecondsCap) {
            GameRunFrame(false);
            ++frames;
        }
        state.SetIterationTime(SecondsSince(start));
        if (!held) {
            state.SkipWithError("the hub was left before the load was let in");
            break;
        }
        if (Game::PlayBot::SceneName() != "DungeonRun") {
            state.SkipWithError("the run scene never came");
            break;
        }
    }
    state.counters["held"] = double(heldFrames);
    state.counters["frames"] = double(frames);
    LeaveGameRunEmpty();
}
BENCHMARK(BM_HubToRunLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
VEXIL_BENCHMARK_RATIO_ONLY("BM_HubToRunLoad/iterations:5/manual_time", "BM_LoadSceneFile/10000");

}  // namespace
