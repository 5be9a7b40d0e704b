#pragma once
// One camera's renderer of a terrain's heightmap: the quad tree of patches over the grid, each patch drawn at
// the level its screen-space error allows. Each frame: UpdateLOD picks the levels from the camera, then (after
// every terrain has picked) SetNeighbours and ApplyStitching split coarse patches until no drawn patch borders
// one more than one level coarser, across terrains too, and ComputeEdgeMasks tells each drawn patch which edges
// meet a coarser neighbour (those are stitched by the patch's index pattern). Made by the terrain's per-camera
// record, at the terrain's position when it was made. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class IndexBuffer;
class IntermediateRenderer;
class IntermediateRendererList;
class Material;
class Transform;
class VertexBuffer;
struct ShaderChannelAssignment;

namespace Vexil {

class Material;
class TerrainData;
class TerrainPatchRenderer;

// What one frame's submission hands the patch renderers.
struct TerrainSubmission {
    IntermediateRendererList* list = nullptr;  // the camera's one-frame renderers (null: the scene's)
    int layer = 0;
    bool castShadows = true;
    int reflectionProbeUsage = 0;              // as on any renderer: above 0 the patches blend the probes
    PPtr<Transform> probeAnchor;               // where the probes are looked up (none: each patch's bounds)
    Material* const* passMaterials = nullptr;  // near patches: one renderer per pass
    int passMaterialCount = 0;
    Material* baseMapMaterial = nullptr;  // far patches: one renderer
};

// A patch's selection state in one frame.
enum TerrainPatchState : SInt32 {
    kTerrainPatchHidden = 0,
    kTerrainPatchSplit = 1,
    kTerrainPatchDrawn = 2,
};

// Patch flags.
enum : UInt8 {
    kTerrainPatchNear = 1,  // inside the base-map distance: drawn with the splat passes
    kTerrainPatchVerticesDirty = 2,
    kTerrainPatchIndicesDirty = 4,
};

// Edge mask bits: a set bit keeps the edge at full resolution, a clear one stitches it to the coarser
// neighbour across it. Direction i of the neighbour look-up is bit i.
enum : SInt32 {
    kTerrainEdgeMinusX = 1,
    kTerrainEdgePlusX = 2,
    kTerrainEdgePlusY = 4,
    kTerrainEdgeMinusY = 8,
    kTerrainEdgeAll = 15,
};

struct TerrainPatch {
    SInt32 x = 0;
    SInt32 y = 0;
    SInt32 level = 0;
    float error = 1.0f;
    SInt32 state = kTerrainPatchHidden;
    SInt32 previousState = kTerrainPatchHidden;
    SInt32 edgeMask = -1;
    UInt8 flags = 0;
    AABB worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};

// What the level-of-detail choice reads of the camera.
struct TerrainLODView {
    Vector3f position = Vector3f(0, 0, 0);
    float nearClip = 0.3f;
    float fieldOfView = 60.0f;  // degrees
    float pixelHeight = 1.0f;
};

// One patch vertex as the device reads it (32 bytes); both texture coordinates read uv.
struct TerrainPatchVertex {
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
};
static_assert(sizeof(TerrainPatchVertex) == 32, "the patch vertex stride");

class TerrainRenderer {
public:
    // Samples per patch side.
    static constexpr int kPatchSamples = 17;
    static constexpr int kPatchVertexCount = kPatchSamples * kPatchSamples;

    TerrainRenderer(TerrainData& data, const Vector3f& position);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    TerrainData& GetTerrainData() const { return *m_Data; }
    const Vector3f& GetPosition() const { return m_Position; }
    int GetLevels() const { return m_Levels; }

    void SetLightmapIndices(UInt16 baked, UInt16 realtime)
    {
        m_LightmapIndex = baked;
        m_LightmapIndexDynamic = realtime;
    }
    void SetLightmapScaleOffsets(const Vector4f& baked, const Vector4f& realtime)
    {
        m_LightmapScaleOffset = baked;
        m_LightmapScaleOffsetDynamic = realtime;
    }
    UInt16 GetLightmapIndex(int which) const { return which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic; }
    const Vector4f& GetLightmapScaleOffset(int which) const
    {
        return which == 0 ? m_LightmapScaleOffset : m_LightmapScaleOffsetDynamic;
    }

    // The frame's selection: a patch is drawn when its error, seen from the camera at the patch's nearest
    // point, is under pixelError pixels, or when it is at the maximum level of detail (its level).
    void UpdateLOD(const TerrainLODView& view, int maximumLOD, float pixelError, float baseMapDistance);
    // Left, right, bottom, top: the same camera's renderers of the neighbouring terrains (null for none).
    void SetNeighbours(TerrainRenderer* left, TerrainRenderer* right, TerrainRenderer* bottom, TerrainRenderer* top);
    // The stitched selection depends only on the selections of the renderers linked together (either way, through
    // others too) and on their links. When none of them changed since the last frame's stitched selection, and
    // each of them made its selection again this frame, that result is taken back instead of stitched anew: the
    // same states, edge masks and drawn patches as stitching gives.
    void ApplyStitching();
    // Whether this frame's stitching took the settled result back.
    bool KeptSettledSelection() const { return m_KeptRound != 0 && m_KeptRound == m_Rounds; }
    // Every drawn patch's edge mask; patches newly drawn get their vertices marked dirty. After stitching, the
    // drawn patches are kept as the settled result of this frame.
    void ComputeEdgeMasks();
    // Edge masks, then one patch renderer per drawn patch and material; buffers of patches no longer drawn go
    // back to the pool.
    void SubmitPatches(const TerrainSubmission& submission);
    // At draw time: the patch's buffers brought up to date, then one indexed draw.
    void DrawPatch(int patchIndex, const ShaderChannelAssignment& channels);
    void ForgetPatchRenderer(TerrainPatchRenderer& renderer);
    int GetPatchIndexOf(const TerrainPatch& patch) const { return int(&patch - m_Patches.data()); }
    // The drawn patches, root first, children in quad order.
    void CollectDrawnPatches(std::vector<const TerrainPatch*>& patches) const;

    // The heightmap's errors changed: every patch rereads its error and refills its vertices.
    void ReloadPrecomputedError();
    // The heights changed: buffers released, the grid's levels and scale reread, the patches rebuilt.
    void ReloadAll();
    // Releases the graphics buffers; the patches refill them when next drawn.
    void UnloadBuffers();
    // How many times the patches were rebuilt from the heightmap (1 after construction).
    int GetRebuildCount() const { return m_RebuildCount; }

    // Patch (x, y) of a level, null outside the tree; the neighbour in direction 0 (-x), 1 (+x), 2 (+y) or
    // 3 (-y) at the same level, possibly in a neighbouring renderer (given back in owner).
    TerrainPatch* GetPatch(int x, int y, int level);
    const TerrainPatch* GetPatch(int x, int y, int level) const
    {
        return const_cast<TerrainRenderer*>(this)->GetPatch(x, y, level);
    }
    TerrainPatch* GetNeighbourPatch(const TerrainPatch& patch, int direction, TerrainRenderer** owner = nullptr);
    const std::vector<TerrainPatch>& GetPatches() const
    {
        const_cast<TerrainRenderer*>(this)->ResolvePendingSelection();
        return m_Patches;
    }

    // The patch's 289 vertices (row i along x, column j along y: vertex i x 17 + j), relative to the terrain.
    void FillPatchVertices(const TerrainPatch& patch, TerrainPatchVertex* vertices) const;
    // The index pattern of an edge mask (vertex 17 x X + Y of grid position X, Y) as one triangle strip, made once
    // for the process; empty when the stripper could not make one strip of it.
    static const std::vector<UInt16>& GetPatchStrip(int edgeMask);
    // The pattern's triangles, expanded back from its strip.
    static std::vector<UInt16> GetPatchTriangles(int edgeMask);

private:
    void BuildPatches();
    // Child i (x + 2 y within its parent's square) of a patch above level 0; the parent of one below the root.
    TerrainPatch& ChildOf(const TerrainPatch& patch, int i)
    {
        const size_t side = size_t(2) << (m_Levels - patch.level);
        return m_Patches[m_LevelStarts[size_t(patch.level - 1)] + size_t(patch.y * 2 + (i >> 1)) * side +
                         size_t(patch.x * 2 + (i & 1))];
    }
    const TerrainPatch& ChildOf(const TerrainPatch& patch, int i) const
    {
        return const_cast<TerrainRenderer*>(this)->ChildOf(patch, i);
    }
    TerrainPatch& ParentOf(const TerrainPatch& patch)
    {
        const size_t side = size_t(1) << (m_Levels - patch.level - 1);
        return m_Patches[m_LevelStarts[size_t(patch.level + 1)] + size_t(patch.y / 2) * side + size_t(patch.x / 2)];
    }
    bool DrawnAtOwnLevel(const TerrainPatch& patch) const;
    // The selection's drawn patches found, no state written.
    void FindSelection(const TerrainPatch& patch);
    void SelectPatch(TerrainPatch& patch);
    // The states of a selection that UpdateLOD left unwritten (see m_PendingSelection), written.
    void ResolvePendingSelection();
    void HideDescendants(const TerrainPatch& patch);
    void DrawAtOwnLevel(TerrainPatch& patch);
    void StitchPatch(TerrainPatch& patch);
    void ForceDrawn(TerrainPatch& patch);
    float SquaredDistanceToCamera(const TerrainPatch& patch) const;
    void SetNearFlag(TerrainPatch& patch) const;
    bool CanKeepSettledSelection() const;
    // The edge masks' pass but for the drawn patches' flags when the masks are kept (true): those are left to the
    // caller's walk of the drawn patches (SetKeptPatchFlags), the near bits too when nearFlags says so.
    bool BeginEdgeMasks(bool& nearFlags);
    void SetKeptPatchFlags(TerrainPatch& patch, bool nearFlag) const;
    void RestoreSettledSelection();
    void Link(TerrainRenderer* neighbour);
    void InitializePatchRenderer(TerrainPatchRenderer& renderer, const TerrainPatch& patch, PPtr<::Material> material,
                                 const TerrainSubmission& submission) const;
    // Whether the submission gives the kept patch renderers what the last one did (then kept as the last one).
    bool KeepSubmissionSettings(const TerrainSubmission& submission);
    void ReleaseKeptRenderers(TerrainPatchRenderer*& first);
    void ReleaseAllKeptRenderers();
    void ForgetRenderersOfAGonePool();
    void Unlink(TerrainRenderer* neighbour);
    void CollectDrawn(const TerrainPatch& patch, std::vector<const TerrainPatch*>& patches) const;
    void CollectDrawnIndices(const TerrainPatch& patch);
    // The world height of sample (x, y), a sample beyond the grid read from the neighbouring terrain there.
    float HeightAcrossNeighbours(int x, int y) const;
    void ReturnVertexBuffer(size_t patchIndex);
    void DeleteDeviceBuffers();
    IndexBuffer* GetIndexBuffer(int mask, UInt32& indexCount);

    TerrainData* m_Data;
    Vector3f m_Position;
    Matrix4x4f m_Matrix;  // the translation to the position
    int m_ScaleKind = 0;
    TerrainRenderer* m_Neighbours[4] = {nullptr, nullptr, nullptr, nullptr};  // by direction
    Vector3f m_Scale = Vector3f(1, 1, 1);
    std::vector<TerrainPatch> m_Patches;
    std::vector<size_t> m_LevelStarts;    // the index of each level's first patch, the finest level first
    std::vector<UInt32> m_Drawn;          // this frame's drawn patches by index, ascending
    std::vector<UInt32> m_LastSubmitted;  // the patches the last submission drew
    int m_Levels = 0;
    Vector3f m_CameraPosition = Vector3f(0, 0, 0);
    int m_MaximumLOD = 0;
    float m_LODScale = 1.0f;
    float m_LODScaleInputs[4] = {0, 0, 0, 0};  // field of view, near clip, pixel error, pixel height
    float m_BaseMapDistanceSquared = 0.0f;
    UInt16 m_LightmapIndex = 65535;
    UInt16 m_LightmapIndexDynamic = 65535;
    Vector4f m_LightmapScaleOffset = Vector4f(1, 1, 0, 0);
    Vector4f m_LightmapScaleOffsetDynamic = Vector4f(1, 1, 0, 0);
    int m_RebuildCount = 0;
    std::vector<VertexBuffer*> m_PatchVertexBuffers;  // parallel to the patches
    std::vector<VertexBuffer*> m_VertexBufferPool;
    IndexBuffer* m_IndexBuffers[16] = {};
    UInt32 m_IndexCounts[16] = {};
    std::vector<TerrainPatchRenderer*> m_Submitted;  // one-frame patch renderers still alive
    std::vector<IntermediateRenderer*> m_Listing;    // a submission's renderers, listed together
    // The patch renderers kept from frame to frame: each drawn patch's first pass (parallel to m_LastSubmitted),
    // and what the last submission gave them.
    std::vector<TerrainPatchRenderer*> m_KeptRenderers;
    std::vector<TerrainPatchRenderer*> m_KeptRenderersBefore;
    UInt32 m_KeptPoolGeneration = 0;  // the patch renderers' pool they came from
    struct KeptSubmission {
        int layer = 0;
        bool castShadows = false;
        int reflectionProbeUsage = 0;
        SInt32 probeAnchor = 0;
        std::vector<SInt32> passMaterials;  // instance IDs
        SInt32 baseMapMaterial = 0;
        UInt16 lightmapIndices[2] = {};
        Vector4f lightmapScaleOffsets[2] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
    };
    KeptSubmission m_KeptSubmission;

    // The settled result. The changes of this renderer that can alter its group's stitched selection are counted:
    // an own selection unlike the last one, new links either way, rebuilt patches.
    UInt64 m_Changes = 0;
    std::vector<TerrainRenderer*> m_LinkedFrom;  // the renderers that have this one as a neighbour
    std::vector<UInt32> m_Selected;              // the last UpdateLOD's own drawn patches, in visit order
    std::vector<UInt32> m_SelectedBefore;
    UInt32 m_Rounds = 0;         // UpdateLOD calls
    UInt32 m_StitchedRound = 0;  // the round of the last ApplyStitching
    UInt32 m_KeptRound = 0;      // the round whose stitching took the settled result back
    bool m_Settled = false;      // m_Drawn is the stitched selection of round m_SettledRound
    // This round's selection is last round's and the patches still hold the stitched selection it led to: the
    // states are written when first looked at, unless stitching takes that result back.
    bool m_PendingSelection = false;
    bool m_PendingNearFlags = false;       // the near bits of the drawn patches not yet set this round
    mutable UInt32 m_GroupKeepsRound = 0;  // a group member found this round that the group keeps
    UInt32 m_SettledRound = 0;
    UInt64 m_SettledChanges = 0;  // m_Changes then
};

}  // namespace Vexil
