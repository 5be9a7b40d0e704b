#pragma once
// The foes' fixture: the board's run scene (BoardTestSupport.h) with a played dungeon whose chest currency is
// always dust (an exact amount), monsters and chests made in code (a monster: a trigger box, a sprite, an
// emitter-less body; a chest: a sprite), and the party's place on the lane.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Quest.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

namespace FoesTest {

class FoesEngineTest : public BoardTest::BoardEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The 3D physics too, with its manager, stepped in each fixed step: the projectiles, the summons and the locks'
    // halves are 3D bodies and triggers, and the spells find monsters by ray and trigger. And particle systems: the
    // marks and sparks the foes wear.
    void AddModules(EngineTestScope::Modules& modules) const override;
    void AddManagers() override;

    // A monster template: health, type ("Ranged", "Boss" or ""), its name and resistances 1.
    static Game::MobTemplate* MobNamed(const char* name, int32_t health, const char* type = "", float damage = 10.0f);
    // A monster of that template in the scene, set up (Init) at `position`.
    Game::Mob* MakeMob(Game::MobTemplate* mobTemplate, VexilEngine::Vector3 position = {});
    Game::Chest* MakeChest(int32_t level);
    // A quest of the played dungeon.
    Game::Quest* IncludeQuest(const char* title);
    // The party's transform at `position`, as the controller's character parent.
    void PlaceParty(VexilEngine::Vector3 position);
    void AddToken(const char* token);
    void AddEffect(const char* effect);
    // A sword or staff attack of `length` tiles and one multiplier step, or a preset one.
    static Game::Attack* TileAttack(Game::AttackSource source, int32_t length);
    static Game::Attack* PresetAttack(Game::AttackSource source, int32_t damage);
    // The sword's and staff's damage (min = max) and critical chances.
    void SetWeapons(int32_t damage, float critChance);

    Game::Dungeon* m_Dungeon = nullptr;
    static constexpr int32_t kDustPerPayout = 7;
};

}  // namespace FoesTest
