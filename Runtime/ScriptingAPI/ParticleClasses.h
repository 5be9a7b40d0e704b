#pragma once
// The particle components' least script classes: only the members the spawn pools call. The engine has no
// particle subsystem yet: no wrapper of these is ever bound, so each member raises as for a missing object.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace VexilEngine {

struct ParticleSystem : Component {
    TRANSIL_CLASS(ParticleSystem);
    float get_startDelay();
    bool IsAlive(bool withChildren);
    bool IsAlive() { return IsAlive(true); }
    void Clear(bool withChildren);
    void Clear() { Clear(true); }
};

// The legacy emitter and animator.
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
