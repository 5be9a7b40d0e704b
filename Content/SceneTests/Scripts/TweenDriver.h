#pragma once
// The tween scene's driver (Content/SceneTests/Tweens): starts the scene's tweens through the package's entry
// points and checks every frame, in LateUpdate, that each object stands where the float32 reference says.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace SceneTests {

// One move along x followed against its reference: the frame steps summed from its first applied step.
struct FollowedMove {
    float start;
    float goal;
    float time;
    float sum;
    int32_t steps;  // LateUpdates seen while it ran; 0: not started yet
    bool done;
};

struct TweenDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TweenDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Mover);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Grower);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Flasher);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Slow);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Real);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_Verdict);
    TRANSIL_DECLARE_FIELD(int32_t, m_Values, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_LastValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, m_Failed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames, .Flags(Transil::kFieldPrivate));
    FollowedMove m_Moves[2];  // C++ only: the mover and the slow one

    void Start();
    void LateUpdate();
    void OnValue(float value);

private:
    void Follow(FollowedMove& move, VexilEngine::GameObject* object, const char* name);
    void Fail(const std::string& text);
};

}  // namespace SceneTests
