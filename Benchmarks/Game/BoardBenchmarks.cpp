// The match board's hot paths against the bare work under them, in the same run:
// - BM_RecalculateMatches/Full: match detection over a full 8x6 landscape board of script tiles holding two
//   matches, against BM_PlainMatchScan/Full, the same types in a std::array<uint16_t, 63> (the 9x7 array), the
//   same row-then-column scan, the runs written into a reused vector. Goal: at most 15x.
// - BM_SliderUpdatePosition: one finger move of a live line slider that crosses a cell boundary every time
//   (desired positions, the wrap, re-indexing and the recalculations of a preview and of the board; the
//   buffers need the sprite collection of a scene and are left out),
//   against BM_RecalculateMatches/FullTimes3, three detections of the same board. Goal: at most 2x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Game/GameBenchmarkSetup.h"

#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Game::TileType;
using VexilEngine::Vector3;

// Top row first; two matches along the bottom row (PPP, TTT).
const char* const kBoardBenchRows[6] = {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PPPTTTCP"};

TileType BoardBenchType(char letter)
{
    switch (letter) {
    case 'S':
        return TileType::Sword;
    case 'F':
        return TileType::Staff;
    case 'K':
        return TileType::Key;
    case 'X':
        return TileType::Shield;
    case 'C':
        return TileType::Crate;
    case 'P':
        return TileType::Power;
    default:
        return TileType::Thought;
    }
}

struct BoardBenchScene {
    Game::TheGrid* grid = nullptr;
    Game::MatchHelper* matcher = nullptr;
};

// One board scene for the whole run: a landscape board of script tiles laid out from the rows.
BoardBenchScene& BoardBenchMake()
{
    static BoardBenchScene scene;
    if (scene.grid != nullptr)
        return scene;
    StartGameBenchmarkEngineOnce();
    Game::Locator::SetPortraitForTests(false);
    auto* board = Transil::New<VexilEngine::GameObject>(Transil::String::New("Board"));
    scene.grid = board->AddComponent<Game::TheGrid>();
    scene.matcher = board->AddComponent<Game::MatchHelper>();
    scene.matcher->_gridToManiplate = scene.grid;
    scene.grid->TileSize = 0.9f;
    scene.grid->get_transform()->set_position(Game::Locator::GridLivePosition());
    scene.grid->GridOrigin = Game::Locator::GridOrigin();
    scene.grid->SetUpArray();
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 8; ++x) {
            const int y = 5 - r;
            auto* object = Transil::New<VexilEngine::GameObject>(
                Transil::String::New(("Tile_" + std::to_string(x * 6 + y)).c_str()));
            Game::Tile* tile = object->AddComponent<Game::Tile>();
            tile->TileType = BoardBenchType(kBoardBenchRows[r][x]);
            tile->SetCell(x, y);
            (*scene.grid->TileArray)(x, y) = tile;
            tile->get_transform()->set_position(scene.grid->GetPhysicalPositionForLogical(x, y));
        }
    return scene;
}

void BoardBenchRecalculate(benchmark::State& state, int64_t times)
{
    BoardBenchScene& scene = BoardBenchMake();
    int64_t found = 0;
    for (auto _ : state)
        for (int64_t i = 0; i < times; ++i)
            found += scene.matcher->RecalculateMatches(true)->Count();
    if (found != 2 * times * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the board does not hold two matches");
    state.SetItemsProcessed(state.iterations() * times);
}

void BM_RecalculateMatches(benchmark::State& state) { BoardBenchRecalculate(state, 1); }
BENCHMARK(BM_RecalculateMatches)->Name("BM_RecalculateMatches/Full");

void BM_RecalculateMatchesThrice(benchmark::State& state) { BoardBenchRecalculate(state, 3); }
BENCHMARK(BM_RecalculateMatchesThrice)->Name("BM_RecalculateMatches/FullTimes3");

struct BoardBenchRun {
    uint16_t first;
    uint16_t last;
};

void BM_PlainMatchScan(benchmark::State& state)
{
    StartGameBenchmarkEngineOnce();
    constexpr int kWidth = 9;
    constexpr int kHeight = 7;
    std::array<uint16_t, kWidth * kHeight> cells{};
    for (int r = 0; r < 6; ++r)
        for (int x = 0; x < 8; ++x)
            cells[static_cast<size_t>(x * kHeight + (5 - r))] =
                static_cast<uint16_t>(BoardBenchType(kBoardBenchRows[r][x]));
    const uint16_t special = static_cast<uint16_t>(TileType::Special);
    std::vector<BoardBenchRun> runs;
    int64_t found = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cells.data());
        runs.clear();
        for (int pass = 0; pass < 2; ++pass) {
            const bool rows = pass == 0;
            const int lines = rows ? kHeight : kWidth;
            const int along = rows ? kWidth : kHeight;
            for (int line = 0; line < lines; ++line) {
                int i = 0;
                while (i < along) {
                    const int at = rows ? i * kHeight + line : line * kHeight + i;
                    const uint16_t type = cells[static_cast<size_t>(at)];
                    if (type == 0) {
                        ++i;
                        continue;
                    }
                    int end = i;
                    if (type != special)
                        while (end + 1 < along) {
                            const int next = rows ? (end + 1) * kHeight + line : line * kHeight + end + 1;
                            if (cells[static_cast<size_t>(next)] != type)
                                break;
                            ++end;
                        }
                    if (end - i >= 2) {
                        const int last = rows ? end * kHeight + line : line * kHeight + end;
                        runs.push_back({static_cast<uint16_t>(at), static_cast<uint16_t>(last)});
                    }
                    i = end + 1;
                }
            }
        }
        found += static_cast<int64_t>(runs.size());
    }
    if (found != 2 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the scan does not find two matches");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainMatchScan)->Name("BM_PlainMatchScan/Full");
VEXIL_BENCHMARK_RATIO("BM_RecalculateMatches/Full", "BM_PlainMatchScan/Full", 15.0);

void BM_SliderUpdatePosition(benchmark::State& state)
{
    BoardBenchScene& scene = BoardBenchMake();
    auto* holder = Transil::New<VexilEngine::GameObject>(Transil::String::New("HexlyScroller"));
    auto* slider = holder->AddComponent<Game::HexlyScroller>();
    Game::Tile* tile = scene.grid->GetTileAt(3, 3);
    const Vector3 start = tile->get_transform()->get_position();
    slider->GoWith(start, tile, start);
    // Back and forth across the boundary of the touched tile's cell: every move re-indexes and previews.
    const float reach = 0.6f * scene.grid->TileSize;
    bool right = true;
    for (auto _ : state) {
        slider->UpdatePosition(Vector3{start.x + (right ? reach : -reach), start.y, start.z});
        right = !right;
    }
    benchmark::DoNotOptimize(slider->previousMatches);
    slider->DoEndCallback();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SliderUpdatePosition);
VEXIL_BENCHMARK_RATIO("BM_SliderUpdatePosition", "BM_RecalculateMatches/FullTimes3", 2.0);

}  // namespace
