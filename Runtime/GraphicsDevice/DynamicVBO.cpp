/*
 * Hands out room in one vertex buffer and one index buffer, and turns what was written there into
 * a single draw. GetChunk sizes the buffers, picks the start offsets and maps them. ReleaseChunk
 * unmaps, clamps the counts and records where the chunk began, and DrawChunk works from the state
 * those two leave behind. m_Locked keeps one chunk open at a time. Quads that the device cannot
 * draw natively take a detour: their indices are gathered in m_QuadIndices and reach the index
 * buffer as triangles during release.
 */
#include "Runtime/GraphicsDevice/DynamicVBO.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <bit>

DynamicVBO::~DynamicVBO() = default;

// An initial size of 0 skips the sizing, which then waits for the first chunk.
GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, SInt32 mode, UInt32 initialVertexBytes,
                                     UInt32 initialIndexBytes)
    : m_Device(device), m_Mode(mode)
{
    m_VertexBuffer = device.CreateVertexBuffer();
    m_IndexBuffer = device.CreateIndexBuffer();
    if (initialVertexBytes != 0)
        EnsureBufferSize(m_VertexBuffer, initialVertexBytes);
    if (initialIndexBytes != 0)
        EnsureBufferSize(m_IndexBuffer, initialIndexBytes);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    if (m_IndexBuffer != nullptr)
        m_Device.DeleteIndexBuffer(m_IndexBuffer);
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteVertexBuffer(m_VertexBuffer);
}

// Modes 1 and 4 follow the request exactly. Other modes only grow, to the next power of two: 5000
// bytes asked of a 4096-byte buffer gives 8192, while 3000 leaves it as it is. The size is read
// again at the end, so a device that could not provide the storage shows up as false.
template <class Buffer>
bool GenericDynamicVBO::EnsureBufferSize(Buffer* buffer, UInt32 bytes)
{
    if (buffer == nullptr)
        return false;
    const size_t size = buffer->GetBufferSize();
    size_t wanted = size;
    if (m_Mode == 1 || m_Mode == 4)
        wanted = bytes;  // exact: a smaller request shrinks the buffer
    else if (size < bytes)
        wanted = std::bit_ceil(size_t(bytes));
    // An unchanged size issues no update, so a ring keeps the chunks already in it.
    if (wanted != size) {
        // The branch must be resolved at compile time: each update call takes its own buffer type,
        // and the other one would not compile for this instantiation.
        if constexpr (std::is_same_v<Buffer, VertexBuffer>)
            m_Device.UpdateVertexBuffer(buffer, m_Mode, 1, wanted, nullptr, 0);
        else
            m_Device.UpdateIndexBuffer(buffer, m_Mode, 1, wanted, nullptr, 0);
    }
    return buffer->GetBufferSize() >= bytes;
}

// Besides sizing both buffers, this settles m_VertexOffset and m_IndexOffset, which GetChunk then
// maps at.
bool GenericDynamicVBO::EnsureCapacity(UInt32 vertexBytes, UInt32 stride, UInt32 indexBytes)
{
    if (!EnsureBufferSize(m_VertexBuffer, vertexBytes) || !EnsureBufferSize(m_IndexBuffer, indexBytes))
        return false;
    if (m_Mode != 2) {
        m_VertexOffset = 0;
        m_IndexOffset = 0;
        return true;
    }
    // Ring: append, and give the buffer fresh storage when the chunk would reach its end.
    if (stride != 0)
        m_VertexOffset = (m_VertexOffset + stride - 1) / stride * stride;
    // The offset was rounded up to a whole number of vertices because DrawChunk addresses the
    // chunk by vertex number: 100 with a stride of 24 becomes 120, vertex 5. A chunk that would
    // end exactly at the buffer's end also starts over at 0.
    if (m_VertexOffset + vertexBytes >= m_VertexBuffer->GetBufferSize()) {
        const size_t size = m_VertexBuffer->GetBufferSize();
        m_Device.UpdateVertexBuffer(m_VertexBuffer, m_Mode, 1, size, nullptr, 0);
        m_VertexOffset = 0;
    }
    if (indexBytes != 0 && m_IndexOffset + indexBytes >= m_IndexBuffer->GetBufferSize()) {
        const size_t size = m_IndexBuffer->GetBufferSize();
        m_Device.UpdateIndexBuffer(m_IndexBuffer, m_Mode, 1, size, nullptr, 0);
        m_IndexOffset = 0;
    }
    return true;
}

bool GenericDynamicVBO::GetChunk(UInt32 stride, UInt32 maxVertices, UInt32 maxIndices, GfxPrimitiveType topology,
                                 void** outVertices, void** outIndices)
{
    if (maxVertices == 0 || m_Locked)
        return false;
    m_Stride = stride;
    m_Topology = topology;
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    m_Indexed = maxIndices != 0;
    UInt32 indexBytes = maxIndices * 2;
    m_QuadsOnCPU = topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuad;
    if (m_QuadsOnCPU) {
        // The device draws triangles from indices made at release; the caller's indices go to the CPU.
        m_QuadIndices.assign(maxIndices, 0);
        indexBytes = 0;
    }
    if (!EnsureCapacity(maxVertices * stride, stride, indexBytes))
        return false;
    void* vertices = m_Device.BeginVertexBufferWrite(m_VertexBuffer, m_VertexOffset, size_t(maxVertices) * stride);
    if (vertices == nullptr)
        return false;
    void* indices = nullptr;
    if (indexBytes != 0) {
        indices = m_Device.BeginIndexBufferWrite(m_IndexBuffer, m_IndexOffset, indexBytes);
        if (indices == nullptr) {
            // Closes the vertex write with nothing written, so that a failed call leaves no buffer
            // mapped.
            m_Device.EndVertexBufferWrite(m_VertexBuffer, 0);
            return false;
        }
    } else if (m_QuadsOnCPU && m_Indexed) {
        indices = m_QuadIndices.data();
    }
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    // Set only after all mapping succeeded; a ReleaseChunk after a failed GetChunk therefore
    // returns at once.
    m_Locked = true;
    return true;
}

void GenericDynamicVBO::ReleaseChunk(UInt32 verticesWritten, UInt32 indicesWritten)
{
    if (!m_Locked)
        return;
    m_Locked = false;
    // Never more than the chunk had room for.
    m_ChunkVertices = std::min(verticesWritten, m_MaxVertices);
    m_ChunkIndices = std::min(indicesWritten, m_MaxIndices);
    m_Device.EndVertexBufferWrite(m_VertexBuffer, size_t(m_ChunkVertices) * m_Stride);
    // Recorded before the offset moves on. The offset advances by what was written, not by what
    // was reserved: with room for 100 vertices of 20 bytes and 30 written, the next chunk can
    // begin 600 bytes further, not 2000.
    m_ChunkVertexStart = m_VertexOffset;
    m_VertexOffset += m_ChunkVertices * m_Stride;
    // GetChunk mapped no index buffer for these quads, so the index write that ends below must not
    // be reached.
    if (m_QuadsOnCPU) {
        ConvertQuadsToTriangles();
        m_QuadIndices.clear();
        m_QuadIndices.shrink_to_fit();
        return;
    }
    if (!m_Indexed)
        return;
    m_Device.EndIndexBufferWrite(m_IndexBuffer, size_t(m_ChunkIndices) * 2);
    m_ChunkIndexStart = m_IndexOffset;
    m_IndexOffset += m_ChunkIndices * 2;
}

// Without caller indices the vertices are taken in order, four to a quad. A remainder is dropped:
// 10 vertices give 2 quads, hence 12 indices in 24 bytes.
void GenericDynamicVBO::ConvertQuadsToTriangles()
{
    const UInt32 count = m_Indexed ? m_ChunkIndices : m_ChunkVertices;
    if (count == 0)
        return;
    const UInt32 quads = count / 4;
    const UInt32 bytes = quads * 12;
    // Only the index buffer: sizing the vertex buffer for no vertices would drop (mode 1) the chunk just written.
    UInt16* out = nullptr;
    if (EnsureBufferSize(m_IndexBuffer, bytes)) {
        if (m_Mode != 2) {
            m_IndexOffset = 0;
        } else if (m_IndexOffset + bytes >= m_IndexBuffer->GetBufferSize()) {
            m_Device.UpdateIndexBuffer(m_IndexBuffer, m_Mode, 1, m_IndexBuffer->GetBufferSize(), nullptr, 0);
            m_IndexOffset = 0;
        }
        out = static_cast<UInt16*>(m_Device.BeginIndexBufferWrite(m_IndexBuffer, m_IndexOffset, bytes));
    }
    if (out == nullptr) {
        m_ChunkVertices = m_ChunkIndices = 0;  // draws nothing
        return;
    }
    for (UInt32 q = 0; q < quads; ++q) {
        UInt16 a, b, c, d;
        if (m_Indexed) {
            a = m_QuadIndices[q * 4];
            b = m_QuadIndices[q * 4 + 1];
            c = m_QuadIndices[q * 4 + 2];
            d = m_QuadIndices[q * 4 + 3];
        } else {
            a = UInt16(q * 4);
            b = UInt16(a + 1);
            c = UInt16(a + 2);
            d = UInt16(a + 3);
        }
        // Both triangles share the diagonal a-c and keep the quad's winding: 4 5 6 7 becomes 4 5 6
        // and 4 6 7.
        const UInt16 triangles[6] = {a, b, c, a, c, d};
        std::copy(triangles, triangles + 6, out + q * 6);
    }
    // From here on the chunk is an indexed triangle list, even if the caller gave no indices, so
    // DrawChunk needs no case for quads.
    m_Topology = kPrimitiveTriangles;
    m_Indexed = true;
    m_ChunkIndices = quads * 6;
    m_Device.EndIndexBufferWrite(m_IndexBuffer, bytes);
    m_ChunkIndexStart = m_IndexOffset;
    m_IndexOffset += bytes;
}

void GenericDynamicVBO::DrawChunk(const ShaderChannelAssignment& channels, VertexDeclaration* declaration)
{
    if (m_ChunkVertices == 0 || (m_Indexed && m_ChunkIndices == 0))
        return;
    const VertexStreamSource stream{m_VertexBuffer, m_Stride};
    DrawBuffersRange range;
    range.topology = m_Topology;
    range.vertexCount = m_ChunkVertices;
    // Indices count from the chunk's own first vertex, so the chunk's position goes in as
    // baseVertex: a start of 120 bytes with stride 24 adds 5 to each index.
    const UInt32 firstVertex = m_Stride != 0 ? m_ChunkVertexStart / m_Stride : 0;
    if (m_Indexed) {
        range.indexCount = m_ChunkIndices;
        range.firstIndexByte = m_ChunkIndexStart;
        range.baseVertex = firstVertex;
    } else {
        range.firstVertex = firstVertex;
    }
    m_Device.DrawBuffers(m_Indexed ? m_IndexBuffer : nullptr, &stream, 1, &range, 1, declaration, channels);
}
