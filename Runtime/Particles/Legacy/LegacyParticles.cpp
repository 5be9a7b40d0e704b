/*
 * Drives the legacy emitters once per frame and keeps the state they share: the emitter list and
 * four random generators. Module initialization hooks the update pass into a frame slot and into
 * the end of level loading, and clean-up takes both out again. Class registration separately ties
 * each generator's reseeding to the level-load callback. The pass reads the delta time once, notes
 * the listed emitters by instance ID and then updates those that are still listed.
 */
#include "Runtime/Particles/Legacy/LegacyParticles.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ModuleCallbacks.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace {

// A static node: at process exit its destructor unlinks it, leaving null links (members still listed keep a
// ring of their own and unlink safely later).
ListNode<ParticleEmitter> s_EmitterList;

// Indexed by LegacyRandomKind, so the order must follow that enum.
constexpr uint32_t kLegacySeeds[4] = {5u, 3u, 4u, 2u};

GlobalRandom SeededLegacyRandom(uint32_t seed)
{
    GlobalRandom random;
    random.Seed(seed);
    return random;
}

// Same order and seeds as kLegacySeeds; change both together, or the first scene draws a different
// stream from one that follows a reseed.
GlobalRandom s_LegacyRandoms[4] = {SeededLegacyRandom(5u), SeededLegacyRandom(3u), SeededLegacyRandom(4u),
                                   SeededLegacyRandom(2u)};

// The callbacks are registered without an argument, so each generator needs a function of its own.
void ReseedLegacyEmitterRandom() { ReseedLegacyRandom(kLegacyEmitterRandom); }
void ReseedLegacyEllipsoidRandom() { ReseedLegacyRandom(kLegacyEllipsoidRandom); }
void ReseedLegacyMeshRandom() { ReseedLegacyRandom(kLegacyMeshRandom); }
void ReseedLegacyAnimatorRandom() { ReseedLegacyRandom(kLegacyAnimatorRandom); }

// Adding and removing must name the same function, because the pointer identifies the entry to
// take out.
void AddEmitterReseed() { GetGlobalCallbacks().didLoadLevel.Register(&ReseedLegacyEmitterRandom); }
void RemoveEmitterReseed() { GetGlobalCallbacks().didLoadLevel.Unregister(&ReseedLegacyEmitterRandom); }
void AddEllipsoidReseed() { GetGlobalCallbacks().didLoadLevel.Register(&ReseedLegacyEllipsoidRandom); }
void RemoveEllipsoidReseed() { GetGlobalCallbacks().didLoadLevel.Unregister(&ReseedLegacyEllipsoidRandom); }
void AddMeshReseed() { GetGlobalCallbacks().didLoadLevel.Register(&ReseedLegacyMeshRandom); }
void RemoveMeshReseed() { GetGlobalCallbacks().didLoadLevel.Unregister(&ReseedLegacyMeshRandom); }
void AddAnimatorReseed() { GetGlobalCallbacks().didLoadLevel.Register(&ReseedLegacyAnimatorRandom); }
void RemoveAnimatorReseed() { GetGlobalCallbacks().didLoadLevel.Unregister(&ReseedLegacyAnimatorRandom); }

// The frame slot's pass and the scene load's, two functions so each list holds its own.
void LegacyParticlesFrame() { UpdateLegacyParticles(); }
void LegacyParticlesAfterLoad() { UpdateLegacyParticles(); }

}  // namespace

ListNode<ParticleEmitter>& GetParticleEmitterList()
{
    // Null links mean that the ring has not been set up yet. Doing it on first use lets callers
    // walk or join the list without a separate initialization step.
    if (s_EmitterList.next == nullptr)
        s_EmitterList.InitAsListHead();
    return s_EmitterList;
}

// Returns the shared generator itself, so every draw advances the stream for its other users. The
// kind is not range-checked.
GlobalRandom& GetLegacyRandom(LegacyRandomKind kind) { return s_LegacyRandoms[kind]; }

void ReseedLegacyRandom(LegacyRandomKind kind) { s_LegacyRandoms[kind].Seed(kLegacySeeds[kind]); }

// The 0 returned without a time manager falls below the pass's threshold, so nothing updates then.
float LegacyParticleDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

int32_t LegacyEmissionCount(float count)
{
    // Catches NaN and both infinities before the conversion, so positive infinity gives 0 and not
    // the upper limit.
    if (!std::isfinite(count) || count <= 0.0f)
        return 0;
    // 2147483520 is the largest float below 2^31; converting anything larger to int32_t would be
    // undefined. Smaller counts drop their fraction: 3.7 gives 3 and 0.9 gives 0.
    return count >= 2147483520.0f ? 2147483520 : int32_t(count);
}

void UpdateLegacyParticles()
{
    const float dt = LegacyParticleDeltaTime();
    if (dt < 0.0001f)
        return;
    // Oldest first: members join at the front. The members are taken down before the walk and each is looked
    // up again before its turn: an emitter's frame may take itself or others out of the list (a collision
    // message deactivating an object), and those are skipped; emitters joining during the pass wait a frame.
    ListNode<ParticleEmitter>& head = GetParticleEmitterList();
    dynamic_array<SInt32> members(kMemTempAlloc);
    // New members join right after the head, so following prev from the head starts at the oldest.
    for (ListNode<ParticleEmitter>* node = head.prev; node != &head; node = node->prev)
        members.push_back(node->owner->GetInstanceID());
    // IDs are kept instead of pointers because an earlier emitter's update may destroy a later
    // one, leaving its pointer dangling.
    for (SInt32 instanceID : members) {
        Object* object = PPtrToObject(instanceID);
        // A failed lookup or an object of another class is skipped, which also makes the cast
        // below valid.
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ParticleEmitter::GetClassIDStatic()))
            continue;
        auto* emitter = static_cast<ParticleEmitter*>(object);
        // An emitter can still exist and yet have left the list during this pass.
        if (emitter->IsInEmitterList())
            emitter->UpdateParticleSystem(dt);
    }
}

// The four classes that own a generator pass a pair of functions adding and removing its reseed;
// the renderer and the collider have none and pass null.
void RegisterLegacyParticleClassLifecycles()
{
    SetClassLifecycleCallbacks(ParticleEmitter::GetClassIDStatic(), &ParticleEmitter::RegisterClass, &AddEmitterReseed,
                               nullptr, &RemoveEmitterReseed);
    SetClassLifecycleCallbacks(EllipsoidParticleEmitter::GetClassIDStatic(), &EllipsoidParticleEmitter::RegisterClass,
                               &AddEllipsoidReseed, nullptr, &RemoveEllipsoidReseed);
    SetClassLifecycleCallbacks(MeshParticleEmitter::GetClassIDStatic(), &MeshParticleEmitter::RegisterClass,
                               &AddMeshReseed, nullptr, &RemoveMeshReseed);
    SetClassLifecycleCallbacks(ParticleAnimator::GetClassIDStatic(), &ParticleAnimator::RegisterClass,
                               &AddAnimatorReseed, nullptr, &RemoveAnimatorReseed);
    SetClassLifecycleCallbacks(ParticleRenderer::GetClassIDStatic(), &ParticleRenderer::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(WorldParticleCollider::GetClassIDStatic(), &WorldParticleCollider::RegisterClass,
                               nullptr, nullptr, nullptr);
}

void LegacyParticlesModuleInitialize()
{
    // The slot holds a single function and is overwritten, whereas levelLoadingCompleted is a list
    // that others may share.
    GetPlayerFrameCallbacks().slots[kFrameCallbackLegacyParticles] = &LegacyParticlesFrame;
    GetGlobalCallbacks().levelLoadingCompleted.Register(&LegacyParticlesAfterLoad);
}

// Undoes both registrations; the unregistered function must be the one that was registered.
void LegacyParticlesModuleCleanup()
{
    GetPlayerFrameCallbacks().slots[kFrameCallbackLegacyParticles] = nullptr;
    GetGlobalCallbacks().levelLoadingCompleted.Unregister(&LegacyParticlesAfterLoad);
}
