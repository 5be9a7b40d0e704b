#pragma once
// The one-pass effects on ImageEffectBase: two colour remaps through a ramp texture, a fixed sepia tone and two
// radial distortions about a centre point. None keeps anything between frames but its material.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

namespace CameraFx {

// Each channel through its own channel of the ramp.
struct ColorCorrectionEffect : ImageEffectBase {
    TRANSIL_CLASS(ColorCorrectionEffect);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, textureRamp, .Flags(Transil::kFieldPublic));
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

// The ramp's colour at the luminance plus rampOffset.
struct GrayscaleEffect : ImageEffectBase {
    TRANSIL_CLASS(GrayscaleEffect);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, textureRamp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, rampOffset, .Flags(Transil::kFieldPublic));
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct SepiaToneEffect : ImageEffectBase {
    TRANSIL_CLASS(SepiaToneEffect);
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct TwirlEffect : ImageEffectBase {
    TRANSIL_CLASS(TwirlEffect);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, radius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, angle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, center, .Flags(Transil::kFieldPublic));
    void Ctor();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct VortexEffect : ImageEffectBase {
    TRANSIL_CLASS(VortexEffect);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, radius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, angle, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, center, .Flags(Transil::kFieldPublic));
    void Ctor();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx
