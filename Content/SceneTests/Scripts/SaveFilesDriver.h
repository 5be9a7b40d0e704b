#pragma once
// The save-file run's driver (Content/Tests/SaveFiles): the program runs the scene twice on one application
// folder. The first run finds no save file: the driver moves two objects that carry the auto-save component
// (and reshapes the crate's box collider) every frame and logs where they end when the application quits (the components save them then). The second
// run finds the file: the components have loaded it as they were enabled, and the driver logs where the objects
// stand at its start. The two runs must log the same lines.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

struct SaveFilesDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SaveFilesDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Crate);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Barrel);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_SaveFile);
    TRANSIL_DECLARE_FIELD(bool, m_Restoring, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames, .Flags(Transil::kFieldPrivate));

    void Awake();
    void Start();
    void Update();
    void OnApplicationQuit();

private:
    void LogPlaces(const char* when);
};

}  // namespace SceneTests
