/*
 * Checks LOD selection by building small groups in memory, adding them to a LODGroupManager,
 * running the mask pass for a camera and comparing the resulting mask and fade per record.
 * Expected values come from hand-worked distances, from a manager holding the same group by
 * itself, or from SelectOne, a scalar form of the perspective rule that reads a record's fields.
 * Most numbers rest on the two helpers at the top: groups of world size 1 and a camera that
 * doubles distances. The remaining tests cover the signed fade a renderer receives, the group's
 * renderer lists and the data sets found through manager indices.
 */
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Levels of the given heights, world size 1, so that switch distance i is 1 / height i.
LODGroup MakeGroup(std::vector<float> heights)
{
    // The levels keep their defaults, so a test that wants fading sets mode and width afterwards,
    // before the group is added. With no transform the world size is the default size, 1. Heights
    // must descend, so that the switch distances ascend.
    LODGroup group;
    for (float h : heights) {
        LODLevel level;
        level.screenRelativeHeight = h;
        group.levels.push_back(level);
    }
    return group;
}

// A 90-degree camera at the origin: the distance scale is exactly 2.
SceneCullingParameters PerspectiveCamera()
{
    // The scale is 2 x tan(45 degrees) = 2 at bias 1, so a group at z 0.9 has the scaled distance
    // 1.8. An exact scale lets a case sit precisely on a switch distance.
    SceneCullingParameters parameters;
    parameters.orthographic = false;
    parameters.fieldOfView = 90.0f;
    parameters.viewPosition = Vector3f(0, 0, 0);
    return parameters;
}

struct Selection {
    uint8_t mask;
    float fade;
};

// Runs the whole pass and returns one record's result, checking on the way how record 0 is
// treated.
Selection Select(const LODGroupManager& manager, const SceneCullingParameters& parameters, int32_t record)
{
    // The arrays start with values that the callers don't expect, so a record the pass left out
    // shows up as a mismatch instead of passing as "no level, no fade".
    std::vector<uint8_t> masks(manager.GetRecordCount(), 0xEE);
    std::vector<float> fades(manager.GetRecordCount(), -7.0f);
    manager.CalculateLODMasks(parameters, masks.data(), fades.data());
    EXPECT_EQ(fades[0], 0.0f);
    EXPECT_EQ(masks[0], 0xEE);  // record 0 is never written
    return {masks[size_t(record)], fades[size_t(record)]};
}

}  // namespace

// World size 2 over the heights gives the switch distances 2 / 0.25 = 8, 2 / 0.125 = 16 and 2 /
// 0.0625 = 32. The cull distance is the last of them, kept squared: 32 x 32 = 1024.
TEST(LODGroupManager, RecordsHoldSwitchDistancesFadesAndCullDistance)
{
    LODGroup group = MakeGroup({0.25f, 0.125f, 0.0625f});
    group.levels[0].fadeMode = kLODFadeCrossFade;
    // The width is a fraction of the level's height range, which for level 0 runs from 1 down to
    // 0.25: a third of 0.75 is 0.25, so the band starts at height 0.25 + 0.25 = 0.5.
    group.levels[0].fadeTransitionWidth = 1.0f / 3.0f;  // band from height 0.5 to 0.25
    group.levels[1].fadeMode = kLODFadePercentage;
    group.levels[2].fadeMode = kLODFadeCrossFade;
    // The range is 0.125 - 0.0625, so the band would be about 0.0000003 high, or 0.00016 long in
    // distance; the record stores 0, which means no fade.
    group.levels[2].fadeTransitionWidth = 0.000005f;  // too narrow: no band
    LODGroupManager manager(kMemRenderer);
    EXPECT_EQ(manager.GetRecordCount(), 1u);
    const int32_t index = manager.AddLODGroup(group, Vector3f(1, 2, 3), 2.0f);
    EXPECT_EQ(index, 1);
    const LODGroupRecord& record = manager.GetRecord(index);
    EXPECT_EQ(record.levelCount, 3);
    EXPECT_EQ(record.switchDistances[0], 8.0f);
    EXPECT_EQ(record.switchDistances[1], 16.0f);
    EXPECT_EQ(record.switchDistances[2], 32.0f);
    EXPECT_EQ(record.fadeValues[0], 4.0f);  // 8 - 2 / 0.5
    EXPECT_EQ(record.fadeValues[1], -1.0f);
    EXPECT_EQ(record.fadeValues[2], 0.0f);
    EXPECT_EQ(record.squaredCullDistance, 1024.0f);
    EXPECT_EQ(record.forcedMask, 0);
    EXPECT_EQ(record.group, &group);
    manager.Clear();
    EXPECT_EQ(manager.GetRecordCount(), 1u);
}

TEST(LODGroupManager, PerspectiveSelectionByScaledDistance)
{
    // Switch distances 2, 4, 8; the camera scales distances by 2 (by 4 at bias 0.5).
    struct Case {
        const char* name;
        float z;
        float bias;
        int32_t maximumLevel;
        int32_t forcedMask;
        uint8_t mask;
    };
    // Scaled distances at bias 1 are 2z: 0.9 gives 1.8 (below 2, level 0), 1.0 gives exactly 2,
    // which is no longer below the first switch, 3.9 gives 7.8 and 4.1 gives 8.2, past the cull
    // distance 8. At bias 0.5 the scale is 4, so 0.45 gives 1.8 and 0.5 gives 2. The forced mask
    // wins even at z 100, far past the cull distance.
    const Case kCases[] = {
        {"nearer than the first switch", 0.9f, 1.0f, 0, 0, 0b001},
        {"exactly at the first switch", 1.0f, 1.0f, 0, 0, 0b010},
        {"last level", 3.9f, 1.0f, 0, 0, 0b100},
        {"beyond the cull distance", 4.1f, 1.0f, 0, 0, 0},
        {"half bias: near level still", 0.45f, 0.5f, 0, 0, 0b001},
        {"half bias: switches at half the distance", 0.5f, 0.5f, 0, 0, 0b010},
        {"maximum level 1 skips level 0", 0.1f, 1.0f, 1, 0, 0b010},
        {"forced mask overrides distance", 100.0f, 1.0f, 0, 0b101, 0b101},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LODGroup group = MakeGroup({0.5f, 0.25f, 0.125f});
        LODGroupManager manager(kMemRenderer);
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maximumLevel);
        const int32_t index = manager.AddLODGroup(group, Vector3f(0, 0, c.z), 1.0f);
        manager.SetForcedMask(index, c.forcedMask);
        const Selection s = Select(manager, PerspectiveCamera(), index);
        EXPECT_EQ(s.mask, c.mask);
        EXPECT_EQ(s.fade, 0.0f);
    }
}

// Groups of different level counts share one manager, and records change after they were added: each record
// must select as it would in a manager of its own.
TEST(LODGroupManager, SelectionFollowsEveryRecordChange)
{
    // The three records share one block of four, but their level counts differ. Adding the
    // four-level group after the one-level group makes the level stride grow, and the first
    // record's level data has to survive that.
    LODGroup single = MakeGroup({0.5f});
    single.levels[0].fadeMode = kLODFadePercentage;
    LODGroup four = MakeGroup({0.5f, 0.25f, 0.125f, 0.0625f});
    four.levels[1].fadeMode = kLODFadeCrossFade;
    four.levels[1].fadeTransitionWidth = 0.5f;
    LODGroup two = MakeGroup({0.25f, 0.125f});
    two.levels[0].fadeMode = kLODFadeCrossFade;
    two.levels[0].fadeTransitionWidth = 0.5f;

    LODGroupManager manager(kMemRenderer);
    const int32_t first = manager.AddLODGroup(single, Vector3f(0, 0, 0), 1.0f);
    const int32_t second = manager.AddLODGroup(four, Vector3f(0, 0, 0), 1.0f);  // more levels than the first
    const int32_t third = manager.AddLODGroup(four, Vector3f(0, 0, 0), 1.0f);
    // Rewriting a record in place must also update its lanes in the blocks, where the levels past
    // the new count have to read as empty.
    manager.SetLODGroupRecord(third, two, Vector3f(0, 0, 0), 1.0f);  // fewer levels than before
    // Forcing a mask and setting it back to 0 must return the record to automatic selection, with
    // nothing left of the forced level.
    manager.SetForcedMask(second, 0b1000);
    manager.SetForcedMask(second, 0);

    const struct {
        int32_t record;
        LODGroup* group;
    } kRecords[] = {{first, &single}, {second, &four}, {third, &two}};
    // Scaled by 2 these run from 1 to 18, which crosses the switch distances 2, 4, 8 and 16. For
    // the four-level group, 2.8 and 3.8 fall inside the cross-fade band, which starts at 1 / 0.375
    // = 2.67 and ends at 4.
    for (float z : {0.5f, 0.9f, 1.4f, 1.9f, 3.0f, 3.9f, 5.0f, 7.9f, 9.0f}) {
        for (const auto& r : kRecords) {
            SCOPED_TRACE(::testing::Message() << "record " << r.record << " at z " << z);
            manager.SetReferencePoint(r.record, Vector3f(0, 0, z));
            LODGroupManager alone(kMemRenderer);
            const int32_t index = alone.AddLODGroup(*r.group, Vector3f(0, 0, z), 1.0f);
            const Selection expected = Select(alone, PerspectiveCamera(), index);
            const Selection actual = Select(manager, PerspectiveCamera(), r.record);
            EXPECT_EQ(actual.mask, expected.mask);
            EXPECT_EQ(actual.fade, expected.fade);
        }
    }
    manager.Clear();
    // Clear keeps record 0, so numbering starts at 1 again. The scaled distance 0.4 is well short
    // of the band that starts at 1.6, so level 0 shows alone.
    const int32_t again = manager.AddLODGroup(two, Vector3f(0, 0, 0.2f), 1.0f);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Select(manager, PerspectiveCamera(), again).mask, 0b001);
}

namespace {

// The perspective rule applied to one record on its own, straight from its fields.
Selection SelectOne(const LODGroupRecord& record, float scaleSquared, int first, const Vector3f& view)
{
    // Masks are eight bits wide, so just the low byte of a forced mask counts. A value such as
    // 0x100 is not automatic, yet has no level; it falls through to the test below, which returns
    // an empty mask.
    if (record.forcedMask != 0 && uint8_t(record.forcedMask) != 0)
        return {uint8_t(record.forcedMask), 0.0f};
    const Vector3f offset = record.referencePoint - view;
    const float distanceSquared = Dot(offset, offset) * scaleSquared;
    // Written as a negated comparison, so that a NaN distance also ends up with no level.
    if (record.forcedMask != 0 || !(distanceSquared <= record.squaredCullDistance))
        return {0, 0.0f};
    for (int i = first; i < record.levelCount; ++i) {
        const float d = record.switchDistances[i];
        if (!(distanceSquared < d * d))
            continue;
        const uint32_t bit = 1u << i;
        const float f = record.fadeValues[i];
        if (f > 0.0f) {
            // The fade falls from 1 at the start of the band to 0 at the switch. With d = 4 and a
            // band of 2, scaled distance 3 leaves 1, so the fade is 0.5 and the next level is
            // active too. For level 7 the next bit is lost in the eight-bit mask.
            const float remaining = d - std::sqrt(distanceSquared);
            if (remaining < f)
                return {uint8_t(bit | bit << 1), remaining / f};
        } else if (f < 0.0f) {
            // Percentage runs from the previous switch distance to this one: between 2 and 4,
            // scaled distance 3 gives 0.5. Level 0 has no predecessor and starts at the group's
            // world size, read from the group at selection time and not from the record.
            const float start = i == 0 ? record.group->GetWorldSize() : record.switchDistances[i - 1];
            return {uint8_t(bit), (std::sqrt(distanceSquared) - start) / (d - start)};
        }
        return {uint8_t(bit), 0.0f};
    }
    return {0, 0.0f};
}

}  // namespace

// The manager selects four groups at a time; every group, whatever its neighbours in the block and however many
// groups there are, must get exactly what the rule gives it alone: level counts 1 to 8, every fade mode, forced
// masks (one without level bits), a maximum level, a bias, and level-0 percentage fades that start at the
// group's current world size.
TEST(LODGroupManager, SelectionOfEachGroupMatchesTheRuleAlone)
{
    // A fixed seed repeats the same groups and positions on each run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<LODGroup> groups(24);
    for (LODGroup& group : groups) {
        const int levels = 1 + int(random() % 8);
        float height = 0.3f + 0.6f * unit(random);
        for (int i = 0; i < levels; ++i) {
            LODLevel level;
            level.screenRelativeHeight = height;
            level.fadeMode = int32_t(random() % 3);
            level.fadeTransitionWidth = unit(random);
            group.levels.push_back(level);
            // The factor lies between 0.3 and 0.9, so each height is smaller than the one before
            // and the switch distances ascend.
            height *= 0.3f + 0.6f * unit(random);
        }
        group.size = 0.5f + unit(random);  // differs from the size the record was made with
    }
    const float kFieldsOfView[] = {60.0f, 90.0f};
    // The counts lie around multiples of four, to get full blocks as well as last blocks with one,
    // two or three groups; 61 makes fifteen full blocks and one group more.
    for (size_t count : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 61u}) {
        // Level 2 leaves groups of one or two levels with nothing to select, and 9 lies past the
        // last possible level, which the expected value treats as 7.
        for (int maximumLevel : {0, 2, 9}) {
            SCOPED_TRACE(::testing::Message() << count << " groups, maximum level " << maximumLevel);
            LODGroupManager manager(kMemRenderer);
            manager.SetMaximumLODLevel(maximumLevel);
            manager.SetLODBias(0.8f);
            const Vector3f view(1.0f, -2.0f, 3.0f);
            for (size_t i = 0; i < count; ++i) {
                // Stepping by 5 through 24 groups visits each of them before repeating, and the
                // offset by count gives a group different neighbours from one count to the next.
                const int32_t index = manager.AddLODGroup(groups[(i * 5 + count) % groups.size()], view, 1.0f);
                // Near one of the group's switch distances (the 90-degree camera's scale is 2 / 0.8), inside its
                // band or just past it, or beyond the cull distance.
                const LODGroupRecord& record = manager.GetRecord(index);
                // The position comes from the record's own switch distances, so the record has to
                // be added first, at the camera, and moved afterwards.
                const float near = record.switchDistances[random() % uint32_t(record.levelCount)];
                const float distance = near * (0.6f + 0.5f * unit(random)) / 2.5f;
                const Vector3f direction = Normalize(Vector3f(unit(random) - 0.5f, unit(random) - 0.5f, 0.5f));
                manager.SetReferencePoint(index, view + direction * distance);
                if (i % 11 == 3)
                    manager.SetForcedMask(index, 0b0110);
                else if (i % 13 == 5)
                    manager.SetForcedMask(index, 0x100);  // no level bit: nothing shows
            }
            for (float fieldOfView : kFieldsOfView) {
                SceneCullingParameters camera = PerspectiveCamera();
                camera.fieldOfView = fieldOfView;
                camera.viewPosition = view;
                // This is 2 x tan(half the angle) / bias, 2.5 for 90 degrees and about 1.44 for
                // 60. The results are compared with EXPECT_EQ, so regrouping this product can fail
                // the test by a rounding step.
                const float k = 2.0f * std::tan(fieldOfView / 360.0f * 2.0f * 3.14159265358979f * 0.5f) / 0.8f;
                std::vector<uint8_t> masks(manager.GetRecordCount(), 0xEE);
                std::vector<float> fades(manager.GetRecordCount(), -7.0f);
                manager.CalculateLODMasks(camera, masks.data(), fades.data());
                EXPECT_EQ(masks[0], 0xEE);
                EXPECT_EQ(fades[0], 0.0f);
                for (size_t r = 1; r < manager.GetRecordCount(); ++r) {
                    const Selection expected =
                        SelectOne(manager.GetRecord(int32_t(r)), k * k, std::min(maximumLevel, 7), camera.viewPosition);
                    EXPECT_EQ(masks[r], expected.mask) << "record " << r;
                    EXPECT_EQ(fades[r], expected.fade) << "record " << r;
                }
            }
        }
    }
}

TEST(LODGroupManager, OrthographicSelectionIgnoresPosition)
{
    LODGroup group = MakeGroup({0.5f, 0.25f, 0.125f});
    LODGroupManager manager(kMemRenderer);
    // In perspective z 1000 scales to 2000, past the cull distance 8. In orthographic views the
    // scale, twice the orthographic size, is itself compared with the switch distances 2, 4 and 8,
    // so position drops out.
    const int32_t index = manager.AddLODGroup(group, Vector3f(0, 0, 1000), 1.0f);
    SceneCullingParameters parameters = PerspectiveCamera();
    EXPECT_EQ(Select(manager, parameters, index).mask, 0);  // far beyond the cull distance in perspective
    parameters.orthographic = true;
    parameters.orthographicSize = 1.5f;  // scale 3: level 1
    EXPECT_EQ(Select(manager, parameters, index).mask, 0b010);
    parameters.orthographicSize = 0.5f;  // scale 1: level 0
    EXPECT_EQ(Select(manager, parameters, index).mask, 0b001);
    parameters.orthographicSize = 5.0f;  // scale 10: past every level, no level
    EXPECT_EQ(Select(manager, parameters, index).mask, 0);
}

TEST(LODGroupManager, FadesAndTheFadeEachLevelReceives)
{
    // Level 0 cross-fades over the scaled distances 2 to 4 (band length 2); level 1 of the second group fades by
    // percentage between its switch distances 2 and 4.
    LODGroup crossFade = MakeGroup({0.25f, 0.125f, 0.0625f});
    crossFade.levels[0].fadeMode = kLODFadeCrossFade;
    crossFade.levels[0].fadeTransitionWidth = 1.0f / 3.0f;
    LODGroup percentage = MakeGroup({0.5f, 0.25f});
    percentage.levels[1].fadeMode = kLODFadePercentage;
    // One renderer's level mask and the signed fade it should get for the record's mask and fade.
    struct Received {
        uint32_t nodeMask;
        float fade;
    };
    struct Case {
        const char* name;
        LODGroup* group;
        float z;
        uint8_t mask;
        float fade;
        std::vector<Received> received;  // what renderers of those level masks get
    };
    // Mid band is scaled distance 3: (4 - 3) / 2 = 0.5; z 1.75 gives 3.5 and 0.25. The outgoing
    // level gets the fade and the incoming one the rest, 0.75, while a renderer in both active
    // levels doesn't fade. An exact 0.5 is handed out as 0.499. With one active level the fade is
    // negated, hence -0.499 and -0.0.
    const Case kCases[] = {
        {"mid band", &crossFade, 1.5f, 0b011, 0.5f, {{0b01, 0.499f}, {0b10, 0.499f}, {0b11, 0.0f}, {0b110, 0.499f}}},
        {"quarter into the band", &crossFade, 1.75f, 0b011, 0.25f, {{0b01, 0.25f}, {0b10, 0.75f}, {0b11, 0.0f}}},
        {"before the band", &crossFade, 0.5f, 0b001, 0.0f, {{0b01, -0.0f}, {0b11, -0.0f}}},
        {"percentage half way", &percentage, 1.5f, 0b010, 0.5f, {{0b10, -0.499f}, {0b11, -0.499f}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LODGroupManager manager(kMemRenderer);
        const int32_t index = manager.AddLODGroup(*c.group, Vector3f(0, 0, c.z), 1.0f);
        std::vector<uint8_t> masks(manager.GetRecordCount());
        std::vector<float> fades(manager.GetRecordCount());
        manager.CalculateLODMasks(PerspectiveCamera(), masks.data(), fades.data());
        EXPECT_EQ(masks[size_t(index)], c.mask);
        EXPECT_FLOAT_EQ(fades[size_t(index)], c.fade);
        for (const Received& r : c.received)
            EXPECT_FLOAT_EQ(ComputeLODFade(index, r.nodeMask, masks.data(), fades.data()), r.fade) << r.nodeMask;
        EXPECT_EQ(ComputeLODFade(index, 0, masks.data(), fades.data()), 0.0f);
    }
}

TEST(LODGroupManager, FadeIsClampedBelowOne)
{
    // Record 1 has two active levels: its fade of 1 is held to 0.999 for the outgoing level, and
    // the incoming one gets 1 - 1 = 0. Record 2 has one level, and its negative fade is raised to
    // 0 before the sign is turned.
    const uint8_t masks[] = {0, 0b11, 0b01};
    const float fades[] = {0.0f, 1.0f, -0.5f};
    EXPECT_FLOAT_EQ(ComputeLODFade(1, 0b01, masks, fades), 0.999f);
    EXPECT_FLOAT_EQ(ComputeLODFade(1, 0b10, masks, fades), 0.0f);
    EXPECT_FLOAT_EQ(ComputeLODFade(2, 0b01, masks, fades), -0.0f);
}

TEST(LODGroup, RendererMasksAndCachedRenderers)
{
    LODGroup group = MakeGroup({0.5f, 0.25f, 0.125f});
    group.levels[0].renderers = {11, 12};
    group.levels[1].renderers = {12};
    group.levels[2].renderers = {13};
    EXPECT_EQ(group.GetRendererLODMask(12), 0b011u);
    EXPECT_EQ(group.GetRendererLODMask(13), 0b100u);
    EXPECT_EQ(group.GetRendererLODMask(99), 0u);
    group.size = 3.0f;
    EXPECT_EQ(group.GetWorldSize(), 3.0f);

    // These addresses point at no objects. They serve because removal compares pointers and
    // doesn't look inside a renderer.
    BaseRenderer* a = reinterpret_cast<BaseRenderer*>(uintptr_t(0x10));
    BaseRenderer* b = reinterpret_cast<BaseRenderer*>(uintptr_t(0x20));
    BaseRenderer* c = reinterpret_cast<BaseRenderer*>(uintptr_t(0x30));
    group.cachedRenderers.push_back(a);
    group.cachedRenderers.push_back(b);
    group.cachedRenderers.push_back(c);
    group.RemoveCachedRenderer(a);  // the last one moves into its place
    EXPECT_EQ(group.cachedRenderers.size(), 2u);
    EXPECT_EQ(group.cachedRenderers[0], c);
    EXPECT_EQ(group.cachedRenderers[1], b);
    // The renderer is no longer listed, so this second removal must leave the list alone.
    group.RemoveCachedRenderer(a);
    EXPECT_EQ(group.cachedRenderers.size(), 2u);
}

TEST(LODGroupManager, DataSetsFollowManagerIndices)
{
    CreateLODGroupManager();
    // Both managers' records point at this group, so it has to outlive them: trees is declared
    // later and is destroyed first, and the global manager is destroyed at the end of the test.
    LODGroup group = MakeGroup({0.5f});
    GetLODGroupManager().AddLODGroup(group, Vector3f(0, 0, 0.5f), 1.0f);
    LODGroupManager trees(kMemRenderer);
    // The switch and cull distance is 2. This record scales to 20 and shows nothing, the next to
    // 0.2 and shows level 0, so the two tree records can be told apart.
    trees.AddLODGroup(group, Vector3f(0, 0, 10), 1.0f);
    trees.AddLODGroup(group, Vector3f(0, 0, 0.1f), 1.0f);
    EXPECT_GT(GetLODDataSetCount(), trees.GetIndex());
    SceneCullingParameters parameters = PerspectiveCamera();
    // Owns the arrays that the parameters point into after the call, so it has to live as long as
    // the parameters are used.
    LODCullData data;
    CalculateLODDataSets(parameters, data);
    ASSERT_EQ(parameters.lodDataSets, data.sets.data());
    EXPECT_EQ(parameters.lodDataSets[0].masks[1], 0b1);  // the global manager
    const LODDataSet& treeSet = parameters.lodDataSets[trees.GetIndex()];
    EXPECT_EQ(treeSet.masks[1], 0);
    EXPECT_EQ(treeSet.masks[2], 0b1);
    DestroyLODGroupManager();
}
