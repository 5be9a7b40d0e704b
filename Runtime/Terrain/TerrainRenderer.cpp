#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/TriangleStripper.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Vexil {

namespace {

int PatchesPerSide(int levels, int level) { return 1 << (levels - level); }

// The Sobel gradients along x and z of the heights h(x, y) around sample (x, y).
template <class Height>
__attribute__((always_inline)) inline void SobelGradient(const Height& h, int x, int y, float& gx, float& gz)
{
    gx = (h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1)) - (h(x - 1, y - 1) + 2 * h(x - 1, y) + h(x - 1, y + 1));
    gz = (h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1)) - (h(x - 1, y - 1) + 2 * h(x, y - 1) + h(x + 1, y - 1));
}

// The squared distance from p to the box, zero inside it. Per axis the larger of low - p and p - high, or zero
// within the span: the same value as the comparisons p < low ? low - p : (p > high ? p - high : 0) pick (at most one
// of the two is positive), without their branches, which the camera's side of each patch made hard to predict. Every
// patch the selection visits and every drawn patch's near bit asks it, each frame.
__attribute__((always_inline)) inline float SquaredDistanceToBox(const AABB& box, const Vector3f& p)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    const float dx = std::max(std::max((c.x - e.x) - p.x, p.x - (c.x + e.x)), 0.0f);
    const float dy = std::max(std::max((c.y - e.y) - p.y, p.y - (c.y + e.y)), 0.0f);
    const float dz = std::max(std::max((c.z - e.z) - p.z, p.z - (c.z + e.z)), 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Grid positions of one triangle.
struct PatchCorner {
    int x;
    int y;
};

// Appends the triangle (positions on the 17 x 17 grid) turned by the map and wound as (v, v + 1, v + 18): in
// grid coordinates that winding turns clockwise (a negative cross product).
template <class Map>
void AddPatchTriangle(std::vector<UInt16>& triangles, PatchCorner a, PatchCorner b, PatchCorner c, Map map)
{
    a = map(a);
    b = map(b);
    c = map(c);
    const int cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross > 0)
        std::swap(b, c);
    for (const PatchCorner& p : {a, b, c})
        triangles.push_back(UInt16(p.x * TerrainRenderer::kPatchSamples + p.y));
}

std::vector<UInt16> BuildPatchTriangles(int mask)
{
    std::vector<UInt16> triangles;
    const bool full[4] = {(mask & kTerrainEdgeMinusX) != 0, (mask & kTerrainEdgePlusX) != 0,
                          (mask & kTerrainEdgePlusY) != 0, (mask & kTerrainEdgeMinusY) != 0};
    // The stitched edges: the fans of the -x edge, turned onto each edge.
    const auto edgeMaps = std::array<PatchCorner (*)(PatchCorner), 4>{
        [](PatchCorner p) { return p; },
        [](PatchCorner p) {
            return PatchCorner{16 - p.x, p.y};
        },
        [](PatchCorner p) {
            return PatchCorner{p.y, 16 - p.x};
        },
        [](PatchCorner p) {
            return PatchCorner{p.y, p.x};
        },
    };
    for (int edge = 0; edge < 4; ++edge) {
        if (full[edge])
            continue;
        for (int k = 0; k <= 10; k += 2) {
            AddPatchTriangle(triangles, {1, k + 2}, {0, k + 2}, {1, k + 3}, edgeMaps[size_t(edge)]);
            AddPatchTriangle(triangles, {0, k + 2}, {0, k + 4}, {1, k + 3}, edgeMaps[size_t(edge)]);
            AddPatchTriangle(triangles, {0, k + 4}, {1, k + 4}, {1, k + 3}, edgeMaps[size_t(edge)]);
        }
    }
    // The corners, as the -x/+y corner mirrored: (x edge, y edge, mirror x, mirror y).
    struct Corner {
        int xEdge;
        int yEdge;
        bool mirrorX;
        bool mirrorY;
    };
    for (const Corner& corner :
         {Corner{0, 2, false, false}, Corner{1, 2, true, false}, Corner{0, 3, false, true}, Corner{1, 3, true, true}}) {
        const bool xFull = full[corner.xEdge], yFull = full[corner.yEdge];
        if (xFull && yFull)
            continue;
        auto map = [corner](PatchCorner p) {
            return PatchCorner{corner.mirrorX ? 16 - p.x : p.x, corner.mirrorY ? 16 - p.y : p.y};
        };
        if (!xFull && !yFull) {
            AddPatchTriangle(triangles, {0, 14}, {1, 15}, {1, 14}, map);
            AddPatchTriangle(triangles, {1, 15}, {2, 16}, {2, 15}, map);
            AddPatchTriangle(triangles, {0, 16}, {1, 15}, {0, 14}, map);
            AddPatchTriangle(triangles, {2, 16}, {1, 15}, {0, 16}, map);
        } else if (xFull) {
            AddPatchTriangle(triangles, {0, 16}, {1, 15}, {0, 15}, map);
            AddPatchTriangle(triangles, {1, 15}, {2, 16}, {2, 15}, map);
            AddPatchTriangle(triangles, {2, 16}, {1, 15}, {0, 16}, map);
        } else {
            AddPatchTriangle(triangles, {1, 15}, {1, 14}, {0, 14}, map);
            AddPatchTriangle(triangles, {0, 16}, {1, 15}, {0, 14}, map);
            AddPatchTriangle(triangles, {1, 15}, {0, 16}, {1, 16}, map);
        }
    }
    // The inner cells, split along the diagonal from (X, Y) to (X + 1, Y + 1).
    const auto same = [](PatchCorner p) { return p; };
    for (int x = full[0] ? 0 : 1; x <= (full[1] ? 15 : 14); ++x)
        for (int y = full[3] ? 0 : 1; y <= (full[2] ? 15 : 14); ++y) {
            AddPatchTriangle(triangles, {x, y}, {x, y + 1}, {x + 1, y + 1}, same);
            AddPatchTriangle(triangles, {x, y}, {x + 1, y + 1}, {x + 1, y}, same);
        }
    return triangles;
}

}  // namespace

// The per-patch tests of the selection and the submission, run for every patch visited and drawn each frame:
// inline, before their first use.
inline float TerrainRenderer::SquaredDistanceToCamera(const TerrainPatch& patch) const
{
    return SquaredDistanceToBox(patch.worldBounds, m_CameraPosition);
}

inline bool TerrainRenderer::DrawnAtOwnLevel(const TerrainPatch& patch) const
{
    const float allowed = m_LODScale * patch.error;
    return SquaredDistanceToCamera(patch) > allowed * allowed || patch.level <= m_MaximumLOD;
}

inline void TerrainRenderer::SetNearFlag(TerrainPatch& patch) const
{
    if (SquaredDistanceToCamera(patch) < m_BaseMapDistanceSquared)
        patch.flags |= kTerrainPatchNear;
    else
        patch.flags &= UInt8(~kTerrainPatchNear);
}

inline void TerrainRenderer::SetKeptPatchFlags(TerrainPatch& patch, bool nearFlag) const
{
    if (nearFlag)
        SetNearFlag(patch);
    if (patch.previousState != kTerrainPatchDrawn || !std::isfinite(patch.error))
        patch.flags |= kTerrainPatchVerticesDirty;
}

TerrainRenderer::TerrainRenderer(TerrainData& data, const Vector3f& position) : m_Data(&data), m_Position(position)
{
    // Every patch renderer has the terrain's matrix, a translation: its scale kind is found once.
    m_Matrix.SetTranslate(m_Position);
    m_ScaleKind = ComputeTransformScaleKind(m_Matrix, 0.00001f);
    m_KeptPoolGeneration = TerrainPatchRenderer::GetPoolGeneration();
    BuildPatches();
    m_RebuildCount = 1;
}

TerrainRenderer::~TerrainRenderer()
{
    ReleaseAllKeptRenderers();
    for (TerrainPatchRenderer* renderer : m_Submitted)
        renderer->ForgetTerrainRenderer();
    DeleteDeviceBuffers();
    // The renderers linked to this one, either way, forget it.
    for (TerrainRenderer*& neighbour : m_Neighbours)
        if (neighbour != nullptr) {
            neighbour->Unlink(this);
            neighbour = nullptr;
        }
    for (TerrainRenderer* other : m_LinkedFrom) {
        ++other->m_Changes;
        for (TerrainRenderer*& neighbour : other->m_Neighbours)
            if (neighbour == this)
                neighbour = nullptr;
    }
}

void TerrainRenderer::Link(TerrainRenderer* neighbour)
{
    if (neighbour != nullptr) {
        neighbour->m_LinkedFrom.push_back(this);
        ++neighbour->m_Changes;
    }
}

void TerrainRenderer::Unlink(TerrainRenderer* neighbour)
{
    // One entry per link: a renderer may be the neighbour on two sides.
    auto found = std::find(m_LinkedFrom.begin(), m_LinkedFrom.end(), neighbour);
    if (found != m_LinkedFrom.end())
        m_LinkedFrom.erase(found);
    ++m_Changes;
}

void TerrainRenderer::ForgetPatchRenderer(TerrainPatchRenderer& renderer)
{
    auto found = std::find(m_Submitted.begin(), m_Submitted.end(), &renderer);
    if (found != m_Submitted.end()) {
        *found = m_Submitted.back();
        m_Submitted.pop_back();
    }
}

void TerrainRenderer::ReturnVertexBuffer(size_t patchIndex)
{
    if (patchIndex >= m_PatchVertexBuffers.size() || m_PatchVertexBuffers[patchIndex] == nullptr)
        return;
    m_VertexBufferPool.push_back(m_PatchVertexBuffers[patchIndex]);
    m_PatchVertexBuffers[patchIndex] = nullptr;
}

void TerrainRenderer::DeleteDeviceBuffers()
{
    for (size_t i = 0; i < m_PatchVertexBuffers.size(); ++i)
        ReturnVertexBuffer(i);
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    for (VertexBuffer* buffer : m_VertexBufferPool)
        if (device != nullptr)
            device->DeleteVertexBuffer(buffer);
    m_VertexBufferPool.clear();
    for (int mask = 0; mask < 16; ++mask) {
        if (m_IndexBuffers[mask] != nullptr && device != nullptr)
            device->DeleteIndexBuffer(m_IndexBuffers[mask]);
        m_IndexBuffers[mask] = nullptr;
        m_IndexCounts[mask] = 0;
    }
}

void TerrainRenderer::SubmitPatches(const TerrainSubmission& submission)
{
    // Kept masks leave each drawn patch's flags to the submission's walk of them.
    bool nearFlags = false;
    const bool keptMasks = BeginEdgeMasks(nearFlags);
    m_PatchVertexBuffers.resize(m_Patches.size(), nullptr);
    ForgetRenderersOfAGonePool();
    m_KeptRenderers.resize(m_LastSubmitted.size(), nullptr);
    // A patch no longer drawn gives its vertices and renderers back, a patch still drawn keeps its renderers. Only
    // the patches the last submission drew and this frame's are visited, not the whole tree (both ascending, in one
    // walk), and none when they are the same.
    if (m_LastSubmitted != m_Drawn) {
        m_KeptRenderersBefore.swap(m_KeptRenderers);
        m_KeptRenderers.assign(m_Drawn.size(), nullptr);
        size_t k = 0;
        for (size_t j = 0; j < m_LastSubmitted.size(); ++j) {
            const UInt32 i = m_LastSubmitted[j];
            while (k < m_Drawn.size() && m_Drawn[k] < i)
                ++k;
            if (k < m_Drawn.size() && m_Drawn[k] == i) {
                m_KeptRenderers[k] = m_KeptRenderersBefore[j];
                continue;
            }
            TerrainPatch& patch = m_Patches[i];
            if (patch.state != kTerrainPatchDrawn) {
                if (patch.previousState == kTerrainPatchDrawn)
                    ReturnVertexBuffer(i);
                patch.previousState = patch.state;
            }
            ReleaseKeptRenderers(m_KeptRenderersBefore[j]);
        }
        m_LastSubmitted = m_Drawn;
    }
    // A kept patch renderer holds what the last submission gave it: it is initialized again only when this one
    // differs, or its material does (the patch crossed the base-map distance).
    const bool sameSubmission = KeepSubmissionSettings(submission);
    // Listed together at the end, once initialized: the list keeps the layer and world bounds it finds then.
    m_Listing.clear();
    bool outOfRenderers = false;
    for (size_t k = 0; k < m_Drawn.size() && !outOfRenderers; ++k) {
        const UInt32 i = m_Drawn[k];
        TerrainPatch& patch = m_Patches[i];
        if (keptMasks)
            SetKeptPatchFlags(patch, nearFlags);
        patch.previousState = patch.state;
        const bool near = (patch.flags & kTerrainPatchNear) != 0;
        const int count = near ? submission.passMaterialCount : (submission.baseMapMaterial != nullptr ? 1 : 0);
        TerrainPatchRenderer** link = &m_KeptRenderers[k];
        for (int pass = 0; pass < count; ++pass) {
            const PPtr<::Material> materialPointer = PPtr<::Material>::FromInstanceID(
                near ? m_KeptSubmission.passMaterials[size_t(pass)] : m_KeptSubmission.baseMapMaterial);
            TerrainPatchRenderer* renderer = *link;
            if (renderer != nullptr && renderer->IsListed()) {
                // Still listed by a submission whose list was not cleared since: this one gets a renderer of its
                // own, for the frame.
                TerrainPatchRenderer* once = TerrainPatchRenderer::Create(*this, int(i));
                if (once == nullptr) {
                    outOfRenderers = true;
                    break;
                }
                InitializePatchRenderer(*once, patch, materialPointer, submission);
                m_Listing.push_back(once);
                m_Submitted.push_back(once);
                link = &renderer->NextPass();
                continue;
            }
            if (renderer == nullptr) {
                renderer = TerrainPatchRenderer::Create(*this, int(i));
                if (renderer == nullptr) {
                    outOfRenderers = true;
                    break;
                }
                renderer->SetKeptByMaker(true);
                *link = renderer;
                InitializePatchRenderer(*renderer, patch, materialPointer, submission);
            } else if (!sameSubmission || renderer->GetInitializedMaterial() != materialPointer) {
                InitializePatchRenderer(*renderer, patch, materialPointer, submission);
            }
            m_Listing.push_back(renderer);
            link = &renderer->NextPass();
        }
        // Fewer passes than last time: the rest go.
        if (*link != nullptr && !outOfRenderers)
            ReleaseKeptRenderers(*link);
    }
    TerrainPatchRenderer::ListOrScene(submission.list).Add(m_Listing.data(), m_Listing.size());
}

void TerrainRenderer::InitializePatchRenderer(TerrainPatchRenderer& renderer, const TerrainPatch& patch,
                                              PPtr<::Material> material, const TerrainSubmission& submission) const
{
    // The patch's world bounds are its local ones moved by the terrain's matrix, as the patch keeps them.
    const AABB local(patch.worldBounds.m_Center - m_Position, patch.worldBounds.m_Extent);
    renderer.Initialize(m_Matrix, m_ScaleKind, local, AABB(local.m_Center + m_Position, local.m_Extent), material,
                        submission.layer, submission.castShadows ? 2 : 0, true);
    renderer.SetReflectionProbeUsage(submission.reflectionProbeUsage);
    renderer.SetProbeAnchor(submission.probeAnchor);
    renderer.SetLightmapIndexInt(m_LightmapIndex, 0);
    renderer.SetLightmapIndexInt(m_LightmapIndexDynamic, 1);
    renderer.SetLightmapST(m_LightmapScaleOffset, 0);
    renderer.SetLightmapST(m_LightmapScaleOffsetDynamic, 1);
}

bool TerrainRenderer::KeepSubmissionSettings(const TerrainSubmission& submission)
{
    const auto id = [](const Material* material) { return material != nullptr ? material->GetInstanceID() : 0; };
    KeptSubmission& kept = m_KeptSubmission;
    const size_t passes = size_t(std::max(submission.passMaterialCount, 0));
    bool same = kept.layer == submission.layer && kept.castShadows == submission.castShadows &&
                kept.reflectionProbeUsage == submission.reflectionProbeUsage &&
                kept.probeAnchor == submission.probeAnchor.GetInstanceID() &&
                kept.baseMapMaterial == id(submission.baseMapMaterial) && kept.passMaterials.size() == passes &&
                kept.lightmapIndices[0] == m_LightmapIndex && kept.lightmapIndices[1] == m_LightmapIndexDynamic &&
                kept.lightmapScaleOffsets[0] == m_LightmapScaleOffset &&
                kept.lightmapScaleOffsets[1] == m_LightmapScaleOffsetDynamic;
    for (size_t pass = 0; same && pass < passes; ++pass)
        same = kept.passMaterials[pass] == id(submission.passMaterials[pass]);
    if (same)
        return true;
    kept.layer = submission.layer;
    kept.castShadows = submission.castShadows;
    kept.reflectionProbeUsage = submission.reflectionProbeUsage;
    kept.probeAnchor = submission.probeAnchor.GetInstanceID();
    kept.baseMapMaterial = id(submission.baseMapMaterial);
    kept.passMaterials.resize(passes);
    for (size_t pass = 0; pass < passes; ++pass)
        kept.passMaterials[pass] = id(submission.passMaterials[pass]);
    kept.lightmapIndices[0] = m_LightmapIndex;
    kept.lightmapIndices[1] = m_LightmapIndexDynamic;
    kept.lightmapScaleOffsets[0] = m_LightmapScaleOffset;
    kept.lightmapScaleOffsets[1] = m_LightmapScaleOffsetDynamic;
    return false;
}

void TerrainRenderer::ReleaseKeptRenderers(TerrainPatchRenderer*& first)
{
    // A renderer still listed goes back to its list, which destroys it when cleared; the others go now.
    for (TerrainPatchRenderer* renderer = first; renderer != nullptr;) {
        TerrainPatchRenderer* next = renderer->NextPass();
        renderer->NextPass() = nullptr;
        if (renderer->IsListed()) {
            renderer->SetKeptByMaker(false);
            m_Submitted.push_back(renderer);
        } else {
            renderer->ForgetTerrainRenderer();
            IntermediateRenderer::Destroy(renderer);
        }
        renderer = next;
    }
    first = nullptr;
}

void TerrainRenderer::ForgetRenderersOfAGonePool()
{
    // The terrain module's shutdown (or a benchmark's) destroyed the pool, and the kept renderers' memory with it.
    if (m_KeptPoolGeneration == TerrainPatchRenderer::GetPoolGeneration())
        return;
    m_KeptPoolGeneration = TerrainPatchRenderer::GetPoolGeneration();
    m_KeptRenderers.clear();
}

void TerrainRenderer::ReleaseAllKeptRenderers()
{
    ForgetRenderersOfAGonePool();
    for (TerrainPatchRenderer*& first : m_KeptRenderers)
        ReleaseKeptRenderers(first);
    m_KeptRenderers.clear();
}

IndexBuffer* TerrainRenderer::GetIndexBuffer(int mask, UInt32& indexCount)
{
    mask &= kTerrainEdgeAll;
    if (m_IndexBuffers[mask] == nullptr) {
        // The triangles expanded back from the mask's strip, uploaded once.
        const std::vector<UInt16> triangles = GetPatchTriangles(mask);
        GfxDevice& device = GetGfxDevice();
        m_IndexBuffers[mask] = device.CreateIndexBuffer();
        if (m_IndexBuffers[mask] != nullptr)
            device.UpdateIndexBuffer(m_IndexBuffers[mask], 0, 1, triangles.size() * sizeof(UInt16), triangles.data(),
                                     0);
        m_IndexCounts[mask] = UInt32(triangles.size());
    }
    indexCount = m_IndexCounts[mask];
    return m_IndexBuffers[mask];
}

void TerrainRenderer::DrawPatch(int patchIndex, const ShaderChannelAssignment& channels)
{
    if (patchIndex < 0 || size_t(patchIndex) >= m_Patches.size() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    TerrainPatch& patch = m_Patches[size_t(patchIndex)];
    m_PatchVertexBuffers.resize(m_Patches.size(), nullptr);
    VertexBuffer*& vertices = m_PatchVertexBuffers[size_t(patchIndex)];
    if (vertices == nullptr || (patch.flags & kTerrainPatchVerticesDirty) != 0) {
        if (vertices == nullptr) {
            if (!m_VertexBufferPool.empty()) {
                vertices = m_VertexBufferPool.back();
                m_VertexBufferPool.pop_back();
            } else {
                vertices = device.CreateVertexBuffer();
            }
        }
        if (vertices == nullptr)
            return;
        alignas(32) TerrainPatchVertex filled[kPatchVertexCount];
        FillPatchVertices(patch, filled);
        device.UpdateVertexBuffer(vertices, 1, 1, sizeof(filled), filled, 0);
        patch.flags &= UInt8(~kTerrainPatchVerticesDirty);
    }
    UInt32 indexCount = 0;
    IndexBuffer* indices = GetIndexBuffer(patch.edgeMask < 0 ? kTerrainEdgeAll : patch.edgeMask, indexCount);
    patch.flags &= UInt8(~kTerrainPatchIndicesDirty);
    if (indices == nullptr || indexCount == 0)
        return;
    ChannelInfoArray layout;
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    layout[kShaderChannelTexCoord0] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    layout[kShaderChannelTexCoord1] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
    VertexStreamSource stream;
    stream.buffer = vertices;
    stream.stride = sizeof(TerrainPatchVertex);
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.indexCount = indexCount;
    range.vertexCount = kPatchVertexCount;
    device.DrawBuffers(indices, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), channels);
}

namespace {

// The index patterns of the sixteen edge masks, each kept as one strip of 16-bit indices and made on the first use
// of its mask: the caches are made empty when the engine starts and freed when it shuts down.
struct PatchStripCaches {
    std::vector<UInt16> strips[16];
    bool made[16] = {};
};
PatchStripCaches* s_PatchStrips = nullptr;

void CreatePatchStripCaches(void*)
{
    if (s_PatchStrips == nullptr)
        s_PatchStrips = new PatchStripCaches();
}

void DestroyPatchStripCaches(void*)
{
    delete s_PatchStrips;
    s_PatchStrips = nullptr;
}

const bool s_PatchStripHooksRegistered =
    RegisterInitCleanupHook(nullptr, &CreatePatchStripCaches, &DestroyPatchStripCaches, 0);

}  // namespace

const std::vector<UInt16>& TerrainRenderer::GetPatchStrip(int edgeMask)
{
    const size_t mask = size_t(edgeMask & kTerrainEdgeAll);
    // A program that never ran the start-up hooks (a tool, a benchmark) makes them here; the clean-up frees them.
    CreatePatchStripCaches(nullptr);
    if (!s_PatchStrips->made[mask]) {
        s_PatchStrips->made[mask] = true;
        const std::vector<UInt16> triangles = BuildPatchTriangles(int(mask));
        const std::vector<UInt32> wide(triangles.begin(), triangles.end());
        std::vector<UInt32> strip;
        // A pattern the stripper cannot make one strip of stays empty: its patches draw nothing.
        if (Stripify(wide.data(), UInt32(wide.size()), strip))
            s_PatchStrips->strips[mask].assign(strip.begin(), strip.end());
        else
            VEXIL_ERROR(FormatString("The terrain's index pattern of edge mask %zu is not one strip; its patches "
                                     "are not drawn.",
                                     mask)
                            .c_str());
    }
    return s_PatchStrips->strips[mask];
}

std::vector<UInt16> TerrainRenderer::GetPatchTriangles(int edgeMask)
{
    const std::vector<UInt16>& strip = GetPatchStrip(edgeMask);
    std::vector<UInt16> triangles;
    StripToTriangleList16(strip.data(), UInt32(strip.size()), triangles);
    return triangles;
}

void TerrainRenderer::BuildPatches()
{
    const Heightmap& heightmap = m_Data->GetHeightmap();
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.IsEmpty() ? 0 : heightmap.GetLevels();
    ReleaseAllKeptRenderers();
    m_Patches.clear();
    m_Drawn.clear();
    m_LastSubmitted.clear();
    m_Selected.clear();
    m_Settled = false;
    m_PendingSelection = false;
    ++m_Changes;
    // An empty (refused) heightmap has no patches: nothing is drawn.
    if (heightmap.IsEmpty())
        return;
    m_Patches.resize(size_t(Heightmap::PatchCountForLevels(m_Levels)));
    size_t index = 0;
    m_LevelStarts.assign(size_t(m_Levels) + 1, 0);
    for (int level = 0; level <= m_Levels; ++level) {
        const int side = PatchesPerSide(m_Levels, level);
        // The finer levels come first: 4^L + 4^(L-1) + ... + 4^(L-level+1) patches before this level's.
        m_LevelStarts[size_t(level)] = index;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                TerrainPatch& patch = m_Patches[index++];
                patch = TerrainPatch();
                patch.x = x;
                patch.y = y;
                patch.level = level;
                patch.error = heightmap.GetPatchError(x, y, level);
                const AABB bounds = heightmap.GetPatchBounds(x, y, level);
                patch.worldBounds = AABB(bounds.m_Center + m_Position, bounds.m_Extent);
            }
    }
}

TerrainPatch* TerrainRenderer::GetPatch(int x, int y, int level)
{
    if (m_Patches.empty() || level < 0 || level > m_Levels)
        return nullptr;
    ResolvePendingSelection();
    const int side = PatchesPerSide(m_Levels, level);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return nullptr;
    return &m_Patches[m_LevelStarts[size_t(level)] + size_t(y) * size_t(side) + size_t(x)];
}

TerrainPatch* TerrainRenderer::GetNeighbourPatch(const TerrainPatch& patch, int direction, TerrainRenderer** owner)
{
    ResolvePendingSelection();
    static constexpr int kDX[4] = {-1, 1, 0, 0};
    static constexpr int kDY[4] = {0, 0, 1, -1};
    const int side = PatchesPerSide(m_Levels, patch.level);
    int x = patch.x + kDX[direction], y = patch.y + kDY[direction];
    TerrainRenderer* renderer = this;
    if (x < 0 || y < 0 || x >= side || y >= side) {
        renderer = m_Neighbours[direction];
        if (renderer == nullptr || renderer->m_Levels < patch.level || renderer->m_Patches.empty())
            return nullptr;
        const int otherSide = PatchesPerSide(renderer->m_Levels, patch.level);
        if (x < 0)
            x = otherSide - 1;
        else if (x >= side)
            x = 0;
        if (y < 0)
            y = otherSide - 1;
        else if (y >= side)
            y = 0;
    }
    // Within this tree the address is in range; across an edge the neighbour may be smaller along it.
    TerrainPatch* found = renderer == this
                              ? &m_Patches[m_LevelStarts[size_t(patch.level)] + size_t(y) * size_t(side) + size_t(x)]
                              : renderer->GetPatch(x, y, patch.level);
    if (found != nullptr && owner != nullptr)
        *owner = renderer;
    return found;
}

void TerrainRenderer::UpdateLOD(const TerrainLODView& view, int maximumLOD, float pixelError, float baseMapDistance)
{
    m_CameraPosition = view.position;
    m_MaximumLOD = std::clamp(maximumLOD, 0, m_Levels);
    m_BaseMapDistanceSquared = baseMapDistance * baseMapDistance;
    // The scale follows the projection and the error only: found again when one of them changed.
    const float inputs[4] = {view.fieldOfView, view.nearClip, pixelError, view.pixelHeight};
    if (!std::equal(inputs, inputs + 4, m_LODScaleInputs)) {
        std::copy(inputs, inputs + 4, m_LODScaleInputs);
        const float halfAngle = view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f;
        const float n = view.nearClip;
        m_LODScale = n / std::fabs(n * std::tan(halfAngle)) / (2.0f * pixelError / view.pixelHeight);
    }
    ++m_Rounds;
    m_PendingSelection = false;
    m_PendingNearFlags = false;
    if (m_Patches.empty())
        return;
    m_Selected.swap(m_SelectedBefore);
    m_Selected.clear();
    FindSelection(m_Patches.back());
    const bool same = m_Selected == m_SelectedBefore;
    if (!same)
        ++m_Changes;
    // The patches hold last frame's stitched selection, which this selection, the same as last frame's, leads to
    // again unless a neighbour's changed: the states are written only when something looks at them first.
    if (same && m_Settled && m_SettledRound + 1 == m_Rounds) {
        m_PendingSelection = true;
        return;
    }
    SelectPatch(m_Patches.back());
}

void TerrainRenderer::ResolvePendingSelection()
{
    if (m_PendingNearFlags) {
        m_PendingNearFlags = false;
        for (const UInt32 i : m_Drawn)
            SetNearFlag(m_Patches[i]);
    }
    if (!m_PendingSelection)
        return;
    m_PendingSelection = false;
    SelectPatch(m_Patches.back());
}

void TerrainRenderer::FindSelection(const TerrainPatch& patch)
{
    if (DrawnAtOwnLevel(patch)) {
        m_Selected.push_back(UInt32(GetPatchIndexOf(patch)));
        return;
    }
    for (int i = 0; i < 4; ++i)
        FindSelection(ChildOf(patch, i));
}

void TerrainRenderer::HideDescendants(const TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int i = 0; i < 4; ++i) {
        TerrainPatch& child = ChildOf(patch, i);
        if (child.state == kTerrainPatchHidden)
            continue;
        child.state = kTerrainPatchHidden;
        HideDescendants(child);
    }
}

void TerrainRenderer::DrawAtOwnLevel(TerrainPatch& patch)
{
    patch.state = kTerrainPatchDrawn;
    SetNearFlag(patch);
    HideDescendants(patch);
}

void TerrainRenderer::SelectPatch(TerrainPatch& patch)
{
    if (DrawnAtOwnLevel(patch)) {
        DrawAtOwnLevel(patch);
        return;
    }
    patch.state = kTerrainPatchSplit;
    for (int i = 0; i < 4; ++i)
        SelectPatch(ChildOf(patch, i));
}

void TerrainRenderer::SetNeighbours(TerrainRenderer* left, TerrainRenderer* right, TerrainRenderer* bottom,
                                    TerrainRenderer* top)
{
    TerrainRenderer* const neighbours[4] = {left, right, top, bottom};
    if (std::equal(neighbours, neighbours + 4, m_Neighbours))
        return;
    ++m_Changes;
    for (TerrainRenderer* neighbour : m_Neighbours)
        if (neighbour != nullptr)
            neighbour->Unlink(this);
    std::copy(neighbours, neighbours + 4, m_Neighbours);
    for (TerrainRenderer* neighbour : m_Neighbours)
        Link(neighbour);
    // The normals on the edges read the neighbours' heights: a new neighbour refills the patches' vertices.
    for (TerrainPatch& patch : m_Patches)
        patch.flags |= kTerrainPatchVerticesDirty;
}

bool TerrainRenderer::CanKeepSettledSelection() const
{
    if (m_GroupKeepsRound == m_Rounds && m_SettledChanges == m_Changes)
        return true;
    // Every renderer of the group (linked to this one either way, directly or through others): settled after its
    // last change, in the round before the selection it made this round.
    constexpr size_t kMaxGroup = 64;
    const TerrainRenderer* group[kMaxGroup] = {this};
    size_t count = 1;
    const auto join = [&](const TerrainRenderer* other) {
        if (other == nullptr || std::find(group, group + count, other) != group + count)
            return true;
        if (count == kMaxGroup)
            return false;
        group[count++] = other;
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        const TerrainRenderer& member = *group[i];
        if (!member.m_Settled || member.m_SettledChanges != member.m_Changes ||
            member.m_SettledRound + 1 != member.m_Rounds)
            return false;
        for (const TerrainRenderer* neighbour : member.m_Neighbours)
            if (!join(neighbour))
                return false;
        for (const TerrainRenderer* other : member.m_LinkedFrom)
            if (!join(other))
                return false;
    }
    // The others of the group need not walk it again this round.
    for (size_t i = 0; i < count; ++i)
        group[i]->m_GroupKeepsRound = group[i]->m_Rounds;
    return true;
}

void TerrainRenderer::RestoreSettledSelection()
{
    if (m_PendingSelection) {
        // Still as stitched then; the near bits are set with the edge masks' pass, or when looked at first.
        m_PendingSelection = false;
        m_PendingNearFlags = true;
        return;
    }
    // The settled drawn patches refine this round's own selection, which equals the last one: each is drawn again
    // and its ancestors up to the first split one are split; the near bits follow the camera as stitching sets them.
    for (const UInt32 i : m_Drawn) {
        TerrainPatch& patch = m_Patches[i];
        patch.state = kTerrainPatchDrawn;
        SetNearFlag(patch);
        for (TerrainPatch* child = &patch; child->level < m_Levels;) {
            TerrainPatch& parent = ParentOf(*child);
            if (parent.state == kTerrainPatchSplit)
                break;
            parent.state = kTerrainPatchSplit;
            child = &parent;
        }
    }
}

void TerrainRenderer::ApplyStitching()
{
    m_StitchedRound = m_Rounds;
    if (m_Patches.empty())
        return;
    if (CanKeepSettledSelection()) {
        RestoreSettledSelection();
        m_KeptRound = m_Rounds;
        return;
    }
    // The neighbours' states are written as they are looked at.
    ResolvePendingSelection();
    StitchPatch(m_Patches.back());
}

void TerrainRenderer::StitchPatch(TerrainPatch& patch)
{
    if (patch.state == kTerrainPatchHidden)
        return;
    if (patch.state == kTerrainPatchSplit) {
        for (int i = 0; i < 4; ++i)
            StitchPatch(ChildOf(patch, i));
        return;
    }
    for (int direction = 0; direction < 4; ++direction) {
        TerrainRenderer* owner = nullptr;
        TerrainPatch* neighbour = GetNeighbourPatch(patch, direction, &owner);
        if (neighbour == nullptr || neighbour->state != kTerrainPatchHidden || neighbour->level == owner->m_Levels)
            continue;
        TerrainPatch& parent = owner->ParentOf(*neighbour);
        if (parent.state == kTerrainPatchHidden)
            owner->ForceDrawn(parent);
        // The split may have hidden this patch's own neighbourhood again: nothing more to do for a patch no
        // longer drawn.
        if (patch.state != kTerrainPatchDrawn)
            return;
    }
}

void TerrainRenderer::ForceDrawn(TerrainPatch& patch)
{
    if (patch.level >= m_Levels)
        return;
    // Split after this round's edge masks (stitching out of the frame's order): those are no settled result.
    if (m_SettledRound == m_Rounds)
        m_Settled = false;
    m_KeptRound = 0;
    TerrainPatch& parent = ParentOf(patch);
    if (parent.state == kTerrainPatchHidden)
        ForceDrawn(parent);
    if (parent.state != kTerrainPatchDrawn)
        return;
    parent.state = kTerrainPatchSplit;
    for (int i = 0; i < 4; ++i)
        DrawAtOwnLevel(ChildOf(parent, i));
    for (int i = 0; i < 4; ++i)
        StitchPatch(ChildOf(parent, i));
}

void TerrainRenderer::CollectDrawnIndices(const TerrainPatch& patch)
{
    if (patch.state == kTerrainPatchDrawn) {
        m_Drawn.push_back(UInt32(GetPatchIndexOf(patch)));
    } else if (patch.state == kTerrainPatchSplit) {
        for (int i = 0; i < 4; ++i)
            CollectDrawnIndices(ChildOf(patch, i));
    }
}

void TerrainRenderer::ComputeEdgeMasks()
{
    bool nearFlags = false;
    if (BeginEdgeMasks(nearFlags))
        for (const UInt32 i : m_Drawn)
            SetKeptPatchFlags(m_Patches[i], nearFlags);
}

bool TerrainRenderer::BeginEdgeMasks(bool& nearFlags)
{
    // Taken back whole, with the neighbours' too: the drawn patches and their masks are the settled ones, and
    // only the flags of each are left to set (with the near bits, when stitching left those too).
    bool kept = m_KeptRound == m_Rounds && m_Settled && m_SettledRound + 1 == m_Rounds;
    for (const TerrainRenderer* neighbour : m_Neighbours)
        kept = kept && (neighbour == nullptr || neighbour->m_KeptRound == neighbour->m_Rounds);
    // Only a stitched selection settles.
    m_Settled = m_StitchedRound == m_Rounds && m_Rounds != 0;
    m_SettledRound = m_Rounds;
    m_SettledChanges = m_Changes;
    if (kept) {
        nearFlags = m_PendingNearFlags;
        m_PendingNearFlags = false;
        return true;
    }
    ResolvePendingSelection();
    nearFlags = false;
    // The drawn patches from the root down (every patch off that walk is hidden), in the order of the patches.
    m_Drawn.clear();
    if (!m_Patches.empty())
        CollectDrawnIndices(m_Patches.back());
    std::sort(m_Drawn.begin(), m_Drawn.end());
    for (const UInt32 i : m_Drawn) {
        TerrainPatch& patch = m_Patches[i];
        SetKeptPatchFlags(patch, false);
        int mask = 0;
        for (int direction = 0; direction < 4; ++direction) {
            const TerrainPatch* neighbour = GetNeighbourPatch(patch, direction);
            if (neighbour == nullptr || neighbour->state != kTerrainPatchHidden)
                mask |= 1 << direction;
        }
        if (mask != patch.edgeMask) {
            patch.edgeMask = mask;
            patch.flags |= kTerrainPatchIndicesDirty;
        }
    }
    return false;
}

void TerrainRenderer::CollectDrawn(const TerrainPatch& patch, std::vector<const TerrainPatch*>& patches) const
{
    if (patch.state == kTerrainPatchDrawn) {
        patches.push_back(&patch);
    } else if (patch.state == kTerrainPatchSplit) {
        for (int i = 0; i < 4; ++i)
            CollectDrawn(ChildOf(patch, i), patches);
    }
}

void TerrainRenderer::CollectDrawnPatches(std::vector<const TerrainPatch*>& patches) const
{
    const_cast<TerrainRenderer*>(this)->ResolvePendingSelection();
    patches.clear();
    if (!m_Patches.empty())
        CollectDrawn(m_Patches.back(), patches);
}

void TerrainRenderer::FillPatchVertices(const TerrainPatch& patch, TerrainPatchVertex* vertices) const
{
    const Heightmap& heightmap = m_Data->GetHeightmap();
    const int step = 1 << patch.level;
    const float du = 1.0f / float(std::max(heightmap.GetWidth() - 1, 1));
    const float dv = 1.0f / float(std::max(heightmap.GetHeight() - 1, 1));
    const int width = heightmap.GetWidth(), height = heightmap.GetHeight();
    const dynamic_array<SInt16>& heights = heightmap.GetHeights();
    if (width >= 2 && height >= 2 && heights.size() == size_t(width) * size_t(height)) {
        // The heights and their Sobel normals read straight from the grid (the heightmap's queries, without a call
        // and a clamp per sample). On the grid's edge a tap beyond it reads the neighbouring terrain there, so that
        // two terrains that meet have one normal on their shared row; without a neighbour it is clamped.
        const float scaleY = heightmap.GetScale().y;
        const auto at = [&](int x, int y) {
            return float(heights[size_t(y) + size_t(x) * size_t(height)]) * scaleY / Heightmap::kMaxHeight;
        };
        // h gives the heights within the grid, edgeTap also those beyond it.
        const auto fill = [&](const auto& h, const auto& edgeTap) {
            for (int i = 0; i < kPatchSamples; ++i) {
                const int sx = std::min((patch.x * Heightmap::kPatchSize + i) * step, width - 1);
                for (int j = 0; j < kPatchSamples; ++j) {
                    const int sy = std::min((patch.y * Heightmap::kPatchSize + j) * step, height - 1);
                    // Only a sample on the grid's edge has taps beyond it.
                    float gx, gz;
                    if (sx != 0 && sy != 0 && sx != width - 1 && sy != height - 1)
                        SobelGradient(h, sx, sy, gx, gz);
                    else
                        SobelGradient(edgeTap, sx, sy, gx, gz);
                    TerrainPatchVertex& vertex = vertices[i * kPatchSamples + j];
                    const int ux = (patch.x * Heightmap::kPatchSize + i) * step;
                    const int uy = (patch.y * Heightmap::kPatchSize + j) * step;
                    vertex.position = Vector3f(m_Scale.x * float(ux), h(sx, sy), m_Scale.z * float(uy));
                    vertex.normal =
                        Normalize(Vector3f(-gx / heightmap.GetScale().x, 8.0f, -gz / heightmap.GetScale().z));
                    vertex.uv = Vector2f(float(ux) * du, float(uy) * dv);
                }
            }
        };
        const auto inGrid = [&](int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; };
        if (step != 1) {
            fill(at, [&](int x, int y) { return inGrid(x, y) ? at(x, y) : HeightAcrossNeighbours(x, y); });
            return;
        }
        // At the finest level neighbouring samples share their taps: each height of the patch and the ring around
        // it is worked out once, not up to nine times (its division was most of BM_TerrainPatchVertexFill's time).
        // The same expressions give the same heights: a cell beyond the grid holds the tap an edge sample reads
        // there, across the neighbours.
        constexpr int kRing = kPatchSamples + 2;
        const int x0 = patch.x * Heightmap::kPatchSize - 1, y0 = patch.y * Heightmap::kPatchSize - 1;
        float ring[kRing][kRing];
        for (int x = 0; x < kRing; ++x)
            for (int y = 0; y < kRing; ++y)
                ring[x][y] = inGrid(x0 + x, y0 + y) ? at(x0 + x, y0 + y) : HeightAcrossNeighbours(x0 + x, y0 + y);
        const auto fromRing = [&](int x, int y) { return ring[x - x0][y - y0]; };
        fill(fromRing, fromRing);
        return;
    }
    for (int i = 0; i < kPatchSamples; ++i)
        for (int j = 0; j < kPatchSamples; ++j) {
            const int sx = (patch.x * Heightmap::kPatchSize + i) * step;
            const int sy = (patch.y * Heightmap::kPatchSize + j) * step;
            TerrainPatchVertex& vertex = vertices[i * kPatchSamples + j];
            vertex.position = Vector3f(m_Scale.x * float(sx), heightmap.GetHeight(sx, sy), m_Scale.z * float(sy));
            vertex.normal = heightmap.GetNormal(sx, sy);
            vertex.uv = Vector2f(float(sx) * du, float(sy) * dv);
        }
}

float TerrainRenderer::HeightAcrossNeighbours(int x, int y) const
{
    // Across x first, then across y from whichever terrain x led to, so a corner tap reaches the diagonal one.
    const TerrainRenderer* owner = this;
    const Heightmap* map = &m_Data->GetHeightmap();
    const auto step = [&](int direction, int& coordinate, bool below) {
        const TerrainRenderer* next = owner->m_Neighbours[direction];
        if (next == nullptr || next->m_Data == nullptr)
            return;
        const Heightmap& other = next->m_Data->GetHeightmap();
        const int side = direction < 2 ? (below ? other.GetWidth() : map->GetWidth())
                                       : (below ? other.GetHeight() : map->GetHeight());
        coordinate += below ? side - 1 : 1 - side;
        owner = next;
        map = &other;
    };
    if (x < 0)
        step(0, x, true);
    else if (x >= map->GetWidth())
        step(1, x, false);
    if (y < 0)
        step(3, y, true);
    else if (y >= map->GetHeight())
        step(2, y, false);
    return map->GetHeight(x, y);  // clamped where no neighbour took the tap
}

void TerrainRenderer::ReloadPrecomputedError()
{
    ResolvePendingSelection();
    const Heightmap& heightmap = m_Data->GetHeightmap();
    for (TerrainPatch& patch : m_Patches) {
        patch.error = heightmap.GetPatchError(patch.x, patch.y, patch.level);
        patch.flags |= kTerrainPatchVerticesDirty;
    }
}

void TerrainRenderer::ReloadAll()
{
    UnloadBuffers();
    BuildPatches();
    m_PatchVertexBuffers.assign(m_Patches.size(), nullptr);
    ++m_RebuildCount;
}

void TerrainRenderer::UnloadBuffers()
{
    for (TerrainPatch& patch : m_Patches)
        patch.flags |= kTerrainPatchVerticesDirty | kTerrainPatchIndicesDirty;
    DeleteDeviceBuffers();
}

}  // namespace Vexil
