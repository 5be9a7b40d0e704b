#pragma once
// The UI's colour fades: ColorTween (one fade, applied for a completion fraction to its listeners), the contract of
// a tween value (ITweenValue) and the runner that plays one tween value at a time as a coroutine of a host
// behaviour, stopping the one before (TweenRunner, instantiated for ColorTween).
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Events.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

#include <concepts>
#include <cstdint>

namespace VexilEngine::UI::CoroutineTween {

enum class ColorTweenMode : int32_t { All = 0, RGB = 1, Alpha = 2 };

}  // namespace VexilEngine::UI::CoroutineTween

TRANSIL_DECLARE_ENUM(VexilEngine::UI::CoroutineTween::ColorTweenMode);

namespace VexilEngine::UI::CoroutineTween {

// What a runner plays: applied at a completion fraction, for a duration, in scaled or unscaled time, and only
// when it has something to apply to. Its slots: TweenValue, get_ignoreTimeScale, get_duration, ValidTarget.
struct ITweenValue : Transil::Object {
    TRANSIL_CLASS(ITweenValue);
};

// The value types a runner is instantiated for: ITweenValue's members, called directly on the copy it keeps.
template <class T>
concept TweenValueType = requires(T value, float fraction)
{
    {
        value.ValidTarget()
        } -> std::same_as<bool>;
    {
        value.get_ignoreTimeScale()
        } -> std::same_as<bool>;
    {
        value.get_duration()
        } -> std::same_as<float>;
    value.TweenValue(fraction);
};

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

    Color get_startColor() { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    bool ValidTarget() { return m_Target != nullptr; }
    bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }
    float GetDuration() { return m_Duration; }
    void AddOnChangedCallback(Events::VexilAction<Color>* callback);
    // Start to target by the fraction (clamped), the kept channels of the mode from the start colour.
    void TweenValue(float floatPercentage);
};

// How the coroutine reaches the tween value it plays: its members over the value inside the box it keeps.
struct TweenValueCalls {
    bool (*validTarget)(void* value);
    bool (*ignoreTimeScale)(void* value);
    float (*duration)(void* value);
    void (*tweenValue)(void* value, float fraction);
};

template <TweenValueType T>
inline constexpr TweenValueCalls kTweenValueCalls{
    [](void* value) { return static_cast<T*>(value)->ValidTarget(); },
    [](void* value) { return static_cast<T*>(value)->get_ignoreTimeScale(); },
    [](void* value) { return static_cast<T*>(value)->get_duration(); },
    [](void* value, float fraction) { static_cast<T*>(value)->TweenValue(fraction); }};

// The coroutine of one tween over a boxed copy of its value: one application a frame until the duration has
// passed, then the end state. One function for every value type (a coroutine is never a template).
Transil::Enumerator RunTween(Transil::Object* boxedValue, const TweenValueCalls* calls);
// The runner's start before its coroutine: false after the warning when no host was given, else the running
// tween stopped on the host and cleared.
bool StopRunningTween(TransilBehaviour* host, Transil::IEnumerator*& running);
bool HostActiveInHierarchy(TransilBehaviour* host);

Transil::Class* TweenRunnerDefinition() noexcept;  // TweenRunner`1

// One tween at a time on a host behaviour's coroutines.
template <TweenValueType T>
struct TweenRunner : Transil::Object {
    TransilBehaviour* m_CoroutineContainer;
    Transil::IEnumerator* m_Tween;

    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = Transil::RegisterGenericClass(
            TweenRunnerDefinition(), {Transil::ClassOf<T>()}, &Transil::ParentClassOf<Transil::Object>,
            static_cast<int32_t>(sizeof(TweenRunner)), Transil::ClassDesc::Kind::Reference, Transil::kClassPublic,
            &Transil::DescribeThunk<TweenRunner>);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<TweenRunner>& b)
    {
        b.template Field<&TweenRunner::m_CoroutineContainer>("m_CoroutineContainer", Transil::kFieldFamily);
        b.template Field<&TweenRunner::m_Tween>("m_Tween", Transil::kFieldFamily);
        b.template Method<&TweenRunner::Init>("Init");
        b.template Method<&TweenRunner::StartTween>("StartTween");
        b.template Method<&TweenRunner::Start>("Start");
    }

    void Init(TransilBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }
    // Stops the tween before; on a host inside an inactive object the end state at once, else the coroutine,
    // whose first step runs now.
    void StartTween(T info)
    {
        if (!StopRunningTween(m_CoroutineContainer, m_Tween))
            return;
        if (!HostActiveInHierarchy(m_CoroutineContainer)) {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info);
        m_CoroutineContainer->StartCoroutine(m_Tween);
    }
    // The coroutine of a tween, over a copy of it: nothing runs until it is stepped.
    static Transil::Enumerator Start(T tweenInfo)
    {
        return RunTween(Transil::Box(Transil::ClassOf<T>(), &tweenInfo), &kTweenValueCalls<T>);
    }
};

}  // namespace VexilEngine::UI::CoroutineTween
