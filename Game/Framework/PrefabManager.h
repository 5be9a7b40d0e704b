#pragma once
// The prefab registry (PrefabManager: the scene object holding the framework's prefabs by field and the special
// tiles by their kind), the depth of each drawing layer (Layers), and the small scene behaviours: a loader that
// guarantees a jukebox, a parallax layer, a colour oscillator, a constant rotator, a self-destructing particle
// holder and a debug time overlay.
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

// The prefabs' classes are the framework's own: the registry only names them, and code that uses a prefab
// includes its class's header.
struct Dungeon;
struct FullScreenFlash;
struct ItemNotification;
struct Jukebox;

using PrefabSpecialTiles = Transil::Dictionary<SpecialType, VexilEngine::GameObject*>*;

// Prefabs are set by the scene data. The profile, the run and the hub keep their own prefabs in their records
// beside this one (Profile/ProfilePrefabs.h, Run/RunPrefabs.h, Hub/HubPrefabs.h).
struct PrefabManager : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PrefabManager);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, FakeBufferTile, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, NoColliderSimpleSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, OverworldNoColliderSimpleSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Dungeon*, DungeonPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ItemNotification*, ItemNotificationPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, CrateItemParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ShockParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ShellParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, BlinkEffect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, WandererParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FullScreenFlash*, BigFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GenericSmallNotifier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, MobSubtitles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, GoodTapParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, BadTapParticles, .Flags(Transil::kFieldPublic));
    // The run's foes: a ranged monster's projectile.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, EnemyProjectile, .Flags(Transil::kFieldPublic));
    // What the room generator puts in the lane's rooms besides the run's own (Run/RunPrefabs.h).
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ChestPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, TrapPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PrefabSpecialTiles, _specialTiles, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::List<SpecialType>*, specialTilePrefabKeys, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<VexilEngine::GameObject*>*, specialTilePrefabValues,
                          .Flags(Transil::kFieldPublic));
    static PrefabManager* instance;

    static PrefabManager* Get();
    // Pairs the two lists by index; a repeated key keeps the later value.
    void Awake();
    // Names each kind of special tile without a prefab (a board's scene deals them all), pairing the lists first
    // when Awake has not.
    void RequireEverySpecialTile();
    // A kind without an entry raises KeyNotFoundException.
    VexilEngine::GameObject* GetPrefabForSpecialTile(SpecialType specialType);
};

// The world z of each drawing layer; nearer the camera is more negative.
struct Layers {
    static constexpr float Tiles = -10.0f;
    static constexpr float BoardChrome = -15.0f;
    static constexpr float BoardNotification = -16.0f;
    static constexpr float TileFlash = -11.0f;
    static constexpr float TileBreaky = -12.0f;
    static constexpr float Corridor = -12.0f;
    static constexpr float ActiveRoomObjects = -12.5f;
    static constexpr float TrapFlyerLayer = -12.6f;
    static constexpr float Projectiles = -12.75f;
    static constexpr float SpellEffects = -13.0f;
    static constexpr float CorridorNotifications = -13.5f;
    static constexpr float CorridorChrome = -12.0f;
    static constexpr float TileMaskLayer = -10.0f;
    static constexpr float CorridorMaskLayer = -13.0f;
    static constexpr float ArkGuis = -20.0f;
};

// Makes a jukebox when the scene has none.
struct PrefabLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PrefabLoader);
    TRANSIL_DECLARE_FIELD(Jukebox*, jukeboxPrefab, .Flags(Transil::kFieldPublic));
    void Awake();
};

// A background layer that follows the camera's moves damped.
struct SimpleParallax : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SimpleParallax);
    TRANSIL_DECLARE_FIELD(float, xDampFactor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, yDampFactor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, myCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, cameraPositionLastFrame, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, started, .Flags(Transil::kFieldPublic));
    void Go();
    void LateUpdate();
};

// Swings a sprite's colour between two, keeping its alpha.
struct ColorSiner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ColorSiner);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, theSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, color1, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, color2, .Flags(Transil::kFieldPublic));
    void Update();
};

struct ConstantRotate : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ConstantRotate);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, Rotation, .Flags(Transil::kFieldPublic));  // degrees a second
    void Update();
};

struct DestroyParticles : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DestroyParticles);
    TRANSIL_DECLARE_FIELD(float, time, .Flags(Transil::kFieldPublic));
    void Ctor() { time = 1.0f; }
    void Start();
};

// Game and real time since start and in the run, shown on four texts; one survives the scene loads.
struct DebugTimer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DebugTimer);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GTm, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, GTDm, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, RTm, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, RTDm, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, GT, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, GTD, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, RT, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, RTD, .Flags(Transil::kFieldPublic));
    void Start();
    void Update();
    // "hh:mm:ss" of the whole seconds, days in front from one day on.
    static Transil::String* Label(const char* prefix, float seconds);
};

struct Clickthrough : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Clickthrough);
    TRANSIL_DECLARE_FIELD(bool, locked, .Flags(Transil::kFieldPublic));
};

struct DebugInput : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DebugInput);
};

}  // namespace Game
