#pragma once
// The recruited monsters on deck: each hops about at random within its stretch (a jump in progress always
// completes; a stop is seen before and after the wait between jumps), hops in place on cue and says subtitles.
// BoatMovement bobs the boat; the hop is the framework's rise-then-drop tween (Framework/Bouncedown.h).
#include "Game/Framework/Bouncedown.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct MobTemplate;

struct BoatMob : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BoatMob);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, mySprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, stopWanderFlag, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Coroutine*, wanderCoroutine, .Flags(Transil::kFieldPublic));

    void Start();
    void Update() {}
    void LoadTo(MobTemplate* mob);
    void Wander(float minnX, float maxxX);
    Transil::Enumerator DoWander();
    void StopWander() { stopWanderFlag = true; }
    void StopAndFaceForward();
    void ContinueWander();
    void DoMiniJump();
    Transil::Enumerator DoJump();
    void Say(Transil::String* p, float sayTime, VexilEngine::Color withColor, float xOffset);
    Transil::Enumerator DestroyText(VexilEngine::GameObject* text, float sayTime);
};

struct BoatMovement : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BoatMovement);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, target, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, mag, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoreTimeScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, CheekyWakey, .Flags(Transil::kFieldPublic));
    void Update();
};

}  // namespace Game
