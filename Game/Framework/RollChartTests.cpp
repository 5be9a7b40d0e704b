// Roll charts: the thresholds made from weights, which draw gives which outcome, the failed roll of each kind of
// chart, and the lazy shuffle's uniformity (a chi-square test over a seeded generator).
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/RollChart.h"
#include "Game/TestSupport/GameDataTestSupport.h"

#include "Runtime/Foundation/GlobalRandom.h"

#include "Platform/Transil/String.h"

#include <map>
#include <set>
#include <vector>

using Game::GenerateRollChart;
using Game::RollChart;
using Transil::Dictionary;

namespace {

// None is 0, so it is also what a chart of this enumeration answers when a roll finds nothing.
enum class Outcome : int32_t { None = 0, Double = 1, Triple = 2 };

}  // namespace

TRANSIL_DECLARE_ENUM(Outcome);
// RollChart<Outcome> asks for ClassOf<Outcome> when it registers its own class, so the test's
// enumeration needs a class too.
TRANSIL_DEFINE_ENUM(Outcome, "GameTests", "Outcome", "GameTests")
{
    b.Value("None", 0).Value("Double", 1).Value("Triple", 2);
}

namespace {

using RollChartTest = GameDataTest::GameDataEngineTest;

// Reads the thresholds in the dictionary's own enumeration order, which the exact vector
// comparisons below depend on.
std::vector<int32_t> RollChartKeys(RollChart<Outcome>* chart)
{
    std::vector<int32_t> keys;
    for (auto& entry : *chart)
        keys.push_back(entry.m_Key);
    return keys;
}

// Gives the description of the script exception the body raised, or an empty text when it raised
// none; a search for a class name or message then fails and so does the expectation.
std::string RollChartRaised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(e.Get());
    }
    return "";
}

TEST_F(RollChartTest, ThresholdsAreRunningSumsAndDrawsMapBelowThem)
{
    auto* weights = Dictionary<Outcome, int32_t>::New();
    weights->Add(Outcome::None, 986);
    weights->Add(Outcome::Double, 12);
    weights->Add(Outcome::Triple, 2);
    RollChart<Outcome>* chart = GenerateRollChart(weights);
    EXPECT_EQ(RollChartKeys(chart), (std::vector<int32_t>{986, 998, 1000}));
    EXPECT_EQ(chart->Top(), 1000);
    // The draws sit on both sides of each threshold: 985 is the last below 986, and 986 itself
    // already belongs to the next outcome.
    const struct {
        int32_t draw;
        Outcome expected;
    } cases[] = {{1, Outcome::None},     {985, Outcome::None},   {986, Outcome::Double},
                 {997, Outcome::Double}, {998, Outcome::Triple}, {999, Outcome::Triple}};
    for (const auto& c : cases) {
        Outcome got = Outcome::None;
        ASSERT_TRUE(chart->Lookup(c.draw, got)) << c.draw;
        EXPECT_EQ(got, c.expected) << c.draw;
    }
    // Every real roll lies in 1-999: over many seeded rolls each outcome turns up, none outside the chart.
    GetGlobalRandom()->Seed(7);
    std::map<Outcome, int> seen;
    for (int i = 0; i < 20000; ++i)
        ++seen[chart->Roll()];
    // Of the 999 possible draws 12 give Double and 2 give Triple, so 20000 rolls should bring
    // about 240 and 40. The bounds lie well under that.
    EXPECT_GT(seen[Outcome::Double], 150);
    EXPECT_GT(seen[Outcome::Triple], 10);
    EXPECT_EQ(seen[Outcome::None] + seen[Outcome::Double] + seen[Outcome::Triple], 20000);
}

TEST_F(RollChartTest, ZeroWeightsTakeNoShareAndTheFirstOutcomeLosesOneChance)
{
    auto* weights = Dictionary<Outcome, int32_t>::New();
    weights->Add(Outcome::None, 3);
    weights->Add(Outcome::Double, 0);
    weights->Add(Outcome::Triple, 5);
    // The zero weight is skipped before the sum is used; adding it would offer the key 3 a second
    // time.
    EXPECT_EQ(RollChartKeys(GenerateRollChart(weights)), (std::vector<int32_t>{3, 8}));

    // {A: 1, B: 5}: A is never drawn.
    auto* lopsided = Dictionary<Outcome, int32_t>::New();
    // The thresholds are 1 and 6, so draws run from 1 to 5. The first entry would need 1 <= d < 1,
    // which no draw meets, and all five draws fall to Triple.
    lopsided->Add(Outcome::Double, 1);
    lopsided->Add(Outcome::Triple, 5);
    RollChart<Outcome>* chart = GenerateRollChart(lopsided);
    GetGlobalRandom()->Seed(3);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(chart->Roll(), Outcome::Triple);
}

TEST_F(RollChartTest, AFailedRollRaisesForTemplatesAndAnswersZeroForValues)
{
    auto* template_ = Transil::New<Game::MobTemplate>();
    auto* single = Dictionary<Game::MobTemplate*, int32_t>::New();
    // A single weight of 1 makes 1 the only threshold. Lookup then needs a draw below 1 and finds
    // nothing, which forces the failed roll.
    single->Add(template_, 1);
    RollChart<Game::MobTemplate*>* mobs = GenerateRollChart(single);
    const std::string raised = RollChartRaised([&] { mobs->Roll(); });
    EXPECT_NE(raised.find("NotFiniteNumberException"), std::string::npos) << raised;
    EXPECT_NE(raised.find("Could not generate a roll"), std::string::npos) << raised;

    auto* value = Dictionary<Outcome, int32_t>::New();
    value->Add(Outcome::Triple, 1);
    // Triple is the only outcome in this chart, so None can only be the default value of a failed
    // roll.
    EXPECT_EQ(GenerateRollChart(value)->Roll(), Outcome::None);

    // An empty chart has no top.
    EXPECT_NE(RollChartRaised([] { RollChart<Outcome>::New()->Roll(); }).find("InvalidOperationException"),
              std::string::npos);
    // The unused pair roller refuses an odd count, and answers the default otherwise.
    auto* odd = Transil::Array<Transil::Object*>::New(3);
    EXPECT_NE(RollChartRaised([&] { Game::RollerRoll<int32_t>(odd); }).find("bad juju"), std::string::npos);
    EXPECT_EQ(Game::RollerRoll<int32_t>(Transil::Array<Transil::Object*>::New(4)), 0);
}

// Runs one shuffle to its end. The iterator hands out objects whatever the element type, so each
// integer arrives boxed and is unboxed here.
std::vector<int32_t> RollChartShuffled(Transil::List<int32_t>* source)
{
    std::vector<int32_t> out;
    Transil::IEnumerator* shuffled = Game::Shuffle<int32_t>(source);
    while (shuffled->MoveNext())
        out.push_back(Transil::UnboxValue<int32_t>(shuffled->get_Current()));
    return out;
}

TEST_F(RollChartTest, ShuffleIsAUniformPermutation)
{
    // The null check is in Shuffle itself and not in the coroutine, so it raises without a
    // MoveNext.
    EXPECT_NE(RollChartRaised([] { Game::Shuffle<int32_t>(nullptr); }).find("source"), std::string::npos);
    auto* empty = Transil::List<int32_t>::New();
    EXPECT_TRUE(RollChartShuffled(empty).empty());
    auto* one = Transil::List<int32_t>::New();
    one->Add(42);
    EXPECT_EQ(RollChartShuffled(one), std::vector<int32_t>{42});

    // Four items: 24 orders, each expected 240 times in 5760 seeded shuffles. Chi-square with 23 degrees of
    // freedom stays below 49.7 (p = 0.001).
    auto* four = Transil::List<int32_t>::New();
    for (int32_t i = 0; i < 4; ++i)
        four->Add(i);
    GetGlobalRandom()->Seed(20261218);
    std::map<std::vector<int32_t>, int> counts;
    const int shuffles = 5760;
    for (int i = 0; i < shuffles; ++i) {
        std::vector<int32_t> order = RollChartShuffled(four);
        // Four distinct values out of four show that no item was repeated or dropped by the half
        // swap.
        ASSERT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), 4u);
        ++counts[order];
    }
    // The sum below runs over the orders that occurred. An order that never came up would add
    // nothing to it, so the full 24 are checked first.
    EXPECT_EQ(counts.size(), 24u);
    const double expected = shuffles / 24.0;
    double chiSquare = 0.0;
    for (const auto& entry : counts)
        chiSquare += (entry.second - expected) * (entry.second - expected) / expected;
    EXPECT_LT(chiSquare, 49.7);

    // Lazy: a partial enumeration draws only what it took, and the source is read at the first step.
    auto* late = Transil::List<int32_t>::New();
    Transil::IEnumerator* pending = Game::Shuffle<int32_t>(late);
    // Added after Shuffle returned but before the first MoveNext, when the coroutine fills its
    // buffer; the item is therefore part of the permutation.
    late->Add(9);
    ASSERT_TRUE(pending->MoveNext());
    EXPECT_EQ(Transil::UnboxValue<int32_t>(pending->get_Current()), 9);
    // The buffer held one item, so the second step ends the enumeration.
    EXPECT_FALSE(pending->MoveNext());
}

}  // namespace
