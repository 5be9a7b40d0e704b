/*
 * Builds the older bloom frame out of blits between one half-size and three quarter-size targets.
 * OnRenderImage runs the chain: two downsamples, a bright pass, the growing blur, an optional
 * flare stage and the composite with the source. The targets quarter, second and third take turns
 * as source and destination, and one is discarded once its last reader has run, so moving a step
 * means checking which of them still holds live contents. The blur always ends in quarter, which
 * the composite reads. The helpers share materials and the doHdr flag, so they rely on what
 * OnRenderImage set before them.
 */
#include "Packages/ImageEffects/BloomAndLensFlares.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include <initializer_list>
#include <utility>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;

namespace {

// The shader properties of the seven materials, looked up once: a frame passes the IDs.
struct BloomAndLensFlaresIds {
    // Set on the bright-pass material only; the streak material has a similar property of its own,
    // "_Threshhold".
    int32_t brightThreshold = PropertyId("threshhold");
    int32_t useSrcAlphaAsMask = PropertyId("useSrcAlphaAsMask");
    int32_t vignetteIntensity = PropertyId("vignetteIntensity");
    // Both the separable blur and the streak material take their step under this name, so each
    // must be set separately.
    int32_t blurOffsets = PropertyId("offsets");
    int32_t intensity = PropertyId("_Intensity");
    // Holds the source image for the composite but the mask in Vignette, both on screenBlend.
    int32_t colorBuffer = PropertyId("_ColorBuffer");
    int32_t flareThreshold = PropertyId("_Threshhold");
    int32_t tintColor = PropertyId("tintColor");
    int32_t stretchWidth = PropertyId("stretchWidth");
};

const BloomAndLensFlaresIds& IdsBloomAndLensFlares() { return IdsOnce<BloomAndLensFlaresIds>(); }

// The blur's texture-coordinate step for a 512-texel base size, whatever the frame's size.
constexpr float kOneOverBaseSize = 1.0f / 512.0f;

// Screen blend passes: 2 the 2 x 2 downsample, 3 the vignette mask's alpha times the image.
constexpr int32_t kDownsamplePass = 2;
constexpr int32_t kMaskPass = 3;
// Streak passes: 1 the stretch, 2 the cut and tint, 3 the smoothing of the cut.
constexpr int32_t kStretchPass = 1;
constexpr int32_t kCutPass = 2;
constexpr int32_t kSmoothPass = 3;

Color Scaled(Color c, float s) { return Color{c.r * s, c.g * s, c.b * s, c.a * s}; }

// Only x and y carry the step. Callers set one of them and leave the other 0, which makes a pass
// purely vertical or purely horizontal.
void SetBlurOffsets(Material* material, float x, float y)
{
    Ref<Material>(material)->SetColor(IdsBloomAndLensFlares().blurOffsets, Color{x, y, 0.0f, 0.0f});
}

// Tells the device the old contents of the texture may go.
void Discard(RenderTexture* texture) { Ref<RenderTexture>(texture)->DiscardContents(); }

}  // namespace

void BloomAndLensFlares::Ctor()
{
    PostEffectsBase::Ctor();
    tweakMode = TweakMode34::Basic;
    screenBlendMode = BloomScreenBlendMode::Add;
    hdr = HDRBloomMode::Auto;
    // Only a starting value: OnRenderImage works it out again each frame.
    doHdr = false;
    sepBlurSpread = 1.5f;
    useSrcAlphaAsMask = 0.5f;
    bloomIntensity = 1.0f;
    bloomThreshhold = 0.5f;
    bloomBlurIterations = 2;
    // While this is false the flare settings below have no effect on the frame.
    lensflares = false;
    hollywoodFlareBlurIterations = 2;
    lensflareMode = LensflareStyle34::Anamorphic;
    hollyStretchWidth = 3.5f;
    lensflareIntensity = 1.0f;
    lensflareThreshhold = 0.3f;
    const FlareColors flares = DefaultFlareColors();
    flareColorA = flares.a;
    flareColorB = flares.b;
    flareColorC = flares.c;
    flareColorD = flares.d;
    blurWidth = 1.0f;
}

// Hands each shader over with the material held so far and stores what comes back, so the seven
// material fields are refreshed together before the result is reported.
bool BloomAndLensFlares::CheckResourcesSlot()
{
    CheckSupport(false);
    screenBlend = CheckShaderAndCreateMaterial(screenBlendShader, screenBlend);
    lensFlareMaterial = CheckShaderAndCreateMaterial(lensFlareShader, lensFlareMaterial);
    vignetteMaterial = CheckShaderAndCreateMaterial(vignetteShader, vignetteMaterial);
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader, separableBlurMaterial);
    addBrightStuffBlendOneOneMaterial =
        CheckShaderAndCreateMaterial(addBrightStuffOneOneShader, addBrightStuffBlendOneOneMaterial);
    hollywoodFlaresMaterial = CheckShaderAndCreateMaterial(hollywoodFlaresShader, hollywoodFlaresMaterial);
    brightPassFilterMaterial = CheckShaderAndCreateMaterial(brightPassFilterShader, brightPassFilterMaterial);
    return EndResourceCheck();
}

void BloomAndLensFlares::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // A false result ends the frame here, before a temporary is taken or a material is touched.
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    // Must come before the first BrightFilter, which reads doHdr, and before the target format is
    // chosen.
    doHdr = BloomFrameIsHdr(hdr, source, GetComponent<Camera>(), supportHDRTextures);
    const int32_t compositePass = BloomCompositePass(doHdr, screenBlendMode);
    const int32_t format = doHdr ? kFormatARGBHalf : kFormatDefault;
    const int32_t w = src->get_width(), h = src->get_height();
    // Horizontal blur steps are divided by this so that the blur is as wide as it is high in
    // pixels. At 1600 x 800 a spread of 1.5 gives 1.5 / 512 * 800 = 2.34 pixels down and 1.5 / 2 /
    // 512 * 1600 = 2.34 across.
    const float widthOverHeight = static_cast<float>(w) / static_cast<float>(h);

    FrameTemporaries temporaries;
    // A 1920 x 1080 source gives 960 x 540 here and 480 x 270 for the three below.
    RenderTexture* half = temporaries.Get(w / 2, h / 2, 0, format);
    RenderTexture* quarter = temporaries.Get(w / 4, h / 4, 0, format);
    RenderTexture* second = temporaries.Get(w / 4, h / 4, 0, format);
    RenderTexture* third = temporaries.Get(w / 4, h / 4, 0, format);
    Graphics::Blit(source, half, screenBlend, kDownsamplePass);
    Graphics::Blit(half, quarter, screenBlend, kDownsamplePass);
    temporaries.Release(half);

    BrightFilter(bloomThreshhold, useSrcAlphaAsMask, quarter, second);
    Discard(quarter);
    BlurBloom(quarter, second, third, widthOverHeight);

    if (lensflares) {
        if (lensflareMode == LensflareStyle34::Ghosting) {
            // The ghosts start from the blurred bloom, cut again at their own threshold; the alpha
            // mask weight is 0 here, whatever useSrcAlphaAsMask says.
            BrightFilter(lensflareThreshhold, 0.0f, quarter, third);
            Discard(quarter);
            Vignette(0.975f, third, second);
            Discard(third);
            BlendFlares(second, quarter);
        } else {
            AnamorphicFlares(quarter, second, third, widthOverHeight);
        }
        Discard(second);
    }

    Ref<Material> blend = screenBlend;
    blend->SetFloat(IdsBloomAndLensFlares().intensity, bloomIntensity);
    // Set after the flares on purpose: Vignette may have put its mask in this same slot, and the
    // composite would then blend with the mask instead of the source.
    blend->SetTexture(IdsBloomAndLensFlares().colorBuffer, source);
    Graphics::Blit(quarter, destination, screenBlend, compositePass);
    temporaries.Release(quarter);
    temporaries.Release(second);
    temporaries.Release(third);
}

// The bright image in second blurred into quarter, each iteration a vertical and a horizontal pass of growing
// spread through third.
void BloomAndLensFlares::BlurBloom(RenderTexture* quarter, RenderTexture* second, RenderTexture* third,
                                   float widthOverHeight)
{
    // Without at least one pass the bright image would stay in second and quarter, already
    // discarded, would reach the composite undefined. The corrected value is written back to the
    // setting, so 0 reads as 1 after a frame.
    if (bloomBlurIterations < 1)
        bloomBlurIterations = 1;
    for (int32_t iter = 0; iter < bloomBlurIterations; ++iter) {
        // With sepBlurSpread at 1.5 the iterations use 1.5, 2.25 and 3.0.
        const float spread = (1.0f + static_cast<float>(iter) * 0.5f) * sepBlurSpread;
        SetBlurOffsets(separableBlurMaterial, 0.0f, spread * kOneOverBaseSize);
        // Only the first iteration reads the bright pass; later ones blur the previous result
        // further.
        RenderTexture* from = iter == 0 ? second : quarter;
        Graphics::Blit(from, third, separableBlurMaterial);
        Discard(from);
        SetBlurOffsets(separableBlurMaterial, spread / widthOverHeight * kOneOverBaseSize, 0.0f);
        Graphics::Blit(third, quarter, separableBlurMaterial);
        Discard(third);
    }
}

// Horizontal streaks cut from the blurred bloom, stretched three times wider, blurred, optionally with ghosts,
// and added to the bloom in quarter.
void BloomAndLensFlares::AnamorphicFlares(RenderTexture* quarter, RenderTexture* second, RenderTexture* third,
                                          float widthOverHeight)
{
    Ref<Material> streaks = hollywoodFlaresMaterial;
    // A threshold of 0.3 gives (0.3, 1.43). Unlike in BrightFilter, the scale does not depend on
    // doHdr.
    streaks->SetColor(IdsBloomAndLensFlares().flareThreshold,
                      Color{lensflareThreshhold, 1.0f / (1.0f - lensflareThreshhold), 0.0f, 0.0f});
    // Alpha is scaled along with the colour: at alpha 0.5 and intensity 1 the colour is halved and
    // alpha becomes 0.25.
    streaks->SetColor(IdsBloomAndLensFlares().tintColor, Scaled(flareColorA, flareColorA.a * lensflareIntensity));
    // The cut reads the blurred bloom of this frame: third's contents were given up after the last blur pass.
    Graphics::Blit(quarter, second, streaks, kCutPass);
    Discard(third);
    Graphics::Blit(second, third, streaks, kSmoothPass);
    Discard(second);
    SetBlurOffsets(streaks, sepBlurSpread / widthOverHeight * kOneOverBaseSize, 0.0f);
    RenderTexture* from = third;
    RenderTexture* to = second;
    // At the default width of 3.5 the stretches are 3.5, 7 and 14. Their number must stay odd: the
    // code after the loop reads second, and a fourth stretch would end in third.
    for (float widthScale : {1.0f, 2.0f, 4.0f}) {
        streaks->SetFloat(IdsBloomAndLensFlares().stretchWidth, hollyStretchWidth * widthScale);
        Graphics::Blit(from, to, streaks, kStretchPass);
        Discard(from);
        std::swap(from, to);
    }
    // Three stretches leave the streaks in second.
    for (int32_t iter = 0; iter < hollywoodFlareBlurIterations; ++iter) {
        // Both passes of an iteration step horizontally, unlike BlurBloom, so the streaks soften
        // along their length and do not thicken. The pair ends in second again, so a count of 0
        // simply leaves the stretched streaks as they are.
        const float step = hollyStretchWidth * 2.0f / widthOverHeight * kOneOverBaseSize;
        SetBlurOffsets(separableBlurMaterial, step, 0.0f);
        Graphics::Blit(second, third, separableBlurMaterial);
        Discard(second);
        SetBlurOffsets(separableBlurMaterial, step, 0.0f);
        Graphics::Blit(third, second, separableBlurMaterial);
        Discard(third);
    }
    if (lensflareMode == LensflareStyle34::Combined) {
        Vignette(1.0f, second, third);
        Discard(second);
        BlendFlares(third, second);
        Discard(third);
    }
    // This is why quarter is not discarded anywhere in this method: it still holds the bloom that
    // the streaks are added to.
    AddTo(1.0f, second, quarter);
}

void BloomAndLensFlares::AddTo(float intensity_, RenderTexture* from, RenderTexture* to)
{
    // The additive material has its own intensity, so this leaves the bloomIntensity set on
    // screenBlend alone.
    Ref<Material>(addBrightStuffBlendOneOneMaterial)->SetFloat(IdsBloomAndLensFlares().intensity, intensity_);
    Graphics::Blit(from, to, addBrightStuffBlendOneOneMaterial);
}

void BloomAndLensFlares::BlendFlares(RenderTexture* from, RenderTexture* to)
{
    // In Combined mode lensflareIntensity counts twice, since the streaks these ghosts are made
    // from were already tinted with it.
    SetGhostColors(lensFlareMaterial, {flareColorA, flareColorB, flareColorC, flareColorD}, lensflareIntensity);
    Graphics::Blit(from, to, lensFlareMaterial);
}

// Uses the doHdr of the current frame. For a channel of 2.0 at threshold 0.5, LDR gives (2.0 -
// 0.5) * 2 = 3.0 and HDR gives 1.5.
void BloomAndLensFlares::BrightFilter(float thresh, float useAlphaAsMask, RenderTexture* from, RenderTexture* to)
{
    Ref<Material> bright = brightPassFilterMaterial;
    // In HDR what lies above the threshold keeps its value: there is no full range to stretch it to.
    const float scale = doHdr ? 1.0f : 1.0f / (1.0f - thresh);
    bright->SetColor(IdsBloomAndLensFlares().brightThreshold, Color{thresh, scale, 0.0f, 0.0f});
    bright->SetFloat(IdsBloomAndLensFlares().useSrcAlphaAsMask, useAlphaAsMask);
    Graphics::Blit(from, to, brightPassFilterMaterial);
}

// With a mask texture present, amount is ignored and the mask alone shapes the falloff; otherwise
// the vignette material darkens by amount.
void BloomAndLensFlares::Vignette(float amount, RenderTexture* from, RenderTexture* to)
{
    if (Present(lensFlareVignetteMask)) {
        Ref<Material>(screenBlend)->SetTexture(IdsBloomAndLensFlares().colorBuffer, lensFlareVignetteMask);
        Graphics::Blit(from, to, screenBlend, kMaskPass);
    } else {
        Ref<Material>(vignetteMaterial)->SetFloat(IdsBloomAndLensFlares().vignetteIntensity, amount);
        Graphics::Blit(from, to, vignetteMaterial);
    }
}

TRANSIL_DEFINE_CLASS(BloomAndLensFlares, "CameraFx", "BloomAndLensFlares", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Bloom and Glow/Bloom and Lens Flares (Deprecated)");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered under the name CheckResources and as virtual, so the script-side name differs
    // from the C++ one.
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(AddTo);
    TRANSIL_METHOD(BlendFlares);
    TRANSIL_METHOD(BrightFilter);
    TRANSIL_METHOD(Vignette);
}

}  // namespace CameraFx

// Names and numbers are written out by hand and must match the enum in the header.
TRANSIL_DEFINE_ENUM(CameraFx::LensflareStyle34, "CameraFx", "LensflareStyle34", "Packages")
{
    b.Value("Ghosting", 0);
    b.Value("Anamorphic", 1);
    b.Value("Combined", 2);
}
TRANSIL_DEFINE_ENUM(CameraFx::TweakMode34, "CameraFx", "TweakMode34", "Packages")
{
    b.Value("Basic", 0);
    b.Value("Complex", 1);
}
