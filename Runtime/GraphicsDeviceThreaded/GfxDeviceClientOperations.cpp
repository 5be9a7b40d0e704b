// The threaded client's operations of immediate geometry, read-back, debug names, native handles and the
// compute operations.
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxDeviceClientInternal.h"

// ---- Immediate geometry ----

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    // Send takes the call in two forms: a lambda to run on a real device, and the values that
    // follow the command id when the call is serialized. The two have to carry the same arguments,
    // and a change to the record type needs the same change where the command is read.
    Send(
        kPublish, kGfxCmd_ImmediateVertex, [&](GfxThreadableDevice& real) { real.ImmediateVertex(x, y, z); },
        GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    Send(
        kNoPublish, kGfxCmd_ImmediateNormal, [&](GfxThreadableDevice& real) { real.ImmediateNormal(x, y, z); },
        GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    Send(
        kNoPublish, kGfxCmd_ImmediateColor, [&](GfxThreadableDevice& real) { real.ImmediateColor(r, g, b, a); },
        GfxCmdFloat4{{r, g, b, a}});
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    Send(
        kNoPublish, kGfxCmd_ImmediateTexCoordAll,
        [&](GfxThreadableDevice& real) { real.ImmediateTexCoordAll(x, y, z); }, GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateTexCoord(SInt32 unit, float x, float y, float z)
{
    Send(
        kNoPublish, kGfxCmd_ImmediateTexCoord,
        [&](GfxThreadableDevice& real) { real.ImmediateTexCoord(unit, x, y, z); }, SInt32(unit), GfxCmdFloat3{x, y, z});
}

void GfxDeviceClient::ImmediateBegin(GfxPrimitiveType topology, const ShaderChannelAssignment* channels)
{
    if (!m_Serializing) {
        m_RealDevice->ImmediateBegin(topology, channels);
        return;
    }
    WriteCommand(kGfxCmd_ImmediateBegin);
    // The byte after the topology tells the reader whether a ShaderChannelAssignment follows. With
    // null channels it is 0 and this record is the whole payload; a reader that took an assignment
    // anyway would eat into the next command.
    Write(GfxCmdImmediateBegin{topology, UInt8(channels != nullptr ? 1 : 0), {}});
    if (channels != nullptr)
        Write(*channels);
    Submit();
}

void GfxDeviceClient::ImmediateEnd()
{
    if (!m_Serializing) {
        m_RealDevice->ImmediateEnd();
        return;
    }
    // The hook runs before the command id is written, so that anything it might put in the stream
    // lands ahead of the draw and not between the id and its end.
    BeforeDrawCall();
    WriteCommand(kGfxCmd_ImmediateEnd);
    Submit();
}

// ---- Read-back ----

bool GfxDeviceClient::CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32)
{
    if (AnswersDirectly())
        return m_RealDevice->CaptureScreenshot(x, y, width, height, rgba32);
    // The command below carries the address of a local variable. A list replayed later would write
    // through a dead pointer, so an open recording is marked as failed.
    MarkRecordingFailed();
    // The answer comes back through &result, and the pixels through rgba32. Both must stay valid
    // until SendSynchronous returns, and false is the answer if nothing is written.
    bool result = false;
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_CaptureScreenshot);
        Write(GfxCmdCaptureScreenshot{x, y, width, height, rgba32, &result});
    });
    return result;
}

bool GfxDeviceClient::ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height,
                                    SInt32 destX, SInt32 destY)
{
    if (AnswersDirectly())
        return m_RealDevice->ReadbackImage(image, left, bottom, width, height, destX, destY);
    // As for the screenshot, the command points at this call's locals and cannot be kept in a
    // list. The image itself also goes by address, so the pixels land in the caller's view without
    // a copy here.
    MarkRecordingFailed();
    bool result = false;
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_ReadbackImage);
        Write(GfxCmdReadbackImage{&image, left, bottom, width, height, destX, destY, &result});
    });
    return result;
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y,
                                            SInt32 width, SInt32 height)
{
    // The lambda translates both surfaces to real ones, while the serialized record keeps the
    // client's pointers. It has to: for a surface created through the stream, the real one may not
    // exist yet when this line runs.
    Send(
        kPublish, kGfxCmd_GrabIntoRenderTexture,
        [&](GfxThreadableDevice& real) {
            real.GrabIntoRenderTexture(RealSurface(color), RealSurface(depth), x, y, width, height);
        },
        GfxCmdGrab{color, depth, x, y, width, height});
}

// Does nothing for this client. ImmediateEnd and DrawBuffers call it in their serialized branch;
// their direct branch goes straight to the real device.
void GfxDeviceClient::BeforeDrawCall() {}

void GfxDeviceClient::Reserved151(void* data)
{
    if (AnswersDirectly()) {
        m_RealDevice->Reserved151(data);
        return;
    }
    // The pointer alone travels, not what it points at. Waiting here lets the caller reuse or free
    // the memory as soon as the call returns.
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_Reserved151);
        Write<const void*>(data);
    });
}

// ---- Miscellaneous ----

void GfxDeviceClient::SetDepthBias(float constantBias, float slopeBias)
{
    // The base class version runs on the client in both modes, so whatever GfxDevice keeps for the
    // bias is current here without waiting for the worker.
    GfxDevice::SetDepthBias(constantBias, slopeBias);
    Send(
        kNoPublish, kGfxCmd_SetDepthBias,
        [&](GfxThreadableDevice& real) { real.SetDepthBias(constantBias, slopeBias); }, constantBias, slopeBias);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    // WriteName takes the object as 64 bits, so that a texture id and the address of a surface,
    // buffer or program travel in one form.
    if (m_Serializing)
        WriteName(kGfxCmd_SetTextureName, UInt64(texture), name);
    else
        m_RealDevice->SetTextureName(texture, name);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    // The stream gets the address of the client's surface, the direct call the real surface behind
    // it. The two buffer methods below follow the same split with RealBuffer.
    if (m_Serializing)
        WriteName(kGfxCmd_SetRenderSurfaceName, UInt64(reinterpret_cast<uintptr_t>(surface)), name);
    else
        m_RealDevice->SetRenderSurfaceName(RealSurface(surface), name);
}

void GfxDeviceClient::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    if (m_Serializing)
        WriteName(kGfxCmd_SetVertexBufferName, UInt64(reinterpret_cast<uintptr_t>(buffer)), name);
    else
        m_RealDevice->SetVertexBufferName(RealBuffer(buffer), name);
}

void GfxDeviceClient::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    if (m_Serializing)
        WriteName(kGfxCmd_SetIndexBufferName, UInt64(reinterpret_cast<uintptr_t>(buffer)), name);
    else
        m_RealDevice->SetIndexBufferName(RealBuffer(buffer), name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // A program has no wrapper on the client: CreateGpuProgram hands out the real device's object,
    // so the same pointer serves both branches.
    if (m_Serializing)
        WriteName(kGfxCmd_SetGpuProgramName, UInt64(reinterpret_cast<uintptr_t>(program)), name);
    else
        m_RealDevice->SetGpuProgramName(program, name);
}

void GfxDeviceClient::ReleaseResourcesForLostContext() {}

RenderTextureFormat GfxDeviceClient::GetDefaultRTFormat() const
{
    // Asked of the real device without a command or a wait. With no real device the base class
    // answers, so the query also works then.
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRTFormat() : GfxDevice::GetDefaultRTFormat();
}

RenderTextureFormat GfxDeviceClient::GetDefaultHDRRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRTFormat() : GfxDevice::GetDefaultHDRRTFormat();
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    // This thread talks to the real device itself here, with no command written, so the call is
    // bracketed by acquiring and releasing the context. The pair also runs when there is no
    // device, which keeps it balanced, and the result is then null.
    AcquireContext();
    void* pointer = m_RealDevice != nullptr ? m_RealDevice->GetNativeDevicePointer() : nullptr;
    ReleaseContext();
    return pointer;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    AcquireContext();
    // The pointer goes into a local so that the context is released before the return.
    void* pointer = m_RealDevice != nullptr ? m_RealDevice->GetNativeTexturePointer(texture) : nullptr;
    ReleaseContext();
    return pointer;
}

intptr_t GfxDeviceClient::GetRegisteredNativeTexture(TextureID texture) const
{
    // The interface declares this query const, but taking and giving back the context needs a
    // non-const client.
    GfxDeviceClient& self = const_cast<GfxDeviceClient&>(*this);
    self.AcquireContext();
    // 0 is the answer when there is no real device.
    const intptr_t handle = m_RealDevice != nullptr ? m_RealDevice->GetRegisteredNativeTexture(texture) : 0;
    self.ReleaseContext();
    return handle;
}

void GfxDeviceClient::IssuePluginEvent(SInt32 eventID)
{
    Send(
        kNoPublish, kGfxCmd_IssuePluginEvent, [&](GfxThreadableDevice& real) { real.IssuePluginEvent(eventID); },
        SInt32(eventID));
}

// ---- Compute and random-write targets: carried with their shapes, no effect on this system's devices ----

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    if (!m_Serializing) {
        m_RealDevice->SetComputeBufferData(id, data, size);
        return;
    }
    MarkRecordingFailed();
    // Null data counts as zero bytes whatever size says, so the length written ahead of the block
    // agrees with the block: null with a size of 256 gives 0 and an empty block.
    const size_t n = data != nullptr ? size : 0;
    WriteCommand(kGfxCmd_SetComputeBufferData);
    Write<SInt64>(id);
    Write<UInt64>(n);
    m_CurrentStream->WriteBlock(data, UInt32(n), 4, kGfxCommandChunkSize);
}

void GfxDeviceClient::Reserved179(void* data, size_t size, size_t offset)
{
    // Marked before the direct test, so an open recording fails in both modes.
    MarkRecordingFailed();
    if (AnswersDirectly()) {
        m_RealDevice->Reserved179(data, size, offset);
        return;
    }
    SendSynchronous([&] {
        WriteCommand(kGfxCmd_Reserved179);
        Write<const void*>(data);
        // The offset goes ahead of the size, the reverse of the parameter order. Both are UInt64,
        // so a reader that swapped them would still compile.
        Write<UInt64>(offset);
        Write<UInt64>(size);
    });
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, UInt32 offset)
{
    // The explicit types fix the width of each value in the stream, whatever the width of the
    // parameter types.
    Send(
        kNoPublish, kGfxCmd_CopyComputeBufferCount,
        [&](GfxThreadableDevice& real) { real.CopyComputeBufferCount(source, destination, offset); }, SInt64(source),
        SInt64(destination), UInt32(offset));
}

void GfxDeviceClient::Reserved181(SInt32 a, SInt32 b)
{
    Send(
        kNoPublish, kGfxCmd_Reserved181, [&](GfxThreadableDevice& real) { real.Reserved181(a, b); }, SInt32(a),
        SInt64(b));
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(SInt32 index, ComputeBufferID id)
{
    Send(
        kNoPublish, kGfxCmd_SetRandomWriteTargetBuffer,
        [&](GfxThreadableDevice& real) { real.SetRandomWriteTargetBuffer(index, id); }, SInt32(index), SInt64(id));
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    Send(kNoPublish, kGfxCmd_ClearRandomWriteTargets,
         [&](GfxThreadableDevice& real) { real.ClearRandomWriteTargets(); });
}

// The interface's reserved compute operations take no values here: their commands travel empty (no holder, no
// groups, no bytes) so that the reader's shapes stay the table's.
SInt32 GfxDeviceClient::Reserved184()
{
    if (!m_Serializing)
        return m_RealDevice->Reserved184();
    WriteCommand(kGfxCmd_Reserved184);
    Write<const void*>(nullptr);
    Write<UInt64>(0);
    m_CurrentStream->WriteBlock(nullptr, 0, 4, kGfxCommandChunkSize);
    // There is no wait for the worker, so a serialized call answers 0 and the real device's own
    // answer is not passed back.
    return 0;
}

void GfxDeviceClient::Reserved185()
{
    Send(
        kNoPublish, kGfxCmd_Reserved185, [&](GfxThreadableDevice& real) { real.Reserved185(); },
        static_cast<const void*>(nullptr));
}

void GfxDeviceClient::Reserved186()
{
    Send(
        kNoPublish, kGfxCmd_Reserved186, [&](GfxThreadableDevice& real) { real.Reserved186(); }, SInt32(0));
}

void GfxDeviceClient::Reserved187()
{
    Send(
        kNoPublish, kGfxCmd_Reserved187, [&](GfxThreadableDevice& real) { real.Reserved187(); }, SInt32(0));
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, UInt32 flags)
{
    // count and stride are widened from size_t to UInt64, so the command has the same size in
    // 32-bit and 64-bit builds.
    Send(
        kNoPublish, kGfxCmd_CreateComputeBuffer,
        [&](GfxThreadableDevice& real) { real.CreateComputeBuffer(id, count, stride, flags); }, SInt64(id),
        UInt64(count), UInt64(stride), UInt32(flags));
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID id)
{
    Send(
        kNoPublish, kGfxCmd_DestroyComputeBuffer, [&](GfxThreadableDevice& real) { real.DestroyComputeBuffer(id); },
        SInt64(id));
}

void GfxDeviceClient::Reserved190()
{
    if (!m_Serializing) {
        m_RealDevice->Reserved190();
        return;
    }
    // The payload is two SInt32 zeros, a 64-bit length of 0 and a block of no bytes, written in
    // that order.
    WriteCommand(kGfxCmd_Reserved190);
    Write<SInt32>(0);
    Write<SInt32>(0);
    Write<UInt64>(0);
    m_CurrentStream->WriteBlock(nullptr, 0, 4, kGfxCommandChunkSize);
}

void GfxDeviceClient::Reserved191()
{
    if (!m_Serializing) {
        m_RealDevice->Reserved191();
        return;
    }
    WriteCommand(kGfxCmd_Reserved191);
    // Four zeros of 4 bytes each: the command is followed by 16 bytes although the call has no
    // arguments.
    for (int i = 0; i < 4; ++i)
        Write<SInt32>(0);
}

void GfxDeviceClient::Reserved192()
{
    Send(
        kNoPublish, kGfxCmd_Reserved192, [&](GfxThreadableDevice& real) { real.Reserved192(); },
        static_cast<const void*>(nullptr));
}

void GfxDeviceClient::Reserved193()
{
    Send(
        kNoPublish, kGfxCmd_Reserved193, [&](GfxThreadableDevice& real) { real.Reserved193(); },
        static_cast<const void*>(nullptr), GfxCmdFloat3{});
}

void GfxDeviceClient::DrawProcedural(GfxPrimitiveType topology, SInt32 vertexCount, SInt32 instanceCount)
{
    Send(
        kNoPublish, kGfxCmd_DrawProcedural,
        [&](GfxThreadableDevice& real) { real.DrawProcedural(topology, vertexCount, instanceCount); }, SInt32(topology),
        SInt32(vertexCount), SInt32(instanceCount));
}

void GfxDeviceClient::DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, UInt32 argsOffset)
{
    Send(
        kNoPublish, kGfxCmd_DrawProceduralIndirect,
        [&](GfxThreadableDevice& real) { real.DrawProceduralIndirect(topology, argsBuffer, argsOffset); },
        SInt32(topology), SInt64(argsBuffer), UInt32(argsOffset));
}

void GfxDeviceClient::SetStereoTarget(SInt32 eye)
{
    Send(
        kNoPublish, kGfxCmd_SetStereoTarget, [&](GfxThreadableDevice& real) { real.SetStereoTarget(eye); },
        SInt32(eye));
}

// Without a real device the answer is true; otherwise the real device decides.
bool GfxDeviceClient::Reserved197() { return m_RealDevice == nullptr || m_RealDevice->Reserved197(); }
// Answered from the client's own member, so the real device is not asked.
SInt32 GfxDeviceClient::Reserved198() { return m_Reserved198; }

SInt32 GfxDeviceClient::Reserved200(SInt32 value)
{
    if (!m_Serializing)
        return m_RealDevice->Reserved200(value);
    // The value is sent without waiting, so a serialized caller gets 0 and must not read it as the
    // device's answer.
    WriteCommand(kGfxCmd_Reserved200);
    Write<SInt32>(value);
    Submit();
    return 0;
}

// Built on this client and not on the real device, so that its work can take the same route as the
// client's other calls. The client keeps no pointer to the new object.
DynamicVBO* GfxDeviceClient::CreateDynamicVBO() { return new ThreadedDynamicVBO(*this); }
