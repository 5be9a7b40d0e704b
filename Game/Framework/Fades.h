#pragma once
// Fire-and-forget animations of one sprite's or text's alpha or colour through the tween package: fades of a
// sprite, any toolkit sprite or a text; a text flashing between two colour pairs; and a full-screen flash that
// fades in, holds, fades out and destroys itself. Callers add the component and set its fields in the same frame;
// the work starts in its Start.
#include "Game/Framework/Curves.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct FadeSprite : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FadeSprite);
    TRANSIL_DECLARE_FIELD(float, fadeDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, spriteToFade, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeFrom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeTo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoretimescale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Packages::EaseType, easeType, .Flags(Transil::kFieldPublic));

    void Ctor();
    void SetParams(float from, float to, float time);
    void FadeTick(float newFade);
    // A zero duration sets the end alpha at once.
    void Start();
};

// The same for any toolkit sprite: plain, tiled or sliced.
struct FadeTiledSprite : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FadeTiledSprite);
    TRANSIL_DECLARE_FIELD(float, fadeDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dBaseSprite*, spriteToFade, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeFrom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeTo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoretimescale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Packages::EaseType, easeType, .Flags(Transil::kFieldPublic));

    void Ctor();
    void SetParams(float from, float to, float time);
    void FadeTick(float newFade);
    void Start();
};

struct FadeText : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FadeText);
    TRANSIL_DECLARE_FIELD(float, fadeDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, textToFade, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeFrom, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fadeTo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, delay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoretimescale, .Flags(Transil::kFieldPublic));

    void Ctor();
    void SetParams(float from, float to, float time, float thisdelay);
    void FadeTick(float newFade);
    // Always along easeOutSine.
    void Start();
};

// Alternates the text between the base pair and the second pair every interval, both pairs drifting from their
// start to their end colour over the flash, then calls back.
struct FlashingText : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FlashingText);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, meshToFlash, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, startBaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, endBaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, startBottomBaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, endBottomBaseColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, startSecondColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, startBottomSecondColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, endSecondColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, endBottomSecondColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, flashDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, flashInterval, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HSBColor, startBaseHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, endBaseHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, startBottomBaseHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, endBottomBaseHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, startSecondHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, startBottomSecondHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, endSecondHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(HSBColor, endBottomSecondHsb, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::Action<>*, callback, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, delay, .Flags(Transil::kFieldPublic));

    void Start();
    void FlashComplete();
    void FlashTick(float amount);
    // The colour at v seconds into the flash.
    void FlashUpdate(float v);
};

struct FullScreenFlash : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FullScreenFlash);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, flashSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, alphaTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, startTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, endTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bonusDuration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ignoretimescale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, ColorTarget, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start() {}
    void Flash();
    void DoFadeIn(float newValue);
    void Die();
    Transil::Enumerator tempgo();
};

}  // namespace Game
