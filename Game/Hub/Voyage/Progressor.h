#pragma once
// The voyage from one dock to the next: the camera to the rowing view, the crew to its rowing places, the anchor
// raised, strokes (10, 17 or 25 particles by the particle setting) until the boat is out of view, the departing
// dungeon's backdrop darkening, the map, the hub dressed for the new dock, then the boat rowed in against the
// current (lesson 14 on every inward pass until it is done), the anchor dropped and everybody wandering again.
// HelmNotifier bobs over the helm while the dock's quests are all done; GoConfirmer asks before the departure.

#include "Packages/SpriteToolkit/ShapedSprites.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Ark;
struct BoatMob;
struct BoatShopkeeper;
struct TrialCharacter;

#define VOYAGE_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

struct Progressor : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Progressor);
    VOYAGE_FIELD(SpriteToolkit::sk2dTiledSprite*, occluder);
    VOYAGE_FIELD(TrialCharacter*, character);
    VOYAGE_FIELD(Transil::List<BoatMob*>*, WanderMobs);
    VOYAGE_FIELD(Transil::List<BoatShopkeeper*>*, Shopkeepers);
    VOYAGE_FIELD(Ark*, TheArk);
    VOYAGE_FIELD(VexilEngine::Vector3, ArkIdealPosition);
    VOYAGE_FIELD(float, CurrentArkXMod);
    VOYAGE_FIELD(float, ArkXModToSwitch);
    VOYAGE_FIELD(bool, AnchorUp);
    VOYAGE_FIELD(float, WaterPower);
    VOYAGE_FIELD(VexilEngine::AnimationCurve*, JumpBoostCurve);
    VOYAGE_FIELD(float, BoostPower);
    static Progressor* instance;
    // Strokes out at most: a boat that is not out of view by then counts as out, with an error logged.
    static constexpr int32_t kMaxStrokesOut = 40;

    static Progressor* Get();
    void Start() {}
    void MakeReadyForProgess(Ark* CurrentArk);
    Transil::Enumerator DoProgress();
    Transil::Enumerator DoJumpModBoos();
    void EverybodyJump();
    void Update();
    // 25 particles a stroke, 10 at the low setting (0), 17 at the medium (1).
    static int32_t ParticlesForSetting(int32_t particleCount);

private:
    void Stroke(int32_t particles);
};

struct HelmNotifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HelmNotifier);
    VOYAGE_FIELD(VexilEngine::Vector3, StartLocal);
    VOYAGE_FIELD(bool, forceOn);
    void Start();
    void Sync();
    void Recheck() { Sync(); }
    void ForceOn();
    void ForceOff();
    void Update();
};

#undef VOYAGE_FIELD

}  // namespace Game
