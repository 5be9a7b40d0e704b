#pragma once
// Cloth (class 183): turns the mesh of the SkinnedMeshRenderer on its game object into a kit cloth in the
// physics manager's cloth scene. The skinned pose drives it: each vertex's motion constraint limits how far its
// particle strays from the skinned position (maxDistance 0 or less fixes it) and its separation sphere keeps
// it out from behind the surface; the listed sphere colliders, sphere pairs (capsules between them) and capsule
// colliders collide with it. The renderer's cloth pass hands the skinned vertices over (IPhysics slot 10) before
// the cloth scene steps at the end of the frame, and the cloth writes its simulated positions and normals back
// into the renderer's skinning output after it. Enabling fades the simulation in over 0.1 s. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/PPtr.h"

#include <utility>
#include <vector>

class CapsuleCollider;
class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;
class Transform;
namespace physicskit {
class PkCloth;
class PkScene;
}  // namespace physicskit

namespace Vexil {

inline constexpr float kClothUnconstrained = 3.4028235e38f;

// One particle's motion radius and the extra distance of its separation sphere.
struct ClothConstrainCoefficients {
    float maxDistance = kClothUnconstrained;
    float collisionSphereDistance = kClothUnconstrained;
    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

struct ClothSpherePair {
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

class Cloth : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Cloth, Behaviour)
public:
    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;
    void MainThreadCleanup() override;
    void Reset() override;
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Setters store the value (out-of-range values are logged and replaced) and apply it to the kit cloth.
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    bool GetUseTethers() const { return m_UseTethers; }
    void SetUseTethers(bool value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    void SetCollisionMassScale(float value);
    bool GetUseVirtualParticles() const { return m_UseVirtualParticles; }
    void SetUseVirtualParticles(bool value);
    UInt32 GetSolverFrequency() const { return m_SolverFrequency; }
    void SetSolverFrequency(UInt32 value);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    void SetSleepThreshold(float value);
    void ApplyProperties();

    bool m_UseGravity = true;
    bool m_UseContinuousCollision = true;
    Vector3f m_ExternalAcceleration{0, 0, 0};
    Vector3f m_RandomAcceleration{0, 0, 0};
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<PPtr<CapsuleCollider>> m_CapsuleColliders;
    std::vector<ClothSpherePair> m_SphereColliders;

    // The skinned pose (vertex positions at stride, normals at the same stride or null), before the step.
    void UpdateFromSkinning(void* vertices, const void* normals, int stride);
    // After the step: the simulated positions (and normals) into the skinning output handed over since the last
    // read-back; without one (the renderer was not skinned this frame) nothing is written.
    void ReadBackParticles();
    void BuildCloth();
    void ReleaseCloth();
    void SetUpColliders();

    physicskit::PkCloth* GetKitCloth() const { return m_KitCloth; }
    UInt32 GetParticleCount() const { return m_ParticleCount; }
    UInt32 GetVertexCount() const { return m_VertexCount; }
    bool HasFixedParticles() const { return m_HasFixedParticles; }
    float GetBlendWeight() const { return m_BlendWeight; }
    const dynamic_array<Vector3f>& GetParticlePositions() const { return m_ParticlePositions; }
    const dynamic_array<Vector3f>& GetParticleNormals() const { return m_ParticleNormals; }
    // Centre and extents of the simulated cloth in the world.
    const Vector3f& GetWorldBoundsCentre() const { return m_BoundsCentre; }
    const Vector3f& GetWorldBoundsExtents() const { return m_BoundsExtents; }
    void RequestReset() { m_ResetRequested = true; }

private:
    SkinnedMeshRenderer* FindRenderer() const;
    Transform& RootOf(SkinnedMeshRenderer& renderer) const;
    // The renderer's cloth pointer set to this or cleared (when it is this), remembered.
    void LinkRenderer(SkinnedMeshRenderer& renderer, bool link);
    void ComputeParticleNormals();
    void ComputeCollisionSpheres();
    void ChangeSleepRequests(bool add);
    void ApplyBending();
    void ApplyStretching();
    void ApplyTethers();
    void ApplyVirtualParticles();
    void UpdateWorldBounds();

    float m_StretchingStiffness = 1.0f;
    float m_BendingStiffness = 0.0f;
    bool m_UseTethers = true;
    float m_Damping = 0.0f;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseVirtualParticles = true;
    UInt32 m_SolverFrequency = 120;
    float m_SleepThreshold = 0.1f;

    physicskit::PkCloth* m_KitCloth = nullptr;
    physicskit::PkScene* m_ClothScene = nullptr;
    PPtr<Mesh> m_Mesh;
    UInt32 m_ParticleCount = 0;
    UInt32 m_VertexCount = 0;
    dynamic_array<UInt16> m_VertexToParticle;
    dynamic_array<UInt16> m_Triangles;
    dynamic_array<Vector3f> m_ParticlePositions;
    dynamic_array<Vector3f> m_ParticleNormals;
    std::vector<SInt32> m_SphereColliderIDs;
    std::vector<std::pair<UInt32, UInt32>> m_Capsules;
    struct Sphere {
        Vector3f centre;
        float radius;
    };
    std::vector<Sphere> m_Spheres;
    UInt8* m_OutputVertices = nullptr;
    UInt8* m_OutputNormals = nullptr;
    int m_OutputStride = 0;
    float m_BlendWeight = 0.0f;
    float m_BlendTarget = 1.0f;
    float m_BlendTime = 0.1f;
    int m_SleepRequests = 0;
    bool m_SleptByComponent = false;
    bool m_WakeRequested = false;
    bool m_ResetRequested = true;
    bool m_HasFixedParticles = false;
    bool m_LinkedToRenderer = false;
    Vector3f m_LastRootPosition{0, 0, 0};
    Vector3f m_BoundsCentre{0, 0, 0};
    Vector3f m_BoundsExtents{0, 0, 0};
    BehaviourListNode m_LateUpdateNode;
};

}  // namespace Vexil
