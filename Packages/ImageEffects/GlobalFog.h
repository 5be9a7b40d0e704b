#pragma once
// Distance and height fog from the depth texture: the world-space rays through the far plane's corners go to the
// shader as the rows of a matrix, and one quad whose vertices carry their corner's row in z is drawn.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"

namespace CameraFx {

// The value is also the shader pass.
enum class FogMode : int32_t { AbsoluteYAndDistance = 0, AbsoluteY = 1, Distance = 2, RelativeYAndDistance = 3 };

struct GlobalFog : PostEffectsBase {
    TRANSIL_CLASS(GlobalFog);
    TRANSIL_DECLARE_FIELD(FogMode, fogMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, CAMERA_NEAR, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, CAMERA_FAR, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, CAMERA_FOV, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, CAMERA_ASPECT_RATIO, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, startDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, globalDensity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, heightScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, height, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, globalFogColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, fogShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, fogMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    // Rows 0 to 3: the rays from the camera to its far plane's top-left, top-right, bottom-right and bottom-left
    // corners, each as long as the one to the top left (w 0), for the clip planes, field of view and aspect.
    static VexilEngine::Matrix4x4 FarCornerRays(VexilEngine::Camera* camera, float nearPlane, float farPlane,
                                                float fieldOfView, float aspect);
    // One quad into dest with the pass; each vertex's z is the row of its corner in "_FrustumCornersWS".
    static void CustomGraphicsBlit(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* dest,
                                   VexilEngine::Material* fxMaterial, int32_t passNr);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::FogMode);
