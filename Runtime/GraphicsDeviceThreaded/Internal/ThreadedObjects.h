#pragma once
// The client-side objects that stand for device objects behind the threaded front. The client makes each at
// once and hands it to its caller; the worker stores the real device's object in it when it performs the
// creating command (the client reads that handle only while it forwards, never while a worker thread runs).
// Destruction always travels as a command: the worker frees the client object after the real one, so an
// address in the stream never outlives what it names.
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <vector>

class GfxDeviceClient;

// The description the caller keeps a pointer to, then the real state (null until the worker made it).
template <class DeviceState>
struct ClientDeviceState : DeviceState {
    const DeviceState* realState = nullptr;
};
typedef ClientDeviceState<DeviceBlendState> ClientBlendState;
typedef ClientDeviceState<DeviceDepthState> ClientDepthState;
typedef ClientDeviceState<DeviceStencilState> ClientStencilState;
typedef ClientDeviceState<DeviceRasterState> ClientRasterState;

// A render surface as its creation described it, then the real surface.
struct ClientDeviceRenderSurface : RenderSurfaceBase {
    RenderSurfaceBase* realSurface = nullptr;
};

struct ClientDeviceTextureCombiners {
    TextureCombinersHandle realHandle = nullptr;
    std::vector<Tessary::TextureStage> stages;  // copied from the caller
    SInt32 count = 0;
};

// A vertex or index buffer of the front, and the real device's buffer behind it.
template <class Buffer>
class ThreadedBuffer : public Buffer {
public:
    void* staging = nullptr;  // what a begin-write handed out, 32-byte aligned
    UInt64 stagingOffset = 0;
    UInt64 stagingSize = 0;
    Buffer* realBuffer = nullptr;
    friend class GfxDeviceClient;
};
using ThreadedVertexBuffer = ThreadedBuffer<VertexBuffer>;
using ThreadedIndexBuffer = ThreadedBuffer<IndexBuffer>;

class ThreadedGPUSkinPoseBuffer : public GPUSkinPoseBuffer {
public:
    SInt32 GetBoneCount() const override { return boneCount; }
    SInt32 boneCount = 0;
    GPUSkinPoseBuffer* realBuffer = nullptr;
};

class ThreadedVertexDeclaration : public VertexDeclaration {
public:
    VertexDeclaration* realDeclaration = nullptr;
    bool created = false;
};

// Client declarations only: the real ones belong to the real device's own cache.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache {
public:
    ~ThreadedVertexDeclarationCache() override;

protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& channels) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// Transient geometry behind the front: chunks are staged on the client and sent as one command each, or
// forwarded to the real device's own allocator while the client does not serialize.
class ThreadedDynamicVBO final : public DynamicVBO {
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}
    ~ThreadedDynamicVBO() override;

    bool GetChunk(UInt32 stride, UInt32 maxVertices, UInt32 maxIndices, GfxPrimitiveType topology, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(UInt32 verticesWritten, UInt32 indicesWritten) override;
    void DrawChunk(const ShaderChannelAssignment& channels, VertexDeclaration* declaration) override;

private:
    void FreeStaging();

    GfxDeviceClient& m_Client;
    UInt8* m_VertexStaging = nullptr;
    UInt16* m_IndexStaging = nullptr;
    UInt32 m_VertexCount = 0;
    UInt32 m_IndexCount = 0;
    UInt32 m_Stride = 0;
    SInt32 m_RenderMode = 0;
    bool m_ChunkOpen = false;
    bool m_ChunkValid = false;
};

// The real handles the worker substitutes for client objects; null stays null.
inline VertexBuffer* RealBuffer(VertexBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedVertexBuffer*>(buffer)->realBuffer : nullptr;
}
inline IndexBuffer* RealBuffer(IndexBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedIndexBuffer*>(buffer)->realBuffer : nullptr;
}
inline VertexDeclaration* RealDeclaration(VertexDeclaration* declaration)
{
    return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->realDeclaration : nullptr;
}
inline GPUSkinPoseBuffer* RealPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(buffer)->realBuffer : nullptr;
}
inline RenderSurfaceBase* RealSurface(RenderSurfaceBase* surface)
{
    return surface != nullptr ? static_cast<ClientDeviceRenderSurface*>(surface)->realSurface : nullptr;
}
template <class DeviceState>
const DeviceState* RealState(const DeviceState* state)
{
    return state != nullptr ? static_cast<const ClientDeviceState<DeviceState>*>(state)->realState : nullptr;
}
// The set-up as the real device must see it: every colour entry and the depth entry as their real surfaces,
// the real back buffer where an entry is null or has none.
RenderTargetSetup RealRenderTargetSetup(const RenderTargetSetup& setup, GfxDevice& realDevice);
