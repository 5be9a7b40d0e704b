#pragma once
// Transient geometry for one draw: ask for a chunk of room, write vertices and indices through the returned
// pointers, release the chunk with the counts written, draw it. One per device (GfxDevice::GetDynamicVBO).
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <vector>

class GfxDevice;
struct ShaderChannelAssignment;

class DynamicVBO {
public:
    virtual ~DynamicVBO();
    // False when nothing can be provided (then nothing is mapped). outIndices may be null for a chunk without
    // indices.
    virtual bool GetChunk(UInt32 stride, UInt32 maxVertices, UInt32 maxIndices, GfxPrimitiveType topology,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(UInt32 verticesWritten, UInt32 indicesWritten) = 0;
    // Draws the last released chunk.
    virtual void DrawChunk(const ShaderChannelAssignment& channels, VertexDeclaration* declaration) = 0;
};

// One vertex buffer and one index buffer of the device, either re-specified per chunk (mode 1: exact size) or
// used as rings that are discarded when they wrap (mode 2). Quads on a device without native quads are drawn
// as triangles through indices made on the CPU.
class GenericDynamicVBO final : public DynamicVBO {
public:
    GenericDynamicVBO(GfxDevice& device, SInt32 mode, UInt32 initialVertexBytes, UInt32 initialIndexBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(UInt32 stride, UInt32 maxVertices, UInt32 maxIndices, GfxPrimitiveType topology, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(UInt32 verticesWritten, UInt32 indicesWritten) override;
    void DrawChunk(const ShaderChannelAssignment& channels, VertexDeclaration* declaration) override;

    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    bool EnsureCapacity(UInt32 vertexBytes, UInt32 stride, UInt32 indexBytes);
    template <class Buffer>
    bool EnsureBufferSize(Buffer* buffer, UInt32 bytes);
    void ConvertQuadsToTriangles();

    GfxDevice& m_Device;
    SInt32 m_Mode;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    UInt32 m_VertexOffset = 0;
    UInt32 m_ChunkVertexStart = 0;
    UInt32 m_IndexOffset = 0;
    UInt32 m_ChunkIndexStart = 0;
    UInt32 m_Stride = 0;
    UInt32 m_ChunkVertices = 0;
    UInt32 m_ChunkIndices = 0;
    UInt32 m_MaxVertices = 0;
    UInt32 m_MaxIndices = 0;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    bool m_Indexed = false;
    bool m_Locked = false;
    bool m_QuadsOnCPU = false;
    std::vector<UInt16> m_QuadIndices;
};
