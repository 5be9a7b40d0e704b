#pragma once
// ParticleSystemRenderer (199, renderer type 8): draws the ParticleSystem of its game object, and the systems of
// child objects that have no renderer of their own, as camera-space quads (billboards, stretched, horizontal or
// vertical) or, in Mesh mode, as copies of its meshes, from the device's dynamic vertex buffer; several of them in a row of one material draw in one call.
// The system's finish step gives it its local bounds. Main thread; every draw syncs the particle jobs first.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Renderers/Renderer.h"

class Mesh;
struct BatchEntry;
class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
    VEXIL_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer)
public:
    static constexpr int kMaxMeshes = 4;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    void CheckConsistency() override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void BecameVisible() override;
    void BecameInvisible() override;
    float GetSortingFudge() const override { return m_SortingFudge; }
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;
    bool CanRenderBatch() const override { return m_RenderMode != kParticleRenderMesh; }
    void RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels) override;

    // From the system's finish step: stored, and the renderer joins the list of renderers whose scene
    // registration is refreshed before the next cull.
    void SetLocalAABB(const AABB& bounds);
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    // Its own system's box and its renderer-less children's, in the renderer's local space.
    void ComputeCombinedBounds(ParticleSystem& system);

    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    // Mesh mode's meshes, slots 0 to 3.
    void SetMesh(int slot, Mesh* mesh);
    int32_t GetSortMode() const { return m_SortMode; }
    void SetSortMode(int32_t mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetVelocityScale() const { return m_VelocityScale; }
    float GetLengthScale() const { return m_LengthScale; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float value) { m_NormalDirection = value; }
    void SetStretchScales(float cameraVelocityScale, float velocityScale, float lengthScale)
    {
        m_CameraVelocityScale = cameraVelocityScale;
        m_VelocityScale = velocityScale;
        m_LengthScale = lengthScale;
    }

    // The particle systems this renderer draws: its own, then the renderer-less children in descent order.
    static void CollectSystems(ParticleSystem& system, dynamic_array<ParticleSystem*>& out);
    // The live particles of those systems, all told.
    static size_t CountDrawnParticles(ParticleSystem& system);
    // Quad draws made since the process started (tests count calls).
    static size_t GetQuadDrawCount();
    // Mesh-mode draws made since the process started.
    static size_t GetMeshDrawCount();

private:
    // Writes the quads of the systems into dest when given, else draws them in chunks of at most 5333.
    void BuildGeometry(ParticleSystem& system, const ShaderChannelAssignment& channels, ParticleQuadVertex* dest,
                       size_t total);
    // Mesh mode: the particles as copies of the renderer's meshes, in draws of at most 65535 vertices and 31999
    // indices, in simulation space under the model matrix.
    void DrawMeshParticles(const ParticleArrays& particles, size_t count, const ColorRGBA32* colors, const float* sizes,
                           const ShaderChannelAssignment& channels, const Matrix4x4f& model);
    void DrawBatch(const BatchEntry* entries, size_t count, size_t total, const ShaderChannelAssignment& channels);
    ParticleQuadSettings MakeQuadSettings() const;

    int32_t m_RenderMode = kParticleRenderBillboard;
    int32_t m_SortMode = kParticleSortNone;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_LocalAABB;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

// The renderer on the system's game object, or null.
ParticleSystemRenderer* FindParticleSystemRenderer(ParticleSystem& system);
