// BM_ToolkitSpriteFrame/1000: a frame of 1,000 sk2dSprites recoloured from script (each frame another colour,
// so every sprite rewrites its colours), drawn through an sk2dCamera by the player's frame steps (renderers
// updated, the cameras rendered, glFinish, end of frame) on the OpenGL ES device (llvmpipe, 256 x 256), against
// BM_SpriteFrame/1000, the engine's own frame of 1,000 sprite quads (Benchmarks/Rendering, linked into this
// executable; whichever runs first starts the whole engine, ObjectSystemSetup.h). Goal: at most 3x.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The engine and script runtime of the toolkit's benchmarks (SpriteToolkitBenchmarks.cpp).
void StartSpriteToolkitBenchmarkEngine();

namespace ToolkitSpriteFrameBenchmarksFile {

namespace {

using namespace SpriteToolkit;
namespace VE = VexilEngine;

constexpr int kFrameSize = 256;
constexpr int kFrameAtlasTexels = 32;
constexpr float kQuadPixels = 5.12f;

template <class T>
Transil::Array<T>* FrameArrayOf(std::initializer_list<T> values)
{
    auto* array = Transil::Array<T>::New(int32_t(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        array->Data()[i++] = value;
    return array;
}

// A 32 x 32 atlas whose lower row of 8 x 8 cells is lit; the sprites show its first cell.
VE::Texture2D* MakeFrameAtlas()
{
    auto* texture =
        Transil::New<VE::Texture2D>(kFrameAtlasTexels, kFrameAtlasTexels, VE::Texture2D::kFormatARGB32, false);
    auto* pixels = Transil::Array<VE::Color32>::New(kFrameAtlasTexels * kFrameAtlasTexels);
    for (int y = 0; y < kFrameAtlasTexels; ++y)
        for (int x = 0; x < kFrameAtlasTexels; ++x)
            (*pixels)[y * kFrameAtlasTexels + x] = y < 8 ? VE::Color32{255, 255, 255, 255} : VE::Color32{0, 0, 0, 255};
    texture->SetPixels32(pixels);
    texture->set_filterMode(0);
    texture->Apply();
    return texture;
}

// Kept for the process, as the engine's sprite frame keeps its own: its objects are active only while this
// benchmark runs (the engine's frame culls the whole scene). Both draw into the device's back buffer of the
// moment: the one the engine's frame made, or this rig's when it came first.
struct ToolkitFrameRig {
    ::Camera* camera = nullptr;
    VE::GameObject* eye = nullptr;
    VE::GameObject* atlas = nullptr;
    std::vector<VE::GameObject*> objects;
    std::vector<sk2dSprite*> sprites;
    bool ok = false;

    explicit ToolkitFrameRig(int count)
    {
        StartSpriteToolkitBenchmarkEngine();
        if (!StartGLESBenchmarkDevice())
            return;
        GfxDevice& device = GetGfxDevice();
        const RenderSurfaceBase* current = device.GetBackBufferColorSurface();
        if (current == nullptr || current->renderbuffer == 0)
            MakeGLESBenchmarkBackBuffer(kFrameSize);
        device.BeginFrame();
        Tessary::CreateGlobalProperties();
        InitializeDefaultResourceRegistry();
        InstallRuntimeHooks();
        CreateIntermediateRendererPools();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kFrameSize, kFrameSize));
        sk2dCamera::ResetStatics();
        sk2dUpdateManager::ResetStatics();

        std::ifstream source(VEXIL_SPRITE_SHADER, std::ios::binary);
        std::stringstream text;
        text << source.rdbuf();
        auto* shader = static_cast<::Shader*>(
            CreateObjectFromClassID(::Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        shader->Reset();
        shader->SetScriptTextAndProcess(text.str());
        if (!shader->IsSupported())
            return;
        auto* material = static_cast<VE::Material*>(Transil::NewObject(VE::Material::StaticClass()));
        material->CtorShader(
            Transil::Cast<VE::Shader>(static_cast<Transil::Object*>(GetOrCreateScriptingObject(shader))));
        material->set_mainTexture(MakeFrameAtlas());

        auto* d = Transil::New<sk2dSpriteDefinition>();
        d->name = Transil::String::New("cell");
        // The engine's frame's quads in pixels: 5.12 wide (0.04 of clip space on 256), 40 a row 5.12 apart,
        // rows 7.68 apart, from (23.04, 29.44): the same picture, the same pixels lit.
        const float q = kQuadPixels;
        d->positions = FrameArrayOf<VE::Vector3>({{0, 0, 0}, {q, 0, 0}, {0, q, 0}, {q, q, 0}});
        d->uvs = FrameArrayOf<VE::Vector2>({{0, 0}, {0.25f, 0}, {0, 0.25f}, {0.25f, 0.25f}});
        d->normals = Transil::Array<VE::Vector3>::New(0);
        d->tangents = Transil::Array<VE::Vector4>::New(0);
        d->boundsData = FrameArrayOf<VE::Vector3>({{q / 2, q / 2, 0}, {q, q, 0}});
        d->untrimmedBoundsData = FrameArrayOf<VE::Vector3>({{q / 2, q / 2, 0}, {q, q, 0}});
        d->texelSize = VE::Vector2{1, 1};
        d->material = material;
        atlas = Transil::New<VE::GameObject>(Transil::String::New("Atlas"));
        auto* collection = atlas->AddComponent<sk2dSpriteCollectionData>();
        collection->version = sk2dSpriteCollectionData::CURRENT_VERSION;
        collection->spriteDefinitions = FrameArrayOf<sk2dSpriteDefinition*>({d});
        collection->materials = FrameArrayOf<VE::Material*>({material});

        // The camera: one unit a native pixel from the lower left, 10 units in front of the sprites.
        eye = Transil::New<VE::GameObject>(Transil::String::New("Eye"));
        eye->get_transform()->set_position(VE::Vector3{0, 0, -10});
        auto* engineCamera = eye->AddComponent<VE::Camera>();
        engineCamera->set_clearFlags(VE::CameraClearFlags::SolidColor);
        // Black, as the engine's frame clears: only the sprites light pixels.
        camera = reinterpret_cast<::Camera*>(engineCamera->GetCachedPtr());
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        auto* camera = eye->AddComponent<sk2dCamera>();
        camera->nativeResolutionWidth = kFrameSize;
        camera->nativeResolutionHeight = kFrameSize;
        camera->cameraSettings->projection = ProjectionType::Orthographic;
        camera->cameraSettings->orthographicPixelsPerMeter = 1;
        camera->cameraSettings->orthographicOrigin = OrthographicOrigin::BottomLeft;

        for (int i = 0; i < count; ++i) {
            auto* go = Transil::New<VE::GameObject>(Transil::String::New("Sprite"));
            go->AddComponent<VE::MeshFilter>();
            go->AddComponent<VE::MeshRenderer>();
            go->get_transform()->set_position(
                VE::Vector3{float(i % 40) * kQuadPixels + 23.04f, float(i / 40) * 7.68f + 29.44f, 0});
            objects.push_back(go);
            sprites.push_back(sk2dSprite::AddComponentById(go, collection, 0));
        }
        // Kept alive for the process: the collector does not look into this rig.
        for (VE::GameObject* object : objects)
            Transil::GCHandleNew(object);
        Transil::GCHandleNew(eye);
        Transil::GCHandleNew(atlas);
        SetActive(false);
        ok = true;
    }
    void SetActive(bool active)
    {
        eye->SetActive(active);
        for (VE::GameObject* object : objects)
            object->SetActive(active);
    }
};

ToolkitFrameRig& FrameRig(int count)
{
    static ToolkitFrameRig rig(count);
    return rig;
}

constexpr VE::Color kFrameColours[2] = {{1.0f, 0.5f, 0.25f, 1.0f}, {0.25f, 0.5f, 1.0f, 1.0f}};

// The player's frame steps for the toolkit's camera alone: renderers updated, the camera culled (its OnPreCull
// flushes the toolkit's queue and sets the projection) and rendered, the frame's renderers ended.
void RenderToolkitFrame(::Camera& camera)
{
    const PlayerRenderHooks& render = GetPlayerRenderHooks();
    render.updateAllRenderers();
    CameraCullResults results;
    camera.Cull(results);
    camera.Render(results, kRenderFlagSetRenderTarget);
    render.endOfFrameRenderers();
}

void BM_ToolkitSpriteFrame(benchmark::State& state)
{
    ToolkitFrameRig& rig = FrameRig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device or sprite shader");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The frame another benchmark left open ends; this one's objects come in.
    device.EndFrame();
    rig.SetActive(true);
    device.BeginFrame();
    int turn = 0;
    SInt32 draws = 0;
    for (auto _ : state) {
        const VE::Color colour = kFrameColours[turn ^= 1];
        for (sk2dSprite* sprite : rig.sprites)
            sprite->set_color(colour);
        const SInt32 before = device.GetFrameStats().drawCalls;
        RenderToolkitFrame(*rig.camera);
        glFinish();
        draws = device.GetFrameStats().drawCalls - before;
        device.EndFrame();
        device.BeginFrame();
    }
    state.counters["draws"] = double(draws);
    RenderToolkitFrame(*rig.camera);
    GLint framebuffer = 0;  // the back buffer the frame drew into
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    CountPicture(state, GLuint(framebuffer), kFrameSize);
    // Left as found: the objects out of the scene, a frame open.
    device.EndFrame();
    rig.SetActive(false);
    device.BeginFrame();
}
BENCHMARK(BM_ToolkitSpriteFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_ToolkitSpriteFrame/1000", "BM_SpriteFrame/1000", 3.0);

}  // namespace ToolkitSpriteFrameBenchmarksFile
