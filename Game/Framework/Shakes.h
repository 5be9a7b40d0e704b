#pragma once
// Screen and object shakes. Shaker: the game's shake service, shaking the main camera under a priority rule or any
// object without one, through the tween package's position shake and punch. CameraPositionRectifier: on the
// camera's object, puts it back to its resting local position whenever no camera shake runs. ShakeController: a
// self-contained shake component with a mob-shake rule, a looping shake of the room parent and sticky friction,
// a time-scale dip that holds and recovers with an overshoot.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

enum class JuicePriority : int32_t {
    Important = 0,
    VeryImportant = 1,
    CriticallyImportant = 2,
    OutragouslyImportant = 3,
    MostImportant = 4,
};

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::JuicePriority);

namespace Game {

struct Shaker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Shaker);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, XY, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inShake, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(JuicePriority, CurrentJuicePriority, .Flags(Transil::kFieldPublic));
    static Shaker* instance;

    void Ctor() { XY = VexilEngine::Vector3{1, 1, 0}; }
    static Shaker* Get();
    // A request of lower priority than the running camera shake is dropped; an equal or higher one replaces it.
    void RequestCameraShake(VexilEngine::Vector3 ShakeVector, float ShakeTime, JuicePriority priority, bool PunchIt);
    // No priority rule and no state.
    void RequestObjectShake(VexilEngine::GameObject* toShake, VexilEngine::Vector3 ShakeVector, float ShakeTime,
                            JuicePriority priority, bool PunchIt);
    void ShakeComplete() { inShake = false; }
};

struct CameraPositionRectifier : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CameraPositionRectifier);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, startLocalPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Shaker*, theShaker, .Flags(Transil::kFieldPublic));

    void Awake();
    void Update();
};

struct ShakeController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ShakeController);
    TRANSIL_DECLARE_FIELD(VexilEngine::Camera*, mainCamera, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, RoomParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, originalCameraPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inFriction, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inShake, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isMobShake, .Flags(Transil::kFieldPublic));

    void Awake() { originalCameraPosition = VexilEngine::Vector3{0, 0, -500}; }
    // A running mob shake blocks every request; any other shake is replaced.
    void RequestShake(VexilEngine::Vector3 fakeDirectoion, float magnitude, float time, bool mobShake,
                      VexilEngine::GameObject* objectToShake);
    // A looping punch of the room parent until StopConstantShake.
    void RequestConstantShake(VexilEngine::Vector3 fakeDirectoion, float magnitude, float time);
    void StopConstantShake();
    void ShakeComplete(VexilEngine::GameObject*) { inShake = false; }
    // Restarts a running friction; the ten values go to DoStickyFriction as one array in this order.
    void RequestStickyFriction(float minTimeScale, float delay, float decreaseTime, float holdTime, float increaseTime,
                               float overshootTime, float overshootRightTime, float overshootAmount,
                               float overshootHoldTime, float timeDeltaDuring);
    Transil::Enumerator DoStickyFriction(Transil::Array<float>* values);
};

}  // namespace Game
