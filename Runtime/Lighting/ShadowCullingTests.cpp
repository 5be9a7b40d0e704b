#include "Runtime/Lighting/ShadowCulling.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Renderers/ShadowCasterCulling.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

using namespace LightingTest;

namespace {

// A camera at the origin looking along +Z: 90 degrees, square, clipping at 1 and 100.
struct CasterCullCamera {
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];
    Vector3f corners[8];

    explicit CasterCullCamera(float farClip = 100.0f)
    {
        Matrix4x4f projection, flip;
        projection.SetPerspective(90.0f, 1.0f, 1.0f, farClip);
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection.m_Data, flip.m_Data, worldToClip.m_Data);
        Matrix4x4f::Invert(worldToClip, clipToWorld);
        FrustumPlanesFromMatrix(worldToClip, planes);
        GetFrustumCorners(clipToWorld, corners);
    }
    ShadowCasterCullPlanes Build(int32_t type, const Vector3f& light) const
    {
        ShadowCasterCullPlanes out;
        const uint8_t noSkip[6] = {};
        BuildShadowCasterCullPlanes(false, planes, clipToWorld, Vector3f(0, 0, 0), type, light, out, noSkip, 1, 1);
        return out;
    }
};

float CasterPlaneSide(const Plane& plane, const Vector3f& point) { return Dot(plane.normal, point) + plane.distance; }

bool SameCasterPlane(const Plane& a, const Plane& b) { return a.normal == b.normal && a.distance == b.distance; }

// What every plane set must keep: finite planes, at most ten, the whole view inside them, and a point light on
// their inside too (everything between the light and the view is kept).
void ExpectCasterPlanesEncloseView(const CasterCullCamera& camera, const ShadowCasterCullPlanes& out, bool point,
                                   const Vector3f& light)
{
    ASSERT_LE(out.count, 10);
    for (int i = 0; i < out.count; ++i) {
        const Plane& plane = out.planes[i];
        ASSERT_TRUE(std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
                    std::isfinite(plane.distance))
            << "plane " << i;
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-4f) << "plane " << i;
        for (const Vector3f& corner : camera.corners)
            EXPECT_GE(CasterPlaneSide(plane, corner), -1e-3f * (1 + Magnitude(corner))) << "plane " << i;
        if (point) {
            EXPECT_GE(CasterPlaneSide(plane, light), -1e-3f) << "plane " << i;
        }
    }
}

}  // namespace

TEST(ShadowCasterPlanes, FacingPlanesAndSilhouetteEdges)
{
    const CasterCullCamera camera;
    const Vector3f leftNormal = camera.planes[0].normal;
    struct Case {
        const char* name;
        int32_t type;
        Vector3f light;
        int count;
    };
    // A point just outside the left plane, beyond the far plane: four facing planes and the left one moved onto
    // the light, the three far edges of the valid sides and none on the left. A little further out the left
    // plane stops facing and its edges count: two side edges, the near one and the same three far ones.
    const Vector3f beyondFar(0, 0, 300);
    const Vector3f nearlyLeft = beyondFar - leftNormal * (CasterPlaneSide(camera.planes[0], beyondFar) + 0.005f);
    const Vector3f outsideLeft = beyondFar - leftNormal * (CasterPlaneSide(camera.planes[0], beyondFar) + 0.5f);
    const Case kCases[] = {
        {"directional along the view: the far plane and its four edges", kLightTypeDirectional, Vector3f(0, 0, 1), 5},
        {"directional against the view: all but the far plane, and its four edges", kLightTypeDirectional,
         Vector3f(0, 0, -1), 9},
        {"point inside: the six planes", kLightTypePoint, Vector3f(1, 2, 10), 6},
        {"point within 0.01 outside a plane: no edge on it", kLightTypePoint, nearlyLeft, 8},
        {"point further outside that plane", kLightTypePoint, outsideLeft, 10},
        {"spot behind the camera", kLightTypeSpot, Vector3f(0, 0, -20), 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ShadowCasterCullPlanes out = camera.Build(c.type, c.light);
        EXPECT_EQ(out.count, c.count);
        ExpectCasterPlanesEncloseView(camera, out, c.type != kLightTypeDirectional, c.light);
    }

    // The directional light along the view keeps the far plane as it is, first; each edge plane holds two far
    // corners and the light's direction.
    const ShadowCasterCullPlanes along = camera.Build(kLightTypeDirectional, Vector3f(0, 0, 1));
    EXPECT_TRUE(SameCasterPlane(along.planes[0], camera.planes[5]));
    for (int i = 1; i < along.count; ++i) {
        int onIt = 0;
        for (int corner = 4; corner < 8; ++corner)
            onIt += std::fabs(CasterPlaneSide(along.planes[i], camera.corners[corner])) < 1e-3f ? 1 : 0;
        EXPECT_EQ(onIt, 2) << "plane " << i;
        EXPECT_NEAR(along.planes[i].normal.z, 0.0f, 1e-6f) << "plane " << i;
    }
    // The point inside: the camera's planes, unshifted and in order.
    const ShadowCasterCullPlanes inside = camera.Build(kLightTypePoint, Vector3f(1, 2, 10));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(SameCasterPlane(inside.planes[i], camera.planes[i])) << "plane " << i;
    // Just outside: the left plane passes through the light now.
    const ShadowCasterCullPlanes nearly = camera.Build(kLightTypePoint, nearlyLeft);
    EXPECT_NEAR(CasterPlaneSide(nearly.planes[0], nearlyLeft), 0.0f, 1e-4f);
}

TEST(ShadowCasterPlanes, AnyLightGivesAtMostTenPlanesAroundTheView)
{
    const CasterCullCamera camera;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
    for (int i = 0; i < 400; ++i) {
        const Vector3f v(coordinate(random), coordinate(random), coordinate(random));
        SCOPED_TRACE(i);
        ExpectCasterPlanesEncloseView(camera, camera.Build(kLightTypePoint, v), true, v);
        ExpectCasterPlanesEncloseView(camera, camera.Build(kLightTypeDirectional, Normalize(v)), false, v);
    }
}

TEST(ShadowCasterPlanes, SkippedPlanesAndFractions)
{
    const CasterCullCamera camera;
    // A cascade's slice: side planes skipped, near and far moved to 10 and 20; the edges then run between the
    // far corners pulled back to a fifth.
    Plane slice[6];
    for (int i = 0; i < 6; ++i)
        slice[i] = camera.planes[i];
    slice[4].distance = -10.0f;
    slice[5].distance = 20.0f;
    const uint8_t skipSides[6] = {1, 1, 1, 1, 0, 0};
    ShadowCasterCullPlanes out;
    BuildShadowCasterCullPlanes(false, slice, camera.clipToWorld, Vector3f(0, 0, 0), kLightTypeDirectional,
                                Vector3f(0, 0, 1), out, skipSides, 0.1f, 0.2f);
    ASSERT_EQ(out.count, 5);
    EXPECT_TRUE(SameCasterPlane(out.planes[0], slice[5]));
    for (int i = 1; i < 5; ++i) {
        int onIt = 0;
        for (int corner = 4; corner < 8; ++corner)
            onIt += std::fabs(CasterPlaneSide(out.planes[i], camera.corners[corner] * 0.2f)) < 1e-3f ? 1 : 0;
        EXPECT_EQ(onIt, 2) << "plane " << i;
    }
}

TEST(ShadowCasterPlanes, ALightOnAnEdgesLineGivesNoPlaneForIt)
{
    // Planes that do not quite match the matrix (a moved plane): the left plane pulled in, the bottom pushed
    // out, so the light on the matrix's left-bottom edge line faces one and not the other, both valid. The edge
    // plane through that line and the light is undefined: it is left out, the rest stays finite.
    const CasterCullCamera camera;
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = camera.planes[i];
    planes[0].distance -= 1.0f;
    planes[2].distance += 1.0f;
    const Vector3f onEdge = camera.corners[4] * 0.5f;  // on the line from the camera through the far corner
    ShadowCasterCullPlanes out;
    const uint8_t noSkip[6] = {};
    BuildShadowCasterCullPlanes(false, planes, camera.clipToWorld, Vector3f(0, 0, 0), kLightTypePoint, onEdge, out,
                                noSkip, 1, 1);
    ShadowCasterCullPlanes moved;
    BuildShadowCasterCullPlanes(false, planes, camera.clipToWorld, Vector3f(0, 0, 0), kLightTypePoint,
                                onEdge + Vector3f(0, 0.1f, 0), moved, noSkip, 1, 1);
    for (int i = 0; i < out.count; ++i)
        ASSERT_TRUE(std::isfinite(out.planes[i].normal.x) && std::isfinite(out.planes[i].distance)) << i;
    // Off the line the same edge gives a plane.
    EXPECT_EQ(out.count + 1, moved.count);
}

namespace {

struct ShadowCullCaster : RendererTest::PlainRenderer {
    ShadowCullCaster() : PlainRenderer(kRendererMesh) { SetCastShadows(kShadowCastingOn); }
};

// Renderers with boxes of half size 0.5 as the scene list of a cull, and a camera looking along +Z from the
// origin (90 degrees, 1 to 100); quality level 0 with shadows at 50.
class ShadowCullingTest : public LightingFixture {
protected:
    void SetUp() override
    {
        RegisterQualitySettingsClassLifecycle();
        LightingFixture::SetUp();
        m_Quality = ObjectTest::MakeObject<QualitySettings>();
        m_Quality->GetQualitySettings().resize(1);
        m_Quality->GetQualitySettings()[0].shadows = 2;
        m_Quality->GetQualitySettings()[0].shadowDistance = 50.0f;
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, m_Quality);
    }
    void TearDown() override
    {
        DestroyJobScheduler();
        GetManagerContext().SetManager(ManagerContext::kQualitySettings, nullptr);
        DeleteObject(m_Quality);
        LightingFixture::TearDown();
    }
    void AddCasters(const std::vector<Vector3f>& positions)
    {
        for (const Vector3f& p : positions) {
            m_Renderers.emplace_back();
            TransformInfo& info = m_Renderers.back().GetWritableTransformInfo();
            info.worldMatrix.SetTranslate(p);
            info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            info.worldAABB = AABB(p, Vector3f(0.5f, 0.5f, 0.5f));
            m_Bounds.push_back(info.worldAABB);
        }
        m_Nodes.resize(m_Renderers.size());
        for (size_t i = 0; i < m_Renderers.size(); ++i)
            m_Nodes[i].renderer = &m_Renderers[i];
    }
    void Cull(CullResults& results, bool shadows = true) const
    {
        SceneCullingParameters& parameters = results.parameters;
        parameters.renderers[kRendererListScene] = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
        SetCullingPlanes(parameters, m_Camera.planes, 6);
        parameters.worldToClip = m_Camera.worldToClip;
        parameters.viewPosition = parameters.position = Vector3f(0, 0, 0);
        parameters.viewForward = Vector3f(0, 0, 1);
        parameters.nearClip = 1;
        parameters.farClip = 100;
        parameters.fieldOfView = 90;
        parameters.aspect = 1;
        parameters.worldToCamera.SetScale(Vector3f(1, 1, -1));
        parameters.cullLights = true;
        parameters.cullShadowCasters = shadows;
        GetSceneLightingHooks().cullLights(results);
        WaitForShadowCasterCulling(results);
    }
    static std::vector<int32_t> CastersOf(const ActiveLight& light)
    {
        if (light.shadowedLight == nullptr)
            return {};
        const IndexList& list = light.shadowedLight->casters[kRendererListScene];
        return std::vector<int32_t>(list.indices, list.indices + list.size);
    }
    Light& ShadowedLightAt(LightType type, const Vector3f& position, float range = 30.0f)
    {
        Light& light = MakeLight(type, position);
        light.GetWritableShadows().m_Type = 1;
        light.SetRange(range);
        return light;
    }

    QualitySettings* m_Quality = nullptr;
    CasterCullCamera m_Camera;
    std::deque<ShadowCullCaster> m_Renderers;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};

}  // namespace

TEST_F(ShadowCullingTest, TheCullDataTakesTheShadowDistanceAndAStandardMatrixForAnOddProjection)
{
    CullResults results;
    Cull(results);
    const ShadowCullingData& data = results.shadowCullData;
    EXPECT_EQ(data.shadowDistance, 50.0f);
    EXPECT_EQ(data.shadowDistanceRatio, 0.5f);
    EXPECT_EQ(data.viewDirection, Vector3f(0, 0, 1));
    EXPECT_NEAR(CasterPlaneSide(data.cullingPlanes[5], Vector3f(3, -2, 50)), 0.0f, 1e-4f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(data.cullingMatrix.m_Data[i], m_Camera.worldToClip.m_Data[i]) << i;

    // A projection whose apex is not the camera (its rays from the camera through the near corners miss the far
    // ones): the standard projection culls.
    Matrix4x4f shift;
    shift.SetTranslate(Vector3f(0, 0, -5));
    SceneCullingParameters parameters = results.parameters;
    MultiplyMatrices4x4(m_Camera.worldToClip.m_Data, shift.m_Data, parameters.worldToClip.m_Data);
    ShadowCullingData custom;
    PrepareShadowCullData(parameters, 200.0f, custom);
    EXPECT_EQ(custom.shadowDistance, 100.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(custom.cullingMatrix.m_Data[i], m_Camera.worldToClip.m_Data[i], 1e-5f) << i;

    // A degenerate axis: no view direction.
    parameters.viewForward = Vector3f(0, 0, 0);
    PrepareShadowCullData(parameters, 50.0f, custom);
    EXPECT_EQ(custom.viewDirection, Vector3f(0, 0, 0));
}

// Close fit: receivers take shadows on the near side of the plane at the shadow distance and fade by their view
// depth; stable fit: within the fade sphere (centre 0.4 x (1 - 90 / 180) = 0.2 of the distance along the view,
// radius 0.8 of it), fading by the distance from its centre.
TEST_F(ShadowCullingTest, ReceiversTakeShadowsWithinThePlaneOrTheFadeSphereTheyFadeTowards)
{
    const AABB near(Vector3f(20, 0, 45), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB beyond(Vector3f(0, 0, 52), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB aside(Vector3f(40, 0, 20), Vector3f(0.5f, 0.5f, 0.5f));
    m_Quality->GetQualitySettings()[0].shadowProjection = 0;
    CullResults close;
    Cull(close);
    const ShadowCullingData& plane = close.shadowCullData;
    EXPECT_FALSE(plane.fadeSphere);
    EXPECT_FALSE(plane.shadowRegion.point);
    EXPECT_EQ(plane.fadeCenter, Vector3f(0, 0, 0));
    EXPECT_EQ(plane.fadeDistance, 50.0f);
    EXPECT_TRUE(DoesLightAffectBounds(plane.shadowRegion, near));
    EXPECT_FALSE(DoesLightAffectBounds(plane.shadowRegion, beyond));
    EXPECT_TRUE(DoesLightAffectBounds(plane.shadowRegion, aside));

    m_Quality->GetQualitySettings()[0].shadowProjection = 1;
    CullResults stable;
    Cull(stable);
    const ShadowCullingData& sphere = stable.shadowCullData;
    EXPECT_TRUE(sphere.fadeSphere);
    EXPECT_TRUE(sphere.shadowRegion.point);
    EXPECT_EQ(sphere.fadeCenter, Vector3f(0, 0, 10));
    EXPECT_EQ(sphere.fadeDistance, 40.0f);
    EXPECT_EQ(sphere.shadowRegion.radius, 40.0f);
    EXPECT_TRUE(DoesLightAffectBounds(sphere.shadowRegion, near));  // 39.6 from the centre at its nearest
    EXPECT_FALSE(DoesLightAffectBounds(sphere.shadowRegion, beyond));
    EXPECT_FALSE(DoesLightAffectBounds(sphere.shadowRegion, aside));  // 40.6
}

TEST_F(ShadowCullingTest, JobsGiveTheListsOfAPlainLoopInOrder)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-80.0f, 80.0f), depth(-40.0f, 120.0f);
    std::vector<Vector3f> positions(20000);
    for (Vector3f& p : positions)
        p = Vector3f(coordinate(random), coordinate(random), depth(random));
    AddCasters(positions);
    for (size_t i = 0; i < m_Renderers.size(); i += 7)
        m_Renderers[i].SetCastShadows(kShadowCastingOff);
    for (size_t i = 3; i < m_Nodes.size(); i += 11)
        m_Nodes[i].layer = 5;
    ShadowedLightAt(kLightTypeDirectional, Vector3f(0, 0, 0));  // along the view
    Light& spot = ShadowedLightAt(kLightTypeSpot, Vector3f(0, 10, 20));
    spot.SetSpotAngle(60);
    ShadowedLightAt(kLightTypePoint, Vector3f(10, 0, 15), 20);
    Light& masked = ShadowedLightAt(kLightTypePoint, Vector3f(-10, 0, 25), 25);
    masked.SetCullingMask(~(1u << 5));
    MakeLight(kLightTypePoint, Vector3f(0, 0, 10));  // no shadows: no list

    // The reference: every node against the same planes, filter and reach, one after the other.
    CullResults reference;
    DestroyJobScheduler();
    Cull(reference, false);
    ASSERT_EQ(reference.activeLights.GetTotalCount(), 5u);
    PrepareShadowCullData(reference.parameters, 50.0f, reference.shadowCullData);
    const ShadowCullingData& cull = reference.shadowCullData;
    std::vector<std::vector<int32_t>> expected;
    for (const ActiveLight& active : reference.activeLights.lights) {
        std::vector<int32_t> kept;
        if (active.castsShadows != 0) {
            const Light& light = *active.light;
            const bool directional = light.GetType() == kLightTypeDirectional;
            ShadowCasterCullPlanes planes;
            const uint8_t noSkip[6] = {};
            BuildShadowCasterCullPlanes(false, cull.cullingPlanes, cull.cullingMatrixInverse, cull.position,
                                        light.GetType(),
                                        directional ? light.GetWorldDirection() : light.GetWorldPosition(), planes,
                                        noSkip, 1, cull.shadowDistanceRatio);
            ShadowCasterQuery query;
            query.shadowCullData = &cull;
            query.lightCullingMask = light.GetCullingMask();
            query.lightSphereCenter = light.GetWorldPosition();
            query.lightSphereRadius = light.GetRange();
            Matrix4x4f projection, flip, view;
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 1e-4f, light.GetRange());
            flip.SetScale(Vector3f(1, 1, -1));
            MultiplyMatrices4x4(projection.m_Data, flip.m_Data, view.m_Data);
            MultiplyMatrices4x4(view.m_Data, light.GetWorldToLightMatrix().m_Data, query.lightProjection.m_Data);
            FrustumPlanesFromMatrix(query.lightProjection, query.lightPlanes);
            for (int32_t i = 0; i < int32_t(m_Nodes.size()); ++i)
                if (IntersectAABBPlanes(m_Bounds[size_t(i)], planes.planes, planes.count))
                    kept.push_back(i);
            const RendererList list = {m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
            IndexList indices{kept.data(), int32_t(kept.size()), int32_t(kept.size())};
            if (light.GetType() == kLightTypeSpot)
                CullShadowCastersInLightFrustum(query, list, indices);
            else if (light.GetType() == kLightTypePoint)
                CullShadowCastersInSphere(query, list, indices);
            else
                CullShadowCasters(query, list, indices);
            kept.resize(size_t(indices.size));
            EXPECT_FALSE(kept.empty());
        }
        expected.push_back(kept);
    }

    for (int workers : {-1, 0, 7}) {
        SCOPED_TRACE(workers);
        DestroyJobScheduler();
        if (workers >= 0)
            CreateJobScheduler(workers);
        CullResults results;
        Cull(results);
        ASSERT_EQ(results.activeLights.GetTotalCount(), 5u);
        EXPECT_EQ(results.shadowedLights.size(), 4u);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(CastersOf(results.activeLights.lights[i]), expected[i]) << "light " << i;
        // Culled again into the same results: the same lists.
        Cull(results);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(CastersOf(results.activeLights.lights[i]), expected[i]) << "light " << i;
    }
}

TEST_F(ShadowCullingTest, NoJobWithoutShadowedLightsCastersAskedOrNodes)
{
    AddCasters({Vector3f(0, 0, 10)});
    MakeLight(kLightTypePoint, Vector3f(0, 0, 5));
    CullResults unshadowed;
    Cull(unshadowed);
    ASSERT_EQ(unshadowed.activeLights.GetTotalCount(), 1u);
    EXPECT_TRUE(unshadowed.shadowedLights.empty());
    EXPECT_EQ(unshadowed.activeLights.lights[0].shadowedLight, nullptr);

    ShadowedLightAt(kLightTypeDirectional, Vector3f(0, 0, 0));
    CullResults notAsked;
    Cull(notAsked, false);
    EXPECT_TRUE(notAsked.shadowedLights.empty());

    // Only the scene list holds nodes: the other lists get no job and stay empty.
    CreateJobScheduler(3);
    CullResults results;
    Cull(results);
    ASSERT_EQ(results.shadowedLights.size(), 1u);
    const ShadowedLight& light = results.shadowedLights[0];
    for (int list = 0; list < kRendererListCount; ++list) {
        EXPECT_EQ(light.jobs[list].rangeCount, list == kRendererListScene ? 1 : 0) << list;
        EXPECT_EQ(light.casters[list].size, list == kRendererListScene ? 1 : 0) << list;
    }
}

TEST_F(ShadowCullingTest, BakedShadowsLeaveLightmappedCastersOut)
{
    AddCasters({Vector3f(0, 0, 10), Vector3f(1, 0, 10)});
    m_Renderers[1].SetLightmapIndexInt(0);
    struct Case {
        const char* name;
        bool actuallyLightmapped;
        int32_t mode;
        bool asked;
        std::vector<int32_t> casters;
    };
    // (A baked light of another mode takes no part in realtime lighting at all.)
    const Case kCases[] = {
        {"realtime-only light, baked, asked", true, kLightmappingRealtimeOnly, true, {0}},
        {"not asked by the camera", true, kLightmappingRealtimeOnly, false, {0, 1}},
        {"not baked", false, kLightmappingRealtimeOnly, true, {0, 1}},
    };
    Light& light = ShadowedLightAt(kLightTypePoint, Vector3f(0, 0, 5));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        light.SetActuallyLightmapped(c.actuallyLightmapped);
        light.SetLightmapping(c.mode);
        CullResults results;
        results.parameters.excludeLightmappedCasters = c.asked;
        Cull(results);
        ASSERT_EQ(results.activeLights.GetTotalCount(), 1u);
        EXPECT_EQ(CastersOf(results.activeLights.lights[0]), c.casters);
    }
}

TEST_F(ShadowCullingTest, APointLightOnAFrustumEdgeCullsAsOneBesideIt)
{
    // Casters around the view and beyond it; the light on the line from the camera through the top-left far
    // corner (behind the camera, where it lies on both planes of that edge), then moved off it by 1e-3.
    std::vector<Vector3f> positions;
    for (int x = -60; x <= 60; x += 6)
        for (int y = -60; y <= 60; y += 6)
            for (int z = -30; z <= 90; z += 15)
                positions.push_back(Vector3f(float(x) + 0.25f, float(y) + 0.25f, float(z) + 0.25f));
    AddCasters(positions);
    const Vector3f corner = Normalize(m_Camera.corners[7]);
    Light& light = ShadowedLightAt(kLightTypePoint, corner * -8.0f, 200.0f);
    CullResults onEdge;
    Cull(onEdge);
    ASSERT_EQ(onEdge.shadowedLights.size(), 1u);
    const ShadowedLight& edgeLight = onEdge.shadowedLights[0];
    for (int i = 0; i < edgeLight.parameters.cullingPlaneCount; ++i) {
        const Plane& plane = edgeLight.parameters.cullingPlanes[i];
        EXPECT_TRUE(std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
                    std::isfinite(plane.distance))
            << i;
    }
    const std::vector<int32_t> casters = CastersOf(onEdge.activeLights.lights[0]);
    EXPECT_FALSE(casters.empty());

    light.GetGameObjectPtr()->GetTransformPtr()->SetPosition(corner * -8.0f + Vector3f(1e-3f, 0, 0));
    CullResults beside;
    Cull(beside);
    ASSERT_EQ(beside.activeLights.GetTotalCount(), 1u);
    EXPECT_EQ(CastersOf(beside.activeLights.lights[0]), casters);
}

namespace {

// A caster whose transform is stale at every cull: the cull refreshes it (a write to what a spot light's caster
// job reads), after the callbacks.
struct StaleCaster : RendererTest::PlainRenderer {
    StaleCaster() : PlainRenderer(kRendererMesh) { SetCastShadows(kShadowCastingOn); }
    void MarkStale() { m_TransformDirty = 1; }
    void UpdateTransformInfo() override
    {
        ++refreshes;
        GetWritableTransformInfo().worldMatrix = GetTransformInfo().worldMatrix;
    }
    int refreshes = 0;
};

}  // namespace

TEST_F(ShadowCullingTest, TheCullRefreshesStaleRenderersOnlyOnceTheCasterJobsAreDone)
{
    std::deque<StaleCaster> stale(64);
    std::vector<SceneNode> nodes(stale.size());
    std::vector<AABB> bounds(stale.size());
    for (size_t i = 0; i < stale.size(); ++i) {
        const Vector3f p(float(i % 8) - 4, 0, 15 + float(i / 8));
        TransformInfo& info = stale[i].GetWritableTransformInfo();
        info.worldMatrix.SetTranslate(p);
        info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        info.worldAABB = bounds[i] = AABB(p, Vector3f(0.5f, 0.5f, 0.5f));
        nodes[i].renderer = &stale[i];
        stale[i].MarkStale();
    }
    Light& spot = ShadowedLightAt(kLightTypeSpot, Vector3f(0, 0, 5), 40);
    spot.SetSpotAngle(90);
    CreateJobScheduler(7);
    CullResults results;
    SceneCullingParameters& parameters = results.parameters;
    parameters.renderers[kRendererListScene] = {bounds.data(), nodes.data(), uint32_t(nodes.size())};
    SetCullingPlanes(parameters, m_Camera.planes, 6);
    parameters.worldToClip = m_Camera.worldToClip;
    parameters.viewPosition = parameters.position = Vector3f(0, 0, 0);
    parameters.viewForward = Vector3f(0, 0, 1);
    parameters.nearClip = 1;
    parameters.farClip = 100;
    parameters.cullLights = true;
    parameters.cullShadowCasters = true;
    InitCullingOutput(results);
    CullScene(results);
    results.WaitForJobs();
    EXPECT_EQ(results.visibleRenderers.size(), stale.size());
    for (const StaleCaster& caster : stale)
        EXPECT_EQ(caster.refreshes, 1);
    ASSERT_EQ(results.activeLights.GetTotalCount(), 1u);
    EXPECT_EQ(CastersOf(results.activeLights.lights[0]).size(), stale.size());
}
