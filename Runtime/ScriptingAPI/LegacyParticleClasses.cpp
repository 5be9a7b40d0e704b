#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(ParticleEmitter, "VexilEngine", "ParticleEmitter", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(ParticleEmitter);
}
VEXIL_DEFINE_BOUND_MEMBERS(ParticleEmitter)

TRANSIL_DEFINE_CLASS(ParticleAnimator, "VexilEngine", "ParticleAnimator", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(ParticleAnimator);
}
VEXIL_DEFINE_BOUND_MEMBERS(ParticleAnimator)

}  // namespace VexilEngine
