#pragma once
// Two effects with state between frames: film grain and scratches (NoiseEffect: a grain texture tiled at a random
// offset every frame, a scratch texture whose position jumps at a limited rate), and the accumulation motion blur
// (MotionBlur: every frame blended into a render texture kept across frames).
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

struct NoiseEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(NoiseEffect);
    TRANSIL_DECLARE_FIELD(bool, monochrome, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, rgbFallback, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, grainIntensityMin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, grainIntensityMax, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, grainSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scratchIntensityMin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scratchIntensityMax, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scratchFPS, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scratchJitter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, grainTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, scratchTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderRGB, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderYUV, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_MaterialRGB, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_MaterialYUV, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, scratchTimeLeft, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, scratchX, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, scratchY, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
    VexilEngine::Material* get_material();
    void OnDisable();
    void SanitizeParameters();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct MotionBlur : ImageEffectBase {
    TRANSIL_CLASS(MotionBlur);
    TRANSIL_DECLARE_FIELD(float, blurAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, extraBlur, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, accumTexture, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void StartSlot();
    void OnDisableSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx
