#include "Packages/ImageEffects/OverlayAndTiltShift.h"

#include "Packages/ImageEffects/BlurEffects.h"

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
struct OverlayAndTiltShiftIds {
    int32_t blurArea = PropertyId("_BlurArea");
    int32_t blurSize = PropertyId("_BlurSize");
    int32_t blurred = PropertyId("_Blurred");
    int32_t intensity = PropertyId("_Intensity");
    int32_t overlay = PropertyId("_Overlay");
    int32_t uV_Transform = PropertyId("_UV_Transform");
};

const OverlayAndTiltShiftIds& IdsOverlayAndTiltShift() { return IdsOnce<OverlayAndTiltShiftIds>(); }

}  // namespace

void ScreenOverlay::Ctor()
{
    PostEffectsBase::Ctor();
    blendMode = OverlayBlendMode::Overlay;
    intensity = 1.0f;
}

bool ScreenOverlay::CheckResourcesSlot()
{
    CheckSupport(false);
    overlayMaterial = CheckShaderAndCreateMaterial(overlayShader, overlayMaterial);
    return EndResourceCheck();
}

void ScreenOverlay::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Material> mat = overlayMaterial;
    mat->SetColor(IdsOverlayAndTiltShift().uV_Transform, AsColor(Vector4{1.0f, 0.0f, 0.0f, 1.0f}));
    mat->SetFloat(IdsOverlayAndTiltShift().intensity, intensity);
    mat->SetTexture(IdsOverlayAndTiltShift().overlay, texture);
    Graphics::Blit(source, destination, mat, static_cast<int32_t>(blendMode));
}

void TiltShiftHdr::Ctor()
{
    PostEffectsBase::Ctor();
    mode = TiltShiftMode::TiltShiftMode;
    quality = TiltShiftQuality::Normal;
    blurArea = 1.0f;
    maxBlurSize = 5.0f;
    downsample = 0;
}

bool TiltShiftHdr::CheckResourcesSlot()
{
    CheckSupport(true);
    tiltShiftMaterial = CheckShaderAndCreateMaterial(tiltShiftShader, tiltShiftMaterial);
    return EndResourceCheck();
}

void TiltShiftHdr::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ResourcesOrCopy(source, destination))
        return;
    Ref<Material> mat = tiltShiftMaterial;
    Ref<RenderTexture> src = source;
    mat->SetFloat(IdsOverlayAndTiltShift().blurSize, maxBlurSize < 0.0f ? 0.0f : maxBlurSize);
    mat->SetFloat(IdsOverlayAndTiltShift().blurArea, blurArea);
    src->set_filterMode(1);
    FrameTemporaries temporaries;
    RenderTexture* rt = destination;
    if (downsample != 0) {
        rt = temporaries.Get(ShiftedSize(src->get_width(), downsample), ShiftedSize(src->get_height(), downsample), 0,
                             src->get_format());
        rt->set_filterMode(1);
    }
    const int32_t basePassNr = static_cast<int32_t>(quality) * 2;
    Graphics::Blit(source, rt, mat, basePassNr + (mode == TiltShiftMode::TiltShiftMode ? 0 : 1));
    if (downsample != 0) {
        mat->SetTexture(IdsOverlayAndTiltShift().blurred, rt);
        Graphics::Blit(source, destination, mat, 6);
    }
    if (rt != destination)
        temporaries.Release(rt);
}

TRANSIL_DEFINE_CLASS(ScreenOverlay, "CameraFx", "ScreenOverlay", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Other/Screen Overlay");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

TRANSIL_DEFINE_CLASS(TiltShiftHdr, "CameraFx", "TiltShiftHdr", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Camera/Tilt Shift (Lens Blur)");
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx

TRANSIL_DEFINE_ENUM(CameraFx::OverlayBlendMode, "CameraFx", "OverlayBlendMode", "Packages")
{
    b.Value("Additive", 0);
    b.Value("ScreenBlend", 1);
    b.Value("Multiply", 2);
    b.Value("Overlay", 3);
    b.Value("AlphaBlend", 4);
}
TRANSIL_DEFINE_ENUM(CameraFx::TiltShiftMode, "CameraFx", "TiltShiftMode", "Packages")
{
    b.Value("TiltShiftMode", 0);
    b.Value("IrisMode", 1);
}
TRANSIL_DEFINE_ENUM(CameraFx::TiltShiftQuality, "CameraFx", "TiltShiftQuality", "Packages")
{
    b.Value("Preview", 0);
    b.Value("Normal", 1);
    b.Value("High", 2);
}
