/*
 * Turns the stored size, radius, height, axis and centre of three collider kinds into kit
 * geometry, and keeps geometry and pose in step with the Transform. BuildShape drops the current
 * shape and builds a new one from scaled numbers, while ApplyScale puts new geometry on the shape
 * that is there. HandleTransformChange runs the base class first and then one shared helper, which
 * rescales before it re-poses and before it refreshes the body's mass. AwakeFromLoad feeds loaded
 * fields back through the setters, so an existing shape catches up with them.
 */
#include "Runtime/Physics/PrimitiveColliders.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <algorithm>
#include <cmath>

using namespace physicskit;

namespace {

// Falls back to a scale of one when the component has no Transform, so the stored numbers are used
// as they are.
Vector3f LossyScale(const Vexil::Component& component)
{
    Transform* transform = TransformOf(component);
    return transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
}

// The part every primitive shares after the base: rescale, then re-pose within the body or move the static
// actor.
void HandlePrimitiveTransformChange(Collider& collider, int mask)
{
    if (collider.GetShape() == nullptr)
        return;
    if (mask & 8)
        collider.ApplyScale();
    if (Rigidbody* body = collider.GetAttachedRigidbody()) {
        Matrix4x4f local;
        if (collider.ComputeLocalPoseInRigidbody(*TransformOf(*body), local))
            collider.SetShapeLocalPose(local);
        // A collider on the body's own object moves along with the body, so a plain move leaves
        // the mass distribution unchanged. A collider on another object may have shifted relative
        // to the body, and a new scale or local pose changes the distribution in either case.
        if (&body->GetGameObject() != &collider.GetGameObject() || (mask & 8) != 0 ||
            (mask & kColliderLocalPoseChanged) != 0)
            collider.RefreshRigidbodyMass();
    } else {
        collider.PlaceStaticActor();
    }
}

template <class TransferFunction>
void TransferVector(TransferFunction& transfer, Vector3f& value, const char* name, UInt32 metaFlags)
{
    transfer.Transfer(value, name, metaFlags | 0x200000);
}

}  // namespace

// ---- Box ----

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
BoxCollider::~BoxCollider() = default;

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.AlignTo4();
        TransferVector(transfer, m_Size, "m_Size", 0x800);
        TransferVector(transfer, m_Center, "m_Center", 0);
    }
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // The first stored form kept half sizes as extents; without them the size stays as it was.
        if (!transfer.StoredVersionIs(2)) {
            TransferVector(transfer, m_Size, "m_Extents", 0);
            // Doubles just when extents were found: extents of (0.5, 1, 2) give a size of (1, 2,
            // 4), whereas doubling a size that was not read would turn a side of 1 into 2.
            if (transfer.DidReadLastField())
                m_Size *= 2.0f;
        }
    }
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
}

// Transfer writes the fields without touching the shape. Putting far-off values into the fields
// first makes both setters see a change, so the loaded size and centre reach the shape; with no
// shape yet, BuildShape will read the fields.
void BoxCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr) {
        const Vector3f size = m_Size, centre = m_Center;
        m_Size = Vector3f(-1e30f, 0, 0);
        m_Center = Vector3f(-1e30f, 0, 0);
        SetSize(size);
        SetCenter(centre);
    }
    Super::AwakeFromLoad(awakeMode);
}

// Halves each scaled side and drops its sign, so a mirrored Transform still gives positive
// extents: a side of 2 under a scale of -3 gives 3. A side or scale of 0 gives kMinimum instead of
// a flat box.
PkVec3 BoxCollider::ComputeHalfExtents() const
{
    const Vector3f s = LossyScale(*this);
    const float kMinimum = 1.1920929e-7f;
    return PkVec3{std::max(std::fabs(s.x * m_Size.x * 0.5f), kMinimum),
                  std::max(std::fabs(s.y * m_Size.y * 0.5f), kMinimum),
                  std::max(std::fabs(s.z * m_Size.z * 0.5f), kMinimum)};
}

void BoxCollider::BuildShape(Rigidbody* ignore)
{
    ReleaseShape();
    const PkVec3 h = ComputeHalfExtents();
    BuildWithGeometry(PkBoxGeometry(h.x, h.y, h.z), ignore);
}

void BoxCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    const PkVec3 h = ComputeHalfExtents();
    // The shape object stays and gets new geometry; its pose is left to the caller.
    m_Shape->setGeometry(PkBoxGeometry(h.x, h.y, h.z));
}

void BoxCollider::SetSize(const Vector3f& size) { SetShapeDimension(m_Size, size); }

void BoxCollider::SetCenter(const Vector3f& centre) { SetShapeCenter(m_Center, centre); }

void BoxCollider::ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const
{
    ComputeWorldPoseMatrixWithCenter(transform, m_Center, out);
}

void BoxCollider::HandleTransformChange(int mask)
{
    Collider::HandleTransformChange(mask);
    HandlePrimitiveTransformChange(*this, mask);
}

void BoxCollider::PlaceStaticActor() { PlaceStaticActorAtCenter(m_Center); }

// ---- Sphere ----

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
SphereCollider::~SphereCollider() = default;

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.AlignTo4();
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        TransferVector(transfer, m_Center, "m_Center", 0);
    }
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr) {
        const float radius = m_Radius;
        const Vector3f centre = m_Center;
        m_Radius = -1e30f;
        m_Center = Vector3f(-1e30f, 0, 0);
        SetRadius(radius);
        SetCenter(centre);
    }
    Super::AwakeFromLoad(awakeMode);
}

// A sphere cannot stretch, so the axis with the largest absolute scale decides: radius 0.5 under a
// scale of (1, -3, 2) gives 1.5. A zero radius or scale gives 1e-5.
float SphereCollider::ComputeScaledRadius() const
{
    const Vector3f s = LossyScale(*this);
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    return std::max(std::fabs(m_Radius * largest), 1e-5f);
}

Vector3f SphereCollider::GetWorldCenter() const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

void SphereCollider::BuildShape(Rigidbody* ignore)
{
    ReleaseShape();
    BuildWithGeometry(PkSphereGeometry(ComputeScaledRadius()), ignore);
}

void SphereCollider::ApplyScale()
{
    if (m_Shape != nullptr)
        m_Shape->setGeometry(PkSphereGeometry(ComputeScaledRadius()));
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    // Worked out from the Transform and the stored radius, not from the actor, so it matches the
    // Transform's current place even if the actor has yet to be moved there.
    const float r = ComputeScaledRadius();
    return AABB(GetWorldCenter(), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius) { SetShapeDimension(m_Radius, radius); }

void SphereCollider::SetCenter(const Vector3f& centre) { SetShapeCenter(m_Center, centre); }

void SphereCollider::ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const
{
    ComputeWorldPoseMatrixWithCenter(transform, m_Center, out);
}

void SphereCollider::HandleTransformChange(int mask)
{
    Collider::HandleTransformChange(mask);
    HandlePrimitiveTransformChange(*this, mask);
}

void SphereCollider::PlaceStaticActor() { PlaceStaticActorAtCenter(m_Center); }

// ---- Capsule ----

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
CapsuleCollider::~CapsuleCollider() = default;

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.AlignTo4();
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_Height, "m_Height", 0x800);
        transfer.Transfer(m_Direction, "m_Direction", 0);
        TransferVector(transfer, m_Center, "m_Center", 0);
    }
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::AwakeFromLoad(int awakeMode)
{
    if (m_Shape != nullptr) {
        const float radius = m_Radius, height = m_Height;
        const Vector3f centre = m_Center;
        m_Radius = m_Height = -1e30f;
        m_Center = Vector3f(-1e30f, 0, 0);
        // Radius goes before height: each setter writes its own part of the geometry, and the half
        // height is worked out from both fields. In the reverse order SetHeight would subtract the
        // temporary radius of -1e30 and leave a huge half height on the shape.
        SetRadius(radius);
        SetHeight(height);
        SetCenter(centre);
        // The direction was loaded straight into its field and shows in the pose, so the pose is
        // applied again here.
        HandleTransformChange(kColliderLocalPoseChanged);
    }
    Super::AwakeFromLoad(awakeMode);
}

void CapsuleCollider::ComputeScaledDimensions(float& radius, float& halfHeight) const
{
    // A direction outside 0-2 is kept as given but acts as axis 0.
    const int d = GetAxis();
    const Vector3f s = LossyScale(*this);
    const float scale[3] = {s.x, s.y, s.z};
    const float a = std::fabs(scale[(d + 1) % 3]), b = std::fabs(scale[(d + 2) % 3]);
    const float r0 = m_Radius * std::max(a, b);
    // The kit's half height leaves out the round caps, so two radii come off the scaled height.
    // Radius 0.5 and height 2 along Y under a scale of (1, 2, 3) give a radius of 1.5 and 4 - 3 =
    // 1, so a half height of 0.5. A height no larger than two radii, as with the defaults of 0.5
    // and 1, leaves the minimum of 5e-6, which is nearly a sphere.
    const float c = std::max(std::fabs(m_Height * scale[d]), 1e-5f) - 2.0f * r0;
    radius = std::max(r0, 1e-5f);
    halfHeight = 0.5f * std::max(c, 1e-5f);
}

// The kit capsule lies along X, so the pose turns it onto the chosen axis: a quarter turn about Z
// for direction 1, about Y for direction 2. These point X at -Y and -Z, which makes no difference
// because a capsule is the same from both ends.
Quaternionf CapsuleCollider::GetAxisRotation() const
{
    switch (m_Direction) {
    case 1:
        return Quaternionf(0, 0, -0.70710677f, 0.70710677f);
    case 2:
        return Quaternionf(0, 0.70710677f, 0, 0.70710677f);
    default:
        return Quaternionf::identity();
    }
}

void CapsuleCollider::BuildShape(Rigidbody* ignore)
{
    ReleaseShape();
    float radius = 0, halfHeight = 0;
    ComputeScaledDimensions(radius, halfHeight);
    BuildWithGeometry(PkCapsuleGeometry(radius, halfHeight), ignore);
}

void CapsuleCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    float radius = 0, halfHeight = 0;
    ComputeScaledDimensions(radius, halfHeight);
    m_Shape->setGeometry(PkCapsuleGeometry(radius, halfHeight));
}

AABB CapsuleCollider::GetBounds()
{
    Transform* transform = TransformOf(*this);
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    // The shape's geometry is already scaled, so the axis just needs turning into world space. The
    // extents are the turned half axis plus the radius: half height 1 and radius 0.5 standing
    // upright give (0.5, 1.5, 0.5).
    const PkGeometry geometry = m_Shape->getGeometry();
    Vector3f axis(0, 0, 0);
    (&axis.x)[GetAxis()] = geometry.halfHeight;
    const Vector3f w = transform->TransformDirection(axis);
    const float r = geometry.radius;
    return AABB(transform->TransformPoint(m_Center),
                Vector3f(r + std::fabs(w.x), r + std::fabs(w.y), r + std::fabs(w.z)));
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    PkGeometry geometry = m_Shape->getGeometry();
    float r = 0, hh = 0;
    ComputeScaledDimensions(r, hh);
    geometry.radius = r;
    m_Shape->setGeometry(geometry);
    RefreshRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height == m_Height)
        return;
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    PkGeometry geometry = m_Shape->getGeometry();
    float r = 0, hh = 0;
    ComputeScaledDimensions(r, hh);
    geometry.halfHeight = hh;
    m_Shape->setGeometry(geometry);
    RefreshRigidbodyMass();
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction == m_Direction)
        return;
    m_Direction = direction;
    // The axis is part of the shape's pose, so the change takes the same path as a moved
    // Transform.
    HandleTransformChange(kColliderLocalPoseChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& centre) { SetShapeCenter(m_Center, centre); }

void CapsuleCollider::ComputeWorldPoseMatrix(const Transform& transform, Matrix4x4f& out) const
{
    out.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetAxisRotation());
}

void CapsuleCollider::HandleTransformChange(int mask)
{
    Collider::HandleTransformChange(mask);
    HandlePrimitiveTransformChange(*this, mask);
}

void CapsuleCollider::PlaceStaticActor()
{
    Transform* transform = TransformOf(*this);
    if (m_Shape == nullptr || transform == nullptr)
        return;
    m_Shape->getActor()->setGlobalPose(
        ToKit(transform->TransformPoint(m_Center), transform->GetRotation() * GetAxisRotation()), true);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(BoxCollider, 65, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(SphereCollider, 135, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(CapsuleCollider, 136, false)
