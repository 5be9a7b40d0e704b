#include "Runtime/Physics/Joints.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace physicskit;

namespace {

constexpr float kJointInfinity = std::numeric_limits<float>::infinity();

float JointRadians(float degrees) { return degrees / 360.0f * 2.0f * 3.1415927f; }

// The rotation whose matrix has the columns x, y and x cross y.
Quaternionf JointFrameRotation(const Vector3f& x, const Vector3f& y)
{
    const Vector3f z = Cross(x, y);
    Matrix3x3f m;
    for (int row = 0; row < 3; ++row) {
        m.Get(row, 0) = x[row];
        m.Get(row, 1) = y[row];
        m.Get(row, 2) = z[row];
    }
    return MatrixToQuaternion(m);
}

bool JointActiveInHierarchy(const Vexil::Component& component)
{
    return component.IsAttached() && component.GetGameObject().IsActiveInHierarchy();
}

}  // namespace

namespace Vexil {

// ---- Joint ----

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BreakForce(kJointInfinity), m_BreakTorque(kJointInfinity)
{
}

Joint::~Joint() = default;

template <class TransferFunction>
void Joint::TransferJointHead(TransferFunction& transfer, bool anchors, bool axis)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        if (anchors) {
            transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
            if (axis)
                transfer.Transfer(m_Axis, "m_Axis", 0x800);
            transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
            transfer.AlignTo4();
            transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
        }
    }
}

template <class TransferFunction>
void Joint::TransferJointTail(TransferFunction& transfer)
{
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
        transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
    }
}

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    TransferJointTail(transfer);
}

void Joint::MainThreadCleanup()
{
    DestroyPhysicsJoint();
    Super::MainThreadCleanup();
}

void Joint::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (JointActiveInHierarchy(*this))
        Create();
    else
        DestroyPhysicsJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    if (!m_ConnectedBody.IsNull() && ConnectedBody() != nullptr && ConnectedBody() == OwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::Deactivate(int operation)
{
    DestroyPhysicsJoint();
    Super::Deactivate(operation);
}

Rigidbody* Joint::OwnBody() const
{
    if (!IsAttached())
        return nullptr;
    return static_cast<Rigidbody*>(GetGameObject().FindComponentByClassID(Rigidbody::GetClassIDStatic()));
}

Rigidbody* Joint::ConnectedBody() const { return m_ConnectedBody; }

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(kFrameRotations);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(kFramePositions);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    UpdateFrames(kFramePositions);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    UpdateFrames(kFrameBoth);
}

void Joint::SetEnableCollision(bool value)
{
    m_EnableCollision = value;
    if (m_PhysicsJoint != nullptr)
        m_PhysicsJoint->setConstraintFlag(eCOLLISION_ENABLED, value);
}

void Joint::SetEnablePreprocessing(bool value)
{
    m_EnablePreprocessing = value;
    if (m_PhysicsJoint == nullptr)
        return;
    m_PhysicsJoint->setConstraintFlag(eDISABLE_PREPROCESSING, !value);
    m_PhysicsJoint->getConstraint()->setMinResponseThreshold(value ? 0.0f : 1e-8f);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    if (m_PhysicsJoint != nullptr)
        FinishCreate(0);
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_PhysicsJoint != nullptr)
        FinishCreate(0);
}

void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    linear = angular = Vector3f(0, 0, 0);
    if (m_PhysicsJoint == nullptr)
        return;
    PkVec3 l, a;
    m_PhysicsJoint->getConstraint()->getForce(l, a);
    linear = ToVector(l);
    angular = ToVector(a);
}

void Joint::UpdateFrames(int which)
{
    if (JointActiveInHierarchy(*this) && m_PhysicsJoint != nullptr)
        SetupLocalPoses(which);
}

void Joint::DestroyPhysicsJoint()
{
    if (m_PhysicsJoint == nullptr)
        return;
    m_PhysicsJoint->release();
    m_PhysicsJoint = nullptr;
    m_FramesSet = false;
    if (Rigidbody* connected = ConnectedBody())
        connected->WakeUp();
    if (Rigidbody* own = OwnBody())
        own->WakeUp();
}

void Joint::ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    normal = Cross(axis, m_Anchor);
    OrthoNormalize(axis, normal);
    const Transform* transform = TransformOf(*this);
    if (transform == nullptr) {
        anchor = m_Anchor;
        return;
    }
    anchor = transform->TransformPoint(m_Anchor);
    axis = transform->TransformDirection(axis);
    normal = transform->TransformDirection(normal);
}

Vector3f Joint::GetWorldConnectedAnchor(bool autoConfigure)
{
    const Transform* own = TransformOf(*this);
    Rigidbody* connected = ConnectedBody();
    const Transform* other = connected != nullptr ? TransformOf(*connected) : nullptr;
    const Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
    if (autoConfigure) {
        if (other != nullptr) {
            m_ConnectedAnchor = other->InverseTransformPoint(world);
            return other->TransformPoint(m_ConnectedAnchor);
        }
        m_ConnectedAnchor = world;
        return world;
    }
    return other != nullptr ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::SetupLocalPoses(int which)
{
    if (m_PhysicsJoint == nullptr)
        return;
    Vector3f anchor, axis, normal;
    ComputeWorldFrame(anchor, axis, normal);
    const Vector3f connectedAnchor = GetWorldConnectedAnchor(m_AutoConfigureConnectedAnchor);
    const Transform* own = TransformOf(*this);
    PkTransform pose0 = m_PhysicsJoint->getLocalPose(0);
    if (own != nullptr) {
        if ((which & kFramePositions) != 0)
            pose0.p = ToKit(own->InverseTransformDirection(anchor - own->GetPosition()));
        if ((which & kFrameRotations) != 0)
            pose0.q =
                ToKit(JointFrameRotation(own->InverseTransformDirection(axis), own->InverseTransformDirection(normal)));
    }
    m_PhysicsJoint->setLocalPose(0, pose0);

    Rigidbody* connected = ConnectedBody();
    const Transform* other = connected != nullptr ? TransformOf(*connected) : nullptr;
    PkTransform pose1 = m_PhysicsJoint->getLocalPose(1);
    if (other != nullptr) {
        pose1.p = ToKit(other->InverseTransformDirection(connectedAnchor - other->GetPosition()));
        pose1.q =
            ToKit(JointFrameRotation(other->InverseTransformDirection(axis), other->InverseTransformDirection(normal)));
    } else {
        pose1.p = ToKit(connectedAnchor);
        pose1.q = ToKit(JointFrameRotation(axis, normal));
    }
    m_PhysicsJoint->setLocalPose(1, pose1);
}

void Joint::FinishCreate(int ownActorIndex)
{
    if (m_PhysicsJoint == nullptr)
        return;
    const float force = m_BreakForce == kJointInfinity ? PK_MAX_F32 : m_BreakForce;
    const float torque = m_BreakTorque == kJointInfinity ? PK_MAX_F32 : m_BreakTorque;
    m_PhysicsJoint->setBreakForce(force, torque);
    m_PhysicsJoint->userData = this;
    SetEnablePreprocessing(m_EnablePreprocessing);
    m_PhysicsJoint->setConstraintFlag(eCOLLISION_ENABLED, m_EnableCollision);

    PkRigidActor* actors[2] = {nullptr, nullptr};
    m_PhysicsJoint->getActors(actors[0], actors[1]);
    bool changed = false;
    const int own = ownActorIndex != 0 ? 1 : 0;
    if (Rigidbody* body = OwnBody()) {
        body->EnsureActor(true);
        body->PlaceActorAtTransform();
        if (actors[own] != body->GetActor()) {
            actors[own] = body->GetActor();
            changed = true;
        }
    }
    Rigidbody* connected = ConnectedBody();
    if (connected != nullptr && JointActiveInHierarchy(*connected)) {
        connected->EnsureActor(true);
        connected->PlaceActorAtTransform();
        if (actors[1 - own] != connected->GetActor()) {
            actors[1 - own] = connected->GetActor();
            changed = true;
        }
    } else if (actors[1 - own] != nullptr) {
        actors[1 - own] = nullptr;
        changed = true;
    }
    if (changed && (actors[0] != nullptr || actors[1] != nullptr) && actors[0] != actors[1]) {
        m_PhysicsJoint->setActors(actors[0], actors[1]);
        SetupLocalPoses(kFrameBoth);
    }
    if (!m_FramesSet) {
        SetupLocalPoses(kFrameBoth);
        m_FramesSet = true;
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Joint, 57, true)

// ---- Value types ----

template <class TransferFunction>
void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 0x800);
    transfer.Transfer(damper, "damper", 0x800);
    transfer.Transfer(targetPosition, "targetPosition", 0x800);
}

template <class TransferFunction>
void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", 0x800);
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin", 0x100);
}

template <class TransferFunction>
void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", 0x800);
    transfer.Transfer(max, "max", 0x800);
    transfer.Transfer(minBounce, "minBounce", 0x800);
    transfer.Transfer(maxBounce, "maxBounce", 0x800);
    transfer.Transfer(contactDistance, "contactDistance", 0x800);
}

// ---- HingeJoint ----

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
HingeJoint::~HingeJoint() = default;

template <class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_UseSpring, "m_UseSpring");
        transfer.AlignTo4();
        transfer.Transfer(m_Spring, "m_Spring");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.AlignTo4();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.AlignTo4();
        transfer.Transfer(m_Limits, "m_Limits");
    }
    TransferJointTail(transfer);
}

void HingeJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_Spring.targetPosition = std::clamp(m_Spring.targetPosition, -180.0f, 180.0f);
}

bool HingeJoint::HasD6() const { return m_PhysicsJoint != nullptr && m_PhysicsJoint->getType() == PkJointType::eD6; }

void HingeJoint::Create()
{
    if (m_UseMotor && m_UseSpring) {
        DestroyPhysicsJoint();
        return;
    }
    if (m_PhysicsJoint != nullptr && HasD6() != m_UseSpring)
        DestroyPhysicsJoint();
    if (m_PhysicsJoint == nullptr) {
        PkPhysics* physics = GetPhysicsObject();
        Rigidbody* own = OwnBody();
        Rigidbody* connected = ConnectedBody();
        PkRigidActor* actor0 = own != nullptr ? own->GetActor() : nullptr;
        PkRigidActor* actor1 = connected != nullptr ? connected->GetActor() : nullptr;
        if (physics == nullptr || own == nullptr)
            return;  // no body to hold: no joint
        if (actor0 == nullptr) {
            own->EnsureActor(true);
            actor0 = own->GetActor();
        }
        if (actor0 == nullptr || actor0 == actor1)
            return;
        if (m_UseSpring) {
            PkD6Joint* d6 = PkD6JointCreate(*physics, actor0, PkTransform(), actor1, PkTransform());
            if (d6 != nullptr) {
                for (PkD6Axis axis : {PkD6Axis::eX, PkD6Axis::eY, PkD6Axis::eZ, PkD6Axis::eSWING1, PkD6Axis::eSWING2})
                    d6->setMotion(axis, PkD6Motion::eLOCKED);
                d6->setMotion(PkD6Axis::eTWIST, m_UseLimits ? PkD6Motion::eLIMITED : PkD6Motion::eFREE);
            }
            m_PhysicsJoint = d6;
        } else {
            m_PhysicsJoint = PkRevoluteJointCreate(*physics, actor0, PkTransform(), actor1, PkTransform());
        }
        if (m_PhysicsJoint == nullptr)
            return;
    }
    SetUseLimits(m_UseLimits);
    SetLimits(m_Limits);
    SetUseMotor(m_UseMotor);
    SetMotor(m_Motor);
    SetUseSpring(m_UseSpring);
    SetSpring(m_Spring);
    FinishCreate(0);
}

void HingeJoint::SetUseLimits(bool value)
{
    m_UseLimits = value;
    if (m_PhysicsJoint == nullptr)
        return;
    if (HasD6())
        static_cast<PkD6Joint*>(m_PhysicsJoint)
            ->setMotion(PkD6Axis::eTWIST, value ? PkD6Motion::eLIMITED : PkD6Motion::eFREE);
    else
        static_cast<PkRevoluteJoint*>(m_PhysicsJoint)->setRevoluteJointFlag(eLIMIT_ENABLED, value);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (m_PhysicsJoint == nullptr || !m_UseLimits)
        return;
    const float lo = JointRadians(std::clamp(limits.min, -177.0f, 177.0f));
    const float hi = JointRadians(std::clamp(limits.max, -177.0f, 177.0f));
    float contact = limits.contactDistance > 0.0f ? std::clamp(JointRadians(limits.contactDistance), 0.0f, hi - lo)
                                                  : std::min(0.49f * (hi - lo), 0.1f);
    contact = std::max(contact, 0.2f);
    // The kit measures the angle the other way: the limits arrive mirrored and swapped.
    PkJointAngularLimitPair pair(-hi, -lo, contact);
    pair.restitution = 0.0f;
    pair.bounceThreshold = 0.5f;
    if (HasD6()) {
        auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
        d6->setMotion(PkD6Axis::eTWIST, PkD6Motion::eLIMITED);
        d6->setTwistLimit(pair);
        if (limits.min == limits.max)
            d6->setMotion(PkD6Axis::eTWIST, PkD6Motion::eLOCKED);
    } else {
        static_cast<PkRevoluteJoint*>(m_PhysicsJoint)->setLimit(pair);
    }
}

void HingeJoint::SetUseMotor(bool value)
{
    m_UseMotor = value;
    if (m_UseMotor && m_UseSpring) {
        DestroyPhysicsJoint();
        return;
    }
    if (m_PhysicsJoint != nullptr && !HasD6())
        static_cast<PkRevoluteJoint*>(m_PhysicsJoint)->setRevoluteJointFlag(eDRIVE_ENABLED, value);
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (m_UseMotor && m_UseSpring) {
        DestroyPhysicsJoint();
        return;
    }
    if (m_PhysicsJoint == nullptr || !m_UseMotor || HasD6())
        return;
    auto* revolute = static_cast<PkRevoluteJoint*>(m_PhysicsJoint);
    revolute->setDriveVelocity(JointRadians(motor.targetVelocity));
    revolute->setDriveForceLimit(motor.force);
    revolute->setRevoluteJointFlag(eDRIVE_FREESPIN, motor.freeSpin != 0);
}

void HingeJoint::SetUseSpring(bool value)
{
    m_UseSpring = value;
    if (m_UseMotor && value) {
        DestroyPhysicsJoint();
        return;
    }
    if (m_PhysicsJoint != nullptr && HasD6() != value)
        Create();
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (m_UseMotor && m_UseSpring) {
        DestroyPhysicsJoint();
        return;
    }
    if (m_PhysicsJoint == nullptr || !m_UseSpring || !HasD6())
        return;
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    PkD6JointDrive drive;
    drive.stiffness = spring.spring;
    drive.damping = spring.damper;
    drive.forceLimit = PK_MAX_F32;
    d6->setDrive(PkD6Drive::eTWIST, drive);
    const float t = JointRadians(spring.targetPosition);
    d6->setDrivePosition(PkTransform{PkQuat{std::sin(t / 2.0f), 0.0f, 0.0f, std::cos(t / 2.0f)}, PkVec3{}});
}

VEXIL_IMPLEMENT_OBJECT_CLASS(HingeJoint, 59, false)

// ---- FixedJoint ----

FixedJoint::FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
FixedJoint::~FixedJoint() = default;

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, false, false);
    TransferJointTail(transfer);
}

void FixedJoint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f(0, 0, 0);
}

void FixedJoint::Create()
{
    if (m_PhysicsJoint == nullptr) {
        PkPhysics* physics = GetPhysicsObject();
        Rigidbody* own = OwnBody();
        if (physics == nullptr || own == nullptr)
            return;
        own->EnsureActor(true);
        Rigidbody* connected = ConnectedBody();
        PkRigidActor* actor0 = own->GetActor();
        PkRigidActor* actor1 = connected != nullptr ? connected->GetActor() : nullptr;
        if (actor0 == nullptr || actor0 == actor1)
            return;
        m_PhysicsJoint = PkFixedJointCreate(*physics, actor0, PkTransform(), actor1, PkTransform());
    }
    FinishCreate(0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(FixedJoint, 138, false)

// ---- SpringJoint ----

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
SpringJoint::~SpringJoint() = default;

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, false);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Spring, "m_Spring", 0x800);
        transfer.Transfer(m_Damper, "m_Damper", 0x800);
        transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
        transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    }
    TransferJointTail(transfer);
}

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.0f;
    m_Spring = 10.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    if (m_PhysicsJoint == nullptr) {
        PkPhysics* physics = GetPhysicsObject();
        Rigidbody* own = OwnBody();
        if (physics == nullptr || own == nullptr)
            return;
        own->EnsureActor(true);
        Rigidbody* connected = ConnectedBody();
        PkRigidActor* actor0 = own->GetActor();
        PkRigidActor* actor1 = connected != nullptr ? connected->GetActor() : nullptr;
        if (actor0 == nullptr || actor0 == actor1)
            return;
        m_PhysicsJoint = PkDistanceJointCreate(*physics, actor0, PkTransform(), actor1, PkTransform());
        if (m_PhysicsJoint == nullptr)
            return;
    }
    auto* distance = static_cast<PkDistanceJoint*>(m_PhysicsJoint);
    distance->setStiffness(m_Spring);
    distance->setDamping(m_Damper);
    if (distance->getMinDistance() < m_MaxDistance) {
        distance->setMinDistance(m_MinDistance);
        distance->setMaxDistance(m_MaxDistance);
    } else {
        distance->setMinDistance(m_MaxDistance);
        distance->setMaxDistance(m_MinDistance);
    }
    distance->setDistanceJointFlags(
        uint16_t(distance->getDistanceJointFlags() | eMAX_DISTANCE_ENABLED | eMIN_DISTANCE_ENABLED | eSPRING_ENABLED));
    FinishCreate(0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SpringJoint, 145, false)

}  // namespace Vexil
