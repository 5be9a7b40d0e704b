#pragma once
// The UI's colour fades: ColorTween (one fade, applied for a completion fraction to its listeners) and the runner
// that plays one tween at a time as a coroutine of a host behaviour, stopping the one before.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Events.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

#include <cstdint>

namespace VexilEngine::UI::CoroutineTween {

enum class ColorTweenMode : int32_t { All = 0, RGB = 1, Alpha = 2 };

}  // namespace VexilEngine::UI::CoroutineTween

TRANSIL_DECLARE_ENUM(VexilEngine::UI::CoroutineTween::ColorTweenMode);

namespace VexilEngine::UI::CoroutineTween {

using ColorTweenCallback = Events::VexilEvent<Color>;

// A value: the default has no target, transparent black colours, mode All, duration 0 and scaled time.
struct ColorTween {
    TRANSIL_CLASS(ColorTween);
    TRANSIL_DECLARE_FIELD(ColorTweenCallback*, m_Target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Color, m_StartColor, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Color, m_TargetColor, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(ColorTweenMode, m_TweenMode, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Duration, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_IgnoreTimeScale, .Flags(Transil::kFieldPrivate));

    bool ValidTarget() { return m_Target != nullptr; }
    bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }
    float GetDuration() { return m_Duration; }
    void AddOnChangedCallback(Events::VexilAction<Color>* callback);
    // Start to target by the fraction (clamped), the kept channels of the mode from the start colour.
    void TweenValue(float floatPercentage);
};

// One tween at a time on a host behaviour's coroutines.
struct ColorTweenRunner : Transil::Object {
    TRANSIL_CLASS(ColorTweenRunner);
    TRANSIL_DECLARE_FIELD(TransilBehaviour*, m_CoroutineContainer, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(Transil::IEnumerator*, m_Tween, .Flags(Transil::kFieldFamily));

    void Init(TransilBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }
    void StartTween(ColorTween info);
    // The coroutine of a tween: nothing runs until it is stepped.
    static Transil::Enumerator Start(ColorTween tweenInfo);
};

}  // namespace VexilEngine::UI::CoroutineTween
