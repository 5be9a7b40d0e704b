#include "Runtime/Lighting/ShadowLightViews.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Vector3f ShadowViewProject(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return m.MultiplyPoint3(p) / w;
}

}  // namespace

TEST(ShadowLightViews, CubeFacesFollowTheCubeMapsOrientation)
{
    // Where a direction lands on the cube: the face of its largest axis, and the face's (s, t) from the cube
    // map's own table (major axis ma, sc / |ma|, tc / |ma|), computed here for each face.
    const Vector3f position(2, -1, 3);
    const Vector3f directions[] = {Vector3f(1, 0.3f, -0.2f),  Vector3f(-1, -0.4f, 0.5f), Vector3f(0.1f, 1, -0.6f),
                                   Vector3f(-0.7f, -1, 0.2f), Vector3f(0.5f, 0.25f, 1),  Vector3f(-0.3f, 0.8f, -1)};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const Vector3f d = directions[face];
        float s, t;
        switch (face) {
        case 0:
            s = -d.z;
            t = -d.y;
            break;
        case 1:
            s = d.z;
            t = -d.y;
            break;
        case 2:
            s = d.x;
            t = d.z;
            break;
        case 3:
            s = d.x;
            t = -d.z;
            break;
        case 4:
            s = d.x;
            t = -d.y;
            break;
        default:
            s = -d.x;
            t = -d.y;
            break;
        }
        const ShadowLightView view = ComputePointShadowFaceView(position, 10.0f, face);
        EXPECT_FLOAT_EQ(view.nearClip, 0.01f);
        EXPECT_FLOAT_EQ(view.farClip, 10.1f);
        const Vector3f p = ShadowViewProject(view.worldToShadow, position + d * 4.0f);
        EXPECT_NEAR(p.x, s, 1e-5f);
        EXPECT_NEAR(p.y, t, 1e-5f);
        EXPECT_GT(p.z, -1.0f);
        EXPECT_LT(p.z, 1.0f);
        // The opposite direction is behind this face's view.
        const Vector3f back = view.view.MultiplyPoint3(position - d * 4.0f);
        EXPECT_GT(back.z, 0.0f);
    }
    EXPECT_FLOAT_EQ(ComputePointShadowFaceView(position, 0.5f, 0).nearClip, 0.005f);
}

TEST(ShadowLightViews, ASpotMapLooksAlongTheLightAcrossItsCone)
{
    // A light at (1, 2, 3) looking along world +X (its +Z), 90 degrees, range 20.
    Matrix4x4f lightToWorld, worldToLight;
    lightToWorld.SetPositionAndAxes(Vector3f(1, 2, 3), Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0));
    Matrix4x4f::InvertAffine(lightToWorld, worldToLight);
    const ShadowLightView view = ComputeSpotShadowView(worldToLight, 1.0f, 20.0f);
    EXPECT_FLOAT_EQ(view.nearClip, 0.8f);
    EXPECT_FLOAT_EQ(view.farClip, 20.0f);
    // On the axis: the map's centre; at the range: depth 1; at the near distance: depth 0.
    const Vector3f axis = ShadowViewProject(view.worldToShadow, Vector3f(11, 2, 3));
    EXPECT_NEAR(axis.x, 0.5f, 1e-5f);
    EXPECT_NEAR(axis.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ShadowViewProject(view.worldToShadow, Vector3f(21, 2, 3)).z, 1.0f, 1e-4f);
    EXPECT_NEAR(ShadowViewProject(view.worldToShadow, Vector3f(1.8f, 2, 3)).z, 0.0f, 1e-4f);
    // The cone's edge (45 degrees up, along the light's +Y) at the map's top edge.
    const Vector3f top = ShadowViewProject(view.worldToShadow, Vector3f(6, 7, 3));
    EXPECT_NEAR(top.x, 0.5f, 1e-5f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    // The light's +X (world -Z) to the right.
    EXPECT_NEAR(ShadowViewProject(view.worldToShadow, Vector3f(6, 2, -2)).x, 1.0f, 1e-5f);
}
