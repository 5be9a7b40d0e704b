#pragma once
// The shield bubble drawn around the party: it shows the shield amount the run controller keeps, with colour,
// particles, sound and a quest event for every change.
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct CorridorShield : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CorridorShield);
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, SuccessfulBlockParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, FullShieldLossParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ShieldBoostParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ShieldSprite, .Flags(Transil::kFieldPublic));
    // The pop-up telling that the shield is already full.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, MaxNotifierPrefab, .Flags(Transil::kFieldPublic));
    // The amount shown.
    TRANSIL_DECLARE_FIELD(int32_t, myLastDisplay, .Flags(Transil::kFieldPublic));

    void SetTo(int32_t newAmount, int32_t max);
    void FlashShield(int32_t current, int32_t max);
    Transil::Enumerator DoShieldFlash(int32_t current, int32_t max);
    void UpdateShieldColor(int32_t current, int32_t max);
    void Start() {}
    void Update() {}
};

}  // namespace Game
