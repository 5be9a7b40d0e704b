/*
 * Draws a camera's opaque objects into a four-target G-buffer, lights them in the fourth target,
 * and finishes in the camera target. RenderDeferredPath picks the path by number and publishes the
 * depth it reports, while DoDeferredRenderLoop runs the deferred stages in an order where each
 * reads what the last one wrote. The targets array links those stages, and a
 * DeferredLightPassContext carries the material and targets to BeginDeferredLightPass, which
 * readies the device for a light's draw. HDR cameras use their own target as the fourth one and so
 * need no final combine.
 */
#include "Runtime/Rendering/DeferredRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Rendering/Blit.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Rendering/DeferredLightingHooks.h"
#include "Runtime/Rendering/Internal/DeferredPathSteps.h"
#include "Runtime/Rendering/Internal/PathLights.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/CameraCulling.h"

#include <algorithm>
#include <string>

namespace {

// Built on every use, as the light passes' shaders name them.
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
    // RT2 and RT3 get ten bits per colour channel where the device supports that format, and eight
    // bits elsewhere.
    const RenderTextureFormat wide =
        caps.renderTextureFormatSupport[kRTFormatARGB2101010] ? kRTFormatARGB2101010 : kRTFormatARGB32;
    for (int j = 0; j < 4; ++j) {
        // An HDR camera takes no temporary for RT3, and the continue also skips the slot binding,
        // so only slots 10 to 12 are set here for it.
        if (j == 3 && hdr) {
            targets[j] = &cameraTarget;
            continue;
        }
        const RenderTextureFormat format = j < 2 ? kRTFormatARGB32 : wide;
        // RT2 and RT3 are linear, so their values are stored without sRGB conversion even while
        // sRGB writing is on for the geometry below.
        const int32_t readWrite = j < 2 ? RenderTexture::kReadWriteDefault : RenderTexture::kReadWriteLinear;
        targets[j] = GetPathTemporary("Deferred GBuffer", cameraTarget, 0, format, readWrite);
        loop.SetBuiltinTexture(kSlotGBuffer0 + j, targets[j]);
    }
    const uint32_t flags = BasePassLoadFlags(camera) | (hdr ? RenderTexture::kKeepViewport : 0u);
    // In HDR the camera's own clear has to fill RT3 first, because light is accumulated directly
    // over that background.
    if (hdr) {
        RenderTexture::SetActive(&cameraTarget, 0, -1, RenderTexture::kKeepViewport);
        camera.Clear(true);
    }
    RenderSurfaceBase* colors[4] = {};
    // A temporary that could not be had leaves a null surface in its place instead of being
    // dereferenced.
    for (int j = 0; j < 4; ++j)
        colors[j] = targets[j] != nullptr ? targets[j]->GetColorSurface() : nullptr;
    // HDR binds only three colours for the clear, which keeps RT3 out of its reach and preserves
    // the camera's clear colour. The second bind below adds RT3 back before any geometry is drawn.
    RenderTexture::SetRenderTargets(hdr ? 3 : 4, colors, cameraTarget.GetDepthSurface(), targets[0], 0, -1, flags);
    ClearBasePassTargets(camera);
    if (hdr)
        RenderTexture::SetRenderTargets(4, colors, cameraTarget.GetDepthSurface(), targets[0], 0, -1, flags);
    device.SetSRGBWrite(linear);
    DrawBasePassGeometry(loop, records, leftovers, 4, Tessary::kLightModeDeferred);
    // Switched off again so that the sRGB conversion does not carry over into later passes.
    device.SetSRGBWrite(false);
}

// The lighting stage: the G-buffer and depth published for the light passes, then every visible light into RT3
// between camera events 6 and 7.
void RenderDeferredLighting(CameraRenderLoop& loop, const DeferredLightPassContext& context,
                            RenderTexture* const targets[4], RenderTexture* depthTexture,
                            const dynamic_array<RenderObjectRecord>& opaque,
                            const dynamic_array<RenderObjectRecord>& leftovers)
{
    for (int j = 0; j < 4; ++j)
        SetGlobalRenderTexture(targets[j], GBufferName(j).c_str());
    // RT2 is published under a second name too, so shaders that sample _CameraNormalsTexture read
    // the same texture.
    if (targets[2] != nullptr)
        SetGlobalRenderTexture(targets[2], "_CameraNormalsTexture");
    PublishPathDepthTexture(depthTexture);
    GfxDevice& device = GetGfxDevice();
    WireframeOffScope wireframe(device);
    device.SetOddNegativeScale(false);
    Camera& camera = loop.GetCamera();
    // Runs after the textures are published, so command buffers attached to this event can already
    // sample the G-buffer and depth.
    camera.ExecuteCommandBuffers(kCameraEventBeforeLighting);
    // The light passes draw their geometry with their own world matrices; the camera's draws after them keep theirs.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    PathLightsStage stage;
    stage.material = context.material;
    stage.cameraTarget = context.cameraTarget;
    stage.hdr = context.hdr;
    // The stage holds only a pointer, so the context must stay alive until RenderPathLights
    // returns. It is a local of DoDeferredRenderLoop, which outlasts this call.
    stage.deferred = &context;
    // Without cull results the receivers are gathered with null shadow cull data.
    GatherPathShadowReceivers(opaque, leftovers,
                              loop.GetCullResults() != nullptr ? &loop.GetCullResults()->scene.shadowCullData : nullptr,
                              stage);
    RenderPathLights(loop, stage);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    camera.ExecuteCommandBuffers(kCameraEventAfterLighting);
    GfxStencilStateDesc disabled;
    // A default stencil state with reference 0 replaces whatever the lights left bound, so the
    // following draws do not inherit it.
    device.SetStencilState(device.CreateStencilState(disabled), 0);
}

// LDR: RT3 into the camera target through pass 1 of the lighting material.
void RenderDeferredFinalPass(CameraRenderLoop& loop, Vexil::Material& material, RenderTexture* lightTarget,
                             RenderTexture& cameraTarget, bool linear)
{
    // The wireframe flag and the stencil value go first: neither touches the target the combine binds.
    WireframeOffScope wireframe(GetGfxDevice());
    if (Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties())
        globals->sheet.SetFloat(FastPropertyName::FromString("_StencilNonBackground"), 128.0f);
    // The sRGB argument is true only when the project is linear and the target itself converts; a
    // linear project with a non-sRGB target gets false. A missing light target is replaced by
    // white, so the combine still has a texture to sample.
    BeginCombinePass(loop, cameraTarget, linear && cameraTarget.GetSRGBReadWrite(),
                     lightTarget != nullptr ? static_cast<Texture*>(lightTarget) : GetWhiteTexture());
    // The source is null because the light texture was already handed to BeginCombinePass.
    BlitWithMaterial(nullptr, &cameraTarget, material, 1, false, -1);
    EndCombinePass(loop);
}

}  // namespace

// Returns the channels a light's geometry must be drawn with, or null when the material, a target
// or the global properties are missing.
const ShaderChannelAssignment* BeginDeferredLightPass(const DeferredLightPassContext& context)
{
    if (context.material == nullptr || context.lightTarget == nullptr || context.cameraTarget == nullptr)
        return nullptr;
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return nullptr;
    // Blend factors: LDR multiplies RT3 by the light (destination colour, zero), HDR adds it (one, one).
    context.material->SetFloat(FastPropertyName::FromString("_SrcBlend"), context.hdr ? 1.0f : 2.0f);
    // With 0.5 stored in RT3 and a light output of 0.5, LDR leaves 0.25 and HDR leaves 1.0. Both
    // factors must be set before SetPass below, which applies the material's state.
    context.material->SetFloat(FastPropertyName::FromString("_DstBlend"), context.hdr ? 1.0f : 0.0f);
    // Consecutive lights skip the rebind while RT3 stays active. The camera target's depth surface
    // is bound with it, so lights are tested against the depth the geometry pass wrote.
    if (RenderTexture::GetActive() != context.lightTarget) {
        RenderSurfaceBase* color = context.lightTarget->GetColorSurface();
        RenderTexture::SetRenderTargets(1, &color, context.cameraTarget->GetDepthSurface(), context.lightTarget, 0, -1,
                                        0);
    }
    return context.material->SetPass(0, *globals);
}

void DoDeferredRenderLoop(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                          dynamic_array<RenderObjectRecord>& leftovers, bool linear, DeferredPathOutputs& outputs)
{
    // Reset first, so that the early returns below hand back default outputs and not values from
    // an earlier use.
    outputs = DeferredPathOutputs();
    Camera& camera = loop.GetCamera();
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        SetupCustomRenderPathMaterial(settings->m_Deferred.shader, GetRenderPathMaterials().deferredLighting, 2);
    // Read after the setup call, which may have changed the stored material.
    Vexil::Material* material = GetRenderPathMaterials().deferredLighting;
    if (material == nullptr) {
        // No opaque object draws without the lighting material, but the frame still shows the camera's clear
        // rather than whatever its target held.
        camera.Clear(false);
        return;
    }
    PublishPathAmbient(linear);
    RenderTexture* cameraTarget = BeginDeferredPathRun(loop, opaque, leftovers, &CompareDeferredRecords);
    if (cameraTarget == nullptr)
        return;
    PublishLightmapFade(camera, false);
    const bool hdr = camera.IsHDRInUse();
    RenderTexture* targets[4] = {};
    RenderGBufferPass(loop, opaque, leftovers, *cameraTarget, hdr, linear, targets);
    outputs.depth = targets[0];
    // The leftovers' depth goes with the camera target's depth, which the resolve then copies (an HDR camera's
    // colour is the target itself).
    RenderPathDepthTextures(loop, leftovers, *cameraTarget, outputs, false);
    PublishLightmapFade(camera, true);
    DeferredLightPassContext lights;
    lights.material = material;
    // For an HDR camera this is the same texture as cameraTarget.
    lights.lightTarget = targets[3];
    lights.cameraTarget = cameraTarget;
    lights.hdr = hdr;
    // The lights sample the separate depth texture when one was made, and otherwise the camera
    // target.
    RenderDeferredLighting(loop, lights, targets, outputs.separateDepth ? outputs.depth : cameraTarget, opaque,
                           leftovers);
    Tessary::SetPassStencilEnabled(true);
    // HDR light is already in the camera target, so nothing is combined, but both final-pass
    // events still run for the command buffers attached to them.
    if (hdr) {
        camera.ExecuteCommandBuffers(kCameraEventBeforeFinalPass);
        camera.ExecuteCommandBuffers(kCameraEventAfterFinalPass);
    } else {
        RenderDeferredFinalPass(loop, *material, targets[3], *cameraTarget, linear);
    }
    RenderPathDepthNormals(loop, outputs);
    // The steps before may have left another target bound; the stencil clear and the camera's
    // later draws need this one.
    RenderTexture::SetActive(cameraTarget);
    ClearStencilAfterLighting(camera, *cameraTarget);
    EndDeferredPathRun(loop);
}

void RenderDeferredPath(CameraRenderLoop& loop, int32_t renderingPath, dynamic_array<RenderObjectRecord>& opaque,
                        dynamic_array<RenderObjectRecord>& leftovers)
{
    Camera& camera = loop.GetCamera();
    camera.SetupRender(kSetupRenderTarget);
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // Colour space 1 is linear; missing player settings count as not linear.
    const bool linear = player != nullptr && player->GetColorSpace() == 1;
    DeferredPathOutputs outputs;
    if (renderingPath == 2)
        DoPrePassRenderLoop(loop, opaque, leftovers, linear, outputs);
    else
        DoDeferredRenderLoop(loop, opaque, leftovers, linear, outputs);
    // The rest of the camera's geometry samples the path's depth and draws on into the camera target.
    PublishPathDepthTexture(outputs.depth);
}
