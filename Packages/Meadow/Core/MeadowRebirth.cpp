// The rebirth of one particle slot (its start values drawn again from the system's settings), its inactivation and
// death, the manipulators' birth events, and the random draws and small geometry the package's steps share.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowCurves.h"

#include "Platform/Transil/Monitor.h"

#include <cmath>
#include <cstdint>

using VexilEngine::Color;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace Meadow {

namespace {

// A slot reborn or inactivated is no longer the properties' or a manipulator's: their marks and ids go.
void ForgetPropertyMarks(MeadowCache* c, int32_t p, int32_t n)
{
    for (Bools flags : {c->changedByProperty, c->changedByPropertyColor, c->changedByPropertyColorLerp,
                        c->changedByPropertyColorKeepAlpha, c->changedByPropertySize, c->changedByPropertyTarget,
                        c->changedByPropertyDeath})
        (*flags)[p] = false;
    // With propertyId at 0, a target property whose manipulator has another id sees the slot as
    // new and hands it the next target.
    for (Ints ids : {c->propertyTarget, c->propertyId, c->propertyColorId})
        (*ids)[p] = 0;
    // Only this array has its length checked here; for the others, p must already be a valid
    // index.
    if (Fits(c->manipulatorId, n))
        (*c->manipulatorId)[p] = 0;
}

}  // namespace

// Starts the slot's next life from its old death time instead of the current time, so its cycle
// does not drift: with a lifetime of 3 and a death of 12, birth becomes 12 and death 15. The order
// matters: velocity is settled before the rotation that may follow it, and the scripted position
// before the placement that reads it.
void MeadowParticlesC::Rebirth(MeadowParticlesC* ps, int32_t p, Transil::Random* random)
{
    // InactivateParticles clears this flag, and until SetHasActiveParticles sets it again no slot
    // is reborn.
    if (!Load(ps->hasActiveParticles))
        return;
    MeadowCache* c = ps->meadowCache;
    const int32_t n = ps->particleCache != nullptr ? ps->particleCache->Length() : 0;
    if (c == nullptr || p < 0 || p >= n || !Fits(c->rebirth, n) || !Fits(c->initialSize, n) ||
        !Fits(c->initialVelocity, n) || !Fits(c->initialLocalVelocity, n) || !Fits(c->lifetimeSubtraction, n) ||
        !Fits(c->initialRotation, n) || !Fits(c->lifetimeColorId, n) || !Fits(c->scatterPosition, n))
        return;
    VexilEngine::ParticleSystem::Particle& record = (*ps->particleCache)[p];
    const bool script = ps->source == SOURCEC::Script;
    bool& rebirth = (*c->rebirth)[p];
    // A scripted slot is always reborn. Otherwise a system that does not loop gives a slot one
    // birth, while isNonBirthed is still set; that flag is read here and copied to isFirstLoop
    // before it is cleared.
    if (script)
        rebirth = true;
    else if (ps->emit && (ps->loop || (*c->isNonBirthed)[p]))
        rebirth = (*c->emission)[p];
    else
        rebirth = false;
    (*c->isFirstLoop)[p] = (*c->isNonBirthed)[p];
    (*c->isNonBirthed)[p] = false;
    (*c->birthDelay)[p] = 0.0f;
    (*c->life)[p] = 0.0f;
    (*c->birth)[p] = (*c->death)[p];
    (*c->death)[p] += ps->lifetime;
    // A reference into the cache: each later change of v is the slot's stored velocity.
    Vector3& v = (*c->velocity)[p];
    v = Vector3::get_zero();
    (*c->noForce)[p] = false;
    // What is stored is the part cut off the full lifetime: with a lifetime of 5 and a draw of 3,
    // it is 2. Without the redraw flag the slot keeps its earlier value.
    if (ps->applyRandomLifetimeOnRebirth)
        (*c->lifetimeSubtraction)[p] = ps->lifetimeValueMethod == VALUEMETHOD::RandomBetweenTwoValues
                                           ? ps->lifetime - RandomRange(random, ps->lifetimeMin, ps->lifetime)
                                           : 0.0f;
    if (ps->applyRandomSizeOnRebirth)
        (*c->initialSize)[p] = RandomRange(random, ps->sizeMin, ps->sizeMax);
    // In either positioning mode the velocity stays zero, as curves or the source place the
    // particle.
    const bool positioningOnly = ps->onlySourcePositioning || ps->onlyLifetimePositioning;
    if (!positioningOnly) {
        // The shape curve is read by slot, not by time: slot 25 of 100 takes the value at 0.25.
        // The count check avoids a division by zero.
        const int32_t count = Load(ps->particleCount);
        const Vector3 shape =
            ps->applyInitialVelocityShape && count > 0
                ? CurveAt(ps->initialVelocityShape, float(p) / float(count), ps->initialVelocityShapeScale)
                : Vector3{1.0f, 1.0f, 1.0f};
        if (ps->applyInitialVelocity) {
            if (ps->applyRandomInitialVelocityOnRebirth)
                (*c->initialVelocity)[p] = RandomRange(random, ps->initialVelocityMin, ps->initialVelocityMax);
            v = (*c->initialVelocity)[p];
            if (ps->applyInitialVelocityShape)
                v = Vector3::Scale(v, shape);
        }
        if (ps->applyInitialLocalVelocity && !script) {
            (*c->initialLocalVelocity)[p] =
                RandomRange(random, ps->initialLocalVelocityMin, ps->initialLocalVelocityMax);
            v = v + (*c->targetDirection)[p];
            if (ps->applyInitialVelocityShape)
                v = Vector3::Scale(v, shape);
        }
        // A stretched particle needs a direction to be drawn along, so a zero velocity is replaced
        // in the record only; v stays zero and the particle does not move by it.
        if (ps->renderModeStretch)
            record.m_Velocity = IsZero(v) ? ps->stretchStartDirection : v;
        else
            record.m_Velocity = Vector3::get_zero();
    }
    // This overwrites the record velocity chosen above, whatever the render mode, and sets the
    // target position that the placement below starts from.
    if (script) {
        if (!positioningOnly)
            v = v + ps->scriptedEmissionVelocity;
        (*c->targetPosition)[p] = ps->scriptedEmissionPosition;
        record.m_Velocity = v;
    }
    if (rebirth) {
        Vector3& scatter = (*c->scatterPosition)[p];
        if (ps->applySourceScatter && !script) {
            // A zero scatter counts as not drawn yet. Since the other branch resets it to zero,
            // turning scatter on again brings a new draw even without the redraw flag.
            if (IsZero(scatter) || ps->applyRandomScatterOnRebirth)
                scatter = RandomRange(random, ps->sourceScatterMin, ps->sourceScatterMax);
        } else {
            scatter = Vector3::get_zero();
        }
        Vector3 place = (*c->targetPosition)[p];
        bool placed = true;
        // Lifetime positioning offsets the start by the source direction or by its curve at time
        // 0. With source positioning also on, the slot is not moved here at all.
        if (ps->onlyLifetimePositioning) {
            if (ps->onlySourcePositioning)
                placed = false;
            else
                place = place + (ps->lifetimePositioningUsesSourceDirection
                                     ? (*c->targetDirection)[p]
                                     : CurveAt(ps->lifetimePositioning, 0.0f, ps->lifetimePositioningScale));
        }
        // The previous and collision positions move along with the position, so the jump from the
        // old place to the new one is not left behind as a movement.
        if (placed) {
            (*c->position)[p] = place;
            record.m_Position = place;
            (*c->previousParticlePosition)[p] = place;
            (*c->collisionParticlePosition)[p] = place;
        }
        if (ps->applyInitialColorOnRebirth) {
            record.m_Color = (*c->initialColor)[p];
            (*c->color)[p] = (*c->initialColor)[p];
        }
    } else {
        // A slot that is not reborn has only its drawn record parked; the cached position is left
        // as it was.
        record.m_Position = MeadowC::initialTargetPosition;
    }
    if (ps->applyRandomRotationOnRebirth && !ps->rotateTowardsDirection)
        (*c->initialRotation)[p] = RandomRange(random, ps->initialRotationMin, ps->initialRotationMax);
    float& rotation = (*c->rotation)[p];
    if (ps->rotateTowardsDirection) {
        Vector3 d = v;
        // True only for lifetime positioning without source positioning. There v is zero and has
        // no direction, so the curve just after its start supplies one.
        if (!(ps->onlySourcePositioning || !ps->onlyLifetimePositioning))
            d = CurveAt(ps->lifetimePositioning, 0.01f, ps->lifetimePositioningScale);
        rotation = (*c->initialRotation)[p] + SignedAngle(Vector3::get_up(), d, ps->rotationNormal);
    } else {
        rotation = (*c->initialRotation)[p];
    }
    record.set_rotation(rotation);
    if (!ps->applyLifetimeSize)
        (*c->size)[p] = (*c->initialSize)[p] * ps->scale;
    // Masked slots are hidden in the record alone: a mask of 10 draws slots 0 to 9 at size 0,
    // while their cached size is kept.
    record.m_Size = p < ps->particleMask ? 0.0f : (*c->size)[p];
    const int32_t gradients = ps->lifetimeColors != nullptr ? ps->lifetimeColors->get_Count() : 0;
    if (ps->colorSource == COLORSOURCEC::LifetimeColors && gradients > 0) {
        // The counter belongs to the system, so successive rebirths take the gradients in turn:
        // with three, 2 is followed by 0.
        ps->lifetimeColorId = (ps->lifetimeColorId + 1) % gradients;
        (*c->lifetimeColorId)[p] = ps->lifetimeColorId;
    }
    // The old marks go before the events are sent, so a mark set by a listener is not wiped.
    ForgetPropertyMarks(c, p, n);
    if (ps->events != nullptr && ps->events->get_Count() > 0 && rebirth)
        ps->SendEvent(EVENTTYPEC::Birth, p);
    if (ps->hasEventManipulatorLocal || ps->hasEventManipulatorGlobal)
        ps->SendManipulatorBirthEvents(p);
}

void MeadowParticlesC::SendManipulatorBirthEvents(int32_t p)
{
    // Manipulators are tested against the slot's target position, which is set even when the
    // particle itself was not placed.
    const Vector3 source = (*meadowCache->targetPosition)[p];
    auto births = [this, p, source](ManipulatorList list) {
        if (list == nullptr)
            return;
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            ManipulatorObjectC* m = list->get_Item(i);
            if (m == nullptr || !m->trackParticles || !m->sendEventBirth || m->transform == nullptr ||
                !m->Contains(source, m->transform->position))
                continue;
            // The manipulator has one event particle for all slots; the lock keeps filling it and
            // sending it together, so another thread cannot overwrite it in between.
            Transil::Lock lock(m);
            UpdateEventParticle(m->manipulatorEventParticle, p);
            m->SendParticleEventBirth();
        }
    };
    if (hasEventManipulatorLocal)
        births(manipulators);
    if (MeadowC* manager = Load(MeadowC::reference); hasEventManipulatorGlobal && manager != nullptr)
        births(manager->manipulators);
}

// Parks the slot and marks it as never born, so that even a system that does not loop can give
// birth to it again. Its birth and death times are left alone.
void MeadowParticlesC::InactivateParticle(int32_t particleId)
{
    MeadowCache* c = meadowCache;
    const int32_t n = particleCache != nullptr ? particleCache->Length() : 0;
    const int32_t p = particleId;
    if (c == nullptr || p < 0 || p >= n || !Fits(c->simulate, n) || !Fits(c->rebirth, n) || !Fits(c->position, n) ||
        !Fits(c->changedByPropertyDeath, n) || !Fits(c->propertyColorId, n))
        return;
    (*c->simulate)[p] = false;
    (*c->rebirth)[p] = false;
    (*c->isNonBirthed)[p] = true;
    (*c->isFirstLoop)[p] = true;
    (*c->position)[p] = MeadowC::initialTargetPosition;
    (*c->targetPosition)[p] = (*c->position)[p];
    (*c->previousTargetPosition)[p] = (*c->targetPosition)[p];
    (*c->velocity)[p] = Vector3::get_zero();
    VexilEngine::ParticleSystem::Particle& record = (*particleCache)[p];
    record.m_Position = (*c->position)[p];
    record.m_Size = 0.0f;
    ForgetPropertyMarks(c, p, n);
}

void MeadowParticlesC::InactivateParticles()
{
    {
        // Kill takes the same lock, so it cannot mark a slot halfway through this loop.
        Transil::Lock lock(this);
        for (int32_t i = 0; i < Load(particleCount); ++i)
            InactivateParticle(i);
        Store(hasActiveParticles, false);
        Store(threadHadNoActiveParticles, true);
    }
    Store(isDoneThread, true);
    // The slots were changed only in the managed records; handing these over is what makes the
    // particles disappear on screen.
    if (particleCache != nullptr && particleCache->Length() > 0 && quorvaneParticleSystem != nullptr)
        quorvaneParticleSystem->SetParticles(particleCache, particleCache->Length());
}

// Ages the particle to its full lifetime and marks the death, as a Death property without a
// transition does. The slot is not hidden or parked here.
void MeadowParticlesC::Kill(int32_t p)
{
    Transil::Lock lock(this);
    MeadowCache* c = meadowCache;
    if (c == nullptr || c->changedByPropertyDeath == nullptr || p < 0 || p >= c->changedByPropertyDeath->Length() ||
        c->life == nullptr || p >= c->life->Length())
        return;
    (*c->changedByPropertyDeath)[p] = true;
    (*c->life)[p] = lifetime;
}

void MeadowParticlesC::SetHasActiveParticles()
{
    Store(hasActiveParticles, true);
    Store(threadHadNoActiveParticles, false);
}

float MeadowParticlesC::RandomRange(Transil::Random* random, float min, float max)
{
    // Reversed bounds work too: from 5 to 2 the draw runs downwards from 5. A draw just below 1
    // can round up as a float, so max itself may come out.
    return min + (max - min) * float(random->NextDouble());
}

Vector3 MeadowParticlesC::RandomRange(Transil::Random* random, Vector3 min, Vector3 max)
{
    // Separate statements fix the order of the three draws, so a seeded generator gives the same
    // vector each time.
    const float x = RandomRange(random, min.x, max.x);
    const float y = RandomRange(random, min.y, max.y);
    const float z = RandomRange(random, min.z, max.z);
    return Vector3{x, y, z};
}

Floats MeadowParticlesC::RandomFloat(int32_t length, float min, float max, Transil::Random* random)
{
    // A negative length gives an empty array.
    Floats values = Transil::Array<float>::New(std::max(length, 0));
    for (int32_t i = 0; i < values->Length(); ++i)
        (*values)[i] = RandomRange(random, min, max);
    return values;
}

Vector3 MeadowParticlesC::GetOverflow2(Vector3 overflow, int32_t currentVal, int32_t maxVal)
{
    // The integer division is intended to count whole rounds: with maxVal 3, values 0 to 2 give no
    // offset and 7 gives twice the overflow. A maxVal of 0 gives none.
    const float k = maxVal == 0 ? 0.0f : float(currentVal / maxVal);
    return overflow * k;
}

Vector3 MeadowParticlesC::GetOverflow2(Vector3 overflow, Vector3 direction, int32_t currentVal, int32_t maxVal)
{
    const float k = maxVal == 0 ? 0.0f : float(currentVal / maxVal);
    return Vector3::Scale(overflow, direction) * k;
}

bool MeadowParticlesC::HasTurbulence()
{
    // Both positioning modes rule turbulence out whatever its strength, and a negative strength
    // counts as off.
    return !onlySourcePositioning && !onlyLifetimePositioning && turbulenceStrength > 0.0f &&
           turbulenceType != TURBULENCETYPE::None;
}

}  // namespace Meadow
