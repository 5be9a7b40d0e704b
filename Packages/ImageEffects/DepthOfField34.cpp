/*
 * Blurs the parts of a camera image that lie out of focus, with optional bokeh sprites on top.
 * OnRenderImage turns the focus settings into normalised depths, takes the work textures from
 * AllocateTextures, and writes the circle of confusion into the source's alpha. It then blurs and
 * composites the background and, if asked, repeats the work for the foreground. The helpers share
 * state through fields: the work textures, the blur scale in widthOverHeight and oneOverBaseSize,
 * and two materials whose properties stay set from one blit to the next. The order of property
 * changes and blits therefore matters throughout.
 */
#include "Packages/ImageEffects/DepthOfField34.h"

#include "Packages/ImageEffects/EffectHelpers.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct DepthOfField34Ids {
    int32_t arScale = PropertyId("_ArScale");
    int32_t curveParams = PropertyId("_CurveParams");
    int32_t foregroundBlurExtrude = PropertyId("_ForegroundBlurExtrude");
    int32_t intensity = PropertyId("_Intensity");
    int32_t invRenderTargetSize = PropertyId("_InvRenderTargetSize");
    int32_t mainTex = PropertyId("_MainTex");
    // This name has no leading underscore, unlike the others here, and must stay as the shader
    // spells it.
    int32_t offsets = PropertyId("offsets");
    int32_t source = PropertyId("_Source");
    int32_t tapHigh = PropertyId("_TapHigh");
    int32_t tapLow = PropertyId("_TapLow");
    int32_t tapLowBackground = PropertyId("_TapLowBackground");
    int32_t tapLowForeground = PropertyId("_TapLowForeground");
    int32_t tapMedium = PropertyId("_TapMedium");
    int32_t threshhold = PropertyId("_Threshhold");
};

const DepthOfField34Ids& IdsDepthOfField34() { return IdsOnce<DepthOfField34Ids>(); }

}  // namespace

namespace {

// Gives the frame's work textures back however the frame ends, an exception in a blit included.
struct Dof34FrameScope {
    DepthOfField34* effect;
    ~Dof34FrameScope() { effect->ReleaseTextures(); }
};

// The offsets stay on the material until the next call, so this comes before each blur blit that
// needs another direction.
void SetDofOffsets(Material* material, float x, float y)
{
    Ref<Material>(material)->SetColor(IdsDepthOfField34().offsets, AsColor(Vector4{x, y, 0.0f, 0.0f}));
}

// A temporary of at least 1 x 1.
RenderTexture* Dof34Temporary(int32_t width, int32_t height, int32_t format)
{
    // Dividing a small frame can give 0: a width of 3 over a divider of 4 does, and is raised to
    // 1.
    return RenderTexture::GetTemporary(std::max(1, width), std::max(1, height), 0, format);
}

}  // namespace

void DepthOfField34::Ctor()
{
    PostEffectsBase::Ctor();
    quality = Dof34QualitySetting::OnlyBackground;
    resolution = DofResolution::Low;
    simpleTweakMode = true;
    focalPoint = 1.0f;
    smoothness = 0.5f;
    focalZDistance = 0.0f;
    focalZStartCurve = 1.0f;
    focalZEndCurve = 1.0f;
    focalStartCurve = 2.0f;
    focalEndCurve = 2.0f;
    focalDistance01 = 0.1f;
    focalSize = 0.0f;
    bluriness = DofBlurriness::High;
    maxBlurSpread = 1.75f;
    foregroundBlurExtrude = 1.15f;
    visualize = false;
    bokehDestination = BokehDestination::Background;
    widthOverHeight = 1.25f;
    oneOverBaseSize = 1.0f / 512.0f;
    bokeh = false;
    bokehSupport = true;
    bokehScale = 2.4f;
    bokehIntensity = 0.15f;
    bokehThreshholdContrast = 0.1f;
    bokehThreshholdLuminance = 0.55f;
    bokehDownsample = 1;
}

void DepthOfField34::OnEnableSlot()
{
    Ref<Camera> camera = GetComponent<Camera>();
    // The depth flag is added with OR, so modes that others have asked of this camera stay on.
    camera->set_depthTextureMode(static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) |
                                                               static_cast<int32_t>(DepthTextureMode::Depth)));
}

bool DepthOfField34::CheckResourcesSlot()
{
    CheckSupport(true);
    CreateMaterials();
    return EndResourceCheck();
}

void DepthOfField34::CreateMaterials()
{
    dofBlurMaterial = CheckShaderAndCreateMaterial(dofBlurShader, dofBlurMaterial);
    dofMaterial = CheckShaderAndCreateMaterial(dofShader, dofMaterial);
    // Worked out again at each check. A missing or unsupported bokeh shader just clears this flag,
    // and OnRenderImage then draws without bokeh.
    bokehSupport = Present(bokehShader) && bokehShader->get_isSupported();
    if (bokeh && bokehSupport && Present(bokehShader))
        bokehMaterial = CheckShaderAndCreateMaterial(bokehShader, bokehMaterial);
}

// AddBokeh gets its meshes from Quads, and they are given up here.
void DepthOfField34::OnDisable() { Quads::Cleanup(); }

// Turns a world distance into a share of the depth range by projecting a point straight ahead of
// the camera. With near 0.3, far 1000 and a distance of 10, the point lies 9.7 ahead, and a
// viewport depth of 9.7 gives 9.7 / 999.7, about 0.0097.
float DepthOfField34::FocalDistance01(float worldDist)
{
    Ref<Camera> camera = GetComponent<Camera>();
    Ref<Transform> transform = camera->get_transform();
    const Vector3 at = transform->get_position() + transform->get_forward() * (worldDist - camera->get_nearClipPlane());
    return camera->WorldToViewportPoint(at).z / (camera->get_farClipPlane() - camera->get_nearClipPlane());
}

// This and the next method together set the texture sizes. High gives dividers of 1 and 2, Medium
// 2 and 2, Low 2 and 4; a frame of 1024 x 512 at Low thus has work textures of 512 x 256 and 256 x
// 128.
int32_t DepthOfField34::GetDividerBasedOnQuality()
{
    return resolution == DofResolution::Medium || resolution == DofResolution::Low ? 2 : 1;
}

int32_t DepthOfField34::GetLowResolutionDividerBasedOnQuality(int32_t baseDivider)
{
    if (resolution == DofResolution::High || resolution == DofResolution::Low)
        return baseDivider * 2;
    return baseDivider;
}

void DepthOfField34::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    // NaN from a scene takes the lower bound.
    if (!(smoothness >= 0.1f))
        smoothness = 0.1f;
    // The result goes back into the field because AllocateTextures reads it to decide whether the
    // bokeh textures are needed.
    bokeh = bokeh && bokehSupport;
    const float bokehBlurAmplifier = bokeh ? BOKEH_EXTRA_BLUR : 1.0f;
    bool blurForeground = quality >= Dof34QualitySetting::BackgroundAndForeground;

    Ref<Camera> camera = GetComponent<Camera>();
    const float nearClip = camera->get_nearClipPlane();
    const float farClip = camera->get_farClipPlane();
    const float focal01Size = focalSize / (farClip - nearClip);
    // An object in objectFocus takes precedence, and the distance passed in is then ignored.
    // Either way the result lands in focalDistance01.
    auto focusOn = [&](float worldDist) {
        if (Present(objectFocus))
            focalDistance01 = camera->WorldToViewportPoint(objectFocus->get_position()).z / farClip;
        else
            focalDistance01 = FocalDistance01(worldDist);
    };
    // Simple mode derives both curves from the focus depth, and they reach the shader as
    // reciprocals: a depth of 0.1 and a smoothness of 0.5 give 0.05, sent as 20. Otherwise the
    // curves are sent as they were set.
    if (simpleTweakMode) {
        focusOn(focalPoint);
        focalStartCurve = focalDistance01 * smoothness;
        focalEndCurve = focalStartCurve;
    } else {
        focusOn(focalZDistance);
        focalStartCurve = focalZStartCurve;
        focalEndCurve = focalZEndCurve;
    }
    blurForeground = blurForeground && focalPoint > nearClip + Mathf::Epsilon;

    Ref<RenderTexture> src = source;
    // Blur and BlurHex scale their steps by these two fields, and AddBokeh uses the second, so
    // both are set before any of them runs.
    widthOverHeight = static_cast<float>(src->get_width()) / static_cast<float>(src->get_height());
    oneOverBaseSize = 1.0f / 512.0f;

    Ref<Material> dof = dofMaterial;
    Ref<Material> dofBlur = dofBlurMaterial;
    dof->SetFloat(IdsDepthOfField34().foregroundBlurExtrude, foregroundBlurExtrude);
    dof->SetColor(
        IdsDepthOfField34().curveParams,
        AsColor(Vector4{simpleTweakMode ? 1.0f / focalStartCurve : focalStartCurve,
                        simpleTweakMode ? 1.0f / focalEndCurve : focalEndCurve, focal01Size * 0.5f, focalDistance01}));
    // This full-size value holds until the first Downsample, which puts its own target's size in
    // the same property.
    dof->SetColor(IdsDepthOfField34().invRenderTargetSize,
                  AsColor(Vector4{1.0f / static_cast<float>(src->get_width()),
                                  1.0f / static_cast<float>(src->get_height()), 0.0f, 0.0f}));

    const int32_t divider = GetDividerBasedOnQuality();
    const int32_t lowTexDivider = GetLowResolutionDividerBasedOnQuality(divider);
    // Declared before the allocation, so that a failure halfway through still gives back the
    // textures already taken.
    Dof34FrameScope scope{this};
    AllocateTextures(blurForeground, source, divider, lowTexDivider);

    // The circle of confusion into the frame's alpha, drawn from a copy (a texture is not read while it is the
    // target).
    {
        FrameTemporaries temporaries;
        // The copy has the source's own format, so the round trip does not reduce its precision.
        RenderTexture* copy = temporaries.Get(src->get_width(), src->get_height(), 0, src->get_format());
        Graphics::Blit(source, copy);
        src->MarkRestoreExpected();
        Graphics::Blit(copy, source, dof, 3);
    }
    Downsample(source, mediumRezWorkTexture);
    // Blurring in place works because Blur goes through a temporary of its own.
    Blur(mediumRezWorkTexture, mediumRezWorkTexture, DofBlurriness::Low, 4, maxBlurSpread);

    // The destination is a set of bits: 1 is the background, 2 the foreground, and 3 passes both
    // tests.
    const bool bokehBackground = bokeh && (static_cast<int32_t>(bokehDestination) & 1) != 0;
    const bool bokehForeground = bokeh && (static_cast<int32_t>(bokehDestination) & 2) != 0;
    if (bokehBackground) {
        dof->SetColor(IdsDepthOfField34().threshhold,
                      AsColor(Vector4{bokehThreshholdContrast, bokehThreshholdLuminance, 0.95f, 0.0f}));
        // The bokeh input is taken from the medium texture before the low one is blurred. The blur
        // that follows is wider by the bokeh amplifier.
        Graphics::Blit(mediumRezWorkTexture, bokehSource2, dof, 11);
        Graphics::Blit(mediumRezWorkTexture, lowRezWorkTexture);
        Blur(lowRezWorkTexture, lowRezWorkTexture, bluriness, 0, maxBlurSpread * bokehBlurAmplifier);
    } else {
        Downsample(mediumRezWorkTexture, lowRezWorkTexture);
        Blur(lowRezWorkTexture, lowRezWorkTexture, bluriness, 0, maxBlurSpread);
    }
    dofBlur->SetTexture(IdsDepthOfField34().tapLow, lowRezWorkTexture);
    dofBlur->SetTexture(IdsDepthOfField34().tapMedium, mediumRezWorkTexture);
    // There is no source texture here; the inputs are the two set just above.
    Graphics::Blit(nullptr, finalDefocus, dofBlur, 3);
    // The sprites go into finalDefocus before the composite below reads it.
    if (bokehBackground)
        AddBokeh(bokehSource2, bokehSource, finalDefocus);

    dof->SetTexture(IdsDepthOfField34().tapLowBackground, finalDefocus);
    dof->SetTexture(IdsDepthOfField34().tapMedium, mediumRezWorkTexture);
    // Without a foreground pass this is the last blit and goes to destination. With one, the
    // result is held in foregroundTexture for the steps below.
    Graphics::Blit(source, blurForeground ? foregroundTexture : destination, dof, visualize ? 2 : 0);

    if (blurForeground) {
        src->MarkRestoreExpected();
        // The source is overwritten here, and the rest of the branch works from its new content.
        // The medium, low and defocus textures can be reused, since the background composite has
        // already read them.
        Graphics::Blit(foregroundTexture, source, dof, 5);
        Downsample(source, mediumRezWorkTexture);
        BlurFg(mediumRezWorkTexture, mediumRezWorkTexture, DofBlurriness::Low, 2, maxBlurSpread);
        if (bokehForeground) {
            dof->SetColor(IdsDepthOfField34().threshhold,
                          AsColor(Vector4{bokehThreshholdContrast * 0.5f, bokehThreshholdLuminance, 0.0f, 0.0f}));
            Graphics::Blit(mediumRezWorkTexture, bokehSource2, dof, 11);
            Graphics::Blit(mediumRezWorkTexture, lowRezWorkTexture);
            BlurFg(lowRezWorkTexture, lowRezWorkTexture, bluriness, 1, maxBlurSpread * bokehBlurAmplifier);
        } else {
            // The first blur pass also shrinks the image, since Blur sizes its temporary after the
            // low texture.
            BlurFg(mediumRezWorkTexture, lowRezWorkTexture, bluriness, 1, maxBlurSpread);
        }
        Graphics::Blit(lowRezWorkTexture, finalDefocus);
        dof->SetTexture(IdsDepthOfField34().tapLowForeground, finalDefocus);
        Graphics::Blit(source, destination, dof, visualize ? 1 : 4);
        // This has to follow the composite, which would otherwise draw over the sprites.
        if (bokehForeground)
            AddBokeh(bokehSource2, bokehSource, destination);
    }
}

// The level chooses the number of passes: Low runs 2, High the 4 of BlurHex, and VeryHigh those 4
// plus 2 more. A spread of 1.75 on a frame twice as wide as high gives steps of about 0.0034 in y
// and 0.0017 in x, equal in pixels.
void DepthOfField34::Blur(RenderTexture* from, RenderTexture* to, DofBlurriness iterations, int32_t blurPass,
                          float spread)
{
    Ref<RenderTexture> target = to;
    FrameTemporaries temporaries;
    RenderTexture* tmp = temporaries.Get(target->get_width(), target->get_height(), 0, kFormatDefault);
    const float s = spread * oneOverBaseSize;
    const float sx = spread / widthOverHeight * oneOverBaseSize;
    if (static_cast<int32_t>(iterations) > 1) {
        BlurHex(from, to, blurPass, spread, tmp);
        if (static_cast<int32_t>(iterations) > 2) {
            SetDofOffsets(dofBlurMaterial, 0.0f, s);
            Graphics::Blit(to, tmp, dofBlurMaterial, blurPass);
            SetDofOffsets(dofBlurMaterial, sx, 0.0f);
            Graphics::Blit(tmp, to, dofBlurMaterial, blurPass);
        }
    } else {
        SetDofOffsets(dofBlurMaterial, 0.0f, s);
        Graphics::Blit(from, tmp, dofBlurMaterial, blurPass);
        SetDofOffsets(dofBlurMaterial, sx, 0.0f);
        Graphics::Blit(tmp, to, dofBlurMaterial, blurPass);
    }
    temporaries.Release(tmp);
}

void DepthOfField34::BlurFg(RenderTexture* from, RenderTexture* to, DofBlurriness iterations, int32_t blurPass,
                            float spread)
{
    // Set before the blur because Blur itself changes just the offsets on this material.
    Ref<Material>(dofBlurMaterial)->SetTexture(IdsDepthOfField34().tapHigh, from);
    Blur(from, to, iterations, blurPass, spread);
}

// Four passes in turn: vertical, horizontal and the two diagonals. After the first pass from is
// not read as the blit source again, and the even number of passes leaves the result in to, not in
// tmp.
void DepthOfField34::BlurHex(RenderTexture* from, RenderTexture* to, int32_t blurPass, float spread, RenderTexture* tmp)
{
    const float s = spread * oneOverBaseSize;
    const float sx = spread / widthOverHeight * oneOverBaseSize;
    SetDofOffsets(dofBlurMaterial, 0.0f, s);
    Graphics::Blit(from, tmp, dofBlurMaterial, blurPass);
    SetDofOffsets(dofBlurMaterial, sx, 0.0f);
    Graphics::Blit(tmp, to, dofBlurMaterial, blurPass);
    SetDofOffsets(dofBlurMaterial, sx, s);
    Graphics::Blit(to, tmp, dofBlurMaterial, blurPass);
    SetDofOffsets(dofBlurMaterial, sx, -s);
    Graphics::Blit(tmp, to, dofBlurMaterial, blurPass);
}

void DepthOfField34::Downsample(RenderTexture* from, RenderTexture* to)
{
    Ref<RenderTexture> target = to;
    // The size sent is that of the target and not of the input, and it stays on dofMaterial
    // afterwards.
    Ref<Material>(dofMaterial)
        ->SetColor(IdsDepthOfField34().invRenderTargetSize,
                   AsColor(Vector4{1.0f / static_cast<float>(target->get_width()),
                                   1.0f / static_cast<float>(target->get_height()), 0.0f, 0.0f}));
    Graphics::Blit(from, to, dofMaterial, SMOOTH_DOWNSAMPLE_PASS);
}

void DepthOfField34::AddBokeh(RenderTexture* bokehInfo, RenderTexture* tempTex, RenderTexture* finalTarget)
{
    // CreateMaterials makes this material only while bokeh is on and supported, so its absence
    // means there is nothing to draw.
    if (!Present(bokehMaterial))
        return;
    Ref<RenderTexture> temp = tempTex;
    Ref<RenderTexture> info = bokehInfo;
    Transil::Array<Mesh*>* meshes = Quads::GetMeshes(temp->get_width(), temp->get_height());
    // The clear and the mesh draws below go to the active target, so this comes before both.
    RenderTexture::set_active(tempTex);
    GL::Clear(false, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
    GL::PushMatrix();
    GL::LoadIdentity();
    // Filter mode 0, point sampling, applies while the sprites are drawn from this texture; the
    // last line sets bilinear again, as AllocateTextures did.
    info->set_filterMode(0);
    const float arW = static_cast<float>(info->get_width()) / static_cast<float>(info->get_height());
    // The first term is one texel in a space 2 units wide, and the second grows with the blur. At
    // 256 x 128 the first is 2/256, about 0.0078, and arW is 2, so the y scale is twice the x
    // scale and sprites keep their proportions.
    const float sc =
        2.0f / static_cast<float>(info->get_width()) + bokehScale * maxBlurSpread * BOKEH_EXTRA_BLUR * oneOverBaseSize;
    Ref<Material> mat = bokehMaterial;
    mat->SetTexture(IdsDepthOfField34().source, bokehInfo);
    mat->SetTexture(IdsDepthOfField34().mainTex, bokehTexture);
    mat->SetColor(IdsDepthOfField34().arScale, AsColor(Vector4{sc, sc * arW, 0.5f, 0.5f * arW}));
    mat->SetFloat(IdsDepthOfField34().intensity, bokehIntensity);
    // SetPass applies the material as it stands, so the properties are set before it and the
    // meshes drawn after it.
    mat->SetPass(0);
    for (int32_t i = 0; meshes != nullptr && i < meshes->Length(); ++i)
        if (Present((*meshes)[i]))
            Graphics::DrawMeshNow((*meshes)[i], Matrix4x4::get_identity());
    GL::PopMatrix();
    Graphics::Blit(tempTex, finalTarget, dofMaterial, 8);
    info->set_filterMode(1);
}

// Clearing each field after its release makes a second call harmless, and the null test skips the
// textures that a frame did not need.
void DepthOfField34::ReleaseTextures()
{
    for (RenderTexture** field :
         {&foregroundTexture, &finalDefocus, &mediumRezWorkTexture, &lowRezWorkTexture, &bokehSource, &bokehSource2}) {
        if (*field != nullptr)
            RenderTexture::ReleaseTemporary(*field);
        *field = nullptr;
    }
}

// Overwrites the texture fields without releasing what they held, so the last frame's
// ReleaseTextures must have run.
void DepthOfField34::AllocateTextures(bool blurForeground, RenderTexture* source, int32_t divider,
                                      int32_t lowTexDivider)
{
    // A divider below 1 from a scene counts as 1.
    divider = std::max(1, divider);
    lowTexDivider = std::max(1, lowTexDivider);
    // The bokeh divider multiplies the low one: 4 with a bokehDownsample of 2 gives 8, or 128 x 64
    // for a 1024 x 512 frame.
    const int32_t bokehDivider = lowTexDivider * std::max(1, static_cast<int32_t>(bokehDownsample));
    Ref<RenderTexture> src = source;
    const int32_t w = src->get_width();
    const int32_t h = src->get_height();
    foregroundTexture = nullptr;
    if (blurForeground)
        foregroundTexture = Dof34Temporary(w, h, kFormatDefault);
    mediumRezWorkTexture = Dof34Temporary(w / divider, h / divider, kFormatDefault);
    finalDefocus = Dof34Temporary(w / divider, h / divider, kFormatDefault);
    lowRezWorkTexture = Dof34Temporary(w / lowTexDivider, h / lowTexDivider, kFormatDefault);
    bokehSource = nullptr;
    bokehSource2 = nullptr;
    if (bokeh) {
        bokehSource = Dof34Temporary(w / bokehDivider, h / bokehDivider, kFormatARGBHalf);
        bokehSource2 = Dof34Temporary(w / bokehDivider, h / bokehDivider, kFormatARGBHalf);
        Ref<RenderTexture>(bokehSource)->set_filterMode(1);
        Ref<RenderTexture>(bokehSource2)->set_filterMode(1);
        // bokehSource is left uncleared here because AddBokeh clears it before each use.
        RenderTexture::set_active(bokehSource2);
        GL::Clear(false, true, Color{0.0f, 0.0f, 0.0f, 0.0f});
    }
    src->set_filterMode(1);
    Ref<RenderTexture>(finalDefocus)->set_filterMode(1);
    Ref<RenderTexture>(mediumRezWorkTexture)->set_filterMode(1);
    Ref<RenderTexture>(lowRezWorkTexture)->set_filterMode(1);
    if (foregroundTexture != nullptr)
        Ref<RenderTexture>(foregroundTexture)->set_filterMode(1);
}

TRANSIL_DEFINE_CLASS(DepthOfField34, "CameraFx", "DepthOfField34", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    // OnEnableSlot and OnRenderImage use the camera on the same object without testing for it.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<AddComponentMenu>("Image Effects/Camera/Depth of Field (deprecated)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(OnEnableSlot, "OnEnable").Virtual();
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(CreateMaterials);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(FocalDistance01);
    TRANSIL_METHOD(GetDividerBasedOnQuality);
    TRANSIL_METHOD(GetLowResolutionDividerBasedOnQuality);
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(Blur);
    TRANSIL_METHOD(BlurFg);
    TRANSIL_METHOD(BlurHex);
    TRANSIL_METHOD(Downsample);
    TRANSIL_METHOD(AddBokeh);
    TRANSIL_METHOD(ReleaseTextures);
    TRANSIL_METHOD(AllocateTextures);
}

}  // namespace CameraFx

// OnRenderImage compares these with >=, so the value that includes the foreground must stay the
// larger.
TRANSIL_DEFINE_ENUM(CameraFx::Dof34QualitySetting, "CameraFx", "Dof34QualitySetting", "Packages")
{
    b.Value("OnlyBackground", 1);
    b.Value("BackgroundAndForeground", 2);
}
TRANSIL_DEFINE_ENUM(CameraFx::DofResolution, "CameraFx", "DofResolution", "Packages")
{
    b.Value("High", 2);
    b.Value("Medium", 3);
    b.Value("Low", 4);
}
// Blur compares these as numbers, against 1 and then 2, so their order decides how many passes
// run.
TRANSIL_DEFINE_ENUM(CameraFx::DofBlurriness, "CameraFx", "DofBlurriness", "Packages")
{
    b.Value("Low", 1);
    b.Value("High", 2);
    b.Value("VeryHigh", 4);
}
// The values are bits that OnRenderImage tests one by one, so the combined value must remain 1 |
// 2.
TRANSIL_DEFINE_ENUM(CameraFx::BokehDestination, "CameraFx", "BokehDestination", "Packages")
{
    b.Value("Background", 1);
    b.Value("Foreground", 2);
    b.Value("BackgroundAndForeground", 3);
}
