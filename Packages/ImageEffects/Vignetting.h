/*
 * Declares the component as scripts see it: public fields hold the settings and the three shaders,
 * and private fields hold the materials that CheckResourcesSlot builds from them for OnRenderImage
 * to draw with.
 */
#pragma once
// Darkened and optionally blurred corners (a prepass, skipped when both the darkening and the blur are zero),
// then chromatic aberration, simple or advanced, in a final pass that always runs.
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

// The source file registers the same names and numbers for scripts, so both places must change
// together.
enum class AberrationMode : int32_t { Simple = 0, Advanced = 1 };

struct Vignetting : PostEffectsBase {
    TRANSIL_CLASS(Vignetting);
    TRANSIL_DECLARE_FIELD(AberrationMode, mode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, chromaticAberration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, axialAberration, .Flags(Transil::kFieldPublic));
    // Any non-zero value adds the half-size blur, and by itself is enough to run the prepass.
    TRANSIL_DECLARE_FIELD(float, blur, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurSpread, .Flags(Transil::kFieldPublic));
    // Sent to the shader as a reciprocal, so a larger setting gives a smaller number there.
    TRANSIL_DECLARE_FIELD(float, luminanceDependency, .Flags(Transil::kFieldPublic));
    // Sent as a pair, the negated and the plain value: 2.5 becomes -2.5 and 2.5.
    TRANSIL_DECLARE_FIELD(float, blurDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, vignetteShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, vignetteMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, separableBlurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, separableBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, chromAberrationShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, chromAberrationMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::AberrationMode);
