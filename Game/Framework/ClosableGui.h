#pragma once
// The base of every screen the input manager can close or that zooms the camera back when it closes.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct ClosableGui : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ClosableGui);
    void Start() {}
    void Update() {}
    // The screen closes itself; a derived screen records its own "Close".
    void Close() { Transil::CallVirtual<&ClosableGui::CloseSlot>(this); }
    void CloseSlot() {}
    // A tenth of a second's seek back to the boat's home zoom, staying put.
    void ZoomBack();
};

}  // namespace Game
