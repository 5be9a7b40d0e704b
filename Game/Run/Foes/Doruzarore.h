#pragma once
// The hammerhorn's blow (DoruzaroreEffect): the horn with a slow-motion shake, then every recruited monster
// summoned to dash across the lane (DoruzaroreMob), each striking the first monster it touches, or, for the
// thieves, taking a lock off the first closed chest. DoruzaroreAttentionDrawer points at the horn once in the early
// game.

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct AnimationCurve;
struct Collider;
}  // namespace VexilEngine

namespace SpriteToolkit {
struct sk2dSprite;
}  // namespace SpriteToolkit

namespace Game {

struct MobTemplate;

struct Mob;
struct Chest;
struct DoruzaroreMob;

struct DoruzaroreEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DoruzaroreEffect);
    TRANSIL_DECLARE_FIELD(DoruzaroreMob*, DoruzarorePrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, HammerSprite, .Flags(Transil::kFieldPublic));
    // The horn picture's alpha over the blow's normalised time.
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, DoruzaroreAlpha, .Flags(Transil::kFieldPublic));
    // The monsters summoned by this blow, in order.
    TRANSIL_DECLARE_FIELD(Transil::List<DoruzaroreMob*>*, m_Summoned);

    void Start();
    Transil::Enumerator Blow();
    void UpdateHorn(float t);
    // Seconds over which `count` summons spread: 1 for none or one, up to 2.5 from 30.
    static float TimeToSummon(int32_t count);
};

struct DoruzaroreMob : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DoruzaroreMob);
    TRANSIL_DECLARE_FIELD(MobTemplate*, myTemplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, mySprite, .Flags(Transil::kFieldPublic));
    // It strikes once.
    TRANSIL_DECLARE_FIELD(bool, Fired, .Flags(Transil::kFieldPublic));

    // False, and the summon is destroyed, for a name the repository does not know.
    bool IChooseYou(Transil::String* mobName);
    void OnTriggerEnter(VexilEngine::Collider* other);
    void HitMob(Mob* mob);
    void HitChest(Chest* chest);
    void Finish();
    // "Ninja", "Sapper" and "Robber" open chests instead of striking monsters.
    static bool IsThief(MobTemplate* mobTemplate);
    // The strike's damage: 0.4 x its health + 0.05 x the target's, halves away from zero; x 1.5 (truncated) with
    // the handling gloves.
    static int32_t StrikeDamage(MobTemplate* summon, MobTemplate* target, bool gloves);
};

struct DoruzaroreAttentionDrawer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DoruzaroreAttentionDrawer);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, theSprite, .Flags(Transil::kFieldPublic));

    void Start();
};

}  // namespace Game
