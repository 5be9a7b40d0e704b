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
    if (!isSupported)
        ReportAutoDisable();
    return isSupported;
}

void ScreenOverlay::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!CheckResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    Ref<Material> mat = overlayMaterial;
    mat->SetVector(String::New("_UV_Transform"), Vector4{1.0f, 0.0f, 0.0f, 1.0f});
    mat->SetFloat(String::New("_Intensity"), intensity);
    mat->SetTexture(String::New("_Overlay"), texture);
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
    if (!isSupported)
        ReportAutoDisable();
    return isSupported;
}

void TiltShiftHdr::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!CheckResources()) {
        Graphics::Blit(source, destination);
        return;
    }
    Ref<Material> mat = tiltShiftMaterial;
    Ref<RenderTexture> src = source;
    mat->SetFloat(String::New("_BlurSize"), maxBlurSize < 0.0f ? 0.0f : maxBlurSize);
    mat->SetFloat(String::New("_BlurArea"), blurArea);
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
        mat->SetTexture(String::New("_Blurred"), rt);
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
