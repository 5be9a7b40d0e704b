// The particle members: every ParticleSystem call first takes the system (a null or dead wrapper raises
// NullReferenceException before anything else), waits for the frame's particle jobs, then takes it again and
// acts; the renderer's render mode is read without the wait (the jobs never write it).
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/Array.h"

namespace VexilEngine::Bindings {

namespace {

::ParticleSystem& Synced(ParticleSystem* self)
{
    // The result is dropped because only the check matters here. The reference handed out comes
    // from the lookup after the wait, so no pointer is carried across it.
    GetNative<::ParticleSystem>(self);
    SyncParticleJobs();
    return GetNative<::ParticleSystem>(self);
}

// An empty array has no element 0 to take the address of, so it gives null just as a null array
// does. Both callers pair that null with a count of 0. The elements are viewed in place as
// ParticleRecord, so the script struct must keep the same size and layout.
ParticleRecord* Records(Transil::ArrayBase* array)
{
    return array != nullptr && array->Length() > 0
               ? static_cast<ParticleRecord*>(array->ElementAddress(0, int32_t(sizeof(ParticleRecord))))
               : nullptr;
}

}  // namespace

float ParticleSystem_get_startDelay(ParticleSystem* self) { return Synced(self).GetStartDelay(); }
int32_t ParticleSystem_get_isStopped(ParticleSystem* self) { return Synced(self).IsStopped() ? 1 : 0; }
int32_t ParticleSystem_get_isPaused(ParticleSystem* self) { return Synced(self).IsPaused() ? 1 : 0; }
void ParticleSystem_set_enableEmission(ParticleSystem* self, int32_t value)
{
    Synced(self).SetEnableEmission(value != 0);
}
float ParticleSystem_get_emissionRate(ParticleSystem* self) { return Synced(self).GetEmissionRate(); }
void ParticleSystem_set_emissionRate(ParticleSystem* self, float value) { Synced(self).SetEmissionRate(value); }
void ParticleSystem_set_startSpeed(ParticleSystem* self, float value) { Synced(self).SetStartSpeed(value); }
void ParticleSystem_set_startSize(ParticleSystem* self, float value) { Synced(self).SetStartSize(value); }

void ParticleSystem_INTERNAL_set_startColor(ParticleSystem* self, Color* value)
{
    ::ParticleSystem& system = Synced(self);
    // The components are passed on unclamped, so values outside 0 to 1 reach SetStartColor.
    system.SetStartColor(value->r, value->g, value->b, value->a);
}

int32_t ParticleSystem_get_simulationSpace(ParticleSystem* self) { return Synced(self).GetSimulationSpace(); }
void ParticleSystem_set_simulationSpace(ParticleSystem* self, int32_t value) { Synced(self).SetSimulationSpace(value); }

void ParticleSystem_SetParticles(ParticleSystem* self, Transil::ArrayBase* particles, int32_t size)
{
    ::ParticleSystem& system = Synced(self);
    // LengthOf takes the pointer as an argument, so a null array can be passed and counts as 0.
    const int32_t length = Transil::ArrayBase::LengthOf(particles);
    // Negative as a signed value, above the length as an unsigned one: the whole array.
    const int32_t n = size >= 0 && uint32_t(size) <= uint32_t(length) ? size : length;
    // The count never exceeds the array length, so no record past the end is read. With six
    // records, a size of 4 passes 4, 0 passes 0, and both -1 and 100 pass 6.
    system.SetParticles(Records(particles), n);
}

int32_t ParticleSystem_GetParticles(ParticleSystem* self, Transil::ArrayBase* particles)
{
    ::ParticleSystem& system = Synced(self);
    const size_t length = size_t(Transil::ArrayBase::LengthOf(particles));
    // The smaller of the two bounds wins: 25 live particles and 10 slots give 10, while 100 slots
    // give 25. The cast back cannot overflow, since the length itself came from an int32.
    const int32_t n = int32_t(std::min(length, system.GetParticleCount()));
    // Only the first n elements are written; the rest of the array keeps its contents, and the
    // returned count tells the script where the fresh records end.
    system.GetParticles(Records(particles), n);
    return n;
}

void ParticleSystem_Internal_Simulate(ParticleSystem* self, float t, int32_t restart)
{
    Synced(self).Simulate(t, restart != 0);
}
void ParticleSystem_Internal_Play(ParticleSystem* self) { Synced(self).Play(true); }
void ParticleSystem_Internal_Clear(ParticleSystem* self) { Synced(self).Clear(true); }
int32_t ParticleSystem_Internal_IsAlive(ParticleSystem* self) { return Synced(self).IsAlive() ? 1 : 0; }
void ParticleSystem_INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count) { Synced(self).Emit(count); }

int32_t ParticleSystemRenderer_get_renderMode(ParticleSystemRenderer* self)
{
    return GetNative<::ParticleSystemRenderer>(self).GetRenderMode();
}

}  // namespace VexilEngine::Bindings
