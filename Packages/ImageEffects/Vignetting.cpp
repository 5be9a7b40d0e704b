/*
 * Draws a frame in up to three steps that feed one another: a blurred half-size copy of the
 * source, a full-size image combining that copy with the source, and the aberration pass that
 * writes the destination. OnRenderImage starts with the resource check, because the steps draw
 * with the materials that CheckResourcesSlot builds from the shaders. The intermediate images come
 * from one pool object local to the call.
 */
#include "Packages/ImageEffects/Vignetting.h"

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
struct VignettingIds {
    int32_t axialAberration = PropertyId("_AxialAberration");
    int32_t blur = PropertyId("_Blur");
    int32_t blurDistance = PropertyId("_BlurDistance");
    int32_t chromaticAberration = PropertyId("_ChromaticAberration");
    int32_t intensity = PropertyId("_Intensity");
    int32_t luminance = PropertyId("_Luminance");
    // This name has no leading underscore, unlike the others; it must match the shader's spelling
    // exactly.
    int32_t offsets = PropertyId("offsets");
    int32_t vignetteTex = PropertyId("_VignetteTex");
};

const VignettingIds& IdsVignetting() { return IdsOnce<VignettingIds>(); }

}  // namespace

void Vignetting::Ctor()
{
    // The base runs first so that it cannot overwrite the defaults below, which give darkening
    // without blur: intensity 0.375, blur 0.
    PostEffectsBase::Ctor();
    mode = AberrationMode::Simple;
    intensity = 0.375f;
    chromaticAberration = 0.2f;
    axialAberration = 0.5f;
    blur = 0.0f;
    blurSpread = 0.75f;
    luminanceDependency = 0.25f;
    blurDistance = 2.5f;
}

bool Vignetting::CheckResourcesSlot()
{
    CheckSupport(false);
    // The old material goes in with its shader and the result replaces it. All three are tried
    // before EndResourceCheck gives the verdict.
    vignetteMaterial = CheckShaderAndCreateMaterial(vignetteShader, vignetteMaterial);
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader, separableBlurMaterial);
    chromAberrationMaterial = CheckShaderAndCreateMaterial(chromAberrationShader, chromAberrationMaterial);
    return EndResourceCheck();
}

void Vignetting::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<RenderTexture> src = source;
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    const int32_t format = src->get_format();
    // Magnitudes are tested, so a negative setting also turns the prepass on.
    const bool prepass = std::fabs(blur) > 0.0f || std::fabs(intensity) > 0.0f;
    FrameTemporaries temporaries;
    RenderTexture* color = nullptr;
    RenderTexture* color2A = nullptr;
    if (prepass) {
        const float widthOverHeight = static_cast<float>(w) / static_cast<float>(h);
        // The horizontal step is later divided by the aspect ratio to make both steps equal in
        // pixels: at 1920 x 1080 and spread 0.75, 0.00146 of 540 rows and 0.00082 of 960 columns
        // are both about 0.79.
        const float oneOverBaseSize = 1.0f / 512.0f;
        color = temporaries.Get(w, h, 0, format);
        if (std::fabs(blur) > 0.0f) {
            Ref<Material> blurMat = separableBlurMaterial;
            color2A = temporaries.Get(w / 2, h / 2, 0, format);
            Graphics::Blit(source, color2A, chromAberrationMaterial, 0);
            for (int32_t i = 0; i < 2; ++i) {
                blurMat->SetColor(IdsVignetting().offsets,
                                  AsColor(Vector4{0.0f, blurSpread * oneOverBaseSize, 0.0f, 0.0f}));
                RenderTexture* color2B = temporaries.Get(w / 2, h / 2, 0, format);
                Graphics::Blit(color2A, color2B, blurMat);
                // Releasing an input once it is drawn keeps at most two half-size images in use
                // through both rounds.
                temporaries.Release(color2A);
                blurMat->SetColor(IdsVignetting().offsets,
                                  AsColor(Vector4{blurSpread * oneOverBaseSize / widthOverHeight, 0.0f, 0.0f, 0.0f}));
                color2A = temporaries.Get(w / 2, h / 2, 0, format);
                Graphics::Blit(color2B, color2A, blurMat);
                temporaries.Release(color2B);
            }
        }
        Ref<Material> vignette = vignetteMaterial;
        vignette->SetFloat(IdsVignetting().intensity, intensity);
        vignette->SetFloat(IdsVignetting().blur, blur);
        vignette->SetTexture(IdsVignetting().vignetteTex, color2A);
        Graphics::Blit(source, color, vignette, 0);
    }
    Ref<Material> aberration = chromAberrationMaterial;
    aberration->SetFloat(IdsVignetting().chromaticAberration, chromaticAberration);
    aberration->SetFloat(IdsVignetting().axialAberration, axialAberration);
    aberration->SetColor(IdsVignetting().blurDistance, AsColor(Vector4{-blurDistance, blurDistance, 0.0f, 0.0f}));
    // The shader gets the reciprocal, 4 for the default 0.25; the lower bound keeps a setting of
    // zero from dividing by zero.
    aberration->SetFloat(IdsVignetting().luminance, 1.0f / Mathf::Max(Mathf::Epsilon, luminanceDependency));
    RenderTexture* input = prepass ? color : source;
    // Without a prepass this sets the mode on the caller's source itself, which keeps it
    // afterwards.
    Ref<RenderTexture>(input)->set_wrapMode(1);
    // Pass 0 of this material makes the half-size copy above, so the modes start at pass 1.
    Graphics::Blit(input, destination, aberration, mode == AberrationMode::Advanced ? 2 : 1);
    temporaries.Release(color);
    temporaries.Release(color2A);
}

TRANSIL_DEFINE_CLASS(Vignetting, "CameraFx", "Vignetting", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Camera/Vignette and Chromatic Aberration");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::AberrationMode, "CameraFx", "AberrationMode", "Packages")
{
    b.Value("Simple", 0);
    b.Value("Advanced", 1);
}
