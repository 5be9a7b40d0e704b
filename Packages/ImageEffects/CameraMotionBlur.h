/*
 * Declares the camera motion blur component and the filters it can run. The public fields are
 * settings, and OnRenderImage reads them afresh on each render. The private ones hold what
 * survives between frames: the materials and helper object that OnDisable destroys, and the camera
 * history that Remember writes.
 */
#pragma once
// The frame blurred along its pixels' motion since the last frame: by the camera's own turn and move, or through
// a velocity buffer rebuilt from the depth and the two frames' view-projections (one blur along it, or the tile
// and neighbour maxima and a reconstruction). Layers may be excluded by rendering them into the velocity buffer
// with a clearing shader through a hidden temporary camera.
#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace CameraFx {

// The value selects both the preparation and the final shader pass in OnRenderImage. The numbers
// are explicit because the registered enumeration repeats them.
enum class MotionBlurFilter : int32_t {
    CameraMotion = 0,
    LocalBlur = 1,
    Reconstruction = 2,
    ReconstructionDX11 = 3,
    ReconstructionDisc = 4,
};

struct CameraMotionBlur : PostEffectsBase {
    TRANSIL_CLASS(CameraMotionBlur);
    // Upper limit of maxVelocity for Reconstruction, ReconstructionDisc and the DX11 fallback.
    static constexpr int32_t MAX_RADIUS = 10;
    TRANSIL_DECLARE_FIELD(MotionBlurFilter, filterType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, preview, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, previewScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, movementScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, rotationScale, .Flags(Transil::kFieldPublic));
    // Also sets the tile size of the maxima. OnRenderImage writes its clamped value back, never
    // below 2.
    TRANSIL_DECLARE_FIELD(float, maxVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, velocityScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, softZDistance, .Flags(Transil::kFieldPublic));
    // Divides the source size for the velocity buffer, rounding up; values below 1 act as 1. A
    // width of 1921 at 2 gives 961.
    TRANSIL_DECLARE_FIELD(int32_t, velocityDownsample, .Flags(Transil::kFieldPublic));
    // A layer mask used as the helper camera's culling mask; 0 skips that render.
    TRANSIL_DECLARE_FIELD(int32_t, excludeLayers, .Flags(Transil::kFieldPublic));
    // Created or found by GetTmpCam on first need, and destroyed in OnDisable.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, tmpCam, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, shader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, dx11MotionBlurShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, replacementClear, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, motionBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, dx11MotionBlurMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, noiseTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, jitter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, showVelocityScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Matrix4x4, currentViewProjMat, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Matrix4x4, prevViewProjMat, .Flags(Transil::kFieldPrivate));
    // The frame number at which the history last advanced in OnRenderImage, which keeps a second
    // render in that frame from advancing it again.
    TRANSIL_DECLARE_FIELD(int32_t, prevFrameCount, .Flags(Transil::kFieldPrivate));
    // Whether the object was active at the last render; a change from false to true resets the
    // history.
    TRANSIL_DECLARE_FIELD(bool, wasActive, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, prevFrameForward, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, prevFrameRight, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, prevFrameUp, .Flags(Transil::kFieldPrivate));
    // With CameraMotion, StartFrame pulls this towards the present position before the distance is
    // measured.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, prevFramePos, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void CalculateViewProjection();
    void StartSlot();
    void OnEnableSlot();
    void OnDisable();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
    void Remember();
    VexilEngine::Camera* GetTmpCam();
    void StartFrame();
    static int32_t divRoundUp(int32_t x, int32_t d);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::MotionBlurFilter);
