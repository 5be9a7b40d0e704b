/*
 * Builds the four vertices of a rectangle and hands them, after a material and a colour, to the
 * CanvasRenderer on the same object, once, in Start.
 */
#include "Content/SceneTests/Scripts/CanvasScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

namespace SceneTests {

TRANSIL_DEFINE_CLASS(CanvasQuad, "SceneTests", "CanvasQuad", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
}

void CanvasQuad::Start()
{
    using namespace VexilEngine;
    auto* renderer = GetComponent<CanvasRenderer>();
    // Without a renderer the error is logged and no geometry is built.
    if (renderer == nullptr) {
        Debug::LogError(Transil::String::New("CanvasQuad: no CanvasRenderer"));
        return;
    }
    auto* vertices = Transil::New<Transil::List<UIVertex>>();
    // The corners run round the edge from m_Min, and uvs must keep the same order, as index i
    // pairs the two: with m_Min (0, 0) and m_Max (2, 1), corner 2 is (2, 1) with uv (1, 1).
    const Vector2 corners[4] = {{m_Min.x, m_Min.y}, {m_Min.x, m_Max.y}, {m_Max.x, m_Max.y}, {m_Max.x, m_Min.y}};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        UIVertex vertex{};
        vertex.position = Vector3{corners[i].x, corners[i].y, 0.0f};
        vertex.normal = Vector3{0.0f, 0.0f, -1.0f};
        vertex.color = Color32{255, 255, 255, 255};
        vertex.uv0 = uvs[i];
        vertices->Add(vertex);
    }
    renderer->SetMaterial(Canvas::GetDefaultCanvasMaterial(), nullptr);
    renderer->SetColor(m_Color);
    renderer->SetVertices(vertices);
}

}  // namespace SceneTests
