// A presented frame of 1,000 alpha-blended sprites at 1136 x 640 on the OpenGL ES device (llvmpipe, a windowless
// back buffer of the screen's size): the built-in sprite shader over a 32 x 32 texture with soft edges, one mesh
// with vertex colours, each sprite its own renderer through an orthographic camera (cull, sort, dynamic batch,
// draw), then the frame's end and the present, waiting for the GPU. The baseline is bare GL that gives the same
// pixels with the least: a colour-only framebuffer, the vertices written into a buffer every frame as the batch
// must, one draw with a texture-times-colour program and the same blend, then the same flush. Before either is
// timed, both frames are drawn and must agree on every pixel.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/SharedTextureData.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SpriteFramePresentedBenchmarksFile {

namespace {

constexpr int kWidth = 1136, kHeight = 640;
constexpr int kTexels = 32;
// The sprites' grid: 40 x 25 cells of 28 x 25 pixels, each sprite 27 x 24 pixels, so none overlaps another and the
// picture does not hang on the order the sort gives sprites of equal depth.
constexpr int kColumns = 40, kCellWidth = 28, kCellHeight = 25, kSpriteWidth = 27, kSpriteHeight = 24;

// The bare frame's vertex: what the sprite program reads, packed as small as GL takes it.
struct BareSpriteVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(BareSpriteVertex) == 24, "the bare frame's stride");

const char kBareSpriteVertex[] =
    "#version 300 es\nin highp vec4 position; in lowp vec4 colour; in highp vec2 texcoord;\n"
    "uniform highp mat4 mvp; out lowp vec4 tint; out highp vec2 uv;\n"
    "void main() { gl_Position = mvp * position; tint = colour; uv = texcoord; }\n";
const char kBareSpriteFragment[] =
    "#version 300 es\nuniform sampler2D sprite; in lowp vec4 tint; in highp vec2 uv; out lowp vec4 fragColor;\n"
    "void main() { fragColor = texture(sprite, uv) * tint; }\n";

GLuint CompileBareSpriteStage(GLenum stage, const char* text)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A disc whose edge fades over four texels, in warm colours that vary across it: every texel blends.
std::vector<uint8_t> SpriteTexels()
{
    std::vector<uint8_t> texels(size_t(kTexels) * kTexels * 4);
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x) {
            const float dx = float(x) + 0.5f - kTexels / 2.0f, dy = float(y) + 0.5f - kTexels / 2.0f;
            const float edge = std::clamp((kTexels / 2.0f - std::sqrt(dx * dx + dy * dy)) / 4.0f, 0.0f, 1.0f);
            uint8_t* texel = &texels[(size_t(y) * kTexels + size_t(x)) * 4];
            texel[0] = 255;
            texel[1] = uint8_t(128 + 4 * x);
            texel[2] = uint8_t(64 + 6 * y);
            texel[3] = uint8_t(std::lround(edge * 230.0f));
        }
    return texels;
}

std::string ReadSpriteShader()
{
    std::ifstream file(VEXIL_BUILTIN_DATA_DIR "/Sprites-Default.shader");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The device with a 1136 x 640 back buffer, the rendering classes, the camera and its 1,000 one-frame renderers kept
// from frame to frame; and the bare frame's program, texture, buffers and vertices.
struct PresentedSpriteRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* camera = nullptr;
    std::vector<BareSpriteVertex> vertices;  // the sprites' vertices in world space, as the batch writes them
    std::vector<UInt16> indices;
    GLuint bareFramebuffer = 0, bareColor = 0, bareProgram = 0, bareTexture = 0, bareVao = 0, bareBuffers[2] = {};
    bool ok = false;

    explicit PresentedSpriteRig(int count)
    {
        // The frame start makes a small square back buffer; the screen's is the one made after it.
        if (!StartGLESBenchmarkFrame(16, backBuffer))
            return;
        backBuffer = MakeGLESBenchmarkBackBuffer(kWidth, kHeight);
        // Making it leaves GL_INVALID_FRAMEBUFFER_OPERATION behind (the surfaceless context's framebuffer 0 has
        // no attachments); the frames' own errors are the ones checked.
        while (glGetError() != GL_NO_ERROR) {}
        InitializeDefaultResourceRegistry();
        StartObjectSystemForBenchmarks([] {
            RegisterBehaviourClassLifecycle();
            RegisterTextureObjectClassLifecycles();
            RegisterShaderAssetClassLifecycles();
            RegisterMeshClassLifecycles();
            RegisterRenderingClassLifecycles();
        });
        InstallShaderAssetHooks();
        InstallTextureObjectHooks();
        InstallIntermediateRendererMeshHooks();
        CreateIntermediateRendererPools();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));

        // A world unit a pixel: the camera looks at the middle of the screen from in front of the sprites.
        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        transform->SetLocalPosition(Vector3f(kWidth / 2.0f, kHeight / 2.0f, -10.0f));
        gameObject->AddComponentInternal(transform);
        camera = Make<Camera>();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHeight / 2.0f);
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();

        auto* shader = Make<Shader>();
        shader->Reset();
        shader->SetScriptTextAndProcess(ReadSpriteShader());
        const std::vector<uint8_t> texels = SpriteTexels();
        auto* texture = Make<Texture2D>();
        texture->Reset();
        if (!texture->InitTexture(kTexels, kTexels, kTexFormatRGBA32, 0))
            return;
        std::copy(texels.begin(), texels.end(), texture->GetTexData()->GetData());
        texture->UpdateImageData();
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);

        const Vector3f corners[4] = {
            {0, 0, 0}, {kSpriteWidth, 0, 0}, {kSpriteWidth, kSpriteHeight, 0}, {0, kSpriteHeight, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const ColorRGBA32 colours[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 220, 200, 230),
                                        ColorRGBA32(200, 255, 230, 200), ColorRGBA32(230, 210, 255, 240)};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        auto* quad = Make<Mesh>();
        quad->SetVertices(corners, 4);
        quad->SetUv(0, uvs, 4);
        quad->SetColors32(colours, 4);
        quad->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, 0);
        for (int i = 0; i < count; ++i) {
            const float x = float((i % kColumns) * kCellWidth), y = float((i / kColumns) * kCellHeight);
            const float z = float(i % 7);  // seven depths for the sort
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(x, y, z));
            CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0,
                                           kShadowCastingOff, false, 0, &camera->GetIntermediateRenderers());
            for (int k = 0; k < 4; ++k)
                vertices.push_back({corners[k].x + x, corners[k].y + y, corners[k].z + z, colours[k].r, colours[k].g,
                                    colours[k].b, colours[k].a, uvs[k].x, uvs[k].y});
            for (int k = 0; k < 6; ++k)
                indices.push_back(UInt16(i * 4 + triangles[k]));
        }
        ok = shader->IsSupported() && MakeBareFrame(texels);
    }

    bool MakeBareFrame(const std::vector<uint8_t>& texels)
    {
        glGenRenderbuffers(1, &bareColor);
        glBindRenderbuffer(GL_RENDERBUFFER, bareColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &bareFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, bareFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, bareColor);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenTextures(1, &bareTexture);
        glBindTexture(GL_TEXTURE_2D, bareTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        bareProgram = glCreateProgram();
        const GLuint vertexShader = CompileBareSpriteStage(GL_VERTEX_SHADER, kBareSpriteVertex);
        const GLuint fragmentShader = CompileBareSpriteStage(GL_FRAGMENT_SHADER, kBareSpriteFragment);
        glAttachShader(bareProgram, vertexShader);
        glAttachShader(bareProgram, fragmentShader);
        glBindAttribLocation(bareProgram, 0, "position");
        glBindAttribLocation(bareProgram, 1, "colour");
        glBindAttribLocation(bareProgram, 2, "texcoord");
        glLinkProgram(bareProgram);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        GLint linked = GL_FALSE;
        glGetProgramiv(bareProgram, GL_LINK_STATUS, &linked);
        glGenBuffers(2, bareBuffers);
        glGenVertexArrays(1, &bareVao);
        glBindVertexArray(bareVao);
        glBindBuffer(GL_ARRAY_BUFFER, bareBuffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bareBuffers[1]);
        const GLsizei stride = sizeof(BareSpriteVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(BareSpriteVertex, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(BareSpriteVertex, u)));
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            glEnableVertexAttribArray(attribute);
        glBindVertexArray(0);
        const bool clean = glGetError() == GL_NO_ERROR;
        GetGfxDeviceGLES()->InvalidateState();
        return complete && linked == GL_TRUE && clean;
    }

    // One engine frame as the player draws and presents it.
    void EngineFrame()
    {
        GfxDevice& device = GetGfxDevice();
        camera->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
        device.EndFrame();
        device.PresentFrame();
        glFinish();
    }

    // The bare frame, its GL state set each frame as a frame after the engine's must; the camera's matrix is the
    // one the engine's draws took, so both put the vertices on the same pixels.
    void BareFrame(const float* mvp)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, bareFramebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(bareProgram);
        glUniformMatrix4fv(glGetUniformLocation(bareProgram, "mvp"), 1, GL_FALSE, mvp);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, bareTexture);
        glBindVertexArray(bareVao);
        glBindBuffer(GL_ARRAY_BUFFER, bareBuffers[0]);  // not the vertex array's state: the engine's is bound
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(BareSpriteVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(UInt16)), indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        glFlush();
        glFinish();
    }

    template <class T>
    static T* Make()
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

PresentedSpriteRig& Rig(int count)
{
    static PresentedSpriteRig rig(count);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// The CPU time of the whole process, the rasteriser's threads included: on llvmpipe most of a frame's work is
// theirs, and the time the timer's thread sees does not show it.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The process's CPU time per frame over the timed loop, in microseconds: the counter "process_us".
void CountProcessTime(benchmark::State& state, double startSeconds)
{
    if (state.iterations() > 0)
        state.counters["process_us"] = (ProcessCpuSeconds() - startSeconds) * 1e6 / double(state.iterations());
}

// Draws one engine frame, reads its picture and the matrix its draws took, then draws the bare frame with that
// matrix and compares the two pictures: the bare frame's matrix, or why the frames cannot be timed.
const char* ComparePictures(PresentedSpriteRig& rig, float* mvp, double* pixels)
{
    GfxDevice& device = GetGfxDevice();
    rig.EngineFrame();
    const std::vector<unsigned char> engine = ReadFramebufferPixels(rig.backBuffer.framebuffer, kWidth, kHeight);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLint location = program != 0 ? glGetUniformLocation(GLuint(program), "glstate_matrix_mvp") : -1;
    if (location >= 0)
        glGetUniformfv(GLuint(program), location, mvp);
    device.BeginFrame();
    if (location < 0)
        return "the engine's frame drew with no sprite program";
    rig.BareFrame(mvp);
    const std::vector<unsigned char> bare = ReadFramebufferPixels(rig.bareFramebuffer, kWidth, kHeight);
    GetGfxDeviceGLES()->InvalidateState();
    *pixels = 0;
    for (size_t i = 0; i < engine.size(); i += 4)
        *pixels += (engine[i] | engine[i + 1] | engine[i + 2]) != 0 ? 1 : 0;
    if (*pixels == 0)
        return "the engine's frame lit no pixel";
    return engine == bare ? nullptr : "the engine's and the bare frame's pictures differ";
}

// The rig made and both pictures equal, or the run refused with why not.
bool ReadyToTime(benchmark::State& state, PresentedSpriteRig& rig, float* mvp, double* pixels)
{
    const char* why = rig.ok ? ComparePictures(rig, mvp, pixels) : "no OpenGL ES device, sprite shader or bare frame";
    if (why != nullptr)
        state.SkipWithError(why);
    return why == nullptr;
}

void BM_SpriteFramePresented(benchmark::State& state)
{
    PresentedSpriteRig& rig = Rig(int(state.range(0)));
    float mvp[16] = {};
    double pixels = 0;
    if (!ReadyToTime(state, rig, mvp, &pixels))
        return;
    GfxDevice& device = GetGfxDevice();
    SInt32 draws = 0;
    const double start = ProcessCpuSeconds();
    for (auto _ : state) {
        const SInt32 before = device.GetFrameStats().drawCalls;
        rig.EngineFrame();
        draws = device.GetFrameStats().drawCalls - before;
        device.BeginFrame();
    }
    CountProcessTime(state, start);
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("the engine's frame raised a GL error");
    state.counters["draws"] = double(draws);
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_SpriteFramePresented)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MinimalGLSpritesPresented(benchmark::State& state)
{
    PresentedSpriteRig& rig = Rig(int(state.range(0)));
    float mvp[16] = {};
    double pixels = 0;
    if (!ReadyToTime(state, rig, mvp, &pixels))
        return;
    const double start = ProcessCpuSeconds();
    for (auto _ : state)
        rig.BareFrame(mvp);
    CountProcessTime(state, start);
    GetGfxDeviceGLES()->InvalidateState();
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("the bare frame raised a GL error");
    state.counters["draws"] = 1;
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_MinimalGLSpritesPresented)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_SpriteFramePresented/1000", "BM_MinimalGLSpritesPresented/1000", 1.05);

}  // namespace

}  // namespace SpriteFramePresentedBenchmarksFile
