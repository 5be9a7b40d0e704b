/*
 * Registers the small forms of three particle components; their recorded members are the bound
 * ones, so no method body is written here and a new engine-backed member needs an entry in the
 * call list instead.
 */
#include "Runtime/ScriptingAPI/ParticleClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(ParticleSystem, "VexilEngine", "ParticleSystem", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(ParticleSystem);
}
VEXIL_DEFINE_BOUND_MEMBERS(ParticleSystem)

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
