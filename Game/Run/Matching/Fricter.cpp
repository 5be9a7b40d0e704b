/*
 * RequestFriction decides by priority whether a curve may run and starts DoFriction, a coroutine
 * that sets the global time scale once per frame and clears the running state at its end.
 */
#include "Game/Run/Matching/Fricter.h"

#include "Game/Framework/Shakes.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

namespace Game {

using VexilEngine::Object;

TRANSIL_DEFINE_CLASS(Fricter, "", "Fricter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(RequestFriction);
    TRANSIL_METHOD(DoFriction);
    TRANSIL_METHOD(OnDestroy);
}

Fricter* Fricter::instance = nullptr;

Fricter* Fricter::Get()
{
    // A destroyed instance also tests false here, so the search runs again; the result is null
    // when the scene has no Fricter.
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<Fricter>();
    return instance;
}

void Fricter::RequestFriction(VexilEngine::AnimationCurve* curve, JuicePriority priority, float seconds)
{
    if (inFriction) {
        // Equal priority is turned away too, so the running friction keeps going.
        if (static_cast<int32_t>(currentJuicePriority) >= static_cast<int32_t>(priority))
            return;
        if (currentFriction != nullptr)
            StopCoroutine(currentFriction);
    }
    inFriction = true;
    currentJuicePriority = priority;
    currentFriction = StartCoroutine(DoFriction(curve, seconds));
}

Transil::Enumerator Fricter::DoFriction(VexilEngine::AnimationCurve* curve, float seconds)
{
    // Starting one frame below zero makes the first sample land on the curve's start: at time
    // scale 1, -0.016 + 0.016 = 0.
    float elapsed = -VexilEngine::Time::get_deltaTime();
    for (;;) {
        // A curve without keys or a zero time scale ends the friction (the sum is then not finite).
        if (!(elapsed < seconds)) {
            VexilEngine::Time::set_timeScale(1.0f);
            inFriction = false;
            currentFriction = nullptr;
            co_return;
        }
        // Dividing by the time scale turns game time back into real time: 0.008 at scale 0.5
        // counts as 0.016.
        elapsed += VexilEngine::Time::get_deltaTime() / VexilEngine::Time::get_timeScale();
        if (!(elapsed < seconds))
            continue;
        float scale = curve != nullptr ? curve->Evaluate(elapsed / seconds) : 1.0f;
        // Written as a negated test so that NaN, as well as a negative value, becomes 0.
        if (!(scale >= 0.0f))
            scale = 0.0f;
        VexilEngine::Time::set_timeScale(scale);
        co_yield nullptr;
    }
}

void Fricter::OnDestroy()
{
    // A friction cut off by the scene's end would leave the game slowed for good.
    if (inFriction) {
        VexilEngine::Time::set_timeScale(1.0f);
        inFriction = false;
    }
    if (instance == this)
        instance = nullptr;
}

}  // namespace Game
