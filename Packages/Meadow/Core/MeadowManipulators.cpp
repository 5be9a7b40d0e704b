// Manipulators: the transform snapshot, the volume tests and filters, the forces, the tracking lists and clones.
#include "Packages/Meadow/Core/MeadowManipulators.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Platform/Transil/Monitor.h"

#include <algorithm>
#include <cmath>

using VexilEngine::Quaternion;
using VexilEngine::Vector3;

// The registered numbers are written out by hand and have to agree with the C++ enum. Shared names
// do not share numbers across enums: Vortex is 6 here and 11 among the property types.
TRANSIL_DEFINE_ENUM(Meadow::MANIPULATORTYPEC, "Meadow", "MANIPULATORTYPEC", "Packages")
{
    b.Value("None", 0);
    b.Value("Attractor", 1);
    b.Value("AttractorGravitational", 2);
    b.Value("Repellent", 3);
    b.Value("Property", 4);
    b.Value("Combined", 5);
    b.Value("Vortex", 6);
}
TRANSIL_DEFINE_ENUM(Meadow::MANIPULATORSHAPEC, "Meadow", "MANIPULATORSHAPEC", "Packages")
{
    b.Value("Sphere", 0);
    b.Value("Box", 1);
}
// The place of a name in the table is its value, for example Death is 6 and Turbulence 14. A name
// inserted in the middle would shift all that follow, and the loop's 15 must grow with the table.
TRANSIL_DEFINE_ENUM(Meadow::MANIPULATORPROPERTYTYPEC, "Meadow", "MANIPULATORPROPERTYTYPEC", "Packages")
{
    const char* names[] = {"None",          "Color",  "Velocity",   "AdditiveVelocity",  "Size",
                           "Target",        "Death",  "Attractor",  "Gravitational",     "Repellent",
                           "LifetimeColor", "Vortex", "MeshTarget", "SkinnedMeshTarget", "Turbulence"};
    for (int32_t i = 0; i < 15; ++i)
        b.Value(names[i], i);
}
TRANSIL_DEFINE_ENUM(Meadow::MANIPULATORPROPERTYTRANSITIONC, "Meadow", "MANIPULATORPROPERTYTRANSITIONC", "Packages")
{
    b.Value("None", 0);
    b.Value("Lerp", 1);
    b.Value("Linear", 2);
}
TRANSIL_DEFINE_ENUM(Meadow::TARGETSORTINGC, "Meadow", "TARGETSORTINGC", "Packages")
{
    b.Value("Scrambled", 0);
    b.Value("Linear", 1);
    b.Value("Reversed", 2);
}

namespace Meadow {

// Registers T as a public, serializable reference type derived from Transil::Object. The braces
// after each use are the body that lists its members. The macro is undefined again below the last
// record.
#define MEADOW_MANIPULATOR_RECORD(T, NAME)                                                                    \
    TRANSIL_DEFINE_RECORD(T, "Meadow", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

MEADOW_MANIPULATOR_RECORD(ManipulatorParticle, "ManipulatorParticle") { TRANSIL_CONSTRUCTOR(Ctor); }

MEADOW_MANIPULATOR_RECORD(MeadowTransformC, "MeadowTransformC")
{
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SetFromTransform);
    TRANSIL_METHOD(GetFromTransform);
    TRANSIL_METHOD(SetLocalPosition);
    TRANSIL_METHOD(GetInstanceID);
    TRANSIL_METHOD(Clone);
}

MEADOW_MANIPULATOR_RECORD(ManipulatorPropertyC, "ManipulatorPropertyC")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(UpdateTarget);
    TRANSIL_METHOD(SetLocalTargetsPosition);
    TRANSIL_METHOD(SetLocalVelocity);
    TRANSIL_METHOD(TargetSorting);
    TRANSIL_METHOD(SetMeshTarget);
    TRANSIL_METHOD(SetSkinnedMeshTarget);
    TRANSIL_METHOD(UpdateMeshTarget);
    TRANSIL_METHOD(UpdateSkinnedMeshTarget);
    TRANSIL_METHOD(Clone);
}

MEADOW_MANIPULATOR_RECORD(ManipulatorObjectC, "ManipulatorObjectC")
{
    TRANSIL_METHOD(SetLocalTargetsPosition);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Contains);
    TRANSIL_METHOD(LifetimeFilter);
    TRANSIL_METHOD(ParticleFilter);
    TRANSIL_METHOD(AddParticle);
    TRANSIL_METHOD(RemoveParticle);
    TRANSIL_METHOD(ContainsParticle);
    TRANSIL_METHOD(AddNonAffectedParticle);
    TRANSIL_METHOD(RemoveNonAffectedParticle);
    TRANSIL_METHOD(ContainsNonAffectedParticle);
    TRANSIL_METHOD(SendParticleEventEnter);
    TRANSIL_METHOD(SendParticleEventExit);
    TRANSIL_METHOD(SendParticleEventBirth);
    TRANSIL_METHOD(SendParticleEventDeath);
    TRANSIL_METHOD(SendParticleEventCollision);
    TRANSIL_METHOD(GetParticles);
    TRANSIL_METHOD(Clone);
}

#undef MEADOW_MANIPULATOR_RECORD

// An entry is a pair of numbers and not a pointer to the system. The system id serves as an index
// into the manager's particleSystems when GetParticle or GetParticles looks the particle up.
void ManipulatorParticle::Ctor(int32_t newParticleSystemId, int32_t newParticleId)
{
    particleSystemId = newParticleSystemId;
    particleId = newParticleId;
}

// Copies the engine transform into plain fields, which the particle passes then read. When the
// transform is gone, available turns false and the other fields keep their last values, so readers
// must test available first.
bool MeadowTransformC::Update()
{
    if (!VexilEngine::Object::op_Implicit(transform)) {
        available = false;
        return false;
    }
    instanceID = transform->GetInstanceID();
    available = true;
    position = transform->get_position();
    forward = transform->get_forward();
    up = transform->get_up();
    right = transform->get_right();
    rotation = transform->get_rotation();
    // The conjugate, which equals the inverse for a unit quaternion. A quarter turn about y, about
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
    inverseRotation = Quaternion{-rotation.x, -rotation.y, -rotation.z, rotation.w};
    localScale = transform->get_localScale();
    return available;
}

// Takes the snapshot at once, so the fields are usable without a separate Update. The result is
// not returned; a failure shows in available.
void MeadowTransformC::SetFromTransform(VexilEngine::Transform* otherTransform)
{
    transform = otherTransform;
    Update();
}

// Writes the snapshot into otherTransform and reads nothing from it. The values are as old as the
// last Update. Position and rotation go through the setters of the same names, while the scale is
// the local one.
void MeadowTransformC::GetFromTransform(VexilEngine::Transform* otherTransform)
{
    if (!VexilEngine::Object::op_Implicit(otherTransform))
        return;
    otherTransform->set_position(position);
    otherTransform->set_rotation(rotation);
    otherTransform->set_localScale(localScale);
}

// Uses the live position of the transform and not the snapshot. If either transform is missing,
// localPosition keeps its former value.
void MeadowTransformC::SetLocalPosition(VexilEngine::Transform* otherTransform)
{
    if (VexilEngine::Object::op_Implicit(transform) && VexilEngine::Object::op_Implicit(otherTransform))
        localPosition = otherTransform->InverseTransformPoint(transform->get_position());
}

// The copy points to the same engine transform. It needs an Update of its own before use, which
// reads instanceID, inverseRotation and localScale afresh.
MeadowTransformC* MeadowTransformC::Clone()
{
    auto* copy = Transil::New<MeadowTransformC>();
    copy->transform = transform;
    copy->available = available;
    copy->position = position;
    copy->forward = forward;
    copy->up = up;
    copy->right = right;
    copy->rotation = rotation;
    return copy;
}

// The defaults make a new manipulator inert: with a strength of 0, CalculateManipulatorOn turns it
// away before any force, tracking or property change. Type, size and strength have to be set
// before it does anything.
void ManipulatorObjectC::Ctor()
{
    type = MANIPULATORTYPEC::None;
    property = Transil::New<ManipulatorPropertyC>();
    properties = Transil::New<Transil::List<ManipulatorPropertyC*>>();
    affects = 0;
    transform = Transil::New<MeadowTransformC>();
    shape = MANIPULATORSHAPEC::Sphere;
    size = 0.0f;
    bounds = VexilEngine::Bounds{};
    strength = 0.0f;
    strengthSmoothing = 1.0f;
    // A value of 1 makes DistanceArgument return the plain distance.
    strengthDistanceEffect = 1.0f;
    enabled = true;
    inverseBounds = false;
    manipulatorId = 0;
    willAffect = true;
    applyLifetimeFilter = false;
    lifetimeFilterMinimum = 0.0f;
    lifetimeFilterMaximum = 1.0f;
    applyParticleFilter = false;
    particleFilterMinimum = 0.0f;
    particleFilterMaximum = 1.0f;
    unfolded = false;
    trackParticles = false;
    // These switches start on, but a callback also needs a subscriber that Update has noted in the
    // matching initializedEvent flag.
    sendEventEnter = sendEventExit = sendEventBirth = sendEventDeath = sendEventCollision = true;
    sendEventsUnfolded = false;
    // Both lists are created here because AddParticle and AddNonAffectedParticle add to them
    // without a null test.
    particles = Transil::New<Transil::List<ManipulatorParticle*>>();
    nonAffectedParticles = Transil::New<Transil::List<ManipulatorParticle*>>();
    // One record serves every callback of this manipulator. It is filled just before a raise, so
    // filling and raising belong under the same lock.
    manipulatorEventParticle = Transil::New<MeadowEventParticle>();
}

// Prepares the manipulator for the passes that follow. If the transform is gone or the manipulator
// is disabled, it returns before touching the rest, so the id, the subscriber flags and the
// tracked list stay as they were.
void ManipulatorObjectC::Update()
{
    if (transform == nullptr || !transform->Update() || !enabled)
        return;
    // The id is the transform's instance id, the same number that ProtectParticleFromManipulator
    // stores in the cache. The exclusion test compares the two.
    manipulatorId = transform->instanceID;
    if (trackParticles) {
        // Subscribers are noted once per Update, so one added afterwards is first called after the
        // next Update. With tracking off the flags are left alone.
        initializedEventEnter = static_cast<bool>(particleEventEnter);
        initializedEventExit = static_cast<bool>(particleEventExit);
        initializedEventBirth = static_cast<bool>(particleEventBirth);
        initializedEventDeath = static_cast<bool>(particleEventDeath);
        initializedEventCollision = static_cast<bool>(particleEventCollision);
    } else if (particles != nullptr && particles->get_Count() > 0) {
        Transil::Lock lock(this);
        // With tracking switched off, the list is emptied without raising an exit for its
        // particles.
        particles->Clear();
    }
    if (type != MANIPULATORTYPEC::Property && type != MANIPULATORTYPEC::Combined)
        return;
    if (property != nullptr) {
        property->Update();
        // The velocity is given in the manipulator's own axes and turned into world axes here.
        // With a quarter turn about y, (0, 0, 1) becomes (1, 0, 0). It is computed anew on each
        // Update because the transform may have turned.
        property->localVelocity = transform->rotation * property->velocity;
    }
    if (properties != nullptr) {
        for (int32_t i = 0; i < properties->get_Count(); ++i) {
            if (ManipulatorPropertyC* entry = properties->get_Item(i)) {
                entry->Update();
                entry->localVelocity = transform->rotation * entry->velocity;
            }
        }
    }
}

// Passes the transform on to the single property and to every non-null entry of the list, whatever
// the manipulator's type.
void ManipulatorObjectC::SetLocalTargetsPosition(VexilEngine::Transform* otherTransform)
{
    if (property != nullptr)
        property->SetLocalTargetsPosition(otherTransform);
    if (properties != nullptr) {
        for (int32_t i = 0; i < properties->get_Count(); ++i) {
            if (ManipulatorPropertyC* entry = properties->get_Item(i))
                entry->SetLocalTargetsPosition(otherTransform);
        }
    }
}

// Tells whether a point counts as inside a volume centred at mPosition, with inverseBounds
// swapping inside and outside. For a sphere the surface belongs to both modes: with size 2,
// distance 2 gives true either way. For a box the inverse is the exact opposite.
bool ManipulatorObjectC::Contains(Vector3 position, Vector3 mPosition)
{
    if (shape == MANIPULATORSHAPEC::Box) {
        const Quaternion inverse = transform != nullptr ? transform->inverseRotation : Quaternion::get_identity();
        // The offset from the centre is turned into the box's axes, since bounds knows no
        // rotation. For a box turned a quarter about y, the offset (1, 0, 0) becomes (0, 0, 1) and
        // is tested against the z extent.
        const bool inside = bounds.Contains(inverse * (position - mPosition));
        return inverseBounds ? !inside : inside;
    }
    const float distance = Vector3::Distance(position, mPosition);
    return inverseBounds ? distance >= size : distance <= size;
}

// Compares the share of the lifetime that has passed, both ends included: a life of 25 out of 100
// gives 0.25, which passes limits of 0.25 to 0.5. Without the filter every particle passes.
bool ManipulatorObjectC::LifetimeFilter(float life, float total)
{
    if (!applyLifetimeFilter)
        return true;
    const float share = life / total;
    return lifetimeFilterMinimum <= share && share <= lifetimeFilterMaximum;
}

bool ManipulatorObjectC::ParticleFilter(int32_t p, int32_t total)
{
    if (!applyParticleFilter)
        return true;
    // Both numbers are converted first, as an integer division would give 0 for every index below
    // the total. The share goes by index: with 4 particles it is 0, 0.25, 0.5 and 0.75, so the
    // last one does not reach 1.
    const float share = float(p) / float(total);
    return particleFilterMinimum <= share && share <= particleFilterMaximum;
}

// Scales the distance that the force is computed from. An effect of 2 turns a distance of 6 into
// 3, so the particle is treated as nearer. An effect of 0 or less gives a constant 10, which
// avoids the division and makes the result independent of the distance.
float ManipulatorObjectC::DistanceArgument(Vector3 particlePosition, Vector3 manipulatorPosition)
{
    return strengthDistanceEffect > 0.0f
               ? Vector3::Distance(manipulatorPosition, particlePosition) / strengthDistanceEffect
               : 10.0f;
}

// Hands the snapshot's up axis, or the world's when there is no transform, to the shared force
// function. The caller stores the velocity only when the result is true.
bool ManipulatorObjectC::ApplyForce(Vector3& velocity, Vector3 particlePosition, Vector3 manipulatorPosition, float d,
                                    float t)
{
    const Vector3 up = transform != nullptr ? transform->up : Vector3::get_up();
    return BlendManipulatorForce(type, strength, strengthSmoothing, up, velocity, particlePosition, manipulatorPosition,
                                 d, t);
}

// Appends without looking for a duplicate, so the caller checks ContainsParticle first and holds
// the same lock across both calls. That nesting needs a monitor which its owning thread may enter
// again.
void ManipulatorObjectC::AddParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    particles->Add(Transil::New<ManipulatorParticle>(particleSystemId, particleId));
}

// Removes the first match and returns at once, so the shift caused by RemoveAt cannot upset the
// loop. False means the particle was not listed.
bool ManipulatorObjectC::RemoveParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    if (particles == nullptr)
        return false;
    for (int32_t i = 0; i < particles->get_Count(); ++i) {
        ManipulatorParticle* entry = particles->get_Item(i);
        // Both ids must match: the list of a global manipulator mixes particles of several
        // systems, and their indices overlap.
        if (entry != nullptr && entry->particleSystemId == particleSystemId && entry->particleId == particleId) {
            particles->RemoveAt(i);
            return true;
        }
    }
    return false;
}

// A linear search, run for each particle on each pass while tracking is on, so its cost grows with
// the number of tracked particles.
bool ManipulatorObjectC::ContainsParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    if (particles == nullptr)
        return false;
    for (int32_t i = 0; i < particles->get_Count(); ++i) {
        ManipulatorParticle* entry = particles->get_Item(i);
        if (entry != nullptr && entry->particleSystemId == particleSystemId && entry->particleId == particleId)
            return true;
    }
    return false;
}

// Listed particles are left alone inside the volume by CalculateManipulatorOn. Duplicates are not
// filtered: a particle added twice has to be removed twice.
void ManipulatorObjectC::AddNonAffectedParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    nonAffectedParticles->Add(Transil::New<ManipulatorParticle>(particleSystemId, particleId));
}

// Takes away one entry per call and returns false when there was none.
bool ManipulatorObjectC::RemoveNonAffectedParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    if (nonAffectedParticles == nullptr)
        return false;
    for (int32_t i = 0; i < nonAffectedParticles->get_Count(); ++i) {
        ManipulatorParticle* entry = nonAffectedParticles->get_Item(i);
        if (entry != nullptr && entry->particleSystemId == particleSystemId && entry->particleId == particleId) {
            nonAffectedParticles->RemoveAt(i);
            return true;
        }
    }
    return false;
}

// The caller in CalculateManipulatorOn looks at the count first, so an empty list costs neither
// the lock nor the search.
bool ManipulatorObjectC::ContainsNonAffectedParticle(int32_t particleSystemId, int32_t particleId)
{
    Transil::Lock lock(this);
    if (nonAffectedParticles == nullptr)
        return false;
    for (int32_t i = 0; i < nonAffectedParticles->get_Count(); ++i) {
        ManipulatorParticle* entry = nonAffectedParticles->get_Item(i);
        if (entry != nullptr && entry->particleSystemId == particleSystemId && entry->particleId == particleId)
            return true;
    }
    return false;
}

// The count is taken under the lock, since workers may add and remove entries meanwhile. It can be
// out of date as soon as the lock is released.
int32_t ManipulatorObjectC::TrackedCount()
{
    Transil::Lock lock(this);
    return particles != nullptr ? particles->get_Count() : 0;
}

// The entry for callers that rely on willAffect. GlobalManipulatorsOfSystem goes straight to
// CalculateManipulatorOn instead, because it decides by its own per-system array.
void MeadowParticlesC::CalculateManipulator(MeadowParticlesC* ps, ManipulatorObjectC* m, int32_t p, float t, float life,
                                            Vector3 particlePosition, Vector3 manipulatorPosition,
                                            float manipulatorDistance, bool localSpace)
{
    if (m != nullptr && m->willAffect)
        CalculateManipulatorOn(ps, m, p, t, life, particlePosition, manipulatorPosition, manipulatorDistance,
                               localSpace);
}

// Applies the list of global manipulators to all particles of one system. Whether a manipulator
// reaches this system comes from globalManipulatorAffected, prepared for this system, and not from
// a field of the manipulator that several systems share.
void MeadowParticlesC::GlobalManipulatorsOfSystem(MeadowParticlesC* ps, ManipulatorList list)
{
    MeadowCache* c = ps->meadowCache;
    // Loaded once, so the size checks and the loop work with the same number.
    const int32_t n = Load(ps->particleCount);
    Vectors local = ps->globalManipulatorPositions;
    Bools affected = ps->globalManipulatorAffected;
    if (list == nullptr || c == nullptr || local == nullptr || affected == nullptr || !Fits(c->position, n) ||
        !Fits(c->life, n))
        return;
    // The manipulators as this system's preparation saw them: their count, layer test and local positions.
    const int32_t count = std::min(std::min(list->get_Count(), local->Length()), affected->Length());
    const float t = Load(MeadowC::globalDeltaTime);
    // True means the specialized sphere path has done the whole job, and going on would apply the
    // manipulators twice.
    if (GlobalSpheresOfSystem(ps, list, count, affected, t))
        return;
    // Particles form the outer loop, so each particle meets the manipulators in list order, and
    // the velocity left by one is what the next starts from.
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t i = 0; i < count; ++i) {
            ManipulatorObjectC* m = list->get_Item(i);
            if (m == nullptr || m->transform == nullptr || !(*affected)[i])
                continue;
            // For a system in local space, the positions come from the array made during
            // preparation. Otherwise the manipulator's own snapshot will do.
            const Vector3 mPos = ps->localSpace ? (*local)[i] : m->transform->position;
            // Read inside the inner loop, so a position changed by one manipulator is what the
            // next one sees.
            const Vector3 P = (*c->position)[p];
            CalculateManipulatorOn(ps, m, p, t, (*c->life)[p], P, mPos, m->DistanceArgument(P, mPos), ps->localSpace);
        }
    }
}

// Runs one manipulator on one particle in a fixed order: rejections, volume test, protection,
// tracking, force, property changes. p must be below the system's particleCount, as here only a
// negative index is turned away.
void MeadowParticlesC::CalculateManipulatorOn(MeadowParticlesC* ps, ManipulatorObjectC* m, int32_t p, float t,
                                              float life, Vector3 particlePosition, Vector3 manipulatorPosition,
                                              float manipulatorDistance, bool localSpace)
{
    // The cheap rejections first: a strength of exactly 0 does nothing at all.
    if (m == nullptr || !m->enabled || m->transform == nullptr || !m->transform->available || m->strength == 0.0f)
        return;
    if (m->applyLifetimeFilter && !m->LifetimeFilter(life, ps->lifetime))
        return;
    // A particle that a filter rejects leaves before the tracking, so it is neither entered nor
    // taken off the list while the filter keeps it out.
    if (m->applyParticleFilter && !m->ParticleFilter(p, ps->particleCount))
        return;
    MeadowCache* c = ps->meadowCache;
    const int32_t n = ps->particleCount;
    if (c == nullptr || p < 0 || !Fits(c->velocity, n))
        return;
    bool inside;
    if (localSpace) {
        // Both points are turned by the system's inverse rotation before the test. Turning both
        // leaves their distance unchanged, so this matters for a box and not for a sphere.
        const Quaternion r = ps->particleSystemInverseRotation;
        inside = m->Contains(r * particlePosition, r * manipulatorPosition);
    } else {
        inside = m->Contains(particlePosition, manipulatorPosition);
    }
    if (inside) {
        // A protected particle is neither moved, changed nor tracked.
        if (Fits(c->excludeFromManipulatorId, n) && (*c->excludeFromManipulatorId)[p] == m->manipulatorId)
            return;
        // These exclusions hold inside the volume only. A particle that was already listed when it
        // became protected therefore stays listed until it leaves, and the exit is then handled as
        // usual.
        if (m->nonAffectedParticles != nullptr && m->nonAffectedParticles->get_Count() > 0 &&
            m->ContainsNonAffectedParticle(ps->particleSystemId, p))
            return;
    }
    if (m->trackParticles) {
        // The list, the record and the callbacks under the manipulator's monitor: a global manipulator is
        // reached by several systems' workers at once.
        Transil::Lock lock(m);
        // Only a change counts: inside but not listed is an entry, listed but not inside is an
        // exit. The other two combinations do nothing, so a particle that stays inside for ten
        // passes raises one enter.
        const bool listed = m->ContainsParticle(ps->particleSystemId, p);
        if (inside && !listed) {
            if (Fits(c->manipulatorId, n))
                (*c->manipulatorId)[p] = m->manipulatorId;
            // The particle is listed before the callback runs, so a handler that asks
            // ContainsParticle finds it.
            m->AddParticle(ps->particleSystemId, p);
            // Switching the event off saves filling the record and the call, while the list is
            // still kept.
            if (m->sendEventEnter) {
                ps->UpdateEventParticle(m->manipulatorEventParticle, p);
                m->SendParticleEventEnter();
            }
        } else if (!inside && listed) {
            if (Fits(c->manipulatorId, n))
                (*c->manipulatorId)[p] = 0;
            // Taken off the list before the exit is raised, so a handler no longer finds the
            // particle there.
            m->RemoveParticle(ps->particleSystemId, p);
            if (m->sendEventExit) {
                ps->UpdateEventParticle(m->manipulatorEventParticle, p);
                m->SendParticleEventExit();
            }
        }
    }
    // The flag holds back the velocity change alone. Tracking has already happened, and the
    // property changes below still run.
    const bool noForce = Fits(c->noForce, n) && (*c->noForce)[p];
    if (inside && !ps->onlySourcePositioning && !noForce) {
        // The force works on a copy, which goes back into the cache only when ApplyForce reports a
        // change.
        Vector3 v = (*c->velocity)[p];
        if (m->ApplyForce(v, particlePosition, manipulatorPosition, manipulatorDistance, t))
            (*c->velocity)[p] = v;
    }
    // The property changes run inside the volume and out (outside they hand colours back and finish journeys).
    if (m->type == MANIPULATORTYPEC::Property) {
        if (m->property != nullptr)
            PropertyManipulator(ps, m, m->property, p, t, particlePosition, manipulatorPosition, manipulatorDistance,
                                localSpace, inside);
    } else if (m->type == MANIPULATORTYPEC::Combined && m->properties != nullptr) {
        // The entries run in list order. All of them receive the same particlePosition, the one
        // passed in, even if an earlier entry has changed the cache.
        for (int32_t i = 0; i < m->properties->get_Count(); ++i) {
            if (ManipulatorPropertyC* entry = m->properties->get_Item(i))
                PropertyManipulator(ps, m, entry, p, t, particlePosition, manipulatorPosition, manipulatorDistance,
                                    localSpace, inside);
        }
    }
}

// Shields one particle from one manipulator. There is a single slot per particle, so protecting it
// from a second manipulator replaces the first. The transform is updated here because its instance
// id is needed now, possibly before the manipulator's own Update has run. If it is unavailable or
// the index is out of range, nothing happens.
void MeadowParticlesC::ProtectParticleFromManipulator(int32_t particle, ManipulatorObjectC* manipulator)
{
    if (manipulator == nullptr || manipulator->transform == nullptr || !manipulator->transform->Update())
        return;
    MeadowCache* c = meadowCache;
    if (c != nullptr && c->excludeFromManipulatorId != nullptr && particle >= 0 &&
        particle < c->excludeFromManipulatorId->Length())
        (*c->excludeFromManipulatorId)[particle] = manipulator->transform->instanceID;
}

// Clears the slot to 0, whichever manipulator it named.
void MeadowParticlesC::RemoveParticleProtection(int32_t particle)
{
    MeadowCache* c = meadowCache;
    if (c != nullptr && c->excludeFromManipulatorId != nullptr && particle >= 0 &&
        particle < c->excludeFromManipulatorId->Length())
        (*c->excludeFromManipulatorId)[particle] = 0;
}

// The index is a place in the tracking list, and a place outside it gives null. The lock keeps the
// list from shrinking between the range check and the read.
MeadowEventParticle* ManipulatorObjectC::GetParticle(int32_t index)
{
    Transil::Lock lock(this);
    if (particles == nullptr || index < 0 || index >= particles->get_Count())
        return nullptr;
    ManipulatorParticle* entry = particles->get_Item(index);
    return entry != nullptr ? GetParticle(entry->particleSystemId, entry->particleId) : nullptr;
}

// Returns a new record on each call, so the caller may keep it. With no manager or a system id
// outside its list, the record comes back with its initial values and not as null.
MeadowEventParticle* ManipulatorObjectC::GetParticle(int32_t particleSystemId, int32_t particleId)
{
    auto* record = Transil::New<MeadowEventParticle>();
    MeadowC* manager = Load(MeadowC::reference);
    if (manager == nullptr || manager->particleSystems == nullptr || particleSystemId < 0 ||
        particleSystemId >= manager->particleSystems->get_Count())
        return record;
    if (MeadowParticlesC* system = manager->particleSystems->get_Item(particleSystemId))
        system->UpdateEventParticle(record, particleId);
    return record;
}

// Returns a snapshot of every tracked particle, empty when there is none or no manager. Entries
// whose system cannot be found are left out, so the list may be shorter than TrackedCount.
Transil::List<MeadowEventParticle*>* ManipulatorObjectC::GetParticles()
{
    auto* list = Transil::New<Transil::List<MeadowEventParticle*>>();
    Transil::Lock lock(this);
    MeadowC* manager = Load(MeadowC::reference);
    if (particles == nullptr || manager == nullptr || manager->particleSystems == nullptr)
        return list;
    for (int32_t i = 0; i < particles->get_Count(); ++i) {
        ManipulatorParticle* entry = particles->get_Item(i);
        if (entry == nullptr || entry->particleSystemId < 0 ||
            entry->particleSystemId >= manager->particleSystems->get_Count())
            continue;
        if (MeadowParticlesC* system = manager->particleSystems->get_Item(entry->particleSystemId)) {
            // The shared callback record is used as scratch space, which the lock protects from a
            // worker raising an event. Each result has to be a clone, or all entries would show
            // the last particle.
            system->UpdateEventParticle(manipulatorEventParticle, entry->particleId);
            list->Add(manipulatorEventParticle->Clone());
        }
    }
    return list;
}

// The record must have been filled for the particle beforehand. The sendEvent switch is the
// caller's business, as this tests only whether Update noted a subscriber.
void ManipulatorObjectC::SendParticleEventEnter()
{
    if (initializedEventEnter)
        particleEventEnter.Raise(manipulatorEventParticle);
}
void ManipulatorObjectC::SendParticleEventExit()
{
    if (initializedEventExit)
        particleEventExit.Raise(manipulatorEventParticle);
}
// Before an Update with trackParticles set has noted a subscriber, nothing is raised, even if one
// has been added.
void ManipulatorObjectC::SendParticleEventBirth()
{
    if (initializedEventBirth)
        particleEventBirth.Raise(manipulatorEventParticle);
}
// Raising leaves the tracking list as it is; taking the dead particle off the list is a separate
// step for the caller.
void ManipulatorObjectC::SendParticleEventDeath()
{
    if (initializedEventDeath)
        particleEventDeath.Raise(manipulatorEventParticle);
}
void ManipulatorObjectC::SendParticleEventCollision()
{
    if (initializedEventCollision)
        particleEventCollision.Raise(manipulatorEventParticle);
}

// Builds on a fresh object, so what is not copied keeps the constructor's defaults. The copy
// starts with empty tracking and non-affected lists of its own, and its subscriber flags are noted
// by its own Update.
ManipulatorObjectC* ManipulatorObjectC::Clone()
{
    auto* copy = Transil::New<ManipulatorObjectC>();
    copy->type = type;
    if (property != nullptr)
        copy->property = property->Clone();
    if (properties != nullptr) {
        for (int32_t i = 0; i < properties->get_Count(); ++i) {
            ManipulatorPropertyC* entry = properties->get_Item(i);
            // The constructor left this list empty, so the entries keep their order and index. A
            // null entry becomes a default property, which keeps the later ones in their places.
            copy->properties->Add(entry != nullptr ? entry->Clone() : Transil::New<ManipulatorPropertyC>());
        }
    }
    copy->affects = affects;
    // The snapshot is a new object, but it points to the same engine transform. After Update, both
    // manipulators therefore carry the same id, and a particle protected from one is protected
    // from the other.
    copy->transform = transform != nullptr ? transform->Clone() : Transil::New<MeadowTransformC>();
    copy->size = size;
    copy->shape = shape;
    copy->bounds = bounds;
    copy->strength = strength;
    copy->strengthSmoothing = strengthSmoothing;
    copy->strengthDistanceEffect = strengthDistanceEffect;
    copy->enabled = enabled;
    copy->applyLifetimeFilter = applyLifetimeFilter;
    copy->lifetimeFilterMinimum = lifetimeFilterMinimum;
    copy->lifetimeFilterMaximum = lifetimeFilterMaximum;
    copy->applyParticleFilter = applyParticleFilter;
    copy->particleFilterMinimum = particleFilterMinimum;
    copy->particleFilterMaximum = particleFilterMaximum;
    copy->inverseBounds = inverseBounds;
    copy->trackParticles = trackParticles;
    copy->sendEventEnter = sendEventEnter;
    copy->sendEventExit = sendEventExit;
    copy->sendEventBirth = sendEventBirth;
    copy->sendEventDeath = sendEventDeath;
    copy->sendEventCollision = sendEventCollision;
    return copy;
}

}  // namespace Meadow
