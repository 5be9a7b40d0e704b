#pragma once
// The run's prefabs, set by the run scene's data beside the prefab registry (Framework/PrefabManager.h): the
// board's tile and line slider, its flashes, doom marks and notices, the lane's rooms and what the room generator
// puts in them, the foes' enchantment mark, the corridor's flash and the run's end screen.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct CorridorArtifact;
struct CorridorFlash;
struct DoomIndicator;
struct Enchant;
struct HexlyScroller;
struct Mob;
struct Room;
struct Tile;
struct TileFlash;
struct TwentyEndLevel;
struct TwoLineNotification;

// Fields named as their classes hide them inside the record: the types go by these names.
using RunPrefabHexlyScroller = HexlyScroller*;
using RunPrefabTileFlash = TileFlash*;
using RunPrefabDoomIndicator = DoomIndicator*;
using RunPrefabEndScreen = TwentyEndLevel*;

struct RunPrefabs : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(RunPrefabs);
    // The board: its tile, the line slider a finger drags, a tile's flash and doom mark, the two notices of a
    // match.
    TRANSIL_DECLARE_FIELD(Tile*, TilePrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RunPrefabHexlyScroller, HexlyScroller, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RunPrefabTileFlash, TileFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RunPrefabDoomIndicator, DoomIndicator, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TwoLineNotification*, MultiMatchNotification, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TwoLineNotification*, LongBoardNotification, .Flags(Transil::kFieldPublic));
    // The corridor's flash and a monster's enchantment mark.
    TRANSIL_DECLARE_FIELD(CorridorFlash*, CorridorFlashPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Enchant*, EnchantIndicator, .Flags(Transil::kFieldPublic));
    // The run's end screen.
    TRANSIL_DECLARE_FIELD(RunPrefabEndScreen, TwentyEndLevel, .Flags(Transil::kFieldPublic));
    // The lane's rooms and what the room generator puts in them.
    TRANSIL_DECLARE_FIELD(Room*, FirstRoom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Room*, RoomPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Mob*, MobPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CorridorArtifact*, ArtifactPrefab, .Flags(Transil::kFieldPublic));
    static RunPrefabs* instance;

    // The scene's record, remembered; null in a scene without one.
    static RunPrefabs* Get();
    // A scene with the board's tile deals every kind of special tile: the prefab registry names each kind it
    // lacks.
    void Awake();
};

}  // namespace Game
