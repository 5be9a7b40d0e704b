// Welding equal positions: the kept order, the rewritten indices, the untouched buffers when nothing merges,
// and refusals of input a 16-bit index buffer cannot describe.
#include "Runtime/Player/VertexWelding.h"

#include "Runtime/Foundation/Vector3.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

dynamic_array<Vector3f> Positions(const std::vector<Vector3f>& values)
{
    dynamic_array<Vector3f> array;
    array.assign(values.data(), values.data() + values.size());
    return array;
}

dynamic_array<uint16_t> Indices(const std::vector<uint16_t>& values)
{
    dynamic_array<uint16_t> array;
    array.assign(values.data(), values.data() + values.size());
    return array;
}

std::vector<Vector3f> AsVector(const dynamic_array<Vector3f>& array) { return {array.begin(), array.end()}; }
std::vector<uint16_t> AsVector(const dynamic_array<uint16_t>& array) { return {array.begin(), array.end()}; }

// Four distinct positions, so a merge in these tests comes only from naming the same one twice.
const Vector3f kA(0, 0, 0), kB(1, 0, 0), kC(0, 1, 0.5f), kD(-2, 3, 4);

TEST(WeldVertices, DuplicatesMergeIntoTheFirstKeptVertex)
{
    // Vertex 3 equals vertex 2 and maps to 2, vertex 4 moves down into slot 3, and vertex 5 maps
    // back to 0. The indices name the vertices in order, so after the weld they equal the remap.
    dynamic_array<Vector3f> positions = Positions({kA, kB, kC, kC, kD, kA});
    dynamic_array<uint16_t> indices = Indices({0, 1, 2, 3, 4, 5});
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(AsVector(positions), (std::vector<Vector3f>{kA, kB, kC, kD}));
    EXPECT_EQ(AsVector(indices), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(AsVector(remap), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

TEST(WeldVertices, NothingToMergeLeavesTheBuffersUntouched)
{
    struct Case {
        const char* what;
        std::vector<Vector3f> positions;
    };
    // Both NaN vertices have the same bits and fall into the same bucket, so it is the float
    // comparison that keeps them apart.
    const float nan = std::nanf("");
    const Case kCases[] = {
        {"distinct", {kA, kB, kC, kD}},
        {"empty", {}},
        {"NaN never equals itself", {Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        dynamic_array<Vector3f> positions = Positions(c.positions);
        std::vector<uint16_t> original;
        // Descending indices, 3 2 1 0 for four vertices, differ from the identity remap, so
        // indices replaced by the remap itself would be noticed.
        for (size_t i = 0; i < c.positions.size(); ++i)
            original.push_back(uint16_t(c.positions.size() - 1 - i));
        dynamic_array<uint16_t> indices = Indices(original);
        dynamic_array<uint16_t> remap;
        EXPECT_FALSE(WeldVertices(positions, indices, remap));
        // Only the size is compared, because a NaN position would not equal even its own copy.
        EXPECT_EQ(positions.size(), c.positions.size());
        EXPECT_EQ(AsVector(indices), original);
    }
}

TEST(WeldVertices, ManyVerticesInFewBucketsWeldExactly)
{
    // A grid where every position appears three times, interleaved: chains of many kept vertices per bucket.
    std::vector<Vector3f> values;
    // The integer division gives 25 columns and 20 rows, hence 500 distinct positions. Copy c of
    // position i is vertex c * 500 + i, so vertex v must weld to v % 500.
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 500; ++i)
            values.push_back(Vector3f(float(i % 25), float(i / 25), 0.25f));
    dynamic_array<Vector3f> positions = Positions(values);
    std::vector<uint16_t> original;
    // 7 shares no factor with 1500, so the indices name each vertex exactly once in a scattered
    // order. Index 100 names vertex 700, which becomes 200.
    for (size_t i = 0; i < values.size(); ++i)
        original.push_back(uint16_t((i * 7) % values.size()));
    dynamic_array<uint16_t> indices = Indices(original);
    dynamic_array<uint16_t> remap;
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    ASSERT_EQ(positions.size(), 500u);
    for (size_t i = 0; i < original.size(); ++i) {
        // The first check follows the index to the same point as before the weld; the second also
        // fixes the order in which vertices are kept.
        ASSERT_EQ(positions[indices[i]], values[original[i]]) << i;
        ASSERT_EQ(indices[i], original[i] % 500) << i;
    }
}

TEST(WeldVertices, InputSixteenBitIndicesCannotDescribeIsRefused)
{
    // More vertices than a 16-bit remap can number.
    std::vector<Vector3f> many(70000, kA);
    dynamic_array<Vector3f> positions = Positions(many);
    dynamic_array<uint16_t> indices = Indices({0, 1, 2});
    dynamic_array<uint16_t> remap;
    LogCapture log;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_NE(log.Stop().find("more than 16-bit indices address"), std::string::npos);
    EXPECT_EQ(positions.size(), 70000u);
    EXPECT_EQ(AsVector(indices), (std::vector<uint16_t>{0, 1, 2}));

    // An index past the vertices would read past the remap.
    dynamic_array<Vector3f> few = Positions({kA, kA, kB});
    // 3 is the first index out of range for three vertices, and it comes last, so valid indices
    // ahead of it do not get the mesh accepted. The two equal vertices would merge if the weld
    // went ahead.
    dynamic_array<uint16_t> badIndices = Indices({0, 1, 3});
    LogCapture badLog;
    EXPECT_FALSE(WeldVertices(few, badIndices, remap));
    EXPECT_NE(badLog.Stop().find("index 3 names no vertex"), std::string::npos);
    EXPECT_EQ(few.size(), 3u);
    EXPECT_EQ(AsVector(badIndices), (std::vector<uint16_t>{0, 1, 3}));
}

}  // namespace
