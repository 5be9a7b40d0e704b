#pragma once
// The builder of the lane's rooms (background, decorative doodads, traps) and the pace of the run: each time a
// spawn marker of a room reaches the spawn line it decides whether something comes there and what (a monster, an
// ordinary one, a wanderer from a neighbouring dungeon or the boss; a chest; or the crate of a pending artifact
// quest). The first tutorial run plays a fixed script of spawns instead.
#include "Game/Framework/RollChart.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct DoodadDefinition;
struct MobTemplate;

struct Dungeon;
struct Quest;

struct Room;
struct RoomController;
struct TheGrid;
struct TrapFlyer;

using MobChart = RollChart<MobTemplate*>;

struct RoomGenerator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(RoomGenerator);
    Dungeon* CurrentDungeon;                       // recorded in the .cpp (its type reaches back to this header)
    TheGrid* grid;                                 // recorded in the .cpp (its type reaches back to this header)
    RoomController* controller;                    // recorded in the .cpp (its type reaches back to this header)
    Transil::List<Quest*>* PendingArtifactQuests;  // recorded in the .cpp (its type reaches back to this header)
    TRANSIL_DECLARE_FIELD(int32_t, RoomsBeforeNextTrap, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MobTemplate*, StrongestNonBoss, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, HasWanderers, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MobChart*, PreviousRollchart, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MobChart*, NextRollchart, .Flags(Transil::kFieldPublic));
    // Scripted spawns of the first tutorial run; a null entry spawns nothing.
    TRANSIL_DECLARE_FIELD(Transil::Queue<Transil::String*>*, TutorialCollidables, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, FightBonus, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, UnlockBonus, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ArtifactsAllowedAfter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ForceArtifactBy, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, successfulSpawns, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, SpawnsInARow, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lastSpawnDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, BossesAllowedAfter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, spawnedMobs, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, statefulBossRoll, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StatefulWandererChance, .Flags(Transil::kFieldPublic));
    // The last doodad placed (it may lie in an earlier room) and its local x in its room.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, lastDoodad, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lastSpawn, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, desiredRollsDistanceBetweenSpawns, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, lastRoll, .Flags(Transil::kFieldPublic));
    static int32_t doodadNumber;
    static int32_t RoomNumber;

    void Ctor();
    void Init();
    void Start();
    void Update() {}
    float GetRoomXSize() { return 6.16f; }
    Room* GetInitialRoom();
    Room* GetRoom();
    void JustInTimeSpawn(Room* room, VexilEngine::Vector3 position);
    // A null or empty name rolls the template; the tutorial's names are taken as given.
    void SpawnMob(Room* room, Transil::String* mobName, VexilEngine::Vector3 position);
    void SpawnChest(Room* room, VexilEngine::Vector3 position);
    void SpawnArtifact(Room* room, VexilEngine::Vector3 position);
    bool ShouldSpawn();
    bool ShouldSpawnArtifact();
    MobTemplate* RollMob(bool& wanderer);
    void LoadWanderCharts();
    // Loads the wanderer charts once a rolled modifier brought wandering monsters.
    void CheckUpdates();
    void DecorateRoom(Room* room);
    // A doodad whose sprite differs from the last one's, while the dungeon has another to offer.
    DoodadDefinition* RollDoodad();
    void TrapRoom();
    void SpawnTrap();
    bool DoStatefulSpawnRoll(float distance);
    // The template the spawn would use (no prefab is made): the boss, the rerolls and the forced boss.
    MobTemplate* ChooseMobTemplate(bool& wanderer);
    // Where the party's charts are for the neighbouring dungeons of index d: the previous one is max(d - 1, 1), the
    // next one min(d + 1, 10).
    static int32_t PreviousWanderIndex(int32_t dungeonIndex);
    static int32_t NextWanderIndex(int32_t dungeonIndex);
    // The hidden find behind the gallery's goo: the black dragon, once.
    static void TapGalleryGoo();

private:
    float LiveDistance();
    float TotalDistance();
    void PlaceOnRoom(VexilEngine::Component* spawned, Room* room, VexilEngine::Vector3 position);
    TrapFlyer* SpawnTrapFlyer();
};

}  // namespace Game
