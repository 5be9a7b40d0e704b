/*
 * Builds small scenes by hand, runs the per-object light jobs on them and checks each renderer's
 * light list, its order, the offsets and the additional-lights byte. A test fills a LightSet,
 * places LitRenderers, turns them into visible entries with EntriesOf and passes both to
 * ComputeLights, which schedules the jobs and waits for them. Expected lists hold indices into the
 * active-light array, so the order of a test's Add calls fixes the numbers it compares. Hooks are
 * installed in shared tables that the fixture resets after each test. Only the tests that call
 * CreateJobScheduler run with a scheduler, and they destroy it themselves.
 */
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

struct LitRenderer : RendererTest::PlainRenderer {
    LitRenderer() : PlainRenderer(kRendererMesh) {}
    int GetLayer() const override { return layer; }

    // A unit cube (half size 0.5) moved to the position.
    void PlaceAt(const Vector3f& position)
    {
        // The world box is written by hand beside the matrix, and nothing here derives one from
        // the other. It matches only because the matrix is a pure translation; a test that changes
        // the matrix afterwards must set worldAABB again.
        TransformInfo& info = GetWritableTransformInfo();
        info.worldMatrix.SetTranslate(position);
        info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        info.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        info.transformType = 0;
    }

    // Tested as a bit of a light's cullingMask: layer 5 is not in 0b11, so a light with that mask
    // skips this renderer.
    int layer = 0;
    bool drawnDeferred = false;  // what the deferred paths' material question answers for it
};

// The active lights of a test, added group by group (the groups must come in order).
struct LightSet {
    // The lights of all groups lie in one array and groupCounts alone tells where a group ends.
    // With counts of 6 directional and 1 spot, index 6 is the spot light; a directional light
    // added later would shift that border.
    ActiveLights lights;

    // The reference points into the growing array, so it must be used before the next Add, which
    // may move the lights.
    ActiveLight& Add(int group, float importance = 1.0f)
    {
        ActiveLight light;
        light.importance = importance;
        lights.lights.push_back(light);
        ++lights.groupCounts[group];
        return lights.lights.back();
    }
    // A point light's sphere.
    ActiveLight& AddPoint(int group, const Vector3f& center, float radius, float importance = 1.0f)
    {
        // The bounds are the cube around the sphere: centre (5, 0, 0) with radius 2 spans x from 3
        // to 7. Its corners lie outside the sphere, so passing the bounds does not yet mean being
        // reached.
        ActiveLight& light = Add(group, importance);
        light.sphereCenter = center;
        light.sphereRadius = radius;
        light.bounds = AABB(center, Vector3f(radius, radius, radius));
        return light;
    }
    // A spot light at the origin looking along +z, spot angle 90 degrees, range 10; its bounds cover all round
    // it, so that only the frustum decides in front of and behind it.
    ActiveLight& AddSpot(int group, float importance = 1.0f)
    {
        // The cotangent belongs to half the spot angle: 90 / 2 = 45 degrees gives 1, so at depth z
        // the frustum reaches z to each side. A box at (0, 0, 5) is well within its 5 units.
        ActiveLight& light = Add(group, importance);
        light.range = 10.0f;
        light.spotCotangent = 1.0f;
        light.worldToLight.SetIdentity();
        light.bounds = AABB(Vector3f(0, 0, 0), Vector3f(10, 10, 10));
        light.sphereCenter = Vector3f(0, 0, 0);
        light.sphereRadius = 10.0f;
        return light;
    }
};

struct ObjectLightsResult {
    dynamic_array<PerObjectLight> lights;
    dynamic_array<int32_t> offsets;

    // Reads one offset past the entry, which is valid for the last entry too because the array
    // ends with the total. Offsets {0, 2, 2, 5} give entry 0 two lights, entry 1 none and entry 2
    // the positions 2 to 4.
    std::vector<int32_t> Of(size_t entry) const
    {
        std::vector<int32_t> indices;
        for (int32_t k = offsets[entry]; k < offsets[entry + 1]; ++k)
            indices.push_back(lights[size_t(k)].activeLightIndex);
        return indices;
    }
};

// Each entry keeps a raw pointer to its renderer, so the deque must outlive the entries. Call this
// once the renderers are placed and set up.
dynamic_array<VisibleRendererEntry> EntriesOf(std::deque<LitRenderer>& renderers)
{
    dynamic_array<VisibleRendererEntry> entries;
    for (LitRenderer& renderer : renderers) {
        VisibleRendererEntry entry;
        entry.transformInfo = renderer.GetTransformInfo();
        entry.renderer = &renderer;
        entry.lodFade = 0.0f;
        entry.hasAdditionalLights = 1;  // stale: the lists must set it
        entries.push_back(entry);
    }
    return entries;
}

ObjectLightsResult ComputeLights(int renderPath, dynamic_array<VisibleRendererEntry>& entries,
                                 const ActiveLights& lights)
{
    // The jobs get references to this local's arrays, so the wait has to come before the return.
    // Without a scheduler the work has already run inside the schedule call.
    ObjectLightsResult result;
    JobGroupRef group;
    ScheduleObjectLightJobs(group, renderPath, entries, lights, result.lights, result.offsets);
    WaitForJobGroup(group);
    return result;
}

class ObjectLights : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so one test's hooks cannot change the results of the
    // next.
    void TearDown() override
    {
        ResetSeamTable<SceneLightingHooks>();
        ResetSeamTable<RendererMaterialHooks>();
    }
};

}  // namespace

TEST_F(ObjectLights, EachRendererGetsTheLightsThatReachItInKeyOrder)
{
    // With probes reported present, probe usage 1 counts as lit by probes, which is what removes
    // the baked light 5 in that case below.
    SetSceneLightingHooks({.lightProbesPresent = [] { return true; }});
    // The cast relies on the entries being built from LitRenderer objects alone. The hook asks
    // whether the renderer is drawn forward, hence the negated flag.
    SetRendererMaterialHooks({.drawnForwardUnderDeferredPath = [](const BaseRenderer& renderer, int) {
        return !static_cast<const LitRenderer&>(renderer).drawnDeferred;
    }});
    struct Case {
        const char* name;
        int renderPath;
        Vector3f position;
        int layer;
        int lightmapIndex;  // -1: none
        int probeUsage;
        bool drawnDeferred;
        // Active-light indices in descending key order, not in index order.
        std::vector<int32_t> expected;
        bool additional;
    };
    // 0-3 directional: importance 1 automatic, 1 not important, 1 important, 0.5 casting shadows (key 8).
    // 4 directional on layers 0-1 only; 5 directional that is also baked. 6 spot; 7 point at (5, 0, 0) radius
    // 2; 8 additional spot like 6 (importance 0.7); 9 additional point at (-5, 0, 0) radius 2 (importance 3).
    LightSet set;
    // Indices follow the order of these calls. Inserting or moving a light means changing the key
    // table in the helper below and the expected lists as well.
    set.Add(kActiveLightsDirectional, 1.0f);
    set.Add(kActiveLightsDirectional, 1.0f).renderMode = kLightRenderModeNotImportant;
    set.Add(kActiveLightsDirectional, 1.0f).renderMode = kLightRenderModeImportant;
    set.Add(kActiveLightsDirectional, 0.5f).castsShadows = 1;
    set.Add(kActiveLightsDirectional, 0.25f).cullingMask = 0b11;
    set.Add(kActiveLightsDirectional, 0.125f).lightMixClass = 1;
    set.AddSpot(kActiveLightsSpot, 0.75f);
    set.AddPoint(kActiveLightsPoint, Vector3f(5, 0, 0), 2.0f, 0.6f);
    set.AddSpot(kActiveLightsAdditionalSpot, 0.7f);
    set.AddPoint(kActiveLightsAdditionalPoint, Vector3f(-5, 0, 0), 2.0f, 3.0f);
    // In key order: 2 at 1001, 3 at 8, 0 at 1, 4 at 0.25, 5 at 0.125 and 1 at -999.
    const std::vector<int32_t> directional = {2, 3, 0, 4, 5, 1};
    auto with = [&](std::vector<int32_t> front, std::vector<int32_t> tail = {}) {
        // Keys: important 1001, shadowed 8, additional point 3, automatic 1, spot 0.75, additional spot 0.7,
        // point 0.6, layered 0.25, baked 0.125, not important -999.
        std::vector<int32_t> all = directional;
        all.insert(all.end(), front.begin(), front.end());
        all.insert(all.end(), tail.begin(), tail.end());
        // Indexed by light, not by rank. Adding lights 6 and 8 to the directional ones gives 2, 3,
        // 0, 6, 8, 4, 5, 1, since 0.75 and 0.7 fall between 1 and 0.25.
        std::vector<float> keys = {1, -999, 1001, 8, 0.25f, 0.125f, 0.75f, 0.6f, 0.7f, 3};
        std::stable_sort(all.begin(), all.end(), [&](int32_t a, int32_t b) { return keys[a] > keys[b]; });
        return all;
    };
    // Removing an element keeps the others in order, so a sorted list needs no new sort.
    auto without = [](std::vector<int32_t> list, int32_t light) {
        list.erase(std::remove(list.begin(), list.end(), light), list.end());
        return list;
    };
    // The boxes have half size 0.5. At x = 4 the centre is 1 from the point light at x = 5, inside
    // its radius of 2. At x = 2.5 the box ends at x = 3, just where the sphere begins, and that
    // contact is expected not to count. At z = -5 the box is inside the spot light's bounds and
    // sphere, so only the frustum can reject it.
    const Case kCases[] = {
        {"far from the local lights: directional ones only", 1, Vector3f(0, 50, 0), 0, -1, 0, false, directional,
         false},
        {"in the spot lights' frustum", 1, Vector3f(0, 0, 5), 0, -1, 0, false, with({6, 8}), true},
        {"behind the spot light", 1, Vector3f(0, 0, -5), 0, -1, 0, false, directional, false},
        {"inside the point light's sphere", 1, Vector3f(4, 0, 0), 0, -1, 0, false, with({7}), false},
        {"inside the additional point light's sphere", 1, Vector3f(-4, 0, 0), 0, -1, 0, false, with({9}), true},
        {"box just short of the point light's sphere", 1, Vector3f(2.5f, 0, 0), 0, -1, 0, false, directional, false},
        {"layer outside a light's mask", 1, Vector3f(0, 50, 0), 5, -1, 0, false, without(directional, 4), false},
        {"lightmapped: no light that is also baked", 1, Vector3f(0, 50, 0), 0, 0, 0, false, without(directional, 5),
         false},
        {"lightmapped under vertex lighting keeps it", 0, Vector3f(0, 50, 0), 0, 0, 0, false, directional, false},
        {"lit by probes: no light that is also baked", 1, Vector3f(0, 50, 0), 0, -1, 1, false, without(directional, 5),
         false},
        {"second probe usage without its flag keeps it", 1, Vector3f(0, 50, 0), 0, -1, 2, false, directional, false},
        {"deferred shading: drawn forward", 3, Vector3f(-4, 0, 0), 0, -1, 0, false, with({9}), true},
        {"deferred shading: drawn deferred", 3, Vector3f(-4, 0, 0), 0, -1, 0, true, {}, false},
        {"light pre-pass: drawn deferred", 2, Vector3f(0, 0, 5), 0, -1, 0, true, {}, false},
        {"forward ignores the deferred answer", 1, Vector3f(0, 50, 0), 0, -1, 0, true, directional, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::deque<LitRenderer> renderers(1);
        LitRenderer& renderer = renderers[0];
        renderer.PlaceAt(c.position);
        renderer.layer = c.layer;
        renderer.SetLightmapIndexInt(c.lightmapIndex);
        renderer.SetLightProbeUsage(c.probeUsage);
        renderer.drawnDeferred = c.drawnDeferred;
        dynamic_array<VisibleRendererEntry> entries = EntriesOf(renderers);
        const ObjectLightsResult result = ComputeLights(c.renderPath, entries, set.lights);
        EXPECT_EQ(result.Of(0), c.expected);
        // The byte follows the additional groups only: light 7 is a plain point light and leaves
        // it 0, while light 9 sets it.
        EXPECT_EQ(entries[0].hasAdditionalLights, c.additional ? 1 : 0);
        ASSERT_EQ(result.offsets.size(), 2u);
        EXPECT_EQ(result.offsets[1], int32_t(result.lights.size()));
    }
}

// A unit cube turned 45 degrees about z at the origin: a point light inside its world bounds' corner but short of
// the cube itself does not reach it; one reaching the cube's edge does, and so does one whose sphere holds it whole.
TEST_F(ObjectLights, PointLightsReachATurnedBoxByTheBoxNotItsBounds)
{
    struct Case {
        const char* name;
        Vector3f center;
        float radius;
        bool lit;
    };
    // (0.62, 0.62) lies 0.877 from the centre along the cube's turned x axis: 0.377 beyond its face.
    const Case kCases[] = {
        {"in the bounds' corner, short of the cube", Vector3f(0.62f, 0.62f, 0), 0.25f, false},
        {"in the bounds' corner, reaching the cube", Vector3f(0.62f, 0.62f, 0), 0.5f, true},
        {"holding the whole cube", Vector3f(1, 0, 0), 3.0f, true},
        {"beyond the bounds", Vector3f(3, 0, 0), 1.0f, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::deque<LitRenderer> renderers(1);
        LitRenderer& renderer = renderers[0];
        renderer.PlaceAt(Vector3f(0, 0, 0));
        TransformInfo& info = renderer.GetWritableTransformInfo();
        // Sine and cosine of 45 degrees are both about 0.7071, so one value fills the four matrix
        // entries of the turn about z.
        const float turn = std::sqrt(0.5f);
        info.worldMatrix.m_Data[0] = turn, info.worldMatrix.m_Data[1] = turn;
        info.worldMatrix.m_Data[4] = -turn, info.worldMatrix.m_Data[5] = turn;
        // Half extents of the turned cube: 0.5 * 0.7071 + 0.5 * 0.7071 = 0.7071 in x and y, while
        // z stays 0.5. A light centre at (0.62, 0.62) is therefore inside these bounds, and a test
        // against them alone would wrongly light the first case.
        info.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(turn, turn, 0.5f));
        LightSet set;
        set.AddPoint(kActiveLightsPoint, c.center, c.radius);
        dynamic_array<VisibleRendererEntry> entries = EntriesOf(renderers);
        const ObjectLightsResult result = ComputeLights(1, entries, set.lights);
        EXPECT_EQ(result.Of(0), c.lit ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    }
}

TEST_F(ObjectLights, SortKeysTakeTheAttenuationAndTheRenderModeBias)
{
    // Attenuation by distance along x: the nearer point light sorts first, unless render modes decide.
    SetSceneLightingHooks({.attenuatedImportance = [](const ActiveLight& light, const Vector3f& point) {
        // Only the x distance counts, so light 3 at (0, 1, 0) has d = 0 and keeps its full
        // importance of 1 before the bias. Light 0 at x = 2 gets 1 / (1 + 2).
        const float d = std::fabs(light.sphereCenter.x - point.x);
        return light.importance / (1.0f + d);
    }});
    LightSet set;
    set.AddPoint(kActiveLightsPoint, Vector3f(2, 0, 0), 5.0f);                                            // 0: key 1/3
    set.AddPoint(kActiveLightsPoint, Vector3f(-1, 0, 0), 5.0f);                                           // 1: key 1/2
    set.AddPoint(kActiveLightsPoint, Vector3f(4, 0, 0), 5.0f).renderMode = kLightRenderModeImportant;     // 1000.2
    set.AddPoint(kActiveLightsPoint, Vector3f(0, 1, 0), 5.0f).renderMode = kLightRenderModeNotImportant;  // -999
    std::deque<LitRenderer> renderers(1);
    renderers[0].PlaceAt(Vector3f(0, 0, 0));
    dynamic_array<VisibleRendererEntry> entries = EntriesOf(renderers);
    const ObjectLightsResult result = ComputeLights(1, entries, set.lights);
    // By attenuation alone the order would be 3, 1, 0, 2 with 1, 1/2, 1/3 and 0.2. The biases move
    // the weakest light to the front and the strongest to the end.
    EXPECT_EQ(result.Of(0), (std::vector<int32_t>{2, 1, 0, 3}));
    ASSERT_EQ(result.lights.size(), 4u);
    // These are positions in the sorted list: the first holds light 2 and the last light 3. The
    // bias is added after the attenuation, not scaled by it.
    EXPECT_FLOAT_EQ(result.lights[0].sortKey, 1000.0f + 0.2f);
    EXPECT_FLOAT_EQ(result.lights[3].sortKey, -1000.0f + 1.0f);
}

TEST_F(ObjectLights, WorkSplitsByLightRendererPairs)
{
    // The minimum entries per job is the entries / ceil(pairs / 500), at least 1; the engine's splitter then
    // decides the ranges.
    struct Case {
        size_t lights;
        size_t visible;
        size_t minimum;
    };
    // 7 x 5000 is 35000 pairs, so 70 jobs, and 5000 / 70 rounds down to 71. 1000 x 1 asks for 2
    // jobs, and 1 / 2 rounds down to 0, which is raised to 1.
    const Case kCases[] = {{1, 1000, 500}, {2, 1000, 250}, {1, 499, 499}, {3, 10, 10}, {1000, 1, 1}, {7, 5000, 71}};
    CreateJobScheduler();
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.lights << " lights x " << c.visible << " renderers");
        // Neither call is told the array size, so 16 must be enough for the most ranges the
        // splitter answers.
        JobRange got[16], expected[16];
        const int32_t count = SplitObjectLightRanges(got, c.lights, c.visible);
        ASSERT_EQ(count, SplitJobRanges(expected, c.visible, c.minimum));
        // Each range must start at the sum of the ones before it, which rules out gaps and
        // overlaps; the final sum rules out entries left over at the end.
        size_t covered = 0;
        for (int32_t r = 0; r < count; ++r) {
            EXPECT_EQ(got[r].startIndex, covered);
            EXPECT_EQ(got[r].itemCount, expected[r].itemCount);
            covered += got[r].itemCount;
        }
        EXPECT_EQ(covered, c.visible);
    }
    DestroyJobScheduler();
}

TEST_F(ObjectLights, JobsGiveTheInlineListsAndTheCombinedOffsets)
{
    // Enough pairs for several jobs; distinct importances, so that every list has one order.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    LightSet set;
    // Reaches layer 0 only, which is every second renderer below: exactly 1500 of the 3000 lists
    // get this light.
    set.Add(kActiveLightsDirectional, 0.01f).cullingMask = 0b01;
    for (int i = 0; i < 6; ++i)
        set.AddPoint(i < 3 ? kActiveLightsPoint : kActiveLightsAdditionalPoint,
                     Vector3f(coordinate(random), coordinate(random), coordinate(random)), 12.0f, 1.0f + 0.1f * i);
    std::deque<LitRenderer> renderers(3000);
    for (size_t i = 0; i < renderers.size(); ++i) {
        renderers[i].PlaceAt(Vector3f(coordinate(random), coordinate(random), coordinate(random)));
        renderers[i].layer = int(i % 2);
    }
    dynamic_array<VisibleRendererEntry> inlineEntries = EntriesOf(renderers);
    // The first run has to be the inline one, as it is the reference for the jobs' result.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    const ObjectLightsResult inlineResult = ComputeLights(1, inlineEntries, set.lights);
    CreateJobScheduler();
    // New entries, because the first run has already written the additional-lights bytes of the
    // others.
    dynamic_array<VisibleRendererEntry> jobEntries = EntriesOf(renderers);
    const ObjectLightsResult jobResult = ComputeLights(1, jobEntries, set.lights);
    // Destroyed ahead of the checks, so an assertion that leaves the test early does not leave the
    // scheduler running.
    DestroyJobScheduler();

    ASSERT_EQ(jobResult.offsets.size(), renderers.size() + 1);
    EXPECT_EQ(jobResult.offsets[0], 0);
    EXPECT_EQ(jobResult.offsets[renderers.size()], int32_t(jobResult.lights.size()));
    // Guards against two runs that agree merely because nothing was lit.
    size_t withAdditional = 0;
    for (size_t i = 0; i < renderers.size(); ++i) {
        ASSERT_EQ(jobResult.Of(i), inlineResult.Of(i)) << "renderer " << i;
        EXPECT_EQ(jobEntries[i].hasAdditionalLights, inlineEntries[i].hasAdditionalLights);
        withAdditional += jobEntries[i].hasAdditionalLights;
    }
    EXPECT_GT(withAdditional, 0u);
    // The directional light alone accounts for exactly half the renderer count, so exceeding it
    // proves that point lights reached some boxes too.
    EXPECT_GT(jobResult.lights.size(), renderers.size() / 2);
}

TEST_F(ObjectLights, CullSceneFillsTheListsWhenAskedForLights)
{
    // The hook below captures nothing, so it finds the test's lights through this static, which
    // must be set before CullScene runs.
    static LightSet* s_Set = nullptr;
    LightSet set;
    set.Add(kActiveLightsDirectional);
    set.AddPoint(kActiveLightsAdditionalSpot, Vector3f(100, 0, 0), 1.0f);  // reaches nothing
    s_Set = &set;
    // Lights and group counts have to be copied together, since the counts are what divides the
    // array into groups.
    SetSceneLightingHooks({.cullLights = [](CullResults& results) {
        for (const ActiveLight& light : s_Set->lights.lights)
            results.activeLights.lights.push_back(light);
        for (int g = 0; g < kActiveLightGroupCount; ++g)
            results.activeLights.groupCounts[g] = s_Set->lights.groupCounts[g];
    }});
    std::deque<LitRenderer> renderers(3);
    std::vector<SceneNode> nodes(3);
    // Parallel to the nodes: index i must mean the same renderer in both. The culling parameters
    // take raw pointers to the two vectors, so they must live through both passes.
    std::vector<AABB> bounds(3);
    for (size_t i = 0; i < 3; ++i) {
        renderers[i].PlaceAt(Vector3f(float(i), 0, 5));
        nodes[i].renderer = &renderers[i];
        bounds[i] = renderers[i].GetTransformInfo().worldAABB;
    }
    // A point is inside when normal · point + distance is not negative: x and y from -10 to 10, z
    // from 0 to 100. The three boxes at z = 5 are all visible.
    const Plane planes[6] = {{Vector3f(1, 0, 0), 10},  {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 10},
                             {Vector3f(0, -1, 0), 10}, {Vector3f(0, 0, 1), 0},   {Vector3f(0, 0, -1), 100}};
    for (bool cullLights : {false, true}) {
        SCOPED_TRACE(cullLights ? "lights culled" : "no light culling");
        CullResults results;
        SetCullingPlanes(results.parameters, planes, 6);
        results.parameters.renderers[kRendererListScene] = {bounds.data(), nodes.data(), 3};
        results.parameters.cullLights = cullLights;
        InitCullingOutput(results);
        CullScene(results);
        // The lists may still be being written until this returns, so nothing in the results is
        // read before it.
        results.WaitForJobs();
        ASSERT_EQ(results.visibleRenderers.size(), 3u);
        if (!cullLights) {
            // Without light culling there is not even the leading 0, so a reader must check for an
            // empty array before indexing it.
            EXPECT_TRUE(results.perObjectLightOffsets.empty());
            continue;
        }
        ASSERT_EQ(results.perObjectLightOffsets.size(), 4u);
        // Offsets 0, 1, 2, 3 mean one light per renderer, and the loop below requires it to be the
        // directional one. The far light at index 1 appears nowhere.
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(results.perObjectLightOffsets[size_t(i)], i);
        for (const PerObjectLight& light : results.perObjectLights)
            EXPECT_EQ(light.activeLightIndex, 0);
    }
    // The set is a local of this test, so the static must not keep its address.
    s_Set = nullptr;
}
