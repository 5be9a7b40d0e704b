/*
 * Implements the script side of particle systems: it registers the classes, records and enums with
 * the runtime and forwards members to the engine's internal calls. Play, Clear, Simulate and
 * IsAlive share one path for their withChildren flag: GetParticleSystems gathers the tree into an
 * array and AnyInTree walks it. ForEachInTree is that same walk with a callback that never ends
 * it. Each internal call is handed one system, so the tree is handled on this side.
 */
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"

namespace VexilEngine {

namespace {

// Appends every child's system, depth first; a child without a live system ends the walk below it.
void GetDirectParticleSystemChildrenRecursive(Transform* transform, Transil::List<ParticleSystem*>* list)
{
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i) {
        Transform* child = transform->GetChild(i);
        ParticleSystem* system = Transil::CheckNull(child->get_gameObject())->GetComponent<ParticleSystem>();
        // The continue skips the recursion as well as the Add. If a root has children A and B, and
        // A has no system but its own child C does, the list gets B and not C.
        if (!Object::op_Implicit(system))
            continue;
        // Added before the recursion, so a parent stands ahead of its descendants and calls over
        // the tree reach it first.
        list->Add(system);
        GetDirectParticleSystemChildrenRecursive(child, list);
    }
}

}  // namespace

// Scripts and the engine exchange this record in bulk, so its field order and sizes are a shared
// layout. Four vectors of 12 bytes make 48 and the nine 4-byte fields make 36, which gives 84.
TRANSIL_DEFINE_STRUCT(ParticleSystem::Particle, "VexilEngine", "ParticleSystem/Particle", "VexilEngine")
{
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Velocity);
    TRANSIL_FIELD(m_AnimatedVelocity);
    TRANSIL_FIELD(m_AxisOfRotation);
    TRANSIL_FIELD(m_Rotation);
    TRANSIL_FIELD(m_AngularVelocity);
    TRANSIL_FIELD(m_Size);
    TRANSIL_FIELD(m_Color);
    TRANSIL_FIELD(m_RandomSeed);
    TRANSIL_FIELD(m_Lifetime);
    TRANSIL_FIELD(m_StartLifetime);
    TRANSIL_FIELD(m_EmitAccumulator0);
    TRANSIL_FIELD(m_EmitAccumulator1);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(set_position);
    TRANSIL_METHOD(get_velocity);
    TRANSIL_METHOD(set_velocity);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(set_lifetime);
    TRANSIL_METHOD(set_startLifetime);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(set_rotation);
}

TRANSIL_DEFINE_CLASS(ParticleSystem, "VexilEngine", "ParticleSystem", "VexilEngine", Component)
{
    VEXIL_RECORD_BOUND_MEMBERS(ParticleSystem);
    TRANSIL_METHOD(set_startColor);
    TRANSIL_METHOD(SetParticles);
    TRANSIL_METHOD(GetParticles);
    TRANSIL_METHOD(Emit);
    // An overloaded name needs its full signature to pick one member. The shorter forms are inline
    // in the header and pass true for what is left out: Simulate(t) runs as Simulate(t, true,
    // true).
    TRANSIL_OVERLOAD(Play, void(ParticleSystem::*)());
    TRANSIL_OVERLOAD(Play, void(ParticleSystem::*)(bool));
    TRANSIL_OVERLOAD(Clear, void(ParticleSystem::*)());
    TRANSIL_OVERLOAD(Clear, void(ParticleSystem::*)(bool));
    TRANSIL_OVERLOAD(Simulate, void(ParticleSystem::*)(float));
    TRANSIL_OVERLOAD(Simulate, void(ParticleSystem::*)(float, bool));
    TRANSIL_OVERLOAD(Simulate, void(ParticleSystem::*)(float, bool, bool));
    TRANSIL_OVERLOAD(IsAlive, bool(ParticleSystem::*)());
    TRANSIL_OVERLOAD(IsAlive, bool(ParticleSystem::*)(bool));
    TRANSIL_METHOD(GetParticleSystems);
}

VEXIL_DEFINE_BOUND_MEMBERS(ParticleSystem)

void ParticleSystem::set_startColor(Color value)
{
    Color copy = value;
    VEXIL_INTERNAL_CALL(ParticleSystem_INTERNAL_set_startColor)(this, &copy);
}

void ParticleSystem::SetParticles(Transil::Array<Particle>* particles, int32_t size)
{
    VEXIL_INTERNAL_CALL(ParticleSystem_SetParticles)(this, particles, size);
}

int32_t ParticleSystem::GetParticles(Transil::Array<Particle>* particles)
{
    return VEXIL_INTERNAL_CALL(ParticleSystem_GetParticles)(this, particles);
}

void ParticleSystem::Emit(int32_t count) { VEXIL_INTERNAL_CALL(ParticleSystem_INTERNAL_CALL_Emit)(this, count); }

Transil::Array<ParticleSystem*>* ParticleSystem::GetParticleSystems(ParticleSystem* root)
{
    // A null or dead root gives null, not an empty array, and callers have to tell the two apart.
    if (!Object::op_Implicit(root))
        return nullptr;
    Transil::List<ParticleSystem*>* list = Transil::List<ParticleSystem*>::New();
    // The root is added here because the recursive walk adds only children; a result that is not
    // null therefore has at least one element.
    list->Add(root);
    GetDirectParticleSystemChildrenRecursive(root->get_transform(), list);
    return list->ToArray();
}

namespace {

// Whether the call answers true for the system alone, or for any system of its tree (itself first; the walk
// stops at the first that does).
template <class Call>
bool AnyInTree(ParticleSystem* system, bool withChildren, Call call)
{
    // The system alone needs no array, so this path allocates nothing.
    if (!withChildren)
        return call(system);
    // The array is complete before the first call runs, so the calls do not affect which systems
    // are visited. CheckNull covers the null that a dead system gets from GetParticleSystems.
    Transil::Array<ParticleSystem*>* systems = Transil::CheckNull(ParticleSystem::GetParticleSystems(system));
    for (int32_t i = 0; i < systems->Length(); ++i)
        if (call((*systems)[i]))
            return true;
    return false;
}

// The call on the system alone, or on every system of its tree.
template <class Call>
void ForEachInTree(ParticleSystem* system, bool withChildren, Call call)
{
    // Answering false for each system keeps AnyInTree from stopping early. In a tree of three, all
    // three get the call, whereas a true from the second would have left out the third.
    AnyInTree(system, withChildren, [&](ParticleSystem* each) {
        call(each);
        return false;
    });
}

}  // namespace

void ParticleSystem::Play(bool withChildren)
{
    ForEachInTree(this, withChildren, [](ParticleSystem* system) {
        VEXIL_INTERNAL_CALL(ParticleSystem_Internal_Play)(system);
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEachInTree(this, withChildren, [](ParticleSystem* system) {
        VEXIL_INTERNAL_CALL(ParticleSystem_Internal_Clear)(system);
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart)
{
    ForEachInTree(this, withChildren, [t, restart](ParticleSystem* system) {
        // The root and its descendants are handed the same t and restart, so one call steps the
        // whole tree alike.
        VEXIL_INTERNAL_CALL(ParticleSystem_Internal_Simulate)(system, t, restart ? 1 : 0);
    });
}

bool ParticleSystem::IsAlive(bool withChildren)
{
    // With children, a root that has finished still answers true while one of its descendants is
    // alive.
    return AnyInTree(this, withChildren, [](ParticleSystem* system) {
        return VEXIL_INTERNAL_CALL(ParticleSystem_Internal_IsAlive)(system) != 0;
    });
}

// Position, velocity, five floats and a float colour: 60 bytes.
static_assert(sizeof(Particle) == 60, "the legacy particle record is 60 bytes");

// Two vectors give 24 bytes, the five floats 20 and the four-float colour 16, which is the
// asserted 60. A field added or widened here stops the build at the assertion.
TRANSIL_DEFINE_STRUCT(Particle, "VexilEngine", "Particle", "VexilEngine")
{
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Velocity);
    TRANSIL_FIELD(m_Size);
    TRANSIL_FIELD(m_Rotation);
    TRANSIL_FIELD(m_AngularVelocity);
    TRANSIL_FIELD(m_Energy);
    TRANSIL_FIELD(m_StartEnergy);
    TRANSIL_FIELD(m_Color);
    TRANSIL_METHOD(get_position);
    TRANSIL_METHOD(set_position);
    TRANSIL_METHOD(get_velocity);
    TRANSIL_METHOD(set_velocity);
    TRANSIL_METHOD(get_energy);
    TRANSIL_METHOD(set_energy);
    TRANSIL_METHOD(get_startEnergy);
    TRANSIL_METHOD(set_startEnergy);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(get_rotation);
    TRANSIL_METHOD(set_rotation);
    TRANSIL_METHOD(get_angularVelocity);
    TRANSIL_METHOD(set_angularVelocity);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
}

VEXIL_DEFINE_BOUND_CLASS(ParticleSystemRenderer, "VexilEngine", "ParticleSystemRenderer", "VexilEngine", Renderer)

}  // namespace VexilEngine

// The names and numbers repeat the header's enumerators by hand, so a value added or changed there
// has to be changed here too.
TRANSIL_DEFINE_ENUM(VexilEngine::ParticleSystemSimulationSpace, "VexilEngine", "ParticleSystemSimulationSpace",
                    "VexilEngine")
{
    b.Value("Local", 0);
    b.Value("World", 1);
}

TRANSIL_DEFINE_ENUM(VexilEngine::ParticleSystemRenderMode, "VexilEngine", "ParticleSystemRenderMode", "VexilEngine")
{
    b.Value("Billboard", 0);
    b.Value("Stretch", 1);
    b.Value("HorizontalBillboard", 2);
    b.Value("VerticalBillboard", 3);
    b.Value("Mesh", 4);
}
