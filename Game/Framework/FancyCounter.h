#pragma once
// A number that counts to a new value instead of jumping: it pops its scale, counts along an ease, swells between
// whole numbers, tints while counting, ticks with a rising pitch, pops back and eases its colour back.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

enum class CounterDisplayType : int32_t { Integer = 0, Time = 1, Distance = 2, Percent = 3 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::CounterDisplayType);

namespace Game {

// The colour of a shown value.
using CounterColorReader = Transil::Func<VexilEngine::Color, int32_t>;
using CounterReaderField = CounterColorReader*;

struct FancyCounter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FancyCounter);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, mesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, currentValue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, downIsGood, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, EnableScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Packages::EaseType, EaseType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ForceNormalPitch, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CounterDisplayType, displayType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, boosting, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, boostTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, upClip, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, downClip, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, playSound, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, skippingSound, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, StopBoostAwayFlag, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CounterReaderField, reader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, timeSinceLastSound, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, StartBoostTarget, .Flags(Transil::kFieldPublic));
    // The text's own scale, taken before its first swell: the swells are in times that size (the text may be laid
    // out at a hundredth of a unit per point, where a swell in whole units would cover the screen).
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_RestingScale);
    TRANSIL_DECLARE_FIELD(bool, m_RestingScaleKnown);

    void Ctor();
    void Start() {}
    void Update() {}
    void SetBase(int32_t p);
    // While a count runs only its target moves.
    void SetTo(int32_t newSetting);
    // overTime in seconds, or -1 for a length from the size of the change; both readers may be null.
    void BoostTo(int32_t newSetting, float overTime, CounterColorReader* ColorReader, CounterColorReader* ReturnReader,
                 bool skipSound);
    void SetMesh(int32_t value);
    float DoLerp(float originalStart, int32_t boostTarget, float progress);
    void UpdateTick(float tick);
    void UpdateOutTick(float tick);
    // Sets the text's scale to s times its resting scale.
    void SwellMesh(float s);
    Transil::Enumerator BoostAnimation(float overTime, CounterColorReader* ColorReader,
                                       CounterColorReader* ReturnReader);
};

}  // namespace Game
