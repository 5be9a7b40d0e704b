/*
 * Ties the Rigidbody on a joint's game object to another body, or to the world, through a kit
 * joint. AwakeFromLoad runs Create while the object is active: it makes the kit joint or reuses
 * the present one, pushes the stored settings and ends in FinishCreate, which settles the actors
 * and places the frames through SetupLocalPoses and ComputeWorldFrame. Setters store their value
 * first, so one given without a kit joint waits for the next Create. DestroyPhysicsJoint resets
 * m_PhysicsJoint, m_OwnSlot and m_FramesSet together. Angles are stored in degrees and reach the
 * kit in radians.
 */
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

// The stored form of "does not break"; FinishCreate turns it into the largest finite float for the
// kit.
constexpr float kJointInfinity = std::numeric_limits<float>::infinity();

float JointRadians(float degrees) { return degrees / 360.0f * 2.0f * 3.1415927f; }

// The rotation whose matrix has the columns x, y and x cross y.
Quaternionf JointFrameRotation(const Vector3f& x, const Vector3f& y)
{
    // x and y must be perpendicular unit vectors, or the matrix is no rotation and the quaternion
    // means nothing. With x = (1, 0, 0) and y = (0, 1, 0), z is (0, 0, 1) and the result is the
    // identity.
    const Vector3f z = Cross(x, y);
    Matrix3x3f m;
    for (int row = 0; row < 3; ++row) {
        m.Get(row, 0) = x[row];
        m.Get(row, 1) = y[row];
        m.Get(row, 2) = z[row];
    }
    return MatrixToQuaternion(m);
}

// The contact distance of a soft limit: its own (degrees) when above 0, else the default; at least 0.2.
float JointContactDistance(float degrees, float fallback)
{
    // A distance of 30 degrees gives 0.5236 and is used as it is; 5 degrees gives 0.0873 and is
    // raised to 0.2. With 0 degrees and a fallback of 0.1 the result is 0.2 too.
    return std::max(degrees > 0.0f ? JointRadians(degrees) : fallback, 0.2f);
}

// Twist ends at or beyond 177 degrees are held at these values, which keeps the kit's range short
// of a half turn on either side.
constexpr float kJointLowestTwist = -3.0892329f;  // -177 degrees
constexpr float kJointHighestTwist = 3.0892329f;

// Sets one end of a character joint's twist limit (the low end or the high end) on its kit joint; equal ends
// lock the twist.
void JointApplyTwistEnd(PkD6Joint* d6, const Vexil::SoftJointLimit& end, bool low)
{
    // Starts from the kit's present pair, so the other end and the spring values stay as they
    // were. The pair has one restitution and one contact distance for both ends, so the end
    // applied last decides them.
    PkJointAngularLimitPair pair = d6->getTwistLimit();
    pair.restitution = end.bounciness;
    if (low)
        pair.lower = end.limit > -177.0f ? JointRadians(end.limit) : kJointLowestTwist;
    else
        pair.upper = end.limit < 177.0f ? JointRadians(end.limit) : kJointHighestTwist;
    pair.contactDistance = JointContactDistance(end.contactDistance, std::min(0.49f * (pair.upper - pair.lower), 0.1f));
    // An earlier call with equal ends may have left the twist locked, so it is set to limited
    // before the new pair goes in and locked again below only if the ends still meet.
    d6->setMotion(PkD6Axis::eTWIST, PkD6Motion::eLIMITED);
    d6->setTwistLimit(pair);
    if (pair.upper == pair.lower)
        d6->setMotion(PkD6Axis::eTWIST, PkD6Motion::eLOCKED);
}

// The axis and the second direction made perpendicular to it, the axis (1, 0, 0) when too short.
void JointOrthoFrame(const Vector3f& storedAxis, const Vector3f& second, Vector3f& axis, Vector3f& normal)
{
    // The threshold is on the squared length, so an axis shorter than about 0.0032 counts as
    // missing: a length of 0.003 squares to 0.000009 and is replaced. Without this a zero axis
    // would give no direction to normalize.
    axis = SqrMagnitude(storedAxis) < 1e-5f ? Vector3f(1, 0, 0) : storedAxis;
    normal = second;
    OrthoNormalize(axis, normal);
}

// A kit joint made by `create` (one of the kit's joint makers) between the own body's actor (made if missing)
// and the connected body's (none: the world); null without a physics object or an own body, or when both
// bodies share one actor.
template <class Kit>
Kit* JointMake(Kit* (*create)(PkPhysics&, PkRigidActor*, const PkTransform&, PkRigidActor*, const PkTransform&),
               PkPhysics* physics, Rigidbody* own, Rigidbody* connected)
{
    if (physics == nullptr || own == nullptr)
        return nullptr;
    // Only the own body's actor is made here. A connected body that has no actor yet gives a null
    // second actor, so the joint starts out tied to the world; FinishCreate makes that actor later
    // and hands it over with setActors.
    own->EnsureActor(true);
    PkRigidActor* actor0 = own->GetActor();
    PkRigidActor* actor1 = connected != nullptr ? connected->GetActor() : nullptr;
    // The own actor must exist, and a joint from an actor to itself would hold nothing. Callers
    // get null and must be ready to go without a joint.
    if (actor0 == nullptr || actor0 == actor1)
        return nullptr;
    // Identity frames are placeholders; FinishCreate has the real ones computed, because
    // m_FramesSet is still false for a new joint.
    return create(*physics, actor0, PkTransform(), actor1, PkTransform());
}
PkD6Joint* JointMakeD6(PkPhysics* physics, Rigidbody* own, Rigidbody* connected)
{
    return JointMake(&PkD6JointCreate, physics, own, connected);
}

// A frame computed in the joint's local space, placed in the world by its transform (the axes stay as they are
// when `axesToo` is false); without a transform the anchor stays local too.
void JointFrameToWorld(const Transform* transform, const Vector3f& localAnchor, bool axesToo, Vector3f& anchor,
                       Vector3f& axis, Vector3f& normal)
{
    if (transform == nullptr) {
        anchor = localAnchor;
        return;
    }
    // The anchor is a point and moves with the whole transform, while the axes are directions and
    // are only turned, so they keep the unit length that JointFrameRotation depends on.
    anchor = transform->TransformPoint(localAnchor);
    if (axesToo) {
        axis = transform->TransformDirection(axis);
        normal = transform->TransformDirection(normal);
    }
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

// The order and names of these calls are the stored layout that the concrete joints build on, so a
// change here reaches all of them. The two switches leave out what a kind does not store:
// FixedJoint passes false for both, and SpringJoint stores anchors but no axis.
template <class TransferFunction>
void Joint::TransferJointHead(TransferFunction& transfer, bool anchors, bool axis)
{
    Super::Transfer(transfer);
    // The one object reference of a joint stays outside the block below, so that the remap kinds
    // see it too.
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
    // Released ahead of the base clean-up, while the component can still find its bodies in order
    // to wake them.
    DestroyPhysicsJoint();
    Super::MainThreadCleanup();
}

void Joint::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // This can run again on a live joint. Create then keeps the kit joint where it can and pushes
    // the stored settings once more, while an inactive object loses its kit joint.
    if (JointActiveInHierarchy(*this))
        Create();
    else
        DestroyPhysicsJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    // A joint whose connected body is its own body would join an actor to itself, so the reference
    // is cleared and the joint holds to the world instead. The IsNull test comes first, so an
    // empty reference is not resolved at all.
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

// Looked up on each call and not cached, so callers must expect null when the component is
// unattached or the game object has no Rigidbody.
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
    // Both parts are placed again. With a live joint, switching this on overwrites
    // m_ConnectedAnchor at once with the value derived from the present poses; see
    // GetWorldConnectedAnchor.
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
    // The kit's flag switches preprocessing off, hence the inverted value. The response threshold
    // goes with it and must be set in both directions, or the one from the earlier state would
    // remain.
    m_PhysicsJoint->setConstraintFlag(eDISABLE_PREPROCESSING, !value);
    m_PhysicsJoint->getConstraint()->setMinResponseThreshold(value ? 0.0f : 1e-8f);
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // FinishCreate passes force and torque to the kit together. It gets the present slot back,
    // because a fixed 0 would move the owner of a swapped joint into the other slot.
    if (m_PhysicsJoint != nullptr)
        FinishCreate(m_OwnSlot);
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_PhysicsJoint != nullptr)
        FinishCreate(m_OwnSlot);
}

void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    // Cleared first, so a caller without a kit joint reads zero and not what its variables held
    // before.
    linear = angular = Vector3f(0, 0, 0);
    if (m_PhysicsJoint == nullptr)
        return;
    PkVec3 l, a;
    m_PhysicsJoint->getConstraint()->getForce(l, a);
    linear = ToVector(l);
    angular = ToVector(a);
}

// Does nothing while the object is inactive or has no kit joint. The changed anchor or axis is
// already stored by then and is used when the next kit joint gets its frames.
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
    // Both fields describe the joint just released. The makers put the own actor in slot 0, so a
    // new joint starts from there, and the cleared flag makes FinishCreate place frames for it
    // even if its actors need no change.
    m_FramesSet = false;
    m_OwnSlot = 0;
    // Woken after the release, so that a body that fell asleep while the joint held it moves again
    // under its own forces.
    if (Rigidbody* connected = ConnectedBody())
        connected->WakeUp();
    if (Rigidbody* own = OwnBody())
        own->WakeUp();
}

void Joint::ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    // The anchor supplies the second direction. The product is zero for an anchor at the origin or
    // along the axis, so OrthoNormalize must be able to deal with a zero second vector here.
    normal = Cross(axis, m_Anchor);
    OrthoNormalize(axis, normal);
    JointFrameToWorld(TransformOf(*this), m_Anchor, true, anchor, axis, normal);
}

// Returns the world point the connected end is attached to. In automatic mode it also rewrites
// m_ConnectedAnchor, so this is not a plain getter.
Vector3f Joint::GetWorldConnectedAnchor(bool autoConfigure)
{
    const Transform* own = TransformOf(*this);
    Rigidbody* connected = ConnectedBody();
    const Transform* other = connected != nullptr ? TransformOf(*connected) : nullptr;
    const Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
    // The joint's own anchor is carried into the connected body's space, or kept in world space
    // without one. With the own anchor at world (5, 0, 0) and an unrotated, unscaled connected
    // body at (2, 0, 0), (3, 0, 0) is stored and (5, 0, 0) returned, so both ends meet in the
    // present pose.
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

// Computes one frame in world space and expresses it in the space of each end, so the two ends
// agree at the moment of the call. The mask chooses which part of the owner's pose is replaced;
// the other end's pose is written whole whatever the mask says.
void Joint::SetupLocalPoses(int which)
{
    if (m_PhysicsJoint == nullptr)
        return;
    Vector3f anchor, axis, normal;
    ComputeWorldFrame(anchor, axis, normal);
    const Vector3f connectedAnchor = GetWorldConnectedAnchor(m_AutoConfigureConnectedAnchor);
    // The owner's frame goes with the owner's actor, whichever slot that is.
    const UInt32 ownSlot = m_OwnSlot != 0 ? 1 : 0;
    const Transform* own = TransformOf(*this);
    PkTransform pose0 = m_PhysicsJoint->getLocalPose(ownSlot);
    if (own != nullptr) {
        // The world offset is only turned back, not divided by the scale, because the kit's actor
        // has no scale. With a scale of 2, an anchor of (1, 0, 0) lies 2 units from the origin,
        // and the pose gets (2, 0, 0).
        if ((which & kFramePositions) != 0)
            pose0.p = ToKit(own->InverseTransformDirection(anchor - own->GetPosition()));
        if ((which & kFrameRotations) != 0)
            pose0.q =
                ToKit(JointFrameRotation(own->InverseTransformDirection(axis), own->InverseTransformDirection(normal)));
    }
    m_PhysicsJoint->setLocalPose(ownSlot, pose0);

    Rigidbody* connected = ConnectedBody();
    const Transform* other = connected != nullptr ? TransformOf(*connected) : nullptr;
    PkTransform pose1 = m_PhysicsJoint->getLocalPose(1 - ownSlot);
    if (other != nullptr) {
        // Same conversion as for the owner, with the offset taken from the connected body's
        // origin.
        pose1.p = ToKit(other->InverseTransformDirection(connectedAnchor - other->GetPosition()));
        pose1.q =
            ToKit(JointFrameRotation(other->InverseTransformDirection(axis), other->InverseTransformDirection(normal)));
    } else {
        // Without a connected body this end belongs to the world, so the world values go in
        // unconverted.
        pose1.p = ToKit(connectedAnchor);
        pose1.q = ToKit(JointFrameRotation(axis, normal));
    }
    m_PhysicsJoint->setLocalPose(1 - ownSlot, pose1);
}

// The common last step of the Create methods, also used when a break limit changes. It sets the
// shared options, brings the kit joint's two actors in line with the bodies and places the frames
// when needed. The argument is the slot for the own body's actor.
void Joint::FinishCreate(int ownActorIndex)
{
    if (m_PhysicsJoint == nullptr)
        return;
    // The stored infinity means unbreakable; the kit is given a finite maximum in its place.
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
    // m_OwnSlot must be updated before SetupLocalPoses reads it. A joint made as (own, connected)
    // and finished with slot 1 becomes (connected, own) in the steps below, and the new frames
    // follow the same slots.
    if (m_OwnSlot != own) {
        m_OwnSlot = own;
        changed = true;
    }
    if (Rigidbody* body = OwnBody()) {
        body->EnsureActor(true);
        // The frames are worked out from the transforms, so the actor must stand at its transform
        // first, or the joint would pull the bodies by the difference.
        body->PlaceActorAtTransform();
        if (actors[own] != body->GetActor()) {
            actors[own] = body->GetActor();
            changed = true;
        }
    }
    Rigidbody* connected = ConnectedBody();
    // Only a connected body on an active object gets an actor into the joint. Otherwise its slot
    // is emptied, so that the kit joint does not go on holding an actor that may be released.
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
    // The kit needs at least one actor and two different ones, so a pair that fails this leaves
    // the joint as it is. New actors make the old local poses meaningless, and both frames are
    // placed again.
    if (changed && (actors[0] != nullptr || actors[1] != nullptr) && actors[0] != actors[1]) {
        m_PhysicsJoint->setActors(actors[0], actors[1]);
        SetupLocalPoses(kFrameBoth);
    }
    // A new joint made with the right actors sees no change above and still has the identity
    // frames from its maker. Later calls without a change of actors skip this, so setting a break
    // force does not take the bodies' present pose as the new rest pose.
    if (!m_FramesSet) {
        SetupLocalPoses(kFrameBoth);
        m_FramesSet = true;
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Joint, 57, true)

// ---- Value types ----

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
    // Kept within a half turn, since SetSpring turns this angle into a rotation.
    m_Spring.targetPosition = std::clamp(m_Spring.targetPosition, -180.0f, 180.0f);
}

// The hinge is a D6 joint with a spring and a revolute joint without one. The static casts in the
// setters rest on this test, so a further kit type would need a case in each of them.
bool HingeJoint::HasD6() const { return m_PhysicsJoint != nullptr && m_PhysicsJoint->getType() == PkJointType::eD6; }

void HingeJoint::Create()
{
    // Motor and spring need different kit joints, so the combination leaves the hinge without a
    // joint. The setters for both repeat this rule.
    if (m_UseMotor && m_UseSpring) {
        DestroyPhysicsJoint();
        return;
    }
    // The kit type cannot be changed in place. A joint of the kind that no longer fits the spring
    // setting is released, and the block below makes the other one.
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
        // Only the own actor is made on demand; the connected one may still be null here and is
        // added by FinishCreate.
        if (actor0 == nullptr) {
            own->EnsureActor(true);
            actor0 = own->GetActor();
        }
        if (actor0 == nullptr || actor0 == actor1)
            return;
        if (m_UseSpring) {
            PkD6Joint* d6 = PkD6JointCreate(*physics, actor0, PkTransform(), actor1, PkTransform());
            if (d6 != nullptr) {
                // Locking all but the twist turns the D6 joint into a hinge. The twist runs about
                // the x axis of the joint frame, which is the joint's axis by way of
                // JointFrameRotation.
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
    // The order matters for a D6 hinge. SetLimits locks the twist when both limits are equal, and
    // SetUseLimits after it would set the twist back to limited.
    SetUseLimits(m_UseLimits);
    SetLimits(m_Limits);
    SetUseMotor(m_UseMotor);
    SetMotor(m_Motor);
    // The kit type already matches m_UseSpring at this point, so this call does not lead back into
    // Create.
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
    // Limits of -30 and 90 degrees become -0.5236 and 1.5708 here, and the kit receives the pair
    // from -1.5708 to 0.5236.
    const float lo = JointRadians(std::clamp(limits.min, -177.0f, 177.0f));
    const float hi = JointRadians(std::clamp(limits.max, -177.0f, 177.0f));
    // A distance the user gave is held to the width of the range; a missing one becomes 49 percent
    // of that width, at most 0.1. The floor of 0.2 comes last and wins over both: a range of
    // 2.0944 without a distance yields 0.1, then 0.2.
    float contact = limits.contactDistance > 0.0f ? std::clamp(JointRadians(limits.contactDistance), 0.0f, hi - lo)
                                                  : std::min(0.49f * (hi - lo), 0.1f);
    contact = std::max(contact, 0.2f);
    // The kit measures the angle the other way: the limits arrive mirrored and swapped.
    PkJointAngularLimitPair pair(-hi, -lo, contact);
    pair.restitution = 0.0f;
    pair.bounceThreshold = 0.5f;
    if (HasD6()) {
        auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
        // Undoes a lock left by earlier equal limits before the new pair is set; the lock returns
        // below only when min and max are the same.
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
    // The drive flag exists on the revolute joint alone, so the type is tested before the cast.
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
    // The motor values are kept in m_Motor in any case, but reach the kit only on a revolute joint
    // with the motor in use.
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
    // The present joint is of the wrong kind for the new setting. Create releases it, makes the
    // other kind and applies the stored settings; without a present joint nothing is made here.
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
    // The spring itself has no force limit, so the drive gets the largest finite one.
    drive.forceLimit = PK_MAX_F32;
    d6->setDrive(PkD6Drive::eTWIST, drive);
    // A rotation about x by t has the quaternion (sin(t/2), 0, 0, cos(t/2)). A target of 90
    // degrees gives t = 1.5708 and about (0.7071, 0, 0, 0.7071).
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
    if (m_PhysicsJoint == nullptr)
        m_PhysicsJoint = JointMake(&PkFixedJointCreate, GetPhysicsObject(), OwnBody(), ConnectedBody());
    // Reached even when no joint could be made; FinishCreate returns at once on null.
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
        m_PhysicsJoint = JointMake(&PkDistanceJointCreate, GetPhysicsObject(), OwnBody(), ConnectedBody());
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
    // Added to the flags already set, so others survive. Both distance limits act only while their
    // flags are on, and the spring flag is what makes them use the stiffness and damping set
    // above.
    distance->setDistanceJointFlags(
        uint16_t(distance->getDistanceJointFlags() | eMAX_DISTANCE_ENABLED | eMIN_DISTANCE_ENABLED | eSPRING_ENABLED));
    FinishCreate(0);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SpringJoint, 145, false)

// ---- Soft limits and drives ----

template <class TransferFunction>
void SoftJointLimit::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
    transfer.Transfer(contactDistance, "contactDistance", 0x800);
}

template <class TransferFunction>
void SoftJointLimitSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", 0x800);
    transfer.Transfer(damper, "damper", 0x800);
}

template <class TransferFunction>
void SoftJointLimitWithSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit");
    transfer.Transfer(bounciness, "bounciness");
    transfer.Transfer(spring, "spring");
    transfer.Transfer(damper, "damper");
}

template <class TransferFunction>
void JointDrive::Transfer(TransferFunction& transfer)
{
    // The version separates data stored before the force limit mattered to position drives. The
    // fix-up below must follow the reads of mode and maximumForce: it tests the one and replaces
    // the other, and an earlier place would let the stored value overwrite it.
    transfer.DeclareVersion(2);
    transfer.Transfer(mode, "mode", 0x800);
    transfer.Transfer(positionSpring, "positionSpring", 0x800);
    transfer.Transfer(positionDamper, "positionDamper", 0x800);
    transfer.Transfer(maximumForce, "maximumForce", 0x800);
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // A position drive of the first version had no force limit.
        if (transfer.StoredVersionIs(1) && mode == 1)
            maximumForce = 3.4028235e38f;
    }
}

namespace {

// Reads an older limit pair: the limits keep limit and bounciness, the spring takes the larger of each.
template <class TransferFunction>
void TransferOlderLimitPair(TransferFunction& transfer, const char* firstName, const char* secondName,
                            SoftJointLimit& first, SoftJointLimit& second, SoftJointLimitSpring& spring)
{
    SoftJointLimitWithSpring a, b;
    transfer.Transfer(a, firstName);
    transfer.Transfer(b, secondName);
    // Old data had a spring in each limit, new data has one per pair. Springs of 5 and 8 become 8,
    // and the damper is chosen on its own, so the two may come from different limits. The contact
    // distance did not exist and becomes 0, which selects the default.
    spring = {std::max(a.spring, b.spring), std::max(a.damper, b.damper)};
    first = {a.limit, a.bounciness, 0.0f};
    second = {b.limit, b.bounciness, 0.0f};
}

}  // namespace

// ---- CharacterJoint ----

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
CharacterJoint::~CharacterJoint() = default;

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    transfer.DeclareVersion(2);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_SwingAxis, "m_SwingAxis");
        bool older = false;
        // Only the checked read kinds know the stored version, so the test compiles for them
        // alone; other kinds use the present layout.
        if constexpr (kIsCheckedReadKind<TransferFunction>)
            older = transfer.StoredVersionIs(1);
        // Both layouts use the same limit names, but the older one keeps spring and damper inside
        // each limit and has no separate spring fields. The branch must match the stored version,
        // or the limits would be read with the wrong shape.
        if (older) {
            if constexpr (kIsCheckedReadKind<TransferFunction>) {
                TransferOlderLimitPair(transfer, "m_LowTwistLimit", "m_HighTwistLimit", m_LowTwistLimit,
                                       m_HighTwistLimit, m_TwistLimitSpring);
                TransferOlderLimitPair(transfer, "m_Swing1Limit", "m_Swing2Limit", m_Swing1Limit, m_Swing2Limit,
                                       m_SwingLimitSpring);
            }
        } else {
            transfer.Transfer(m_TwistLimitSpring, "m_TwistLimitSpring");
            transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
            transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
            transfer.Transfer(m_SwingLimitSpring, "m_SwingLimitSpring");
            transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
            transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
        }
        transfer.Transfer(m_EnableProjection, "m_EnableProjection");
        transfer.AlignTo4();
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    }
    TransferJointTail(transfer);
}

// Clamps first and swaps after, so the result is in order and within a half turn: low 170 with
// high -200 becomes 170 and -180, then -180 and 170. ConfigurableJoint uses it for its x limits
// too.
void CharacterJoint::ClampTwistLimits(float& low, float& high)
{
    low = std::clamp(low, -180.0f, 180.0f);
    high = std::clamp(high, -180.0f, 180.0f);
    if (high < low)
        std::swap(low, high);
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    ClampTwistLimits(m_LowTwistLimit.limit, m_HighTwistLimit.limit);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_TwistLimitSpring = {};
    // A range of 90 degrees that is not centred on the rest pose. The contact distance of 0 leaves
    // the choice to JointContactDistance.
    m_LowTwistLimit = {-20.0f, 0.0f, 0.0f};
    m_HighTwistLimit = {70.0f, 0.0f, 0.0f};
    m_SwingLimitSpring = {};
    m_Swing1Limit = {40.0f, 0.0f, 0.0f};
    m_Swing2Limit = {40.0f, 0.0f, 0.0f};
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180.0f;
}

void CharacterJoint::ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // The swing axis gives the second direction here, not the anchor as in the base. It need not
    // be perpendicular to the axis, since JointOrthoFrame corrects it.
    JointOrthoFrame(m_Axis, m_SwingAxis, axis, normal);
    JointFrameToWorld(TransformOf(*this), m_Anchor, true, anchor, axis, normal);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    UpdateFrames(kFrameRotations);
}

void CharacterJoint::Create()
{
    if (m_PhysicsJoint == nullptr) {
        m_PhysicsJoint = JointMakeD6(GetPhysicsObject(), OwnBody(), ConnectedBody());
        if (m_PhysicsJoint == nullptr)
            return;
    }
    // Safe to cast, as Create is the place that fills m_PhysicsJoint for this class, with a D6
    // joint.
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    for (PkD6Axis axis : {PkD6Axis::eX, PkD6Axis::eY, PkD6Axis::eZ})
        d6->setMotion(axis, PkD6Motion::eLOCKED);
    // All three angles start as limited; the setters below lock those with a zero swing or equal
    // twist ends, so they must come after this loop.
    for (PkD6Axis axis : {PkD6Axis::eTWIST, PkD6Axis::eSWING1, PkD6Axis::eSWING2})
        d6->setMotion(axis, PkD6Motion::eLIMITED);
    d6->setProjectionLinearTolerance(m_ProjectionDistance);
    d6->setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    d6->setConstraintFlag(ePROJECTION, m_EnableProjection);
    SetLowTwistLimit(m_LowTwistLimit);
    SetHighTwistLimit(m_HighTwistLimit);
    SetSwing1Limit(m_Swing1Limit);
    SetSwing2Limit(m_Swing2Limit);
    // SetTwistLimitSpring works out the contact distance again from the kit's pair, so it follows
    // both twist ends and sees the final range.
    SetTwistLimitSpring(m_TwistLimitSpring);
    SetSwingLimitSpring(m_SwingLimitSpring);
    FinishCreate(0);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    ClampTwistLimits(m_LowTwistLimit.limit, m_HighTwistLimit.limit);
    if (m_PhysicsJoint != nullptr)
        JointApplyTwistEnd(static_cast<PkD6Joint*>(m_PhysicsJoint), m_LowTwistLimit, true);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    ClampTwistLimits(m_LowTwistLimit.limit, m_HighTwistLimit.limit);
    if (m_PhysicsJoint != nullptr)
        JointApplyTwistEnd(static_cast<PkD6Joint*>(m_PhysicsJoint), m_HighTwistLimit, false);
}

void CharacterJoint::SetSwingLimit(SoftJointLimit& stored, const SoftJointLimit& limit, bool first)
{
    stored = limit;
    stored.limit = std::clamp(stored.limit, 0.0f, 180.0f);
    if (m_PhysicsJoint == nullptr)
        return;
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    PkJointLimitCone cone = d6->getSwingLimit();
    cone.restitution = stored.bounciness;
    // The kit's cone is held between 3 and 177 degrees while the stored limit may reach 0 or 180.
    // A limit of 0 puts 3 degrees (0.0524) in the cone, and the axis is then locked below, so the
    // 3 degrees allow no swing.
    const float angle = JointRadians(std::clamp(stored.limit, 3.0f, 177.0f));
    (first ? cone.yAngle : cone.zAngle) = angle;
    // The cone has one contact distance for both swings, so the default is taken from the narrower
    // angle, and the limit set last decides the value.
    cone.contactDistance =
        JointContactDistance(stored.contactDistance, std::min(0.49f * std::min(cone.yAngle, cone.zAngle), 0.1f));
    const PkD6Axis axis = first ? PkD6Axis::eSWING1 : PkD6Axis::eSWING2;
    // Set back to limited first, so that raising a limit from 0 frees an axis an earlier call had
    // locked.
    d6->setMotion(axis, PkD6Motion::eLIMITED);
    d6->setSwingLimit(cone);
    if (stored.limit == 0.0f)
        d6->setMotion(axis, PkD6Motion::eLOCKED);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) { SetSwingLimit(m_Swing1Limit, limit, true); }
void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) { SetSwingLimit(m_Swing2Limit, limit, false); }

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    // Negative stiffness or damping would push away from the limit, so both are raised to 0.
    m_TwistLimitSpring = {std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
    if (m_PhysicsJoint == nullptr)
        return;
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    // Read, changed and written back, because the limit struct also carries the angles and the
    // bounciness that the twist setters put there.
    PkJointAngularLimitPair pair = d6->getTwistLimit();
    pair.stiffness = m_TwistLimitSpring.spring;
    pair.damping = m_TwistLimitSpring.damper;
    pair.contactDistance =
        JointContactDistance(m_LowTwistLimit.contactDistance, std::min(0.49f * (pair.upper - pair.lower), 0.1f));
    d6->setTwistLimit(pair);
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_SwingLimitSpring = {std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
    if (m_PhysicsJoint == nullptr)
        return;
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    // The same read and write back as for the twist; angles, bounciness and contact distance of
    // the cone stay untouched.
    PkJointLimitCone cone = d6->getSwingLimit();
    cone.stiffness = m_SwingLimitSpring.spring;
    cone.damping = m_SwingLimitSpring.damper;
    d6->setSwingLimit(cone);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CharacterJoint, 144, false)

// ---- ConfigurableJoint ----

ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
ConfigurableJoint::~ConfigurableJoint() = default;

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    transfer.DeclareVersion(2);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
        transfer.Transfer(m_XMotion, "m_XMotion");
        transfer.Transfer(m_YMotion, "m_YMotion");
        transfer.Transfer(m_ZMotion, "m_ZMotion");
        transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
        transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
        transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
        bool older = false;
        if constexpr (kIsCheckedReadKind<TransferFunction>)
            older = transfer.StoredVersionIs(1);
        if (older) {
            if constexpr (kIsCheckedReadKind<TransferFunction>) {
                // The older linear limit stands alone, so its spring and damper are taken over as
                // they are, while the two angular pairs below are merged.
                SoftJointLimitWithSpring linear;
                transfer.Transfer(linear, "m_LinearLimit");
                m_LinearLimitSpring = {linear.spring, linear.damper};
                m_LinearLimit = {linear.limit, linear.bounciness, 0.0f};
                TransferOlderLimitPair(transfer, "m_LowAngularXLimit", "m_HighAngularXLimit", m_LowAngularXLimit,
                                       m_HighAngularXLimit, m_AngularXLimitSpring);
                TransferOlderLimitPair(transfer, "m_AngularYLimit", "m_AngularZLimit", m_AngularYLimit, m_AngularZLimit,
                                       m_AngularYZLimitSpring);
            }
        } else {
            transfer.Transfer(m_LinearLimitSpring, "m_LinearLimitSpring");
            transfer.Transfer(m_LinearLimit, "m_LinearLimit");
            transfer.Transfer(m_AngularXLimitSpring, "m_AngularXLimitSpring");
            transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
            transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
            transfer.Transfer(m_AngularYZLimitSpring, "m_AngularYZLimitSpring");
            transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
            transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
        }
        transfer.Transfer(m_TargetPosition, "m_TargetPosition");
        transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
        transfer.Transfer(m_XDrive, "m_XDrive");
        transfer.Transfer(m_YDrive, "m_YDrive");
        transfer.Transfer(m_ZDrive, "m_ZDrive");
        transfer.Transfer(m_TargetRotation, "m_TargetRotation");
        transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
        transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
        transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
        transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
        transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
        transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
        transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
        transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
        transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
        transfer.Transfer(m_SwapBodies, "m_SwapBodies");
        transfer.AlignTo4();
    }
    TransferJointTail(transfer);
}

void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_LinearLimit.limit = std::max(m_LinearLimit.limit, 0.0f);
    // The low end must not exceed the high end, since ApplySettings subtracts one from the other
    // to get the range.
    CharacterJoint::ClampTwistLimits(m_LowAngularXLimit.limit, m_HighAngularXLimit.limit);
    m_AngularYLimit.limit = std::clamp(m_AngularYLimit.limit, 0.0f, 180.0f);
    m_AngularZLimit.limit = std::clamp(m_AngularZLimit.limit, 0.0f, 180.0f);
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    // 2 is free in the mapping used by ApplySettings, so a reset joint constrains nothing, and the
    // zero limits below stay without effect until a motion becomes limited.
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimitSpring = m_AngularXLimitSpring = m_AngularYZLimitSpring = {};
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = {};
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf::identity();
    m_SecondaryAxis = Vector3f(0, 1, 0);
}

void ConfigurableJoint::ComputeWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // When configured in world space the orthonormal axes already are world directions and are not
    // turned with the object. The anchor remains local to the object and is transformed in both
    // cases.
    JointOrthoFrame(m_Axis, m_SecondaryAxis, axis, normal);
    JointFrameToWorld(TransformOf(*this), m_Anchor, !m_ConfiguredInWorldSpace, anchor, axis, normal);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    UpdateFrames(kFrameRotations);
}

void ConfigurableJoint::Create()
{
    if (m_PhysicsJoint == nullptr) {
        m_PhysicsJoint = JointMakeD6(GetPhysicsObject(), OwnBody(), ConnectedBody());
        if (m_PhysicsJoint == nullptr)
            return;
    }
    // Runs on every Create, also for a joint that already exists, and needs no actors or frames;
    // those follow in FinishCreate.
    ApplySettings();
    // The owner's actor and its frame both go into the chosen slot (the frames follow the slot, so a swapped
    // joint made again or framed again keeps the owner's frame on the owner's actor).
    FinishCreate(m_SwapBodies ? 1 : 0);
}

void ConfigurableJoint::ApplySettings()
{
    if (m_PhysicsJoint == nullptr)
        return;
    auto* d6 = static_cast<PkD6Joint*>(m_PhysicsJoint);
    // 0 is locked and 1 limited; any other number counts as free, so an unexpected stored value
    // loosens the joint.
    auto motion = [](SInt32 value) {
        return value == 0 ? PkD6Motion::eLOCKED : value == 1 ? PkD6Motion::eLIMITED : PkD6Motion::eFREE;
    };
    d6->setMotion(PkD6Axis::eX, motion(m_XMotion));
    d6->setMotion(PkD6Axis::eY, motion(m_YMotion));
    d6->setMotion(PkD6Axis::eZ, motion(m_ZMotion));
    // The kit names angles by the joint frame: x is the twist, y the first swing and z the second.
    // The motions go in first, because the limit steps below lock some of these axes again.
    d6->setMotion(PkD6Axis::eSWING1, motion(m_AngularYMotion));
    d6->setMotion(PkD6Axis::eSWING2, motion(m_AngularZMotion));
    d6->setMotion(PkD6Axis::eTWIST, motion(m_AngularXMotion));

    // Linear limit: none of zero locks the limited axes.
    m_LinearLimit.limit = std::max(m_LinearLimit.limit, 0.0f);
    // A limited axis with no room to move is locked, while free axes stay free. The cast of i to
    // an axis relies on the kit numbering x, y and z as 0, 1 and 2.
    if (m_LinearLimit.limit == 0.0f) {
        const SInt32 motions[3] = {m_XMotion, m_YMotion, m_ZMotion};
        for (int i = 0; i < 3; ++i)
            if (motions[i] == 1)
                d6->setMotion(PkD6Axis(i), PkD6Motion::eLOCKED);
    } else {
        PkJointLinearLimit linear(m_LinearLimit.limit);
        linear.restitution = m_LinearLimit.bounciness;
        linear.bounceThreshold = 0.0f;
        linear.stiffness = m_LinearLimitSpring.spring;
        linear.damping = m_LinearLimitSpring.damper;
        // A length, not an angle, so no conversion; the default of 0.01 and small given values are
        // raised to 0.2.
        linear.contactDistance =
            std::max(m_LinearLimit.contactDistance > 0.0f ? m_LinearLimit.contactDistance : 0.01f, 0.2f);
        d6->setLinearLimit(linear);
    }

    // Swing cone.
    m_AngularYLimit.limit = std::clamp(m_AngularYLimit.limit, 0.0f, 180.0f);
    m_AngularZLimit.limit = std::clamp(m_AngularZLimit.limit, 0.0f, 180.0f);
    PkJointLimitCone cone(JointRadians(std::clamp(m_AngularYLimit.limit, 3.0f, 177.0f)),
                          JointRadians(std::clamp(m_AngularZLimit.limit, 3.0f, 177.0f)));
    // The cone has a single restitution and contact distance, and the y limit supplies both; those
    // of the z limit do not reach the kit.
    cone.restitution = m_AngularYLimit.bounciness;
    cone.bounceThreshold = 0.5f;
    cone.stiffness = m_AngularYZLimitSpring.spring;
    cone.damping = m_AngularYZLimitSpring.damper;
    cone.contactDistance = JointContactDistance(m_AngularYLimit.contactDistance,
                                                std::min(0.49f * std::min(cone.yAngle, cone.zAngle), 0.1f));
    d6->setSwingLimit(cone);
    // A zero limit went into the cone as 3 degrees, so the axis is locked to get no swing at all.
    // The motion is tested too, because a free axis must not be locked by an unused limit of 0.
    if (m_AngularYLimit.limit == 0.0f && m_AngularYMotion == 1)
        d6->setMotion(PkD6Axis::eSWING1, PkD6Motion::eLOCKED);
    if (m_AngularZLimit.limit == 0.0f && m_AngularZMotion == 1)
        d6->setMotion(PkD6Axis::eSWING2, PkD6Motion::eLOCKED);

    // Twist.
    CharacterJoint::ClampTwistLimits(m_LowAngularXLimit.limit, m_HighAngularXLimit.limit);
    const float lower = m_LowAngularXLimit.limit > -177.0f ? JointRadians(m_LowAngularXLimit.limit) : kJointLowestTwist;
    const float upper =
        m_HighAngularXLimit.limit < 177.0f ? JointRadians(m_HighAngularXLimit.limit) : kJointHighestTwist;
    // The low end supplies the distance for both. With ends of -30 and 60 degrees, a distance of
    // 120 degrees (2.0944) is cut to the range of 1.5708; without a distance the default is 0.1
    // and ends as 0.2.
    float contact = m_LowAngularXLimit.contactDistance > 0.0f
                        ? std::clamp(JointRadians(m_LowAngularXLimit.contactDistance), 0.0f, upper - lower)
                        : std::min(0.49f * (upper - lower), 0.1f);
    PkJointAngularLimitPair twist(lower, upper, std::max(contact, 0.2f));
    twist.restitution = m_LowAngularXLimit.bounciness;
    twist.bounceThreshold = 0.5f;
    twist.stiffness = m_AngularXLimitSpring.spring;
    twist.damping = m_AngularXLimitSpring.damper;
    d6->setTwistLimit(twist);
    // Equal ends lock the twist only when it is limited, so the zero limits of a free joint do no
    // harm.
    if (m_LowAngularXLimit.limit == m_HighAngularXLimit.limit && m_AngularXMotion == 1)
        d6->setMotion(PkD6Axis::eTWIST, PkD6Motion::eLOCKED);

    // Drives.
    auto drive = [](const JointDrive& value) {
        PkD6JointDrive result;
        // The two low bits of the mode switch spring and damper separately: 1 drives by position
        // only, 2 by velocity only, 3 by both, and 0 leaves a drive without effect. The force
        // limit is passed on in each case.
        result.stiffness = (value.mode & 1) != 0 ? value.positionSpring : 0.0f;
        result.damping = (value.mode & 2) != 0 ? value.positionDamper : 0.0f;
        result.forceLimit = value.maximumForce;
        result.flags = 0;
        return result;
    };
    d6->setDrive(PkD6Drive::eX, drive(m_XDrive));
    d6->setDrive(PkD6Drive::eY, drive(m_YDrive));
    d6->setDrive(PkD6Drive::eZ, drive(m_ZDrive));
    // One slerp drive turns all three angles together; otherwise the swings share one drive and
    // the twist has its own.
    if (m_RotationDriveMode != 0) {
        d6->setDrive(PkD6Drive::eSLERP, drive(m_SlerpDrive));
    } else {
        d6->setDrive(PkD6Drive::eSWING, drive(m_AngularYZDrive));
        d6->setDrive(PkD6Drive::eTWIST, drive(m_AngularXDrive));
    }
    // Targets are given to the kit whether or not a drive is on; a drive with zero stiffness
    // ignores the position and one with zero damping the velocity.
    d6->setDrivePosition(PkTransform{ToKit(m_TargetRotation), ToKit(m_TargetPosition)});
    d6->setDriveVelocity(ToKit(m_TargetVelocity), ToKit(m_TargetAngularVelocity));

    d6->setProjectionLinearTolerance(m_ProjectionDistance);
    d6->setProjectionAngularTolerance(JointRadians(m_ProjectionAngle));
    // Only mode 1 switches projection on; for other values the tolerances above are set but have
    // no effect.
    d6->setConstraintFlag(ePROJECTION, m_ProjectionMode == 1);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(ConfigurableJoint, 153, false)

}  // namespace Vexil
