#pragma once
// The canvas scene's script (assembly "SceneTests"): it hands a canvas renderer one rectangle of geometry the way
// the script-layer UI does, through CanvasRenderer.SetMaterial, SetColor and SetVertices.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace SceneTests {

// On Start, the CanvasRenderer of its game object gets the canvas's default material, m_Color and one quad from
// m_Min to m_Max (in the element's space; white vertices, uv 0 to 1).
struct CanvasQuad : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CanvasQuad);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Min);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Max);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, m_Color);

    void Start();
};

}  // namespace SceneTests
