#pragma once
// What serves the monsters' hits: the floating damage numbers thrown out of a monster (MonsterHitEmitter), the
// arc of a ranged monster's projectile across the scrolling lane (ParabolicMovement) and its hit test on the
// party (Projectile).
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace VexilEngine {
struct AnimationCurve;
struct Collider;
}  // namespace VexilEngine

namespace SpriteToolkit {
struct sk2dSprite;
}  // namespace SpriteToolkit

namespace SdfText {
struct SdfTextMesh;
}  // namespace SdfText

namespace Game {

struct MobTemplate;

struct Mob;

// Throws one number per loss of health; the number prefab removes itself after its flight.
struct MonsterHitEmitter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MonsterHitEmitter);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, HitPrefab, .Flags(Transil::kFieldPublic));
    // Over the flight's normalised time: the place along the path, the uniform scale, the alpha.
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, positionCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, scaleCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, alphaCurve, .Flags(Transil::kFieldPublic));

    // Shows `amount` in the element's colour (a whole amount prints without decimals) and starts its 0.6 s flight.
    // Returns the number's text, null without a prefab.
    SdfText::SdfTextMesh* GoWith(Element element, float amount);
    // Tries the emitter out: a random Physical number every second (not started by the game).
    Transil::Enumerator DoTet();
    // The flight's three points from `p`, for the spread c (0.7 to 0.9).
    static void FlightPath(VexilEngine::Vector3 p, float c, VexilEngine::Vector3 (&path)[3]);
};

// A projectile's flight: hidden for the throw, then an arc of `_flyTime` from the thrower to `_target`.
struct ParabolicMovement : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ParabolicMovement);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _flyTime, .Flags(Transil::kFieldPublic));
    // The arc's height above the start; the absolute peak y once launched.
    TRANSIL_DECLARE_FIELD(float, _maxHeight, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, fullRotate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, _sprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, roomParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, startRoomParentPosition, .Flags(Transil::kFieldPublic));

    void Ctor();
    VexilEngine::Vector3 get_Target() { return _target; }
    void set_Target(VexilEngine::Vector3 value) { _target = value; }
    void DoAnimation(MobTemplate* mobTemplate, Mob* originator);
    void SetForMob(MobTemplate* mobTemplate);
    Transil::Enumerator WaitForAnimThenDoIt(Mob* originator);
    void UpdateYPos(float y);
    void UpdateXPos(float x);
    void FlightComplete();
    Transil::Enumerator RotateRoutine();
    // "RoomMob_" + the name without spaces + "_Projectile".
    static Transil::String* ProjectileSpriteName(Transil::String* mobName);
};

// The projectile's hit test: on touching the party it deals the thrower's damage unless the party deflects it.
struct Projectile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Projectile);
    TRANSIL_DECLARE_FIELD(Mob*, MobType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, projectiveSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, allowMobHits, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Action<>*, CollisionCallback, .Flags(Transil::kFieldPublic));
    // The thrower's template, kept at launch: a thrower that died after it still hits with its damage.
    TRANSIL_DECLARE_FIELD(MobTemplate*, m_ThrowerTemplate);
    TRANSIL_DECLARE_FIELD(bool, m_ThrowerPowered);

    void OnTriggerEnter(VexilEngine::Collider* other);
    // Remembers the thrower and what its projectile deals.
    void SetThrower(Mob* thrower);
};

}  // namespace Game
