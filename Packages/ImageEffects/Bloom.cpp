/*
 * Adds a glow around bright areas, with optional lens flares, to the camera's frame. The frame is
 * shrunk to a quarter of its width and height, cut at a threshold, blurred repeatedly, optionally
 * given flares, and blended with the source into the destination. Two quarter-size textures carry
 * the image through these steps and swap roles between source and scratch, so the order of the
 * draws matters. The helper methods share the blend material's properties with the final
 * composite, which therefore sets its own values last.
 */
#include "Packages/ImageEffects/Bloom.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct BloomIds {
    // The four flare colours have no leading underscore, unlike the other properties; the strings
    // must match the shader's spelling.
    int32_t colorA = PropertyId("colorA");
    int32_t colorB = PropertyId("colorB");
    int32_t colorBuffer = PropertyId("_ColorBuffer");
    int32_t colorC = PropertyId("colorC");
    int32_t colorD = PropertyId("colorD");
    int32_t intensity = PropertyId("_Intensity");
    int32_t offsets = PropertyId("_Offsets");
    int32_t saturation = PropertyId("_Saturation");
    int32_t stretchWidth = PropertyId("_StretchWidth");
    int32_t threshhold = PropertyId("_Threshhold");
    int32_t tintColor = PropertyId("_TintColor");
};

const BloomIds& IdsBloom() { return IdsOnce<BloomIds>(); }

}  // namespace

namespace {

Vector4 AsVector(Color c) { return Vector4{c.r, c.g, c.b, c.a}; }
// Scales the fourth component too, so a colour passed through here has its alpha scaled as well.
Vector4 Scaled(Vector4 v, float s) { return Vector4{v.x * s, v.y * s, v.z * s, v.w * s}; }

// Clears colour but not depth, sets alpha to 0 as well, and leaves the target bound as the active
// one.
void ClearToBlack(RenderTexture* target)
{
    Graphics::SetRenderTarget(target);
    GL::Clear(false, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace

// Auto needs both a half-float source and a camera with HDR switched on; source and camera are
// read in that mode only. Support has the last word: On without supportHdr gives false.
bool BloomFrameIsHdr(HDRBloomMode mode, RenderTexture* source, Camera* camera, bool supportHdr)
{
    bool hdr = mode == HDRBloomMode::On;
    if (mode == HDRBloomMode::Auto)
        hdr = Ref<RenderTexture>(source)->get_format() == kFormatARGBHalf && Ref<Camera>(camera)->get_hdr();
    return hdr && supportHdr;
}

// The enumeration's value doubles as the pass index in the blend shader: Screen is pass 0 and Add
// is pass 1. An HDR frame uses Add whatever was chosen, since the usual screen formula expects
// values up to 1: for two inputs of 2 it gives 1 - (1 - 2) * (1 - 2) = 0, black.
int32_t BloomCompositePass(bool doHdr, BloomScreenBlendMode blendMode)
{
    return doHdr ? static_cast<int32_t>(BloomScreenBlendMode::Add) : static_cast<int32_t>(blendMode);
}

FlareColors DefaultFlareColors()
{
    return {Color{0.4f, 0.4f, 0.8f, 0.75f}, Color{0.4f, 0.8f, 0.8f, 0.75f}, Color{0.8f, 0.4f, 0.8f, 0.75f},
            Color{0.8f, 0.4f, 0.0f, 0.75f}};
}

// Intensity is folded into the colours, alpha included: at 0.5, the default colour A of (0.4, 0.4,
// 0.8, 0.75) is sent as (0.2, 0.2, 0.4, 0.375).
void SetGhostColors(Material* flares, const FlareColors& colors, float intensity)
{
    Ref<Material> material = flares;
    material->SetColor(IdsBloom().colorA, AsColor(Scaled(AsVector(colors.a), intensity)));
    material->SetColor(IdsBloom().colorB, AsColor(Scaled(AsVector(colors.b), intensity)));
    material->SetColor(IdsBloom().colorC, AsColor(Scaled(AsVector(colors.c), intensity)));
    material->SetColor(IdsBloom().colorD, AsColor(Scaled(AsVector(colors.d), intensity)));
}

void Bloom::Ctor()
{
    PostEffectsBase::Ctor();
    tweakMode = TweakMode::Basic;
    screenBlendMode = BloomScreenBlendMode::Add;
    hdr = HDRBloomMode::Auto;
    doHdr = false;
    sepBlurSpread = 2.5f;
    quality = BloomQuality::High;
    bloomIntensity = 0.5f;
    bloomThreshhold = 0.5f;
    bloomThreshholdColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    bloomBlurIterations = 2;
    hollywoodFlareBlurIterations = 2;
    flareRotation = 0.0f;
    lensflareMode = LensFlareStyle::Anamorphic;
    hollyStretchWidth = 2.5f;
    // At 0 the whole flare block in OnRenderImage is skipped, so flares are off until this is
    // raised.
    lensflareIntensity = 0.0f;
    lensflareThreshhold = 0.3f;
    lensFlareSaturation = 0.75f;
    const FlareColors flares = DefaultFlareColors();
    flareColorA = flares.a;
    flareColorB = flares.b;
    flareColorC = flares.c;
    flareColorD = flares.d;
    blurWidth = 1.0f;
}

// Requests all four materials even while flares are off, so the flare shaders are checked in that
// case too.
bool Bloom::CheckResourcesSlot()
{
    CheckSupport(false);
    screenBlend = CheckShaderAndCreateMaterial(screenBlendShader, screenBlend);
    lensFlareMaterial = CheckShaderAndCreateMaterial(lensFlareShader, lensFlareMaterial);
    blurAndFlaresMaterial = CheckShaderAndCreateMaterial(blurAndFlaresShader, blurAndFlaresMaterial);
    brightPassFilterMaterial = CheckShaderAndCreateMaterial(brightPassFilterShader, brightPassFilterMaterial);
    return EndResourceCheck();
}

void Bloom::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    Ref<Material> blend = screenBlend;
    Ref<Material> blurAndFlares = blurAndFlaresMaterial;
    const int32_t offsets = IdsBloom().offsets;

    doHdr = BloomFrameIsHdr(hdr, source, GetComponent<Camera>(), supportHDRTextures);
    const int32_t realBlendMode = BloomCompositePass(doHdr, screenBlendMode);
    const int32_t format = doHdr ? kFormatARGBHalf : kFormatDefault;
    const int32_t w = src->get_width(), h = src->get_height();
    // Integer division rounds down: a source 1023 wide gives 511 and 255.
    const int32_t rtW2 = w / 2, rtH2 = h / 2, rtW4 = w / 4, rtH4 = h / 4;
    const float widthOverHeight = static_cast<float>(w) / static_cast<float>(h);
    // Blur offsets are counted in 1/512 of the image, not in texels, so the offset sent for a
    // given spread doesn't depend on the resolution.
    const float oneOverBaseSize = 1.0f / 512.0f;

    FrameTemporaries temporaries;
    RenderTexture* quarterRezColor = temporaries.Get(rtW4, rtH4, 0, format);
    RenderTexture* halfRezColorDown = temporaries.Get(rtW2, rtH2, 0, format);
    // Comparisons like this one rely on Cheap having the lowest value in BloomQuality.
    if (quality > BloomQuality::Cheap) {
        Graphics::Blit(source, halfRezColorDown, blend, 2);
        RenderTexture* rtDown4 = temporaries.Get(rtW4, rtH4, 0, format);
        Graphics::Blit(halfRezColorDown, rtDown4, blend, 2);
        Graphics::Blit(rtDown4, quarterRezColor, blend, 6);
        temporaries.Release(rtDown4);
    } else {
        Graphics::Blit(source, halfRezColorDown);
        Graphics::Blit(halfRezColorDown, quarterRezColor, blend, 6);
    }
    // Returned early because nothing reads it again; the composite takes a fresh half-size texture
    // when it needs one.
    temporaries.Release(halfRezColorDown);

    RenderTexture* secondQuarterRezColor = temporaries.Get(rtW4, rtH4, 0, format);
    const Color thresh = bloomThreshholdColor;
    // The scalar threshold scales each channel of the colour: the defaults, 0.5 and white, give
    // 0.5 in all four.
    BrightFilterColor(Color{thresh.r * bloomThreshhold, thresh.g * bloomThreshhold, thresh.b * bloomThreshhold,
                            thresh.a * bloomThreshhold},
                      quarterRezColor, secondQuarterRezColor);

    // The clamped value is written back to the setting, so 0 becomes 1 and 25 becomes 10 from then
    // on. At least one iteration is needed, because the first one fills quarterRezColor with the
    // blurred image that the High path reads after the loop.
    bloomBlurIterations = Mathf::ClampInt(bloomBlurIterations, 1, 10);
    for (int32_t iter = 0; iter < bloomBlurIterations; ++iter) {
        // Each iteration reaches a quarter of the base spread further: with the default 2.5, the
        // first uses 2.5 and the second 3.125, or about 0.0049 and 0.0061 of the image height.
        const float spreadForPass = (1.0f + static_cast<float>(iter) * 0.25f) * sepBlurSpread;
        RenderTexture* blur4 = temporaries.Get(rtW4, rtH4, 0, format);
        blurAndFlares->SetColor(offsets, AsColor(Vector4{0.0f, spreadForPass * oneOverBaseSize, 0.0f, 0.0f}));
        Graphics::Blit(secondQuarterRezColor, blur4, blurAndFlares, 4);
        temporaries.Release(secondQuarterRezColor);
        // The name moves on to the newest result once the old texture is released, so
        // secondQuarterRezColor holds the latest blur and remains the one to release at the end.
        secondQuarterRezColor = blur4;

        blur4 = temporaries.Get(rtW4, rtH4, 0, format);
        // Dividing by the aspect ratio keeps the blur equally wide on screen in both directions:
        // at 16:9, a spread of 2.5 becomes about 1.41 horizontally.
        blurAndFlares->SetColor(offsets,
                                AsColor(Vector4{spreadForPass / widthOverHeight * oneOverBaseSize, 0.0f, 0.0f, 0.0f}));
        Graphics::Blit(secondQuarterRezColor, blur4, blurAndFlares, 4);
        temporaries.Release(secondQuarterRezColor);
        secondQuarterRezColor = blur4;

        if (quality > BloomQuality::Cheap) {
            if (iter == 0) {
                // The bright pass has already read quarterRezColor, so from here it can serve as
                // the accumulator; the first iteration replaces its contents.
                ClearToBlack(quarterRezColor);
                Graphics::Blit(secondQuarterRezColor, quarterRezColor);
            } else {
                // Later iterations draw on top of what the earlier ones left, so the old contents
                // have to be kept for this draw.
                quarterRezColor->MarkRestoreExpected();
                Graphics::Blit(secondQuarterRezColor, quarterRezColor, blend, 10);
            }
        }
    }
    if (quality > BloomQuality::Cheap) {
        // Brings the accumulated blur back into secondQuarterRezColor, where the Cheap path
        // already has its result. From here on both paths agree, and quarterRezColor is free as
        // scratch for the flares.
        ClearToBlack(secondQuarterRezColor);
        Graphics::Blit(quarterRezColor, secondQuarterRezColor, blend, 6);
    }

    if (lensflareIntensity > Mathf::Epsilon) {
        RenderTexture* rtFlares4 = temporaries.Get(rtW4, rtH4, 0, format);
        if (lensflareMode == LensFlareStyle::Ghosting) {
            BrightFilter(lensflareThreshhold, secondQuarterRezColor, rtFlares4);
            if (quality > BloomQuality::Cheap) {
                // Here the offset is 1.5 texels of the target, unlike the main blur: at a height
                // of 270 it is 1.5 / 270, about 0.0056. The vertical blur goes to quarterRezColor
                // and the horizontal one comes back to rtFlares4.
                blurAndFlares->SetColor(
                    offsets,
                    AsColor(Vector4{0.0f, 1.5f / static_cast<float>(quarterRezColor->get_height()), 0.0f, 0.0f}));
                ClearToBlack(quarterRezColor);
                Graphics::Blit(rtFlares4, quarterRezColor, blurAndFlares, 4);
                blurAndFlares->SetColor(
                    offsets,
                    AsColor(Vector4{1.5f / static_cast<float>(quarterRezColor->get_width()), 0.0f, 0.0f, 0.0f}));
                ClearToBlack(rtFlares4);
                Graphics::Blit(quarterRezColor, rtFlares4, blurAndFlares, 4);
            }
            // Source and target are the same, so without a mask this call changes nothing.
            Vignette(0.975f, rtFlares4, rtFlares4);
            BlendFlares(rtFlares4, secondQuarterRezColor);
        } else {
            // The angle is in radians; 0 gives the direction (1, 0), a horizontal streak.
            const float flareXRot = std::cos(flareRotation);
            const float flareyRot = std::sin(flareRotation);
            const float stretchWidth = hollyStretchWidth / widthOverHeight * oneOverBaseSize;
            blurAndFlares->SetColor(offsets, AsColor(Vector4{flareXRot, flareyRot, 0.0f, 0.0f}));
            blurAndFlares->SetColor(IdsBloom().threshhold, AsColor(Vector4{lensflareThreshhold, 1.0f, 0.0f, 0.0f}));
            // Colour A's own alpha weakens the tint: with the default 0.75 and an intensity of 1,
            // red is sent as 0.4 * 0.75 = 0.3.
            blurAndFlares->SetColor(IdsBloom().tintColor,
                                    AsColor(Scaled(AsVector(flareColorA), flareColorA.a * lensflareIntensity)));
            blurAndFlares->SetFloat(IdsBloom().saturation, lensFlareSaturation);
            // The cut and tint read this frame's bright-passed quarter image (the flare texture just taken holds
            // nothing drawn this frame).
            quarterRezColor->DiscardContents();
            Graphics::Blit(secondQuarterRezColor, quarterRezColor, blurAndFlares, 2);
            rtFlares4->DiscardContents();
            Graphics::Blit(quarterRezColor, rtFlares4, blurAndFlares, 3);
            blurAndFlares->SetColor(offsets,
                                    AsColor(Vector4{flareXRot * stretchWidth, flareyRot * stretchWidth, 0.0f, 0.0f}));
            const int32_t stretch = IdsBloom().stretchWidth;
            // The three stretches double in width, 2.5, 5 and 10 by default, each reading the
            // result of the one before. The last ends in quarterRezColor, which the code below
            // expects.
            blurAndFlares->SetFloat(stretch, hollyStretchWidth);
            quarterRezColor->DiscardContents();
            Graphics::Blit(rtFlares4, quarterRezColor, blurAndFlares, 1);
            blurAndFlares->SetFloat(stretch, hollyStretchWidth * 2.0f);
            rtFlares4->DiscardContents();
            Graphics::Blit(quarterRezColor, rtFlares4, blurAndFlares, 1);
            blurAndFlares->SetFloat(stretch, hollyStretchWidth * 4.0f);
            quarterRezColor->DiscardContents();
            Graphics::Blit(rtFlares4, quarterRezColor, blurAndFlares, 1);
            // Each round makes two draws along the streak and ends in quarterRezColor again, so
            // the result is in the same place for any count, including 0, which skips the loop.
            for (int32_t iter = 0; iter < hollywoodFlareBlurIterations; ++iter) {
                const float s = hollyStretchWidth * 2.0f / widthOverHeight * oneOverBaseSize;
                blurAndFlares->SetColor(offsets, AsColor(Vector4{s * flareXRot, s * flareyRot, 0.0f, 0.0f}));
                rtFlares4->DiscardContents();
                Graphics::Blit(quarterRezColor, rtFlares4, blurAndFlares, 4);
                blurAndFlares->SetColor(offsets, AsColor(Vector4{s * flareXRot, s * flareyRot, 0.0f, 0.0f}));
                quarterRezColor->DiscardContents();
                Graphics::Blit(rtFlares4, quarterRezColor, blurAndFlares, 4);
            }
            if (lensflareMode == LensFlareStyle::Combined) {
                // The masked copy feeds the ghosts, which are drawn over the unmasked streak in
                // quarterRezColor; the AddTo below then adds both to the bloom at once.
                Vignette(1.0f, quarterRezColor, rtFlares4);
                BlendFlares(rtFlares4, quarterRezColor);
            }
            AddTo(1.0f, quarterRezColor, secondQuarterRezColor);
        }
        temporaries.Release(rtFlares4);
    }

    // Must follow the flares: AddTo writes the same intensity property with 1, and Vignette puts
    // its mask in the same texture slot that receives the source on the next line.
    blend->SetFloat(IdsBloom().intensity, bloomIntensity);
    blend->SetTexture(IdsBloom().colorBuffer, source);
    if (quality > BloomQuality::Cheap) {
        RenderTexture* halfRezColorUp = temporaries.Get(rtW2, rtH2, 0, format);
        // Enlarges in two steps, through half size, where the Cheap path goes straight from a
        // quarter to the destination.
        Graphics::Blit(secondQuarterRezColor, halfRezColorUp);
        Graphics::Blit(halfRezColorUp, destination, blend, realBlendMode);
        temporaries.Release(halfRezColorUp);
    } else {
        Graphics::Blit(secondQuarterRezColor, destination, blend, realBlendMode);
    }
    temporaries.Release(quarterRezColor);
    temporaries.Release(secondQuarterRezColor);
}

// Leaves the intensity property of the shared blend material changed, so a caller that draws with
// that material afterwards has to set it again.
void Bloom::AddTo(float intensity_, RenderTexture* from, RenderTexture* to)
{
    Ref<Material> blend = screenBlend;
    blend->SetFloat(IdsBloom().intensity, intensity_);
    Ref<RenderTexture>(to)->MarkRestoreExpected();
    Graphics::Blit(from, to, blend, 9);
}

void Bloom::BlendFlares(RenderTexture* from, RenderTexture* to)
{
    SetGhostColors(lensFlareMaterial, {flareColorA, flareColorB, flareColorC, flareColorD}, lensflareIntensity);
    Ref<RenderTexture>(to)->MarkRestoreExpected();
    Graphics::Blit(from, to, lensFlareMaterial);
}

// Puts one threshold in all four channels and uses pass 0; BrightFilterColor sends a threshold per
// channel and uses pass 1.
void Bloom::BrightFilter(float thresh, RenderTexture* from, RenderTexture* to)
{
    Ref<Material> bright = brightPassFilterMaterial;
    bright->SetColor(IdsBloom().threshhold, AsColor(Vector4{thresh, thresh, thresh, thresh}));
    Graphics::Blit(from, to, bright, 0);
}

void Bloom::BrightFilterColor(Color threshColor, RenderTexture* from, RenderTexture* to)
{
    Ref<Material> bright = brightPassFilterMaterial;
    bright->SetColor(IdsBloom().threshhold, AsColor(AsVector(threshColor)));
    Graphics::Blit(from, to, bright, 1);
}

// The first argument is ignored, so the callers' 0.975 and 1 make no difference. Without a mask
// the image is copied as it is, or left alone when source and target are the same texture.
void Bloom::Vignette(float, RenderTexture* from, RenderTexture* to)
{
    if (Present(lensFlareVignetteMask)) {
        Ref<Material> blend = screenBlend;
        blend->SetTexture(IdsBloom().colorBuffer, lensFlareVignetteMask);
        Ref<RenderTexture>(to)->MarkRestoreExpected();
        // A texture shouldn't be read while it is being drawn to, so the in-place case passes no
        // source and lets pass 7 work on the contents already in the target; pass 3 reads a
        // separate source.
        if (from == to)
            Graphics::Blit(nullptr, to, blend, 7);
        else
            Graphics::Blit(from, to, blend, 3);
    } else if (from != to) {
        ClearToBlack(to);
        Graphics::Blit(from, to);
    }
}

TRANSIL_DEFINE_CLASS(Bloom, "CameraFx", "Bloom", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Bloom and Glow/Bloom");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(AddTo);
    TRANSIL_METHOD(BlendFlares);
    TRANSIL_METHOD(BrightFilter);
    // Shares its registered name with the method above; the two differ in the first parameter, a
    // float there and a Color here.
    TRANSIL_METHOD_AS(BrightFilterColor, "BrightFilter");
    TRANSIL_METHOD(Vignette);
}

}  // namespace CameraFx

// Because the values serve as pass indices, renumbering them would also change which pass draws
// the composite.
TRANSIL_DEFINE_ENUM(CameraFx::BloomScreenBlendMode, "CameraFx", "BloomScreenBlendMode", "Packages")
{
    b.Value("Screen", 0);
    b.Value("Add", 1);
}
TRANSIL_DEFINE_ENUM(CameraFx::HDRBloomMode, "CameraFx", "HDRBloomMode", "Packages")
{
    b.Value("Auto", 0);
    b.Value("On", 1);
    b.Value("Off", 2);
}
TRANSIL_DEFINE_ENUM(CameraFx::BloomQuality, "CameraFx", "BloomQuality", "Packages")
{
    b.Value("Cheap", 0);
    b.Value("High", 1);
}
// OnRenderImage singles out Ghosting and treats the other values as streaks, with Combined adding
// ghosts on top.
TRANSIL_DEFINE_ENUM(CameraFx::LensFlareStyle, "CameraFx", "LensFlareStyle", "Packages")
{
    b.Value("Ghosting", 0);
    b.Value("Anamorphic", 1);
    b.Value("Combined", 2);
}
TRANSIL_DEFINE_ENUM(CameraFx::TweakMode, "CameraFx", "TweakMode", "Packages")
{
    b.Value("Basic", 0);
    b.Value("Complex", 1);
}
