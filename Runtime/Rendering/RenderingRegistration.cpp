/*
 * Connects the rendering library to the layers that call it through tables of function pointers,
 * and registers its class lifecycles. The small functions here adapt those tables' signatures to
 * the camera manager, the graphics settings and the skinned renderers. The manager is looked up on
 * every call and never cached, since a hook may be called while no manager exists; each adapter
 * then does nothing, reports that it has no answer or falls back to a rectangle kept elsewhere.
 */
#include "Runtime/Rendering/RenderingRegistration.h"

#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/Rendering/SuperSizeCapture.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

namespace {

// The frame's skinning pass, after animation: every skinned renderer seen by the last culling.
void UpdateSkinnedMeshes()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings GPU skinning counts as switched on. The setting is passed on before
    // each update, so a change takes effect with the next skinning pass.
    SkinnedMeshRenderer::SetGPUSkinningSetting(settings == nullptr || settings->gpuSkinning);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
}

void PreloadAlwaysIncludedShaders()
{
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->PreloadShaders();
}

// Grab passes copy the screen of the camera being rendered.
bool HasCurrentCamera()
{
    CameraManager* manager = GetCameraManagerPtr();
    // False both without a manager and while the manager has no current camera.
    return manager != nullptr && manager->GetCurrentCamera() != nullptr;
}

void RenderOffscreenCameras()
{
    if (CameraManager* manager = GetCameraManagerPtr())
        manager->RenderOffscreenCameras();
}

void RenderCameras()
{
    if (CameraManager* manager = GetCameraManagerPtr())
        manager->RenderCameras();
}

// Before the manager exists this answers with the rectangle SetWindowRect left on the platform
// side, so a size set early is not lost to callers.
void GetWindowRect(float rect[4])
{
    CameraManager* manager = GetCameraManagerPtr();
    if (manager == nullptr) {
        PlatformCameraHooks::KeptWindowRect(rect);
        return;
    }
    const Rectf& r = manager->GetWindowRect();
    rect[0] = r.x;
    rect[1] = r.y;
    rect[2] = r.width;
    rect[3] = r.height;
}

// Kept on the platform side too: the surface may be sized before the camera class starts.
void SetWindowRect(const float rect[4])
{
    PlatformCameraHooks::KeepWindowRect(rect);
    if (CameraManager* manager = GetCameraManagerPtr())
        manager->SetWindowRect(Rectf(rect[0], rect[1], rect[2], rect[3]));
}

// Differs from GetWindowRect only when there is no manager: the answer is then the whole screen
// instead of the kept window rectangle.
void GetScreenRect(float rect[4])
{
    if (GetCameraManagerPtr() == nullptr) {
        PlayerRenderHooks::WholeScreenRect(rect);
        return;
    }
    GetWindowRect(rect);
}

// On false the caller's rect is left unwritten, so the result must be checked before the values
// are used.
bool CurrentCameraPixelRect(int32_t rect[4])
{
    CameraManager* manager = GetCameraManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    // While the camera draws into an intermediate, the whole of it.
    const RectInt r = camera->IsRendering() ? camera->GetCurrentTargetRect() : camera->GetPixelRectRounded();
    rect[0] = r.x;
    rect[1] = r.y;
    rect[2] = r.width;
    rect[3] = r.height;
    return true;
}

bool ScreenWindowRect(int32_t rect[4])
{
    CameraManager* manager = GetCameraManagerPtr();
    if (manager == nullptr)
        return false;
    // The window rectangle is held in floats and is rounded to whole pixels here. As above, false
    // leaves rect unwritten.
    const RectInt r = RoundRectToPixels(manager->GetWindowRect());
    rect[0] = r.x;
    rect[1] = r.y;
    rect[2] = r.width;
    rect[3] = r.height;
    return true;
}

// The class ID must match exactly, which is what makes the static_cast valid. Any other component,
// including one of a class derived from Camera, gives null.
Camera* AsCamera(Vexil::Component& component)
{
    return component.ClassIDQuery() == Camera::GetClassIDStatic() ? static_cast<Camera*>(&component) : nullptr;
}

// Null without a manager. Otherwise this is the manager's own list by address and not a copy, so
// callers should not keep the pointer beyond the manager's life.
ListNode<TransilBehaviour>* RenderObjectList()
{
    CameraManager* manager = GetCameraManagerPtr();
    return manager != nullptr ? &manager->GetRenderObjectList() : nullptr;
}

// Kept at namespace scope because SetCameraServices is given its address. The two filter entries
// ignore a component that is not a camera.
const CameraServices kCameraServices = {
    .addImageFilter =
        [](Vexil::Component& component, const ImageFilter& filter) {
            if (Camera* camera = AsCamera(component))
                camera->AddImageFilter(filter);
        },
    .removeImageFilter =
        [](Vexil::Component& component, const ImageFilter& filter) {
            if (Camera* camera = AsCamera(component))
                camera->RemoveImageFilter(filter);
        },
    .renderObjectList = &RenderObjectList,
};

}  // namespace

void RegisterRenderingClassLifecycles()
{
    RegisterCameraClassLifecycle();
    RegisterGraphicsSettingsClassLifecycle();
}

void InstallCameraHooks()
{
    // Entries that need the camera manager go through the adapters above, while the others point
    // straight at library functions. Designated initialisers must follow the order in which the
    // table declares its members, so a new entry has to be placed accordingly.
    SetPlayerRenderHooks({.updateRendererVisibility = &UpdateRendererVisibility,
                          .endOfFrameRenderers = &ClearFrameIntermediateRenderers,
                          .updateAllRenderers = &Renderer::UpdatePendingRenderers,
                          .renderOffscreenCameras = &RenderOffscreenCameras,
                          .renderCameras = &RenderCameras,
                          .updateSkinnedMeshes = &UpdateSkinnedMeshes,
                          .getCameraScreenRect = &GetScreenRect,
                          .beginSuperSizeCapture = &BeginSuperSizeCapture,
                          .prepareSuperSizeTile = &PrepareSuperSizeTile,
                          .endSuperSizeCapture = &EndSuperSizeCapture});
    SetPlatformCameraHooks({.getCameraWindowRect = &GetWindowRect,
                            .setCameraWindowRect = &SetWindowRect,
                            .detachCamerasFromSurfaces = &Camera::DetachFromSurfaces});

    SetRenderTextureCameraHooks(
        {.currentCameraPixelRect = &CurrentCameraPixelRect, .screenWindowRect = &ScreenWindowRect});
    // Unlike the tables above, which are temporaries, this one is passed by pointer and has to
    // stay in place after the call.
    SetCameraServices(&kCameraServices);
}

void InstallRenderingShaderHooks()
{
    // Two separate tables in one call, the shader assets' first and the shader runtime's second.
    // Only one entry of each is named here.
    InstallShaderAssetHooks({.preloadAlwaysIncludedShaders = &PreloadAlwaysIncludedShaders},
                            {.hasCurrentCamera = &HasCurrentCamera});
}

// RegisterRuntimeClassLifecycles calls this directly after RegisterRenderingClassLifecycles, so
// the camera's lifecycle is registered ahead of these.
void RegisterScreenEffectClassLifecycles()
{
    RegisterGUILayerClassLifecycles();
    RegisterGUITextureClassLifecycle();
    RegisterFlareLayerClassLifecycle();
    RegisterHaloManagerClassLifecycle();
}
