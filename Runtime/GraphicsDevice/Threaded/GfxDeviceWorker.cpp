// The device worker: reads one command at a time (the client's writer mirror), substitutes real handles for the
// client objects it names and calls the real device. Synchronous commands store their answer, then a full
// barrier, then the reply signal; the client reads the answer only after waking.
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/Internal/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/Internal/ThreadedObjects.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace {
// Number of the last command that ran to its end, one value for the whole process. RunCommand()
// stores it after its switch, so while a command runs it still names the one before. It is for
// diagnosis and orders no other memory, hence the relaxed accesses.
std::atomic<SInt32> s_LastCommand{0};

// Takes the next value from the stream. The type and the order of these calls decide which bytes
// are taken, so they must mirror what the writer put in, field by field.
template <class T>
T Read(CommandStreamBuffer& stream)
{
    return stream.ReadValueType<T>();
}
// Pointers travel as void* and are cast straight back. Such a cast makes no adjustment between
// base and derived class, so the writer must have stored the address as a T*.
template <class T>
T* ReadPointer(CommandStreamBuffer& stream)
{
    return static_cast<T*>(stream.ReadValueType<void*>());
}
}  // namespace

// Can be called from a thread other than the worker's; the number may then already be out of date.
SInt32 GetLastGfxCommand() { return s_LastCommand.load(std::memory_order_relaxed); }

// Starts on the main stream. The replay streams are made up front, one for each nesting level, so
// entering a display list later only has to point an existing stream at the list's bytes.
GfxDeviceWorker::GfxDeviceWorker(SInt32 replayLevels, CommandStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_ReplayLevels(replayLevels)
{
    for (SInt32 i = 0; i < replayLevels; ++i)
        m_ReplayStreams.push_back(std::make_unique<CommandStreamBuffer>());
    // Runs parallel to m_ReplayStreams: entry i is the list being replayed at level i, or null
    // when that level is idle.
    m_ReplayedLists.assign(size_t(replayLevels), nullptr);
    m_SharedStats.ResetFrame();
}

// Waits for the thread before touching the device. Nothing here asks the thread to stop, so the
// quit command must already have been sent, or Abandon() called after a fault, or the wait would
// not end.
GfxDeviceWorker::~GfxDeviceWorker()
{
    // Without a worker thread the context was never handed over, so only this branch has to take
    // it back before the device is destroyed.
    if (m_Thread != nullptr) {
        m_Thread->WaitForExit(1);
        m_Thread.reset();
        // The thread let the context go when it ended: the real device is destroyed with it current here.
        if (m_RealDevice != nullptr)
            m_RealDevice->AcquireContext();
    }
    SetGfxRenderThread();
    if (m_RealDevice != nullptr)
        DestroyRealGfxDevice();
    m_RealDevice = nullptr;
}

// Creates the real device and, if asked, the thread that will drive it. Returns null when the
// factory gives no GfxThreadableDevice or the thread cannot be started; in both cases the device
// is already deleted and m_RealDevice is null. With startThread false the context stays with the
// calling thread and m_Thread stays empty.
GfxThreadableDevice* GfxDeviceWorker::Startup(SInt32 rendererType, bool startThread, bool factoryFlag,
                                              GfxDevice* (*factory)(SInt32, bool))
{
    GfxDevice* device = factory(rendererType, factoryFlag);
    // The cast gives null for a null device as well as for one of another type. Deleting null does
    // nothing, so both cases can share the branch below.
    GfxThreadableDevice* real = dynamic_cast<GfxThreadableDevice*>(device);
    if (real == nullptr) {
        delete device;
        return nullptr;
    }
    // Must be set before the thread runs, because ThreadEntry() uses m_RealDevice in its first
    // step.
    m_RealDevice = real;
    SetRealGfxDevice(real);
    if (startThread) {
        m_Thread = std::make_unique<Thread>();
        m_Thread->SetName("VexilGfxDeviceWorker");
        // A graphics context such as OpenGL ES's can be current on just one thread at a time, so
        // this thread lets go before the new one acquires it.
        real->ReleaseContext();
        // When the thread does not start, the steps above are undone: the context comes back here
        // so that the device is deleted with it current, and the global pointer is cleared first
        // so that it does not outlive the device.
        if (!m_Thread->Run(&GfxDeviceWorker::ThreadEntry, this, 0, GetThreadProcessorMask())) {
            m_Thread.reset();
            real->AcquireContext();
            SetRealGfxDevice(nullptr);
            delete real;
            m_RealDevice = nullptr;
            return nullptr;
        }
        m_Thread->SetPriority(GetThreadPriority());
    }
    return real;
}

// Body of the worker thread. It takes the context before anything else, since
// OnCreatedBehindFront() and the commands after it work on the real device from this thread.
void* GfxDeviceWorker::ThreadEntry(void* data)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(data);
    worker.m_RealDevice->AcquireContext();
    SetGfxRenderThread();
    worker.m_RealDevice->OnCreatedBehindFront();
    worker.RunLoop();
    // RunLoop() returns both after a quit and after an unknown command. Only the second leaves the
    // worker invalid, and then the client may still be writing and waiting, so the stream has to
    // be drained.
    if (worker.IsInvalid())
        worker.DrainAfterFault();
    // The context goes back with the thread, so that the owner's thread can destroy the device on it.
    if (worker.HoldsContext())
        worker.m_RealDevice->ReleaseContext();
    return nullptr;
}

// Looks at m_CurrentStream afresh for each command, because a display list command points it at
// the list and the list's end points it back. Lists called from the ring are thus replayed by this
// same loop, without recursion.
void GfxDeviceWorker::RunLoop()
{
    // RunCommand() sets m_Quit on the thread that runs this loop, so a relaxed load is enough to
    // see it on the next pass.
    while (!m_Quit.load(std::memory_order_relaxed)) {
        if (!RunCommand(*m_CurrentStream))
            break;
    }
}

// Both the reply and the present semaphore are raised through here, because answers such as
// *r.result are plain stores that need the fence to be seen by the woken thread.
void GfxDeviceWorker::Signal(Semaphore& semaphore)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    semaphore.Signal();
}

// Takes one reply signal. In normal running a synchronous command raises exactly one, so the
// client must wait exactly once for each; an extra wait would use up the answer of the next
// command.
void GfxDeviceWorker::WaitForReply()
{
    // Once invalid, nothing will answer: the fault itself woke the one call that was waiting.
    if (!IsInvalid())
        m_ReplySemaphore.WaitForSignal();
}

// To be paired with a present whose record asks for the signal; other presents do not raise this
// semaphore.
void GfxDeviceWorker::WaitForPresent()
{
    if (!IsInvalid())
        m_PresentSemaphore.WaitForSignal();
}

// Polls about once a millisecond until the counter has reached the given fence. An invalid worker
// ends the wait too, since its counter no longer moves.
void GfxDeviceWorker::WaitForCPUFence(UInt32 fence)
{
    // The signed difference keeps the comparison right when the 32-bit counter wraps. With fence 2
    // and 0xFFFFFFFF completed the difference is 3, so the wait goes on; with 5 and 5 it is 0 and
    // the wait ends. This holds while the two are less than 2^31 apart.
    while (SInt32(fence - GetCompletedFence()) > 0 && !IsInvalid())
        SleepSeconds(0.001);
}

// Copies the figures that the last CollectWorkerStats command published, not the device's live
// ones; before the first such command they are as the constructor's ResetFrame() left them. The
// lock keeps the copy from mixing two collections.
void GfxDeviceWorker::GetLastStats(GfxDeviceStats& stats)
{
    AutoLock lock(m_StatsLock);
    stats.CopyCountersFrom(m_SharedStats);
}

// Ends the drain after a fault. The normal loop does not look at this flag, so it does not stop a
// worker that is still running commands.
void GfxDeviceWorker::Abandon() { m_Abandoned.store(true, std::memory_order_release); }

// Logs the last completed command along with the unknown one: if that command read too few or too
// many bytes, it is where the stream went out of step.
void GfxDeviceWorker::ReportUnhandledCommand(SInt32 previous, SInt32 command, CommandStreamBuffer&)
{
    VEXIL_ERROR(FormatString("Gfx command not handled: %d (Last command: %d)", command, previous).c_str());
}

void GfxDeviceWorker::DrainAfterFault()
{
    // Nothing after the fault can be trusted, but the client must not block on a full ring or a reply: read
    // and hand back words until the client gives the worker up, answering every wait on the way.
    CommandStreamBuffer& stream = *m_MainStream;
    // Works on the main stream even when the fault came from a replayed list, because that is
    // where the client writes. Space goes back after the first word and then after every 256
    // words, that is every 1024 bytes, with a reply signal each time.
    for (UInt32 words = 0; !m_Abandoned.load(std::memory_order_acquire); ++words) {
        stream.GetReadDataPointer(4, 4);
        if ((words & 255) == 0) {
            stream.ReadRelease();
            Signal(m_ReplySemaphore);
        }
    }
    // Hands back the words read since the last multiple of 256 and wakes a call that began to wait
    // in the meantime.
    stream.ReadRelease();
    Signal(m_ReplySemaphore);
}

// Swapping with an empty vector really gives the memory back; clear() would keep the capacity. The
// texture uploads call this once the device has had the data, so that one large texture does not
// stay allocated.
void GfxDeviceWorker::FreeTemporaryBuffer() { std::vector<UInt8>().swap(m_Temporary); }

// Finds the bytes that belong to a command, which arrive in one of three ways: as an address, in
// chunks or whole inside the stream. The result points at the client's memory, at m_Temporary or
// into the stream, so the caller must be done with it before its final ReadRelease() and before
// m_Temporary is used again. A size of 0 sent in the stream gives null.
const void* GfxDeviceWorker::ReadDataBlock(CommandStreamBuffer& stream, size_t size, bool byAddress)
{
    // Only the address was sent, so the stream can be released at once. The bytes themselves must
    // stay valid in the client's memory until the command has run.
    if (byAddress) {
        const void* data = stream.ReadValueType<const void*>();
        stream.ReadRelease();
        return data;
    }
    // A block of this kind is put together in m_Temporary, because the device expects one
    // contiguous piece. The writer must have made the same choice for the same size, or the two
    // sides would fall out of step.
    if (GfxBlockGoesInChunks(stream, size)) {
        m_Temporary.resize(size);
        stream.ReadBlock(m_Temporary.data(), UInt32(size), 4, kGfxCommandChunkSize);
        return m_Temporary.data();
    }
    // Gives back the command and its record before the block is fetched, so that the writer has
    // that room for the block itself.
    stream.ReadRelease();
    if (size == 0)
        return nullptr;
    // The padded size is consumed rather than the raw one, so the next read starts where the
    // writer went on after its padding.
    return stream.GetReadDataPointer(GfxAlign4(size), 4);
}

// Carries out a whole begin, copy and end on the real buffer from data the client has already
// finished writing. The data is read before the range is checked, so a refused write still leaves
// the stream at the next command.
void GfxDeviceWorker::RunBufferRangeWrite(CommandStreamBuffer& stream, bool indices)
{
    const GfxCmdBufferRange range = Read<GfxCmdBufferRange>(stream);
    const UInt8* data = static_cast<const UInt8*>(ReadDataBlock(stream, size_t(range.size), false));
    GfxBuffer* real = indices ? static_cast<GfxBuffer*>(RealBuffer(static_cast<IndexBuffer*>(range.buffer)))
                              : static_cast<GfxBuffer*>(RealBuffer(static_cast<VertexBuffer*>(range.buffer)));
    // In 64 bits: offset + size may not wrap past the buffer's end.
    const UInt64 bufferSize = real != nullptr ? UInt64(real->GetBufferSize()) : 0;
    // Offset and size are each held against the buffer first, so their sum cannot wrap. For a
    // buffer of 100 bytes, offset 80 with size 20 passes, while offset 80 with size 30 fails on
    // the sum of 110. A missing real buffer is refused as well.
    if (real == nullptr || range.offset > bufferSize || range.size > bufferSize ||
        range.offset + range.size > bufferSize) {
        VEXIL_ERROR(indices ? "Illegal offset/size in BeginWriteIndices()"
                            : "Illegal offset/size in BeginWriteVertices()");
        stream.ReadRelease();
        return;
    }
    void* memory =
        indices ? m_RealDevice->BeginIndexBufferWrite(static_cast<IndexBuffer*>(real), range.offset, range.size)
                : m_RealDevice->BeginVertexBufferWrite(static_cast<VertexBuffer*>(real), range.offset, range.size);
    // The device may decline to give memory. Then nothing is copied and the matching end call is
    // left out too, since no write was begun.
    if (memory != nullptr) {
        std::memcpy(memory, data, size_t(range.size));
        if (indices)
            m_RealDevice->EndIndexBufferWrite(static_cast<IndexBuffer*>(real), range.size);
        else
            m_RealDevice->EndVertexBufferWrite(static_cast<VertexBuffer*>(real), range.size);
    }
    // Comes after the copy because data may point straight into the stream; once released, the
    // client may overwrite those bytes.
    stream.ReadRelease();
}

// Leaves the innermost display list and goes back to the stream that called it. Must not be called
// at depth 0. From depth 2 the depth becomes 1, entry 1 is cleared and reading goes on in replay
// stream 0; from depth 1 it goes on in the main stream.
void GfxDeviceWorker::EndDisplayList()
{
    --m_ReplayDepth;
    ThreadedDisplayList* list = m_ReplayedLists[size_t(m_ReplayDepth)];
    m_ReplayedLists[size_t(m_ReplayDepth)] = nullptr;
    m_CurrentStream = m_ReplayDepth > 0 ? m_ReplayStreams[size_t(m_ReplayDepth - 1)].get() : m_MainStream;
    // The reference is dropped last, when m_CurrentStream no longer reads from the list, because
    // this release may free the list and the bytes it holds.
    if (list != nullptr)
        list->Release(kMemGfxThread);
}

// Replays a list to its end before returning, including the lists it calls, where the display list
// command merely switches streams and leaves the rest to the loop. A null list, or one nested
// deeper than the levels allow, is ignored.
void GfxDeviceWorker::CallImmediate(ThreadedDisplayList* list)
{
    if (list == nullptr || m_ReplayDepth >= m_ReplayLevels)
        return;
    // The list is kept alive for the replay by a reference of its own, which EndDisplayList()
    // gives back.
    list->AddRef();
    const SInt32 level = m_ReplayDepth;
    m_ReplayedLists[size_t(level)] = list;
    m_ReplayStreams[size_t(level)]->InitReadOnly(list->GetBytes().data(), UInt32(list->GetBytes().size()));
    m_CurrentStream = m_ReplayStreams[size_t(level)].get();
    ++m_ReplayDepth;
    // The depth, not the end command, tells when this list is done. Called at level 0 the list
    // runs at depth 1; a list inside it raises that to 2 and its end brings it back to 1, so the
    // loop goes on until the outer end gives 0.
    while (m_ReplayDepth > level) {
        if (!RunCommand(*m_CurrentStream)) {
            // A list out of step: abandon it (and whatever it called) rather than read garbage.
            while (m_ReplayDepth > level)
                EndDisplayList();
            break;
        }
    }
}

// Runs one command and returns false only for a number it does not know. Each case must consume
// precisely the operands its writer stored, even when it has no use for them, or the next command
// number is read from the wrong place. Where a command has several separate operands, all but the
// last are read into locals first, because C++ leaves the order in which call arguments are
// evaluated open.
bool GfxDeviceWorker::RunCommand(CommandStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_RealDevice;
    const SInt32 command = Read<SInt32>(stream);
    // Kept for the report of an unknown command, so that the log can name the command before it.
    const SInt32 previous = s_LastCommand.load(std::memory_order_relaxed);
    switch (command) {
    case kGfxCmd_InvalidateState:
        device.InvalidateState();
        break;
    case kGfxCmd_SetStoredModeValue:
        device.SetStoredModeValue(Read<SInt32>(stream));
        break;
    case kGfxCmd_Clear: {
        const GfxCmdClear clear = Read<GfxCmdClear>(stream);
        device.Clear(UInt32(clear.flags), clear.color, clear.depth, clear.stencil);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SetUserBackfaceMode:
        // Booleans are sent as 32-bit integers, and a value other than 0 means true.
        device.SetUserBackfaceMode(Read<SInt32>(stream) != 0);
        break;
    case kGfxCmd_SetForceCullMode:
        device.SetForceCullMode(GfxCullMode(Read<SInt32>(stream)));
        break;
    case kGfxCmd_SetInvertProjectionMatrix:
        device.SetInvertProjectionMatrix(Read<SInt32>(stream) != 0);
        break;
    // The client made its own object and does not wait here; the worker fills in the real state
    // later. The client can name the object in further commands at once, because they run in order
    // and so find realState already set.
    case kGfxCmd_CreateBlendState: {
        ClientBlendState* state = ReadPointer<ClientBlendState>(stream);
        state->realState = device.CreateBlendState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateDepthState: {
        ClientDepthState* state = ReadPointer<ClientDepthState>(stream);
        state->realState = device.CreateDepthState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateStencilState: {
        ClientStencilState* state = ReadPointer<ClientStencilState>(stream);
        state->realState = device.CreateStencilState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateRasterState: {
        ClientRasterState* state = ReadPointer<ClientRasterState>(stream);
        state->realState = device.CreateRasterState(state->sourceState);
        break;
    }
    case kGfxCmd_SetBlendState: {
        // Read into a local before the float. With both reads inside the call the compiler could
        // take the float first and get the pointer's bytes.
        const DeviceBlendState* state = ReadPointer<const DeviceBlendState>(stream);
        device.SetBlendState(RealState(state), Read<float>(stream));
        break;
    }
    case kGfxCmd_SetDepthState:
        device.SetDepthState(RealState(ReadPointer<const DeviceDepthState>(stream)));
        break;
    case kGfxCmd_SetStencilState: {
        const DeviceStencilState* state = ReadPointer<const DeviceStencilState>(stream);
        device.SetStencilState(RealState(state), Read<SInt32>(stream));
        break;
    }
    case kGfxCmd_SetRasterState:
        device.SetRasterState(RealState(ReadPointer<const DeviceRasterState>(stream)));
        break;
    case kGfxCmd_SetSRGBWrite:
        device.SetSRGBWrite(Read<SInt32>(stream) != 0);
        break;
    case kGfxCmd_SetWorldMatrix:
        device.SetWorldMatrix(Read<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetViewMatrix:
        device.SetViewMatrix(Read<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetProjectionMatrix:
        device.SetProjectionMatrix(Read<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetLODFade:
        device.SetLODFade(Read<float>(stream));
        break;
    case kGfxCmd_SetScaleOffsetVector: {
        const GfxCmdFloat4 v = Read<GfxCmdFloat4>(stream);
        device.SetScaleOffsetVector(Vector4f(v.v[0], v.v[1], v.v[2], v.v[3]));
        break;
    }
    case kGfxCmd_SetOddNegativeScale:
        // Only the low byte counts: 1 gives true, while 256 gives false.
        device.SetOddNegativeScale((Read<SInt32>(stream) & 0xFF) != 0);
        break;
    case kGfxCmd_SetFixedFunctionLighting: {
        const GfxCmdFixedFunctionLighting record = Read<GfxCmdFixedFunctionLighting>(stream);
        GfxFixedFunctionLighting lighting;
        lighting.lighting = record.lighting;
        lighting.separateSpecular = record.separateSpecular;
        lighting.colorMaterial = UInt8(record.colorMaterial);
        device.SetFixedFunctionLighting(lighting);
        break;
    }
    case kGfxCmd_SetMaterial:
        device.SetMaterial(Read<GfxMaterialParams>(stream));
        break;
    case kGfxCmd_SetColor:
        device.SetColor(Read<GfxCmdFloat4>(stream).v);
        break;
    case kGfxCmd_SetViewport: {
        const GfxCmdRect r = Read<GfxCmdRect>(stream);
        device.SetViewport(r.x, r.y, r.width, r.height);
        break;
    }
    case kGfxCmd_SetScissorRect: {
        const GfxCmdRect r = Read<GfxCmdRect>(stream);
        device.SetScissorRect(r.x, r.y, r.width, r.height);
        break;
    }
    case kGfxCmd_DisableScissor:
        device.DisableScissor();
        break;
    // Count and stages are taken from the client's object rather than from the stream, so the set
    // must stay unchanged until this has run. The handle the device returns is kept in the set for
    // the later set and delete commands.
    case kGfxCmd_CreateTextureCombiners: {
        ClientDeviceTextureCombiners* set = ReadPointer<ClientDeviceTextureCombiners>(stream);
        const GfxCmdCombinerShape shape = Read<GfxCmdCombinerShape>(stream);
        set->realHandle = device.CreateTextureCombiners(set->count, set->stages.data(), nullptr,
                                                        shape.hasVertexColor != 0, shape.usesAddSpecular != 0);
        break;
    }
    // The client's object is freed here and not by the client, since commands queued earlier may
    // still name it. This must be the last command that does.
    case kGfxCmd_DeleteTextureCombiners: {
        ClientDeviceTextureCombiners* set = ReadPointer<ClientDeviceTextureCombiners>(stream);
        if (set->realHandle != nullptr)
            device.DeleteTextureCombiners(set->realHandle);
        delete set;
        break;
    }
    case kGfxCmd_SetTextureCombiners: {
        ClientDeviceTextureCombiners* set = ReadPointer<ClientDeviceTextureCombiners>(stream);
        const size_t n = size_t(set->count);
        // Three arrays lie back to back, with 16 bytes per stage in each: bindings, then scales,
        // then colours. For 4 stages that is 192 bytes, with the arrays at offsets 0, 64 and 128.
        // They are read even if there is no real handle, so that the stream stays in step.
        const UInt8* arrays = static_cast<const UInt8*>(stream.GetReadDataPointer(UInt32(n * 48), 16));
        if (set->realHandle != nullptr)
            device.SetTextureCombinersThreadable(set->realHandle, reinterpret_cast<const GfxTextureBinding*>(arrays),
                                                 reinterpret_cast<const Vector4f*>(arrays + n * 16),
                                                 reinterpret_cast<const Vector4f*>(arrays + n * 32));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SetTexture: {
        const GfxCmdSetTexture r = Read<GfxCmdSetTexture>(stream);
        device.SetTexture(ShaderType(r.stage), r.unit, r.samplerUnit, TextureID(r.texture),
                          TextureDimension(r.dimension), r.mipBias);
        break;
    }
    case kGfxCmd_SetTextureParams: {
        const GfxCmdSetTextureParams r = Read<GfxCmdSetTextureParams>(stream);
        device.SetTextureParams(TextureID(r.texture), TextureDimension(r.dimension), TextureFilterMode(r.filter),
                                TextureWrapMode(r.wrap), r.anisotropy, r.hasMipMaps != 0,
                                TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        break;
    }
    // Both counts come before the arrays, since the counts give the arrays' sizes.
    case kGfxCmd_SetMaterialProperties: {
        const SInt32 entries = Read<SInt32>(stream);
        const SInt32 values = Read<SInt32>(stream);
        auto* properties = static_cast<MaterialPropertyBlock::Property*>(
            const_cast<void*>(stream.GetReadDataPointer(UInt32(entries) * sizeof(MaterialPropertyBlock::Property), 4)));
        // The two arrays sit one after the other; the block reads them in place.
        auto* buffer = static_cast<float*>(const_cast<void*>(stream.GetReadDataPointer(UInt32(values) * 4, 4)));
        device.SetMaterialProperties(MaterialPropertyBlock(properties, size_t(entries), buffer, size_t(values)));
        // The block passed to the device was only a view of stream memory, so the space goes back
        // after the call and not before.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_CreateGpuProgram: {
        // Source, output and result are addresses in the client's memory. They stay valid because
        // the client waits for the signal below before it goes on.
        const GfxCmdCreateGpuProgram r = Read<GfxCmdCreateGpuProgram>(stream);
        *r.result = device.CreateGpuProgram(r.source, *r.output);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_SetShaders: {
        const GfxCmdSetShaders r = Read<GfxCmdSetShaders>(stream);
        const UInt8* buffers[kShaderTypeCount] = {};
        // A stage with size 0 has no bytes in the stream and keeps a null buffer. The others
        // follow one another in the order of the stage numbers.
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            if (r.valueSizes[stage] != 0)
                buffers[stage] =
                    static_cast<const UInt8*>(stream.GetReadDataPointer(GfxAlign4(r.valueSizes[stage]), 4));
        device.SetShadersThreadable(r.programs, r.params, buffers);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DestroySubProgram:
        device.DestroySubProgram(ReadPointer<Tessary::SubProgram>(stream));
        break;
    case kGfxCmd_CreateConstantBuffer: {
        const SInt32 name = Read<SInt32>(stream);
        device.CreateConstantBuffer(name, Read<SInt32>(stream));
        break;
    }
    case kGfxCmd_DisableLights:
        device.DisableLights(Read<SInt32>(stream));
        break;
    case kGfxCmd_SetLight: {
        const SInt32 index = Read<SInt32>(stream);
        device.SetLight(index, Read<GfxVertexLight>(stream));
        break;
    }
    case kGfxCmd_SetAmbient:
        device.SetAmbient(Read<GfxCmdFloat4>(stream).v);
        break;
    case kGfxCmd_EnableFog:
        device.EnableFog(Read<GfxFogParams>(stream));
        break;
    case kGfxCmd_DisableFog:
        device.DisableFog();
        break;
    case kGfxCmd_FinishAllAsyncJobs:
        device.FinishAllAsyncJobs();
        // The real device has just finished its jobs, so the client's handles have nothing left to
        // refer to. A later FinishAsyncJob for one of them finds no entry and does nothing.
        m_AsyncHandles.clear();
        stream.ReadRelease();
        break;
    case kGfxCmd_FinishAsyncJob: {
        const UInt32 handle = Read<UInt32>(stream);
        // The client's handle is translated to the device's own. One that is unknown, for instance
        // because it was finished before, is ignored; erasing the entry makes a second finish
        // harmless.
        auto found = m_AsyncHandles.find(handle);
        if (found != m_AsyncHandles.end()) {
            device.FinishAsyncJob(found->second);
            m_AsyncHandles.erase(found);
        }
        break;
    }
    case kGfxCmd_ExecuteAsync: {
        // A function pointer needs reinterpret_cast, because static_cast does not convert from
        // void* to a function type.
        JobFunc* function = reinterpret_cast<JobFunc*>(stream.ReadValueType<void*>());
        const SInt32 count = Read<SInt32>(stream);
        // A negative count is treated as 0, so that it does not turn into an enormous unsigned
        // size.
        std::vector<GfxAsyncVertexWrite> writes(size_t(std::max(count, SInt32(0))));
        for (GfxAsyncVertexWrite& write : writes) {
            write = Read<GfxAsyncVertexWrite>(stream);
            write.buffer = RealBuffer(write.buffer);
            // The client's handles name entries of the client's table; the real device finishes its own.
            const UInt32 real = device.GetAsyncJobHandles().Allocate();
            // The pair must be stored before the next line replaces the client's handle, which is
            // the key a later FinishAsyncJob looks for. A client handle that is used again simply
            // overwrites its old entry.
            m_AsyncHandles[write.handle] = real;
            write.handle = real;
        }
        device.ExecuteAsync(function, writes.data(), SInt32(writes.size()));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_BeginDynamicBatching: {
        const GfxCmdBeginDynamicBatching r = Read<GfxCmdBeginDynamicBatching>(stream);
        device.BeginDynamicBatching(r.channels, r.channelMask, r.stride, RealDeclaration(r.declaration),
                                    size_t(r.maxVertices), size_t(r.maxIndices), GfxPrimitiveType(r.topology));
        break;
    }
    case kGfxCmd_AddBatchingStats: {
        // The rectangle record merely carries three numbers here, and its height goes unused.
        const GfxCmdRect r = Read<GfxCmdRect>(stream);
        device.AddBatchingStats(r.x, r.y, r.width);
        break;
    }
    case kGfxCmd_DynamicBatchMesh: {
        // Vertices and indices come as addresses, not as bytes in the stream, so the client must
        // keep that memory as it is until the command has run.
        const GfxCmdDynamicBatchMesh r = Read<GfxCmdDynamicBatchMesh>(stream);
        BatchMeshVertexData vertices;
        vertices.vertices = r.vertices;
        vertices.stride = r.stride;
        vertices.channels = r.channels;
        device.DynamicBatchMesh(r.matrix, vertices, r.firstVertex, r.vertexCount, r.indices, r.indexCount,
                                r.transformFlags);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicBatchBillboards: {
        const SInt32 n = Read<SInt32>(stream);
        std::vector<const void*> addresses(size_t(std::max(n, SInt32(0))));
        for (const void*& address : addresses)
            address = stream.ReadValueType<const void*>();
        const SInt32 m = Read<SInt32>(stream);
        std::vector<SInt32> counts(size_t(std::max(m, SInt32(0))));
        for (SInt32& value : counts)
            value = Read<SInt32>(stream);
        if (!addresses.empty() && !counts.empty())
            device.DynamicBatchBillboards(addresses[0], counts[0]);
        break;
    }
    case kGfxCmd_DynamicBatchSprite: {
        // As with meshes, the record holds addresses of the sprite's vertices and indices, which
        // have to stay valid until this point.
        const GfxCmdDynamicBatchSprite r = Read<GfxCmdDynamicBatchSprite>(stream);
        BatchSpriteData sprite;
        sprite.vertices = r.vertices;
        sprite.vertexCount = r.vertexCount;
        sprite.indices = r.indices;
        sprite.indexCount = r.indexCount;
        device.DynamicBatchSprite(r.matrix, sprite, r.color);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_EndDynamicBatching:
        device.EndDynamicBatching(Read<UInt32>(stream));
        stream.ReadRelease();
        break;
    case kGfxCmd_AddStaticBatchingStats: {
        // Uses the rectangle record for three numbers, as AddBatchingStats does.
        const GfxCmdRect r = Read<GfxCmdRect>(stream);
        device.AddStaticBatchingStats(r.x, r.y, r.width);
        break;
    }
    case kGfxCmd_IncrementStatCounter:
        device.IncrementStatCounter();
        break;
    case kGfxCmd_ReleaseSharedMeshData:
        device.ReleaseSharedMeshData(ReadPointer<ThreadSharedObject>(stream));
        break;
    case kGfxCmd_ReleaseSharedTextureData:
        device.ReleaseSharedTextureData(ReadPointer<ThreadSharedObject>(stream));
        break;
    case kGfxCmd_CreateGPUSkinPoseBuffer: {
        // The client's object exists before the real buffer does; the commands after this one
        // reach the real buffer through it.
        ThreadedGPUSkinPoseBuffer* buffer = ReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        buffer->realBuffer = device.CreateGPUSkinPoseBuffer();
        break;
    }
    // The worker frees the client's object here, after the commands that were queued before and
    // might use it.
    case kGfxCmd_DeleteGPUSkinPoseBuffer: {
        ThreadedGPUSkinPoseBuffer* buffer = ReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        if (buffer->realBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(buffer->realBuffer);
        delete buffer;
        break;
    }
    case kGfxCmd_UpdateSkinPoseBuffer: {
        ThreadedGPUSkinPoseBuffer* buffer = ReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        const SInt32 bones = Read<SInt32>(stream);
        // Bones is a count of matrices, while the block is measured in bytes. A block that came in
        // chunks leaves m_Temporary allocated, so the next pose can reuse it.
        const void* data = ReadDataBlock(stream, size_t(bones) * sizeof(Matrix4x4f), false);
        device.UpdateSkinPoseBuffer(buffer->realBuffer, static_cast<const Matrix4x4f*>(data), bones);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SkinOnGPU: {
        const GfxCmdSkinOnGPU r = Read<GfxCmdSkinOnGPU>(stream);
        // The buffers and the pose buffer in the record are the client's objects, so they are
        // translated to real ones before the device sees them.
        device.SkinOnGPU(RealBuffer(r.destination), VertexStreamSource{RealBuffer(r.source.buffer), r.source.stride},
                         RealPoseBuffer(r.poseBuffer), RealBuffer(r.skinStream), r.vertexCount, r.bonesPerVertex,
                         r.channelMask, r.flushNow != 0);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_CreateColorRenderSurface: {
        // The object's address comes first and the record after it; the two are separate values in
        // the stream.
        ClientDeviceRenderSurface* surface = ReadPointer<ClientDeviceRenderSurface>(stream);
        const GfxCmdCreateColorSurface r = Read<GfxCmdCreateColorSurface>(stream);
        surface->realSurface =
            device.CreateColorRenderSurface(TextureID(r.texture), r.width, r.height, r.samples, r.volumeDepth,
                                            TextureDimension(r.dimension), RenderTextureFormat(r.format), r.flags);
        break;
    }
    case kGfxCmd_CreateDepthRenderSurface: {
        ClientDeviceRenderSurface* surface = ReadPointer<ClientDeviceRenderSurface>(stream);
        const GfxCmdCreateDepthSurface r = Read<GfxCmdCreateDepthSurface>(stream);
        surface->realSurface =
            device.CreateDepthRenderSurface(TextureID(r.texture), r.width, r.height, r.samples,
                                            TextureDimension(r.dimension), DepthBufferFormat(r.depthFormat), r.flags);
        break;
    }
    // The real surface goes first and the client's object second, as the address of the real one
    // is stored inside it.
    case kGfxCmd_DestroyRenderSurface: {
        ClientDeviceRenderSurface* surface = ReadPointer<ClientDeviceRenderSurface>(stream);
        if (surface->realSurface != nullptr)
            device.DestroyRenderSurface(surface->realSurface);
        delete surface;
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DiscardContents:
        device.DiscardContents(RealSurface(ReadPointer<RenderSurfaceBase>(stream)));
        break;
    case kGfxCmd_SetRenderTargets:
        device.SetRenderTargets(RealRenderTargetSetup(Read<RenderTargetSetup>(stream), device));
        stream.ReadRelease();
        break;
    case kGfxCmd_ResolveColorSurface: {
        // The source is read in a statement of its own. Two reads inside one call could be
        // evaluated in either order and so swap source and destination.
        RenderSurfaceBase* source = ReadPointer<RenderSurfaceBase>(stream);
        device.ResolveColorSurface(RealSurface(source), RealSurface(ReadPointer<RenderSurfaceBase>(stream)));
        break;
    }
    case kGfxCmd_ResolveDepthIntoTexture: {
        // Both surfaces come in a single record here, so the order of evaluation cannot mix them
        // up.
        const GfxCmdSurfacePair r = Read<GfxCmdSurfacePair>(stream);
        device.ResolveDepthIntoTexture(RealSurface(r.first), RealSurface(r.second));
        break;
    }
    case kGfxCmd_SetRenderSurfaceFlags: {
        const GfxCmdSurfaceFlags r = Read<GfxCmdSurfaceFlags>(stream);
        device.SetRenderSurfaceFlags(RealSurface(r.surface), r.setFlags, r.clearFlags);
        break;
    }
    case kGfxCmd_RegisterNativeTexture: {
        const GfxCmdRegisterNativeTexture r = Read<GfxCmdRegisterNativeTexture>(stream);
        device.RegisterNativeTexture(TextureID(r.texture), intptr_t(r.nativeTexture));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_UnregisterNativeTexture:
        device.UnregisterNativeTexture(TextureID(Read<SInt64>(stream)));
        stream.ReadRelease();
        break;
    case kGfxCmd_UploadTexture2D: {
        const GfxCmdUploadTexture2D r = Read<GfxCmdUploadTexture2D>(stream);
        // Bit 0 of uploadFlags says that an address was sent instead of the bytes: flags of 3 mean
        // an address, flags of 2 mean data in the stream. A negative size is read as an empty
        // block.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTexture2D(TextureID(r.texture), TextureDimension(r.dimension), static_cast<const UInt8*>(data),
                               r.dataSize, r.width, r.height, TextureFormat(r.format), r.mipCount, r.uploadFlags,
                               TextureUsageMode(r.usage), TextureColorSpace(r.colorSpace));
        // The stream and m_Temporary are given up only after the upload call, because data may
        // point into either.
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTextureSubData2D: {
        const GfxCmdUploadTextureSubData2D r = Read<GfxCmdUploadTextureSubData2D>(stream);
        // Partial uploads have no form that sends an address; their bytes always come through the
        // stream.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), false);
        device.UploadTextureSubData2D(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.mipLevel,
                                      r.x, r.y, r.width, r.height, TextureFormat(r.format),
                                      TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTextureCube: {
        const GfxCmdUploadTextureCube r = Read<GfxCmdUploadTextureCube>(stream);
        // One block holds the data of the whole cube; faceDataSize is passed along beside the
        // total size.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTextureCube(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.faceDataSize,
                                 r.size, TextureFormat(r.format), r.mipCount, r.uploadFlags,
                                 TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTexture3D: {
        const GfxCmdUploadTexture3D r = Read<GfxCmdUploadTexture3D>(stream);
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTexture3D(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.width, r.height,
                               r.depth, TextureFormat(r.format), r.mipCount, r.uploadFlags);
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_DeleteTexture:
        device.DeleteTexture(TextureID(Read<SInt64>(stream)));
        break;
    case kGfxCmd_QueryTextureValue: {
        const GfxCmdQueryTextureValue r = Read<GfxCmdQueryTextureValue>(stream);
        *r.result = device.QueryTextureValue(TextureID(r.texture), r.a, r.b, r.c, r.d, r.e);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_UploadTextureData: {
        const GfxCmdUploadTextureData r = Read<GfxCmdUploadTextureData>(stream);
        // With size 0 no block was written, so none is looked for and the device gets null.
        const void* data = r.dataSize != 0 ? ReadDataBlock(stream, size_t(r.dataSize), false) : nullptr;
        device.UploadTextureData(TextureID(r.texture), r.a, r.b, r.c, data, r.dataSize);
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_BeginFrame:
        device.BeginFrame();
        break;
    case kGfxCmd_EndFrame:
        device.EndFrame();
        break;
    case kGfxCmd_PresentFrame: {
        const GfxCmdPresent r = Read<GfxCmdPresent>(stream);
        // The statistics record is in the stream only when hasRecord is set, so it may be read
        // only in that case.
        if (r.hasRecord != 0) {
            const VexilFrameStats record = Read<VexilFrameStats>(stream);
            device.PresentFrameWithCount(&record);
        } else
            device.PresentFrame();
        stream.ReadRelease();
        // The semaphore is raised only on request. A signal that nobody waits for would stay
        // counted and let a later WaitForPresent() return too early.
        if (r.signal != 0)
            Signal(m_PresentSemaphore);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        // Published once the present call has returned, so a thread that reads number n here knows
        // that present n has been handed to the device.
        m_LastPresented.store(r.presentNumber, std::memory_order_release);
        break;
    }
    case kGfxCmd_HandleInvalidState: {
        bool* result = ReadPointer<bool>(stream);
        *result = device.HandleInvalidState();
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_FinishRendering:
        // There is no value to return; the reply itself tells the client that the device has
        // finished.
        device.FinishRendering();
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_InsertCPUFence:
        stream.ReadRelease();
        // Commands run in order, so when the counter goes up, those before the fence have been
        // carried out. It rises by one for each fence command, and the numbers the client waits
        // for must follow the same count.
        m_CompletedFences.fetch_add(1, std::memory_order_acq_rel);
        break;
    case kGfxCmd_ImmediateVertex: {
        const GfxCmdFloat3 v = Read<GfxCmdFloat3>(stream);
        device.ImmediateVertex(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateNormal: {
        const GfxCmdFloat3 v = Read<GfxCmdFloat3>(stream);
        device.ImmediateNormal(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateColor: {
        const GfxCmdFloat4 v = Read<GfxCmdFloat4>(stream);
        device.ImmediateColor(v.v[0], v.v[1], v.v[2], v.v[3]);
        break;
    }
    case kGfxCmd_ImmediateTexCoordAll: {
        const GfxCmdFloat3 v = Read<GfxCmdFloat3>(stream);
        device.ImmediateTexCoordAll(v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateTexCoord: {
        const SInt32 unit = Read<SInt32>(stream);
        const GfxCmdFloat3 v = Read<GfxCmdFloat3>(stream);
        device.ImmediateTexCoord(unit, v.x, v.y, v.z);
        break;
    }
    case kGfxCmd_ImmediateBegin: {
        const GfxCmdImmediateBegin r = Read<GfxCmdImmediateBegin>(stream);
        ShaderChannelAssignment channels;
        // The channel assignment follows the record only if hasChannels says so; otherwise the
        // device gets null.
        if (r.hasChannels != 0)
            channels = Read<ShaderChannelAssignment>(stream);
        device.ImmediateBegin(GfxPrimitiveType(r.topology), r.hasChannels != 0 ? &channels : nullptr);
        break;
    }
    case kGfxCmd_ImmediateEnd:
        device.ImmediateEnd();
        stream.ReadRelease();
        break;
    case kGfxCmd_CaptureScreenshot: {
        // The device writes the picture to the client's destination and the outcome to the
        // client's result, both of which stay valid while the client waits for the reply.
        const GfxCmdCaptureScreenshot r = Read<GfxCmdCaptureScreenshot>(stream);
        *r.result = device.CaptureScreenshot(r.x, r.y, r.width, r.height, r.destination);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_ReadbackImage: {
        // The image object belongs to the waiting client and is filled in directly, without
        // passing through the stream.
        const GfxCmdReadbackImage r = Read<GfxCmdReadbackImage>(stream);
        *r.result = device.ReadbackImage(*r.image, r.left, r.bottom, r.width, r.height, r.destX, r.destY);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_GrabIntoRenderTexture: {
        const GfxCmdGrab r = Read<GfxCmdGrab>(stream);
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
        // Notes how long the main stream's reader has waited so far, so that EndFrameStats can
        // work out the waiting that falls inside this frame.
        m_FrameWaitStart = m_MainStream->GetReaderWaitTime();
        break;
    case kGfxCmd_EndFrameStats: {
        device.EndFrameStats();
        // The time this thread slept waiting for commands is not the device's.
        UInt64& frameTicks = device.GetFrameStats().frameTicks;
        // The factor turns the wait into the unit of frameTicks: a difference of 0.002 becomes
        // 2,000,000, and 16,000,000 ticks become 14,000,000.
        const UInt64 waited = UInt64((m_MainStream->GetReaderWaitTime() - m_FrameWaitStart) * 1e9);
        // The subtraction is unsigned, so a wait longer than the measured frame is cut to 0
        // instead of wrapping round to a huge number.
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
        // Held while the counters are copied, as GetLastStats() reads the same object from another
        // thread.
        AutoLock lock(m_StatsLock);
        m_SharedStats.CopyCountersFrom(device.GetFrameStats());
        break;
    }
    case kGfxCmd_SetDepthBias: {
        // The first of two floats gets its own statement, which keeps constant and second value
        // from changing places.
        const float constant = Read<float>(stream);
        device.SetDepthBias(constant, Read<float>(stream));
        break;
    }
    case kGfxCmd_SetWireframe:
        device.SetWireframe(Read<SInt32>(stream) != 0);
        break;
    // Makes this the last command of RunLoop(). The reply goes out while the thread is still
    // running and may still hold the context, so the owner has to wait for the thread itself
    // before it takes the device over.
    case kGfxCmd_Quit:
        stream.ReadRelease();
        m_Quit.store(true, std::memory_order_relaxed);
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_CreateIndexBuffer: {
        // Works as for the state objects: the client already holds the wrapper, and this command
        // supplies the real buffer behind it.
        ThreadedIndexBuffer* buffer = ReadPointer<ThreadedIndexBuffer>(stream);
        buffer->realBuffer = device.CreateIndexBuffer();
        break;
    }
    case kGfxCmd_CreateVertexBuffer: {
        ThreadedVertexBuffer* buffer = ReadPointer<ThreadedVertexBuffer>(stream);
        buffer->realBuffer = device.CreateVertexBuffer();
        break;
    }
    case kGfxCmd_UpdateIndexBuffer:
    case kGfxCmd_UpdateVertexBuffer: {
        const GfxCmdUpdateBuffer r = Read<GfxCmdUpdateBuffer>(stream);
        // Without data no block follows and the device gets null, with the size still passed on.
        // With data, bit 0 of the flags tells an address from bytes in the stream.
        const void* data = r.hasData != 0 ? ReadDataBlock(stream, size_t(r.size), (r.flags & 1) != 0) : nullptr;
        // Both kinds share one record whose buffer is stored as the common type, so the command
        // number decides which type it is cast to.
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
    // Frees the real buffer and then the client's wrapper. A wrapper without a real buffer is
    // deleted all the same.
    case kGfxCmd_DeleteIndexBuffer: {
        ThreadedIndexBuffer* buffer = ReadPointer<ThreadedIndexBuffer>(stream);
        if (buffer->realBuffer != nullptr)
            device.DeleteIndexBuffer(buffer->realBuffer);
        delete buffer;
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DeleteVertexBuffer: {
        ThreadedVertexBuffer* buffer = ReadPointer<ThreadedVertexBuffer>(stream);
        if (buffer->realBuffer != nullptr)
            device.DeleteVertexBuffer(buffer->realBuffer);
        delete buffer;
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_GetVertexDeclaration: {
        // The wrapper is given to the client at once; the real declaration is looked up here from
        // the channel layout that follows in the stream.
        ThreadedVertexDeclaration* declaration = ReadPointer<ThreadedVertexDeclaration>(stream);
        declaration->realDeclaration = device.GetVertexDeclaration(Read<ChannelInfoArray>(stream));
        break;
    }
    case kGfxCmd_DrawBuffers: {
        const GfxCmdDrawBuffers r = Read<GfxCmdDrawBuffers>(stream);
        VertexStreamSource streams[kMaxVertexStreams];
        // The local array has kMaxVertexStreams entries, so the number of streams used is kept
        // between 0 and that limit.
        const SInt32 streamCount = std::clamp(r.streamCount, SInt32(0), SInt32(kMaxVertexStreams));
        // Runs over the count as written, not the limited one, so that surplus sources are still
        // consumed. With two more than the limit, the last two are read and dropped, and the
        // ranges are then found in the right place.
        for (SInt32 i = 0; i < r.streamCount; ++i) {
            const VertexStreamSource source = Read<VertexStreamSource>(stream);
            if (i < streamCount)
                streams[i] = VertexStreamSource{RealBuffer(source.buffer), source.stride};
        }
        const SInt32 rangeCount = std::max(r.rangeCount, SInt32(0));
        // The ranges are used where they lie in the stream, so the release has to wait until the
        // draw call has returned.
        const DrawBuffersRange* ranges = static_cast<const DrawBuffersRange*>(
            stream.GetReadDataPointer(UInt32(rangeCount) * sizeof(DrawBuffersRange), 4));
        device.DrawBuffers(RealBuffer(r.indexBuffer), streams, streamCount, ranges, rangeCount,
                           RealDeclaration(r.declaration), r.channels);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicVBOChunk: {
        const GfxCmdDynamicChunk r = Read<GfxCmdDynamicChunk>(stream);
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        // An index pointer is asked for only if there are indices; a chunk with vertices alone
        // passes null for it.
        const bool granted = vbo.GetChunk(r.stride, r.vertexCount, r.indexCount, GfxPrimitiveType(r.renderMode),
                                          &vertices, r.indexCount > 0 ? &indices : nullptr);
        // A refused chunk still consumes its bytes.
        stream.ReadBlock(granted ? vertices : nullptr, r.vertexCount * r.stride, 4, kGfxCommandChunkSize);
        // The writer stores an index block only when there are indices. Each takes two bytes, so 6
        // indices make a block of 12 bytes.
        if (r.indexCount > 0)
            stream.ReadBlock(granted ? indices : nullptr, r.indexCount * UInt32(sizeof(UInt16)), 4,
                             kGfxCommandChunkSize);
        if (granted)
            vbo.ReleaseChunk(r.vertexCount, r.indexCount);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicVBODraw: {
        const GfxCmdDynamicDraw r = Read<GfxCmdDynamicDraw>(stream);
        // Draws from the chunk that the dynamic buffer was given before, so a chunk command has to
        // come ahead of this one.
        device.GetDynamicVBO().DrawChunk(r.channels, RealDeclaration(r.declaration));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DisplayList: {
        ThreadedDisplayList* list = ReadPointer<ThreadedDisplayList>(stream);
        // The patch values follow the call in the calling stream, so they are taken before the
        // stream is switched. They are read ahead of the depth check too, so that a dropped call
        // leaves nothing behind in the stream.
        list->ReadPatchValues(stream);
        stream.ReadRelease();
        if (m_ReplayDepth >= m_ReplayLevels) {
            // Deeper than the levels: the call is dropped whole (its reference with it when it was in flight).
            if (m_ReplayDepth == 0)
                list->Release(kMemGfxThread);
            break;
        }
        // A call from the live ring brings its reference; one from a replayed list takes its own.
        if (m_ReplayDepth > 0)
            list->AddRef();
        // The depth before the increment is the index of the new level: the first list uses entry
        // 0 and then runs at depth 1.
        m_ReplayedLists[size_t(m_ReplayDepth)] = list;
        m_ReplayStreams[size_t(m_ReplayDepth)]->InitReadOnly(list->GetBytes().data(), UInt32(list->GetBytes().size()));
        // From here on the loop that called RunCommand() reads from the list, until the list's end
        // command restores the caller's stream.
        m_CurrentStream = m_ReplayStreams[size_t(m_ReplayDepth)].get();
        ++m_ReplayDepth;
        break;
    }
    case kGfxCmd_DisplayListEnd:
        // At depth 0 there is no list to leave, and EndDisplayList() would index below the first
        // level.
        if (m_ReplayDepth > 0)
            EndDisplayList();
        break;
    case kGfxCmd_AcquireThreadOwnership:
        // The context is taken before the reply is sent, so when the client wakes, the worker
        // already has it.
        device.AcquireContext();
        SetGfxRenderThread();
        stream.ReadRelease();
        m_HoldsContext.store(true, std::memory_order_release);
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_ReleaseThreadOwnership:
        // The context must be free before the reply goes out, because the woken client may make it
        // current on its own thread straight away.
        device.ReleaseContext();
        // ThreadEntry() checks this flag at its end, so a context that was given away is not
        // released a second time.
        m_HoldsContext.store(false, std::memory_order_release);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    case kGfxCmd_IssuePluginEvent:
        device.IssuePluginEvent(Read<SInt32>(stream));
        break;
    case kGfxCmd_SetComputeBufferData: {
        const SInt64 id = Read<SInt64>(stream);
        const UInt64 size = Read<UInt64>(stream);
        // The data is gathered in m_Temporary first, as the device call takes one contiguous
        // piece.
        m_Temporary.resize(size_t(size));
        stream.ReadBlock(m_Temporary.data(), UInt32(size), 4, kGfxCommandChunkSize);
        device.SetComputeBufferData(ComputeBufferID(id), m_Temporary.data(), size_t(size));
        break;
    }
    case kGfxCmd_Reserved179: {
        void* data = stream.ReadValueType<void*>();
        const UInt64 offset = Read<UInt64>(stream);
        const UInt64 size = Read<UInt64>(stream);
        // The stream holds the offset before the size, but the call takes the size first. Reading
        // both into locals keeps them apart.
        device.Reserved179(data, size_t(size), size_t(offset));
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_CopyComputeBufferCount: {
        // Source and destination are read one after the other in fixed order, ahead of the final
        // operand.
        const SInt64 source = Read<SInt64>(stream);
        const SInt64 destination = Read<SInt64>(stream);
        device.CopyComputeBufferCount(ComputeBufferID(source), ComputeBufferID(destination), Read<UInt32>(stream));
        break;
    }
    case kGfxCmd_Reserved181: {
        const SInt32 a = Read<SInt32>(stream);
        // The second operand takes 64 bits in the stream although the device gets 32, so it must
        // be read at its full width.
        device.Reserved181(a, SInt32(Read<SInt64>(stream)));
        break;
    }
    case kGfxCmd_SetRandomWriteTargetBuffer: {
        const SInt32 index = Read<SInt32>(stream);
        device.SetRandomWriteTargetBuffer(index, ComputeBufferID(Read<SInt64>(stream)));
        break;
    }
    case kGfxCmd_ClearRandomWriteTargets:
        device.ClearRandomWriteTargets();
        break;
    case kGfxCmd_Reserved184: {
        // The device call takes no arguments, yet the pointer, the size and the block have to be
        // consumed. Reading the block to a null destination skips its bytes.
        ReadPointer<void>(stream);
        const UInt64 size = Read<UInt64>(stream);
        stream.ReadBlock(nullptr, UInt32(size), 4, kGfxCommandChunkSize);
        device.Reserved184();
        break;
    }
    case kGfxCmd_Reserved185:
        ReadPointer<void>(stream);
        device.Reserved185();
        break;
    // Both commands have the same layout, a count and that many pointers, and differ only in the
    // call made at the end.
    case kGfxCmd_Reserved186:
    case kGfxCmd_Reserved187: {
        const SInt32 n = Read<SInt32>(stream);
        for (SInt32 i = 0; i < n; ++i)
            ReadPointer<void>(stream);
        if (command == kGfxCmd_Reserved186)
            device.Reserved186();
        else
            device.Reserved187();
        break;
    }
    case kGfxCmd_CreateComputeBuffer: {
        const SInt64 id = Read<SInt64>(stream);
        const UInt64 count = Read<UInt64>(stream);
        const UInt64 stride = Read<UInt64>(stream);
        device.CreateComputeBuffer(ComputeBufferID(id), size_t(count), size_t(stride), Read<UInt32>(stream));
        break;
    }
    case kGfxCmd_DestroyComputeBuffer:
        device.DestroyComputeBuffer(ComputeBufferID(Read<SInt64>(stream)));
        break;
    case kGfxCmd_Reserved190: {
        const SInt32 n = Read<SInt32>(stream);
        // This value is not used, but it stands between the count and the entries and so must be
        // read before them.
        Read<SInt32>(stream);
        // An entry is a pointer followed by three floats. After the last one comes a block with
        // its size in front.
        for (SInt32 i = 0; i < n; ++i) {
            ReadPointer<void>(stream);
            Read<GfxCmdFloat3>(stream);
        }
        const UInt64 size = Read<UInt64>(stream);
        stream.ReadBlock(nullptr, UInt32(size), 4, kGfxCommandChunkSize);
        device.Reserved190();
        break;
    }
    case kGfxCmd_Reserved192:
        ReadPointer<void>(stream);
        device.Reserved192();
        break;
    // Four lists follow one another, each with its own count directly in front. A count can
    // therefore be read only after the list before it has been consumed to the end; a list with
    // count 0 takes up nothing but the count.
    case kGfxCmd_Reserved191: {
        const SInt32 n = Read<SInt32>(stream);
        for (SInt32 i = 0; i < n; ++i) {
            ReadPointer<void>(stream);
            Read<SInt32>(stream);
        }
        const SInt32 m = Read<SInt32>(stream);
        for (SInt32 i = 0; i < m; ++i)
            Read<SInt32>(stream);
        const SInt32 k = Read<SInt32>(stream);
        for (SInt32 i = 0; i < k; ++i) {
            ReadPointer<void>(stream);
            Read<SInt32>(stream);
        }
        const SInt32 j = Read<SInt32>(stream);
        // Entries of this last list are two pointers and an integer, one pointer more than in the
        // first and third lists.
        for (SInt32 i = 0; i < j; ++i) {
            ReadPointer<void>(stream);
            ReadPointer<void>(stream);
            Read<SInt32>(stream);
        }
        device.Reserved191();
        break;
    }
    case kGfxCmd_Reserved193:
        ReadPointer<void>(stream);
        Read<GfxCmdFloat3>(stream);
        device.Reserved193();
        break;
    case kGfxCmd_DrawProcedural: {
        // Topology and vertex count are read as separate statements, so that the last operand
        // inside the call is sure to come third.
        const SInt32 topology = Read<SInt32>(stream);
        const SInt32 vertices = Read<SInt32>(stream);
        device.DrawProcedural(GfxPrimitiveType(topology), vertices, Read<SInt32>(stream));
        break;
    }
    case kGfxCmd_DrawProceduralIndirect: {
        const SInt32 topology = Read<SInt32>(stream);
        // The buffer is sent as a 64-bit identifier and not as an address, so no client object has
        // to be translated.
        const SInt64 buffer = Read<SInt64>(stream);
        device.DrawProceduralIndirect(GfxPrimitiveType(topology), ComputeBufferID(buffer), Read<UInt32>(stream));
        break;
    }
    case kGfxCmd_SetStereoTarget:
        device.SetStereoTarget(Read<SInt32>(stream));
        break;
    // Five commands share one record and one name block. The object field holds a texture
    // identifier for the first and an address for the others, so the command number decides how it
    // is read.
    case kGfxCmd_SetTextureName:
    case kGfxCmd_SetRenderSurfaceName:
    case kGfxCmd_SetVertexBufferName:
    case kGfxCmd_SetIndexBufferName:
    case kGfxCmd_SetGpuProgramName: {
        const GfxCmdName r = Read<GfxCmdName>(stream);
        // A length below 1 is read as 1, so there is always a block to point at. The device gets
        // no length, so the text in the stream has to carry its own terminator.
        const UInt32 length = UInt32(std::max(r.length, SInt32(1)));
        const char* name = static_cast<const char*>(stream.GetReadDataPointer(GfxAlign4(length), 4));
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
        // The name is used in place, so its bytes go back only after the device call.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_Reserved200:
        device.Reserved200(Read<SInt32>(stream));
        stream.ReadRelease();
        break;
    default:
        // Not a command this reader knows: what follows cannot be read in step. Stop here, answer every
        // waiting client call, and let the device report itself invalid.
        ReportUnhandledCommand(previous, command, stream);
        // Set before the two signals, so that a client they wake already finds the worker invalid
        // and does not begin another wait that nothing would answer.
        m_Invalid.store(true, std::memory_order_release);
        m_Quit.store(true, std::memory_order_relaxed);
        Signal(m_ReplySemaphore);
        Signal(m_PresentSemaphore);
        // Skips the store of the last command below, and tells RunLoop() or CallImmediate() to
        // stop reading this stream.
        return false;
    }
    // Reached only by commands that were recognised and have finished, which is what makes the
    // number useful as the previous command in a report.
    s_LastCommand.store(command, std::memory_order_relaxed);
    return true;
}
