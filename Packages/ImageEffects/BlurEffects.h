#pragma once
// Three blurs of the camera image. BlurEffect and GlowEffect: a quarter-size downsample widened by four-tap cone
// blits whose taps grow with the iteration (GlowEffect tints the downsample and adds the blurred image over the
// frame). Blur: a separable blur at a chosen downsampling with two kernels.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"

namespace CameraFx {

struct BlurEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(BlurEffect);
    TRANSIL_DECLARE_FIELD(int32_t, iterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, blurShader, .Flags(Transil::kFieldPublic));
    // Shared by every BlurEffect: made from the blurShader of the first that needs it.
    static VexilEngine::Material* m_Material;

    void Ctor();
    VexilEngine::Material* get_material();
    void OnDisable();
    void Start();
    void FourTapCone(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest, int32_t iteration);
    void DownSample4x(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest);
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

struct GlowEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GlowEffect);
    TRANSIL_DECLARE_FIELD(float, glowIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, blurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurSpread, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, glowTint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, compositeShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_CompositeMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, blurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_BlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, downsampleShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_DownsampleMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    VexilEngine::Material* get_compositeMaterial();
    VexilEngine::Material* get_blurMaterial();
    VexilEngine::Material* get_downsampleMaterial();
    void OnDisable();
    void Start();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    void FourTapCone(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest, int32_t iteration);
    void DownSample4x(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest);
    void BlitGlow(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest);
};

enum class BlurType : int32_t { StandardGauss = 0, SgxGauss = 1 };

struct Blur : PostEffectsBase {
    TRANSIL_CLASS(Blur);
    TRANSIL_DECLARE_FIELD(int32_t, downsample, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, blurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BlurType, blurType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, blurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, blurMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnDisable();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

// A size shifted right by a scene value: the shift clamped to 0..31 (a negative or wider shift is undefined), the
// result at least 1.
int32_t ShiftedSize(int32_t size, int32_t shift);

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::BlurType);
