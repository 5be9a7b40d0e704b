#pragma once
// Bloom: the bright parts of the image at a quarter of its size, blurred by a separable blur of growing width,
// optional lens flares made from them (ghosts, anamorphic streaks or both), composited over the image by screen or
// additive blending; in a half-float format when the camera renders HDR and the device can.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"

namespace CameraFx {

enum class BloomScreenBlendMode : int32_t { Screen = 0, Add = 1 };
enum class HDRBloomMode : int32_t { Auto = 0, On = 1, Off = 2 };
enum class BloomQuality : int32_t { Cheap = 0, High = 1 };
enum class LensFlareStyle : int32_t { Ghosting = 0, Anamorphic = 1, Combined = 2 };
enum class TweakMode : int32_t { Basic = 0, Complex = 1 };

// What both blooms share. Whether a frame works in HDR: with Auto, a half-float source from an HDR camera; and
// only where the device has half-float textures.
bool BloomFrameIsHdr(HDRBloomMode mode, VexilEngine::RenderTexture* source, VexilEngine::Camera* camera,
                     bool supportHdr);
// The composite pass: additive in HDR (a screen blend needs the 0..1 range), else the blend mode's.
int32_t BloomCompositePass(bool doHdr, BloomScreenBlendMode blendMode);
// The ghosts' four colours, as the settings start.
struct FlareColors {
    VexilEngine::Color a, b, c, d;
};
FlareColors DefaultFlareColors();
// The ghosts' colours on the flare material, each times intensity.
void SetGhostColors(VexilEngine::Material* flares, const FlareColors& colors, float intensity);

struct Bloom : PostEffectsBase {
    TRANSIL_CLASS(Bloom);
    TRANSIL_DECLARE_FIELD(TweakMode, tweakMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BloomScreenBlendMode, screenBlendMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(HDRBloomMode, hdr, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doHdr, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, sepBlurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BloomQuality, quality, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bloomIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, bloomThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, bloomThreshholdColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, bloomBlurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, hollywoodFlareBlurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, flareRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(LensFlareStyle, lensflareMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, hollyStretchWidth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lensflareIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lensflareThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lensFlareSaturation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorA, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorB, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorC, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, flareColorD, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurWidth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, lensFlareVignetteMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, lensFlareShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, lensFlareMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, screenBlendShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, screenBlend, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, blurAndFlaresShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, blurAndFlaresMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, brightPassFilterShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, brightPassFilterMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    void AddTo(float intensity_, VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    void BlendFlares(VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    void BrightFilter(float thresh, VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
    void BrightFilterColor(VexilEngine::Color threshColor, VexilEngine::RenderTexture* from,
                           VexilEngine::RenderTexture* to);
    void Vignette(float amount, VexilEngine::RenderTexture* from, VexilEngine::RenderTexture* to);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::BloomScreenBlendMode);
TRANSIL_DECLARE_ENUM(CameraFx::HDRBloomMode);
TRANSIL_DECLARE_ENUM(CameraFx::BloomQuality);
TRANSIL_DECLARE_ENUM(CameraFx::LensFlareStyle);
TRANSIL_DECLARE_ENUM(CameraFx::TweakMode);
