/*
 * Builds a lane test's dungeon, room generator and room controller in memory. SetUp gives the
 * repository empty tables, and the Add and Make methods fill them or hang components on new scene
 * objects. MakeDungeon must run before IncludeQuest, MakeGenerator or MakeLane, because these use
 * m_Dungeon. MakeLane comes last: it makes the prefabs, adds a generator if the test has none, and
 * runs Init on the controller.
 */
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/DungeonUpdater.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/TestSupport/BoardTestSupport.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/String.h"

namespace LaneTest {

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;

namespace {

// Statics outlive a test within one process. Without this reset a test would start with the
// previous test's controller and updater pointers and go on counting from its room and doodad
// numbers.
void LaneResetStatics()
{
    RoomController::instance = nullptr;
    DungeonUpdater::instance = nullptr;
    RoomGenerator::RoomNumber = 0;
    RoomGenerator::doodadNumber = 0;
    Dungeon::ClearCache();
}

}  // namespace

void LaneEngineTest::SetUp()
{
    BoardEngineTest::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so control comes back here;
    // returning now keeps the code below off a half-built scene.
    if (HasFatalFailure())
        return;
    LaneResetStatics();
    MakeScene();
    // New tables for each test, so a test finds just the templates it has added itself.
    m_Repository->MobTemplates = Transil::New<MobTemplateMap>();
    m_Repository->DungeonTemplates = Transil::New<DungeonTemplateMap>();
    m_Repository->AllQuests = Transil::New<QuestTable>();
}

void LaneEngineTest::TearDown()
{
    // Cleared before the base teardown, so the statics no longer point at this test's objects
    // while it runs.
    LaneResetStatics();
    BoardEngineTest::TearDown();
}

MobTemplate* LaneEngineTest::AddMob(const char* name, int32_t health, bool boss)
{
    auto* mob = Transil::New<MobTemplate>();
    mob->MobName = String::New(name);
    mob->MobHealth = health;
    mob->IsBoss = boss;
    // The table is keyed by name, so a second mob of the same name takes over the entry; the
    // returned pointer still leads to this one.
    m_Repository->MobTemplates->set_Item(mob->MobName, mob);
    return mob;
}

DungeonTemplate* LaneEngineTest::AddDungeonTemplate(const char* name, int32_t index)
{
    auto* dungeonTemplate = Transil::New<DungeonTemplate>();
    dungeonTemplate->DungeonName = String::New(name);
    dungeonTemplate->DungeonIndex = index;
    const std::string base(name);
    // The template holds mob names, not mobs, so AddMob must also register them. For "Played2"
    // they are "Played2 One", "Played2 Two" and "Played2 Three", with health 10, 20 and 30.
    dungeonTemplate->Mob1 = AddMob((base + " One").c_str(), 10)->MobName;
    dungeonTemplate->Mob2 = AddMob((base + " Two").c_str(), 20)->MobName;
    dungeonTemplate->Mob3 = AddMob((base + " Three").c_str(), 30)->MobName;
    m_Repository->DungeonTemplates->set_Item(dungeonTemplate->DungeonName, dungeonTemplate);
    return dungeonTemplate;
}

Dungeon* LaneEngineTest::MakeDungeon(int32_t index, const std::vector<MobSpec>& mobs, bool bossless)
{
    m_Dungeon = MakeObject("Dungeon")->AddComponent<Dungeon>();
    m_Dungeon->Template = AddDungeonTemplate(("Played" + std::to_string(index)).c_str(), index);
    auto* weights = Transil::New<Transil::Dictionary<MobTemplate*, int32_t>>();
    // The weights are keyed by the template object, and AddMob makes a new one for each spec, so
    // two specs of the same name still get separate entries.
    for (const MobSpec& spec : mobs)
        weights->Add(AddMob(spec.name, spec.health), 10);
    m_Dungeon->MobRollchart = GenerateRollChart(weights);
    auto* levels = Transil::New<Transil::Dictionary<int32_t, int32_t>>();
    // A single entry, level 3 with weight 10, leaves the chart no other chest level to offer.
    levels->Add(3, 10);
    m_Dungeon->ChestLevelRollchart = GenerateRollChart(levels);
    if (!bossless)
        m_Dungeon->BossMob = AddMob("The Boss", 999, true);
    m_Dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
    m_Dungeon->CurrentModifiers = ModifierList::New();
    // The repository has gained templates since SetUp cleared the cache, so whatever was cached in
    // between is dropped.
    Dungeon::ClearCache();
    return m_Dungeon;
}

Quest* LaneEngineTest::IncludeQuest(QuestType type, bool met, const char* unlock)
{
    auto* quest = Transil::New<Quest>();
    quest->questType = type;
    quest->IsComplete = met;
    quest->UnlockInformation = String::New(unlock);
    // The quest joins the played dungeon's list, which MakeDungeon creates; the repository's
    // AllQuests is not touched.
    m_Dungeon->CurrentlyIncludedQuests->Add(quest);
    return quest;
}

RoomGenerator* LaneEngineTest::MakeGenerator()
{
    m_Rooms = MakeObject("Generator")->AddComponent<RoomGenerator>();
    // Takes the dungeon as it is now; a later MakeDungeon call does not reach this generator.
    m_Rooms->CurrentDungeon = m_Dungeon;
    return m_Rooms;
}

void LaneEngineTest::MakePrefabs()
{
    auto roomPrefab = [this](const char* name) {
        GameObject* holder = MakeObject(name);
        holder->get_transform()->set_parent(m_PrefabHolder->get_transform());
        Room* room = holder->AddComponent<Room>();
        room->CorridorSprite = holder->AddComponent<SpriteToolkit::sk2dSprite>();
        return room;
    };
    m_RunPrefabs->FirstRoom = roomPrefab("FirstRoomPrefab");
    m_RunPrefabs->RoomPrefab = roomPrefab("RoomPrefab");
    GameObject* crate = MakeObject("ArtifactPrefab");
    crate->get_transform()->set_parent(m_PrefabHolder->get_transform());
    m_RunPrefabs->ArtifactPrefab = crate->AddComponent<CorridorArtifact>();
    GameObject* mob = MakeObject("MobPrefab");
    mob->get_transform()->set_parent(m_PrefabHolder->get_transform());
    mob->AddComponent<VexilEngine::BoxCollider>();
    m_RunPrefabs->MobPrefab = mob->AddComponent<Mob>();
    GameObject* chest = MakeObject("ChestPrefab");
    chest->get_transform()->set_parent(m_PrefabHolder->get_transform());
    chest->AddComponent<Chest>();
    // Goes to m_Prefabs as a GameObject, while the prefabs above go to m_RunPrefabs as components.
    m_Prefabs->ChestPrefab = chest;
}

RoomController* LaneEngineTest::MakeLane()
{
    MakePrefabs();
    // GoogleTest makes a new fixture object per test, so m_Rooms is null unless this test has
    // already made, and perhaps adjusted, its own generator, which is then kept.
    if (m_Rooms == nullptr)
        MakeGenerator();
    GameObject* lane = MakeObject("Lane");
    m_Lane = lane->AddComponent<RoomController>();
    m_Lane->SpawnIndicator = MakeObject("SpawnIndicator");
    m_Lane->RoomParent = MakeObject("RoomParent");
    // Init comes after the indicator, the rooms' parent and the prefabs are in place, so it can
    // use them.
    m_Lane->Init(m_Dungeon);
    return m_Lane;
}

}  // namespace LaneTest
