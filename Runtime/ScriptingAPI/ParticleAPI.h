#pragma once
// The scripts' particle systems: the ParticleSystem component with its 84-byte Particle record, the calls that
// drive a whole tree of systems (this one and its descendants that carry one), and the ParticleSystemRenderer's
// render mode. Simulation and drawing are the particle library's.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace Transil {
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1 };
enum class ParticleSystemRenderMode : int32_t {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
};

struct ParticleSystem : Component {
    TRANSIL_CLASS(ParticleSystem);

    // One particle as scripts copy it in bulk (ParticleSystem/Particle).
    struct Particle {
        TRANSIL_CLASS(Particle);
        TRANSIL_DECLARE_FIELD(Vector3, m_Position, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(Vector3, m_Velocity, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(Vector3, m_AnimatedVelocity, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(Vector3, m_AxisOfRotation, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_Rotation, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_AngularVelocity, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_Size, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(Color32, m_Color, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(uint32_t, m_RandomSeed, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_Lifetime, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_StartLifetime, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_EmitAccumulator0, .Flags(Transil::kFieldPrivate));
        TRANSIL_DECLARE_FIELD(float, m_EmitAccumulator1, .Flags(Transil::kFieldPrivate));

        Vector3 get_position() { return m_Position; }
        void set_position(Vector3 value) { m_Position = value; }
        Vector3 get_velocity() { return m_Velocity; }
        void set_velocity(Vector3 value) { m_Velocity = value; }
        Color32 get_color() { return m_Color; }
        void set_color(Color32 value) { m_Color = value; }
        void set_lifetime(float value) { m_Lifetime = value; }
        void set_startLifetime(float value) { m_StartLifetime = value; }
        void set_size(float value) { m_Size = value; }
        // Degrees given, radians stored.
        void set_rotation(float value) { m_Rotation = value * 0.017453292f; }
    };

    float get_startDelay();
    bool get_isStopped();
    bool get_isPaused();
    void set_enableEmission(bool value);
    float get_emissionRate();
    void set_emissionRate(float value);
    void set_startSpeed(float value);
    void set_startSize(float value);
    void set_startColor(Color value);
    ParticleSystemSimulationSpace get_simulationSpace();
    void set_simulationSpace(ParticleSystemSimulationSpace value);
    // The first n records become the live particles: n the array's length when size is negative or larger.
    void SetParticles(Transil::Array<Particle>* particles, int32_t size);
    // The live particles into the array, at most its length; answers how many.
    int32_t GetParticles(Transil::Array<Particle>* particles);
    void Emit(int32_t count);

    void Play() { Play(true); }
    void Play(bool withChildren);
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    void Simulate(float t) { Simulate(t, true, true); }
    void Simulate(float t, bool withChildren) { Simulate(t, withChildren, true); }
    void Simulate(float t, bool withChildren, bool restart);
    bool IsAlive() { return IsAlive(true); }
    bool IsAlive(bool withChildren);
    // The root, then depth first in child order every descendant whose game object carries a live system; a
    // child without one ends the walk below it. Null for a null or dead root.
    static Transil::Array<ParticleSystem*>* GetParticleSystems(ParticleSystem* root);
};

struct ParticleSystemRenderer : Renderer {
    TRANSIL_CLASS(ParticleSystemRenderer);
    ParticleSystemRenderMode get_renderMode();
};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::ParticleSystemSimulationSpace);
TRANSIL_DECLARE_ENUM(VexilEngine::ParticleSystemRenderMode);
