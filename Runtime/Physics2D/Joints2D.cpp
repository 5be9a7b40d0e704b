/*
 * Turns the stored settings of the 2D joint components into live Box2D joints and takes those down
 * again. RecreateJoint drives it: the virtual DestroyJoint runs first, then, on an enabled
 * component of an active object, the kind's CreateJoint. That fills a library definition,
 * CreateAnchoredJoint adds the scaled anchors, and CreateJointFromDefinition finds the bodies,
 * checks the world and makes the joint. They share m_Joint: null means no live joint, and creation
 * is refused while it is set, so destruction has to come first. Hinge and slider also carry their
 * reference angle from one library joint to the next, so that a rebuild does not move their zero.
 */
#include "Runtime/Physics2D/Joints2D.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Internal/Physics2DShared.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

using physics2d_internal::Clamp;
using physics2d_internal::IsFiniteVector;
using physics2d_internal::kDegreesToRadians;

// Bound for the joints' numeric settings in either direction. Clamp turns an infinity into the
// nearer bound and NaN into the low one, so what passes through CheckConsistency reaches the
// library finite.
constexpr float kJointLimit = 1000000.0f;

bool ActiveInHierarchy(const Vexil::Component& component)
{
    // The attachment test has to come first: a detached component has no game object to ask, and
    // counts as inactive.
    return component.IsAttached() && component.GetGameObject().IsActiveInHierarchy();
}

// Wakes the body as the library's SetAwake(true) does: only a sleeping body has its sleep time cleared.
void Wake(b2Body* body)
{
    if (body != nullptr && !body->IsAwake())
        body->SetAwake(true);
}

// The joint's reference angle: the one it kept across a rebuild, else the connected body's angle less the own
// body's (both bodies made first, the connected one, which may be the ground body, before the own one).
float ReferenceAngle(Rigidbody2D* own, Rigidbody2D* connected, bool hasSaved, float saved)
{
    // The saved angle wins over the present pose. If a hinge was made at 0 degrees and its body
    // has since swung to 40, measuring again would make 40 the new zero and shift the limits by as
    // much.
    if (hasSaved)
        return saved;
    b2Body* b = GetPhysics2DGroundBody();
    if (connected != nullptr) {
        connected->EnsureBody();
        b = connected->GetBody();
    }
    own->EnsureBody();
    b2Body* a = own->GetBody();
    // Second body less first, as the library measures joint angles, so a new joint starts at angle
    // 0 in whatever pose the bodies have. With the own body at 30 degrees and the connected one at
    // 90 the reference is 60 degrees, held in radians.
    return (b != nullptr ? b->GetAngle() : 0.0f) - (a != nullptr ? a->GetAngle() : 0.0f);
}

// Limits given in the wrong order are swapped.
void Ordered(float& lower, float& upper)
{
    if (lower > upper)
        std::swap(lower, upper);
}

// A motor's speed and force kept within the joints' range (the force not below zero).
void ClampMotor(JointMotor2D& motor)
{
    motor.m_MotorSpeed = Clamp(motor.m_MotorSpeed, -kJointLimit, kJointLimit);
    motor.m_MaximumMotorForce = Clamp(motor.m_MaximumMotorForce, 0.0f, kJointLimit);
}

// A joint about to go: a rebuild keeps the live joint's reference angle for the next one; going away for good
// forgets it.
template <class KitJoint>
void KeepReferenceAngle(b2Joint* joint, bool goingAway, bool& hasSaved, float& saved)
{
    // Runs before the library joint is destroyed, since the angle is read from it. With no live
    // joint and no final removal nothing changes, so an angle saved earlier survives repeated
    // calls. The cast is unchecked: KitJoint must be the type that the calling class's CreateJoint
    // makes.
    if (goingAway) {
        hasSaved = false;
    } else if (joint != nullptr) {
        saved = static_cast<KitJoint*>(joint)->GetReferenceAngle();
        hasSaved = true;
    }
}

}  // namespace

// Reads back the component pointer that CreateJointFromDefinition stored in the definition's user
// data; a null joint gives null.
Joint2D* JointOwner(const b2Joint* joint)
{
    return joint != nullptr ? reinterpret_cast<Joint2D*>(const_cast<b2Joint*>(joint)->GetUserData().pointer) : nullptr;
}

// ---- Joint2D ----

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
Joint2D::~Joint2D() = default;

// The order of the calls is the order of the stored fields, and the bool is padded to four bytes
// before the reference follows. Remap kinds pass over the plain value and visit only the body
// reference.
template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_EnableCollision, "m_EnableCollision");
        transfer.AlignTo4();
    }
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

// Data that stored the flag under m_CollideConnected is still read into m_EnableCollision. The
// last name has to match the one used in Transfer.
void Joint2D::InitializeClass() { RegisterFieldRename("Joint2D", "m_CollideConnected", "m_EnableCollision"); }

void Joint2D::Reset()
{
    Super::Reset();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_EnableCollision = false;
}

void Joint2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Fresh settings reach the library only through a new joint, so the joint is rebuilt in mode 0
    // or when bit 0x04 is set; in other modes the live joint stays as it is.
    if (awakeMode == 0 || (awakeMode & 0x04) != 0)
        RecreateJoint(false);
}

void Joint2D::Deactivate(int operation)
{
    // Operations 1 and 2 count as going away for good and drop the saved reference angle; the
    // others keep it for a later joint. As m_Joint is null afterwards, a further
    // DestroyJoint(false) finds nothing to read and cannot bring a dropped angle back.
    DestroyJoint(operation == 1 || operation == 2);
    Super::Deactivate(operation);
}

// Goes through RecreateJoint rather than CreateJoint, so a joint already there is replaced.
// Disabling and enabling a hinge passes false both times, so it comes back with the reference
// angle it had.
void Joint2D::AddToManager() { RecreateJoint(false); }
void Joint2D::RemoveFromManager() { DestroyJoint(false); }

// The base has no use for the flag; the hinge and slider overrides act on it and then call this.
// Calling it without a live joint is harmless.
void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    // Without a world there is nothing to ask: the library's joints go with their world, and only
    // the pointer is left to clear.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

void Joint2D::RecreateJoint(bool goingAway)
{
    // Must come before creation, as CreateJointFromDefinition gives up while m_Joint is set. The
    // call is virtual, which lets hinge and slider save their angle. If the test below fails, the
    // component is left without a joint.
    DestroyJoint(goingAway);
    if (ActiveInHierarchy(*this) && GetEnabled())
        CreateJoint();
}

// Null when the component is detached or its object has no Rigidbody2D; callers treat both as
// "make no joint".
Rigidbody2D* Joint2D::OwnBody() const
{
    if (!IsAttached())
        return nullptr;
    return static_cast<Rigidbody2D*>(GetGameObject().FindComponentByClassID(Rigidbody2D::GetClassIDStatic()));
}

Rigidbody2D* Joint2D::ConnectedBody() const { return m_ConnectedRigidBody; }

// A missing connected body passes, because the ground body then takes its place. A connected body
// whose object is inactive does not, so no joint is made to it.
bool Joint2D::PassesConnectedBodyGate() const
{
    if (!ActiveInHierarchy(*this))
        return false;
    Rigidbody2D* connected = ConnectedBody();
    return connected == nullptr || ActiveInHierarchy(*connected);
}

// The last step for every joint kind. The caller has already filled the fields of its own
// definition type; this adds those that all definitions share. Whenever a precondition fails it
// returns with m_Joint still null, so callers must not count on a joint afterwards.
void Joint2D::CreateJointFromDefinition(b2JointDef& def)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !ActiveInHierarchy(*this) || m_Joint != nullptr)
        return;
    // A joint on an object without a Rigidbody2D has no body to hold: nothing is made (and nothing is handed to
    // the library as a body).
    Rigidbody2D* own = OwnBody();
    if (own == nullptr)
        return;
    own->EnsureBody();
    b2Body* bodyA = own->GetBody();
    b2Body* bodyB = GetPhysics2DGroundBody();
    if (Rigidbody2D* connected = ConnectedBody()) {
        connected->EnsureBody();
        bodyB = connected->GetBody();
    }
    if (bodyA == nullptr || bodyB == nullptr)
        return;
    // Happens when the connected reference names the joint's own body. The library asserts that
    // the two bodies differ, so this case ends here with a warning.
    if (bodyA == bodyB) {
        const std::string message =
            FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n", GetGameObject().GetName());
        VEXIL_WARNING_OBJECT(message.c_str(), GetInstanceID());
        return;
    }
    // The world refuses joints while it steps (a handler run inside the step): no joint then.
    if (world->IsLocked())
        return;
    // Set before CreateJoint because the library copies the definition while making the joint.
    // JointOwner depends on this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = m_EnableCollision;
    m_Joint = world->CreateJoint(&def);
    // The library does not wake bodies when a joint is made. Two sleeping bodies would otherwise
    // ignore the new joint until something else woke them.
    Wake(bodyA);
    Wake(bodyB);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Joint2D, 230, true)

// ---- AnchoredJoint2D ----

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
AnchoredJoint2D::~AnchoredJoint2D() = default;

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Anchor, "m_Anchor");
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
    }
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // One bad component resets the whole anchor: (NaN, 3) becomes (0, 0), not (0, 3).
    if (!IsFiniteVector(m_Anchor))
        m_Anchor = Vector2f(0, 0);
    if (!IsFiniteVector(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    // The library joint took its anchor when it was made, so a live joint has to be rebuilt to
    // follow. Without one the value is just stored and used by the next creation. Passing false
    // keeps the reference angle of a hinge or slider.
    if (m_Joint != nullptr)
        RecreateJoint(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        RecreateJoint(false);
}

// Library bodies carry no scale, so the object's scale is multiplied in here. An anchor of (0.5,
// 1) on an object scaled by (2, 3) becomes (1, 3). Rotation is left out because the library reads
// the anchor in the body's own rotated frame.
Vector2f AnchoredJoint2D::LocalAnchorA() const
{
    const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    return Vector2f(m_Anchor.x * scale.x, m_Anchor.y * scale.y);
}

// A template because the anchors are fields of each concrete definition type, not of b2JointDef.
// The definition must otherwise be complete, since the joint is made from it straight away.
template <class Definition>
void AnchoredJoint2D::CreateAnchoredJoint(Definition& def)
{
    def.localAnchorA = ToB2(LocalAnchorA());
    def.localAnchorB = ToB2(LocalAnchorB());
    CreateJointFromDefinition(def);
}

// Scaled by the connected object, not by the joint's own. Without a connected body the scale is 1
// and the anchor is a point in the ground body's frame.
Vector2f AnchoredJoint2D::LocalAnchorB() const
{
    Rigidbody2D* connected = ConnectedBody();
    const Transform* transform =
        connected != nullptr && connected->IsAttached() ? connected->GetGameObject().GetTransformPtr() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    return Vector2f(m_ConnectedAnchor.x * scale.x, m_ConnectedAnchor.y * scale.y);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AnchoredJoint2D, 229, true)

template <class TransferFunction>
void JointMotor2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
    transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
}

template <class TransferFunction>
void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_LowerAngle, "m_LowerAngle");
    transfer.Transfer(m_UpperAngle, "m_UpperAngle");
}

template <class TransferFunction>
void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
    transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
}

// ---- DistanceJoint2D ----

DistanceJoint2D::DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
DistanceJoint2D::~DistanceJoint2D() = default;

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
        transfer.AlignTo4();
    }
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Zero, negative and NaN distances all become 0.005, so the length handed to the library stays
    // above zero.
    m_Distance = Clamp(m_Distance, 0.005f, kJointLimit);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CreateJoint()
{
    if (!PassesConnectedBodyGate())
        return;
    b2DistanceJointDef def;
    def.length = m_Distance;
    // A rope holds only the longest distance; otherwise the distance is held rigidly.
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    // With a distance of 3, a rope allows any length from 0 to 3 and pulls only at 3. Otherwise
    // both bounds are 3, which the library solves as a rigid rod.
    def.maxLength = m_Distance;
    // Zero stiffness switches the library's spring off, leaving just the length bounds at work.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    CreateAnchoredJoint(def);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(DistanceJoint2D, 232, false)

// ---- HingeJoint2D ----

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
HingeJoint2D::~HingeJoint2D() = default;

template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.AlignTo4();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.AlignTo4();
        transfer.Transfer(m_AngleLimits, "m_AngleLimits");
    }
}

// The two angles are clamped separately and may stay in the wrong order; CreateJoint puts them
// right in the definition and leaves the stored fields as they are.
void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampMotor(m_Motor);
    m_AngleLimits.m_LowerAngle = Clamp(m_AngleLimits.m_LowerAngle, -kJointLimit, kJointLimit);
    m_AngleLimits.m_UpperAngle = Clamp(m_AngleLimits.m_UpperAngle, -kJointLimit, kJointLimit);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    m_Motor = JointMotor2D();
    m_AngleLimits = JointAngleLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void HingeJoint2D::CreateJoint()
{
    Rigidbody2D* own = PassesConnectedBodyGate() ? OwnBody() : nullptr;
    if (own == nullptr)
        return;
    b2RevoluteJointDef def;
    // May make both bodies as a side effect, and reads their present angles only when no angle was
    // saved.
    def.referenceAngle = ReferenceAngle(own, ConnectedBody(), m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    def.enableLimit = m_UseLimits;
    def.lowerAngle = m_AngleLimits.m_LowerAngle * kDegreesToRadians;
    def.upperAngle = m_AngleLimits.m_UpperAngle * kDegreesToRadians;
    // A lower angle of 45 and an upper of -30 become a range from -30 to 45. The limits count from
    // the reference angle, not from the world's axes.
    Ordered(def.lowerAngle, def.upperAngle);
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    // The shared motor struct holds one maximum: hinge and wheel use it as a torque, the slider as
    // a linear force.
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateAnchoredJoint(def);
}

void HingeJoint2D::DestroyJoint(bool goingAway)
{
    // Has to run before the base call, which destroys the joint and clears m_Joint. The cast type
    // matches the b2RevoluteJointDef used in CreateJoint.
    KeepReferenceAngle<b2RevoluteJoint>(m_Joint, goingAway, m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    Super::DestroyJoint(goingAway);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(HingeJoint2D, 233, false)

// ---- SliderJoint2D ----

SliderJoint2D::SliderJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
SliderJoint2D::~SliderJoint2D() = default;

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Angle, "m_Angle");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.AlignTo4();
        transfer.Transfer(m_Motor, "m_Motor");
        transfer.Transfer(m_UseLimits, "m_UseLimits");
        transfer.AlignTo4();
        transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    }
    // The axis of older data was measured from the body's y axis.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Runs after m_Angle was read and shifts it to the x axis used now: a stored 0 becomes 90,
        // which CreateJoint turns into the axis (0, 1). Data of version 2 is left alone.
        if (transfer.StoredVersionAtMost(1))
            m_Angle += 90.0f;
    }
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampMotor(m_Motor);
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = Clamp(limits.m_LowerTranslation, -kJointLimit, kJointLimit);
    // An upper limit below the lower one is raised to it, not swapped: 5 and 2 become 5 and 5. The
    // swap in CreateJoint therefore matters only for limits that did not pass through here.
    limits.m_UpperTranslation =
        std::max(Clamp(limits.m_UpperTranslation, -kJointLimit, kJointLimit), limits.m_LowerTranslation);
    m_Angle = Clamp(m_Angle, -kJointLimit, kJointLimit);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_Motor = JointMotor2D();
    m_TranslationLimits = JointTranslationLimits2D();
    m_UseMotor = false;
    m_UseLimits = false;
}

void SliderJoint2D::CreateJoint()
{
    Rigidbody2D* own = PassesConnectedBodyGate() ? OwnBody() : nullptr;
    if (own == nullptr)
        return;
    b2PrismaticJointDef def;
    const float angle = m_Angle * kDegreesToRadians;
    // A unit axis in the own body's frame, so it turns with that body: 0 degrees gives (1, 0), 90
    // gives (0, 1).
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.referenceAngle = ReferenceAngle(own, ConnectedBody(), m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    def.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    Ordered(def.lowerTranslation, def.upperTranslation);
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    CreateAnchoredJoint(def);
}

void SliderJoint2D::DestroyJoint(bool goingAway)
{
    // The same order as for the hinge: the angle is read while the joint still lives. The cast
    // type must stay in step with the b2PrismaticJointDef above.
    KeepReferenceAngle<b2PrismaticJoint>(m_Joint, goingAway, m_HasSavedReferenceAngle, m_SavedReferenceAngle);
    Super::DestroyJoint(goingAway);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SliderJoint2D, 234, false)

// ---- SpringJoint2D ----

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
SpringJoint2D::~SpringJoint2D() = default;

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
    }
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = Clamp(m_Distance, 0.005f, kJointLimit);
    // Negative and NaN frequencies become 0, which selects the rigid branch in CreateJoint.
    m_Frequency = Clamp(m_Frequency, 0.0f, kJointLimit);
    m_DampingRatio = Clamp(m_DampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CreateJoint()
{
    if (!PassesConnectedBodyGate())
        return;
    b2DistanceJointDef def;
    def.length = m_Distance;
    // A frequency of 0 would give zero stiffness, a spring that holds nothing, so that case is
    // built as a rigid rod of the set distance instead.
    if (m_Frequency > 0.0f) {
        // A spring of the frequency and damping ratio over the two bodies' masses, free of limits.
        Rigidbody2D* own = OwnBody();
        Rigidbody2D* connected = ConnectedBody();
        if (own == nullptr)
            return;
        // Both bodies must exist before the stiffness is worked out, because it depends on their
        // masses. CreateJointFromDefinition would make them too, but only after that.
        own->EnsureBody();
        if (connected != nullptr)
            connected->EnsureBody();
        b2Body* b = connected != nullptr ? connected->GetBody() : GetPhysics2DGroundBody();
        if (own->GetBody() == nullptr || b == nullptr)
            return;
        def.minLength = 0.0f;
        // An upper bound that is never reached, and a lower one of 0, leave the length to the
        // spring alone.
        def.maxLength = b2_maxFloat;
        // Uses the reduced mass of the pair, or the one mass that is not zero, as with the ground
        // body. Masses of 2 and 2 give 1; at frequency 1 the stiffness is (2 * pi) squared, about
        // 39.5. The masses are read just this once, so a later change of mass shows only after a
        // rebuild.
        b2LinearStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, own->GetBody(), b);
    } else {
        def.minLength = def.maxLength = m_Distance;
        def.stiffness = def.damping = 0.0f;
    }
    CreateAnchoredJoint(def);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SpringJoint2D, 231, false)

// ---- WheelJoint2D ----

template <class TransferFunction>
void JointSuspension2D::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionAtMost(1)) {
            // Older data kept the axis as a vector; none stored counts as (0, 0).
            Vector2f axis(0, 0);
            transfer.Transfer(axis, "m_LocalAxis");
            // Turns the axis into degrees: (0, 1) gives 90, and the (0, 0) of a missing axis gives
            // 0. An axis that is not finite falls back to 90.
            m_Angle = IsFiniteVector(axis) ? std::atan2(axis.y, axis.x) * 0.5f / 3.1415927f * 360.0f : 90.0f;
            // Skips the read of m_Angle below, which would otherwise follow the value just worked
            // out from the axis.
            return;
        }
    }
    transfer.Transfer(m_Angle, "m_Angle");
}

WheelJoint2D::WheelJoint2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
WheelJoint2D::~WheelJoint2D() = default;

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Suspension, "m_Suspension");
        transfer.Transfer(m_UseMotor, "m_UseMotor");
        transfer.AlignTo4();
        transfer.Transfer(m_Motor, "m_Motor");
    }
}

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampMotor(m_Motor);
    m_Suspension.m_DampingRatio = Clamp(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
    m_Suspension.m_Frequency = Clamp(m_Suspension.m_Frequency, 0.0f, kJointLimit);
    m_Suspension.m_Angle = Clamp(m_Suspension.m_Angle, -kJointLimit, kJointLimit);
}

void WheelJoint2D::Reset()
{
    Super::Reset();
    m_Suspension = JointSuspension2D();
    m_Motor = JointMotor2D();
    m_UseMotor = false;
}

void WheelJoint2D::CreateJoint()
{
    Rigidbody2D* connected = ConnectedBody();
    Rigidbody2D* own = OwnBody();
    // Unlike the other kinds, a wheel needs a connected body: the ground body does not stand in
    // for it, and without one no joint is made.
    if (connected == nullptr || own == nullptr || !PassesConnectedBodyGate())
        return;
    own->EnsureBody();
    connected->EnsureBody();
    if (own->GetBody() == nullptr || connected->GetBody() == nullptr)
        return;
    b2WheelJointDef def;
    // Degrees to radians, the reverse of the conversion for older suspension data: 90 / 360 * 2 *
    // pi is about 1.571, which gives the upright axis (0, 1) in the own body's frame.
    const float angle = (m_Suspension.m_Angle / 360.0f * 2.0f) * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    // Like the spring joint, this reads both bodies' masses, which is why they are made and
    // checked first. A frequency of 0 gives zero stiffness and zero damping.
    b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, own->GetBody(),
                      connected->GetBody());
    CreateAnchoredJoint(def);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(WheelJoint2D, 235, false)

VEXIL_INSTANTIATE_TRANSFERS(Joint2D)
VEXIL_INSTANTIATE_TRANSFERS(AnchoredJoint2D)
