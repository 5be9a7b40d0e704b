// The table of calls to the audio source and particle script classes the spawn pools' audio and particle forms
// go through.
#include "Packages/Tween/Pools/Internal/PoolComponents.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

using namespace VexilEngine;

namespace Poolcraft {

namespace {
const PoolComponentCalls kPoolScriptClasses{
    .transformOf = [](Component* component) { return component->get_transform(); },
    .findAudioSource = [](Transform* instance) { return instance->GetComponent<AudioSource>(); },
    .play = [](AudioSource* source) { source->Play(); },
    .isPlaying = [](AudioSource* source) { return source->get_isPlaying(); },
    .findParticleSystem = [](Transform* instance) { return instance->GetComponent<ParticleSystem>(); },
    .startDelay = [](ParticleSystem* system) { return system->get_startDelay(); },
    .isAlive = [](ParticleSystem* system) { return system->IsAlive(true); },
    .clear = [](ParticleSystem* system) { system->Clear(true); },
    .findEmitter = [](Transform* instance) { return instance->GetComponent<ParticleEmitter>(); },
    .findAnimator = [](Transform* instance) { return instance->GetComponent<ParticleAnimator>(); },
    .setAutodestruct = [](ParticleAnimator* animator, bool value) { animator->set_autodestruct(value); },
    .setEmit = [](ParticleEmitter* emitter, bool value) { emitter->set_emit(value); },
    .particleCount = [](ParticleEmitter* emitter) { return emitter->get_particleCount(); },
    .setEmitterColor = [](ParticleEmitter* emitter, Transil::String* name,
                          Color color) { emitter->GetComponent<Renderer>()->get_material()->SetColor(name, color); },
};
PoolComponentCalls s_PoolCalls = kPoolScriptClasses;

template <class Entry>
void KeepPoolCall(Entry& into, Entry from, Entry fallback)
{
    into = from != nullptr ? from : fallback;
}
}  // namespace

const PoolComponentCalls& GetPoolComponentCalls() { return s_PoolCalls; }
void SetPoolComponentCalls(const PoolComponentCalls& calls)
{
    KeepPoolCall(s_PoolCalls.transformOf, calls.transformOf, kPoolScriptClasses.transformOf);
    KeepPoolCall(s_PoolCalls.findAudioSource, calls.findAudioSource, kPoolScriptClasses.findAudioSource);
    KeepPoolCall(s_PoolCalls.play, calls.play, kPoolScriptClasses.play);
    KeepPoolCall(s_PoolCalls.isPlaying, calls.isPlaying, kPoolScriptClasses.isPlaying);
    KeepPoolCall(s_PoolCalls.findParticleSystem, calls.findParticleSystem, kPoolScriptClasses.findParticleSystem);
    KeepPoolCall(s_PoolCalls.startDelay, calls.startDelay, kPoolScriptClasses.startDelay);
    KeepPoolCall(s_PoolCalls.isAlive, calls.isAlive, kPoolScriptClasses.isAlive);
    KeepPoolCall(s_PoolCalls.clear, calls.clear, kPoolScriptClasses.clear);
    KeepPoolCall(s_PoolCalls.findEmitter, calls.findEmitter, kPoolScriptClasses.findEmitter);
    KeepPoolCall(s_PoolCalls.findAnimator, calls.findAnimator, kPoolScriptClasses.findAnimator);
    KeepPoolCall(s_PoolCalls.setAutodestruct, calls.setAutodestruct, kPoolScriptClasses.setAutodestruct);
    KeepPoolCall(s_PoolCalls.setEmit, calls.setEmit, kPoolScriptClasses.setEmit);
    KeepPoolCall(s_PoolCalls.particleCount, calls.particleCount, kPoolScriptClasses.particleCount);
    KeepPoolCall(s_PoolCalls.setEmitterColor, calls.setEmitterColor, kPoolScriptClasses.setEmitterColor);
}
void ResetPoolComponentCalls() { s_PoolCalls = kPoolScriptClasses; }

}  // namespace Poolcraft
