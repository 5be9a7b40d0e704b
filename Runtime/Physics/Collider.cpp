/*
 * Ties each collider component to one kit shape and keeps that shape in step with its owner,
 * material, layer, trigger state and transform. BuildWithGeometry finds the nearest rigidbody and
 * adds the shape to its actor, or creates a static actor for this collider alone. The actor's
 * userData tells the two cases apart: it holds the Rigidbody, or null for the collider's own
 * static actor, and release, message and ownership code depend on it. Setters store their value
 * first and touch the kit only while m_Shape exists. The shape's filter words carry layer, contact
 * report request, collider pointer and collision mode.
 */
#include "Runtime/Physics/Collider.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <algorithm>
#include <cmath>

using namespace physicskit;

physicskit::PkVec3 ToKit(const Vector3f& v) { return PkVec3{v.x, v.y, v.z}; }
physicskit::PkQuat ToKit(const Quaternionf& q) { return PkQuat{q.x, q.y, q.z, q.w}; }
// The kit transform takes the rotation before the position, the reverse of this function's
// parameters.
physicskit::PkTransform ToKit(const Vector3f& position, const Quaternionf& rotation)
{
    return PkTransform{ToKit(rotation), ToKit(position)};
}
Vector3f ToVector(const physicskit::PkVec3& v) { return Vector3f(v.x, v.y, v.z); }
Quaternionf ToQuaternion(const physicskit::PkQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

namespace {
// Starting flags only: AddShapeToActor calls ApplyShapeFlags right after creation, which settles
// the trigger, query and simulation flags.
constexpr UInt8 kShapeFlagsAtCreation = eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE | eVISUALIZATION;

// The attachment test must stay first, because GetGameObject is reached only for an attached
// collider.
bool IsActiveAndEnabled(Collider& collider)
{
    return collider.IsAttached() && collider.GetGameObject().IsActiveInHierarchy() && collider.GetEnabled();
}

void HandleLayersChanged(Object* receiver, int, MessageData&) { static_cast<Collider*>(receiver)->ApplyLayer(); }
void HandleForceRecreate(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    if (IsActiveAndEnabled(collider))
        collider.BuildShape(nullptr);
}
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    // The step writes poses back with the switch off: colliders do not answer those writes.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    static_cast<Collider*>(receiver)->HandleTransformChange(data.GetInt());
}

// Takes the translation from column 3 and the rotation from the rest. The result has no place for
// scale, so callers pass matrices built from position and rotation alone.
PkTransform PoseFromMatrix(const Matrix4x4f& matrix)
{
    const Quaternionf rotation = Matrix4x4ToQuaternion(matrix);
    return ToKit(Vector3f(matrix.Get(0, 3), matrix.Get(1, 3), matrix.Get(2, 3)), rotation);
}
}  // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // Without a physics manager the contact offset starts at 0.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
}

Collider::~Collider() = default;

// AcceptsMaterial and AcceptsTrigger decide which fields are in the stream, so a type's answers
// must be the same when writing and reading. Remap transfers see just the material reference, as
// the flags hold no object references.
template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (AcceptsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        if (AcceptsTrigger())
            transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        transfer.AlignTo4();
    }
}

void Collider::InitializeClass()
{
    const int id = Collider::GetClassIDStatic();
    RegisterMessageHandler(id, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterMessageHandler(id, kForceRecreateCollider, &HandleForceRecreate, kMessageParameterNone);
    // Registered with an int parameter because the handler reads the change mask through GetInt.
    RegisterMessageHandler(id, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

// Bit 1 of the mask wins over bit 2: masks 1 and 3 both give 0x21C00, mask 2 gives 0x21400. Both
// results have a zero low byte, which leaves room for the layer in the same filter word.
UInt32 Collider::ContactReportRequest(UInt32 messageMask)
{
    if ((messageMask & 1) != 0)
        return 0x21C00;
    if ((messageMask & 2) != 0)
        return 0x21400;
    return 0;
}

// Searches the collider's own game object first, then its ancestors upwards, so the nearest usable
// body wins. A body equal to ignore, or an inactive one when activeOnly is set, is passed over and
// the search goes on above it. Null means the collider belongs on a static actor.
Rigidbody* Collider::FindOwningRigidbody(Rigidbody* ignore, bool activeOnly) const
{
    if (!IsAttached())
        return nullptr;
    auto usable = [ignore, activeOnly](Vexil::GameObject& gameObject) -> Rigidbody* {
        Rigidbody* body = static_cast<Rigidbody*>(gameObject.FindComponentByClassID(Rigidbody::GetClassIDStatic()));
        if (body != nullptr && body != ignore && (!activeOnly || gameObject.IsActiveInHierarchy()))
            return body;
        return nullptr;
    };
    if (Rigidbody* own = usable(GetGameObject()))
        return own;
    Transform* transform = TransformOf(*this);
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (Rigidbody* body = usable(parent->GetGameObject()))
            return body;
    return nullptr;
}

// Tells which body the shape is on now, whereas FindOwningRigidbody tells which one it should be
// on. Null without a shape and also for a static actor, whose userData is null.
Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

// Falls back to the default kit material when no material is assigned or the assigned one has no
// kit counterpart.
PkMaterial* Collider::ResolveKitMaterial() const
{
    PhysicMaterial* material = m_Material;
    if (material != nullptr && material->GetKitMaterial() != nullptr)
        return material->GetKitMaterial();
    return GetDefaultKitMaterial();
}

// Does nothing without physics, a scene or a game object. The ignore body is skipped in the owner
// search, so a collider can be rebuilt as if that body were absent.
void Collider::BuildWithGeometry(const PkGeometry& geometry, Rigidbody* ignore)
{
    PkPhysics* physics = GetPhysicsObject();
    PkScene* scene = GetPhysicsScene();
    if (physics == nullptr || scene == nullptr || !IsAttached())
        return;
    Rigidbody* body = FindOwningRigidbody(ignore);
    if (body != nullptr) {
        body->EnsureActor(true);
        PkRigidDynamic* actor = body->GetActor();
        VEXIL_FAIL_IF_OBJECT(
            actor == nullptr, GetInstanceID(),
            "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?");
        const int mode = body->GetCollisionDetectionMode();
        // CCD is a flag of the whole actor and is set again with each shape added: modes 1 and 2
        // turn it on, other modes turn it off.
        actor->setRigidBodyFlag(eENABLE_CCD, mode == 1 || mode == 2);
        AddShapeToActor(geometry, *actor, mode, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        // If the local pose can't be computed or isn't finite, the shape stays attached with the
        // pose it got at creation.
        Matrix4x4f local;
        if (ComputeLocalPoseInRigidbody(*TransformOf(*body), local))
            m_Shape->setLocalPose(PoseFromMatrix(local));
        // Keeps the actor's present mass and recomputes only how it is distributed over the
        // shapes. Triggers and other non-simulating shapes cause no update, nor do kinematic
        // bodies.
        if (body->GetImplicitMassDistribution() && (m_Shape->getFlags() & eSIMULATION_SHAPE) != 0 &&
            !body->GetIsKinematic())
            PkRigidBodyExt::setMassAndUpdateInertia(*actor, actor->getMass(), nullptr, false);
        return;
    }
    PkRigidStatic* actor = physics->createRigidStatic(PkTransform());
    VEXIL_FAIL_IF_OBJECT(
        actor == nullptr, GetInstanceID(),
        "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?");
    // Null marks the actor as owned by this collider. It must be set before AddShapeToActor, which
    // reads userData to find a body, and ReleaseShape later uses it to release the whole actor.
    actor->userData = nullptr;
    AddShapeToActor(geometry, *actor, 0, false);
    // With no shape, nothing else refers to the new actor, so it is released here.
    if (m_Shape == nullptr) {
        actor->release();
        return;
    }
    // Placed before it enters the scene, so the scene never sees it at the default pose.
    PlaceStaticActor();
    scene->addActor(*actor);
    MessageMaskChanged(GetGameObject().GetSupportedMessages());
}

// Leaves m_Shape null when the kit refuses the shape, which callers check. When no material can be
// resolved it returns before touching m_Shape.
void Collider::AddShapeToActor(const PkGeometry& geometry, PkRigidActor& actor, int ccdMode, bool collisionsDisabled)
{
    PkMaterial* material = ResolveKitMaterial();
    if (material == nullptr)
        return;
    if (PkGetFoundation() != nullptr)
        PkGetFoundation()->setErrorLevel(eMASK_ALL);
    m_Shape = actor.createShape(geometry, *material, kShapeFlagsAtCreation);
    if (m_Shape == nullptr)
        return;
    // The back pointer from the kit shape to its collider.
    m_Shape->userData = this;
    ApplyShapeFlags(m_IsTrigger);
    // Contact messages wanted by the rigidbody's game object count too, since contacts of this
    // shape are also contacts of the body.
    UInt32 mask = GetGameObject().GetSupportedMessages();
    Rigidbody* body = static_cast<Rigidbody*>(actor.userData);
    if (body != nullptr && body->IsAttached())
        mask |= body->GetGameObject().GetSupportedMessages();
    // Word 0 holds the layer in its low 8 bits and the contact report request above them. Layer 5
    // with request 0x21C00 gives 0x21C05. ApplyLayer and MessageMaskChanged each replace one part
    // and keep the other.
    const UInt32 word0 = ContactReportRequest(mask) | (GetGameObject().GetLayer() & 0xFF);
    UInt32 low = 0, high = 0;
    SplitPointerToWords(this, low, high);
    // Word 2 combines the CCD mode (4 or 12), the actor kind (2 dynamic, 1 static) and 16 when
    // collisions are off. A dynamic actor in mode 2 with collisions off gives 12 + 2 + 16 = 30.
    const UInt32 word2 = (ccdMode == 1   ? 4u
                          : ccdMode == 2 ? 12u
                                         : 0u) |
                         (actor.getType() == PkActorType::eRIGID_DYNAMIC ? 2u : 1u) | (collisionsDisabled ? 16u : 0u);
    // The collider's pointer is split over words 1 and 3 in both sets of filter data. Queries get
    // 0 in word 2, as the mode and actor bits concern simulation only.
    m_Shape->setSimulationFilterData(PkFilterData{word0, low, word2, high});
    m_Shape->setQueryFilterData(PkFilterData{word0, low, 0, high});
    m_Shape->setRestOffset(0.0f);
    m_Shape->setContactOffset(m_ContactOffset);
    SetCollisionsDisabledFlag(collisionsDisabled);
}

// Needs an existing shape. Trigger and simulation are exclusive, so each branch clears the other's
// flag, while scene queries stay on in both.
void Collider::ApplyShapeFlags(bool trigger)
{
    UInt8 flags = m_Shape->getFlags();
    if (trigger) {
        flags = UInt8((flags & 0xF8) | eSCENE_QUERY_SHAPE | eTRIGGER_SHAPE);
    } else {
        flags = UInt8((flags & ~eTRIGGER_SHAPE) | eSCENE_QUERY_SHAPE | eSIMULATION_SHAPE);
        PkRigidActor* actor = m_Shape->getActor();
        const PkGeometryType type = m_Shape->getGeometryType();
        // Triangle meshes and height fields don't simulate on a non-kinematic dynamic actor. They
        // lose the simulation flag but can still be found by queries.
        if (actor->getConcreteType() == eRIGID_DYNAMIC_TYPE &&
            (static_cast<PkRigidDynamic*>(actor)->getRigidBodyFlags() & eKINEMATIC) == 0 &&
            (type == PkGeometryType::eTRIANGLEMESH || type == PkGeometryType::eHEIGHTFIELD))
            flags = UInt8(flags & ~eSIMULATION_SHAPE);
    }
    m_Shape->setFlags(flags);
}

void Collider::SetCollisionsDisabledFlag(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    // Reads the data back and changes only bit 16 of word 2, so layer, pointer and CCD bits
    // survive.
    PkFilterData data = m_Shape->getSimulationFilterData();
    data.word2 = disabled ? (data.word2 | 16u) : (data.word2 & ~16u);
    m_Shape->setSimulationFilterData(data);
}

// Expresses the collider's pose relative to the body, with the body's scale left out. With both
// unrotated, a body at (10, 0, 0) and a collider at (12, 1, 0) give a translation of (2, 1, 0).
// False means the caller must not use the matrix.
bool Collider::ComputeLocalPoseInRigidbody(const Transform& rigidbodyTransform, Matrix4x4f& out) const
{
    Transform* own = TransformOf(*this);
    if (own == nullptr)
        return false;
    Matrix4x4f world;
    ComputeWorldPoseMatrix(*own, world);
    out = rigidbodyTransform.GetWorldToLocalMatrixNoScale();
    out *= world;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            VEXIL_FAIL_IF_OBJECT_V(
                !std::isfinite(out.Get(row, column)), GetInstanceID(), false,
                "Infinity or nan floating point numbers appear when calculating matrices for collider.");
    VEXIL_FAIL_IF_OBJECT_V(!std::isfinite(out.Get(3, 3)), GetInstanceID(), false,
                           "Infinity or nan floating point numbers appear when calculating matrices for collider.");
    return true;
}

void Collider::ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const
{
    out.SetTR(transform.GetPosition(), transform.GetRotation());
}

void Collider::ComputeWorldPoseMatrixWithCenter(const Transform& transform, const Vector3f& centre,
                                                Matrix4x4f& out) const
{
    out.SetTR(transform.TransformPoint(centre), transform.GetRotation());
}

// Moves the shape within its actor. A dynamic, non-kinematic actor already in a scene is woken, so
// that a sleeping body reacts to its moved shape.
void Collider::SetShapeLocalPose(const Matrix4x4f& matrix)
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setLocalPose(PoseFromMatrix(matrix));
    PkRigidActor* actor = m_Shape->getActor();
    if (actor->getConcreteType() == eRIGID_DYNAMIC_TYPE && actor->getScene() != nullptr &&
        (static_cast<PkRigidDynamic*>(actor)->getRigidBodyFlags() & eKINEMATIC) == 0)
        static_cast<PkRigidDynamic*>(actor)->wakeUp();
}

void Collider::SetShapeCenter(Vector3f& center, const Vector3f& value)
{
    if (value == center)
        return;
    center = value;
    // Without a shape the value is only stored. The mask passed here lacks bit 0x20, so the base
    // HandleTransformChange does not rebuild the shape for it.
    if (m_Shape != nullptr)
        HandleTransformChange(int(0x80000003u));
}

// The dimension is a reference to the caller's own field. It must be written before ApplyScale,
// which takes no argument and so can't be told the new value. The mass refresh comes last because
// it depends on the resized shape.
template <class Dimension>
void Collider::AssignShapeDimension(Dimension& dimension, const Dimension& value)
{
    if (value == dimension)
        return;
    dimension = value;
    if (m_Shape == nullptr)
        return;
    ApplyScale();
    RefreshRigidbodyMass();
}

void Collider::SetShapeDimension(Vector3f& dimension, const Vector3f& value) { AssignShapeDimension(dimension, value); }
void Collider::SetShapeDimension(float& dimension, float value) { AssignShapeDimension(dimension, value); }

void Collider::RefreshRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->RecomputeMassProperties();
}

// Sets the pose of the whole actor, so it suits only a collider with its own static actor; on a
// rigidbody's actor it would move the body.
void Collider::PlaceStaticActor()
{
    Transform* transform = TransformOf(*this);
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor()->setGlobalPose(ToKit(transform->GetPosition(), transform->GetRotation()), true);
}

void Collider::PlaceStaticActorAtCenter(const Vector3f& centre)
{
    Transform* transform = TransformOf(*this);
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor()->setGlobalPose(ToKit(transform->TransformPoint(centre), transform->GetRotation()), true);
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // Stored before the rebuild because BuildShapeIfNeeded tests the enabled state. When
    // disabling, the shape is released and the build step then does nothing.
    m_Enabled = enabled;
    ReleaseShape();
    BuildShapeIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    ApplyShapeFlags(trigger);
    // The simulation flag may have changed, and with it the shape's part in the body's mass.
    RefreshRigidbodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    VEXIL_FAIL_IF_OBJECT(!AcceptsMaterial(), GetInstanceID(),
                         (std::string("Setting the Material property is not supported for Colliders of type ") +
                          GetClassStringStatic() + ".")
                             .c_str());
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    // Assigning null puts the default kit material on the shape.
    PkMaterial* kit = ResolveKitMaterial();
    if (kit != nullptr)
        m_Shape->setMaterials(&kit, 1);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    PkRigidActor* actor = m_Shape->getActor();
    PkShape* shape = m_Shape;
    // Cleared before the kit calls, so the collider no longer refers to the shape once it is
    // detached or released.
    m_Shape = nullptr;
    // A rigidbody's actor may carry shapes of other colliders, so only this shape is detached. A
    // static actor was made for this collider and goes as a whole.
    if (actor->userData != nullptr)
        actor->detachShape(*shape, true);
    else
        actor->release();
}

// Acts only on an existing shape; BuildShapeIfNeeded covers the opposite case.
void Collider::RebuildShape()
{
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    BuildShape(nullptr);
}

void Collider::BuildShapeIfNeeded()
{
    if (m_Shape == nullptr && IsActiveAndEnabled(*this))
        BuildShape(nullptr);
}

// Builds the shape with the given body left out of the owner search, so it goes to the next body
// above or to a static actor.
void Collider::RebuildWithout(Rigidbody* rigidbody)
{
    if (IsActiveAndEnabled(*this))
        BuildShape(rigidbody);
}

void Collider::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!IsActiveAndEnabled(*this)) {
        ReleaseShape();
        return;
    }
    // Loading writes fields without going through the setters, so a shape that already exists gets
    // its material and trigger state applied again.
    if (m_Shape != nullptr) {
        if (AcceptsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    BuildShapeIfNeeded();
    RefreshRigidbodyMass();
}

void Collider::Deactivate(int operation)
{
    ReleaseShape();
    // The ignore lists hold raw pointers and each entry is mirrored in the other collider's list.
    // This collider must be taken out of those lists, or they would keep a pointer to it. Its own
    // list tells where to look, so it is cleared last.
    for (Collider* other : m_IgnoredColliders) {
        auto it = std::lower_bound(other->m_IgnoredColliders.begin(), other->m_IgnoredColliders.end(), this);
        if (it != other->m_IgnoredColliders.end() && *it == this)
            other->m_IgnoredColliders.erase(it);
    }
    m_IgnoredColliders.clear();
    Super::Deactivate(operation);
}

// Serves static actors only: a shape on a rigidbody returns early, as its request also depends on
// the body's messages. The layer byte is kept and the request bits are replaced.
void Collider::MessageMaskChanged(UInt32 mask)
{
    if (m_Shape == nullptr || m_Shape->getActor()->userData != nullptr)
        return;
    PkFilterData data = m_Shape->getSimulationFilterData();
    data.word0 = (data.word0 & 0xFF) | ContactReportRequest(mask);
    m_Shape->setSimulationFilterData(data);
}

void Collider::ApplyLayer()
{
    if (m_Shape == nullptr)
        return;
    PkFilterData simulation = m_Shape->getSimulationFilterData();
    PkFilterData query = m_Shape->getQueryFilterData();
    // Keeps the report request and swaps the layer: 0x21C05 moved to layer 9 becomes 0x21C09. Both
    // filter sets must change together, or simulation and queries would use different layers.
    const UInt32 word0 = (simulation.word0 & 0xFFFFFF00u) | (GetGameObject().GetLayer() & 0xFF);
    simulation.word0 = word0;
    query.word0 = word0;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::HandleTransformChange(int mask)
{
    if (m_Shape == nullptr || (mask & 0x20) == 0)
        return;
    // A change with bit 0x20 rebuilds the shape only if the nearest rigidbody is now a different
    // one, for example after reparenting. Going from a body to none, or back, counts as well.
    if (FindOwningRigidbody(nullptr) != GetAttachedRigidbody())
        RebuildShape();
}

// The list is sorted by address, which the binary search needs.
bool Collider::IgnoresCollider(const Collider& other) const
{
    auto it = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), &other);
    return it != m_IgnoredColliders.end() && *it == &other;
}

// Inserts at the sorted position and skips duplicates, so repeating a call changes nothing. Both
// colliders record the pair, so either can be asked.
void Collider::IgnoreCollision(Collider& other)
{
    auto insert = [](std::vector<Collider*>& list, Collider* collider) {
        auto it = std::lower_bound(list.begin(), list.end(), collider);
        if (it == list.end() || *it != collider)
            list.insert(it, collider);
    };
    insert(m_IgnoredColliders, &other);
    insert(other.m_IgnoredColliders, this);
}

// Without a shape this is a zero-sized box at the transform's position, or at the origin if there
// is no transform. Otherwise a box from (1, 0, 0) to (3, 2, 2) gives centre (2, 1, 1) and extents
// (1, 1, 1).
AABB Collider::GetBounds()
{
    Transform* transform = TransformOf(*this);
    if (m_Shape == nullptr) {
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    const PkTransform pose = PkTransformMultiply(m_Shape->getActor()->getGlobalPose(), m_Shape->getLocalPose());
    const PkBounds3 bounds = PkGeometryQuery::getWorldBounds(m_Shape->getGeometry(), pose, 1.0f);
    const Vector3f minimum = ToVector(bounds.minimum), maximum = ToVector(bounds.maximum);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Tests this shape alone, not the scene. On a miss hit is left unchanged.
bool Collider::Raycast(const PhysicsRay& ray, float distance, RaycastHit& hit)
{
    if (m_Shape == nullptr)
        return false;
    // The kit gets its largest finite distance in place of infinity.
    if (distance == std::numeric_limits<float>::infinity())
        distance = PK_MAX_F32;
    const PkTransform pose = PkTransformMultiply(m_Shape->getActor()->getGlobalPose(), m_Shape->getLocalPose());
    PkRaycastHit kitHit;
    // A hit at distance 0 counts as a miss. Written as a negated comparison, the test rejects NaN
    // too.
    if (PkGeometryQuery::raycast(ToKit(ray.origin), ToKit(ray.direction), m_Shape->getGeometry(), pose, distance,
                                 ePOSITION | eNORMAL | eDISTANCE | eUV, 1, &kitHit) == 0 ||
        !(kitHit.distance > 0.0f))
        return false;
    hit.point = ToVector(kitHit.position);
    hit.normal = ToVector(kitHit.normal);
    hit.faceID = SInt32(kitHit.faceIndex);
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    hit.collider = this;
    return true;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Collider, 56, true)
VEXIL_INSTANTIATE_TRANSFERS(Collider)
