/*
 * Turns contacts on effector-marked colliders into forces, drag, one-way passage and altered
 * friction or bounce, and also applies a constant force to a rigid body. Contact begin and
 * pre-solve events are sent to the effector on either side of the contact; contact end takes the
 * stored records out again. Effectors that track contacts keep these records in m_Contacts, and
 * their ApplyEffects methods walk that list with the step's dt. The platform effector instead
 * decides once, at contact begin, and shares its one-way result through a set of contact pointers.
 * Each record must be gone before Box2D destroys its contact.
 */
#include "Runtime/Physics2D/Effectors2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Internal/Box2D.h"
#include "Runtime/Physics2D/Internal/Physics2DShared.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

using physics2d_internal::Clamp;
using physics2d_internal::IsFiniteVector;
using physics2d_internal::kDegreesToRadians;

constexpr float kEffectorLimit = 1000000.0f;
// This is 2 to the power -23, the gap between 1 and the next float. It serves below as the
// smallest usable distance and as slack in an angle test.
constexpr float kFloatEpsilon = 1.1920929e-7f;

// Holds the one-way decision outside the contact, because Box2D enables a contact again at every
// update and the disabled flag alone would last a single step. Keys are bare addresses: an entry
// that outlives its contact could match a new contact allocated at the same place.
std::unordered_set<const b2Contact*> s_OneWayContacts;

// The record of one side of a contact: e the effector's fixture, o the other's.
EffectorContactRecord MakeRecord(b2Contact* contact, bool effectorIsA)
{
    b2Fixture* e = effectorIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    b2Fixture* o = effectorIsA ? contact->GetFixtureB() : contact->GetFixtureA();
    EffectorContactRecord record;
    record.effectorCollider = FixtureOwner(e);
    record.effectorBody = record.effectorCollider != nullptr ? record.effectorCollider->GetBody() : nullptr;
    record.effectorFixture = e;
    record.effectorChildIndex = effectorIsA ? contact->GetChildIndexA() : contact->GetChildIndexB();
    record.otherCollider = FixtureOwner(o);
    record.otherBody = record.otherCollider != nullptr ? record.otherCollider->GetBody() : nullptr;
    record.otherFixture = o;
    record.otherChildIndex = effectorIsA ? contact->GetChildIndexB() : contact->GetChildIndexA();
    record.contact = contact;
    // Box2D's world normal runs from A to B, so users of the record need this flag to turn it into
    // a normal that runs from the effector to the other collider.
    record.effectorIsFixtureA = effectorIsA;
    return record;
}

// The effector of a contact side's collider, when that collider is used by one.
Effector2D* EffectorOf(const b2Fixture* fixture)
{
    Collider2D* collider = FixtureOwner(fixture);
    return collider != nullptr && collider->GetUsedByEffector() ? collider->GetEffector() : nullptr;
}

b2Vec2 ShapeBoxCentre(const b2Fixture* fixture, SInt32 childIndex)
{
    b2AABB box;
    // The child index picks one piece of a shape with several, such as one edge of a chain. The
    // box is aligned to the world axes, so its centre shifts as the body turns and need not be the
    // centre of mass; a force applied there can also spin the body.
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), childIndex);
    return box.GetCenter();
}

// Drag over the step: the velocities of a body that is not static are scaled by 1 / (c dt + 1).
void ApplyDrag(b2Body* body, float drag, float angularDrag, float dt)
{
    // Kinematic bodies pass this test and are slowed too. With drag 5 and dt 0.02 the factor is 1
    // / 1.1, about 0.909; since the divisor never drops below 1 for a positive dt, strong drag
    // slows a body towards zero but cannot reverse it.
    if (body == nullptr || body->GetType() == b2_staticBody)
        return;
    if (drag > 0.0f)
        body->SetLinearVelocity((1.0f / (drag * dt + 1.0f)) * body->GetLinearVelocity());
    if (angularDrag > 0.0f)
        body->SetAngularVelocity(body->GetAngularVelocity() * (1.0f / (angularDrag * dt + 1.0f)));
}

// The contact's world manifold: the normal from fixture A to fixture B and up to two points.
b2WorldManifold WorldManifoldOf(b2Contact* contact)
{
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    return manifold;
}

// The z twist of the collider's transform rotation.
float TransformAngle(const Collider2D* collider)
{
    // A missing or detached collider counts as unrotated, so callers need no check of their own.
    if (collider == nullptr || !collider->IsAttached())
        return 0.0f;
    return TwistAngleZ(collider->GetGameObject().GetTransformPtr()->GetRotation());
}

}  // namespace

bool IsContactMarkedOneWay(const b2Contact* contact) { return s_OneWayContacts.count(contact) != 0; }
void MarkContactOneWay(b2Contact* contact)
{
    // Disabling takes effect on the contact at once, while the set entry lets
    // IsContactMarkedOneWay still answer true after Box2D has enabled the contact again.
    contact->SetEnabled(false);
    s_OneWayContacts.insert(contact);
}
// Erasing a contact that was never marked does nothing, so this can be called for any contact that
// ends.
void ClearContactOneWayMark(const b2Contact* contact) { s_OneWayContacts.erase(contact); }
void ClearAllContactOneWayMarks() { s_OneWayContacts.clear(); }

// Advances a four-word xorshift state and scales the low 23 bits to a fraction. Both ends are
// reachable: bits of 0 give 0 and 0x7FFFFF gives 1. The four words must not all be zero, or every
// later result would be 0 as well.
float EffectorRandom::NextFraction()
{
    const UInt32 t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return float(w & 0x7FFFFFu) * (1.0f / 8388607.0f);
}

// ---- PhysicsUpdateBehaviour2D and ConstantForce2D ----

PhysicsUpdateBehaviour2D::PhysicsUpdateBehaviour2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_FixedUpdateNode(this)
{
}
PhysicsUpdateBehaviour2D::~PhysicsUpdateBehaviour2D() = default;

template <class TransferFunction>
void PhysicsUpdateBehaviour2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// Joins the fixed-update list through the node held in this object, so the node must leave the
// list through RemoveFromManager before the object goes away.
void PhysicsUpdateBehaviour2D::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1); }
void PhysicsUpdateBehaviour2D::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode); }

VEXIL_IMPLEMENT_OBJECT_CLASS(PhysicsUpdateBehaviour2D, 246, true)

ConstantForce2D::ConstantForce2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
ConstantForce2D::~ConstantForce2D() = default;

template <class TransferFunction>
void ConstantForce2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Remap passes skip these fields, which are plain numbers. The order of the calls sets the
    // stored layout.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Force, "m_Force");
        transfer.Transfer(m_RelativeForce, "m_RelativeForce");
        transfer.Transfer(m_Torque, "m_Torque");
    }
}

// Replaces NaN or infinite input with zero, because such a value would spread from the force into
// the body's velocity and position.
void ConstantForce2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFiniteVector(m_Force))
        m_Force = Vector2f(0, 0);
    if (!IsFiniteVector(m_RelativeForce))
        m_RelativeForce = Vector2f(0, 0);
    if (!std::isfinite(m_Torque))
        m_Torque = 0.0f;
}

void ConstantForce2D::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = Vector2f(0, 0);
    m_Torque = 0.0f;
}

void ConstantForce2D::FixedUpdate()
{
    if (!IsAttached())
        return;
    // The body is looked up at every step rather than cached, so a Rigidbody2D added or removed
    // later is picked up without notice. With no body the step does nothing.
    auto* body = static_cast<Rigidbody2D*>(GetGameObject().FindComponentByClassID(Rigidbody2D::GetClassIDStatic()));
    if (body == nullptr)
        return;
    body->AddForce(m_Force, kForceMode2DForce);
    body->AddRelativeForce(m_RelativeForce, kForceMode2DForce);
    // The torque field is scaled from degrees to radians here, so a value of 180 is passed on as
    // about 3.14. The two forces go through unscaled, the first in world axes and the second in
    // the body's own.
    body->AddTorque(m_Torque * kDegreesToRadians, kForceMode2DForce);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(ConstantForce2D, 247, false)

// ---- Effector2D ----

Effector2D::Effector2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Contacts(kMemPhysics2D), m_ManagerNode(this)
{
}

// Unlinks again even after MainThreadCleanup, so no list is left pointing at a destroyed effector.
// Both calls also run for effectors that were never added to the manager.
Effector2D::~Effector2D() { m_ManagerNode.RemoveFromList(); }

template <class TransferFunction>
void Effector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_UseColliderMask, "m_UseColliderMask");
        // The bool takes one byte, so the stream is padded before the four-byte mask; moving this
        // call would change the stored layout.
        transfer.AlignTo4();
        transfer.Transfer(m_ColliderMask, "m_ColliderMask");
    }
}

void Effector2D::MainThreadCleanup()
{
    m_ManagerNode.RemoveFromList();
    Super::MainThreadCleanup();
}

void Effector2D::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Loaded values may differ from those that existing contacts were filtered with, so these
    // awake modes ask for the contacts to be filtered again.
    if (awakeMode == 0 || (awakeMode & 0x04) != 0 || (awakeMode & 0x10) != 0)
        RefreshColliderContacts();
}

void Effector2D::Reset()
{
    Super::Reset();
    m_UseColliderMask = true;
    m_ColliderMask.m_Bits = 0xFFFFFFFFu;
}

void Effector2D::AddToManager()
{
    // Effectors that keep no contact records have nothing to apply per step and stay out of the
    // manager's list.
    if (!TracksContacts())
        return;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddEffector(*this);
}

void Effector2D::RemoveFromManager()
{
    // Without a manager the node is still unlinked directly, so removal works in any shutdown
    // order.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveEffector(*this);
    else
        m_ManagerNode.RemoveFromList();
}

// Asks Box2D to filter again the contacts of each enabled collider on this object that is used by
// an effector. Refilter only flags the work, so the outcome shows at a later world step and not on
// return.
void Effector2D::RefreshColliderContacts()
{
    if (!GetEnabled() || !IsAttached())
        return;
    Vexil::GameObject& gameObject = GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        if (!IsDerivedFromClassID(component.GetClassID(), Collider2D::GetClassIDStatic()))
            continue;
        auto& collider = static_cast<Collider2D&>(component);
        if (!collider.GetEnabled() || !collider.GetUsedByEffector())
            continue;
        for (b2Fixture* fixture : collider.GetFixtures())
            fixture->Refilter();
    }
}

void Effector2D::HandleContactBegin(b2Contact* contact)
{
    // Both sides are tried, since each collider may have its own effector; one contact can
    // therefore produce two records, one from each point of view.
    for (const bool effectorIsA : {true, false}) {
        Effector2D* effector = EffectorOf(effectorIsA ? contact->GetFixtureA() : contact->GetFixtureB());
        if (effector == nullptr)
            continue;
        EffectorContactRecord record = MakeRecord(contact, effectorIsA);
        // Records are stored even while the effector is disabled, so that contacts already
        // touching are known when it is enabled later. The list gets its copy before the callback
        // runs, so changes a callback makes to its record do not reach m_Contacts.
        if (effector->TracksContacts())
            effector->m_Contacts.push_back(record);
        if (effector->GetEnabled())
            effector->OnContactBegin(record);
    }
}

void Effector2D::HandleContactPreSolve(b2Contact* contact)
{
    for (const bool effectorIsA : {true, false}) {
        Effector2D* effector = EffectorOf(effectorIsA ? contact->GetFixtureA() : contact->GetFixtureB());
        if (effector == nullptr || !effector->GetEnabled())
            continue;
        EffectorContactRecord record = MakeRecord(contact, effectorIsA);
        effector->OnContactPreSolve(record);
    }
}

// Removes at most one record per side, matching the one added per side at contact begin. If both
// colliders share an effector, the two passes remove its two records. A record left behind would
// hold a dangling contact pointer for ApplyEffects.
void Effector2D::HandleContactEnd(b2Contact* contact)
{
    for (const b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        Collider2D* collider = FixtureOwner(fixture);
        // Unlike EffectorOf, this ignores the used-by-effector flag: the flag may have been
        // cleared since the contact began, and the record must still go.
        Effector2D* effector = collider != nullptr ? collider->GetEffector() : nullptr;
        if (effector == nullptr)
            continue;
        dynamic_array<EffectorContactRecord>& contacts = effector->m_Contacts;
        auto it = std::find_if(contacts.begin(), contacts.end(),
                               [contact](const EffectorContactRecord& record) { return record.contact == contact; });
        if (it == contacts.end())
            continue;
        // Later records move up.
        std::copy(it + 1, contacts.end(), it);
        contacts.pop_back();
    }
}

bool Effector2D::UsesColliderMask(const Collider2D& collider)
{
    return collider.GetUsedByEffector() && collider.GetEffector() != nullptr &&
           collider.GetEffector()->m_UseColliderMask;
}

// Both colliders must exist and be enabled, and each must accept the other. A collider not used by
// an effector accepts anything, so with one effector involved only its side can refuse. The mask
// is tested without reading m_UseColliderMask, which UsesColliderMask reports separately.
bool Effector2D::ShouldCollide(Collider2D* a, Collider2D* b)
{
    const auto allows = [](const Collider2D& self, const Collider2D& other) {
        if (!self.GetUsedByEffector())
            return true;
        const Effector2D* effector = self.GetEffector();
        // A collider flagged for effector use but without an effector refuses every contact, as
        // does one whose effector vetoes contacts. The other collider must be attached because its
        // layer is read from its game object.
        if (effector == nullptr || effector->VetoesContacts() || !other.IsAttached())
            return false;
        const UInt32 layer = other.GetGameObject().GetLayer();
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        // Layer 8, for example, tests bit 0x100 of the mask.
        if (layer > 31 || (effector->m_ColliderMask.m_Bits & (1u << layer)) == 0)
            return false;
        const b2Body* body = other.GetBody();
        // Other colliders on a static body are refused, while one with no body at all is accepted.
        return body == nullptr || body->GetType() != b2_staticBody;
    };
    return a != nullptr && b != nullptr && a->GetEnabled() && b->GetEnabled() && allows(*a, *b) && allows(*b, *a);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Effector2D, 248, true)

// ---- AreaEffector2D ----

AreaEffector2D::AreaEffector2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
AreaEffector2D::~AreaEffector2D() = default;

template <class TransferFunction>
void AreaEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_UseGlobalAngle, "m_UseGlobalAngle");
        transfer.AlignTo4();
        transfer.Transfer(m_ForceAngle, "m_ForceAngle");
        transfer.Transfer(m_ForceMagnitude, "m_ForceMagnitude");
        transfer.Transfer(m_ForceVariation, "m_ForceVariation");
        transfer.Transfer(m_Drag, "m_Drag");
        transfer.Transfer(m_AngularDrag, "m_AngularDrag");
        transfer.Transfer(m_ForceTarget, "m_ForceTarget");
        transfer.AlignTo4();
    }
    // Older data measured its angle in world space.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Runs after the fields are transferred, so it overrides whatever m_UseGlobalAngle
        // received. Without it, version 1 angles would be turned by the object's rotation.
        if (transfer.StoredVersionAtMost(1))
            m_UseGlobalAngle = true;
    }
}

// Lets data stored under the name m_ForceDirection be read into m_ForceAngle.
void AreaEffector2D::InitializeClass() { RegisterFieldRename("AreaEffector2D", "m_ForceDirection", "m_ForceAngle"); }

void AreaEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    // The angle is clamped and not wrapped: 450 becomes 359.9999, not 90.
    m_ForceAngle = Clamp(m_ForceAngle, -359.9999f, 359.9999f);
    m_ForceMagnitude = Clamp(m_ForceMagnitude, -kEffectorLimit, kEffectorLimit);
    m_ForceVariation = Clamp(m_ForceVariation, -kEffectorLimit, kEffectorLimit);
    m_Drag = Clamp(m_Drag, 0.0f, kEffectorLimit);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0f, kEffectorLimit);
    if (m_ForceTarget > 1)
        m_ForceTarget = 0;
}

void AreaEffector2D::Reset()
{
    Super::Reset();
    m_ForceAngle = 0.0f;
    m_ForceMagnitude = 10.0f;
    m_ForceVariation = 0.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.0f;
    m_ForceTarget = 0;
    m_UseGlobalAngle = false;
}

void AreaEffector2D::ApplyEffects(float dt)
{
    // One random draw serves all contacts of the step, so every body feels the same force.
    // Magnitude 10 with variation 4 and a fraction of 0.5 gives 12; at an angle of 90 degrees that
    // is a force of about (0, 12).
    const float magnitude = m_ForceMagnitude + m_ForceVariation * m_Random.NextFraction();
    float angle = m_ForceAngle * kDegreesToRadians;
    if (!m_UseGlobalAngle && IsAttached())
        angle += TwistAngleZ(GetGameObject().GetTransformPtr()->GetRotation());
    const b2Vec2 force(magnitude * std::cos(angle), magnitude * std::sin(angle));
    // Work is done per contact, not per body: a body that touches through two fixtures has two
    // records and gets the force and the drag twice.
    for (const EffectorContactRecord& record : m_Contacts) {
        b2Body* other = record.otherBody;
        if (other == nullptr)
            continue;
        // Only dynamic bodies respond to forces in Box2D. Target 1 pushes at the collider's box
        // centre and may spin the body; otherwise the push goes through the centre of mass. Drag
        // below still reaches kinematic bodies.
        if (other->GetType() == b2_dynamicBody) {
            if (m_ForceTarget == 1)
                other->ApplyForce(force, ShapeBoxCentre(record.otherFixture, record.otherChildIndex), true);
            else
                other->ApplyForceToCenter(force, true);
        }
        ApplyDrag(other, m_Drag, m_AngularDrag, dt);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AreaEffector2D, 249, false)

// ---- PointEffector2D ----

PointEffector2D::PointEffector2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
PointEffector2D::~PointEffector2D() = default;

template <class TransferFunction>
void PointEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_ForceMagnitude, "m_ForceMagnitude");
        transfer.Transfer(m_ForceVariation, "m_ForceVariation");
        transfer.Transfer(m_DistanceScale, "m_DistanceScale");
        transfer.Transfer(m_Drag, "m_Drag");
        transfer.Transfer(m_AngularDrag, "m_AngularDrag");
        transfer.Transfer(m_ForceSource, "m_ForceSource");
        transfer.Transfer(m_ForceTarget, "m_ForceTarget");
        transfer.Transfer(m_ForceMode, "m_ForceMode");
        transfer.AlignTo4();
    }
}

void PointEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_ForceMagnitude = Clamp(m_ForceMagnitude, -kEffectorLimit, kEffectorLimit);
    m_ForceVariation = Clamp(m_ForceVariation, -kEffectorLimit, kEffectorLimit);
    // The lower bound keeps the scale positive, so distance always counts for something in the
    // falloff.
    m_DistanceScale = Clamp(m_DistanceScale, 0.0001f, kEffectorLimit);
    m_Drag = Clamp(m_Drag, 0.0f, kEffectorLimit);
    m_AngularDrag = Clamp(m_AngularDrag, 0.0f, kEffectorLimit);
    if (m_ForceSource > 1)
        m_ForceSource = 0;
    if (m_ForceTarget > 1)
        m_ForceTarget = 0;
    // An out-of-range mode becomes 2, the inverse-square falloff, whereas a bad source or target
    // goes back to 0.
    if (m_ForceMode > 2)
        m_ForceMode = 2;
}

void PointEffector2D::Reset()
{
    Super::Reset();
    m_ForceMagnitude = -10.0f;
    m_ForceVariation = 0.0f;
    m_DistanceScale = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.0f;
    m_ForceSource = 0;
    m_ForceTarget = 0;
    m_ForceMode = 0;
}

void PointEffector2D::ApplyEffects(float dt)
{
    // Drawn before the empty check so that the random sequence advances once per step whether or
    // not anything is touching.
    const float fraction = m_Random.NextFraction();
    if (m_Contacts.empty())
        return;
    const float magnitude = m_ForceMagnitude + m_ForceVariation * fraction;
    for (const EffectorContactRecord& record : m_Contacts) {
        b2Body* other = record.otherBody;
        if (other == nullptr)
            continue;
        // The source is the effector collider's box centre for source 1, else the origin of a body
        // that is not static, else the transform's position. If none of these is available it
        // stays at the world origin.
        b2Vec2 source(0.0f, 0.0f);
        if (m_ForceSource == 1 && record.effectorFixture != nullptr) {
            source = ShapeBoxCentre(record.effectorFixture, record.effectorChildIndex);
        } else if (record.effectorBody != nullptr && record.effectorBody->GetType() != b2_staticBody) {
            source = record.effectorBody->GetPosition();
        } else if (record.effectorCollider != nullptr && record.effectorCollider->IsAttached()) {
            const Vector3f p = record.effectorCollider->GetGameObject().GetTransformPtr()->GetPosition();
            source.Set(p.x, p.y);
        }
        const b2Vec2 target =
            m_ForceTarget == 1 ? ShapeBoxCentre(record.otherFixture, record.otherChildIndex) : other->GetWorldCenter();
        const b2Vec2 d = target - source;
        float distance = d.Length();
        b2Vec2 direction = d;
        // Dividing by a near-zero length would blow up, so the tiny vector is kept as it is and
        // the resulting force is almost nothing.
        if (distance < kFloatEpsilon)
            distance = 0.0f;
        else
            direction = (1.0f / distance) * d;
        // The floor of 1 stops the falloff from amplifying the force close to the source. With
        // distance 4, scale 0.5 and magnitude -10, scaled is 2 and the strength is -10, -5 or -2.5
        // for modes 0, 1 and 2. The direction points away from the source, so negative strengths
        // attract.
        const float scaled = std::max(distance * m_DistanceScale, 1.0f);
        const float strength = m_ForceMode == 0   ? magnitude
                               : m_ForceMode == 1 ? magnitude / scaled
                                                  : magnitude / (scaled * scaled);
        if (other->GetType() == b2_dynamicBody)
            other->ApplyForce(strength * direction, target, true);
        ApplyDrag(other, m_Drag, m_AngularDrag, dt);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PointEffector2D, 250, false)

// ---- PlatformEffector2D ----

PlatformEffector2D::PlatformEffector2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
PlatformEffector2D::~PlatformEffector2D() = default;

template <class TransferFunction>
void PlatformEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_UseOneWay, "m_UseOneWay");
        transfer.Transfer(m_UseSideFriction, "m_UseSideFriction");
        transfer.Transfer(m_UseSideBounce, "m_UseSideBounce");
        transfer.AlignTo4();
        transfer.Transfer(m_SideAngleVariance, "m_SideAngleVariance");
    }
}

void PlatformEffector2D::InitializeClass()
{
    RegisterFieldRename("PlatformEffector2D", "m_OneWay", "m_UseOneWay");
    RegisterFieldRename("PlatformEffector2D", "m_SideFriction", "m_UseSideFriction");
    RegisterFieldRename("PlatformEffector2D", "m_SideBounce", "m_UseSideBounce");
}

void PlatformEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Kept just under 90 degrees, measured either way from a normal at right angles to the
    // platform's up direction.
    m_SideAngleVariance = Clamp(m_SideAngleVariance, 0.0f, 89.9999f);
}

void PlatformEffector2D::Reset()
{
    Super::Reset();
    m_UseOneWay = true;
    m_UseSideFriction = false;
    m_UseSideBounce = false;
    m_SideAngleVariance = 0.0f;
}

// Settles one-way passage first and then side friction and bounce. A contact let through returns
// early, since its surface values no longer matter.
void PlatformEffector2D::OnContactBegin(EffectorContactRecord& record)
{
    const bool keepSides = m_UseSideFriction && m_UseSideBounce;
    if (!m_UseOneWay && keepSides)
        return;
    b2Contact* contact = record.contact;
    const b2WorldManifold world = WorldManifoldOf(contact);
    const int pointCount = contact->GetManifold()->pointCount;
    const b2Body* platform = record.effectorBody;
    // A moving platform takes its angle from the simulated body; a static or missing one takes it
    // from the transform. The up vector is (0, 1) turned by that angle.
    const float theta = platform != nullptr && platform->GetType() != b2_staticBody
                            ? platform->GetAngle()
                            : TransformAngle(record.effectorCollider);
    const b2Vec2 up(-std::sin(theta), std::cos(theta));
    if (m_UseOneWay) {
        // With no manifold points there is no valid world point to measure a velocity at, so the
        // contact is let through.
        if (pointCount == 0) {
            MarkContactOneWay(contact);
            return;
        }
        bool throughEverywhere = true;
        for (int i = 0; i < pointCount; ++i) {
            const b2Vec2 p = world.points[i];
            b2Vec2 dv =
                record.otherBody != nullptr ? record.otherBody->GetLinearVelocityFromWorldPoint(p) : b2Vec2(0.0f, 0.0f);
            if (platform != nullptr)
                dv -= platform->GetLinearVelocityFromWorldPoint(p);
            // This is the relative velocity's component along up. At angle 0, dv (3, 2) gives 2
            // and counts as rising through, while (3, -2) gives -2 and lands. Exactly 0 also
            // counts as landing, and a single such point keeps the contact solid.
            if (std::cos(theta) * dv.y - std::sin(theta) * dv.x <= 0.0f) {
                throughEverywhere = false;
                break;
            }
        }
        if (throughEverywhere) {
            MarkContactOneWay(contact);
            return;
        }
    }
    if (keepSides)
        return;
    const b2Vec2 n = record.effectorIsFixtureA ? world.normal : -world.normal;
    const float s = b2Dot(n, up);
    // The added epsilon lets a normal exactly at right angles to up count as a side even with a
    // variance of 0: a wall normal (1, 0) gives s = 0 and is a side, while a top normal (0, 1)
    // gives s = 1 and is not.
    const float threshold = m_SideAngleVariance * kDegreesToRadians + kFloatEpsilon;
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    if (-threshold < s && s < threshold) {
        if (!m_UseSideFriction)
            contact->SetFriction(0.0f);
        if (!m_UseSideBounce)
            contact->SetRestitution(0.0f);
    } else {
        // Values set on a contact persist, so this puts back Box2D's usual mix of the two fixtures
        // for a contact that does not lie on a side.
        contact->SetFriction(b2MixFriction(a->GetFriction(), b->GetFriction()));
        contact->SetRestitution(b2MixRestitution(a->GetRestitution(), b->GetRestitution()));
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PlatformEffector2D, 251, false)

// ---- SurfaceEffector2D ----

SurfaceEffector2D::SurfaceEffector2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
SurfaceEffector2D::~SurfaceEffector2D() = default;

template <class TransferFunction>
void SurfaceEffector2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_SpeedVariation, "m_SpeedVariation");
        transfer.Transfer(m_ForceScale, "m_ForceScale");
        transfer.Transfer(m_UseContactForce, "m_UseContactForce");
        transfer.Transfer(m_UseFriction, "m_UseFriction");
        transfer.Transfer(m_UseBounce, "m_UseBounce");
        transfer.AlignTo4();
    }
}

void SurfaceEffector2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Speed = Clamp(m_Speed, -kEffectorLimit, kEffectorLimit);
    m_SpeedVariation = Clamp(m_SpeedVariation, -kEffectorLimit, kEffectorLimit);
    // A scale of 1 reaches the belt's speed in one step and 0 applies no push; more than 1 would
    // overshoot.
    m_ForceScale = Clamp(m_ForceScale, 0.0f, 1.0f);
}

void SurfaceEffector2D::Reset()
{
    Super::Reset();
    m_Speed = 1.0f;
    m_SpeedVariation = 0.0f;
    m_ForceScale = 0.1f;
    m_UseContactForce = false;
    m_UseFriction = true;
    m_UseBounce = true;
}

void SurfaceEffector2D::OnContactBegin(EffectorContactRecord& record)
{
    // The zeroes are set once at contact begin and stay with the contact, so changing these
    // switches later affects only contacts that begin afterwards.
    if (!m_UseFriction)
        record.contact->SetFriction(0.0f);
    if (!m_UseBounce)
        record.contact->SetRestitution(0.0f);
}

void SurfaceEffector2D::ApplyEffects(float)
{
    for (const EffectorContactRecord& record : m_Contacts) {
        const b2WorldManifold world = WorldManifoldOf(record.contact);
        // Drawn per contact, so bodies on the same belt can get different speeds, and drawn before
        // the skip so that each record uses up one number.
        const float speed = m_Speed + m_SpeedVariation * m_Random.NextFraction();
        b2Body* other = record.otherBody;
        if (other == nullptr || other->GetType() != b2_dynamicBody)
            continue;
        // Along the surface's tangent t = (n.y, -n.x), whatever way the surface faces: the speed along t moves
        // the force scale's fraction of the way to the belt's speed.
        const b2Vec2 n = record.effectorIsFixtureA ? world.normal : -world.normal;
        // For a top surface with normal (0, 1) this gives (1, 0), so a positive speed carries
        // bodies to the right.
        const b2Vec2 t(n.y, -n.x);
        const float along = b2Dot(other->GetLinearVelocity(), t);
        // With speed 3, along 1, scale 0.1 and mass 2 the impulse is 0.4, which raises the speed
        // along t to 1.2. Multiplying by mass makes the change in speed the same for light and
        // heavy bodies. An impulse changes velocity at once, so dt is not used and a body's next
        // contact in this loop sees the new speed.
        const b2Vec2 impulse = ((speed - along) * m_ForceScale * other->GetMass()) * t;
        // Pushing at the first contact point can also spin the body; the centre of mass is used
        // when the option is off or the contact has no points.
        const b2Vec2 at = m_UseContactForce && record.contact->GetManifold()->pointCount > 0 ? world.points[0]
                                                                                             : other->GetWorldCenter();
        other->ApplyLinearImpulse(impulse, at, true);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SurfaceEffector2D, 252, false)

VEXIL_INSTANTIATE_TRANSFERS(PhysicsUpdateBehaviour2D)
VEXIL_INSTANTIATE_TRANSFERS(Effector2D)
