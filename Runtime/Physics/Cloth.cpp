/*
 * Simulates a skinned mesh as cloth and writes the result into the renderer's vertex buffer.
 * BuildCloth turns the mesh into particles, a fabric and a kit cloth. In a frame, LateUpdate sets
 * the acceleration and the blend weight, UpdateFromSkinning takes the skinned vertices as targets
 * and limits, and ReadBackParticles later overwrites those same vertices with the simulated ones.
 * Coefficients, constraints and particles share one index, and m_VertexToParticle leads from mesh
 * vertices to it. The buffer pointers kept by UpdateFromSkinning serve a single read-back, so the
 * two must alternate.
 */
#include "Runtime/Physics/Cloth.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace physicskit;

namespace Vexil {

namespace {

Vector3f RotateByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    return QuaternionToMatrix3x3(q).MultiplyVector3(v);
}

Vector3f ReadVector(const UInt8* base, size_t index, int stride)
{
    Vector3f v;
    // Copying bytes puts no alignment demand on the interleaved buffer. Index 3 at stride 24 reads
    // from byte 72.
    std::memcpy(&v, base + index * size_t(stride), sizeof(Vector3f));
    return v;
}

void WriteVector(UInt8* base, size_t index, int stride, const Vector3f& v)
{
    // Only the vector's own bytes are written, so other attributes within the stride keep their
    // values.
    std::memcpy(base + index * size_t(stride), &v, sizeof(Vector3f));
}

// The setters' range checks: out-of-range values are logged (no context) and replaced.
float ClampUnit(float value)
{
    // For example, -0.5 is logged and becomes 0, and 1.5 is logged and becomes 1.
    VEXIL_FAIL_IF_V(value < 0.0f, 0.0f, "value must be greater than or equal to 0");
    VEXIL_FAIL_IF_V(value > 1.0f, 1.0f, "value must be smaller than or equal to 1");
    return value;
}

float ClampNonNegative(float value)
{
    VEXIL_FAIL_IF_V(value < 0.0f, 0.0f, "value must be greater than or equal to 0");
    return value;
}

// u in [0, 1) from the low 23 bits of a draw of the global generator.
float ClothRandomUnit() { return float(GetGlobalRandom()->Next() & 0x7FFFFFu) * 1.192093e-7f; }

}  // namespace

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_LateUpdateNode(this) {}
Cloth::~Cloth() = default;

void Cloth::MainThreadCleanup()
{
    // A game object being destroyed was deactivated first, which released all this while its components were
    // whole; only what is still held is let go here.
    if (m_KitCloth != nullptr || m_LinkedToRenderer)
        ReleaseCloth();
    // Runs last, because ReleaseCloth still looks up the renderer through the game object.
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Remap kinds skip the plain values but still visit the collider lists below, which hold
    // object references.
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
        transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
        transfer.Transfer(m_UseTethers, "m_UseTethers");
        transfer.Transfer(m_UseGravity, "m_UseGravity");
        // Two bools precede this point, so padding is needed before the next float. The order of
        // fields and padding is the stored layout and must not change casually.
        transfer.AlignTo4();
        transfer.Transfer(m_Damping, "m_Damping");
        transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", 0x200000);
        transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration", 0x200000);
        transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
        transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
        transfer.Transfer(m_Friction, "m_Friction");
        transfer.Transfer(m_CollisionMassScale, "m_CollisionMassScale");
        transfer.Transfer(m_UseContinuousCollision, "m_UseContinuousCollision");
        transfer.Transfer(m_UseVirtualParticles, "m_UseVirtualParticles");
        transfer.AlignTo4();
        transfer.Transfer(m_SolverFrequency, "m_SolverFrequency");
        transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
        transfer.Transfer(m_Coefficients, "m_Coefficients");
        transfer.AlignTo4();
    }
    transfer.Transfer(m_CapsuleColliders, "m_CapsuleColliders");
    transfer.Transfer(m_SphereColliders, "m_SphereColliders");
}

void Cloth::Reset()
{
    // Only stored values change here; an existing kit cloth receives them at the next
    // ApplyProperties.
    Super::Reset();
    m_StretchingStiffness = 1.0f;
    m_BendingStiffness = 0.0f;
    m_UseTethers = true;
    m_UseGravity = true;
    m_Damping = 0.0f;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
    m_Friction = 0.5f;
    m_CollisionMassScale = 0.0f;
    m_UseContinuousCollision = true;
    m_UseVirtualParticles = true;
    m_SolverFrequency = 120;
    m_SleepThreshold = 0.1f;
    m_Coefficients.clear();
    m_CapsuleColliders.clear();
    m_SphereColliders.clear();
}

// ---- Lifecycle ----

void Cloth::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The kit cloth may not exist yet. In that case the setters merely bring loaded values into
    // range, and BuildCloth applies them again once there is a cloth.
    ApplyProperties();
    if (!IsAttached() || !GetGameObject().IsActive())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_WakeRequested = true;
    else
        BuildCloth();
    // The count starts afresh with a single possible request, the one from a disabled component.
    // This has to follow BuildCloth, so that the newly made cloth is the one put to sleep.
    m_SleepRequests = 0;
    if (!GetEnabled())
        ChangeSleepRequests(true);
}

void Cloth::SetEnabled(bool enabled)
{
    // Repeating the current state must not reach ChangeSleepRequests, or the count would drift
    // from the enabled state.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    ChangeSleepRequests(!enabled);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (enabled) {
        // The cloth starts out entirely on the skinned pose and fades into the simulation over 0.1
        // s, which hides the switch.
        m_BlendWeight = 0.0f;
        m_BlendTarget = 1.0f;
        m_BlendTime = 0.1f;
        // The particles still hold positions from before the pause; the next UpdateFromSkinning
        // puts them on the skin.
        m_ResetRequested = true;
        if (renderer != nullptr) {
            LinkRenderer(*renderer, true);
            // Without this, LateUpdate would take the whole way travelled while disabled for one
            // frame's motion and apply a huge drag.
            m_LastRootPosition = RootOf(*renderer).GetPosition();
        }
    } else if (renderer != nullptr) {
        LinkRenderer(*renderer, false);
    }
}

void Cloth::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // With the kit cloth gone, the next AwakeFromLoad on an active object builds a new one.
    ReleaseCloth();
}

void Cloth::AddToManager() { GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, -1); }
void Cloth::RemoveFromManager() { BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode); }

void Cloth::ChangeSleepRequests(bool add)
{
    // Counted before the null test, so requests made while there is no kit cloth are remembered.
    m_SleepRequests += add ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    if (m_SleepRequests != 0 && !m_KitCloth->isSleeping()) {
        // Marks a sleep begun by this component, as opposed to the solver resting the cloth by
        // itself. LateUpdate leaves wake requests unanswered while it is set.
        m_SleptByComponent = true;
        m_KitCloth->putToSleep();
    } else if (m_SleptByComponent) {
        m_SleptByComponent = false;
        m_KitCloth->wakeUp();
    }
}

// ---- Building ----

SkinnedMeshRenderer* Cloth::FindRenderer() const
{
    if (!IsAttached())
        return nullptr;
    return static_cast<SkinnedMeshRenderer*>(
        GetGameObject().FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()));
}

Transform& Cloth::RootOf(SkinnedMeshRenderer& renderer) const { return renderer.GetActualRootBone(); }

// Unlinking first checks that the renderer still refers to this cloth, so it cannot detach another
// one that took its place.
void Cloth::LinkRenderer(SkinnedMeshRenderer& renderer, bool link)
{
    if (link)
        renderer.SetCloth(this);
    else if (renderer.GetCloth() == this)
        renderer.SetCloth(nullptr);
    m_LinkedToRenderer = link;
}

void Cloth::ReleaseCloth()
{
    if (m_KitCloth != nullptr) {
        // The fabric has to be fetched before the cloth is released, since the cloth cannot be
        // asked afterwards. It goes second because the cloth is built on it.
        PkClothFabric* fabric = m_KitCloth->getFabric();
        m_KitCloth->release();
        fabric->release();
        m_KitCloth = nullptr;
    }
    m_ClothScene = nullptr;
    // The pointers lead into the renderer's buffer; clearing them turns a pending
    // ReadBackParticles into a no-op.
    m_OutputVertices = m_OutputNormals = nullptr;
    if (m_LinkedToRenderer) {
        if (SkinnedMeshRenderer* renderer = FindRenderer())
            LinkRenderer(*renderer, false);
        // Also cleared when the renderer can no longer be found, so the next release does not
        // search for it again.
        m_LinkedToRenderer = false;
    }
    m_ParticleCount = m_VertexCount = 0;
}

// Replaces whatever was built before. It can end without a kit cloth when the renderer, mesh,
// collision data, scene or a free particle is lacking or the kit refuses, so callers must test
// m_KitCloth afterwards.
void Cloth::BuildCloth()
{
    ReleaseCloth();
    SkinnedMeshRenderer* renderer = FindRenderer();
    VEXIL_FAIL_IF_OBJECT(renderer == nullptr, GetInstanceID(),
                         "Cannot initialize Cloth: Missing SkinnedMeshRenderer component");
    LinkRenderer(*renderer, true);
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    Transform& root = RootOf(*renderer);
    m_LastRootPosition = root.GetPosition();

    // Coefficients are stored by particle index of the recorded mesh and mean nothing for another
    // mesh, so switching meshes discards them.
    Mesh* recorded = m_Mesh;
    if ((recorded != nullptr && recorded != mesh) || (m_VertexCount != 0 && m_VertexCount != mesh->GetVertexCount()))
        m_Coefficients.clear();
    m_Mesh = PPtr<Mesh>(mesh);

    dynamic_array<Vector3f> positions;
    dynamic_array<UInt16> remap;
    if (!ExtractCollisionData(*mesh, positions, m_Triangles, remap)) {
        VEXIL_ERROR_OBJECT("Cannot initialize Cloth: Unable to extract collision mesh", GetInstanceID());
        m_Triangles.clear();
        return;
    }
    const UInt32 vertexCount = mesh->GetVertexCount();
    m_VertexToParticle.resize_uninitialized(vertexCount);
    // Vertices may share a particle: with the remap {0, 1, 1}, vertices 1 and 2 both follow
    // particle 1. If the remap does not match the vertex count, each vertex is its own particle.
    for (UInt32 v = 0; v < vertexCount; ++v)
        m_VertexToParticle[v] = remap.size() == vertexCount ? remap[v] : UInt16(v);
    m_ParticleCount = UInt32(positions.size());
    m_VertexCount = vertexCount;

    // Degenerate triangles go: the last takes the place, and is looked at in turn.
    for (size_t t = 0; t + 2 < m_Triangles.size();) {
        // With the indices {0,1,1, 2,3,4} the first triangle is degenerate, so {2,3,4} moves into
        // its place and the size drops to 3. The position t stays put so that the moved triangle
        // is tested as well. Triangle order is not kept.
        const UInt16 a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        if (a == b || b == c || a == c) {
            const size_t last = m_Triangles.size() - 3;
            for (int k = 0; k < 3; ++k)
                m_Triangles[t + k] = m_Triangles[last + k];
            m_Triangles.resize_uninitialized(last);
        } else {
            t += 3;
        }
    }
    m_ParticlePositions = positions;
    ComputeParticleNormals();

    PkScene* scene = GetOrCreateClothScene();
    if (scene == nullptr) {
        m_ParticleCount = m_VertexCount = 0;
        return;
    }
    m_ClothScene = scene;
    const PkVec3 gravity = scene->getGravity();

    // Existing coefficients stay and missing ones get their defaults. Later code indexes this
    // array by particle without a range test, so its size must equal m_ParticleCount.
    m_Coefficients.resize(m_ParticleCount);
    const Matrix3x3f rotationAndScale = root.GetWorldRotationAndScale();
    dynamic_array<PkClothParticle> particles;
    particles.resize_uninitialized(m_ParticleCount);
    m_HasFixedParticles = false;
    bool anyFree = false;
    for (UInt32 i = 0; i < m_ParticleCount; ++i) {
        m_ParticlePositions[i] = rotationAndScale.MultiplyVector3(m_ParticlePositions[i]);
        // A maximum distance of 0 pins the particle to the skin. It gets the inverse weight 0,
        // which the solver treats as infinite mass.
        const bool free = m_Coefficients[i].maxDistance > 0.0f;
        particles[i].pos = ToKit(m_ParticlePositions[i]);
        particles[i].invWeight = free ? 1.0f : 0.0f;
        m_HasFixedParticles |= !free;
        anyFree |= free;
    }
    // With each particle pinned there is nothing to simulate, and the renderer's skinned vertices
    // stay as they are.
    if (!anyFree) {
        VEXIL_LOG("All cloth particles are fixed so the Cloth component is not initialized");
        return;
    }

    PkClothMeshDesc desc;
    // Points and inverse masses are two views of one array. A particle takes 16 bytes, three
    // position floats followed by the weight, so both step by 16; a triangle is three 16-bit
    // indices, hence 6.
    desc.points = {m_ParticleCount, 16, particles.data()};
    desc.invMasses = {m_ParticleCount, 16, &particles[0].invWeight};
    desc.triangles = {UInt32(m_Triangles.size() / 3), 6, m_Triangles.data()};
    desc.flags = e16_BIT_INDICES;
    const Vector3f down = RotateByQuaternion(Conjugate(root.GetRotation()), ToVector(gravity));
    PkClothFabric* fabric = PkClothFabricCreate(*GetPhysicsObject(), desc, ToKit(down), true);
    VEXIL_FAIL_IF_OBJECT(fabric == nullptr, GetInstanceID(),
                         "Cannot initialize Cloth: Could not create PhysicsKit PkClothFabric");
    m_KitCloth = GetPhysicsObject()->createCloth(PkTransform(), *fabric, particles.data(), 0);
    if (m_KitCloth == nullptr) {
        // No cloth has taken charge of the fabric, so ReleaseCloth would never reach it and it
        // must go here.
        fabric->release();
        VEXIL_ERROR_OBJECT("Cannot initialize Cloth: Could not create PhysicsKit PkClothFabric", GetInstanceID());
        return;
    }
    // Needs the kit cloth to exist, since without one it returns at once.
    SetUpColliders();
    m_KitCloth->userData = this;
    scene->addActor(*m_KitCloth);
    m_OutputVertices = m_OutputNormals = nullptr;
    UpdateWorldBounds();
    // Comes after the particle loop and the creation, because the tether setting depends on
    // m_HasFixedParticles and the setters forward values only to an existing cloth.
    ApplyProperties();
}

// Sums the unnormalised cross products of the triangles at each particle, so larger triangles
// weigh more. A right triangle with legs 1 and 2 adds a vector of length 2, one with legs 1 and 1
// a vector of length 1.
void Cloth::ComputeParticleNormals()
{
    m_ParticleNormals.resize_uninitialized(m_ParticlePositions.size());
    std::fill(m_ParticleNormals.begin(), m_ParticleNormals.end(), Vector3f(0, 0, 0));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3) {
        const UInt16 a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        // Indices beyond the particle array are skipped rather than read.
        if (a >= m_ParticlePositions.size() || b >= m_ParticlePositions.size() || c >= m_ParticlePositions.size())
            continue;
        const Vector3f n =
            Cross(m_ParticlePositions[b] - m_ParticlePositions[a], m_ParticlePositions[c] - m_ParticlePositions[a]);
        m_ParticleNormals[a] += n;
        m_ParticleNormals[b] += n;
        m_ParticleNormals[c] += n;
    }
    for (Vector3f& n : m_ParticleNormals) {
        const float length = Magnitude(n);
        // A particle without usable triangles gets a zero normal instead of a division by almost
        // nothing.
        n = length > 1e-5f ? n / length : Vector3f(0, 0, 0);
    }
}

void Cloth::UpdateWorldBounds()
{
    if (m_KitCloth == nullptr)
        return;
    const PkBounds3 bounds = m_KitCloth->getWorldBounds(1.0f);
    // The kit gives corners while the renderer wants centre and half size: -1 to 3 on an axis
    // becomes centre 1 and extent 2.
    m_BoundsCentre = (ToVector(bounds.minimum) + ToVector(bounds.maximum)) * 0.5f;
    m_BoundsExtents = (ToVector(bounds.maximum) - ToVector(bounds.minimum)) * 0.5f;
    if (SkinnedMeshRenderer* renderer = FindRenderer())
        renderer->SetClothWorldBounds(AABB(m_BoundsCentre, m_BoundsExtents));
}

// ---- Colliders ----

void Cloth::SetUpColliders()
{
    if (m_KitCloth == nullptr)
        return;
    m_SphereColliderIDs.clear();
    m_Capsules.clear();
    m_SphereColliderIDs.reserve(2 * (m_SphereColliders.size() + m_CapsuleColliders.size()));
    // Returns the list index of a sphere and appends it only on first sight, so a sphere used in
    // several pairs is uploaded once.
    auto place = [&](SphereCollider* sphere) -> UInt32 {
        const SInt32 id = sphere->GetInstanceID();
        auto found = std::find(m_SphereColliderIDs.begin(), m_SphereColliderIDs.end(), id);
        if (found != m_SphereColliderIDs.end())
            return UInt32(found - m_SphereColliderIDs.begin());
        m_SphereColliderIDs.push_back(id);
        return UInt32(m_SphereColliderIDs.size() - 1);
    };
    for (const ClothSpherePair& pair : m_SphereColliders) {
        SphereCollider* first = pair.first;
        SphereCollider* second = pair.second;
        // The 0 for a missing collider is never used as an index, because a capsule needs both
        // ends. A pair with one collider, or with the same one twice, just contributes a lone
        // sphere.
        const UInt32 a = first != nullptr ? place(first) : 0;
        const UInt32 b = second != nullptr ? place(second) : 0;
        if (first != nullptr && second != nullptr && first != second)
            m_Capsules.push_back({a, b});
    }
    // Capsule colliders are numbered after the spheres, two end spheres apiece. The pairs (A,B)
    // and (B,C) give A, B, C the indices 0, 1, 2 and the capsules (0,1) and (1,2); a following
    // capsule collider then takes 3 and 4.
    UInt32 next = UInt32(m_SphereColliderIDs.size());
    for (const PPtr<CapsuleCollider>& capsule : m_CapsuleColliders) {
        if (static_cast<CapsuleCollider*>(capsule) == nullptr)
            continue;
        m_Capsules.push_back({next, next + 1});
        next += 2;
    }
    ComputeCollisionSpheres();
    std::vector<PkClothCollisionSphere> spheres;
    for (const Sphere& sphere : m_Spheres)
        spheres.push_back(PkClothCollisionSphere{ToKit(sphere.centre), sphere.radius});
    // The spheres go first because capsules refer to them by index.
    m_KitCloth->setCollisionSpheres(spheres.data(), UInt32(spheres.size()));
    for (const auto& [a, b] : m_Capsules)
        if (a < spheres.size() && b < spheres.size())
            m_KitCloth->addCollisionCapsule(a, b);
}

void Cloth::ComputeCollisionSpheres()
{
    m_Spheres.clear();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
        return;
    // The cloth's pose holds only position and rotation, so centres are brought into the root's
    // frame without its scale. The radii already carry the scale of their own colliders.
    const Matrix4x4f toRoot = RootOf(*renderer).GetWorldToLocalMatrixNoScale();
    for (SInt32 id : m_SphereColliderIDs) {
        auto* sphere = static_cast<SphereCollider*>(PPtr<SphereCollider>::FromInstanceID(id));
        if (sphere == nullptr || !sphere->IsAttached())
            continue;
        m_Spheres.push_back({toRoot.MultiplyPoint3(sphere->GetWorldCenter()), sphere->ComputeScaledRadius()});
    }
    for (const PPtr<CapsuleCollider>& pointer : m_CapsuleColliders) {
        CapsuleCollider* capsule = pointer;
        if (capsule == nullptr || !capsule->IsAttached())
            continue;
        float radius = 0.0f, halfHeight = 0.0f;
        capsule->ComputeScaledDimensions(radius, halfHeight);
        Matrix4x4f world;
        // The capsule lies along the X axis of this pose, so its two end spheres differ only in
        // the sign of X.
        capsule->ComputeWorldPoseMatrix(*capsule->GetGameObject().GetTransformPtr(), world);
        // The cylinder is 2 x halfHeight long; its ends are half of that either side.
        m_Spheres.push_back({toRoot.MultiplyPoint3(world.MultiplyPoint3(Vector3f(halfHeight, 0, 0))), radius});
        m_Spheres.push_back({toRoot.MultiplyPoint3(world.MultiplyPoint3(Vector3f(-halfHeight, 0, 0))), radius});
    }
}

// ---- Properties ----

void Cloth::SetStretchingStiffness(float value)
{
    if (value <= 0.0f) {
        VEXIL_ERROR("value must be greater than 0");
        value = 0.0f;
    } else if (value > 1.0f) {
        VEXIL_ERROR("value must be smaller than or equal to 1");
        value = 1.0f;
    }
    m_StretchingStiffness = value;
    ApplyStretching();
}

void Cloth::ApplyStretching()
{
    if (m_KitCloth == nullptr)
        return;
    for (PkClothFabricPhaseType type : {PkClothFabricPhaseType::eVERTICAL, PkClothFabricPhaseType::eHORIZONTAL}) {
        // The configuration is read, changed and written back so that its other fields keep their
        // values. Stretching covers the vertical and the horizontal phases, while bending is set
        // separately.
        PkClothStretchConfig config = m_KitCloth->getStretchConfig(type);
        config.stiffness = m_StretchingStiffness;
        m_KitCloth->setStretchConfig(type, config);
    }
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = ClampUnit(value);
    ApplyBending();
}

void Cloth::ApplyBending()
{
    if (m_KitCloth == nullptr)
        return;
    PkClothStretchConfig config = m_KitCloth->getStretchConfig(PkClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_KitCloth->setStretchConfig(PkClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    ApplyTethers();
}

void Cloth::ApplyTethers()
{
    // Tethers hold free particles to fixed ones, so without a fixed particle their stiffness is 0
    // even when the option is on. The stored option itself does not change.
    if (m_KitCloth != nullptr)
        m_KitCloth->setTetherConfig(PkClothTetherConfig{m_UseTethers && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetDamping(float value)
{
    m_Damping = ClampUnit(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setDampingCoefficient(PkVec3{m_Damping, m_Damping, m_Damping});
}

void Cloth::SetFriction(float value)
{
    m_Friction = ClampUnit(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = ClampNonNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    ApplyVirtualParticles();
}

void Cloth::ApplyVirtualParticles()
{
    if (m_KitCloth == nullptr)
        return;
    // One weight triple serves all virtual particles and puts each at its triangle's centre.
    const PkVec3 weight{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    if (!m_UseVirtualParticles) {
        m_KitCloth->setVirtualParticles(0, nullptr, 1, &weight);
        return;
    }
    const UInt32 triangles = UInt32(m_Triangles.size() / 3);
    std::vector<UInt32> indices;
    indices.reserve(size_t(triangles) * 4);
    // An entry is four numbers: the triangle's three particle indices and the index into the
    // weight table, which is 0 as there is only one triple. Two triangles therefore give eight
    // numbers.
    for (UInt32 t = 0; t < triangles; ++t)
        indices.insert(indices.end(), {m_Triangles[t * 3], m_Triangles[t * 3 + 1], m_Triangles[t * 3 + 2], 0u});
    m_KitCloth->setVirtualParticles(triangles, indices.data(), 1, &weight);
}

void Cloth::SetSolverFrequency(UInt32 value)
{
    // The value is unsigned, so 0 is the only one to reject.
    if (value == 0) {
        VEXIL_ERROR("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setSolverFrequency(float(m_SolverFrequency));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = ClampNonNegative(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setSleepLinearVelocity(m_SleepThreshold);
}

// Sends the stored values through their own setters, which both corrects values out of range and
// hands them to the kit. Settings without a setter call here are guarded by hand, because
// AwakeFromLoad also runs this before a kit cloth exists.
void Cloth::ApplyProperties()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    // The kit's flag switches gravity off, hence the negation.
    if (m_KitCloth != nullptr)
        m_KitCloth->setActorFlag(eDISABLE_GRAVITY, !m_UseGravity);
    SetDamping(m_Damping);
    if (m_KitCloth != nullptr) {
        // One scale serves linear and angular inertia on the three axes. m_WorldVelocityScale
        // plays no part here; LateUpdate uses it for drag.
        const PkVec3 inertia{m_WorldAccelerationScale, m_WorldAccelerationScale, m_WorldAccelerationScale};
        m_KitCloth->setLinearInertiaScale(inertia);
        m_KitCloth->setAngularInertiaScale(inertia);
    }
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    if (m_KitCloth != nullptr)
        m_KitCloth->setClothFlag(eCLOTH_SWEPT_CONTACT, m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

// ---- The frame ----

void Cloth::LateUpdate()
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0, so a fade in progress stands still.
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (m_KitCloth != nullptr) {
        Vector3f acceleration = m_ExternalAcceleration;
        // Three numbers are drawn from the global generator on each update with a kit cloth, even
        // if the random acceleration is zero.
        const float u[3] = {ClothRandomUnit(), ClothRandomUnit(), ClothRandomUnit()};
        // Maps u = 0 to the full positive value and u = 0.5 to none. With a random acceleration of
        // 2 and u = 0.25, 2 * (1 - 0.5) = 1 is added.
        acceleration.x += m_RandomAcceleration.x * (1.0f - 2.0f * u[0]);
        acceleration.y += m_RandomAcceleration.y * (1.0f - 2.0f * u[1]);
        acceleration.z += m_RandomAcceleration.z * (1.0f - 2.0f * u[2]);
        if (renderer != nullptr) {
            const Vector3f rootPosition = RootOf(*renderer).GetPosition();
            if (m_HasFixedParticles && time != nullptr) {
                // Previous minus current position points against the motion, and multiplying by
                // the magnitude makes the drag grow with the square of the speed. A root moving
                // 0.1 along X in 0.02 s gives v = -5, and at scale 0.5 an acceleration of -5 * 5 *
                // 0.5 = -12.5.
                const Vector3f v = (m_LastRootPosition - rootPosition) * time->GetInvDeltaTime();
                acceleration += v * Magnitude(v) * m_WorldVelocityScale;
            }
            // Updated even when no drag is applied, so the difference never spans more than the
            // time since the last update with a renderer.
            m_LastRootPosition = rootPosition;
        }
        m_KitCloth->setExternalAcceleration(ToKit(acceleration));
    }
    // A blend time of 0 jumps straight to the target, which also keeps the divisions below valid.
    // At 0.1 s a frame of 0.02 s moves the weight by 0.2, and min and max stop it at the target.
    if (m_BlendTime == 0.0f)
        m_BlendWeight = m_BlendTarget;
    else if (m_BlendWeight < m_BlendTarget)
        m_BlendWeight = std::min(m_BlendTarget, m_BlendWeight + dt / m_BlendTime);
    else if (m_BlendWeight > m_BlendTarget)
        m_BlendWeight = std::max(m_BlendTarget, m_BlendWeight - dt / m_BlendTime);
    if (m_KitCloth != nullptr && m_WakeRequested && !m_SleptByComponent)
        m_KitCloth->wakeUp();
    // The request is dropped even if it was not answered, so it does not wake the cloth at some
    // later time.
    m_WakeRequested = false;
}

// Takes over the skinned vertices before the simulation. They are read here as targets and limits,
// and the same buffer must stay valid until ReadBackParticles writes into it.
void Cloth::UpdateFromSkinning(void* vertices, const void* normals, int stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || vertices == nullptr || stride < int(sizeof(Vector3f)))
        return;
    Mesh* mesh = renderer->GetMesh();
    // A swapped mesh, or one whose vertex count changed, would make the vertex-to-particle table
    // wrong, so the cloth is rebuilt before anything is indexed.
    if (mesh != static_cast<Mesh*>(m_Mesh) || (mesh != nullptr && mesh->GetVertexCount() != m_VertexCount))
        BuildCloth();
    if (m_KitCloth == nullptr || mesh == nullptr)
        return;
    Transform& root = RootOf(*renderer);
    const PkTransform rootPose = ToKit(root.GetPosition(), root.GetRotation());
    m_KitCloth->setTargetPose(rootPose);
    const UInt8* skinned = static_cast<const UInt8*>(vertices);
    const UInt32 count = std::min<UInt32>(m_VertexCount, UInt32(m_VertexToParticle.size()));

    // Outside play mode the particles are put on the skin at each call, so the cloth follows the
    // pose there instead of building up motion.
    if (m_ResetRequested || !IsInPlayMode()) {
        m_ResetRequested = false;
        PkClothParticleData* data = m_KitCloth->lockParticleData();
        if (data != nullptr) {
            dynamic_array<PkClothParticle> copy;
            // Copying the particles first keeps their inverse weights, so pinned ones stay pinned;
            // only the positions are replaced. Where vertices share a particle, the last one
            // decides.
            copy.assign(data->particles, data->particles + m_ParticleCount);
            for (UInt32 v = 0; v < count; ++v)
                copy[m_VertexToParticle[v]].pos = ToKit(ReadVector(skinned, v, stride));
            data->unlock();
            // Passing the same array as current and previous state leaves no difference between
            // them, so the cloth restarts without velocity.
            m_KitCloth->setParticles(copy.data(), copy.data());
        }
        // The target pose set above would otherwise be reached as a movement; on a reset the cloth
        // has to be there at once.
        m_KitCloth->setGlobalPose(rootPose);
        m_KitCloth->clearInterpolation();
    }

    const Vector3f lossy = root.GetLossyScale();
    // A limit is one radius and cannot follow an uneven scale, so the three axes are averaged: (1,
    // 2, 3) gives 2, and a maximum distance of 0.1 becomes 0.2.
    const float s = (lossy.x + lossy.y + lossy.z) / 3.0f;
    dynamic_array<PkClothParticleMotionConstraint> motion;
    motion.resize_initialized(m_ParticleCount, PkClothParticleMotionConstraint());
    bool scaled = false;
    for (UInt32 v = 0; v < count; ++v) {
        const UInt16 particle = m_VertexToParticle[v];
        const float maxDistance = m_Coefficients[particle].maxDistance;
        // The unconstrained value is a marker and must not be scaled.
        const bool limited = maxDistance < kClothUnconstrained;
        scaled |= limited;
        motion[particle] = {ToKit(ReadVector(skinned, v, stride)), limited ? maxDistance * s : kClothUnconstrained};
    }
    // Constraints are also uploaded during a fade, even if they limit nothing, because
    // ReadBackParticles takes the skinned positions to blend with from them.
    if (scaled || m_BlendWeight != 1.0f)
        m_KitCloth->setMotionConstraints(motion.data());
    else if (m_KitCloth->getNbMotionConstraints() > 0)
        m_KitCloth->setMotionConstraints(nullptr);

    if (normals != nullptr) {
        const UInt8* normalBase = static_cast<const UInt8*>(normals);
        // The mesh's half diagonal caps the sphere radius below, as an unlimited maximum distance
        // would give a vast sphere.
        const float g = Magnitude(mesh->GetBounds().m_Extent);
        dynamic_array<PkClothParticleSeparationConstraint> separation;
        separation.resize_initialized(m_ParticleCount, PkClothParticleSeparationConstraint());
        bool separated = false;
        for (UInt32 v = 0; v < count; ++v) {
            const UInt16 particle = m_VertexToParticle[v];
            const ClothConstrainCoefficients& c = m_Coefficients[particle];
            const float r0 = std::min(g, 2.0f * c.maxDistance);
            // The sphere lies behind the skin along the normal and keeps the particle from sinking
            // in. At scale 1, with maximum distance 0.1 and collision distance 0.05, the radius is
            // 0.2 and the centre 0.25 behind, so the sphere's front is 0.05 below the skin.
            const float d = c.collisionSphereDistance + r0;
            const bool limited = d < kClothUnconstrained;
            separated |= limited;
            const Vector3f centre = ReadVector(skinned, v, stride) - ReadVector(normalBase, v, stride) * d;
            separation[particle] = {ToKit(centre), limited ? r0 * s : r0};
        }
        // If no particle is limited, constraints left from an earlier call are removed so that
        // they stop acting.
        if (separated)
            m_KitCloth->setSeparationConstraints(separation.data());
        else if (m_KitCloth->getNbSeparationConstraints() > 0)
            m_KitCloth->setSeparationConstraints(nullptr);
    }

    m_OutputVertices = static_cast<UInt8*>(vertices);
    // The normals come in as const but are overwritten by ReadBackParticles, so the caller has to
    // pass a writable buffer.
    m_OutputNormals = const_cast<UInt8*>(static_cast<const UInt8*>(normals));
    m_OutputStride = stride;
    // Colliders and root move independently, so the spheres are brought into the root's frame
    // again at each hand-over.
    ComputeCollisionSpheres();
    if (!m_Spheres.empty()) {
        std::vector<PkClothCollisionSphere> spheres;
        for (const Sphere& sphere : m_Spheres)
            spheres.push_back(PkClothCollisionSphere{ToKit(sphere.centre), sphere.radius});
        // The capsule count is compared across the upload, and the capsules are added again only
        // if replacing the spheres changed it.
        const UInt32 capsules = m_KitCloth->getNbCollisionCapsules();
        m_KitCloth->setCollisionSpheres(spheres.data(), UInt32(spheres.size()));
        if (m_KitCloth->getNbCollisionCapsules() != capsules)
            for (const auto& [a, b] : m_Capsules)
                if (a < spheres.size() && b < spheres.size())
                    m_KitCloth->addCollisionCapsule(a, b);
    }
}

void Cloth::ReadBackParticles()
{
    // Without a hand-over since the last read-back there is no buffer to write to, so a repeated
    // call does nothing.
    if (m_OutputVertices == nullptr || m_KitCloth == nullptr)
        return;
    PkClothParticleData* data = m_KitCloth->lockParticleData();
    if (data == nullptr)
        return;
    m_ParticlePositions.resize_uninitialized(m_ParticleCount);
    dynamic_array<PkClothParticleMotionConstraint> motion;
    // Blending needs one skinned position per particle, which the motion constraints supply. If
    // their number does not match, the plain simulated positions are used.
    const bool blend = m_BlendWeight != 1.0f && m_KitCloth->getNbMotionConstraints() == m_ParticleCount;
    if (blend) {
        motion.resize_uninitialized(m_ParticleCount);
        m_KitCloth->getMotionConstraints(motion.data());
    }
    for (UInt32 i = 0; i < m_ParticleCount; ++i) {
        const Vector3f simulated = ToVector(data->particles[i].pos);
        // At a weight of 0.25 the result is a quarter simulated and three quarters skinned.
        m_ParticlePositions[i] =
            blend ? simulated * m_BlendWeight + ToVector(motion[i].pos) * (1.0f - m_BlendWeight) : simulated;
    }
    const UInt32 count = std::min<UInt32>(m_VertexCount, UInt32(m_VertexToParticle.size()));
    // Vertices that share a particle receive the same position, so seams stay closed.
    for (UInt32 v = 0; v < count; ++v)
        WriteVector(m_OutputVertices, v, m_OutputStride, m_ParticlePositions[m_VertexToParticle[v]]);
    if (m_OutputNormals != nullptr) {
        // Computed from the positions after blending, so that the shading matches the shape
        // actually written.
        ComputeParticleNormals();
        for (UInt32 v = 0; v < count; ++v)
            WriteVector(m_OutputNormals, v, m_OutputStride, m_ParticleNormals[m_VertexToParticle[v]]);
    }
    data->unlock();
    // The output belongs to this frame's hand-over: the renderer may resize or free it before the next one.
    m_OutputVertices = m_OutputNormals = nullptr;
    UpdateWorldBounds();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Cloth, 183, false)

}  // namespace Vexil
