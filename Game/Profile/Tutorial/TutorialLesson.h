#pragma once
// The base of every lesson component (beside a TutorialBase on the lesson prefab's root): the common start (the
// switch that removes the lesson, the lone-lesson rule, the dimmer cleared, the lesson under its camera, the base's
// Init) and the script steps the lessons share: a line said and waited for, a speaker sent out, the occluder, the
// dimmer's fades and the standard opening and closing. Each lesson's Start begins with BeginLesson and then starts
// its own DoTutorial.

#include "Game/Profile/TutorialSeams.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct TutorialBase;
struct TutorialSayer;

struct TutorialLesson : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialLesson);
    // The TutorialBase on the same object, fetched by BeginLesson.
    TRANSIL_DECLARE_FIELD(TutorialBase*, TheBase, .Flags(Transil::kFieldPublic));
    // The time scale lesson 1 holds every frame.
    TRANSIL_DECLARE_FIELD(float, targetTimeScale, .Flags(Transil::kFieldPublic));

    // The dimmer's alpha while a lesson speaks, and its fades' length.
    static constexpr float kDimmedAlpha = 0.7f;
    static constexpr float kDimmerSeconds = 0.3f;

    void Ctor() { targetTimeScale = 1.0f; }
    // The common start. parentTag: "GuiCamera" for the lessons over the dungeon select, "CameraParent" for the
    // others; alone: the lesson removes itself unless it is the scene's only TutorialBase. False when the lesson
    // removed itself (the tutorial switched off, another lesson alive, or a prefab without its base or either
    // speaker, logged): the caller starts nothing.
    bool BeginLesson(const char* parentTag, bool alone);

    // The started Say of the line on the speaker (on this behaviour), to yield to wait for it.
    VexilEngine::Coroutine* Say(TutorialSayer* speaker, const char* line);
    // The started TweenOutSayer of the speaker.
    VexilEngine::Coroutine* Out(TutorialSayer* speaker);
    TutorialSayer* Skeleton() { return TheBase->SkeletonSayer; }
    TutorialSayer* Zombie() { return TheBase->ZombieSayer; }

    void SetOccluder(bool enabled);
    // The run's controller paused or resumed (the lane, the monsters and the traps stand still; the board still
    // takes the touches that reach it); nothing outside a run.
    static void PauseRun(bool paused);
    // The lesson recorded and saved, or recorded in memory only (saved with the profile's next save).
    static void Record(int32_t lesson);
    static void RecordInMemory(int32_t lesson);
    // A new fade of a hint: in from 0 to 1 or out from 1 to 0, easeOutSine, after delay seconds.
    static void FadeHint(SpriteToolkit::sk2dSprite* hint, bool in, float seconds, float delay, bool realTime);
    // A new fade on the dimmer: in to 0.7 with easeOutQuad, out to 0 with easeOutSine, each 0.3 s in real time.
    void FadeDimmer(bool in);
    // Occluder on, the run paused, the dimmer in.
    void StandardOpening();
    // Both speakers out (the skeleton waited for), the dimmer out, 0.3 s, occluder off.
    Transil::Enumerator CloseSpeakers();
    // CloseSpeakers, then afterOccluder (may be null), the run resumed, 1 s. The lesson's own last steps and its
    // destruction follow.
    Transil::Enumerator StandardClosing(Transil::Action<>* afterOccluder);
};

}  // namespace Game
