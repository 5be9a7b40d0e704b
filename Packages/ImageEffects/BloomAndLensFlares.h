#pragma once
// The older bloom: the same quarter-size bright pass, separable blur and composite as Bloom, with a material of its
// own for each step (bright pass, blur, vignette, additive blend, streaks, ghosts, composite), flares only when
// asked for, and a bright pass that rescales what lies above the threshold to the full range in LDR.
#include "Packages/ImageEffects/Bloom.h"
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"

namespace CameraFx {

// The same members and values as Bloom's LensFlareStyle and TweakMode.
enum class LensflareStyle34 : int32_t { Ghosting = 0, Anamorphic = 1, Combined = 2 };
enum class TweakMode34 : int32_t { Basic = 0, Complex = 1 };

struct BloomAndLensFlares : PostEffectsBase {
    TRANSIL_CLASS(BloomAndLensFlares);
    TRANSIL_DECLARE_FIELD(TweakMode34, tweakMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BloomScreenBlendMode, screenBlendMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HDRBloomMode, hdr, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doHdr, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, sepBlurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, useSrcAlphaAsMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bloomIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bloomThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, bloomBlurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, lensflares, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, hollywoodFlareBlurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LensflareStyle34, lensflareMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, hollyStretchWidth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lensflareIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lensflareThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorA, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorB, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorC, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorD, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurWidth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, lensFlareVignetteMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, lensFlareShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, lensFlareMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, vignetteShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, vignetteMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, separableBlurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, separableBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, addBrightStuffOneOneShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, addBrightStuffBlendOneOneMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, screenBlendShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, screenBlend, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, hollywoodFlaresShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, hollywoodFlaresMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, brightPassFilterShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, brightPassFilterMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    void AddTo(float intensity_, VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    void BlendFlares(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    // In LDR what lies above thresh is stretched to the full range: "threshhold" is (thresh, 1 / (1 - thresh)),
    // +infinity at a threshold of 1, which the shader takes without making NaN of the channels at or below it.
    void BrightFilter(float thresh, float useAlphaAsMask, VexilEngine::RenderTexture* from,
                      VexilEngine::RenderTexture* to);
    void Vignette(float amount, VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);

private:
    void BlurBloom(VexilEngine::RenderTexture* quarter, VexilEngine::RenderTexture* second,
                   VexilEngine::RenderTexture* third, float widthOverHeight);
    void AnamorphicFlares(VexilEngine::RenderTexture* quarter, VexilEngine::RenderTexture* second,
                          VexilEngine::RenderTexture* third, float widthOverHeight);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::LensflareStyle34);
TRANSIL_DECLARE_ENUM(CameraFx::TweakMode34);
