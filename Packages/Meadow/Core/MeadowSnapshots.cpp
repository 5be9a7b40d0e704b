// Snapshots: copying a system's settings (CopyTo) and particles, saving and loading them by coroutines, the load
// transition's blend, and the checks of stored particles that arrive damaged.
#include "Packages/Meadow/Core/MeadowSnapshots.h"

#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

using Transil::String;
using VexilEngine::Color32;
using VexilEngine::Vector3;

// Keeps copies of a particle system's state that can be brought back later, at once or after a
// blend. Each copy lives in a hidden, inactive system: SaveRoutine has MeadowSave::Save fill it
// through CopyTo and a cloned cache, then adds the entry to the list. LoadRoutine may first run
// LoadTransition, then resizes the system, has MeadowSave::Load copy the state back and moves
// birth and death times to the present. ConsistentCount bounds how many stored particles are used.
// The flags isLoading, inTransition, abortTransition and isDoneThread coordinate the coroutines
// with the blend's job.
TRANSIL_DEFINE_ENUM(Meadow::INDIVIDUALTRANSITIONTYPEC, "Meadow", "INDIVIDUALTRANSITIONTYPEC", "Packages")
{
    b.Value("Inherit", 0);
    b.Value("Linear", 1);
    b.Value("EaseIn", 2);
    b.Value("EaseOut", 3);
}

namespace Meadow {

// One snapshot. Its settings field is a hidden system that carries the copied settings, and that
// system's snapshotData holds the particles; loadMode picks which of the two a load brings back.
TRANSIL_DEFINE_RECORD(MeadowSave, "Meadow", "MeadowSave", "Packages", &Transil::ParentClassOf<Transil::Object>,
                      Reference, Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Save);
    TRANSIL_METHOD(Load);
    TRANSIL_METHOD(IsLoading);
    TRANSIL_METHOD(Clone);
}

namespace {

// Consumed by the next copy in MeadowSave::Load, which swaps it back to false, so one request
// fails one copy.
std::atomic<bool> s_SnapshotCopyFault{false};

// Clones entry by entry, so the two lists share no element. A null list gives an empty one, and a
// null entry stays null to keep the indexes aligned.
template <class T>
Transil::List<T*>* CloneList(Transil::List<T*>* list)
{
    auto* copy = Transil::New<Transil::List<T*>>();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i) {
        T* entry = list->get_Item(i);
        copy->Add(entry != nullptr ? entry->Clone() : nullptr);
    }
    return copy;
}

// A copy of n entries of an array (none when it has fewer); non-finite numbers read as 0.
template <class T>
Transil::Array<T>* Truncated(Transil::Array<T>* array, int32_t n)
{
    // A short array is refused rather than padded, so a result that isn't null has exactly n
    // entries and the loops below can index it freely.
    if (array == nullptr || array->Length() < n)
        return nullptr;
    auto* copy = Transil::Array<T>::New(n);
    std::copy(array->begin(), array->begin() + n, copy->begin());
    return copy;
}
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
Transil::Array<float>* TruncatedFinite(Transil::Array<float>* array, int32_t n)
{
    Transil::Array<float>* copy = Truncated(array, n);
    for (int32_t i = 0; copy != nullptr && i < n; ++i)
        (*copy)[i] = Finite((*copy)[i]);
    return copy;
}
Transil::Array<Vector3>* TruncatedFinite(Transil::Array<Vector3>* array, int32_t n)
{
    Transil::Array<Vector3>* copy = Truncated(array, n);
    for (int32_t i = 0; copy != nullptr && i < n; ++i)
        (*copy)[i] = Vector3{Finite((*copy)[i].x), Finite((*copy)[i].y), Finite((*copy)[i].z)};
    return copy;
}

// Every per-particle array of a cache, as one list of lengths (a missing array counts as length -1).
template <class F>
void ForEachArray(MeadowCache* c, F f)
{
    f(c->initialSize), f(c->size), f(c->rotation), f(c->life), f(c->lifetimeSubtraction), f(c->birth);
    f(c->birthDelay), f(c->death), f(c->emission), f(c->rebirth), f(c->lifetimeOffset), f(c->velocity);
    f(c->initialVelocity), f(c->initialLocalVelocity), f(c->position), f(c->targetPosition), f(c->targetDirection);
    f(c->previousTargetPosition), f(c->previousParticlePosition), f(c->collisionParticlePosition);
    f(c->localSpaceMovementCompensation), f(c->scatterPosition), f(c->initialRotation), f(c->rotationSpeed);
    f(c->color), f(c->scriptedColor), f(c->initialColor), f(c->lifetimeColorId), f(c->noForce), f(c->isNonBirthed);
    f(c->isFirstLoop), f(c->simulate), f(c->changedByProperty), f(c->changedByPropertyColor);
    f(c->changedByPropertyColorLerp), f(c->changedByPropertyColorKeepAlpha), f(c->changedByPropertySize);
    f(c->changedByPropertyTarget), f(c->changedByPropertyDeath), f(c->propertyTarget), f(c->propertyId);
    f(c->propertyColorId), f(c->manipulatorId), f(c->excludeFromManipulatorId), f(c->isMasked), f(c->maskAlpha);
}

// A cache of the first n particles of another, every number finite (none when an array is missing or short).
MeadowCache* CloneCache(MeadowCache* c, int32_t n)
{
    // Callers rely on null for an empty request: MeadowSave::Load then keeps the target's own
    // cache, and LoadTransition gives up the blend. Past this point each array is cut on its own,
    // so one that is missing or shorter than n becomes null in the copy while the others are still
    // filled.
    if (c == nullptr || n <= 0)
        return nullptr;
    auto* copy = Transil::New<MeadowCache>();
    copy->initialSize = TruncatedFinite(c->initialSize, n);
    copy->size = TruncatedFinite(c->size, n);
    copy->rotation = TruncatedFinite(c->rotation, n);
    copy->life = TruncatedFinite(c->life, n);
    copy->lifetimeSubtraction = TruncatedFinite(c->lifetimeSubtraction, n);
    copy->birth = TruncatedFinite(c->birth, n);
    copy->birthDelay = TruncatedFinite(c->birthDelay, n);
    copy->death = TruncatedFinite(c->death, n);
    copy->emission = Truncated(c->emission, n);
    copy->rebirth = Truncated(c->rebirth, n);
    copy->lifetimeOffset = TruncatedFinite(c->lifetimeOffset, n);
    copy->velocity = TruncatedFinite(c->velocity, n);
    copy->initialVelocity = TruncatedFinite(c->initialVelocity, n);
    copy->initialLocalVelocity = TruncatedFinite(c->initialLocalVelocity, n);
    copy->position = TruncatedFinite(c->position, n);
    copy->targetPosition = TruncatedFinite(c->targetPosition, n);
    copy->targetDirection = TruncatedFinite(c->targetDirection, n);
    copy->previousTargetPosition = TruncatedFinite(c->previousTargetPosition, n);
    copy->previousParticlePosition = TruncatedFinite(c->previousParticlePosition, n);
    copy->collisionParticlePosition = TruncatedFinite(c->collisionParticlePosition, n);
    copy->localSpaceMovementCompensation = TruncatedFinite(c->localSpaceMovementCompensation, n);
    copy->scatterPosition = TruncatedFinite(c->scatterPosition, n);
    copy->initialRotation = TruncatedFinite(c->initialRotation, n);
    copy->rotationSpeed = TruncatedFinite(c->rotationSpeed, n);
    copy->color = Truncated(c->color, n);
    copy->scriptedColor = Truncated(c->scriptedColor, n);
    copy->initialColor = Truncated(c->initialColor, n);
    copy->lifetimeColorId = Truncated(c->lifetimeColorId, n);
    copy->noForce = Truncated(c->noForce, n);
    copy->isNonBirthed = Truncated(c->isNonBirthed, n);
    copy->isFirstLoop = Truncated(c->isFirstLoop, n);
    copy->simulate = Truncated(c->simulate, n);
    copy->changedByProperty = Truncated(c->changedByProperty, n);
    copy->changedByPropertyColor = Truncated(c->changedByPropertyColor, n);
    copy->changedByPropertyColorLerp = Truncated(c->changedByPropertyColorLerp, n);
    copy->changedByPropertyColorKeepAlpha = Truncated(c->changedByPropertyColorKeepAlpha, n);
    copy->changedByPropertySize = Truncated(c->changedByPropertySize, n);
    copy->changedByPropertyTarget = Truncated(c->changedByPropertyTarget, n);
    copy->changedByPropertyDeath = Truncated(c->changedByPropertyDeath, n);
    copy->propertyTarget = Truncated(c->propertyTarget, n);
    copy->propertyId = Truncated(c->propertyId, n);
    copy->propertyColorId = Truncated(c->propertyColorId, n);
    copy->manipulatorId = Truncated(c->manipulatorId, n);
    copy->excludeFromManipulatorId = Truncated(c->excludeFromManipulatorId, n);
    copy->isMasked = Truncated(c->isMasked, n);
    copy->maskAlpha = TruncatedFinite(c->maskAlpha, n);
    return copy;
}

// The clamp on t keeps the result between a and b, which the casts of blended colors to uint8_t
// depend on.
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Runs the work here; a raise is logged with the system's game object, as a job's would be.
template <class Work>
void RunLogged(MeadowParticlesC* system, Work work)
{
    // Only script exceptions stop here. Locks and guards inside the work have already been unwound
    // when the message is logged, and the caller carries on after the call.
    try {
        work();
    } catch (Transil::ScriptException& e) {
        Transil::LogError("A Meadow snapshot copy of the particle system '%s' raised: %s", system->Describe().c_str(),
                          Transil::DescribeException(e.Get()).c_str());
    }
}

}  // namespace

void SetSnapshotCopyFaultForTests(bool fail) { s_SnapshotCopyFault.store(fail); }

// Copies as many particles as the shortest present array holds. With lengths 100 and 80 the clone
// has 80 in each; a missing array is skipped in the count and stays null in the clone.
MeadowCache* MeadowCache::Clone()
{
    // -1 marks that no array has been seen yet, which a real length of 0 can't be confused with.
    int32_t n = -1;
    ForEachArray(this, [&n](auto* array) {
        if (array != nullptr)
            n = n < 0 ? array->Length() : std::min(n, array->Length());
    });
    // With no arrays at all n is still -1 and becomes 0, so CloneCache returns null, as it does
    // when one present array is empty.
    return CloneCache(this, std::max(n, 0));
}

void MeadowSave::Ctor()
{
    time = lifetime = 0.0f;
    particleCount = 0;
    // Mode 0 loads settings and particles, 1 the settings alone, 2 the particles alone.
    loadMode = 0;
    loadTransform = loadMaterial = setMaterialAfterTransition = true;
    transitionMultiplier = 1.0f;
    // Inherit makes LoadTransition take the loading system's own loadTransitionType.
    transitionType = INDIVIDUALTRANSITIONTYPEC::Inherit;
    unfolded = isLoading = false;
}

// The number of stored particles that can be used, or 0 when there are none. With a stored count
// of 1000 and a shortest needed array of 900 it gives 900. It changes nothing, so the load and the
// blend each ask for it anew.
int32_t MeadowSave::ConsistentCount()
{
    MeadowCache* data = settings != nullptr ? settings->snapshotData : nullptr;
    if (data == nullptr)
        return 0;
    // The arrays the calculation needs must all be there; the shortest one (and the stored count) bounds the rest.
    int32_t n = settings->particleCount;
    bool missing = false;
    // Notes a missing array instead of returning, since one lambda serves arrays of different
    // element types and the verdict is drawn once at the end.
    auto need = [&](auto* array) {
        if (array == nullptr)
            missing = true;
        else
            n = std::min(n, array->Length());
    };
    // Left out of this list are noForce, isNonBirthed, isFirstLoop, simulate, manipulatorId,
    // excludeFromManipulatorId, isMasked and maskAlpha. They neither block a load nor lower the
    // count; CloneCache leaves them null when they are short.
    need(data->initialSize), need(data->size), need(data->rotation), need(data->life), need(data->birth);
    need(data->birthDelay), need(data->death), need(data->emission), need(data->rebirth), need(data->velocity);
    need(data->initialVelocity), need(data->initialLocalVelocity), need(data->position), need(data->targetPosition);
    need(data->targetDirection), need(data->previousTargetPosition), need(data->previousParticlePosition);
    need(data->collisionParticlePosition), need(data->localSpaceMovementCompensation), need(data->scatterPosition);
    need(data->initialRotation), need(data->rotationSpeed), need(data->color), need(data->scriptedColor);
    need(data->initialColor), need(data->lifetimeColorId), need(data->changedByProperty);
    need(data->changedByPropertyColor), need(data->changedByPropertyColorLerp);
    need(data->changedByPropertyColorKeepAlpha), need(data->changedByPropertySize), need(data->changedByPropertyTarget);
    need(data->changedByPropertyDeath), need(data->propertyTarget), need(data->propertyId), need(data->propertyColorId);
    need(data->lifetimeSubtraction), need(data->lifetimeOffset);
    // A count beyond the bound is refused whatever its arrays hold (the load logs it, HeldParticleCount).
    return missing || settings->particleCount > MeadowParticlesC::kMaxParticleCount ? 0 : std::max(n, 0);
}

// Needs settings to hold a hidden system already, which SaveRoutine sets before calling. The
// transform and material are taken first, then settings and particles under the lock.
void MeadowSave::Save(MeadowParticlesC* meadowParticles)
{
    transform = Transil::New<MeadowTransformC>();
    transform->SetFromTransform(meadowParticles->particleSystemTransform);
    if (settings->particleSystemRenderer != nullptr && meadowParticles->particleSystemRenderer != nullptr)
        settings->particleSystemRenderer->set_material(meadowParticles->particleSystemRenderer->get_material());
    // The copy fills new curves from keys, which the engine allows on the main thread only: it runs here, after
    // the system's jobs of the frame when the frames wait for them.
    MeadowC::Settle();
    // One lock spans both copies, so the stored settings and particles belong together for other
    // code that takes the same lock.
    Transil::Lock lock(meadowParticles);
    meadowParticles->CopyTo(settings);
    // CopyTo leaves the particles out, so they are cloned separately. Without a cache the snapshot
    // has no particle data, ConsistentCount is 0, and only loadMode 1 can load it.
    settings->snapshotData = meadowParticles->meadowCache != nullptr ? meadowParticles->meadowCache->Clone() : nullptr;
}

// Copies the snapshot into loadTo in one call, without yielding. LoadRoutine resizes the system
// beforehand and shifts the particle times afterwards; this method does neither.
void MeadowSave::Load(MeadowParticlesC* loadTo)
{
    MeadowParticlesC* hidden = settings;
    // Leaves before isLoading is stored, so the flag can't stay set with no guard to clear it.
    if (hidden == nullptr)
        return;
    // With setMaterialAfterTransition off and loadTransition on, the material is not set here;
    // LoadRoutine puts it on before it starts the blend.
    if (loadMaterial && (setMaterialAfterTransition || !loadTo->loadTransition) &&
        hidden->particleSystemRenderer != nullptr && loadTo->particleSystemRenderer != nullptr &&
        hidden->particleSystemRenderer->get_material() != nullptr)
        loadTo->particleSystemRenderer->set_material(hidden->particleSystemRenderer->get_material());
    Store(isLoading, true);
    MeadowSave* self = this;
    const int32_t mode = loadMode;
    const int32_t count = ConsistentCount();
    // On the main thread, as the save (new curves from keys); a raise is logged with the system and ends the copy.
    MeadowC::Settle();
    RunLogged(loadTo, [self, hidden, loadTo, mode, count] {
        // However the copy ends, the snapshot is loadable again.
        struct Done {
            // Declared before the lock, so it is destroyed after it: isLoading turns false only
            // once the lock on loadTo has been released.
            MeadowSave* save;
            ~Done() { Store(save->isLoading, false); }
        } done{self};
        Transil::Lock lock(loadTo);
        if (s_SnapshotCopyFault.exchange(false))
            Transil::ThrowInvalidOperation("a snapshot copy made to fail by the tests");
        // The settings go first because CopyTo also writes the stored particleCount. If that is
        // 1000 but only 900 particles are consistent, the particle step below corrects it to 900;
        // in the other order the count would exceed the arrays.
        if (mode == 0 || mode == 1)
            hidden->CopyTo(loadTo);
        if (mode == 0 || mode == 2) {
            // The system gets a fresh clone, never the snapshot's own arrays, so calculating on it
            // doesn't alter the snapshot and the same snapshot can be loaded again. A null clone
            // leaves cache and count as they were.
            if (MeadowCache* cache = CloneCache(hidden->snapshotData, count)) {
                loadTo->meadowCache = cache;
                Store(loadTo->particleCount, count);
            }
        }
    });
    // Stands outside the logged work, so the transform is applied even when the copy raised a
    // script exception.
    if (loadTransform && transform != nullptr)
        transform->GetFromTransform(loadTo->particleSystemTransform);
}

// The namespace has to be spelled out, because inside this class a plain Load means the member
// that loads a snapshot.
bool MeadowSave::IsLoading() { return Meadow::Load(isLoading); }

// Copies the snapshot so that the clone can be loaded and edited on its own. isLoading is not
// carried over: a load in progress on the original says nothing about the clone.
MeadowSave* MeadowSave::Clone()
{
    auto* copy = Transil::New<MeadowSave>();
    copy->name = name;
    copy->time = time;
    copy->lifetime = lifetime;
    copy->particleCount = particleCount;
    copy->loadMode = loadMode;
    copy->loadTransform = loadTransform;
    copy->loadMaterial = loadMaterial;
    copy->setMaterialAfterTransition = setMaterialAfterTransition;
    copy->material = material;
    copy->transitionMultiplier = transitionMultiplier;
    copy->transitionType = transitionType;
    copy->unfolded = unfolded;
    // The clone's settings: a hidden system of its own with the same settings and particles.
    if (settings != nullptr) {
        // No owner is passed, so the clone's hidden object gets no parent here.
        copy->settings = MeadowParticlesC::NewHiddenSystem(nullptr);
        settings->CopyTo(copy->settings);
        // CopyTo skips the time of the snapshot and the particle data, so both are brought over by
        // hand. Without the time, LoadRoutine would fall back on the save's own time field.
        copy->settings->timeOfSnapshot = settings->timeOfSnapshot;
        copy->settings->snapshotData = settings->snapshotData != nullptr ? settings->snapshotData->Clone() : nullptr;
    }
    copy->transform = transform != nullptr ? transform->Clone() : nullptr;
    return copy;
}

// Builds the object that a snapshot's settings live in. The owner may be null; then the object is
// left without a parent.
MeadowParticlesC* MeadowParticlesC::NewHiddenSystem(MeadowParticlesC* owner)
{
    // An inactive object: the hidden system never wakes, never registers with the manager and never updates.
    auto* object = Transil::New<VexilEngine::GameObject>(String::New("Snapshot"));
    // Has to come before the components are added, so that they are attached to an object that is
    // already inactive.
    object->SetActive(false);
    object->AddComponent<VexilEngine::ParticleSystem>();
    MeadowParticlesC* hidden = object->AddComponent<MeadowParticlesC>();
    // Marks the system so that SaveSnapshot refuses it, which keeps snapshots from nesting.
    hidden->isSnapshot = true;
    if (owner != nullptr && owner->particleSystemTransform != nullptr)
        object->get_transform()->set_parent(owner->particleSystemTransform);
    return hidden;
}

// Copies settings only: the live cache, the list of snapshots, snapshotData and timeOfSnapshot
// stay as they are in the target. Curves, shapes, lists and source objects are duplicated so that
// an edit on one side doesn't reach the other, while sourceTransform is assigned as it stands. A
// new setting has to be added here, or saves, loads and clones lose it. A null target is ignored.
void MeadowParticlesC::CopyTo(MeadowParticlesC* t)
{
    if (t == nullptr)
        return;
    t->source = source;
    t->activeState = activeState;
    t->emit = emit;
    t->loop = loop;
    t->clearParticlesOnEmissionStop = clearParticlesOnEmissionStop;
    t->disableOnDone = disableOnDone;
    t->disableOnDoneRoutine = disableOnDoneRoutine;
    t->updateRate = updateRate;
    t->calculate = calculate;
    t->calculateDeltaMovement = calculateDeltaMovement;
    t->deltaMovementStrength = deltaMovementStrength;
    t->worldObjectUpdateVertices = worldObjectUpdateVertices;
    t->worldObjectUpdateNormals = worldObjectUpdateNormals;
    t->nearestNeighborOrigin = nearestNeighborOrigin;
    t->particleCount = particleCount;
    t->emissionRate = emissionRate;
    t->overflowMode = overflowMode;
    t->overflowOffset = overflowOffset;
    t->applySourceScatter = applySourceScatter;
    t->sourceScatterMin = sourceScatterMin;
    t->sourceScatterMax = sourceScatterMax;
    t->sorting = sorting;
    t->lifetimeSorting = CopyCurve(lifetimeSorting);
    t->sizeMin = sizeMin;
    t->sizeMax = sizeMax;
    t->scale = scale;
    t->initialRotationMin = initialRotationMin;
    t->initialRotationMax = initialRotationMax;
    t->rotationSpeedMin = rotationSpeedMin;
    t->rotationSpeedMax = rotationSpeedMax;
    t->rotateTowardsDirection = rotateTowardsDirection;
    t->rotationNormal = rotationNormal;
    t->lifetimeValueMethod = lifetimeValueMethod;
    t->lifetime = lifetime;
    t->lifetimeMin = lifetimeMin;
    t->lifetimeOffset = lifetimeOffset;
    t->applyLifetimeSize = applyLifetimeSize;
    t->lifetimeSize = CopyCurve(lifetimeSize);
    t->onlySourcePositioning = onlySourcePositioning;
    t->onlyLifetimePositioning = onlyLifetimePositioning;
    // Null is copied as null, here and for the other cloned objects, so a setting that the source
    // lacks is cleared in the target.
    t->lifetimePositioning = lifetimePositioning != nullptr ? lifetimePositioning->Clone() : nullptr;
    t->lifetimePositioningScale = lifetimePositioningScale;
    t->lifetimePositioningUsesSourceDirection = lifetimePositioningUsesSourceDirection;
    t->lifetimePositioningTimeScale = CopyCurve(lifetimePositioningTimeScale);
    t->lifetimePositioningPositionScale = CopyCurve(lifetimePositioningPositionScale);
    t->applyLifetimePositioningTimeScale = applyLifetimePositioningTimeScale;
    t->applyLifetimePositioningPositionScale = applyLifetimePositioningPositionScale;
    t->applyLifetimeVelocity = applyLifetimeVelocity;
    t->lifetimeVelocity = lifetimeVelocity != nullptr ? lifetimeVelocity->Clone() : nullptr;
    t->lifetimeVelocityScale = lifetimeVelocityScale;
    t->applyInitialVelocity = applyInitialVelocity;
    t->initialVelocityMin = initialVelocityMin;
    t->initialVelocityMax = initialVelocityMax;
    t->applyInitialLocalVelocity = applyInitialLocalVelocity;
    t->initialLocalVelocityMin = initialLocalVelocityMin;
    t->initialLocalVelocityMax = initialLocalVelocityMax;
    t->applyVelocityBending = applyVelocityBending;
    t->velocityBending = velocityBending;
    t->velocityBendingType = velocityBendingType;
    t->applyInitialVelocityShape = applyInitialVelocityShape;
    t->initialVelocityShape = initialVelocityShape != nullptr ? initialVelocityShape->Clone() : nullptr;
    t->initialVelocityShapeScale = initialVelocityShapeScale;
    t->gravity = gravity;
    t->damping = damping;
    t->velocityScale = velocityScale;
    t->maxVelocity = maxVelocity;
    // Unlike the objects cloned around it, the target's gradient is refilled in place, so
    // references to it stay valid. When the source has none, the target keeps its own.
    if (lifetimeColor != nullptr) {
        if (t->lifetimeColor == nullptr)
            t->lifetimeColor = Transil::New<VexilEngine::Gradient>();
        t->lifetimeColor->SetKeys(lifetimeColor->get_colorKeys(), lifetimeColor->get_alphaKeys());
    }
    t->colorSource = colorSource;
    t->sourceUsesLifetimeAlpha = sourceUsesLifetimeAlpha;
    t->applyLocalSpaceMovementCompensation = applyLocalSpaceMovementCompensation;
    t->applyRandomSizeOnRebirth = applyRandomSizeOnRebirth;
    t->applyRandomInitialVelocityOnRebirth = applyRandomInitialVelocityOnRebirth;
    t->applyRandomRotationOnRebirth = applyRandomRotationOnRebirth;
    t->applyRandomScatterOnRebirth = applyRandomScatterOnRebirth;
    t->applyInitialColorOnRebirth = applyInitialColorOnRebirth;
    t->applyRandomLifetimeOnRebirth = applyRandomLifetimeOnRebirth;
    t->pauseCalculationWhenInvisible = pauseCalculationWhenInvisible;
    t->forceVisibilityWhenOutOfFrustrum = forceVisibilityWhenOutOfFrustrum;
    t->syncPositionsOnMainThread = syncPositionsOnMainThread;
    t->applyLockPosition = applyLockPosition;
    t->applyLockRotation = applyLockRotation;
    t->applyLockScale = applyLockScale;
    t->lockPositionIsLocal = lockPositionIsLocal;
    t->lockRotationIsLocal = lockRotationIsLocal;
    t->lockPosition = lockPosition;
    t->lockRotation = lockRotation;
    t->lockScale = lockScale;
    t->applyMovementCompensationLifetimeStrength = applyMovementCompensationLifetimeStrength;
    t->movementCompensationLifetimeStrength = CopyCurve(movementCompensationLifetimeStrength);
    t->particleMask = particleMask;
    t->particleMaskTime = particleMaskTime;
    t->stretchSpeed = stretchSpeed;
    t->applyLifetimeStretching = applyLifetimeStretching;
    t->stretchLifetime = CopyCurve(stretchLifetime);
    t->threadMethod = threadMethod;
    t->scriptedEmissionIndex = scriptedEmissionIndex;
    t->scriptedEmissionPosition = scriptedEmissionPosition;
    t->scriptedEmissionVelocity = scriptedEmissionVelocity;
    t->scriptedEmissionColor = scriptedEmissionColor;
    t->collision = collision;
    t->affectRigidbodies = affectRigidbodies;
    t->mass = mass;
    t->collisionRadius = collisionRadius;
    t->collisionMask = collisionMask;
    t->bounciness = bounciness;
    t->lifetimeLoss = lifetimeLoss;
    t->bounceRandomMin = bounceRandomMin;
    t->bounceRandomMax = bounceRandomMax;
    t->collisionType = collisionType;
    t->minCollisionDepth = minCollisionDepth;
    t->maxCollisionDepth = maxCollisionDepth;
    // After the copy the target has a list here even when the source's was null, since CloneList
    // returns an empty one for null.
    t->colliders = CloneList(colliders);
    t->states = CloneList(states);
    t->worldObject = worldObject != nullptr ? worldObject->Clone() : nullptr;
    t->skinnedWorldObject = skinnedWorldObject != nullptr ? skinnedWorldObject->Clone() : nullptr;
    t->sourceTransform = sourceTransform;
    t->paint = paint != nullptr ? paint->Clone() : nullptr;
    t->projection = projection != nullptr ? projection->Clone() : nullptr;
    t->manipulators = CloneList(manipulators);
    t->events = CloneList(events);
    // Built by hand because these entries copy through CopyTo. A null entry becomes a new default
    // gradient, where CloneList would keep the null; the number and order of entries stay the
    // same.
    auto* gradients = Transil::New<Transil::List<MeadowGradientC*>>();
    for (int32_t i = 0; lifetimeColors != nullptr && i < lifetimeColors->get_Count(); ++i) {
        auto* entry = Transil::New<MeadowGradientC>();
        if (MeadowGradientC* mine = lifetimeColors->get_Item(i))
            mine->CopyTo(entry);
        gradients->Add(entry);
    }
    t->lifetimeColors = gradients;
    t->turbulenceType = turbulenceType;
    t->turbulenceApplyLifetimeStrength = turbulenceApplyLifetimeStrength;
    t->turbulenceLifetimeStrength = CopyCurve(turbulenceLifetimeStrength);
    t->turbulenceScale = turbulenceScale;
    t->turbulenceStrength = turbulenceStrength;
    t->turbulenceTimeScale = turbulenceTimeScale;
    t->particleTimescale = particleTimescale;
    // Points at the target itself; copying the source's value would make the target refer to
    // another system.
    t->thisInstance = t;
}

// Replaces the target's whole list. Every entry is cloned with a hidden system of its own, so the
// two systems share no snapshot; a null list here gives the target an empty one.
void MeadowParticlesC::CopySaveDataTo(MeadowParticlesC* meadowParticles)
{
    if (meadowParticles != nullptr)
        meadowParticles->snapshots = CloneList(snapshots);
}

// Maps the share of time passed to the share of the blend. At t = 0.5 EaseIn gives about 0.29,
// EaseOut about 0.71 and Linear 0.5. Inherit also falls to the default, but LoadTransition has
// replaced it before calling.
float MeadowParticlesC::TransitionType(INDIVIDUALTRANSITIONTYPEC type, float t)
{
    // A quarter turn over t from 0 to 1, so sine and cosine run exactly between 0 and 1.
    const float a = t * 3.1415927f * 0.5f;
    switch (type) {
    case INDIVIDUALTRANSITIONTYPEC::EaseIn:
        return std::clamp(1.0f - std::cos(a), 0.0f, 1.0f);
    case INDIVIDUALTRANSITIONTYPEC::EaseOut:
        return std::clamp(std::sin(a), 0.0f, 1.0f);
    default:
        return t;
    }
}

// Saves under a generated name. The work goes on in a coroutine, so the new entry is not in the
// list yet when this returns.
void MeadowParticlesC::SaveSnapshot()
{
    if (isSnapshot) {
        VexilEngine::Debug::Log(String::New("A snapshot can't store snapshot data within itself."),
                                particleSystemGameObject);
        return;
    }
    // The number comes from the list's length at the time of the call: with two snapshots held the
    // name is "New Snapshot 3".
    const int32_t count = snapshots != nullptr ? snapshots->get_Count() : 0;
    StartCoroutine(SaveRoutine(String::New(("New Snapshot " + std::to_string(count + 1)).c_str())));
}

void MeadowParticlesC::SaveSnapshot(String* saveName)
{
    if (isSnapshot) {
        VexilEngine::Debug::Log(String::New("A snapshot can't store snapshot data within itself."),
                                particleSystemGameObject);
        return;
    }
    StartCoroutine(SaveRoutine(saveName));
}

// Starts a load by position and returns the index used, or -1 when none was started. An index back
// is no proof of success, since LoadRoutine can still refuse the data or yield to another load.
int32_t MeadowParticlesC::LoadSnapshot(int32_t loadPointer)
{
    const int32_t count = snapshots != nullptr ? snapshots->get_Count() : 0;
    if (count == 0) {
        VexilEngine::Debug::Log(String::New("No data to load from. Please use MeadowParticlesC.Save() to store a "
                                            "particle system's current state."),
                                particleSystemGameObject);
        return -1;
    }
    // A negative index names no snapshot.
    if (loadPointer < 0)
        return -1;
    // An index past the end wraps round: with 3 snapshots, 4 loads number 1. Negative values had
    // to be turned away first, because their remainder in C++ is negative too.
    const int32_t n = loadPointer % count;
    StartCoroutine(LoadRoutine(n));
    return n;
}

// Finds a snapshot by name and returns its index, or -1 when nothing matches. A null name is
// searched for as empty text.
int32_t MeadowParticlesC::LoadSnapshot(String* loadName)
{
    const int32_t count = snapshots != nullptr ? snapshots->get_Count() : 0;
    const std::string wanted = loadName != nullptr ? loadName->ToUtf8() : std::string();
    if (count == 0) {
        VexilEngine::Debug::Log(String::New(("No data found with the name " + wanted + ".").c_str()),
                                particleSystemGameObject);
        return -1;
    }
    // Blanks around the wanted name are dropped: for "  Fire " first is 2 and last is 5, and the
    // four characters from 2 on give "Fire".
    const size_t first = wanted.find_first_not_of(" \t\r\n\v\f");
    const size_t last = wanted.find_last_not_of(" \t\r\n\v\f");
    // A name made of blanks alone has no first character; substr with that position would throw,
    // so the case is split off.
    const std::string trimmed = first == std::string::npos ? std::string() : wanted.substr(first, last - first + 1);
    for (int32_t i = 0; i < count; ++i) {
        MeadowSave* save = snapshots->get_Item(i);
        // The comparison is exact, case included, and the first match wins. A later snapshot with
        // the same name can be reached by index only.
        if (save != nullptr && save->name != nullptr && save->name->ToUtf8() == trimmed) {
            StartCoroutine(LoadRoutine(i));
            return i;
        }
    }
    return -1;
}

// Fills a new snapshot and publishes it in the list as its last step but one. The state stored is
// the one found when the coroutine resumes after its yield, not the one at the time of the
// request.
Transil::Enumerator MeadowParticlesC::SaveRoutine(String* saveName)
{
    MeadowSave* save = Transil::New<MeadowSave>();
    save->settings = NewHiddenSystem(this);
    co_yield nullptr;
    save->Save(this);
    save->settings->get_gameObject()->set_name(saveName);
    const float g = Load(MeadowC::globalTime);
    // LoadRoutine subtracts this time from the stored births and deaths, so it has to be the clock
    // of the moment the particles were copied; no yield may come between the copy and this line.
    save->settings->timeOfSnapshot = g;
    save->time = g;
    save->name = saveName;
    // Kept on the entry as a plain record; the load takes its count from the hidden system and its
    // arrays.
    save->particleCount = particleCount;
    save->lifetime = lifetime;
    if (snapshots == nullptr)
        snapshots = Transil::New<Transil::List<MeadowSave*>>();
    // Added only when everything is filled in, so a load can't pick up a half-made entry.
    snapshots->Add(save);
    // The manager's list is for systems it runs, and the hidden one only stores data.
    if (MeadowC* manager = Load(MeadowC::reference))
        manager->particleSystems->Remove(save->settings);
}

// Runs a load to its end: an optional blend, the checks of the stored data, the resize, the copy,
// and then the repair of times and flags. Each wait is a yield, so fields of the system can change
// between the steps.
Transil::Enumerator MeadowParticlesC::LoadRoutine(int32_t n)
{
    // Checked here again, so a bad index, an empty slot or an entry without settings ends the load
    // before any flag is touched.
    if (snapshots == nullptr || n < 0 || n >= snapshots->get_Count())
        co_return;
    MeadowSave* save = snapshots->get_Item(n);
    if (save == nullptr || save->settings == nullptr)
        co_return;
    MeadowParticlesC* hidden = save->settings;
    // The blend needs a positive time and a positive multiplier, as their product is its length.
    // Release below stores transitionAvailable when a load ends.
    if (loadTransition && loadTransitionTime > 0.0f && save->transitionMultiplier > 0.0f && Load(transitionAvailable) &&
        !Load(isYieldRefreshing)) {
        // For snapshots that change the material ahead of the blend; for the others
        // MeadowSave::Load sets it afterwards.
        if (save->loadMaterial && !save->setMaterialAfterTransition && hidden->particleSystemRenderer != nullptr &&
            particleSystemRenderer != nullptr && hidden->particleSystemRenderer->get_material() != nullptr)
            particleSystemRenderer->set_material(hidden->particleSystemRenderer->get_material());
        StartCoroutine(LoadTransition(n));
        // If LoadTransition found its data unusable it never set the flag, and the load goes on
        // without a blend.
        while (InTransition())
            co_yield nullptr;
    }
    // Steps aside while another load has the system, or a blend is running or being stopped.
    // Leaving before isLoading is stored matters: Release would otherwise clear the flag of the
    // other load.
    if (IsLoading() || InTransition() || Load(abortTransition))
        co_return;
    // No exit lies between this store and the guard, so each return below, those for damaged data
    // included, passes through Release.
    Store(isLoading, true);
    // However the load ends, the system is loadable again and calculates.
    struct Release {
        MeadowParticlesC* system;
        ~Release()
        {
            Store(system->isLoading, false);
            Store(system->isDoneThread, true);
            Store(system->transitionAvailable, true);
        }
    } release{this};
    // Remembered before the resize and the copy, both of which can change particleCount; mode 1
    // compares against it later.
    const int32_t before = particleCount;
    const int32_t stored = save->ConsistentCount();
    const std::string snapshot =
        "The snapshot '" + std::string(save->name != nullptr ? save->name->ToUtf8() : std::string()) + "'";
    // Needs a test of its own: ConsistentCount answers 0 for such a count, but mode 1 doesn't look
    // at that result and would take the count from the settings.
    if (hidden->particleCount > kMaxParticleCount) {
        // Bit 21 of loggedDamage limits this message to one per system, and bit 20 does the same
        // for the one below.
        if (!(loggedDamage & (1 << 21))) {
            loggedDamage |= 1 << 21;
            HeldParticleCount(hidden->particleCount, snapshot, "the stored 'particleCount'");
        }
        co_return;
    }
    // Mode 1 passes without particles, since it loads settings alone.
    if (save->loadMode != 1 && stored <= 0) {
        if (!(loggedDamage & (1 << 20))) {
            loggedDamage |= 1 << 20;
            VexilEngine::Debug::LogError(
                String::New((snapshot + " holds no consistent particles: nothing is loaded.").c_str()),
                particleSystemGameObject);
        }
        co_return;
    }
    // With a stored count of 1000 and arrays good for 900, mode 1 asks for 1000 particles and the
    // other modes for 900.
    const int32_t wanted = save->loadMode == 1 ? hidden->particleCount : stored;
    // The resize has to be finished before the copy: MeadowSave::Load swaps in a new meadowCache
    // but never touches particleCache, whose length is checked further down.
    if (wanted != particleCount) {
        SetParticleCount(this, wanted);
        while (IsSettingParticleCount())
            co_yield nullptr;
    }
    save->Load(this);
    // The copy runs inside the call above and its guard clears the flag, so this normally ends at
    // once; it waits if the entry is marked as loading for another system.
    while (save->IsLoading())
        co_yield nullptr;
    // Read after the waits, so lastTimeUpdated and the shifted particle times below rest on the
    // same moment.
    const float g = Load(MeadowC::globalTime);
    lastTimeUpdated = g;
    Store(cameFromNonCalculatedFrame, false);
    cameFromNonEmissionFrame = false;
    if (save->loadMode == 1) {
        // In this mode the live particles are kept, so their lifetimes are set up anew only when
        // their number has changed.
        if (particleCount != before) {
            SetLifetime(this, sorting, lifetime);
            while (IsSettingLifetime())
                co_yield nullptr;
        }
    } else {
        if (loadFromStart && IsYieldRefreshing())
            co_yield nullptr;
        // Falls back on the time kept by the entry when the hidden system carries none.
        const float tos = hidden->timeOfSnapshot > 0.0f ? hidden->timeOfSnapshot : save->time;
        MeadowCache* c = meadowCache;
        MeadowCache* data = hidden->snapshotData;
        const int32_t count = particleCount;
        // The loop below indexes all of these up to count, and a raise in the copy may have left
        // other arrays in place, so each length is tested first.
        if (c != nullptr && data != nullptr && Fits(c->birth, count) && Fits(c->death, count) && Fits(c->size, count) &&
            data->size != nullptr && data->size->Length() >= count && particleCache != nullptr &&
            particleCache->Length() >= count) {
            // Moves each particle's life to the present with its age unchanged. For a snapshot
            // taken at 10 with birth 8 and death 13, a load at 50 gives birth 48 and death 53:
            // still 2 old with 3 to go.
            for (int32_t p = 0; p < count; ++p) {
                (*c->birth)[p] = g + ((*c->birth)[p] - tos);
                (*c->death)[p] = g + ((*c->death)[p] - tos);
                // Read from the snapshot's own array, which has not been through CloneCache, so a
                // number that is not finite is turned into 0 here.
                const float size = std::isfinite((*data->size)[p]) ? (*data->size)[p] : 0.0f;
                (*c->size)[p] = size;
                (*particleCache)[p].m_Size = size;
            }
        }
        // Mode 2 never runs CopyTo, so the lifetime that belongs to the stored particles has to be
        // brought over here.
        if (std::isfinite(hidden->lifetime))
            lifetime = hidden->lifetime;
        // Previous and current values are made equal, so a comparison of the two doesn't take the
        // load for a changed setting.
        previousLifetimeValueMethod = lifetimeValueMethod;
        previousLifetime = lifetime;
        previousLifetimeMin = lifetimeMin;
        previousNearestNeighborOrigin = nearestNeighborOrigin;
        previousSorting = sorting;
        localDeltaTime = 0.001f;
    }
    initNearestNeighborSeq = 6;
    Store(hasActiveParticles, true);
    Store(threadHadNoActiveParticles, false);
    lastTimeUpdated = g;
    Store(cameFromNonCalculatedFrame, false);
    cameFromNonEmissionFrame = false;
    // These marks describe the run before the load and would not fit the particles now in place;
    // -1 names no particle.
    loopExceeded = false;
    loopExceededOnParticle = -1;
}

// Blends the live particles towards a snapshot and leaves the exact final state to the load that
// follows. It returns without setting inTransition when there is nothing usable to blend.
Transil::Enumerator MeadowParticlesC::LoadTransition(int32_t n)
{
    // Asks the running blend to stop and gives it a frame to leave its loop. Its guard then sees
    // abortTransition and leaves inTransition set for this one.
    if (InTransition()) {
        Store(abortTransition, true);
        co_yield nullptr;
    }
    // Looked up after the yield above, during which the list may have changed.
    MeadowSave* save = snapshots != nullptr && n >= 0 && n < snapshots->get_Count() ? snapshots->get_Item(n) : nullptr;
    MeadowParticlesC* hidden = save != nullptr ? save->settings : nullptr;
    const int32_t L = save != nullptr ? save->ConsistentCount() : 0;
    // The blend reads the stored particles cut to their consistent count, every number finite.
    MeadowCache* data = hidden != nullptr ? CloneCache(hidden->snapshotData, L) : nullptr;
    MeadowCache* c = meadowCache;
    const int32_t C = particleCount;
    // The start values are read up to C, and the records are taken over as they are, so the
    // lengths must agree. C must also be above 0, because growing takes remainders by it.
    if (L <= 0 || data == nullptr || c == nullptr || !Fits(c->position, C) || !Fits(c->color, C) || !Fits(c->size, C) ||
        !Fits(c->rotation, C) || particleCache == nullptr || particleCache->Length() != C || C <= 0)
        co_return;
    // The request to stop was meant for the previous blend; left standing, it would end this one
    // at its first test.
    Store(abortTransition, false);
    Store(inTransition, true);
    // However the transition ends, the system leaves it (unless a newer one asked it to stop).
    struct Release {
        MeadowParticlesC* system;
        ~Release()
        {
            if (!Load(system->abortTransition))
                Store(system->inTransition, false);
        }
    } release{this};
    const float start = Load(MeadowC::globalTime);
    // When particles will be loaded the blend heads for their stored positions, in mode 1 for the
    // stored target positions.
    const bool live = save->loadMode != 1;
    INDIVIDUALTRANSITIONTYPEC type = save->transitionType;
    // The system's own setting has no Inherit, so its values lie one lower: 0 becomes Linear (1)
    // and 1 becomes EaseIn (2).
    if (type == INDIVIDUALTRANSITIONTYPEC::Inherit)
        type = static_cast<INDIVIDUALTRANSITIONTYPEC>(static_cast<int32_t>(loadTransitionType) + 1);
    // The number of records to blend: C as it stands, or L once the system has to grow.
    int32_t B = C;
    // The start values are copies, because the job overwrites the cache at every step; blending
    // from the cache itself would start each step from the previous result.
    auto* startPosition = Transil::Array<Vector3>::New(std::max(C, L));
    auto* startColor = Transil::Array<Color32>::New(std::max(C, L));
    auto* startSize = Transil::Array<float>::New(std::max(C, L));
    auto* startRotation = Transil::Array<float>::New(std::max(C, L));
    for (int32_t i = 0; i < C; ++i) {
        (*startPosition)[i] = (*c->position)[i];
        (*startColor)[i] = (*c->color)[i];
        (*startSize)[i] = (*c->size)[i];
        (*startRotation)[i] = (*c->rotation)[i];
    }
    Particles records = particleCache;
    // With C = 100 and L = 250, particle 230 starts where particle 30 is, as 230 % 100 is 30.
    if (C < L) {
        // Growing: the new particles start at the places of the first ones, transparent.
        for (int32_t i = C; i < L; ++i) {
            (*startPosition)[i] = (*startPosition)[i % C];
            (*startColor)[i] = (*startColor)[i % C];
            (*startColor)[i].a = 0;
            (*startSize)[i] = (*startSize)[i % C];
            (*startRotation)[i] = (*startRotation)[i % C];
        }
        // The old array has only C records, so a longer one takes its place; the cache's arrays
        // keep their length C until the load.
        records = Transil::Array<VexilEngine::ParticleSystem::Particle>::New(L);
        for (int32_t i = 0; i < L; ++i)
            (*records)[i] = (*particleCache)[i % C];
        particleCache = records;
        B = L;
        co_yield nullptr;
    }
    // A loadTransitionTime of 2 and a multiplier of 0.5 give a blend of length 1.
    const float span = loadTransitionTime * save->transitionMultiplier;
    bool first = true;
    // Stops just short of the end, so t stays below 1 and the load sets the final values. A change
    // of particleCount also ends it, because the arrays captured below were sized for the old
    // count.
    while (Load(MeadowC::globalTime) < start + span - 0.001f && InTransition() && !Load(abortTransition) &&
           loadTransition && span > 0.0f && particleCount == C) {
        const float now = Load(MeadowC::globalTime);
        const float t = TransitionType(type, (now - start) / span);
        MeadowParticlesC* system = this;
        // The blend claims the system: it never runs beside a pass or a hand-over of it.
        MeadowC::RunAsync(
            system, [system, records, data, startPosition, startColor, startSize, startRotation, B, L, C, t, live] {
                // Waits until the job has isDoneThread for itself, giving up its time slice
                // between tries.
                while (!Claim(system->isDoneThread))
                    std::this_thread::yield();
                // Gives the claim back even when the step raises; otherwise the next claim would
                // wait without end.
                struct Free {
                    MeadowParticlesC* system;
                    ~Free() { Store(system->isDoneThread, true); }
                } free{system};
                const bool sync = system->syncPositionsOnMainThread;
                for (int32_t i = 0; i < B; ++i) {
                    // With fewer stored particles than live ones the targets repeat: for C = 250
                    // and L = 100, particle 130 heads for stored particle 30.
                    const int32_t k = i % L;
                    const Vector3 to = live ? (*data->position)[k] : (*data->targetPosition)[k];
                    const Vector3 from = (*startPosition)[i];
                    const Vector3 at = Vector3::Lerp(from, to, t);
                    // While growing, i runs past the cache's C entries; the surplus exists in the
                    // records only.
                    if (i < C)
                        (*system->meadowCache->position)[i] = at;
                    // With syncPositionsOnMainThread on, the job leaves the record's position
                    // alone and writes just the cached one.
                    if (!sync)
                        (*records)[i].m_Position = at;
                    const Color32 a = (*startColor)[i], b = (*data->color)[k];
                    // The casts cut off the fraction: from 0 to 255 at t = 0.5 gives 127.
                    Color32 blended{uint8_t(Lerp01(a.r, b.r, t)), uint8_t(Lerp01(a.g, b.g, t)),
                                    uint8_t(Lerp01(a.b, b.b, t)), uint8_t(Lerp01(a.a, b.a, t))};
                    // When shrinking, the particles from L on fade out completely, so they are
                    // close to invisible when the load removes them.
                    if (L < C && i >= L)
                        blended.a = uint8_t(int32_t(Lerp01(a.a, 0.0f, t)));
                    if (i < C)
                        (*system->meadowCache->color)[i] = blended;
                    (*records)[i].m_Color = blended;
                    const float size = Lerp01((*startSize)[i], Finite((*data->size)[k]), t);
                    const float rotation = Lerp01((*startRotation)[i], Finite((*data->rotation)[k]), t);
                    if (i < C) {
                        (*system->meadowCache->size)[i] = size;
                        (*system->meadowCache->rotation)[i] = rotation;
                    }
                    (*records)[i].m_Size = size;
                    (*records)[i].set_rotation(rotation);
                }
            });
        co_yield nullptr;
        // Records are handed over only if no job holds them at this moment; a frame whose step is
        // still running is skipped. The first round never hands over.
        if (!first && particleCount == C && Load(isDoneThread) && quorvaneParticleSystem != nullptr)
            quorvaneParticleSystem->SetParticles(records, records->Length());
        first = false;
    }
    // Reached after a finished and a stopped blend alike, so the time spent blending is not left
    // standing in lastTimeUpdated.
    lastTimeUpdated = Load(MeadowC::globalTime);
    Store(cameFromNonCalculatedFrame, false);
    cameFromNonEmissionFrame = false;
}

}  // namespace Meadow
