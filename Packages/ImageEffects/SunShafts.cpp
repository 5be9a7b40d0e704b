#include "Packages/ImageEffects/SunShafts.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

void SunShafts::Ctor()
{
    PostEffectsBase::Ctor();
    resolution = SunShaftsResolution::Normal;
    screenBlendMode = ShaftsScreenBlendMode::Screen;
    radialBlurIterations = 2;
    sunColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    sunShaftBlurRadius = 2.5f;
    sunShaftIntensity = 1.15f;
    useSkyBoxAlpha = 0.75f;
    maxRadius = 0.75f;
    useDepthTexture = true;
}

bool SunShafts::CheckResourcesSlot()
{
    CheckSupport(useDepthTexture);
    sunShaftsMaterial = CheckShaderAndCreateMaterial(sunShaftsShader, sunShaftsMaterial);
    simpleClearMaterial = CheckShaderAndCreateMaterial(simpleClearShader, simpleClearMaterial);
    if (!isSupported)
        ReportAutoDisable();
    return isSupported;
}

void SunShafts::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!CheckResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    Ref<Camera> camera = GetComponent<Camera>();
    if (useDepthTexture)
        camera->set_depthTextureMode(static_cast<DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) | static_cast<int32_t>(DepthTextureMode::Depth)));
    int32_t divider = 4;
    if (resolution == SunShaftsResolution::Normal)
        divider = 2;
    else if (resolution == SunShaftsResolution::High)
        divider = 1;
    Vector3 v{0.5f, 0.5f, 0.0f};
    if (Present(sunTransform))
        v = camera->WorldToViewportPoint(sunTransform->get_position());

    Ref<RenderTexture> src = source;
    Ref<Material> mat = sunShaftsMaterial;
    const int32_t rtW = src->get_width() / divider;
    const int32_t rtH = src->get_height() / divider;
    FrameTemporaries temporaries;
    RenderTexture* lrColorB = temporaries.Get(rtW, rtH, 0);
    String* blurRadius = String::New("_BlurRadius4");
    String* sunPosition = String::New("_SunPosition");
    mat->SetVector(blurRadius, Vector4{sunShaftBlurRadius, sunShaftBlurRadius, 0.0f, 0.0f});
    mat->SetVector(sunPosition, Vector4{v.x, v.y, v.z, maxRadius});
    mat->SetFloat(String::New("_NoSkyBoxMask"), 1.0f - useSkyBoxAlpha);
    if (useDepthTexture) {
        Graphics::Blit(source, lrColorB, mat, 2);
    } else {
        RenderTexture* tmpBuffer = temporaries.Get(src->get_width(), src->get_height(), 0);
        RenderTexture::set_active(tmpBuffer);
        GL::ClearWithSkybox(false, camera);
        mat->SetTexture(String::New("_Skybox"), tmpBuffer);
        Graphics::Blit(source, lrColorB, mat, 3);
        temporaries.Release(tmpBuffer);
    }
    DrawBorder(lrColorB, simpleClearMaterial);

    radialBlurIterations = Mathf::ClampInt(radialBlurIterations, 1, 4);
    float ofs = sunShaftBlurRadius * (1.0f / 768.0f);
    mat->SetVector(blurRadius, Vector4{ofs, ofs, 0.0f, 0.0f});
    mat->SetVector(sunPosition, Vector4{v.x, v.y, v.z, maxRadius});
    for (int32_t it2 = 0; it2 < radialBlurIterations; ++it2) {
        RenderTexture* lrColorA = temporaries.Get(rtW, rtH, 0);
        Graphics::Blit(lrColorB, lrColorA, mat, 1);
        temporaries.Release(lrColorB);
        ofs = sunShaftBlurRadius * ((static_cast<float>(it2) * 2.0f + 1.0f) * 6.0f) / 768.0f;
        mat->SetVector(blurRadius, Vector4{ofs, ofs, 0.0f, 0.0f});
        lrColorB = temporaries.Get(rtW, rtH, 0);
        Graphics::Blit(lrColorA, lrColorB, mat, 1);
        temporaries.Release(lrColorA);
        ofs = sunShaftBlurRadius * ((static_cast<float>(it2) * 2.0f + 2.0f) * 6.0f) / 768.0f;
        mat->SetVector(blurRadius, Vector4{ofs, ofs, 0.0f, 0.0f});
    }
    if (v.z >= 0.0f)
        mat->SetVector(String::New("_SunColor"),
                       Vector4{sunColor.r * sunShaftIntensity, sunColor.g * sunShaftIntensity,
                               sunColor.b * sunShaftIntensity, sunColor.a * sunShaftIntensity});
    else
        mat->SetVector(String::New("_SunColor"), Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    mat->SetTexture(String::New("_ColorBuffer"), lrColorB);
    Graphics::Blit(source, destination, mat, screenBlendMode == ShaftsScreenBlendMode::Screen ? 0 : 4);
    temporaries.Release(lrColorB);
}

TRANSIL_DEFINE_CLASS(SunShafts, "CameraFx", "SunShafts", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Rendering/Sun Shafts");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::SunShaftsResolution, "CameraFx", "SunShaftsResolution", "Packages")
{
    b.Value("Low", 0);
    b.Value("Normal", 1);
    b.Value("High", 2);
}
TRANSIL_DEFINE_ENUM(CameraFx::ShaftsScreenBlendMode, "CameraFx", "ShaftsScreenBlendMode", "Packages")
{
    b.Value("Screen", 0);
    b.Value("Add", 1);
}
