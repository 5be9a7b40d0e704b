// The particle system component: its record, defaults and stored-setting checks, registration with the
// manager, the start-up coroutines, and the two main-thread steps of each frame (UpdateSystem and
// PrepareThreadedCalculations).
#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Monitor.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <thread>

using Transil::String;
using VexilEngine::Debug;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace Meadow {

// Holds the per-particle arrays that run parallel to the records in particleCache: slot i of each
// array and record i belong to the same particle. CheckStoredSettings therefore holds their
// lengths to particleCount, and replaces the whole object rather than mend a single array when
// they disagree.
TRANSIL_DEFINE_CLASS(MeadowCache, "Meadow", "MeadowCache", "Packages", Transil::Object)
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
}

// A table on purpose: the class record, one line for each stored field and method the scripts reach.
TRANSIL_DEFINE_CLASS(MeadowParticlesC, "Meadow", "MeadowParticlesC", "Packages", VexilEngine::TransilBehaviour)
{
    // The fields flagged public come from stored data or scripts and may hold unusable values when
    // the system wakes, so Awake runs many of them through CheckStoredSettings. The runtime fields
    // further down carry both the private and the not-serialized flag and start from Ctor and
    // OnEnable. A runtime field that got stored would bring back a claim, a ticket count or a
    // "previous" value from an earlier run.
    b.Field<&MeadowParticlesC::source>("source").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::activeState>("activeState").Flags(Transil::kFieldPublic);
    // Scripts write emit, loop, particleCount, sorting and lifetime as plain fields, with no
    // setter behind them. UpdateSystem finds such a write by comparing the field with its
    // "previous" partner, so the effect comes with the next UpdateSystem call that gets past its
    // guards, not at the moment of the write.
    b.Field<&MeadowParticlesC::emit>("emit").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loop>("loop").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::clearParticlesOnEmissionStop>("clearParticlesOnEmissionStop")
        .Flags(Transil::kFieldPublic);
    // PrepareThreadedCalculations reads this once threadHadNoActiveParticles is set. It only
    // queues a halt; the next UpdateSystem that gets past its guards carries it out in the way
    // disableOnDoneRoutine names.
    b.Field<&MeadowParticlesC::disableOnDone>("disableOnDone").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::disableOnDoneRoutine>("disableOnDoneRoutine").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::updateRate>("updateRate").Flags(Transil::kFieldPublic);
    // Works as a setting and as the visibility pause at once: OnBecameInvisible clears it, and
    // OnBecameVisible and OnEnable set it. While it is false, UpdateSystem hands over no new
    // particles and the engine keeps the last ones it got.
    b.Field<&MeadowParticlesC::calculate>("calculate").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::calculateDeltaMovement>("calculateDeltaMovement").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::deltaMovementStrength>("deltaMovementStrength").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::worldObjectUpdateVertices>("worldObjectUpdateVertices").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::worldObjectUpdateNormals>("worldObjectUpdateNormals").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::nearestNeighborOrigin>("nearestNeighborOrigin").Flags(Transil::kFieldPublic);
    // Held within 0 to kMaxParticleCount by CheckStoredSettings on waking and by SetParticleCount
    // at run time. The lengths of particleCache and of the meadowCache arrays have to follow it.
    b.Field<&MeadowParticlesC::particleCount>("particleCount").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::emissionRate>("emissionRate").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::overflowMode>("overflowMode").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::overflowOffset>("overflowOffset").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applySourceScatter>("applySourceScatter").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sourceScatterMin>("sourceScatterMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sourceScatterMax>("sourceScatterMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sorting>("sorting").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeSorting>("lifetimeSorting").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sizeMin>("sizeMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sizeMax>("sizeMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::scale>("scale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialRotationMin>("initialRotationMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialRotationMax>("initialRotationMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::rotationSpeedMin>("rotationSpeedMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::rotationSpeedMax>("rotationSpeedMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::rotateTowardsDirection>("rotateTowardsDirection").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::rotationNormal>("rotationNormal").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeValueMethod>("lifetimeValueMethod").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetime>("lifetime").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeMin>("lifetimeMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeOffset>("lifetimeOffset").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLifetimeSize>("applyLifetimeSize").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeSize>("lifetimeSize").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::onlySourcePositioning>("onlySourcePositioning").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::onlyLifetimePositioning>("onlyLifetimePositioning").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimePositioning>("lifetimePositioning").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLifetimePositioningTimeScale>("applyLifetimePositioningTimeScale")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLifetimePositioningPositionScale>("applyLifetimePositioningPositionScale")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimePositioningTimeScale>("lifetimePositioningTimeScale")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimePositioningPositionScale>("lifetimePositioningPositionScale")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimePositioningScale>("lifetimePositioningScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimePositioningUsesSourceDirection>("lifetimePositioningUsesSourceDirection")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLifetimeVelocity>("applyLifetimeVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeVelocity>("lifetimeVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeVelocityScale>("lifetimeVelocityScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyInitialVelocity>("applyInitialVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialVelocityMin>("initialVelocityMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialVelocityMax>("initialVelocityMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyInitialLocalVelocity>("applyInitialLocalVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialLocalVelocityMin>("initialLocalVelocityMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialLocalVelocityMax>("initialLocalVelocityMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyInitialVelocityShape>("applyInitialVelocityShape").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialVelocityShape>("initialVelocityShape").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::initialVelocityShapeScale>("initialVelocityShapeScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyVelocityBending>("applyVelocityBending").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::velocityBending>("velocityBending").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::velocityBendingType>("velocityBendingType").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::gravity>("gravity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::maxVelocity>("maxVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::axisConstraints>("axisConstraints").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::damping>("damping").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::velocityScale>("velocityScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeColor>("lifetimeColor").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeColors>("lifetimeColors").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::manipulators>("manipulators").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::colorSource>("colorSource").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::sourceUsesLifetimeAlpha>("sourceUsesLifetimeAlpha").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLocalSpaceMovementCompensation>("applyLocalSpaceMovementCompensation")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyRandomSizeOnRebirth>("applyRandomSizeOnRebirth").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyRandomInitialVelocityOnRebirth>("applyRandomInitialVelocityOnRebirth")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyRandomRotationOnRebirth>("applyRandomRotationOnRebirth")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyRandomScatterOnRebirth>("applyRandomScatterOnRebirth").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyInitialColorOnRebirth>("applyInitialColorOnRebirth").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyRandomLifetimeOnRebirth>("applyRandomLifetimeOnRebirth")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::pauseCalculationWhenInvisible>("pauseCalculationWhenInvisible")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::forceVisibilityWhenOutOfFrustrum>("forceVisibilityWhenOutOfFrustrum")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::syncPositionsOnMainThread>("syncPositionsOnMainThread").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLockPosition>("applyLockPosition").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLockRotation>("applyLockRotation").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLockScale>("applyLockScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lockPositionIsLocal>("lockPositionIsLocal").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lockRotationIsLocal>("lockRotationIsLocal").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lockPosition>("lockPosition").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lockRotation>("lockRotation").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lockScale>("lockScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyMovementCompensationLifetimeStrength>("applyMovementCompensationLifetimeStrength")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::movementCompensationLifetimeStrength>("movementCompensationLifetimeStrength")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleMask>("particleMask").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleMaskTime>("particleMaskTime").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::stretchSpeed>("stretchSpeed").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::stretchStartDirection>("stretchStartDirection").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::applyLifetimeStretching>("applyLifetimeStretching").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::stretchLifetime>("stretchLifetime").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::threadMethod>("threadMethod").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::scriptedEmissionIndex>("scriptedEmissionIndex").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::scriptedEmissionPosition>("scriptedEmissionPosition").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::scriptedEmissionVelocity>("scriptedEmissionVelocity").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::scriptedEmissionColor>("scriptedEmissionColor").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::collision>("collision").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::affectRigidbodies>("affectRigidbodies").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::mass>("mass").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::collisionRadius>("collisionRadius").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::lifetimeLoss>("lifetimeLoss").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::bounciness>("bounciness").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::bounceRandomMin>("bounceRandomMin").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::bounceRandomMax>("bounceRandomMax").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::collisionType>("collisionType").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::minCollisionDepth>("minCollisionDepth").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::maxCollisionDepth>("maxCollisionDepth").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::collisionMask>("collisionMask").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::colliders>("colliders").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::states>("states").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::projection>("projection").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::worldObject>("worldObject").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::skinnedWorldObject>("skinnedWorldObject").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::paint>("paint").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::snapshots>("snapshots").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::snapshotData>("snapshotData").Flags(Transil::kFieldPublic);
    // Runtime only, although it stands among the stored fields. PrepareThreadedCalculations clears
    // it before PrepareSource runs, so a pass cannot pick up the state that was chosen for an
    // earlier frame.
    b.Field<&MeadowParticlesC::stateOfPass>("stateOfPass").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::sourceTransform>("sourceTransform").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::meadowCache>("meadowCache").Flags(Transil::kFieldPublic);
    // The records given to the engine by SetParticles. Null or empty means that the system still
    // has to be built: OnEnable then calls SetParticleCount instead of a refresh, and UpdateSystem
    // clears the engine's particles.
    b.Field<&MeadowParticlesC::particleCache>("particleCache").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loadFromStart>("loadFromStart").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loadFrom>("loadFrom").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loadTransition>("loadTransition").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loadTransitionType>("loadTransitionType").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::loadTransitionTime>("loadTransitionTime").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::timeOfSnapshot>("timeOfSnapshot").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::isSnapshot>("isSnapshot").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::quorvaneParticleSystem>("quorvaneParticleSystem").Flags(Transil::kFieldPublic);
    // Compared with the ids of the other registered systems in Boot, which gives this system a new
    // id when another one already holds the same number, as two copies of one stored object would.
    b.Field<&MeadowParticlesC::particleSystemId>("particleSystemId").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleSystemGameObject>("particleSystemGameObject").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleSystemTransform>("particleSystemTransform").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleSystemRenderer>("particleSystemRenderer").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::particleSystemRenderer2>("particleSystemRenderer2").Flags(Transil::kFieldPublic);
    // The systems whose events target this one. Awake replaces it with an empty list, and the
    // PrepareEvents of each controlling system enters that system again, so entries from an
    // earlier run do not linger.
    b.Field<&MeadowParticlesC::eventControlledBy>("eventControlledBy").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceType>("turbulenceType").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceStrength>("turbulenceStrength").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceScale>("turbulenceScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceTimeScale>("turbulenceTimeScale").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceApplyLifetimeStrength>("turbulenceApplyLifetimeStrength")
        .Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::turbulenceLifetimeStrength>("turbulenceLifetimeStrength").Flags(Transil::kFieldPublic);
    // Half of the frame hand-over: a pass may begin when this is true and isDoneThread can be
    // claimed. ClaimForFrame clears it after a successful claim, so one preparation leads to at
    // most one pass.
    b.Field<&MeadowParticlesC::isReadyForThreadedCalculations>("isReadyForThreadedCalculations")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::inTransition>("inTransition")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // The "previous" fields hold the settings last applied. OnEnable copies the current count,
    // lifetime, sorting, emission and loop into them, so enabling alone is not taken for a change.
    // The size, rotation and velocity partners are not copied there, so a difference in those is
    // still acted on by UpdateSystem.
    b.Field<&MeadowParticlesC::previousParticleCount>("previousParticleCount")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousEmissionRate>("previousEmissionRate")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::cameFromNonCalculatedFrame>("cameFromNonCalculatedFrame")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::cameFromNonEmissionFrame>("cameFromNonEmissionFrame")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::renderModeStretch>("renderModeStretch")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousSizeMin>("previousSizeMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousSizeMax>("previousSizeMax")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousInitialRotationMin>("previousInitialRotationMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousInitialRotationMax>("previousInitialRotationMax")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousRotationSpeedMin>("previousRotationSpeedMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousRotationSpeedMax>("previousRotationSpeedMax")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousVelocityMin>("previousVelocityMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousVelocityMax>("previousVelocityMax")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLocalVelocityMin>("previousLocalVelocityMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLocalVelocityMax>("previousLocalVelocityMax")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousSorting>("previousSorting")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousNearestNeighborOrigin>("previousNearestNeighborOrigin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLifetimeValueMethod>("previousLifetimeValueMethod")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLifetime>("previousLifetime")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLifetimeMin>("previousLifetimeMin")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousEmission>("previousEmission")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousLoop>("previousLoop")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::emissionStopped>("emissionStopped")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // Set while preparing one frame and acted on in a later UpdateSystem, so the object is not
    // switched off or destroyed in the middle of PrepareThreadedCalculations. OnEnable clears it;
    // otherwise an object that was switched off for being done would be switched off again as soon
    // as it came back.
    b.Field<&MeadowParticlesC::queueEmissionHalt>("queueEmissionHalt")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::lifetimeColorId>("lifetimeColorId")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::internalRandom01>("internalRandom01")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::lastTimeUpdated>("lastTimeUpdated")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // The global time that passed since lastTimeUpdated, before particleTimescale is applied.
    // UpdateSystem computes it and PrepareThreadedCalculations turns it into the step of the pass,
    // so the two have to run in that order.
    b.Field<&MeadowParticlesC::localDeltaTime>("localDeltaTime")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::previousActiveState>("previousActiveState")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::simulationStarted>("simulationStarted")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::loopExceeded>("loopExceeded")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::loopExceededOnParticle>("loopExceededOnParticle")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasEventManipulatorLocal>("hasEventManipulatorLocal")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasEventManipulatorGlobal>("hasEventManipulatorGlobal")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasSeveralManipulatorEvents>("hasSeveralManipulatorEvents")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::particleSystemInverseRotation>("particleSystemInverseRotation")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasActiveParticles>("hasActiveParticles")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // Set to this object in CheckReferences or OnEnable and passed on to the Set... methods.
    // UpdateSystem does nothing while it is null, that is, before either of them has run.
    b.Field<&MeadowParticlesC::thisInstance>("thisInstance")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::t>("t").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::stPos>("stPos").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::stRot>("stRot").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::stSca>("stSca").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::stDir>("stDir").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::localSpace>("localSpace").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::overflow>("overflow").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::skinnedWorldObjectReady>("skinnedWorldObjectReady")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::stateReadyForTextureColor>("stateReadyForTextureColor")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::manipulatorEventCount>("manipulatorEventCount")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasEvent>("hasEvent").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::events>("events").Flags(Transil::kFieldPublic);
    b.Field<&MeadowParticlesC::eventParticle>("eventParticle")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::pendingEmissions>("pendingEmissions")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::pendingLock>("pendingLock").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::turbulenceSimplex>("turbulenceSimplex")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::lifetimeColorTable>("lifetimeColorTable")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // Together with jobTicketsServed this forms a queue for background jobs on one system: a job
    // runs when the served counter equals its own ticket. Each ticket has to be passed exactly
    // once, by the end of a JobTurn or by SkipJobTicket, or the jobs behind it wait for good.
    b.Field<&MeadowParticlesC::jobTicketsTaken>("jobTicketsTaken")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::jobTicketsServed>("jobTicketsServed")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // This system's own copies of what the shared global manipulators mean to it. The manipulator
    // objects hold a single local position and a single willAffect, which the preparation of the
    // next system overwrites, so a pass has to read these arrays instead.
    b.Field<&MeadowParticlesC::globalManipulatorPositions>("globalManipulatorPositions")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::globalManipulatorAffected>("globalManipulatorAffected")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::hasTimerEvent>("hasTimerEvent")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::particleTimescale>("particleTimescale")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::isSettingLifetime>("isSettingLifetime")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::isSettingParticleCount>("isSettingParticleCount")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // The claim on the system: true means free. A frame's pass and a JobTurn both have to take it
    // before they work on the particles, and UpdateSystem stays away until it is true again.
    b.Field<&MeadowParticlesC::isDoneThread>("isDoneThread")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // The pass's report to the main thread that no particle is alive. PrepareThreadedCalculations
    // turns it into hasActiveParticles one frame later, and OnEnable and YieldedRefresh reset it
    // so that a restarted system is not judged by its last run.
    b.Field<&MeadowParticlesC::threadHadNoActiveParticles>("threadHadNoActiveParticles")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::isLoading>("isLoading").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::transitionAvailable>("transitionAvailable")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::abortTransition>("abortTransition")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // True while YieldedRefresh rebuilds the lifetimes. UpdateSystem and NewCalculatedThread both
    // turn away while it is set, and a second YieldedRefresh ends at once.
    b.Field<&MeadowParticlesC::isYieldRefreshing>("isYieldRefreshing")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::initialized>("initialized").Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    // Counts the UpdateSystem calls of the nearest-neighbour start-up, from 0 to 6. Setting it
    // back to 0 makes the whole sequence run again, as a new particle count or a new sorting
    // needs.
    b.Field<&MeadowParticlesC::initNearestNeighborSeq>("initNearestNeighborSeq")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::loggedDamage>("loggedDamage")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::gameObjectName>("gameObjectName")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    b.Field<&MeadowParticlesC::passesRunning>("passesRunning")
        .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnDestroy);
    // Boot, OnBecameInvisible and YieldedRefresh are coroutines: calling one only makes an
    // enumerator, which has to go to StartCoroutine, or be driven by the engine, for its body to
    // run to the end.
    TRANSIL_METHOD(Boot);
    TRANSIL_METHOD(OnBecameInvisible);
    TRANSIL_METHOD(OnBecameVisible);
    TRANSIL_METHOD(YieldedRefresh);
    TRANSIL_METHOD(UpdateSystem);
    TRANSIL_METHOD(PrepareThreadedCalculations);
    // Emit has two signatures, so the plain method macro could not tell which one is meant. The
    // explicit member-pointer type picks the bool overload, which switches emission, from the one
    // that emits a particle and returns an int.
    TRANSIL_OVERLOAD(Emit, void(MeadowParticlesC::*)(bool));
    TRANSIL_OVERLOAD(Emit, int32_t(MeadowParticlesC::*)(Vector3, Vector3, VexilEngine::Color32));
    TRANSIL_OVERLOAD(ThreadSafeEmit, int32_t(MeadowParticlesC::*)(Vector3, Vector3, VexilEngine::Color32));
    TRANSIL_METHOD(InactivateParticles);
    TRANSIL_METHOD(Kill);
    TRANSIL_METHOD(RefreshScatter);
    TRANSIL_METHOD(ProtectParticleFromManipulator);
    TRANSIL_METHOD(RemoveParticleProtection);
}

namespace {

// Logs a damaged stored setting once per system and field kind, with the game object.
void LogDamage(MeadowParticlesC* system, const char* field, const char* what)
{
    // Only writes the message; the caller has to put the fallback into the field afterwards. The
    // text takes its name from Describe, so gameObjectName should be set before any check runs, as
    // Awake does.
    Debug::LogError(String::New(("Meadow particle system '" + system->Describe() + "': the stored '" + field + "' " +
                                 what + "; it reads as its default")
                                    .c_str()));
}

// Accepts the values 0 to last, both included, and so fits only enumerations that number their
// members from 0 without gaps. With last = 6 for source, a stored 6 stays, while 7 or -1 is logged
// and becomes the fallback. A member added to an enumeration needs a higher last here, or the new
// value is reset on waking.
template <class E>
void CheckEnum(MeadowParticlesC* system, E& field, E fallback, int32_t last, const char* name)
{
    const int32_t value = static_cast<int32_t>(field);
    if (value < 0 || value > last) {
        LogDamage(system, name, "is no member of its enumeration");
        field = fallback;
    }
}

// Refuses NaN and both infinities and nothing else: negative or very large numbers pass. A single
// NaN would spread through every sum it enters, and as NaN differs from itself, a "changed since
// last time" test in UpdateSystem would then hold at each call.
void CheckFinite(MeadowParticlesC* system, float& field, float fallback, const char* name)
{
    if (!std::isfinite(field)) {
        LogDamage(system, name, "is not a finite number");
        field = fallback;
    }
}

// One bad component replaces the whole vector, since the two good ones mean little on their own.
// For example (1, NaN, 3) becomes the fallback, not (1, 0, 3).
void CheckFinite(MeadowParticlesC* system, Vector3& field, Vector3 fallback, const char* name)
{
    if (!std::isfinite(field.x) || !std::isfinite(field.y) || !std::isfinite(field.z)) {
        LogDamage(system, name, "is not a finite vector");
        field = fallback;
    }
}

// The stored settings of a property manipulator of the system's own manipulators, named "property.<field>".
void CheckProperty(MeadowParticlesC* system, ManipulatorPropertyC* prop)
{
    // Lists may hold empty entries and a manipulator may have no property, so null is accepted
    // here and the callers need no test of their own.
    if (prop == nullptr)
        return;
    CheckEnum(system, prop->type, MANIPULATORPROPERTYTYPEC::None, 14, "property.type");
    CheckEnum(system, prop->transition, MANIPULATORPROPERTYTRANSITIONC::None, 2, "property.transition");
    CheckEnum(system, prop->targetSorting, TARGETSORTINGC::Scrambled, 2, "property.targetSorting");
    // The fallback is Simplex here, while the system's own turbulenceType falls back to None in
    // CheckStoredSettings. The two are separate settings, so keep them apart when changing either
    // default.
    CheckEnum(system, prop->turbulenceType, TURBULENCETYPE::Simplex, 2, "property.turbulenceType");
    CheckFinite(system, prop->strength, 1.0f, "property.strength");
    CheckFinite(system, prop->turbulenceScale, 1.0f, "property.turbulenceScale");
    CheckFinite(system, prop->turbulenceTimeScale, 1.0f, "property.turbulenceTimeScale");
    // Reads the matrix as 16 floats in a row starting at m00, which requires that m00 is the first
    // member and that the matrix holds nothing but its 16 elements. One bad element replaces the
    // whole matrix.
    const float* e = &prop->meshTargetMatrix.m00;
    if (!std::all_of(e, e + 16, [](float x) { return std::isfinite(x); })) {
        LogDamage(system, "property.meshTargetMatrix", "is not a finite matrix");
        prop->meshTargetMatrix = VexilEngine::Matrix4x4{};
    }
}

}  // namespace

// Gives a new system its defaults. CheckStoredSettings repeats many of them as fallbacks, such as
// 10 for deltaMovementStrength, 100 for maxVelocity and 0.01 for mass, so a default changed here
// has to be changed there as well, or a repaired system will differ from a new one.
void MeadowParticlesC::Ctor()
{
    source = SOURCEC::State;
    activeState = 0;
    emit = true;
    loop = true;
    clearParticlesOnEmissionStop = false;
    disableOnDone = false;
    disableOnDoneRoutine = ONDONE::Inactivate;
    updateRate = 1;
    calculate = true;
    calculateDeltaMovement = true;
    deltaMovementStrength = 10.0f;
    worldObjectUpdateVertices = false;
    worldObjectUpdateNormals = false;
    nearestNeighborOrigin = 0;
    particleCount = 0;
    emissionRate = 1.0f;
    overflowMode = OVERFLOWMODEC::SourceTransform;
    applySourceScatter = false;
    sorting = SORTINGC::Scrambled;
    sizeMin = 1.0f;
    sizeMax = 1.0f;
    scale = 1.0f;
    initialRotationMin = 0.0f;
    initialRotationMax = 0.0f;
    rotationSpeedMin = 0.0f;
    rotationSpeedMax = 0.0f;
    rotateTowardsDirection = false;
    rotationNormal = VexilEngine::Vector3{0.0f, 0.0f, -1.0f};
    lifetimeValueMethod = VALUEMETHOD::Constant;
    lifetime = 0.0f;
    lifetimeMin = 0.0f;
    lifetimeOffset = 0.0f;
    applyLifetimeSize = true;
    onlySourcePositioning = false;
    onlyLifetimePositioning = false;
    applyLifetimePositioningTimeScale = false;
    applyLifetimePositioningPositionScale = false;
    lifetimePositioningScale = 1.0f;
    lifetimePositioningUsesSourceDirection = false;
    applyLifetimeVelocity = false;
    lifetimeVelocityScale = 1.0f;
    applyInitialVelocity = false;
    applyInitialLocalVelocity = false;
    applyInitialVelocityShape = false;
    initialVelocityShapeScale = 1.0f;
    applyVelocityBending = false;
    velocityBendingType = VELOCITYBENDINGTYPEC::SourcePosition;
    maxVelocity = 100.0f;
    // The object-valued settings start as empty objects rather than null, so that they can be
    // filled straight away. Code that reads them still tests for null, because stored data or a
    // script can put null in their place.
    axisConstraints = Transil::New<MeadowAxisConstraintsC>();
    damping = 0.0f;
    velocityScale = 1.0f;
    lifetimeColors = Transil::New<Transil::List<MeadowGradientC*>>();
    manipulators = Transil::New<Transil::List<ManipulatorObjectC*>>();
    events = Transil::New<Transil::List<MeadowEventC*>>();
    eventParticle = Transil::New<MeadowEventParticle>();
    pendingEmissions = Transil::New<Transil::List<MeadowPendingEmission*>>();
    pendingLock = Transil::New<Transil::Object>();
    turbulenceSimplex = nullptr;
    lifetimeColorTable = nullptr;
    // Left null until PrepareThreadedCalculations knows how many global manipulators the manager
    // has; it makes both arrays then, and again whenever that number changes.
    globalManipulatorPositions = nullptr;
    globalManipulatorAffected = nullptr;
    // Equal counters mean that no job is outstanding. They are not reset in OnEnable, since a job
    // queued before a disable still waits for its ticket.
    jobTicketsTaken = jobTicketsServed = 0;
    colorSource = COLORSOURCEC::Source;
    sourceUsesLifetimeAlpha = false;
    applyLocalSpaceMovementCompensation = true;
    applyRandomSizeOnRebirth = true;
    applyRandomInitialVelocityOnRebirth = true;
    applyRandomRotationOnRebirth = true;
    applyRandomScatterOnRebirth = false;
    applyInitialColorOnRebirth = false;
    applyRandomLifetimeOnRebirth = true;
    pauseCalculationWhenInvisible = false;
    forceVisibilityWhenOutOfFrustrum = true;
    syncPositionsOnMainThread = false;
    applyLockPosition = false;
    applyLockRotation = false;
    applyLockScale = false;
    lockPositionIsLocal = false;
    lockRotationIsLocal = false;
    lockScale = VexilEngine::Vector3{1.0f, 1.0f, 1.0f};
    applyMovementCompensationLifetimeStrength = false;
    particleMask = 0;
    particleMaskTime = 0.0f;
    stretchSpeed = 1.0f;
    applyLifetimeStretching = false;
    threadMethod = ThreadMethodLocal::Inherit;
    scriptedEmissionIndex = 0;
    scriptedEmissionColor = VexilEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    collision = false;
    affectRigidbodies = true;
    mass = 0.01f;
    collisionRadius = 1.0f;
    lifetimeLoss = 0.0f;
    bounciness = 0.5f;
    collisionMask = 0;
    colliders = Transil::New<Transil::List<MeadowColliderC*>>();
    states = Transil::New<Transil::List<ParticleStateC*>>();
    projection = nullptr;
    worldObject = Transil::New<WorldObject>();
    skinnedWorldObject = Transil::New<SkinnedWorldObject>();
    paint = Transil::New<PaintObjectC>();
    stateOfPass = nullptr;
    snapshots = Transil::New<Transil::List<MeadowSave*>>();
    snapshotData = nullptr;
    collisionType = COLLISIONTYPEC::Physics3D;
    minCollisionDepth = 0.0f;
    maxCollisionDepth = 0.0f;
    meadowCache = Transil::New<MeadowCache>();
    loadFromStart = false;
    loadFrom = 0;
    loadTransition = false;
    loadTransitionType = TRANSITIONTYPEC::Linear;
    loadTransitionTime = 1.0f;
    timeOfSnapshot = 0.0f;
    isSnapshot = false;
    particleSystemId = 0;
    turbulenceType = TURBULENCETYPE::None;
    turbulenceStrength = 10.0f;
    turbulenceScale = 1.0f;
    turbulenceTimeScale = 1.0f;
    turbulenceApplyLifetimeStrength = false;
    isReadyForThreadedCalculations = false;
    inTransition = false;
    // No held count is negative, so -1 differs from all of them and would read as a changed count
    // in UpdateSystem. OnEnable replaces it with the actual count before frames begin.
    previousParticleCount = -1;
    previousEmissionRate = 1.0f;
    cameFromNonCalculatedFrame = false;
    cameFromNonEmissionFrame = true;
    renderModeStretch = false;
    // Zero differs from the default size of 1, so UpdateSystem sees a changed size and draws the
    // particle sizes, unless another step has already brought these two up to date.
    previousSizeMin = 0.0f;
    previousSizeMax = 0.0f;
    previousInitialRotationMin = 0.0f;
    previousInitialRotationMax = 0.0f;
    previousRotationSpeedMin = 0.0f;
    previousRotationSpeedMax = 0.0f;
    previousSorting = SORTINGC::Scrambled;
    previousNearestNeighborOrigin = 0;
    previousLifetimeValueMethod = VALUEMETHOD::Constant;
    previousLifetime = 0.0f;
    previousLifetimeMin = 0.0f;
    previousEmission = true;
    previousLoop = false;
    emissionStopped = 0.0f;
    queueEmissionHalt = false;
    lifetimeColorId = 0;
    lastTimeUpdated = 0.0f;
    localDeltaTime = 0.0f;
    previousActiveState = 0;
    simulationStarted = 0.0f;
    loopExceeded = false;
    loopExceededOnParticle = 0;
    hasEventManipulatorLocal = false;
    hasEventManipulatorGlobal = false;
    hasSeveralManipulatorEvents = false;
    // Starts as true so that the first frames are handed over and prepared; it turns false when a
    // pass finds nothing alive or when there are no records at all.
    hasActiveParticles = true;
    t = 0.0f;
    localSpace = false;
    overflow = false;
    skinnedWorldObjectReady = false;
    stateReadyForTextureColor = false;
    manipulatorEventCount = 0;
    hasEvent = false;
    hasTimerEvent = false;
    particleTimescale = 1.0f;
    isSettingLifetime = false;
    isSettingParticleCount = false;
    // True means unclaimed. With false here no pass or job could ever claim the system, and
    // UpdateSystem would turn away each time.
    isDoneThread = true;
    threadHadNoActiveParticles = false;
    isLoading = false;
    transitionAvailable = false;
    abortTransition = false;
    isYieldRefreshing = false;
    initialized = false;
    initNearestNeighborSeq = 0;
    loggedDamage = 0;
    passesRunning = 0;
    stRot = Quaternion::get_identity();
    stSca = Vector3{1.0f, 1.0f, 1.0f};
    // The value that holds after construction: -1 is no particle index, so no particle is marked
    // as the one that ended the loop. OnEnable sets the same.
    loopExceededOnParticle = -1;
}

// Gives the name used in log lines. It reads the string that Awake saved instead of asking the
// game object, and before Awake it returns a fixed text, so it can be called at any stage.
std::string MeadowParticlesC::Describe()
{
    return gameObjectName != nullptr ? gameObjectName->ToUtf8() : std::string("(no game object)");
}

// Turns a requested count into one the system may hold. Negative numbers become 0 without a
// message and the bound itself is allowed; anything above it is logged and becomes 0, not the
// bound. A request of -5 gives 0, and kMaxParticleCount + 1 also gives 0 but with an error naming
// the owner.
int32_t MeadowParticlesC::HeldParticleCount(int32_t count, const std::string& owner, const char* what)
{
    if (count <= kMaxParticleCount)
        return std::max(count, 0);
    Debug::LogError(
        String::New((owner + ": " + what + " of " + std::to_string(count) + " is more than a system may have (" +
                     std::to_string(kMaxParticleCount) + "); the system is empty")
                        .c_str()));
    return 0;
}

// Repairs what was loaded, once, at the start of Awake and before anything is built from it.
// Scalar settings go first, then the count, then the manipulators, and last the particle arrays,
// because these are measured against the count that the earlier steps settled on.
void MeadowParticlesC::CheckStoredSettings()
{
    CheckEnum(this, source, SOURCEC::State, 6, "source");
    CheckEnum(this, disableOnDoneRoutine, ONDONE::Inactivate, 1, "disableOnDoneRoutine");
    CheckFinite(this, deltaMovementStrength, 10.0f, "deltaMovementStrength");
    CheckFinite(this, emissionRate, 1.0f, "emissionRate");
    CheckEnum(this, overflowMode, OVERFLOWMODEC::SourceTransform, 2, "overflowMode");
    CheckFinite(this, overflowOffset, VexilEngine::Vector3{}, "overflowOffset");
    CheckFinite(this, sourceScatterMin, VexilEngine::Vector3{}, "sourceScatterMin");
    CheckFinite(this, sourceScatterMax, VexilEngine::Vector3{}, "sourceScatterMax");
    CheckEnum(this, sorting, SORTINGC::Scrambled, 7, "sorting");
    CheckFinite(this, sizeMin, 1.0f, "sizeMin");
    CheckFinite(this, sizeMax, 1.0f, "sizeMax");
    CheckFinite(this, scale, 1.0f, "scale");
    CheckFinite(this, initialRotationMin, 0.0f, "initialRotationMin");
    CheckFinite(this, initialRotationMax, 0.0f, "initialRotationMax");
    CheckFinite(this, rotationSpeedMin, 0.0f, "rotationSpeedMin");
    CheckFinite(this, rotationSpeedMax, 0.0f, "rotationSpeedMax");
    CheckFinite(this, rotationNormal, VexilEngine::Vector3{0.0f, 0.0f, -1.0f}, "rotationNormal");
    CheckEnum(this, lifetimeValueMethod, VALUEMETHOD::Constant, 1, "lifetimeValueMethod");
    CheckFinite(this, lifetime, 0.0f, "lifetime");
    CheckFinite(this, lifetimeMin, 0.0f, "lifetimeMin");
    CheckFinite(this, lifetimeOffset, 0.0f, "lifetimeOffset");
    CheckFinite(this, lifetimePositioningScale, 1.0f, "lifetimePositioningScale");
    CheckFinite(this, lifetimeVelocityScale, 1.0f, "lifetimeVelocityScale");
    CheckFinite(this, initialVelocityMin, VexilEngine::Vector3{}, "initialVelocityMin");
    CheckFinite(this, initialVelocityMax, VexilEngine::Vector3{}, "initialVelocityMax");
    CheckFinite(this, initialLocalVelocityMin, VexilEngine::Vector3{}, "initialLocalVelocityMin");
    CheckFinite(this, initialLocalVelocityMax, VexilEngine::Vector3{}, "initialLocalVelocityMax");
    CheckFinite(this, initialVelocityShapeScale, 1.0f, "initialVelocityShapeScale");
    CheckFinite(this, velocityBending, VexilEngine::Vector3{}, "velocityBending");
    CheckEnum(this, velocityBendingType, VELOCITYBENDINGTYPEC::SourcePosition, 1, "velocityBendingType");
    CheckFinite(this, gravity, VexilEngine::Vector3{}, "gravity");
    CheckFinite(this, maxVelocity, 100.0f, "maxVelocity");
    CheckFinite(this, damping, 0.0f, "damping");
    CheckFinite(this, velocityScale, 1.0f, "velocityScale");
    CheckEnum(this, colorSource, COLORSOURCEC::Source, 2, "colorSource");
    CheckFinite(this, lockPosition, VexilEngine::Vector3{}, "lockPosition");
    CheckFinite(this, lockRotation, VexilEngine::Vector3{}, "lockRotation");
    CheckFinite(this, lockScale, VexilEngine::Vector3{1.0f, 1.0f, 1.0f}, "lockScale");
    CheckFinite(this, particleMaskTime, 0.0f, "particleMaskTime");
    CheckFinite(this, stretchSpeed, 1.0f, "stretchSpeed");
    CheckFinite(this, stretchStartDirection, VexilEngine::Vector3{}, "stretchStartDirection");
    CheckEnum(this, threadMethod, ThreadMethodLocal::Inherit, 3, "threadMethod");
    CheckFinite(this, scriptedEmissionPosition, VexilEngine::Vector3{}, "scriptedEmissionPosition");
    CheckFinite(this, scriptedEmissionVelocity, VexilEngine::Vector3{}, "scriptedEmissionVelocity");
    CheckFinite(this, mass, 0.01f, "mass");
    CheckFinite(this, collisionRadius, 1.0f, "collisionRadius");
    CheckFinite(this, lifetimeLoss, 0.0f, "lifetimeLoss");
    CheckFinite(this, bounciness, 0.5f, "bounciness");
    CheckFinite(this, bounceRandomMin, VexilEngine::Vector3{}, "bounceRandomMin");
    CheckFinite(this, bounceRandomMax, VexilEngine::Vector3{}, "bounceRandomMax");
    CheckEnum(this, collisionType, COLLISIONTYPEC::Physics3D, 1, "collisionType");
    CheckFinite(this, minCollisionDepth, 0.0f, "minCollisionDepth");
    CheckFinite(this, maxCollisionDepth, 0.0f, "maxCollisionDepth");
    CheckEnum(this, loadTransitionType, TRANSITIONTYPEC::Linear, 2, "loadTransitionType");
    CheckFinite(this, loadTransitionTime, 1.0f, "loadTransitionTime");
    CheckFinite(this, timeOfSnapshot, 0.0f, "timeOfSnapshot");
    CheckEnum(this, turbulenceType, TURBULENCETYPE::None, 2, "turbulenceType");
    CheckFinite(this, turbulenceStrength, 10.0f, "turbulenceStrength");
    CheckFinite(this, turbulenceScale, 1.0f, "turbulenceScale");
    CheckFinite(this, turbulenceTimeScale, 1.0f, "turbulenceTimeScale");
    // Handled before HeldParticleCount, which would turn a negative count into 0 without a word;
    // this way the damage is reported.
    if (particleCount < 0) {
        LogDamage(this, "particleCount", "is negative");
        particleCount = 0;
    }
    // A refused count takes the stored particles with it: they were made for the count, and keeping them would
    // keep the memory the bound is there to refuse.
    const bool countRefused = particleCount > kMaxParticleCount;
    // Overwrites particleCount with 0 if it was too large, which is why countRefused had to be
    // worked out beforehand: afterwards a refused count looks like an ordinary empty system.
    particleCount =
        HeldParticleCount(particleCount, "Meadow particle system '" + Describe() + "'", "the stored 'particleCount'");
    if (countRefused) {
        particleCache = nullptr;
        meadowCache = Transil::New<MeadowCache>();
    }
    if (updateRate < 1)
        updateRate = 1;  // below 1 counts as every frame
    // The list, its entries and each entry's extra properties may all be null in stored data. Only
    // the property settings are checked here; the manipulators stay in the list, even those with
    // repaired values.
    for (int32_t i = 0; manipulators != nullptr && i < manipulators->get_Count(); ++i) {
        ManipulatorObjectC* m = manipulators->get_Item(i);
        if (m == nullptr)
            continue;
        CheckProperty(this, m->property);
        for (int32_t j = 0; m->properties != nullptr && j < m->properties->get_Count(); ++j)
            CheckProperty(this, m->properties->get_Item(j));
    }
    // Stored arrays whose lengths differ from the count are rebuilt; so are stored particles whose cache lacks an
    // array (every step of the system reads all of them). A cache that is empty throughout (no records, every
    // array absent or empty) is a system that has not run yet, as a scene stores one: it is built by the count,
    // with nothing to report.
    const int32_t n = particleCount;
    // An existing but empty particleCache counts as not stored. The difference matters below: with
    // stored records a missing array is damage, while without them it is merely not built yet.
    const bool stored = particleCache != nullptr && particleCache->Length() > 0;
    // A null cache is accepted as fitting because OnEnable builds it from the count. An empty one
    // fits only when the count is 0.
    const bool cacheFits = particleCache == nullptr || particleCache->Length() == n;
    bool arraysFit = true;
    bool arraysEmpty = true;
    if (meadowCache != nullptr) {
        // Each per-particle array has to be in this list. One that is left out is not measured, so
        // a stored array of the wrong length would get through and later be indexed with particle
        // numbers beyond its end.
        MeadowCache* c = meadowCache;
        const std::initializer_list<Transil::ArrayBase*> arrays{c->initialSize,
                                                                c->size,
                                                                c->rotation,
                                                                c->life,
                                                                c->lifetimeSubtraction,
                                                                c->birth,
                                                                c->birthDelay,
                                                                c->death,
                                                                c->emission,
                                                                c->rebirth,
                                                                c->lifetimeOffset,
                                                                c->velocity,
                                                                c->initialVelocity,
                                                                c->initialLocalVelocity,
                                                                c->position,
                                                                c->targetPosition,
                                                                c->targetDirection,
                                                                c->previousTargetPosition,
                                                                c->previousParticlePosition,
                                                                c->collisionParticlePosition,
                                                                c->localSpaceMovementCompensation,
                                                                c->scatterPosition,
                                                                c->initialRotation,
                                                                c->rotationSpeed,
                                                                c->color,
                                                                c->scriptedColor,
                                                                c->initialColor,
                                                                c->lifetimeColorId,
                                                                c->noForce,
                                                                c->isNonBirthed,
                                                                c->isFirstLoop,
                                                                c->simulate,
                                                                c->changedByProperty,
                                                                c->changedByPropertyColor,
                                                                c->changedByPropertyColorLerp,
                                                                c->changedByPropertyColorKeepAlpha,
                                                                c->changedByPropertySize,
                                                                c->changedByPropertyTarget,
                                                                c->changedByPropertyDeath,
                                                                c->propertyTarget,
                                                                c->propertyId,
                                                                c->propertyColorId,
                                                                c->manipulatorId,
                                                                c->excludeFromManipulatorId,
                                                                c->isMasked,
                                                                c->maskAlpha};
        for (Transil::ArrayBase* array : arrays) {
            // A null array fits as long as no records are stored; any other array has to have
            // exactly n slots. With n = 100 and 100 stored records, one array of 99 slots or one
            // null array makes the whole set unfit.
            arraysFit = arraysFit && (array == nullptr ? !stored : array->Length() == n);
            // Tracked apart from the fit, because an empty array fails the length test when n is
            // above 0, and yet a system whose arrays are all empty has simply never run and must
            // not be reported as damaged.
            arraysEmpty = arraysEmpty && (array == nullptr || array->Length() == 0);
        }
    } else if (stored) {
        // Particle records without any arrays to go with them cannot be continued, so they count
        // as damage even though there was no array to measure.
        arraysFit = false;
    }
    // The unbuilt system: n = 100 with no records and only empty arrays lands here, not in the
    // branch that logs. The empty arrays are dropped for a new MeadowCache because they do not fit
    // 100. With n = 0 they do fit and the object is kept.
    if (!stored && arraysEmpty) {
        particleCache = nullptr;
        if (meadowCache == nullptr || !cacheFits || !arraysFit)
            meadowCache = Transil::New<MeadowCache>();
    } else if (!cacheFits || !arraysFit) {
        // Records and arrays are thrown away together, as neither is of use without the other. The
        // null particleCache then sends OnEnable into SetParticleCount, which builds the system
        // again from the repaired count. Records that are absent while all present arrays have n
        // slots do not come here: the arrays are kept.
        LogDamage(this, "particle arrays", "do not match the particle count");
        particleCache = nullptr;
        meadowCache = Transil::New<MeadowCache>();
    }
}

// Fills in references that are still null and leaves the others as they are, so it may be called
// again at any time. Awake needs it before registration, which uses thisInstance and
// particleSystemTransform.
void MeadowParticlesC::CheckReferences()
{
    if (Load(MeadowC::reference) == nullptr)
        MeadowC::EnsureReference();
    if (meadowCache == nullptr)
        meadowCache = Transil::New<MeadowCache>();
    if (thisInstance == nullptr)
        thisInstance = this;
    // The game object stands for the whole group: when it is set, the transform, the renderers and
    // the particle system are taken to be set too. To have them looked up again, it has to be
    // null. The component lookups may find nothing, so later code tests quorvaneParticleSystem and
    // the renderers for null.
    if (particleSystemGameObject == nullptr) {
        particleSystemGameObject = get_gameObject();
        particleSystemTransform = get_transform();
        particleSystemRenderer = GetComponent<VexilEngine::Renderer>();
        quorvaneParticleSystem = GetComponent<VexilEngine::ParticleSystem>();
        particleSystemRenderer2 = GetComponent<VexilEngine::ParticleSystemRenderer>();
    }
}

// Runs before OnEnable and Start, and its order matters: the name first, so that damage messages
// can use it, then the stored settings, then the references, and registration last, because the
// manager should only get a system whose settings were checked. Snapshot objects only carry data
// and are never registered.
void MeadowParticlesC::Awake()
{
    if (isSnapshot)
        return;
    gameObjectName = get_gameObject()->get_name();
    CheckStoredSettings();
    CheckReferences();
    // The scene's manager, also before its own start-up made it the reference.
    MeadowC* manager = MeadowC::EnsureReference();
    if (manager != nullptr) {
        // The manager's list may already hold this system, so it is looked for first; a second
        // entry would make the manager meet the same system twice. Only objects without a parent
        // are moved under the manager, so a hierarchy built by the user stays as it is.
        if (!manager->particleSystems->Contains(thisInstance))
            manager->particleSystems->Add(thisInstance);
        if (particleSystemTransform->get_parent() == nullptr && manager->autoGroup)
            particleSystemTransform->set_parent(manager->get_transform());
    }
    // Made even when there is no manager. PrepareEvents of other systems adds to this list and
    // skips a target whose list is null, so without it no controlling system would ever be
    // recorded.
    eventControlledBy = Transil::New<Transil::List<MeadowParticlesC*>>();
}

// Puts the run-time state back to "free, alive, not initialized" each time the component is
// switched on, then builds the particles if there are none or refreshes those that exist. A system
// that is being loaded is left alone, since these resets would pull its state from under the load.
void MeadowParticlesC::OnEnable()
{
    if (isSnapshot || Load(isLoading))
        return;
    thisInstance = this;
    Store(initialized, false);
    Store(isYieldRefreshing, false);
    Store(isSettingParticleCount, false);
    Store(isSettingLifetime, false);
    Store(threadHadNoActiveParticles, false);
    Store(hasActiveParticles, true);
    Store(isDoneThread, true);
    Store(calculate, true);
    // Keeps the time spent disabled out of the first step. If the last update was at time 10 and
    // the system is enabled at 60, the next frame would otherwise advance each particle by 50
    // seconds at once.
    lastTimeUpdated = Load(MeadowC::globalTime);
    internalRandom01 = Transil::New<Transil::Random>();
    if (quorvaneParticleSystem != nullptr) {
        quorvaneParticleSystem->set_startSize(0.0f);
        // SetParticles alone does not start a paused or stopped engine system, so it is set
        // playing here. UpdateSystem repeats the test each frame, in case something stops it
        // later.
        if (quorvaneParticleSystem->get_isPaused() || quorvaneParticleSystem->get_isStopped())
            quorvaneParticleSystem->Play();
    }
    // Brings the "previous" partners up to date with settings that may have been changed while the
    // system was off. Otherwise the first UpdateSystem would take them for fresh changes and start
    // rebuilds on top of the one started below.
    previousLifetimeValueMethod = lifetimeValueMethod;
    previousLifetime = lifetime;
    previousLifetimeMin = lifetimeMin;
    previousEmission = emit;
    previousLoop = loop;
    previousNearestNeighborOrigin = nearestNeighborOrigin;
    previousSorting = sorting;
    previousParticleCount = particleCount;
    loopExceeded = false;
    loopExceededOnParticle = -1;
    Store(queueEmissionHalt, false);
    stPos = Vector3::get_zero();
    stRot = Quaternion::get_identity();
    stSca = Vector3{1.0f, 1.0f, 1.0f};
    stDir = Vector3::get_zero();
    if (MeadowC::EnsureReference() == nullptr)
        return;  // inert: the missing manager was logged once
    // With no records there is nothing to refresh, so the whole system is built from the count.
    // This covers new systems as well as those whose stored arrays were dropped by
    // CheckStoredSettings.
    if (particleCache == nullptr || particleCache->Length() == 0) {
        SetParticleCount(thisInstance, particleCount);
        return;
    }
    // Existing particles get their starting target position before the refresh coroutine begins,
    // since that coroutine may wait several frames for the manager and for running rebuilds.
    SetInitialTargetPosition(thisInstance, MeadowC::initialTargetPosition, true);
    StartCoroutine(YieldedRefresh());
}

// Starts the Boot coroutine and, if asked, loads a snapshot. Without a manager neither can work,
// so the system stays idle. A coroutine needs an active game object, hence the test before
// StartCoroutine.
void MeadowParticlesC::Start()
{
    if (isSnapshot || MeadowC::EnsureReference() == nullptr)
        return;
    if (get_gameObject()->get_activeInHierarchy() && get_gameObject()->get_activeSelf())
        StartCoroutine(Boot());
    if (loadFromStart && snapshots != nullptr && snapshots->get_Count() > 0)
        LoadSnapshot(loadFrom);
}

// Waits for the manager, makes the system's id differ from the one it collided with, and starts
// the refresh. It is also the restart path: UpdateSystem calls it after a changed particle count,
// and PrepareThreadedCalculations after a stretch of frames that were not calculated.
Transil::Enumerator MeadowParticlesC::Boot()
{
    if (particleSystemGameObject == nullptr || !particleSystemGameObject->get_activeInHierarchy() ||
        !particleSystemGameObject->get_activeSelf() || Load(isLoading) || !get_enabled())
        co_return;
    while (Load(MeadowC::reference) == nullptr)
        co_yield nullptr;
    SystemList systems = Load(MeadowC::reference)->particleSystems;
    for (int32_t i = 0; i < systems->get_Count(); ++i) {
        MeadowParticlesC* other = systems->get_Item(i);
        if (other != nullptr && other != this && other->particleSystemId == particleSystemId) {
            // Takes the number of registered systems as the new id. With ids 0, 1 and 0 the list
            // holds three systems, so this one becomes 3. The search stops at the first clash,
            // because one new id is enough.
            particleSystemId = systems->get_Count();
            break;
        }
    }
    StartCoroutine(YieldedRefresh());
}

// Handles leaving the view in two independent ways: it can keep the engine system playing, and it
// can pause the calculation until the renderer is seen again. Both steps wait first, so that a
// short loss of sight has no effect.
Transil::Enumerator MeadowParticlesC::OnBecameInvisible()
{
    if (isSnapshot || particleSystemGameObject == nullptr || !particleSystemGameObject->get_activeSelf())
        co_return;
    if (forceVisibilityWhenOutOfFrustrum) {
        // One frame of delay lets the engine finish its own reaction to the lost visibility, so
        // that the Play below comes after it.
        co_yield nullptr;
        if (quorvaneParticleSystem != nullptr)
            quorvaneParticleSystem->Play();
    }
    if (!pauseCalculationWhenInvisible)
        co_return;
    // The pause begins only after a full second out of view, and visibility is asked again
    // afterwards. A system that flickers at the edge of the screen for half a second is therefore
    // never paused.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    const auto unseen = [this] {
        // A missing renderer counts as unseen, so a system without one stays paused until its game
        // object becomes inactive or goes away.
        return particleSystemRenderer == nullptr || !particleSystemRenderer->get_isVisible();
    };
    if (!unseen())
        co_return;
    Store(calculate, false);
    // Polls once a frame, so the pause ends even if OnBecameVisible does not arrive. If the
    // coroutine is cut off because the object was switched off, OnEnable sets calculate again, so
    // the pause cannot stick.
    while (unseen() && particleSystemGameObject != nullptr && particleSystemGameObject->get_activeSelf())
        co_yield nullptr;
    Store(calculate, true);
}

void MeadowParticlesC::OnBecameVisible()
{
    if (!isSnapshot && pauseCalculationWhenInvisible)
        Store(calculate, true);
}

// Rebuilds the lifetimes over several frames, waiting whenever the manager or another rebuild is
// not finished. OnEnable and Boot may both start it within a short time; the flag test on entry
// and the waits keep two rebuilds from running on the same arrays.
Transil::Enumerator MeadowParticlesC::YieldedRefresh()
{
    if (isSnapshot || Load(isYieldRefreshing))
        co_return;
    while (!MeadowC::IsReady())
        co_yield nullptr;
    // The two rebuilds are awaited one after the other because a change of the count can lead into
    // a lifetime rebuild; waiting for the count first means that the second loop sees that one
    // too.
    while (Load(isSettingParticleCount))
        co_yield nullptr;
    while (Load(isSettingLifetime))
        co_yield nullptr;
    // Nearest-neighbour sorting orders the particles by their positions, which do not exist yet at
    // this point. So the particles are first set off all at once with Burst, and UpdateSystem,
    // starting again from sequence 0, applies the real sorting some calls later.
    if (sorting == SORTINGC::NearestNeighbor || sorting == SORTINGC::NearestNeighborReversed) {
        initNearestNeighborSeq = 0;
        SetLifetime(thisInstance, SORTINGC::Burst, lifetime);
        Store(isYieldRefreshing, false);
        Store(initialized, true);
        co_return;
    }
    // Asks both flags again, because a count rebuild may have begun while the lifetime loop above
    // was waiting. Only when both are clear at the same moment does the refresh claim the system
    // for itself.
    while (Load(isSettingParticleCount) || Load(isSettingLifetime))
        co_yield nullptr;
    // Raised before SetLifetime so that UpdateSystem and NewCalculatedThread keep away while birth
    // and death times are being written. It is lowered again only after isSettingLifetime has
    // cleared.
    Store(isYieldRefreshing, true);
    SetLifetime(thisInstance, sorting, lifetime);
    co_yield nullptr;
    while (Load(isSettingLifetime))
        co_yield nullptr;
    transitionAvailable = true;
    // Wipes a "no particles left" report from before the refresh. If it stayed, the next
    // PrepareThreadedCalculations would mark the system as empty and, with disableOnDone, queue
    // its shutdown right after the restart.
    Store(hasActiveParticles, true);
    Store(threadHadNoActiveParticles, false);
    Store(isYieldRefreshing, false);
    Store(initialized, true);
}

// The first main-thread step of a frame. It compares the settings with their last applied values,
// starts whatever rebuild a change calls for, and hands the finished particles to the engine. It
// returns true only if the frame may go on to PrepareThreadedCalculations; most changes that start
// a rebuild return false, since the arrays may be in flux.
bool MeadowParticlesC::UpdateSystem()
{
    // A system under a calculation or a background pass waits for the next frame: nothing of it is touched.
    if (Load(isYieldRefreshing) || Load(isLoading) || meadowCache == nullptr || thisInstance == nullptr ||
        !get_enabled() || Load(isSettingLifetime) || Load(isSettingParticleCount) || !Load(isDoneThread))
        return false;
    // The start-up for nearest-neighbour sorting. The counter moves on only in calls that pass the
    // guard above, so a running rebuild holds it still. Values 0, 2, 3 and 5 let the frame run
    // normally, 1 sets the particles off with Burst, 4 sorts them by the positions they have
    // reached by then, and at 6 the block is skipped.
    if ((sorting == SORTINGC::NearestNeighbor || sorting == SORTINGC::NearestNeighborReversed) &&
        initNearestNeighborSeq <= 5) {
        const int32_t old = initNearestNeighborSeq++;
        if (old == 1) {
            SetLifetime(thisInstance, SORTINGC::Burst, lifetime);
            return false;
        }
        if (old == 4) {
            SetLifetime(thisInstance, sorting, lifetime);
            return false;
        }
    }
    // Carries out the halt queued by PrepareThreadedCalculations. Inactivating leaves the flag
    // set, and the next OnEnable clears it. Destroying happens only while the application is
    // playing, so objects being edited are not lost, and returns at once because the object no
    // longer exists.
    if (Load(queueEmissionHalt)) {
        if (disableOnDoneRoutine == ONDONE::Inactivate) {
            particleSystemGameObject->SetActive(false);
        } else if (VexilEngine::Application::get_isPlaying()) {
            VexilEngine::Object::DestroyImmediate(particleSystemGameObject);
            return false;
        }
    }
    // A count field set beyond the bound is refused (one line, and the field goes back to the system's count): the
    // system goes on as it was rather than restart.
    if (particleCount > kMaxParticleCount)
        SetParticleCount(thisInstance, particleCount);
    // A new count means new arrays, so the nearest-neighbour sequence starts over and Boot
    // refreshes the result. With a count of 0 there are no particles to refresh and Boot is not
    // started.
    if (particleCount != previousParticleCount) {
        SetParticleCount(thisInstance, particleCount);
        initNearestNeighborSeq = 0;
        if (particleCount >= 1)
            StartCoroutine(Boot());
        return false;
    }
    if (emit != previousEmission) {
        // Lets the bool overload of Emit deal with the switch, so that writing the field and
        // calling the method have the same effect. This frame is given up for it.
        Emit(emit);
        return false;
    }
    if (loop != previousLoop) {
        // Switching the loop on while emitting restarts the emission, as particles that finished
        // their last round would otherwise not come back. Switching it off is only recorded here,
        // and the particles under way live on.
        if (loop && emit)
            Emit(true);
        previousLoop = loop;
        return false;
    }
    // Sizes and rotations are drawn again in place without changing any birth time, so the frame
    // goes on afterwards, unlike with the changes around them.
    if (sizeMin != previousSizeMin || sizeMax != previousSizeMax)
        SetSizeRandom(thisInstance, sizeMin, sizeMax);
    if (initialRotationMin != previousInitialRotationMin || initialRotationMax != previousInitialRotationMax)
        SetInitialRotationRandom(thisInstance, initialRotationMin, initialRotationMax);
    if (rotationSpeedMin != previousRotationSpeedMin || rotationSpeedMax != previousRotationSpeedMax)
        SetRotationRandom(thisInstance, rotationSpeedMin, rotationSpeedMax);
    // Also draws when the array is missing or has the wrong length, not just when the range has
    // changed. That covers the option being switched on during the run: the range may be unchanged
    // while no velocities were ever drawn. While the option is off, changes to the range are
    // ignored.
    if (applyInitialVelocity &&
        (initialVelocityMin != previousVelocityMin || initialVelocityMax != previousVelocityMax ||
         meadowCache->initialVelocity == nullptr || meadowCache->initialVelocity->Length() != particleCount)) {
        SetVelocityRandom(thisInstance, initialVelocityMin, initialVelocityMax);
        return false;
    }
    if (applyInitialLocalVelocity &&
        (initialLocalVelocityMin != previousLocalVelocityMin || initialLocalVelocityMax != previousLocalVelocityMax ||
         meadowCache->initialLocalVelocity == nullptr ||
         meadowCache->initialLocalVelocity->Length() != particleCount)) {
        SetLocalVelocityRandom(thisInstance, initialLocalVelocityMin, initialLocalVelocityMax);
        return false;
    }
    // All of these shift when particles are born or in which order, so the birth and death times
    // are laid out again. The nearest-neighbour sequence also restarts, since the new layout needs
    // positions of its own before it can be sorted by them.
    if (lifetime != previousLifetime ||
        (lifetimeValueMethod == VALUEMETHOD::Constant && previousLifetimeValueMethod != VALUEMETHOD::Constant) ||
        nearestNeighborOrigin != previousNearestNeighborOrigin || sorting != previousSorting) {
        SetLifetime(thisInstance, sorting, lifetime);
        initNearestNeighborSeq = 0;
        return false;
    }
    // In the random mode a change of lifetimeMin affects only how much is taken off each
    // particle's lifetime, so that part alone is drawn again, without a restart. The lock keeps a
    // background pass from reading the values while they are being replaced.
    if (lifetimeValueMethod == VALUEMETHOD::RandomBetweenTwoValues &&
        (lifetimeMin != previousLifetimeMin || previousLifetimeValueMethod != VALUEMETHOD::RandomBetweenTwoValues)) {
        Transil::Lock lock(this);
        SetLifetimeSubtraction(thisInstance);
        previousLifetimeMin = lifetimeMin;
    }
    // The Script source is left out because there particles are emitted on request and not at a
    // rate. The lock serves the same purpose as in the lifetime step above.
    if (emissionRate != previousEmissionRate && source != SOURCEC::Script) {
        Transil::Lock lock(this);
        SetEmissionRate(thisInstance);
    }
    // Must be taken after the guard has shown the system to be unclaimed, and before
    // PrepareThreadedCalculations, which scales it into the step of the pass.
    localDeltaTime = Load(MeadowC::globalTime) - lastTimeUpdated;
    // The hand-over: only the records no pass is writing (the system is unclaimed here, and no background pass
    // holds its lock), else the engine keeps the particles of the last hand-over.
    if (quorvaneParticleSystem != nullptr && Transil::MonitorTryEnter(this, 0)) {
        // A timeout of 0 means that the main thread never waits for a pass. Nothing is handed over
        // during a transition, during a pause or when no particle is alive; the engine then goes
        // on showing what it has.
        if (!Load(inTransition) && particleCache != nullptr && particleCache->Length() > 0 && Load(calculate) &&
            Load(hasActiveParticles)) {
            quorvaneParticleSystem->SetParticles(particleCache, particleCache->Length());
        } else if ((particleCache == nullptr || particleCache->Length() == 0) && Load(hasActiveParticles)) {
            // With no records left the engine's particles are removed once. hasActiveParticles
            // then turns false and keeps this branch from clearing again on each following frame.
            quorvaneParticleSystem->Clear();
            Store(hasActiveParticles, false);
        }
        // The lock is given back before the engine system is started, since Play touches none of
        // the shared records and a waiting pass can go on sooner.
        Transil::MonitorExit(this);
        if (quorvaneParticleSystem->get_isPaused() || quorvaneParticleSystem->get_isStopped())
            quorvaneParticleSystem->Play();
    } else if (quorvaneParticleSystem == nullptr && (particleCache == nullptr || particleCache->Length() == 0)) {
        Store(hasActiveParticles, false);
    }
    return true;
}

// The second main-thread step: copies everything the pass needs from engine objects into plain
// fields, because a worker thread may not ask the engine for transforms or renderers. It returns
// false when the frame must not be calculated, for instance when the source is not ready.
bool MeadowParticlesC::PrepareThreadedCalculations()
{
    if (!get_enabled())
        return false;
    // After frames without calculation the particle times lag behind the global time, so the
    // system is restarted through Boot rather than advanced by one huge step. The flag is cleared
    // so that this happens once for each gap.
    if (Load(cameFromNonCalculatedFrame) && Load(hasActiveParticles)) {
        StartCoroutine(Boot());
        Store(cameFromNonCalculatedFrame, false);
        return false;
    }
    VexilEngine::Transform* own = particleSystemTransform;
    // The locks come first because everything below measures against this transform: the rotation
    // that is read, the source, and the local positions of the manipulators. Applied later, they
    // would leave the pass with values from before the lock.
    if (applyLockPosition) {
        if (lockPositionIsLocal)
            own->set_localPosition(lockPosition);
        else
            own->set_position(lockPosition);
    }
    if (applyLockRotation) {
        // lockRotation holds Euler angles, which are turned into a quaternion here. For the scale
        // there is no local switch, as it is always set relative to the parent.
        if (lockRotationIsLocal)
            own->set_localRotation(Quaternion::EulerVector(lockRotation));
        else
            own->set_rotation(Quaternion::EulerVector(lockRotation));
    }
    if (applyLockScale)
        own->set_localScale(lockScale);
    // The step of the pass. If 0.25 seconds have gone by and particleTimescale is 2, the particles
    // move on by 0.5; a timescale of 0 stops them while frames go on.
    t = localDeltaTime * particleTimescale;
    // Read once into a local, so that both decisions below rest on the same answer even if the
    // flag changes in between.
    const bool noneLeft = Load(threadHadNoActiveParticles);
    Store(hasActiveParticles, !noneLeft);
    if (noneLeft && disableOnDone)
        Store(queueEmissionHalt, true);
    localSpace = quorvaneParticleSystem != nullptr &&
                 quorvaneParticleSystem->get_simulationSpace() == VexilEngine::ParticleSystemSimulationSpace::Local;
    overflow = overflowOffset != Vector3::get_zero();
    // These three are cleared before the early return below, so a frame that stops there leaves
    // nothing behind from the frame before. The source preparation has to establish them anew.
    skinnedWorldObjectReady = false;
    renderModeStretch = particleSystemRenderer2 != nullptr &&
                        particleSystemRenderer2->get_renderMode() == VexilEngine::ParticleSystemRenderMode::Stretch;
    particleSystemInverseRotation = own->get_rotation();
    stateReadyForTextureColor = false;
    stateOfPass = nullptr;
    // The source is needed only for new births. When emission is off the step is skipped and the
    // preparation goes on, so that the particles still alive are calculated to their end.
    if (emit && !PrepareSource())
        return false;
    hasEventManipulatorLocal = hasEventManipulatorGlobal = false;
    manipulatorEventCount = 0;
    RefreshColorTable();
    // The local manipulators' snapshots, taken here so that the pass reads plain values only.
    if (manipulators != nullptr) {
        for (int32_t i = 0; i < manipulators->get_Count(); ++i) {
            ManipulatorObjectC* m = manipulators->get_Item(i);
            // A manipulator without a transform has no place in space and is passed over; its list
            // entry stays, and it joins in as soon as it gets one.
            if (m == nullptr || m->transform == nullptr)
                continue;
            // Update runs before the two conversions, so that the local position and the local
            // targets are worked out from the manipulator's current state, not from last frame's.
            // Both are expressed relative to this system's transform.
            m->Update();
            m->transform->SetLocalPosition(own);
            m->SetLocalTargetsPosition(own);
            // Manipulators owned by the system act on it whatever its layer; the layer mask is
            // consulted only for the global ones.
            m->willAffect = true;
            if (m->trackParticles) {
                hasEventManipulatorLocal = true;
                ++manipulatorEventCount;
            }
        }
    }
    // The global manipulators: each acts on the systems of the layers it affects.
    if (MeadowC* manager = Load(MeadowC::reference); manager != nullptr && manager->manipulators != nullptr) {
        const int32_t layer = particleSystemGameObject != nullptr ? particleSystemGameObject->get_layer() : 0;
        const int32_t count = manager->manipulators->get_Count();
        // The arrays are used again from frame to frame and made anew only when the number of
        // manipulators differs. Both are always replaced together, so testing the length of one is
        // enough.
        if (globalManipulatorPositions == nullptr || globalManipulatorPositions->Length() != count) {
            globalManipulatorPositions = Transil::Array<Vector3>::New(count);
            globalManipulatorAffected = Transil::Array<bool>::New(count);
        }
        for (int32_t i = 0; i < count; ++i) {
            ManipulatorObjectC* m = manager->manipulators->get_Item(i);
            (*globalManipulatorAffected)[i] = false;
            // The slot was set to false first, so a missing manipulator cannot leave last frame's
            // true in the reused array. Its old position may remain, but it has no meaning while
            // the slot says that the manipulator does not act.
            if (m == nullptr || m->transform == nullptr)
                continue;
            // Tests the bit of this system's layer in the mask. With affects = 5, binary 101,
            // layer 2 gives 5 >> 2 = 1 and the manipulator acts, while layer 1 gives 2, whose
            // lowest bit is 0, and it does not. The range test comes first because shifting a
            // 32-bit value by 32 or more is undefined, and the unsigned cast keeps bit 31 from
            // being spread.
            m->willAffect = layer >= 0 && layer < 32 && ((uint32_t(m->affects) >> layer) & 1u) != 0;
            m->transform->SetLocalPosition(own);
            (*globalManipulatorAffected)[i] = m->willAffect;
            (*globalManipulatorPositions)[i] = m->transform->localPosition;
            if (m->trackParticles) {
                hasEventManipulatorGlobal = true;
                ++manipulatorEventCount;
            }
        }
    }
    // Counts tracking manipulators of both kinds together: one local and one global one already
    // make several.
    hasSeveralManipulatorEvents = manipulatorEventCount > 1;
    PrepareEvents();
    // Runs here and not in the pass because physics queries belong to the main thread. It comes
    // after the transform locks, so it works with the final placement of the system.
    if (collision)
        Collisions(this);
    if (syncPositionsOnMainThread) {
        // Records and positions of different lengths mean that a rebuild is under way or still
        // due, so this frame is not calculated rather than copying between arrays that do not
        // match.
        if (particleCache == nullptr || meadowCache->position == nullptr ||
            particleCache->Length() != meadowCache->position->Length())
            return false;
        // Both limits are needed: the count may be smaller than the cache, and the cache may be
        // shorter than a count that was just raised.
        for (int32_t i = 0; i < particleCount && i < particleCache->Length(); ++i)
            (*particleCache)[i].m_Position = (*meadowCache->position)[i];
    }
    return true;
}

// Takes the system off the manager's list so that the manager does not go on using a destroyed
// object. On shutdown the manager may be gone first, so both it and its list are tested.
void MeadowParticlesC::OnDestroy()
{
    MeadowC* manager = Load(MeadowC::reference);
    if (manager != nullptr && manager->particleSystems != nullptr)
        manager->particleSystems->Remove(this);
}

// Waits for this job's turn, claims the system and takes its lock; the destructor gives all of
// that back, so the turn lasts as long as the object's scope. The thread blocks here, and each
// constructed turn has to be destroyed for later tickets to move on.
MeadowParticlesC::JobTurn::JobTurn(MeadowParticlesC* system, int32_t ticket) : m_System(system)
{
    // The calculation claimed before this job was queued, and the jobs with earlier tickets, come first.
    for (int32_t spins = 0; Load(system->jobTicketsServed) != ticket || !Claim(system->isDoneThread); ++spins) {
        // Each round first offers to run waiting calculations, since the one that holds the claim
        // may itself need a free thread to get done. A true result resets the counter; otherwise
        // the thread yields for rounds 0 to 64 and from then on sleeps 50 microseconds a round,
        // which keeps a long wait from using up a core.
        if (MeadowC::HelpWithCalculations())
            spins = 0;
        else if (spins > 64)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        else
            std::this_thread::yield();
    }
    // Taken only after the claim. The claim keeps out passes and other jobs, and the monitor keeps
    // out the main-thread steps that work under this lock, such as the hand-over of the particles.
    Transil::MonitorEnter(system);
}

// Gives back in the reverse order of taking: lock, claim, ticket. The counter comes last so that
// the next job, once it sees its number, finds the lock and the claim already released. With the
// served counter at 2, the end of job 2 makes it 3 and lets ticket 3 in.
MeadowParticlesC::JobTurn::~JobTurn()
{
    Transil::MonitorExit(m_System);
    Store(m_System->isDoneThread, true);
    __atomic_add_fetch(&m_System->jobTicketsServed, 1, __ATOMIC_ACQ_REL);
}

// For a job that took a ticket but has nothing to do: the ticket has to be passed all the same, or
// all later ones would wait for good. It waits for its own number first, because counting out of
// turn could move the counter past a job that has not yet seen its number. It takes neither claim
// nor lock.
void MeadowParticlesC::SkipJobTicket(int32_t ticket)
{
    while (Load(jobTicketsServed) != ticket)
        std::this_thread::yield();
    __atomic_add_fetch(&jobTicketsServed, 1, __ATOMIC_ACQ_REL);
}

// Refreshes the two event flags, which the pass can read instead of the list, brings each event up
// to date and records this system with the targets it controls. It runs on each prepared frame, so
// a target assigned during the run is picked up without a restart.
void MeadowParticlesC::PrepareEvents()
{
    hasEvent = events != nullptr && events->get_Count() > 0;
    hasTimerEvent = false;
    if (!hasEvent)
        return;
    for (int32_t i = 0; i < events->get_Count(); ++i) {
        MeadowEventC* e = events->get_Item(i);
        if (e == nullptr)
            continue;
        e->Initialize();
        // Events that go only to listeners need no target and leave no record. For the others
        // initializedTarget is tested before target is used, and the Contains test keeps the
        // target's list from growing with each frame.
        if (e->initializedTarget && e->broadcastType != EVENTBROADCASTC::EventListeners &&
            e->target->eventControlledBy != nullptr && !e->target->eventControlledBy->Contains(this))
            e->target->eventControlledBy->Add(this);
        // A timed event is advanced only if it can reach someone: through an initialized target
        // when it broadcasts to one, or through an initialized event when it goes to listeners
        // alone. Otherwise its timer does not move on, and no moment is spent with nobody to hear
        // it.
        if (e->eventType == EVENTTYPEC::Time &&
            ((e->broadcastType != EVENTBROADCASTC::EventListeners && e->initializedTarget) ||
             (e->broadcastType == EVENTBROADCASTC::EventListeners && e->initializedEvent)))
            hasTimerEvent = e->UpdateTime();
    }
}

// Takes a prepared system for one pass. Readiness is tested first, so a system that is not
// prepared is never claimed, and it is cleared only after the claim succeeded, so a busy system
// stays ready for a later try. On true the caller owns the claim, and isDoneThread has to become
// true again when the work is over.
bool ClaimForFrame(MeadowParticlesC* system)
{
    if (!Load(system->isReadyForThreadedCalculations) || !Claim(system->isDoneThread))
        return false;
    Store(system->isReadyForThreadedCalculations, false);
    return true;
}

// Starts one pass in the background and returns at once. The order of the tests matters: the claim
// comes last, so no path returns while holding it. Until the pass ends and isDoneThread is true
// again, UpdateSystem leaves the system alone, and calling this a second time for the same frame
// does nothing.
void MeadowParticlesC::NewCalculatedThread(MeadowParticlesC* system)
{
    if (system == nullptr || Load(system->isYieldRefreshing) || !ClaimForFrame(system))
        return;
    MeadowC::RunAsync(system, [system] { ThreadedCalculations(system); });
}

}  // namespace Meadow
