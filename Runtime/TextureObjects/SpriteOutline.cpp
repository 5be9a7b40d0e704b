#include "Runtime/TextureObjects/SpriteOutline.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/TextureObjects/Internal/CheapestPointTree.h"
#include "Runtime/TextureObjects/Internal/OutlineBitGrid.h"
#include "Runtime/TextureObjects/Internal/OutlineSegmentGrid.h"
#include "Platform/TessKit/TessKit.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/SharedTextureData.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Textures/PixelBlitter.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

// Coordinates are pixels of the crop, y upward, (0, 0) the lower-left corner of its first pixel. Contours run
// along pixel corners: a corner grid one larger than the pixel grid, traced by an 8-neighbour boundary walk.
// Outer contours are counter-clockwise, holes clockwise, so every normal points away from the opaque side.

namespace {

constexpr int32_t kOuterSign = '+';
constexpr int32_t kHoleSign = '-';
// The cells the welding of tessellated corners files positions by: a cell (1/1024 pixel) is far wider than the
// welding distance (1e-5), so matches lie in a corner's cell or a neighbour.
constexpr double kWeldCellsPerPixel = 1024.0;

struct Point {
    float x = 0.0f, y = 0.0f;
};

bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
Point operator*(const Point& a, float s) { return {a.x * s, a.y * s}; }
float Cross(const Point& u, const Point& v) { return u.x * v.y - u.y * v.x; }
float Dot(const Point& u, const Point& v) { return u.x * v.x + u.y * v.y; }
float Length(const Point& u) { return std::sqrt(u.x * u.x + u.y * u.y); }

uint32_t FloatBits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

// Zero of either sign, or a positive value within ten units in the last place of +0.
bool AlmostZero(float v) { return v == 0.0f || (v > 0.0f && FloatBits(v) <= 10u); }
bool AlmostOne(float v)
{
    const int64_t difference = int64_t(FloatBits(v)) - int64_t(FloatBits(1.0f));
    return difference >= -10 && difference <= 10;
}

// The eight neighbours in ring order, counter-clockwise with y upward, and the ring position that follows a
// direction's own (indexed by its code, see DirectionCode).
const int32_t kRing[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
const int32_t kStartAfter[9] = {0, 1, 2, 7, -1, 3, 6, 5, 4};

int32_t DirectionCode(float dx, float dy)
{
    const int32_t base = dx > 0.0f ? 7 : (dx < 0.0f ? 1 : 4);
    return base - (dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0));
}

struct OutlinePoint {
    Point position;
    Point normal;
    int32_t convexity = 0;
    float accumulatedCost = 0.0f;
    float cost = 0.0f;
    float moveDistance = 0.0f;
};

bool OnSegment(const Point& p, const Point& a, const Point& b)
{
    const Point ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    float t = lengthSquared > 0.0f ? Dot(p - a, ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(p - (a + ab * t)) <= 1e-4f;
}

// Walks q from the first point and, while point q + 1 lies on the segment q to q + 2, removes it (the next point
// moving into its place); then the first and the last point against their neighbours. One pass that keeps the
// points up to q and the one under test: the same removals as erasing from the list, without its quadratic cost.
void RemoveCollinearPoints(std::vector<Point>& points)
{
    if (points.size() >= 3) {
        size_t kept = 1;  // points[0, kept) are final; points[kept] is the point under test
        points[kept] = points[1];
        for (size_t next = 2; next < points.size(); ++next) {
            if (!OnSegment(points[kept], points[kept - 1], points[next]))
                ++kept;
            points[kept] = points[next];
        }
        points.resize(kept + 1);
    }
    if (points.size() >= 3 && OnSegment(points.front(), points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && OnSegment(points.back(), points[points.size() - 2], points.front()))
        points.pop_back();
}

// Contours of at least this many points find the segments a collapse might cross through a grid; smaller ones
// test every segment.
constexpr size_t kGridMinPoints = 48;

Point BisectorNormal(const Point& p, const Point& k, const Point& n)
{
    const auto edgeNormal = [](const Point& e) {
        const float length = Length(e);
        return length > 1e-5f ? Point{-e.y / length, e.x / length} : Point{};
    };
    const Point s = edgeNormal(p - k) + edgeNormal(k - n);
    const float length = Length(s);
    return length > 1e-5f ? Point{s.x / length, s.y / length} : Point{};
}

// Whether the edge e0-e1 crosses the segment a-b; edges sharing an end point with it do not count. The
// numerators and denominator in single precision, the quotients and their bounds in double.
bool SegmentCrossesEdge(const Point& a, const Point& b, const Point& e0, const Point& e1)
{
    if (e0 == a || e1 == b || e0 == b || e1 == a)
        return false;
    const float den = (b.x - a.x) * (e1.y - e0.y) - (b.y - a.y) * (e1.x - e0.x);
    if (std::fabs(den) < 1e-5f)
        return false;
    const float sNumerator = (b.x - a.x) * (a.y - e0.y) - (b.y - a.y) * (a.x - e0.x);
    const float tNumerator = (a.y - e0.y) * (e1.x - e0.x) - (a.x - e0.x) * (e1.y - e0.y);
    const double s = double(sNumerator) / double(den), t = double(tNumerator) / double(den);
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

bool IsFinitePoint(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The work buffers of the contours' reduction and simplification, one set for all the contours of a call: a
// sprite of thousands of specks would otherwise allocate them thousands of times.
struct OutlineScratch {
    std::vector<int32_t> previous, next, dirty;  // the ring of slots, and the slots to recompute
    std::vector<uint8_t> alive;
    CheapestPointTree tree;
    OutlineSegmentGrid grid;
    std::vector<size_t> breaks, keep;
    std::vector<OutlinePoint> points;  // the reduction's and the clipping's output
};

class OutlineContour {
public:
    // The traced area has done its work (the cuts of the trace and of the builder) by the time a contour is made.
    OutlineContour(const std::vector<Point>& traced, int32_t w, int32_t h, int32_t sign, float push,
                   OutlineScratch& scratch)
        : m_ImageWidth(w), m_ImageHeight(h), m_Sign(sign)
    {
        m_Scratch = &scratch;
        m_Points.resize(traced.size());
        for (size_t i = 0; i < traced.size(); ++i)
            m_Points[i].position = traced[i];
        Reduce(push);
        ComputeBounds();
        m_Reference = m_Points;
        m_Scratch = nullptr;
    }

    int32_t Sign() const { return m_Sign; }
    size_t Count() const { return m_Points.size(); }
    const float* Bounds() const { return m_Bounds; }
    std::vector<Point> Positions() const
    {
        std::vector<Point> positions(m_Points.size());
        for (size_t i = 0; i < m_Points.size(); ++i)
            positions[i] = m_Points[i].position;
        return positions;
    }
    void Snap()
    {
        for (OutlinePoint& point : m_Points)
            point.position = {std::floor(point.position.x + 0.5f), std::floor(point.position.y + 0.5f)};
    }

    // Greedy collapses of the cheapest point, one at a time, down to the target. The points stay in their slots
    // (the reference order) on a ring of links, a removed one unlinked: the current order is the slot order of
    // the linked points, so "the first index" of a scan is the lowest slot. A point's cost is recomputed only
    // when a collapse touched it (the dirty list); the cheapest one comes from a tree, and the crossing test of a
    // collapse looks only at the segments near it (a grid, for long contours). Each collapse then costs about
    // the logarithm of the points plus what lies near it, where a scan of every point would make the whole
    // simplification quadratic in the outline's length.
    void Simplify(float r, OutlineScratch& scratch)
    {
        m_Scratch = &scratch;
        m_Points = m_Reference;
        const size_t n = m_Points.size();
        if (n >= 5) {
            const size_t target = std::max<size_t>(5, size_t(int32_t(float(n) * (1.0f - std::clamp(r, 0.0f, 1.0f)))));
            StartRing();
            m_Scratch->dirty.clear();
            for (size_t i = 0; i < n; ++i)
                m_Scratch->dirty.push_back(int32_t(i));
            for (;;) {
                const size_t before = m_Count;
                for (int32_t i : m_Scratch->dirty) {
                    ComputeNormal(i);
                    ComputeConvexity(i);
                }
                for (int32_t i : m_Scratch->dirty) {
                    if (m_Points[size_t(i)].convexity < 1)
                        ExtendCost(i);
                    else
                        CutCost(i);
                    UpdateCandidate(i);
                }
                m_Scratch->dirty.clear();
                if (!CollapseCheapest() || before <= target)
                    break;
            }
            EndRing();
        }
        if (m_Sign == kOuterSign)
            ClipToBounds();
        m_Scratch = nullptr;
    }

private:
    // The ring: every slot linked to its neighbours in slot order.
    void StartRing()
    {
        const size_t n = m_Points.size();
        m_Scratch->previous.resize(n);
        m_Scratch->next.resize(n);
        m_Scratch->alive.assign(n, 1);
        for (size_t i = 0; i < n; ++i) {
            m_Scratch->previous[i] = int32_t((i + n - 1) % n);
            m_Scratch->next[i] = int32_t((i + 1) % n);
        }
        m_Count = n;
        m_Scratch->tree.Reset(n);
        m_UseGrid = n >= kGridMinPoints;
        if (m_UseGrid) {
            float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
            for (const OutlinePoint& point : m_Points) {
                if (!IsFinitePoint(point.position))
                    continue;
                minX = std::min(minX, point.position.x);
                minY = std::min(minY, point.position.y);
                maxX = std::max(maxX, point.position.x);
                maxY = std::max(maxY, point.position.y);
            }
            if (minX > maxX)
                minX = minY = maxX = maxY = 0.0f;
            m_Scratch->grid.Reset(minX, minY, maxX, maxY, n, n);
            for (size_t i = 0; i < n; ++i)
                InsertEdge(int32_t(i));
        }
    }
    // Back to a plain list of the linked points in slot order.
    void EndRing()
    {
        size_t kept = 0;
        for (size_t i = 0; i < m_Points.size(); ++i)
            if (m_Scratch->alive[i] != 0)
                m_Points[kept++] = m_Points[i];
        m_Points.resize(kept);
    }

    int32_t Prev(int32_t i) const { return m_Scratch->previous[size_t(i)]; }
    int32_t Next(int32_t i) const { return m_Scratch->next[size_t(i)]; }
    const Point& Position(int32_t i) const { return m_Points[size_t(i)].position; }

    void UpdateCandidate(int32_t i)
    {
        const OutlinePoint& point = m_Points[size_t(i)];
        m_Scratch->tree.Set(size_t(i), m_Scratch->alive[size_t(i)] != 0 && !(point.cost < 0.0f),
                            point.cost + point.accumulatedCost);
    }

    // The edge from slot i to its next, in the grid with the positions it has now.
    void InsertEdge(int32_t i)
    {
        const Point& a = Position(i);
        const Point& b = Position(Next(i));
        m_Scratch->grid.Insert(i, a.x, a.y, b.x, b.y);
    }
    void RemoveEdge(int32_t i)
    {
        const Point& a = Position(i);
        const Point& b = Position(Next(i));
        m_Scratch->grid.Remove(i, a.x, a.y, b.x, b.y);
    }

    bool SegmentCrossesContour(const Point& a, const Point& b)
    {
        const auto crosses = [&](int32_t edge) {
            return SegmentCrossesEdge(a, b, Position(edge), Position(Next(edge)));
        };
        if (m_UseGrid && IsFinitePoint(a) && IsFinitePoint(b))
            return m_Scratch->grid.AnyNear(a.x, a.y, b.x, b.y, crosses);
        for (size_t k = 0; k < m_Points.size(); ++k)
            if (m_Scratch->alive[k] != 0 && crosses(int32_t(k)))
                return true;
        return false;
    }

    void Reduce(float push)
    {
        const size_t n = m_Points.size();
        if (n < 3)
            return;
        std::vector<size_t>& breaks = m_Scratch->breaks;
        breaks.assign(1, 0);
        int32_t run = -1;
        bool seen[8] = {};
        int32_t seenCount = 0;
        for (size_t i = 0; i < n; ++i) {
            const Point d = m_Points[i].position - m_Points[(i + 1) % n].position;
            if (d.x == 0.0f && d.y == 0.0f)
                continue;
            const int32_t k = kStartAfter[DirectionCode(d.x, d.y)];
            if (!seen[k]) {
                seen[k] = true;
                ++seenCount;
            }
            if (run < 0) {
                run = k;
            } else if ((k != (run + 7) % 8 && k != run && k != (run + 1) % 8) || seenCount >= 3) {
                std::fill(std::begin(seen), std::end(seen), false);
                seenCount = 0;
                breaks.push_back(i);
                run = -1;
            }
        }
        std::vector<size_t>& keep = m_Scratch->keep;
        keep.clear();
        for (size_t b = 0; b < breaks.size(); ++b)
            SplitSegment(breaks[b], breaks[(b + 1) % breaks.size()], keep);
        std::vector<OutlinePoint>& kept = m_Scratch->points;
        kept.clear();
        for (size_t index : keep)
            kept.push_back(m_Points[index]);
        m_Points.assign(kept.begin(), kept.end());
        const size_t count = m_Points.size();
        for (size_t i = 0; i < count; ++i)
            m_Points[i].normal = BisectorNormal(m_Points[(i + count - 1) % count].position, m_Points[i].position,
                                                m_Points[(i + 1) % count].position);
        for (OutlinePoint& point : m_Points)
            point.position = point.position + point.normal * push;
    }

    // Keeps the points that stray from the chord from..to by more than half a pixel per axis, recursively.
    void SplitSegment(size_t from, size_t to, std::vector<size_t>& keep) const
    {
        const size_t n = m_Points.size();
        if (to == (from + 1) % n || to == from) {
            keep.push_back(to);
            return;
        }
        const Point a = m_Points[from].position, b = m_Points[to].position;
        float largest = -1.0f;
        size_t farthest = from;
        for (size_t i = from;; i = (i + 1) % n) {
            const Point p = m_Points[i].position;
            const float value =
                std::fabs((a.y - b.y) * p.x + (b.x - a.x) * p.y - a.x * (a.y - b.y) - a.y * (b.x - a.x));
            if (value > largest) {
                largest = value;
                farthest = i;
            }
            if (i == to)
                break;
        }
        const float threshold =
            float(std::max(std::fabs(double(a.y) - double(b.y)) * 0.5, std::fabs(double(b.x) - double(a.x)) * 0.5));
        if (largest > threshold) {
            SplitSegment(from, farthest, keep);
            SplitSegment(farthest, to, keep);
        } else {
            keep.push_back(to);
        }
    }

    void ComputeBounds()
    {
        float minX = FLT_MAX, minY = FLT_MAX, maxX = FLT_MIN, maxY = FLT_MIN;
        for (const OutlinePoint& point : m_Points) {
            minX = std::min(minX, point.position.x);
            minY = std::min(minY, point.position.y);
            maxX = std::max(maxX, point.position.x);
            maxY = std::max(maxY, point.position.y);
        }
        const float w = float(m_ImageWidth), h = float(m_ImageHeight);
        m_Bounds[0] = std::clamp(minX, 0.0f, w);
        m_Bounds[1] = std::clamp(minY, 0.0f, h);
        m_Bounds[2] = std::clamp(maxX, 0.0f, w);
        m_Bounds[3] = std::clamp(maxY, 0.0f, h);
    }

    void ComputeNormal(int32_t i)
    {
        m_Points[size_t(i)].normal = BisectorNormal(Position(Prev(i)), Position(i), Position(Next(i)));
    }

    void ComputeConvexity(int32_t i)
    {
        const Point p = Position(Prev(i)), k = Position(i), n = Position(Next(i));
        const float h = Cross(n - p, k - p);
        OutlinePoint& point = m_Points[size_t(i)];
        if (h > 0.0f)
            point.convexity = 1;
        else if (h < 0.0f)
            point.convexity = -1;
        else
            point.convexity = (p.y - n.y == 0.0f ? n.x - p.x < 0.0f : p.y - n.y < 0.0f) ? 1 : -1;
    }

    // Removing a point whose chord passes over transparent space: the cost is the area it adds.
    void CutCost(int32_t i)
    {
        const Point p = Position(Prev(i)), k = Position(i), n = Position(Next(i));
        const float h = Cross(n - p, k - p);
        OutlinePoint& point = m_Points[size_t(i)];
        point.cost = (h > 0.0f || AlmostZero(h)) ? h : -1.0f;
        point.moveDistance = 0.0f;
    }

    // Removing a point whose chord would cut into the opaque side: its neighbours move out along their normals
    // until the line through them passes through it; the cost is twice the area swept.
    void ExtendCost(int32_t i)
    {
        if (m_Count <= 4)
            return;
        const Point pp = Position(Prev(Prev(i))), p = Position(Prev(i)), k = Position(i), n = Position(Next(i)),
                    nn = Position(Next(Next(i)));
        const Point a = m_Points[size_t(Prev(i))].normal, b = m_Points[size_t(Next(i))].normal;
        OutlinePoint& point = m_Points[size_t(i)];
        const float dot = Dot(a, b);
        if (dot < 0.0f || AlmostZero(dot) || AlmostOne(dot)) {
            point.cost = -1.0f;
            return;
        }
        const float f = b.x * a.y - b.y * a.x;
        const float g = (b.x - a.x) * (k.y - p.y) - (b.y - a.y) * (k.x - p.x) + a.y * (p.x - n.x) - (p.y - n.y) * a.x;
        const float hc = (p.x - n.x) * (k.y - p.y) - (p.y - n.y) * (k.x - p.x);
        float j1, j2;
        if (std::fabs(f) < 1e-5f) {
            if (std::fabs(g) <= 1e-5f) {
                point.cost = -1.0f;
                return;
            }
            j1 = hc / g;
            j2 = -1.0f;
        } else {
            const float d = g * g - 4.0f * f * hc;
            if (d < 0.0f) {
                point.cost = -1.0f;
                return;
            }
            j1 = (0.5f / f) * (g + std::sqrt(d));
            j2 = (0.5f / f) * (g - std::sqrt(d));
        }
        const float j = (j1 > 0.0f && j2 > 0.0f) ? std::min(j1, j2) : std::max(j1, j2);
        if (!(j > 0.0f) && !AlmostZero(j)) {
            point.cost = -1.0f;
            return;
        }
        const Point p2 = p + a * j, n2 = n + b * j;
        point.cost = Cross(n2 - k, n - k) + Cross(k - p2, p - p2) + Cross(p2 - pp, p - pp) + Cross(nn - n2, n - n2);
        point.moveDistance = j;
    }

    bool CollapseCheapest()
    {
        const size_t n = m_Count;
        if (n < 5)
            return false;
        for (size_t attempt = 0; attempt <= n; ++attempt) {
            const int32_t i = m_Scratch->tree.Cheapest();
            if (i < 0)
                return false;
            OutlinePoint& point = m_Points[size_t(i)];
            const int32_t previousSlot = Prev(i), nextSlot = Next(i);
            OutlinePoint& previous = m_Points[size_t(previousSlot)];
            OutlinePoint& next = m_Points[size_t(nextSlot)];
            const bool extend = point.convexity <= 0;
            Point p2 = previous.position, n2 = next.position;
            if (extend) {
                const float j = point.moveDistance;
                p2 = previous.position + previous.normal * j;
                n2 = next.position + next.normal * j;
                if (SegmentCrossesContour(Position(Prev(previousSlot)), p2) || SegmentCrossesContour(p2, n2) ||
                    SegmentCrossesContour(n2, Position(Next(nextSlot)))) {
                    point.cost = -1.0f;
                    UpdateCandidate(i);
                    continue;
                }
            } else if (SegmentCrossesContour(previous.position, next.position)) {
                point.cost = -1.0f;
                UpdateCandidate(i);
                continue;
            }
            // The edges that change leave the grid with their old ends and come back with their new ones.
            const int32_t firstEdge = extend ? Prev(previousSlot) : previousSlot;
            const int32_t lastEdge = extend ? nextSlot : i;
            if (m_UseGrid)
                for (int32_t edge = firstEdge;; edge = Next(edge)) {
                    RemoveEdge(edge);
                    if (edge == lastEdge)
                        break;
                }
            previous.position = p2;
            next.position = n2;
            previous.accumulatedCost += point.cost;
            next.accumulatedCost += point.cost;
            if (extend)
                m_Scratch->dirty.insert(m_Scratch->dirty.end(),
                                        {Prev(previousSlot), previousSlot, nextSlot, Next(nextSlot)});
            else
                m_Scratch->dirty.insert(m_Scratch->dirty.end(), {previousSlot, nextSlot});
            m_Scratch->next[size_t(previousSlot)] = nextSlot;
            m_Scratch->previous[size_t(nextSlot)] = previousSlot;
            m_Scratch->alive[size_t(i)] = 0;
            --m_Count;
            if (m_UseGrid)
                for (int32_t edge = firstEdge;; edge = Next(edge)) {
                    InsertEdge(edge);
                    if (edge == (extend ? nextSlot : previousSlot))
                        break;
                }
            UpdateCandidate(i);
            UpdateCandidate(previousSlot);
            UpdateCandidate(nextSlot);
            return true;
        }
        return false;
    }

    // Sutherland-Hodgman against the contour's own bounds, one side at a time.
    void ClipToBounds()
    {
        for (int32_t side = 0; side < 4; ++side) {
            const float bound = side == 0   ? m_Bounds[0]
                                : side == 1 ? m_Bounds[2]
                                : side == 2 ? m_Bounds[1]
                                            : m_Bounds[3];
            const bool vertical = side < 2;
            const auto inside = [&](const Point& p) {
                switch (side) {
                case 0:
                    return p.x >= bound;
                case 1:
                    return p.x <= bound;
                case 2:
                    return p.y >= bound;
                default:
                    return p.y <= bound;
                }
            };
            const auto intersect = [&](const Point& p0, const Point& p1) {
                const float m = (p1.y - p0.y) / (p1.x - p0.x);
                const double c = double(p0.y) - double(p0.x) * double(m);
                OutlinePoint point;
                if (vertical)
                    point.position = {bound, float(c + double(m) * double(bound))};
                else if (std::isinf(m) || std::isnan(m))
                    point.position = {p0.x, bound};
                else
                    point.position = {float((double(bound) - c) / double(m)), bound};
                return point;
            };
            std::vector<OutlinePoint>& clipped = m_Scratch->points;
            clipped.clear();
            const size_t n = m_Points.size();
            for (size_t i = 0; i < n; ++i) {
                const OutlinePoint& cur = m_Points[i];
                const OutlinePoint& next = m_Points[(i + 1) % n];
                if (inside(next.position)) {
                    if (!inside(cur.position))
                        clipped.push_back(intersect(next.position, cur.position));
                    OutlinePoint kept;
                    kept.position = next.position;
                    clipped.push_back(kept);
                } else if (inside(cur.position)) {
                    clipped.push_back(intersect(cur.position, next.position));
                }
            }
            m_Points.assign(clipped.begin(), clipped.end());
        }
    }

    std::vector<OutlinePoint> m_Points;
    int32_t m_ImageWidth, m_ImageHeight;
    int32_t m_Sign;
    float m_Bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<OutlinePoint> m_Reference;
    // While simplifying: the builder's work buffers, the count of linked points and whether the grid is used.
    OutlineScratch* m_Scratch = nullptr;
    size_t m_Count = 0;
    bool m_UseGrid = false;
};

class SpriteOutlineBuilder {
public:
    // pixels: the w x h cells whose alpha exceeds the tolerance (used up: it is grown in place).
    void Build(OutlineBitGrid& pixels, bool holeDetection, int32_t e, float r, float push)
    {
        const int32_t w = pixels.width, h = pixels.height;
        m_Width = w;
        m_Height = h;
        m_Source.BuildCorners(pixels, e);
        m_Working = m_Source;
        float total = 0.0f;
        std::vector<Point> points;
        int32_t sign = 0;
        float area = 0.0f;
        while (TraceNextContour(points, sign, area)) {
            if (sign == kHoleSign && !holeDetection)
                continue;
            if (sign == kHoleSign && r < 0.0f && area < float(w) * float(h) * 0.25f)
                continue;
            m_Contours.emplace_back(points, w, h, sign, push, m_Scratch);
            total += sign == kOuterSign ? area : -area;
        }
        if (r < 0.0f)
            r = AutomaticDetail(total);
        for (OutlineContour& contour : m_Contours)
            contour.Simplify(r, m_Scratch);
        for (OutlineContour& contour : m_Contours)
            contour.Snap();
    }

    size_t ContourCount() const { return m_Contours.size(); }

    std::vector<Point> GetContour(size_t i) const
    {
        std::vector<Point> points = m_Contours[i].Positions();
        RemoveCollinearPoints(points);
        return points;
    }

    bool GetBounds(float (&bounds)[4]) const
    {
        if (m_Contours.empty())
            return false;
        bounds[0] = bounds[1] = FLT_MAX;
        bounds[2] = bounds[3] = -FLT_MAX;
        for (const OutlineContour& contour : m_Contours) {
            bounds[0] = std::min(bounds[0], contour.Bounds()[0]);
            bounds[1] = std::min(bounds[1], contour.Bounds()[1]);
            bounds[2] = std::max(bounds[2], contour.Bounds()[2]);
            bounds[3] = std::max(bounds[3], contour.Bounds()[3]);
        }
        return true;
    }

    // The contours in groups whose boxes do not overlap, each group in the order of its first contour and its
    // contours in theirs. Groups share no area, so tessellating them apart gives the same triangles as one
    // tessellation of all; the tessellator's sweep costs about the square of the contours it holds side by side
    // (thousands of specks of a noisy sprite), which groups of a few keep small. A single group (a shape and
    // what lies inside it) is one tessellation as before. Boxes meet by a sweep over their left sides.
    static std::vector<std::vector<size_t>> GroupContours(const std::vector<std::vector<Point>>& contours)
    {
        struct Box {
            float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
        };
        std::vector<Box> boxes(contours.size());
        std::vector<size_t> order;
        std::vector<int32_t> parent(contours.size());
        for (size_t i = 0; i < contours.size(); ++i) {
            parent[i] = int32_t(i);
            Box& box = boxes[i];
            for (const Point& p : contours[i]) {
                box.minX = std::min(box.minX, p.x);
                box.minY = std::min(box.minY, p.y);
                box.maxX = std::max(box.maxX, p.x);
                box.maxY = std::max(box.maxY, p.y);
            }
            // A box that is not finite (not reached from pixel contours) meets every other.
            if (!(std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
                  std::isfinite(box.maxY)))
                box = {-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX};
            if (!contours[i].empty())
                order.push_back(i);
        }
        const auto root = [&](int32_t i) {
            while (parent[size_t(i)] != i)
                i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            return i;
        };
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return boxes[a].minX < boxes[b].minX || (boxes[a].minX == boxes[b].minX && a < b);
        });
        std::vector<size_t> active;  // boxes whose right side the sweep has not passed
        for (size_t i : order) {
            const Box& box = boxes[i];
            size_t kept = 0;
            for (size_t a : active) {
                if (boxes[a].maxX < box.minX)
                    continue;
                active[kept++] = a;
                if (boxes[a].minY <= box.maxY && box.minY <= boxes[a].maxY) {
                    const int32_t x = root(int32_t(a)), y = root(int32_t(i));
                    parent[size_t(std::max(x, y))] = std::min(x, y);
                }
            }
            active.resize(kept);
            active.push_back(i);
        }
        std::vector<std::vector<size_t>> groups;
        std::vector<int32_t> groupOf(contours.size(), -1);
        for (size_t i = 0; i < contours.size(); ++i) {
            if (contours[i].empty())
                continue;
            const int32_t r = root(int32_t(i));
            if (groupOf[size_t(r)] < 0) {
                groupOf[size_t(r)] = int32_t(groups.size());
                groups.emplace_back();
            }
            groups[size_t(groupOf[size_t(r)])].push_back(i);
        }
        return groups;
    }

    void Triangulate(std::vector<Point>& positions, std::vector<int32_t>& indices) const
    {
        if (m_Contours.empty())
            return;
        positions.clear();
        indices.clear();
        std::vector<std::vector<Point>> contours(m_Contours.size());
        for (size_t i = 0; i < m_Contours.size(); ++i)
            contours[i] = GetContour(i);
        // Welds corners that the tessellator produced twice: a corner takes the first position within 1e-5 on both
        // axes. The positions are filed by cells much larger than that, so the match is among the positions of
        // the corner's cell and its neighbours, the lowest index of them, as a search from the first would find.
        std::unordered_map<uint64_t, int32_t> cellFirst;  // the last position filed in a cell
        std::vector<int32_t> cellChain;                   // per position: the one filed before it in its cell
        const auto key = [](int64_t cx, int64_t cy) {
            // Mixed, so that neighbouring cells spread over the buckets.
            uint64_t k = (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy));
            k ^= k >> 33;
            k *= 0xFF51AFD7ED558CCDull;
            return k ^ (k >> 33);
        };
        for (const std::vector<size_t>& group : GroupContours(contours)) {
            TESStesselator* tess = tessNewTess(nullptr);
            for (size_t i : group)
                tessAddContour(tess, 2, contours[i].data(), int(sizeof(Point)), int(contours[i].size()));
            tessTesselate(tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, nullptr);
            const float* vertices = tessGetVertices(tess);
            const int* elements = tessGetElements(tess);
            for (int t = 0; t < tessGetElementCount(tess); ++t)
                for (int corner = 0; corner < 3; ++corner) {
                    const int v = elements[t * 3 + corner];
                    const Point p = {vertices[v * 2], vertices[v * 2 + 1]};
                    int32_t index = -1;
                    // Corners far out (not reached from pixel contours) are matched by the scan over every position.
                    const bool finite = IsFinitePoint(p) && std::fabs(p.x) < 1e12f && std::fabs(p.y) < 1e12f;
                    const double fx = finite ? double(p.x) * kWeldCellsPerPixel : 0.0;
                    const double fy = finite ? double(p.y) * kWeldCellsPerPixel : 0.0;
                    for (size_t at = 0; !finite && at < positions.size() && index < 0; ++at)
                        if (std::fabs(positions[at].x - p.x) <= 1e-5f && std::fabs(positions[at].y - p.y) <= 1e-5f)
                            index = int32_t(at);
                    const int64_t cx = int64_t(std::floor(fx)), cy = int64_t(std::floor(fy));
                    // A match lies in a neighbouring cell only when the corner is within the welding distance (a
                    // hundredth of a cell; a twentieth with margin) of the side they share.
                    const double rx = fx - double(cx), ry = fy - double(cy);
                    const int64_t x0 = rx < 0.05 ? cx - 1 : cx, x1 = rx > 0.95 ? cx + 1 : cx;
                    const int64_t y0 = ry < 0.05 ? cy - 1 : cy, y1 = ry > 0.95 ? cy + 1 : cy;
                    for (int64_t y = y0; finite && y <= y1; ++y)
                        for (int64_t x = x0; x <= x1; ++x) {
                            const auto found = cellFirst.find(key(x, y));
                            for (int32_t c = found == cellFirst.end() ? -1 : found->second; c >= 0;
                                 c = cellChain[size_t(c)]) {
                                const Point& q = positions[size_t(c)];
                                if ((index < 0 || c < index) && std::fabs(q.x - p.x) <= 1e-5f &&
                                    std::fabs(q.y - p.y) <= 1e-5f)
                                    index = c;
                            }
                        }
                    if (index < 0) {
                        index = int32_t(positions.size());
                        positions.push_back(p);
                        cellChain.push_back(-1);
                        if (finite) {
                            const auto [at, added] = cellFirst.emplace(key(cx, cy), index);
                            if (!added) {
                                cellChain.back() = at->second;
                                at->second = index;
                            }
                        }
                    }
                    indices.push_back(index);
                }
            tessDeleteTess(tess);
        }
        for (Point& p : positions)
            p = {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
    }

private:
    bool NextBoundaryPoint(const Point& prev, const Point& cur, Point& next) const
    {
        const int32_t code = DirectionCode(prev.x - cur.x, prev.y - cur.y);
        if (code == 4)
            return false;
        const int32_t start = kStartAfter[code];
        for (int32_t step = 0; step < 8; ++step) {
            const int32_t* offset = kRing[(start + step) % 8];
            const int32_t x = int32_t(cur.x) + offset[0], y = int32_t(cur.y) + offset[1];
            if (m_Working.Get(x, y)) {
                next = {float(x), float(y)};
                return true;
            }
        }
        return false;
    }

    // Flips the working grid's cells inside the contour by parity along each row, from a fixed column.
    void ToggleTracedRegion(const std::vector<Point>& points)
    {
        const size_t count = points.size();
        const int32_t x0 = int32_t(points[0].x);
        float c = points.back().y;
        size_t j = 0;
        while (j < count) {
            const float y = points[j].y;
            float a = points[j].x;
            size_t end = j + 1;
            for (; end < count && points[end].y == y; ++end) {
                const float x = points[end].x;
                if ((x > a && c < y) || (x < a && c > y))
                    a = x;
            }
            const int32_t from = std::min(x0, int32_t(a)), to = std::max(x0, int32_t(a));
            // The boundary only touched this row and turned back: the row's parity is unchanged (toggled twice).
            if (!(end < count && c != y && points[end].y == c && from < to))
                m_Working.ToggleRow(from, to, int32_t(y));
            c = y;
            j = end;
        }
        for (const Point& p : points)
            m_Working.Clear(int32_t(p.x), int32_t(p.y));
    }

    // The search for the next contour goes on from where the last one started: every bit before it is clear, and
    // stays so, since a contour's points and the cells it encloses lie in its start row or above, never left of
    // its start in that row (the start is the first set bit in index order, and the toggles of its region run
    // from the start's column). Starting each search from the first bit would cost the grid once per contour.
    bool TraceNextContour(std::vector<Point>& points, int32_t& sign, float& area)
    {
        const size_t gridWidth = size_t(m_Working.width);
        // A walk never visits more corners than the grid has, twice: a bound against a malformed trace.
        const size_t maximumSteps = m_Working.CellCount() * 2 + 8;
        for (;;) {
            points.clear();
            size_t index = 0;
            if (!m_Working.FindFirst(m_SearchFrom, index))
                return false;
            m_SearchFrom = index;
            const Point start = {float(index % gridWidth), float(index / gridWidth)};
            sign = m_Source.Get(int32_t(start.x), int32_t(start.y)) ? kOuterSign : kHoleSign;
            area = 0.0f;
            Point prev = {start.x - 1.0f, start.y}, cur = start, next;
            for (size_t step = 0; step < maximumSteps; ++step) {
                points.push_back(cur);
                if (!NextBoundaryPoint(prev, cur, next))
                    break;
                area += (cur.x * next.y - cur.y * next.x) * 0.5f;
                if (next == start)
                    break;
                prev = cur;
                cur = next;
            }
            ToggleTracedRegion(points);
            m_Working.Clear(int32_t(start.x), int32_t(start.y));
            if (std::fabs(area) < 4.0f)
                continue;
            if ((sign == kOuterSign && area < 0.0f) || (sign == kHoleSign && area > 0.0f))
                std::reverse(points.begin(), points.end());
            area = std::fabs(area);
            return true;
        }
    }

    float AutomaticDetail(float total) const
    {
        float s = 0.0f;
        for (const OutlineContour& contour : m_Contours)
            s += contour.Sign() == kHoleSign ? 2.0f : float(contour.Count()) - 2.0f;
        uint32_t bits = 0x39D55555u;
        float k;
        std::memcpy(&k, &bits, 4);
        return std::clamp(1.0f - k * total / s, 0.0f, 1.0f);
    }

    int32_t m_Width = 0, m_Height = 0;
    size_t m_SearchFrom = 0;  // no set bit of the working grid lies before it
    OutlineScratch m_Scratch;
    std::vector<OutlineContour> m_Contours;
    OutlineBitGrid m_Source, m_Working;
};

// Sets the cells of `pixels` (the crop of its size at xmin, ymin on level 0) whose alpha, as GetPixels32 reads
// it, exceeds the tolerance. Uncompressed pixels are converted a row of the crop at a time, as GetPixels32
// converts them; compressed ones are decoded whole by it. False when the texture has no pixels to read.
bool ReadOpaquePixels(Texture2D& texture, int32_t xmin, int32_t ymin, int32_t alphaTolerance, OutlineBitGrid& pixels)
{
    SharedTextureData* store = texture.GetTexData();
    const int32_t w = texture.GetDataWidth(), h = texture.GetDataHeight();
    if (store == nullptr || w <= 0 || h <= 0)
        return false;
    const int32_t cw = pixels.width, ch = pixels.height;
    const auto markRow = [&](const ColorRGBA32* row, int32_t y) {
        for (int32_t x = 0; x < cw; ++x)
            if (int32_t(row[x].a) > alphaTolerance)
                pixels.Set(x, y);
    };
    PixelImageView level;
    if (!IsCompressedTextureFormat(store->GetFormat()) && store->GetWidth() == w && store->GetHeight() == h &&
        store->GetImageReference(level, 0, 0)) {
        std::vector<ColorRGBA32> row(size_t(std::max(cw, 1)));
        const PixelImageView rowView(cw, 1, cw * 4, kTexFormatRGBA32, reinterpret_cast<uint8_t*>(row.data()));
        for (int32_t y = 0; y < ch && cw > 0; ++y) {
            rowView.BlitImage(level.ClipRect(xmin, ymin + y, cw, 1), kBlitNoScale);
            markRow(row.data(), y);
        }
        return true;
    }
    std::vector<ColorRGBA32> full(size_t(w) * size_t(h));
    if (!texture.GetPixels32(0, full.data(), int32_t(full.size())))
        return false;
    for (int32_t y = 0; y < ch; ++y)
        markRow(&full[size_t(ymin + y) * size_t(w) + size_t(xmin)], y);
    return true;
}

}  // namespace

SpriteOutlineResult GenerateSpriteOutline(PPtr<Texture2D> textureReference, const Rectf& rect,
                                          const Vector2f& pivotOffset, int32_t alphaTolerance, bool holeDetection,
                                          uint32_t extrude, Polygon2DPaths* paths, float pixelsToUnits, float detail,
                                          std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices,
                                          Rectf* textureRect, Vector4f* uvTransform)
{
    Texture2D* texture = textureReference;
    if (texture == nullptr)
        return SpriteOutlineResult::kRefused;
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height) && std::isfinite(pivotOffset.x) && std::isfinite(pivotOffset.y);
    VEXIL_FAIL_IF_OBJECT_V(!finite, texture->GetInstanceID(), SpriteOutlineResult::kRefused,
                           "Sprite outline generation failed - the rectangle and pivot must be finite numbers");
    VEXIL_FAIL_IF_OBJECT_V(!(std::isfinite(pixelsToUnits) && pixelsToUnits > 0.0f), texture->GetInstanceID(),
                           SpriteOutlineResult::kRefused,
                           "Sprite outline generation failed - pixels per unit must be a positive number");
    const int32_t w = texture->GetDataWidth(), h = texture->GetDataHeight();
    // The pixel rectangle, held in double until it is known to lie on the texture: only then do its sides become
    // integers (a huge or infinite side would not convert).
    const double left = std::floor(double(rect.x)), bottom = std::floor(double(rect.y));
    const double right = std::ceil(double(rect.x + rect.width)), top = std::ceil(double(rect.y + rect.height));
    // One pixel of slack beyond the texture is tolerated.
    if (left < 0.0 || bottom < 0.0 || right > double(w) + 1.0 || top > double(h) + 1.0)
        return SpriteOutlineResult::kRefused;
    const int32_t xmin = int32_t(left), ymin = int32_t(bottom);
    // A negative width or height gives an empty crop.
    const int32_t xmax = std::min(int32_t(std::max(right, left)), w),
                  ymax = std::min(int32_t(std::max(top, bottom)), h);
    const int32_t cw = std::max(xmax - xmin, 0), ch = std::max(ymax - ymin, 0);

    OutlineBitGrid pixels;
    pixels.Resize(cw, ch);
    VEXIL_FAIL_IF_OBJECT_V(!ReadOpaquePixels(*texture, xmin, ymin, alphaTolerance, pixels), texture->GetInstanceID(),
                           SpriteOutlineResult::kRefused,
                           "Sprite outline generation failed - could not read texture pixel data. Did you forget to "
                           "make the texture readable?");

    const float r = detail >= 0.0f ? 1.0f - std::clamp(detail, 0.0f, 1.0f) : detail;
    const int32_t e = extrude == 0 ? 1 : (extrude > 32 ? 32 : int32_t(extrude));
    SpriteOutlineBuilder builder;
    builder.Build(pixels, holeDetection, e, r, 1.0f);

    const float px = float(cw) * 0.5f + pivotOffset.x - (rect.x - float(xmin));
    const float py = float(ch) * 0.5f + pivotOffset.y - (rect.y - float(ymin));
    if (uvTransform != nullptr)
        *uvTransform = Vector4f(pixelsToUnits, px + rect.x, pixelsToUnits, py + rect.y);
    if (paths != nullptr) {
        paths->resize(builder.ContourCount());
        for (size_t i = 0; i < builder.ContourCount(); ++i) {
            const std::vector<Point> points = builder.GetContour(i);
            dynamic_array<Vector2f>& path = (*paths)[i];
            path.resize_uninitialized(points.size());
            for (size_t p = 0; p < points.size(); ++p)
                path[p] = Vector2f((points[p].x - px) / pixelsToUnits, (points[p].y - py) / pixelsToUnits);
        }
    }
    SpriteOutlineResult result = SpriteOutlineResult::kDone;
    if (vertices != nullptr) {
        std::vector<Point> positions;
        std::vector<int32_t> triangles;
        builder.Triangulate(positions, triangles);
        // Indices are 16 bits wide: a larger mesh would have them wrap onto the wrong vertices.
        if (positions.size() > kMaxSpriteMeshVertices) {
            result = SpriteOutlineResult::kMeshTooLarge;
        } else if (!triangles.empty()) {
            vertices->clear();
            if (indices != nullptr) {
                indices->clear();
                // Reversed whole: every triangle's winding flips (and their order).
                for (auto it = triangles.rbegin(); it != triangles.rend(); ++it)
                    indices->push_back(uint16_t(*it));
            }
            for (const Point& p : positions) {
                SpriteVertex vertex;
                vertex.pos = Vector3f((p.x - px) / pixelsToUnits, (p.y - py) / pixelsToUnits, 0.0f);
                vertices->push_back(vertex);
            }
        }
    }
    if (textureRect != nullptr) {
        float bounds[4];
        if (builder.GetBounds(bounds))
            *textureRect = Rectf(bounds[0], bounds[1], bounds[2] - bounds[0], bounds[3] - bounds[1]);
        else
            *textureRect = Rectf(0.0f, 0.0f, float(cw), float(ch));
    }
    return result;
}
