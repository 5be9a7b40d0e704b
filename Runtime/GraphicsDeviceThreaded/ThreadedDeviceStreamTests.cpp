// The threaded front in front of a recording device: what the client writes (the stream read back item by
// item), and what the worker makes of it (the calls the device saw, in order).
#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/BatchWriters.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxCommands.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/ThreadedObjects.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderValues.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The recording device with the values of a few more calls, read by the tests after a synchronous command.
class OrderDevice : public RecordingGfxDevice {
public:
    std::vector<std::array<SInt32, 4>> viewports;
    std::vector<std::array<float, 4>> colors;
    std::vector<GfxFogParams> fogs;
    SInt32 presents = 0;
    SInt32 finishes = 0;

    void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override
    {
        viewports.push_back({x, y, width, height});
        RecordingGfxDevice::SetViewport(x, y, width, height);
    }
    void SetColor(const float color[4]) override { colors.push_back({color[0], color[1], color[2], color[3]}); }
    void EnableFog(const GfxFogParams& fog) override { fogs.push_back(fog); }
    void PresentFrame() override { ++presents; }
    void FinishRendering() override { ++finishes; }
    bool CaptureScreenshot(SInt32, SInt32, SInt32 width, SInt32 height, UInt8* rgba32) override
    {
        std::memset(rgba32, 7, size_t(width * height * 4));
        return true;
    }
};

OrderDevice* s_Device = nullptr;
GfxDevice* MakeOrderDevice(SInt32, bool)
{
    s_Device = new OrderDevice();
    return s_Device;
}

// A client over the recording device: threaded (a worker thread), or a worker without thread, or a ring that
// nothing reads (for reading back what the client wrote).
std::unique_ptr<GfxDeviceClient> MakeClient(UInt32 flags)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, &MakeOrderDevice);
    return std::unique_ptr<GfxDeviceClient>(static_cast<GfxDeviceClient*>(device));
}

// Reads what a client wrote to its ring, on the test's thread (no worker thread runs).
struct StreamReader {
    CommandStreamBuffer& stream;
    template <class T>
    T Read()
    {
        return stream.ReadValueType<T>();
    }
    SInt32 Command() { return Read<SInt32>(); }
    const void* Address() { return Read<const void*>(); }
    size_t Position(const void* item) const { return size_t(static_cast<const UInt8*>(item) - Base()); }
    const UInt8* Base() const { return static_cast<const UInt8*>(stream.GetBuffer()); }
};

class ThreadedStreamTest : public ::testing::Test {
protected:
    void TearDown() override { SetGfxThreadingMode(0); }
};

TEST_F(ThreadedStreamTest, CommandsAreLaidOutAsTheReaderReadsThem)
{
    LogCapture log;  // the creation line
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded | kGfxClientNoThread);
    EXPECT_NE(log.Stop().find("GfxDevice: creating device client; threaded=1\n"), std::string::npos);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetGfxThreadingMode(), 1);

    // States are interned on the client: the second request writes nothing.
    GfxBlendStateDesc desc;
    desc.srcBlend = kBlendSrcAlpha;
    const DeviceBlendState* blend = client->CreateBlendState(desc);
    EXPECT_EQ(client->CreateBlendState(desc), blend);
    client->SetBlendState(blend, 0.25f);
    client->SetInvertProjectionMatrix(false);  // unchanged: nothing written
    client->SetViewport(1, 2, 3, 4);
    client->SetVertexBufferName(nullptr, "");
    IndexBuffer* indices = client->CreateIndexBuffer();
    client->UpdateIndexBuffer(indices, 0, 1, 64, nullptr, 0);
    const UInt16 six[3] = {1, 2, 3};
    client->UpdateIndexBuffer(indices, 0, 1, 6, six, 0);
    client->UploadTextureData(5, 1, 2, 3, nullptr, 40);
    client->GetMainStream().WriteSubmit();

    StreamReader r{client->GetMainStream()};
    EXPECT_EQ(r.Command(), kGfxCmd_CreateBlendState);
    EXPECT_EQ(r.Address(), blend);
    EXPECT_EQ(r.Command(), kGfxCmd_SetBlendState);
    EXPECT_EQ(r.Address(), blend);
    EXPECT_EQ(r.Read<float>(), 0.25f);
    EXPECT_EQ(r.Command(), kGfxCmd_SetViewport);
    const GfxCmdRect rect = r.Read<GfxCmdRect>();
    EXPECT_EQ(rect.x + rect.y * 10 + rect.width * 100 + rect.height * 1000, 4321);
    // A name of length 0 still carries its zero: length 1, four bytes of characters.
    EXPECT_EQ(r.Command(), kGfxCmd_SetVertexBufferName);
    EXPECT_EQ(r.Read<GfxCmdName>().length, 1);
    const void* characters = r.stream.GetReadDataPointer(4, 4);
    EXPECT_EQ(*static_cast<const char*>(characters), 0);
    EXPECT_EQ(r.Command(), kGfxCmd_CreateIndexBuffer);
    EXPECT_EQ(r.Address(), indices);
    // Without data: has-data 0 and no block.
    EXPECT_EQ(r.Command(), kGfxCmd_UpdateIndexBuffer);
    EXPECT_EQ(r.Read<GfxCmdUpdateBuffer>().hasData, 0);
    // With 6 bytes: the block takes 8, and the next item starts after the padding.
    EXPECT_EQ(r.Command(), kGfxCmd_UpdateIndexBuffer);
    const GfxCmdUpdateBuffer update = r.Read<GfxCmdUpdateBuffer>();
    EXPECT_EQ(update.hasData, 1);
    EXPECT_EQ(update.size, 6u);
    const void* block = r.stream.GetReadDataPointer(8, 4);
    EXPECT_EQ(std::memcmp(block, six, 6), 0);
    const size_t afterBlock = r.Position(block) + 8;
    // A data-less texture data command carries size 0 and no block.
    const void* next = r.stream.GetReadDataPointer(4, 4);
    EXPECT_EQ(r.Position(next), afterBlock);
    EXPECT_EQ(*static_cast<const SInt32*>(next), kGfxCmd_UploadTextureData);
    EXPECT_EQ(r.Read<GfxCmdUploadTextureData>().dataSize, 0);

    // The ring was never read by a worker: the client must not wait for one when it goes, and what the ring
    // names is freed here instead.
    client->DeleteIndexBuffer(indices);
    delete static_cast<ThreadedIndexBuffer*>(indices);
    client.reset();
}

TEST_F(ThreadedStreamTest, HalfTheRingGoesInlineOneByteMoreInChunksAndPresentsAskForOneSignal)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded | kGfxClientNoThread);
    StreamReader r{client->GetMainStream()};
    const UInt32 half = kGfxCommandRingSize / 2;
    std::vector<UInt8> data(half + 1, 0x5A);
    VertexBuffer* buffer = client->CreateVertexBuffer();
    client->UpdateVertexBuffer(buffer, 0, 1, half, data.data(), 0);
    EXPECT_EQ(r.Command(), kGfxCmd_CreateVertexBuffer);
    r.Address();
    EXPECT_EQ(r.Command(), kGfxCmd_UpdateVertexBuffer);
    r.Read<GfxCmdUpdateBuffer>();
    // Inline: the bytes themselves follow the record.
    const UInt8* inlineBlock = static_cast<const UInt8*>(r.stream.GetReadDataPointer(half, 4));
    EXPECT_EQ(inlineBlock[0], 0x5A);
    EXPECT_EQ(inlineBlock[half - 1], 0x5A);
    r.stream.ReadRelease();

    // One byte more: the block's length, then chunks of 4,096 bytes (the last one byte), each published.
    client->UpdateVertexBuffer(buffer, 0, 1, half + 1, data.data(), 0);
    EXPECT_EQ(r.Command(), kGfxCmd_UpdateVertexBuffer);
    r.Read<GfxCmdUpdateBuffer>();
    EXPECT_EQ(r.Read<UInt32>(), half + 1);
    std::vector<UInt8> received(half + 1);
    for (UInt32 done = 0; done < half + 1;) {
        const UInt32 length = std::min<UInt32>(half + 1 - done, kGfxCommandChunkSize);
        std::memcpy(received.data() + done, r.stream.GetReadDataPointer((length + 3) & ~3u, 1), length);
        r.Read<UInt32>();  // the chunk's marker
        r.stream.ReadRelease();
        done += length;
    }
    EXPECT_EQ(received, data);

    // Two presents with no frame begin between them: only the first asks the worker for a signal.
    client->PresentFrame();
    client->PresentFrame();
    for (UInt8 signal : {1, 0}) {
        EXPECT_EQ(r.Command(), kGfxCmd_PresentFrame);
        EXPECT_EQ(r.Read<GfxCmdPresent>().signal, signal);
    }
    client->DeleteVertexBuffer(buffer);
    delete static_cast<ThreadedVertexBuffer*>(buffer);
}

std::vector<UInt8>& RealData(VertexBuffer* buffer)
{
    return static_cast<RecordingVertexBuffer*>(static_cast<ThreadedVertexBuffer*>(buffer)->realBuffer)->data;
}

TEST_F(ThreadedStreamTest, BlocksTravelInlineUpToHalfTheRingAndInChunksBeyondAndSurviveTheWraps)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    ASSERT_NE(client, nullptr);
    const size_t half = kGfxCommandRingSize / 2;
    std::vector<UInt8> data(half + 1);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = UInt8(i * 31 + (i >> 12));
    VertexBuffer* buffer = client->CreateVertexBuffer();
    // Exactly half (inline), one byte more (chunks), and again: four blocks of half the ring wrap it twice, with
    // small records right before and after each wrap.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const size_t size = round % 2 == 0 ? half : half + 1;
        data[0] = UInt8(round);
        client->SetViewport(round, 1, 2, 3);
        client->UpdateVertexBuffer(buffer, 0, 1, size, data.data(), 0);
        client->SetViewport(round, 4, 5, 6);
        client->FinishRendering();
        ASSERT_GE(s_Device->viewports.size(), 2u);
        EXPECT_EQ(s_Device->viewports[s_Device->viewports.size() - 2], (std::array<SInt32, 4>{round, 1, 2, 3}));
        EXPECT_EQ(s_Device->viewports.back(), (std::array<SInt32, 4>{round, 4, 5, 6}));
        const std::vector<UInt8>& stored = RealData(buffer);
        ASSERT_EQ(stored.size(), size);
        EXPECT_EQ(std::memcmp(stored.data(), data.data(), size), 0);
    }
    client->DeleteVertexBuffer(buffer);
    client->FinishRendering();
    EXPECT_EQ(s_Device->liveVertexBuffers, 0);

    // A display list holds even the larger block inline: its bytes contain it whole.
    VertexBuffer* recorded = client->CreateVertexBuffer();
    ASSERT_TRUE(client->BeginRecording());
    client->UpdateVertexBuffer(recorded, 0, 1, half + 1, data.data(), 0);
    const size_t recordedBytes = client->GetCurrentStream().GetDataSize();
    EXPECT_GT(recordedBytes, half + 1);
    EXPECT_LT(recordedBytes, half + 1 + 256);
    GfxDisplayList* list = nullptr;
    EXPECT_TRUE(client->EndRecording(&list, nullptr));
    list->Release(kMemGfxThread);
    client->FinishRendering();
    EXPECT_EQ(RealData(recorded).size(), half + 1);
    client->DeleteVertexBuffer(recorded);
    client->FinishRendering();
}

// The job of an asynchronous write: the device stores the mapped address in its first pointer.
struct FillJob {
    UInt8* destination;
    UInt8 value;
    UInt32 size;
};

void Fill(void* data)
{
    FillJob& job = *static_cast<FillJob*>(data);
    if (job.destination != nullptr)
        std::memset(job.destination, job.value, job.size);
}

TEST_F(ThreadedStreamTest, AsynchronousWritesRunOnTheRealDeviceUnderItsOwnHandles)
{
    CreateJobScheduler();
    {
        std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
        const int kJobs = 4;
        std::vector<VertexBuffer*> buffers;
        std::vector<FillJob> jobs(kJobs);
        std::vector<GfxAsyncVertexWrite> writes(kJobs);
        for (int i = 0; i < kJobs; ++i) {
            buffers.push_back(client->CreateVertexBuffer());
            client->UpdateVertexBuffer(buffers.back(), 1, 1, 64, nullptr, 0);
            jobs[i] = FillJob{nullptr, UInt8(i + 1), 16};
            writes[i] = GfxAsyncVertexWrite{client->GetAsyncJobHandles().Allocate(), &jobs[i], buffers[i], 8, 16};
        }
        client->ExecuteAsync(&Fill, writes.data(), kJobs);
        // One finished on its own, the rest together: each unmaps its buffer on the real device.
        client->FinishAsyncJob(writes[0].handle);
        EXPECT_FALSE(client->GetAsyncJobHandles().IsValid(writes[0].handle));
        client->FinishAllAsyncJobs();
        client->FinishRendering();
        EXPECT_EQ(s_Device->Count("EndVertexBufferWrite"), size_t(kJobs));
        for (int i = 0; i < kJobs; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(RealData(buffers[size_t(i)])[8], UInt8(i + 1));
            EXPECT_EQ(RealData(buffers[size_t(i)])[24], 0);
            client->DeleteVertexBuffer(buffers[size_t(i)]);
        }
        client->FinishRendering();
    }
    DestroyJobScheduler();
}

TEST_F(ThreadedStreamTest, ARangeWriteOutsideTheBufferIsRefusedAlsoWhenItsEndWouldWrap)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    VertexBuffer* buffer = client->CreateVertexBuffer();
    const std::vector<UInt8> zeros(16, 0);
    client->UpdateVertexBuffer(buffer, 1, 1, 16, zeros.data(), 0);
    struct Case {
        size_t offset, size;
        bool accepted;
    };
    // One byte beyond the end; an offset whose sum with the size wraps in 32 bits (and one that wraps in 64).
    const Case cases[] = {{8, 8, true}, {8, 9, false}, {size_t(0xFFFFFFFCu), 8, false}, {~size_t(3), 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ConsoleCapture console;
        UInt8* memory = static_cast<UInt8*>(client->BeginVertexBufferWrite(buffer, c.offset, c.size));
        ASSERT_NE(memory, nullptr);
        std::memset(memory, 0xAB, c.size);
        client->EndVertexBufferWrite(buffer, c.size);
        client->FinishRendering();
        EXPECT_EQ(console.Count("Illegal offset/size in BeginWriteVertices()"), c.accepted ? 0 : 1);
        const std::vector<UInt8>& stored = RealData(buffer);
        EXPECT_EQ(stored[8], c.accepted ? 0xAB : 0);
        std::fill(RealData(buffer).begin(), RealData(buffer).end(), 0);
    }
    // Nothing written: no command, the staging block is freed.
    client->BeginVertexBufferWrite(buffer, 0, 0);
    client->EndVertexBufferWrite(buffer, 0);
    s_Device->ClearRecord();
    client->FinishRendering();
    EXPECT_EQ(s_Device->Count("BeginVertexBufferWrite"), 0u);
    client->DeleteVertexBuffer(buffer);
}

TEST_F(ThreadedStreamTest, PresentsRunOneAheadAndFencesWaitForTheWorker)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    // Two presents without a frame begin: only the first asks for a signal; the next begin waits for it.
    client->BeginFrame();
    client->EndFrame();
    client->PresentFrame();
    client->PresentFrame();
    EXPECT_TRUE(client->IsPresentPending());
    client->BeginFrame();
    EXPECT_FALSE(client->IsPresentPending());
    client->EndFrame();

    const UInt32 stamp = client->GetNextCPUFence();
    EXPECT_EQ(client->InsertCPUFence(), stamp);
    {
        ConsoleCapture console;
        client->WaitOnCPUFence(stamp + 1);  // not issued yet: refused at once
        EXPECT_EQ(console.Count("CPU fence is invalid or very old!"), 1);
    }
    client->WaitOnCPUFence(stamp);
    EXPECT_GE(SInt32(client->GetWorker()->GetCompletedFence() - stamp), 0);
    client->FinishRendering();
    EXPECT_EQ(s_Device->presents, 2);
    EXPECT_EQ(client->GetWorker()->GetLastPresented(), 2);

    // A read-back is synchronous: the answer and the pixels are there when the call returns.
    UInt8 pixels[8] = {};
    EXPECT_TRUE(client->CaptureScreenshot(0, 0, 2, 1, pixels));
    EXPECT_EQ(pixels[7], 7);
}

TEST_F(ThreadedStreamTest, ABorrowedContextSendsOperationsStraightToTheRealDevice)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    GfxDeviceWorker& worker = *client->GetWorker();
    client->FinishRendering();
    EXPECT_TRUE(worker.HoldsContext());
    client->AcquireContext();
    EXPECT_FALSE(worker.HoldsContext());
    EXPECT_FALSE(client->IsSerializing());
    client->AcquireContext();  // only counted
    client->SetViewport(9, 9, 9, 9);
    EXPECT_EQ(s_Device->viewports.back()[0], 9);  // no worker involved
    client->ReleaseContext();                     // only counted
    EXPECT_FALSE(worker.HoldsContext());
    client->ReleaseContext();
    EXPECT_TRUE(worker.HoldsContext());
    EXPECT_TRUE(client->IsSerializing());
    client->ReleaseContext();  // unmatched: nothing to give back
    EXPECT_TRUE(worker.HoldsContext());
    client->SetViewport(8, 8, 8, 8);
    client->FinishRendering();
    EXPECT_EQ(s_Device->viewports.back()[0], 8);
}

TEST_F(ThreadedStreamTest, AnUnknownCommandStopsTheWorkerAndWakesTheClient)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    client->SetViewport(1, 1, 1, 1);
    client->FinishRendering();
    ConsoleCapture console;
    // 10002 is not a command: what would follow cannot be read in step.
    client->GetMainStream().WriteValueType<SInt32>(10002);
    client->GetMainStream().WriteValueType<void*>(reinterpret_cast<void*>(0x1234));
    client->FinishRendering();  // must return although nobody performs it
    EXPECT_TRUE(client->GetWorker()->IsInvalid());
    EXPECT_EQ(console.Count("Gfx command not handled: 10002 (Last command: 10083)"), 1);
    EXPECT_FALSE(client->IsValidState());
    EXPECT_FALSE(client->HandleInvalidState());
    EXPECT_FALSE(client->IsValidForRendering());
    // The ring keeps draining: the client can fill it many times over without blocking, and go.
    for (int i = 0; i < 400000; ++i)
        client->SetViewport(i, 0, 0, 0);
    client->BeginFrame();
    client->PresentFrame();
    client->BeginFrame();
    client->FinishRendering();
    EXPECT_EQ(console.Count("Gfx command not handled"), 1);
    client.reset();
}

TEST_F(ThreadedStreamTest, DynamicChunksAreSentOnlyWhenTheyCanBeDrawn)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    DynamicVBO& vbo = client->GetDynamicVBO();
    ChannelInfoArray layout{};
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    VertexDeclaration* declaration = client->GetVertexDeclaration(layout);
    ShaderChannelAssignment channels;
    void* vertices = nullptr;
    void* indices = nullptr;

    // 0 vertices: nothing written, nothing drawn.
    ASSERT_TRUE(vbo.GetChunk(24, 10, 0, kPrimitiveTriangles, &vertices, nullptr));
    vbo.ReleaseChunk(0, 0);
    vbo.DrawChunk(channels, declaration);
    // Indexed, with vertices but no indices: dropped.
    ASSERT_TRUE(vbo.GetChunk(24, 10, 6, kPrimitiveTriangles, &vertices, &indices));
    vbo.ReleaseChunk(3, 0);
    vbo.DrawChunk(channels, declaration);
    client->FinishRendering();
    EXPECT_TRUE(s_Device->draws.empty());

    // 100 vertices of stride 24, no indices: 2,400 bytes reach the real device's chunk and one draw.
    ASSERT_TRUE(vbo.GetChunk(24, 100, 0, kPrimitiveTriangles, &vertices, nullptr));
    for (int i = 0; i < 2400; ++i)
        static_cast<UInt8*>(vertices)[i] = UInt8(i);
    vbo.ReleaseChunk(100, 0);
    vbo.DrawChunk(channels, declaration);
    client->FinishRendering();
    ASSERT_EQ(s_Device->draws.size(), 1u);
    ASSERT_GE(s_Device->draws[0].vertices.size(), 2400u);
    EXPECT_EQ(s_Device->draws[0].vertices[2399], UInt8(2399));
    EXPECT_TRUE(s_Device->draws[0].indices.empty());
}

TEST_F(ThreadedStreamTest, CreationFlagsChooseTheFrontOrTheRealDevice)
{
    // Asked to create directly: the real device itself, no front, no log line.
    {
        LogCapture log;
        std::unique_ptr<GfxDevice> direct(
            CreateClientGfxDevice(kGfxRendererOpenGLES20, kGfxClientCreateDirectly, &MakeOrderDevice));
        EXPECT_EQ(direct.get(), s_Device);
        EXPECT_EQ(log.Stop().find("creating device client"), std::string::npos);
    }
    // No real device can be made: no front either, and no threading.
    GfxDevice* none = CreateClientGfxDevice(kGfxRendererOpenGLES20, kGfxClientThreaded,
                                            [](SInt32, bool) -> GfxDevice* { return nullptr; });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(GetGfxThreadingMode(), 0);
    // Without a worker the front has no real device and stands for none.
    std::unique_ptr<GfxDeviceClient> alone = MakeClient(kGfxClientNoWorker);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetWorker(), nullptr);
    EXPECT_EQ(alone->GetRealDevice(), nullptr);
    EXPECT_EQ(alone->GetRenderer(), 0);
    EXPECT_TRUE(alone->IsValidState());
}

TEST_F(ThreadedStreamTest, QueriesAnswerFromTheClientsMirrors)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    EXPECT_FALSE(client->IsScissorEnabled());  // never set
    client->SetScissorRect(1, 2, 3, 4);
    EXPECT_TRUE(client->IsScissorEnabled());
    SInt32 rect[4];
    client->GetScissorRect(rect);
    EXPECT_EQ(rect[3], 4);
    client->DisableScissor();
    EXPECT_FALSE(client->IsScissorEnabled());
    client->SetViewport(5, 6, 7, 8);
    client->GetViewport(rect);
    EXPECT_EQ(rect[0] + rect[1] + rect[2] + rect[3], 26);

    // The view resets the world; the world-view is view x world.
    Matrix4x4f world, view;
    world.SetIdentity();
    world[12] = 3.0f;
    view.SetIdentity();
    view[0] = 2.0f;
    client->SetWorldMatrix(world);
    client->SetViewMatrix(view);
    EXPECT_EQ(client->GetWorldMatrix()[12], 0.0f);
    client->SetWorldMatrix(world);
    EXPECT_EQ(client->GetWorldViewMatrix()[12], 6.0f);
    EXPECT_EQ(client->GetViewMatrix()[0], 2.0f);

    client->SetWireframe(true);
    client->SetSRGBWrite(true);
    EXPECT_TRUE(client->GetWireframe());
    EXPECT_TRUE(client->GetSRGBWrite());

    // A set-up on the back buffer; a depth surface of another size than its colour surface is reported.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = client->GetBackBufferColorSurface();
    setup.depth = client->GetBackBufferDepthSurface();
    ConsoleCapture console;
    client->SetRenderTargets(setup);
    EXPECT_EQ(client->GetActiveRenderColorSurface(0), setup.color[0]);
    EXPECT_EQ(client->GetActiveRenderTargetCount(), 1);
    RenderSurfaceBase* color = client->CreateColorRenderSurface(1, 64, 64, 1, 0, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = client->CreateDepthRenderSurface(2, 32, 64, 1, kTexDim2D, kDepthFormat24, 0);
    EXPECT_EQ(console.Count("Dimensions of color surface does not match"), 0);
    setup.color[0] = color;
    setup.depth = depth;
    client->SetRenderTargets(setup);
    EXPECT_EQ(console.Count("Dimensions of color surface does not match dimensions of depth surface"), 1);
    // Surfaces stand for themselves at once: their creation values are the caller's to read.
    EXPECT_EQ(color->width, 64);
    EXPECT_EQ(color->colorSurface, 1);
    EXPECT_EQ(depth->colorSurface, 0);
    client->DestroyRenderSurface(color);
    client->DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);
    client->FinishRendering();
}

TEST_F(ThreadedStreamTest, WithoutAThreadTheClientForwardsWithRealHandles)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(0);
    EXPECT_EQ(GetGfxThreadingMode(), 2);
    EXPECT_FALSE(client->IsSerializing());
    EXPECT_EQ(client->GetRenderer(), s_Device->GetRenderer());
    const DeviceBlendState* blend = client->CreateBlendState(GfxBlendStateDesc());
    client->SetBlendState(blend, 0.5f);
    EXPECT_EQ(s_Device->Count("SetBlendState"), 1u);
    VertexBuffer* buffer = client->CreateVertexBuffer();
    const UInt8 bytes[4] = {1, 2, 3, 4};
    client->UpdateVertexBuffer(buffer, 0, 1, 4, bytes, 0);
    EXPECT_EQ(RealData(buffer).size(), 4u);
    // Mapped writes go straight to the real buffer.
    UInt8* memory = static_cast<UInt8*>(client->BeginVertexBufferWrite(buffer, 1, 2));
    ASSERT_NE(memory, nullptr);
    memory[0] = 9;
    client->EndVertexBufferWrite(buffer, 2);
    EXPECT_EQ(RealData(buffer)[1], 9);
    // A recording variant outside a recording resolves its value and forwards it.
    Tessary::VectorVal color;
    for (int i = 0; i < 4; ++i)
        color.val[i].val = 0.25f * float(i);
    client->RecordSetColor(color, nullptr);
    ASSERT_EQ(s_Device->colors.size(), 1u);
    EXPECT_EQ(s_Device->colors[0], (std::array<float, 4>{0.0f, 0.25f, 0.5f, 0.75f}));
    // No fences to wait for, no context to borrow.
    EXPECT_EQ(client->InsertCPUFence(), 0u);
    client->WaitOnCPUFence(5);
    // Indices from memory go through the base's growable index buffer, made and freed through the client.
    const UInt16 triangle[3] = {0, 1, 2};
    const VertexStreamSource stream{buffer, 4};
    client->DrawCustomIndexed(triangle, 3, 0, &stream, 1, 0, 1, nullptr, ShaderChannelAssignment());
    ASSERT_EQ(s_Device->draws.size(), 1u);
    EXPECT_EQ(s_Device->draws[0].indices, (std::vector<UInt16>{0, 1, 2}));
    client->DeleteVertexBuffer(buffer);
    EXPECT_EQ(s_Device->liveVertexBuffers, 0);
    client.reset();
    EXPECT_EQ(RecordingGfxDevice::s_LiveBuffers, 0);
}

TEST_F(ThreadedStreamTest, TheWorkersStatisticsReachTheClient)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    client->AddBatchingStats(10, 20, 2);
    client->IncrementStatCounter();
    client->CollectWorkerStats();  // asks the worker to refresh its copy
    client->FinishRendering();
    client->GetFrameStats().ResetFrame();
    client->CollectWorkerStats();
    EXPECT_EQ(client->GetFrameStats().batching.primitives, 10);
    EXPECT_EQ(client->GetFrameStats().statCounter, 1);
}

TEST_F(ThreadedStreamTest, DynamicBatchesAndSpritesDrawWhatTheDeviceDrawsDirectly)
{
    struct Vertex {
        float x, y, z;
        UInt32 color;
    };
    const std::vector<Vertex> square = {{0, 0, 0, 0x11}, {1, 0, 0, 0x22}, {0, 1, 0, 0x33}, {1, 1, 0, 0x44}};
    const UInt16 strip[4] = {0, 1, 2, 3};
    const float spriteVertices[4 * 5] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    const UInt16 spriteIndices[6] = {0, 1, 2, 2, 1, 3};
    const auto draw = [&](GfxDevice& device) {
        BatchMeshVertexData mesh;
        mesh.vertices = reinterpret_cast<const UInt8*>(square.data());
        mesh.stride = sizeof(Vertex);
        mesh.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        mesh.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(10, 0, 0));
        Matrix4x4f identity;
        identity.SetIdentity();
        const UInt32 mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        device.BeginDynamicBatching(ShaderChannelAssignment(), mask, sizeof(Vertex), nullptr, 8, 16,
                                    kPrimitiveTriangleStrip);
        device.DynamicBatchMesh(identity, mesh, 0, 4, strip, 4, 0);
        device.DynamicBatchMesh(moved, mesh, 0, 4, strip, 4, 0);
        device.EndDynamicBatching(0);
        // A run of one mesh under several matrices, passed on one mesh a call.
        const Matrix4x4f run[2] = {moved, identity};
        device.BeginDynamicBatching(ShaderChannelAssignment(), mask, sizeof(Vertex), nullptr, 8, 16,
                                    kPrimitiveTriangleStrip);
        device.DynamicBatchMeshInstances(run, sizeof(Matrix4x4f), 2, mesh, 0, 4, strip, 4, 0);
        device.EndDynamicBatching(0);
        BatchSpriteData sprite;
        sprite.vertices = reinterpret_cast<const UInt8*>(spriteVertices);
        sprite.vertexCount = 4;
        sprite.indices = spriteIndices;
        sprite.indexCount = 6;
        device.DynamicBatchSprite(moved, sprite, 0xFF00FF00u);
    };
    OrderDevice direct;
    draw(direct);
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    draw(*client);
    client->FinishRendering();
    ASSERT_EQ(s_Device->draws.size(), direct.draws.size());
    ASSERT_FALSE(direct.draws.empty());
    for (size_t i = 0; i < direct.draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_Device->draws[i].indices, direct.draws[i].indices);
        EXPECT_EQ(s_Device->draws[i].vertices, direct.draws[i].vertices);
    }
}

// ---- Display lists ----

class ThreadedDisplayListTest : public ThreadedStreamTest {
protected:
    void SetUp() override { Tessary::CreateGlobalProperties(); }
    void TearDown() override
    {
        Tessary::DestroyGlobalProperties();
        ThreadedStreamTest::TearDown();
    }
    // A colour whose red comes from a property the material sheet does not hold: patched at each call.
    static Tessary::VectorVal PatchedColor(const char* property)
    {
        Tessary::VectorVal color;
        color.nameIndex = -1;
        color.val[0].nameIndex = FastPropertyName::FromString(property).index;
        color.val[1].val = 0.5f;
        color.val[2].val = 0.25f;
        color.val[3].val = 1.0f;
        return color;
    }
};

TEST_F(ThreadedDisplayListTest, ARecordedListReplaysWithTheValuesOfEachCall)
{
    for (UInt32 flags : {UInt32(kGfxClientThreaded), UInt32(0)}) {
        SCOPED_TRACE(flags);
        std::unique_ptr<GfxDeviceClient> client = MakeClient(flags);
        ASSERT_TRUE(client->BeginRecording());
        client->SetViewport(1, 2, 3, 4);
        client->RecordSetColor(PatchedColor("_Red"), nullptr);
        GfxDisplayList* list = nullptr;
        Tessary::PropertySheet first;
        first.SetFloat(FastPropertyName::FromString("_Red"), 0.75f);
        ASSERT_TRUE(client->EndRecording(&list, &first));
        Tessary::PropertySheet second;
        second.SetFloat(FastPropertyName::FromString("_Red"), 0.125f);
        list->Call(&second);
        list->Call(nullptr);  // absent: 0
        client->FinishRendering();
        ASSERT_EQ(s_Device->colors.size(), 3u);
        EXPECT_EQ(s_Device->colors[0], (std::array<float, 4>{0.75f, 0.5f, 0.25f, 1.0f}));
        EXPECT_EQ(s_Device->colors[1][0], 0.125f);
        EXPECT_EQ(s_Device->colors[2][0], 0.0f);
        EXPECT_EQ(s_Device->viewports.size(), 3u);
        EXPECT_EQ(client->GetWorker()->GetReplayDepth(), 0);
        // The calls' references are back: only the creator's remains.
        EXPECT_EQ(list->GetRefCount(), 1);
        list->Release(kMemGfxThread);
    }
}

TEST_F(ThreadedDisplayListTest, AListThatCallsAnotherReplaysBothAndReturnsToTheStream)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    GfxDisplayList* inner = nullptr;
    ASSERT_TRUE(client->BeginRecording());
    client->SetViewport(2, 0, 0, 0);
    ASSERT_TRUE(client->EndRecording(&inner, nullptr));
    GfxDisplayList* outer = nullptr;
    ASSERT_TRUE(client->BeginRecording());
    client->SetViewport(1, 0, 0, 0);
    inner->Call(nullptr);
    client->SetViewport(3, 0, 0, 0);
    ASSERT_TRUE(client->EndRecording(&outer, nullptr));
    outer->Call(nullptr);
    client->SetViewport(4, 0, 0, 0);
    client->FinishRendering();
    std::vector<SInt32> order;
    for (const auto& viewport : s_Device->viewports)
        order.push_back(viewport[0]);
    EXPECT_EQ(order, (std::vector<SInt32>{2, 1, 2, 3, 1, 2, 3, 4}));
    EXPECT_EQ(client->GetWorker()->GetReplayDepth(), 0);
    EXPECT_EQ(inner->GetRefCount(), 2);  // its creator's and the outer list's
    outer->Release(kMemGfxThread);
    EXPECT_EQ(inner->GetRefCount(), 1);
    inner->Release(kMemGfxThread);
}

TEST_F(ThreadedDisplayListTest, AListCannotHoldAnUploadButItsCommandsRanOnce)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    ASSERT_TRUE(client->BeginRecording());
    client->SetViewport(5, 0, 0, 0);
    const UInt8 texel[4] = {1, 2, 3, 4};
    client->UploadTexture2D(1, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(1);
    EXPECT_FALSE(client->EndRecording(&list, nullptr));
    EXPECT_EQ(list, nullptr);
    client->FinishRendering();
    EXPECT_EQ(s_Device->Count("UploadTexture2D"), 1u);
    ASSERT_EQ(s_Device->viewports.size(), 1u);
    EXPECT_EQ(s_Device->viewports[0][0], 5);

    // Nor can it hold the deletion of a buffer (a second call would free it again): deleted once.
    VertexBuffer* buffer = client->CreateVertexBuffer();
    ASSERT_TRUE(client->BeginRecording());
    client->DeleteVertexBuffer(buffer);
    EXPECT_FALSE(client->EndRecording(&list, nullptr));
    client->FinishRendering();
    EXPECT_EQ(s_Device->liveVertexBuffers, 0);

    // A read-back while recording is answered at once by the worker; the list could not hold it.
    ASSERT_TRUE(client->BeginRecording());
    UInt8 pixel[4] = {};
    EXPECT_TRUE(client->CaptureScreenshot(0, 0, 1, 1, pixel));
    EXPECT_EQ(pixel[0], 7);
    EXPECT_FALSE(client->EndRecording(&list, nullptr));
}

TEST_F(ThreadedDisplayListTest, FogRecordedInAListBecomesTheClientsFog)
{
    std::unique_ptr<GfxDeviceClient> client = MakeClient(kGfxClientThreaded);
    ASSERT_TRUE(client->BeginRecording());
    Tessary::FloatVal start, end, density;
    start.nameIndex = FastPropertyName::FromString("_FogStart").index;
    end.val = 10.0f;
    Tessary::VectorVal color = PatchedColor("_FogRed");
    client->RecordEnableFog(1, start, end, density, color, nullptr);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list, nullptr));
    client->DisableFog();
    Tessary::PropertySheet values;
    values.SetFloat(FastPropertyName::FromString("_FogStart"), 2.0f);
    values.SetFloat(FastPropertyName::FromString("_FogRed"), 0.5f);
    list->Call(&values);
    EXPECT_EQ(client->GetCachedFog().mode, 1);
    EXPECT_EQ(client->GetCachedFog().start, 2.0f);
    EXPECT_EQ(client->GetCachedFog().color[0], 0.5f);
    client->FinishRendering();
    ASSERT_EQ(s_Device->fogs.size(), 2u);
    EXPECT_EQ(s_Device->fogs[1].start, 2.0f);
    EXPECT_EQ(s_Device->fogs[1].end, 10.0f);
    list->Release(kMemGfxThread);
}

}  // namespace
