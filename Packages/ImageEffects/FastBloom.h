#pragma once
// The cheap bloom: the bright parts downsampled to a quarter (Low) or half (High) of the frame, blurred by pairs
// of vertical and horizontal passes of growing spread, and added over the frame; at most two work textures at once.
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

enum class FastBloomResolution : int32_t { Low = 0, High = 1 };
enum class FastBloomBlurType : int32_t { Standard = 0, Sgx = 1 };

struct FastBloom : PostEffectsBase {
    TRANSIL_CLASS(FastBloom);
    TRANSIL_DECLARE_FIELD(float, threshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, intensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FastBloomResolution, resolution, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, blurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FastBloomBlurType, blurType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, fastBloomShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, fastBloomMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnDisable();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::FastBloomResolution);
TRANSIL_DECLARE_ENUM(CameraFx::FastBloomBlurType);
