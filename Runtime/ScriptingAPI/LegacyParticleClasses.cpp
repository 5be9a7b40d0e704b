/*
 * Defines the script class records of the two particle components, both deriving from Component,
 * without hand-written member code here.
 */
#include "Runtime/ScriptingAPI/LegacyParticleClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"

namespace VexilEngine {

VEXIL_DEFINE_BOUND_CLASS(ParticleEmitter, "VexilEngine", "ParticleEmitter", "VexilEngine", Component)

VEXIL_DEFINE_BOUND_CLASS(ParticleAnimator, "VexilEngine", "ParticleAnimator", "VexilEngine", Component)

}  // namespace VexilEngine
