// The game's content and roll charts against the bare work under them, in the same run:
// - BM_RepositoryInit: SafeInit and FinalInit of the repository over the twelve content lists (read from the
//   source folder into text assets) and the 82 quests, against BM_JsonParseBare, RapidJSON's DOM parse of the
//   same texts (no objects made). Goal: at most 4x.
// - BM_RollChartRoll/1000: Roll of a 1,000-outcome chart, against BM_PlainCumulativeScan/1000, the same
//   thresholds in a std::vector<int> scanned linearly for a draw from the same generator. Goal: at most 3x.
// - BM_FindPath/50: the boat's path search between the farthest pair of a 50-point graph (a ladder of two decks
//   with rungs every fifth point), against BM_PlainAStar/50, the same search (open list in entry order, the first
//   of the cheapest, the same costs) over plain structs with the positions at hand. Goal: at most 5x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Game/GameBenchmarkSetup.h"
#include "Game/TestSupport/ContentRepositorySetup.h"

#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Hub/Boat/NavPoint.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TextAsset.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Game::Repository;
using Transil::String;

void StartGameEngineOnce() { StartGameBenchmarkEngineOnce(); }

// A repository over the lists with a layout of two doodads per dungeon, and a fresh profile beside it (the save
// benchmarks of this run may have left a large one as the live profile). The text assets live as long as the run.
Repository* BenchRepository()
{
    VexilEngine::TextAsset* lists[12];
    for (int i = 0; i < 12; ++i) {
        ::TextAsset* native = nullptr;
        lists[i] = GameContent::MakeTextAsset(GameContent::kListNames[i],
                                              GameContent::ReadListText(GameContent::kListNames[i]), native);
    }
    Repository* repository = GameContent::MakeRepository(lists);
    Game::ThePlayer::Init();
    Game::ThePlayer::Get()->data = Transil::New<Game::PlayerData>();
    return repository;
}

void BM_RepositoryInit(benchmark::State& state)
{
    StartGameEngineOnce();
    Repository* repository = BenchRepository();
    const uint64_t bytes = Transil::Heap::TotalBytesAllocated();
    const uint64_t collections = Transil::Heap::CollectionCount();
    for (auto _ : state) {
        repository->Initialised = false;
        if (repository->SafeInit() != 0) {
            state.SkipWithError("the lists have problems");
            break;
        }
        repository->FinalInit();
        benchmark::DoNotOptimize(repository->AllQuests);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bytes_allocated"] = double(Transil::Heap::TotalBytesAllocated() - bytes) / iterations;
    state.counters["collections"] = double(Transil::Heap::CollectionCount() - collections) / iterations;
    if (repository->AllQuests == nullptr || repository->AllQuests->Count() != 82)
        state.SkipWithError("the quest table was not built");
}
BENCHMARK(BM_RepositoryInit)->Unit(benchmark::kMicrosecond);

void BM_JsonParseBare(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const char* name : GameContent::kListNames)
        texts.push_back(GameContent::ReadListText(name));
    for (auto _ : state) {
        for (const std::string& text : texts) {
            rapidjson::Document document;
            document.Parse(text.c_str(), text.size());
            benchmark::DoNotOptimize(document.IsArray());
        }
    }
}
BENCHMARK(BM_JsonParseBare)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_RepositoryInit", "BM_JsonParseBare", 4.0);

// Outcomes 0 .. n-1 with the weights 1 + i % 7.
Game::RollChart<int32_t>* BenchChart(int64_t outcomes)
{
    auto* weights = Transil::Dictionary<int32_t, int32_t>::New();
    for (int32_t i = 0; i < outcomes; ++i)
        weights->Add(i, 1 + i % 7);
    return Game::GenerateRollChart(weights);
}

void BM_RollChartRoll(benchmark::State& state)
{
    StartGameEngineOnce();
    Game::RollChart<int32_t>* chart = BenchChart(state.range(0));
    GetGlobalRandom()->Seed(99);
    int64_t sum = 0;
    for (auto _ : state)
        sum += chart->Roll();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollChartRoll)->Arg(1000);

void BM_PlainCumulativeScan(benchmark::State& state)
{
    StartGameEngineOnce();
    std::vector<int> thresholds;
    int running = 0;
    for (int i = 0; i < state.range(0); ++i) {
        running += 1 + i % 7;
        thresholds.push_back(running);
    }
    const int top = thresholds.back();
    GetGlobalRandom()->Seed(99);
    int64_t sum = 0;
    for (auto _ : state) {
        const int d = VexilEngine::Random::Range(1, top);
        int previous = 1;
        for (size_t i = 0; i < thresholds.size(); ++i) {
            if (previous <= d && d < thresholds[i]) {
                sum += static_cast<int64_t>(i);
                break;
            }
            previous = thresholds[i];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCumulativeScan)->Arg(1000);
VEXIL_BENCHMARK_RATIO("BM_RollChartRoll/1000", "BM_PlainCumulativeScan/1000", 3.0);

// The ladder: two decks of n/2 points one unit apart, each deck linked both ways along its length, and a rung
// both ways at every fifth point. The farthest pair is the first point of the lower deck and the last of the upper.
struct BenchLadderPoint {
    float x, y;
    std::vector<int> links;
};

std::vector<BenchLadderPoint> BenchLadder(int points)
{
    const int half = points / 2;
    std::vector<BenchLadderPoint> ladder(points);
    for (int i = 0; i < points; ++i)
        ladder[i] = {float(i % half), float(i / half), {}};
    auto both = [&ladder](int a, int b) {
        ladder[a].links.push_back(b);
        ladder[b].links.push_back(a);
    };
    for (int deck = 0; deck < 2; ++deck)
        for (int i = 0; i + 1 < half; ++i)
            both(deck * half + i, deck * half + i + 1);
    for (int i = 0; i < half; i += 5)
        both(i, half + i);
    return ladder;
}

void BM_FindPath(benchmark::State& state)
{
    StartGameEngineOnce();
    const std::vector<BenchLadderPoint> ladder = BenchLadder(int(state.range(0)));
    auto* holder = Transil::New<VexilEngine::GameObject>(String::New("Boat"));
    auto* points = Transil::List<Game::NavPoint*>::New();
    for (const BenchLadderPoint& p : ladder) {
        auto* object = Transil::New<VexilEngine::GameObject>(String::New("Point"));
        object->get_transform()->set_parent(holder->get_transform());
        object->get_transform()->set_position({p.x, p.y, 0.0f});
        points->Add(object->AddComponent<Game::NavPoint>());
    }
    for (size_t i = 0; i < ladder.size(); ++i) {
        Game::NavPoint* point = points->get_Item(int32_t(i));
        point->connectedPoints = Transil::Array<Game::NavPoint*>::New(int32_t(ladder[i].links.size()));
        point->animations = Transil::Array<Game::AnimationToPoint>::New(int32_t(ladder[i].links.size()));
        for (size_t k = 0; k < ladder[i].links.size(); ++k)
            (*point->connectedPoints)[int32_t(k)] = points->get_Item(ladder[i].links[k]);
    }
    Game::NavPoint* start = points->get_Item(0);
    Game::NavPoint* target = points->get_Item(points->get_Count() - 1);
    int64_t steps = 0;
    for (auto _ : state)
        steps += Game::Pathfinder::FindPath(start, target)->get_Count();
    benchmark::DoNotOptimize(steps);
    if (steps / std::max<int64_t>(1, int64_t(state.iterations())) != int64_t(state.range(0)) / 2)
        state.SkipWithError("not the shortest route");
}
BENCHMARK(BM_FindPath)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_PlainAStar(benchmark::State& state)
{
    StartGameEngineOnce();
    const std::vector<BenchLadderPoint> ladder = BenchLadder(int(state.range(0)));
    struct PlainNode {
        int point;
        int previous;
        float f, g, h;
    };
    const int target = int(ladder.size()) - 1;
    auto distance = [&ladder, target](int a) {
        return std::hypot(ladder[a].x - ladder[target].x, ladder[a].y - ladder[target].y);
    };
    int64_t steps = 0;
    for (auto _ : state) {
        std::vector<PlainNode> nodes;  // every node made, for the route
        std::vector<int> open;         // indices into nodes, in entry order
        nodes.push_back({0, -1, distance(0), 0.0f, 0.0f});
        open.push_back(0);
        int found = -1;
        for (int pass = 0; pass < 1000 && found < 0 && !open.empty(); ++pass) {
            size_t cheapest = 0;
            for (size_t i = 1; i < open.size(); ++i)
                if (nodes[open[i]].f < nodes[open[cheapest]].f)
                    cheapest = i;
            const int current = open[cheapest];
            open.erase(open.begin() + long(cheapest));
            for (int next : ladder[nodes[current].point].links) {
                const float g = nodes[current].g + 1.0f;
                int known = -1;
                for (int k : open)
                    if (nodes[k].point == next) {
                        known = k;
                        break;
                    }
                if (known >= 0) {
                    if (nodes[known].g > g)
                        nodes[known] = {next, current, g + distance(next), g, distance(next)};
                    continue;
                }
                nodes.push_back({next, current, g + distance(next), g, distance(next)});
                open.push_back(int(nodes.size()) - 1);
            }
            if (nodes[current].point == target)
                found = current;
        }
        std::vector<int> route;
        for (int n = found; n >= 0 && nodes[n].previous >= 0; n = nodes[n].previous)
            route.push_back(nodes[n].point);
        steps += int64_t(route.size());
    }
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_PlainAStar)->Arg(50)->Unit(benchmark::kMicrosecond);
VEXIL_BENCHMARK_RATIO("BM_FindPath/50", "BM_PlainAStar/50", 5.0);

}  // namespace
