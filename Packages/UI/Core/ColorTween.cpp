/*
 * Plays colour fades over time. A ColorTween turns a completion fraction into a colour and passes
 * it to its listeners, and RunTween steps that fraction once a frame from the elapsed time.
 * TweenRunner boxes a copy of the tween and hands it to RunTween with a table of function
 * pointers, so one coroutine serves any value type. Before a new tween starts, StopRunningTween
 * ends the old one on the same host, which must have been set with Init.
 */
#include "Packages/UI/Core/ColorTween.h"

#include "Packages/UI/EventSystems/UIBehaviour.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

TRANSIL_DEFINE_ENUM(VexilEngine::UI::CoroutineTween::ColorTweenMode, "VexilEngine.UI.CoroutineTween", "ColorTweenMode",
                    "Packages")
{
    b.Value("All", 0);
    b.Value("RGB", 1);
    b.Value("Alpha", 2);
}

namespace VexilEngine::UI::CoroutineTween {

TRANSIL_DEFINE_INTERFACE(ITweenValue, "VexilEngine.UI.CoroutineTween", "ITweenValue", "Packages")
{
    b.Declaration("TweenValue", {Transil::TypeOf<float>()}, Transil::TypeOf<void>(), Transil::kMethodPublic);
    b.Declaration("get_ignoreTimeScale", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
    b.Declaration("get_duration", {}, Transil::TypeOf<float>(), Transil::kMethodPublic);
    b.Declaration("ValidTarget", {}, Transil::TypeOf<bool>(), Transil::kMethodPublic);
}

TRANSIL_DEFINE_STRUCT(ColorTween, "VexilEngine.UI.CoroutineTween", "ColorTween", "Packages")
{
    b.Interface<ITweenValue>();
    TRANSIL_METHOD(get_startColor);
    TRANSIL_METHOD(set_startColor);
    TRANSIL_METHOD(get_targetColor);
    TRANSIL_METHOD(set_targetColor);
    TRANSIL_METHOD(get_tweenMode);
    TRANSIL_METHOD(set_tweenMode);
    TRANSIL_METHOD(get_duration);
    TRANSIL_METHOD(set_duration);
    TRANSIL_METHOD(get_ignoreTimeScale);
    TRANSIL_METHOD(set_ignoreTimeScale);
    TRANSIL_METHOD(ValidTarget);
    TRANSIL_METHOD(GetIgnoreTimescale);
    TRANSIL_METHOD(GetDuration);
    TRANSIL_METHOD(AddOnChangedCallback);
    TRANSIL_METHOD(TweenValue);
}

void ColorTween::AddOnChangedCallback(Events::VexilAction<Color>* callback)
{
    // The event is created with the first listener, so a tween without listeners has no target and
    // ValidTarget reports false.
    if (m_Target == nullptr)
        m_Target = ColorTweenCallback::New();
    m_Target->AddListener(callback);
}

void ColorTween::TweenValue(float floatPercentage)
{
    if (!ValidTarget())
        return;
    Color c = Color::Lerp(m_StartColor, m_TargetColor, floatPercentage);
    // The interpolated channels that the mode excludes are put back to the start colour. In Alpha
    // mode, halfway from (1, 1, 1, 1) to (0, 0, 0, 0) gives (1, 1, 1, 0.5).
    if (m_TweenMode == ColorTweenMode::Alpha) {
        c.r = m_StartColor.r;
        c.g = m_StartColor.g;
        c.b = m_StartColor.b;
    } else if (m_TweenMode == ColorTweenMode::RGB) {
        c.a = m_StartColor.a;
    }
    m_Target->Invoke(c);
}

Transil::Class* TweenRunnerDefinition() noexcept
{
    static Transil::Class* s_Class = Transil::Class::Register(Transil::ClassDesc{
        "VexilEngine.UI.CoroutineTween", "TweenRunner`1", "Packages", &Transil::ParentClassOf<Transil::Object>,
        static_cast<int32_t>(sizeof(Transil::Object)), Transil::kClassPublic | Transil::kClassGenericDefinition,
        Transil::ClassDesc::Kind::Reference, nullptr});
    return s_Class;
}

// The instantiation the library uses, found by name from the start.
static const Transil::ClassRegistrar s_ColorTweenRunner{&TweenRunner<ColorTween>::StaticClass};

Transil::Enumerator RunTween(Transil::Object* boxedValue, const TweenValueCalls* calls)
{
    // Points into the box, so the calls below work on the one copy made at the start.
    void* tweenInfo = Transil::UnboxAddress(boxedValue);
    if (!calls->validTarget(tweenInfo))
        co_return;
    float elapsedTime = 0.0f;
    // With a duration of 0.5 and frames of 0.2 the fractions are 0.4, 0.8 and 1, the last clamped
    // from 1.2. A duration of 0 skips the loop, and with it the division.
    while (elapsedTime < calls->duration(tweenInfo)) {
        elapsedTime += calls->ignoreTimeScale(tweenInfo) ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
        float percentage = elapsedTime / calls->duration(tweenInfo);
        percentage = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        calls->tweenValue(tweenInfo, percentage);
        co_yield nullptr;
    }
    // Sets the exact end state, also when the loop never ran.
    calls->tweenValue(tweenInfo, 1.0f);
}

bool StopRunningTween(TransilBehaviour* host, Transil::IEnumerator*& running)
{
    if (!EventSystems::IsLive(host)) {
        Debug::LogWarning(Transil::String::New("Coroutine container not configured... did you forget to call Init?"));
        return false;
    }
    // `running` refers to the runner's own field, so clearing it keeps a stopped coroutine from
    // being stopped again.
    if (running != nullptr) {
        host->StopCoroutine(running);
        running = nullptr;
    }
    return true;
}

bool HostActiveInHierarchy(TransilBehaviour* host) { return host->get_gameObject()->get_activeInHierarchy(); }

}  // namespace VexilEngine::UI::CoroutineTween
