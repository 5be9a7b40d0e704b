#include "Runtime/Mesh/TriangleStripper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

using Triangle = std::array<UInt32, 3>;

// A triangle as its rotation starting at its smallest index: the same for every rotation, different for the
// other winding.
Triangle Canonical(UInt32 a, UInt32 b, UInt32 c)
{
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::multiset<Triangle> FromList(const std::vector<UInt32>& list)
{
    std::multiset<Triangle> out;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        out.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return out;
}

std::multiset<Triangle> FromStrip(const std::vector<UInt32>& strip)
{
    std::vector<UInt16> strip16(strip.begin(), strip.end());
    std::vector<UInt32> list;
    StripToTriangleList32(strip16.data(), UInt32(strip16.size()), list);
    return FromList(list);
}

// Vertex indices times scale: a scale of 128 gives every index the same low bits.
std::vector<UInt32> Grid(UInt32 cells, UInt32 scale = 1)
{
    std::vector<UInt32> list;
    const UInt32 row = cells + 1;
    for (UInt32 y = 0; y < cells; ++y)
        for (UInt32 x = 0; x < cells; ++x) {
            const UInt32 v = y * row + x;
            for (UInt32 index : {v, v + 1, v + row, v + 1, v + row + 1, v + row})
                list.push_back(index * scale);
        }
    return list;
}

TEST(TriangleStrips, StripsExpandIntoWoundTriangles)
{
    const UInt16 strip[] = {0, 1, 2, 3, 4};
    UInt16 out[9];
    EXPECT_EQ(CountTrianglesInStrip(strip, 5), 3u);
    ASSERT_EQ(StripToTriangleList(strip, 5, out), 9u);
    EXPECT_EQ(std::vector<UInt16>(out, out + 9), (std::vector<UInt16>{0, 1, 2, 2, 1, 3, 2, 3, 4}));

    const UInt16 degenerate[] = {0, 1, 1, 2};
    std::vector<UInt16> list16 = {9};
    StripToTriangleList16(degenerate, 4, list16);
    EXPECT_EQ(CountTrianglesInStrip(degenerate, 4), 0u);
    EXPECT_EQ(list16, std::vector<UInt16>{9});
    EXPECT_EQ(CountTrianglesInStrip(strip, 2), 0u);
}

TEST(TriangleStrips, StripifyKeepsEveryTriangleAndItsWinding)
{
    struct Case {
        const char* name;
        std::vector<UInt32> list;
        std::vector<UInt32> expected;  // empty: only the triangles are compared
    } cases[] = {
        {"two faces sharing an edge", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {"two separate faces", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
        {"one face", {4, 5, 6}, {}},
        {"a fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}, {}},
        {"a 3x3 grid", Grid(3), {}},
        {"a 20x20 grid", Grid(20), {}},
        // Edges are grouped by the low bits of their smaller vertex: here all of them land in one group.
        {"a grid whose indices share their low bits", Grid(6, 128), {}},
        {"a grid and a lone face",
         [] {
             std::vector<UInt32> list = Grid(4);
             list.insert(list.end(), {100, 101, 102});
             return list;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UInt32> strip = {77};
        ASSERT_TRUE(Stripify(c.list.data(), UInt32(c.list.size()), strip));
        if (!c.expected.empty()) {
            EXPECT_EQ(strip, c.expected);
        }
        EXPECT_EQ(FromStrip(strip), FromList(c.list));
    }
}

TEST(TriangleStrips, StripifyRefusesWhatItCannotStrip)
{
    // Three faces on the edge 0-1.
    const UInt32 fin[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    std::vector<UInt32> strip = {1, 2};
    EXPECT_FALSE(Stripify(fin, 9, strip));
    EXPECT_TRUE(strip.empty());
    // The same among many edges whose smaller vertices share their low bits.
    std::vector<UInt32> crowded = Grid(6, 128);
    crowded.insert(crowded.end(), {128, 7 * 128, 40 * 128});  // a third face on the edge 1-7
    strip = {1};
    EXPECT_FALSE(Stripify(crowded.data(), UInt32(crowded.size()), strip));
    EXPECT_TRUE(strip.empty());
    EXPECT_FALSE(Stripify(fin, 0, strip));
    TriangleStripper unready;
    EXPECT_FALSE(unready.Compute(strip));
}

TEST(TriangleStrips, RadixSortOrdersAndChainsTies)
{
    RadixSorter sorter;
    const UInt32 values[] = {UInt32(-1), 5, UInt32(-3)};
    const UInt32* ranks = sorter.Sort(values, 3, true).GetRanks();
    EXPECT_EQ(std::vector<UInt32>(ranks, ranks + 3), (std::vector<UInt32>{2, 0, 1}));
    ranks = sorter.Sort(values, 3, false).GetRanks();
    EXPECT_EQ(std::vector<UInt32>(ranks, ranks + 3), (std::vector<UInt32>{1, 2, 0}));
    // Sorted values keep the previous order, ties included: the second key orders, the first breaks ties.
    const UInt32 first[] = {3, 1, 2, 0}, second[] = {0x100, 0, 0x100, 0};
    ranks = sorter.Sort(first, 4, false).Sort(second, 4, false).GetRanks();
    EXPECT_EQ(std::vector<UInt32>(ranks, ranks + 4), (std::vector<UInt32>{3, 1, 2, 0}));
    const UInt32 ordered[] = {0, 0, 0, 0};
    ranks = sorter.Sort(ordered, 4, false).GetRanks();
    EXPECT_EQ(std::vector<UInt32>(ranks, ranks + 4), (std::vector<UInt32>{3, 1, 2, 0}));
}

TEST(TriangleStrips, BlockArrayExportsAcrossBlocks)
{
    BlockArray array;
    EXPECT_EQ(array.Export(), nullptr);
    for (UInt32 i = 0; i < 5000; ++i)
        array.Push(i * 3);
    const UInt32* values = array.Export();
    ASSERT_EQ(array.Size(), 5000u);
    for (UInt32 i = 0; i < 5000; ++i)
        ASSERT_EQ(values[i], i * 3);
}

}  // namespace
