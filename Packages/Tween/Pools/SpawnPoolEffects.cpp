// The spawn pool's audio and particle forms and their listeners, reaching the components through the package's
// call table: a sound is despawned once it stops playing, particles once none is alive. The time-out warning
// comes once per listener (the original repeated it every frame).
#include "Packages/Tween/Pools/Internal/PoolComponents.h"
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/NumberFormat.h"

using Transil::String;
using VexilEngine::AudioSource;
using VexilEngine::Color;
using VexilEngine::ParticleEmitter;
using VexilEngine::ParticleSystem;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

namespace Poolcraft {

AudioSource* SpawnPool::Spawn(AudioSource* prefab, Vector3 pos, Quaternion rot, Transform* parent)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    // A Transform argument selects the core overload, so this does not call itself. The null test
    // has to come before the component lookup, since a refused spawn leaves no instance to search.
    Transform* instance = Spawn(calls.transformOf(Transil::CheckNull(prefab)), pos, rot, parent);
    if (instance == nullptr)
        return nullptr;
    // Looked up on the instance: the spawned copy is what plays and is returned, not the prefab's
    // source.
    AudioSource* source = calls.findAudioSource(instance);
    calls.play(source);
    // Started after play, because the listener takes a source that is not playing as finished.
    StartCoroutine(ListForAudioStop(source));
    return source;
}
AudioSource* SpawnPool::Spawn(AudioSource* prefab, Vector3 pos, Quaternion rot)
{
    return Spawn(prefab, pos, rot, nullptr);
}
AudioSource* SpawnPool::Spawn(AudioSource* prefab)
{
    return Spawn(prefab, Vector3{}, Quaternion::get_identity(), nullptr);
}
AudioSource* SpawnPool::Spawn(AudioSource* prefab, Transform* parent)
{
    return Spawn(prefab, Vector3{}, Quaternion::get_identity(), parent);
}

// Unlike the audio form this starts no playback of its own; it only sets the listener going.
ParticleSystem* SpawnPool::Spawn(ParticleSystem* prefab, Vector3 pos, Quaternion rot, Transform* parent)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    Transform* instance = Spawn(calls.transformOf(Transil::CheckNull(prefab)), pos, rot, parent);
    if (instance == nullptr)
        return nullptr;
    ParticleSystem* system = calls.findParticleSystem(instance);
    StartCoroutine(ListenForEmitDespawn(system));
    return system;
}
ParticleSystem* SpawnPool::Spawn(ParticleSystem* prefab, Vector3 pos, Quaternion rot)
{
    return Spawn(prefab, pos, rot, nullptr);
}

ParticleEmitter* SpawnPool::Spawn(ParticleEmitter* prefab, Vector3 pos, Quaternion rot)
{
    // The null name makes the longer form skip the colour, so this Color{} is not applied.
    return Spawn(prefab, pos, rot, nullptr, Color{});
}
ParticleEmitter* SpawnPool::Spawn(ParticleEmitter* prefab, Vector3 pos, Quaternion rot, String* colorPropertyName,
                                  Color color)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    Transform* instance = Spawn(calls.transformOf(Transil::CheckNull(prefab)), pos, rot, nullptr);
    if (instance == nullptr)
        return nullptr;
    // Autodestruct would destroy the object when its particles run out and leave the pool nothing
    // to park, so it goes off before emission starts.
    if (VexilEngine::ParticleAnimator* animator = calls.findAnimator(instance))
        calls.setAutodestruct(animator, false);
    ParticleEmitter* emitter = calls.findEmitter(instance);
    if (colorPropertyName != nullptr)
        calls.setEmitterColor(emitter, colorPropertyName, color);
    // Needed on each spawn: the listener switches emission off before it despawns, so a reused
    // instance would otherwise emit nothing.
    calls.setEmit(emitter, true);
    StartCoroutine(ListenForLegacyEmitDespawn(emitter));
    return emitter;
}

// ---- The listeners ----

Transil::Enumerator SpawnPool::ListForAudioStop(AudioSource* src)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    co_yield nullptr;
    while (calls.isPlaying(src))
        co_yield nullptr;
    // A sound that never stops, such as a looping one, keeps its instance out until something else
    // stops it.
    Despawn(calls.transformOf(src));
}

// The particle timeout warning, once per listener (not once a frame while it waits on).
static void WarnParticleTimeOut(SpawnPool* pool, bool& warned)
{
    // The flag lives in the listener's coroutine and comes in by reference, so it survives the
    // yields, and two listeners warn separately.
    if (warned)
        return;
    warned = true;
    // This is the limit, not the time that has passed: a limit of 0.5 reads as "0.5sec." however
    // late the frame that crossed it.
    String* seconds = Transil::FormatFloating(pool->maxParticleDespawnTime, true);
    VexilEngine::Debug::LogWarning(
        String::New(pool->prefixed("Timed out while listening for all particles to die. Waited for " +
                                   String::ToUtf8(seconds) + "sec.")
                        .c_str()));
}

Transil::Enumerator SpawnPool::ListenForEmitDespawn(ParticleSystem* emitter)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    // A system found not alive at the first check is despawned at once, so that check is held back
    // past the start delay: a delay of 0.1 s gives a wait of 0.35 s.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(calls.startDelay(emitter) + 0.25f);
    float safetimer = 0.0f;
    bool warned = false;
    Transform* instance = calls.transformOf(emitter);
    while (calls.isAlive(emitter)) {
        // Other code has switched the object or one of its parents off. The listener then gives
        // the instance up without calling Despawn.
        if (!instance->get_gameObject()->get_activeInHierarchy()) {
            calls.clear(emitter);
            co_return;
        }
        safetimer += VexilEngine::Time::get_deltaTime();
        if (safetimer > maxParticleDespawnTime)
            WarnParticleTimeOut(this, warned);
        co_yield nullptr;
    }
    Despawn(instance);
}

Transil::Enumerator SpawnPool::ListenForLegacyEmitDespawn(ParticleEmitter* emitter)
{
    const PoolComponentCalls& calls = GetPoolComponentCalls();
    co_yield nullptr;
    // Puts the first count at the end of the frame after the spawn; an emitter with no particles
    // by then is despawned straight away.
    co_yield Transil::New<VexilEngine::WaitForEndOfFrame>();
    float safetimer = 0.0f;
    bool warned = false;
    while (calls.particleCount(emitter) > 0) {
        safetimer += VexilEngine::Time::get_deltaTime();
        if (safetimer > maxParticleDespawnTime)
            WarnParticleTimeOut(this, warned);
        co_yield nullptr;
    }
    // Done before Despawn, so that the instance is parked with its emitter off.
    calls.setEmit(emitter, false);
    Despawn(calls.transformOf(emitter));
}

}  // namespace Poolcraft
