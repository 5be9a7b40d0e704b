/*
 * Turns a spot or point light into the view, projection and combined matrices its shadow map is
 * rendered and looked up with. Both functions build a view from the light's placement, add a
 * perspective scaled by its range and multiply the two, matrices applying right to left. Only the
 * spot result is also moved into 0 .. 1.
 */
#include "Runtime/Lighting/ShadowLightViews.h"

#include <algorithm>

namespace {

// The rows of each face's rotation.
const float kShadowCubeFaceAxes[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

}  // namespace

ShadowLightView ComputeSpotShadowView(const Matrix4x4f& worldToLight, float cotanHalfSpotAngle, float range)
{
    ShadowLightView out;
    Matrix4x4f flip;
    // The perspective looks down -Z, so a point 10 units ahead of the light has to arrive at z =
    // -10.
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(flip.m_Data, worldToLight.m_Data, out.view.m_Data);
    out.nearClip = range * 0.04f;
    out.farClip = range;
    out.projection.SetPerspectiveCotan(cotanHalfSpotAngle, out.nearClip, out.farClip);
    Matrix4x4f bias, biasProjection;
    bias.SetIdentity();
    for (int axis = 0; axis < 3; ++axis) {
        bias.Get(axis, axis) = 0.5f;
        // The offset sits in the column that multiplies w, so it survives the divide: -1 becomes 0
        // and 1 becomes 1.
        bias.Get(axis, 3) = 0.5f;
    }
    MultiplyMatrices4x4(bias.m_Data, out.projection.m_Data, biasProjection.m_Data);
    MultiplyMatrices4x4(biasProjection.m_Data, out.view.m_Data, out.worldToShadow.m_Data);
    return out;
}

ShadowLightView ComputePointShadowFaceView(const Vector3f& position, float range, int face)
{
    ShadowLightView out;
    // Keeps the table index in bounds; a face of 7 gives face 5.
    face = std::clamp(face, 0, 5);
    Matrix4x4f basis, translate;
    basis.SetIdentity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            basis.Get(row, column) = kShadowCubeFaceAxes[face][row][column];
    // Moves the light to the origin before the rotation is applied.
    translate.SetTranslate(-position);
    MultiplyMatrices4x4(basis.m_Data, translate.m_Data, out.view.m_Data);
    out.nearClip = std::min(0.01f, range * 0.01f);
    out.farClip = range * 1.01f;
    out.projection.SetPerspective(90.0f, 1.0f, out.nearClip, out.farClip);
    MultiplyMatrices4x4(out.projection.m_Data, out.view.m_Data, out.worldToShadow.m_Data);
    return out;
}
