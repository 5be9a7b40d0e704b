// The height field's queries: sample scaling and clamping, interpolated heights on the patch triangles, normals,
// and the patch tables as the quad tree reads them.
#include "Runtime/Terrain/Heightmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<SInt16> HeightmapSamples(int levels, const std::function<SInt16(int, int)>& height)
{
    const int side = Vexil::Heightmap::kPatchSize * (1 << levels) + 1;
    std::vector<SInt16> samples(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            samples[size_t(y) + size_t(x) * size_t(side)] = height(x, y);
    return samples;
}

void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(HeightmapTest, SamplesScaleToTheFullHeightAndClampAtTheBorders)
{
    Vexil::Heightmap heightmap(nullptr);
    const auto samples =
        HeightmapSamples(0, [](int x, int y) { return SInt16(x == 16 && y == 16 ? 32766 : x * 100 + y); });
    heightmap.SetHeights(0, Vector3f(2, 50, 3), samples.data());
    EXPECT_EQ(heightmap.GetWidth(), 17);
    EXPECT_EQ(heightmap.GetHeight(), 17);
    EXPECT_EQ(heightmap.GetHeight(16, 16), 50.0f);  // 32766 is exactly the full height
    EXPECT_EQ(heightmap.GetHeight(0, 0), 0.0f);
    EXPECT_EQ(heightmap.GetRawHeight(3, 5), 305);  // sample (x, y) at y + x * height
    EXPECT_EQ(heightmap.GetRawHeight(-4, 5), 5);
    EXPECT_EQ(heightmap.GetRawHeight(3, 99), 316);
    ExpectVectorNear(heightmap.GetSize(), Vector3f(32, 50, 48), 0);
    // The far corner reads the last sample; a cell's two triangles meet on its diagonal.
    EXPECT_EQ(heightmap.GetInterpolatedHeight(1, 1), 50.0f);
    const float h00 = heightmap.GetHeight(3, 5), h10 = heightmap.GetHeight(4, 5);
    const float h01 = heightmap.GetHeight(3, 6), h11 = heightmap.GetHeight(4, 6);
    const float u = (3 + 0.75f) / 16, v = (5 + 0.25f) / 16;
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(u, v), h00 + 0.75f * (h10 - h00) + 0.25f * (h11 - h10), 1e-4f);
    const float u2 = (3 + 0.25f) / 16, v2 = (5 + 0.75f) / 16;
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(u2, v2), h00 + 0.75f * (h01 - h00) + 0.25f * (h11 - h01), 1e-4f);
}

TEST(HeightmapTest, NormalsFollowTheSlopeAndAreUpOnAFlatField)
{
    Vexil::Heightmap flat(nullptr);
    const auto level = HeightmapSamples(1, [](int, int) { return SInt16(1234); });
    flat.SetHeights(1, Vector3f(1, 10, 1), level.data());
    for (int x : {0, 7, 32})
        for (int y : {0, 20, 32})
            ExpectVectorNear(flat.GetNormal(x, y), Vector3f(0, 1, 0), 0);
    ExpectVectorNear(flat.GetInterpolatedNormal(0.3f, 0.9f), Vector3f(0, 1, 0), 1e-6f);

    // A ramp rising along x by one height unit per step: the normal leans towards -x.
    Vexil::Heightmap ramp(nullptr);
    const auto rising = HeightmapSamples(0, [](int x, int) { return SInt16(x * 1000); });
    ramp.SetHeights(0, Vector3f(1, 32.766f, 1), rising.data());
    // gx = (1 + 2 + 1) * 2 steps * 1 unit = 8: the normal is (-8, 8, 0) normalised.
    ExpectVectorNear(ramp.GetNormal(8, 8), Normalize(Vector3f(-8, 8, 0)), 1e-5f);
    // At the border the clamp halves the difference.
    ExpectVectorNear(ramp.GetNormal(0, 8), Normalize(Vector3f(-4, 8, 0)), 1e-5f);
}

TEST(HeightmapTest, PatchTablesAreIndexedLevelByLevelAndBoundTheirSamples)
{
    Vexil::Heightmap heightmap(nullptr);
    // A single bump in the patch (1, 0) of level 0 on a 33 x 33 grid; the rest is at height 1000.
    const auto samples = HeightmapSamples(1, [](int x, int y) { return SInt16(x == 21 && y == 5 ? 30000 : 1000); });
    heightmap.SetHeights(1, Vector3f(2, 100, 3), samples.data());
    EXPECT_EQ(heightmap.GetPatchCount(), 5);
    EXPECT_EQ(Vexil::Heightmap::PatchCountForLevels(0), 1);
    EXPECT_EQ(heightmap.GetPatchIndex(1, 1, 0), 3);
    EXPECT_EQ(heightmap.GetPatchIndex(0, 0, 1), 4);
    // Level 0 draws every sample: no error; the root's coarser grid skips the bump's sample.
    EXPECT_EQ(heightmap.GetPatchError(1, 0, 0), 0.0f);
    EXPECT_NEAR(heightmap.GetPatchError(0, 0, 1), 29000.0f / 32766.0f, 1e-6f);
    EXPECT_EQ(heightmap.GetPatchError(0, 1, 0), 0.0f);

    const AABB bump = heightmap.GetPatchBounds(1, 0, 0);
    ExpectVectorNear(bump.m_Center, Vector3f(48, (1000 + 30000) / 2.0f * 100 / 32766, 24), 1e-3f);
    ExpectVectorNear(bump.m_Extent, Vector3f(16, (30000 - 1000) / 2.0f * 100 / 32766, 24), 1e-3f);
    // A flat patch still has some height.
    const AABB flat = heightmap.GetPatchBounds(0, 1, 0);
    EXPECT_EQ(flat.m_Extent.y, 0.0001f);
    EXPECT_NEAR(flat.m_Center.y, 1000.0f * 100 / 32766, 1e-4f);
    const AABB all = heightmap.GetBounds();
    ExpectVectorNear(all.m_Center, Vector3f(32, (1000 + 30000) / 2.0f * 100 / 32766, 48), 1e-3f);
    ExpectVectorNear(all.m_Extent, Vector3f(32, (30000 - 1000) / 2.0f * 100 / 32766, 48), 1e-3f);

    // One level: one patch, index 0 in both tables.
    Vexil::Heightmap single(nullptr);
    const auto one = HeightmapSamples(0, [](int x, int) { return SInt16(x * 10); });
    single.SetHeights(0, Vector3f(1, 1, 1), one.data());
    EXPECT_EQ(single.GetPatchIndex(0, 0, 0), 0);
    EXPECT_EQ(single.GetMinMaxPatchHeights().size(), 2u);
    EXPECT_EQ(single.GetMinMaxPatchHeights()[1], 160.0f / 32766.0f);
}

}  // namespace
