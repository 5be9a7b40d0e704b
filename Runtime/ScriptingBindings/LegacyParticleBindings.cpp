// The legacy particle components' stand-ins: the engine has no legacy emitter or animator, so no wrapper of one
// is ever bound and each call raises as for a missing object.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"

namespace VexilEngine::Bindings {

int32_t ParticleAnimator_get_autodestruct(ParticleAnimator* self)
{
    GetNativeObject(self);
    return 0;
}
void ParticleAnimator_set_autodestruct(ParticleAnimator* self, int32_t) { GetNativeObject(self); }

int32_t ParticleEmitter_get_emit(ParticleEmitter* self)
{
    GetNativeObject(self);
    return 0;
}
void ParticleEmitter_set_emit(ParticleEmitter* self, int32_t) { GetNativeObject(self); }
int32_t ParticleEmitter_get_particleCount(ParticleEmitter* self)
{
    GetNativeObject(self);
    return 0;
}

}  // namespace VexilEngine::Bindings
