/*
 * Drives a capsule through the physics scene and keeps it and the Transform in step. BuildShape
 * turns the stored settings into a kit controller, the size setters and HandleTransformChange push
 * later changes into it, and Move sweeps it, delivers the hits as messages and writes the new
 * position back. Root motion arrives through a message handler, gets gravity mixed in and ends in
 * Move. Hits travel through one file-wide list that the report callback fills during the sweep.
 * The controller manager must exist before BuildShape runs; otherwise the component has no
 * controller and Move answers 0.
 */
#include "Runtime/Physics/CharacterController.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/RootMotionRecord.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

using namespace physicskit;

namespace {

// Null until CreateControllerManager has run and again after the release, so BuildShape tests it
// before use.
PkControllerManager* s_ControllerManager = nullptr;

Collider* ColliderOfShape(const PkShape* shape)
{
    // The cast is unchecked: a shape's userData must hold a Collider or null. BuildShape stores
    // the controller in its own shape for this reason.
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

bool LayersIgnoreEachOther(const Collider& a, const Collider& b)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager, or with an unattached collider, there is no layer to compare and the pair
    // counts as not ignored. The attachment tests must stay ahead of the GetGameObject calls.
    return manager != nullptr && a.IsAttached() && b.IsAttached() &&
           manager->GetIgnoreLayerCollision(a.GetGameObject().GetLayer(), b.GetGameObject().GetLayer());
}

// Either side may hold the ignore entry, so both are asked.
bool IgnoredPair(const Collider& a, const Collider& b) { return a.IgnoresCollider(b) || b.IgnoresCollider(a); }

// The hits of the move in progress; a move takes them over before it delivers them.
std::vector<ControllerHitRecord> s_Hits;

Vector3f ExtendedToVector(const PkExtendedVec3& v) { return Vector3f(float(v.x), float(v.y), float(v.z)); }
PkExtendedVec3 ToExtended(const Vector3f& v) { return PkExtendedVec3{v.x, v.y, v.z}; }

// The kit calls this while the controller's move is still running. It therefore only records;
// sending messages from here would run handlers in the middle of the sweep.
class ControllerHitReport final : public PkUserControllerHitReport {
public:
    void onShapeHit(const PkControllerShapeHit& hit) override { Record(hit, ColliderOfShape(hit.shape)); }
    void onControllerHit(const PkControllersHit& hit) override
    {
        Record(hit, hit.other != nullptr ? static_cast<Collider*>(hit.other->getUserData()) : nullptr);
    }
    void onObstacleHit(const PkControllerObstacleHit&) override {}

private:
    static void Record(const PkControllerHit& hit, Collider* other)
    {
        auto* self =
            hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->getUserData()) : nullptr;
        // Dropping a hit here spares Move the work when the game object has no receiver. It also
        // ensures that a stored record has a non-null other collider, which Move passes on without
        // a test.
        if (self == nullptr || other == nullptr || !self->IsAttached() ||
            !self->GetGameObject().HasMessageReceiver(kOnControllerColliderHit))
            return;
        ControllerHitRecord record;
        record.other = other;
        record.point = ExtendedToVector(hit.worldPos);
        record.normal = ToVector(hit.worldNormal);
        record.moveDirection = ToVector(hit.dir);
        record.moveLength = hit.length;
        s_Hits.push_back(record);
    }
};

ControllerHitReport s_HitReport;

// Controllers block each other when their layers collide and neither ignores the other.
class ControllerFilterCallback final : public PkControllerFilterCallback {
public:
    bool filter(const PkController& a, const PkController& b) override
    {
        auto* first = static_cast<Collider*>(a.getUserData());
        auto* second = static_cast<Collider*>(b.getUserData());
        // A controller without an owner cannot be checked for ignores, so it blocks.
        if (first == nullptr || second == nullptr)
            return true;
        return !LayersIgnoreEachOther(*first, *second) && !IgnoredPair(*first, *second);
    }
};

ControllerFilterCallback s_ControllerFilter;

// The frame's delta and its inverse; the nominal 0.02 s without a time manager.
float FrameDelta()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.02f;
}
float InverseFrameDelta()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetInvDeltaTime() : 50.0f;
}

void HandleRootMotion(Object* receiver, int, MessageData& data)
{
    if (void* record = data.GetPointer())
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*static_cast<RootMotionRecord*>(record));
}

}  // namespace

// What the controller's sweeps may hit: not itself, not its own hierarchy, not ignored layers or pairs.
class ControllerContactFilter final : public PkQueryFilterCallback {
public:
    explicit ControllerContactFilter(CharacterController& self) : m_Self(self) {}
    PkQueryHitType preFilter(const PkFilterData&, const PkShape* shape, const PkRigidActor*, uint16_t&) override
    {
        // Geometry that cannot be traced to a Collider blocks, here and below, so unknown shapes
        // stay solid.
        if (shape == nullptr)
            return PkQueryHitType::eBLOCK;
        // The sweep starts inside the controller's own shape, which would otherwise count as an
        // obstacle.
        if (shape == m_Self.m_Shape)
            return PkQueryHitType::eNONE;
        Collider* other = ColliderOfShape(shape);
        if (other == nullptr)
            return PkQueryHitType::eBLOCK;
        if (LayersIgnoreEachOther(m_Self, *other) || IgnoredPair(m_Self, *other))
            return PkQueryHitType::eNONE;
        // The walk starts at the other collider's own Transform and climbs. It thus ignores
        // colliders on the same object and on its descendants, while a collider on a parent of the
        // controller still blocks.
        const Transform* own = TransformOf(m_Self);
        for (const Transform* t = TransformOf(*other); t != nullptr && own != nullptr; t = t->GetParent())
            if (t == own)
                return PkQueryHitType::eNONE;
        return PkQueryHitType::eBLOCK;
    }
    // Move requests pre-filtering only, so decisions about what blocks belong in preFilter.
    PkQueryHitType postFilter(const PkFilterData&, const PkQueryHit&) override { return PkQueryHitType::eBLOCK; }

private:
    CharacterController& m_Self;
};

void CreateControllerManager(PkScene& scene)
{
    // A second call replaces the manager instead of losing the earlier one.
    ReleaseControllerManager();
    s_ControllerManager = PkCreateControllerManager(scene);
}

void ReleaseControllerManager()
{
    if (s_ControllerManager != nullptr)
        s_ControllerManager->release();
    s_ControllerManager = nullptr;
}

PkControllerManager* GetControllerManager() { return s_ControllerManager; }

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
CharacterController::~CharacterController() = default;

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Height, "m_Height", 0x800);
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
        transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
        transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
        transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
        transfer.Transfer(m_Center, "m_Center");
    }
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Data stored as version 1 or lower gets its slope limit capped: 60 becomes 45, while 30
        // stays 30.
        if (transfer.StoredVersionAtMost(1))
            m_SlopeLimit = std::min(m_SlopeLimit, 45.0f);
    }
}

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnAnimatorMoveBuiltin, &HandleRootMotion, kMessageParameterRootMotion);
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0.001f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Center = Vector3f(0, 0, 0);
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void CharacterController::AwakeFromLoad(int awakeMode)
{
    // An inactive object gets no controller here. Waking twice is harmless to the count, because
    // BuildShape releases the previous controller before it makes the next.
    if (IsAttached() && GetGameObject().IsActiveInHierarchy())
        BuildShape(nullptr);
    Super::AwakeFromLoad(awakeMode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        VEXIL_ERROR_OBJECT("A Character Controller cannot be a trigger.", GetInstanceID());
    // Cleared whatever was asked for; a request for true is only logged.
    m_IsTrigger = false;
}

// The stored height covers the whole capsule, while the kit wants the cylinder alone, so two
// scaled radii are taken off. With radius 0.5, height 2 and scale (1, 2, 3), the radius is 0.5 * 3
// = 1.5 and the cylinder 4 - 3 = 1. Absolute values let mirrored scales through, and the 1e-5
// floors keep both results positive: a capsule shorter than its two caps becomes nearly a sphere.
void CharacterController::ComputeControllerDimensions(float& radius, float& height) const
{
    const Transform* transform = TransformOf(*this);
    const Vector3f s = transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    const float r0 = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    const float c = std::max(std::fabs(m_Height * s.y), 1e-5f) - 2.0f * r0;
    radius = std::max(r0, 1e-5f);
    height = std::max(c, 1e-5f);
}

Vector3f CharacterController::WorldCenter() const
{
    const Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

void CharacterController::BuildShape(Rigidbody*)
{
    PkCapsuleControllerDesc desc;
    desc.position = ToExtended(WorldCenter());
    desc.upDirection = PkVec3{0, 1, 0};
    // The kit takes the cosine of the angle, not degrees: 45 becomes about 0.707. Limits above 90
    // would turn negative and are held at 0.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit / 360.0f * 2.0f * 3.1415927f), 0.0f);
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = 10.0f;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.material = GetDefaultKitMaterial();
    // Callbacks read this untyped pointer back both as Collider and as CharacterController, which
    // requires the Collider base to sit at the object's own address.
    desc.userData = this;
    desc.reportCallback = &s_HitReport;
    ComputeControllerDimensions(desc.radius, desc.height);
    desc.climbingMode = PkCapsuleClimbingMode::eCONSTRAINED;

    // The old controller goes before the validity test, so rejected settings leave the component
    // with none rather than with one built from outdated values.
    ReleaseShape();
    VEXIL_FAIL_IF_OBJECT(!desc.isValid(), GetInstanceID(), "CharacterController settings are invalid.");
    if (s_ControllerManager == nullptr)
        return;
    m_Controller = s_ControllerManager->createController(desc);
    if (m_Controller == nullptr)
        return;
    PkShape* shape = nullptr;
    m_Controller->getActor()->getShapes(&shape, 1);
    m_Shape = shape;
    if (m_Shape == nullptr)
        return;
    // Sweeps by other controllers find this component through the shape, not through the
    // controller's user data, so both must be set.
    m_Shape->userData = this;
    // The component's address is split over word1 and word3 and written to the simulation and the
    // query data alike. The remaining words keep what the kit shape already had.
    UInt32 low = 0, high = 0;
    SplitPointerToWords(this, low, high);
    PkFilterData simulation = m_Shape->getSimulationFilterData();
    PkFilterData query = m_Shape->getQueryFilterData();
    simulation.word1 = query.word1 = low;
    simulation.word3 = query.word3 = high;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    ApplyLayer();
    SetCollisionsDisabledFlag(false);
}

void CharacterController::ReleaseShape()
{
    if (m_Controller != nullptr)
        m_Controller->release();
    // The shape belongs to the controller's actor, so its pointer is dropped along with the
    // controller and not released separately.
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::ApplyScale()
{
    // Without a controller the stored values are enough; BuildShape computes the dimensions from
    // them later.
    if (m_Controller == nullptr)
        return;
    float radius = 0, height = 0;
    ComputeControllerDimensions(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    // A new radius changes the cylinder too, because the total height stays fixed. At height 2 and
    // scale 1, going from 0.5 to 0.75 shrinks the cylinder from 1 to 0.5.
    ApplyScale();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ApplyScale();
}

void CharacterController::HandleTransformChange(int mask)
{
    // Move sets m_MovingTransform around its own write. Reacting to that write would put the
    // controller back where it already is and clear the fall speed on each move.
    if (m_Controller == nullptr || m_MovingTransform)
        return;
    if ((mask & 8) != 0)
        ApplyScale();
    if ((mask & 1) != 0) {
        m_Controller->setPosition(ToExtended(WorldCenter()));
        // A position set from outside is a teleport, so the speed of an earlier fall must not
        // carry over.
        m_VerticalSpeed = 0.0f;
    }
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float r = 0, h = 0;
    ComputeControllerDimensions(r, h);
    // The capsule's up direction is fixed to world Y, so the box needs no rotation. Radius 0.5 and
    // cylinder 1 give half sizes (0.5, 1, 0.5).
    return AABB(WorldCenter(), Vector3f(r, h / 2.0f + r, r));
}

UInt8 CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    const Vector3f before = ExtendedToVector(m_Controller->getPosition());
    // Drops the geometry kept from the previous move, so that colliders or ignore settings changed
    // since then are taken into account.
    m_Controller->invalidateCache();
    const PkFilterData filterData = m_Shape->getQueryFilterData();
    ControllerContactFilter contactFilter(*this);
    PkControllerFilters filters(&filterData, &contactFilter, &s_ControllerFilter);
    filters.mFilterFlags = eSTATIC | eDYNAMIC | ePREFILTER;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const double now = manager != nullptr ? manager->GetSimulatedTime() : 0.0;
    // The first move has no predecessor and passes 0 as the elapsed time.
    const float elapsed = m_LastMoveTime > 0.0 ? float(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;
    const UInt8 flags = m_Controller->move(ToKit(displacement), m_MinMoveDistance, elapsed, filters);

    // Handlers may destroy this controller or a collider in the list. Deferring destruction keeps
    // those pointers valid during the loop, and restoring the earlier value lets a Move nested
    // inside a handler leave the outer ban in place.
    const bool forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    std::vector<ControllerHitRecord> hits;
    // A handler can call Move again, which appends to s_Hits; iterating over a private list keeps
    // that from disturbing this loop.
    hits.swap(s_Hits);
    const TransilManager* scripts = GetTransilManager();
    ScriptingClassPtr klass = scripts != nullptr ? scripts->GetCommonClasses().m_ControllerColliderHit : nullptr;
    const SInt32 id = GetInstanceID();
    for (const ControllerHitRecord& hit : hits) {
        MessageData data;
        ScriptingObjectPtr object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
        if (object != nullptr) {
            ScriptingObjectSetFieldValue(object, klass, "m_Controller", GetOrCreateScriptingObject(this));
            ScriptingObjectSetFieldValue(object, klass, "m_Collider", GetOrCreateScriptingObject(hit.other));
            ScriptingObjectSetFieldValue(object, klass, "m_Point", hit.point);
            ScriptingObjectSetFieldValue(object, klass, "m_Normal", hit.normal);
            ScriptingObjectSetFieldValue(object, klass, "m_MoveDirection", hit.moveDirection);
            ScriptingObjectSetFieldValue(object, klass, "m_MoveLength", hit.moveLength);
            ScriptingObjectSetFieldValue(object, klass, "m_Push", SInt32(0));
        }
        // The message is sent even when no script object could be made; it then carries null.
        data.SetScriptObject(object);
        GetGameObject().SendMessageToComponents(kOnControllerColliderHit, data);
        // A handler may have destroyed the controller (deferred) or switched it off.
        auto* still = static_cast<CharacterController*>(PPtrToObjectOfClass(id, GetClassIDStatic()));
        // The early return leaves the stored flags, the velocity and the Transform as they were,
        // since there is no controller left to read a position from.
        if (still == nullptr || still->m_Controller == nullptr) {
            SetImmediateDestroyForbidden(forbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(forbidden);
    m_CollisionFlags = flags;
    // Landing ends the fall. Otherwise ApplyRootMotion would keep adding gravity to the speed of a
    // controller standing on the ground.
    if ((flags & eCOLLISION_DOWN) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const Vector3f after = ExtendedToVector(m_Controller->getPosition());
    // Uses the distance really covered, not the one requested: 0.1 units in a 0.02 s frame give a
    // speed of 5.
    m_Velocity = (after - before) * InverseFrameDelta();
    if (Transform* transform = TransformOf(*this)) {
        m_MovingTransform = true;
        // The controller reports the capsule's centre, so the rotated and scaled offset from pivot
        // to centre is taken off. With the centre 1 above the pivot, a controller at y = 1.5 puts
        // the Transform at y = 0.5.
        transform->SetPosition(after - (transform->TransformPoint(m_Center) - transform->GetPosition()));
        m_MovingTransform = false;
    }
    return flags;
}

void CharacterController::ApplyRootMotion(RootMotionRecord& record)
{
    if (!m_Enabled)
        return;
    const float dt = FrameDelta();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // The speed grows before it is used and whatever the gravity weight is. From rest, a 0.02 s
    // frame at -9.81 gives -0.1962, and at full weight a drop of about 0.0039.
    m_VerticalSpeed += dt * (manager != nullptr ? manager->GetGravity().y : -9.81f);
    const float w = std::clamp(record.gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = record.deltaPosition;
    // The weight blends only the vertical part: 1 means falling alone, 0 the animation's own
    // height change. The horizontal motion passes unchanged.
    displacement.y = dt * m_VerticalSpeed * w + record.deltaPosition.y * (1.0f - w);
    Move(displacement);
    if (Transform* transform = TransformOf(*this))
        transform->SetRotation(record.targetRotation);
    // Set only on this path, so a disabled controller leaves the record as it came.
    record.applied = true;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CharacterController, 143, false)
