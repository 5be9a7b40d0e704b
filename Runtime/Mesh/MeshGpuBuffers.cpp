// The device side of Mesh: lazy uploads of dirty vertex and index data, triangle-list copies of strips and quads,
// draw ranges, the buffer record of a draw and the bone-weight buffers of GPU skinning.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStripper.h"

#include <cstring>

namespace {

}  // namespace

void AddDefaultVertexStreams(MeshBuffers& buffers, UInt32 vertexCount, UInt32 requested, UInt32 available)
{
    if (!IsGfxDevice())
        return;
    const UInt32 defaultable = GetGraphicsCaps().defaultChannelMask;
    bool added[2] = {false, false};
    for (int c = 0; c < kShaderChannelCount; ++c) {
        const UInt32 bit = 1u << c;
        if ((requested & bit) == 0 || (available & bit) != 0 || (defaultable & bit) == 0)
            continue;
        const int group = (c == kShaderChannelNormal || c == kShaderChannelTangent) ? 1 : 0;
        if (added[group] || buffers.streamCount >= kMaxMeshBufferStreams)
            continue;
        added[group] = true;
        buffers.streams[buffers.streamCount++] = GetGfxDevice().GetDefaultVertexBuffer(group, SInt32(vertexCount));
    }
}

void Mesh::AppendConvertedTopologies(std::vector<SubMesh>& subMeshes, std::vector<UInt16>& indices)
{
    for (SubMesh& subMesh : subMeshes) {
        const size_t j = subMesh.firstByte / 2;
        const size_t n = subMesh.indexCount;
        if (j + n > indices.size())
            continue;  // ranges are checked at load and at every edit; never read past the copy
        if (subMesh.topology == kPrimitiveTriangleStrip && n > 2) {
            const size_t start = indices.size();
            subMesh.convertedFirstByte = UInt32(start * 2);
            // Grown first, the strip then read from the grown copy: its triangles go past the end, never over it.
            indices.resize(start + 3 * size_t(CountTrianglesInStrip(indices.data() + j, UInt32(n))));
            subMesh.convertedIndexCount = StripToTriangleList(indices.data() + j, UInt32(n), indices.data() + start);
        } else if (subMesh.topology == kPrimitiveQuads && n > 3) {
            subMesh.convertedFirstByte = UInt32(indices.size() * 2);
            for (size_t q = 0; q + 3 < n; q += 4) {
                const UInt16 a = indices[j + q], b = indices[j + q + 1], c = indices[j + q + 2], d = indices[j + q + 3];
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
            subMesh.convertedIndexCount = UInt32(n / 4 * 6);
        }
    }
}

void Mesh::CreateMeshBuffers()
{
    if (!m_VerticesDirty && !m_IndicesDirty)
        return;
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    SharedMeshData* data = AcquireSharedMeshData();
    const VertexData& vertices = data->vertexData;
    if (m_VerticesDirty) {
        UnloadSkinWeightBuffers();
        for (int s = 0; s < kMaxVertexStreams; ++s) {
            const StreamInfo& stream = vertices.GetStream(s);
            VertexStreamSource& slot = m_VertexStreams[s];
            if (stream.channelMask != 0 && vertices.GetVertexCount() != 0 && vertices.GetDataPtr() != nullptr) {
                if (slot.buffer == nullptr)
                    slot.buffer = device.CreateVertexBuffer();
                if (slot.buffer != nullptr) {
                    device.UpdateVertexBuffer(slot.buffer, m_DynamicUsage, m_BufferMode,
                                              size_t(vertices.GetVertexCount()) * stream.stride,
                                              vertices.GetDataPtr() + stream.offset, 0);
                    device.SetVertexBufferName(slot.buffer, GetName());
                }
                slot.stride = stream.stride;
            } else {
                if (slot.buffer != nullptr)
                    device.DeleteVertexBuffer(slot.buffer);
                slot = VertexStreamSource();
            }
        }
        ChannelInfoArray channels;
        for (int c = 0; c < kMaxVertexChannels; ++c)
            channels[c] = vertices.GetChannel(c);
        m_VertexLayout = &GetVertexLayoutRegistry().Intern(channels);
    }
    if (m_IndicesDirty) {
        const std::vector<UInt8>& bytes = data->indexBuffer;
        if (bytes.empty()) {
            if (m_IndexBufferHandle != nullptr)
                device.DeleteIndexBuffer(m_IndexBufferHandle);
            m_IndexBufferHandle = nullptr;
        } else {
            if (m_IndexBufferHandle == nullptr)
                m_IndexBufferHandle = device.CreateIndexBuffer();
            bool convert = false;
            for (const SubMesh& subMesh : m_SubMeshes)
                convert |= subMesh.topology == kPrimitiveTriangleStrip || subMesh.topology == kPrimitiveQuads;
            if (m_IndexBufferHandle != nullptr) {
                if (convert) {
                    std::vector<UInt16> indices(bytes.size() / 2);
                    memcpy(indices.data(), bytes.data(), indices.size() * 2);
                    AppendConvertedTopologies(m_SubMeshes, indices);
                    device.UpdateIndexBuffer(m_IndexBufferHandle, m_DynamicUsage, m_BufferMode, indices.size() * 2,
                                             indices.data(), 0);
                } else {
                    device.UpdateIndexBuffer(m_IndexBufferHandle, m_DynamicUsage, m_BufferMode, bytes.size(),
                                             bytes.data(), 0);
                }
                device.SetIndexBufferName(m_IndexBufferHandle, GetName());
            }
        }
    }
    device.ReleaseSharedMeshData(data);
    m_VerticesDirty = 0;
    m_IndicesDirty = 0;
    UnloadSkinWeightBuffers();
}

DrawBuffersRange Mesh::GetSubMeshDrawRange(UInt32 index, bool tessellation) const
{
    DrawBuffersRange range;
    if (index >= m_SubMeshes.size())
        return range;
    const SubMesh& subMesh = m_SubMeshes[index];
    range.topology = subMesh.topology;
    range.firstIndexByte = subMesh.firstByte;
    range.indexCount = subMesh.indexCount;
    range.firstVertex = subMesh.firstVertex;
    range.vertexCount = subMesh.vertexCount;
    if ((subMesh.topology == kPrimitiveTriangleStrip && tessellation) ||
        (subMesh.topology == kPrimitiveQuads && !tessellation)) {
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = subMesh.convertedFirstByte;
        range.indexCount = subMesh.convertedIndexCount;
    }
    return range;
}

bool Mesh::PrepareDrawBuffers(MeshBuffers& buffers, UInt32 requestedChannels, const Mesh* additionalStreams,
                              UInt32 flags)
{
    const bool append = (flags & 1) != 0;
    if (m_IsReadable || m_KeepVertices)
        CreateMeshBuffers();
    if (m_VertexLayout == nullptr || GetVertexCount() == 0 || !IsGfxDevice()) {
        buffers = MeshBuffers();
        return false;
    }
    UInt32 available = GetAvailableChannels();
    if (!append) {
        buffers.indexBuffer = m_IndexBufferHandle;
        buffers.streamCount = 0;
    }
    for (int s = 0; s < kMaxVertexStreams && m_VertexStreams[s].buffer != nullptr; ++s)
        if (buffers.streamCount < kMaxMeshBufferStreams)
            buffers.streams[buffers.streamCount++] = m_VertexStreams[s];
    VertexLayout* second = nullptr;
    if (additionalStreams != nullptr && additionalStreams->m_VertexLayout != nullptr) {
        bool any = false;
        for (int s = 0; s < kMaxVertexStreams && additionalStreams->m_VertexStreams[s].buffer != nullptr; ++s)
            if (buffers.streamCount < kMaxMeshBufferStreams) {
                buffers.streams[buffers.streamCount++] = additionalStreams->m_VertexStreams[s];
                any = true;
            }
        if (any) {
            available |= additionalStreams->GetAvailableChannels();
            second = additionalStreams->m_VertexLayout;
        }
    }
    if (!append) {
        AddDefaultVertexStreams(buffers, GetVertexCount(), requestedChannels, available);
        buffers.declaration = m_VertexLayout->GetVertexDeclaration(requestedChannels, second);
    }
    return buffers.indexBuffer != nullptr || buffers.streamCount != 0;
}

VertexBuffer* Mesh::GetSkinWeightsBuffer(int bonesPerVertex)
{
    const void* weights = GetBoneWeights(bonesPerVertex);
    if (weights == nullptr)
        return nullptr;
    MeshBuffers buffers;
    if (!PrepareDrawBuffers(buffers, GetAvailableChannels()) || buffers.indexBuffer == nullptr)
        return nullptr;
    const int slot = bonesPerVertex == 4 ? 0 : bonesPerVertex == 2 ? 1 : 2;
    VertexBuffer*& buffer = m_SkinWeightBuffers[slot];
    if (buffer == nullptr) {
        GfxDevice& device = GetGfxDevice();
        buffer = device.CreateVertexBuffer();
        const size_t bytesPerVertex = bonesPerVertex == 4 ? 32 : bonesPerVertex == 2 ? 16 : 4;
        if (buffer != nullptr)
            device.UpdateVertexBuffer(buffer, 0, 0, bytesPerVertex * GetVertexCount(), weights, 0);
    }
    return buffer;
}

void Mesh::UnloadMeshBuffers()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_IndexBufferHandle != nullptr)
        device.DeleteIndexBuffer(m_IndexBufferHandle);
    m_IndexBufferHandle = nullptr;
    for (VertexStreamSource& slot : m_VertexStreams) {
        if (slot.buffer != nullptr)
            device.DeleteVertexBuffer(slot.buffer);
        slot = VertexStreamSource();
    }
}

void Mesh::UnloadSkinWeightBuffers()
{
    for (VertexBuffer*& buffer : m_SkinWeightBuffers) {
        if (buffer != nullptr && IsGfxDevice())
            GetGfxDevice().DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}
