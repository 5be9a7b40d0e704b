#pragma once
// Two effects that draw the image once through a pass their settings choose: ScreenOverlay blends a texture over
// the image in one of five ways; TiltShiftHdr blurs the image outside a focus band or circle, optionally at a
// reduced size with a second composite pass.
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

enum class OverlayBlendMode : int32_t { Additive = 0, ScreenBlend = 1, Multiply = 2, Overlay = 3, AlphaBlend = 4 };

struct ScreenOverlay : PostEffectsBase {
    TRANSIL_CLASS(ScreenOverlay);
    TRANSIL_DECLARE_FIELD(OverlayBlendMode, blendMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, texture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, overlayShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, overlayMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

enum class TiltShiftMode : int32_t { TiltShiftMode = 0, IrisMode = 1 };
enum class TiltShiftQuality : int32_t { Preview = 0, Normal = 1, High = 2 };

struct TiltShiftHdr : PostEffectsBase {
    TRANSIL_CLASS(TiltShiftHdr);
    TRANSIL_DECLARE_FIELD(TiltShiftMode, mode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TiltShiftQuality, quality, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurArea, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxBlurSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, downsample, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, tiltShiftShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, tiltShiftMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::OverlayBlendMode);
TRANSIL_DECLARE_ENUM(CameraFx::TiltShiftMode);
TRANSIL_DECLARE_ENUM(CameraFx::TiltShiftQuality);
