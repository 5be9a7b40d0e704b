// Dynamic batching of the base device: small meshes, billboards and sprites transformed on the CPU into one
// chunk of the dynamic VBO and drawn with one call.
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"

#include <typeinfo>
#include <vector>

namespace {

// Whether the device is a concrete one (a threadable device), not a front passing calls on. The answer follows
// from the device's dynamic type alone, so it is kept for the last type asked about, per thread (the threaded
// client and the device behind it batch on threads of their own). A dynamic_cast at every run of instances cost
// about 480 instructions, 87 runs a frame in BM_RunSceneFrame/Rendered (2% of its main thread's instructions).
bool IsConcreteDevice(GfxDevice& device)
{
    thread_local const std::type_info* s_Type = nullptr;
    thread_local bool s_Concrete = false;
    const std::type_info& type = typeid(device);
    if (&type != s_Type) {
        s_Concrete = dynamic_cast<GfxThreadableDevice*>(&device) != nullptr;
        s_Type = &type;
    }
    return s_Concrete;
}

// One batch at a time, process-wide; the render loops batch on the main thread only.
struct DynamicBatchState {
    UInt64 startTicks = 0;
    ShaderChannelAssignment channels;
    UInt32 channelMask = 0;
    UInt32 stride = 0;
    VertexDeclaration* vertexFormat = nullptr;
    UInt32 maxVertices = 0;
    UInt32 maxIndices = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    UInt8* vertexWrite = nullptr;
    UInt16* indexWrite = nullptr;
    UInt32 vertexCount = 0;
    UInt32 indexCount = 0;
    UInt32 objectCount = 0;
    bool chunkGranted = false;
    bool open = false;
};

DynamicBatchState s_Batch;

}  // namespace

void GfxDevice::BeginDynamicBatching(const ShaderChannelAssignment& channels, UInt32 channelMask, size_t stride,
                                     VertexDeclaration* vertexFormat, size_t maxVertices, size_t maxIndices,
                                     GfxPrimitiveType topology)
{
    DynamicBatchState& batch = s_Batch;
    batch = DynamicBatchState();
    batch.startTicks = GetProcessorTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.stride = UInt32(stride);
    batch.vertexFormat = vertexFormat;
    batch.maxVertices = UInt32(maxVertices);
    batch.maxIndices = topology == kPrimitiveQuads ? UInt32(maxIndices / 4 * 6) : UInt32(maxIndices);
    batch.topology = topology;
    batch.open = true;
    void* vertices = nullptr;
    void* indices = nullptr;
    const GfxPrimitiveType requested = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    batch.chunkGranted =
        GetDynamicVBO().GetChunk(batch.stride, batch.maxVertices, batch.maxIndices, requested, &vertices, &indices);
    if (batch.chunkGranted) {
        batch.vertexWrite = static_cast<UInt8*>(vertices);
        batch.indexWrite = static_cast<UInt16*>(indices);
    }
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchMeshVertexData& vertices, UInt32 firstVertex,
                                 UInt32 vertexCount, const UInt16* indices, UInt32 indexCount, UInt32 transformFlags)
{
    DynamicBatchState& batch = s_Batch;
    if (!batch.open || !batch.chunkGranted)
        return;
    const bool strip = batch.topology == kPrimitiveTriangleStrip;
    const bool first = batch.objectCount == 0;
    UInt32 written = 0;
    if (batch.topology == kPrimitiveQuads) {
        // Quads become two triangles each: a, b, c and a, c, d.
        std::vector<UInt16> triangles;
        triangles.reserve(indexCount / 4 * 6);
        for (UInt32 q = 0; q + 3 < indexCount; q += 4) {
            const UInt16 a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            for (UInt16 index : {a, b, c, a, c, d})
                triangles.push_back(index);
        }
        written = CopyIndicesRebased(batch.indexWrite, triangles.data(), UInt32(triangles.size()), firstVertex,
                                     batch.vertexCount, false, first);
    } else {
        written =
            CopyIndicesRebased(batch.indexWrite, indices, indexCount, firstVertex, batch.vertexCount, strip, first);
    }
    // The batch's layout is the packed one of its channel mask, whatever the mesh's own layout.
    AppendBatchMeshVertices(batch.vertexWrite, matrix, vertices, firstVertex, vertexCount, batch.channelMask,
                            transformFlags);
    batch.indexWrite += written;
    batch.indexCount += written;
    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    batch.vertexCount += vertexCount;
    ++batch.objectCount;
}

void GfxDevice::DynamicBatchMeshInstances(const Matrix4x4f* firstMatrix, size_t matrixStride, size_t instances,
                                          const BatchMeshVertexData& vertices, UInt32 firstVertex, UInt32 vertexCount,
                                          const UInt16* indices, UInt32 indexCount, UInt32 transformFlags)
{
    DynamicBatchState& batch = s_Batch;
    // The batch state is the concrete devices' own; a device in front of another (the threaded client) takes the
    // meshes one call each, as it passes them on.
    const bool concrete = IsConcreteDevice(*this);
    if (!concrete || batch.topology == kPrimitiveQuads || instances < 2) {
        const UInt8* matrices = reinterpret_cast<const UInt8*>(firstMatrix);
        for (size_t i = 0; i < instances; ++i)
            DynamicBatchMesh(*reinterpret_cast<const Matrix4x4f*>(matrices + i * matrixStride), vertices, firstVertex,
                             vertexCount, indices, indexCount, transformFlags);
        return;
    }
    if (!batch.open || !batch.chunkGranted)
        return;
    const UInt32 written =
        CopyIndexInstancesRebased(batch.indexWrite, indices, indexCount, firstVertex, batch.vertexCount, vertexCount,
                                  instances, batch.topology == kPrimitiveTriangleStrip, batch.objectCount == 0);
    AppendBatchMeshInstanceVertices(batch.vertexWrite, size_t(vertexCount) * batch.stride, firstMatrix, matrixStride,
                                    instances, vertices, firstVertex, vertexCount, batch.channelMask, transformFlags);
    batch.indexWrite += written;
    batch.indexCount += written;
    batch.vertexWrite += size_t(vertexCount) * instances * batch.stride;
    batch.vertexCount += UInt32(vertexCount * instances);
    batch.objectCount += UInt32(instances);
}

void GfxDevice::DynamicBatchBillboards(const void* billboards, SInt32 count)
{
    DynamicBatchState& batch = s_Batch;
    if (!batch.open || !batch.chunkGranted)
        return;
    const GfxBillboardBatchResult result = GetGfxRenderingHooks().writeBillboardBatch(
        billboards, count, batch.vertexWrite, batch.indexWrite, batch.vertexCount, batch.channelMask);
    batch.vertexWrite += size_t(result.vertices) * batch.stride;
    batch.vertexCount += result.vertices;
    batch.indexWrite += result.indices;
    batch.indexCount += result.indices;
    batch.objectCount += result.objects;
}

void GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color)
{
    DynamicBatchState& batch = s_Batch;
    if (!batch.open || !batch.chunkGranted)
        return;
    const bool withNormal = (batch.channelMask & (1u << kShaderChannelNormal)) != 0;
    const bool withTangent = (batch.channelMask & (1u << kShaderChannelTangent)) != 0;
    const UInt32 written = CopyIndicesRebased(batch.indexWrite, sprite.indices, sprite.indexCount, 0, batch.vertexCount,
                                              batch.topology == kPrimitiveTriangleStrip, batch.objectCount == 0);
    const size_t bytes = WriteSpriteBatch(batch.vertexWrite, matrix, sprite, color, withNormal, withTangent);
    batch.indexWrite += written;
    batch.indexCount += written;
    batch.vertexWrite += bytes;
    batch.vertexCount += sprite.vertexCount;
    ++batch.objectCount;
}

void GfxDevice::EndDynamicBatching(UInt32 transformType)
{
    DynamicBatchState& batch = s_Batch;
    if (!batch.open)
        return;
    if (batch.chunkGranted) {
        DynamicVBO& vbo = GetDynamicVBO();
        vbo.ReleaseChunk(batch.vertexCount, batch.indexCount);
        Matrix4x4f identity;
        identity.SetIdentity();
        SetWorldMatrixAndType(identity, transformType);
        vbo.DrawChunk(batch.channels, batch.vertexFormat);
        const GfxPrimitiveType counted = batch.topology == kPrimitiveQuads ? kPrimitiveTriangles : batch.topology;
        m_Stats.dynamicBatchingTicks += GetProcessorTicks() - batch.startTicks;
        m_Stats.dynamicBatching.Add(1, SInt32(batch.objectCount), GetPrimitiveCount(SInt32(batch.indexCount), counted),
                                    SInt32(batch.vertexCount));
    }
    batch.open = false;
}
