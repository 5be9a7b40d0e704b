/*
 * Ties a scene object to a Box2D body and keeps the two in step. The serialized settings are kept
 * whether or not a body exists, and EnsureBody builds the body from them, while velocity and force
 * calls do nothing without one. AwakeFromLoad creates the body or refreshes it, TransformChanged
 * carries scene moves into it, and Deactivate takes it down in a fixed order. Mass goes through
 * RecomputeMassData, because the library would otherwise put in its own result. A one-step turn
 * started by RotateTowardsOnce borrows the body's angular velocity and damping until
 * EndRotationOverride gives them back, so several methods check m_RotationOverridePending first.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Physics2D/Internal/Physics2DShared.h"

#include <algorithm>
#include <cmath>

namespace {

using physics2d_internal::Clamp;
using physics2d_internal::TransformOf;

// Angles are degrees in the public angular velocity calls and radians in Box2D; this factor
// converts between them.
constexpr float kRadiansToDegrees = 57.29578f;

// Computes q v q*, with the vector as a quaternion whose w is 0. The conjugate stands in for the
// inverse, so q must have unit length.
Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    const Quaternionf r = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(r.x, r.y, r.z);
}

void HandleBodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}

void HandleRootMotion(Object* receiver, int, MessageData& data)
{
    // The record is passed on by reference, because ApplyRootMotion marks it as applied. A null
    // pointer is ignored.
    if (void* record = data.GetPointer())
        static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(*static_cast<RootMotionRecord*>(record));
}

// Every enabled collider of the object and its active descendants.
void CollectColliders(Transform& transform, std::vector<Collider2D*>& out)
{
    Vexil::GameObject& gameObject = transform.GetGameObject();
    // An inactive object ends the walk for its whole subtree. A nested rigidbody does not end it,
    // so colliders below one are collected too.
    if (!gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        if (IsDerivedFromClassID(component.GetClassID(), Collider2D::GetClassIDStatic()) &&
            static_cast<Collider2D&>(component).GetEnabled())
            out.push_back(static_cast<Collider2D*>(&component));
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectColliders(transform.GetChild(i), out);
}

}  // namespace

// Takes the part of the rotation that is about z and drops any tilt about x or y. For a quarter
// turn z and w are both 0.7071, atan2 gives pi/4 and the result is pi/2. The result spans -2 pi to
// 2 pi, so q and -q, the same rotation, give angles a full turn apart.
float TwistAngleZ(const Quaternionf& q) { return 2.0f * std::atan2(q.z, q.w); }
Quaternionf RotationZ(float angle) { return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)); }

// The search starts at the object itself and returns the nearest match. A body that is excluded or
// sits on an inactive object is passed over and the search goes on upwards. Returns null when
// nothing matches.
Rigidbody2D* FindRigidbody2DInParents(Vexil::GameObject& gameObject, const Rigidbody2D* excluded)
{
    for (Transform* t = gameObject.GetTransformPtr(); t != nullptr; t = t->GetParent()) {
        Vexil::GameObject& object = t->GetGameObject();
        auto* body = static_cast<Rigidbody2D*>(object.FindComponentByClassID(Rigidbody2D::GetClassIDStatic()));
        if (body != nullptr && body != excluded && object.IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BucketNode(this), m_InterpolationNode(this)
{
}

// The Box2D body is not released here; Deactivate does that.
Rigidbody2D::~Rigidbody2D() = default;

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // These fields are plain numbers and flags, with nothing in them to remap. Their order and
    // names make up the serialized layout.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Mass, "m_Mass");
        transfer.Transfer(m_LinearDrag, "m_LinearDrag");
        transfer.Transfer(m_AngularDrag, "m_AngularDrag");
        transfer.Transfer(m_GravityScale, "m_GravityScale");
        transfer.Transfer(m_FixedAngle, "m_FixedAngle");
        transfer.Transfer(m_IsKinematic, "m_IsKinematic");
        transfer.Transfer(m_Interpolate, "m_Interpolate");
        transfer.Transfer(m_SleepingMode, "m_SleepingMode");
        transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
        // The small flags and modes can end off a four-byte boundary; this pads the stream for
        // whatever follows.
        transfer.AlignTo4();
    }
}

void Rigidbody2D::InitializeClass()
{
    // The parameter kinds must match what the handlers read: an int for the transform flags, a
    // pointer for the root motion record.
    RegisterMessageHandler(GetClassIDStatic(), kOnTransformChanged, &HandleBodyTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(GetClassIDStatic(), kOnAnimatorMoveBuiltin, &HandleRootMotion, kMessageParameterRootMotion);
}

// Brings stored values into range before they reach the body. The lower mass limit keeps m_Mass
// above zero, and a mode out of range falls back to the value Reset gives it.
void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = Clamp(m_Mass, 0.0001f, 1000000.0f);
    m_LinearDrag = Clamp(m_LinearDrag, 0.0f, 1000000.0f);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0f, 1000000.0f);
    m_GravityScale = Clamp(m_GravityScale, -1000000.0f, 1000000.0f);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

bool Rigidbody2D::IsActive() const { return m_Body != nullptr && m_Body->IsEnabled(); }
bool Rigidbody2D::IsSleeping() const { return m_Body != nullptr && !m_Body->IsAwake(); }

// Can be called repeatedly: it does nothing if the body exists or there is no world yet.
void Rigidbody2D::EnsureBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.enabled = true;
    // The link back to this component has to be in the definition, so that the body carries it
    // from its creation.
    SetBodyOwner(def, this);
    def.bullet = m_CollisionDetection == 1;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = m_FixedAngle;
    // Sleeping mode 0 forbids sleep, 1 starts awake and may sleep, 2 starts asleep.
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    Transform* transform = TransformOf(*this);
    // On an inactive object the transform is not read and the body starts at the definition's
    // default pose.
    if (transform != nullptr && GetGameObject().IsActiveInHierarchy()) {
        const Vector3f p = transform->GetPosition();
        const Quaternionf q = transform->GetRotation();
        def.position.Set(p.x, p.y);
        def.angle = TwistAngleZ(q);
        // Both poses start at the transform, so TransformChanged has a valid position to compare
        // with.
        m_LastWrittenPose = {p, q};
        m_CurrentPose = m_LastWrittenPose;
    }
    m_Body = world->CreateBody(&def);
    // No fixture is attached yet, so this gives the body m_Mass, a centre at its origin and a
    // central inertia of 1 unless the angle is fixed.
    RecomputeMassData();
    m_HasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

// Has to run after whatever makes the library run ResetMassData, or the body keeps the mass
// derived from its fixtures. Bodies that are not dynamic have no mass to set and are left alone.
void Rigidbody2D::RecomputeMassData()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    // The library's own rule (ResetMassData, run by fixture and type changes) counts every fixture; ours
    // counts the non-trigger fixtures with density and gives the body m_Mass.
    float M = 0.0f, I = 0.0f;
    b2Vec2 c(0.0f, 0.0f);
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
            continue;
        b2MassData data;
        fixture->GetMassData(&data);
        M += data.mass;
        // Sums the centres weighted by mass; the division by the total comes after the loop.
        c += data.mass * data.center;
        I += data.I;
    }
    b2MassData mass;
    mass.mass = m_Mass;
    if (M > 0.0f) {
        c *= 1.0f / M;
    } else {
        M = 1.0f;
        c.SetZero();
        I = 0.0f;
    }
    mass.center = c;
    // b2MassData::I is about the body origin: the inertia about the centre, scaled from the fixtures' mass to
    // the body's, plus m |c|^2. A body that cannot turn gets none (the library keeps its inverse at 0).
    const float central = I > 0.0f ? (I - M * b2Dot(c, c)) * m_Mass / M : 1.0f;
    mass.I = m_FixedAngle ? 0.0f : central + m_Mass * b2Dot(c, c);
    m_Body->SetMassData(&mass);
}

// Pushes the settings into a live body, for when the fields were changed without their setters. It
// also wakes the body, since SetIsKinematic does.
void Rigidbody2D::ApplyStoredValues()
{
    if (m_Body == nullptr)
        return;
    m_Mass = Clamp(m_Mass, 0.0001f, 1000000.0f);
    m_LinearDrag = Clamp(m_LinearDrag, 0.0f, 1000000.0f);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0f, 1000000.0f);
    m_Body->SetLinearDamping(m_LinearDrag);
    // During a one-step turn the damping has to stay at 0; EndRotationOverride applies
    // m_AngularDrag later.
    if (!m_RotationOverridePending)
        m_Body->SetAngularDamping(m_AngularDrag);
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    m_Body->SetFixedRotation(m_FixedAngle);
    // Both a type change and a change of fixed rotation make the library recompute the mass by its
    // own rule, so this comes after them.
    RecomputeMassData();
    m_HasPreviousPose = false;
    m_Body->SetBullet(m_CollisionDetection == 1);
    SetSleepingMode(m_SleepingMode);
}

void Rigidbody2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy())
        return;
    if (m_Body == nullptr)
        EnsureBody();
    // Stored values are pushed if neither bit 1 nor bit 4 is set: modes 0 and 2 do it, modes 1, 4
    // and 5 do not.
    if ((awakeMode & 5) == 0)
        ApplyStoredValues();
    // Bit 4 has the colliders on this object and below make their shapes again, which must wait
    // until the body exists. They are gathered first and rebuilt afterwards, so the hierarchy is
    // not being walked during the rebuild.
    if ((awakeMode & 4) != 0) {
        std::vector<Collider2D*> colliders;
        if (Transform* transform = TransformOf(*this))
            CollectColliders(*transform, colliders);
        for (Collider2D* collider : colliders)
            collider->RecreateShapes(false, nullptr);
    }
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = Clamp(mass, 0.0001f, 1000000.0f);
    // The inertia scales with the mass, so the whole mass data is set again and not the mass
    // alone.
    RecomputeMassData();
}

void Rigidbody2D::SetDrag(float drag)
{
    m_LinearDrag = Clamp(drag, 0.0f, 1000000.0f);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = Clamp(drag, 0.0f, 1000000.0f);
    // The new drag is stored at once but waits for EndRotationOverride while a one-step turn is
    // pending.
    if (m_Body != nullptr && !m_RotationOverridePending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    // NaN is stored as it is, while infinities are clamped to the limits. Neither NaN nor 0 wakes
    // the body below.
    m_GravityScale = std::isnan(scale) ? scale : std::clamp(scale, -1000000.0f, 1000000.0f);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0f && !std::isnan(m_GravityScale))
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation(fixed);
    RecomputeMassData();
}

// Wakes the body even if the type stays the same, and stops its motion when it becomes kinematic.
void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type) {
        m_Body->SetType(type);
        // SetType has just applied the library's mass rule; this restores m_Mass for a body turned
        // dynamic and returns early for a kinematic one.
        RecomputeMassData();
    }
    m_Body->SetAwake(true);
    if (kinematic) {
        // The velocity on the body now belongs to the pending turn and must last until it is done.
        // Clearing the saved value instead means the body stops turning once the override ends.
        if (m_RotationOverridePending) {
            m_SavedAngularVelocity = 0.0f;
        } else {
            m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            m_Body->SetAngularVelocity(0.0f);
        }
    }
}

void Rigidbody2D::SetInterpolation(int mode)
{
    m_Interpolate = UInt8(mode >= 0 && mode <= 2 ? mode : 0);
    // Drops the previous pose, so that the new mode does not start from one recorded under the old
    // mode.
    m_HasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && m_Body != nullptr)
        manager->AddRigidbody(*this);
}

// An unknown mode becomes 1. On a live body mode 2 merely allows sleep; its asleep start takes
// effect in EnsureBody.
void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = UInt8(mode >= 0 && mode <= 2 ? mode : 1);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(m_SleepingMode != 0);
    if (m_SleepingMode == 0)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetCollisionDetection(int mode)
{
    m_CollisionDetection = UInt8(mode == 1 ? 1 : 0);
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == 1);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLinearVelocity()) : Vector2f(0.0f, 0.0f);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    // During a one-step turn the body holds a temporary speed, so the saved one is reported.
    return (m_RotationOverridePending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kRadiansToDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degrees)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetAngularVelocity(degrees / kRadiansToDegrees);
}

// A force is gathered by the library and acts over the next step, while an impulse changes the
// velocity at once. Any mode other than kForceMode2DForce counts as an impulse.
void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    m_Body->SetAwake(true);
    if (mode == kForceMode2DForce)
        m_Body->ApplyForceToCenter(ToB2(force), true);
    else
        m_Body->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr)
        return;
    // Turns the force from body space into world space by the body's rotation alone; AddForce then
    // checks the body type.
    AddForce(FromB2(b2Mul(m_Body->GetTransform().q, ToB2(force))), mode);
}

// Force and position are both in world space. A line of force that misses the centre of mass also
// produces a torque.
void Rigidbody2D::AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    m_Body->SetAwake(true);
    if (mode == kForceMode2DForce) {
        m_Body->ApplyForce(ToB2(force), ToB2(position), true);
        return;
    }
    // The library's impulse multiplies by its inverse inertia, 0 for a body that cannot turn.
    m_Body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    m_Body->SetAwake(true);
    if (mode == kForceMode2DForce)
        m_Body->ApplyTorque(torque, true);
    else
        m_Body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::WakeUp()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

void Rigidbody2D::Sleep()
{
    // Putting a body to sleep in Box2D also zeroes its velocities and clears the forces gathered
    // so far.
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

// Appends to the vector and returns how many were added. A collider with several fixtures is added
// once, but entries already in the vector are not checked: with 2 entries present and 3 fixtures
// from 2 colliders, it returns 2 and the vector holds 4.
int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& colliders) const
{
    if (m_Body == nullptr)
        return 0;
    const size_t before = colliders.size();
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        Collider2D* collider = FixtureOwner(fixture);
        if (collider != nullptr &&
            std::find(colliders.begin() + long(before), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return int(colliders.size() - before);
}

// Gives back the angular velocity saved by RotateTowardsOnce and the stored drag. Does nothing if
// no turn is pending.
void Rigidbody2D::EndRotationOverride()
{
    if (!m_RotationOverridePending || m_Body == nullptr)
        return;
    m_RotationOverridePending = false;
    if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Turns the body by velocity instead of placing it, choosing a speed that covers the difference in
// one fixed step.
void Rigidbody2D::RotateTowardsOnce(float targetAngle)
{
    if (m_Body == nullptr)
        return;
    const float raw = targetAngle - m_Body->GetAngle();
    // Wraps the difference to the shorter way round. From 10 to 350 degrees raw is 340 and the
    // result is -20 degrees, or -0.349 radians; with a step of 0.02 that asks for about -17.5
    // radians per second.
    const float difference = std::atan2(std::sin(raw), std::cos(raw));
    // A second call before the override ends must not save, or the temporary speed would replace
    // the real one.
    if (!m_RotationOverridePending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody) {
        TimeManager* time = GetTimeManagerPtr();
        const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
        if (dt > 0.0f) {
            m_Body->SetAngularVelocity(difference / dt);
            if (difference != 0.0f)
                m_Body->SetAwake(true);
        }
    }
    // Any damping would slow the turn within the step and leave it short of the target.
    m_Body->SetAngularDamping(0.0f);
    m_RotationOverridePending = true;
}

void Rigidbody2D::ResetNonFiniteBody()
{
    if (m_Body == nullptr)
        return;
    // Places the body at the origin without rotation, and below also without motion, so that
    // finite numbers replace its pose and velocities. The joints are remade last, from the new
    // pose.
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody) {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    RecreateJoints();
}

void Rigidbody2D::RecreateJoints()
{
    // Each joint on the body is made again, so that its anchors follow the moved body.
    for (Joint2D* joint : AttachedJoints())
        joint->RecreateJoint(false);
}

// Returns a separate list because callers destroy or remake the joints, which changes the body's
// own joint list during a walk. Joints without an owner are left out.
std::vector<Joint2D*> Rigidbody2D::AttachedJoints() const
{
    std::vector<Joint2D*> joints;
    if (m_Body == nullptr)
        return joints;
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = JointOwner(edge->joint))
            joints.push_back(joint);
    return joints;
}

// Flag 1 means the position changed and 2 the rotation; 8 alone remakes the joints, and 0x20 hands
// the body to the manager again.
void Rigidbody2D::TransformChanged(int flags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool physicsWriting = manager != nullptr && !manager->GetTransformMessagesEnabled();
    // While physics writes transforms, a body ignores its own write, and an awake dynamic body
    // ignores them all because the simulation sets its pose. A sleeping or kinematic body still
    // follows, for example when its parent is moved.
    if (physicsWriting && (m_WritingTransform || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    if ((flags & 0x20) != 0 && manager != nullptr)
        manager->AddRigidbody(*this);
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    const bool positionBit = (flags & 1) != 0, rotationBit = (flags & 2) != 0;
    if (!positionBit && !rotationBit) {
        if ((flags & 8) != 0)
            RecreateJoints();
        return;
    }
    const Vector3f p = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    bool moved = false;
    if (positionBit) {
        // With interpolation mode 1 the transform can differ from the body's pose, so the position
        // counts as moved only if it left the last written one by more than 0.0001 on an axis. A
        // shift of 0.00005 is ignored.
        if (m_HasPreviousPose && m_Interpolate == 1)
            moved = std::fabs(p.x - m_LastWrittenPose.position.x) > 0.0001f ||
                    std::fabs(p.y - m_LastWrittenPose.position.y) > 0.0001f;
        else
            moved = true;
    }
    // Must come after the comparison above, which needs the old pose.
    m_LastWrittenPose = {p, q};
    // The part whose flag is not set is taken from the body, so a pure rotation does not shift it.
    const b2Vec2 target = positionBit ? b2Vec2(p.x, p.y) : m_Body->GetPosition();
    const float angle = rotationBit ? TwistAngleZ(q) : m_Body->GetAngle();
    if (rotationBit || moved) {
        m_Body->SetTransform(target, angle);
        m_Body->SetAwake(true);
        m_CurrentPose = {p, q};
    }
    // A change from outside physics is a jump: the previous pose is dropped so that nothing is
    // blended across it, and a new rotation cancels the pending turn.
    if (!physicsWriting) {
        if (moved)
            m_HasPreviousPose = false;
        if (rotationBit)
            EndRotationOverride();
    }
    RecreateJoints();
}

void Rigidbody2D::ApplyRootMotion(RootMotionRecord& record)
{
    if (m_Body == nullptr || record.applied)
        return;
    // A kinematic body is placed directly, while the other branch steers by velocity and so leaves
    // the step to resolve collisions.
    if (m_Body->GetType() == b2_kinematicBody) {
        m_Body->SetTransform(m_Body->GetPosition() + b2Vec2(record.deltaPosition.x, record.deltaPosition.y),
                             TwistAngleZ(record.targetRotation));
    } else if (Transform* transform = TransformOf(*this)) {
        const Quaternionf q = transform->GetRotation();
        const b2Vec2 v = m_Body->GetLinearVelocity();
        TimeManager* time = GetTimeManagerPtr();
        // Without a time manager the factor is 0, so the animation adds no velocity.
        const float invDt = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const Physics2DSettings* settings = GetPhysics2DSettings();
        const Vector2f gravity = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, -9.81f);
        if (m_GravityScale > 0.0f) {
            // Cancels the share of gravity that the animation replaces. With gravity -9.81, mass
            // 2, gravity scale 1 and weight 0.25, scale is -1.5 and the upward force 14.715
            // against a pull of 19.62, which leaves a quarter of it.
            const float scale = -(1.0f - record.gravityWeight) * m_GravityScale * m_Mass;
            AddForce(Vector2f(gravity.x * scale, gravity.y * scale), kForceMode2DForce);
        }
        const Quaternionf inverse = Conjugate(q);
        const Vector3f delta = Rotate(inverse, record.deltaPosition * invDt);
        const Vector3f current = Rotate(inverse, Vector3f(v.x, v.y, 0.0f));
        // The blend is done in the object's own frame, so its local y counts as vertical even when
        // it is turned. Weight 1 keeps the current vertical speed and 0 takes the animation's;
        // with weight 0.25, current -2 and animated 4, the result is 2.5.
        const Vector3f local(delta.x, record.gravityWeight * current.y + (1.0f - record.gravityWeight) * delta.y,
                             delta.z);
        const Vector3f world = Rotate(q, local);
        m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        if (world.x != 0.0f || world.y != 0.0f)
            m_Body->SetAwake(true);
        RotateTowardsOnce(TwistAngleZ(record.targetRotation));
    }
    m_Body->SetAwake(true);
    // Marks the shared record, so that a second delivery of it returns at the top.
    record.applied = true;
}

// Takes the body apart in order: joints, shapes, contacts, the body itself, then the manager's
// lists.
void Rigidbody2D::Deactivate(int operation)
{
    if (m_Body != nullptr) {
        // The joints on the body go first: the library would destroy them with the body behind their backs.
        for (Joint2D* joint : AttachedJoints())
            joint->DestroyJoint(operation == 1 || operation == 2);
        if (m_Body->GetFixtureList() != nullptr) {
            // The colliders are copied to a list first, since removing shapes changes the fixture
            // list they are found through.
            std::vector<Collider2D*> colliders;
            GetAttachedColliders(colliders);
            const bool stillActive = IsAttached() && GetGameObject().IsActiveInHierarchy();
            for (Collider2D* collider : colliders) {
                // If the object stays active and just this component goes, the colliders make
                // their shapes again, with this body passed along; otherwise the shapes are
                // destroyed.
                if (stillActive)
                    collider->RecreateShapes(false, this);
                else
                    collider->DestroyShapes(false);
            }
        }
        Physics2DManager* manager = GetPhysics2DManager();
        if (manager != nullptr)
            manager->ForgetRigidbodyContacts(*this);
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyBody(m_Body);
        // Cleared at once, so that methods called from here on see no body instead of a dangling
        // pointer.
        m_Body = nullptr;
        if (manager != nullptr)
            manager->RemoveRigidbody(*this);
        else {
            // With no manager left to do it, the list nodes are unlinked here, so no list keeps
            // pointing at this object.
            m_BucketNode.RemoveFromList();
            m_InterpolationNode.RemoveFromList();
        }
    }
    Super::Deactivate(operation);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Rigidbody2D, 50, false)
