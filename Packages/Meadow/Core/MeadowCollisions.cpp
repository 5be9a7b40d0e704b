// The collision pass of one system (main thread): its particles against the system's planes, then along their
// last step against the 3D or 2D physics world; bounces, lifetime loss, pushes on rigid bodies and the collision
// events of the system and of the tracking manipulators.
#include "Packages/Meadow/Core/MeadowCollisions.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/Monitor.h"

using VexilEngine::Vector2;
using VexilEngine::Vector3;

namespace Meadow {

TRANSIL_DEFINE_RECORD(MeadowColliderC, "Meadow", "MeadowColliderC", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(UpdatePlane);
    TRANSIL_METHOD(Clone);
}

// A new collider is enabled but has no transform, and the collision pass skips a plane without a
// living transform, so it stops nothing until one is assigned.
void MeadowColliderC::Ctor()
{
    enabled = true;
    transform = nullptr;
    plane = VexilEngine::Plane{};
    offset = Vector3{};
}

// The offset is added to the position as it stands and is not turned with the transform: a tilted
// plane with offset (0, 1, 0) passes through the point one unit above its transform.
void MeadowColliderC::UpdatePlane()
{
    if (IsLive(transform))
        plane.SetNormalAndPosition(transform->get_up(), transform->get_position() + offset);
}

// The copy refers to the same transform, so both planes follow one object; the plane itself is
// rebuilt from its normal and distance and holds until the next UpdatePlane.
MeadowColliderC* MeadowColliderC::Clone()
{
    auto* copy = Transil::New<MeadowColliderC>();
    copy->enabled = enabled;
    copy->transform = transform;
    copy->plane.CtorDistance(plane.get_normal(), plane.get_distance());
    copy->offset = offset;
    return copy;
}

namespace {

// Mirrors v at the plane whose unit normal is m: v (1, -2, 0) and m (0, 1, 0) have the dot product
// -2, which gives (1, 2, 0). The pass adds a random vector to the normal, and with an m that is
// not of unit length the speed changes too.
Vector3 Reflected(Vector3 v, Vector3 m) { return v - m * (2.0f * Vector3::Dot(v, m)); }

}  // namespace

// Ages a particle by moving its birth back, since its life follows from its birth in a later
// calculation. With a loss of 0.5, a life of 1 and a birth of 49, the birth moves by 1 / 0.5 = 2
// to 47.
void MeadowParticlesC::LoseLifetime(int32_t i)
{
    MeadowCache* c = meadowCache;
    if (!(lifetimeLoss > 0.0f))
        return;
    (*c->changedByPropertyDeath)[i] = true;
    if (lifetimeLoss >= 1.0f) {
        // The whole life is lost at once (the cost would divide by 0 or turn negative).
        (*c->life)[i] = lifetime;
        return;
    }
    (*c->birth)[i] -= (*c->life)[i] / (1.0f - lifetimeLoss);
}

// Returns true when the pass ran, whether or not something was hit, and false when it was skipped:
// collisions do not apply, a calculation holds the system, or its arrays do not fit the count.
bool MeadowParticlesC::Collisions(MeadowParticlesC* ps)
{
    if (ps->onlySourcePositioning || ps->onlyLifetimePositioning || !(ps->collisionRadius > 0.0f))
        return false;
    // The pass writes what a calculation reads: it runs only while no calculation or job holds the system.
    if (!Claim(ps->isDoneThread))
        return false;
    // Gives the claim back on every way out, the early returns included. It is declared before the
    // lock, so the lock is released first and the system is handed back last.
    struct Release {
        MeadowParticlesC* system;
        ~Release() { Store(system->isDoneThread, true); }
    } release{ps};
    Transil::Lock lock(ps);
    MeadowCache* c = ps->meadowCache;
    const int32_t n = Load(ps->particleCount);
    // The loop below indexes these arrays up to the count without further checks, so one that does
    // not fit ends the pass before anything is written.
    if (c == nullptr || !Fits(c->life, n) || !Fits(c->birth, n) || !Fits(c->velocity, n) || !Fits(c->position, n) ||
        !Fits(c->collisionParticlePosition, n) || !Fits(c->changedByPropertyDeath, n))
        return false;
    const int32_t eventCount = ps->events != nullptr ? ps->events->get_Count() : 0;
    ColliderList planes = ps->colliders;
    if (planes != nullptr) {
        // The planes are brought up to date once, before the loop, so every particle meets the
        // same planes.
        for (int32_t k = 0; k < planes->get_Count(); ++k) {
            if (MeadowColliderC* collider = planes->get_Item(k))
                collider->UpdatePlane();
        }
    }
    if (!Fits(c->noForce, n)) {
        c->noForce = Transil::Array<bool>::New(n);
    }
    MeadowC* manager = Load(MeadowC::reference);
    const float sleep = MeadowC::collisionSleepVelocity;
    // Draws anew for each bounce, so two particles hitting the same surface can leave in different
    // directions.
    auto random = [ps]() { return RandomRange(ps->internalRandom01, ps->bounceRandomMin, ps->bounceRandomMax); };
    for (int32_t i = 0; i < n; ++i) {
        const float life = (*c->life)[i];
        if (life == 0.0f || life >= ps->lifetime || (*c->noForce)[i])
            continue;
        Vector3& position = (*c->position)[i];
        Vector3& velocity = (*c->velocity)[i];
        // The planes act in list order, each on the position and velocity the one before it left,
        // so a particle in a corner can bounce several times in one pass.
        for (int32_t k = 0; planes != nullptr && k < planes->get_Count(); ++k) {
            MeadowColliderC* collider = planes->get_Item(k);
            if (collider == nullptr || !collider->enabled || !IsLive(collider->transform) ||
                collider->plane.GetSide(position))
                continue;
            // The ray runs from behind the plane along its normal, so the distance to the plane is
            // the way back: from (0, -0.5, 0) under a floor at 0 it is 0.5. At distance 0 the
            // particle stays where it is and only bounces.
            VexilEngine::Ray ray;
            ray.Ctor(position, collider->plane.get_normal());
            float enter = 0.0f;
            if (collider->plane.Raycast(ray, enter) && enter > 0.0f)
                position = ray.GetPoint(enter);
            // The event reports the velocity before the bounce, so it is kept before being
            // overwritten.
            const Vector3 pre = velocity;
            velocity = Reflected(velocity, collider->plane.get_normal() + random()) * ps->bounciness;
            ps->LoseLifetime(i);
            if (eventCount > 0)
                ps->SendEvent(EVENTTYPEC::Collision, i, pre, collider->transform);
        }
        // Tested after the planes, so a particle slowed by its bounces comes to rest here and is
        // spared the raycast.
        if (velocity.get_magnitude() <= sleep) {
            velocity = Vector3{};
            continue;
        }
        const Vector3 from = (*c->collisionParticlePosition)[i];
        const Vector3 dir = (position - from).get_normalized();
        // The radius lengthens the ray past the particle's centre: a step from height 2 to 0.8
        // looks 1.2 plus the radius ahead.
        const float length = Vector3::Distance(from, position) + ps->collisionRadius;
        VexilEngine::Transform* hitTransform = nullptr;
        VexilEngine::Collider* hitCollider = nullptr;
        VexilEngine::Collider2D* hitCollider2D = nullptr;
        Vector3 normal, point;
        if (ps->collisionType == COLLISIONTYPEC::Physics2D) {
            VexilEngine::RaycastHit2D hit =
                VexilEngine::Physics2D::Raycast(Vector2{from.x, from.y}, Vector2{dir.x, dir.y}, length,
                                                ps->collisionMask, ps->minCollisionDepth, ps->maxCollisionDepth);
            if (hit.get_collider() == nullptr)
                continue;
            hitCollider2D = hit.get_collider();
            hitTransform = hit.get_transform();
            normal = Vector3{hit.get_normal().x, hit.get_normal().y, 0.0f};
            point = Vector3{hit.get_point().x, hit.get_point().y, 0.0f};
            // The particle returns to where its step began, not to the hit point, which would
            // leave it touching the collider; the hit point goes to the manipulators' event.
            position = from;
            const Vector3 pre = velocity;
            velocity = Reflected(velocity, normal + random()) * ps->bounciness;
            ps->LoseLifetime(i);
            if (ps->affectRigidbodies) {
                if (VexilEngine::Rigidbody2D* body = hit.get_rigidbody()) {
                    const Vector3 force = velocity * ps->mass;
                    body->AddForceAtPosition(Vector2{force.x, force.y}, Vector2{position.x, position.y});
                }
            }
            if (eventCount > 0)
                ps->SendEvent(EVENTTYPEC::Collision, i, pre, hitTransform, hitCollider2D);
        } else {
            VexilEngine::RaycastHit hit{};
            if (!VexilEngine::Physics::Raycast(from, dir, hit, length, ps->collisionMask))
                continue;
            hitCollider = hit.get_collider();
            hitTransform = hit.get_transform();
            normal = hit.get_normal();
            point = hit.get_point();
            position = from;
            const Vector3 pre = velocity;
            velocity = Reflected(velocity, normal + random()) * ps->bounciness;
            ps->LoseLifetime(i);
            if (ps->affectRigidbodies) {
                if (VexilEngine::Rigidbody* body = hit.get_rigidbody())
                    body->AddForceAtPosition(velocity * ps->mass, position);
            }
            if (eventCount > 0)
                ps->SendEvent(EVENTTYPEC::Collision, i, pre, hitTransform, hitCollider);
        }
        // Reached only after a physics hit, since the branches above continue without one; a
        // bounce off a plane alone does not call the manipulators.
        auto callbacks = [&](ManipulatorList list) {
            for (int32_t k = 0; list != nullptr && k < list->get_Count(); ++k) {
                ManipulatorObjectC* m = list->get_Item(k);
                if (m == nullptr || !m->trackParticles || !m->sendEventCollision || m->transform == nullptr ||
                    !m->Contains(position, m->transform->position))
                    continue;
                // A manipulator has one event particle, filled anew for each hit, so filling and
                // sending stay together under its lock.
                Transil::Lock manipulatorLock(m);
                MeadowEventParticle* e = m->manipulatorEventParticle;
                // Fills in the particle's own values first; the collision's are set on top. The
                // collider of the physics type not in use stays null.
                ps->UpdateEventParticle(e, i);
                e->collisionCollider = hitCollider;
                e->collisionCollider2D = hitCollider2D;
                e->collisionParticlePosition = point;
                e->collisionTransform = hitTransform;
                m->SendParticleEventCollision();
            }
        };
        if (ps->hasEventManipulatorLocal)
            callbacks(ps->manipulators);
        if (ps->hasEventManipulatorGlobal && manager != nullptr)
            callbacks(manager->manipulators);
    }
    return true;
}

}  // namespace Meadow
