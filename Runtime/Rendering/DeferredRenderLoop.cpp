#include "Runtime/Rendering/DeferredRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <algorithm>
#include <string>

namespace {

constexpr UInt32 kClearColorMask = 1;
constexpr UInt32 kClearAllMask = 7;
const float kClearBlack[4] = {0, 0, 0, 0};

std::string GBufferName(int target) { return "_CameraGBufferTexture" + std::to_string(target); }

// The G-buffer: RT0 to RT3 (for an HDR camera RT3 is the camera target itself), in slots 10 to 13.
void RenderGBufferPass(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& records,
                       dynamic_array<RenderObjectRecord>& leftovers, RenderTexture& cameraTarget, bool hdr, bool linear,
                       RenderTexture* targets[4])
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetOddNegativeScale(false);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderTextureFormat wide =
        caps.renderTextureFormatSupport[kRTFormatARGB2101010] ? kRTFormatARGB2101010 : kRTFormatARGB32;
    for (int j = 0; j < 4; ++j) {
        if (j == 3 && hdr) {
            targets[j] = &cameraTarget;
            continue;
        }
        const RenderTextureFormat format = j < 2 ? kRTFormatARGB32 : wide;
        const int32_t readWrite = j < 2 ? RenderTexture::kReadWriteDefault : RenderTexture::kReadWriteLinear;
        targets[j] = GetPathTemporary("Deferred GBuffer", cameraTarget, 0, format, readWrite);
        loop.SetBuiltinTexture(kSlotGBuffer0 + j, targets[j]);
    }
    const bool keep = camera.GetClearFlags() == kClearNothing;
    const uint32_t flags = (keep ? RenderTexture::kDontCareColorLoad
                                 : RenderTexture::kDontCareColorLoad | RenderTexture::kDontCareDepthLoad) |
                           (hdr ? RenderTexture::kKeepViewport : 0u);
    if (hdr) {
        RenderTexture::SetActive(&cameraTarget, 0, -1, RenderTexture::kKeepViewport);
        camera.Clear(true);
    }
    RenderSurfaceBase* colors[4] = {};
    for (int j = 0; j < 4; ++j)
        colors[j] = targets[j] != nullptr ? targets[j]->GetColorSurface() : nullptr;
    RenderTexture::SetRenderTargets(hdr ? 3 : 4, colors, cameraTarget.GetDepthSurface(), targets[0], 0, -1, flags);
    device.Clear(keep ? kClearColorMask : kClearAllMask, kClearBlack, 1.0f, 0);
    if (hdr)
        RenderTexture::SetRenderTargets(4, colors, cameraTarget.GetDepthSurface(), targets[0], 0, -1, flags);
    device.SetSRGBWrite(linear);
    device.SetViewMatrix(loop.GetWorldToCamera());
    camera.ExecuteCommandBuffers(4);
    DrawPathGeometry(loop, records, 4, Tessary::kLightModeDeferred, &leftovers, true);
    camera.ExecuteCommandBuffers(5);
    device.SetSRGBWrite(false);
}

// The lighting stage: the G-buffer and depth published for the light passes; no light is drawn here.
void RenderDeferredLighting(CameraRenderLoop& loop, RenderTexture* const targets[4], RenderTexture* depthTexture)
{
    for (int j = 0; j < 4; ++j)
        SetGlobalRenderTexture(targets[j], GBufferName(j).c_str());
    if (targets[2] != nullptr)
        SetGlobalRenderTexture(targets[2], "_CameraNormalsTexture");
    if (GetGraphicsCaps().hasDepthTexture && depthTexture != nullptr)
        SetGlobalRenderTexture(depthTexture, "_CameraDepthTexture");
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetOddNegativeScale(false);
    Camera& camera = loop.GetCamera();
    camera.ExecuteCommandBuffers(6);
    camera.ExecuteCommandBuffers(7);
    GfxStencilStateDesc disabled;
    device.SetStencilState(device.CreateStencilState(disabled), 0);
    device.SetWireframe(wireframe);
}

// LDR: RT3 into the camera target through pass 1 of the lighting material.
void RenderDeferredFinalPass(CameraRenderLoop& loop, Vexil::Material& material, RenderTexture* lightTarget,
                             RenderTexture& cameraTarget, bool linear)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetOddNegativeScale(false);
    RenderTexture::SetActive(&cameraTarget);
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals != nullptr)
        globals->sheet.SetFloat(FastPropertyName::FromString("_StencilNonBackground"), 128.0f);
    device.SetSRGBWrite(linear && cameraTarget.GetSRGBReadWrite());
    camera.Clear(true);
    if (lightTarget != nullptr)
        SetGlobalRenderTexture(lightTarget, "_LightBuffer");
    else if (globals != nullptr)
        globals->sheet.SetTextureWithPlacement(FastPropertyName::FromString("_LightBuffer"), GetWhiteTexture(), 1, 1, 0,
                                               0);
    camera.ExecuteCommandBuffers(8);
    BlitWithMaterial(nullptr, &cameraTarget, material, 1, false, -1);
    camera.ExecuteCommandBuffers(9);
    device.SetSRGBWrite(false);
    device.SetWireframe(wireframe);
}

}  // namespace

void DoDeferredRenderLoop(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                          dynamic_array<RenderObjectRecord>& leftovers, bool linear, DeferredPathOutputs& outputs)
{
    outputs = DeferredPathOutputs();
    Camera& camera = loop.GetCamera();
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        SetupCustomRenderPathMaterial(settings->m_Deferred.shader, GetRenderPathMaterials().deferredLighting, 2);
    Vexil::Material* material = GetRenderPathMaterials().deferredLighting;
    if (material == nullptr) {
        // No opaque object draws without the lighting material, but the frame still shows the camera's clear
        // rather than whatever its target held.
        camera.Clear(false);
        return;
    }
    std::sort(opaque.begin(), opaque.end(), &CompareDeferredRecords);
    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    if (cameraTarget == nullptr || !cameraTarget->Create()) {
        // Everything goes forward, which leaves the clear to the path: the target bound is cleared here.
        camera.Clear(false);
        leftovers.insert(leftovers.end(), opaque.begin(), opaque.end());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const bool hdr = camera.IsHDRInUse();
    Tessary::SetPassStencilEnabled(false);
    RenderTexture* targets[4] = {};
    RenderGBufferPass(loop, opaque, leftovers, *cameraTarget, hdr, linear, targets);
    outputs.depth = targets[0];
    if (targets[0] != nullptr && WantsShadowReceiverDepth(loop))
        RenderShadowReceiverDepth(loop, *targets[0], leftovers, targets[0]->GetColorSurface(),
                                  cameraTarget->GetDepthSurface());
    // The resolve reads the camera target's depth (an HDR camera's colour is the target itself): bind it again.
    RenderTexture::SetActive(cameraTarget);
    ResolveDeferredDepthTexture(loop, *cameraTarget, outputs);
    RenderDeferredLighting(loop, targets, outputs.separateDepth ? outputs.depth : cameraTarget);
    Tessary::SetPassStencilEnabled(true);
    if (hdr) {
        camera.ExecuteCommandBuffers(8);
        camera.ExecuteCommandBuffers(9);
    } else {
        RenderDeferredFinalPass(loop, *material, targets[3], *cameraTarget, linear);
    }
    if ((camera.GetDepthTextureMode() & 2) != 0)
        outputs.depthNormals = RenderDepthNormalsTexture(loop);
    RenderTexture::SetActive(cameraTarget);
    ClearStencilAfterLighting(camera, *cameraTarget);
    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetOddNegativeScale(false);
}

void RenderDeferredPath(CameraRenderLoop& loop, int32_t renderingPath, dynamic_array<RenderObjectRecord>& opaque,
                        dynamic_array<RenderObjectRecord>& leftovers)
{
    Camera& camera = loop.GetCamera();
    camera.SetupRender(kSetupRenderTarget);
    const PlayerSettings* player = GetPlayerSettingsPtr();
    const bool linear = player != nullptr && player->GetColorSpace() == 1;
    DeferredPathOutputs outputs;
    if (renderingPath == 2)
        DoPrePassRenderLoop(loop, opaque, leftovers, linear, outputs);
    else
        DoDeferredRenderLoop(loop, opaque, leftovers, linear, outputs);
    // The rest of the camera's geometry samples the path's depth and draws on into the camera target.
    if (outputs.depth != nullptr && GetGraphicsCaps().hasDepthTexture)
        SetGlobalRenderTexture(outputs.depth, "_CameraDepthTexture");
}
