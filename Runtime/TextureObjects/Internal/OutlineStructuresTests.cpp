// The structures that keep the sprite outline's cost near linear must answer what the plain scans they replace
// would: the cheapest point as a scan in slot order picks it, every segment that touches a query, the pixels
// within the extrusion's city-block distance.
#include "Runtime/TextureObjects/Internal/CheapestPointTree.h"
#include "Runtime/TextureObjects/Internal/OutlineBitGrid.h"
#include "Runtime/TextureObjects/Internal/OutlineSegmentGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The scan the tree stands for: the first candidate, then a later one only when strictly cheaper.
int32_t ScanCheapest(const std::vector<bool>& candidate, const std::vector<float>& total)
{
    int32_t best = -1;
    float bestTotal = 0.0f;
    for (size_t i = 0; i < total.size(); ++i) {
        if (!candidate[i])
            continue;
        if (best < 0 || total[i] < bestTotal) {
            best = int32_t(i);
            bestTotal = total[i];
        }
    }
    return best;
}

TEST(CheapestPointTree, PicksWhatAScanInSlotOrderPicks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Ties, zeros of both signs, infinities and values that are not numbers, as first candidate and later.
    const float values[] = {3.0f, 1.0f, 1.0f, 0.0f, -0.0f, inf, -inf, nan, 2.5f, -1.0f};
    std::mt19937 random(7u);
    for (size_t count : {1u, 2u, 5u, 17u, 64u, 100u}) {
        SCOPED_TRACE(count);
        CheapestPointTree tree;
        tree.Reset(count);
        std::vector<bool> candidate(count, false);
        std::vector<float> total(count, 0.0f);
        EXPECT_EQ(tree.Cheapest(), -1);
        for (int step = 0; step < 2000; ++step) {
            const size_t slot = random() % count;
            candidate[slot] = random() % 4 != 0;
            total[slot] = values[random() % std::size(values)];
            tree.Set(slot, candidate[slot], total[slot]);
            ASSERT_EQ(tree.Cheapest(), ScanCheapest(candidate, total)) << "step " << step;
        }
    }
}

struct Segment {
    float ax, ay, bx, by;
};

// Whether two closed segments share a point, in double precision.
bool Touch(const Segment& s, const Segment& t)
{
    const auto orient = [](double px, double py, double qx, double qy, double rx, double ry) {
        const double v = (qx - px) * (ry - py) - (qy - py) * (rx - px);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    const auto within = [](double p, double q, double r) { return std::min(p, q) <= r && r <= std::max(p, q); };
    const int o1 = orient(s.ax, s.ay, s.bx, s.by, t.ax, t.ay), o2 = orient(s.ax, s.ay, s.bx, s.by, t.bx, t.by);
    const int o3 = orient(t.ax, t.ay, t.bx, t.by, s.ax, s.ay), o4 = orient(t.ax, t.ay, t.bx, t.by, s.bx, s.by);
    if (o1 != o2 && o3 != o4)
        return true;
    const auto onSegment = [&](const Segment& u, double x, double y) {
        return within(u.ax, u.bx, x) && within(u.ay, u.by, y);
    };
    return (o1 == 0 && onSegment(s, t.ax, t.ay)) || (o2 == 0 && onSegment(s, t.bx, t.by)) ||
           (o3 == 0 && onSegment(t, s.ax, s.ay)) || (o4 == 0 && onSegment(t, s.bx, s.by));
}

TEST(OutlineSegmentGrid, VisitsEverySegmentThatTouchesTheQuery)
{
    std::mt19937 random(11u);
    const auto coordinate = [&](float range) { return float(random() % 100000) / 100000.0f * range - 10.0f; };
    OutlineSegmentGrid grid;
    const size_t count = 400;
    // The region is the box of the first points; later segments reach far beyond it, into the border cells.
    grid.Reset(0.0f, 0.0f, 100.0f, 60.0f, count, count);
    std::vector<Segment> segments(count);
    std::vector<bool> stored(count, false);
    for (size_t i = 0; i < count; ++i) {
        const float range = i < count / 2 ? 120.0f : 400.0f;
        const float length = i % 3 == 0 ? 60.0f : 4.0f;
        const float ax = coordinate(range), ay = coordinate(range);
        segments[i] = {ax, ay, ax + coordinate(length) - length / 2 + 10.0f,
                       ay + coordinate(length) - length / 2 + 10.0f};
        if (i % 7 == 0)
            segments[i].by = std::numeric_limits<float>::infinity();  // kept aside, visited by every query
        grid.Insert(int32_t(i), segments[i].ax, segments[i].ay, segments[i].bx, segments[i].by);
        stored[i] = true;
    }
    // Some leave again, with the ends they came with.
    for (size_t i = 0; i < count; i += 5) {
        grid.Remove(int32_t(i), segments[i].ax, segments[i].ay, segments[i].bx, segments[i].by);
        stored[i] = false;
    }
    for (int query = 0; query < 300; ++query) {
        const float range = query % 2 == 0 ? 120.0f : 400.0f, length = query % 3 == 0 ? 100.0f : 3.0f;
        const float ax = coordinate(range), ay = coordinate(range);
        const Segment q = {ax, ay, ax + coordinate(length) - length / 2 + 10.0f,
                           ay + coordinate(length) - length / 2 + 10.0f};
        std::vector<int> visits(count, 0);
        EXPECT_FALSE(grid.AnyNear(q.ax, q.ay, q.bx, q.by, [&](int32_t id) {
            ++visits[size_t(id)];
            return false;
        }));
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE("query " + std::to_string(query) + ", segment " + std::to_string(i));
            EXPECT_LE(visits[i], 1);
            if (!stored[i]) {
                EXPECT_EQ(visits[i], 0);
            } else if (!std::isfinite(segments[i].by) || Touch(q, segments[i])) {
                EXPECT_EQ(visits[i], 1);
            }
        }
        // The first true ends the query.
        int calls = 0;
        const bool found = grid.AnyNear(q.ax, q.ay, q.bx, q.by, [&](int32_t) { return ++calls == 1; });
        EXPECT_EQ(found, calls == 1);
    }
}

TEST(OutlineBitGrid, CornersCoverThePixelsWithinTheExtrusion)
{
    struct Case {
        int32_t width, height, extrude, density;  // opaque pixels per thousand
    };
    // Widths around the 64-bit words: rows that fill a word exactly, or spill one bit over.
    const Case cases[] = {{1, 1, 1, 1000}, {63, 5, 1, 20},  {64, 9, 2, 15}, {65, 7, 1, 30},
                          {130, 40, 3, 5}, {200, 3, 32, 2}, {70, 70, 5, 0}};
    std::mt19937 random(3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", e " + std::to_string(c.extrude));
        std::vector<bool> opaque(size_t(c.width) * size_t(c.height));
        OutlineBitGrid pixels;
        pixels.Resize(c.width, c.height);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                if (int32_t(random() % 1000) < c.density) {
                    opaque[size_t(y) * size_t(c.width) + size_t(x)] = true;
                    pixels.Set(x, y);
                }
        OutlineBitGrid corners;
        corners.BuildCorners(pixels, c.extrude);
        ASSERT_EQ(corners.width, c.width + 1);
        ASSERT_EQ(corners.height, c.height + 1);
        // Every pixel within the city-block distance of an opaque one: each opaque pixel marks its diamond.
        std::vector<bool> within(opaque.size(), false);
        for (int32_t sy = 0; sy < c.height; ++sy)
            for (int32_t sx = 0; sx < c.width; ++sx) {
                if (!opaque[size_t(sy) * size_t(c.width) + size_t(sx)])
                    continue;
                for (int32_t y = std::max(sy - c.extrude, 0); y <= std::min(sy + c.extrude, c.height - 1); ++y)
                    for (int32_t x = std::max(sx - c.extrude, 0); x <= std::min(sx + c.extrude, c.width - 1); ++x)
                        if (std::abs(sx - x) + std::abs(sy - y) <= c.extrude)
                            within[size_t(y) * size_t(c.width) + size_t(x)] = true;
            }
        const auto grown = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < c.width && y < c.height && within[size_t(y) * size_t(c.width) + size_t(x)];
        };
        for (int32_t y = 0; y <= c.height; ++y)
            for (int32_t x = 0; x <= c.width; ++x) {
                const bool expected = grown(x - 1, y - 1) || grown(x, y - 1) || grown(x - 1, y) || grown(x, y);
                ASSERT_EQ(corners.Get(x, y), expected) << x << "," << y;
            }
        // Nothing past the width in a row's last word: the first set cell is a real one.
        size_t index = 0, cells = 0;
        for (size_t from = 0; corners.FindFirst(from, index); from = index + 1, ++cells)
            ASSERT_TRUE(corners.Get(int32_t(index % size_t(corners.width)), int32_t(index / size_t(corners.width))));
        size_t set = 0;
        for (int32_t y = 0; y <= c.height; ++y)
            for (int32_t x = 0; x <= c.width; ++x)
                set += corners.Get(x, y) ? 1 : 0;
        EXPECT_EQ(cells, set);
    }
}

TEST(OutlineBitGrid, RowTogglesFlipExactlyTheirSpan)
{
    OutlineBitGrid grid;
    grid.Resize(150, 3);
    struct Case {
        int32_t from, to, y;
    };
    const Case cases[] = {{0, 150, 1}, {3, 64, 1}, {63, 65, 1}, {-5, 10, 1}, {140, 200, 1}, {10, 10, 1}, {0, 150, 7}};
    std::vector<bool> expected(150 * 3, false);
    for (const Case& c : cases) {
        grid.ToggleRow(c.from, c.to, c.y);
        for (int32_t x = std::max(c.from, 0); c.y >= 0 && c.y < 3 && x < std::min(c.to, 150); ++x)
            expected[size_t(c.y) * 150 + size_t(x)] = !expected[size_t(c.y) * 150 + size_t(x)];
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 150; ++x)
                ASSERT_EQ(grid.Get(x, y), expected[size_t(y) * 150 + size_t(x)])
                    << c.from << ".." << c.to << " at " << x;
    }
    size_t index = 0;
    EXPECT_FALSE(grid.FindFirst(150 * 3, index));
}

}  // namespace
