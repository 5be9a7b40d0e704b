/*
 * Declares the component's settings, the materials and buffers it owns, and its drawing methods.
 * Values flow one way in a frame: OnRenderImage reads the public settings and fills
 * focalDistance01 and internalBlurWidth, and WriteCoc and ComputePath then work from those and
 * from the material's properties.
 */
#pragma once
// The scatter depth of field for HDR frames: a circle of confusion from the depth texture, blurred by a disc of
// samples at half (or full) resolution, with an optional dilated foreground. The compute-class bokeh path is
// taken only where the device reports it (none of these devices); elsewhere the disc blur runs.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

enum class ScatterBlurType : int32_t { DiscBlur = 0, DX11 = 1 };
// Medium and High share the same blur pass and differ only in how the half-size result is
// composed.
enum class ScatterSampleCount : int32_t { Low = 0, Medium = 1, High = 2 };

struct DepthOfFieldScatter : PostEffectsBase {
    TRANSIL_CLASS(DepthOfFieldScatter);
    TRANSIL_DECLARE_FIELD(bool, visualizeFocus, .Flags(Transil::kFieldPublic));
    // A distance in world units, used only while focalTransform is unset or destroyed.
    TRANSIL_DECLARE_FIELD(float, focalLength, .Flags(Transil::kFieldPublic));
    // Kept within 0 to 2 by OnRenderImage, which writes the clamped value back.
    TRANSIL_DECLARE_FIELD(float, focalSize, .Flags(Transil::kFieldPublic));
    // Raised to 0 if negative, and divided by 10 on its way to the shader.
    TRANSIL_DECLARE_FIELD(float, aperture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, focalTransform, .Flags(Transil::kFieldPublic));
    // Never below 0.1 once a frame has been drawn.
    TRANSIL_DECLARE_FIELD(float, maxBlurSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, highResolution, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScatterBlurType, blurType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScatterSampleCount, blurSampleCount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, nearBlur, .Flags(Transil::kFieldPublic));
    // A factor on the blur width that sets how far the foreground mask spreads. It has no effect
    // without nearBlur.
    TRANSIL_DECLARE_FIELD(float, foregroundOverlap, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dofHdrShader, .Flags(Transil::kFieldPublic));
    // Owned by this component: made in CheckResourcesSlot and destroyed in OnDisable.
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dofHdrMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dx11BokehShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dx11bokehMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, dx11BokehThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, dx11SpawnHeuristic, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, dx11BokehTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, dx11BokehScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, dx11BokehIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, focalDistance01, .Flags(Transil::kFieldPrivate));
    // Both buffers live outside a single frame and hold device memory, so they need an explicit
    // Release, which OnDisable triggers.
    TRANSIL_DECLARE_FIELD(VexilEngine::ComputeBuffer*, cbDrawArgs, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::ComputeBuffer*, cbPoints, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, internalBlurWidth, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void OnEnableSlot();
    bool CheckResourcesSlot();
    void OnDisable();
    void ReleaseComputeResources();
    void CreateComputeResources();
    float FocalDistance01(float worldDist);
    // Changes fromTo itself, so a caller that still needs the untouched image has to copy it
    // first.
    void WriteCoc(VexilEngine::RenderTexture* fromTo, bool fgDilate);
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);

private:
    // The pass from the texture into itself.
    static void BlitInPlace(VexilEngine::RenderTexture* fromTo, VexilEngine::Material* mat, int32_t pass);
    // Needs both materials and both buffers, and overwrites source.
    void ComputePath(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::ScatterBlurType);
TRANSIL_DECLARE_ENUM(CameraFx::ScatterSampleCount);
