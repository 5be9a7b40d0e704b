#pragma once
// The views a spot or point light renders its shadow map from: a spot light's perspective along its +Z, and
// the six cube faces of a point light, each looking along its face's axis with the cube map's orientation.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"

struct ShadowLightView {
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f worldToShadow;  // clip space taken to 0 .. 1 (the spot map's lookup); the view and projection for a face
    float nearClip = 0.0f;
    float farClip = 0.0f;
};

// A spot light's: its world-to-light matrix (without scale) flipped to look along +Z, the perspective of its
// cone (cotangent of half the angle) from 0.04 of its range to its range.
ShadowLightView ComputeSpotShadowView(const Matrix4x4f& worldToLight, float cotanHalfSpotAngle, float range);
// Face 0 to 5 (+X, -X, +Y, -Y, +Z, -Z) of a point light at the position: 90 degrees, from min(0.01, 0.01 x
// range) to 1.01 x range.
ShadowLightView ComputePointShadowFaceView(const Vector3f& position, float range, int face);
