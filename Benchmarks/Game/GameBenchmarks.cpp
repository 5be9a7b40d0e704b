// The game's content and roll charts against the bare work under them, in the same run:
// - BM_RepositoryInit: SafeInit and FinalInit of the repository over the twelve content lists (read from the
//   source folder into text assets) and the 82 quests, against BM_JsonParseBare, RapidJSON's DOM parse of the
//   same texts (no objects made). Goal: at most 4x.
// - BM_RollChartRoll/1000: Roll of a 1,000-outcome chart, against BM_PlainCumulativeScan/1000, the same
//   thresholds in a std::vector<int> scanned linearly for a draw from the same generator. Goal: at most 3x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Game/GameBenchmarkSetup.h"
#include "Game/Framework/TestSupport/ContentRepositorySetup.h"

#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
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

}  // namespace
