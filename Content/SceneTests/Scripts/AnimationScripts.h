#pragma once
// The legacy animation scene's script (assembly "SceneTests"): it cross-fades the scene's Animation to another
// state in one frame and logs, on lines beginning "[anim] ", the animated transforms, material colour and active
// flag in the frames it is told and every animation event it receives, so that the scene's record says what the
// clips did in which frame.
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

// In frame m_FadeFrame it cross-fades m_Animation to m_FadeTo over m_FadeLength seconds; in each frame that is a
// multiple of m_LogEvery it logs m_Root's and m_Arm's local positions and rotations, m_Renderer's material
// colour and whether m_Hand is active, to five decimals; its event methods log the events they receive.
struct AnimationRecorder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AnimationRecorder);
    TRANSIL_DECLARE_FIELD(VexilEngine::Animation*, m_Animation);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Root);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Arm);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Hand);
    TRANSIL_DECLARE_FIELD(VexilEngine::Renderer*, m_Renderer);
    TRANSIL_DECLARE_FIELD(int32_t, m_FadeFrame);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_FadeTo);
    TRANSIL_DECLARE_FIELD(float, m_FadeLength);
    TRANSIL_DECLARE_FIELD(int32_t, m_LogEvery);

    void Update();
    void LateUpdate();
    // The three forms an event method takes: no parameter, a string, the whole event.
    void OnMarker();
    void OnNamed(Transil::String* text);
    void OnRecord(VexilEngine::AnimationEvent* event);
};

}  // namespace SceneTests
