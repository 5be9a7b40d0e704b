#pragma once
// The animator data scene's scripts (assembly "SceneTests"), logging on lines beginning "[animator data] ". Its
// first level only starts the error capture (every error line the engine logs from then on, from any thread,
// through the application's threaded log callback) and loads the second, whose assets the probe holds: it logs
// each captured error line, their count, and what each asset gives the scripts.
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

// In the first level: captures from Awake on, then loads the level named by m_NextLevel.
struct AnimatorDataLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AnimatorDataLoader);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_NextLevel);

    void Awake();
    void Start();
};

// In the second level: the four assets of the animator form, and an animator playing the damaged controller.
struct AnimatorDataProbe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AnimatorDataProbe);
    TRANSIL_DECLARE_FIELD(VexilEngine::RuntimeAnimatorController*, m_Controller);
    TRANSIL_DECLARE_FIELD(VexilEngine::RuntimeAnimatorController*, m_Damaged);
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, m_Avatar);
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationClip*, m_Walk);
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationClip*, m_Lean);
    TRANSIL_DECLARE_FIELD(VexilEngine::Animator*, m_Animator);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Hips);
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames);

    void Start();
    // In its third frame: where the animator of the damaged controller left the hips.
    void LateUpdate();
};

// On the bound hierarchy's root: a float field the controller's clips animate.
struct AnimatorDataRig : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AnimatorDataRig);
    TRANSIL_DECLARE_FIELD(float, m_Lift);
};

}  // namespace SceneTests
