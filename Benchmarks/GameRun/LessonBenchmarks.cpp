// BM_RunFrameWithLesson/2: a logic frame of "DungeonRun" with lesson 2 alive (its masks framing the target tile,
// the finger's laps tweened, the speaker typing and waiting), on a profile that has not had the lesson: the run
// loaded anew with the lessons on (the later ones, 8 to 14, had), 600 frames in, the lesson started as the first
// monster's engagement starts it (in these runs the first monster passes the party by, so the run never starts it
// by itself), then one more second before the timed frames. Nobody slides the target tile, so the lesson stays. Against BM_RunSceneFrame/Logic
// (RunSceneBenchmarks.cpp), the same scene with the lessons ignored and the bot playing: at most 1.3x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/RunLessons.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include <benchmark/benchmark.h>

namespace {

bool LessonTwoAlive()
{
    return VexilEngine::Object::op_Implicit(VexilEngine::Object::FindObjectOfType<Game::Tutorial02Encounters>());
}

void BM_RunFrameWithLesson(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state, false))
        return;
    // The lesson plays on a profile that has not had it, and has had those that come when their subject first
    // occurs (a trap's, a crate's): lesson 2 alone is alive.
    if (Game::ThePlayer* player = Game::ThePlayer::Get(); VexilEngine::Object::op_Implicit(player)) {
        for (int32_t lesson = 8; lesson <= 14; ++lesson)
            player->SetTutorialDoneNoFlush(lesson);
        player->SetTutorialDone(2, false);
    }
    if (!GameRunLoadLevel("DungeonRun")) {
        state.SkipWithError("the run scene did not load");
        LeaveGameRunEmpty();
        return;
    }
    for (int i = 0; i < 600; ++i)
        GameRunFrame(false);
    // Mid-run the lesson is started as the first monster's engagement starts it (Mob::SetEngagedSlot).
    if (!LessonTwoAlive())
        Game::TutorialBase::SpawnUnlessDone(2);
    for (int i = 0; i < 60; ++i)
        GameRunFrame(false);
    if (!LessonTwoAlive()) {
        state.SkipWithError("lesson 2 did not come up");
        LeaveGameRunEmpty();
        return;
    }
    for (auto _ : state)
        GameRunFrame(false);
    state.SetItemsProcessed(state.iterations());
    if (!LessonTwoAlive())
        state.SkipWithError("lesson 2 ended while it was timed");
    else if (Game::PlayBot::SceneName() != "DungeonRun" || Game::PlayBot::EndScreenShown())
        state.SkipWithError("the run ended while it was timed");
    LeaveGameRunEmpty();
}
BENCHMARK(BM_RunFrameWithLesson)->Arg(2)->Iterations(1200)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_RunFrameWithLesson/2/iterations:1200", "BM_RunSceneFrame/Logic/iterations:1200", 1.3);

}  // namespace
