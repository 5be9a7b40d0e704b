// Particle events: the records, the dispatch of one moment of a particle (SendEvent), the death dispatch with the
// tracking manipulators' death callbacks (SendDeathEvents), the timers, and the emissions into other systems,
// which wait in the target's list until the main thread applies them in a fixed order.
#include "Packages/Meadow/Core/MeadowEvents.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Platform/Transil/Monitor.h"

#include <algorithm>
#include <atomic>

using VexilEngine::Color32;
using VexilEngine::Vector3;

// The names and numbers repeat the enum class in the header by hand, so a value added or
// renumbered there has to be changed here too. The same holds for the two enums below.
TRANSIL_DEFINE_ENUM(Meadow::EVENTTYPEC, "Meadow", "EVENTTYPEC", "Packages")
{
    b.Value("Birth", 0);
    b.Value("Death", 1);
    b.Value("Collision", 2);
    b.Value("Time", 3);
}
TRANSIL_DEFINE_ENUM(Meadow::EVENTBROADCASTC, "Meadow", "EVENTBROADCASTC", "Packages")
{
    b.Value("Target", 0);
    b.Value("EventListeners", 1);
    b.Value("Both", 2);
}
TRANSIL_DEFINE_ENUM(Meadow::EVENTINHERITANCEC, "Meadow", "EVENTINHERITANCEC", "Packages")
{
    b.Value("User", 0);
    b.Value("Particle", 1);
    b.Value("Source", 2);
}

namespace Meadow {

// Registers a type as a public, serializable reference class derived from Transil::Object. The
// braces after each use become the registration body, which lists the methods to expose.
// MeadowPendingEmission leaves them empty because it carries data only.
#define MEADOW_EVENT_RECORD(T, NAME)                                                                          \
    TRANSIL_DEFINE_RECORD(T, "Meadow", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

MEADOW_EVENT_RECORD(MeadowEventParticle, "MeadowEventParticle") { TRANSIL_METHOD(Clone); }
MEADOW_EVENT_RECORD(MeadowEventC, "MeadowEventC")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(UpdateTime);
    TRANSIL_METHOD(SetTimer);
    TRANSIL_METHOD(SendParticleEvent);
    TRANSIL_METHOD(Clone);
}
MEADOW_EVENT_RECORD(MeadowPendingEmission, "MeadowPendingEmission") {}

#undef MEADOW_EVENT_RECORD

TRANSIL_DEFINE_CLASS(OnMeadowParticle, "Meadow", "OnMeadowParticle", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

MeadowEventParticle* MeadowEventParticle::Clone()
{
    auto* copy = Transil::New<MeadowEventParticle>();
    const bool nonBirthed = false, firstLoop = false;
    // The record holds plain values and references only: a field-by-field copy, then the two flags reset.
    copy->initialSize = initialSize;
    copy->size = size;
    copy->rotation = rotation;
    copy->life = life;
    copy->birth = birth;
    copy->birthDelay = birthDelay;
    copy->death = death;
    copy->emission = emission;
    copy->rebirth = rebirth;
    copy->lifetimeOffset = lifetimeOffset;
    copy->velocity = velocity;
    copy->initialVelocity = initialVelocity;
    copy->initialLocalVelocity = initialLocalVelocity;
    copy->position = position;
    copy->targetPosition = targetPosition;
    copy->targetDirection = targetDirection;
    copy->previousTargetPosition = previousTargetPosition;
    copy->previousParticlePosition = previousParticlePosition;
    copy->collisionParticlePosition = collisionParticlePosition;
    copy->localSpaceMovementCompensation = localSpaceMovementCompensation;
    copy->scatterPosition = scatterPosition;
    copy->initialRotation = initialRotation;
    copy->rotationSpeed = rotationSpeed;
    copy->color = color;
    copy->scriptedColor = scriptedColor;
    copy->initialColor = initialColor;
    copy->lifetimeColorId = lifetimeColorId;
    copy->noForce = noForce;
    copy->isNonBirthed = nonBirthed;
    copy->isFirstLoop = firstLoop;
    copy->particleId = particleId;
    copy->particleSystemId = particleSystemId;
    copy->manipulatorId = manipulatorId;
    copy->changedByProperty = changedByProperty;
    copy->changedByPropertyColor = changedByPropertyColor;
    copy->changedByPropertyColorLerp = changedByPropertyColorLerp;
    copy->changedByPropertyColorKeepAlpha = changedByPropertyColorKeepAlpha;
    copy->changedByPropertySize = changedByPropertySize;
    copy->changedByPropertyTarget = changedByPropertyTarget;
    copy->changedByPropertyDeath = changedByPropertyDeath;
    copy->propertyTarget = propertyTarget;
    copy->propertyId = propertyId;
    copy->propertyColorId = propertyColorId;
    copy->excludeFromManipulatorId = excludeFromManipulatorId;
    copy->isMasked = isMasked;
    copy->maskAlpha = maskAlpha;
    // The collision objects are copied as references, so the copy points at the same transform and
    // colliders as the source record. It does not keep their state at the moment of the event.
    copy->collisionTransform = collisionTransform;
    copy->collisionCollider = collisionCollider;
    copy->collisionCollider2D = collisionCollider2D;
    return copy;
}

// A new event reacts to births and emits into a target, with position, velocity and colour taken
// from its own event* fields. It does nothing until a target is set and Initialize has raised
// initializedTarget.
void MeadowEventC::Ctor()
{
    enabled = true;
    sendToManager = false;
    initializedTarget = false;
    initializedEvent = false;
    target = nullptr;
    broadcastType = EVENTBROADCASTC::Target;
    eventType = EVENTTYPEC::Birth;
    eventInheritancePosition = EVENTINHERITANCEC::User;
    eventInheritanceVelocity = EVENTINHERITANCEC::User;
    eventInheritanceColor = EVENTINHERITANCEC::User;
    eventPosition = Vector3{};
    eventVelocity = Vector3{};
    eventColor = Color32{255, 255, 255, 255};
    eventTime = 1.0f;
    // SendEvent compares this with the squared length of the velocity, so 10 corresponds to a
    // speed of about 3.16: a hit at speed 3 gives 9 and stays below it, one at speed 4 gives 16
    // and passes.
    collisionThreshold = 10.0f;
    velocityMultiplier = 1.0f;
    timer = 0.0f;
}

// Condenses the engine queries into two flags, so that the dispatch reads plain bools instead of
// calling the engine. The flags are a snapshot: a target disabled, or a first subscriber added,
// after this call has no effect on dispatch until the next call.
void MeadowEventC::Initialize()
{
    // A pointer that is not null can still refer to an object the engine has destroyed, so IsLive
    // is tested before anything is called on the target.
    if (target == nullptr || !IsLive(target)) {
        initializedTarget = false;
    } else {
        VexilEngine::GameObject* object = target->get_gameObject();
        initializedTarget =
            object != nullptr && object->get_activeSelf() && object->get_activeInHierarchy() && target->get_enabled();
    }
    initializedEvent = static_cast<bool>(particleEvent);
}

bool MeadowEventC::UpdateTime()
{
    timer += Load(MeadowC::globalDeltaTime);
    if (timer >= eventTime) {
        timer = 0.0f;
        return true;
    }
    return false;
}

// Relies on the flag from Initialize rather than looking at particleEvent itself, so subscribers
// are not reached before Initialize has run.
void MeadowEventC::SendParticleEvent(MeadowEventParticle* eventParticle)
{
    if (initializedEvent)
        particleEvent.Raise(eventParticle);
}

// The copy needs its own Initialize call before it can emit or call subscribers, because the two
// initialised flags are not carried over.
MeadowEventC* MeadowEventC::Clone()
{
    auto* copy = Transil::New<MeadowEventC>();
    copy->enabled = enabled;
    copy->target = target;
    copy->eventType = eventType;
    copy->eventInheritancePosition = eventInheritancePosition;
    copy->eventInheritanceVelocity = eventInheritanceVelocity;
    copy->eventInheritanceColor = eventInheritanceColor;
    copy->eventPosition = eventPosition;
    copy->eventVelocity = eventVelocity;
    copy->eventColor = eventColor;
    copy->eventTime = eventTime;
    copy->collisionThreshold = collisionThreshold;
    copy->velocityMultiplier = velocityMultiplier;
    // Takes over the subscribers held at this moment, so a dispatch from the copy calls the same
    // callbacks as one from the original.
    copy->particleEvent.m_Delegate = particleEvent.Get();
    copy->broadcastType = broadcastType;
    return copy;
}

namespace {

// Bounds-checked read for the per-particle arrays: a null array, a negative index or one past the
// end gives the fallback, which is zero or false unless the caller passes another. For an array of
// 5, p = 4 reads the last element and p = 5 gives the fallback.
template <class T>
T At(Transil::Array<T>* array, int32_t p, T fallback = T{})
{
    return array != nullptr && p >= 0 && p < array->Length() ? (*array)[p] : fallback;
}

float Clamp01Event(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// One counter for all target systems. It is atomic because QueueEmission holds only its own
// target's lock, and two systems can be queued into at the same time. The numbers in one target's
// list may therefore have gaps; only their order matters.
std::atomic<int64_t> s_PendingSequence{0};

}  // namespace

// Fills the record from the caches for particle p. It leaves manipulatorId and the three collision
// references as they were, so a caller that reuses a record has to set those itself. Without a
// cache the record keeps its previous contents.
void MeadowParticlesC::UpdateEventParticle(MeadowEventParticle* e, int32_t p)
{
    MeadowCache* c = meadowCache;
    if (e == nullptr || c == nullptr)
        return;
    e->particleId = p;
    e->particleSystemId = particleSystemId;
    e->initialSize = At(c->initialSize, p);
    e->size = At(c->size, p);
    e->rotation = At(c->rotation, p);
    e->life = At(c->life, p);
    e->birth = At(c->birth, p);
    e->birthDelay = At(c->birthDelay, p);
    e->death = At(c->death, p);
    e->emission = At(c->emission, p);
    e->rebirth = At(c->rebirth, p);
    e->lifetimeOffset = At(c->lifetimeOffset, p);
    e->velocity = At(c->velocity, p);
    e->initialVelocity = At(c->initialVelocity, p);
    e->initialLocalVelocity = At(c->initialLocalVelocity, p);
    e->position = At(c->position, p);
    e->targetPosition = At(c->targetPosition, p);
    e->targetDirection = At(c->targetDirection, p);
    e->previousTargetPosition = At(c->previousTargetPosition, p);
    e->previousParticlePosition = At(c->previousParticlePosition, p);
    e->collisionParticlePosition = At(c->collisionParticlePosition, p);
    e->localSpaceMovementCompensation = At(c->localSpaceMovementCompensation, p);
    e->scatterPosition = At(c->scatterPosition, p);
    e->initialRotation = At(c->initialRotation, p);
    e->rotationSpeed = At(c->rotationSpeed, p);
    // The colour comes from the particle array that is rendered from, not from the MeadowCache,
    // and falls back to opaque white where At would give transparent black.
    e->color = particleCache != nullptr && p >= 0 && p < particleCache->Length() ? (*particleCache)[p].m_Color
                                                                                 : Color32{255, 255, 255, 255};
    e->scriptedColor = At(c->scriptedColor, p);
    e->initialColor = At(c->initialColor, p);
    e->lifetimeColorId = At(c->lifetimeColorId, p);
    e->noForce = At(c->noForce, p);
    e->isNonBirthed = At(c->isNonBirthed, p);
    e->isFirstLoop = At(c->isFirstLoop, p);
    e->changedByProperty = At(c->changedByProperty, p);
    e->changedByPropertyColor = At(c->changedByPropertyColor, p);
    e->changedByPropertyColorLerp = At(c->changedByPropertyColorLerp, p);
    e->changedByPropertyColorKeepAlpha = At(c->changedByPropertyColorKeepAlpha, p);
    e->changedByPropertySize = At(c->changedByPropertySize, p);
    e->changedByPropertyTarget = At(c->changedByPropertyTarget, p);
    e->changedByPropertyDeath = At(c->changedByPropertyDeath, p);
    e->propertyTarget = At(c->propertyTarget, p);
    e->propertyId = At(c->propertyId, p);
    e->propertyColorId = At(c->propertyColorId, p);
    e->excludeFromManipulatorId = At(c->excludeFromManipulatorId, p);
    e->isMasked = At(c->isMasked, p);
    e->maskAlpha = At(c->maskAlpha, p);
}

// Shorthand for moments without a collision: the particle's current velocity stands as the
// pre-event velocity, and the collision references are passed as null so that none from an earlier
// dispatch remain in the record.
void MeadowParticlesC::SendEvent(EVENTTYPEC eventType, int32_t p)
{
    SendEvent(eventType, p, At(meadowCache != nullptr ? meadowCache->velocity : nullptr, p), nullptr, nullptr, nullptr);
}

// Runs through the system's events of the given type. For each one it works out the position,
// velocity and colour to emit with, calls the listeners, and then queues the emission in the
// target. The computed values go to the target only; listeners receive the particle's own values
// from the caches.
void MeadowParticlesC::SendEvent(EVENTTYPEC eventType, int32_t p, Vector3 preEventVelocity,
                                 VexilEngine::Transform* collisionTransform, VexilEngine::Collider* collisionCollider,
                                 VexilEngine::Collider2D* collisionCollider2D)
{
    MeadowCache* c = meadowCache;
    if (events == nullptr || c == nullptr)
        return;
    Vector3 position{}, velocity{};
    Color32 color{255, 255, 255, 255};
    for (int32_t i = 0; i < events->get_Count(); ++i) {
        MeadowEventC* e = events->get_Item(i);
        if (e == nullptr || !e->enabled || e->eventType != eventType)
            continue;
        if (e->eventType == EVENTTYPEC::Collision && e->collisionThreshold > preEventVelocity.get_sqrMagnitude())
            return;
        switch (e->eventInheritancePosition) {
        case EVENTINHERITANCEC::Source:
            position = At(c->targetPosition, p);
            break;
        case EVENTINHERITANCEC::Particle:
            position = At(c->position, p);
            break;
        default:
            position = e->eventPosition;
            break;
        }
        switch (e->eventInheritanceVelocity) {
        case EVENTINHERITANCEC::Source: {
            if (applyInitialLocalVelocity)
                velocity = At(c->initialLocalVelocity, p);
            if (applyInitialVelocity)
                velocity = velocity + At(c->initialVelocity, p);
            // The lifetime curve is read at the normalised age: life 0.5 of lifetime 2 samples at
            // 0.25. A lifetime of 0 or less samples at the end, 1, which also avoids the division.
            if (applyLifetimeVelocity && lifetimeVelocity != nullptr)
                velocity = velocity +
                           lifetimeVelocity->EvaluateScaled(
                               lifetime > 0.0f ? Clamp01Event(At(c->life, p) / lifetime) : 1.0f, lifetimeVelocityScale);
            // Read once, so that the zero test and the division below use the same number even if
            // the count changes meanwhile.
            const int32_t count = Load(particleCount);
            // The shape varies the velocity over the particle index, not over time, and scales
            // each axis separately. Particle 25 of 100 samples at 0.25, and the last one at 0.99,
            // so 1 is not reached.
            if (applyInitialVelocityShape && initialVelocityShape != nullptr && count > 0)
                velocity = Vector3::Scale(
                    velocity, initialVelocityShape->EvaluateScaled(float(p) / float(count), initialVelocityShapeScale));
            break;
        }
        case EVENTINHERITANCEC::Particle:
            velocity = At(c->velocity, p);
            break;
        default:
            velocity = e->eventVelocity;
            break;
        }
        // Applies to all three inheritance choices, including the user's fixed velocity. A
        // multiplier of 0 emits at rest.
        velocity = velocity * e->velocityMultiplier;
        switch (e->eventInheritanceColor) {
        case EVENTINHERITANCEC::Source:
            color = At(c->initialColor, p, Color32{255, 255, 255, 255});
            break;
        case EVENTINHERITANCEC::Particle:
            color = particleCache != nullptr && p >= 0 && p < particleCache->Length() ? (*particleCache)[p].m_Color
                                                                                      : Color32{255, 255, 255, 255};
            break;
        default:
            color = e->eventColor;
            break;
        }
        // True for EventListeners and Both. The manager's callbacks sit inside this branch, so
        // sendToManager has no effect on an event that broadcasts to Target only.
        if (e->broadcastType != EVENTBROADCASTC::Target) {
            // The system has one shared record, refilled for each listening event. The subscribers
            // and then the manager get the same object, so a change made by a subscriber is
            // visible to the manager.
            UpdateEventParticle(eventParticle, p);
            eventParticle->collisionTransform = collisionTransform;
            eventParticle->collisionCollider = collisionCollider;
            eventParticle->collisionCollider2D = collisionCollider2D;
            e->SendParticleEvent(eventParticle);
            if (e->sendToManager) {
                switch (e->eventType) {
                case EVENTTYPEC::Birth:
                    MeadowC::SendParticleEventBirth(eventParticle);
                    break;
                case EVENTTYPEC::Death:
                    MeadowC::SendParticleEventDeath(eventParticle);
                    break;
                case EVENTTYPEC::Collision:
                    MeadowC::SendParticleEventCollision(eventParticle);
                    break;
                default:
                    MeadowC::SendParticleEventTime(eventParticle);
                    break;
                }
            }
        }
        // Nothing is emitted here. The values are stored in the target's list, and the target
        // emits them when it runs ApplyPendingEmissions.
        if (e->initializedTarget && e->broadcastType != EVENTBROADCASTC::EventListeners && e->target != nullptr)
            e->target->QueueEmission(particleSystemId, p, i, position, velocity, color);
    }
}

// Raises the death event, then the manipulators' death callbacks, and marks the particle as
// non-birthed last. The first two steps read that flag, so setting it earlier would suppress the
// death event and change what the manipulators' subscribers see.
void MeadowParticlesC::SendDeathEvents(MeadowParticlesC* ps, int32_t p)
{
    MeadowCache* c = ps->meadowCache;
    if (c == nullptr)
        return;
    // Only a particle that has really lived raises the event: its life is above 0, it is birthed,
    // and the system loops or the particle is still in its first loop. Once the flag below is set,
    // a repeated call for the same particle raises no second death event.
    if (At(c->life, p) > 0.0f && !At(c->isNonBirthed, p) && (ps->loop || At(c->isFirstLoop, p)))
        ps->SendEvent(EVENTTYPEC::Death, p);
    auto deathCallbacks = [ps, p](ManipulatorList list) {
        if (list == nullptr)
            return;
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            ManipulatorObjectC* m = list->get_Item(i);
            // The order of the tests matters. RemoveParticle changes the manipulator's tracking,
            // so it runs before sendEventDeath is looked at, and a dead particle is dropped even
            // from manipulators that send no death event.
            if (m == nullptr || !m->trackParticles || !m->RemoveParticle(ps->particleSystemId, p) || !m->sendEventDeath)
                continue;
            // Each manipulator has a single record, and the manager's manipulators are reached
            // from more than one system. Filling and sending under one lock keeps another thread
            // that takes it from overwriting the record in between. The callback runs with the
            // lock held.
            Transil::Lock lock(m);
            ps->UpdateEventParticle(m->manipulatorEventParticle, p);
            m->SendParticleEventDeath();
        }
    };
    if (ps->hasEventManipulatorLocal)
        deathCallbacks(ps->manipulators);
    if (ps->hasEventManipulatorGlobal) {
        if (MeadowC* manager = Load(MeadowC::reference))
            deathCallbacks(manager->manipulators);
    }
    if (c->isNonBirthed != nullptr && p >= 0 && p < c->isNonBirthed->Length())
        (*c->isNonBirthed)[p] = true;
}

// Copies the values into an entry of its own, so later changes to the source particle do not alter
// the emission. The entry is completed before the lock is taken, which keeps the locked part down
// to the Add.
void MeadowParticlesC::QueueEmission(int32_t sourceSystemId, int32_t p, int32_t eventIndex, Vector3 position,
                                     Vector3 velocity, Color32 color)
{
    auto* entry = Transil::New<MeadowPendingEmission>();
    entry->sourceSystemId = sourceSystemId;
    entry->particleId = p;
    entry->eventIndex = eventIndex;
    entry->sequence = s_PendingSequence.fetch_add(1);
    entry->position = position;
    entry->velocity = velocity;
    entry->color = color;
    Transil::Lock lock(pendingLock);
    pendingEmissions->Add(entry);
}

// Empties the waiting list, sorts what it took and emits one particle per entry. Returns the
// number of entries applied, 0 when nothing was waiting.
int32_t MeadowParticlesC::ApplyPendingEmissions()
{
    Transil::Array<MeadowPendingEmission*>* taken;
    {
        // The lock covers only the move into a private array. Sorting and emitting happen after it
        // is released, so other systems can go on queueing; whatever arrives meanwhile stays in
        // the list for the next call.
        Transil::Lock lock(pendingLock);
        const int32_t count = pendingEmissions->get_Count();
        if (count == 0)
            return 0;
        taken = Transil::Array<MeadowPendingEmission*>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*taken)[i] = pendingEmissions->get_Item(i);
        pendingEmissions->Clear();
    }
    // The order of the source system and the particle; one particle's dispatches come from its system's one
    // pass (or main-thread step) at a time, so their own order (the events' order within a dispatch) is fixed.
    std::sort(taken->Data(), taken->Data() + taken->Length(),
              [](const MeadowPendingEmission* a, const MeadowPendingEmission* b) {
                  // Entries given as (system, particle) that arrive as (2,0), (1,7), (1,3) are
                  // applied as (1,3), (1,7), (2,0).
                  if (a->sourceSystemId != b->sourceSystemId)
                      return a->sourceSystemId < b->sourceSystemId;
                  if (a->particleId != b->particleId)
                      return a->particleId < b->particleId;
                  // std::sort does not keep equal elements in their original order, so the unique
                  // sequence number is needed to settle entries of the same particle.
                  return a->sequence < b->sequence;
              });
    for (MeadowPendingEmission* entry : *taken)
        EmitProcedure(entry->position, entry->velocity, entry->color);
    return taken->Length();
}

}  // namespace Meadow
