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

namespace SpriteFrameBenchmarksFile {

namespace {

constexpr int kSize = 256;

std::string SpriteShaderSource() { return FlatQuadShaderSource("Bench/Sprite"); }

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
        if (!StartGLESBenchmarkFrame(kSize, backBuffer))
            return;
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
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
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

void BM_BareGLSprites(benchmark::State& state)
{
    SpriteRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device or sprite shader");
        return;
    }
    RunBareGLQuadFrames(state, rig.backBuffer.framebuffer, kSize, rig.positions.data(),
                        rig.positions.size() * sizeof(float), 12, rig.indices);
}
BENCHMARK(BM_BareGLSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_SpriteFrame/1000", "BM_BareGLSprites/1000", 1.5);

}  // namespace

}  // namespace SpriteFrameBenchmarksFile
