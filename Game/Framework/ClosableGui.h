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
    // A tenth of a second's seek back to the boat's view: its home position and zoom (in a scene without a boat, the
    // home zoom where the camera stands).
    void ZoomBack();
};

}  // namespace Game
