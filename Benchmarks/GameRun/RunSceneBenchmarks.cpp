// The run scene's frames against an empty scene's, each one frame of the real player loop as the play-through
// driver runs it (GameRunEngine.h): the game's bundle, the virtual clock, seed 5, past the lessons.
// - BM_RunSceneFrame/Logic: one frame of "DungeonRun" mid-run (600 frames into a run loaded anew), the bot playing
//   its moves as the driver does (a spell tap, else the best line shift, whenever its last gesture is played out);
//   the player loop without drawing.
// - BM_EmptySceneFrame/Logic: one frame of the same loop over a scene with one camera and nothing else (the
//   restart's empty hop scene, its marker object and a camera added). Goal: at most 20x. It is the game's one
//   empty frame: the finale (FinaleBenchmarks.cpp) is judged against it too.
// - BM_RunSceneFrame/Rendered: the same frame drawn on the OpenGL ES device (surfaceless llvmpipe, 1136 x 640):
//   the cameras drawn, glFinish, the present, and the frame's 1/60 s of sound mixed offline. The picture is
//   checked after the timed frames: lit, and more than its clear.
// - BM_EmptySceneFrame/Rendered: the empty scene's frame drawn the same way (its camera's clear). Goal: at most 6x.
// - BM_RunSceneFrame/BareGL: the same frame as a hand-written GL renderer would draw it (GLFrameReplay.h): one
//   drawn frame of the run, its clears and draws recorded as the device submits them (vertices, indices,
//   textures, programs and uniforms, blend and the rest of the state, viewport), replayed each iteration from
//   buffers uploaded once, changing only what differs from the draw before, then glFinish. Before it is timed,
//   the replay's picture must equal the engine's frame pixel for pixel (the counter "mismatched"): the two do
//   the same work. BM_RunSceneFrame/Rendered is the game's frame (board, lane, HUD, tweens, particles, sounds
//   mixed offline) against it: at most 1.5x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/GameRun/GLFrameReplay.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMidRunFrames = 600;
// The first drawn frames upload the scene's textures and meshes: they are not the frame that is timed.
constexpr int kFirstDrawnFrames = 30;

// The scene's active objects (those the previous scene kept count too), for the report.
double RunBenchActiveObjects()
{
    const std::string scene = Game::PlayBot::SceneState();
    return double(std::count(scene.begin(), scene.end(), '\n'));
}

// Plays the run to mid-match and draws its first frames: false (the state skipped) when the run did not load.
bool StartRunMidMatch(benchmark::State& state, bool drawn)
{
    if (!BeginGameRunBenchmark(state))
        return false;
    if (!GameRunLoadLevel("DungeonRun")) {
        state.SkipWithError(("the run scene did not load: scene \"" + Game::PlayBot::SceneName() + "\"").c_str());
        LeaveGameRunEmpty();
        return false;
    }
    for (int i = 0; i < kMidRunFrames; ++i)
        GameRunBotFrame(false);
    for (int i = 0; drawn && i < kFirstDrawnFrames; ++i)
        GameRunBotFrame(true);
    return true;
}

void RunSceneFrame(benchmark::State& state, bool drawn)
{
    if (!StartRunMidMatch(state, drawn))
        return;
    int64_t moves = 0;
    for (auto _ : state)
        moves += GameRunBotFrame(drawn) ? 1 : 0;
    state.counters["moves"] = double(moves);
    state.counters["objects"] = RunBenchActiveObjects();
    state.SetItemsProcessed(state.iterations());
    if (Game::PlayBot::SceneName() != "DungeonRun" || Game::PlayBot::EndScreenShown())
        state.SkipWithError("the run ended while it was timed");
    else if (Game::PlayBot::BoardLetters().empty() || moves == 0)
        state.SkipWithError("the bot made no move while it was timed: the run is not mid-match");
    else if (drawn) {
        CountGameRunPicture(state, true);
        CountGameRunMix(state);
    }
    LeaveGameRunEmpty();
}

void ReplayRecordedRunFrame(benchmark::State& state, GLRecordedFrame frame)
{
    if (!frame.unsupported.empty()) {
        state.SkipWithError(("the frame cannot be replayed: " + frame.unsupported).c_str());
        return;
    }
    if (frame.Draws() == 0) {
        state.SkipWithError("the recorded frame has no draw");
        return;
    }
    // The back buffer is the one the frame's last draw drew into.
    const GLuint backBuffer = GLuint(frame.calls.back().state.framebuffer);
    const std::vector<unsigned char> engineFrame =
        ReadFramebufferPixels(backBuffer, kGameRunScreenWidth, kGameRunScreenHeight);
    GLFrameReplay replay(std::move(frame));
    if (!RunCheckedReplay(state, replay, engineFrame, backBuffer, kGameRunScreenWidth, kGameRunScreenHeight, 0))
        return;
    state.SetItemsProcessed(state.iterations());
    CountGameRunPicture(state, true);
}

void BareGLRunSceneFrame(benchmark::State& state)
{
    if (!StartRunMidMatch(state, true))
        return;
    GLRecordedFrame frame;
    {
        GLFrameRecorder recorder;
        if (!recorder.IsRecording()) {
            state.SkipWithError("the device's draws could not be tapped");
            LeaveGameRunEmpty();
            return;
        }
        GameRunBotFrame(true);
        frame = recorder.Take();
    }
    ReplayRecordedRunFrame(state, std::move(frame));
    LeaveGameRunEmpty();
}

void EmptySceneFrame(benchmark::State& state, bool drawn)
{
    if (!BeginGameRunBenchmark(state))
        return;
    if (!GameRunLoadLevel("ForceReloadScene")) {
        state.SkipWithError("the empty scene did not load");
        LeaveGameRunEmpty();
        return;
    }
    auto* cameraObject = Transil::New<VexilEngine::GameObject>(Transil::String::New("Camera"));
    cameraObject->AddComponent<VexilEngine::Camera>();
    for (int i = 0; i < (drawn ? kFirstDrawnFrames : 5); ++i)
        GameRunFrame(drawn);
    for (auto _ : state)
        GameRunFrame(drawn);
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = RunBenchActiveObjects();
    if (Game::PlayBot::SceneName() != "ForceReloadScene")
        state.SkipWithError("the empty scene was left while it was timed");
    else if (drawn)
        CountGameRunPicture(state, false);
    LeaveGameRunEmpty();
}

void BM_RunSceneFrameLogic(benchmark::State& state) { RunSceneFrame(state, false); }
void BM_RunSceneFrameRendered(benchmark::State& state) { RunSceneFrame(state, true); }
void BM_RunSceneFrameBareGL(benchmark::State& state) { BareGLRunSceneFrame(state); }
void BM_EmptySceneFrameLogic(benchmark::State& state) { EmptySceneFrame(state, false); }
void BM_EmptySceneFrameRendered(benchmark::State& state) { EmptySceneFrame(state, true); }

BENCHMARK(BM_RunSceneFrameLogic)->Name("BM_RunSceneFrame/Logic")->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptySceneFrameLogic)->Name("BM_EmptySceneFrame/Logic")->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSceneFrameRendered)->Name("BM_RunSceneFrame/Rendered")->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSceneFrameBareGL)->Name("BM_RunSceneFrame/BareGL")->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptySceneFrameRendered)
    ->Name("BM_EmptySceneFrame/Rendered")
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_RunSceneFrame/Logic/iterations:1200", "BM_EmptySceneFrame/Logic/iterations:20000", 20.0);
VEXIL_BENCHMARK_RATIO("BM_RunSceneFrame/Rendered/iterations:300", "BM_EmptySceneFrame/Rendered/iterations:300", 6.0);
// The game's frame (BM_RunFrame) is this one: its goal against the same frame drawn by bare GL.
VEXIL_BENCHMARK_RATIO("BM_RunSceneFrame/Rendered/iterations:300", "BM_RunSceneFrame/BareGL/iterations:300", 1.5);

}  // namespace
