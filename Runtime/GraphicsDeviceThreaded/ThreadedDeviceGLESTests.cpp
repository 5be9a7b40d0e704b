// The threaded front over the real OpenGL ES 3 device on the EGL pbuffer: a frame written by the client on the
// test's thread and replayed by the worker thread reads back byte for byte what the device draws when called
// directly; so does a display list recorded once and called again with other property values.
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxFrameFences.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/TestSupport/GLESTestPrograms.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDeviceThreaded/ThreadedDisplayList.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Pixels = std::vector<UInt8>;

// No program: the fixed-function emulation draws.
void UnbindPrograms(GfxDevice& device)
{
    auto* threadable = dynamic_cast<GfxThreadableDevice*>(&device);
    if (threadable == nullptr) {
        Tessary::SubProgram* variants[kShaderTypeCount] = {};
        device.SetShadersMainThread(variants, nullptr);
        return;
    }
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const UInt8* buffers[kShaderTypeCount] = {};
    threadable->SetShadersThreadable(programs, params, buffers);
}

// The pass of a test scene: the two-colour program, its values from a material sheet and the global sheet.
void BindPass(GfxDevice& device, Tessary::SubProgram& program, const Tessary::PropertySheet& sheet)
{
    Tessary::SubProgram* variants[kShaderTypeCount] = {};
    variants[kShaderVertex] = &program;
    auto* threadable = dynamic_cast<GfxThreadableDevice*>(&device);
    if (threadable == nullptr) {
        device.SetShadersMainThread(variants, &sheet);
        return;
    }
    GpuProgramParameterSet& set = program.GetParameters();
    set.MakeReadyIfChanged();
    std::vector<UInt8> values(size_t(set.GetValuesSize()) + 16);
    set.PrepareValues(&sheet, &Tessary::GetGlobalProperties()->sheet, values.data(), values.data());
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const UInt8* buffers[kShaderTypeCount] = {};
    programs[kShaderVertex] = program.GetGpuProgram();
    params[kShaderVertex] = &set;
    buffers[kShaderVertex] = values.data();
    threadable->SetShadersThreadable(programs, params, buffers);
}

class ThreadedDeviceGLESTest : public GLESRenderTest {
protected:
    void SetUp() override
    {
        GLESRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        Tessary::CreateGlobalProperties();
    }
    void TearDown() override
    {
        StopClient();
        Tessary::DestroyGlobalProperties();
        GLESRenderTest::TearDown();
    }

    // The scene's objects on a device: made through it, dropped through it.
    struct Scene {
        std::unique_ptr<Tessary::SubProgram> program;
        VertexBuffer* vertices = nullptr;
        IndexBuffer* indices = nullptr;
        VertexDeclaration* declaration = nullptr;
        ShaderChannelAssignment channels;
        Tessary::PropertySheet sheet;
    };

    void MakeScene(GfxDevice& device, Scene& scene)
    {
        scene.program =
            std::make_unique<Tessary::SubProgram>(ShaderKeywordSet(), kTwoColorProgramSource, "TwoColor", nullptr);
        scene.program->EnsureGpuProgram();
        ASSERT_NE(scene.program->GetGpuProgram(), nullptr);
        const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const UInt16 triangles[] = {0, 2, 1, 2, 3, 1};
        scene.vertices = device.CreateVertexBuffer();
        scene.indices = device.CreateIndexBuffer();
        device.UpdateVertexBuffer(scene.vertices, 0, 1, sizeof(quad), quad, 0);
        device.UpdateIndexBuffer(scene.indices, 0, 1, sizeof(triangles), triangles, 0);
        ChannelInfoArray layout{};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        scene.declaration = device.GetVertexDeclaration(layout);
        scene.channels.Bind(kShaderChannelVertex, 0);
        scene.sheet.SetVector(FastPropertyName::FromString("_ColorA"), Vector4f(0.2f, 0.1f, 0.0f, 0.25f));
    }

    void DropScene(GfxDevice& device, Scene& scene)
    {
        device.DeleteVertexBuffer(scene.vertices);
        device.DeleteIndexBuffer(scene.indices);
    }

    // The world matrix that puts the quad at half size at (x, y) in clip space.
    static void PlaceQuad(GfxDevice& device, float x, float y)
    {
        Matrix4x4f world;
        world.SetIdentity();
        world[0] = world[5] = 0.5f;
        world[12] = x;
        world[13] = y;
        device.SetWorldMatrix(world);
    }

    // The scene's quad drawn with what is bound, where the world matrix puts it.
    static void DrawQuadBuffers(GfxDevice& device, Scene& scene)
    {
        const VertexStreamSource stream{scene.vertices, 12};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        device.DrawBuffers(scene.indices, &stream, 1, &range, 1, scene.declaration, scene.channels);
    }

    // A quad of half size at (x, y) in clip space, drawn with the pass (or with what is bound).
    static void DrawQuad(GfxDevice& device, Scene& scene, float x, float y, bool bindPass = true)
    {
        PlaceQuad(device, x, y);
        if (bindPass)
            BindPass(device, *scene.program, scene.sheet);
        DrawQuadBuffers(device, scene);
    }

    static void SetGlobalColor(const Vector4f& value)
    {
        Tessary::GetGlobalProperties()->sheet.SetVector(FastPropertyName::FromString("_ColorB"), value);
    }

    // One frame: a clear, blended and opaque quads, a scissored clear, a dynamic-geometry triangle; then every
    // pixel read back through the device.
    Pixels DrawFrame(GfxDevice& device, Scene& scene, const std::function<void(GfxDevice&, Scene&)>& middle)
    {
        const float clear[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        device.Clear(kGfxClearColor | kGfxClearDepth, clear, 1.0f, 0);
        GfxBlendStateDesc blend;
        blend.srcBlend = kBlendSrcAlpha;
        blend.dstBlend = kBlendOneMinusSrcAlpha;
        GfxDepthStateDesc depth;
        depth.depthFunc = kGfxCompareAlways;
        device.SetDepthState(device.CreateDepthState(depth));
        device.SetRasterState(device.CreateRasterState(GfxRasterStateDesc()));
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
        SetGlobalColor(Vector4f(0.0f, 0.6f, 0.2f, 0.5f));
        DrawQuad(device, scene, -0.5f, -0.5f);
        middle(device, scene);
        device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
        SetGlobalColor(Vector4f(0.7f, 0.0f, 0.5f, 0.75f));
        DrawQuad(device, scene, 0.5f, 0.5f);
        device.SetScissorRect(100, 10, 20, 30);
        const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        device.Clear(kGfxClearColor, green, 1.0f, 0);
        device.DisableScissor();

        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity);
        BindPass(device, *scene.program, scene.sheet);
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        if (vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, &vertices, nullptr)) {
            const float triangle[] = {0.6f, -0.9f, 0, 0.9f, -0.3f, 0, 0.9f, -0.9f, 0};
            std::memcpy(vertices, triangle, sizeof(triangle));
            vbo.ReleaseChunk(3, 0);
            vbo.DrawChunk(scene.channels, scene.declaration);
        }

        // A fixed-function pass: one stage that replaces the colour with its constant, the global colour's
        // alpha; a quad through it, and a triangle of immediate geometry.
        Tessary::TextureStage stage;
        stage.colorCombiner = Tessary::TextureCombiner::Encode(Tessary::TextureCombiner::kOpReplace,
                                                               Tessary::TextureCombiner::kSourceConstant, 0, 0, 1);
        stage.alphaCombiner = stage.colorCombiner;
        stage.constantColor.val[0].val = 0.9f;
        stage.constantColor.val[1].val = 0.4f;
        stage.constantColor.val[2].nameIndex = FastPropertyName::FromString("_Blue").index;
        stage.constantColor.val[3].val = 1.0f;
        stage.hasConstantColor = true;
        scene.sheet.SetFloat(FastPropertyName::FromString("_Blue"), 0.2f);
        TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &stage, &scene.sheet, false, false);
        EXPECT_NE(combiners, nullptr);
        UnbindPrograms(device);
        device.SetTextureCombiners(combiners, &scene.sheet);
        DrawQuad(device, scene, -0.5f, 0.5f, false);
        device.SetWorldMatrix(identity);
        device.ImmediateBegin(kPrimitiveTriangles, nullptr);
        device.ImmediateVertex(-0.9f, 0.1f, 0.0f);
        device.ImmediateVertex(-0.9f, 0.4f, 0.0f);
        device.ImmediateVertex(-0.6f, 0.1f, 0.0f);
        device.ImmediateEnd();
        device.DeleteTextureCombiners(combiners);
        EXPECT_EQ(combiners, nullptr);

        Pixels pixels(size_t(kSize * kSize * 4));
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }

    // The direct device goes; a client in front of a new OpenGL ES 3 device takes its place, with a worker
    // thread that holds the context. The shell's framebuffer is registered again on the borrowed context.
    void StartClient()
    {
        Device().EndFrame();
        DestroyGfxDevice();
        m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES30, kGfxClientThreaded));
        ASSERT_NE(m_Client, nullptr);
        ASSERT_EQ(GetUncheckedGfxDevice(), m_Client);
        ASSERT_TRUE(m_Client->GetWorker()->HasThread());
        m_Client->AcquireContext();
        RegisterShellFramebuffer();
        m_Client->ReleaseContext();
        m_Client->BeginFrame();
    }

    // The client goes with its worker; the real device is destroyed on this thread, which has the context back.
    void StopClient()
    {
        if (m_Client == nullptr)
            return;
        m_Client->EndFrame();
        m_Client->FinishRendering();
        delete m_Client;
        m_Client = nullptr;
        SetGfxDevice(nullptr);
        SetGfxThreadingMode(0);
    }

    // Drops the scene's program with the context held where the program's device runs.
    void DropProgram(Scene& scene)
    {
        if (m_Client != nullptr)
            m_Client->AcquireContext();
        scene.program.reset();
        if (m_Client != nullptr)
            m_Client->ReleaseContext();
    }

    static size_t DifferentBytes(const Pixels& a, const Pixels& b)
    {
        size_t count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count + (a.size() != b.size() ? 1 : 0);
    }

    GfxDeviceClient* m_Client = nullptr;
};

TEST_F(ThreadedDeviceGLESTest, AFrameThroughTheWorkerReadsBackWhatTheDeviceDrawsDirectly)
{
    const auto nothing = [](GfxDevice&, Scene&) {};
    Scene direct;
    MakeScene(Device(), direct);
    ASSERT_FALSE(HasFatalFailure());
    const Pixels expected = DrawFrame(Device(), direct, nothing);
    DropScene(Device(), direct);
    DropProgram(direct);
    // The scene is not trivially uniform: the quads, the scissored clear, the fixed-function quad (its constant
    // colour, blue from the sheet) and the immediate triangle show.
    EXPECT_NE(expected[(64 * kSize + 64) * 4 + 1], expected[(200 * kSize + 200) * 4 + 1]);
    const auto at = [&](int x, int y, int c) { return int(expected[size_t((y * kSize + x) * 4 + c)]); };
    EXPECT_NEAR(at(64, 192, 0), 230, 1);
    EXPECT_NEAR(at(64, 192, 1), 102, 1);
    EXPECT_NEAR(at(64, 192, 2), 51, 1);
    EXPECT_NEAR(at(17, 145, 0), 230, 1);
    EXPECT_EQ(at(110, 20, 1), 255);  // the scissored clear

    StartClient();
    ASSERT_FALSE(HasFatalFailure());
    Scene threaded;
    MakeScene(*m_Client, threaded);
    ASSERT_FALSE(HasFatalFailure());
    const Pixels drawn = DrawFrame(*m_Client, threaded, nothing);
    EXPECT_EQ(DifferentBytes(drawn, expected), 0u);
    // A second frame, after a present, is the same again.
    m_Client->EndFrame();
    m_Client->PresentFrame();
    m_Client->BeginFrame();
    EXPECT_EQ(DifferentBytes(DrawFrame(*m_Client, threaded, nothing), expected), 0u);
    DropScene(*m_Client, threaded);
    DropProgram(threaded);
}

// A headless run behind the threaded front: with the frames-in-flight limit the worker's present fences each frame
// on the real device and waits on the one before last, one fence is left behind between frames, and each frame reads
// back what the first did.
TEST_F(ThreadedDeviceGLESTest, WithAFramesInFlightLimitTheWorkersPresentsLeaveOneFenceBehind)
{
    const auto nothing = [](GfxDevice&, Scene&) {};
    StartClient();
    ASSERT_FALSE(HasFatalFailure());
    Scene threaded;
    MakeScene(*m_Client, threaded);
    ASSERT_FALSE(HasFatalFailure());
    const Pixels first = DrawFrame(*m_Client, threaded, nothing);
    auto& real = static_cast<GfxDeviceGLES&>(GetRealGfxDevice());
    EXPECT_EQ(real.GetFrameFenceCount(), 0u);
    SetGfxFramesInFlightLimit(2);
    for (int n = 0; n < 4; ++n) {
        m_Client->EndFrame();
        m_Client->PresentFrame();
        m_Client->BeginFrame();
        EXPECT_EQ(DifferentBytes(DrawFrame(*m_Client, threaded, nothing), first), 0u) << n;
        m_Client->FinishRendering();  // the worker is past the present
        EXPECT_EQ(real.GetFrameFenceCount(), 1u) << n;
    }
    SetGfxFramesInFlightLimit(0);
    DropScene(*m_Client, threaded);
    DropProgram(threaded);
}

TEST_F(ThreadedDeviceGLESTest, ADisplayListCalledAgainWithOtherValuesDrawsWhatTheDeviceDraws)
{
    // Direct: the quad of the middle drawn three times with three global colours.
    const Vector4f colors[3] = {Vector4f(0.5f, 0.0f, 0.0f, 0.5f), Vector4f(0.0f, 0.0f, 0.9f, 0.5f),
                                Vector4f(0.3f, 0.3f, 0.3f, 0.5f)};
    const float places[3][2] = {{0.5f, -0.5f}, {-0.5f, 0.5f}, {0.0f, 0.0f}};
    Scene direct;
    MakeScene(Device(), direct);
    ASSERT_FALSE(HasFatalFailure());
    const Pixels expected = DrawFrame(Device(), direct, [&](GfxDevice& device, Scene& scene) {
        for (int i = 0; i < 3; ++i) {
            SetGlobalColor(colors[i]);
            DrawQuad(device, scene, places[i][0], places[i][1]);
        }
    });
    DropScene(Device(), direct);
    DropProgram(direct);

    // Threaded: the pass and the draw recorded once (and performed by the end of the recording), then called
    // twice; the global colour is read when each call is made, the world matrix is set around the list.
    StartClient();
    ASSERT_FALSE(HasFatalFailure());
    Scene threaded;
    MakeScene(*m_Client, threaded);
    ASSERT_FALSE(HasFatalFailure());
    GfxDisplayList* list = nullptr;
    const Pixels drawn = DrawFrame(*m_Client, threaded, [&](GfxDevice& device, Scene& scene) {
        for (int i = 0; i < 3; ++i) {
            SetGlobalColor(colors[i]);
            PlaceQuad(device, places[i][0], places[i][1]);
            if (i == 0) {
                ASSERT_TRUE(m_Client->BeginRecording());
                BindPass(device, *scene.program, scene.sheet);
                DrawQuadBuffers(device, scene);
                ASSERT_TRUE(m_Client->EndRecording(&list, &scene.sheet));
            } else {
                list->Call(&scene.sheet);
            }
        }
    });
    EXPECT_EQ(DifferentBytes(drawn, expected), 0u);
    m_Client->FinishRendering();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRefCount(), 1);
    list->Release(kMemGfxThread);
    DropScene(*m_Client, threaded);
    DropProgram(threaded);
}

}  // namespace
