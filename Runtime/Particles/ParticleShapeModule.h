#pragma once
// The Shape module: where a new particle starts and which way it leaves, over thirteen shapes (spheres,
// hemispheres, four cones, a box, a mesh by vertex, edge or triangle, a disc sector, its rim, a line), drawn
// from a generator of its own; mesh shapes read a cache of the mesh's vertices and of its triangles by area,
// kept registered with the mesh. Included by ParticleSystemModules.h after the module base. Placement runs in
// its system's job; the mesh cache and its messages on the main thread.
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"

#include <type_traits>

struct MeshShapeVertex {
    Vector3f position;
    Vector3f normal;
    uint32_t color;  // packed RGBA
};
struct MeshShapeTriangle {
    float area;
    uint16_t index0, index1, index2;
};

class ShapeModule : public ParticleSystemModule {
public:
    enum Type : int32_t {
        kSphere = 0,
        kSphereSurface = 1,
        kHemisphere = 2,
        kHemisphereSurface = 3,
        kCone = 4,
        kBox = 5,
        kMeshShape = 6,
        kConeRim = 7,
        kConeVolume = 8,
        kConeVolumeRim = 9,
        kDisc = 10,
        kDiscRim = 11,
        kLine = 12,
    };
    enum Placement : int32_t { kVertex = 0, kEdge = 1, kTriangle = 2 };

    ShapeModule();
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();

    // After load (main thread): joins the mesh's users, builds the caches and reseeds.
    void AttachMesh(Object& owner, const ParticleSystemSettings& settings);
    void BuildMeshCache();
    void ForgetMesh() { m_ResolvedMesh = nullptr; }
    void DetachMesh() { m_MeshNode.RemoveFromList(); }
    // From the settings' seed, or the next value of the process-wide counter when it is 0.
    void ResetSeed(const ParticleSystemSettings& settings);
    // Places particles [first, count) that carry the Initial module's start values.
    void PlaceNewParticles(const Matrix4x4f& emitter, const Vector3f& emitterScale, ParticleArrays& particles,
                           size_t first);
    // The emitter-space box particles reach between the near and far distances a and b.
    void ComputeBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float a, float b) const;

    const GlobalRandom& GetRandom() const { return m_Random; }
    Mesh* GetResolvedMesh() const { return m_ResolvedMesh; }
    const dynamic_array<MeshShapeVertex>& GetVertexCache() const { return m_Vertices; }
    const dynamic_array<MeshShapeTriangle>& GetTriangleCache() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    // Tests and the replay point the module at a mesh without the after-load step.
    void SetResolvedMesh(Mesh* mesh) { m_ResolvedMesh = mesh; }

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    float arc = 360.0f;
    int32_t placementMode = kVertex;
    PPtr<Mesh> mesh;
    bool randomDirection = false;

private:
    // Position and direction of one mesh sample; false when the mesh gives nothing.
    bool SampleMesh(Vector3f& position, Vector3f& direction, uint32_t& color);

    Mesh* m_ResolvedMesh = nullptr;
    dynamic_array<MeshShapeVertex> m_Vertices{kMemDynamicArray};
    dynamic_array<MeshShapeTriangle> m_Triangles{kMemDynamicArray};
    float m_TotalArea = 0.0f;
    ListNode<Object> m_MeshNode;
    GlobalRandom m_Random{0u, 1u, 1812433254u, 1900727103u};
};

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(2);
    TransferBase(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.AlignTo4();
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        // Cones stored before the direction switch existed always left in random directions.
        if (transfer.StoredVersionIs(1) && type == kCone)
            randomDirection = true;
    }
    CheckConsistency();
}
