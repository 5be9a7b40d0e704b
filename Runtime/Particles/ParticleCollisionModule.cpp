/*
 * Finds where particles touch planes or the physics world, bends their motion there and reports
 * the contacts to game objects. FindHits writes one record per particle from `first` on, at index
 * i - first, through TestPlanes or CastWorldRays; ApplyHit then turns a record into a new
 * position, velocity and lifetime and may store an event. Planes and records are in the
 * simulation's space, which is the system's local space when moveWithTransform is set and world
 * space otherwise, while rays, cache keys and events are in world space.
 * DispatchParticleCollisionEvents reads the previous event buffer and relies on it being sorted by
 * receiver.
 */
#include "Runtime/Particles/ParticleCollisionModule.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// The cache's value: the plane (normal, distance); its two integers are the collider and the receiver.
ParticleCollisionCacheRecord CollisionCacheValue(const ParticleCollisionRecord& record)
{
    return ParticleCollisionCacheRecord{{record.normal.x, record.normal.y, record.normal.z, record.distance}};
}

// A live component with a game object, by instance ID; null otherwise.
Vexil::Component* CollisionReceiver(int32_t instanceID)
{
    Object* object = instanceID != 0 ? PPtrToObject(instanceID) : nullptr;
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), Vexil::Component::GetClassIDStatic()))
        return nullptr;
    Vexil::Component* component = static_cast<Vexil::Component*>(object);
    return component->GetGameObjectPtr() != nullptr ? component : nullptr;
}

// A record without a hit is marked by its distance. `exact` tells ApplyHit whether the plane comes
// from a ray along this very step and so needs no further check.
ParticleCollisionRecord CollisionNoHit(bool exact, int32_t ids)
{
    return ParticleCollisionRecord{Vector3f(0.0f, 0.0f, 0.0f), ParticleCollisionRecord::kNoCollision, exact, ids, ids};
}

}  // namespace

// Puts events of one receiver next to each other, which lets the dispatcher recognise repeats by
// comparing with the last ID alone. Events of the same receiver end up in no particular order.
void CollisionEventBuffers::SortCurrent()
{
    dynamic_array<ParticleCollisionEvent>& buffer = events[current];
    std::sort(buffer.begin(), buffer.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

void CollisionModule::CheckConsistency()
{
    dampen = std::clamp(dampen, 0.0f, 1.0f);
    bounce = std::clamp(bounce, 0.0f, 2.0f);
    energyLossOnCollision = std::clamp(energyLossOnCollision, 0.0f, 1.0f);
    // Written so that a NaN radius also becomes 0.01.
    particleRadius = particleRadius >= 0.01f ? particleRadius : 0.01f;
}

void CollisionModule::BuildPlanes(const ParticleSystemSettings& settings, ParticlePlaybackState& state) const
{
    // The old block is released first, so each early return below leaves the state with no planes
    // and a count of 0.
    FreePlanes(state);
    Transform* transforms[kMaxPlanes];
    int32_t count = 0;
    // Empty references are skipped and the rest packed together, so a plane's index need not match
    // its slot in the settings.
    for (const PPtr<Transform>& reference : planes)
        if (Transform* transform = reference)
            transforms[count++] = transform;
    if (count == 0)
        return;
    state.collisionPlanes = static_cast<ParticleCollisionPlane*>(
        MallocWithLabel(sizeof(ParticleCollisionPlane) * size_t(count), 16, kMemParticles));
    if (state.collisionPlanes == nullptr)
        return;
    for (int32_t k = 0; k < count; ++k) {
        const Matrix4x4f world = transforms[k]->GetLocalToWorldMatrixNoScale();
        Vector3f n(world[4], world[5], world[6]);  // the rotation's up axis
        Vector3f p(world[12], world[13], world[14]);
        // state.worldToLocal must be current here, because the planes are stored in the space of
        // the particle positions.
        if (settings.moveWithTransform) {
            n = state.worldToLocal.MultiplyVector3(n);
            p = state.worldToLocal.MultiplyPoint3(p);
        }
        float inverseLength = 0.0f;
        const Vector3f unit = NormalizeRobust(n, inverseLength);
        ParticleCollisionPlane& plane = state.collisionPlanes[k];
        // A normal that cannot be normalised, as from a collapsed matrix, is replaced by an upward
        // plane through the origin.
        if (inverseLength == 0.0f || SqrMagnitude(unit) == 0.0f) {
            plane.normal = Vector3f(0.0f, 1.0f, 0.0f);
            plane.distance = 0.0f;
        } else {
            plane.normal = unit;
            // Chosen so that Dot(normal, x) + distance is 0 on the plane and positive in front of
            // it. An upward plane at height 2 gets -2, and a point at height 5 then yields 3.
            plane.distance = -Dot(p, n) * inverseLength;
        }
    }
    state.collisionPlaneCount = count;
}

// The pointer is cleared after the release, so calling this twice does not free the block twice.
void CollisionModule::FreePlanes(ParticlePlaybackState& state)
{
    if (state.collisionPlanes != nullptr)
        FreeWithLabel(state.collisionPlanes, kMemParticles);
    state.collisionPlanes = nullptr;
    state.collisionPlaneCount = 0;
}

// The first plane in order that the particle touches wins, even if a later one is nearer or more
// deeply crossed. Anything behind a plane counts as touching it. The IDs stay 0, and for that
// reason ApplyHit records no event for planes.
void CollisionModule::TestPlanes(const ParticlePlaybackState& state, const ParticleArrays& particles, size_t first,
                                 dynamic_array<ParticleCollisionRecord>& records) const
{
    for (size_t i = first; i < particles.Count(); ++i) {
        ParticleCollisionRecord& record = records[i - first];
        record = CollisionNoHit(false, 0);
        for (int32_t j = 0; j < state.collisionPlaneCount; ++j) {
            const ParticleCollisionPlane& plane = state.collisionPlanes[j];
            if (Dot(plane.normal, particles.position[i]) + plane.distance <= particleRadius) {
                record.normal = plane.normal;
                record.distance = plane.distance;
                break;
            }
        }
    }
}

// With quality 0, every particle from `first` on gets a ray along its actual step. With a higher
// quality, only a window of at most collisionBudget particles from `start` is cast and fed into
// the cache, and the others are answered from it. Returns the number of rays cast, which FindHits
// charges to the budget.
int64_t CollisionModule::CastWorldRays(IRaycast& raycast, const ParticleSystemSettings& settings,
                                       const ParticlePlaybackState& state, const ParticleArrays& particles,
                                       size_t first, size_t start, float dt,
                                       dynamic_array<ParticleCollisionRecord>& records)
{
    const bool cached = quality > 0;
    const bool local = settings.moveWithTransform;
    const size_t count = particles.Count();
    const size_t end =
        cached ? std::min<size_t>(count, start + size_t(std::max<int64_t>(state.collisionBudget, 0))) : count;
    if (!cached)
        start = first;
    const float rayLength = 4.0f * voxelSize > voxelSize ? 4.0f * voxelSize : voxelSize;
    dynamic_array<RaycastSegment> segments(kMemTempAlloc);
    segments.reserve(end > start ? end - start : 0);
    for (size_t i = start; i < end; ++i) {
        // The position has already been advanced, so the start of the step is found by going back
        // along the full velocity, animated part included.
        Vector3f from = particles.position[i] - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        Vector3f to = particles.position[i];
        // Cached rays keep the direction but get a fixed length based on the voxel size, so they
        // can find surfaces well beyond this step. ApplyHit later rejects the planes that the step
        // does not reach. A motionless particle gets a segment of zero length instead of a
        // division by zero.
        if (cached) {
            const Vector3f d = to - from;
            const float n = Magnitude(d);
            to = from + (n > 0.0f ? d * (rayLength / n) : Vector3f(0.0f, 0.0f, 0.0f));
        }
        // Set before casting because hits are reported only for some segments, and the hit loop
        // leaves `exact` as it is set here.
        records[i - first] = CollisionNoHit(!cached, -1);
        if (local) {
            from = state.localToWorld.MultiplyPoint3(from);
            to = state.localToWorld.MultiplyPoint3(to);
        }
        // The segment carries the particle's index, not its place in the list, and the hit loop
        // relies on that to find the record again.
        segments.push_back(RaycastSegment{int32_t(i), from, to});
    }
    if (!segments.empty()) {
        dynamic_array<RaycastSegmentHit> hits(kMemTempAlloc);
        hits.resize_uninitialized(segments.size());
        const int hitCount = raycast.RaycastSegments(segments, hits.data(), collidesWith.m_Bits, cached);
        // Guards against a reported number larger than the buffer that was supplied.
        for (int h = 0; h < hitCount && h < int(hits.size()); ++h) {
            const RaycastSegmentHit& hit = hits[h];
            const size_t i = size_t(hit.segmentIndex);
            if (i < start || i >= end)
                continue;
            Vector3f point = hit.point, normal = hit.normal;
            if (local) {
                point = state.worldToLocal.MultiplyPoint3(point);
                normal = state.worldToLocal.MultiplyVector3(normal);
            }
            // Two bases are in play: records count from `first`, segments from `start`.
            ParticleCollisionRecord& record = records[i - first];
            record.normal = normal;
            record.distance = -Dot(point, normal);
            record.colliderInstanceID = hit.colliderInstanceID;
            record.receiverInstanceID = hit.ownerInstanceID;
            if (cached) {
                const RaycastSegment& segment = segments[i - start];
                const Vector3f direction = segment.end - segment.start;
                // The key is the world-space segment, while the stored plane is in the
                // simulation's space. The lookup below must build its key in world space as well.
                m_Cache.InsertOrAssign(&segment.start.x, &direction.x, CollisionCacheValue(record),
                                       record.colliderInstanceID, record.receiverInstanceID, voxelSize);
            }
        }
    }
    if (cached) {
        // The particles outside the window reuse what the cache remembers of their cell and direction.
        for (size_t i = first; i < count; ++i) {
            if (i >= start && i < end)
                continue;
            ParticleCollisionRecord& record = records[i - first];
            // Never exact: a remembered plane comes from some earlier ray, so ApplyHit has to
            // check it against the particle's own step.
            record = CollisionNoHit(false, -1);
            Vector3f from = particles.position[i] - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
            Vector3f to = particles.position[i];
            if (local) {
                from = state.localToWorld.MultiplyPoint3(from);
                to = state.localToWorld.MultiplyPoint3(to);
            }
            const Vector3f direction = to - from;
            ParticleCollisionCacheRecord value;
            int32_t collider = -1, receiver = -1;
            if (m_Cache.Lookup(&from.x, &direction.x, value, collider, receiver, voxelSize)) {
                record.normal = Vector3f(value.data[0], value.data[1], value.data[2]);
                record.distance = value.data[3];
                record.colliderInstanceID = collider;
                record.receiverInstanceID = receiver;
            }
        }
    }
    return int64_t(segments.size());
}

// Returns whether the records are worth applying. Without a physics service they are sized but
// never written, so the caller must not read them after a false result.
bool CollisionModule::FindHits(const ParticleSystemSettings& settings, ParticlePlaybackState& state,
                               ParticleArrays& particles, size_t first, float dt,
                               dynamic_array<ParticleCollisionRecord>& records)
{
    const size_t count = particles.Count();
    if (first >= count)
        return false;
    // ApplyHit reads this flag when deciding whether to store an event, so it is set before any
    // hit is applied.
    particles.SetUsesCollisionEvents(collisionMessages);
    size_t start = first;
    // A cursor past the end, as after the last window, starts over at `first`.
    if (state.raycastCursor >= 0 && size_t(state.raycastCursor) < count)
        start = std::max(size_t(state.raycastCursor), first);
    records.resize_uninitialized(count - first);
    bool produced = false;
    int64_t cast = 0;
    if (type == kPlanes) {
        TestPlanes(state, particles, first, records);
        produced = state.collisionPlaneCount > 0;
    } else if (IRaycast* raycast = GetPhysicsKitRaycastInterface()) {
        cast = CastWorldRays(*raycast, settings, state, particles, first, start, dt, records);
        // Even with no ray cast, a higher quality may have filled records from the cache.
        produced = cast > 0 || quality > 0;
    }
    // The cursor needs the budget as it was before the rays are deducted. With start 10, budget 50
    // and 100 particles, the window is 10 to 59 and the next one begins at 60; in the reverse
    // order it would stay at 10.
    state.raycastCursor = int64_t(start) + state.collisionBudget;
    // Without the cache the number of rays ignores the budget, so the difference can fall below
    // zero and is held at 0.
    state.collisionBudget = std::max<int64_t>(state.collisionBudget - cast, 0);
    return produced;
}

bool CollisionModule::ApplyHit(const ParticleSystemSettings& settings, const ParticlePlaybackState& state,
                               ParticleArrays& particles, size_t i, const ParticleCollisionRecord& record,
                               float dt) const
{
    if (record.distance == ParticleCollisionRecord::kNoCollision)
        return false;
    const Vector3f n = record.normal;
    const float dist = record.distance;
    const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
    const Vector3f p = particles.position[i];
    Vector3f hitPoint;
    if (type != kPlanes) {
        const Vector3f displacement = v * dt;
        const float h = Dot(n, displacement);
        // A plane that is not exact is ignored when the particle moves along it or away from it.
        if (!record.exact && h >= 0.0f)
            return false;
        // The fraction of the step at which the plane is crossed. For a floor at height 0 and a
        // fall from 1 to -1, h is -2 and t is -(0 + 1) / -2 = 0.5. Outside 0 to 1 the remembered
        // plane is not met in this step.
        const float t = h != 0.0f ? -(dist + Dot(n, p - displacement)) / h : 0.0f;
        if (!record.exact && (t < 0.0f || t > 1.0f))
            return false;
        // The small push along the normal keeps the contact point just in front of the surface.
        hitPoint = (p - displacement) + displacement * t + n * 1e-5f;
    } else {
        const float f = dist + Dot(n, p);
        if (f > particleRadius)
            return false;
        const float h = Dot(n, v);
        if (h == 0.0f)
            return false;
        // Slides the centre along its velocity until it is one radius from the plane. With radius
        // 0.5, height 0.2 and vertical speed -3 over a floor at 0, f - radius is -0.3, the time is
        // -0.1 and the height becomes 0.5.
        hitPoint = p + v * (-(f - particleRadius) / h);
    }
    // Dampen scales the whole reflected motion, and bounce then scales only its part along the
    // normal. For v = (3, -4, 0), an upward normal, dampen 0.2 and bounce 0.5, u is (2.4, 3.2, 0)
    // and the outcome is (2.4, 1.6, 0). A bounce of 0 leaves pure sliding.
    const float k = 1.0f - dampen;
    const float q = 1.0f - bounce;
    // The part of the motion that went past the contact point is reflected in the same way, so the
    // rest of the step is not lost.
    const Vector3f o = p - hitPoint;
    const Vector3f r = k * (o - 2.0f * Dot(o, n) * n);
    particles.position[i] = hitPoint + r - q * Dot(n, r) * n;
    const Vector3f u = k * (v - 2.0f * Dot(v, n) * n);
    // The animated velocity is subtracted because it is added again wherever the total is used;
    // the sum then equals the reflected velocity.
    particles.velocity[i] = u - q * Dot(n, u) * n - particles.animatedVelocity[i];
    // The loss is a share of the starting lifetime, not of what remains: 0.25 of a start of 8
    // takes 2 at each hit.
    particles.lifetime[i] -= energyLossOnCollision * particles.startLifetime[i];
    if (particles.usesCollisionEvents && record.colliderInstanceID != 0) {
        // The event carries the velocity from before the bounce.
        ParticleCollisionEvent event{hitPoint, n, v, record.colliderInstanceID, record.receiverInstanceID};
        if (settings.moveWithTransform) {
            event.intersection = state.localToWorld.MultiplyPoint3(hitPoint);
            event.normal = state.localToWorld.MultiplyVector3(n);
            event.velocity = state.localToWorld.MultiplyVector3(v);
        }
        particles.collisionEvents.Append(event);
    }
    return true;
}

bool CollisionModule::IsTooSlow(const ParticleArrays& particles, size_t i) const
{
    // The comparison is strict and on squares, so a minimum of 0 never marks a particle as too
    // slow.
    return SqrMagnitude(particles.velocity[i] + particles.animatedVelocity[i]) < minKillSpeed * minKillSpeed;
}

// Sends one pair of messages per receiver, however many particles hit it: first to the system's
// game object, then to the receiver's, each carrying the other's game object.
void DispatchParticleCollisionEvents(ParticleSystem& system)
{
    const int32_t systemID = system.GetInstanceID();
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    int32_t lastDelivered = 0;
    bool delivered = false;
    // Everything is looked up again after every message: a handler may destroy the system, its game object or
    // the receiver, or change the particles and their events.
    for (size_t e = 0;; ++e) {
        // This check must come before `system` is touched, because the reference is no longer
        // valid once a handler has destroyed the system.
        Vexil::Component* self = CollisionReceiver(systemID);
        if (self == nullptr)
            break;
        const dynamic_array<ParticleCollisionEvent>& events = system.GetMainParticles().collisionEvents.GetPrevious();
        if (e >= events.size())
            break;
        const int32_t receiverID = events[e].receiverInstanceID;
        // `delivered` is needed because the initial ID of 0 could otherwise be taken for a
        // receiver already served.
        if (delivered && receiverID == lastDelivered)
            continue;
        Vexil::Component* receiver = CollisionReceiver(receiverID);
        if (receiver == nullptr)
            continue;
        lastDelivered = receiverID;
        delivered = true;
        MessageData toSystem;
        toSystem.SetPointer(Vexil::GameObject::GetClassIDStatic(), receiver->GetGameObjectPtr());
        self->GetGameObjectPtr()->SendMessageToComponents(kOnParticleCollision, toSystem);
        self = CollisionReceiver(systemID);
        receiver = CollisionReceiver(receiverID);
        // If the system is gone, the next pass ends the loop; if only the receiver is gone, later
        // receivers still get their messages.
        if (self == nullptr || receiver == nullptr)
            continue;
        MessageData toReceiver;
        toReceiver.SetPointer(Vexil::GameObject::GetClassIDStatic(), self->GetGameObjectPtr());
        receiver->GetGameObjectPtr()->SendMessageToComponents(kOnParticleCollision, toReceiver);
    }
    SetImmediateDestroyForbidden(wasForbidden);
}
