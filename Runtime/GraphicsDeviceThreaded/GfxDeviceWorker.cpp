// The device worker: reads one command at a time (the client's writer mirror), substitutes real handles for the
// client objects it names and calls the real device. Synchronous commands store their answer, then a full
// barrier, then the reply signal; the client reads the answer only after waking.
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"

#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxCommands.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/ThreadedObjects.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Platform/iOS/DevicePlatformHooksGLES.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace {
// One value for all workers in the process. It is written after a command has run, so while a
// command executes it still names the one that finished before it. Relaxed order is enough because
// no other memory depends on it.
std::atomic<SInt32> s_LastCommand{0};
}  // namespace

SInt32 GetLastGfxCommand() { return s_LastCommand.load(std::memory_order_relaxed); }

// Creates neither thread nor device; Startup does that. Both stream pointers begin at mainStream,
// which is not deleted by the destructor and has to stay alive as long as the loop reads it.
GfxDeviceWorker::GfxDeviceWorker(SInt32 replayLevels, CommandStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_ReplayLevels(replayLevels)
{
    // One reader for each replay level, so that a list called from inside another list does not
    // overwrite the caller's read position.
    for (SInt32 i = 0; i < replayLevels; ++i)
        m_ReplayStreams.push_back(std::make_unique<CommandStreamBuffer>());
    // Each slot holds the list being replayed at that level, together with one reference to it;
    // null means there is nothing to release.
    m_ReplayedLists.assign(size_t(replayLevels), nullptr);
    m_SharedStats.ResetFrame();
}

// The thread is joined first, because it uses the device and the streams to its last step. Nothing
// here sets m_Quit, so the loop must already have been told to end; after a fault, Abandon must
// also have been called, or the thread stays in DrainAfterFault.
GfxDeviceWorker::~GfxDeviceWorker()
{
    // Without a thread the context was not handed over in Startup, so there is nothing to wait for
    // and nothing to acquire again.
    if (m_Thread != nullptr) {
        m_Thread->WaitForExit(1);
        m_Thread.reset();
        // The thread let the context go when it ended: the real device is destroyed with it current here.
        if (m_RealDevice != nullptr)
            m_RealDevice->AcquireContext();
    }
    // This thread now takes the role that ThreadEntry gave to the worker thread, before the device
    // is destroyed on it.
    SetGfxRenderThread();
    if (m_RealDevice != nullptr)
        DestroyRealGfxDevice();
    m_RealDevice = nullptr;
}

// Builds the real device and, if asked, hands it to a new thread. Null means failure: the device
// was not of the threadable kind or the thread did not start. In both cases the device has been
// deleted and the caller has nothing to clean up.
GfxThreadableDevice* GfxDeviceWorker::Startup(SInt32 rendererType, bool startThread, bool factoryFlag,
                                              GfxDevice* (*factory)(SInt32, bool))
{
    GfxDevice* device = factory(rendererType, factoryFlag);
    // A null device from the factory also gives null here, so it takes the same failure path,
    // where deleting null does nothing.
    GfxThreadableDevice* real = dynamic_cast<GfxThreadableDevice*>(device);
    if (real == nullptr) {
        delete device;
        return nullptr;
    }
    // Must be set before the thread runs, because ThreadEntry uses m_RealDevice in its first call.
    m_RealDevice = real;
    SetRealGfxDevice(real);
    if (startThread) {
        m_Thread = std::make_unique<Thread>();
        m_Thread->SetName("VexilGfxDeviceWorker");
        // This thread lets go of the context before Run, since the new thread acquires it at once
        // and cannot be made to wait until later.
        real->ReleaseContext();
        // The undo steps have an order: the thread object goes first so that the destructor will
        // not try to join it, the context comes back so that the device is deleted with it
        // current, and the global pointer is cleared before the delete so that it never points at
        // a dead device.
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
    // With startThread false no loop has been started, and the context is still current on the
    // calling thread.
    return real;
}

// Receives the worker as its data pointer. The worker must outlive this function, which the join
// in the destructor ensures.
void* GfxDeviceWorker::ThreadEntry(void* data)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(data);
    // Comes before any other device call on this thread, since Startup gave the context up just
    // before Run.
    worker.m_RealDevice->AcquireContext();
    SetGfxRenderThread();
    worker.m_RealDevice->OnCreatedBehindFront();
    worker.RunLoop();
    // RunLoop ends in two ways. An ordinary quit goes straight to the context release; a fault
    // keeps the thread reading, so that the client can still get out of its own calls.
    if (worker.IsInvalid())
        worker.DrainAfterFault();
    // The context goes back with the thread, so that the owner's thread can destroy the device on it.
    if (worker.HoldsContext())
        worker.m_RealDevice->ReleaseContext();
    return nullptr;
}

void GfxDeviceWorker::RunLoop()
{
    // The quit flag is looked at between commands, so a command that sets it still runs to its
    // end. m_CurrentStream is fetched anew on every pass because replaying a list changes it.
    while (!m_Quit.load(std::memory_order_relaxed)) {
        if (!RunCommand(*m_CurrentStream))
            break;
    }
}

void GfxDeviceWorker::Signal(Semaphore& semaphore)
{
    // Makes answers written through the client's pointers, such as *r.result, visible before the
    // client can wake. Handlers go through this method rather than signalling the semaphore
    // themselves, so that none of them can leave the fence out.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    semaphore.Signal();
}

// Called by the client after it has sent a synchronous command; each wait uses up one signal. A
// fault also signals, without writing a result, so waking up alone does not prove that an answer
// was stored.
void GfxDeviceWorker::WaitForReply()
{
    // Once invalid, nothing will answer: the fault itself woke the one call that was waiting.
    if (!IsInvalid())
        m_ReplySemaphore.WaitForSignal();
}

void GfxDeviceWorker::WaitForPresent()
{
    // Presents have their own semaphore, so a reply to some other command cannot end this wait. A
    // fault signals both semaphores for the same reason.
    if (!IsInvalid())
        m_PresentSemaphore.WaitForSignal();
}

void GfxDeviceWorker::WaitForCPUFence(UInt32 fence)
{
    // The signed difference keeps the comparison right when the counter wraps. With fence 2 and
    // completed 0xFFFFFFFF the difference is 3, so it waits; with fence 5 and completed 7 it is
    // -2, so it returns. This holds while the two are less than 2^31 apart. The loop polls about
    // once a millisecond and gives up when the worker becomes invalid.
    while (SInt32(fence - GetCompletedFence()) > 0 && !IsInvalid())
        SleepSeconds(0.001);
}

void GfxDeviceWorker::GetLastStats(GfxDeviceStats& stats)
{
    // The whole copy is made under the lock. Code that changes m_SharedStats while the thread runs
    // has to take the same lock, or a caller could get a half-updated set.
    AutoLock lock(m_StatsLock);
    stats.CopyCountersFrom(m_SharedStats);
}

// Ends the loop in DrainAfterFault; the release store pairs with the acquire load there. It does
// not stop a healthy RunLoop, which watches m_Quit instead.
void GfxDeviceWorker::Abandon() { m_Abandoned.store(true, std::memory_order_release); }

void GfxDeviceWorker::ReportUnhandledCommand(SInt32 previous, SInt32 command, CommandStreamBuffer&)
{
    // The message gives the failed command first and the last completed one second, the reverse of
    // the parameter order.
    VEXIL_ERROR(FormatString("Gfx command not handled: %d (Last command: %d)", command, previous).c_str());
}

// Reads the main stream even if the fault happened inside a replayed list, because the main stream
// is the one the client is still writing to.
void GfxDeviceWorker::DrainAfterFault()
{
    // Nothing after the fault can be trusted, but the client must not block on a full ring or a reply: read
    // and hand back words until the client gives the worker up, answering every wait on the way.
    CommandStreamBuffer& stream = *m_MainStream;
    // Space is handed back and a reply given at word 0, 256, 512 and so on, which is once every
    // 1024 bytes after the first word. Doing it for each word would cost a barrier and a semaphore
    // call every time.
    for (UInt32 words = 0; !m_Abandoned.load(std::memory_order_acquire); ++words) {
        // The returned pointer is ignored; the call is made only to move the read position on by
        // one word.
        stream.GetReadDataPointer(4, 4);
        if ((words & 255) == 0) {
            stream.ReadRelease();
            Signal(m_ReplySemaphore);
        }
    }
    // Hands back the words read since the last multiple of 256 and answers a client that began to
    // wait after the last signal.
    stream.ReadRelease();
    Signal(m_ReplySemaphore);
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity. The
// texture uploads call this so that one large image does not hold its buffer for good.
void GfxDeviceWorker::FreeTemporaryBuffer() { std::vector<UInt8>().swap(m_Temporary); }

// Fetches the bytes that follow a command's record, in one of three ways: from an address, joined
// from chunks, or in place. The client must have chosen the same way and the same size, or every
// later read is out of step. A pointer into the stream lasts until the next ReadRelease and one
// into m_Temporary until that buffer is resized or freed, so callers finish with the data first.
const void* GfxDeviceWorker::ReadDataBlock(CommandStreamBuffer& stream, size_t size, bool byAddress)
{
    // Only the pointer travels through the stream. The memory stays the client's and has to remain
    // valid until the device call that uses it has returned.
    if (byAddress) {
        const void* data = stream.ReadValueType<const void*>();
        stream.ReadRelease();
        return data;
    }
    // The chunks are joined in m_Temporary because the device call expects one unbroken block.
    if (GfxBlockGoesInChunks(stream, size)) {
        m_Temporary.resize(size);
        stream.ReadBlock(m_Temporary.data(), UInt32(size), 4, kGfxCommandChunkSize);
        return m_Temporary.data();
    }
    // Gives back the record already copied out, so the client has that space for the block. The
    // release has to come before the read below; after it, the client could overwrite bytes still
    // in use.
    stream.ReadRelease();
    if (size == 0)
        return nullptr;
    // The length is rounded up to whole words to keep the next command aligned: a block of 5 bytes
    // takes up 8.
    return stream.GetReadDataPointer(GfxAlign4(size), 4);
}

// Copies a block from the stream into a range of a real vertex or index buffer. The indices flag
// must match the actual type of range.buffer, because the casts below do not check it.
void GfxDeviceWorker::RunBufferRangeWrite(CommandStreamBuffer& stream, bool indices)
{
    const GfxCmdBufferRange range = GfxRead<GfxCmdBufferRange>(stream);
    // The block is read before the range is checked, so that a refused write still leaves the
    // stream at the next command.
    const UInt8* data = static_cast<const UInt8*>(ReadDataBlock(stream, size_t(range.size), false));
    GfxBuffer* real = indices ? static_cast<GfxBuffer*>(RealBuffer(static_cast<IndexBuffer*>(range.buffer)))
                              : static_cast<GfxBuffer*>(RealBuffer(static_cast<VertexBuffer*>(range.buffer)));
    // In 64 bits: offset + size may not wrap past the buffer's end.
    const UInt64 bufferSize = real != nullptr ? UInt64(real->GetBufferSize()) : 0;
    // For a 100-byte buffer, offset 100 with size 0 passes, while offset 60 with size 50 passes
    // the two single tests and is refused by the sum, 110. Holding each value to the buffer size
    // first also bounds the sum.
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
    // If the device gives no memory, the copy and the matching End call are both left out and the
    // command still counts as handled.
    if (memory != nullptr) {
        std::memcpy(memory, data, size_t(range.size));
        if (indices)
            m_RealDevice->EndIndexBufferWrite(static_cast<IndexBuffer*>(real), range.size);
        else
            m_RealDevice->EndVertexBufferWrite(static_cast<VertexBuffer*>(real), range.size);
    }
    // Comes after the memcpy, since the source may lie in the stream itself.
    stream.ReadRelease();
}

// Leaves the innermost list and returns to its caller's stream. Must be called only while a list
// is being replayed, as the lowered depth is used as an index.
void GfxDeviceWorker::EndDisplayList()
{
    // Lowered first because depth counts active lists while slots start at 0. From depth 2, slot 1
    // is finished and reading goes on in stream 0; from depth 1, slot 0 is finished and reading
    // returns to the main stream.
    --m_ReplayDepth;
    ThreadedDisplayList* list = m_ReplayedLists[size_t(m_ReplayDepth)];
    m_ReplayedLists[size_t(m_ReplayDepth)] = nullptr;
    m_CurrentStream = m_ReplayDepth > 0 ? m_ReplayStreams[size_t(m_ReplayDepth - 1)].get() : m_MainStream;
    // Balances the AddRef in CallImmediate. It comes after the stream switch because this may be
    // the last reference, and the finished stream reads the list's own bytes.
    if (list != nullptr)
        list->Release(kMemGfxThread);
}

// Replays a whole list before returning. A list that calls another one re-enters this method, and
// each call runs its own loop until the depth is back where it found it.
void GfxDeviceWorker::CallImmediate(ThreadedDisplayList* list)
{
    // A null list, or one nested too deep, is skipped without an error. With two replay levels,
    // calls at depth 0 and 1 run and a call at depth 2 does nothing.
    if (list == nullptr || m_ReplayDepth >= m_ReplayLevels)
        return;
    // Keeps the list and its bytes alive during the replay, even if every other holder lets go of
    // it meanwhile.
    list->AddRef();
    // Saved because m_ReplayDepth changes during the loop; this value is the depth to return to.
    const SInt32 level = m_ReplayDepth;
    m_ReplayedLists[size_t(level)] = list;
    m_ReplayStreams[size_t(level)]->InitReadOnly(list->GetBytes().data(), UInt32(list->GetBytes().size()));
    m_CurrentStream = m_ReplayStreams[size_t(level)].get();
    ++m_ReplayDepth;
    // The loop has no end-of-data test: it stops when EndDisplayList brings the depth back down,
    // so a recorded list has to finish with a command that leads there.
    while (m_ReplayDepth > level) {
        if (!RunCommand(*m_CurrentStream)) {
            // A list out of step: abandon it (and whatever it called) rather than read garbage.
            while (m_ReplayDepth > level)
                EndDisplayList();
            break;
        }
    }
}

// Runs one command with its arguments. False means that the command was unknown and the worker has
// been shut down; a handler that merely had nothing to do still gives true.
bool GfxDeviceWorker::RunCommand(CommandStreamBuffer& stream)
{
    const SInt32 command = GfxRead<SInt32>(stream);
    // Taken before the dispatch, since a command that replays a list changes s_LastCommand on the
    // way.
    const SInt32 previous = s_LastCommand.load(std::memory_order_relaxed);
    // The numbering decides the reader: values below kGfxCmd_BeginFrame go to RunStateCommand, the
    // rest to RunFrameCommand. A new command needs its case in the reader that matches its
    // position in the enum.
    const bool known =
        command < kGfxCmd_BeginFrame ? RunStateCommand(command, stream) : RunFrameCommand(command, stream);
    if (!known) {
        // Not a command this reader knows: what follows cannot be read in step. Stop here, answer every
        // waiting client call, and let the device report itself invalid.
        ReportUnhandledCommand(previous, command, stream);
        // Set before the signals, so that a client woken by them already sees the worker as
        // invalid and does not start another wait.
        m_Invalid.store(true, std::memory_order_release);
        m_Quit.store(true, std::memory_order_relaxed);
        Signal(m_ReplySemaphore);
        Signal(m_PresentSemaphore);
        return false;
    }
    s_LastCommand.store(command, std::memory_order_relaxed);
    return true;
}

// States, matrices, fixed function, textures, programs, lights, batching, skinning, surfaces and uploads. A flat
// dispatch on purpose: one case per command, each reading its arguments and calling the real device.
bool GfxDeviceWorker::RunStateCommand(SInt32 command, CommandStreamBuffer& stream)
{
    // The rule for each case is to read exactly what the client wrote, in the same order and with
    // the same types, even when the values turn out not to be needed. Data read in place must be
    // used before ReadRelease.
    GfxThreadableDevice& device = *m_RealDevice;
    switch (command) {
    case kGfxCmd_InvalidateState:
        device.InvalidateState();
        break;
    case kGfxCmd_SetStoredModeValue:
        device.SetStoredModeValue(GfxRead<SInt32>(stream));
        break;
    case kGfxCmd_Clear: {
        const GfxCmdClear clear = GfxRead<GfxCmdClear>(stream);
        device.Clear(UInt32(clear.flags), clear.color, clear.depth, clear.stencil);
        // The record was copied out by value, so its space can go back to the client straight
        // away.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SetUserBackfaceMode:
        device.SetUserBackfaceMode(GfxRead<SInt32>(stream) != 0);
        break;
    case kGfxCmd_SetForceCullMode:
        device.SetForceCullMode(GfxCullMode(GfxRead<SInt32>(stream)));
        break;
    case kGfxCmd_SetInvertProjectionMatrix:
        device.SetInvertProjectionMatrix(GfxRead<SInt32>(stream) != 0);
        break;
    case kGfxCmd_CreateBlendState: {
        ClientBlendState* state = GfxReadPointer<ClientBlendState>(stream);
        // The real handle is stored in the client's object and no reply is signalled. Later
        // commands in the stream find it filled in because commands run in order; the client
        // itself cannot assume that it is there yet.
        state->realState = device.CreateBlendState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateDepthState: {
        ClientDepthState* state = GfxReadPointer<ClientDepthState>(stream);
        state->realState = device.CreateDepthState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateStencilState: {
        ClientStencilState* state = GfxReadPointer<ClientStencilState>(stream);
        state->realState = device.CreateStencilState(state->sourceState);
        break;
    }
    case kGfxCmd_CreateRasterState: {
        ClientRasterState* state = GfxReadPointer<ClientRasterState>(stream);
        state->realState = device.CreateRasterState(state->sourceState);
        break;
    }
    case kGfxCmd_SetBlendState: {
        // The pointer is read in its own statement because C++ does not fix the order in which
        // call arguments are evaluated. With both reads inside the call, the float could be taken
        // from the stream first.
        const DeviceBlendState* state = GfxReadPointer<const DeviceBlendState>(stream);
        device.SetBlendState(RealState(state), GfxRead<float>(stream));
        break;
    }
    case kGfxCmd_SetDepthState:
        device.SetDepthState(RealState(GfxReadPointer<const DeviceDepthState>(stream)));
        break;
    case kGfxCmd_SetStencilState: {
        const DeviceStencilState* state = GfxReadPointer<const DeviceStencilState>(stream);
        device.SetStencilState(RealState(state), GfxRead<SInt32>(stream));
        break;
    }
    case kGfxCmd_SetRasterState:
        device.SetRasterState(RealState(GfxReadPointer<const DeviceRasterState>(stream)));
        break;
    case kGfxCmd_SetSRGBWrite:
        device.SetSRGBWrite(GfxRead<SInt32>(stream) != 0);
        break;
    case kGfxCmd_SetWorldMatrix:
        device.SetWorldMatrix(GfxRead<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetViewMatrix:
        device.SetViewMatrix(GfxRead<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetProjectionMatrix:
        device.SetProjectionMatrix(GfxRead<Matrix4x4f>(stream));
        break;
    case kGfxCmd_SetLODFade:
        device.SetLODFade(GfxRead<float>(stream));
        break;
    case kGfxCmd_SetScaleOffsetVector: {
        const GfxCmdFloat4 v = GfxRead<GfxCmdFloat4>(stream);
        device.SetScaleOffsetVector(Vector4f(v.v[0], v.v[1], v.v[2], v.v[3]));
        break;
    }
    case kGfxCmd_SetOddNegativeScale:
        // Only the low byte decides: 1 gives true, 0x100 gives false.
        device.SetOddNegativeScale((GfxRead<SInt32>(stream) & 0xFF) != 0);
        break;
    case kGfxCmd_SetFixedFunctionLighting: {
        const GfxCmdFixedFunctionLighting record = GfxRead<GfxCmdFixedFunctionLighting>(stream);
        GfxFixedFunctionLighting lighting;
        lighting.lighting = record.lighting;
        lighting.separateSpecular = record.separateSpecular;
        lighting.colorMaterial = UInt8(record.colorMaterial);
        device.SetFixedFunctionLighting(lighting);
        break;
    }
    case kGfxCmd_SetMaterial:
        device.SetMaterial(GfxRead<GfxMaterialParams>(stream));
        break;
    case kGfxCmd_SetColor:
        device.SetColor(GfxRead<GfxCmdFloat4>(stream).v);
        break;
    case kGfxCmd_SetViewport: {
        const GfxCmdRect r = GfxRead<GfxCmdRect>(stream);
        device.SetViewport(r.x, r.y, r.width, r.height);
        break;
    }
    case kGfxCmd_SetScissorRect: {
        const GfxCmdRect r = GfxRead<GfxCmdRect>(stream);
        device.SetScissorRect(r.x, r.y, r.width, r.height);
        break;
    }
    case kGfxCmd_DisableScissor:
        device.DisableScissor();
        break;
    case kGfxCmd_CreateTextureCombiners: {
        ClientDeviceTextureCombiners* set = GfxReadPointer<ClientDeviceTextureCombiners>(stream);
        const GfxCmdCombinerShape shape = GfxRead<GfxCmdCombinerShape>(stream);
        // Count and stages come from the client's object rather than the stream, so it must not
        // change or go away before this command has run.
        set->realHandle = device.CreateTextureCombiners(set->count, set->stages.data(), nullptr,
                                                        shape.hasVertexColor != 0, shape.usesAddSpecular != 0);
        break;
    }
    case kGfxCmd_DeleteTextureCombiners: {
        ClientDeviceTextureCombiners* set = GfxReadPointer<ClientDeviceTextureCombiners>(stream);
        if (set->realHandle != nullptr)
            device.DeleteTextureCombiners(set->realHandle);
        // The client's object is deleted here and not by the client, because commands queued
        // earlier may still name it; by now they have run. Pose buffers and render surfaces are
        // handled in the same way.
        delete set;
        break;
    }
    case kGfxCmd_SetTextureCombiners: {
        ClientDeviceTextureCombiners* set = GfxReadPointer<ClientDeviceTextureCombiners>(stream);
        const size_t n = size_t(set->count);
        // Three arrays of n 16-byte elements lie back to back. For n = 4 that is 192 bytes, with
        // the bindings at 0 and the two vector arrays at 64 and 128. They are read even when there
        // is no real handle, to stay in step.
        const UInt8* arrays = static_cast<const UInt8*>(stream.GetReadDataPointer(UInt32(n * 48), 16));
        if (set->realHandle != nullptr)
            device.SetTextureCombinersThreadable(set->realHandle, reinterpret_cast<const GfxTextureBinding*>(arrays),
                                                 reinterpret_cast<const Vector4f*>(arrays + n * 16),
                                                 reinterpret_cast<const Vector4f*>(arrays + n * 32));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SetTexture: {
        const GfxCmdSetTexture r = GfxRead<GfxCmdSetTexture>(stream);
        device.SetTexture(ShaderType(r.stage), r.unit, r.samplerUnit, TextureID(r.texture),
                          TextureDimension(r.dimension), r.mipBias);
        break;
    }
    case kGfxCmd_SetTextureParams: {
        const GfxCmdSetTextureParams r = GfxRead<GfxCmdSetTextureParams>(stream);
        device.SetTextureParams(TextureID(r.texture), TextureDimension(r.dimension), TextureFilterMode(r.filter),
                                TextureWrapMode(r.wrap), r.anisotropy, r.hasMipMaps != 0,
                                TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SetMaterialProperties: {
        // The two counts come first because they give the sizes of the arrays after them: 8
        // values, for example, take 32 bytes.
        const SInt32 entries = GfxRead<SInt32>(stream);
        const SInt32 values = GfxRead<SInt32>(stream);
        auto* properties = static_cast<MaterialPropertyBlock::Property*>(
            const_cast<void*>(stream.GetReadDataPointer(UInt32(entries) * sizeof(MaterialPropertyBlock::Property), 4)));
        // The two arrays sit one after the other; the block reads them in place.
        auto* buffer = static_cast<float*>(const_cast<void*>(stream.GetReadDataPointer(UInt32(values) * 4, 4)));
        device.SetMaterialProperties(MaterialPropertyBlock(properties, size_t(entries), buffer, size_t(values)));
        // The temporary property block points into the stream, so the space may be handed back
        // only after the device call has returned.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_CreateGpuProgram: {
        // The result and output pointers lead into the client's memory, which stays valid because
        // the client is blocked in WaitForReply. Both must be written before the signal;
        // afterwards that memory may be gone.
        const GfxCmdCreateGpuProgram r = GfxRead<GfxCmdCreateGpuProgram>(stream);
        *r.result = device.CreateGpuProgram(r.source, *r.output);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_SetShaders: {
        const GfxCmdSetShaders r = GfxRead<GfxCmdSetShaders>(stream);
        // A stage with no values keeps a null pointer and has no bytes in the stream. The blocks
        // of the other stages follow in stage order.
        const UInt8* buffers[kShaderTypeCount] = {};
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            if (r.valueSizes[stage] != 0)
                buffers[stage] =
                    static_cast<const UInt8*>(stream.GetReadDataPointer(GfxAlign4(r.valueSizes[stage]), 4));
        device.SetShadersThreadable(r.programs, r.params, buffers);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DestroySubProgram:
        device.DestroySubProgram(GfxReadPointer<Tessary::SubProgram>(stream));
        break;
    case kGfxCmd_CreateConstantBuffer: {
        // Read ahead of the call so that the name is sure to leave the stream before the second
        // number.
        const SInt32 name = GfxRead<SInt32>(stream);
        device.CreateConstantBuffer(name, GfxRead<SInt32>(stream));
        break;
    }
    case kGfxCmd_DisableLights:
        device.DisableLights(GfxRead<SInt32>(stream));
        break;
    case kGfxCmd_SetLight: {
        const SInt32 index = GfxRead<SInt32>(stream);
        device.SetLight(index, GfxRead<GfxVertexLight>(stream));
        break;
    }
    case kGfxCmd_SetAmbient:
        device.SetAmbient(GfxRead<GfxCmdFloat4>(stream).v);
        break;
    case kGfxCmd_EnableFog:
        device.EnableFog(GfxRead<GfxFogParams>(stream));
        break;
    case kGfxCmd_DisableFog:
        device.DisableFog();
        break;
    case kGfxCmd_FinishAllAsyncJobs:
        device.FinishAllAsyncJobs();
        // No job is left to finish, so the whole table goes. A later FinishAsyncJob with an old
        // client handle finds no entry and does nothing.
        m_AsyncHandles.clear();
        stream.ReadRelease();
        break;
    case kGfxCmd_FinishAsyncJob: {
        const UInt32 handle = GfxRead<UInt32>(stream);
        // The handle in the stream is the client's and must be translated before the device sees
        // it. The entry is erased afterwards, so finishing the same handle twice does nothing the
        // second time.
        auto found = m_AsyncHandles.find(handle);
        if (found != m_AsyncHandles.end()) {
            device.FinishAsyncJob(found->second);
            m_AsyncHandles.erase(found);
        }
        break;
    }
    case kGfxCmd_ExecuteAsync: {
        JobFunc* function = reinterpret_cast<JobFunc*>(stream.ReadValueType<void*>());
        const SInt32 count = GfxRead<SInt32>(stream);
        // A negative count is taken as zero, which would otherwise become a huge vector size.
        std::vector<GfxAsyncVertexWrite> writes(size_t(std::max(count, SInt32(0))));
        for (GfxAsyncVertexWrite& write : writes) {
            write = GfxRead<GfxAsyncVertexWrite>(stream);
            write.buffer = RealBuffer(write.buffer);
            // The client's handles name entries of the client's table; the real device finishes its own.
            const UInt32 real = device.GetAsyncJobHandles().Allocate();
            // If the client's handle 7 is given the device's handle 3, the device works with 3 and
            // a later FinishAsyncJob for 7 is turned back into 3 through this table.
            m_AsyncHandles[write.handle] = real;
            write.handle = real;
        }
        device.ExecuteAsync(function, writes.data(), SInt32(writes.size()));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_BeginDynamicBatching: {
        const GfxCmdBeginDynamicBatching r = GfxRead<GfxCmdBeginDynamicBatching>(stream);
        device.BeginDynamicBatching(r.channels, r.channelMask, r.stride, RealDeclaration(r.declaration),
                                    size_t(r.maxVertices), size_t(r.maxIndices), GfxPrimitiveType(r.topology));
        break;
    }
    case kGfxCmd_AddBatchingStats: {
        // The rectangle record serves here just as a carrier for three numbers; its height is not
        // passed on.
        const GfxCmdRect r = GfxRead<GfxCmdRect>(stream);
        device.AddBatchingStats(r.x, r.y, r.width);
        break;
    }
    case kGfxCmd_DynamicBatchMesh: {
        const GfxCmdDynamicBatchMesh r = GfxRead<GfxCmdDynamicBatchMesh>(stream);
        BatchMeshVertexData vertices;
        // Vertices and indices are named by pointer and not copied into the stream, so the client
        // has to keep them unchanged until this command has run.
        vertices.vertices = r.vertices;
        vertices.stride = r.stride;
        vertices.channels = r.channels;
        device.DynamicBatchMesh(r.matrix, vertices, r.firstVertex, r.vertexCount, r.indices, r.indexCount,
                                r.transformFlags);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DynamicBatchBillboards: {
        const SInt32 n = GfxRead<SInt32>(stream);
        std::vector<const void*> addresses(size_t(std::max(n, SInt32(0))));
        for (const void*& address : addresses)
            address = stream.ReadValueType<const void*>();
        const SInt32 m = GfxRead<SInt32>(stream);
        std::vector<SInt32> counts(size_t(std::max(m, SInt32(0))));
        for (SInt32& value : counts)
            value = GfxRead<SInt32>(stream);
        if (!addresses.empty() && !counts.empty())
            device.DynamicBatchBillboards(addresses[0], counts[0]);
        break;
    }
    case kGfxCmd_DynamicBatchSprite: {
        const GfxCmdDynamicBatchSprite r = GfxRead<GfxCmdDynamicBatchSprite>(stream);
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
        device.EndDynamicBatching(GfxRead<UInt32>(stream));
        stream.ReadRelease();
        break;
    case kGfxCmd_AddStaticBatchingStats: {
        const GfxCmdRect r = GfxRead<GfxCmdRect>(stream);
        device.AddStaticBatchingStats(r.x, r.y, r.width);
        break;
    }
    case kGfxCmd_IncrementStatCounter:
        device.IncrementStatCounter();
        break;
    case kGfxCmd_ReleaseSharedMeshData:
        device.ReleaseSharedMeshData(GfxReadPointer<ThreadSharedObject>(stream));
        break;
    case kGfxCmd_ReleaseSharedTextureData:
        device.ReleaseSharedTextureData(GfxReadPointer<ThreadSharedObject>(stream));
        break;
    case kGfxCmd_CreateGPUSkinPoseBuffer: {
        ThreadedGPUSkinPoseBuffer* buffer = GfxReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        buffer->realBuffer = device.CreateGPUSkinPoseBuffer();
        break;
    }
    case kGfxCmd_DeleteGPUSkinPoseBuffer: {
        ThreadedGPUSkinPoseBuffer* buffer = GfxReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        if (buffer->realBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(buffer->realBuffer);
        delete buffer;
        break;
    }
    case kGfxCmd_UpdateSkinPoseBuffer: {
        ThreadedGPUSkinPoseBuffer* buffer = GfxReadPointer<ThreadedGPUSkinPoseBuffer>(stream);
        const SInt32 bones = GfxRead<SInt32>(stream);
        const void* data = ReadDataBlock(stream, size_t(bones) * sizeof(Matrix4x4f), false);
        device.UpdateSkinPoseBuffer(buffer->realBuffer, static_cast<const Matrix4x4f*>(data), bones);
        // The matrices may lie in the stream, so their space is given back only after the device
        // has taken them.
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_SkinOnGPU: {
        const GfxCmdSkinOnGPU r = GfxRead<GfxCmdSkinOnGPU>(stream);
        // Every buffer in the record is a client object and is replaced by its real one; the
        // source's stride is carried over unchanged.
        device.SkinOnGPU(RealBuffer(r.destination), VertexStreamSource{RealBuffer(r.source.buffer), r.source.stride},
                         RealPoseBuffer(r.poseBuffer), RealBuffer(r.skinStream), r.vertexCount, r.bonesPerVertex,
                         r.channelMask, r.flushNow != 0);
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_CreateColorRenderSurface: {
        // The surface pointer is written ahead of the record and has to be read first. The object
        // exists before the real surface does and receives it below.
        ClientDeviceRenderSurface* surface = GfxReadPointer<ClientDeviceRenderSurface>(stream);
        const GfxCmdCreateColorSurface r = GfxRead<GfxCmdCreateColorSurface>(stream);
        surface->realSurface =
            device.CreateColorRenderSurface(TextureID(r.texture), r.width, r.height, r.samples, r.volumeDepth,
                                            TextureDimension(r.dimension), RenderTextureFormat(r.format), r.flags);
        break;
    }
    case kGfxCmd_CreateDepthRenderSurface: {
        ClientDeviceRenderSurface* surface = GfxReadPointer<ClientDeviceRenderSurface>(stream);
        const GfxCmdCreateDepthSurface r = GfxRead<GfxCmdCreateDepthSurface>(stream);
        surface->realSurface =
            device.CreateDepthRenderSurface(TextureID(r.texture), r.width, r.height, r.samples,
                                            TextureDimension(r.dimension), DepthBufferFormat(r.depthFormat), r.flags);
        break;
    }
    case kGfxCmd_DestroyRenderSurface: {
        ClientDeviceRenderSurface* surface = GfxReadPointer<ClientDeviceRenderSurface>(stream);
        // A surface whose creation gave null has nothing to destroy on the device, but its client
        // object still has to be deleted.
        if (surface->realSurface != nullptr)
            device.DestroyRenderSurface(surface->realSurface);
        delete surface;
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_DiscardContents:
        device.DiscardContents(RealSurface(GfxReadPointer<RenderSurfaceBase>(stream)));
        break;
    case kGfxCmd_SetRenderTargets:
        device.SetRenderTargets(RealRenderTargetSetup(GfxRead<RenderTargetSetup>(stream), device));
        stream.ReadRelease();
        break;
    case kGfxCmd_ResolveColorSurface: {
        // Source first, destination second: a separate statement keeps that order, which a single
        // call with two reads would not.
        RenderSurfaceBase* source = GfxReadPointer<RenderSurfaceBase>(stream);
        device.ResolveColorSurface(RealSurface(source), RealSurface(GfxReadPointer<RenderSurfaceBase>(stream)));
        break;
    }
    case kGfxCmd_ResolveDepthIntoTexture: {
        const GfxCmdSurfacePair r = GfxRead<GfxCmdSurfacePair>(stream);
        device.ResolveDepthIntoTexture(RealSurface(r.first), RealSurface(r.second));
        break;
    }
    case kGfxCmd_SetRenderSurfaceFlags: {
        const GfxCmdSurfaceFlags r = GfxRead<GfxCmdSurfaceFlags>(stream);
        device.SetRenderSurfaceFlags(RealSurface(r.surface), r.setFlags, r.clearFlags);
        break;
    }
    case kGfxCmd_RegisterNativeTexture: {
        const GfxCmdRegisterNativeTexture r = GfxRead<GfxCmdRegisterNativeTexture>(stream);
        device.RegisterNativeTexture(TextureID(r.texture), intptr_t(r.nativeTexture));
        stream.ReadRelease();
        break;
    }
    case kGfxCmd_UnregisterNativeTexture:
        // The texture name is read as 64 bits; a narrower read would leave half of it to be taken
        // for the next command.
        device.UnregisterNativeTexture(TextureID(GfxRead<SInt64>(stream)));
        stream.ReadRelease();
        break;
    case kGfxCmd_UploadTexture2D: {
        const GfxCmdUploadTexture2D r = GfxRead<GfxCmdUploadTexture2D>(stream);
        // Bit 0 of uploadFlags says that the stream holds the pixels' address and not the pixels.
        // In that case the client must keep them alive until the upload has run. A negative size
        // is read as an empty block.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTexture2D(TextureID(r.texture), TextureDimension(r.dimension), static_cast<const UInt8*>(data),
                               r.dataSize, r.width, r.height, TextureFormat(r.format), r.mipCount, r.uploadFlags,
                               TextureUsageMode(r.usage), TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        // Must follow the upload, because the data may be in m_Temporary, where a block sent in
        // chunks is put together.
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTextureSubData2D: {
        const GfxCmdUploadTextureSubData2D r = GfxRead<GfxCmdUploadTextureSubData2D>(stream);
        // Partial updates carry no address flag, so their pixels are always read from the stream.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), false);
        device.UploadTextureSubData2D(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.mipLevel,
                                      r.x, r.y, r.width, r.height, TextureFormat(r.format),
                                      TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTextureCube: {
        const GfxCmdUploadTextureCube r = GfxRead<GfxCmdUploadTextureCube>(stream);
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTextureCube(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.faceDataSize,
                                 r.size, TextureFormat(r.format), r.mipCount, r.uploadFlags,
                                 TextureColorSpace(r.colorSpace));
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_UploadTexture3D: {
        const GfxCmdUploadTexture3D r = GfxRead<GfxCmdUploadTexture3D>(stream);
        // The same choice by bit 0 as for 2D and cube textures; the client has to set that bit in
        // exactly the cases where it wrote an address.
        const void* data = ReadDataBlock(stream, size_t(std::max(r.dataSize, SInt32(0))), (r.uploadFlags & 1) != 0);
        device.UploadTexture3D(TextureID(r.texture), static_cast<const UInt8*>(data), r.dataSize, r.width, r.height,
                               r.depth, TextureFormat(r.format), r.mipCount, r.uploadFlags);
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    case kGfxCmd_DeleteTexture:
        device.DeleteTexture(TextureID(GfxRead<SInt64>(stream)));
        break;
    case kGfxCmd_QueryTextureValue: {
        // A synchronous query: the answer goes through r.result into the waiting client's memory,
        // so the signal has to be the last step.
        const GfxCmdQueryTextureValue r = GfxRead<GfxCmdQueryTextureValue>(stream);
        *r.result = device.QueryTextureValue(TextureID(r.texture), r.a, r.b, r.c, r.d, r.e);
        stream.ReadRelease();
        Signal(m_ReplySemaphore);
        break;
    }
    case kGfxCmd_UploadTextureData: {
        const GfxCmdUploadTextureData r = GfxRead<GfxCmdUploadTextureData>(stream);
        // With size zero the device gets null and nothing more is read for this command.
        const void* data = r.dataSize != 0 ? ReadDataBlock(stream, size_t(r.dataSize), false) : nullptr;
        device.UploadTextureData(TextureID(r.texture), r.a, r.b, r.c, data, r.dataSize);
        stream.ReadRelease();
        FreeTemporaryBuffer();
        break;
    }
    default:
        // Makes RunCommand stop the worker for good, so a command number that the client sends
        // without a case here ends rendering on this worker.
        return false;
    }
    return true;
}
