#include "Runtime/Lighting/ShadowCascades.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Lighting/ShadowMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A camera at the position looking along +Z (60 degrees, square, 1 to 100) with shadows to 50; a light shining
// straight down (+X, +Y, +Z = x, z, -y); a floor of receivers and a block of casters on it; a 2048 map.
struct CascadeRig {
    ShadowCascadeCamera camera;
    Vector3f x = Vector3f(1, 0, 0), y = Vector3f(0, 0, 1), z = Vector3f(0, -1, 0);
    MinMaxAABB receivers = MinMaxAABB(Vector3f(-100, -1, 0), Vector3f(100, 0, 100));
    MinMaxAABB casters = MinMaxAABB(Vector3f(-5, 0, 5), Vector3f(5, 4, 15));
    Matrix4x4f projection;

    explicit CascadeRig(bool stable, const Vector3f& position = Vector3f(0, 0, 0))
    {
        camera.cameraToWorld.SetIdentity();
        camera.cameraToWorld.Get(0, 0) = -1;
        camera.cameraToWorld.Get(2, 2) = -1;
        camera.cameraToWorld.Get(0, 3) = position.x;
        camera.cameraToWorld.Get(1, 3) = position.y;
        camera.cameraToWorld.Get(2, 3) = position.z;
        projection.SetPerspective(60, 1, 1, 100);
        Matrix4x4f::Invert(projection, camera.projectionInverse);
        Matrix4x4f worldToCamera, worldToClip;
        Matrix4x4f::Invert(camera.cameraToWorld, worldToCamera);
        MultiplyMatrices4x4(projection.m_Data, worldToCamera.m_Data, worldToClip.m_Data);
        Matrix4x4f::Invert(worldToClip, camera.cullingMatrixInverse);
        FrustumPlanesFromMatrix(worldToClip, camera.cullingPlanes);
        camera.position = position;
        camera.forward = Vector3f(0, 0, 1);
        camera.nearClip = 1;
        camera.farClip = 100;
        camera.shadowDistance = 50;
        camera.fadeFraction = GetShadowFadeSphereFraction(false, 60);
        camera.stableFit = stable;
    }
    DirectionalShadowCascades Fit(int count) const
    {
        DirectionalShadowCascades out;
        FitDirectionalShadowCascades(camera, x, y, z, casters, receivers, count, 0.25f, Vector3f(0.1f, 0.25f, 0.5f),
                                     2048, 2048, out);
        return out;
    }
    // The slice of the view between the depth fractions, in view space (stable) or world space (close).
    void Slice(float from, float to, Vector3f (&out)[8]) const
    {
        Vector3f corners[8];
        GetFrustumCorners(camera.stableFit ? camera.projectionInverse : camera.cullingMatrixInverse, corners);
        LerpFrustumCorners(corners, from, to, out);
    }
};

Vector3f CascadeProject(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return m.MultiplyPoint3(p) / w;
}

// The depth fraction the cascades cover with stable fit: where the far corners leave the fade sphere.
float StableDepth(const CascadeRig& rig)
{
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const float q = 1 + 2 * t * t;  // (|far corner| / far)^2
    const float f = rig.camera.fadeFraction;
    const float s = (f + std::sqrt(f * f + q * (1 - 2 * f))) / q;
    return (50 * s - 1) / 99;
}

constexpr float kCascadeTexel = 1.0f / 2048;

}  // namespace

TEST(ShadowCascades, StableFitSpheresTilesAndSnapping)
{
    const CascadeRig rig(true);
    const float depth = StableDepth(rig);
    for (int count : {1, 4}) {
        SCOPED_TRACE(count);
        const DirectionalShadowCascades fit = rig.Fit(count);
        const float fractions[5] = {0, count == 4 ? 0.1f : 1.0f, 0.25f, 0.5f, 1};
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(fit.rendered[k]);
            // The sphere of the slice, computed here from the view-space corners.
            Vector3f slice[8], center;
            float radius;
            rig.Slice(depth * (count == 4 ? fractions[k] : 0), depth * (count == 4 ? fractions[k + 1] : 1), slice);
            FrustumBoundingSphere(slice, center, radius);
            const Vector3f world = rig.camera.cameraToWorld.MultiplyPoint3(center);
            EXPECT_NEAR(fit.splitSpheres[k].x, world.x, 1e-3f);
            EXPECT_NEAR(fit.splitSpheres[k].y, world.y, 1e-3f);
            EXPECT_NEAR(fit.splitSpheres[k].z, world.z, 1e-3f);
            EXPECT_NEAR(fit.splitSpheres[k].w, radius * radius, 1e-3f * radius * radius);

            // The sphere fills its tile, 5 texels of guard band (of the tile's own) inside it with several
            // cascades, give or take the snap of less than a texel.
            const int column = count == 1 ? 0 : k % 2, row = count == 1 ? 0 : k / 2;
            const float tile = count == 1 ? 1.0f : 0.5f;
            const float band = count == 1 ? 0.0f : 5.0f / (1 + 10.0f / 1024) * kCascadeTexel;
            const Matrix4x4f& m = fit.worldToShadow[k];
            const Vector3f left = CascadeProject(m, world - rig.x * radius);
            const Vector3f right = CascadeProject(m, world + rig.x * radius);
            const Vector3f bottom = CascadeProject(m, world - rig.y * radius);
            const Vector3f top = CascadeProject(m, world + rig.y * radius);
            EXPECT_NEAR(left.x, column * tile + band, kCascadeTexel);
            EXPECT_NEAR(right.x, (column + 1) * tile - band, kCascadeTexel);
            EXPECT_NEAR(bottom.y, row * tile + band, kCascadeTexel);
            EXPECT_NEAR(top.y, (row + 1) * tile - band, kCascadeTexel);
            EXPECT_NEAR(right.x - left.x, tile - 2 * band, 1e-4f);  // the snap moves, it does not scale

            // Casters and receivers lie within the depth range, the nearest at its start.
            Vector3f corners[8];
            MinMaxAABB::Merge(rig.casters, rig.receivers).GetCorners(corners);
            float nearest = 2, farthest = -1;
            for (const Vector3f& corner : corners) {
                const float d = CascadeProject(m, corner).z;
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
            EXPECT_NEAR(nearest, 0.0f, 1e-4f);
            EXPECT_LT(farthest, 1.0f);
        }
        for (int k = count; k < 4; ++k) {
            EXPECT_TRUE(std::isinf(fit.splitSpheres[k].w) && fit.splitSpheres[k].w < 0) << k;
            EXPECT_EQ(fit.worldToShadow[k].Get(0, 0), 0.0f) << k;
            EXPECT_EQ(fit.worldToShadow[k].Get(3, 3), 0.0f) << k;
        }
    }

    // The camera moved a little: a fixed world point moves by whole texels in the map (no shimmering).
    const CascadeRig moved(true, Vector3f(0.37f, 0, 0.21f));
    const DirectionalShadowCascades before = rig.Fit(1), after = moved.Fit(1);
    EXPECT_NEAR(before.splitSpheres[0].w, after.splitSpheres[0].w, 1e-3f);
    const Vector3f point(3, 0, 20);
    const Vector3f a = CascadeProject(before.worldToShadow[0], point);
    const Vector3f b = CascadeProject(after.worldToShadow[0], point);
    for (float shift : {(a.x - b.x) * 2048, (a.y - b.y) * 2048}) {
        EXPECT_GT(std::fabs(shift), 0.5f);  // it did move
        EXPECT_NEAR(shift, std::round(shift), 0.02f);
    }
}

TEST(ShadowCascades, CloseFitCoversTheSliceWithinTheReceivers)
{
    const CascadeRig rig(false);
    const DirectionalShadowCascades fit = rig.Fit(1);
    ASSERT_TRUE(fit.rendered[0]);
    EXPECT_EQ(fit.splitSpheres[0].w, 1e18f);
    // The slice within the shadow distance, clipped to the floor with the rays towards the light, computed here.
    Vector3f slice[8];
    rig.Slice(0, 49.0f / 99, slice);
    std::vector<Vector3f> points;
    ClipFrustumToBoxAlongDirection(slice, rig.z, rig.receivers, points);
    ASSERT_FALSE(points.empty());
    float low[2] = {2, 2}, high[2] = {-1, -1};
    for (const Vector3f& p : points) {
        const Vector3f s = CascadeProject(fit.worldToShadow[0], p);
        low[0] = std::min(low[0], s.x);
        high[0] = std::max(high[0], s.x);
        low[1] = std::min(low[1], s.y);
        high[1] = std::max(high[1], s.y);
    }
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(low[axis], 0.0f, kCascadeTexel) << axis;
        EXPECT_NEAR(high[axis], 1.0f, kCascadeTexel) << axis;
    }

    // Receivers away from the view: nothing to cover, no cascade, the identity.
    CascadeRig away(false);
    away.receivers = MinMaxAABB(Vector3f(500, -1, 500), Vector3f(600, 0, 600));
    const DirectionalShadowCascades none = away.Fit(2);
    EXPECT_FALSE(none.rendered[0] || none.rendered[1]);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(none.worldToShadow[k].m_Data[i], i % 5 == 0 ? 1.0f : 0.0f) << k;
}

TEST(ShadowCascades, AShadowDistanceWithinTheNearClipRendersNoCascade)
{
    CascadeRig rig(true);
    rig.camera.shadowDistance = 1.0f;
    const DirectionalShadowCascades fit = rig.Fit(4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(fit.rendered[k]) << k;
        EXPECT_EQ(fit.worldToShadow[k].Get(0, 0), 1.0f) << k;
    }

    // Some cascades not rendered take the first rendered one's matrix: a close fit whose receivers only reach
    // the far part of the view.
    CascadeRig far(false);
    far.receivers = MinMaxAABB(Vector3f(-100, -1, 30), Vector3f(100, 0, 100));
    const DirectionalShadowCascades part = far.Fit(4);
    ASSERT_FALSE(part.rendered[0]);
    int first = -1;
    for (int k = 0; k < 4 && first < 0; ++k)
        first = part.rendered[k] ? k : -1;
    ASSERT_GT(first, 0);
    for (int k = 0; k < first; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(part.worldToShadow[k].m_Data[i], part.worldToShadow[first].m_Data[i]) << k;
}

TEST(ShadowCascades, ReceiverValuesAndTheSingleCascadeKeyword)
{
    const CascadeRig rig(true);
    const DirectionalShadowCascades fit = rig.Fit(4);
    const ShadowCascadeReceiverValues values = ComputeShadowCascadeReceiverValues(fit);
    EXPECT_FLOAT_EQ(values.splitsNear.x, 1.0f);
    EXPECT_FLOAT_EQ(values.splitsNear.y, 1 + 49 * 0.1f);
    EXPECT_FLOAT_EQ(values.splitsFar.y, 1 + 49 * 0.25f);
    EXPECT_FLOAT_EQ(values.splitsFar.w, 50.0f);
    EXPECT_FLOAT_EQ(values.splitSqRadii.z, fit.splitSpheres[2].w);
    // Each cascade's texels against the first's (the light's X is the world's: the first column's length).
    EXPECT_EQ(values.cascadeScales.x, 1.0f);
    EXPECT_NEAR(values.cascadeScales.y, fit.texelSize[1][0] / fit.texelSize[0][0], 1e-4f);
    EXPECT_NEAR(values.cascadeScales.w, fit.texelSize[3][0] / fit.texelSize[0][0], 1e-3f);
    EXPECT_GT(values.cascadeScales.w, values.cascadeScales.y);

    ShaderKeywordSet keywords;
    SetShadowCascadeKeyword(keywords, 1);
    EXPECT_TRUE(keywords.IsEnabled(kShadowKeywordSingleCascade));
    SetShadowCascadeKeyword(keywords, 2);
    EXPECT_FALSE(keywords.IsEnabled(kShadowKeywordSingleCascade));
}

TEST(ShadowCascades, CastersAreDrawnIntoTheCascadesTheyCanShadow)
{
    // Four cascades split at view distances 1, 5.9, 13.25, 25.5 and 50.
    struct Case {
        const char* name;
        bool stable;
        AABB box;
        uint8_t mask;
    };
    const Case kCases[] = {
        {"inside the second slice only", false, AABB(Vector3f(0, 0, 9), Vector3f(0.1f, 0.1f, 0.1f)), 0b0010},
        {"across the second and third", false, AABB(Vector3f(0, 0, 13), Vector3f(1, 1, 1)), 0b0110},
        {"high above the second, towards the light", false, AABB(Vector3f(0, 30, 9), Vector3f(0.1f, 0.1f, 0.1f)),
         0b0010},
        {"before the view", false, AABB(Vector3f(0, 0, -5), Vector3f(0.1f, 0.1f, 0.1f)), 0b0001},
        {"stable: inside the second slice", true, AABB(Vector3f(0, 0, 9), Vector3f(0.1f, 0.1f, 0.1f)), 0b0010},
        {"stable: far beside every sphere", true, AABB(Vector3f(200, 0, 9), Vector3f(0.1f, 0.1f, 0.1f)), 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CascadeRig rig(c.stable);
        const DirectionalShadowCascades fit = rig.Fit(4);
        uint8_t mask = 0xFF;
        CalculateCascadeCasterMasks(rig.camera, fit, rig.x, rig.y, rig.z, &c.box, &mask, 1);
        EXPECT_EQ(int(mask), int(c.mask));
    }

    // One cascade: close fit leaves the masks; stable fit still drops a caster beside the sphere.
    const AABB boxes[2] = {AABB(Vector3f(0, 0, 9), Vector3f(0.1f, 0.1f, 0.1f)),
                           AABB(Vector3f(200, 0, 9), Vector3f(0.1f, 0.1f, 0.1f))};
    uint8_t masks[2] = {7, 7};
    const CascadeRig close(false);
    CalculateCascadeCasterMasks(close.camera, close.Fit(1), close.x, close.y, close.z, boxes, masks, 2);
    EXPECT_EQ(int(masks[0]), 7);
    EXPECT_EQ(int(masks[1]), 7);
    const CascadeRig stable(true);
    CalculateCascadeCasterMasks(stable.camera, stable.Fit(1), stable.x, stable.y, stable.z, boxes, masks, 2);
    EXPECT_EQ(int(masks[0]), 1);
    EXPECT_EQ(int(masks[1]), 0);
}
