/*
 * Prepares canvases and turns their batches into draws by two routes. Overlay roots are drawn at
 * once, sub-mesh by sub-mesh, while world-space and camera-mode roots become mesh renderers in an
 * intermediate list. Both walks treat a stand-alone sub-mesh as the place of a nested canvas and
 * descend there, so nested content keeps its position in the drawing order. The frame hooks at the
 * end fetch the roots from the manager and start these walks, and a pair of install and remove
 * functions ties the hooks to the frame callback table.
 */
#include "Runtime/Canvas/CanvasRendering.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <cmath>

namespace UI {

namespace {

constexpr UInt32 kDefaultUIMaterialHideFlags = 61;
// Instance IDs are kept instead of pointers, so a material that has since been destroyed is found
// missing at the next request and made again.
int32_t s_DefaultUIMaterial = 0;
int32_t s_DefaultUITextMaterial = 0;

Vexil::Material* DefaultMaterialFor(int32_t& id, const char* shaderName, const char* materialName)
{
    if (Vexil::Material* existing = PPtr<Vexil::Material>::FromInstanceID(id))
        return existing;
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName(shaderName) : nullptr;
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, kDefaultUIMaterialHideFlags);
    // The ID is stored after creation has succeeded; a failed attempt leaves it as it was and the
    // next request tries again.
    if (material == nullptr)
        return nullptr;
    material->SetName(materialName);
    id = material->GetInstanceID();
    return material;
}

// The value is global and stays until it is set again, so the passes that depend on it set it
// before they touch a canvas.
void SetGUIZTestMode(float mode)
{
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetFloat(FastPropertyName::FromString("vexil_GUIZTestMode"), mode);
}

// The root's matrix serves nested canvases too, so the vertices of a nested batch must already be
// in the root's space. A root without a game object or transform gives the identity.
Matrix4x4f RootLocalToWorld(Canvas& canvas)
{
    Canvas& root = canvas.GetRootCanvas();
    Transform* t = root.IsAttached() ? root.GetGameObject().GetTransformPtr() : nullptr;
    if (t != nullptr)
        return t->GetLocalToWorldMatrix();
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// When the shader has no parsed form or no valid chosen sub-shader, there is nothing to judge by
// and the pass is drawn. Otherwise the pass must exist in that sub-shader and have the light mode
// kLightModeAlways.
bool PassDrawsOnCanvas(Vexil::Material& material, int pass)
{
    Shader* shader = material.GetShader();
    Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return true;
    const int sub = shader->ChosenSubShaderIndex();
    if (sub < 0 || size_t(sub) >= parsed->subShaders.size())
        return true;
    const Tessary::SubShader& subShader = *parsed->subShaders[size_t(sub)];
    if (pass < 0 || size_t(pass) >= subShader.passes.size())
        return false;
    return subShader.passes[size_t(pass)]->lightMode == Tessary::kLightModeAlways;
}

// The caller must keep subMesh below the number of materials, as the vectors are indexed
// unchecked. A missing mesh, material or device draws nothing.
void DrawCanvasSubMesh(const CanvasBatch& batch, int subMesh)
{
    Mesh* mesh = batch.GetMesh();
    Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(batch.materials[size_t(subMesh)]);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (mesh == nullptr || material == nullptr || globals == nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    for (int pass = 0; pass < material->GetPassCount(); ++pass) {
        if (!PassDrawsOnCanvas(*material, pass))
            continue;
        const ShaderChannelAssignment* channels = material->SetPass(pass, *globals);
        if (channels == nullptr)
            continue;
        if (const MaterialPropertyBlock* block = batch.propertyBlocks[size_t(subMesh)])
            device.SetMaterialProperties(*block);
        DrawMeshRaw(*channels, *mesh, subMesh);
    }
}

// Preparation comes first because the child list and the batches are read from its result. With
// stand-alone flags {0, 1, 0} the walk draws sub-mesh 0, then the whole tree of the first nested
// canvas, then sub-mesh 2.
void RenderOverlayTree(Canvas& canvas, bool outermost)
{
    const bool hasSubMeshes = canvas.PrepareForRendering();
    const std::vector<Canvas*>& children = canvas.GetChildren();
    if (!hasSubMeshes && children.empty())
        return;
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // The sRGB write state is switched by the outermost call alone; a nested call that turned it
    // off on return would change it for the rest of its parent's sub-meshes.
    if (outermost)
        device.SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);
    // The children list may change under a draw: a copy is walked.
    const std::vector<Canvas*> nested(children);
    size_t nextChild = 0;
    // Without sub-meshes there are no placeholders to wait for, so the children are drawn in list
    // order.
    if (!hasSubMeshes) {
        for (Canvas* child : nested)
            RenderOverlayTree(*child, false);
    } else {
        const ScreenManager* screen = GetScreenManagerPtr();
        const float width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
        const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
        for (const auto& [index, batch] : canvas.GetBatches()) {
            const int count = batch.GetSubMeshCount();
            for (int i = 0; i < count && size_t(i) < batch.materials.size(); ++i) {
                if (batch.standAlone[size_t(i)] != 0) {
                    if (nextChild < nested.size())
                        RenderOverlayTree(*nested[nextChild++], false);
                    continue;
                }
                // The root's transform is folded into the projection, and view and world stay
                // identity. On an 800 by 600 screen, a vertex that the root places at (400, 300)
                // lands in the middle. The matrices are set for each sub-mesh, since a nested
                // canvas drawn in between sets its own.
                Matrix4x4f projection;
                projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
                projection *= RootLocalToWorld(canvas);
                Matrix4x4f identity;
                identity.SetIdentity();
                device.SetProjectionMatrix(projection);
                device.SetViewMatrix(identity);
                device.SetWorldMatrix(identity);
                DrawCanvasSubMesh(batch, i);
            }
        }
    }
    if (outermost)
        device.SetSRGBWrite(false);
}

// The counter is passed by reference through the recursion, so the sub-meshes of a nested canvas
// get numbers between those of its parent. A camera that is not in the manager gets nothing.
void SubmitTree(Canvas& canvas, Camera* camera, int16_t& counter)
{
    if (camera != nullptr && !camera->IsAddedToManager())
        return;
    const bool hasSubMeshes = canvas.PrepareForRendering();
    const std::vector<Canvas*> nested(canvas.GetChildren());
    if (!hasSubMeshes && nested.empty())
        return;
    if (!hasSubMeshes) {
        for (Canvas* child : nested)
            SubmitTree(*child, camera, counter);
        return;
    }
    const int layer = canvas.IsAttached() ? int(canvas.GetGameObject().GetLayer()) : 0;
    const Matrix4x4f matrix = RootLocalToWorld(canvas);
    // Each renderer carries the bounds of the whole root, not those of its own sub-mesh.
    const AABB bounds = canvas.GetRootCanvas().GetBounds();
    Canvas& sorting = canvas.GetSortingCanvas();
    // Both halves are shifted so that signed values compare correctly as unsigned ones: layer -1
    // becomes 0x7FFF, below layer 0 at 0x8000, and order -3 becomes 32765, below order 0 at 32768.
    // The layer sits in the high half and so outweighs the order.
    const uint32_t sortKey = ((uint32_t(uint16_t(sorting.GetSortingLayerIndex())) ^ 0x8000u) << 16) |
                             uint32_t(uint16_t(int32_t(sorting.GetSortingOrder()) + 32768));
    IntermediateRendererList* list = camera != nullptr ? &camera->GetIntermediateRenderers() : nullptr;
    size_t nextChild = 0;
    for (const auto& [index, batch] : canvas.GetBatches()) {
        const int count = batch.GetSubMeshCount();
        for (int i = 0; i < count && size_t(i) < batch.materials.size(); ++i) {
            if (batch.standAlone[size_t(i)] != 0) {
                if (nextChild < nested.size())
                    SubmitTree(*nested[nextChild++], camera, counter);
                continue;
            }
            // Counted before use, so the first renderer gets 1. Placeholders take no number of
            // their own.
            ++counter;
            MeshIntermediateRendererWithDistanceSortingOrder* renderer =
                CreateMeshIntermediateRendererWithDistanceSortingOrder(
                    matrix, batch.GetMesh(), uint16_t(counter), bounds,
                    PPtr<::Material>::FromInstanceID(batch.materials[size_t(i)]), layer, kShadowCastingOff, false, i,
                    list);
            if (renderer == nullptr)
                continue;
            if (const MaterialPropertyBlock* block = batch.propertyBlocks[size_t(i)]) {
                // The renderer receives its own copy of the block, and the hash is computed after
                // the copy so that it matches the new contents.
                MaterialPropertyBlock& own = renderer->GetOrCreatePropertyBlock();
                own = *block;
                own.ComputeHash();
            }
            renderer->SetSortKey(sortKey);
        }
    }
}

// With no onlyCamera, roots go either to the scene or, with toTheirCamera, to their own world
// camera. With onlyCamera, toTheirCamera limits the walk to roots whose world camera it is;
// otherwise all roots of the mode go to it. One counter runs through all roots of a call, so later
// roots continue the numbering.
void SubmitRootsOfMode(int mode, Camera* onlyCamera, bool toTheirCamera)
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    int16_t counter = 0;
    // Submitting prepares canvases, which may alter the manager's list; the loop walks a copy,
    // here as in the other hooks.
    const std::vector<Canvas*> roots(manager->GetRoots());
    for (Canvas* root : roots) {
        if (root->GetRenderMode() != mode)
            continue;
        Camera* camera = toTheirCamera ? root->GetWorldCamera() : nullptr;
        if (onlyCamera != nullptr && toTheirCamera && camera != onlyCamera)
            continue;
        SubmitTree(*root, onlyCamera != nullptr ? onlyCamera : camera, counter);
    }
}

}  // namespace

Vexil::Material* GetDefaultUIMaterial()
{
    return DefaultMaterialFor(s_DefaultUIMaterial, "UI/Default", "Default UI Material");
}

Vexil::Material* GetDefaultUITextMaterial()
{
    return DefaultMaterialFor(s_DefaultUITextMaterial, "UI/Default Font", "Default Text Material");
}

void RenderOverlay(Canvas& canvas) { RenderOverlayTree(canvas, true); }

void SubmitToCameras(Canvas& canvas, Camera* camera, int16_t& counter) { SubmitTree(canvas, camera, counter); }

void CanvasWorldSpacePass()
{
    SetGUIZTestMode(4.0f);
    SubmitRootsOfMode(kRenderWorldSpace, nullptr, false);
}

void CanvasSecondPass()
{
    SetGUIZTestMode(4.0f);
    SubmitRootsOfMode(kRenderCamera, nullptr, true);
}

void CanvasRenderOverlay()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (CameraManager* cameras = GetCameraManagerPtr()) {
        // The window rectangle is rounded to pixels first, then flipped to suit the device's
        // render target origin.
        const RectInt rect = FlipRectForRenderTargetOrigin(device, RoundRectToPixels(cameras->GetWindowRect()));
        device.SetViewport(rect.x, rect.y, rect.width, rect.height);
    }
    SetGUIZTestMode(8.0f);
    const std::vector<Canvas*> roots(manager->GetRoots());
    for (Canvas* root : roots)
        if (root->GetRenderMode() == kRenderOverlay)
            RenderOverlay(*root);
}

void CanvasUpdate()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    const std::vector<Canvas*> roots(manager->GetRoots());
    for (Canvas* root : roots)
        root->DriveRootRectTransform(false);
}

void CanvasCameraSpacePass()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    const std::vector<Canvas*> roots(manager->GetRoots());
    for (Canvas* root : roots) {
        if (root->GetRenderMode() != kRenderCamera)
            continue;
        // A result of 0 means that there is no change to report, so the transform message is sent
        // for non-zero bits alone.
        const int bits = root->PlaceInFrontOfCamera();
        if (bits != 0 && root->IsAttached())
            if (Transform* t = root->GetGameObject().GetTransformPtr())
                t->SendTransformChanged(bits);
    }
}

void CanvasSendWillRender()
{
    ScriptingMethodPtr method =
        FindScriptingMethod("VexilEngine.dll", "VexilEngine", "Canvas", "SendWillRenderCanvases");
    if (!method)
        return;
    ScriptingInvocation invocation(method);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// World-space roots all go into this camera's own list, while camera-mode roots are submitted just
// when this is their camera.
void CanvasBeforeStandaloneRender(Camera& camera)
{
    SetGUIZTestMode(4.0f);
    SubmitRootsOfMode(kRenderWorldSpace, &camera, false);
    SubmitRootsOfMode(kRenderCamera, &camera, true);
}

void InstallCanvasFrameHooks()
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    table.slots[kFrameCallbackCanvasWorldSpace] = &CanvasWorldSpacePass;
    table.slots[kFrameCallbackCanvasScreenSpaceCamera] = &CanvasSecondPass;
    table.slots[kFrameCallbackCanvasOverlay] = &CanvasRenderOverlay;
    table.slots[kFrameCallbackCanvasUpdate] = &CanvasUpdate;
    table.slots[kFrameCallbackCanvasCameraSecondPass] = &CanvasCameraSpacePass;
    table.slots[kFrameCallbackCanvasWillRender] = &CanvasSendWillRender;
    GetGlobalCallbacks().beforeStandaloneRender.Register(&CanvasBeforeStandaloneRender);
}

// The slots listed must match those filled in InstallCanvasFrameHooks, or a stale hook would stay
// callable. Setting the IDs to 0 makes the next request for a default material start afresh.
void RemoveCanvasFrameHooks()
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    for (PlayerFrameCallbackSlot slot :
         {kFrameCallbackCanvasWorldSpace, kFrameCallbackCanvasScreenSpaceCamera, kFrameCallbackCanvasOverlay,
          kFrameCallbackCanvasUpdate, kFrameCallbackCanvasCameraSecondPass, kFrameCallbackCanvasWillRender})
        table.slots[slot] = nullptr;
    GetGlobalCallbacks().beforeStandaloneRender.Unregister(&CanvasBeforeStandaloneRender);
    s_DefaultUIMaterial = 0;
    s_DefaultUITextMaterial = 0;
}

}  // namespace UI
