#pragma once
// The animator scene's scripts (assembly "SceneTests"), logging on lines beginning "[animator] ": a driver that
// sets the controller's "Speed" and fires its "Wave" trigger in the frames it is told, logs the bones' local
// rotations in others and the clip events it receives; and a state machine behaviour that logs the states it
// enters and leaves.
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

struct AnimatorDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AnimatorDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::Animator*, m_Animator);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Bone1);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Bone2);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Bone3);
    TRANSIL_DECLARE_FIELD(int32_t, m_SpeedFrame);
    TRANSIL_DECLARE_FIELD(float, m_Speed);
    TRANSIL_DECLARE_FIELD(int32_t, m_TriggerFrame);
    TRANSIL_DECLARE_FIELD(int32_t, m_LogEvery);

    void Update();
    void LateUpdate();
    void OnStep(VexilEngine::AnimationEvent* event);
};

// Logs OnStateEnter and OnStateExit with the state's name (of those it knows), layer and normalised time.
struct AnimatorStateLog : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(AnimatorStateLog);
    void OnStateEnter(VexilEngine::Animator* animator, VexilEngine::AnimatorStateInfo stateInfo, int32_t layerIndex);
    void OnStateExit(VexilEngine::Animator* animator, VexilEngine::AnimatorStateInfo stateInfo, int32_t layerIndex);
};

}  // namespace SceneTests
