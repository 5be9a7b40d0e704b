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

TRANSIL_DEFINE_STRUCT(ColorTween, "VexilEngine.UI.CoroutineTween", "ColorTween", "Packages")
{
    TRANSIL_METHOD(ValidTarget);
    TRANSIL_METHOD(GetIgnoreTimescale);
    TRANSIL_METHOD(GetDuration);
    TRANSIL_METHOD(AddOnChangedCallback);
    TRANSIL_METHOD(TweenValue);
}

void ColorTween::AddOnChangedCallback(Events::VexilAction<Color>* callback)
{
    if (m_Target == nullptr)
        m_Target = ColorTweenCallback::New();
    m_Target->AddListener(callback);
}

void ColorTween::TweenValue(float floatPercentage)
{
    if (!ValidTarget())
        return;
    Color c = Color::Lerp(m_StartColor, m_TargetColor, floatPercentage);
    if (m_TweenMode == ColorTweenMode::Alpha) {
        c.r = m_StartColor.r;
        c.g = m_StartColor.g;
        c.b = m_StartColor.b;
    } else if (m_TweenMode == ColorTweenMode::RGB) {
        c.a = m_StartColor.a;
    }
    m_Target->Invoke(c);
}

TRANSIL_DEFINE_CLASS(ColorTweenRunner, "VexilEngine.UI.CoroutineTween", "TweenRunner`1[ColorTween]", "Packages",
                     Transil::Object)
{
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(StartTween);
    TRANSIL_METHOD(Start);
}

Transil::Enumerator ColorTweenRunner::Start(ColorTween tweenInfo)
{
    if (!tweenInfo.ValidTarget())
        co_return;
    float elapsedTime = 0.0f;
    while (elapsedTime < tweenInfo.GetDuration()) {
        elapsedTime += tweenInfo.GetIgnoreTimescale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
        float percentage = elapsedTime / tweenInfo.GetDuration();
        percentage = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        tweenInfo.TweenValue(percentage);
        co_yield nullptr;
    }
    tweenInfo.TweenValue(1.0f);
}

void ColorTweenRunner::StartTween(ColorTween info)
{
    if (!EventSystems::IsLive(m_CoroutineContainer)) {
        Debug::LogWarning(Transil::String::New("Coroutine container not configured... did you forget to call Init?"));
        return;
    }
    if (m_Tween != nullptr) {
        m_CoroutineContainer->StopCoroutine(m_Tween);
        m_Tween = nullptr;
    }
    if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy()) {
        info.TweenValue(1.0f);
        return;
    }
    m_Tween = Start(info);
    m_CoroutineContainer->StartCoroutine(m_Tween);
}

}  // namespace VexilEngine::UI::CoroutineTween
