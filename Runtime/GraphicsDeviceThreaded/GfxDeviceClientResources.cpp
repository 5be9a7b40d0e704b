// The threaded client's device objects (buffers, declarations, surfaces, combiners, programs) and the
// operations that carry their data: draws, batching, skinning, render targets and uploads.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxDeviceClientInternal.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Program.h"

#include <algorithm>

namespace {
// Alignment in bytes of the staging blocks that callers of the Begin...Write methods fill.
const size_t kStagingAlignment = 32;

void* AllocateStaging(size_t size)
{
    // A request for 0 bytes becomes 1, so an empty write still gets a block of its own. The memory
    // label has to match the one FreeStaging uses.
    return MallocWithLabel(std::max<size_t>(size, 1), kStagingAlignment, kMemGfxThread, 0, __FILE__, __LINE__);
}
void FreeStaging(void*& block)
{
    // Takes the pointer by reference and clears it after freeing, so a second call on the same
    // buffer does nothing. EndBufferWrite and DeleteBuffer may therefore both free the staging of
    // one buffer.
    if (block != nullptr)
        FreeWithLabel(block, kMemGfxThread);
    block = nullptr;
}
}  // namespace

// ---- Vertex and index buffers ----

template <class Staged, class CreateReal>
Staged* GfxDeviceClient::CreateBuffer(SInt32 command, CreateReal createReal)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    // The caller gets the client's wrapper at once in both modes. When serializing, realBuffer is
    // still unset on return and is filled when the worker reaches the command, so later commands
    // must name the wrapper and leave the lookup to the worker.
    Staged* buffer = new Staged();
    // Paired with UnlinkBuffer in DeleteBuffer, which has to run before the wrapper goes away.
    LinkBuffer(buffer);
    if (m_Serializing) {
        WriteCommand(command);
        Write<const void*>(buffer);  // the worker stores the real buffer in it
        Submit();
    } else {
        buffer->realBuffer = createReal();
    }
    return buffer;
}

IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    // CreateBuffer calls the lambda in its direct branch only. When serializing, the command id
    // alone says which kind of buffer the worker has to make.
    return CreateBuffer<ThreadedIndexBuffer>(kGfxCmd_CreateIndexBuffer,
                                             [this] { return m_RealDevice->CreateIndexBuffer(); });
}

VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    return CreateBuffer<ThreadedVertexBuffer>(kGfxCmd_CreateVertexBuffer,
                                              [this] { return m_RealDevice->CreateVertexBuffer(); });
}

// Shared body of the index and vertex updates. The caller supplies the command id for the stream
// and a lambda that makes the matching call on the real device with the real buffer.
template <class Buffer, class Real>
void GfxDeviceClient::UpdateBuffer(SInt32 command, Buffer* buffer, SInt32 usage, SInt32 mode, size_t size,
                                   const void* data, UInt32 flags, Real forward)
{
    if (buffer == nullptr)
        return;
    // Done in both modes and before anything is sent, so the wrapper knows its usage, mode and
    // size without asking the worker. BeginStagedWrite depends on that size when it is asked for
    // the whole buffer.
    RecordBufferShape(buffer, usage, mode, size);
    if (!m_Serializing) {
        forward(RealBuffer(buffer));
        return;
    }
    WriteCommand(command);
    // The last field tells the reader whether a data block follows: 1 with data, 0 for null. The
    // size is written either way, so an update without data still carries it.
    Write(GfxCmdUpdateBuffer{buffer, usage, mode, size, flags, data != nullptr ? 1 : 0});
    // Bit 0 of flags becomes the last argument of WriteDataBlock: flags of 3 pass true, flags of 2
    // pass false. Without data there is no block to write and the command is just submitted.
    if (data != nullptr)
        WriteDataBlock(data, size, (flags & 1) != 0);
    else
        Submit();
}

void GfxDeviceClient::UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                        UInt32 flags)
{
    // Capturing by reference is fine here because UpdateBuffer calls the lambda before it returns
    // and never stores it.
    UpdateBuffer(kGfxCmd_UpdateIndexBuffer, buffer, usage, mode, size, data, flags,
                 [&](IndexBuffer* real) { m_RealDevice->UpdateIndexBuffer(real, usage, mode, size, data, flags); });
}

void GfxDeviceClient::UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                         UInt32 flags)
{
    UpdateBuffer(kGfxCmd_UpdateVertexBuffer, buffer, usage, mode, size, data, flags,
                 [&](VertexBuffer* real) { m_RealDevice->UpdateVertexBuffer(real, usage, mode, size, data, flags); });
}

namespace {
// Hands out memory on the client's side for the caller to fill, as the real buffer belongs to the
// worker while serializing. EndBufferWrite later sends the bytes with the offset kept here. A
// buffer has one staging block, so a second begin without an end discards what was written to the
// first.
template <class Buffer>
void* BeginStagedWrite(Buffer& buffer, size_t offset, size_t size)
{
    // Offset 0 with size 0 means the whole buffer: for a buffer of 4096 bytes, 4096 are staged. An
    // offset of 64 with size 0 is not widened and leaves a stagingSize of 0.
    if (offset == 0 && size == 0)
        size = buffer.GetBufferSize();
    FreeStaging(buffer.staging);
    buffer.staging = AllocateStaging(size);
    buffer.stagingOffset = offset;
    // This is the size asked for, not the minimum of 1 that AllocateStaging applies.
    // EndBufferWrite uses it as the upper limit.
    buffer.stagingSize = size;
    return buffer.staging;
}
}  // namespace

void* GfxDeviceClient::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    // The direct branch returns the real device's own pointer and makes no staging block. Begin
    // and end must see the same m_Serializing, because staged bytes are sent only by the
    // serialized branch of EndBufferWrite.
    if (!m_Serializing)
        return m_RealDevice->BeginIndexBufferWrite(RealBuffer(buffer), offset, size);
    return BeginStagedWrite(*static_cast<ThreadedIndexBuffer*>(buffer), offset, size);
}

void* GfxDeviceClient::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    // The same pairing rule holds as for index buffers: whichever branch begins the write must
    // also end it.
    if (!m_Serializing)
        return m_RealDevice->BeginVertexBufferWrite(RealBuffer(buffer), offset, size);
    return BeginStagedWrite(*static_cast<ThreadedVertexBuffer*>(buffer), offset, size);
}

// Closes a write opened by one of the Begin...Write methods. The direct branch ends it on the real
// buffer, the serialized one turns the staging block into a command with its range and data.
template <class Staged, class Real>
void GfxDeviceClient::EndBufferWrite(SInt32 command, Staged& buffer, size_t bytesWritten, Real forward)
{
    if (!m_Serializing) {
        forward(buffer.realBuffer);
        return;
    }
    // Nothing written means no command at all, and the real buffer keeps its contents. The staging
    // block is still freed below.
    if (bytesWritten > 0 && buffer.staging != nullptr) {
        // Limits the copy to the staged block: with 256 bytes staged and 300 reported as written,
        // 256 are sent.
        const size_t size = std::min<size_t>(bytesWritten, buffer.stagingSize);
        WriteCommand(command);
        Write(GfxCmdBufferRange{&buffer, buffer.stagingOffset, size});
        WriteDataBlock(buffer.staging, size, false);
    }
    // Freed right after WriteDataBlock, which relies on that call being finished with the block
    // when it returns.
    FreeStaging(buffer.staging);
}

void GfxDeviceClient::EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten)
{
    // The null test has to come first, because the cast pointer is dereferenced to make the
    // reference EndBufferWrite takes.
    if (buffer != nullptr)
        EndBufferWrite(kGfxCmd_EndIndexBufferWrite, *static_cast<ThreadedIndexBuffer*>(buffer), bytesWritten,
                       [&](IndexBuffer* real) { m_RealDevice->EndIndexBufferWrite(real, bytesWritten); });
}

void GfxDeviceClient::EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        EndBufferWrite(kGfxCmd_EndVertexBufferWrite, *static_cast<ThreadedVertexBuffer*>(buffer), bytesWritten,
                       [&](VertexBuffer* real) { m_RealDevice->EndVertexBufferWrite(real, bytesWritten); });
}

// Undoes CreateBuffer. The client's own bookkeeping is taken down first, then the real buffer and
// the wrapper are deleted here or by the worker.
template <class Staged, class Real>
void GfxDeviceClient::DeleteBuffer(SInt32 command, Staged* buffer, Real deleteReal)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    // A null buffer is accepted, but the recording has already been marked as failed by then.
    if (buffer == nullptr)
        return;
    // This must come before the command is submitted: from then on the worker may delete the
    // wrapper at any moment.
    UnlinkBuffer(buffer);
    // Frees the block of a write that was begun and never ended.
    FreeStaging(buffer->staging);
    if (m_Serializing) {
        WriteCommand(command);
        Write<const void*>(buffer);  // the worker deletes the real buffer, then this one
        Submit();
    } else {
        // realBuffer can be null if the device made none; the wrapper is deleted all the same.
        if (buffer->realBuffer != nullptr)
            deleteReal(buffer->realBuffer);
        delete buffer;
    }
}

void GfxDeviceClient::DeleteIndexBuffer(IndexBuffer* buffer)
{
    DeleteBuffer(kGfxCmd_DeleteIndexBuffer, static_cast<ThreadedIndexBuffer*>(buffer),
                 [&](IndexBuffer* real) { m_RealDevice->DeleteIndexBuffer(real); });
}

void GfxDeviceClient::DeleteVertexBuffer(VertexBuffer* buffer)
{
    DeleteBuffer(kGfxCmd_DeleteVertexBuffer, static_cast<ThreadedVertexBuffer*>(buffer),
                 [&](VertexBuffer* real) { m_RealDevice->DeleteVertexBuffer(real); });
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const ChannelInfoArray& channels)
{
    // The declaration comes from the shared table in m_Objects, which is looked up by the channel
    // layout. The cast requires that table to hand out ThreadedVertexDeclaration objects.
    ThreadedVertexDeclaration* declaration =
        static_cast<ThreadedVertexDeclaration*>(m_Objects->declarations.GetVertexDeclaration(channels));
    // The test is on created and not on realDeclaration. When serializing, the real one stays
    // unset until the worker runs the command, and testing it would send the same creation again
    // for each call made before then.
    if (!declaration->created) {
        if (m_Serializing) {
            WriteCommand(kGfxCmd_GetVertexDeclaration);
            Write<const void*>(declaration);
            Write(channels);
            Submit();
        } else {
            // Without serialization the real declaration is there as soon as the method returns.
            declaration->realDeclaration = m_RealDevice->GetVertexDeclaration(channels);
        }
        declaration->created = true;
    }
    return declaration;
}

void GfxDeviceClient::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                                  const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                                  const ShaderChannelAssignment& channels)
{
    if (!m_Serializing) {
        // The real device cannot read the client's wrappers, so the streams are copied with their
        // real buffers into a local array of kMaxVertexStreams entries.
        VertexStreamSource real[kMaxVertexStreams];
        // Keeps the loop inside that array: a negative count becomes 0 and one above the limit
        // becomes the limit. The real device gets this count, not streamCount.
        const SInt32 count = std::clamp(streamCount, SInt32(0), SInt32(kMaxVertexStreams));
        for (SInt32 i = 0; i < count; ++i)
            real[i] = VertexStreamSource{RealBuffer(streams[i].buffer), streams[i].stride};
        m_RealDevice->DrawBuffers(RealBuffer(indexBuffer), real, count, ranges, rangeCount,
                                  RealDeclaration(declaration), channels);
        return;
    }
    BeforeDrawCall();
    WriteCommand(kGfxCmd_DrawBuffers);
    // Both counts go ahead of the variable part so the reader knows how much follows: with 2
    // streams and 3 ranges, five records come after this one, streams first. The buffers in them
    // are the client's wrappers, still to be translated by the reader.
    Write(GfxCmdDrawBuffers{indexBuffer, streamCount, rangeCount, declaration, channels});
    for (SInt32 i = 0; i < streamCount; ++i)
        Write(streams[i]);
    for (SInt32 i = 0; i < rangeCount; ++i)
        Write(ranges[i]);
    Submit();
}

void GfxDeviceClient::ExecuteAsync(JobFunc* function, const GfxAsyncVertexWrite* writes, SInt32 count)
{
    // The choice depends on m_Threaded and not on m_Serializing: without a worker thread the job
    // goes straight to the real device, whatever the serializing state.
    if (!m_Threaded) {
        // The caller's array is const, so its entries are copied before their buffers are replaced
        // by real ones. A negative count gives an empty copy.
        std::vector<GfxAsyncVertexWrite> real(writes, writes + std::max(count, SInt32(0)));
        for (GfxAsyncVertexWrite& write : real)
            write.buffer = RealBuffer(write.buffer);
        m_RealDevice->ExecuteAsync(function, real.data(), SInt32(real.size()));
        return;
    }
    WriteCommand(kGfxCmd_ExecuteAsync);
    // The job travels as a bare address, which works because both threads share one address space.
    Write<const void*>(reinterpret_cast<const void*>(function));
    Write<SInt32>(count);
    // The writes keep the client's buffers; the reader has to translate them, as the unthreaded
    // branch does above.
    for (SInt32 i = 0; i < count; ++i)
        Write(writes[i]);
    Submit();
}

void GfxDeviceClient::FinishAsyncJob(UInt32 handle)
{
    HandleAllocator& handles = GetAsyncJobHandles();
    // The handle is given back on the client, without waiting for the device. The validity test
    // keeps a handle that was already freed from being freed twice; the device is told in either
    // case.
    if (handles.IsValid(handle))
        handles.Free(handle);
    if (m_Threaded) {
        WriteCommand(kGfxCmd_FinishAsyncJob);
        Write<UInt32>(handle);
    } else {
        m_RealDevice->FinishAsyncJob(handle);
    }
}

void GfxDeviceClient::FinishAllAsyncJobs()
{
    // All handles are released on the client first, so none is valid here any more by the time the
    // device hears of it.
    GetAsyncJobHandles().FreeAll();
    if (m_Threaded) {
        WriteCommand(kGfxCmd_FinishAllAsyncJobs);
        // The unthreaded branch that follows checks for a missing real device, so the method can
        // also be called when there is none.
        Submit();
    } else if (m_RealDevice != nullptr) {
        m_RealDevice->FinishAllAsyncJobs();
    }
}

// ---- Batching and statistics ----

void GfxDeviceClient::AddBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects)
{
    // Counted by the base class on the client and sent on to the real device as well, so both
    // sides keep their own figures.
    GfxDevice::AddBatchingStats(primitives, vertices, objects);
    // GfxCmdRect serves here as a plain carrier of four numbers: the three counts and a 0 that
    // fills the last place.
    Send(
        kNoPublish, kGfxCmd_AddBatchingStats,
        [&](GfxThreadableDevice& real) { real.AddBatchingStats(primitives, vertices, objects); },
        GfxCmdRect{primitives, vertices, objects, 0});
}

void GfxDeviceClient::AddStaticBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects)
{
    // As with the dynamic figures, the client's count is updated at once and the real device's
    // through Send.
    GfxDevice::AddStaticBatchingStats(primitives, vertices, objects);
    Send(
        kNoPublish, kGfxCmd_AddStaticBatchingStats,
        [&](GfxThreadableDevice& real) { real.AddStaticBatchingStats(primitives, vertices, objects); },
        GfxCmdRect{primitives, vertices, objects, 0});
}

void GfxDeviceClient::IncrementStatCounter()
{
    GfxDevice::IncrementStatCounter();
    Send(kNoPublish, kGfxCmd_IncrementStatCounter, [&](GfxThreadableDevice& real) { real.IncrementStatCounter(); });
}

void GfxDeviceClient::BeginDynamicBatching(const ShaderChannelAssignment& channels, UInt32 channelMask, size_t stride,
                                           VertexDeclaration* vertexFormat, size_t maxVertices, size_t maxIndices,
                                           GfxPrimitiveType topology)
{
    // Opens a batch that the DynamicBatch calls fill and EndDynamicBatching closes; the order of
    // the calls is the order of the commands. The vertex format is translated for the direct call
    // and sent as the client's wrapper otherwise.
    if (!m_Serializing) {
        m_RealDevice->BeginDynamicBatching(channels, channelMask, stride, RealDeclaration(vertexFormat), maxVertices,
                                           maxIndices, topology);
        return;
    }
    WriteCommand(kGfxCmd_BeginDynamicBatching);
    Write(GfxCmdBeginDynamicBatching{channels, channelMask, UInt32(stride), vertexFormat, maxVertices, maxIndices,
                                     topology});
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchMeshVertexData& vertices,
                                       UInt32 firstVertex, UInt32 vertexCount, const UInt16* indices, UInt32 indexCount,
                                       UInt32 transformFlags)
{
    if (!m_Serializing) {
        m_RealDevice->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformFlags);
        return;
    }
    WriteCommand(kGfxCmd_DynamicBatchMesh);
    // The vertices and indices are sent as addresses, not as data. That memory has to stay alive
    // and unchanged until the worker has run the command. A ReleaseSharedMeshData sent afterwards
    // follows in the same stream and so is reached later.
    Write(GfxCmdDynamicBatchMesh{matrix, vertices.vertices, vertices.stride, vertices.channels, firstVertex,
                                 vertexCount, indices, indexCount, transformFlags});
    Submit();
}

void GfxDeviceClient::EndDynamicBatching(UInt32 transformType)
{
    // Uses kPublish, where the statistics and release calls around it pass kNoPublish.
    Send(
        kPublish, kGfxCmd_EndDynamicBatching,
        [&](GfxThreadableDevice& real) { real.EndDynamicBatching(transformType); }, UInt32(transformType));
}

void GfxDeviceClient::DynamicBatchBillboards(const void* billboards, SInt32 count)
{
    if (!m_Serializing) {
        m_RealDevice->DynamicBatchBillboards(billboards, count);
        return;
    }
    // One address array of one entry and one count array of one entry: the interface passes one of each.
    WriteCommand(kGfxCmd_DynamicBatchBillboards);
    // The first 1 counts the addresses and the second counts the counts: for 12 billboards the
    // values are 1, the address, 1 and 12. The billboards go by address and must outlive the
    // command.
    Write<SInt32>(1);
    Write<const void*>(billboards);
    Write<SInt32>(1);
    Write<SInt32>(count);
}

void GfxDeviceClient::DynamicBatchSprite(const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color)
{
    if (!m_Serializing) {
        m_RealDevice->DynamicBatchSprite(matrix, sprite, color);
        return;
    }
    WriteCommand(kGfxCmd_DynamicBatchSprite);
    // Vertices and indices are addresses here too, so the sprite's arrays must last until the
    // worker reads them, even though the BatchSpriteData itself may go.
    Write(GfxCmdDynamicBatchSprite{matrix, sprite.vertices, sprite.vertexCount, 0, sprite.indices, sprite.indexCount,
                                   color});
    Submit();
}

void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    // When serialized, the release is queued behind the batches that point into the data.
    // Releasing on the calling thread instead could free memory the worker has yet to read.
    Send(
        kNoPublish, kGfxCmd_ReleaseSharedMeshData, [&](GfxThreadableDevice& real) { real.ReleaseSharedMeshData(data); },
        static_cast<const void*>(data));
}

void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    // Queued like the mesh release, so commands sent earlier that use the data are run before it
    // is let go.
    Send(
        kNoPublish, kGfxCmd_ReleaseSharedTextureData,
        [&](GfxThreadableDevice& real) { real.ReleaseSharedTextureData(data); }, static_cast<const void*>(data));
}

// ---- GPU skinning: the pose buffers exist only behind a worker thread ----

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    // Without a worker thread the caller gets the real device's own pose buffer and no wrapper.
    // The methods below therefore pass it on untranslated in their unthreaded branch, while the
    // threaded branch treats it as a ThreadedGPUSkinPoseBuffer.
    if (!m_Threaded)
        return m_RealDevice->CreateGPUSkinPoseBuffer();
    ThreadedGPUSkinPoseBuffer* buffer = new ThreadedGPUSkinPoseBuffer();
    WriteCommand(kGfxCmd_CreateGPUSkinPoseBuffer);
    Write<const void*>(buffer);
    Submit();
    return buffer;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    if (poseBuffer == nullptr)
        return;
    if (!m_Threaded) {
        m_RealDevice->DeleteGPUSkinPoseBuffer(poseBuffer);
        return;
    }
    // The wrapper is not deleted here: the worker still needs it when it reaches this command and
    // any earlier one that names it.
    WriteCommand(kGfxCmd_DeleteGPUSkinPoseBuffer);
    Write<const void*>(poseBuffer);
    Submit();
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* bones, SInt32 boneCount)
{
    if (!m_Threaded) {
        m_RealDevice->UpdateSkinPoseBuffer(poseBuffer, bones, boneCount);
        return;
    }
    // A negative count has to be stopped here, since size_t(boneCount) below would turn -1 into an
    // enormous size.
    if (poseBuffer == nullptr || boneCount < 0)
        return;
    static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer)->boneCount = boneCount;
    WriteCommand(kGfxCmd_UpdateSkinPoseBuffer);
    Write<const void*>(poseBuffer);
    Write<SInt32>(boneCount);
    // The matrices go into a data block, with the count in front of it. For 20 bones of 64 bytes
    // each, the block is 1280 bytes long.
    WriteDataBlock(bones, size_t(boneCount) * sizeof(Matrix4x4f), false);
}

void GfxDeviceClient::SkinOnGPU(VertexBuffer* destination, const VertexStreamSource& source,
                                GPUSkinPoseBuffer* poseBuffer, VertexBuffer* skinStream, SInt32 vertexCount,
                                SInt32 bonesPerVertex, UInt32 channelMask, bool flushNow)
{
    if (!m_Threaded) {
        // The three vertex buffers are wrappers and are translated; the pose buffer is already the
        // real one in this branch.
        m_RealDevice->SkinOnGPU(RealBuffer(destination), VertexStreamSource{RealBuffer(source.buffer), source.stride},
                                poseBuffer, RealBuffer(skinStream), vertexCount, bonesPerVertex, channelMask, flushNow);
        return;
    }
    WriteCommand(kGfxCmd_SkinOnGPU);
    // The client's pointers are sent as they are, and flushNow is stored as a byte of exactly 0 or
    // 1.
    Write(GfxCmdSkinOnGPU{source, destination, poseBuffer, skinStream, vertexCount, bonesPerVertex, channelMask,
                          UInt8(flushNow ? 1 : 0)});
    Submit();
}

// ---- Render surfaces and targets ----

namespace {

// The client's record of a surface; the real one is made at once, or by the worker when serializing.
ClientDeviceRenderSurface* NewClientSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                            TextureDimension dimension, UInt32 createFlags, bool color)
{
    // Volume depth and format are not kept in this record; the create methods pass them on to the
    // real device. realSurface is left for the caller or the worker to fill.
    ClientDeviceRenderSurface* surface = new ClientDeviceRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->flags = createFlags;
    // Marks which of the two create methods made the surface: 1 for colour, 0 for depth.
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

}  // namespace

RenderSurfaceBase* GfxDeviceClient::CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                             SInt32 samples, SInt32 volumeDepth,
                                                             TextureDimension dimension, RenderTextureFormat format,
                                                             UInt32 createFlags)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    // The client's surface exists in both modes before the device is involved, so the caller can
    // bind it at once. Its size and flags can be read from it even while the real surface is still
    // to be made.
    ClientDeviceRenderSurface* surface =
        NewClientSurface(texture, width, height, samples, dimension, createFlags, true);
    if (m_Serializing) {
        WriteCommand(kGfxCmd_CreateColorRenderSurface);
        // The wrapper's address goes first, so the worker knows where to store the real surface it
        // makes from the record that follows. Later commands name the surface by this same
        // address.
        Write<const void*>(surface);
        Write(GfxCmdCreateColorSurface{texture, width, height, samples, volumeDepth, SInt32(dimension), SInt32(format),
                                       createFlags});
    } else {
        surface->realSurface = m_RealDevice->CreateColorRenderSurface(texture, width, height, samples, volumeDepth,
                                                                      dimension, format, createFlags);
    }
    return surface;
}

RenderSurfaceBase* GfxDeviceClient::CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                             SInt32 samples, TextureDimension dimension,
                                                             DepthBufferFormat depthFormat, UInt32 createFlags)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    // Differs from the colour version in passing false for color and in having no volume depth to
    // send.
    ClientDeviceRenderSurface* surface =
        NewClientSurface(texture, width, height, samples, dimension, createFlags, false);
    if (m_Serializing) {
        WriteCommand(kGfxCmd_CreateDepthRenderSurface);
        Write<const void*>(surface);
        Write(GfxCmdCreateDepthSurface{texture, width, height, samples, SInt32(dimension), SInt32(depthFormat),
                                       createFlags});
    } else {
        surface->realSurface = m_RealDevice->CreateDepthRenderSurface(texture, width, height, samples, dimension,
                                                                      depthFormat, createFlags);
    }
    return surface;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    if (surface == nullptr)
        return;
    ClientDeviceRenderSurface* client = static_cast<ClientDeviceRenderSurface*>(surface);
    // The caller's pointer is cleared at once; the local copy is what the rest of the method works
    // with.
    surface = nullptr;
    // One surface may sit in several slots, so the loop does not stop at the first match. Without
    // this, GetActiveRenderColorSurface could return a surface that has been deleted.
    for (RenderSurfaceBase*& active : m_ActiveColor)
        if (active == client)
            active = nullptr;
    if (m_ActiveDepth == client)
        m_ActiveDepth = nullptr;
    // Once the command is submitted the surface is the worker's, and nothing here may touch it
    // again. In the direct branch the real surface goes first, as its pointer is held by the
    // client's record.
    if (m_Serializing) {
        WriteCommand(kGfxCmd_DestroyRenderSurface);
        Write<const void*>(client);
        Submit();
    } else {
        if (client->realSurface != nullptr)
            m_RealDevice->DestroyRenderSurface(client->realSurface);
        delete client;
    }
}

RenderTargetSetup RealRenderTargetSetup(const RenderTargetSetup& setup, GfxDevice& realDevice)
{
    // Works on a copy, since the caller's setup must keep naming the client's surfaces. Fields
    // that are not surfaces pass through unchanged.
    RenderTargetSetup real = setup;
    const SInt32 count = std::clamp(setup.colorCount, SInt32(0), SInt32(kMaxSupportedRenderTargets));
    for (SInt32 i = 0; i < count; ++i) {
        // A surface without a real one behind it, null included, stands for the back buffer, and
        // the real device supplies its own. The depth surface is treated the same way below.
        RenderSurfaceBase* surface = RealSurface(setup.color[i]);
        real.color[i] = surface != nullptr ? surface : realDevice.GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = RealSurface(setup.depth);
    real.depth = depth != nullptr ? depth : realDevice.GetBackBufferDepthSurface();
    return real;
}

void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    const SInt32 count = std::clamp(setup.colorCount, SInt32(0), SInt32(kMaxSupportedRenderTargets));
    // Runs over all slots, not just the used ones, so that going from four targets to one leaves
    // slots 1 to 3 null and no earlier surface is still reported as active.
    for (SInt32 i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_ActiveColor[i] = i < count ? setup.color[i] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveColorCount = count;
    m_TargetFlags = setup.flags;
    // The current target size follows the first colour surface. If that is null or marked as a
    // back buffer, the size is taken from the client's back buffer surface instead.
    const RenderSurfaceBase* color = count > 0 ? setup.color[0] : nullptr;
    if (color == nullptr || color->backBuffer != 0)
        color = GetBackBufferColorSurface();
    // With no colour surface at all, not even a back buffer, the size is recorded as 0 by 0.
    m_CurrentTargetWidth = color != nullptr ? color->width : 0;
    m_CurrentTargetHeight = color != nullptr ? color->height : 0;
    // The sizes are compared only when neither surface is a back buffer. A colour surface of 1024
    // by 1024 with a depth surface of 512 by 512 logs the error, and the targets are set all the
    // same.
    if (setup.depth != nullptr && color != nullptr && setup.depth->backBuffer == 0 && color->backBuffer == 0 &&
        (setup.depth->width != color->width || setup.depth->height != color->height))
        VEXIL_ERROR("Dimensions of color surface does not match dimensions of depth surface");
    // The stream gets the setup with the client's surfaces. The direct call needs
    // RealRenderTargetSetup first, because a real device knows nothing of them.
    Send(
        kPublish, kGfxCmd_SetRenderTargets,
        [&](GfxThreadableDevice& real) { real.SetRenderTargets(RealRenderTargetSetup(setup, real)); }, setup);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    // The surfaces travel as two separate pointers, source first.
    Send(
        kNoPublish, kGfxCmd_ResolveColorSurface,
        [&](GfxThreadableDevice& real) { real.ResolveColorSurface(RealSurface(source), RealSurface(destination)); },
        static_cast<const void*>(source), static_cast<const void*>(destination));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase* surface)
{
    Send(
        kNoPublish, kGfxCmd_DiscardContents,
        [&](GfxThreadableDevice& real) { real.DiscardContents(RealSurface(surface)); },
        static_cast<const void*>(surface));
}

// The hints have no effect on this client and nothing is sent for them.
void GfxDeviceClient::RenderTargetHint(const RenderTargetSetup&) {}
void GfxDeviceClient::RenderSurfaceHint(RenderSurfaceBase*) {}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Here the two surfaces go as one GfxCmdSurfacePair, unlike the loose pointers of
    // ResolveColorSurface, and the reader has to match each form.
    Send(
        kNoPublish, kGfxCmd_ResolveDepthIntoTexture,
        [&](GfxThreadableDevice& real) { real.ResolveDepthIntoTexture(RealSurface(color), RealSurface(depth)); },
        GfxCmdSurfacePair{color, depth});
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(SInt32 index)
{
    // An index outside the slots gives null, as does a slot that SetRenderTargets left empty. The
    // surfaces returned are the client's, not the real device's.
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColor[index] : nullptr;
}
// Read from what SetRenderTargets recorded on this side, so the answer is ready even if the worker
// has not yet reached that command.
RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface() { return m_ActiveDepth; }
SInt32 GfxDeviceClient::GetActiveRenderTargetCount() { return m_ActiveColorCount; }

bool GfxDeviceClient::IsRenderTargetSizeSupported(SInt32 width, SInt32 height, RenderTextureFormat colorFormat,
                                                  DepthBufferFormat depthFormat)
{
    // The base class answers when there is no real device. Otherwise the real device is asked
    // directly, with no command and no wait.
    if (m_RealDevice == nullptr)
        return GfxDevice::IsRenderTargetSizeSupported(width, height, colorFormat, depthFormat);
    return m_RealDevice->IsRenderTargetSizeSupported(width, height, colorFormat, depthFormat);
}

void GfxDeviceClient::SetRenderSurfaceFlags(RenderSurfaceBase* surface, UInt32 setFlags, UInt32 clearFlags)
{
    Send(
        kNoPublish, kGfxCmd_SetRenderSurfaceFlags,
        [&](GfxThreadableDevice& real) { real.SetRenderSurfaceFlags(RealSurface(surface), setFlags, clearFlags); },
        GfxCmdSurfaceFlags{surface, setFlags, clearFlags});
}

// ---- Textures ----

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    // The native handle is widened from intptr_t to SInt64, so the record does not change with the
    // pointer size, and the empty braces zero its last field.
    Send(
        kPublish, kGfxCmd_RegisterNativeTexture,
        [&](GfxThreadableDevice& real) { real.RegisterNativeTexture(texture, nativeTexture); },
        GfxCmdRegisterNativeTexture{texture, SInt64(nativeTexture), {}});
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    Send(
        kPublish, kGfxCmd_UnregisterNativeTexture,
        [&](GfxThreadableDevice& real) { real.UnregisterNativeTexture(texture); }, SInt64(texture));
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                                      SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount,
                                      UInt32 uploadFlags, TextureUsageMode usage, TextureColorSpace colorSpace)
{
    if (!m_Serializing) {
        m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                                      usage, colorSpace);
        return;
    }
    // Reached only when serializing. The direct branch above has already returned and leaves the
    // recording state alone.
    MarkRecordingFailed();
    WriteCommand(kGfxCmd_UploadTexture2D);
    Write(GfxCmdUploadTexture2D{texture, SInt32(dimension), dataSize, width, height, SInt32(format), mipCount,
                                uploadFlags, SInt32(usage), SInt32(colorSpace), 0});
    // A negative dataSize is raised to 0 before the conversion, which would otherwise make a huge
    // size of it. Bit 0 of uploadFlags is handed on as in UpdateBuffer: 5 passes true, 4 passes
    // false.
    WriteDataBlock(data, size_t(std::max(dataSize, SInt32(0))), (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 mipLevel,
                                             SInt32 x, SInt32 y, SInt32 width, SInt32 height, TextureFormat format,
                                             TextureColorSpace colorSpace)
{
    if (!m_Serializing) {
        m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                             colorSpace);
        return;
    }
    MarkRecordingFailed();
    WriteCommand(kGfxCmd_UploadTextureSubData2D);
    Write(GfxCmdUploadTextureSubData2D{texture, dataSize, mipLevel, x, y, width, height, SInt32(format),
                                       SInt32(colorSpace)});
    // This upload has no flags parameter, so the last argument is a fixed false.
    WriteDataBlock(data, size_t(std::max(dataSize, SInt32(0))), false);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize,
                                        SInt32 size, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                                        TextureColorSpace colorSpace)
{
    if (!m_Serializing) {
        m_RealDevice->UploadTextureCube(texture, data, totalSize, faceDataSize, size, format, mipCount, uploadFlags,
                                        colorSpace);
        return;
    }
    MarkRecordingFailed();
    WriteCommand(kGfxCmd_UploadTextureCube);
    Write(GfxCmdUploadTextureCube{texture, totalSize, faceDataSize, size, SInt32(format), mipCount, uploadFlags,
                                  SInt32(colorSpace), 0});
    // The block's length is totalSize, for the cube as a whole. faceDataSize only travels in the
    // record, so that the reader can tell the faces apart.
    WriteDataBlock(data, size_t(std::max(totalSize, SInt32(0))), (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width,
                                      SInt32 height, SInt32 depth, TextureFormat format, SInt32 mipCount,
                                      UInt32 uploadFlags)
{
    if (!m_Serializing) {
        m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    MarkRecordingFailed();
    WriteCommand(kGfxCmd_UploadTexture3D);
    Write(GfxCmdUploadTexture3D{texture, dataSize, width, height, depth, SInt32(format), mipCount, uploadFlags, 0});
    // The length and the flag bit are treated as in UploadTexture2D, and the three dimensions
    // travel in the record.
    WriteDataBlock(data, size_t(std::max(dataSize, SInt32(0))), (uploadFlags & 1) != 0);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    // Serialized behind the commands already sent, so draws that use the texture come before its
    // deletion.
    Send(
        kNoPublish, kGfxCmd_DeleteTexture, [&](GfxThreadableDevice& real) { real.DeleteTexture(texture); },
        SInt64(texture));
}

GfxTextureValue GfxDeviceClient::QueryTextureValue(TextureID texture, SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e)
{
    // The caller needs a value now, and the command points at a local, so an open recording is
    // failed, even when the device answers directly.
    MarkRecordingFailed();
    if (AnswersDirectly())
        return m_RealDevice->QueryTextureValue(texture, a, b, c, d, e);
    // The starting value of 1 and 1 is what the caller sees if the worker writes nothing through
    // the pointer.
    GfxTextureValue result{1, 1};
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_QueryTextureValue);
        Write(GfxCmdQueryTextureValue{texture, a, b, c, d, e, 0, &result});
    });
    return result;
}

void GfxDeviceClient::UploadTextureData(TextureID texture, SInt32 a, SInt32 b, SInt32 c, const void* data,
                                        SInt32 length)
{
    if (!m_Serializing) {
        m_RealDevice->UploadTextureData(texture, a, b, c, data, length);
        return;
    }
    // Null data or a negative length both give 0: null with a length of 64 is sent as size 0. The
    // record carries this size, which is how the reader knows that no block follows.
    const SInt32 size = data != nullptr ? std::max(length, SInt32(0)) : 0;
    WriteCommand(kGfxCmd_UploadTextureData);
    Write(GfxCmdUploadTextureData{texture, a, b, c, size, 0});
    if (size != 0)
        WriteDataBlock(data, size_t(size), false);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                                       TextureWrapMode wrap, SInt32 anisotropy, bool hasMipMaps,
                                       TextureColorSpace colorSpace)
{
    if (!m_Serializing) {
        m_RealDevice->SetTextureParams(texture, dimension, filter, wrap, anisotropy, hasMipMaps, colorSpace);
        return;
    }
    WriteCommand(kGfxCmd_SetTextureParams);
    // hasMipMaps is stored as one byte, and the empty braces zero the field after it, so no stray
    // bytes enter the stream.
    Write(GfxCmdSetTextureParams{texture,
                                 SInt32(dimension),
                                 SInt32(filter),
                                 SInt32(wrap),
                                 anisotropy,
                                 UInt8(hasMipMaps ? 1 : 0),
                                 {},
                                 SInt32(colorSpace)});
    Submit();
}

void GfxDeviceClient::SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture,
                                 TextureDimension dimension, float mipBias)
{
    Send(
        kNoPublish, kGfxCmd_SetTexture,
        [&](GfxThreadableDevice& real) { real.SetTexture(stage, unit, samplerUnit, texture, dimension, mipBias); },
        GfxCmdSetTexture{SInt32(stage), unit, samplerUnit, 0, texture, SInt32(dimension), mipBias});
}

void GfxDeviceClient::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    if (!m_Serializing) {
        m_RealDevice->SetMaterialProperties(block);
        return;
    }
    // The block is unpacked into the stream, not sent by address, so the caller may change or drop
    // it as soon as this returns.
    const auto& properties = block.GetProperties();
    const auto& values = block.GetBuffer();
    WriteCommand(kGfxCmd_SetMaterialProperties);
    // Both counts come before the contents. With 2 properties and 20 floats the stream holds 2,
    // 20, the two property records and then the floats; the reader cannot find the start of the
    // values without the first count.
    Write<SInt32>(SInt32(properties.size()));
    Write<SInt32>(SInt32(values.size()));
    for (const MaterialPropertyBlock::Property& property : properties)
        Write(property);
    for (float value : values)
        Write<float>(value);
}

// ---- Texture combiners ----

TextureCombinersHandle GfxDeviceClient::CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                               const Tessary::PropertySheet* props, bool hasVertexColor,
                                                               bool usesAddSpecular)
{
    // Null is the answer to a negative count, to more stages than there are texture units, and to
    // missing stages. A count of 0 is accepted even with a null array.
    if (count < 0 || count > GetGraphicsCaps().maxTextureUnits || (count > 0 && stages == nullptr))
        return nullptr;
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    // The global sheet is the second place to look for a property that props does not have; it
    // stays null if there are no globals.
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    // The stages are checked on the calling thread, before anything is allocated or sent. The
    // caller thus learns of an unsupported combiner by a null handle without waiting for the
    // worker.
    for (SInt32 i = 0; i < count; ++i) {
        if (m_RealDevice != nullptr && (!m_RealDevice->IsCombinerSupported(stages[i].colorCombiner) ||
                                        !m_RealDevice->IsCombinerSupported(stages[i].alphaCombiner)))
            return nullptr;
        // A texture of -1 means the stage names none, so there is nothing to look up. A named
        // texture that neither sheet knows makes the whole set fail.
        if (stages[i].texture != -1 &&
            Tessary::PropertySheet::FindTextureDimension(props, fallback, stages[i].texture) < 0)
            return nullptr;
    }
    ClientDeviceTextureCombiners* set = new ClientDeviceTextureCombiners();
    // The stages are copied so that the set does not depend on the caller's array. The real device
    // is given this copy too, which lasts as long as the set.
    set->stages.assign(stages, stages + count);
    set->count = count;
    if (m_Serializing) {
        MarkRecordingFailed();
        WriteCommand(kGfxCmd_CreateTextureCombiners);
        // The stages are not in the record; they are reached through the set, whose address goes
        // first so that the worker can store its real handle there.
        Write<const void*>(set);
        Write(GfxCmdCombinerShape{count, UInt8(hasVertexColor ? 1 : 0), UInt8(usesAddSpecular ? 1 : 0), {}});
    } else {
        set->realHandle =
            m_RealDevice->CreateTextureCombiners(count, set->stages.data(), props, hasVertexColor, usesAddSpecular);
    }
    return set;
}

void GfxDeviceClient::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    // A list replays its commands at every call: one creating or freeing an object cannot be among them.
    MarkRecordingFailed();
    ClientDeviceTextureCombiners* set = static_cast<ClientDeviceTextureCombiners*>(combiners);
    // Cleared before the null test and before any deletion, so the caller never holds a handle to
    // a deleted set.
    combiners = nullptr;
    if (set == nullptr)
        return;
    if (m_Serializing) {
        // The set is not deleted here, because commands already in the stream may still name it.
        WriteCommand(kGfxCmd_DeleteTextureCombiners);
        Write<const void*>(set);
    } else {
        if (set->realHandle != nullptr)
            m_RealDevice->DeleteTextureCombiners(set->realHandle);
        delete set;
    }
}

// Fills one binding, one scale vector and one colour for each stage. The properties are resolved
// on the calling thread, so the stream holds finished values. While recording, it also notes which
// of them must be looked up again when the list is called, and sets *failed if that is impossible.
void GfxDeviceClient::PrepareCombinerValues(const ClientDeviceTextureCombiners& set,
                                            const Tessary::PropertySheet* props, GfxTextureBinding* textures,
                                            Vector4f* scales, Vector4f* colors, bool* failed)
{
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    const bool recording = m_RecordingDepth > 0;
    GpuProgramPatchLists* patches = RecordingPatches();
    for (SInt32 stage = 0; stage < set.count; ++stage) {
        const Tessary::TextureStage& source = set.stages[size_t(stage)];
        // The defaults for a stage without a usable texture: texture 0, a scale of 1 by 1 and no
        // offset.
        textures[stage] = GfxTextureBinding{0, 0.0f, kTexDim2D, 0};
        scales[stage] = Vector4f(1, 1, 0, 0);
        if (source.texture != -1) {
            int32_t where = 0;
            Tessary::TexEnv* env =
                Tessary::PropertySheet::FindForProgram(props, fallback, source.texture, Tessary::kTexEnvDimAny, where);
            // The lookup reports in where which source the texture came from. If it finds nothing,
            // the defaults stand; while recording, that also counts as a failure, because there is
            // no TexEnv to base a patch on.
            if (env != nullptr) {
                Tessary::TextureBinding binding{};
                env->PrepareBinding(binding);
                // Keeps the low four bits of the flags in the third field, where the default holds
                // kTexDim2D: flags of 18 leave 2.
                textures[stage] = GfxTextureBinding{binding.textureID, binding.mipBias, binding.flags & 15, 0};
                scales[stage] = Vector4f(env->GetScaleX(), env->GetScaleY(), env->GetOffsetX(), env->GetOffsetY());
                // A texture from the sheet passed in is fixed in the list. One found elsewhere may
                // differ at the next call, so a patch notes the property, its TexEnv and the place
                // of the binding.
                if (recording && where != Tessary::kPropertySourceSheet) {
                    // The offset makes sense only if the arrays lie inside the stream being
                    // recorded, which is why SetTextureCombiners passes pointers into it and not
                    // into local arrays.
                    const size_t offset = RecordingOffset(&textures[stage]);
                    patches->textures.push_back(GpuProgramPatch{source.texture, Tessary::kTexEnvDimAny, env, offset});
                }
            } else if (recording) {
                *failed = true;
            }
        }
        // Worked out before the colour is resolved, since that call takes it along with the patch
        // lists. Outside a recording the offset is simply 0.
        const size_t colorOffset = recording ? RecordingOffset(&colors[stage]) : 0;
        colors[stage] = ResolveFixedFunctionVector(source.constantColor, props, fallback, patches, colorOffset);
    }
}

void GfxDeviceClient::SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props)
{
    ClientDeviceTextureCombiners* set = static_cast<ClientDeviceTextureCombiners*>(combiners);
    // A null handle is ignored: the combiners stay as they are and no command is sent.
    if (set == nullptr)
        return;
    if (!m_Serializing) {
        m_RealDevice->SetTextureCombiners(set->realHandle, props);
        return;
    }
    WriteCommand(kGfxCmd_SetTextureCombiners);
    Write<const void*>(set);
    // Each stage takes 48 bytes, 16 in each of three arrays laid end to end. For 2 stages the
    // block has 96 bytes: bindings at 0, scales at 32 and colours at 64.
    const size_t n = size_t(set->count);
    // Bindings, scales and colours straight into the stream, where recording patches point.
    UInt8* arrays = static_cast<UInt8*>(m_CurrentStream->GetWriteDataPointer(UInt32(n * 48), 16));
    bool failed = false;
    PrepareCombinerValues(*set, props, reinterpret_cast<GfxTextureBinding*>(arrays),
                          reinterpret_cast<Vector4f*>(arrays + n * 16), reinterpret_cast<Vector4f*>(arrays + n * 32),
                          &failed);
    // Marked after the arrays have been filled, so the command in the stream is complete even when
    // the recording is of no use.
    if (failed)
        MarkRecordingFailed();
    Submit();
}

// ---- Programs ----

GpuProgram* GfxDeviceClient::CreateGpuProgram(const char* source, CreateGpuProgramOutput& output)
{
    if (AnswersDirectly())
        return m_RealDevice->CreateGpuProgram(source, output);
    // Source, output and result all travel as addresses, so the call waits until the worker has
    // used them. The result stays null if no program is made.
    GpuProgram* result = nullptr;
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_CreateGpuProgram);
        Write(GfxCmdCreateGpuProgram{source, &output, &result});
    });
    return result;
}

void GfxDeviceClient::SetShadersMainThread(Tessary::SubProgram* const programs[kShaderTypeCount],
                                           const Tessary::PropertySheet* props)
{
    RecordingContext& context = *m_CurrentContext;
    // Clears the flags of the previous call first, so a stage that gets no program now is reported
    // as inactive.
    std::memset(context.activeShaders, 0, sizeof(context.activeShaders));
    GfxCmdSetShaders record{};
    GpuProgramParameterSet* sets[kShaderTypeCount] = {};
    // On these two renderers one program covers both stages, which decides below whether the
    // vertex program also activates the fragment stage.
    const bool combinedStages = m_Renderer == kGfxRendererOpenGLES20 || m_Renderer == kGfxRendererOpenGLES30;
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        Tessary::SubProgram* program = programs[stage];
        if (program == nullptr || program->GetGpuProgram() == nullptr)
            continue;
        GpuProgramParameterSet& set = program->GetParameters();
        // Must come before GetValuesSize: the size recorded below has to fit the parameters that
        // PrepareValues writes later.
        set.MakeReadyIfChanged();
        sets[stage] = &set;
        record.programs[stage] = program->GetGpuProgram();
        record.params[stage] = &set;
        // A negative size becomes 0, and 0 means that the stage has no value block in either
        // branch below.
        record.valueSizes[stage] = std::max(set.GetValuesSize(), SInt32(0));
        context.activeShaders[stage] = 1;
        // An OpenGL ES program holds both stages: its vertex program makes the fragment stage active too.
        if (combinedStages && stage == kShaderVertex)
            context.activeShaders[kShaderFragment] = 1;
    }
    context.shadersSet = true;
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;

    if (m_Serializing) {
        WriteCommand(kGfxCmd_SetShaders);
        // The record holds the value size of each stage, so the reader knows which blocks follow
        // and how long they are.
        Write(record);
        // Patches are collected only while a list is being recorded; otherwise the values are
        // final and null is passed.
        GpuProgramPatchLists* patches = m_RecordingDepth > 0 ? &context.patches : nullptr;
        for (int stage = 0; stage < kShaderTypeCount; ++stage) {
            if (record.valueSizes[stage] == 0)
                continue;
            // Space is reserved in multiples of 4 bytes, so 10 bytes of values take 12 and the
            // next item starts aligned. The reader has to skip the same rounded length.
            UInt8* out =
                static_cast<UInt8*>(m_CurrentStream->GetWriteDataPointer(GfxAlign4(record.valueSizes[stage]), 4));
            // Fetched after the space is reserved and anew for each stage, so that start and out
            // belong to the same buffer even if reserving has moved it.
            const UInt8* start = static_cast<const UInt8*>(m_CurrentStream->GetBuffer());
            sets[stage]->PrepareValues(props, fallback, out, start, patches);
        }
        return;
    }
    const UInt8* buffers[kShaderTypeCount] = {};
    size_t total = 0;
    size_t offsets[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        // Each stage starts on a multiple of 16: sizes of 20, 0 and 40 give offsets 0, 32 and 32,
        // and a total of 80.
        offsets[stage] = total;
        total += (size_t(record.valueSizes[stage]) + 15) & ~size_t(15);
    }
    // The extra 16 bytes leave room to move the start up to an aligned address. The vector is a
    // member, so the pointers into it hold only until its next resize.
    m_TemporaryValues.resize(total + 16);
    UInt8* base = m_TemporaryValues.data();
    // Moves base up to the next multiple of 16: an address with remainder 8 advances by 8. The
    // outer modulo keeps an aligned address where it is instead of adding 16.
    base += (16 - reinterpret_cast<uintptr_t>(base) % 16) % 16;
    for (int stage = 0; stage < kShaderTypeCount; ++stage) {
        if (record.valueSizes[stage] == 0)
            continue;
        // Each stage passes its own block as the start and no patch lists, since nothing is being
        // recorded in this branch.
        sets[stage]->PrepareValues(props, fallback, base + offsets[stage], base + offsets[stage]);
        buffers[stage] = base + offsets[stage];
    }
    // A stage without values has a null entry in buffers, and one without a program has null in
    // all three arrays.
    m_RealDevice->SetShadersThreadable(record.programs, record.params, buffers);
}

bool GfxDeviceClient::IsShaderActive(ShaderType stage) const
{
    // The range test comes first because it guards the array index. The answer comes from the
    // flags SetShadersMainThread set in the current context, without asking the worker.
    return stage >= 0 && stage < kShaderTypeCount && m_CurrentContext->activeShaders[stage] != 0;
}

void GfxDeviceClient::DestroySubProgram(Tessary::SubProgram* subProgram)
{
    // A replayed list would destroy the same program at each call, so the recording is given up in
    // both modes.
    MarkRecordingFailed();
    if (m_Serializing) {
        WriteCommand(kGfxCmd_DestroySubProgram);
        Write<const void*>(subProgram);
    } else {
        m_RealDevice->DestroySubProgram(subProgram);
    }
}

void GfxDeviceClient::CreateConstantBuffer(SInt32 nameID, SInt32 size)
{
    // Both values go out as SInt32, the name ahead of the size, and the size reaches the device as
    // given.
    Send(
        kNoPublish, kGfxCmd_CreateConstantBuffer,
        [&](GfxThreadableDevice& real) { real.CreateConstantBuffer(nameID, size); }, SInt32(nameID), SInt32(size));
}
