// Bomb tiles: a tapped bomb flashes and breaks every tile of its type with input and matching held, then gives
// both back with the physics step at 0.02; cut off mid-effect (its scene unloading) it gives them back all the same.
#include "Game/Framework/GameEnums.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace Game;
using BoardTest::BoardEngineTest;

class SpecialTileTest : public BoardEngineTest {
protected:
    // A sword bomb in cell (0, 0) of a board with seven more swords, its effect a prefab of its own.
    TileBomb* LayOutSwordBomb()
    {
        LayOut({"SFKXCPTS", "FKXCPTSF", "KXCPTSFK", "XCPTSFKX", "CPTSFKXC", "PTSFKXCP"});
        Tile* bombTile = m_Generator->GenerateSpecialOfType(SpecialType::Bomb_Sword);
        VexilEngine::GameObject* effect = MakeObject("BombEffect");
        effect->get_transform()->set_parent(m_PrefabHolder->get_transform());
        auto* bomb = bombTile->GetComponent<TileBomb>();
        bomb->BombSpell = effect->AddComponent<Loot>();
        Tile* replaced = At(0, 0);
        VexilEngine::Object::DestroyImmediate(replaced->get_gameObject());
        bombTile->SetCell(0, 0);
        (*m_Grid->TileArray)(0, 0) = bombTile;
        bombTile->get_transform()->set_position(m_Grid->GetPhysicalPositionForLogical(0, 0));
        FramesAt60(1);
        return bomb;
    }
    int Swords() { return m_Grid->GetAllBlocksOfType(TileType::Sword)->Count(); }
};

TEST_F(SpecialTileTest, ABombBreaksItsTypeThenGivesInputAndMatchingBack)
{
    MakeScene();
    TileBomb* bomb = LayOutSwordBomb();
    ASSERT_EQ(Swords(), 7);
    bomb->Go();
    // The quest bus hears the use: the type's name and "Bomb", the count of that type, nothing engaged.
    ASSERT_NE(m_Quests->heardItems, nullptr);
    ASSERT_EQ(m_Quests->heardItems->Count(), 1);
    ItemUsedData* used = m_Quests->heardItems->get_Item(0);
    EXPECT_EQ(Transil::String::ToUtf8(used->ItemName), "SwordBomb");
    EXPECT_EQ(used->Register, 7);
    EXPECT_EQ(Transil::String::ToUtf8(used->EngagedCollidableName), "None");
    FramesAt60(1);
    EXPECT_TRUE(m_InputManager->ForceNoInput);
    EXPECT_GT(MatchPreventionSemaphore::semaphoreCount, 0);
    EXPECT_FLOAT_EQ(Loot::TimeBeforeBoom(8), 0.56f);
    EXPECT_FLOAT_EQ(Loot::TimeBeforeBoom(40), 0.8f);
    FramesAt60(3 * 60);
    EXPECT_FALSE(m_InputManager->ForceNoInput);
    EXPECT_FLOAT_EQ(VexilEngine::Time::get_fixedDeltaTime(), 0.02f);
    EXPECT_EQ(VexilEngine::Object::FindObjectOfType<Loot>(), nullptr);
    ASSERT_TRUE(Settle());
    std::string why;
    EXPECT_TRUE(BoardIsLegal(&why)) << why;
    EXPECT_EQ(m_Run->TilesSmashed, 8);
}

TEST_F(SpecialTileTest, ABombCutOffMidEffectGivesEverythingBack)
{
    // Destroyed before its slow-down, and during it.
    for (const int frames : {20, 90}) {
        MakeScene();
        m_Fricter->TileBombCurve = FlatCurve(0.5f);
        TileBomb* bomb = LayOutSwordBomb();
        bomb->Go();
        FramesAt60(frames);
        if (frames == 90) {
            EXPECT_FLOAT_EQ(VexilEngine::Time::get_fixedDeltaTime(), Loot::kSlowFixedStep);
            EXPECT_LT(VexilEngine::Time::get_timeScale(), 1.0f);
        }
        Loot* effect = VexilEngine::Object::FindObjectOfType<Loot>();
        ASSERT_NE(effect, nullptr) << frames;
        VexilEngine::Object::DestroyImmediate(effect->get_gameObject());
        VexilEngine::Object::DestroyImmediate(m_Fricter->get_gameObject());
        EXPECT_FALSE(m_InputManager->ForceNoInput) << frames;
        EXPECT_FLOAT_EQ(VexilEngine::Time::get_fixedDeltaTime(), 0.02f) << frames;
        EXPECT_EQ(VexilEngine::Time::get_timeScale(), 1.0f) << frames;
        FramesAt60(60);
        EXPECT_EQ(MatchPreventionSemaphore::semaphoreCount, 0) << frames;
        TearDown();
        SetUp();
    }
}

}  // namespace
