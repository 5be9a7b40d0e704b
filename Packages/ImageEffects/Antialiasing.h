#pragma once
// Edges smoothed after rendering by one of seven screen-space filters. The filters' materials are made
// leniently: a filter whose shader is absent or unsupported has none and its frames are copied; only the
// supersampling shader decides whether the effect turns itself off.
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

enum class AAMode : int32_t {
    FXAA2 = 0,
    FXAA3Console = 1,
    FXAA1PresetA = 2,
    FXAA1PresetB = 3,
    NFAA = 4,
    SSAA = 5,
    DLAA = 6,
};

struct AntialiasingAsPostEffect : PostEffectsBase {
    TRANSIL_CLASS(AntialiasingAsPostEffect);
    TRANSIL_DECLARE_FIELD(AAMode, mode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showGeneratedNormals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, offsetScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blurRadius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, edgeThresholdMin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, edgeThreshold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, edgeSharpness, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dlaaSharp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, ssaaShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, ssaa, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dlaaShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dlaa, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, nfaaShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, nfaa, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderFXAAPreset2, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialFXAAPreset2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderFXAAPreset3, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialFXAAPreset3, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderFXAAII, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialFXAAII, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shaderFXAAIII, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialFXAAIII, .Flags(Transil::kFieldPrivate));

    void Ctor();
    // The material of the current mode; null for a value outside the enumeration.
    VexilEngine::Material* CurrentAAMaterial();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::AAMode);
