#pragma once
// The immediate-mode GUI scene's probe (Content/SceneTests/ImmediateGUI): an OnGUI that lays out two labels in
// an area and draws a style over a panel as a control of its own, logging one line for each event that reaches
// it other than Layout and Repaint ("GUILog: <frame> <type> at <x>,<y> ..."), and the laid-out rectangles on
// the first repaint, so that the scene's check can follow touches through the queue into the GUI pass.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"

namespace SceneTests {

struct GUILog : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GUILog);

    void OnGUI();

    bool m_Repainted = false;
};

// The immediate-mode GUI picture scene's drawing (Content/SceneTests/ImmediateGUIPicture): a box in its style
// with a centred caption, the finger overlay's layout calls (an area, a vertical group, labels and a space), a
// label in its own style, a box and a default-skin label cut by the groups they are drawn in, and a box in the
// default skin.
struct GUIPicture : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GUIPicture);
    TRANSIL_DECLARE_FIELD(VexilEngine::GUIStyle*, m_BoxStyle);
    TRANSIL_DECLARE_FIELD(VexilEngine::GUIStyle*, m_LabelStyle);

    void OnGUI();
};

}  // namespace SceneTests
