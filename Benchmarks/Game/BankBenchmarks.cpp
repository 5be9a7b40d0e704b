// The bank's offer roll against the same work in plain C++, in the same run:
// - BM_BankOfferRoll/100000: 100,000 offers of HattanGui.DoNewOffer (the outlook, term, return and share draws,
//   the dust draw when the return allows it, the amounts and caps, the diagnostic lines handed to the console,
//   whose output is swallowed, and the offer record) for a profile of 5,000 gold and 20 dust, against
//   BM_PlainOfferRoll/100000, the same draws from the same generator and the same single-precision arithmetic
//   over plain structs, without the log or the script objects. Goal: at most 5x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Game/GameBenchmarkSetup.h"

#include "Game/Hub/Screens/HattanGui.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>

namespace {

using Transil::String;
using VexilEngine::Mathf;

// Times a loop of offer rolls through the script screen, with its log lines off or on, and the
// same loop over plain structs. Both loops draw from the one global generator, reseeded with this
// constant before timing, so they start from the same random sequence. The script side also
// depends on process-wide state: the live player's balances, the log switch and the console hook.
// These are set before the timed loop, and the switch and hook are put back after it.
constexpr uint32_t kBankBenchSeed = 2024;

int BankBenchSwallow(int, const char*, va_list) { return 0; }

Game::HattanGui* BankBenchScreen()
{
    static Game::HattanGui* screen = [] {
        StartGameBenchmarkEngineOnce();
        auto* holder = Transil::New<VexilEngine::GameObject>(String::New("ThePlayer"));
        Game::ThePlayer* player = holder->AddComponent<Game::ThePlayer>();
        player->data = Transil::New<Game::PlayerData>();
        Game::ThePlayer::instance = player;
        auto* bank = Transil::New<VexilEngine::GameObject>(String::New("Bank"))->AddComponent<Game::HattanGui>();
        bank->set_enabled(false);
        bank->CreateTemplates();
        return bank;
    }();
    // Outside the once-only initialiser, so every call restores both balances, whatever an earlier
    // benchmark left in the live profile.
    Game::ThePlayer::instance->data->CurrentGold = 5000;
    Game::ThePlayer::instance->data->CurrentDust = 20;
    return screen;
}

void BankOfferRolls(benchmark::State& state, bool logged)
{
    Game::HattanGui* bank = BankBenchScreen();
    Game::HattanGui::s_LogRolls = logged;
    SetConsoleOutputHook(&BankBenchSwallow);
    // Seeded once per run, not per iteration: later iterations continue the sequence and roll
    // different offers.
    GetGlobalRandom()->Seed(kBankBenchSeed);
    int64_t sum = 0;
    for (auto _ : state) {
        // A roll may give null; it adds nothing to the sum but still counts as an item processed.
        for (int64_t i = 0; i < state.range(0); ++i)
            if (Game::InvestmentOffer* offer = bank->DoNewOffer())
                sum += offer->AmountInvested + offer->MetersRemaining + offer->RolledYield;
    }
    SetConsoleOutputHook(nullptr);
    Game::HattanGui::s_LogRolls = true;
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BankOfferRoll(benchmark::State& state) { BankOfferRolls(state, false); }
BENCHMARK(BM_BankOfferRoll)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BankOfferRollLogged(benchmark::State& state) { BankOfferRolls(state, true); }
BENCHMARK(BM_BankOfferRollLogged)->Arg(10000)->Unit(benchmark::kMillisecond);

struct BankPlainOutlook {
    // The roll passes high - 1 to an inclusive draw, so high itself is never drawn: {20, 40} gives
    // 20 to 39.
    int32_t low, high;
};

struct BankPlainOffer {
    int32_t outlook, term, yield, amount;
    bool dust;
};

constexpr BankPlainOutlook kBankPlainOutlooks[7] = {{20, 40}, {15, 30}, {15, 30}, {10, 20},
                                                    {40, 60}, {50, 80}, {80, 110}};

// Both ends are inclusive; the + 1 is there because the integer Range leaves out its maximum.
int32_t BankPlainDraw(int32_t m, int32_t n) { return VexilEngine::Random::Range(m, n + 1); }

// Returns false with out untouched when neither amount qualifies. With 5,000 gold the smallest
// share, 0.1, already gives 500, so the benchmark's rolls all succeed.
bool BankPlainOfferRoll(int32_t gold, int32_t dustBalance, BankPlainOffer* out)
{
    const int32_t outlook = BankPlainDraw(0, 6);
    // Rounds to tens: 163 becomes 160 and 539 becomes 540, so the term spans 160 to 540 and the
    // factor below 0.6 to 1.8.
    const int32_t term = Mathf::RoundToInt(10.0f * float(Mathf::RoundToInt(float(BankPlainDraw(160, 539)) / 10.0f)));
    const int32_t yieldDraw = BankPlainDraw(kBankPlainOutlooks[outlook].low, kBankPlainOutlooks[outlook].high - 1);
    const float factor = Mathf::Lerp(0.6f, 1.8f, float(term - 160) / 380.0f);
    const int32_t yield = Mathf::RoundToInt(float(yieldDraw) * factor);
    const float share = 10.0f * float(Mathf::RoundToInt(float(BankPlainDraw(10, 80)) / 10.0f)) / 100.0f;
    const int32_t goldAmount = Mathf::MinInt(Mathf::RoundToInt(float(gold) * share), 1500);
    const int32_t dust = Mathf::MinInt(Mathf::RoundToInt(share * float(dustBalance)), 2);
    const int32_t successfulDust = Mathf::FloorToInt(float(dust) * float(yield) / 100.0f);
    // The order matters: the 32-in-100 draw is consumed only when the yield reaches 101, and even
    // if the dust then proves too small. Moving it would shift every later draw. Only the last
    // three outlooks get there, for example 59 * 1.8 = 106.
    if (yield >= 101 && BankPlainDraw(1, 100) <= 32 && successfulDust > 0)
        *out = BankPlainOffer{outlook, term, yield, dust, true};
    else if (goldAmount >= 100)
        *out = BankPlainOffer{outlook, term, yield, goldAmount, false};
    else
        return false;
    return true;
}

void BM_PlainOfferRoll(benchmark::State& state)
{
    // Called for its engine start and setup, so this benchmark also works when run alone.
    BankBenchScreen();
    GetGlobalRandom()->Seed(kBankBenchSeed);
    int64_t sum = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            BankPlainOffer offer;
            if (BankPlainOfferRoll(5000, 20, &offer))
                sum += offer.amount + offer.term + offer.yield;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Two sizes, because each ratio below pairs runs of equal length by their registered names.
BENCHMARK(BM_PlainOfferRoll)->Arg(100000)->Arg(10000)->Unit(benchmark::kMillisecond);
VEXIL_BENCHMARK_RATIO("BM_BankOfferRoll/100000", "BM_PlainOfferRoll/100000", 5.0);
VEXIL_BENCHMARK_RATIO_ONLY("BM_BankOfferRollLogged/10000", "BM_PlainOfferRoll/10000");

}  // namespace
