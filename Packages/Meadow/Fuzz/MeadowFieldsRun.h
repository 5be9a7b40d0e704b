#pragma once
// The stored-settings run of the fuzz target (MeadowSystemFieldsFuzzer.cpp), shared with its test: the input bytes
// become a system's stored settings (counts and enumerations as 32-bit integers, numbers as their raw bits, flags
// as bytes; when a flag says so, a stored cache: the engine records and every array, each absent, of the count or
// of another length, its elements raw, one the rest of the input cannot fill read as empty), the stored-setting
// checks read them (a flag sorts the mesh targets' vertices as a live target's update would), then the enabling's
// start (the count rebuild, or the stored particles kept), the lifetime timing and five frames of the calculation
// pass run (the caller sets 0 workers and a ready manager). False when a record handed to the engine holds a
// non-finite number.
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowSources.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace Meadow::Fuzz {

// The input read in order; past its end every value is 0.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    template <class T>
    T Next()
    {
        T value{};
        const size_t take = at < size ? std::min(sizeof(T), size - at) : 0;
        if (take > 0)
            std::memcpy(&value, data + at, take);
        at += sizeof(T);
        return value;
    }
    template <class E>
    E Enum()
    {
        return static_cast<E>(Next<int32_t>());
    }
    bool Flag() { return (Next<uint8_t>() & 1) != 0; }
    VexilEngine::Vector3 Vector() { return VexilEngine::Vector3{Next<float>(), Next<float>(), Next<float>()}; }
    size_t Left() const { return at < size ? size - at : 0; }
};

// The input bytes one element of a stored array takes.
template <class T>
constexpr size_t StoredElementBytes()
{
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_same_v<T, VexilEngine::Vector3>)
        return 3 * sizeof(float);
    else
        return sizeof(T);
}

// A stored array: absent, of the count or of a length of its own, its elements from the input. One longer than
// the rest of the input can fill reads as empty, as the engine's stream reads a stored array whose elements cannot
// fit in the bytes left: a stored count far past the package's bound then costs the run no memory before the
// checks refuse it.
template <class T>
Transil::Array<T>* StoredArray(Bytes& in, int32_t count)
{
    const uint8_t shape = in.Next<uint8_t>();
    if (shape == 0)
        return nullptr;
    const int32_t wanted = shape == 1 ? std::max(count, 0) : int32_t(shape) - 2;
    const int32_t length = size_t(wanted) <= in.Left() / StoredElementBytes<T>() ? wanted : 0;
    Transil::Array<T>* array = Transil::Array<T>::New(length);
    for (int32_t i = 0; i < length; ++i) {
        if constexpr (std::is_same_v<T, bool>)
            (*array)[i] = in.Flag();
        else if constexpr (std::is_same_v<T, VexilEngine::Vector3>)
            (*array)[i] = in.Vector();
        else
            (*array)[i] = in.Next<T>();
    }
    return array;
}

// A stored cache: the engine records and every array of the system's cache, each absent, fitting or not.
inline void StoredCache(Bytes& in, MeadowParticlesC* s)
{
    const int32_t n = s->particleCount;
    s->particleCache = StoredArray<VexilEngine::ParticleSystem::Particle>(in, n);
    MeadowCache* c = Transil::New<MeadowCache>();
    s->meadowCache = c;
    for (Floats* floats :
         {&c->initialSize, &c->size, &c->rotation, &c->life, &c->lifetimeSubtraction, &c->birth, &c->birthDelay,
          &c->death, &c->lifetimeOffset, &c->initialRotation, &c->rotationSpeed, &c->maskAlpha})
        *floats = StoredArray<float>(in, n);
    for (Bools* bools : {&c->emission, &c->rebirth, &c->noForce, &c->isNonBirthed, &c->isFirstLoop, &c->simulate,
                         &c->changedByProperty, &c->changedByPropertyColor, &c->changedByPropertyColorLerp,
                         &c->changedByPropertyColorKeepAlpha, &c->changedByPropertySize, &c->changedByPropertyTarget,
                         &c->changedByPropertyDeath, &c->isMasked})
        *bools = StoredArray<bool>(in, n);
    for (Vectors* vectors :
         {&c->velocity, &c->initialVelocity, &c->initialLocalVelocity, &c->position, &c->targetPosition,
          &c->targetDirection, &c->previousTargetPosition, &c->previousParticlePosition, &c->collisionParticlePosition,
          &c->localSpaceMovementCompensation, &c->scatterPosition})
        *vectors = StoredArray<VexilEngine::Vector3>(in, n);
    for (Colors* colors : {&c->color, &c->scriptedColor, &c->initialColor})
        *colors = StoredArray<VexilEngine::Color32>(in, n);
    for (Ints* ints : {&c->lifetimeColorId, &c->propertyTarget, &c->propertyId, &c->propertyColorId, &c->manipulatorId,
                       &c->excludeFromManipulatorId})
        *ints = StoredArray<int32_t>(in, n);
}

inline bool Finite(VexilEngine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool RunStoredSettings(const uint8_t* data, size_t size)
{
    using VexilEngine::Vector3;
    Bytes in{data, size};
    MeadowParticlesC* s = Transil::New<MeadowParticlesC>();
    s->thisInstance = s;
    // The count as stored, large ones included: the checks hold it to the package's bound.
    s->particleCount = in.Next<int32_t>();
    s->source = in.Enum<Meadow::SOURCEC>();
    s->sorting = in.Enum<Meadow::SORTINGC>();
    s->overflowMode = in.Enum<Meadow::OVERFLOWMODEC>();
    s->lifetimeValueMethod = in.Enum<Meadow::VALUEMETHOD>();
    s->colorSource = in.Enum<Meadow::COLORSOURCEC>();
    s->velocityBendingType = in.Enum<Meadow::VELOCITYBENDINGTYPEC>();
    s->threadMethod = in.Enum<Meadow::ThreadMethodLocal>();
    s->disableOnDoneRoutine = in.Enum<Meadow::ONDONE>();
    s->updateRate = in.Next<int32_t>();
    s->particleMask = in.Next<int32_t>();
    s->nearestNeighborOrigin = in.Next<int32_t>();
    for (float* number : {&s->lifetime, &s->lifetimeMin, &s->lifetimeOffset, &s->emissionRate, &s->damping,
                          &s->maxVelocity, &s->scale, &s->sizeMin, &s->sizeMax, &s->particleMaskTime, &s->velocityScale,
                          &s->initialRotationMin, &s->initialRotationMax, &s->rotationSpeedMin, &s->rotationSpeedMax})
        *number = in.Next<float>();
    for (Vector3* vector : {&s->gravity, &s->overflowOffset, &s->sourceScatterMin, &s->sourceScatterMax,
                            &s->initialVelocityMin, &s->initialVelocityMax, &s->velocityBending})
        *vector = in.Vector();
    for (bool* flag : {&s->loop, &s->emit, &s->applySourceScatter, &s->applyInitialVelocity, &s->rotateTowardsDirection,
                       &s->onlySourcePositioning, &s->onlyLifetimePositioning, &s->applyVelocityBending,
                       &s->applyRandomScatterOnRebirth, &s->applyLifetimeSize})
        *flag = in.Flag();
    // The rest of the stored settings the checks read, each at a fixed place before the stored cache.
    s->collisionType = in.Enum<Meadow::COLLISIONTYPEC>();
    s->loadTransitionType = in.Enum<Meadow::TRANSITIONTYPEC>();
    s->turbulenceType = in.Enum<Meadow::TURBULENCETYPE>();
    for (float* number :
         {&s->deltaMovementStrength, &s->lifetimePositioningScale, &s->lifetimeVelocityScale,
          &s->initialVelocityShapeScale, &s->stretchSpeed, &s->mass, &s->collisionRadius, &s->lifetimeLoss,
          &s->bounciness, &s->minCollisionDepth, &s->maxCollisionDepth, &s->loadTransitionTime, &s->timeOfSnapshot,
          &s->turbulenceStrength, &s->turbulenceScale, &s->turbulenceTimeScale})
        *number = in.Next<float>();
    for (Vector3* vector :
         {&s->rotationNormal, &s->initialLocalVelocityMin, &s->initialLocalVelocityMax, &s->lockPosition,
          &s->lockRotation, &s->lockScale, &s->stretchStartDirection, &s->scriptedEmissionPosition,
          &s->scriptedEmissionVelocity, &s->bounceRandomMin, &s->bounceRandomMax})
        *vector = in.Vector();
    // The manager's stored version suffix, repaint request and references (read by nothing at run time), and where
    // it computes the turbulence (inside the calculation, or a job of each system's own after its pass).
    if (MeadowC* manager = Meadow::Load(MeadowC::reference)) {
        std::string suffix(in.Next<uint8_t>(), '\0');
        for (char& c : suffix)
            c = char(in.Next<uint8_t>() % 95 + 32);
        manager->specialVersion = Transil::String::New(suffix.c_str());
        manager->triggerSceneRepaint = in.Flag();
        if (in.Flag())
            manager->referenceTransform = nullptr, manager->referenceGameObject = nullptr;
        manager->turbulenceThreadMethod =
            in.Flag() ? ThreadMethodComponent::OnePerSystem : ThreadMethodComponent::InsideParticleCalculation;
    }
    // A property manipulator of the system around the origin: its stored settings, then its mesh targets' stored
    // vertices and vertex order.
    auto* m = Transil::New<ManipulatorObjectC>();
    m->type = MANIPULATORTYPEC::Property;
    m->size = 1000.0f;
    m->strength = 1.0f;
    m->manipulatorId = 1;
    m->transform->available = true;
    ManipulatorPropertyC* prop = m->property;
    prop->type = in.Enum<MANIPULATORPROPERTYTYPEC>();
    prop->transition = in.Enum<MANIPULATORPROPERTYTRANSITIONC>();
    prop->targetSorting = in.Enum<TARGETSORTINGC>();
    prop->turbulenceType = in.Enum<TURBULENCETYPE>();
    prop->targetPointer = in.Next<int32_t>();
    for (float* number : {&prop->strength, &prop->turbulenceScale, &prop->turbulenceTimeScale})
        *number = in.Next<float>();
    float* matrix = &prop->meshTargetMatrix.m00;
    for (int32_t e = 0; e < 16; ++e)
        matrix[e] = in.Next<float>();
    prop->meshTargetIsProcedural = in.Flag();
    prop->meshTarget->initialized = in.Flag();
    prop->skinnedMeshTarget->initialized = in.Flag();
    prop->meshTarget->vertexPositions = StoredArray<VexilEngine::Vector3>(in, 4);
    prop->skinnedMeshTarget->vertexPositions = StoredArray<VexilEngine::Vector3>(in, 4);
    prop->targetSortingList = StoredArray<int32_t>(in, 4);
    // A live target's update sorts its vertices again when their order is missing or stale; the run has no target
    // object, so a flag asks for that sorting in its place.
    const bool sortTargets = in.Flag();
    s->manipulators->Add(m);
    // A system stored with its particles: its cache comes from the input too.
    const bool stored = in.Flag();
    if (stored)
        StoredCache(in, s);
    s->CheckStoredSettings();
    prop->Update();  // the noise object of a turbulence
    if (sortTargets && (prop->type == MANIPULATORPROPERTYTYPEC::MeshTarget ||
                        prop->type == MANIPULATORPROPERTYTYPEC::SkinnedMeshTarget))
        prop->TargetSorting();
    s->internalRandom01 = Transil::Random::New(in.Next<int32_t>());
    s->t = 1.0f / 60.0f;
    s->localDeltaTime = s->t;
    s->overflow = s->overflowOffset != Vector3::get_zero();
    // As the system's enabling: a stored cache keeps its particles and is re-timed, else the count builds them.
    if (s->particleCache == nullptr || s->particleCache->Length() == 0) {
        MeadowParticlesC::SetParticleCount(s, s->particleCount);
    } else {
        if (s->meadowCache == nullptr)
            s->meadowCache = Transil::New<MeadowCache>();
        MeadowParticlesC::SetInitialTargetPosition(s, MeadowC::initialTargetPosition, true);
    }
    MeadowParticlesC::SetLifetime(s, s->sorting, s->lifetime);
    for (int frame = 0; frame < 5; ++frame) {
        Meadow::Store(MeadowC::globalTime, Meadow::Load(MeadowC::globalTime) + s->t);
        if (Meadow::Claim(s->isDoneThread))
            MeadowParticlesC::ThreadedCalculations(s);
        if (s->particleCache == nullptr)
            continue;
        for (const auto& record : *s->particleCache) {
            if (!Finite(record.m_Position) || !Finite(record.m_Velocity) || !std::isfinite(record.m_Size) ||
                !std::isfinite(record.m_Lifetime) || !std::isfinite(record.m_Rotation))
                return false;
        }
    }
    return true;
}

}  // namespace Meadow::Fuzz
