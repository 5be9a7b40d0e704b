#pragma once
// The additive-level scenes' script (assembly "SceneTests"): it loads a further level of the build on top of the
// running scene, as a game streams in a part of its world.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

// In Start: the level named m_Level, loaded additively and completed in the next frame.
struct AdditiveLevelLoader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AdditiveLevelLoader);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Level);

    void Start();
};

}  // namespace SceneTests
