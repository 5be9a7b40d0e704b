// A frame of 1,000 sprite quads of one material through a camera (cull, sort, batch, draw, glFinish, end of
// frame) on the OpenGL ES device (llvmpipe, 256x256 offscreen back buffer), against the same vertices in one
// buffer drawn by the same program with one bare GL call.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// One program for both: the engine's shader text holds its two stages, the bare GL draw compiles them alone.
const char kVertexBody[] = "in highp vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n";
const char kFragmentBody[] =
    "uniform lowp vec4 _Color; out lowp vec4 fragColor;\nvoid main() { fragColor = _Color; }\n";
const std::string kVertexSource = std::string("#version 300 es\n") + kVertexBody;
const std::string kFragmentSource = std::string("#version 300 es\n") + kFragmentBody;

std::string SpriteShaderSource()
{
    return std::string(
               "Shader \"Bench/Sprite\" { Properties { _Color (\"Colour\", Color) = (1,1,1,0.5) } SubShader { "
               "Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off Cull Off Blend SrcAlpha "
               "OneMinusSrcAlpha Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
               "\"!!GLES3#version 300 es\n#ifdef VERTEX\n") +
           kVertexBody + "#endif\n#ifdef FRAGMENT\n" + kFragmentBody + "#endif\n\" } } } } }";
}

// The device on its own context with a 256x256 back buffer, the object system with the rendering classes,
// an orthographic camera and 1,000 quads in its one-frame renderer list, kept from frame to frame.
struct SpriteRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* camera = nullptr;
    Mesh* quad = nullptr;
    Vexil::Material* material = nullptr;
    std::vector<float> positions;  // the 1,000 quads' vertices as the batch writes them
    std::vector<UInt16> indices;
    bool ok = false;

    explicit SpriteRig(int count)
    {
        char folder[] = "/tmp/vexil-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        SetApplicationRootPath(folder);
        CreateFileSystemRegistry();
        if (!StartGLESBenchmarkDevice())
            return;
        backBuffer = MakeGLESBenchmarkBackBuffer(kSize);
        GetGfxDevice().BeginFrame();
        Tessary::CreateGlobalProperties();
        InitializeDefaultResourceRegistry();
        StartObjectSystemForBenchmarks([] {
            RegisterBehaviourClassLifecycle();
            RegisterTextureObjectClassLifecycles();
            RegisterShaderAssetClassLifecycles();
            RegisterMeshClassLifecycles();
            RegisterRenderingClassLifecycles();
        });
        InstallShaderAssetHooks();
        InstallIntermediateRendererMeshHooks();
        CreateIntermediateRendererPools();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        // Back from the quads, which lie at z 0 to 0.6: inside the camera's view and, since the program writes
        // them unchanged, inside the clip volume, so every quad is drawn.
        transform->SetLocalPosition(Vector3f(0, 0, -10.0f));
        gameObject->AddComponentInternal(transform);
        camera = Make<Camera>();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));  // the bare frame's clear colour
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(20.0f);
        gameObject->AddComponentInternal(camera);
        gameObject->Activate();

        auto* shader = Make<Shader>();
        shader->Reset();
        shader->SetScriptTextAndProcess(SpriteShaderSource());
        material = Vexil::Material::CreateWithShader(shader, 0);

        // A small quad in clip space; the program ignores the matrices, the bounds put each in view.
        quad = Make<Mesh>();
        const float s = 0.02f;
        const Vector3f corners[4] = {{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0}};
        const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(corners, 4);
        quad->SetIndexData(triangles, 6, 0, kPrimitiveTriangles, 0);
        for (int i = 0; i < count; ++i) {
            Matrix4x4f matrix;
            const float x = float(i % 40) * 0.04f - 0.8f, y = float(i / 40) * 0.06f - 0.75f;
            const float z = float(i % 7) * 0.1f;  // seven depths for the sort
            matrix.SetTranslate(Vector3f(x, y, z));
            CreateMeshIntermediateRenderer(matrix, quad, PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0,
                                           kShadowCastingOff, false, 0, &camera->GetIntermediateRenderers());
            for (const Vector3f& c : corners)
                positions.insert(positions.end(), {c.x + x, c.y + y, c.z + z});
            for (int k = 0; k < 6; ++k)
                indices.push_back(UInt16(i * 4 + triangles[k]));
        }
        ok = shader->IsSupported();
    }

    template <class T>
    static T* Make()
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

SpriteRig& Rig(int count)
{
    static SpriteRig rig(count);
    return rig;
}

void BM_SpriteFrame(benchmark::State& state)
{
    SpriteRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device or sprite shader");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    SInt32 draws = 0;
    for (auto _ : state) {
        const SInt32 before = device.GetFrameStats().drawCalls;
        rig.camera->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
        glFinish();
        draws = device.GetFrameStats().drawCalls - before;
        // The frame ends and the next begins, as the player's present does: only then may the device hand
        // out again the batch buffers the finished frame drew from.
        device.EndFrame();
        device.BeginFrame();
    }
    state.counters["draws"] = double(draws);
    // One more frame, read before it ends: the next frame's start discards the back buffer. Both benchmarks
    // must light the same pixels.
    rig.camera->RenderStandalone(kRenderFlagKeepIntermediate, 0, nullptr);
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    device.EndFrame();
    device.BeginFrame();
}
BENCHMARK(BM_SpriteFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

GLuint Compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_BareGLSprites(benchmark::State& state)
{
    SpriteRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device or sprite shader");
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexSource.c_str()));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentSource.c_str()));
    glBindAttribLocation(program, 0, "_glesVertex");
    glLinkProgram(program);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glEnableVertexAttribArray(0);
    glViewport(0, 0, kSize, kSize);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "_Color"), 1, 1, 1, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The clear below clears depth only while depth writes are on; the engine's frames leave them off (the
    // sprites do not write depth), so without this the bare frame would skip the depth clear the camera makes.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (auto _ : state) {
        // Bound each frame, as the device binds its back buffer at every frame's start: the shell may have
        // bound another framebuffer since.
        glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
        // The camera's solid-colour clear: colour, depth and stencil. Leaving stencil out would make the
        // driver keep it, clearing depth pixel by pixel, which the camera's frame never pays.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The same per-frame upload the batch makes, then one draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rig.positions.size() * sizeof(float)), rig.positions.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(rig.indices.size() * sizeof(UInt16)), rig.indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(rig.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.counters["draws"] = 1;
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    glUseProgram(0);
    GetGfxDeviceGLES()->InvalidateState();
}
BENCHMARK(BM_BareGLSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_SpriteFrame/1000", "BM_BareGLSprites/1000", 1.5);

}  // namespace
