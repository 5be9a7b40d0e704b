// The legacy particle components' members: the emitter's emit and particle count, the animator's autodestruct.
// They run on the main thread only (no particle jobs touch them); a null or unbound wrapper raises
// NullReferenceException before anything else.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"

namespace VexilEngine::Bindings {

int32_t ParticleAnimator_get_autodestruct(ParticleAnimator* self)
{
    return GetNative<::ParticleAnimator>(self).GetAutodestructState() != 0 ? 1 : 0;
}
void ParticleAnimator_set_autodestruct(ParticleAnimator* self, int32_t value)
{
    GetNative<::ParticleAnimator>(self).SetAutodestruct(value != 0);
}

int32_t ParticleEmitter_get_emit(ParticleEmitter* self) { return GetNative<::ParticleEmitter>(self).GetEmit() ? 1 : 0; }
void ParticleEmitter_set_emit(ParticleEmitter* self, int32_t value)
{
    GetNative<::ParticleEmitter>(self).SetEmit(value != 0);
}
int32_t ParticleEmitter_get_particleCount(ParticleEmitter* self)
{
    return GetNative<::ParticleEmitter>(self).GetParticleCount();
}

}  // namespace VexilEngine::Bindings
