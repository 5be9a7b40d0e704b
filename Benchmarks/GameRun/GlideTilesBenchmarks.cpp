// Tiles gliding to their cells as the run's board glides them after a release, against a plain loop moving the
// same transforms, each one frame on the game's engine (GameRunEngine.h):
// - BM_GlideTiles/20: 20 tiles of the dealt board, each put off its cell's place so that the tile launches its
//   own glide (Tile::DoAcquire: a HashTween value tween whose step message moves the tile, Tile::StepTowardsTarget,
//   and whose end message lands it); one frame of those tweens, Update then LateUpdate, as the frame calls them.
// - BM_PlainLerpTiles/20: the same 20 transforms eased from where the glides began toward their cells' places and
//   set through the scripting API by a plain loop, as the tile's step does. Goal: at most 2x.
// The game's clock is stopped (time scale 0) once the glides run, so that every timed frame steps them at the same
// point; the engine's calls of the two frame methods, the same for any behaviour, are not part of either.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Game/Framework/Curves.h"
#include "Game/Run/Board/Tile.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Frames from the run's load until its board is dealt and the deal's tiles have landed.
constexpr int kDealFrames = 300;
// Frames the tiles are given to launch their glides (a glide waits 0.2 s while the board refills).
constexpr int kLaunchFrames = 30;

// The running glide (a value tween) of the tile, none when it has none.
Packages::HashTween* GlideOf(Game::Tile* tile)
{
    Transil::Array<Packages::HashTween*>* tweens = tile->GetComponents<Packages::HashTween>();
    for (Packages::HashTween* tween : *tweens)
        if (tween->isRunning && tween->type != nullptr && tween->type->ToUtf8() == "value")
            return tween;
    return nullptr;
}

// The run loaded and dealt, `count` tiles put off their places and gliding, the clock stopped; false (the state
// skipped with the reason) when the board is not there. The native lists hold script objects only while the run
// scene holds them too.
bool GlidingTiles(benchmark::State& state, int count, std::vector<Game::Tile*>& tiles,
                  std::vector<Packages::HashTween*>& glides)
{
    if (!BeginGameRunBenchmark(state))
        return false;
    if (!GameRunLoadLevel("DungeonRun")) {
        state.SkipWithError("the run scene did not load");
        return false;
    }
    for (int i = 0; i < kDealFrames; ++i)
        GameRunFrame(false);
    Transil::Array<Game::Tile*>* found = VexilEngine::Object::FindObjectsOfType<Game::Tile>();
    for (Game::Tile* tile : *found) {
        if (int(tiles.size()) == count)
            break;
        if (!VexilEngine::Object::op_Implicit(tile) || tile->AcquiringPosition || tile->DoNotAcquire)
            continue;
        VexilEngine::Transform* transform = tile->get_transform();
        // A slide's worth away: the tile glides back to its cell's place.
        transform->set_position(transform->get_position() + VexilEngine::Vector3{1.25f, 0.0f, 0.0f});
        tiles.push_back(tile);
    }
    for (int i = 0; i < kLaunchFrames; ++i) {
        glides.clear();
        for (Game::Tile* tile : tiles)
            if (Packages::HashTween* glide = GlideOf(tile))
                glides.push_back(glide);
        if (glides.size() == tiles.size())
            break;
        GameRunFrame(false);
    }
    if (int(tiles.size()) != count || glides.size() != tiles.size()) {
        state.SkipWithError(
            ("only " + std::to_string(glides.size()) + " of " + std::to_string(count) + " tiles glide").c_str());
        return false;
    }
    VexilEngine::Time::set_timeScale(0.0f);
    GameRunFrame(false);  // the clock's step is 0 from here on
    return true;
}

void EndGlidingTiles()
{
    VexilEngine::Time::set_timeScale(1.0f);
    LeaveGameRunEmpty();
}

void BM_GlideTiles(benchmark::State& state)
{
    std::vector<Game::Tile*> tiles;
    std::vector<Packages::HashTween*> glides;
    if (!GlidingTiles(state, int(state.range(0)), tiles, glides)) {
        EndGlidingTiles();
        return;
    }
    for (auto _ : state) {
        for (Packages::HashTween* glide : glides)
            glide->Update();
        for (Packages::HashTween* glide : glides)
            glide->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (Packages::HashTween* glide : glides)
        if (!glide->isRunning)
            state.SkipWithError("a glide ended while it was timed");
    EndGlidingTiles();
}
BENCHMARK(BM_GlideTiles)->Arg(20);

void BM_PlainLerpTiles(benchmark::State& state)
{
    std::vector<Game::Tile*> tiles;
    std::vector<Packages::HashTween*> glides;
    if (!GlidingTiles(state, int(state.range(0)), tiles, glides)) {
        EndGlidingTiles();
        return;
    }
    std::vector<VexilEngine::Transform*> transforms;
    std::vector<VexilEngine::Vector3> starts, targets;
    for (Game::Tile* tile : tiles) {
        transforms.push_back(tile->get_transform());
        starts.push_back(tile->AcquireStartPosition);
        targets.push_back(tile->CurrentTargetPosition);
    }
    float t = 0.25f;
    for (auto _ : state) {
        for (size_t i = 0; i < transforms.size(); ++i)
            transforms[i]->set_position(VexilEngine::Vector3{Game::Curves::easeInSine(starts[i].x, targets[i].x, t),
                                                             Game::Curves::easeInSine(starts[i].y, targets[i].y, t),
                                                             starts[i].z});
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EndGlidingTiles();
}
BENCHMARK(BM_PlainLerpTiles)->Arg(20);

VEXIL_BENCHMARK_RATIO("BM_GlideTiles/20", "BM_PlainLerpTiles/20", 2.0);

}  // namespace
