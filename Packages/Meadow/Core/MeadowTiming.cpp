// The count rebuild, the lifetime timing (sortings, emission flags, birth and death times), resumed emission,
// the scatter offsets, and the redraws of a random setting for every particle.
#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Vector3;

namespace Meadow {

namespace {

// Allocates a particle system's per-particle arrays and works out when its particles are born,
// emit and die. SetParticleCount replaces the arrays in a background job and redraws the random
// settings. SetLifetime then spreads the particles over the lifetime by a sorting, and
// SetEmissionRate and SetParticleTimeNow turn those offsets into emission flags and birth and
// death times. The jobs hold the system's lock, and the isSetting flags turn a second request away
// while one is pending. Random values come from the system's own generator or one seeded by it, so
// the order of the draws decides what a seed gives.
template <class T>
Transil::Array<T>* NewFilled(int32_t n, T value)
{
    auto* array = Transil::Array<T>::New(n);
    for (int32_t i = 0; i < n; ++i)
        (*array)[i] = value;
    return array;
}

// Each system's generator: made on the main thread, seeded from the run's source (--seed) in creation order.
Transil::Random* NewSystemRandom() { return Transil::New<Transil::Random>(); }

// A generator of a pass's own, seeded by a draw of the system's generator (which is made on the main thread in
// a fixed order, from the run's seed): the pass draws the same whichever worker runs it.
Transil::Random* DerivedRandom(MeadowParticlesC* system)
{
    // Without a system generator the pass falls back to seed 0, so repeated calls then give the
    // same sequence.
    if (system->internalRandom01 == nullptr)
        return Transil::Random::New(0);
    // Takes one draw from the system's generator, so adding or removing a call here shifts the
    // random values that come after it.
    return Transil::Random::New(system->internalRandom01->Next());
}

// The emission step of Emission: every slot may be reborn and is simulated, then the rest-emission re-timing.
void EmissionWork(MeadowParticlesC* system, bool callRestEmission)
{
    MeadowCache* c = system->meadowCache;
    if (c != nullptr && c->rebirth != nullptr && c->simulate != nullptr) {
        // The two arrays are bounded by the shorter one, so a length mismatch cannot index past
        // either end.
        const int32_t n = std::min(c->rebirth->Length(), c->simulate->Length());
        for (int32_t p = 0; p < n; ++p) {
            (*c->rebirth)[p] = true;
            (*c->simulate)[p] = true;
        }
    }
    // The re-timing comes after the loop because it may write rebirth and simulate again. The
    // rebuild passes false, since its arrays are new and have no earlier timing to resume.
    if (callRestEmission)
        MeadowParticlesC::SetParticleTimeNowWithRestEmission(system);
}

}  // namespace

// Works in two stages. The caller's thread stores the new count and fetches the engine's records;
// a background job then replaces the cache arrays under the lock. A call made while an earlier
// rebuild is pending returns without effect and is not queued. The job captures amount by value,
// so the arrays it builds have the length asked for here.
void MeadowParticlesC::SetParticleCount(MeadowParticlesC* system, int32_t amount)
{
    if (system == nullptr || Load(system->isSettingParticleCount))
        return;
    if (amount > kMaxParticleCount) {
        // Refused, not held: the system has particles the caller did not ask to lose. A count field set beyond the
        // bound goes back to the count the arrays have, so the next frame's step does not ask (and log) again.
        Debug::LogError(String::New(("Meadow particle system '" + system->Describe() + "': a particle count of " +
                                     std::to_string(amount) + " is more than a system may have (" +
                                     std::to_string(kMaxParticleCount) + "); the system keeps its " +
                                     std::to_string(system->previousParticleCount) + " particles")
                                        .c_str()));
        // An oversized amount passed as an argument leaves a valid particleCount alone; the field
        // is put back only when it is itself over the bound.
        if (Load(system->particleCount) > kMaxParticleCount)
            Store(system->particleCount, system->previousParticleCount);
        return;
    }
    MeadowC::Settle();
    // A negative count is treated as zero, which still rebuilds and leaves empty arrays.
    amount = std::max(amount, 0);
    {
        Transil::Lock lock(system);
        if (system->internalRandom01 == nullptr)
            system->internalRandom01 = NewSystemRandom();
        Store(system->particleCount, amount);
        system->previousParticleCount = amount;
        system->particleCache = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(amount);
        if (system->quorvaneParticleSystem != nullptr && amount > 0) {
            // Emitting first gives the engine live records, which GetParticles then copies into
            // the managed cache. A count of zero skips both and keeps the empty array.
            system->quorvaneParticleSystem->Emit(amount);
            system->quorvaneParticleSystem->GetParticles(system->particleCache);
        }
        Store(system->inTransition, false);
        Store(system->hasActiveParticles, true);
        Store(system->threadHadNoActiveParticles, false);
        // Raised before the job is handed over, so a SetLifetime or a second SetParticleCount
        // arriving in between already sees it and returns.
        Store(system->isSettingParticleCount, true);
    }
    MeadowC::RunBackground(system, [system, amount] {
        // Clears the flag from a destructor, so the job ends with it down however it leaves. It is
        // declared before the lock and so destroyed after it: the lock is already free when the
        // flag drops.
        struct Done {
            MeadowParticlesC* system;
            ~Done() { Store(system->isSettingParticleCount, false); }
        } done{system};
        Transil::Lock lock(system);
        if (system->meadowCache == nullptr)
            system->meadowCache = Transil::New<MeadowCache>();
        MeadowCache* c = system->meadowCache;
        const Vector3 zero{};
        const VexilEngine::Color32 clear{};
        c->size = NewFilled(amount, 0.0f);
        c->birth = NewFilled(amount, 0.0f);
        c->death = NewFilled(amount, 0.0f);
        c->rebirth = NewFilled(amount, true);
        c->birthDelay = NewFilled(amount, 0.0f);
        c->life = NewFilled(amount, 0.0f);
        c->lifetimeSubtraction = NewFilled(amount, 0.0f);
        c->rotation = NewFilled(amount, 0.0f);
        c->lifetimeOffset = NewFilled(amount, 0.0f);
        c->emission = NewFilled(amount, false);
        // NewFilled runs once per field, so each one gets an array of its own. Sharing one array
        // among them would make a flag set for one property show up in the others.
        for (Bools* flags : {&c->changedByProperty, &c->changedByPropertyColor, &c->changedByPropertyColorLerp,
                             &c->changedByPropertyColorKeepAlpha, &c->changedByPropertySize,
                             &c->changedByPropertyTarget, &c->changedByPropertyDeath})
            *flags = NewFilled(amount, false);
        for (Ints* ids :
             {&c->propertyTarget, &c->propertyId, &c->excludeFromManipulatorId, &c->propertyColorId, &c->manipulatorId})
            *ids = NewFilled(amount, int32_t(0));
        c->color = NewFilled(amount, clear);
        c->scriptedColor = NewFilled(amount, clear);
        c->initialColor = NewFilled(amount, clear);
        c->lifetimeColorId = NewFilled(amount, int32_t(0));
        c->noForce = NewFilled(amount, false);
        for (Vectors* vectors : {&c->position, &c->targetPosition, &c->targetDirection, &c->previousTargetPosition,
                                 &c->previousParticlePosition, &c->collisionParticlePosition,
                                 &c->localSpaceMovementCompensation, &c->scatterPosition, &c->velocity})
            *vectors = NewFilled(amount, zero);
        c->isMasked = NewFilled(amount, false);
        c->maskAlpha = NewFilled(amount, 0.0f);
        // The particles start as not yet born, in their first loop and simulated, the same state
        // SetParticleTimeNow puts them in.
        c->isNonBirthed = NewFilled(amount, true);
        c->isFirstLoop = NewFilled(amount, true);
        c->simulate = NewFilled(amount, true);
        const int32_t gradients = system->lifetimeColors != nullptr ? system->lifetimeColors->get_Count() : 0;
        const int32_t records = system->particleCache->Length();
        for (int32_t p = 0; p < amount; ++p) {
            // Size zero keeps the freshly emitted records from being drawn at the engine's default
            // size.
            if (p < records)
                (*system->particleCache)[p].m_Size = 0.0f;
            if (system->colorSource == COLORSOURCEC::LifetimeColors && gradients > 0) {
                // The counter lives on the system and is advanced before use, so successive
                // particles cycle through the gradients and the next rebuild carries on from
                // there. With 3 gradients and a counter of 0, the particles get 1, 2, 0, 1 and so
                // on.
                system->lifetimeColorId = (system->lifetimeColorId + 1) % gradients;
                (*c->lifetimeColorId)[p] = system->lifetimeColorId;
            }
        }
        // From here to the local velocities the draws share one generator, so their order is part
        // of what a seed produces. The setters called here lock the system again while this job
        // holds it, which needs a re-entrant lock.
        SetSizeRandom(system, system->sizeMin, system->sizeMax);
        c->initialRotation =
            RandomFloat(amount, system->initialRotationMin, system->initialRotationMax, system->internalRandom01);
        c->rotationSpeed =
            RandomFloat(amount, system->rotationSpeedMin, system->rotationSpeedMax, system->internalRandom01);
        // The previous copies record the bounds the arrays were just drawn from. The size and
        // velocity setters do the same for their own bounds.
        system->previousInitialRotationMin = system->initialRotationMin;
        system->previousInitialRotationMax = system->initialRotationMax;
        system->previousRotationSpeedMin = system->rotationSpeedMin;
        system->previousRotationSpeedMax = system->rotationSpeedMax;
        SetVelocityRandom(system, system->initialVelocityMin, system->initialVelocityMax);
        SetLocalVelocityRandom(system, system->initialLocalVelocityMin, system->initialLocalVelocityMax);
        // The emission step runs here, under the rebuild's lock, in place of a job of its own.
        system->previousEmission = system->emit;
        if (system->emit) {
            Store(system->hasActiveParticles, true);
            Store(system->threadHadNoActiveParticles, false);
            EmissionWork(system, false);
        }
        // With scatter off nothing is drawn, and scatterPosition keeps the zeros it was filled
        // with above.
        if (system->applySourceScatter)
            system->RefreshScatter();
    });
}

// Gives each particle an offset between 0 and the lifetime, which places it in the cycle, then
// derives emission and times from it. A larger offset means an earlier death. The call does
// nothing while a lifetime job or a count rebuild is pending, so a caller cannot assume that the
// new lifetime was taken.
void MeadowParticlesC::SetLifetime(MeadowParticlesC* system, SORTINGC sorting, float time)
{
    if (system == nullptr || Load(system->isSettingLifetime) || Load(system->isSettingParticleCount))
        return;
    // The enabled state is asked only of a system with a non-zero cached pointer; one without it
    // goes on.
    if (system->GetCachedPtr() != 0 && !system->get_enabled())
        return;
    MeadowC::Settle();
    if (system->internalRandom01 == nullptr)
        system->internalRandom01 = NewSystemRandom();
    Store(system->isSettingLifetime, true);
    MeadowC::RunBackground(system, [system, sorting, time] {
        struct Done {
            MeadowParticlesC* system;
            ~Done() { Store(system->isSettingLifetime, false); }
        } done{system};
        Transil::Lock lock(system);
        // Stored inside the job, so the lifetime and the arrays derived from it change under the
        // same lock.
        system->lifetime = time;
        // Has to follow the new lifetime, because the range it draws from is measured from it. Its
        // seed draw also comes ahead of the sorting's own draws.
        SetLifetimeSubtraction(system);
        const int32_t n = std::max(Load(system->particleCount), 0);
        MeadowCache* c = system->meadowCache;
        if (c == nullptr)
            return;
        // A new array replaces the old one, so code that still holds the old reference keeps
        // consistent values.
        c->lifetimeOffset = Transil::Array<float>::New(n);
        Floats offsets = c->lifetimeOffset;
        const float life = system->lifetime;
        // A Script source gets no sorting; SetEmissionRate then clears its emission and rebirth
        // flags, and SetParticleTimeNow returns early for it.
        if (system->source != SOURCEC::Script) {
            switch (sorting) {
            case SORTINGC::Scrambled:
                // Independent draws, so offsets may bunch up and leave gaps in the stream.
                for (int32_t p = 0; p < n; ++p)
                    (*offsets)[p] = RandomRange(system->internalRandom01, 0.0f, life);
                break;
            case SORTINGC::ScrambledLinear:
                for (int32_t p = 0; p < n; ++p)
                    (*offsets)[p] = (float(p) / float(n)) * life;
                // The evenly spaced offsets are only swapped among particles, so the spacing stays
                // regular while the order becomes random.
                for (int32_t k = n - 1; k >= 1; --k) {
                    const int32_t j = system->internalRandom01->NextRange(0, k);
                    std::swap((*offsets)[k], (*offsets)[j]);
                }
                break;
            // Nothing to spread: the particles share one moment, and SetParticleTimeNow writes
            // offset 0 for them.
            case SORTINGC::Burst:
                break;
            case SORTINGC::Linear:
                // With 4 particles and a lifetime of 2 the offsets are 1.5, 1, 0.5 and 0, so
                // particle 0 reaches its death first. Dividing by n rather than n - 1 leaves one
                // step between the last particle and the first of the next cycle, and needs no
                // special case for a single particle.
                for (int32_t p = 0; p < n; ++p)
                    (*offsets)[p] = (float(n - 1 - p) / float(n)) * life;
                break;
            case SORTINGC::Reversed:
                // The mirror of Linear: 0, 0.5, 1 and 1.5 for the same 4 particles, so the last
                // one dies first.
                for (int32_t p = 0; p < n; ++p)
                    (*offsets)[p] = (float(p) / float(n)) * life;
                break;
            case SORTINGC::NearestNeighbor:
            case SORTINGC::NearestNeighborReversed: {
                if (n == 0 || !Fits(c->targetPosition, n))
                    break;
                // The origin is an index chosen by the user, and the count may have shrunk below
                // it. The clamp is written back, so the setting itself changes.
                system->nearestNeighborOrigin = std::clamp(system->nearestNeighborOrigin, 0, n - 1);
                const Vector3 origin = (*c->targetPosition)[system->nearestNeighborOrigin];
                // The first pass stores raw distances and finds the largest; the second rescales
                // them in place to the lifetime.
                float most = 0.0f;
                for (int32_t p = 0; p < n; ++p) {
                    (*offsets)[p] = Vector3::Distance(origin, (*c->targetPosition)[p]);
                    most = std::max(most, (*offsets)[p]);
                }
                for (int32_t p = 0; p < n; ++p) {
                    // With distances 0, 1 and 4 and a lifetime of 2, NearestNeighbor gives 2, 1.5
                    // and 0, and the reversed form gives 0, 0.5 and 2. When the targets coincide
                    // the largest distance is 0, and the offsets become 0 instead of a division by
                    // zero.
                    const float share = most > 0.0f ? (*offsets)[p] / most : 0.0f;
                    (*offsets)[p] = most > 0.0f ? (sorting == SORTINGC::NearestNeighbor ? life + (0.0f - life) * share
                                                                                        : life * share)
                                                : 0.0f;
                }
                break;
            }
            case SORTINGC::Custom:
                // The curve is read at p / n, so 4 particles sample 0, 0.25, 0.5 and 0.75 and the
                // end at 1 is not reached. Without a curve the offsets are 0.
                for (int32_t p = n - 1; p >= 0; --p)
                    (*offsets)[p] = life * (system->lifetimeSorting != nullptr
                                                ? system->lifetimeSorting->Evaluate(float(p) / float(n))
                                                : 0.0f);
                break;
            }
        }
        // Both passes read the offsets filled above, so they must stay after the switch. The
        // previous copies are stored last, once the arrays match the settings.
        SetEmissionRate(system);
        SetParticleTimeNow(system);
        system->previousLifetime = system->lifetime;
        system->previousNearestNeighborOrigin = system->nearestNeighborOrigin;
        system->previousSorting = system->sorting;
        system->lastTimeUpdated = Load(MeadowC::globalTime);
    });
}

// Fills how much is to be taken off each particle's lifetime. With a lifetime of 5 and a minimum
// of 2, the values drawn lie between 0 and 3, which leaves 2 to 5. The system's generator is
// touched only in the random mode. Without a cache nothing is stored, the previous copies
// included.
void MeadowParticlesC::SetLifetimeSubtraction(MeadowParticlesC* system)
{
    MeadowCache* c = system->meadowCache;
    if (c == nullptr)
        return;
    const int32_t n = std::max(Load(system->particleCount), 0);
    Floats subtraction = Transil::Array<float>::New(n);
    if (system->lifetimeValueMethod == VALUEMETHOD::RandomBetweenTwoValues) {
        // A generator of the pass's own, seeded from the system's: runs with one seed draw the same.
        Transil::Random* random = DerivedRandom(system);
        for (int32_t p = 0; p < n; ++p)
            (*subtraction)[p] = RandomRange(random, 0.0f, system->lifetime - system->lifetimeMin);
    }
    c->lifetimeSubtraction = subtraction;
    system->previousLifetimeMin = system->lifetimeMin;
    system->previousLifetimeValueMethod = system->lifetimeValueMethod;
}

// Decides which particles emit, given a rate taken as a share of the whole. With a lifetime of 2
// and a rate of 0.5 the threshold is 1, so of the Linear offsets 1.5, 1, 0.5 and 0 the first two
// emit. Particles that stop emitting keep their rebirth and simulate flags unless the source is
// Script.
void MeadowParticlesC::SetEmissionRate(MeadowParticlesC* system)
{
    MeadowCache* c = system->meadowCache;
    if (c == nullptr || c->emission == nullptr)
        return;
    const float life = system->lifetime;
    const float rate = system->emissionRate;
    const int32_t n = c->emission->Length();
    if (!Fits(c->lifetimeOffset, n) || !Fits(c->rebirth, n) || !Fits(c->simulate, n))
        return;
    const bool script = system->source == SOURCEC::Script;
    for (int32_t p = 0; p < n; ++p) {
        bool emits = false;
        // A rate of zero needs its own test: the threshold would equal the lifetime, and the
        // origin of a NearestNeighbor sorting has exactly that offset and would still emit.
        if (rate != 0.0f && !script) {
            // Burst offsets are equal, so they cannot select a share; the index does. At a rate of
            // 0.5 and 4 particles, 0 and 0.25 are below the rate and two particles emit.
            if (system->sorting == SORTINGC::Burst)
                emits = rate > float(p) / float(n) && system->emit;
            else
                emits = (*c->lifetimeOffset)[p] >= system->lifetime - life * rate && system->emit;
        }
        (*c->emission)[p] = emits;
        if (emits) {
            (*c->rebirth)[p] = true;
            (*c->simulate)[p] = true;
        } else if (script) {
            (*c->rebirth)[p] = false;
        }
    }
    system->previousEmissionRate = system->emissionRate;
    Store(system->hasActiveParticles, true);
    Store(system->threadHadNoActiveParticles, false);
}

// Converts offsets into times around the current global time. With a lifetime of 2, an offset of
// 1.5 and a time of 10, and no system offset, life becomes 1.49, birth 8.51 and death 10.5. A
// particle at offset 0 gets a life of -0.01, a birth at 10.01 and a death at 12, so life can be
// slightly negative.
void MeadowParticlesC::SetParticleTimeNow(MeadowParticlesC* system)
{
    MeadowCache* c = system->meadowCache;
    const int32_t n = Load(system->particleCount);
    if (c == nullptr || !Fits(c->lifetimeOffset, n) || !Fits(c->life, n) || system->source == SOURCEC::Script)
        return;
    if (!Fits(c->birth, n) || !Fits(c->death, n) || !Fits(c->targetPosition, n) || !Fits(c->simulate, n))
        return;
    const float g = Load(MeadowC::globalTime);
    const float o = system->lifetimeOffset;
    const float life = system->lifetime;
    system->simulationStarted = g + o;
    const int32_t records = system->particleCache != nullptr ? system->particleCache->Length() : 0;
    // The count is read again on each pass, so the loop stops when another thread changes it.
    for (int32_t p = 0; p < n && Load(system->particleCount) == n; ++p) {
        // A burst is dated one full lifetime back, so the particles reach their death together at
        // the current time.
        if (system->sorting == SORTINGC::Burst) {
            (*c->lifetimeOffset)[p] = 0.0f;
            (*c->life)[p] = life;
            (*c->birth)[p] = g - life;
            (*c->death)[p] = g;
        } else {
            const float offset = (*c->lifetimeOffset)[p];
            (*c->life)[p] = life - (life - offset + 0.01f);
            (*c->birth)[p] = g + o - (*c->life)[p];
            (*c->death)[p] = g + o + (life - offset);
            (*c->targetPosition)[p] = MeadowC::initialTargetPosition;
            (*c->previousTargetPosition)[p] = MeadowC::initialTargetPosition;
            (*c->position)[p] = MeadowC::initialTargetPosition;
        }
        // The engine may hold fewer records than there are particles; the remainder keeps the
        // index inside the cache.
        if (records > 0)
            (*system->particleCache)[p % records].m_StartLifetime = life;
        (*c->simulate)[p] = true;
        (*c->isFirstLoop)[p] = true;
        (*c->isNonBirthed)[p] = true;
    }
}

// Chooses between continuing an interrupted loop and starting the timing again. With a lifetime of
// 5 and emission stopped at 20, a resume at 22 keeps the birth and death times and gives each
// particle a birth delay of 2. At 26 the gap exceeds a lifetime, so the times are computed afresh
// and the delay is 0. A system that does not loop takes the second path.
void MeadowParticlesC::SetParticleTimeNowWithRestEmission(MeadowParticlesC* system)
{
    MeadowCache* c = system->meadowCache;
    const int32_t n = Load(system->particleCount);
    if (c == nullptr || !Fits(c->birthDelay, n) || !Fits(c->life, n) || !Fits(c->lifetimeOffset, n) ||
        !Fits(c->emission, n))
        return;
    const float g = Load(MeadowC::globalTime);
    const float o = system->lifetimeOffset;
    const float s = system->emissionStopped;
    const float life = system->lifetime;
    const bool resuming = system->loop && g - s > 0.0f && g - s < life;
    if (resuming)
        system->cameFromNonEmissionFrame = true;
    for (int32_t p = 0; p < n; ++p) {
        if (resuming) {
            (*c->birthDelay)[p] = g - s;
        } else {
            if (system->sorting == SORTINGC::Burst) {
                (*c->life)[p] = life;
                (*c->birth)[p] = g + o - life;
                (*c->death)[p] = g + o;
            } else {
                const float offset = (*c->lifetimeOffset)[p];
                (*c->life)[p] = life - (life - offset + 0.01f);
                (*c->birth)[p] = g + o - (*c->life)[p];
                (*c->death)[p] = g + o + (life - offset);
                // Runs before the flags below are written, so those values stand whatever it does
                // to the particle.
                if (!system->loop)
                    system->InactivateParticle(p);
            }
            (*c->birthDelay)[p] = 0.0f;
            (*c->isNonBirthed)[p] = true;
            (*c->isFirstLoop)[p] = true;
            (*c->rebirth)[p] = true;
            (*c->simulate)[p] = true;
        }
        (*c->emission)[p] = system->emit;
    }
}

// Records the requested state and, when emission is turned on, queues the emission step. Turning
// it off returns at once and leaves the particles as they are. The argument does not set
// system->emit, which the rest-emission pass copies into the flags, so the caller has to set that
// itself.
void MeadowParticlesC::Emission(MeadowParticlesC* system, bool emission, bool callRestEmission)
{
    if (system == nullptr)
        return;
    system->previousEmission = emission;
    if (!emission)
        return;
    Store(system->hasActiveParticles, true);
    Store(system->threadHadNoActiveParticles, false);
    MeadowC::RunBackground(system, [system, callRestEmission] {
        Transil::Lock lock(system);
        EmissionWork(system, callRestEmission);
    });
}

// Redraws the scatter offsets, or writes zeros when scatter is off so that an earlier scatter does
// not linger. It takes no lock of its own; the count rebuild calls it with the lock held.
void MeadowParticlesC::RefreshScatter()
{
    MeadowCache* c = meadowCache;
    const int32_t n = Load(particleCount);
    if (c == nullptr || !Fits(c->scatterPosition, n))
        return;
    Transil::Random* random = DerivedRandom(this);
    for (int32_t p = 0; p < n; ++p)
        (*c->scatterPosition)[p] =
            applySourceScatter ? RandomRange(random, sourceScatterMin, sourceScatterMax) : Vector3::get_zero();
}

// Arrays already drawn keep their values; only later draws use the new generator.
void MeadowParticlesC::RefreshSystemRandom() { internalRandom01 = NewSystemRandom(); }

// Creates a missing generator or cache, unlike the other redraws below, which return without
// storing their bounds. The setting and its previous copy are written together, so a comparison of
// the two finds no change to act on.
void MeadowParticlesC::SetSizeRandom(MeadowParticlesC* system, float sizeMinimum, float sizeMaximum)
{
    Transil::Lock lock(system);
    if (system->internalRandom01 == nullptr)
        system->internalRandom01 = NewSystemRandom();
    if (system->meadowCache == nullptr)
        system->meadowCache = Transil::New<MeadowCache>();
    const int32_t n = system->particleCache != nullptr ? system->particleCache->Length() : 0;
    system->meadowCache->initialSize = RandomFloat(n, sizeMinimum, sizeMaximum, system->internalRandom01);
    system->sizeMin = system->previousSizeMin = sizeMinimum;
    system->sizeMax = system->previousSizeMax = sizeMaximum;
}

// Also copies the new angles into the current rotation, so the particles turn to them at once.
void MeadowParticlesC::SetInitialRotationRandom(MeadowParticlesC* system, float rotationMinimum, float rotationMaximum)
{
    Transil::Lock lock(system);
    MeadowCache* c = system->meadowCache;
    const int32_t n = system->particleCache != nullptr ? system->particleCache->Length() : 0;
    if (c == nullptr || system->internalRandom01 == nullptr)
        return;
    c->initialRotation = RandomFloat(n, rotationMinimum, rotationMaximum, system->internalRandom01);
    if (Fits(c->rotation, n)) {
        for (int32_t i = 0; i < n; ++i)
            (*c->rotation)[i] = (*c->initialRotation)[i];
    }
    system->initialRotationMin = system->previousInitialRotationMin = rotationMinimum;
    system->initialRotationMax = system->previousInitialRotationMax = rotationMaximum;
}

// New speeds start from the initial angles again, which drops the rotation built up at the old
// speed.
void MeadowParticlesC::SetRotationRandom(MeadowParticlesC* system, float rotationMinimum, float rotationMaximum)
{
    Transil::Lock lock(system);
    MeadowCache* c = system->meadowCache;
    const int32_t n = system->particleCache != nullptr ? system->particleCache->Length() : 0;
    if (c == nullptr || system->internalRandom01 == nullptr)
        return;
    c->rotationSpeed = RandomFloat(n, rotationMinimum, rotationMaximum, system->internalRandom01);
    if (Fits(c->rotation, n) && Fits(c->initialRotation, n)) {
        for (int32_t i = 0; i < n; ++i)
            (*c->rotation)[i] = (*c->initialRotation)[i];
    }
    system->rotationSpeedMin = system->previousRotationSpeedMin = rotationMinimum;
    system->rotationSpeedMax = system->previousRotationSpeedMax = rotationMaximum;
}

void MeadowParticlesC::SetVelocityRandom(MeadowParticlesC* system, Vector3 velocityMinimum, Vector3 velocityMaximum)
{
    Transil::Lock lock(system);
    if (system->meadowCache == nullptr || system->internalRandom01 == nullptr)
        return;
    const int32_t n = std::max(Load(system->particleCount), 0);
    Vectors values = Transil::Array<Vector3>::New(n);
    for (int32_t i = 0; i < n; ++i)
        (*values)[i] = RandomRange(system->internalRandom01, velocityMinimum, velocityMaximum);
    // The field is switched only after the new array is full, so the old values stay in place
    // until then.
    system->meadowCache->initialVelocity = values;
    system->initialVelocityMin = system->previousVelocityMin = velocityMinimum;
    system->initialVelocityMax = system->previousVelocityMax = velocityMaximum;
}

void MeadowParticlesC::SetLocalVelocityRandom(MeadowParticlesC* system, Vector3 velocityMinimum,
                                              Vector3 velocityMaximum)
{
    Transil::Lock lock(system);
    if (system->meadowCache == nullptr || system->internalRandom01 == nullptr)
        return;
    const int32_t n = std::max(Load(system->particleCount), 0);
    Vectors values = Transil::Array<Vector3>::New(n);
    for (int32_t i = 0; i < n; ++i)
        (*values)[i] = RandomRange(system->internalRandom01, velocityMinimum, velocityMaximum);
    system->meadowCache->initialLocalVelocity = values;
    system->initialLocalVelocityMin = system->previousLocalVelocityMin = velocityMinimum;
    system->initialLocalVelocityMax = system->previousLocalVelocityMax = velocityMaximum;
}

// The gradient is read at the share of the lifetime that has passed: a time of 1 in a lifetime of
// 4 reads it at 0.25. White stands in when there is no gradient or the lifetime is zero, which
// also avoids the division.
VexilEngine::Color32 MeadowParticlesC::GetColorAtLifetime(MeadowParticlesC* system, float time)
{
    VexilEngine::Color c = system->lifetimeColor != nullptr && system->lifetime != 0.0f
                               ? system->lifetimeColor->Evaluate(time / system->lifetime)
                               : VexilEngine::Color::get_white();
    return VexilEngine::Color32::op_ImplicitFromColor(c);
}

namespace {

// The records of the system, each coloured by `colour` of its index, then handed to the engine.
template <class Colour>
void ColourRecords(MeadowParticlesC* system, Colour colour)
{
    {
        Transil::Lock lock(system);
        // Leaves the whole function and not just the block, so the engine call below has a cache
        // to pass.
        if (system->particleCache == nullptr)
            return;
        const int32_t n = std::min(system->particleCount, system->particleCache->Length());
        for (int32_t i = 0; i < n; ++i)
            (*system->particleCache)[i].m_Color = colour(i);
    }
    if (system->quorvaneParticleSystem != nullptr)
        system->quorvaneParticleSystem->SetParticles(system->particleCache, system->particleCache->Length());
}

}  // namespace

void MeadowParticlesC::SetColorAtLifetime(MeadowParticlesC* system, float time)
{
    if (system == nullptr)
        return;
    // One colour serves the whole system, so it is evaluated once and captured by value.
    const VexilEngine::Color32 c = GetColorAtLifetime(system, time);
    ColourRecords(system, [c](int32_t) { return c; });
}

void MeadowParticlesC::SetColorWithLifetimeSorting(MeadowParticlesC* system)
{
    if (system == nullptr)
        return;
    // Called with the system's own settings, so it re-times the particles without changing them.
    // It may return early, in which case the colours use the lives already there.
    SetLifetime(system, system->sorting, system->lifetime);
    // The sorting runs here when the frames wait for the jobs; else the colours follow the lives it has set so far.
    MeadowCache* c = system->meadowCache;
    ColourRecords(system, [system, c](int32_t i) {
        // A particle without a life entry takes the colour at the start of the gradient.
        const float life = c != nullptr && c->life != nullptr && i < c->life->Length() ? (*c->life)[i] : 0.0f;
        return GetColorAtLifetime(system, life);
    });
}

}  // namespace Meadow
