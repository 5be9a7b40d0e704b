// A frame of 1,000 canvas quads of 4 materials on an overlay canvas (the batch rebuilt: overlap depths, sort,
// runs, the batch mesh written; then drawn through the frame's overlay slot, glFinish, end of frame) on the
// OpenGL ES device (llvmpipe, 256x256 offscreen back buffer), against the same vertices in one buffer drawn by
// the same program with one bare GL call.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/CanvasRendering.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/ShaderAssets/GraphicsHelper.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The classes of every benchmark of this executable, the text layout's and the canvas's: whichever runs first
// starts the object system with all of them.
void RegisterTextAndCanvasBenchmarkClasses()
{
    RegisterBehaviourClassLifecycle();
    RegisterRectTransformClassLifecycle();
    RegisterTextureObjectClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterRenderingClassLifecycles();
    RegisterGUILayerClassLifecycles();
    RegisterTextClassLifecycles();
    RegisterCanvasClassLifecycles();
}

void StartTextAndCanvasBenchmarkObjects()
{
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterSceneGraphClassLifecycles();
    RegisterTextAndCanvasBenchmarkClasses();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
}

const bool s_TextAndCanvasStarter = (ObjectSystemStarterForBenchmarks() = &StartTextAndCanvasBenchmarkObjects, true);

constexpr int kSize = 256;
constexpr int kMaterials = 4;

std::string QuadShaderSource() { return FlatQuadShaderSource("Bench/CanvasQuad"); }

// The device on its own context with a 256x256 back buffer, the object system with the canvas classes and an
// overlay canvas with 1,000 renderers of one quad each under it, their materials taken in turn (0, 1, 2, 3, 0,
// ...), none touching another: one overlap depth, so the sort gathers them into 4 runs.
struct CanvasRig {
    GLESBenchmarkBackBuffer backBuffer;
    UI::Canvas* canvas = nullptr;
    std::vector<UIVertex> vertices;  // the 1,000 quads' vertices as the batch writes them
    std::vector<UInt16> indices;
    bool ok = false;

    explicit CanvasRig(int count)
    {
        if (!StartGLESBenchmarkFrame(kSize, backBuffer))
            return;
        InitializeDefaultResourceRegistry();
        StartObjectSystemForBenchmarks();
        InstallShaderAssetHooks();
        GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        auto* shader = Make<Shader>();
        shader->Reset();
        shader->SetScriptTextAndProcess(QuadShaderSource());
        const ColorRGBAf colours[kMaterials] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}, {1, 1, 0, 0.5f}};
        int32_t materials[kMaterials];
        for (int m = 0; m < kMaterials; ++m) {
            Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
            material->SetColor(FastPropertyName::FromString("_Color"), colours[m]);
            materials[m] = material->GetInstanceID();
        }

        Vexil::GameObject* root = MakeUIObject();
        canvas = Make<UI::Canvas>();
        canvas->SetRenderMode(UI::kRenderOverlay);
        root->AddComponentInternal(canvas);
        root->Activate();

        // Small quads in clip space, 0.03 wide on a 0.04 by 0.06 grid: gaps between all of them.
        const float s = 0.015f;
        const UInt16 corners[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < count; ++i) {
            const float x = float(i % 40) * 0.04f - 0.8f, y = float(i / 40) * 0.06f - 0.75f;
            UIVertex quad[4];
            const Vector3f positions[4] = {{x - s, y - s, 0}, {x - s, y + s, 0}, {x + s, y + s, 0}, {x + s, y - s, 0}};
            for (int k = 0; k < 4; ++k) {
                quad[k] = DefaultUIVertex();
                quad[k].position = positions[k];
                quad[k].color = ColorRGBA32(255, 255, 255, 255);
                vertices.push_back(quad[k]);
            }
            for (UInt16 k : corners)
                indices.push_back(UInt16(i * 4 + k));
            Vexil::GameObject* element = MakeUIObject();
            auto* renderer = Make<UI::CanvasRenderer>();
            element->AddComponentInternal(renderer);
            element->FindTransform()->SetParent(root->FindTransform(), kDisableTransformMessage);
            element->Activate();
            renderer->SetVertices(quad, 4);
            renderer->SetMaterial(materials[i % kMaterials], 0);
        }
        ok = shader->IsSupported() && canvas->IsAddedToManager();
    }

    static Vexil::GameObject* MakeUIObject()
    {
        auto* gameObject = Make<Vexil::GameObject>();
        auto* rect = Make<UI::RectTransform>();
        rect->Reset();
        gameObject->AddComponentInternal(rect);
        return gameObject;
    }

    template <class T>
    static T* Make()
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

CanvasRig& Rig(int count)
{
    static CanvasRig rig(count);
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// The clear both frames make: colour, depth and stencil.
void ClearFrame(GfxDevice& device)
{
    device.SetViewport(0, 0, kSize, kSize);
    GraphicsHelper::Clear(true, true, ColorRGBAf(0, 0, 0, 1), 1.0f);
}

void BM_CanvasFrame(benchmark::State& state)
{
    CanvasRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device, canvas or quad shader");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    SInt32 draws = 0;
    for (auto _ : state) {
        const SInt32 before = device.GetFrameStats().drawCalls;
        // A frame in which the canvas changed: the batch is built again from the elements.
        rig.canvas->SetBatchesDirty();
        ClearFrame(device);
        UI::CanvasRenderOverlay();
        glFinish();
        draws = device.GetFrameStats().drawCalls - before;
        // The frame ends and the next begins, as the player's present does.
        device.EndFrame();
        device.BeginFrame();
    }
    state.counters["draws"] = double(draws);
    if (draws > kMaterials)
        state.SkipWithError("more draws than materials: the sort did not gather the runs");
    // One more frame, read before it ends: both benchmarks must light the same pixels.
    rig.canvas->SetBatchesDirty();
    ClearFrame(device);
    UI::CanvasRenderOverlay();
    CountPicture(state, rig.backBuffer.framebuffer, kSize);
    device.EndFrame();
    device.BeginFrame();
}
BENCHMARK(BM_CanvasFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BareGLQuads(benchmark::State& state)
{
    CanvasRig& rig = Rig(int(state.range(0)));
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device, canvas or quad shader");
        return;
    }
    RunBareGLQuadFrames(state, rig.backBuffer.framebuffer, kSize, rig.vertices.data(),
                        rig.vertices.size() * sizeof(UIVertex), GLsizei(sizeof(UIVertex)), rig.indices);
}
BENCHMARK(BM_BareGLQuads)->Arg(1000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_CanvasFrame/1000", "BM_BareGLQuads/1000", 2.0);

}  // namespace
