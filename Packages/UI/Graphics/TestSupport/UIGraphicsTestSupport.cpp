/*
 * Builds the engine state and the objects the UI graphics tests work on. SetUp and TearDown
 * bracket the base fixture with a reset of the library's static state, and AddManagers puts in a
 * script mapper holding one default shader. The Make helpers build canvases, rectangles, textures,
 * sprites and materials through the scripting classes, reaching the native object behind them
 * where a setting or result is native. Rebuilt, RendererVertices and Filled read vertices back at
 * different stages, and PositionsText turns them into a string that a test can compare.
 */
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Packages/UI/Graphics/Mask.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/TestSupport/CanvasTestModule.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"

#include "Platform/Transil/Array.h"

#include <cmath>
#include <cstdio>

namespace UIGraphicsTest {
using namespace VexilEngine;

// These registries and delegates outlive a single test, so a graphic or callback left in one would
// be visited by the next test. Dropping the canvas delegate also removes whatever had subscribed
// to willRenderCanvases.
void ForgetGraphicsStatics()
{
    VexilEngine::UI::CanvasUpdateRegistry::ResetForTests();
    VexilEngine::UI::GraphicRegistry::ResetForTests();
    VexilEngine::UI::Graphic::ResetForTests();
    VexilEngine::UI::GraphicRaycaster::ResetForTests();
    VexilEngine::UI::StencilMaterial::ResetForTests();
    VexilEngine::UI::LayoutRebuilder::ResetForTests();
    Canvas::willRenderCanvases.m_Delegate = nullptr;
}

void UIGraphicsTest::SetUp()
{
    // Cleared before the base fixture starts, so nothing it creates can meet an entry from an
    // earlier test.
    ForgetGraphicsStatics();
    UIEventsTest::SetUp();
}

namespace {
constexpr char kDefaultShader[] =
    "Shader \"UI/Default\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} _Color (\"Tint\", Color) = "
    "(1,1,1,1) _StencilComp (\"Comp\", Float) = 8 _Stencil (\"Id\", Float) = 0 _StencilOp (\"Op\", Float) = 0 "
    "_StencilWriteMask (\"Write\", Float) = 255 _StencilReadMask (\"Read\", Float) = 255 _ColorMask (\"Mask\", "
    "Float) = 15 } SubShader { Pass { } } }";

::Shader* MakeNativeShader(const std::string& source)
{
    auto* shader = static_cast<::Shader*>(
        CreateObjectFromClassID(::Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    // The object is made without a shader text; it is reset first and then given its source, so
    // the text is processed on an object in its default state.
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    return shader;
}
}  // namespace

// The base managers go in first. The mapper is filled under the name "UI/Default", so a lookup by
// that name finds this shader and no shader file is needed.
void UIGraphicsTest::AddManagers()
{
    UIEventsTest::AddManagers();
    auto* mapper = MakeEngineObject<ScriptMapper>();
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
    mapper->AddShader(MakeNativeShader(kDefaultShader), "UI/Default");
}

VexilEngine::Material* UIGraphicsTest::MakeMaterial(const std::string& shaderSource)
{
    auto* shader = static_cast<VexilEngine::Shader*>(GetOrCreateScriptingObject(MakeNativeShader(shaderSource)));
    auto* material = static_cast<VexilEngine::Material*>(Transil::NewObject(VexilEngine::Material::StaticClass()));
    // NewObject gives only the bare script object; the constructor call is what ties the material
    // to its shader.
    material->CtorShader(shader);
    return material;
}

void UIGraphicsTest::TearDown()
{
    // The mapper slot is emptied while the base fixture still stands, and the statics are cleared
    // last, so entries added during the base teardown go too.
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    UIEventsTest::TearDown();
    ForgetGraphicsStatics();
}

void UIGraphicsTest::AddModules(EngineTestScope::Modules& modules) const
{
    UIEventsTest::AddModules(modules);
    modules.push_back(Module::ShaderAssets);
    modules.push_back(Module::Canvas);
}

Canvas* UIGraphicsTest::MakeCanvas(const char* name, int32_t renderMode, VexilEngine::Camera* camera)
{
    GameObject* go = MakeObject(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    auto* native = reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr());
    native->SetRenderMode(renderMode);
    if (camera != nullptr)
        native->SetCamera(reinterpret_cast<::Camera*>(camera->GetCachedPtr()));
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    rect->set_sizeDelta(Vector2{1000.0f, 1000.0f});
    return canvas;
}

GameObject* UIGraphicsTest::MakeRect(const char* name, GameObject* parent, float x, float y, float w, float h)
{
    GameObject* go = MakeObject(name);
    go->AddComponent<RectTransform>();
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    if (parent != nullptr)
        rect->SetParent(parent->get_transform(), false);
    // Both anchors sit on the parent's lower left corner, so sizeDelta is the plain size and the
    // position does not depend on the parent's size.
    rect->set_anchorMin(Vector2{0.0f, 0.0f});
    rect->set_anchorMax(Vector2{0.0f, 0.0f});
    rect->set_pivot(Vector2{0.5f, 0.5f});
    rect->set_sizeDelta(Vector2{w, h});
    // The pivot is the centre, so half the size is added to the lower left corner: x = 10 with w =
    // 40 gives an anchored x of 30, and the left edge lands on 10.
    rect->set_anchoredPosition(Vector2{x + w * 0.5f, y + h * 0.5f});
    return go;
}

Texture2D* UIGraphicsTest::MakeTexture(int32_t w, int32_t h, Color color)
{
    // A split at w leaves no column on the right, since x < w holds for each x, so the texture is
    // one colour.
    return MakeSplitTexture(w, h, w, color, color);
}

Texture2D* UIGraphicsTest::MakeSplitTexture(int32_t w, int32_t h, int32_t splitX, Color left, Color right)
{
    auto* texture = static_cast<Texture2D*>(Transil::NewObject(Texture2D::StaticClass()));
    texture->Ctor(w, h, Texture2D::kFormatARGB32, false);
    auto* pixels = Transil::Array<Color>::New(w * h);
    // Rows follow one another from y = 0. With w = 4 and splitX = 1, index 5 is x = 1, y = 1 and
    // takes the right colour.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels->Data()[y * w + x] = x < splitX ? left : right;
    texture->SetPixels(pixels);
    texture->set_filterMode(0);
    texture->Apply(false, false);
    return texture;
}

Sprite* UIGraphicsTest::MakeSprite(Texture2D* texture, Rect rect, Vector4 border, float pixelsPerUnit)
{
    Vector2 pivot{0.5f, 0.5f};
    return Sprite::INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, 0, Sprite::kMeshTypeTight, &border);
}

void UIGraphicsTest::Prepare(Canvas* canvas)
{
    reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr())->PrepareForRendering();
}

std::vector<VexilEngine::UIVertex> UIGraphicsTest::RendererVertices(VexilEngine::UI::Graphic* graphic)
{
    auto* native = reinterpret_cast<::UI::CanvasRenderer*>(graphic->get_canvasRenderer()->GetCachedPtr());
    std::vector<VexilEngine::UIVertex> verts;
    // The native array is read below as script vertices by a cast, which needs equal strides; a
    // different size would shift each vertex after the first.
    static_assert(sizeof(VexilEngine::UIVertex) == sizeof(*native->GetVertices()),
                  "the renderer keeps the script vertices");
    const auto* data = reinterpret_cast<const VexilEngine::UIVertex*>(native->GetVertices());
    for (int32_t i = 0; i < native->GetVertexCount(); ++i)
        verts.push_back(data[i]);
    return verts;
}

std::vector<VexilEngine::UIVertex> UIGraphicsTest::Rebuilt(VexilEngine::UI::Graphic* graphic)
{
    graphic->UpdateGeometry();
    return RendererVertices(graphic);
}

std::vector<VexilEngine::UIVertex> UIGraphicsTest::Filled(VexilEngine::UI::Graphic* graphic)
{
    // Calls the fill step on a fresh list, so neither the vertex modifiers nor the renderer take
    // part, and the renderer's vertices stay as they were.
    auto* list = VexilEngine::UI::VertexList::New();
    graphic->OnFillVBO(list);
    std::vector<VexilEngine::UIVertex> verts;
    for (int32_t i = 0; i < list->Count(); ++i)
        verts.push_back(list->get_Item(i));
    return verts;
}

std::string PositionsText(const std::vector<VexilEngine::UIVertex>& verts)
{
    std::string text;
    char buffer[64];
    for (const VexilEngine::UIVertex& v : verts) {
        // Rounding to hundredths hides small float differences: 12.3456 prints as 12.35. A space
        // goes before each pair but the first, so an empty list gives an empty string.
        std::snprintf(buffer, sizeof(buffer), "%s(%g,%g)", text.empty() ? "" : " ",
                      std::round(v.position.x * 100) / 100, std::round(v.position.y * 100) / 100);
        text += buffer;
    }
    return text;
}

}  // namespace UIGraphicsTest
