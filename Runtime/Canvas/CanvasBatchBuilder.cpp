/*
 * Turns a canvas's flat element list into a few meshes that can be drawn in order. RebuildBatches
 * drives it: elements get a depth from what they overlap, are sorted so that equal materials and
 * textures meet, joined into runs, and cut into batches that respect the vertex limit. Each batch
 * becomes one mesh with one sub-mesh per run, plus arrays of materials, property blocks and
 * stand-alone flags indexed the same way. Nested canvases pass through as runs without geometry,
 * which keeps their place in the draw order. The meshes are held by instance ID and the property
 * blocks by raw pointer, so the batch map has to go through ClearBatches before it is filled
 * again.
 */
#include "Runtime/Canvas/CanvasBatchBuilder.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace UI {

Mesh* CanvasBatch::GetMesh() const { return PPtr<Mesh>::FromInstanceID(meshID); }

// A batch whose mesh is gone or was never made counts as having nothing to draw.
int CanvasBatch::GetSubMeshCount() const
{
    Mesh* mesh = GetMesh();
    return mesh != nullptr ? int(mesh->GetSubMeshCount()) : 0;
}

namespace CanvasBatchBuilder {

namespace {

// Elements are tested against the merged rectangle of 16 neighbours first, so distant groups are
// skipped without looking at their members.
constexpr int kBatchGroupSize = 16;
constexpr UInt32 kBatchedMeshHideFlags = 61;
// Used both to size the vertex buffer and to mark channels dirty, so it has to list exactly the
// channels that BuildBatch fills.
constexpr UInt32 kBatchedMeshChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                        (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                                        (1u << kShaderChannelTexCoord1) | (1u << kShaderChannelTangent);

// Depth has to come first because it carries the visual order. Material and texture only bring
// equal states together within a depth, where their numeric order has no visual meaning. The index
// settles ties, so elements that overlap and share a state keep their order even though std::sort
// is not stable.
bool SortKeyLess(const SortKey& a, const SortKey& b)
{
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.material != b.material)
        return a.material < b.material;
    if (a.texture != b.texture)
        return a.texture < b.texture;
    return a.index < b.index;
}

Rectf MergeRects(const Rectf& a, const Rectf& b)
{
    const float minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
    const float maxX = std::max(a.x + a.width, b.x + b.width), maxY = std::max(a.y + a.height, b.y + b.height);
    return Rectf{minX, minY, maxX - minX, maxY - minY};
}

float BatchChannelToLinear(float value, bool linear) { return linear ? GammaToLinearSpace(value) : value; }

// Clamps, then rounds to nearest: 0.5 gives floor(128.0) = 128, and anything above 1 gives 255.
uint8_t BatchChannelToByte(float value)
{
    value = std::min(std::max(value, 0.0f), 1.0f);
    return uint8_t(std::floor(value * 255.0f + 0.5f));
}

// Reuses the mesh while its ID still resolves and otherwise creates one and records its ID, so
// calling it twice for a batch is harmless.
Mesh* EnsureBatchMesh(CanvasBatch& batch)
{
    if (Mesh* mesh = batch.GetMesh())
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(
        CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemDynamicArray, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(4);
    mesh->SetName("BatchedMesh");
    mesh->SetHideFlags(kBatchedMeshHideFlags);
    mesh->MarkDynamic();
    batch.meshID = mesh->GetInstanceID();
    return mesh;
}

AABB BatchBoxToAABB(const MinMaxAABB& box)
{
    // An empty box has no usable centre or extent, so a batch without vertices gets a zero box at
    // the origin.
    if (box.IsEmpty())
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}

// Fills one batch from a slice of runs. The batch must have been cleared before, since new
// property blocks are stored over the old pointers without deleting them. Zero runs are valid and
// leave a mesh without sub-meshes.
void BuildBatch(CanvasBatch& batch, const Run* runs, size_t runCount, float canvasAlpha)
{
    Mesh* mesh = EnsureBatchMesh(batch);
    Geometry geometry;
    // On refusal the mesh is emptied, so nothing from the batch is drawn, though the per-run
    // arrays below are still filled.
    if (!WriteGeometry(runs, runCount, canvasAlpha, GetActiveColorSpace() == kLinearColorSpace, geometry)) {
        mesh->Clear(false);
        mesh->SetSubMeshCount(0, false);
    } else {
        const UInt32 count = UInt32(geometry.vertices.size());
        mesh->Clear(false);
        mesh->ResizeVertices(count, kBatchedMeshChannels);
        if (count != 0) {
            std::vector<Vector3f> positions(count), normals(count);
            std::vector<ColorRGBA32> colours(count);
            std::vector<Vector2f> uv0(count), uv1(count);
            std::vector<float> tangents(size_t(count) * 4);
            for (UInt32 i = 0; i < count; ++i) {
                const UIVertex& v = geometry.vertices[i];
                positions[i] = v.position;
                normals[i] = v.normal;
                colours[i] = v.color;
                uv0[i] = v.uv0;
                uv1[i] = v.uv1;
                tangents[i * 4 + 0] = v.tangent.x;
                tangents[i * 4 + 1] = v.tangent.y;
                tangents[i * 4 + 2] = v.tangent.z;
                tangents[i * 4 + 3] = v.tangent.w;
            }
            mesh->SetVertices(positions.data(), count);
            mesh->SetNormals(normals.data(), count);
            mesh->SetColors32(colours.data(), count);
            mesh->SetUv(0, uv0.data(), count);
            mesh->SetUv(1, uv1.data(), count);
            mesh->SetTangents(tangents.data(), count);
        }
        // One sub-mesh per run, including runs of nested canvases, whose sub-mesh stays empty.
        // That keeps sub-mesh j in step with materials[j], propertyBlocks[j] and standAlone[j].
        mesh->SetSubMeshCount(UInt32(runCount), false);
        MinMaxAABB all;
        for (size_t j = 0; j < runCount; ++j) {
            if (geometry.indexCount[j] != 0)
                mesh->SetIndexData(geometry.indices.data() + geometry.firstIndex[j], geometry.indexCount[j], UInt32(j),
                                   kPrimitiveTriangles, Mesh::kIndexData16Bit);
            all = MinMaxAABB::Merge(all, geometry.boxes[j]);
        }
        mesh->SetBounds(BatchBoxToAABB(all));
        mesh->SetChannelsDirty(kBatchedMeshChannels, true);
    }
    const FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    batch.materials.resize_initialized(runCount, 0);
    batch.propertyBlocks.resize_initialized(runCount, nullptr);
    batch.standAlone.resize_initialized(runCount, 0);
    for (size_t j = 0; j < runCount; ++j) {
        const Run& run = runs[j];
        // A stand-alone entry marks the place of a nested canvas; its material stays 0 and its
        // block null.
        batch.standAlone[j] = run.batchable ? 0 : 1;
        if (!run.batchable)
            continue;
        batch.materials[j] = run.first->material;
        // The block is owned by the batch until ClearBatches deletes it. It stays null when the
        // run's texture does not resolve.
        if (Texture* texture = PPtr<Texture>::FromInstanceID(run.first->texture)) {
            MaterialPropertyBlock* block = new MaterialPropertyBlock();
            block->SetTexture(mainTex, int32_t(texture->GetDimension()), uint64_t(uint32_t(texture->GetTextureID())));
            block->ComputeHash();
            batch.propertyBlocks[j] = block;
        }
    }
}

}  // namespace

// A nested canvas counts even without vertices or material, because its placeholder has to hold a
// position in the order.
bool IsDrawable(const CanvasRenderElement& element)
{
    return (element.vertexCount != 0 && element.material != 0) || element.nestedCanvas != 0;
}

// Touching edges count as overlap: x 0 with width 10 meets a rectangle starting at x 10.
bool RectsOverlap(const Rectf& a, const Rectf& b)
{
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

// Gives each drawable element the lowest depth that still draws it after everything earlier that
// it overlaps. Elements must arrive in drawing order, since only earlier ones are examined. The
// keys array needs room for count entries.
void AssignDepths(const CanvasRenderElement* elements, size_t count, SortKey* keys)
{
    // Rounds up, so 17 elements need two groups.
    std::vector<Rectf> groups((count + kBatchGroupSize - 1) / kBatchGroupSize);
    for (size_t i = 0; i < count; ++i) {
        const CanvasRenderElement& e = elements[i];
        SortKey& key = keys[i];
        key.position = int32_t(i);
        if (e.nestedCanvas != 0) {
            key.index = int32_t(i);
            key.material = 0;
            key.texture = 0;
        } else {
            key.index = e.index;
            key.material = e.material;
            key.texture = e.texture;
        }
        const size_t group = i / kBatchGroupSize;
        // Undrawable elements widen the group too; this can only cause an extra look at its
        // members, where depth -1 rules them out.
        groups[group] = i % kBatchGroupSize == 0 ? e.rect : MergeRects(groups[group], e.rect);
        if (!IsDrawable(e)) {
            key.depth = -1;
            continue;
        }
        int32_t depth = 0;
        for (size_t g = 0; g <= group; ++g) {
            if (!RectsOverlap(groups[g], e.rect))
                continue;
            const size_t end = std::min(i, (g + 1) * kBatchGroupSize);
            for (size_t k = g * kBatchGroupSize; k < end; ++k) {
                if (keys[k].depth == -1 || !RectsOverlap(elements[k].rect, e.rect))
                    continue;
                // An overlapped element with the same material and texture can share a depth,
                // because the index keeps their order; any other pushes this one a level up. Say A
                // is at depth 0 and B, of another material, covers it: B gets 1. A third element
                // with A's material gets 2 if it overlaps B, but 0 if it overlaps neither, and
                // then joins A's run.
                const bool same = keys[k].material == key.material && keys[k].texture == key.texture;
                depth = std::max(depth, same ? keys[k].depth : keys[k].depth + 1);
            }
        }
        key.depth = depth;
    }
}

// Undrawable elements, marked by depth -1, are left out of the result.
void SortElements(const CanvasRenderElement* elements, size_t count, std::vector<CanvasRenderElement>& sorted)
{
    std::vector<SortKey> keys(count);
    AssignDepths(elements, count, keys.data());
    std::sort(keys.begin(), keys.end(), SortKeyLess);
    sorted.clear();
    sorted.reserve(count);
    for (const SortKey& key : keys)
        if (key.depth != -1)
            sorted.push_back(elements[key.position]);
}

// Joins neighbours with equal material and texture, even across depths: A at 0, B at 0 and B at 1
// give two runs. A nested canvas forms a run of its own with no vertices. Runs point into the
// sorted vector, which must therefore outlive them and not be resized.
void MakeRuns(const std::vector<CanvasRenderElement>& sorted, std::vector<Run>& runs)
{
    runs.clear();
    for (size_t i = 0; i < sorted.size();) {
        const CanvasRenderElement& first = sorted[i];
        Run run{0, &first, 1, 0};
        if (first.nestedCanvas == 0) {
            run.batchable = 1;
            run.vertexCount = first.vertexCount;
            size_t j = i + 1;
            while (j < sorted.size() && sorted[j].nestedCanvas == 0 && sorted[j].material == first.material &&
                   sorted[j].texture == first.texture) {
                run.vertexCount += sorted[j].vertexCount;
                ++j;
            }
            run.elementCount = int32_t(j - i);
        }
        runs.push_back(run);
        i += size_t(run.elementCount);
    }
}

// Writes the vertices of all runs into one array in the canvas's drawing order, with an index
// range and a box per run. Returns false with empty output when the runs exceed the vertex limit.
bool WriteGeometry(const Run* runs, size_t runCount, float canvasAlpha, bool linear, Geometry& out)
{
    int64_t total = 0;
    for (size_t j = 0; j < runCount; ++j)
        total += runs[j].vertexCount;
    out = Geometry();
    VEXIL_FAIL_IF_V(
        total > kMaxBatchVertices, false,
        FormatString("Canvas element contains more than %d vertices. This is not supported", kMaxBatchVertices)
            .c_str());
    out.vertices.resize(size_t(total));
    out.indices.reserve(size_t(total / 4) * 6);
    out.firstIndex.resize(runCount, 0);
    out.indexCount.resize(runCount, 0);
    out.boxes.resize(runCount);
    // Canvas alpha is first rounded to a step of 1/255, so 0.5 becomes 128/255, about 0.502.
    const float a = float(int(std::floor(canvasAlpha * 255.0f + 0.5f)) & 255) / 255.0f;
    size_t offset = 0;
    for (size_t j = 0; j < runCount; ++j) {
        const Run& run = runs[j];
        out.firstIndex[j] = uint32_t(out.indices.size());
        if (!run.batchable)
            continue;
        const size_t runStart = offset;
        for (int32_t n = 0; n < run.elementCount; ++n) {
            const CanvasRenderElement& e = run.first[n];
            if (e.vertexCount == 0 || e.vertices == nullptr)
                continue;
            // In linear colour space both the element tint and the vertex colour are converted
            // before they are multiplied. Alpha is never converted.
            const ColorRGBAf f(BatchChannelToLinear(e.colour.r, linear), BatchChannelToLinear(e.colour.g, linear),
                               BatchChannelToLinear(e.colour.b, linear), e.groupAlpha * e.colour.a * a);
            const Matrix4x4f& m = e.matrix;
            const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
            // Dividing by the length of the first column removes a uniform scale from normals and
            // tangents: a scale of 2 gives s = 0.5. A near-zero column falls back to 1 to avoid
            // dividing by zero.
            const float s = length > 1e-6f ? 1.0f / length : 1.0f;
            auto rotate = [&m, s](const Vector3f& v) {
                return Vector3f((m[0] * v.x + m[4] * v.y + m[8] * v.z) * s, (m[1] * v.x + m[5] * v.y + m[9] * v.z) * s,
                                (m[2] * v.x + m[6] * v.y + m[10] * v.z) * s);
            };
            for (int32_t v = 0; v < e.vertexCount; ++v) {
                const UIVertex& in = e.vertices[v];
                UIVertex& o = out.vertices[offset++];
                o.position = m.MultiplyPoint3(in.position);
                o.normal = rotate(in.normal);
                o.color.r = BatchChannelToByte(BatchChannelToLinear(in.color.r / 255.0f, linear) * f.r);
                o.color.g = BatchChannelToByte(BatchChannelToLinear(in.color.g / 255.0f, linear) * f.g);
                o.color.b = BatchChannelToByte(BatchChannelToLinear(in.color.b / 255.0f, linear) * f.b);
                o.color.a = BatchChannelToByte(in.color.a / 255.0f * f.a);
                o.uv0 = in.uv0;
                o.uv1 = in.uv1;
                const Vector3f t = rotate(Vector3f(in.tangent.x, in.tangent.y, in.tangent.z));
                // The w component is a sign rather than a direction, so it is copied unrotated.
                o.tangent = Vector4f(t.x, t.y, t.z, in.tangent.w);
                out.boxes[j].Encapsulate(o.position);
            }
        }
        // The run's own whole quads, from its own first vertex: a run of 6 draws one quad, one of 2 none.
        const size_t runEnd = runStart + size_t(run.vertexCount);
        for (size_t o = runStart; o + 4 <= runEnd; o += 4) {
            // Positions are relative to the whole batch and must fit 16 bits, so kMaxBatchVertices
            // cannot be raised past 65536 without changing the index format.
            const uint16_t q = uint16_t(o);
            const uint16_t quad[6] = {q, uint16_t(q + 1), uint16_t(q + 2), uint16_t(q + 2), uint16_t(q + 3), q};
            out.indices.insert(out.indices.end(), quad, quad + 6);
        }
        out.indexCount[j] = uint32_t(out.indices.size()) - out.firstIndex[j];
        // The next run starts where the vertex counts say, even if an element without vertex data
        // was skipped.
        offset = runEnd;
    }
    return true;
}

// Destroys meshes and property blocks but keeps the map entries. If a later rebuild needs fewer
// batches, the surplus entries remain with no mesh and report zero sub-meshes.
void ClearBatches(CanvasBatchMap& batches)
{
    for (auto& [index, batch] : batches) {
        if (batch.GetMesh() != nullptr)
            DestroyObjectByInstanceID(batch.meshID);
        batch.meshID = 0;
        batch.materials.clear();
        for (MaterialPropertyBlock* block : batch.propertyBlocks)
            delete block;
        batch.propertyBlocks.clear();
        batch.standAlone.clear();
    }
}

// Batch 0 gets a mesh even when there is nothing to draw.
void RebuildBatches(CanvasBatchMap& batches, const CanvasRenderElement* elements, size_t count, float canvasAlpha)
{
    ClearBatches(batches);
    std::vector<CanvasRenderElement> sorted;
    SortElements(elements, count, sorted);
    std::vector<Run> runs;
    MakeRuns(sorted, runs);
    int batchIndex = 0;
    EnsureBatchMesh(batches[batchIndex]);
    size_t cut = 0;
    int64_t total = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Cuts between runs, never inside one. With runs of 60%, 30% and 20% of the limit, the
        // third would reach 110%, so the first two form one batch and the third opens the next.
        // The i > cut test prevents an empty batch: a single run over the limit gets its own
        // batch, which WriteGeometry then refuses.
        if (i > cut && total + runs[i].vertexCount > kMaxBatchVertices) {
            BuildBatch(batches[batchIndex], runs.data() + cut, i - cut, canvasAlpha);
            ++batchIndex;
            EnsureBatchMesh(batches[batchIndex]);
            cut = i;
            total = 0;
        }
        total += runs[i].vertexCount;
    }
    // The last slice is still pending here, as the loop only builds a batch when a later run opens
    // a new one.
    if (cut < runs.size())
        BuildBatch(batches[batchIndex], runs.data() + cut, runs.size() - cut, canvasAlpha);
    else
        BuildBatch(batches[batchIndex], nullptr, 0, canvasAlpha);
}

}  // namespace CanvasBatchBuilder

}  // namespace UI
