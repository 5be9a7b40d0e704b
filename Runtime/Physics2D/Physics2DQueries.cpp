/*
 * Answers ray, line, point and 3D ray queries by letting the Box2D world report fixtures to
 * callback objects, which gather colliders into arrays. Both callbacks pass each fixture through
 * one shared filter (sensor, owner, layer, depth) and keep one entry per collider, however many
 * fixtures it has. A ray first runs a point query at its start if the settings let rays start
 * inside colliders, then casts and sorts by fraction. The 3D ray builds on the line cast: its XY
 * projection finds candidates, and each is then tested where the ray crosses its z plane.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kInfiniteLength = 100000.0f;
// A squared length: segments up to about 1.19e-7 units long count as points and are not cast.
constexpr float kMinSegmentSquared = 1.4210855e-14f;

struct DepthRange {
    // Both ends are inclusive, so a collider exactly at low or high takes part.
    float low, high;
    // Every depth a finite position can have: the position is then not read.
    bool Unlimited() const { return low <= -PhysicsQuery2D::kNoDepthLimit && high >= PhysicsQuery2D::kNoDepthLimit; }
};

// Puts the limits in ascending order, so callers may pass them either way round: (5, -2) becomes
// [-2, 5]. GetRayIntersectionAll relies on this for rays that travel toward negative z.
DepthRange Normalised(float minDepth, float maxDepth)
{
    const float inf = std::numeric_limits<float>::infinity();
    if (minDepth == -inf)
        minDepth = -PhysicsQuery2D::kNoDepthLimit;
    if (maxDepth == inf)
        maxDepth = PhysicsQuery2D::kNoDepthLimit;
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
    return {minDepth, maxDepth};
}

// Without settings, triggers are hit. Each query object reads this once, when it is constructed.
bool HitsTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->m_RaycastsHitTriggers;
}

float DepthOf(const Collider2D& collider) { return collider.GetGameObject().GetTransformPtr()->GetPosition().z; }

// The collider of the fixture when it takes part in a query of that mask and range; null otherwise.
Collider2D* Candidate(b2Fixture* fixture, UInt32 layerMask, const DepthRange& depth, bool triggers)
{
    // The tests run from cheap to dear: the transform's world position is read last, and not at
    // all for an unlimited range.
    if (fixture->IsSensor() && !triggers)
        return nullptr;
    Collider2D* collider = FixtureOwner(fixture);
    if (collider == nullptr || !collider->IsAttached())
        return nullptr;
    // The & 31 keeps the shift within the 32 bits of the mask. Layer 8 needs bit 0x100.
    if ((layerMask & (1u << (collider->GetGameObject().GetLayer() & 31))) == 0)
        return nullptr;
    if (depth.Unlimited())
        return collider;
    const float z = DepthOf(*collider);
    return z >= depth.low && z <= depth.high ? collider : nullptr;
}

// Finds the colliders that contain a point. The result array belongs to the caller and is held by
// reference, so it must outlive the query.
class OverlapPointQuery2D final : public b2QueryCallback {
public:
    OverlapPointQuery2D(const Vector2f& point, UInt32 layerMask, const DepthRange& depth,
                        dynamic_array<Collider2D*>& colliders)
        : m_Point(ToB2(point)), m_Mask(layerMask), m_Depth(depth), m_Triggers(HitsTriggers()), m_Colliders(colliders)
    {
    }
    int RunQuery()
    {
        // Earlier contents are dropped here, whereas RaycastAll and LinecastAll append to the
        // caller's array.
        m_Colliders.clear();
        if (b2World* world = GetPhysics2DWorld()) {
            b2AABB box;
            // A box of no size is enough, since the broad phase reports each fixture whose bounds
            // touch it. Those bounds are larger than the shapes, hence the exact TestPoint in
            // ReportFixture.
            box.lowerBound = box.upperBound = m_Point;
            world->QueryAABB(this, box);
        }
        // Colliders of equal depth keep the order in which the world reported them.
        std::stable_sort(m_Colliders.begin(), m_Colliders.end(),
                         [](Collider2D* a, Collider2D* b) { return DepthOf(*a) < DepthOf(*b); });
        return int(m_Colliders.size());
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = Candidate(fixture, m_Mask, m_Depth, m_Triggers);
        // A collider with several fixtures is reported once for each, so one already found is
        // skipped. Returning true keeps the search going; false would end it at this fixture.
        if (collider == nullptr || std::find(m_Colliders.begin(), m_Colliders.end(), collider) != m_Colliders.end())
            return true;
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Colliders.push_back(collider);
        return true;
    }

private:
    b2Vec2 m_Point;
    UInt32 m_Mask;
    DepthRange m_Depth;
    bool m_Triggers;
    dynamic_array<Collider2D*>& m_Colliders;
};

// Gathers the colliders along a segment, each with its nearest hit. RunQuery sorts the whole
// target array and ReportFixture searches it for earlier hits of the same collider, so the array
// should be empty at the start.
class Raycast2DQuery final : public b2RayCastCallback {
public:
    Raycast2DQuery(const Vector2f& start, const Vector2f& end, UInt32 layerMask, const DepthRange& depth,
                   dynamic_array<RaycastHit2D>& hits)
        : m_Start(start), m_End(end), m_Mask(layerMask), m_Depth(depth), m_Triggers(HitsTriggers()), m_Hits(hits)
    {
    }
    int RunQuery()
    {
        const Vector2f segment(m_End.x - m_Start.x, m_End.y - m_Start.y);
        const float squared = segment.x * segment.x + segment.y * segment.y;
        const Physics2DSettings* settings = GetPhysics2DSettings();
        if (settings == nullptr || settings->m_RaycastsStartInColliders) {
            dynamic_array<Collider2D*> inside(kMemTempAlloc);
            OverlapPointQuery2D(m_Start, m_Mask, m_Depth, inside).RunQuery();
            // Hits from inside have no surface normal, so they get the reversed ray direction: a
            // segment of (3, 4) has length 5 and gives (-0.6, -0.8). A segment too short to have a
            // direction gives (0, 0).
            Vector2f back(0, 0);
            if (squared > kMinSegmentSquared) {
                const float length = std::sqrt(squared);
                back = Vector2f(-segment.x / length, -segment.y / length);
            }
            for (Collider2D* collider : inside) {
                RaycastHit2D hit;
                hit.centroid = hit.point = m_Start;
                hit.normal = back;
                hit.collider = collider;
                m_Hits.push_back(hit);
            }
        }
        b2World* world = GetPhysics2DWorld();
        // Box2D's ray cast needs a segment of non-zero length. For a shorter one the inside hits
        // are the whole result.
        if (squared > kMinSegmentSquared && world != nullptr) {
            // Fixtures are reported in tree order, not by distance, which is why the hits are
            // sorted afterwards.
            world->RayCast(this, ToB2(m_Start), ToB2(m_End));
            // Stable either way; a ray meeting few colliders is sorted in place, free of allocation.
            const auto byFraction = [](const RaycastHit2D& a, const RaycastHit2D& b) {
                return a.fraction < b.fraction;
            };
            if (m_Hits.size() > 32)
                std::stable_sort(m_Hits.begin(), m_Hits.end(), byFraction);
            else
                for (size_t i = 1; i < m_Hits.size(); ++i) {
                    const RaycastHit2D hit = m_Hits[i];
                    size_t j = i;
                    for (; j > 0 && byFraction(hit, m_Hits[j - 1]); --j)
                        m_Hits[j] = m_Hits[j - 1];
                    m_Hits[j] = hit;
                }
        }
        return int(m_Hits.size());
    }
    // The return value steers Box2D's cast: -1 ignores the fixture and 1 goes on with the full
    // segment. Returning the fraction would clip the ray there and lose the colliders behind it.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = Candidate(fixture, m_Mask, m_Depth, m_Triggers);
        if (collider == nullptr)
            return -1.0f;
        const float dx = point.x - m_Start.x, dy = point.y - m_Start.y;
        const float distance = fraction > 0.0f ? std::sqrt(dx * dx + dy * dy) : 0.0f;
        // A further fixture of a known collider only replaces its hit when it is nearer: with 0.6
        // stored, 0.3 overwrites it and 0.8 changes nothing.
        for (RaycastHit2D& hit : m_Hits) {
            if (hit.collider != collider)
                continue;
            if (hit.fraction > fraction) {
                hit.centroid = hit.point = FromB2(point);
                hit.normal = FromB2(normal);
                hit.distance = distance;
                hit.fraction = fraction;
            }
            return 1.0f;
        }
        RaycastHit2D hit;
        hit.centroid = hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.distance = distance;
        hit.fraction = fraction;
        hit.collider = collider;
        m_Hits.push_back(hit);
        return 1.0f;
    }

private:
    Vector2f m_Start, m_End;
    UInt32 m_Mask;
    DepthRange m_Depth;
    bool m_Triggers;
    dynamic_array<RaycastHit2D>& m_Hits;
};

// A zero vector comes back unchanged, which avoids a division by zero. The ray then ends at its
// origin, and RunQuery treats it as a point.
Vector2f Normalize2(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : v;
}

// The segment end of a ray, and whether it was cast as an infinite one.
Vector2f RayEnd(const Vector2f& origin, const Vector2f& direction, float distance, bool& infinite)
{
    infinite = distance == std::numeric_limits<float>::infinity();
    const float length = infinite ? kInfiniteLength : distance;
    Vector2f end(origin.x + length * direction.x, origin.y + length * direction.y);
    const float dx = end.x - origin.x, dy = end.y - origin.y;
    // A finite but huge distance overflows when squared: 1e30 gives an infinite length, so the end
    // is placed 100000 units away instead. The infinite flag stays false, so the fractions are not
    // rescaled.
    if (!std::isfinite(std::sqrt(dx * dx + dy * dy)))
        end = Vector2f(origin.x + kInfiniteLength * direction.x, origin.y + kInfiniteLength * direction.y);
    return end;
}

}  // namespace

namespace PhysicsQuery2D {

int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, UInt32 layerMask,
               dynamic_array<RaycastHit2D>& hits, float minDepth, float maxDepth)
{
    bool infinite = false;
    const Vector2f end = RayEnd(origin, Normalize2(direction), distance, infinite);
    const size_t first = hits.size();
    if (first == 0) {  // the usual case: the hits go straight into the caller's empty array
        Raycast2DQuery(origin, end, layerMask, Normalised(minDepth, maxDepth), hits).RunQuery();
        // The direction has unit length, so the fraction of a 100000-unit cast times 100000 is the
        // distance: 0.00025 becomes 25.
        if (infinite)
            for (RaycastHit2D& hit : hits)
                hit.fraction *= kInfiniteLength;
        return int(hits.size());
    }
    // The caller's array already holds hits. Casting straight into it would merge new hits with
    // old ones of the same collider, re-sort them together and rescale old fractions, so the new
    // hits are gathered apart and then appended.
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    Raycast2DQuery(origin, end, layerMask, Normalised(minDepth, maxDepth), found).RunQuery();
    for (RaycastHit2D& hit : found) {
        if (infinite)
            hit.fraction *= kInfiniteLength;
        hits.push_back(hit);
    }
    return int(hits.size() - first);
}

int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, UInt32 layerMask, RaycastHit2D* hits,
            int maxHits, float minDepth, float maxDepth)
{
    if (maxHits <= 0 || hits == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> all(kMemTempAlloc);
    // All hits are found and sorted before the cut to maxHits, so a small maxHits keeps the first
    // in order but saves no casting.
    const int count = std::min(RaycastAll(origin, direction, distance, layerMask, all, minDepth, maxDepth), maxHits);
    std::copy(all.begin(), all.begin() + count, hits);
    return count;
}

int LinecastAll(const Vector2f& start, const Vector2f& end, UInt32 layerMask, dynamic_array<RaycastHit2D>& hits,
                float minDepth, float maxDepth)
{
    const size_t first = hits.size();
    // A separate array for the same reason as in RaycastAll: the query merges and sorts everything
    // in its target.
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    Raycast2DQuery(start, end, layerMask, Normalised(minDepth, maxDepth), found).RunQuery();
    for (const RaycastHit2D& hit : found)
        hits.push_back(hit);
    return int(hits.size() - first);
}

Collider2D* OverlapPoint(const Vector2f& point, UInt32 layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // OverlapPointAll sorts by ascending z, so the first entry is the one of smallest depth.
    return OverlapPointAll(point, layerMask, colliders, minDepth, maxDepth) > 0 ? colliders[0] : nullptr;
}

int OverlapPointAll(const Vector2f& point, UInt32 layerMask, dynamic_array<Collider2D*>& colliders, float minDepth,
                    float maxDepth)
{
    return OverlapPointQuery2D(point, layerMask, Normalised(minDepth, maxDepth), colliders).RunQuery();
}

// Projects the ray onto the XY plane to find candidates, then keeps those whose shape contains the
// point where the ray crosses their z. Earlier contents of hits are dropped.
int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask,
                          dynamic_array<RaycastHit2D>& hits, float maxDistance)
{
    hits.clear();
    Vector3f d = direction;
    const float magnitude = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (magnitude > 0.0f)
        d = Vector3f(d.x / magnitude, d.y / magnitude, d.z / magnitude);
    const bool infinite = maxDistance == std::numeric_limits<float>::infinity();
    const float length = infinite ? kInfiniteLength : maxDistance;
    // Turns a length along the ray into a fraction of maxDistance: 10 units of 40 give 0.25. An
    // infinite ray keeps plain units.
    const float scale = infinite ? 1.0f : 1.0f / maxDistance;
    const float endZ = origin.z + length * d.z;
    // A ray that hardly changes z crosses no collider plane. A maxDistance of 0 also ends here,
    // before the scale is used.
    if (std::fabs(origin.z - endZ) <= 1e-6f)
        return 0;
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    const Vector2f start(origin.x, origin.y);
    // The z span of the ray serves as the depth range: from z 10 along (0, 0, -1) for 20 units it
    // is [-10, 10]. A ray straight along z projects to a point, so its candidates come only from
    // the start-inside pass.
    LinecastAll(start, Vector2f(origin.x + length * d.x, origin.y + length * d.y), layerMask, found, origin.z, endZ);
    const bool towardPositive = d.z > 0.0f;
    // The line cast ordered the hits by XY fraction. Here the order is the one in which the ray
    // reaches their planes, ascending or descending z by its direction.
    std::stable_sort(found.begin(), found.end(), [towardPositive](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardPositive ? DepthOf(*a.collider) < DepthOf(*b.collider)
                              : DepthOf(*a.collider) > DepthOf(*b.collider);
    });
    for (RaycastHit2D hit : found) {
        // Guards the division below. A d.z of 5e-7 over 100000 units spans 0.05 in z and so passes
        // the earlier test, but is still too flat here.
        if (!(std::fabs(d.z) > 1e-6f))
            continue;
        const float t = (DepthOf(*hit.collider) - origin.z) / d.z;
        // Planes at the origin's own z or behind it are not met.
        if (!(t > 0.0f))
            continue;
        const Vector2f point(origin.x + t * d.x, origin.y + t * d.y);
        // The projection crossing a collider does not mean that the ray is over it at the
        // collider's depth, so the crossing point itself is tested.
        if (!hit.collider->OverlapPoint(point))
            continue;
        hit.point = point;
        hit.distance = hit.fraction = t * scale;
        hits.push_back(hit);
    }
    return int(hits.size());
}

int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, UInt32 layerMask, RaycastHit2D* hits,
                       int maxHits, float maxDistance)
{
    if (maxHits <= 0 || hits == nullptr)
        return 0;
    dynamic_array<RaycastHit2D> all(kMemTempAlloc);
    const int count = std::min(GetRayIntersectionAll(origin, direction, layerMask, all, maxDistance), maxHits);
    std::copy(all.begin(), all.begin() + count, hits);
    return count;
}

}  // namespace PhysicsQuery2D
