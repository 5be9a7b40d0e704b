#pragma once
// The engine of the game's frame and load benchmarks, once per process: the play-through driver's engine
// (Tools/PlayThrough/PlayThroughEngine.h) on the game's bundle, the virtual clock, seed 5, on the OpenGL ES device
// of the benchmarks that draw (surfaceless llvmpipe, a back buffer of the driver's 1136 x 640 screen) and the audio
// kit's offline output. A frame is the driver's: logic only (the player loop without drawing) or drawn (the
// cameras drawn into the back buffer, glFinish, the present, and 1/60 s of the mix pulled).
//
// The benchmarks linked beside these (BM_SpriteFrame, BM_LoadSceneFile) start this same engine when they run first
// (ObjectSystemSetup.h), and run on the scene the game's benchmarks leave: the empty hop scene, with no renderer
// for the sprite frame's camera to cull. That camera is kept out of the game's frames and scene changes.
#include <string>

namespace benchmark {
class State;
}

constexpr int kGameRunScreenWidth = 1136;
constexpr int kGameRunScreenHeight = 640;

// False (said once on standard error) when the engine, its device or the first level could not start.
bool StartGameRunEngineOnce();
// Every benchmark's start: the device's back buffer, the cameras' window and the frame clock are the game's again,
// whatever ran before; the lessons played or skipped. False (the state skipped with the reason) when the engine did
// not start.
bool BeginGameRunBenchmark(benchmark::State& state, bool skipLessons = true);
// One frame, drawn or logic only.
void GameRunFrame(bool drawn);
// The bot's next gesture when its last is played out, then the frame; true when a gesture was queued.
bool GameRunBotFrame(bool drawn);
// Loads a level as the game does (Application.LoadLevel) and plays logic frames until it is the loaded one (at
// most 60), then one more; false when it did not come.
bool GameRunLoadLevel(const char* name);
// The empty hop scene again, with nothing left that draws, and the linked benchmarks' cameras on again: every
// benchmark's end.
void LeaveGameRunEmpty();
// After a drawn frame: the counters "pixels" (lit) and "drawn" (unlike the lower-left pixel, so more than a
// clear); the state skipped when no pixel is lit, or, with needPicture, when the frame is a clear alone.
void CountGameRunPicture(benchmark::State& state, bool needPicture);
// The mix since the benchmark's start: the counter "audible" (the share of non-zero samples).
void CountGameRunMix(benchmark::State& state);
