#pragma once
// The HDR image mapped to displayable range by one of seven operators: five fixed curves with an exposure, a user
// curve baked into a 256 x 1 lookup texture, and two adaptive operators that measure the frame's average luminance
// through a downsampling pyramid and adapt a one-pixel luminance texture kept across frames.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

namespace VexilEngine {
struct Texture2D;
}

namespace CameraFx {

enum class TonemapperType : int32_t {
    SimpleReinhard = 0,
    UserCurve = 1,
    Hable = 2,
    Photographic = 3,
    OptimizedHejiDawson = 4,
    AdaptiveReinhard = 5,
    AdaptiveReinhardAutoWhite = 6
};
enum class AdaptiveTexSize : int32_t {
    Square16 = 16,
    Square32 = 32,
    Square64 = 64,
    Square128 = 128,
    Square256 = 256,
    Square512 = 512,
    Square1024 = 1024
};

struct Tonemapping : PostEffectsBase {
    TRANSIL_CLASS(Tonemapping);
    TRANSIL_DECLARE_FIELD(TonemapperType, type, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(AdaptiveTexSize, adaptiveTextureSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, remapCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, curveTex, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, exposureAdjustment, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, middleGrey, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, white, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, adaptionSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, tonemapper, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, validRenderTextureFormat, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, tonemapMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::RenderTexture*, rt, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, rtFormat, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    float UpdateCurve();
    void OnDisable();
    bool CreateInternalRenderTexture();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

// The first pyramid level's edge: the setting clamped into 16..1024 (a value outside them has no level count).
int32_t PyramidSize(int32_t setting);

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::TonemapperType);
TRANSIL_DECLARE_ENUM(CameraFx::AdaptiveTexSize);
