/*
 * Draws light shafts as a camera image effect. OnRenderImage does the work with the two materials
 * that CheckResourcesSlot leaves in fields. Its passes share one material, so properties must be
 * set before the Blit that reads them. Mask and blur pass between two small temporary targets, and
 * the final blend reads the last one as _ColorBuffer.
 */
#include "Packages/ImageEffects/SunShafts.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct SunShaftsIds {
    int32_t blurRadius4 = PropertyId("_BlurRadius4");
    int32_t colorBuffer = PropertyId("_ColorBuffer");
    int32_t noSkyBoxMask = PropertyId("_NoSkyBoxMask");
    int32_t skybox = PropertyId("_Skybox");
    int32_t sunColor = PropertyId("_SunColor");
    int32_t sunPosition = PropertyId("_SunPosition");
};

const SunShaftsIds& IdsSunShafts() { return IdsOnce<SunShaftsIds>(); }

}  // namespace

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

// The material already held goes in with its shader and the result replaces it in the same field.
// Turning useDepthTexture off also drops the demand for depth support.
bool SunShafts::CheckResourcesSlot()
{
    CheckSupport(useDepthTexture);
    sunShaftsMaterial = CheckShaderAndCreateMaterial(sunShaftsShader, sunShaftsMaterial);
    simpleClearMaterial = CheckShaderAndCreateMaterial(simpleClearShader, simpleClearMaterial);
    return EndResourceCheck();
}

void SunShafts::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Camera> camera = GetComponent<Camera>();
    // The depth flag is or-ed in, so modes already asked of this camera stay on.
    if (useDepthTexture)
        camera->set_depthTextureMode(static_cast<DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) | static_cast<int32_t>(DepthTextureMode::Depth)));
    // Low keeps 4. A 1920 x 1080 source gets 480 x 270 targets at Low, 960 x 540 at Normal and
    // full size at High.
    int32_t divider = 4;
    if (resolution == SunShaftsResolution::Normal)
        divider = 2;
    else if (resolution == SunShaftsResolution::High)
        divider = 1;
    // With no sun transform the shafts start from the middle of the view, and a z of 0 still
    // passes the v.z >= 0 test below.
    Vector3 v{0.5f, 0.5f, 0.0f};
    if (Present(sunTransform))
        v = camera->WorldToViewportPoint(sunTransform->get_position());

    Ref<RenderTexture> src = source;
    Ref<Material> mat = sunShaftsMaterial;
    const int32_t rtW = src->get_width() / divider;
    const int32_t rtH = src->get_height() / divider;
    FrameTemporaries temporaries;
    RenderTexture* lrColorB = temporaries.Get(rtW, rtH, 0);
    const int32_t blurRadius = IdsSunShafts().blurRadius4;
    const int32_t sunPosition = IdsSunShafts().sunPosition;
    mat->SetColor(blurRadius, AsColor(Vector4{sunShaftBlurRadius, sunShaftBlurRadius, 0.0f, 0.0f}));
    mat->SetColor(sunPosition, AsColor(Vector4{v.x, v.y, v.z, maxRadius}));
    mat->SetFloat(IdsSunShafts().noSkyBoxMask, 1.0f - useSkyBoxAlpha);
    if (useDepthTexture) {
        Graphics::Blit(source, lrColorB, mat, 2);
    } else {
        // The skybox alone is drawn at full source size for pass 3, so the buffer can go back only
        // after that Blit.
        RenderTexture* tmpBuffer = temporaries.Get(src->get_width(), src->get_height(), 0);
        RenderTexture::set_active(tmpBuffer);
        GL::ClearWithSkybox(false, camera);
        mat->SetTexture(IdsSunShafts().skybox, tmpBuffer);
        Graphics::Blit(source, lrColorB, mat, 3);
        temporaries.Release(tmpBuffer);
    }
    DrawBorder(lrColorB, simpleClearMaterial);

    // The clamped count is written back to the public field: a script that set 9 reads 4
    // afterwards.
    radialBlurIterations = Mathf::ClampInt(radialBlurIterations, 1, 4);
    float ofs = sunShaftBlurRadius * (1.0f / 768.0f);
    mat->SetColor(blurRadius, AsColor(Vector4{ofs, ofs, 0.0f, 0.0f}));
    mat->SetColor(sunPosition, AsColor(Vector4{v.x, v.y, v.z, maxRadius}));
    // Each turn blurs B into A and A back into B, so the result ends in lrColorB. The radius for a
    // Blit is set at the end of the step before it. With radius 2.5 and two turns, the four passes
    // use 1, 6, 12 and 18 times 2.5 / 768, about 0.003, 0.020, 0.039 and 0.059.
    for (int32_t it2 = 0; it2 < radialBlurIterations; ++it2) {
        RenderTexture* lrColorA = temporaries.Get(rtW, rtH, 0);
        Graphics::Blit(lrColorB, lrColorA, mat, 1);
        temporaries.Release(lrColorB);
        ofs = sunShaftBlurRadius * ((static_cast<float>(it2) * 2.0f + 1.0f) * 6.0f) / 768.0f;
        mat->SetColor(blurRadius, AsColor(Vector4{ofs, ofs, 0.0f, 0.0f}));
        lrColorB = temporaries.Get(rtW, rtH, 0);
        Graphics::Blit(lrColorA, lrColorB, mat, 1);
        temporaries.Release(lrColorA);
        ofs = sunShaftBlurRadius * ((static_cast<float>(it2) * 2.0f + 2.0f) * 6.0f) / 768.0f;
        mat->SetColor(blurRadius, AsColor(Vector4{ofs, ofs, 0.0f, 0.0f}));
    }
    // A negative z puts the sun behind the camera; the blend still runs, but with a zero colour.
    if (v.z >= 0.0f)
        mat->SetColor(IdsSunShafts().sunColor,
                      AsColor(Vector4{sunColor.r * sunShaftIntensity, sunColor.g * sunShaftIntensity,
                                      sunColor.b * sunShaftIntensity, sunColor.a * sunShaftIntensity}));
    else
        mat->SetColor(IdsSunShafts().sunColor, AsColor(Vector4{0.0f, 0.0f, 0.0f, 0.0f}));
    mat->SetTexture(IdsSunShafts().colorBuffer, lrColorB);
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

// These numbers must stay equal to the enum values in the header.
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
