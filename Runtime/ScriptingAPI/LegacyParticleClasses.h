#pragma once
// The legacy particle components' script classes, ParticleEmitter and ParticleAnimator: the members the spawn
// pools call, bound to the particle library's legacy components (Runtime/Particles/Legacy).
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace VexilEngine {

struct ParticleEmitter : Component {
    TRANSIL_CLASS(ParticleEmitter);
    bool get_emit();
    void set_emit(bool value);
    int32_t get_particleCount();
};

struct ParticleAnimator : Component {
    TRANSIL_CLASS(ParticleAnimator);
    bool get_autodestruct();
    void set_autodestruct(bool value);
};

}  // namespace VexilEngine
