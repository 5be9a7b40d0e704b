#pragma once
// The immediate-mode GUI scene's probe (Content/SceneTests/ImmediateGUI): an OnGUI that lays out two labels in
// an area and draws a style over a panel as a control of its own, logging one line for each event that reaches
// it other than Layout and Repaint ("GUILog: <frame> <type> at <x>,<y> ..."), and the laid-out rectangles on
// the first repaint, so that the scene's check can follow touches through the queue into the GUI pass.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SceneTests {

struct GUILog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GUILog);

    void OnGUI();

    bool m_Repainted = false;
};

}  // namespace SceneTests
