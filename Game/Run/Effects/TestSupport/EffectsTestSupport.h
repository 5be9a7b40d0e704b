#pragma once
// The effects' fixture: the board's run scene (BoardTestSupport.h) with a played dungeon and the end screen's
// prefab built in code: its two buttons (each a tap target with a label), its four distance texts and the title,
// without quest panels.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Run/Effects/TwentyEndLevel.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

namespace EffectsTest {

class EffectsEngineTest : public BoardTest::BoardEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The played dungeon of that name and index, with no quests included yet.
    Game::Dungeon* MakeDungeon(const char* name, int32_t index);
    // A quest of the played dungeon, met or not.
    Game::Quest* IncludeQuest(Game::QuestType type, bool met, const char* unlock = "");
    // The registry's end screen prefab (a live object of the scene, which does nothing until Go).
    Game::TwentyEndLevel* MakeEndPrefab();

    Game::Dungeon* m_Dungeon = nullptr;
};

}  // namespace EffectsTest
