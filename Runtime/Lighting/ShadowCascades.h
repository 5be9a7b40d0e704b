#pragma once
// A directional light's cascades: each cascade's slice of the camera's view within the shadow distance, the
// light's orthographic view around it (a sphere with stable fit, the slice clipped to the receivers with close
// fit), snapped to whole texels, and the world-to-shadow matrix into its tile of the map; and the values the
// receivers read from them.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstddef>
#include <cstdint>

// The camera as the cascades see it.
struct ShadowCascadeCamera {
    Matrix4x4f cameraToWorld;         // view space to world
    Matrix4x4f projectionInverse;     // its projection for its near and far clip, inverted (view-space corners)
    Matrix4x4f cullingMatrixInverse;  // its culling matrix inverted (world-space corners)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;  // min(far clip, the quality level's)
    float fadeFraction = 0.0f;    // GetShadowFadeSphereFraction
    bool stableFit = true;
    // For the casters' cascade masks: the culling planes (left, right, bottom, top, near, far), the position
    // and unit view direction, and whether the view is orthographic.
    Plane cullingPlanes[6] = {};
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    bool orthographic = false;
};

struct DirectionalShadowCascades {
    int32_t cascadeCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    Vector4f splitSpheres[4];  // centre, radius squared; past the count (0, 0, 0, -inf)
    bool rendered[4] = {};
    Matrix4x4f worldToShadow[4];  // a cascade not rendered takes the first rendered one's (or the identity)
    // The light's view of each rendered cascade, as its casters are drawn with it.
    Matrix4x4f view[4];
    Matrix4x4f projection[4];
    float texelSize[4][2] = {};
    float lightNear[4] = {};
    float lightFar[4] = {};
};

// The cascades for a light with the given axes (its +X, +Y, +Z in world space): the splits (count, split
// fractions of the quality level), each slice's fit over the box of the visible casters (the receivers' when
// none is visible) and the receivers' box, into tiles of a width x height map (1 x 1, 2 x 1 or 2 x 2).
void FitDirectionalShadowCascades(const ShadowCascadeCamera& camera, const Vector3f& lightX, const Vector3f& lightY,
                                  const Vector3f& lightZ, const MinMaxAABB& casterBox, const MinMaxAABB& receivers,
                                  int32_t cascadeCount, float twoSplit, const Vector3f& fourSplit, int32_t width,
                                  int32_t height, DirectionalShadowCascades& out);

// Which cascades each caster is drawn into (bit k: cascade k), from its world bounds: all of them, less those
// whose sphere (stable fit) it is beside in the light's X-Y plane, and with several cascades those whose slice
// extended towards the light (lightZ) it lies wholly outside. With close fit and one cascade the masks are
// left as they are.
void CalculateCascadeCasterMasks(const ShadowCascadeCamera& camera, const DirectionalShadowCascades& cascades,
                                 const Vector3f& lightX, const Vector3f& lightY, const Vector3f& lightZ,
                                 const AABB* bounds, uint8_t* masks, size_t count);

// What the receivers read: where the cascades start and end, the spheres' radii squared, and how much larger
// each cascade's texels are than the first's (by the matrices' first columns).
struct ShadowCascadeReceiverValues {
    Vector4f splitsNear;
    Vector4f splitsFar;
    Vector4f splitSqRadii;
    Vector4f cascadeScales;
};
ShadowCascadeReceiverValues ComputeShadowCascadeReceiverValues(const DirectionalShadowCascades& cascades);
// "SHADOWS_SINGLE_CASCADE" below two cascades.
void SetShadowCascadeKeyword(ShaderKeywordSet& keywords, int32_t cascadeCount);
