#pragma once
// The spells that help the party: the shell fills its shields (0.2 s after the cast) and raises its shell; the
// food pushes it along the lane in bites (tomato 4, fish 5, chicken 6), unless the party is fighting
// "Geltower", who eats it instead: healed to full, and recruited as a capture the first time.
#include "Game/Run/Board/SpecialTiles.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct AnimationCurve;
}  // namespace VexilEngine

namespace Game {

struct Spell_Shell : Spell {
    TRANSIL_CLASS(Spell_Shell);
    // The charge-up effect.
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ZoomParticles, .Flags(Transil::kFieldPublic));

    void Start() { Go(); }
    void Go();
    Transil::Enumerator ShieldBoost();
};

struct Spell_Food : Spell {
    TRANSIL_CLASS(Spell_Food);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, boostSprite, .Flags(Transil::kFieldPublic));
    // Alpha and uniform scale of the picture over its 0 to 1 reveal.
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, fadeCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, scaleCurve, .Flags(Transil::kFieldPublic));

    void Start();
    Transil::Enumerator DoTheBoost();
    void DoFade(float t);
    static void DoGeltowerSpecial();
    // The bites of a food kind ("Fish", "Chicken", anything else the tomato): 4, 5 or 6.
    static int32_t BitesFor(Transil::String* variation);
};

}  // namespace Game
