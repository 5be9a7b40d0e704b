#include "Runtime/Rendering/Internal/DeferredPathSteps.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/PrePassRenderLoop.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"

#include <algorithm>

namespace {

bool KeepsDepth(const Camera& camera) { return camera.GetClearFlags() == kClearNothing; }

}  // namespace

RenderTexture* BeginDeferredPathRun(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                                    dynamic_array<RenderObjectRecord>& leftovers,
                                    bool (*order)(const RenderObjectRecord&, const RenderObjectRecord&))
{
    std::sort(opaque.begin(), opaque.end(), order);
    Camera& camera = loop.GetCamera();
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    if (cameraTarget == nullptr || !cameraTarget->Create()) {
        // Everything goes forward, which leaves the clear to the path: the target bound is cleared here.
        camera.Clear(false);
        leftovers.insert(leftovers.end(), opaque.begin(), opaque.end());
        return nullptr;
    }
    Tessary::SetPassStencilEnabled(false);
    return cameraTarget;
}

uint32_t BasePassLoadFlags(const Camera& camera)
{
    return KeepsDepth(camera) ? RenderTexture::kDontCareColorLoad
                              : RenderTexture::kDontCareColorLoad | RenderTexture::kDontCareDepthLoad;
}

void ClearBasePassTargets(const Camera& camera)
{
    GetGfxDevice().Clear(KeepsDepth(camera) ? kClearColorMask : kClearAllMask, kClearBlack, 1.0f, 0);
}

void DrawBasePassGeometry(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records,
                          dynamic_array<RenderObjectRecord>& leftovers, int32_t pathSlot, int32_t lightMode)
{
    Camera& camera = loop.GetCamera();
    GetGfxDevice().SetViewMatrix(loop.GetWorldToCamera());
    camera.ExecuteCommandBuffers(kCameraEventBeforeGBuffer);
    DrawPathGeometry(loop, records, pathSlot, lightMode, &leftovers, true);
    camera.ExecuteCommandBuffers(kCameraEventAfterGBuffer);
}

void RenderPathDepthTextures(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& leftovers,
                             RenderTexture& cameraTarget, DeferredPathOutputs& outputs, bool ownDepthSurface)
{
    if (outputs.depth != nullptr && WantsShadowReceiverDepth(loop))
        RenderShadowReceiverDepth(loop, *outputs.depth, leftovers, outputs.depth->GetColorSurface(),
                                  ownDepthSurface ? outputs.depth->GetDepthSurface() : cameraTarget.GetDepthSurface());
    if (ownDepthSurface)
        return;
    // The resolve reads the camera target's depth: bind it again.
    RenderTexture::SetActive(&cameraTarget);
    ResolveDeferredDepthTexture(loop, cameraTarget, outputs);
}

void PublishPathDepthTexture(RenderTexture* depth)
{
    if (GetGraphicsCaps().hasDepthTexture && depth != nullptr)
        SetGlobalRenderTexture(depth, "_CameraDepthTexture");
}

WireframeOffScope::WireframeOffScope(GfxDevice& device) : m_Device(device), m_Wireframe(device.GetWireframe())
{
    m_Device.SetWireframe(false);
}

WireframeOffScope::~WireframeOffScope() { m_Device.SetWireframe(m_Wireframe); }

void BeginCombinePass(CameraRenderLoop& loop, RenderTexture& cameraTarget, bool srgbWrite, Texture* lightBuffer)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetOddNegativeScale(false);
    RenderTexture::SetActive(&cameraTarget);
    device.SetSRGBWrite(srgbWrite);
    camera.Clear(true);
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetTextureWithPlacement(FastPropertyName::FromString("_LightBuffer"), lightBuffer, 1, 1, 0, 0);
    camera.ExecuteCommandBuffers(kCameraEventBeforeFinalPass);
}

void EndCombinePass(CameraRenderLoop& loop)
{
    loop.GetCamera().ExecuteCommandBuffers(kCameraEventAfterFinalPass);
    GetGfxDevice().SetSRGBWrite(false);
}

bool RenderPathDepthNormals(CameraRenderLoop& loop, DeferredPathOutputs& outputs)
{
    if ((loop.GetCamera().GetDepthTextureMode() & 2) == 0)
        return false;
    outputs.depthNormals = RenderDepthNormalsTexture(loop);
    return true;
}

void EndDeferredPathRun(CameraRenderLoop& loop)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetOddNegativeScale(false);
}
