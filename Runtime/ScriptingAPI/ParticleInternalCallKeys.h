/*
 * Lists the engine calls behind the particle script classes as two macros, which apply whatever
 * the includer passes for B and X to their entries. Each entry ties an identifier to a C++
 * function type and to the text signature that names the call. Entries in the longer form also
 * give the class, member name and parameter list, and those members have no body in
 * ParticleAPI.cpp. Entries in the shorter form end with the name of the script method, whose body
 * there makes the call by hand.
 */
#pragma once
// The internal calls of the particle script classes (ParticleSystem and ParticleSystemRenderer), two class lists
// of the engine's one list (InternalCallKeys.h), in its form. Booleans cross as int32; the colour by pointer.

#include <cstdint>

namespace VexilEngine {
// Declarations are enough here, because the lists use these classes only through pointers inside
// function types.
struct Color;
struct ParticleSystem;
struct ParticleSystemRenderer;
// An enum with a fixed underlying type can be declared without its enumerators. The type has to
// stay int32_t as in ParticleAPI.h, or the two declarations conflict. The calls carry the value as
// int32_t too, so World crosses as 1.
enum class ParticleSystemSimulationSpace : int32_t;
}  // namespace VexilEngine

// clang-format off
#define VEXIL_CALLS_ParticleSystem(B, X) \
    B(ParticleSystem, Method, get_startDelay, (), ParticleSystem_get_startDelay, float(ParticleSystem*), \
      "VexilEngine.ParticleSystem::get_startDelay()") \
    B(ParticleSystem, Method, get_isStopped, (), ParticleSystem_get_isStopped, int32_t(ParticleSystem*), \
      "VexilEngine.ParticleSystem::get_isStopped()") \
    B(ParticleSystem, Method, get_isPaused, (), ParticleSystem_get_isPaused, int32_t(ParticleSystem*), \
      "VexilEngine.ParticleSystem::get_isPaused()") \
    B(ParticleSystem, Method, set_enableEmission, (bool), ParticleSystem_set_enableEmission, \
      void(ParticleSystem*, int32_t), "VexilEngine.ParticleSystem::set_enableEmission(System.Boolean)") \
    B(ParticleSystem, Method, get_emissionRate, (), ParticleSystem_get_emissionRate, float(ParticleSystem*), \
      "VexilEngine.ParticleSystem::get_emissionRate()") \
    B(ParticleSystem, Method, set_emissionRate, (float), ParticleSystem_set_emissionRate, \
      void(ParticleSystem*, float), "VexilEngine.ParticleSystem::set_emissionRate(System.Single)") \
    B(ParticleSystem, Method, set_startSpeed, (float), ParticleSystem_set_startSpeed, void(ParticleSystem*, float), \
      "VexilEngine.ParticleSystem::set_startSpeed(System.Single)") \
    B(ParticleSystem, Method, set_startSize, (float), ParticleSystem_set_startSize, void(ParticleSystem*, float), \
      "VexilEngine.ParticleSystem::set_startSize(System.Single)") \
    X(ParticleSystem_INTERNAL_set_startColor, void(ParticleSystem*, Color*), \
      "VexilEngine.ParticleSystem::INTERNAL_set_startColor(VexilEngine.Color&)", "set_startColor") \
    B(ParticleSystem, Method, get_simulationSpace, (), ParticleSystem_get_simulationSpace, \
      int32_t(ParticleSystem*), "VexilEngine.ParticleSystem::get_simulationSpace()") \
    B(ParticleSystem, Method, set_simulationSpace, (ParticleSystemSimulationSpace), \
      ParticleSystem_set_simulationSpace, void(ParticleSystem*, int32_t), \
      "VexilEngine.ParticleSystem::set_simulationSpace(VexilEngine.ParticleSystemSimulationSpace)") \
    X(ParticleSystem_SetParticles, void(ParticleSystem*, Transil::ArrayBase*, int32_t), \
      "VexilEngine.ParticleSystem::SetParticles(VexilEngine.ParticleSystem/Particle[],System.Int32)", \
      "SetParticles") \
    X(ParticleSystem_GetParticles, int32_t(ParticleSystem*, Transil::ArrayBase*), \
      "VexilEngine.ParticleSystem::GetParticles(VexilEngine.ParticleSystem/Particle[])", "GetParticles") \
    X(ParticleSystem_Internal_Simulate, void(ParticleSystem*, float, int32_t), \
      "VexilEngine.ParticleSystem::Internal_Simulate(System.Single,System.Boolean)", "Simulate") \
    X(ParticleSystem_Internal_Play, void(ParticleSystem*), "VexilEngine.ParticleSystem::Internal_Play()", "Play") \
    X(ParticleSystem_Internal_Clear, void(ParticleSystem*), "VexilEngine.ParticleSystem::Internal_Clear()", "Clear") \
    X(ParticleSystem_Internal_IsAlive, int32_t(ParticleSystem*), "VexilEngine.ParticleSystem::Internal_IsAlive()", \
      "IsAlive") \
    X(ParticleSystem_INTERNAL_CALL_Emit, void(ParticleSystem*, int32_t), \
      "VexilEngine.ParticleSystem::INTERNAL_CALL_Emit(VexilEngine.ParticleSystem,System.Int32)", "Emit")

// The engine answers an int32_t that the script member gives out as a ParticleSystemRenderMode, so
// 4 reads as Mesh. Backslashes join the lines into one macro: an entry added at the end needs one
// on the line before it, and a line comment inside would swallow the rest.
#define VEXIL_CALLS_ParticleSystemRenderer(B, X) \
    B(ParticleSystemRenderer, Method, get_renderMode, (), ParticleSystemRenderer_get_renderMode, \
      int32_t(ParticleSystemRenderer*), "VexilEngine.ParticleSystemRenderer::get_renderMode()")
// clang-format on
