// The threaded client's creation, its mirrors of state, frames, fences, context borrowing and display-list
// recording. Every operation either answers from the mirrors, writes its command while the client serializes
// (a worker thread reads the ring, or a display list is being recorded), or goes straight to the real device.
// Buffers, surfaces, textures, programs and the rest are in GfxDeviceClientResources.cpp.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxDeviceClientInternal.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>

namespace {
// The display-list replay levels the client gives its worker.
const SInt32 kReplayLevels = 4;
}  // namespace

// ---- Creation ----

GfxDevice* CreateClientGfxDevice(SInt32 type, UInt32 flags, GfxRealDeviceFactory factory)
{
    // The direct case returns the factory's device with no client around it, before the threading
    // mode is touched.
    if ((flags & kGfxClientCreateDirectly) != 0)
        return factory(type, (flags & kGfxClientFactoryFlag) != 0);
    const bool threaded = (flags & kGfxClientThreaded) != 0;
    ConsolePrintf("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // Mode 1 means a threaded client and 2 a client that forwards on the calling thread; a failed
    // start below puts it back to 0.
    SetGfxThreadingMode(threaded ? 1 : 2);
    const bool noWorker = (flags & kGfxClientNoWorker) != 0;
    GfxDeviceClient* client = new GfxDeviceClient(threaded, noWorker);
    // Without a worker there is no real device either: the client is given fixed default
    // capabilities and returned at once, and nothing below applies to it.
    if (noWorker) {
        client->AttachRealDevice(nullptr);
        return client;
    }
    // For this renderer the client is already the current device while Startup runs, which is why
    // the failure path has to take it back.
    if (type == kGfxRendererOpenGLES30)
        SetGfxDevice(client);
    // A threaded client may be asked to run without a thread. It then still writes into its ring,
    // but HasWorkerThread is false, so borrowing the context and the quit command are skipped.
    const bool startThread = threaded && (flags & kGfxClientNoThread) == 0;
    GfxThreadableDevice* real =
        client->GetWorker()->Startup(type, startThread, (flags & kGfxClientFactoryFlag) != 0, factory);
    // The client is withdrawn as current device before it is deleted, so no pointer to a dead
    // object stays behind. Its destructor copes with this state: with no real device attached, it
    // neither releases the base's buffers nor writes a quit command.
    if (real == nullptr) {
        SetGfxThreadingMode(0);
        if (GetUncheckedGfxDevice() == client)
            SetGfxDevice(nullptr);
        delete client;
        return nullptr;
    }
    client->AttachRealDevice(real);
    // Attaching must come first, because borrowing the context calls the real device. The borrow
    // moves the context from the worker thread to this one for the single call below; without a
    // worker thread both calls return at once.
    client->AcquireContext();
    real->OnCreatedBehindFront();
    client->ReleaseContext();
    return client;
}

// A threaded client starts out serializing, any other starts out forwarding. The recording
// contexts and their streams must exist before the worker is made, because the worker keeps the
// address of the first stream; the contexts are held by pointer, so that address does not move.
GfxDeviceClient::GfxDeviceClient(bool threaded, bool noWorker)
    : m_Threaded(threaded), m_Serializing(threaded), m_Objects(std::make_unique<Objects>())
{
    for (auto& context : m_Contexts)
        context = std::make_unique<RecordingContext>();
    // Only a threaded client needs the ring, since a forwarding one writes no commands in normal
    // operation. The growable stream of the second context is made in both cases, because either
    // kind of client can record display lists.
    if (threaded)
        m_Contexts[0]->stream.Create(CommandStreamMode::Threaded, kGfxCommandRingSize);
    m_Contexts[1]->stream.Create(CommandStreamMode::Growable, 0);
    m_CurrentContext = m_Contexts[0].get();
    m_CurrentStream = &m_CurrentContext->stream;
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    m_View.SetIdentity();
    m_DeviceProjection.SetIdentity();
    m_ViewProjection.SetIdentity();
    if (!noWorker)
        m_Worker = new GfxDeviceWorker(kReplayLevels, &m_Contexts[0]->stream);
    // The back buffer: wrappers without real surfaces; the worker substitutes the real back buffer for them.
    m_Objects->backBufferColor.colorSurface = 1;
    m_Objects->backBufferColor.backBuffer = 1;
    m_Objects->backBufferDepth.backBuffer = 1;
    SetBackBufferColorSurface(&m_Objects->backBufferColor);
    SetBackBufferDepthSurface(&m_Objects->backBufferDepth);
}

// The order matters: first the base's buffers, whose deletion still needs a working client and
// worker, then the quit command, then the client's own objects, and last the worker together with
// the real device.
GfxDeviceClient::~GfxDeviceClient()
{
    // The base's own buffers (custom indices, default channels) go through this client's delete operations
    // while the worker still reads them.
    if (m_RealDevice != nullptr && (m_Worker == nullptr || !m_Worker->IsInvalid()))
        ReleaseBaseGPUObjects();
    if (m_Threaded && m_RealDevice != nullptr && HasWorkerThread()) {
        // The quit command must reach the ring the worker reads, even if a recording was left open
        // and the current stream is the growable one.
        m_CurrentStream = &m_Contexts[0]->stream;
        if (m_Worker->IsInvalid())
            m_Worker->Abandon();
        WriteCommand(kGfxCmd_Quit);
        Submit();
        WaitForWorker();
    }
    ReleaseDynamicVBO();
    m_Objects->declarations.Clear();
    delete m_Worker;  // joins the thread and destroys the real device
    m_Worker = nullptr;
    // Withdraws the values only if they are still this client's; another device may have published
    // its own since.
    if (GetBuiltinShaderParamValues() == &m_BuiltinParamValues)
        PublishBuiltinShaderParamValues(nullptr);
}

// Copies the renderer and capability values, so that later questions are answered here without
// touching a device that may be in use on the worker thread. With null it sets defaults and
// returns before publishing the built-in values, so such a client leaves the published ones as
// they were.
void GfxDeviceClient::AttachRealDevice(GfxThreadableDevice* device)
{
    m_RealDevice = device;
    if (device == nullptr) {
        m_Renderer = 0;
        m_CapabilityBytes[0] = 1;
        m_CapabilityBytes[1] = 0;
        m_StoredModeValue = 1;
        m_Reserved198 = 0;
        return;
    }
    m_Renderer = device->m_Renderer;
    m_CapabilityBytes[0] = device->m_CapabilityBytes[0];
    m_CapabilityBytes[1] = device->m_CapabilityBytes[1];
    m_StoredModeValue = device->m_StoredModeValue;
    m_CapabilityValue = device->m_CapabilityValue;
    m_Reserved198 = device->Reserved198();
    // Property lookups on this thread read built-in values: the client's own, never the worker's.
    PublishBuiltinShaderParamValues(&m_BuiltinParamValues);
}

CommandStreamBuffer& GfxDeviceClient::GetMainStream() { return m_Contexts[0]->stream; }

bool GfxDeviceClient::HasWorkerThread() const { return m_Worker != nullptr && m_Worker->HasThread(); }

// ---- Writing ----

void GfxDeviceClient::WriteCommand(SInt32 command) { m_CurrentStream->WriteValueType<SInt32>(command); }

void GfxDeviceClient::Submit() { m_CurrentStream->WriteSubmit(); }

void GfxDeviceClient::WaitForWorker()
{
    // Without a worker nobody would reply, so the call returns at once.
    if (m_Worker != nullptr)
        m_Worker->WaitForReply();
}

// Sends a block in one of three ways. By address only the pointer travels, so the caller must keep
// the memory alive and unchanged until the worker has read it. Blocks that GfxBlockGoesInChunks
// picks for this stream go in pieces, and the rest are copied whole into the stream. The reading
// side has to make the same choice, or it would take data for commands.
void GfxDeviceClient::WriteDataBlock(const void* data, size_t size, bool byAddress)
{
    CommandStreamBuffer& stream = *m_CurrentStream;
    if (byAddress) {
        stream.WriteValueType<const void*>(data);
        stream.WriteSubmit();
    } else if (GfxBlockGoesInChunks(stream, size)) {
        stream.WriteBlock(data, UInt32(size), 4, kGfxCommandChunkSize);
    } else {
        // What was written before the block is submitted first, so the worker can begin on it
        // while the copy runs. The reserved size is rounded up to 4, for example 5 bytes take 8,
        // which keeps the next value aligned. An empty block reserves nothing but is submitted all
        // the same.
        stream.WriteSubmit();
        if (size != 0)
            std::memcpy(stream.GetWriteDataPointer(GfxAlign4(size), 4), data, size);
        stream.WriteSubmit();
    }
}

// Writes the command, then a header with the object and the length, then the characters. The name
// \"abcd\" has length 5 in the header and takes 8 bytes in the stream, so the reader must round
// the length up in the same way to find the next command.
void GfxDeviceClient::WriteName(SInt32 command, UInt64 object, const char* name)
{
    // A null name is treated like an empty one: length 1, just the terminator.
    const size_t length = (name != nullptr ? std::strlen(name) : 0) + 1;  // the zero travels too
    WriteCommand(command);
    Write(GfxCmdName{object, SInt32(length), 0});
    char* characters = static_cast<char*>(m_CurrentStream->GetWriteDataPointer(GfxAlign4(length), 4));
    if (length > 1)
        std::memcpy(characters, name, length - 1);
    characters[length - 1] = 0;
}

// Patches are located by offset from the start of the buffer, since a growable buffer may move
// while it fills. The pointer must come from the current stream's buffer.
size_t GfxDeviceClient::RecordingOffset(const void* pointer) const
{
    return size_t(static_cast<const UInt8*>(pointer) - static_cast<const UInt8*>(m_CurrentStream->GetBuffer()));
}

// Notes that the open recording cannot become a usable list. The recording goes on; EndRecording
// reads the flag, still runs the commands once, and then returns false without a list. Outside a
// recording this does nothing.
void GfxDeviceClient::MarkRecordingFailed()
{
    if (m_RecordingDepth > 0)
        m_CurrentContext->failed = true;
}

// ---- Life cycle ----

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    m_View.SetIdentity();
    m_DeviceProjection.SetIdentity();
    m_ViewProjection.SetIdentity();
    // The product mirrors are calculated on demand, so all of them are marked stale together with
    // the reset.
    m_MatrixDirty = kMatrixDirtyAll;
    if (m_Serializing)
        WriteCommand(kGfxCmd_InvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::BeforePluginRender() {}
void GfxDeviceClient::AfterPluginRender() {}

void GfxDeviceClient::SetStoredModeValue(SInt32 value)
{
    m_StoredModeValue = value;
    Send(
        kNoPublish, kGfxCmd_SetStoredModeValue, [&](GfxThreadableDevice& real) { real.SetStoredModeValue(value); },
        SInt32(value));
}

void GfxDeviceClient::Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil)
{
    // The colour is copied into the command by value, because the caller's array may be gone by
    // the time the worker reads it.
    Send(
        kPublish, kGfxCmd_Clear, [&](GfxThreadableDevice& real) { real.Clear(flags, color, depth, stencil); },
        GfxCmdClear{SInt32(flags), {color[0], color[1], color[2], color[3]}, depth, stencil});
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    // An unchanged value sends nothing, so this relies on the base's member matching what the real
    // device was last told.
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    Send(
        kNoPublish, kGfxCmd_SetInvertProjectionMatrix,
        [&](GfxThreadableDevice& real) { real.SetInvertProjectionMatrix(invert); }, SInt32(invert ? 1 : 0));
}

// ---- Render state ----

// Finds or makes the client object of a description; a new one is created for real (by the worker, or here
// while forwarding) once, and every later request writes nothing.
template <class Map, class Desc, class CreateReal>
auto* GfxDeviceClient::InternState(Map& map, const Desc& desc, SInt32 command, CreateReal createReal)
{
    // Equal descriptions share one object, so callers can compare states by pointer.
    auto found = map.states.find(desc);
    if (found != map.states.end())
        return found->second.get();
    auto state = std::make_unique<typename decltype(map.states)::mapped_type::element_type>();
    // Only the object's address goes into the stream, so the description has to be stored in it
    // before the command is submitted. The object is owned through a pointer, so its address stays
    // the same when the map grows.
    state->sourceState = desc;
    auto* result = state.get();
    map.states.emplace(desc, std::move(state));
    // While serializing, the real state is not there yet when this returns; the client object
    // merely stands for it in later commands, which follow the creation in the same stream. While
    // forwarding, it is filled in before the return.
    if (m_Serializing) {
        WriteCommand(command);
        Write<const void*>(result);
        Submit();
    } else {
        result->realState = createReal(desc);
    }
    return result;
}

const DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return InternState(m_Objects->blend, desc, kGfxCmd_CreateBlendState,
                       [this](const GfxBlendStateDesc& d) { return m_RealDevice->CreateBlendState(d); });
}

const DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return InternState(m_Objects->depth, desc, kGfxCmd_CreateDepthState,
                       [this](const GfxDepthStateDesc& d) { return m_RealDevice->CreateDepthState(d); });
}

const DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return InternState(m_Objects->stencil, desc, kGfxCmd_CreateStencilState,
                       [this](const GfxStencilStateDesc& d) { return m_RealDevice->CreateStencilState(d); });
}

const DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return InternState(m_Objects->raster, desc, kGfxCmd_CreateRasterState,
                       [this](const GfxRasterStateDesc& d) { return m_RealDevice->CreateRasterState(d); });
}

// Works out the alpha reference now, from the given sheet with the global properties as fallback,
// and writes the result. During a recording the patch lists also note where the value lies, so
// that a later call of the list can put in another one.
void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state, const Tessary::FloatVal& alphaRef,
                                          const Tessary::PropertySheet* props)
{
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    if (!m_Serializing) {
        m_RealDevice->SetBlendState(RealState(state), ResolveFixedFunctionValue(alphaRef, props, fallback));
        return;
    }
    WriteCommand(kGfxCmd_SetBlendState);
    Write<const void*>(state);
    // The slot is reserved before the value is resolved, because the resolver needs the slot's
    // offset for its patch entry.
    float* value = static_cast<float*>(m_CurrentStream->GetWriteDataPointer(4, 4));
    *value = ResolveFixedFunctionValue(alphaRef, props, fallback, RecordingPatches(), RecordingOffset(value));
}

// Gives the place where a record is to be filled in. While serializing this is inside the stream,
// behind its command, which saves a copy and gives patches a real offset; otherwise it is the
// caller's local with offset 0. Callers compare the result with their local to learn whether they
// still have to call the real device themselves.
template <class Record>
Record* GfxDeviceClient::RecordTarget(SInt32 command, Record& local, size_t& offset)
{
    offset = 0;
    if (!m_Serializing)
        return &local;
    WriteCommand(command);
    Record* record = static_cast<Record*>(m_CurrentStream->GetWriteDataPointer(sizeof(Record), alignof(Record)));
    offset = RecordingOffset(record);
    return record;
}

// Null outside a recording, which tells the resolvers to write plain values and note no patches:
// commands in the ring are read once, so there is nothing to replace later.
GpuProgramPatchLists* GfxDeviceClient::RecordingPatches()
{
    return m_RecordingDepth > 0 ? &m_CurrentContext->patches : nullptr;
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    Send(
        kNoPublish, kGfxCmd_SetBlendState,
        [&](GfxThreadableDevice& real) { real.SetBlendState(RealState(state), alphaRef); },
        static_cast<const void*>(state), float(alphaRef));
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    Send(
        kNoPublish, kGfxCmd_SetRasterState, [&](GfxThreadableDevice& real) { real.SetRasterState(RealState(state)); },
        static_cast<const void*>(state));
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    Send(
        kNoPublish, kGfxCmd_SetDepthState, [&](GfxThreadableDevice& real) { real.SetDepthState(RealState(state)); },
        static_cast<const void*>(state));
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, SInt32 stencilRef)
{
    Send(
        kNoPublish, kGfxCmd_SetStencilState,
        [&](GfxThreadableDevice& real) { real.SetStencilState(RealState(state), stencilRef); },
        static_cast<const void*>(state), SInt32(stencilRef));
}

void GfxDeviceClient::SetStencilRefBits(SInt32 bits)
{
    // No command is written. The copy in the context is what EndRecording hands to the finished
    // list.
    m_StencilRefBits = bits;
    m_CurrentContext->stencilRefBits = bits;
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    Send(
        kNoPublish, kGfxCmd_SetSRGBWrite, [&](GfxThreadableDevice& real) { real.SetSRGBWrite(enable); },
        SInt32(enable ? 1 : 0));
}

bool GfxDeviceClient::GetSRGBWrite() { return m_SRGBWrite; }

void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    m_UserBackfaceMode = enable;
    Send(
        kNoPublish, kGfxCmd_SetUserBackfaceMode, [&](GfxThreadableDevice& real) { real.SetUserBackfaceMode(enable); },
        SInt32(enable ? 1 : 0));
}

void GfxDeviceClient::SetForceCullMode(GfxCullMode mode)
{
    m_ForcedCullMode = mode;
    Send(
        kNoPublish, kGfxCmd_SetForceCullMode, [&](GfxThreadableDevice& real) { real.SetForceCullMode(mode); },
        SInt32(mode));
}

void GfxDeviceClient::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    Send(
        kNoPublish, kGfxCmd_SetWireframe, [&](GfxThreadableDevice& real) { real.SetWireframe(wire); },
        SInt32(wire ? 1 : 0));
}

bool GfxDeviceClient::GetWireframe() const { return m_Wireframe; }

// ---- Matrices ----

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // The mirror is updated at once, even though the real device may get the matrix much later, so
    // the getters on this thread see it right away.
    m_World = matrix;
    m_MatrixDirty |= kMatrixDirtyWorld;
    Send(
        kNoPublish, kGfxCmd_SetWorldMatrix, [&](GfxThreadableDevice& real) { real.SetWorldMatrix(matrix); }, matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= kMatrixDirtyWorldView;
    m_View = matrix;
    // The product uses the device projection as it stands at this moment, so the projection should
    // be set before the view that goes with it.
    MultiplyMatrices4x4(m_DeviceProjection.m_Data, m_View.m_Data, m_ViewProjection.m_Data);
    // Setting a view also puts the world matrix back to identity, so a world matrix has to be set
    // after the view and not before it.
    m_World.SetIdentity();
    Send(
        kNoPublish, kGfxCmd_SetViewMatrix, [&](GfxThreadableDevice& real) { real.SetViewMatrix(matrix); }, matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= kMatrixDirtyProjection;
    m_DeviceProjection = matrix;
    m_Projection = matrix;
    // OpenGL ES takes projections in its own clip space; other devices adapt them as the real device would.
    if (m_RealDevice != nullptr) {
        // Only the mirror is adapted here. The command below carries the matrix as the caller gave
        // it, and GetProjectionMatrix returns that one too, while GetDeviceProjectionMatrix
        // returns the adapted one.
        const bool native = m_Renderer == kGfxRendererOpenGLES20 || m_Renderer == kGfxRendererOpenGLES30;
        m_RealDevice->CalculateDeviceProjectionMatrix(m_DeviceProjection, native ? 1u : 0u, false);
    }
    Send(
        kNoPublish, kGfxCmd_SetProjectionMatrix, [&](GfxThreadableDevice& real) { real.SetProjectionMatrix(matrix); },
        matrix);
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix() const
{
    // The product is made at the first request after a change and kept until the next. The method
    // is const, yet it updates the cached matrix and the flag, so it is for the client's own
    // thread and not for the worker.
    if ((m_MatrixDirty & kMatrixDirtyWorldView) != 0) {
        MultiplyMatrices4x4(m_View.m_Data, m_World.m_Data, m_WorldView.m_Data);
        m_MatrixDirty &= ~UInt32(kMatrixDirtyWorldView);
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceClient::GetWorldMatrix() const { return m_World; }
const Matrix4x4f& GfxDeviceClient::GetViewMatrix() const { return m_View; }
const Matrix4x4f& GfxDeviceClient::GetProjectionMatrix() const { return m_Projection; }
const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() const { return m_DeviceProjection; }

void GfxDeviceClient::SetLODFade(float fade)
{
    GfxDevice::SetLODFade(fade);
    Send(
        kNoPublish, kGfxCmd_SetLODFade, [&](GfxThreadableDevice& real) { real.SetLODFade(fade); }, float(fade));
}

void GfxDeviceClient::SetScaleOffsetVector(const Vector4f& scaleOffset)
{
    GfxDevice::SetScaleOffsetVector(scaleOffset);
    Send(
        kNoPublish, kGfxCmd_SetScaleOffsetVector,
        [&](GfxThreadableDevice& real) { real.SetScaleOffsetVector(scaleOffset); },
        GfxCmdFloat4{{scaleOffset.x, scaleOffset.y, scaleOffset.z, scaleOffset.w}});
}

void GfxDeviceClient::SetOddNegativeScale(bool oddNegativeScale)
{
    Send(
        kNoPublish, kGfxCmd_SetOddNegativeScale,
        [&](GfxThreadableDevice& real) { real.SetOddNegativeScale(oddNegativeScale); },
        SInt32(oddNegativeScale ? 1 : 0));
}

// ---- Fixed function ----

void GfxDeviceClient::SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting)
{
    Send(
        kNoPublish, kGfxCmd_SetFixedFunctionLighting,
        [&](GfxThreadableDevice& real) { real.SetFixedFunctionLighting(lighting); },
        GfxCmdFixedFunctionLighting{lighting.lighting, lighting.separateSpecular, {}, lighting.colorMaterial});
}

void GfxDeviceClient::RecordSetMaterial(const Tessary::VectorVal& ambient, const Tessary::VectorVal& diffuse,
                                        const Tessary::VectorVal& specular, const Tessary::VectorVal& emissive,
                                        const Tessary::FloatVal& shininess, const Tessary::PropertySheet* props)
{
    GfxMaterialParams local;
    size_t offset = 0;
    // Receives either the stream's record or the local. Only in the second case is there something
    // left to pass on after the resolver has filled it, which the comparison at the end tells
    // apart.
    GfxMaterialParams* material = RecordTarget(kGfxCmd_SetMaterial, local, offset);
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    ResolveFixedFunctionMaterial(*material, ambient, diffuse, specular, emissive, shininess, props, fallback,
                                 RecordingPatches(), offset);
    if (material == &local)
        m_RealDevice->SetMaterial(local);
}

void GfxDeviceClient::SetMaterial(const GfxMaterialParams& material)
{
    Send(
        kNoPublish, kGfxCmd_SetMaterial, [&](GfxThreadableDevice& real) { real.SetMaterial(material); }, material);
}

void GfxDeviceClient::RecordSetColor(const Tessary::VectorVal& color, const Tessary::PropertySheet* props)
{
    GfxCmdFloat4 local;
    size_t offset = 0;
    // The same pattern as for the material: the colour is resolved straight into its final place,
    // and the real device is called only when that place is the local.
    GfxCmdFloat4* value = RecordTarget(kGfxCmd_SetColor, local, offset);
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    ResolveFixedFunctionColor(value->v, color, props, globals != nullptr ? &globals->sheet : nullptr,
                              RecordingPatches(), offset);
    if (value == &local)
        m_RealDevice->SetColor(local.v);
}

void GfxDeviceClient::SetColor(const float color[4])
{
    Send(
        kNoPublish, kGfxCmd_SetColor, [&](GfxThreadableDevice& real) { real.SetColor(color); },
        GfxCmdFloat4{{color[0], color[1], color[2], color[3]}});
}

void GfxDeviceClient::RecordEnableFog(SInt32 fogMode, const Tessary::FloatVal& fogStart,
                                      const Tessary::FloatVal& fogEnd, const Tessary::FloatVal& fogDensity,
                                      const Tessary::VectorVal& fogColor, const Tessary::PropertySheet* props)
{
    GfxFogParams local;
    size_t offset = 0;
    GfxFogParams* fog = RecordTarget(kGfxCmd_EnableFog, local, offset);
    const Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    const Tessary::PropertySheet* fallback = globals != nullptr ? &globals->sheet : nullptr;
    ResolveFixedFunctionFog(*fog, fogMode, fogStart, fogEnd, fogDensity, fogColor, props, fallback, RecordingPatches(),
                            offset);
    // The mirror takes the resolved values, so it holds the fog as worked out now and not what a
    // later call of the list may patch in. Only a recording remembers the record's offset, for
    // EndRecording to copy the fog out of the stream.
    m_FogParams = *fog;
    if (fog == &local)
        m_RealDevice->EnableFog(local);
    else if (m_RecordingDepth > 0)
        m_CurrentContext->fogRecordOffset = SInt32(offset);
}

void GfxDeviceClient::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    if (m_Serializing) {
        WriteCommand(kGfxCmd_EnableFog);
        Write(fog);
        // The record has just been written, so it ends where the data ends and its start is found
        // by stepping back its size: if the data is 120 bytes long and a record took 32, the
        // offset is 88. The later of two fog commands wins, since the offset is simply replaced.
        if (m_RecordingDepth > 0)
            m_CurrentContext->fogRecordOffset = SInt32(m_CurrentStream->GetDataSize() >= sizeof(GfxFogParams)
                                                           ? m_CurrentStream->GetDataSize() - sizeof(GfxFogParams)
                                                           : 0);
    } else {
        m_RealDevice->EnableFog(fog);
    }
}

void GfxDeviceClient::DisableFog()
{
    m_FogParams.mode = 0;
    // The value -2 notes that the recording last turned fog off. It is negative, so EndRecording
    // copies no record and passes the number on to the list as it is. An EnableFog that follows
    // replaces it with a real offset.
    if (m_RecordingDepth > 0)
        m_CurrentContext->fogRecordOffset = -2;
    Send(kNoPublish, kGfxCmd_DisableFog, [&](GfxThreadableDevice& real) { real.DisableFog(); });
}

// ---- Viewport and scissor ----

void GfxDeviceClient::SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    // The mirror answers GetViewport, so reading the viewport back never has to wait for the
    // worker.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    Send(
        kNoPublish, kGfxCmd_SetViewport, [&](GfxThreadableDevice& real) { real.SetViewport(x, y, width, height); },
        GfxCmdRect{x, y, width, height});
}

void GfxDeviceClient::GetViewport(SInt32 rect[4]) const { std::memcpy(rect, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceClient::SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height)
{
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    m_ScissorState = 1;
    Send(
        kNoPublish, kGfxCmd_SetScissorRect,
        [&](GfxThreadableDevice& real) { real.SetScissorRect(x, y, width, height); }, GfxCmdRect{x, y, width, height});
}

void GfxDeviceClient::DisableScissor()
{
    // The rectangle is kept, so GetScissorRect still returns the last one set while
    // IsScissorEnabled is false.
    m_ScissorState = 0;
    Send(kNoPublish, kGfxCmd_DisableScissor, [&](GfxThreadableDevice& real) { real.DisableScissor(); });
}

bool GfxDeviceClient::IsScissorEnabled() const { return m_ScissorState == 1; }
void GfxDeviceClient::GetScissorRect(SInt32 rect[4]) const { std::memcpy(rect, m_Scissor, sizeof(m_Scissor)); }

// ---- Lights ----

void GfxDeviceClient::DisableLights(SInt32 startLight)
{
    // A negative start is raised to 0 for the mirrors, and a start at or beyond the limit clears
    // none of them. The command below passes the number on as it was given.
    for (SInt32 i = std::max(startLight, SInt32(0)); i < kMaxSupportedVertexLights; ++i)
        m_Lights[i] = GfxVertexLight{};
    Send(
        kNoPublish, kGfxCmd_DisableLights, [&](GfxThreadableDevice& real) { real.DisableLights(startLight); },
        SInt32(startLight));
}

void GfxDeviceClient::SetLight(SInt32 light, const GfxVertexLight& data)
{
    // An index outside the range is dropped before the mirrors, the built-in parameters or the
    // stream are touched, which also keeps the array access inside its bounds.
    if (light < 0 || light >= kMaxSupportedVertexLights)
        return;
    m_Lights[light] = data;
    SetBuiltinLight(light, data);
    Send(
        kNoPublish, kGfxCmd_SetLight, [&](GfxThreadableDevice& real) { real.SetLight(light, data); }, SInt32(light),
        data);
}

void GfxDeviceClient::SetAmbient(const float ambient[4])
{
    std::memcpy(m_Ambient, ambient, sizeof(m_Ambient));
    Send(
        kNoPublish, kGfxCmd_SetAmbient, [&](GfxThreadableDevice& real) { real.SetAmbient(ambient); },
        GfxCmdFloat4{{ambient[0], ambient[1], ambient[2], ambient[3]}});
}

// ---- Frames and presents ----

bool GfxDeviceClient::IsValidForRendering()
{
    // In threaded use only the worker's own flag is read. The real device belongs to the other
    // thread, so asking it from here would race with the rendering.
    if (m_Threaded)
        return m_Worker == nullptr || !m_Worker->IsInvalid();
    return m_RealDevice == nullptr || m_RealDevice->IsValidForRendering();
}

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (m_Serializing) {
        // Waits for the present that was asked to signal, before any command of the new frame is
        // written. This keeps the client from running ahead of the worker by frame after frame.
        if (m_PresentPending) {
            m_Worker->WaitForPresent();
            m_PresentPending = false;
        }
        WriteCommand(kGfxCmd_BeginFrame);
    } else {
        m_RealDevice->BeginFrame();
    }
    if (m_RealDevice != nullptr)
        m_Reserved198 = m_Threaded ? m_Reserved198 : m_RealDevice->Reserved198();
}

void GfxDeviceClient::EndFrame()
{
    // A second EndFrame, or one without a BeginFrame, is ignored, so begin and end commands stay
    // paired in the stream.
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    Send(kNoPublish, kGfxCmd_EndFrame, [&](GfxThreadableDevice& real) { real.EndFrame(); });
}

void GfxDeviceClient::PresentFrame() { PresentFrameWithCount(nullptr); }

void GfxDeviceClient::PresentFrameWithCount(const VexilFrameStats* record)
{
    m_Stats.ResetFrame();
    if (m_Serializing) {
        // Only the first present after a wait asks for a signal. If two presents are sent without
        // a BeginFrame between them, the first carries 1 and the second 0, so the one wait in
        // BeginFrame meets exactly one signal. The present number goes up for both.
        const bool signal = !m_PresentPending;
        m_PresentPending = true;
        ++m_PresentNumber;
        WriteCommand(kGfxCmd_PresentFrame);
        // The second flag tells the reader whether a statistics record follows, so flag and record
        // must always be written together.
        Write(GfxCmdPresent{UInt8(signal ? 1 : 0), UInt8(record != nullptr ? 1 : 0), {}, m_PresentNumber});
        if (record != nullptr)
            Write(*record);
        Submit();
    } else {
        m_RealDevice->PresentFrameWithCount(record);
    }
}

bool GfxDeviceClient::IsValidState()
{
    // With no real device there is nothing that could be lost, so the state counts as valid. For a
    // threaded client the answer ends with the worker's flag; the real device is asked only when
    // it runs on this thread.
    if (m_RealDevice == nullptr)
        return true;
    if (m_Worker != nullptr && m_Worker->IsInvalid())
        return false;
    return m_Threaded || m_RealDevice->IsValidState();
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    if (m_Worker != nullptr && m_Worker->IsInvalid())
        return false;  // the stream is out of step: nothing here can bring it back
    // Reached only by a client that is not threaded, since for a threaded one IsValidState is
    // false only when the worker is invalid, and that has returned above. Resources are released
    // before the device is told to recover, and an open frame is closed first and opened again
    // only after success.
    ReleaseGfxResources(7);
    const bool wasInsideFrame = m_InsideFrame;
    if (wasInsideFrame)
        EndFrame();
    AcquireContext();
    const bool recovered = m_RealDevice->HandleInvalidState();
    ReleaseContext();
    if (wasInsideFrame && recovered)
        BeginFrame();
    return recovered;
}

void GfxDeviceClient::ResetDynamicResources() { GetRealGfxDevice().ResetDynamicResources(); }

void GfxDeviceClient::FinishRendering()
{
    // When the real device can be used from this thread it is called directly; otherwise the
    // request must go through the stream, behind the commands already written, as those are what
    // is to be finished.
    if (AnswersDirectly()) {
        m_RealDevice->FinishRendering();
        return;
    }
    SendSynchronous([&] { WriteCommand(kGfxCmd_FinishRendering); });
}

// ---- CPU fences ----

UInt32 GfxDeviceClient::InsertCPUFence()
{
    // Without threading there is nothing to wait for, so fences are all 0 and WaitOnCPUFence
    // returns at once.
    if (!m_Threaded)
        return 0;
    WriteCommand(kGfxCmd_InsertCPUFence);
    Submit();
    return ++m_CPUFence;
}

// Names the fence that the next InsertCPUFence will return, without inserting it: after fence 7
// both give 8. Waiting for it before it is inserted fails the check in WaitOnCPUFence.
UInt32 GfxDeviceClient::GetNextCPUFence() { return m_Threaded ? m_CPUFence + 1 : 0; }

void GfxDeviceClient::WaitOnCPUFence(UInt32 fence)
{
    if (!m_Threaded)
        return;
    // Differences in 32 bits: the counters may wrap.
    VEXIL_FAIL_IF(SInt32(fence - m_CPUFence) >= 1, "CPU fence is invalid or very old!");
    // The check above compares by signed difference: with the counter at 1 after wrapping, fence
    // 0xFFFFFFFF gives -2 and is accepted as old, while fence 2 gives 1 and is refused as not yet
    // inserted.
    m_Worker->WaitForCPUFence(fence);
}

// ---- Context borrowing ----

void GfxDeviceClient::AcquireContext()
{
    // Only a worker thread holds the context to lend (a ring without a thread is never read).
    if (!m_Threaded || !HasWorkerThread())
        return;
    // Borrows nest. Only the outermost one moves the context, and it takes as many releases to
    // give it back.
    if (m_ContextBorrows++ != 0)
        return;
    // The worker must have let go of the context before this thread takes it, hence the wait for
    // its reply. By then it has also worked through the commands written earlier, so direct calls
    // cannot overtake them. Serializing is switched off last, and from there on operations go
    // straight to the real device.
    WriteCommand(kGfxCmd_ReleaseThreadOwnership);
    Submit();
    WaitForWorker();
    m_RealDevice->AcquireContext();
    SetGfxRenderThread();
    m_Serializing = false;
}

void GfxDeviceClient::ReleaseContext()
{
    if (!m_Threaded || !HasWorkerThread() || m_ContextBorrows == 0)
        return;  // an unmatched release lends nothing back
    if (--m_ContextBorrows != 0)
        return;
    // The reverse order of the borrow: this thread lets go first, and only then is the worker told
    // to take the context. The wait means the worker owns it again when this returns.
    m_RealDevice->ReleaseContext();
    m_Serializing = true;
    WriteCommand(kGfxCmd_AcquireThreadOwnership);
    Submit();
    WaitForWorker();
}

// ---- Statistics ----

void GfxDeviceClient::ResetFrameStats()
{
    m_Stats.ResetFrame();
    Send(kNoPublish, kGfxCmd_ResetFrameStats, [&](GfxThreadableDevice& real) { real.ResetFrameStats(); });
}

void GfxDeviceClient::BeginFrameStats()
{
    m_Stats.ResetFrame();
    m_Stats.BeginFrame();
    // The stream's waiting time is a running total, so the value at the start is kept and
    // EndFrameStats takes the difference.
    m_FrameWaitStart = m_CurrentStream->GetWriterWaitTime();
    Send(kNoPublish, kGfxCmd_BeginFrameStats, [&](GfxThreadableDevice& real) { real.BeginFrameStats(); });
}

void GfxDeviceClient::EndFrameStats()
{
    m_Stats.EndFrame();
    // The time spent waiting for room in the ring is the worker's, not this frame's.
    const UInt64 waited = UInt64((m_CurrentStream->GetWriterWaitTime() - m_FrameWaitStart) * 1e9);
    // The wait is turned from seconds into billionths to match the ticks: 2 ms of waiting takes
    // off 2,000,000. The values are unsigned, so a wait longer than the measured frame must give 0
    // and not wrap to a huge number.
    m_Stats.frameTicks = m_Stats.frameTicks > waited ? m_Stats.frameTicks - waited : 0;
    Send(kNoPublish, kGfxCmd_EndFrameStats, [&](GfxThreadableDevice& real) { real.EndFrameStats(); });
}

void GfxDeviceClient::SaveStats()
{
    GfxDevice::SaveStats();
    Send(kNoPublish, kGfxCmd_SaveStats, [&](GfxThreadableDevice& real) { real.SaveStats(); });
}

void GfxDeviceClient::RestoreStats()
{
    GfxDevice::RestoreStats();
    Send(kNoPublish, kGfxCmd_RestoreStats, [&](GfxThreadableDevice& real) { real.RestoreStats(); });
}

void GfxDeviceClient::CollectWorkerStats()
{
    if (m_Threaded) {
        // Reads what the worker has already made available and then asks for a fresh collection,
        // so the counters answer an earlier request and lag behind. In exchange the client does
        // not wait. Without threading they are copied from the real device directly.
        m_Worker->GetLastStats(m_Stats);
        WriteCommand(kGfxCmd_CollectWorkerStats);
        Submit();
    } else if (m_RealDevice != nullptr) {
        m_Stats.CopyCountersFrom(m_RealDevice->GetFrameStats());
    }
}

// ---- Recording ----

void GfxDeviceClient::SetRecordingContext(SInt32 depth)
{
    // Depth 0 selects the context of normal operation and depth 1 the growable one. Context and
    // stream are switched together, because the writing methods use the stream while fog, patches
    // and shaders go to the context.
    m_CurrentContext = m_Contexts[std::min(depth, SInt32(1))].get();
    m_CurrentStream = &m_CurrentContext->stream;
}

bool GfxDeviceClient::BeginRecording()
{
    VEXIL_ASSERT(m_RecordingDepth == 0);  // one recording context besides normal operation
    // Taken before the switch: it still refers to the normal context afterwards, so its active
    // shaders can be copied into the recording one.
    const RecordingContext& previous = *m_CurrentContext;
    ++m_RecordingDepth;
    SetRecordingContext(m_RecordingDepth);
    std::memcpy(m_CurrentContext->activeShaders, previous.activeShaders, sizeof(previous.activeShaders));
    // The shaders copied above are only a starting point; this flag starts false so that the list
    // can tell whether the recording itself set any.
    m_CurrentContext->shadersSet = false;
    m_CurrentContext->stencilRefBits = 0;
    // Even a forwarding client has to write its commands now. EndRecording sets this back
    // according to the kind of client.
    m_Serializing = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** outList, const Tessary::PropertySheet* values)
{
    // Cleared first, so the caller finds null on each path that returns false.
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth == 0)
        return false;
    RecordingContext& context = *m_CurrentContext;
    // The end marker has to be in the stream before the list takes the buffer and its size, or a
    // replay would not know where to stop.
    WriteCommand(kGfxCmd_DisplayListEnd);
    ThreadedDisplayList* list =
        VexilNew<ThreadedDisplayList>(kMemGfxThread, *this, context.stream.GetBuffer(), context.stream.GetDataSize());
    // Everything the list needs is taken out of the context here, before Reset makes the context
    // ready for the next recording.
    list->m_Patches = context.patches;
    list->m_ShadersSet = context.shadersSet;
    std::memcpy(list->m_ActiveShaders, context.activeShaders, sizeof(context.activeShaders));
    list->m_StencilRefBits = context.stencilRefBits;
    list->m_CalledLists = context.calledLists;
    list->m_FogState = context.fogRecordOffset;
    // An offset of 0 or more means that the recording ended with fog switched on. The list then
    // gets its own copy of the record, together with the patches that fall inside it, and the
    // state 0. A negative value is passed on unchanged.
    if (context.fogRecordOffset >= 0) {
        const size_t start = size_t(context.fogRecordOffset);
        const UInt8* record = static_cast<const UInt8*>(context.stream.GetBuffer()) + start;
        list->m_FogCopy.assign(record, record + sizeof(GfxFogParams));
        auto copyInside = [start](const dynamic_array<GpuProgramPatch>& from, dynamic_array<GpuProgramPatch>& to) {
            for (const GpuProgramPatch& patch : from)
                if (patch.offset >= start && patch.offset < start + sizeof(GfxFogParams)) {
                    // Offsets in the copy count from the start of the fog record: with the record
                    // at 100, a patch at 104 becomes 4. Patches outside the record are left out,
                    // as they would point beyond the copy.
                    GpuProgramPatch rebased = patch;
                    rebased.offset -= start;
                    to.push_back(rebased);
                }
        };
        copyInside(context.patches.floats, list->m_FogPatches.floats);
        copyInside(context.patches.vectors, list->m_FogPatches.vectors);
        copyInside(context.patches.matrices, list->m_FogPatches.matrices);
        copyInside(context.patches.buffers, list->m_FogPatches.buffers);
        list->m_FogState = 0;
    }
    // Saved before the context is reset, as the result is needed only after the list has been
    // called.
    const bool failed = context.failed;
    context.Reset();
    --m_RecordingDepth;
    // The client must be back in its normal mode and on its normal stream before the list is
    // called below; otherwise the call would be written into the recording context that has just
    // been emptied.
    m_Serializing = m_RecordingDepth > 0 || m_Threaded;
    SetRecordingContext(m_RecordingDepth);

    list->Call(values);  // the recorded commands were only written
    // The commands have taken effect once by now, even for a failed recording. Only the list
    // itself is given up, so it is not replayed later with something missing.
    if (failed) {
        list->Release(kMemGfxThread);
        return false;
    }
    // The caller becomes the holder of the list and has to release it. Without an out pointer
    // nobody could, so it is released here and the recording amounts to a single run of its
    // commands.
    if (outList != nullptr)
        *outList = list;
    else
        list->Release(kMemGfxThread);
    return true;
}
