#pragma once
// The one package-internal table of calls through which the spawn pools reach the audio sources and the
// particle components (which the engine has no subsystem for yet): the script classes by default; tests fill
// it with fakes.
#include "Runtime/ScriptingAPI/ColorTypes.h"

namespace Transil {
struct String;
}
namespace VexilEngine {
struct Component;
struct Transform;
struct AudioSource;
struct ParticleSystem;
struct ParticleEmitter;
struct ParticleAnimator;
}  // namespace VexilEngine

namespace Poolcraft {

struct PoolComponentCalls {
    VexilEngine::Transform* (*transformOf)(VexilEngine::Component* component);
    VexilEngine::AudioSource* (*findAudioSource)(VexilEngine::Transform* instance);
    void (*play)(VexilEngine::AudioSource* source);
    bool (*isPlaying)(VexilEngine::AudioSource* source);
    VexilEngine::ParticleSystem* (*findParticleSystem)(VexilEngine::Transform* instance);
    float (*startDelay)(VexilEngine::ParticleSystem* system);
    // Both with the children.
    bool (*isAlive)(VexilEngine::ParticleSystem* system);
    void (*clear)(VexilEngine::ParticleSystem* system);
    VexilEngine::ParticleEmitter* (*findEmitter)(VexilEngine::Transform* instance);
    VexilEngine::ParticleAnimator* (*findAnimator)(VexilEngine::Transform* instance);
    void (*setAutodestruct)(VexilEngine::ParticleAnimator* animator, bool value);
    void (*setEmit)(VexilEngine::ParticleEmitter* emitter, bool value);
    int32_t (*particleCount)(VexilEngine::ParticleEmitter* emitter);
    // SetColor on the material of the emitter's Renderer.
    void (*setEmitterColor)(VexilEngine::ParticleEmitter* emitter, Transil::String* name, VexilEngine::Color color);
};

const PoolComponentCalls& GetPoolComponentCalls();
// Null entries keep the script classes'.
void SetPoolComponentCalls(const PoolComponentCalls& calls);
void ResetPoolComponentCalls();

}  // namespace Poolcraft
