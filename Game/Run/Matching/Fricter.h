#pragma once
// Time-scale friction: for a stretch of real time the game's time scale follows an authored curve, then returns
// to exactly 1. One at a time; only a more important request replaces a running one. Destroyed mid-friction, it
// puts the time scale back to 1.
#include "Game/Framework/Shakes.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct Fricter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Fricter);
    TRANSIL_DECLARE_FIELD(bool, inFriction, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(JuicePriority, currentJuicePriority, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, NormalDestruction, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, TileBombCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, MobHitCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, ArrowPrehitCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, FireballHitCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, BackupHornPrefire, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Coroutine*, currentFriction, .Flags(Transil::kFieldPublic));
    static Fricter* instance;

    static Fricter* Get();
    void RequestFriction(VexilEngine::AnimationCurve* curve, JuicePriority priority, float seconds);
    Transil::Enumerator DoFriction(VexilEngine::AnimationCurve* curve, float seconds);
    void OnDestroy();
};

}  // namespace Game
