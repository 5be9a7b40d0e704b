/*
 * Shakes the camera, the rooms or single objects through position tweens, and dips the time scale
 * in a coroutine. A camera request sets inShake on the Shaker and starts a tween that calls
 * ShakeComplete by name at its end. Until then CameraPositionRectifier leaves the camera alone;
 * afterwards it writes the resting position back each frame. ShakeController keeps flags of its
 * own, so neither it nor the Shaker sees the other's shakes. The tweens, and the friction's ramps
 * and holds, run on real time because the friction may bring the scale to 0.
 */
#include "Game/Framework/Shakes.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Mathf;
using VexilEngine::Time;
using VexilEngine::Vector3;

// The numbers repeat those of the enum in the header and must stay in step with them; their order
// is the ranking RequestCameraShake compares.
TRANSIL_DEFINE_ENUM(Game::JuicePriority, "", "JuicePriority", "Game")
{
    b.Value("Important", 0);
    b.Value("VeryImportant", 1);
    b.Value("CriticallyImportant", 2);
    b.Value("OutragouslyImportant", 3);
    b.Value("MostImportant", 4);
}

namespace Game {

TRANSIL_DEFINE_CLASS(Shaker, "", "Shaker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(RequestCameraShake);
    TRANSIL_METHOD(RequestObjectShake);
    // The camera tween names this method as a string in its oncomplete entry, so a rename has to
    // change both places.
    TRANSIL_METHOD(ShakeComplete);
}

TRANSIL_DEFINE_CLASS(CameraPositionRectifier, "", "CameraPositionRectifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(ShakeController, "", "ShakeController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(RequestShake);
    TRANSIL_METHOD(RequestConstantShake);
    TRANSIL_METHOD(StopConstantShake);
    TRANSIL_METHOD(ShakeComplete);
    TRANSIL_METHOD(RequestStickyFriction);
    // Started and stopped by its name as a string in RequestStickyFriction, so the two must keep
    // the same spelling.
    TRANSIL_METHOD(DoStickyFriction);
}

Shaker* Shaker::instance = nullptr;

Shaker* Shaker::Get()
{
    // The engine's liveness test also fails for a destroyed object whose pointer is not null, so a
    // Shaker lost with its scene is searched for again.
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<Shaker>();
    return instance;
}

namespace {

// Makes a new string on each call, so the tween tables and StopByName have to match these names by
// their text, not by pointer.
String* ShakesKey(const char* key) { return String::New(key); }

}  // namespace

void Shaker::RequestCameraShake(Vector3 ShakeVector, float ShakeTime, JuicePriority priority, bool PunchIt)
{
    // The priority counts only while a shake runs, because CurrentJuicePriority keeps its value
    // after the end. With CriticallyImportant (2) running, VeryImportant (1) is dropped while 2, 3
    // and 4 pass; once inShake is false, even 0 passes.
    if (inShake && int32_t(priority) < int32_t(CurrentJuicePriority))
        return;
    inShake = true;
    CurrentJuicePriority = priority;
    HashTween::Stop(get_gameObject());
    // There is no null check here: a main camera must exist when a shake is requested.
    GameObject* camera = VexilEngine::Camera::get_main()->get_gameObject();
    // The offsets are negated and z is ignored: a ShakeVector of (0.2, 0.1, 0) gives x -0.2 and y
    // -0.1. The tween sits on the camera, so oncompletetarget sends the completion back to this
    // object, where it clears inShake. Ignoring the time scale lets the shake end, and the flag
    // clear, even while the game is paused.
    Transil::Hashtable* args = HashTween::HashOf(
        ShakesKey("x"), BoxValue(-ShakeVector.x), ShakesKey("y"), BoxValue(-ShakeVector.y), ShakesKey("time"),
        BoxValue(ShakeTime), ShakesKey("oncomplete"), ShakesKey("ShakeComplete"), ShakesKey("oncompletetarget"),
        get_gameObject(), ShakesKey("oncompleteparams"), camera, ShakesKey("ignoretimescale"), BoxValue(true));
    if (PunchIt)
        HashTween::PunchPosition(camera, args);
    else
        HashTween::ShakePosition(camera, args);
}

void Shaker::RequestObjectShake(GameObject* toShake, Vector3 ShakeVector, float ShakeTime, JuicePriority, bool PunchIt)
{
    // Unlike the camera's shake, the vector keeps its sign. There is no oncomplete entry, so
    // inShake stays as it was and the camera's rule is not affected.
    Transil::Hashtable* args =
        HashTween::HashOf(ShakesKey("x"), BoxValue(ShakeVector.x), ShakesKey("y"), BoxValue(ShakeVector.y),
                          ShakesKey("time"), BoxValue(ShakeTime), ShakesKey("ignoretimescale"), BoxValue(true));
    if (PunchIt)
        HashTween::PunchPosition(toShake, args);
    else
        HashTween::ShakePosition(toShake, args);
}

void CameraPositionRectifier::Awake()
{
    // The resting position is whatever the camera has at this moment, so it must be in place
    // before this component wakes.
    startLocalPos = get_transform()->get_localPosition();
    theShaker = Shaker::Get();
}

void CameraPositionRectifier::Update()
{
    // Runs every frame outside a shake, so any other change to this local position is overwritten;
    // move a parent object instead. If no Shaker was found in Awake, the position is never
    // written.
    if (theShaker != nullptr && !theShaker->inShake)
        get_transform()->set_localPosition(startLocalPos);
}

void ShakeController::RequestShake(Vector3 fakeDirectoion, float magnitude, float time, bool mobShake,
                                   GameObject* objectToShake)
{
    // Both flags are needed: isMobShake stays true after a mob shake has ended, and inShake then
    // lets the next request through. A second mob shake is dropped as well while the first one
    // runs.
    if (inShake && isMobShake)
        return;
    inShake = true;
    isMobShake = mobShake;
    // A null or destroyed object falls back to the main camera.
    GameObject* target = VexilEngine::Object::op_Implicit(objectToShake)
                             ? objectToShake
                             : VexilEngine::Camera::get_main()->get_gameObject();
    // Magnitude scales the direction and the sign is turned: direction (1, 0, 0) with magnitude
    // 0.5 punches x by -0.5.
    HashTween::PunchPosition(
        target, HashTween::HashOf(ShakesKey("x"), BoxValue(-fakeDirectoion.x * magnitude), ShakesKey("y"),
                                  BoxValue(-fakeDirectoion.y * magnitude), ShakesKey("time"), BoxValue(time),
                                  ShakesKey("oncomplete"), ShakesKey("ShakeComplete"), ShakesKey("oncompletetarget"),
                                  get_gameObject(), ShakesKey("oncompleteparams"), target, ShakesKey("ignoretimescale"),
                                  BoxValue(true)));
}

void ShakeController::RequestConstantShake(Vector3 fakeDirectoion, float magnitude, float time)
{
    inShake = true;
    // The name entry is the handle StopConstantShake uses, so it must be the same text there.
    // RoomParent has to be set before the call.
    HashTween::PunchPosition(
        RoomParent,
        HashTween::HashOf(ShakesKey("x"), BoxValue(-fakeDirectoion.x * magnitude), ShakesKey("y"),
                          BoxValue(-fakeDirectoion.y * magnitude), ShakesKey("time"), BoxValue(time),
                          ShakesKey("oncomplete"), ShakesKey("ShakeComplete"), ShakesKey("oncompletetarget"),
                          get_gameObject(), ShakesKey("ignoretimescale"), BoxValue(true), ShakesKey("name"),
                          ShakesKey("ConstantShake"), ShakesKey("LoopType"), BoxValue(Packages::LoopType::loop)));
}

void ShakeController::StopConstantShake() { HashTween::StopByName(RoomParent, ShakesKey("ConstantShake")); }

void ShakeController::RequestStickyFriction(float minTimeScale, float delay, float decreaseTime, float holdTime,
                                            float increaseTime, float overshootTime, float overshootRightTime,
                                            float overshootAmount, float overshootHoldTime, float timeDeltaDuring)
{
    // Stopping by name works on a coroutine started by name, which is why the start below passes a
    // string too. Two running at once would both write the time scale each frame.
    if (inFriction)
        StopCoroutine(ShakesKey("DoStickyFriction"));
    // Set before the start, because the coroutine runs up to its first yield inside
    // StartCoroutine. With every duration 0 it finishes there and clears the flag, which a later
    // assignment would wrongly set again.
    inFriction = true;
    // DoStickyFriction reads these by index, so a change of order or count must be made in both
    // places.
    const float values[] = {minTimeScale,      delay,          decreaseTime,       holdTime,
                            increaseTime,      overshootTime,  overshootRightTime, overshootAmount,
                            overshootHoldTime, timeDeltaDuring};
    auto* array = Transil::Array<float>::New(10);
    for (int32_t i = 0; i < 10; ++i)
        array->Set(i, values[i]);
    StartCoroutine(ShakesKey("DoStickyFriction"), array);
}

namespace {

// The real time of the frame. Dividing the scaled frame time by the time scale, the plain reading, gives 0 for
// every frame once the scale is 0 (the scaled frame time is 0 then too), so a friction down to 0 would never
// leave its increase phase and the game would stay paused: the unscaled frame time is what that division means.
float ShakesRealStep() { return Time::get_unscaledDeltaTime(); }

}  // namespace

Transil::Enumerator ShakeController::DoStickyFriction(Transil::Array<float>* values)
{
    const float minTimeScale = values->Get(0), delay = values->Get(1), decreaseTime = values->Get(2),
                holdTime = values->Get(3), increaseTime = values->Get(4), overshootTime = values->Get(5),
                overshootRightTime = values->Get(6), overshootAmount = values->Get(7),
                overshootHoldTime = values->Get(8), timeDeltaDuring = values->Get(9);
    VexilEngine::Debug::Log(ShakesKey("doing sticky friction"));
    if (delay != 0.0f)
        co_yield Transil::New<VexilEngine::WaitForSeconds>(delay);
    // The friction's own physics step applies from here, after the delay, until the last lines put
    // 0.02 back.
    Time::set_fixedDeltaTime(timeDeltaDuring);
    Time::set_timeScale(1.0f);
    if (decreaseTime != 0.0f) {
        for (float c = 0.0f; c < decreaseTime;) {
            // With minTimeScale 0, decreaseTime 0.1 and frames of 0.05 seconds, the scale goes 1,
            // 0.5 and then leaves the loop.
            Time::set_timeScale(Mathf::Lerp(1.0f, minTimeScale, c / decreaseTime));
            c += ShakesRealStep();
            co_yield nullptr;
        }
    }
    // The loop ends before its lerp reaches the target, so the exact value is set here; this also
    // covers a decreaseTime of 0.
    Time::set_timeScale(minTimeScale);
    // The hold is timed by the real clock, which goes on at scale 0.
    const float holdStart = Time::get_realtimeSinceStartup();
    while (Time::get_realtimeSinceStartup() - holdStart < holdTime) {
        // Written again each frame, so a change of the scale made elsewhere does not outlast the
        // hold.
        Time::set_timeScale(minTimeScale);
        co_yield nullptr;
    }
    // A duration of 0 skips this loop and the ones like it, so the division never meets a zero.
    for (float c = 0.0f; c < increaseTime;) {
        Time::set_timeScale(Mathf::Lerp(minTimeScale, 1.0f, c / increaseTime));
        c += ShakesRealStep();
        co_yield nullptr;
    }
    Time::set_timeScale(1.0f);
    // Runs past normal speed: with overshootAmount 1.5 and overshootTime 0.1, a frame of 0.05
    // seconds gives 1, then 1.25, and the line after the loop sets 1.5.
    for (float c = 0.0f; c < overshootTime;) {
        Time::set_timeScale(Mathf::Lerp(1.0f, overshootAmount, c / overshootTime));
        c += ShakesRealStep();
        co_yield nullptr;
    }
    Time::set_timeScale(overshootAmount);
    for (float c = 0.0f; c < overshootHoldTime;) {
        c += ShakesRealStep();
        co_yield nullptr;
    }
    for (float c = 0.0f; c < overshootRightTime;) {
        Time::set_timeScale(Mathf::Lerp(overshootAmount, 1.0f, c / overshootRightTime));
        c += ShakesRealStep();
        co_yield nullptr;
    }
    Time::set_timeScale(1.0f);
    // The step becomes 0.02 whatever it was before the friction.
    Time::set_fixedDeltaTime(0.02f);
    // Cleared last, so a request during any phase still finds the flag set and stops this
    // coroutine first.
    inFriction = false;
}

}  // namespace Game
