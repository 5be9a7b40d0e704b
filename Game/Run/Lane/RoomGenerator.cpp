/*
 * Builds the rooms of a run and decides what appears in them. The lane controller asks for rooms,
 * which are decorated here and, apart from the first, counted towards the next trap; markers in
 * those rooms later ask for a monster, a chest or an artifact as they come due. CurrentDungeon
 * must be set before Init, and Init must run before the first room is built, while Start runs only
 * after those first rooms exist. The rolls are stateful: distances, countdowns and bonuses left by
 * one spawn shift the odds of the next, so a change to one method can alter the pacing of another.
 * Segment state and distances are read from the controller, and without a controller nothing is
 * rolled and the trap countdown stands still.
 */
#include "Game/Run/Lane/RoomGenerator.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/RunPrefabs.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

namespace Game {

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Object;
using VexilEngine::Random;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(RoomGenerator, "", "RoomGenerator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(CurrentDungeon).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(grid).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(controller).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(PendingArtifactQuests).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GetRoomXSize);
    TRANSIL_METHOD(GetInitialRoom);
    TRANSIL_METHOD(GetRoom);
    TRANSIL_METHOD(JustInTimeSpawn);
    TRANSIL_METHOD(SpawnMob);
    TRANSIL_METHOD(SpawnChest);
    TRANSIL_METHOD(SpawnArtifact);
    TRANSIL_METHOD(ShouldSpawn);
    TRANSIL_METHOD(ShouldSpawnArtifact);
    TRANSIL_METHOD(LoadWanderCharts);
    TRANSIL_METHOD(CheckUpdates);
    TRANSIL_METHOD(DecorateRoom);
    TRANSIL_METHOD(RollDoodad);
    TRANSIL_METHOD(TrapRoom);
    TRANSIL_METHOD(SpawnTrap);
    TRANSIL_METHOD(DoStatefulSpawnRoll);
}

// Both counters only feed object names. They are static and nothing here sets them back, so a
// later generator carries on the numbering.
int32_t RoomGenerator::doodadNumber = 0;
int32_t RoomGenerator::RoomNumber = 0;

namespace {

// Redraws before a repeat is accepted, where the content offers too few choices for the rule "differ from the
// last one" (a dungeon with one doodad sprite, a chart holding only its strongest monster): with two or more
// choices a run of this many repeats is vanishingly rare, and with one the draw would never end.
constexpr int32_t kMaxRedraws = 64;

// Null becomes an empty string, so a log line can be put together even for a monster without a
// name.
std::string Utf8(String* text) { return text != nullptr ? String::ToUtf8(text) : std::string(); }

// The engine's liveness test also rejects a destroyed object whose pointer is not null. Turning
// that case into nullptr lets callers use a plain null check.
Filter* LiveFilter()
{
    Filter* filter = Filter::Get();
    return Object::op_Implicit(filter) ? filter : nullptr;
}

bool FilterHasMoreTraps() { return LiveFilter() != nullptr && LiveFilter()->HasMoreTraps(); }
bool FilterHaveWanderingMonsters() { return LiveFilter() != nullptr && LiveFilter()->HaveWanderingMonsters(); }

// The 40/30/30 chart of the three monsters of the dungeon at that index; null (logged) when the content lacks it.
MobChart* WanderChartFor(int32_t index)
{
    Repository* repository = Transil::CheckNull(Repository::Get());
    DungeonTemplate* neighbour = repository->GetDungeonByIndex(index);
    // The null result is kept as the chart, and RollMob falls back to the dungeon's own chart when
    // it meets one.
    if (neighbour == nullptr) {
        Log("no dungeon of index " + std::to_string(index) + " for wandering monsters");
        return nullptr;
    }
    return Dungeon::GenerateMobRollchart(repository->GetMobByName(neighbour->Mob1),
                                         repository->GetMobByName(neighbour->Mob2),
                                         repository->GetMobByName(neighbour->Mob3), nullptr);
}

// Zero when there is no renderer, so layout sums go on with a width of nothing instead of failing.
float RendererWidth(VexilEngine::Component* component)
{
    auto* renderer = component->GetComponent<VexilEngine::Renderer>();
    return Object::op_Implicit(renderer) ? renderer->get_bounds().get_size().x : 0.0f;
}

}  // namespace

// The artifact distances start out of reach and stay there unless Init finds a pending artifact.
// successfulSpawns starts at 1 because ShouldSpawn divides by it. lastSpawnDistance starts far
// ahead of the lane, so the forced spawn after 20 units cannot fire before a first rolled spawn.
// RoomsBeforeNextTrap holds 6 for the rooms built before Start, low enough for TrapRoom to bring
// the traps lesson there.
void RoomGenerator::Ctor()
{
    PendingArtifactQuests = Transil::List<Quest*>::New();
    RoomsBeforeNextTrap = 6;
    TutorialCollidables = Transil::Queue<String*>::New();
    ArtifactsAllowedAfter = 999999.0f;
    ForceArtifactBy = 999999.0f;
    successfulSpawns = 1;
    lastSpawnDistance = 99999.0f;
    BossesAllowedAfter = 70.0f;
    statefulBossRoll = 93;
    StatefulWandererChance = 100;
    desiredRollsDistanceBetweenSpawns = 3.0f;
    lastRoll = Key("##");
}

// Call this once per generator: the quest list and the tutorial queue are appended to, not
// rebuilt.
void RoomGenerator::Init()
{
    grid = TheGrid::Get();
    controller = RoomController::Get();
    Dungeon* dungeon = Transil::CheckNull(CurrentDungeon);
    // The first three dungeons have no traps from their first room on: the rooms the controller builds before
    // Start must not bring the traps lesson (and its trap) into the first run, ahead of its monster lesson.
    if (Transil::CheckNull(dungeon->Template)->DungeonIndex <= 2)
        RoomsBeforeNextTrap = 999999;
    if (dungeon->CurrentlyIncludedQuests != nullptr) {
        const int32_t d = Transil::CheckNull(dungeon->Template)->DungeonIndex;
        for (Quest* quest : *dungeon->CurrentlyIncludedQuests) {
            if (quest == nullptr || quest->questType != QuestType::Artifact || quest->IsComplete)
                continue;
            PendingArtifactQuests->Add(quest);
            // The window depends on the dungeon index alone, so several pending quests set the
            // same values. Index 3 allows an artifact after 25 units and forces it after 46; index
            // 4 gives 60 and 81, and index 8 gives 80 and 99.
            if (d <= 3) {
                ArtifactsAllowedAfter = static_cast<float>(5 * d + 10);
                ForceArtifactBy = static_cast<float>(7 * d + 25);
            } else if (d <= 7) {
                ArtifactsAllowedAfter = static_cast<float>(5 * d + 40);
                ForceArtifactBy = static_cast<float>(7 * d + 53);
            } else {
                ArtifactsAllowedAfter = static_cast<float>(5 * d + 40);
                ForceArtifactBy = static_cast<float>(7 * d + 43);
            }
        }
    }
    if (FilterHaveWanderingMonsters())
        LoadWanderCharts();
    ThePlayer* player = ThePlayer::Get();
    // A script for the first run, one entry for each marker that comes due; a null entry is a
    // marker that spawns nothing. The third marker brings a Mummy, the thirteenth a chest and the
    // forty-first and last the White Dragon. Random spawning begins only once the queue is empty.
    if (Object::op_Implicit(player) && !player->HasDoneTutorial(2)) {
        static const char* const kSpawns[41] = {
            nullptr, nullptr, "Mummy", nullptr, nullptr,   nullptr, nullptr, nullptr,       "Pharoah", nullptr, nullptr,
            nullptr, "Chest", nullptr, nullptr, nullptr,   nullptr, nullptr, nullptr,       nullptr,   nullptr, nullptr,
            "Chest", "Asp",   nullptr, nullptr, "Pharoah", nullptr, nullptr, nullptr,       "Mummy",   nullptr, nullptr,
            nullptr, "Chest", nullptr, nullptr, nullptr,   nullptr, nullptr, "White Dragon"};
        for (const char* entry : kSpawns)
            TutorialCollidables->Enqueue(entry != nullptr ? Key(entry) : nullptr);
    }
}

// Replaces the trap countdown the first rooms were built with. The upper bound of an integer Range
// is exclusive, so the counts are 2 or 3 rooms with the filter and 6 to 11 without it.
void RoomGenerator::Start()
{
    Dungeon* dungeon = Transil::CheckNull(CurrentDungeon);
    if (Transil::CheckNull(dungeon->Template)->DungeonIndex <= 2)
        RoomsBeforeNextTrap = 999999;
    else if (FilterHasMoreTraps())
        RoomsBeforeNextTrap = Random::Range(2, 4);
    else
        RoomsBeforeNextTrap = Random::Range(6, 12);
    // The ordinary monster with the most health, the first one found winning a tie.
    // ChooseMobTemplate keeps it out of the first two picks.
    StrongestNonBoss = nullptr;
    if (dungeon->MobRollchart != nullptr)
        for (auto& entry : *dungeon->MobRollchart) {
            MobTemplate* mob = entry.m_Value;
            if (mob != nullptr && !mob->IsBoss &&
                (StrongestNonBoss == nullptr || mob->MobHealth > StrongestNonBoss->MobHealth))
                StrongestNonBoss = mob;
        }
}

// Held at 1 from below, so dungeon 1 takes its own monsters as the previous ones.
int32_t RoomGenerator::PreviousWanderIndex(int32_t dungeonIndex) { return dungeonIndex - 1 < 1 ? 1 : dungeonIndex - 1; }

// Held at 10 from above, so dungeon 10 is its own next dungeon.
int32_t RoomGenerator::NextWanderIndex(int32_t dungeonIndex) { return dungeonIndex + 1 > 10 ? 10 : dungeonIndex + 1; }

void RoomGenerator::LoadWanderCharts()
{
    Log("loading wander charts");
    // Set even if a chart turns out to be missing, which keeps CheckUpdates from loading and
    // logging again on later calls.
    HasWanderers = true;
    const int32_t d = Transil::CheckNull(Transil::CheckNull(CurrentDungeon)->Template)->DungeonIndex;
    NextRollchart = WanderChartFor(NextWanderIndex(d));
    PreviousRollchart = WanderChartFor(PreviousWanderIndex(d));
}

// Picks up a filter that gains wandering monsters after Init. Nothing here turns HasWanderers off
// again.
void RoomGenerator::CheckUpdates()
{
    if (!HasWanderers && FilterHaveWanderingMonsters())
        LoadWanderCharts();
}

// Zero without a controller, which keeps the distance gates for bosses and artifacts shut. This
// distance stands still in a safe zone, while the total keeps growing.
float RoomGenerator::LiveDistance() { return Object::op_Implicit(controller) ? controller->liveDistanceRan : 0.0f; }

float RoomGenerator::TotalDistance() { return Object::op_Implicit(controller) ? controller->totalDistanceRan : 0.0f; }

// The chance grows in a straight line with the distance. With the constructor's 3 units, a
// distance of 3 gives 40 in 100 and one of 7.5 or more always succeeds.
bool RoomGenerator::DoStatefulSpawnRoll(float distance)
{
    return static_cast<float>(Random::Range(0, 100)) < distance / desiredRollsDistanceBetweenSpawns * 40.0f;
}

// Decides whether a due marker brings anything at all, and updates the counters behind the next
// decision. It is not a plain query: one call stands for one marker.
bool RoomGenerator::ShouldSpawn()
{
    if (!Object::op_Implicit(controller) || controller->segmentState != SegmentUpdateState::RunningToNextSegment)
        return false;
    const float live = LiveDistance();
    // A forced spawn moves only lastSpawnDistance. It leaves successfulSpawns and SpawnsInARow
    // alone, so it neither lowers later odds nor counts towards a streak.
    if (live - lastSpawnDistance > 20.0f) {
        Log("20 since last spawn, forcing");
        lastSpawnDistance = live;
        return true;
    }
    Filter* filter = LiveFilter();
    const double base = filter != nullptr && filter->IncreasedSpawnRate() ? 96.0 : 102.0;
    Dungeon* current = Dungeon::GetCurrentDungeon();
    const double factor = current != nullptr && current->CurrentQuality > 104 ? 9.0 : 8.0;
    // The threshold falls with distance and rises with spawns already made, steering towards a
    // steady rate. With base 102, factor 8, 10 units and a count of 1 it is 102 - 16 = 86, so 14
    // rolls in 100 succeed; 50 units with a count of 5 gives 86 again, but 50 units with a count
    // of 1 gives 22. Distances under 10 count as 10.
    const double d = live > 10.0f ? static_cast<double>(live) : 10.0;
    const int32_t threshold =
        static_cast<int32_t>(std::round(base - 2.0 / (static_cast<double>(successfulSpawns) / (d * 0.1)) * factor));
    const int32_t roll = Random::Range(1, 101);
    // After four rolled spawns in a row the fifth marker stays empty whatever its roll, and the
    // streak starts over.
    if (SpawnsInARow >= 4) {
        Log("Bugging out of that because i've had more than 3 in a row and that sucks");
        SpawnsInARow = 0;
        return false;
    }
    if (roll > threshold) {
        ++SpawnsInARow;
        ++successfulSpawns;
        lastSpawnDistance = live;
        return true;
    }
    SpawnsInARow = 0;
    return false;
}

// Asked only once ShouldSpawn has agreed, so even a forced artifact waits for a marker that spawns
// something.
bool RoomGenerator::ShouldSpawnArtifact()
{
    const int32_t pending = PendingArtifactQuests->get_Count();
    if (pending == 0)
        return false;
    // When the final artifact is the only one left, the total distance decides and the window set
    // for the others is ignored.
    if (pending == 1 && String::Equals(PendingArtifactQuests->get_Item(0)->UnlockInformation, Key("East Wind")))
        return TotalDistance() > static_cast<float>(FinalArtifactNotifier::FinalArtifactDistance);
    const float live = LiveDistance();
    if (live > ForceArtifactBy)
        return true;
    // Inside the window a 9 or a 10 out of ten passes, two chances in ten.
    return live > ArtifactsAllowedAfter && Random::Range(1, 11) > 8;
}

// Scripted entries come first and bypass the spawn rolls entirely. After them the order is whether
// to spawn, then artifact, then monster or chest.
void RoomGenerator::JustInTimeSpawn(Room* room, Vector3 position)
{
    if (TutorialCollidables->get_Count() > 0) {
        String* entry = TutorialCollidables->Dequeue();
        if (entry == nullptr)
            return;
        if (String::Equals(entry, Key("Chest")))
            SpawnChest(room, position);
        else
            SpawnMob(room, entry, position);
        return;
    }
    if (!ShouldSpawn())
        return;
    if (ShouldSpawnArtifact()) {
        SpawnArtifact(room, position);
        return;
    }
    bool monster;
    Filter* filter = LiveFilter();
    // One marker in ten is an even toss, whatever the filter or the board says. Otherwise a filter
    // that favours monsters or chests gets its way 67 times in 100, and its misses go on to the
    // board count.
    if (Random::Range(1, 11) == 10) {
        monster = Random::Range(1, 3) == 1;
    } else if (filter != nullptr && filter->HaveMoreMonsters() && Random::Range(1, 101) >= 34) {
        monster = true;
    } else if (filter != nullptr && filter->HaveMoreChests() && Random::Range(1, 101) >= 34) {
        monster = false;
    } else {
        // The real board only: the last column and row of the array are the slider's buffer.
        if (Object::op_Implicit(grid) && grid->TileArray != nullptr) {
            // Swords and staves speak for a monster, keys for a chest. The sums are added to what
            // the previous spawn left in the two bonuses, and the spawn that follows resets both,
            // so counts from different markers do not pile up.
            Transil::Array2D<Tile*>* tiles = grid->TileArray;
            const int32_t columns = tiles->GetLength(0) - 1;
            const int32_t rows = tiles->GetLength(1) - 1;
            for (int32_t i = 0; i < columns; ++i)
                for (int32_t j = 0; j < rows; ++j) {
                    Tile* tile = (*tiles)(i, j);
                    if (tile == nullptr)
                        continue;
                    if (tile->TileType == TileType::Sword || tile->TileType == TileType::Staff)
                        FightBonus += 10;
                    else if (tile->TileType == TileType::Key)
                        UnlockBonus += 12;
                }
        }
        // A tie goes to the monster. After a monster the bonuses start at -40 and 0: three swords
        // and no keys give -10 against 0, a chest, while a fourth sword gives 0 against 0, another
        // monster. Without a board the two kinds simply alternate.
        monster = FightBonus >= UnlockBonus;
    }
    if (monster)
        SpawnMob(room, nullptr, position);
    else
        SpawnChest(room, position);
}

// Parenting makes the object scroll with its room and go when the room is destroyed. The world
// position is set after that, so it lands on the marker wherever the room stands at that moment.
void RoomGenerator::PlaceOnRoom(VexilEngine::Component* spawned, Room* room, Vector3 position)
{
    VexilEngine::Transform* transform = spawned->get_transform();
    transform->set_parent(Transil::CheckNull(room)->get_transform());
    transform->set_position(ExtensionMethods::OnLayer(position, Layers::ActiveRoomObjects));
}

// Sets wanderer on each call, so a caller that draws again gets the flag belonging to the last
// draw.
MobTemplate* RoomGenerator::RollMob(bool& wanderer)
{
    Dungeon* dungeon = Transil::CheckNull(CurrentDungeon);
    wanderer = false;
    if (!HasWanderers)
        return Transil::CheckNull(dungeon->MobRollchart)->Roll();
    // The roll runs from 0 to 100 and the chance starts at 100, so the first draw is never a
    // wanderer. Each ordinary draw lowers the bar by 5: the second needs more than 95, the third
    // more than 90. A success puts it back to 100.
    const int32_t a = Random::Range(0, 101);
    if (a > StatefulWandererChance) {
        StatefulWandererChance = 100;
        Log("Rolling Wanderer at " + std::to_string(a));
        MobChart* chart = Random::Range(0, 101) >= 50 ? NextRollchart : PreviousRollchart;
        if (chart != nullptr) {
            wanderer = true;
            return chart->Roll();
        }
        // The neighbouring dungeon was missing from the content (logged when the charts were made).
        return Transil::CheckNull(dungeon->MobRollchart)->Roll();
    }
    StatefulWandererChance -= 5;
    return Transil::CheckNull(dungeon->MobRollchart)->Roll();
}

// Picks in three steps: a boss roll once the distance allows it, a redraw for the first two
// monsters, and last a quest's demand for the boss, which overrides the others.
MobTemplate* RoomGenerator::ChooseMobTemplate(bool& wanderer)
{
    Dungeon* dungeon = Transil::CheckNull(CurrentDungeon);
    MobTemplate* boss = dungeon->BossMob;
    const float live = LiveDistance();
    MobTemplate* chosen = nullptr;
    wanderer = false;
    // The first boss roll succeeds above 93, and each failed one lowers the bar by 1, so the boss
    // grows likelier with every monster past the distance. Once it has come, the bar is 98 and the
    // next chance lies 70 units further on.
    if (live > BossesAllowedAfter) {
        const int32_t roll = Random::Range(1, 101);
        if (roll > statefulBossRoll && boss != nullptr) {
            chosen = boss;
            statefulBossRoll = 98;
            BossesAllowedAfter += 70.0f;
            Log("Setting temlate to" + Utf8(boss->MobName));
        } else {
            // A dungeon without a boss keeps rolling ordinary monsters.
            if (roll <= statefulBossRoll)
                --statefulBossRoll;
            chosen = RollMob(wanderer);
        }
    } else {
        chosen = RollMob(wanderer);
    }
    // The first two monsters are never the strongest ordinary one; a chart that holds nothing else keeps it.
    for (int32_t draw = 0; spawnedMobs <= 1 && chosen == StrongestNonBoss && draw < kMaxRedraws; ++draw)
        chosen = RollMob(wanderer);
    // BossesAllowedAfter still being exactly 70 means no boss has been chosen yet, since each
    // choice adds 70. A quest that forces the boss gets it after 90 units, or after 70 when it is
    // marked early.
    if (BossesAllowedAfter == 70.0f && live > 70.0f && boss != nullptr && dungeon->CurrentlyIncludedQuests != nullptr)
        for (Quest* quest : *dungeon->CurrentlyIncludedQuests) {
            if (quest == nullptr || !quest->BossForce)
                continue;
            if (live > (quest->EarlyBoss ? 70.0f : 90.0f)) {
                chosen = boss;
                Log("override Setting temlate to" + Utf8(boss->MobName));
                BossesAllowedAfter += 70.0f;
                // The boss replaces a pick that may have come from a neighbour's chart; with the
                // flag left on, SpawnMob would fade the boss as a wanderer.
                wanderer = false;
            }
        }
    return chosen;
}

// A null name asks for a rolled monster; a given name, as in the tutorial script, is looked up
// directly and is never a wanderer.
void RoomGenerator::SpawnMob(Room* room, String* mobName, Vector3 position)
{
    // Handicaps monsters in the next board count, so four sword or staff tiles are needed to draw
    // level with a board without keys.
    FightBonus = -40;
    UnlockBonus = 0;
    PrefabManager* prefabs = Transil::CheckNull(PrefabManager::Get());
    Mob* mob = Object::Instantiate<Mob>(Transil::CheckNull(Transil::CheckNull(RunPrefabs::Get())->MobPrefab));
    bool wanderer = false;
    MobTemplate* chosen = nullptr;
    if (mobName != nullptr)
        chosen = Transil::CheckNull(Repository::Get())->GetMobByName(mobName);
    else
        chosen = ChooseMobTemplate(wanderer);
    mob->Init(chosen);
    PlaceOnRoom(mob, room, position);
    if (wanderer) {
        Log("Rolled a wanderer!");
        // The particles are optional: without the prefab the monster is still marked and drawn at
        // half opacity.
        if (prefabs->WandererParticles != nullptr) {
            auto* particles = Object::Instantiate<VexilEngine::ParticleSystem>(prefabs->WandererParticles);
            particles->get_transform()->set_parent(mob->get_transform());
            particles->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -0.1f});
        }
        mob->IsWanderer = true;
        if (Object::op_Implicit(mob->mySprite))
            mob->mySprite->set_color(ExtensionMethods::WithA(mob->mySprite->get_color(), 0.5f));
    }
    // Raised after the pick, so the first two picks see 0 and 1. Scripted monsters count as well,
    // which can use up the protection from the strongest monster.
    ++spawnedMobs;
}

void RoomGenerator::SpawnChest(Room* room, Vector3 position)
{
    // The mirror of SpawnMob: now keys carry the handicap, and three of them give -4, still a
    // monster, while four give 8 and a chest.
    FightBonus = 0;
    UnlockBonus = -40;
    PrefabManager* prefabs = Transil::CheckNull(PrefabManager::Get());
    auto* holder = Object::Instantiate<VexilEngine::GameObject>(Transil::CheckNull(prefabs->ChestPrefab));
    Chest* chest = Transil::CheckNull(holder->GetComponent<Chest>());
    int32_t level = Transil::CheckNull(Transil::CheckNull(CurrentDungeon)->ChestLevelRollchart)->Roll();
    InteractionController* run = InteractionController::Get();
    // While a tutorial exception is in force the rolled level is dropped and the chest is level 1.
    if (Object::op_Implicit(run) && run->TutorialExceptions != TutorialState::None)
        level = 1;
    chest->Init(level);
    PlaceOnRoom(chest, room, position);
}

void RoomGenerator::SpawnArtifact(Room* room, Vector3 position)
{
    const int32_t count = PendingArtifactQuests->get_Count();
    if (count == 0) {
        Debug::LogWarning(Key("Asked to spawn artifact, but we dont have any"));
        return;
    }
    // The final artifact always comes last.
    Quest* picked = PendingArtifactQuests->get_Item(Random::Range(0, count));
    // Bounded: a list of nothing but final artifacts would never let the redraw end.
    for (int32_t draw = 0;
         draw < kMaxRedraws && count >= 2 && String::Equals(picked->UnlockInformation, Key("East Wind")); ++draw)
        picked = PendingArtifactQuests->get_Item(Random::Range(0, count));
    // Taken off the list before the count below is read, so the artifact cannot come twice and the
    // next window depends on what is left.
    PendingArtifactQuests->Remove(picked);
    const float live = LiveDistance();
    if (PendingArtifactQuests->get_Count() > 0) {
        // Restarts the window from the current distance: an artifact placed at 60 units allows the
        // next after 110 and forces it after 140.
        ArtifactsAllowedAfter = live + 50.0f;
        ForceArtifactBy = live + 80.0f;
    } else {
        ArtifactsAllowedAfter = 100000000.0f;
        ForceArtifactBy = 100000000.0f;
    }
    RunPrefabs* prefabs = Transil::CheckNull(RunPrefabs::Get());
    CorridorArtifact* crate = Object::Instantiate<CorridorArtifact>(Transil::CheckNull(prefabs->ArtifactPrefab));
    // The crate carries only the quest's unlock text; the quest itself is not marked complete
    // here.
    crate->ContainedArtifact = picked->UnlockInformation;
    PlaceOnRoom(crate, room, position);
}

// Skips TrapRoom and the room number, so the opening room neither brings a trap nor shortens the
// countdown, and the first appended room is Room0.
Room* RoomGenerator::GetInitialRoom()
{
    Room* room = Object::Instantiate<Room>(Transil::CheckNull(Transil::CheckNull(RunPrefabs::Get())->FirstRoom));
    room->get_gameObject()->set_name(Key("FirstRoom"));
    DecorateRoom(room);
    return room;
}

Room* RoomGenerator::GetRoom()
{
    Room* room = Object::Instantiate<Room>(Transil::CheckNull(Transil::CheckNull(RunPrefabs::Get())->RoomPrefab));
    room->get_gameObject()->set_name(String::New(("Room" + std::to_string(RoomNumber)).c_str()));
    ++RoomNumber;
    DecorateRoom(room);
    TrapRoom();
    return room;
}

// lastRoll outlives the room, so the last doodad of one room and the first of the next also differ
// where there is a choice. Null means the dungeon has no doodads to offer.
DoodadDefinition* RoomGenerator::RollDoodad()
{
    GauntletDungeonSpecification* spec = Transil::CheckNull(CurrentDungeon)->spec;
    if (!Object::op_Implicit(spec) || spec->dungeonDoodads == nullptr || spec->dungeonDoodads->get_Count() == 0)
        return nullptr;
    Transil::List<DoodadDefinition*>* doodads = spec->dungeonDoodads;
    DoodadDefinition* pick = nullptr;
    for (int32_t draw = 0; draw < kMaxRedraws; ++draw) {
        pick = doodads->get_Item(Random::Range(0, doodads->get_Count()));
        if (!String::Equals(pick->spriteName, lastRoll))
            break;
    }
    lastRoll = pick->spriteName;
    return pick;
}

// Walks from left to right in the room's own coordinates, rolling at each stop for a doodad.
// lastDoodad and lastSpawn carry over from the previous room so that the spacing continues across
// the seam.
void RoomGenerator::DecorateRoom(Room* room)
{
    Dungeon* dungeon = Transil::CheckNull(CurrentDungeon);
    SpriteToolkit::sk2dSprite* floor = Transil::CheckNull(Transil::CheckNull(room)->CorridorSprite);
    if (Object::op_Implicit(dungeon->spec))
        floor->SetSpriteByName(dungeon->spec->backgroundName);
    const float width = RendererWidth(floor);
    auto* floorRenderer = floor->GetComponent<VexilEngine::Renderer>();
    // Taking off the room's own y turns the world height of the floor's lower edge into an offset
    // within the room, as the doodads are placed by local position.
    const float bottom = Object::op_Implicit(floorRenderer)
                             ? floorRenderer->get_bounds().get_min().y - room->get_transform()->get_position().y
                             : 0.0f;
    float x = 0.0f;
    // Starts further in when the last doodad reaches over the seam. In a room 6 wide, a doodad 2
    // wide placed at 5.5 leaves 0.5 - 1 = -0.5, so x starts at 1.5; one placed at 3 leaves 2 and x
    // starts at 0. If that doodad is already destroyed, the walk starts at 0.
    if (Object::op_Implicit(lastDoodad)) {
        const float carried = std::fabs(width - lastSpawn) - 0.5f * RendererWidth(lastDoodad);
        x = std::max(0.0f, 1.0f - carried);
    }
    PrefabManager* prefabs = Transil::CheckNull(PrefabManager::Get());
    while (x <= width) {
        // The same odds as DoStatefulSpawnRoll. A doodad 1 wide at 1 moves x on to 2.8, where the
        // chance is 24 in 100; a miss steps half a unit to 3.3 and raises it to about 31. For a
        // room's first doodad, lastSpawn is still the x within the previous room.
        if (!(static_cast<float>(Random::Range(0, 100)) <
              std::fabs(lastSpawn - x) / desiredRollsDistanceBetweenSpawns * 40.0f)) {
            x += 0.5f;
            continue;
        }
        DoodadDefinition* doodad = RollDoodad();
        if (doodad == nullptr)
            return;  // a dungeon without doodads: a bare room
        auto* sprite =
            Object::Instantiate<SpriteToolkit::sk2dSprite>(Transil::CheckNull(prefabs->NoColliderSimpleSprite));
        sprite->get_gameObject()->set_name(String::New(("Doodad" + std::to_string(doodadNumber)).c_str()));
        ++doodadNumber;
        sprite->get_transform()->set_localScale(Vector3{4.0f, 4.0f, 4.0f});
        sprite->get_transform()->set_parent(room->get_transform());
        sprite->SetSpriteByName(doodad->spriteName);
        // Measured only after the scale and the sprite are set, since both change the width that
        // the position and the next step are worked out from.
        const float doodadWidth = RendererWidth(sprite);
        sprite->get_transform()->set_localPosition(
            Vector3{x + doodadWidth * 0.5f - 0.64f, bottom + 0.12f + Random::Range(doodad->minY, doodad->maxY), -0.1f});
        if (String::Equals(Transil::CheckNull(dungeon->Template)->DungeonName, Key("Gallery")) &&
            String::Equals(doodad->spriteName, Key("Gallery_Goo"))) {
            // The prefab comes without a collider, so a tap needs this box to hit. Its size is in
            // the sprite's local space and grows with the scale of 4.
            auto* box = sprite->get_gameObject()->AddComponent<VexilEngine::BoxCollider>();
            box->set_size(Vector3{1.0f, 1.0f, 1.0f});
            box->set_center(Vector3{0.0f, 0.5f, 0.0f});
            auto* tappable = sprite->get_gameObject()->AddComponent<FingerTappable>();
            tappable->OnTap += Transil::NewDelegateFromLambda<EventHandler>(
                [](Transil::Object*, EventArgs*) { RoomGenerator::TapGalleryGoo(); });
        }
        lastDoodad = sprite;
        lastSpawn = x;
        // Steps past the doodad's full width plus a gap of 0.8, so two doodads of one room do not
        // start inside each other.
        x += doodadWidth + 0.8f;
    }
}

// Static, so the tap handler holds no pointer to a generator. Without a player, or with the dragon
// already captured, the tap does nothing.
void RoomGenerator::TapGalleryGoo()
{
    ThePlayer* player = ThePlayer::Get();
    Transil::String* dragon = Key("Black Dragon");
    if (!Object::op_Implicit(player) || player->HasCapturedMob(dragon))
        return;
    ProfilePrefabs* prefabs = Transil::CheckNull(ProfilePrefabs::Get());
    auto* notifier = Object::Instantiate<SecretCollectNotifier>(Transil::CheckNull(prefabs->CollectPrefab));
    // Recorded before the notifier's coroutine starts, so the capture does not depend on the
    // display running to its end.
    Transil::CheckNull(player->data)->capturedMobs->set_Item(dragon, true);
    notifier->StartCoroutine(notifier->GoWithForReal(Transil::CheckNull(Repository::Get())->GetMobByName(dragon),
                                                     Key("*snort*|Excellent Find")));
}

// Called once per appended room, which makes the countdown a count of rooms and not of distance.
void RoomGenerator::TrapRoom()
{
    ThePlayer* player = ThePlayer::Get();
    // The lesson comes ahead of the segment check, so it does not wait for a running segment. The
    // 999999 set for the first dungeons keeps the count above 7 and the lesson out. Afterwards the
    // new count of 6 to 13 still goes through the countdown below, for this same room.
    if (RoomsBeforeNextTrap <= 7 && Object::op_Implicit(player) && !player->HasDoneTutorial(13)) {
        TutorialBase::Spawn(13);
        if (TrapFlyer* trap = SpawnTrapFlyer(); trap != nullptr)
            trap->immune = true;
        RoomsBeforeNextTrap = Random::Range(6, 14);
    }
    // Rooms appended outside a running segment leave the count as it is, so the countdown resumes
    // where it stopped.
    if (!Object::op_Implicit(controller) || controller->segmentState != SegmentUpdateState::RunningToNextSegment)
        return;
    // The trap comes with the room that brings the count to zero: a count of 2 passes over one
    // room and traps the next.
    if (--RoomsBeforeNextTrap > 0)
        return;
    // One trap in twenty is followed closely by another, 1 to 3 rooms later; a count of 1 traps
    // the very next room.
    if (Random::Range(1, 21) == 20)
        RoomsBeforeNextTrap = Random::Range(1, 4);
    else if (FilterHasMoreTraps())
        RoomsBeforeNextTrap = Random::Range(2, 4);
    else
        RoomsBeforeNextTrap = Random::Range(6, 14);
    SpawnTrap();
}

// Drops the result; TrapRoom calls SpawnTrapFlyer itself when it needs the trap to mark it immune.
void RoomGenerator::SpawnTrap() { SpawnTrapFlyer(); }

// The trap is created far away from the lane and is not parented to a room, so it neither scrolls
// nor disappears with one. The result is null when the prefab has no TrapFlyer, which the lesson
// branch of TrapRoom checks for.
TrapFlyer* RoomGenerator::SpawnTrapFlyer()
{
    PrefabManager* prefabs = Transil::CheckNull(PrefabManager::Get());
    auto* trap = static_cast<VexilEngine::GameObject*>(Object::Instantiate(Transil::CheckNull(prefabs->TrapPrefab),
                                                                           Vector3{5000.0f, 5000.0f, 0.0f},
                                                                           VexilEngine::Quaternion::get_identity()));
    return trap->GetComponent<TrapFlyer>();
}

}  // namespace Game
