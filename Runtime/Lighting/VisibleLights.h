#pragma once
// A camera's visible lights: the registry's relevant lights turned into the camera's ActiveLights, in five
// groups (directional lights with the main light first, on-screen spot and point lights, then the spot and point
// lights seen only through their reach, with a fade near the view's edge). The sphere test of the spot and point
// lights runs on the job scheduler's workers; everything else on the main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/ActiveLights.h"

#include <cstddef>
#include <cstdint>

class Camera;
class Light;
struct CullResults;

// The camera as the light culling sees it.
struct LightCullingView {
    const Plane* planes = nullptr;  // normals inside
    int32_t planeCount = 0;
    Matrix4x4f worldToClip;
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    uint32_t cullingMask = ~0u;
};

// A spot or point light's reach as a sphere.
struct LocalLightSphere {
    Vector3f center;
    float radius;
};

// What the sphere test leaves: indices into the sphere list of the lights that reach into the view, and of those
// just outside it with their fade (1 - (distance behind - radius) / radius).
struct LocalLightCullOutput {
    dynamic_array<int32_t> visible;
    dynamic_array<int32_t> offScreen;
    dynamic_array<float> fades;
};

// What the culling does while the sphere test runs (the camera's shadow casters of its directional lights).
struct LightCullingOverlap {
    void (*function)(void* userData) = nullptr;
    void* userData = nullptr;
    void Run() const
    {
        if (function != nullptr)
            function(userData);
    }
};

// The sphere test over every light: on jobs of at least 16 lights each when a job scheduler exists, else here;
// the lists come out in light order whatever the split. The overlap runs once the jobs are on their way.
void CullLocalLightSpheres(const LocalLightSphere* spheres, size_t count, const Plane* planes, int32_t planeCount,
                           LocalLightCullOutput& output, const LightCullingOverlap& overlap = {});

// The light's volume (a point light's world-aligned cube, a spot light's pyramid) clipped by the near plane and
// projected: false when nothing of it is in front of the camera.
bool ComputeLightScreenRect(const Light& light, const LightCullingView& view, Rectf& rect);

// Fills the camera's active lights from the light registry (nothing when there is none). The overlap runs once
// the directional lights are in, while the spot and point lights' sphere test runs (not without lights).
void CullLightsForView(const LightCullingView& view, ActiveLights& activeLights,
                       const LightCullingOverlap& overlap = {});
// The camera cull's call (SceneLightingHooks::cullLights): the view from the cull's parameters; with shadow
// casters asked for, the camera's shadow culling data and each shadowed light's caster jobs, the directional
// lights' scheduled while the sphere test runs, the others' after it.
void CullSceneLights(CullResults& results);

// The camera's lightmap fade, the render loops' "vexil_LightmapFade": shadows and dual lightmaps fade out over the
// last fifth of the shadow distance (min(far clip, the quality level's)), measured from the camera or, with
// stable fit, from the fade sphere's centre: (0, far clip / shadow distance, scale, offset) of that linear fade;
// (0, +infinity, 0, 1) without a shadow distance.
Vector4f CalculateCameraLightmapFade(const Camera& camera);
