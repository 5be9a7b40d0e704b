#pragma once
// The crew member the player walks about the boat. A tap on a point sends it along the fewest links of the
// boat's graph (Pathfinder), each axis at full speed so the shorter one finishes first; the point reached opens
// its station (TrialActioner). With the blink dust it teleports instead. The keeper of a station it stands at is
// paused until the next walk.
#include "Game/Hub/Boat/NavPoint.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct BoatShopkeeper;
struct TrialActioner;

struct JumpTracker;

struct TrialCharacter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrialCharacter);
    TRANSIL_DECLARE_FIELD(NavPoint*, currentNavPoint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<NavPoint*>*, NodeRoute, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(NavPoint*, currentTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrialActioner*, actioner, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, moveSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSpriteAnimator*, charAnimation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, charSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ArkParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inBed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BoatShopkeeper*, suspendedMob, .Flags(Transil::kFieldPublic));
    // The crew member's lift above the point it walks to (y only).
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, yMod, .Flags(Transil::kFieldPublic));
    // The jump out of bed: under way, and the point it lands on.
    TRANSIL_DECLARE_FIELD(bool, Jumping, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, FinalJumpTarget, .Flags(Transil::kFieldPublic));
    // The hub's jump counter (the scene's when not set).
    TRANSIL_DECLARE_FIELD(JumpTracker*, tracker, .Flags(Transil::kFieldPublic));
    static TrialCharacter* instance;
    static TrialCharacter* Get();

    void Ctor();
    void Awake();
    // In bed (only while inBed): lying on its side, "BigCharSleep", a sleep letter a second while it stays there.
    void InitToSleeping();
    Transil::Enumerator DoZees();
    // Leaves the bed with a jump onto the boat's landing point (LandJump on landing, 0.5 s later).
    void WakeUp();
    // The jump out of bed: only the first ask jumps, except from dungeon 3 on while "Robber" is not captured.
    void JumpOutOfBed(Transil::Action<>* landing);
    void JumpComplete(Transil::Object* landing);
    void LandJump();
    // A tap on the point: a blink with the blink dust; else "GoodTap" and sparks at the point, the route from the
    // last point reached (from the point being walked to when the new route leaves it), and the station's action
    // at once when standing on it.
    void MoveToNode(NavPoint* target);
    void Update();
    // On the point walked to: its keeper paused, standing, the station's action.
    void DoTargetArrival();
    // Faces left by a half turn about the vertical axis; plays the animation's clip. Another value raises
    // ArgumentOutOfRangeException ("anim").
    void SetAnimation(AnimationToPoint animation, bool facingLeft);
    Transil::Enumerator DoBlinkToNode(NavPoint* target);
    // A 0.2 s hop of the sprite in place (its scale (2, 2, 1)); Flip mirrors the sprite.
    void DoMiniJump() { StartCoroutine(DoJump()); }
    Transil::Enumerator DoJump();
    void Flip();

    static const char* ClipFor(AnimationToPoint animation);
    // The dungeon the dungeon select shows, for the jump (the docked one while none is up).
    static int32_t ShownDungeonIndex();
    static constexpr const char* kBlinkDust = "VadadozoBlinkDust";
};

// A sleep letter: fades in over 1 s, out from 1.5 s, gone after its life; rises 0.15 a second and sways.
struct Zee : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Zee);
    TRANSIL_DECLARE_FIELD(float, lifeTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, aliveTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, zeeText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, xMod, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, StartPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, currentAlpha, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, perlinSeed, .Flags(Transil::kFieldPrivate));
    void Ctor() { lifeTime = 2.0f; }
    void Start();
    void Update();
    float Alpha() const { return currentAlpha; }
};

}  // namespace Game
