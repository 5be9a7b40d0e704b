#include "Runtime/TextureObjects/SpriteOutline.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/TextureObjects/Internal/OutlineSegmentGrid.h"
#include "Runtime/TextureObjects/Internal/Tessellator.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/Texture2D.h"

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
// The cells the welding of tessellated corners files positions by: a cell (1/1024 pixel) is far wider than the
// welding distance (1e-5), so matches lie in a corner's cell or a neighbour.
constexpr double kWeldCellsPerPixel = 1024.0;
constexpr int32_t kHoleSign = '-';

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

// A bit grid; reads outside give 0, writes outside are ignored.
struct OutlineGrid {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bits;

    void Resize(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        bits.assign(size_t(w) * size_t(h), 0);
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Get(int32_t x, int32_t y) const { return Inside(x, y) && bits[size_t(x) + size_t(y) * size_t(width)] != 0; }
    void Set(int32_t x, int32_t y)
    {
        if (Inside(x, y))
            bits[size_t(x) + size_t(y) * size_t(width)] = 1;
    }
    void Clear(int32_t x, int32_t y)
    {
        if (Inside(x, y))
            bits[size_t(x) + size_t(y) * size_t(width)] = 0;
    }
    // Flips the cells from, ..., to - 1 of row y (those inside the grid).
    void ToggleRow(int32_t from, int32_t to, int32_t y)
    {
        if (y < 0 || y >= height)
            return;
        from = std::max(from, 0);
        to = std::min(to, width);
        uint8_t* row = bits.data() + size_t(y) * size_t(width);
        for (int32_t x = from; x < to; ++x)
            row[x] ^= 1;
    }

    // The corner grid of the pixels whose alpha exceeds the tolerance, grown by e pixels of city-block distance.
    void Build(const uint8_t* rgba, int32_t w, int32_t h, int32_t alphaTolerance, int32_t e)
    {
        std::vector<int32_t> distance(size_t(w) * size_t(h));
        for (size_t i = 0; i < distance.size(); ++i)
            distance[i] = int32_t(rgba[i * 4 + 3]) > alphaTolerance ? 0 : w + h;
        const auto at = [&](int32_t x, int32_t y) -> int32_t& { return distance[size_t(x) + size_t(y) * size_t(w)]; };
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                if (y > 0)
                    at(x, y) = std::min(at(x, y), at(x, y - 1) + 1);
                if (x > 0)
                    at(x, y) = std::min(at(x, y), at(x - 1, y) + 1);
            }
        for (int32_t y = h - 1; y >= 0; --y)
            for (int32_t x = w - 1; x >= 0; --x) {
                if (y < h - 1)
                    at(x, y) = std::min(at(x, y), at(x, y + 1) + 1);
                if (x < w - 1)
                    at(x, y) = std::min(at(x, y), at(x + 1, y) + 1);
            }
        Resize(w + 1, h + 1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (at(x, y) <= e) {
                    Set(x, y);
                    Set(x + 1, y);
                    Set(x, y + 1);
                    Set(x + 1, y + 1);
                }
    }
};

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

// The cheapest removable point of a contour: a tree over the points' slots holding, per subtree, the lowest
// candidate (cost not negative) and the candidate of the smallest cost plus accumulated cost, the lower slot
// on ties. A scan in slot order that keeps the first candidate and takes a later one only when strictly cheaper
// picks the same point, also when the first candidate's total is not a number (nothing is cheaper than it) or a
// later one's is (it is never cheaper).
class CheapestPointTree {
public:
    void Reset(size_t count)
    {
        m_Leaves = 1;
        while (m_Leaves < count)
            m_Leaves *= 2;
        m_Nodes.assign(m_Leaves * 2, Node{});
    }
    // The slot's total, or that it is no candidate.
    void Set(size_t slot, bool candidate, float total)
    {
        size_t node = m_Leaves + slot;
        Node& leaf = m_Nodes[node];
        leaf.first = candidate ? int32_t(slot) : -1;
        leaf.best = candidate && !std::isnan(total) ? int32_t(slot) : -1;
        leaf.total = total;
        for (node /= 2; node >= 1; node /= 2) {
            const Node& left = m_Nodes[node * 2];
            const Node& right = m_Nodes[node * 2 + 1];
            Node& parent = m_Nodes[node];
            parent.first = left.first >= 0 ? left.first : right.first;
            const bool takeRight = left.best < 0 || (right.best >= 0 && right.total < left.total);
            parent.best = takeRight ? right.best : left.best;
            parent.total = takeRight ? right.total : left.total;
        }
    }
    // -1 when there is no candidate.
    int32_t Cheapest() const
    {
        const Node& root = m_Nodes[1];
        if (root.first < 0)
            return -1;
        if (std::isnan(m_Nodes[m_Leaves + size_t(root.first)].total))
            return root.first;
        return root.best;
    }

private:
    struct Node {
        int32_t first = -1;  // the lowest candidate slot
        int32_t best = -1;   // the cheapest candidate whose total is a number
        float total = 0.0f;  // best's total
    };
    size_t m_Leaves = 1;
    std::vector<Node> m_Nodes;
};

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

class OutlineContour {
public:
    // The traced area has done its work (the cuts of the trace and of the builder) by the time a contour is made.
    OutlineContour(const std::vector<Point>& traced, int32_t w, int32_t h, int32_t sign, float push)
        : m_ImageWidth(w), m_ImageHeight(h), m_Sign(sign)
    {
        m_Points.resize(traced.size());
        for (size_t i = 0; i < traced.size(); ++i)
            m_Points[i].position = traced[i];
        Reduce(push);
        ComputeBounds();
        m_Reference = m_Points;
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
    void Simplify(float r)
    {
        m_Points = m_Reference;
        const size_t n = m_Points.size();
        if (n >= 5) {
            const size_t target = std::max<size_t>(5, size_t(int32_t(float(n) * (1.0f - std::clamp(r, 0.0f, 1.0f)))));
            StartRing();
            m_Dirty.clear();
            for (size_t i = 0; i < n; ++i)
                m_Dirty.push_back(int32_t(i));
            for (;;) {
                const size_t before = m_Count;
                for (int32_t i : m_Dirty) {
                    ComputeNormal(i);
                    ComputeConvexity(i);
                }
                for (int32_t i : m_Dirty) {
                    if (m_Points[size_t(i)].convexity < 1)
                        ExtendCost(i);
                    else
                        CutCost(i);
                    UpdateCandidate(i);
                }
                m_Dirty.clear();
                if (!CollapseCheapest() || before <= target)
                    break;
            }
            EndRing();
        }
        if (m_Sign == kOuterSign)
            ClipToBounds();
    }

private:
    // The ring: every slot linked to its neighbours in slot order.
    void StartRing()
    {
        const size_t n = m_Points.size();
        m_Previous.resize(n);
        m_Next.resize(n);
        m_Alive.assign(n, 1);
        for (size_t i = 0; i < n; ++i) {
            m_Previous[i] = int32_t((i + n - 1) % n);
            m_Next[i] = int32_t((i + 1) % n);
        }
        m_Count = n;
        m_Tree.Reset(n);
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
            m_Grid.Reset(minX, minY, maxX, maxY, n, n);
            for (size_t i = 0; i < n; ++i)
                InsertEdge(int32_t(i));
        }
    }
    // Back to a plain list of the linked points in slot order.
    void EndRing()
    {
        std::vector<OutlinePoint> kept;
        kept.reserve(m_Count);
        for (size_t i = 0; i < m_Points.size(); ++i)
            if (m_Alive[i] != 0)
                kept.push_back(m_Points[i]);
        m_Points = std::move(kept);
    }

    int32_t Prev(int32_t i) const { return m_Previous[size_t(i)]; }
    int32_t Next(int32_t i) const { return m_Next[size_t(i)]; }
    const Point& Position(int32_t i) const { return m_Points[size_t(i)].position; }

    void UpdateCandidate(int32_t i)
    {
        const OutlinePoint& point = m_Points[size_t(i)];
        m_Tree.Set(size_t(i), m_Alive[size_t(i)] != 0 && !(point.cost < 0.0f), point.cost + point.accumulatedCost);
    }

    // The edge from slot i to its next, in the grid with the positions it has now.
    void InsertEdge(int32_t i)
    {
        const Point& a = Position(i);
        const Point& b = Position(Next(i));
        m_Grid.Insert(i, a.x, a.y, b.x, b.y);
    }
    void RemoveEdge(int32_t i)
    {
        const Point& a = Position(i);
        const Point& b = Position(Next(i));
        m_Grid.Remove(i, a.x, a.y, b.x, b.y);
    }

    bool SegmentCrossesContour(const Point& a, const Point& b)
    {
        const auto crosses = [&](int32_t edge) {
            return SegmentCrossesEdge(a, b, Position(edge), Position(Next(edge)));
        };
        if (m_UseGrid && IsFinitePoint(a) && IsFinitePoint(b))
            return m_Grid.AnyNear(a.x, a.y, b.x, b.y, crosses);
        for (size_t k = 0; k < m_Points.size(); ++k)
            if (m_Alive[k] != 0 && crosses(int32_t(k)))
                return true;
        return false;
    }

    void Reduce(float push)
    {
        const size_t n = m_Points.size();
        if (n < 3)
            return;
        std::vector<size_t> breaks = {0};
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
        std::vector<size_t> keep;
        for (size_t b = 0; b < breaks.size(); ++b)
            SplitSegment(breaks[b], breaks[(b + 1) % breaks.size()], keep);
        std::vector<OutlinePoint> kept;
        kept.reserve(keep.size());
        for (size_t index : keep)
            kept.push_back(m_Points[index]);
        m_Points = std::move(kept);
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
            const int32_t i = m_Tree.Cheapest();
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
                m_Dirty.insert(m_Dirty.end(), {Prev(previousSlot), previousSlot, nextSlot, Next(nextSlot)});
            else
                m_Dirty.insert(m_Dirty.end(), {previousSlot, nextSlot});
            m_Next[size_t(previousSlot)] = nextSlot;
            m_Previous[size_t(nextSlot)] = previousSlot;
            m_Alive[size_t(i)] = 0;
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
            std::vector<OutlinePoint> clipped;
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
            m_Points = std::move(clipped);
        }
    }

    std::vector<OutlinePoint> m_Points;
    int32_t m_ImageWidth, m_ImageHeight;
    int32_t m_Sign;
    float m_Bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<OutlinePoint> m_Reference;
    std::vector<int32_t> m_Dirty;  // slots
    // The ring while simplifying.
    std::vector<int32_t> m_Previous, m_Next;
    std::vector<uint8_t> m_Alive;
    size_t m_Count = 0;
    CheapestPointTree m_Tree;
    bool m_UseGrid = false;
    OutlineSegmentGrid m_Grid;
};

class SpriteOutlineBuilder {
public:
    void Build(const uint8_t* rgba, int32_t w, int32_t h, int32_t alphaTolerance, bool holeDetection, int32_t e,
               float r, float push)
    {
        m_Width = w;
        m_Height = h;
        m_Source.Build(rgba, w, h, alphaTolerance, e);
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
            m_Contours.emplace_back(points, w, h, sign, push);
            total += sign == kOuterSign ? area : -area;
        }
        if (r < 0.0f)
            r = AutomaticDetail(total);
        for (OutlineContour& contour : m_Contours)
            contour.Simplify(r);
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

    void Triangulate(std::vector<Point>& positions, std::vector<int32_t>& indices) const
    {
        if (m_Contours.empty())
            return;
        positions.clear();
        indices.clear();
        TESStesselator* tess = tessNewTess(nullptr);
        for (size_t i = 0; i < m_Contours.size(); ++i) {
            const std::vector<Point> points = GetContour(i);
            if (!points.empty())
                tessAddContour(tess, 2, points.data(), int(sizeof(Point)), int(points.size()));
        }
        tessTesselate(tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, nullptr);
        const float* vertices = tessGetVertices(tess);
        const int* elements = tessGetElements(tess);
        // Welds corners that the tessellator produced twice: a corner takes the first position within 1e-5 on both
        // axes. The positions are filed by cells much larger than that, so the match is among the positions of
        // the corner's cell and its neighbours, the lowest index of them, as a search from the first would find.
        std::unordered_map<uint64_t, int32_t> cellFirst;  // the last position filed in a cell
        std::vector<int32_t> cellChain;                   // per position: the one filed before it in its cell
        const auto cellOf = [](float v) { return int64_t(std::floor(double(v) * kWeldCellsPerPixel)); };
        const auto key = [](int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy)); };
        for (int t = 0; t < tessGetElementCount(tess); ++t)
            for (int corner = 0; corner < 3; ++corner) {
                const int v = elements[t * 3 + corner];
                const Point p = {vertices[v * 2], vertices[v * 2 + 1]};
                // A corner that is not finite is near nothing: it is a position of its own.
                int32_t index = -1;
                const bool finite = IsFinitePoint(p);
                const int64_t cx = finite ? cellOf(p.x) : 0, cy = finite ? cellOf(p.y) : 0;
                for (int64_t y = cy - 1; finite && y <= cy + 1; ++y)
                    for (int64_t x = cx - 1; x <= cx + 1; ++x) {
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
        for (Point& p : positions)
            p = {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
        tessDeleteTess(tess);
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
        const int32_t gridWidth = m_Working.width;
        // A walk never visits more corners than the grid has, twice: a bound against a malformed trace.
        const size_t maximumSteps = m_Working.bits.size() * 2 + 8;
        for (;;) {
            points.clear();
            size_t index = m_SearchFrom;
            while (index < m_Working.bits.size() && m_Working.bits[index] == 0)
                ++index;
            if (index >= m_Working.bits.size())
                return false;
            m_SearchFrom = index;
            const Point start = {float(int32_t(index) % gridWidth), float(int32_t(index) / gridWidth)};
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
    std::vector<OutlineContour> m_Contours;
    OutlineGrid m_Source, m_Working;
};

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

    std::vector<ColorRGBA32> full(size_t(w) * size_t(h));
    VEXIL_FAIL_IF_OBJECT_V(full.empty() || !texture->GetPixels32(0, full.data(), int32_t(full.size())),
                           texture->GetInstanceID(), SpriteOutlineResult::kRefused,
                           "Sprite outline generation failed - could not read texture pixel data. Did you forget to "
                           "make the texture readable?");
    std::vector<uint8_t> crop(size_t(cw) * size_t(ch) * 4);
    for (int32_t row = 0; row < ch; ++row)
        std::memcpy(crop.data() + size_t(row) * size_t(cw) * 4, &full[size_t(ymin + row) * size_t(w) + size_t(xmin)],
                    size_t(cw) * 4);
    full.clear();
    full.shrink_to_fit();

    const float r = detail >= 0.0f ? 1.0f - std::clamp(detail, 0.0f, 1.0f) : detail;
    const int32_t e = extrude == 0 ? 1 : (extrude > 32 ? 32 : int32_t(extrude));
    SpriteOutlineBuilder builder;
    builder.Build(crop.data(), cw, ch, alphaTolerance, holeDetection, e, r, 1.0f);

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
