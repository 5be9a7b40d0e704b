#pragma once
// Light shafts radiating from the sun's place on screen: the sky masked (from the depth texture, or against a
// skybox-only image), the mask blurred radially towards the sun in passes of growing radius at reduced size, the
// shafts blended over the image in the sun's colour.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"

namespace CameraFx {

enum class SunShaftsResolution : int32_t { Low = 0, Normal = 1, High = 2 };
enum class ShaftsScreenBlendMode : int32_t { Screen = 0, Add = 1 };

struct SunShafts : PostEffectsBase {
    TRANSIL_CLASS(SunShafts);
    TRANSIL_DECLARE_FIELD(SunShaftsResolution, resolution, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ShaftsScreenBlendMode, screenBlendMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, sunTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, radialBlurIterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, sunColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sunShaftBlurRadius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sunShaftIntensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, useSkyBoxAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxRadius, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, useDepthTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, sunShaftsShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, sunShaftsMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, simpleClearShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, simpleClearMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::SunShaftsResolution);
TRANSIL_DECLARE_ENUM(CameraFx::ShaftsScreenBlendMode);
