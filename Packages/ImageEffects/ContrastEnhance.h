/*
 * Declares two camera effects built on the same pattern: public fields hold the shaders and the
 * tuning, private fields hold the materials made from those shaders. CheckResourcesSlot fills the
 * materials, and OnRenderImage relies on them, so the check has to succeed before a frame is
 * drawn.
 */
#pragma once
// The unsharp mask (ContrastEnhance: the frame against its quarter-size blur) and the crease shading (Crease:
// the depth against its blurred half-size copy), both blurring with the separable blur's "offsets".
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

// The intensity and threshhold values reach the composite shader unchanged.
struct ContrastEnhance : PostEffectsBase {
    TRANSIL_CLASS(ContrastEnhance);
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, threshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, separableBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, contrastCompositeMaterial, .Flags(Transil::kFieldPrivate));
    // Counted in texels of the quarter-size image, so the blur covers the same share of the frame
    // at any resolution divisible by four only if this value grows with it.
    TRANSIL_DECLARE_FIELD(float, blurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, separableBlurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, contrastCompositeShader, .Flags(Transil::kFieldPublic));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct Crease : PostEffectsBase {
    TRANSIL_CLASS(Crease);
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    // The number of blur rounds, each of two passes, so the cost of a frame grows with it.
    TRANSIL_DECLARE_FIELD(int32_t, softness, .Flags(Transil::kFieldPublic));
    // Counted in 1/512ths of the image height, whatever the real resolution.
    TRANSIL_DECLARE_FIELD(float, spread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, blurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, blurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, depthFetchShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, depthFetchMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, creaseApplyShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, creaseApplyMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx
