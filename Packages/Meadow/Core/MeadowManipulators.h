#pragma once
// Manipulators: influence volumes (a sphere of radius `size` or a box `bounds` around a transform) that pull,
// push or swirl the velocity of the particles inside them and can keep a list of those particles. A transform
// snapshot (MeadowTransformC) is taken on the main thread, so the calculation on the pool's workers reads plain
// values only. Script-layer code: it reaches the engine through the scripting API.
#include "Packages/Meadow/Core/MeadowEvents.h"
#include "Packages/Meadow/Core/MeadowSources.h"
#include "Packages/Meadow/Core/MeadowTurbulence.h"
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

#include <cmath>

namespace Meadow {

enum class MANIPULATORTYPEC : int32_t {
    None = 0,
    Attractor = 1,
    AttractorGravitational = 2,
    Repellent = 3,
    Property = 4,
    Combined = 5,
    Vortex = 6,
};
enum class MANIPULATORSHAPEC : int32_t { Sphere = 0, Box = 1 };
enum class MANIPULATORPROPERTYTYPEC : int32_t {
    None = 0,
    Color = 1,
    Velocity = 2,
    AdditiveVelocity = 3,
    Size = 4,
    Target = 5,
    Death = 6,
    Attractor = 7,
    Gravitational = 8,
    Repellent = 9,
    LifetimeColor = 10,
    Vortex = 11,
    MeshTarget = 12,
    SkinnedMeshTarget = 13,
    Turbulence = 14,
};
enum class MANIPULATORPROPERTYTRANSITIONC : int32_t { None = 0, Lerp = 1, Linear = 2 };
enum class TARGETSORTINGC : int32_t { Scrambled = 0, Linear = 1, Reversed = 2 };

// One tracked particle: the system's index in the manager's list and the particle's index in the system.
struct ManipulatorParticle : Transil::Object {
    TRANSIL_CLASS(ManipulatorParticle);
    TRANSIL_DECLARE_FIELD(int32_t, particleSystemId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleId, .Flags(Transil::kFieldPublic));

    void Ctor(int32_t newParticleSystemId, int32_t newParticleId);
};

// A snapshot of an engine transform, read on the main thread by Update.
struct MeadowTransformC : Transil::Object {
    TRANSIL_CLASS(MeadowTransformC);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, transform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, instanceID, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, available, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, localPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, forward, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, up, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, right, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, rotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, inverseRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, localScale, .Flags(Transil::kFieldPublic));

    // Reads the transform (false, and not available, when it is missing or destroyed).
    bool Update();
    void SetFromTransform(VexilEngine::Transform* otherTransform);
    void GetFromTransform(VexilEngine::Transform* otherTransform);
    // The transform's position in the frame of `otherTransform` (a particle system's), when it is present.
    void SetLocalPosition(VexilEngine::Transform* otherTransform);
    int32_t GetInstanceID() { return instanceID; }
    MeadowTransformC* Clone();
};

using ManipulatorParticles = Transil::List<ManipulatorParticle*>*;
using MeadowTransforms = Transil::List<MeadowTransformC*>*;

// One property change of a Property or Combined manipulator: what changes (colour, velocity, size, position
// towards targets, life, or a force of its own strength) and how (at once, blended, or at a bounded rate).
// The mesh, skinned-mesh and turbulence kinds come with their sources and noise; until then they only mark the
// particle as changed.
struct ManipulatorPropertyC : Transil::Object {
    TRANSIL_CLASS(ManipulatorPropertyC);
    TRANSIL_DECLARE_FIELD(MANIPULATORPROPERTYTYPEC, type, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MANIPULATORPROPERTYTRANSITIONC, transition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, velocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, localVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Gradient*, lifetimeColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, size, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowTransforms, targets, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, targetPointer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(WorldObject*, meshTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SkinnedWorldObject*, skinnedMeshTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, meshTargetIsProcedural, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Matrix4x4, meshTargetMatrix, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, useLocalRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, onlyColorInRange, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, keepColorAlphas, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, onlyPositionInRange, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, onlySizeInRange, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, zeroVelocityStrength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, strength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, unfolded, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TARGETSORTINGC, targetSorting, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, targetSortingList, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TARGETSORTINGC, previousTargetSorting, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TURBULENCETYPE, turbulenceType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, turbulenceTimeScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, turbulenceScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, turbulenceApplyLifetimeStrength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, turbulenceLifetimeStrength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SimplexNoise*, turbulenceSimplex, .Flags(Transil::kFieldPublic));

    void Ctor();
    // Main thread: the targets' snapshots, the mesh target's matrix and vertex order, the skinned target's
    // vertices, the noise object of a turbulence.
    void Update();
    // The order the mesh target's vertices are handed out in (targetSorting), from the first again.
    void TargetSorting();
    void SetMeshTarget(VexilEngine::GameObject* gameObject);
    void SetSkinnedMeshTarget(VexilEngine::GameObject* gameObject);
    void UpdateMeshTarget();
    void UpdateSkinnedMeshTarget();
    // The vertex positions of the mesh or skinned target of this property's type; null while it is not
    // initialized.
    Transil::Array<VexilEngine::Vector3>* TargetVertices();
    // Runs the target's Update (the index wraps by the count); false without targets.
    bool UpdateTarget(int32_t index);
    void SetLocalTargetsPosition(VexilEngine::Transform* otherTransform);
    void SetLocalVelocity(VexilEngine::Quaternion rotation, VexilEngine::Vector3 newVelocity);
    // The next target for a particle entering the volume, handed out in turn (under the property's monitor: a
    // global manipulator's property is reached by several workers at once).
    int32_t NextTarget();
    // The same for a vertex of the mesh target: the next entry of targetSortingList (-1 without one).
    int32_t NextVertexTarget(int32_t vertexCount);
    ManipulatorPropertyC* Clone();
};
using ManipulatorProperties = Transil::List<ManipulatorPropertyC*>*;

// The force of a manipulator of `type` on one particle inside it: `velocity` blends towards the type's target
// velocity (s the strength, k the smoothing, up the manipulator's up for a vortex, d the distance argument, t the
// step). At d = 0 (a particle at the centre), a non-finite d or a strength of 0 nothing changes (false); a NaN
// blend factor counts as 0.
[[gnu::always_inline]] inline bool BlendManipulatorForce(MANIPULATORTYPEC type, float s, float k,
                                                         VexilEngine::Vector3 up, VexilEngine::Vector3& velocity,
                                                         VexilEngine::Vector3 particlePosition,
                                                         VexilEngine::Vector3 manipulatorPosition, float d, float t)
{
    using VexilEngine::Vector3;
    // A particle at the centre has no direction to go: the forces' divisions by d would give NaN.
    if (!(d > 0.0f) || !std::isfinite(d) || s == 0.0f)
        return false;
    const Vector3 towards = manipulatorPosition - particlePosition;
    Vector3 target;
    float factor;
    switch (type) {
    case MANIPULATORTYPEC::Attractor:
        target = towards * (s / d);
        factor = (s / d) * t / k;
        break;
    case MANIPULATORTYPEC::AttractorGravitational:
        target = towards * s / d;
        factor = t / k;
        break;
    case MANIPULATORTYPEC::Repellent:
        target = (particlePosition - manipulatorPosition) * (s / d);
        factor = (s / d) * t / k;
        break;
    case MANIPULATORTYPEC::Vortex:
        target = towards * s / d - Vector3::Cross(up, towards) * s / d;
        factor = s * t / d / k;
        break;
    default:
        return false;
    }
    // A NaN factor (0 / 0 of a zero smoothing and time) counts as 0; an infinite one clamps to 1 in the blend.
    if (factor != factor)
        factor = 0.0f;
    velocity = Vector3::Lerp(velocity, target, factor);
    return true;
}

// One manipulator. While it tracks particles, its callbacks are raised for the particles that enter, leave, are
// born inside, die or collide (each with the manipulator's one record, filled under its monitor).
struct ManipulatorObjectC : Transil::Object {
    TRANSIL_CLASS(ManipulatorObjectC);
    TRANSIL_DECLARE_FIELD(MANIPULATORTYPEC, type, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ManipulatorPropertyC*, property, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ManipulatorProperties, properties, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, affects, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowTransformC*, transform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MANIPULATORSHAPEC, shape, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, size, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Bounds, bounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, strength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, strengthSmoothing, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, strengthDistanceEffect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, enabled, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, inverseBounds, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, manipulatorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, willAffect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, applyLifetimeFilter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lifetimeFilterMinimum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lifetimeFilterMaximum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, applyParticleFilter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, particleFilterMinimum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, particleFilterMaximum, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, unfolded, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, trackParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventEnter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventExit, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventBirth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventDeath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventCollision, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendEventsUnfolded, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ManipulatorParticles, particles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ManipulatorParticles, nonAffectedParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowEventParticle*, manipulatorEventParticle,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, initializedEventEnter, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, initializedEventExit, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, initializedEventBirth, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, initializedEventDeath, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, initializedEventCollision,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEventEnter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEventExit, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEventBirth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEventDeath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEventCollision, .Flags(Transil::kFieldPublic));

    void Ctor();
    // Main thread, once a frame: the transform's snapshot and the manipulator's id; tracking off empties the list.
    void Update();
    void SetLocalTargetsPosition(VexilEngine::Transform* otherTransform);
    // Whether `position` lies in the volume centred on `mPosition` (a sphere's surface counts as inside, also
    // with inverseBounds).
    bool Contains(VexilEngine::Vector3 position, VexilEngine::Vector3 mPosition);
    bool LifetimeFilter(float life, float total);
    bool ParticleFilter(int32_t p, int32_t total);
    // The force on one particle inside: `velocity` blends towards the type's target velocity. d is the
    // distance argument (see DistanceArgument); at d = 0 (a particle at the centre), or a non-finite one, no
    // force is applied. False when nothing changed.
    bool ApplyForce(VexilEngine::Vector3& velocity, VexilEngine::Vector3 particlePosition,
                    VexilEngine::Vector3 manipulatorPosition, float d, float t);
    // The distance argument of the forces: the distance divided by strengthDistanceEffect, or 10 when that is
    // not above 0.
    float DistanceArgument(VexilEngine::Vector3 particlePosition, VexilEngine::Vector3 manipulatorPosition);

    // The tracking lists, each under the manipulator's monitor (a global manipulator's lists are reached by
    // several workers at once).
    void AddParticle(int32_t particleSystemId, int32_t particleId);
    bool RemoveParticle(int32_t particleSystemId, int32_t particleId);
    bool ContainsParticle(int32_t particleSystemId, int32_t particleId);
    void AddNonAffectedParticle(int32_t particleSystemId, int32_t particleId);
    bool RemoveNonAffectedParticle(int32_t particleSystemId, int32_t particleId);
    bool ContainsNonAffectedParticle(int32_t particleSystemId, int32_t particleId);
    int32_t TrackedCount();

    // Queries for scripts (main thread): the tracked particle at an index (none for an index outside the list), a
    // particle of a system, and copies of every tracked particle.
    MeadowEventParticle* GetParticle(int32_t index);
    MeadowEventParticle* GetParticle(int32_t particleSystemId, int32_t particleId);
    Transil::List<MeadowEventParticle*>* GetParticles();
    // Each calls its subscribers with manipulatorEventParticle when it has any (the caller holds the monitor).
    void SendParticleEventEnter();
    void SendParticleEventExit();
    void SendParticleEventBirth();
    void SendParticleEventDeath();
    void SendParticleEventCollision();

    ManipulatorObjectC* Clone();
};

}  // namespace Meadow

TRANSIL_DECLARE_ENUM(Meadow::MANIPULATORTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::MANIPULATORSHAPEC);
TRANSIL_DECLARE_ENUM(Meadow::MANIPULATORPROPERTYTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::MANIPULATORPROPERTYTRANSITIONC);
TRANSIL_DECLARE_ENUM(Meadow::TARGETSORTINGC);
