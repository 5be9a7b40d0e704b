/*
 * Builds the world that the monster tests run in, on top of the board fixture. SetUp makes a scene
 * and a dungeon with fixed contents, and the helpers then add mobs, chests, quests, attacks or
 * filter entries to it. Static caches are reset both before and after each test, so no test sees
 * the dungeon or lane of another. The base class step comes first in setup and last in teardown.
 */
#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/RollChart.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"
#include "Game/Run/TestSupport/RunParticlesModule.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"

#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

namespace FoesTest {

using namespace Game;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

Transil::String* Text(const char* text) { return Transil::String::New(text); }

}  // namespace

void FoesEngineTest::SetUp()
{
    BoardEngineTest::SetUp();
    MakeScene();
    // Cleared before the dungeon is made and again once it is filled, so that later lookups start
    // from the finished one.
    Dungeon::ClearCache();
    RoomController::instance = nullptr;  // a cached lane of an earlier test
    m_Dungeon = MakeObject("Dungeon")->AddComponent<Dungeon>();
    auto* dungeonTemplate = Transil::New<DungeonTemplate>();
    dungeonTemplate->DungeonName = Text("Pyramid");
    dungeonTemplate->DungeonIndex = 1;
    dungeonTemplate->ChestDustAmount = kDustPerPayout;
    m_Dungeon->Template = dungeonTemplate;
    m_Dungeon->CurrentDifficulty = 100;
    // Empty lists and not null, because IncludeQuest and the tests add to them without a check.
    m_Dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
    m_Dungeon->CurrentModifiers = Transil::List<DungeonModifierTemplate*>::New();
    auto* currencies = Transil::Dictionary<CurrencyType, int32_t>::New();
    // Dust is the chart's only entry, so a roll on it has nothing else to land on.
    currencies->Add(CurrencyType::Dust, 10);
    m_Dungeon->ChestCurrencyRollchart = GenerateRollChart(currencies);
    Dungeon::ClearCache();
    SetWeapons(10, 0.0f);
}

void FoesEngineTest::AddModules(EngineTestScope::Modules& modules) const
{
    BoardEngineTest::AddModules(modules);
    modules.push_back(Module::Physics);
    modules.push_back(RunTest::kParticlesModule);
}

void FoesEngineTest::AddManagers()
{
    BoardEngineTest::AddManagers();
    // The colliders that MakeMob and the tests add need physics, so its manager is registered here
    // along with the module in AddModules.
    auto* physics = MakeEngineObject<PhysicsManager>();
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
}

void FoesEngineTest::TearDown()
{
    Dungeon::ClearCache();
    RoomController::instance = nullptr;
    BoardEngineTest::TearDown();
}

MobTemplate* FoesEngineTest::MobNamed(const char* name, int32_t health, const char* type, float damage)
{
    auto* mob = Transil::New<MobTemplate>();
    mob->MobName = Text(name);
    mob->MobHealth = health;
    mob->MobType = Text(type);
    // The one type string fills both MobType and Special, and decides IsBoss: "Boss" gives true,
    // "Ranged" false.
    mob->Special = Text(type);
    mob->AttackInterval = 2.0f;
    mob->AttackDamage = damage;
    mob->SpriteName = Text("RoomMob_Test");
    mob->DeadSpriteName = Text("RoomMob_Test_Dead");
    mob->IsBoss = std::string(type) == "Boss";
    // Equal resistances of 1 keep the elements alike, so a test that needs a difference sets it on
    // the returned template.
    mob->PhysicalResist = 1.0f;
    mob->MagicResist = 1.0f;
    mob->FireResist = 1.0f;
    return mob;
}

Mob* FoesEngineTest::MakeMob(MobTemplate* mobTemplate, Vector3 position)
{
    GameObject* holder = MakeObject("Mob");
    holder->get_transform()->set_position(position);
    holder->AddComponent<VexilEngine::BoxCollider>()->set_isTrigger(true);  // as the monster's prefab has it
    Mob* mob = holder->AddComponent<Mob>();
    // Init comes last, when the object already has its position and its trigger.
    mob->Init(mobTemplate);
    return mob;
}

Chest* FoesEngineTest::MakeChest(int32_t level)
{
    Chest* chest = MakeObject("Chest")->AddComponent<Chest>();
    chest->Init(level);
    return chest;
}

Quest* FoesEngineTest::IncludeQuest(const char* title)
{
    auto* quest = Transil::New<Quest>();
    quest->Title = Text(title);
    m_Dungeon->CurrentlyIncludedQuests->Add(quest);
    return quest;
}

void FoesEngineTest::PlaceParty(Vector3 position)
{
    // The party is a bare transform without collider or EngagementWatcher; a test of projectile
    // hits has to make its own trigger.
    GameObject* party = MakeObject("Party");
    party->get_transform()->set_position(position);
    m_Run->CharacterParent = party->get_transform();
}

// Setting the item instead of adding it lets a test name the same token twice.
void FoesEngineTest::AddToken(const char* token) { m_Filter->tokens->set_Item(Text(token), true); }

void FoesEngineTest::AddEffect(const char* effect) { m_Filter->effects->set_Item(Text(effect), true); }

Attack* FoesEngineTest::TileAttack(AttackSource source, int32_t length)
{
    // Sets a length and a multiplier of 1 but no preset damage; PresetAttack does the opposite and
    // leaves the length alone.
    auto* attack = Transil::New<Attack>(source);
    attack->length = length;
    attack->TileMultiplier = 1;
    return attack;
}

Attack* FoesEngineTest::PresetAttack(AttackSource source, int32_t damage)
{
    auto* attack = Transil::New<Attack>(source);
    attack->PresetDamage = damage;
    return attack;
}

void FoesEngineTest::SetWeapons(int32_t damage, float critChance)
{
    // Minimum and maximum are equal, so weapon damage has no spread: SetWeapons(10, 0) from SetUp
    // gives sword and staff exactly 10 with no chance of a critical hit.
    m_Player->SwordMinDamage = m_Player->SwordMaxDamage = damage;
    m_Player->StaffMinDamage = m_Player->StaffMaxDamage = damage;
    m_Player->SwordCritChance = m_Player->StaffCritChance = critChance;
}

}  // namespace FoesTest
