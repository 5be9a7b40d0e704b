#pragma once
// The boat of one ark level: its navigation points and spawn positions, its camera values, its masts and sails by
// the boat-upgrade quests, and its deck populated with the recruited monsters (never "Skeleton" or "Zombie";
// beyond the spawn positions none, in template order, each at a random free position).

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

struct BoatMob;
struct BoatShopkeeper;
struct NavPoint;
struct Repository;

// A place on deck where a monster may wander, within [MinLocalX, MaxLocalX] of its parent.
struct BoatSpawnPosition : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BoatSpawnPosition);
    TRANSIL_DECLARE_FIELD(float, MinLocalX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxLocalX, .Flags(Transil::kFieldPublic));
};

#define ARK_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

struct Ark : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Ark);
    ARK_FIELD(VexilEngine::Vector3, StartPosition);
    ARK_FIELD(VexilEngine::Vector3, IdealCameraPosition);
    ARK_FIELD(VexilEngine::Vector3, IdealCameraPosLandscapeMod);
    ARK_FIELD(VexilEngine::Vector3, SpecialCameraPosition);
    ARK_FIELD(VexilEngine::Vector3, SpecialCameraPosLandscapeMod);
    ARK_FIELD(VexilEngine::Vector3, MinExtents);
    ARK_FIELD(VexilEngine::Vector3, MaxExtents);
    ARK_FIELD(Transil::List<NavPoint*>*, NavPoints);
    ARK_FIELD(Transil::List<BoatSpawnPosition*>*, SpawnPositions);
    ARK_FIELD(Repository*, repo);
    ARK_FIELD(NavPoint*, LandNavPoint);
    ARK_FIELD(NavPoint*, CharacterProgressLocalPosition);
    ARK_FIELD(Transil::List<BoatMob*>*, WanderingMobs);
    ARK_FIELD(VexilEngine::ParticleSystem*, RowForwardParticles);
    ARK_FIELD(VexilEngine::Animation*, AnchorParent);
    ARK_FIELD(VexilEngine::Vector3, RowAwayCameraPosition);
    ARK_FIELD(VexilEngine::Vector3, LandscapeRowAwayCameraPosition);
    ARK_FIELD(float, RowAwayZoom);
    ARK_FIELD(float, LandscapeRowAwayZoom);
    ARK_FIELD(float, ArkBoostBonus);
    ARK_FIELD(float, WaterBoostBonus);
    ARK_FIELD(VexilEngine::ParticleSystem*, WakeParticles);
    ARK_FIELD(VexilEngine::GameObject*, SpawnPointParent);
    ARK_FIELD(float, QORDAOffset);
    ARK_FIELD(VexilEngine::AnimationCurve*, BoatViewCurve);
    ARK_FIELD(VexilEngine::AnimationCurve*, SpecialZoomCurve);
    ARK_FIELD(float, TimeToZoom);
    ARK_FIELD(float, HomeCameraScale);
    ARK_FIELD(float, LandscapeHomeCameraScale);
    ARK_FIELD(float, SpecialZoomScale);
    ARK_FIELD(float, LandscapeSpecialCameraScale);
    ARK_FIELD(float, PanBonus);
    ARK_FIELD(VexilEngine::GameObject*, MastsParent);
    ARK_FIELD(VexilEngine::GameObject*, SailsParent);
    static Ark* instance;

    void Ctor();
    static Ark* Get();
    void Start() { Place(); }
    // The start position, the navigation points among the children in hierarchy order, the sails when their
    // quest is complete, else the masts exactly when theirs is.
    void Place();
    void Populate();
    // The monster at the spawn position, under the spawn holder, wandering within its stretch.
    void NotAllWhoWanderAreLost(BoatMob* mob, BoatSpawnPosition* spawn);
    // A random free position, taken off the free list; null when none is left.
    BoatSpawnPosition* GetFreeSpawnPoint();
    // The sprite's object becomes a wandering monster at the position.
    void AddNewWanderer(BoatSpawnPosition* spawn, SpriteToolkit::sk2dSprite* sprite);
    void SetCrewToTransitionPosition(Transil::List<BoatShopkeeper*>* keepers);
    // The helm's marker among the boat's children shown again.
    void ForceNotifierOn();
    float GetHomeCameraScale();
    float GetSpecialCameraScale();
    // Where the camera rig stands for the boat's view: the ideal position, moved by its landscape offset there.
    VexilEngine::Vector3 GetHomeCameraPosition();
};

#undef ARK_FIELD

}  // namespace Game
