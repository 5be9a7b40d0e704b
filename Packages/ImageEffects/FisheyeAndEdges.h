#pragma once
// Two one-pass effects: the fisheye bend of the frame, and the outlines found in the camera's depth,
// depth-normals or the frame's luminance (the mode is the pass and names the camera texture asked for).
#include "Packages/ImageEffects/PostEffectsBase.h"

namespace CameraFx {

struct Fisheye : PostEffectsBase {
    TRANSIL_CLASS(Fisheye);
    TRANSIL_DECLARE_FIELD(float, strengthX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, strengthY, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, fishEyeShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, fisheyeMaterial, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

// The value is also the shader pass.
enum class EdgeDetectMode : int32_t {
    TriangleDepthNormals = 0,
    RobertsCrossDepthNormals = 1,
    SobelDepth = 2,
    SobelDepthThin = 3,
    TriangleLuminance = 4,
};

struct EdgeDetectEffectNormals : PostEffectsBase {
    TRANSIL_CLASS(EdgeDetectEffectNormals);
    TRANSIL_DECLARE_FIELD(EdgeDetectMode, mode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sensitivityDepth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sensitivityNormals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lumThreshhold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, edgeExp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, sampleDist, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, edgesOnly, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, edgesOnlyBgColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Shader*, edgeDetectShader, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, edgeDetectMaterial, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(EdgeDetectMode, oldMode, .Flags(Transil::kFieldPrivate));

    void Ctor();
    bool CheckResourcesSlot();
    void StartSlot() { oldMode = mode; }
    void OnEnableSlot() { SetCameraFlag(); }
    // ORs the camera texture the mode needs into the camera's depth texture mode; flags are only added.
    void SetCameraFlag();
    void OnRenderImage(VexilEngine::RenderTexture* source, VexilEngine::RenderTexture* destination);
};

}  // namespace CameraFx

TRANSIL_DECLARE_ENUM(CameraFx::EdgeDetectMode);
