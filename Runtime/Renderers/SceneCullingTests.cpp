/*
 * Runs whole culls over hand-built renderer lists and checks which nodes survive, in what order,
 * and what their visible entries hold. A test sets the planes and parameters, attaches its lists,
 * sizes the output with InitCullingOutput and then calls CullScene; the raw index lists show the
 * culling itself, the visible entries the merge after it. Two tests take their expected result
 * from the per-node functions, which holds the pass-by-pass culling against a plain loop. The job
 * scheduler is global and its presence alone selects the job path, so a test that creates one also
 * destroys it.
 */
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Counts refreshes and leaves the transform information as it was, so a test can tell a refreshed
// renderer from a merely copied one and still find the values it stored.
struct FakeRenderer : RendererTest::PlainRenderer {
    void UpdateTransformInfo() override { ++updates; }
    void MakeTransformDirty() { m_TransformDirty = 1; }
    int updates = 0;
};

// A box of half size 1 around the centre.
AABB Box(float x, float y, float z) { return AABB(Vector3f(x, y, z), Vector3f(1, 1, 1)); }

// An axis-aligned view volume: -10 <= x, y <= 10, 0 <= z <= 100 (index 5 is the far plane).
void SetBoxFrustum(CullingParameters& parameters)
{
    // A point is inside where normal · point + distance >= 0: the second plane gives -x + 10 >= 0,
    // so x <= 10. The order matters, because the planar layer test reads index 5 as the far plane.
    const Plane planes[6] = {{Vector3f(1, 0, 0), 10},  {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 10},
                             {Vector3f(0, -1, 0), 10}, {Vector3f(0, 0, 1), 0},   {Vector3f(0, 0, -1), 100}};
    SetCullingPlanes(parameters, planes, 6);
}

// One candidate list and the renderers behind it. Nodes and bounds are parallel arrays, so index i
// must mean the same renderer in both.
struct Candidates {
    std::vector<FakeRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;

    // All three arrays get their full size here because the nodes keep raw pointers into the
    // renderers; growing that vector later would leave them dangling.
    explicit Candidates(size_t count) : renderers(count), nodes(count), bounds(count)
    {
        for (size_t i = 0; i < count; ++i)
            nodes[i].renderer = &renderers[i];
    }
    // Borrows the arrays, so the bounds must be final before this call and the object must outlive
    // the cull. The plain-nodes flag keeps its default.
    RendererList List() const { return {bounds.data(), nodes.data(), uint32_t(nodes.size())}; }
};

// Reads the list as the culling left it, before the merge into entries, and copies it because the
// indices live in storage owned by the results.
std::vector<int32_t> VisibleIndices(const CullResults& results, int list)
{
    const IndexList& visible = results.output.visible[list];
    return std::vector<int32_t>(visible.indices, visible.indices + visible.size);
}

void Cull(CullResults& results, const Candidates& scene, const Candidates* other = nullptr)
{
    results.parameters.renderers[kRendererListScene] = scene.List();
    if (other != nullptr)
        results.parameters.renderers[kRendererListCameraIntermediate] = other->List();
    // Has to follow the list assignments: the index storage is sized from their counts, and a
    // range writes its survivors there without a bounds check.
    InitCullingOutput(results);
    CullScene(results);
}

}  // namespace

TEST(SceneCulling, EachTestDropsWhatItShould)
{
    struct Case {
        const char* name;
        AABB box;
        int layer;
        uint32_t lodMask;
        uint8_t disabled;
        bool visible;
    };
    // Indexed by LOD group. A node with LOD mask 0b10 in group 1 gives 0b10 & 0b01 = 0 and is
    // dropped, while 0b01 gives 1 and stays.
    const uint8_t lodMasks[] = {0, 0b01};  // group 1 shows level 0 only
    const LODDataSet lodSet{lodMasks, nullptr};
    // Plane cases add centre, distance and reach: for the left plane -12 + 10 + 1 = -1 is outside,
    // while -11 + 10 + 1 = 0 still counts as inside. The spherical limit looks at the box centre
    // only: 20² = 400 <= 400 passes, 21² = 441 does not.
    const Case kCases[] = {
        {"inside", Box(0, 0, 50), 0, 0, 0, true},
        {"layer not in the mask", Box(0, 0, 50), 3, 0, 0, false},
        {"disabled node", Box(0, 0, 50), 0, 0, 1, false},
        {"left of the view", Box(-12, 0, 50), 0, 0, 0, false},
        {"touching the left plane from inside", Box(-11, 0, 50), 0, 0, 0, true},
        {"beyond the far plane", Box(0, 0, 101.5f), 0, 0, 0, false},
        {"active LOD level", Box(0, 0, 50), 0, 0b01, 0, true},
        {"inactive LOD level", Box(0, 0, 50), 0, 0b10, 0, false},
        {"spherical layer limit reached exactly", Box(0, 0, 20), 1, 0, 0, true},
        {"spherical layer limit passed", Box(0, 0, 21), 1, 0, 0, false},
        {"no spherical limit for distance 0", Box(0, 0, 90), 0, 0, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Candidates scene(1);
        scene.bounds[0] = c.box;
        scene.nodes[0].layer = c.layer;
        scene.nodes[0].lodMask = c.lodMask;
        // Set for every case without effect on most of them, since a LOD mask of 0 passes before
        // the group is looked up.
        scene.nodes[0].lodGroup = 1;
        scene.nodes[0].disabled = c.disabled;
        CullResults results;
        SetBoxFrustum(results.parameters);
        results.parameters.cullingMask = ~(1 << 3);
        results.parameters.layerCullMode = kLayerCullSpherical;
        results.parameters.layerCullDistances[1] = 20;
        results.parameters.position = Vector3f(0, 0, 0);
        results.parameters.lodDataSets = &lodSet;
        Cull(results, scene);
        EXPECT_EQ(results.visibleRenderers.size(), c.visible ? 1u : 0u);
    }
}

TEST(SceneCulling, PlanarLayerDistanceUsesTheFarPlaneNormal)
{
    Candidates scene(2);
    scene.bounds = {Box(0, 0, 30), Box(0, 0, 50)};
    CullResults results;
    SetBoxFrustum(results.parameters);
    results.parameters.layerCullMode = kLayerCullPlanar;
    // For the box at z = 30 the sum is -30 + 40 + 1 = 11, so it stays; at z = 50 it is -50 + 40 +
    // 1 = -9, so the layer test drops a box that the frustum, with 100 in place of 40, keeps.
    results.parameters.layerCullDistances[0] = 40;  // the far plane's distance term for layer 0
    Cull(results, scene);
    EXPECT_EQ(VisibleIndices(results, kRendererListScene), (std::vector<int32_t>{0}));
}

// A planar layer distance equal to the far plane's own term adds nothing to the frustum test (cameras without
// per-layer distances give every layer that term); a nearer or slightly farther one still drops nodes. Each
// node must come out as the frustum and the layer test together say, around the far plane.
TEST(SceneCulling, PlanarLayerDistancesAtTheFarPlaneKeepWhatBothTestsKeep)
{
    // The boxes reach one unit towards the viewer, so z = 101 just touches the far plane at 100.
    // The value after it is the next float up, which falls outside by the smallest step.
    const float kZ[] = {50.0f, 60.5f, 61.0f, 99.0f, 100.0f, 101.0f, 101.00001f, 101.5f};
    // The first equals the far plane's term bit for bit, which lets the cull skip the distance
    // test for that layer. The third is one float step larger, so it must not be skipped. The
    // second and last drop every box here, the nearest being at z = 50.
    const float kLayerDistances[] = {100.0f, 40.0f, 100.00001f, -0.0f};
    const int kLayers = int(std::size(kLayerDistances));
    Candidates scene(std::size(kZ) * size_t(kLayers));
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        // Pairs each depth with each layer once: node 9 gets depth index 9 / 4 = 2 (61.0) and
        // layer 9 % 4 = 1 (distance 40).
        scene.bounds[i] = Box(0, 0, kZ[i / size_t(kLayers)]);
        scene.nodes[i].layer = int(i % size_t(kLayers));
    }
    // With five planes the frustum has no far limit, and the cull must then distance-test every
    // layer, even the one whose term equals the far plane's.
    for (int planes : {6, 5}) {
        SCOPED_TRACE(::testing::Message() << planes << " planes");
        CullResults results;
        SetBoxFrustum(results.parameters);
        if (planes == 5) {
            Plane five[5];
            for (int p = 0; p < 5; ++p)
                five[p] = results.parameters.cullingPlanes[p];
            SetCullingPlanes(results.parameters, five, 5);
            results.parameters.cullingPlanes[5] = Plane{Vector3f(0, 0, -1), 100};  // still read by the layer test
        }
        results.parameters.layerCullMode = kLayerCullPlanar;
        for (int layer = 0; layer < kLayers; ++layer)
            results.parameters.layerCullDistances[layer] = kLayerDistances[layer];
        // Built from both tests for every node, without the shortcut that leaves layers out, so a
        // layer skipped wrongly shows up as a difference.
        std::vector<int32_t> expected;
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            if (IntersectAABBPlaneGroups(scene.bounds[i], results.parameters.planeGroups,
                                         results.parameters.planeGroupCount) &&
                IsWithinLayerCullDistance(scene.bounds[i], scene.nodes[i].layer, results.parameters))
                expected.push_back(int32_t(i));
        Cull(results, scene);
        EXPECT_EQ(VisibleIndices(results, kRendererListScene), expected);
        // Guards against a trivial match: 12 of the 32 nodes survive with six planes and 13 with
        // five, where the box one step past 101 also passes on the layer with the slightly larger
        // distance.
        EXPECT_GT(expected.size(), 4u);
        EXPECT_LT(expected.size(), scene.nodes.size() - 4);
    }
}

TEST(SceneCulling, CustomCullingShrinksEachRange)
{
    Candidates scene(6);
    for (size_t i = 0; i < 6; ++i)
        scene.bounds[i] = Box(0, 0, 10);
    CullResults results;
    SetBoxFrustum(results.parameters);
    // Compacts in place: kept never passes i, so no index is overwritten before it is read. The
    // new size is the only sign of what was dropped, and the range takes its count from it.
    results.parameters.customCull = [](const SceneNode*, const AABB*, IndexList& visible, void*) {
        int32_t kept = 0;
        for (int32_t i = 0; i < visible.size; ++i) {
            if (visible.indices[i] % 2 == 1)
                visible.indices[kept++] = visible.indices[i];
        }
        visible.size = kept;
    };
    Cull(results, scene);
    EXPECT_EQ(VisibleIndices(results, kRendererListScene), (std::vector<int32_t>{1, 3, 5}));
}

TEST(SceneCulling, EntriesComeInListOrderWithFreshTransformsAndCullCallbacks)
{
    Candidates scene(3), camera(2);
    // The second box lies outside the right plane (-50 + 10 + 1 = -39), so the entries have to
    // skip node 1 without leaving a gap.
    scene.bounds = {Box(0, 0, 10), Box(50, 0, 10), Box(0, 0, 20)};
    camera.bounds = {Box(0, 0, 30), Box(0, 0, 40)};
    scene.nodes[2].needsCullCallback = 1;
    camera.nodes[0].needsCullCallback = 1;
    scene.renderers[2].GetWritableTransformInfo().worldMatrix.SetIdentity();
    scene.renderers[2].GetWritableTransformInfo().worldAABB = Box(0, 0, 20);
    // A clean renderer is copied as it is; a dirty one is refreshed first.
    scene.renderers[0].ClearDirtyBytes();
    CullResults results;
    SetBoxFrustum(results.parameters);
    Cull(results, scene, &camera);

    // Stops the test on a wrong count, since the checks below index the entries directly.
    ASSERT_EQ(results.visibleRenderers.size(), 4u);
    const BaseRenderer* expected[] = {&scene.renderers[0], &scene.renderers[2], &camera.renderers[0],
                                      &camera.renderers[1]};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(results.visibleRenderers[i].renderer, expected[i]) << i;
    EXPECT_EQ(results.visibleRenderers[1].transformInfo.worldAABB.m_Center.z, 20.0f);
    EXPECT_EQ(scene.renderers[0].updates, 0);
    EXPECT_EQ(scene.renderers[2].updates, 1);
    EXPECT_FALSE(scene.renderers[2].IsTransformDirty());
    // One from each list, the two flagged nodes; this checks that they were collected, not that a
    // message arrived.
    EXPECT_EQ(results.cullCallbackRenderers.size(), 2u);
    EXPECT_TRUE(results.culled);
}

TEST(SceneCulling, JobsGiveTheInlineResultInNodeOrder)
{
    // Enough candidates for several ranges per list, a third of them in view.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(-30, 30);
    Candidates scene(10000), camera(700);
    for (Candidates* candidates : {&scene, &camera}) {
        for (size_t i = 0; i < candidates->bounds.size(); ++i) {
            candidates->bounds[i] = Box(coordinate(random), coordinate(random), 50);
            candidates->nodes[i].layer = int(i % 5);
        }
    }
    // The results live only inside the lambda, and their destructor waits for their job groups, so
    // no job of a run is left when the scheduler is destroyed.
    auto run = [&](std::vector<int32_t>& sceneOut, std::vector<const BaseRenderer*>& entries) {
        CullResults results;
        SetBoxFrustum(results.parameters);
        results.parameters.cullingMask = ~(1 << 4);
        Cull(results, scene, &camera);
        sceneOut = VisibleIndices(results, kRendererListScene);
        for (const VisibleRendererEntry& entry : results.visibleRenderers)
            entries.push_back(entry.renderer);
    };

    std::vector<int32_t> inlineIndices, jobIndices;
    std::vector<const BaseRenderer*> inlineEntries, jobEntries;
    // With a scheduler already present both runs would use jobs and the comparison would prove
    // nothing.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    run(inlineIndices, inlineEntries);
    CreateJobScheduler();
    run(jobIndices, jobEntries);
    DestroyJobScheduler();

    EXPECT_EQ(jobIndices, inlineIndices);
    EXPECT_EQ(jobEntries, inlineEntries);
    // Holds because each range writes ascending indices and the combine step packs the ranges in
    // their own order, whichever finished first.
    EXPECT_TRUE(std::is_sorted(jobIndices.begin(), jobIndices.end()));
    EXPECT_GT(inlineIndices.size(), 1000u);
    EXPECT_LT(inlineIndices.size(), 9000u);
}

// The node test has three ways (every test; plain nodes by their layers; plain nodes under a mask of every
// layer, no test) and the frustum test two (candidates by index; a whole range in order): inline and on jobs,
// each must keep what the tests node by node keep and make the entries from them, clean renderers copied and
// dirty ones refreshed.
TEST(SceneCulling, EveryWayKeepsWhatTheTestsNodeByNodeKeep)
{
    struct Case {
        const char* name;
        // A promise about the nodes: the cull then reads only their layers and skips the renderer,
        // disabled, LOD and cull-callback fields. The nodes below leave those fields plain, so
        // both settings must agree.
        bool plainNodes;
        int32_t cullingMask;
        bool onJobs;
    };
    const Case kCases[] = {
        {"every test, every layer", false, ~0, false},
        {"every test, a layer masked", false, ~(1 << 2), false},
        {"plain nodes, every layer", true, ~0, false},
        {"plain nodes, a layer masked", true, ~(1 << 2), false},
        {"plain nodes, every layer, on jobs", true, ~0, true},
        {"plain nodes, a layer masked, on jobs", true, ~(1 << 2), true},
        {"every test, every layer, on jobs", false, ~0, true},
    };
    // Ranges whose last group of four is not full; a third of the boxes in view.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-30, 30);
    Candidates list(1001);
    for (size_t i = 0; i < list.nodes.size(); ++i) {
        // Dividing by 3 keeps y within ±10, so only x decides: boxes up to |x| = 11 touch the
        // view, about 22/60 of 1001 or 367, and about 275 with one of the four layers masked. The
        // bounds of 200 and 500 further down rest on this.
        list.bounds[i] = Box(coordinate(random), coordinate(random) / 3, 50);
        list.nodes[i].layer = int(i % 4);
        TransformInfo& info = list.renderers[i].GetWritableTransformInfo();
        info.worldMatrix.SetTranslate(list.bounds[i].m_Center);
        info.worldAABB = list.bounds[i];
        // Differs for every renderer, so an entry that carries another renderer's transform
        // information fails the byte comparison.
        info.localAABB = Box(0, 0, float(i));
        info.transformType = uint32_t(i % 3);
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Renderers are shared by all cases and a cull clears the dirty bytes of the visible ones,
        // so flags and counters start afresh each time. Clearing comes first, or it would undo the
        // marking of every fifth one.
        for (size_t i = 0; i < list.nodes.size(); ++i) {
            list.renderers[i].ClearDirtyBytes();
            list.renderers[i].updates = 0;
            if (i % 5 == 0)
                list.renderers[i].MakeTransformDirty();
        }
        if (c.onJobs)
            CreateJobScheduler();
        CullResults results;
        SetBoxFrustum(results.parameters);
        results.parameters.cullingMask = c.cullingMask;
        // Attached by hand instead of through Cull, because the flag has to be on the list before
        // it is copied into the parameters.
        RendererList candidates = list.List();
        candidates.plainNodes = c.plainNodes;
        results.parameters.renderers[kRendererListCameraIntermediate] = candidates;
        InitCullingOutput(results);
        CullScene(results);
        if (c.onJobs)
            DestroyJobScheduler();

        std::vector<int32_t> expected;
        for (size_t i = 0; i < list.nodes.size(); ++i)
            if (IsNodeCullable(list.nodes[i], results.parameters) &&
                IntersectAABBPlaneGroups(list.bounds[i], results.parameters.planeGroups,
                                         results.parameters.planeGroupCount))
                expected.push_back(int32_t(i));
        EXPECT_EQ(VisibleIndices(results, kRendererListCameraIntermediate), expected);
        EXPECT_GT(expected.size(), 200u);
        EXPECT_LT(expected.size(), 500u);
        EXPECT_EQ(results.visibleRenderers.size(), expected.size());
        // The size check above does not stop the test, so the shorter length keeps the loop inside
        // both arrays.
        for (size_t k = 0; k < std::min(expected.size(), results.visibleRenderers.size()); ++k) {
            const VisibleRendererEntry& entry = results.visibleRenderers[k];
            const FakeRenderer& renderer = list.renderers[size_t(expected[k])];
            EXPECT_EQ(entry.renderer, &renderer) << k;
            EXPECT_EQ(std::memcmp(&entry.transformInfo, &renderer.GetTransformInfo(), sizeof(TransformInfo)), 0) << k;
            // The merge grows the entry array without initializing it, so these two fields are
            // zero only if it writes them.
            EXPECT_EQ(entry.lodFade, 0.0f);
            EXPECT_EQ(entry.hasAdditionalLights, 0);
            // Exactly one refresh for a visible dirty renderer and none for a clean one, even
            // though a single dirty entry makes CullScene go over all entries again.
            EXPECT_EQ(renderer.updates, expected[k] % 5 == 0 ? 1 : 0) << k;
            EXPECT_FALSE(renderer.IsTransformDirty()) << k;
        }
    }
}
