/*
 * Shows a whole number in a text mesh and can count it towards a new value with a scale pop,
 * colours and ticking sounds. SetBase and SetTo write a value directly, while BoostTo starts the
 * BoostAnimation coroutine, which eases through DoLerp and writes the text through SetMesh. The
 * boosting flag keeps a second animation from starting: during a boost, SetTo and BoostTo only
 * move boostTarget, which the running loop reads on every pass. UpdateTick and UpdateOutTick are
 * called by name from the pop tweens and share SwellMesh with the loop.
 */
#include "Game/Framework/FancyCounter.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Time;
using VexilEngine::Vector3;

TRANSIL_DEFINE_ENUM(Game::CounterDisplayType, "", "CounterDisplayType", "Game")
{
    b.Value("Integer", 0);
    b.Value("Time", 1);
    b.Value("Distance", 2);
    b.Value("Percent", 3);
}

namespace Game {

TRANSIL_DEFINE_CLASS(FancyCounter, "", "FancyCounter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SetBase);
    TRANSIL_METHOD(SetTo);
    TRANSIL_METHOD(BoostTo);
    TRANSIL_METHOD(SetMesh);
    TRANSIL_METHOD(DoLerp);
    TRANSIL_METHOD(UpdateTick);
    TRANSIL_METHOD(UpdateOutTick);
    TRANSIL_METHOD(BoostAnimation);
}

// Starting the sound count at 2 lets the first change of value tick at once.
void FancyCounter::Ctor()
{
    EnableScale = true;
    EaseType = EaseType::easeInSine;
    timeSinceLastSound = 2;
}

void FancyCounter::SetBase(int32_t p)
{
    currentValue = p;
    SetMesh(p);
}

// During a boost the number is not written; the animation is redirected and arrives at the new
// value itself.
void FancyCounter::SetTo(int32_t newSetting)
{
    if (boosting) {
        boostTarget = newSetting;
        return;
    }
    SetMesh(newSetting);
    currentValue = newSetting;
}

void FancyCounter::BoostTo(int32_t newSetting, float overTime, CounterColorReader* ColorReader,
                           CounterColorReader* ReturnReader, bool skipSound)
{
    // Stored before the early return, so it also applies to a boost already running. Such a boost
    // keeps its own duration and colour readers.
    skippingSound = skipSound;
    if (newSetting == currentValue)
        return;
    boostTarget = newSetting;
    if (!boosting)
        StartCoroutine(BoostAnimation(overTime, ColorReader, ReturnReader));
}

// A displayType outside the four handled values throws instead of leaving old text on screen.
void FancyCounter::SetMesh(int32_t value)
{
    String* number = Transil::NumberToString(value);
    switch (displayType) {
    case CounterDisplayType::Integer:
    case CounterDisplayType::Time:
        mesh->set_text(number);
        return;
    case CounterDisplayType::Distance:
        mesh->set_text(String::Concat(number, String::New("m")));
        return;
    case CounterDisplayType::Percent:
        mesh->set_text(String::Concat(number, String::New("%")));
        return;
    }
    Transil::ThrowArgumentOutOfRange("displayType");
}

// The end is the live target, so a redirected boost bends towards its new value on the next pass.
float FancyCounter::DoLerp(float originalStart, int32_t target, float progress)
{
    const float end = float(target);
    switch (EaseType) {
    case EaseType::easeInSine:
        return Curves::easeInSine(originalStart, end, progress);
    case EaseType::easeOutSine:
        return Curves::easeOutSine(originalStart, end, progress);
    case EaseType::easeInExpo:
        return Curves::easeInExpo(originalStart, end, progress);
    case EaseType::easeOutExpo:
        return Curves::easeOutExpo(originalStart, end, progress);
    case EaseType::easeInCirc:
        return Curves::easeInCirc(originalStart, end, progress);
    case EaseType::easeOutCirc:
        return Curves::easeOutCirc(originalStart, end, progress);
    case EaseType::linear:
        return Curves::linear(originalStart, end, progress);
    default:
        break;
    }
    // Other eases fall back to easeInSine and log this on each call, so once per pass of a boost.
    // The type is spelled Packages::EaseType because the member of the same name hides the short
    // form.
    VexilEngine::Debug::LogWarning(
        String::Concat(String::New("Couldnt find ease on the fancycounter for "),
                       Transil::EnumToString(Transil::ClassOf<Packages::EaseType>(), int64_t(EaseType), u"G", 1)));
    return Curves::easeInSine(originalStart, end, progress);
}

// Grows the mesh from 1 to 1.5 times its resting size; a tick of 0.5 gives 1.25.
void FancyCounter::UpdateTick(float tick)
{
    if (!EnableScale)
        return;
    SwellMesh(1.0f + 0.5f * std::clamp(tick, 0.0f, 1.0f));
}

// The reverse of UpdateTick, from 1.5 back to the resting size.
void FancyCounter::UpdateOutTick(float tick)
{
    if (StopBoostAwayFlag || !EnableScale)
        return;
    SwellMesh(1.5f - 0.5f * tick);
}

// Scales from a resting size captured on the first call, so repeated calls don't compound: a
// resting scale of 2 gives 3 at s = 1.5 and 2 again at s = 1.
void FancyCounter::SwellMesh(float s)
{
    if (!m_RestingScaleKnown) {
        m_RestingScale = mesh->get_transform()->get_localScale();
        m_RestingScaleKnown = true;
    }
    mesh->get_transform()->set_localScale(m_RestingScale * s);
}

namespace {

// One pop tween of the counter's scale.
void CounterPop(VexilEngine::GameObject* object, const char* update, const char* name)
{
    Transil::Hashtable* args =
        HashTween::HashOf(String::New("from"), BoxValue(0.0f), String::New("to"), BoxValue(1.0f), String::New("time"),
                          BoxValue(0.125f), String::New("onupdatetarget"), object, String::New("onupdate"),
                          String::New(update), String::New("easetype"), BoxValue(EaseType::easeInSine));
    // The name key is added only when there is a name; the opening pop has none.
    if (name != nullptr)
        args->set_Item(String::New("name"), String::New(name));
    HashTween::ValueTo(object, args);
}

}  // namespace

Transil::Enumerator FancyCounter::BoostAnimation(float overTime, CounterColorReader* ColorReader,
                                                 CounterColorReader* ReturnReader)
{
    // Remembered so that the loop can notice when SetTo or BoostTo moves the target.
    StartBoostTarget = float(boostTarget);
    boosting = true;
    const bool up = boostTarget > currentValue;
    if (ColorReader == nullptr) {
        // Red marks a change for the worse. Going from 10 to 5 is red when downIsGood is false and
        // green when it is true.
        const bool red = (downIsGood && up) || (!downIsGood && !up);
        ColorReader = Transil::NewDelegateFromLambda<CounterColorReader>(
            [red](int32_t) { return red ? Color::get_red() : Color::get_green(); });
        FancyCounter* self = this;
        ReturnReader =
            Transil::NewDelegateFromLambda<CounterColorReader>([self](int32_t) { return self->mesh->get_color(); });
    } else if (ReturnReader == nullptr) {
        ReturnReader = ColorReader;
    }
    reader = ColorReader;
    if (EnableScale) {
        CounterPop(get_gameObject(), "UpdateTick", nullptr);
        // Longer than the 0.125 s pop, so the pop has finished at 1.5 before the loop below takes
        // over the scale.
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.175f);
    }
    // An overTime of -1 asks for a duration based on distance: 30 steps take 0.5 + 2.5 * 30 / 60 =
    // 1.75 s, and 60 or more take 3 s.
    const int32_t capped = std::min(std::abs(boostTarget - currentValue), 60);
    const float timeToBoost = overTime == -1.0f ? 0.5f + 2.5f * float(capped) / 60.0f : overTime;
    float timeBoosting = 0.0f;
    const float start = float(currentValue);
    while (timeBoosting <= timeToBoost) {
        const float f = DoLerp(start, boostTarget, timeBoosting / timeToBoost);
        const float rounded = std::nearbyint(f);  // halves to even
        const int32_t v = int32_t(rounded);
        // The distance to the nearest whole number, 0 to 0.5, is doubled to drive a pulse on each
        // step: f = 7 gives scale 1.5, f = 7.5 gives 1.6.
        const float d = std::abs(f - rounded);
        if (EnableScale) {
            SwellMesh(Curves::easeInOutCirc(1.5f, 1.6f, 2.0f * d));
        }
        mesh->set_color(reader->Invoke(v));
        // Several passes can round to the same number, so text and sound are touched only when it
        // changes.
        if (v != currentValue) {
            currentValue = v;
            SetMesh(v);
            if (playSound && !skippingSound) {
                String* clip = up ? upClip : downClip;
                // This branch plays on every change; the other one plays on every third, counting
                // changes rather than time.
                if (ForceNormalPitch) {
                    VexilEngine::Debug::Log(String::Concat(String::New("Ticking fancy with a cip called "), clip));
                    Jukebox::Get()->Play(clip, 1.0f);
                } else if (timeSinceLastSound == 2) {
                    // The pitch rises with the value: 1.0 up to 100, 1.2 at 205 and 1.4 from 310
                    // on.
                    const float pitch = 1.0f + 0.4f * std::min(1.0f, float(std::max(0, currentValue - 100)) / 210.0f);
                    Jukebox::Get()->PlayWithPitch(clip, 1.0f, pitch);
                    timeSinceLastSound = 0;
                } else {
                    ++timeSinceLastSound;
                }
            }
        }
        // A moved target sets the clock back to 40 percent of the time spent, 1 s becoming 0.4 s,
        // which leaves time to ease to the new value. Storing the target makes this happen once
        // per move.
        if (StartBoostTarget != float(boostTarget)) {
            VexilEngine::Debug::Log(String::New("Ticking it back a little bit"));
            StartBoostTarget = float(boostTarget);
            timeBoosting = std::max(timeBoosting * 0.4f, 0.0f);
        }
        timeBoosting += Time::get_deltaTime();
        co_yield Transil::New<VexilEngine::WaitForEndOfFrame>();
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    // Writes the target outright, as the last pass can stop short of full progress. The target is
    // read after the wait, so a SetTo made during it still counts.
    SetMesh(boostTarget);
    boosting = false;
    if (EnableScale) {
        CounterPop(get_gameObject(), "UpdateOutTick", "BoostAway");
        mesh->set_color(reader->Invoke(currentValue));
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.01f);
    }
    // Blends from the boost colour to the return colour over 0.3 s, one step per frame.
    for (float back = 0.0f; back < 0.3f;) {
        const float c = Curves::easeOutSine(0.0f, 1.0f, back / 0.3f);
        mesh->set_color(Color::Lerp(ColorReader->Invoke(currentValue), ReturnReader->Invoke(currentValue), c));
        back += Time::get_deltaTime();
        co_yield nullptr;
    }
    // The loop ends before the blend factor reaches 1, so the exact return colour is set here.
    mesh->set_color(ReturnReader->Invoke(currentValue));
    StopBoostAwayFlag = false;
}

}  // namespace Game
