/*
 * Two camera effects that darken the image where nearby geometry blocks ambient light. Both draw
 * an occlusion image into a temporary target, blur it if asked, and combine it with the source in
 * a last pass. Shader passes are picked by index, so the order of passes in the shaders is part of
 * the contract. SSAOEffect decides in Start whether it can run and rebuilds its material when
 * needed, while AmbientObscurance goes through the resource check of its base class. Temporary
 * targets are released as soon as the next step no longer reads them.
 */
#include "Packages/ImageEffects/AmbientOcclusion.h"

#include "Packages/ImageEffects/BlurEffects.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct AmbientOcclusionIds {
    int32_t aOTex = PropertyId("_AOTex");
    int32_t axis = PropertyId("_Axis");
    int32_t blurFilterDistance = PropertyId("_BlurFilterDistance");
    int32_t farCorner = PropertyId("_FarCorner");
    int32_t intensity = PropertyId("_Intensity");
    int32_t noiseScale = PropertyId("_NoiseScale");
    int32_t params = PropertyId("_Params");
    int32_t projInfo = PropertyId("_ProjInfo");
    int32_t projectionInv = PropertyId("_ProjectionInv");
    int32_t radius = PropertyId("_Radius");
    int32_t radius2 = PropertyId("_Radius2");
    int32_t rand = PropertyId("_Rand");
    int32_t randomTexture = PropertyId("_RandomTexture");
    int32_t sSAO = PropertyId("_SSAO");
    int32_t texelOffsetScale = PropertyId("_TexelOffsetScale");
};

const AmbientOcclusionIds& IdsAmbientOcclusion() { return IdsOnce<AmbientOcclusionIds>(); }

}  // namespace

// ---- SSAOEffect ----

void SSAOEffect::Ctor()
{
    // The tunable defaults lie inside the ranges that OnRenderImage clamps to, so an untouched
    // component isn't altered by the clamping.
    m_Radius = 0.4f;
    m_SampleCount = SSAOSamples::Medium;
    m_OcclusionIntensity = 1.5f;
    m_Blur = 2;
    m_Downsampling = 2;
    m_OcclusionAttenuation = 1.0f;
    m_MinZ = 0.01f;
    // Stays false until Start has passed its checks; OnRenderImage disables the component while it
    // is false.
    m_Supported = false;
}

// A missing shader gives a null material rather than an error, which Start then treats as
// unsupported. The material is hidden and not saved with the scene, so this component owns it and
// has to destroy it.
Material* SSAOEffect::CreateMaterial(Shader* shader)
{
    if (!Present(shader))
        return nullptr;
    return NewEffectMaterial(shader, kHideAndDontSave);
}

void SSAOEffect::DestroyMaterial(Material* mat)
{
    // Immediate destruction, because the class also runs in edit mode, where the engine's deferred
    // Destroy isn't meant to be used.
    if (Present(mat))
        Object::DestroyImmediate(mat);
}

void SSAOEffect::OnDisable() { DestroyMaterial(m_SSAOMaterial); }

void SSAOEffect::Start()
{
    // Checked before a material is built, so an unsupported platform leaves nothing to clean up.
    if (!SystemInfo::get_supportsImageEffects() || !SystemInfo::SupportsRenderTextureFormat(kFormatDepth)) {
        m_Supported = false;
        set_enabled(false);
        return;
    }
    CreateMaterials();
    // Five passes are needed: 0 to 2 compute the occlusion, one for each SSAOSamples value, 3
    // blurs and 4 combines. With another count the indices passed to Blit wouldn't fit the shader.
    if (!Present(m_SSAOMaterial) || m_SSAOMaterial->get_passCount() != 5) {
        m_Supported = false;
        set_enabled(false);
        return;
    }
    m_Supported = true;
}

void SSAOEffect::OnEnable()
{
    Ref<Camera> camera = GetComponent<Camera>();
    // The flag is added with OR, so depth modes that other effects requested on this camera stay
    // on.
    camera->set_depthTextureMode(static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) |
                                                               static_cast<int32_t>(DepthTextureMode::DepthNormals)));
}

void SSAOEffect::CreateMaterials()
{
    // Does nothing when the material exists, so it can be called each frame. OnRenderImage relies
    // on that: OnDisable destroys the material, and Start doesn't run again when the component is
    // re-enabled.
    if (!Present(m_SSAOMaterial) && Ref<Shader>(m_SSAOShader)->get_isSupported()) {
        m_SSAOMaterial = CreateMaterial(m_SSAOShader);
        // Bound once, when the material is made; a new m_RandomTexture takes effect when the
        // material is next built.
        Ref<Material>(m_SSAOMaterial)->SetTexture(IdsAmbientOcclusion().randomTexture, m_RandomTexture);
    }
}

void SSAOEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!m_Supported || !Ref<Shader>(m_SSAOShader)->get_isSupported()) {
        set_enabled(false);
        return;
    }
    CreateMaterials();
    // The clamped values are written back to the fields, so an out-of-range setting is corrected
    // for good. Two of the lower bounds also protect divisions below: m_Downsampling is at least 1
    // and m_OcclusionAttenuation at least 0.2.
    m_Downsampling = Mathf::ClampInt(m_Downsampling, 1, 6);
    m_Radius = Mathf::Clamp(m_Radius, 0.05f, 1.0f);
    m_MinZ = Mathf::Clamp(m_MinZ, 0.00001f, 0.5f);
    m_OcclusionIntensity = Mathf::Clamp(m_OcclusionIntensity, 0.5f, 4.0f);
    m_OcclusionAttenuation = Mathf::Clamp(m_OcclusionAttenuation, 0.2f, 2.0f);
    m_Blur = Mathf::ClampInt(m_Blur, 0, 4);

    Ref<RenderTexture> src = source;
    Ref<Material> mat = m_SSAOMaterial;
    FrameTemporaries temporaries;
    // Integer division: a 1920 by 1080 source with m_Downsampling 2 gives 960 by 540.
    RenderTexture* rtAO = temporaries.Get(src->get_width() / m_Downsampling, src->get_height() / m_Downsampling, 0);
    Ref<Camera> camera = GetComponent<Camera>();
    const float fovY = camera->get_fieldOfView();
    const float far = camera->get_farClipPlane();
    // Half the height of the far plane; 0.017453292 turns degrees into radians. With a 60 degree
    // view and far at 1000, y = tan(30°) * 1000, about 577, and a 16:9 aspect makes x about 1026.
    const float y = std::tan(fovY * 0.017453292f * 0.5f) * far;
    const float x = y * camera->get_aspect();
    mat->SetColor(IdsAmbientOcclusion().farCorner, AsColor(Vector4{x, y, far, 0.0f}));
    // Without a noise texture its size counts as 1 by 1, which keeps the divisions below valid.
    int32_t noiseWidth = 1, noiseHeight = 1;
    if (Present(m_RandomTexture)) {
        noiseWidth = m_RandomTexture->get_width();
        noiseHeight = m_RandomTexture->get_height();
    }
    // How often the noise repeats across the occlusion target, so that one noise texel covers one
    // target pixel. A 960 by 540 target and a 64 by 64 texture give 15 and 8.4375.
    mat->SetColor(
        IdsAmbientOcclusion().noiseScale,
        AsColor(Vector4{static_cast<float>(rtAO->get_width()) / static_cast<float>(noiseWidth),
                        static_cast<float>(rtAO->get_height()) / static_cast<float>(noiseHeight), 0.0f, 0.0f}));
    // The third component is a reciprocal: the attenuation range 0.2 to 2 reaches the shader as 5
    // down to 0.5.
    mat->SetColor(IdsAmbientOcclusion().params,
                  AsColor(Vector4{m_Radius, m_MinZ, 1.0f / m_OcclusionAttenuation, m_OcclusionIntensity}));
    const bool doBlur = m_Blur > 0;
    // The enum value is the pass index: Low 0, Medium 1, High 2.
    Graphics::Blit(doBlur ? nullptr : source, rtAO, mat, static_cast<int32_t>(m_SampleCount));
    if (doBlur) {
        const int32_t offsetScale = IdsAmbientOcclusion().texelOffsetScale;
        const int32_t ssao = IdsAmbientOcclusion().sSAO;
        // Both blur targets have the source's size, so the first blur also scales the reduced
        // occlusion up.
        RenderTexture* rtBlurX = temporaries.Get(src->get_width(), src->get_height(), 0);
        // A step of m_Blur source pixels in texture coordinates, along x alone: 2 / 1920 is about
        // 0.00104. The second blur uses the same pass with the step along y.
        mat->SetColor(offsetScale, AsColor(Vector4{static_cast<float>(m_Blur) / static_cast<float>(src->get_width()),
                                                   0.0f, 0.0f, 0.0f}));
        // The blit below has no source, so the occlusion reaches the pass through this property
        // and has to be set first.
        mat->SetTexture(ssao, rtAO);
        Graphics::Blit(nullptr, rtBlurX, mat, 3);
        temporaries.Release(rtAO);
        RenderTexture* rtBlurY = temporaries.Get(src->get_width(), src->get_height(), 0);
        mat->SetColor(
            offsetScale,
            AsColor(Vector4{0.0f, static_cast<float>(m_Blur) / static_cast<float>(src->get_height()), 0.0f, 0.0f}));
        mat->SetTexture(ssao, rtBlurX);
        Graphics::Blit(source, rtBlurY, mat, 3);
        temporaries.Release(rtBlurX);
        // From here rtAO names the finished occlusion with or without blur, so the combine and the
        // last release serve both paths.
        rtAO = rtBlurY;
    }
    mat->SetTexture(IdsAmbientOcclusion().sSAO, rtAO);
    Graphics::Blit(source, destination, mat, 4);
    temporaries.Release(rtAO);
}

// ---- AmbientObscurance ----

void AmbientObscurance::Ctor()
{
    // Ctor is an ordinary method, so the base's defaults are set only if it is called here. It
    // goes first, letting the values below have the last word.
    PostEffectsBase::Ctor();
    intensity = 0.5f;
    radius = 0.2f;
    blurIterations = 1;
    blurFilterDistance = 1.25f;
    downsample = 0;
}

bool AmbientObscurance::CheckResourcesSlot()
{
    CheckSupport(true);
    // The current material is passed in and the result stored back, so the field holds whatever
    // the check settled on before EndResourceCheck gives the verdict.
    aoMaterial = CheckShaderAndCreateMaterial(aoShader, aoMaterial);
    return EndResourceCheck();
}

void AmbientObscurance::OnDisable()
{
    if (Present(aoMaterial))
        Object::DestroyImmediate(aoMaterial);
    // Cleared so that the next resource check doesn't start from a destroyed material.
    aoMaterial = nullptr;
}

void AmbientObscurance::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Material> mat = aoMaterial;
    const Matrix4x4 p = Ref<Camera>(GetComponent<Camera>())->get_projectionMatrix();
    const Matrix4x4 invP = Matrix4x4::Inverse(p);
    // Scale and offset that turn a pixel position into a view-space position divided by depth. For
    // x with p.m00 = 1, p.m20 = 0 and a width of 1920, the scale is -2 / 1920 and the offset 1:
    // pixel 0 gives 1, pixel 960 gives 0 and pixel 1920 gives -1. View-space z is negative in
    // front of the camera, so the left edge gets a negative x.
    mat->SetColor(IdsAmbientOcclusion().projInfo,
                  AsColor(Vector4{-2.0f / (static_cast<float>(Screen::get_width()) * p.m00),
                                  -2.0f / (static_cast<float>(Screen::get_height()) * p.m11), (1.0f - p.m20) / p.m00,
                                  (1.0f + p.m21) / p.m11}));
    mat->SetMatrix(IdsAmbientOcclusion().projectionInv, invP);
    mat->SetTexture(IdsAmbientOcclusion().rand, rand);
    mat->SetFloat(IdsAmbientOcclusion().radius, radius);
    // Squared once here, so the shader can compare squared distances without multiplying per
    // pixel.
    mat->SetFloat(IdsAmbientOcclusion().radius2, radius * radius);
    mat->SetFloat(IdsAmbientOcclusion().intensity, intensity);
    mat->SetFloat(IdsAmbientOcclusion().blurFilterDistance, blurFilterDistance);
    Ref<RenderTexture> src = source;
    const int32_t rtW = src->get_width(), rtH = src->get_height();
    FrameTemporaries temporaries;
    RenderTexture* tmpRt = temporaries.Get(ShiftedSize(rtW, downsample), ShiftedSize(rtH, downsample));
    Graphics::Blit(source, tmpRt, mat, 0);
    // A reduced occlusion image is brought back to source size by pass 4 before blurring, so the
    // loop below works at full size whatever downsample is.
    if (downsample > 0) {
        RenderTexture* tmpRt2 = temporaries.Get(rtW, rtH);
        Graphics::Blit(tmpRt, tmpRt2, mat, 4);
        temporaries.Release(tmpRt);
        // tmpRt keeps naming the one target that holds the current result; the old one has just
        // been released.
        tmpRt = tmpRt2;
    }
    const int32_t axis = IdsAmbientOcclusion().axis;
    // One round blurs along x into tmpRt2, then along y into a fresh tmpRt. With blurIterations at
    // 0 the loop is skipped and the unblurred occlusion is combined.
    for (int32_t i = 0; i < blurIterations; ++i) {
        mat->SetColor(axis, AsColor(Vector4{1.0f, 0.0f, 0.0f, 0.0f}));
        RenderTexture* tmpRt2 = temporaries.Get(rtW, rtH);
        Graphics::Blit(tmpRt, tmpRt2, mat, 1);
        temporaries.Release(tmpRt);
        // The blit uses the material's values at the time of the call, so the axis has to change
        // between the two blits.
        mat->SetColor(axis, AsColor(Vector4{0.0f, 1.0f, 0.0f, 0.0f}));
        tmpRt = temporaries.Get(rtW, rtH);
        Graphics::Blit(tmpRt2, tmpRt, mat, 1);
        temporaries.Release(tmpRt2);
    }
    mat->SetTexture(IdsAmbientOcclusion().aOTex, tmpRt);
    Graphics::Blit(source, destination, mat, 2);
    temporaries.Release(tmpRt);
}

TRANSIL_DEFINE_CLASS(SSAOEffect, "CameraFx", "SSAOEffect", "Packages", VexilEngine::TransilBehaviour)
{
    // Guarantees the camera that OnEnable and OnRenderImage fetch and use without a check.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Rendering/Screen Space Ambient Occlusion");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CreateMaterial);
    TRANSIL_METHOD(DestroyMaterial);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(CreateMaterials);
    // Runs after the opaque geometry and before the transparent, so transparent surfaces drawn
    // later aren't darkened.
    TRANSIL_METHOD(OnRenderImage).Attribute<ImageEffectOpaque>();
}

TRANSIL_DEFINE_CLASS(AmbientObscurance, "CameraFx", "AmbientObscurance", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Rendering/Screen Space Ambient Obscurance");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered under the name CheckResources and as virtual, so a call through that slot reaches
    // this class's check.
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnRenderImage).Attribute<ImageEffectOpaque>();
}

}  // namespace CameraFx

// These numbers are used directly as SSAOEffect's shader pass indices; renumbering them, or adding
// a value, needs matching passes, since 3 and 4 are taken by the blur and the combine.
TRANSIL_DEFINE_ENUM(CameraFx::SSAOSamples, "CameraFx", "SSAOSamples", "Packages")
{
    b.Value("Low", 0);
    b.Value("Medium", 1);
    b.Value("High", 2);
}
