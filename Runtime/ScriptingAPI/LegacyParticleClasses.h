#pragma once
// The legacy particle components' least script classes, ParticleEmitter and ParticleAnimator: only the members the
// spawn pools call. The engine has no legacy particle component: no wrapper of these is ever bound, so each
// member raises as for a missing object.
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
