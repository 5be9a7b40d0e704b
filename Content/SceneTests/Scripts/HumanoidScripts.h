#pragma once
// The humanoid scene's scripts (assembly "SceneTests"), logging on lines beginning "[humanoid] ": the roots, feet
// and hands of two characters (and a moved object's position) every few frames, and the IK callbacks one character receives.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct HumanoidLog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HumanoidLog);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ARoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ALeftFoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ARightFoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ALeftHand);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_ARightHand);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_BRoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_BLeftFoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_BRightFoot);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_BLeftHand);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_BRightHand);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Mover);  // null: not logged
    TRANSIL_DECLARE_FIELD(int32_t, m_LogEvery);

    void LateUpdate();
};

// Logs each OnAnimatorIK with its layer in the first frame and every 30th.
struct HumanoidIKLog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HumanoidIKLog);
    void OnAnimatorIK(int32_t layerIndex);
};

}  // namespace SceneTests
