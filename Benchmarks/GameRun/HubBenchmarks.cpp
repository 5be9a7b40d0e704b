// The hub's set-up and frame against the engine's bare work, in the same run, on "Overworld" loaded for a late
// profile (the prepared end of the last dungeon, topped up to 37 recruited monsters: the boat of ark level 7 with
// its 13 keepers, the hub music at once rather than the title menu):
// - BM_HubSetup: the hub's start as the scene makes it, ArkLoader.Start: the boat of the profile's ark level
//   instanced and placed, the crew member on its start point, the riverside dressed for the dock, the deck's
//   monsters placed, the camera's limits and place, the opening. Between starts (not timed) the boat the last
//   one made is taken down and a logic frame played. The counters: the recruits, the keepers and the monsters
//   placed on deck by the last start.
// - BM_InstantiateBare/51: the engine's Object.Instantiate of the hub's deck-monster prefab (the prefab registry's
//   BoatMobPrefab) 51 times, one for each character the set-up stands for (the boat, 37 recruits, 13 keepers),
//   nothing else done with the copies; taking them down is not timed. Goal: BM_HubSetup at most 3x.
// - BM_HubFrame: one logic frame of that hub (GameRunEngine.h), 120 frames after it loaded: the deck's monsters
//   and the keepers strolling, the crew member asleep, the banks' parallax. Against BM_EmptySceneFrame/Logic
//   (RunSceneBenchmarks.cpp). Goal: at most 8x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Game/Framework/Repository.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/TrialCharacter.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Profile/ThePlayer.h"
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Engine = VexilEngine::Object;

constexpr int kHubRecruits = 37;
constexpr int kHubSettleFrames = 120;

int HubRecruitCount(Game::Repository* repository, Game::ThePlayer* player)
{
    int count = 0;
    for (Game::MobTemplate* mob : *repository->GetAllMobs())
        if (mob != nullptr && player->HasRecruitedMob(mob->MobName))
            ++count;
    return count;
}

int HubKeeperCount() { return Transil::ArrayBase::LengthOf(Engine::FindObjectsOfType<Game::BoatShopkeeper>()); }

// The hub loaded for the late profile; the game's own profile and opening are given back by Restore.
class LateHub {
public:
    bool Load(benchmark::State& state)
    {
        m_KeptForceMenu = Game::ArkLoader::ForceMenu;
        // The hub once as the game finds it: its start makes the profile and the content.
        if (Game::PlayBot::SceneName() != "Overworld" && !GameRunLoadLevel("Overworld")) {
            state.SkipWithError("the hub did not load");
            return false;
        }
        m_Player = Game::ThePlayer::Get();
        Game::Repository* repository = Game::Repository::Get();
        if (!Engine::op_Implicit(m_Player) || repository == nullptr) {
            state.SkipWithError("the hub made no profile or no repository");
            return false;
        }
        m_Kept = m_Player->data;
        m_Player->data = Game::ThePlayer::Debug_EndGallery();
        // Topped up to 37 recruits with the first monsters listed that the prepared profile has not recruited.
        for (Game::MobTemplate* mob : *repository->GetAllMobs())
            if (mob != nullptr && HubRecruitCount(repository, m_Player) < kHubRecruits &&
                !m_Player->HasRecruitedMob(mob->MobName))
                m_Player->data->recruitedMobs->set_Item(mob->MobName, true);
        // Then loaded again for that profile, straight to the boat.
        Game::ArkLoader::ForceMenu = false;
        if (!GameRunLoadLevel("ForceReloadScene") || !GameRunLoadLevel("Overworld")) {
            state.SkipWithError("the hub did not load again");
            return false;
        }
        for (int i = 0; i < kHubSettleFrames; ++i)
            GameRunFrame(false);
        m_Repository = Game::Repository::Get();
        Game::ArkLoader* loader = Game::ArkLoader::Get();
        if (m_Repository == nullptr || !Engine::op_Implicit(loader)) {
            state.SkipWithError("the hub has no repository or no loader");
            return false;
        }
        if (HubRecruitCount(m_Repository, m_Player) != kHubRecruits) {
            state.SkipWithError("the profile does not hold 37 recruits");
            return false;
        }
        if (loader->CurrentArkLevel != 7 || loader->Opening != Game::HubOpening::Music) {
            state.SkipWithError("the hub did not open on the boat of ark level 7");
            return false;
        }
        return true;
    }

    // The boat the last start made goes (the crew member stays: it is moved off the boat first).
    static void TakeDownBoat()
    {
        Game::ArkLoader* loader = Game::ArkLoader::Get();
        if (Engine::op_Implicit(loader->character)) {
            loader->character->StopAllCoroutines();
            loader->character->get_transform()->set_parent(loader->get_transform()->get_parent());
        }
        if (Engine::op_Implicit(loader->CurrentArk))
            Engine::DestroyImmediate(loader->CurrentArk->get_gameObject());
        loader->CurrentArk = nullptr;
        Game::Ark::instance = nullptr;
    }

    void Count(benchmark::State& state) const
    {
        state.counters["recruits"] = double(HubRecruitCount(m_Repository, m_Player));
        state.counters["keepers"] = double(HubKeeperCount());
        Game::Ark* ark = Game::ArkLoader::Get()->CurrentArk;
        state.counters["on_deck"] = Engine::op_Implicit(ark) ? double(ark->WanderingMobs->get_Count()) : 0.0;
    }

    void Restore()
    {
        if (Engine::op_Implicit(m_Player) && m_Kept != nullptr)
            m_Player->data = m_Kept;
        Game::ArkLoader::ForceMenu = m_KeptForceMenu;
        LeaveGameRunEmpty();
    }

private:
    Game::ThePlayer* m_Player = nullptr;
    Game::PlayerData* m_Kept = nullptr;
    Game::Repository* m_Repository = nullptr;
    bool m_KeptForceMenu = true;
};

double HubSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HubSetup(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state))
        return;
    LateHub hub;
    if (hub.Load(state)) {
        for (auto _ : state) {
            LateHub::TakeDownBoat();
            GameRunFrame(false);
            Game::ArkLoader* loader = Game::ArkLoader::Get();
            const auto start = std::chrono::steady_clock::now();
            loader->Start();
            state.SetIterationTime(HubSecondsSince(start));
        }
        Game::ArkLoader* loader = Game::ArkLoader::Get();
        hub.Count(state);
        if (Game::PlayBot::SceneName() != "Overworld")
            state.SkipWithError("the hub was left while it was timed");
        else if (!Engine::op_Implicit(loader->CurrentArk) || loader->CurrentArkLevel != 7)
            state.SkipWithError("the set-up made no boat of ark level 7");
        else if (state.counters["keepers"] != 13.0 || state.counters["on_deck"] == 0.0)
            state.SkipWithError("the boat has not its 13 keepers and its monsters on deck");
    }
    hub.Restore();
}

void BM_InstantiateBare(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state))
        return;
    LateHub hub;
    if (hub.Load(state)) {
        Game::HubPrefabs* prefabs = Game::HubPrefabs::Get();
        Game::BoatMob* prefab = Engine::op_Implicit(prefabs) ? prefabs->BoatMobPrefab : nullptr;
        if (!Engine::op_Implicit(prefab)) {
            state.SkipWithError("the hub's registry has no deck-monster prefab");
        } else {
            const int count = int(state.range(0));
            std::vector<Game::BoatMob*> copies(size_t(count), nullptr);
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < count; ++i)
                    copies[size_t(i)] = Engine::Instantiate<Game::BoatMob>(prefab);
                state.SetIterationTime(HubSecondsSince(start));
                for (Game::BoatMob* copy : copies)
                    if (Engine::op_Implicit(copy))
                        Engine::DestroyImmediate(copy->get_gameObject());
            }
            if (std::any_of(copies.begin(), copies.end(), [](Game::BoatMob* copy) { return copy == nullptr; }))
                state.SkipWithError("an instantiation gave nothing");
        }
    }
    hub.Restore();
}

void BM_HubFrame(benchmark::State& state)
{
    if (!BeginGameRunBenchmark(state))
        return;
    LateHub hub;
    if (hub.Load(state)) {
        for (auto _ : state)
            GameRunFrame(false);
        state.SetItemsProcessed(state.iterations());
        hub.Count(state);
        if (Game::PlayBot::SceneName() != "Overworld")
            state.SkipWithError("the hub was left while it was timed");
        else if (state.counters["keepers"] != 13.0 || state.counters["on_deck"] == 0.0)
            state.SkipWithError("the boat has not its 13 keepers and its monsters on deck");
    }
    hub.Restore();
}

BENCHMARK(BM_HubSetup)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateBare)->Arg(51)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_HubSetup/iterations:100/manual_time", "BM_InstantiateBare/51/iterations:100/manual_time",
                      3.0);
VEXIL_BENCHMARK_RATIO("BM_HubFrame/iterations:1200", "BM_EmptySceneFrame/Logic/iterations:20000", 8.0);

}  // namespace
