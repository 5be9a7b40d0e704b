/*
 * Checks the caster tests, the in-place list culls, the range and list-count helpers and the
 * light-against-box test, using boxes placed so that each outcome can be worked out by hand. One
 * helper builds renderers, nodes and bounds as parallel arrays; another runs a cull over every
 * index and returns the survivors. Many cases sit on or just past a limit, which pins down whether
 * touching counts as inside.
 */
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/ShadowCasterCulling.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Casting is switched on here, so a test only has to switch it off for the renderer that should
// drop out.
struct CasterRenderer : RendererTest::PlainRenderer {
    CasterRenderer() : PlainRenderer(kRendererMesh) { SetCastShadows(kShadowCastingOn); }
};

// Renderers with unit cubes (half size 0.5) at the positions, as one renderer list.
struct Casters {
    // The nodes point at these elements, so they must stay in place for as long as the nodes are
    // used.
    std::deque<CasterRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;

    explicit Casters(const std::vector<Vector3f>& positions)
        : renderers(positions.size()), nodes(positions.size()), bounds(positions.size())
    {
        for (size_t i = 0; i < positions.size(); ++i) {
            TransformInfo& info = renderers[i].GetWritableTransformInfo();
            info.worldMatrix.SetTranslate(positions[i]);
            info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            info.worldAABB = AABB(positions[i], Vector3f(0.5f, 0.5f, 0.5f));
            info.transformType = 0;
            // A copy of the world box: later edits to the transform info do not reach the bounds,
            // so a test can make the two disagree on purpose.
            bounds[i] = info.worldAABB;
            nodes[i].renderer = &renderers[i];
        }
    }
    // The list borrows the arrays, so it sees later edits to nodes and bounds, and it is valid
    // only while this object lives and its vectors are not resized.
    RendererList List() const { return {bounds.data(), nodes.data(), uint32_t(nodes.size())}; }
};

// Every index of the list, then the survivors of the cull.
template <class Cull>
std::vector<int32_t> Survivors(const Casters& casters, Cull cull)
{
    std::vector<int32_t> storage(casters.nodes.size());
    for (size_t i = 0; i < storage.size(); ++i)
        storage[i] = int32_t(i);
    // The cull shrinks only the list's size and leaves the storage as long as it was, so the
    // survivors are the first list.size entries.
    IndexList list{storage.data(), int32_t(storage.size()), int32_t(storage.size())};
    cull(list);
    return std::vector<int32_t>(storage.begin(), storage.begin() + list.size);
}

}  // namespace

TEST(ShadowCasterCulling, CandidateTestTakesShadowsLightmapsLayersAndDistances)
{
    struct Case {
        const char* name;
        uint8_t castShadows;
        int lightmapIndex;  // -1: none
        bool excludeLightmapped;
        int layer;
        bool spherical;
        float z;  // the box centre's distance along z
        bool candidate;
    };
    // Layer 0 without a limit; layer 1 casts within 10 (a sphere around the origin, or the plane z <= 10).
    const Case kCases[] = {
        {"casts, no limit", 1, -1, true, 0, true, 500, true},
        {"casts no shadows", 0, -1, false, 0, true, 0, false},
        {"lightmapped, lightmapped ones excluded", 1, 0, true, 0, true, 0, false},
        {"index 65534 counts as lightmapped here", 1, 65534, true, 0, true, 0, false},
        {"lightmapped, not excluded", 1, 0, false, 0, true, 0, true},
        {"layer outside the light's mask", 1, -1, false, 2, true, 0, false},
        {"spherical limit reached exactly", 1, -1, false, 1, true, 10, true},
        {"spherical limit passed", 1, -1, false, 1, true, 10.01f, false},
        {"planar: box reaching back into the limit", 1, -1, false, 1, false, 10.5f, true},
        {"planar: box wholly beyond", 1, -1, false, 1, false, 10.6f, false},
    };
    ShadowCullingData cull;
    cull.position = Vector3f(0, 0, 0);
    cull.layerCullDistances[1] = 10.0f;
    // With the layer's 10 added, this plane keeps z <= 10. A cube centred at 10.5 has its near
    // face exactly on it and passes; at 10.6 the near face is at 10.1 and fails.
    cull.farPlaneNormal = Vector3f(0, 0, -1);
    cull.farPlaneDistance = 0.0f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Casters casters({Vector3f(0, 0, c.z)});
        casters.renderers[0].SetCastShadows(c.castShadows);
        casters.renderers[0].SetLightmapIndexInt(c.lightmapIndex);
        casters.nodes[0].layer = c.layer;
        cull.layerCullSpherical = c.spherical;
        ShadowCasterQuery query;
        query.shadowCullData = &cull;
        query.excludeLightmapped = c.excludeLightmapped;
        // Bits 0 and 1 admit layers 0 and 1, so the case on layer 2 fails by the mask alone.
        query.lightCullingMask = 0b011;
        EXPECT_EQ(IsShadowCasterCandidate(query, casters.nodes[0], casters.bounds[0]), c.candidate);
    }
}

TEST(ShadowCasterCulling, ListCullsKeepTheirSurvivorsInOrder)
{
    // 0 in the light's reach; 1 outside its sphere and frustum; 2 casts no shadows; 3 inside the sphere but
    // behind the light; 4 inside the world planes, but its own matrix puts its box behind the light.
    Casters casters({Vector3f(0, 0, 5), Vector3f(0, 30, 5), Vector3f(0, 0, 6), Vector3f(0, 0, -5), Vector3f(0, 0, 3)});
    casters.renderers[2].SetCastShadows(kShadowCastingOff);
    // Only the matrix moves. The bounds still say z = 3, so the world-plane test passes and only
    // the local-box test can reject this caster.
    casters.renderers[4].GetWritableTransformInfo().worldMatrix.SetTranslate(Vector3f(0, 0, -3));
    ShadowCullingData cull;
    ShadowCasterQuery query;
    query.shadowCullData = &cull;
    query.lightSphereCenter = Vector3f(0, 0, 0);
    query.lightSphereRadius = 10.0f;
    // A light at the origin looking along +z, 90 degrees, range 20.
    Matrix4x4f projection, flipZ;
    // A cotangent of 1 is a half angle of 45 degrees: at z = 5 the frustum reaches 5 to each side,
    // so caster 1 at y = 30 is far outside.
    projection.SetPerspectiveCotan(1.0f, 0.01f, 20.0f);
    // The projection by itself looks along -z. The flip is applied to a point first, which turns
    // the view to +z.
    flipZ.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(projection.m_Data, flipZ.m_Data, query.lightProjection.m_Data);
    // Taken from the same matrix that the local test uses, so both tests describe one frustum.
    FrustumPlanesFromMatrix(query.lightProjection, query.lightPlanes);
    const RendererList list = casters.List();

    EXPECT_EQ(Survivors(casters, [&](IndexList& l) { CullShadowCasters(query, list, l); }),
              (std::vector<int32_t>{0, 1, 3, 4}));
    EXPECT_EQ(Survivors(casters, [&](IndexList& l) { CullShadowCastersInSphere(query, list, l); }),
              (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(Survivors(casters, [&](IndexList& l) { CullShadowCastersInLightFrustum(query, list, l); }),
              (std::vector<int32_t>{0}));

    // The camera's node and distance tests: layer 3 is masked off, layer 1 ends at 5.5 from the origin.
    casters.nodes[1].layer = 3;
    casters.nodes[3].layer = 1;
    casters.nodes[0].layer = 1;
    CullingParameters parameters;
    parameters.cullingMask = ~(1 << 3);
    parameters.layerCullMode = kLayerCullSpherical;
    parameters.layerCullDistances[1] = 5.0f;
    parameters.position = Vector3f(0, 0, 0);
    // The list made earlier points at these bounds, so it sees the moved centre without being
    // rebuilt.
    casters.bounds[3].m_Center = Vector3f(0, 0, -5.5f);
    // Caster 2 stays although its shadows are off: this cull applies the camera's node and
    // distance tests, not the caster test.
    EXPECT_EQ(Survivors(casters, [&](IndexList& l) { CullNodesAndDistance(parameters, list, l); }),
              (std::vector<int32_t>{0, 2, 4}));
}

TEST(ShadowCasterCulling, RangeByPlanesAndNonEmptyLists)
{
    Casters casters({Vector3f(0, 0, 0), Vector3f(5, 0, 0), Vector3f(1.5f, 0, 0), Vector3f(-3, 0, 0)});
    // A point is inside where normal dot point plus distance is at least 0: the first plane gives
    // -x + 1 >= 0, the second x + 2 >= 0.
    const Plane planes[2] = {{Vector3f(-1, 0, 0), 1.0f}, {Vector3f(1, 0, 0), 2.0f}};  // -2 <= x <= 1
    int32_t out[4] = {};
    // From index 1 on: 1 is beyond x = 1; 2 touches it from outside by 0 (kept); 3 lies left of -2.5.
    ASSERT_EQ(CullRangeByPlanes(casters.bounds.data(), 1, 3, planes, 2, out), 1);
    // The result is the index into the whole array, 2, not the offset 1 from the start of the
    // range.
    EXPECT_EQ(out[0], 2);
    ASSERT_EQ(CullRangeByPlanes(casters.bounds.data(), 0, 4, planes, 2, out), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);

    RendererList lists[kRendererListCount];
    EXPECT_EQ(CountNonEmptyRendererLists(lists, kRendererListCount), 0);
    // Both filled lists share the same arrays, which does not matter here: only their counts are
    // looked at, and the other lists keep the default count of 0.
    lists[1] = casters.List();
    lists[4] = casters.List();
    EXPECT_EQ(CountNonEmptyRendererLists(lists, kRendererListCount), 2);
}

TEST(ShadowCasterCulling, LightAffectsBoundsByPlaneOrSphere)
{
    struct Case {
        const char* name;
        ForwardLightData light;
        AABB box;
        bool affected;
    };
    auto directional = [](float distance) {
        ForwardLightData light;
        light.plane = {Vector3f(0, 0, -1), distance};  // z <= distance
        return light;
    };
    auto point = [](float radius, float innerRadius) {
        ForwardLightData light;
        light.point = true;
        light.position = Vector3f(0, 0, 0);
        light.radius = radius;
        light.sqrInnerRadius = innerRadius * innerRadius;
        return light;
    };
    // Spans z from 4 to 6, so its nearest point is 4 from the origin and its centre is 5. A
    // directional plane at 4 still counts as touching, while a point light of radius 4 does not.
    // The inner sphere is compared with the centre: 25 is below 36 for an inner radius of 6, but
    // not below 25 for one of 5.
    const AABB unitAt5(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    const Case kCases[] = {
        {"directional: box in front of its plane", directional(10), unitAt5, true},
        {"directional: box touching its plane", directional(4), unitAt5, true},
        {"directional: box beyond its plane", directional(3.9f), unitAt5, false},
        {"point: sphere reaches the box", point(4.5f, 0), unitAt5, true},
        {"point: sphere touches the box only", point(4, 0), unitAt5, false},
        {"point: centre inside the inner sphere", point(0, 6), unitAt5, true},
        {"point: centre on the inner sphere", point(0, 5), unitAt5, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoesLightAffectBounds(c.light, c.box), c.affected);
    }
}
