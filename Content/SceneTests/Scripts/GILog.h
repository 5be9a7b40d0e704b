#pragma once
// The realtime GI scenes' script (assembly "SceneTests"), logging on lines beginning "[gi] ": from the first
// Awake on it captures every line the engine logs from any thread (the application's threaded log callback) that
// speaks of the GI kit or its data ("GI" in it, or beginning "Failed"), and each LateUpdate logs those captured
// since, in order (the GI kit's worker message among them). The first level's one loads the level named by
// m_NextLevel, whose GI folder the build wrote.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct GILog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GILog);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_NextLevel);

    void Awake();
    void Start();
    void LateUpdate();
};

// Turns its object about the world x axis to m_StartDegrees + m_DegreesPerFrame x the frames updated so far, one
// step each Update (a directional light that faces further away from the floor every frame).
struct GISunTurner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GISunTurner);
    TRANSIL_DECLARE_FIELD(float, m_StartDegrees);
    TRANSIL_DECLARE_FIELD(float, m_DegreesPerFrame);
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames);

    void Update();
};

}  // namespace SceneTests
