/*
 * Maps a camera image to display range by one of several tonemapping curves. OnRenderImage
 * finishes the fixed curves with a single Blit. The two adaptive types shrink the image to a
 * luminance value, blend it into rt, which lives on between frames, and tonemap with that.
 * CheckResourcesSlot and CreateInternalRenderTexture make the material, curve texture and rt when
 * needed, and OnDisable destroys them so that they are made afresh later.
 */
#include "Packages/ImageEffects/Tonemapping.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct TonemappingIds {
    int32_t adaptionSpeed = PropertyId("_AdaptionSpeed");
    int32_t curve = PropertyId("_Curve");
    int32_t exposureAdjustment = PropertyId("_ExposureAdjustment");
    int32_t hdrParams = PropertyId("_HdrParams");
    int32_t rangeScale = PropertyId("_RangeScale");
    int32_t smallTex = PropertyId("_SmallTex");
};

const TonemappingIds& IdsTonemapping() { return IdsOnce<TonemappingIds>(); }

}  // namespace

// The upper limit guards the array of 11 levels in OnRenderImage: 1024 needs 10. A setting of 0
// becomes 16.
int32_t PyramidSize(int32_t setting) { return Mathf::ClampInt(setting, 16, 1024); }

void Tonemapping::Ctor()
{
    PostEffectsBase::Ctor();
    type = TonemapperType::Photographic;
    adaptiveTextureSize = AdaptiveTexSize::Square256;
    exposureAdjustment = 1.5f;
    middleGrey = 0.4f;
    white = 2.0f;
    adaptionSpeed = 1.5f;
    validRenderTextureFormat = true;
    rtFormat = kFormatARGBHalf;
}

bool Tonemapping::CheckResourcesSlot()
{
    CheckSupport(false, true);
    tonemapMaterial = CheckShaderAndCreateMaterial(tonemapper, tonemapMaterial);
    // The lookup texture is made only for UserCurve and only if there is none yet. It is 256 x 1,
    // one texel for each step UpdateCurve writes.
    if (!Present(curveTex) && type == TonemapperType::UserCurve) {
        curveTex = Transil::New<Texture2D>(256, 1, Texture2D::kFormatARGB32, false, true);
        curveTex->set_filterMode(1);
        curveTex->set_wrapMode(1);
        curveTex->set_hideFlags(kDontSave);
    }
    return EndResourceCheck();
}

// Bakes remapCurve into curveTex and returns the factor that takes a colour back to a lookup
// position. The default curve ends at time 2, so position 0.5 holds the curve at time 1 and the
// result is 0.5. curveTex must exist before the call.
float Tonemapping::UpdateCurve()
{
    if (remapCurve == nullptr || remapCurve->get_length() < 1) {
        remapCurve = Transil::New<AnimationCurve>();
        auto* keys = Transil::Array<Keyframe>::New(2);
        (*keys)[0] = Keyframe{0.0f, 0.0f, 0.5f, 0.5f};
        (*keys)[1] = Keyframe{2.0f, 1.0f, 0.5f, 0.5f};
        remapCurve->SetKeys(keys);
    }
    // Keys are in time order, so the last one gives the length of the curve.
    float range = 1.0f;
    if (remapCurve->get_length() > 0)
        range = remapCurve->GetKey_Internal(remapCurve->get_length() - 1).m_Time;
    Ref<Texture2D> lookup = curveTex;
    for (float i = 0.0f; i <= 1.0f; i += 1.0f / 255.0f) {
        const float c = remapCurve->Evaluate(i * range);
        lookup->SetPixel(static_cast<int32_t>(std::floor(i * 255.0f)), 0, Color{c, c, c, 1.0f});
    }
    lookup->Apply();
    return 1.0f / range;
}

// Clearing the fields makes the next resource check and adaptive frame build new objects.
// Adaptation then starts over, as rt held its history.
void Tonemapping::OnDisable()
{
    if (Present(rt))
        Object::DestroyImmediate(rt);
    rt = nullptr;
    if (Present(tonemapMaterial))
        Object::DestroyImmediate(tonemapMaterial);
    tonemapMaterial = nullptr;
    if (Present(curveTex))
        Object::DestroyImmediate(curveTex);
    curveTex = nullptr;
}

// True only for the call that made rt, which tells OnRenderImage that there is no earlier value to
// adapt from. It also settles rtFormat, so it must run before the temporaries of that format are
// taken.
bool Tonemapping::CreateInternalRenderTexture()
{
    if (Present(rt))
        return false;
    rtFormat = SystemInfo::SupportsRenderTextureFormat(kFormatRGHalf) ? kFormatRGHalf : kFormatARGBHalf;
    rt = static_cast<RenderTexture*>(Transil::NewObject(RenderTexture::StaticClass()));
    rt->Ctor(1, 1, 0, rtFormat);
    rt->set_hideFlags(kDontSave);
    return true;
}

void Tonemapping::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Material> mat = tonemapMaterial;
    // The limit is written back to the public field, so zero or negative settings don't last.
    exposureAdjustment = Mathf::Max(exposureAdjustment, 0.001f);
    const int32_t exposure = IdsTonemapping().exposureAdjustment;
    switch (type) {
    case TonemapperType::UserCurve:
        mat->SetFloat(IdsTonemapping().rangeScale, UpdateCurve());
        mat->SetTexture(IdsTonemapping().curve, curveTex);
        Graphics::Blit(source, destination, mat, 4);
        return;
    case TonemapperType::SimpleReinhard:
        mat->SetFloat(exposure, exposureAdjustment);
        Graphics::Blit(source, destination, mat, 6);
        return;
    case TonemapperType::Hable:
        mat->SetFloat(exposure, exposureAdjustment);
        Graphics::Blit(source, destination, mat, 5);
        return;
    case TonemapperType::Photographic:
        mat->SetFloat(exposure, exposureAdjustment);
        Graphics::Blit(source, destination, mat, 8);
        return;
    case TonemapperType::OptimizedHejiDawson:
        // This curve takes half the exposure: the default 1.5 is sent as 0.75.
        mat->SetFloat(exposure, 0.5f * exposureAdjustment);
        Graphics::Blit(source, destination, mat, 7);
        return;
    default:
        break;
    }

    const bool freshlyBrewedInternalRt = CreateInternalRenderTexture();
    FrameTemporaries temporaries;
    const int32_t size = PyramidSize(static_cast<int32_t>(adaptiveTextureSize));
    RenderTexture* rtSquared = temporaries.Get(size, size, 0, rtFormat);
    Graphics::Blit(source, rtSquared);
    // One level for each halving down to a single pixel. Size 256 gives 8 levels, from 128 down to
    // 1; a size of 100 gives 6: 50, 25, 12, 6, 3, 1.
    const int32_t downsample = Mathf::MaxInt(1, static_cast<int32_t>(Mathf::LogBase(static_cast<float>(size), 2.0f)));
    RenderTexture* levels[11] = {};
    int32_t div = 2;
    for (int32_t i = 0; i < downsample; ++i) {
        levels[i] = temporaries.Get(Mathf::MaxInt(1, size / div), Mathf::MaxInt(1, size / div), 0, rtFormat);
        div *= 2;
    }
    RenderTexture* lumRt = levels[downsample - 1];
    Graphics::Blit(rtSquared, levels[0], mat, 1);
    // Both types walk the same chain down to its last level. The auto white type needs pass 9 at
    // each step, while the other uses a plain copy.
    if (type == TonemapperType::AdaptiveReinhardAutoWhite) {
        for (int32_t i = 0; i < downsample - 1; ++i) {
            Graphics::Blit(levels[i], levels[i + 1], mat, 9);
            lumRt = levels[i + 1];
        }
    } else if (type == TonemapperType::AdaptiveReinhard) {
        for (int32_t i = 0; i < downsample - 1; ++i) {
            Graphics::Blit(levels[i], levels[i + 1]);
            lumRt = levels[i + 1];
        }
    }
    adaptionSpeed = Mathf::Max(adaptionSpeed, 0.001f);
    mat->SetFloat(IdsTonemapping().adaptionSpeed, adaptionSpeed);
    rt->MarkRestoreExpected();
    // rt keeps its value from frame to frame. A new one has none, so pass 3 fills it once and pass
    // 2 takes over from the next frame.
    Graphics::Blit(lumRt, rt, mat, freshlyBrewedInternalRt ? 3 : 2);
    middleGrey = Mathf::Max(middleGrey, 0.001f);
    // White is sent squared: the defaults give (0.4, 0.4, 0.4, 4).
    mat->SetColor(IdsTonemapping().hdrParams, AsColor(Vector4{middleGrey, middleGrey, middleGrey, white * white}));
    mat->SetTexture(IdsTonemapping().smallTex, rt);
    if (type == TonemapperType::AdaptiveReinhard) {
        Graphics::Blit(source, destination, mat, 0);
    } else if (type == TonemapperType::AdaptiveReinhardAutoWhite) {
        Graphics::Blit(source, destination, mat, 10);
    } else {
        Debug::LogError(String::New("No valid adaptive tonemapper type found!"));
        Graphics::Blit(source, destination);
    }
    // The levels can go back now that rt, not they, feeds the final Blit.
    for (int32_t i = 0; i < downsample; ++i)
        temporaries.Release(levels[i]);
    temporaries.Release(rtSquared);
}

TRANSIL_DEFINE_CLASS(Tonemapping, "CameraFx", "Tonemapping", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Color Adjustments/Tonemapping");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(UpdateCurve);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(CreateInternalRenderTexture);
    TRANSIL_METHOD(OnRenderImage).Attribute<ImageEffectTransformsToLDR>();
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::TonemapperType, "CameraFx", "TonemapperType", "Packages")
{
    b.Value("SimpleReinhard", 0);
    b.Value("UserCurve", 1);
    b.Value("Hable", 2);
    b.Value("Photographic", 3);
    b.Value("OptimizedHejiDawson", 4);
    b.Value("AdaptiveReinhard", 5);
    b.Value("AdaptiveReinhardAutoWhite", 6);
}
// Each value is the side in pixels itself, which is why OnRenderImage can cast the setting
// straight to a size.
TRANSIL_DEFINE_ENUM(CameraFx::AdaptiveTexSize, "CameraFx", "AdaptiveTexSize", "Packages")
{
    b.Value("Square16", 16);
    b.Value("Square32", 32);
    b.Value("Square64", 64);
    b.Value("Square128", 128);
    b.Value("Square256", 256);
    b.Value("Square512", 512);
    b.Value("Square1024", 1024);
}
