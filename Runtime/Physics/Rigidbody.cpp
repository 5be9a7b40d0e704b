/*
 * Keeps one dynamic kit actor in step with a component's stored settings and with its Transform.
 * EnsureActor creates the actor and replaces it when the body must enter or leave the scene,
 * carrying its state over; AwakeFromLoad then pushes the stored settings to it, largely through
 * the setters. Changes to shapes, constraints or the kinematic state end in ApplyMassFromShapes,
 * which settles mass, inertia and frozen axes. Moves arrive from the Transform, from direct calls
 * or as root motion: a kinematic body gets a target for the next step, another is placed or
 * pushed.
 */
#include "Runtime/Physics/Rigidbody.h"

#include "Runtime/Physics/WheelCollider.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace physicskit;

namespace {

Vector3f Rotate(const Quaternionf& q, const Vector3f& v) { return ToVector(PkRotate(ToKit(q), ToKit(v))); }

// The freeze bits of m_Constraints for x: position 2, rotation 16; y and z take the next two bits of each.
constexpr int kFreezePositionX = 2;
// Shifted left by one and two for y and z, so the rotation bits are 16, 32 and 64; their sum, 112,
// is the mask for freezing all rotation.
constexpr int kFreezeRotationX = 16;

// The vector with each component whose freeze bit is set zeroed (x's bit given, y's and z's the next two).
Vector3f WithoutFrozen(Vector3f v, int constraints, int xBit)
{
    // With constraints of 80 (16 + 64) and the x bit 16, x and z become 0 and y stays.
    if (constraints & xBit)
        v.x = 0;
    if (constraints & (xBit << 1))
        v.y = 0;
    if (constraints & (xBit << 2))
        v.z = 0;
    return v;
}

// Returns a separate list, so callers can release or rebuild shapes while they walk it. Shapes
// without user data are left out.
std::vector<Collider*> CollidersOf(PkRigidActor& actor)
{
    std::vector<PkShape*> shapes(actor.getNbShapes());
    actor.getShapes(shapes.data(), UInt32(shapes.size()));
    std::vector<Collider*> colliders;
    for (PkShape* shape : shapes)
        if (shape->userData != nullptr)
            colliders.push_back(static_cast<Collider*>(shape->userData));
    return colliders;
}

// Rebuilds the shape of every collider on the body's actor (none before it has one).
void RebuildBodyShapes(PkRigidDynamic* actor)
{
    if (actor != nullptr)
        for (Collider* collider : CollidersOf(*actor))
            collider->RebuildShape();
}

void HandleRigidbodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->HandleTransformChange(data.GetInt());
}

void HandleRigidbodyRootMotion(Object* receiver, int, MessageData& data)
{
    if (void* record = data.GetPointer())
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*static_cast<RootMotionRecord*>(record));
}

// The kit mode of a script force mode ({1, 2, 0, 0, 3} for 1 to 5, else 0).
PkForceMode KitForceMode(int mode)
{
    static const PkForceMode kModes[5] = {PkForceMode::eIMPULSE, PkForceMode::eVELOCITY_CHANGE, PkForceMode::eFORCE,
                                          PkForceMode::eFORCE, PkForceMode::eACCELERATION};
    return mode >= 1 && mode <= 5 ? kModes[mode - 1] : PkForceMode::eFORCE;
}

// Force operations send velocity change as a mass-scaled impulse and acceleration as a mass-scaled force.
PkForceMode ConvertForceMode(Vector3f& vector, int mode, float mass)
{
    const PkForceMode kit = KitForceMode(mode);
    if (kit == PkForceMode::eACCELERATION) {
        // The mass cancels out when the kit turns force into motion: an acceleration of 10 with
        // mass 2 is sent as a force of 20. The vector changes in place, so callers pass a copy.
        vector = vector * mass;
        return PkForceMode::eFORCE;
    }
    if (kit == PkForceMode::eVELOCITY_CHANGE) {
        vector = vector * mass;
        return PkForceMode::eIMPULSE;
    }
    return kit;
}

}  // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_DepthLink(this) {}

// The actor is not released here; MainThreadCleanup does that through DestroyActor.
Rigidbody::~Rigidbody() { delete m_InterpolationState; }

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Mass, "m_Mass", 0x800);
        transfer.Transfer(m_Drag, "m_Drag", 0x800);
        transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
        transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
        transfer.Transfer(m_IsKinematic, "m_IsKinematic", 0);
        transfer.Transfer(m_Interpolate, "m_Interpolate", 0);
        transfer.AlignTo4();
        transfer.Transfer(m_Constraints, "m_Constraints", 0x400000);
        transfer.Transfer(m_CollisionDetection, "m_CollisionDetection", 0);
    }
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // The first stored form had only a rotation freeze: all three rotation axes, or none.
        if (!transfer.StoredVersionIs(2)) {
            bool freezeRotation = false;
            transfer.Transfer(freezeRotation, "m_FreezeRotation");
            m_Constraints = freezeRotation ? 112 : 0;
        }
    }
}

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler(Rigidbody::GetClassIDStatic(), kOnTransformChanged, &HandleRigidbodyTransformChanged,
                           kMessageParameterInt);
    RegisterMessageHandler(Rigidbody::GetClassIDStatic(), kOnAnimatorMoveBuiltin, &HandleRigidbodyRootMotion,
                           kMessageParameterRootMotion);
}

// Puts the body on an actor that is inside or outside the scene as asked. Without physics or a
// scene, or if creation fails, the current state stays as it is, since the new actor is made
// before the old one is touched.
void Rigidbody::EnsureActor(bool inScene)
{
    PkPhysics* physics = GetPhysicsObject();
    PkScene* scene = GetPhysicsScene();
    if (physics == nullptr || scene == nullptr)
        return;
    if (m_Actor != nullptr && m_InScene == inScene)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PkRigidDynamic* actor = physics->createRigidDynamic(PkTransform());
    if (actor == nullptr)
        return;
    actor->setSolverIterationCounts(UInt32(manager != nullptr ? manager->GetSolverIterationCount() : 6), 1);
    actor->setSleepThreshold(manager != nullptr ? manager->GetSleepThreshold() : 0.005f);
    actor->userData = this;
    if (PkRigidDynamic* old = m_Actor) {
        // The old actor's state has to be read before DestroyActor releases it.
        const PkTransform massFrame = old->getCMassLocalPose();
        const PkVec3 tensor = old->getMassSpaceInertiaTensor();
        const PkVec3 velocity = old->getLinearVelocity(), angular = old->getAngularVelocity();
        const PkTransform pose = old->getGlobalPose();
        UInt32 positionIterations = 0, velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float threshold = old->getSleepThreshold();
        DestroyActor(true);
        m_InScene = inScene;
        m_Actor = actor;
        actor->setGlobalPose(pose, false);
        // The three setters below switch automatic mass distribution off, so they run just for a
        // body whose distribution was set by hand; otherwise it would stop following its shapes.
        if (!m_ImplicitMassDistribution) {
            SetCenterOfMass(ToVector(massFrame.p));
            SetInertiaTensorRotation(ToQuaternion(massFrame.q));
            SetInertiaTensor(ToVector(tensor));
        }
        SetVelocity(ToVector(velocity));
        SetAngularVelocity(ToVector(angular));
        actor->setSolverIterationCounts(positionIterations, 1);
        actor->setSleepThreshold(threshold);
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
    } else {
        m_InScene = inScene;
        m_Actor = actor;
        actor->setMassSpaceInertiaTensor(PkVec3{1, 1, 1});
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(eDISABLE_GRAVITY, !m_UseGravity);
        actor->setRigidBodyFlag(eKINEMATIC, m_IsKinematic);
    }
    if (inScene) {
        scene->addActor(*actor);
        if (IsAttached())
            MessageMaskChanged(GetGameObject().GetSupportedMessages());
    }
    RefreshInterpolationState();
}

void Rigidbody::DestroyActor(bool moveColliders)
{
    if (m_Actor != nullptr) {
        std::vector<Collider*> colliders = CollidersOf(*m_Actor);
        // The wheel colliders hold slots of the vehicle, not shapes: they let go of them (the last frees it).
        if (m_Vehicle != nullptr)
            for (uint32_t slot = 0; slot < m_Vehicle->getNbWheels(); ++slot)
                if (auto* wheel = static_cast<Collider*>(m_Vehicle->mWheelsDynData.getUserData(slot)))
                    colliders.push_back(wheel);
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        if (m_InScene && m_Actor->getScene() != nullptr)
            m_Actor->getScene()->removeActor(*m_Actor, true);
        m_Actor->release();
        m_Actor = nullptr;
        // m_Actor is already null here, and the colliders are told to rebuild without this body.
        if (moveColliders)
            for (Collider* collider : colliders)
                collider->RebuildWithout(this);
        delete m_InterpolationState;
        m_InterpolationState = nullptr;
        // With the shapes gone, the applied copies take the wanted values, so a later setter call
        // with the same value returns early.
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    m_DepthLink.RemoveFromList();
}

void Rigidbody::BroadcastRecreateColliders()
{
    if (Transform* transform = TransformOf(*this)) {
        MessageData data;
        transform->BroadcastMessage(kForceRecreateCollider, data);
    }
}

// The actor has to exist before the settings are pushed to it, and has to stand at its Transform
// before the colliders are told to rebuild, since their poses are relative to the body.
void Rigidbody::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    EnsureActor(IsAttached() && GetGameObject().IsActiveInHierarchy());
    if (m_Actor == nullptr)
        return;
    // Transfer changes the fields alone, so unless bit 1 is set the settings are sent to the actor
    // here. The two collision setters compare with their applied copies, not with the fields, and
    // so notice a loaded change.
    if ((awakeMode & 1) == 0) {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        // The complement differs from the real value in every bit, so the early return in
        // SetConstraints cannot trigger.
        const int constraints = m_Constraints;
        m_Constraints = ~constraints;  // force the store and mass update
        SetConstraints(constraints);
    }
    RefreshInterpolationState();
    if (IsAttached() && GetGameObject().IsActiveInHierarchy())
        PlaceActorAtTransform();
    if (!m_IsKinematic)
        m_Flags &= ~kFollowsTransform;
    if ((awakeMode & kActivateAwakeFromLoad) != 0)
        BroadcastRecreateColliders();
    RefreshDepthBucket();
}

void Rigidbody::Deactivate(int operation)
{
    // Moving to an actor outside the scene keeps velocity and mass frame for a later activation.
    // If the object is about to be destroyed that work is skipped, and MainThreadCleanup releases
    // the actor.
    if (operation != kWillDestroyGameObjectDeactivate)
        EnsureActor(false);
    m_DepthLink.RemoveFromList();
    Super::Deactivate(operation);
}

void Rigidbody::MainThreadCleanup()
{
    DestroyActor(false);
    Super::MainThreadCleanup();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = std::max(m_Mass, 1e-7f);
}

// With an actor the setters run so that it follows; the two drags are written to field and actor
// by hand.
void Rigidbody::Reset()
{
    Super::Reset();
    if (m_Actor != nullptr) {
        SetMass(1.0f);
        m_AngularDrag = 0.05f;
        m_Actor->setAngularDamping(0.05f);
        m_Drag = 0.0f;
        m_Actor->setLinearDamping(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    } else {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
    }
    m_Interpolate = 0;
}

float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : m_Mass; }

void Rigidbody::SetMass(float mass)
{
    // NaN is replaced first because clamp would let it through. A mass of 0 becomes 1e-7 and 5e9
    // becomes 1e9.
    m_Mass = std::clamp(std::isnan(mass) ? 1e-7f : mass, 1e-7f, 1e9f);
    if (m_Actor == nullptr)
        return;
    // A distribution set by hand keeps its tensor and centre; just the mass number changes.
    if (m_ImplicitMassDistribution)
        ApplyMassFromShapes();
    else
        m_Actor->setMass(m_Mass);
    RefreshWheelSprungMasses();
}

void Rigidbody::RefreshWheelSprungMasses()
{
    if (m_Vehicle != nullptr)
        WheelCollider::RecomputeSprungMasses(*this, *m_Vehicle, GetMass());
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    // Compares with the actor's flag, not with the field, since a load may already have written
    // the field.
    if (((m_Actor->getRigidBodyFlags() & eKINEMATIC) != 0) == kinematic)
        return;
    // In both directions the colliders rebuild while the actor is kinematic and m_IsKinematic
    // holds the new state, so the flag is set before the broadcast on the way in and cleared after
    // it on the way out.
    if (kinematic) {
        m_Actor->setRigidBodyFlag(eKINEMATIC, true);
        if (m_InScene)
            BroadcastRecreateColliders();
    } else {
        if (m_InScene)
            BroadcastRecreateColliders();
        m_Actor->setRigidBodyFlag(eKINEMATIC, false);
    }
    RefreshInterpolationState();
    // A kinematic body is given its mass alone, so inertia has to be worked out when it becomes
    // dynamic.
    RecomputeMassProperties();
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & eKINEMATIC) != 0;
    m_Flags &= ~kFollowsTransform;
    if (!m_IsKinematic && m_Actor->getScene() != nullptr)
        m_Actor->wakeUp();
}

bool Rigidbody::GetUseGravity() const
{
    return m_Actor != nullptr ? (m_Actor->getActorFlags() & eDISABLE_GRAVITY) == 0 : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor == nullptr) {
        m_UseGravity = useGravity;
        return;
    }
    // A sleeping body would stay where it is when gravity comes back, so it is woken.
    if (useGravity && m_Actor->getScene() != nullptr && !m_IsKinematic)
        m_Actor->wakeUp();
    m_Actor->setActorFlag(eDISABLE_GRAVITY, !useGravity);
    m_UseGravity = useGravity;
}

void Rigidbody::SetConstraints(int constraints)
{
    if (constraints == m_Constraints)
        return;
    // True when a bit that was set is now clear: 114 to 112 frees position x and wakes a dynamic
    // body, 112 to 114 does not.
    const bool released = (m_Constraints & ~constraints) != 0;
    if (m_Actor != nullptr && released && m_Actor->getScene() != nullptr && !m_IsKinematic)
        m_Actor->wakeUp();
    m_Constraints = constraints;
    // Frozen rotation is kept as zero inertia, so it takes effect through the mass properties.
    if (m_Actor != nullptr)
        RecomputeMassProperties();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (m_Constraints | 112) : (m_Constraints & ~112));
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    RebuildBodyShapes(m_Actor);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = detect;
    RebuildBodyShapes(m_Actor);
}

void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    // From here on ApplyMassFromShapes leaves the centre and tensor alone. This holds even if
    // there is no actor yet.
    m_ImplicitMassDistribution = false;
    if (m_Actor == nullptr)
        return;
    PkTransform frame = m_Actor->getCMassLocalPose();
    frame.p = ToKit(centre);
    m_Actor->setCMassLocalPose(frame);
    RefreshWheelSprungMasses();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? ToVector(m_Actor->getCMassLocalPose().p) : Vector3f(0, 0, 0);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_ImplicitMassDistribution = false;
    if (m_Actor == nullptr)
        return;
    PkTransform frame = m_Actor->getCMassLocalPose();
    frame.q = ToKit(rotation);
    m_Actor->setCMassLocalPose(frame);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitMassDistribution = false;
    if (m_Actor == nullptr)
        return;
    // Zero is refused here; EnforceFreezeConstraints writes its zeros for frozen axes straight to
    // the actor.
    if (tensor.x > 1.1920929e-07f && tensor.y > 1.1920929e-07f && tensor.z > 1.1920929e-07f)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
    else
        VEXIL_ERROR_OBJECT("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // Frozen axes are dropped: (1, 2, 3) with constraint 4 becomes (1, 0, 3).
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToKit(WithoutFrozen(velocity, m_Constraints, kFreezePositionX)), true);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? ToVector(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToKit(WithoutFrozen(velocity, m_Constraints, kFreezeRotationX)), true);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? ToVector(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? ToVector(m_Actor->getGlobalPose().p) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? ToQuaternion(m_Actor->getGlobalPose().q) : Quaternionf::identity();
}

bool Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->isSleeping(); }

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr && m_Actor->getScene() != nullptr && !m_IsKinematic)
        m_Actor->wakeUp();
}

void Rigidbody::SetInterpolation(int interpolate)
{
    m_Interpolate = UInt8(interpolate);
    RefreshInterpolationState();
}

void Rigidbody::RecomputeMassProperties()
{
    if (m_Actor == nullptr)
        return;
    ApplyMassFromShapes();
    RefreshWheelSprungMasses();
}

// Callers make sure there is an actor. A kinematic body gets its mass and no new inertia; a
// distribution set by hand is left alone; otherwise the shapes decide.
void Rigidbody::ApplyMassFromShapes()
{
    if (m_IsKinematic) {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (!m_ImplicitMassDistribution)
        return;
    std::vector<PkShape*> shapes(m_Actor->getNbShapes());
    m_Actor->getShapes(shapes.data(), UInt32(shapes.size()));
    // One shape that is not a trigger is enough to let the kit work out the inertia for the whole
    // actor in a single call, hence the return after the first.
    for (PkShape* shape : shapes) {
        if ((shape->getFlags() & eTRIGGER_SHAPE) == 0) {
            PkRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass, nullptr, false);
            if (m_Constraints != 0)
                EnforceFreezeConstraints();
            return;
        }
    }
    // With no shapes, or triggers alone, the centre goes to the origin and the tensor to one, so
    // the body still has a defined way to turn.
    m_Actor->setMass(m_Mass);
    PkTransform frame = m_Actor->getCMassLocalPose();
    frame.p = PkVec3{0, 0, 0};
    m_Actor->setCMassLocalPose(frame);
    m_Actor->setMassSpaceInertiaTensor(PkVec3{1, 1, 1});
    if (m_Constraints != 0)
        EnforceFreezeConstraints();
}

// Runs after the mass frame may have changed. Frozen position axes hold the centre of mass where
// the Transform puts it, and frozen rotation axes get zero inertia.
void Rigidbody::EnforceFreezeConstraints()
{
    Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const PkTransform frame = m_Actor->getCMassLocalPose();
    const Vector3f cp = ToVector(frame.p);
    const Quaternionf cq = ToQuaternion(frame.q);
    const Vector3f P = transform->GetPosition();
    const Quaternionf R = transform->GetRotation();
    const PkTransform pose = m_Actor->getGlobalPose();
    const Vector3f ap = ToVector(pose.p);
    const Quaternionf aq = ToQuaternion(pose.q);
    Vector3f v = ToVector(m_Actor->getLinearVelocity());
    // The centre of mass in world space, once by the Transform and once by the actor. For a frozen
    // axis the Transform's coordinate wins; the others keep the actor's.
    const Vector3f cT = P + Rotate(R, cp), cA = ap + Rotate(aq, cp);
    Vector3f c = cA;
    if (m_Constraints & 2) {
        c.x = cT.x;
        v.x = 0;
    }
    if (m_Constraints & 4) {
        c.y = cT.y;
        v.y = 0;
    }
    if (m_Constraints & 8) {
        c.z = cT.z;
        v.z = 0;
    }
    if (!m_IsKinematic)
        m_Actor->setLinearVelocity(ToKit(v), false);
    if (m_Constraints & 112) {
        // The tensor is diagonal in the mass frame, so the angular velocity is turned into that
        // frame, has its frozen parts cleared, and is turned back.
        const Quaternionf m = aq * cq;
        Vector3f w = Rotate(Conjugate(m), ToVector(m_Actor->getAngularVelocity()));
        PkVec3 inertia = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        if ((m_Constraints & 16) && inertia.x > 0) {
            inertia.x = 0;
            w.x = 0;
            changed = true;
        }
        if ((m_Constraints & 32) && inertia.y > 0) {
            inertia.y = 0;
            w.y = 0;
            changed = true;
        }
        if ((m_Constraints & 64) && inertia.z > 0) {
            inertia.z = 0;
            w.z = 0;
            changed = true;
        }
        if (changed) {
            m_Actor->setMassSpaceInertiaTensor(inertia);
            if (!m_IsKinematic)
                m_Actor->setAngularVelocity(ToKit(Rotate(m, w)), true);
        }
    }
    // The pose is stored for the actor's origin, so the centre's offset is taken off again; if the
    // centre moves by 1 along x, so does the origin.
    m_Actor->setGlobalPose(ToKit(c - Rotate(aq, cp), aq), false);
}

void Rigidbody::PlaceActorAtTransform()
{
    Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const PkTransform pose = ToKit(transform->GetPosition(), transform->GetRotation());
    // The target is set along with the pose, so a target left from before does not pull the body
    // away at the next step.
    if (m_IsKinematic) {
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_Flags |= kFollowsTransform;
    }
    m_Actor->setGlobalPose(pose, true);
}

namespace {

// A pose's position or rotation, by the kit type of the value.
void SetPart(PkTransform& pose, const PkVec3& position) { pose.p = position; }
void SetPart(PkTransform& pose, const PkQuat& rotation) { pose.q = rotation; }

}  // namespace

template <class Value>
void Rigidbody::SetKinematicTargetPart(const Value& value)
{
    if (!m_InScene || m_Actor == nullptr)
        return;
    PkTransform target;
    // Starts from a pending target if there is one, so setting the position and then the rotation
    // within one step keeps both; starting from the current pose would lose the first.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    SetPart(target, ToKit(value));
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetKinematicTargetPosition(const Vector3f& position) { SetKinematicTargetPart(position); }

void Rigidbody::SetKinematicTargetRotation(const Quaternionf& rotation) { SetKinematicTargetPart(rotation); }

// The state exists while interpolation is on and the body is in the scene. An existing one is
// kept, so calling this again does not restart it.
void Rigidbody::RefreshInterpolationState()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != 0 && m_InScene && manager != nullptr) {
        if (m_InterpolationState == nullptr) {
            m_InterpolationState = new RigidbodyInterpolationState();
            m_InterpolationState->owner = this;
            manager->AddInterpolationState(*m_InterpolationState);
        }
    } else {
        delete m_InterpolationState;
        m_InterpolationState = nullptr;
    }
}

void Rigidbody::RefreshDepthBucket()
{
    // Unlinking first keeps the body out of its old bucket; one outside the scene ends up in none.
    m_DepthLink.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = TransformOf(*this);
    if (m_InScene && manager != nullptr && transform != nullptr)
        manager->SetDepthBucket(transform->GetDepth(), m_DepthLink);
}

void Rigidbody::MessageMaskChanged(UInt32 mask)
{
    if (m_Actor == nullptr)
        return;
    const UInt32 request = Collider::ContactReportRequest(mask);
    std::vector<PkShape*> shapes(m_Actor->getNbShapes());
    m_Actor->getShapes(shapes.data(), UInt32(shapes.size()));
    for (PkShape* shape : shapes) {
        PkFilterData data = shape->getSimulationFilterData();
        // The low 8 bits are kept and the rest is replaced by the request: 0x305 with a request of
        // 0x100 becomes 0x105.
        data.word0 = (data.word0 & 0xFF) | request;
        shape->setSimulationFilterData(data);
    }
}

void Rigidbody::HandleTransformChange(int mask)
{
    Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While the manager has transform messages off, an awake dynamic body ignores the change;
    // kinematic and sleeping bodies still take it.
    const bool switchOff = manager != nullptr && !manager->GetTransformMessagesEnabled();
    if (switchOff && !m_IsKinematic && !m_Actor->isSleeping())
        return;
    const bool animated = (mask & 16) != 0;
    PkTransform pose;
    // Bits 1 and 2 stand for position and rotation, and bit 8 counts as both. Masks 3 and 8 take
    // the whole pose, 2 takes the rotation and keeps the actor's position, and 16 alone does
    // nothing.
    const bool both = ((mask & 1) != 0 && (mask & 2) != 0) || (mask & 8) != 0;
    if (both) {
        pose = ToKit(transform->GetPosition(), transform->GetRotation());
    } else if (mask & 2) {
        pose = m_Actor->getGlobalPose();
        pose.q = ToKit(transform->GetRotation());
    } else if (mask & 1) {
        pose = m_Actor->getGlobalPose();
        pose.p = ToKit(transform->GetPosition());
    } else {
        return;
    }
    if (m_IsKinematic) {
        // With bit 16 set the body is not placed at once; it gets there through the target, during
        // the step.
        if (!animated)
            m_Actor->setGlobalPose(pose, true);
        if (both) {
            if (m_InScene)
                m_Actor->setKinematicTarget(pose);
        } else if (mask & 2) {
            SetKinematicTargetRotation(ToQuaternion(pose.q));
        } else {
            SetKinematicTargetPosition(ToVector(pose.p));
        }
        m_Flags |= kFollowsTransform;
    } else {
        m_Actor->setGlobalPose(pose, true);
        if (m_InterpolationState != nullptr)
            m_InterpolationState->skip = 1;
    }
}

// ---- Forces and motion ----

bool Rigidbody::ForcesGated(const Vector3f& vector) const
{
    // True means the call has no effect. A zero vector counts too, so it does not wake a sleeping
    // body.
    return !m_InScene || m_Actor == nullptr || (vector.x == 0 && vector.y == 0 && vector.z == 0) ||
           (m_Actor->getRigidBodyFlags() & eKINEMATIC) != 0;
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (ForcesGated(force))
        return;
    Vector3f f = force;
    const PkForceMode kit = ConvertForceMode(f, mode, m_Mass);
    m_Actor->addForce(ToKit(f), kit, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (ForcesGated(force))
        return;
    Vector3f f = force;
    const PkForceMode kit = ConvertForceMode(f, mode, m_Mass);
    // Applied at the centre of mass, so a relative force adds no spin.
    PkRigidBodyExt::addLocalForceAtLocalPos(*m_Actor, ToKit(f), m_Actor->getCMassLocalPose().p, kit, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (ForcesGated(torque))
        return;
    // Torque goes out in its own kit mode: scaling by mass would not fit, as turning depends on
    // inertia.
    m_Actor->addTorque(ToKit(torque), KitForceMode(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (ForcesGated(torque))
        return;
    AddTorque(Rotate(ToQuaternion(m_Actor->getGlobalPose().q), torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (ForcesGated(force))
        return;
    Vector3f f = force;
    const PkForceMode kit = ConvertForceMode(f, mode, m_Mass);
    PkRigidBodyExt::addForceAtPos(*m_Actor, ToKit(f), ToKit(position), kit, true);
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    if (m_Actor == nullptr)
        return Vector3f(0, 0, 0);
    const PkTransform pose = m_Actor->getGlobalPose();
    return ToVector(pose.p) + Rotate(ToQuaternion(pose.q), ToVector(m_Actor->getCMassLocalPose().p));
}

// Works on each shape's world-aligned bounding box, not on its surface. A point inside a box is
// its own nearest point, at distance 0. Without shapes the centre of mass is used.
void Rigidbody::NearestPointOnShapeBounds(const Vector3f& point, Vector3f& nearest, float& sqrDistance) const
{
    std::vector<PkShape*> shapes(m_Actor != nullptr ? m_Actor->getNbShapes() : 0);
    if (shapes.empty()) {
        nearest = GetWorldCenterOfMass();
        sqrDistance = SqrMagnitude(point - nearest);
        return;
    }
    m_Actor->getShapes(shapes.data(), UInt32(shapes.size()));
    float best = std::numeric_limits<float>::infinity();
    for (PkShape* shape : shapes) {
        const PkTransform pose = PkTransformMultiply(m_Actor->getGlobalPose(), shape->getLocalPose());
        const PkBounds3 bounds = PkGeometryQuery::getWorldBounds(shape->getGeometry(), pose, 1.0f);
        const Vector3f closest(std::clamp(point.x, bounds.minimum.x, bounds.maximum.x),
                               std::clamp(point.y, bounds.minimum.y, bounds.maximum.y),
                               std::clamp(point.z, bounds.minimum.z, bounds.maximum.z));
        const float distance = SqrMagnitude(point - closest);
        if (distance < best) {
            best = distance;
            nearest = closest;
        }
    }
    sqrDistance = best;
}

void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    if (!m_InScene || m_Actor == nullptr)
        return;
    // A positive upwards modifier lowers the origin for the direction and the point of attack,
    // which lifts the body; the falloff still uses the distance from the real position.
    const Vector3f lowered(position.x, position.y - upwardsModifier, position.z);
    Vector3f nearest;
    float sqrDistance = 0.0f;
    NearestPointOnShapeBounds(position, nearest, sqrDistance);
    if (upwardsModifier != 0.0f) {
        float ignored = 0.0f;
        NearestPointOnShapeBounds(lowered, nearest, ignored);
    }
    // Linear falloff: distance 2.5 in radius 10 gives 0.75, and at or beyond the radius the factor
    // is 0, which AddForceAtPosition then drops. A radius of 1e-5 or less means full force at any
    // distance.
    const float factor = radius > 1e-5f ? 1.0f - std::clamp(std::sqrt(sqrDistance) / radius, 0.0f, 1.0f) : 1.0f;
    Vector3f direction(0, 1, 0);
    // Inside the bounds the nearest point is the origin itself and gives no direction, so the
    // centre of mass is tried next, and straight up is the last resort.
    Vector3f e = nearest - lowered;
    if (Magnitude(e) > 1e-5f) {
        direction = e / Magnitude(e);
    } else {
        e = GetWorldCenterOfMass() - lowered;
        if (Magnitude(e) > 1e-5f)
            direction = e / Magnitude(e);
    }
    AddForceAtPosition(direction * (factor * force), nearest, mode);
}

// A kinematic body moves to its target at the next step; any other jumps there.
template <class Value>
void Rigidbody::MovePosePart(const Value& value)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic) {
        SetKinematicTargetPart(value);
        // A target set through this call means the body no longer follows its Transform.
        m_Flags &= ~kFollowsTransform;
        return;
    }
    PkTransform pose = m_Actor->getGlobalPose();
    SetPart(pose, ToKit(value));
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::MovePosition(const Vector3f& position) { MovePosePart(position); }

bool Rigidbody::IsFiniteQuaternion(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool Rigidbody::IsUnitQuaternion(const Quaternionf& q)
{
    // Lengths within 0.01 of 1 pass: 1.005 does, 1.02 does not.
    return IsFiniteQuaternion(q) && std::fabs(std::sqrt(Dot(q, q)) - 1.0f) < 0.01f;
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    VEXIL_FAIL_IF_OBJECT(!IsUnitQuaternion(rotation), GetInstanceID(), "Rotation quaternions must be unit length.");
    MovePosePart(rotation);
}

// The body is placed at once; a kinematic one's target goes along, an interpolated one skips a step's blend.
template <class Value>
void Rigidbody::SetPosePart(const Value& value)
{
    if (m_Actor == nullptr)
        return;
    PkTransform pose = m_Actor->getGlobalPose();
    SetPart(pose, ToKit(value));
    if (m_IsKinematic) {
        SetKinematicTargetPart(value);
        m_Flags &= ~kFollowsTransform;
    } else if (m_InterpolationState != nullptr) {
        m_InterpolationState->skip = 1;
    }
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetPosition(const Vector3f& position) { SetPosePart(position); }

void Rigidbody::ApplyRootMotion(RootMotionRecord& record)
{
    // A record is used once: a second receiver finds it applied. Without an actor the record stays
    // open for another.
    if (m_Actor == nullptr || record.applied)
        return;
    // A kinematic body is placed directly: the position is a step from where it is, the rotation
    // an absolute one.
    if (m_IsKinematic) {
        SetPosition(GetPosition() + record.deltaPosition);
        SetRotation(record.targetRotation);
    } else {
        const Quaternionf rotation = GetRotation();
        const Quaternionf inverse = Conjugate(rotation);
        const TimeManager* time = GetTimeManagerPtr();
        const float invDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const float g = record.gravityWeight;
        const Vector3f current = Rotate(inverse, GetVelocity());
        // Displacement becomes velocity: 0.1 in a frame at 50 frames per second gives 5. Without a
        // time manager it is 0.
        const Vector3f desired = Rotate(inverse, record.deltaPosition * invDelta);
        // The weight g mixes local y: 1 keeps the current speed, 0 takes the record's. With g
        // 0.25, current -4 and desired 2 the result is -1 + 1.5 = 0.5. Local x and z come from the
        // record alone.
        const Vector3f local(desired.x, g * current.y + (1.0f - g) * desired.y, desired.z);
        if ((m_Actor->getActorFlags() & eDISABLE_GRAVITY) == 0) {
            const PhysicsManager* manager = GetPhysicsManagerPtr();
            const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
            AddForce(gravity * -(1.0f - g), kForceModeForce);
        }
        SetVelocity(Rotate(rotation, local));
        MoveRotation(record.targetRotation);
    }
    record.applied = true;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    VEXIL_FAIL_IF_OBJECT(!IsUnitQuaternion(rotation), GetInstanceID(), "Rotation quaternions must be unit length.");
    SetPosePart(rotation);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Rigidbody, 54, false)
