// The worker's commands of frames, read-backs, statistics, buffers, draws, display lists, the context hand-over,
// compute and debug names (those below the first frame command are in GfxDeviceWorker.cpp).
#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxCommands.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/ThreadedObjects.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
// A front buffer's deletion: the real device's buffer behind it, then the front's record.
template <class Buffer>
void DeleteFrontBuffer(CommandStreamBuffer& stream, GfxThreadableDevice& device,
                       void (GfxThreadableDevice::*deleteReal)(Buffer*))
{
    // The record is destroyed here, in stream order, so commands written earlier that carry this
    // pointer have already been performed.
    ThreadedBuffer<Buffer>* buffer = GfxReadPointer<ThreadedBuffer<Buffer>>(stream);
    // Null when the create command gave no real buffer. In that case only the front's record goes.
    if (buffer->realBuffer != nullptr)
        (device.*deleteReal)(buffer->realBuffer);
    delete buffer;
    stream.ReadRelease();
}
}  // namespace

// Frames, immediate mode, screen reads, statistics, buffers, draws, display lists, compute and names. A flat
// dispatch on purpose: one case per command, each reading its arguments and calling the real device.
bool GfxDeviceWorker::RunFrameCommand(SInt32 command, CommandStreamBuffer& stream)
{
    // Dereferenced unchecked: Startup must have produced a real device before a command reaches
    // this table.
    GfxThreadableDevice& device = *m_RealDevice;
    // Commands carry no length to skip by, so a case has to consume exactly the arguments its
    // writer put in, even those it doesn't use. Cases that signal m_ReplySemaphore serve a client
    // that waits, so whatever it will read must be stored before the signal.
    switch (command) {
    case kGfxCmd_BeginFrame:
        device.BeginFrame();
        break;
    case kGfxCmd_EndFrame:
        device.EndFrame();
        break;
    case kGfxCmd_PresentFrame: {
        const GfxCmdPresent r = GfxRead<GfxCmdPresent>(stream);
        // The statistics record is in the stream only when this flag is set. Reading it regardless
        // would swallow the next command.
        if (r.hasRecord != 0) {
            const VexilFrameStats record = GfxRead<VexilFrameStats>(stream);
            device.PresentFrameWithCount(&record);
        } else
            device.PresentFrame();
        // r is a copy and not a view of the stream, so its signal flag and present number stay
        // usable after the release.
        stream.ReadRelease();
        if (r.signal != 0)
            Signal(m_PresentSemaphore);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_LastPresented.store(r.presentNumber, std::memory_order_release);
        break;
    }
    case kGfxCmd_HandleInvalidState: {
        // The address is that of the waiting client's own variable, which has to stay alive until
        // the reply is signalled.
        bool* result = GfxReadPointer<bool>(stream);
        *result = device.HandleInvalidState();
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_FinishRendering:
        // No result travels back; the reply alone tells the client that the device has finished.
        device.FinishRendering();
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_InsertCPUFence:
        stream.ReadRelease();
        // A fence gives no reply: the client watches this counter instead. Starting from 0 it
        // rises by one per fence, so after the third fence command it reads 3. The release half of
        // the ordering makes the work done before the fence visible to a thread that loads the new
        // count with acquire.
        m_CompletedFences.fetch_add(1, std::memory_order_acq_rel);
        break;
    case kGfxCmd_ImmediateVertex: {
        const GfxCmdFloat3 v = GfxRead<GfxCmdFloat3>(stream);
        device.ImmediateVertex(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateNormal: {
        const GfxCmdFloat3 v = GfxRead<GfxCmdFloat3>(stream);
        device.ImmediateNormal(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateColor: {
        const GfxCmdFloat4 v = GfxRead<GfxCmdFloat4>(stream);
        device.ImmediateColor(v.v[0], v.v[1], v.v[2], v.v[3]);
        break;
    }
    case kGfxCmd_ImmediateTexCoordAll: {
        const GfxCmdFloat3 v = GfxRead<GfxCmdFloat3>(stream);
        device.ImmediateTexCoordAll(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateTexCoord: {
        const SInt32 unit = GfxRead<SInt32>(stream);
        const GfxCmdFloat3 v = GfxRead<GfxCmdFloat3>(stream);
        device.ImmediateTexCoord(unit, v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateBegin: {
        const GfxCmdImmediateBegin r = GfxRead<GfxCmdImmediateBegin>(stream);
        ShaderChannelAssignment channels;
        // As with the present record, the channel assignment follows only when announced. Without
        // it the device gets null and not the default-constructed local.
        if (r.hasChannels != 0)
            channels = GfxRead<ShaderChannelAssignment>(stream);
        device.ImmediateBegin(GfxPrimitiveType(r.topology), r.hasChannels != 0 ? &channels : nullptr);
        break;
    }
    case kGfxCmd_ImmediateEnd:
        device.ImmediateEnd();
        // The immediate-mode cases above leave their bytes unreleased; this one release covers the
        // whole begin-to-end batch.
        stream.ReadRelease();
        break;
    case kGfxCmd_CaptureScreenshot: {
        // Both the result and the destination pixels are memory of the waiting client, so the
        // capture has to be complete before the signal below lets it go on.
        const GfxCmdCaptureScreenshot r = GfxRead<GfxCmdCaptureScreenshot>(stream);
        *r.result = device.CaptureScreenshot(r.x, r.y, r.width, r.height, r.destination);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_ReadbackImage: {
        // The image is passed on by reference, and the device writes straight into the client's
        // object while the client waits.
        const GfxCmdReadbackImage r = GfxRead<GfxCmdReadbackImage>(stream);
        *r.result = device.ReadbackImage(*r.image, r.left, r.bottom, r.width, r.height, r.destX, r.destY);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_GrabIntoRenderTexture: {
        const GfxCmdGrab r = GfxRead<GfxCmdGrab>(stream);
        // The front's surfaces are turned into the real device's here, when the command is
        // performed. Unlike the two read-backs above, nothing is returned to the client, hence no
        // signal.
        device.GrabIntoRenderTexture(RealSurface(r.color), RealSurface(r.depth), r.x, r.y, r.width, r.height);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_Reserved151:
        device.Reserved151(stream.ReadValueType<void*>());
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_ResetFrameStats:
        device.ResetFrameStats();
        break;
    case kGfxCmd_BeginFrameStats:
        device.BeginFrameStats();
        // The wait time is taken from the main stream even during a replay, because a display list
        // is complete memory and only the live ring can keep the reader waiting.
        m_FrameWaitStart = m_MainStream->GetReaderWaitTime();
        break;
    case kGfxCmd_EndFrameStats: {
        device.EndFrameStats();
        // The time this thread slept waiting for commands is not the device's.
        UInt64& frameTicks = device.GetFrameStats().frameTicks;
        // Seconds become nanoseconds, the unit of frameTicks. If the wait time went from 2.000 to
        // 2.004 during the frame, waited is about 4,000,000, and a frame of 16,000,000 ticks is
        // reported as 12,000,000.
        const UInt64 waited = UInt64((m_MainStream->GetReaderWaitTime() - m_FrameWaitStart) * 1e9);
        // The subtraction is unsigned and would wrap to a huge value if the wait exceeded the
        // measured frame, so 5,000,000 ticks against 6,000,000 waited gives 0.
        frameTicks = frameTicks > waited ? frameTicks - waited : 0;
        break;
    }
    case kGfxCmd_SaveStats:
        device.SaveStats();
        break;
    case kGfxCmd_RestoreStats:
        device.RestoreStats();
        break;
    case kGfxCmd_CollectWorkerStats: {
        // The client fetches m_SharedStats from its own thread, so the lock keeps it from seeing a
        // half-copied set of counters.
        AutoLock lock(m_StatsLock);
        m_SharedStats.CopyCountersFrom(device.GetFrameStats());
        break;
    }
    case kGfxCmd_SetDepthBias: {
        // The first value goes into a local because C++ doesn't fix the order in which call
        // arguments are evaluated: two reads within one call could swap them. The cases below
        // follow the same rule, with at most one read inside a device call.
        const float constant = GfxRead<float>(stream);
        device.SetDepthBias(constant, GfxRead<float>(stream));
        break;
    }
    case kGfxCmd_SetWireframe:
        device.SetWireframe(GfxRead<SInt32>(stream) != 0);
        break;
    case kGfxCmd_Quit:
        stream.ReadRelease();
        // This only raises the flag; the command still returns true like any other, and the loop
        // ends when it next looks at m_Quit.
        m_Quit.store(true, std::memory_order_relaxed);
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_CreateIndexBuffer: {
        ThreadedIndexBuffer* buffer = GfxReadPointer<ThreadedIndexBuffer>(stream);
        // The client made the record and went on without waiting. Later commands name the buffer
        // by this record, so the create must come before them in the stream.
        buffer->realBuffer = device.CreateIndexBuffer();
        break;
    }
    case kGfxCmd_CreateVertexBuffer: {
        ThreadedVertexBuffer* buffer = GfxReadPointer<ThreadedVertexBuffer>(stream);
        buffer->realBuffer = device.CreateVertexBuffer();
        break;
    }
    case kGfxCmd_UpdateIndexBuffer:
    case kGfxCmd_UpdateVertexBuffer: {
        const GfxCmdUpdateBuffer r = GfxRead<GfxCmdUpdateBuffer>(stream);
        // Bit 0 of the flags says that the stream holds the data's address and not the bytes
        // themselves. Without data the device gets null but still the size. The bytes may lie in
        // m_Temporary, which a later block overwrites, so they are good only for this update.
        const void* data = r.hasData != 0 ? ReadDataBlock(stream, size_t(r.size), (r.flags & 1) != 0) : nullptr;
        if (command == kGfxCmd_UpdateIndexBuffer)
            device.UpdateIndexBuffer(RealBuffer(static_cast<IndexBuffer*>(r.buffer)), r.usage, r.mode, size_t(r.size),
                                     data, r.flags);
        else
            device.UpdateVertexBuffer(RealBuffer(static_cast<VertexBuffer*>(r.buffer)), r.usage, r.mode, size_t(r.size),
                                      data, r.flags);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_EndIndexBufferWrite:
        RunBufferRangeWrite(stream, true);
        break;
    case kGfxCmd_EndVertexBufferWrite:
        RunBufferRangeWrite(stream, false);
        break;
    case kGfxCmd_DeleteIndexBuffer:
        DeleteFrontBuffer<IndexBuffer>(stream, device, &GfxThreadableDevice::DeleteIndexBuffer);
        break;
    case kGfxCmd_DeleteVertexBuffer:
        DeleteFrontBuffer<VertexBuffer>(stream, device, &GfxThreadableDevice::DeleteVertexBuffer);
        break;
    case kGfxCmd_GetVertexDeclaration: {
        ThreadedVertexDeclaration* declaration = GfxReadPointer<ThreadedVertexDeclaration>(stream);
        // The client's record is filled in place; draws that carry it find the real declaration
        // through it.
        declaration->realDeclaration = device.GetVertexDeclaration(GfxRead<ChannelInfoArray>(stream));
        break;
    }
    case kGfxCmd_DrawBuffers: {
        const GfxCmdDrawBuffers r = GfxRead<GfxCmdDrawBuffers>(stream);
        VertexStreamSource streams[kMaxVertexStreams];
        const SInt32 streamCount = std::clamp(r.streamCount, SInt32(0), SInt32(kMaxVertexStreams));
        // The loop runs to the written count, not the clamped one: sources beyond
        // kMaxVertexStreams are read and dropped so that the ranges after them are found at the
        // right place.
        for (SInt32 i = 0; i < r.streamCount; ++i) {
            const VertexStreamSource source = GfxRead<VertexStreamSource>(stream);
            if (i < streamCount)
                streams[i] = VertexStreamSource{RealBuffer(source.buffer), source.stride};
        }
        // Clamped before the unsigned multiplication below, where a count of -1 would turn into
        // 4294967295 ranges.
        const SInt32 rangeCount = std::max(r.rangeCount, SInt32(0));
        const DrawBuffersRange* ranges = static_cast<const DrawBuffersRange*>(
            stream.GetReadDataPointer(UInt32(rangeCount) * sizeof(DrawBuffersRange), 4));
        device.DrawBuffers(RealBuffer(r.indexBuffer), streams, streamCount, ranges, rangeCount,
                           RealDeclaration(r.declaration), r.channels);
        // The ranges point into the stream's memory and were not copied, so the release has to
        // come after the draw.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicVBOChunk: {
        const GfxCmdDynamicChunk r = GfxRead<GfxCmdDynamicChunk>(stream);
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // The index pointer is requested only when there are indices; otherwise the device gets
        // null and no index block follows in the stream. For 4 vertices of stride 24 and 6
        // indices, 96 bytes and then 12 are read directly into the chunk's memory.
        const bool granted = vbo.GetChunk(r.stride, r.vertexCount, r.indexCount, GfxPrimitiveType(r.renderMode),
                                          &vertices, r.indexCount > 0 ? &indices : nullptr);
        // A refused chunk still consumes its bytes.
        stream.ReadBlock(granted ? vertices : nullptr, r.vertexCount * r.stride, 4, kGfxCommandChunkSize);
        if (r.indexCount > 0)
            stream.ReadBlock(granted ? indices : nullptr, r.indexCount * UInt32(sizeof(UInt16)), 4,
                             kGfxCommandChunkSize);
        // Only a granted chunk is open and has to be closed, with the counts that were actually
        // filled.
        if (granted)
            vbo.ReleaseChunk(r.vertexCount, r.indexCount);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicVBODraw: {
        const GfxCmdDynamicDraw r = GfxRead<GfxCmdDynamicDraw>(stream);
        // Carries no vertices of its own: it draws what the chunk command before it left in the
        // dynamic buffer, so the two must stay in this order.
        device.GetDynamicVBO().DrawChunk(r.channels, RealDeclaration(r.declaration));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DisplayList: {
        ThreadedDisplayList* list = GfxReadPointer<ThreadedDisplayList>(stream);
        // Read before the depth check, since a dropped call still has its patch values in the
        // stream.
        list->ReadPatchValues(stream);
        stream.ReadRelease();
        // With m_ReplayLevels at 2, a call from the ring takes slot 0, a list called from it slot
        // 1, and a third level finds depth 2 and is dropped.
        if (m_ReplayDepth >= m_ReplayLevels) {
            // Deeper than the levels: the call is dropped whole (its reference with it when it was in flight).
            if (m_ReplayDepth == 0)
                list->Release(kMemGfxThread);
            break;
        }
        // A call from the live ring brings its reference; one from a replayed list takes its own.
        if (m_ReplayDepth > 0)
            list->AddRef();
        m_ReplayedLists[size_t(m_ReplayDepth)] = list;
        // The replay stream reads the list's own bytes without a copy of them being made here,
        // which is why the list is kept referenced in m_ReplayedLists while it plays.
        m_ReplayStreams[size_t(m_ReplayDepth)]->InitReadOnly(list->GetBytes().data(), UInt32(list->GetBytes().size()));
        // Nothing is replayed inside this case. Switching the current stream makes the following
        // commands come from the list until its end command.
        m_CurrentStream = m_ReplayStreams[size_t(m_ReplayDepth)].get();
        ++m_ReplayDepth;
        break;
    }
    case kGfxCmd_DisplayListEnd:
        // An end command met while no list is playing is ignored, which keeps the depth from going
        // below zero.
        if (m_ReplayDepth > 0)
            EndDisplayList();
        break;
    case kGfxCmd_AcquireThreadOwnership:
        device.AcquireContext();
        SetGfxRenderThread();
        stream.ReadRelease();
        // Stored before the signal so that a client woken by the reply already sees the new state
        // in HoldsContext.
        m_HoldsContext.store(true, std::memory_order_release);
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_ReleaseThreadOwnership:
        // The context is let go before the reply, because a context can be current on only one
        // thread and the client may take it as soon as it wakes.
        device.ReleaseContext();
        m_HoldsContext.store(false, std::memory_order_release);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_IssuePluginEvent:
        device.IssuePluginEvent(GfxRead<SInt32>(stream));
        break;
    case kGfxCmd_SetComputeBufferData: {
        const SInt64 id = GfxRead<SInt64>(stream);
        const UInt64 size = GfxRead<UInt64>(stream);
        // The data arrives in chunks, and the device wants it in one piece, so it is put together
        // in the shared temporary buffer first.
        m_Temporary.resize(size_t(size));
        stream.ReadBlock(m_Temporary.data(), UInt32(size), 4, kGfxCommandChunkSize);
        device.SetComputeBufferData(ComputeBufferID(id), m_Temporary.data(), size_t(size));
        break;
    }
    case kGfxCmd_Reserved179: {
        void* data = stream.ReadValueType<void*>();
        const UInt64 offset = GfxRead<UInt64>(stream);
        const UInt64 size = GfxRead<UInt64>(stream);
        // The stream holds the offset before the size, while the device takes the size first.
        device.Reserved179(data, size_t(size), size_t(offset));
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_CopyComputeBufferCount: {
        const SInt64 source = GfxRead<SInt64>(stream);
        const SInt64 destination = GfxRead<SInt64>(stream);
        device.CopyComputeBufferCount(ComputeBufferID(source), ComputeBufferID(destination), GfxRead<UInt32>(stream));
        break;
    }
    case kGfxCmd_Reserved181: {
        const SInt32 a = GfxRead<SInt32>(stream);
        // The stream holds a 64-bit value; all eight bytes are read and the value is narrowed only
        // afterwards, which keeps the reader in step.
        device.Reserved181(a, SInt32(GfxRead<SInt64>(stream)));
        break;
    }
    case kGfxCmd_SetRandomWriteTargetBuffer: {
        const SInt32 index = GfxRead<SInt32>(stream);
        device.SetRandomWriteTargetBuffer(index, ComputeBufferID(GfxRead<SInt64>(stream)));
        break;
    }
    case kGfxCmd_ClearRandomWriteTargets:
        device.ClearRandomWriteTargets();
        break;
    case kGfxCmd_Reserved184: {
        GfxReadPointer<void>(stream);
        const UInt64 size = GfxRead<UInt64>(stream);
        // A null destination consumes the block without storing it; the device call takes no
        // arguments.
        stream.ReadBlock(nullptr, UInt32(size), 4, kGfxCommandChunkSize);
        device.Reserved184();
        break;
    }
    case kGfxCmd_Reserved185:
        GfxReadPointer<void>(stream);
        device.Reserved185();
        break;
    case kGfxCmd_Reserved186:
    case kGfxCmd_Reserved187: {
        const SInt32 n = GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < n; ++i)
            GfxReadPointer<void>(stream);
        if (command == kGfxCmd_Reserved186)
            device.Reserved186();
        else
            device.Reserved187();
        break;
    }
    case kGfxCmd_CreateComputeBuffer: {
        const SInt64 id = GfxRead<SInt64>(stream);
        const UInt64 count = GfxRead<UInt64>(stream);
        const UInt64 stride = GfxRead<UInt64>(stream);
        device.CreateComputeBuffer(ComputeBufferID(id), size_t(count), size_t(stride), GfxRead<UInt32>(stream));
        break;
    }
    case kGfxCmd_DestroyComputeBuffer:
        device.DestroyComputeBuffer(ComputeBufferID(GfxRead<SInt64>(stream)));
        break;
    case kGfxCmd_Reserved190: {
        const SInt32 n = GfxRead<SInt32>(stream);
        // Read only to step over it; the number of entries is the value before it.
        GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < n; ++i) {
            GfxReadPointer<void>(stream);
            GfxRead<GfxCmdFloat3>(stream);
        }
        const UInt64 size = GfxRead<UInt64>(stream);
        stream.ReadBlock(nullptr, UInt32(size), 4, kGfxCommandChunkSize);
        device.Reserved190();
        break;
    }
    case kGfxCmd_Reserved192:
        GfxReadPointer<void>(stream);
        device.Reserved192();
        break;
    case kGfxCmd_Reserved191: {
        // Four counted lists follow one another, each with its own entry layout, and are read only
        // to get past them. Counts of 2, 1, 0 and 1 mean 4 pointers and 8 integers in all, the
        // four counts included. A zero or negative count reads no entries.
        const SInt32 n = GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < n; ++i) {
            GfxReadPointer<void>(stream);
            GfxRead<SInt32>(stream);
        }
        const SInt32 m = GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < m; ++i)
            GfxRead<SInt32>(stream);
        const SInt32 k = GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < k; ++i) {
            GfxReadPointer<void>(stream);
            GfxRead<SInt32>(stream);
        }
        const SInt32 j = GfxRead<SInt32>(stream);
        for (SInt32 i = 0; i < j; ++i) {
            GfxReadPointer<void>(stream);
            GfxReadPointer<void>(stream);
            GfxRead<SInt32>(stream);
        }
        device.Reserved191();
        break;
    }
    case kGfxCmd_Reserved193:
        GfxReadPointer<void>(stream);
        GfxRead<GfxCmdFloat3>(stream);
        device.Reserved193();
        break;
    case kGfxCmd_DrawProcedural: {
        const SInt32 topology = GfxRead<SInt32>(stream);
        const SInt32 vertices = GfxRead<SInt32>(stream);
        device.DrawProcedural(GfxPrimitiveType(topology), vertices, GfxRead<SInt32>(stream));
        break;
    }
    case kGfxCmd_DrawProceduralIndirect: {
        const SInt32 topology = GfxRead<SInt32>(stream);
        const SInt64 buffer = GfxRead<SInt64>(stream);
        device.DrawProceduralIndirect(GfxPrimitiveType(topology), ComputeBufferID(buffer), GfxRead<UInt32>(stream));
        break;
    }
    case kGfxCmd_SetStereoTarget:
        device.SetStereoTarget(GfxRead<SInt32>(stream));
        break;
    case kGfxCmd_SetTextureName:
    case kGfxCmd_SetRenderSurfaceName:
    case kGfxCmd_SetVertexBufferName:
    case kGfxCmd_SetIndexBufferName:
    case kGfxCmd_SetGpuProgramName: {
        const GfxCmdName r = GfxRead<GfxCmdName>(stream);
        // A name takes at least one byte, rounded up to a multiple of four: length 5 reads 8
        // bytes, length 0 reads 4. The writer has to pad in the same way.
        const UInt32 length = UInt32(std::max(r.length, SInt32(1)));
        const char* name = static_cast<const char*>(stream.GetReadDataPointer(GfxAlign4(length), 4));
        // The field is an identifier for textures and an address for the other kinds, so the
        // pointer is used only in the branches after the first. Surfaces and buffers are resolved
        // to the real device's; a program is passed on as it is.
        void* object = reinterpret_cast<void*>(uintptr_t(r.object));
        if (command == kGfxCmd_SetTextureName)
            device.SetTextureName(TextureID(r.object), name);
        else if (command == kGfxCmd_SetRenderSurfaceName)
            device.SetRenderSurfaceName(RealSurface(static_cast<RenderSurfaceBase*>(object)), name);
        else if (command == kGfxCmd_SetVertexBufferName)
            device.SetVertexBufferName(RealBuffer(static_cast<VertexBuffer*>(object)), name);
        else if (command == kGfxCmd_SetIndexBufferName)
            device.SetIndexBufferName(RealBuffer(static_cast<IndexBuffer*>(object)), name);
        else
            device.SetGpuProgramName(static_cast<GpuProgram*>(object), name);
        // The name still lies in the stream's memory, so it is released only after the device has
        // used it.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_Reserved200:
        device.Reserved200(GfxRead<SInt32>(stream));
        stream.ReadRelease();
        break;
    default:
        // Nothing has been read beyond the identifier, and the caller learns that this half of the
        // table doesn't know it.
        return false;
    }
    return true;
}
