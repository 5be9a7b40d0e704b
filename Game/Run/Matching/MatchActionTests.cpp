// What a match pays and says: the multipliers a match carries to the run controller, power and thought paid as
// (multipliers + length - 3) x (3 + bonus), the crate threshold counting down and resetting on a special, and the
// notification texts by count, length and type.
#include "Game/Framework/GameEnums.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Matching/MatchActions.h"
#include "Game/Run/Matching/MatchHandler.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

using MatchActionTest = BoardEngineTest;
using VexilEngine::GameObject;
using VexilEngine::Object;

// The calm board with the bottom row given.
std::vector<std::string> ActionBoard(const char* bottom)
{
    return {"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", bottom};
}

std::string ActionText(Transil::String* text) { return Transil::String::ToUtf8(text); }

TEST_F(MatchActionTest, AMatchCarriesItsMultipliersAndPaysPowerAndThought)
{
    struct Case {
        const char* bottom;
        MultiplierType first, second;
        int32_t bonus;
        TileType type;
        int32_t length, multipliers, power, thought;
    };
    const Case cases[] = {
        {"SSSFKXCP", MultiplierType::Double, MultiplierType::Triple, 0, TileType::Sword, 3, 4, 0, 0},
        {"PPPFKXCP", MultiplierType::None, MultiplierType::None, 0, TileType::Power, 3, 1, 3, 0},
        {"PPPFKXCP", MultiplierType::Double, MultiplierType::None, 2, TileType::Power, 3, 2, 10, 0},
        {"TTTTKXCP", MultiplierType::None, MultiplierType::None, 0, TileType::Thought, 4, 1, 0, 6},
    };
    for (const Case& c : cases) {
        MakeScene();
        m_Filter->bonusPowerAndThought = c.bonus;
        LayOut(ActionBoard(c.bottom));
        At(0, 0)->multi = c.first;
        At(1, 0)->multi = c.second;
        const int32_t power = m_Player->data->CurrentPower;
        const int32_t thought = m_Player->data->CurrentThought;
        m_Matcher->RecalculateMatches(false);
        FramesAt60(6);
        ASSERT_NE(m_Run->heardActions, nullptr) << c.bottom;
        ASSERT_EQ(m_Run->heardActions->Count(), 1) << c.bottom;
        MatchAttack* heard = m_Run->heardActions->get_Item(0);
        EXPECT_EQ(heard->tileType, c.type) << c.bottom;
        EXPECT_EQ(heard->length, c.length) << c.bottom;
        EXPECT_EQ(heard->multipliers, c.multipliers) << c.bottom;
        EXPECT_EQ(m_Player->data->CurrentPower - power, c.power) << c.bottom;
        EXPECT_EQ(m_Player->data->CurrentThought - thought, c.thought) << c.bottom;
        TearDown();
        SetUp();
    }
}

TEST_F(MatchActionTest, TheCrateThresholdCountsDownAndResetsOnASpecial)
{
    MakeScene();
    m_Filter->statefulResetAmount = 100;
    LayOut(ActionBoard("CCCFKXCP"));
    // A threshold of 103 drops by the three crates to 100, which no roll of 1 .. 100 beats: nothing comes out.
    m_Handler->statefulRollChance = 103;
    m_Matcher->RecalculateMatches(false);
    FramesAt60(6);
    EXPECT_EQ(m_Handler->statefulRollChance, 100);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_Grid->GetAllBlocksOfType(TileType::Special)->Count(), 0);
    EXPECT_EQ(m_Run->TilesSmashed, 3);
    // Below 1 the first crate yields a special in its own cell and the threshold resets, so the next two do not.
    TearDown();
    SetUp();
    MakeScene();
    m_Filter->statefulResetAmount = 100;
    LayOut(ActionBoard("CCCFKXCP"));
    Tile* firstCrate = At(0, 0);
    m_Handler->statefulRollChance = 0;
    m_Matcher->RecalculateMatches(false);
    FramesAt60(2);
    EXPECT_EQ(m_Handler->statefulRollChance, 100);
    Tile* special = At(0, 0);
    ASSERT_NE(special, nullptr);
    EXPECT_NE(special, firstCrate);
    EXPECT_EQ(special->TileType, TileType::Special);
    EXPECT_EQ(special->get_LogicalPosition()->x, 0);
    EXPECT_EQ(m_Grid->GetAllBlocksOfType(TileType::Special)->Count(), 1);
}

TEST_F(MatchActionTest, APendingMatchGlowsByHowFarItsTilesAreFromTheirCells)
{
    MakeScene();
    LayOut(ActionBoard("SSSFKXCP"));
    // Held, so the match stays pending; a dragged slider holds the same way.
    MatchPreventionSemaphore::RaiseMatchPreventer();
    m_Matcher->RecalculateMatches(false);
    FramesAt60(1);
    for (int x = 0; x < 3; ++x)
        EXPECT_FLOAT_EQ(At(x, 0)->ProximityScore, 1.0f) << x;
    EXPECT_FLOAT_EQ(At(3, 0)->ProximityScore, 0.0f);
    // Half a unit off its cell: 1 - sin(0.5 x pi / 2) for every tile of the match.
    auto* visualiser = VexilEngine::Object::FindObjectOfType<MatchVisualiserHelper>();
    At(1, 0)->DoNotAcquire = true;
    At(1, 0)->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(1, 0) +
                                            VexilEngine::Vector3{0.5f, 0, 0});
    visualiser->DoUpdate();
    for (int x = 0; x < 3; ++x)
        EXPECT_NEAR(At(x, 0)->ProximityScore, 1.0f - std::sin(0.25f * 3.14159265f), 1e-4f) << x;
    // A new arrangement without the match calms them.
    At(0, 0)->TileType = TileType::Key;
    m_Matcher->RecalculateMatches(false);
    for (int x = 0; x < 3; ++x)
        EXPECT_FLOAT_EQ(At(x, 0)->ProximityScore, 0.0f) << x;
    MatchPreventionSemaphore::ReturnMatchPreventer();
}

TEST_F(MatchActionTest, ACrateGivesDustOnceInAHundredAndOneOnlyWhenCratesCarryIt)
{
    MakeScene();
    LayOut(ActionBoard("CCCFKXCP"));
    TileMatch* match = m_Matcher->RecalculateMatches(true)->get_Item(0);
    const int32_t rolls = 3 * 6000;
    m_Filter->cratesHaveDust = false;
    for (int i = 0; i < 1000; ++i)
        m_Actioner->ProcessMatch(match);
    EXPECT_EQ(m_Player->data->CurrentDust, 0);
    m_Filter->cratesHaveDust = true;
    for (int i = 0; i < rolls / 3; ++i)
        m_Actioner->ProcessMatch(match);
    // With loot off every crate goes on to the dust roll: 1 in 101, about 178; five standard deviations either way.
    const double expected = rolls / 101.0;
    EXPECT_NEAR(m_Player->data->CurrentDust, expected, 5.0 * std::sqrt(expected));
    // A crate that already turned into a special rolls nothing.
    const int32_t dust = m_Player->data->CurrentDust;
    for (Tile* tile : *match->matchedTiles)
        tile->didContain = true;
    for (int i = 0; i < 1000; ++i)
        m_Actioner->ProcessMatch(match);
    EXPECT_EQ(m_Player->data->CurrentDust, dust);
}

// The first crate broken after the second visit to the dungeon select, with no lesson alive, records the crate lesson,
// spawns it and gives an arrow spell; one broken while another lesson is alive spawns nothing and records nothing.
TEST_F(MatchActionTest, TheFirstCrateWithNoLessonAliveSpawnsTheCrateLessonAndGivesAnArrow)
{
    MakeScene();
    ThePlayer::IgnoreTutorials = false;
    m_Player->SetTutorialDone(10, true);
    GameObject* holder = MakeObject("PrefabHolder");
    holder->SetActive(false);
    GameObject* prefab = MakeObject("CrateLesson");
    prefab->get_transform()->set_parent(holder->get_transform());
    m_ProfilePrefabs->TutorialPrefabs = Transil::List<TutorialBase*>::New();
    for (int32_t i = 0; i < TutorialBase::kLessonCount; ++i)
        m_ProfilePrefabs->TutorialPrefabs->Add(nullptr);
    m_ProfilePrefabs->TutorialPrefabs->set_Item(7, prefab->AddComponent<TutorialBase>());
    auto arrows = [] {
        int count = 0;
        for (Tile* tile : *Object::FindObjectsOfType<Tile>())
            count += tile->TileType == TileType::Special && tile->SpecialType == SpecialType::Spell_Arrow ? 1 : 0;
        return count;
    };
    GameObject* other = MakeObject("OtherLesson");
    other->AddComponent<TutorialBase>();
    LayOut(ActionBoard("CCCFKXCP"));
    m_Handler->DestroyMatch(m_Matcher->RecalculateMatches(true)->get_Item(0), 0);
    EXPECT_FALSE(m_Player->HasDoneTutorial(8));
    EXPECT_EQ(Object::FindObjectsOfType<TutorialBase>()->Length(), 1);
    EXPECT_EQ(arrows(), 0);
    Object::DestroyImmediate(other);
    LayOut(ActionBoard("CCCFKXCP"));
    m_Handler->DestroyMatch(m_Matcher->RecalculateMatches(true)->get_Item(0), 0);
    EXPECT_TRUE(m_Player->HasDoneTutorial(8));
    EXPECT_EQ(Object::FindObjectsOfType<TutorialBase>()->Length(), 1);
    EXPECT_GE(arrows(), 1);
    ThePlayer::IgnoreTutorials = true;
}

TEST_F(MatchActionTest, TheNoticesNameTheCountTheLengthAndTheType)
{
    const char* const counts[] = {"Double", "Triple", "Multi", "Mega", "Ultra", "Ultra"};
    for (int32_t n = 2; n <= 7; ++n)
        EXPECT_EQ(ActionText(MatchHandler::MultiMatchTopText(n)), counts[n - 2]) << n;
    const char* const lengths[] = {"4 in a row!", "5 IN A ROW!", "6 IN A ROW!", "IMPOSSIBLE MATCH!",
                                   "IMPOSSIBLE MATCH!"};
    for (int32_t length = 4; length <= 8; ++length)
        EXPECT_EQ(ActionText(MatchHandler::LongRunTopText(length)), lengths[length - 4]) << length;
    struct Bottom {
        int32_t length;
        TileType type;
        const char* text;
    };
    const Bottom bottoms[] = {
        {4, TileType::Sword, "Double Damage"},
        {5, TileType::Staff, "Triple Damage"},
        {4, TileType::Key, "Double Unlock"},
        {6, TileType::Key, "Triple Unlock"},
        {4, TileType::Shield, "Double Shield"},
        {7, TileType::Shield, "Triple Shield"},
        {4, TileType::Crate, "Double Chance"},
        {5, TileType::Crate, "Triple Chance"},
        {4, TileType::Power, "2x Power!"},
        {5, TileType::Power, "4x Power!"},
        {4, TileType::Thought, "2x Thought"},
        {6, TileType::Thought, "4x Thought"},
        {4, TileType::Special, ""},
        {5, TileType::Wild, ""},
        {4, TileType::None, ""},
    };
    for (const Bottom& b : bottoms)
        EXPECT_EQ(ActionText(MatchHandler::LongRunBottomText(b.length, b.type)), b.text) << b.text;
    EXPECT_THROW(MatchHandler::LongRunBottomText(4, static_cast<TileType>(12345)), Transil::ScriptException);
}

}  // namespace
