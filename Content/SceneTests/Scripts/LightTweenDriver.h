#pragma once
// The light tween scene's driver (Content/SceneTests/LitColorTween): starts a linear colour tween on its light's
// game object through the tween package, from the light's own colour to a blue over one second.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct LightTweenDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(LightTweenDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Light);

    void Start();
};

}  // namespace SceneTests
