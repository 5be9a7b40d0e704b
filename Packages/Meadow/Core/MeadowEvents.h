#pragma once
// Particle events: what a system does at a particle's birth, death, collision or a timer's tick (emit one
// particle into another system, call subscribers), the record handed to the subscribers, and the emissions
// waiting for their target system. Script-layer code: it reaches the engine through the scripting API only.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

namespace Meadow {

struct MeadowParticlesC;

enum class EVENTTYPEC : int32_t { Birth = 0, Death = 1, Collision = 2, Time = 3 };
enum class EVENTBROADCASTC : int32_t { Target = 0, EventListeners = 1, Both = 2 };
enum class EVENTINHERITANCEC : int32_t { User = 0, Particle = 1, Source = 2 };

// One particle's values at the moment of an event. The record is reused by every dispatch of its owner: a
// subscriber that keeps the data copies it (Clone).
struct MeadowEventParticle : Transil::Object {
    TRANSIL_CLASS(MeadowEventParticle);
    TRANSIL_DECLARE_FIELD(float, initialSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, size, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, rotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, life, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, birth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, birthDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, death, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, emission, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, rebirth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, lifetimeOffset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, velocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialLocalVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, targetPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, targetDirection, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, previousTargetPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, previousParticlePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, collisionParticlePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, localSpaceMovementCompensation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, scatterPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, initialRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, rotationSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, scriptedColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, initialColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, lifetimeColorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, noForce, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isNonBirthed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isFirstLoop, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleSystemId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, manipulatorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByProperty, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertyColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertyColorLerp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertyColorKeepAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertySize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertyTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, changedByPropertyDeath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, propertyTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, propertyId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, propertyColorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, excludeFromManipulatorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isMasked, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maskAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, collisionTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, collisionCollider, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider2D*, collisionCollider2D, .Flags(Transil::kFieldPublic));

    // Every field copied except isNonBirthed and isFirstLoop, which stay false.
    MeadowEventParticle* Clone();
};

// The subscribers' callback: one record per call.
struct OnMeadowParticle : Transil::Delegate<void(MeadowEventParticle*)> {
    TRANSIL_CLASS(OnMeadowParticle);
};
using ParticleCallbacks = Transil::Event<OnMeadowParticle>;

// One event of a system.
struct MeadowEventC : Transil::Object {
    TRANSIL_CLASS(MeadowEventC);
    TRANSIL_DECLARE_FIELD(bool, enabled, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, sendToManager, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initializedTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initializedEvent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowParticlesC*, target, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EVENTBROADCASTC, broadcastType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EVENTTYPEC, eventType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EVENTINHERITANCEC, eventInheritancePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EVENTINHERITANCEC, eventInheritanceVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EVENTINHERITANCEC, eventInheritanceColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, eventPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, eventVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, eventColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, eventTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, collisionThreshold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, velocityMultiplier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ParticleCallbacks, particleEvent, .Flags(Transil::kFieldPublic));

    void Ctor();
    // Main thread: whether the target is live, active and enabled, and whether there are subscribers.
    void Initialize();
    // Advances the timer by the manager's delta time; true on a tick (the timer restarts from 0).
    bool UpdateTime();
    void SetTimer(float newTime) { timer = newTime; }
    void SendParticleEvent(MeadowEventParticle* eventParticle);
    // The settings and the subscribers; the timer and the initialised flags start anew.
    MeadowEventC* Clone();
};
using EventList = Transil::List<MeadowEventC*>*;

// An emission of an event into another system, kept until the target applies it on the main thread (in the
// order of the source system, the particle and the event, whatever the workers' timing).
struct MeadowPendingEmission : Transil::Object {
    TRANSIL_CLASS(MeadowPendingEmission);
    TRANSIL_DECLARE_FIELD(int32_t, sourceSystemId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, particleId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, eventIndex, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int64_t, sequence, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, velocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, color, .Flags(Transil::kFieldPublic));
};
using PendingEmissions = Transil::List<MeadowPendingEmission*>*;

}  // namespace Meadow

TRANSIL_DECLARE_ENUM(Meadow::EVENTTYPEC);
TRANSIL_DECLARE_ENUM(Meadow::EVENTBROADCASTC);
TRANSIL_DECLARE_ENUM(Meadow::EVENTINHERITANCEC);
