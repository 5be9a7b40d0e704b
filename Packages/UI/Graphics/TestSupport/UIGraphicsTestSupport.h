#pragma once
// The UI graphics tests' engine: the UI events' fixture with the canvas library. Canvases are overlay canvases of
// the 1000 by 1000 screen unless made otherwise; elements are rectangles of the canvas in pixels from its lower
// left corner. The library's statics are cleared before and after each test.
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/Core/GraphicRaycaster.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"
#include "Packages/UI/Graphics/Image.h"

#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include <string>
#include <vector>

namespace UIGraphicsTest {

class UIGraphicsTest : public UITest::UIEventsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddModules(EngineTestScope::Modules& modules) const override;
    // The input and physics managers, and a script mapper listing "UI/Default", a shader of the canvas
    // material's stencil and colour mask properties, which the canvas's default material takes.
    void AddManagers() override;
    // A material of a shader of the source's properties (no passes drawn).
    VexilEngine::Material* MakeMaterial(const std::string& shaderSource);

    // A root canvas of that render mode (0 overlay, 1 camera space, 2 world space) filling the screen.
    VexilEngine::Canvas* MakeCanvas(const char* name, int32_t renderMode = 0, VexilEngine::Camera* camera = nullptr);
    // A rectangle object under the parent: lower left (x, y) of its parent's rectangle, size (w, h), pivot centred.
    VexilEngine::GameObject* MakeRect(const char* name, VexilEngine::GameObject* parent, float x, float y, float w,
                                      float h);
    template <class T>
    T* MakeGraphic(const char* name, VexilEngine::GameObject* parent, float x, float y, float w, float h)
    {
        VexilEngine::GameObject* go = MakeRect(name, parent, x, y, w, h);
        return go->AddComponent<T>();
    }
    // A readable texture, every pixel that colour, or columns of the two colours split at splitX.
    VexilEngine::Texture2D* MakeTexture(int32_t w, int32_t h, VexilEngine::Color color);
    VexilEngine::Texture2D* MakeSplitTexture(int32_t w, int32_t h, int32_t splitX, VexilEngine::Color left,
                                             VexilEngine::Color right);
    // A sprite of the texture's rectangle with borders (left, bottom, right, top) in pixels.
    VexilEngine::Sprite* MakeSprite(VexilEngine::Texture2D* texture, VexilEngine::Rect rect,
                                    VexilEngine::Vector4 border = {}, float pixelsPerUnit = 100.0f);
    // The canvas's elements and depths, as the canvas prepares to draw.
    void Prepare(VexilEngine::Canvas* canvas);
    // The vertices the graphic fills (OnFillVBO, then the vertex modifiers) as Rebuild hands them to its renderer.
    std::vector<VexilEngine::UIVertex> Rebuilt(VexilEngine::UI::Graphic* graphic);
    // Vertices its renderer holds.
    std::vector<VexilEngine::UIVertex> RendererVertices(VexilEngine::UI::Graphic* graphic);
    // Only what OnFillVBO appends.
    std::vector<VexilEngine::UIVertex> Filled(VexilEngine::UI::Graphic* graphic);
};

void ForgetGraphicsStatics();
std::string PositionsText(const std::vector<VexilEngine::UIVertex>& verts);

}  // namespace UIGraphicsTest
