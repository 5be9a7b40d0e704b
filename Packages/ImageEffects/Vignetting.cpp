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

void Vignetting::Ctor()
{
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
    vignetteMaterial = CheckShaderAndCreateMaterial(vignetteShader, vignetteMaterial);
    separableBlurMaterial = CheckShaderAndCreateMaterial(separableBlurShader, separableBlurMaterial);
    chromAberrationMaterial = CheckShaderAndCreateMaterial(chromAberrationShader, chromAberrationMaterial);
    if (!isSupported)
        ReportAutoDisable();
    return isSupported;
}

void Vignetting::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!CheckResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    Ref<RenderTexture> src = source;
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    const int32_t format = src->get_format();
    const bool prepass = std::fabs(blur) > 0.0f || std::fabs(intensity) > 0.0f;
    FrameTemporaries temporaries;
    RenderTexture* color = nullptr;
    RenderTexture* color2A = nullptr;
    if (prepass) {
        const float widthOverHeight = static_cast<float>(w) / static_cast<float>(h);
        const float oneOverBaseSize = 1.0f / 512.0f;
        color = temporaries.Get(w, h, 0, format);
        if (std::fabs(blur) > 0.0f) {
            Ref<Material> blurMat = separableBlurMaterial;
            color2A = temporaries.Get(w / 2, h / 2, 0, format);
            Graphics::Blit(source, color2A, chromAberrationMaterial, 0);
            for (int32_t i = 0; i < 2; ++i) {
                blurMat->SetVector(String::New("offsets"), Vector4{0.0f, blurSpread * oneOverBaseSize, 0.0f, 0.0f});
                RenderTexture* color2B = temporaries.Get(w / 2, h / 2, 0, format);
                Graphics::Blit(color2A, color2B, blurMat);
                temporaries.Release(color2A);
                blurMat->SetVector(String::New("offsets"),
                                   Vector4{blurSpread * oneOverBaseSize / widthOverHeight, 0.0f, 0.0f, 0.0f});
                color2A = temporaries.Get(w / 2, h / 2, 0, format);
                Graphics::Blit(color2B, color2A, blurMat);
                temporaries.Release(color2B);
            }
        }
        Ref<Material> vignette = vignetteMaterial;
        vignette->SetFloat(String::New("_Intensity"), intensity);
        vignette->SetFloat(String::New("_Blur"), blur);
        vignette->SetTexture(String::New("_VignetteTex"), color2A);
        Graphics::Blit(source, color, vignette, 0);
    }
    Ref<Material> aberration = chromAberrationMaterial;
    aberration->SetFloat(String::New("_ChromaticAberration"), chromaticAberration);
    aberration->SetFloat(String::New("_AxialAberration"), axialAberration);
    aberration->SetVector(String::New("_BlurDistance"), Vector4{-blurDistance, blurDistance, 0.0f, 0.0f});
    aberration->SetFloat(String::New("_Luminance"), 1.0f / Mathf::Max(Mathf::Epsilon, luminanceDependency));
    RenderTexture* input = prepass ? color : source;
    Ref<RenderTexture>(input)->set_wrapMode(1);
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
