#pragma once
// How a scene starts and how the game restarts. Initialiser (one per playable scene) fixes the frame timing, picks
// the camera for the screen's orientation, makes sure one load package object survives the scene loads and hands
// over to the Coordinator: the content and the profile once, then the run's managers in the run scene (a run
// started without the hub plays the debug dungeon "Clockwork Ruins"). BackgroundLoader sets the run's background;
// GameResetter fades to black, hops through "ForceReloadScene" (build index 2) back to "Overworld" and, when asked,
// resets the profile on the way.
#include "Packages/SpriteToolkit/ShapedSprites.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Coordinator;
struct Dungeon;
struct DungeonToken;

// Marks the object that lives from the first scene to the next restart.
struct LoadPackage : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(LoadPackage);
};

struct Initialiser : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Initialiser);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, PortraitCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, LandscapeCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Coordinator*, coor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD_AS(Game::LoadPackage*, m_LoadPackagePrefab, "LoadPackage", .Flags(Transil::kFieldPublic));
    // Set by the first Awake of the process.
    static bool DoneInitialRes;

    void Awake();
    void Update() {}
};

struct Coordinator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Coordinator);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, CamParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DungeonToken*, DungeonBackup, .Flags(Transil::kFieldPublic));

    // Every scene start: the one-time inits, then the run's managers in "DungeonRun", the modifiers elsewhere.
    void Coordinate();
    // The repository's SafeInit, the profile's Init, the repository's FinalInit (each does its work once).
    static void DoOneTimeInits();
    // The modifiers, the rooms, the tile rolling and the board, for the dungeon.
    static void DoDungeonInits(Dungeon* newDungeon);
    // Rolls the current dungeon's loot chart 10000 times and logs the share of each rarity.
    static void DoLootTest();
};

struct BackgroundLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BackgroundLoader);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dTiledSprite*, backgroundTile, .Flags(Transil::kFieldPublic));

    // The current dungeon's background.
    void Start();
    void Update() {}
};

struct GameResetter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GameResetter);
    TRANSIL_DECLARE_FIELD(bool, DoFullReset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, live, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, neuter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, SupressMenu, .Flags(Transil::kFieldPublic));

    void Start() {}
    void Update() {}
    // Starts the restart: the resetter survives the loads and fades the screen to black.
    void Go();
    // Fades in 0.1 s, waits 0.11 s, then leaves the scene: the run for "ForceReloadScene", the hub through its
    // dungeon select's pending load, or "ForceReloadScene" when the hub has none pending.
    Transil::Enumerator FadeToBlack();
    void OnLevelWasLoaded(int32_t index);
    // Keeps the time scale at 1 while the restart is under way.
    void LateUpdate();
};

}  // namespace Game
