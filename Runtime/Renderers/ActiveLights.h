#pragma once
// Filled by the lighting library's light culling (SceneLightingHooks::cullLights).
// The camera's active lights as culling and the render loops read them: one record per light that can touch the
// view, in five consecutive groups, and the plain records the light tests take (the forward light bounds, the
// camera's shadow-culling data).
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/GraphicsDevice/Intersection.h"

#include <cstdint>

class Light;
struct ShadowedLight;
class Texture;

// The groups, in their order in the active-light list.
enum ActiveLightGroup : int {
    kActiveLightsDirectional = 0,
    kActiveLightsSpot = 1,
    kActiveLightsPoint = 2,
    kActiveLightsAdditionalSpot = 3,   // spot lights seen only through their reach (off screen)
    kActiveLightsAdditionalPoint = 4,  // point lights the same
    kActiveLightGroupCount = 5,
};

// How a light asks to be drawn; the per-object sort keys add the bias of its mode.
enum LightRenderMode : int32_t {
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,     // forced per pixel: +1000
    kLightRenderModeNotImportant = 2,  // forced per vertex: -1000
};

// One light active for the camera. The light library fills every field from its light when it builds the list.
struct ActiveLight {
    Light* light = nullptr;
    ShadowedLight* shadowedLight = nullptr;  // the light's shadow-caster lists; null without shadows
    uint8_t shadowsVisible = 0;
    uint8_t onScreen = 0;
    int32_t lightMixClass = 0;  // the bake type: 0 realtime; 1 its contribution is also baked (mixed); 2 baked only
    uint32_t cullingMask = ~0u;
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));  // world box of the light's reach
    Vector3f sphereCenter = Vector3f(0, 0, 0);                 // the bounding sphere of its reach
    float sphereRadius = 0.0f;
    float importance = 0.0f;
    int32_t renderMode = kLightRenderModeAuto;
    uint8_t castsShadows = 0;     // its shadow type is not "none"
    float shadowStrength = 1.0f;  // how dark its full shadow is (0 none, 1 black)
    // Spot lights: the light's range, cotangent of half its spot angle and world-to-light matrix (its frustum).
    float range = 0.0f;
    float spotCotangent = 1.0f;
    Matrix4x4f worldToLight = Matrix4x4f().SetIdentity();
    int32_t type = 0;  // 0 spot, 1 directional, 2 point
    uint8_t hasCookie = 0;
    // Spot and point lights: whether the reach crosses the near or the far clip plane, the light's index in the
    // camera's local-light list and its world position.
    uint8_t intersectsNear = 0;
    uint8_t intersectsFar = 0;
    int32_t localIndex = -1;
    Vector3f position = Vector3f(0, 0, 0);
    Rectf screenRect = Rectf(0, 0, 0, 0);  // fractions of the viewport; (0, 0, 1, 1) for a directional light
    uint8_t offScreen = 0;                 // seen only through its reach (the groups 3 and 4)
    float fade = 1.0f;                     // below 1 for an off-screen light near the view's edge
    // What the light pre-pass and deferred paths draw the light with: its final colour, its cookie (null for
    // none), a directional cookie's size, and its position and rotation (light to world, no scale).
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    Texture* cookie = nullptr;
    float cookieSize = 10.0f;
    Matrix4x4f lightToWorld = Matrix4x4f().SetIdentity();
};

struct ActiveLights {
    dynamic_array<ActiveLight> lights;  // the groups back to back, in group order
    uint32_t groupCounts[kActiveLightGroupCount] = {};
    bool hasMainLight = false;            // the first record is the camera's main light
    bool hasShadowedDirectional = false;  // some directional light casts shadows

    uint32_t GetTotalCount() const
    {
        return groupCounts[0] + groupCounts[1] + groupCounts[2] + groupCounts[3] + groupCounts[4];
    }
    void Clear()
    {
        lights.clear();
        for (uint32_t& count : groupCounts)
            count = 0;
        hasMainLight = hasShadowedDirectional = false;
    }
};

// What a forward light reaches, for the light-against-bounds test: a directional light a plane (its shadow
// distance); a point-like light a sphere, all of whose inner sphere is lit.
struct ForwardLightData {
    Plane plane = {Vector3f(0, 0, 1), 0.0f};
    Vector3f position = Vector3f(0, 0, 0);
    float radius = 0.0f;
    float sqrInnerRadius = 0.0f;
    bool point = false;
};

// The camera's record for shadow-caster culling: where the camera is, how far each layer casts shadows (0: no
// limit), and whether those distances are spheres around the position or planes parallel to the far plane.
// With the camera's view as its shadow-map rendering reads it: the culling matrix (the camera's clip matrix, or
// its standard projection when a custom one does not reach the far corners), its planes with the far plane at
// the shadow distance, and the clip and shadow distances.
struct ShadowCullingData {
    Vector3f position = Vector3f(0, 0, 0);
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    Vector3f farPlaneNormal = Vector3f(0, 0, -1);
    float farPlaneDistance = 0.0f;               // the base distance term; a layer's plane adds its distance to it
    Vector3f viewDirection = Vector3f(0, 0, 1);  // (0, 0, 0) when the camera's axis is degenerate
    bool orthographic = false;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    Matrix4x4f worldToClip = Matrix4x4f().SetIdentity();
    Matrix4x4f cullingMatrix = Matrix4x4f().SetIdentity();
    Matrix4x4f cullingMatrixInverse = Matrix4x4f().SetIdentity();
    Plane cullingPlanes[6] = {};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;  // min(far clip, the quality level's shadow distance)
    float shadowDistanceRatio = 0.0f;
    // Where receivers take shadows (DoesLightAffectBounds): the plane at the shadow distance, or under stable fit
    // the fade sphere. Shadows fade out over the last fifth of the shadow distance before fadeDistance, measured
    // from fadeCenter: the camera's view depth, or the distance from the sphere's centre (fadeSphere).
    ForwardLightData shadowRegion;
    bool fadeSphere = false;
    Vector3f fadeCenter = Vector3f(0, 0, 0);
    float fadeDistance = 0.0f;
};
