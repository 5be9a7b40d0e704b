#include "Runtime/Mesh/MeshBatching.h"

#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BatchGroup.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

constexpr UInt32 kColorAndTexCoords = 0x7Cu;  // channels 2 to 6
constexpr UInt32 kRenormalizeNormals = 0x10;

struct BatchSource {
    Mesh* mesh = nullptr;
    SInt32 staticKey = 0;
    bool additionalStreams = false;
};

// Asked of every entry of a batch: kept inline in its loops.
__attribute__((always_inline)) inline BatchSource SourceOf(BaseRenderer& renderer)
{
    BatchSource source;
    if (renderer.GetRendererType() == kRendererMesh) {
        auto& meshRenderer = static_cast<MeshRenderer&>(renderer);
        source.mesh = meshRenderer.GetCachedMesh();
        source.staticKey = meshRenderer.GetStaticBatchIndex();
        source.additionalStreams = meshRenderer.GetAdditionalVertexStreams().GetInstanceID() != 0;
    } else if (renderer.GetRendererType() == kRendererIntermediate) {
        source.mesh = static_cast<IntermediateRenderer&>(renderer).GetMesh();
    }
    return source;
}

// An entry's sub-mesh index and transform type, neighbours in the entry, read as one word: the join of
// intermediate renderers compares both at once.
static_assert(offsetof(BatchEntry, transformType) == offsetof(BatchEntry, subMeshIndex) + sizeof(int32_t));
struct EntryKey {
    int32_t subMeshIndex;
    int32_t transformType;
};
inline UInt64 KeyOf(const BatchEntry& entry)
{
    UInt64 key;
    std::memcpy(&key, reinterpret_cast<const UInt8*>(&entry) + offsetof(BatchEntry, subMeshIndex), sizeof key);
    return key;
}

// The entries of [first, last) that repeat the head as intermediate renderers of its mesh, its sub-mesh index and
// its transform type bits of joinBits: answers the first entry that does not.
const BatchEntry* RepeatsOfHead(const BatchEntry& head, const BatchEntry* first, const BatchEntry* last,
                                const Mesh* mesh, int32_t joinBits)
{
    UInt64 keyMask;
    const EntryKey maskFields = {-1, joinBits};
    std::memcpy(&keyMask, &maskFields, sizeof keyMask);
    const UInt64 key = KeyOf(head) & keyMask;
    for (; first != last; ++first) {
        if ((KeyOf(*first) & keyMask) != key || first->renderer->GetRendererType() != kRendererIntermediate ||
            static_cast<const IntermediateRenderer*>(first->renderer)->GetMesh() != mesh)
            break;
    }
    return first;
}

UInt32 ClampSubMesh(const Mesh& mesh, SInt32 index)
{
    const UInt32 count = mesh.GetSubMeshCount();
    const UInt32 last = count != 0 ? count - 1 : 0;
    return index < 0 || UInt32(index) > last ? last : UInt32(index);
}

// The colour and texture coordinate channels of the mask made one run from the lowest to the highest.
UInt32 ContiguousBatchChannels(UInt32 channels)
{
    const UInt32 middle = channels & kColorAndTexCoords;
    if (middle == 0)
        return channels;
    const int low = std::countr_zero(middle);
    const int high = 31 - std::countl_zero(middle);
    const UInt32 run = ((1u << (high + 1)) - 1) & ~((1u << low) - 1);
    return channels | run;
}

SInt32 PrimitivesOf(SInt32 topology, SInt32 count)
{
    switch (topology) {
    case kPrimitiveTriangles:
        return count / 3;
    case kPrimitiveTriangleStrip:
        return count - 2;
    case kPrimitiveQuads:
        return count / 4;
    case kPrimitiveLines:
        return count / 2;
    case kPrimitiveLineStrip:
        return count - 1;
    default:
        return count;
    }
}

void SendCustomProperties(const BaseRenderer& renderer)
{
    if (const MaterialPropertyBlock* block = renderer.GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(*block);
}

void DrawOne(const BatchEntry& entry, const BatchSource& source, const ShaderChannelAssignment& channels,
             const BaseRenderer& first)
{
    MeshBuffers buffers;
    Mesh* additional = nullptr;
    if (source.additionalStreams)
        additional = static_cast<MeshRenderer*>(entry.renderer)->GetAdditionalVertexStreams();
    if (!source.mesh->PrepareDrawBuffers(buffers, channels.sourceMap, additional) || buffers.indexBuffer == nullptr)
        return;
    SendCustomProperties(first);
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(entry.worldMatrix, UInt32(entry.transformType));
    DrawSubMeshBuffers(buffers, *source.mesh, channels, entry.subMeshIndex);
}

// The channels of the mask the mesh has, in stream 0 (what the batch reads).
UInt32 BatchableChannels(const Mesh& mesh, UInt32 mask)
{
    const VertexData& vertices = mesh.GetVertexData();
    UInt32 available = 0;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if ((mask & (1u << c)) != 0 && vertices.HasChannel(c) && vertices.GetChannel(c).stream == 0)
            available |= 1u << c;
    }
    return available;
}

bool HasVertexBuffer(const MeshBuffers& buffers)
{
    return buffers.streamCount != 0 && buffers.streams[0].buffer != nullptr;
}

BatchMeshVertexData VertexDataOf(const Mesh& mesh)
{
    const VertexData& vertices = mesh.GetVertexData();
    BatchMeshVertexData data;
    data.vertices = vertices.GetDataPtr() + vertices.GetStream(0).offset;
    data.stride = vertices.GetStream(0).stride;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        if (vertices.GetChannel(c).stream == 0)
            data.channels[c] = vertices.GetChannel(c);
    }
    return data;
}

}  // namespace

bool CanDynamicBatch(const Mesh& mesh, UInt32 channelMask, UInt32 vertexCount)
{
    if (mesh.GetVertexData().GetDataPtr() == nullptr || vertexCount > kDynamicBatchMaxMeshVertices)
        return false;
    return vertexCount * UInt32(std::popcount(channelMask)) <= kDynamicBatchMaxVertexChannels;
}

namespace {

// What the batches of one group share: the device, the entries and the channels the pass reads.
struct BatchPass {
    GfxDevice& device;
    const BatchGroup& group;
    const ShaderChannelAssignment& channels;
    const BaseRenderer& first;
    UInt32 mask;
    UInt32 batchChannels;
    bool readsNormals;
};

// The entry a batch starts from, its mesh's buffers and the sub-mesh it draws.
struct BatchHead {
    const BatchEntry& entry;
    const BatchSource& source;
    const MeshBuffers& buffers;
    UInt32 subMesh;
    const SubMesh& range;
    bool strip;
};

// The entries from a head that one dynamic batch draws, and its totals.
struct DynamicRun {
    // The channels of the batch the head's mesh has.
    UInt32 headAvailable = 0;
    // Whether the head can be batched at all.
    bool qualifies = false;
    // One past the run's last entry.
    size_t end = 0;
    // Entries [head, sameRange) draw the head's range with its transform flags: they go to the device in one
    // call without being looked at again.
    size_t sameRange = 0;
    UInt32 vertexTotal = 0;
    UInt32 indexTotal = 0;
    // Every entry of the run draws the head's mesh.
    bool oneMesh = true;
};

// A head of a static batch: one draw of the combined mesh with a range per entry that shares its buffer and
// channels. Answers one past the last entry drawn.
size_t DrawStaticBatch(const BatchPass& pass, size_t at, const BatchHead& head)
{
    GfxDevice& device = pass.device;
    const BatchGroup& group = pass.group;
    const UInt32 mask = pass.mask;
    const BatchSource& source = head.source;
    const SubMesh& headRange = head.range;
    const bool strip = head.strip;
    size_t end = at + 1;
    dynamic_array<DrawBuffersRange> many;
    many.push_back(DrawBuffersRange());
    const bool tessellation = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    many[0] = source.mesh->GetSubMeshDrawRange(head.subMesh, tessellation);
    UInt32 indexTotal = headRange.indexCount + (strip ? 1 : 0);
    const UInt32 available = source.mesh->GetAvailableChannels() & mask;
    for (; end < group.count; ++end) {
        const BatchEntry& next = group.entries[end];
        const BatchSource other = SourceOf(*next.renderer);
        if (other.staticKey != source.staticKey || other.mesh == nullptr)
            break;
        const UInt32 otherSub = ClampSubMesh(*other.mesh, next.subMeshIndex);
        const SubMesh& range = other.mesh->GetSubMesh(otherSub);
        if (range.topology != headRange.topology)
            break;
        MeshBuffers otherBuffers;
        if (!other.mesh->PrepareDrawBuffers(otherBuffers, mask) || otherBuffers.streamCount == 0 ||
            otherBuffers.streams[0].buffer != head.buffers.streams[0].buffer ||
            (other.mesh->GetAvailableChannels() & mask) != available)
            break;
        const UInt32 added = range.indexCount + (strip ? 3 : 0);
        if (indexTotal + added > kStaticBatchMaxIndices)
            break;
        indexTotal += added;
        many.push_back(other.mesh->GetSubMeshDrawRange(otherSub, tessellation));
    }
    const MeshBuffers& buffers = head.buffers;
    device.SetWorldMatrixAndType(head.entry.worldMatrix, 0);
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, SInt32(buffers.streamCount), many.data(),
                       SInt32(many.size()), buffers.declaration, pass.channels);
    SInt32 primitives = 0, vertices = 0;
    for (const DrawBuffersRange& range : many) {
        primitives += PrimitivesOf(range.topology, SInt32(range.indexCount));
        vertices += SInt32(range.vertexCount);
    }
    device.AddBatchingStats(primitives, vertices, SInt32(many.size()));
    return end;
}

// The entries after a head that join its dynamic batch: the same vertex formats and channels, the same topology,
// no mirroring, within the batch's vertex and index limits.
DynamicRun JoinDynamicRun(const BatchPass& pass, size_t at, const BatchHead& head)
{
    const BatchGroup& group = pass.group;
    const UInt32 mask = pass.mask;
    const UInt32 batchChannels = pass.batchChannels;
    const BatchSource& source = head.source;
    const SubMesh& headRange = head.range;
    const bool strip = head.strip;
    const UInt32 subMesh = head.subMesh;
    DynamicRun run;
    size_t end = at + 1;
    const UInt32 headVertices = headRange.vertexCount;
    const UInt32 headAvailable = BatchableChannels(*source.mesh, batchChannels);
    run.headAvailable = headAvailable;
    run.qualifies = HasVertexBuffer(head.buffers) && CanDynamicBatch(*source.mesh, batchChannels, headVertices) &&
                    headRange.indexCount + (strip ? 1 : 0) <= kDynamicBatchMaxMeshIndices &&
                    (head.entry.transformType & kTransformOddNegativeScale) == 0 &&
                    headRange.topology != kPrimitiveLineStrip && !source.additionalStreams &&
                    (headAvailable & 1u) != 0 && (source.mesh->GetAvailableChannels() & batchChannels) == headAvailable;
    UInt32 vertexTotal = headVertices;
    UInt32 indexTotal = headRange.indexCount;
    bool oneMesh = true;
    // The transform type bits that decide whether an entry joins and how it is transformed: mirrored
    // entries never join, and a non-uniform scale changes how the normals the pass reads are transformed.
    const int32_t joinBits = int32_t(kTransformOddNegativeScale) | (pass.readsNormals ? 2 : 0);
    size_t sameRange = end;
    if (run.qualifies) {
        // Intermediate renderers drawing the head's sub-mesh again with its flags (sprites, particles) join on
        // what their entries say and their mesh alone: the checks below hold for them as for the head. The
        // first other entry goes on to those checks.
        if (head.entry.renderer->GetRendererType() == kRendererIntermediate) {
            const UInt32 indices = headRange.indexCount + (strip ? 3 : 0);
            // How many more fit the batch's limits (fewer than 65,536 vertices, at most 32,000 indices) is
            // known beforehand: the loop looks at the entries alone.
            size_t room = group.count - end;
            if (headVertices != 0)
                room = std::min<size_t>(room, (kDynamicBatchMaxVertices - 1) / headVertices - 1);
            if (indices != 0)
                room = std::min<size_t>(room, (kDynamicBatchMaxIndices - indexTotal) / indices);
            const BatchEntry* first = group.entries + end;
            end += size_t(RepeatsOfHead(head.entry, first, first + room, source.mesh, joinBits) - first);
            vertexTotal += headVertices * UInt32(end - at - 1);
            indexTotal += indices * UInt32(end - at - 1);
            sameRange = end;
        }
        const VertexData& headData = source.mesh->GetVertexData();
        for (; end < group.count; ++end) {
            const BatchEntry& next = group.entries[end];
            if ((next.transformType & kTransformOddNegativeScale) != 0)
                break;
            const BatchSource other = SourceOf(*next.renderer);
            if (other.staticKey != 0 || other.mesh == nullptr || other.additionalStreams)
                break;
            // The head's own sub-mesh again (sprites and particles): its checks hold for this one too. The
            // same index of the same mesh clamps alike.
            const bool headSubMesh = other.mesh == source.mesh && next.subMeshIndex == head.entry.subMeshIndex;
            const UInt32 otherSubMesh = headSubMesh ? subMesh : ClampSubMesh(*other.mesh, next.subMeshIndex);
            if (other.mesh == source.mesh && otherSubMesh == subMesh) {
                const UInt32 indices = headRange.indexCount + (strip ? 3 : 0);
                if (vertexTotal + headVertices >= kDynamicBatchMaxVertices ||
                    indexTotal + indices > kDynamicBatchMaxIndices)
                    break;
                vertexTotal += headVertices;
                indexTotal += indices;
                continue;
            }
            oneMesh = oneMesh && other.mesh == source.mesh;
            const SubMesh& range = other.mesh->GetSubMesh(otherSubMesh);
            if (range.topology != headRange.topology || !CanDynamicBatch(*other.mesh, batchChannels, range.vertexCount))
                break;
            const UInt32 indices = range.indexCount + (strip ? 3 : 0);
            if (vertexTotal + range.vertexCount >= kDynamicBatchMaxVertices ||
                indexTotal + indices > kDynamicBatchMaxIndices)
                break;
            MeshBuffers otherBuffers;
            if (!other.mesh->PrepareDrawBuffers(otherBuffers, mask) || !HasVertexBuffer(otherBuffers))
                break;
            const VertexData& otherData = other.mesh->GetVertexData();
            bool sameFormats = true;
            for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord3; ++c) {
                if ((batchChannels & (1u << c)) == 0)
                    continue;
                const ChannelInfo& a = headData.GetChannel(c);
                const ChannelInfo& b = otherData.GetChannel(c);
                sameFormats = sameFormats && a.format == b.format && a.dimension == b.dimension;
            }
            if (!sameFormats || BatchableChannels(*other.mesh, batchChannels) != headAvailable ||
                (other.mesh->GetAvailableChannels() & batchChannels) != headAvailable)
                break;
            vertexTotal += range.vertexCount;
            indexTotal += indices;
        }
    }
    run.end = end;
    run.sameRange = sameRange;
    run.vertexTotal = vertexTotal;
    run.indexTotal = indexTotal;
    run.oneMesh = oneMesh;
    return run;
}

// The batch's vertex layout: position, the normal, the head's colour and texture coordinates as one block in
// their own formats and order, and the tangent.
VertexLayout PackedBatchLayout(const Mesh& mesh, UInt32 headAvailable)
{
    ChannelInfoArray packed;
    UInt32 offset = 0;
    auto place = [&](int c, UInt8 format, UInt8 dimension) {
        packed[c].stream = 0;
        packed[c].offset = UInt8(offset);
        packed[c].format = format;
        packed[c].dimension = dimension;
        offset += GetVertexFormatSize(format) * dimension;
    };
    place(kShaderChannelVertex, kChannelFormatFloat, 3);
    if ((headAvailable & (1u << kShaderChannelNormal)) != 0)
        place(kShaderChannelNormal, kChannelFormatFloat, 3);
    const VertexData& headData = mesh.GetVertexData();
    SInt32 blockStart = -1;
    const UInt32 blockBase = offset;
    for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord3; ++c) {
        if ((headAvailable & (1u << c)) == 0)
            continue;
        const ChannelInfo& channel = headData.GetChannel(c);
        if (blockStart < 0)
            blockStart = channel.offset;
        packed[c].stream = 0;
        packed[c].offset = UInt8(blockBase + UInt32(channel.offset - blockStart));
        packed[c].format = channel.format;
        packed[c].dimension = channel.dimension;
        offset = packed[c].offset + GetVertexFormatSize(channel.format) * channel.dimension;
    }
    if ((headAvailable & (1u << kShaderChannelTangent)) != 0)
        place(kShaderChannelTangent, kChannelFormatFloat, 4);
    return VertexLayout(packed);
}

// Draws a run of two or more entries as one dynamic batch.
void DrawDynamicBatch(const BatchPass& pass, size_t at, const BatchHead& head, const DynamicRun& run)
{
    GfxDevice& device = pass.device;
    const BatchGroup& group = pass.group;
    const bool readsNormals = pass.readsNormals;
    const BatchSource& source = head.source;
    const UInt32 headAvailable = run.headAvailable;
    const bool oneMesh = run.oneMesh;
    const size_t end = run.end;
    const BatchMeshVertexData headVertexData = VertexDataOf(*source.mesh);
    const UInt32 stride = GetBatchMeshStride(headVertexData, headAvailable);
    VertexLayout layout = PackedBatchLayout(*source.mesh, headAvailable);
    VertexLayout& interned = GetVertexLayoutRegistry().Intern(layout.GetChannels());
    device.BeginDynamicBatching(pass.channels, headAvailable, stride,
                                interned.GetVertexDeclaration(device, headAvailable), run.vertexTotal, run.indexTotal,
                                GfxPrimitiveType(head.range.topology));
    // A run of entries of one mesh (sprites, particles) holds one reference to its data and looks its
    // sub-mesh up again only when the index changes.
    const Mesh* lastMesh = nullptr;
    SharedMeshData* shared = nullptr;
    BatchMeshVertexData vertexData;
    SInt32 lastSubMeshIndex = 0;
    const SubMesh* range = nullptr;
    const UInt16* rangeIndices = nullptr;
    auto flagsOf = [&](const BatchEntry& entry) {
        return (entry.transformType & kNonUniformScaleTransformType) != 0 && readsNormals ? kRenormalizeNormals : 0;
    };
    for (size_t i = at; i < end;) {
        const BatchEntry& entry = group.entries[i];
        Mesh& mesh = oneMesh ? *source.mesh : *SourceOf(*entry.renderer).mesh;
        if (&mesh != lastMesh) {
            if (shared != nullptr)
                device.ReleaseSharedMeshData(shared);
            shared = mesh.AcquireSharedMeshData();
            vertexData = VertexDataOf(mesh);
            lastMesh = &mesh;
            range = nullptr;
        }
        if (range == nullptr || entry.subMeshIndex != lastSubMeshIndex) {
            const UInt32 index = ClampSubMesh(mesh, entry.subMeshIndex);
            range = &mesh.GetSubMesh(index);
            rangeIndices = mesh.GetSubMeshIndexData(index);
            lastSubMeshIndex = entry.subMeshIndex;
        }
        const UInt32 flags = flagsOf(entry);
        // The entries after it that draw the same range the same way go in the same call.
        size_t next = i == at ? run.sameRange : i + 1;
        while (oneMesh && next < end && group.entries[next].subMeshIndex == entry.subMeshIndex &&
               flagsOf(group.entries[next]) == flags)
            ++next;
        device.DynamicBatchMeshInstances(&entry.worldMatrix, sizeof(BatchEntry), next - i, vertexData,
                                         range->firstVertex, range->vertexCount, rangeIndices, range->indexCount,
                                         flags);
        i = next;
    }
    if (shared != nullptr)
        device.ReleaseSharedMeshData(shared);
    device.EndDynamicBatching(0);
}

}  // namespace

// The group's entries from the first on, a head at a time: a static batch's head draws the combined mesh for the
// entries that share it; any other head gathers the entries that join it into one dynamic batch, or draws alone
// with them when it cannot be batched or none joins.
void DynamicBatchMeshes(const BatchGroup& group, const ShaderChannelAssignment& channels)
{
    if (group.count == 0)
        return;
    const BaseRenderer& first = *group.entries[0].renderer;
    SendCustomProperties(first);
    const UInt32 mask = channels.sourceMap;
    const BatchPass pass{GetGfxDevice(),
                         group,
                         channels,
                         first,
                         mask,
                         ContiguousBatchChannels(mask),
                         (mask & (1u << kShaderChannelNormal)) != 0};

    size_t at = 0;
    while (at < group.count) {
        const BatchEntry& entry = group.entries[at];
        const BatchSource source = SourceOf(*entry.renderer);
        MeshBuffers buffers;
        if (source.mesh == nullptr || !source.mesh->PrepareDrawBuffers(buffers, mask)) {
            ++at;
            continue;
        }
        const UInt32 subMesh = ClampSubMesh(*source.mesh, entry.subMeshIndex);
        const SubMesh& range = source.mesh->GetSubMesh(subMesh);
        const BatchHead head{entry, source, buffers, subMesh, range, range.topology == kPrimitiveTriangleStrip};
        if (source.staticKey != 0) {
            at = DrawStaticBatch(pass, at, head);
            continue;
        }
        const DynamicRun run = JoinDynamicRun(pass, at, head);
        if (!run.qualifies || run.end - at < 2) {
            for (size_t i = at; i < run.end; ++i) {
                const BatchSource one = SourceOf(*group.entries[i].renderer);
                if (one.mesh != nullptr)
                    DrawOne(group.entries[i], one, channels, first);
            }
        } else {
            DrawDynamicBatch(pass, at, head, run);
        }
        at = run.end;
    }
}
