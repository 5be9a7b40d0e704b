#pragma once
// What a camera hands to scene culling and what one cull leaves for the camera's render: the plain culling
// parameters the camera fills from its state, and the per-render cull result the camera walk creates, culls
// into, renders from and destroys.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Rendering/DeviceMatrices.h"

class Camera;

enum LayerCullMode : SInt32 { kLayerCullNone = 0, kLayerCullPlanar = 1, kLayerCullSpherical = 2 };

struct CameraCullingParameters {
    Camera* camera = nullptr;  // whose own intermediate renderers are culled too
    bool useOcclusionCulling = false;
    bool isOrthographic = false;
    Vector3f position = Vector3f(0, 0, 0);
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    SInt32 pixelHeight = 0;
    FrustumPlane planes[6];
    // -(n · p) for the camera's forward axis n at position p: each layer's far plane lies at this plus its
    // distance.
    float baseFarDistance = 0.0f;
    UInt32 cullingMask = 0xFFFFFFFFu;
    Matrix4x4f worldToClip;
    Vector3f lodPosition = Vector3f(0, 0, 0);
    SInt32 layerCull = kLayerCullNone;
    float layerFarCullDistances[32] = {};
    void* customCullCallback = nullptr;
    void* customCullUserData = nullptr;
    bool cullLights = false;
    bool cullPerObjectLights = false;
    SInt32 renderPath = 1;
};

// One camera's cull. The scene side keeps what it computed behind sceneData and frees it in its destroy hook.
struct CameraCullResults {
    bool isCulled = false;
    SInt32 renderPath = 1;
    SInt32 replacementShader = 0;  // shader instance ID, 0 for none
    SInt32 replacementTagID = -1;
    void* sceneData = nullptr;

    CameraCullResults() = default;
    ~CameraCullResults();  // the scene side's data goes through its destroy hook
    CameraCullResults(const CameraCullResults&) = delete;
    CameraCullResults& operator=(const CameraCullResults&) = delete;
};
