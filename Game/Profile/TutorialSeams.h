#pragma once
// The tutorial's lesson base (TutorialBase, on the root of every lesson prefab beside its lesson component): the two
// speakers, the occluder that takes every touch while enabled, and the screen dimmer; the process-wide switch that
// turns the tutorial off (while set, every lesson counts as done and a spawned lesson removes itself); and the
// spawning of lesson n, entry n - 1 of the prefab registry's TutorialPrefabs, by the code at its trigger point.

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct TutorialSayer;

struct TutorialBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialBase);
    TRANSIL_DECLARE_FIELD(TutorialSayer*, SkeletonSayer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TutorialSayer*, ZombieSayer, .Flags(Transil::kFieldPublic));
    // While enabled it lies in front of the board and the screen's buttons, so a touch's ray meets it first.
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, occluder, .Flags(Transil::kFieldPublic));
    // The dimmer over the scene; the lessons fade its alpha between 0 and 0.7 while they speak.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, FaderSprite, .Flags(Transil::kFieldPublic));

    // False unless set; the game itself never sets it.
    static bool IgnoreTutorials;
    // Lessons are numbered 1 to kLessonCount; lesson n is entry n - 1 of TutorialPrefabs.
    static constexpr int32_t kLessonCount = 14;

    // The lesson's place in front of its camera and its speakers hidden; the two speaker references exchange (the
    // object wired as ZombieSayer speaks as the skeleton), and each gets its face.
    void Init();

    // The registry's prefab of lesson n; null, with a warning, when the registry has none.
    static TutorialBase* PrefabFor(int32_t lesson);
    // An active copy of lesson n at the prefab's own place, whether or not the profile has done it (the hub's
    // journey-begin cue replays lesson 7, which hands input back); null when there is no prefab.
    static TutorialBase* Spawn(int32_t lesson);
    // Spawns lesson n unless the profile has done it.
    static TutorialBase* SpawnUnlessDone(int32_t lesson);
};

}  // namespace Game
