/*
 * Gives a collider a shape from its mesh in two stages: AcquireKitMesh picks or cooks a kit mesh,
 * then BuildMeshShape decides whether trigger and body state allow a shape of it. Setters, loading
 * and transform changes lead back to BuildShape, which releases the old shape first, or to
 * ApplyScale, which swaps the geometry inside the existing shape. m_SharedKitMesh tells who owns
 * the mesh acquired last, so its value for the old mesh has to be used or saved before
 * AcquireKitMesh runs again. m_AppliedMesh holds the mesh of the last build attempt.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Internal/ComponentTransform.h"

#include <cmath>

using namespace physicskit;

namespace {

// m_ReportMessage keeps a bare pointer to one of these texts until the report is read; string
// literals live as long as the program, so no copy is needed.
constexpr const char* kConcaveTriggerReport =
    "Non-convex MeshCollider cannot be used as a trigger in Vexil 5.\nIf you want to use this mesh as a trigger you "
    "have to make the MeshCollider convex.";
constexpr const char* kConcaveDynamicReport =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vexil 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";

// The unchecked cast relies on InitializeClass registering this handler under MeshCollider's own
// class ID.
void HandleMeshDelete(Object* receiver, int, MessageData&) { static_cast<MeshCollider*>(receiver)->ReleaseShape(); }

bool IsActive(const Vexil::Component& component)
{
    return component.IsAttached() && component.GetGameObject().IsActiveInHierarchy();
}

// The world scale matrix (rotation and translation taken out) and the transform type.
UInt8 WorldScaleOf(const Vexil::Component& component, Matrix4x4f& scale)
{
    Transform* transform = TransformOf(component);
    if (transform == nullptr) {
        // Identity with type 0 reads as unscaled: HasSkewedOrMirroredScale returns false for it
        // and the shape's scale becomes (1, 1, 1).
        scale.SetIdentity();
        return 0;
    }
    return transform->GetWorldScaleMatrix(scale);
}

// Zero, infinite and NaN axes fail, negative ones pass: (1, 0, 1) is refused, (-1, 1, 1) is
// accepted.
bool UsableScale(const Vector3f& scale)
{
    auto axis = [](float v) { return std::isfinite(v) && v != 0.0f; };
    return axis(scale.x) && axis(scale.y) && axis(scale.z);
}

// Expands the upper 3x3 part along its first row. A negative result means an odd number of
// mirrored axes: a diagonal of (-1, 2, 3) gives -6, while (-1, -2, 3) gives 6.
float Determinant3(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

}  // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MeshUserNode(this), m_ReportNode(this)
{
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMeshDelete, &HandleMeshDelete, kMessageParameterNone);
}

void MeshCollider::MainThreadCleanup()
{
    // Both nodes leave their lists before the base cleanup, so that neither the mesh's user list
    // nor the pending reports still lead to a collider being torn down.
    m_MeshUserNode.RemoveFromList();
    m_ReportNode.RemoveFromList();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    Super::Transfer(transfer);
    // Remap kinds skip the flag and visit just the mesh reference.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Convex, "m_Convex", 0);
        // Pads after the one-byte flag, so m_Mesh starts on a 4-byte boundary. The order of these
        // calls is the data layout.
        transfer.AlignTo4();
    }
    transfer.Transfer(m_Mesh, "m_Mesh", 0);
}

void MeshCollider::Reset()
{
    Super::Reset();
    // The MeshFilter's mesh is taken only when none is set (instance ID 0), so a mesh already
    // assigned survives a reset.
    if (IsAttached() && m_Mesh.GetInstanceID() == 0) {
        auto* filter = static_cast<MeshFilter*>(GetGameObject().FindComponentByClassID(MeshFilter::GetClassIDStatic()));
        if (filter != nullptr && filter->GetMeshPPtr() != m_Mesh) {
            m_Mesh = filter->GetMeshPPtr();
            if (IsActive(*this))
                BuildShape(nullptr);
        }
    }
    m_Convex = false;
}

void MeshCollider::AwakeFromLoad(int awakeMode)
{
    // Transfer writes m_Convex and m_Mesh directly, so an existing shape may lag behind them. The
    // shape's geometry type and m_AppliedMesh tell what it was really built from.
    if (m_Shape != nullptr) {
        if (m_Convex != (m_Shape->getGeometryType() == PkGeometryType::eCONVEXMESH)) {
            const bool convex = m_Convex;
            // The flag goes back to the value the shape was built with, so the change passes
            // through SetConvex with its trigger check and rebuild.
            m_Convex = !convex;
            SetConvex(convex);
        }
        if (m_Shape != nullptr) {
            const PPtr<Mesh> mesh = m_Mesh;
            // Wound back in the same way for SetSharedMesh. If SetConvex has just rebuilt the
            // shape, m_AppliedMesh already equals the loaded mesh and no second build follows.
            m_Mesh = m_AppliedMesh;
            SetSharedMesh(mesh);
        }
    }
    Super::AwakeFromLoad(awakeMode);
}

bool MeshCollider::HasSkewedOrMirroredScale() const
{
    Matrix4x4f scale;
    const UInt8 type = WorldScaleOf(*this, scale);
    // Without a scale bit in the type there is nothing to inspect in the matrix.
    if ((type & (kUniformScaleTransformType | kNonUniformScaleTransformType | kOddNegativeScaleTransformType)) == 0)
        return false;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float value = scale.Get(row, column);
            // A negative diagonal entry is a mirror, an off-diagonal one beyond 0.01 a skew. An
            // off-diagonal 0.005 still counts as plain scale, and AcquireKitMesh then drops it by
            // reading just the diagonal.
            if (row == column ? value < 0.0f : std::fabs(value) > 0.01f)
                return true;
        }
    return false;
}

// Sets m_SharedKitMesh along with the result, so a caller replacing a mesh must save the old flag
// first. When the mesh is missing or empty, null comes back with scale and flag untouched; scale
// is not to be read then.
void* MeshCollider::AcquireKitMesh(Vector3f& scale)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return nullptr;
    Matrix4x4f world;
    WorldScaleOf(*this, world);
    if (HasSkewedOrMirroredScale() || mesh->IsCollisionMeshDirty()) {
        m_SharedKitMesh = false;
        // The world scale is baked into the vertices, so the shape must not apply it a second
        // time.
        scale = Vector3f(1, 1, 1);
        // Mirroring an odd number of axes reverses the triangles' winding, so the normals are
        // flipped back. Scale (-1, 1, 1) has determinant -1 and flips; (-1, -1, 1) has determinant
        // 1 and does not.
        const UInt32 options = 1u | (Determinant3(world) < 0.0f ? kCookFlipNormals : 0u);
        return CreateCollisionMesh(*mesh, m_Convex, world, options);
    }
    scale = Vector3f(world.Get(0, 0), world.Get(1, 1), world.Get(2, 2));
    m_SharedKitMesh = true;
    return m_Convex ? mesh->GetSharedConvexCollisionMesh() : mesh->GetSharedTriangleCollisionMesh();
}

// The void pointer carries no kind, so kitMesh must have been acquired under the current m_Convex;
// otherwise the cast names the wrong type.
PkGeometry MeshCollider::MakeGeometry(void* kitMesh, const Vector3f& scale) const
{
    const PkMeshScale meshScale{ToKit(scale), PkQuat()};
    if (m_Convex)
        return PkConvexMeshGeometry(static_cast<PkConvexMesh*>(kitMesh), meshScale);
    return PkTriangleMeshGeometry(static_cast<PkTriangleMesh*>(kitMesh), meshScale, 0);
}

// Convexity and ownership are parameters because the mesh to release may be the replaced one,
// while m_Convex and m_SharedKitMesh already describe its successor.
void MeshCollider::ReleaseKitMeshIfPrivate(void* kitMesh, bool convex, bool shared)
{
    if (kitMesh == nullptr || shared)
        return;
    if (convex)
        ReleaseCollisionConvexMesh(kitMesh);
    else
        ReleaseCollisionTriangleMesh(kitMesh);
}

void MeshCollider::BuildShape(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        ReleaseShape();
    // Recorded before anything can fail, so assigning the same mesh again through SetSharedMesh
    // does not repeat a failed build.
    m_AppliedMesh = m_Mesh;
    Vector3f scale;
    void* kitMesh = AcquireKitMesh(scale);
    if (kitMesh == nullptr)
        return;
    // Joined before the shape is attempted, so a collider whose shape is refused below is still
    // among the mesh's users.
    if (Mesh* mesh = m_Mesh)
        m_MeshUserNode.InsertBefore(mesh->GetUserList());
    BuildMeshShape(kitMesh, ignore, scale);
    // A private mesh no shape took is not kept.
    if (m_Shape == nullptr)
        ReleaseKitMeshIfPrivate(kitMesh, m_Convex, m_SharedKitMesh);
}

void MeshCollider::BuildMeshShape(void* kitMesh, Rigidbody* ignore, const Vector3f& scale)
{
    // A report from an earlier attempt is withdrawn first; this build may succeed or fail for
    // another reason.
    m_ReportNode.RemoveFromList();
    m_ReportMessage = nullptr;
    if (!UsableScale(scale))
        return;  // a zero scale axis builds nothing (ApplyScale warns when the scale changes to one)
    // Hulls skip the checks below: they may be triggers and may sit on moving bodies.
    if (m_Convex) {
        BuildWithGeometry(MakeGeometry(kitMesh, scale), ignore);
        return;
    }
    Rigidbody* body = FindOwningRigidbody(ignore);
    if (body == nullptr || body->GetIsKinematic()) {
        if (!GetIsTrigger()) {
            BuildWithGeometry(MakeGeometry(kitMesh, scale), ignore);
            return;
        }
        m_ReportMessage = kConcaveTriggerReport;
    } else {
        m_ReportMessage = kConcaveDynamicReport;
    }
    // Reached only by a refused triangle mesh. m_Shape stays null, which BuildShape takes as the
    // sign to release a private kit mesh.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AddPendingColliderReport(m_ReportNode);
}

void MeshCollider::ReleaseShape()
{
    // Both nodes are unlinked before the null check, because a collider without a shape can still
    // be a mesh user or have a report pending.
    m_MeshUserNode.RemoveFromList();
    m_ReportNode.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    // The mesh and its kind are read from the shape, while it still exists, and not from m_Convex:
    // SetConvex changes that flag before BuildShape gets here. m_SharedKitMesh still describes the
    // old mesh, since AcquireKitMesh has not run yet.
    const PkGeometry geometry = m_Shape->getGeometry();
    const bool convex = geometry.type == PkGeometryType::eCONVEXMESH;
    void* kitMesh = convex ? static_cast<void*>(geometry.convexMesh) : static_cast<void*>(geometry.triangleMesh);
    Collider::ReleaseShape();
    ReleaseKitMeshIfPrivate(kitMesh, convex, m_SharedKitMesh);
}

void MeshCollider::ApplyScale()
{
    if (m_Shape == nullptr)
        return;
    const PkGeometry old = m_Shape->getGeometry();
    const bool oldShared = m_SharedKitMesh;
    Vector3f scale;
    void* kitMesh = AcquireKitMesh(scale);
    // The null test comes first because scale may be unset when no mesh was acquired.
    if (kitMesh == nullptr || !UsableScale(scale)) {
        VEXIL_WARNING_OBJECT("Setting scale failed, ignoring request. Please check all scaling axes are non-zero.",
                             GetInstanceID());
        // The old geometry stays, and with it the old mesh's kind of ownership.
        if (kitMesh != nullptr)
            ReleaseKitMeshIfPrivate(kitMesh, m_Convex, m_SharedKitMesh);
        m_SharedKitMesh = oldShared;
        return;
    }
    m_Shape->setGeometry(MakeGeometry(kitMesh, scale));
    // The replaced mesh, when it was this collider's own, goes now (the shape has let go of it).
    void* oldMesh = old.type == PkGeometryType::eCONVEXMESH ? static_cast<void*>(old.convexMesh)
                                                            : static_cast<void*>(old.triangleMesh);
    // Under plain scaling both are usually the Mesh's shared kit mesh, for instance from (1, 1, 1)
    // to (2, 2, 2), and there is nothing to release.
    if (oldMesh != kitMesh)
        ReleaseKitMeshIfPrivate(oldMesh, old.type == PkGeometryType::eCONVEXMESH, oldShared);
}

void MeshCollider::HandleTransformChange(int mask)
{
    Collider::HandleTransformChange(mask);
    // A missing shape is tried again on a transform change, so a collider left without one by a
    // zero scale axis gets it once the scale is usable.
    if (m_Shape == nullptr) {
        if (IsActive(*this) && GetEnabled())
            BuildShape(nullptr);
        return;
    }
    if ((mask & 8) != 0)
        ApplyScale();
    if (m_Shape == nullptr)
        return;
    // Under a body the shape is placed relative to the body's transform; without one the static
    // actor itself is moved.
    if (Rigidbody* body = GetAttachedRigidbody()) {
        Matrix4x4f local;
        if (ComputeLocalPoseInRigidbody(*TransformOf(*body), local))
            SetShapeLocalPose(local);
        // The mass is refreshed after the new geometry and pose are in place. A collider on the
        // body's own object, with bit 8 clear, needs no refresh.
        if ((mask & 8) != 0 || &body->GetGameObject() != &GetGameObject())
            RefreshRigidbodyMass();
    } else {
        PlaceStaticActor();
    }
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    // Convex has to be set before the trigger flag, and the trigger flag cleared before convex;
    // SetConvex checks the other half of this rule.
    VEXIL_FAIL_IF_OBJECT(trigger && !m_Convex, GetInstanceID(), "Triggers on concave MeshColliders are not supported");
    Collider::SetIsTrigger(trigger);
}

void MeshCollider::SetConvex(bool convex)
{
    VEXIL_FAIL_IF_OBJECT(GetIsTrigger() && !convex, GetInstanceID(),
                         "Triggers on concave MeshColliders are not supported");
    m_Convex = convex;
    if (IsActive(*this))
        BuildShape(nullptr);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compared with the mesh last built, not with m_Mesh, which loading may already have
    // overwritten.
    if (mesh == m_AppliedMesh)
        return;
    m_Mesh = mesh;
    if (IsActive(*this))
        BuildShape(nullptr);
}

std::string MeshCollider::DescribeForReport() const
{
    Mesh* mesh = m_Mesh;
    return DescribeMeshForLog(mesh, IsAttached() ? &GetGameObject() : nullptr);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(MeshCollider, 64, false)
