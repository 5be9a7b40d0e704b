// Draws through the OpenGL ES device (llvmpipe, 256x256 offscreen back buffer): a pass with a program whose two
// vectors change every draw, and a pass without a program through the emulation with one combiner stage,
// each against the same buffers and program drawn with bare GL calls doing the same GL work per draw. Each
// benchmark starts from a black back buffer and reads its picture back after the timed loop.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/TestSupport/GLESTestPrograms.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceClient.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Shaders/TextureCombiner.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// One device on a context of its own with the shell's 256x256 back buffer, a frame begun, and what the draws
// share: a small indexed mesh, its declaration, the program and a texture for the combiner stage.
struct DeviceRig {
    std::string root;
    GLESBenchmarkBackBuffer backBuffer;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    ShaderChannelAssignment channels;
    CreateGpuProgramOutput output;
    std::unique_ptr<GpuProgram> program;
    const GpuProgramParameterSet* params = nullptr;
    TextureID texture = 0;
    Tessary::TextureStage stage;
    TextureCombinersHandle combiners = nullptr;
    bool ok = false;

    DeviceRig()
    {
        char folder[] = "/tmp/vexil-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        root = folder;
        SetApplicationRootPath(root.c_str());
        CreateFileSystemRegistry();
        if (!StartGLESBenchmarkDevice())
            return;
        GfxDeviceGLES& device = *GetGfxDeviceGLES();
        backBuffer = MakeGLESBenchmarkBackBuffer(kSize);
        device.BeginFrame();
        Tessary::CreateGlobalProperties();

        // A quad of 4 vertices (position only) as two indexed triangles, small on screen.
        const float quad[] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, -0.1f, 0.1f, 0, 0.1f, 0.1f, 0};
        const UInt16 triangles[] = {0, 2, 1, 2, 3, 1};  // clockwise: the front faces
        vertices = device.CreateVertexBuffer();
        indices = device.CreateIndexBuffer();
        device.UpdateVertexBuffer(vertices, 0, 1, sizeof(quad), quad, 0);
        device.UpdateIndexBuffer(indices, 0, 1, sizeof(triangles), triangles, 0);
        ChannelInfoArray layout{};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        declaration = device.GetVertexDeclaration(layout);
        channels.Bind(kShaderChannelVertex, 0);

        program.reset(device.CreateGpuProgram(kTwoColorProgramSource, output));
        params = output.GetParameterSet();
        if (dynamic_cast<GlslGpuProgramGLES*>(program.get()) == nullptr || params == nullptr)
            return;

        texture = AllocateGfxTextureID();
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        const UInt8 white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        RegisterGfxNativeTexture(texture, intptr_t(name));
        device.InvalidateState();  // the texture bind above went around the device
        combiners = device.CreateTextureCombiners(1, &stage, nullptr, false, false);
        ok = combiners != nullptr;
    }

    // The states a pass sets before each draw.
    void SetStates(GfxDeviceGLES& device) const
    {
        static const DeviceBlendState* blend = device.CreateBlendState(GfxBlendStateDesc());
        static const DeviceDepthState* depthState = device.CreateDepthState(GfxDepthStateDesc());
        static const DeviceRasterState* raster = device.CreateRasterState(GfxRasterStateDesc());
        device.SetBlendState(blend, 0.0f);
        device.SetDepthState(depthState);
        device.SetRasterState(raster);
    }

    void Draw(GfxDeviceGLES& device) const
    {
        const VertexStreamSource stream{vertices, 12};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, channels);
    }
};

DeviceRig& Rig()
{
    static DeviceRig* rig = new DeviceRig();  // lives to the end: the context outlasts every benchmark
    return *rig;
}

// Fills the program's prepared values: two vectors that change with i.
void FillValues(const GpuProgramParameterSet& params, int i, std::vector<UInt8>& values)
{
    values.assign(size_t(params.GetValuesSize()), 0);
    const float shade = float(i % 256) / 255.0f;
    const float vectors[2][4] = {{shade, 0, 0, 0.5f}, {0, 1.0f - shade, 0, 0.5f}};
    for (size_t p = 0; p < 2 && (p + 1) * 16 <= values.size(); ++p)
        std::memcpy(values.data() + p * 16, vectors[p], 16);
}

// Runs draw(i) for the benchmark's number of draws an iteration, then finish (which waits for the GPU).
template <class Draw, class Finish>
void RunDraws(benchmark::State& state, Draw draw, Finish finish)
{
    const int draws = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i)
            draw(i);
        finish();
    }
    state.SetItemsProcessed(state.iterations() * draws);
}

bool RigReady(benchmark::State& state)
{
    if (!Rig().ok)
        state.SkipWithError("no OpenGL ES device");
    return Rig().ok;
}

// Each benchmark starts from a black back buffer, so that its own draws are what the read-back after it sees.
void ClearBackBuffer(GfxDevice& device)
{
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
}

void BM_DeviceDraw(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    DeviceRig& rig = Rig();
    GfxDeviceGLES& device = *GetGfxDeviceGLES();
    std::vector<std::vector<UInt8>> values(256);
    for (int i = 0; i < 256; ++i)
        FillValues(*rig.params, i, values[size_t(i)]);
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const UInt8* buffers[kShaderTypeCount] = {};
    programs[kShaderVertex] = rig.program.get();
    params[kShaderVertex] = rig.params;
    ClearBackBuffer(device);
    RunDraws(
        state,
        [&](int i) {
            rig.SetStates(device);
            buffers[kShaderVertex] = values[size_t(i % 256)].data();
            device.SetShadersThreadable(programs, params, buffers);
            rig.Draw(device);
        },
        [&] { device.FinishRendering(); });
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
}
BENCHMARK(BM_DeviceDraw)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DeviceDrawFixedFunction(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    DeviceRig& rig = Rig();
    GfxDeviceGLES& device = *GetGfxDeviceGLES();
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const UInt8* buffers[kShaderTypeCount] = {};
    const GfxTextureBinding binding{rig.texture, 0.0f, 2, 0};
    const Vector4f scale(1, 1, 0, 0);
    const Vector4f color(1, 1, 1, 1);
    ClearBackBuffer(device);
    RunDraws(
        state,
        [&](int) {
            rig.SetStates(device);
            device.SetShadersThreadable(programs, params, buffers);
            device.SetTextureCombinersThreadable(rig.combiners, &binding, &scale, &color);
            rig.Draw(device);
        },
        [&] { device.FinishRendering(); });
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
}
BENCHMARK(BM_DeviceDrawFixedFunction)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_BareGLDraw(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    DeviceRig& rig = Rig();
    GfxDeviceGLES& device = *GetGfxDeviceGLES();
    const GLuint program = static_cast<GlslGpuProgramGLES*>(rig.program.get())->GetGLProgram();
    const GLint colorA = glGetUniformLocation(program, "_ColorA");
    const GLint colorB = glGetUniformLocation(program, "_ColorB");
    const GLint mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
    ClearBackBuffer(device);
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(mvp, 1, GL_FALSE, identity);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<VertexBufferGLES*>(rig.vertices)->storage.GetBuffer()->GetName());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    for (GLuint attribute = 1; attribute < 8; ++attribute)
        glDisableVertexAttribArray(attribute);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<IndexBufferGLES*>(rig.indices)->storage.GetBuffer()->GetName());
    RunDraws(
        state,
        [&](int i) {
            const float shade = float(i % 256) / 255.0f;
            const float a[4] = {shade, 0, 0, 0.5f};
            const float b[4] = {0, 1.0f - shade, 0, 0.5f};
            glUniform4fv(colorA, 1, a);
            glUniform4fv(colorB, 1, b);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        },
        [] { glFinish(); });
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    device.InvalidateState();  // GL state changed around the device
}
BENCHMARK(BM_BareGLDraw)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline of the draws through the emulation: the work GL gets for each of them. One draw through the
// device leaves bound what every draw of the loop shares (the emulation program and its uniform block, the
// combiner's texture, the vertex input and the index buffer); after it, the device sends a draw of the same
// pass, states and combiner values as nothing but the draw call (counted with the GL rig's counting layer), so
// the bare loop is the same draw calls. Against BM_BareGLDraw, whose draws also change two uniforms each, the
// fixed-function draws would be measured against other work.
void BM_BareGLDrawFixedFunction(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    DeviceRig& rig = Rig();
    GfxDeviceGLES& device = *GetGfxDeviceGLES();
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const UInt8* buffers[kShaderTypeCount] = {};
    const GfxTextureBinding binding{rig.texture, 0.0f, 2, 0};
    const Vector4f scale(1, 1, 0, 0);
    const Vector4f color(1, 1, 1, 1);
    ClearBackBuffer(device);
    rig.SetStates(device);
    device.SetShadersThreadable(programs, params, buffers);
    device.SetTextureCombinersThreadable(rig.combiners, &binding, &scale, &color);
    rig.Draw(device);
    RunDraws(
        state, [](int) { glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr); }, [] { glFinish(); });
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    device.InvalidateState();  // the draws went around the device
}
BENCHMARK(BM_BareGLDrawFixedFunction)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same draws written by the threaded client and replayed by its worker thread on the rig's device. The
// client stays for the process: between runs it lends the context back to this thread and the rig's device is
// the installed one again.
struct ThreadedRig {
    GfxDeviceClient* client = nullptr;
    GfxDevice* real = nullptr;
    std::unique_ptr<Tessary::SubProgram> program;
    VertexBuffer* vertices = nullptr;
    IndexBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    std::vector<std::unique_ptr<Tessary::PropertySheet>> sheets;
    bool ok = false;

    static GfxDevice* s_Real;

    ThreadedRig()
    {
        if (!Rig().ok)
            return;
        s_Real = real = GetGfxDeviceGLES();
        client = static_cast<GfxDeviceClient*>(
            CreateClientGfxDevice(kGfxRendererOpenGLES30, kGfxClientThreaded, [](SInt32, bool) { return s_Real; }));
        if (client == nullptr)
            return;
        const float quad[] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, -0.1f, 0.1f, 0, 0.1f, 0.1f, 0};
        const UInt16 triangles[] = {0, 2, 1, 2, 3, 1};
        vertices = client->CreateVertexBuffer();
        indices = client->CreateIndexBuffer();
        client->UpdateVertexBuffer(vertices, 0, 1, sizeof(quad), quad, 0);
        client->UpdateIndexBuffer(indices, 0, 1, sizeof(triangles), triangles, 0);
        ChannelInfoArray layout{};
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        declaration = client->GetVertexDeclaration(layout);
        program =
            std::make_unique<Tessary::SubProgram>(ShaderKeywordSet(), kTwoColorProgramSource, "TwoColor", nullptr);
        program->EnsureGpuProgram();
        for (int i = 0; i < 256; ++i) {
            const float shade = float(i) / 255.0f;
            sheets.push_back(std::make_unique<Tessary::PropertySheet>());
            sheets.back()->SetVector(FastPropertyName::FromString("_ColorA"), Vector4f(shade, 0, 0, 0.5f));
            sheets.back()->SetVector(FastPropertyName::FromString("_ColorB"), Vector4f(0, 1.0f - shade, 0, 0.5f));
        }
        client->FinishRendering();
        ok = program->GetGpuProgram() != nullptr;
        Lend();
    }
    // The context back to this thread and the rig's device installed, for the other benchmarks.
    void Lend()
    {
        client->AcquireContext();
        SetGfxDevice(real);
        PublishBuiltinShaderParamValues(&real->GetBuiltinParamValues());
    }
    void Take()
    {
        SetGfxDevice(client);
        PublishBuiltinShaderParamValues(&client->GetBuiltinParamValues());
        client->ReleaseContext();
    }
};
GfxDevice* ThreadedRig::s_Real = nullptr;

void BM_ThreadedFrontDraw(benchmark::State& state)
{
    if (!RigReady(state))
        return;
    static ThreadedRig* rig = new ThreadedRig();
    if (!rig->ok) {
        state.SkipWithError("no threaded front");
        return;
    }
    GfxDeviceClient& client = *rig->client;
    rig->Take();
    const DeviceBlendState* blend = client.CreateBlendState(GfxBlendStateDesc());
    const DeviceDepthState* depthState = client.CreateDepthState(GfxDepthStateDesc());
    const DeviceRasterState* raster = client.CreateRasterState(GfxRasterStateDesc());
    ShaderChannelAssignment channels;
    channels.Bind(kShaderChannelVertex, 0);
    Tessary::SubProgram* programs[kShaderTypeCount] = {};
    programs[kShaderVertex] = rig->program.get();
    ClearBackBuffer(client);
    RunDraws(
        state,
        [&](int i) {
            client.SetBlendState(blend, 0.0f);
            client.SetDepthState(depthState);
            client.SetRasterState(raster);
            client.SetShadersMainThread(programs, rig->sheets[size_t(i % 256)].get());
            const VertexStreamSource stream{rig->vertices, 12};
            DrawBuffersRange range;
            range.indexCount = 6;
            range.vertexCount = 4;
            client.DrawBuffers(rig->indices, &stream, 1, &range, 1, rig->declaration, channels);
        },
        [&] { client.FinishRendering(); });
    rig->Lend();
    CountPicture(state, Rig().backBuffer.framebuffer, kSize);
}
BENCHMARK(BM_ThreadedFrontDraw)->Arg(1000)->Unit(benchmark::kMillisecond);

// At least a third of the bare draws per second: at most three times the time.
VEXIL_BENCHMARK_RATIO("BM_DeviceDraw/1000", "BM_BareGLDraw/1000", 3.0);
VEXIL_BENCHMARK_RATIO("BM_DeviceDrawFixedFunction/1000", "BM_BareGLDrawFixedFunction/1000", 3.0);
// Behind the front the same draws cost at most half as much again: the stream and the thread hand-off.
VEXIL_BENCHMARK_RATIO("BM_ThreadedFrontDraw/1000", "BM_DeviceDraw/1000", 1.5);

}  // namespace
