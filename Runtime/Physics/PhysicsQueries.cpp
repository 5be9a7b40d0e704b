// The scene queries: closest hit, any hit, capsule cast and all hits, through the cast filter (layer mask,
// the trigger rule, the colliders' ignore pairs, and no hit at distance 0 or less).
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

#include <cmath>
#include <limits>

using namespace physicskit;

namespace {

// What a query that returns hit details asks the kit to fill in. The uv part is read from ray hits
// only; the capsule sweep uses the same flags but reports a zero uv.
constexpr UInt16 kHitFlags = ePOSITION | eNORMAL | eDISTANCE | eUV;
// Static and dynamic actors are both searched. The two filter bits make the kit call CastFilter,
// so dropping either one would silently disable the checks made in that half.
constexpr UInt16 kQueryFlags = eSTATIC | eDYNAMIC | ePREFILTER | ePOSTFILTER;

// Shared by all the queries here. The blocking flag decides how an accepted shape is reported: as
// a block, the cast ends at the nearest one; as a touch, it carries on and collects more.
class CastFilter : public PkQueryFilterCallback {
public:
    CastFilter(UInt32 layerMask, bool blocking, bool hitTriggers)
        : m_LayerMask(layerMask), m_Blocking(blocking), m_HitTriggers(hitTriggers)
    {
    }
    PkQueryHitType preFilter(const PkFilterData& filterData, const PkShape* shape, const PkRigidActor* actor,
                             uint16_t&) override
    {
        if (actor == m_IgnoredActor)
            return PkQueryHitType::eNONE;
        if (!m_HitTriggers && (shape->getFlags() & eTRIGGER_SHAPE) != 0)
            return PkQueryHitType::eNONE;
        // Word 0 holds the collider's layer. Masking with 31 keeps the shift inside 32 bits; layer
        // 5, for instance, passes only if the mask contains 0x20.
        const PkFilterData shapeData = shape->getQueryFilterData();
        const bool ignored = PhysicsManager::IsPairIgnoredByColliders(filterData, shapeData);
        if ((m_LayerMask & (1u << (shapeData.word0 & 31))) != 0 && !ignored)
            return m_Blocking ? PkQueryHitType::eBLOCK : PkQueryHitType::eTOUCH;
        return PkQueryHitType::eNONE;
    }
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit& hit) override
    {
        // The distance is known only after the geometry test, hence a post-filter. A shape that
        // already overlaps the start reports 0 and is dropped, so it can't hide one further along.
        // The downcast holds because rays and sweeps both yield location hits.
        return static_cast<const PkLocationHit&>(hit).distance > 0.0f
                   ? (m_Blocking ? PkQueryHitType::eBLOCK : PkQueryHitType::eTOUCH)
                   : PkQueryHitType::eNONE;
    }

private:
    const PkRigidActor* m_IgnoredActor = nullptr;
    UInt32 m_LayerMask;
    bool m_Blocking;
    bool m_HitTriggers;
};

// An infinite distance becomes the kit's largest finite value; other distances pass through
// unchanged.
float RayDistance(float distance) { return distance == std::numeric_limits<float>::infinity() ? PK_MAX_F32 : distance; }

// Copies the part that ray and sweep hits have in common. That base has no uv, so it is zeroed
// here and ray callers must set theirs after this call, not before.
void ConvertRaycastHit(const PkLocationHit& kitHit, RaycastHit& hit)
{
    hit.collider = kitHit.shape != nullptr ? kitHit.shape->userData : nullptr;
    hit.point = ToVector(kitHit.position);
    hit.normal = ToVector(kitHit.normal);
    hit.faceID = SInt32(kitHit.faceIndex);  // the source triangle on a triangle mesh, else 0xFFFFFFFF: -1
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(0.0f, 0.0f);
}

class RaycastCallback : public PkHitCallback<PkRaycastHit> {
public:
    // The base is constructed before m_Touches, so only the array's address is handed over at this
    // point.
    explicit RaycastCallback(dynamic_array<RaycastHit>& out) : PkHitCallback<PkRaycastHit>(m_Touches, 128), m_Out(out)
    {
    }
    // Receives touches in batches of at most 128 and appends them, so the total isn't limited by
    // the buffer. Returning true lets the query go on.
    bool processTouches(const PkRaycastHit* buffer, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i) {
            RaycastHit hit;
            ConvertRaycastHit(buffer[i], hit);
            hit.uv = Vector2f(buffer[i].u, buffer[i].v);
            m_Out.push_back(hit);
        }
        return true;
    }

private:
    PkRaycastHit m_Touches[128];
    dynamic_array<RaycastHit>& m_Out;
};

}  // namespace

bool PhysicsManager::Raycast(const PhysicsRay& ray, float distance, UInt32 layerMask, RaycastHit& hit)
{
    PkScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(layerMask, true, m_RaycastsHitTriggers);
    PkQueryFilterData data;
    data.flags = kQueryFlags;
    PkHitBuffer<PkRaycastHit> buffer;
    scene->raycast(ToKit(ray.origin), ToKit(ray.direction), RayDistance(distance), buffer, kHitFlags, data, &filter);
    // On a miss the caller's hit is left as it was.
    if (!buffer.hasBlock)
        return false;
    ConvertRaycastHit(buffer.block, hit);
    hit.uv = Vector2f(buffer.block.u, buffer.block.v);
    return true;
}

bool PhysicsManager::RaycastAlongDirection(const Vector3f& origin, const Vector3f& direction, float distance,
                                           UInt32 layerMask, RaycastHit& hit)
{
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused too, as well as one too
    // short to divide by.
    if (!(length > 1e-5f))
        return false;
    // Only the direction is scaled: (0, 0, 5) becomes (0, 0, 1), and the distance stays in world
    // units.
    return Raycast(PhysicsRay{origin, direction / length}, distance, layerMask, hit);
}

bool PhysicsManager::RaycastTest(const PhysicsRay& ray, float distance, UInt32 layerMask)
{
    PkScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    CastFilter filter(layerMask, true, m_RaycastsHitTriggers);
    PkQueryFilterData data;
    // Any accepted hit will do, so the kit may stop at the first instead of finding the nearest.
    // No hit fields are requested, since only hasBlock is read.
    data.flags = kQueryFlags | eANY_HIT;
    PkHitBuffer<PkRaycastHit> buffer;
    scene->raycast(ToKit(ray.origin), ToKit(ray.direction), RayDistance(distance), buffer, 0, data, &filter);
    return buffer.hasBlock;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float distance, UInt32 layerMask, RaycastHit& hit)
{
    PkScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    const Vector3f d = point2 - point1;
    const float length = Magnitude(d);
    // The shortest rotation taking +X to the segment; half a turn about Z when it points along -X.
    Quaternionf rotation(0.0f, 0.0f, 1.0f, 0.0f);
    // The quaternion is the cross product of +X and d, with length + d.x as w, then normalised.
    // For d = (0, 2, 0) it is (0, 0, 2, 2), a quarter turn about Z taking +X to +Y. For d = (-2,
    // 0, 0) the sum is 0 and there is nothing to normalise, so the half turn above stays;
    // coincident points end up there too.
    if (length + d.x >= 0.0001f)
        rotation = Normalize(Quaternionf(0.0f, -d.z, d.y, length + d.x));
    const PkTransform pose = ToKit((point1 + point2) * 0.5f, rotation);
    CastFilter filter(layerMask, true, m_RaycastsHitTriggers);
    PkQueryFilterData data;
    data.flags = kQueryFlags;
    PkHitBuffer<PkSweepHit> buffer;
    // The kit's capsule lies along its local X, centred on the pose, and its half height excludes
    // the round caps. The two points are therefore the centres of the end spheres.
    scene->sweep(PkCapsuleGeometry(radius, length * 0.5f), pose, ToKit(direction), distance, buffer, kHitFlags, data,
                 &filter, 0.0f);
    if (!buffer.hasBlock)
        return false;
    ConvertRaycastHit(buffer.block, hit);
    hit.uv = Vector2f(0.0f, 0.0f);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const PhysicsRay& ray, float distance, UInt32 layerMask)
{
    // Cleared before the scene check, so that without a scene the caller gets an empty list and
    // not the previous results.
    m_RaycastAllHits.clear();
    PkScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_RaycastAllHits;
    // Non-blocking, so every accepted shape is a touch and none cuts the ray short.
    CastFilter filter(layerMask, false, m_RaycastsHitTriggers);
    PkQueryFilterData data;
    data.flags = kQueryFlags;
    RaycastCallback callback(m_RaycastAllHits);
    scene->raycast(ToKit(ray.origin), ToKit(ray.direction), RayDistance(distance), callback, kHitFlags, data, &filter);
    return m_RaycastAllHits;
}
