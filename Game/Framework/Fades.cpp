/*
 * Animates the alpha or colour of one sprite or text by handing value tweens to HashTween. In the
 * fade components, Start looks up a missing target on its own object, then calls FadesStart, whose
 * tween calls FadeTick by name with each new alpha. FlashingText gets its updates through a
 * delegate and picks a colour pair from the elapsed seconds, while FullScreenFlash waits for a
 * Flash call and sets up its rise and fall together. Durations and end values go into the tween
 * when it is created, so callers must set them first.
 */
#include "Game/Framework/Fades.h"

#include "Game/Framework/Curves.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <cmath>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;

namespace Game {

TRANSIL_DEFINE_CLASS(FadeSprite, "", "FadeSprite", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetParams);
    TRANSIL_METHOD(FadeTick);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(FadeTiledSprite, "", "FadeTiledSprite", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetParams);
    TRANSIL_METHOD(FadeTick);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(FadeText, "", "FadeText", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetParams);
    TRANSIL_METHOD(FadeTick);
    TRANSIL_METHOD(Start);
}

// FlashUpdate is not in this list; Start passes it to the tween as a delegate instead of by name.
TRANSIL_DEFINE_CLASS(FlashingText, "", "FlashingText", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(FlashComplete);
    TRANSIL_METHOD(FlashTick);
}

TRANSIL_DEFINE_CLASS(FullScreenFlash, "", "FullScreenFlash", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Flash);
    TRANSIL_METHOD(DoFadeIn);
    TRANSIL_METHOD(Die);
    TRANSIL_METHOD(tempgo);
}

namespace {

String* FadesKey(const char* key) { return String::New(key); }

// The value tween of a fade: FadeTick on the component's own object.
void FadesStart(GameObject* self, float from, float to, float time, float delay, EaseType ease, bool realTime)
{
    // The tween finds its callback by the string FadeTick, so renaming that method in a fade class
    // means changing this string too.
    HashTween::ValueTo(
        self, HashTween::HashOf(FadesKey("from"), BoxValue(from), FadesKey("to"), BoxValue(to), FadesKey("time"),
                                BoxValue(time), FadesKey("delay"), BoxValue(delay), FadesKey("onupdatetarget"), self,
                                FadesKey("onupdate"), FadesKey("FadeTick"), FadesKey("easetype"), BoxValue(ease),
                                FadesKey("ignoretimescale"), BoxValue(realTime)));
}

// Swaps only the alpha, so the tint of a sprite or text survives every tick.
Color FadesWithAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

}  // namespace

// Fades begin opaque unless told otherwise: a caller that sets only fadeTo and fadeDuration gets a
// fade from 1 to fadeTo.
void FadeSprite::Ctor()
{
    fadeFrom = 1.0f;
    easeType = EaseType::easeOutSine;
}

// Only stores the values, so it has to run before Start, which copies them into the tween. The
// delay, ease and time-scale fields keep what they had.
void FadeSprite::SetParams(float from, float to, float time)
{
    fadeFrom = from;
    fadeTo = to;
    fadeDuration = time;
}

// Reads the colour back on each tick, so a change made to red, green or blue during the fade is
// kept.
void FadeSprite::FadeTick(float newFade)
{
    spriteToFade->set_color(FadesWithAlpha(spriteToFade->get_color(), newFade));
}

void FadeSprite::Start()
{
    // A target set by the caller wins; otherwise the sprite on the same object is used.
    if (!VexilEngine::Object::op_Implicit(spriteToFade))
        spriteToFade = GetComponent<SpriteToolkit::sk2dSprite>();
    // The delay and ease are skipped as well, and no tween is created.
    if (fadeDuration == 0.0f) {
        FadeTick(fadeTo);
        return;
    }
    FadesStart(get_gameObject(), fadeFrom, fadeTo, fadeDuration, fadeDelay, easeType, ignoretimescale);
}

void FadeTiledSprite::Ctor()
{
    fadeFrom = 1.0f;
    easeType = EaseType::easeOutSine;
}

void FadeTiledSprite::SetParams(float from, float to, float time)
{
    fadeFrom = from;
    fadeTo = to;
    fadeDuration = time;
}

void FadeTiledSprite::FadeTick(float newFade)
{
    spriteToFade->set_color(FadesWithAlpha(spriteToFade->get_color(), newFade));
}

// Takes the same path as FadeSprite, but looks up the base sprite type, so a tiled sprite on the
// object is found as well.
void FadeTiledSprite::Start()
{
    if (!VexilEngine::Object::op_Implicit(spriteToFade))
        spriteToFade = GetComponent<SpriteToolkit::sk2dBaseSprite>();
    if (fadeDuration == 0.0f) {
        FadeTick(fadeTo);
        return;
    }
    FadesStart(get_gameObject(), fadeFrom, fadeTo, fadeDuration, fadeDelay, easeType, ignoretimescale);
}

// There is no ease default to set, as Start passes a fixed curve.
void FadeText::Ctor() { fadeFrom = 1.0f; }

void FadeText::SetParams(float from, float to, float time, float thisdelay)
{
    fadeFrom = from;
    fadeTo = to;
    fadeDuration = time;
    delay = thisdelay;
}

void FadeText::FadeTick(float newFade) { textToFade->set_color(FadesWithAlpha(textToFade->get_color(), newFade)); }

void FadeText::Start()
{
    if (!VexilEngine::Object::op_Implicit(textToFade))
        textToFade = GetComponent<SdfText::SdfTextMesh>();
    // Until the delay has passed the text keeps the alpha it had; fadeFrom shows only once the
    // tween starts ticking.
    FadesStart(get_gameObject(), fadeFrom, fadeTo, fadeDuration, delay, EaseType::easeOutSine, ignoretimescale);
}

void FlashingText::Start()
{
    if (!VexilEngine::Object::op_Implicit(meshToFlash))
        meshToFlash = GetComponent<SdfText::SdfTextMesh>();
    // The colours are converted once here, so changing a Color field after Start does not reach
    // the flash.
    startBaseHsb = HSBColor::FromColor(startBaseColor);
    endBaseHsb = HSBColor::FromColor(endBaseColor);
    startBottomBaseHsb = HSBColor::FromColor(startBottomBaseColor);
    endBottomBaseHsb = HSBColor::FromColor(endBottomBaseColor);
    startSecondHsb = HSBColor::FromColor(startSecondColor);
    startBottomSecondHsb = HSBColor::FromColor(startBottomSecondColor);
    endSecondHsb = HSBColor::FromColor(endSecondColor);
    endBottomSecondHsb = HSBColor::FromColor(endBottomSecondColor);
    FlashingText* self = this;
    auto* update = Transil::NewDelegateFromLambda<Transil::Action<Transil::Object*>>(
        [self](Transil::Object* value) { self->FlashUpdate(Transil::UnboxValue<float>(value)); });
    GameObject* object = get_gameObject();
    // Going from 0 to flashDuration in flashDuration seconds along a linear ease makes the tweened
    // value equal the elapsed seconds, which FlashUpdate relies on.
    HashTween::ValueTo(
        object, HashTween::HashOf(FadesKey("from"), BoxValue(0.0f), FadesKey("delay"), BoxValue(delay), FadesKey("to"),
                                  BoxValue(flashDuration), FadesKey("time"), BoxValue(flashDuration),
                                  FadesKey("onupdatetarget"), object, FadesKey("onupdate"), update,
                                  FadesKey("oncomplete"), FadesKey("FlashComplete"), FadesKey("oncompletetarget"),
                                  object, FadesKey("easetype"), BoxValue(EaseType::linear)));
}

// A cycle lasts two intervals, base pair first. With flashInterval 0.06 and flashDuration 0.25, v
// = 0.05 shows the base pair, v = 0.07 the second, and v = 0.13 leaves a remainder of 0.01 and so
// shows the base pair again, at t = 0.52 of its drift.
void FlashingText::FlashUpdate(float v)
{
    const float i = flashInterval;
    const float t = v / flashDuration;
    const bool basePair = std::fmod(v, 2.0f * i) < i;
    const HSBColor colour =
        basePair ? HSBColor::Lerp(startBaseHsb, endBaseHsb, t) : HSBColor::Lerp(startSecondHsb, endSecondHsb, t);
    meshToFlash->set_color(HSBColor::ToColor(colour));
}

// The callback is optional, and the component stays on its object afterwards.
void FlashingText::FlashComplete()
{
    if (callback != nullptr)
        callback->Invoke();
}

void FlashingText::FlashTick(float)
{
    VexilEngine::Debug::Log(String::Concat(FadesKey("Ticking boss after delay of "), Transil::NumberToString(delay)));
}

void FullScreenFlash::Ctor()
{
    alphaTarget = 1.0f;
    startTime = 0.1f;
    endTime = 0.4f;
    ColorTarget = Color::get_white();
}

// Creates both tweens at once and lets the second wait. With startTime 0.1, bonusDuration 1 and
// endTime 0.4, the alpha peaks at 0.1 s, holds until 1.1 s and reaches 0 at 1.5 s, when Die runs.
// One object therefore serves one flash.
void FullScreenFlash::Flash()
{
    GameObject* object = get_gameObject();
    get_transform()->set_position({0.0f, 0.0f, -480.0f});
    HashTween::ValueTo(
        object,
        HashTween::HashOf(FadesKey("from"), BoxValue(0.0f), FadesKey("to"), BoxValue(alphaTarget), FadesKey("time"),
                          BoxValue(startTime), FadesKey("onupdatetarget"), object, FadesKey("onupdate"),
                          FadesKey("DoFadeIn"), FadesKey("easetype"), BoxValue(EaseType::easeInCirc),
                          FadesKey("ignoretimescale"), BoxValue(ignoretimescale)));
    HashTween::ValueTo(object,
                       HashTween::HashOf(FadesKey("delay"), BoxValue(bonusDuration + 0.1f), FadesKey("from"),
                                         BoxValue(alphaTarget), FadesKey("to"), BoxValue(0.0f), FadesKey("time"),
                                         BoxValue(endTime), FadesKey("onupdatetarget"), object, FadesKey("onupdate"),
                                         FadesKey("DoFadeIn"), FadesKey("easetype"), BoxValue(EaseType::easeInCirc),
                                         FadesKey("oncomplete"), FadesKey("Die"), FadesKey("oncompletetarget"), object,
                                         FadesKey("ignoretimescale"), BoxValue(ignoretimescale)));
}

// Serves the fall as well as the rise. The alpha stored in ColorTarget is ignored; alphaTarget
// sets the peak.
void FullScreenFlash::DoFadeIn(float newValue) { flashSprite->set_color(FadesWithAlpha(ColorTarget, newValue)); }

// Destroys the whole object, not just this component, so anything else on it goes too.
void FullScreenFlash::Die() { VexilEngine::Object::Destroy(get_gameObject()); }

Transil::Enumerator FullScreenFlash::tempgo()
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    Flash();
}

}  // namespace Game
