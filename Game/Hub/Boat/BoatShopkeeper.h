#pragma once
// A station's keeper: strolls back and forth within its stretch of deck (0.5 units a second, idling 3-5 s in
// between), stands idle while the crew member is at its station (Suspend, Resume after 2 s), freezes facing
// forward while the boat is rowed (StopAndFaceForward, ContinueWander) and hops in place on cue.
#include "Game/Framework/ScriptShortcuts.h"

#include "Packages/SpriteToolkit/BaseSprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct BoatShopkeeper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BoatShopkeeper);
    TRANSIL_DECLARE_FIELD(float, minX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dBaseSprite*, mySprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSpriteAnimator*, anim, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, MovingAnimName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, IdleAnimName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, stopWanderFlag, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Coroutine*, wanderRoutine);
    TRANSIL_DECLARE_FIELD(float, wanderDirection, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinWalkDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxWalkDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MinIdleTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxIdleTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doingSpecial, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    void Update() {}
    // Half the time turns to walk the other way first.
    void Wander();
    Transil::Enumerator DoWander(float initialDelay);
    void StopWander();
    void Suspend();
    void Resume();
    void StopAndFaceForward();
    void ContinueWander();
    void DoMiniJump();
    Transil::Enumerator DoJump();

private:
    void PlayClip(Transil::String* clip);
    void ToggleFacing();
};

}  // namespace Game
