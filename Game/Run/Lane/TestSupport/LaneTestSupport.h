#pragma once
// The lane's fixture: the board's run scene (BoardTestSupport.h) with a played dungeon whose monsters, chart and
// neighbouring dungeons are made in the test, a room generator for it, and on demand the lane itself (the room
// controller with its indicator, its rooms' parent and the room prefabs, bare rooms without sprites).
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace LaneTest {

struct MobSpec {
    const char* name;
    int32_t health;
};

class LaneEngineTest : public BoardTest::BoardEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A monster template known to the repository.
    Game::MobTemplate* AddMob(const char* name, int32_t health, bool boss = false);
    // A dungeon template of that index whose three monsters are made (named after the dungeon).
    Game::DungeonTemplate* AddDungeonTemplate(const char* name, int32_t index);
    // The played dungeon: its template, a chart of the given monsters (equal weights) and a boss unless bossless.
    Game::Dungeon* MakeDungeon(int32_t index, const std::vector<MobSpec>& mobs, bool bossless = false);
    Game::Quest* IncludeQuest(Game::QuestType type, bool met, const char* unlock = "");
    // The generator for the played dungeon, without Init or Start.
    Game::RoomGenerator* MakeGenerator();
    // The registry's room, artifact crate, monster and chest prefabs.
    void MakePrefabs();
    // The whole lane for the played dungeon: controller, generator, prefabs; Init has run.
    Game::RoomController* MakeLane();

    Game::Dungeon* m_Dungeon = nullptr;
    Game::RoomGenerator* m_Rooms = nullptr;
    Game::RoomController* m_Lane = nullptr;
};

}  // namespace LaneTest
