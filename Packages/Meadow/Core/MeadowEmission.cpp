// Scripted emission (one particle, bursts, the thread-safe forms) and the per-system operations on the records.
#include "Packages/Meadow/Core/Meadow.h"

#include "Platform/Transil/Monitor.h"

#include <algorithm>

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Vector3;

namespace Meadow {

// Switches continuous emission on or off. The flags change together under the lock, while
// Emission, the activation of the object and InactivateParticles follow once it is released.
// Switching off leaves the living particles alone unless clearParticlesOnEmissionStop is set.
void MeadowParticlesC::Emit(bool setEmission)
{
    MeadowC::Settle();
    {
        Transil::Lock lock(this);  // after any running pass of this system
        emit = setEmission;
        if (setEmission) {
            // A restart counts its loop from now; -1 is no valid slot, so it marks that no
            // particle has exceeded the loop.
            simulationStarted = Load(MeadowC::globalTime);
            loopExceeded = false;
            loopExceededOnParticle = -1;
        } else {
            emissionStopped = Load(MeadowC::globalTime);
        }
        previousEmission = setEmission;
    }
    if (setEmission) {
        Emission(thisInstance != nullptr ? thisInstance : this, true, true);
        if (particleSystemGameObject != nullptr)
            particleSystemGameObject->SetActive(true);
    } else if (clearParticlesOnEmissionStop) {
        InactivateParticles();
    }
}

// The core that every scripted emission passes through: it reserves a slot, then under the lock
// rebirths that particle and overwrites its timing and colour. It returns the slot, or -1 for a
// system without particles. Slots are reused in a ring, so emitting more than particleCount
// particles takes over the earliest ones.
int32_t MeadowParticlesC::EmitProcedure(Vector3 givePosition, Vector3 giveVelocity, Color32 giveColor)
{
    // The slot is taken whole: concurrent emissions take distinct slots, and a system without particles has none.
    const int32_t count = Load(particleCount);
    if (count <= 0)
        return -1;
    const int32_t taken = __atomic_fetch_add(&scriptedEmissionIndex, 1, __ATOMIC_ACQ_REL);
    // The second modulo keeps the slot in range when the counter has wrapped to a negative value.
    // With a count of 100, 205 gives 5, and -3 gives -3, then 97.
    const int32_t i = ((taken % count) + count) % count;
    Transil::Lock lock(this);
    // These fields are shared by the whole system, so they are written under the same lock as the
    // rebirth; a concurrent emission cannot swap them in between.
    scriptedEmissionPosition = givePosition;
    scriptedEmissionVelocity = giveVelocity;
    scriptedEmissionColor = Color32::op_ImplicitToColor(giveColor);
    SetHasActiveParticles();
    Store(cameFromNonCalculatedFrame, false);
    // The cache can be absent, as after Clear, or shorter than the slot. The slot is then returned
    // without any cache entry being written.
    MeadowCache* c = meadowCache;
    if (c == nullptr || c->simulate == nullptr || i >= c->simulate->Length())
        return i;
    (*c->simulate)[i] = true;
    // The rebirth comes before the writes below so that the scripted colour and timing have the
    // last word on this slot.
    Rebirth(this, i, internalRandom01);
    // These two lengths stand for the whole set: life, birth, death and the other arrays written
    // below have no check of their own, so all of them must be kept at one length.
    if (c->lifetimeOffset == nullptr || c->lifetimeOffset->Length() != count || c->initialColor == nullptr ||
        c->initialColor->Length() != count)
        return i;
    // Read once, so birth, death and the simulation start agree: at time 12.5 with a lifetime of
    // 3, the particle dies at 15.5.
    const float g = Load(MeadowC::globalTime);
    (*c->initialColor)[i] = giveColor;
    (*c->lifetimeOffset)[i] = 0.0f;
    (*c->life)[i] = 0.0f;
    (*c->birth)[i] = g;
    (*c->death)[i] = g + lifetime;
    (*c->emission)[i] = true;
    (*c->scriptedColor)[i] = giveColor;
    (*c->isFirstLoop)[i] = true;
    // Leaves the same flags as Emit(true), so the system counts as emitting after a single
    // scripted particle.
    emit = true;
    previousEmission = true;
    simulationStarted = g;
    loopExceeded = false;
    loopExceededOnParticle = -1;
    // The index the next emission takes, kept within the count.
    int32_t next = taken + 1;
    // Stores the wrapped index only if no other emission has advanced the counter since. With a
    // count of 100 and 99 taken, the counter stands at 100 and becomes 0. If another thread has
    // already made it 101 the exchange fails, which costs nothing as the modulo above wraps it
    // anyway.
    __atomic_compare_exchange_n(&scriptedEmissionIndex, &next, (i + 1) % count, false, __ATOMIC_ACQ_REL,
                                __ATOMIC_ACQUIRE);
    return i;
}

// Returns the slot used, which Position, SetNoForce and the other indexed methods accept; they
// ignore the -1 of an empty system.
int32_t MeadowParticlesC::Emit(Vector3 givePosition, Vector3 giveVelocity, Color32 giveColor)
{
    MeadowC::Settle();
    source = SOURCEC::Script;
    const int32_t used = EmitProcedure(givePosition, giveVelocity, giveColor);
    if (particleSystemGameObject != nullptr)
        particleSystemGameObject->SetActive(true);
    return used;
}

// A burst from one point with random velocities. A quantity of zero or less emits nothing, yet
// still switches the source to Script and activates the object.
void MeadowParticlesC::Emit(int32_t quantity, Vector3 givePosition, Vector3 randomVelocityMin,
                            Vector3 randomVelocityMax, Color32 giveColor)
{
    MeadowC::Settle();
    source = SOURCEC::Script;
    ThreadSafeEmit(quantity, givePosition, randomVelocityMin, randomVelocityMax, giveColor);
    if (particleSystemGameObject != nullptr)
        particleSystemGameObject->SetActive(true);
}

// As the burst above, but each particle also draws its own position.
void MeadowParticlesC::Emit(int32_t quantity, Vector3 randomPositionMin, Vector3 randomPositionMax,
                            Vector3 randomVelocityMin, Vector3 randomVelocityMax, Color32 giveColor)
{
    MeadowC::Settle();
    source = SOURCEC::Script;
    for (int32_t k = 0; k < quantity; ++k) {
        Vector3 position, velocity;
        {
            // Held only for the draws, since the generator is shared; EmitProcedure then takes the
            // lock itself for each particle, so other emissions can come in between.
            Transil::Lock lock(this);
            position = RandomRange(internalRandom01, randomPositionMin, randomPositionMax);
            velocity = RandomRange(internalRandom01, randomVelocityMin, randomVelocityMax);
            // The shape is read at the particle's place in the burst: a quantity of 4 samples 0,
            // 0.25, 0.5 and 0.75.
            if (applyInitialVelocityShape && initialVelocityShape != nullptr)
                velocity = Vector3::Scale(velocity, initialVelocityShape->EvaluateScaled(float(k) / float(quantity),
                                                                                         initialVelocityShapeScale));
        }
        EmitProcedure(position, velocity, giveColor);
    }
    if (particleSystemGameObject != nullptr)
        particleSystemGameObject->SetActive(true);
}

// Unlike Emit, it does not settle the manager, set the source or activate the object, so the
// source and the active state must already be in place.
int32_t MeadowParticlesC::ThreadSafeEmit(Vector3 givePosition, Vector3 giveVelocity, Color32 giveColor)
{
    return EmitProcedure(givePosition, giveVelocity, giveColor);
}

void MeadowParticlesC::ThreadSafeEmit(int32_t quantity, Vector3 givePosition, Vector3 randomVelocityMin,
                                      Vector3 randomVelocityMax, Color32 giveColor)
{
    for (int32_t k = 0; k < quantity; ++k) {
        Vector3 velocity;
        {
            Transil::Lock lock(this);
            // Without a generator the whole burst ends here, not just this particle.
            if (internalRandom01 == nullptr)
                return;
            velocity = RandomRange(internalRandom01, randomVelocityMin, randomVelocityMax);
            if (applyInitialVelocityShape && initialVelocityShape != nullptr)
                velocity = Vector3::Scale(velocity, initialVelocityShape->EvaluateScaled(float(k) / float(quantity),
                                                                                         initialVelocityShapeScale));
        }
        EmitProcedure(givePosition, velocity, giveColor);
    }
}

// Changes the records only; the colours held in the cache keep their values.
void MeadowParticlesC::SetColor(MeadowParticlesC* system, Color color)
{
    if (system == nullptr || system->particleCache == nullptr)
        return;
    Transil::Lock lock(system);
    const Color32 bytes = Color32::op_ImplicitFromColor(color);
    for (auto& record : *system->particleCache)
        record.m_Color = bytes;
}

void MeadowParticlesC::SetAlpha(MeadowParticlesC* system, float alpha)
{
    if (system == nullptr || system->particleCache == nullptr)
        return;
    Transil::Lock lock(system);
    // Goes through the same conversion as SetColor, so both give the same byte for the same alpha;
    // the zero colour channels are discarded.
    const uint8_t a = Color32::op_ImplicitFromColor(Color{0.0f, 0.0f, 0.0f, alpha}).a;
    for (auto& record : *system->particleCache)
        record.m_Color.a = a;
}

// Writes the size to the record and to the cache's initialSize, so the two agree. The cache may be
// missing or shorter than the records, hence the test for each index.
void MeadowParticlesC::SetSize(MeadowParticlesC* system, float size)
{
    if (system == nullptr || system->particleCache == nullptr)
        return;
    Transil::Lock lock(system);
    const int32_t n = system->particleCache->Length();
    MeadowCache* c = system->meadowCache;
    for (int32_t i = 0; i < n; ++i) {
        if (c != nullptr && c->initialSize != nullptr && i < c->initialSize->Length())
            (*c->initialSize)[i] = size;
        (*system->particleCache)[i].m_Size = size;
    }
}

// Moves all the records and leaves the cached positions as they are; the indexed form below does
// the reverse for one particle.
void MeadowParticlesC::Translate(MeadowParticlesC* system, Vector3 direction)
{
    if (system == nullptr || system->particleCache == nullptr)
        return;
    Transil::Lock lock(system);
    for (auto& record : *system->particleCache)
        record.m_Position = record.m_Position + direction;
}

void MeadowParticlesC::Translate(int32_t p, Vector3 translation)
{
    Transil::Lock lock(this);
    if (meadowCache != nullptr && meadowCache->position != nullptr && p >= 0 && p < meadowCache->position->Length())
        (*meadowCache->position)[p] = (*meadowCache->position)[p] + translation;
}

void MeadowParticlesC::SetMaterial(MeadowParticlesC* system, VexilEngine::Material* particleMaterial)
{
    if (system != nullptr && system->particleSystemRenderer != nullptr)
        system->particleSystemRenderer->set_sharedMaterial(particleMaterial);
}

// Empties the system. The records become an empty array rather than null, so the setters here
// simply loop over nothing, while the null cache makes the indexed methods do nothing.
void MeadowParticlesC::Clear(MeadowParticlesC* system)
{
    if (system == nullptr)
        return;
    {
        Transil::Lock lock(system);
        Store(system->inTransition, false);
        system->particleCache = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(0);
        system->meadowCache = nullptr;
    }
    if (system->quorvaneParticleSystem != nullptr) {
        system->quorvaneParticleSystem->SetParticles(system->particleCache, 0);
        system->quorvaneParticleSystem->Clear();
    }
}

void MeadowParticlesC::Destroy(MeadowParticlesC* system)
{
    if (system == nullptr)
        return;
    // Clearing comes first, while the engine particle system still exists to be emptied.
    Clear(system);
    if (system->particleSystemGameObject != nullptr)
        VexilEngine::Object::DestroyImmediate(system->particleSystemGameObject);
}

// Gathers all particles at one point with size 0. Position, target and previous target get the
// same value, so no distance is left between them.
void MeadowParticlesC::SetInitialTargetPosition(MeadowParticlesC* system, Vector3 position, bool refreshParticleSystem)
{
    if (system == nullptr || system->particleCache == nullptr)
        return;
    {
        Transil::Lock lock(system);
        MeadowCache* c = system->meadowCache;
        const int32_t n = system->particleCache->Length();
        for (int32_t i = 0; i < n; ++i) {
            // All three arrays must hold the index, so a particle has either all of its positions
            // written or none. The record's size is zeroed in both cases.
            if (c != nullptr && c->position != nullptr && i < c->position->Length() && c->targetPosition != nullptr &&
                i < c->targetPosition->Length() && c->previousTargetPosition != nullptr &&
                i < c->previousTargetPosition->Length()) {
                (*c->previousTargetPosition)[i] = position;
                (*c->targetPosition)[i] = position;
                (*c->position)[i] = position;
            }
            (*system->particleCache)[i].m_Size = 0.0f;
        }
    }
    if (refreshParticleSystem && system->quorvaneParticleSystem != nullptr)
        system->quorvaneParticleSystem->SetParticles(system->particleCache, system->particleCache->Length());
}

// Sets one cached position; an index out of range, or a system without a cache, is ignored.
void MeadowParticlesC::Position(int32_t p, Vector3 position)
{
    Transil::Lock lock(this);
    if (meadowCache != nullptr && meadowCache->position != nullptr && p >= 0 && p < meadowCache->position->Length())
        (*meadowCache->position)[p] = position;
}

// Takes the position in the local space of the transform and stores it in world space. A missing
// or destroyed transform leaves the particle where it is.
void MeadowParticlesC::PositionToTransformPoint(int32_t p, Vector3 position, VexilEngine::Transform* targetTransform)
{
    if (IsLive(targetTransform))
        Position(p, targetTransform->TransformPoint(position));
}

// The opposite conversion: a world position is stored as seen from the transform.
void MeadowParticlesC::PositionToInverseTransformPoint(int32_t p, Vector3 position,
                                                       VexilEngine::Transform* targetTransform)
{
    if (IsLive(targetTransform))
        Position(p, targetTransform->InverseTransformPoint(position));
}

// An invalid index reads as the zero vector, which a caller cannot tell from a particle at the
// origin.
Vector3 MeadowParticlesC::GetParticlePosition(int32_t p)
{
    Transil::Lock lock(this);
    if (meadowCache != nullptr && meadowCache->position != nullptr && p >= 0 && p < meadowCache->position->Length())
        return (*meadowCache->position)[p];
    return Vector3::get_zero();
}

void MeadowParticlesC::SetNoForce(int32_t p, bool noForce)
{
    Transil::Lock lock(this);
    if (meadowCache != nullptr && meadowCache->noForce != nullptr && p >= 0 && p < meadowCache->noForce->Length())
        (*meadowCache->noForce)[p] = noForce;
}

// Reads the flag that SetNoForce writes; an unknown particle reports false, meaning forces apply.
bool MeadowParticlesC::NoForce(int32_t p)
{
    Transil::Lock lock(this);
    return meadowCache != nullptr && meadowCache->noForce != nullptr && p >= 0 && p < meadowCache->noForce->Length() &&
           (*meadowCache->noForce)[p];
}

}  // namespace Meadow
